// Column titles of the aggregation grid: entry i titles grid column i + 3. TitulosGrade is
// what the window shows, TitulosArquivo what the files carry; the utility-file table holds the
// quoted titles of the utility files. Each fill writes its own range of both tables and
// nothing else, so entries past it keep what an earlier fill left.
#pragma once

#include <QString>

class TForm_Ler_MM;

inline constexpr int kTitulosAgregacao = 400;
extern QString TitulosGrade[kTitulosAgregacao];
extern QString TitulosArquivo[kTitulosAgregacao];
extern QString TitulosConcessionaria[kTitulosAgregacao];

// Every family but 161/50 and 161/51: entries 0 to 166 (sub-models 7, 8, 23, 24 and the
// others) or 0 to 151 (4, 39, 40, 48), by ModeloAtual, VersaoAtual and TipoLigacao.
void PreencheTitulosAgregacao();
// 161/50: entries 0 to 149; 161/51: entries 0 to 306. The window is not used.
void PreencheTitulosQ41(TForm_Ler_MM* janela);
void PreencheTitulosQ42(TForm_Ler_MM* janela);
// TitulosConcessionaria entries 0 to 59: the utility files' titles, each stored with its
// enclosing double quotes. Reads nothing; the other entries keep what they hold.
void PreencheTitulosConcessionaria();
