// The reading of the aggregation memory into the aggregation window's grid, started by the
// window's read buttons and by the utility-file window.
#pragma once

class TForm_Ler_MM;

// modo 1: the finished records (the checked weeks on 161/50 and 161/51); 0: the records in
// progress.
void LerMemoriaAgregacao(TForm_Ler_MM* janela, int modo);
