// The reading behind the aggregation window's report exports ("Exportar Finalizadas",
// "Exportar Andamento"): one period of the ten-minute memory into a seven-column grid, each
// record's stamp rounded to its ten-minute slot and marked valid or invalid from the period's
// status bits; on 161/48 the expurged periods merged by time. With the calendar and flag
// helpers it uses and the reader of the administrator's date/time file.
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

class QIODevice;
class TForm_Ler_MM;
struct stDataHoraMM;

inline constexpr int kRegistrosPeriodoAgregacao = 1008;   // records of a finished period

// Per record of the period by its ordinal: 1 when its status bit is set ("Inválido").
extern uint8_t FlagsIntervalos[kRegistrosPeriodoAgregacao];

// Status block `bloco` (0 to 8; others are ignored): the 14 bytes of its seven registers as
// received. Bit j of register i's first byte flags record 112 * bloco + 16 * i + j, bit j of
// its second byte record 112 * bloco + 16 * i + 8 + j.
void ExpandirFlagsIntervalos(int bloco, const uint8_t* palavras);

bool AnoBissexto(int ano);
// The BCD month after `mes` (0x12 gives 0x01); a value that is no month comes back unchanged.
uint8_t ProximoMesBCD(uint8_t mes);
// The length of BCD month `mes` as a BCD byte, for the two-digit year `ano` (20xx); a value that
// is no month comes back unchanged.
uint8_t DiasDoMesBCD(uint8_t mes, int ano);

// A record's date and time cells and its merge key (MMDDhhmm, -1 when either cell is not a
// date or time). The time is the record's ten-minute slot ("HH:MM:00:00"): a minute ending in
// 5 to 9 goes up, 0 to 4 down. A slot equal to `horaAnterior` (the row above) moves ten
// minutes later. A slot at midnight moves the date to the next day, over month and year ends.
struct CarimboExportacao {
    QString Data;
    QString Hora;
    int32_t Chave = -1;
};
CarimboExportacao CarimboLinhaExportacao(const stDataHoraMM& estampa, const QString& horaAnterior);

// The stamps of a date/time file: hexadecimal numbers separated by white space, six to a
// record (year, month, day, hour, minute, second), each taken as the BCD byte of its last two
// hex digits. Reading stops at the first token that is not a hexadecimal number of at most
// eight digits, at the end of the text or after `maximo` records; an incomplete record counts
// not.
std::vector<stDataHoraMM> LerEstampasDataHora(QIODevice& arquivo, int maximo);

// Reads the finished period (modo 1) or the period in progress (0) into the window's grid.
// True when every row was placed (the report may be written); false after a refusal, a
// failure or a stop ("Parar Leitura"), the window having said why.
bool LerAgregacaoParaExportar(TForm_Ler_MM* janela, int modo);
