#include "support/Espera.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

#include <vector>

namespace teste {

namespace {

struct Gancho {
    QTimer* timer;
    const void* dono;
};

std::vector<Gancho>& Ganchos() {
    static std::vector<Gancho> ganchos;
    return ganchos;
}

} // namespace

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

void Quando(std::function<bool()> pronto, std::function<void()> acao, const void* dono) {
    auto* timer = new QTimer;
    Ganchos().push_back({timer, dono});
    QObject::connect(timer, &QTimer::timeout, timer,
                     [timer, pronto = std::move(pronto), acao = std::move(acao)]() mutable {
                         if (!pronto())
                             return;
                         // Off the list before it runs: what it does may end the test's objects.
                         std::function<void()> executar = std::move(acao);
                         std::erase_if(Ganchos(), [timer](const Gancho& g) { return g.timer == timer; });
                         timer->stop();
                         timer->deleteLater();
                         executar();
                     });
    timer->start(2);
}

void EncerrarGanchos(const void* dono) {
    std::vector<Gancho>& ganchos = Ganchos();
    for (auto it = ganchos.begin(); it != ganchos.end();) {
        if (dono && it->dono != dono) {
            ++it;
            continue;
        }
        // Not its own slot: a hook that runs is off the list already.
        delete it->timer;
        it = ganchos.erase(it);
    }
}

} // namespace teste
