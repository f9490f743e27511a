// Text of the percentile export of the older analysers: a device header and the eight
// sections of one week, from the texts the window's edits hold. Other tools read these
// files, so the layout (field widths, the blanks before each CR LF, no line end after the
// last line) is kept byte for byte.
#pragma once

#include "percentiles/PercentilMemoria.h"

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

struct CabecalhoPercentil {
    int32_t serie = 0;
    int32_t endereco = 0;
    std::optional<QString> etiqueta;   // the "Descrição TAG:" line, on the models with a tag
    QString descricao;
    QDateTime momento;                 // the computer's clock when the file was created
};

// The text of an edit, by its name.
using LeitorEditsPercentil = std::function<QString(const QString& nome)>;

// The whole file as text (ISO-8859-1 characters, CR LF written out).
QString TextoExportacaoPercentil(const CabecalhoPercentil& cabecalho, SemanaPercentil semana,
                                 const LeitorEditsPercentil& edit);

// The file of one week (1..8) of the newer analysers: the header (without tag) and the week
// banner, then the sections "Dia 1" to "Dia 7" and "Indicador Semanal" from the edits of the
// group boxes 1 to 8. Together they are the whole file.
QString TextoCabecalhoSemanaPercentil(const CabecalhoPercentil& cabecalho, int semana);
QString TextoSecoesSemanaPercentil(const LeitorEditsPercentil& edit);
// "Percentil_Semana<N>_Q41_ddMMyy_hhmmss<extensao>" ("Q42" for anything but model 161/50).
QString NomeArquivoSemanaPercentil(int semana, int modelo, int versao, const QDateTime& momento, const QString& extensao);
