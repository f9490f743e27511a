/*
 * Turns device bytes into numbers, parses typed numbers, dates and event times, formats quantities
 * for display and reports request errors. Float patterns pass through one filter that replaces
 * infinities and NaN with 0, except in the raw reader. The prefixed formats share one scaler
 * driven by step tables, and its text comes from TextoDecimal, so it carries the locale's decimal
 * point. The functions keep no state between calls apart from the count of errors shown.
 */
#include "core/Geral.h"

#include "core/Requisicoes.h"
#include "platform/Dialogos.h"

#include <QLocale>

#include <algorithm>
#include <charconv>
#include <bit>
#include <climits>
#include <cmath>
#include <ctime>

// ---- Byte layouts

bool FloatValido(uint32_t bits) { return (bits & 0x7F800000u) != 0x7F800000u; }

namespace {

// An exponent with all bits set means infinity or NaN; such a pattern reads as 0, so it cannot
// spread through later arithmetic.
float FloatDoPadrao(uint32_t bits) { return FloatValido(bits) ? std::bit_cast<float>(bits) : 0.0f; }

// Lowest byte first: 00 00 80 3F gives 0x3F800000, which is 1.0f. Assembling by shifts works on
// any host byte order and needs no alignment of p.
uint32_t Bits32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

} // namespace

float LerFloat(const uint8_t* p) { return FloatDoPadrao(Bits32(p)); }

// Unlike LerFloat, lets infinity and NaN through, so the caller has to test the result itself.
float LerFloatBruto(const uint8_t* p) { return std::bit_cast<float>(Bits32(p)); }

// Reads only three bytes, the upper 24 bits of the float with the lowest first; the last mantissa
// byte is taken as zero. 00 80 3F gives 1.0f.
float LerFloatTruncado(const uint8_t* p) {
    const uint32_t bits = uint32_t(p[0]) << 8 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 24;
    return FloatDoPadrao(bits);
}

// The exponent has a byte of its own, and the sign sits in the top bit of m1 above the seven high
// mantissa bits. With e = 0x7F, m1 = 0x80 and m2 = 0 the pattern is 0xBF800000, which is -1.0f.
float LerFloat3(uint8_t e, uint8_t m1, uint8_t m2) {
    const uint32_t bits = uint32_t(m1 & 0x80u) << 24 | uint32_t(e) << 23 | uint32_t(m1 & 0x7Fu) << 16
                          | uint32_t(m2) << 8;
    return FloatDoPadrao(bits);
}

// Inverse of LerFloat3. The lowest eight mantissa bits are cut off, not rounded, and out must have
// room for three bytes.
void GravarFloat3(uint32_t bits, uint8_t* out) {
    out[0] = uint8_t(bits >> 23);
    out[1] = uint8_t((bits >> 24 & 0x80u) | (bits >> 16 & 0x7Fu));
    out[2] = uint8_t(bits >> 8);
}

uint16_t LerInt16BE(const uint8_t* p) { return uint16_t(p[0] << 8 | p[1]); }

int32_t LerInt32BE(const uint8_t* p) {
    // Each byte is widened to unsigned before the shift, since a first byte of 0x80 or more would
    // not fit a signed int shifted by 24.
    return static_cast<int32_t>(uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]));
}

// Highest byte first, eight bytes read; infinity and NaN are returned as they are.
double LerDoubleBE(const uint8_t* p) {
    uint64_t bits = 0;
    for (int i = 0; i < 8; ++i)
        bits = bits << 8 | p[i];
    return std::bit_cast<double>(bits);
}

// ---- Texts and times

int32_t TextoParaInt(QStringView texto) {
    // Reads like atoi: parsing stops at the first character that is not a digit, and a text
    // without digits gives 0. " 12abc" gives 12.
    const qsizetype n = texto.size();
    qsizetype i = 0;
    // The blanks of the C library's isspace in the "C" locale.
    while (i < n && (texto[i] == u' ' || (texto[i] >= u'\t' && texto[i] <= u'\r')))
        ++i;
    bool negativo = false;
    if (i < n && (texto[i] == u'+' || texto[i] == u'-')) {
        negativo = texto[i] == u'-';
        ++i;
    }
    // Accumulate with a cap just past the int32 range, then clamp.
    constexpr int64_t teto = int64_t(INT32_MAX) + 1;
    int64_t valor = 0;
    for (; i < n && texto[i] >= u'0' && texto[i] <= u'9'; ++i) {
        valor = valor * 10 + (texto[i].unicode() - u'0');
        // Capping at each digit keeps the next multiplication far from the int64 limit however
        // long the text is. The cap is 2147483648, so that negated it still reaches INT32_MIN,
        // while a positive value is clamped to 2147483647.
        if (valor > teto)
            valor = teto;
    }
    if (negativo)
        valor = -valor;
    return static_cast<int32_t>(std::clamp<int64_t>(valor, INT32_MIN, INT32_MAX));
}

// The year counts from 2000: "24" becomes tm_year 124. Fields are not range checked, because
// mktime normalises them, so month 13 becomes January of the next year. The result is -1 when the
// year or month does not fit struct tm or mktime cannot represent the time.
int64_t DataParaTempo(QStringView ano, QStringView mes, QStringView dia, QStringView hora,
                      QStringView minuto, QStringView segundo) {
    // Year and month are offset before they go into struct tm; do it in 64 bits so no text
    // can overflow an int.
    const int64_t anoTm = int64_t(2000) + TextoParaInt(ano) - 1900;
    const int64_t mesTm = int64_t(TextoParaInt(mes)) - 1;
    if (anoTm < INT_MIN || anoTm > INT_MAX || mesTm < INT_MIN)
        return -1;
    std::tm t{};
    t.tm_year = int(anoTm);
    t.tm_mon = int(mesTm);
    t.tm_mday = TextoParaInt(dia);
    t.tm_hour = TextoParaInt(hora);
    t.tm_min = TextoParaInt(minuto);
    t.tm_sec = TextoParaInt(segundo);
    t.tm_isdst = 0; // local standard time, never daylight saving
    return static_cast<int64_t>(std::mktime(&t));
}

namespace {

// A fixed-position field of decimal digits only.
bool CampoDecimal(QStringView texto, qsizetype inicio, qsizetype tamanho, int64_t& valor) {
    // Checked first, so the loop never indexes past the end of a short text.
    if (texto.size() < inicio + tamanho)
        return false;
    valor = 0;
    for (qsizetype i = inicio; i < inicio + tamanho; ++i) {
        const QChar c = texto[i];
        if (c < u'0' || c > u'9')
            return false;
        valor = valor * 10 + (c.unicode() - u'0');
    }
    return true;
}

} // namespace

// Fields sit at fixed positions: hours at 0, minutes at 3, seconds at 6, milliseconds at 9 and
// tenths at 12. The characters between them and the ranges of the fields are not checked.
// "01:02:03.0045" gives 3723004 ms, rounded up to 3723005, and returns 372300500.
int64_t ConverterHoraEvento(QStringView texto, bool* ok) {
    int64_t hh = 0, mm = 0, ss = 0, ms = 0, decimo = 0;
    const bool valido = CampoDecimal(texto, 0, 2, hh) && CampoDecimal(texto, 3, 2, mm)
                        && CampoDecimal(texto, 6, 2, ss) && CampoDecimal(texto, 9, 3, ms)
                        && CampoDecimal(texto, 12, 1, decimo);
    if (ok)
        *ok = valido;
    if (!valido)
        return -1;
    // Tenths of a millisecond round the milliseconds up.
    const int64_t milissegundos = hh * 3600000 + mm * 60000 + ss * 1000 + ms + (decimo > 0 ? 1 : 0);
    // The result counts hundredths of a millisecond.
    return milissegundos * 100;
}

namespace {

QString SeparadorOutro(const QString& separador) {
    return separador == QLatin1String(".") ? QStringLiteral(",") : QStringLiteral(".");
}

} // namespace

// Accepts either point or comma and leaves at most one separator, the locale's. Both are first
// turned into the other one, then the first occurrence becomes the decimal separator and later
// ones are removed. Grouping is not recognised: in a comma locale "1.234,5" becomes "1,2345".
QString NormalizarDecimal(const QString& texto) {
    const QString separador = QLocale().decimalPoint();
    const QString outro = SeparadorOutro(separador);
    QString resultado = texto;
    resultado.replace(separador, outro);
    const qsizetype primeiro = resultado.indexOf(outro);
    if (primeiro < 0)
        return resultado;
    QString resto = resultado.mid(primeiro + outro.size());
    resto.remove(outro);
    return resultado.left(primeiro) + separador + resto;
}

QString DecimalParaPonto(const QString& texto) {
    const QString separador = QLocale().decimalPoint();
    QString resultado = texto;
    if (separador != QLatin1String("."))
        resultado.replace(separador, QStringLiteral("."));
    return resultado;
}

// Bitwise CRC with the reflected polynomial 0xA001, as Modbus RTU uses with an initial 0xFFFF.
// Passing an earlier result as inicial continues the sum over data held in pieces; with no bytes
// inicial comes back unchanged.
uint16_t CalculaCRC16(uint32_t quantidade, const uint8_t* dados, uint16_t inicial) {
    uint16_t crc = inicial;
    for (uint32_t i = 0; i < quantidade; ++i) {
        crc ^= dados[i];
        for (int b = 0; b < 8; ++b)
            crc = (crc & 1u) ? uint16_t((crc >> 1) ^ 0xA001u) : uint16_t(crc >> 1);
    }
    return crc;
}

// ---- Numbers with metric prefixes

QString TextoDecimal(double valor, int casas) {
    QLocale locale;
    // Without group separators the decimal separator is the only one in the text, so
    // DecimalParaPonto can convert it unambiguously.
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    return locale.toString(valor, 'f', casas);
}

namespace {

bool SemPrefixo(const QString& unidade) { return unidade.isEmpty() || unidade == QLatin1String("Hz"); }

// One step of a scale: values whose magnitude is below `limite` are multiplied by `fator`
// and get `prefixo`.
template <typename T>
struct Degrau {
    T limite;
    T fator;
    const char* prefixo;
};

// Picks the step for the magnitude (the last step takes everything above), scales it in
// T's precision and puts the sign back.
template <typename T, std::size_t N>
QString Escalar(T valor, const Degrau<T> (&degraus)[N], int casas, QString& prefixo) {
    // The step is chosen by magnitude, so a negative value gets the same prefix as its positive
    // twin: -1500 with kSI32 becomes -1.5 with "k".
    const T sinal = valor < T(0) ? T(-1) : T(1);
    const T magnitude = std::abs(valor);
    std::size_t i = 0;
    // Limits are exclusive, so exactly 1000 already takes "k" in kSI32. The last step's limit is
    // never compared, which is why the tables put 0 there; NaN fails every comparison and also
    // ends in that step.
    while (i + 1 < N && !(magnitude < degraus[i].limite))
        ++i;
    prefixo = QLatin1String(degraus[i].prefixo);
    const T escalado = magnitude * degraus[i].fator * sinal;
    return TextoDecimal(double(escalado), casas);
}

// Zero falls in the first step and is shown with "m".
constexpr Degrau<float> kSI32[] = {
    {1.0f, 1000.0f, "m"}, {1000.0f, 1.0f, ""}, {1e6f, 0.001f, "k"}, {1e9f, 1e-6f, "M"}, {0.0f, 1e-9f, "G"}};
constexpr Degrau<double> kSI64[] = {
    {1.0, 1000.0, "m"}, {1000.0, 1.0, ""}, {1e6, 0.001, "k"}, {1e9, 1e-6, "M"}, {0.0, 1e-9, "G"}};
// The input is already in thousands, so the first step leaves it unscaled with "k". 2500000 is
// shown as 2500 with "M", and from 99999999 on "G" takes over.
constexpr Degrau<double> kKilo[] = {{1e6, 1.0, "k"}, {99999999.0, 0.001, "M"}, {0.0, 1e-6, "G"}};
// Here the prefix field carries a scale code instead of a letter; 0.5 becomes 500 with code "1".
constexpr Degrau<double> kCodigoEscala[] = {
    {1.0, 1000.0, "1"}, {1e6, 1.0, "2"}, {99999999.0, 0.001, "3"}, {0.0, 1e-6, "4"}};

template <typename T, std::size_t N>
QString ComPrefixo(T valor, const QString& unidade, QString& unidadeMostrada, const Degrau<T> (&degraus)[N],
                   int casas) {
    // An empty unit or Hz is shown unscaled, whatever the magnitude.
    if (SemPrefixo(unidade)) {
        unidadeMostrada = unidade;
        return TextoDecimal(double(valor), casas);
    }
    QString prefixo;
    const QString texto = Escalar(valor, degraus, casas, prefixo);
    unidadeMostrada = prefixo + unidade;
    return texto;
}

} // namespace

// The filter runs before scaling, so an infinity or NaN pattern appears as zero, not as an error.
QString FormatarGrandeza(uint32_t bits, const QString& unidade, QString& unidadeMostrada) {
    return ComPrefixo(FloatDoPadrao(bits), unidade, unidadeMostrada, kSI32, 3);
}

QString FormatarGrandeza2Casas(uint32_t bits, const QString& unidade, QString& unidadeMostrada) {
    return ComPrefixo(FloatDoPadrao(bits), unidade, unidadeMostrada, kSI32, 2);
}

QString FormatarGrandezaDouble(double valor, const QString& unidade, QString& unidadeMostrada) {
    return ComPrefixo(valor, unidade, unidadeMostrada, kSI64, 3);
}

QString FormatarGrandezaKilo(double valor, const QString& unidade, QString& unidadeMostrada) {
    return ComPrefixo(valor, unidade, unidadeMostrada, kKilo, 3);
}

QString FormatarGrandezaSemEscala(uint32_t bits, const QString& unidade, QString& unidadeMostrada) {
    unidadeMostrada = unidade;
    return TextoDecimal(double(FloatDoPadrao(bits)), 3);
}

QString FormatarValorEscala(double valor, QString& codigoEscala) {
    // The code is returned alone through codigoEscala, with no unit joined to it.
    return Escalar(valor, kCodigoEscala, 3, codigoEscala);
}

// ---- Request errors

namespace {
uint64_t errosMostrados = 0;
}

uint64_t ErrosMostrados() { return errosMostrados; }

void MostrarErro(int codigo) {
    QString texto;
    switch (codigo) {
    case kIncompleto: texto = QStringLiteral("ERROR_COM"); break;
    case kExcecaoFuncaoIlegal: texto = QStringLiteral("ILEGAL_FUNCTION"); break;
    case kExcecaoEnderecoIlegal: texto = QStringLiteral("ILEGAL_DATA_ADDRESS"); break;
    case kExcecaoOutra: texto = QStringLiteral("ILEGAL_DATA_VALUE"); break;
    case -6: texto = QStringLiteral("Erro no número de série!"); break;
    case -7: texto = QStringLiteral("ERROR_MODEL"); break;
    case -8: texto = QStringLiteral("ERROR_PROGRAMMING"); break;
    case -9: texto = QStringLiteral("ILEGAL_OPERATION"); break;
    case kSemResposta:
        texto = QStringLiteral("Não foi possível comunicar com o medidor!\n"
                               "Por favor verifique se o medidor está ligado e conectado na mesma rede "
                               "que este computador.");
        break;
    // An unknown code leaves the text empty: the cursor is restored and the beep sounds, but no
    // message appears and the error is not counted.
    default: break;
    }
    // The no-answer text is a full sentence and goes out as it is; the others are wrapped, so -7
    // reads "Código -7: ERROR_MODEL!".
    if (!texto.isEmpty() && codigo != kSemResposta)
        texto = QStringLiteral("Código %1: %2!").arg(codigo).arg(texto);

    plataforma::CursorEspera(false);
    plataforma::Bip();
    if (!texto.isEmpty()) {
        // Counted before the message is shown, so the count already includes this error while the
        // message is up.
        ++errosMostrados;
        plataforma::Mensagem(nullptr, QStringLiteral("Erro"), texto, plataforma::Icone::Erro);
    }
}

// Widens a float to the double nearest its shortest decimal form: 0.1f gives 0.1, where a plain
// conversion would give 0.10000000149.
double DecimalDoFloat(float valor) {
    if (!std::isfinite(valor))
        return valor;
    char texto[32];
    // Without a precision argument to_chars writes the shortest text that reads back as the same
    // float, which fits easily in 32 characters. It adds no terminator, so from_chars gets the end
    // pointer.
    const auto fim = std::to_chars(texto, texto + sizeof texto, valor);
    double decimal = valor;
    std::from_chars(texto, fim.ptr, decimal);
    return decimal;
}
