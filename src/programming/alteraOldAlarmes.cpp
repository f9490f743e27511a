// The parameter window's tabs "Alarmes" (load-curve and power-fail alarms) and "Consumo"
// (consumption control): filled for the device when the window opens, read from and written
// to the device's registers.
#include "programming/alteraOld.h"

#include "core/Clock.h"
#include "core/DispositivoAtual.h"
#include "core/Geral.h"
#include "core/Requisicoes.h"
#include "deviceview/EstadoDispositivo.h"
#include "platform/Controles.h"
#include "programming/RegrasAlteraOld.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimeEdit>

namespace {

uint8_t Unidade() { return UnidadeAlteraOld(); }

// Succeeds only when the call reports exactly the number of registers asked for, so a partial
// answer counts as failure. The buffer must hold two bytes per register: 14 registers need 28
// bytes.
bool Ler(int registro, int quantidade, uint8_t* buffer) {
    return LerHoldingRegisters(Unidade(), registro, quantidade, buffer, quantidade * 2) == quantidade;
}
bool Escrever(int registro, int quantidade, const uint8_t* dados) {
    return EscreverRegisters(Unidade(), registro, quantidade, dados) == kFeito;
}


// The three groups of a tab share group 1's list; each starts on "no quantity".
void PreencherGrupos(const std::array<QComboBox*, 3>& grupos, const QStringList& itens) {
    for (QComboBox* c : grupos) {
        // Clearing first keeps a second opening from appending the list to the old one.
        c->clear();
        c->addItems(itens);
        // Index 0 is the "no quantity" entry; BytesCodigos relies on that position when it writes
        // the codes.
        c->setCurrentIndex(0);
    }
}

// The codes of three registers: "no quantity" ends the matching; a code the list lacks
// leaves the group as it is.
void SelecionarCodigos(const std::array<QComboBox*, 3>& grupos, const uint8_t* bytes) {
    for (size_t g = 0; g < 3; ++g) {
        // Each register arrives high byte first: 0x01 0x2C gives code 300.
        const int codigo = (bytes[2 * g] << 8) | bytes[2 * g + 1];
        if (codigo == alteracao::kSemGrandeza)
            return;
        // The match goes through the item's text because the lists are built per model and
        // firmware, so a position in the list is not a code.
        for (int i = 0; i < grupos[g]->count(); ++i)
            if (alteracao::CodigoGrandeza(grupos[g]->itemText(i)) == codigo) {
                grupos[g]->setCurrentIndex(i);
                break;
            }
    }
}

// The inverse of SelecionarCodigos: fills six bytes, one register per group, high byte first.
void BytesCodigos(const std::array<QComboBox*, 3>& grupos, uint8_t* destino) {
    for (size_t g = 0; g < 3; ++g) {
        // Index 0 and an empty selection (-1) both mean no quantity. A text for which
        // CodigoGrandeza gives a negative code is written as kSemGrandeza too, so a negative
        // number never reaches the register.
        const int codigo = grupos[g]->currentIndex() > 0 ? alteracao::CodigoGrandeza(grupos[g]->currentText()) : -1;
        const uint16_t valor = codigo >= 0 ? uint16_t(codigo) : alteracao::kSemGrandeza;
        destino[2 * g] = uint8_t(valor >> 8);
        destino[2 * g + 1] = uint8_t(valor);
    }
}

// Walks the bytes in steps of four, one float per edit, so the order of the edits must be the
// order of the registers. The caller's buffer must hold four bytes for each edit listed.
void MostrarFloats(std::initializer_list<QLineEdit*> edits, const uint8_t* bytes) {
    for (QLineEdit* e : edits) {
        e->setText(TextoDecimal(LerFloat(bytes), 2));
        bytes += 4;
    }
}

// The edits' numbers, least significant byte first; false when one is no number.
bool BytesFloats(std::initializer_list<QLineEdit*> edits, uint8_t* destino) {
    for (QLineEdit* e : edits) {
        // The text is normalised before parsing. On the first edit that fails, destino is already
        // partly filled, so callers must drop the buffer when this returns false.
        const auto valor = alteracao::DecimalDigitado(NormalizarDecimal(e->text()));
        if (!valor)
            return false;
        alteracao::FloatLSB(static_cast<float>(*valor), destino);
        destino += 4;
    }
    return true;
}

// The order of these arrays is the group order 1 to 3 that the register codes and relay bits count
// on; changing it would move a group's settings to another group.
std::array<QComboBox*, 3> GruposAlarme(TFormAlteraOld* j) { return {j->ComboBoxG1, j->ComboBoxG2, j->ComboBoxG3}; }
std::array<QComboBox*, 3> GruposConsumo(TFormAlteraOld* j) {
    return {j->cbGrandeza1Con, j->cbGrandeza2Con, j->cbGrandeza3Con};
}
std::array<QCheckBox*, 3> ReleAlarme(TFormAlteraOld* j, int rele) {
    if (rele == 1)
        return {j->CBAlarme1Rele1, j->CBAlarme2Rele1, j->CBAlarme3Rele1};
    return {j->CBAlarme1Rele2, j->CBAlarme2Rele2, j->CBAlarme3Rele2};
}
std::array<QCheckBox*, 3> ReleConsumo(TFormAlteraOld* j, int rele) {
    if (rele == 1)
        return {j->cbCon1Rele1, j->cbCon2Rele1, j->cbCon3Rele1};
    return {j->cbCon1Rele2, j->cbCon2Rele2, j->cbCon3Rele2};
}

// Relay bits of the groups: group g (0-2) drives relay r (1, 2) through bit primeiro + 2g +
// r - 1. Only the relays the device has take part.
void MostrarReles(const std::array<QCheckBox*, 3>& rele1, const std::array<QCheckBox*, 3>& rele2, uint8_t bits,
                  int primeiro) {
    // For the alarms primeiro is 0, so group 2 (g = 1) drives relay 2 through bit 3. For the
    // consumption control primeiro is 1, so the same box is bit 4 and the six boxes take bits 1 to
    // 6.
    for (size_t g = 0; g < 3; ++g) {
        if (QuantidadeSaidas >= 1)
            rele1[g]->setChecked(bits & (1 << (primeiro + 2 * int(g))));
        if (QuantidadeSaidas == 2)
            rele2[g]->setChecked(bits & (1 << (primeiro + 2 * int(g) + 1)));
    }
}
// The inverse of MostrarReles. It starts from the bits passed in and changes only those of relays
// the device has; the others come back as they were, which lets a caller pass a register just read
// and keep its remaining bits.
uint8_t BitsReles(const std::array<QCheckBox*, 3>& rele1, const std::array<QCheckBox*, 3>& rele2, uint8_t bits,
                  int primeiro) {
    const auto definir = [&bits](int bit, bool valor) {
        bits = valor ? uint8_t(bits | (1 << bit)) : uint8_t(bits & ~(1 << bit));
    };
    for (size_t g = 0; g < 3; ++g) {
        if (QuantidadeSaidas >= 1)
            definir(primeiro + 2 * int(g), rele1[g]->isChecked());
        if (QuantidadeSaidas == 2)
            definir(primeiro + 2 * int(g) + 1, rele2[g]->isChecked());
    }
    return bits;
}

// Decided by the shown text, not by the index: whatever differs from "Desabilitado" counts as
// enabled, so rewording that entry changes what is written.
bool Habilitado(QComboBox* c) { return c->currentText() != QStringLiteral("Desabilitado"); }

} // namespace

// ---- Alarms ------------------------------------------------------------------------------

void PreencherListaAlarmes(TFormAlteraOld* j) {
    PreencherGrupos(GruposAlarme(j), alteracao::GrandezasAlarme(ModeloAtual, FirmwareAtual));
    for (QLineEdit* e : {j->EditMaxG1, j->EditMinG1, j->EditMaxG2, j->EditMinG2, j->EditMaxG3, j->EditMinG3,
                         j->EditCurvaHisterese})
        e->clear();
    plataforma::Habilitados({j->LabelPowerFail, j->ComboBoxPowerFail}, true);
    plataforma::Habilitados({j->LabelIntervDuracao, j->CSpinEditAlarmeDuracao, j->LabelDuracao}, false);
    plataforma::Visiveis({j->PanelRadioIntervalo, j->LabelAlarmeTimer, j->CSpinEditAlarmeTimer, j->PanelRadioDelay}, false);
    j->LabelSegundosInterv->setVisible(true);
    j->rbDelaySegundos->setChecked(true);
    // setChecked does not emit clicked, so the click handler is called by hand to bring the delay
    // field in line with seconds.
    j->rbDelaySegundosClick();

    const alteracao::CamposAlarme c = alteracao::CalcularCamposAlarme(ModeloAtual, FirmwareAtual);
    plataforma::Habilitados({j->LabelAlarme, j->ComboBoxAlarme, j->LabelIntervAlarme, j->CSpinEditEnvio, j->ComboBoxG1,
               j->ComboBoxG2, j->ComboBoxG3, j->EditMaxG1, j->EditMinG1, j->EditMaxG2, j->EditMinG2, j->EditMaxG3,
               j->EditMinG3, j->LabelHist, j->EditCurvaHisterese, j->LabelHistRange},
              !c.soPowerFail);
    for (size_t g = 1; g <= 3; ++g)
        plataforma::Habilitados({j->LabelG[g], j->LabelMaxG[g], j->LabelMinG[g]}, !c.soPowerFail);
    if (c.soPowerFail)
        return;
    // Reached only when the device has more than the power-fail alarm. Showing this panel also
    // makes reading and writing include register 40020.
    j->PanelRadioIntervalo->setVisible(true);
    if (c.duracao)
        plataforma::Habilitados({j->LabelIntervDuracao, j->CSpinEditAlarmeDuracao, j->LabelDuracao}, true);
    if (c.reles)
        MostrarReleAlarmes(j, true);
    if (c.atraso) {
        // The delay option brings its own unit choice, so the fixed seconds label gives way to the
        // radio panel.
        j->LabelSegundosInterv->setVisible(false);
        plataforma::Visiveis({j->LabelAlarmeTimer, j->CSpinEditAlarmeTimer, j->PanelRadioDelay}, true);
    }
}

// Reads register by register and fills the controls as it goes, so a failure halfway leaves some
// already changed. AlarmesLidos is cleared first and set only at the end, which keeps
// GravarAlarmes from sending such a mixture.
bool LerAlarmes(TFormAlteraOld* j) {
    j->AlarmesLidos = false;
    const alteracao::CamposAlarme c = alteracao::CalcularCamposAlarme(ModeloAtual, FirmwareAtual);
    uint8_t geral[2] = {};
    if (!Ler(43901, 1, geral))
        return false;
    // The low byte of 43901 packs three settings: bit 7 the alarm, bit 6 power-fail, bits 0 to 5
    // the sending interval. 0xCF means both enabled and an interval of 15. The high byte is the
    // duration.
    j->ComboBoxPowerFail->setCurrentIndex((geral[1] & 0x40) ? 1 : 0);
    if (!c.soPowerFail) {
        j->ComboBoxAlarme->setCurrentIndex((geral[1] & 0x80) ? 1 : 0);
        j->CSpinEditEnvio->setValue(geral[1] & 0x3F);
        if (c.duracao)
            j->CSpinEditAlarmeDuracao->setValue(geral[0]);
        // isHidden tells whether the panel itself was hidden. isVisible would also be false while
        // another tab is in front, and the register would then be skipped.
        if (!j->PanelRadioIntervalo->isHidden()) {
            uint8_t r40020[2] = {};
            if (!Ler(40020, 1, r40020))
                return false;
            (r40020[1] & 0x01 ? j->rbIntervMinutos : j->rbIntervSegundos)->setChecked(true);
        }
        if (!j->CSpinEditAlarmeTimer->isHidden()) {
            uint8_t atraso[2] = {};
            if (!Ler(43955, 1, atraso))
                return false;
            // The register holds seconds, so the unit goes to seconds before the value is set;
            // with minutes left selected, GravarAlarmes would multiply the number by 60.
            j->rbDelaySegundos->setChecked(true);
            j->rbDelaySegundosClick();
            j->CSpinEditAlarmeTimer->setValue((atraso[0] << 8) | atraso[1]);
        }
        uint8_t codigos[6] = {}, limites[28] = {};
        if (!Ler(43902, 3, codigos))
            return false;
        SelecionarCodigos(GruposAlarme(j), codigos);
        // Fourteen registers are seven floats: maximum and minimum for three groups, then the
        // hysteresis.
        if (!Ler(43905, 14, limites))
            return false;
        MostrarFloats({j->EditMaxG1, j->EditMinG1, j->EditMaxG2, j->EditMinG2, j->EditMaxG3, j->EditMinG3,
                       j->EditCurvaHisterese},
                      limites);
        // One box of each relay stands for its whole column; with both hidden, register 43951 is
        // not read.
        if (!j->CBAlarme1Rele1->isHidden() || !j->CBAlarme1Rele2->isHidden()) {
            uint8_t reles[2] = {};
            if (!Ler(43951, 1, reles))
                return false;
            MostrarReles(ReleAlarme(j, 1), ReleAlarme(j, 2), reles[1], 0);
        }
    }
    j->AlarmesLidos = true;
    return true;
}

// Returns true both when the writes went through and when there was nothing to send. The writes
// are separate requests and stop at the first failure, so the registers written before it keep
// their new values.
bool GravarAlarmes(TFormAlteraOld* j) {
    // A tab not read at this showing holds nothing of this device.
    if (!j->AlarmesLidos)
        return true;
    const alteracao::CamposAlarme c = alteracao::CalcularCamposAlarme(ModeloAtual, FirmwareAtual);
    // Every number first, so that an unreadable one sends nothing.
    uint8_t limites[28] = {};
    if (!c.soPowerFail && !BytesFloats({j->EditMaxG1, j->EditMinG1, j->EditMaxG2, j->EditMinG2, j->EditMaxG3,
                                        j->EditMinG3, j->EditCurvaHisterese},
                                       limites))
        return false;
    // The mask keeps the interval within 0 to 63, so it cannot spill into bits 6 and 7, which hold
    // the two enable flags.
    uint8_t baixo = uint8_t(j->CSpinEditEnvio->value() & 0x3F);
    if (Habilitado(j->ComboBoxPowerFail))
        baixo |= 0x40;
    if (Habilitado(j->ComboBoxAlarme))
        baixo |= 0x80;
    const uint8_t geral[2] = {uint8_t(c.duracao ? j->CSpinEditAlarmeDuracao->value() : 0), baixo};
    if (!Escrever(43901, 1, geral))
        return false;
    if (c.soPowerFail)
        return true;
    if (!j->PanelRadioIntervalo->isHidden()) {
        uint8_t r40020[2] = {};
        // Only bit 0 of 40020, minutes or seconds, belongs to this tab. The register is read first
        // so that its other bits go back unchanged.
        if (!Ler(40020, 1, r40020))
            return false;
        r40020[1] = j->rbIntervMinutos->isChecked() ? uint8_t(r40020[1] | 0x01) : uint8_t(r40020[1] & ~0x01);
        if (!Escrever(40020, 1, r40020))
            return false;
    }
    if (!j->CSpinEditAlarmeTimer->isHidden()) {
        // The device takes seconds: 5 with minutes selected becomes 300, sent as 0x01 0x2C.
        const int segundos = j->CSpinEditAlarmeTimer->value() * (j->rbDelayMinutos->isChecked() ? 60 : 1);
        const uint8_t atraso[2] = {uint8_t(segundos >> 8), uint8_t(segundos)};
        if (!Escrever(43955, 1, atraso))
            return false;
    }
    uint8_t codigos[6] = {};
    BytesCodigos(GruposAlarme(j), codigos);
    if (!Escrever(43902, 3, codigos) || !Escrever(43905, 14, limites))
        return false;
    if (!j->CBAlarme1Rele1->isHidden() || !j->CBAlarme1Rele2->isHidden()) {
        uint8_t reles[2] = {};
        // Read, change and write back, so that bits outside the relay boxes and those of an absent
        // relay survive.
        if (!Ler(43951, 1, reles))
            return false;
        reles[1] = BitsReles(ReleAlarme(j, 1), ReleAlarme(j, 2), reles[1], 0);
        if (!Escrever(43951, 1, reles))
            return false;
    }
    return true;
}

// ---- Consumption control -----------------------------------------------------------------

void PreencherListaConsumo(TFormAlteraOld* j) {
    j->dtpLimiteControle->setTime(QTime(0, 0));
    j->dtpInicioControle->setTime(QTime(0, 0));
    PreencherGrupos(GruposConsumo(j), alteracao::GrandezasConsumo(ModeloAtual, FirmwareAtual));
    for (QLineEdit* e : {j->EditGrandeza1ConMax, j->EditGrandeza2ConMax, j->EditGrandeza3ConMax})
        e->clear();
    // Relay 1's boxes need at least one output and relay 2's exactly two, the same conditions
    // MostrarReles and BitsReles apply.
    for (QCheckBox* b : ReleConsumo(j, 1))
        b->setVisible(QuantidadeSaidas >= 1);
    for (QCheckBox* b : ReleConsumo(j, 2))
        b->setVisible(QuantidadeSaidas == 2);
    plataforma::Visiveis({j->LabelHistereseCC, j->EditHistereseCC, j->LabelHistereseCC2}, ModeloAtual == 176);
}

namespace {
// Model 176 keeps a hysteresis after the maxima: two more registers.
int RegistrosBlocoConsumo() { return ModeloAtual == 176 ? 10 : 8; }
}

// Unlike the alarms, everything is read and both times are checked before a control changes, so a
// failure leaves the tab's display as it was. ConsumoLido stays false then, and
// GravarControleConsumo sends nothing.
bool LerControleConsumo(TFormAlteraOld* j) {
    j->ConsumoLido = false;
    const int registros = RegistrosBlocoConsumo();
    uint8_t geral[2] = {}, codigos[6] = {}, bloco[20] = {};
    if (!Ler(45001, 1, geral) || !Ler(45002, 3, codigos) || !Ler(45005, registros, bloco))
        return false;
    // The times are the last four bytes of the block: offset 12 with 8 registers, 16 with 10,
    // where bytes 12 to 15 hold the hysteresis.
    const int horas = registros * 2 - 4;
    const std::optional<QTime> limite = alteracao::HoraBCD(bloco[horas], bloco[horas + 1]);
    const std::optional<QTime> inicio = alteracao::HoraBCD(bloco[horas + 2], bloco[horas + 3]);
    if (!limite || !inicio)
        return false;
    j->cbControleConsumo->setCurrentIndex((geral[1] & 0x01) ? 1 : 0);
    j->cbDirAlarme->setCurrentIndex((geral[1] & 0x80) ? 1 : 0);
    // Relay bits start at 1 here because bit 0 is the enable flag; they end at bit 6, below the
    // direction in bit 7.
    MostrarReles(ReleConsumo(j, 1), ReleConsumo(j, 2), geral[1], 1);
    SelecionarCodigos(GruposConsumo(j), codigos);
    MostrarFloats({j->EditGrandeza1ConMax, j->EditGrandeza2ConMax, j->EditGrandeza3ConMax}, bloco);
    if (ModeloAtual == 176)
        MostrarFloats({j->EditHistereseCC}, bloco + 12);
    j->dtpLimiteControle->setTime(*limite);
    j->dtpInicioControle->setTime(*inicio);
    j->ConsumoLido = true;
    return true;
}

bool GravarControleConsumo(TFormAlteraOld* j) {
    if (!j->ConsumoLido)
        return true;
    const int registros = RegistrosBlocoConsumo();
    uint8_t bloco[20] = {};
    // The numbers are converted before the first write, so an unreadable one fails with the device
    // untouched.
    if (!BytesFloats({j->EditGrandeza1ConMax, j->EditGrandeza2ConMax, j->EditGrandeza3ConMax}, bloco))
        return false;
    if (ModeloAtual == 176 && !BytesFloats({j->EditHistereseCC}, bloco + 12))
        return false;
    const int horas = registros * 2 - 4;
    const QTime limite = j->dtpLimiteControle->time(), inicio = j->dtpInicioControle->time();
    // Hours and minutes go out as BCD, one byte each: 18:30 is sent as 0x18 0x30.
    bloco[horas] = ParaBCD(limite.hour());
    bloco[horas + 1] = ParaBCD(limite.minute());
    bloco[horas + 2] = ParaBCD(inicio.hour());
    bloco[horas + 3] = ParaBCD(inicio.minute());

    // The byte is built from zero, not from the register's present value: bits of a relay the
    // device lacks are written as 0.
    uint8_t baixo = BitsReles(ReleConsumo(j, 1), ReleConsumo(j, 2), 0, 1);
    if (Habilitado(j->cbControleConsumo))
        baixo |= 0x01;
    if (j->cbDirAlarme->currentText() != QStringLiteral("Ativa"))
        baixo |= 0x80;
    const uint8_t geral[2] = {0, baixo};
    uint8_t codigos[6] = {};
    BytesCodigos(GruposConsumo(j), codigos);
    // The && chain stops at the first failed write; registers sent before it stay changed.
    return Escrever(45001, 1, geral) && Escrever(45002, 3, codigos) && Escrever(45005, registros, bloco);
}
