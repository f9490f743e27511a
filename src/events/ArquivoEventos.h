// The event-file protocol without widgets: the kind table, the status registers, the
// connection type, the making of a file in the device's reading area, the record reads and
// the decoding of a record into the grid's cells. Shared by the events window and the
// aggregation acquisition.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

// Connection type of the device whose events are read (0 star, 1 two-phase, 2 single-phase,
// 48 and 49 delta, others give no phase text).
extern int32_t TipoLigacaoEventos;
// The six status input registers: busy, file in the reading area, date (3), record count.
extern int32_t RegistrosStatusEventos[6];
extern int32_t& RegistroOcupadoEventos;
extern int32_t& RegistroArquivoEventos;
extern int32_t& RegistroDataEventos;
extern int32_t& RegistroDataEventos2;
extern int32_t& RegistroDataEventos3;
extern int32_t& RegistroTotalEventos;
// The kind being read: file number, record length in registers, flags, next record.
extern int32_t ArquivoEventos;
extern int32_t TamanhoRegistroEventos;
extern uint8_t EventoAfundamento;
extern uint8_t EventoElevacao;
extern int32_t IndiceRegistroEventos;

struct TipoEvento {
    const char* legenda;      // button caption
    int coil;
    int arquivo;
    int tamanho;              // registers
    uint8_t afundamento, elevacao;
    const char* textoTipo;    // kind text in the window
    bool textoDoBotao;        // the button writes textoTipo after the read (else the grid does)
    const char* pergunta;     // completed by the address and "?"
    const char* semRegistro;  // the file holds no record
};
inline constexpr int kTiposEventos = 12;
// In the order of the window's buttons, row by row.
extern const TipoEvento kTabelaEventos[kTiposEventos];

inline constexpr int kCoilApagarEventos = 100;
// Busy polls that still find the device busy before giving up.
inline constexpr int kMaximoSondagensEventos = 20;

// The status bank: 33905 on 161 sub-models 50 and 51, 33911 otherwise.
void DefinirRegistrosStatusEventos(int modelo, int versao);
// Reads the connection type (41006 on 160/161 sub-model 20, else 40006) into
// TipoLigacaoEventos when the read succeeds; the request result.
int32_t LerTipoLigacao();

// ---- Making a file and reading it.

enum class ResultadoEventos {
    Feito,
    CoilRecusado,       // the coil write failed
    ErroComunicacao,    // a status register unreadable, or the device busy for ever
    SemArquivo,         // file register low byte 0
};
// How the busy register is polled: the pause between reads, and whether the pause is also
// taken after the read that finds the device idle.
struct SondagemEventos {
    int pausa = 400;
    bool pausaAposPronto = true;
    // Reads made at most. Beyond kMaximoSondagensEventos a device found idle is still too late:
    // only its earlier reads can end in Feito.
    int leituras = kMaximoSondagensEventos;
};
// Writes `coil` (1) to `unidade`, waits 3000 ms and polls the busy register (`aoSondar` is
// called after each successful read). Feito once the device is idle within the first
// kMaximoSondagensEventos reads.
ResultadoEventos ComandarEventos(uint8_t unidade, int coil, const std::function<void()>& aoSondar = {},
                                 SondagemEventos sondagem = {});
// The file register's low byte (0: no file), or the failed request result (negative).
int32_t LerArquivoPronto(uint8_t unidade);

struct DataEventos {
    bool valida = false;
    int dia = 0, mes = 0, ano = 0, hora = 0, minuto = 0, segundo = 0;
};
// Decodes the three BCD date registers (day, month, year - 2000, hour, minute, second). All
// zero: 1 January 2000, 00:00:00. Invalid digits or fields: not valid.
DataEventos DecodificarDataEventos(const uint8_t* seisBytes);

// Reads the record count (up to `tentativas` tries): the count, or the last failed result
// (negative).
int32_t LerTotalEventos(uint8_t unidade, int tentativas = 3);
// Reads records 0 to total - 1 of `arquivo` (up to three tries each), handing each to
// `aoLer(indice, bytes)`; `parar` is asked before each record. IndiceRegistroEventos ends at
// the records read. Returns 1, or the failed result of the record that could not be read.
int32_t LerRegistrosEventos(uint8_t unidade, int arquivo, int tamanho, int total,
                            const std::function<void(int, const uint8_t*)>& aoLer,
                            const std::function<bool()>& parar);

// ---- Decoding one record.

// The phases a phase byte names on a connection type: bit 0 A, bit 1 B, bit 2 C (a two-phase
// connection has no B, a single-phase one only A); `delta` when they are line to line. None
// for a byte outside 1 to 7 or a connection type without phases (3, balanced, and others).
struct FasesEvento {
    bool fase[3] = {};
    bool delta = false;
};
FasesEvento FasesDoEvento(uint8_t fase, int tipoLigacao);
// Phase text of a sag or swell record by connection type; empty: cell not written.
QString FaseEvento(uint8_t fase, int tipoLigacao);
// How a time stamp (day, month, year, hour, minute, second, BCD) or a duration (hour,
// minute, second) passes its checks: Erro when a field checked holds a digit A to F, Fora
// when one is out of range. Fields are checked in order up to the first that fails; a stamp
// passes with a valid date whatever its time, or with a valid time (hours up to 24) whatever
// its date.
enum class FaixaEvento { Dentro, Fora, Erro };
FaixaEvento ConferirEstampaEvento(const uint8_t* p);
FaixaEvento ConferirDuracaoEvento(const uint8_t* p);
// A BCD byte as a decimal number; -1 when a nibble is above 9.
int BcdEvento(uint8_t b);
// A byte as its two upper-case hexadecimal digits.
QString HexEvento(uint8_t b);
// A time stamp from 8 bytes: day, month, year, hour, minute, second, hundredths, fraction.
QString EstampaEvento(const uint8_t* p);
// A duration from 5 bytes: hours, minutes, seconds, hundredths, fraction. `variacao`: a sag
// or swell (its failure texts start with a blank).
QString DuracaoEvento(const uint8_t* p, bool variacao);
// The texts of a record's fields: a date "DD/MM/YY" from day, month and year bytes; a time
// "HH:MM:SS,FFFF" from hour, minute, second, hundredths and the fraction byte. No check.
QString TextoDataEvento(const uint8_t* p);
QString TextoHoraEvento(const uint8_t* p);
// Magnitude in volts (float, least significant byte first), "%.3f" by decade; empty when
// negative.
QString MagnitudeEvento(const uint8_t* p);

// Cells 1 to 4 of a row; an empty optional is a cell not written.
struct LinhaEvento {
    std::optional<QString> celulas[5];
};
// `variacao`: either kind flag set (picks the first stamp's layout); `arquivo` picks the rest
// (21 to 24: interruption record).
LinhaEvento DecodificarRegistroEvento(const uint8_t* r, bool variacao, int arquivo, int modelo, int versao,
                                      int tipoLigacao);
