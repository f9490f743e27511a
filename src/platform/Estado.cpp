/*
 * Collects reset functions in one list and runs them in registration order.
 */
#include "platform/Estado.h"

#include <vector>

namespace plataforma {

namespace {
// Built on first use, so static initialisers in other units can register before this unit's own
// have run.
std::vector<std::function<void()>>& Resets() {
    static std::vector<std::function<void()>> lista;
    return lista;
}
} // namespace

void RegistrarReset(std::function<void()> reset) {
    Resets().push_back(std::move(reset));
}

void ResetarEstado() {
    for (const auto& r : Resets())
        r();
}

} // namespace plataforma
