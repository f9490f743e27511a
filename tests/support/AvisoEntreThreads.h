// Lets a test thread wait for something another thread does (a request reaching the
// simulator, a datagram reaching the UDP responder) while it keeps processing its own
// events: the client under test lives on the waiting thread and must go on running.
// Nothing spins: the waiter sleeps in its event loop until it is told to look again or the
// time-out ends.
#pragma once

#include <QList>
#include <QMutex>
#include <functional>

class QObject;

namespace teste {

class AvisoEntreThreads {
public:
    // From any thread: every waiter re-checks its condition.
    void Avisar();
    // Processes the calling thread's events until condicao() holds (true) or timeoutMs
    // passes (false).
    bool Esperar(const std::function<bool()>& condicao, int timeoutMs);

private:
    QMutex mutex_;
    QList<QObject*> despertadores_;
};

} // namespace teste
