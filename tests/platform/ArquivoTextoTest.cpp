/*
 * Pins down how ArquivoTexto turns text into bytes and what is left on disk when a save succeeds,
 * fails or is given up. A save runs from Abrir through the write calls to Fechar, whose result is
 * the verdict a caller can rely on: an error met earlier still makes it return false. Until that
 * close succeeds, readers of the path see the earlier file, or none. The tests read the disk back
 * through Ler instead of asking the class, and compare folder listings to catch temporary files
 * left behind.
 */
#include "platform/ArquivoTexto.h"
#include "support/AmbienteTeste.h"
#include "support/ArquivosTeste.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <optional>

using namespace plataforma;

namespace {
// The marker keeps a file that is missing or cannot be opened apart from an empty one, which reads
// as an empty array.
QByteArray Ler(const QString& caminho) {
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ausente>");
}
} // namespace

class ArquivoTextoTest : public teste::TesteAmbiente {};

TEST_F(ArquivoTextoTest, GravaLatin1ComCrlf) {
    const QString caminho = Caminho(QStringLiteral("saida.txt"));
    ArquivoTexto arq;
    ASSERT_TRUE(arq.Abrir(caminho));
    EXPECT_TRUE(arq.EscreverLinha(QStringLiteral("Tensão")));
    ASSERT_TRUE(arq.Fechar());
    // One byte per character: the ã is E3, where UTF-8 would take two bytes, and the line ends in
    // 0D 0A.
    EXPECT_EQ(Ler(caminho), QByteArray::fromHex("54656E73E36F0D0A"));
    EXPECT_TRUE(arq.Erro().isEmpty());

    // Opening again replaces the file; text, raw bytes and empty lines follow one another.
    ASSERT_TRUE(arq.Abrir(caminho));
    EXPECT_TRUE(arq.Escrever(QStringLiteral("a;")));
    // The length has to be given: without it the zero byte would end the array after FF. The same
    // holds for the 7 bytes expected below.
    EXPECT_TRUE(arq.EscreverBytes(QByteArray("\xFF\x00\x80", 3)));
    EXPECT_TRUE(arq.EscreverLinha());
    ASSERT_TRUE(arq.Fechar());
    EXPECT_EQ(Ler(caminho), QByteArray("a;\xFF\x00\x80\r\n", 7));
}

TEST_F(ArquivoTextoTest, CaractereForaDoLatin1ViraInterrogacao) {
    struct Caso {
        QString texto;
        QByteArray bytes;
    } casos[] = {
        {QStringLiteral("Máx. 5 €"), QByteArray("M\xE1x. 5 ?")},
        {QStringLiteral("Ωk"), QByteArray("?k")},
        {QString::fromUtf8("a\xF0\x9F\x98\x80z"), QByteArray("a?z")},   // one character outside the BMP
        {QString(QChar(0xD800)) + QLatin1Char('x'), QByteArray("?x")},  // a lone surrogate
        {QStringLiteral("ÿ\u0100"), QByteArray("\xFF?")},
    };
    // The count is by character, not by QChar: the emoji takes two QChars, a surrogate pair, and
    // still gives a single question mark. The last row sits on the border: U+00FF is the highest
    // value that fits in a byte and U+0100 the first that does not.
    for (const auto& caso : casos)
        EXPECT_EQ(TextoLatin1(caso.texto), caso.bytes) << caso.texto.toStdString();

    const QString caminho = Caminho(QStringLiteral("euro.csv"));
    ArquivoTexto arq;
    ASSERT_TRUE(arq.Abrir(caminho));
    arq.EscreverLinha(QStringLiteral("Custo (€)"));
    // A replaced character is a loss the class accepts, not a write failure, so the close still
    // succeeds.
    ASSERT_TRUE(arq.Fechar());
    EXPECT_EQ(Ler(caminho), QByteArray("Custo (?)\r\n"));
}

TEST_F(ArquivoTextoTest, FalhaDeGravacaoEInformada) {
    // Tests run as root, so a read-only folder would not stop them: a path under a regular
    // file and a folder's own path cannot be opened for writing by anybody.
    QFile bloqueio(Caminho(QStringLiteral("arquivo.txt")));
    ASSERT_TRUE(bloqueio.open(QIODevice::WriteOnly));
    bloqueio.close();
    ASSERT_TRUE(QDir(Caminho()).mkdir(QStringLiteral("pasta")));

    for (const QString& caminho : {Caminho(QStringLiteral("arquivo.txt/saida.txt")), Caminho(QStringLiteral("pasta"))}) {
        ArquivoTexto arq;
        EXPECT_FALSE(arq.Abrir(caminho));
        // After a refused open the object can still be called: each call returns false without a
        // crash, and the message keeps naming the path. A caller that only looks at Fechar
        // therefore still learns of the failure.
        EXPECT_FALSE(arq.EscreverLinha(QStringLiteral("x")));
        EXPECT_FALSE(arq.Fechar());
        EXPECT_TRUE(arq.Falhou());
        EXPECT_EQ(arq.Erro(), QStringLiteral("Não foi possível gravar o arquivo %1.").arg(caminho));
    }
}

TEST_F(ArquivoTextoTest, DiscoCheioNoFechamentoEInformado) {
    // /dev/full takes the open and refuses the data when it is flushed.
    if (!QFile::exists(QStringLiteral("/dev/full")))
        GTEST_SKIP() << "/dev/full não existe";
    ArquivoTexto arq;
    ASSERT_TRUE(arq.Abrir(QStringLiteral("/dev/full")));
    // The result is not checked because a line this short may just sit in a buffer; the close has
    // to flush it and is where the refusal must show.
    arq.EscreverLinha(QStringLiteral("dados"));
    EXPECT_FALSE(arq.Fechar());
    EXPECT_TRUE(arq.Erro().contains(QStringLiteral("/dev/full")));
}

// Separators and control characters have to go before the pairs of dots, since removing them can
// bring two dots together: "./." becomes ".." and then nothing. In ".../x" the slash goes first,
// leaving "...x"; one pair is then removed and the odd dot stays, giving ".x". Single dots, spaces
// and accented letters are kept.
TEST_F(ArquivoTextoTest, LimparNomeArquivoTiraSeparadoresPontoPontoEControles) {
    const struct {
        QString nome;
        QString limpo;
    } casos[] = {
        {QStringLiteral("Medidor 1 - Subestação"), QStringLiteral("Medidor 1 - Subestação")},
        {QStringLiteral("../../etc/passwd"), QStringLiteral("etcpasswd")},
        {QStringLiteral("..\\..\\Windows\\win.ini"), QStringLiteral("Windowswin.ini")},
        {QStringLiteral("/abs/olut"), QStringLiteral("absolut")},
        {QStringLiteral("./."), QString()},           // the removal of "/" leaves ".." behind
        {QStringLiteral("...."), QString()},
        {QStringLiteral(".../x"), QStringLiteral(".x")},
        {QStringLiteral(".\x01."), QString()},         // a control between the dots
        {QStringLiteral("tag\r\n\t\x7F\u0085fim"), QStringLiteral("tagfim")},
        {QString(QChar(0)) + QStringLiteral("nulo"), QStringLiteral("nulo")},
        {QStringLiteral("v1.2_final.txt"), QStringLiteral("v1.2_final.txt")},
    };
    for (const auto& caso : casos)
        EXPECT_EQ(LimparNomeArquivo(caso.nome), caso.limpo) << caso.nome.toStdString();
}

TEST_F(ArquivoTextoTest, AnexaEmModoTextoDoWindows) {
    const QString caminho = Caminho(QStringLiteral("log.txt"));
    ArquivoTexto arq;
    // Created when missing, then appended to.
    ASSERT_TRUE(arq.AbrirAnexando(caminho));
    EXPECT_TRUE(arq.EscreverModoTexto(QStringLiteral("\nMEDIÇÃO\n")));
    ASSERT_TRUE(arq.Fechar());
    ASSERT_TRUE(arq.AbrirAnexando(caminho));
    // Each \n gains a \r even when one already stands before it, so "===\r\n" is stored as
    // "===\r\r\n". This differs from EscreverBytes, which stores its input untouched.
    EXPECT_TRUE(arq.EscreverModoTexto(QStringLiteral("===\r\nfim")));
    ASSERT_TRUE(arq.Fechar());
    EXPECT_EQ(Ler(caminho), QByteArray("\r\nMEDI\xC7\xC3O\r\n===\r\r\nfim"));

    // A folder cannot be opened for appending: reported like any other failure.
    QDir().mkpath(Caminho(QStringLiteral("pasta")));
    EXPECT_FALSE(arq.AbrirAnexando(Caminho(QStringLiteral("pasta"))));
    EXPECT_FALSE(arq.EscreverModoTexto(QStringLiteral("x\n")));
    EXPECT_FALSE(arq.Fechar());
}

TEST_F(ArquivoTextoTest, ArquivoAnteriorSoESubstituidoAoFecharComSucesso) {
    enum Fim { Fecha, Descarta, DiscoCheio, FalhaNoFechamento };
    struct Caso {
        const char* nome;
        bool existia;
        Fim fim;
    };
    const Caso casos[] = {
        {"novo, fechado", false, Fecha},
        {"sobre anterior, fechado", true, Fecha},
        {"novo, descartado", false, Descarta},
        {"sobre anterior, descartado", true, Descarta},
        {"novo, disco cheio", false, DiscoCheio},
        {"sobre anterior, disco cheio", true, DiscoCheio},
        {"sobre anterior, falha no fechamento", true, FalhaNoFechamento},
    };
    const QByteArray anterior("anterior\r\n");
    // Far larger than the 1000 bytes the full disk accepts, so that case cannot succeed by fitting
    // in.
    const QByteArray novo(50000, 'n');
    int n = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // A folder for each case, so that its listing shows only what that case created.
        const QString pasta = Caminho(QStringLiteral("p%1").arg(++n));
        ASSERT_TRUE(QDir().mkpath(pasta));
        const QString caminho = QDir(pasta).filePath(QStringLiteral("saida.txt"));
        if (c.existia) {
            QFile f(caminho);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(anterior);
        }
        // Taken before the open: a failed save must bring the folder back to exactly this list,
        // with no temporary file left over.
        const QStringList antes = teste::EntradasPasta(pasta);
        const bool sucesso = c.fim == Fecha;
        ArquivoTexto arq;
        {
            // Optional so that the limit is set up only for the full-disk cases; it is destroyed
            // with the block, before the results are read back.
            std::optional<teste::DiscoCheio> cheio;
            if (c.fim == DiscoCheio) {
                cheio.emplace(1000);
                ASSERT_TRUE(cheio->Ativo());
            }
            ASSERT_TRUE(arq.Abrir(caminho));
            // Not checked, because a full disk may show here or only at the close, depending on
            // buffering.
            arq.EscreverBytes(novo);
            // Until the close the earlier file is what others read.
            EXPECT_EQ(Ler(caminho), c.existia ? anterior : QByteArray("<ausente>"));
            // Has to come right before Fechar, as it acts on the next close. Here all the bytes
            // were accepted and only the last step fails.
            if (c.fim == FalhaNoFechamento)
                FalharProximoFechamentoArquivo();
            // Giving up counts as a failure: the Fechar that follows returns false and Erro holds
            // the usual write message, though the disk refused nothing.
            if (c.fim == Descarta)
                arq.Descartar();
            EXPECT_EQ(arq.Fechar(), sucesso);
        }
        EXPECT_EQ(arq.Falhou(), !sucesso);
        if (sucesso) {
            EXPECT_EQ(Ler(caminho), novo);
            EXPECT_EQ(teste::EntradasPasta(pasta), QStringList{QStringLiteral("saida.txt")});
        } else {
            EXPECT_EQ(Ler(caminho), c.existia ? anterior : QByteArray("<ausente>"));
            EXPECT_EQ(teste::EntradasPasta(pasta), antes);
            EXPECT_EQ(arq.Erro(), ErroGravacao(caminho));
        }
    }
}

// Putting a new file in the place of the given path would turn the link into a regular file and
// leave its target with the old text. The save has to follow the link and replace the target.
TEST_F(ArquivoTextoTest, LigacaoSimbolicaContinuaApontandoParaOArquivo) {
    const QString alvo = Caminho(QStringLiteral("alvo.txt"));
    const QString ligacao = Caminho(QStringLiteral("ligacao.txt"));
    {
        QFile f(alvo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("velho");
    }
    ASSERT_TRUE(QFile::link(alvo, ligacao));
    ArquivoTexto arq;
    ASSERT_TRUE(arq.Abrir(ligacao));
    arq.EscreverLinha(QStringLiteral("novo"));
    ASSERT_TRUE(arq.Fechar());
    EXPECT_TRUE(QFileInfo(ligacao).isSymLink());
    EXPECT_EQ(Ler(alvo), QByteArray("novo\r\n"));
}

// A save replaces the earlier file whole or leaves it as it was: a file never closed (its
// writer destroyed half-way) is given up, and a folder that takes no temporary file beside
// the earlier one refuses the save instead of writing the earlier file in place.
TEST_F(ArquivoTextoTest, SemFechamentoOuSemTemporarioOAnteriorFica) {
    const QByteArray anterior("anterior\r\n");
    const QByteArray novo(50000, 'n');
    const QString semTemporario = QStringLiteral(
        "Não foi possível gravar o arquivo %1: a pasta não permite criar ao lado dele o arquivo temporário da "
        "gravação. O arquivo anterior foi mantido como estava.");
    for (const bool existia : {false, true}) {
        SCOPED_TRACE(existia ? "sobre anterior" : "novo");
        const QString pasta = Caminho(existia ? QStringLiteral("abandonado-sobre") : QStringLiteral("abandonado-novo"));
        ASSERT_TRUE(QDir().mkpath(pasta));
        const QString caminho = QDir(pasta).filePath(QStringLiteral("saida.txt"));
        if (existia) {
            QFile f(caminho);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(anterior);
        }
        const QStringList antes = teste::EntradasPasta(pasta);
        {
            // Leaving this block without Fechar is the point of the case: the destructor must drop
            // the temporary file and must not finish the save.
            ArquivoTexto arq;
            ASSERT_TRUE(arq.Abrir(caminho));
            EXPECT_TRUE(arq.EscreverBytes(novo));
            EXPECT_TRUE(arq.Descarregar());   // the bytes are on the disk, in the temporary file
            EXPECT_TRUE(arq.Aberto());
        }
        EXPECT_EQ(Ler(caminho), existia ? anterior : QByteArray("<ausente>"));
        EXPECT_EQ(teste::EntradasPasta(pasta), antes);
    }

    // The earlier file is writable, its folder takes no new file; the system refuses the writes
    // past 1000 bytes, as a disk that fills half-way.
    const QString pasta = Caminho(QStringLiteral("sem-novos"));
    ASSERT_TRUE(QDir().mkpath(pasta));
    const QString caminho = QDir(pasta).filePath(QStringLiteral("saida.txt"));
    {
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(anterior);
    }
    // One hex digit each for owner, current user, group and others, where 6 is read (4) plus write
    // (2).
    ASSERT_TRUE(QFile::setPermissions(caminho, QFileDevice::Permissions(0x6666)));   // rw for everybody
    ArquivoTexto arq;
    {
        teste::PastaSemNovosArquivos semNovos(pasta);
        ASSERT_TRUE(semNovos.Ativo());
        // Exposes a fallback that writes in place: the earlier file would be cut or overwritten by
        // the first 1000 bytes, and the comparison after the block would fail.
        teste::DiscoCheio cheio(1000);
        ASSERT_TRUE(cheio.Ativo());
        // The refusal may come at the open or later, so neither this result nor the next is
        // checked; Fechar must report it in any case.
        arq.Abrir(caminho);
        arq.EscreverBytes(novo);
        EXPECT_FALSE(arq.Fechar());
    }
    EXPECT_TRUE(arq.Falhou());
    EXPECT_EQ(arq.Erro(), semTemporario.arg(caminho));
    EXPECT_EQ(Ler(caminho), anterior);
    EXPECT_EQ(teste::EntradasPasta(pasta), QStringList{QStringLiteral("saida.txt")});
}
