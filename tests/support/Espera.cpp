#include "support/Espera.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

namespace teste {

bool EsperarAte(const std::function<bool()>& condicao, int ms) {
    if (condicao())
        return true;
    const QDeadlineTimer prazo(ms, Qt::PreciseTimer);
    QTimer batida;
    batida.start(5);
    while (!condicao()) {
        if (prazo.hasExpired())
            return condicao();
        // Blocks until an event comes (at the latest the beat); the timed overload of
        // processEvents would not block at all.
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

} // namespace teste
