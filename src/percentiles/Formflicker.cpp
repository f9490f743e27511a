/*
 * Polls the current device and shows six numbers in disabled fields, two rows by three columns.
 * Showing the window sets the column heads and starts the timer with a very short first interval;
 * the first tick that runs then slows it to one second. A tick makes sure there is a connection,
 * fetches the byte order and reads the columns that the connection type has. tickPendente_ covers
 * the time from a timeout to the tick's start and ocupada_ the tick itself, so ticks do not pile
 * up. Closing the dialog stops the timer.
 */
#include "percentiles/Formflicker.h"

#include "core/Conexao.h"
#include "core/DispositivoAtual.h"
#include "core/Geral.h"
#include "core/RegrasModelo.h"
#include "core/Requisicoes.h"
#include "percentiles/SequenciaJanela.h"
#include "platform/Controles.h"

#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>
#include <QTimer>
#include <cstring>

plataforma::Instancia<TForm_Flicker> Form_Flicker;

using plataforma::Controle;

namespace {

// One millisecond lets the first read start from the event loop soon after showing. The value is
// also the mark by which TimerFlickerTimer knows that it must switch to kIntervalo.
constexpr int kIntervaloPrimeiro = 1;
constexpr int kIntervalo = 1000;
constexpr int kTamanhoBuffer = 256;

} // namespace

// Works as a pair with ColunaFlickerLida: the heads left empty here for types 1 and 2 are the
// columns it refuses. A change to one type has to be made in both. For an unknown type the array
// is not touched.
bool CabecalhosFlicker(int32_t tipoLigacao, QString (&cabecalhos)[3]) {
    switch (tipoLigacao) {
    case 0: cabecalhos[0] = QStringLiteral("V1"), cabecalhos[1] = QStringLiteral("V2"), cabecalhos[2] = QStringLiteral("V3"); return true;
    case 1: cabecalhos[0] = QStringLiteral("V1"), cabecalhos[1] = QString(), cabecalhos[2] = QStringLiteral("V3"); return true;
    case 2: cabecalhos[0] = QStringLiteral("V1"), cabecalhos[1] = QString(), cabecalhos[2] = QString(); return true;
    case 48:
    case 49: cabecalhos[0] = QStringLiteral("V12"), cabecalhos[1] = QStringLiteral("V23"), cabecalhos[2] = QStringLiteral("V31"); return true;
    default: return false;
    }
}

// Type 1 reads columns 1 and 3, type 2 only column 1. Other types, unknown ones included, read all
// three.
bool ColunaFlickerLida(int32_t tipoLigacao, int coluna) {
    switch (coluna) {
    case 2: return tipoLigacao != 1 && tipoLigacao != 2;
    case 3: return tipoLigacao != 2;
    default: return true;
    }
}

// A failed read gives 0 whatever the two bytes hold.
int32_t SemReordenarDaOrdem(bool lida, uint8_t b0, uint8_t b1) { return lida && b0 == 0x32 && b1 == 0x10 ? 85 : 0; }

TForm_Flicker::TForm_Flicker(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form_Flicker"));
    setWindowTitle(QStringLiteral("Flicker"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(378, 114);

    Controle(this, Label1, "Label1", QStringLiteral("PST"));
    Controle(this, Label2, "Label2", QStringLiteral("PLT"));
    Controle(this, LabelV1, "LabelV1", QStringLiteral("V1"));
    Controle(this, LabelV2, "LabelV2", QStringLiteral("V2"));
    Controle(this, LabelV3, "LabelV3", QStringLiteral("V3"));
    Controle(this, Panel1, "Panel1");
    Panel1->setFrameShape(QFrame::StyledPanel);
    QFont negrito = Panel1->font();
    negrito.setBold(true);
    Panel1->setFont(negrito);
    TextoLegivelQuandoDesabilitado(Panel1);
    Panel1->setGeometry(56, 28, 314, 78);

    // Pointers to the member pointers let one loop create all six named fields. The first index is
    // the row, the second the column.
    QLineEdit** const edits[2][3] = {{&EditPST1, &EditPST2, &EditPST3}, {&EditPLT1, &EditPLT2, &EditPLT3}};
    const char* const nomes[2][3] = {{"EditPST1", "EditPST2", "EditPST3"}, {"EditPLT1", "EditPLT2", "EditPLT3"}};
    QLabel* const cabecalhos[3] = {LabelV1, LabelV2, LabelV3};
    for (int coluna = 0; coluna < 3; ++coluna) {
        // The edits sit inside Panel1, which starts at 56, while the heads sit in the window. For
        // column 1, x is 110, so the edit is at 110 in the panel and the head at 166 in the
        // window.
        const int x = 8 + 102 * coluna;
        cabecalhos[coluna]->setGeometry(56 + x, 6, 96, 20);
        cabecalhos[coluna]->setAlignment(Qt::AlignCenter);
        for (int linha = 0; linha < 2; ++linha) {
            QLineEdit* e = Controle(Panel1, *edits[linha][coluna], nomes[linha][coluna]);
            // Only the timer writes these values.
            e->setEnabled(false);
            e->setAlignment(Qt::AlignRight);
            e->setGeometry(x, 10 + 34 * linha, 96, 24);
        }
    }
    Label1->setGeometry(12, 40, 40, 20);
    Label2->setGeometry(12, 74, 40, 20);

    TimerFlicker = new QTimer(this);
    TimerFlicker->setObjectName(QStringLiteral("TimerFlicker"));
    TimerFlicker->setInterval(kIntervalo);
    connect(TimerFlicker, &QTimer::timeout, this, [this] {
        // Skipped while a tick still reads or waits to start; otherwise run once no other
        // request waits.
        if (ocupada_ || tickPendente_)
            return;
        // Set before the handler is handed over: if the tick ran at once and cleared the flag
        // first, setting it afterwards would block all later timeouts.
        tickPendente_ = true;
        HandlerQuandoLivre(this, &TForm_Flicker::TimerFlickerTimer);
    });
}

TForm_Flicker::~TForm_Flicker() = default;

void TForm_Flicker::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    if (!evento->spontaneous())
        FormShow();
}

// QDialog brings accept, reject and the close button here, so stopping the timer in this one place
// covers them all.
void TForm_Flicker::done(int resultado) {
    FormClose();
    QDialog::done(resultado);
}

void TForm_Flicker::FormShow() {
    if (!SocketAtivo())
        ConectarDispositivo();
    QString textos[3];
    // For an unknown type the labels keep the heads they already have.
    if (CabecalhosFlicker(TipoLigacao, textos)) {
        LabelV1->setText(textos[0]);
        LabelV2->setText(textos[1]);
        LabelV3->setText(textos[2]);
    }
    // Set again at each showing, because the last one left the timer at the slower interval.
    TimerFlicker->setInterval(kIntervaloPrimeiro);
    TimerFlicker->start();
}

void TForm_Flicker::FormClose() { TimerFlicker->stop(); }

void TForm_Flicker::TimerFlickerTimer() {
    // Cleared ahead of the early returns; otherwise the timeout lambda would go on skipping.
    tickPendente_ = false;
    // A tick that had to wait may start after the window was closed, and must not read then.
    if (!isVisible()) {
        TimerFlicker->stop();
        return;
    }
    SequenciaJanela sequencia(ocupada_, {});
    if (sequencia.Recusada())
        return;   // a tick of this window still waits for a reply
    // A running QTimer takes the new interval at once, so no second start is needed.
    if (TimerFlicker->interval() == kIntervaloPrimeiro)
        TimerFlicker->setInterval(kIntervalo);
    if (!SocketAtivo())
        ConectarDispositivo();
    LerValores();
}

void TForm_Flicker::LerValores() {
    // The window may be destroyed while a request waits for its reply. The guarded pointer is
    // tested before members are used again.
    QPointer<TForm_Flicker> janela(this);
    uint8_t buffer[kTamanhoBuffer] = {};
    uint8_t unidade = 0;
    const bool valida = UnidadeValida(EnderecoAtual, unidade);

    const int32_t r = valida ? LerHoldingRegisters(unidade, RegistroOrdemFloatAnalisador(ModeloAtual), 1, buffer,
                                                   sizeof buffer)
                             : kSemResposta;
    SemReordenar = SemReordenarDaOrdem(r == 1, buffer[0], buffer[1]);
    OrdemFloat[0] = buffer[0];
    OrdemFloat[1] = buffer[1];

    struct Valor {
        int registro;
        int coluna;
        QLineEdit* TForm_Flicker::*edit;
    };
    // The registers go up by two because each float fills two of them.
    static constexpr Valor kValores[] = {
        {30083, 1, &TForm_Flicker::EditPST1}, {30085, 2, &TForm_Flicker::EditPST2}, {30087, 3, &TForm_Flicker::EditPST3},
        {30089, 1, &TForm_Flicker::EditPLT1}, {30091, 2, &TForm_Flicker::EditPLT2}, {30093, 3, &TForm_Flicker::EditPLT3},
    };
    for (const Valor& v : kValores) {
        if (!valida || !janela)
            return;
        if (!ColunaFlickerLida(TipoLigacao, v.coluna))
            continue;
        // Keeps bytes of the previous value from being taken for this one.
        std::memset(buffer, 0, sizeof buffer);
        // A failed read skips only this value; its field keeps the last text and the loop goes on.
        if (LerInputRegisters(unidade, v.registro, 2, buffer, sizeof buffer) != 2 || !janela)
            continue;
        // The first byte is the least significant: 00 00 80 3F gives 0x3F800000, which is 1.0.
        const uint32_t bits = uint32_t(buffer[0]) | uint32_t(buffer[1]) << 8 | uint32_t(buffer[2]) << 16 |
                              uint32_t(buffer[3]) << 24;
        // A pattern that is no finite number is treated as a failed read.
        if (FloatValido(bits))
            (janela->*v.edit)->setText(TextoDecimal(LerFloat(buffer), 3));
    }
}

#include "moc_Formflicker.cpp"
