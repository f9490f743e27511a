// The loops that run until the operator stops them, tried as an operator would against the
// meter of tools/mapas/medidor-148.txt (it has the motor module): the module's "Read" started in
// the reading window outlives that window, and while a loop holds the line every command of
// every window on screen acts, is greyed or is answered at once; nothing opens by itself when
// the loop ends.
#include "app/MapasServidosTeste.h"

#include "app/Inicio.h"

#include "core/LacoOperador.h"
#include "core/Selecao.h"
#include "core/Requisicoes.h"
#include "devices/LerEnergia.h"
#include "devices/TestarTodos.h"
#include "devices/Zerar.h"
#include "minmax/MinMax.h"
#include "motor/DravikSocContadorErro.h"
#include "motor/dravik.h"
#include "platform/Dialogos.h"
#include "reading/Delta.h"
#include "reading/PomekLer.h"
#include "support/Espera.h"
#include "support/FormasDeFechar.h"
#include "support/VarreduraComandos.h"

#include <QDeadlineTimer>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using teste::DispositivoDeMapa;
using teste::Simulador;

const DispositivoDeMapa k148{"medidor-148.txt", 0, "0012345"};

// The module's status reads, what its loop sends each pass.
int LeiturasDoModulo(const Simulador& sim) {
    int n = 0;
    for (const teste::RequisicaoRegistrada& r : sim.Requisicoes())
        n += r.funcao == 4 && r.endereco + 30001 == 30207;
    return n;
}

class LacosNaLinha : public teste::MapasServidosTeste, public ::testing::WithParamInterface<bool> {
protected:
    bool Administrador() const { return GetParam(); }
    // What the module's window shows to stop its loop at this login.
    QString BotaoQuePara() const { return Administrador() ? QStringLiteral("Stop") : QStringLiteral("Exit"); }
    QAbstractButton* Parar() const { return Administrador() ? FormDravik->ButtonStop : FormDravik->ButtonExit; }

    // "Ler", "DravikSoC" and, at the administrator's login, "Read": the module's loop runs in
    // the reading window until `fechar` ends it, after three of the module's reads.
    void LerNoModuloEFechar(const teste::FormaDeFechar& forma, int& noFechamento) {
        Simulador& sim = *simuladores_[0];
        dialogos_.EsperarModal([&](QDialog* janela) {
            EXPECT_EQ(janela, FormPomekLer);
            const int antes = LeiturasDoModulo(sim);
            teste::Quando([&sim, antes] { return LeiturasDoModulo(sim) >= antes + 3; },
                          [&] {
                              noFechamento = LeiturasDoModulo(sim);
                              forma.fechar(FormPomekLer.Existente());
                          },
                          &sim);
            Clicar(FormPomekLer->SpeedButtonDravik);
            if (Administrador())
                Clicar(FormDravik->ButtonRead);
            return int(QDialog::Rejected);
        });
        Clicar(FormMain->BitBtnLer);
    }
};

// However the reading window ends, the module's loop goes on polling its meter from the main
// window, as when "Read" is clicked there: every main-window command is answered at once naming
// what the module's window shows to stop it ("Stop" for the administrator, "Exit" otherwise),
// the grid is greyed; that button ends the loop, and nothing clicked meanwhile opens then.
TEST_P(LacosNaLinha, ReadDaJanelaDeLeituraSegueQuandoElaFecha) {
    ASSERT_NO_FATAL_FAILURE(ServirEAdicionar({k148}, Administrador()));
    Simulador& sim = *simuladores_[0];
    const QString aviso = QStringLiteral("Pressione \"%1\" na janela do módulo").arg(BotaoQuePara());
    for (const teste::FormaDeFechar& forma :
         teste::FormasDeFechar([] { FormPomekLer->SpeedButtonFechar->click(); }, "Fechar")) {
        SCOPED_TRACE(forma.nome);
        dialogos_.Limpar();
        int noFechamento = -1;
        int depoisDoFechamento = -1;
        bool gradeCinza = false;
        bool moduloNaTela = false;
        auto varredura = std::make_unique<teste::VarreduraComandos>(dialogos_, teste::ComandosDaPrincipal(aviso));
        ASSERT_GE(varredura->Quantos(), 30u);
        // Once the reading window has gone and the loop polls from the main window.
        teste::Quando(
            [&] {
                if (noFechamento < 0 || FormPomekLer->isVisible() || plataforma::LacoDeJanelaFechada() ||
                    LeiturasDoModulo(sim) < noFechamento + 3)
                    return false;
                if (depoisDoFechamento < 0) {
                    depoisDoFechamento = LeiturasDoModulo(sim);
                    gradeCinza = !FormMain->DBGridCadastro->isEnabled();
                    moduloNaTela = FormDravik->isVisible();
                }
                if (!varredura->Terminada()) {
                    varredura->Passo();
                    return false;
                }
                return true;
            },
            [&] { ClicarParaParar(Parar(), [] { FormDravik->LeituraEmCurso = 0; }); }, &sim);
        ASSERT_NO_FATAL_FAILURE(LerNoModuloEFechar(forma, noFechamento));
        ASSERT_TRUE(teste::EsperarAte([] { return !LacoEmAndamento() && !LacoNaLinha(); }));
        ASSERT_GE(noFechamento, 3);
        ASSERT_GE(depoisDoFechamento, noFechamento + 3) << "o laço parou com a janela de leitura";
        EXPECT_TRUE(gradeCinza);
        EXPECT_TRUE(moduloNaTela);
        EXPECT_TRUE(FormMain->isVisible());
        // The module's window stays for the administrator, whose "Stop" keeps it open.
        EXPECT_EQ(FormDravik->isVisible(), Administrador());
        if (Administrador()) {
            EXPECT_TRUE(FormDravik->ButtonRead->isEnabled());
        }

        // Nothing more is read, nothing clicked meanwhile opens now.
        const int aoParar = LeiturasDoModulo(sim);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        EXPECT_EQ(LeiturasDoModulo(sim), aoParar);
        EXPECT_TRUE(ComandoImediato());
        EXPECT_TRUE(FormMain->DBGridCadastro->isEnabled());
        EXPECT_EQ(dialogos_.Pendentes(), 0) << qPrintable(dialogos_.TextosMensagens().join(QLatin1Char('|')));
        // The reading window, then one answer (or the window of "Sobre") a command.
        ASSERT_EQ(dialogos_.Mostrados().size(), qsizetype(varredura->Quantos()) + 1);
        for (qsizetype i = 1; i < dialogos_.Mostrados().size(); ++i)
            EXPECT_TRUE(teste::MostradoPelaVarredura(dialogos_.Mostrados()[i])) << qPrintable(dialogos_.Mostrados()[i].texto);
        varredura.reset();
        FormDravik->hide();
    }
}

INSTANTIATE_TEST_SUITE_P(Logins, LacosNaLinha, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "Administrador" : "Normal");
                         });

} // namespace

namespace {

// A command clicked while a loop holds the line, and what it must do: act, be greyed or be
// answered, within a bounded time. Clicked `vezes` times while one of the loop's requests is
// held (before the first click is handled): its dialogs are scripted once, so a second would
// fail the test.
struct Clique {
    std::string nome;
    std::function<QAbstractButton*()> controle;
    std::function<void(teste::DialogosRoteiro&)> roteiro = {};
    std::function<bool()> feito = {};
    int vezes = 2;
    bool cinza = false;
};

Clique Respondido(std::string nome, std::function<QAbstractButton*()> controle, QString aviso) {
    return {std::move(nome), std::move(controle),
            [aviso](teste::DialogosRoteiro& d) { d.EsperarMensagem(plataforma::BotaoOk, aviso); }};
}
Clique AbreJanela(std::string nome, std::function<QAbstractButton*()> controle, std::function<QWidget*()> janela) {
    return {std::move(nome), std::move(controle), {}, [janela] { return janela()->isVisible(); }};
}
Clique AbreModal(std::string nome, std::function<QAbstractButton*()> controle, std::function<QWidget*()> janela) {
    return {std::move(nome), std::move(controle), [janela](teste::DialogosRoteiro& d) {
                d.EsperarModal([janela](QDialog* j) {
                    EXPECT_EQ(j, janela());
                    return int(QDialog::Rejected);
                });
            }};
}
Clique PedeArquivo(std::string nome, std::function<QAbstractButton*()> controle) {
    return {std::move(nome), std::move(controle), [](teste::DialogosRoteiro& d) { d.EsperarArquivo(QString()); }};
}
Clique Imprime(std::string nome, std::function<QAbstractButton*()> controle) {
    return {std::move(nome), std::move(controle), [](teste::DialogosRoteiro& d) { d.EsperarImpressao(false); }};
}
Clique Cinza(std::string nome, std::function<QAbstractButton*()> controle) {
    return {std::move(nome), std::move(controle), {}, {}, 0, true};
}
// A command that talks to the device between two of the loop's requests: clicked once.
Clique Age(std::string nome, std::function<QAbstractButton*()> controle, std::function<bool()> feito) {
    return {std::move(nome), std::move(controle), {}, std::move(feito), 1};
}

// Runs from a hook inside the loop: the main window's commands first (when it is on screen),
// each answered before the next; then each click of the list.
class Roteiro {
public:
    Roteiro(teste::DialogosRoteiro& dialogos, Simulador& sim, std::vector<Clique> cliques,
            std::unique_ptr<teste::VarreduraComandos> principal)
        : dialogos_(dialogos), sim_(sim), cliques_(std::move(cliques)), principal_(std::move(principal)) {}

    // True once every command has been tried.
    bool Passo() {
        if (principal_ && !principal_->Terminada()) {
            principal_->Passo();
            return false;
        }
        if (proximo_ >= cliques_.size())
            return dialogos_.Pendentes() == 0;
        const Clique& c = cliques_[proximo_];
        if (esperando_) {
            const bool pronto = dialogos_.Pendentes() == 0 && (!c.feito || c.feito());
            if (!pronto && !prazo_.hasExpired())
                return false;
            EXPECT_TRUE(pronto) << c.nome << ": sem efeito nem resposta";
            esperando_ = false;
            ++proximo_;
            return false;
        }
        if (c.cinza) {
            EXPECT_FALSE(c.controle()->isEnabled()) << c.nome << " não está cinza";
            ++proximo_;
            return false;
        }
        // The clicks come while one of the loop's requests waits for its reply.
        if (!retendo_) {
            sim_.DefinirFalha(teste::Falha::Reter, 0, 1);
            retendo_ = true;
            return false;
        }
        if (sim_.Retidas() == 0)
            return false;
        QAbstractButton* botao = c.controle();
        EXPECT_TRUE(botao->isVisible() && botao->isEnabled()) << c.nome << " não pode ser clicado";
        if (c.roteiro)
            c.roteiro(dialogos_);
        for (int i = 0; i < c.vezes; ++i)
            botao->click();
        retendo_ = false;
        esperando_ = true;
        prazo_ = QDeadlineTimer(teste::kPrazoEventoMs);
        sim_.LiberarRetida();
        return false;
    }

private:
    teste::DialogosRoteiro& dialogos_;
    Simulador& sim_;
    std::vector<Clique> cliques_;
    std::unique_ptr<teste::VarreduraComandos> principal_;
    size_t proximo_ = 0;
    bool retendo_ = false;
    bool esperando_ = false;
    QDeadlineTimer prazo_;
};

enum class Laco { Teste, Energia, ReadDaPrincipal, ReadDaLeitura };

void PrintTo(Laco l, std::ostream* saida) { *saida << int(l); }

class ModuloAberto : public teste::MapasServidosTeste {
protected:
    Simulador& Sim() { return *simuladores_[0]; }

    // The module's window left open as the reading window closes (the administrator's: no loop).
    void AbrirModuloEFecharLeitura() {
        dialogos_.EsperarModal([](QDialog*) {
            Clicar(FormPomekLer->SpeedButtonDravik);
            Clicar(FormPomekLer->SpeedButtonFechar);
            return int(QDialog::Rejected);
        });
        Clicar(FormMain->BitBtnLer);
        ASSERT_TRUE(FormDravik->isVisible());
        ASSERT_EQ(dialogos_.Pendentes(), 0);
    }

    // The module window's commands while another window's loop holds the line.
    static std::vector<Clique> DoModuloComOutroLaco(const QString& aviso) {
        return {Respondido("Read", [] { return FormDravik->ButtonRead; }, aviso),
                Age("Send", [] { return FormDravik->ButtonEnviar; },
                    [] { return !FormDravik->StaticTextResposta->text().isEmpty(); }),
                Age("Exit", [] { return FormDravik->ButtonExit; }, [] { return !FormDravik->isVisible(); })};
    }
    // Its commands while its own loop runs.
    static std::vector<Clique> DoModuloNoProprioLaco() {
        return {Cinza("Read", [] { return FormDravik->ButtonRead; }),
                Age("Send", [] { return FormDravik->ButtonEnviar; },
                    [] { return !FormDravik->StaticTextResposta->text().isEmpty(); })};
    }
};

class ComandosDuranteOsLacos : public ModuloAberto, public ::testing::WithParamInterface<Laco> {};

// "Sair" while the module's "Read" polls from the main window stops the loop within the request
// it is in, and the program ends then, without waiting for "Stop".
TEST_F(ModuloAberto, SairDuranteOReadEncerraOPrograma) {
    ASSERT_NO_FATAL_FAILURE(ServirEAdicionar({k148}, true));
    ASSERT_NO_FATAL_FAILURE(AbrirModuloEFecharLeitura());
    dialogos_.Limpar();
    int encerramentos = 0;
    DefinirGanchoEncerramento([&encerramentos] { ++encerramentos; });
    int aoSair = -1;
    teste::Quando([this] { return LeiturasDoModulo(Sim()) >= 3; },
                  [&] {
                      aoSair = LeiturasDoModulo(Sim());
                      FormMain->MenuDispSair->trigger();
                  },
                  &Sim());
    Clicar(FormDravik->ButtonRead);
    EXPECT_TRUE(teste::EsperarAte([&] { return encerramentos == 1; }));
    DefinirGanchoEncerramento({});
    ASSERT_GE(aoSair, 3);
    EXPECT_LE(LeiturasDoModulo(Sim()) - aoSair, 1);
    EXPECT_FALSE(LacoEmAndamento());
    EXPECT_EQ(FormDravik->LeituraEmCurso, 0);
    EXPECT_EQ(dialogos_.Pendentes(), 0);
    EXPECT_TRUE(dialogos_.Mostrados().isEmpty()) << qPrintable(dialogos_.TextosMensagens().join(QLatin1Char('|')));
}

// Every command of every window on screen while a loop holds the line acts (between two of the
// loop's requests), is greyed, or is answered at once with how to stop the loop; clicked twice
// before it is handled it does it once; nothing opens by itself when the loop ends.
TEST_P(ComandosDuranteOsLacos, AgemCinzasOuRespondidos) {
    ASSERT_NO_FATAL_FAILURE(ServirEAdicionar({k148}, true));
    const QString avisoModulo = QStringLiteral("Pressione \"Stop\" na janela do módulo");
    std::unique_ptr<Roteiro> roteiro;
    const auto Acompanhar = [&](const std::function<void()>& parar) {
        teste::Quando([&] { return roteiro->Passo(); }, parar, &Sim());
    };
    switch (GetParam()) {
    case Laco::Teste: {
        ASSERT_NO_FATAL_FAILURE(AbrirModuloEFecharLeitura());
        const QString aviso = QStringLiteral("Pause ou feche o teste antes de usar este comando.");
        roteiro = std::make_unique<Roteiro>(dialogos_, Sim(), DoModuloComOutroLaco(aviso),
                                            std::make_unique<teste::VarreduraComandos>(
                                                dialogos_, teste::ComandosDaPrincipal(aviso)));
        Acompanhar([] { ClicarParaParar(FormTestarTodos->SpeedButtonFechar, [] { EstadoLeitura = kLeituraSair; }); });
        Clicar(FormMain->BitBtnTestarTodos);
        break;
    }
    case Laco::Energia: {
        ASSERT_NO_FATAL_FAILURE(AbrirModuloEFecharLeitura());
        const QString aviso = QStringLiteral("Feche a janela de leitura de energia antes de usar este comando.");
        roteiro = std::make_unique<Roteiro>(dialogos_, Sim(), DoModuloComOutroLaco(aviso), nullptr);
        Acompanhar([] { ClicarParaParar(FormLerEnergia->BitBtnFechar, [] { EstadoLeitura = kLeituraSair; }); });
        Clicar(FormMain->BitBtnLerEnergia);
        break;
    }
    case Laco::ReadDaPrincipal:
        ASSERT_NO_FATAL_FAILURE(AbrirModuloEFecharLeitura());
        roteiro = std::make_unique<Roteiro>(dialogos_, Sim(), DoModuloNoProprioLaco(),
                                            std::make_unique<teste::VarreduraComandos>(
                                                dialogos_, teste::ComandosDaPrincipal(avisoModulo)));
        Acompanhar([] { ClicarParaParar(FormDravik->ButtonStop, [] { FormDravik->LeituraEmCurso = 0; }); });
        Clicar(FormDravik->ButtonRead);
        break;
    case Laco::ReadDaLeitura: {
        // The reading window's commands, those of the windows it opens beside it, the module's.
        std::vector<Clique> cliques{
            AbreJanela("Delta", [] { return FormPomekLer->SpeedButtonDelta; }, [] { return FormDelta.Existente(); }),
            AbreJanela("Min/Max", [] { return FormPomekLer->SpeedButtonMinMax; }, [] { return FormMinMax.Existente(); }),
            AbreJanela("DravikErro", [] { return FormPomekLer->SpeedButtonCounterDravikSoc; },
                       [] { return FormDravikSocContadorErro.Existente(); }),
            Age("DravikSoC", [] { return FormPomekLer->SpeedButtonDravik; },
                [] { return FormDravik->isVisible() && FormDravik->LeituraEmCurso == 1; }),
            Respondido("Ligar", [] { return FormPomekLer->BOT_DESLIGADO; }, avisoModulo),
            Respondido("Alterar", [] { return FormPomekLer->SpeedButtonAlterar; }, avisoModulo),
            PedeArquivo("Salvar", [] { return FormPomekLer->SpeedButtonSalvar; }),
            Imprime("Imprimir", [] { return FormPomekLer->SpeedButtonImprimir; }),
            AbreModal("Zerar", [] { return FormPomekLer->SpeedButtonZerar; }, [] { return FormZerarUm.Existente(); }),
            PedeArquivo("Delta: Exportar", [] { return FormDelta->ButtonExportar; }),
            // Nothing read by the window since it opened (the module polls, not the reading
            // window): its own refusal.
            Respondido("Min/Max: Salvar", [] { return FormMinMax->SpeedButtonSalvar; },
                       QStringLiteral("Erro de Leitura!")),
            Imprime("Min/Max: Imprimir", [] { return FormMinMax->SpeedButtonImprimir; }),
            Age("Min/Max: Zerar", [] { return FormMinMax->SpeedButtonZerar; },
                [this] {
                    const QList<teste::RequisicaoRegistrada> r = Sim().Requisicoes();
                    return std::any_of(r.begin(), r.end(),
                                       [](const teste::RequisicaoRegistrada& q) { return q.funcao == 5 && q.endereco == 52; });
                }),
        };
        for (Clique& c : DoModuloNoProprioLaco())
            cliques.push_back(std::move(c));
        roteiro = std::make_unique<Roteiro>(dialogos_, Sim(), std::move(cliques), nullptr);
        dialogos_.EsperarModal([&](QDialog*) {
            Clicar(FormPomekLer->SpeedButtonDravik);
            Acompanhar([] { ClicarParaParar(FormDravik->ButtonStop, [] { FormDravik->LeituraEmCurso = 0; }); });
            Clicar(FormDravik->ButtonRead);
            Clicar(FormPomekLer->SpeedButtonFechar);
            return int(QDialog::Rejected);
        });
        Clicar(FormMain->BitBtnLer);
        break;
    }
    }
    ASSERT_TRUE(teste::EsperarAte([] { return !LacoEmAndamento() && !LacoNaLinha(); }));
    EXPECT_EQ(dialogos_.Pendentes(), 0) << qPrintable(dialogos_.TextosMensagens().join(QLatin1Char('|')));
    // Nothing clicked meanwhile opens now.
    const qsizetype mostrados = dialogos_.Mostrados().size();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(dialogos_.Mostrados().size(), mostrados) << qPrintable(dialogos_.TextosMensagens().join(QLatin1Char('|')));
    EXPECT_TRUE(ComandoImediato());
    for (QWidget* w : {static_cast<QWidget*>(FormDravik.Existente()), static_cast<QWidget*>(FormDelta.Existente()),
                       static_cast<QWidget*>(FormMinMax.Existente()),
                       static_cast<QWidget*>(FormDravikSocContadorErro.Existente())})
        if (w)
            w->hide();
}

std::string NomeDoLaco(const ::testing::TestParamInfo<Laco>& info) {
    const char* const nomes[] = {"TesteDeComunicacao", "LeituraDeEnergia", "ReadDaPrincipal", "ReadDaJanelaDeLeitura"};
    return nomes[int(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Lacos, ComandosDuranteOsLacos,
                         ::testing::Values(Laco::Teste, Laco::Energia, Laco::ReadDaPrincipal, Laco::ReadDaLeitura),
                         NomeDoLaco);

} // namespace
