// The event files the week models keep (sags, swells, interruptions) and the reference
// voltage their amplitudes are measured against, read before the week records.
#pragma once

class TForm_Ler_MM;

// Reads the device's reference voltage; a failed read keeps the previous one.
void LerTensaoReferencia(TForm_Ler_MM* janela);
// tipo 0 sags, 1 swells, 2 interruptions. False when the file could not be read or the
// operator stopped the reading: the reading then ends.
bool LerEventosAgregacao(TForm_Ler_MM* janela, int tipo);
