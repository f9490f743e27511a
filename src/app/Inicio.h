// Program start-up and shut-down.
#pragma once

#include <functional>

class QObject;

// Creates the application object, every program-wide window, shows the main window and
// runs the event loop. Returns the program's exit code.
int ExecutarPrograma(int argc, char** argv);

// What the start does before the windows exist: closing a window never ends the program by
// itself, every way a window ends runs its close (platform/Fechamento.h), Qt's own dialogs in
// Portuguese (the translator belongs to `aplicacao`) and the user's data folder created when
// missing.
void PrepararInicio(QObject* aplicacao);

// Creates the program-wide window instances in their fixed order (tests call it after
// creating their own application object). Does nothing when they already exist.
void CriarInstancias();
// Destroys them (end of the program or of a test executable).
void DestruirInstancias();

// Ends the program. The program quits its event loop; tests install a hook instead, so
// "the program ends" is observed without exiting the test process.
void EncerrarPrograma();
void DefinirGanchoEncerramento(std::function<void()> gancho);
