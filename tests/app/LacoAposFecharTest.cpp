// A reading window closed while its loop waits for a reply, and the main window's commands
// clicked meanwhile: the loop leaves at its next check, and the other device's window opens
// only once that loop has returned, never inside it. Each family's loop is driven against
// the example maps of tools/mapas/, served by the simulator on loopback, with the reply the
// loop waits for held until the test has clicked.
#include "app/Inicio.h"
#include "app/Main.h"
#include "core/Conexao.h"
#include "core/DispositivoAtual.h"
#include "core/Password.h"
#include "core/Requisicoes.h"
#include "core/Selecao.h"
#include "devices/Adicionar.h"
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

    // The operator's click on a row of the register's grid.
    static void ClicarLinha(int linha) {
        QTableView* grade = FormMain->DBGridCadastro;
        emit grade->clicked(grade->model()->index(linha, 0));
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
    const int pedidosB = b.QuantidadeRequisicoes();

    bool primeiroVoltou = false;
    int pedidosAoVoltar = -1;
    int janelas = 0;
    QByteArray retida;
    int pedidosAoLiberar = -1;
    dialogos_.EsperarModal([&](QDialog* janela) {
        ++janelas;
        EXPECT_EQ(janela, FormPomekLer);
        // The loop's first read of its pass is held; while it waits: "Fechar", then the other
        // device's row and "Ler" in the main window, then the reply.
        a.DefinirFalha(Falha::Reter, 0, 1, 4);
        teste::QuandoChegar(
            a, [](const RequisicaoRegistrada& r) { return r.funcao == 4; },
            [&] {
                retida = a.Requisicoes().last().bytes;
                FormPomekLer->SpeedButtonFechar->click();
                ClicarLinha(1);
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
        EXPECT_EQ(NSerieAtual, outro.serie);
        EXPECT_EQ(FormPomekLer->EditNSerie->text().toInt(), outro.serie);
        EstadoLeitura = kLeituraSair;
        return int(QDialog::Rejected);
    });
    a.LimparRequisicoes();
    FormMain->BitBtnLer->click();
    EXPECT_TRUE(primeiroVoltou);
    // The second window comes from the event loop, once the first command has returned.
    EXPECT_TRUE(teste::EsperarAte([&] { return dialogos_.Pendentes() == 0; }));
    EXPECT_EQ(janelas, 2);
    ASSERT_GE(pedidosAoLiberar, 1);
    // After the reply: the rest of the pass up to the loop's check, no new pass (it would
    // repeat the held request) and nothing once the loop has returned.
    for (const RequisicaoRegistrada& r : Desde(a, pedidosAoLiberar))
        EXPECT_NE(r.bytes, retida) << f.nome;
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
                      Familia{"ac_novo", {"lumbra-ac.txt", 24301}},
                      Familia{"dc", {"lumbra-dc-244.txt", 24424}}),
    [](const ::testing::TestParamInfo<Familia>& info) { return std::string(info.param.nome); });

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
