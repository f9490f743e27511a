// The program-wide windows and the data module: each exists once, is created at start-up in
// a fixed order (the main window first, the data module 43rd, after the main window has set
// up what it opens) and destroyed in the reverse order at the end.
#pragma once

#include <vector>

class QObject;

void CriarJanelasDoPrograma();
// Destroys every instance, last created first, and sets each global pointer back to null.
void DestruirJanelasDoPrograma();

// The instances in the order they were created; empty when none exist.
const std::vector<QObject*>& InstanciasNaOrdemDeCriacao();
