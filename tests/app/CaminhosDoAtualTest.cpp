// Every procedure that changes or probes the current device, with each window that can stay
// open beside the main window or the reading window across it, over devices of the example maps
// each on a loopback address of its own. A window opened for the device in use reaches no other
// device afterwards: once another device is current (added by hand, chosen in the device-choice
// dialog, the device's registered address changed), each of its device commands is answered as
// not carried out and nothing is sent; after a procedure that makes no other device current (a
// grid selection that finds nobody, the dialog cancelled or its choice silent, a walk through
// the register, each refusal of an add), the current device is the one before, field by field,
// the window's commands act on it and on no other, and so do "Ler", "Zerar" and "Alterar".
// (The grid click, the navigation and the removal: JanelaDoDispositivoTest.cpp.)
#include "app/JanelaDoDispositivoTeste.h"

#include "devices/Adicionar.h"
#include "devices/Alterarip.h"
#include "devices/BuscaDisp.h"
#include "devices/DescobrirNSerie.h"
#include "devices/Serial.h"
#include "programming/alteraOld.h"
#include "support/DispositivoTeste.h"
#include "support/InterfacesUdp.h"
#include "support/PortaRecusada.h"
#include "support/RespondedorUdp.h"
#include "support/TimeoutsTeste.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTimer>

namespace {

using namespace teste::janela_do_dispositivo;

enum class Via {
    // Another device current afterwards.
    Adicao,
    Escolha,
    AlteracaoIP,
    AdicaoDescoberta,
    // The same device.
    GradeSemResposta,
    EscolhaCancelada,
    EscolhaSemResposta,
    Caminhada,
    AdicaoSerieInvalida,
    AdicaoNadaResponde,
    AdicaoSerieRecusada,
    AdicaoModelo44,
    AdicaoModelo0,
    AdicaoSerieCadastrada,
    DescobertaDeSerie,
};

constexpr const char* kCaminhos[] = {"Adicao",           "Escolha",          "AlteracaoIP",
                                     "AdicaoDescoberta", "GradeSemResposta", "EscolhaCancelada",
                                     "EscolhaSemResposta", "Caminhada",      "AdicaoSerieInvalida",
                                     "AdicaoNadaResponde", "AdicaoSerieRecusada", "AdicaoModelo44",
                                     "AdicaoModelo0",    "AdicaoSerieCadastrada", "DescobertaDeSerie"};

bool MudaOAtual(Via c) {
    return c == Via::Adicao || c == Via::Escolha || c == Via::AlteracaoIP || c == Via::AdicaoDescoberta;
}

const QString kDesconectado = QStringLiteral("Dispositivo desconectado, verifique alimentação ou comunicação!");

// The device added by hand: registered by no test of the table.
const DispositivoDeMapa kNovo{"lumbra-ac.txt", 1, "24501"};
constexpr int kSerieNova = 24501;
// The device the discovery window finds, on 127.0.0.1 where the UDP responder answers for it.
const DispositivoDeMapa kDescoberto{"lumbra-ac.txt", 2, "24601"};
constexpr int kSerieDescoberta = 24601;
// Serial numbers typed for devices that are not what the add asks for.
const QString kSerieDigitada = QStringLiteral("7777777");

class CaminhosDoAtual : public JanelaDoDispositivo,
                        public ::testing::WithParamInterface<std::tuple<JanelaAoLado, Via>> {
protected:
    // Rows 0 and 1 as the window's table says, row 0's device current; the devices an add tries
    // served beside them, and two addresses where nothing listens.
    void Preparar(const JanelaAoLado& c) {
        ASSERT_NO_FATAL_FAILURE(ServirEAdicionar({c.dispositivo, c.outro}, c.administrador));
        novo_ = &Servir(kNovo, 4);
        modelo44_ = &Bruto(5, QByteArray::fromHex("2C0114"));
        modelo0_ = &Bruto(6, QByteArray::fromHex("000000"));
        for (const char* ip : {"127.0.0.8", "127.0.0.9"}) {
            recusadas_.push_back(std::make_unique<teste::PortaRecusada>(ip));
            plataforma::DefinirPortaModbus(QString::fromLatin1(ip), recusadas_.back()->Porta());
        }
        // The discovery on loopback: its interface answers from 127.0.0.1, where it is served.
        descoberto_ = &Servir(kDescoberto, 1);
        teste::InterfaceUdp interface{uint32_t(kSerieDescoberta), 246};
        interface.unidade = descoberto_->Dispositivo().Unidades().value(0, 1);
        interfaces_.Adicionar(interface);
        ASSERT_TRUE(respondedor_.Iniciar());
        plataforma::DefinirDestinoUdp(respondedor_.Endereco(), respondedor_.Porta());
        ASSERT_NO_FATAL_FAILURE(ClicarNaGrade(0));
        ASSERT_TRUE(Ocioso(QString::fromLatin1(c.dispositivo.serie).toInt()));
    }

    void TearDown() override {
        respondedor_.Parar();
        JanelaDoDispositivo::TearDown();
    }

    // A device that answers its serial number with an identification the program does not take.
    Simulador& Bruto(int final, const QByteArray& identificacao) {
        auto sim = std::make_unique<Simulador>(QStringLiteral("127.0.0.%1").arg(final));
        EXPECT_TRUE(sim->Iniciar());
        sim->AdicionarUnidade(1, kSerieDigitada.toUInt());
        sim->DefinirIdentificacao(1, identificacao);
        sim->DefinirSlaveId(1, identificacao);
        plataforma::DefinirPortaModbus(sim->Endereco(), sim->Porta());
        simuladores_.push_back(std::move(sim));
        return *simuladores_.back();
    }

    // "Dispositivo > Adicionar > Manualmente": `serie` at `ip`, answered as `resposta` at the
    // message that says `mensagem`; the window left with "Cancelar" when it stays open.
    void Adicionar(const QString& serie, const QString& ip, const QString& mensagem, int resposta) {
        dialogos_.EsperarModal([serie, ip](QDialog* janela) {
            FormAdicionar->EditNSerie->setText(serie);
            // A text that is no number is left as typed: "Adicionar" refuses it.
            bool numero = false;
            serie.toInt(&numero);
            if (numero)
                FormAdicionar->EditNSerieExit();
            FormAdicionar->EditEnd->setText(ip);
            FormAdicionar->BitBtnAdicionar->click();
            if (FormAdicionar->isVisible())
                FormAdicionar->BitBtnCancelar->click();
            return janela->result();
        });
        dialogos_.EsperarMensagem(resposta, mensagem);
        ASSERT_NO_FATAL_FAILURE(Acionar(FormMain->MenuDispAdicionar));
    }

    // "Ler" from the menu: the device-choice dialog, then, for a chosen device that became
    // current, its reading window, left at once.
    void LerEscolhendo(int linha, const QString& aviso = {}) {
        dialogos_.EsperarModal([linha](QDialog* janela) {
            EXPECT_EQ(janela, FormSelecioneDisp);
            if (linha < 0) {
                FormSelecioneDisp->BitBtnCancelarClick();
            } else {
                DataModule1->Tablemedidor->IrParaLinha(linha);
                FormSelecioneDisp->BitBtnSelecionar->click();
            }
            return janela->result();
        });
        if (!aviso.isEmpty())
            dialogos_.EsperarMensagem(plataforma::BotaoOk, aviso);
        else if (linha >= 0)
            NaLeitura([] { FormPomekLer->SpeedButtonFecharClick(); });
        ASSERT_NO_FATAL_FAILURE(Acionar(FormMain->MenuDispLer));
    }

    // The procedure, from the main window; the serial number current afterwards.
    int Percorrer(Via caminho, const JanelaAoLado& c) {
        const int serie = QString::fromLatin1(c.dispositivo.serie).toInt();
        switch (caminho) {
        case Via::Adicao:
            Adicionar(QLatin1String(kNovo.serie), novo_->Endereco(), QStringLiteral("Dispositivo adicionado!"),
                      plataforma::BotaoNao);
            return kSerieNova;
        case Via::Escolha:
            LerEscolhendo(1);
            return QString::fromLatin1(c.outro.serie).toInt();
        case Via::AlteracaoIP:
            // Row 0's registered address changed to one where nothing answers yet: the device in
            // use is current under it, and its selection there warns.
            dialogos_.EsperarModal([](QDialog* janela) {
                DataModule1->Tablemedidor->IrParaLinha(0);
                FormSelecioneDisp->BitBtnSelecionar->click();
                return janela->result();
            });
            dialogos_.EsperarModal([](QDialog* janela) {
                EXPECT_EQ(janela, FormAlterarIP);
                FormAlterarIP->EditIP->setText(QStringLiteral("127.0.0.8"));
                FormAlterarIP->BitBtnAlteraIP->click();
                return janela->result();
            });
            dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("IP alterado!"));
            dialogos_.EsperarMensagem(plataforma::BotaoNao, QStringLiteral("Deseja alterar o IP de outro medidor?"));
            dialogos_.EsperarMensagem(plataforma::BotaoOk, kDesconectado);
            Acionar(FormMain->AlterarIPCadastrado1);
            return serie;
        case Via::AdicaoDescoberta:
            // "Localizar na rede": one search, the device found chosen and added, "Não" to
            // adding more.
            dialogos_.EsperarModal([](QDialog* janela) {
                EXPECT_EQ(janela, FormBuscaDisp);
                FormBuscaDisp->ProcuraButtonClick();
                // The test gives the search its ticks.
                FormBuscaDisp->TimerBuscaDisp->stop();
                FormBuscaDisp->TimerBuscaDispTimer();
                EXPECT_TRUE(Aguardar([] { return FormBuscaDisp->UdpSearchStringGrid->RowCount() == 3; }));
                for (int i = 0; i < 3; ++i)
                    FormBuscaDisp->TimerBuscaDispTimer();
                FormBuscaDisp->UdpSearchStringGrid->setCurrentCell(1, 0);
                FormBuscaDisp->UdpSearchStringGridClick();
                EXPECT_TRUE(FormBuscaDisp->BitBtnAdicionar->isEnabled());
                FormBuscaDisp->BitBtnAdicionar->click();
                return janela->result();
            });
            dialogos_.EsperarMensagem(plataforma::BotaoNao, QStringLiteral("deseja adicionar mais dispositivos?"));
            Acionar(FormMain->MenuAdicionaDisp);
            return kSerieDescoberta;
        case Via::DescobertaDeSerie: {
            // The serial-number walk behind the current device's address, down from unit id 2,
            // "Não" to registering the device that answers alone on the line (the device in
            // use): it finds only that device, registered, and says it found nothing new.
            teste::TimeoutsCurtosSemResposta({&Sim(0)});
            FormDescobrirNSerie->show();
            FormDescobrirNSerie->EditEnd->setText(QStringLiteral("3"));
            FormDescobrirNSerie->RadioGroupOrdem->DefinirItemIndex(1);
            dialogos_.EsperarMensagem(plataforma::BotaoNao, QStringLiteral("Este dispositivo não está cadastrado!"));
            dialogos_.EsperarMensagem(plataforma::BotaoOk,
                                      QStringLiteral("Não foi possível descobrir o número de série do dispositivo!"));
            FormDescobrirNSerie->BitBtnDescobrir->click();
            EXPECT_EQ(FormDescobrirNSerie->EditEnd->text(), QStringLiteral("1"));
            FormDescobrirNSerie->close();
            return serie;
        }
        case Via::GradeSemResposta:
            Sim(1).DefinirFalha(teste::Falha::Silencio);
            teste::TimeoutsCurtosSemResposta({&Sim(1)});
            dialogos_.EsperarMensagem(plataforma::BotaoOk, kDesconectado);
            ClicarNaGrade(1);
            return serie;
        case Via::EscolhaCancelada:
            LerEscolhendo(-1);
            return serie;
        case Via::EscolhaSemResposta:
            Sim(1).DefinirFalha(teste::Falha::Silencio);
            teste::TimeoutsCurtosSemResposta({&Sim(1)});
            LerEscolhendo(1, kDesconectado);
            return serie;
        case Via::Caminhada: {
            // Every device synchronised in turn; the walk ends back on the first row's device.
            DialogosAceitos aceitos;
            FormMain->MenuSincronizarTodosClick();
            EXPECT_TRUE(Aguardar([] { return ComandoImediato(); }));
            EXPECT_FALSE(aceitos.textos.filter(QStringLiteral("sincronizar todos")).isEmpty())
                << qPrintable(aceitos.textos.join(QLatin1Char('|')));
            return serie;
        }
        case Via::AdicaoSerieInvalida:
            Adicionar(QStringLiteral("12a"), novo_->Endereco(), QStringLiteral("Número de série inválido!"),
                      plataforma::BotaoOk);
            return serie;
        case Via::AdicaoNadaResponde:
            Adicionar(kSerieDigitada, QStringLiteral("127.0.0.9"), QStringLiteral("Dispositivo não localizado"),
                      plataforma::BotaoOk);
            return serie;
        case Via::AdicaoSerieRecusada:
            // The device at the address has another serial number: "Não" to the question. The
            // serial number typed, which no device has, is asked in vain: no time-out waited out.
            teste::TimeoutsCurtosSemResposta({novo_});
            Adicionar(kSerieDigitada, novo_->Endereco(), QStringLiteral("Deseja adicionar com o Número de série"),
                      plataforma::BotaoNao);
            return serie;
        case Via::AdicaoModelo44:
            Adicionar(kSerieDigitada, modelo44_->Endereco(),
                      QStringLiteral("O dispositivo não respondeu com uma identificação válida."), plataforma::BotaoOk);
            return serie;
        case Via::AdicaoModelo0:
            Adicionar(kSerieDigitada, modelo0_->Endereco(), QStringLiteral("Dispositivo não localizado!"),
                      plataforma::BotaoOk);
            return serie;
        case Via::AdicaoSerieCadastrada:
            Adicionar(QLatin1String(c.dispositivo.serie), novo_->Endereco(),
                      QStringLiteral("Número de série já está cadastrado na rede!"), plataforma::BotaoOk);
            return serie;
        }
        return serie;
    }

    // Requests each device got from now on: only `alvo` may get any.
    void LimparPedidos() {
        for (auto& sim : simuladores_)
            sim->LimparRequisicoes();
    }
    void SoNo(const Simulador* alvo, const QString& oque) {
        for (const auto& sim : simuladores_)
            if (sim.get() != alvo) {
                EXPECT_EQ(sim->QuantidadeRequisicoes(), 0) << qPrintable(oque) << " -> " << qPrintable(sim->Endereco());
            }
    }

    // "Ler", "Zerar" and "Alterar" of the main window show and act on the device of row 0 and
    // on no other.
    void LerZerarAlterarNoAtual(const JanelaAoLado& c) {
        const int serie = QString::fromLatin1(c.dispositivo.serie).toInt();
        const QString ip = Sim(0).Endereco();
        LimparPedidos();
        int mostrado = 0;
        NaLeitura([&mostrado] {
            mostrado = FormPomekLer->EditNSerie->text().toInt();
            FormPomekLer->SpeedButtonFecharClick();
        });
        ASSERT_NO_FATAL_FAILURE(Acionar(FormMain->PopupLer));
        EXPECT_EQ(mostrado, serie);
        SoNo(&Sim(0), QStringLiteral("Ler"));

        // Every box of the reset window ticked, "Zerar", every question answered yes.
        LimparPedidos();
        {
            DialogosAceitos aceitos;
            aceitos.modal = [](QDialog* janela) {
                for (QCheckBox* caixa : janela->findChildren<QCheckBox*>())
                    if (caixa->isVisibleTo(janela) && caixa->isEnabled())
                        caixa->setChecked(true);
                if (auto* zerar = janela->findChild<QAbstractButton*>(QStringLiteral("BitBtnZerar")))
                    zerar->click();
                return int(QDialog::Rejected);
            };
            FormMain->BitBtnZerarUm->click();
            EXPECT_TRUE(Aguardar([] { return ComandoImediato(); }));
            const QStringList perguntas = aceitos.textos.filter(QStringLiteral("do dispositivo"));
            for (const QString& p : perguntas)
                EXPECT_TRUE(p.contains(ip)) << qPrintable(p);
        }
        SoNo(&Sim(0), QStringLiteral("Zerar"));

        // The change window opens for the device in use; left at once, no other device asked.
        LimparPedidos();
        {
            DialogosAceitos aceitos;
            QString serieMostrada;
            aceitos.modal = [&serieMostrada](QDialog* janela) {
                if (janela == FormSelecioneDisp)
                    return int(QDialog::Rejected);
                // The window of most models fills its fields from its own first tick.
                if (janela == FormAlteraOld) {
                    FormAlteraOld->TimerIniciaLeituras->stop();
                    FormAlteraOld->TimerIniciaLeiturasTimer();
                }
                if (auto* campo = janela->findChild<QLineEdit*>(QStringLiteral("EditNSerie")))
                    serieMostrada = campo->text();
                return int(QDialog::Rejected);
            };
            ASSERT_NO_FATAL_FAILURE(Acionar(FormMain->MenuDispAlterar));
            EXPECT_TRUE(Aguardar([] { return ComandoImediato(); }));
            EXPECT_EQ(serieMostrada.toInt(), serie);
        }
        SoNo(&Sim(0), QStringLiteral("Alterar"));
    }

    Simulador* novo_ = nullptr;
    Simulador* descoberto_ = nullptr;
    teste::InterfacesUdp interfaces_;
    teste::RespondedorUdp respondedor_{interfaces_.Tratador()};
    Simulador* modelo44_ = nullptr;
    Simulador* modelo0_ = nullptr;
    std::vector<std::unique_ptr<teste::PortaRecusada>> recusadas_;
};

TEST_P(CaminhosDoAtual, NadaChegaAOutroEORecusadoDeixaOAtualComoEra) {
    const auto& [c, caminho] = GetParam();
    ASSERT_NO_FATAL_FAILURE(Preparar(c));
    bool aberta = false;
    // Opened for row 0's device: from the reading window (which is then left: the motor
    // module's window stays on screen, the others go with it) or from the main window.
    const auto abrir = [&] { aberta = Abrir(c); };
    if (c.daLeitura) {
        NaLeitura([&] {
            abrir();
            FormPomekLer->SpeedButtonFecharClick();
        });
        Clicar(FormMain->BitBtnLer);
    } else {
        abrir();
    }
    ASSERT_TRUE(aberta);
    const ::Dispositivo antes = ::DispositivoAtual();
    ASSERT_EQ(FormMain->PainelStatus(1), QStringLiteral("Conectado"));
    const int serieDepois = Percorrer(caminho, c);
    ASSERT_TRUE(Ocioso(serieDepois)) << qPrintable(dialogos_.TextosMensagens().join(QLatin1Char('|')));
    EXPECT_EQ(dialogos_.Pendentes(), 0);
    dialogos_.Limpar();
    const bool muda = MudaOAtual(caminho);
    if (!muda) {
        EXPECT_EQ(::DispositivoAtual(), antes);
        // The status bar speaks of the current device, which nothing said was unreachable.
        EXPECT_EQ(FormMain->PainelStatus(1), QStringLiteral("Conectado"));
    } else {
        EXPECT_NE(::DispositivoAtual().Identidade(), antes.Identidade());
    }
    LimparPedidos();

    QWidget* janela = c.janela();
    // A window left on screen greys its device commands only while another device is current.
    if (janela->isVisible())
        for (const char* nome : c.cinzas) {
            const auto* b = janela->findChild<QAbstractButton*>(QString::fromLatin1(nome));
            ASSERT_TRUE(b) << nome;
            EXPECT_EQ(b->isEnabled(), !muda) << nome;
        }
    {
        DialogosAceitos aceitos;
        const auto [clicados, respondidos] = ClicarCadaComando(
            janela, aceitos,
            [&](const QString& nome) {
                // Another device current: nothing at all; the same one: nothing to any other device.
                SoNo(muda ? nullptr : &Sim(0), nome);
            },
            [&](const QString& nome) {
                // The motor module's "Read" polls until stopped: stopped once it has read.
                if (!muda && janela == Dravik() && nome == QStringLiteral("ButtonRead"))
                    teste::QuandoChegarem(Sim(0), Sim(0).QuantidadeRequisicoes() + 3,
                                          [] { FormDravik->ButtonStop->click(); });
            });
        if (muda) {
            for (const char* nome : c.comandos) {
                EXPECT_TRUE(clicados.count(QString::fromLatin1(nome))) << nome << " não pôde ser clicado";
                EXPECT_TRUE(respondidos.count(QString::fromLatin1(nome)))
                    << nome << " não foi respondido: " << qPrintable(aceitos.textos.join(QLatin1Char('|')));
            }
        } else {
            // Nothing of the window's was dropped for a change that did not happen.
            EXPECT_TRUE(aceitos.textos.filter(kMudou).isEmpty()) << qPrintable(aceitos.textos.join(QLatin1Char('|')));
        }
    }
    EXPECT_EQ(NSerieAtual, serieDepois);
    if (janela->isVisible())
        janela->close();
    ASSERT_TRUE(Ocioso(serieDepois));
    if (!muda) {
        EXPECT_EQ(::DispositivoAtual(), antes);
        LerZerarAlterarNoAtual(c);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Janelas, CaminhosDoAtual,
    ::testing::Combine(::testing::ValuesIn(JanelasAoLado()),
                       ::testing::Values(Via::Adicao, Via::Escolha, Via::AlteracaoIP, Via::AdicaoDescoberta,
                                         Via::GradeSemResposta, Via::EscolhaCancelada,
                                         Via::EscolhaSemResposta, Via::Caminhada,
                                         Via::AdicaoSerieInvalida, Via::AdicaoNadaResponde,
                                         Via::AdicaoSerieRecusada, Via::AdicaoModelo44,
                                         Via::AdicaoModelo0, Via::AdicaoSerieCadastrada,
                                         Via::DescobertaDeSerie)),
    [](const ::testing::TestParamInfo<std::tuple<JanelaAoLado, Via>>& info) {
        return std::string(std::get<0>(info.param).nome) + "_" + kCaminhos[int(std::get<1>(info.param))];
    });

} // namespace
