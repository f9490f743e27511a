/*
 * Turns the shared programming state into the 300-byte register image and back, and holds the
 * rules for the numbers that go into it. After a read, DecodificarImagemSupervisao fills the
 * codes, the 72 floats and the release values and hands back the options. For a write,
 * MontarImagemSupervisao builds the image and BlocoEscritaSupervisao tells which bytes go to which
 * registers. MontarImagemSupervisao tests nothing itself, so a caller that programs a device has
 * to run ConferirAlarme and the release checks first.
 */
#include "supervision/ImagemSupervisao.h"

#include "core/Geral.h"
#include "platform/Estado.h"

#include <QLocale>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

uint8_t ImagemSupervisao[kTamanhoImagemSupervisao] = {};
int32_t TipoLigacaoSupervisao = 0;
uint8_t CodigosGrandeza[kGruposSupervisao][kAlarmesGrupo] = {};
uint8_t PosicoesGrandeza[kGruposSupervisao][kAlarmesGrupo] = {};
float ValorAlarme[kGruposSupervisao][kAlarmesGrupo] = {};
float RetardoAlarme[kGruposSupervisao][kAlarmesGrupo] = {};
float HistereseAlarme[kGruposSupervisao][kAlarmesGrupo] = {};
float RetardoFreq = 0;
float RetardoTimer = 0;
uint8_t EdicaoLiberada = 0;
uint16_t ValidadeValor[kGruposSupervisao] = {};
uint16_t ValidadeRetardo[kGruposSupervisao] = {};
uint16_t ValidadeHisterese[kGruposSupervisao] = {};
uint16_t ValidadeLiberacao = 0;

namespace {

// Puts each variable above back to its start value, so a new one needs a line here as well. The
// validity masks go to 0, which reads as no text being a number; the window sets them to
// kTodosValidos when it opens and after each decode.
plataforma::RegistroReset resetSupervisao([] {
    std::memset(ImagemSupervisao, 0, sizeof ImagemSupervisao);
    TipoLigacaoSupervisao = 0;
    std::memset(CodigosGrandeza, 0, sizeof CodigosGrandeza);
    std::memset(PosicoesGrandeza, 0, sizeof PosicoesGrandeza);
    std::memset(ValorAlarme, 0, sizeof ValorAlarme);
    std::memset(RetardoAlarme, 0, sizeof RetardoAlarme);
    std::memset(HistereseAlarme, 0, sizeof HistereseAlarme);
    RetardoFreq = RetardoTimer = 0;
    EdicaoLiberada = 0;
    for (int g = 0; g < kGruposSupervisao; ++g)
        ValidadeValor[g] = ValidadeRetardo[g] = ValidadeHisterese[g] = 0;
    ValidadeLiberacao = 0;
});

// Indexed by quantity code, 0 to 21, so an entry moved here would rename a code in the combos.
const char* const kNomesGrandeza[] = {
    "Desabilitado", "SobUFF/UFN", "SubUFF/UFN", "SobI",  "SobIn", "SobF",  "SubF",    "SobDA",
    "SobDS",        "SobU0",      "SubU0",      "SobI0", "SubFP0", "SubFP", "SobP0",  "SobP",
    "SobQ0",        "SobQ",       "SobS0",      "SobS",  "SobTHDU", "SobTHDI"};

// Pads the code to two digits because CodigoDoItem reads it back from the first two characters: 5
// gives "05 - SobF".
QString Item(int codigo, const char* nome) {
    return QStringLiteral("%1 - %2").arg(codigo, 2, 10, QLatin1Char('0')).arg(QLatin1String(nome));
}

// Where each code's group-1 bit lies in image bytes 0..5; group 2 uses the bit 4 places up.
struct BitCodigo {
    int byte;
    uint8_t mascara;
};
// Finds the byte whose range holds the code, then the bit from the distance to that range's first
// code: 13 lies in 12-15, so byte 3 and mask 0x02, or 0x20 for group 2. The code must be 1 to 21:
// 0 would shift by a negative count and 22 would run past the table. Both callers keep to that
// range.
BitCodigo BitDoCodigo(int codigo) {
    // Codes per byte: 1-4, 5-8, 9-11, 12-15, 16-19, 20-21.
    static const int primeiro[] = {1, 5, 9, 12, 16, 20, 22};
    int byte = 0;
    while (codigo >= primeiro[byte + 1])
        ++byte;
    return {byte, static_cast<uint8_t>(1u << (codigo - primeiro[byte]))};
}

// Floats start at byte 12 and run by group, then field, then alarm, with zero-based indexes. Group
// 2's first value is at 12 + 4 * 36 = 156 and its last hysteresis at 12 + 4 * 71 = 296, which ends
// at byte 299.
int OffsetFloat(int grupo, int campo, int alarme) { return 12 + 4 * (36 * grupo + 12 * campo + alarme); }

// Keeps the low 16 bits: -1 is stored as FF FF and comes back as -1 through the int16_t cast in
// DecodificarImagemSupervisao, while 65536 is stored as 0.
void GravarPalavra(uint8_t* p, int32_t valor) {
    p[0] = static_cast<uint8_t>((valor >> 8) & 0xFF);
    p[1] = static_cast<uint8_t>(valor & 0xFF);
}

// Shifting the bit pattern fixes the byte order whatever the machine's own order is: 1.0, pattern
// 3F800000, is written 00 00 80 3F.
void GravarFloat(uint8_t* p, float valor) {
    uint32_t bits;
    std::memcpy(&bits, &valor, 4);
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(bits >> (8 * i));
}

struct Par {
    EscolhaPar OpcoesSupervisao::*membro;
    uint8_t bit;
};
constexpr Par kPares[] = {{&OpcoesSupervisao::houveAlarme, 0x10},
                          {&OpcoesSupervisao::faseFase, 0x04},
                          {&OpcoesSupervisao::nfRele1, 0x01},
                          {&OpcoesSupervisao::nfRele2, 0x02}};

// The order is that of OffsetFloat's campo: 0 value, 1 delay, 2 hysteresis. Swapping entries would
// move the fields within the image.
float (*const kFloats[3])[kAlarmesGrupo] = {ValorAlarme, RetardoAlarme, HistereseAlarme};

} // namespace

// ---- Quantity lists ---------------------------------------------------------------------------

QStringList ListaGrandezasCompleta() {
    QStringList lista;
    for (int c = 0; c <= kCodigoGrandezaMaximo; ++c)
        lista << Item(c, kNomesGrandeza[c]);
    return lista;
}

// The lists rise by code, which the window's cascade relies on, and a change to one needs the
// matching change in PosicaoGrandeza. An unknown type gets the full list, where position and code
// are equal.
QStringList ListaGrandezas(int32_t tl) {
    static const std::vector<int> fase = {0, 1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21};
    static const std::vector<int> monofasico = {0, 1, 2, 3, 5, 6, 7, 8, 13, 15, 17, 19, 20, 21};
    static const std::vector<int> equilibrado = {0, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 16, 18, 20, 21};
    const std::vector<int>* codigos = nullptr;
    // Codes 1 and 2 are named after the voltage the connection measures.
    const char* nome1 = kNomesGrandeza[1];
    const char* nome2 = kNomesGrandeza[2];
    switch (tl) {
    case 1:
    case 2:
        codigos = tl == 1 ? &fase : &monofasico;
        nome1 = "SobUFN";
        nome2 = "SubUFN";
        break;
    case 48:
    case 49:
        codigos = &fase;
        nome1 = "SobUFF";
        nome2 = "SubUFF";
        break;
    case 3: codigos = &equilibrado; break;
    default: return ListaGrandezasCompleta();
    }
    QStringList lista;
    for (int c : *codigos)
        lista << Item(c, c == 1 ? nome1 : c == 2 ? nome2 : kNomesGrandeza[c]);
    return lista;
}

// Writes the positions of ListaGrandezas out as ranges: for type 2, code 19 sits at 19 - 8 = 11. A
// code the list lacks still gives a number, such as 3, the place of code 3, for code 4 of type 1,
// so the caller has to compare the entry found there with the code.
uint8_t PosicaoGrandeza(int32_t tl, uint8_t c) {
    switch (tl) {
    case 1:
    case 48:
    case 49: return c <= 3 ? c : static_cast<uint8_t>(c - 1);
    case 2:
        if (c >= 5 && c <= 8)
            return static_cast<uint8_t>(c - 1);
        if (c == 13)
            return 8;
        if (c == 15)
            return 9;
        if (c == 17)
            return 10;
        if (c >= 19 && c <= 21)
            return static_cast<uint8_t>(c - 8);
        return c;
    case 3:
        if (c >= 5 && c <= 14)
            return static_cast<uint8_t>(c - 4);
        if (c == 16)
            return 11;
        if (c == 18)
            return 12;
        if (c == 20 || c == 21)
            return static_cast<uint8_t>(c - 7);
        return c;
    default: return c;
    }
}

bool CodigoDoItem(const QString& item, uint8_t& codigo) {
    bool ok = false;
    const int n = item.left(2).toInt(&ok);
    if (!ok || n < 0)
        return false;
    codigo = static_cast<uint8_t>(n);
    return true;
}

// ---- Register image ---------------------------------------------------------------------------

uint8_t ByteOpcoes(const OpcoesSupervisao& opcoes) {
    uint8_t byte = 0;
    // Only Primeira sets a bit, so an unmarked pair is coded like Segunda and OpcoesDoByte never
    // gives back Nenhuma. "Houve Alarme" with relay 1 "NF" gives 0x10 | 0x01 = 0x11.
    for (const Par& p : kPares)
        if (opcoes.*p.membro == EscolhaPar::Primeira)
            byte |= p.bit;
    return byte;
}

OpcoesSupervisao OpcoesDoByte(uint8_t byte) {
    OpcoesSupervisao o;
    for (const Par& p : kPares)
        o.*p.membro = (byte & p.bit) ? EscolhaPar::Primeira : EscolhaPar::Segunda;
    return o;
}

void MarcarGrandezasAlarme(int alarme, const uint8_t codigos[kGruposSupervisao][kAlarmesGrupo], uint8_t* imagem) {
    if (alarme < 1 || alarme > kAlarmesGrupo)
        return;
    for (int g = 0; g < kGruposSupervisao; ++g) {
        const int codigo = codigos[g][alarme - 1];
        // Clears the group's half of the six code bytes, the low one for group 1 and the high one
        // for group 2. Alarm 1 has to be marked first, or this would wipe the bits of later
        // alarms.
        if (alarme == 1 && codigo == 0) {
            for (int b = 0; b < 6; ++b)
                imagem[b] &= g == 0 ? 0xF0 : 0x0F;
            continue;
        }
        // Codes rise from alarm to alarm and start at 1, so alarm k cannot hold one below k: alarm
        // 5 with code 3 is skipped. This also keeps 0 away from BitDoCodigo.
        if (codigo < alarme || codigo > kCodigoGrandezaMaximo)
            continue;
        const BitCodigo bit = BitDoCodigo(codigo);
        imagem[bit.byte] |= static_cast<uint8_t>(bit.mascara << (4 * g));
    }
}

// The bits carry no alarm numbers, so the codes come back packed from alarm 1 on: bits for 13 and
// 5 give 5, 13, 0 and so on.
void ExtrairCodigosGrupo(int grupo, const uint8_t* imagem, uint8_t codigos[kAlarmesGrupo]) {
    std::memset(codigos, 0, kAlarmesGrupo);
    int n = 0;
    for (int c = 1; c <= kCodigoGrandezaMaximo && n < kAlarmesGrupo; ++c) {
        const BitCodigo bit = BitDoCodigo(c);
        if (imagem[bit.byte] & (bit.mascara << (grupo == 2 ? 4 : 0)))
            codigos[n++] = static_cast<uint8_t>(c);
    }
}

void MontarImagemSupervisao(const OpcoesSupervisao& opcoes, int32_t retardoFreq, int32_t retardoTimer,
                            uint8_t imagem[kTamanhoImagemSupervisao]) {
    // The code bits are ORed in and nothing below writes byte 7, so the buffer has to start at
    // zero.
    std::memset(imagem, 0, kTamanhoImagemSupervisao);
    for (int k = 1; k <= kAlarmesGrupo; ++k)
        MarcarGrandezasAlarme(k, CodigosGrandeza, imagem);
    imagem[6] = ByteOpcoes(opcoes);
    GravarPalavra(imagem + 8, retardoFreq);
    GravarPalavra(imagem + 10, retardoTimer);
    for (int g = 0; g < kGruposSupervisao; ++g)
        for (int f = 0; f < 3; ++f)
            for (int k = 0; k < kAlarmesGrupo; ++k)
                GravarFloat(imagem + OffsetFloat(g, f, k), kFloats[f][g][k]);
}

OpcoesSupervisao DecodificarImagemSupervisao(const uint8_t imagem[kTamanhoImagemSupervisao]) {
    RetardoFreq = static_cast<int16_t>(LerInt16BE(imagem + 8));
    RetardoTimer = static_cast<int16_t>(LerInt16BE(imagem + 10));
    for (int g = 0; g < kGruposSupervisao; ++g) {
        ExtrairCodigosGrupo(g + 1, imagem, CodigosGrandeza[g]);
        // The code itself is stored as the position, which fits the full list but not the shorter
        // ones. ComboBoxGrandChange reads the real positions from the combos before it uses them.
        std::memcpy(PosicoesGrandeza[g], CodigosGrandeza[g], kAlarmesGrupo);
    }
    for (int g = 0; g < kGruposSupervisao; ++g)
        for (int f = 0; f < 3; ++f)
            for (int k = 0; k < kAlarmesGrupo; ++k)
                kFloats[f][g][k] = LerFloat(imagem + OffsetFloat(g, f, k));
    return OpcoesDoByte(imagem[6]);
}

// ---- Limits and number entry ------------------------------------------------------------------

const LimiteGrandeza* LimiteDaGrandeza(uint8_t codigo) {
    // Each marker lies outside its own limit, so a value replaced by it is still refused at
    // programming: 99.99 for a frequency, 9.999 where the limit is 1. The maximo of a frequency
    // plays no part in the tests, which use the 44 to 72 band.
    static const LimiteGrandeza tensao{false, 4999995.0f, 9999999.999};
    static const LimiteGrandeza corrente{false, 74999.0f, 99999.999};
    static const LimiteGrandeza frequencia{true, 0, 99.99};
    static const LimiteGrandeza distorcao{false, 999999040.0f, 999999999.99};
    static const LimiteGrandeza fatorPotencia{false, 1.0f, 9.999};
    static const LimiteGrandeza potencia{false, 3.7e11f, 999999999999.99};
    static const LimiteGrandeza thd{false, 100.0f, 999.99};
    switch (codigo) {
    case 1: case 2: case 9: case 10: return &tensao;
    case 3: case 4: case 11: return &corrente;
    case 5: case 6: return &frequencia;
    case 7: case 8: return &distorcao;
    case 12: case 13: return &fatorPotencia;
    case 14: case 15: case 16: case 17: case 18: case 19: return &potencia;
    case 20: case 21: return &thd;
    default: return nullptr;
    }
}

bool ValorForaDoLimite(const LimiteGrandeza& limite, float valor) {
    if (limite.faixaFrequencia)
        return valor < 44.0f || valor > 72.0f;
    return valor > limite.maximo;
}

bool TextoParaFloat(const QString& texto, float& valor) {
    const QString separador = QLocale().decimalPoint();
    const QRegularExpression forma(QStringLiteral("^\\s*([+-]?(?:\\d+(?:%1\\d*)?|%1\\d+)(?:[eE][+-]?\\d+)?)\\s*$")
                                       .arg(QRegularExpression::escape(separador)));
    const QRegularExpressionMatch m = forma.match(texto);
    if (!m.hasMatch())
        return false;
    QString numero = m.captured(1);
    numero.replace(separador, QStringLiteral("."));
    bool ok = false;
    const double d = numero.toDouble(&ok);
    // Beyond the largest float (and what rounds to it) the number cannot be stored.
    constexpr double kLimiteFloat = 0x1.ffffffp+127;
    if (!ok || !std::isfinite(d) || std::fabs(d) >= kLimiteFloat)
        return false;
    valor = static_cast<float>(d);
    return true;
}

QString TextoGeral(double valor) {
    if (!std::isfinite(valor))
        return QString::number(valor);
    // 15 significant digits after rounding: "d.dddddddddddddde±x".
    char buffer[40];
    // The digits and the exponent are taken apart and the separator is placed by hand. 9999999.999
    // gives digits 9999999999 and exponent 6, so seven digits go before the separator; 120 gives
    // 12 and exponent 2 and gets one zero appended; 0.00001 gives exponent -5 and four zeros after
    // the separator.
    std::snprintf(buffer, sizeof buffer, "%.14e", valor);
    QString mantissa = QString::fromLatin1(buffer);
    const int e = mantissa.indexOf(QLatin1Char('e'));
    const int expoente = mantissa.mid(e + 1).toInt();
    const bool negativo = mantissa.startsWith(QLatin1Char('-'));
    QString digitos = mantissa.left(e).remove(QLatin1Char('-')).remove(QLatin1Char('.'));
    while (digitos.size() > 1 && digitos.endsWith(QLatin1Char('0')))
        digitos.chop(1);
    const QString separador = QLocale().decimalPoint();
    QString texto;
    if (valor == 0) {
        texto = QStringLiteral("0");
    } else if (expoente >= 15 || expoente < -5) {
        texto = digitos.left(1);
        if (digitos.size() > 1)
            texto += separador + digitos.mid(1);
        texto += QStringLiteral("E%1").arg(expoente);
    } else if (expoente < 0) {
        texto = QStringLiteral("0") + separador + QString(-expoente - 1, QLatin1Char('0')) + digitos;
    } else {
        if (digitos.size() <= expoente + 1)
            texto = digitos + QString(expoente + 1 - digitos.size(), QLatin1Char('0'));
        else
            texto = digitos.left(expoente + 1) + separador + digitos.mid(expoente + 1);
    }
    return negativo && valor != 0 ? QStringLiteral("-") + texto : texto;
}

// ---- Checks before programming a device ------------------------------------------------------

namespace {

// A number as "%.3f" writes it and the text reads it back: differences past the third
// decimal do not count.
double TresCasas(double valor) { return QString::asprintf("%.3f", valor).toDouble(); }

} // namespace

FalhaAlarme ConferirAlarme(uint8_t codigo, float valor, float retardo, float histerese) {
    const LimiteGrandeza* limite = LimiteDaGrandeza(codigo);
    if (!limite)
        return FalhaAlarme::Nenhuma;
    // For a value of 60 the bound is 12: a hysteresis of 12.0004 rounds to 12.000 and passes,
    // 12.001 does not. Rounding both sides keeps the float error of the product from refusing
    // exactly 20 %.
    const float maximoHisterese = valor * 0.2f;
    if (TresCasas(histerese) > TresCasas(maximoHisterese))
        return FalhaAlarme::Histerese;
    const double v = TresCasas(valor);
    if (limite->faixaFrequencia) {
        // Written as !(v >= 44) so that a NaN counts as out of range too.
        if (v > 72 || !(v >= 44))
            return FalhaAlarme::Frequencia;
    } else if (v > TresCasas(limite->maximo)) {
        return FalhaAlarme::Valor;
    }
    // A delay of 0 is allowed, but nothing between 0 and 0.4. This comparison is not rounded.
    if (retardo != 0 && (retardo > 120.0f || retardo < 0.4f))
        return FalhaAlarme::Retardo;
    return FalhaAlarme::Nenhuma;
}

QString TextoFalhaAlarme(FalhaAlarme falha, int grupo, int alarme, uint8_t codigo) {
    const LimiteGrandeza* limite = LimiteDaGrandeza(codigo);
    switch (falha) {
    case FalhaAlarme::Nenhuma:
        break;
    case FalhaAlarme::Histerese: {
        QString texto = QStringLiteral("Campo 'Histerese' do Alarme%1  do Grupo %2 ultrapassou o limite de 20%, "
                                       "verifique os demais campos. Programação Cancelada.")
                            .arg(alarme)
                            .arg(grupo);
        if (grupo == 1 && (codigo == 7 || codigo == 8))
            texto += QStringLiteral("Valor máximo permitido 999999000.00");
        return texto;
    }
    case FalhaAlarme::Valor: {
        const bool tensao = codigo == 1 || codigo == 2 || codigo == 9 || codigo == 10;
        return QStringLiteral("Campo 'Valor' do Alarme%1 do Grupo %2 ultrapassado o limite de %3. Verifique os "
                              "demais campos. Programação Cancelada%4")
            .arg(alarme)
            .arg(grupo)
            .arg(QString::asprintf("%.2f", limite ? static_cast<double>(limite->maximo) : 0.0))
            .arg(grupo == 1 && tensao ? QStringLiteral("!") : QStringLiteral("."));
    }
    case FalhaAlarme::Frequencia:
        return QStringLiteral("Campo 'Valor' do Alarme%1 do Grupo %2 está fora da faixa permitida entre 44.00Hz e "
                              "72.00Hz. Verifique os demais campos. Programação Cancelada.")
            .arg(alarme)
            .arg(grupo);
    case FalhaAlarme::Retardo:
        return QStringLiteral("Campo 'Retardo' do Alarme%1 do Grupo %2 esta fora da faixa permitida entre 0.40s e "
                              "120.00s verifique os demais campos. Programação Cancelada.")
            .arg(alarme)
            .arg(grupo);
    }
    return {};
}

bool LiberacaoFrequenciaValida(float frequencia) {
    return frequencia == 0 || (frequencia >= 44.0f && frequencia <= 72.0f);
}

bool LiberacaoTimerValida(float segundos) { return segundos >= 0 && segundos <= 120.0f; }

QString TextoFalhaLiberacaoFrequencia() {
    return QStringLiteral("O campo 'Retardo da Freqüência' esta fora da faixa permitida entre 44Hz e 72Hz. "
                          "Verifique os demais campos. Programação Cancelada.");
}

QString TextoFalhaLiberacaoTimer() {
    return QStringLiteral("O campo 'Retardo Timer' esta fora da faixa permitida entre 0s e 120s verifique os "
                          "demais campos. Programação Cancelada.");
}

// The pattern refuses "1.5" and "1e3"; toInt then refuses whole numbers past 32 bits, such as
// 3000000000. valor is written only on success.
bool TextoInteiro(const QString& texto, int32_t& valor) {
    static const QRegularExpression forma(QStringLiteral("^\\s*[+-]?\\d+\\s*$"));
    if (!forma.match(texto).hasMatch())
        return false;
    bool ok = false;
    const int n = texto.trimmed().toInt(&ok, 10);
    if (!ok)
        return false;
    valor = n;
    return true;
}

// The clamp comes before the cast because converting an out-of-range double to int32_t is
// undefined. 60.7 gives 60 and -2.7 gives -2.
int32_t TruncarLiberacao(float valor) {
    const double t = std::trunc(static_cast<double>(valor));
    return static_cast<int32_t>(std::clamp(t, -2147483648.0, 2147483647.0));
}

// ---- Writing the image to a device ------------------------------------------------------------

BlocoSupervisao BlocoEscritaSupervisao(int indice) {
    switch (indice) {
    case 0: return {48001, 4, 0};
    case 1: return {48005, 1, 8};
    case 2: return {48006, 1, 10};
    default: {
        // One float per write: index 3 is register 48007 at byte 12 and index 74 is register 48149
        // at byte 296. The index has to be 0 to 74; it is not tested here.
        const int f = indice - 3;
        return {48007 + 2 * f, 2, 12 + 4 * f};
    }
    }
}
