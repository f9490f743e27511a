// What the main window shows and enables for a device, computed without a window or a
// device: model × sub-model × firmware × login (and what the device reported) → items.
#include "core/RegrasJanelaPrincipal.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

using I = ItensPrincipal;
using Membro = EstadoItem ItensPrincipal::*;

// Pairs a pointer to member with the control's name, so a table can address any field of
// ItensPrincipal in a loop and a failure can still say which control it was.
struct Item {
    // Not tied to one object: it is applied to whichever state is at hand, as in r.*it.membro, so
    // the same entry serves the previous state and the result.
    Membro membro;
    // Points at a string literal made by ITEM, which lives as long as the program, so copies of an
    // Item need no ownership.
    const char* nome;
};
// ITEM(MenuMM) becomes Item{&I::MenuMM, "MenuMM"}. The name is written once, so pointer and text
// cannot drift apart, and a control that ItensPrincipal does not have fails to compile.
#define ITEM(x) Item{&I::x, #x}

// Three exclusive logins. EntradaRegras holds them as two separate flags, and Entrada translates:
// Normal leaves both false, the other two set one each.
enum class Login { Normal, Administrador, Restrito };

// The controls of the view that the read-only login disables.
const Membro kRestritos[] = {&I::MenuEnergias,     &I::MenuDemandas,   &I::MenuMaxDem,    &I::MenuMaxUI,
                             &I::MenuSincronizar,  &I::MenuMemoConfig, &I::MenuMemoZerar, &I::BitBtnZerarUm,
                             &I::BitBtnRelogio,    &I::MenuAdicionaDisp, &I::MenuProgIP,  &I::MenuProgIPviaMAC,
                             &I::MenuMMConfigurar};

// Every control the view knows.
const Item kTodos[] = {
    ITEM(ConfigTarifacao), ITEM(ConfigTarifacao1), ITEM(BarraTarifacao), ITEM(EnergiaseDemandasPerodo1),
    ITEM(Fechamento1), ITEM(MenuMinimoseMaximos), ITEM(Horimetro), ITEM(Partidas), ITEM(HorosazonalDownload),
    ITEM(BarraHoroDown), ITEM(ListaDispHorosazonalDownload), ITEM(MainMenuProgTipoEDP), ITEM(BarraTipoEDP),
    ITEM(PopMenuProgTipoEDP), ITEM(PopMenuPresetdasentradasdigitais), ITEM(MainMenuPresetdasentradasdigitais),
    ITEM(BarraPresetEDP), ITEM(PopMenuProgEventos), ITEM(MainMenuProgEventos), ITEM(BarraProgEventos),
    ITEM(telacustomizada1), ITEM(Telacustomizada2), ITEM(BarraTelaCustom), ITEM(InputRegisterInt16),
    ITEM(BarraInt16), ITEM(InputRegisterUint16), ITEM(BarraUint16), ITEM(FormatoINT16), ITEM(FormatoUINT16),
    ITEM(Int16Coravel1), ITEM(FormatoInt16Coravel), ITEM(BarraInt16Coravel), ITEM(DravikSocNovosComandos1),
    ITEM(BarraDravikSocNovosComandos1), ITEM(ProgSupervisao), ITEM(MenuListaProgSupervisao),
    ITEM(BarraProgSupervisao), ITEM(MenuAdicionaDisp), ITEM(MenuProgIP), ITEM(MenuProgIPviaMAC),
    ITEM(ConfiguraodeIP1), ITEM(MenuDispAlarmes), ITEM(MenuEmulador), ITEM(BarraEmulador), ITEM(MenuLog),
    ITEM(MenuEnergias), ITEM(MenuDemandas), ITEM(MenuMaxDem), ITEM(MenuMaxUI), ITEM(MenuSincronizar),
    ITEM(menuCoilLinkCheck), ITEM(menuForcaEnvioNuvem), ITEM(MenuMM), ITEM(MenuMMConfigurar), ITEM(MenuMemoZerar),
    ITEM(qualidadedeenergia), ITEM(MenuEventos), ITEM(MenuMemo), ITEM(MenuMemoLer), ITEM(MenuMemoConfig),
    ITEM(mmAgreg), ITEM(MnimoseMximos1), ITEM(ArquivosConcessionaria), ITEM(MenuMultitarifacao),
    ITEM(MultiTarifacaoLeitura), ITEM(ButtonConfigTarifacao), ITEM(BitBtnZerarUm), ITEM(BitBtnLerEventos),
    ITEM(LabelTPFC), ITEM(EditTPFC), ITEM(LabelSerie), ITEM(EditSerie), ITEM(LabelTC), ITEM(EditTC), ITEM(LabelKE),
    ITEM(EditKE), ITEM(LabelTL), ITEM(EditTL), ITEM(LabelTI), ITEM(EditTI), ITEM(LabelSerial1), ITEM(EditSerial1),
    ITEM(LabelSerial2), ITEM(EditSerial2), ITEM(LabelHardware), ITEM(EditVersaoHardware), ITEM(LabelMemoria),
    ITEM(BevelMemo), ITEM(ScrollBoxMM), ITEM(LabelIA), ITEM(EditIA), ITEM(LabelTempo), ITEM(LabelMA),
    ITEM(EditGravacao), ITEM(BitBtnLerMM), ITEM(BitBtnRelogio), ITEM(BitBtnPausarArmazenamento),
    ITEM(LabelDescricaoTag), ITEM(EditDescricaoTag), ITEM(RotuloCanal7), ITEM(PomekLerSpeedButtonSupervisao),
    ITEM(PomekLerSpeedButtonAgregAgrup), ITEM(PomekLerSpeedButtonDelta), ITEM(PomekLerSpeedButtonSolar),
    ITEM(PomekLerLabelKE), ITEM(PomekLerEditKE), ITEM(ZerarUmCheckBoxDA), ITEM(ZerarUmCheckBoxDS),
    ITEM(ZerarUmCheckBoxEAPos), ITEM(ZerarUmCheckBoxEANeg), ITEM(ZerarUmCheckBoxERPos), ITEM(ZerarUmCheckBoxERNeg),
    ITEM(ZerarUmCheckBoxMax), ITEM(ZerarUmCheckBoxMDA), ITEM(ZerarUmCheckBoxMDS), ITEM(AlteraOldLabelCorrente),
    ITEM(AlteraOldCheckBoxInverter)};

// A previous device that left every control hidden and disabled, except the menu items the
// view never hides (shown, disabled) and what `mostrados` names (shown, enabled); the
// restricted controls marked as such.
I Anterior(const std::vector<Membro>& mostrados = {}) {
    // The hidden and disabled start comes from the member defaults, so the loops below write only
    // the exceptions. The visivelDefinido and habilitadoDefinido flags are not touched here, which
    // lets a test tell what the rules set from what was already there.
    I i;
    // The mark belongs to the control's state, while the login itself arrives separately in
    // EntradaRegras. It is set for every login, so a test with the normal login also runs with
    // marked controls.
    for (Membro m : kRestritos)
        (i.*m).restrito = true;
    // Only the visibility is set. A caller that also wants one of these enabled has to name it in
    // mostrados, as the table test does for MenuEventos and MenuMemoConfig but not for
    // MenuMemoLer.
    for (Membro m : {&I::MenuMemoLer, &I::MenuMemoConfig, &I::MenuEventos})
        (i.*m).visivel = true;
    // Runs last and only turns things on, so a control may be named here and in the loops above
    // without conflict. With the default empty list nothing changes.
    for (Membro m : mostrados) {
        (i.*m).visivel = true;
        (i.*m).habilitado = true;
    }
    return i;
}

// Builds the input of a connected device that reported nothing special. Resource flags, solar,
// recording mode, tag and pause state keep the defaults of EntradaRegras, and a test changes what
// it needs on the returned copy.
EntradaRegras Entrada(int modelo, int versao, int firmware, Login login = Login::Normal) {
    EntradaRegras e;
    e.modelo = modelo;
    e.versao = versao;
    e.firmware = firmware;
    // At most one of the two login flags can be true, because both are derived from the same enum
    // value. Login::Normal gives false and false.
    e.administrador = login == Login::Administrador;
    e.acessoRestrito = login == Login::Restrito;
    // The connection and the connection for the tag read are separate inputs to the rules. Both
    // start as true, and the table test switches them off together.
    e.conectado = true;
    e.conectadoEtiqueta = true;
    return e;
}

// Both stages, as the view runs them (the window state carried from one to the next).
I Calcular(const I& atual, const EntradaRegras& e) { return CalcularItensFinais(CalcularItens(atual, e), e); }

// One row of the table: the input first, then what to expect. An expectation left out is not
// checked, so a row lists just the controls it is about. Rows use designated initializers, which
// must follow the order of declaration, so moving a field here means reordering the rows too.
struct Caso {
    // Shown through SCOPED_TRACE with each failure, so it should tell the rows apart.
    const char* nome;
    int modelo;
    int versao;
    int firmware;
    Login login = Login::Normal;
    // These are indexes, not values: {1, 15} puts 1 into elements 1 and 15 and leaves the others
    // as they were.
    std::vector<int> recursos;                  // elements of RecursosDispositivo set
    // Visibility and enabled state are checked apart, so a control may stand in one list of each
    // kind. For 161 sub 48 with a tag, EditDescricaoTag is expected both shown and disabled. The
    // last two lists ask that the rules did not set the control: intocados for both properties,
    // visibilidadeIntocada for visibility alone.
    std::vector<Item> mostrados, ocultos, habilitados, desabilitados, intocados, visibilidadeIntocada;
    // Optional because -1 is itself an expected result, as for 147 sub 3. Without a value the
    // count is not checked.
    std::optional<int> canais;                  // channel slots shown
    // Null means the text is not checked. Any pointer that is not null is compared, whatever text
    // it points to.
    const char* gravacao = nullptr;             // EditGravacao's text
    // The mode byte as the device reports it; without a value the device reported none. The same
    // byte reads differently by model: 0x02 is expected as linear on 243 and as circular on 176,
    // where 0x04 is linear.
    std::optional<uint8_t> modoGravacao;
    // The recording mode taken from the register instead of from the device. For 146 the value 1
    // gives "Linear", while the unknown value 7 hides the field and its label.
    int gravacaoCadastro = 0;
    // Sets both conectado and conectadoEtiqueta of the input.
    bool conectado = true;
    bool solar = false;
    // No value stands for a tag that could not be read. On 161 sub 48 that hides label and edit
    // while connected, but when disconnected the label is shown and the edit's visibility is not
    // set.
    std::optional<QString> etiqueta;
};

using Campo = bool EstadoItem::*;

// Each item of `itens` was set by the rules (`definido`) to `esperado` in `valor`.
void Conferir(const I& r, const std::vector<Item>& itens, Campo definido, Campo valor, bool esperado) {
    // The two member pointers are applied in turn: it.membro picks the control in r, then definido
    // or valor picks a bool inside it. One function can so check shown, hidden, enabled and
    // disabled.
    for (const Item& it : itens) {
        // Checked besides the value because the previous state may already hold the expected one.
        // An item expected hidden, for example, is often hidden in Anterior, and the value alone
        // would pass even if no rule had handled it.
        EXPECT_TRUE(r.*it.membro.*definido) << it.nome << " set";
        EXPECT_EQ(r.*it.membro.*valor, esperado) << it.nome;
    }
}

// Applies the expectations of one row to one result. Empty lists run no checks. The checks are
// EXPECT ones, so a failing control does not keep the others from being reported.
void Verificar(const Caso& c, const I& r) {
    // The four calls differ in the pair of flags and in the wanted value: the visivel pair for
    // shown and hidden, the habilitado pair for enabled and disabled.
    Conferir(r, c.mostrados, &EstadoItem::visivelDefinido, &EstadoItem::visivel, true);
    Conferir(r, c.ocultos, &EstadoItem::visivelDefinido, &EstadoItem::visivel, false);
    Conferir(r, c.habilitados, &EstadoItem::habilitadoDefinido, &EstadoItem::habilitado, true);
    Conferir(r, c.desabilitados, &EstadoItem::habilitadoDefinido, &EstadoItem::habilitado, false);
    // Neither flag may be set, so this fails even when the rules wrote back the value the control
    // already had.
    for (const Item& it : c.intocados)
        EXPECT_FALSE((r.*it.membro).visivelDefinido || (r.*it.membro).habilitadoDefinido)
            << it.nome << " left as it was";
    // Looks at visibility alone, for a control whose enabled state the rules may still set. The
    // parentheses are needed because a plain member access binds tighter than the
    // pointer-to-member operator.
    for (const Item& it : c.visibilidadeIntocada)
        EXPECT_FALSE((r.*it.membro).visivelDefinido) << it.nome << " left as it was";
    // Tests whether an expectation is present, not its value, so an expected 0 or -1 would still
    // be compared.
    if (c.canais) {
        EXPECT_EQ(r.CanaisMM, *c.canais);
    }
    if (c.gravacao) {
        EXPECT_EQ(r.TextoGravacao, QString::fromUtf8(c.gravacao));
    }
}

// Runs each row through both stages over a freshly built previous state, so rows do not influence
// each other and may stand in any order. Firmware limits are pinned from both sides where a row
// pair exists: 161 sub 50 has no pause button at 14 and has it at 15, and 176 has no multi-tariff
// menu at 89 and has it at 90.
TEST(RegrasJanelaPrincipal, ItensPorModeloSubmodeloFirmwareELogin) {
    const Caso casos[] = {
        {.nome = "148 sub 1, administrator: module items, no custom screen, circular recording",
         .modelo = 148, .versao = 1, .firmware = 10, .login = Login::Administrador,
         .mostrados = {ITEM(DravikSocNovosComandos1), ITEM(BarraDravikSocNovosComandos1), ITEM(InputRegisterInt16),
                       ITEM(FormatoUINT16), ITEM(MenuMM), ITEM(LabelMemoria), ITEM(BevelMemo), ITEM(LabelTempo),
                       ITEM(ConfiguraodeIP1), ITEM(MenuSincronizar), ITEM(EditGravacao), ITEM(LabelMA),
                       ITEM(LabelTPFC), ITEM(EditTPFC), ITEM(LabelKE), ITEM(EditKE)},
         .ocultos = {ITEM(telacustomizada1), ITEM(Telacustomizada2), ITEM(qualidadedeenergia), ITEM(MenuProgIP),
                     ITEM(LabelSerial1), ITEM(EditSerial1), ITEM(LabelSerial2), ITEM(MenuDispAlarmes),
                     ITEM(MenuEmulador), ITEM(BarraEmulador), ITEM(MenuLog), ITEM(BitBtnLerEventos),
                     ITEM(MenuMultitarifacao), ITEM(LabelHardware)},
         .habilitados = {ITEM(MenuMemoConfig), ITEM(MenuMemoZerar), ITEM(RotuloCanal7), ITEM(ZerarUmCheckBoxDA),
                         ITEM(ZerarUmCheckBoxMDA), ITEM(ZerarUmCheckBoxMDS), ITEM(BitBtnLerMM), ITEM(MenuMaxUI)},
         .desabilitados = {ITEM(MenuEventos), ITEM(BitBtnPausarArmazenamento)},
         .canais = 10, .gravacao = "Circular"},
        {.nome = "148 sub 1, normal login: module items hidden",
         .modelo = 148, .versao = 1, .firmware = 10,
         .ocultos = {ITEM(DravikSocNovosComandos1), ITEM(BarraDravikSocNovosComandos1)}},
        {.nome = "148 sub 2, administrator: module items only with sub-model 1, custom screen shown",
         .modelo = 148, .versao = 2, .firmware = 10, .login = Login::Administrador,
         .mostrados = {ITEM(telacustomizada1)}, .ocultos = {ITEM(DravikSocNovosComandos1)}},
        {.nome = "148, restricted login: memory configuration and its reset stay disabled",
         .modelo = 148, .versao = 1, .firmware = 10, .login = Login::Restrito,
         .habilitados = {ITEM(RotuloCanal7)},
         .desabilitados = {ITEM(MenuMemoConfig), ITEM(MenuMemoZerar), ITEM(MenuMaxUI), ITEM(MenuAdicionaDisp),
                           ITEM(MenuProgIPviaMAC)}},
        {.nome = "147 sub 3 fw 11: KE hidden, no memory",
         .modelo = 147, .versao = 3, .firmware = 11,
         .mostrados = {ITEM(telacustomizada1), ITEM(InputRegisterUint16), ITEM(LabelTC), ITEM(EditTC),
                       ITEM(EditGravacao), ITEM(LabelMA)},
         .ocultos = {ITEM(LabelKE), ITEM(EditKE), ITEM(LabelMemoria), ITEM(BevelMemo), ITEM(EditIA),
                     ITEM(BitBtnRelogio)},
         .desabilitados = {ITEM(MenuMemoConfig), ITEM(MenuMemoZerar), ITEM(BitBtnLerMM), ITEM(MenuMemoLer),
                           ITEM(MenuMemo)},
         .canais = -1, .gravacao = "Circular"},
        {.nome = "147 sub 3 fw 10: KE shown", .modelo = 147, .versao = 3, .firmware = 10,
         .mostrados = {ITEM(LabelKE), ITEM(EditKE)}},
        {.nome = "147 sub 7 fw 10: KE hidden", .modelo = 147, .versao = 7, .firmware = 10,
         .ocultos = {ITEM(LabelKE), ITEM(EditKE)}},
        {.nome = "152 sub 255: register views, supervision and operation counters",
         .modelo = 152, .versao = 255, .firmware = 10,
         .mostrados = {ITEM(InputRegisterInt16), ITEM(ProgSupervisao), ITEM(MenuListaProgSupervisao), ITEM(Horimetro),
                       ITEM(Partidas), ITEM(PomekLerSpeedButtonSupervisao), ITEM(telacustomizada1), ITEM(LabelTL),
                       ITEM(EditTI)},
         .ocultos = {ITEM(LabelKE), ITEM(EditKE), ITEM(LabelMemoria), ITEM(qualidadedeenergia)},
         .desabilitados = {ITEM(RotuloCanal7), ITEM(MenuMemoConfig), ITEM(MenuEventos)}},
        {.nome = "152 sub 1: no register views", .modelo = 152, .versao = 1, .firmware = 10,
         .mostrados = {ITEM(ProgSupervisao)}, .ocultos = {ITEM(InputRegisterInt16), ITEM(FormatoINT16)}},
        {.nome = "160 sub 1: commands disabled, the mass-memory menu instead of the quality menu",
         .modelo = 160, .versao = 1, .firmware = 10,
         .mostrados = {ITEM(LabelMemoria), ITEM(ScrollBoxMM), ITEM(BitBtnRelogio), ITEM(BitBtnLerEventos),
                       ITEM(PomekLerSpeedButtonAgregAgrup), ITEM(ConfiguraodeIP1), ITEM(MenuMM)},
         .ocultos = {ITEM(MnimoseMximos1), ITEM(MenuMaxUI), ITEM(LabelKE), ITEM(LabelSerial1),
                     ITEM(qualidadedeenergia)},
         .habilitados = {ITEM(MenuMemoConfig), ITEM(MenuMemoZerar), ITEM(MenuEventos), ITEM(MenuMemoLer),
                         ITEM(MenuMemo), ITEM(BitBtnLerEventos)},
         .desabilitados = {ITEM(MenuEnergias), ITEM(MenuDemandas), ITEM(MenuMaxDem), ITEM(MenuSincronizar),
                           ITEM(BitBtnZerarUm), ITEM(ArquivosConcessionaria)},
         .canais = 10},
        {.nome = "161 sub 2: commands enabled, quality menu instead of the memory menu",
         .modelo = 161, .versao = 2, .firmware = 10,
         .mostrados = {ITEM(qualidadedeenergia), ITEM(MnimoseMximos1), ITEM(LabelMemoria), ITEM(EditGravacao)},
         .ocultos = {ITEM(MenuMM)},
         .habilitados = {ITEM(MenuEnergias), ITEM(MenuSincronizar), ITEM(BitBtnZerarUm), ITEM(MenuMemo)},
         .desabilitados = {ITEM(mmAgreg), ITEM(ArquivosConcessionaria)},
         .gravacao = ""},
        {.nome = "161 sub 2, restricted: the commands stay disabled",
         .modelo = 161, .versao = 2, .firmware = 10, .login = Login::Restrito,
         .habilitados = {ITEM(MenuMemo), ITEM(MenuEventos)},
         .desabilitados = {ITEM(MenuEnergias), ITEM(MenuDemandas), ITEM(MenuMaxDem), ITEM(MenuSincronizar),
                           ITEM(BitBtnZerarUm)}},
        {.nome = "161 sub 5: aggregation; memory read offered without the panel",
         .modelo = 161, .versao = 5, .firmware = 10,
         .mostrados = {ITEM(BitBtnRelogio), ITEM(LabelTI), ITEM(EditTI)},
         .ocultos = {ITEM(LabelMemoria), ITEM(BevelMemo), ITEM(LabelTC), ITEM(EditTC), ITEM(EditGravacao),
                     ITEM(LabelMA)},
         .habilitados = {ITEM(mmAgreg), ITEM(MenuMemoLer), ITEM(MenuMemo)},
         .desabilitados = {ITEM(BitBtnLerMM)},
         .canais = -1},
        {.nome = "161 sub 39: utility files", .modelo = 161, .versao = 39, .firmware = 40,
         .mostrados = {ITEM(qualidadedeenergia)}, .ocultos = {ITEM(MenuMM)},
         .habilitados = {ITEM(ArquivosConcessionaria), ITEM(mmAgreg), ITEM(BitBtnLerEventos)}},
        {.nome = "161 sub 50 and 51: utility files", .modelo = 161, .versao = 50, .firmware = 150,
         .habilitados = {ITEM(ArquivosConcessionaria)}},
        {.nome = "161 sub 49: no utility files", .modelo = 161, .versao = 49, .firmware = 40,
         .desabilitados = {ITEM(ArquivosConcessionaria)}},
        {.nome = "161 sub 48, tag read", .modelo = 161, .versao = 48, .firmware = 10,
         .mostrados = {ITEM(MnimoseMximos1), ITEM(LabelDescricaoTag), ITEM(EditDescricaoTag), ITEM(LabelTC)},
         .ocultos = {ITEM(LabelMemoria)},
         .habilitados = {ITEM(LabelDescricaoTag)}, .desabilitados = {ITEM(EditDescricaoTag)},
         .etiqueta = QStringLiteral("ABCDEFGHIJKLMNO")},
        {.nome = "161 sub 48, tag unreadable: label and edit hidden", .modelo = 161, .versao = 48, .firmware = 10,
         .ocultos = {ITEM(LabelDescricaoTag), ITEM(EditDescricaoTag)}},
        {.nome = "161 sub 48, disconnected: label shown, edit left as it was", .modelo = 161, .versao = 48,
         .firmware = 10, .mostrados = {ITEM(LabelDescricaoTag)}, .visibilidadeIntocada = {ITEM(EditDescricaoTag)},
         .conectado = false},
        {.nome = "161 sub 50 fw 15: pause button", .modelo = 161, .versao = 50, .firmware = 15,
         .mostrados = {ITEM(BitBtnPausarArmazenamento)}, .habilitados = {ITEM(BitBtnPausarArmazenamento)}},
        {.nome = "161 sub 50 fw 14: no pause button", .modelo = 161, .versao = 50, .firmware = 14,
         .ocultos = {ITEM(BitBtnPausarArmazenamento)}, .desabilitados = {ITEM(BitBtnPausarArmazenamento)}},
        {.nome = "176 fw 89: no multi-tariff menu even with the flag", .modelo = 176, .versao = 0, .firmware = 89,
         .recursos = {1, 15},
         .mostrados = {ITEM(LabelSerial1), ITEM(EditSerial1), ITEM(BitBtnRelogio), ITEM(MenuMM), ITEM(LabelMemoria),
                       ITEM(PomekLerSpeedButtonAgregAgrup), ITEM(EditGravacao), ITEM(LabelMA)},
         .ocultos = {ITEM(menuCoilLinkCheck), ITEM(MenuMultitarifacao), ITEM(MultiTarifacaoLeitura), ITEM(LabelKE),
                     ITEM(EditKE),
                     ITEM(qualidadedeenergia), ITEM(BitBtnLerEventos), ITEM(menuForcaEnvioNuvem),
                     ITEM(LabelSerial2), ITEM(MenuEmulador), ITEM(MenuLog), ITEM(PomekLerSpeedButtonSolar)},
         .habilitados = {ITEM(MenuProgIP), ITEM(BitBtnLerMM)},
         .desabilitados = {ITEM(MenuProgIPviaMAC)},
         .canais = 20},
        {.nome = "176 fw 90 with the flag: multi-tariff menu and reading", .modelo = 176, .versao = 0,
         .firmware = 90, .recursos = {15}, .mostrados = {ITEM(MenuMultitarifacao), ITEM(MultiTarifacaoLeitura)}},
        {.nome = "176 fw 90 without the flag: menu only", .modelo = 176, .versao = 0, .firmware = 90,
         .mostrados = {ITEM(MenuMultitarifacao)}, .ocultos = {ITEM(MultiTarifacaoLeitura)}},
        {.nome = "176 fw 29: manual IP disabled too; no aggregation button", .modelo = 176, .versao = 0,
         .firmware = 29, .ocultos = {ITEM(PomekLerSpeedButtonAgregAgrup)},
         .desabilitados = {ITEM(MenuProgIP), ITEM(MenuProgIPviaMAC)}},
        {.nome = "176 disconnected: memory group hidden whatever the flags", .modelo = 176, .versao = 0,
         .firmware = 50, .recursos = {1, 11},
         .mostrados = {ITEM(BitBtnRelogio)},
         .ocultos = {ITEM(MenuMM), ITEM(LabelMemoria), ITEM(ScrollBoxMM), ITEM(EditGravacao)},
         .desabilitados = {ITEM(BitBtnLerMM)},
         .canais = -1, .conectado = false},
        {.nome = "176 element 11 without element 1: panel shown, memory menu hidden", .modelo = 176, .versao = 0,
         .firmware = 94, .recursos = {0, 11},
         .mostrados = {ITEM(LabelMemoria), ITEM(ScrollBoxMM), ITEM(LabelIA), ITEM(menuForcaEnvioNuvem)},
         .ocultos = {ITEM(MenuMM), ITEM(MenuMMConfigurar), ITEM(LabelMA)},
         .desabilitados = {ITEM(BitBtnLerMM)}},
        {.nome = "176 solar", .modelo = 176, .versao = 0, .firmware = 50,
         .mostrados = {ITEM(PomekLerSpeedButtonSolar)},
         .ocultos = {ITEM(LabelSerial2), ITEM(EditSerial2), ITEM(PomekLerSpeedButtonDelta), ITEM(PomekLerLabelKE),
                     ITEM(PomekLerEditKE), ITEM(AlteraOldLabelCorrente), ITEM(AlteraOldCheckBoxInverter)},
         .solar = true},
        {.nome = "242 fw 59: memory panel without its menu, no multi-tariff", .modelo = 242, .versao = 0,
         .firmware = 59, .recursos = {1},
         .mostrados = {ITEM(LabelMemoria), ITEM(ScrollBoxMM), ITEM(BitBtnRelogio), ITEM(LabelKE),
                       ITEM(menuForcaEnvioNuvem)},
         .ocultos = {ITEM(MenuMultitarifacao), ITEM(MenuMM), ITEM(LabelIA), ITEM(LabelTempo), ITEM(MenuMMConfigurar),
                     ITEM(EditGravacao), ITEM(LabelMA), ITEM(MenuDispAlarmes)},
         .desabilitados = {ITEM(BitBtnLerMM), ITEM(MenuEventos)},
         .canais = 20, .gravacao = ""},
        {.nome = "242 fw 60: multi-tariff and the memory group", .modelo = 242, .versao = 0, .firmware = 60,
         .recursos = {1, 15},
         .mostrados = {ITEM(MenuMultitarifacao), ITEM(MultiTarifacaoLeitura), ITEM(MenuMM), ITEM(LabelIA),
                       ITEM(MenuMMConfigurar)},
         .habilitados = {ITEM(BitBtnLerMM)}},
        {.nome = "247 fw 27: memory panel without its interval", .modelo = 247, .versao = 0, .firmware = 27,
         .mostrados = {ITEM(LabelMemoria), ITEM(BitBtnRelogio)},
         .ocultos = {ITEM(MenuMM), ITEM(LabelIA), ITEM(menuForcaEnvioNuvem)}},
        {.nome = "243 fw 20: no multi-tariff menu yet", .modelo = 243, .versao = 0, .firmware = 20,
         .recursos = {1}, .mostrados = {ITEM(LabelKE), ITEM(MenuSincronizar), ITEM(MenuMM), ITEM(LabelMA)},
         .ocultos = {ITEM(MenuMultitarifacao), ITEM(LabelHardware), ITEM(qualidadedeenergia)}},
        {.nome = "243 fw 21: multi-tariff menu", .modelo = 243, .versao = 0, .firmware = 21,
         .mostrados = {ITEM(MenuMultitarifacao)}},
        {.nome = "243 fw 22: hardware version", .modelo = 243, .versao = 0, .firmware = 22,
         .mostrados = {ITEM(LabelHardware), ITEM(EditVersaoHardware)}},
        {.nome = "246 fw 12: multi-tariff menu before its status register", .modelo = 246, .versao = 0,
         .firmware = 12, .mostrados = {ITEM(MenuMultitarifacao)}, .ocultos = {ITEM(LabelKE), ITEM(EditKE)}},
        {.nome = "245 fw 11: no multi-tariff menu", .modelo = 245, .versao = 0, .firmware = 11,
         .ocultos = {ITEM(MenuMultitarifacao)}},
        {.nome = "243 fw 34 with memory: fifty slots, linear mode", .modelo = 243, .versao = 0, .firmware = 34,
         .recursos = {1, 14}, .mostrados = {ITEM(menuCoilLinkCheck), ITEM(menuForcaEnvioNuvem)},
         .canais = 50, .gravacao = "Linear", .modoGravacao = 0x02},
        {.nome = "243 fw 33 without memory: twenty slots, group hidden", .modelo = 243, .versao = 0,
         .firmware = 33, .ocultos = {ITEM(MenuMM), ITEM(LabelMemoria), ITEM(EditGravacao), ITEM(LabelMA)},
         .desabilitados = {ITEM(BitBtnLerMM)}, .canais = 20},
        {.nome = "244 fw 27: DC model", .modelo = 244, .versao = 0, .firmware = 27, .recursos = {1},
         .mostrados = {ITEM(MenuMM), ITEM(LabelKE), ITEM(EditGravacao), ITEM(LabelMA), ITEM(menuForcaEnvioNuvem)},
         .ocultos = {ITEM(MenuSincronizar), ITEM(LabelTL), ITEM(EditTL), ITEM(MenuMultitarifacao),
                     ITEM(menuCoilLinkCheck)},
         .desabilitados = {ITEM(MenuMaxUI)},
         .canais = 50, .gravacao = "Circular"},
        {.nome = "68: TP and TC only", .modelo = 68, .versao = 0, .firmware = 0,
         .mostrados = {ITEM(LabelTC), ITEM(EditTC)},
         .ocultos = {ITEM(LabelKE), ITEM(EditKE), ITEM(LabelTL), ITEM(EditTL), ITEM(LabelTI), ITEM(EditTI)}},
        {.nome = "114 sub 82: TL shown, no TI", .modelo = 114, .versao = 82, .firmware = 0,
         .mostrados = {ITEM(LabelKE), ITEM(EditTL)}, .ocultos = {ITEM(LabelTI), ITEM(EditTI)}},
        {.nome = "116 sub 0: TI shown, no TL", .modelo = 116, .versao = 0, .firmware = 0,
         .mostrados = {ITEM(EditTI)}, .ocultos = {ITEM(EditTL)}},
        {.nome = "146: register mode linear; memory menu and panel, no quality menu", .modelo = 146, .versao = 16,
         .firmware = 30,
         .mostrados = {ITEM(EditGravacao), ITEM(LabelMA), ITEM(LabelMemoria), ITEM(MenuMM), ITEM(BitBtnRelogio),
                       ITEM(MenuProgIP)},
         .ocultos = {ITEM(qualidadedeenergia), ITEM(BitBtnLerEventos), ITEM(PomekLerSpeedButtonSolar)},
         .habilitados = {ITEM(MenuMemoConfig), ITEM(BitBtnLerMM), ITEM(MenuEnergias)},
         .desabilitados = {ITEM(ArquivosConcessionaria)},
         .gravacao = "Linear", .gravacaoCadastro = 1},
        {.nome = "146: unknown register mode hidden", .modelo = 146, .versao = 16, .firmware = 30,
         .ocultos = {ITEM(EditGravacao), ITEM(LabelMA)}, .gravacao = "", .gravacaoCadastro = 7},
        {.nome = "176 mode byte 0x02: circular (mask 4)", .modelo = 176, .versao = 0, .firmware = 66,
         .recursos = {1}, .gravacao = "Circular", .modoGravacao = 0x02},
        {.nome = "176 mode byte 0x04: linear", .modelo = 176, .versao = 0, .firmware = 66, .gravacao = "Linear",
         .modoGravacao = 0x04},
    };
    for (const Caso& c : casos) {
        // Adds the row's name to every failure in this pass of the loop, including those raised
        // inside Verificar and Conferir.
        SCOPED_TRACE(c.nome);
        EntradaRegras e = Entrada(c.modelo, c.versao, c.firmware, c.login);
        // The numbers index the array directly, so a row may only name elements that exist in it.
        for (int n : c.recursos)
            e.recursos[n] = 1;
        // One switch for both flags, so the table covers a device that is fully connected or fully
        // disconnected, not a mix of the two.
        e.conectado = e.conectadoEtiqueta = c.conectado;
        e.solar = c.solar;
        // The optional is handed over as it is, so a row without a mode byte reaches the rules as
        // a device that reported none, not as one that reported zero.
        e.modoGravacao = c.modoGravacao;
        e.gravacaoCadastro = c.gravacaoCadastro;
        e.etiqueta = c.etiqueta;
        // The previous device showed the menus a model may leave alone.
        const I r = Calcular(Anterior({&I::MenuEmulador, &I::qualidadedeenergia, &I::MenuMM, &I::MenuEventos,
                                       &I::MenuMemoConfig}),
                             e);
        // Because the previous state had MenuEmulador, MenuMM and qualidadedeenergia shown, a row
        // that expects one of them hidden proves that the rules hid it. For 161 sub 2, MenuMM has
        // to go from shown to hidden.
        Verificar(c, r);
        // These two captions are the same for every row, whatever the model, login or connection,
        // so they are checked here and not in the rows.
        EXPECT_EQ(r.TextoLabelTPFC, QStringLiteral("TP"));
        EXPECT_EQ(r.TextoLabelTC, QStringLiteral("TC"));
        // The tag text is compared only for rows that supply one. It has to come through whole:
        // the row for 161 sub 48 uses 15 characters.
        if (c.etiqueta) {
            EXPECT_EQ(r.TextoEtiqueta, *c.etiqueta);
        }
        // The title depends on the solar flag alone, not on the model. The space at the end of the
        // ordinary title is part of the expected text.
        EXPECT_EQ(r.TituloJanela, c.solar ? QStringLiteral("Fendro - Solar") : QStringLiteral("Xelorread TCP/IP v1.99 "));
        // The button gets a left position, 383, only for a solar device. Otherwise the rules must
        // give no position at all, which differs from giving 0.
        EXPECT_EQ(r.EsquerdaPomekLerSpeedButtonSolar, c.solar ? std::optional<int>(383) : std::nullopt);
    }
}

// Checks texts and the channel 7 background straight after CalcularItens, without the second
// stage, so these values have to be settled in the first.
TEST(RegrasJanelaPrincipal, TextosDoModelo) {
    // Hides the Caso of the enclosing namespace inside this test. The rows here are filled by
    // position, so the order of the fields matters.
    struct Caso {
        int modelo;
        int versao;
        int firmware;
        // Says whether the rules set the time caption to "minutos". False means they set no
        // caption.
        bool minutos;
        bool fundoCanal7;
    };
    // The two flags vary independently: 148 and 152 have both, 147 and 146 have neither, and 161,
    // 176, 242 and 244 have the caption without the background.
    const Caso casos[] = {
        {148, 1, 10, true, true}, {147, 1, 10, false, false}, {152, 1, 10, true, true}, {161, 2, 10, true, false},
        {176, 0, 50, true, false}, {242, 0, 60, true, false}, {244, 0, 20, true, false}, {146, 16, 30, false, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.modelo);
        const I r = CalcularItens(Anterior(), Entrada(c.modelo, c.versao, c.firmware));
        // Compares optional with optional, so the false rows require that no text was given. A
        // caption set to some other text would fail as well.
        EXPECT_EQ(r.TextoLabelTempo, c.minutos ? std::optional<QString>(QStringLiteral("minutos")) : std::nullopt);
        EXPECT_EQ(r.FundoCanal7, c.fundoCanal7);
    }
    // Sub-model 51 has its own firmware limit for the pause: 13 gives a caption and 12, checked at
    // the end, gives none. The table test finds the limit of sub-model 50 at 15.
    I r = CalcularItens(Anterior(), Entrada(161, 51, 13));
    EXPECT_EQ(r.TextoPausarArmazenamento, QStringLiteral("Pausar"));
    // Same device, with only the reported pause state changed. The caption names what a press
    // would do next, so paused storage gives "Liberar" and running storage gives "Pausar".
    EntradaRegras pausado = Entrada(161, 51, 13);
    pausado.armazenamentoPausado = true;
    r = CalcularItens(Anterior(), pausado);
    EXPECT_EQ(r.TextoPausarArmazenamento, QStringLiteral("Liberar"));
    // Tests that the optional holds no text. Below the limit the caption is left out, not set to
    // one of the two words.
    EXPECT_FALSE(CalcularItens(Anterior(), Entrada(161, 51, 12)).TextoPausarArmazenamento);
}

// A device of each example map, with what it reports (flags of RecursosDispositivo, solar).
struct DispositivoExemplo {
    // Names the device in the failure text, on either side of "after".
    const char* nome;
    int modelo, versao, firmware;
    std::vector<int> recursos;
    bool solar = false;
};
// Filled by position: name, model, sub-model, firmware, flag indexes, solar. The test that uses
// the table tries each device after each device, so a new row adds a whole row and column of pairs
// to the run.
const DispositivoExemplo kExemplos[] = {
    {"145/18", 145, 18, 10, {}},         {"146/16", 146, 16, 10, {}},        {"146/19", 146, 19, 10, {}},
    {"148/1", 148, 1, 23, {}},           {"152", 152, 255, 10, {}},          {"160", 160, 255, 30, {}},
    {"161", 161, 255, 40, {}},           {"161/39", 161, 39, 40, {}},        {"161/40", 161, 40, 40, {}},
    {"161/48", 161, 48, 42, {}},         {"161/49", 161, 49, 40, {}},        {"161/50", 161, 50, 150, {}},
    {"161/51", 161, 51, 130, {}},        {"176", 176, 255, 30, {0, 1, 11}},  {"176 solar", 176, 255, 50, {1}, true},
    {"242", 242, 255, 62, {1, 6, 15}},   {"247", 247, 255, 65, {1, 6}},      {"243", 243, 255, 30, {1, 14, 15}},
    {"245", 245, 255, 20, {1}},          {"246", 246, 255, 20, {0, 1, 11}},  {"248", 248, 255, 30, {1}},
    {"249", 249, 255, 20, {}},           {"250", 250, 255, 20, {1}},         {"244", 244, 255, 25, {1}},
    {"68", 68, 1, 10, {}},               {"96", 96, 255, 10, {}},
};

// The view as it runs for a device, both stages, over the state the controls are in.
I Selecionar(const I& atual, const DispositivoExemplo& d, Login login) {
    // Starts from the connected input of Entrada, so a difference between two selections cannot
    // come from the connection.
    EntradaRegras e = Entrada(d.modelo, d.versao, d.firmware, login);
    for (int n : d.recursos)
        e.recursos[n] = 1;
    e.solar = d.solar;
    // Mode byte and tag are the same for every example. A given device and login then always
    // produce the same input, and whatever differs between two results must come from the state
    // passed in.
    e.modoGravacao = 0x04;
    e.etiqueta = QStringLiteral("QGBT");
    return Calcular(atual, e);
}

// What a window showing the device hides from the operator, so that the device is selected
// again.
I OcultarPainel(I i) {
    // Works on its own copy, so the caller's state stays as it was. Only visibility is cleared and
    // the enabled state is kept; the next selection must show these controls again where the
    // device has them.
    for (Membro m : {&I::MenuMM, &I::qualidadedeenergia, &I::BitBtnRelogio})
        (i.*m).visivel = false;
    return i;
}

// Every control shows and enables for a device what it does when that device is the first one
// selected, whichever device was selected before it, also after a window hid the device panel;
// a hidden control's enabled state is not seen. Two start states (everything shown and enabled,
// everything hidden and disabled) expose a control the view left as it found it.
TEST(RegrasJanelaPrincipal, OEstadoDependeSoDoDispositivoSelecionado) {
    // Each control that differs, with the first sequence that shows it.
    std::map<std::string, std::string> diferentes;
    // With everything on, a control that should have been hidden but was skipped stays visible.
    // With everything off, one that should have been shown stays hidden. One start state alone
    // would miss half of these cases.
    for (const bool ligado : {true, false}) {
        I inicio;
        // Sets both properties of the control to the same value through one chained assignment.
        // The flags that record what the rules set are not touched.
        for (const Item& it : kTodos)
            (inicio.*it.membro).visivel = (inicio.*it.membro).habilitado = ligado;
        // Set in every pass because inicio is built anew for each start state. The marks do not
        // depend on the login being tried.
        for (Membro m : kRestritos)
            (inicio.*m).restrito = true;
        // Both selections of a pair use the same login, so the test covers a change of device and
        // not a change of login.
        for (const Login login : {Login::Normal, Login::Administrador, Login::Restrito}) {
            for (const DispositivoExemplo& d : kExemplos) {
                // The reference: the device selected straight from the start state. It is computed
                // once and compared with the results for every predecessor.
                const I primeiro = Selecionar(inicio, d, login);
                // Includes the device itself as its own predecessor, so selecting the same device
                // twice must also change nothing. The 26 examples give 676 pairs, and with 2 start
                // states, 3 logins and 2 paths the test makes 8112 comparisons.
                for (const DispositivoExemplo& antes : kExemplos) {
                    const I depois = Selecionar(Selecionar(inicio, antes, login), d, login);
                    // The same path with the panel hidden between the two selections, so the
                    // second one meets controls that the first one had left visible.
                    const I oculto = Selecionar(OcultarPainel(Selecionar(inicio, antes, login)), d, login);
                    // Goes over the two results by address, which avoids copying them and lets the
                    // failure text tell the paths apart by comparing pointers.
                    for (const I* r : {&depois, &oculto}) {
                        for (const Item& it : kTodos) {
                            const EstadoItem& a = primeiro.*it.membro;
                            // The dereference of r binds before the pointer-to-member operator, so
                            // this reads the control out of the result that r points to.
                            const EstadoItem& b = *r.*it.membro;
                            // A lambda, so the text is put together only when a control differs
                            // and not in each of the many passes that agree.
                            const auto onde = [&] {
                                return std::string(d.nome) + " after " + antes.nome +
                                       (r == &oculto ? " and a hidden panel: " : ": ") + it.nome;
                            };
                            // The enabled state counts only while the control is shown. Hidden in
                            // both results with enabled true in one and false in the other is no
                            // difference; shown in both with the same values is a difference.
                            if (b.visivel != a.visivel || (a.visivel && b.habilitado != a.habilitado))
                                diferentes.try_emplace(it.nome, onde());
                        }
                        // The title is not a control and so is not in kTodos. It is compared here
                        // because a solar device changes it and the next device has to put it
                        // back.
                        if (r->TituloJanela != primeiro.TituloJanela)
                            diferentes.try_emplace("TituloJanela", std::string(d.nome) + " after " + antes.nome);
                    }
                }
            }
        }
    }
    // Reports after all passes, one failure per control with its first sequence. A control that
    // differs in hundreds of pairs gives one line, and the map lists them by name.
    for (const auto& [item, onde] : diferentes)
        ADD_FAILURE() << item << " depends on the previous device: " << onde;
}

// The maximum-demand boxes of the reset window follow its demand boxes: enabled for every
// device, whatever the previous device left.
TEST(RegrasJanelaPrincipal, CaixasDeMaximaDemandaSeguemAsDeDemanda) {
    // The two demand boxes start with opposite states and swap in the second pass, so each box is
    // tried from both. A maximum-demand box that copied the old state instead of the new one would
    // come out disabled in one of the passes.
    for (const bool antes : {false, true}) {
        I anterior = Anterior();
        anterior.ZerarUmCheckBoxDA.habilitado = antes;
        anterior.ZerarUmCheckBoxDS.habilitado = !antes;
        // Four models with the same sub-model and firmware, each computed from the same unchanged
        // previous state.
        for (const int modelo : {146, 147, 176, 242}) {
            const I r = CalcularItens(anterior, Entrada(modelo, 2, 10));
            // Checked first because the maximum-demand boxes follow these two: if this fails, the
            // failures below are its consequence.
            EXPECT_TRUE(r.ZerarUmCheckBoxDA.habilitado && r.ZerarUmCheckBoxDS.habilitado) << modelo;
            EXPECT_TRUE(r.ZerarUmCheckBoxMDA.habilitado) << modelo;
            EXPECT_TRUE(r.ZerarUmCheckBoxMDS.habilitado) << modelo;
        }
    }
}

// A menu item reports itself disabled while hidden, so an item that follows it does too.
TEST(RegrasJanelaPrincipal, ItemQueSegueOutroVeOEstadoDoItemOculto) {
    // Anterior leaves both menu items shown and disabled. The loop turns that around to hidden and
    // enabled, the one combination in which the stored state and the reported state disagree.
    I anterior = Anterior();
    for (EstadoItem* c : {&anterior.MenuMemoConfig, &anterior.MenuEventos}) {
        c->visivel = false;
        c->habilitado = true;   // as set, not as a hidden item reports it
    }
    // Runs the first stage alone, since that is where the two following controls take their state
    // from the menu items.
    const I r = CalcularItens(anterior, Entrada(146, 16, 30));
    // MenuMemoZerar follows MenuMemoConfig. Copying the stored true would enable it; taking the
    // state as a hidden item reports it gives false.
    EXPECT_FALSE(r.MenuMemoZerar.habilitado);
    // Here the state that is followed becomes a visibility: MenuEventos counts as disabled while
    // hidden, so the button that depends on it is not shown.
    EXPECT_FALSE(r.BitBtnLerEventos.visivel);
}

// Sweeps 18 models, 9 sub-models and 6 firmwares, 972 combinations, many of which need not match a
// real device. The rule has to hold for any numbers, so the test does not pick likely ones.
TEST(RegrasJanelaPrincipal, AcessoRestritoNuncaHabilitaOsControlesDoLogin) {
    for (int modelo : {68, 114, 144, 146, 147, 148, 150, 152, 160, 161, 176, 242, 243, 244, 245, 246, 247, 250}) {
        for (int versao : {0, 1, 2, 5, 17, 19, 48, 50, 255}) {
            for (int firmware : {0, 10, 29, 60, 90, 99}) {
                EntradaRegras e = Entrada(modelo, versao, firmware, Login::Restrito);
                // Taken by reference, since a copy would leave the array unchanged. With every
                // flag set, a rule that enables a control because of a resource gets its chance to
                // do so.
                for (uint8_t& r : e.recursos)
                    r = 1;
                // The previous device (before the restricted login) had them all enabled.
                const I anterior = Anterior(std::vector<Membro>(std::begin(kRestritos), std::end(kRestritos)));
                const I r = Calcular(anterior, e);
                for (Membro m : kRestritos) {
                    const EstadoItem& c = r.*m;
                    // A control the rules did not set is passed over: Anterior had enabled it, so
                    // its value would say nothing about what the rules decided.
                    if (c.habilitadoDefinido) {
                        EXPECT_FALSE(c.habilitado) << modelo << "/" << versao << "/" << firmware;
                    }
                }
                // The same device with the normal login does enable some of them.
                e.acessoRestrito = false;
                // Same previous state and same input except for the login flag, so a different
                // result can only come from the login. Without this, rules that never enabled
                // anything would also pass the checks above.
                const I normal = Calcular(anterior, e);
                // Enabled for every model but 244, whatever the sub-model and firmware. This holds
                // for 160 too, where the table test expects the item hidden: the two properties
                // are decided apart.
                EXPECT_EQ(normal.MenuMaxUI.habilitado, modelo != 244) << modelo;
            }
        }
    }
}

// The storage-pause read failed: the view stops before the button, the flags and the slots.
TEST(RegrasJanelaPrincipal, FalhaNaPausaParaAntesDoBotao) {
    // Firmware 15 is the lowest that the table test shows with the pause button for sub-model 50,
    // so the rules do reach the pause step and the failure has something to stop.
    EntradaRegras e = Entrada(161, 50, 15);
    e.falhaPausa = true;
    const I r = CalcularItens(Anterior(), e);
    // Both flags must be unset, which is not the same as hidden and disabled: the button is to
    // stay as it was found.
    EXPECT_FALSE(r.BitBtnPausarArmazenamento.visivelDefinido);
    EXPECT_FALSE(r.BitBtnPausarArmazenamento.habilitadoDefinido);
    EXPECT_FALSE(r.TextoPausarArmazenamento);
    // The slot count is worked out after the pause step, so here it stays 0. That differs from the
    // -1 the table test expects when the slots were worked out and none is offered.
    EXPECT_EQ(r.CanaisMM, 0);
    // The steps before it did run.
    EXPECT_TRUE(r.LabelTC.visivelDefinido);
    // Together with LabelTC this fixes the order of the steps: the transformer fields and the
    // memory read item are set before the pause step. Moving the pause earlier would break these
    // checks.
    EXPECT_TRUE(r.MenuMemoLer.habilitadoDefinido);
    // A model without the pause is not stopped by the flag.
    e.modelo = 160;
    // falhaPausa is still true and only the model has changed. A count other than 0 shows that the
    // rules went on to the slots.
    EXPECT_NE(CalcularItens(Anterior(), e).CanaisMM, 0);
}

} // namespace
