/*
 * Asks each unit id behind one address to identify itself, reads the serial number of those that
 * answer and offers to register the ones the device table does not know. A click on the discover
 * button runs the whole walk in one call, which processes events between units so that the window
 * stays alive. The close button therefore stops it through the shared EstadoLeitura, which the
 * walk looks at once per step. Registration goes through the add window, and its outcome decides
 * whether the walk goes on or the dialog ends.
 */
#include "devices/DescobrirNSerie.h"

#include "core/Cfg.h"
#include "core/DispositivoAtual.h"
#include "core/Geral.h"
#include "core/Password.h"
#include "core/Principal.h"
#include "core/Requisicoes.h"
#include "core/Selecao.h"
#include "devices/Adicionar.h"
#include "devices/Serial.h"
#include "platform/Controles.h"
#include "platform/Dialogos.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QShowEvent>
#include <QVBoxLayout>

plataforma::Instancia<TFormDescobrirNSerie> FormDescobrirNSerie;

namespace {

const QString kAtencao = QStringLiteral("Atenção");
// Modbus unit ids run from 1 to 247, so a unit of the walk fits the uint8_t it is cast to.
constexpr int kPrimeiraUnidade = 1;
constexpr int kUltimaUnidade = 247;
// A device alone on its line also answers at this unit id.
constexpr uint8_t kUnidadeUnica = 254;
constexpr int kCrescente = 0;

// Seven is a minimum width: 1234 becomes "0001234", and a longer number keeps all its digits.
QString SeteDigitos(uint32_t serie) { return QStringLiteral("%1").arg(serie, 7, 10, QLatin1Char('0')); }

// Reads the serial number of the device at `unidade` whose identification starts with
// `modelo`; the read's result (2 when the serial was read).
int32_t LerSerie(uint8_t unidade, uint8_t modelo, uint32_t& serie) {
    uint8_t s[4] = {};
    // Two registers fill the four bytes, high byte first. `serie` is written only when both
    // arrive, so callers test for 2 before using it.
    const int32_t r = LerInputRegisters(unidade, modelo == 1 ? 30027 : 30001, 2, s, sizeof s);
    if (r == 2)
        serie = static_cast<uint32_t>(LerInt32BE(s));
    return r;
}

// A serial number some record of the device table holds, or a unit id in use there.
bool DispositivoConhecido(uint32_t serie, int unidade) {
    // Record 0 is not compared. A matching serial number settles the answer whatever unit id its
    // record has; the unit's own record is looked at only when no serial matches.
    for (int i = 1; i < kRegistrosDispCfg; ++i)
        if (static_cast<uint32_t>(stDisp[i].NSerie) == serie)
            return true;
    return stDisp[unidade].Usado != 0;
}

} // namespace

// The unit after the last one tried, wrapping at the ends. Ascending, "5" gives 6 and "247" gives
// 1; descending, "5" gives 4 and "1" gives 247. Empty or non-numeric text starts at the first unit
// of the chosen order.
int InicioDescoberta(const QString& ultimo, bool crescente) {
    bool ok = false;
    const int valor = ultimo.toInt(&ok, 10);
    if (crescente)
        return ok && valor + 1 < 248 && valor + 1 >= kPrimeiraUnidade ? valor + 1 : kPrimeiraUnidade;
    return ok && valor - 1 > 0 && valor - 1 <= kUltimaUnidade ? valor - 1 : kUltimaUnidade;
}

TFormDescobrirNSerie::TFormDescobrirNSerie(QWidget* parent) : QDialog(parent) {
    using plataforma::Controle;
    setObjectName(QStringLiteral("FormDescobrirNSerie"));
    // Single border, no close box: "Fechar" ends it.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    Controle(this, LabelEndereco, "LabelEndereco");
    Controle(this, LabelSerie, "LabelSerie");
    Controle(this, LabelCodigo, "LabelCodigo");
    Controle(this, EditEnd, "EditEnd");
    Controle(this, EditNSerie, "EditNSerie");
    Controle(this, EditCodigo, "EditCodigo");
    // These fields only display results, but the text of EditEnd is also read back as the starting
    // point of the next walk.
    for (QLineEdit* e : {EditEnd, EditNSerie, EditCodigo})
        e->setEnabled(false);
    EditCodigo->setMinimumWidth(200);
    // The two options are created without text; FormCreate names them. Their order matters, since
    // index 1 is read as descending.
    RadioGroupOrdem = new GrupoOpcoes(QString(), {QString(), QString()}, this);
    RadioGroupOrdem->setObjectName(QStringLiteral("RadioGroupOrdem"));
    Controle(this, BitBtnDescobrir, "BitBtnDescobrir");
    // Inside a QDialog, push buttons are auto-default unless told otherwise, and Enter could then
    // press one of them.
    BitBtnDescobrir->setAutoDefault(false);
    Controle(this, BitBtnFechar, "BitBtnFechar");
    BitBtnFechar->setAutoDefault(false);
    Controle(this, igHelpButton1, "igHelpButton1", QStringLiteral("?"));
    igHelpButton1->setAutoDefault(false);
    Controle(this, Animate1, "Animate1");
    Animate1->setTextVisible(false);
    Animate1->setFixedHeight(12);

    auto* campos = new QGridLayout;
    campos->addWidget(LabelEndereco, 0, 0);
    campos->addWidget(EditEnd, 0, 1);
    campos->addWidget(LabelSerie, 1, 0);
    campos->addWidget(EditNSerie, 1, 1);
    campos->addWidget(LabelCodigo, 2, 0);
    campos->addWidget(EditCodigo, 2, 1);
    auto* meio = new QHBoxLayout;
    meio->addLayout(campos);
    meio->addWidget(RadioGroupOrdem);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(igHelpButton1);
    botoes->addStretch();
    botoes->addWidget(BitBtnDescobrir);
    botoes->addWidget(BitBtnFechar);
    auto* principal = new QVBoxLayout(this);
    principal->addLayout(meio);
    principal->addWidget(Animate1);
    principal->addLayout(botoes);
    principal->setSizeConstraint(QLayout::SetFixedSize);

    // The guarded pointer turns null when the window is destroyed. The queued action checks it,
    // and that the window is still visible, before starting a walk.
    QPointer<TFormDescobrirNSerie> eu(this);
    connect(BitBtnDescobrir, &QPushButton::clicked, this, [eu] {
        ExecutarQuandoLivre([eu] {
            if (eu && eu->isVisible())
                eu->BitBtnDescobrirClick();
        }, eu->BitBtnDescobrir);
    });
    connect(BitBtnFechar, &QPushButton::clicked, this, [this] { BitBtnFecharClick(); });
    for (int i = 0; i < RadioGroupOrdem->Quantidade(); ++i)
        connect(RadioGroupOrdem->Item(i), &QRadioButton::clicked, this, [this] { RadioGroupOrdemClick(); });
    connect(igHelpButton1, &QPushButton::clicked, this, [this] { plataforma::AvisarAjudaIndisponivel(this); });
    // It walks the unit ids behind an address, not one device: the devices it registers, made
    // current, drop none of its clicks.
    JanelaSegueDispositivo(this);
    // Comes last because it writes to the controls created above.
    FormCreate();
}

TFormDescobrirNSerie::~TFormDescobrirNSerie() = default;

void TFormDescobrirNSerie::FormCreate() {
    setWindowTitle(QStringLiteral("Descobrir Número de Série"));
    LabelEndereco->setText(QStringLiteral("Endereço IP"));
    LabelSerie->setText(QStringLiteral("Série"));
    LabelCodigo->setText(QStringLiteral("Código"));
    BitBtnDescobrir->setText(QStringLiteral("Descobrir"));
    BitBtnFechar->setText(QStringLiteral("Fechar"));
    RadioGroupOrdem->setTitle(QStringLiteral("Ordem"));
    RadioGroupOrdem->Item(0)->setText(QStringLiteral("Crescente"));
    RadioGroupOrdem->Item(1)->setText(QStringLiteral("Decrescente"));
    Animar(false);
}

void TFormDescobrirNSerie::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    // Spontaneous events come from the window system, such as restoring a minimised window; they
    // must not wipe the fields of a walk in progress.
    if (!evento->spontaneous())
        FormShow();
}

void TFormDescobrirNSerie::hideEvent(QHideEvent* evento) {
    QDialog::hideEvent(evento);
    if (!evento->spontaneous())
        FormClose();
}

void TFormDescobrirNSerie::FormShow() {
    // With EditEnd empty and the ascending order set below, the first walk after opening starts at
    // unit 1.
    for (QLineEdit* e : {EditEnd, EditNSerie, EditCodigo})
        e->clear();
    RadioGroupOrdem->setEnabled(true);
    BitBtnDescobrir->setEnabled(true);
    BitBtnDescobrir->setFocus();
    RadioGroupOrdem->DefinirItemIndex(kCrescente);
}

void TFormDescobrirNSerie::FormClose() { plataforma::CursorEspera(false); }

// Changing the order drops the last unit tried, so the next walk starts at the proper end of the
// range: 1 ascending, 247 descending.
void TFormDescobrirNSerie::RadioGroupOrdemClick() {
    for (QLineEdit* e : {EditEnd, EditNSerie, EditCodigo})
        e->clear();
}

void TFormDescobrirNSerie::BitBtnFecharClick() {
    // A running walk sees this after its next round of events, so a request already under way is
    // finished first.
    EstadoLeitura = kLeituraSair;
    QDialog::done(QDialog::Rejected);
}

void TFormDescobrirNSerie::Animar(bool ligado) {
    // A busy bar while it runs, an empty one when stopped.
    Animate1->setRange(0, ligado ? 0 : 1);
    Animate1->setValue(0);
}

// Any answer other than yes counts as no.
bool TFormDescobrirNSerie::Perguntar(const QString& texto) {
    return plataforma::Mensagem(this, kAtencao, texto, plataforma::Icone::Pergunta,
                                plataforma::BotaoSim | plataforma::BotaoNao) == plataforma::BotaoSim;
}

// Returns true when the operator wants to go on. On false the dialog has already been accepted,
// and the caller must release the controls and return.
bool TFormDescobrirNSerie::Cadastrar(uint32_t serie) {
    // The add window takes the serial number; the operator completes the address there.
    AdicaoManual = 0;
    // The add window may not exist yet. When it does, the serial number goes in before the window
    // is called up.
    if (FormAdicionar)
        FormAdicionar->EditNSerie->setText(SeteDigitos(serie));
    principal::AdicionarManualmente();
    AdicaoManual = 1;
    if (Perguntar(QStringLiteral("Dispositivo adicionado!\n\nDeseja adicionar outro?")))
        return true;
    QDialog::done(QDialog::Accepted);
    return false;
}

void TFormDescobrirNSerie::BitBtnDescobrirClick() {
    // The walk processes events and opens message boxes, so this handler could be entered again;
    // the flag refuses the second entry and the guard clears it on every return.
    if (emClique_)
        return;
    emClique_ = true;
    const auto fim = qScopeGuard([this] { emClique_ = false; });
    EditNSerie->clear();
    EditCodigo->clear();
    BitBtnDescobrir->setEnabled(false);
    RadioGroupOrdem->setEnabled(false);
    // Unlike the flag, this is not automatic: every way out below has to call it, or the buttons
    // stay disabled.
    const auto Liberar = [this] {
        Animar(false);
        BitBtnDescobrir->setEnabled(true);
        RadioGroupOrdem->setEnabled(true);
        plataforma::CursorEspera(false);
    };
    SemReordenar = 85;
    // The unit ids behind the address talked to as the walk starts, however many devices it
    // registers (each made current) on the way.
    const Dispositivo linha = DispositivoEmConversa();
    const ConversaCom conversa(linha);

    const QString kNaoCadastrado = QStringLiteral("Este dispositivo não está cadastrado!\n\nDeseja cadastrar?");
    uint8_t b[256] = {};
    // A device alone on the line, unless nothing may be registered.
    if (!AcessoRestrito && LerSlaveId(kUnidadeUnica, b, sizeof b) > 0 && Perguntar(kNaoCadastrado)) {
        uint32_t serie = 0;
        const int32_t r = LerSerie(kUnidadeUnica, b[0], serie);
        // A failed serial read does not end the search: the error is shown and the walk below
        // still runs. A positive count other than 2 carries no error code, so it is reported as no
        // answer.
        if (r != 2) {
            plataforma::Bip();
            MostrarErro(r < 0 ? r : kSemResposta);
        } else if (!Cadastrar(serie)) {
            Liberar();
            return;
        }
    }

    const bool crescente = RadioGroupOrdem->ItemIndex() != 1;
    const int passo = crescente ? 1 : -1;
    const int ultima = crescente ? kUltimaUnidade : kPrimeiraUnidade;
    EstadoLeitura = kLeituraEmLaco;
    Animar(true);
    // The loop has no condition here because the last unit must be tried too; the exit is at the
    // bottom. A finished ascending walk leaves "247" in EditEnd, so the next one starts again at
    // 1.
    for (int u = InicioDescoberta(EditEnd->text(), crescente);; u += passo) {
        EditNSerie->clear();
        EditCodigo->clear();
        plataforma::CursorEspera(true);
        // Clicks on the close button are delivered here, which is why the state is tested right
        // after and before the next request.
        plataforma::ProcessarEventos();
        if (EstadoLeitura == kLeituraSair) {
            Liberar();
            return;
        }
        EditEnd->setText(QString::number(u));
        const auto unidade = static_cast<uint8_t>(u);
        // Clears the previous unit's reply. An empty reply is accepted below, and b[0] must then
        // be 0 rather than the model of the unit before.
        std::fill(std::begin(b), std::end(b), uint8_t(0));
        const int32_t n = ReqLerSlaveId(unidade, b, sizeof b);
        if (n >= 0) {
            QString codigo;
            // Shows the raw reply in hexadecimal: bytes 10 and 255 become "0A FF ".
            for (int i = 0; i < n && i < int(sizeof b); ++i)
                codigo += QStringLiteral("%1 ").arg(b[i], 2, 16, QLatin1Char('0')).toUpper();
            EditCodigo->setText(codigo);
            uint32_t serie = 0;
            const int32_t r = LerSerie(unidade, b[0], serie);
            if (r != 2) {
                plataforma::Bip();
                MostrarErro(r < 0 ? r : kSemResposta);
            } else {
                EditNSerie->setText(SeteDigitos(serie));
                // A known device, or any device under restricted access, is only displayed, and
                // the walk moves on without a question.
                if (!AcessoRestrito && !DispositivoConhecido(serie, u)) {
                    Animar(false);
                    // Refusing to register keeps the walk going; only declining to add another
                    // after a registration ends it.
                    if (Perguntar(kNaoCadastrado) && !Cadastrar(serie)) {
                        Liberar();
                        return;
                    }
                    Animar(true);
                    EditNSerie->clear();
                    EditCodigo->clear();
                }
            }
        }
        if (u == ultima)
            break;
    }
    // Reached only once the last unit has been handled; the early exits return before it.
    plataforma::Bip();
    plataforma::Mensagem(this, kAtencao, QStringLiteral("Não foi possível descobrir o número de série do dispositivo!"),
                         plataforma::Icone::Aviso);
    Liberar();
}

#include "moc_DescobrirNSerie.cpp"
#include "platform/Eventos.h"
