// The reading of the aggregation memory into the aggregation window's grid, started by the
// window's read buttons and by the utility-file window.
#pragma once

class TForm_Ler_MM;

// modo 1: the finished records (the checked weeks on 161/50 and 161/51); 0: the records in
// progress. Checks what the operator entered, prepares the grid, refreshes the status and
// hands the records to the reader of the device. True after a complete reading and when a
// stop came before any record was asked for; false when refused, failed or stopped during
// the records (the window then shows why).
bool LerMemoriaAgregacao(TForm_Ler_MM* janela, int modo);

// The hourglass off and "Erro ao Ler Memória de Agregação! Tente Novamente." under "Erro".
void AvisarErroLeituraAgregacao(TForm_Ler_MM* janela);

// Columns of the grid for a reading of the current device (aggregation window, or the
// utility-file window when `concessionaria`), and the widths of the last three columns
// (0 when they are left as they are).
struct ColunasAgregacao {
    int colunas = 170;
    int larguras[3] = {};
};
ColunasAgregacao ColunasLeituraAgregacao(int modelo, int versao, bool concessionaria);
