// The reading window ends the same way whatever view it shows and whether its communication is
// on or off: Escape, its close box and "Fechar" leave the reading loop, bring the main window
// back and send nothing more to any device; only the navigation buttons go on to another one.
// The views opened by the navigation before the ending are fresh ones, their communication
// off, with the navigation's code still standing: the ending is decided by what closes, not
// by that code. Three devices of different families from the example maps, each on a loopback
// address of its own, with their own request logs.
#include "app/MapasServidosTeste.h"

#include "core/Cadastro.h"
#include "core/DispositivoAtual.h"
#include "core/LacoOperador.h"
#include "core/Requisicoes.h"
#include "core/Selecao.h"
#include "reading/PomekLer.h"
#include "support/Espera.h"
#include "support/FormasDeFechar.h"
#include "support/SelecaoRoteiro.h"

#include <QAction>
#include <QToolButton>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using teste::DispositivoDeMapa;
using teste::Simulador;

const DispositivoDeMapa k161{"analisador-161.txt", 0, "0022161"};
const DispositivoDeMapa k148{"medidor-148.txt", 0, "0012345"};
const DispositivoDeMapa k242{"xelor-242.txt", 0, "24242"};

// How the window is opened and moved on: "Ler" and one navigation button, or the menu's
// "Dispositivo > Ler" (its device choice first) and "Próximo", which there reloads the chosen
// row.
struct Abertura {
    const char* nome;
    bool menu;
    void (TFormPomekLer::*navegar)();
    int (*destino)(int linha, int ultima);   // the register row a move from `linha` leads to
};

void PrintTo(const Abertura& a, std::ostream* saida) { *saida << a.nome; }

// The communication of the views: never switched on; on in every view (each navigation and
// the ending clicked while the loop polls); on only in the views a navigation leaves, the
// last view fresh (as the operator found it: "Ligar", "Próximo", then Escape).
enum class Comunicacao { Desligada, Ligada, SoAoNavegar };

const char* Nome(Comunicacao c) {
    switch (c) {
    case Comunicacao::Desligada: return "desligada";
    case Comunicacao::Ligada: return "ligada";
    case Comunicacao::SoAoNavegar: return "ligada só ao navegar";
    }
    return "";
}

class FimDaLeitura : public teste::MapasServidosTeste, public ::testing::WithParamInterface<Abertura> {
protected:
    // The device served at the address `ip`; -1 for none.
    int Servido(const QString& ip) const {
        for (size_t i = 0; i < simuladores_.size(); ++i)
            if (simuladores_[i]->Endereco() == ip)
                return int(i);
        return -1;
    }

    // In the reading window: the communication switched on, and `acao` clicked from inside the
    // polling loop once the device has had a few of its requests.
    static void DuranteALeitura(Simulador& sim, const std::function<void()>& acao) {
        bool clicado = false;
        const int antes = sim.QuantidadeRequisicoes();
        teste::Quando([&sim, antes] { return ComunicacaoDesligada == 0 && sim.QuantidadeRequisicoes() >= antes + 3; },
                      [&] {
                          clicado = true;
                          acao();
                      },
                      &sim);
        FormPomekLer->BOT_DESLIGADOClick();
        if (!clicado) {
            teste::EncerrarGanchos(&sim);
            ADD_FAILURE() << "a leitura parou antes do clique";
            acao();
        }
    }
};

TEST_P(FimDaLeitura, EscCaixaEFecharEncerramComoQuerQueAVistaEsteja) {
    const Abertura& a = GetParam();
    ASSERT_NO_FATAL_FAILURE(ServirEAdicionar({k161, k148, k242}));
    // The register's rows, by the device each one names.
    std::vector<int> servidoDaLinha;
    std::vector<int> serieDaLinha;
    plataforma::TTabela* t = Medidor();
    ASSERT_EQ(t->RecordCount(), 3);
    for (int linha = 0; linha < 3; ++linha) {
        ASSERT_TRUE(t->IrParaLinha(linha));
        const cadastro::LinhaMedidor l = cadastro::LerLinha(t);
        servidoDaLinha.push_back(Servido(l.IPClient));
        serieDaLinha.push_back(l.NSerie);
        ASSERT_GE(servidoDaLinha.back(), 0);
    }
    constexpr int kInicio = 1;   // the middle row: every button moves from it
    const std::vector<int> navegacoes = a.menu ? std::vector<int>{0, 1, 2} : std::vector<int>{1, 2};

    for (const teste::FormaDeFechar& forma :
         teste::FormasDeFechar([] { FormPomekLer->SpeedButtonFechar->click(); }, "Fechar")) {
        for (Comunicacao comunicacao : {Comunicacao::Desligada, Comunicacao::Ligada, Comunicacao::SoAoNavegar}) {
            for (int n : navegacoes) {
                SCOPED_TRACE(forma.nome + ", comunicação " + Nome(comunicacao) + ", após " + std::to_string(n) +
                             " navegações");
                ASSERT_NO_FATAL_FAILURE(ClicarNaGrade(kInicio));
                ASSERT_EQ(NSerieAtual, serieDaLinha[kInicio]);
                dialogos_.Limpar();

                // The rows the views show, in turn.
                std::vector<int> linhas{kInicio};
                for (int k = 0; k < n; ++k)
                    linhas.push_back(a.destino(linhas.back(), 2));
                std::vector<int> noFim;   // each device's requests at the ending
                int ultimoMostrado = -1;
                bool ligadaNoFim = false;
                int vistas = 0;

                if (a.menu)
                    teste::EsperarSelecao(dialogos_, kInicio);
                for (int v = 0; v <= n; ++v)
                    dialogos_.EsperarModal([&, v](QDialog* janela) {
                        ++vistas;
                        EXPECT_EQ(janela, FormPomekLer);
                        const int linha = linhas[size_t(v)];
                        EXPECT_EQ(FormPomekLer->EditNSerie->text().toInt(), serieDaLinha[size_t(linha)]);
                        const int servido = servidoDaLinha[size_t(linha)];
                        EXPECT_EQ(Servido(IPAtual), servido);
                        const bool ultima = v == n;
                        const bool ligar = comunicacao == Comunicacao::Ligada ||
                                           (comunicacao == Comunicacao::SoAoNavegar && !ultima);
                        // A fresh view: whatever the view before it did, it does not poll.
                        EXPECT_EQ(ComunicacaoDesligada, 1);
                        const std::function<void()> acao = [&, ultima, servido, ligar] {
                            if (!ultima) {
                                (FormPomekLer.Existente()->*a.navegar)();
                                return;
                            }
                            noFim = Contagens();
                            ultimoMostrado = servido;
                            ligadaNoFim = ligar;
                            forma.fechar(FormPomekLer.Existente());
                        };
                        if (ligar)
                            DuranteALeitura(*simuladores_[size_t(servido)], acao);
                        else
                            acao();
                        EXPECT_FALSE(FormPomekLer->isVisible());
                        return int(QDialog::Rejected);
                    });

                if (a.menu)
                    ASSERT_NO_FATAL_FAILURE(Acionar(FormMain->MenuDispLer));
                else
                    ASSERT_NO_FATAL_FAILURE(Clicar(FormMain->BitBtnLer));
                QCoreApplication::processEvents();

                // The window ended after the views asked for, and the main window is back.
                EXPECT_EQ(vistas, n + 1);
                EXPECT_EQ(dialogos_.Pendentes(), 0) << qPrintable(dialogos_.TextosMensagens().join(QLatin1Char('|')));
                EXPECT_EQ(EstadoLeitura, kLeituraSair);
                EXPECT_FALSE(FormPomekLer->isVisible());
                EXPECT_TRUE(FormMain->isVisible());
                EXPECT_FALSE(LacoEmAndamento());
                // Nothing reached any device after the ending, but the request a polling loop
                // had under way when it came.
                ASSERT_EQ(noFim.size(), simuladores_.size());
                const std::vector<int> depois = Contagens();
                for (size_t i = 0; i < depois.size(); ++i) {
                    SCOPED_TRACE(qPrintable(simuladores_[i]->Endereco()));
                    if (int(i) == ultimoMostrado && ligadaNoFim)
                        EXPECT_LE(depois[i] - noFim[i], 1);
                    else
                        EXPECT_EQ(depois[i], noFim[i]);
                }
            }
        }
    }
}

int Primeiro(int, int) { return 0; }
int Anterior(int linha, int) { return std::max(linha - 1, 0); }
int Proximo(int linha, int ultima) { return std::min(linha + 1, ultima); }
int Ultimo(int, int ultima) { return ultima; }
int Mesma(int linha, int) { return linha; }

INSTANTIATE_TEST_SUITE_P(
    Navegacoes, FimDaLeitura,
    ::testing::Values(Abertura{"Primeiro", false, &TFormPomekLer::SpeedButtonPrimeiroClick, Primeiro},
                      Abertura{"Anterior", false, &TFormPomekLer::SpeedButtonAnteriorClick, Anterior},
                      Abertura{"Proximo", false, &TFormPomekLer::SpeedButtonProximoClick, Proximo},
                      Abertura{"Ultimo", false, &TFormPomekLer::SpeedButtonUltimoClick, Ultimo},
                      Abertura{"MenuLer", true, &TFormPomekLer::SpeedButtonProximoClick, Mesma}),
    [](const ::testing::TestParamInfo<Abertura>& info) { return std::string(info.param.nome); });

} // namespace
