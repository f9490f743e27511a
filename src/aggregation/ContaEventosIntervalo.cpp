#include "aggregation/ContaEventosIntervalo.h"

// The event files are not read yet (EventosAgregacao.cpp): there is nothing to count, and the
// count columns stay as the row left them.
void ContaEventosIntervalo(TForm_Ler_MM*) {}
