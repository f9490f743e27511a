// Printed report pages as plain data: which controls a sheet carries, where (millimetres from
// the sheet's top-left corner) and whether they print, plus the painting of that data on a
// printer or PDF writer. Filling a page is ordinary logic on this data; only the painter
// below knows about devices.
#pragma once

#include <QList>
#include <QMarginsF>
#include <QRectF>
#include <QString>
#include <QStringList>

class QPageLayout;
class QPagedPaintDevice;

namespace relatorio {

enum class TipoControle {
    Titulo,   // shows the page's report title: Arial 16 pt, centred, black on silver
    Rotulo,   // one line of Courier 10 pt, left-aligned
    Linha,    // a horizontal line across the area's width, at the area's top
};

struct Controle {
    QString nome;
    TipoControle tipo = TipoControle::Rotulo;
    QRectF area;               // a self-sizing label keeps only its left, top and height
    bool larguraFixa = true;   // false: the label is as wide as its text
    bool habilitado = true;    // only enabled controls print
    QString texto;
};

// Memo lines at Courier 10 pt's classic pitch of six lines to the inch.
constexpr double kPassoLinhaMemoMm = 25.4 / 6.0;

} // namespace relatorio

// One report page: Letter, portrait, one column, one copy. Its fixed controls print on every
// sheet it produces; a page with a detail band also carries memo lines, as many sheets as
// they need.
class TQuickRep {
public:
    TQuickRep(const QString& nome, const QMarginsF& margensMm);

    QString Nome;
    QString ReportTitle;
    int Tag = 0;            // answer of the last print dialog: 0 confirmed, 1 cancelled
    QMarginsF Margens;      // mm: left, top, right, bottom

    relatorio::Controle& Adicionar(const relatorio::Controle& controle);
    relatorio::Controle* Buscar(const QString& nome);
    const relatorio::Controle* Buscar(const QString& nome) const;
    const QList<relatorio::Controle>& Controles() const { return controles_; }
    QList<relatorio::Controle>& Controles() { return controles_; }

    // The detail band and the memo that fills it (text page only).
    void DefinirBanda(const QRectF& areaMm);
    bool TemBanda() const { return temBanda_; }
    QRectF Banda() const { return banda_; }
    QStringList Memo;
    // The memo as printed: an entry's LFs are dropped and each CR in it starts a new line.
    QStringList LinhasMemo() const;

    int LinhasPorFolha() const;
    // Sheets the page produces: one, or as many as the memo lines need.
    int Folhas() const;
    // What sheet `folha` (1-based) puts on paper, in painting order: the enabled controls
    // (the title control carrying ReportTitle) and that sheet's memo lines.
    QList<relatorio::Controle> ConteudoFolha(int folha) const;

    // Letter, portrait, with the page's margins.
    QPageLayout Layout() const;

private:
    QList<relatorio::Controle> controles_;
    bool temBanda_ = false;
    QRectF banda_;
};

// Paints every sheet of `pagina` on the device (the sheets of a page range the device asks
// for, when it asks for one). False when the device could not be painted on.
bool DesenharRelatorio(const TQuickRep& pagina, QPagedPaintDevice* dispositivo);
