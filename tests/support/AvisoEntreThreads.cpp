#include "support/AvisoEntreThreads.h"

#include "support/Espera.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMutexLocker>
#include <QObject>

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
    const bool pronto = EsperarAte(condicao, timeoutMs);
    {
        // Removed under the lock, so no event is posted to it once it is gone; events
        // already posted are discarded with the object.
        QMutexLocker trava(&mutex_);
        despertadores_.removeOne(&despertador);
    }
    return pronto;
}

} // namespace teste
