// The reading reports: what the reading window shows at that moment, as lines of text on the
// text page of FormImprime, previewed and printed, or saved as a text file.
#pragma once

#include <QString>
#include <QStringList>
#include <initializer_list>

class TFormPomekLer;

// printf-style line: "%s", "%Ns" (right-aligned in N characters) and "%-Ns" (left-aligned)
// take the arguments in order, padded by characters, never cut; "%%" is a percent sign; every
// other character is copied. A line grows as long as its texts need.
QString LinhaFormatada(QStringView formato, std::initializer_list<QString> argumentos);

// The report's lines for the reading window `janela`: opening block, status codes,
// configuration and the measurement sections of the window's device. Reads the tag of model
// 161 with sub-model 48 and, for the minima and maxima, the THD resolution flag.
QStringList LinhasRelatorioLeitura(TFormPomekLer* janela);

// The text report's lines, without their line ends (the file ends every line with CR LF): the
// header, the status and configuration blocks and the sections of the window's device, every
// value and unit as the window shows it. Reads the tag of model 161 with sub-model 48 and the
// alarm parameters of model 68.
QStringList LinhasTextoLeitura(TFormPomekLer* janela);

// The save command: the file named in the save dialog ("leitura", "txt") gets the text report in
// ISO-8859-1 with CR LF line ends, once no request is waiting; a file that cannot be written
// whole is reported as "Erro de arquivo!".
void SalvarRelatorioLeitura(TFormPomekLer* janela);

// Makes the reading window's save button and Ctrl+S run SalvarRelatorioLeitura.
void LigarSalvamentoLeitura(TFormPomekLer* janela);

// The print command: the report into QRMemo and the output sequence of the text page, once
// no request is waiting; CtrlPressionado is clear afterwards.
void ImprimirRelatorioLeitura(TFormPomekLer* janela);

// Makes the reading window's print button and Ctrl+P run ImprimirRelatorioLeitura.
void LigarImpressaoLeitura(TFormPomekLer* janela);
