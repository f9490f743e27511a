// Every command that asks for a device in the selection dialog ends the same way whether the
// operator presses "Cancelar", Escape or closes the dialog from its title bar: nothing else is
// opened or asked, nothing more is sent. The whole program exists, so a command that went on
// would open its next window, which the dialog script does not expect.
#include "app/Inicio.h"
#include "app/Main.h"
#include "core/Conexao.h"
#include "core/DataModule.h"
#include "core/DispositivoAtual.h"
#include "core/Password.h"
#include "core/Selecao.h"
#include "core/SelecioneDisp.h"
#include "platform/Ambiente.h"
#include "platform/Tabela.h"
#include "reading/PomekLer.h"
#include "support/AmbienteTeste.h"
#include "support/DispositivoTeste.h"
#include "support/Simulador.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QTcpSocket>
#include <functional>

namespace {

using teste::DialogoMostrado;

enum class Modo { Cancelar, Esc, FecharJanela };

const char* Nome(Modo m) {
    switch (m) {
    case Modo::Cancelar: return "Cancelar";
    case Modo::Esc: return "Esc";
    case Modo::FecharJanela: return "fechar pela barra de título";
    }
    return "";
}

void Encerrar(QDialog* janela, Modo modo) {
    switch (modo) {
    case Modo::Cancelar:
        FormSelecioneDisp->BitBtnCancelar->click();
        break;
    case Modo::Esc: {
        // To the control with the focus, as the keyboard would; the dialog takes it from there.
        QWidget* alvo = janela->focusWidget() ? janela->focusWidget() : janela;
        QKeyEvent tecla(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(alvo, &tecla);
        break;
    }
    case Modo::FecharJanela:
        janela->close();
        break;
    }
}

// How a command ended.
struct Fim {
    bool escolhido = true;          // what the dialog said right after it closed
    bool dialogoVisivel = true;
    Dispositivo atual;              // the current device once the command has returned
    int32_t estadoLeitura = 0;
    QStringList mostrados;          // every dialog and window shown, in order
    QList<uint8_t> funcoes;         // what the device received
    bool operator==(const Fim&) const = default;
};

class CancelarSelecao : public teste::TesteAmbiente {
protected:
    void SetUp() override {
        TesteAmbiente::SetUp();
        ASSERT_TRUE(sim_.Iniciar());
        sim_.AdicionarUnidade(1, 4242);
        sim_.DefinirIdentificacao(1, QByteArray::fromHex("01000A"));
        plataforma::DefinirPortaModbus(sim_.Endereco(), sim_.Porta());
        CriarInstancias();
        FormMain->TimerAlertaVersaoFirmware->stop();
        plataforma::TTabela* t = DataModule1->Tablemedidor;
        for (const int serie : {4242, 4343}) {
            ASSERT_TRUE(t->Append());
            t->FieldByName(QStringLiteral("NSerie")).DefinirInteiro(serie);
            t->FieldByName(QStringLiteral("IPClient")).DefinirString(serie == 4242 ? sim_.Endereco()
                                                                                    : QStringLiteral("127.0.0.3"));
            t->FieldByName(QStringLiteral("Modelo")).DefinirInteiro(1);
            t->FieldByName(QStringLiteral("EndModbus")).DefinirInteiro(1);
            ASSERT_TRUE(t->Post()) << t->UltimoErro().toStdString();
        }
        // The second row's address: nothing listens there.
        plataforma::DefinirPortaModbus(QStringLiteral("127.0.0.3"), sim_.Porta());
        LoginAceito = 1;
        LoginNormal = 1;
        PrimeiraAtivacao = 1;   // shown as after the login
        FormMain->show();
    }

    void TearDown() override {
        Conexao().ClientSocket->abort();
        DestruirInstancias();
        TesteAmbiente::TearDown();
    }

    // Runs `comando` with the selection dialog ended by `modo`; `antes` scripts the dialogs
    // the command shows before the selection.
    Fim Rodar(void (TFormMain::*comando)(), const std::function<void()>& antes, Modo modo) {
        LimparEntreCasos({&sim_}, kFecharSocket);
        DataModule1->Tablemedidor->First();
        {
            auto a = teste::Atual();
            a->Modelo = 1;
            a->NSerie = 4242;
            a->IP = sim_.Endereco();
            a->Endereco = a->EnderecoCadastro = 1;
        }
        antes_ = DispositivoAtual();
        EstadoLeitura = kLeituraIniciando;
        Fim fim;
        if (antes)
            antes();
        dialogos_.EsperarModal([&fim, modo](QDialog* janela) {
            EXPECT_EQ(janela, FormSelecioneDisp);
            Encerrar(janela, modo);
            fim.escolhido = FormSelecioneDisp->Escolhido;
            fim.dialogoVisivel = janela->isVisible();
            return janela->result();
        });
        (FormMain->*comando)();
        fim.atual = DispositivoAtual();
        fim.estadoLeitura = EstadoLeitura;
        for (const DialogoMostrado& d : dialogos_.Mostrados())
            fim.mostrados << d.titulo + QLatin1Char('|') + d.texto;
        for (const auto& r : sim_.Requisicoes())
            fim.funcoes << r.funcao;
        return fim;
    }

    teste::Simulador sim_{QStringLiteral("127.0.0.2")};
    Dispositivo antes_;
};

TEST_F(CancelarSelecao, EscEFecharSaoComoCancelarEmCadaComando) {
    const auto ModalRecusada = [this] { dialogos_.EsperarModal(int(QDialog::Rejected)); };
    const struct {
        const char* nome;
        void (TFormMain::*comando)();
        std::function<void()> antes;
    } comandos[] = {
        {"Alterar IP Cadastrado", &TFormMain::AlterarIPCadastrado1Click, {}},
        {"Alterar IP Cadastrado, da lista", &TFormMain::PopupAlterarIPClick, {}},
        {"Testar > Selecionar", &TFormMain::MenuTestarUmClick, {}},
        {"Serial", &TFormMain::MenuDispSerialClick, {}},
        {"Tela customizada", &TFormMain::telacustomizada1Click, {}},
        {"Programa o tipo da entrada digital", &TFormMain::MainMenuProgTipoEDPClick, {}},
        {"Preset das entradas digitais", &TFormMain::MainMenuPresetCont, {}},
        {"Ler", &TFormMain::MenuDispLerClick, {}},
        {"Remover > Selecionar", &TFormMain::MenuDispRemoverSelecionarClick, {}},
        // The reading window asks for another device.
        {"Ler, escolha na janela de leitura", &TFormMain::BitBtnLerClick,
         [this] {
             dialogos_.EsperarModal([](QDialog* janela) {
                 EXPECT_EQ(janela, FormPomekLer);
                 EstadoLeitura = kLeituraSelecionar;
                 return int(QDialog::Rejected);
             });
         }},
        // The parameter window first, then "another meter?".
        {"Alterar, outro medidor", &TFormMain::PopupAlterarClick,
         [this, ModalRecusada] {
             ModalRecusada();
             dialogos_.EsperarMensagem(plataforma::BotaoSim, QStringLiteral("outro"));
         }},
        {"Zerar energias", &TFormMain::MenuEnergiasUmClick, {}},
        {"Zerar demandas", &TFormMain::MenuDemandasUmClick, {}},
        {"Zerar máximas demandas", &TFormMain::MenuMaxDemUmClick, {}},
        {"Zerar máximos U e I", &TFormMain::MenuMaxUIUmClick, {}},
        {"Sincronizar", &TFormMain::MenuSincronizarUmClick, {}},
        {"Reiniciar", &TFormMain::MenuReiniciarUmClick, {}},
        {"Mínimos e máximos", &TFormMain::SelecionarMinMaxClick, {}},
        {"Operação", &TFormMain::OperacaoSelecionarClick, {}},
        {"Partidas", &TFormMain::Selecionar2Click, {}},
        {"Apagar memória de massa", &TFormMain::MenuMemoUmClick, {}},
    };
    for (const auto& c : comandos) {
        SCOPED_TRACE(c.nome);
        const Fim cancelar = Rodar(c.comando, c.antes, Modo::Cancelar);
        EXPECT_FALSE(cancelar.escolhido);
        EXPECT_FALSE(cancelar.dialogoVisivel);
        // Cancelled, the current device stays as it was, whole.
        EXPECT_EQ(cancelar.atual, antes_);
        for (const Modo modo : {Modo::Esc, Modo::FecharJanela}) {
            SCOPED_TRACE(Nome(modo));
            const Fim fim = Rodar(c.comando, c.antes, modo);
            EXPECT_FALSE(fim.escolhido);
            EXPECT_EQ(fim.mostrados, cancelar.mostrados);
            EXPECT_EQ(fim.funcoes, cancelar.funcoes);
            EXPECT_TRUE(fim == cancelar);
        }
    }
}

} // namespace
