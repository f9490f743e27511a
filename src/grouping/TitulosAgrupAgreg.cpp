// Headers, widths and row titles of the grouping window's views, at creation and for the
// device's connection type.
#include "grouping/AgrupAgreg.h"
#include "grouping/VistasAgrupAgreg.h"

#include "platform/Grade.h"

#include <QString>
#include <QWidget>
#include <initializer_list>

namespace {

const QString kMinimo = QStringLiteral("Mínimo");
// Spelling used in the time grids' headers, apart from the two-hour summary; the value grids carry
// the accent.
const QString kMinimoSemAcento = QStringLiteral("Minimo");
const QString kMaximo = QStringLiteral("Máximo");

// Fills row 0 rightwards from `coluna`; an empty text blanks its cell.
void Linha0(TStringGrid* g, int coluna, std::initializer_list<QString> textos) {
    for (const QString& t : textos)
        g->SetCells(coluna++, 0, t);
}

// Starts at column 0 and touches only as many columns as there are widths, so the right half of a
// 40-value grid still needs RepetirLarguras().
void Larguras(TStringGrid* g, std::initializer_list<int> larguras) {
    int c = 0;
    for (int l : larguras)
        g->SetColWidths(c++, l);
}

// The right half of a 40-value grid takes the widths of the left half.
void RepetirLarguras(TStringGrid* g, int metade) {
    // `metade` is the width of one block in columns: 4 in a value grid, where column 5 copies
    // column 1, and 3 in a time grid. The left half must have its widths already.
    for (int c = metade; c < 2 * metade; ++c)
        g->SetColWidths(c, g->ColWidths(c - metade));
}

// Column `de` of the value grid, rows `primeira` to `ultima`, read back into column `para`
// of its time grid.
void CopiarTitulos(TStringGrid* valor, int de, TStringGrid* horario, int para, int primeira, int ultima) {
    // The ten-minute views have no time grids, so callers may pass null here.
    if (!horario)
        return;
    for (int l = primeira; l <= ultima; ++l)
        horario->SetCells(para, l, valor->Cells(de, l));
}

QString Cabecalho(FamiliaVista f) {
    switch (f) {
    case FamiliaVista::Ciclos:
        return QStringLiteral("Agregação 150/180 ciclos");
    case FamiliaVista::DezMinutos:
        return QStringLiteral("Agregação de 10 minutos");
    case FamiliaVista::DuasHoras:
        return QStringLiteral("Agregação de 2 horas");
    default:
        return {};
    }
}

// Voltage names: star U1, U2, U3 or line-to-line U12, U23, U31.
QString NomeTensao(int fase, bool linhaALinha) {
    // `fase` must be 1 to 3, as it indexes this table directly: phase 2 gives "U23" line-to-line
    // and "U2" in star.
    static const char* const linhas[] = {"U12", "U23", "U31"};
    return linhaALinha ? QString::fromLatin1(linhas[fase - 1]) : QStringLiteral("U%1").arg(fase);
}

// Phase name of a view; current names never change.
QString NomeFase(const VistaAgrupAgreg& v, bool linhaALinha) {
    if (v.familia == FamiliaVista::GrupoCorrente)
        return QStringLiteral("I%1").arg(v.fase);
    return NomeTensao(v.fase, linhaALinha);
}

// Rows 1 to 3 are the voltages and rows 4 to 6 the currents, so row 5 becomes "I2 THD". The
// connection type changes the voltage rows only. Both grids must exist, since neither pointer is
// tested.
void TitulosTHD(TFormAgrupAgreg& j, const VistaAgrupAgreg& v, bool linhaALinha) {
    TStringGrid* valor = j.*v.valor;
    for (int l = 1; l <= 6; ++l) {
        const QString nome = l <= 3 ? NomeTensao(l, linhaALinha) : QStringLiteral("I%1").arg(l - 3);
        valor->SetCells(0, l, nome + QStringLiteral(" THD"));
    }
    CopiarTitulos(valor, 0, j.*v.horario, 0, 1, 6);
}

// Orders 1 to 20 go down the first block and 21 to 40 down the second. In row 5 of phase 2,
// line-to-line, that gives "U23 Agrup H5" and "U23 Agrup H25". The second block starts at column 4
// in the value grid but at column 3 in the time grid, which has no "Inst" column.
void TitulosGrupo(TFormAgrupAgreg& j, const VistaAgrupAgreg& v, bool linhaALinha) {
    TStringGrid* valor = j.*v.valor;
    TStringGrid* horario = j.*v.horario;
    const QString p = NomeFase(v, linhaALinha) + QStringLiteral(" Agrup H");
    for (int l = 1; l <= 20; ++l)
        valor->SetCells(0, l, p + QString::number(l));
    CopiarTitulos(valor, 0, horario, 0, 1, 20);
    for (int l = 1; l <= 20; ++l)
        valor->SetCells(4, l, p + QString::number(l + 20));
    CopiarTitulos(valor, 4, horario, 3, 1, 20);
}

void TitulosAgregacao(TFormAgrupAgreg& j, const VistaAgrupAgreg& v, bool linhaALinha) {
    const QString p = NomeFase(v, linhaALinha);
    TStringGrid* resumo = j.*v.resumo;
    TStringGrid* harmonicos = j.*v.valor;
    // A null member pointer must not be applied to the form, so it is tested first and turned into
    // a plain null that CopiarTitulos() accepts.
    TStringGrid* horarioResumo = v.horarioResumo ? j.*v.horarioResumo : nullptr;
    TStringGrid* horarioHarmonicos = v.horario ? j.*v.horario : nullptr;
    // The ten-minute summary starts at row 1; the others rewrite their header cell too.
    const int primeira = v.familia == FamiliaVista::DezMinutos ? 1 : 0;
    if (primeira == 0)
        resumo->SetCells(0, 0, Cabecalho(v.familia));
    resumo->SetCells(0, 1, p + QStringLiteral("NRMS"));
    resumo->SetCells(0, 2, QStringLiteral("THD_") + p);
    resumo->SetCells(0, 3, QStringLiteral("THD_AGRUP_") + p);
    resumo->SetCells(0, 4, QStringLiteral("Desequilíbrio V"));
    // With `primeira` 0 this also fills the top left cell of the summary time grid, which
    // CriarVista() leaves out by starting that header at column 1.
    CopiarTitulos(resumo, 0, horarioResumo, 0, primeira, 4);
    for (int l = 1; l <= 20; ++l)
        harmonicos->SetCells(0, l, p + QLatin1Char('_') + QString::number(l));
    CopiarTitulos(harmonicos, 0, horarioHarmonicos, 0, 1, 20);
    for (int l = 1; l <= 20; ++l)
        harmonicos->SetCells(4, l, p + QLatin1Char('_') + QString::number(l + 20));
    CopiarTitulos(harmonicos, 4, horarioHarmonicos, 3, 1, 20);
}

} // namespace

// Sets up one view from its table entry: panel size, headers, column widths and then the row
// titles with star voltage names. RetitularVista() later replaces only titles, so the widths and
// the other header cells set here stay in force.
void CriarVista(TFormAgrupAgreg& j, const VistaAgrupAgreg& v) {
    (j.*v.painel)->resize(985, FamiliaAgregacao(v.familia) ? 390 : 360);
    TStringGrid* valor = j.*v.valor;
    TStringGrid* horario = v.horario ? j.*v.horario : nullptr;
    switch (v.familia) {
    case FamiliaVista::THD: {
        // For the two THD views `fase` is not a phase: 1 selects the plain THD and 2 the THD by
        // grouping, whose longer title needs the wider first column.
        const QString titulo = v.fase == 1 ? QStringLiteral("THD") : QStringLiteral("THD de Agrupamento");
        const int coluna0 = v.fase == 1 ? 68 : 110;
        Linha0(valor, 0, {titulo, QStringLiteral("Inst"), kMinimo, kMaximo});
        Linha0(horario, 0, {titulo, kMinimoSemAcento, kMaximo});
        Larguras(valor, {coluna0, 68, 68, 68});
        Larguras(horario, {coluna0, 100, 100});
        TitulosTHD(j, v, false);
        break;
    }
    case FamiliaVista::GrupoTensao:
    case FamiliaVista::GrupoCorrente: {
        const QString titulo = QStringLiteral("Agrupamento de harmônicos Fase %1%2")
                                   .arg(v.fase)
                                   .arg(v.familia == FamiliaVista::GrupoCorrente ? QLatin1Char('I') : QLatin1Char('U'));
        // The same four headings are written twice, over orders 1 to 20 and over 21 to 40; the
        // time grid repeats its three from column 3.
        for (int c : {0, 4})
            Linha0(valor, c, {titulo, QStringLiteral("Inst"), kMinimo, kMaximo});
        for (int c : {0, 3})
            Linha0(horario, c, {titulo, kMinimoSemAcento, kMaximo});
        Larguras(valor, {200, 68, 68, 68});
        RepetirLarguras(valor, 4);
        Larguras(horario, {200, 100, 100});
        RepetirLarguras(horario, 3);
        TitulosGrupo(j, v, false);
        break;
    }
    case FamiliaVista::DezMinutos:
    case FamiliaVista::Ciclos:
    case FamiliaVista::DuasHoras: {
        const QString titulo = Cabecalho(v.familia);
        TStringGrid* resumo = j.*v.resumo;
        TStringGrid* horarioResumo = v.horarioResumo ? j.*v.horarioResumo : nullptr;
        // The second column gets a blank heading in the aggregation views, where the other
        // families show "Inst".
        for (int c : {0, 4})
            Linha0(valor, c, {titulo, QString(), kMinimo, kMaximo});
        if (horario)
            for (int c : {0, 3})
                Linha0(horario, c, {titulo, kMinimoSemAcento, kMaximo});
        Linha0(resumo, 0, {titulo, QString(), kMinimo, kMaximo});
        // The two-hour summary time grid is headed with the accent, the cycle one without.
        if (horarioResumo)
            Linha0(horarioResumo, 1, {v.familia == FamiliaVista::DuasHoras ? kMinimo : kMinimoSemAcento, kMaximo});
        Larguras(valor, {130, 50, 50, 50});
        RepetirLarguras(valor, 4);
        Larguras(resumo, {130, 80, 80, 80});
        if (horario) {
            Larguras(horario, {130, 83, 83});
            RepetirLarguras(horario, 3);
        }
        if (horarioResumo)
            Larguras(horarioResumo, {130, 83, 83});
        TitulosAgregacao(j, v, false);
        break;
    }
    }
}

// Rewrites the row titles after a change of connection type and can be repeated freely, since each
// call overwrites the same cells. The default branch serves the three aggregation families, whose
// titles all depend on the voltage name.
void RetitularVista(TFormAgrupAgreg& j, const VistaAgrupAgreg& v, bool linhaALinha) {
    switch (v.familia) {
    case FamiliaVista::THD:
        TitulosTHD(j, v, linhaALinha);
        break;
    case FamiliaVista::GrupoTensao:
        TitulosGrupo(j, v, linhaALinha);
        break;
    case FamiliaVista::GrupoCorrente:
        // Current names are the same for both connection types, so the titles from CriarVista()
        // still hold and the line-to-line case has nothing to rewrite.
        if (!linhaALinha)
            TitulosGrupo(j, v, false);
        break;
    default:
        TitulosAgregacao(j, v, linhaALinha);
        break;
    }
}
