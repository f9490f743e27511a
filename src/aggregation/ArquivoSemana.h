// Week files of the aggregation reading: each week the reading has loaded into the aggregation
// window's grid is saved as a dump of the whole grid (".csv" and ".txt") in the export folder.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

class EscritorExportacao;
class QDateTime;
class TForm_Ler_MM;
class TStringGrid;

// One grid row as the grid dump writes it: every cell right-aligned in at least 20 characters
// (a longer text whole) and closed by ";" (no line end).
QString LinhaGradeAgregacao(const QStringList& celulas);

// The two lines a week file of model 161 sub-model 48 begins with: "Descrição TAG: " and the
// tag right-aligned in 20 characters ending in a line feed alone, then a line of CR LF.
QString LinhasEtiquetaSemana(const QString& etiqueta);

// The week number a week file is named after: for a finished week the selected week being
// read (SemanasSelecionadas at PosicaoSemana); for the week in progress the number of finished
// weeks + 1, those counted at most 7 on sub-model 50 and 3 on sub-model 51, the weeks the
// device keeps.
int NumeroSemanaArquivo(int versao, uint8_t semanasFinalizadas, uint8_t finalizada);

// "Agregacao_Semana<n>_<ddMMyy_HHmmss><extensao>".
QString NomeArquivoSemana(int numero, const QDateTime& momento, const QString& extensao);

// The aggregation title row: "Data" and "Hora" in columns 1 and 2, entries 0 to
// NumGrandezas + 3 of `titulos` (TitulosArquivo or TitulosGrade) in columns 3 on. Column 0
// and the columns past them keep their texts.
void TitulosLinhaAgregacao(TStringGrid* grade, const QString* titulos);

// ---- Utility files ---------------------------------------------------------------------------

// The fields of one utility-file line for wiring type `tipo` (TipoLigacao): of the title line
// (linha 0) or of a record line, taken from that grid row's `celulas` (column 0 on); a record
// line ends with "Válido" or, when `valida` is false, "Inválido". Quantities the wiring does
// not have are "0,00". Star (0) and delta (48, 49) give 23 fields, two-phase (1) 11,
// single-phase (2) 8; any other type none.
QStringList CamposConcessionaria(int tipo, const QStringList& celulas, int linha, bool valida);

// One utility-file field: "%20s;" for ".csv", the text and a tab for any other extension.
QString CampoConcessionaria(const QString& texto, const QString& extensao);

// "<prefixo><numero><extensao>": the operator's chosen name used as given, no separator.
QString NomeArquivoConcessionaria(const QString& prefixo, int numero, const QString& extensao);

// The row writers of the utility layout: every row of `grade` (row 0 the title line) as the
// fields of their wiring type, each line ended by CR LF; with ".zdq" every field and line end
// scrambled (EmbaralharTexto) whatever the export setting. Row validity from LinhaValida (a
// row it does not cover counts as not read from the device).
void GravaLinhasEstrela(EscritorExportacao& arquivo, const TStringGrid* grade, const QString& extensao);
void GravaLinhasDelta(EscritorExportacao& arquivo, const TStringGrid* grade, const QString& extensao);
void GravaLinhasBifasica(EscritorExportacao& arquivo, const TStringGrid* grade, const QString& extensao);
void GravaLinhasMonofasica(EscritorExportacao& arquivo, const TStringGrid* grade, const QString& extensao);

// The utility title row: column 0 and 2 empty, column 1 "Registro" in quotes, 310 columns,
// entries 0 to 59 of TitulosConcessionaria in columns 3 to 62.
void TitulosLinhaConcessionaria(TStringGrid* grade);

// Saves the week in the window's grid as one file with `extensao` (".csv" or ".txt") in
// DiretorioExportacao. `semana` is the number of finished weeks when `finalizada` is 0 (the
// week in progress). The file carries the file titles; afterwards the grid shows its screen
// titles again, or keeps the file titles when the file failed ("Erro de arquivo!" shown).
// `concessionaria` 1 is the utility-file layout, written by the utility-file reading: named
// NomeArquivoConcessionaria(PrefixoConcessionaria, week, extension), rows by the writer of
// TipoLigacao; the grid keeps the utility title row.
void GravaArquivoSemana(TForm_Ler_MM* janela, uint8_t semana, uint8_t finalizada, const QString& extensao,
                        uint8_t concessionaria);
