// The parameter window's alarm and consumption-control tabs against the device simulator.
#include "programming/AlteraOldTeste.h"

#include "core/Geral.h"
#include "deviceview/EstadoDispositivo.h"
#include "programming/RegrasAlteraOld.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimeEdit>

namespace {

using namespace alteraold_teste;

// Drives the alarm and consumption-control tabs of the parameter window against a simulated
// device. A test opens the window for a model, firmware and output count, puts raw register values
// in the simulator, calls a Ler function and checks the widgets. It then clears the recorded
// requests, calls the matching Gravar function and compares the bytes that reached the device. The
// read has to come first, because a write after a failed read sends nothing. The last test opens
// no window and checks the rule functions that choose lists and fields by model and firmware.
const QString kNenhuma = QStringLiteral("0000 - Nenhuma grandeza selecionada");

// Seven floats, least significant byte first, as the alarm block keeps them.
QByteArray FloatsLSB(std::initializer_list<float> valores) {
    QByteArray b;
    for (float v : valores) {
        uint8_t bytes[4];
        alteracao::FloatLSB(v, bytes);
        // The length is given because the bytes may hold zeros: 10.0f is 00 00 20 41 here, and an
        // append that took a C string would stop at once.
        b.append(reinterpret_cast<const char*>(bytes), 4);
    }
    return b;
}

class Alarmes : public AlteraOld {
protected:
    Simulador& AbrirModelo(int modelo, int firmware, int saidas) {
        auto& sim = Preparar(modelo, 255, firmware);
        // The output count must be set before Abrir, since the tests expect the relay boxes to be
        // shown or hidden by it as soon as the window is open.
        QuantidadeSaidas = saidas;
        Abrir();
        return sim;
    }
    void ConsumoIdaEVolta(int modelo, int firmware, int horas);
    static QStringList Grupos() {
        return {FormAlteraOld->ComboBoxG1->currentText(), FormAlteraOld->ComboBoxG2->currentText(),
                FormAlteraOld->ComboBoxG3->currentText()};
    }
};

// A list entry is matched by the decimal number at the front of its text, while the register holds
// the same number in binary: 0x0022 is 34 (three-phase active power) and 0x006E is 110 (status of
// EDP-1). In the last case the FFFF of group 2 stops the matching, so group 3 shows entry 0 and
// its 006E goes back as FFFF.
TEST_F(Alarmes, CodigosDosGrupos) {
    const QString potencia = QStringLiteral("0034 - Potência Ativa Trifásica (W)");
    const QString edp = QStringLiteral("0110 - Status da EDP-1");
    struct Caso {
        const char* codigos;
        QStringList grupos;
        const char* gravados;
    };
    const Caso casos[] = {
        // "No quantity" in group 1 ends the matching: the others stay on entry 0.
        {"FFFF" "0022" "0022", {kNenhuma, kNenhuma, kNenhuma}, "FFFFFFFFFFFF"},
        // A code the list lacks leaves entry 0, written back as "no quantity".
        {"0003" "0022" "006E", {kNenhuma, potencia, edp}, "FFFF0022006E"},
        {"0022" "FFFF" "006E", {potencia, kNenhuma, kNenhuma}, "0022FFFFFFFF"},
    };
    auto& sim = AbrirModelo(245, 30, 0);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigos);
        // Refilled for each case, because an unmatched code is expected to show entry 0 and not
        // the choice left by the case before.
        PreencherListaAlarmes(FormAlteraOld);
        sim.DefinirHoldingBytes(kUnidade, 43902, Hex(c.codigos));
        ASSERT_TRUE(LerAlarmes(FormAlteraOld));
        EXPECT_EQ(Grupos(), c.grupos);
        sim.LimparRequisicoes();
        ASSERT_TRUE(GravarAlarmes(FormAlteraOld));
        // A write that was not sent gives an empty value here, so it fails the comparison too.
        EXPECT_EQ(Escritas(sim).value(43902).toHex().toUpper(), QByteArray(c.gravados));
    }
}

TEST_F(Alarmes, LeituraEGravacaoCompletas) {
    auto& sim = AbrirModelo(245, 30, 1);
    // isHidden tells whether the box itself was hidden; isVisible would also be false for a box on
    // a tab that is not the current one.
    EXPECT_FALSE(FormAlteraOld->CBAlarme1Rele1->isHidden());
    EXPECT_TRUE(FormAlteraOld->CBAlarme1Rele2->isHidden());
    EXPECT_FALSE(FormAlteraOld->CSpinEditAlarmeTimer->isHidden());
    EXPECT_TRUE(FormAlteraOld->CSpinEditAlarmeDuracao->isEnabled());
    // The high byte 05 is the duration. The low byte CA splits into 0x80 for the load curve, 0x40
    // for power fail and 0x0A for the sending interval of 10.
    sim.DefinirHolding(kUnidade, 43901, 0x05CA);   // 5 min, load curve and power fail on, every 10
    sim.DefinirHolding(kUnidade, 40020, 0x0301);   // interval in minutes; Wi-Fi bits above
    sim.DefinirHolding(kUnidade, 43955, 300);
    sim.DefinirHoldingBytes(kUnidade, 43902, Hex("00220024FFFF"));
    sim.DefinirHoldingBytes(kUnidade, 43905, FloatsLSB({250.5f, 10.f, 20.f, 1.f, 0.f, 0.f, 5.25f}));
    // Bit 0 is group 1 on relay 1; clearing it later turns 3F into 3E. The 0x12 above shows that
    // the high byte survives the write.
    sim.DefinirHolding(kUnidade, 43951, 0x123F);
    ASSERT_TRUE(LerAlarmes(FormAlteraOld));
    TFormAlteraOld* j = FormAlteraOld;
    EXPECT_EQ(j->ComboBoxPowerFail->currentText(), QStringLiteral("Habilitado"));
    EXPECT_EQ(j->ComboBoxAlarme->currentText(), QStringLiteral("Habilitado"));
    EXPECT_EQ(j->CSpinEditEnvio->value(), 10);
    EXPECT_EQ(j->CSpinEditAlarmeDuracao->value(), 5);
    EXPECT_TRUE(j->rbIntervMinutos->isChecked());
    EXPECT_EQ(j->CSpinEditAlarmeTimer->value(), 300);
    EXPECT_EQ(j->EditMaxG1->text(), TextoDecimal(250.5, 2));
    EXPECT_EQ(j->EditCurvaHisterese->text(), TextoDecimal(5.25, 2));
    EXPECT_TRUE(j->CBAlarme1Rele1->isChecked() && j->CBAlarme3Rele1->isChecked());

    // Delay 1092 minutes, interval in seconds, group 1 off relay 1, the load curve off.
    j->rbDelayMinutos->setChecked(true);
    // setChecked emits no clicked signal, so the handler is called by hand, before the value in
    // minutes is set.
    j->rbDelayMinutosClick();
    // The register holds seconds in 16 bits: 1092 * 60 = 65520 still fits below 65535, while 1093
    // minutes would be 65580.
    j->CSpinEditAlarmeTimer->setValue(1092);
    j->rbIntervSegundos->setChecked(true);
    j->CBAlarme1Rele1->setChecked(false);
    j->ComboBoxAlarme->setCurrentIndex(0);
    sim.LimparRequisicoes();
    ASSERT_TRUE(GravarAlarmes(j));
    const auto escritas = Escritas(sim);
    // Comparing the whole key list also proves that no other register was written.
    EXPECT_EQ(escritas.keys(), (QList<int>{40020, 43901, 43902, 43905, 43951, 43955}));
    // 05CA without the load curve bit 0x80 is 054A; duration, power fail and interval stay.
    EXPECT_EQ(escritas.value(43901).toHex(), QByteArray("054a"));
    EXPECT_EQ(escritas.value(40020).toHex(), QByteArray("0300"));
    EXPECT_EQ(escritas.value(43955).toHex(), QByteArray("fff0"));   // 65520 s
    EXPECT_EQ(escritas.value(43902).toHex(), QByteArray("00220024ffff"));
    EXPECT_EQ(escritas.value(43905), FloatsLSB({250.5f, 10.f, 20.f, 1.f, 0.f, 0.f, 5.25f}));
    // Relay 2 is not on this device: its bits stay as read; so do the high byte's.
    EXPECT_EQ(escritas.value(43951).toHex(), QByteArray("123e"));

    // The device keeps no unit for the delay, so the 1092 minutes come back as 65520 seconds with
    // the seconds button checked.
    ASSERT_TRUE(LerAlarmes(j));
    EXPECT_EQ(j->CSpinEditAlarmeTimer->value(), 65520);
    EXPECT_TRUE(j->rbDelaySegundos->isChecked());
}

TEST_F(Alarmes, SoPowerFailAbaixoDoFirmware60) {
    auto& sim = AbrirModelo(242, 50, 0);
    TFormAlteraOld* j = FormAlteraOld;
    EXPECT_TRUE(j->ComboBoxPowerFail->isEnabled());
    EXPECT_FALSE(j->ComboBoxAlarme->isEnabled());
    EXPECT_FALSE(j->ComboBoxG1->isEnabled());
    EXPECT_TRUE(j->PanelRadioIntervalo->isHidden());
    sim.DefinirHolding(kUnidade, 43901, 0x0040);
    sim.LimparRequisicoes();
    ASSERT_TRUE(LerAlarmes(j));
    EXPECT_EQ(j->ComboBoxPowerFail->currentText(), QStringLiteral("Habilitado"));
    // One function-3 request in all: the group, limit, relay and delay registers are not read on
    // this firmware.
    EXPECT_EQ(De(sim, 3).size(), 1);
    EXPECT_TRUE(Leu(sim, 43901));
    j->ComboBoxPowerFail->setCurrentIndex(0);
    sim.LimparRequisicoes();
    ASSERT_TRUE(GravarAlarmes(j));
    // The single request is the write itself, so the register is not read again before it.
    EXPECT_EQ(sim.QuantidadeRequisicoes(), 1);
    EXPECT_EQ(Escritas(sim).value(43901).toHex(), QByteArray("0000"));
}

TEST_F(Alarmes, FalhasNaoGravamNada) {
    auto& sim = AbrirModelo(245, 30, 2);
    // The count of -1 keeps the fault in place until LimparFalha, so repeated attempts at 43905
    // fail as well.
    sim.DefinirFalhaNoEndereco(Falha::Excecao, 2, -1, 3, 43905);
    EXPECT_FALSE(LerAlarmes(FormAlteraOld));
    sim.DefinirHoldingBytes(kUnidade, 45005, QByteArray(12, '\0') + Hex("1A000830"));   // hour 1A: no BCD
    EXPECT_FALSE(LerControleConsumo(FormAlteraOld));
    sim.LimparRequisicoes();
    // After a failed read the write reports success but sends nothing, so widgets that do not show
    // the device's values cannot overwrite them.
    EXPECT_TRUE(GravarAlarmes(FormAlteraOld));
    EXPECT_TRUE(GravarControleConsumo(FormAlteraOld));
    EXPECT_EQ(sim.QuantidadeRequisicoes(), 0);

    // A limit that is no number: nothing is sent and the write fails.
    sim.LimparFalha();
    // This read must succeed first: without it the write would send nothing anyway, and the bad
    // limit would not be what stopped it.
    ASSERT_TRUE(LerAlarmes(FormAlteraOld));
    FormAlteraOld->EditMinG2->setText(QStringLiteral("abc"));
    sim.LimparRequisicoes();
    EXPECT_FALSE(GravarAlarmes(FormAlteraOld));
    EXPECT_EQ(sim.QuantidadeRequisicoes(), 0);
}

// One device with one relay output: the consumption tab read and written back unchanged;
// `horas` is the first byte of the times in the block (two floats further on model 176).
void Alarmes::ConsumoIdaEVolta(int modelo, int firmware, int horas) {
    auto& sim = AbrirModelo(modelo, firmware, 1);
    TFormAlteraOld* j = FormAlteraOld;
    EXPECT_EQ(j->EditHistereseCC->isHidden(), modelo != 176);
    EXPECT_TRUE(j->cbCon2Rele2->isHidden());
    // Three limits take 12 bytes; model 176 keeps the fourth float, the hysteresis, for 16. The
    // times follow as BCD, so from 45005 they start at register 45011 or 45013.
    const QByteArray bloco = FloatsLSB({100.f, 0.f, 7.5f, 2.f}).left(horas) + Hex("18000830");
    // Enabled, group 1 on both relays, group 2 on relay 1, direction "Desativa".
    sim.DefinirHolding(kUnidade, 45001, 0x008F);
    // 0x00C8 is 200, the positive active energy. The FFFF of group 2 ends the matching, so the
    // 0x0060 of group 3 is not shown and is written back as FFFF.
    sim.DefinirHoldingBytes(kUnidade, 45002, Hex("00C8FFFF0060"));
    sim.DefinirHoldingBytes(kUnidade, 45005, bloco);
    ASSERT_TRUE(LerControleConsumo(j));
    EXPECT_EQ(j->cbControleConsumo->currentText(), QStringLiteral("Habilitado"));
    EXPECT_EQ(j->cbDirAlarme->currentText(), QStringLiteral("Desativa"));
    EXPECT_TRUE(j->cbCon1Rele1->isChecked() && j->cbCon2Rele1->isChecked());
    EXPECT_FALSE(j->cbCon3Rele1->isChecked());
    EXPECT_EQ(j->cbGrandeza1Con->currentText(), QStringLiteral("0200 - Energia Ativa Positiva (kWh)"));
    EXPECT_EQ(j->cbGrandeza2Con->currentText(), kNenhuma);
    EXPECT_EQ(j->cbGrandeza3Con->currentText(), kNenhuma);
    EXPECT_EQ(j->EditGrandeza3ConMax->text(), TextoDecimal(7.5, 2));
    // The end of the window comes first in the block, then its start.
    EXPECT_EQ(j->dtpLimiteControle->time(), QTime(18, 0));
    EXPECT_EQ(j->dtpInicioControle->time(), QTime(8, 30));
    if (modelo == 176) {
        EXPECT_EQ(j->EditHistereseCC->text(), TextoDecimal(2, 2));
    }

    sim.LimparRequisicoes();
    ASSERT_TRUE(GravarControleConsumo(j));
    const auto escritas = Escritas(sim);
    EXPECT_EQ(escritas.keys(), (QList<int>{45001, 45002, 45005}));
    // The relay-2 bit of a device with one output is written as 0.
    EXPECT_EQ(escritas.value(45001).toHex(), QByteArray("008b"));
    EXPECT_EQ(escritas.value(45002).toHex(), QByteArray("00c8ffffffff"));
    // End of the window (18:00) before its start (08:30), hour in the high byte.
    EXPECT_EQ(escritas.value(45005), bloco);
}

// The times start at byte 12 after three floats; on model 176 they start at byte 16, after the
// hysteresis.
TEST_F(Alarmes, ControleDeConsumo) { ConsumoIdaEVolta(245, 30, 12); }
TEST_F(Alarmes, ControleDeConsumo176) { ConsumoIdaEVolta(176, 99, 16); }

TEST_F(Alarmes, ListasECamposPorModelo) {
    const QStringList ac = alteracao::GrandezasAlarme(243, 30);
    // The count includes the "no quantity" entry, which has to stay first because unmatched codes
    // fall back to entry 0.
    EXPECT_EQ(ac.size(), 34);
    EXPECT_EQ(ac.first(), kNenhuma);
    const QStringList ac60 = alteracao::GrandezasAlarme(247, 60);
    EXPECT_EQ(ac60.size(), 32);
    EXPECT_FALSE(ac60.contains(QStringLiteral("0112 - Status da EDP-3")));
    EXPECT_TRUE(alteracao::GrandezasAlarme(242, 59).contains(QStringLiteral("0114 - Status da SD-2")));
    EXPECT_EQ(alteracao::GrandezasAlarme(244, 20).size(), 16);
    EXPECT_EQ(alteracao::GrandezasConsumo(244, 20).size(), 39);
    // The comparison is exact, down to the two spaces before the unit.
    EXPECT_TRUE(alteracao::GrandezasConsumo(244, 20).contains(QStringLiteral("0270 - Carga da Rede  (Ah)")));
    EXPECT_EQ(alteracao::GrandezasConsumo(245, 20).size(), 9);
    EXPECT_FALSE(alteracao::GrandezasConsumo(242, 60).contains(QStringLiteral("0098 - Contador da EDP-3")));
    // The leading zero does not make the number octal: 0110 gives 110, not 72.
    EXPECT_EQ(alteracao::CodigoGrandeza(QStringLiteral("0110 - Status da EDP-1")), 110);

    struct Caso {
        int modelo, firmware;
        bool soPowerFail, duracao, reles, atraso;
    };
    // The four results vary separately: 242 at firmware 59 has power fail alone, 243 at 22 the
    // duration without relays, 248 at 35 duration, relays and delay, and 244 at 17 none of them.
    for (const Caso c : {Caso{242, 59, true, false, false, false}, Caso{247, 67, false, true, true, false},
                         Caso{176, 91, false, true, true, false}, Caso{243, 22, false, true, false, false},
                         Caso{248, 35, false, true, true, true}, Caso{250, 24, false, true, true, false},
                         Caso{249, 27, false, true, true, true}, Caso{244, 17, false, false, false, false}}) {
        // Packs both values in one number, such as 242059 for model 242 with firmware 59.
        SCOPED_TRACE(c.modelo * 1000 + c.firmware);
        const alteracao::CamposAlarme a = alteracao::CalcularCamposAlarme(c.modelo, c.firmware);
        EXPECT_EQ(a.soPowerFail, c.soPowerFail);
        EXPECT_EQ(a.duracao, c.duracao);
        EXPECT_EQ(a.reles, c.reles);
        EXPECT_EQ(a.atraso, c.atraso);
    }
}

} // namespace
