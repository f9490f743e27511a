/*
 * Checks the life cycle of the program-wide windows and the data register: armed at start-up,
 * built on first use, destroyed in reverse of their construction. A table pairs each instance with
 * small functions that look at it in different ways, so that a test can tell an armed window from
 * a built one without building it by accident. The tests run CriarInstancias themselves, use
 * windows through the global handles and compare the result with InstanciasNaOrdemDeCriacao. The
 * handles, the login and the reading state are global, so the fixture destroys the instances after
 * each test. The later tests look at single windows: what a login shows or hides, initial control
 * states, value limits and how closing the reading window sets the reading state.
 */
#include "app/Inicio.h"
#include "app/Instancias.h"
#include "core/Selecao.h"

#include "aggregation/LeituraConcessionaria.h"
#include "aggregation/NovaLeituraMM_2.h"
#include "app/Main.h"
#include "closing/E_S.h"
#include "closing/HorosazonalDownload.h"
#include "closing/LerDispHorosazonal.h"
#include "closing/PresetContador.h"
#include "closing/ProgEventos.h"
#include "closing/TipoEDP.h"
#include "core/AlteraSenha.h"
#include "core/Clock.h"
#include "core/DataModule.h"
#include "core/Emulador.h"
#include "core/Password.h"
#include "core/SelecioneDisp.h"
#include "core/SistemaCriptografia.h"
#include "core/Sobre.h"
#include "devices/Adicionar.h"
#include "devices/Alarmes.h"
#include "devices/Alert.h"
#include "devices/Altera.h"
#include "devices/Alterarip.h"
#include "devices/BuscaDisp.h"
#include "devices/DescobrirNSerie.h"
#include "devices/LerEnergia.h"
#include "devices/ProgIP_Mask_Gw.h"
#include "devices/ProgIPviaMAC.h"
#include "devices/Serial.h"
#include "devices/TestarTodos.h"
#include "devices/Zerar.h"
#include "devices/Zerardc.h"
#include "devices/Zerartodos.h"
#include "devices/Zerartodosp1p2.h"
#include "devices/Zerarump1p2.h"
#include "events/ConfigEventos.h"
#include "events/Le_Eventos.h"
#include "grouping/AgrupAgreg.h"
#include "grouping/SelReg_THDHarmonicos.h"
#include "massmemory/EnterFileName.h"
#include "massmemory/LeituraMM.h"
#include "massmemory/LerMMParticionada.h"
#include "massmemory/Memoria.h"
#include "massmemory/memoriaMassaParticionada.h"
#include "minmax/MinMax.h"
#include "minmax/MinMaxNG.h"
#include "minmax/Minimosmaximostrp.h"
#include "minmax/Minmaxharmonicas.h"
#include "motor/DravikSocContadorErro.h"
#include "motor/DravikSocNovosCMDs.h"
#include "motor/LeituraLog.h"
#include "motor/dravik.h"
#include "percentiles/ConfigPercentil.h"
#include "percentiles/Configflicker.h"
#include "percentiles/FormFundoescala.h"
#include "percentiles/Formflicker.h"
#include "percentiles/Percentil.h"
#include "percentiles/Percentilnovosmodelos.h"
#include "prodist/ConfigProdist.h"
#include "prodist/GraficoHistograma.h"
#include "prodist/GraficoTRP.h"
#include "prodist/LeituraProdist.h"
#include "prodist/RelatorioProdist.h"
#include "programming/alteraNG.h"
#include "programming/alteraOld.h"
#include "reading/Delta.h"
#include "reading/Periodo.h"
#include "reading/PomekLer.h"
#include "reading/Solar.h"
#include "registerviews/Formtelacustomizada1.h"
#include "registerviews/Int16Coravel.h"
#include "registerviews/grandInit16.h"
#include "registerviews/grandUInit16.h"
#include "reports/imprime.h"
#include "supervision/ProSupervisao.h"
#include "supervision/Supervisao_alarmes.h"
#include "tariffs/ConfigPeriodo.h"
#include "tariffs/LeituraMultiTarifacao.h"
#include "tariffs/MultiTarifacao.h"
#include "tariffs/Parametros.h"

#include "platform/Estado.h"
#include "platform/Instancia.h"
#include "support/AmbienteTeste.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace {

// How a test sees one program-wide instance without changing it: present (as an armed window
// is, built or not), built already, and built on use.
struct Instancia {
    // Spelled as the global variable is, and also the objectName the instance must carry once it
    // is built.
    QString nome;
    // True from CriarInstancias until DestruirInstancias, whether or not the window has been
    // built.
    std::function<bool()> presente;
    // Null while a window is armed but not built; asking never builds it.
    std::function<QObject*()> existente;
    // Not a plain read: for a window, the first call constructs it and runs its constructor, so
    // call it only where building is intended.
    std::function<QObject*()> usar;
    // The caller owns the result and must delete it; null for the data register.
    std::function<QWidget*()> novaAvulsa;   // a window of the same type, outside the program's
};

// Goes through Existente() because converting the handle to a pointer would build the window,
// which is the very thing the tests need to observe. T is deduced from the handle, so one template
// serves all the windows.
template <class T>
QObject* JaConstruida(const plataforma::Instancia<T>& h) {
    return h.Existente();
}
// The register is a plain pointer rather than a handle, so the template above cannot match it and
// this overload is taken. It has no armed-but-unbuilt state: the pointer is null or the object
// exists.
QObject* JaConstruida(TDataModule1* p) {
    return p;
}

// The handle is passed only so that T can be deduced. It is never converted, so the program's own
// window stays unbuilt while a separate one is created without a parent.
template <class T>
QWidget* NovaAvulsa(const plataforma::Instancia<T>&) {
    return new T();
}
// With null here the register gets no entry in the map of expected controls, and the test that
// opens every window passes over it.
QWidget* NovaAvulsa(TDataModule1*) {
    return nullptr;
}

// The lambdas capture nothing because x names a global, so each call sees its state at that
// moment. Comparing with nullptr asks whether the handle is armed, whereas the cast to QObject*
// asks for the object and so builds a window. Overload resolution picks the handle or plain
// pointer version of the helpers, which lets DataModule1 share the table with the windows.
#define INSTANCIA(x)                                                                                   \
    Instancia{QStringLiteral(#x), [] { return x != nullptr; }, [] { return JaConstruida(x); },        \
              [] { return static_cast<QObject*>(x); }, [] { return NovaAvulsa(x); }}

// The program-wide instances in the order start-up arms them.
std::vector<Instancia> OrdemEsperada() {
    // A new program-wide instance needs a row here and a new total in the first test, which
    // expects 79: the main window, the register and 77 windows built on use.
    return {
        INSTANCIA(FormMain),
        INSTANCIA(FormAlteraSenha),
        INSTANCIA(FormClock),
        INSTANCIA(FormDescobrirNSerie),
        INSTANCIA(FormImprime),
        INSTANCIA(FormLerMM),
        INSTANCIA(FormLerEnergia),
        INSTANCIA(FormAdicionar),
        INSTANCIA(FormAlterar),
        INSTANCIA(FormPomekLer),
        INSTANCIA(FormPassword),
        INSTANCIA(FormZerarTodos),
        INSTANCIA(FormSelecioneDisp),
        INSTANCIA(FormTestarTodos),
        INSTANCIA(FormSobre),
        INSTANCIA(FormZerarUm),
        INSTANCIA(FormE_S),
        INSTANCIA(FormAlarmes),
        INSTANCIA(FormParametros),
        INSTANCIA(FormDelta),
        INSTANCIA(FormMemoria),
        INSTANCIA(FormDravik),
        INSTANCIA(FormEmulador),
        INSTANCIA(FormPeriodo),
        INSTANCIA(FormConfPeriodo),
        INSTANCIA(FormZerarumP1P2),
        INSTANCIA(FormZerarTodosP1P2),
        INSTANCIA(FormTelaCustom),
        INSTANCIA(FormLeituraLog),
        INSTANCIA(FormDravikSocContadorErro),
        INSTANCIA(FormInt16),
        INSTANCIA(FormUint16),
        INSTANCIA(FormMinMax),
        INSTANCIA(FormInt16Coravel),
        INSTANCIA(FormDravikSocNovos_CMD),
        INSTANCIA(FormProg_Supervisao),
        INSTANCIA(FormSPV_Alarmes),
        INSTANCIA(FormLerDispHorosazonal),
        INSTANCIA(FormHorosazonalDownload),
        INSTANCIA(FormTipoEDP),
        INSTANCIA(FormPresetContador),
        INSTANCIA(FormProgEventos),
        INSTANCIA(DataModule1),
        INSTANCIA(FormBuscaDisp),
        INSTANCIA(FormProgIP_Mask_Gw),
        INSTANCIA(FormProgIPviaMAC),
        INSTANCIA(FormAgrupAgreg),
        INSTANCIA(FormSelReg_THDHarmonicos),
        INSTANCIA(FormConfigEventos),
        INSTANCIA(FormLeEventos),
        INSTANCIA(FormMinMax_NG),
        INSTANCIA(FormMinMax_Harm),
        INSTANCIA(FormLeituraProdist),
        INSTANCIA(FormConfigProdist),
        INSTANCIA(FormGraficoHistograma),
        INSTANCIA(FormGraficoTRP),
        INSTANCIA(FormRelatorioProdist),
        INSTANCIA(FormFundoDeEscala),
        INSTANCIA(Form_Flicker),
        INSTANCIA(FormPercentil),
        INSTANCIA(FormConfigPercentil),
        INSTANCIA(FormConfigFlicker),
        INSTANCIA(FormAlteraOld),
        INSTANCIA(FormMinimosMaximosTRP),
        INSTANCIA(FormSolar),
        INSTANCIA(FormSistemaCriptografia),
        INSTANCIA(FormMemoriaMassaParticionada),
        INSTANCIA(FormLerMemoriaParticionada),
        INSTANCIA(FormEnterFileName),
        INSTANCIA(Form_Ler_MM),
        INSTANCIA(FormAlterarNG),
        INSTANCIA(FormAlterarIP),
        INSTANCIA(FormPercentilNovosModelos),
        INSTANCIA(FormLeituraConcessionaria),
        INSTANCIA(FormSerial),
        INSTANCIA(FormAlert),
        INSTANCIA(FormZerarDC),
        INSTANCIA(FormMultiTarifacao),
        INSTANCIA(FormLeituraMultiTarifacao),
    };
}

// The named controls of a window, sorted.
QStringList NomesControles(const QWidget* janela) {
    // The search goes through all descendants, not just direct children. Unnamed widgets and those
    // with the qt_ prefix, which Qt gives to its internal parts, are left out because they are not
    // the window's own controls.
    QStringList nomes;
    for (const QWidget* w : janela->findChildren<QWidget*>())
        if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_")))
            nomes << w->objectName();
    // Sorting makes two lists comparable whatever order the children were created in. Repeated
    // names are kept, so a control present twice in one window and once in the other still makes a
    // difference.
    nomes.sort();
    return nomes;
}

// Start-up is left to each test, since some need the time before it: one checks that nothing is
// armed yet, another builds its standalone windows first.
class Instancias : public teste::TesteAmbiente {
protected:
    // Runs even when an ASSERT leaves a test halfway. A test may already have destroyed the
    // instances itself, so DestruirInstancias has to accept being called with none left.
    void TearDown() override {
        // The windows go before the base class takes down the environment they were built in.
        DestruirInstancias();
        teste::TesteAmbiente::TearDown();
    }
};

TEST_F(Instancias, ConstruidasNoPrimeiroUsoUmaVezEDestruidasNaOrdemInversa) {
    const auto esperadas = OrdemEsperada();
    ASSERT_EQ(esperadas.size(), 79u);
    for (const auto& i : esperadas)
        ASSERT_FALSE(i.presente()) << i.nome.toStdString();

    // Start-up builds the main window and the register only; every window is present.
    CriarInstancias();
    // The main window is read through JaConstruida so that the check cannot build it. The order
    // matters as well: main window first, then register.
    const std::vector<QObject*> inicio = {JaConstruida(FormMain), DataModule1};
    ASSERT_NE(inicio[0], nullptr);
    ASSERT_NE(inicio[1], nullptr);
    EXPECT_EQ(InstanciasNaOrdemDeCriacao(), inicio);
    for (const auto& i : esperadas) {
        SCOPED_TRACE(i.nome.toStdString());
        EXPECT_TRUE(i.presente());
        // These two are the ones start-up builds, so they are the only rows allowed to exist
        // already.
        if (i.nome != QLatin1String("FormMain") && i.nome != QLatin1String("DataModule1")) {
            EXPECT_EQ(i.existente(), nullptr);
        }
    }
    // Asking whether a window is open builds nothing.
    EXPECT_FALSE(plataforma::Visivel(FormPercentil));
    EXPECT_FALSE(plataforma::Visivel(FormPomekLer));
    EXPECT_EQ(InstanciasNaOrdemDeCriacao(), inicio);

    // Each first use builds one window, recorded when its construction ends (after any window
    // its constructor used), never twice; here in the reverse of the arming order.
    for (auto it = esperadas.rbegin(); it != esperadas.rend(); ++it) {
        SCOPED_TRACE(it->nome.toStdString());
        // A window may have been built earlier by the constructor of another one used in this
        // loop. It then sits further back in the creation list, so only a window built by this
        // very call is expected at the end.
        const bool antes = it->existente() != nullptr;
        QObject* o = it->usar();
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->objectName(), it->nome);
        // The second use must return the same object, not a new window.
        EXPECT_EQ(it->usar(), o);
        EXPECT_EQ(it->existente(), o);
        if (!antes) {
            EXPECT_EQ(InstanciasNaOrdemDeCriacao().back(), o);
        }
    }
    const std::vector<QObject*> construidas = InstanciasNaOrdemDeCriacao();
    ASSERT_EQ(construidas.size(), esperadas.size());
    // A set drops repeated pointers, so equal sizes mean that the 79 entries are 79 different
    // objects.
    EXPECT_EQ(std::set<QObject*>(construidas.begin(), construidas.end()).size(), construidas.size());
    // The steps that follow a window's construction ran when it was built.
    EXPECT_TRUE(FormAlteraOld->windowTitle().endsWith(QStringLiteral("- Alterar")));
    // ImprimirLeitura is a callable that is empty until assigned; testing it as a bool shows that
    // it was assigned without calling it.
    EXPECT_TRUE(static_cast<bool>(FormPomekLer->ImprimirLeitura));

    // A second start-up keeps what exists.
    CriarInstancias();
    EXPECT_EQ(InstanciasNaOrdemDeCriacao(), construidas);

    // Must outlive the instances, because the lambdas below hold a reference to it; nothing
    // between connecting and destroying can leave the test early.
    std::vector<QObject*> destruidas;
    // The signal comes from the QObject destructor, when the window's own part is already gone, so
    // the pointer is only recorded and compared as an address, never used.
    for (QObject* o : construidas)
        QObject::connect(o, &QObject::destroyed, [&destruidas](QObject* d) { destruidas.push_back(d); });
    DestruirInstancias();
    for (const auto& i : esperadas)
        EXPECT_FALSE(i.presente()) << i.nome.toStdString();
    EXPECT_TRUE(InstanciasNaOrdemDeCriacao().empty());
    // The reference is the real construction order, not the arming order. The main window was
    // built first, so it must be the last one destroyed.
    EXPECT_EQ(destruidas, std::vector<QObject*>(construidas.rbegin(), construidas.rend()));

    // Start-up can run again after the end (each test executable does); a window never used
    // before the end is never built.
    CriarInstancias();
    EXPECT_EQ(InstanciasNaOrdemDeCriacao().size(), 2u);
    EXPECT_NE(FormPomekLer, nullptr);
    // Armed again but not built: the handle differs from null while the object behind it does not
    // exist.
    EXPECT_EQ(FormPomekLer.Existente(), nullptr);
    DestruirInstancias();
    EXPECT_EQ(FormPomekLer, nullptr);
    // Once disarmed, even the conversion that would otherwise build the window gives null, so late
    // use after the end does not bring it back.
    EXPECT_EQ(static_cast<TFormPomekLer*>(FormPomekLer), nullptr);
}

// Every program window (those the main window's menus open among them), opened once after
// start-up and the administrator's login: built on that first use with every control a window
// of its type has, which it draws.
TEST_F(Instancias, CadaJanelaAbertaDepoisDoInicioTemSeusControles) {
    const auto instancias = OrdemEsperada();
    // Filled before start-up from standalone windows, each deleted at the end of its iteration, so
    // the expected names do not come from the instances under test.
    std::map<QString, QStringList> esperados;
    for (const auto& i : instancias)
        if (std::unique_ptr<QWidget> avulsa{i.novaAvulsa()})
            esperados[i.nome] = NomesControles(avulsa.get());

    CriarInstancias();
    FormPassword->EditPassword->setText(QStringLiteral("zqv7"));
    FormPassword->BitBtnOKClick();
    // The rest of the test relies on being logged in, so a refused login stops it here.
    ASSERT_EQ(LoginAceito, 1);
    for (const auto& i : instancias) {
        // The register has no entry, and the main window was built by start-up rather than on
        // first use.
        if (!esperados.count(i.nome) || i.nome == QLatin1String("FormMain"))
            continue;
        SCOPED_TRACE(i.nome.toStdString());
        auto* janela = qobject_cast<QWidget*>(i.usar());
        ASSERT_NE(janela, nullptr);
        EXPECT_EQ(NomesControles(janela), esperados[i.nome]);
        for (const QString& nome : esperados[i.nome])
            EXPECT_NE(janela->findChild<QWidget*>(nome), nullptr) << nome.toStdString();
        // Drawn offscreen without showing it: showing runs what the window does for a device.
        EXPECT_FALSE(janela->grab().isNull());
    }
}

// A window built after the login shows what that login allows, as one built before it does.
TEST_F(Instancias, JanelaConstruidaDepoisDoLoginSegueONivel) {
    // Both words are accepted by the login; they differ only in the level they give.
    struct Caso {
        const char* palavra;
        bool administrador;
    };
    for (const Caso c : {Caso{"zqv7", true}, Caso{"zqv", false}}) {
        SCOPED_TRACE(c.palavra);
        CriarInstancias();
        // The window must not exist yet. Otherwise the test would show how the login updates an
        // open window, not what a window built afterwards starts with.
        ASSERT_EQ(FormPomekLer.Existente(), nullptr);
        FormPassword->EditPassword->setText(QString::fromLatin1(c.palavra));
        FormPassword->BitBtnOKClick();
        ASSERT_EQ(LoginAceito, 1);
        // The first arrow on FormPomekLer is what builds it, now that the login is done. isHidden
        // is used because the window is never shown here: isVisible would be false for every
        // child, while isHidden is true only for those hidden on their own.
        for (QWidget* w : {static_cast<QWidget*>(FormPomekLer->SpeedButtonDelta),
                           static_cast<QWidget*>(FormPomekLer->LabelPartidas),
                           static_cast<QWidget*>(FormPomekLer->EditPartidas)})
            EXPECT_EQ(!w->isHidden(), c.administrador) << w->objectName().toStdString();
        // The next pass logs in at the other level and again needs a window not yet built, so the
        // instances go first and the state is reset after them.
        DestruirInstancias();
        plataforma::ResetarEstado();
    }
}

// These are the states before any login. SpeedButtonDelta shows while LabelPartidas and
// EditPartidas are hidden; after a login the three go together, shown for the administrator and
// hidden for the other level.
TEST_F(Instancias, ControlesDaJanelaDeLeituraNoEstadoInicial) {
    CriarInstancias();
    // This comparison only asks whether the handle is armed; the window is built when the table
    // below reads its first control.
    ASSERT_NE(FormPomekLer, nullptr);
    struct Caso {
        const char* nome;
        QWidget* controle;
        bool oculto;
    };
    const Caso casos[] = {
        {"SpeedButtonSupervisao", FormPomekLer->SpeedButtonSupervisao, false},
        {"SpeedButtonAgregAgrup", FormPomekLer->SpeedButtonAgregAgrup, false},
        {"SpeedButtonDelta", FormPomekLer->SpeedButtonDelta, false},
        {"SpeedButtonSolar", FormPomekLer->SpeedButtonSolar, true},
        {"LabelPartidas", FormPomekLer->LabelPartidas, true},
        {"EditPartidas", FormPomekLer->EditPartidas, true},
        {"LabelKE", FormPomekLer->LabelKE, false},
        {"EditKE", FormPomekLer->EditKE, false},
        {"BitBtnAlarmes", FormPomekLer->BitBtnAlarmes, false},
        {"LabelAl2", FormPomekLer->LabelAl2, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        ASSERT_NE(c.controle, nullptr);
        // Ties the member to the object name: the lookup by name must find the very widget the
        // member points to, or code using one and code using the other would act on different
        // controls.
        EXPECT_EQ(FormPomekLer->findChild<QWidget*>(QLatin1String(c.nome)), c.controle);
        EXPECT_EQ(c.controle->isHidden(), c.oculto);
        // Hidden controls must be enabled too, so that showing them is enough to make them usable.
        // Qt reports a child as disabled when its window is, so this covers the window as well.
        EXPECT_TRUE(c.controle->isEnabled());
    }
    // The ampersand belongs to the text and marks the keyboard shortcut letter, here D.
    EXPECT_EQ(FormPomekLer->SpeedButtonDelta->text(), QStringLiteral("&DELTA"));
    EXPECT_EQ(FormPomekLer->SpeedButtonSupervisao->text(), QStringLiteral("&Supervisão"));
}

TEST_F(Instancias, TiposDasEntradasDigitaisCabemEmUmByte) {
    CriarInstancias();
    ASSERT_NE(FormTipoEDP, nullptr);
    const std::pair<const char*, QSpinBox*> spins[] = {
        {"CSpinEditEDP1", FormTipoEDP->CSpinEditEDP1},
        {"CSpinEditEDP2", FormTipoEDP->CSpinEditEDP2},
        {"CSpinEditEDP3", FormTipoEDP->CSpinEditEDP3},
    };
    for (const auto& [nome, spin] : spins) {
        SCOPED_TRACE(nome);
        ASSERT_NE(spin, nullptr);
        EXPECT_EQ(FormTipoEDP->findChild<QSpinBox*>(QLatin1String(nome)), spin);
        EXPECT_EQ(spin->minimum(), 0);
        EXPECT_EQ(spin->maximum(), 255);
        // QSpinBox clamps to its range instead of wrapping: 300 becomes 255, not 44 as it would if
        // cut down to one byte.
        spin->setValue(300);
        EXPECT_EQ(spin->value(), 255);
    }
}

} // namespace

// Three closes in a row on the same window, with EstadoLeitura carried from one to the next:
// without a button, by a navigation button, and again without a button while the button's code is
// still there.
TEST_F(Instancias, FecharALeituraSemBotaoVoltaAJanelaPrincipal) {
    CriarInstancias();
    // Hidden first so that finding it visible afterwards proves that reject() brought it back.
    FormMain->hide();
    EstadoLeitura = kLeituraIniciando;
    FormPomekLer->show();
    // A QDialog closed with Escape or from its title bar ends up in reject(), so calling it stands
    // for both.
    FormPomekLer->reject();
    EXPECT_EQ(EstadoLeitura, kLeituraSair);
    EXPECT_TRUE(FormMain->isVisible());
    // A navigation button's close leaves its code for the reading loop.
    FormPomekLer->show();
    FormPomekLer->SpeedButtonProximoClick();
    EXPECT_FALSE(FormPomekLer->isVisible());
    EXPECT_EQ(EstadoLeitura, kLeituraProximo);
    // The next view, with that code still standing, closed without a button: it leaves.
    FormMain->hide();
    FormPomekLer->show();
    // EstadoLeitura still holds kLeituraProximo from the button. If reject() took any code already
    // set as the operator's choice, the loop would go on to the next device instead of leaving.
    FormPomekLer->reject();
    EXPECT_EQ(EstadoLeitura, kLeituraSair);
    EXPECT_TRUE(FormMain->isVisible());
}
