/*
 * Works out how the reading window should look for a device: which controls are visible, enabled
 * or greyed, their captions, the active tab and the width. No widget is touched; the result is
 * written by control name into a LeiauteLeitura, from the model, version, firmware, resources and
 * login in EntradaLeiauteLeitura. Regras::Calcular applies the rules in a fixed order in which
 * later ones override or read what earlier ones set, and the newer families leave it halfway. Some
 * rules copy a visibility the state already had, so the caller's state is an input as well as the
 * output. ControlesLeiauteLeitura supplies the names of the controls concerned.
 */
#include "reading/LeiauteLeitura.h"

#include "core/RegrasModelo.h"
#include "deviceview/EstadoDispositivo.h"

#include <initializer_list>

namespace {

// Controls of the value grid and the energy and demand groups that are switched on and off
// together: caption and unit labels enabled, value edits in the window colour.
const char* const kLinhasFF[] = {"LabelL12", "LabelL23", "LabelL31", "LabelUFF", "EditUFF1", "EditUFF2", "EditUFF3",
                                 "LabelUFF1", "LabelUFF2", "LabelUFF3"};
// Kept apart from the two headings below because GradeValores gives model 240 the values without
// the headings.
const char* const kValoresTHD[] = {"EditTHDU1", "EditTHDU2", "EditTHDU3", "EditTHDI1",  "EditTHDI2",  "EditTHDI3",
                                   "LabelTHDU1", "LabelTHDU2", "LabelTHDU3", "LabelTHDI1", "LabelTHDI2", "LabelTHDI3"};
const char* const kRotulosTHD[] = {"LabelTHDU", "LabelTHDI"};
const char* const kExtremos[] = {"LabelUMax", "EditUMax0", "LabelUMax0", "LabelIMax", "EditIMax0", "LabelIMax0"};
// A group of its own because GradeValores can disable it without changing its edit's colour, which
// Ligar cannot do.
const char* const kTemperatura[] = {"LabelTMP", "EditTMP", "LabelCelsus"};
// The one group whose edits GradeValores also enables and disables; for the others Ligar changes
// just the edits' colour.
const char* const kOrdemFloat[] = {"LabelSeq", "EditSeqPFloat1", "EditSeqPFloat2", "EditSeqPFloat3", "EditSeqPFloat4"};
// Switched off for model 96 and on for the other models that reach Energias, except 68, which
// leaves them as they were.
const char* const kEnergiasNegativas[] = {"LabelEAN", "EditEAN", "LabelEANuni", "LabelERN", "EditERN", "LabelERNuni"};
// Off for models 96 and 115, which have the demand group without these values.
const char* const kDemandaS[] = {"LabelDS", "EditDS", "LabelDSuni", "LabelDSM", "EditDSM", "LabelDSMuni"};
// Labels alone, so Ligar enables or disables them and no colour is involved.
const char* const kRotulosDemanda242[] = {"LabelDR", "LabelDRMAX", "LabelDI", "LabelDIMAX", "LabelES"};
// Used for the list of controls; the rules name these boxes directly.
const char* const kGruposDeltasFase[] = {"GroupBoxDeltas1Tavik", "GroupBoxDeltas2Tavik", "GroupBoxDeltas3Tavik"};

// Every tab that a rule shows or hides, so that ControlesLeiauteLeitura reports it.
const char* const kAbas[] = {"TabSheetInstantaneos", "TabSheetEnergiasDemandas", "TabSheetInstantaneosDC",
                             "TabSheetEnergiasDC",   "TabSheetDemandasDC",       "TabSheetDeltas",
                             "TabSheetEnergiaFase",  "TabSheetEntradasSaidas",   "TabSheetOutros",
                             "TabSheetHorimetro",    "TabSheetConsumo",          "TabSheetStatus",
                             "TabSheetMinMaxDC",     "TabSheetMinMaxAC"};
// Controls that the rules name one by one and that belong to no group above. When a rule starts
// using another control, its name belongs here or in one of the groups, otherwise
// ControlesLeiauteLeitura omits it.
const char* const kOutros[] = {
    "SpeedButtonPrimeiro", "SpeedButtonAnterior", "SpeedButtonProximo", "SpeedButtonUltimo", "SpeedButtonFechar",
    "LabelRSSI", "EditRSSI", "LabelRSSIUni", "GroupBoxHorimetro2", "GroupBoxHorimetro3", "LabelTL", "EditTL",
    "LabelHardware", "EditHardware", "SpeedButtonDravik", "SpeedButtonCounterDravikSoc", "GroupBoxDravik",
    "SpeedButtonPeriodo", "EditINeutro", "LabelIN", "LabelINeutro", "SpeedButtonMinMax", "GroupBoxEA", "LabelKE",
    "EditKE", "LabelTC", "EditTC", "LabelTI", "EditTI", "LabelIA", "EditIA", "SpeedButtonZerar", "SpeedButtonAlterar",
    "LabelERP", "EditERP", "LabelERPuni", "GroupBoxSupervisao", "GroupBoxAlarmes", "GroupBoxGMG", "GroupBoxDemanda",
    "SpeedButtonDelta", "Label18", "LabelESDUni", "EditPartidas"};

// The buttons that leave a request for the polling loop, each a write to the device: the
// resets, which the read-only login may not use, and the digital outputs, which every login
// may.
const char* const kBotoesZerar[] = {"ButtonEDP1Reset",           "ButtonEDP2Reset",
                                     "ButtonEDP3Reset",           "SpeedButtonZerarHorimetro",
                                     "SpeedButtonZerarHorimetro2", "SpeedButtonZerarHorimetro3",
                                     "sbZerarParciais",           "SpeedButtonZerarMinMaxDC"};
// No rule here changes these four; they are listed so that their state is part of the layout.
const char* const kBotoesSaidas[] = {"ButtonSD1Ligar", "ButtonSD1Desligar", "ButtonSD2Ligar", "ButtonSD2Desligar"};

// The name's prefix is the sole way to tell an edit from a label here: EditUFF1 is greyed by
// colour, LabelUFF1 by being disabled. A control named otherwise is treated as a label.
bool Edit(const QString& nome) { return nome.startsWith(QLatin1String("Edit")); }

// One calculation over a borrowed state and input. The methods share l_, and several depend on
// what another has already written to it, so their order in Calcular is part of the rules.
class Regras {
public:
    Regras(LeiauteLeitura& l, const EntradaLeiauteLeitura& e) : l_(l), e_(e) {}

    void Calcular();

private:
    // Returns a reference into the state, so assigning through it changes the layout directly.
    // Names are plain strings: a misspelt one compiles and the intended control is left unchanged.
    EstadoControleLeitura& C(const char* nome) { return l_[QString::fromLatin1(nome)]; }
    // Writes the visibility in both directions, so a call with false also undoes an earlier rule's
    // true.
    void Mostrar(std::initializer_list<const char*> nomes, bool sim) {
        for (const char* n : nomes)
            C(n).visivel = sim;
    }
    void Habilitar(std::initializer_list<const char*> nomes, bool sim) {
        for (const char* n : nomes)
            C(n).habilitado = sim;
    }
    // On: labels enabled, edits in the window colour; off: labels disabled, edits in the
    // button-face colour. `editsTambem` also enables or disables the edits.
    template <size_t N>
    void Ligar(const char* const (&nomes)[N], bool ligado, bool editsTambem = false) {
        for (const char* n : nomes) {
            EstadoControleLeitura& c = C(n);
            if (Edit(QString::fromLatin1(n))) {
                // Greying an edit does not disable it: switched off without editsTambem, EditUFF1
                // turns grey but keeps its enabled state.
                c.apagado = !ligado;
                if (editsTambem)
                    c.habilitado = ligado;
            } else {
                c.habilitado = ligado;
            }
        }
    }
    // Captions are kept in a map separate from the control states, so setting one neither shows
    // nor enables the control.
    void Texto(const char* nome, const QString& texto) { l_.textos[QString::fromLatin1(nome)] = texto; }
    // Index into the device's resource table; any nonzero entry counts as present. The rules use 6
    // for the input/output tab, 7 for the analog inputs, 8 for the temperature, 14 for RSSI and 16
    // for the consumption tab, so the table needs at least 17 entries.
    bool R(int indice) const { return e_.recursos[indice] != 0; }

    void EntradasSaidas();
    void UnidadesBase();
    void NovasFamilias(bool dc);
    void GradeValores();
    void Relacoes();
    void EntradaAnalogica(uint8_t tipo, const char* faixa, const char* unidade, std::optional<int>& escala);
    void Energias();
    void Demandas();
    void Acesso();
    void SemPedidosNoAcessoRestrito();

    LeiauteLeitura& l_;
    const EntradaLeiauteLeitura& e_;
};

void Regras::UnidadesBase() {
    // Captions are reset whether or not their labels are visible, so the routine needs no
    // knowledge of the model and both layout paths can share it.
    for (const char* n : {"LabelUFN0", "LabelUFN1", "LabelUFN2", "LabelUFN3", "LabelUFF1", "LabelUFF2", "LabelUFF3"})
        Texto(n, QStringLiteral("V"));
    for (const char* n : {"LabelI0", "LabelI1", "LabelI2", "LabelI3"})
        Texto(n, QStringLiteral("A"));
    for (const char* n : {"LabelP0", "LabelP1", "LabelP2", "LabelP3"})
        Texto(n, QStringLiteral("W"));
    for (const char* n : {"LabelS0", "LabelS1", "LabelS2", "LabelS3"})
        Texto(n, QStringLiteral("VA"));
    for (const char* n : {"LabelQ0", "LabelQ1", "LabelQ2", "LabelQ3"})
        Texto(n, QStringLiteral("VAr"));
    Texto("LabelF0", QStringLiteral("Hz"));
    Texto("LabelEAPuni", QStringLiteral("kWh"));
    Texto("LabelEANuni", QStringLiteral("kWh"));
    Texto("LabelERPuni", QStringLiteral("kVArh"));
    Texto("LabelERNuni", QStringLiteral("kVArh"));
    // Every other unit the loops scale ("mV", "kA", "Wh", ...) starts from its base again,
    // so no unit of the device shown before stays beside an empty or unread value.
    Texto("LabelUMax0", QStringLiteral("V"));
    Texto("LabelIMax0", QStringLiteral("A"));
    for (const char* n : {"LabelTHDU1", "LabelTHDU2", "LabelTHDU3", "LabelTHDI1", "LabelTHDI2", "LabelTHDI3"})
        Texto(n, QStringLiteral("%"));
    for (const char* n : {"LabelDAuni", "LabelDAMuni"})
        Texto(n, QStringLiteral("kW"));
    for (const char* n : {"LabelDSuni", "LabelDSMuni"})
        Texto(n, QStringLiteral("kVA"));
    for (const char* n : {"LabelDRuni", "LabelDRMAXuni"})
        Texto(n, QStringLiteral("kVAr"));
    for (const char* n : {"LabelDIuni", "LabelDIMAXuni"})
        Texto(n, QStringLiteral("A"));
    Texto("LabelESuni", QStringLiteral("VAh"));
    for (const char* n : {"LabelEADPUni", "LabelEADNUni"})
        Texto(n, QStringLiteral("kWh"));
    for (const char* n : {"LabelERDPUni", "LabelERDNUni"})
        Texto(n, QStringLiteral("kVArh"));
}

// The newer AC family's view and the DC meter's view; the controls of the tabs they hide
// are put back into their neutral state for the next device.
void Regras::NovasFamilias(bool dc) {
    // Hides what the classic layout may have shown for the previous device; Calcular's classic
    // rules, which would settle these controls, do not run on this path.
    Mostrar({"SpeedButtonCounterDravikSoc", "SpeedButtonDelta", "SpeedButtonMinMax", "GroupBoxDravik", "EditINeutro",
             "LabelIN", "LabelINeutro", "LabelIA", "EditIA", "SpeedButtonDravik", "SpeedButtonPeriodo"},
            false);
    Habilitar({"SpeedButtonDravik", "SpeedButtonPeriodo"}, false);
    Mostrar({"TabSheetEntradasSaidas"}, R(6));
    Mostrar({"TabSheetHorimetro"}, true);
    Mostrar({"TabSheetOutros"}, false);
    // Can only turn the tab on, because Calcular has already hidden it. The same holds for the
    // RSSI controls below.
    if (R(16))
        Mostrar({"TabSheetConsumo"}, true);
    if (R(14))
        Mostrar({"LabelRSSI", "EditRSSI", "LabelRSSIUni"}, true);
    Mostrar({"LabelTMP", "EditTMP", "LabelCelsus"}, true);
    // The temperature stays in place but disabled for these families.
    Habilitar({"LabelTMP", "EditTMP", "LabelCelsus"}, false);
    Ligar(kLinhasFF, true);
    // Called without editsTambem, so the edits get their colour back but keep the enabled state
    // they came with.
    Ligar(kOrdemFloat, true);
    Ligar(kRotulosDemanda242, true);
    // LabelERP itself is not set on this path: the edit and the unit follow the visibility it had
    // in the caller's state.
    C("EditERP").visivel = C("LabelERP").visivel;
    C("LabelERPuni").visivel = C("LabelERP").visivel;
    UnidadesBase();
    if (dc) {
        l_.largura = 720;
        Mostrar({"LabelKE", "EditKE"}, true);
        // Reverses step 4 of Calcular, which shows the connection type for every device.
        Mostrar({"LabelTL", "EditTL"}, false);
        C("EditTI").visivel = C("LabelTI").visivel;
        // Three of the five tabs Calcular settles at the start are for AC values; the DC meter
        // replaces them with its own set below and keeps TabSheetMinMaxAC hidden from step 2.
        Mostrar({"TabSheetInstantaneos", "TabSheetEnergiasDemandas", "TabSheetDeltas", "TabSheetEnergiaFase"}, false);
        Mostrar({"TabSheetInstantaneosDC", "TabSheetEnergiasDC", "TabSheetDemandasDC", "TabSheetMinMaxDC",
                 "GroupBoxHorimetro2", "GroupBoxHorimetro3"},
                true);
        // The THD and extreme rows belong to the hidden AC tab: labels greyed, edits in the window colour.
        for (const char* n : {"LabelTHDU", "LabelTHDI", "LabelTHDU1", "LabelTHDU2", "LabelTHDU3", "LabelTHDI1",
                              "LabelTHDI2", "LabelTHDI3", "LabelUMax", "LabelUMax0", "LabelIMax", "LabelIMax0"})
            C(n).habilitado = false;
        for (const char* n : {"EditTHDU1", "EditTHDU2", "EditTHDU3", "EditTHDI1", "EditTHDI2", "EditTHDI3", "EditUMax0",
                              "EditIMax0"})
            C(n).apagado = false;
        // The DC view is complete here; what follows would bring back the AC tabs and rows.
        return;
    }
    l_.largura = 800;
    Mostrar({"TabSheetMinMaxAC", "TabSheetDeltas", "TabSheetEnergiaFase"}, true);
    Mostrar({"GroupBoxDeltas1Tavik", "GroupBoxDeltas2Tavik", "GroupBoxDeltas3Tavik"}, true);
    // Needed because model 176 disables these two labels and this path does not pass through
    // EntradasSaidas, which would enable them again.
    Habilitar({"Label18", "LabelESDUni"}, true);
    Ligar(kValoresTHD, true);
    Ligar(kRotulosTHD, true);
    Ligar(kExtremos, true);
    // The edits follow their labels, and no rule on this path sets LabelKE or LabelTI, so their
    // visibility comes from the caller's state.
    C("EditKE").visivel = C("LabelKE").visivel;
    C("EditTL").visivel = C("LabelTL").visivel;
    C("EditTI").visivel = C("LabelTI").visivel;
}

// The numbered steps run in order and the order matters: a tab is hidden first and shown later by
// whichever rule applies, edits copy their labels after the labels are settled, and access limits
// come after the rules that enable buttons.
void Regras::Calcular() {
    const int m = e_.modelo;
    const int v = e_.versao;
    const int fw = e_.firmware;

    // 2. Tabs every device starts from.
    Mostrar({"TabSheetInstantaneos", "TabSheetEnergiasDemandas", "TabSheetEntradasSaidas"}, true);
    Habilitar({"TabSheetEntradasSaidas"}, true);
    // These start hidden so that later rules need to state just the cases where they appear;
    // without this a tab of the previous device would stay.
    Mostrar({"TabSheetDeltas", "TabSheetHorimetro", "TabSheetInstantaneosDC", "TabSheetEnergiasDC",
             "TabSheetDemandasDC", "TabSheetMinMaxDC", "TabSheetConsumo", "TabSheetMinMaxAC"},
            false);
    l_.paginaAtiva = QStringLiteral("TabSheetInstantaneos");

    // 3. Navigation, and the fields only some devices have.
    Habilitar({"SpeedButtonPrimeiro", "SpeedButtonAnterior", "SpeedButtonProximo", "SpeedButtonUltimo"}, true);
    Mostrar({"SpeedButtonFechar"}, true);
    Mostrar({"LabelRSSI", "EditRSSI", "LabelRSSIUni", "GroupBoxHorimetro2", "GroupBoxHorimetro3"}, false);

    // 4. Identity.
    Mostrar({"LabelTL", "EditTL"}, true);

    // 5. Hardware version.
    Mostrar({"LabelHardware", "EditHardware"}, ModeloVersaoHardware(m, fw));

    // 6. The newer families have their own layout routines.
    if (ModeloFamiliaLumbra(m) || ModeloLumbraDC(m)) {
        // From here the newer families skip steps 7 to 21. The active tab has to change with dc,
        // because NovasFamilias hides the AC tab that step 2 made active.
        const bool dc = ModeloLumbraDC(m);
        l_.preparo = dc ? PreparoLeitura::LumbraDC : PreparoLeitura::Lumbra;
        l_.paginaAtiva = dc ? QStringLiteral("TabSheetInstantaneosDC") : QStringLiteral("TabSheetInstantaneos");
        NovasFamilias(dc);
        l_.iniciarAlertaFirmware = true;
        // The read-only login never gets the change and reset buttons, whatever the model.
        if (e_.acessoRestrito)
            Habilitar({"SpeedButtonAlterar", "SpeedButtonZerar"}, false);
        // Runs after NovasFamilias so that nothing in that layout can enable a reset button again.
        SemPedidosNoAcessoRestrito();
        return;
    }
    // Set just on this path; the newer families leave through the return above.
    l_.completo = true;

    // Has to come before step 8, which reads the enabled state this call gives SpeedButtonDravik.
    EntradasSaidas();

    // 8. The module button and its group go together; the temperature shows where it does not.
    const bool dravik = C("SpeedButtonDravik").habilitado;
    Mostrar({"SpeedButtonDravik", "GroupBoxDravik"}, dravik);
    if (m == 146 && v == 16)
        Mostrar({"TabSheetEntradasSaidas"}, false);
    Habilitar({"SpeedButtonPeriodo"}, ModeloPeriodosP1P2(m, v));
    Mostrar({"SpeedButtonPeriodo"}, ModeloPeriodosP1P2(m, v));
    // The opposite of the module button: one of the two is shown. For model 176 under an
    // administrator login, Relacoes later replaces this with resource 8.
    Mostrar({"LabelTMP", "EditTMP", "LabelCelsus"}, !dravik);

    // 9. Neutral current.
    const bool neutro = ModeloComNeutro(m, v, fw);
    Mostrar({"EditINeutro", "LabelIN", "LabelINeutro"}, neutro);
    if (neutro)
        Texto("LabelINeutro", QStringLiteral("A"));

    // 10. The device's own minima and maxima.
    const bool minMax = (ModeloComNeutro(m, v, fw) && m != 176) || ModeloAnalisadorNG(m);
    Mostrar({"SpeedButtonMinMax"}, minMax);
    // The button's position is set just when it is shown: 344 for model 147 and for 148 version 1,
    // 400 for the rest.
    if (minMax)
        l_.esquerdaMinMax = (m == 147 || (m == 148 && v == 1)) ? 344 : 400;

    GradeValores();

    // 12. Analog inputs hidden unless model 176 says otherwise; the ratio labels by model,
    // for the administrator login only.
    Mostrar({"GroupBoxEA"}, false);
    // Under other logins the ratio labels keep the visibility they came with, and the analog group
    // stays hidden because of the line above.
    if (e_.administrador)
        Relacoes();

    // 13. Labels the ratio rows follow.
    const bool ia = m == 128 || (m == 240 && (fw >= 15 || (v != 255 && v >= 12)));
    // Decides LabelIA for every login, overriding what Relacoes may have set.
    Mostrar({"LabelIA"}, ia);
    // A hidden label gets its plain caption back, so a text given to it for another device does
    // not return when it is next shown.
    if (!ia)
        Texto("LabelIA", QStringLiteral("IA"));
    // These models lose both the label and its edit whatever the login; for the others the edit
    // follows its label.
    if (m == 152 || (ModeloFamilia147(m) && v == 3) || ModeloAnalisadorNG(m))
        Mostrar({"LabelKE", "EditKE"}, false);
    else
        C("EditKE").visivel = C("LabelKE").visivel;
    // Copied after Relacoes and the rules above, so an edit is not left visible beside a hidden
    // label.
    C("EditTL").visivel = C("LabelTL").visivel;
    C("EditTI").visivel = C("LabelTI").visivel;
    C("EditIA").visivel = C("LabelIA").visivel;

    Energias();
    Demandas();

    // 16. Unit captions.
    UnidadesBase();

    // 17. Computed minima and maxima.
    Mostrar({"SpeedButtonDelta"}, !ModeloFamiliaTavik(m));
    Habilitar({"SpeedButtonDelta"}, true);

    // Comes late because it combines the login with the state of SpeedButtonZerar that Relacoes
    // may have set.
    Acesso();

    // 20. Phase headings.
    Texto("Label21", QStringLiteral("L1"));
    Texto("Label22", QStringLiteral("L2"));
    Texto("Label23", QStringLiteral("L3"));

    // 21.
    l_.iniciarAlertaFirmware = m == 176 || ModeloFamiliaTavik(m);
    l_.iniciarTimer1 = m == 176;
}

// 7. Input/output tab, module button and counters button.
void Regras::EntradasSaidas() {
    const int m = e_.modelo;
    const int v = e_.versao;
    const int fw = e_.firmware;
    // Taken from the visibility EditPartidas has in the incoming state, which no rule here sets;
    // it decides whether the counters button appears.
    const bool administrador = C("EditPartidas").visivel;
    if (ModeloFamiliaTavik(m) || (m == 146 && v == 19)) {
        Mostrar({"TabSheetEntradasSaidas"}, true);
        Habilitar({"SpeedButtonDravik"}, false);
        Mostrar({"SpeedButtonCounterDravikSoc"}, false);
        // Model 146 version 19 shares the tab and button settings above but none of the resource
        // and firmware rules below.
        if (ModeloFamiliaTavik(m)) {
            if (!R(6))
                Mostrar({"TabSheetEntradasSaidas"}, false);
            // The thresholds add up: firmware 30 gets the hour meter (25) and the deltas (28) but
            // not the minima and maxima (60). The deltas and minima tabs appear at the same
            // firmware at which LerMedicoesTavik starts reading them.
            if (fw >= 25)
                Mostrar({"TabSheetHorimetro"}, true);
            if (fw >= 28) {
                Mostrar({"TabSheetDeltas"}, true);
                Mostrar({"GroupBoxDeltas1Tavik", "GroupBoxDeltas2Tavik", "GroupBoxDeltas3Tavik"}, true);
                Habilitar({"Label18", "LabelESDUni"}, true);
            }
            if (fw >= 60)
                Mostrar({"TabSheetMinMaxAC"}, true);
            if (R(16))
                Mostrar({"TabSheetConsumo"}, true);
        }
    } else if ((m == 144 && v == 3 && fw >= 22) || m == 147 || (m == 148 && v == 1)) {
        Mostrar({"TabSheetEntradasSaidas"}, false);
        // Enabling the module button here makes Calcular show it with its group and hide the
        // temperature.
        Habilitar({"SpeedButtonDravik"}, true);
        Mostrar({"SpeedButtonCounterDravikSoc"}, administrador);
    } else if (m == 176) {
        // Resource 6 gives a working tab. With resource 7 alone the tab is visible but disabled,
        // and with neither it is hidden. Enabling it explicitly undoes the disabled case.
        if (R(6)) {
            Mostrar({"TabSheetEntradasSaidas"}, true);
            Habilitar({"TabSheetEntradasSaidas"}, true);
        } else if (R(7)) {
            Mostrar({"TabSheetEntradasSaidas"}, true);
            Habilitar({"TabSheetEntradasSaidas"}, false);
        } else {
            Mostrar({"TabSheetEntradasSaidas"}, false);
        }
        Habilitar({"SpeedButtonDravik"}, false);
        Mostrar({"SpeedButtonCounterDravikSoc"}, false);
        if (fw >= 66)
            Mostrar({"TabSheetHorimetro"}, true);
        // The deltas tab appears without the three phase groups and with the Label18 pair
        // disabled, unlike the other family that has this tab. Setting them to false clears what
        // such a device left.
        if (fw >= 71) {
            Mostrar({"TabSheetDeltas"}, true);
            Mostrar({"GroupBoxDeltas1Tavik", "GroupBoxDeltas2Tavik", "GroupBoxDeltas3Tavik"}, false);
            Habilitar({"Label18", "LabelESDUni"}, false);
        }
        if (fw >= 81 && R(14))
            Mostrar({"LabelRSSI", "EditRSSI", "LabelRSSIUni"}, true);
        if (R(16))
            Mostrar({"TabSheetConsumo"}, true);
        Mostrar({"SpeedButtonMinMax"}, false);
        Mostrar({"TabSheetMinMaxAC"}, true);
    } else {
        // Models with no rule of their own get neither the tab nor the module buttons, so in step
        // 8 the temperature takes their place.
        Mostrar({"TabSheetEntradasSaidas"}, false);
        Habilitar({"SpeedButtonDravik"}, false);
        Mostrar({"SpeedButtonCounterDravikSoc"}, false);
    }
}

// 11. The value grid by model group.
void Regras::GradeValores() {
    const int m = e_.modelo;
    // The three groups differ just in the THD headings and the temperature; a model in none of
    // them has the whole grid switched off.
    const bool a = (m >= 144 && m <= 152) || ModeloAnalisadorNG(m) || m == 176 || m == 208;
    const bool b = m == 240;
    const bool c = ModeloFamiliaTavik(m);
    const bool ligado = a || b || c;
    Ligar(kLinhasFF, ligado);
    Ligar(kValoresTHD, ligado);
    // Group b, model 240, shows the THD values while both headings stay disabled.
    Ligar(kRotulosTHD, a || c);
    Ligar(kExtremos, ligado);
    // Temperature is active in group a except for models 161 and 208, which take the middle branch
    // together with groups b and c.
    if (a && !(m == 161 || m == 208)) {
        Ligar(kTemperatura, true);
    } else if (ligado) {
        // Disabled, in the colour it had.
        for (const char* n : kTemperatura)
            C(n).habilitado = false;
    } else {
        Ligar(kTemperatura, false);
    }
    // Passing editsTambem makes these edits unusable, not just grey, on a model outside the
    // groups.
    Ligar(kOrdemFloat, ligado, true);
}

// 12. Ratio labels by model (administrator login).
void Regras::Relacoes() {
    // The first matching branch decides, so narrow cases stand before wide ones: model 144 version
    // 3 must be tested before the range 144 to 151, which would otherwise show LabelKE. A model
    // that matches nothing keeps its labels as they were.
    const int m = e_.modelo;
    const int v = e_.versao;
    if (m == 68) {
        Mostrar({"LabelKE", "LabelTL", "LabelTI", "LabelIA"}, false);
    } else if ((m == 144 && v == 3) || m == 152) {
        Mostrar({"LabelKE", "LabelIA"}, false);
        Mostrar({"LabelTL", "LabelTI"}, true);
    } else if (m >= 144 && m <= 151) {
        Mostrar({"LabelKE", "LabelTL", "LabelTI"}, true);
        Mostrar({"LabelIA"}, false);
    } else if (ModeloAnalisadorNG(m) && Em(v, {1, 5, 17, 19})) {
        Mostrar({"LabelKE", "LabelTC", "EditTC", "LabelTI", "LabelIA"}, false);
        Mostrar({"LabelTL"}, true);
        Habilitar({"SpeedButtonZerar"}, false);
    } else if (ModeloAnalisadorNG(m)) {
        Mostrar({"LabelKE", "LabelIA"}, false);
        Mostrar({"LabelTC", "EditTC", "LabelTL", "LabelTI"}, true);
        Habilitar({"SpeedButtonZerar"}, true);
    } else if (m == 176) {
        Mostrar({"LabelKE"}, false);
        // Overrides the visibility from step 8: the temperature now depends on resource 8 alone.
        Mostrar({"LabelTMP", "EditTMP", "LabelCelsus"}, R(8));
        Mostrar({"GroupBoxEA"}, R(7));
        // Captions and scales are worked out just when the analog group is visible, one call for
        // each of the two inputs.
        if (R(7)) {
            EntradaAnalogica(e_.tipoEA1, "LabelTipoEA1", "LabelAna1Uni", l_.escalaEA1);
            EntradaAnalogica(e_.tipoEA2, "LabelTipoEA2", "LabelAna2Uni", l_.escalaEA2);
        }
    } else if (ModeloFamiliaTavik(m)) {
        Mostrar({"LabelKE"}, true);
    }
}

// Turns an input type into its range text, unit and scale. The struct needs the leading :: because
// inside the class this method's name hides it.
void Regras::EntradaAnalogica(uint8_t tipo, const char* faixa, const char* unidade, std::optional<int>& escala) {
    ::EntradaAnalogica dados;
    // For a type with no data, the captions and the scale are left as they were.
    if (!DadosEntradaAnalogica(tipo, dados))
        return;
    Texto(faixa, dados.texto);
    Texto(unidade, dados.unidade);
    // Filled just for a known type, so the optional can tell a caller that no factor was set.
    escala = dados.fator;
}

// 14. Energies and the "Outros" tab.
void Regras::Energias() {
    const int m = e_.modelo;
    // Model 68 is the one that shows the supervision groups and the "Outros" tab; in exchange it
    // loses LabelERP, and with it the edit and unit set at the end.
    if (m == 68) {
        Mostrar({"LabelERP"}, false);
        Mostrar({"GroupBoxSupervisao", "GroupBoxAlarmes", "GroupBoxGMG", "TabSheetOutros"}, true);
    } else if (m == 96) {
        Mostrar({"LabelERP"}, true);
        Ligar(kEnergiasNegativas, false);
        Mostrar({"GroupBoxSupervisao", "GroupBoxAlarmes", "GroupBoxGMG"}, false);
    } else {
        Mostrar({"LabelERP"}, true);
        Ligar(kEnergiasNegativas, true);
        Mostrar({"GroupBoxSupervisao", "GroupBoxAlarmes", "GroupBoxGMG", "TabSheetOutros"}, false);
    }
    // Done once after the branches, so each has to settle just the label.
    C("EditERP").visivel = C("LabelERP").visivel;
    C("LabelERPuni").visivel = C("LabelERP").visivel;
}

// 15. The demand group.
void Regras::Demandas() {
    const int m = e_.modelo;
    const bool demanda = Em(m, {96, 115, 116, 128, 160, 161, 176, 208, 240}) || (m >= 144 && m <= 152) ||
                         ModeloFamiliaTavik(m);
    // Without demands the group is hidden and nothing else changes: the width and the labels
    // inside the group keep their state.
    if (!demanda) {
        Mostrar({"GroupBoxDemanda"}, false);
        return;
    }
    l_.largura = 800;
    Mostrar({"GroupBoxDemanda"}, true);
    const bool tavik = ModeloFamiliaTavik(m);
    Ligar(kRotulosDemanda242, tavik);
    // The same firmware limit, 20, at which LerMedicoesTavik adds the phase energies to its pass;
    // if one changes, so must the other.
    Mostrar({"TabSheetEnergiaFase"}, tavik && e_.firmware >= 20);
    Ligar(kDemandaS, !(m == 96 || m == 115));
}

// 19. The read-only login resets nothing on the device.
void Regras::SemPedidosNoAcessoRestrito() {
    // Can only disable: for other logins the buttons keep the state they came with. The digital
    // output buttons are deliberately outside the list.
    if (e_.acessoRestrito)
        for (const char* n : kBotoesZerar) C(n).habilitado = false;
}

void Regras::Acesso() {
    SemPedidosNoAcessoRestrito();
    Habilitar({"SpeedButtonAlterar"}, !e_.acessoRestrito);
    // Here Relacoes may already have disabled the button by version, so the login can take the
    // right away but not give it back: version 5 stays disabled even without restrictions. Other
    // models depend on the login alone.
    if (ModeloAnalisadorNG(e_.modelo))
        C("SpeedButtonZerar").habilitado = C("SpeedButtonZerar").habilitado && !e_.acessoRestrito;
    else
        Habilitar({"SpeedButtonZerar"}, !e_.acessoRestrito);
}

} // namespace

const QStringList& ControlesLeiauteLeitura() {
    // Built on the first call and kept for the rest of the program, so the returned reference
    // stays valid and later calls cost nothing.
    static const QStringList nomes = [] {
        QStringList n;
        // Takes each table by reference, which keeps its array size, so one lambda serves tables
        // of different lengths.
        const auto juntar = [&n](auto& lista) {
            for (const char* c : lista)
                n << QString::fromLatin1(c);
        };
        juntar(kLinhasFF);
        juntar(kValoresTHD);
        juntar(kRotulosTHD);
        juntar(kExtremos);
        juntar(kTemperatura);
        juntar(kOrdemFloat);
        juntar(kEnergiasNegativas);
        juntar(kDemandaS);
        juntar(kRotulosDemanda242);
        juntar(kGruposDeltasFase);
        juntar(kAbas);
        juntar(kOutros);
        juntar(kBotoesZerar);
        juntar(kBotoesSaidas);
        return n;
    }();
    return nomes;
}

void CalcularLeiauteLeitura(LeiauteLeitura& estado, const EntradaLeiauteLeitura& e) {
    // The state is changed in place, and a temporary Regras is enough because nothing is kept
    // between calculations. Passing an empty state loses the visibilities that some rules copy.
    Regras(estado, e).Calcular();
}
