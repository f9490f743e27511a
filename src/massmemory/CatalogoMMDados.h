// Name tables of the mass-memory quantity catalogues (UTF-8), kept apart from the logic.
#pragma once

#include <cstddef>

namespace catalogo_mm {

extern const char* const kNomesAntigo[81];        // 1..81
extern const char* const kNomesAnalisador1[49];   // 1..49
extern const char* const kNomesAnalisador290[31]; // 290..320
extern const char* const kNomesAnalisador369[3];  // 369..371
extern const char* const kNomesAC1[89];           // 1..89
extern const char* const kNomesAC138[3];          // 138..140
extern const char* const kNomesDC[91];            // 1..91
extern const char* const kNomesMedios[47];        // 298..344 of the partitioned memory

} // namespace catalogo_mm
