#include "aggregation/EventosAgregacao.h"

// The event files are not read yet: nothing is requested and the reading goes on without
// events.

void LerTensaoReferencia(TForm_Ler_MM*) {}

bool LerEventosAgregacao(TForm_Ler_MM*, int) { return true; }
