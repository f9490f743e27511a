// Device contents of the aggregation reading tests: ten-minute records block by block (0x64,
// reference 6), their TRP records (function 20) and expurged-period records (files 64, 65).
#pragma once

#include "aggregation/JanelaAgregacaoTeste.h"
#include "prodist/LeituraProdistTeste.h"

#include <QByteArray>
#include <array>
#include <cstdint>
#include <functional>

namespace teste_agregacao {

using Estampa5 = std::array<uint8_t, 5>;

// Five packed stamp bytes of BCD fields.
inline Estampa5 EstampaBcd(uint8_t dia, uint8_t mes, uint8_t ano, uint8_t hora, uint8_t minuto, uint8_t segundo = 0) {
    return teste_prodist::Estampa(segundo, minuto, hora, dia, mes, ano);
}

// Three bytes of a value: the upper three bytes of the float (least significant first).
inline QByteArray Valor3(float v) {
    uint32_t bits = 0;
    std::memcpy(&bits, &v, 4);
    QByteArray b;
    b.append(char(bits >> 8)).append(char(bits >> 16)).append(char(bits >> 24));
    return b;
}

// A record of `arquivo`/`registro` in three blocks of `valores` values each: block 0 starts
// with the stamp; value p (0-based across the blocks) is `valor(p)`.
inline void DefinirRegistroAgregacao(teste::Simulador& sim, uint8_t arquivo, uint16_t registro, const Estampa5& estampa,
                                     const std::array<int, 3>& valores,
                                     const std::function<QByteArray(int)>& valor) {
    int p = 0;
    for (int b = 0; b < 3; ++b) {
        QByteArray dados;
        if (b == 0)
            dados.append(reinterpret_cast<const char*>(estampa.data()), 5);
        for (int j = 0; j < valores[b]; ++j) dados.append(valor(p++));
        sim.DefinirBlocoDoRegistro(kUnidade, 6, arquivo, registro, uint8_t(b), dados);
    }
}

// The TRP record k of file 28 (finished) or 29: three voltages.
inline void DefinirTrp(teste::Simulador& sim, uint16_t arquivo, uint16_t k, float v1, float v2, float v3) {
    sim.DefinirRegistroInteiro(kUnidade, arquivo, k, teste::FloatsLsb({v1, v2, v3}));
}

// An expurged-period record of file 64 or 65: stamp, three values, one spare byte.
inline void DefinirExpurgada(teste::Simulador& sim, uint16_t arquivo, uint16_t k, const Estampa5& estampa, float v1,
                             float v2, float v3) {
    QByteArray dados(reinterpret_cast<const char*>(estampa.data()), 5);
    dados.append(teste::FloatsLsb({v1, v2, v3})).append('\0');
    sim.DefinirRegistroInteiro(kUnidade, arquivo, k, dados);
}

// The 0x64 requests of a simulator's log as (file, start record, block).
struct PedidoBloco {
    int arquivo;
    int registro;
    int bloco;
    bool operator==(const PedidoBloco&) const = default;
};
inline QList<PedidoBloco> PedidosBloco(const teste::Simulador& sim) {
    QList<PedidoBloco> r;
    for (const auto& q : sim.Requisicoes())
        if (q.funcao == 0x64 && q.bytes.size() >= 14)
            r.append({uint8_t(q.bytes[10]), uint8_t(q.bytes[11]) << 8 | uint8_t(q.bytes[12]), uint8_t(q.bytes[13])});
    return r;
}

// The records of function-20 reads of one file, in order.
inline QList<int> RegistrosLidos(const teste::Simulador& sim, int arquivo) {
    QList<int> r;
    for (const auto& q : sim.Requisicoes())
        if (q.funcao == 20 && q.bytes.size() >= 14 && (uint8_t(q.bytes[10]) << 8 | uint8_t(q.bytes[11])) == arquivo)
            r << (uint8_t(q.bytes[12]) << 8 | uint8_t(q.bytes[13]));
    return r;
}

} // namespace teste_agregacao
