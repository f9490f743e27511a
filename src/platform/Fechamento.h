// Every way one of our windows ends runs its one close: its close event (closeEvent), where it
// refuses to close while busy and does what closing does (stops its timers and loops, brings
// back the window it stepped in front of).
//
// - Its own close button, the title bar's close box and the program's close() send it already.
// - Escape, which a dialog would end through reject() alone, asks for the window's close instead:
//   a close refused is an Escape refused, and the result is Rejected as before.
// - An ending that did not pass through the close event (done(), accept() or reject() called by
//   the window's buttons or by the program, a plain hide()) hands the window its close event once
//   it is hidden. The program ended it, so nothing is refused then; the result code stays the one
//   done() gave.
// A window stepping aside for one of its own (AfastarModal) or minimised is not ending.
// Once its close has run and it is off the screen, every timer of its own (a QTimer child of the
// window) is stopped too, whichever way it ended: a window never ticks after its end, and its
// showing starts again what it needs.
//
// Windows of ours are the dialogs of the program's own classes. Qt's own dialogs (the facade's
// message boxes, file, folder, text and print dialogs, its preview) keep Qt's Escape, which
// answers Cancel.
#pragma once

class QWidget;

namespace plataforma {

// Puts the mechanism on the application, once (start-up and the tests' entry point call it).
void InstalarFechamentoUnico();

// The window answers Escape in its own key handling (Escape presses its cancel button, or does
// not close it at all): Escape is left to it. Its other endings still run its close.
void EscapeDaPropriaJanela(QWidget* janela);

} // namespace plataforma
