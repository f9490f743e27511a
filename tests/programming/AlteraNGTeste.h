// Fixture of the analysers' parameter window tests: a registered, connected analyser on
// 127.0.0.2 holding every register the window reads, and the window opened as the main
// window's command opens it.
#pragma once

#include "programming/AlteraOldTeste.h"

#include "programming/RegrasAlteraOld.h"
#include "programming/alteraNG.h"

namespace alteraold_teste {

inline QByteArray Floats(std::initializer_list<float> valores) {
    QByteArray b;
    for (float v : valores) {
        uint8_t f[4];
        alteracao::FloatLSB(v, f);
        b.append(reinterpret_cast<const char*>(f), 4);
    }
    return b;
}

class AlteraNG : public AlteraOld {
protected:
    void SetUp() override {
        AlteraOld::SetUp();
        FormAlterarNG = new TFormAlterarNG();
    }
    void TearDown() override {
        delete FormAlterarNG;
        FormAlterarNG = nullptr;
        AlteraOld::TearDown();
    }

    // A complete analyser: every register the opening may read, at both banks.
    Simulador& Analisador(int modelo, int versao, int firmware) {
        Simulador& sim = Preparar(modelo, versao, firmware);
        for (int banco : {0, 1000}) {
            sim.DefinirHoldingBytes(kUnidade, 40007 + banco, Hex("4200"));
            sim.DefinirHoldingBytes(kUnidade, 40008 + banco, Floats({13800.0f}));
            QByteArray relacoes = Floats({banco ? 2.0f : 1.0f, 5.0f});
            relacoes.append(Hex("0000300A"));
            sim.DefinirHoldingBytes(kUnidade, 40001 + banco, relacoes);
        }
        sim.DefinirHoldingBytes(kUnidade, 42201, Hex("02000400"));
        sim.DefinirHoldingBytes(kUnidade, 40061, Floats({5.0f, 380.0f, 1500.0f, 220.0f}));
        sim.DefinirHoldingBytes(kUnidade, 42011, Floats({90.0f, 2.0f, 110.0f, 2.0f, 10.0f, 2.0f}));
        sim.DefinirHoldingBytes(kUnidade, 42031, Floats({207.0f, 253.0f, 190.0f, 265.0f}));
        sim.DefinirHoldingBytes(kUnidade, 43201, Hex("0A14"));
        sim.DefinirHoldingBytes(kUnidade, 43301, Hex("41424300000000000000000000000000"));
        sim.DefinirSlaveId(kUnidade, Hex("0001"));
        return sim;
    }

    // The window opened modally, so that its opening runs; its clock timer is left running.
    void AbrirNG() {
        FormAlterarNG->setModal(true);
        FormAlterarNG->show();
    }

    // The register row of the device takes the ratios the device holds, as a press left them.
    void RelacoesNoCadastro(float tp, float tc, int tl) {
        cadastro::AlteracaoMedidor a;
        a.TP = tp;
        a.TC = tc;
        a.TL = tl;
        ASSERT_TRUE(cadastro::LocalizarSerie(Medidor(), kSerie));
        ASSERT_TRUE(cadastro::Gravar(nullptr, Medidor(), a, cadastro::CursorApos::LinhaGravada));
    }

    // Function-5 requests for that coil (1-based).
    static int Comandos(const Simulador& sim, int coil) {
        int n = 0;
        for (const auto& q : De(sim, 5))
            if (q.endereco == coil - 1)
                ++n;
        return n;
    }
};

} // namespace alteraold_teste
