// Week files of the aggregation reading: the grid dump's fields, names and title rows, the tag
// lines of sub-model 48 read from the simulator on loopback, and the failures.
#include "aggregation/SemanaTeste.h"

#include "aggregation/ArquivoSemana.h"
#include "core/Exportacao.h"
#include "platform/Dialogos.h"
#include "support/DispositivoTeste.h"
#include "support/TimeoutsTeste.h"

namespace {

using namespace teste_agregacao;

// Stands in the unnamed namespace, so it does not clash with the function of the same name in
// another test file.
QString Brancos(int n) { return QString(n, QLatin1Char(' ')); }

// Checks the two text builders without grid or device: a grid row turned into one line, and the
// tag lines that sub-model 48 puts at the top of its files.
TEST(ArquivoSemanaTexto, CamposELinhasDeEtiqueta) {
    struct Caso {
        QStringList celulas;
        QString linha;
    };
    // Each cell is right-justified in 20 characters and closed by ';': "15/12/26" has 8, so 12
    // spaces precede it. No line end is added here, and a row without cells gives an empty text.
    const Caso casos[] = {
        {{QStringLiteral("229,87")}, Brancos(14) + QStringLiteral("229,87;")},
        {{QString()}, Brancos(20) + QStringLiteral(";")},
        // A text longer than the field is written whole.
        {{QStringLiteral("Qntd Ev. Longa Duração")}, QStringLiteral("Qntd Ev. Longa Duração;")},
        {{QStringLiteral("1"), QStringLiteral("15/12/26")},
         Brancos(19) + QStringLiteral("1;") + Brancos(12) + QStringLiteral("15/12/26;")},
        {{}, QString()},
    };
    for (const Caso& c : casos) EXPECT_EQ(LinhaGradeAgregacao(c.celulas), c.linha) << c.celulas.join(u'|').toStdString();

    // The padding covers label and tag together. "Descrição TAG: " has 15 characters, so an empty
    // tag gets 5 spaces and "AB" gets 3, while a tag of 15 reaches 30 and gets none. The text
    // closes with LF and then CR LF.
    const std::pair<QString, QString> etiquetas[] = {
        {QString(), Brancos(5) + QStringLiteral("Descrição TAG: \n\r\n")},
        {QStringLiteral("AB"), Brancos(3) + QStringLiteral("Descrição TAG: AB\n\r\n")},
        {QStringLiteral("QUADRO GERAL 15"), QStringLiteral("Descrição TAG: QUADRO GERAL 15\n\r\n")},
    };
    for (const auto& [etiqueta, texto] : etiquetas) EXPECT_EQ(LinhasEtiquetaSemana(etiqueta), texto) << etiqueta.toStdString();
}

// A finished week is written twice, as ".csv" and ".txt". The title row is changed to the file
// titles for the writing and the screen titles return afterwards, so the test looks at the files
// and then at the grid.
TEST_F(SemanaAgregacao, SemanaFinalizadaCsvETxtIguais) {
    TStringGrid* g = Semana(51, 3);
    g->SetCells(5, 2, QStringLiteral("229,87"));
    // A width different from the final ones, so that the checks at the end can tell that writing
    // the file sets these three columns.
    for (int c = 307; c < 310; ++c) g->SetColWidths(c, 85);
    EstadoMemoriaAgregacao.SemanasSelecionadas[0] = 1;
    EstadoMemoriaAgregacao.SemanasSelecionadas[1] = 3;
    // Position 1 selects the second entry, week 3, and that number appears in the file names. Had
    // the position been ignored, they would say week 1.
    EstadoMemoriaAgregacao.PosicaoSemana = 1;

    // The last argument, 0, asks for the plain grid dump, with each column of the grid and the
    // names built from week, date and time.
    GravaArquivoSemana(janela_, 0, 1, QStringLiteral(".csv"), 0);
    GravaArquivoSemana(janela_, 0, 1, QStringLiteral(".txt"), 0);

    EXPECT_TRUE(dialogos_.Mostrados().isEmpty());
    EXPECT_EQ(Nomes(), QStringList({QStringLiteral("Agregacao_Semana3_151226_103000.csv"),
                                    QStringLiteral("Agregacao_Semana3_151226_103000.txt")}));
    const QByteArray csv = Arquivo(QStringLiteral("Agregacao_Semana3_151226_103000.csv"));
    // Unlike the utility files, the dump has one layout: the extension changes the name and
    // nothing in the content.
    EXPECT_EQ(csv, Arquivo(QStringLiteral("Agregacao_Semana3_151226_103000.txt")));

    // Every row, every column: 310 fields of at least 21 characters, each line ending in CR LF.
    const QList<QByteArray> linhas = csv.split('\n');
    ASSERT_EQ(linhas.size(), 5);   // four lines and what follows the last line end
    EXPECT_TRUE(linhas[4].isEmpty());
    for (int r = 0; r < 4; ++r) {
        EXPECT_TRUE(linhas[r].endsWith(";\r")) << r;
        // Three leading columns and 307 titled ones, from index 0 to 306.
        EXPECT_EQ(linhas[r].count(';'), 310) << r;
    }
    // The title row carries the file titles, in ISO-8859-1.
    const QString titulos = QString::fromLatin1(linhas[0]);
    QString inicio = Brancos(15) + QStringLiteral("Bloco;") + Brancos(16) + QStringLiteral("Data;") + Brancos(16) +
                     QStringLiteral("Hora;");
    for (int i = 0; i < 4; ++i) inicio += TitulosArquivo[i].rightJustified(20) + u';';
    EXPECT_TRUE(titulos.startsWith(inicio)) << titulos.left(200).toStdString();
    EXPECT_TRUE(titulos.contains(TitulosArquivo[306].rightJustified(20) + QStringLiteral(";\r")));
    // The literal is split because 'd' is a hexadecimal digit: written in one piece, the escape
    // would go on past E9 and take it in.
    EXPECT_TRUE(linhas[0].contains("M\xE9" "dio"));
    // The two checks below prove something only if this title differs between the file set and the
    // screen set.
    EXPECT_NE(TitulosArquivo[15], TitulosGrade[15]);
    EXPECT_TRUE(titulos.contains(TitulosArquivo[15].rightJustified(20) + u';'));
    EXPECT_FALSE(titulos.contains(TitulosGrade[15].rightJustified(20) + u';'));
    // The cell 229,87 in row 2, column 5.
    const QString linha2 = QString::fromLatin1(linhas[2]);
    // Sample cells read "<row>,<column>", so "2,3" and "2,4" lead up to column 5, where the text
    // set above replaces "2,5". The second record is ten minutes past midnight.
    EXPECT_TRUE(linha2.startsWith(Brancos(19) + QStringLiteral("2;") + Brancos(12) + QStringLiteral("15/12/26;") +
                                  Brancos(15) + QStringLiteral("00:10;") + Brancos(17) + QStringLiteral("2,3;") +
                                  Brancos(17) + QStringLiteral("2,4;") + Brancos(14) + QStringLiteral("229,87;")))
        << linha2.left(150).toStdString();

    // The screen titles and the event-count columns are back.
    EXPECT_TRUE(TitulosSao(TitulosGrade));
    EXPECT_EQ(g->Cells(0, 0), QStringLiteral("Bloco"));
    EXPECT_EQ(g->ColCount(), 310);
    // These are fixed widths, not the 85 that the columns had before the call.
    EXPECT_EQ(g->ColWidths(307), 115);
    EXPECT_EQ(g->ColWidths(308), 105);
    EXPECT_EQ(g->ColWidths(309), 125);
}

// For a week still being read, the file number is the count of finished weeks plus one, held at a
// maximum that depends on the sub-model.
TEST_F(SemanaAgregacao, SemanaEmAndamentoNomeadaPelasFinalizadas) {
    struct Caso {
        int versao;
        uint8_t finalizadas;
        const char* nome;
    };
    // Sub-model 51 stops at 4: 3 finished weeks give 4, and so do 5. Sub-model 50 stops at 8: 7
    // give 8, and 9 still give 8.
    const Caso casos[] = {
        {51, 0, "Agregacao_Semana1_151226_103000.csv"}, {51, 2, "Agregacao_Semana3_151226_103000.csv"},
        {51, 3, "Agregacao_Semana4_151226_103000.csv"}, {51, 5, "Agregacao_Semana4_151226_103000.csv"},
        {50, 6, "Agregacao_Semana7_151226_103000.csv"}, {50, 7, "Agregacao_Semana8_151226_103000.csv"},
        {50, 9, "Agregacao_Semana8_151226_103000.csv"},
    };
    for (const Caso& c : casos) {
        Semana(c.versao, 1, 5);
        // The selection of a finished reading plays no part.
        EstadoMemoriaAgregacao.SemanasSelecionadas[0] = 6;
        // The 0 before the extension marks the reading as unfinished, which makes the second
        // argument decide the number.
        GravaArquivoSemana(janela_, c.finalizadas, 0, QStringLiteral(".csv"), 0);
        EXPECT_EQ(Nomes(), QStringList(QString::fromLatin1(c.nome))) << c.versao << " " << int(c.finalizadas);
        EXPECT_EQ(janela_->StringGrid_MM->ColCount(), c.versao == 51 ? 310 : 153);
        ASSERT_NO_FATAL_FAILURE(ProximoCaso());
    }
}

// The tag is read from the device while the file is written. A failed read does not stop the file:
// it comes out with an empty tag and no warning.
TEST_F(SemanaAgregacao, EtiquetaDoSubmodelo48) {
    struct Caso {
        const char* nome;
        QByteArray registros;   // holding 43301 on; empty: the device is silent
        QString inicio;
        uint8_t cadastro = kUnidade;   // the register's unit id, with a tag of its own
    };
    // Lengths are passed explicitly because the zeros would otherwise end the array early. Zero
    // bytes are dropped wherever they stand, so A, B and C join into "ABC" even with zeros between
    // them, and the Z in sixteenth place must not appear.
    const Caso casos[] = {
        {"leitura falha", QByteArray(), Brancos(5) + QStringLiteral("Descrição TAG: \n\r\n")},
        // The sixteenth byte is not part of the tag.
        {"zeros entre letras", QByteArray("A\0B\0\0C\0\0\0\0\0\0\0\0\0Z", 16),
         Brancos(2) + QStringLiteral("Descrição TAG: ABC\n\r\n")},
        // The tag is the current device's, whatever unit the register's row names.
        {"unidade do cadastro diferente", QByteArray("ATUAL\0\0\0\0\0\0\0\0\0\0\0", 16),
         QStringLiteral("Descrição TAG: ATUAL\n\r\n"), 9},
    };
    for (const Caso& c : casos) {
        Simulador& sim = Preparar(48);
        // Both units answer, each with a different tag, so a read sent to the wrong one would put
        // "CADASTRO" in the file instead of failing unnoticed.
        if (c.cadastro != kUnidade) {
            sim.DefinirHoldingBytes(c.cadastro, 43301, QByteArray("CADASTRO\0\0\0\0\0\0\0\0", 16));
            teste::Atual()->EnderecoCadastro = c.cadastro;
        }
        EstadoMemoriaAgregacao.NumGrandezas = 2;
        TStringGrid* g = janela_->StringGrid_MM;
        g->SetColCount(9);
        g->SetRowCount(2);
        g->SetCells(0, 0, QStringLiteral("Bloco"));
        g->SetCells(3, 1, QStringLiteral("229,87"));
        EstadoMemoriaAgregacao.SemanasSelecionadas[0] = 1;
        // A silent device is the point of the first case: no reply is awaited there.
        if (c.registros.isEmpty()) {
            sim.DefinirFalha(teste::Falha::Silencio);
            teste::TimeoutsCurtos();
        } else {
            // Needed in each answering case, because the silent one shortened the timeouts.
            teste::TimeoutsNominais();
            sim.DefinirHoldingBytes(kUnidade, 43301, c.registros);
        }

        GravaArquivoSemana(janela_, 0, 1, QStringLiteral(".txt"), 0);

        const QString texto = QString::fromLatin1(Arquivo(QStringLiteral("Agregacao_Semana1_151226_103000.txt")));
        // The title row follows the tag lines directly, also when the tag is empty.
        EXPECT_TRUE(texto.startsWith(c.inicio + Brancos(15) + QStringLiteral("Bloco;") + Brancos(16) +
                                     QStringLiteral("Data;")))
            << c.nome << ": " << texto.left(80).toStdString();
        EXPECT_TRUE(texto.contains(Brancos(14) + QStringLiteral("229,87;"))) << c.nome;
        EXPECT_TRUE(texto.endsWith(QStringLiteral(";\r\n"))) << c.nome;
        EXPECT_TRUE(dialogos_.Mostrados().isEmpty()) << c.nome;
        // Each case writes the same file name, so a leftover could be taken for the next case's
        // result.
        QFile::remove(QDir(Exportados()).filePath(QStringLiteral("Agregacao_Semana1_151226_103000.txt")));
        LimparEntreCasos({&sim}, kFecharSocket);
    }
}

// Two writes of one week under four faults. The grid shows how far each got: the file titles stay
// in place after a failure, and the screen titles return only with a write that succeeds.
TEST_F(SemanaAgregacao, FalhasDeixamTitulosDoArquivoESeguemParaOProximo) {
    struct Caso {
        const char* nome;
        std::function<void(const QString& pasta)> preparar;   // the export folder
        QString mensagem;    // shown for the ".csv"
        // Tells whether the fault is over by the second write. A refusal is set for one write
        // only; a missing folder or an unreadable clock lasts, so the second file fails with the
        // same message.
        bool txtGravado;     // the ".txt" of the same week
    };
    const Caso casos[] = {
        {"pasta ausente", [](const QString& pasta) { QDir(pasta).removeRecursively(); },
         QStringLiteral("Erro de arquivo!"), false},
        {"gravação recusada", [](const QString&) { FalharProximaGravacaoExportacao(); },
         QStringLiteral("Erro de arquivo!"), true},
        {"fechamento recusado",
         [](const QString&) { FalharProximaGravacaoExportacao(MomentoFalhaExportacao::Fechamento); },
         QStringLiteral("Erro de arquivo!"), true},
        {"relógio ilegível", [](const QString&) { plataforma::DefinirRelogioPC([] { return QDateTime(); }); },
         QStringLiteral("Erro ao tentar obter horário local!"), false},
    };
    for (const Caso& c : casos) {
        Semana(50, 2);
        EstadoMemoriaAgregacao.SemanasSelecionadas[0] = 4;
        // Comes after the grid and the selection are ready, so that only the write meets the
        // fault.
        c.preparar(Exportados());
        dialogos_.EsperarMensagem(plataforma::BotaoOk, c.mensagem);

        GravaArquivoSemana(janela_, 0, 1, QStringLiteral(".csv"), 0);

        ASSERT_EQ(dialogos_.Mostrados().size(), 1) << c.nome;
        EXPECT_EQ(dialogos_.Mostrados()[0].titulo, QStringLiteral("Aviso")) << c.nome;
        EXPECT_EQ(dialogos_.Mostrados()[0].icone, plataforma::Icone::Erro) << c.nome;
        EXPECT_FALSE(dialogos_.CursorEsperaLigado()) << c.nome;
        // Still the file titles: the step that restores the screen titles is not reached when the
        // write fails.
        EXPECT_TRUE(TitulosSao(TitulosArquivo)) << c.nome;
        EXPECT_FALSE(Nomes().contains(QStringLiteral("Agregacao_Semana4_151226_103000.csv"))) << c.nome;

        // The week's next file is attempted on its own.
        if (!c.txtGravado)
            dialogos_.EsperarMensagem(plataforma::BotaoOk, c.mensagem);
        GravaArquivoSemana(janela_, 0, 1, QStringLiteral(".txt"), 0);
        EXPECT_EQ(dialogos_.Pendentes(), 0) << c.nome;
        EXPECT_EQ(Nomes(), c.txtGravado ? QStringList(QStringLiteral("Agregacao_Semana4_151226_103000.txt"))
                                        : QStringList())
            << c.nome;
        // A successful second file also repairs the title row left by the first one; after two
        // failures it is still the one for the file.
        EXPECT_EQ(TitulosSao(TitulosGrade), c.txtGravado) << c.nome;
        // Nothing with the week file's name may turn up one level above, outside the export
        // folder.
        EXPECT_EQ(teste::EntradasPasta(pasta_.path()).filter(QStringLiteral("Agregacao")), QStringList()) << c.nome;

        ASSERT_NO_FATAL_FAILURE(ProximoCaso());
    }
}

} // namespace
