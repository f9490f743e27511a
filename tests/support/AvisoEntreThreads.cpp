#include "support/AvisoEntreThreads.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QMutexLocker>
#include <QObject>
#include <QTimer>

namespace teste {

void AvisoEntreThreads::Avisar() {
    QMutexLocker trava(&mutex_);
    // A posted event wakes the waiter's event loop; the object lives in the waiter's thread.
    for (QObject* despertador : despertadores_)
        QCoreApplication::postEvent(despertador, new QEvent(QEvent::User));
}

bool AvisoEntreThreads::Esperar(const std::function<bool()>& condicao, int timeoutMs) {
    if (condicao())
        return true;
    if (timeoutMs <= 0)
        return false;

    QObject despertador;
    {
        QMutexLocker trava(&mutex_);
        despertadores_.append(&despertador);
    }
    bool esgotado = false;
    QTimer relogio;
    relogio.setTimerType(Qt::PreciseTimer);
    relogio.setSingleShot(true);
    QObject::connect(&relogio, &QTimer::timeout, [&esgotado] { esgotado = true; });
    relogio.start(timeoutMs);

    bool pronto = condicao();
    while (!pronto && !esgotado) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        pronto = condicao();
    }
    {
        // Removed under the lock, so no event is posted to it once it is gone; events
        // already posted are discarded with the object.
        QMutexLocker trava(&mutex_);
        despertadores_.removeOne(&despertador);
    }
    return pronto;
}

} // namespace teste
