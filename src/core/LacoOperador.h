// Loops that run until the operator stops them (the communication test, the energy reading,
// the motor module's "Read", the reading window's polling) and the record of the one holding
// the line. Built over the request layer (core/Requisicoes.h), which knows of them only what a
// request needs: whether a polling loop is on the stack, and the device the running one was
// started for.
//
// While such a loop holds the line, the rule for every command of every window is:
// - A command that opens a window, writes or starts a loop through ExecutarComando (the main
//   window's, and any window's own) and cannot run at once does not wait for the loop: the
//   click is answered at once with the loop's `aviso`, how to stop it first. ExecutarComando
//   asks this record itself, so a new button cannot forget it. Exempt are the controls of the
//   loop's own window, whose commands come back to the loop or end it and wait for it to
//   return. A command that has to act now stops the loop first (PararLacoNaLinha), as the
//   reading window's navigation does.
// - A command already waiting when a loop starts holding the line is answered the same way,
//   not kept for the loop's end: nothing clicked starts by itself when the loop ends.
// - Short exchanges (ExecutarQuandoLivre: a reset, a write, a one-block read) and the commands
//   that come back to the running loop (ExecutarEntreRequisicoes: a print preview, a save
//   dialog, a reset window) run between two of its requests.
// - The windows that follow the record (AoMudarLacoNaLinha) grey what would have to wait.
// - The loop is for the device it was started for: from the moment another device is current,
//   its requests (each pass, attempt and connect) are refused unsent, and it stops.
#pragma once

#include <QString>

#include <functional>

class QObject;

// How a loop that holds the line is stopped, and what it is for. `aviso`: the answer to a
// click it refuses. `janela`: the window the loop belongs to; it holds the line while that
// window is on screen. `doAtual`: started for the current device, it stops when that device is
// no longer current: from the change on, its own requests are refused unsent and
// LacoNaLinhaVigente() says no. `parar`, when given, asks it to stop (a window below it that
// moves on to another device does so first).
struct LacoDoOperador {
    QString aviso;
    const QObject* janela = nullptr;
    bool doAtual = true;
    std::function<void()> parar{};
};

// A polling loop (a loop that sends request after request until it is stopped) marks itself
// for its scope. A loop never starts while another is on the stack: the second is refused
// (check Recusado() first; it sends nothing and changes nothing). One that starts is checked to
// start outside any request (plataforma::ConferirForaDeRequisicao): a click handler starts it
// through ExecutarComando. Given a LacoDoOperador, it holds the line for its scope; while one
// whose scope ended through ContinuarAbaixo waits to go on, only that same loop (its window's)
// starts.
class LacoEmCurso {
public:
    // `oque`: the loop, named for the check's report.
    explicit LacoEmCurso(const char* oque = "laço");
    LacoEmCurso(const char* oque, LacoDoOperador naLinha);
    ~LacoEmCurso();
    LacoEmCurso(const LacoEmCurso&) = delete;
    LacoEmCurso& operator=(const LacoEmCurso&) = delete;
    bool Recusado() const { return recusado_; }

    // The modal window this loop was started in has closed while the loop's own window stays
    // on screen: that window's show cannot return with the loop on top of it. The loop leaves
    // its scope now, its record kept and holding the line, and `retomar` runs from the event
    // loop below once the stack has unwound (as ExecutarComando runs a command there). It
    // starts the same loop again: a LacoEmCurso of the same window takes the record over, with
    // the device the loop was first started for. Not taken over by the time `retomar` has
    // returned (or was dropped), the record ends.
    void ContinuarAbaixo(std::function<void()> retomar);

private:
    bool recusado_;
    bool naLinha_ = false;
    std::function<void()> retomar_;
};

bool LacoEmAndamento();   // a polling loop is on the stack

// The loop holding the line, nullptr when none.
const LacoDoOperador* LacoNaLinha();
// False once the device the loop holding the line was started for is no longer current: the
// loop's condition to go on (true when no loop holds the line, or one that is for no device).
bool LacoNaLinhaVigente();
// True while `janela`'s loop holds the line and is on the stack: a loop of that window's asked
// to run inside it (a step loop of the communication test) runs as one of its passes, under
// its record, instead of being refused as a second loop.
bool PassoDoLacoNaLinha(const QObject* janela);
// Asks the loop holding the line to stop, when it can be asked (its `parar`), as
// LacoNaLinhaParando then says. One waiting to go on (ContinuarAbaixo) stops as it does.
void PararLacoNaLinha();
// The loop holding the line has been told to stop (its own way: a switch, a flag) and returns
// within the request it is in: it holds the line no more, and a command asked meanwhile waits
// for it to return (a window's command that stops the loop first and then acts).
void LacoNaLinhaParando();
// `aoMudar` is called whenever a loop starts or stops holding the line, for as long as `dono`
// lives: how the main window and the reading window follow the record.
void AoMudarLacoNaLinha(QObject* dono, std::function<void()> aoMudar);
// A click on `controle` while a loop holds the line (other than one of the loop's own window):
// answered with the loop's `aviso` at once (after the request in progress, and once a window
// closed during its loop has left); true then, and the command must not run. Clicks made
// before the answer is shown share it.
bool RecusadoPeloLaco(const QObject* controle);
