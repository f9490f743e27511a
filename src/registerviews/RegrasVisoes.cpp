/*
 * Stateless functions that decide whether a quantity is shown, turn register words into numbers,
 * scale them and give their text and unit. A value passes from a decoder (PalavraVisao, PalavraTHD
 * or ParVisao) to an Escala function, and the resulting float to a Texto function where a unit is
 * to be chosen. Model, version, ratios and connection type all arrive as arguments.
 */
#include "registerviews/RegrasVisoes.h"

#include "core/Geral.h"

#include <cmath>
#include <cstring>
#include <initializer_list>

namespace {

bool Em(int tl, std::initializer_list<int> tipos) {
    for (int t : tipos)
        if (t == tl)
            return true;
    return false;
}

// Copies the bit pattern, as FormatarGrandeza takes the float in that form: 1.0f gives 0x3F800000,
// where a cast would give 1.
uint32_t Bits(float f) {
    uint32_t b;
    std::memcpy(&b, &f, 4);
    return b;
}

} // namespace

bool MostraNaLigacao(GrupoLigacao grupo, int tl) {
    // Without a default label the compiler can warn about a group that has no case; a value
    // outside the enum is not shown.
    switch (grupo) {
    case GrupoLigacao::Sempre: return true;
    case GrupoLigacao::TensaoL1: return Em(tl, {0, 1, 2, 48, 49, 80});
    case GrupoLigacao::TensaoL2: return Em(tl, {0, 4, 48, 49, 80});
    case GrupoLigacao::TensaoL3: return Em(tl, {0, 1, 48, 49, 80});
    case GrupoLigacao::CorrenteL1: return Em(tl, {0, 1, 2, 4, 17, 48, 49, 80});
    case GrupoLigacao::CorrenteL2: return Em(tl, {0, 4, 48, 49});
    case GrupoLigacao::CorrenteL3: return Em(tl, {0, 1, 4, 17, 48, 49, 80});
    case GrupoLigacao::PotenciaL1: return Em(tl, {0, 1, 2, 48, 49});
    case GrupoLigacao::PotenciaL2: return Em(tl, {0, 48, 49});
    case GrupoLigacao::PotenciaL3: return Em(tl, {0, 1, 48, 49});
    case GrupoLigacao::Trifasico: return Em(tl, {0, 1, 3, 4, 17, 48, 49, 80});
    case GrupoLigacao::EntreLinhas: return tl == 0;
    case GrupoLigacao::Neutro: return Em(tl, {0, 4});
    case GrupoLigacao::MenosQuatro: return tl != 4;
    case GrupoLigacao::THDTensaoL3: return Em(tl, {0, 1, 17, 48, 49, 80});
    case GrupoLigacao::TensaoL1Com17: return Em(tl, {0, 1, 2, 17, 48, 49, 80});
    case GrupoLigacao::TensaoL2Com17: return Em(tl, {0, 4, 17, 48, 49, 80});
    }
    return false;
}

// 0xFFFF is -1 signed and 32767 offset; 0x8000 is -32768 signed and 0 offset.
int32_t PalavraVisao(uint16_t w, Codificacao c) {
    return c == Codificacao::Sinalizada ? int32_t(int16_t(w)) : int32_t(w) - 32768;
}

int32_t PalavraTHD(uint16_t w, Codificacao c) {
    return c == Codificacao::Sinalizada ? int32_t(w) : int32_t(w) - 32768;
}

int64_t ParVisao(uint16_t alta, uint16_t baixa, Codificacao c) {
    // Widened before the shift, because a 16-bit word would be promoted to a signed int and its
    // top bit would not fit.
    const uint32_t u = (uint32_t(alta) << 16) | baixa;
    return c == Codificacao::Sinalizada ? int64_t(int32_t(u)) : int64_t(u) - 2147483648LL;
}

float EscalaTensao(double r, float tp) { return float(r * tp / 43.68933); }

// The two model-150 versions have fixed factors and ignore `tc`: a raw 32767 gives about 30 for
// version 1 and 120 for version 255. Elsewhere it gives about 7.5 times `tc`.
float EscalaCorrente(double r, float tc, int modelo, int versao) {
    if (modelo == 150 && versao == 1)
        return float(r / 1092.23337);
    if (modelo == 150 && versao == 255)
        return float(r / 273.058338);
    return EscalaNeutro(r, tc);
}

float EscalaNeutro(double r, float tc) { return float(r * tc / 4368.933); }

// The same choice as in EscalaCorrente, with both ratios ignored for those two versions.
float EscalaPotencia(double r, float tp, float tc, int modelo, int versao) {
    if (modelo == 150 && versao == 1)
        return float(r / 0.84080469);
    if (modelo == 150 && versao == 255)
        return float(r / 0.210200503);
    return float(r * tp * tc / 3.363305);
}

float EscalaFatorPotencia(double r) { return float(r / 32767); }
float EscalaFrequencia(double r) { return float(r / 453.0209); }

TextoGrandeza TextoComPrefixo(float valor, const QString& unidadeBase) {
    TextoGrandeza t;
    t.valor = FormatarGrandeza(Bits(valor), unidadeBase, t.unidade);
    return t;
}

TextoGrandeza TextoEnergia(float valor, const QString& grande, const QString& pequena) {
    // The absolute value lets negative energies follow the same rule: -2.5 stays in the large
    // unit, while -0.25 becomes -250 in the small one.
    if (std::fabs(valor) >= 1.0f)
        return {TextoDecimal(valor, 1), grande};
    return {TextoDecimal(double(valor) * 1000.0, 1), pequena};
}

bool ModeloVisaoNeutro(int modelo, int versao, int firmware) {
    switch (modelo) {
    case 147:
    case 148:
    case 176:
        return true;
    case 145:
    case 146:
        // The firmware counts only for version 255 of these two models, from 30 up.
        return versao == 18 || (versao == 255 && firmware >= 30);
    case 152:
        return versao == 255;
    default:
        return false;
    }
}

bool ModeloVisaoEstendida(int modelo) { return modelo >= 144 && modelo <= 152; }
