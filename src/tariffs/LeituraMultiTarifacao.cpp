/*
 * Shows the last closing and the readings of two tariff periods, and sends period commands between
 * readings. A timer starts each pass: TimerLeiturasTimer settles the float byte order, then
 * LerPeriodos reads the closing and both value blocks and fills the grid. A confirmed button click
 * only marks a request in PedidosMultiTarifacao; EnviarComandoPendente sends it once a pass has
 * read everything. LendoPeriodos keeps passes from overlapping, including while an error message
 * is open. Window pointers are checked again after requests, because the window may be destroyed
 * while one is running.
 */
#include "tariffs/LeituraMultiTarifacao.h"

#include "core/Cadastro.h"
#include "core/Cfg.h"
#include "core/DispositivoAtual.h"
#include "core/Geral.h"
#include "core/Modelos.h"
#include "core/Password.h"
#include "core/Requisicoes.h"
#include "core/Sobre.h"
#include "platform/Controles.h"
#include "platform/Dialogos.h"
#include "platform/Estado.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QHideEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <cstring>

plataforma::Instancia<TFormLeituraMultiTarifacao> FormLeituraMultiTarifacao;
uint8_t LendoPeriodos = 0;
PedidosMultiTarifacaoT PedidosMultiTarifacao;

namespace {

// Registers a routine that returns both globals to their starting state, so no running pass or
// pending command is carried over a reset.
plataforma::RegistroReset resetLeitura([] {
    LendoPeriodos = 0;
    PedidosMultiTarifacao = {};
});

// The first pass comes 100 ms after the window is shown; the timer handler then changes to the
// 4-second rhythm.
constexpr int kPrimeiroTick = 100;
constexpr int kIntervaloTick = 4000;
constexpr int kRegistroOrdemFloat = 42901;

struct Grandeza {
    const char* codigo;
    const char* rotulo;
    const char* unidade;
};
// The order is that of the floats in a period block: LerPeriodos puts value i straight into row i,
// so reordering this table would mislabel the readings. The codes also become part of the widgets'
// object names.
constexpr Grandeza kGrandezas[6] = {{"EA", "EA+", "kWh"},  {"ER", "ER+", "kVArh"}, {"EAN", "EA-", "kWh"},
                                    {"ERN", "ER-", "kVArh"}, {"MDA", "MDA", "kW"},   {"DA", "DA", "kW"}};
constexpr const char* kPostos[4] = {"Posto A (Ponta)", "Posto B (Fora de Ponta)", "Posto C (Intermediário 1)",
                                    "Posto D (Intermediário D)"};

// Model 176 has the same blocks 1000 registers higher: 34101 becomes 35101.
int Registro(int outros) { return ModeloAtual == 176 ? outros + 1000 : outros; }

} // namespace

// The label itself holds the state, so both spellings of a family must be recognised: a label left
// at "Wh" by a small value has to return to "kWh" for a larger one. For example, 0.25 with "kWh"
// sets "Wh" and returns 1000, so the caller shows 250.
double AjustarUnidade(QLabel* rotulo, double magnitude) {
    static const std::pair<const char*, const char*> kFamilias[] = {{"kWh", "Wh"}, {"kVArh", "VArh"}, {"kW", "W"}};
    const QString atual = rotulo->text();
    for (const auto& [com, sem] : kFamilias) {
        if (atual != QLatin1String(com) && atual != QLatin1String(sem))
            continue;
        const bool kilo = magnitude >= 1;
        rotulo->setText(QLatin1String(kilo ? com : sem));
        return kilo ? 1 : 1000;
    }
    return 1;
}

// The bytes are plain binary here, not BCD: 24, 3, 1 is 1 March 2024. An all-zero reply has month
// and day 0, so it gives the invalid text.
QString TextoUltimoFechamento(const uint8_t* b) {
    const QDate data(2000 + b[0], b[1], b[2]);
    const QTime hora(b[3], b[4], b[5]);
    if (!data.isValid() || !hora.isValid())
        return QStringLiteral("Leitura inválida");
    const QString texto = QLocale().toString(data, QLocale::ShortFormat);
    // A closing at exactly midnight is shown as a date alone.
    if (hora == QTime(0, 0, 0))
        return texto;
    return texto + QLatin1Char(' ') + hora.toString(QStringLiteral("HH:mm:ss"));
}

TFormLeituraMultiTarifacao::TFormLeituraMultiTarifacao(QWidget* parent) : QDialog(parent) {
    using plataforma::Controle;
    setObjectName(QStringLiteral("FormLeituraMultiTarifacao"));
    MostrarVersao(this, QStringLiteral("- Multi-Tarifação - Leitura"));

    auto* topo = new QGridLayout();
    int coluna = 0;
    // Goes through the addresses of the member pointers, so that Controle can set the members
    // themselves.
    for (auto [rotulo, membro, nome] : {std::tuple{"Modelo", &EditModeloDesc, "EditModeloDesc"},
                                        std::tuple{"Série", &EditNSerie, "EditNSerie"},
                                        std::tuple{"Firmware", &EditFirmware, "EditFirmware"}}) {
        Controle(this, *membro, nome);
        (*membro)->setReadOnly(true);
        (*membro)->setEnabled(false);
        topo->addWidget(new QLabel(QString::fromUtf8(rotulo), this), 0, coluna);
        topo->addWidget(*membro, 1, coluna++);
    }

    Controle(this, PageControl1, "PageControl1");
    Controle(PageControl1, TabSheetFechado, "TabSheetFechado");
    Controle(PageControl1, TabSheetAndamento, "TabSheetAndamento");
    PageControl1->addTab(TabSheetFechado, QStringLiteral("Fechado (Período 1)"));
    PageControl1->addTab(TabSheetAndamento, QStringLiteral("Em Andamento (Período 2)"));
    for (int periodo = 0; periodo < 2; ++periodo) {
        QWidget* aba = periodo == 0 ? TabSheetFechado : TabSheetAndamento;
        auto* l = new QGridLayout(aba);
        if (periodo == 0) {
            auto* linha = new QHBoxLayout();
            linha->addWidget(new QLabel(QStringLiteral("Último fechamento"), aba));
            Controle(aba, EditUltimoFechamento, "EditUltimoFechamento");
            linha->addWidget(EditUltimoFechamento, 1);
            l->addLayout(linha, 0, 0, 1, 2);
        }
        for (int p = 0; p < 4; ++p) {
            auto* g = new QGroupBox(QString::fromUtf8(kPostos[p]), aba);
            auto* gl = new QGridLayout(g);
            const QString posto = QString(QChar(u'A' + p));
            for (int q = 0; q < 6; ++q) {
                // The row formula is what LerPeriodos relies on: period 2, third post, fourth
                // quantity gives 24 + 12 + 3 = 39.
                const int linha = 24 * periodo + 6 * p + q;
                const QString base = QStringLiteral("P%1").arg(periodo + 1) + posto + QLatin1String(kGrandezas[q].codigo);
                Valores[linha] = Controle<QLineEdit>(g, "");
                Valores[linha]->setObjectName(QStringLiteral("Edit") + base);
                Valores[linha]->setEnabled(false);
                Valores[linha]->setAlignment(Qt::AlignRight);
                // The unit labels of the first post end in "uni", except for DA; the others end in
                // "Uni". Code that finds labels by object name depends on this difference.
                const bool minuscula = p == 0 && q != 5;
                Unidades[linha] = new QLabel(QLatin1String(kGrandezas[q].unidade), g);
                Unidades[linha]->setObjectName(QStringLiteral("Label") + base +
                                               (minuscula ? QStringLiteral("uni") : QStringLiteral("Uni")));
                gl->addWidget(new QLabel(QLatin1String(kGrandezas[q].rotulo), g), q, 0);
                gl->addWidget(Valores[linha], q, 1);
                gl->addWidget(Unidades[linha], q, 2);
            }
            // The posts form a 2 by 2 grid from row 1 on; row 0 belongs to the last closing, which
            // the second tab leaves empty.
            l->addWidget(g, 1 + p / 2, p % 2);
        }
    }

    Controle(this, BitBtnSair, "BitBtnSair", QStringLiteral("Sair"));
    Controle(this, btReiniciarP1, "btReiniciarP1", QStringLiteral("Zerar Período 1"));
    Controle(this, btReiniciarP2, "btReiniciarP2", QStringLiteral("Zerar Período 2"));
    Controle(this, btReiniciarP1P2, "btReiniciarP1P2", QStringLiteral("Zerar ambos"));
    Controle(this, btRealizarFechamento, "btRealizarFechamento", QStringLiteral("Fechar período"));
    auto* botoes = new QHBoxLayout();
    for (QPushButton* b : {btReiniciarP1, btReiniciarP2, btReiniciarP1P2, btRealizarFechamento, BitBtnSair}) {
        // In a dialog, push buttons are auto-default, so Enter could otherwise trigger a restart
        // or closing command.
        b->setAutoDefault(false);
        botoes->addWidget(b);
    }
    connect(BitBtnSair, &QPushButton::clicked, this, [this] { BitBtnSairClick(); });
    connect(btReiniciarP1, &QPushButton::clicked, this, [this] { btReiniciarP1Click(); });
    connect(btReiniciarP2, &QPushButton::clicked, this, [this] { btReiniciarP2Click(); });
    connect(btReiniciarP1P2, &QPushButton::clicked, this, [this] { btReiniciarP1P2Click(); });
    connect(btRealizarFechamento, &QPushButton::clicked, this, [this] { btRealizarFechamentoClick(); });

    TimerLeituras = new QTimer(this);
    TimerLeituras->setObjectName(QStringLiteral("TimerLeituras"));
    TimerLeituras->setInterval(kPrimeiroTick);
    connect(TimerLeituras, &QTimer::timeout, this, [this] { TimerLeiturasTimer(); });

    auto* vertical = new QVBoxLayout(this);
    vertical->addLayout(topo);
    vertical->addWidget(PageControl1, 1);
    vertical->addLayout(botoes);
    // Has to follow the layouts, since the size hint comes from their contents.
    setFixedSize(sizeHint());
}

TFormLeituraMultiTarifacao::~TFormLeituraMultiTarifacao() = default;

// Spontaneous events come from the window system, for instance on restoring a minimised window.
// They must not run FormShow, which would drop a pending command and go back to the first tab.
void TFormLeituraMultiTarifacao::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    if (!evento->spontaneous())
        FormShow();
}

void TFormLeituraMultiTarifacao::hideEvent(QHideEvent* evento) {
    QDialog::hideEvent(evento);
    // No pass while the window is not shown.
    if (!evento->spontaneous())
        TimerLeituras->stop();
}

// Prepares each opening: the requests are cleared before the timer starts, so the first pass
// cannot send an old one.
void TFormLeituraMultiTarifacao::FormShow() {
    PageControl1->setCurrentWidget(TabSheetFechado);
    EditModeloDesc->setText(NomeModelo(true, ModeloAtual));
    EditNSerie->setText(QString::asprintf("%.7d", NSerieAtual));
    // The firmware number is held in tenths: 43 is shown as 4.3.
    EditFirmware->setText(DecimalParaPonto(TextoDecimal(FirmwareAtual / 10.0, 1)));
    // A command confirmed at an earlier opening and never sent is dropped.
    PedidosMultiTarifacao = {};
    HabilitarBotoes(true);
    TimerLeituras->setInterval(kPrimeiroTick);
    TimerLeituras->start();
}

// Accepting and rejecting both end here, so the timer is stopped whichever way the dialog
// finishes.
void TFormLeituraMultiTarifacao::done(int resultado) {
    FormClose();
    QDialog::done(resultado);
}

void TFormLeituraMultiTarifacao::FormClose() {
    TimerLeituras->stop();
    cadastro::Reabrir(Medidor(), NSerieAtual);
}

void TFormLeituraMultiTarifacao::BitBtnSairClick() { reject(); }

// Enables the four command buttons together; the exit button is left out and stays usable while a
// command is pending.
void TFormLeituraMultiTarifacao::HabilitarBotoes(bool habilitar) {
    // The read-only level sends no command.
    for (QPushButton* b : {btReiniciarP1, btReiniciarP2, btReiniciarP1P2, btRealizarFechamento})
        b->setEnabled(habilitar && !AcessoRestrito);
}

// Starts one pass, or skips the tick if the previous pass is still running. The conditions are
// tested again inside the callback, because the window can be closed or hidden, or another pass
// begun, before it runs.
void TFormLeituraMultiTarifacao::TimerLeiturasTimer() {
    TimerLeituras->setInterval(kIntervaloTick);
    if (LendoPeriodos)
        return;
    QPointer<TFormLeituraMultiTarifacao> janela(this);
    ExecutarQuandoLivre([janela] {
        if (!janela || LendoPeriodos || !janela->isVisible())
            return;
        uint8_t ordem[2] = {};
        const int32_t r = LerHoldingRegisters(static_cast<uint8_t>(EnderecoCadastro), kRegistroOrdemFloat, 1, ordem,
                                              sizeof ordem);
        // A failed read and the order 0x32 0x10 are treated alike, so losing this one register
        // does not prevent the pass. Another answer is stored as the device gave it. This must be
        // settled before LerPeriodos, whose values are floats.
        if (r != 1 || (ordem[0] == 0x32 && ordem[1] == 0x10)) {
            SemReordenar = 85;
            OrdemFloat[0] = 0x32;
            OrdemFloat[1] = 0x10;
        } else {
            SemReordenar = 0;
            OrdemFloat[0] = ordem[0];
            OrdemFloat[1] = ordem[1];
        }
        if (janela)
            janela->LerPeriodos();
    });
}

// The unit follows the absolute value, so -0.5 kW becomes -500 W rather than being chosen by its
// sign.
void TFormLeituraMultiTarifacao::MostrarValor(int linha, const uint8_t* bytes) {
    const double v = static_cast<double>(LerFloat(bytes));
    const double fator = AjustarUnidade(Unidades[linha], v > 0 ? v : -v);
    Valores[linha]->setText(TextoDecimal(v * fator, 3));
}

// Runs one pass and returns true when the closing and both periods were read. Values are shown as
// they arrive, so after a failure in period 2 the window already has the new period 1.
bool TFormLeituraMultiTarifacao::LerPeriodos() {
    QPointer<TFormLeituraMultiTarifacao> janela(this);
    plataforma::CursorEspera(true);
    LendoPeriodos = 1;
    // The wait cursor goes before the message, but LendoPeriodos is cleared after it: the timer
    // keeps ticking while a message is open, and the flag stops those ticks from starting a pass
    // behind it.
    auto falhou = [](auto mostrar) {
        plataforma::CursorEspera(false);
        mostrar();
        LendoPeriodos = 0;
        return false;
    };
    const uint8_t unidade = static_cast<uint8_t>(EnderecoAtual);
    uint8_t b[256] = {};
    int32_t r = LerInputRegisters(unidade, Registro(34011), 3, b, sizeof b);
    if (!janela)
        return false;
    if (r <= 0)
        return falhou([this] {
            plataforma::Mensagem(this, QStringLiteral("ERRO"), QStringLiteral("Erro ao ler último fechamento!"),
                                 plataforma::Icone::Erro);
        });
    EditUltimoFechamento->setText(TextoUltimoFechamento(b));
    for (int periodo = 0; periodo < 2; ++periodo) {
        // Cleared for each period, so nothing of the previous block remains in the buffer.
        std::memset(b, 0, sizeof b);
        r = LerInputRegisters(unidade, Registro(periodo == 0 ? 34101 : 34201), 48, b, sizeof b);
        if (!janela)
            return false;
        // A negative result is an error code and is shown as such; a short reply has no code of
        // its own and is reported as no answer.
        if (r != 48)
            return falhou([r] { MostrarErro(r < 0 ? r : kSemResposta); });
        // 48 registers are 96 bytes, that is 24 four-byte floats: six quantities for each of four
        // posts.
        for (int i = 0; i < 24; ++i)
            MostrarValor(24 * periodo + i, b + 4 * i);
    }
    const PedidosMultiTarifacaoT& p = PedidosMultiTarifacao;
    // Reached only after complete reads. If the pass fails, the request stays marked and the next
    // completed pass sends it.
    if (p.ReiniciarP1 || p.ReiniciarP2 || p.ReiniciarP1P2 || p.RealizarFechamento)
        EnviarComandoPendente();
    LendoPeriodos = 0;
    plataforma::CursorEspera(false);
    return true;
}

// Turns the pending request into one coil write. Requests are cleared before the write, so a
// failed command is reported and not repeated by the next pass. If several were marked, all are
// cleared and the last in the list is sent: with ReiniciarP1 and ReiniciarP1P2 set, coil 74 is
// written.
void TFormLeituraMultiTarifacao::EnviarComandoPendente() {
    PedidosMultiTarifacaoT& p = PedidosMultiTarifacao;
    int coil = 0;
    for (auto [pedido, numero] : {std::pair{&p.ReiniciarP1, 55}, std::pair{&p.ReiniciarP2, 56},
                                  std::pair{&p.ReiniciarP1P2, 74}, std::pair{&p.RealizarFechamento, 75}}) {
        if (*pedido) {
            *pedido = 0;
            coil = numero;
        }
    }
    // The read-only level confirms no command; one left from another login is dropped.
    if (coil != 0 && !AcessoRestrito && EscreverCoil(static_cast<uint8_t>(EnderecoAtual), coil, 1) != kFeito)
        plataforma::Mensagem(this, QStringLiteral("Erro"), QStringLiteral("Erro ao enviar comando!"),
                             plataforma::Icone::Erro);
    // Ends the hold that PedirComando placed on the buttons, whether or not the write succeeded.
    HabilitarBotoes(true);
}

// Asks for confirmation and marks the request; nothing is sent from here. The buttons stay
// disabled until EnviarComandoPendente has handled it or the window is opened again, so a second
// command cannot be queued meanwhile. The reference must point into the global request structure,
// because it is read long after this call ends.
void TFormLeituraMultiTarifacao::PedirComando(const QString& pergunta, uint8_t& pedido) {
    if (AcessoRestrito)
        return;
    if (plataforma::Mensagem(this, QStringLiteral("Atenção"), pergunta, plataforma::Icone::Aviso,
                             plataforma::BotaoSim | plataforma::BotaoNao) != plataforma::BotaoSim)
        return;
    HabilitarBotoes(false);
    pedido = 1;
}

void TFormLeituraMultiTarifacao::btReiniciarP1Click() {
    PedirComando(QStringLiteral("Reiniciar período 1?"), PedidosMultiTarifacao.ReiniciarP1);
}
void TFormLeituraMultiTarifacao::btReiniciarP2Click() {
    PedirComando(QStringLiteral("Reiniciar período 2?"), PedidosMultiTarifacao.ReiniciarP2);
}
void TFormLeituraMultiTarifacao::btReiniciarP1P2Click() {
    PedirComando(QStringLiteral("Reiniciar períodos 1 e 2?"), PedidosMultiTarifacao.ReiniciarP1P2);
}
void TFormLeituraMultiTarifacao::btRealizarFechamentoClick() {
    PedirComando(QStringLiteral("Realizar fechamento?"), PedidosMultiTarifacao.RealizarFechamento);
}

#include "moc_LeituraMultiTarifacao.cpp"
