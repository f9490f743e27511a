// The IoT quantity catalogues: groups of entries and, for each family, the groups it offers
// under its firmware and feature conditions. The first four characters of an entry are the
// quantity's code (its offset in the input-register map, except on the older Tavik).
#include "programming/RegrasIot.h"

#include <span>

namespace alteracao {

namespace {

using Grupo = std::span<const char* const>;

// The first four characters must stay digits, because Montar reads the code back from the text to
// apply exclusions. Codes run in steps of two, and the gaps 0018, 0028, 0030 and 0032 are filled
// by kVMais. kLumbra, kAC and kTavik share this group, so an edit here reaches all three.
const char* const kV[] = {
    "0002 - Tensão Trifásica (V)", "0004 - Tensão Fase/Fase (A-B)", "0006 - Tensão Fase/Fase (B-C)",
    "0008 - Tensão Fase/Fase (C-A)", "0010 - Tensão Linha 1 (V)", "0012 - Tensão Linha 2 (V)",
    "0014 - Tensão Linha 3 (V)", "0016 - Corrente Trifásica (A)", "0020 - Corrente Linha 1 (A)",
    "0022 - Corrente Linha 2 (A)", "0024 - Corrente Linha 3 (A)", "0026 - Freqüência Linha 1(Hz)",
    "0034 - Potência Ativa Trifásica (W)", "0036 - Potência Ativa Linha 1 (W)", "0038 - Potência Ativa Linha 2 (W)",
    "0040 - Potência Ativa Linha 3 (W)", "0042 - Potência Reativa Trifásica (VAr)",
    "0044 - Potência Reativa Linha 1 (VAr)", "0046 - Potência Reativa Linha 2 (VAr)",
    "0048 - Potência Reativa Linha 3 (VAr)", "0050 - Potência Aparente Trifásica (VA)",
    "0052 - Potência Aparente Linha 1 (VA)", "0054 - Potência Aparente Linha 2 (VA)",
    "0056 - Potência Aparente Linha 3 (VA)", "0058 - Fator de Potência Trifásico", "0060 - Fator de Potência Linha 1",
    "0062 - Fator de Potência Linha 2", "0064 - Fator de Potência Linha 3",
};
// Offered only through kLumbra, which lists it straight after kV; the result is not sorted by
// code, so 0018 comes after 0064 there.
const char* const kVMais[] = {
    "0018 - Corrente de Neutro (A)", "0028 - Freqüência Linha 2(Hz)", "0030 - Freqüência Linha 3(Hz)",
    "0032 - Freqüência Linha 1(IEC - 10s)", "0066 - Fator de Pot. Trifásico - Desloc",
    "0068 - Fator de Pot. Linha 1 - Desloc", "0070 - Fator de Pot. Linha 2 - Desloc",
    "0072 - Fator de Pot. Linha 3 - Desloc",
};
// Group I in four parts, which the families take under different conditions.
const char* const kContadores[] = {"0094 - Contador da EDP-1", "0096 - Contador da EDP-2", "0098 - Contador da EDP-3"};
// One code per state, without the step of two used for the counters. kTavik leaves out 0112 and
// 0114 by code, so renumbering either entry would bring it back into that list.
const char* const kEstados[] = {"0110 - Status da EDP-1", "0111 - Status da EDP-2", "0112 - Status da EDP-3",
                                "0113 - Status da SD-1", "0114 - Status da SD-2"};
const char* const kLarguras[] = {"0130 - Largura do último pulso da EDP-1 (Segundos)",
                                 "0131 - Largura do último pulso da EDP-2 (Segundos)",
                                 "0132 - Largura do último pulso da EDP-3 (Segundos)"};
const char* const kCarga[] = {"0150 - Status da carga", "0160 - Horímetro"};
// Order matters: kLumbra takes only the first eight entries, 0200 to 0214. An entry inserted among
// them would push 0214 out of that family's list.
const char* const kE[] = {
    "0200 - Energia Ativa Positiva (kWh)", "0202 - Energia Reativa Positiva(kVArh)", "0204 - Energia Ativa Negativa (kWh)",
    "0206 - Energia Reativa Negativa (kVArh)", "0208 - Máxima Demanda Ativa (kW)", "0210 - Demanda Ativa (kW)",
    "0212 - Máxima Demanda Aparente (kVA)", "0214 - Demanda Aparente (kVA)", "0216 - Máxima Demanda Reativa (kVAr)",
    "0218 - Demanda Reativa (kVAr)", "0220 - Máxima Demanda Corrente (A)", "0222 - Demanda Corrente (A)",
    "0224 - Energia Aparente (kVAh)",
};
// Each phase has four energies, and phase n starts at 1200 + 8 (n - 1), so phase 3 starts at 1216.
// The three apparent energies follow from 1224.
const char* const kF[] = {
    "1200 - Energia Ativa Positiva Fase 1 (KWh)", "1202 - Energia Reativa Positiva Fase 1 (KVArh)",
    "1204 - Energia Ativa Negativa Fase 1 (KWh)", "1206 - Energia Reativa Negativa Fase 1 (KVArh)",
    "1208 - Energia Ativa Positiva Fase 2 (KWh)", "1210 - Energia Reativa Positiva Fase 2 (KVArh)",
    "1212 - Energia Ativa Negativa Fase 2 (KWh)", "1214 - Energia Reativa Negativa Fase 2 (KVArh)",
    "1216 - Energia Ativa Positiva Fase 3 (KWh)", "1218 - Energia Reativa Positiva Fase 3 (KVArh)",
    "1220 - Energia Ativa Negativa Fase 3 (KWh)", "1222 - Energia Reativa Negativa Fase 3 (KVArh)",
    "1224 - Energia Aparente Fase 1", "1226 - Energia Aparente Fase 2", "1228 - Energia Aparente Fase 3",
};
// The totals come first, then four energies per phase from 0310 + 8 (n - 1): phase 2 starts at
// 0318. The apparent energies per phase close the group from 0334.
const char* const kD[] = {
    "0300 - Delta Energia Ativa Positiva (kWh)", "0302 - Delta Energia Reativa Positiva(kVArh)",
    "0304 - Delta Energia Ativa Negativa (kWh)", "0306 - Delta Energia Reativa Negativa (kVArh)",
    "0308 - Delta Energia Aparente (kVAh)", "0310 - Delta Energia Ativa Positiva Fase 1 (KWh)",
    "0312 - Delta Energia Reativa Positiva Fase 1 (KVArh)", "0314 - Delta Energia Ativa Negativa Fase 1 (KWh)",
    "0316 - Delta Energia Reativa Negativa Fase 1 (KVArh)", "0318 - Delta Energia Ativa Positiva Fase 2 (KWh)",
    "0320 - Delta Energia Reativa Positiva Fase 2 (KVArh)", "0322 - Delta Energia Ativa Negativa Fase 2 (KWh)",
    "0324 - Delta Energia Reativa Negativa Fase 2 (KVArh)", "0326 - Delta Energia Ativa Positiva Fase 3 (KWh)",
    "0328 - Delta Energia Reativa Positiva Fase 3 (KVArh)", "0330 - Delta Energia Ativa Negativa Fase 3 (KWh)",
    "0332 - Delta Energia Reativa Negativa Fase 3 (KVArh)", "0334 - Delta Energia Aparente Fase 1 (kVAh)",
    "0336 - Delta Energia Aparente Fase 2 (kVAh)", "0338 - Delta Energia Aparente Fase 3 (kVAh)",
};
// The same codes as the first four entries of kD but with other wording, so it is a table of its
// own and not a shortened kD.
const char* const kDLumbra[] = {
    "0300 - Delta de Energia Ativa Positiva (kWh)", "0302 - Delta de Energia Reativa Positiva(kVArh)",
    "0304 - Delta de Energia Ativa Negativa (kWh)", "0306 - Delta de Energia Reativa Negativa (kVArh)",
};
const char* const kQ[] = {
    "3000 - THD Tensão Linha 1", "3001 - THD Tensão Linha 2", "3002 - THD Tensão Linha 3",
    "3003 - THD Corrente Linha 1", "3004 - THD Corrente Linha 2", "3005 - THD Corrente Linha 3",
    "9000 - Temperatura", "9020 - Entrada Analógica 1", "9024 - Entrada Analógica 2",
};
const char* const kP[] = {"6000 - Valor Parcial Controle Consumo G1", "6002 - Valor Parcial Controle Consumo G2",
                          "6004 - Valor Parcial Controle Consumo G3"};

// The older Tavik numbers its quantities one by one.
const char* const kTavikAntigoV[] = {
    "0000 - Tensão Trifásica (V)", "0001 - Tensão Fase/Fase (A-B)", "0002 - Tensão Fase/Fase (B-C)",
    "0003 - Tensão Fase/Fase (C-A)", "0004 - Tensão Linha 1 (V)", "0005 - Tensão Linha 2 (V)",
    "0006 - Tensão Linha 3 (V)", "0007 - Corrente Trifásica (A)", "0009 - Corrente Linha 1 (A)",
    "0010 - Corrente Linha 2 (A)", "0011 - Corrente Linha 3 (A)", "0012 - Freqüência Linha 1(Hz)",
    "0016 - Potência Ativa Trifásica (W)", "0017 - Potência Ativa Linha 1 (W)", "0018 - Potência Ativa Linha 2 (W)",
    "0019 - Potência Ativa Linha 3 (W)", "0020 - Potência Reativa Trifásica (VAr)",
    "0021 - Potência Reativa Linha 1 (VAr)", "0022 - Potência Reativa Linha 2 (VAr)",
    "0023 - Potência Reativa Linha 3 (VAr)", "0024 - Potência Aparente Trifásica (VA)",
    "0025 - Potência Aparente Linha 1 (VA)", "0026 - Potência Aparente Linha 2 (VA)",
    "0027 - Potência Aparente Linha 3 (VA)", "0028 - Fator de Potência Trifásico", "0029 - Fator de Potência Linha 1",
    "0030 - Fator de Potência Linha 2", "0031 - Fator de Potência Linha 3",
};
// Here the code advances by one per counter: 0095 is the counter that kContadores lists as 0096.
const char* const kTavikAntigoContadores[] = {"0094 - Contador da EDP-1", "0095 - Contador da EDP-2"};
const char* const kTavikAntigoEstados[] = {"0110 - Status da EDP-1", "0111 - Status da EDP-2", "0113 - Status da SD-1"};
// The code here is 200 + (kE code - 200) / 2, so 0210 in kE becomes 0205. The same number
// therefore means different things: 0204 is negative active energy in kE and maximum active demand
// here. A code can be read only together with the catalogue it came from.
const char* const kTavikAntigoE[] = {
    "0200 - Energia Ativa Positiva (kWh)", "0201 - Energia Reativa Positiva(kVArh)", "0202 - Energia Ativa Negativa (kWh)",
    "0203 - Energia Reativa Negativa (kVArh)", "0204 - Máxima Demanda Ativa (kW)", "0205 - Demanda Ativa (kW)",
    "0206 - Máxima Demanda Aparente (kVA)", "0207 - Demanda Aparente (kVA)", "0208 - Máxima Demanda Reativa (kVAr)",
    "0209 - Demanda Reativa (kVAr)", "0210 - Máxima Demanda Corrente (A)", "0211 - Demanda Corrente (A)",
};
// Kept apart from kTavikAntigoE because it needs firmware 15, while the other energies have no
// condition.
const char* const kTavikAntigoAparente[] = {"0212 - Energia Aparente (kVAh)"};
// Halves the offsets of kF in the same way: phase n starts at 1200 + 4 (n - 1), so phase 2 starts
// at 1204.
const char* const kTavikAntigoF[] = {
    "1200 - Energia Ativa Positiva Fase 1 (KWh)", "1201 - Energia Reativa Positiva Fase 1 (KVArh)",
    "1202 - Energia Ativa Negativa Fase 1 (KWh)", "1203 - Energia Reativa Negativa Fase 1 (KVArh)",
    "1204 - Energia Ativa Positiva Fase 2 (KWh)", "1205 - Energia Reativa Positiva Fase 2 (KVArh)",
    "1206 - Energia Ativa Negativa Fase 2 (KWh)", "1207 - Energia Reativa Negativa Fase 2 (KVArh)",
    "1208 - Energia Ativa Positiva Fase 3 (KWh)", "1209 - Energia Reativa Positiva Fase 3 (KVArh)",
    "1210 - Energia Ativa Negativa Fase 3 (KWh)", "1211 - Energia Reativa Negativa Fase 3 (KVArh)",
    "1212 - Energia Aparente Fase 1", "1213 - Energia Aparente Fase 2", "1214 - Energia Aparente Fase 3",
};

// The complete DC catalogue in one table. From 0300 on each quantity takes a block of ten codes,
// with the total first and channels 1 to 3 at +2, +4 and +6: 0340 is the total and 0344 channel 2.
// Some codes repeat AC ones with another meaning, such as 0300, a demand here and an energy delta
// in kD.
const char* const kDC[] = {
    "0002 - Tensão Canal 1 (V)", "0006 - Corrente Total (A)", "0010 - Corrente do Canal 1 (A)",
    "0012 - Corrente do Canal 2 (A)", "0014 - Corrente do Canal 3 (A)", "0018 - Potência Total Importada (W)",
    "0020 - Potência Total Exportada (W)", "0022 - Potência do Canal 1 (W)", "0024 - Potência do Canal 2 (W)",
    "0026 - Potência do Canal 3 (W)", "0094 - Contador da EDP-1", "0096 - Contador da EDP-2", "0098 - Contador da EDP-3",
    "0110 - Status da EDP1", "0111 - Status da EDP2", "0112 - Status da EDP3", "0113 - Status da Saída 1",
    "0114 - Status da Saída 2", "0130 - Largura do pulso EDP-1", "0131 - Largura do pulso EDP-2",
    "0132 - Largura do pulso EDP-3", "0150 - Status da carga 1", "0151 - Status da carga 2", "0152 - Status da carga 3",
    "0160 - Horímetro da Carga 1", "0162 - Horímetro da Carga 2", "0164 - Horímetro da Carga 3",
    "0200 - Energia Total Importada (kWh)", "0202 - Energia Total Exportada (kWh)",
    "0204 - Energia Importada Canal 1 (kWh)", "0206 - Energia Importada Canal 2 (kWh)",
    "0208 - Energia Importada Canal 3 (kWh)", "0212 - Energia Exportada Canal 1 (kWh)",
    "0214 - Energia Exportada Canal 2 (kWh)", "0216 - Energia Exportada Canal 3 (kWh)", "0220 - Energia Total (kWh)",
    "0222 - Energia Total Canal 1 (kWh)", "0224 - Energia Total Canal 2 (kWh)", "0226 - Energia Total Canal 3 (kWh)",
    "0230 - Energia da Rede (kWh)", "0232 - Energia da Rede Canal 1 (kWh)", "0234 - Energia da Rede Canal 2 (kWh)",
    "0236 - Energia da Rede Canal 3 (kWh)", "0240 - Carga Total Importada (Ah)", "0242 - Carga Total Exportada (Ah)",
    "0244 - Carga Total Importada Canal 1 (Ah)", "0246 - Carga Total Importada Canal 2 (Ah)",
    "0248 - Carga Total Importada Canal 3 (Ah)", "0252 - Carga Exportada Canal 1 (Ah)",
    "0254 - Carga Exportada Canal 2 (Ah)", "0256 - Carga Exportada Canal 3 (Ah)", "0260 - Carga Total (Ah)",
    "0262 - Carga Total Canal 1 (Ah)", "0264 - Carga Total Canal 2 (Ah)", "0266 - Carga Total Canal 3 (Ah)",
    "0270 - Carga da Rede  (Ah)", "0272 - Carga da Rede Canal 1 (Ah)", "0274 - Carga da Rede Canal 2 (Ah)",
    "0276 - Carga da Rede Canal 3 (Ah)", "0300 - Demanda de Potência Importada  (W)",
    "0302 - Demanda de Potência Importada no Canal 1 (W)", "0304 - Demanda de Potência Importada no Canal 2 (W)",
    "0306 - Demanda de Potência Importada no Canal 3 (W)", "0310 - Demanda de Potência Exportada (W)",
    "0312 - Demanda de Potência Exportada no Canal 1 (W)", "0314 - Demanda de Potência Exportada no Canal 2 (W)",
    "0316 - Demanda de Potência Exportada no Canal 3 (W)", "0320 - Demanda de Corrente Importada (A)",
    "0322 - Demanda de Corrente Importada no Canal 1 (A)", "0324 - Demanda de Corrente Importada no Canal 2 (A)",
    "0326 - Demanda de Corrente Importada no Canal 3 (A)", "0330 - Demanda de Corrente Exportada (A)",
    "0332 - Demanda de Corrente Exportada no Canal 1 (A)", "0334 - Demanda de Corrente Exportada no Canal 2 (A)",
    "0336 - Demanda de Corrente Exportada no Canal 3 (A)", "0340 - Máxima Demanda de Potência Importada (W)",
    "0342 - Máxima Demanda de Potência Importada no Canal 1 (W)",
    "0344 - Máxima Demanda de Potência Importada no Canal 2 (W)",
    "0346 - Máxima Demanda de Potência Importada no Canal 3 (W)", "0350 - Máxima Demanda de Potência Exportada (W)",
    "0352 - Máxima Demanda de Potência Exportada no Canal 1 (W)",
    "0354 - Máxima Demanda de Potência Exportada no Canal 2 (W)",
    "0356 - Máxima Demanda de Potência Exportada no Canal 3 (W)", "0360 - Máxima Demanda de Corrente Importada (A)",
    "0362 - Máxima Demanda de Corrente Importada no Canal 1 (A)",
    "0364 - Máxima Demanda de Corrente Importada no Canal 2 (A)",
    "0366 - Máxima Demanda de Corrente Importada no Canal 3 (A)", "0370 - Máxima Demanda de Corrente Exportada (A)",
    "0372 - Máxima Demanda de Corrente Exportada no Canal 1 (A)",
    "0374 - Máxima Demanda de Corrente Exportada no Canal 2 (A)",
    "0376 - Máxima Demanda de Corrente Exportada no Canal 3 (A)",
};

// The texts repeat those in kV and kE character by character; a wording changed there must be
// changed here too for the lists to keep agreeing.
const char* const kPadrao[] = {
    "0002 - Tensão Trifásica (V)", "0010 - Tensão Linha 1 (V)", "0012 - Tensão Linha 2 (V)",
    "0014 - Tensão Linha 3 (V)", "0016 - Corrente Trifásica (A)", "0020 - Corrente Linha 1 (A)",
    "0022 - Corrente Linha 2 (A)", "0024 - Corrente Linha 3 (A)", "0026 - Freqüência Linha 1(Hz)",
    "0034 - Potência Ativa Trifásica (W)", "0042 - Potência Reativa Trifásica (VAr)",
    "0050 - Potência Aparente Trifásica (VA)", "0058 - Fator de Potência Trifásico",
    "0200 - Energia Ativa Positiva (kWh)", "0202 - Energia Reativa Positiva(kVArh)",
    "0204 - Energia Ativa Negativa (kWh)", "0206 - Energia Reativa Negativa (kVArh)", "0210 - Demanda Ativa (kW)",
    "0214 - Demanda Aparente (kVA)", "0218 - Demanda Reativa (kVAr)",
};
// A subset of kPadrao, ten of its twenty entries: the per-line voltages and currents, the
// three-phase power factor and three energies.
const char* const kPadraoLora[] = {
    "0010 - Tensão Linha 1 (V)", "0012 - Tensão Linha 2 (V)", "0014 - Tensão Linha 3 (V)",
    "0020 - Corrente Linha 1 (A)", "0022 - Corrente Linha 2 (A)", "0024 - Corrente Linha 3 (A)",
    "0058 - Fator de Potência Trifásico", "0200 - Energia Ativa Positiva (kWh)",
    "0202 - Energia Reativa Positiva(kVArh)", "0204 - Energia Ativa Negativa (kWh)",
};

// The tariff groups: for period p (1, 2), post t and quantity q the code is
// base + 100 (p - 1) + 12 t + 2 q.
struct Tarifas {
    int base;
    // AdicionarTarifas pairs word q with unit q and with the code offset 2 q, so the order cannot
    // change on its own.
    const char* palavras[6];
};
const Tarifas kTarifasLumbra{5100,
                             {"Energia Ativa Pos.", "Energia Reativa Pos.", "Energia Ativa Neg.", "Energia Reativa Neg.",
                              "Max. Demanda Ativa", "Demanda Ativa"}};
const Tarifas kTarifas{4100,
                       {"E. Ativa Pos.", "E. Reativa Pos.", "E. Ativa Neg.", "E. Reativa Neg.", "Max. Demanda Ativa",
                        "Demanda Ativa"}};

// Appends 2 periods × 4 posts × 6 quantities = 48 entries. With base 4100, period 2, post index 1
// and quantity index 4 the code is 4100 + 100 + 12 + 8 = 4220, and the text "4220 - Max. Demanda
// Ativa Ponta B P2 (kW)".
void AdicionarTarifas(QStringList& l, const Tarifas& t) {
    static const char* const kPostos[] = {"Ponta A", "Ponta B", "Reservado C", "Reservado D"};
    static const char* const kUnidades[] = {"(kWh)", "(kVArh)", "(kWh)", "(kVArh)", "(kW)", "(kW)"};
    // One period fills offsets 0 to 46, so the step of 100 between periods keeps the codes
    // distinct. Zero padding to width 4 gives the same code form as the fixed tables.
    for (int p = 1; p <= 2; ++p)
        for (int posto = 0; posto < 4; ++posto)
            for (int q = 0; q < 6; ++q)
                l << QStringLiteral("%1 - %2 %3 P%4 %5")
                         .arg(t.base + 100 * (p - 1) + 12 * posto + 2 * q, 4, 10, QLatin1Char('0'))
                         .arg(QString::fromUtf8(t.palavras[q]), QString::fromUtf8(kPostos[posto]))
                         .arg(p)
                         .arg(QString::fromUtf8(kUnidades[q]));
}

// One row of a catalogue: a group (or its first `quantos` entries) under a condition.
enum class Quando { Sempre, Firmware, EstadosLumbra, Tarifa, Consumo };
// The tables fill these fields by position, so their order must stay. The list in fora refers to
// its values without owning them; the constant tables below keep them alive for the whole run,
// which a Linha built in a passing expression would not.
struct Linha {
    Grupo grupo;
    Quando quando = Quando::Sempre;
    int firmware = 0;             // Quando::Firmware: from this firmware
    // Must not exceed the group's size, since Montar indexes up to this number without checking
    // it.
    int quantos = 0;              // 0: the whole group
    std::initializer_list<int> fora = {};   // codes left out
    // When set, Montar generates the tariff entries and ignores grupo, quantos and fora, which is
    // why such rows leave the group empty.
    const Tarifas* tarifas = nullptr;       // Quando::Tarifa
};

// Row order is the order of the resulting list. The states and pulse widths appear for version 3
// on any firmware, otherwise from 64. With version 1 and firmware 65 the list has them but lacks
// the load group (66) and the deltas (71).
const Linha kLumbra[] = {
    {kV}, {kVMais}, {kContadores},
    {kEstados, Quando::EstadosLumbra}, {kLarguras, Quando::EstadosLumbra},
    {kCarga, Quando::Firmware, 66}, {kE, Quando::Sempre, 0, 8},
    {kDLumbra, Quando::Firmware, 71}, {kQ},
    {{}, Quando::Tarifa, 0, 0, {}, &kTarifasLumbra}, {kP, Quando::Consumo},
};
// No row depends on firmware or version; only the tariff and consumption flags change this list.
const Linha kAC[] = {
    {kV}, {kContadores}, {kEstados}, {kLarguras}, {kCarga}, {kE}, {kF}, {kD},
    {{}, Quando::Tarifa, 0, 0, {}, &kTarifas}, {kP, Quando::Consumo},
};
// Chosen from firmware 25 on. Firmware 30 therefore has the deltas (28) but not yet the pulse
// widths (36). The exclusions remove the EDP-3 and SD-2 entries from the shared groups.
const Linha kTavik[] = {
    {kV}, {kContadores, Quando::Sempre, 0, 0, {98}}, {kEstados, Quando::Sempre, 0, 0, {112, 114}},
    {kLarguras, Quando::Firmware, 36, 0, {132}}, {kCarga}, {kE}, {kF}, {kD, Quando::Firmware, 28},
    {{}, Quando::Tarifa, 0, 0, {}, &kTarifas}, {kP, Quando::Consumo},
};
// Chosen below firmware 25. Firmware 17 gets the counters and apparent energy (15) but neither the
// states nor the per-phase energies (20). No row looks at the tariff or consumption flags.
const Linha kTavikAntigo[] = {
    {kTavikAntigoV}, {kTavikAntigoContadores, Quando::Firmware, 15}, {kTavikAntigoEstados, Quando::Firmware, 20},
    {kTavikAntigoE}, {kTavikAntigoAparente, Quando::Firmware, 15}, {kTavikAntigoF, Quando::Firmware, 20},
};
// A single unconditional row, so version, firmware and both flags have no effect on this family.
const Linha kLumbraDC[] = {{kDC}};

// Walks the rows in order, tests each row's condition and appends the entries that pass. An empty
// span gives an empty list.
QStringList Montar(std::span<const Linha> linhas, int versao, int firmware, bool tarifa, bool consumo) {
    QStringList l;
    for (const Linha& linha : linhas) {
        bool vale = true;
        switch (linha.quando) {
        case Quando::Sempre: break;
        case Quando::Firmware: vale = firmware >= linha.firmware; break;
        case Quando::EstadosLumbra: vale = versao == 3 || firmware >= 64; break;
        case Quando::Tarifa: vale = tarifa; break;
        case Quando::Consumo: vale = consumo; break;
        }
        if (!vale)
            continue;
        // The test is on the pointer and not on quando, so a tariff row must also carry
        // Quando::Tarifa to obey the flag.
        if (linha.tarifas) {
            AdicionarTarifas(l, *linha.tarifas);
            continue;
        }
        const size_t n = linha.quantos > 0 ? size_t(linha.quantos) : linha.grupo.size();
        for (size_t i = 0; i < n; ++i) {
            // The exclusion works on the code parsed from the text: with fora {98}, "0098 -
            // Contador da EDP-3" is skipped. An empty fora keeps everything.
            const QString texto = QString::fromUtf8(linha.grupo[i]);
            if (std::find(linha.fora.begin(), linha.fora.end(), CodigoEntradaIot(texto)) == linha.fora.end())
                l << texto;
        }
    }
    return l;
}

QStringList Textos(Grupo g) {
    QStringList l;
    for (const char* t : g)
        l << QString::fromUtf8(t);
    return l;
}

} // namespace

QStringList CatalogoIot(int modelo, int versao, int firmware, bool tarifa, bool consumo) {
    // Stays empty for a model that none of the tests below matches, which then gives an empty
    // catalogue and no error.
    std::span<const Linha> linhas;
    // The single models are tested first because 244 and 247 also fall in the range 243 to 250.
    // What is left for kAC is 243, 245, 246 and 248 to 250.
    if (modelo == 176)
        linhas = kLumbra;
    else if (modelo == 244)
        linhas = kLumbraDC;
    else if (modelo == 242 || modelo == 247)
        linhas = firmware >= 25 ? std::span<const Linha>(kTavik) : std::span<const Linha>(kTavikAntigo);
    else if (modelo >= 243 && modelo <= 250)
        linhas = kAC;
    return Montar(linhas, versao, firmware, tarifa, consumo);
}

// Depends on nothing but the flag: model, version and firmware play no part in the default
// selection.
QStringList SelecaoPadraoIot(bool lora) { return lora ? Textos(kPadraoLora) : Textos(kPadrao); }

} // namespace alteracao
