/*
 * Shows two groups of twelve alarm boxes, two counters and four status texts, and sends the
 * command that resets a device's alarms. The constructor builds the controls through local helpers
 * that store each new control in a member of the form, so the members can be used once it has run.
 * A click on the reset button goes through ExecutarQuandoLivre to Resetar, which writes the coil
 * and clears the view once the write is reported done. Access level, model and address are globals
 * shared with the rest of the program, so they are tested again at the moment of writing.
 */
#include "supervision/Supervisao_alarmes.h"

#include "core/DispositivoAtual.h"
#include "core/Password.h"
#include "core/Requisicoes.h"
#include "platform/Controles.h"
#include "platform/Dialogos.h"
#include "supervision/ImagemSupervisao.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>
#include <tuple>
#include <utility>

plataforma::Instancia<TFormSPV_Alarmes> FormSPV_Alarmes;

using plataforma::Controle;

namespace {

// Compared with ModeloAtual in Resetar, so a device of another model is not sent the coil.
constexpr int kModeloSupervisao = 152;

// Both numbers count from 1: Legenda(1, 3) gives "ALM1_3". The same text completes the object name
// of the box, so a change here also renames the controls.
QString Legenda(int grupo, int alarme) { return QStringLiteral("ALM%1_%2").arg(grupo).arg(alarme); }

// The control pointers are handed back through the references. Taking the array by reference with
// its size ties it to the kAlarmes steps of the loop.
QGroupBox* GrupoAlarmes(QWidget* pai, QGroupBox*& membro, const char* nome, int grupo,
                        QCheckBox* (&caixas)[TFormSPV_Alarmes::kAlarmes]) {
    QGroupBox* g = Controle<QGroupBox>(pai, membro, nome);
    g->setTitle(QStringLiteral("Grupo %1 de Alarmes").arg(grupo));
    auto* grade = new QGridLayout(g);
    for (int k = 0; k < TFormSPV_Alarmes::kAlarmes; ++k) {
        // For group 2 and k = 4 this gives "CheckBoxALM2_5". The byte array owns the characters
        // behind constData(), so it has to live until the call below returns.
        const QByteArray n = (QStringLiteral("CheckBox") + Legenda(grupo, k + 1)).toLatin1();
        // The grid fills by column, six boxes each: alarm 8 has k = 7 and lands in row 1, column
        // 1.
        grade->addWidget(Controle<QCheckBox>(g, caixas[k], n.constData(), Legenda(grupo, k + 1)), k % 6, k / 6);
    }
    // The boxes show the device's states; the operator cannot change them.
    g->setEnabled(false);
    return g;
}

} // namespace

TFormSPV_Alarmes::TFormSPV_Alarmes(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormSPV_Alarmes"));
    setWindowTitle(QStringLiteral("Supervisão dos Alarmes"));
    // setWindowFlags replaces the whole set, so Qt::Dialog has to be repeated next to the hints.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::WindowStaysOnTopHint);

    auto* principal = new QVBoxLayout(this);
    auto* grupos = new QHBoxLayout;
    grupos->addWidget(GrupoAlarmes(this, GroupBoxGrupoAlm1, "GroupBoxGrupoAlm1", 1, CheckBoxALM1));
    grupos->addWidget(GrupoAlarmes(this, GroupBoxGrupoAlm2, "GroupBoxGrupoAlm2", 2, CheckBoxALM2));
    principal->addLayout(grupos);

    // The captions are UTF-8 literals with accents, hence fromUtf8.
    const auto campo = [](QWidget* pai, QGridLayout* grade, int linha, QLineEdit*& membro, const char* nome,
                          const char* rotulo) {
        grade->addWidget(new QLabel(QString::fromUtf8(rotulo), pai), linha, 0);
        grade->addWidget(Controle<QLineEdit>(pai, membro, nome), linha, 1);
    };
    auto* contadores = new QGridLayout;
    campo(this, contadores, 0, EditSPV_Alm_Operacao, "EditSPV_Alm_Operacao", "Horas de operação");
    campo(this, contadores, 1, EditSPV_Alm_Partidas, "EditSPV_Alm_Partidas", "Partidas do sistema");
    principal->addLayout(contadores);

    auto* estados = new QHBoxLayout;
    const auto status = [&](const char* nome, QLineEdit*& a, const char* nomeA, const char* rotuloA, QLineEdit*& b,
                            const char* nomeB, const char* rotuloB) {
        auto* caixa = Controle<QGroupBox>(this, nome);
        caixa->setTitle(QStringLiteral("Status"));
        auto* grade = new QGridLayout(caixa);
        campo(caixa, grade, 0, a, nomeA, rotuloA);
        campo(caixa, grade, 1, b, nomeB, rotuloB);
        estados->addWidget(caixa);
    };
    status("GroupBoxStatusRele", EditStatusRL1, "EditStatusRL1", "Relé 1", EditStatusRL2, "EditStatusRL2", "Relé 2");
    status("GroupBoxStatusAlarme", EditStatusALM1, "EditStatusALM1", "Grupo de Alarme 1", EditStatusALM2,
           "EditStatusALM2", "Grupo de Alarme 2");
    principal->addLayout(estados);

    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    // The buttons do not exist yet, so the tuples carry the addresses of the members and Controle
    // fills them. The connections have to come after this loop.
    for (auto [membro, nome, texto] : {std::tuple{&SpeedButtonReset, "SpeedButtonReset", "&Reset Alarmes"},
                                       std::tuple{&SpeedButtonFechar, "SpeedButtonFechar", "&Fechar"}}) {
        QToolButton* b = Controle<QToolButton>(this, *membro, nome, QString::fromUtf8(texto));
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        b->setMinimumWidth(110);
        botoes->addWidget(b);
    }
    principal->addLayout(botoes);
    connect(SpeedButtonReset, &QToolButton::clicked, this, &TFormSPV_Alarmes::SpeedButtonResetClick);
    connect(SpeedButtonFechar, &QToolButton::clicked, this, &TFormSPV_Alarmes::SpeedButtonFecharClick);

    // Fixed size.
    principal->setSizeConstraint(QLayout::SetFixedSize);
}

TFormSPV_Alarmes::~TFormSPV_Alarmes() = default;

// Runs at each showing, so a change of access level since the window was built takes effect here.
void TFormSPV_Alarmes::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    // The read-only level never writes to a device.
    SpeedButtonReset->setEnabled(!AcessoRestrito);
}

// With `legendas` false the captions stay as they are, which is what Resetar asks for.
void TFormSPV_Alarmes::Limpar(bool legendas) {
    for (QLineEdit* e : {EditSPV_Alm_Operacao, EditSPV_Alm_Partidas, EditStatusRL1, EditStatusRL2, EditStatusALM1,
                         EditStatusALM2})
        e->clear();
    for (int k = 0; k < kAlarmes; ++k) {
        for (auto [caixa, grupo] : {std::pair{CheckBoxALM1[k], 1}, std::pair{CheckBoxALM2[k], 2}}) {
            caixa->setChecked(false);
            if (legendas)
                caixa->setText(Legenda(grupo, k + 1));
        }
    }
}

void TFormSPV_Alarmes::SpeedButtonFecharClick() { close(); }

void TFormSPV_Alarmes::SpeedButtonResetClick() {
    if (AcessoRestrito)
        return;
    // The view stays usable while the reading window's loop waits for a reply.
    QPointer<TFormSPV_Alarmes> janela(this);
    // The action may run after the click has returned, when the window could be gone; the QPointer
    // is then null and nothing is sent.
    ExecutarQuandoLivre([janela] {
        if (janela)
            janela->Resetar();
    }, SpeedButtonReset);
}

void TFormSPV_Alarmes::Resetar() {
    // Tested again because the device or the access level may have changed since the click. An
    // address that does not name one device stops here, before it is narrowed to a byte.
    if (AcessoRestrito || ModeloAtual != kModeloSupervisao || !EnderecoIndividual(EnderecoAtual))
        return;
    QPointer<TFormSPV_Alarmes> janela(this);
    int32_t r = kSemResposta;
    {
        // Every attempt goes out, whatever window the operator leaves meanwhile.
        const ComandoDoOperador comando;
        // The inner block ends the life of `comando` before a message is shown or the view is
        // cleared.
        r = EscreverCoil(static_cast<uint8_t>(EnderecoAtual), kCoilAplicarSupervisao, 1);
    }
    // After a failure the view keeps its contents. The window may have been destroyed during the
    // write, so `janela` is used from here on, not `this`.
    if (r != kFeito) {
        plataforma::CursorEspera(false);
        AvisarResultadoComando(janela, QStringLiteral("Atenção"),
                               QStringLiteral("Falha na comunicação!\n\nContador não foi zerado."),
                               plataforma::Icone::Erro);
        return;
    }
    if (janela)
        janela->Limpar(false);
}

#include "moc_Supervisao_alarmes.cpp"
