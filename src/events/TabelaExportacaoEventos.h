// The text of the events exports without widgets: the fixed-width table lines and the
// reference-voltage block.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// The cell widths of a table: the impact-factor file's six, or the event list's four or five
// by the grid's column count.
std::vector<int> LargurasTabelaEventos(bool fatorImpacto, int colunasGrade);
// One table line (without its line end): each cell left-aligned and filled with blanks to its
// width (a longer text whole, pushing the rest right), ";" between cells. Cells beyond the
// widths are left out; missing cells are blank.
QString LinhaTabelaEventos(const QStringList& celulas, const std::vector<int>& larguras);
// The lines under "Tensão de Referência:" by connection type: phases A and C on two-phase (1),
// A on single-phase (2), A, B and C otherwise; each "   Fase X: " and the edit's text.
QStringList LinhasTensaoReferencia(int tipoLigacao, const QString& faseA, const QString& faseB, const QString& faseC);
