/*
 * Turns a three-byte value of an aggregation record into a float in two steps: LerFloatTruncado
 * rebuilds the number, then a factor chosen from the device's model and version and the value's
 * position is applied. The factors come from constant tables of inclusive position ranges, apart
 * from the arithmetic.
 */
#include "aggregation/Valor3Bytes.h"

#include "core/DispositivoAtual.h"
#include "core/Geral.h"

#include <cfloat>
#include <cmath>

namespace {

struct Faixa {
    int de;
    int ate;
};

// Position ranges of each factor; a range {0, -1} is empty.
struct Escalas {
    Faixa centesimo[2];
    Faixa cem[2];
};

constexpr Escalas kQuatro = {{{0, 5}, {142, 147}}, {{6, 107}, {0, -1}}};
constexpr Escalas kQuarentaOito = {{{0, 5}, {134, 139}}, {{6, 98}, {0, -1}}};
constexpr Escalas kCinquenta = {{{12, 23}, {0, -1}}, {{24, 140}, {0, -1}}};
constexpr Escalas kCinquentaUm = {{{12, 23}, {159, 170}}, {{24, 140}, {171, 287}}};
constexpr Escalas kOutros = {{{0, 5}, {157, 162}}, {{6, 122}, {0, -1}}};

const Escalas& EscalasDoDispositivo(int modelo, int versao) {
    if (modelo == 161) {
        switch (versao) {
        case 4: case 39: case 40: return kQuatro;
        case 48: return kQuarentaOito;
        case 50: return kCinquenta;
        case 51: return kCinquentaUm;
        default: break;
        }
    }
    return kOutros;
}

bool Dentro(const Faixa (&faixas)[2], int coluna) {
    for (const Faixa& f : faixas)
        if (coluna >= f.de && coluna <= f.ate)
            return true;
    return false;
}

} // namespace

double EscalaValor3Bytes(int modelo, int versao, int coluna) {
    const Escalas& e = EscalasDoDispositivo(modelo, versao);
    // Positions outside both groups keep factor 1: on 161/51, position 165 falls in 159 to 170 and
    // gives 0.01, while position 5 is in no range.
    if (Dentro(e.centesimo, coluna))
        return 0.01;
    if (Dentro(e.cem, coluna))
        return 100.0;
    return 1.0;
}

std::optional<float> DecodificaValor3Bytes(int coluna, const uint8_t* bytes) {
    const float valor = LerFloatTruncado(bytes);
    const double escala = EscalaValor3Bytes(ModeloAtual, VersaoAtual, coluna);
    if (escala == 1.0)
        return valor;
    // Computed in double, where a float times 100 still fits, so an overflow is seen before the
    // narrowing cast.
    const double produto = static_cast<double>(valor) * escala;
    if (std::fabs(produto) > static_cast<double>(FLT_MAX))
        return std::nullopt;
    return static_cast<float>(produto);
}
