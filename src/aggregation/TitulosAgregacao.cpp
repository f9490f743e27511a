/*
 * Builds the column titles of the aggregation readings in three shared tables: one for the screen,
 * one for exported files and one for the utility file. Each title's position in its table is the
 * position of its quantity, so the order of the writing calls is the layout itself. Screen and
 * file tables come from the same builder, run twice with a flag that changes wording but not
 * positions. The model, version and connection type must be current before a fill, as they decide
 * the harmonic orders and voltage names.
 */
#include "aggregation/TitulosAgregacao.h"

#include "core/DispositivoAtual.h"
#include "platform/Estado.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

QString TitulosGrade[kTitulosAgregacao];
QString TitulosArquivo[kTitulosAgregacao];
QString TitulosConcessionaria[kTitulosAgregacao];

namespace {

// Empties the three tables over their full length; the fills alone would not, as they pass over
// some slots without writing.
plataforma::RegistroReset reset([] {
    for (QString* t : {TitulosGrade, TitulosArquivo, TitulosConcessionaria})
        std::fill(t, t + kTitulosAgregacao, QString());
});

// The three voltage names of the connection type: phase to neutral, line to line, or none
// (a code that writes no wiring title).
const char* const* NomesTensao(int tipo) {
    static const char* const fase[3] = {"V1", "V2", "V3"};
    static const char* const linha[3] = {"V12", "V23", "V31"};
    // Codes 0 to 2 have a neutral and name phase voltages; 48 and 49 are delta connections and
    // name line voltages.
    if (tipo == 0 || tipo == 1 || tipo == 2)
        return fase;
    if (tipo == 48 || tipo == 49)
        return linha;
    return nullptr;
}

// The literals hold accented letters, so they are decoded as UTF-8 explicitly.
QString L(const char* texto) { return QString::fromUtf8(texto); }

// Both ends of the range are included: Ordens(2, 15, {17, 19, 21, 23, 25}) gives 14 + 5 = 19
// orders.
std::vector<int> Ordens(int de, int ate, std::initializer_list<int> depois = {}) {
    std::vector<int> v;
    for (int o = de; o <= ate; ++o) v.push_back(o);
    v.insert(v.end(), depois);
    return v;
}

// Writes one table from `inicio` on.
class Escrita {
public:
    Escrita(QString* tabela, int inicio) : t_(tabela), i_(inicio) {}
    void operator()(const QString& titulo) {
        // A title past the table's end is dropped, but the position still advances, so an overlong
        // layout cannot write outside the array.
        if (i_ >= 0 && i_ < kTitulosAgregacao)
            t_[i_] = titulo;
        ++i_;
    }
    // Moves on without clearing: the skipped slots keep what they held, and the titles after them
    // keep their positions.
    void Pular(int n) { i_ += n; }

private:
    QString* t_;
    int i_;
};

// ---- Families of PreencheTitulosAgregacao ----------------------------------------------

struct Familia {
    std::vector<int> tensao;     // voltage harmonic orders of each phase
    std::vector<int> corrente;   // current harmonic orders (none on some families)
    bool fechamento48 = false;   // the closing block with the two frequencies and the energies
};

// The order lists set the table's length. Versions 7, 8, 23 and 24 have 24 voltage and 15 current
// orders, which over three phases make 72 + 45 = 117 titles between the nine voltage and
// distortion titles and the closing block. Other models and unlisted versions take voltage orders
// 2 to 40 and no currents, also 3 × 39 = 117.
Familia FamiliaAgregacao(int modelo, int versao) {
    // Despite the name, the even orders 2, 4 and 6 are in this list; only from 9 on is it odd
    // orders alone.
    const std::vector<int> impares = Ordens(2, 7, {9, 11, 13, 15, 17, 19, 21, 23, 25});
    if (modelo == 161) {
        switch (versao) {
        case 7: case 8: case 23: case 24: return {Ordens(2, 25), impares};
        case 4: return {Ordens(2, 35), {}};
        case 39: case 40: return {Ordens(2, 15, {17, 19, 21, 23, 25}), impares};
        case 48: return {Ordens(1, 15, {17, 19, 21}), Ordens(1, 7, {9, 11, 13, 15, 17, 19}), true};
        default: break;
        }
    }
    return {Ordens(2, 40), {}};
}

// The sequence is three voltages, their six distortions, voltage harmonics, current harmonics and
// the closing block. A title added on one side of `grade` only would shift every later column of
// that table against the other.
void TabelaAgregacao(QString* tabela, bool grade, const Familia& f, const char* const* v) {
    Escrita w(tabela, 0);
    if (v) {
        for (int k = 0; k < 3; ++k) w(L(v[k]));
        for (const char* prefixo : {"THD ", "THD_A "})
            for (int k = 0; k < 3; ++k) w(L(prefixo) + L(v[k]));
    } else {
        // Three voltages and two distortions of each make nine slots; skipping them keeps the
        // harmonics starting at position 9 when the connection type has no names.
        w.Pular(9);
    }
    const QString harmonica = grade ? QStringLiteral("Har.") : QStringLiteral("Harmonica ");
    // All orders of one phase come before the next phase. The harmonics are numbered by phase even
    // on delta connections, where the voltages themselves are named V12, V23 and V31.
    for (int fase = 1; fase <= 3; ++fase)
        for (int o : f.tensao) w(harmonica + QStringLiteral("V%1-%2").arg(fase).arg(o));
    for (int fase = 1; fase <= 3; ++fase)
        for (int o : f.corrente) w(harmonica + QStringLiteral("I%1 - %2").arg(fase).arg(o));

    w(L("Desequilíbrio de Tensão (K)"));
    for (int k = 1; k <= 3; ++k) w(QStringLiteral("PST Fase %1").arg(k));
    if (f.fechamento48) {
        w(L("Frequência IEC"));
        w(L("Frequência F1"));
    } else {
        w(L("Frequência"));
    }
    for (const char* s : {"V0", "V12", "V23", "V31", "I0", "IN", "I1", "I2", "I3"}) w(L(s));
    // Index 0 comes before the three phases here, so each quantity takes four titles, such as P0,
    // P1, P2 and P3.
    for (const char* p : {"P", "S", "Q", "FP"})
        for (int k = 0; k <= 3; ++k) w(L(p) + QString::number(k));
    for (int k = 0; k <= 3; ++k)
        w((grade ? QStringLiteral("FP D ") : QStringLiteral("FP de Deslocamento ")) + QString::number(k));
    for (const char* prefixo : {"THD I", "THD_A I"})
        for (int k = 1; k <= 3; ++k) w(L(prefixo) + QString::number(k));
    if (f.fechamento48)
        for (const char* s : {"EA+", "ER+", "EA-", "ER-", "MDA", "DA", "MDS", "DS"}) w(L(s));
    // CS comes last in every family; on 161/48 it follows the eight energy and demand titles and
    // lands at position 151.
    w(QStringLiteral("CS"));
}

// ---- Sub-models 50 and 51 ----------------------------------------------------------------

// The total distortion of a quantity and its even, odd and triplen parts, the parts in the
// long form ("THD V1-DTT1Par") or the short one ("V1-DTT1Par").
void Distorcao(Escrita& w, const QString& nome, bool longa) {
    // The total carries the "THD " prefix in both forms; only the three parts change, so a
    // quantity always takes four slots.
    w(QStringLiteral("THD ") + nome);
    for (const char* parte : {"Par", "Impar", "Trip"})
        w((longa ? QStringLiteral("THD ") : QString()) + nome + QStringLiteral("-DTT1") + L(parte));
}

// Orders 2 to 40 are 39 titles a phase, 117 for a call.
void Harmonicas(Escrita& w, const char* grandeza) {
    for (int fase = 1; fase <= 3; ++fase)
        for (int o = 2; o <= 40; ++o) w(QStringLiteral("Harmonica %1%2-%3").arg(L(grandeza)).arg(fase).arg(o));
}

void TabelaQ4(QString* tabela, bool grade, bool correntes, const char* const* v) {
    // Sub-model 51 files carry the long distortion titles, sub-model 50 files the short ones; the
    // screen takes the other form.
    const bool longa = correntes ? !grade : grade;
    Escrita w(tabela, 0);
    // Each call takes three slots whether or not the connection type has names, so the frequency
    // titles between the groups stay in place.
    const auto Tensao = [&](const char* sufixo) {
        for (int k = 0; k < 3; ++k) {
            if (v)
                w(L(v[k]) + L(sufixo));
            else
                w.Pular(1);
        }
    };
    // The minimum and maximum groups are each followed by their frequency, the average group is
    // not: averages at 0 to 2, minimums at 3 to 5, the minimum frequency at 6, maximums at 7 to 9,
    // the maximum frequency at 10.
    Tensao(" Médio");
    Tensao(" Mínimo");
    w(L("Freq. IEC Mín"));
    Tensao(" Máximo");
    w(L("Freq. IEC Máx"));
    w(L("Desequilíbrio"));
    for (int k = 0; k < 3; ++k) {
        if (v)
            Distorcao(w, L(v[k]), longa);
        else
            w.Pular(4);
    }
    Harmonicas(w, "V");
    for (const char* s : {"PST", "PLT"})
        for (int k = 1; k <= 3; ++k) w(QStringLiteral("%1 Fase %2").arg(L(s)).arg(k));
    // The current and power titles go in before the event counts, which therefore start at
    // position 147 without them and at 304 with them.
    if (correntes) {
        for (const char* s : {" Médio", " Mínimo", " Máximo"})
            for (const char* i : {"I1", "I2", "I3", "IN"}) w(L(i) + L(s));
        for (const char* i : {"I1", "I2", "I3"}) Distorcao(w, L(i), longa);
        Harmonicas(w, "I");
        // The screen's total has wording of its own because it is not always the short name plus
        // "Total": "Pot Reativa" becomes "Pot Reat Total", while the file writes "Potência Reativa
        // Total".
        struct Grupo {
            const char* arquivo;
            const char* grade;
            const char* totalGrade;
        };
        const Grupo grupos[] = {{"FP Deslocamento", "FP Desloc", "FP Desloc Total"},
                                {"Potência Ativa", "Pot Ativa", "Pot Ativa Total"},
                                {"Potência Reativa", "Pot Reativa", "Pot Reat Total"},
                                {"Potência Aparente", "Pot Apar", "Pot Apar Total"}};
        for (const Grupo& g : grupos) {
            const QString base = L(grade ? g.grade : g.arquivo);
            for (int k = 1; k <= 3; ++k) w(base + QStringLiteral(" F%1").arg(k));
            w(grade ? L(g.totalGrade) : base + QStringLiteral(" Total"));
        }
    }
    for (const char* s : {"Qntd Ev. Momentâneos", "Qntd Ev. Temporários", "Qntd Ev. Longa Duração"}) w(L(s));
}

} // namespace

void PreencheTitulosAgregacao() {
    const Familia f = FamiliaAgregacao(ModeloAtual, VersaoAtual);
    const char* const* v = NomesTensao(TipoLigacao);
    // Both tables are built from the same family and voltage names, so one index names the same
    // quantity on the screen and in the file.
    TabelaAgregacao(TitulosArquivo, false, f, v);
    TabelaAgregacao(TitulosGrade, true, f, v);
}

void PreencheTitulosQ41(TForm_Ler_MM*) {
    const char* const* v = NomesTensao(TipoLigacao);
    TabelaQ4(TitulosArquivo, false, false, v);
    TabelaQ4(TitulosGrade, true, false, v);
}

void PreencheTitulosQ42(TForm_Ler_MM*) {
    const char* const* v = NomesTensao(TipoLigacao);
    TabelaQ4(TitulosArquivo, false, true, v);
    TabelaQ4(TitulosGrade, true, true, v);
}

void PreencheTitulosConcessionaria() {
    Escrita w(TitulosConcessionaria, 0);
    // The quotes are part of each title, so the files carry them.
    const auto Q = [&w](const QString& titulo) { w(u'"' + titulo + u'"'); };
    for (const char* grupo : {"V", "U"}) {
        const char* const fases[3][2] = {{"an", "ab"}, {"bn", "bc"}, {"cn", "ca"}};
        // Picks the column of `fases`: V goes with phase to neutral (an, bn, cn), U with line to
        // line (ab, bc, ca). The first titles are thus Van, Vbn and Vcn avg, and the two groups
        // fill positions 0 to 17.
        const int k = grupo[0] == 'V' ? 0 : 1;
        for (const char* estatistica : {"avg", "min", "max"})
            for (const auto& f : fases) Q(QStringLiteral("%1%2 %3 [V]").arg(L(grupo), L(f[k]), L(estatistica)));
    }
    Q(QStringLiteral("Freq min [Hz]"));
    Q(QStringLiteral("Freq max [Hz]"));
    Q(QStringLiteral("Status"));
    Q(QStringLiteral("FDV avg [%]"));
    // The empty part is the total distortion: phase a gives DTTVa, DTTParVa, DTTImparVa and
    // DTTTripVa before phase b begins.
    for (const char* fase : {"a", "b", "c"})
        for (const char* parte : {"", "Par", "Impar", "Trip"})
            Q(QStringLiteral("DTT%1V%2 avg [%]").arg(L(parte), L(fase)));
    // These titles carry two spaces before "avg", unlike the others, and the first of them is at
    // position 34.
    for (int ordem = 2; ordem <= 27; ++ordem) Q(QStringLiteral("Va %1  avg [%]").arg(ordem));
}
