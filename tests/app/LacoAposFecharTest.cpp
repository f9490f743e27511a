// A reading window closed while its loop waits for a reply, and the main window's commands
// clicked meanwhile: the loop sends nothing more and leaves at its next check, and the other
// device's window opens only once that loop has returned, never inside it. The main window's
// own close asked meanwhile ends the program once the loop has returned. Each family's loop
// is driven against the example maps of tools/mapas/, served by the simulator on loopback,
// with the reply the loop waits for held until the test has clicked.
#include "app/Inicio.h"
#include "app/Main.h"
#include "core/Conexao.h"
#include "core/DispositivoAtual.h"
#include "core/Password.h"
#include "core/Requisicoes.h"
#include "core/Selecao.h"
#include "devices/Adicionar.h"
#include "devices/TestarTodos.h"
#include "minmax/MinMax.h"
#include "platform/Ambiente.h"
#include "reading/PomekLer.h"
#include "support/AmbienteTeste.h"
#include "support/ComandoSimulador.h"
#include "support/DispositivoSimulado.h"
#include "support/Espera.h"
#include "support/JanelaPrincipalTeste.h"
#include "support/Simulador.h"

#include <QFile>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <memory>
#include <vector>

namespace {

using teste::Falha;
using teste::RequisicaoRegistrada;
using teste::Simulador;

struct Mapa {
    const char* arquivo;
    int serie;
};

const Mapa k148{"medidor-148.txt", 12345};
const Mapa k161{"analisador-161.txt", 22161};

class LacoAposFechar : public teste::TesteAmbiente {
protected:
    void TearDown() override {
        Conexao().ClientSocket->abort();
        DestruirInstancias();
        simuladores_.clear();
        TesteAmbiente::TearDown();
    }

    // The map's (first) device on 127.0.0.<final>.
    Simulador& Servir(const Mapa& mapa, int final) {
        auto sim = std::make_unique<Simulador>(QStringLiteral("127.0.0.%1").arg(final));
        QFile f(teste::ComandoSimulador::PastaFontes() + QStringLiteral("/tools/mapas/") +
                QLatin1String(mapa.arquivo));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << mapa.arquivo;
        QString erro;
        // The map's first device.
        const QStringList dispositivos = teste::DispositivoSimulado::DividirDispositivos(QString::fromUtf8(f.readAll()), &erro);
        EXPECT_FALSE(dispositivos.isEmpty()) << qPrintable(erro);
        EXPECT_TRUE(sim->Dispositivo().CarregarMapa(dispositivos.value(0), &erro)) << qPrintable(erro);
        EXPECT_TRUE(sim->Iniciar());
        plataforma::DefinirPortaModbus(sim->Endereco(), sim->Porta());
        simuladores_.push_back(std::move(sim));
        return *simuladores_.back();
    }

    void IniciarPrograma() {
        CriarInstancias();
        LoginAceito = 1;
        LoginNormal = 1;
        PrimeiraAtivacao = 1;
        FormMain->show();
    }

    // Dispositivo > Adicionar > Manualmente, as an operator adds a device.
    void Adicionar(int serie, const QString& ip) {
        dialogos_.EsperarModal([serie, ip](QDialog* janela) {
            FormAdicionar->EditNSerie->setText(QString::number(serie));
            FormAdicionar->EditNSerieExit();
            FormAdicionar->EditEnd->setText(ip);
            FormAdicionar->BitBtnAdicionar->click();
            return janela->result();
        });
        dialogos_.EsperarMensagem(plataforma::BotaoNao, QStringLiteral("Dispositivo adicionado!"));
        FormMain->MenuDispAdicionar->trigger();
        ASSERT_EQ(dialogos_.Pendentes(), 0) << qPrintable(dialogos_.TextosMensagens().join(QLatin1Char('|')));
        dialogos_.Limpar();
    }

    // The operator's click on a row of the register's grid: the mouse pressed and released
    // over it.
    static void ClicarLinha(int linha) {
        QTableView* grade = FormMain->DBGridCadastro;
        const QPointF ponto = grade->visualRect(grade->model()->index(linha, 0)).center();
        for (QEvent::Type tipo : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent evento(tipo, ponto, grade->viewport()->mapToGlobal(ponto), Qt::LeftButton,
                               tipo == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(grade->viewport(), &evento);
        }
    }

    // The grid's highlighted row; -1 when none.
    static int LinhaDestacada() {
        const QModelIndexList linhas = FormMain->DBGridCadastro->selectionModel()->selectedRows();
        return linhas.size() == 1 ? linhas.front().row() : -1;
    }

    // Every request of `sim` from the `desde`-th on.
    static QList<RequisicaoRegistrada> Desde(const Simulador& sim, int desde) {
        return sim.Requisicoes().mid(desde);
    }

    std::vector<std::unique_ptr<Simulador>> simuladores_;
};

struct Familia {
    const char* nome;
    Mapa mapa;
    int retido = 0;   // the input register whose first read is held; 0: the loop's first read
};

void PrintTo(const Familia& f, std::ostream* saida) { *saida << f.nome; }

class LacoAposFecharFamilia : public LacoAposFechar, public ::testing::WithParamInterface<Familia> {};

TEST_P(LacoAposFecharFamilia, OutraJanelaSoDepoisQueOLacoVolta) {
    const Familia& f = GetParam();
    const Mapa outro = f.mapa.serie == k148.serie ? k161 : k148;
    Simulador& a = Servir(f.mapa, 2);
    Simulador& b = Servir(outro, 3);
    IniciarPrograma();
    ASSERT_NO_FATAL_FAILURE(Adicionar(f.mapa.serie, a.Endereco()));
    ASSERT_NO_FATAL_FAILURE(Adicionar(outro.serie, b.Endereco()));
    ClicarLinha(0);
    ASSERT_EQ(NSerieAtual, f.mapa.serie);
    ASSERT_EQ(LinhaDestacada(), 0);
    const int pedidosB = b.QuantidadeRequisicoes();

    bool primeiroVoltou = false;
    int pedidosAoVoltar = -1;
    int janelas = 0;
    int pedidosAoLiberar = -1;
    dialogos_.EsperarModal([&](QDialog* janela) {
        ++janelas;
        EXPECT_EQ(janela, FormPomekLer);
        // The loop's read is held; while it waits: "Fechar", then the other device's row and
        // "Ler" in the main window, then the reply.
        if (f.retido)
            a.DefinirFalhaNoEndereco(Falha::Reter, 0, 1, 4, f.retido);
        else
            a.DefinirFalha(Falha::Reter, 0, 1, 4);
        teste::QuandoChegar(
            a,
            [&f](const RequisicaoRegistrada& r) { return r.funcao == 4 && (!f.retido || r.endereco == f.retido - 30001); },
            [&] {
                FormPomekLer->SpeedButtonFechar->click();
                EXPECT_FALSE(FormPomekLer->isVisible());
                // The loop is still on the stack: the main window says it is busy, and the
                // clicked row is neither highlighted nor loaded yet.
                EXPECT_TRUE(dialogos_.CursorEsperaLigado());
                ClicarLinha(1);
                EXPECT_EQ(LinhaDestacada(), 0);
                EXPECT_EQ(FormMain->EditSerie->text().toInt(), f.mapa.serie);
                FormMain->BitBtnLer->click();
                EXPECT_EQ(janelas, 1);
                pedidosAoLiberar = a.QuantidadeRequisicoes();
                a.LiberarRetida();
            });
        FormPomekLer->BOT_DESLIGADOClick();
        primeiroVoltou = true;
        pedidosAoVoltar = a.QuantidadeRequisicoes();
        // Nothing the main window was asked meanwhile ran inside the loop: the device is still
        // the one the loop read.
        EXPECT_EQ(NSerieAtual, f.mapa.serie);
        EXPECT_EQ(IPAtual, a.Endereco());
        EXPECT_EQ(b.QuantidadeRequisicoes(), pedidosB);
        return int(QDialog::Rejected);
    });
    dialogos_.EsperarModal([&](QDialog* janela) {
        ++janelas;
        EXPECT_EQ(janela, FormPomekLer);
        EXPECT_TRUE(primeiroVoltou);
        // The grid click ran first: the other device is current, highlighted and shown.
        EXPECT_EQ(NSerieAtual, outro.serie);
        EXPECT_EQ(LinhaDestacada(), 1);
        EXPECT_EQ(FormMain->EditSerie->text().toInt(), outro.serie);
        EXPECT_EQ(FormPomekLer->EditNSerie->text().toInt(), outro.serie);
        EstadoLeitura = kLeituraSair;
        return int(QDialog::Rejected);
    });
    a.LimparRequisicoes();
    FormMain->BitBtnLer->click();
    EXPECT_TRUE(primeiroVoltou);
    EXPECT_FALSE(dialogos_.CursorEsperaLigado());
    // The second window comes from the event loop, once the first command has returned.
    EXPECT_TRUE(teste::EsperarAte([&] { return dialogos_.Pendentes() == 0; }));
    EXPECT_EQ(janelas, 2);
    ASSERT_GE(pedidosAoLiberar, 1);
    // After the reply the loop sent nothing more (at most the request it had under way) and
    // nothing once it had returned.
    EXPECT_LE(pedidosAoVoltar - pedidosAoLiberar, 1) << f.nome;
    EXPECT_EQ(a.QuantidadeRequisicoes(), pedidosAoVoltar);
    // No request was refused and shown as a failure on the way.
    for (const teste::DialogoMostrado& d : dialogos_.Mostrados())
        EXPECT_EQ(d.tipo, teste::DialogoMostrado::Modal) << qPrintable(d.texto);
}

INSTANTIATE_TEST_SUITE_P(
    Familias, LacoAposFecharFamilia,
    ::testing::Values(Familia{"classico", k148}, Familia{"analisador", k161},
                      Familia{"lumbra", {"lumbra-176.txt", 17676}},
                      Familia{"xelor", {"xelor-242.txt", 24242}},
                      // Closed at the first read of its minima and maxima block.
                      Familia{"xelor_minimos_maximos", {"xelor-242.txt", 24242}, 31011},
                      Familia{"ac_novo", {"lumbra-ac.txt", 24301}},
                      Familia{"dc", {"lumbra-dc-244.txt", 24424}}),
    [](const ::testing::TestParamInfo<Familia>& info) { return std::string(info.param.nome); });

// The main window closed while a loop's request waits for its reply: the program does not end
// inside the loop; the loop is stopped and the program ends once it has returned. `rodar`
// runs the loop and calls `duranteRetida` while that reply is held; `funcao` is the held one.
void FecharProgramaDuranteRequisicao(Simulador& sim, uint8_t funcao,
                                     const std::function<void(std::function<void()>)>& rodar) {
    int encerramentos = 0;
    DefinirGanchoEncerramento([&] { ++encerramentos; });
    int pedidosAoLiberar = -1;
    sim.DefinirFalha(Falha::Reter, 0, 1, funcao);
    rodar([&] {
        FormMain->close();
        EXPECT_EQ(encerramentos, 0);
        pedidosAoLiberar = sim.QuantidadeRequisicoes();
        sim.LiberarRetida();
    });
    ASSERT_GE(pedidosAoLiberar, 1);
    EXPECT_TRUE(teste::EsperarAte([&] { return encerramentos > 0; }));
    EXPECT_EQ(encerramentos, 1);
    DefinirGanchoEncerramento({});
}

// The reading window was closed first; its loop was still waiting for the reply.
TEST_F(LacoAposFechar, FecharProgramaComLacoDeJanelaFechada) {
    Simulador& a = Servir(k148, 2);
    IniciarPrograma();
    ASSERT_NO_FATAL_FAILURE(Adicionar(k148.serie, a.Endereco()));
    FecharProgramaDuranteRequisicao(a, 4, [&](const std::function<void()>& duranteRetida) {
        dialogos_.EsperarModal([&](QDialog*) {
            teste::QuandoChegar(
                a, [](const RequisicaoRegistrada& r) { return r.funcao == 4; },
                [&] {
                    FormPomekLer->SpeedButtonFechar->click();
                    duranteRetida();
                });
            FormPomekLer->BOT_DESLIGADOClick();
            return int(QDialog::Rejected);
        });
        FormMain->BitBtnLer->click();
    });
}

// The main window's own communication test, its window beside the main window.
TEST_F(LacoAposFechar, FecharProgramaDuranteTesteDeComunicacao) {
    Simulador& a = Servir(k148, 2);
    IniciarPrograma();
    ASSERT_NO_FATAL_FAILURE(Adicionar(k148.serie, a.Endereco()));
    FecharProgramaDuranteRequisicao(a, 7, [&](const std::function<void()>& duranteRetida) {
        teste::QuandoChegar(a, [](const RequisicaoRegistrada& r) { return r.funcao == 7; }, duranteRetida);
        FormMain->BitBtnTestarTodos->click();
    });
}

// A side window's "Zerar" clicked while the loop waits: a short exchange, sent right after
// that request, and the loop goes on.
TEST_F(LacoAposFechar, ZerarDeJanelaLateralEntreDuasRequisicoes) {
    Simulador& a = Servir(k148, 2);
    IniciarPrograma();
    ASSERT_NO_FATAL_FAILURE(Adicionar(k148.serie, a.Endereco()));
    int pedidosAoLiberar = -1;
    dialogos_.EsperarModal([&](QDialog*) {
        FormPomekLer->SpeedButtonMinMaxClick();
        a.DefinirFalha(Falha::Reter, 0, 1, 4);
        teste::QuandoChegar(
            a, [](const RequisicaoRegistrada& r) { return r.funcao == 4; },
            [&] {
                FormMinMax->SpeedButtonZerar->click();
                pedidosAoLiberar = a.QuantidadeRequisicoes();
                a.LiberarRetida();
                // The loop goes on: a few more requests after the reset, then off.
                teste::QuandoChegarem(a, pedidosAoLiberar + 6, [] { FormPomekLer->BOT_DESLIGADOClick(); });
            });
        FormPomekLer->BOT_DESLIGADOClick();
        EstadoLeitura = kLeituraSair;
        return int(QDialog::Rejected);
    });
    a.LimparRequisicoes();
    FormMain->BitBtnLer->click();
    ASSERT_EQ(dialogos_.Pendentes(), 0);
    const QList<RequisicaoRegistrada> depois = Desde(a, pedidosAoLiberar);
    ASSERT_GE(depois.size(), 6);
    EXPECT_EQ(depois[0].funcao, 5);
    EXPECT_EQ(depois[0].endereco, 52);   // coil 53
    EXPECT_TRUE(a.Coil(1, 53));
    for (qsizetype i = 1; i < depois.size(); ++i)
        EXPECT_NE(depois[i].funcao, 5);
}

} // namespace
