/*
 * Turns a page's controls and memo into sheets and paints them on a paged device. Folhas counts
 * the sheets from the memo's length and the band's height, ConteudoFolha gathers one sheet as a
 * flat list in millimetres, and DesenharRelatorio scales each list to device pixels. The memo is
 * split afresh at each step, so it must not change between counting and painting. A page without a
 * band is a single sheet of its enabled controls.
 */
#include "reports/Relatorio.h"

#include <QColor>
#include <QFont>
#include <QPageLayout>
#include <QPageRanges>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPen>

#include <cmath>

using relatorio::Controle;
using relatorio::TipoControle;

TQuickRep::TQuickRep(const QString& nome, const QMarginsF& margensMm) : Nome(nome), Margens(margensMm) {}

// The reference points into the list: a later append may move the storage and leave it dangling,
// so finish with it before adding another control.
Controle& TQuickRep::Adicionar(const Controle& controle) {
    controles_.append(controle);
    return controles_.last();
}

Controle* TQuickRep::Buscar(const QString& nome) {
    for (Controle& c : controles_)
        if (c.nome == nome)
            return &c;
    return nullptr;
}

const Controle* TQuickRep::Buscar(const QString& nome) const {
    return const_cast<TQuickRep*>(this)->Buscar(nome);
}

void TQuickRep::DefinirBanda(const QRectF& areaMm) {
    temBanda_ = true;
    banda_ = areaMm;
}

int TQuickRep::LinhasPorFolha() const {
    if (!temBanda_)
        return 0;
    // At least one line, so Folhas can divide by it even when the band is lower than a line. A 100
    // mm band gives 100 / 4.233 = 23.6, cut to 23.
    return std::max(1, int(std::floor(banda_.height() / relatorio::kPassoLinhaMemoMm)));
}

// The entry "\r\n\r\nX" becomes "\r\rX" and splits into three lines, two of them blank; an empty
// entry still takes one line.
QStringList TQuickRep::LinhasMemo() const {
    QStringList linhas;
    for (const QString& entrada : Memo) {
        QString texto = entrada;
        texto.remove(u'\n');
        linhas += texto.split(u'\r');
    }
    return linhas;
}

int TQuickRep::Folhas() const {
    const QStringList linhas = LinhasMemo();
    if (!temBanda_ || linhas.isEmpty())
        return 1;
    const int porFolha = LinhasPorFolha();
    // Rounds up: 60 lines at 23 a sheet give (60 + 22) / 23 = 3.
    return int((linhas.size() + porFolha - 1) / porFolha);
}

QList<Controle> TQuickRep::ConteudoFolha(int folha) const {
    QList<Controle> itens;
    if (folha < 1 || folha > Folhas())
        return itens;
    for (const Controle& c : controles_) {
        if (!c.habilitado)
            continue;
        Controle item = c;
        if (c.tipo == TipoControle::Titulo)
            item.texto = ReportTitle;
        itens.append(item);
    }
    if (temBanda_) {
        const QStringList memo = LinhasMemo();
        const int porFolha = LinhasPorFolha();
        const int inicio = (folha - 1) * porFolha;
        // Sheet 3 of 60 lines at 23 a sheet starts at index 46 and stops at 60 instead of 69.
        const int fim = std::min(int(memo.size()), inicio + porFolha);
        for (int i = inicio; i < fim; ++i) {
            Controle linha;
            linha.nome = QStringLiteral("QRMemo");
            linha.area = QRectF(banda_.left(), banda_.top() + (i - inicio) * relatorio::kPassoLinhaMemoMm,
                                banda_.width(), relatorio::kPassoLinhaMemoMm);
            linha.texto = memo[i];
            itens.append(linha);
        }
    }
    return itens;
}

QPageLayout TQuickRep::Layout() const {
    return QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, Margens, QPageLayout::Millimeter);
}

namespace {

QFont FonteCourier() {
    QFont f(QStringLiteral("Liberation Mono"));
    f.setStyleHint(QFont::TypeWriter);
    // Report columns are lined up with spaces, which holds only in a fixed-pitch font.
    f.setFixedPitch(true);
    f.setPointSizeF(10);
    return f;
}

QFont FonteTitulo() {
    QFont f(QStringLiteral("Liberation Sans"));
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(16);
    return f;
}

void DesenharFolha(QPainter& p, const QList<Controle>& itens, double pxPorMmX, double pxPorMmY) {
    const auto Area = [&](const QRectF& mm) {
        return QRectF(mm.left() * pxPorMmX, mm.top() * pxPorMmY, mm.width() * pxPorMmX, mm.height() * pxPorMmY);
    };
    const QFont courier = FonteCourier();
    const QFont titulo = FonteTitulo();
    for (const Controle& c : itens) {
        const QRectF area = Area(c.area);
        switch (c.tipo) {
        case TipoControle::Titulo:
            p.fillRect(area, QColor(0xC0, 0xC0, 0xC0));
            p.setPen(Qt::black);
            p.setFont(titulo);
            p.drawText(area, Qt::AlignCenter | Qt::TextSingleLine, c.texto);
            break;
        case TipoControle::Rotulo:
            if (c.texto.isEmpty())
                break;
            p.setPen(Qt::black);
            p.setFont(courier);
            if (c.larguraFixa) {
                // A fixed-size label shows what fits in its box.
                p.drawText(area, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, c.texto);
            } else {
                // This label's stored width does not count, so the box is made far wider than a
                // sheet.
                const QRectF livre(area.left(), area.top(), 1e6, area.height());
                p.drawText(livre, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip, c.texto);
            }
            break;
        case TipoControle::Linha: {
            // One pixel of the 96-per-inch design.
            QPen caneta(Qt::black);
            // At 600 dots per inch this comes to 6.25 pixels.
            caneta.setWidthF(25.4 / 96.0 * pxPorMmY);
            p.setPen(caneta);
            p.drawLine(QPointF(area.left(), area.top()), QPointF(area.right(), area.top()));
            break;
        }
        }
    }
}

} // namespace

bool DesenharRelatorio(const TQuickRep& pagina, QPagedPaintDevice* dispositivo) {
    if (!dispositivo)
        return false;
    const QPageRanges faixas = dispositivo->pageRanges();
    QList<int> folhas;
    for (int f = 1; f <= pagina.Folhas(); ++f)
        if (faixas.isEmpty() || faixas.contains(f))
            folhas.append(f);
    // A page range that takes in none of the sheets is no failure: nothing is painted and the
    // device is not opened.
    if (folhas.isEmpty())
        return true;

    QPainter p;
    if (!p.begin(dispositivo))
        return false;
    const double pxPorMmX = dispositivo->logicalDpiX() / 25.4;
    const double pxPorMmY = dispositivo->logicalDpiY() / 25.4;
    // Positions are measured from the sheet's corner; the painter starts at the printable area.
    const QPoint origem = dispositivo->pageLayout().paintRectPixels(dispositivo->logicalDpiX()).topLeft();
    bool ok = true;
    for (int i = 0; i < folhas.size() && ok; ++i) {
        // begin has already opened the first page, so only the later sheets need newPage.
        if (i > 0 && !dispositivo->newPage()) {
            ok = false;
            break;
        }
        // Undoes the shift after each sheet; without it the second would be moved by twice the
        // origin.
        p.save();
        p.translate(-origem);
        DesenharFolha(p, pagina.ConteudoFolha(folhas[i]), pxPorMmX, pxPorMmY);
        p.restore();
    }
    // end stands first so that it runs even after a failed newPage.
    return p.end() && ok;
}
