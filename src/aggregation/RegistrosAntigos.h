// The record loop of the aggregation models without weeks (161/4 to 8, 23, 24, 39, 40, 48):
// one period, file after file, each record in three blocks plus its TRP record, written row by
// row into the aggregation window's grid; on 161/48 the expurged periods are merged in time
// order.
#pragma once

#include <cstdint>

class TForm_Ler_MM;

// Values in blocks 0, 1 and 2 of a record of the current sub-model of 161.
struct BlocosRegistroAntigo {
    int valores[3];
    int Total() const { return valores[0] + valores[1] + valores[2]; }
};
BlocosRegistroAntigo BlocosRegistroAgregacao(int versao);

// Reads `registros` records from ArquivoAtual / IndiceRegistro until TotalLinhas rows are
// filled (modo 1 the finished period, TRP file 28; 0 the period in progress, TRP file 29).
// `expurgadas`: the expurged periods stored for merging (161/48 with IncluirExpurgados); those
// later than the last record follow it. True after the last row; false after three failed
// requests in a row, a walk past the status table's files, or a stop.
bool LerRegistrosAntigos(TForm_Ler_MM* janela, int modo, int32_t registros, int32_t expurgadas);

// A reading of the aggregation memory that placed its last row: gauge full, "Leitura Concluída
// com Sucesso!", the read and export buttons and "Parar Leitura" off, "Exportar" and "Apagar
// Memória" on, the status poll running again. True.
bool ConcluirLeituraAgregacao(TForm_Ler_MM* janela);
