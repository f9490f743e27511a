// What the main window shows and enables for the current device, and the texts it sets, as
// plain data computed from the model, sub-model, firmware, login and what the device
// reported. No widget here: the main window reads its controls into ItensPrincipal, asks
// these functions for the new state and applies it in one place.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>

// One control or menu item as the rules see it.
struct EstadoItem {
    bool visivel = false;      // shown (its own flag, whatever its window)
    // Enabled as the control reports it; a menu item hidden when read reports false.
    bool habilitado = false;
    bool restrito = false;     // one of the controls the read-only login disables
    // Set by the rules: only what was set is applied. Every item the rules change for some
    // device they set for every device, so none keeps what the previous device left.
    bool visivelDefinido = false;
    bool habilitadoDefinido = false;
};

// The controls the device view decides, named as the windows name them. Controls of the
// reading (PomekLer), reset (ZerarUm) and parameter (AlteraOld) windows carry that prefix.
struct ItensPrincipal {
    // Main window: menu items.
    EstadoItem ConfigTarifacao, ConfigTarifacao1, BarraTarifacao, EnergiaseDemandasPerodo1, Fechamento1,
        MenuMinimoseMaximos, Horimetro, Partidas, HorosazonalDownload, BarraHoroDown, ListaDispHorosazonalDownload,
        MainMenuProgTipoEDP, BarraTipoEDP, PopMenuProgTipoEDP, PopMenuPresetdasentradasdigitais,
        MainMenuPresetdasentradasdigitais, BarraPresetEDP, PopMenuProgEventos, MainMenuProgEventos, BarraProgEventos;
    EstadoItem telacustomizada1, Telacustomizada2, BarraTelaCustom;
    EstadoItem InputRegisterInt16, BarraInt16, InputRegisterUint16, BarraUint16, FormatoINT16, FormatoUINT16;
    EstadoItem Int16Coravel1, FormatoInt16Coravel, BarraInt16Coravel;
    EstadoItem DravikSocNovosComandos1, BarraDravikSocNovosComandos1;
    EstadoItem ProgSupervisao, MenuListaProgSupervisao, BarraProgSupervisao;
    EstadoItem MenuAdicionaDisp, MenuProgIP, MenuProgIPviaMAC, ConfiguraodeIP1, MenuDispAlarmes, MenuEmulador,
        BarraEmulador, MenuLog;
    EstadoItem MenuEnergias, MenuDemandas, MenuMaxDem, MenuMaxUI, MenuSincronizar, menuCoilLinkCheck,
        menuForcaEnvioNuvem;
    EstadoItem MenuMM, MenuMMConfigurar, MenuMemoZerar;
    EstadoItem qualidadedeenergia, MenuEventos, MenuMemo, MenuMemoLer, MenuMemoConfig, mmAgreg, MnimoseMximos1,
        ArquivosConcessionaria;
    EstadoItem MenuMultitarifacao, MultiTarifacaoLeitura;

    // Main window: the selected-device panel and its buttons.
    EstadoItem ButtonConfigTarifacao, BitBtnZerarUm, BitBtnLerEventos;
    EstadoItem LabelTPFC, EditTPFC, LabelSerie, EditSerie, LabelTC, EditTC, LabelKE, EditKE, LabelTL, EditTL, LabelTI,
        EditTI, LabelSerial1, EditSerial1, LabelSerial2, EditSerial2, LabelHardware, EditVersaoHardware;
    EstadoItem LabelMemoria, BevelMemo, ScrollBoxMM, LabelIA, EditIA, LabelTempo, LabelMA, EditGravacao,
        BitBtnLerMM, BitBtnRelogio, BitBtnPausarArmazenamento;
    EstadoItem LabelDescricaoTag, EditDescricaoTag;
    EstadoItem RotuloCanal7;   // the numbered label of mass-memory slot 7

    // Other windows.
    EstadoItem PomekLerSpeedButtonSupervisao, PomekLerSpeedButtonAgregAgrup, PomekLerSpeedButtonDelta,
        PomekLerSpeedButtonSolar, PomekLerLabelKE, PomekLerEditKE;
    EstadoItem ZerarUmCheckBoxDA, ZerarUmCheckBoxDS, ZerarUmCheckBoxEAPos, ZerarUmCheckBoxEANeg, ZerarUmCheckBoxERPos,
        ZerarUmCheckBoxERNeg, ZerarUmCheckBoxMax, ZerarUmCheckBoxMDA, ZerarUmCheckBoxMDS;
    EstadoItem AlteraOldLabelCorrente, AlteraOldCheckBoxInverter;

    // Texts and other settings the rules make; nothing: left as it is.
    std::optional<QString> TextoLabelTPFC, TextoLabelTC, TextoLabelTempo, TextoPausarArmazenamento, TextoGravacao,
        TextoEtiqueta, TituloJanela;
    bool FundoCanal7 = false;                        // slot 7's edit takes the window colour
    std::optional<int> EsquerdaPomekLerSpeedButtonSolar;
    int CanaisMM = 0;                                // more than 0: that many channel slots shown
};

constexpr int kRecursosRegras = 17;

// What the rules depend on.
struct EntradaRegras {
    int modelo = 0;
    int versao = 0;     // sub-model
    int firmware = 0;
    bool administrador = false;    // LoginNormal == 0
    bool acessoRestrito = false;   // the read-only login: its controls are never enabled again

    // Read from the device before CalcularItens, in this order.
    bool falhaPausa = false;            // the storage-pause read failed: the view stops there
    bool armazenamentoPausado = false;  // bit 5 of holding register 40007's low byte
    uint8_t recursos[kRecursosRegras] = {};   // RecursosDispositivo after the status readers
    bool conectado = false;             // model 176: the socket after the connect
    bool solar = false;                 // model 176: the solar variant (input register 38102)

    // Read after the identity, channel and ratio fields, before CalcularItensFinais.
    std::optional<uint8_t> modoGravacao;   // first byte of the recording-mode register, when read
    int gravacaoCadastro = 0;              // the register row's recording mode (other models)
    bool conectadoEtiqueta = false;        // the socket when the tag is due
    std::optional<QString> etiqueta;       // the tag read (first fifteen bytes), when it was
};

// The main window's caption: the program's own, or the solar variant's.
QString TituloJanelaPrincipal(bool solar);

// Everything the view decides before the identity, channel and ratio fields: the reset of
// the model-specific items, the model's branch, the ratio labels, the states derived from
// them, the storage-pause button, the feature flags of the newer families and the number of
// channel slots. Later steps override earlier ones, and controls no step touches keep
// `atual`'s state. With `falhaPausa` it stops before the storage-pause button.
ItensPrincipal CalcularItens(const ItensPrincipal& atual, const EntradaRegras& e);

// The last steps, after the fields were filled: the recording mode, the tag and the items
// that follow the visibility of others.
ItensPrincipal CalcularItensFinais(const ItensPrincipal& atual, const EntradaRegras& e);
