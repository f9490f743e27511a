// The pieces every mass-memory record decoder shares: the packed time stamp, the 3- and
// 4-byte values with their scaling by channel code, and the number text of a value cell.
// No widget and no device here (the partitioned, PRODIST, aggregation and min/max readers
// use them too).
#pragma once

#include <QString>
#include <cstdint>
#include <optional>

// An unpacked time stamp: each field two BCD digits, the year without its century.
struct stDataHoraMM {
    uint8_t Segundo = 0;
    uint8_t Minuto = 0;
    uint8_t Hora = 0;
    uint8_t Dia = 0;
    uint8_t Mes = 0;
    uint8_t Ano = 0;
};

// Unpacks the five bytes at `p`; any five bytes unpack.
void DesempacotarDataHoraMM(const uint8_t* p, stDataHoraMM& saida);

// The date ("dd/mm/aa") and time ("hh:mm:ss") cell texts of a stamp: a field out of range
// gives " INVÁLIDO", a field that is no decimal number "ERRO" (hour 24 passes).
QString TextoDataMM(const stDataHoraMM& d);
QString TextoHoraMM(const stDataHoraMM& d);

// The ordering key of a stamp within a year: the month, day, hour and minute digit pairs read
// as one decimal number (5 March 14:30 gives 3051430). None when one of those four fields is
// not a decimal pair; the year and the seconds take no part.
std::optional<uint32_t> ChaveEstampaMM(const stDataHoraMM& d);

// A packed stamp's two texts, its time value (seconds, DataParaTempo of the six fields read
// as decimal texts; formed from the fields whatever the texts judged) and its ordering key.
struct EstampaTextoMM {
    QString Data;
    QString Hora;
    int64_t Tempo = -1;
    std::optional<uint32_t> Chave;
};
EstampaTextoMM EstampaMM(const uint8_t* p);

// Raw bytes of the last value Valor3BytesMM converted (the motor-module status).
extern uint8_t UltimoValorBrutoMM[3];

// Values: nothing when the conversion fails (a signalling NaN; for NG codes 200 to 214 any
// NaN; for NG codes 4000 to 4478 a result beyond the single range).
// Older meters: codes 200 to 205 (THD) are scaled by 0.1.
std::optional<float> Valor3BytesMM(uint8_t codigo, const uint8_t* bytes);
// Newer analysers and families, scaled by EscalaCanalMMNG.
std::optional<float> Valor3BytesMMNG(int32_t codigo, const uint8_t* bytes);
std::optional<float> Valor4BytesMMNG(int32_t codigo, const uint8_t* bytes);
// 3000-3011 and 9100-9111 × 0.01, 4000-4478 × 100, 200-214 × 1000 below magnitude 1.
std::optional<float> EscalaCanalMMNG(int32_t codigo, float valor);

// "%.3f" of a value cell: three decimals rounded half away from zero, the default locale's
// decimal separator and no group separator; from magnitude 10^18 the general form with an
// exponent ("1,5E20"); "INF" and "NAN" without a sign.
QString TextoValorMM(float valor);
