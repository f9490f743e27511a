// The PRODIST window's export end to end against the device simulator on loopback: the file's
// blocks and line forms by model and connection type, scrambling, the tag, the device's
// limits, the expurged readings, the weekly writer and a failing file.
#include "prodist/LeituraProdistTeste.h"

#include "support/DispositivoTeste.h"
#include "support/AmbienteTeste.h"

#include "core/DispositivoAtual.h"
#include "core/Exportacao.h"
#include "platform/Grade.h"
#include "platform/Tempo.h"
#include "prodist/ExportarProdist.h"

#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

using namespace teste_prodist;
using teste::Falha;
using teste::Simulador;

// The file's bytes read back as text (one character a byte).
QString Texto(const QByteArray& bytes) { return QString::fromLatin1(bytes); }

// Padded fields as a reader of the file expects them.
QString C(const QString& t, int largura = 25) { return t + QString(std::max<qsizetype>(0, largura - t.size()), u' '); }
// Widens a title to the 40-character first column. C adds max(0, 40 - size) blanks, so a longer
// title keeps its full length instead of being cut.
QString T(const QString& t) { return C(t, 40); }
// A title and one value make 40 + 1 + 25 = 66 characters. An empty value still gives 25 blanks,
// which is why the tests pass {} for a field the window left empty.
QString P(const QString& t, const QString& v) { return T(t) + u';' + C(v); }
// The first field takes 40 characters and the later ones 25 after a semicolon, so a row of
// thirteen short fields is 40 + 12 x 26 = 352 characters. value(0) yields an empty string for an
// empty list, where operator[] would be out of range.
QString L(const QStringList& campos) {
    QString s = T(campos.value(0));
    for (qsizetype i = 1; i < campos.size(); ++i) s += u';' + C(campos[i]);
    return s;
}
// A stamp line: the eight-character date plus 17 blanks fills a 25-character field, while the hour
// closes the line without padding. P and L can't build it, because they pad the last field too.
QString E(const QString& t, const QString& data, const QString& hora) {
    return T(t) + u';' + data + QString(17, u' ') + u';' + hora;
}

// Fixture for the export tests. SetUp pins the clock and switches scrambling off, Abrir opens the
// window over a prepared device, Exportar runs the export and hands back the bytes, and Reabrir
// clears up so that one test can go through several cases. Abrir has to come before Exportar,
// which works on janela_.
class ExportarProdist : public LeituraProdist {
protected:
    // The base SetUp runs first and the settings of this fixture go on top. A failed ASSERT in
    // here ends the set-up, and googletest then skips the test body.
    void SetUp() override {
        LeituraProdist::SetUp();
        // mkpath also returns true for a folder that is already there, so a repeated run passes.
        ASSERT_TRUE(QDir().mkpath(DiretorioExportacao));
        // A fixed PC time makes the dated parts of the export predictable: the head lines "Data:
        // 15/03/26" and "Hora: 14:30:05", and the proposed name Prodist_150326_143005.
        plataforma::DefinirRelogioPC([] { return QDateTime(QDate(2026, 3, 15), QTime(14, 30, 5)); });
        // Plain text is the starting point of each test. The variable is global and the tests that
        // set it to 1 do not put it back themselves.
        CriptografarExportacao = 0;
    }

    // The window open over a model/sub-model device, its refresh left to the test.
    Simulador& Abrir(int modelo, int versao, int tipo = 0) {
        Simulador& sim = Preparar(modelo, versao, tipo);
        // Four 4-byte floats fill the eight registers from 42031 in the order the file prints
        // them: lower and upper limit for Adequada (117 and 133), then lower and upper for
        // Precária (110 and 140). They must be in the simulator before an export reads them.
        sim.DefinirHoldingBytes(kUnidade, 42031, Float(117) + Float(133) + Float(110) + Float(140));
        Mostrar();
        // With the timer stopped, the texts and cells that a test fills in by hand stay as set
        // until the export reads them.
        janela_->TimerProdist->stop();
        janela_->EditSerie->setText(QStringLiteral("2468"));
        janela_->EditEndereco->setText(QStringLiteral("127.0.0.2"));
        janela_->EditDescricao->setText(QStringLiteral("Painel"));
        return sim;
    }
    // Goes between two cases of one test: the window closes first, then the shared state is
    // cleared with the socket closed and the registry emptied. The next Abrir starts from there,
    // and the tests rely on an empty dialog record afterwards, since they count the dialogs of one
    // case.
    void Reabrir() {
        Fechar();
        LimparEntreCasos({}, kFecharSocket | kEsvaziarCadastro);
    }

    // The export with the save dialog answered by `nome` in the test's folder: the file's bytes
    // (empty when there is none).
    QByteArray Exportar(const QString& nome = QStringLiteral("prodist.txt")) {
        // The answer is queued before the handler is called, because the save dialog opens inside
        // that call and there is no later moment to supply a path.
        const QString caminho = Caminho(nome);
        dialogos_.EsperarArquivo(caminho);
        // Calling the handler directly leaves the enabled state of the button out of the matter;
        // the first test covers the way through the button.
        BitBtnExportarClick(janela_);
        QFile f(caminho);
        // A file that exists but holds no bytes also gives an empty array. A test that must tell
        // this from a missing file has to list the folder, as the one for failed writes does.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    static QByteArray Float(float v) { return teste::FloatEvento(v); }
    // As a member it is built before SetUp runs and lives as long as the fixture, so the decimal
    // comma in "117,000 V" can be expected in all the tests of this class.
    teste::LocaleFixo brasil_{QLocale(QLocale::Portuguese, QLocale::Brazil)};

    // A thirteen-column TRP row.
    void LinhaTRP(int r, const QStringList& celulas) {
        // The position in the list is the grid column and r the grid row. Callers set the row
        // count beforehand and count data rows from 0; in the four-column tests, data starts at
        // row 1.
        for (int c = 0; c < celulas.size(); ++c) janela_->StringGridTRP->SetCells(c, r, celulas[c]);
    }
};

// Identification, both weeks, VTCD counters, device limits, extremes, histogram and the
// four-column TRP table, byte for byte; scrambled, the same bytes behind two head lines.
TEST_F(ExportarProdist, ArquivoCompletoEEmbaralhado) {
    Abrir(161, 0);
    // Just a few fields get a value, so the expected text shows filled fields next to blank padded
    // ones. The DRP[0] text of Semana[0] has to come out as "DRP U1" of the 1008 block, and the 7
    // of EditIMT in the IMT line.
    janela_->EditQtd1008Leituras->setText(QStringLiteral("1008"));
    janela_->EditDRP1008->setText(QStringLiteral("0,50 %"));
    janela_->Semana[0].DRP[0]->setText(QStringLiteral("0,10 %"));
    janela_->EditIMT->setText(QStringLiteral("7"));
    // Two stamps of six BCD bytes each, in the order day, month, year, hour, minute, second. The
    // first six read 15/03/26 14:30:05 and the last six 22/03/26 14:30:04, the start and end of
    // the 1008 block.
    const uint8_t estampas[12] = {0x15, 0x03, 0x26, 0x14, 0x30, 0x05, 0x22, 0x03, 0x26, 0x14, 0x30, 0x04};
    std::memcpy(Estampas1008, estampas, sizeof estampas);
    // Both values are exact in binary, so three decimals give "130,500 V" and "120,250 V" with no
    // rounding involved.
    MaximoTRP = 130.5f;
    MinimoTRP = 120.25f;
    TStringGrid* h = janela_->StringGridHistograma;
    // One heading row and two data rows. Cell (1, 1) is column V1 of the "<0,80" row; the cells
    // left alone must come out as blank fields of full width.
    h->SetRowCount(3);
    h->SetCells(1, 1, QStringLiteral("12"));
    TStringGrid* g = janela_->StringGridTRP;
    // Row 0 belongs to the headings, so the reading goes to row 1: "1", then "127,1 V", "127,2 V"
    // and "127,3 V", with the column number as the decimal to show a swapped column.
    g->SetRowCount(2);
    for (int c = 0; c < 4; ++c) g->SetCells(c, 1, c == 0 ? QStringLiteral("1") : QStringLiteral("127,%1 V").arg(c));

    // Through the button, as the operator exports.
    const QString caminho = Caminho(QStringLiteral("claro.txt"));
    dialogos_.EsperarArquivo(caminho);
    // QPushButton::click() does nothing on a disabled button; without this the export would not
    // start and the queued path would stay unused.
    janela_->BitBtnExportar->setEnabled(true);
    janela_->BitBtnExportar->click();
    QFile f(caminho);
    // Opened without QIODevice::Text, so that Qt leaves the "\r\n" pairs alone and the comparison
    // sees the bytes as they are on disk.
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray claro = f.readAll();
    ASSERT_EQ(dialogos_.Mostrados().size(), 1);
    const teste::DialogoMostrado& d = dialogos_.Mostrados().front();
    EXPECT_EQ(d.tipo, teste::DialogoMostrado::SalvarArquivo);
    // The proposal joins the export folder with the pinned clock as day, month, year, then hour,
    // minute, second, and carries no extension. The extension comes from the suffix checked below.
    EXPECT_EQ(d.proposta, QDir(DiretorioExportacao).filePath(QStringLiteral("Prodist_150326_143005")));
    EXPECT_EQ(d.texto, QStringLiteral("Text File (*.txt);;Comma-Separated Values (*.csv)"));
    EXPECT_EQ(d.sufixo, QStringLiteral("txt"));
    // The wait cursor must be off again once the export has returned.
    EXPECT_FALSE(dialogos_.CursorEsperaLigado());

    // Two blanks before the line end are part of the format. Other places in the same file use one
    // blank or none, so the expected text spells out each line end separately.
    const QString sep = QStringLiteral("  \r\n");
    // Builds the expected block of one week: title, count, start, end, then DRP and DRC with eight
    // fields each. There is no line end after the DRC line, because the gap to the next block
    // differs from the separator and is added by the caller.
    const auto Semana = [&](const QString& titulo, const QString& qtd, const QString& ini, const QString& iniH,
                            const QString& fim, const QString& fimH, const QString& drp, const QString& drpU1) {
        return T(titulo) + sep + P(QStringLiteral("Quantidade de Leituras:"), qtd) + sep +
               E(QStringLiteral("Estampa de Início:"), ini, iniH) + sep + E(QStringLiteral("Estampa de Fim:"), fim, fimH) +
               sep +
               L({QStringLiteral("DRP:"), drp, QStringLiteral("DRP U1:"), drpU1, QStringLiteral("DRP U2:"), {},
                  QStringLiteral("DRP U3:"), {}}) +
               sep + L({QStringLiteral("DRC:"), {}, QStringLiteral("DRC U1:"), {}, QStringLiteral("DRC U2:"), {},
                        QStringLiteral("DRC U3:"), {}});
    };
    // Title, date and hour come first, then 3 classes x (3 phases + 3 quantities) = 18 counters,
    // which makes 21 lines in all.
    QStringList vtcd{T(QStringLiteral("Quantidade de VTCDs:")), P(QStringLiteral("Data:"), {}),
                     P(QStringLiteral("Hora:"), {})};
    // The class is the outer loop: IMT U1 to U3, then IMT, AMT and EMT, before the same six lines
    // for TT and LT. Changing the nesting would change the order of the lines in the file.
    for (const char* classe : {"MT", "TT", "LT"}) {
        for (int f = 1; f <= 3; ++f) vtcd << P(QStringLiteral("I%1 U%2:").arg(QLatin1String(classe)).arg(f), {});
        for (const char* q : {"I", "A", "E"}) {
            // Of the eighteen counters, IMT alone was given a text above, so it is the one line
            // that expects 7.
            const bool imt = QLatin1String(q) == QLatin1String("I") && QLatin1String(classe) == QLatin1String("MT");
            vtcd << P(QStringLiteral("%1%2:").arg(QLatin1String(q), QLatin1String(classe)),
                      imt ? QStringLiteral("7") : QString());
        }
    }
    // The whole file as one string, so a missing blank or an extra line end anywhere fails the
    // test. The trailing blank inside "Quantidade de Leituras Configurada: " counts towards its 40
    // characters, and nothing follows the last TRP row, not even a line end.
    const QString esperado =
        QStringLiteral("Série: 2468\r\nEndereço: 127.0.0.2\r\nDescrição: Painel\r\nData: 15/03/26\r\nHora: 14:30:05\r\n") +
        QStringLiteral("\r\n\r\n") +
        Semana(QStringLiteral("DRP/DRC 1008 Leituras:"), QStringLiteral("1008"), QStringLiteral("15/03/26"),
               QStringLiteral("14:30:05"), QStringLiteral("22/03/26"), QStringLiteral("14:30:04"),
               QStringLiteral("0,50 %"), QStringLiteral("0,10 %")) +
        QStringLiteral("\r\n\r\n\r\n") +
        Semana(QStringLiteral("DRP/DRC em andamento:"), {}, QStringLiteral("00/00/00"), QStringLiteral("00:00:00"),
               QStringLiteral("00/00/00"), QStringLiteral("00:00:00"), {}, {}) +
        QStringLiteral("\r\n\r\n\r\n") + vtcd.join(sep) + QStringLiteral("\r\n\r\n\r\n") +
        T(QStringLiteral("Limites de valores das leituras:")) + QStringLiteral(" \r\n") +
        P(QStringLiteral("Quantidade de Leituras Configurada: "), QStringLiteral("1008")) + QStringLiteral("\r\n") +
        P(QStringLiteral("Limite Inferior para Adequada:"), QStringLiteral("117,000 V")) + sep +
        P(QStringLiteral("Limite Superior para Adequada:"), QStringLiteral("133,000 V")) + sep +
        P(QStringLiteral("Limite Inferior para Precária:"), QStringLiteral("110,000 V")) + sep +
        P(QStringLiteral("Limite Superior para Precária:"), QStringLiteral("140,000 V")) + QStringLiteral("\r\n\r\n") +
        P(QStringLiteral("Maior valor de TRP:"), QStringLiteral("130,500 V")) + sep +
        P(QStringLiteral("Menor valor de TRP:"), QStringLiteral("120,250 V")) + QStringLiteral("\r\n\r\n\r\n") +
        T(QStringLiteral("Histograma:")) + sep +
        L({QStringLiteral("    Faixa"), QStringLiteral("   V1"), QStringLiteral("   V2"), QStringLiteral("   V3")}) +
        QStringLiteral("\r\n") + L({QStringLiteral("<0,80"), QStringLiteral("12"), QStringLiteral(" "), QStringLiteral(" ")}) +
        QStringLiteral("\r\n") +
        L({QStringLiteral("0,80 - 0,81"), QStringLiteral(" "), QStringLiteral(" "), QStringLiteral(" ")}) +
        QStringLiteral("\r\n\r\n\r\n") + T(QStringLiteral("Tensão de Regime Permanente:")) + sep +
        L({QStringLiteral("   Leitura"), QStringLiteral("Tensão V1"), QStringLiteral("Tensão V2"),
           QStringLiteral("Tensão V3")}) +
        QStringLiteral("\r\n") +
        L({QStringLiteral("1"), QStringLiteral("127,1 V"), QStringLiteral("127,2 V"), QStringLiteral("127,3 V")});
    // Texto turns each byte into one character, so equal strings here mean equal bytes.
    EXPECT_EQ(Texto(claro), esperado);
    // ISO-8859-1, one byte a character.
    EXPECT_TRUE(claro.startsWith(QByteArray("S\xE9rie: 2468\r\n")));

    // Scrambled: the two head lines, then exactly the plain bytes; the scrambled file type.
    dialogos_.Limpar();
    // The window and its contents stay as they were, so whatever differs from the plain file comes
    // from the scrambling.
    CriptografarExportacao = 1;
    const QByteArray embaralhado = Exportar(QStringLiteral("embaralhado.zdq"));
    QByteArray decifrado = embaralhado;
    // Undoes the scrambling by taking the constant off each byte. Going through uint8_t and back
    // to char makes the result wrap modulo 256, whatever the sign of char on the platform.
    for (char& c : decifrado) c = char(uint8_t(c) - kConstanteEmbaralhamento);
    // The two head lines end in a blank and a lone line feed, unlike the CRLF of the body, and
    // they are scrambled together with it.
    EXPECT_EQ(decifrado, QByteArray("PRODIST 1 \nTL0 \n") + claro);
    ASSERT_EQ(dialogos_.Mostrados().size(), 1);
    EXPECT_EQ(dialogos_.Mostrados().front().texto, QStringLiteral("Arquivo criptografado (*.zdq)"));
    // A name typed without an extension is saved as what it holds.
    EXPECT_EQ(dialogos_.Mostrados().front().sufixo, QStringLiteral("zdq"));
    Reabrir();

    // Sub-model 20 offers the text types, but the file is scrambled all the same.
    Abrir(161, 20);
    // The setting is switched on after the window is open, so the export has to look at it when it
    // runs.
    CriptografarExportacao = 1;
    const QByteArray vinte = Exportar(QStringLiteral("vinte.txt"));
    // The head is 11 + 5 = 16 bytes ("PRODIST 1 \n" and "TL0 \n"). Comparing just these is enough
    // to show that the .txt file is scrambled.
    EXPECT_EQ(vinte.left(16), EmbaralharTexto("PRODIST 1 \nTL0 \n", true));
    ASSERT_EQ(dialogos_.Mostrados().size(), 1);
    EXPECT_EQ(dialogos_.Mostrados().front().texto, QStringLiteral("Text File (*.txt);;Comma-Separated Values (*.csv)"));
    // The suffix follows the content and not the types on offer: a name typed without an extension
    // becomes .zdq even in a dialog that lists .txt and .csv.
    EXPECT_EQ(dialogos_.Mostrados().front().sufixo, QStringLiteral("zdq"));
    Fechar();
}

// The four-column TRP table by connection type: each row's cells in 40 and 25 characters.
TEST_F(ExportarProdist, QuatroColunasPorTipoDeLigacao) {
    // Four different cell texts, so that the expected row shows which column a connection type
    // leaves out.
    const QString campos[4] = {QStringLiteral("1"), QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
    // Type 1 writes grid columns 0, 1 and 3: the reading, V1 and V3. The "b" of V2 must not
    // appear, although the grid holds it.
    const QString tres = QStringLiteral("\r\n") + L({campos[0], campos[1], campos[3]});
    // Type 2 keeps the reading and V1 alone.
    const QString dois = QStringLiteral("\r\n") + L({campos[0], campos[1]});
    const QString quatro = QStringLiteral("\r\n") + L({campos[0], campos[1], campos[2], campos[3]});
    // Each case pairs a connection type with the end its file must have. Types 0 and 49 share the
    // full row, and an empty string stands for a file without the TRP block.
    const struct {
        int tipo;
        QString fim;
    } casos[] = {{0, quatro}, {49, quatro}, {1, tres}, {2, dois}, {3, QString()}};   // 3: no TRP block
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tipo);
        Abrir(161, 0, c.tipo);
        TStringGrid* g = janela_->StringGridTRP;
        g->SetRowCount(2);
        for (int col = 0; col < 4; ++col) g->SetCells(col, 1, campos[col]);
        const QString texto = Texto(Exportar());
        // With no TRP block, the check moves to the block before it: the file has to stop right
        // after the histogram row ">1,20".
        if (c.fim.isEmpty()) {
            EXPECT_FALSE(texto.contains(QStringLiteral("Tensão de Regime Permanente:")));
            // The file ends with the histogram's last row.
            EXPECT_TRUE(texto.endsWith(QStringLiteral("\r\n") + L({QStringLiteral(">1,20"), QStringLiteral(" "),
                                                                    QStringLiteral(" "), QStringLiteral(" ")})));
        } else {
            // Checking the end of the text also proves that no line end or further row follows the
            // data row.
            EXPECT_TRUE(texto.endsWith(c.fim)) << qPrintable(texto.right(200));
            EXPECT_TRUE(texto.contains(T(QStringLiteral("Tensão de Regime Permanente:")) + QStringLiteral("  \r\n")));
        }
        Reabrir();
    }
}

// The thirteen-column table: a carriage return alone before each heading and data row, the
// panel captions as headings, and a cell longer than its field written whole.
TEST_F(ExportarProdist, TrezeColunasComRetornoSozinho) {
    // This text has 34 characters against a field of 25, so C adds max(0, 25 - 34) = 0 blanks and
    // the semicolon follows it directly. The row gets longer by nine characters instead of losing
    // any text.
    const QString longo = QStringLiteral("uma data longa demais para o campo");
    // The two heading rows and the data row expected for each type. The caption row stops at the
    // last phase name: type 0 has 11 captions over 13 columns, type 1 has 8 over 10. Type 1 also
    // drops c6 to c8, the three columns of V2.
    const struct {
        int tipo;
        QStringList cabecalho1, cabecalho2, linha;
    } casos[] = {
        {0,
         {{}, QStringLiteral("Estampa de Tempo"), {}, {}, QStringLiteral("V1"), {}, {}, QStringLiteral("V2"), {}, {},
          QStringLiteral("V3")},
         {QStringLiteral("Leitura"), QStringLiteral("Data"), QStringLiteral("Hora"), QStringLiteral("TRP"),
          QStringLiteral("Mínimo"), QStringLiteral("Máximo"), QStringLiteral("TRP"), QStringLiteral("Mínimo"),
          QStringLiteral("Máximo"), QStringLiteral("TRP"), QStringLiteral("Mínimo"), QStringLiteral("Máximo"),
          QStringLiteral("REGISTRO")},
         {QStringLiteral("1"), longo, QStringLiteral("c2"), QStringLiteral("c3"), QStringLiteral("c4"),
          QStringLiteral("c5"), QStringLiteral("c6"), QStringLiteral("c7"), QStringLiteral("c8"), QStringLiteral("c9"),
          QStringLiteral("c10"), QStringLiteral("c11"), QStringLiteral("Válido")}},
        {1,
         {{}, QStringLiteral("Estampa de Tempo"), {}, {}, QStringLiteral("V1"), {}, {}, QStringLiteral("V3")},
         {QStringLiteral("Leitura"), QStringLiteral("Data"), QStringLiteral("Hora"), QStringLiteral("TRP"),
          QStringLiteral("Mínimo"), QStringLiteral("Máximo"), QStringLiteral("TRP"), QStringLiteral("Mínimo"),
          QStringLiteral("Máximo"), QStringLiteral("REGISTRO")},
         {QStringLiteral("1"), longo, QStringLiteral("c2"), QStringLiteral("c3"), QStringLiteral("c4"),
          QStringLiteral("c5"), QStringLiteral("c9"), QStringLiteral("c10"), QStringLiteral("c11"),
          QStringLiteral("Válido")}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tipo);
        Abrir(161, 39, c.tipo);
        // One row is enough, because row 0 is already data in this table; the headings come from
        // elsewhere, not from the grid.
        janela_->StringGridTRP->SetRowCount(1);
        // Both types get the same thirteen cells, so the columns missing from a type 1 file were
        // left out by the export and not by the test.
        LinhaTRP(0, {QStringLiteral("1"), longo, QStringLiteral("c2"), QStringLiteral("c3"), QStringLiteral("c4"),
                     QStringLiteral("c5"), QStringLiteral("c6"), QStringLiteral("c7"), QStringLiteral("c8"),
                     QStringLiteral("c9"), QStringLiteral("c10"), QStringLiteral("c11"), QStringLiteral("Válido")});
        const QString texto = Texto(Exportar());
        // The title is followed by a carriage return with no blanks or line feed, and so are both
        // heading rows. A reader that splits at "\r\n" sees the title and the whole table as one
        // line.
        const QString fim = QStringLiteral("\r\n\r\n\r\n") + T(QStringLiteral("Tensão de Regime Permanente:")) +
                            u'\r' + L(c.cabecalho1) + u'\r' + L(c.cabecalho2) + u'\r' + L(c.linha);
        EXPECT_TRUE(texto.endsWith(fim)) << qPrintable(texto.right(400));
        // Reading, semicolon, the uncut text and the next semicolon: neither padding nor a cut may
        // sit between them.
        EXPECT_TRUE(texto.contains(T(QStringLiteral("1")) + u';' + longo + u';'));
        Reabrir();
    }
    // An unknown connection type: the title alone.
    Abrir(161, 39, 3);
    // For type 3 the file stops right after the padded title, with no heading rows. The
    // four-column models differ here: with type 3 they leave out the title as well.
    EXPECT_TRUE(Texto(Exportar()).endsWith(QStringLiteral("\r\n\r\n\r\n") + T(QStringLiteral("Tensão de Regime Permanente:"))));
    Fechar();
}

// 161/48: the tag read at the device's unit id up to its first zero byte, a blank when it is
// not answered; the limits read at the register's unit id, left out without a word when the
// read fails.
TEST_F(ExportarProdist, EtiquetaELimitesDoDispositivo) {
    // The length is given because the literal has a zero in the middle; without it QByteArray
    // would stop at "ABCDE" and the letters behind the zero would not reach the device. They must
    // not show up in the file.
    const QByteArray etiqueta("ABCDE\0GHIJKLMNOP", 16);
    // Fifteen characters and a zero in the sixteenth byte: the longest tag here that still has its
    // end mark.
    const QByteArray cheia("ETIQUETA COMPLE\0", 16);
    // linha is the complete tag line expected. For the refused read it has two blanks after the
    // colon, one from the caption and one in place of the tag.
    const struct {
        const char* nome;
        QByteArray bytes;    // empty: the tag read is refused
        bool falhaLimites;   // the read of the four limits is refused
        const char* linha;
    } casos[] = {
        {"zero na posicao 5", etiqueta, false, "Descrição TAG: ABCDE\r\n"},
        {"quinze caracteres", cheia, false, "Descrição TAG: ETIQUETA COMPLE\r\n"},
        {"sem resposta", QByteArray(), false, "Descrição TAG:  \r\n"},
        {"limites recusados", etiqueta, true, "Descrição TAG: ABCDE\r\n"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        Simulador& sim = Abrir(161, 48);
        // The register's unit id answers the limits; the device's own the tag.
        sim.AdicionarUnidade(kUnidade + 1, kSerie);
        // The bytes 0A 00 stand for 10, low byte first. Register 42039 comes right after the eight
        // registers of the limits (42031 + 8), and the 10 reappears as the configured count.
        sim.DefinirHoldingBytes(kUnidade + 1, 42039, QByteArray::fromHex("0A00"));
        sim.DefinirHoldingBytes(kUnidade + 1, 42031, Float(117) + Float(133) + Float(110) + Float(140));
        // A tag of sixteen X at the register's unit id is a decoy: if the tag were read there, the
        // expected line would not be found.
        sim.DefinirHoldingBytes(kUnidade + 1, 43301, QByteArray(16, 'X'));
        // From here on the registered unit id differs from the device's own, and this difference
        // is what the test is about: limits and count come from kUnidade + 1, the tag from
        // kUnidade.
        teste::Atual()->EnderecoCadastro = kUnidade + 1;
        // An empty entry makes the device answer function 3 at 43301 with an exception, so this
        // case covers a refusal and not a tag made of zeros.
        if (c.bytes.isEmpty())
            sim.DefinirFalhaNoEndereco(Falha::Excecao, 2, -1, 3, 43301);
        else
            sim.DefinirHoldingBytes(kUnidade, 43301, c.bytes);
        // The refusal is tied to address 42031; the count at 42039 is still answered, as the check
        // for "10" in all four cases shows.
        if (c.falhaLimites)
            sim.DefinirFalhaNoEndereco(Falha::Excecao, 2, -1, 3, 42031);
        const QString texto = Texto(Exportar());
        // The tag line has to sit between the end of one line and "Descrição: Painel", so its
        // position in the head is checked along with its text.
        EXPECT_TRUE(texto.contains(QStringLiteral("\r\n") + QString::fromUtf8(c.linha) + QStringLiteral("Descrição: Painel\r\n")))
            << qPrintable(texto.left(200));
        EXPECT_TRUE(texto.contains(P(QStringLiteral("Quantidade de Leituras Configurada: "), QStringLiteral("10"))));
        // The limits must be present exactly when their read was answered; the rest of the file is
        // written either way.
        EXPECT_EQ(texto.contains(QStringLiteral("Limite Inferior para Adequada:")), !c.falhaLimites);
        // Only the save dialog: a failed read shows nothing.
        EXPECT_EQ(dialogos_.Mostrados().size(), 1);
        Reabrir();
    }
}

// Sub-models 18 and 19 have no indicators, counters nor histogram; 16 and 17 write the
// counters per phase and class, one blank before each line end.
TEST_F(ExportarProdist, BlocosPorSubmodelo) {
    Abrir(160, 18);
    QString texto = Texto(Exportar());
    for (const char* ausente : {"DRP/DRC", "Quantidade de VTCDs:", "Histograma:"})
        EXPECT_FALSE(texto.contains(QString::fromUtf8(ausente))) << ausente;
    // One line end closes the hour and three more make the gap, then the limits start at once. The
    // blocks left out must not leave their own gaps behind.
    EXPECT_TRUE(texto.contains(QStringLiteral("Hora: 14:30:05\r\n\r\n\r\n\r\n") +
                               T(QStringLiteral("Limites de valores das leituras:"))));
    EXPECT_TRUE(texto.contains(QStringLiteral("Maior valor de TRP:")));
    EXPECT_TRUE(texto.contains(T(QStringLiteral("Tensão de Regime Permanente:"))));
    Reabrir();

    Abrir(160, 16);
    // Both indices count from 0: this field has to come out as "ELT U3", the last counter of the
    // block.
    janela_->Longa.Fase[2][2]->setText(QStringLiteral("3"));
    texto = Texto(Exportar());
    const QString inicio = QStringLiteral("\r\n\r\n\r\n") + T(QStringLiteral("Quantidade de VTCDs:")) + QStringLiteral(" \r\n");
    // The title is searched with a single blank before its line end, the form of this sub-model.
    // The ASSERT that follows keeps a -1 out of the offsets worked out from i.
    const qsizetype i = texto.indexOf(inicio);
    ASSERT_GE(i, 0);
    // Skips the six characters of the three line ends before the title and runs to the next group
    // of three, so the block holds neither gap.
    const QString bloco = texto.mid(i + 6, texto.indexOf(QStringLiteral("\r\n\r\n\r\n"), i + 6) - i - 6);
    const QStringList linhas = bloco.split(QStringLiteral(" \r\n"));
    // Title, date and hour plus 3 classes x 3 quantities x 3 phases = 27 counters give 30 lines.
    ASSERT_EQ(linhas.size(), 30);
    // The counters start at index 3 and go by class, quantity and phase. AMT U1 is therefore at 3
    // + 3 = 6, and ELT U3 at 3 + 2 x 9 + 2 x 3 + 2 = 29.
    EXPECT_EQ(linhas[3], P(QStringLiteral("IMT U1:"), {}));
    EXPECT_EQ(linhas[6], P(QStringLiteral("AMT U1:"), {}));
    EXPECT_EQ(linhas[29], P(QStringLiteral("ELT U3:"), QStringLiteral("3")));
    Fechar();
}

// A download that included the expurged readings: the question before the save dialog; Yes
// writes them with their TRP columns and status, No leaves them and empty rows out.
TEST_F(ExportarProdist, LeiturasExpurgadas) {
    // A full reading: columns 3 to 5 hold TRP, minimum and maximum of V1, 6 to 8 those of V2, 9 to
    // 11 those of V3, and column 12 the status.
    const QStringList valida{QStringLiteral("1"), QStringLiteral("15/03/26"), QStringLiteral("00:10:00"),
                             QStringLiteral("t1"), QStringLiteral("n1"), QStringLiteral("x1"), QStringLiteral("t2"),
                             QStringLiteral("n2"), QStringLiteral("x2"), QStringLiteral("t3"), QStringLiteral("n3"),
                             QStringLiteral("x3"), QStringLiteral("Válido")};
    // An expurged reading has a TRP for each phase, no extremes, and "*Inválido*" as its status.
    const QStringList expurgada{QStringLiteral("2"), QStringLiteral("15/03/26"), QStringLiteral("00:20:00"),
                                QStringLiteral("e1"), {}, {}, QStringLiteral("e2"), {}, {}, QStringLiteral("e3"), {}, {},
                                QStringLiteral("*Inválido*")};
    const QStringList semExtremos{QStringLiteral("2"), QStringLiteral("15/03/26"), QStringLiteral("00:20:00"),
                                  QStringLiteral("e1"), {}, {}, QStringLiteral("e2"), {}, {}, QStringLiteral("e3"), {},
                                  {}, QStringLiteral("*Inválido*")};
    for (const bool sim : {true, false}) {
        SCOPED_TRACE(sim);
        Abrir(161, 48);
        // Row 2 gets no cells at all, to show what happens to an empty row under either answer.
        janela_->StringGridTRP->SetRowCount(3);
        LinhaTRP(0, valida);
        // A leftover cell in an expurged reading's minimum column is not written.
        LinhaTRP(1, expurgada);
        // Column 5 of row 1 lies among the extremes of V1, which an expurged row writes as blanks
        // whatever the cell holds.
        janela_->StringGridTRP->SetCells(5, 1, QStringLiteral("sobra"));
        IncluirExpurgadasTRP = true;
        // Queued ahead of the path that Exportar adds, since the question is asked before the save
        // dialog opens.
        dialogos_.EsperarMensagem(sim ? plataforma::BotaoSim : plataforma::BotaoNao,
                                  QStringLiteral("Deseja Incluir Leitura das TRPs Expurgadas?"));
        const QString texto = Texto(Exportar());
        ASSERT_EQ(dialogos_.Mostrados().size(), 2);
        EXPECT_EQ(dialogos_.Mostrados()[0].titulo, QStringLiteral("Atenção"));
        EXPECT_EQ(dialogos_.Mostrados()[0].icone, plataforma::Icone::Pergunta);
        // Yes writes all three rows, the empty one as thirteen blank fields. No leaves just the
        // valid row.
        const QString esperadas = sim ? u'\r' + L(valida) + u'\r' + L(semExtremos) + u'\r' + L(QStringList(13, QString()))
                                      : u'\r' + L(valida);
        // "REGISTRO" and 17 blanks make up the last 25-character heading field, so the rows are
        // checked from the heading to the end of the file with nothing in between.
        EXPECT_TRUE(texto.endsWith(QStringLiteral("REGISTRO") + QString(17, u' ') + esperadas))
            << qPrintable(texto.right(300));
        EXPECT_FALSE(texto.contains(QStringLiteral("sobra")));
        // The answer lives for one export.
        EXPECT_TRUE(IncluirExpurgadasTRP);
        Reabrir();
    }
    // Another sub-model asks nothing and writes every row.
    Abrir(161, 39);
    // Sub-model 39 with the same flag set: the second row stays empty and must still be written,
    // and the save dialog remains the single dialog shown.
    janela_->StringGridTRP->SetRowCount(2);
    LinhaTRP(0, valida);
    IncluirExpurgadasTRP = true;
    const QString texto = Texto(Exportar());
    EXPECT_TRUE(texto.endsWith(u'\r' + L(valida) + u'\r' + L(QStringList(13, QString()))));
    EXPECT_EQ(dialogos_.Mostrados().size(), 1);
    Fechar();
}

// The weekly writer (161/50, 161/51): one collected week, 20 counters, no histogram nor TRP
// title, heading row 1 as wide as the data rows, right after the lowest TRP.
TEST_F(ExportarProdist, ExportacaoSemanal) {
    // Both sub-models go through the same steps with different file names, and their bytes are
    // kept so that they can be compared after the loop.
    QByteArray arquivos[2];
    const int versoes[2] = {50, 51};
    for (int k = 0; k < 2; ++k) {
        Abrir(161, versoes[k], 2);
        // Nothing collected yet: an empty title and zero stamps.
        arquivos[k] = Exportar(QStringLiteral("semana%1.txt").arg(versoes[k]));
        Reabrir();
    }
    // Exportar returns an empty array when there is no file, so without this check two failed
    // exports would count as equal.
    ASSERT_FALSE(arquivos[0].isEmpty());
    EXPECT_EQ(arquivos[0], arquivos[1]);
    const QString texto = Texto(arquivos[0]);
    // The writer adds the colon to the week's title itself, so an empty title leaves a padded ":".
    // Zeroed stamp bytes print as 00/00/00 and 00:00:00.
    EXPECT_TRUE(texto.contains(QStringLiteral("Hora: 14:30:05\r\n\r\n\r\n") + T(QStringLiteral(":")) +
                               QStringLiteral("  \r\n") + P(QStringLiteral("Quantidade de Leituras:"), {}) +
                               QStringLiteral("  \r\n") +
                               E(QStringLiteral("Estampa de Início:"), QStringLiteral("00/00/00"), QStringLiteral("00:00:00"))));
    for (const char* ausente : {"Histograma:", "Tensão de Regime Permanente:", "Descrição TAG"})
        EXPECT_FALSE(texto.contains(QString::fromUtf8(ausente))) << ausente;
    // A single carriage return separates the lowest TRP from the headings. For type 2 both heading
    // rows have seven fields, with the two behind V1 blank, where sub-model 39 ends its caption
    // row at the last phase name.
    EXPECT_TRUE(texto.contains(P(QStringLiteral("Menor valor de TRP:"), QStringLiteral("0,000 V")) + u'\r' +
                               L({{}, QStringLiteral("Estampa de Tempo"), {}, {}, QStringLiteral("V1"), {}, {}}) + u'\r' +
                               L({QStringLiteral("Leitura"), QStringLiteral("Data"), QStringLiteral("Hora"),
                                  QStringLiteral("TRP"), QStringLiteral("Mínimo"), QStringLiteral("Máximo"),
                                  QStringLiteral("REGISTRO")})));

    // A collected week with the first week's captions; scrambled, its own head line.
    Abrir(161, 50, 0);
    // The weekly writer takes its texts from these globals. The first and the last value are
    // filled (DRP and DRC U3), so a shift among the eight fields would be noticed.
    SemanaTitulo = QStringLiteral("DRP/DRC Semana 3");
    SemanaQtdLeituras = QStringLiteral("1008");
    SemanaDRP = QStringLiteral("1,00 %");
    SemanaDRC_U3 = QStringLiteral("2,00 %");
    // BCD bytes again, day first: 01/03/26 00:00:00 to 07/03/26 23:50:00.
    const uint8_t estampas[12] = {0x01, 0x03, 0x26, 0x00, 0x00, 0x00, 0x07, 0x03, 0x26, 0x23, 0x50, 0x00};
    std::memcpy(Estampas1008, estampas, sizeof estampas);
    CriptografarExportacao = 1;
    QByteArray bytes = Exportar(QStringLiteral("semana.zdq"));
    for (char& c : bytes) c = char(uint8_t(c) - kConstanteEmbaralhamento);
    const QString semana = Texto(bytes);
    // The weekly file has "PRODISTSEMANAL " as its first head line; the second line and the body
    // that starts with "Série:" have the same form as in the other file.
    EXPECT_TRUE(semana.startsWith(QStringLiteral("PRODISTSEMANAL \nTL0 \nSérie: 2468\r\n")));
    // The match runs from the week's title through to the counter title, which proves that no
    // second week stands between them.
    EXPECT_TRUE(semana.contains(
        T(QStringLiteral("DRP/DRC Semana 3:")) + QStringLiteral("  \r\n") +
        P(QStringLiteral("Quantidade de Leituras:"), QStringLiteral("1008")) + QStringLiteral("  \r\n") +
        E(QStringLiteral("Estampa de Início:"), QStringLiteral("01/03/26"), QStringLiteral("00:00:00")) +
        QStringLiteral("  \r\n") +
        E(QStringLiteral("Estampa de Fim:"), QStringLiteral("07/03/26"), QStringLiteral("23:50:00")) +
        QStringLiteral("  \r\n") +
        L({QStringLiteral("DRP:"), QStringLiteral("1,00 %"), QStringLiteral("DRP U1:"), {}, QStringLiteral("DRP U2:"), {},
           QStringLiteral("DRP U3:"), {}}) +
        QStringLiteral("  \r\n") +
        L({QStringLiteral("DRC:"), {}, QStringLiteral("DRC U1:"), {}, QStringLiteral("DRC U2:"), {},
           QStringLiteral("DRC U3:"), QStringLiteral("2,00 %")}) +
        QStringLiteral("\r\n\r\n\r\n") + T(QStringLiteral("Quantidade de VTCDs:")) + QStringLiteral("  \r\n")));
    // With all three phases the caption row has 13 fields, the two after V3 blank, as many as the
    // data columns.
    EXPECT_TRUE(semana.contains(L({{}, QStringLiteral("Estampa de Tempo"), {}, {}, QStringLiteral("V1"), {}, {},
                                   QStringLiteral("V2"), {}, {}, QStringLiteral("V3"), {}, {}})));
    ASSERT_EQ(dialogos_.Mostrados().size(), 1);
    EXPECT_EQ(dialogos_.Mostrados().front().texto, QStringLiteral("Arquivo criptografado (*.zdq)"));
    EXPECT_EQ(dialogos_.Mostrados().front().sufixo, QStringLiteral("zdq"));
    Fechar();
}

// The unit is chosen from the value before rounding: 999.9996 is still below 1000, so it prints as
// "1000,000 V", while 1000 itself gives "1,00 kV". Volts have three decimals and the larger units
// two. Zero is a valid voltage; a negative value or NaN gives an empty text.
TEST(FormatarTensaoProdist, PorFaixaELocale) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        bool brasil;
        float volts;
        const char* texto;
    } casos[] = {
        {true, 230.0f, "230,000 V"},    {true, 999.9996f, "1000,000 V"}, {true, 1000.0f, "1,00 kV"},
        {true, 13800.0f, "13,80 kV"},   {true, 2.5e6f, "2,50 MV"},       {true, 3.0e9f, "3,00 GV"},
        {true, 0.0f, "0,000 V"},        {true, -1.0f, ""},              {true, nan, ""},
        {false, 230.0f, "230.000 V"},   {false, 13800.0f, "13.80 kV"},
    };
    for (const auto& c : casos) {
        // Built anew in each round, so every case is formatted under its own locale: 13800 gives
        // "13,80 kV" in Brazil and "13.80 kV" in the C locale.
        teste::LocaleFixo locale(c.brasil ? QLocale(QLocale::Portuguese, QLocale::Brazil) : QLocale::c());
        EXPECT_EQ(FormatarTensaoProdist(c.volts), QString::fromUtf8(c.texto)) << c.volts;
    }
}

// A write or the close failing: "Erro de arquivo!" once, and no file; a cancelled dialog
// reads and writes nothing.
TEST_F(ExportarProdist, FalhaDeGravacaoNaoDeixaArquivo) {
    Simulador& sim = Abrir(161, 0);
    const QString pasta = Caminho(QStringLiteral("saida"));
    // A folder of its own, so that the listing below shows nothing but what an export has left
    // there.
    ASSERT_TRUE(QDir().mkpath(pasta));
    // Hidden files are listed too, so a temporary file with a leading dot would also be noticed.
    const auto Arquivos = [&pasta] { return QDir(pasta).entryList(QDir::Files | QDir::Hidden); };
    for (const MomentoFalhaExportacao momento : {MomentoFalhaExportacao::Escrita, MomentoFalhaExportacao::Fechamento}) {
        // Has to be armed in each round, before the export starts, as it concerns the next save.
        FalharProximaGravacaoExportacao(momento);
        dialogos_.EsperarArquivo(QDir(pasta).filePath(QStringLiteral("falha.txt")))
            .EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Erro de arquivo!"));
        BitBtnExportarClick(janela_);
        // The save dialog and one message: a second error message for the same failure would make
        // it three.
        ASSERT_EQ(dialogos_.Mostrados().size(), 2);
        EXPECT_EQ(dialogos_.Mostrados()[1].titulo, QStringLiteral("Aviso"));
        EXPECT_EQ(dialogos_.Mostrados()[1].texto, QStringLiteral("Erro de arquivo!"));
        EXPECT_FALSE(dialogos_.CursorEsperaLigado());
        EXPECT_EQ(Arquivos(), QStringList());
        // Empties the record so that the next round, and the cancelled export after the loop,
        // count their dialogs from zero.
        dialogos_.Limpar();
    }
    // Cancelled: not a read, not a file.
    sim.LimparRequisicoes();
    // An empty path stands for the cancelled dialog.
    dialogos_.EsperarArquivo(QString());
    BitBtnExportarClick(janela_);
    // The request list was cleared just before, so a zero here shows that the device is not read
    // ahead of the operator's answer.
    EXPECT_EQ(sim.QuantidadeRequisicoes(), 0);
    EXPECT_EQ(dialogos_.Mostrados().size(), 1);
    Fechar();
}

// The result lists the grid column behind each written field, with -1 for a field written blank.
// For expurged rows the TRP columns 3, 6 and 9 and the status in 12 remain. Type 1 lacks the V2
// group 6 to 8, type 2 also lacks 9 to 11, and an unknown type gives an empty list.
TEST(TabelaBlocosProdist, ColunasDasLinhasExpurgadas) {
    EXPECT_EQ(ColunasTRPProdist(true, 0, true), (std::vector<int>{0, 1, 2, 3, -1, -1, 6, -1, -1, 9, -1, -1, 12}));
    EXPECT_EQ(ColunasTRPProdist(true, 1, true), (std::vector<int>{0, 1, 2, 3, -1, -1, 9, -1, -1, 12}));
    EXPECT_EQ(ColunasTRPProdist(true, 2, true), (std::vector<int>{0, 1, 2, 3, -1, -1, 12}));
    EXPECT_TRUE(ColunasTRPProdist(true, 3, true).empty());
}

} // namespace
