#include "aggregation/LeituraSemanas.h"

// The week engines are not built yet: the entry points read nothing and report that no
// reading took place, leaving the window in its reading state ("Parar Leitura" ends it).

bool LerSemanas(TForm_Ler_MM*, int, int32_t, int32_t, int32_t, uint8_t, int32_t, int32_t) { return false; }

bool LerOitoSemanas(TForm_Ler_MM*, int, int32_t, int32_t, int32_t, uint8_t, int32_t, int32_t) { return false; }

bool LerExpurgadasOitoSemanas(TForm_Ler_MM*, bool, int32_t) { return false; }

bool LerExpurgadasQuatroSemanas(TForm_Ler_MM*, bool, int32_t) { return false; }
