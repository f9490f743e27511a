// The program-wide windows and the data module: each exists once. Start-up arms the windows in
// a fixed order and builds only the main window and then the data module (at its place, 43rd,
// after the main window has set up what it opens); every other window is built the first
// time it is used. All are destroyed in the reverse order of their construction at the end.
#pragma once

#include <vector>

class QObject;

void CriarJanelasDoPrograma();
// Destroys every instance, last created first, and sets each global pointer back to null.
void DestruirJanelasDoPrograma();

// The instances in the order they were built; empty when none exist.
const std::vector<QObject*>& InstanciasNaOrdemDeCriacao();
