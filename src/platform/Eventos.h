// Events processed from inside our own code. A handler that waits for a reply, pauses
// between steps or shows a modal window lets other events run on its stack; a command that
// opens a window or starts a loop must not start there (core/Requisicoes.h,
// ExecutarComando). Every place where our code processes events goes through here, so the
// depth tells whether the GUI thread is inside one of them (> 0) or is being driven by an
// event loop of its own (the application's, or a modal window's, at its own depth).
#pragma once

#include <QEventLoop>

#include <functional>

namespace plataforma {

// How many event-processing scopes of our code are on the GUI thread's stack.
int Aninhamento();

// Marks one such scope for its lifetime.
class Aninhar {
public:
    Aninhar();
    ~Aninhar();
    Aninhar(const Aninhar&) = delete;
    Aninhar& operator=(const Aninhar&) = delete;
};

// QCoreApplication::processEvents inside a counted scope.
void ProcessarEventos(QEventLoop::ProcessEventsFlags flags = QEventLoop::AllEvents);

// Called each time a scope ends (one observer, set by the request layer).
void AoSairDeAninhamento(std::function<void()> observador);

// ---- One request at a time, checked -----------------------------------------------------
// A modal window, a dialog, a message box or a polling loop started while a device request is
// in progress below it would run its events inside that request's wait. The dialog facade and
// the loops call ConferirForaDeRequisicao before they start; when a request is in progress, the
// checker installed is told (the tests install one that fails the running test with the call's
// stack). Without a checker nothing is reported: the program behaves the same.

// Whether a request is in progress (set by the request layer).
void DefinirConsultaRequisicao(bool (*emCurso)());
// The checker; an empty function removes it.
void DefinirVerificadorRequisicao(std::function<void(const char* oque)> aoViolar);
// `oque`: what is about to start, for the report.
void ConferirForaDeRequisicao(const char* oque);

} // namespace plataforma
