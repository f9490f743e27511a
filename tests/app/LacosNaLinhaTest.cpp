// The loops that run until the operator stops them, tried as an operator would against the
// meter of tools/mapas/medidor-148.txt (it has the motor module): the module's "Read" started in
// the reading window outlives that window, and while a loop holds the line every command of
// every window on screen acts, is greyed or is answered at once; nothing opens by itself when
// the loop ends.
#include "app/MapasServidosTeste.h"

#include "core/LacoOperador.h"
#include "core/Requisicoes.h"
#include "motor/dravik.h"
#include "platform/Dialogos.h"
#include "reading/PomekLer.h"
#include "support/Espera.h"
#include "support/FormasDeFechar.h"
#include "support/VarreduraComandos.h"

#include <QPushButton>
#include <QToolButton>

#include <string>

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
        if (Administrador())
            EXPECT_TRUE(FormDravik->ButtonRead->isEnabled());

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
