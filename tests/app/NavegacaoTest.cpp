// The main window's reading loops driven by EstadoLeitura, the removal of devices and the
// change of a registered IP, against simulated devices on 127.0.0.x.
#include "support/DispositivoTeste.h"
#include "support/JanelaPrincipalTeste.h"
#include "support/SelecaoRoteiro.h"

#include "devices/Alterarip.h"
#include "core/Cadastro.h"
#include "core/Cfg.h"
#include "core/DispositivoAtual.h"
#include "core/Password.h"
#include "core/Requisicoes.h"
#include "core/Selecao.h"
#include "platform/Tempo.h"

#include <QGroupBox>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableView>

namespace {

using teste::LinhaMedidor;

const QString kDesconectado = QStringLiteral("Dispositivo desconectado, verifique alimentação ou comunicação!");

class Navegacao : public teste::JanelaPrincipalTeste {
protected:
    // Three model-1 devices at 127.0.0.2, .3 and .4 with serial numbers 11, 22 and 33.
    void TresDispositivos() {
        for (int i = 0; i < 3; ++i) {
            auto& sim = Dispositivo(2 + i, 1, uint32_t(11 * (i + 1)), 1);
            Cadastrar({11 * (i + 1), sim.Endereco(), 1, 0, 0, 1});
        }
    }
    teste::Simulador& Sim(int i) { return *simuladores_[size_t(i)]; }

    // The reading window, as many times as `passos` has entries: each step checks what it
    // wants and returns the code of the button that "closed" the window.
    void RoteiroLeitura(std::vector<std::function<int32_t()>> passos) {
        for (auto& passo : passos)
            dialogos_.EsperarModal([passo](QDialog* janela) {
                EXPECT_EQ(janela, FormPomekLer);
                EstadoLeitura = passo();
                return int(QDialog::Rejected);
            });
    }

    // The selection dialog choosing row `linha` (or cancelling, for -1).
    void RoteiroSelecao(int linha) { teste::EsperarSelecao(dialogos_, linha); }
};

TEST_F(Navegacao, LerNavegaSemDarVoltaEReconectaNasPontas) {
    TresDispositivos();
    Clicar(2);
    ASSERT_TRUE(SocketAtivo());
    ASSERT_EQ(Conexoes(Sim(2), 1), 1);

    RoteiroLeitura({
        [&] {
            // Already connected to the current device: no reconnect before the window opens.
            EXPECT_EQ(Conexoes(Sim(2), 1), 1);
            EXPECT_EQ(IPAtual, Sim(2).Endereco());
            return kLeituraProximo;
        },
        [&] {
            // Next on the last row: the same device, connected again.
            EXPECT_EQ(IPAtual, Sim(2).Endereco());
            EXPECT_EQ(NSerieAtual, 33);
            EXPECT_EQ(Conexoes(Sim(2), 2), 2);
            return kLeituraPrimeiro;
        },
        [&] {
            EXPECT_EQ(IPAtual, Sim(0).Endereco());
            EXPECT_EQ(NSerieAtual, 11);
            EXPECT_EQ(Conexoes(Sim(0), 1), 1);
            return kLeituraAnterior;
        },
        [&] {
            // Previous on the first row: the same device, connected again.
            EXPECT_EQ(IPAtual, Sim(0).Endereco());
            EXPECT_EQ(Medidor()->RecNo(), 1);
            EXPECT_EQ(Conexoes(Sim(0), 2), 2);
            return kLeituraProximo;
        },
        [&] {
            // Next from the first row: the middle device, loaded from its own row.
            EXPECT_EQ(IPAtual, Sim(1).Endereco());
            EXPECT_EQ(NSerieAtual, 22);
            EXPECT_EQ(Medidor()->FieldByName(QStringLiteral("NSerie")).AsInteger(), 22);
            EXPECT_EQ(EnderecoAtual, 1);
            EXPECT_EQ(UltimoIP(), Sim(1).Endereco());
            return kLeituraUltimo;
        },
        [&] {
            EXPECT_EQ(IPAtual, Sim(2).Endereco());
            EXPECT_EQ(NSerieAtual, 33);
            return kLeituraSair;
        },
    });
    FormMain->BitBtnLerClick();
    EXPECT_EQ(EstadoLeitura, kLeituraSair);
    EXPECT_EQ(Medidor()->FieldByName(QStringLiteral("NSerie")).AsInteger(), 33);
}

// The reading window closed with Escape or its close box (not a navigation button) after the
// communication was switched off, lost or paused: the loop ends and the main window is back,
// the window is not shown again.
TEST_F(Navegacao, FecharALeituraComAComunicacaoDesligadaVoltaAPrincipal) {
    TresDispositivos();
    Clicar(0);
    for (int32_t codigo : {kLeituraSemComunicacao, kLeituraPausada, kLeituraEmLaco, kLeituraIniciando}) {
        SCOPED_TRACE(codigo);
        int vezes = 0;
        const auto leitura = [&vezes, codigo](QDialog* janela) {
            EXPECT_EQ(janela, FormPomekLer);
            // A second showing is the fault; it is closed with "Fechar" so the loop ends.
            EstadoLeitura = ++vezes == 1 ? codigo : kLeituraSair;
            janela->reject();
            return janela->result();
        };
        dialogos_.EsperarModal(leitura);
        dialogos_.EsperarModal(leitura);
        FormMain->BitBtnLerClick();
        EXPECT_EQ(vezes, 1);
        EXPECT_EQ(EstadoLeitura, kLeituraSair);
        EXPECT_TRUE(FormMain->isVisible());
        dialogos_.Limpar();   // the second showing is not expected to come
    }
}

// A serial number stored as text: choosing that row, or starting on it, tells which row and
// field cannot be read and loads nothing from it; the device in use stays, the row is not
// written and its device is never contacted.
TEST_F(Navegacao, LinhaIlegivelNaoECarregadaNemGravada) {
    TresDispositivos();
    Clicar(0);
    ASSERT_EQ(IPAtual, Sim(0).Endereco());
    {
        QSqlQuery q(QSqlDatabase::database(DataModule1->NomeConexao(), false));
        ASSERT_TRUE(q.exec(QStringLiteral("UPDATE medidor SET NSerie = 'abc' WHERE NSerie = 22")));
        ASSERT_TRUE(Medidor()->Refresh());
    }
    const QString aviso = QStringLiteral("A linha 2 do cadastro não pode ser lida: valor inválido no campo \"NSerie\" = \"abc\"");
    const auto SemMudanca = [&] {
        EXPECT_EQ(IPAtual, Sim(0).Endereco());
        EXPECT_EQ(NSerieAtual, 11);
        EXPECT_EQ(Sim(1).Conexoes(), 0);
        ASSERT_TRUE(Medidor()->IrParaLinha(1));
        EXPECT_EQ(cadastro::LerLinha(Medidor()).Texto(cadastro::Coluna::NSerie), QStringLiteral("abc"));
        EXPECT_EQ(dialogos_.Pendentes(), 0);
    };

    dialogos_.EsperarMensagem(plataforma::BotaoOk, aviso);
    Clicar(1);
    SemMudanca();

    DefinirUltimoIP(Sim(1).Endereco());
    dialogos_.EsperarMensagem(plataforma::BotaoOk, aviso);
    SelecionarUltimoDispositivo();
    SemMudanca();
}

TEST_F(Navegacao, LerPeloMenuSelecionaEOCancelarNaoUsaMenosUm) {
    TresDispositivos();
    Clicar(0);
    // Code 6 from the reading window opens the selection again; its Cancel ends the command
    // with the unit id restored, and no reading window.
    RoteiroSelecao(1);
    RoteiroLeitura({[&] {
                        EXPECT_EQ(NSerieAtual, 22);
                        EXPECT_EQ(EnderecoCadastro, 1);
                        return kLeituraProximo;
                    },
                    [&] {
                        // From the menu, "next" reloads the selected row as unit 1.
                        EXPECT_EQ(IPAtual, Sim(1).Endereco());
                        EXPECT_EQ(EnderecoAtual, 1);
                        return kLeituraSelecionar;
                    }});
    RoteiroSelecao(-1);
    teste::Atual()->EnderecoCadastro = 1;
    FormMain->MenuDispLerClick();
    EXPECT_EQ(EnderecoAtual, 1);
    EXPECT_EQ(dialogos_.Pendentes(), 0);

    // The read button: a cancelled selection ends it the same way.
    RoteiroLeitura({[] { return kLeituraSelecionar; }});
    RoteiroSelecao(-1);
    teste::Atual()->Endereco = 1;
    FormMain->BitBtnLerClick();
    EXPECT_EQ(EnderecoAtual, 1);
}

TEST_F(Navegacao, RemoverUm176LiberaOEnderecoEsperaEApagaALinha) {
    auto& outro = Dispositivo(2, 1, 11, 1);
    DefinirRelacoes(outro, 1, 40001, 3.0f, 4.0f, 1, 2, 3);
    auto& lumbra = Dispositivo(3, 4, 176176, 176, 0, 50);
    Cadastrar({11, outro.Endereco(), 1, 0, 0, 1});
    Cadastrar({176176, lumbra.Endereco(), 176, 0, 50, 4});
    Clicar(1);
    ASSERT_EQ(EnderecoAtual, 4);

    // What the command does, in order: the pauses it asks for and the row leaving.
    QStringList passos;
    // The 10 s wait processes nothing: the main window is greyed meanwhile, the wait cursor on.
    bool ocupada = false;
    plataforma::ObservarPausas([this, &passos, &ocupada](int ms) {
        passos << QStringLiteral("pausa %1").arg(ms);
        if (ms == 10000)
            ocupada = !FormMain->BitBtnLer->isEnabled() && !FormMain->DBGridCadastro->isEnabled() &&
                      dialogos_.CursorEsperaLigado();
    });
    const auto ligacao = QObject::connect(Medidor(), &plataforma::TTabela::dadosAlterados, FormMain, [this, &passos] {
        if (Medidor()->RecordCount() == 1)
            passos << QStringLiteral("apagada");
    });
    RoteiroSelecao(1);
    dialogos_.EsperarMensagem(plataforma::BotaoSim,
                              QStringLiteral("Confirma remoção do dispositivo %1?").arg(lumbra.Endereco()));
    dialogos_.EsperarMensagem(plataforma::BotaoNao, QStringLiteral("Deseja remover outro medidor do sistema?"));
    FormMain->MenuDispRemoverSelecionarClick();
    plataforma::ObservarPausas(nullptr);
    QObject::disconnect(ligacao);

    // The device does not answer the command that frees its address: it may take it after
    // the program has moved on.
    const auto Enviados = [&lumbra] {
        QList<teste::RequisicaoRegistrada> l;
        for (const auto& r : lumbra.Requisicoes())
            if (r.funcao == 0x42)
                l << r;
        return l;
    };
    while (Enviados().isEmpty() && lumbra.EsperarRequisicoes(lumbra.QuantidadeRequisicoes() + 1, 10000)) {
    }
    bool enviado = false;
    for (const auto& r : Enviados()) {
        enviado = true;
        EXPECT_EQ(r.unidade, 0);
        EXPECT_EQ(r.bytes.mid(8, 4), QByteArray::fromHex("0002b030"));   // 176176
        EXPECT_EQ(uint8_t(r.bytes.at(12)), 255);
    }
    EXPECT_TRUE(enviado);
    // The row leaves only after the 10 s wait.
    const qsizetype espera = passos.indexOf(QStringLiteral("pausa 10000"));
    ASSERT_GE(espera, 0) << passos.join(QStringLiteral(", ")).toStdString();
    EXPECT_TRUE(ocupada);
    EXPECT_TRUE(FormMain->isEnabled());
    EXPECT_FALSE(passos.mid(0, espera).contains(QStringLiteral("apagada"))) << "a linha só sai depois da espera";
    EXPECT_TRUE(passos.mid(espera).contains(QStringLiteral("apagada")));
    EXPECT_EQ(Medidor()->RecordCount(), 1);
    EXPECT_FALSE(Medidor()->Locate(QStringLiteral("NSerie"), 176176));
    const auto& mostrados = dialogos_.Mostrados();
    EXPECT_EQ(mostrados[1].titulo, QStringLiteral("Atenção"));
    EXPECT_EQ(mostrados[2].titulo, QStringLiteral("Selecionar outro medidor"));
    EXPECT_GE(dialogos_.Bips(), 1);
    // Then the first row becomes the current device, with its own unit id.
    EXPECT_EQ(IPAtual, outro.Endereco());
    EXPECT_EQ(NSerieAtual, 11);
    EXPECT_EQ(EnderecoAtual, 1);
    EXPECT_EQ(EnderecoCadastro, 1);
    EXPECT_EQ(FormMain->EditTPFC->text(), QStringLiteral("3,00"));
    EXPECT_EQ(UltimoIP(), outro.Endereco());
}

TEST_F(Navegacao, RemoverOUltimoDeixaDesconectadoESemUltimoIP) {
    auto& sim = Dispositivo(2, 1, 11, 1);
    Cadastrar({11, sim.Endereco(), 1, 0, 0, 1});
    Clicar(0);
    ASSERT_EQ(UltimoIP(), sim.Endereco());
    ASSERT_EQ(FormMain->PainelStatus(1), QStringLiteral("Conectado"));
    RoteiroSelecao(0);
    dialogos_.EsperarMensagem(plataforma::BotaoSim, QStringLiteral("Confirma remoção"));
    FormMain->MenuDispRemoverSelecionarClick();
    EXPECT_TRUE(Medidor()->IsEmpty());
    EXPECT_EQ(FormMain->PainelStatus(1), QStringLiteral("Desconectado"));
    EXPECT_TRUE(UltimoIP().isEmpty());
    EXPECT_TRUE(IPAtual.isEmpty());
    EXPECT_TRUE(FormMain->DBGridCadastro->isHidden());
    EXPECT_TRUE(FormMain->GroupBoxSistema->isHidden());
    EXPECT_TRUE(FormMain->BitBtnLer->isHidden());
    EXPECT_TRUE(sim.Requisicoes().size() > 0);
    for (const auto& r : sim.Requisicoes())
        EXPECT_NE(r.funcao, 0x42) << "só o modelo 176 libera o endereço";
}

TEST_F(Navegacao, RemoverTodos) {
    Cadastrar({1, QStringLiteral("127.0.0.50"), 1});
    Cadastrar({2, QStringLiteral("127.0.0.51"), 242, 0, 0, 3});
    DefinirUltimoIP(QStringLiteral("127.0.0.51"));
    dialogos_.EsperarMensagem(plataforma::BotaoNao, QStringLiteral("Todos os medidores serão removidos, deseja prosseguir?"));
    FormMain->MenuDispRemoverTodosClick();
    EXPECT_EQ(Medidor()->RecordCount(), 2);
    EXPECT_EQ(dialogos_.Mostrados().last().titulo, QStringLiteral("CONFIRMAR"));

    dialogos_.EsperarMensagem(plataforma::BotaoSim, QStringLiteral("Todos os medidores serão removidos"));
    FormMain->MenuDispRemoverTodosClick();
    EXPECT_TRUE(Medidor()->IsEmpty());
    EXPECT_TRUE(UltimoIP().isEmpty());
    EXPECT_EQ(FormMain->PainelStatus(1), QStringLiteral("Desconectado"));
    EXPECT_TRUE(FormMain->DBGridCadastro->isHidden());

    // Nothing left: both commands warn.
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Nenhum medidor cadastrado no sistema!"));
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Nenhum medidor cadastrado no sistema!"));
    FormMain->MenuDispRemoverTodosClick();
    FormMain->MenuDispRemoverSelecionarClick();
    EXPECT_EQ(dialogos_.Bips(), 2);
}

TEST_F(Navegacao, RemocaoCanceladaOuRecusadaMantemOCadastro) {
    Cadastrar({1, QStringLiteral("127.0.0.50"), 1});
    Cadastrar({2, QStringLiteral("127.0.0.51"), 1});
    DefinirUltimoIP(QStringLiteral("127.0.0.51"));

    // The second row's device current.
    {
        auto a = teste::Atual();
        a->NSerie = 2;
        a->IP = QStringLiteral("127.0.0.51");
        a->Modelo = 1;
        a->Endereco = a->EnderecoCadastro = 3;
    }
    const ::Dispositivo antes = ::DispositivoAtual();

    // Cancelled in the selection: the current device as it was.
    RoteiroSelecao(-1);
    FormMain->MenuDispRemoverSelecionarClick();
    EXPECT_EQ(::DispositivoAtual(), antes);
    EXPECT_EQ(Medidor()->RecordCount(), 2);

    // No to the confirmation: the current device as it was, the register on its row. Nothing
    // answers at the chosen address: a row is chosen, not its device selected, so nothing warns
    // and a device that cannot be reached can still be removed.
    RoteiroSelecao(0);
    dialogos_.EsperarMensagem(plataforma::BotaoNao, QStringLiteral("Confirma remoção do dispositivo 127.0.0.50?"));
    FormMain->MenuDispRemoverSelecionarClick();
    EXPECT_EQ(Medidor()->RecordCount(), 2);
    EXPECT_EQ(::DispositivoAtual(), antes);
    EXPECT_EQ(Medidor()->FieldByName(QStringLiteral("NSerie")).AsInteger(), 2);

    // The restricted level only reads the register.
    AcessoRestrito = 1;
    FormMain->MenuDispRemoverSelecionarClick();
    FormMain->PopupRemoverClick();
    FormMain->MenuDispRemoverTodosClick();
    EXPECT_EQ(Medidor()->RecordCount(), 2);
}

TEST_F(Navegacao, AlterarIPPerguntaPorOutroSalvoNoFimDoCadastro) {
    Cadastrar({1, QStringLiteral("127.0.0.50"), 1});
    Cadastrar({2, QStringLiteral("127.0.0.51"), 1});
    // A change on the first row asks for another; the answer No ends the command. Nothing
    // answers at the registered addresses (whose change this command is for): a row is chosen,
    // its device not asked, so nothing warns and the window opens for the chosen row.
    const ::Dispositivo antes = ::DispositivoAtual();
    RoteiroSelecao(0);
    dialogos_.EsperarModal([](QDialog* janela) {
        EXPECT_EQ(janela, FormAlterarIP);
        EXPECT_EQ(EstadoLeitura, kLeituraSelecionar);
        return int(QDialog::Rejected);
    });
    dialogos_.EsperarMensagem(plataforma::BotaoNao, QStringLiteral("Deseja alterar o IP de outro medidor?"));
    FormMain->PopupAlterarIPClick();
    EXPECT_EQ(FormSelecioneDisp->windowTitle(), QStringLiteral("Alterar IP Cadastrado - Selecione dispositivo"));
    EXPECT_EQ(dialogos_.Mostrados().last().titulo, QStringLiteral("Selecionar outro medidor"));

    // With the cursor at the end of the register, one change and no question.
    dialogos_.EsperarModal([this](QDialog*) {
        Medidor()->Last();
        FormSelecioneDisp->BitBtnSelecionarClick();
        return int(QDialog::Rejected);
    });
    dialogos_.EsperarModal([](QDialog* janela) {
        EXPECT_EQ(FormAlterarIP->EditIP->text(), QStringLiteral("127.0.0.51"));
        return int(janela->result());
    });
    FormMain->AlterarIPCadastrado1Click();
    EXPECT_EQ(dialogos_.Pendentes(), 0);

    // Cancelled selection: the current device as it was, all along.
    RoteiroSelecao(-1);
    FormMain->PopupAlterarIPClick();
    EXPECT_EQ(::DispositivoAtual(), antes);
}

TEST_F(Navegacao, AtualizarMenusCadastroSegueOUltimoIPEOAcesso) {
    auto& sim = Dispositivo(2, 1, 1, 1);
    Cadastrar({1, sim.Endereco(), 1});
    // Connected already, so loading the row under the cursor reads this device.
    teste::Atual()->IP = sim.Endereco();
    ConectarDispositivo();
    teste::Atual()->EnderecoCadastro = 1;
    MostrarCadastro(FormMain, false);
    DefinirUltimoIP(QString());
    AcessoRestrito = 1;
    FormMain->BitBtnZerarTodos->setEnabled(false);
    FormMain->AtualizarMenusCadastro();
    EXPECT_TRUE(FormMain->DBGridCadastro->isHidden()) << "sem último IP nada é mostrado";
    EXPECT_FALSE(FormMain->BitBtnZerarTodos->isEnabled());
    EXPECT_FALSE(FormMain->MenuEventos->isEnabled());

    DefinirUltimoIP(sim.Endereco());
    FormMain->AtualizarMenusCadastro();
    EXPECT_EQ(IPAtual, sim.Endereco());
    EXPECT_FALSE(FormMain->DBGridCadastro->isHidden());
    EXPECT_FALSE(FormMain->BitBtnLer->isHidden());
    EXPECT_TRUE(FormMain->BitBtnLer->isEnabled());
    EXPECT_FALSE(FormMain->BitBtnZerarUm->isEnabled()) << "o nível restrito não zera";
    EXPECT_FALSE(FormMain->BitBtnZerarTodos->isEnabled());
}

} // namespace
