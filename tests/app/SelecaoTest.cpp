// Selecting a device in the main window's grid and in the selection dialog, and loading it,
// against simulated devices on 127.0.0.x.
#include "support/DispositivoTeste.h"
#include "support/JanelaPrincipalTeste.h"

#include "core/Cfg.h"
#include "core/DispositivoAtual.h"
#include "core/Requisicoes.h"
#include "core/Selecao.h"
#include "deviceview/EstadoDispositivo.h"

#include <QAction>
#include <QLineEdit>
#include <QTableView>

namespace {

using teste::Falha;
using teste::LinhaMedidor;
using teste::RequisicaoRegistrada;

// Adds nothing to the base fixture and gives the tests their suite name. Its inherited helper
// Dispositivo hides the type of that name, which is therefore written ::Dispositivo below.
class Selecao : public teste::JanelaPrincipalTeste {};

// Counts the requests with the given function code by adding each comparison as 0 or 1; an empty
// log gives 0.
int Contar(const QList<RequisicaoRegistrada>& log, uint8_t funcao) {
    int n = 0;
    for (const auto& r : log)
        n += r.funcao == funcao;
    return n;
}

// Stale state is planted before the click: address 9, resource 6 set and the factory menu shown. A
// load that failed to reset one of them would leave the planted value to be caught by the
// expectations.
TEST_F(Selecao, ModeloUmCarregaComoUnidadeUmSemPerguntarOEndereco) {
    auto& sim = Dispositivo(2, 1, 1001, 1, 0, 10);
    // The 61 is the TI: being above 60, it is expected on screen as 15. The 7 is padded to "07".
    DefinirRelacoes(sim, 1, 40001, 13.8f, 200.0f, 258, 7, 61);
    Cadastrar({1001, sim.Endereco(), 1, 0, 10, 1, QStringLiteral("Quadro 1")});
    { auto atual_ = teste::Atual(); atual_->Endereco = atual_->EnderecoCadastro = 9; }
    teste::Atual()->Recursos[6] = 1;
    FormMain->MenuFabrica->setVisible(true);

    Clicar(0);

    EXPECT_EQ(EnderecoAtual, 1);
    EXPECT_EQ(EnderecoCadastro, 1);
    EXPECT_EQ(RecursosDispositivo[6], 0);
    EXPECT_EQ(AtrasoReconexao, 250);
    EXPECT_EQ(AtrasoRetentativa, 400);
    // Before the load the device is asked nothing but its identity: no unit-id look-up and no
    // read of its own address.
    const auto log = sim.Requisicoes();
    ASSERT_FALSE(log.isEmpty());
    EXPECT_EQ(log.first().funcao, 0x76);
    EXPECT_EQ(Contar(log, 0x71), 0);
    // The log holds wire offsets, so register 40001 appears as 40001 - 40001 = 0. The block takes
    // 6 registers: 4 for the two floats, and 2 for KE, TL and TI together.
    for (const auto& r : log) {
        if (r.funcao == 3) {
            EXPECT_EQ(r.unidade, 1);
            EXPECT_EQ(r.endereco, 0) << "só a carga das relações (40001)";
            EXPECT_EQ(r.quantidade, 6);
        }
    }
    // Without this, the loop above would also pass if the ratios had not been read at all.
    EXPECT_GT(Contar(log, 3), 0);
    EXPECT_EQ(FormMain->EditTPFC->text(), QStringLiteral("13,80"));
    EXPECT_EQ(FormMain->EditTC->text(), QStringLiteral("200,00"));
    EXPECT_EQ(FormMain->EditKE->text(), QStringLiteral("258"));
    EXPECT_EQ(FormMain->EditTL->text(), QStringLiteral("07"));
    EXPECT_EQ(FormMain->EditTI->text(), QStringLiteral("15"));
    EXPECT_EQ(FormMain->EditSerie->text(), QStringLiteral("0001001"));
    EXPECT_EQ(FormMain->EditEndereco->text(), sim.Endereco());
    EXPECT_EQ(FormMain->EditDescricao->text(), QStringLiteral("Quadro 1"));
    EXPECT_EQ(FormMain->EditVersao->text(), QStringLiteral("1.0"));
    EXPECT_EQ(FormMain->PainelStatus(1), QStringLiteral("Conectado"));
    EXPECT_TRUE(FormMain->MenuMM->isEnabled());
    EXPECT_FALSE(FormMain->MenuFabrica->isVisible());
    // A load records its address as the last one used, so the failure tests below take an empty
    // value to mean that nothing was loaded.
    EXPECT_EQ(UltimoIP(), sim.Endereco());
    EXPECT_EQ(DescricaoAtual, QStringLiteral("Quadro 1"));
}

TEST_F(Selecao, EnderecoConfirmadoPelaSeriePrevaleceNoCaminhoNormal) {
    // Registered as unit 5, the device answers its serial number as unit 7.
    auto& sim = Dispositivo(3, 7, 2002, 242, 0, 50);
    DefinirRelacoes(sim, 7, 40001, 1.0f, 5.0f, 1, 48, 15);
    Cadastrar({2002, sim.Endereco(), 242, 0, 50, 5});

    Clicar(0);

    EXPECT_EQ(EnderecoAtual, 7);
    EXPECT_EQ(EnderecoCadastro, 7);
    EXPECT_EQ(CampoDaLinha(2002, "EndModbus"), 5) << "o caminho normal não reescreve o cadastro";
    EXPECT_EQ(AtrasoReconexao, 500);
    EXPECT_EQ(AtrasoRetentativa, 800);
    EXPECT_TRUE(FormMain->MenuFabrica->isVisible());
    const auto log = sim.Requisicoes();
    // One look-up belongs to the normal path; a second would mean that the click had gone through
    // the reconnecting path tested further down.
    EXPECT_EQ(Contar(log, 0x71), 1);
    for (const auto& r : log) {
        if (r.funcao == 3) {
            EXPECT_EQ(r.unidade, 7);
        }
    }
    EXPECT_EQ(FormMain->EditTL->text(), QStringLiteral("48"));
}

// The first byte of the identity carries the model: 0x2c is 44 and 0x91 is 145. Zero bytes and 44
// must leave the registered 146 in place, both in the row and in the current device.
TEST_F(Selecao, IdentificacaoQueNaoNomeiaUmModeloConhecidoNaoCorrigeOCadastro) {
    // Registered as a 146: only a reply naming a model the program knows rewrites the row.
    const struct {
        QByteArray identidade;
        int modeloNaLinha;
    } casos[] = {
        {QByteArray(3, '\0'), 146},
        {QByteArray("\x2c\x01\x05", 3), 146},   // model 44: unknown
        {QByteArray("\x91\x12\x05", 3), 145},   // another known model: the row takes it
    };
    int linha = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.identidade.toHex().toStdString());
        const int serie = 3101 + linha;
        auto& sim = Dispositivo(4 + linha, 1, uint32_t(serie), 146, 16, 5);
        sim.DefinirIdentificacao(1, c.identidade);
        Cadastrar({serie, sim.Endereco(), 146, 16, 5, 1});
        Clicar(linha++);
        EXPECT_EQ(CampoDaLinha(serie, "Modelo"), c.modeloNaLinha);
        EXPECT_EQ(ModeloAtual, c.modeloNaLinha);
    }
}

TEST_F(Selecao, CaminhoLentoReescreveOEnderecoConfirmado) {
    // The connection drops on every attempt of the own-address read, so the click takes the
    // slower path: it connects again, asks the unit id again and corrects the register.
    auto& sim = Dispositivo(4, 7, 3003, 243, 0, 20);
    DefinirRelacoes(sim, 7, 40001, 2.0f, 10.0f, 1, 3, 5);
    Cadastrar({3003, sim.Endereco(), 243, 0, 20, 5});
    // The fault hits function 3, which the ratio load uses too. It has to run out before that
    // load, or the 2,00 expected below could not arrive.
    sim.DefinirFalha(Falha::Derrubar, 0, 6, 3);

    Clicar(0);

    // The registered 5 becomes 7 here, whereas the normal path leaves the row alone.
    EXPECT_EQ(CampoDaLinha(3003, "EndModbus"), 7);
    EXPECT_EQ(EnderecoAtual, 7);
    EXPECT_EQ(EnderecoCadastro, 7);
    // Its own address could not be read, so this model 243 gets the short delays, as in the
    // unreadable case of the next test.
    EXPECT_EQ(AtrasoReconexao, 250);
    EXPECT_EQ(AtrasoRetentativa, 400);
    EXPECT_EQ(Contar(sim.Requisicoes(), 0x71), 2);
    EXPECT_EQ(FormMain->EditTPFC->text(), QStringLiteral("2,00"));
    EXPECT_TRUE(SocketAtivo());
    EXPECT_TRUE(FormMain->MenuMM->isEnabled());
}

// Model 243 gets the long delays when the address it reports for itself is the one it is reached
// at. One device and one row serve the three cases; the reported bytes, or whether they can be
// read, make the difference.
TEST_F(Selecao, Modelo243ComOProprioIPGanhaOsAtrasosLongos) {
    auto& sim = Dispositivo(5, 1, 4004, 243, 0, 20);
    Cadastrar({4004, sim.Endereco(), 243, 0, 20, 1});
    struct Caso {
        const char* nome;
        QByteArray ip;        // 43111..43112 as sent: b0 b1 b2 b3, the address b3.b2.b1.b0
        bool excecao;
        int reconexao;
        int retentativa;
    };
    const Caso casos[] = {
        {"IP igual", QByteArray("\x05\x00\x00\x7F", 4), false, 500, 800},
        {"IP diferente", QByteArray("\x06\x00\x00\x7F", 4), false, 250, 400},
        {"IP ilegível", QByteArray("\x05\x00\x00\x7F", 4), true, 250, 400},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        sim.DefinirHoldingBytes(1, 43111, c.ip);
        if (c.excecao)
            sim.DefinirFalha(Falha::Excecao, 2, 6, 3);
        // Zeroed because the last two cases expect the same 250 and 400, which a click that set
        // nothing would otherwise inherit.
        AtrasoReconexao = AtrasoRetentativa = 0;
        sim.LimparRequisicoes();
        Clicar(0);
        sim.LimparFalha();
        EXPECT_EQ(AtrasoReconexao, c.reconexao);
        EXPECT_EQ(AtrasoRetentativa, c.retentativa);
        bool leuIP = false;
        // Register 43111 is logged as 43111 - 40001 = 3110, and the 4 address bytes fill 2
        // registers. A read answered with an exception counts as well.
        for (const auto& r : sim.Requisicoes())
            leuIP = leuIP || (r.funcao == 3 && r.endereco == 3110 && r.quantidade == 2);
        EXPECT_TRUE(leuIP);
    }
}

// Calls the load directly instead of clicking a row, so the test itself has to open the connection
// and set the current model, version and address.
TEST_F(Selecao, CargaDasRelacoesPorModelo) {
    auto& sim = Dispositivo(6, 1, 5005, 1);
    DefinirRelacoes(sim, 1, 40001, 13.8f, 200.0f, 258, 7, 61);
    Cadastrar({5005, sim.Endereco(), 1, 0, 0, 1});
    teste::Atual()->IP = sim.Endereco();
    ConectarDispositivo();
    ASSERT_TRUE(SocketAtivo());
    struct Caso {
        int modelo;
        const char* ke;
        const char* tl;
        const char* ti;
    };
    // TI above 60 shows 15, except on model 114; model 68 leaves KE, TL and TI alone.
    const Caso casos[] = {{1, "258", "07", "15"}, {114, "258", "07", "61"}, {68, "x", "99", "y"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.modelo);
        plataforma::TTabela* t = Medidor();
        t->First();
        t->Edit();
        t->FieldByName(QStringLiteral("Modelo")).DefinirInteiro(c.modelo);
        ASSERT_TRUE(t->Post());
        // Markers that differ from the loaded values: model 68 must leave them, the other models
        // must replace them. EditTPFC is emptied because 13,80 is expected in each case and would
        // otherwise remain from the one before.
        FormMain->EditKE->setText(QStringLiteral("x"));
        FormMain->EditTL->setText(QStringLiteral("99"));
        FormMain->EditTI->setText(QStringLiteral("y"));
        FormMain->EditTPFC->clear();
        teste::Atual()->Modelo = c.modelo;
        teste::Atual()->Versao = 0;
        teste::Atual()->EnderecoCadastro = 1;
        FormMain->CarregarDispositivo();
        EXPECT_EQ(FormMain->EditTPFC->text(), QStringLiteral("13,80"));
        EXPECT_EQ(FormMain->EditKE->text(), QLatin1String(c.ke));
        EXPECT_EQ(FormMain->EditTL->text(), QLatin1String(c.tl));
        EXPECT_EQ(FormMain->EditTI->text(), QLatin1String(c.ti));
        EXPECT_EQ(ModeloAtual, c.modelo);
        EXPECT_EQ(NSerieAtual, 5005);
        EXPECT_EQ(EnderecoAtual, 1);
    }
}

TEST_F(Selecao, Submodelo20Dos160e161LeAsRelacoesDe41001) {
    for (int modelo : {160, 161}) {
        SCOPED_TRACE(modelo);
        auto& sim = Dispositivo(modelo - 150, 1, 6000 + modelo, modelo, 20, 10);
        // A decoy at the usual place: reading this block by mistake would show 9,00 instead of
        // 1,50 and 2,50.
        DefinirRelacoes(sim, 1, 40001, 9.0f, 9.0f, 9, 9, 9);
        DefinirRelacoes(sim, 1, 41001, 1.5f, 2.5f, 3, 4, 5);
        Cadastrar({6000 + modelo, sim.Endereco(), modelo, 20, 10, 1});
        // Grid rows count from 0, so the row just added is row 0 for model 160 and row 1 for 161.
        Clicar(Medidor()->RecordCount() - 1);
        EXPECT_EQ(FormMain->EditTPFC->text(), QStringLiteral("1,50"));
        EXPECT_EQ(FormMain->EditTC->text(), QStringLiteral("2,50"));
        // The ratio block comes from 41001, never from 40001 (the view also reads the
        // recording mode at 41007 and the mass-memory configuration at 42101).
        int leituras = 0;
        for (const auto& r : sim.Requisicoes()) {
            if (r.funcao == 3) {
                leituras += r.endereco == 1000;
                EXPECT_NE(r.endereco, 0);
            }
        }
        EXPECT_GT(leituras, 0);
    }
}

// Covers two early exits of a click, an empty register and a device that cannot be reached.
// Neither may get as far as the load.
TEST_F(Selecao, CliqueSemCadastroOuSemConexao) {
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Nenhum medidor cadastrado no sistema!"));
    FormMain->DBGridCadastroCellClick();
    EXPECT_EQ(dialogos_.Bips(), 1);
    EXPECT_EQ(dialogos_.Mostrados().last().titulo, QStringLiteral("Atenção"));

    const QString ip = QStringLiteral("127.0.0.9");
    // The address gets a port, but no simulated device is started there, so the connection attempt
    // has to fail.
    plataforma::DefinirPortaModbus(ip, PortaLivre(ip));
    Cadastrar({7007, ip, 1});
    dialogos_.EsperarMensagem(plataforma::BotaoOk,
                              QStringLiteral("Dispositivo desconectado, verifique alimentação ou comunicação!"));
    Clicar(0);
    EXPECT_EQ(dialogos_.Mostrados().last().titulo, QStringLiteral("AVISO"));
    EXPECT_FALSE(FormMain->MenuMM->isEnabled());
    EXPECT_FALSE(SocketAtivo());
    EXPECT_TRUE(UltimoIP().isEmpty()) << "nada foi carregado";
}

TEST_F(Selecao, ConsultaDeEnderecoQueFalhaParaOClique) {
    auto& sim = Dispositivo(7, 4, 8008, 176, 0, 50);
    Cadastrar({8008, sim.Endereco(), 176, 0, 50, 4});
    // The device can be reached this time; what fails is the unit-id look-up, and the user gets
    // the same warning.
    sim.DefinirFalha(Falha::Excecao, 1, -1, 0x71);
    // Differs from the registered 4 on purpose: afterwards a 4 would mean that the row's address
    // was taken over, and a negative number that the result of the failed look-up was stored.
    teste::Atual()->EnderecoCadastro = 3;
    dialogos_.EsperarMensagem(plataforma::BotaoOk,
                              QStringLiteral("Dispositivo desconectado, verifique alimentação ou comunicação!"));
    Clicar(0);
    EXPECT_EQ(FormMain->PainelStatus(1), QStringLiteral("Desconectado"));
    EXPECT_EQ(EnderecoCadastro, 3) << "nenhum endereço negativo";
    EXPECT_FALSE(FormMain->MenuMM->isEnabled());
    EXPECT_TRUE(UltimoIP().isEmpty());
}

// Opens the dialog four times, and the order matters: after a failed look-up, the successful
// choice sets the device that the refused choice and the cancel must then leave current.
TEST_F(Selecao, DialogoDeSelecao) {
    auto& sim = Dispositivo(8, 9, 9009, 245, 4, 20);
    Cadastrar({1111, QStringLiteral("127.0.0.20"), 1, 2, 3, 1, QStringLiteral("Primeiro")});
    Cadastrar({9009, sim.Endereco(), 245, 4, 20, 6, QStringLiteral("Lumbra")});
    DefinirUltimoIP(QStringLiteral("127.0.0.20"));
    teste::Atual()->IP = sim.Endereco();
    ConectarDispositivo();
    ASSERT_TRUE(SocketAtivo());
    EXPECT_EQ(FormSelecioneDisp->windowTitle(), QStringLiteral("Selecionar Dispositivo"));
    EXPECT_EQ(FormSelecioneDisp->BitBtnSelecionar->text(), QStringLiteral("Selecionar"));

    // A failed look-up warns as a click on the row does and chooses nothing: the current device
    // stays as it was.
    const QString desconectado = QStringLiteral("Dispositivo desconectado, verifique alimentação ou comunicação!");
    const ::Dispositivo inicial = ::DispositivoAtual();
    sim.DefinirFalha(Falha::Excecao, 1, -1, 0x71);
    dialogos_.EsperarModal([this](QDialog*) {
        Medidor()->Last();
        FormSelecioneDisp->BitBtnSelecionarClick();
        return int(QDialog::Rejected);
    });
    dialogos_.EsperarMensagem(plataforma::BotaoOk, desconectado);
    EXPECT_FALSE(SelecionarDispositivo());
    EXPECT_EQ(::DispositivoAtual(), inicial);
    sim.LimparFalha();

    // Choosing the second row: its values become current, the unit id as the device answers.
    Medidor()->Last();
    // The handler runs while the dialog is open. The cursor was left on the last row, so finding
    // it on record 1 is the dialog's doing.
    dialogos_.EsperarModal([this](QDialog*) {
        EXPECT_EQ(Medidor()->RecNo(), 1) << "o diálogo abre no topo";
        const QModelIndex linha = FormSelecioneDisp->DBGridSelecionar->model()->index(1, 0);
        // Selecting in the grid has to move the register's cursor too: grid row 1, counted from 0,
        // is record 2.
        FormSelecioneDisp->DBGridSelecionar->setCurrentIndex(linha);
        EXPECT_EQ(Medidor()->RecNo(), 2);
        EXPECT_EQ(FormSelecioneDisp->DBGridSelecionar->model()->headerData(0, Qt::Horizontal).toString(),
                  QStringLiteral("Endereço IP"));
        FormSelecioneDisp->BitBtnSelecionarClick();
        EXPECT_FALSE(FormSelecioneDisp->isVisible());
        // The handler returns Rejected although the choice succeeds: SelecionarDispositivo is
        // expected to report true for what the button did, whatever this code says.
        return int(QDialog::Rejected);
    });
    EXPECT_TRUE(SelecionarDispositivo());
    EXPECT_EQ(ModeloAtual, 245);
    EXPECT_EQ(VersaoAtual, 4);
    EXPECT_EQ(FirmwareAtual, 20);
    EXPECT_EQ(NSerieAtual, 9009);
    EXPECT_EQ(DescricaoAtual, QStringLiteral("Lumbra"));
    EXPECT_EQ(IPAtual, sim.Endereco());
    EXPECT_EQ(EnderecoAtual, 9);
    EXPECT_EQ(EnderecoCadastro, 9);
    const ::Dispositivo lumbra = ::DispositivoAtual();

    // A model of unit 1, which nothing answers for: not chosen, after the warning; the Lumbra
    // stays current, the register back on its row.
    dialogos_.EsperarModal([](QDialog*) {
        FormSelecioneDisp->BitBtnSelecionarClick();
        return int(QDialog::Rejected);
    });
    dialogos_.EsperarMensagem(plataforma::BotaoOk, desconectado);
    EXPECT_FALSE(SelecionarDispositivo());
    EXPECT_EQ(::DispositivoAtual(), lumbra);
    EXPECT_EQ(Medidor()->FieldByName(QStringLiteral("NSerie")).AsInteger(), 9009);

    // Cancel: nothing chosen, the current device as it was and the register on its row.
    EXPECT_EQ(UltimoIP(), sim.Endereco());
    // The cursor is moved off the chosen row before opening and again inside the dialog, so ending
    // on 9009 shows that cancelling puts it back.
    Medidor()->First();
    dialogos_.EsperarModal([this](QDialog*) {
        Medidor()->First();
        FormSelecioneDisp->BitBtnCancelarClick();
        return int(QDialog::Rejected);
    });
    EXPECT_FALSE(SelecionarDispositivo());
    EXPECT_EQ(::DispositivoAtual(), lumbra);
    EXPECT_EQ(Medidor()->FieldByName(QStringLiteral("NSerie")).AsInteger(), 9009);
}

TEST_F(Selecao, SelecionarUltimoDispositivo) {
    EXPECT_FALSE(SelecionarUltimoDispositivo());
    auto& sim = Dispositivo(10, 1, 2222, 1);
    DefinirRelacoes(sim, 1, 40001, 4.0f, 5.0f, 1, 1, 1);
    Cadastrar({1111, QStringLiteral("127.0.0.30"), 1, 0, 0, 1});
    Cadastrar({2222, sim.Endereco(), 1, 0, 0, 1});
    teste::Atual()->IP = sim.Endereco();
    ConectarDispositivo();
    teste::Atual()->EnderecoCadastro = 1;

    // "0" (first run) matches no row: the row under the cursor is loaded, its own address with
    // it.
    DefinirUltimoIP(QStringLiteral("0"));
    // With no matching address the row under the cursor is loaded, so a true result does not mean
    // that the last address was found.
    Medidor()->First();
    EXPECT_TRUE(SelecionarUltimoDispositivo());
    EXPECT_EQ(NSerieAtual, 1111);
    EXPECT_EQ(IPAtual, QStringLiteral("127.0.0.30"));

    DefinirUltimoIP(sim.Endereco());
    // Back on the first row, so that loading 2222 must come from the search by address and not
    // from the cursor.
    Medidor()->First();
    EXPECT_TRUE(SelecionarUltimoDispositivo());
    EXPECT_EQ(NSerieAtual, 2222);
    EXPECT_EQ(IPAtual, sim.Endereco());
    EXPECT_EQ(FormMain->EditTPFC->text(), QStringLiteral("4,00"));
}

TEST_F(Selecao, GradeMostraOCadastroESegueOCursor) {
    Cadastrar({1, QStringLiteral("127.0.0.40"), 1, 0, 0, 1, QStringLiteral("A")});
    Cadastrar({2, QStringLiteral("127.0.0.41"), 1, 0, 0, 1, QStringLiteral("B")});
    QTableView* grade = FormMain->DBGridCadastro;
    ASSERT_EQ(grade->model(), DataModule1->DataSource1);
    EXPECT_EQ(grade->model()->rowCount(), 2);
    EXPECT_EQ(grade->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Descrição"));
    EXPECT_EQ(grade->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Endereço IP"));
    EXPECT_EQ(grade->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Nº de Série"));
    // Checks the link both ways, first from register to grid, then from grid to register, and then
    // the first way again after the grid has moved the cursor.
    Medidor()->First();
    EXPECT_EQ(grade->currentIndex().row(), 0);
    grade->setCurrentIndex(grade->model()->index(1, 0));
    EXPECT_EQ(Medidor()->RecNo(), 2);
    Medidor()->First();
    EXPECT_EQ(grade->currentIndex().row(), 0);
}

} // namespace
