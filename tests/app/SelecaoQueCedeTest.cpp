// A grid selection that cannot finish, over devices of the example maps each on its own loopback
// address: the status bar says which device and which attempt; a newer grid click replaces every
// selection still waiting and the one in progress gives way after its current request; after its
// failure message a selection sends nothing more. And no control of the main window opens a
// dialog inside a selection's wait: each is greyed or waits its turn.
#include "app/MapasServidosTeste.h"

#include "core/DispositivoAtual.h"
#include "core/Requisicoes.h"
#include "platform/Eventos.h"
#include "support/DialogosFechados.h"
#include "support/Espera.h"
#include "support/JanelaPrincipalTeste.h"
#include "support/TimeoutsTeste.h"

#include <QAbstractButton>
#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <functional>

namespace {

using teste::DispositivoDeMapa;
using teste::RequisicaoRegistrada;

// Forwards every dialog to the test's script and runs `aoMostrar` first: what the test looks at
// the moment a dialog opens.
class DialogosObservados final : public plataforma::FachadaDialogos {
public:
    DialogosObservados(plataforma::FachadaDialogos& roteiro, std::function<void()> aoMostrar)
        : roteiro_(roteiro), aoMostrar_(std::move(aoMostrar)), anterior_(plataforma::DialogosDefinidos()) {
        plataforma::DefinirDialogos(this);
    }
    ~DialogosObservados() override { plataforma::DefinirDialogos(anterior_); }

    int Mensagem(QWidget* pai, const QString& titulo, const QString& texto, plataforma::Icone icone,
                 int botoes) override {
        aoMostrar_();
        return roteiro_.Mensagem(pai, titulo, texto, icone, botoes);
    }
    void Bip() override { roteiro_.Bip(); }
    QString AbrirArquivo(QWidget* pai, const QString& titulo, const QString& pasta, const QString& filtro) override {
        aoMostrar_();
        return roteiro_.AbrirArquivo(pai, titulo, pasta, filtro);
    }
    QString SalvarArquivo(QWidget* pai, const QString& titulo, const QString& caminho, const QString& filtro,
                          const QString& sufixo) override {
        aoMostrar_();
        return roteiro_.SalvarArquivo(pai, titulo, caminho, filtro, sufixo);
    }
    QString EscolherPasta(QWidget* pai, const QString& titulo, const QString& pasta) override {
        aoMostrar_();
        return roteiro_.EscolherPasta(pai, titulo, pasta);
    }
    bool PerguntarTexto(QWidget* pai, const QString& titulo, const QString& rotulo, QString& valor,
                        bool senha) override {
        aoMostrar_();
        return roteiro_.PerguntarTexto(pai, titulo, rotulo, valor, senha);
    }
    int MostrarModal(QDialog* janela) override {
        aoMostrar_();
        return roteiro_.MostrarModal(janela);
    }
    void CursorEspera(bool ligado) override { roteiro_.CursorEspera(ligado); }
    plataforma::ResultadoImpressao VisualizarEImprimir(QWidget* pai, const QString& titulo, const QPageLayout& layout,
                                                       const plataforma::DesenhoDocumento& desenhar) override {
        aoMostrar_();
        return roteiro_.VisualizarEImprimir(pai, titulo, layout, desenhar);
    }
    plataforma::ResultadoImpressao ImprimirSemDialogo(QWidget* pai, const QString& titulo, const QPageLayout& layout,
                                                      const plataforma::DesenhoDocumento& desenhar) override {
        return roteiro_.ImprimirSemDialogo(pai, titulo, layout, desenhar);
    }

private:
    plataforma::FachadaDialogos& roteiro_;
    std::function<void()> aoMostrar_;
    plataforma::FachadaDialogos* anterior_;
};

const QString kDesconectado = QStringLiteral("Dispositivo desconectado, verifique alimentação ou comunicação!");

// Whatever a swept control opens is answered as the operator who closes it.
using teste::DialogosFechados;

// Rows 0, 1, 2 of the register: three devices of models without a unit id of their own.
const std::vector<DispositivoDeMapa> kDispositivos = {
    {"analisador-161.txt", 1, "16060"},    // 160
    {"medidor-145-146.txt", 0, "14518"},   // 145
    {"gmg-68.txt", 0, "6801"},             // 68
};

class SelecaoQueCede : public teste::MapasServidosTeste {
protected:
    // The three devices added, the 68 shown, and the 160 (row 0) gone silent: its selection
    // makes its attempts, each timing out quickly (the other devices keep the program's
    // time-out), and fails.
    teste::Simulador& SilenciarPrimeiro() {
        ServirEAdicionar(kDispositivos);
        ClicarNaGrade(2);
        teste::Simulador& silencioso = *simuladores_[0];
        silencioso.LimparRequisicoes();
        silencioso.DefinirFalha(teste::Falha::Silencio);
        teste::TimeoutsCurtosSemResposta({&silencioso});
        dialogos_.Limpar();
        return silencioso;
    }

    // The selection of the row clicked last is done: its device current and shown, the
    // commands back.
    bool Mostrado(int serie) const {
        return teste::EsperarAte([serie] {
            return ComandoImediato() && NSerieAtual == serie && FormMain->EditSerie->text().toInt() == serie &&
                   FormMain->BitBtnLer->isEnabled();
        });
    }
};

// The silent 160 selected: the status bar names the device and, from the second attempt on,
// which attempt it is. Another row clicked meanwhile: the 160's selection gives way after the
// request it is in, without a word, and the 145 is shown.
TEST_F(SelecaoQueCede, NovoCliqueSubstituiUmaSelecaoSemResposta) {
    ASSERT_NO_FATAL_FAILURE(ServirEAdicionar(kDispositivos));
    ASSERT_NO_FATAL_FAILURE(ClicarNaGrade(2));
    teste::Simulador& silencioso = *simuladores_[0];
    silencioso.LimparRequisicoes();
    silencioso.DefinirFalha(teste::Falha::Silencio);
    dialogos_.Limpar();
    QString statusPrimeira, statusSegunda;
    int recebidasAoClicar = -1;
    teste::QuandoChegarem(silencioso, 1, [&] { statusPrimeira = FormMain->PainelStatus(0); });
    teste::QuandoChegarem(silencioso, 2, [&] {
        statusSegunda = FormMain->PainelStatus(0);
        recebidasAoClicar = silencioso.QuantidadeRequisicoes();
        ClicarNaGrade(1);
    });
    ASSERT_NO_FATAL_FAILURE(ClicarNaGrade(0));
    ASSERT_TRUE(Mostrado(14518));
    EXPECT_TRUE(statusPrimeira.contains(QStringLiteral("Selecionando o medidor 0016060"))) << qPrintable(statusPrimeira);
    EXPECT_TRUE(statusSegunda.contains(QStringLiteral("0016060"))) << qPrintable(statusSegunda);
    EXPECT_TRUE(statusSegunda.contains(QStringLiteral("tentativa 2 de 6"))) << qPrintable(statusSegunda);
    // Nothing more after the request it was in.
    EXPECT_EQ(silencioso.QuantidadeRequisicoes(), recebidasAoClicar);
    EXPECT_TRUE(dialogos_.Mostrados().isEmpty()) << qPrintable(dialogos_.TextosMensagens().join(QLatin1Char('|')));
    EXPECT_TRUE(FormMain->PainelStatus(0).isEmpty()) << qPrintable(FormMain->PainelStatus(0));
    EXPECT_FALSE(dialogos_.CursorEsperaLigado());
}

// Ten rows clicked while the first selection's request is held: once it is released, one
// selection runs after it, the last row's; the rows in between are never asked anything.
TEST_F(SelecaoQueCede, DezCliquesUmaSelecao) {
    ASSERT_NO_FATAL_FAILURE(ServirEAdicionar(kDispositivos));
    ASSERT_NO_FATAL_FAILURE(ClicarNaGrade(2));
    for (auto& sim : simuladores_)
        sim->LimparRequisicoes();
    teste::Simulador& primeiro = *simuladores_[0];
    primeiro.DefinirFalha(teste::Falha::Reter, 0, 1);
    int recebidasAoSoltar = -1;
    teste::QuandoChegarem(primeiro, 1, [&] {
        for (int i = 0; i < 10; ++i)
            ClicarNaGrade(i % 2 == 0 ? 1 : 2);
        recebidasAoSoltar = primeiro.QuantidadeRequisicoes();
        primeiro.LiberarRetida();
    });
    ASSERT_NO_FATAL_FAILURE(ClicarNaGrade(0));
    ASSERT_TRUE(Mostrado(6801));
    EXPECT_EQ(primeiro.QuantidadeRequisicoes(), recebidasAoSoltar);
    EXPECT_EQ(simuladores_[1]->QuantidadeRequisicoes(), 0);
    EXPECT_GT(simuladores_[2]->QuantidadeRequisicoes(), 0);
    EXPECT_TRUE(dialogos_.Mostrados().isEmpty()) << qPrintable(dialogos_.TextosMensagens().join(QLatin1Char('|')));
}

// Left to run, the silent 160's selection makes its attempts and shows its failure message;
// from then on nothing more is sent for it and its commands are back when it returns. It never
// answered, so the 68 is still the current device, shown in the panel.
TEST_F(SelecaoQueCede, TerminaNaMensagemDeFalha) {
    teste::Simulador& silencioso = SilenciarPrimeiro();
    ASSERT_FALSE(HasFatalFailure());
    int recebidasNaMensagem = -1;
    DialogosObservados observados(dialogos_, [&] {
        if (recebidasNaMensagem < 0)
            recebidasNaMensagem = silencioso.QuantidadeRequisicoes();
    });
    dialogos_.EsperarMensagem(plataforma::BotaoOk, kDesconectado);
    ASSERT_NO_FATAL_FAILURE(ClicarNaGrade(0));
    EXPECT_EQ(dialogos_.Pendentes(), 0);
    EXPECT_EQ(dialogos_.Mostrados().size(), 1) << qPrintable(dialogos_.TextosMensagens().join(QLatin1Char('|')));
    // Every request of the selection made its six attempts before the message.
    EXPECT_GE(recebidasNaMensagem, 6);
    EXPECT_EQ(silencioso.QuantidadeRequisicoes(), recebidasNaMensagem);
    EXPECT_TRUE(ComandoImediato());
    EXPECT_TRUE(FormMain->BitBtnLer->isEnabled());
    EXPECT_FALSE(dialogos_.CursorEsperaLigado());
    EXPECT_EQ(NSerieAtual, 6801);
    EXPECT_EQ(FormMain->EditSerie->text().toInt(), 6801);
    EXPECT_EQ(FormMain->DBGridCadastro->currentIndex().row(), 2);
}

// Every enabled control of the main window clicked while a selection's request is held: none
// opens anything inside the selection (the test build fails a dialog opened while a request is
// in progress); what opens a dialog waits and opens it from the event loop afterwards.
TEST_F(SelecaoQueCede, NenhumControleAbreDialogoDentroDaSelecao) {
    ASSERT_NO_FATAL_FAILURE(ServirEAdicionar(kDispositivos));
    ASSERT_NO_FATAL_FAILURE(ClicarNaGrade(2));
    teste::Simulador& alvo = *simuladores_[1];
    alvo.LimparRequisicoes();
    alvo.DefinirFalha(teste::Falha::Reter, 0, 1);
    DialogosFechados fechados;
    QStringList aninhados, abertos;
    DialogosObservados observados(fechados, [&] {
        // The facade counts the dialog itself as one level.
        (plataforma::Aninhamento() > 1 ? aninhados : abertos) << QStringLiteral("dialogo");
    });
    QStringList clicados;
    const auto Tocar = [&](const QObject* controle, const std::function<void()>& clique) {
        clicados << controle->objectName();
        clique();
        QCoreApplication::processEvents();
    };
    teste::QuandoChegarem(alvo, 1, [&] {
        for (QAbstractButton* b : FormMain->findChildren<QAbstractButton*>())
            if (b->isVisible() && b->isEnabled())
                Tocar(b, [b] { b->click(); });
        for (QAction* a : FormMain->findChildren<QAction*>())
            if (!a->menu() && !a->isSeparator() && !a->text().isEmpty() && Inalcancavel(a).isEmpty())
                Tocar(a, [a] { a->trigger(); });
        // Frames that take a click as a button does.
        for (QWidget* w : {static_cast<QWidget*>(FormMain->PanelQuadroWhatThisIs),
                           static_cast<QWidget*>(FormMain->ImageLogo2)})
            if (w->isVisible() && w->isEnabled())
                Tocar(w, [w] { CliqueDoMouse(w); });
        EXPECT_TRUE(aninhados.isEmpty() && abertos.isEmpty()) << qPrintable(clicados.join(QLatin1Char(' ')));
        alvo.LiberarRetida();
    });
    ASSERT_NO_FATAL_FAILURE(ClicarNaGrade(1));
    // "?" was among them, and its notice came afterwards, from the event loop.
    EXPECT_TRUE(clicados.contains(QStringLiteral("igHelpButton1"))) << qPrintable(clicados.join(QLatin1Char(' ')));
    EXPECT_TRUE(teste::EsperarAte([&] { return ComandoImediato() && !abertos.isEmpty(); }));
    EXPECT_TRUE(aninhados.isEmpty()) << aninhados.size();
    // The buttons under the grid were greyed with the device's commands.
    for (QPushButton* b : {FormMain->BitBtnTestarTodos, FormMain->BitBtnLerEnergia, FormMain->BitBtnZerarTodos})
        EXPECT_FALSE(clicados.contains(b->objectName())) << b->objectName().toStdString();
    EXPECT_TRUE(FormMain->BitBtnLerEnergia->isEnabled());
}

// "?" clicked while a selection's request is held, then another row: help talks to no device,
// so the newer selection does not drop it; its notice comes once both have returned.
TEST_F(SelecaoQueCede, AjudaPedidaDuranteASelecaoSobreviveAOutroClique) {
    ASSERT_NO_FATAL_FAILURE(ServirEAdicionar(kDispositivos));
    ASSERT_NO_FATAL_FAILURE(ClicarNaGrade(2));
    teste::Simulador& alvo = *simuladores_[1];
    alvo.LimparRequisicoes();
    alvo.DefinirFalha(teste::Falha::Reter, 0, 1);
    dialogos_.Limpar();
    teste::QuandoChegarem(alvo, 1, [&] {
        FormMain->igHelpButton1->click();
        ClicarNaGrade(0);
        alvo.LiberarRetida();
    });
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("A ajuda não está disponível"));
    ASSERT_NO_FATAL_FAILURE(ClicarNaGrade(1));
    ASSERT_TRUE(Mostrado(16060));
    EXPECT_TRUE(teste::EsperarAte([&] { return dialogos_.Pendentes() == 0; }))
        << qPrintable(dialogos_.TextosMensagens().join(QLatin1Char('|')));
    EXPECT_TRUE(dialogos_.TextosMensagens().filter(QStringLiteral("Comando não executado")).isEmpty())
        << qPrintable(dialogos_.TextosMensagens().join(QLatin1Char('|')));
}

// "?" clicked while a selection's request waits on a silent device: the selection fails and
// says so; help talks to no device, so that failure does not drop it and its notice comes after
// the failure's message.
TEST_F(SelecaoQueCede, AjudaPedidaDuranteUmaSelecaoQueFalhaAbreDepoisDaMensagem) {
    teste::Simulador& silencioso = SilenciarPrimeiro();
    ASSERT_FALSE(HasFatalFailure());
    bool clicado = false;
    teste::QuandoChegarem(silencioso, 1, [&] {
        clicado = FormMain->igHelpButton1->isVisible() && FormMain->igHelpButton1->isEnabled();
        FormMain->igHelpButton1->click();
    });
    dialogos_.EsperarMensagem(plataforma::BotaoOk, kDesconectado);
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("A ajuda não está disponível"));
    ASSERT_NO_FATAL_FAILURE(ClicarNaGrade(0));
    EXPECT_TRUE(clicado);
    EXPECT_TRUE(teste::EsperarAte([&] { return ComandoImediato() && dialogos_.Pendentes() == 0; }))
        << qPrintable(dialogos_.TextosMensagens().join(QLatin1Char('|')));
    QCoreApplication::processEvents();
    EXPECT_EQ(dialogos_.Mostrados().size(), 2) << qPrintable(dialogos_.TextosMensagens().join(QLatin1Char('|')));
}

} // namespace
