// The alarm-state window: its boxes, alarm 2 following the reading window's label, and the
// ways it opens from the reading window and closes.
#include "devices/Alarmes.h"
#include "reading/PomekLer.h"
#include "support/AmbienteTeste.h"
#include "support/Espera.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <functional>

namespace {

// Fixture that gives each test its own pair of windows, held in the globals FormPomekLer and
// FormAlarmes. The helpers and the captureless lambdas below reach the windows through those
// globals.
class Alarmes : public teste::TesteAmbiente {
protected:
    void SetUp() override {
        TesteAmbiente::SetUp();
        FormPomekLer = new TFormPomekLer();
        FormAlarmes = new TFormAlarmes();
    }

    void TearDown() override {
        // Deleted in the reverse order of creation. Each global is nulled so that no dangling
        // pointer outlives the test.
        delete FormAlarmes;
        FormAlarmes = nullptr;
        delete FormPomekLer;
        FormPomekLer = nullptr;
        TesteAmbiente::TearDown();
    }

    // The order is a contract: overvoltage, undervoltage, overfrequency, underfrequency,
    // overcurrent, overload. The first test matches it by index against its list of captions. Any
    // number other than 1 gives alarm 2's boxes.
    static QList<QCheckBox*> Caixas(int alarme) {
        TFormAlarmes* f = FormAlarmes;
        if (alarme == 1)
            return {f->CheckBoxSobU1, f->CheckBoxSubU1, f->CheckBoxSobF1, f->CheckBoxSubF1, f->CheckBoxSobI1, f->CheckBoxSobC1};
        return {f->CheckBoxSobU2, f->CheckBoxSubU2, f->CheckBoxSobF2, f->CheckBoxSubF2, f->CheckBoxSobI2, f->CheckBoxSobC2};
    }

    // Events run until `condicao` holds or a second has passed.
    static bool Esperar(const std::function<bool()>& condicao) { return teste::EsperarAte(condicao); }

    // The reading window on the screen with the alarm window opened by its button.
    static void AbrirPelaLeitura() {
        FormPomekLer->show();
        FormPomekLer->activateWindow();
        // Activation arrives through the event loop, so it is awaited rather than read right after
        // the request. A failed ASSERT returns from this helper only; callers that must stop too
        // wrap the call in ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(Esperar([] { return FormPomekLer->isActiveWindow(); }));
        FormPomekLer->BitBtnAlarmes->click();
        ASSERT_TRUE(FormAlarmes->isVisible());
        // The alarm window must hold the activation before a test goes on: activating the reading
        // window is a change only if it was not already the active one.
        ASSERT_TRUE(Esperar([] { return FormAlarmes->isActiveWindow(); }));
    }
};

TEST_F(Alarmes, CaixasDesmarcadasQueOOperadorNaoMuda) {
    AbrirPelaLeitura();
    EXPECT_EQ(FormAlarmes->windowTitle(), QStringLiteral("Alarmes"));
    EXPECT_EQ(FormAlarmes->GroupBoxAlarme1->title(), QStringLiteral("Alarme 1"));
    EXPECT_EQ(FormAlarmes->GroupBoxAlarme2->title(), QStringLiteral("Alarme 2"));
    EXPECT_EQ(FormAlarmes->BitBtn1->text(), QStringLiteral("&OK"));
    EXPECT_FALSE(FormAlarmes->isModal());
    const QStringList condicoes = {"Sobretensão",   "Subtensão",     "Sobrefreqüência",
                                   "Subfreqüência", "Sobrecorrente", "Sobrecarga"};
    for (int alarme : {1, 2}) {
        SCOPED_TRACE(alarme);
        QGroupBox* grupo = alarme == 1 ? FormAlarmes->GroupBoxAlarme1 : FormAlarmes->GroupBoxAlarme2;
        // A disabled group disables its children as well, which is why the click() below leaves
        // each box unchecked.
        EXPECT_FALSE(grupo->isEnabled());
        const QList<QCheckBox*> caixas = Caixas(alarme);
        for (int i = 0; i < caixas.size(); ++i) {
            QCheckBox* caixa = caixas[i];
            EXPECT_EQ(caixa->parentWidget(), grupo);
            EXPECT_EQ(caixa->text(), condicoes[i]);
            EXPECT_FALSE(caixa->isChecked());
            // A click does not change it.
            caixa->click();
            EXPECT_FALSE(caixa->isChecked()) << caixa->objectName().toStdString();
        }
    }
}

TEST_F(Alarmes, Alarme2SegueORotuloDaLeitura) {
    struct Caso {
        const char* nome;
        bool rotuloHabilitado;
        bool caixasHabilitadas;
        bool marcacaoMantida;
    };
    // The rows run in order on the same two windows, so the second one also shows that alarm 2's
    // boxes recover after having been disabled.
    const Caso casos[] = {
        {"rótulo desabilitado", false, false, false},
        {"rótulo habilitado de novo", true, true, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        FormPomekLer->LabelAl2->setEnabled(c.rotuloHabilitado);
        // A box left checked shows whether the window unchecks it.
        for (QCheckBox* caixa : Caixas(2) + Caixas(1))
            caixa->setChecked(true);
        ASSERT_NO_FATAL_FAILURE(AbrirPelaLeitura());
        for (QCheckBox* caixa : Caixas(2)) {
            // Asked relative to the group, because the group itself is disabled and plain
            // isEnabled() would be false in both rows.
            EXPECT_EQ(caixa->isEnabledTo(FormAlarmes->GroupBoxAlarme2), c.caixasHabilitadas)
                << caixa->objectName().toStdString();
            // Every box was checked before opening: with the label disabled alarm 2's end
            // unchecked, with it enabled they stay checked.
            EXPECT_EQ(caixa->isChecked(), c.marcacaoMantida) << caixa->objectName().toStdString();
        }
        // Alarm 1 does not follow the label.
        for (QCheckBox* caixa : Caixas(1)) {
            EXPECT_TRUE(caixa->isEnabledTo(FormAlarmes->GroupBoxAlarme1));
            EXPECT_TRUE(caixa->isChecked());
        }
        FormAlarmes->BitBtn1->click();
        // The next row has to open the window again from hidden.
        ASSERT_FALSE(FormAlarmes->isVisible());
    }
}

TEST_F(Alarmes, FechaPeloOKPelaLeituraOuComEla) {
    struct Caso {
        const char* nome;
        std::function<void()> fechar;
        bool leituraAberta;
    };
    const Caso casos[] = {
        {"&OK", [] { FormAlarmes->BitBtn1->click(); }, true},
        {"clique na janela de leitura", [] { FormPomekLer->activateWindow(); }, true},
        {"janela de leitura fechada", [] { FormPomekLer->close(); }, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        ASSERT_NO_FATAL_FAILURE(AbrirPelaLeitura());
        c.fechar();
        // Closing may follow from an activation change that is still queued, so it is awaited.
        EXPECT_TRUE(Esperar([] { return !FormAlarmes->isVisible(); }));
        EXPECT_EQ(FormPomekLer->isVisible(), c.leituraAberta);
    }
}

// Whether a window is blocked by a modal one, from the events Qt sends it.
class Bloqueio : public QObject {
public:
    explicit Bloqueio(QWidget* janela) { janela->installEventFilter(this); }
    bool bloqueada = false;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        // The latest event wins, and the base call returns false, so the window still receives
        // everything.
        if (evento->type() == QEvent::WindowBlocked)
            bloqueada = true;
        else if (evento->type() == QEvent::WindowUnblocked)
            bloqueada = false;
        return QObject::eventFilter(objeto, evento);
    }
};

TEST_F(Alarmes, UtilizavelSobreALeituraModal) {
    // The reading window runs modally in its loop; the alarm window it opens takes input.
    Bloqueio bloqueio(FormAlarmes);
    // Set while the window is hidden, since Qt applies a modality change only at the next show.
    FormPomekLer->setWindowModality(Qt::ApplicationModal);
    ASSERT_NO_FATAL_FAILURE(AbrirPelaLeitura());
    // Without a modal reading window the check on blocking would pass while proving nothing.
    ASSERT_EQ(QApplication::activeModalWidget(), FormPomekLer);
    // Delivers any block event still queued before the flag is read.
    QCoreApplication::processEvents();
    EXPECT_FALSE(bloqueio.bloqueada);
    // click() works even on a blocked window, so the flag above is what proves that input gets
    // through.
    FormAlarmes->BitBtn1->click();
    EXPECT_FALSE(FormAlarmes->isVisible());
}

} // namespace
