// The communication test end to end: all devices in turn or one chosen device, the counters
// per device, pause and resume with the start counter, against simulated devices on
// 127.0.0.x.
#include "LacoJanelaTeste.h"
#include "support/DispositivoTeste.h"
#include "support/TimeoutsTeste.h"
#include "support/VarreduraComandos.h"

#include "core/DispositivoAtual.h"
#include "core/Principal.h"
#include "core/Requisicoes.h"
#include "core/Sobre.h"
#include "core/SelecioneDisp.h"
#include "platform/Grade.h"

#include <QAction>
#include <QMouseEvent>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QToolButton>

namespace {

using teste::RequisicaoRegistrada;

// Requests of one function that reached the simulator, and the unit ids they addressed.
QList<uint8_t> Unidades(const teste::Simulador& sim, uint8_t funcao) {
    QList<uint8_t> unidades;
    for (const RequisicaoRegistrada& r : sim.Requisicoes())
        if (r.funcao == funcao)
            unidades << r.unidade;
    return unidades;
}

QString Celula(int col, int row) { return FormTestarTodos->StringGridTeste->Cells(col, row); }

QStringList Linha(int row) {
    QStringList celulas;
    for (int col = 0; col < 8; ++col)
        celulas << Celula(col, row);
    return celulas;
}

class TestarTodos : public teste::LacoJanelaTeste {
protected:
    // Starts the test through `iniciar` and presses "Pausa" at the first turn on which
    // `quando` holds; true when it did.
    bool RodarAtePausar(const std::function<void()>& iniciar, const std::function<bool()>& quando) {
        bool pausou = false;
        Rodar(iniciar, [&] {
            if (!pausou && quando()) {
                pausou = true;
                FormTestarTodos->SpeedButtonPausa->click();
            }
        });
        return pausou;
    }
};

TEST_F(TestarTodos, TodosComUmDesligadoPausaERetomada) {
    auto& a = Dispositivo(2, 1, 11, 1);
    a.DefinirPartidas(1, 7);
    a.DefinirStatusExcecao(1, 42);
    auto& c = Dispositivo(4, 1, 33, 1);
    c.DefinirStatusExcecao(1, 3);
    Cadastrar({11, a.Endereco(), 1});
    Cadastrar({22, Inalcancavel(3), 1});
    Cadastrar({33, c.Endereco(), 1});

    ASSERT_TRUE(RodarAtePausar([] { FormMain->MenuTestarTodosClick(); },
                               [&] { return Celula(3, 3) == QLatin1String("2"); }));
    EXPECT_EQ(EstadoLeitura, kLeituraPausada);
    EXPECT_TRUE(FormTestarTodos->isVisible());
    EXPECT_FALSE(FormMain->isVisible());
    EXPECT_EQ(FormTestarTodos->SpeedButtonPausa->text(), QStringLiteral("Reiniciar"));
    EXPECT_EQ(Linha(0), QStringList({"Série", "Endereço IP", "Estado", "Leituras", "Erros", "OK", "Partidas Inicio",
                                     "Partidas Final"}));
    EXPECT_EQ(FormTestarTodos->StringGridTeste->RowCount(), 4);
    // The start counter of the first device, read once, fills column 6 of every row.
    const QStringList inicio = {"11", a.Endereco(), "42"};
    EXPECT_EQ(Linha(1).mid(0, 3), inicio);
    EXPECT_EQ(Linha(1).mid(4, 3), QStringList({"0", "100,0%", "7"}));
    EXPECT_EQ(Linha(2).mid(0, 3), QStringList({"22", QStringLiteral("127.0.0.3"), "ERRO"}));
    EXPECT_EQ(Celula(4, 2), Celula(3, 2));
    EXPECT_EQ(Linha(2).mid(5, 2), QStringList({"0,0%", "7"}));
    EXPECT_EQ(Linha(3).mid(0, 3), QStringList({"33", c.Endereco(), "3"}));
    EXPECT_EQ(Linha(3).mid(4, 3), QStringList({"0", "100,0%", "7"}));
    EXPECT_GE(Celula(3, 1).toInt(), 2);
    for (uint8_t unidade : Unidades(c, 0x07))
        EXPECT_EQ(unidade, 1);

    // Resuming empties the grid, restarts the counters and reads the start counter again.
    a.DefinirPartidas(1, 8);
    const qsizetype lidasAntes = Unidades(a, 0x75).size();
    bool fechou = false;
    Rodar([] { FormTestarTodos->SpeedButtonPausaClick(); },
          [&] {
              if (fechou || Unidades(a, 0x75).size() == lidasAntes || Celula(3, 1).isEmpty())
                  return;
              EXPECT_EQ(FormTestarTodos->SpeedButtonPausa->text(), QStringLiteral("Pausa"));
              EXPECT_EQ(Celula(3, 1), QStringLiteral("1"));
              EXPECT_EQ(Celula(6, 1), QStringLiteral("8"));
              fechou = true;
              FormTestarTodos->SpeedButtonFechar->click();
          });
    ASSERT_TRUE(fechou);
    EXPECT_EQ(EstadoLeitura, kLeituraSair);
    EXPECT_FALSE(FormTestarTodos->isVisible());
    EXPECT_TRUE(FormMain->isVisible());
    for (int row = 1; row < FormTestarTodos->StringGridTeste->RowCount(); ++row)
        EXPECT_EQ(Linha(row).join(QString()), QString()) << row;
}

TEST_F(TestarTodos, PausadoContinuaReiniciarAoVoltarDeMinimizado) {
    auto& a = Dispositivo(2, 1, 11, 1);
    Cadastrar({11, a.Endereco(), 1});
    ASSERT_TRUE(RodarAtePausar([] { FormMain->MenuTestarTodosClick(); },
                               [&] { return Celula(3, 1).toInt() >= 1; }));
    ASSERT_EQ(FormTestarTodos->SpeedButtonPausa->text(), QStringLiteral("Reiniciar"));
    const QString leituras = Celula(3, 1);

    // Minimised and restored by the window system: still paused, as it was.
    FormTestarTodos->showMinimized();
    QCoreApplication::processEvents();
    FormTestarTodos->showNormal();
    QCoreApplication::processEvents();
    EXPECT_EQ(EstadoLeitura, kLeituraPausada);
    EXPECT_EQ(FormTestarTodos->SpeedButtonPausa->text(), QStringLiteral("Reiniciar"));
    EXPECT_TRUE(FormTestarTodos->SpeedButtonPausa->isChecked());
    EXPECT_EQ(LerPartidasInicio, 0);
    EXPECT_EQ(Celula(3, 1), leituras);

    FormTestarTodos->SpeedButtonFechar->click();
    EXPECT_EQ(EstadoLeitura, kLeituraSair);
}

TEST_F(TestarTodos, FecharDuranteARequisicaoNaoEscreveNaGradeLimpa) {
    auto& a = Dispositivo(2, 1, 11, 1);
    Cadastrar({11, a.Endereco(), 1});
    a.DefinirFalha(teste::Falha::Reter, 0, -1, 0x07);
    bool fechou = false;
    Rodar([] { FormMain->MenuTestarTodosClick(); },
          [&] {
              if (fechou || Unidades(a, 0x07).isEmpty())
                  return;
              // The status request is waiting for its reply when the window closes.
              fechou = true;
              FormTestarTodos->SpeedButtonFechar->click();
              a.LiberarRetida();
          });
    ASSERT_TRUE(fechou);
    EXPECT_EQ(EstadoLeitura, kLeituraSair);
    for (int row = 1; row < FormTestarTodos->StringGridTeste->RowCount(); ++row)
        EXPECT_EQ(Linha(row).join(QString()), QString()) << row;
}

TEST_F(TestarTodos, BotaoTestaTodosComAJanelaPrincipalNaTela) {
    auto& a = Dispositivo(2, 1, 11, 1);
    Cadastrar({11, a.Endereco(), 1});
    bool principalVisivel = false;
    bool fechou = false;
    Rodar([] { FormMain->BitBtnTestarTodosClick(); },
          [&] {
              if (fechou || Celula(3, 1).isEmpty())
                  return;
              principalVisivel = FormMain->isVisible();
              fechou = true;
              FormTestarTodos->SpeedButtonFechar->click();
          });
    ASSERT_TRUE(fechou);
    EXPECT_TRUE(principalVisivel);
    EXPECT_EQ(EstadoLeitura, kLeituraSair);
    EXPECT_FALSE(FormTestarTodos->isVisible());
}

TEST_F(TestarTodos, UmDispositivoNoEnderecoQueRespondeEReinicioDuranteOTeste) {
    auto& a = Dispositivo(2, 1, 11, 1);
    // Registered as unit 1, the device answers its serial number as unit 9.
    auto& c = Dispositivo(4, 9, 33, 1);
    c.DefinirPartidas(9, 5);
    Cadastrar({11, a.Endereco(), 1});
    Cadastrar({33, c.Endereco(), 1});
    DefinirUltimoIP(a.Endereco());
    // The main window's socket is on the other device.
    Clicar(0);
    ASSERT_TRUE(SocketAtivo());
    const int pedidosA = a.QuantidadeRequisicoes();
    dialogos_.EsperarModal([this](QDialog* janela) {
        EXPECT_EQ(janela, FormSelecioneDisp);
        EXPECT_EQ(janela->windowTitle(), QStringLiteral("Testar - Selecione dispositivo"));
        EXPECT_TRUE(Medidor()->IrParaLinha(1));
        FormSelecioneDisp->BitBtnSelecionarClick();
        return int(QDialog::Accepted);
    });
    // The choice selects the device as a click on its row does: its parameters, asked at unit
    // 1 as its model is addressed, find no such unit.
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Não foi possível comunicar com o medidor!"));

    bool pausou = false;
    Rodar([] { FormMain->MenuTestarUmClick(); },
          [&] {
              if (!pausou && Celula(3, 1).toInt() >= 3) {
                  // The device restarts during the test.
                  c.DefinirPartidas(9, 6);
                  pausou = true;
                  FormTestarTodos->SpeedButtonPausa->click();
              }
          });
    ASSERT_TRUE(pausou);
    EXPECT_EQ(EstadoLeitura, kLeituraPausada);
    // Row 1 rewritten at every test; the counters kept growing.
    EXPECT_EQ(FormTestarTodos->StringGridTeste->RowCount(), 2);
    EXPECT_EQ(Linha(1).mid(0, 3), QStringList({"33", c.Endereco(), "0"}));
    EXPECT_GE(Celula(3, 1).toInt(), 3);
    EXPECT_EQ(Linha(1).mid(4), QStringList({"0", "100,0%", "5", "6"}));
    // Every test went to this device at the unit id it answered with, none to the other.
    EXPECT_EQ(a.QuantidadeRequisicoes(), pedidosA);
    const QList<uint8_t> unidades = Unidades(c, 0x07);
    EXPECT_GE(unidades.size(), 3);
    for (uint8_t unidade : unidades)
        EXPECT_EQ(unidade, 9);

    FormTestarTodos->SpeedButtonFechar->click();
    EXPECT_EQ(EstadoLeitura, kLeituraSair);
    EXPECT_FALSE(FormTestarTodos->isVisible());
    EXPECT_TRUE(FormMain->isVisible());
    EXPECT_EQ(Celula(3, 1), QString());
}

// The test of one device is for that device, across all its passes: once another device is
// current (however that came about), the test stops there, paused, and neither its next pass
// nor anything else of it reaches the device now current. Started from the menu, or restarted
// with "Reiniciar".
TEST_F(TestarTodos, UmDispositivoParaQuandoOutroSeTornaOAtual) {
    auto& a = Dispositivo(2, 1, 11, 1);
    auto& c = Dispositivo(4, 1, 33, 1);
    Cadastrar({11, a.Endereco(), 1});
    Cadastrar({33, c.Endereco(), 1});
    for (const bool reiniciado : {false, true}) {
        SCOPED_TRACE(reiniciado ? "reiniciado" : "pelo menu");
        Clicar(0);
        ASSERT_EQ(IPAtual, a.Endereco());
        dialogos_.EsperarModal([this](QDialog* janela) {
            EXPECT_EQ(janela, FormSelecioneDisp);
            EXPECT_TRUE(Medidor()->IrParaLinha(0));
            FormSelecioneDisp->BitBtnSelecionarClick();
            return int(QDialog::Accepted);
        });
        int testesDeA = -1;
        const int pedidosDeC = c.QuantidadeRequisicoes();
        // Device c made current while the test of a runs: a pass ends, the next would start.
        const auto trocar = [&] {
            if (testesDeA >= 0 || Unidades(a, 0x07).size() < 3)
                return false;
            testesDeA = int(Unidades(a, 0x07).size());
            auto d = teste::Atual();
            d->NSerie = 33;
            d->IP = c.Endereco();
            return true;
        };
        if (reiniciado) {
            ASSERT_TRUE(RodarAtePausar([] { FormMain->MenuTestarUmClick(); },
                                       [&] { return Unidades(a, 0x07).size() >= 1; }));
            Rodar([] { FormTestarTodos->SpeedButtonPausaClick(); }, [&] { trocar(); });
        } else {
            Rodar([] { FormMain->MenuTestarUmClick(); }, [&] { trocar(); });
        }
        ASSERT_GE(testesDeA, 3);
        EXPECT_LE(int(Unidades(a, 0x07).size()) - testesDeA, 1);
        EXPECT_EQ(c.QuantidadeRequisicoes(), pedidosDeC);
        EXPECT_EQ(EstadoLeitura, kLeituraPausada);
        EXPECT_TRUE(FormTestarTodos->isVisible());
        EXPECT_EQ(FormTestarTodos->SpeedButtonPausa->text(), QStringLiteral("Reiniciar"));
        FormTestarTodos->SpeedButtonFechar->click();
        EXPECT_FALSE(FormTestarTodos->isVisible());
        EXPECT_EQ(c.QuantidadeRequisicoes(), pedidosDeC);
        LimparEntreCasos({&a, &c});
    }
}

TEST_F(TestarTodos, DepoisDoTesteOsComandosVaoAoDispositivoAtual) {
    // The test leaves the socket on a device it tested; a command to the current device must
    // then reach the current device (the one selected before), not another one.
    struct Caso {
        const char* nome;
        void (TFormMain::*comando)();
        bool pausar;   // paused first (the main window may be hidden then), closed afterwards
    };
    const Caso casos[] = {
        {"botão, fechado durante o teste", &TFormMain::BitBtnTestarTodosClick, false},
        {"botão, pausado e fechado", &TFormMain::BitBtnTestarTodosClick, true},
        {"menu, pausado e fechado", &TFormMain::MenuTestarTodosClick, true},
    };
    auto& atual = Dispositivo(2, 1, 11, 1);
    auto& x = Dispositivo(3, 1, 22, 1);
    auto& y = Dispositivo(4, 1, 33, 1);
    Cadastrar({11, atual.Endereco(), 1});
    Cadastrar({22, x.Endereco(), 1});
    Cadastrar({33, y.Endereco(), 1});
    teste::TimeoutsCurtosSemResposta({&atual, &x, &y});
    const auto Coils92 = [](const teste::Simulador& sim) {
        int n = 0;
        for (const RequisicaoRegistrada& r : sim.Requisicoes())
            n += r.funcao == 5 && r.endereco == 91;
        return n;
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Clicar(0);
        ASSERT_EQ(NSerieAtual, 11);
        bool parou = false;
        Rodar([&] { (FormMain->*c.comando)(); },
              [&] {
                  // Stopped between the tests of the second and the third device, so the socket
                  // is on one of them.
                  if (parou || Celula(3, 2).toInt() <= Celula(3, 3).toInt())
                      return;
                  parou = true;
                  (c.pausar ? FormTestarTodos->SpeedButtonPausa : FormTestarTodos->SpeedButtonFechar)->click();
              });
        ASSERT_TRUE(parou);
        if (c.pausar)
            FormTestarTodos->SpeedButtonFechar->click();
        ASSERT_TRUE(FormMain->isVisible());
        ASSERT_FALSE(FormTestarTodos->isVisible());

        for (auto* sim : {&atual, &x, &y})
            sim->LimparRequisicoes();
        dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Coil 92 enviado para o dispositivo selecionado!"));
        FormMain->menuCoilLinkCheck->trigger();
        int recebidos = 0;
        for (const auto& [sim, serie] : {std::pair{&atual, 11}, std::pair{&x, 22}, std::pair{&y, 33}}) {
            if (Coils92(*sim) == 0)
                continue;
            ++recebidos;
            EXPECT_EQ(sim->Endereco(), IPAtual);
            EXPECT_EQ(serie, NSerieAtual);
        }
        EXPECT_EQ(recebidos, 1);
        EXPECT_EQ(dialogos_.Pendentes(), 0);
        LimparEntreCasos();
    }
}

TEST_F(TestarTodos, TodosCadaUmNaPropriaUnidade) {
    // A model 147 (always unit 1) and a model 176 at its own unit 5, in either order: the
    // unit found for the first device must not address the other.
    struct Caso {
        const char* nome;
        bool primeiro176;
    };
    const Caso casos[] = {{"147 primeiro", false}, {"176 primeiro", true}};
    auto& m147 = Dispositivo(2, 1, 11, 147);
    auto& m176 = Dispositivo(3, 5, 22, 176);
    m147.DefinirStatusExcecao(1, 4);
    m176.DefinirStatusExcecao(5, 9);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const teste::LinhaMedidor l147{11, m147.Endereco(), 147, 0, 0, 1};
        const teste::LinhaMedidor l176{22, m176.Endereco(), 176, 0, 0, 5};
        Cadastrar(c.primeiro176 ? l176 : l147);
        Cadastrar(c.primeiro176 ? l147 : l176);
        const int linha147 = c.primeiro176 ? 2 : 1;
        const int linha176 = c.primeiro176 ? 1 : 2;

        ASSERT_TRUE(RodarAtePausar([] { FormMain->MenuTestarTodosClick(); },
                                   [&] { return Celula(3, 1).toInt() >= 2 && Celula(3, 2).toInt() >= 2; }));
        EXPECT_EQ(Linha(linha147).mid(0, 3), QStringList({"11", m147.Endereco(), "4"}));
        EXPECT_EQ(Linha(linha176).mid(0, 3), QStringList({"22", m176.Endereco(), "9"}));
        for (int row : {1, 2})
            EXPECT_EQ(Linha(row).mid(4, 2), QStringList({"0", "100,0%"})) << row;
        const QList<uint8_t> unidades147 = Unidades(m147, 0x07);
        const QList<uint8_t> unidades176 = Unidades(m176, 0x07);
        EXPECT_GE(unidades147.size(), 2);
        EXPECT_GE(unidades176.size(), 2);
        for (uint8_t unidade : unidades147)
            EXPECT_EQ(unidade, 1);
        for (uint8_t unidade : unidades176)
            EXPECT_EQ(unidade, 5);
        FormTestarTodos->SpeedButtonFechar->click();
        ASSERT_NO_FATAL_FAILURE(LimparEntreCasos({&m147, &m176}, kFecharSocket | kEsvaziarCadastro));
    }
}

TEST_F(TestarTodos, UnidadeForaDoQuadroEFalhaSemPedido) {
    // Unit id 261 does not fit a frame; cut to a byte it would be 5, where the device answers.
    auto& sim = Dispositivo(2, 5, 22, 176);
    Cadastrar({22, sim.Endereco(), 176, 0, 0, 261});
    ASSERT_TRUE(RodarAtePausar([] { FormMain->MenuTestarTodosClick(); },
                               [&] { return Celula(3, 1).toInt() >= 2; }));
    EXPECT_EQ(Celula(2, 1), QStringLiteral("ERRO"));
    EXPECT_EQ(Celula(4, 1), Celula(3, 1));
    EXPECT_TRUE(Unidades(sim, 0x07).isEmpty());
    FormTestarTodos->SpeedButtonFechar->click();
}

TEST_F(TestarTodos, RegistroDe260LinhasTestaTodas) {
    // Many rows on one simulated address keep the walk fast; written in one transaction and
    // without waiting for the disk, which the register rows of this test do not need.
    auto& sim = Dispositivo(2, 1, 1, 1);
    QSqlDatabase db = QSqlDatabase::database(DataModule1->NomeConexao());
    ASSERT_TRUE(QSqlQuery(db).exec(QStringLiteral("PRAGMA synchronous = OFF")));
    ASSERT_TRUE(db.transaction());
    QSqlQuery insercao(db);
    ASSERT_TRUE(insercao.prepare(QStringLiteral("INSERT INTO medidor (NSerie, IPCLIENT, Modelo, EndModbus) VALUES (?, ?, 1, 1)")));
    for (int i = 1; i <= 260; ++i) {
        insercao.addBindValue(i);
        insercao.addBindValue(sim.Endereco());
        ASSERT_TRUE(insercao.exec()) << insercao.lastError().text().toStdString();
    }
    ASSERT_TRUE(db.commit());
    ASSERT_TRUE(Medidor()->Refresh());
    ASSERT_EQ(Medidor()->RecordCount(), 260);
    // Nothing here looks at pixels: without redrawing both grids after every device (the
    // register's after each of its reloads) the walk takes a fraction of the time.
    FormMain->setUpdatesEnabled(false);
    FormTestarTodos->setUpdatesEnabled(false);

    bool pausou = false;
    // 257 connections, each marking its row in the register, under the sanitizers and a busy
    // machine (over 90 s seen with every core taken): minutes before the loop counts as stuck.
    Rodar([] { FormMain->MenuTestarTodosClick(); },
          [&] {
              // The second pass has begun on row 1.
              if (!pausou && Celula(3, 1) == QLatin1String("2")) {
                  pausou = true;
                  FormTestarTodos->SpeedButtonPausa->click();
              }
          },
          600000);
    ASSERT_TRUE(pausou);
    TStringGrid* grade = FormTestarTodos->StringGridTeste;
    EXPECT_EQ(grade->RowCount(), 261);
    // Every row tested once in the first pass, each on its own counters; the pause waits
    // for the request in progress, so row 2 may have had its second test.
    EXPECT_TRUE(Celula(3, 2) == QLatin1String("1") || Celula(3, 2) == QLatin1String("2")) << Celula(3, 2).toStdString();
    for (int row = 2; row <= 260; ++row) {
        EXPECT_EQ(Linha(row).mid(0, 2), QStringList({QString::number(row), sim.Endereco()})) << row;
        if (row > 2) {
            EXPECT_EQ(Celula(3, row), QStringLiteral("1")) << row;
        }
        EXPECT_EQ(Linha(row).mid(4, 2), QStringList({"0", "100,0%"})) << row;
    }
    FormTestarTodos->SpeedButtonFechar->click();
}

// The test of every device talks to each one as itself: each device gets only its own
// requests (at its own unit id, or by its own serial number), whether the test is paused or
// closed midway or a device stays silent on the way. Afterwards the current device is the one
// it was, field by field, the grid is back on its row and the last selected address is the one
// it was.
TEST_F(TestarTodos, CadaDispositivoComoEleEOAtualComoEra) {
    enum class Modo { Pausado, Fechado, UmMudo };
    const std::pair<Modo, const char*> modos[] = {
        {Modo::Pausado, "pausado"}, {Modo::Fechado, "fechado no meio"}, {Modo::UmMudo, "um mudo no caminho"}};
    for (const auto& [modo, nome] : modos) {
        SCOPED_TRACE(nome);
        const TresDispositivos t = TresComOSegundoAtual(modo == Modo::UmMudo);
        for (int i = 0; i < 3; ++i)
            t.sim[i]->DefinirPartidas(t.unidade[i], uint16_t(100 + i));
        bool parou = false;
        Rodar(
            [] {
                FormTestarTodos->show();
                EstadoLeitura = kLeituraEmLaco;
                while (EstadoLeitura == kLeituraEmLaco)
                    TestarComunicacao(FormTestarTodos, 0);
            },
            [&] {
                // Paused once every device was tested; closed midway, with the second one
                // tested; the silent one once it has failed and the first is tested again.
                const bool pronto = modo == Modo::Fechado ? !Celula(3, 2).isEmpty()
                                    : modo == Modo::Pausado ? !Celula(3, 3).isEmpty()
                                                            : Celula(4, 3).toInt() >= 1 &&
                                                                  Celula(3, 1).toInt() >= 2;
                if (parou || !pronto)
                    return;
                parou = true;
                (modo == Modo::Fechado ? FormTestarTodos->SpeedButtonFechar : FormTestarTodos->SpeedButtonPausa)
                    ->click();
            });
        ASSERT_TRUE(parou);
        if (modo == Modo::Pausado) {
            // The start counter read on pausing is the device of the row the test stood on.
            EXPECT_EQ(EstadoLeitura, kLeituraPausada);
            EXPECT_FALSE(Celula(7, 1).isEmpty());
            EXPECT_NE(Celula(7, 1), QStringLiteral("ERRO"));
        }
        ConferirAtualComoEra(t);
        for (int i = 0; i < 3; ++i) {
            const QByteArray porSerie = QuadroLerPartidasPorSerie(uint32_t(t.serie[i])).mid(6);
            int proprias = 0;
            for (const RequisicaoRegistrada& r : t.sim[i]->Requisicoes()) {
                const bool suaUnidade = r.unidade == t.unidade[i];
                const bool suaSerie = r.unidade == 0 && r.bytes.mid(6) == porSerie;
                EXPECT_TRUE(suaUnidade || suaSerie)
                    << t.sim[i]->Endereco().toStdString() << " function " << int(r.funcao) << " unit " << int(r.unidade);
                proprias += suaUnidade && r.funcao == 0x07;
            }
            if (modo != Modo::Fechado || i < 2) {
                EXPECT_GE(proprias, 1) << t.sim[i]->Endereco().toStdString();
            }
        }
        if (FormTestarTodos->isVisible())
            FormTestarTodos->SpeedButtonFechar->click();
        EXPECT_EQ(EstadoLeitura, kLeituraSair);
    }
}

// While the test runs beside the main window, every command of the main window is answered at
// once with why nothing happens (the test must be paused or closed first) and the grid is
// greyed; nothing the operator clicked meanwhile opens once the test is paused or closed, and
// the current device stays the one it was. Paused, the commands act again.
TEST_F(TestarTodos, ComandosDaPrincipalRespondidosDuranteOTeste) {
    auto& a = Dispositivo(2, 1, 11, 1);
    auto& b = Dispositivo(3, 1, 22, 1);
    Cadastrar({11, a.Endereco(), 1});
    Cadastrar({22, b.Endereco(), 1});
    Clicar(0);
    ASSERT_EQ(NSerieAtual, 11);
    const ::Dispositivo antes = ::DispositivoAtual();
    // As after the login: the menus enabled.
    principal::HabilitarMenus(true);
    teste::VarreduraComandos varredura(
        dialogos_, teste::ComandosDaPrincipal(QStringLiteral("Pause ou feche o teste antes de usar este comando.")));
    ASSERT_GE(varredura.Quantos(), 40u);
    const auto Leituras = [](const teste::Simulador& sim) {
        int n = 0;
        for (const RequisicaoRegistrada& r : sim.Requisicoes())
            n += r.funcao == 0x07;
        return n;
    };
    bool pausou = false;
    bool gradeCinza = false;
    int leiturasAoClicarNaGrade = -1;
    Rodar([] { FormMain->BitBtnTestarTodosClick(); },
          [&] {
              if (Celula(3, 2).isEmpty() || pausou)
                  return;
              if (!varredura.Terminada()) {
                  varredura.Passo();
                  return;
              }
              if (leiturasAoClicarNaGrade < 0) {
                  // A click on the other device's row: the grid is greyed, nothing is kept.
                  gradeCinza = !FormMain->DBGridCadastro->isEnabled();
                  QWidget* area = FormMain->DBGridCadastro->viewport();
                  const QPointF ponto =
                      QRectF(FormMain->DBGridCadastro->visualRect(FormMain->DBGridCadastro->model()->index(1, 0))).center();
                  for (QEvent::Type tipo : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
                      QCoreApplication::postEvent(
                          area, new QMouseEvent(tipo, ponto, area->mapToGlobal(ponto), Qt::LeftButton,
                                                tipo == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                                                Qt::NoModifier));
                  leiturasAoClicarNaGrade = Leituras(a) + Leituras(b);
                  return;
              }
              // The test went on after the click, then it is paused.
              if (Leituras(a) + Leituras(b) < leiturasAoClicarNaGrade + 2)
                  return;
              pausou = true;
              FormTestarTodos->SpeedButtonPausa->click();
          });
    ASSERT_TRUE(pausou);
    EXPECT_TRUE(gradeCinza);
    EXPECT_EQ(EstadoLeitura, kLeituraPausada);
    // Nothing was kept for the pause: no window, no box, no selection runs now.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_TRUE(ComandoImediato());
    for (const teste::DialogoMostrado& d : dialogos_.Mostrados())
        EXPECT_TRUE(teste::MostradoPelaVarredura(d)) << qPrintable(d.texto);
    EXPECT_EQ(dialogos_.Mostrados().size(), qsizetype(varredura.Quantos()));
    EXPECT_TRUE(FormMain->DBGridCadastro->isEnabled());
    EXPECT_TRUE(::DispositivoAtual() == antes);

    // Paused, the main window's commands act: "Sobre" opens its window.
    dialogos_.EsperarModal([](QDialog* janela) {
        EXPECT_EQ(janela, FormSobre);
        return int(QDialog::Rejected);
    });
    FormMain->MenuSobre->trigger();
    EXPECT_TRUE(teste::EsperarAte([&] { return dialogos_.Pendentes() == 0; }));
    FormTestarTodos->SpeedButtonFechar->click();
    EXPECT_FALSE(FormTestarTodos->isVisible());
    EXPECT_TRUE(::DispositivoAtual() == antes);
}

// What "Pausa" and "Reiniciar" do and how the window ends are its own: a code another window
// left in between (the energy window's close, a removal's 0) changes none of it.
TEST_F(TestarTodos, PausaEReinicioPeloEstadoDaPropriaJanela) {
    auto& a = Dispositivo(2, 1, 11, 1);
    Cadastrar({11, a.Endereco(), 1});
    const auto Testes = [&a] {
        int n = 0;
        for (const RequisicaoRegistrada& r : a.Requisicoes())
            n += r.funcao == 0x07;
        return n;
    };
    for (const int32_t deixado : {int32_t(kLeituraSair), int32_t(0), int32_t(kLeituraEmLaco)}) {
        SCOPED_TRACE(deixado);
        ASSERT_TRUE(RodarAtePausar([] { FormMain->BitBtnTestarTodosClick(); },
                                   [&] { return Celula(3, 1).toInt() >= 1; }));
        ASSERT_EQ(FormTestarTodos->SpeedButtonPausa->text(), QStringLiteral("Reiniciar"));
        // Another window's ending leaves its code behind.
        EstadoLeitura = deixado;
        const int antes = Testes();
        bool reiniciou = false;
        Rodar([] { FormTestarTodos->SpeedButtonPausa->click(); },
              [&] {
                  if (reiniciou || Testes() < antes + 2)
                      return;
                  reiniciou = true;
                  EXPECT_EQ(FormTestarTodos->SpeedButtonPausa->text(), QStringLiteral("Pausa"));
                  FormTestarTodos->SpeedButtonPausa->click();
              });
        EXPECT_TRUE(reiniciou);
        EXPECT_EQ(FormTestarTodos->SpeedButtonPausa->text(), QStringLiteral("Reiniciar"));
        EXPECT_EQ(EstadoLeitura, kLeituraPausada);
        // The window system's close ends it as its button does, whatever code was left.
        EstadoLeitura = deixado;
        FormTestarTodos->close();
        EXPECT_FALSE(FormTestarTodos->isVisible());
        EXPECT_EQ(EstadoLeitura, kLeituraSair);
        for (int row = 1; row < FormTestarTodos->StringGridTeste->RowCount(); ++row)
            EXPECT_EQ(Linha(row).join(QString()), QString()) << row;
        EXPECT_TRUE(FormMain->isVisible());
        const int aoFechar = a.QuantidadeRequisicoes();
        QCoreApplication::processEvents();
        EXPECT_EQ(a.QuantidadeRequisicoes(), aoFechar);
    }
}

} // namespace
