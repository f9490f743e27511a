// Program start-up and shut-down.
#pragma once

#include <functional>

// Creates the application object, every program-wide window, shows the main window and
// runs the event loop. Returns the program's exit code.
int ExecutarPrograma(int argc, char** argv);

// Creates the program-wide window instances in their fixed order (tests call it after
// creating their own application object). Does nothing when they already exist.
void CriarInstancias();
// Destroys them (end of the program or of a test executable).
void DestruirInstancias();

// Ends the program. The program quits its event loop; tests install a hook instead, so
// "the program ends" is observed without exiting the test process.
void EncerrarPrograma();
void DefinirGanchoEncerramento(std::function<void()> gancho);
