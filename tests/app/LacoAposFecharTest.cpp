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
#include "core/LacoOperador.h"
#include "core/Requisicoes.h"
#include "core/Selecao.h"
#include "devices/Adicionar.h"
#include "devices/TestarTodos.h"
#include "devices/Zerar.h"
#include "devices/Zerardc.h"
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
#include <algorithm>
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

    // The end of a reading window's script: the window closed, so the loop driver does not
    // show it again.
    static int FecharLeitura() {
        EstadoLeitura = kLeituraSair;
        return int(QDialog::Rejected);
    }

    // No message on the way: only the scripted windows were shown.
    void SoJanelas() const {
        for (const teste::DialogoMostrado& d : dialogos_.Mostrados())
            EXPECT_EQ(d.tipo, teste::DialogoMostrado::Modal) << qPrintable(d.texto);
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
        return FecharLeitura();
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
    SoJanelas();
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
    // The hook waits for the loop's own read, not the one the register made on adding.
    a.LimparRequisicoes();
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

// "Fechar" clicked while the switch is being turned on, before the loop's first request: the
// window stays closed (it is not shown again) and the loop sends nothing.
TEST_F(LacoAposFechar, FecharAoLigarAChave) {
    Simulador& a = Servir(k148, 2);
    IniciarPrograma();
    ASSERT_NO_FATAL_FAILURE(Adicionar(k148.serie, a.Endereco()));
    bool fechou = false;
    dialogos_.EsperarModal([&](QDialog*) {
        a.LimparRequisicoes();
        // Posted: it runs at the switch's first event processing.
        QMetaObject::invokeMethod(
            FormPomekLer.Existente(),
            [&] {
                fechou = true;
                FormPomekLer->SpeedButtonFechar->click();
            },
            Qt::QueuedConnection);
        FormPomekLer->BOT_DESLIGADOClick();
        return int(QDialog::Rejected);
    });
    FormMain->BitBtnLer->click();
    EXPECT_TRUE(fechou);
    EXPECT_EQ(dialogos_.Pendentes(), 0);
    EXPECT_EQ(dialogos_.Mostrados().size(), 1);
    EXPECT_EQ(a.QuantidadeRequisicoes(), 0);
    EXPECT_FALSE(LacoEmAndamento());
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
        return FecharLeitura();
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

// The 176's minima and maxima block, with the reset window opened between two of its requests
// and left with "Cancelar", which switches communication off: the loop leaves after the request
// in progress, as the switch makes it leave.
TEST_F(LacoAposFechar, CancelarDoZerarEncerraOBlocoDeMinimosEMaximos) {
    Simulador& a = Servir({"lumbra-176.txt", 17676}, 2);
    IniciarPrograma();
    ASSERT_NO_FATAL_FAILURE(Adicionar(17676, a.Endereco()));
    static constexpr int kMinimos = 31011;   // the block's first read
    int aoCancelar = -1, aoParar = -1;
    dialogos_.EsperarModal([&](QDialog*) {
        dialogos_.EsperarModal([&](QDialog* janela) {
            EXPECT_EQ(janela, static_cast<QDialog*>(FormZerarUm));
            aoCancelar = a.QuantidadeRequisicoes();
            // Should the loop go on polling, the switch ends it some requests later.
            teste::QuandoChegarem(a, aoCancelar + 40, [] {
                if (ComunicacaoDesligada == 0)
                    FormPomekLer->BOT_DESLIGADOClick();
            });
            FormZerarUm->BitBtnCancelar->click();
            return janela->result();
        });
        a.LimparRequisicoes();
        a.DefinirFalhaNoEndereco(Falha::Reter, 0, 1, 4, kMinimos);
        teste::QuandoChegar(
            a, [](const RequisicaoRegistrada& r) { return r.funcao == 4 && r.endereco == kMinimos - 30001; },
            [&] {
                FormPomekLer->SpeedButtonZerarClick();
                a.LiberarRetida();
            });
        FormPomekLer->BOT_DESLIGADOClick();
        aoParar = a.QuantidadeRequisicoes();
        return FecharLeitura();
    });
    FormMain->BitBtnLer->click();
    EXPECT_EQ(dialogos_.Pendentes(), 0);
    ASSERT_GE(aoCancelar, 1);
    EXPECT_LE(aoParar - aoCancelar, 1);
    EXPECT_EQ(ComunicacaoDesligada, 1);
    SoJanelas();
}

} // namespace

// ---- The reading window's own commands while its loop polls --------------------------------
// Print, save and the reset window come between two requests of the loop, which goes on once
// they have closed; "Alterar" ends the loop first and then opens the parameter window once;
// no second loop starts inside the first.

namespace {

struct FamiliaComandos {
    const char* nome;
    Mapa mapa;
    bool dc;   // the DC reset window
};

void PrintTo(const FamiliaComandos& f, std::ostream* saida) { *saida << f.nome; }

class ComandosDuranteOLaco : public LacoAposFechar, public ::testing::WithParamInterface<FamiliaComandos> {
protected:
    // The family's device added and its reading window opened with "Ler"; `dentro` runs in it.
    Simulador& Abrir() {
        Simulador& a = Servir(GetParam().mapa, 2);
        IniciarPrograma();
        Adicionar(GetParam().mapa.serie, a.Endereco());
        return a;
    }

    // In the reading window: its loop's first input-register read is held, `aoReter` runs while
    // it waits and then the reply is released; the loop runs (inside the switch's click) until
    // it is switched off or told to stop.
    // The request log starts afresh here.
    static void LigarRetendo(Simulador& a, std::function<void()> aoReter, int& aoLiberar) {
        a.LimparRequisicoes();
        a.DefinirFalha(Falha::Reter, 0, 1, 4);
        teste::QuandoChegar(
            a, [](const RequisicaoRegistrada& r) { return r.funcao == 4; },
            [&a, aoReter, &aoLiberar] {
                aoReter();
                aoLiberar = a.QuantidadeRequisicoes();
                a.LiberarRetida();
            });
        FormPomekLer->BOT_DESLIGADOClick();
    }

    // `n` more requests after `desde`, then the switch off.
    static void DesligarApos(Simulador& a, int desde, int n) {
        teste::QuandoChegarem(a, desde + n, [] {
            if (ComunicacaoDesligada == 0)
                FormPomekLer->BOT_DESLIGADOClick();
        });
    }

    QDialog* JanelaZerar() const {
        return GetParam().dc ? static_cast<QDialog*>(FormZerarDC) : static_cast<QDialog*>(FormZerarUm);
    }

    static bool Escreveu(const QList<RequisicaoRegistrada>& pedidos) {
        return std::any_of(pedidos.begin(), pedidos.end(), [](const RequisicaoRegistrada& r) { return r.funcao == 5; });
    }
};

TEST_P(ComandosDuranteOLaco, ImprimirESalvarEntreDuasRequisicoes) {
    Simulador& a = Abrir();
    const QString caminho = Caminho(QStringLiteral("leitura.txt"));
    int doImprimir = -1, doSalvar = -1, aoLiberar = -1, naImpressao = -1, aoParar = -1;
    dialogos_.EsperarModal([&](QDialog*) {
        // What the two reports read of the device, asked with the switch off.
        dialogos_.EsperarImpressao(false);
        dialogos_.EsperarArquivo(Caminho(QStringLiteral("antes.txt")));
        int antes = a.QuantidadeRequisicoes();
        FormPomekLer->SpeedButtonImprimirClick();
        doImprimir = a.QuantidadeRequisicoes() - antes;
        antes = a.QuantidadeRequisicoes();
        FormPomekLer->SpeedButtonSalvarClick();
        doSalvar = a.QuantidadeRequisicoes() - antes;
        EXPECT_EQ(dialogos_.Pendentes(), 0);

        dialogos_.EsperarArquivo(caminho);
        dialogos_.EsperarImpressao(false, [&] {
            naImpressao = a.QuantidadeRequisicoes();
            DesligarApos(a, naImpressao, 6);
        });
        LigarRetendo(
            a,
            [&] {
                FormPomekLer->SpeedButtonSalvarClick();
                FormPomekLer->SpeedButtonImprimirClick();
                EXPECT_EQ(dialogos_.Pendentes(), 2);   // not inside the wait
            },
            aoLiberar);
        aoParar = a.QuantidadeRequisicoes();
        return FecharLeitura();
    });
    FormMain->BitBtnLer->click();
    EXPECT_EQ(dialogos_.Pendentes(), 0);
    ASSERT_GE(aoLiberar, 1);
    // Right after the held request, before the loop's next one: only the reports' own reads.
    EXPECT_EQ(naImpressao - aoLiberar, doSalvar + doImprimir);
    // The loop went on after they closed.
    EXPECT_GE(aoParar, naImpressao + 6);
    EXPECT_TRUE(QFile::exists(caminho));
}

TEST_P(ComandosDuranteOLaco, AlterarEncerraOLacoEAbreOsParametrosUmaVez) {
    Simulador& a = Abrir();
    int leituras = 0, parametros = 0, aoLiberar = -1, naJanelaParametros = -1;
    const auto leitura = [&](QDialog* janela) {
        ++leituras;
        EXPECT_EQ(janela, FormPomekLer);
        dialogos_.EsperarModal([&](QDialog* j) {
            ++parametros;
            EXPECT_NE(j, FormPomekLer);
            naJanelaParametros = a.QuantidadeRequisicoes();
            // The parameter command's own question comes unless the register's cursor is at its end.
            // Whatever code the parameter flow leaves (the older models' sets the device choice's,
            // their window's own close not running here), the reading window's close after it
            // leaves for the main window: no device choice follows.
            dialogos_.EsperarMensagem(plataforma::BotaoNao, QStringLiteral("outro medidor"));
            return int(QDialog::Rejected);
        });
        LigarRetendo(
            a,
            [&] {
                FormPomekLer->SpeedButtonAlterarClick();
                // The switch, shown off now, and "Ler" of the main window: no second loop.
                EXPECT_TRUE(FormPomekLer->BOT_DESLIGADO->isVisibleTo(FormPomekLer));
                FormPomekLer->BOT_DESLIGADO->click();
                FormMain->BitBtnLer->click();
                EXPECT_EQ(parametros, 0);
            },
            aoLiberar);
        EXPECT_EQ(parametros, 0);   // not inside the loop
        // From the window's own event loop once the loop has returned: the parameter window,
        // then the reading window closes.
        EXPECT_TRUE(teste::EsperarAte([] { return !FormPomekLer->isVisible(); }));
        return int(QDialog::Rejected);
    };
    dialogos_.EsperarModal(leitura);
    a.LimparRequisicoes();
    FormMain->BitBtnLer->click();
    EXPECT_TRUE(teste::EsperarAte([&] { return dialogos_.Pendentes() == 0; }));
    EXPECT_EQ(parametros, 1);
    ASSERT_GE(aoLiberar, 1);
    // The loop ended within one request of the release, and nothing was sent afterwards.
    EXPECT_LE(naJanelaParametros - aoLiberar, 1);
    EXPECT_EQ(a.QuantidadeRequisicoes(), naJanelaParametros);
    EXPECT_EQ(leituras, 1);
    for (const teste::DialogoMostrado& d : dialogos_.Mostrados())
        EXPECT_TRUE(d.tipo == teste::DialogoMostrado::Modal || d.texto.contains(QStringLiteral("outro medidor")))
            << qPrintable(d.texto);
    EXPECT_LE(dialogos_.Pendentes(), 1);
    dialogos_.Limpar();
}

TEST_P(ComandosDuranteOLaco, ZerarEscreveComAJanelaAbertaEOLacoSegue) {
    Simulador& a = Abrir();
    int aoLiberar = -1, naJanela = -1, aoFechar = -1, aoParar = -1;
    dialogos_.EsperarModal([&](QDialog*) {
        dialogos_.EsperarModal([&](QDialog* janela) {
            EXPECT_EQ(janela, JanelaZerar());
            naJanela = a.QuantidadeRequisicoes();
            dialogos_.EsperarMensagem(plataforma::BotaoSim, QStringLiteral("zerar"));
            dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Comando enviado para o dispositivo!"));
            if (GetParam().dc) {
                FormZerarDC->SpeedButtonSelecionarTodos->click();
                FormZerarDC->BitBtnZerar->click();
            } else {
                FormZerarUm->BitBtnTodos->click();
                FormZerarUm->BitBtnZerar->click();
            }
            // Written at once, with the window open.
            EXPECT_TRUE(Escreveu(Desde(a, naJanela)));
            EXPECT_EQ(dialogos_.Pendentes(), 0);
            aoFechar = a.QuantidadeRequisicoes();
            DesligarApos(a, aoFechar, 6);
            return int(QDialog::Rejected);
        });
        LigarRetendo(a, [] { FormPomekLer->SpeedButtonZerarClick(); }, aoLiberar);
        aoParar = a.QuantidadeRequisicoes();
        return FecharLeitura();
    });
    FormMain->BitBtnLer->click();
    EXPECT_EQ(dialogos_.Pendentes(), 0);
    ASSERT_GE(aoLiberar, 1);
    // Shown right after the held request, before the loop's next one.
    EXPECT_EQ(naJanela, aoLiberar);
    EXPECT_GE(aoParar, aoFechar + 6);
    EXPECT_FALSE(Escreveu(Desde(a, aoFechar)));
}

TEST_P(ComandosDuranteOLaco, ZerarECancelarNaoEscreve) {
    Simulador& a = Abrir();
    int aoLiberar = -1, naJanela = -1;
    dialogos_.EsperarModal([&](QDialog*) {
        dialogos_.EsperarModal([&](QDialog*) {
            naJanela = a.QuantidadeRequisicoes();
            if (GetParam().dc)
                FormZerarDC->SpeedButtonSelecionarTodos->click();
            else
                FormZerarUm->BitBtnTodos->click();
            {
                // Another window's request waits: the click waits too, and the window is
                // cancelled meanwhile.
                const RequisicaoEmCurso outra;
                (GetParam().dc ? FormZerarDC->BitBtnZerar : FormZerarUm->BitBtnZerar)->click();
                (GetParam().dc ? FormZerarDC->BitBtnCancelar : FormZerarUm->BitBtnCancelar)->click();
            }
            if (ComunicacaoDesligada == 0)
                FormPomekLer->BOT_DESLIGADOClick();
            return int(QDialog::Rejected);
        });
        LigarRetendo(a, [] { FormPomekLer->SpeedButtonZerarClick(); }, aoLiberar);
        return FecharLeitura();
    });
    FormMain->BitBtnLer->click();
    EXPECT_EQ(dialogos_.Pendentes(), 0);
    ASSERT_GE(naJanela, 1);
    EXPECT_FALSE(Escreveu(Desde(a, naJanela)));
    // No question, no message: only the two windows.
    SoJanelas();
}

INSTANTIATE_TEST_SUITE_P(
    Familias, ComandosDuranteOLaco,
    ::testing::Values(FamiliaComandos{"classico", k148, false}, FamiliaComandos{"analisador", k161, false},
                      FamiliaComandos{"lumbra", {"lumbra-176.txt", 17676}, false},
                      FamiliaComandos{"xelor", {"xelor-242.txt", 24242}, false},
                      FamiliaComandos{"ac_novo", {"lumbra-ac.txt", 24301}, false},
                      FamiliaComandos{"dc", {"lumbra-dc-244.txt", 24424}, true}),
    [](const ::testing::TestParamInfo<FamiliaComandos>& info) { return std::string(info.param.nome); });

} // namespace
