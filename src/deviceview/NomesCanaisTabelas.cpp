// Channel name and description tables. Rows that repeat per phase, line, input or group
// are written once, with '#' standing for the member number; the regular blocks
// (tariff periods, harmonics, DC demands) are generated from their code rules.
#include "deviceview/NomesCanaisTabelas.h"

#include <span>

namespace nomescanais {
namespace {

// `membros` rows from `codigo`, `passo` apart; '#' in the text becomes 1, 2, 3 …
struct Serie {
    // Code of member 1; member n gets `codigo + passo * (n - 1)`.
    int32_t codigo;
    // May be 0 only when there is a single member; with more, they would all land on the same
    // code.
    int32_t passo;
    int32_t membros;
    // UTF-8, because the texts carry accents; `Expandir` decodes it, so a Latin-1 conversion would
    // garble them.
    const char* texto;
};

// With one member the step is multiplied by zero, so the 0 here has no effect. A '#' in the text
// would still be replaced, by 1.
constexpr Serie Linha(int32_t codigo, const char* texto) { return {codigo, 0, 1, texto}; }
// Three members two codes apart: `Fases(16, "U#")` gives U1 at 16, U2 at 18 and U3 at 20. Rows
// whose members are one or eight apart have to be written out as a full `Serie`.
constexpr Serie Fases(int32_t codigo, const char* texto) { return {codigo, 2, 3, texto}; }

void Inserir(Textos& destino, int32_t codigo, const QString& texto) {
    // A code listed twice would silently hide one of its texts.
    Q_ASSERT(!destino.contains(codigo));
    // Where Q_ASSERT is compiled out, a repeated code replaces the earlier text, so the last table
    // expanded would win. The arrays that go into one table must therefore have disjoint codes.
    destino.insert(codigo, texto);
}

// Adds to whatever `destino` already holds, which lets a table be put together from several arrays
// and generators.
void Expandir(Textos& destino, std::span<const Serie> series) {
    for (const Serie& s : series) {
        const QString modelo = QString::fromUtf8(s.texto);
        for (int32_t n = 1; n <= s.membros; ++n) {
            // The replacement edits the string in place, so each member starts from a new copy of
            // the pattern; otherwise the '#' would be gone after the first one.
            QString texto = modelo;
            texto.replace(QLatin1Char('#'), QString::number(n));
            // For {310, 8, 3, "EA#D+"} this stores EA1D+ at 310, EA2D+ at 318 and EA3D+ at 326.
            Inserir(destino, s.codigo + s.passo * (n - 1), texto);
        }
    }
}

QString U8(const char* texto) { return QString::fromUtf8(texto); }

// ======================================================================================
// Classic models (one-byte codes of the register fields G1..G10)
// ======================================================================================

// Names shared by the neutral-current table and the general table.
constexpr Serie kNomesCadastroComuns[] = {
    Linha(2, "U"), Linha(4, "I"), Linha(6, "FP"), Linha(8, "S"), Linha(10, "Q"),
    Linha(12, "P"), Linha(14, "F"),
    Fases(16, "U#"), Fases(22, "I#"), Fases(28, "P#"), Fases(34, "Q#"), Fases(40, "S#"),
    Fases(46, "FP#"),
    Linha(52, "EA+"), Linha(54, "ER+"), Linha(56, "EA-"), Linha(58, "ER-"),
    Linha(60, "MDA"), Linha(62, "DA"), Linha(64, "MDS"), Linha(66, "DS"),
    Linha(84, "UFF 1-2"), Linha(86, "UFF 2-3"), Linha(88, "UFF 3-1"),
    Linha(90, "U Máx"), Linha(92, "I Máx"),
    {200, 1, 3, "THD U#"}, {203, 1, 3, "THD I#"}, Linha(206, "Dravik"),
};

// Has a row for each code of `kNomesCadastroComuns`; a quantity added to one needs its row in the
// other. The codes 94 to 164 are left to `GerarPeriodosCadastro`, and a row put here in that range
// on an even code would be a duplicate.
constexpr Serie kDescricoesCadastro[] = {
    Linha(2, "U: Tensão Trifásica (V)"),
    Linha(4, "I: Corrente Trifásica (A)"),
    Linha(6, "FP: Fator de Potência Trifásica"),
    Linha(8, "S: Potência Aparente Trifásica (VA)"),
    Linha(10, "Q: Potência Reativa Trifásica (VAr)"),
    Linha(12, "P: Potência Ativa Trifásica (W)"),
    Linha(14, "F: Freqüência (Hz)"),
    Fases(16, "U#: Tensão Linha # (V)"),
    Fases(22, "I#: Corrente Linha # (A)"),
    Fases(28, "P#: Potência Ativa Linha # (W)"),
    Fases(34, "Q#: Potência Reativa Linha # (VAr)"),
    Fases(40, "S#: Potência Aparente Linha # (VA)"),
    Fases(46, "FP#: Fator de Potência Linha #"),
    Linha(52, "EA+: Energia Ativa Positiva (kWh)"),
    Linha(54, "ER+: Energia Reativa Positiva (kVArh)"),
    Linha(56, "EA-: Energia Ativa Negativa (kWh)"),
    Linha(58, "ER-: Energia Reativa Negativa (kVArh)"),
    Linha(60, "MDA: Máxima Demanda Ativa (kW)"),
    Linha(62, "DA: Demanda Ativa Trifásica (kW)"),
    Linha(64, "MDS: Máxima Demanda Aparente (kVA)"),
    Linha(66, "DS: Demanda Aparente (kVA)"),
    Linha(84, "U12: Tensão Fase/Fase Linha 1 (V)"),
    Linha(86, "U21: Tensão Fase/Fase Linha 2 (V)"),
    Linha(88, "U31: Tensão Fase/Fase Linha 3 (V)"),
    Linha(90, "U Max: Tensão Máxima"),
    Linha(92, "I Máx: Corrente Máxima"),
    {200, 1, 3, "THD U#: Distorção Harmônica Total Tensão Linha # (%)"},
    {203, 1, 3, "THD I#: Distorção Harmônica Total Corrente Linha # (%)"},
    Linha(206, "Dravik: Status Dravik"),
};

// Energies and demands of the tariff periods: code 94 + 12·g + 2·k, for the quantity k and
// the place g (on-peak, off-peak capacitive, off-peak inductive; g 3 to 5 are period 2,
// whose names end in "TP").
void GerarPeriodosCadastro(Textos* nomes, Textos* descricoes) {
    // Indexed by k, in step with `kPalavras`: changing the order of one alone would pair names
    // with the wrong descriptions, and changing both would move the quantities to other codes.
    // Either pointer may be null, and that half is then skipped, since the general name table and
    // the description table are built separately.
    static const char* const kQuantidades[] = {"EA+", "ER+", "EA-", "ER-", "MDA", "DA"};
    static const char* const kPalavras[] = {
        "Energia ativa positiva", "Energia reativa positiva", "Energia ativa negativa",
        "Energia reativa negativa", "Máxima Demanda ativa", "Demanda ativa"};
    // Indexed by g from 0 to 5, while `kLugares` has only three entries and is indexed by `g % 3`,
    // because both periods use the same places.
    static const char* const kSufixos[] = {"P", "FPC", "FPI", "PTP", "FPCTP", "FPITP"};
    static const char* const kLugares[] = {"na ponta", "no fpc", "no fpi"};
    for (int g = 0; g < 6; ++g) {
        for (int k = 0; k < 6; ++k) {
            // Runs over the even codes from 94 to 164. With g = 4 and k = 5 it is 94 + 48 + 10 =
            // 152, named "DAFPCTP".
            const int32_t codigo = 94 + 12 * g + 2 * k;
            const QString nome = U8(kQuantidades[k]) + U8(kSufixos[g]);
            if (nomes)
                Inserir(*nomes, codigo, nome);
            // The place comes from `g % 3` and the period from `g / 3 + 1`, so code 152 (g = 4)
            // reads "DAFPCTP: Demanda ativa no fpc Período 2".
            if (descricoes)
                Inserir(*descricoes, codigo,
                        QStringLiteral("%1: %2 %3 Período %4")
                            .arg(nome, U8(kPalavras[k]), U8(kLugares[g % 3]))
                            .arg(g / 3 + 1));
        }
    }
}

// ======================================================================================
// Newer analysers and model 176 (16-bit codes)
// ======================================================================================

// Instantaneous quantities; also the whole classic table of models 160 and 161.
constexpr Serie kNomesInstantaneos[] = {
    Linha(2, "U"), Linha(4, "UFF 1-2"), Linha(6, "UFF 2-3"), Linha(8, "UFF 3-1"),
    Fases(10, "U#"), Linha(16, "I"), Linha(18, "In"), Fases(20, "I#"), Fases(26, "F#"),
    Linha(32, "F IEC"), Linha(34, "P"), Fases(36, "P#"), Linha(42, "Q"), Fases(44, "Q#"),
    Linha(50, "S"), Fases(52, "S#"), Linha(58, "FP"), Fases(60, "FP#"),
    Linha(66, "FP-D"), Fases(68, "FP-D#"), Linha(74, "Deseq."),
};

// `TabelaNG` adds these rows to `kNomesInstantaneos`, whose codes end at 74. The averages follow
// the order of the instantaneous codes: up to the frequencies they lie 8998 higher (U1 at 10, its
// average at 9008), and from the powers on 8996 higher (P at 34, average at 9030), because F IEC
// at 32 has no average. The THD averages lie 6100 above their instantaneous codes.
constexpr Serie kNomesNG[] = {
    // Digital inputs and outputs.
    Fases(94, "EDP#"), {130, 1, 3, "EDP-#"}, {110, 1, 3, "EDP#S"}, {113, 1, 2, "OUT#S"},
    Linha(150, "LSTS"), Linha(160, "HORIM"),
    // Energies and demands, energy deltas.
    Linha(200, "EA+"), Linha(202, "ER+"), Linha(204, "EA-"), Linha(206, "ER-"),
    Linha(208, "MDA"), Linha(210, "DA"), Linha(212, "MDS"), Linha(214, "DS"),
    Linha(300, "EAD+"), Linha(302, "ERD+"), Linha(304, "EAD-"), Linha(306, "ERD-"),
    // Harmonic distortion.
    {3000, 1, 3, "THD U#"}, {3003, 1, 3, "THD I#"}, {3006, 1, 3, "THDA U#"},
    {3009, 1, 3, "THDA I#"},
    // Partial consumptions.
    Fases(6000, "C. Parc. #"),
    // Ten-minute averages.
    Linha(9000, "U Média"), Linha(9002, "U1-2 Média"), Linha(9004, "U2-3 Média"),
    Linha(9006, "U3-1 Média"), Fases(9008, "U# Média"), Linha(9014, "I Média"),
    Linha(9016, "In Média"), Fases(9018, "I# Média"), Fases(9024, "F# Média"),
    Linha(9030, "P0 Média"), Fases(9032, "P# Média"), Linha(9038, "Q0 Média"),
    Fases(9040, "Q# Média"), Linha(9046, "S0 Média"), Fases(9048, "S# Média"),
    Linha(9054, "FP0 Média"), Fases(9056, "FP# Média"), Linha(9062, "FPD0 Média"),
    Fases(9064, "FPD# Média"),
    {9100, 1, 3, "THD U# Média"}, {9103, 1, 3, "THD I# Média"},
    {9106, 1, 3, "THD-A U# Média"}, {9109, 1, 3, "THD-A I# Média"},
};

// The power rows (34 to 64) and energy rows (200 to 214) read the same in the newer
// analysers and in the AC families.
constexpr Serie kDescricoesPotencias[] = {
    Linha(34, "P0: Potência Ativa Trifásica (W)"),
    Fases(36, "P#: Potência Ativa Linha # (W)"),
    Linha(42, "Q0: Potência Reativa Trifásica (VAr)"),
    Fases(44, "Q#: Potência Reativa Linha # (VAr)"),
    Linha(50, "S0: Potência Aparente Trifásica (VA)"),
    Fases(52, "S#: Potência Aparente Linha # (VA)"),
    Linha(58, "FP0: Fator de Potência Trifásico"),
    Fases(60, "FP#: Fator de Potência Linha #"),
};

// Goes into `TabelaNG` and both AC tables but not into the DC one, where the same codes stand for
// other quantities: 204 is "EA-" here and "E1" there.
constexpr Serie kDescricoesEnergias[] = {
    Linha(200, "EA+ : Energia Ativa Positiva"),
    Linha(202, "ER+ : Energia Reativa Positiva"),
    Linha(204, "EA- : Energia Ativa Negativa"),
    Linha(206, "ER- : Energia Reativa Negativa"),
    Linha(208, "MDA : Máxima Demanda Ativa"),
    Linha(210, "DA : Demanda Ativa"),
    Linha(212, "MDS : Máxima Demanda Aparente"),
    Linha(214, "DS : Demanda Aparente"),
};

// The codes 34 to 64 and 200 to 214 are left out because `TabelaNG` adds them from the two shared
// arrays; repeating one here would trip the duplicate check. Phase 3 has its own row at 9012 and
// 9102 because its punctuation differs from that of phases 1 and 2, which one '#' pattern can't
// express.
constexpr Serie kDescricoesNG[] = {
    Linha(2, "U: Tensão Trifásica (V)"),
    Linha(4, "U12: Tensão Fase-Fase 1-2 (V)"),
    Linha(6, "U23: Tensão Fase-Fase 2-3 (V)"),
    Linha(8, "U31: Tensão Fase-Fase 3-1 (V)"),
    Fases(10, "U#: Tensão Fase # (V)"),
    Linha(16, "I0: Corrente Trifásica (A)"),
    Linha(18, "In: Corrente de Neutro (A)"),
    Fases(20, "I#: Corrente Linha # (A)"),
    Fases(26, "F#: Frequência Linha # (Hz)"),
    Linha(32, "F IEC: Frequência IEC 10 segundos (Hz)"),
    Linha(66, "FP0D: Fator de Potência de Deslocamento Trifásico"),
    Fases(68, "FP#D: Fator de Potência de Deslocamento Linha #"),
    Linha(74, "K: Desequilíbrio de Tensão (%)"),
    Fases(94, "EDP#: Entrada Digital #"),
    {3000, 1, 3, "THD U#: Distorção Harmônica Total Tensão Linha # (%)"},
    {3003, 1, 3, "THD I#: Distorção Harmônica Total Corrente Linha # (%)"},
    {3006, 1, 3, "THD_A U#: Distorção Harmônica Total por Agrupamento Tensão Linha # (%)"},
    {3009, 1, 3, "THD_A I#: Distorção Harmônica Total por Agrupamento Corrente Linha # (%)"},
    Linha(9000, "U: Tensão Trifásica Média (V)"),
    Linha(9002, "U12: Tensão Fase-Fase 1-2 Média (V)"),
    Linha(9004, "U23: Tensão Fase-Fase 2-3 Média (V)"),
    Linha(9006, "U31: Tensão Fase-Fase 3-1 Média (V)"),
    {9008, 2, 2, "U#: Tensão Fase # Média (V)"},
    Linha(9012, "U3 Tensão Fase 3 Média (V)"),
    Linha(9014, "I0: Corrente Trifásica Média (A)"),
    Linha(9016, "In: Corrente de Neutro Média (A)"),
    Fases(9018, "I#: Corrente Linha # Média (A)"),
    Fases(9024, "F#: Frequência Linha # Média (Hz)"),
    Linha(9030, "P0: Potência Ativa Trifásica Média (W)"),
    Fases(9032, "P#: Potência Ativa Linha # Média (W)"),
    Linha(9038, "Q0: Potência Reativa Trifásica Média (VAr)"),
    Fases(9040, "Q#: Potência Reativa Linha # Média (VAr)"),
    Linha(9046, "S0: Potência Aparente Trifásica Média (VA)"),
    Fases(9048, "S#: Potência Aparente Linha # Média (VA)"),
    Linha(9054, "FP0: Fator de Potência Trifásico Média"),
    Fases(9056, "FP#: Fator de Potência Linha # Média"),
    Linha(9062, "FP0D: FP de Deslocamento Trifásico Média"),
    Fases(9064, "FP#D: FP de Deslocamento Linha # Média"),
    {9100, 1, 2, "THD U#: Distorção Harmônica Total Tensão Linha # Média (%)"},
    Linha(9102, "THD U3: Distorção Harmônica Total Tensão Linha 3 Média(%)"),
    {9103, 1, 3, "THD I#: Distorção Harmônica Total Corrente Linha # Média(%)"},
    {9106, 1, 3,
     "THD_A U#: Distorção Harmônica Total por Agrupamento Tensão Linha # Média(%)"},
    {9109, 1, 3,
     "THD_A I#: Distorção Harmônica Total por Agrupamento Corrente Linha # Média(%)"},
};

// Harmonics 1 to 40 of six signals: code 4000 + 80·p + 2·(h − 1).
void GerarHarmonicas(Textos& nomes, Textos& descricoes) {
    // The position in this array is p in the code rule, so the order is part of the coding.
    static const char* const kSinais[] = {"U1", "U2", "U3", "I1", "I2", "I3"};
    for (int p = 0; p < 6; ++p) {
        const QString sinal = U8(kSinais[p]);
        for (int h = 1; h <= 40; ++h) {
            // A block of 80 holds 40 harmonics two codes apart, so U1 ends at 4078 and U2 starts
            // at 4080; the last code is 4478. For I1 (p = 3) and h = 5 the result is 4000 + 240 +
            // 8 = 4248, "I1 H5".
            const int32_t codigo = 4000 + 80 * p + 2 * (h - 1);
            const QString nome = QStringLiteral("%1 H%2").arg(sinal).arg(h);
            Inserir(nomes, codigo, nome);
            // The percent sign in the brackets has no digit after it, so `arg` doesn't take it for
            // a placeholder and it stays in the text.
            Inserir(descricoes, codigo,
                    QStringLiteral("%1: Harmônica %2 Fase %3 (%)").arg(nome).arg(h).arg(sinal));
        }
    }
}

// Quantity letters of the tariff-post rows, shared by the newer analysers and the AC
// families: active and reactive energy, positive and negative, maximum demand, demand.
constexpr const char* kLetrasPosto[] = {"EA", "ER", "EAN", "ERN", "MDA", "DA"};
// The position is s in the code rules of both `GerarPostosNG` and `GerarPostosAC`, so a change of
// order here moves codes in every table that uses them.
constexpr char kPostos[] = {'A', 'B', 'C', 'D'};

// Energies and demands per tariff post: code 5000 + 100·t + 12·s + 2·k (names only).
void GerarPostosNG(Textos& nomes) {
    // The codes run from 5100 to 5146 for t = 1 and from 5200 to 5246 for t = 2. With t = 2, s = 1
    // and k = 4 the code is 5000 + 200 + 12 + 8 = 5220, named "P2BMDA". As no description is
    // stored, `DescricaoCanalMM` gives an empty text for these codes.
    for (int t = 1; t <= 2; ++t)
        for (int s = 0; s < 4; ++s)
            for (int k = 0; k < 6; ++k)
                Inserir(nomes, 5000 + 100 * t + 12 * s + 2 * k,
                        QStringLiteral("P%1%2%3")
                            .arg(t)
                            .arg(QLatin1Char(kPostos[s]))
                            .arg(QLatin1StringView(kLetrasPosto[k])));
}

// ======================================================================================
// Newer families (242 to 250)
// ======================================================================================

// Rows of both AC tables (242/247 and the other AC models) but the line-to-line voltages
// and the digital inputs and outputs, which differ between them.
constexpr Serie kNomesAC[] = {
    Linha(2, "U"), Fases(10, "U#"), Linha(16, "I0"), Fases(20, "I#"), Linha(26, "F1"),
    Linha(34, "P0"), Fases(36, "P#"), Linha(42, "Q0"), Fases(44, "Q#"),
    Linha(50, "S0"), Fases(52, "S#"), Linha(58, "FP0"), Fases(60, "FP#"),
    Linha(150, "LSTS"), Linha(160, "HORIM"),
    Linha(200, "EA+"), Linha(202, "ER+"), Linha(204, "EA-"), Linha(206, "ER-"),
    Linha(208, "MDA"), Linha(210, "DA"), Linha(212, "MDS"), Linha(214, "DS"),
    Linha(216, "MDR"), Linha(218, "DR"), Linha(220, "MDI"), Linha(222, "DI"),
    Linha(224, "ES"),
    Linha(300, "EAD+"), Linha(302, "ERD+"), Linha(304, "EAD-"), Linha(306, "ERD-"),
    Linha(308, "ESD"),
    {310, 8, 3, "EA#D+"}, {312, 8, 3, "ER#D+"}, {314, 8, 3, "EA#D-"}, {316, 8, 3, "ER#D-"},
    Fases(334, "ES#D"),
    {1200, 8, 3, "EA#+"}, {1202, 8, 3, "ER#+"}, {1204, 8, 3, "EA#-"}, {1206, 8, 3, "ER#-"},
    Fases(1224, "ES#"),
    Fases(6000, "CCSM#CP"),
};

// Leaves out 34 to 64 and 200 to 214, which `ConstruirAC` adds from the shared arrays. The step of
// 8 in the per-phase energies comes from four quantities interleaved two codes apart: 310 to 316
// are phase 1, 318 to 324 phase 2 and 326 to 332 phase 3. The apparent energy follows separately
// from 334. The block from 1200 is laid out the same way, with its apparent energy from 1224.
constexpr Serie kDescricoesAC[] = {
    Linha(2, "U: Tensão Trifásica (V)"),
    Fases(10, "U#: Tensão Fase # (V)"),
    Linha(16, "I0: Corrente Trifásica (A)"),
    Fases(20, "I#: Corrente Linha # (A)"),
    Linha(26, "F1: Frequência Linha 1 (Hz)"),
    Linha(150, "LSTS: Status da carga"),
    Linha(160, "HORIM: Horímetro"),
    Linha(216, "MDR: Máxima Demanda Reativa (kVAr)"),
    Linha(218, "DR: Demanda Reativa (kVAr)"),
    Linha(220, "MDI: Máxima Demanda Corrente (A)"),
    Linha(222, "DI: Demanda Corrente (A)"),
    Linha(224, "ES: Energia Aparente (kVAh)"),
    Linha(300, "EAD+: Delta Energia Ativa Positiva (kWh)"),
    Linha(302, "ERD+: Delta Energia Reativa Positiva(kVArh)"),
    Linha(304, "EAD-: Delta Energia Ativa Negativa (kWh)"),
    Linha(306, "ERD-: Delta Energia Reativa Negativa (kVArh)"),
    Linha(308, "ESD: Delta Energia Aparente (kVAh)"),
    {310, 8, 3, "EA#D+: Delta Energia Ativa Positiva Fase # (KWh)"},
    {312, 8, 3, "ER#D+: Delta Energia Reativa Positiva Fase # (KVArh)"},
    {314, 8, 3, "EA#D-: Delta Energia Ativa Negativa Fase # (KWh)"},
    {316, 8, 3, "ER#D-: Delta Energia Reativa Negativa Fase # (KVArh)"},
    Fases(334, "ES#D: Delta Energia Aparente Fase # (kVAh)"),
    {1200, 8, 3, "EA#+: Energia Ativa Positiva Fase # (KWh)"},
    {1202, 8, 3, "ER#+: Energia Reativa Positiva Fase # (KVArh)"},
    {1204, 8, 3, "EA#-: Energia Ativa Negativa Fase # (KWh)"},
    {1206, 8, 3, "ER#-: Energia Reativa Negativa Fase # (KVArh)"},
    Fases(1224, "ES#: Energia Aparente Fase #"),
    Fases(6000, "CCSM#CP: Valor Parcial Grandeza #"),
};

// Models 242 and 247: two digital inputs, one output.
constexpr Serie kNomesTavik[] = {
    Linha(4, "UFF12"), Linha(6, "UFF23"), Linha(8, "UFF31"),
    {94, 2, 2, "EDP#"}, {110, 1, 2, "EDP#S"}, Linha(113, "OUT1S"), {130, 1, 2, "EDP#P"},
};
// Covers the same codes as `kNomesTavik`. The inputs stop at two members, so 98, 112 and 132 have
// no row in this family, while the output keeps code 113.
constexpr Serie kDescricoesTavik[] = {
    Linha(4, "UFF12: Tensão Fase-Fase 1-2 (V)"),
    Linha(6, "UFF23: Tensão Fase-Fase 2-3 (V)"),
    Linha(8, "UFF31: Tensão Fase-Fase 3-1 (V)"),
    {94, 2, 2, "EDP#: Contador da EDP-#"},
    {110, 1, 2, "EDP#S: Status da EDP-#"},
    Linha(113, "OUT1S: Status da SD-1"),
    {130, 1, 2, "EDP#P: Largura do Pulso EDP-#"},
};

// The other AC models: three digital inputs, two outputs.
constexpr Serie kNomesLumbra[] = {
    Linha(4, "U12"), Linha(6, "U23"), Linha(8, "U31"),
    Fases(94, "EDP#"), {110, 1, 3, "EDP#S"}, {113, 1, 2, "OUT#S"}, {130, 1, 3, "EDP#P"},
};
// Covers the same codes as `kNomesLumbra`. The three input states fill 110 to 112 and the outputs
// start right after at 113, so a fourth member in the input series would collide with OUT1S.
constexpr Serie kDescricoesLumbra[] = {
    Linha(4, "U12: Tensão Fase-Fase 1-2 (V)"),
    Linha(6, "U23: Tensão Fase-Fase 2-3 (V)"),
    Linha(8, "U31: Tensão Fase-Fase 3-1 (V)"),
    Fases(94, "EDP#: Contador da EDP-#"),
    {110, 1, 3, "EDP#S: Status da EDP-#"},
    {113, 1, 2, "OUT#S: Status da SD-#"},
    {130, 1, 3, "EDP#P: Largura do último pulso da EDP-#"},
};

// Tariff-period rows of the AC families: code 4100 + 100·(p − 1) + 12·s + 2·q.
void GerarPostosAC(Tabela& t) {
    // Indexed by s, in step with `kPostos`, so the letter in the name and the words in the
    // description speak of the same slot.
    static const char* const kPalavrasPosto[] = {"Ponta A", "Ponta B", "Reservado C",
                                                 "Reservado D"};
    static const char* const kPalavras[] = {"E. Ativa Pos.",   "E. Reativa Pos.",
                                            "E. Ativa Neg.",   "E. Reativa Neg.",
                                            "Max. Demanda Ativa", "Demanda Ativa"};
    // Indexed by q together with `kPalavras` and `kLetrasPosto`: four energies first, then the two
    // demands in kW.
    static const char* const kUnidades[] = {"kWh", "kVArh", "kWh", "kVArh", "kW", "kW"};
    for (int p = 1; p <= 2; ++p) {
        for (int s = 0; s < 4; ++s) {
            for (int q = 0; q < 6; ++q) {
                // The codes are 4100 to 4146 for p = 1 and 4200 to 4246 for p = 2. They overlap
                // the harmonics of `GerarHarmonicas`, where 4100 is "U2 H11" and here "P1AEA", so
                // the two generators can't fill the same table.
                const int32_t codigo = 4100 + 100 * (p - 1) + 12 * s + 2 * q;
                const QString nome = QStringLiteral("P%1%2%3")
                                         .arg(p)
                                         .arg(QLatin1Char(kPostos[s]))
                                         .arg(QLatin1StringView(kLetrasPosto[q]));
                // Two irregular rows as the meters' software has them: the slot-A energies
                // carry no unit, and the slot-B negative active energy no blank.
                const bool semUnidade = s == 0 && q <= 2;
                // True for 4116 and 4216 only. The second one reads "P2BEAN:E. Ativa Neg. Ponta B
                // P2 (kWh)".
                const bool semEspaco = s == 1 && q == 2;
                QString descricao = nome + (semEspaco ? QStringLiteral(":") : QStringLiteral(": "))
                                    + U8(kPalavras[q]) + QLatin1Char(' ') + U8(kPalavrasPosto[s])
                                    + QStringLiteral(" P%1").arg(p);
                // Only the first three energies of slot A go without a unit (4100, 4102 and 4104,
                // and the same from 4200). The negative reactive energy at 4106 has q = 3 and
                // still gets "(kVArh)", as do the slot-A demands their "(kW)".
                if (!semUnidade)
                    descricao += QStringLiteral(" (%1)").arg(QLatin1StringView(kUnidades[q]));
                // Name and description are stored under the same code in the same pass, so neither
                // can exist without the other.
                Inserir(t.nomes, codigo, nome);
                Inserir(t.descricoes, codigo, descricao);
            }
        }
    }
}

// Model 244 (DC): channels 1 to 3 measured separately.
constexpr Serie kNomesDC[] = {
    Linha(2, "U"), Linha(6, "I"), Fases(10, "I#"),
    Linha(18, "P"), Linha(20, "P-"), Fases(22, "P#"),
    Fases(94, "EDP-#"), {110, 1, 3, "EDP#S"}, {113, 1, 2, "OUT#S"}, {130, 1, 3, "EDP#P"},
    {150, 1, 3, "LSTS#"}, Fases(160, "HORIM#"),
    Linha(200, "E"), Linha(202, "E-"), Fases(204, "E#"), Fases(212, "E#-"),
    Linha(220, "Et"), Fases(222, "Et#"), Linha(230, "Er"), Fases(232, "Er#"),
    Linha(240, "Ah"), Linha(242, "Ah-"), Fases(244, "Ah#"), Fases(252, "Ah#-"),
    Linha(260, "Aht"), Fases(262, "Aht#"), Linha(270, "Ahr"), Fases(272, "Ahr#"),
};

// Has a row for each code of `kNomesDC`. The demands from 300 on are left to `GerarDemandasDC`.
// Totals and channels sit side by side in one block: 200 and 202 are the totals, 204 to 208 the
// imported energy of channels 1 to 3, and 212 to 216 the exported energy.
constexpr Serie kDescricoesDC[] = {
    Linha(2, "U: Tensão Canal 1 (V)"),
    Linha(6, "I: Corrente Total (A)"),
    Fases(10, "I#: Corrente do Canal # (A)"),
    Linha(18, "P: Potência Total Importada (W)"),
    Linha(20, "P-: Potência Total Exportada (W)"),
    Fases(22, "P#: Potência do Canal # (W)"),
    Fases(94, "EDP-#: Contador da EDP-#"),
    {110, 1, 3, "EDP#S: Status da EDP#"},
    {113, 1, 2, "OUT#S: Status da Saída #"},
    {130, 1, 3, "EDP#P: Largura do Pulso EDP-#"},
    {150, 1, 3, "LSTS#: Status da Carga #"},
    Fases(160, "HORIM#: Horímetro da Carga #"),
    Linha(200, "E: Energia Total Importada (kWh)"),
    Linha(202, "E-: Energia Total Exportada (kWh)"),
    Fases(204, "E#: Energia Importada Canal # (kWh)"),
    Fases(212, "E#-: Energia Exportada Canal # (kWh)"),
    Linha(220, "Et: Energia Total"),
    Fases(222, "Et#: Energia Total Canal # (kWh)"),
    Linha(230, "Er: Energia da Rede (kWh)"),
    Fases(232, "Er#: Energia da Rede # (kWh)"),
    Linha(240, "Ah: Carga Total Importada (Ah)"),
    Linha(242, "Ah-: Carga Total Exportada (Ah)"),
    Fases(244, "Ah#: Carga Importada Canal # (Ah)"),
    Fases(252, "Ah#-: Carga Exportada Canal # (Ah)"),
    Linha(260, "Aht: Carga Total (Ah)"),
    Fases(262, "Aht#: Carga Total Canal # (Ah)"),
    Linha(270, "Ahr: Carga da Rede (Ah)"),
    Fases(272, "Ahr#: Carga da Rede Canal # (Ah)"),
};

// Demand rows of the DC model: per block, the imported total at the base, channel n at
// base + 2n, the exported total at base + 10 and channel n exported at base + 10 + 2n.
void GerarDemandasDC(Tabela& t) {
    // One demand quantity: its first code and the texts its eight rows are made of.
    struct Bloco {
        int32_t base;
        const char* prefixo;
        const char* palavras;
        const char* unidade;
    };
    // Each block uses the codes from its base to base + 16, so bases 20 apart don't overlap; bases
    // closer together could.
    static const Bloco kBlocos[] = {
        {300, "DP", "Demanda de Potência", "W"},
        {320, "DI", "Demanda de Corrente", "A"},
        {340, "MDP", "Máxima Demanda de Potência", "W"},
        {360, "MDI", "Máxima Demanda de Corrente", "A"},
    };
    for (const Bloco& b : kBlocos) {
        const QString prefixo = U8(b.prefixo);
        const QString palavras = U8(b.palavras);
        const QString unidade = U8(b.unidade);
        // The value is both the direction and the factor of the offset: 0 leaves the code at the
        // base, 1 moves it up by 10.
        for (int exportada = 0; exportada <= 1; ++exportada) {
            const QString sinal = exportada ? QStringLiteral("-") : QString();
            const QString sentido = exportada ? QStringLiteral("Exportada")
                                              : QStringLiteral("Importada");
            // n = 0 is the total over the channels, 1 to 3 are the channels themselves.
            for (int n = 0; n <= 3; ++n) {
                // Channel 2 exported in the block at 340 gives 340 + 10 + 4 = 354, "MDP2-: Máxima
                // Demanda de Potência Exportada no Canal 2 (W)".
                const int32_t codigo = b.base + 10 * exportada + 2 * n;
                // The total carries no digit, and the minus sign comes after the channel number,
                // as in the "E#-" rows of `kNomesDC`: "DP", "DP1", "DP-", "DP1-".
                const QString nome =
                    prefixo + (n ? QString::number(n) : QString()) + sinal;
                // The text brings its own leading blank, because the pattern below has none
                // between %3 and %4; the total then reads "Importada (W)" without a double blank.
                const QString canal = n ? QStringLiteral(" no Canal %1").arg(n) : QString();
                Inserir(t.nomes, codigo, nome);
                Inserir(t.descricoes, codigo,
                        QStringLiteral("%1: %2 %3%4 (%5)")
                            .arg(nome, palavras, sentido, canal, unidade));
            }
        }
    }
}

// Builds one AC table from the rows both families share and the ones given here. `nomes` and
// `descricoes` should list the same codes, and none that the common arrays or the tariff posts
// already have, since every row passes the duplicate check of `Inserir`.
Tabela ConstruirAC(std::span<const Serie> nomes, std::span<const Serie> descricoes) {
    Tabela t;
    Expandir(t.nomes, kNomesAC);
    Expandir(t.nomes, nomes);
    Expandir(t.descricoes, kDescricoesAC);
    Expandir(t.descricoes, kDescricoesPotencias);
    Expandir(t.descricoes, kDescricoesEnergias);
    Expandir(t.descricoes, descricoes);
    // Fills names and descriptions together, which is why it takes the whole table and not one of
    // its halves.
    GerarPostosAC(t);
    return t;
}

} // namespace

const Textos& NomesCadastroAnalisador() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid and later calls cost only the lookup. The language guarantees a single initialisation
    // even when two threads arrive at once. The lambda lets the object be filled and still be
    // const; the other table functions work the same way.
    static const Textos t = [] {
        Textos r;
        Expandir(r, kNomesInstantaneos);
        return r;
    }();
    return t;
}

// The tariff periods are left out because 100 is the neutral current here and "ER-P" in their code
// rule. The other period codes, 94 to 164, therefore have no name in this table.
const Textos& NomesCadastroNeutro() {
    static const Textos t = [] {
        Textos r;
        Expandir(r, kNomesCadastroComuns);
        Inserir(r, 100, QStringLiteral("In"));
        return r;
    }();
    return t;
}

const Textos& NomesCadastroGeral() {
    static const Textos t = [] {
        Textos r;
        Expandir(r, kNomesCadastroComuns);
        // The null second argument keeps only the names; the matching descriptions are made in
        // `DescricoesCadastro`.
        GerarPeriodosCadastro(&r, nullptr);
        return r;
    }();
    return t;
}

// One table serves all classic models, so code 100 can hold only one text: that of the tariff
// period. `DescricaoCanalMMCadastro` must therefore choose the neutral-current text before it
// looks in here.
const Textos& DescricoesCadastro() {
    static const Textos t = [] {
        Textos r;
        Expandir(r, kDescricoesCadastro);
        GerarPeriodosCadastro(nullptr, &r);
        return r;
    }();
    return t;
}

// Kept outside the table because its code, 100, is already taken there by the period row.
QString DescricaoCadastroNeutro() { return QStringLiteral("IN: Corrente de Neutro"); }

// The parts occupy separate ranges: instantaneous codes up to 74, `kNomesNG` from 94 to 306 and in
// the 3000, 6000 and 9000 ranges, harmonics from 4000 to 4478, tariff posts from 5100 to 5246. A
// new block has to stay clear of all of them.
const Tabela& TabelaNG() {
    static const Tabela t = [] {
        Tabela r;
        Expandir(r.nomes, kNomesInstantaneos);
        Expandir(r.nomes, kNomesNG);
        GerarPostosNG(r.nomes);
        Expandir(r.descricoes, kDescricoesNG);
        Expandir(r.descricoes, kDescricoesPotencias);
        Expandir(r.descricoes, kDescricoesEnergias);
        // Adds to both maps, unlike `GerarPostosNG` above, which has names only.
        GerarHarmonicas(r.nomes, r.descricoes);
        return r;
    }();
    return t;
}

// Differs from `TabelaLumbra` only in the rows passed in, so a change to the common arrays shows
// in both families.
const Tabela& TabelaTavik() {
    static const Tabela t = ConstruirAC(kNomesTavik, kDescricoesTavik);
    return t;
}

const Tabela& TabelaLumbra() {
    static const Tabela t = ConstruirAC(kNomesLumbra, kDescricoesLumbra);
    return t;
}

// Doesn't go through `ConstruirAC`, because the DC model gives the same numbers other meanings:
// code 6 is the total current here and a line-to-line voltage in the AC tables.
const Tabela& TabelaLumbraDC() {
    static const Tabela t = [] {
        Tabela r;
        Expandir(r.nomes, kNomesDC);
        Expandir(r.descricoes, kDescricoesDC);
        GerarDemandasDC(r);
        return r;
    }();
    return t;
}

} // namespace nomescanais
