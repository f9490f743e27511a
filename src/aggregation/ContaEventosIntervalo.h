// The event counts of one ten-minute row of a week reading.
#pragma once

class TForm_Ler_MM;

// Writes, into the last three columns of row LinhaGrade, how many sags, swells and
// interruptions of the reading fall in the interval that ends at TempoRegistroAtual.
void ContaEventosIntervalo(TForm_Ler_MM* janela);
