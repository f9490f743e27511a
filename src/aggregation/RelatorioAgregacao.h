// The two text exports of the aggregation window's grid: the grid export ("Exportar"), every
// cell right-aligned in 20 characters, and the report of a period read by
// LerAgregacaoParaExportar, a header describing the device and the period followed by the
// date, time, three voltages and validity of each row.
#pragma once

#include <QString>
#include <optional>

class TForm_Ler_MM;

// The name after "Ligação:" for a connection-type code; empty for a code without one.
QString NomeLigacaoRelatorio(int tipoLigacao);

// The report's header lines (line feeds alone) for the current device, from the window's
// grid: the period's first row and row N (1008 for the finished period, modo 1; the records
// in progress for modo 0). `etiqueta`: the tag line, on the models with a tag.
QString CabecalhoRelatorioAgregacao(TForm_Ler_MM* janela, int modo, const std::optional<QString>& etiqueta);

// The report of the grid as the reading left it, to a file the operator names; the file
// titles stay in the title row when the dialog is cancelled.
void GravaRelatorioAgregacao(TForm_Ler_MM* janela, int modo);

// The grid export: the file titles into the title row, the file the operator names, every
// row of the grid; the screen titles back after a written file.
void ExportarGradeAgregacao(TForm_Ler_MM* janela);
