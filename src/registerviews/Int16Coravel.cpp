/*
 * Polls a meter while communication is on and puts the replies into the window's fields. A click
 * on either switch picture starts or stops the loop. Each pass sends the requests of
 * kLeiturasCoravel into one shared buffer, and MostrarBlocoCoravel turns a complete reply into
 * texts that Mostrar writes into the widgets. Widgets are looked up by name, so the names built
 * here must equal those in the register map. The window can disappear while a request or the event
 * handling runs, so a pass checks for that before it touches members again.
 */
#include "registerviews/Int16Coravel.h"

#include "core/Cfg.h"
#include "core/DispositivoAtual.h"
#include "core/Geral.h"
#include "core/Principal.h"
#include "core/Requisicoes.h"
#include "core/Selecao.h"
#include "motor/dravik.h"
#include "platform/Controles.h"
#include "platform/Estado.h"
#include "reading/PomekLer.h"
#include "registerviews/MapaCoravel.h"

#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPointer>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include <cstring>

plataforma::Instancia<TFormInt16Coravel> FormInt16Coravel;
// Starts at 1 (off). Ligar takes any value other than 1 as on, so the flag has to hold exactly 1
// whenever the loop is idle.
uint8_t ComunicacaoDesligadaCoravel = 1;

namespace {

plataforma::RegistroReset reset([] { ComunicacaoDesligadaCoravel = 1; });

using plataforma::Controle;

uint8_t Unidade() { return static_cast<uint8_t>(EnderecoCadastro); }

// Refuses an invalid address before Unidade() narrows it to eight bits, where 257 would turn into
// unit 1. The refusal is a result code like any other, so callers need no separate test.
int32_t Ler(int registro, int quantidade, uint8_t* buffer, int capacidade) {
    if (!EnderecoValido(EnderecoCadastro))
        return kSemResposta;
    return LerInputRegisters(Unidade(), registro, quantidade, buffer, capacidade);
}

// The boxes only display values: disabled, with their captions in the normal colour.
void LegivelDesabilitado(QWidget* w) {
    // Only the WindowText colour of the disabled state changes. Child widgets inherit the palette,
    // so the captions inside the box follow it.
    QPalette cores = w->palette();
    cores.setColor(QPalette::Disabled, QPalette::WindowText, cores.color(QPalette::Active, QPalette::WindowText));
    w->setPalette(cores);
}

} // namespace

TFormInt16Coravel::TFormInt16Coravel(QWidget* parent)
    : TJanelaVisao("FormInt16Coravel", QStringLiteral("Leitura - Int16 Coravel"), parent) {
    CriarControles();
    FormCreate();
}

TFormInt16Coravel::~TFormInt16Coravel() = default;

// The frame comes first because the "Zerar" button is added to it, and Montar comes last because
// it lays out the finished groups.
void TFormInt16Coravel::CriarControles() {
    CriarMoldura("BOT_DESLIGADO_Int16", "BOT_LIGADO_Int16", [this] { BOT_DESLIGADO_Int16Click(); });
    SpeedButtonZerar = Moldura.Botao("SpeedButtonZerar", QStringLiteral("Zerar"), 480, 70);
    SpeedButtonZerar->setEnabled(false);
    connect(SpeedButtonZerar, &QToolButton::clicked, this, [this] { SpeedButtonZerarClick(); });
    QWidget* medicao = CriarMedicao();

    GroupBoxEnergia = Controle<QGroupBox>(this, "GroupBoxEnergia");
    GroupBoxEnergia->setEnabled(false);
    LegivelDesabilitado(GroupBoxEnergia);
    GroupBoxEnergia->setFixedHeight(121);
    auto* e = new QGridLayout(GroupBoxEnergia);
    e->setVerticalSpacing(3);
    Campo(e, GroupBoxEnergia, 0, 0, "LabelEAP", "EditEAP", "LabelEAPuni");
    Campo(e, GroupBoxEnergia, 1, 0, "LabelEAN", "EditEAN", "LabelEANuni");
    Campo(e, GroupBoxEnergia, 2, 0, "LabelERP", "EditERP", "LabelERPuni");
    Campo(e, GroupBoxEnergia, 3, 0, "LabelERN", "EditERN", "LabelERNuni");
    // The wrapper with a stretch at its right keeps the energy box at the left edge instead of
    // letting it fill the window's width.
    auto* baixo = new QWidget(this);
    auto* h = new QHBoxLayout(baixo);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(GroupBoxEnergia);
    h->addStretch(1);
    Montar({medicao, baixo});
}

QWidget* TFormInt16Coravel::CriarMedicao() {
    GroupBoxMedicao = Controle<QGroupBox>(this, "GroupBoxMedicao");
    GroupBoxMedicao->setEnabled(false);
    LegivelDesabilitado(GroupBoxMedicao);
    QGroupBox* m = GroupBoxMedicao;
    auto* g = new QGridLayout(m);
    g->setHorizontalSpacing(4);
    g->setVerticalSpacing(3);
    Cabecalhos(g, m, 0, 0, {"LabelTrifasico", "Label21", "Label22", "Label23"},
               {"", "AZUL/an", "BRANCA/bn", "VERMELHA/cn"});
    Linha(g, m, 1, "LabelUFN", "UFN", 1, 3, true);
    Linha(g, m, 2, "LabelI", "I", 1, 3, true);
    Linha(g, m, 3, "LabelP", "P", 0, 3, true);
    Linha(g, m, 4, "LabelQ", "Q", 0, 3, true);
    Linha(g, m, 5, "LabelS", "S", 0, 3, true);
    Linha(g, m, 6, "LabelFP", "PF", 0, 0, false);
    LinhasEntreFases(g, m, 7, {"Vab", "Vbc", "Vca"});
    Campo(g, m, 1, 10, "LabelF", "EditF0", "LabelF0");
    Campo(g, m, 2, 10, "LabelINeutro", "EditINeutro", "LabelINeutro0");
    auto* extremos = new QHBoxLayout;
    extremos->addWidget(CriarExtremos(GroupBox1, "GroupBox1", "MAX", "Max"));
    extremos->addWidget(CriarExtremos(GroupBox2, "GroupBox2", "MIN", "Min"));
    extremos->addStretch(1);
    g->addLayout(extremos, 11, 0, 1, 13);
    return GroupBoxMedicao;
}

// Stores the new group in the member passed by reference. GroupBoxMedicao must already exist,
// since it becomes the parent.
QGroupBox* TFormInt16Coravel::CriarExtremos(QGroupBox*& grupo, const char* nome, const char* sufixoEdit,
                                            const char* sufixoRotulo) {
    grupo = Controle<QGroupBox>(GroupBoxMedicao, nome);
    auto* g = new QGridLayout(grupo);
    g->setHorizontalSpacing(4);
    g->setVerticalSpacing(3);
    const char* fases[] = {"AZUL", "BRANCA", "VERMELHA"};
    for (int c = 0; c < 3; ++c) {
        auto* r = new QLabel(QString::fromLatin1(fases[c]), grupo);
        g->addWidget(r, 0, 1 + 2 * c, 1, 2, Qt::AlignCenter);
    }
    const char* grandezas[][2] = {{"U", "U"}, {"I", "I"}};
    for (int l = 0; l < 2; ++l) {
        g->addWidget(new QLabel(QString::fromLatin1(grandezas[l][0]), grupo), 1 + l, 0);
        for (int c = 0; c < 3; ++c) {
            // Each phase takes two grid columns, the value at 1 + 2c and its unit at 2 + 2c, so
            // phase 2 uses columns 5 and 6. The names come out as EditUMAX0 and LabelUMax0, with
            // the suffix in capitals for the edit only.
            g->addWidget(NovoEdit(grupo, QStringLiteral("Edit%1%2%3").arg(QLatin1String(grandezas[l][1]),
                                                                           QLatin1String(sufixoEdit))
                                             .arg(c)),
                         1 + l, 1 + 2 * c);
            g->addWidget(NovoRotulo(grupo, QStringLiteral("Label%1%2%3").arg(QLatin1String(grandezas[l][1]),
                                                                              QLatin1String(sufixoRotulo))
                                               .arg(c)),
                         1 + l, 2 + 2 * c);
        }
    }
    return grupo;
}

void TFormInt16Coravel::FormCreate() {
    Moldura.Legendas();
    GroupBoxMedicao->setTitle(QStringLiteral("Medição"));
    GroupBoxEnergia->setTitle(QStringLiteral("Energia"));
    GroupBox1->setTitle(QStringLiteral("MÁXIMOS"));
    GroupBox2->setTitle(QStringLiteral("MÍNIMOS"));
    Legendar({{"LabelTrifasico", "Trifásico"}, {"LabelUFN", "U"}, {"LabelUFF", "U"}, {"LabelI", "I"},
              {"LabelP", "P"}, {"LabelQ", "Q"}, {"LabelS", "S"}, {"LabelFP", "FP"}, {"LabelF", "F"},
              {"LabelTHDU", "THD U"}, {"LabelTHDI", "THD I"}, {"LabelINeutro", "In:"}, {"LabelEAP", "EA+"},
              {"LabelEAN", "EA-"}, {"LabelERP", "ER+"}, {"LabelERN", "ER-"}});
}

// Runs at each opening and leaves the window idle with empty fields, so no value of an earlier
// meter stays visible.
void TFormInt16Coravel::FormShow() {
    // An address outside the table (a cancelled selection) reads as an empty record.
    const RegistroDispositivo& disp = RegistroDisp(EnderecoAtual);
    // The description may fill its whole array without a terminating zero, so its length is
    // bounded by the array's size.
    MostrarIdentidade(disp.NSerie, QString::number(EnderecoAtual),
                      QString::fromLatin1(disp.Descricao, int(qstrnlen(disp.Descricao, sizeof disp.Descricao))));
    if (FormPomekLer)
        FormPomekLer->setWindowTitle(QStringLiteral("QUADRIX - Ler"));
    // A run can overwrite the unit labels through Mostrar, so the starting units are put back
    // here.
    for (const auto& [rotulo, unidade] : UnidadesIniciaisCoravel())
        if (QLabel* r = Rotulo(rotulo))
            r->setText(unidade);
    LimparCamposCoravel();
    Moldura.DefinirPainel(1, principal::PainelStatus(1));
}

// The base class blinks first, because LedAceso has to report the phase that this blink produced.
void TFormInt16Coravel::Piscar(bool ligado) {
    TJanelaVisao::Piscar(ligado);
    if (LedAceso() && FormDravik) {
        FormDravik->ImageLedVerde->hide();
        FormDravik->ImageLedVermelho->show();
    }
}

// Serves both switch pictures. A click during a run arrives inside the running loop: Ligar then
// returns false, and this call must end without starting a second loop.
void TFormInt16Coravel::BOT_DESLIGADO_Int16Click() {
    const bool ligou = Ligar();
    SpeedButtonZerar->setEnabled(ligou);
    if (!ligou)
        return;
    // Requests and the connection type go by EnderecoCadastro, while the identity row was filled
    // from EnderecoAtual, so the address is aligned before the first read.
    AlinharEnderecoCadastro();
    // Every run starts from a zeroed reply buffer.
    std::memset(buffer_, 0, sizeof buffer_);
    // Returns only when the loop has ended. The window may be gone by then, so nothing that uses
    // its members may follow.
    Laco([this] { return Passada(); });
}

// One round of the twelve requests. It returns false, which ends the loop, when a request fails or
// the window was destroyed meanwhile.
bool TFormInt16Coravel::Passada() {
    PiscaLedCoravel(1);
    QPointer<TFormInt16Coravel> janela(this);
    for (const LeituraCoravel& l : kLeiturasCoravel) {
        const int32_t r = Ler(l.registro, l.quantidade, buffer_, sizeof buffer_);
        if (!janela)
            return false;
        // Stored only after the check above, because this is a write to a member.
        UltimoResultado = r;
        // Zero counts as a failure just like a negative code. The rest of the round is dropped.
        if (r <= 0) {
            ErroComunicacaoCoravel(r);
            return false;
        }
        // A reply with another register count is not shown: its fields keep their previous texts
        // and the round goes on with the next request.
        if (r == l.quantidade)
            Mostrar(l.registro, l.quantidade);
    }
    return true;
}

// Looks up the connection type for each block, as it decides which fields carry a value. Names
// without a widget are skipped, and a field without a unit leaves its label as it was.
void TFormInt16Coravel::Mostrar(int registro, int quantidade) {
    const int tl = RegistroDisp(EnderecoCadastro).TipoLigacao;
    for (const CampoCoravel& c : MostrarBlocoCoravel(registro, quantidade, buffer_, tl)) {
        if (QLineEdit* e = Edit(c.edit))
            e->setText(c.texto);
        if (c.unidade)
            if (QLabel* r = Rotulo(c.rotulo))
                r->setText(*c.unidade);
    }
}

void TFormInt16Coravel::SpeedButtonZerarClick() {
    // Sent only when no request waits, so it never cuts into a read of the running loop.
    QPointer<TFormInt16Coravel> janela(this);
    // The action may run after this method has returned, so it holds a guarded pointer rather than
    // relying on the window still existing.
    ExecutarQuandoLivre([janela] {
        if (!janela)
            return;
        // Requests the twelve registers 39035 to 39046, which the map assigns to the maxima and
        // minima. The reply lands in the loop's own buffer and is not displayed here; only a
        // result of zero or less has an effect, the error stop.
        janela->UltimoResultado = Ler(39035, 12, janela->buffer_, sizeof janela->buffer_);
        if (janela->UltimoResultado <= 0)
            janela->ErroComunicacaoCoravel(janela->UltimoResultado);
    }, SpeedButtonZerar);
}

#include "moc_Int16Coravel.cpp"
