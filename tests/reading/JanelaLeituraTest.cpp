// The reading window: its creation and clearing, the layout by model, the shortcuts and
// request buttons, the loop helpers (communication error, computed minima and maxima, ratio
// block) and the two side windows with their exports, against the device simulator on
// loopback where the device is asked.
#include "support/DispositivoTeste.h"
#include "support/JanelaPrincipalTeste.h"

#include "core/DispositivoAtual.h"
#include "core/Emulador.h"
#include "core/Selecao.h"
#include "core/Exportacao.h"
#include "core/Password.h"
#include "core/Requisicoes.h"
#include "deviceview/EstadoDispositivo.h"
#include "motor/DravikSocContadorErro.h"
#include "platform/Grade.h"
#include "reading/Delta.h"
#include "reading/LeiauteLeitura.h"
#include "reading/Periodo.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include <limits>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <cmath>
#include <cstring>

namespace {

using teste::Simulador;

// Fixture for the reading window tests. The window itself comes from the base class through the
// global FormPomekLer; this class adds the delta, period and error counter windows, which also
// live in globals that the window's handlers and the tests share. Because those globals and the
// device state outlive single statements, a test that loops over cases sets each value it depends
// on again in every pass.
class JanelaLeitura : public teste::JanelaPrincipalTeste {
protected:
    // The base class is set up first because the current device and the main window are used right
    // after it. Model 1 with version 255 is the neutral identity a test starts from until it picks
    // its own.
    void SetUp() override {
        JanelaPrincipalTeste::SetUp();
        FormDelta = new TFormDelta();
        FormPeriodo = new TFormPeriodo();
        FormDravikSocContadorErro = new TFormDravikSocContadorErro();
        // The main window comes back when the reading window closes: no login then.
        PrimeiraAtivacao = 1;
        teste::Atual()->Modelo = 1;
        teste::Atual()->Versao = 255;
    }
    // The reading window is hidden while the side windows still exist, then these go in the
    // reverse order of their creation. Each global is set to null after its delete so that no
    // pointer to a dead window is left for the base tear-down or the next test.
    void TearDown() override {
        FormPomekLer->hide();
        delete FormDravikSocContadorErro;
        FormDravikSocContadorErro = nullptr;
        delete FormPeriodo;
        FormPeriodo = nullptr;
        delete FormDelta;
        FormDelta = nullptr;
        JanelaPrincipalTeste::TearDown();
    }

public:
    // The helpers from here on are public because the lambdas in the layout table reach them
    // through a JanelaLeitura reference. They run inside a class derived from this one, where
    // protected members of a plain base reference are not accessible.
    TFormPomekLer* J() { return FormPomekLer; }
    template <class T = QWidget>
    T* W(const char* nome) {
        // A missing name records a failure but still returns null, since the ASSERT macros cannot
        // be used in a function that returns a value. A caller that dereferences the result at
        // once will crash after the failure has been logged with the name.
        T* w = J()->findChild<T*>(QString::fromLatin1(nome));
        EXPECT_NE(w, nullptr) << nome;
        return w;
    }
    // A page that does not belong to the tab control has index -1, which Qt reports as neither
    // visible nor enabled. An expectation of false therefore also holds for a page that was
    // removed.
    bool AbaVisivel(QWidget* aba) { return J()->PageControl1->isTabVisible(J()->PageControl1->indexOf(aba)); }
    bool AbaHabilitada(QWidget* aba) { return J()->PageControl1->isTabEnabled(J()->PageControl1->indexOf(aba)); }

    // Sets the identity of the current device and leaves its Recursos flags alone. The name hides
    // the base class function that starts a simulator, so tests that need that one must write
    // JanelaPrincipalTeste::Dispositivo.
    void Dispositivo(int modelo, int versao, int firmware) {
        teste::Atual()->Modelo = modelo;
        teste::Atual()->Versao = versao;
        teste::Atual()->Firmware = firmware;
    }

    // A key as the operator types it with the window shown.
    void Tecla(int tecla, QEvent::Type tipo = QEvent::KeyPress) {
        // Every key except Ctrl itself carries the Ctrl modifier, even where a test means the
        // letter alone. The window is thus expected to go by the Ctrl press and release it has
        // seen, not by the modifier of the letter's event.
        QKeyEvent e(tipo, tecla, tecla == Qt::Key_Control ? Qt::NoModifier : Qt::ControlModifier);
        // Delivered where Qt delivers keys: the focus widget, else the window.
        QWidget* foco = QApplication::focusWidget();
        // A focus widget in some other window, such as an open side window, is passed over and the
        // reading window gets the key directly. sendEvent delivers before it returns, so the event
        // can live on the stack and the effects can be checked on the next line.
        QCoreApplication::sendEvent(foco && foco->window() == J() ? foco : static_cast<QWidget*>(J()), &e);
    }

    // A file that cannot be opened reads as empty, so a missing export shows up as a failed
    // comparison of its contents.
    static QByteArray Ler(const QString& caminho) {
        QFile f(caminho);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

// ---- Creation, identity, clearing, closing ----------------------------------------------------

TEST_F(JanelaLeitura, LegendaIdentidadeECodigoDoModelo) {
    EXPECT_EQ(J()->windowTitle(), QStringLiteral("Xelorread TCP/IP v1.99 - Ler"));
    struct Caso {
        int modelo, versao;
        const char* codigo;
    };
    // The code is the model in two hex digits, followed by the version in hex unless that is 255.
    // Model 160 with version 20 gives "A0 14", 146 with 16 gives "92 10", and model 1 keeps its
    // leading zero as "01".
    const Caso casos[] = {{176, 255, "B0"}, {160, 20, "A0 14"}, {146, 16, "92 10"}, {1, 255, "01"}};
    teste::Atual()->NSerie = 12345;
    teste::Atual()->IP = QStringLiteral("127.0.0.9");
    teste::Atual()->Descricao = QStringLiteral("Quadro geral");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigo);
        Dispositivo(c.modelo, c.versao, 10);
        J()->FormShow();
        EXPECT_EQ(J()->EditModelo->text(), QString::fromLatin1(c.codigo));
        // The serial number is padded with zeros to seven digits, so 12345 becomes 0012345.
        EXPECT_EQ(J()->EditNSerie->text(), QStringLiteral("0012345"));
        EXPECT_EQ(J()->EditEnd->text(), QStringLiteral("127.0.0.9"));
        EXPECT_EQ(J()->EditDescr->text(), QStringLiteral("Quadro geral"));
        EXPECT_EQ(J()->EditModeloNome->text(), FormMain->EditModelo->text());
    }
    // Controls that other parts of the program reach exist under their names, and the switch
    // starts off.
    EXPECT_TRUE(J()->BOT_LIGADO->isHidden());
    // isHidden is used rather than isVisible because the window has not been shown in this test.
    // isVisible would be false for every child, while isHidden tells whether the control itself
    // was hidden.
    EXPECT_FALSE(J()->BOT_DESLIGADO->isHidden());
    EXPECT_TRUE(J()->CheckBoxPararErro->isHidden());
    EXPECT_FALSE(J()->CheckBoxPararErro->isChecked());
    EXPECT_TRUE(J()->LabelCodErro->isHidden());
    EXPECT_EQ(J()->BOT_DESLIGADO->statusTip(), QStringLiteral("Ativar comunicação - [CTRL+O]"));
    EXPECT_EQ(J()->SpeedButtonProximo->toolTip(), QStringLiteral("Próximo"));
}

// Every edit gets the same mark, the screen is cleared once, and each edit must then be either
// untouched or empty according to the rule below. A new field in the window is covered without
// editing this test, as long as its name or its page puts it on the right side.
TEST_F(JanelaLeitura, LimpaTelaLeituraEsvaziaOsValoresACEPreservaOsOutros) {
    const QList<QLineEdit*> edits = J()->findChildren<QLineEdit*>();
    for (QLineEdit* e : edits)
        e->setText(QStringLiteral("9"));
    J()->LabelG1Consumo->setText(QStringLiteral("kWh"));
    J()->ListBoxStatusMedidor->addItem(QStringLiteral("1 - x"));
    J()->LabelCodErro->setText(QStringLiteral("ERRO -2"));
    LimpaTelaLeitura(J());

    // Kept: the neutral current, DC values, pulse inputs and outputs, signal, interval, generator.
    const QStringList mantidos = {QStringLiteral("EditINeutro"), QStringLiteral("EditRSSI"), QStringLiteral("EditIA"),
                                  QStringLiteral("EditHorasGMG"), QStringLiteral("EditPartidasGMG"),
                                  QStringLiteral("EditNSerie"), QStringLiteral("EditEnd"), QStringLiteral("EditDescr"),
                                  QStringLiteral("EditModelo"), QStringLiteral("EditModeloNome"),
                                  QStringLiteral("EditHardware"), QStringLiteral("EditSeqPFloat1"),
                                  QStringLiteral("EditSeqPFloat2"), QStringLiteral("EditSeqPFloat3"),
                                  QStringLiteral("EditSeqPFloat4")};
    // An edit is kept when its exact name is listed, when its name contains DC or starts with
    // EditEDP or EditSD, or when it lies at any depth inside one of the two DC pages. Anything
    // else must be emptied, so a new field that should survive clearing needs to fit one of these
    // conditions.
    const auto mantido = [&](const QLineEdit* e) {
        const QString n = e->objectName();
        return mantidos.contains(n) || n.contains(QLatin1String("DC")) || n.startsWith(QLatin1String("EditEDP")) ||
               n.startsWith(QLatin1String("EditSD")) ||
               J()->TabSheetEnergiasDC->isAncestorOf(e) || J()->TabSheetDemandasDC->isAncestorOf(e);
    };
    // The count guards against a rule so wide that nearly every field passes as kept: at least 151
    // fields must really have been emptied.
    int esvaziados = 0;
    for (QLineEdit* e : edits) {
        SCOPED_TRACE(e->objectName().toStdString());
        if (mantido(e)) {
            EXPECT_EQ(e->text(), QStringLiteral("9"));
        } else {
            EXPECT_EQ(e->text(), QString());
            ++esvaziados;
        }
    }
    // The whole AC grid but the neutral current, energies, demands, deltas, phase energies,
    // minima and maxima, ratios and the rest of the Part's list.
    EXPECT_GT(esvaziados, 150);
    // These captions return to a default text instead of going blank. The first was set to kWh
    // above, so it shows that the clearing wrote it.
    EXPECT_EQ(J()->LabelG1Consumo->text(), QStringLiteral("Grandeza 1"));
    EXPECT_EQ(J()->LabelG2Consumo->text(), QStringLiteral("Grandeza 2"));
    EXPECT_EQ(J()->LabelG3Consumo->text(), QStringLiteral("Grandeza 3"));
    EXPECT_EQ(J()->ListBoxStatusMedidor->count(), 0);
    EXPECT_EQ(J()->LabelCodErro->text(), QString());
    EXPECT_EQ(J()->Shape->Cor(), 0x000000u);
}

// Leaving by a navigation button and leaving by the close box must both switch communication off,
// but with a different final state. The state chosen by a button has to survive the close that the
// button triggers, while a plain close yields kLeituraSair.
TEST_F(JanelaLeitura, FecharDesligaAComunicacaoEMantemOEstadoDoBotao) {
    const struct {
        int32_t estado;
        void (TFormPomekLer::*botao)();   // the button that closes; none: the close box
    } casos[] = {{kLeituraProximo, &TFormPomekLer::SpeedButtonProximoClick},
                 {kLeituraSair, nullptr},
                 {kLeituraUltimo, &TFormPomekLer::SpeedButtonUltimoClick}};
    for (const auto& [estado, botao] : casos) {
        SCOPED_TRACE(estado);
        // Everything asserted below is first put into the opposite state. The previous pass leaves
        // ComunicacaoDesligada at 1 and SemReordenar at 85, so without this a close that did
        // nothing would still pass from the second case on.
        ComunicacaoDesligada = 0;
        SemReordenar = 0;
        J()->show();
        J()->BOT_LIGADO->show();
        J()->BOT_DESLIGADO->hide();
        J()->SpeedButtonDravikLog->setChecked(true);
        if (botao)
            (J()->*botao)();
        else
            J()->close();
        EXPECT_FALSE(J()->isVisible());
        EXPECT_EQ(ComunicacaoDesligada, 1);
        EXPECT_EQ(SemReordenar, 85);
        EXPECT_EQ(EstadoLeitura, estado);
        EXPECT_TRUE(J()->BOT_LIGADO->isHidden());
        EXPECT_FALSE(J()->BOT_DESLIGADO->isHidden());
        EXPECT_FALSE(J()->SpeedButtonDravikLog->isChecked());
        EXPECT_FALSE(J()->TimerDataHora->isActive());
    }
}

TEST_F(JanelaLeitura, LegendasDoConsumoParcialEDicaDosEventos) {
    // Before the first showing the partial-consumption rows carry their design captions.
    for (int i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        const QLabel* linha = J()->findChild<QLabel*>(QStringLiteral("LabelValorParcial%1").arg(i));
        // Fatal on purpose, because the next line dereferences the label; the name built from the
        // loop index has to match an object name exactly.
        ASSERT_NE(linha, nullptr);
        EXPECT_EQ(linha->text(), QStringLiteral("Valor parcial grandeza %1").arg(i));
        const QLabel* unidade = J()->findChild<QLabel*>(QStringLiteral("LabelUnitG%1Consumo").arg(i));
        ASSERT_NE(unidade, nullptr);
        EXPECT_EQ(unidade->text(), QStringLiteral("Unidade G%1").arg(i));
    }
    // The showing empties the units and keeps the row captions.
    J()->FormShow();
    EXPECT_EQ(J()->LabelUnitG2Consumo->text(), QString());
    EXPECT_EQ(W<QLabel>("LabelValorParcial2")->text(), QStringLiteral("Valor parcial grandeza 2"));

    // The comparison is exact, so the double space before "e" and the blank at the end are part of
    // the expected text, as is the leading blank in the status tip below.
    EXPECT_EQ(FormMain->BitBtnLerEventos->toolTip(),
              QStringLiteral("Lê eventos do tipo Afundamento, Elevação  e Interrupção "));
    EXPECT_EQ(FormMain->BitBtnLerEventos->statusTip(), QStringLiteral(" Lê eventos do dispositivo selecionado"));
}

TEST_F(JanelaLeitura, ContadoresDeErroDoModuloVaziosEFechamComALeitura) {
    const char* const nomes[] = {"EditStop",          "EditWatchLine",     "EditWatchLoad",        "EditPerformMaintenance",
                                 "EditNoiseError",    "EditHardwareError", "EditApplicationError", "EditConnectionError"};
    LoginNormal = 0;
    J()->EditPartidas->setVisible(true);   // as the administrator's login leaves it
    Dispositivo(148, 1, 10);
    J()->FormShow();
    J()->show();
    ASSERT_FALSE(J()->SpeedButtonCounterDravikSoc->isHidden());
    TFormDravikSocContadorErro* contadores = FormDravikSocContadorErro;
    EXPECT_EQ(contadores->windowTitle(), QStringLiteral("Contadores de erro do DravikSoc"));
    // The same window is used for both ways of leaving: first by closing, then by moving to the
    // next device. Each must take the counter window down together with the reading window.
    for (bool navegar : {false, true}) {
        SCOPED_TRACE(navegar ? "navegar" : "sair");
        // Whatever the fields held is gone once the button shows the window.
        for (const char* n : nomes) {
            auto* e = contadores->findChild<QLineEdit*>(QString::fromLatin1(n));
            ASSERT_NE(e, nullptr) << n;
            EXPECT_TRUE(e->isReadOnly()) << n;
            // A value is planted in each field before the click, so the empty texts afterwards
            // come from the button's handler and not from fields that had been empty since
            // creation.
            e->setText(QStringLiteral("17"));
        }
        J()->SpeedButtonCounterDravikSoc->click();
        EXPECT_TRUE(contadores->isVisible());
        for (const char* n : nomes)
            EXPECT_EQ(contadores->findChild<QLineEdit*>(QString::fromLatin1(n))->text(), QString()) << n;
        if (navegar) {
            // Moving to another device closes it as well.
            J()->SpeedButtonProximoClick();
            EXPECT_EQ(EstadoLeitura, kLeituraProximo);
        } else {
            J()->close();
        }
        EXPECT_FALSE(J()->isVisible());
        EXPECT_FALSE(contadores->isVisible());
        // The pass has just closed the reading window, and the next one needs it open again before
        // it clicks the counter button.
        J()->show();
    }
}

// ---- Layout by model --------------------------------------------------------------------------

TEST_F(JanelaLeitura, LeiautePorModelo) {
    // One row describes a device and what its layout must look like. The numbers in recursos are
    // indices into the device's Recursos array that are set to 1; the others stay 0. The check
    // receives the fixture as a parameter because the table is built without capturing it.
    struct Caso {
        const char* nome;
        int modelo, versao, firmware;
        std::vector<int> recursos;
        std::function<void(JanelaLeitura&)> conferir;
    };
    const Caso casos[] = {
        {"146/16: tarifação, sem entradas e saídas", 146, 16, 10, {},
         [](JanelaLeitura& t) {
             EXPECT_FALSE(t.J()->SpeedButtonPeriodo->isHidden());
             EXPECT_TRUE(t.J()->SpeedButtonPeriodo->isEnabled());
             EXPECT_FALSE(t.AbaVisivel(t.J()->TabSheetEntradasSaidas));
         }},
        {"146/19: tarifação e entradas e saídas", 146, 19, 10, {},
         [](JanelaLeitura& t) {
             EXPECT_FALSE(t.J()->SpeedButtonPeriodo->isHidden());
             EXPECT_TRUE(t.AbaVisivel(t.J()->TabSheetEntradasSaidas));
         }},
        {"144: nenhuma tarifação", 144, 255, 10, {},
         [](JanelaLeitura& t) {
             EXPECT_TRUE(t.J()->SpeedButtonPeriodo->isHidden());
             EXPECT_FALSE(t.J()->SpeedButtonPeriodo->isEnabled());
             EXPECT_FALSE(t.AbaVisivel(t.J()->TabSheetEntradasSaidas));
         }},
        {"176 com entradas analógicas e sem digitais", 176, 255, 70, {7},
         [](JanelaLeitura& t) {
             // Visibility and enabling of a page are separate states. With Recursos[7] alone the
             // inputs and outputs page is present but disabled, while the case with Recursos[6]
             // below expects it enabled.
             EXPECT_TRUE(t.AbaVisivel(t.J()->TabSheetEntradasSaidas));
             EXPECT_FALSE(t.AbaHabilitada(t.J()->TabSheetEntradasSaidas));
             EXPECT_FALSE(t.AbaVisivel(t.J()->TabSheetDeltas));
             EXPECT_TRUE(t.J()->SpeedButtonMinMax->isHidden());
             EXPECT_TRUE(t.AbaVisivel(t.J()->TabSheetMinMaxAC));
         }},
        {"176 sem entradas", 176, 255, 71, {},
         [](JanelaLeitura& t) {
             EXPECT_FALSE(t.AbaVisivel(t.J()->TabSheetEntradasSaidas));
             // This case differs from the one before it both in firmware, 71 against 70, and in
             // having no Recursos flag set. The pair therefore does not tell which of the two
             // brings the deltas page back; look in the layout code before relying on either.
             EXPECT_TRUE(t.AbaVisivel(t.J()->TabSheetDeltas));
             EXPECT_TRUE(t.J()->GroupBoxDeltas1Tavik->isHidden());
             EXPECT_TRUE(t.J()->GroupBoxDeltas3Tavik->isHidden());
             EXPECT_FALSE(t.J()->Label18->isEnabled());
             EXPECT_FALSE(t.J()->LabelESDUni->isEnabled());
         }},
        {"176 com entradas digitais", 176, 255, 66, {6},
         [](JanelaLeitura& t) {
             EXPECT_TRUE(t.AbaVisivel(t.J()->TabSheetEntradasSaidas));
             EXPECT_TRUE(t.AbaHabilitada(t.J()->TabSheetEntradasSaidas));
             EXPECT_TRUE(t.AbaVisivel(t.J()->TabSheetHorimetro));
             EXPECT_TRUE(t.J()->Timer1->isActive());
         }},
        {"242 firmware 27", 242, 255, 27, {6},
         [](JanelaLeitura& t) {
             // Firmware 27 and 28 are neighbours, and the deltas page is expected only from the
             // second of these two cases. The inputs and outputs page is present here with
             // Recursos[6] set and absent in the next case without it.
             EXPECT_FALSE(t.AbaVisivel(t.J()->TabSheetDeltas));
             EXPECT_TRUE(t.J()->SpeedButtonDelta->isHidden());
             EXPECT_TRUE(t.AbaVisivel(t.J()->TabSheetEntradasSaidas));
             EXPECT_TRUE(t.AbaVisivel(t.J()->TabSheetEnergiaFase));
         }},
        {"242 firmware 28", 242, 255, 28, {},
         [](JanelaLeitura& t) {
             EXPECT_TRUE(t.AbaVisivel(t.J()->TabSheetDeltas));
             for (QGroupBox* g : {t.J()->GroupBoxDeltas, t.J()->GroupBoxDeltas1Tavik, t.J()->GroupBoxDeltas2Tavik,
                                  t.J()->GroupBoxDeltas3Tavik})
                 EXPECT_FALSE(g->isHidden()) << g->objectName().toStdString();
             EXPECT_TRUE(t.J()->Label18->isEnabled());
             EXPECT_FALSE(t.AbaVisivel(t.J()->TabSheetEntradasSaidas));
         }},
        {"147: módulo do motor, sem temperatura", 147, 255, 10, {},
         [](JanelaLeitura& t) {
             EXPECT_FALSE(t.J()->SpeedButtonDravik->isHidden());
             EXPECT_FALSE(t.J()->GroupBoxDravik->isHidden());
             EXPECT_TRUE(t.J()->EditTMP->isHidden());
             EXPECT_FALSE(t.J()->SpeedButtonMinMax->isHidden());
             // The minimum and maximum button changes place with its neighbours. At x 344 it
             // stands beside the visible SpeedButtonDravik; in the 145/18 case, where that button
             // is hidden, it is expected further right at 400.
             EXPECT_EQ(t.J()->SpeedButtonMinMax->x(), 344);
             EXPECT_FALSE(t.J()->EditINeutro->isHidden());
         }},
        {"145/18: mínimos e máximos do medidor à direita", 145, 18, 10, {},
         [](JanelaLeitura& t) {
             EXPECT_TRUE(t.J()->SpeedButtonDravik->isHidden());
             EXPECT_FALSE(t.J()->EditTMP->isHidden());
             EXPECT_EQ(t.J()->SpeedButtonMinMax->x(), 400);
         }},
        {"68: grupos de alarme e supervisão", 68, 255, 10, {},
         [](JanelaLeitura& t) {
             EXPECT_TRUE(t.AbaVisivel(t.J()->TabSheetOutros));
             EXPECT_FALSE(t.J()->GroupBoxAlarmes->isHidden());
             EXPECT_TRUE(t.J()->LabelERP->isHidden());
             EXPECT_TRUE(t.J()->EditERP->isHidden());
             EXPECT_TRUE(t.J()->GroupBoxDemanda->isHidden());
         }},
        {"96: EA- e ER- desligados", 96, 255, 10, {},
         [](JanelaLeitura& t) {
             EXPECT_FALSE(t.J()->LabelEAN->isEnabled());
             // A switched-off quantity is marked in two ways: its label is disabled, while its
             // edit carries the dynamic property "apagado". A property that was never set reads as
             // false, so an edit the layout skipped fails this check.
             EXPECT_TRUE(t.J()->EditEAN->property("apagado").toBool());
             EXPECT_FALSE(t.J()->LabelDS->isEnabled());
             EXPECT_FALSE(t.J()->GroupBoxDemanda->isHidden());
         }},
        {"modelo desconhecido: grade apagada", 7, 255, 10, {},
         [](JanelaLeitura& t) {
             // Model 7 stands for any number the layout does not know. The grid is expected to be
             // greyed out and the demand group and neutral current hidden, rather than left as the
             // previous model had them.
             EXPECT_FALSE(t.J()->LabelUFF->isEnabled());
             EXPECT_TRUE(t.J()->EditUFF1->property("apagado").toBool());
             EXPECT_FALSE(t.J()->EditSeqPFloat1->isEnabled());
             EXPECT_TRUE(t.J()->GroupBoxDemanda->isHidden());
             EXPECT_TRUE(t.J()->EditINeutro->isHidden());
         }},
    };
    // Any value other than the administrator's 0 is enough here; the ratio rows, which depend on
    // that login, have a test of their own.
    LoginNormal = 1;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Dispositivo(c.modelo, c.versao, c.firmware);
        { auto atual_ = teste::Atual(); std::memset(atual_->Recursos, 0, sizeof atual_->Recursos); }
        for (int r : c.recursos)
            teste::Atual()->Recursos[r] = 1;
        // All cases run on the same window, so each one starts from the layout of the case before
        // it. The order of the table thus also checks that a layout undoes what an earlier model
        // hid, disabled or moved.
        J()->FormShow();
        c.conferir(*this);
        // Some models start this timer. It is stopped after each case so that a later expectation
        // that it is active cannot be met by a timer still running from an earlier device.
        J()->Timer1->stop();
    }
}

// A device shown after another whose values were scaled: every unit the loops scale starts
// from its base unit again, whatever the previous device left.
TEST_F(JanelaLeitura, UnidadesNaoFicamDoDispositivoAnterior) {
    // Label names with the unit each must show after the window is opened for a device. The loop
    // first writes "m" before the unit, turning V into mV, and FormShow has to bring V back. For %
    // this gives "m%", which is no real unit but only has to differ from the expected text.
    const std::pair<const char*, const char*> unidades[] = {
        {"LabelUFN1", "V"},       {"LabelUFF1", "V"},       {"LabelUMax0", "V"},     {"LabelIMax0", "A"},
        {"LabelI1", "A"},         {"LabelP0", "W"},         {"LabelQ2", "VAr"},      {"LabelS3", "VA"},
        {"LabelTHDU1", "%"},      {"LabelTHDI3", "%"},      {"LabelEAPuni", "kWh"},  {"LabelERNuni", "kVArh"},
        {"LabelESuni", "VAh"},    {"LabelDAuni", "kW"},     {"LabelDAMuni", "kW"},   {"LabelDSuni", "kVA"},
        {"LabelDRMAXuni", "kVAr"}, {"LabelDIuni", "A"},     {"LabelDIMAXuni", "A"},  {"LabelEADPUni", "kWh"},
        {"LabelERDNUni", "kVArh"},
    };
    struct Caso {
        const char* nome;
        int modelo, versao, firmware;
    };
    const Caso casos[] = {
        {"148 após outro", 148, 1, 23},
        {"161", 161, 0, 30},
        {"146", 146, 255, 10},
    };
    LoginNormal = 1;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // What reading an analyser with small values leaves behind.
        for (const auto& [rotulo, base] : unidades)
            W<QLabel>(rotulo)->setText(QStringLiteral("m") + QString::fromUtf8(base));
        Dispositivo(c.modelo, c.versao, c.firmware);
        J()->FormShow();
        for (const auto& [rotulo, base] : unidades)
            EXPECT_EQ(W<QLabel>(rotulo)->text(), QString::fromUtf8(base)) << rotulo;
        J()->Timer1->stop();
    }
}

TEST_F(JanelaLeitura, EntradasAnalogicasDoModelo176) {
    struct Caso {
        // The order of the table matters because of the unknown type. Type 9 follows type 2 and so
        // keeps "(4 - 20mA)", mA and 1000; placed after type 16 it would have to expect the 5 V
        // range, V and 1 instead.
        uint8_t tipo;
        const char* faixa;
        const char* unidade;
        int fator;
    };
    // An unknown type keeps what the type before it left.
    const Caso casos[] = {{16, "(0 - 5V)", " V", 1}, {2, "(4 - 20mA)", " mA", 1000}, {9, "(4 - 20mA)", " mA", 1000},
                          {17, "(0 - 10V)", " V", 1}, {0, "(0 - 1mA)", " mA", 1000}};
    Dispositivo(176, 255, 80);
    LoginNormal = 0;   // the ratio rows are laid out for the administrator
    teste::Atual()->Recursos[7] = 1;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tipo);
        // Both inputs get the same type, so one row checks the two sets of labels and scale
        // factors. They must be set before FormShow, which is where the type is turned into range,
        // unit and factor.
        TipoEntradaAnalogica1 = c.tipo;
        TipoEntradaAnalogica2 = c.tipo;
        J()->FormShow();
        EXPECT_FALSE(J()->GroupBoxEA->isHidden());
        EXPECT_EQ(J()->LabelTipoEA1->text(), QString::fromLatin1(c.faixa));
        EXPECT_EQ(J()->LabelAna1Uni->text(), QString::fromLatin1(c.unidade));
        EXPECT_EQ(J()->LabelTipoEA2->text(), QString::fromLatin1(c.faixa));
        EXPECT_EQ(EscalaEA1, c.fator);
        EXPECT_EQ(EscalaEA2, c.fator);
    }
    J()->Timer1->stop();
    // Without analog inputs the group goes.
    teste::Atual()->Recursos[7] = 0;
    J()->FormShow();
    EXPECT_TRUE(J()->GroupBoxEA->isHidden());
    J()->Timer1->stop();
}

TEST_F(JanelaLeitura, NivelRestritoNaoAlteraNemZeraEmNenhumModelo) {
    struct Caso {
        int modelo, versao;
    };
    const Caso casos[] = {{243, 255}, {244, 255}, {250, 255}, {160, 3}, {161, 1}, {146, 16}, {176, 255}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.modelo);
        // Enabled by a full login first, whatever the model's own rule.
        AcessoRestrito = 0;
        LoginNormal = 0;
        J()->SpeedButtonAlterar->setEnabled(true);
        J()->SpeedButtonZerar->setEnabled(true);
        Dispositivo(c.modelo, c.versao, 30);
        // The restriction comes after both buttons were enabled, so finding them disabled proves
        // that FormShow took them away for this model.
        AcessoRestrito = 1;
        J()->FormShow();
        EXPECT_FALSE(J()->SpeedButtonAlterar->isEnabled());
        EXPECT_FALSE(J()->SpeedButtonZerar->isEnabled());
        J()->Timer1->stop();
    }
    // The handlers check the level themselves: nothing opens, no reset is left; an output
    // button, which the login does not affect, leaves its request.
    dialogos_.Limpar();
    // The handlers are called directly because a click on a disabled button is ignored by Qt and
    // would not reach their own check of the access level.
    J()->SpeedButtonZerarClick();
    J()->SpeedButtonAlterarClick();
    // Enabled by hand for the same reason: the click has to arrive at the handler, which must then
    // refuse to leave a reset request.
    J()->ButtonEDP1Reset->setEnabled(true);
    J()->ButtonEDP1Reset->click();
    EXPECT_EQ(PedidosTelaLeitura.ZerarEDP1, 0);
    J()->ButtonSD1Ligar->click();
    EXPECT_EQ(PedidosTelaLeitura.LigarSD1, 1);
    // The request lives in a global, so the test takes back what it caused instead of leaving it
    // for code that runs later.
    PedidosTelaLeitura.LigarSD1 = 0;
    EXPECT_TRUE(dialogos_.Mostrados().isEmpty());

    // The full login gets them back on the older models; 160 and 161 follow the sub-model.
    AcessoRestrito = 0;
    LoginNormal = 0;
    // Within model 161 the version decides about resetting: with the same full login, version 1
    // may alter but not reset, and version 3 may reset as well.
    Dispositivo(161, 1, 30);
    J()->FormShow();
    EXPECT_TRUE(J()->SpeedButtonAlterar->isEnabled());
    EXPECT_FALSE(J()->SpeedButtonZerar->isEnabled());
    Dispositivo(161, 3, 30);
    J()->FormShow();
    EXPECT_TRUE(J()->SpeedButtonZerar->isEnabled());
}

TEST_F(JanelaLeitura, LeiautePuroComecaDoEstadoAnterior) {
    // After a normal login the ratio labels keep what the previous device left.
    LeiauteLeitura l;
    // Every known control gets an entry with default state, standing in for what an earlier device
    // left. The calculation changes this map in place, so controls it does not mention keep their
    // entry.
    for (const QString& n : ControlesLeiauteLeitura())
        l[n] = {};
    l[QStringLiteral("LabelTC")].visivel = true;
    EntradaLeiauteLeitura e;
    e.modelo = 160;
    e.versao = 1;
    // The same input is run twice on the same map. Without the administrator flag the visible
    // LabelTC is left alone; with it, the label is hidden for this model and version.
    e.administrador = false;
    CalcularLeiauteLeitura(l, e);
    EXPECT_TRUE(l.Estado(QStringLiteral("LabelTC")).visivel);
    e.administrador = true;
    CalcularLeiauteLeitura(l, e);
    EXPECT_FALSE(l.Estado(QStringLiteral("LabelTC")).visivel);
    EXPECT_FALSE(l.Estado(QStringLiteral("SpeedButtonZerar")).habilitado);
    // The newer families stop early: nothing past the hardware field is laid out.
    LeiauteLeitura n;
    // This map starts empty on purpose. What it contains afterwards was written by the calculation
    // itself, so the missing GroupBoxDemanda and Label21 show that it ended before reaching them.
    e.modelo = 244;
    CalcularLeiauteLeitura(n, e);
    EXPECT_EQ(n.preparo, PreparoLeitura::LumbraDC);
    EXPECT_EQ(n.paginaAtiva, QStringLiteral("TabSheetInstantaneosDC"));
    EXPECT_FALSE(n.completo);
    EXPECT_FALSE(n.controles.contains(QStringLiteral("GroupBoxDemanda")));
    EXPECT_FALSE(n.textos.contains(QStringLiteral("Label21")));
}

// ---- Keys, navigation and request buttons -----------------------------------------------------

TEST_F(JanelaLeitura, CtrlNAvancaFechandoAsJanelasLaterais) {
    J()->show();
    J()->SpeedButtonDeltaClick();
    J()->SpeedButtonPeriodoClick();
    ASSERT_TRUE(FormDelta->isVisible());
    ASSERT_TRUE(FormPeriodo->isVisible());
    // Set after the side windows are open, so that a change of state can only come from the keys
    // sent next.
    EstadoLeitura = kLeituraEmLaco;
    // N alone does nothing.
    Tecla(Qt::Key_N);
    EXPECT_TRUE(J()->isVisible());
    EXPECT_EQ(EstadoLeitura, kLeituraEmLaco);
    Tecla(Qt::Key_Control);
    Tecla(Qt::Key_N);
    EXPECT_EQ(EstadoLeitura, kLeituraProximo);
    EXPECT_FALSE(J()->isVisible());
    EXPECT_FALSE(FormDelta->isVisible());
    EXPECT_FALSE(FormPeriodo->isVisible());

    // The held Ctrl stays held until released; the other letters by their table.
    const std::pair<int, int32_t> teclas[] = {
        {Qt::Key_F, kLeituraPrimeiro}, {Qt::Key_B, kLeituraAnterior}, {Qt::Key_L, kLeituraUltimo}};
    // No Ctrl press is sent inside the loop. The press made before N must still count although the
    // window has been closed and shown again several times since.
    for (const auto& [tecla, estado] : teclas) {
        J()->show();
        Tecla(tecla);
        EXPECT_EQ(EstadoLeitura, estado);
        EXPECT_FALSE(J()->isVisible());
    }
    J()->show();
    Tecla(Qt::Key_Control, QEvent::KeyRelease);
    // The loop above ended with kLeituraUltimo, so the state is put back first. The F sent next
    // still carries the Ctrl modifier, and that it does nothing shows that the release was what
    // counted.
    EstadoLeitura = kLeituraEmLaco;
    Tecla(Qt::Key_F);
    EXPECT_EQ(EstadoLeitura, kLeituraEmLaco);
    EXPECT_TRUE(J()->isVisible());
}

TEST_F(JanelaLeitura, BotoesDePedidoSoDeixamOPedidoParaOLaco) {
    Simulador& sim = JanelaPrincipalTeste::Dispositivo(2, 1, 815, 146, 19, 10);
    teste::Atual()->IP = sim.Endereco();
    teste::Atual()->NSerie = 815;
    { auto atual_ = teste::Atual(); atual_->Endereco = atual_->EnderecoCadastro = 1; }
    ConectarDispositivo();
    ASSERT_TRUE(SocketAtivo());
    J()->FormShow();
    // Connecting and opening the window may already have talked to the simulator. The record is
    // emptied here so that the count checked at the end belongs to the clicks alone.
    sim.LimparRequisicoes();

    struct Caso {
        QAbstractButton* botao;
        // Pointer to the one byte of the request structure that the button has to set, which lets
        // one loop body check twelve buttons.
        uint8_t PedidosLeitura::*campo;
    };
    const Caso casos[] = {
        {J()->ButtonEDP1Reset, &PedidosLeitura::ZerarEDP1},
        {J()->ButtonEDP2Reset, &PedidosLeitura::ZerarEDP2},
        {J()->ButtonEDP3Reset, &PedidosLeitura::ZerarEDP3},
        {J()->ButtonSD1Ligar, &PedidosLeitura::LigarSD1},
        {J()->ButtonSD1Desligar, &PedidosLeitura::DesligarSD1},
        {J()->ButtonSD2Ligar, &PedidosLeitura::LigarSD2},
        {J()->ButtonSD2Desligar, &PedidosLeitura::DesligarSD2},
        {J()->SpeedButtonZerarHorimetro, &PedidosLeitura::ZerarHorimetro1},
        {J()->SpeedButtonZerarHorimetro2, &PedidosLeitura::ZerarHorimetro2},
        {J()->SpeedButtonZerarHorimetro3, &PedidosLeitura::ZerarHorimetro3},
        {J()->SpeedButtonZerarMinMaxDC, &PedidosLeitura::ZerarMinMax},
        {J()->sbZerarParciais, &PedidosLeitura::ZerarParciais},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.botao->objectName().toStdString());
        // Requests pile up over the cases because nothing consumes them here. The expected value
        // is therefore the structure as it was before this click plus one byte, and comparing the
        // whole memory catches a click that also touched another request.
        const PedidosLeitura antes = PedidosTelaLeitura;
        c.botao->click();
        EXPECT_EQ(PedidosTelaLeitura.*c.campo, 1);
        // Only its own byte.
        PedidosLeitura esperado = antes;
        esperado.*c.campo = 1;
        EXPECT_EQ(std::memcmp(&PedidosTelaLeitura, &esperado, sizeof esperado), 0);
    }
    // Work queued by the clicks gets a chance to run before the count, so a request sent late
    // through the event loop would be noticed too.
    QCoreApplication::processEvents();
    EXPECT_EQ(sim.QuantidadeRequisicoes(), 0);

    // Opening the window again for the same device keeps them; another device drops them.
    J()->FormShow();
    EXPECT_EQ(PedidosTelaLeitura.LigarSD1, 1);
    // Only the serial number changes, from 815 to 816, with the address left as it was. That alone
    // must count as another device and drop the pending requests, which would otherwise be carried
    // out on the wrong meter.
    teste::Atual()->NSerie = 816;
    J()->FormShow();
    const PedidosLeitura vazio{};
    EXPECT_EQ(std::memcmp(&PedidosTelaLeitura, &vazio, sizeof vazio), 0);
}

TEST_F(JanelaLeitura, AlterarComODispositivoMudoAvisaEFicaAberta) {
    // Nobody listens: the unit-id check by serial number fails.
    teste::Atual()->IP = QStringLiteral("127.0.0.7");
    plataforma::DefinirPortaModbus(IPAtual, PortaLivre(IPAtual));
    teste::Atual()->NSerie = 4321;
    LoginNormal = 0;
    ComunicacaoDesligada = 0;
    J()->show();
    // The answer is registered before the click because the message appears while the handler is
    // still running.
    dialogos_.EsperarMensagem(plataforma::BotaoOk,
                              QStringLiteral("Dispositivo desconectado, verifique alimentação ou comunicação!"));
    J()->SpeedButtonAlterarClick();
    EXPECT_EQ(dialogos_.Mostrados().last().titulo, QStringLiteral("Atenção"));
    EXPECT_EQ(dialogos_.Mostrados().last().icone, plataforma::Icone::Aviso);
    EXPECT_TRUE(J()->isVisible());
    // Although the window stays open, communication is left switched off by the attempt to alter.
    EXPECT_EQ(ComunicacaoDesligada, 1);
}

// ---- Loop helpers -----------------------------------------------------------------------------

TEST_F(JanelaLeitura, MinimosEMaximosCalculados) {
    teste::LocaleFixo c(QLocale::c());
    FormDelta->show();
    TStringGrid* g = FormDelta->StringGrid;
    // Reads the three neighbouring cells of one quantity: current value, minimum and maximum,
    // starting at the given column.
    const auto linha = [&](int col, int row) {
        return QStringList{g->Cells(col, row), g->Cells(col + 1, row), g->Cells(col + 2, row)};
    };
    // The first pass seeds every index.
    ASSERT_EQ(ReiniciarMinMaxPC, 1);
    // The test plays the part of the reading loop here. A flag of 1 makes the next value of that
    // index fill both ends, and the call then clears it. The values 5, 3 and 7 give 5/5/5, then
    // 3/3/5, then 7/3/7 as value, minimum and maximum.
    std::fill(std::begin(PrimeiroMinMax), std::end(PrimeiroMinMax), uint8_t(1));
    for (float v : {5.0f, 3.0f, 7.0f})
        MostraValorMinMax(J(), v, 0, 1, 1);
    EXPECT_EQ(linha(1, 1), (QStringList{"7.000", "3.000", "7.000"}));
    // Equal values leave both ends.
    MostraValorMinMax(J(), 7.0f, 0, 1, 1);
    MostraValorMinMax(J(), 3.0f, 0, 1, 1);
    EXPECT_EQ(linha(1, 1), (QStringList{"3.000", "3.000", "7.000"}));
    // Another index does not touch this one; the right half.
    MostraValorMinMax(J(), -2.5f, 29, 6, 14);
    // The arguments after the value are the index into the stored extremes, then the column and
    // row of the grid. Index 29 goes to column 6, row 14 in the right half and has its own flag,
    // so -2.5 becomes all three of its numbers.
    EXPECT_EQ(linha(6, 14), (QStringList{"-2.500", "-2.500", "-2.500"}));
    EXPECT_EQ(linha(1, 1), (QStringList{"3.000", "3.000", "7.000"}));

    // Restart: the grid's values go, names and units stay; the next value starts again.
    FormDelta->ButtonReiniciarClick();
    EXPECT_EQ(ReiniciarMinMaxPC, 1);
    EXPECT_EQ(linha(1, 1), (QStringList{"", "", ""}));
    // A quantity takes five columns: name, value, minimum, maximum and unit. The left half uses 0
    // to 4 and the right half 5 to 9, so the name and unit around the emptied cells are columns 0
    // and 4 here, and 5 and 9 further down.
    EXPECT_EQ(g->Cells(0, 1), QStringLiteral("U1"));
    EXPECT_EQ(g->Cells(4, 1), QStringLiteral("V"));
    PrimeiroMinMax[0] = 1;   // what the loop does with ReiniciarMinMaxPC
    MostraValorMinMax(J(), 4.0f, 0, 1, 1);
    EXPECT_EQ(linha(1, 1), (QStringList{"4.000", "4.000", "4.000"}));
    // A NaN compares with nothing: it becomes the minimum.
    MostraValorMinMax(J(), std::nanf(""), 0, 1, 1);
    // Checked in the stored arrays with isnan, because a NaN is not equal to itself and an
    // equality check would fail even on the right result.
    EXPECT_TRUE(std::isnan(MinimoPC[0]));
    EXPECT_EQ(MaximoPC[0], 4.0f);

    // The reading window's button restarts and opens the window the same way.
    FormDelta->hide();
    // Cleared first so that the 1 expected below must come from the reading window's button.
    ReiniciarMinMaxPC = 0;
    J()->show();
    J()->SpeedButtonDeltaClick();
    EXPECT_EQ(ReiniciarMinMaxPC, 1);
    EXPECT_TRUE(FormDelta->isVisible());
    EXPECT_EQ(linha(1, 1), (QStringList{"", "", ""}));

    // One quantity blanked with its field: value, minimum and maximum go, name and unit stay.
    MostraValorMinMax(J(), 1.0f, 30, 6, 15);
    J()->EditTHDU2->setText(QStringLiteral("1,0"));
    LimpaValorMinMax(J()->EditTHDU2, J()->LabelTHDU2, QStringLiteral("%"), g, 6, 15);
    EXPECT_EQ(linha(6, 15), (QStringList{"", "", ""}));
    EXPECT_EQ(g->Cells(5, 15), QStringLiteral("THD U2"));
    EXPECT_EQ(g->Cells(9, 15), QStringLiteral("%"));
    EXPECT_EQ(J()->EditTHDU2->text(), QString());
}

TEST_F(JanelaLeitura, ErroDeComunicacaoDesligaEMostraOCodigo) {
    J()->show();
    ComunicacaoDesligada = 0;
    EstadoLeitura = kLeituraEmLaco;
    J()->BOT_LIGADO->show();
    J()->BOT_DESLIGADO->hide();
    // No text is given, as this test looks at the title and icon of the message afterwards. It has
    // to be registered before the call, which shows the message before returning.
    dialogos_.EsperarMensagem(plataforma::BotaoOk);
    ErroComunicacao(J(), kSemResposta);
    EXPECT_EQ(J()->LabelCodErro->text(), QStringLiteral("ERRO -2"));
    EXPECT_EQ(J()->PainelStatus(0), QStringLiteral("STATUS: Erro de comunicação"));
    EXPECT_EQ(EstadoLeitura, kLeituraSair);
    EXPECT_EQ(ComunicacaoDesligada, 1);
    EXPECT_TRUE(J()->BOT_LIGADO->isHidden());
    EXPECT_FALSE(J()->BOT_DESLIGADO->isHidden());
    EXPECT_EQ(J()->BOT_DESLIGADO->statusTip(), QStringLiteral("Ativar comunicação - [CTRL+O]"));
    ASSERT_FALSE(dialogos_.Mostrados().isEmpty());
    EXPECT_EQ(dialogos_.Mostrados().last().titulo, QStringLiteral("Erro"));
    EXPECT_EQ(dialogos_.Mostrados().last().icone, plataforma::Icone::Erro);
    EXPECT_GE(dialogos_.Bips(), 1);
    // The LED shows red.
    EXPECT_EQ(J()->ImagemLed().toImage(), J()->ImageList[0].toImage());
}

TEST_F(JanelaLeitura, LedPiscaEntreVerdeEVermelho) {
    const QImage verde = J()->ImageList[1].toImage();
    const QImage vermelho = J()->ImageList[0].toImage();
    // If both images were the same, or both failed to load, the comparisons below would say
    // nothing about blinking, so the test stops here.
    ASSERT_NE(verde, vermelho);
    // The blink phase is a global that survives between tests; starting from 0 makes the first
    // call show green.
    EstadoPiscaLed = 0;
    QList<bool> verdes;
    for (int i = 0; i < 4; ++i) {
        PiscaLedStatus(J(), 1);
        verdes << (J()->ImagemLed().toImage() == verde);
    }
    EXPECT_EQ(verdes, (QList<bool>{true, false, true, false}));
    // The fourth call ended on red, so one more step of blinking would give green. Red here shows
    // that an argument of 0 sets the colour whatever the phase.
    PiscaLedStatus(J(), 0);
    EXPECT_EQ(J()->ImagemLed().toImage(), vermelho);
}

TEST_F(JanelaLeitura, RelacoesDaTelaDeLeitura) {
    struct Caso {
        const char* nome;
        int modelo;
        int ti;
        // These three are null where the read must leave the field alone. Model 68 reads only TP
        // and TC, so its other edits keep the "x" planted before the read.
        const char* ke;   // nullptr: left as it was
        const char* tl;
        const char* tiEsperado;
    };
    const Caso casos[] = {
        {"TI 61 vira 15", 146, 61, "1200", "3", "15"},
        {"TI 60 fica", 146, 60, "1200", "3", "60"},
        {"modelo 114 mostra 61", 114, 61, "1200", "3", "61"},
        {"modelo 68 só TP e TC", 68, 61, nullptr, nullptr, nullptr},
    };
    // The Brazilian locale gives the decimal comma, so 13.8 is expected as 13,80.
    teste::LocaleFixo pt(QLocale(QLocale::Portuguese, QLocale::Brazil));
    Simulador& sim = JanelaPrincipalTeste::Dispositivo(2, 1, 815, 146);
    teste::Atual()->IP = sim.Endereco();
    teste::Atual()->EnderecoCadastro = 1;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        teste::Atual()->Modelo = c.modelo;
        teste::Atual()->Versao = 255;
        // 99 marks a connection type that was not read. It becomes 3 when the model supplies TL
        // and stays 99 for model 68.
        teste::Atual()->TipoLigacao = 99;
        DefinirRelacoes(sim, 1, 40001, 13.8f, 200.0f, 1200, 3, c.ti);
        for (QLineEdit* e : {J()->EditTP, J()->EditTC, J()->EditKE, J()->EditTL, J()->EditTI})
            e->setText(QStringLiteral("x"));
        LeRelacoesTelaLeitura(J());
        EXPECT_EQ(J()->EditTP->text(), QStringLiteral("13,80"));
        EXPECT_EQ(J()->EditTC->text(), QStringLiteral("200,00"));
        EXPECT_EQ(J()->EditKE->text(), QString::fromLatin1(c.ke ? c.ke : "x"));
        EXPECT_EQ(J()->EditTL->text(), QString::fromLatin1(c.tl ? c.tl : "x"));
        EXPECT_EQ(J()->EditTI->text(), QString::fromLatin1(c.tiEsperado ? c.tiEsperado : "x"));
        EXPECT_EQ(TipoLigacao, c.tl ? 3 : 99);
    }
    // A ratio whose two decimals would not give it back shows empty, as every window shows it.
    for (const float tp : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), 0.005f}) {
        // With two decimals 0.005 can only be written as 0,00 or 0,01, and neither reads back as
        // the same number; NaN and infinity have no digits at all. The TC of 200 survives the
        // round trip and must still be shown, so one bad ratio does not blank the other.
        SCOPED_TRACE(tp);
        DefinirRelacoes(sim, 1, 40001, tp, 200.0f, 1200, 3, 15);
        LeRelacoesTelaLeitura(J());
        EXPECT_EQ(J()->EditTP->text(), QString());
        EXPECT_EQ(J()->EditTC->text(), QStringLiteral("200,00"));
    }
    // A failed read changes nothing and says nothing.
    teste::Atual()->Modelo = 146;
    sim.DefinirFalha(teste::Falha::Excecao, 2);
    J()->EditTP->setText(QStringLiteral("x"));
    LeRelacoesTelaLeitura(J());
    EXPECT_EQ(J()->EditTP->text(), QStringLiteral("x"));
    EXPECT_TRUE(dialogos_.Mostrados().isEmpty());
}

// ---- Side windows and their exports -----------------------------------------------------------

TEST_F(JanelaLeitura, ExportacaoDosMinimosEMaximosCalculados) {
    teste::Atual()->NSerie = 12345;
    teste::Atual()->IP = QStringLiteral("127.0.0.9");
    teste::Atual()->Descricao = QStringLiteral("Subestação");
    J()->FormShow();
    // A restart empties the values, which the export writes as ND. That makes every data row
    // predictable without taking a reading.
    FormDelta->ButtonReiniciarClick();
    const QString caminho = Caminho(QStringLiteral("delta.txt"));
    dialogos_.EsperarArquivo(caminho);
    FormDelta->ButtonExportarClick();
    ASSERT_EQ(dialogos_.Mostrados().size(), 1);
    // The name proposed in the export folder.
    ASSERT_FALSE(DiretorioExportacao.isEmpty());
    EXPECT_EQ(dialogos_.Mostrados()[0].proposta, QDir(DiretorioExportacao).filePath(QStringLiteral("Delta")));
    EXPECT_EQ(dialogos_.Mostrados()[0].titulo, QStringLiteral("Mínimos & Máximos - Exportação"));

    // The file is expected in Latin-1 with CR LF line ends, so accented letters are written as
    // single bytes such as \xE7 for ç. Some literals are split because a hex escape would
    // otherwise swallow a following letter from A to F.
    QByteArray esperado = "MEDIDOR..: Subesta\xE7\xE3o\r\nN S\xC9RIE..: 0012345\r\nENDERE\xC7O.: 127.0.0.9\r\n\r\n"
                          "GRD\t;     INST\t;      M\xCDN\t;      M\xC1X\t;UNI\r\n";
    const char* const esquerda[] = {"U1", "U2", "U3", "U0", "U12", "U23", "U31", "I1", "I2", "I3",
                                    "I0", "IN", "F1", "F2", "F3", "P1", "P2", "P3", "P0"};
    const char* const unidadesEsquerda[] = {"V", "V", "V", "V", "V", "V", "V", "A", "A", "A",
                                            "A", "A", "Hz", "Hz", "Hz", "W", "W", "W", "W"};
    const char* const direita[] = {"Q1", "Q2", "Q3", "Q0", "S1", "S2", "S3", "S0", "FP1", "FP2",
                                   "FP3", "FP0", "TMP", "THD U1", "THD U2", "THD U3", "THD I1", "THD I2", "THD I3"};
    // The power factors have a blank as unit, which the padding turns into three blanks. The
    // degree sign is kept apart from the C, which would otherwise be read as part of the hex
    // escape.
    const char* const unidadesDireita[] = {"VAr", "VAr", "VAr", "VAr", "VA", "VA", "VA", "VA", " ", " ",
                                           " ", " ", "\xB0" "C", "%", "%", "%", "%", "%", "%"};
    const auto linha = [](const char* nome, const char* unidade) {
        // Names and units are padded to three characters but not cut: "U1" gains one blank, while
        // "THD U1" keeps its six. ND is right-aligned in nine characters, the width of the column
        // titles.
        return QByteArray(nome).leftJustified(3) + "\t;       ND\t;       ND\t;       ND\t;" +
               QByteArray(unidade).leftJustified(3) + "\r\n";
    };
    for (int i = 0; i < 19; ++i)
        esperado += linha(esquerda[i], unidadesEsquerda[i]);
    for (int i = 0; i < 19; ++i)
        esperado += linha(direita[i], unidadesDireita[i]);
    EXPECT_EQ(Ler(caminho), esperado);

    // The next export proposes the file chosen last; cancelling writes nothing.
    dialogos_.EsperarArquivo(QString());
    FormDelta->ButtonExportarClick();
    EXPECT_EQ(dialogos_.Mostrados().last().proposta, caminho);

    // A file that cannot be created, or a write that fails, is reported.
    QFile bloqueio(Caminho(QStringLiteral("arquivo")));
    // This creates an ordinary file, so a path below it can never be created. The second path
    // fails for another reason, a folder that does not exist.
    ASSERT_TRUE(bloqueio.open(QIODevice::WriteOnly));
    bloqueio.close();
    for (const QString& impossivel :
         {Caminho(QStringLiteral("arquivo/delta.txt")), Caminho(QStringLiteral("nao/existe/delta.txt"))}) {
        SCOPED_TRACE(impossivel.toStdString());
        LimparEntreCasos();
        dialogos_.EsperarArquivo(impossivel).EsperarMensagem(plataforma::BotaoOk, impossivel);
        FormDelta->ButtonExportarClick();
        EXPECT_EQ(dialogos_.Mostrados().last().icone, plataforma::Icone::Erro);
    }
    LimparEntreCasos();
    dialogos_.EsperarArquivo(caminho).EsperarMensagem(plataforma::BotaoOk, caminho);
    // This path was written successfully earlier in the test, so the failure comes from the hook
    // and exercises the write error instead of the open error.
    FalharProximaGravacaoExportacao();
    FormDelta->ButtonExportarClick();
}

TEST_F(JanelaLeitura, ExportacaoDoModeloComEtiqueta) {
    Simulador& sim = JanelaPrincipalTeste::Dispositivo(2, 3, 815, 161, 48, 10);
    teste::Atual()->IP = sim.Endereco();
    teste::Atual()->Endereco = 3;
    Dispositivo(161, 48, 10);
    // The length of 16 is given because the text contains zero bytes, at which the constructor
    // would otherwise stop. The X after them must not reach the file: the label ends at the first
    // zero.
    sim.DefinirHoldingBytes(3, 43301, QByteArray("MEDIDOR GERAL\0\0X", 16));
    J()->FormShow();
    const QString caminho = Caminho(QStringLiteral("etiqueta.txt"));
    dialogos_.EsperarArquivo(caminho);
    FormDelta->ButtonExportarClick();
    // Splitting at the line feed leaves the carriage return on each line and an empty piece after
    // the last one. The expected 45 pieces are 44 lines plus that remainder.
    const QList<QByteArray> linhas = Ler(caminho).split('\n');
    ASSERT_GE(linhas.size(), 5);
    EXPECT_EQ(linhas[0], QByteArray("DESCRI\xC7\xC3O TAG..: MEDIDOR GERAL\r"));
    EXPECT_EQ(linhas[1], QByteArray("MEDIDOR........: \r"));
    EXPECT_EQ(linhas[4], QByteArray("\r"));
    // 4 header lines, the empty line, the column line and 38 data lines.
    EXPECT_EQ(linhas.size(), 4 + 1 + 1 + 38 + 1);
}

TEST_F(JanelaLeitura, ExportacaoDosPeriodosTarifarios) {
    J()->SpeedButtonPeriodoClick();
    TStringGrid* g = FormPeriodo->StringGridP1P2;
    EXPECT_EQ(FormPeriodo->windowTitle(), QStringLiteral("Energias e Demandas - Totalizador - Período 1 e 2"));
    EXPECT_EQ(g->Cells(5, 18), QStringLiteral("DAFPITP"));
    EXPECT_EQ(g->Cells(0, 10), QStringLiteral("10P1"));
    const QString caminho = Caminho(QStringLiteral("periodo.txt"));
    dialogos_.EsperarArquivo(caminho);
    FormPeriodo->ButtonExportarClick();
    EXPECT_EQ(dialogos_.Mostrados().last().proposta,
              QDir(DiretorioExportacao).filePath(QStringLiteral("Energias e Demandas")));
    const QByteArray f = Ler(caminho);
    const QList<QByteArray> linhas = f.split('\n');
    // The 44 lines are one heading, 18 rows of the first group, 18 of the second, the heading of
    // the totalizer and its 6 rows. Hence 1P1 is piece 1, 1P2 is piece 19 and the totals run from
    // 38 to 43.
    ASSERT_EQ(linhas.size(), 44 + 1);
    EXPECT_TRUE(f.endsWith("\r\n"));
    EXPECT_EQ(f.count("\r\n"), 44);
    EXPECT_EQ(linhas[0], QByteArray("IHM\t  GRANDEZA\t    VALOR\tUNIDADE        \r"));
    EXPECT_EQ(linhas[1], QByteArray("1P1\t      EA+P\t       ND\tND             \r"));
    EXPECT_EQ(linhas[19], QByteArray("1P2\t    EA+PTP\t       ND\tND             \r"));
    EXPECT_EQ(linhas[36], QByteArray("18P2\t   DAFPITP\t       ND\tND             \r"));
    EXPECT_EQ(linhas[37], QByteArray("TOTAL\t     VALOR\tUNIDADE        \r"));
    EXPECT_EQ(linhas[38], QByteArray("EA+\t        ND\tND             \r"));
    EXPECT_EQ(linhas[43], QByteArray("DA \t        ND\tND             \r"));

    // Restart after the loop filled the totalizer: the values go, the units stay.
    g->SetCells(9, 1, QStringLiteral("12,500"));
    // Columns 9 and 10 of row 1 hold value and unit of the first totalizer line, EA+. After the
    // restart the export must show ND for the value but still kWh, padded to 15 characters.
    g->SetCells(10, 1, QStringLiteral("kWh"));
    FormPeriodo->ButtonReiniciarClick();
    dialogos_.EsperarArquivo(caminho);
    FormPeriodo->ButtonExportarClick();
    EXPECT_EQ(dialogos_.Mostrados().last().proposta, caminho);
    EXPECT_EQ(Ler(caminho).split('\n')[38], QByteArray("EA+\t        ND\tkWh            \r"));

    // A file that cannot be created is reported.
    const QString impossivel = Caminho(QStringLiteral("nao/existe/p.txt"));
    dialogos_.EsperarArquivo(impossivel).EsperarMensagem(plataforma::BotaoOk, impossivel);
    FormPeriodo->ButtonExportarClick();
    EXPECT_FALSE(QFile::exists(impossivel));
}

} // namespace
