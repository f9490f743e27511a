/*
 * Works out which main-window items are shown and enabled, and some of their texts, from the
 * selected device's model, sub-model, firmware and feature flags and from the session's state. The
 * work is done on a copy of the previous state, which is returned. CalcularItens first resets that
 * copy, then applies the model's branch, the ratio labels, the states derived from them and the
 * feature flags. CalcularItensFinais does not reset: it goes on from the state it is given and
 * settles the recording mode, the tag and the items that follow others. Later steps overwrite or
 * read what earlier ones wrote, so their order is part of the rules.
 */
#include "core/RegrasJanelaPrincipal.h"

#include "core/RegrasModelo.h"
#include "core/Sobre.h"

#include <initializer_list>

namespace {

using Itens = ItensPrincipal;

// Model 176 firmware from which the view offers each item.
constexpr int kFirmwareAgregAgrup176 = 47;
constexpr int kFirmwareProgIP176 = 30;
constexpr int kFirmwareMMConfigurar176 = 38;
constexpr int kFirmwareCoilLink176 = 81;
constexpr int kFirmwareNuvem176 = 94;
// Models 242 and 247: the memory label from this firmware, the flag-driven memory group and
// the memory configuration from the second.
constexpr int kFirmwareMemoriaTavik = 28;
constexpr int kFirmwareRecursosTavik = 60;
// Lies between the two memory thresholds: firmware 55 offers the cloud-send command while the
// memory reading button is still disabled.
constexpr int kFirmwareNuvemTavik = 51;

// Sub-models of 160 and 161 whose aggregation memory replaces the mass memory.
bool SubModeloAgregacao(int versao) { return Em(versao, {4, 6, 7, 8, 23, 24, 39, 40, 48, 50, 51}); }
// Sub-models of 160 and 161 without the reset and synchronisation commands.
bool SubModeloSemComandos(int versao) { return Em(versao, {1, 17, 19}); }

// KE of models 147 and 148: hidden with sub-model 3 from firmware 11 and sub-model 7 from 10.
bool KEVisivel147(int versao, int firmware) {
    // Sub-model 3 shows KE at firmware 10 and hides it at 11; sub-model 7 already hides it at 10.
    // Other sub-models show it at any firmware.
    return !((firmware >= 11 && versao == 3) || (firmware >= 10 && versao == 7));
}

// The minimum and maximum readings of the aggregation sub-models of 161.
bool MinimosMaximos161(int modelo, int versao) {
    return modelo == 161 && Em(versao, {255, 2, 4, 32, 39, 40, 48, 49});
}

// The sub-models of 161 whose utility files the utility-file window reads.
bool ArquivosConcessionaria(int modelo, int versao) {
    return modelo == 161 && Em(versao, {39, 40, 48, 50, 51});
}

// Models 161 with these sub-models read their memory even without the memory panel.
bool LeMemoriaSemPainel(int modelo, int versao) { return modelo == 161 && Em(versao, {5, 6, 8, 24}); }

// Models whose clock button is shown whatever the memory panel shows.
bool RelogioSempre(int modelo) { return ModeloAnalisadorNG(modelo) || ModeloFamiliaTavik(modelo); }

// The pair 243 and 248 of the AC family.
bool Par243(int modelo) { return modelo == 243 || modelo == 248; }

// The pair 243 and 248, and the DC model, show KE.
bool LumbraComKE(int modelo) { return Par243(modelo) || ModeloLumbraDC(modelo); }

// When the cloud-send command is offered to the newer families.
bool EnvioNuvem(int modelo, int firmware) {
    if (ModeloFamiliaTavik(modelo))
        return firmware >= kFirmwareNuvemTavik;
    if (ModeloLumbraDC(modelo))
        return firmware >= 22;
    // Firmware 25 is enough for a model outside the pair 243 and 248, but not for the pair, which
    // needs 29.
    if (ModeloFamiliaLumbra(modelo))
        return firmware >= (Par243(modelo) ? 29 : 21);
    return ModeloEstadoDispositivo(modelo) && firmware >= kFirmwareNuvem176;
}

// Sub-models of 161 without the recording-mode field.
bool SemModoGravacao161(int modelo, int versao) { return modelo == 161 && Em(versao, {4, 5, 6, 7, 8, 23, 24}); }

// Mask of the linear-recording bits in the recording-mode register's first byte.
int MascaraModoLinear(int modelo) { return ModeloFamiliaLumbra(modelo) ? 2 : 4; }

// Holds the state being worked on and the steps that change it. The input is kept by reference, so
// it must outlive the object, as the parameters of the two functions at the end do.
class Regras {
public:
    Regras(const Itens& atual, const EntradaRegras& e)
        : i(atual), e(e), modelo(e.modelo), versao(e.versao), fw(e.firmware) {}

    // Starts as the previous state, so whatever no step writes comes out as it came in.
    Itens i;

    void Mostrar(EstadoItem& c, bool v) {
        c.visivel = v;
        // Marks the item as decided by the rules, also when the value did not change.
        c.visivelDefinido = true;
    }
    void Mostrar(std::initializer_list<EstadoItem*> itens, bool v) {
        for (EstadoItem* c : itens)
            Mostrar(*c, v);
    }
    // The controls the read-only login disabled are never enabled again here.
    void Habilitar(EstadoItem& c, bool v) {
        // Only an item marked `restrito` is held back, and only under the restricted login. Steps
        // that read `habilitado` later see the result of this filter, not the value asked for.
        c.habilitado = v && !(e.acessoRestrito && c.restrito);
        c.habilitadoDefinido = true;
    }
    void Habilitar(std::initializer_list<EstadoItem*> itens, bool v) {
        for (EstadoItem* c : itens)
            Habilitar(*c, v);
    }
    // A menu item reports itself disabled while it is hidden.
    static bool ItemHabilitado(const EstadoItem& c) { return c.habilitado && c.visivel; }

    void ItensRegistros(bool v) {
        Mostrar({&i.InputRegisterInt16, &i.BarraInt16, &i.InputRegisterUint16, &i.BarraUint16, &i.FormatoINT16,
                 &i.FormatoUINT16},
                v);
    }
    void TelaCustomizada(bool v) { Mostrar({&i.telacustomizada1, &i.Telacustomizada2, &i.BarraTelaCustom}, v); }
    void Supervisao(bool v) { Mostrar({&i.ProgSupervisao, &i.MenuListaProgSupervisao, &i.BarraProgSupervisao}, v); }
    void FormatoUtilidade(bool v) { Mostrar({&i.Int16Coravel1, &i.FormatoInt16Coravel, &i.BarraInt16Coravel}, v); }
    void Modulo(bool v) { Mostrar({&i.DravikSocNovosComandos1, &i.BarraDravikSocNovosComandos1}, v); }
    // The panel of the mass memory, without its menu, mode and button.
    void PainelMemoria(bool v) {
        // LabelMemoria is part of the panel, so a call here also changes what QuantidadeCanais
        // reads later.
        Mostrar({&i.BevelMemo, &i.ScrollBoxMM, &i.LabelMemoria, &i.LabelIA, &i.EditIA, &i.LabelTempo}, v);
    }
    // The mass-memory group of the newer families.
    void GrupoMemoria(bool v) {
        Mostrar(i.MenuMM, v);
        PainelMemoria(v);
        Mostrar({&i.LabelMA, &i.EditGravacao}, v);
        Habilitar(i.BitBtnLerMM, v);
    }
    void Minutos() { i.TextoLabelTempo = QStringLiteral("minutos"); }

    // Reset boxes enabled; synchronisation offered.
    void RegraZerar() {
        // The two maximum-demand boxes are missing here on purpose of order: CalcularItens copies
        // them from the demand boxes once the model's branch has run.
        Habilitar({&i.ZerarUmCheckBoxDA, &i.ZerarUmCheckBoxDS, &i.ZerarUmCheckBoxEAPos, &i.ZerarUmCheckBoxEANeg,
                   &i.ZerarUmCheckBoxERPos, &i.ZerarUmCheckBoxERNeg, &i.ZerarUmCheckBoxMax},
                  true);
        Mostrar(i.MenuSincronizar, true);
        Mostrar({&i.MenuDispAlarmes, &i.MenuEmulador}, false);
    }

    // Gives the items the branches change a known start. Most branches then write only their
    // differences, so an item that a branch sets under a condition needs its default here, or it
    // would keep the previous device's state.
    void Reiniciar() {
        Mostrar({&i.ConfigTarifacao, &i.ConfigTarifacao1, &i.BarraTarifacao, &i.EnergiaseDemandasPerodo1,
                 &i.Fechamento1, &i.MenuMinimoseMaximos, &i.Horimetro, &i.Partidas, &i.HorosazonalDownload,
                 &i.BarraHoroDown, &i.ListaDispHorosazonalDownload, &i.MainMenuProgTipoEDP, &i.BarraTipoEDP,
                 &i.PopMenuProgTipoEDP, &i.PopMenuPresetdasentradasdigitais, &i.MainMenuPresetdasentradasdigitais,
                 &i.BarraPresetEDP, &i.PopMenuProgEventos, &i.MainMenuProgEventos, &i.BarraProgEventos},
                false);
        Mostrar(i.ButtonConfigTarifacao, false);
        TelaCustomizada(false);
        ItensRegistros(false);
        FormatoUtilidade(false);
        Modulo(false);
        Supervisao(false);
        Mostrar({&i.PomekLerSpeedButtonSupervisao, &i.PomekLerSpeedButtonAgregAgrup}, false);
        i.TextoLabelTPFC = QStringLiteral("TP");
        i.TextoLabelTC = QStringLiteral("TC");
        Mostrar({&i.LabelTPFC, &i.EditTPFC, &i.LabelSerie, &i.EditSerie, &i.LabelTC, &i.EditTC, &i.LabelKE, &i.EditKE,
                 &i.LabelTL, &i.EditTL, &i.LabelTI, &i.EditTI, &i.LabelSerial1, &i.EditSerial1},
                true);
        Mostrar({&i.LabelSerial2, &i.EditSerial2}, false);
        // Enabled and shown are separate states: a branch may hide MenuProgIP or disable it, so
        // both are reset, here and further down.
        Habilitar({&i.MenuAdicionaDisp, &i.MenuProgIP, &i.MenuProgIPviaMAC, &i.MenuMaxUI}, true);
        Mostrar({&i.ConfiguraodeIP1, &i.menuCoilLinkCheck, &i.menuForcaEnvioNuvem, &i.MenuMultitarifacao,
                 &i.MultiTarifacaoLeitura},
                false);
        Mostrar({&i.LabelHardware, &i.EditVersaoHardware}, false);

        // What the model branches below change for some devices starts from the state a
        // device shows when it is the first one selected, so no device inherits what the
        // previous one left.
        Mostrar({&i.qualidadedeenergia, &i.MnimoseMximos1, &i.MenuDispAlarmes, &i.MenuEmulador}, false);
        Mostrar({&i.MenuMM, &i.MenuMMConfigurar, &i.LabelMemoria, &i.MenuSincronizar, &i.MenuProgIP, &i.MenuMaxUI},
                true);
        Habilitar({&i.MenuMemoConfig, &i.RotuloCanal7, &i.MenuEnergias, &i.MenuDemandas, &i.MenuMaxDem,
                   &i.MenuSincronizar, &i.BitBtnZerarUm, &i.ZerarUmCheckBoxDA, &i.ZerarUmCheckBoxDS,
                   &i.ZerarUmCheckBoxEAPos, &i.ZerarUmCheckBoxEANeg, &i.ZerarUmCheckBoxERPos,
                   &i.ZerarUmCheckBoxERNeg, &i.ZerarUmCheckBoxMax},
                  true);
        Habilitar({&i.MenuEventos, &i.mmAgreg}, false);
        // Decided at once from model and sub-model, as no later step changes it.
        Habilitar(i.ArquivosConcessionaria, ArquivosConcessionaria(modelo, versao));
        // The solar layout belongs to the solar variant only: undone here, set again by its
        // own step. The reading window's layout decides the rest when it opens.
        i.TituloJanela = TituloJanelaPrincipal(false);
        Mostrar(i.PomekLerSpeedButtonSolar, false);
        // The solar step hides this button again, for administrators too.
        Mostrar(i.PomekLerSpeedButtonDelta, e.administrador);
        Mostrar({&i.PomekLerLabelKE, &i.PomekLerEditKE, &i.AlteraOldLabelCorrente, &i.AlteraOldCheckBoxInverter},
                true);
    }

    void SubModelo160() {
        // Shared by the aggregation sub-models and by those without a case of their own.
        const auto outros = [this] {
            Mostrar(i.qualidadedeenergia, true);
            Mostrar(i.MenuMM, false);
        };
        // These sub-models keep both ratio labels as Reiniciar left them, shown.
        if (Em(versao, {1, 17, 32})) {
            Mostrar(i.LabelMemoria, true);
            Habilitar(i.MenuMemoConfig, true);
        } else if (versao == 19) {
            Mostrar({&i.LabelTC, &i.LabelTI}, false);
            Mostrar(i.LabelMemoria, true);
            Habilitar(i.MenuMemoConfig, true);
            Habilitar(i.mmAgreg, false);
        } else if (versao == 5) {
            Mostrar({&i.LabelTC, &i.LabelTI, &i.LabelMemoria}, false);
            Habilitar(i.MenuMemo, false);
            Habilitar(i.mmAgreg, true);
            Mostrar({&i.LabelMA, &i.EditGravacao}, false);
        } else if (SubModeloAgregacao(versao)) {
            Mostrar(i.LabelTC, true);
            // Hiding this label is what takes the memory panel away: EstadosDerivados copies its
            // state to the frame, the channel list and the interval fields.
            Mostrar(i.LabelMemoria, false);
            Habilitar(i.MenuMemo, false);
            Habilitar(i.mmAgreg, true);
            Mostrar({&i.LabelMA, &i.EditGravacao}, false);
            outros();
        } else {
            outros();
            Mostrar(i.LabelMemoria, true);
            Habilitar(i.MenuMemo, true);
            Mostrar({&i.LabelTC, &i.LabelTI}, true);
            Habilitar(i.mmAgreg, false);
        }
    }

    void Ramo147() {
        const bool mm = ModeloMemoriaMassaClassica(modelo);   // 148, not 147
        if (mm) {
            Mostrar(i.qualidadedeenergia, false);
            Mostrar(i.MenuMM, true);
        }
        Mostrar(i.LabelTC, true);
        // RotulosRelacoes applies the same test again later, so a change to the KE rule belongs in
        // KEVisivel147, where both steps find it.
        Mostrar(i.LabelKE, KEVisivel147(versao, fw));
        Mostrar({&i.LabelTL, &i.LabelTI}, true);
        Mostrar(i.LabelSerial1, false);
        Mostrar(i.LabelMemoria, mm);
        Habilitar(i.MenuMemoConfig, mm);
        if (mm) {
            Habilitar(i.RotuloCanal7, true);
            i.FundoCanal7 = true;
            Minutos();
        }
        Habilitar(i.MenuEventos, false);
        RegraZerar();
        Mostrar(i.ConfiguraodeIP1, true);
        Mostrar(i.MenuProgIP, false);
        ItensRegistros(true);
        // Only the mass-memory model with sub-model 1 goes without the custom-screen items. It is
        // also the only one that may get the Modulo items below, for an administrator and from
        // firmware 10.
        TelaCustomizada(!mm || versao != 1);
        if (mm)
            Modulo(e.administrador && fw >= 10 && versao == 1);
    }

    void Ramo152() {
        Mostrar(i.qualidadedeenergia, false);
        Mostrar({&i.LabelTI, &i.LabelTL, &i.LabelTC}, true);
        // With LabelMemoria hidden, EstadosDerivados hides the memory panel and the clock button
        // and disables the reading commands.
        Mostrar({&i.LabelKE, &i.LabelSerial1, &i.LabelMemoria}, false);
        Habilitar(i.MenuMemoConfig, false);
        Habilitar(i.RotuloCanal7, false);
        i.FundoCanal7 = true;
        Minutos();
        Habilitar(i.MenuEventos, false);
        RegraZerar();
        // Reiniciar has hidden the register items, and among the sub-models of 152 only 255 gets
        // them back.
        ItensRegistros(versao == 255);
        TelaCustomizada(true);
        Supervisao(true);
        Mostrar({&i.Horimetro, &i.Partidas, &i.PomekLerSpeedButtonSupervisao}, true);
    }

    void Ramo160() {
        SubModelo160();
        Mostrar(i.MnimoseMximos1, MinimosMaximos161(modelo, versao));
        Mostrar(i.LabelKE, false);
        Mostrar(i.LabelTL, true);
        Mostrar(i.LabelSerial1, false);
        Minutos();
        Habilitar(i.MenuEventos, true);
        RegraZerar();
        Mostrar(i.PomekLerSpeedButtonAgregAgrup, true);
        const bool semComandos = SubModeloSemComandos(versao);
        // Must follow RegraZerar, which shows the synchronisation item: for sub-models 1, 17 and
        // 19 it then stays visible but disabled.
        Habilitar({&i.MenuEnergias, &i.MenuDemandas, &i.MenuMaxDem, &i.MenuSincronizar, &i.BitBtnZerarUm},
                  !semComandos);
        // Sub-models 1, 17 and 19 skip this and keep what Reiniciar set: the power-quality item
        // hidden and the mass-memory menu shown.
        if (!semComandos) {
            Mostrar(i.qualidadedeenergia, true);
            Mostrar(i.MenuMM, false);
        }
        Mostrar(i.MenuMaxUI, false);
        Mostrar(i.ConfiguraodeIP1, true);
    }

    void Ramo176() {
        Mostrar({&i.qualidadedeenergia, &i.EditKE, &i.LabelKE}, false);
        Mostrar(i.LabelSerial1, true);
        Minutos();
        Mostrar(i.PomekLerSpeedButtonAgregAgrup, fw >= kFirmwareAgregAgrup176);
        Mostrar(i.ConfiguraodeIP1, true);
        // Needs no else, since Reiniciar has already hidden the item.
        if (ModeloMenuMultitarifacao(modelo, fw))
            Mostrar(i.MenuMultitarifacao, true);
    }

    void RamoTavik() {
        Mostrar(i.qualidadedeenergia, false);
        Habilitar(i.MenuEventos, false);
        Mostrar(i.MenuSincronizar, true);
        Mostrar({&i.LabelKE, &i.LabelSerial1}, true);
        Mostrar({&i.MenuDispAlarmes, &i.MenuEmulador, &i.LabelMA, &i.EditGravacao}, false);
        Minutos();
        // EstadosDerivados reads this value to enable MenuMemoLer: firmware 27 leaves it disabled,
        // 28 enables it. RecursosFamiliaNova shows the label afterwards whatever the firmware, so
        // this threshold matters through the derived states.
        Mostrar(i.LabelMemoria, fw >= kFirmwareMemoriaTavik);
        if (ModeloMenuMultitarifacao(modelo, fw))
            Mostrar(i.MenuMultitarifacao, true);
    }

    void RamoLumbra() {
        // The DC model differs in four places here: no synchronisation item, MenuMaxUI disabled,
        // KE always shown and LabelMA hidden.
        const bool dc = ModeloLumbraDC(modelo);
        Mostrar(i.qualidadedeenergia, false);
        Habilitar(i.MenuEventos, false);
        Mostrar(i.MenuSincronizar, !dc);
        Mostrar(i.MenuMM, true);
        if (dc)
            Habilitar(i.MenuMaxUI, false);
        Mostrar(i.LabelKE, LumbraComKE(modelo));
        Mostrar(i.LabelSerial1, true);
        Mostrar({&i.MenuDispAlarmes, &i.MenuEmulador}, false);
        Mostrar(i.LabelMA, !dc);
        Mostrar(i.EditGravacao, true);
        Minutos();
        Mostrar(i.LabelMemoria, true);
        if (ModeloMenuMultitarifacao(modelo, fw))
            Mostrar(i.MenuMultitarifacao, true);
        if (ModeloVersaoHardware(modelo, fw))
            Mostrar({&i.LabelHardware, &i.EditVersaoHardware}, true);
    }

    // The first family that matches wins, and a model in none of them keeps the state Reiniciar
    // gave.
    void RamoModelo() {
        if (ModeloFamilia147(modelo))
            Ramo147();
        else if (modelo == 152)
            Ramo152();
        else if (ModeloAnalisadorNG(modelo))
            Ramo160();
        else if (ModeloEstadoDispositivo(modelo))
            Ramo176();
        else if (ModeloFamiliaTavik(modelo))
            RamoTavik();
        else if (ModeloLumbraOuDC(modelo))
            RamoLumbra();
    }

    // Runs after the model's branch, so the ratio labels written here replace the branch's.
    // LabelTC is not touched and keeps the branch's choice. A model that matches no case keeps all
    // its labels.
    void RotulosRelacoes() {
        if (ModeloSoTPeTC(modelo)) {
            Mostrar({&i.LabelKE, &i.LabelTL, &i.LabelTI}, false);
        } else if (Em(modelo, {96, 114, 115, 116, 128})) {
            Mostrar(i.LabelKE, true);
            Mostrar(i.LabelTL, versao == 82);
            Mostrar(i.LabelTI, !ModeloSemTI(modelo));
        } else if (modelo == 144) {
            Mostrar(i.LabelKE, versao != 3);
            Mostrar({&i.LabelTL, &i.LabelTI}, true);
        } else if (modelo >= 145 && modelo <= 151) {
            // Models 147 and 148 fall in this range, so their own rule is asked again; a plain
            // true would bring back the KE label their branch may have hidden.
            Mostrar(i.LabelKE, ModeloFamilia147(modelo) ? KEVisivel147(versao, fw) : true);
            Mostrar({&i.LabelTL, &i.LabelTI}, true);
        } else if (modelo == 152 || ModeloAnalisadorNG(modelo) || ModeloFamiliaTavik(modelo) ||
                   ModeloFamiliaLumbra(modelo)) {
            Mostrar({&i.LabelTL, &i.LabelTI}, true);
        } else if (ModeloLumbraDC(modelo)) {
            Mostrar(i.LabelTL, false);
        }
    }

    // Each field takes the visibility of its label, so this has to run after the last step that
    // decides the ratio labels.
    void EstadosDerivados() {
        Mostrar(i.EditTC, i.LabelTC.visivel);
        Mostrar(i.EditKE, i.LabelKE.visivel);
        Mostrar(i.EditTL, i.LabelTL.visivel);
        Mostrar(i.EditTI, i.LabelTI.visivel);
        Mostrar(i.EditSerial1, i.LabelSerial1.visivel);
        Mostrar(i.EditSerial2, i.LabelSerial2.visivel);
        const bool memoria = i.LabelMemoria.visivel;
        Mostrar({&i.BevelMemo, &i.ScrollBoxMM, &i.LabelIA, &i.EditIA, &i.LabelTempo, &i.BitBtnRelogio}, memoria);
        // Overrides the line above for these families: their clock button stays even when the
        // memory label is hidden.
        if (RelogioSempre(modelo))
            Mostrar(i.BitBtnRelogio, true);
        Habilitar(i.BitBtnLerMM, memoria);
        // Model 161 with sub-model 6 has no memory panel, so the reading button is disabled but
        // this menu item is enabled. Model 160 with the same sub-model gets both disabled.
        Habilitar(i.MenuMemoLer, LeMemoriaSemPainel(modelo, versao) ? true : memoria);
        // Reads MenuMemoLer, so it must come after it. This also settles MenuMemo for models 160
        // and 161, whatever their branch gave it.
        Habilitar(i.MenuMemo, ItemHabilitado(i.MenuMemoLer));
        Habilitar(i.MenuMemoZerar, ItemHabilitado(i.MenuMemoConfig));
        // The button appears only when the events menu is both enabled and visible, and it is
        // never shown disabled unless the restricted login holds it back.
        Mostrar(i.BitBtnLerEventos, ItemHabilitado(i.MenuEventos));
        Habilitar(i.BitBtnLerEventos, i.BitBtnLerEventos.visivel);
    }

    void PausaArmazenamento() {
        const bool temPausa = ModeloPausaArmazenamento(modelo, versao, fw);
        if (temPausa)
            i.TextoPausarArmazenamento =
                e.armazenamentoPausado ? QStringLiteral("Liberar") : QStringLiteral("Pausar");
        Habilitar(i.BitBtnPausarArmazenamento, temPausa);
        Mostrar(i.BitBtnPausarArmazenamento, temPausa);
    }

    void RecursosFamiliaNova() {
        // Indexed up to 15 below, so the array needs at least 16 entries. Which flags count
        // depends on the family and, for some, on the firmware.
        const uint8_t* r = e.recursos;
        if (ModeloFamiliaTavik(modelo)) {
            const bool recursos = fw >= kFirmwareRecursosTavik;
            Mostrar({&i.LabelMA, &i.EditGravacao}, false);
            // Here r[11] alone hides the item, and so does firmware below 60. In the other two
            // families it takes r[0] and r[11] together: with r[0] = 0 and r[11] = 1 it is hidden
            // here but shown there.
            Mostrar(i.MenuMMConfigurar, r[11] == 0 && recursos);
            // Below firmware 60 the memory flag is not considered, and the device is treated as
            // one without it.
            if (recursos && r[1]) {
                Mostrar(i.MenuMM, true);
                PainelMemoria(true);
                Habilitar(i.BitBtnLerMM, true);
            } else {
                // The frame, the channel list and the label stay on view, while the interval
                // fields disappear and reading is disabled.
                Mostrar(i.MenuMM, false);
                Mostrar({&i.BevelMemo, &i.ScrollBoxMM, &i.LabelMemoria}, true);
                Habilitar(i.BitBtnLerMM, false);
                Mostrar({&i.LabelIA, &i.EditIA, &i.LabelTempo}, false);
            }
            Mostrar(i.MultiTarifacaoLeitura, r[15] != 0);
            if (EnvioNuvem(modelo, fw))
                Mostrar(i.menuForcaEnvioNuvem, true);
        } else if (ModeloLumbraOuDC(modelo)) {
            // The DC model keeps both items hidden, as Reiniciar left them.
            if (!ModeloLumbraDC(modelo)) {
                Mostrar(i.menuCoilLinkCheck, r[14] != 0);
                Mostrar(i.MultiTarifacaoLeitura, r[15] != 0);
            }
            Mostrar(i.MenuMMConfigurar, !(r[0] && r[11]));
            GrupoMemoria(r[1] != 0);
            if (EnvioNuvem(modelo, fw))
                Mostrar(i.menuForcaEnvioNuvem, true);
        } else if (ModeloEstadoDispositivo(modelo)) {
            Habilitar(i.MenuProgIPviaMAC, false);
            if (fw < kFirmwareProgIP176)
                Habilitar(i.MenuProgIP, false);
            const bool conectado = e.conectado;
            // Up to firmware 37 the flags are ignored and the item is shown. From 38 it is hidden
            // when both flags are set.
            Mostrar(i.MenuMMConfigurar, !(fw >= kFirmwareMMConfigurar176 && r[0] && r[11]));
            if (fw >= kFirmwareCoilLink176 && r[14])
                Mostrar(i.menuCoilLinkCheck, true);
            Mostrar({&i.LabelSerial2, &i.EditSerial2, &i.MenuDispAlarmes, &i.MenuEmulador, &i.qualidadedeenergia},
                    false);
            Mostrar(i.BitBtnRelogio, true);
            // Without a connection the whole group is hidden, whatever the flags say.
            GrupoMemoria(r[1] && conectado);
            // Must come after GrupoMemoria. With r[1] = 0 and r[11] = 1 on a connected device the
            // panel comes back, while the menu and the recording mode stay hidden and the reading
            // button disabled.
            if (r[11] && conectado)
                PainelMemoria(true);
            if (ModeloMenuMultitarifacao(modelo, fw) && r[15])
                Mostrar(i.MultiTarifacaoLeitura, true);
            if (EnvioNuvem(modelo, fw))
                Mostrar(i.menuForcaEnvioNuvem, true);
            // Replaces what EstadosDerivados chose from the events menu.
            Mostrar(i.BitBtnLerEventos, false);
            // Undone by Reiniciar at the next selection, which restores the title, the buttons and
            // the four controls hidden below.
            if (e.solar) {
                i.TituloJanela = TituloJanelaPrincipal(true);
                Mostrar({&i.LabelSerial2, &i.EditSerial2, &i.PomekLerSpeedButtonDelta}, false);
                Mostrar(i.PomekLerSpeedButtonSolar, true);
                i.EsquerdaPomekLerSpeedButtonSolar = 383;
                Mostrar({&i.PomekLerLabelKE, &i.PomekLerEditKE, &i.AlteraOldLabelCorrente,
                         &i.AlteraOldCheckBoxInverter},
                        false);
            }
        }
    }

    // Runs after RecursosFamiliaNova because that step may change the memory label. The fixed
    // counts do not depend on the label, and the test for 50 comes last, so it wins when both
    // tests hold.
    void QuantidadeCanais() {
        int n = i.LabelMemoria.visivel ? 10 : -1;
        if (ModeloCanaisMM20(modelo, fw))
            n = 20;
        if (ModeloCanaisMM50(modelo, fw))
            n = 50;
        i.CanaisMM = n;
    }

    void ModoGravacao() {
        // For these models the field is shown or hidden here only in the NG analyser case; the
        // others keep the visibility the earlier steps gave it.
        if (ModeloModoGravacaoNoDispositivo(modelo)) {
            if (ModeloAnalisadorNG(modelo))
                Mostrar(i.EditGravacao, !SemModoGravacao161(modelo, versao));
            const int mascara = MascaraModoLinear(modelo);
            QString texto;
            // Without a value the text stays empty rather than reading "Circular". With mask 4, a
            // byte of 6 gives "Linear" (6 & 4 = 4) and a byte of 3 gives "Circular" (3 & 4 = 0).
            if (e.modoGravacao)
                texto = (*e.modoGravacao & mascara) == mascara ? QStringLiteral("Linear") : QStringLiteral("Circular");
            i.TextoGravacao = texto;
        } else if (ModeloFamilia147(modelo) && versao == 1) {
            Mostrar(i.EditGravacao, true);
            i.TextoGravacao = QStringLiteral("Circular");
        } else if (ModeloFamiliaTavik(modelo)) {
            Mostrar(i.EditGravacao, false);
            i.TextoGravacao = QString();
        } else {
            // The cast keeps the low byte, so -1 becomes 255. Anything but 0 or 1 hides the field
            // and empties its text.
            const int modo = static_cast<uint8_t>(e.gravacaoCadastro);
            Mostrar(i.EditGravacao, modo == 0 || modo == 1);
            i.TextoGravacao = modo == 0 ? QStringLiteral("Circular") : modo == 1 ? QStringLiteral("Linear") : QString();
        }
    }

    void Etiqueta() {
        // Returns before the text is written, so the previous tag text stays in the state behind
        // the hidden field.
        if (!ModeloEtiqueta(modelo, versao)) {
            Mostrar({&i.LabelDescricaoTag, &i.EditDescricaoTag}, false);
            return;
        }
        Mostrar(i.LabelDescricaoTag, true);
        Habilitar(i.LabelDescricaoTag, true);
        // The tag can be read here but not edited.
        Habilitar(i.EditDescricaoTag, false);
        QString etiqueta;
        // Not connected, the label stays with an empty text and the field keeps its previous
        // visibility. Connected, a tag shows the field, and a missing one hides both.
        if (e.conectadoEtiqueta) {
            if (e.etiqueta) {
                etiqueta = *e.etiqueta;
                Mostrar(i.EditDescricaoTag, true);
            } else {
                Mostrar({&i.LabelDescricaoTag, &i.EditDescricaoTag}, false);
            }
        }
        i.TextoEtiqueta = etiqueta;
    }

    void Seguidores() {
        // Has to run after ModoGravacao, which may change the field that this label follows. It
        // replaces the visibility the branches gave the label.
        Mostrar(i.LabelMA, i.EditGravacao.visivel);
        Mostrar({&i.BarraEmulador, &i.MenuLog}, i.MenuEmulador.visivel);
    }

private:
    const EntradaRegras& e;
    const int modelo;
    const int versao;
    const int fw;
};

} // namespace

QString TituloJanelaPrincipal(bool solar) {
    // Otherwise the caption the main window starts with.
    return solar ? QStringLiteral("Fendro - Solar") : TituloVersao(QString());
}

// Each step relies on those before it: the branch on the reset, the derived states on the labels,
// the channel count on the flags.
ItensPrincipal CalcularItens(const ItensPrincipal& atual, const EntradaRegras& e) {
    Regras r(atual, e);
    r.Reiniciar();
    r.RamoModelo();
    // The maximum-demand boxes follow the demand boxes.
    r.Habilitar(r.i.ZerarUmCheckBoxMDA, r.i.ZerarUmCheckBoxDA.habilitado);
    // Copies the state after the restricted-login filter, so a demand box held back there also
    // disables its maximum-demand box.
    r.Habilitar(r.i.ZerarUmCheckBoxMDS, r.i.ZerarUmCheckBoxDS.habilitado);
    r.RotulosRelacoes();
    r.EstadosDerivados();
    // Leaves the pause button, the feature-flag items and the channel count without their steps:
    // the count and the button stay as passed in. Models without the pause function ignore the
    // failure.
    if (e.falhaPausa && ModeloPausaArmazenamento(e.modelo, e.versao, e.firmware))
        return r.i;
    r.PausaArmazenamento();
    r.RecursosFamiliaNova();
    r.QuantidadeCanais();
    return r.i;
}

// Expects a state that CalcularItens has already settled, because the steps here read the
// recording field and the emulator item as they find them.
ItensPrincipal CalcularItensFinais(const ItensPrincipal& atual, const EntradaRegras& e) {
    Regras r(atual, e);
    r.ModoGravacao();
    r.Etiqueta();
    r.Seguidores();
    return r.i;
}
