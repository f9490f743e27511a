/*
 * Formats the cells of the grouping window's grids into lists of text lines, one for the
 * power-quality table and one for the THD file. For the THD file, GradesDaJanela first sorts the
 * window's grids into named slots, and LinhasExportacaoTHD then walks those slots in a fixed
 * order. The grids are reached through cell functions, so the line builders need no widgets, and a
 * missing grid yields blank fields instead of missing lines.
 */
#include "grouping/ExportacaoAgrupAgreg.h"

#include "core/Emulador.h"
#include "grouping/AgrupAgreg.h"
#include "grouping/VistasAgrupAgreg.h"
#include "platform/Grade.h"
#include "platform/LinhaFixa.h"

#include <QLineEdit>

namespace {

using plataforma::LinhaFixa;

const QString kHorario = QStringLiteral("DATA   HORARIO");

// Calling an empty std::function throws, so this check is what lets absent grids export as blank
// fields.
QString Celula(const CelulasGrade& g, int coluna, int linha) { return g ? g(coluna, linha) : QString(); }

// A title line that the file introduces with an empty line.
void Titulo(QStringList& linhas, QStringView formato, std::initializer_list<QString> campos) {
    linhas << QString() << LinhaFixa(formato, campos);
}

void TituloComHorario(QStringList& linhas, const QString& primeiro) {
    Titulo(linhas, u"%-15s;  %9s;  %9s;  %-15s;  %9s;  %-15s",
           {primeiro, QStringLiteral("INST"), QStringLiteral("MIN"), kHorario, QStringLiteral("MAX"), kHorario});
}

void TituloSemHorario(QStringList& linhas, const QString& primeiro) {
    Titulo(linhas, u"%-15s;  %9s;  %9s;  %9s",
           {primeiro, QStringLiteral("INST"), QStringLiteral("MIN"), QStringLiteral("MAX")});
}

// Row r of a value grid from column `c` on (name, instantaneous, minimum, maximum) with the
// two times of its time grid from column `h` on.
QString LinhaComHorario(const CelulasGrade& v, const CelulasGrade& t, int c, int h, int r) {
    // The time of the minimum goes between minimum and maximum, and the time of the maximum comes
    // last, so the two grids are interleaved here and not simply appended.
    return LinhaFixa(u"%-15s;  %9s;  %9s;  %-15s;  %9s;  %-15s",
                     {Celula(v, c, r), Celula(v, c + 1, r), Celula(v, c + 2, r), Celula(t, h, r),
                      Celula(v, c + 3, r), Celula(t, h + 1, r)});
}

QString LinhaSemHorario(const CelulasGrade& v, int c, int r) {
    return LinhaFixa(u"%-15s;  %9s;  %9s;  %9s", {Celula(v, c, r), Celula(v, c + 1, r), Celula(v, c + 2, r),
                                                  Celula(v, c + 3, r)});
}

// The 40 rows of a two-half harmonic grid: the first half's 20 rows, then the second's.
void Harmonicos(QStringList& linhas, const CelulasGrade& v, const CelulasGrade& t, bool comHorario) {
    // Each pair is the first value column and the first time column of one half. Harmonic 21, for
    // example, is row 1 of the second half: name in value column 4, numbers in 5 to 7, times in
    // time columns 4 and 5.
    for (const auto& [c, h] : {std::pair{0, 1}, std::pair{4, 4}})
        for (int r = 1; r <= 20; ++r)
            linhas << (comHorario ? LinhaComHorario(v, t, c, h, r) : LinhaSemHorario(v, c, r));
}

QString TextoEvento(bool evento) {
    return evento ? QStringLiteral("Ocorreu evento") : QStringLiteral("Não ocorreu evento");
}

CelulasGrade Celulas(const TStringGrid* g) {
    if (!g)
        return {};
    // Only the pointer is captured: cells are read when a line is built, so the grid must outlive
    // the function and later changes to it show up in the text.
    return [g](int coluna, int linha) { return g->Cells(coluna, linha); };
}

} // namespace

QStringList LinhasExportacaoQEnergia(const QStringList& cabecalho, const CelulasGrade& valores,
                                     const CelulasGrade& horarios) {
    QStringList linhas = cabecalho;
    Titulo(linhas, u"%-17s;  %9s;  %9s;  %-15s;  %9s;  %-15s;",
           {QStringLiteral("GRD"), QStringLiteral("INST"), QStringLiteral("MIN"), kHorario, QStringLiteral("MAX"),
            kHorario});
    for (int r = 1; r <= 6; ++r)
        linhas << LinhaFixa(u"%-17s;  %9s;  %9s;  %-15s;  %9s;  %-15s;  %-9s",
                            {Celula(valores, 0, r), Celula(valores, 1, r), Celula(valores, 2, r),
                             Celula(horarios, 1, r), Celula(valores, 3, r), Celula(horarios, 2, r),
                             Celula(valores, 4, r)});
    return linhas;
}

// The line count is fixed whatever the grids hold: 8 for THD with its title, 6 for grouping, 6 x
// 40 = 240 harmonics and 9 x 51 = 459 for the aggregations, 713 in all.
QStringList LinhasExportacaoTHD(const QStringList& cabecalho, bool grupo, const GradesExportacaoTHD& g) {
    QStringList linhas = cabecalho;
    TituloComHorario(linhas, QStringLiteral("GRD"));
    for (int r = 1; r <= 6; ++r)
        linhas << LinhaComHorario(g.thd, g.thdHorario, 0, 1, r);

    const QString rotulo = grupo ? QStringLiteral("Grupo") : QStringLiteral("SubGrupo");
    // These rows follow the THD rows under the same title, with a seventh field from column 4 that
    // the title does not name.
    for (int r = 1; r <= 6; ++r) {
        const QString nome = Celula(g.agrupamento, 0, r);
        // A row without a name stays blank, so the group label never appears alone.
        linhas << LinhaFixa(u"%-15s;  %9s;  %9s;  %-15s;  %9s;  %-15s;  %-9s",
                            {nome.isEmpty() ? QString() : nome + QLatin1Char(' ') + rotulo,
                             Celula(g.agrupamento, 1, r), Celula(g.agrupamento, 2, r),
                             Celula(g.agrupamentoHorario, 1, r), Celula(g.agrupamento, 3, r),
                             Celula(g.agrupamentoHorario, 2, r), Celula(g.agrupamento, 4, r)});
    }

    for (int k = 0; k < 6; ++k)
        Harmonicos(linhas, g.harmonicos[k], g.harmonicosHorario[k], true);

    static const char* const titulos[] = {"GRD-150/180 cy", "GRD-10min", "GRD-2hrs"};
    // The index runs through the phases within each period: 4 gives 4 / 3 = 1, the ten-minute
    // title, for phase 2.
    for (int vista = 0; vista < 9; ++vista) {
        const AgregacaoExportada& a = g.agregacoes[vista];
        const QString titulo = QString::fromLatin1(titulos[vista / 3]);
        if (vista / 3 == 1) {
            // Ten minutes: the aggregation's time stamp instead of time grids.
            Titulo(linhas, u"%-15s;  %9s", {QStringLiteral("EVENTO"), QStringLiteral("ESTAMPA DE TEMPO")});
            linhas << LinhaFixa(u"%-15s;  %9s", {TextoEvento(a.evento), a.estampa});
            TituloSemHorario(linhas, titulo);
            for (int r = 1; r <= 4; ++r)
                linhas << LinhaSemHorario(a.resumo, 0, r);
            TituloSemHorario(linhas, titulo);
            // The empty time source is never read, because the last argument selects the row
            // format without times.
            Harmonicos(linhas, a.harmonicos, {}, false);
            continue;
        }
        Titulo(linhas, u"%-15s", {QStringLiteral("EVENTO")});
        linhas << LinhaFixa(u"%-15s", {TextoEvento(a.evento)});
        TituloComHorario(linhas, titulo);
        for (int r = 1; r <= 4; ++r)
            linhas << LinhaComHorario(a.resumo, a.horarioResumo, 0, 1, r);
        TituloComHorario(linhas, titulo);
        Harmonicos(linhas, a.harmonicos, a.horarioHarmonicos, true);
    }
    return linhas;
}

// The view table drives the sorting: the selector is used directly as array index, so it must stay
// within 0 to 5 for harmonic groups and 0 to 8 for aggregations. The order of the table does not
// matter.
GradesExportacaoTHD GradesDaJanela(const TFormAgrupAgreg& j) {
    GradesExportacaoTHD g;
    for (const VistaAgrupAgreg& v : kVistasAgrupAgreg) {
        const CelulasGrade valor = Celulas(j.*v.valor);
        // A null member pointer must not be applied to the window, so it is tested first; the view
        // then gets an empty time source.
        const CelulasGrade horario = v.horario ? Celulas(j.*v.horario) : CelulasGrade();
        switch (v.familia) {
        case FamiliaVista::THD:
            (v.fase == 1 ? g.thd : g.agrupamento) = valor;
            (v.fase == 1 ? g.thdHorario : g.agrupamentoHorario) = horario;
            break;
        case FamiliaVista::GrupoTensao:
        case FamiliaVista::GrupoCorrente:
            g.harmonicos[v.seletor] = valor;
            g.harmonicosHorario[v.seletor] = horario;
            break;
        // Every remaining family lands here and has its summary grid and lamp dereferenced
        // unchecked, so a family without them needs a case of its own.
        default: {
            AgregacaoExportada& a = g.agregacoes[v.seletor];
            a.harmonicos = valor;
            a.horarioHarmonicos = horario;
            a.resumo = Celulas(j.*v.resumo);
            a.horarioResumo = v.horarioResumo ? Celulas(j.*v.horarioResumo) : CelulasGrade();
            // Any colour but lime is an event.
            a.evento = (j.*v.forma)->Cor() != coremulador::kLima;
            // Unlike the cells, the lamp state and this text are copied now, at the moment of the
            // call.
            a.estampa = v.estampa ? (j.*v.estampa)->text() : QString();
            break;
        }
        }
    }
    return g;
}
