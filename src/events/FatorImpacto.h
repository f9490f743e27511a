// The impact factor of the voltage events of a period, without widgets: the region of one
// event by magnitude and duration, the counters per region and the weighted factor.
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

inline constexpr int kRegioesFI = 9;   // A to I
// Events per region, raised by ClassificarRegiao.
extern int32_t ContagemRegiao[kRegioesFI];

// The region ("A" to "I") of an event of amplitude `amplitude` (whole per cent of the nominal
// voltage) lasting `duracao` (units of 10 µs), with its counter raised; empty, and no counter
// changed, when the event lies in no region.
QString ClassificarRegiao(int32_t amplitude, int32_t duracao);
// The same from the amplitude as computed (per cent, a float): a non-finite amplitude (a
// nominal voltage of 0) gets no region; others are clamped to the integer range and
// truncated toward zero.
QString ClassificarRegiaoAmplitude(float amplitude, int32_t duracao);
// The factor of the counted regions: the weighted counts of B to I over the base of the
// nominal voltage (1.42 from 69 kV up, else 2.13).
double FatorDeImpacto(const int32_t (&contagem)[kRegioesFI], float tensaoNominal);
// The factor as the window shows it: three decimals, the locale's separator.
QString TextoFatorDeImpacto(double fator);

// ---- The events of the impact factor.

struct LinhaVariacaoFI {       // a sag or swell
    int32_t Numero = 0;        // 1-based position in the file read
    QString Regiao;            // "A" to "I"; empty: outside the period or in no region
    QString Data;              // DD/MM/YY
    QString Hora;              // HH:MM:SS,CCCC
    QString DuracaoTexto;
    int32_t Duracao = 0;       // 10-µs units
    bool DuracaoValida = false;   // the duration text held decimal digits only
    float Amplitude = 0.0f;    // per cent of the nominal voltage
};
struct LinhaInterrupcaoFI {
    int32_t Numero = 0;
    QString Regiao;
    QString DataInicial, HoraInicial, DataFinal, HoraFinal;
    QString DuracaoTexto;
    int32_t Duracao = 0;
    bool DuracaoValida = false;
    float Amplitude = 0.0f;    // always 0
};
// The tables grow with what is read.
extern std::vector<LinhaVariacaoFI> AfundamentosFI;
extern std::vector<LinhaVariacaoFI> ElevacoesFI;
extern std::vector<LinhaInterrupcaoFI> InterrupcoesFI;
extern std::vector<LinhaInterrupcaoFI> InterrupcoesFaseCFI;   // phase C of two-phase devices
// The device's nominal voltage in volts, the base of the factor (0 until read).
extern float TensaoNominalFI;
// The calculation period, both ends included (seconds, as DataParaTempo gives them).
extern int64_t InicioPeriodoFI;
extern int64_t FimPeriodoFI;

// The time of an event from "DD/MM/YY" and "HH:MM:SS,CCCC"; -1 when a field is no decimal
// number (such an event takes no part in the period).
int64_t TempoEventoFI(const QString& data, const QString& hora);
// A phase-A and a phase-C interruption are one: start times equal to the second with
// milliseconds at most 150 apart, or else end times equal to the second likewise.
bool MesmaInterrupcaoFI(const LinhaInterrupcaoFI& faseA, const LinhaInterrupcaoFI& faseC);
// Counts afresh the regions of the stored events inside the period and marks each row with
// its region. On two-phase devices (`tipoLigacao` 1) a phase-C interruption that is one with
// a phase-A interruption is not counted again; one without a counterpart is counted.
void ClassificarEventosPeriodo(int tipoLigacao);

// ---- Reading the events of the impact factor.

// The kinds read: 0 sags, 1 swells, 2 interruptions (of phase A on two-phase and
// single-phase devices), 3 phase-C interruptions (two-phase devices only).
struct TipoEventoFI {
    int coil;
    int arquivo;
    int tamanho;           // registers per record
    const char* status;    // status-bar text while the file is made
};
TipoEventoFI TipoEventoFIPorTipo(int tipo, int tipoLigacao);
// How many kinds a device of this connection type is read in.
int QuantidadeTiposFI(int tipoLigacao);
// Set to 1 when that kind brought nothing (or was not read), 0 when its table holds what
// was read.
extern uint8_t SemAfundamentos;
extern uint8_t SemElevacoes;
extern uint8_t SemInterrupcoes;
extern uint8_t SemInterrupcoesFaseC;
uint8_t& SemEventosFI(int tipo);
// Empties the four tables.
void LimparEventosFI();
// Decodes one record of kind `tipo` (number `numero` of the file, from 1) and appends it to
// the kind's table; sags and swells get their magnitude in per cent of TensaoNominalFI (not
// a number while that is 0).
void GuardarRegistroFI(int tipo, int numero, const uint8_t* registro);

// The first and the last event of the tables read (date DD/MM/YY, time HH:MM:SS,CCCC);
// empty when no table holds an event with a decimal start.
extern QString DataPrimeiroEvento;
extern QString HoraPrimeiroEvento;
extern QString DataUltimoEvento;
extern QString HoraUltimoEvento;
// Finds them. Only the rows before the first empty one of a table whose flag is 0 take part,
// and only those whose start is decimal. On equal seconds: the earlier row of a table, sags
// before swells, interruptions before phase-C ones, and an interruption before a sag or
// swell, both for the first and the last event.
void LocalizarExtremosFI();
