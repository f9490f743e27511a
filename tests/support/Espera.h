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

// A hook: runs `acao` on the calling (GUI) thread, from an event, once `pronto` holds; looked
// at every 2 ms, so also while the program waits inside a request or a pause. It belongs to
// the test that set it and never outlives it: the test's end ends it, and so does the end of
// `dono` (the simulator it looks at, say) when that comes first.
void Quando(std::function<bool()> pronto, std::function<void()> acao, const void* dono = nullptr);

// Ends the hooks of `dono` that have not run yet; every one of them for nullptr.
void EncerrarGanchos(const void* dono = nullptr);

} // namespace teste
