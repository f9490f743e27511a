// The text of the grouping window's two exports, built from the cells as the grids hold them:
// the power-quality table and the THD, harmonic-group and aggregation file. Fixed-width fields
// separated by ";", cells copied as they stand (nothing trimmed, quoted or converted).
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class TFormAgrupAgreg;

// The cells of one grid as an export reads them (column, row); an empty function reads empty.
using CelulasGrade = std::function<QString(int coluna, int linha)>;

// After the device header: an empty line, the column titles and rows 1 to 6 of the
// power-quality grid with their times (the seventh field is the grid's unused column 4).
QStringList LinhasExportacaoQEnergia(const QStringList& cabecalho, const CelulasGrade& valores,
                                     const CelulasGrade& horarios);

// One aggregation view of one phase: its four values and 40 harmonics with their time grids
// (none for the ten-minute aggregation), whether its lamp shows an event, and its time stamp
// (ten minutes only).
struct AgregacaoExportada {
    CelulasGrade resumo, horarioResumo, harmonicos, horarioHarmonicos;
    bool evento = false;
    QString estampa;
};

// Every grid of the THD menu, in the file's order.
struct GradesExportacaoTHD {
    CelulasGrade thd, thdHorario, agrupamento, agrupamentoHorario;
    CelulasGrade harmonicos[6], harmonicosHorario[6];   // 1U, 2U, 3U, 1I, 2I, 3I
    AgregacaoExportada agregacoes[9];                    // 150/180 cycles, 10 minutes, 2 hours; phases 1-3
};

// After the device header: THD, grouping THD (names followed by "Grupo" or "SubGrupo"),
// the six harmonic-group blocks and the nine aggregation phases; 713 lines after the header.
QStringList LinhasExportacaoTHD(const QStringList& cabecalho, bool grupo, const GradesExportacaoTHD& grades);

// The window's grids, lamps and time stamps as sources of the THD export.
GradesExportacaoTHD GradesDaJanela(const TFormAgrupAgreg& janela);
