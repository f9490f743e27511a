// The PRODIST window's test fixture and the device contents the PRODIST tests share: a
// current device on the simulator with the window open over it, packed stamps and the week
// status block.
#pragma once

#include "support/JanelaPrincipalTeste.h"

#include "core/Exportacao.h"
#include "prodist/LeituraProdist.h"

#include <array>
#include <cstdint>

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
        Simulador& sim = DispositivoAtual(kUnidade, int(kSerie), modelo, versao, 0);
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

} // namespace teste_prodist
