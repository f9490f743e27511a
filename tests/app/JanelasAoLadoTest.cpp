// Every window the reading window opens beside itself, directly or from another such window,
// takes the operator's clicks while the reading window is shown modally (as the program shows
// it): a press and release delivered to the window as the window system delivers them reach its
// control, which a window the modal one blocks never sees. Devices of the example maps, each on
// a loopback address of its own.
#include "app/MapasServidosTeste.h"

#include "core/DispositivoAtual.h"
#include "core/Requisicoes.h"
#include "devices/Alarmes.h"
#include "grouping/AgrupAgreg.h"
#include "minmax/MinMax.h"
#include "minmax/MinMaxNG.h"
#include "minmax/Minmaxharmonicas.h"
#include "motor/DravikSocContadorErro.h"
#include "motor/LeituraLog.h"
#include "motor/dravik.h"
#include "reading/Delta.h"
#include "reading/Periodo.h"
#include "reading/PomekLer.h"
#include "reading/Solar.h"
#include "supervision/Supervisao_alarmes.h"
#include "support/Espera.h"

#include <QAction>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QWindow>
#include <functional>
#include <optional>

namespace {

using teste::DispositivoDeMapa;

// Rows of the register, one device for each family of side windows.
const std::vector<DispositivoDeMapa> kDispositivos = {
    {"medidor-148.txt", 0, "12345"},        // 0: minima and maxima, computed ones, motor module
    {"analisador-161.txt", 0, "22161"},     // 1: the analysers' minima and maxima, grouping
    {"medidor-145-146.txt", 1, "14616"},    // 2: the tariff periods' totals
    {"supervisao-152.txt", 0, "15201"},     // 3: supervision alarms
    {"gmg-68.txt", 0, "6801"},              // 4: generator-set alarms
    {"lumbra-176.txt", 1, "17650"},         // 5: the solar window
};

// Counts the mouse releases a control receives.
class Soltos final : public QObject {
public:
    explicit Soltos(QWidget* alvo) : alvo_(alvo) { alvo->installEventFilter(this); }
    ~Soltos() override {
        if (alvo_)
            alvo_->removeEventFilter(this);
    }
    int n = 0;

protected:
    bool eventFilter(QObject*, QEvent* evento) override {
        n += evento->type() == QEvent::MouseButtonRelease;
        return false;
    }

private:
    QPointer<QWidget> alvo_;
};

// A left click at `ponto` of `alvo` (its centre when none), delivered to its window as the
// window system delivers it: through the window, where a window that a modal one blocks drops
// it. The number of releases `alvo` received.
int CliqueDoSistema(QWidget* alvo, std::optional<QPoint> ponto = std::nullopt) {
    if (!alvo || !alvo->isVisible())
        return 0;
    QWidget* janela = alvo->window();
    QWindow* w = janela->windowHandle();
    if (!w)
        return 0;
    Soltos soltos(alvo);
    const QPointF local = alvo->mapTo(janela, ponto.value_or(alvo->rect().center()));
    for (QEvent::Type tipo : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent evento(tipo, local, local, w->mapToGlobal(local), Qt::LeftButton,
                           tipo == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &evento);
    }
    return soltos.n;
}

struct JanelaAoLado {
    const char* nome;
    int linha;                                  // the device whose reading window opens it
    std::function<void()> abrir;                // from the reading window (and from a side window)
    std::function<QWidget*()> janela;
    std::function<QWidget*()> controle;         // what is clicked in it
    std::function<std::optional<QPoint>()> ponto = [] { return std::nullopt; };
    bool fecha = true;                          // the control closes the window
    std::function<QAction*()> acao = {};        // the menu item the click triggers
};

QWidget* Existente(QWidget* w) { return w; }

// Opens the analysers' minima and maxima window, then its harmonics window with a click on its
// button.
void AbrirHarmonicas() {
    FormPomekLer->SpeedButtonMinMaxClick();
    EXPECT_EQ(CliqueDoSistema(FormMinMax_NG->SpeedButtonHarmonicas), 1);
}

const JanelaAoLado kJanelas[] = {
    {"Delta", 0, [] { FormPomekLer->SpeedButtonDeltaClick(); }, [] { return Existente(FormDelta); },
     [] { return Existente(FormDelta->ButtonFechar); }},
    {"MinMax", 0, [] { FormPomekLer->SpeedButtonMinMaxClick(); }, [] { return Existente(FormMinMax); },
     [] { return Existente(FormMinMax->SpeedButtonFechar); }},
    {"ModuloDoMotor", 0, [] { FormPomekLer->SpeedButtonDravikClick(); }, [] { return Existente(FormDravik); },
     [] { return Existente(FormDravik->ButtonExit); }},
    {"ContadoresDoModulo", 0, [] { FormPomekLer->SpeedButtonCounterDravikSocClick(); },
     [] { return Existente(FormDravikSocContadorErro); }, [] { return Existente(FormDravikSocContadorErro->EditStop); },
     [] { return std::nullopt; }, false},
    {"LogDoModulo", 0, [] { FormPomekLer->SpeedButtonDravikLogClick(); }, [] { return Existente(FormLeituraLog); },
     [] { return Existente(FormLeituraLog->ButtonFechar); }},
    {"MinMaxNG", 1, [] { FormPomekLer->SpeedButtonMinMaxClick(); }, [] { return Existente(FormMinMax_NG); },
     [] { return Existente(FormMinMax_NG->SpeedButtonFechar); }},
    {"MinMaxHarmonicas", 1, AbrirHarmonicas, [] { return Existente(FormMinMax_Harm); },
     [] { return Existente(FormMinMax_Harm->SpeedButtonFechar); }},
    {"Agrupamento", 1, [] { FormPomekLer->SpeedButtonAgregAgrupClick(); }, [] { return Existente(FormAgrupAgreg); },
     [] { return Existente(FormAgrupAgreg->MainMenu1); },
     [] { return std::optional<QPoint>(FormAgrupAgreg->MainMenu1->actionGeometry(FormAgrupAgreg->FecharAgrupAgreg).center()); },
     false, [] { return FormAgrupAgreg->FecharAgrupAgreg; }},
    {"Periodos", 2, [] { FormPomekLer->SpeedButtonPeriodoClick(); }, [] { return Existente(FormPeriodo); },
     [] { return Existente(FormPeriodo->ButtonFechar); }},
    {"AlarmesDaSupervisao", 3, [] { FormPomekLer->SpeedButtonSupervisaoClick(); },
     [] { return Existente(FormSPV_Alarmes); }, [] { return Existente(FormSPV_Alarmes->SpeedButtonFechar); }},
    {"AlarmesDoGerador", 4, [] { FormPomekLer->BitBtnAlarmesClick(); }, [] { return Existente(FormAlarmes); },
     [] { return Existente(FormAlarmes->BitBtn1); }},
    {"Solar", 5, [] { FormPomekLer->SpeedButtonSolarClick(); }, [] { return Existente(FormSolar); },
     [] { return Existente(FormSolar->SpeedButtonFechar); }},
};

class JanelasAoLado : public teste::MapasServidosTeste {};

TEST_F(JanelasAoLado, CadaJanelaAbertaDaLeituraRecebeOClique) {
    ASSERT_NO_FATAL_FAILURE(ServirEAdicionar(kDispositivos, true));
    // Shown modally, as the program shows it: every other window is blocked unless it is the
    // reading window's own.
    FormPomekLer->setModal(true);
    for (const JanelaAoLado& c : kJanelas) {
        SCOPED_TRACE(c.nome);
        ASSERT_NO_FATAL_FAILURE(ClicarNaGrade(c.linha));
        ASSERT_TRUE(teste::EsperarAte([] { return ComandoImediato() && FormMain->BitBtnLer->isEnabled(); }));
        ASSERT_EQ(NSerieAtual, QString::fromLatin1(kDispositivos[size_t(c.linha)].serie).toInt());
        bool aberta = false, fechada = false;
        int soltos = 0, acionada = 0;
        dialogos_.EsperarModal([&](QDialog*) {
            EXPECT_TRUE(FormPomekLer->isModal());
            c.abrir();
            QWidget* janela = c.janela();
            aberta = janela && janela->isVisible();
            if (aberta) {
                Fotografar(janela);
                QMetaObject::Connection contagem;
                if (c.acao)
                    contagem = QObject::connect(c.acao(), &QAction::triggered, [&acionada] { ++acionada; });
                soltos = CliqueDoSistema(c.controle(), c.ponto());
                QObject::disconnect(contagem);
                QCoreApplication::processEvents();
                fechada = !janela->isVisible();
                janela->close();
            }
            FormPomekLer->SpeedButtonFecharClick();
            return int(QDialog::Rejected);
        });
        Clicar(FormMain->BitBtnLer);
        EXPECT_EQ(dialogos_.Pendentes(), 0) << qPrintable(dialogos_.TextosMensagens().join(QLatin1Char('|')));
        dialogos_.Limpar();
        EXPECT_TRUE(aberta);
        EXPECT_EQ(soltos, 1);
        EXPECT_EQ(fechada, c.fecha);
        EXPECT_EQ(acionada, c.acao ? 1 : 0);
    }
}

} // namespace
