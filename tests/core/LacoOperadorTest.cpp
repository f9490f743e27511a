// The loops that run until the operator stops them and the record of the one holding the line,
// against two simulated devices on loopback: the current one and another.
#include "core/Conexao.h"
#include "core/DispositivoAtual.h"
#include "core/LacoOperador.h"
#include "core/Requisicoes.h"
#include "platform/Ambiente.h"
#include "platform/Dialogos.h"
#include "platform/Eventos.h"
#include "support/AmbienteTeste.h"
#include "support/DispositivoTeste.h"
#include "support/Espera.h"
#include "support/JanelaPrincipalTeste.h"
#include "support/Simulador.h"

#include <QCoreApplication>
#include <QDialog>
#include <QPushButton>
#include <QWidget>

#include <functional>
#include <optional>
#include <gtest/gtest.h>

namespace {

using teste::Falha;
using teste::RequisicaoRegistrada;

constexpr uint32_t kSerie = 12345678;
constexpr uint32_t kSerieOutro = 7654321;
const QString kAviso = QStringLiteral("Pare o laço primeiro.");

class LacoOperador : public teste::TesteAmbiente {
protected:
    void SetUp() override {
        TesteAmbiente::SetUp();
        for (auto [sim, serie] : {std::pair{&sim_, kSerie}, std::pair{&outro_, kSerieOutro}}) {
            ASSERT_TRUE(sim->Iniciar());
            sim->AdicionarUnidade(1, serie);
            plataforma::DefinirPortaModbus(sim->Endereco(), sim->Porta());
        }
        PrimeiroAtual();
        ConectarDispositivo();
        ASSERT_TRUE(SocketAtivo());
        janela_.show();
        principal_.show();
    }

    void TearDown() override {
        Conexao().ClientSocket->abort();
        sim_.Parar();
        outro_.Parar();
        TesteAmbiente::TearDown();
    }

    // The other device made current, however that came about; and the first one again.
    void OutroAtual() { TornarAtual(kSerieOutro, outro_); }
    void PrimeiroAtual() { TornarAtual(kSerie, sim_); }
    static void TornarAtual(uint32_t serie, const teste::Simulador& sim) {
        auto d = teste::Atual();
        d->NSerie = int32_t(serie);
        d->IP = sim.Endereco();
    }

    LacoDoOperador Registro(bool doAtual = true) {
        return {.aviso = kAviso, .janela = &janela_, .doAtual = doAtual, .parar = [this] { parado_ = true; }};
    }

    teste::Simulador sim_{QStringLiteral("127.0.0.1")};
    teste::Simulador outro_{QStringLiteral("127.0.0.2")};
    QWidget janela_;                                   // the loop's own window
    QPushButton* proprio_ = new QPushButton(&janela_);
    QWidget principal_;                                // another window on screen
    QPushButton* outroBotao_ = new QPushButton(&principal_);
    bool parado_ = false;
};

// The record is announced when the loop starts and ends, when its window shows or hides (it
// holds the line only while that window is on screen) and when it is told to stop (it returns
// within its request then and no longer answers); a click of another window is answered at
// once, one of the loop's own window is not; once the device it was started for is no longer
// current, its own requests are refused unsent, while a click run between them still reaches
// the new current device.
TEST_F(LacoOperador, AnunciaRespondeEParaComODispositivo) {
    QWidget dono;
    int anuncios = 0;
    AoMudarLacoNaLinha(&dono, [&anuncios] { ++anuncios; });
    {
        const LacoEmCurso laco("laço de teste", Registro());
        ASSERT_FALSE(laco.Recusado());
        EXPECT_EQ(anuncios, 1);
        ASSERT_NE(LacoNaLinha(), nullptr);
        EXPECT_TRUE(LacoNaLinhaVigente());
        EXPECT_FALSE(RecusadoPeloLaco(proprio_));
        // Between the loop's requests each click is answered at once.
        for (int i = 0; i < 2; ++i) {
            dialogos_.EsperarMensagem(plataforma::BotaoOk, kAviso);
            EXPECT_TRUE(RecusadoPeloLaco(outroBotao_));
            EXPECT_EQ(dialogos_.Pendentes(), 0);
        }
        EXPECT_EQ(dialogos_.Mostrados().size(), 2);

        // Its window hidden: it holds the line no more (it only returns now).
        janela_.hide();
        EXPECT_EQ(anuncios, 2);
        EXPECT_EQ(LacoNaLinha(), nullptr);
        EXPECT_FALSE(RecusadoPeloLaco(outroBotao_));
        janela_.show();
        EXPECT_EQ(anuncios, 3);

        uint8_t b[2] = {};
        EXPECT_EQ(LerHoldingRegisters(1, 40001, 1, b, sizeof b), 1);
        const int antes = sim_.QuantidadeRequisicoes();
        OutroAtual();
        EXPECT_FALSE(LacoNaLinhaVigente());
        EXPECT_EQ(ReqLerHoldingRegisters(1, 40001, 1, b, sizeof b), kSemResposta);
        EXPECT_TRUE(RequisicaoRecusada());
        EXPECT_EQ(LerHoldingRegisters(1, 40001, 1, b, sizeof b), kSemResposta);
        EXPECT_TRUE(RequisicaoRecusada());
        EXPECT_EQ(sim_.QuantidadeRequisicoes(), antes);
        // A deferred click runs at a depth of its own: it talks to the device now current.
        int lidos = -9;
        ExecutarQuandoLivre([&lidos, &b] { lidos = LerHoldingRegisters(1, 40001, 1, b, sizeof b); }, nullptr,
                            ParaDispositivo::Atual);
        EXPECT_EQ(lidos, 1);
        EXPECT_EQ(outro_.QuantidadeRequisicoes(), 1);

        // Told to stop: it returns now, answering nothing more.
        PararLacoNaLinha();
        EXPECT_TRUE(parado_);
        EXPECT_EQ(anuncios, 4);
        EXPECT_EQ(LacoNaLinha(), nullptr);
        EXPECT_FALSE(RecusadoPeloLaco(outroBotao_));
    }
    EXPECT_EQ(anuncios, 5);
    EXPECT_EQ(LacoNaLinha(), nullptr);
    EXPECT_TRUE(LacoNaLinhaVigente());
    uint8_t b[2] = {};
    EXPECT_EQ(LerHoldingRegisters(1, 40001, 1, b, sizeof b), 1);
}

// A command that would have to wait for the loop holding the line (asked from inside it, or
// already waiting when the loop began to hold the line) is answered at once and never runs,
// not even when the loop ends; one of the loop's own window waits for the loop and then runs;
// clicks made before the answer is shown share it.
TEST_F(LacoOperador, ComandoQueEsperariaPeloLacoERespondidoNaHora) {
    int outrosRodaram = 0;
    int propriosRodaram = 0;
    {
        // Something of ours on the stack: nothing runs at once.
        const plataforma::Aninhar pilha;
        ExecutarComando([&outrosRodaram] { ++outrosRodaram; }, outroBotao_);
        EXPECT_FALSE(ComandoImediato());

        dialogos_.EsperarMensagem(plataforma::BotaoOk, kAviso);
        const LacoEmCurso laco("laço de teste", Registro());
        // The command that was waiting is answered as the loop takes the line.
        EXPECT_EQ(dialogos_.Pendentes(), 0);

        dialogos_.EsperarMensagem(plataforma::BotaoOk, kAviso);
        {
            const plataforma::Aninhar espera;
            ExecutarComando([&outrosRodaram] { ++outrosRodaram; }, outroBotao_);
            ExecutarComando([&propriosRodaram] { ++propriosRodaram; }, proprio_);
        }
        EXPECT_EQ(dialogos_.Pendentes(), 0);

        // Inside a request's wait the answer comes right after it, once for both clicks.
        sim_.DefinirFalha(Falha::Reter, 0, 1, 3);
        teste::QuandoChegarem(sim_, sim_.QuantidadeRequisicoes() + 1, [&] {
            ExecutarComando([&outrosRodaram] { ++outrosRodaram; }, outroBotao_);
            ExecutarComando([&outrosRodaram] { ++outrosRodaram; }, outroBotao_);
            EXPECT_EQ(dialogos_.Mostrados().size(), 2);
            dialogos_.EsperarMensagem(plataforma::BotaoOk, kAviso);
            sim_.LiberarRetida();
        });
        uint8_t b[2] = {};
        EXPECT_EQ(LerHoldingRegisters(1, 40001, 1, b, sizeof b), 1);
        EXPECT_TRUE(teste::EsperarAte([&] { return dialogos_.Pendentes() == 0; }));
        EXPECT_EQ(propriosRodaram, 0);
    }
    EXPECT_TRUE(teste::EsperarAte([&] { return propriosRodaram == 1; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(outrosRodaram, 0);
    EXPECT_EQ(dialogos_.Mostrados().size(), 3);
    EXPECT_TRUE(ComandoImediato());
}

// A loop started for a device sends nothing to another, however it is written: the device
// changes while one of its reads waits, the connection is cut under it, and neither the
// wrapper's further attempts (with their reconnect) nor the later passes of a loop that never
// looks at LacoNaLinhaVigente() reach the device now current, nor the one it left.
TEST_F(LacoOperador, NadaDoLacoVaiAOutroDispositivo) {
    const struct {
        const char* nome;
        uint8_t funcao;
        std::function<int32_t(uint8_t*, int)> ler;
    } casos[] = {
        {"função 3", 3, [](uint8_t* b, int n) { return LerHoldingRegisters(1, 40001, 2, b, n); }},
        {"função 4", 4, [](uint8_t* b, int n) { return LerInputRegisters(1, 30001, 2, b, n); }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        LimparEntreCasos({&sim_, &outro_});
        PrimeiroAtual();
        ConectarDispositivo();
        const int conexoesOutro = outro_.Conexoes();
        const LacoEmCurso laco("laço sem verificação própria", Registro());
        sim_.DefinirFalha(Falha::Reter, 0, 1, c.funcao);
        teste::QuandoChegarem(sim_, 1, [&] {
            OutroAtual();
            // The reply never comes: the wait ends without it, and the wrapper would try again.
            sim_.ReiniciarConexoes();
        });
        int32_t ultimo = 0;
        for (int passe = 0; passe < 5; ++passe) {
            uint8_t b[4] = {};
            ultimo = c.ler(b, sizeof b);
        }
        EXPECT_EQ(ultimo, kSemResposta);
        EXPECT_TRUE(RequisicaoRecusada());
        EXPECT_FALSE(LacoNaLinhaVigente());
        EXPECT_EQ(sim_.QuantidadeRequisicoes(), 1);
        EXPECT_EQ(outro_.QuantidadeRequisicoes(), 0);
        EXPECT_EQ(outro_.Conexoes(), conexoesOutro);
    }
}

// The modal window a loop was started in closes under it while the loop's own window stays on
// screen: the loop leaves that window's stack holding the line, clicks meanwhile are answered
// once that window's show has returned, and the loop goes on from the event loop below as the
// same loop, for the device it was first started for. When it does not go on, the record ends.
TEST_F(LacoOperador, ContinuaAbaixoDaJanelaQueFechou) {
    const struct {
        const char* nome;
        bool trocarDispositivo;   // another device current before it goes on
        bool retomar;             // it starts again
        bool pararAntes;          // told to stop before it goes on (the program closing)
        int anuncios;
    } casos[] = {
        {"continua", false, true, false, 2},
        {"dispositivo trocado", true, true, false, 2},
        {"não continua", false, false, false, 2},
        // It holds the line no more once told, and stops as it takes the record over.
        {"parado antes de continuar", false, true, true, 4},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        LimparEntreCasos({&sim_, &outro_});
        PrimeiroAtual();
        QWidget dono;
        int anuncios = 0;
        AoMudarLacoNaLinha(&dono, [&anuncios] { ++anuncios; });
        QDialog baixo;
        bool continuou = false;
        std::optional<bool> vigenteAoContinuar;
        bool seguravaNaPilha = false;
        dialogos_.EsperarModal([&](QDialog*) {
            LacoEmCurso laco("laço de teste", Registro());
            {
                // Closed from inside the loop's wait.
                const plataforma::Aninhar espera;
                baixo.hide();
            }
            EXPECT_TRUE(plataforma::LacoDeJanelaFechada());
            // A click now: its answer has no window to be shown in until that show returns.
            EXPECT_TRUE(RecusadoPeloLaco(outroBotao_));
            EXPECT_EQ(dialogos_.Pendentes(), 1);
            laco.ContinuarAbaixo([&] {
                continuou = true;
                if (!c.retomar)
                    return;
                const LacoEmCurso mesmo("laço de teste", Registro());
                EXPECT_FALSE(mesmo.Recusado());
                vigenteAoContinuar = LacoNaLinhaVigente();
            });
            return int(QDialog::Rejected);
        });
        dialogos_.EsperarMensagem(plataforma::BotaoOk, kAviso);
        {
            const plataforma::Aninhar pilha;
            plataforma::MostrarModal(&baixo);
            // Off its stack, not yet going on: it holds the line, and no other loop starts.
            seguravaNaPilha = LacoNaLinha() != nullptr;
            EXPECT_TRUE(LacoNaLinhaVigente());
            const LacoEmCurso outroLaco("outro laço", LacoDoOperador{.aviso = QStringLiteral("outro"),
                                                                      .janela = &principal_});
            EXPECT_TRUE(outroLaco.Recusado());
            if (c.trocarDispositivo)
                OutroAtual();
            if (c.pararAntes) {
                PararLacoNaLinha();
                EXPECT_EQ(LacoNaLinha(), nullptr);
            }
        }
        EXPECT_TRUE(seguravaNaPilha);
        EXPECT_TRUE(teste::EsperarAte([&] { return continuou && dialogos_.Pendentes() == 0; }));
        EXPECT_EQ(anuncios, c.anuncios);
        // Only the loop that went on was told to stop: the way to stop of the scope that ended
        // is never called.
        EXPECT_EQ(parado_, c.pararAntes);
        parado_ = false;
        EXPECT_EQ(LacoNaLinha(), nullptr);
        EXPECT_FALSE(LacoEmAndamento());
        if (c.retomar) {
            EXPECT_EQ(vigenteAoContinuar, !c.trocarDispositivo);
        }
        EXPECT_EQ(dialogos_.Mostrados().size(), 2);   // the window, then the answer
    }
}

} // namespace
