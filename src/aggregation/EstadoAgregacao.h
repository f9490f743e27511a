// The status of the aggregation memory of the analysers: one record for the whole program,
// filled by the aggregation, acquisition and PRODIST week readers from the same registers,
// and the tables the aggregation readings share (events, expurged-period stamps).
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

struct TEstadoMemoriaAgregacao {
    int32_t NumGrandezas = 0;
    int32_t RegistrosAndamento = 0;
    int32_t RegistrosFinalizados = 0;
    int32_t ArquivoPeriodo1 = 0;      // file of the period (or week) in progress
    int32_t ArquivoPeriodo2 = 0;      // file of the finished period
    int32_t TamanhoBloco = 0;         // registers of one record: (3 * NumGrandezas + 7) / 2
    int32_t TabelaStatus[60] = {};    // records per memory file
    int32_t SemanasFinalizadas = 0;
    int32_t RegistrosSemanaAndamento = 0;
    int32_t ArquivoSemana[8] = {};    // memory file of week slots 1 to 8
    int32_t ContadoresExpurgo[8] = {};
    int32_t ExpurgadasFinalizadas = 0;
    int32_t ExpurgadasAndamento = 0;
    int32_t IndiceRegistro = 0;
    int32_t ArquivoAtual = 0;         // memory file being read
    int32_t LinhaGrade = 0;
    int32_t TotalLinhas = 0;          // rows a reading fills: records plus merged expurged periods
    int32_t IndiceExpurgo = 0;        // next expurged period to merge
    int32_t TempoRegistroAtual = -1;  // merge key of the record in hand
    int32_t ContadoresEventos[3] = {};   // interruptions, swells, sags
    uint8_t IncluirExpurgados = 0;
    uint8_t SemanasSelecionadas[8] = {};
    uint8_t PosicaoSemana = 0;
    uint8_t ArquivosSelecionados[8] = {};
    std::vector<uint8_t> LinhaValida;  // per grid row: read from the device (not an inserted period)
};

extern TEstadoMemoriaAgregacao EstadoMemoriaAgregacao;

// Registers of one record for a number of quantities.
constexpr int32_t TamanhoBlocoAgregacao(int32_t grandezas) { return (3 * grandezas + 7) / 2; }

// Reads the week status block (input 33915: 63 registers for eight weeks, 65 for four) of the
// device at EnderecoAtual into the record: quantities, finished weeks, the week slots' files,
// the records of the week in progress and the per-file record counts (56 or 60 entries; the
// others keep their values); TamanhoBloco follows and IndiceRegistro restarts. False, with
// nothing changed, when the read fails.
bool LerBlocoStatusSemanas(int semanas);

// ---- Event lists of a reading (counts in ContadoresEventos) -----------------------------

inline constexpr int kEventosAgregacao = 1024;

// Event kinds of a reading: 0 sags, 1 swells, 2 interruptions. ContadoresEventos keeps them
// the other way round (interruptions, swells, sags).
inline constexpr int kTiposEventosAgregacao = 3;
constexpr int IndiceContadorEventos(int tipo) { return kTiposEventosAgregacao - 1 - tipo; }

// One sag or swell.
struct EventoTensao {
    int32_t NumeroRegistro = 0;   // position in the device's event file, from 1
    QString DataInicio;           // DD/MM/20YY
    QString HoraInicio;           // HH:MM:SS
    QString Duracao;              // whole milliseconds
    QString Fase;
    QString Amplitude;            // percent of the nominal voltage
    QString TipoEvento;           // "AMT", "ATT", "EMT", "ETT" or empty
    QString ClasseDuracao;        // "momentaneo", "temporario", "longaDuracao"
};

// One interruption.
struct EventoInterrupcao {
    int32_t NumeroRegistro = 0;
    QString DataInicio;
    QString HoraInicio;
    QString DataFim;              // DD/MM/YY
    QString HoraFim;              // HH:MM:SS,mmmd
    QString Duracao;
    QString Fase;
    QString TipoEvento;           // "IMT", "ITT" or empty
    QString ClasseDuracao;
};

extern EventoInterrupcao EventosInterrupcao[kEventosAgregacao];
extern EventoTensao EventosElevacao[kEventosAgregacao];
extern EventoTensao EventosAfundamento[kEventosAgregacao];

// ---- Stamps of the expurged periods a reading inserts -------------------------------------

inline constexpr int kExpurgadasPeriodo = 240;   // of a finished period or a period in progress
inline constexpr int kExpurgadasSemana = 100;    // of one block of a week
extern QString DataExpurgo[kExpurgadasPeriodo];
extern QString HoraExpurgo[kExpurgadasPeriodo];
extern QString DataExpurgoSemana[kExpurgadasSemana];
extern QString HoraExpurgoSemana[kExpurgadasSemana];
