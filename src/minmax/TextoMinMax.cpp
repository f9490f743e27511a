/*
 * Renders the texts shown in the minima and maxima window twice: as one string for a file and as a
 * list of entries for printing. Percorrer is the shared walk: it copies the controls of each side
 * into a Coluna, then hands the sections to an output object, Arquivo or Memo, which does the
 * formatting. Both must therefore offer the same section methods, and a condition changed in
 * Percorrer changes both outputs. The header is collected separately by CabecalhoMinMax::Atual and
 * passed in, so one header can serve both renderings.
 */
#include "minmax/TextoMinMax.h"

#include "core/Cfg.h"
#include "core/DispositivoAtual.h"
#include "core/RegrasModelo.h"
#include "core/Sobre.h"
#include "minmax/GrandezasMinMax.h"
#include "minmax/MinMax.h"
#include "platform/LinhaFixa.h"
#include "platform/Tempo.h"
#include "reading/PomekLer.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace {

using plataforma::LinhaFixa;

// A null control gives an empty text, so a findChild that finds nothing leaves a blank field in
// the output instead of crashing.
QString T(const QLineEdit* e) { return e ? e->text() : QString(); }
QString T(const QLabel* l) { return l ? l->text() : QString(); }
QString U8(const char* t) { return QString::fromUtf8(t); }

// A value and its unit.
struct Par {
    QString valor, unidade;
};

// One row of the instantaneous sections: label and the columns three-phase, L1, L2, L3.
struct Linha {
    QString rotulo;
    Par c[4];
};

// Reads the six rows by built object names rather than through members. The digit after the prefix
// is the column: 0 for three-phase, 1 to 3 for L1 to L3, matching the order of Linha::c.
QList<Linha> Instantaneas(const TFormMinMax& j, bool maximos) {
    QObject* janela = const_cast<TFormMinMax*>(&j);   // only read
    const DestinoMinMax destino{janela, maximos, true};
    const char* const linhas[][2] = {{"U....:", "UFN"}, {"I....:", "I"}, {"P....:", "P"},
                                     {"Q....:", "Q"},   {"S....:", "S"}, {"FP...:", "PF"}};
    QList<Linha> r;
    for (const auto& [rotulo, prefixo] : linhas) {
        Linha l{U8(rotulo), {}};
        for (int k = 0; k < 4; ++k) {
            // The prefix UFN with k = 2 asks for the cell UFN2. NomeCelulaMinMax then turns that
            // cell and the destination into the name of the edit and, where there is a unit, of
            // the label.
            const CelulaMinMax& c = CelulaMinMaxPorNome((QByteArray(prefixo) + QByteArray::number(k)).constData());
            l.c[k].valor = T(janela->findChild<QLineEdit*>(NomeCelulaMinMax("Edit", destino, c)));
            // Power factors have no unit.
            if (c.formato == FormatoMinMax::Grandeza)
                l.c[k].unidade = T(janela->findChild<QLabel*>(NomeCelulaMinMax("Label", destino, c)));
        }
        r << l;
    }
    return r;
}

// The texts of one column of the window that the sections below take.
struct Coluna {
    bool maximos;
    const char* nome;   // "MÍNIMOS" / "MÁXIMOS"
    QList<Linha> instantaneas;
    // freq is printed twice, in the instantaneous section and again beside umax and imax in the
    // second table of the THD section.
    Par freq, umax, imax, neutro;
    // Captions of that second table, in the order freq, umax, imax.
    QString grandezas[3];
    Par faseFase[3];
    bool thd;   // THD group visible and its first THD U cell not empty
    QString thdU[3], thdI[3];
    struct Bloco {
        bool visivel;
        QString titulo;
        QString rotulos[4];
        Par linhas[4];
    } energia, demanda;
};

// An energy or demand block: its group's visibility, heading and four rows (label, name of
// the cell after Min/Max).
Coluna::Bloco Bloco(const TFormMinMax& j, bool mx, const char* grupo, const char* titulo,
                    std::initializer_list<std::pair<const char*, const char*>> linhas) {
    // Names are put together from side and suffix: for the minima and EAP the value is EditMinEAP
    // and the unit LabelMinEAPuni, inside GroupBoxMedicaoMinEnergia. The block holds four rows and
    // r is not checked, so pass at most four pairs.
    const QString lado = mx ? QStringLiteral("Max") : QStringLiteral("Min");
    const auto* g = j.findChild<QGroupBox*>(QStringLiteral("GroupBoxMedicao") + lado + QString::fromLatin1(grupo));
    // isHidden looks at the group's own state, so the block is not dropped merely because the
    // window is off screen. A group that is not found counts as not visible.
    Coluna::Bloco b{g && !g->isHidden(), U8(mx ? "MÁXIMOS - " : "MÍNIMOS - ") + U8(titulo), {}, {}};
    int r = 0;
    for (const auto& [rotulo, nome] : linhas) {
        b.rotulos[r] = U8(rotulo);
        b.linhas[r++] = {T(j.findChild<QLineEdit*>(QStringLiteral("Edit") + lado + QString::fromLatin1(nome))),
                         T(j.findChild<QLabel*>(QStringLiteral("Label") + lado + QString::fromLatin1(nome) +
                                                QStringLiteral("uni")))};
    }
    return b;
}

// Copies one side of the window. The members are chosen one by one because the minima names are
// irregular: EditINeutro and EditUFF1 carry no Min, while EditMinFreq does.
Coluna LerColuna(const TFormMinMax& j, bool mx) {
    Coluna c;
    c.maximos = mx;
    c.nome = mx ? "MÁXIMOS" : "MÍNIMOS";
    c.instantaneas = Instantaneas(j, mx);
    c.freq = {T(mx ? j.EditMaxFreq : j.EditMinFreq), T(mx ? j.LabelMaxFreq : j.LabelMinFreq)};
    c.umax = {T(mx ? j.EditMaxUmax : j.EditMinUmax), T(mx ? j.LabelMaxUmax : j.LabelMinUmax)};
    c.imax = {T(mx ? j.EditMaxImax : j.EditMinImax), T(mx ? j.LabelMaxImax : j.LabelMinImax)};
    c.neutro = {T(mx ? j.EditMaxINeutro : j.EditINeutro), T(mx ? j.LabelMaxINeutro : j.LabelINeutro)};
    const QLabel* const grandezas[] = {mx ? j.LabelMaxGrandeza1 : j.LabelMinGrandeza1,
                                       mx ? j.LabelMaxGrandeza2 : j.LabelMinGrandeza2,
                                       mx ? j.LabelMaxGrandeza3 : j.LabelMinGrandeza3};
    const QLineEdit* const uff[] = {mx ? j.EditMaxUFF1 : j.EditUFF1, mx ? j.EditMaxUFF2 : j.EditUFF2,
                                    mx ? j.EditMaxUFF3 : j.EditUFF3};
    const QLabel* const uffU[] = {mx ? j.LabelMaxUFF1 : j.LabelUFF1, mx ? j.LabelMaxUFF2 : j.LabelUFF2,
                                  mx ? j.LabelMaxUFF3 : j.LabelUFF3};
    const QLineEdit* const thdU[] = {mx ? j.EditMaxTHDU1 : j.EditMinTHDU1, mx ? j.EditMaxTHDU2 : j.EditMinTHDU2,
                                     mx ? j.EditMaxTHDU3 : j.EditMinTHDU3};
    const QLineEdit* const thdI[] = {mx ? j.EditMaxTHDI1 : j.EditMinTHDI1, mx ? j.EditMaxTHDI2 : j.EditMinTHDI2,
                                     mx ? j.EditMaxTHDI3 : j.EditMinTHDI3};
    for (int k = 0; k < 3; ++k) {
        c.grandezas[k] = T(grandezas[k]);
        c.faseFase[k] = {T(uff[k]), T(uffU[k])};
        c.thdU[k] = T(thdU[k]);
        c.thdI[k] = T(thdI[k]);
    }
    const QGroupBox* grupoTHD = mx ? j.GroupBoxMedicaoMaxTHD : j.GroupBoxMedicaoMinTHD;
    // Must follow the loop that fills thdU. The first THD U cell decides for all six values: if it
    // is empty, the section is left out even when the others have text.
    c.thd = !grupoTHD->isHidden() && !c.thdU[0].isEmpty();

    c.energia = Bloco(j, mx, "Energia", "ENERGIAS", {{"EA+..:", "EAP"}, {"ER+..:", "ERP"}, {"EA-..:", "EAN"}, {"ER-..:", "ERN"}});
    c.demanda = Bloco(j, mx, "Demanda", "DEMANDAS", {{"DA...:", "DA"}, {"MDA..:", "DAM"}, {"DS...:", "DS"}, {"MDS..:", "DSM"}});
    return c;
}

QString TituloSecao(const char* nome, const char* resto) { return U8(nome) + U8(resto); }

// Both outputs run the same sections in the same order with the same conditions; only the
// formats differ. Each section hands its fields to `saida`.
template <class Saida>
void Percorrer(const TFormMinMax& j, const CabecalhoMinMax& c, Saida& s) {
    s.Cabecalho(c);
    // Both sides are copied before any section is written, because the output alternates them:
    // minima then maxima within a section, not one whole side after the other.
    const Coluna colunas[2] = {LerColuna(j, false), LerColuna(j, true)};
    for (const Coluna& k : colunas)
        s.Instantaneas(k);
    // Decided by the header's flag alone, for both sides together; empty cells do not suppress the
    // section.
    if (c.faseFase)
        for (const Coluna& k : colunas)
            s.FaseFase(k);
    // From here on each side is tested by itself, so the maxima may appear without the minima.
    for (const Coluna& k : colunas)
        if (k.thd)
            s.THD(k);
    for (const Coluna& k : colunas)
        if (k.energia.visivel)
            s.Bloco(k.energia);
    for (const Coluna& k : colunas)
        if (k.demanda.visivel)
            s.Bloco(k.demanda);
}

// Collects the file as a single string. Line ends come from the formats themselves, and semicolons
// separate the columns of the measurement tables.
struct Arquivo {
    QString t;
    void L(QStringView f, std::initializer_list<QString> campos) { t += LinhaFixa(f, campos); }

    void Cabecalho(const CabecalhoMinMax& c) {
        L(u"%12s %-23s %30s %-10s\n", {U8("Software...:"), TextoProgramaVersao(), U8("Data..:"), c.data});
        L(u"%12s %-23s %30s %-10s\n", {U8("Código.....:"), c.codigo, U8("Hora..:"), c.hora});
        L(u"%12s %-10s\n", {U8("Série......:"), c.serie});
        L(u"%12s %-10s\n", {U8("Endereço IP:"), c.endereco});
        L(u"%12s %-10s\n", {U8("Descrição..:"), c.descricao});
        L(u"%12s %-10s\n", {U8("Versão.....:"), c.versao});
        L(u"\n", {});
        L(u"%s\n", {U8("PARÂMETROS DE CONFIGURAÇÃO")});
        for (const auto& [rotulo, valor] : c.relacoes)
            L(u"%s %8s\n", {rotulo, valor});
        L(u"\n", {});
    }
    void Instantaneas(const Coluna& k) {
        L(u"%s\n", {TituloSecao(k.nome, " - INSTANTÂNEAS")});
        // A value cell below takes 15 characters (space, 8 for the value, space, 5 for the unit),
        // 16 with its semicolon. The L2 and L3 headings use the same step of 16, so a width
        // changed in one format must be changed in the other.
        L(u";%19s;%10s;%15s;%15s\n", {U8("Trifásico"), U8("L1"), U8("L2"), U8("L3")});
        for (const Linha& l : k.instantaneas)
            L(u"%s; %8s %-5s; %8s %-5s; %8s %-5s; %8s %-5s\n",
              {l.rotulo, l.c[0].valor, l.c[0].unidade, l.c[1].valor, l.c[1].unidade, l.c[2].valor, l.c[2].unidade,
               l.c[3].valor, l.c[3].unidade});
        L(u"%s; %8s %-5s\n", {U8("F....:"), k.freq.valor, k.freq.unidade});
        // The neutral current line is left out when its cell is empty, while the frequency line
        // above is written regardless.
        if (!k.neutro.valor.isEmpty())
            L(u"%s; %8s %-5s\n", {U8("IN...:"), k.neutro.valor, k.neutro.unidade});
        L(u"\n", {});
    }
    void FaseFase(const Coluna& k) {
        L(u"%s\n", {TituloSecao(k.nome, " - FASE-FASE")});
        L(u";%14s;%15s;%15s\n", {U8("L12"), U8("L23"), U8("L31")});
        L(u"%s; %8s %-5s; %8s %-5s; %8s %-5s\n",
          {U8("U....:"), k.faseFase[0].valor, k.faseFase[0].unidade, k.faseFase[1].valor, k.faseFase[1].unidade,
           k.faseFase[2].valor, k.faseFase[2].unidade});
        L(u"\n", {});
    }
    void THD(const Coluna& k) {
        // Passed as a field, since a bare percent sign in the format would start a conversion.
        const QString p = QStringLiteral("%");
        L(u"%s\n", {TituloSecao(k.nome, " - THD U E I")});
        L(u";%14s;%15s;%15s\n", {U8("L1"), U8("L2"), U8("L3")});
        L(u"%s; %8s %-5s; %8s %-5s; %8s %-5s\n", {U8("THD U:"), k.thdU[0], p, k.thdU[1], p, k.thdU[2], p});
        L(u"%s; %8s %-5s; %8s %-5s; %8s %-5s\n", {U8("THD I:"), k.thdI[0], p, k.thdI[1], p, k.thdI[2], p});
        L(u"\n", {});
        L(u";%14s;%15s;%15s\n", {k.grandezas[0], k.grandezas[1], k.grandezas[2]});
        L(u";%15s %-5s; %8s %-5s; %8s %-5s\n",
          {k.freq.valor, k.freq.unidade, k.umax.valor, k.umax.unidade, k.imax.valor, k.imax.unidade});
        L(u"\n", {});
    }
    void Bloco(const Coluna::Bloco& b) {
        L(u"%s\n", {b.titulo});
        for (int r = 0; r < 4; ++r)
            L(u"%s; %16s %-5s\n", {b.rotulos[r], b.linhas[r].valor, b.linhas[r].unidade});
        L(u"\n", {});
    }
};

// Collects the printout as a list, one entry per call. An entry may hold line breaks of its own,
// so the number of entries is not the number of printed lines.
struct Memo {
    QStringList e;
    void L(QStringView f, std::initializer_list<QString> campos) { e << LinhaFixa(f, campos); }
    // A heading stands after two empty printed lines.
    void Titulo(const QString& t) { e << QStringLiteral("\r\n\r\n") + t; }

    void Cabecalho(const CabecalhoMinMax& c) {
        L(u"%s %-25s %34s %s", {U8("Software...:"), TextoProgramaVersao(), U8("Data..:"), c.data});
        L(u"%s %-25s %34s %s", {U8("Código.....:"), c.codigo, U8("Hora..:"), c.hora});
        L(u"%s %-6s", {U8("Série......:"), c.serie});
        L(u"%s %-6s", {U8("Endereço IP:"), c.endereco});
        L(u"%s %-6s", {U8("Descrição..:"), c.descricao});
        L(u"%s %-6s", {U8("Versão.....:"), c.versao});
        Titulo(U8("PARÂMETROS DE CONFIGURAÇÃO"));
        for (const auto& [rotulo, valor] : c.relacoes)
            L(u"%s %12s", {rotulo, valor});
    }
    void Instantaneas(const Coluna& k) {
        Titulo(TituloSecao(k.nome, " - INSTANTÂNEAS"));
        for (const Linha& l : k.instantaneas)
            L(u"%s %12s %-5s %13s %-5s %13s %-5s %13s %-5s",
              {l.rotulo, l.c[0].valor, l.c[0].unidade, l.c[1].valor, l.c[1].unidade, l.c[2].valor, l.c[2].unidade,
               l.c[3].valor, l.c[3].unidade});
        // One character less for the value and one more space than in the rows above: 11 + 2
        // equals 12 + 1, so the unit stays in its column.
        L(u"%s %11s  %-5s", {U8("F....:"), k.freq.valor, k.freq.unidade});
        if (!k.neutro.valor.isEmpty())
            L(u"%s %12s %-5s", {U8("IN...:"), k.neutro.valor, k.neutro.unidade});
    }
    void FaseFase(const Coluna& k) {
        Titulo(TituloSecao(k.nome, " - FASE-FASE"));
        L(u"%17s%20s%20s\n", {U8("L12"), U8("L23"), U8("L31")});
        L(u"%s %12s %-5s %13s %-5s %13s %-5s",
          {U8("U....:"), k.faseFase[0].valor, k.faseFase[0].unidade, k.faseFase[1].valor, k.faseFase[1].unidade,
           k.faseFase[2].valor, k.faseFase[2].unidade});
    }
    void THD(const Coluna& k) {
        const QString p = QStringLiteral("%");
        Titulo(TituloSecao(k.nome, " - THD U E I"));
        L(u"%17s%20s%20s\n", {U8("L1"), U8("L2"), U8("L3")});
        // The wider gap is taken from the value: 10 + 3 equals 12 + 1 and 11 + 3 equals 13 + 1, so
        // the percent signs line up with the units of the phase-to-phase row.
        L(u"%s %10s   %-5s %11s   %-5s %11s   %-5s\n", {U8("THD U:"), k.thdU[0], p, k.thdU[1], p, k.thdU[2], p});
        // The extra break at the end leaves an empty line before the second table without adding
        // an entry.
        L(u"%s %10s   %-5s %11s   %-5s %11s   %-5s\n\r\n", {U8("THD I:"), k.thdI[0], p, k.thdI[1], p, k.thdI[2], p});
        // Captions step by 13 characters, as do the values below: 8 for the value, 3 for the unit
        // and two spaces.
        L(u"%4s%13s%13s\n", {k.grandezas[0], k.grandezas[1], k.grandezas[2]});
        L(u"%5s %3s %8s %3s %8s %3s\n",
          {k.freq.valor, k.freq.unidade, k.umax.valor, k.umax.unidade, k.imax.valor, k.imax.unidade});
    }
    void Bloco(const Coluna::Bloco& b) {
        Titulo(b.titulo);
        for (int r = 0; r < 4; ++r)
            L(u"%s %16s %-5s\n", {b.rotulos[r], b.linhas[r].valor, b.linhas[r].unidade});
    }
};

} // namespace

CabecalhoMinMax CabecalhoMinMax::Atual() {
    CabecalhoMinMax c;
    // The date for the first line and the time for the second, read one after the other.
    c.data = plataforma::AgoraPC().date().toString(QStringLiteral("dd/MM/yy"));
    c.hora = plataforma::AgoraPC().time().toString(QStringLiteral("HH:mm:ss"));
    // Without a reading window its texts and the ratios stay empty; the date, the time and
    // faseFase are still filled.
    if (const TFormPomekLer* l = FormPomekLer) {
        c.codigo = T(l->EditModelo);
        c.serie = T(l->EditNSerie);
        c.endereco = T(l->EditEnd);
        c.descricao = T(l->EditDescr);
        c.versao = T(l->EditVersao);
        // Matched by position with rotulos below, so a ratio added or moved here needs the same
        // change there. The printed label is the fixed text, not the caption of the window's
        // label.
        const std::pair<const QLabel*, const QLineEdit*> relacoes[] = {
            {l->LabelTP, l->EditTP}, {l->LabelTC, l->EditTC}, {l->LabelKE, l->EditKE},
            {l->LabelTL, l->EditTL}, {l->LabelTI, l->EditTI}};
        const char* const rotulos[] = {"TP...:", "TC...:", "KE...:", "TL...:", "TI...:"};
        for (size_t i = 0; i < std::size(relacoes); ++i)
            if (relacoes[i].first && !relacoes[i].first->isHidden())
                c.relacoes.append({U8(rotulos[i]), T(relacoes[i].second)});
    }
    const int tl = RegistroDisp(EnderecoAtual).TipoLigacao;
    // Both tests must hold: model 243 with connection type 48 sets the flag, the same model with
    // type 1 does not.
    c.faseFase = Em(ModeloAtual, {176, 242, 243, 245, 246, 247, 248, 249, 250}) && (tl == 0 || tl == 48);
    return c;
}

QString TextoArquivoMinMax(const TFormMinMax& janela, const CabecalhoMinMax& cabecalho) {
    Arquivo a;
    Percorrer(janela, cabecalho, a);
    return a.t;
}

QStringList EntradasImpressaoMinMax(const TFormMinMax& janela, const CabecalhoMinMax& cabecalho) {
    Memo m;
    Percorrer(janela, cabecalho, m);
    return m.e;
}
