// The print page: layout of the configuration page, clearing, memo sheets, and painting to
// PDF (page count, page ranges, a device that cannot be painted on).
#include "ImpressaoTeste.h"

#include "reports/ImpressaoConfiguracao.h"

#include <QFile>
#include <QPageRanges>
#include <QPdfWriter>

namespace {

using relatorio::Controle;
using relatorio::TipoControle;
using teste::PaginaImpressaoTeste;

// Checks the two report pages of FormImprime without the register: QuickRep1, the fixed layout of
// eight slots, and QuickRep2, which flows the lines of QRMemo over as many sheets as they need.
// The tests look at the controls themselves, at ConteudoFolha, which tells what one sheet prints,
// and at real PDFs written by PdfDe. The fixture creates a new FormImprime for each test, so
// changes to texts and enabled flags do not carry over, though they do between cases looped inside
// one test.
class PaginaImpressao : public PaginaImpressaoTeste {
protected:
    // Paints the page into a PDF file of the test's folder; the file's bytes, empty on failure.
    QByteArray PdfDe(const TQuickRep& pagina, const QString& arquivo, const QPageRanges& faixas = {}) {
        const QString caminho = Caminho(arquivo);
        {
            // The writer lives in its own block because the PDF is complete only once it is
            // destroyed; reading the file earlier could give a truncated document.
            QPdfWriter pdf(caminho);
            pdf.setPageLayout(pagina.Layout());
            // An empty range, the default, prints every sheet.
            pdf.setPageRanges(faixas);
            EXPECT_TRUE(DesenharRelatorio(pagina, &pdf));
        }
        QFile f(caminho);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(PaginaImpressao, CriacaoDaPaginaDeConfiguracao) {
    TQuickRep* p = FormImprime->QuickRep1;
    EXPECT_EQ(FormImprime->windowTitle(), QStringLiteral("Imprime Dispositivos"));
    EXPECT_EQ(p->ReportTitle, QStringLiteral("DISPOSITIVOS"));
    EXPECT_EQ(FormImprime->QuickRep2->ReportTitle, QStringLiteral("RELATORIO DO DISPOSITIVO"));
    // One title plus 8 slots of 29 controls: 5 headings, 5 identification fields, 18 value labels
    // and the separator line. 8 * 29 + 1 = 233.
    EXPECT_EQ(p->Controles().size(), 233);
    for (const Controle& c : p->Controles())
        EXPECT_TRUE(c.habilitado) << c.nome.toStdString();

    // Places in mm from the sheet's corner; width 0 marks a label as wide as its text.
    const struct {
        const char* nome;
        double x, y, largura, altura;
    } casos[] = {
        {"QRSysData1", 10.6, 4.2, 195.0, 6.6},
        {"QRLabelModelo8", 12.7, 13.2, 25.7, 4.5},
        {"Modelo8", 40.2, 13.2, 50.3, 4.5},
        {"TP8", 92.6, 13.2, 0, 4.5},
        {"FC8", 92.6, 13.2, 0, 4.5},
        {"IA_8", 179.9, 13.2, 0, 4.5},
        {"Grav_8", 179.9, 18.5, 0, 4.5},
        {"Descricao8", 40.2, 34.4, 50.3, 4.0},
        {"G10_8", 150.8, 34.4, 0, 4.5},
        {"Linha1", 10.1, 41.8, 196.0, 0},
        {"Tipo7", 40.2, 50.25, 50.3, 4.5},
        {"QRLabelNSerie1", 12.7, 246.05, 25.7, 4.5},
        {"Linha8", 10.1, 264.05, 196.0, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const Controle* controle = p->Buscar(QString::fromLatin1(c.nome));
        // Stops here on an unknown name, since the checks below use the pointer.
        ASSERT_NE(controle, nullptr);
        EXPECT_NEAR(controle->area.left(), c.x, 1e-9);
        EXPECT_NEAR(controle->area.top(), c.y, 1e-9);
        EXPECT_NEAR(controle->area.height(), c.altura, 1e-9);
        // Labels with width 0 in the table are checked for the flag alone, as their real width
        // depends on the text.
        EXPECT_EQ(controle->larguraFixa, c.largura > 0);
        if (c.largura > 0) {
            EXPECT_NEAR(controle->area.width(), c.largura, 1e-9);
        }
    }

    // The same captions in all eight slots.
    for (int d = 1; d <= 8; ++d) {
        const QString s = QString::number(d);
        EXPECT_EQ(p->Buscar(QStringLiteral("QRLabelModelo") + s)->texto, QStringLiteral("Código.....:"));
        EXPECT_EQ(p->Buscar(QStringLiteral("QRLabelTipo") + s)->texto, QStringLiteral("Modelo.....:"));
        EXPECT_EQ(p->Buscar(QStringLiteral("QRLabelNSerie") + s)->texto, QStringLiteral("Série......:"));
        EXPECT_EQ(p->Buscar(QStringLiteral("QRLabelEnd") + s)->texto, QStringLiteral("Endereço IP:"));
        EXPECT_EQ(p->Buscar(QStringLiteral("QRLabelDescr") + s)->texto, QStringLiteral("Descrição..:"));
    }
}

TEST_F(PaginaImpressao, PaginaLimpaImprimeSoOTitulo) {
    TQuickRep* p = FormImprime->QuickRep1;
    // Put in before clearing, to show below that this label keeps its text and yet does not print.
    p->Buscar(QStringLiteral("Modelo8"))->texto = QStringLiteral("92");
    LimparPaginaImpressao();

    // ConteudoFolha leaves out disabled controls, so the title is all that remains.
    const QList<Controle> folha = p->ConteudoFolha(1);
    ASSERT_EQ(folha.size(), 1);
    EXPECT_EQ(folha[0].nome, QStringLiteral("QRSysData1"));
    EXPECT_EQ(folha[0].texto, QStringLiteral("DISPOSITIVOS"));
    for (const Controle& c : p->Controles()) {
        if (c.tipo != TipoControle::Titulo) {
            EXPECT_FALSE(c.habilitado) << c.nome.toStdString();
        }
    }
    // The 18 value labels of each slot lose their texts; the other labels keep theirs.
    QStringList valores{QStringLiteral("FC"), QStringLiteral("TP"), QStringLiteral("TC"), QStringLiteral("KE"),
                        QStringLiteral("TL"), QStringLiteral("TI"), QStringLiteral("IA_"), QStringLiteral("Grav_")};
    for (int g = 1; g <= 10; ++g)
        valores << QStringLiteral("G%1_").arg(g);
    for (int d = 1; d <= 8; ++d)
        for (const QString& v : valores)
            EXPECT_TRUE(p->Buscar(v + QString::number(d))->texto.isEmpty()) << v.toStdString() << d;
    // Clearing disables this label without emptying it, so old text stays until a new one is
    // written.
    EXPECT_EQ(p->Buscar(QStringLiteral("Modelo8"))->texto, QStringLiteral("92"));
    EXPECT_EQ(p->Buscar(QStringLiteral("QRLabelEnd3"))->texto, QStringLiteral("Endereço IP:"));
}

TEST_F(PaginaImpressao, PaginaDeTextoEmFolhasEmPdf) {
    TQuickRep* p = FormImprime->QuickRep2;
    ASSERT_EQ(p->LinhasPorFolha(), 61);
    // A sheet holds 61 lines and an empty memo still makes one sheet. 62 lines need a second, and
    // 130 split into 61 + 61 + 8.
    const struct {
        int linhas;
        int folhas;
    } casos[] = {{0, 1}, {1, 1}, {61, 1}, {62, 2}, {130, 3}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.linhas);
        FormImprime->QRMemo->clear();
        for (int i = 1; i <= c.linhas; ++i)
            FormImprime->QRMemo->append(QStringLiteral("linha %1").arg(i));
        EXPECT_EQ(p->Folhas(), c.folhas);
        const QByteArray pdf = PdfDe(*p, QStringLiteral("texto-%1.pdf").arg(c.linhas));
        EXPECT_FALSE(pdf.isEmpty());
        EXPECT_EQ(teste::PaginasPdf(pdf), c.folhas);
    }

    // Every sheet repeats the title; sheet 2 of 130 lines carries lines 62 to 122.
    const QList<Controle> folha2 = p->ConteudoFolha(2);
    // The memo still holds the 130 lines of the last case, on which the checks from here on
    // depend. The extra 1 is the title.
    ASSERT_EQ(folha2.size(), 1 + 61);
    EXPECT_EQ(folha2[0].texto, QStringLiteral("RELATORIO DO DISPOSITIVO"));
    EXPECT_EQ(folha2[1].texto, QStringLiteral("linha 62"));
    EXPECT_NEAR(folha2[1].area.top(), 13.0, 1e-9);
    EXPECT_EQ(folha2.last().texto, QStringLiteral("linha 122"));
    EXPECT_EQ(p->ConteudoFolha(3).size(), 1 + 8);

    // A page range keeps only its sheets.
    QPageRanges so2;
    so2.addPage(2);
    EXPECT_EQ(teste::PaginasPdf(PdfDe(*p, QStringLiteral("faixa.pdf"), so2)), 1);
}

TEST_F(PaginaImpressao, PaginaDeConfiguracaoEmPdfEDestinoInvalido) {
    const QByteArray pdf = PdfDe(*FormImprime->QuickRep1, QStringLiteral("configuracao.pdf"));
    // A rough lower bound, to tell a painted page from a nearly empty file.
    EXPECT_GT(pdf.size(), 1000);
    EXPECT_EQ(teste::PaginasPdf(pdf), 1);

    // A file that cannot be created is a failure, not an empty success.
    QPdfWriter invalido(Caminho(QStringLiteral("nao-existe/relatorio.pdf")));
    // The folder does not exist, so painting cannot begin and the function must return false.
    EXPECT_FALSE(DesenharRelatorio(*FormImprime->QuickRep1, &invalido));
}

} // namespace

namespace {

TEST_F(PaginaImpressao, MemoDescartaLFEQuebraNoCR) {
    // LF is dropped and CR starts a new line. "THD\n\r\n" becomes "THD\r", which is "THD" and an
    // empty line, while "c\nd" joins into "cd". An empty entry still takes one line.
    TQuickRep* p = FormImprime->QuickRep2;
    *FormImprime->QRMemo = {QStringLiteral("\r\n\r\nTÍTULO"), QStringLiteral("linha\n"), QStringLiteral("THD\n\r\n"),
                            QStringLiteral("a\rb"), QStringLiteral("c\nd"), QString()};
    EXPECT_EQ(p->LinhasMemo(), (QStringList{QString(), QString(), QStringLiteral("TÍTULO"), QStringLiteral("linha"),
                                            QStringLiteral("THD"), QString(), QStringLiteral("a"), QStringLiteral("b"),
                                            QStringLiteral("cd"), QString()}));
    // The sheets count and carry printed lines, not entries.
    const int porFolha = p->LinhasPorFolha();
    FormImprime->QRMemo->clear();
    for (int i = 0; i < porFolha; ++i)
        FormImprime->QRMemo->append(QStringLiteral("x"));
    EXPECT_EQ(p->Folhas(), 1);
    // The number of entries stays the same, but the last one now prints two lines, one more than
    // the sheet holds, so "y" moves to sheet 2.
    FormImprime->QRMemo->last() = QStringLiteral("x\r\ny");
    EXPECT_EQ(p->Folhas(), 2);
    QStringList segunda;
    // Filtering by name leaves out the title that sheet 2 repeats.
    for (const Controle& c : p->ConteudoFolha(2))
        if (c.nome == QStringLiteral("QRMemo"))
            segunda << c.texto;
    EXPECT_EQ(segunda, QStringList{QStringLiteral("y")});
}

} // namespace
