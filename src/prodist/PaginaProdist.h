// The PRODIST report's pages as data: each label and picture by name, at its place on a
// 794 × 1123 pixel A4 page, with its font and text. The same description is painted in the
// report window and on the printer, so what is shown is what prints.
#pragma once

#include <QImage>
#include <QList>
#include <QPoint>
#include <QSize>
#include <QString>

class QPageLayout;
class QPagedPaintDevice;
class QPainter;

struct ItemPaginaProdist {
    enum class Tipo { Texto, Imagem };
    QString nome;
    Tipo tipo = Tipo::Texto;
    QPoint posicao;            // left, top in page pixels
    QSize tamanho;             // a picture's frame (the picture is centred in it)
    int pixels = 13;           // font size
    bool negrito = false;
    bool sublinhado = false;
    QString familia = QStringLiteral("Liberation Sans");
    bool centralizado = false; // a text centred across the page
    bool visivel = true;
    QString texto;
    QImage imagem;
};

class PaginaProdist {
public:
    static constexpr int kLargura = 794;
    static constexpr int kAltura = 1123;

    QString Nome;
    QList<ItemPaginaProdist> Itens;

    ItemPaginaProdist& Texto(const QString& nome, int esquerda, int topo, const QString& texto = {},
                             bool negrito = false, int pixels = 13);
    ItemPaginaProdist& Imagem(const QString& nome, int esquerda, int topo, const QSize& tamanho,
                              const QImage& imagem = {});
    ItemPaginaProdist* Item(const QString& nome);
    const ItemPaginaProdist* Item(const QString& nome) const;
    // The text of a label; empty for a name the page lacks.
    QString TextoDe(const QString& nome) const;
    // Sets a label's text (a name the page lacks is ignored).
    void DefinirTexto(const QString& nome, const QString& texto);
};

// Page 1 and page 2 as the design has them, before any show fills them.
PaginaProdist PaginaUmProdist();
PaginaProdist PaginaDoisProdist();
// The fixed legend of the three voltage bands ("Faixa Crítica", "Faixa Precária", "Faixa Adequada").
QImage LegendaFaixasProdist();

// Paints the page in page pixels from the painter's origin.
void PintarPaginaProdist(QPainter& pintor, const PaginaProdist& pagina);
// A4 portrait, margins 5 mm left and right, 10 mm top and bottom.
QPageLayout LayoutPaginaProdist();
// Paints the page as one sheet on the device, placed as on the paper; false when the device
// could not be painted on.
bool ImprimirPaginaProdist(const PaginaProdist& pagina, QPagedPaintDevice* dispositivo);
