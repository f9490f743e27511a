// The three layouts of the devices' TRP memory (two weeks, eight week slots, four week slots)
// as data for the one TRP download: files and registers of a week, record lengths, retries,
// failure texts, the stamp walk over the record-count table, the progress text, the
// histogram band of a voltage and the extremes of a download.
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

struct TEstadoMemoriaAgregacao;

enum class LeiauteTRP { DuasSemanas, OitoSemanas, QuatroSemanas };

struct TabelaLeiauteTRP {
    LeiauteTRP leiaute;
    int primeiroArquivoStatus;     // memory file of the record-count table's entry 0
    int entradasStatus;            // entries of the table the device fills
    int registrosMinMax;           // registers of a minimum or maximum record
    int tentativasTRP;             // reads of a TRP record before the download fails
    bool minMaxEmPar;              // a failed extreme reads both records again, with no pause
    bool extremosNasExpurgadas;    // expurged rows carry their minima and maxima
    bool tipoDoCadastro;           // the extremes follow the register's connection type (else the device's)
    const char* falhaEstampaExpurgadas;   // stamp failure with the expurged periods merged
    const char* falhaEstampa;             // stamp failure without them
    const char* falhaMinMax;
    const char* falhaTRP;
};
const TabelaLeiauteTRP& TabelaTRP(LeiauteTRP leiaute);
// Model 161 sub-model 50 keeps eight week slots, 51 four; every other device two weeks.
LeiauteTRP LeiauteDoModelo(int modelo, int versao);

// Files and registers of the week a download reads.
struct SemanaTRP {
    int semana = 0;              // week slot (week models)
    int arquivoTRP = 0;
    int arquivoMinimo = 0;
    int arquivoMaximo = 0;
    int primeiraValidade = 0;    // first validity input register
    int primeiraEstampa = 0;     // first memory file of the stamp walk
    int histograma[3] = {};      // first input register of each phase's histogram block
};
// modo 1: the finished week (the two-week layout's, or week `selecionada` 1 to 8 of a week
// model); 0: the week in progress. A week in progress of a week model takes one slot,
// min(finished weeks, last slot), for every file.
SemanaTRP SemanaDoLeiaute(LeiauteTRP leiaute, int modo, const TEstadoMemoriaAgregacao& estado, int selecionada);

// Whether the stamp walk's current file has an entry in the layout's record-count table.
bool CursorNaTabelaTRP(const TabelaLeiauteTRP& t, const TEstadoMemoriaAgregacao& estado);
// One record on: past the file's last record the walk goes to record 0 of the next file.
// A walk already beyond the table does not move.
void AvancarCursorTRP(const TabelaLeiauteTRP& t, TEstadoMemoriaAgregacao& estado);

// Panel text of reading `i` (from 0): its number, two blanks and "Status: Baixando Memória"
// with 4, 5, 6, 7, 8, 3 dots, over again.
QString TextoProgressoTRP(int i);

// Histogram slot (0 below the range, 1 to 40 the one-percent bands, 41 at or above the top)
// of a voltage against the nominal voltage and the 41 limits in whole percent; -1 when no
// percentage can be made (nominal not above 0, value not a number).
int FaixaHistogramaTRP(double volts, double nominal, const int32_t* limites);

// Largest and smallest of the TRP values (three per reading, phases 1 to 3) over the phases
// connection type `tipo` has (1 lacks phase 2, 2 phases 2 and 3). False, nothing changed,
// when there is no value.
bool ExtremosTRP(const std::vector<float>& valores, int32_t tipo, float& maximo, float& minimo);
