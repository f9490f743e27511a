// Waiting in a test for something the event loop or another thread brings about, without
// spinning: a busy wait takes the processor from the simulator thread and from the other test
// processes running beside it, and slows the very thing it waits for.
#pragma once

#include <functional>

namespace teste {

// Processes the calling thread's events until condicao() holds (true) or `ms` pass (false).
// The thread sleeps between events; a short beat wakes it to look again at conditions that
// another thread changes without posting an event here.
bool EsperarAte(const std::function<bool()>& condicao, int ms = 10000);

} // namespace teste
