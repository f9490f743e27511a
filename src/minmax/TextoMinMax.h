// The classic minima and maxima window's texts as its text file and as the entries of the
// device report's memo: every field is the current text of a control, nothing is read from
// the device or converted.
#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class TFormMinMax;

// What both outputs take from outside the window: the clock, the reading window's header
// and ratio fields, and whether the phase-to-phase blocks are written.
struct CabecalhoMinMax {
    QString data, hora;   // "dd/mm/yy", "hh:nn:ss"
    QString codigo, serie, endereco, descricao, versao;
    // The ratios whose labels are visible on the reading window: ("TP...:", text) …
    QList<QPair<QString, QString>> relacoes;
    // Listed model and stored connection type 0 or 48.
    bool faseFase = false;

    // From the PC clock (date, then time), the reading window and the current device.
    static CabecalhoMinMax Atual();
};

// The text file, lines ended by "\n" (the file is written in text mode).
QString TextoArquivoMinMax(const TFormMinMax& janela, const CabecalhoMinMax& cabecalho);
// The memo entries of the printout, in order.
QStringList EntradasImpressaoMinMax(const TFormMinMax& janela, const CabecalhoMinMax& cabecalho);
