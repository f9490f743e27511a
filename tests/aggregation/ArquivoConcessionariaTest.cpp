// Utility files of the aggregation reading: the fields of each wiring type, the field formats,
// the names after the operator's chosen file, the scrambled ".zdq", the tag lines of
// sub-model 48 read from the simulator on loopback, and the failures.
#include "aggregation/SemanaTeste.h"

#include "aggregation/ArquivoSemana.h"
#include "aggregation/LeituraConcessionaria.h"
#include "core/DispositivoAtual.h"
#include "core/Exportacao.h"
#include "platform/Dialogos.h"
#include "support/DispositivoTeste.h"

namespace {

using namespace teste_agregacao;

// Builds the left padding of the expected fields. A ".csv" field is right-justified in 20
// characters, so the six of "229,87" need Brancos(14) in front.
QString Brancos(int n) { return QString(n, QLatin1Char(' ')); }

// Gives n equal fields, used for the run of "0,00" that fills the places a wiring has no measured
// cell for.
QStringList Repetir(const QString& texto, int n) {
    QStringList l;
    for (int i = 0; i < n; ++i) l << texto;
    return l;
}

// "<letra><c>" for each column given.
QStringList Colunas(const char* letra, std::initializer_list<int> colunas) {
    QStringList l;
    for (int c : colunas) l << QStringLiteral("%1%2").arg(QLatin1String(letra)).arg(c);
    return l;
}

// Calls CamposConcessionaria directly, without a grid or a device. Each sample cell carries its
// own column number, so a mismatch shows at once which column a field was taken from. Row number 0
// asks for the titles, another row for a record, and the last argument decides between "Válido"
// and "Inválido".
TEST(CamposConcessionaria, CamposDeCadaLigacao) {
    // A title row and a record row whose cell c reads "t<c>" / "v<c>".
    QStringList titulos;
    QStringList valores;
    // Seventy cells go well past column 23, the highest one expected, so a field taken from too
    // far right shows up under its own number instead of as an empty text.
    for (int c = 0; c < 70; ++c) {
        titulos << QStringLiteral("t%1").arg(c);
        valores << QStringLiteral("v%1").arg(c);
    }
    const QString zero = QStringLiteral("0,00");
    // Each record that has fields ends the same way: column 9, column 13, then the validity word.
    // Column 9 is therefore out of its numeric place, and the lists below jump from 8 to 10.
    const QStringList fimValido = Colunas("v", {9, 13}) << QStringLiteral("Válido");
    const QStringList titulos23 = Colunas("t", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20,
                                                21, 22, 23});
    struct Caso {
        int tipo;
        QStringList titulo;
        QStringList registro;
    };
    // Titles and records pick different columns for the same position. For type 1 the seventh
    // field is titled by t9 but filled by v10, and t21 heads v9. Types 0, 48 and 49 have 11 or 2
    // leading cells, nine zeros and the rest, 23 fields in all; 48 and 49 put the zeros before the
    // measured cells, type 0 after them. Types 3 and 50 give no fields at all.
    const Caso casos[] = {
        {0, titulos23,
         Colunas("v", {1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12}) + Repetir(zero, 9) + fimValido},
        {48, titulos23,
         Colunas("v", {1, 2}) + Repetir(zero, 9) + Colunas("v", {3, 4, 5, 6, 7, 8, 10, 11, 12}) + fimValido},
        {49, titulos23,
         Colunas("v", {1, 2}) + Repetir(zero, 9) + Colunas("v", {3, 4, 5, 6, 7, 8, 10, 11, 12}) + fimValido},
        {1, Colunas("t", {1, 2, 3, 5, 6, 8, 9, 11, 21, 22, 23}), Colunas("v", {1, 2, 3, 5, 6, 8, 10, 12}) + fimValido},
        {2, Colunas("t", {1, 2, 3, 6, 9, 21, 22, 23}), Colunas("v", {1, 2, 3, 6, 10}) + fimValido},
        {3, {}, {}},
        {50, {}, {}},
    };
    for (const Caso& c : casos) {
        // Titles are requested with validity false, yet the expected list has no validity word: on
        // row 0 the flag changes nothing.
        EXPECT_EQ(CamposConcessionaria(c.tipo, titulos, 0, false), c.titulo) << c.tipo;
        EXPECT_EQ(CamposConcessionaria(c.tipo, valores, 4, true), c.registro) << c.tipo;
        // An expurged period: the same fields, the last one "Inválido".
        QStringList invalida = c.registro;
        // Types 3 and 50 have an empty list, and last() may not be called on one.
        if (!invalida.isEmpty())
            invalida.last() = QStringLiteral("Inválido");
        EXPECT_EQ(CamposConcessionaria(c.tipo, valores, 4, false), invalida) << c.tipo;
        // The title line has as many fields as a record line.
        EXPECT_EQ(c.titulo.size(), c.registro.size()) << c.tipo;
    }
    // A short row reads its missing cells as empty.
    EXPECT_EQ(CamposConcessionaria(2, {QStringLiteral("1"), QStringLiteral("d")}, 1, true),
              (QStringList{QStringLiteral("d"), {}, {}, {}, {}, {}, {}, QStringLiteral("Válido")}));
}

// Covers the two text helpers that the written files are built on: how one field is laid out for
// each extension, and how a file name is put together.
TEST(CamposConcessionaria, FormatosENomes) {
    // Only ".csv" pads: 20 characters and a ';'. The other two extensions write the bare text and
    // a tab. The quotes count as characters, so "Freq min [Hz]" with its quotes takes 15 and gets
    // 5 spaces. A text of 25 characters is written whole, which makes the line longer but loses
    // nothing.
    const struct {
        const char* texto;
        const char* extensao;
        QString campo;
    } campos[] = {
        {"229,87", ".csv", Brancos(14) + QStringLiteral("229,87;")},
        {"229,87", ".txt", QStringLiteral("229,87\t")},
        {"229,87", ".zdq", QStringLiteral("229,87\t")},
        {"", ".csv", Brancos(20) + QStringLiteral(";")},
        {"", ".txt", QStringLiteral("\t")},
        {"\"Freq min [Hz]\"", ".csv", Brancos(5) + QStringLiteral("\"Freq min [Hz]\";")},
        {"um texto de mais de vinte", ".csv", QStringLiteral("um texto de mais de vinte;")},
    };
    for (const auto& c : campos)
        EXPECT_EQ(CampoConcessionaria(QString::fromUtf8(c.texto), QLatin1String(c.extensao)), c.campo)
            << c.texto << c.extensao;

    // The name is a plain joining of prefix, week number and extension. An extension typed by the
    // operator is kept as part of the prefix, so "Cliente.csv" in week 2 becomes
    // "Cliente.csv2.csv".
    const struct {
        const char* prefixo;
        int numero;
        const char* extensao;
        const char* nome;
    } nomes[] = {
        {"/pasta/Cliente", 2, ".csv", "/pasta/Cliente2.csv"},
        {"/pasta/Cliente.csv", 2, ".csv", "/pasta/Cliente.csv2.csv"},
        {"/pasta/Cliente", 5, ".zdq", "/pasta/Cliente5.zdq"},
    };
    for (const auto& n : nomes)
        EXPECT_EQ(NomeArquivoConcessionaria(QLatin1String(n.prefixo), n.numero, QLatin1String(n.extensao)),
                  QLatin1String(n.nome));
}

// Adds a delivery folder of its own to the aggregation fixture. Keeping it apart from the export
// folder lets a test check both that the utility files arrive here and that nothing is written
// there.
class ArquivoConcessionaria : public SemanaAgregacao {
protected:
    void SetUp() override {
        SemanaAgregacao::SetUp();
        saida_ = pasta_.filePath(QStringLiteral("entrega"));
        // A fatal failure in SetUp keeps the test body from running, so no test starts without its
        // delivery folder.
        ASSERT_TRUE(QDir().mkpath(saida_));
        PreencheTitulosConcessionaria();
    }

    // Sub-model 51 with three records (row 2 an expurged period), star wiring, week `semana`
    // selected, utility files named after `nome` in the delivery folder.
    void Preparar51(int semana, const QString& nome = QStringLiteral("Cliente"), int tipo = 0) {
        Semana(51, 3);
        teste::Atual()->TipoLigacao = tipo;
        // Indexed by grid row, the title row included: entry 0 belongs to the titles, entries 1
        // and 3 make their lines end in "Válido", and entry 2 makes its line end in "Inválido".
        EstadoMemoriaAgregacao.LinhaValida = {0, 1, 0, 1};
        EstadoMemoriaAgregacao.SemanasSelecionadas[0] = uint8_t(semana);
        // PosicaoSemana is the index into SemanasSelecionadas, counted from 0, while the entry
        // found there is the week number that goes into the file name.
        EstadoMemoriaAgregacao.PosicaoSemana = 0;
        // Holds the full path without week number or extension; both are appended for each file
        // written.
        PrefixoConcessionaria = QDir(saida_).filePath(nome);
    }
    // Writes the selected week in the three formats, one call per file. The last argument, 1, asks
    // for the utility layout, and the 1 before the extension marks a finished reading, whose week
    // comes from the selection.
    void Gravar() {
        for (const char* ext : {".csv", ".txt", ".zdq"})
            GravaArquivoSemana(janela_, 0, 1, QString::fromLatin1(ext), 1);
    }
    QByteArray Entregue(const QString& nome) const { return teste::ConteudoArquivo(QDir(saida_).filePath(nome)); }
    QStringList Entregues() const { return teste::EntradasPasta(saida_); }

    QString saida_;
};

// Writes two weeks of one reading and compares the files byte by byte. Running it with the
// scrambling setting at 0 and at 1 shows that the setting has no effect here: the ".csv" and
// ".txt" stay readable and the ".zdq" is scrambled both times.
TEST_F(ArquivoConcessionaria, SemanasNomeadasPeloArquivoEscolhido) {
    for (const uint8_t cripto : {uint8_t(0), uint8_t(1)}) {
        CriptografarExportacao = cripto;
        // Weeks 2 and 5 of one reading: the second week is the next selected position.
        Preparar51(2);
        EstadoMemoriaAgregacao.SemanasSelecionadas[1] = 5;
        Gravar();
        // Moving the position is all that is needed to go from "Cliente2" to "Cliente5"; the grid
        // is left as it was.
        EstadoMemoriaAgregacao.PosicaoSemana = 1;
        Gravar();
        EXPECT_TRUE(dialogos_.Mostrados().isEmpty()) << int(cripto);
        EXPECT_EQ(Entregues(), (QStringList{"Cliente2.csv", "Cliente2.txt", "Cliente2.zdq", "Cliente5.csv",
                                            "Cliente5.txt", "Cliente5.zdq"}))
            << int(cripto);
        // Nothing in the export folder, no XML.
        EXPECT_TRUE(Nomes().isEmpty()) << int(cripto);

        const QByteArray csv = Entregue(QStringLiteral("Cliente2.csv"));
        const QList<QByteArray> linhas = csv.split('\n');
        // One title line, three records and the empty piece that split() leaves after the last
        // line end.
        ASSERT_EQ(linhas.size(), 5) << int(cripto);
        for (int r = 0; r < 4; ++r) {
            // Lines end in CR LF, so splitting at LF leaves the CR on each piece. The last field
            // has its ';' too.
            EXPECT_TRUE(linhas[r].endsWith(";\r")) << r;
            EXPECT_EQ(linhas[r].count(';'), 23) << r;
        }
        // Title line: "Registro" in quotes, the empty time title, then the utility titles.
        QString titulo = Brancos(10) + QStringLiteral("\"Registro\";") + Brancos(20) + u';';
        // Twenty-one titles follow the two leading ones, giving the 23 fields of star wiring.
        // Title i stands in grid column 3 + i, so the last one used, i = 20, comes from column 23.
        for (int i = 0; i < 21; ++i) titulo += TitulosConcessionaria[i].rightJustified(20) + u';';
        EXPECT_EQ(QString::fromLatin1(linhas[0]), titulo + u'\r');
        // Record row 1 (read from the device), star wiring: the cells of row 1 ("1,<col>").
        QString registro;
        // Untouched sample cells read "<row>,<column>", which is why column 3 of row 1 is "1,3".
        // The date and the time stand in columns 1 and 2, and "1,9" comes only after the nine
        // zeros.
        for (const QString& campo : QStringList{QStringLiteral("15/12/26"), QStringLiteral("00:00")} +
                                        Colunas("1,", {3, 4, 5, 6, 7, 8, 10, 11, 12}) +
                                        Repetir(QStringLiteral("0,00"), 9) + Colunas("1,", {9, 13}) +
                                        QStringList{QStringLiteral("Válido")})
            registro += campo.rightJustified(20) + u';';
        EXPECT_EQ(QString::fromLatin1(linhas[1]), registro + u'\r');
        EXPECT_TRUE(linhas[1].contains("V\xE1lido;")) << "ISO-8859-1";
        EXPECT_TRUE(linhas[2].endsWith(Brancos(12).toLatin1() + "Inv\xE1lido;\r"));

        const QByteArray txt = Entregue(QStringLiteral("Cliente2.txt"));
        const QList<QByteArray> linhasTxt = txt.split('\n');
        ASSERT_EQ(linhasTxt.size(), 5);
        // Same fields and order as the ".csv", without padding. The last field is followed by a
        // tab as well, just before the CR.
        EXPECT_EQ(linhasTxt[1], QByteArray("15/12/26\t00:00\t1,3\t1,4\t1,5\t1,6\t1,7\t1,8\t1,10\t1,11\t1,12\t") +
                                    QByteArray("0,00\t").repeated(9) + "1,9\t1,13\tV\xE1lido\t\r");
        // The empty time title still takes its place, hence two tabs in a row; dropping it would
        // shift each later title one field to the left.
        EXPECT_TRUE(linhasTxt[0].startsWith("\"Registro\"\t\t\"Van avg [V]\"\t"));
        // The ".zdq" is the ".txt" scrambled, whatever the setting.
        EXPECT_EQ(Entregue(QStringLiteral("Cliente2.zdq")), EmbaralharTexto(txt, true)) << int(cripto);
        // Without this, a scrambler that returned its input unchanged would pass the ".zdq"
        // comparison above.
        EXPECT_NE(txt, EmbaralharTexto(txt, true));
        // Week 5 holds the same grid.
        EXPECT_EQ(Entregue(QStringLiteral("Cliente5.csv")), csv);

        // The grid keeps the utility title row and its 310 columns.
        const TStringGrid* g = janela_->StringGrid_MM;
        EXPECT_EQ(g->ColCount(), 310);
        EXPECT_EQ(g->Cells(0, 0), QString());
        EXPECT_EQ(g->Cells(1, 0), QStringLiteral("\"Registro\""));
        EXPECT_EQ(g->Cells(2, 0), QString());
        // Sixty titles are checked although the star wiring file uses only the first twenty-one:
        // the row is filled for the whole set, whatever the wiring picks.
        for (int i = 0; i < 60; ++i) EXPECT_EQ(g->Cells(3 + i, 0), TitulosConcessionaria[i]) << i;

        // The next pass compares the complete folder listing, so the files of this one must be
        // gone first.
        QDir(saida_).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(saida_));
        // A fatal failure inside a helper leaves only the helper; this wrapper makes it end the
        // test too.
        ASSERT_NO_FATAL_FAILURE(ProximoCaso());
    }
}

// Follows the field counts of each wiring through to the files on disk, with a chosen name that
// already has an extension in one case.
TEST_F(ArquivoConcessionaria, NomeComExtensaoELigacoes) {
    struct Caso {
        int tipo;
        const char* nome;
        int campos;   // ';' per line of the ".csv"; 0: an empty file
    };
    const Caso casos[] = {
        {48, "Cliente", 23}, {1, "Cliente.csv", 11}, {2, "Cliente", 8}, {3, "Cliente", 0}, {4, "Cliente", 0},
    };
    for (const Caso& c : casos) {
        Preparar51(2, QString::fromLatin1(c.nome), c.tipo);
        Gravar();
        const QString base = QString::fromLatin1(c.nome) + u'2';
        EXPECT_EQ(Entregues(), (QStringList{base + QStringLiteral(".csv"), base + QStringLiteral(".txt"),
                                            base + QStringLiteral(".zdq")}))
            << c.tipo;
        const QByteArray csv = Entregue(base + QStringLiteral(".csv"));
        // A wiring without fields still produces its three files, as the listing above shows, but
        // the ones read here have no bytes at all, not even line ends.
        if (c.campos == 0) {
            EXPECT_TRUE(csv.isEmpty()) << c.tipo;
            EXPECT_TRUE(Entregue(base + QStringLiteral(".zdq")).isEmpty()) << c.tipo;
        } else {
            const QList<QByteArray> linhas = csv.split('\n');
            ASSERT_EQ(linhas.size(), 5) << c.tipo;
            // Each field is closed by its separator, so counting separators counts fields. The
            // ".txt" must give the same number with tabs.
            for (int r = 0; r < 4; ++r) EXPECT_EQ(linhas[r].count(';'), c.campos) << c.tipo << " " << r;
            for (int r = 0; r < 4; ++r)
                EXPECT_EQ(Entregue(base + QStringLiteral(".txt")).split('\n')[r].count('\t'), c.campos) << c.tipo;
        }
        EXPECT_TRUE(dialogos_.Mostrados().isEmpty()) << c.tipo;
        QDir(saida_).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(saida_));
        ASSERT_NO_FATAL_FAILURE(ProximoCaso());
    }
}

// In the utility files of sub-model 48 the tag lines come first and stay readable in all three
// formats; in the ".zdq" only what follows them is scrambled.
TEST_F(ArquivoConcessionaria, EtiquetaDoSubmodelo48SemEmbaralhar) {
    // Wiring 0 gives a full record line, wiring 3 gives none, which leaves the tag lines as the
    // whole content of the ".txt".
    for (const int tipo : {0, 3}) {
        Simulador& sim = Preparar(48, tipo);
        sim.DefinirHoldingBytes(kUnidade, 43301, QByteArray("QGBT", 4));
        TStringGrid* g = janela_->StringGrid_MM;
        g->SetColCount(154);
        g->SetRowCount(2);
        // Column 13 is the highest that a star wiring record reads, so fourteen cells are enough
        // and the rest of the row stays unfilled.
        for (int c = 0; c < 14; ++c) g->SetCells(c, 1, QStringLiteral("c%1").arg(c));
        EstadoMemoriaAgregacao.LinhaValida = {0, 1};
        EstadoMemoriaAgregacao.SemanasSelecionadas[0] = 1;
        EstadoMemoriaAgregacao.PosicaoSemana = 0;
        PrefixoConcessionaria = QDir(saida_).filePath(QStringLiteral("Medidor"));
        // With the setting on, the tag lines and the ".txt" must still come out plain.
        CriptografarExportacao = 1;
        Gravar();

        const QByteArray etiqueta = LinhasEtiquetaSemana(QStringLiteral("QGBT")).toLatin1();
        const QByteArray txt = Entregue(QStringLiteral("Medidor1.txt"));
        const QByteArray zdq = Entregue(QStringLiteral("Medidor1.zdq"));
        for (const QByteArray& arquivo : {Entregue(QStringLiteral("Medidor1.csv")), txt, zdq})
            EXPECT_TRUE(arquivo.startsWith(etiqueta)) << tipo << ": " << arquivo.left(40).toStdString();
        // The part after the tag is compared as a text scrambled on its own, starting at its first
        // byte, not as a slice of a scrambled whole.
        EXPECT_EQ(zdq.mid(etiqueta.size()), EmbaralharTexto(txt.mid(etiqueta.size()), true)) << tipo;
        if (tipo == 3)
            EXPECT_EQ(txt, etiqueta);
        else
            EXPECT_TRUE(txt.endsWith("c1\tc2\tc3\tc4\tc5\tc6\tc7\tc8\tc10\tc11\tc12\t" +
                                     QByteArray("0,00\t").repeated(9) + "c9\tc13\tV\xE1lido\t\r\n"))
                << txt.toStdString();
        EXPECT_TRUE(dialogos_.Mostrados().isEmpty()) << tipo;
        QDir(saida_).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(saida_));
        LimparEntreCasos({&sim}, kFecharSocket);
    }
}

// Makes the write fail at three moments and expects the same result: one warning, the wait cursor
// off and no file under the final name. A second write then has to succeed, so a failure may not
// leave anything behind that blocks it.
TEST_F(ArquivoConcessionaria, GravacaoQueFalhaAvisaUmaVez) {
    struct Caso {
        const char* nome;
        std::function<void()> preparar;
    };
    const Caso casos[] = {
        {"gravação recusada", [] { FalharProximaGravacaoExportacao(); }},
        {"fechamento recusado", [] { FalharProximaGravacaoExportacao(MomentoFalhaExportacao::Fechamento); }},
        // The chosen folder went away after the choice.
        {"pasta ausente", [this] { QDir(saida_).removeRecursively(); }},
    };
    for (const Caso& c : casos) {
        Preparar51(3);
        // Runs after the week is prepared, so the fault meets the write under test and not the
        // preparation.
        c.preparar();
        // The answer has to be queued before the call, because the warning is shown while the file
        // is being written. No pending answer afterwards means that it did appear.
        dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Erro de arquivo!"));
        GravaArquivoSemana(janela_, 0, 1, QStringLiteral(".csv"), 1);
        ASSERT_EQ(dialogos_.Pendentes(), 0) << c.nome;
        // Fatal on purpose: the next lines read element 0 of this list.
        ASSERT_EQ(dialogos_.Mostrados().size(), 1) << c.nome;
        EXPECT_EQ(dialogos_.Mostrados()[0].titulo, QStringLiteral("Aviso")) << c.nome;
        EXPECT_EQ(dialogos_.Mostrados()[0].icone, plataforma::Icone::Erro) << c.nome;
        EXPECT_FALSE(dialogos_.CursorEsperaLigado()) << c.nome;
        EXPECT_FALSE(Entregues().contains(QStringLiteral("Cliente3.csv"))) << c.nome;
        // The utility titles are put in the grid even when the file fails, and they stay there.
        EXPECT_EQ(janela_->StringGrid_MM->Cells(1, 0), QStringLiteral("\"Registro\"")) << c.nome;

        // The next file of the week is attempted on its own.
        ASSERT_TRUE(QDir().mkpath(saida_));
        GravaArquivoSemana(janela_, 0, 1, QStringLiteral(".txt"), 1);
        // The count is still 1: the refusals hold for a single write, and the missing folder was
        // created again just above.
        EXPECT_EQ(dialogos_.Mostrados().size(), 1) << c.nome;
        EXPECT_EQ(Entregues(), QStringList(QStringLiteral("Cliente3.txt"))) << c.nome;
        QDir(saida_).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(saida_));
        ASSERT_NO_FATAL_FAILURE(ProximoCaso());
    }
}

} // namespace
