// Waiting in a test for something the event loop or another thread brings about, without
// spinning: a busy wait takes the processor from the simulator thread and from the other test
// processes running beside it, and slows the very thing it waits for.
#pragma once

#include <functional>

namespace teste {

// The longest a test waits for something that must happen (a request arriving, a window
// closing): reached only when the test fails, so it is generous for a sanitizer build on a
// loaded 2-core machine. A wait that checks nothing comes passes its own short time.
constexpr int kPrazoEventoMs = 10000;
// What such a machine may add to a bound the program keeps (a time-out, a drain limit), in
// the tests whose subject is that bound.
constexpr int kFolgaCargaMs = 5000;

// Processes the calling thread's events until condicao() holds (true) or `ms` pass (false).
// The thread sleeps between events; a short beat wakes it to look again at conditions that
// another thread changes without posting an event here.
bool EsperarAte(const std::function<bool()>& condicao, int ms = kPrazoEventoMs);

// A hook: runs `acao` on the calling (GUI) thread, from an event, once `pronto` holds; looked
// at every 2 ms, so also while the program waits inside a request or a pause. It belongs to
// the test that set it and never outlives it: the test's end ends it, and so does the end of
// `dono` (the simulator it looks at, say) when that comes first.
void Quando(std::function<bool()> pronto, std::function<void()> acao, const void* dono = nullptr);

// Ends the hooks of `dono` that have not run yet; every one of them for nullptr.
void EncerrarGanchos(const void* dono = nullptr);

} // namespace teste
