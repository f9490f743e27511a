// Program-wide state resets. Each unit that owns globals registers a function that puts
// them back to their start-up values; ResetarEstado runs them all (tests call it before
// every test).
#pragma once

#include <functional>

namespace plataforma {

void RegistrarReset(std::function<void()> reset);
void ResetarEstado();

// Registers a reset from a static initialiser:
//   static plataforma::RegistroReset r([] { MinhaVariavel = 0; });
struct RegistroReset {
    explicit RegistroReset(std::function<void()> reset) { RegistrarReset(std::move(reset)); }
};

} // namespace plataforma
