#include "aggregation/LeituraAgregacao.h"

// The reading loop itself is not built yet: the read buttons reach this entry point, which
// sends nothing and leaves the window as it is.
void LerMemoriaAgregacao(TForm_Ler_MM*, int) {}
