// The text file of the TRP minima and maxima window: a header with the device and the moment
// of the export, a line with the phase names over the minimum columns, a line of column titles
// and one line per grid row in fixed-width fields. Also the phase names the window shows.
#pragma once

#include <QDateTime>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

class EscritorExportacao;
class TFormMinimosMaximosTRP;
class TStringGrid;

// The names of the three phases for a connection type: 0 "V1", "V2", "V3"; 1 "V1", "", "V3";
// 2 "V01", "", ""; 48 and 49 "V12", "V23", "V31". None for any other type.
std::optional<std::array<QString, 3>> NomesFasesTrp(int32_t tipo);

struct CabecalhoExportacaoTrp {
    int32_t serie = 0;
    int32_t endereco = 0;
    std::optional<QString> etiqueta;   // the tagged analyser only
    QString descricao;
    QDateTime momento;
    bool comEstampa = false;           // twelve columns (date and time) rather than ten
    int32_t tipo = 0;                  // connection type
    std::array<QString, 3> rotulos;    // phase names shown for a type without names of its own
};

// The phase line: 30-character fields each followed by ";", ended by a blank and a bare line
// feed; the names stand over the minimum columns (fields 5, 8, 11 of twelve columns, 3, 6, 9
// of ten), the single-phase line ends at its one name.
QString LinhaFasesTrp(bool comEstampa, int32_t tipo, const std::array<QString, 3>& rotulos);

// 15-character fields, each followed by "; ", the last by ";  "; no line end.
QString LinhaCamposTrp(const QStringList& campos);

// Writes the whole file: header lines (CR LF each), phase line, titles, then every grid row
// preceded by CR LF (columns 0 to 11, or 0 to 9), with no line end after the last row.
void EscreverExportacaoTrp(EscritorExportacao& arquivo, const CabecalhoExportacaoTrp& cabecalho,
                           const TStringGrid& grade);

// The window's export into `caminho` (chosen by the operator): the current device's header,
// its tag on model 161 sub-model 48 (empty when unreadable), the window's grid. A file that
// cannot be created or written shows "Erro de arquivo!".
void ExportarMinimosMaximosTrp(TFormMinimosMaximosTRP* janela, const QString& caminho);
