/*
 * Shows the selected device's clock and converts between dates and the devices' BCD bytes. Showing
 * the window starts a timer; each tick stops it and queues one read for when the line is free, and
 * only a successful read starts it again, so the window never has two reads under way. The shared
 * EstadoLeitura flag and the window's own fechar_ tell a read that is queued or waiting that it is
 * no longer wanted. A failed read reports the error and closes the window.
 */
#include "core/Clock.h"

#include "core/DispositivoAtual.h"
#include "core/Geral.h"
#include "core/RegrasModelo.h"
#include "core/Requisicoes.h"
#include "core/Selecao.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

plataforma::Instancia<TFormClock> FormClock;

namespace {

// Modbus registers are 16 bits wide, so four of them carry the eight clock bytes.
constexpr int kRegistrosRelogio = 4;

// A BCD byte printed as two hexadecimal digits reads as its decimal value.
QString Bcd(uint8_t valor) { return QStringLiteral("%1").arg(valor, 2, 16, QLatin1Char('0')).toUpper(); }

} // namespace

// Adding 100 before the second modulo keeps negative input in range: -1 becomes 99 and gives 0x99.
uint8_t ParaBCD(int valor) {
    const int v = ((valor % 100) + 100) % 100;
    return static_cast<uint8_t>(((v / 10) << 4) | (v % 10));
}

// Nibbles above 9 are not rejected: 0x59 gives 59, but 0x1F gives 1 * 10 + 15 = 25.
int DeBCD(uint8_t bcd) { return (bcd >> 4) * 10 + (bcd & 0x0F); }

ImagemRelogioBytes ImagemRelogio(const QDate& data, const QTime& hora) {
    // Qt counts Monday as 1 and Sunday as 7; the devices count Sunday as 1.
    const int diaSemana = data.dayOfWeek() % 7 + 1;
    // The modulo above turns Sunday from 7 into 1 and Saturday from 6 into 7. For 13:45:30 the
    // time bytes are 0x30, 0x45, 0x13, and the year 2024 is stored as 0x24.
    return {0,
            ParaBCD(hora.second()),
            ParaBCD(hora.minute()),
            ParaBCD(hora.hour()),
            static_cast<uint8_t>(diaSemana),
            ParaBCD(data.day()),
            ParaBCD(data.month()),
            ParaBCD(data.year() % 100)};
}

int RegistroRelogio(int modelo) { return ModeloFamiliaNova(modelo) ? 42001 : 40129; }

// Bytes 0 and 4 (the weekday) are not shown. The digits are printed without a range check, so a
// byte that is not BCD appears with a letter, such as 1F.
TextoRelogio DecodificarRelogio(const uint8_t (&b)[8]) {
    const QChar doisPontos(QLatin1Char(':'));
    const QChar barra(QLatin1Char('/'));
    return {Bcd(b[3]) + doisPontos + Bcd(b[2]) + doisPontos + Bcd(b[1]),
            Bcd(b[5]) + barra + Bcd(b[6]) + barra + Bcd(b[7])};
}

TFormClock::TFormClock(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormClock"));

    LabelHora = new QLabel(this);
    LabelHora->setObjectName(QStringLiteral("LabelHora"));
    EditTime = new QLineEdit(this);
    EditTime->setObjectName(QStringLiteral("EditTime"));
    EditTime->setReadOnly(true);
    LabelData = new QLabel(this);
    LabelData->setObjectName(QStringLiteral("LabelData"));
    EditDate = new QLineEdit(this);
    EditDate->setObjectName(QStringLiteral("EditDate"));
    EditDate->setReadOnly(true);
    LabelHora->setBuddy(EditTime);
    LabelData->setBuddy(EditDate);

    BitBtnCancelar = new QPushButton(QStringLiteral("OK"), this);
    BitBtnCancelar->setObjectName(QStringLiteral("BitBtnCancelar"));
    BitBtnCancelar->setDefault(true);
    BitBtnCancelar->setAutoDefault(true);
    connect(BitBtnCancelar, &QPushButton::clicked, this, &TFormClock::BitBtnCancelarClick);

    auto* campos = new QGridLayout();
    campos->addWidget(LabelHora, 0, 0);
    campos->addWidget(EditTime, 0, 1);
    campos->addWidget(LabelData, 1, 0);
    campos->addWidget(EditDate, 1, 1);
    auto* botoes = new QHBoxLayout();
    botoes->addStretch(1);
    botoes->addWidget(BitBtnCancelar);
    botoes->addStretch(1);
    auto* vertical = new QVBoxLayout(this);
    vertical->addLayout(campos);
    vertical->addLayout(botoes);

    TimerClockPomek_MM = new QTimer(this);
    TimerClockPomek_MM->setObjectName(QStringLiteral("TimerClockPomek_MM"));
    // Three milliseconds is the gap between the end of one read and the request for the next, not
    // a reading rate, as the timer is off during a read.
    TimerClockPomek_MM->setInterval(3);
    connect(TimerClockPomek_MM, &QTimer::timeout, this, &TFormClock::TimerClockPomek_MMTimer);

    // Comes last because it writes to the labels and fields created above.
    FormCreate();
}

TFormClock::~TFormClock() = default;

int32_t TFormClock::EstadoRefresh() const { return EstadoLeitura; }

void TFormClock::FormCreate() {
    setWindowTitle(QStringLiteral("Relógio"));
    LabelData->setText(QStringLiteral("Data"));
    LabelHora->setText(QStringLiteral("Hora"));
    EditTime->clear();
    EditDate->clear();
}

void TFormClock::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    // Spontaneous events come from the window system, for instance on restoring a minimised
    // window; they must not restart the reading cycle.
    if (!evento->spontaneous())
        FormShow();
}

void TFormClock::hideEvent(QHideEvent* evento) {
    QDialog::hideEvent(evento);
    // Likewise, minimising neither empties the fields nor stops the timer.
    if (!evento->spontaneous())
        FormClose();
}

// Both flags may still hold the stop state of an earlier opening, and the first tick would do
// nothing if EstadoLeitura were not reset.
void TFormClock::FormShow() {
    fechar_ = 0;
    EstadoLeitura = kLeituraEmLaco;
    TimerClockPomek_MM->start();
}

void TFormClock::FormClose() {
    EditTime->clear();
    EditDate->clear();
    TimerClockPomek_MM->stop();
}

void TFormClock::BitBtnCancelarClick() {
    // Set before done() hides the window, so a read still waiting for its reply finds the request
    // to close when it resumes.
    fechar_ = 1;
    done(QDialog::Accepted);
}

void TFormClock::TimerClockPomek_MMTimer() {
    if (EstadoLeitura == kLeituraSair)
        return;
    // Off until this read is over, even when it has to wait for another window's request.
    TimerClockPomek_MM->stop();
    // The queued call may run after the window is gone; the guarded pointer is then null. The stop
    // flag and visibility are checked again for the same reason.
    QPointer<TFormClock> janela(this);
    ExecutarQuandoLivre([janela] {
        if (janela && EstadoLeitura != kLeituraSair && janela->isVisible())
            janela->LerRelogioDispositivo();
    });
}

void TFormClock::LerRelogioDispositivo() {
    TimerClockPomek_MM->stop();
    // Exactly eight bytes, the array size DecodificarRelogio requires.
    uint8_t bytes[2 * kRegistrosRelogio] = {};
    const int32_t resultado = LerHoldingRegisters(static_cast<uint8_t>(EnderecoAtual), RegistroRelogio(ModeloAtual),
                                                  kRegistrosRelogio, bytes, sizeof bytes);
    if (resultado != kRegistrosRelogio) {
        // Raised before the message is shown, so a tick or queued read that runs meanwhile returns
        // without a new request.
        EstadoLeitura = kLeituraSair;
        // A reply with fewer registers leaves part of the clock unread: that is a failed
        // read too, never a half-stale clock on the screen.
        MostrarErro(resultado < 0 ? resultado : kSemResposta);
        Fechar(QDialog::Rejected);
        return;
    }
    // The requests wait processing events, so the operator may have closed the window
    // meanwhile; its fields were emptied then and stay so.
    if (fechar_ == 1 || !isVisible()) {
        EstadoLeitura = kLeituraSair;
        Fechar(QDialog::Accepted);
        return;
    }
    const TextoRelogio texto = DecodificarRelogio(bytes);
    EditTime->setText(texto.hora);
    EditDate->setText(texto.data);
    // The one place where the cycle continues; every earlier return leaves the timer stopped.
    TimerClockPomek_MM->start();
}

void TFormClock::Fechar(int resultado) {
    TimerClockPomek_MM->stop();
    // A window the operator already closed is not finished a second time, which keeps the result
    // its button gave.
    if (isVisible())
        done(resultado);
}

#include "moc_Clock.cpp"
