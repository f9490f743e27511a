// The PRODIST window's test fixture and the device contents the PRODIST tests share: a
// current device on the simulator with the window open over it, packed stamps and the week
// status block.
#pragma once

#include "support/JanelaPrincipalTeste.h"

#include "events/RegistrosEventosTeste.h"

#include "core/Exportacao.h"
#include "prodist/LeituraProdist.h"

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

namespace teste_prodist {

using teste::Simulador;

inline constexpr uint8_t kUnidade = 5;
inline constexpr uint32_t kSerie = 2468;

// Registers that a request of function 3 or 4 covered.
inline bool Leu(const Simulador& sim, uint8_t funcao, int registro) {
    const int base = funcao == 4 ? 30001 : 40001;
    for (const auto& r : sim.Requisicoes())
        if (r.funcao == funcao) {
            const int quantidade = (uint8_t(r.bytes[10]) << 8) | uint8_t(r.bytes[11]);
            if (registro >= r.endereco + base && registro < r.endereco + base + quantidade)
                return true;
        }
    return false;
}

inline int Pedidos(const Simulador& sim, uint8_t funcao) {
    int n = 0;
    for (const auto& r : sim.Requisicoes())
        if (r.funcao == funcao) ++n;
    return n;
}

class LeituraProdist : public teste::JanelaPrincipalTeste {
protected:
    void SetUp() override {
        JanelaPrincipalTeste::SetUp();
        janela_ = FormLeituraProdist = new TFormLeituraProdist();
        // The main window shown again on closing is past its first activation (the login).
        PrimeiraAtivacao = 1;
        DiretorioExportacao = pasta_.filePath(QStringLiteral("exportar"));
    }
    void TearDown() override {
        delete janela_;
        FormLeituraProdist = nullptr;
        JanelaPrincipalTeste::TearDown();
    }

    // A registered, current model/sub-model device with connection type `tipo`, 1008 readings
    // per week and its floats taken as received.
    Simulador& Preparar(int modelo, int versao, int tipo = 0) {
        Simulador& sim = SimuladoAtual(kUnidade, int(kSerie), modelo, versao, 0);
        sim.DefinirHolding(kUnidade, 40006, uint16_t(tipo << 8));
        sim.DefinirHoldingBytes(kUnidade, 42039, QByteArray::fromHex("F003"));
        sim.DefinirHolding(kUnidade, 42901, 0x3210);
        return sim;
    }
    void Mostrar() { janela_->show(); }
    void Fechar() {
        janela_->reject();
        FormMain->hide();
    }

    TFormLeituraProdist* janela_ = nullptr;
};

// Five packed stamp bytes of BCD fields (the inverse of the record decoder's unpacking).
inline std::array<uint8_t, 5> Estampa(uint8_t seg, uint8_t min, uint8_t hora, uint8_t dia, uint8_t mes, uint8_t ano) {
    return {uint8_t(seg & 0x7F), uint8_t((min & 0x7F) | ((hora & 0x20) << 2)),
            uint8_t((hora & 0x1F) | (((dia >> 3) & 0x07) << 5)), uint8_t((dia & 0x07) | (mes << 3)), ano};
}

// The week status block from 33915: word 0 quantities, word 1 finished weeks, the slot bytes,
// the in-progress count and the record-count table.
inline void DefinirStatusSemanas(Simulador& sim, int semanas, int16_t finalizadas, const uint8_t* arquivos, int16_t andamento) {
    sim.DefinirInput(kUnidade, 33915, 27);
    sim.DefinirInput(kUnidade, 33916, uint16_t(finalizadas));
    for (int s = 0; s < semanas; s += 2)
        sim.DefinirInput(kUnidade, 33917 + s / 2, uint16_t(arquivos[s] << 8 | arquivos[s + 1]));
    const int depois = 33917 + semanas / 2;
    sim.DefinirInput(kUnidade, depois, uint16_t(andamento));
    for (int i = 0; i < 60; ++i) sim.DefinirInput(kUnidade, depois + 1 + i, uint16_t(100 + i));
}

using Estampa5 = std::array<uint8_t, 5>;

// A record of files 64/65: the stamp, three float32 voltages (low byte first), a spare byte.
inline QByteArray RegistroExpurgada(const Estampa5& estampa, float v1, float v2, float v3) {
    QByteArray r(reinterpret_cast<const char*>(estampa.data()), 5);
    for (float v : {v1, v2, v3}) r += teste::FloatEvento(v);
    return r + QByteArray(1, '\0');
}

// A value block of reference 7: the stamp, then 3-byte values (the upper three bytes of a
// float32, low byte first): TRP 1-3, minima 1-3, a spare value, maxima 1-3, the rest zero.
inline QByteArray BlocoExpurgada(const Estampa5& estampa, const std::array<float, 9>& v) {
    QByteArray b(reinterpret_cast<const char*>(estampa.data()), 5);
    for (int i = 0; i < 9; ++i) {
        if (i == 6) b += QByteArray(3, '\0');
        b += teste::FloatEvento(v[size_t(i)]).mid(1, 3);
    }
    return b.leftJustified(5 + 3 * 60, '\0');
}

// (file, record) of each function-20 read, (file, start record) of each 0x64 read, in order.
inline std::vector<std::pair<int, int>> RegistrosPedidos(const Simulador& sim, uint8_t funcao) {
    std::vector<std::pair<int, int>> lista;
    for (const auto& r : sim.Requisicoes()) {
        const auto b = [&r](int i) { return int(uint8_t(r.bytes[i])); };
        if (r.funcao == 20 && funcao == 20)
            lista.emplace_back(b(10) << 8 | b(11), b(12) << 8 | b(13));
        else if (r.funcao == 0x64 && funcao == 0x64)
            lista.emplace_back(b(10), b(11) << 8 | b(12));
    }
    return lista;
}

inline std::vector<std::pair<int, int>> Sequencia(int arquivo, std::initializer_list<int> registros) {
    std::vector<std::pair<int, int>> lista;
    for (int r : registros) lista.emplace_back(arquivo, r);
    return lista;
}

} // namespace teste_prodist
