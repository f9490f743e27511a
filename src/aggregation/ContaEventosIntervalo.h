// The event counts of one ten-minute row of a week reading.
#pragma once

#include <cstdint>

class TForm_Ler_MM;

// Events of the reading's three lists (their first ContadoresEventos entries) that started
// from 600 seconds before `tempoRegistro` up to it, both ends included, by duration class.
// An entry of any other class is not counted.
struct ContagemEventos {
    int32_t momentaneos = 0;
    int32_t temporarios = 0;
    int32_t longaDuracao = 0;
};
ContagemEventos ContarEventosIntervalo(int64_t tempoRegistro);

// Writes, into the last three columns of row LinhaGrade, how many sags, swells and
// interruptions of the reading fall in the interval that ends at TempoRegistroAtual.
void ContaEventosIntervalo(TForm_Ler_MM* janela);
