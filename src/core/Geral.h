// Helpers every subsystem shares: the byte layouts in which the devices send numbers,
// number formatting with metric prefixes, decimal-separator rewrites, date and time
// conversions, the CRC-16 of the programming files and the display of request errors.
#pragma once

#include <QString>
#include <QStringView>
#include <cstdint>

// ---- Byte layouts. p points at the first byte, in the order received from the device.

// False for ±infinity and every NaN (float32 exponent field all ones).
bool FloatValido(uint32_t bits);
// float32 stored least significant byte first (p[0..3]); 0 for an invalid pattern.
float LerFloat(const uint8_t* p);
// The same, NaN and ±infinity kept as the device sent them.
float LerFloatBruto(const uint8_t* p);
// The decimal a device's 32-bit value stands for, as a double: 13.8f gives 13.8, not
// 13.800000190734863. Non-finite values are returned as they are.
double DecimalDoFloat(float valor);
// float32 whose three upper bytes are p[0..2] (least significant first) and whose lowest
// mantissa byte is 0; 0 for an invalid pattern.
float LerFloatTruncado(const uint8_t* p);
// The device's 3-byte float: exponent e; sign in bit 7 of m1; mantissa bits 22..16 in bits
// 6..0 of m1, bits 15..8 in m2, bits 7..0 zero. 0 for an invalid pattern.
float LerFloat3(uint8_t e, uint8_t m1, uint8_t m2);
// Inverse of LerFloat3 for a float32 pattern: out[0] exponent, out[1] sign and mantissa
// bits 22..16, out[2] mantissa bits 15..8 (the lowest mantissa byte is dropped).
void GravarFloat3(uint32_t bits, uint8_t* out);
// Big-endian integers and double (p[0] most significant). LerInt16BE gives the raw 16
// bits; the caller takes them as signed or unsigned. LerDoubleBE does not check the value.
uint16_t LerInt16BE(const uint8_t* p);
int32_t LerInt32BE(const uint8_t* p);
double LerDoubleBE(const uint8_t* p);

// ---- Texts and times.

// Decimal conversion as the C library's atoi: leading blanks, an optional sign, ASCII
// digits up to the first other character; 0 when there are none. A number out of the
// int32 range is clamped to it.
int32_t TextoParaInt(QStringView texto);

// Seconds since 1970-01-01 00:00 UTC of year 2000+ano, month, day, hour, minute, second
// (each text through TextoParaInt), taken as local standard time (never daylight saving)
// and normalised as mktime does (month 13 is January of the next year, and so on).
// -1 when the time cannot be represented.
int64_t DataParaTempo(QStringView ano, QStringView mes, QStringView dia, QStringView hora,
                      QStringView minuto, QStringView segundo);

// An event time or duration "hh:mm:ss,mmmd" (hours, minutes, seconds, milliseconds, tenths
// of a millisecond at fixed positions) as a count of 10-microsecond units:
// (hh*3600000 + mm*60000 + ss*1000 + mmm + (d > 0 ? 1 : 0)) * 100. Every field must be
// decimal digits only; otherwise (a field with other characters, a text too short) the
// conversion fails: the result is -1 and *ok, when given, is false. The caller then stops
// what it was doing and shows the failure through the dialog facade with the error icon
// (for instance "\"<texto>\" não é uma hora válida."), as it would any other conversion
// error, and the program goes on.
int64_t ConverterHoraEvento(QStringView texto, bool* ok = nullptr);

// Rewrites a number typed with either decimal separator for the default locale (QLocale()):
// every locale separator becomes the other separator ("," for a "." locale, else "."),
// then the first other separator becomes the locale separator and later ones are deleted.
// "1.234,5" → "1,2345" (comma locale), "1.2345" (dot locale).
QString NormalizarDecimal(const QString& texto);
// Every decimal separator of the default locale becomes ".".
QString DecimalParaPonto(const QString& texto);

// CRC-16/MODBUS over `quantidade` bytes; the callers start with 0xFFFF.
uint16_t CalculaCRC16(uint32_t quantidade, const uint8_t* dados, uint16_t inicial);

// "%.Nf" with the default locale's decimal separator and no group separator.
QString TextoDecimal(double valor, int casas);

// ---- Numbers with metric prefixes.
// Each returns the number text ("%.3f", or "%.2f" for FormatarGrandeza2Casas) with the
// default locale's decimal separator and no group separator, and gives the unit as shown
// (prefix + unidade) in unidadeMostrada. The magnitude picks the prefix, the sign is kept.
// For the unit "" or "Hz" the value is shown unchanged and the unit as given.
// Float routines take the float32 pattern (0 when invalid) and scale in single precision;
// double routines scale in double precision.

// <1: m (×1000); <1000: none; <10^6: k (×10^-3); <10^9: M (×10^-6); else G (×10^-9).
QString FormatarGrandeza(uint32_t bits, const QString& unidade, QString& unidadeMostrada);
QString FormatarGrandeza2Casas(uint32_t bits, const QString& unidade, QString& unidadeMostrada);
QString FormatarGrandezaDouble(double valor, const QString& unidade, QString& unidadeMostrada);
// For a value already in kilo units: <10^6: k (unchanged); <99999999: M (×10^-3);
// else G (×10^-6).
QString FormatarGrandezaKilo(double valor, const QString& unidade, QString& unidadeMostrada);
// No scaling; the unit as given.
QString FormatarGrandezaSemEscala(uint32_t bits, const QString& unidade, QString& unidadeMostrada);
// A scale code instead of a unit: <1: "1" (×1000); <10^6: "2" (unchanged);
// <99999999: "3" (×10^-3); else "4" (×10^-6).
QString FormatarValorEscala(double valor, QString& codigoEscala);

// ---- Request errors.

// Shows a request result code to the operator: normal cursor, beep, then for -1 and -3..-9
// "Código <n>: <nome>!" and for -2 the two-line "cannot communicate" text, in a box
// captioned "Erro" with the error icon. Other codes only restore the cursor and beep.
void MostrarErro(int codigo);
// How many of those boxes have been shown so far: a sequence that ends at its failure message
// (a device selection) looks whether one came.
uint64_t ErrosMostrados();
