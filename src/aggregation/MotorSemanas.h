// The week engine of the week analysers (161/50 eight weeks, 161/51 four weeks) and of every
// reading the utility-file window drives: row by row, the device's ten-minute records with
// their TRP voltages and the week's expurged periods merged by time, then the week's files and
// the next selected week. LerSemanas and LerOitoSemanas (LeituraSemanas.h) are its layouts:
// four weeks, eight weeks, and the one period of the analysers without weeks.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>

class TForm_Ler_MM;

// The memory layout the engine reads.
struct LeiauteSemanas {
    int valoresRegistro;       // values of a record: 304 or 147
    int blocos[6];             // values of each block
    int quantidadeBlocos;
    int primeiroArquivo;       // first data file: TabelaStatus entry f - primeiroArquivo
    int arquivosStatus;        // entries of TabelaStatus for this memory
    int ultimaVaga;            // slot of the week in progress with every week finished
    int arquivosSemana;        // files per week (first files primeiroArquivo + k * arquivosSemana)
    bool linhaEmTodaPassagem;  // the row counts even when its blocks failed (window setting)
    bool esperaConcessionaria; // the 1000 ms wait before the week files also in the utility setting
    // One period of the analysers without weeks: every record lies in a file of the status
    // table, so a walk past it is a read error, and a file with no records is still asked for.
    bool periodo = false;
};
LeiauteSemanas LeiauteQuatroSemanas();
LeiauteSemanas LeiauteOitoSemanas();
// Files 0 to 18, TabelaStatus[f] counting file f.
LeiauteSemanas LeiautePeriodo();

// The engine behind LerSemanas and LerOitoSemanas.
bool LerSemanasLeiaute(TForm_Ler_MM* janela, int modo, const LeiauteSemanas& leiaute, int32_t expurgadas,
                       int32_t registros);

// The TRP record `registro` of file `arquivo`: its three voltages into columns 3 to 5 of grid
// row `linha`. A failed read beeps and leaves the row as it is; a stop seen before or after
// the read writes nothing (before it, nothing is asked).
enum class ResultadoTrp { Lido, Falhou, Parado };
ResultadoTrp LerTrpLinhaAgregacao(TForm_Ler_MM* janela, uint8_t unidade, int arquivo, int32_t registro, int linha);

// Records in file `arquivo` by the status table; a file outside the table holds none.
int32_t RegistrosArquivoSemana(const LeiauteSemanas& leiaute, int arquivo);

// TRP file of the week read: modo 1 the selected week number w (27 + w for 2..8, else 28);
// modo 0 by the first file of the week in progress (28 + k for the k-th week's first file,
// 28 for any other).
int TrpSemana(const LeiauteSemanas& leiaute, int modo, int semana, int arquivoInicial);

// After a week: 2 when slot `vaga` names a further week (ArquivoAtual set to its first file),
// 1 when the eighth week box is disabled from slot 7 on, -1 when nothing is left.
int32_t ProximaSemana(TForm_Ler_MM* janela, int vaga, int modo);

// Test support: sees each week file the engine asks for (slot, mode, extension, utility
// layout flag) before it is written; an empty function removes it (so does the reset).
void ObservarArquivosSemana(std::function<void(uint8_t, uint8_t, const QString&, uint8_t)> observador);
