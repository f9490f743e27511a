/*
 * Scales the program's pauses and time-outs by process-wide factors and supplies the current date
 * and time, with hooks that tests can set. The two waiting functions report the nominal pause to
 * the observer and then take the scaled one. Time-outs are worked out on request from the scale,
 * the floor and an optional rule per frame. All of this state sits in plain variables without
 * locking.
 */
#include "platform/Tempo.h"
#include "platform/TimeoutQuadro.h"

#include "platform/Estado.h"
#include "platform/Eventos.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cmath>

namespace plataforma {

namespace {
double escalaPausa = 1.0;
double escalaTimeout = 1.0;
int pisoTimeout = 200;
std::function<QDateTime()> relogioPC;
std::function<void(int)> observadorPausas;
std::function<bool(const QByteArray&)> quadroCurto;
int timeoutCurto = 0;

RegistroReset reset([] { relogioPC = nullptr; });
RegistroReset resetPausas([] { observadorPausas = nullptr; });
RegistroReset resetQuadroCurto([] { quadroCurto = nullptr; });
} // namespace

double EscalaPausa() { return escalaPausa; }
void DefinirEscalaPausa(double escala) { escalaPausa = std::max(0.0, escala); }
double EscalaTimeout() { return escalaTimeout; }
void DefinirEscalaTimeout(double escala) { escalaTimeout = std::max(0.0, escala); }
int PisoTimeout() { return pisoTimeout; }
void DefinirPisoTimeout(int ms) { pisoTimeout = std::max(0, ms); }

int PausaEfetiva(int ms) {
    if (ms <= 0)
        return 0;
    return static_cast<int>(std::lround(ms * escalaPausa));
}

int TimeoutEfetivo(int ms) {
    if (ms <= 0)
        return 0;
    const int escalado = static_cast<int>(std::lround(ms * escalaTimeout));
    // The nominal cap is applied last: 1000 ms at scale 0.05 gives 50, raised to a floor of 200,
    // while a nominal 100 ms stays 100.
    return std::min(ms, std::max(escalado, pisoTimeout));
}

void EncurtarTimeoutDe(std::function<bool(const QByteArray&)> escolhe, int ms) {
    quadroCurto = std::move(escolhe);
    timeoutCurto = std::max(0, ms);
}

int TimeoutDoQuadro(const QByteArray& quadro, int ms) {
    // A chosen frame bypasses both the scale and the floor, so its time-out can go down to 0.
    if (quadroCurto && ms > 0 && quadroCurto(quadro))
        return std::min(ms, timeoutCurto);
    return TimeoutEfetivo(ms);
}

void ObservarPausas(std::function<void(int)> observador) { observadorPausas = std::move(observador); }

void Esperar(int ms) {
    if (observadorPausas)
        observadorPausas(ms);
    const int efetiva = PausaEfetiva(ms);
    if (efetiva > 0)
        QThread::msleep(static_cast<unsigned long>(efetiva));
}

void EsperarProcessando(int ms) {
    if (observadorPausas)
        observadorPausas(ms);
    const int efetiva = PausaEfetiva(ms);
    // A pause scaled to zero still gives pending events one turn, so callers that rely on the
    // window staying responsive keep working.
    if (efetiva <= 0) {
        plataforma::ProcessarEventos();
        return;
    }
    // One event-loop wait for the whole pause: events run, nothing spins.
    Aninhar escopo;
    QEventLoop laco;
    QTimer::singleShot(efetiva, Qt::PreciseTimer, &laco, &QEventLoop::quit);
    laco.exec();
}

QDateTime AgoraPC() { return relogioPC ? relogioPC() : QDateTime::currentDateTime(); }

void DefinirRelogioPC(std::function<QDateTime()> relogio) { relogioPC = std::move(relogio); }

} // namespace plataforma
