// The multi-tariff readings window end to end against the device simulator on loopback: one
// pass, its units and failures, and the commands sent at the end of a completed pass.
#include "TarifasTeste.h"

#include "core/Password.h"
#include "core/Requisicoes.h"
#include "tariffs/LeituraMultiTarifacao.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <cstring>

namespace {

using teste::Falha;
using teste::Simulador;

constexpr uint8_t kUnidade = 1;
constexpr int kSerie = 2460031;

QByteArray Float(float v) {
    QByteArray b(4, '\0');
    std::memcpy(b.data(), &v, 4);   // least significant byte first, as the device sends it
    return b;
}

class LeituraMultiTarifacao : public teste::TarifasTeste {
protected:
    void SetUp() override {
        TarifasTeste::SetUp();
        FormLeituraMultiTarifacao = new TFormLeituraMultiTarifacao();
    }
    void TearDown() override {
        delete FormLeituraMultiTarifacao;
        FormLeituraMultiTarifacao = nullptr;
        TarifasTeste::TearDown();
    }
    TFormLeituraMultiTarifacao* J() { return FormLeituraMultiTarifacao; }

    Simulador& Preparar() {
        Simulador& sim = SimuladoAtual(kUnidade, kSerie, 246, 0, 70);
        sim.DefinirHolding(kUnidade, 42901, 0x3210);
        sim.DefinirInputBytes(kUnidade, 34011, QByteArray::fromHex("1903050e1e00"));   // 05/03/2025 14:30:00
        return sim;
    }
    static int Pedidos(const Simulador& sim, uint8_t funcao, int registro = 0) {
        int n = 0;
        for (const auto& q : sim.Requisicoes())
            n += q.funcao == funcao && (registro == 0 || q.endereco + (funcao == 4 ? 30001 : funcao == 5 ? 1 : 40001) == registro);
        return n;
    }
};

TEST_F(LeituraMultiTarifacao, ValoresEUnidades) {
    teste::LocaleFixo ponto(QLocale::c());
    Simulador& sim = Preparar();
    // Period 1: post A EA+ 1.0, ER- -0.25, DA -2.5; post B EA+ 0.5; period 2 post D MDA 0.
    QByteArray p1;
    for (float v : {1.0f, 0.0f, 0.0f, -0.25f, 0.0f, -2.5f, 0.5f})
        p1 += Float(v);
    sim.DefinirInputBytes(kUnidade, 34101, p1);
    J()->show();
    EXPECT_EQ(J()->windowTitle(), QStringLiteral("Xelorread TCP/IP v1.99 - Multi-Tarifação - Leitura"));
    J()->TimerLeiturasTimer();
    EXPECT_EQ(J()->TimerLeituras->interval(), 4000);
    EXPECT_TRUE(dialogos_.Mostrados().isEmpty());
    EXPECT_EQ(SemReordenar, 85);
    EXPECT_EQ(J()->EditUltimoFechamento->text().right(8), QStringLiteral("14:30:00"));
    struct Caso {
        int linha;
        const char* valor;
        const char* unidade;
    };
    for (const Caso c : {Caso{0, "1.000", "kWh"}, Caso{3, "-250.000", "VArh"}, Caso{5, "-2.500", "kW"},
                         Caso{6, "500.000", "Wh"}, Caso{24 + 18 + 4, "0.000", "W"}}) {
        EXPECT_EQ(J()->Valores[c.linha]->text(), QString::fromLatin1(c.valor)) << c.linha;
        EXPECT_EQ(J()->Unidades[c.linha]->text(), QString::fromLatin1(c.unidade)) << c.linha;
    }
    EXPECT_EQ(J()->Valores[3]->objectName(), QStringLiteral("EditP1AERN"));
    EXPECT_EQ(J()->Unidades[5]->objectName(), QStringLiteral("LabelP1ADAUni"));
    EXPECT_EQ(J()->Unidades[3]->objectName(), QStringLiteral("LabelP1AERNuni"));

    // An all-zero closing is no date; the periods are still read.
    LimparEntreCasos({&sim});
    sim.DefinirInputBytes(kUnidade, 34011, QByteArray(6, '\0'));
    EXPECT_TRUE(J()->LerPeriodos());
    EXPECT_EQ(J()->EditUltimoFechamento->text(), QStringLiteral("Leitura inválida"));
    EXPECT_EQ(Pedidos(sim, 4, 34201), 1);
}

TEST_F(LeituraMultiTarifacao, ComandoNoFimDaPassagemCompleta) {
    Simulador& sim = Preparar();
    J()->show();
    // No: nothing.
    dialogos_.EsperarMensagem(plataforma::BotaoNao, QStringLiteral("Reiniciar períodos 1 e 2?"));
    J()->btReiniciarP1P2->click();
    EXPECT_TRUE(J()->btReiniciarP1->isEnabled());
    // Yes: the buttons wait for the next completed pass, which sends coil 74.
    dialogos_.EsperarMensagem(plataforma::BotaoSim, QStringLiteral("Reiniciar períodos 1 e 2?"));
    J()->btReiniciarP1P2->click();
    EXPECT_EQ(dialogos_.Mostrados()[1].titulo, QStringLiteral("Atenção"));
    EXPECT_FALSE(J()->btRealizarFechamento->isEnabled());
    // A failing period-1 block: no period 2, no command.
    sim.DefinirFalhaNoEndereco(Falha::Excecao, 2, -1, 4, 34101);
    dialogos_.EsperarMensagem();
    EXPECT_FALSE(J()->LerPeriodos());
    EXPECT_EQ(dialogos_.Mostrados().last().titulo, QStringLiteral("Erro"));
    EXPECT_EQ(Pedidos(sim, 4, 34201), 0);
    EXPECT_EQ(Pedidos(sim, 5), 0);
    EXPECT_EQ(LendoPeriodos, 0);
    sim.LimparFalha();
    // A tick during a pass reads nothing.
    const int antes = sim.QuantidadeRequisicoes();
    LendoPeriodos = 1;
    J()->TimerLeiturasTimer();
    EXPECT_EQ(sim.QuantidadeRequisicoes(), antes);
    LendoPeriodos = 0;
    EXPECT_TRUE(J()->LerPeriodos());
    EXPECT_EQ(Pedidos(sim, 5, 74), 1);
    EXPECT_TRUE(sim.Coil(kUnidade, 74));
    EXPECT_TRUE(J()->btRealizarFechamento->isEnabled());

    // A confirmed command not sent before closing is dropped at the next opening.
    dialogos_.EsperarMensagem(plataforma::BotaoSim, QStringLiteral("Realizar fechamento?"));
    J()->btRealizarFechamento->click();
    J()->BitBtnSair->click();
    EXPECT_FALSE(J()->TimerLeituras->isActive());
    J()->show();
    EXPECT_TRUE(J()->btRealizarFechamento->isEnabled());
    EXPECT_TRUE(J()->LerPeriodos());
    EXPECT_EQ(Pedidos(sim, 5, 75), 0);
}

TEST_F(LeituraMultiTarifacao, AcessoRestritoNaoPedeComando) {
    Simulador& sim = Preparar();
    AcessoRestrito = 1;
    J()->show();
    EXPECT_FALSE(J()->btReiniciarP1->isEnabled());
    J()->btReiniciarP1Click();
    PedidosMultiTarifacao.ReiniciarP2 = 1;   // left from another login
    EXPECT_TRUE(J()->LerPeriodos());
    EXPECT_EQ(Pedidos(sim, 5), 0);
    EXPECT_TRUE(dialogos_.Mostrados().isEmpty());
}

} // namespace
