/*
 * Builds two report pages as flat lists of positioned text and image items, then paints them with
 * QPainter. Each builder fixes the names, positions and fixed captions, and the named lookups let
 * values be put into the slots afterwards, before painting. PintarPaginaProdist walks the items in
 * insertion order, so a later item covers an earlier one where they overlap. Coordinates are
 * pixels at 96 dpi counted from the paper's corner. ImprimirPaginaProdist maps them onto the
 * device, relying on the same margins that LayoutPaginaProdist describes.
 */
#include "prodist/PaginaProdist.h"

#include "prodist/DesenhoProdist.h"

#include <QFont>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>

// Appends a text item and returns a reference to the stored copy, so the caller can set further
// fields such as the family or centring. Use that reference before the next Texto or Imagem call,
// because growing Itens may move its elements.
ItemPaginaProdist& PaginaProdist::Texto(const QString& nome, int esquerda, int topo, const QString& texto,
                                        bool negrito, int pixels) {
    ItemPaginaProdist item;
    item.nome = nome;
    item.posicao = {esquerda, topo};
    item.texto = texto;
    item.negrito = negrito;
    item.pixels = pixels;
    Itens.append(item);
    return Itens.last();
}

// Same contract as Texto, for an image. The size is the frame on the page, not the size of the
// picture. A null image keeps its slot in the list, and painting skips it.
ItemPaginaProdist& PaginaProdist::Imagem(const QString& nome, int esquerda, int topo, const QSize& tamanho,
                                         const QImage& imagem) {
    ItemPaginaProdist item;
    item.nome = nome;
    item.tipo = ItemPaginaProdist::Tipo::Imagem;
    item.posicao = {esquerda, topo};
    item.tamanho = tamanho;
    item.imagem = imagem;
    Itens.append(item);
    return Itens.last();
}

// Linear search in insertion order. With duplicate names the first item wins and later ones cannot
// be reached by name, so names must stay unique within a page. Returns null when nothing matches;
// the pointer has the same lifetime limit as the reference from Texto.
ItemPaginaProdist* PaginaProdist::Item(const QString& nome) {
    for (ItemPaginaProdist& i : Itens)
        if (i.nome == nome)
            return &i;
    return nullptr;
}

const ItemPaginaProdist* PaginaProdist::Item(const QString& nome) const {
    // The cast selects the non-const overload, which changes nothing; without it this call would
    // recurse into itself forever.
    return const_cast<PaginaProdist*>(this)->Item(nome);
}

// An unknown name gives an empty string, so a missing item cannot be told from one without text.
QString PaginaProdist::TextoDe(const QString& nome) const {
    const ItemPaginaProdist* i = Item(nome);
    return i ? i->texto : QString();
}

// An unknown name is ignored silently, so a misspelt one shows up only as a value absent from the
// page.
void PaginaProdist::DefinirTexto(const QString& nome, const QString& texto) {
    if (ItemPaginaProdist* i = Item(nome))
        i->texto = texto;
}

namespace {

// These letters go into item names as well as printed captions, so changing one also changes the
// names that lookups must use.
const char* const kFases[3] = {"A", "B", "C"};

// Phase is an index from 0 to 2 and is not checked: base "QRLabelDRPV" with phase 1 gives
// "QRLabelDRPVB".
QString Nome(const char* base, int fase) { return QLatin1String(base) + QLatin1String(kFases[fase]); }

} // namespace

PaginaProdist PaginaUmProdist() {
    PaginaProdist p;
    p.Nome = QStringLiteral("QuickRep1");
    // The reference stays valid here because the three fields are set before the next item is
    // appended. Centring makes the painter ignore the left position 0.
    ItemPaginaProdist& titulo = p.Texto(QStringLiteral("QRLabel1"), 0, 40, QStringLiteral("AVALIAÇÃO DE QUALIDADE DE ENERGIA"),
                                        true, 21);
    titulo.familia = QStringLiteral("DejaVu Sans");
    titulo.sublinhado = true;
    titulo.centralizado = true;

    p.Texto(QStringLiteral("QRLabelSerie"), 39, 76, QStringLiteral("Série: "));
    p.Texto(QStringLiteral("QRLabelEndereco"), 39, 92, QStringLiteral("Endereço: "));
    p.Texto(QStringLiteral("QRLabelDescricao"), 39, 108, QStringLiteral("Descrição: "));
    p.Texto(QStringLiteral("QRLabelTensaoNominal"), 39, 140, QStringLiteral("Tensão Nominal: "));
    p.Texto(QStringLiteral("QRLabelDataInicial"), 271, 76, QStringLiteral("Início da Medição: "));
    p.Texto(QStringLiteral("QRLabelDataFinal"), 271, 92, QStringLiteral("Término da Medição: "));
    p.Texto(QStringLiteral("QRLabelTotalLeituras"), 272, 136, QStringLiteral("Quantidade de Leituras: "));
    p.Texto(QStringLiteral("QRLabel8"), 584, 76, QStringLiteral("Limites Tensão Adequada:"), true);
    p.Texto(QStringLiteral("QRLabelAdequadaInferior"), 584, 92, QStringLiteral("Inferior"));
    p.Texto(QStringLiteral("QRLabelAdequadaSuperior"), 584, 108, QStringLiteral("Superior"));
    p.Texto(QStringLiteral("QRLabelLimitesPrecarios"), 584, 128, QStringLiteral("Limites Tensão Precária:"), true);
    p.Texto(QStringLiteral("QRLabelPrecariaInferior"), 584, 144, QStringLiteral("Inferior"));
    p.Texto(QStringLiteral("QRLabelPrecariaSuperior"), 584, 160, QStringLiteral("Superior"));

    // DRP and DRC: column heads, row heads and values.
    p.Texto(QStringLiteral("QRLabelTotalDRPDRC"), 96, 178, QStringLiteral("Total"), true);
    const int colunas[3] = {160, 224, 288};
    for (int f = 0; f < 3; ++f)
        p.Texto(Nome("QRLabelFase", f), colunas[f], 178, QStringLiteral("Fase ") + QLatin1String(kFases[f]), true);
    p.Texto(QStringLiteral("QRLabelDRP"), 40, 194, QStringLiteral("DRP"), true);
    p.Texto(QStringLiteral("QRLabel17"), 40, 211, QStringLiteral("DRC"), true);
    p.Texto(QStringLiteral("QRLabelTotalDRP"), 98, 194);
    p.Texto(QStringLiteral("QRLabelTotalDRC"), 98, 211);
    const int valores[3] = {168, 232, 296};
    for (int f = 0; f < 3; ++f) {
        p.Texto(Nome("QRLabelDRPV", f), valores[f], 194);
        p.Texto(Nome("QRLabelDRCV", f), valores[f], 211);
    }

    // VTCD counts.
    p.Texto(QStringLiteral("QRLabel26"), 40, 242, QStringLiteral("Quantidade de VTCDs:"), true);
    p.Texto(QStringLiteral("QRLabel27"), 40, 259, QStringLiteral("Início: "), true);
    p.Texto(QStringLiteral("QRLabelDataHoraVTCD"), 90, 259);
    p.Texto(QStringLiteral("QRLabelMomentaneo"), 285, 267, QStringLiteral("Momentâneo"), true);
    p.Texto(QStringLiteral("QRLabelTemporareio"), 408, 267, QStringLiteral("Temporário"), true);
    p.Texto(QStringLiteral("QRLabel32"), 514, 267, QStringLiteral("Longa Duração"), true);
    const int colunasVTCD[3] = {320, 432, 544};
    // The total row shares its top, 292, and its columns with the phase A interruption row below.
    // If both are visible with text they print over each other; the painter honours each item's
    // visivel flag.
    p.Texto(QStringLiteral("QRLabelINT"), 128, 292, QStringLiteral("Interrupção"), true, 12);
    const char* const totais[3] = {"QRLabelIMT", "QRLabelITT", "QRLabelILT"};
    for (int c = 0; c < 3; ++c)
        p.Texto(QLatin1String(totais[c]), colunasVTCD[c], 292);
    struct Linha {
        const char* rotulo;
        const char* legenda;
        const char* valores[3];
        int topo;
    };
    const Linha linhas[3] = {{"QRLabelINTF", "Interrupção Fase ", {"QRLabelIMTV", "QRLabelITTV", "QRLabelILTV"}, 292},
                             {"QRLabelAFF", "Afundamento Fase ", {"QRLabelAMTV", "QRLabelATTV", "QRLabelALTV"}, 348},
                             {"QRLabelELVF", "Elevação Fase ", {"QRLabelEMTV", "QRLabelETTV", "QRLabelELTV"}, 404}};
    for (const Linha& l : linhas)
        for (int f = 0; f < 3; ++f) {
            // Phases sit 16 pixels apart inside a block: the sag block at 348 gives 348, 364 and
            // 380, clear of the next block at 404.
            const int topo = l.topo + 16 * f;
            // The captions hold accented letters and need fromUtf8; reading them as Latin-1 would
            // garble them.
            p.Texto(Nome(l.rotulo, f), 128, topo, QString::fromUtf8(l.legenda) + QLatin1String(kFases[f]), true, 12);
            for (int c = 0; c < 3; ++c)
                p.Texto(Nome(l.valores[c], f), colunasVTCD[c], topo);
        }

    // Steady-state voltage.
    p.Texto(QStringLiteral("QRLabel47"), 39, 476, QStringLiteral("Tensão de Regime Permanente:"), true);
    p.Texto(QStringLiteral("QRLabelMaiorTRP"), 69, 499, QStringLiteral("Maior valor lido:"), true);
    p.Texto(QStringLiteral("QRLabelMaxTRP"), 181, 499);
    p.Texto(QStringLiteral("QRLabelMenorTRP"), 69, 523, QStringLiteral("Menor valor lido:"), true);
    p.Texto(QStringLiteral("QRLabelMinTRP"), 181, 523);
    p.Imagem(QStringLiteral("QRImage1"), 256, 554, QSize(340, 27), LegendaFaixasProdist());
    p.Imagem(QStringLiteral("QRImageTRP"), 56, 594, QSize(689, 478));
    return p;
}

PaginaProdist PaginaDoisProdist() {
    PaginaProdist p;
    p.Nome = QStringLiteral("QuickRep2");
    p.Texto(QStringLiteral("QRLabelHistograma"), 31, 60, QStringLiteral("Histogramas de Tensão:"), true);
    p.Imagem(QStringLiteral("QRImage5"), 296, 74, QSize(340, 27), LegendaFaixasProdist());
    p.Imagem(QStringLiteral("QRImageHistogramaFA"), 184, 116, QSize(569, 319));
    p.Imagem(QStringLiteral("QRImageHistogramaFB"), 184, 448, QSize(569, 305));
    p.Imagem(QStringLiteral("QRImageHistogramaFC"), 184, 768, QSize(569, 305));
    p.Texto(QStringLiteral("QRLabelHistFaixa"), 40, 82, QStringLiteral("Faixa"), true, 8);
    const int cabecalhos[3] = {72, 112, 152};
    const int contagens[3] = {88, 120, 152};
    for (int f = 0; f < 3; ++f)
        p.Texto(Nome("QRLabelHistF", f), cabecalhos[f], 82, QStringLiteral("Fase ") + QLatin1String(kFases[f]), true, 8);
    // Row numbers are padded to two digits in the item names, so phase A of row 3 is
    // "QRLabelHistFA03", and its top is 97 + 15 * 2 = 127. Counts start as "0", so a row nobody
    // fills still prints a zero.
    for (int k = 1; k <= kClassesHistograma; ++k) {
        const int topo = 97 + 15 * (k - 1);
        const QString linha = QStringLiteral("%1").arg(k, 2, 10, QLatin1Char('0'));
        p.Texto(QStringLiteral("QRLabelFaixa") + linha, k == 1 || k == kClassesHistograma ? 40 : 32, topo,
                RotuloTabelaHistograma(k), true, 8);
        for (int f = 0; f < 3; ++f)
            p.Texto(Nome("QRLabelHistF", f) + linha, contagens[f], topo, QStringLiteral("0"), true, 8);
    }
    return p;
}

// The image has exactly the size of the frames both pages give it, so it is drawn unscaled; change
// the sizes together. Drawing text needs a running QGuiApplication, which the page builders
// therefore need too.
QImage LegendaFaixasProdist() {
    QImage imagem(340, 27, QImage::Format_RGB32);
    imagem.fill(Qt::white);
    QPainter pintor(&imagem);
    QFont fonte(QStringLiteral("Liberation Sans"));
    fonte.setPixelSize(11);
    pintor.setFont(fonte);
    struct Faixa {
        QRgb cor;
        const char* texto;
    };
    const Faixa faixas[3] = {{coresprodist::kCritica, "Faixa Crítica"},
                             {coresprodist::kPrecaria, "Faixa Precária"},
                             {coresprodist::kBranco, "Faixa Adequada"}};
    for (int i = 0; i < 3; ++i) {
        // Swatches start at 4, 116 and 228; the last text box ends at 228 + 24 + 86 = 338, just
        // inside the 340 pixel width.
        const int x = 4 + 112 * i;
        pintor.setPen(Qt::black);
        pintor.setBrush(QColor::fromRgb(faixas[i].cor));
        pintor.drawRect(x, 7, 18, 12);
        pintor.drawText(QRect(x + 24, 0, 86, 27), Qt::AlignLeft | Qt::AlignVCenter, QString::fromUtf8(faixas[i].texto));
    }
    return imagem;
}

// Expects a painter already set to page pixels. The save and restore pair keeps the render hint,
// pen and fonts from leaking to the caller.
void PintarPaginaProdist(QPainter& pintor, const PaginaProdist& pagina) {
    pintor.save();
    pintor.setRenderHint(QPainter::SmoothPixmapTransform);
    pintor.setPen(Qt::black);
    for (const ItemPaginaProdist& i : pagina.Itens) {
        if (!i.visivel)
            continue;
        if (i.tipo == ItemPaginaProdist::Tipo::Imagem) {
            if (i.imagem.isNull())
                continue;
            // Centred in its frame, shrunk to fit when larger.
            const QSize tamanho = i.imagem.size().boundedTo(i.tamanho).expandedTo(QSize(1, 1));
            // Pictures are never enlarged and keep their proportions: 800 x 200 in a 569 x 319
            // frame is first bounded to 569 x 200, then scaled to 569 x 142. The 1 x 1 minimum
            // keeps the bounding box valid for a frame without size.
            const QSize ajustado = i.imagem.size().scaled(tamanho, Qt::KeepAspectRatio);
            const QRect quadro(i.posicao, i.tamanho);
            QRect destino(QPoint(0, 0), ajustado);
            destino.moveCenter(quadro.center());
            pintor.drawImage(destino, i.imagem);
            continue;
        }
        if (i.texto.isEmpty())
            continue;
        QFont fonte(i.familia);
        fonte.setPixelSize(i.pixels);
        fonte.setBold(i.negrito);
        fonte.setUnderline(i.sublinhado);
        pintor.setFont(fonte);
        const int flags = Qt::TextSingleLine | Qt::TextDontClip | Qt::AlignTop |
                          (i.centralizado ? Qt::AlignHCenter : Qt::AlignLeft);
        // Centred text spans the full page width and uses only the item's top. Other text runs
        // from its position to the right edge; TextDontClip lets longer text continue past the
        // box.
        const QRect area = i.centralizado ? QRect(0, i.posicao.y(), PaginaProdist::kLargura, i.pixels * 2)
                                          : QRect(i.posicao, QSize(PaginaProdist::kLargura - i.posicao.x(), i.pixels * 2));
        pintor.drawText(area, flags, i.texto);
    }
    pintor.restore();
}

namespace {
// The layout and the printing offset both use these margins. A change made in only one of them
// would shift the whole page on paper.
constexpr double kMargemLateralMm = 5;
constexpr double kMargemVerticalMm = 10;
constexpr double kPixelsPorMm = 96.0 / 25.4;
} // namespace

// ImprimirPaginaProdist does not set this layout itself, so the device must already have it for
// the offset to match.
QPageLayout LayoutPaginaProdist() {
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                       QMarginsF(kMargemLateralMm, kMargemVerticalMm, kMargemLateralMm, kMargemVerticalMm),
                       QPageLayout::Millimeter);
}

bool ImprimirPaginaProdist(const PaginaProdist& pagina, QPagedPaintDevice* dispositivo) {
    if (!dispositivo)
        return false;
    QPainter pintor;
    if (!pintor.begin(dispositivo))
        return false;
    // The painter starts at the margins' corner; the page's pixels count from the paper's.
    pintor.scale(dispositivo->logicalDpiX() / 96.0, dispositivo->logicalDpiY() / 96.0);
    pintor.translate(-kMargemLateralMm * kPixelsPorMm, -kMargemVerticalMm * kPixelsPorMm);
    PintarPaginaProdist(pintor, pagina);
    // One call paints one page and ends the painter; the result is false when there is no device
    // or when begin or end fails.
    return pintor.end();
}
