// Only the main window's own exit ends the program: a feature window that hides the main
// window while it is open, closed with Escape or with its close box, leaves the program
// running with the main window back on screen. Runs inside the application's event loop,
// where Qt would otherwise quit once the last visible window closes.
#include "app/Inicio.h"
#include "app/Main.h"
#include "core/Principal.h"
#include "devices/Altera.h"
#include "devices/LerEnergia.h"
#include "devices/TestarTodos.h"
#include "events/Le_Eventos.h"
#include "massmemory/LeituraMM.h"
#include "massmemory/LerMMParticionada.h"
#include "motor/DravikSocNovosCMDs.h"
#include "percentiles/Percentil.h"
#include "prodist/LeituraProdist.h"
#include "programming/alteraNG.h"
#include "programming/alteraOld.h"
#include "reading/PomekLer.h"
#include "registerviews/grandInit16.h"
#include "platform/Dialogos.h"
#include "support/AmbienteTeste.h"
#include "support/DialogosFechados.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QTimer>
#include <functional>

namespace {

// Counts the requests to quit the event loop that reach the application, and keeps them
// from ending the test's loop.
class FiltroSaida : public QObject {
public:
    int pedidos = 0;

protected:
    bool eventFilter(QObject* alvo, QEvent* evento) override {
        if (alvo == qApp && evento->type() == QEvent::Quit) {
            ++pedidos;
            return true;
        }
        return false;
    }
};

enum class Fechar { Escape, BotaoFechar };

// The windows open here without a device: what they tell the operator about it does not
// matter to this test. Every message is answered with its most cautious button, every other
// dialog is cancelled, and the window under test is shown modally and closed as the case says.
class DialogosSemDispositivo : public teste::DialogosFechados {
public:
    QDialog* janela = nullptr;
    std::function<void(QDialog*)> fechar;

    int Mensagem(QWidget*, const QString&, const QString&, plataforma::Icone, int botoes) override {
        for (int b : {plataforma::BotaoNao, plataforma::BotaoCancelar})
            if (botoes & b)
                return b;
        return plataforma::BotaoOk;
    }
    int MostrarModal(QDialog* j) override {
        if (!j || j != janela)
            return QDialog::Rejected;
        j->show();
        fechar(j);
        j->hide();
        return j->result();
    }
    plataforma::ResultadoImpressao ImprimirSemDialogo(QWidget*, const QString&, const QPageLayout&,
                                                      const plataforma::DesenhoDocumento&) override {
        return plataforma::ResultadoImpressao::Falhou;
    }
};

class Encerramento : public teste::TesteAmbiente {
protected:
    void SetUp() override {
        TesteAmbiente::SetUp();
        DefinirGanchoEncerramento([this] { ++encerramentos_; });
        CriarInstancias();
        PrimeiraAtivacao = 1;   // no login: the main window is shown as after it
        plataforma::DefinirDialogos(&semDispositivo_);
    }
    void TearDown() override {
        plataforma::DefinirDialogos(&dialogos_);
        DestruirInstancias();
        DefinirGanchoEncerramento({});
        QApplication::setQuitOnLastWindowClosed(false);
        TesteAmbiente::TearDown();
    }
    int encerramentos_ = 0;
    DialogosSemDispositivo semDispositivo_;
};

void FecharJanela(QDialog* janela, Fechar como) {
    if (como == Fechar::Escape) {
        QKeyEvent tecla(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(janela, &tecla);
    } else {
        janela->close();
    }
}

TEST_F(Encerramento, FecharJanelaQueOcultaAPrincipalNaoEncerraOPrograma) {
    struct Caso {
        const char* nome;
        std::function<QDialog*()> janela;
        bool modal;   // shown modally with the main window hidden; else shown without waiting
        bool escFecha = true;   // false: the window ignores Escape and is then closed by its box
    };
    const Caso casos[] = {
        {"Leitura", [] { return static_cast<QDialog*>(FormPomekLer); }, true},
        {"Leitura de Eventos", [] { return static_cast<QDialog*>(FormLeEventos); }, true},
        {"Percentil", [] { return static_cast<QDialog*>(FormPercentil); }, true},
        {"Memória de massa", [] { return static_cast<QDialog*>(FormLerMM); }, true},
        {"Memória particionada", [] { return static_cast<QDialog*>(FormLerMemoriaParticionada); }, true},
        {"PRODIST", [] { return static_cast<QDialog*>(FormLeituraProdist); }, true},
        {"Registros Int16", [] { return static_cast<QDialog*>(FormInt16); }, true},
        {"Comandos Dravik", [] { return static_cast<QDialog*>(FormDravikSocNovos_CMD); }, true},
        {"Alterar", [] { return static_cast<QDialog*>(FormAlterar); }, true},
        {"Alterar (analisador)", [] { return static_cast<QDialog*>(FormAlterarNG); }, true},
        {"Alterar (antigo)", [] { return static_cast<QDialog*>(FormAlteraOld); }, true},
        {"Teste de comunicação", [] { return static_cast<QDialog*>(FormTestarTodos); }, false, false},
        {"Leitura de energia", [] { return static_cast<QDialog*>(FormLerEnergia); }, false},
    };

    // Qt's own default, which the program has until its start-up runs.
    QApplication::setQuitOnLastWindowClosed(true);
    QObject aplicacao;
    PrepararInicio(&aplicacao);

    FiltroSaida filtro;
    qApp->installEventFilter(&filtro);
    QTimer::singleShot(0, [&] {
        for (const Caso& k : casos) {
            for (Fechar como : {Fechar::Escape, Fechar::BotaoFechar}) {
                SCOPED_TRACE(std::string(k.nome) + (como == Fechar::Escape ? " / Esc" : " / fechar"));
                QDialog* janela = k.janela();
                if (!janela) {
                    ADD_FAILURE() << "janela inexistente";
                    continue;
                }
                FormMain->show();
                bool principalOculta = false;
                const auto fechar = [&](QDialog* j) {
                    principalOculta = !FormMain->isVisible();
                    FecharJanela(j, como);
                    if (como == Fechar::Escape && !k.escFecha) {
                        EXPECT_TRUE(j->isVisible());
                        FecharJanela(j, Fechar::BotaoFechar);
                    }
                };
                semDispositivo_.janela = janela;
                semDispositivo_.fechar = fechar;
                if (k.modal) {
                    FormMain->ModalOcultandoPrincipal(janela);
                } else {
                    principal::MostrarOcultando(janela);
                    fechar(janela);
                }
                QCoreApplication::processEvents();
                EXPECT_TRUE(principalOculta);
                EXPECT_FALSE(janela->isVisible());
                EXPECT_EQ(filtro.pedidos, 0);
                EXPECT_TRUE(FormMain->isVisible());
                EXPECT_EQ(encerramentos_, 0);
                filtro.pedidos = 0;
            }
        }
        // The main window's own close still ends the program.
        FormMain->close();
        EXPECT_EQ(encerramentos_, 1);
        QCoreApplication::exit(7);
    });
    EXPECT_EQ(QCoreApplication::exec(), 7);
    qApp->removeEventFilter(&filtro);
}

} // namespace
