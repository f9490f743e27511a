// The selected-device view end to end against the device simulator on loopback: the main
// window's panel and menus by model, the ratio block, the mass-memory configuration and
// channel readers, the alarm parameters and the storage flags.
#include "support/DispositivoTeste.h"
#include "support/JanelaPrincipalTeste.h"
#include "support/TimeoutsTeste.h"

#include "app/CamposCanaisMM.h"
#include "app/MainParametros.h"
#include "core/Cadastro.h"
#include "core/DispositivoAtual.h"
#include "core/Password.h"
#include "devices/Zerar.h"
#include "deviceview/ConfiguracaoMM.h"
#include "deviceview/EstadoDispositivo.h"
#include "deviceview/NomesCanais.h"
#include "deviceview/ParametrosAlarmes.h"
#include "deviceview/Relacoes.h"
#include "platform/Tempo.h"
#include "programming/alteraOld.h"
#include "reading/Solar.h"
#include "tariffs/Parametros.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <algorithm>
#include <cstring>

namespace {

using teste::Falha;
using teste::RequisicaoRegistrada;
using teste::Simulador;

// Preparar registers its device under this unit and serial number, so register and parameter calls
// on the simulator must use the same unit to reach it. The test that picks several devices in the
// grid brings its own serial numbers.
constexpr uint8_t kUnidade = 1;
constexpr int kSerie = 4321;

// Turns hex text into the raw bytes put in registers, two digits a byte, so "00DC" becomes the
// bytes 00 and DC. Adjacent literals are joined before the call, which lets the callers split the
// text by field.
QByteArray Hex(const char* texto) { return QByteArray::fromHex(QByteArray(texto)); }

// Protocol address of a holding register.
uint16_t H(int registro) { return static_cast<uint16_t>(registro - 40001); }

// Fixture for the tests below. It adds the parameter and change windows to those of the base
// fixture, offers one registered device through Preparar, and reads the simulator's request log
// back through the static helpers, so a test can check both what a window shows and what was asked
// of the device.
class VisaoDispositivo : public teste::JanelaPrincipalTeste {
protected:
    // The base fixture is set up first and torn down last, so the two windows made here live
    // strictly inside its lifetime.
    void SetUp() override {
        JanelaPrincipalTeste::SetUp();
        FormParametros = new TFormParametros();
        FormAlteraOld = new TFormAlteraOld();
    }
    // The windows are deleted in the reverse order of their creation, and the global pointers are
    // set to null so that code run by a later test cannot reach a deleted window.
    void TearDown() override {
        delete FormAlteraOld;
        FormAlteraOld = nullptr;
        delete FormParametros;
        FormParametros = nullptr;
        JanelaPrincipalTeste::TearDown();
    }

    // A registered, connected current device of that model on 127.0.0.2.
    Simulador& Preparar(int modelo, int versao, int firmware,
                        std::function<void(const RequisicaoRegistrada&)> observador = {}) {
        return SimuladoAtual(kUnidade, kSerie, modelo, versao, firmware, QStringLiteral("Painel"), std::move(observador));
    }

    // Keeps the function 3 requests, in the order they were logged. Input-register reads (4), the
    // identity request (17) and the maker items are left out, so the counts and indexes the tests
    // use refer to holding registers alone.
    static QList<RequisicaoRegistrada> Leituras(const Simulador& sim) {
        QList<RequisicaoRegistrada> r;
        for (const auto& q : sim.Requisicoes())
            if (q.funcao == 3)
                r << q;
        return r;
    }
    // Both the start and the length must match: a read of seven registers from 40001 does not
    // count as Leu(sim, 40007, 1), although it covers that register.
    static bool Leu(const Simulador& sim, int registro, int quantidade) {
        for (const auto& q : Leituras(sim))
            if (q.endereco == H(registro) && q.quantidade == quantidade)
                return true;
        return false;
    }
    // Compares the start address and ignores the length, so a register that was merely covered by
    // a block starting lower is reported as not read.
    static bool LeuRegistro(const Simulador& sim, int registro) {
        for (const auto& q : Leituras(sim))
            if (q.endereco == H(registro))
                return true;
        return false;
    }
    // A channel counts when both its widgets, at i and at 51 + i, are shown; index 51 itself is
    // never looked at. isHidden is used because isVisible would also be false whenever the window
    // around the widget is not on screen.
    static int CanaisVisiveis() {
        int n = 0;
        for (int i = 1; i <= 50; ++i)
            n += !CamposCanaisMM[i]->isHidden() && !CamposCanaisMM[51 + i]->isHidden();
        return n;
    }
};

// ---- MostrarParametros --------------------------------------------------------------------

TEST_F(VisaoDispositivo, Modelo148ItensDoModuloSoComAdministrador) {
    // The expected visibility of the two module items for one login value: 0 shows them and 1
    // hides them.
    struct Caso {
        uint8_t loginNormal;
        bool modulo;
    };
    for (const Caso c : {Caso{0, true}, Caso{1, false}}) {
        SCOPED_TRACE(c.loginNormal);
        LoginNormal = c.loginNormal;
        // Shown on purpose before the call, so that finding it hidden afterwards proves the view
        // hid it.
        FormMain->telacustomizada1->setVisible(true);
        // The second pass keeps the device of the first; the login value is then the one thing
        // that changes between the two results.
        if (simuladores_.empty())
            Preparar(148, 1, 10);
        MostrarParametros();
        EXPECT_EQ(FormMain->DravikSocNovosComandos1->isVisible(), c.modulo);
        EXPECT_EQ(FormMain->BarraDravikSocNovosComandos1->isVisible(), c.modulo);
        EXPECT_FALSE(FormMain->telacustomizada1->isVisible());
        EXPECT_FALSE(FormMain->Telacustomizada2->isVisible());
        EXPECT_TRUE(FormMain->InputRegisterInt16->isVisible());
        EXPECT_TRUE(FormMain->MenuMemoConfig->isEnabled());
        EXPECT_EQ(FormMain->EditGravacao->text(), QStringLiteral("Circular"));
    }
}

TEST_F(VisaoDispositivo, AcessoRestritoNuncaReabilitaOQueOLoginDesabilitou) {
    // 148 enables the configuration item; 161 the commands; 176 the IP set-up and offers the
    // memory configuration; the restricted login wins. What that login cannot use is greyed,
    // never offered to do nothing.
    // 152 shows the custom screen and the supervision programming; 161/50 the storage pause.
    struct Caso {
        int modelo, versao, firmware;
    };
    for (const Caso c : {Caso{148, 1, 10}, Caso{161, 2, 10}, Caso{176, 2, 50}, Caso{152, 2, 10}, Caso{161, 50, 15}}) {
        const int modelo = c.modelo;
        SCOPED_TRACE(modelo);
        SCOPED_TRACE(c.versao);
        // Every case starts from a fresh device. Preparar uses the same loopback address each
        // time, so the previous simulator has to go and the open socket has to be dropped before
        // the next one is made.
        simuladores_.clear();
        Conexao().ClientSocket->abort();
        DataModule1->Tablemedidor->First();
        // The order matters: the login greys its controls first and the view runs afterwards. A
        // model branch that enables one of these controls without regard to the login would then
        // show up in the checks below.
        AcessoRestrito = 1;
        FormMain->DesabilitarControlesRestritos();
        Preparar(modelo, c.versao, c.firmware);
        MostrarParametros();
        // Whatever the view shows, nothing the login greyed is enabled.
        for (QObject* o : FormMain->ControlesRestritos()) {
            // The list mixes menu actions and widgets, and a QAction is not a QWidget, so both
            // casts are tried. An object that is neither gives false and passes.
            const auto* a = qobject_cast<QAction*>(o);
            const auto* w = qobject_cast<QWidget*>(o);
            EXPECT_FALSE(a ? a->isEnabled() : w && w->isEnabled()) << o->objectName().toStdString();
        }
        if (modelo == 161 && c.versao == 50) {
            // The restriction greys a control without hiding it, so the pause button still has to
            // be on screen for 161/50 with firmware 15.
            EXPECT_FALSE(FormMain->BitBtnPausarArmazenamento->isHidden());
        }
        // These items are named one by one, independently of ControlesRestritos, so an item that
        // is dropped from that list is still checked here.
        for (QAction* a : {FormMain->MenuMemoConfig, FormMain->MenuMemoZerar, FormMain->MenuEnergias,
                           FormMain->MenuSincronizar, FormMain->MenuMaxUI, FormMain->MenuMMConfigurar,
                           FormMain->MenuAdicionaDisp, FormMain->MenuProgIP, FormMain->MenuProgIPviaMAC,
                           FormMain->HorosazonalDownload, FormMain->ListaDispHorosazonalDownload,
                           FormMain->ConfigTarifacao1, FormMain->ConfigTarifacao, FormMain->telacustomizada1,
                           FormMain->Telacustomizada2, FormMain->ProgSupervisao, FormMain->MenuListaProgSupervisao,
                           FormMain->MainMenuProgTipoEDP, FormMain->PopMenuProgTipoEDP,
                           FormMain->MainMenuPresetdasentradasdigitais, FormMain->PopMenuPresetdasentradasdigitais,
                           FormMain->MultiTarifacaoConfig})
            EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
        // Both items are in the list just checked as disabled: for 152 they must be shown and
        // greyed at the same time.
        if (modelo == 152) {
            EXPECT_TRUE(FormMain->telacustomizada1->isVisible());
            EXPECT_TRUE(FormMain->ProgSupervisao->isVisible());
        }
        EXPECT_FALSE(FormMain->BitBtnZerarUm->isEnabled());
        EXPECT_FALSE(FormMain->ButtonConfigTarifacao->isEnabled());
    }
    // A global that outlives the fixture's windows; left at 1 it would restrict the tests that run
    // later in the same process.
    AcessoRestrito = 0;
}

TEST_F(VisaoDispositivo, BotaoPausarArmazenamentoPeloRegistro40007) {
    // One register value and firmware, with the button caption they must give.
    struct Caso {
        int firmware;
        uint16_t registro;
        const char* legenda;   // nullptr: hidden
    };
    auto& sim = Preparar(161, 50, 15);
    // Bit 5 (0x0020) alone decides the caption: 0xFFDF has every other bit set and still gives
    // "Pausar". The last case keeps the bit set but lowers the firmware to 14, and the button
    // disappears.
    for (const Caso c : {Caso{15, 0x0020, "Liberar"}, Caso{15, 0x0000, "Pausar"}, Caso{15, 0xFFDF, "Pausar"},
                         Caso{14, 0x0020, nullptr}}) {
        SCOPED_TRACE(c.registro);
        // The firmware is changed in the current-device record and not in the simulator, because
        // the view chooses by the record.
        teste::Atual()->Firmware = c.firmware;
        sim.DefinirHolding(kUnidade, 40007, c.registro);
        MostrarParametros();
        QPushButton* b = FormMain->BitBtnPausarArmazenamento;
        if (c.legenda) {
            EXPECT_FALSE(b->isHidden());
            EXPECT_TRUE(b->isEnabled());
            EXPECT_EQ(b->text(), QLatin1String(c.legenda));
        } else {
            EXPECT_TRUE(b->isHidden());
            EXPECT_FALSE(b->isEnabled());
        }
    }
}

TEST_F(VisaoDispositivo, FalhaNoPausarArmazenamentoInterrompeAVisao) {
    auto& sim = Preparar(161, 50, 15);
    // Old texts put in the identity fields. Finding them untouched at the end shows that the view
    // stopped before it filled in the new device.
    FormMain->EditModelo->setText(QStringLiteral("anterior"));
    FormMain->EditVersao->setText(QStringLiteral("9.9"));
    // Code 2 is the Modbus exception for an illegal data address, and the last argument limits the
    // refusal to function 3. The pause register is the first thing read for this device, so it is
    // the read that fails.
    sim.DefinirFalha(Falha::Excecao, 2, -1, 3);
    // Two messages are expected in this order: the protocol error first, then the one that names
    // the operation that failed.
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("ILEGAL_DATA_ADDRESS"));
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Falha na leitura do Pausar armazenamento!"));
    MostrarParametros();
    EXPECT_EQ(FormMain->EditModelo->text(), QStringLiteral("anterior"));
    EXPECT_EQ(FormMain->EditVersao->text(), QStringLiteral("9.9"));
    EXPECT_EQ(dialogos_.Mostrados().size(), 2);
}

TEST_F(VisaoDispositivo, EtiquetaDe161Sub48TemQuinzeCaracteres) {
    auto& sim = Preparar(161, 48, 10);
    sim.DefinirHoldingBytes(kUnidade, 43301, QByteArray("ABCDEFGHIJKLMNOP"));
    MostrarParametros();
    // The eight registers from 43301 hold sixteen characters, A to P, but the view shows fifteen,
    // so the P is dropped.
    EXPECT_EQ(FormMain->EditDescricaoTag->text(), QStringLiteral("ABCDEFGHIJKLMNO"));
    EXPECT_FALSE(FormMain->EditDescricaoTag->isHidden());
    EXPECT_FALSE(FormMain->LabelDescricaoTag->isHidden());
    EXPECT_FALSE(FormMain->EditDescricaoTag->isEnabled());

    // Padding after a shorter tag ends the text, as the device means it.
    sim.DefinirHoldingBytes(kUnidade, 43301, QByteArray("QGBT Bloco A\0\0\0\0", 16));
    MostrarParametros();
    // The byte array was built with an explicit length of 16, twelve characters and four zeros;
    // without it the array would end at the first zero and the padding would not be tested.
    EXPECT_EQ(FormMain->EditDescricaoTag->text(), QStringLiteral("QGBT Bloco A"));

    // Another sub-model has no tag.
    teste::Atual()->Versao = 2;
    MostrarParametros();
    EXPECT_TRUE(FormMain->EditDescricaoTag->isHidden());
    EXPECT_TRUE(FormMain->LabelDescricaoTag->isHidden());
}

TEST_F(VisaoDispositivo, Modelo176VarianteSolarPeloRegistro38102) {
    // A value of input register 38102 and whether it marks the solar variant.
    struct Caso {
        uint16_t valor;
        bool solar;
    };
    auto& sim = Preparar(176, 0, 50);
    // The two values are each other's bytes swapped, so a reader that took them in the wrong order
    // would fail both cases.
    for (const Caso c : {Caso{0x0001, false}, Caso{0x0100, true}}) {
        SCOPED_TRACE(c.valor);
        sim.DefinirInput(kUnidade, 38102, c.valor);
        // A title the view does not use, so "Fendro - Solar" can only be found if this pass wrote
        // it.
        FormMain->setWindowTitle(QStringLiteral("antes"));
        MostrarParametros();
        EXPECT_EQ(FormMain->windowTitle() == QStringLiteral("Fendro - Solar"), c.solar);
        EXPECT_EQ(FormPomekLer->SpeedButtonSolar->isHidden(), !c.solar);
        // These controls go the opposite way from the solar button: hidden on the solar variant
        // and shown on the plain 176. The KE field is hidden on both.
        EXPECT_EQ(FormAlteraOld->LabelCorrente->isHidden(), c.solar);
        EXPECT_EQ(FormAlteraOld->CheckBoxInverter->isHidden(), c.solar);
        EXPECT_TRUE(FormMain->EditKE->isHidden());
    }
    EXPECT_EQ(FormPomekLer->SpeedButtonSolar->x(), 383);
    EXPECT_TRUE(FormPomekLer->EditKE->isHidden());
}

// What the operator sees of the windows the device view sets: the main window's caption, and
// each named menu item and control of the main, reading and parameter windows, shown or
// hidden and, when shown, enabled; the solar button's place.
QStringList EstadoDasJanelas() {
    // Each entry is a name followed by its state, and two snapshots are compared position by
    // position. This works as long as the windows keep the same named children between them, which
    // is why the caller also compares the sizes.
    QStringList r{FormMain->windowTitle(), QString::number(FormPomekLer->SpeedButtonSolar->x())};
    for (QWidget* janela : {static_cast<QWidget*>(FormMain), static_cast<QWidget*>(FormPomekLer),
                            static_cast<QWidget*>(FormAlteraOld)}) {
        // Objects without a name are skipped, since a difference in them could not be reported.
        // Being hidden outranks being enabled: a hidden item reads "oculto" whatever its enabled
        // state.
        for (const QAction* a : janela->findChildren<QAction*>())
            if (!a->objectName().isEmpty())
                r << a->objectName() + (a->isVisible() ? (a->isEnabled() ? QStringLiteral(" habilitado") : QStringLiteral(" desabilitado")) : QStringLiteral(" oculto"));
        // isHidden reports the widget's own setting, so controls of a window that is not open at
        // the moment are still recorded as shown or hidden correctly.
        for (const QWidget* w : janela->findChildren<QWidget*>())
            if (!w->objectName().isEmpty())
                r << w->objectName() + (w->isHidden() ? QStringLiteral(" oculto") : w->isEnabled() ? QStringLiteral(" habilitado") : QStringLiteral(" desabilitado"));
    }
    return r;
}

// Devices chosen in the grid, one after another: each shows the same after another device (the
// solar 176 among them) and after a window hid the device panel as when it was selected first;
// the solar window writes nothing to a device selected after the solar one.
TEST_F(VisaoDispositivo, CadaDispositivoMostraOMesmoQualquerQueSejaOAnterior) {
    LoginNormal = 0;
    // The final number picks the simulator's loopback address; the serial number finds the record
    // again when the device is selected.
    struct D {
        int final, serie, modelo, versao, firmware;
    };
    const D ds[] = {{2, 14801, 148, 1, 23}, {3, 17650, 176, 255, 50}, {4, 16139, 161, 39, 40},
                    {5, 14616, 146, 16, 10}};
    for (const D& d : ds) {
        Simulador& sim = Dispositivo(d.final, 1, uint32_t(d.serie), d.modelo, d.versao, d.firmware);
        Cadastrar({d.serie, sim.Endereco(), d.modelo, d.versao, d.firmware, 1});
    }
    // Index 1 is the 176, the second entry of ds; changing the order of that list means changing
    // this index too.
    Simulador& solar = *simuladores_[1];
    solar.DefinirInput(1, 38102, 0x0100);
    // Selects as the operator does, by moving the table to the record and clicking the grid. A
    // failed ASSERT leaves the lambda and not the test, so the checks after the call still run.
    const auto selecionar = [this](int serie) {
        ASSERT_TRUE(cadastro::LocalizarSerie(Medidor(), serie));
        FormMain->DBGridCadastroCellClick();
        ASSERT_EQ(NSerieAtual, serie);
    };
    // Builds the failure text from the entries that changed, such as "X habilitado -> X oculto".
    // Stopping at the shorter list keeps the indexes valid when the sizes differ.
    const auto diferencas = [](const QStringList& antes, const QStringList& agora) {
        QStringList d;
        for (qsizetype i = 0; i < std::min(antes.size(), agora.size()); ++i)
            if (antes[i] != agora[i])
                d << antes[i] + QStringLiteral(" -> ") + agora[i];
        return d.join(QStringLiteral(", ")).toStdString();
    };

    const QString tituloInicial = FormMain->windowTitle();
    selecionar(14801);
    EXPECT_EQ(FormMain->windowTitle(), tituloInicial);
    const QStringList primeiro148 = EstadoDasJanelas();
    selecionar(17650);
    EXPECT_EQ(FormMain->windowTitle(), QStringLiteral("Fendro - Solar"));
    EXPECT_FALSE(FormPomekLer->SpeedButtonSolar->isHidden());
    EXPECT_TRUE(FormPomekLer->SpeedButtonDelta->isHidden());
    // The 148 comes back straight after the solar 176, so whatever the solar variant left in the
    // three windows appears as a difference from the first snapshot.
    selecionar(14801);
    const QStringList depois148 = EstadoDasJanelas();
    EXPECT_EQ(depois148.size(), primeiro148.size());
    EXPECT_TRUE(depois148 == primeiro148) << diferencas(primeiro148, depois148);
    EXPECT_TRUE(FormPomekLer->SpeedButtonSolar->isHidden());
    EXPECT_FALSE(FormMain->windowTitle().contains(QStringLiteral("Solar")));

    // The solar window, left open, on the 148 now current: "Alterar" writes to no device.
    FormSolar = new TFormSolar();
    FormSolar->show();
    // With the window's timer stopped and the logs cleared, the requests found below come from the
    // click and what it triggers, not from a periodic refresh.
    FormSolar->Timer1->stop();
    for (auto& sim : simuladores_)
        sim->LimparRequisicoes();
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("não é um Lumbra Solar"));
    FormSolar->SpeedButtonAlterarClick();
    EXPECT_EQ(dialogos_.Pendentes(), 0);
    // All four devices are checked, not just the current one. Functions 3 and 4 are Modbus reads
    // and are allowed; any other function fails the test.
    for (auto& sim : simuladores_)
        for (const auto& q : sim->Requisicoes())
            EXPECT_TRUE(q.funcao == 3 || q.funcao == 4) << int(q.funcao);
    delete FormSolar;
    FormSolar = nullptr;
    dialogos_.Limpar();

    // The analyser with utility files, then a classic meter with a mass memory, before and
    // after a window hid the device panel; then the analyser again.
    selecionar(16139);
    EXPECT_TRUE(FormMain->ArquivosConcessionaria->isEnabled());
    EXPECT_TRUE(FormMain->qualidadedeenergia->isVisible());
    EXPECT_FALSE(FormMain->MenuMM->isVisible());
    EXPECT_FALSE(FormMain->BitBtnLerEventos->isHidden());
    EXPECT_TRUE(FormMain->BitBtnLerEventos->isEnabled());
    const QStringList analisador = EstadoDasJanelas();
    selecionar(14616);
    EXPECT_TRUE(FormMain->MenuMM->isVisible());
    EXPECT_FALSE(FormMain->qualidadedeenergia->isVisible());
    const QStringList classico = EstadoDasJanelas();
    // Hiding the panel changes many controls at once; selecting the same meter again must bring
    // back the state recorded just before.
    FormMain->OcultarPainelDispositivo();
    selecionar(14616);
    const QStringList classicoDepois = EstadoDasJanelas();
    EXPECT_TRUE(classicoDepois == classico) << diferencas(classico, classicoDepois);
    selecionar(16139);
    const QStringList analisadorDepois = EstadoDasJanelas();
    EXPECT_TRUE(analisadorDepois == analisador) << diferencas(analisador, analisadorDepois);
}

TEST_F(VisaoDispositivo, QuantidadeDeCanaisPeloFirmware) {
    auto& sim = Preparar(243, 0, 34);
    sim.DefinirParametro(kUnidade, 0x38, Hex("00"));   // mass memory fitted
    struct Caso {
        int modelo;
        int firmware;
        int canais;
    };
    // Fifty channels start at firmware 34 for the 243 and at 27 for the 244; one version lower
    // shows twenty. Because the expected count alternates between 50 and 20, a pass that left the
    // previous fields alone would fail.
    for (const Caso c : {Caso{243, 34, 50}, Caso{243, 33, 20}, Caso{244, 27, 50}, Caso{244, 26, 20}}) {
        SCOPED_TRACE(c.modelo * 1000 + c.firmware);
        teste::Atual()->Modelo = c.modelo;
        teste::Atual()->Firmware = c.firmware;
        MostrarParametros();
        EXPECT_EQ(CanaisVisiveis(), c.canais);
    }
}

TEST_F(VisaoDispositivo, VersaoDoSlaveIdComPontoEmQualquerLocale) {
    auto& sim = Preparar(161, 2, 40);
    // Four bytes are the length the view accepts. The third is the firmware: 0x7B is 123, shown as
    // "12.3".
    sim.DefinirSlaveId(kUnidade, QByteArray("\xA1\x02\x7B\xFF", 4));   // firmware 123
    // Brazilian Portuguese and German write decimals with a comma, so formatting the version
    // through the locale would give "12,3" there; the C locale is the control case.
    for (const QLocale& locale : {QLocale(QLocale::Portuguese, QLocale::Brazil), QLocale::c(),
                                  QLocale(QLocale::German, QLocale::Germany)}) {
        SCOPED_TRACE(locale.name().toStdString());
        teste::LocaleFixo fixo(locale);
        // Cleared so that the text of the previous locale cannot satisfy the check.
        FormMain->EditVersao->clear();
        MostrarParametros();
        EXPECT_EQ(FormMain->EditVersao->text(), QStringLiteral("12.3"));
    }
    // A reply of another length: the registered firmware.
    sim.DefinirSlaveId(kUnidade, QByteArray("\xA1\x02\x7B", 3));
    MostrarParametros();
    // The third byte is still 0x7B, but a three-byte reply is not used; the text comes from the
    // registered firmware, 40, as "4.0".
    EXPECT_EQ(FormMain->EditVersao->text(), QStringLiteral("4.0"));
}

// ---- Mass-memory configuration --------------------------------------------------------------

TEST_F(VisaoDispositivo, ConfiguracaoMMComFimDeLista) {
    auto& sim = Preparar(160, 2, 10);
    // The first register is the interval (000F, 15), followed by the channel codes 2 and 4 and the
    // end mark FFFF. The codes 6 to 11 after the mark are there to be ignored.
    sim.DefinirHoldingBytes(kUnidade, 42101, Hex("000F00020004FFFF0006000700080009000A000B"));
    // If code 6 and the end mark had the same name, the loop over channels 3 to 10 could not tell
    // a reader that stops at the mark from one that goes on.
    ASSERT_NE(NomeCanalMMNG(6, 160), NomeCanalMMNG(0xFFFF, 160));
    // Starts with the other unit, so "minutos" must have been written by this reading.
    FormMain->LabelTempo->setText(QStringLiteral("segundos"));
    LerConfiguracaoMM();
    EXPECT_EQ(FormMain->EditIA->text(), QStringLiteral("15"));
    EXPECT_EQ(FormMain->LabelTempo->text(), QStringLiteral("minutos"));
    EXPECT_EQ(NomesCanaisMM[1].Nome, NomeCanalMMNG(2, 160));
    EXPECT_EQ(NomesCanaisMM[2].Nome, NomeCanalMMNG(4, 160));
    for (int i = 3; i <= 10; ++i) {
        EXPECT_EQ(NomesCanaisMM[i].Nome, NomeCanalMMNG(0xFFFF, 160)) << i;
        EXPECT_TRUE(NomesCanaisMM[i].Descricao.isEmpty()) << i;
    }
    // One request fetches everything: the interval and ten channels make eleven registers.
    EXPECT_TRUE(Leu(sim, 42101, 11));
}

TEST_F(VisaoDispositivo, ConfiguracaoMMFalhaEsvaziaIntervaloENomes) {
    auto& sim = Preparar(161, 2, 10);
    FormMain->EditIA->setText(QStringLiteral("15"));
    // One entry more than the reader owns is filled in. Entries 1 to 10 must be emptied by the
    // failed reading, and entry 11 must keep its text.
    for (int i = 1; i <= 11; ++i)
        NomesCanaisMM[i] = {QStringLiteral("N%1").arg(i), QStringLiteral("D%1").arg(i)};
    sim.DefinirFalha(Falha::Excecao, 2, -1, 3);
    LerConfiguracaoMM();
    EXPECT_TRUE(FormMain->EditIA->text().isEmpty());
    for (int i = 1; i <= 10; ++i) {
        EXPECT_TRUE(NomesCanaisMM[i].Nome.isEmpty()) << i;
        EXPECT_TRUE(NomesCanaisMM[i].Descricao.isEmpty()) << i;
    }
    EXPECT_EQ(NomesCanaisMM[11].Nome, QStringLiteral("N11"));
}

TEST_F(VisaoDispositivo, ConfiguracaoMM176BancoBEmSegundos) {
    auto& sim = Preparar(176, 0, 39);
    { auto atual_ = teste::Atual(); atual_->Recursos[0] = atual_->Recursos[11] = 1; }
    // The codes are stored low byte first here: 0200 is channel code 2, whereas the 160 above
    // stores it as 0002. FFFF ends the list, so the 0400 after it must not name channel 3.
    sim.DefinirHoldingBytes(kUnidade, 43421, Hex("8403" "0200" "FFFF" "0400"));
    LerConfiguracaoMM();
    EXPECT_EQ(FormMain->EditIA->text(), QStringLiteral("15"));
    EXPECT_EQ(FormMain->LabelTempo->text(), QStringLiteral("segundos"));
    EXPECT_EQ(NomesCanaisMM[1].Nome, NomeCanalMMNG(2, 176));
    EXPECT_EQ(NomesCanaisMM[1].Descricao, DescricaoCanalMM(2));
    EXPECT_EQ(NomesCanaisMM[3].Nome, NomeCanalMMNG(0xFFFF, 176));
    // With these flags and this firmware the configuration comes from the block at 43421, and the
    // one at 42101 must not be read at all.
    EXPECT_FALSE(LeuRegistro(sim, 42101));
}

// ---- Channel readers of the newer families --------------------------------------------------

TEST_F(VisaoDispositivo, CanaisTavikPorFirmware) {
    struct Caso {
        int firmware;
        bool cinquenta;
    };
    auto& sim = Preparar(242, 0, 66);
    // Fills the whole first block: the interval 15 and ten channels of code 200 (0x00C8), eleven
    // registers together.
    QByteArray primeiros = Hex("000F");
    for (int i = 0; i < 10; ++i)
        primeiros += Hex("00C8");   // 200
    sim.DefinirHoldingBytes(kUnidade, 42101, primeiros);
    for (const Caso c : {Caso{66, false}, Caso{67, true}}) {
        SCOPED_TRACE(c.firmware);
        teste::Atual()->Firmware = c.firmware;
        // Twenty channels are put on screen before each pass, so the fifty expected with firmware
        // 67 must be shown by the reader itself.
        ExibirCamposCanaisMM(FormMain, 20);
        // Drops the requests of the previous pass, so that the count and the indexes below belong
        // to this reading.
        sim.LimparRequisicoes();
        LerCanaisMMTavik(FormMain);
        const auto log = Leituras(sim);
        // The blocks are 11 registers (interval and channels 1 to 10), then 10, and from firmware
        // 67 another 30, which makes 10 + 10 + 30 = 50 channels. The size is asserted first
        // because the entries are then read by index.
        ASSERT_EQ(log.size(), c.cinquenta ? 3 : 2);
        EXPECT_EQ(log[0].endereco, H(42101));
        EXPECT_EQ(log[0].quantidade, 11);
        EXPECT_EQ(log[1].endereco, H(42112));
        EXPECT_EQ(log[1].quantidade, 10);
        if (c.cinquenta) {
            EXPECT_EQ(log[2].endereco, H(42201));
            EXPECT_EQ(log[2].quantidade, 30);
        }
        EXPECT_EQ(CanaisVisiveis(), c.cinquenta ? 50 : 20);
        EXPECT_EQ(FormMain->EditIA->text(), QStringLiteral("15"));
        QString descricao;
        EXPECT_EQ(NomesCanaisMM[1].Nome, NomeCanalMMTavik(200, descricao));
    }
}

TEST_F(VisaoDispositivo, CanaisLumbraFimDeListaEFalhaDoPrimeiroBloco) {
    auto& sim = Preparar(243, 0, 30);
    // Interval 5, code 200 and the end mark; the code 202 (0x00CA) after the mark must leave
    // channel 3 without a name.
    sim.DefinirHoldingBytes(kUnidade, 42101, Hex("0005" "00C8" "FFFF" "00CA"));
    // Firmware 30 has twenty channels, so entry 21 is outside the list read and must keep this
    // text.
    NomesCanaisMM[21].Nome = QStringLiteral("mantido");
    LerCanaisMMLumbra(FormMain);
    QString descricao;
    EXPECT_EQ(NomesCanaisMM[1].Nome, NomeCanalMMLumbra(200, descricao));
    EXPECT_FALSE(NomesCanaisMM[1].Nome.isEmpty());
    EXPECT_TRUE(NomesCanaisMM[2].Nome.isEmpty());
    EXPECT_TRUE(NomesCanaisMM[3].Nome.isEmpty());
    EXPECT_EQ(NomesCanaisMM[21].Nome, QStringLiteral("mantido"));
    // Unlike the Tavik reader, this one asks for the interval and the twenty channels in a single
    // request of 21 registers.
    EXPECT_TRUE(Leu(sim, 42101, 21));
    EXPECT_FALSE(LeuRegistro(sim, 42201));

    // From here the first block is refused. This reader then leaves the interval and the names as
    // they were, while LerConfiguracaoMM empties them.
    sim.DefinirFalha(Falha::Excecao, 2, -1, 3);
    FormMain->EditIA->setText(QStringLiteral("7"));
    LerCanaisMMLumbra(FormMain);
    EXPECT_EQ(FormMain->EditIA->text(), QStringLiteral("7"));
    EXPECT_FALSE(NomesCanaisMM[1].Nome.isEmpty());
}

// ---- Alarm parameters -----------------------------------------------------------------------

TEST_F(VisaoDispositivo, AlarmesModoERedeDoRegistro40008) {
    // The bytes of register 40008 with the network type and the checkbox state they must give.
    struct Caso {
        const char* bytes;
        bool fn;
        bool caixas;
    };
    auto& sim = Preparar(152, 1, 10);
    // The high byte chooses FN (01) or FF (00). The low byte has one bit for each alarm box: 0x3F
    // is six bits set, so all six boxes are ticked, and 00 clears them.
    for (const Caso c : {Caso{"013F", true, true}, Caso{"0000", false, false}}) {
        SCOPED_TRACE(c.bytes);
        // The three registers after 40008 are plain integers: 00DC is 220 for U, then 5 for I, and
        // 0064 is 100 for P.
        sim.DefinirHoldingBytes(kUnidade, 40008, Hex(c.bytes) + Hex("00DC" "0005" "0064"));
        // Register 40012 holds the limit, 006E or 110, and the two after it hold its delay as a
        // four-byte real.
        sim.DefinirHoldingBytes(kUnidade, 40012, Hex("006E" "80200000"));
        ASSERT_TRUE(LerParametrosAlarmes(FormMain, true));
        TFormParametros* f = FormParametros;
        EXPECT_EQ(f->RadioButtonFN->isChecked(), c.fn);
        EXPECT_EQ(f->RadioButtonFF->isChecked(), !c.fn);
        for (QCheckBox* b : {f->CheckBoxSobU, f->CheckBoxSubU, f->CheckBoxSobF, f->CheckBoxSubF, f->CheckBoxSobI,
                             f->CheckBoxSobC})
            EXPECT_EQ(b->isChecked(), c.caixas) << b->objectName().toStdString();
        EXPECT_EQ(f->EditU->text(), QStringLiteral("220"));
        EXPECT_EQ(f->EditI->text(), QStringLiteral("5"));
        EXPECT_EQ(f->EditP->text(), QStringLiteral("100"));
        EXPECT_EQ(f->EditSobU1->text(), QStringLiteral("110"));
        // Exponent 0x80 and mantissa 0x20 0x00: 2 × 1.25.
        EXPECT_EQ(f->EditSobU1Ret->text(), QStringLiteral("2,50"));
    }
}

TEST_F(VisaoDispositivo, AlarmesInterativoParaNaPrimeiraFalha) {
    // The observer has to exist before the simulator it acts on. It captures this pointer by
    // reference and does nothing while it is null, that is, during the requests made inside
    // Preparar.
    Simulador* simulador = nullptr;
    auto& sim = Preparar(152, 1, 10, [&simulador](const RequisicaoRegistrada& r) {
        // From the read after 40008 on the device stays silent.
        if (r.funcao == 3 && r.endereco == H(40008) && simulador)
            simulador->DefinirFalha(Falha::Silencio, 0, -1, 3);
    });
    simulador = &sim;
    teste::TimeoutsCurtosSemResposta({&sim});
    // These two values must arrive although the device goes silent after 40008, which means the
    // reader asks for 40058 before 40008.
    sim.DefinirHoldingBytes(kUnidade, 40058, Hex("0001" "0002"));
    sim.DefinirHoldingBytes(kUnidade, 40008, Hex("84000003" "0004" "0005"));
    TFormParametros* f = FormParametros;
    QList<QLineEdit*> edits = f->findChildren<QLineEdit*>();
    // Old text in every field shows afterwards which ones the reading wrote.
    for (QLineEdit* e : edits)
        e->setText(QStringLiteral("velho"));
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Não foi possível comunicar"));

    EXPECT_FALSE(LerParametrosAlarmes(FormMain, true));

    // The interactive reading gives up at the first read without an answer: one message, not one
    // for each remaining read, and the window is not opened.
    EXPECT_EQ(dialogos_.Mostrados().size(), 1);
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(f->EditRetF->text(), QStringLiteral("1"));
    EXPECT_EQ(f->EditRetS->text(), QStringLiteral("2"));
    EXPECT_EQ(f->EditU->text(), QStringLiteral("3"));
    EXPECT_EQ(f->EditI->text(), QStringLiteral("4"));
    EXPECT_EQ(f->EditP->text(), QStringLiteral("5"));
    const QSet<QLineEdit*> novos = {f->EditRetF, f->EditRetS, f->EditU, f->EditI, f->EditP};
    // Stopping early must not clear anything: fields whose read was not reached keep their old
    // text.
    for (QLineEdit* e : edits) {
        if (!novos.contains(e)) {
            EXPECT_EQ(e->text(), QStringLiteral("velho")) << e->objectName().toStdString();
        }
    }
}

TEST_F(VisaoDispositivo, AlarmesSilenciosoSemRespostaEsvaziaTudo) {
    auto& sim = Preparar(152, 4, 10);
    // Every one of the twenty reads waits out six time-outs here; nothing ever answers (there
    // is not even a connection), so the shortest floor only shortens the test.
    teste::TimeoutsCurtos(1);
    TFormParametros* f = FormParametros;
    const QList<QLineEdit*> edits = f->findChildren<QLineEdit*>();
    // Guards the loops below: if a field is added to or taken from the window, this fails and the
    // list has to be looked at again.
    ASSERT_EQ(edits.size(), 35);   // every field the reading writes
    for (QLineEdit* e : edits)
        e->setText(QStringLiteral("velho"));
    f->RadioButtonFN->setChecked(true);
    // The device is gone: every read fails at once.
    sim.Parar();
    Conexao().ClientSocket->abort();

    // Without interaction the result is true even though nothing answered; the failure shows in
    // the emptied fields and not in the result or in a message.
    EXPECT_TRUE(LerParametrosAlarmes(FormMain, false));

    for (QLineEdit* e : edits)
        EXPECT_TRUE(e->text().isEmpty()) << e->objectName().toStdString();
    // There is no empty state for the network type, so the choice made before the reading stays.
    EXPECT_TRUE(f->RadioButtonFN->isChecked());
    EXPECT_TRUE(dialogos_.Mostrados().isEmpty());
}

// ---- Transformation ratios ------------------------------------------------------------------

TEST_F(VisaoDispositivo, RelacoesDecodificadasEEspelhadas) {
    auto& sim = Preparar(161, 2, 10);
    // The reals come low byte first: 0000803F is 0x3F800000, or 1.0, and 00002041 is 10.0. KE is
    // low byte first as well, 0x2710 or 10000. The last two bytes are TL (0) and TI (3).
    sim.DefinirHoldingBytes(kUnidade, 40001, Hex("0000803F" "00002041" "1027" "0003"));
    // The entry for code 00 is deliberately not the first one, so the selection must come from
    // matching the code and not from using it as an index.
    FormAlteraOld->ComboBoxTL->addItems({QStringLiteral("01 - um"), QStringLiteral("00 - zero"),
                                         QStringLiteral("48 - outro")});
    FormAlteraOld->show();
    FormPomekLer->show();
    // An old value other than the one in the reply, so the 0 expected below must come from the
    // device.
    teste::Atual()->TipoLigacao = 9;

    ASSERT_TRUE(LerRelacoesTransformacao(FormMain));

    EXPECT_EQ(FormMain->EditTPFC->text(), QStringLiteral("1,00"));
    EXPECT_EQ(FormMain->EditTC->text(), QStringLiteral("10,00"));
    EXPECT_EQ(FormMain->EditKE->text(), QStringLiteral("10000"));
    EXPECT_EQ(FormMain->EditTL->text(), QStringLiteral("00"));
    EXPECT_EQ(FormMain->EditTI->text(), QStringLiteral("3"));
    EXPECT_EQ(TipoLigacao, 0);
    EXPECT_EQ(FormPomekLer->EditTL->text(), QStringLiteral("00"));
    EXPECT_EQ(FormPomekLer->EditTP->text(), QStringLiteral("1,00"));
    EXPECT_EQ(FormAlteraOld->EditKE->text(), QStringLiteral("10000"));
    EXPECT_EQ(FormAlteraOld->ComboBoxTL->currentIndex(), 1);

    // A TC whose two-decimal text would not give it back (0.005, "0,01") shows empty in every
    // panel, as the change windows show it.
    sim.DefinirHoldingBytes(kUnidade, 40003, Hex("0AD7A33B"));
    ASSERT_TRUE(LerRelacoesTransformacao(FormMain));
    // The bytes changed at 40003 belong to TC alone; the first ratio is still 1.0 and must not be
    // emptied along with it.
    EXPECT_EQ(FormMain->EditTPFC->text(), QStringLiteral("1,00"));
    EXPECT_EQ(FormMain->EditTC->text(), QString());
    EXPECT_EQ(FormPomekLer->EditTC->text(), QString());
    EXPECT_EQ(FormAlteraOld->EditTC->text(), QString());
    FormAlteraOld->hide();
    FormPomekLer->hide();
}

TEST_F(VisaoDispositivo, RelacoesRegistrosPorModelo) {
    // The reads expected for a model and sub-model, as pairs of first register and quantity, in
    // order.
    struct Caso {
        int modelo;
        int versao;
        QList<QPair<int, int>> leituras;
    };
    auto& sim = Preparar(160, 20, 10);
    // Sub-model 20 moves the block to 41001. The 148 needs two reads: four registers from 40001,
    // then six from 41001 for sub-model 20 or from 40001 for sub-model 1.
    const QList<Caso> casos = {
        {160, 20, {{41001, 6}}},
        {161, 2, {{40001, 6}}},
        {148, 20, {{40001, 4}, {41001, 6}}},
        {148, 1, {{40001, 4}, {40001, 6}}},
        {176, 0, {{40001, 7}}},
        {146, 0, {{40001, 8}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.modelo * 100 + c.versao);
        teste::Atual()->Modelo = c.modelo;
        teste::Atual()->Versao = c.versao;
        // Old text in KE: the 176 has no such constant to show and must clear the field, while the
        // other models write their value over it.
        FormMain->EditKE->setText(QStringLiteral("9"));
        sim.LimparRequisicoes();
        ASSERT_TRUE(LerRelacoesTransformacao(FormMain));
        const auto log = Leituras(sim);
        ASSERT_EQ(log.size(), c.leituras.size());
        for (int i = 0; i < log.size(); ++i) {
            EXPECT_EQ(log[i].endereco, H(c.leituras[i].first));
            EXPECT_EQ(log[i].quantidade, c.leituras[i].second);
        }
        EXPECT_EQ(FormMain->EditKE->text().isEmpty(), c.modelo == 176);
    }
}

TEST_F(VisaoDispositivo, Relacoes148SegundaLeituraFalhaNaoApagaValores) {
    Simulador* simulador = nullptr;
    // The four-register request is the first of the two made for a 148. Seeing it arms the
    // refusal, so the first read is answered and the second one fails.
    auto& sim = Preparar(148, 1, 10, [&simulador](const RequisicaoRegistrada& r) {
        if (r.funcao == 3 && r.quantidade == 4 && simulador)
            simulador->DefinirFalha(Falha::Excecao, 2, -1, 3);
    });
    simulador = &sim;
    sim.DefinirHoldingBytes(kUnidade, 40001, Hex("0000803F" "00002041" "1027" "3003"));
    FormMain->EditTPFC->setText(QStringLiteral("13,80"));
    FormMain->EditKE->setText(QStringLiteral("7"));
    FormMain->EditTL->setText(QStringLiteral("05"));
    FormMain->EditTI->setText(QStringLiteral("15"));
    teste::Atual()->TipoLigacao = 5;
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("ILEGAL_DATA_ADDRESS"));

    EXPECT_FALSE(LerRelacoesTransformacao(FormMain));

    EXPECT_EQ(dialogos_.Mostrados().size(), 1);
    // The first read did bring a ratio of 1.0, yet the field keeps "13,80": the values are shown
    // only when both reads succeed.
    EXPECT_EQ(FormMain->EditTPFC->text(), QStringLiteral("13,80"));
    EXPECT_EQ(FormMain->EditKE->text(), QStringLiteral("7"));
    EXPECT_EQ(FormMain->EditTL->text(), QStringLiteral("05"));
    EXPECT_EQ(FormMain->EditTI->text(), QStringLiteral("15"));
    EXPECT_EQ(TipoLigacao, 5);

    // Both reads answered: the second read's KE, TL and TI.
    simulador = nullptr;
    sim.LimparFalha();
    ASSERT_TRUE(LerRelacoesTransformacao(FormMain));
    EXPECT_EQ(FormMain->EditKE->text(), QStringLiteral("10000"));
    // The byte 0x30 is 48, and this time it reaches both the field and the connection type.
    EXPECT_EQ(FormMain->EditTL->text(), QStringLiteral("48"));
    EXPECT_EQ(TipoLigacao, 48);
}

// ---- Storage and feature flags --------------------------------------------------------------

TEST_F(VisaoDispositivo, EstadoArmazenamentoPorFirmwareEItem56) {
    // One firmware and parameter 56 value, with the memory flag, the input flag and whether the
    // state registers are read.
    struct Caso {
        int firmware;
        const char* item56;
        uint8_t memoria;
        uint8_t entradas;
        bool leEstados;
    };
    auto& sim = Preparar(242, 0, 59);
    sim.DefinirHolding(kUnidade, 44001, 0x0001);
    // A set bit in item 56 means the feature is absent: 08 in the first byte clears the memory
    // flag and 40 clears the input flag. Firmware 59 is below the limit of 60, so the state
    // registers 44001 and 45001 are not read.
    for (const Caso c : {Caso{59, "0000", 0, 1, false}, Caso{60, "0000", 1, 1, true}, Caso{60, "0800", 0, 1, true},
                         Caso{60, "4000", 1, 0, true}}) {
        SCOPED_TRACE(c.firmware * 1000 + QByteArray(c.item56).toInt(nullptr, 16));
        { auto atual_ = teste::Atual(); std::memset(atual_->Recursos, 0, sizeof atual_->Recursos); }
        // Zeroed along with the flags, so an expected 1 cannot be left over from the previous
        // case.
        QuantidadeSaidas = 0;
        teste::Atual()->Firmware = c.firmware;
        sim.DefinirParametro(kUnidade, 56, Hex(c.item56));
        sim.LimparRequisicoes();
        LerEstadoArmazenamento();
        EXPECT_EQ(RecursosDispositivo[1], c.memoria);
        EXPECT_EQ(RecursosDispositivo[6], c.entradas);
        EXPECT_EQ(QuantidadeSaidas, c.entradas);
        EXPECT_EQ(LeuRegistro(sim, 44001), c.leEstados);
        EXPECT_EQ(LeuRegistro(sim, 45001), c.leEstados);
        EXPECT_EQ(RecursosDispositivo[15], c.leEstados ? 1 : 0);
    }
}

TEST_F(VisaoDispositivo, EstadoArmazenamentoElemento11PeloModulo) {
    auto& sim = Preparar(247, 0, 60);
    sim.DefinirHolding(kUnidade, 40007, 0x2000);
    // Register 40007 holds 0x2000 in both passes. With no module (0) the flag must stay clear in
    // spite of that bit; with module 4 it is set.
    for (const int modulo : {0, 4}) {
        SCOPED_TRACE(modulo);
        sim.DefinirParametro(kUnidade, 58, QByteArray(1, char(modulo)) + QByteArray(1, '\0'));
        LerEstadoArmazenamento();
        EXPECT_EQ(InterfaceComunicacao, modulo);
        EXPECT_EQ(RecursosDispositivo[11], modulo ? 1 : 0);
    }
}

TEST_F(VisaoDispositivo, LeitoresDeEstadoQueFalhamLimpamAsFlags) {
    auto& sim = Preparar(242, 0, 60);
    // The register and module that set element 11 in the test above; here the register read is
    // refused, so the flag must end up clear.
    sim.DefinirHolding(kUnidade, 40007, 0x2000);
    sim.DefinirParametro(kUnidade, 58, Hex("0400"));
    { auto atual_ = teste::Atual(); std::memset(atual_->Recursos, 1, sizeof atual_->Recursos); }
    // Holding registers refused: element 11 must not come from the items' bytes.
    sim.DefinirFalha(Falha::Excecao, 2, -1, 3);
    LerEstadoArmazenamento();
    EXPECT_EQ(InterfaceComunicacao, 4);
    EXPECT_EQ(RecursosDispositivo[11], 0);
    EXPECT_EQ(RecursosDispositivo[15], 0);
    EXPECT_EQ(RecursosDispositivo[16], 0);
    // This flag comes from the maker items, which are still answered, so refusing the holding
    // registers does not clear it.
    EXPECT_EQ(RecursosDispositivo[1], 1);

    // Items refused too: every flag of this reader cleared.
    { auto atual_ = teste::Atual(); std::memset(atual_->Recursos, 1, sizeof atual_->Recursos); }
    // Function 0 in the last argument extends the refusal to every function, the maker items
    // included.
    sim.DefinirFalha(Falha::Excecao, 2, -1, 0);
    LerEstadoArmazenamento();
    for (int e : {1, 6, 11, 15, 16})
        EXPECT_EQ(RecursosDispositivo[e], 0) << e;
    EXPECT_EQ(InterfaceComunicacao, 0);

    // The refusal is still in force, so the other reader also gets no answer and must clear its
    // own set of flags, which differs from the one above.
    teste::Atual()->Modelo = 244;
    teste::Atual()->Firmware = 20;
    { auto atual_ = teste::Atual(); std::memset(atual_->Recursos, 1, sizeof atual_->Recursos); }
    LerEstadoDispositivoLumbraDC();
    for (int e : {0, 1, 2, 6, 10, 11, 12, 13, 14, 16})
        EXPECT_EQ(RecursosDispositivo[e], 0) << e;
}

TEST_F(VisaoDispositivo, EstadoDCModuloESaidas) {
    // A module code and the item 48 byte, with the number of relays they must give and whether
    // 40020 is read.
    struct Caso {
        int modulo;
        uint8_t saidas48;
        int reles;
        bool le40020;
    };
    auto& sim = Preparar(244, 0, 18);
    sim.DefinirParametro(kUnidade, 32, Hex("00"));
    sim.DefinirHolding(kUnidade, 40020, 0x0000);
    // Module 8 sets element 14 and skips register 40020; module 4 sets element 12 and reads it.
    // The relay count follows the item 48 byte: 27 gives 2, 15 gives 1 and 3 gives 0.
    for (const Caso c : {Caso{8, 27, 2, false}, Caso{4, 15, 1, true}, Caso{4, 3, 0, true}}) {
        SCOPED_TRACE(c.modulo);
        { auto atual_ = teste::Atual(); std::memset(atual_->Recursos, 0, sizeof atual_->Recursos); }
        // Set after the flags were zeroed, so that finding it still 1 shows the reader did not
        // touch it.
        teste::Atual()->Recursos[16] = 1;
        sim.DefinirParametro(kUnidade, 34, QByteArray(1, char(c.modulo)) + QByteArray(1, '\0'));
        sim.DefinirParametro(kUnidade, 48, QByteArray(1, char(c.saidas48)) + QByteArray(1, '\0'));
        sim.LimparRequisicoes();
        LerEstadoDispositivoLumbraDC();
        EXPECT_EQ(QuantidadeSaidas, c.reles);
        EXPECT_EQ(RecursosDispositivo[1], 1);
        EXPECT_EQ(RecursosDispositivo[6], 1);
        EXPECT_EQ(LeuRegistro(sim, 40020), c.le40020);
        EXPECT_EQ(RecursosDispositivo[14], c.modulo == 8 ? 1 : 0);
        EXPECT_EQ(RecursosDispositivo[12], c.modulo == 4 ? 1 : 0);
        // Register 40020 holds 0, and these three flags are set when it is read, so a clear
        // register means the features are present. With module 8 they keep the zero from before
        // the call.
        for (int e : {0, 2, 13})
            EXPECT_EQ(RecursosDispositivo[e], c.le40020 ? 1 : 0) << e;
        // Firmware 18 leaves the partial-consumption flag alone.
        EXPECT_EQ(RecursosDispositivo[16], 1);
        EXPECT_FALSE(LeuRegistro(sim, 45001));
    }
}

} // namespace

TEST_F(VisaoDispositivo, CaixasDeZerarHabilitadasPeloModelo) {
    // The fixture does not own this window; the test creates it and has to delete it and reset the
    // pointer itself.
    FormZerarUm = new TFormZerarUm();
    // Every box starts disabled, so those found enabled below were enabled by the view.
    for (QCheckBox* c : FormZerarUm->findChildren<QCheckBox*>())
        c->setEnabled(false);
    Preparar(147, 2, 10);
    MostrarParametros();
    for (QCheckBox* c : {FormZerarUm->CheckBoxDA, FormZerarUm->CheckBoxDS, FormZerarUm->CheckBoxEAPos,
                         FormZerarUm->CheckBoxEANeg, FormZerarUm->CheckBoxERPos, FormZerarUm->CheckBoxERNeg,
                         FormZerarUm->CheckBoxMax})
        EXPECT_TRUE(c->isEnabled()) << c->objectName().toStdString();
    // The maximum-demand boxes follow the demand boxes.
    EXPECT_TRUE(FormZerarUm->CheckBoxMDA->isEnabled());
    EXPECT_TRUE(FormZerarUm->CheckBoxMDS->isEnabled());
    FormZerarUm->CheckBoxDS->setEnabled(false);
    MostrarParametros();   // 147 enables DS again, so MDS follows it
    EXPECT_TRUE(FormZerarUm->CheckBoxMDS->isEnabled());
    delete FormZerarUm;
    FormZerarUm = nullptr;
}

TEST_F(VisaoDispositivo, ComandoAlarmesHabilitaOAlarme2SoNosSubmodelos1E4) {
    struct Caso {
        int versao;
        bool alarme2;
    };
    auto& sim = Preparar(152, 4, 10);
    sim.DefinirHoldingBytes(kUnidade, 40008, Hex("013F" "00DC" "0005" "0064"));
    // 0x0078 is 120. The register keeps this value in both cases, so the empty field expected for
    // sub-model 2 shows that the view leaves alarm 2 out, not that the device had nothing to give.
    sim.DefinirHoldingBytes(kUnidade, 40015, Hex("0078"));   // alarm 2 overvoltage
    for (const Caso c : {Caso{4, true}, Caso{2, false}}) {
        SCOPED_TRACE(c.versao);
        teste::Atual()->Versao = c.versao;
        // Old text that must be gone for the sub-model without a second alarm, so values of a
        // device seen earlier do not stay in the greyed group.
        FormParametros->EditSobC2Ret->setText(QStringLiteral("velho"));
        bool grupoHabilitado = false;
        QString sobU2;
        // The click blocks until the modal window closes, so the state the operator sees is
        // captured from inside the callback. Returning Rejected closes the window as a cancel
        // would.
        dialogos_.EsperarModal([&](QDialog* d) {
            EXPECT_EQ(d, FormParametros);
            grupoHabilitado = FormParametros->GroupBoxAlarme2->isEnabled();
            sobU2 = FormParametros->EditSobU2->text();
            return int(QDialog::Rejected);
        });
        FormMain->MenuDispAlarmesClick();
        EXPECT_EQ(grupoHabilitado, c.alarme2);
        EXPECT_EQ(FormParametros->LabelSobU2->isEnabled(), c.alarme2);
        EXPECT_EQ(FormParametros->LabelUnidadeRetardo2[5]->isEnabled(), c.alarme2);
        EXPECT_EQ(sobU2, c.alarme2 ? QStringLiteral("120") : QString());
        if (!c.alarme2) {
            EXPECT_TRUE(FormParametros->EditSobC2Ret->text().isEmpty());
        }
    }
}
