// Fixture of the reading window's polling loop against the device simulator on loopback: a
// registered, connected device with its ratio block and identity, and a run of the switch
// that stops itself after a number of requests.
#pragma once

#include "support/DispositivoTeste.h"
#include "support/JanelaPrincipalTeste.h"

#include "core/DispositivoAtual.h"
#include "core/Geral.h"
#include "core/Requisicoes.h"
#include "core/Selecao.h"
#include "grouping/AgrupAgreg.h"
#include "grouping/SelReg_THDHarmonicos.h"
#include "minmax/MinMax.h"
#include "reading/Delta.h"
#include "reading/FloatsTeste.h"
#include "reading/LacoClassico.h"

#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>
#include <cstring>

namespace {

using teste::Falha;
using teste::Simulador;

constexpr uint8_t kUnidade = 1;
constexpr int kSerie = 815;

class LacoClassico : public teste::JanelaPrincipalTeste {
protected:
    void SetUp() override {
        JanelaPrincipalTeste::SetUp();
        FormDelta = new TFormDelta();
        FormMinMax = new TFormMinMax();
        FormAgrupAgreg = new TFormAgrupAgreg();
        FormSelReg_THDHarmonicos = new TFormSelReg_THDHarmonicos();
    }
    void TearDown() override {
        FormPomekLer->hide();
        delete FormSelReg_THDHarmonicos;
        FormSelReg_THDHarmonicos = nullptr;
        delete FormAgrupAgreg;
        FormAgrupAgreg = nullptr;
        delete FormMinMax;
        FormMinMax = nullptr;
        delete FormDelta;
        FormDelta = nullptr;
        JanelaPrincipalTeste::TearDown();
    }

    // A registered device with its ratio block (connection type `tl`) and identity.
    Simulador& Preparar(int modelo, int versao, int firmware, int tl) {
        Simulador& sim = Dispositivo(2, kUnidade, kSerie, modelo, versao, firmware);
        Cadastrar({kSerie, sim.Endereco(), modelo, versao, firmware, kUnidade, QStringLiteral("Quadro")});
        teste::Atual()->Modelo = modelo;
        teste::Atual()->Versao = versao;
        teste::Atual()->Firmware = firmware;
        teste::Atual()->NSerie = kSerie;
        teste::Atual()->IP = sim.Endereco();
        { auto atual_ = teste::Atual(); atual_->Endereco = atual_->EnderecoCadastro = kUnidade; }
        QByteArray relacoes = Floats({1.0f, 200.0f});
        relacoes.append(char(1)).append(char(0)).append(char(tl)).append(char(15));
        relacoes.append(QByteArray(4, '\0'));
        sim.DefinirHoldingBytes(kUnidade, 40001, relacoes);
        sim.DefinirHolding(kUnidade, 40007, 0);
        sim.DefinirSlaveId(kUnidade, QByteArray("\x01\x02\x25\x04", 4));
        ConectarDispositivo();
        EXPECT_TRUE(SocketAtivo());
        FormPomekLer->show();
        return sim;
    }

    // Switches polling on and lets the loop run until the device has received `requisicoes`
    // requests; then `durante` runs (inside the loop) and the switch is pressed again.
    void Rodar(Simulador& sim, int requisicoes, std::function<void()> durante = {}) {
        sim.LimparRequisicoes();
        QTimer vigia;
        bool feito = false;
        QObject::connect(&vigia, &QTimer::timeout, [&] {
            if (feito || sim.QuantidadeRequisicoes() < requisicoes)
                return;
            feito = true;
            if (durante)
                durante();
            if (ComunicacaoDesligada == 0)
                FormPomekLer->BOT_DESLIGADOClick();
        });
        vigia.start(0);
        FormPomekLer->BOT_DESLIGADOClick();
        EXPECT_EQ(ComunicacaoDesligada, 1);
        EXPECT_TRUE(FormPomekLer->BOT_LIGADO->isHidden());
    }

    // The input-register reads (function 4) of the log, by first register.
    static QList<int> Leituras(const Simulador& sim) {
        QList<int> r;
        for (const auto& q : sim.Requisicoes())
            if (q.funcao == 4)
                r << 30001 + q.endereco;
        return r;
    }

    // Instantaneous values 1..n for the classic register blocks.
    static void Instantaneos(Simulador& sim, int base) {
        const TabelaRegistrosLeitura t = TabelaRegistrosDoModelo(ModeloAtual, VersaoAtual);
        const std::pair<int, float> blocos[] = {{t.UFN, 220}, {t.I, 5}, {t.P, 1000}, {t.Q, 300}, {t.S, 1100},
                                                {t.FP, 0.9f}};
        for (const auto& [registro, v] : blocos)
            sim.DefinirInputBytes(kUnidade, registro, Floats({v + base, v + base + 1, v + base + 2}));
        for (const auto& [registro, v] :
             {std::pair{t.U0, 221.0f}, {t.I0, 6.0f}, {t.P0, 3000.0f}, {t.FP0, 0.95f}, {t.S0, 3300.0f},
              {t.Q0, 900.0f}})
            sim.DefinirInputBytes(kUnidade, registro, Floats({v + base}));
        // Three frequencies on the analysers, one on the others (their voltages follow it).
        sim.DefinirInputBytes(kUnidade, t.F,
                              t.F == 30027 ? Floats({60.0f, 60.1f, 59.9f}) : Floats({60.0f}));
    }

    QString T(QLineEdit* e) const { return e->text(); }
};

class LacoNovo : public LacoClassico {
protected:
    // A device of the newer families answering the identity blocks of every pass.
    Simulador& Novo(int modelo, int firmware, int tl) {
        Simulador& sim = Preparar(modelo, 255, firmware, tl);
        sim.DefinirHoldingBytes(kUnidade, 42901, QByteArray("\x32\x10", 2));
        sim.DefinirPartidas(kUnidade, 7);
        return sim;
    }
    // A fresh device and register for the next case of a table.
    void NovoCaso() {
        simuladores_.clear();
        Conexao().ClientSocket->abort();
        LimparEntreCasos({}, kEsvaziarCadastro);
    }
    // The log from the first float-order read of the family loop on.
    static QList<teste::RequisicaoRegistrada> Passe(const Simulador& sim) {
        const auto log = sim.Requisicoes();
        for (int i = 0; i < log.size(); ++i)
            if (log[i].funcao == 3 && log[i].endereco == 42901 - 40001)
                return log.mid(i);
        return {};
    }
    // Switches polling on with the requests of `funcao` that touch `numero` (0: all of them)
    // refused; `caixa`: the loop ends with the communication error box, else quietly with the
    // run state 1.
    void RodarComFalha(Simulador& sim, uint8_t funcao, int numero, bool caixa) {
        if (numero) {
            sim.DefinirFalhaNoEndereco(Falha::Excecao, 4, -1, funcao, numero);
        } else {
            sim.DefinirFalha(Falha::Excecao, 4, -1, funcao);
        }
        if (caixa) {
            dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Houve erro na comunicação!"));
        }
        sim.LimparRequisicoes();
        FormPomekLer->BOT_DESLIGADOClick();
        EXPECT_EQ(dialogos_.Mostrados().size(), caixa ? 1 : 0);
        EXPECT_EQ(EstadoLeitura == kLeituraSair, !caixa);
    }
    static QString Texto(const char* nome) {
        return FormPomekLer->findChild<QLineEdit*>(QString::fromLatin1(nome))->text();
    }
    static QString Unidade(const char* nome) {
        return FormPomekLer->findChild<QLabel*>(QString::fromLatin1(nome))->text();
    }
};

} // namespace
