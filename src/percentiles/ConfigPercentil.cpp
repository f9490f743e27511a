/*
 * Reads the percentile choices from the device into two combos and writes them back, the combo
 * index itself being the register value. Showing the window settles whether the PST choice
 * applies, arranges the groups and starts a read, which the "Ler" button repeats alone. Writing
 * refuses a combo text that names no item, then sends one or two registers depending on
 * EscreverPST as set at the last showing. Reading and writing each open a SequenciaJanela on the
 * same ocupada_ flag and give up when it refuses; AplicarBotoes greys the buttons from that flag.
 */
#include "percentiles/ConfigPercentil.h"

#include "core/Cfg.h"
#include "core/DispositivoAtual.h"
#include "core/Geral.h"
#include "core/Password.h"
#include "core/Requisicoes.h"
#include "percentiles/SequenciaJanela.h"
#include "platform/Controles.h"
#include "platform/Dialogos.h"
#include "platform/Estado.h"

#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QShowEvent>

plataforma::Instancia<TFormConfigPercentil> FormConfigPercentil;
bool EscreverPST = false;

namespace {
plataforma::RegistroReset reset([] { EscreverPST = false; });
}

using plataforma::Controle;

namespace {

constexpr int kRegistro = 42201;
constexpr int kModeloComPST = 161;
constexpr int kEsquerdaLadoALado = 8;
// Centres the 110-wide group in the 254-wide window when it stands alone: (254 - 110) / 2 = 72.
constexpr int kEsquerdaCentrado = 72;

// The item chosen in a combo: its index when the text names one of its items, else -1 (no
// choice: nothing selected, or a text typed that is no item).
int Escolha(const QComboBox* combo) { return combo->findText(combo->currentText()); }

} // namespace

// Joins the bytes low first and takes the result as signed: 03 00 gives 3 (P98), 00 03 gives 768
// and so 0, FF FF gives -1 and so 0. ButtonAlterarClick splits the index in the same order, and
// the two must stay matched.
int IndicePercentil(uint8_t primeiro, uint8_t segundo) {
    const auto valor = static_cast<int16_t>(uint16_t(primeiro) | uint16_t(segundo) << 8);
    return valor >= 0 && valor <= 4 ? valor : 0;
}

TFormConfigPercentil::TFormConfigPercentil(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormConfigPercentil"));
    setWindowTitle(QStringLiteral("Configurar Percentil"));
    setFixedSize(254, 132);

    const QStringList itens{QStringLiteral("P95"), QStringLiteral("P96"), QStringLiteral("P97"), QStringLiteral("P98"),
                            QStringLiteral("P99")};
    const auto grupo = [&](QGroupBox*& g, const char* nome, const QString& titulo, QComboBox*& combo,
                           const char* nomeCombo, int esquerda) {
        Controle(this, g, nome);
        g->setTitle(titulo);
        g->setGeometry(esquerda, 8, 110, 62);
        Controle(g, combo, nomeCombo);
        combo->setEditable(true);
        // Text can be typed, but it never joins the list, so Escolha still answers -1 for
        // something like P94.
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->addItems(itens);
        // Filling an empty combo selects its first item; undoing that keeps a failed first read
        // from showing P95 as if the device had sent it.
        combo->setCurrentIndex(-1);
        combo->setGeometry(10, 24, 90, 24);
    };
    grupo(GroupBoxAgre, "GroupBoxAgre", QStringLiteral("Agregações"), ComboAgre, "ComboAgre", kEsquerdaLadoALado);
    grupo(GroupBoxPST, "GroupBoxPST", QStringLiteral("PST"), ComboPST, "ComboPST", 136);

    Controle(this, Button1, "Button1", QStringLiteral("Ler"));
    Controle(this, ButtonAlterar, "ButtonAlterar", QStringLiteral("Alterar"));
    Controle(this, ButtonFechar, "ButtonFechar", QStringLiteral("Fechar"));
    int x = 8;
    // The left edges come out at 8, 90 and 172; the last button ends at 246, leaving the same
    // margin of 8 on the right.
    for (QPushButton* b : {Button1, ButtonAlterar, ButtonFechar}) {
        b->setGeometry(x, 90, 74, 28);
        x += 82;
    }
    connect(Button1, &QPushButton::clicked, this, [this] { HandlerQuandoLivre(this, &TFormConfigPercentil::Button1Click, Button1); });
    connect(ButtonAlterar, &QPushButton::clicked, this,
            [this] { HandlerQuandoLivre(this, &TFormConfigPercentil::ButtonAlterarClick, ButtonAlterar); });
    // Connected directly and left alone by AplicarBotoes, so closing is not held back by ocupada_.
    connect(ButtonFechar, &QPushButton::clicked, this, &TFormConfigPercentil::ButtonFecharClick);
}

TFormConfigPercentil::~TFormConfigPercentil() = default;

void TFormConfigPercentil::AplicarBotoes() {
    Button1->setEnabled(!ocupada_);
    // A device write: never offered at the read-only level.
    ButtonAlterar->setEnabled(!ocupada_ && !AcessoRestrito);
}

void TFormConfigPercentil::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    // Spontaneous show events come from the window system, as when a minimised window is restored;
    // reading again then would overwrite choices not yet written.
    if (!evento->spontaneous())
        FormShow();
}

void TFormConfigPercentil::FormShow() {
    AplicarBotoes();
    // The device table's record of the registered unit decides, not the current model.
    EscreverPST = EnderecoValido(EnderecoCadastro) && stDisp[EnderecoCadastro].Modelo == kModeloComPST;
    GroupBoxPST->setVisible(EscreverPST);
    GroupBoxAgre->move(EscreverPST ? kEsquerdaLadoALado : kEsquerdaCentrado, GroupBoxAgre->y());
    LerConfigPercentil();
}

// Asks for both registers whatever the model, so ComboPST may be filled while its group is hidden.
// An invalid unit or a failed read returns silently and leaves the combos as they were.
void TFormConfigPercentil::LerConfigPercentil() {
    SequenciaJanela sequencia(ocupada_, [this] { AplicarBotoes(); });
    uint8_t unidade = 0;
    if (sequencia.Recusada() || !UnidadeValida(EnderecoCadastro, unidade))
        return;
    uint8_t bytes[4] = {};
    const int32_t r = LerHoldingRegisters(unidade, kRegistro, 2, bytes, sizeof bytes);
    if (r < 0)
        return;
    // Only what the device sent: a reply with one register leaves the PST choice alone.
    if (r >= 1)
        ComboAgre->setCurrentIndex(IndicePercentil(bytes[0], bytes[1]));
    if (r >= 2)
        ComboPST->setCurrentIndex(IndicePercentil(bytes[2], bytes[3]));
}

void TFormConfigPercentil::ButtonAlterarClick() {
    // The greyed button reflects the level only as of the last AplicarBotoes, and this handler is
    // public, so the level is tested again here.
    if (AcessoRestrito)
        return;
    SequenciaJanela sequencia(ocupada_, [this] { AplicarBotoes(); });
    if (sequencia.Recusada())
        return;
    const int quantidade = EscreverPST ? 2 : 1;
    const int escolhas[2] = {Escolha(ComboAgre), Escolha(ComboPST)};
    // A hidden PST combo is not checked: with quantidade at 1 its missing choice must not block
    // the write.
    for (int i = 0; i < quantidade; ++i) {
        if (escolhas[i] < 0) {
            // No choice is no index: the device would get FF FF.
            plataforma::Mensagem(this, QStringLiteral("Aviso"), QStringLiteral("Verifique os Valores!"),
                                 plataforma::Icone::Aviso);
            return;
        }
    }
    // Low byte first, as IndicePercentil reads it: P98 is index 3 and goes out as 03 00. The
    // second pair is filled even when only one register is written.
    const uint8_t dados[4] = {uint8_t(escolhas[0] & 0xFF), uint8_t(escolhas[0] >> 8), uint8_t(escolhas[1] & 0xFF),
                              uint8_t(escolhas[1] >> 8)};
    uint8_t unidade = 0;
    // An invalid unit sends nothing and takes the same error path as a device that did not answer.
    const int32_t r = UnidadeValida(EnderecoCadastro, unidade) ? ReqEscreverRegisters(unidade, kRegistro, quantidade, dados)
                                                               : kSemResposta;
    if (r == kFeito) {
        plataforma::Mensagem(this, QStringLiteral("Atenção"), QStringLiteral("Alterações Realizadas com Sucesso!"),
                             plataforma::Icone::Nenhum);
        return;
    }
    plataforma::CursorEspera(false);
    MostrarErro(r);
}

void TFormConfigPercentil::ButtonFecharClick() { close(); }

#include "moc_ConfigPercentil.cpp"
