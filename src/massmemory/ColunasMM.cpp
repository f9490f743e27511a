/*
 * Turns the code of a recorded quantity into a column title and a short name. Two hash tables hold
 * the texts, one for codes that fit a byte and one for 32-bit codes. Both are built on first use
 * from the arrays below, and the second also receives computed entries for harmonics and tariff
 * periods. The code spaces are separate: 4 is the three-phase current in the first and the voltage
 * between phases 1 and 2 in the second, so the lookup has to suit the layout the code came from.
 */
#include "massmemory/ColunasMM.h"

#include <QHash>

namespace {

// Source form of an entry: plain UTF-8 pointers, decoded to QString when the table is built.
struct Coluna {
    int32_t codigo;
    const char* titulo;
    const char* curto;   // nullptr: the title is the short name too
};

// Codes here have to stay within 0 to 255, the range of NomeColunaMM's argument. Row order has no
// effect on the lookup, but if a code were repeated, the later row would replace the earlier one.
const Coluna kClassicas[] = {
    {2, "U: Tensão Trifásica (V)", "U"},
    {4, "I: Corrente Trifásica (A)", "I"},
    {6, "FP: Fator de Potência Trifásica", "FP"},
    {8, "S: Potência Aparente Trifásica (VA)", "S"},
    {10, "Q: Potência Reativa Trifásica (VAr)", "Q"},
    {12, "P: Potência Ativa Trifásica (W)", "P"},
    {14, "F: Freqüência (Hz)", "F"},
    {16, "U1: Tensão Linha 1 (V)", "U1"},
    {18, "U2: Tensão Linha 2 (V)", "U2"},
    {20, "U3: Tensão Linha 3 (V)", "U3"},
    {22, "I1: Corrente Linha 1 (A)", "I1"},
    {24, "I2: Corrente Linha 2 (A)", "I2"},
    {26, "I3: Corrente Linha 3 (A)", "I3"},
    {28, "P1: Potência Ativa Linha 1 (W)", "P1"},
    {30, "P2: Potência Ativa Linha 2 (W)", "P2"},
    {32, "P3: Potência Ativa Linha 3 (W)", "P3"},
    {34, "Q1: Potência Reativa Linha 1 (VAr)", "Q1"},
    {36, "Q2: Potência Reativa Linha 2 (VAr)", "Q2"},
    {38, "Q3: Potência Reativa Linha 3 (VAr)", "Q3"},
    {40, "S1: Potência Aparente Linha 1 (VA)", "S1"},
    {42, "S2: Potência Aparente Linha 2 (VA)", "S2"},
    {44, "S3: Potência Aparente Linha 3 (VA)", "S3"},
    {46, "FP1: Fator de Potência Linha 1", "FP1"},
    {48, "FP2: Fator de Potência Linha 2", "FP2"},
    {50, "FP3: Fator de Potência Linha 3", "FP3"},
    {52, "EA+: Energia Ativa Positiva (kWh)", "EA+"},
    {54, "ER+: Energia Reativa Positiva (kVArh)", "ER+"},
    {56, "EA-: Energia Ativa Negativa (kWh)", "EA-"},
    {58, "ER-: Energia Reativa Negativa (kVArh)", "ER-"},
    {60, "MDA: Máxima Demanda Ativa (kW)", "MDA"},
    {62, "DA: Demanda Ativa Trifásica (kW)", "DA"},
    {64, "MDS: Máxima Demanda Aparente (kVA)", "MDS"},
    {66, "DS: Demanda Aparente (kVA)", "DS"},
    {84, "U12: Tensão Fase/Fase Linha 1 (V)", "UFF 1-2"},
    {86, "U21: Tensão Fase/Fase Linha 2 (V)", "UFF 2-3"},
    {88, "U31: Tensão Fase/Fase Linha 3 (V)", "UFF 3-1"},
    {90, "U Max: Tensão Máxima", "U Máx"},
    {92, "I Máx: Corrente Máxima", "I Máx"},
    {200, "THD U1: Distorção Harmônica Total Tensão Linha 1 (%)", "THD U1"},
    {201, "THD U2: Distorção Harmônica Total Tensão Linha 2 (%)", "THD U2"},
    {202, "THD U3: Distorção Harmônica Total Tensão Linha 3 (%)", "THD U3"},
    {203, "THD I1: Distorção Harmônica Total Corrente Linha 1 (%)", "THD I1"},
    {204, "THD I2: Distorção Harmônica Total Corrente Linha 2 (%)", "THD I2"},
    {205, "THD I3: Distorção Harmônica Total Corrente Linha 3 (%)", "THD I3"},
    {206, "Dravik: Status Dravik", "Status Dravik"},
};

// Holds the quantities with texts of their own. Codes 4000 to 4478 and 5100 to 5246 are filled in
// by the two functions further down; a row added here with one of their codes would be
// overwritten, because they run after this array is inserted.
const Coluna kNovas[] = {
    {2, "U: Tensão Trifásica (V)", "U"},
    {4, "U12: Tensão Fase-Fase 1-2 (V)", "UFF 1-2"},
    {6, "U23: Tensão Fase-Fase 2-3 (V)", "UFF 2-3"},
    {8, "U31: Tensão Fase-Fase 3-1 (V)", "UFF 3-1"},
    {10, "U1: Tensão Fase 1 (V)", "U1"},
    {12, "U2: Tensão Fase 2 (V)", "U2"},
    {14, "U3: Tensão Fase 3 (V)", "U3"},
    {16, "I0: Corrente Trifásica (A)", "I"},
    {18, "In: Corrente de Neutro (A)", "In"},
    {20, "I1: Corrente Linha 1 (A)", "I1"},
    {22, "I2: Corrente Linha 2 (A)", "I2"},
    {24, "I3: Corrente Linha 3 (A)", "I3"},
    {26, "F1: Frequência Linha 1 (Hz)", "F1"},
    {28, "F2: Frequência Linha 2 (Hz)", "F2"},
    {30, "F3: Frequência Linha 3 (Hz)", "F3"},
    {32, "F IEC: Frequência IEC 10 segundos (Hz)", "F IEC"},
    {34, "P0: Potência Ativa Trifásica (W)", "P"},
    {36, "P1: Potência Ativa Linha 1 (W)", "P1"},
    {38, "P2: Potência Ativa Linha 2 (W)", "P2"},
    {40, "P3: Potência Ativa Linha 3 (W)", "P3"},
    {42, "Q0: Potência Reativa Trifásica (VAr)", "Q"},
    {44, "Q1: Potência Reativa Linha 1 (VAr)", "Q1"},
    {46, "Q2: Potência Reativa Linha 2 (VAr)", "Q2"},
    {48, "Q3: Potência Reativa Linha 3 (VAr)", "Q3"},
    {50, "S0: Potência Aparente Trifásica (VA)", "S"},
    {52, "S1: Potência Aparente Linha 1 (VA)", "S1"},
    {54, "S2: Potência Aparente Linha 2 (VA)", "S2"},
    {56, "S3: Potência Aparente Linha 3 (VA)", "S3"},
    {58, "FP0: Fator de Potência Trifásico", "FP"},
    {60, "FP1: Fator de Potência Linha 1", "FP1"},
    {62, "FP2: Fator de Potência Linha 2", "FP2"},
    {64, "FP3: Fator de Potência Linha 3", "FP3"},
    {66, "FP0D: Fator de Potência de Deslocamento Trifásico", "FP-D"},
    {68, "FP1D: Fator de Potência de Deslocamento Linha 1", "FP-D1"},
    {70, "FP2D: Fator de Potência de Deslocamento Linha 2", "FP-D2"},
    {72, "FP3D: Fator de Potência de Deslocamento Linha 3", "FP-D3"},
    {74, "K: Desequilíbrio de Tensão (%)", "Deseq."},
    {94, "EDP1: Entrada Digital 1", "EDP1"},
    {96, "EDP2: Entrada Digital 2", "EDP2"},
    {98, "EDP3: Entrada Digital 3", "EDP3"},
    {110, "EDP1S: Status da EDP-1", "EDP1S"},
    {111, "EDP2S: Status da EDP-2", "EDP2S"},
    {112, "EDP3S: Status da EDP-3", "EDP3S"},
    {113, "OUT1S: Status da SD-1", "OUT1S"},
    {114, "OUT2S: Status da SD-2", "OUT2S"},
    {130, "Largura do último pulso da EDP-1", "EDP-1"},
    {131, "Largura do último pulso da EDP-2", "EDP-2"},
    {132, "Largura do último pulso da EDP-3", "EDP-3"},
    {150, "LSTS: Status da carga", "LSTS"},
    {160, "HORIM: Horímetro", "HORIM"},
    {200, "EA+ : Energia Ativa Positiva", "EA+"},
    {202, "ER+ : Energia Reativa Positiva", "ER+"},
    {204, "EA- : Energia Ativa Negativa", "EA-"},
    {206, "ER- : Energia Reativa Negativa", "ER-"},
    {208, "MDA : Máxima Demanda Ativa", "MDA"},
    {210, "DA : Demanda Ativa", "DA"},
    {212, "MDS : Máxima Demanda Aparente", "MDS"},
    {214, "DS : Demanda Aparente", "DS"},
    {300, "Delta de Energia Ativa Positiva", "EAD+"},
    {302, "Delta de Energia Reativa Positiva", "ERD+"},
    {304, "Delta de Energia Ativa Negativa", "EAD-"},
    {306, "Delta de Energia Reativa Negativa", "ERD-"},
    {3000, "THD U1: Distorção Harmônica Total Tensão Linha 1 (%)", "THD U1"},
    {3001, "THD U2: Distorção Harmônica Total Tensão Linha 2 (%)", "THD U2"},
    {3002, "THD U3: Distorção Harmônica Total Tensão Linha 3 (%)", "THD U3"},
    {3003, "THD I1: Distorção Harmônica Total Corrente Linha 1 (%)", "THD I1"},
    {3004, "THD I2: Distorção Harmônica Total Corrente Linha 2 (%)", "THD I2"},
    {3005, "THD I3: Distorção Harmônica Total Corrente Linha 3 (%)", "THD I3"},
    {3006, "THD_A U1: Distorção Harmônica Total por Agrupamento Tensão Linha 1 (%)", "THDA U1"},
    {3007, "THD_A U2: Distorção Harmônica Total por Agrupamento Tensão Linha 2 (%)", "THDA U2"},
    {3008, "THD_A U3: Distorção Harmônica Total por Agrupamento Tensão Linha 3 (%)", "THDA U3"},
    {3009, "THD_A I1: Distorção Harmônica Total por Agrupamento Corrente Linha 1 (%)", "THDA I1"},
    {3010, "THD_A I2: Distorção Harmônica Total por Agrupamento Corrente Linha 2 (%)", "THDA I2"},
    {3011, "THD_A I3: Distorção Harmônica Total por Agrupamento Corrente Linha 3 (%)", "THDA I3"},
    {6000, "C. Parc. 1: Consumo Parcial G1", nullptr},
    {6002, "C. Parc. 2: Consumo Parcial G2", nullptr},
    {6004, "C. Parc. 3: Consumo Parcial G3", nullptr},
    {9000, "TEMP: Temperatura", "TEMP"},
    {9020, "IO1V: Entrada analógica 1", "IO1V"},
    {9024, "IO2V: Entrada analógica 2", "IO2V"},
};

// Decoded form of an entry. Both strings are filled for every code in the tables, so a reader
// needs no fallback for the short name.
struct Textos {
    QString titulo;
    QString curto;
};
using Tabela = QHash<int32_t, Textos>;

// The array's length is deduced from its type, so a new row needs no count to be updated. Entries
// are added to what the table already holds.
template <size_t N>
void Inserir(Tabela& t, const Coluna (&linhas)[N]) {
    for (const Coluna& c : linhas) {
        const QString titulo = QString::fromUtf8(c.titulo);
        // The partial-consumption rows 6000, 6002 and 6004 have no short name and get their title
        // in both fields.
        t.insert(c.codigo, {titulo, c.curto ? QString::fromUtf8(c.curto) : titulo});
    }
}

const Tabela& Classicas() {
    // A local static is initialised once, on the first call, even when several threads arrive
    // together. It lives until the program ends, so the returned reference stays valid and later
    // lookups repeat no decoding.
    static const Tabela t = [] {
        Tabela r;
        Inserir(r, kClassicas);
        return r;
    }();
    return t;
}

// Harmonics: 4000 + 80·phase + 2·(order - 1), orders 1 to 40 of U1, U2, U3, I1, I2, I3.
void InserirHarmonicas(Tabela& t) {
    const char* fases[] = {"U1", "U2", "U3", "I1", "I2", "I3"};
    for (int p = 0; p < 6; ++p) {
        const QString fase = QString::fromLatin1(fases[p]);
        for (int h = 1; h <= 40; ++h) {
            // The short name also opens the title: channel U3 with order 3 gives "U3 H3" and "U3
            // H3: Harmônica 3 Fase U3 (%)". The percent sign in brackets has no digit after it, so
            // arg leaves it alone.
            const QString curto = QStringLiteral("%1 H%2").arg(fase).arg(h);
            // For p = 2 and h = 3 the code is 4000 + 160 + 4 = 4164, the one the analyser
            // catalogue gives to number 132. The 80 is 40 orders times the step of 2, so one
            // channel starts right after another and the last code is 4478.
            t.insert(4000 + 80 * p + 2 * (h - 1),
                     {curto + QStringLiteral(": Harmônica %1 Fase %2 (%)").arg(h).arg(fase), curto});
        }
    }
}

// Tariff periods: 5000 + 100·period + 12·band + 2·quantity; the title is the short name.
void InserirTarifas(Tabela& t) {
    // These texts are plain ASCII, which is why fromLatin1 is enough below; an accented letter in
    // this UTF-8 source would need fromUtf8. The order of both arrays is part of the code, since q
    // indexes them and also enters the sum.
    const char* abreviacoes[] = {"EA", "ER", "EAN", "ERN", "MDA", "DA"};
    const char* textos[] = {"Energia Ativa Pos.",   "Energia Reativa Pos.", "Energia Ativa Neg.",
                            "Energia Reativa Neg.", "Max. Demanda Ativa",   "Demanda Ativa"};
    const char bandas[] = {'A', 'B', 'C', 'D'};
    for (int periodo = 1; periodo <= 2; ++periodo)
        for (int b = 0; b < 4; ++b)
            for (int q = 0; q < 6; ++q) {
                // A marker that occurs twice is replaced in both places by one arg call, so period
                // and band are passed once. Period 1, band B and q = 1 give "P1BER: Energia
                // Reativa Pos. B P1".
                const QString titulo = QStringLiteral("P%1%2%3: %4 %2 P%1")
                                           .arg(periodo)
                                           .arg(QLatin1Char(bandas[b]))
                                           .arg(QString::fromLatin1(abreviacoes[q]), QString::fromLatin1(textos[q]));
                // The same example has code 5000 + 100 + 12 + 2 = 5114. Twelve is six quantities
                // times the step of 2; four bands take up 48 of the 100 codes set aside for a
                // period, so the periods cannot collide.
                t.insert(5000 + 100 * periodo + 12 * b + 2 * q, {titulo, titulo});
            }
}

// Built once like Classicas, with the fixed rows first and the computed ones after them. The three
// sources have no code in common, so nothing is replaced at present.
const Tabela& Novas() {
    static const Tabela t = [] {
        Tabela r;
        Inserir(r, kNovas);
        InserirHarmonicas(r);
        InserirTarifas(r);
        return r;
    }();
    return t;
}

} // namespace

// The argument is one byte wide, so a larger value is cut down before the lookup: 258 would be
// read as 2 and get the title of the three-phase voltage. Codes of the newer layout belong in
// NomeColunaMMNG.
QString NomeColunaMM(uint8_t codigo, QString& curto) {
    // The iterator can be compared with the end taken in the next line because Classicas returns
    // the same unchanged table both times.
    const auto it = Classicas().constFind(codigo);
    if (it == Classicas().constEnd()) {
        // Clearing matters when a caller reuses one string for several columns; otherwise an
        // unknown code would show the short name of the column before it.
        curto.clear();
        return QString();
    }
    curto = it->curto;
    return it->titulo;
}

// Takes 32 bits because the codes reach 9024. As in NomeColunaMM, curto is written on both paths,
// so its earlier content does not matter.
QString NomeColunaMMNG(int32_t codigo, QString& curto) {
    const auto it = Novas().constFind(codigo);
    if (it == Novas().constEnd()) {
        curto.clear();
        // An unknown code gives the title "0" here but an empty title in NomeColunaMM, so testing
        // the title for emptiness does not work for both. The empty short name does mark a miss in
        // either, since no entry has one.
        return QStringLiteral("0");
    }
    curto = it->curto;
    return it->titulo;
}
