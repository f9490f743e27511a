/*
 * Exercises the export writer and its helpers: scrambling of bytes, check of the export folder,
 * cleaning of file names, and what is left on disk and on screen when a save fails. The tests
 * steer the code through the globals DiretorioExportacao and CriptografarExportacao, so these are
 * set before a writer opens its file. Expected messages and forced failures are also registered
 * first, because the dialog or the failure happens inside the call under test. The writer then
 * goes through open, lines and close, and the bytes on disk are compared only after that.
 */
#include "core/Exportacao.h"
#include "support/AmbienteTeste.h"
#include "support/ArquivosTeste.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <optional>
#include <string>

class Exportacao : public teste::TesteAmbiente {};

using teste::ConteudoArquivo;
using teste::EntradasPasta;

// Scrambling adds kConstanteEmbaralhamento to each byte modulo 256. The expected value gets the
// same wrap from the outer uint8_t cast, since the sum itself is computed as an int.
TEST_F(Exportacao, EmbaralharDeslocaCadaByteComVoltaEm256) {
    // The explicit length is needed because the first byte is zero: without it the array would end
    // there and the test would compare empty data.
    const QByteArray fonte("\x00\x41\xC3\xFF\r\n", 6);
    const QByteArray e = EmbaralharTexto(fonte, true);
    ASSERT_EQ(e.size(), fonte.size());
    for (int i = 0; i < fonte.size(); ++i)
        EXPECT_EQ(uint8_t(e[i]), uint8_t(uint8_t(fonte[i]) + kConstanteEmbaralhamento)) << i;
    // The check holds for any shift that is not a multiple of 256: 255 plus k wraps to k - 1,
    // which is below 255.
    EXPECT_LT(uint8_t(e[3]), uint8_t(fonte[3]));   // 0xFF wraps around
    // With false the bytes come back unchanged. The tests further down rely on this to build plain
    // and scrambled expectations with one call.
    EXPECT_EQ(EmbaralharTexto(fonte, false), fonte);
    EXPECT_TRUE(EmbaralharTexto(QByteArray(), true).isEmpty());
}

// The folder check has to find out whether files can be written, yet a test.txt that already
// belongs to the user must keep its content, and no extra file may stay behind.
TEST_F(Exportacao, ValidarPastaNaoTocaNoTestTxtDoOperador) {
    QDir().mkpath(Caminho(QStringLiteral("saida")));
    QFile meu(Caminho(QStringLiteral("saida/test.txt")));
    ASSERT_TRUE(meu.open(QIODevice::WriteOnly));
    meu.write("dados do operador");
    // Closing flushes the text to disk before the check runs, and lets the same QFile be opened
    // again for reading; an open QFile refuses a second open.
    meu.close();
    DiretorioExportacao = Caminho(QStringLiteral("saida"));
    EXPECT_EQ(ValidarDiretorioExportacao(), 1);
    ASSERT_TRUE(meu.open(QIODevice::ReadOnly));
    EXPECT_EQ(meu.readAll(), QByteArray("dados do operador"));
    EXPECT_EQ(QDir(DiretorioExportacao).entryList(QDir::Files), QStringList{QStringLiteral("test.txt")});
}

TEST_F(Exportacao, PastaInutilizavelAvisa) {
    // A regular file where a folder should be, and a folder that does not exist: root can't
    // write into either.
    QFile arquivo(Caminho(QStringLiteral("arquivo")));
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.close();
    // The empty string stands for an export folder that was not set. It must be refused with the
    // same message as the two unusable paths.
    for (const QString& pasta : {Caminho(QStringLiteral("arquivo")), Caminho(QStringLiteral("nao/existe")), QString()}) {
        // One expectation per pass, registered before the call, since the message appears while
        // ValidarDiretorioExportacao runs.
        dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Local para salvar os arquivos é inválido!"));
        DiretorioExportacao = pasta;
        EXPECT_EQ(ValidarDiretorioExportacao(), 0) << pasta.toStdString();
    }
    // Only the last dialog, the one for the empty folder, has its title and icon checked.
    EXPECT_EQ(dialogos_.Mostrados().last().titulo, QStringLiteral("Aviso"));
    EXPECT_EQ(dialogos_.Mostrados().last().icone, plataforma::Icone::Erro);
}

TEST_F(Exportacao, NomeDoArquivoNaoSaiDaPasta) {
    // The parts are joined and what could lead out of the folder is dropped: the leading "..", the
    // slashes and the backslash. Accented letters and the dot of the extension stay.
    EXPECT_EQ(NomeArquivoExportacao({QStringLiteral("MM_"), QStringLiteral("../Sub\\estação/1"), QStringLiteral(".txt")}),
              QStringLiteral("MM_Subestação1.txt"));
    // Control characters go as well: carriage return, line feed and 0x01 vanish, leaving
    // "tag.csv".
    EXPECT_EQ(NomeArquivoExportacao({QStringLiteral("tag\r\n\x01"), QStringLiteral(".csv")}), QStringLiteral("tag.csv"));
}

TEST_F(Exportacao, EscritorGravaOuAvisaUmaVez) {
    // Folders root cannot write into either: a path under a regular file, and one that is missing.
    QFile arquivo(Caminho(QStringLiteral("arquivo")));
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.close();

    // The file holds one byte per character: ã is E3, and the euro sign, which has no Latin-1
    // code, becomes "?". EscreverLinha ends a line with CR LF, and without an argument writes an
    // empty one; Escrever adds no line end, so "fim" closes the file.
    const QByteArray plano("Tens\xE3o;1,5\r\nCusto (?)\r\n\r\nfim");
    const QString invalida = QStringLiteral("Local para salvar os arquivos é inválido!");
    // PastaRuim and PastaInexistente stop the writer at opening. Gravacao lets it open and fails
    // afterwards, so it takes a different message.
    enum Falha { Nenhuma, PastaRuim, PastaInexistente, Gravacao };
    struct Caso {
        const char* nome;
        Embaralhamento modo;
        uint8_t criptografar;
        Falha falha;
        bool embaralhado;
    };
    // The first four rows settle who decides on scrambling: Nunca ignores a setting of 1, Sempre
    // ignores a setting of 0, and only ConformeAjuste follows CriptografarExportacao.
    const Caso casos[] = {
        {"sem forma embaralhada", Embaralhamento::Nunca, 1, Nenhuma, false},
        {"ajuste desligado", Embaralhamento::ConformeAjuste, 0, Nenhuma, false},
        {"ajuste ligado", Embaralhamento::ConformeAjuste, 1, Nenhuma, true},
        {"extensão embaralhada", Embaralhamento::Sempre, 0, Nenhuma, true},
        {"plano, pasta que é arquivo", Embaralhamento::Nunca, 0, PastaRuim, false},
        {"embaralhado, pasta inexistente", Embaralhamento::ConformeAjuste, 1, PastaInexistente, true},
        {"plano, gravação recusada", Embaralhamento::ConformeAjuste, 0, Gravacao, false},
        {"embaralhado, gravação recusada", Embaralhamento::Sempre, 0, Gravacao, true},
    };
    int linha = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The checks below count the dialogs of a single row, so a message shown by the previous
        // row must not carry over.
        LimparEntreCasos();
        // Each row gets a folder of its own, saida1, saida2 and so on, so the listing at the end
        // can demand exactly one file.
        const QString pasta = Caminho(QStringLiteral("saida%1").arg(++linha));
        ASSERT_TRUE(QDir().mkpath(pasta));
        DiretorioExportacao = c.falha == PastaRuim          ? Caminho(QStringLiteral("arquivo"))
                              : c.falha == PastaInexistente ? Caminho(QStringLiteral("nao/existe"))
                                                            : pasta;
        CriptografarExportacao = c.criptografar;
        // The path is spelled with the name already cleaned. The row passes "../Sub/estação\1" to
        // the writer, which must end up at this same path.
        const QString caminho = QDir(pasta).filePath(QStringLiteral("Prodist_Subestação1.txt"));
        if (c.falha == PastaRuim || c.falha == PastaInexistente)
            dialogos_.EsperarMensagem(plataforma::BotaoOk, invalida);
        if (c.falha == Gravacao) {
            dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Não foi possível gravar o arquivo %1.").arg(caminho));
            // Arms one failure for the next write, so it has to come before the writer is used.
            FalharProximaGravacaoExportacao();
        }
        // The wait cursor is switched on as during a long export; the failing rows check below
        // that the writer turned it off.
        dialogos_.CursorEspera(true);

        bool gravou = true;
        {
            // The inner block destroys the writer before the disk and the dialogs are examined, so
            // anything its destructor does is included in the checks.
            EscritorExportacao arq(c.modo);
            const bool aberto = arq.AbrirNaPastaExportacao(
                {QStringLiteral("Prodist_"), QStringLiteral("../Sub/estação\\1"), QStringLiteral(".txt")});
            // A forced write failure does not show at opening: the writer still reports an open
            // file, and the error comes with the lines or the close.
            EXPECT_EQ(aberto, c.falha == Nenhuma || c.falha == Gravacao);
            if (aberto) {
                EXPECT_EQ(arq.Caminho(), caminho);
                EXPECT_EQ(arq.Embaralhado(), c.embaralhado);
            }
            // The &= operator does not short-circuit, so the remaining calls run even after one
            // has failed. That shows that writing to a failed or unopened writer is harmless and
            // brings no second message.
            gravou &= arq.EscreverLinha(QStringLiteral("Tensão;1,5"));
            gravou &= arq.EscreverLinha(QStringLiteral("Custo (€)"));
            gravou &= arq.EscreverLinha();
            gravou &= arq.Escrever(QStringLiteral("fim"));
            gravou &= arq.Fechar();
            // Falhou has to be true for a refused opening too, not only for a failed write.
            EXPECT_EQ(arq.Falhou(), c.falha != Nenhuma);
        }
        EXPECT_EQ(gravou, c.falha == Nenhuma);
        // Zero pending means that the announced message was really shown, which the count of shown
        // dialogs alone would not tie to the expectation.
        EXPECT_EQ(dialogos_.Pendentes(), 0);
        if (c.falha == Nenhuma) {
            EXPECT_TRUE(dialogos_.Mostrados().isEmpty());
            QFile f(caminho);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), EmbaralharTexto(plano, c.embaralhado));
            EXPECT_EQ(QDir(pasta).entryList(QDir::Files), QStringList{QStringLiteral("Prodist_Subestação1.txt")});
        } else {
            // One message, with the normal cursor back.
            ASSERT_EQ(dialogos_.Mostrados().size(), 1);
            EXPECT_EQ(dialogos_.Mostrados()[0].titulo, QStringLiteral("Aviso"));
            EXPECT_EQ(dialogos_.Mostrados()[0].icone, plataforma::Icone::Erro);
            EXPECT_FALSE(dialogos_.CursorEsperaLigado());
        }
        // A refused folder is left as it was: not created, the file in its place untouched.
        EXPECT_FALSE(QFileInfo::exists(Caminho(QStringLiteral("nao"))));
        EXPECT_EQ(QFileInfo(Caminho(QStringLiteral("arquivo"))).size(), 0);
    }
}

TEST_F(Exportacao, ArquivoEscolhidoQueNaoPodeSerGravadoAvisaUmaVez) {
    // Cannot be created (under a regular file), and taken but refused at the flush (/dev/full).
    QFile arquivo(Caminho(QStringLiteral("arquivo")));
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.close();
    QStringList caminhos{Caminho(QStringLiteral("arquivo/saida.csv"))};
    // /dev/full is a Linux device that opens normally and answers writes with "no space left".
    // Systems without it run only the first path.
    if (QFile::exists(QStringLiteral("/dev/full")))
        caminhos << QStringLiteral("/dev/full");
    // Without a message of its own the path is named; with one, that text is shown instead.
    for (const QString& propria : {QString(), QStringLiteral("Erro de arquivo!")}) {
        for (const QString& caminho : caminhos) {
            SCOPED_TRACE((caminho + QLatin1Char(' ') + propria).toStdString());
            LimparEntreCasos();
            const QString esperada =
                propria.isEmpty() ? QStringLiteral("Não foi possível gravar o arquivo %1.").arg(caminho) : propria;
            dialogos_.EsperarMensagem(plataforma::BotaoOk, esperada);
            EscritorExportacao arq(Embaralhamento::Nunca);
            if (!propria.isEmpty())
                arq.DefinirMensagemFalha(propria);
            // The result of Abrir is not looked at, because the two paths fail at different
            // moments. What must hold for both is that Fechar returns false and that one message
            // appears.
            arq.Abrir(caminho);
            for (int i = 0; i < 10; ++i)
                arq.EscreverLinha(QStringLiteral("linha %1").arg(i));
            EXPECT_FALSE(arq.Fechar());
            EXPECT_FALSE(arq.Fechar());   // a second close reports nothing more
            ASSERT_EQ(dialogos_.Mostrados().size(), 1);
            EXPECT_EQ(dialogos_.Mostrados()[0].texto, esperada);
            EXPECT_EQ(dialogos_.Mostrados()[0].titulo, QStringLiteral("Aviso"));
        }
    }
}

TEST_F(Exportacao, MemoriaInteiraEmUmArquivo) {
    // A full device memory: every line reaches the file, in order, scrambled to the last byte.
    constexpr int kLinhas = 300000;
    DiretorioExportacao = Caminho();
    CriptografarExportacao = 1;
    EscritorExportacao arq(Embaralhamento::ConformeAjuste);
    ASSERT_TRUE(arq.AbrirNaPastaExportacao({QStringLiteral("MM.zdq")}));
    QByteArray esperado;
    for (int i = 0; i < kLinhas; ++i) {
        ASSERT_TRUE(arq.EscreverLinha(QString::number(i) + QStringLiteral(";220,5;Fase A")));
        // The line is plain ASCII, so its expected bytes can be built directly. The first one is
        // "0;220,5;Fase A" plus CR LF, 16 bytes.
        esperado += QByteArray::number(i) + ";220,5;Fase A\r\n";
    }
    // The file is compared only after a successful close, because until then lines may still be
    // buffered or lie in the temporary file.
    ASSERT_TRUE(arq.Fechar());
    QFile f(Caminho(QStringLiteral("MM.zdq")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), EmbaralharTexto(esperado, true));
}

// Where a save dialog starts: a bare name goes into the export folder, a name with its folder
// stays, and without an export folder nothing changes.
TEST(CaminhoInicialSalvar, PastaDeExportacaoSoParaNomesSemPasta) {
    struct Caso {
        const char* pasta;
        const char* nome;
        const char* esperado;
    };
    // An empty name yields the folder itself, so the dialog still starts there.
    const Caso casos[] = {
        {"/dados/exportados", "Percentil", "/dados/exportados/Percentil"},
        {"/dados/exportados", "", "/dados/exportados"},
        {"/dados/exportados", "/outra/p.txt", "/outra/p.txt"},
        {"", "Memo", "Memo"},
    };
    // This test has no fixture to reset the global, so it saves and restores the value itself. The
    // loop uses EXPECT and not ASSERT, as an early return would skip the restore.
    const QString anterior = DiretorioExportacao;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        DiretorioExportacao = QString::fromUtf8(c.pasta);
        EXPECT_EQ(CaminhoInicialSalvar(QString::fromUtf8(c.nome)), QString::fromUtf8(c.esperado));
    }
    DiretorioExportacao = anterior;
}

TEST_F(Exportacao, FalhaNuncaDestroiOArquivoAnterior) {
    // More than one of the writer's blocks, so bytes reach the disk before a late failure.
    QStringList linhas;
    QByteArray plano;
    // The 6000 lines make 112,890 bytes, well past the 20,000 byte limit used for the full disk.
    for (int i = 0; i < 6000; ++i) {
        linhas << QStringLiteral("%1;Tensão;220,5").arg(i);
        plano += QByteArray::number(i) + ";Tens\xE3o;220,5\r\n";
    }
    const QByteArray anterior("Exporta\xE7\xE3o anterior, completa\r\n");
    // Abandonada: the writer is destroyed without its Fechar, as an export that returns early.
    enum Falha { Nenhuma, PrimeiraLinha, Fechamento, DiscoCheio, Abandonada };
    // Indexed by Falha, so the names must stay in the order of the enumerators.
    const char* const nomes[] = {"grava", "falha na primeira linha", "falha no fechamento", "disco cheio no meio",
                                 "abandonada sem fechar"};
    int n = 0;
    // Two encodings, with and without an earlier file, and five outcomes give twenty combinations,
    // each in its own folder.
    for (const bool embaralhado : {false, true}) {
        for (const bool existia : {false, true}) {
            for (const Falha falha : {Nenhuma, PrimeiraLinha, Fechamento, DiscoCheio, Abandonada}) {
                SCOPED_TRACE(std::string(embaralhado ? "embaralhado, " : "plano, ") +
                             (existia ? "sobre arquivo anterior, " : "arquivo novo, ") + nomes[falha]);
                LimparEntreCasos();
                const QString pasta = Caminho(QStringLiteral("saida%1").arg(++n));
                ASSERT_TRUE(QDir().mkpath(pasta));
                DiretorioExportacao = pasta;
                CriptografarExportacao = embaralhado ? 1 : 0;
                const QString caminho = QDir(pasta).filePath(QStringLiteral("MM_Quadro.txt"));
                if (existia) {
                    QFile f(caminho);
                    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                    f.write(anterior);
                }
                // The listing taken before the export is the reference after a failure: a
                // temporary file left behind would show up as a difference.
                const QStringList antes = EntradasPasta(pasta);
                // An abandoned export saves nothing but is also silent: no message is expected
                // from the writer's destructor.
                const bool mensagem = falha != Nenhuma && falha != Abandonada;
                if (mensagem)
                    dialogos_.EsperarMensagem(plataforma::BotaoOk,
                                              QStringLiteral("Não foi possível gravar o arquivo %1.").arg(caminho));
                if (falha == PrimeiraLinha)
                    FalharProximaGravacaoExportacao();
                if (falha == Fechamento)
                    FalharProximaGravacaoExportacao(MomentoFalhaExportacao::Fechamento);

                bool gravou = true;
                {
                    // The system refuses the writes past 20 000 bytes: the first block already.
                    std::optional<teste::DiscoCheio> cheio;
                    // The limit is declared before the writer, so it is destroyed after it, and
                    // the writer's cleanup still runs on the full disk. The optional keeps the
                    // other outcomes free of any limit.
                    if (falha == DiscoCheio) {
                        cheio.emplace(20000);
                        ASSERT_TRUE(cheio->Ativo());
                    }
                    EscritorExportacao arq(Embaralhamento::ConformeAjuste);
                    ASSERT_TRUE(arq.AbrirNaPastaExportacao({QStringLiteral("MM_"), QStringLiteral("Quadro"), QStringLiteral(".txt")}));
                    for (const QString& linha : std::as_const(linhas))
                        gravou &= arq.EscreverLinha(linha);
                    // Abandoned with a block of it already written to the temporary file.
                    if (falha == Abandonada) {
                        // The lines may all have been accepted, so gravou could still be true
                        // here. It is set to false because the file was never completed and the
                        // common check below expects false.
                        gravou = false;
                    } else {
                        gravou &= arq.Fechar();
                    }
                }
                EXPECT_EQ(gravou, falha == Nenhuma);
                EXPECT_EQ(dialogos_.Pendentes(), 0);
                EXPECT_EQ(dialogos_.Mostrados().size(), mensagem ? 1 : 0);
                if (falha == Nenhuma) {
                    EXPECT_EQ(ConteudoArquivo(caminho), EmbaralharTexto(plano, embaralhado));
                    EXPECT_EQ(EntradasPasta(pasta), QStringList{QStringLiteral("MM_Quadro.txt")});
                } else {
                    // The earlier file byte for byte, or still no file; nothing else left behind.
                    EXPECT_EQ(ConteudoArquivo(caminho), existia ? anterior : QByteArray("(não existe)"));
                    EXPECT_EQ(EntradasPasta(pasta), antes);
                }
            }
        }
    }
}

// A file chosen in a folder that takes no new file but holds a writable earlier file: the
// save is refused and says why, and the earlier file keeps every byte.
TEST_F(Exportacao, PastaSemTemporarioMantemOAnteriorEAvisa) {
    const QString pasta = Caminho(QStringLiteral("compartilhada"));
    ASSERT_TRUE(QDir().mkpath(pasta));
    const QString caminho = QDir(pasta).filePath(QStringLiteral("Relatorio.txt"));
    const QByteArray anterior("Relat\xF3rio anterior\r\n");
    {
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(anterior);
    }
    // The earlier file itself stays writable, so the refusal can come only from the folder, which
    // accepts no new file.
    ASSERT_TRUE(QFile::setPermissions(caminho, QFileDevice::Permissions(0x6666)));   // rw for everybody
    dialogos_.EsperarMensagem(
        plataforma::BotaoOk,
        QStringLiteral("Não foi possível gravar o arquivo %1: a pasta não permite criar ao lado dele o arquivo "
                       "temporário da gravação. O arquivo anterior foi mantido como estava.")
            .arg(caminho));
    bool gravou = true;
    {
        teste::PastaSemNovosArquivos semNovos(pasta);
        ASSERT_TRUE(semNovos.Ativo());
        // The writes past 1000 bytes are refused, as on a disk that fills half-way.
        teste::DiscoCheio cheio(1000);
        // The limit would expose a writer that falls back to overwriting in place: the earlier
        // file would end up with new data cut at 1000 bytes, and the comparison below would fail.
        ASSERT_TRUE(cheio.Ativo());
        EscritorExportacao arq(Embaralhamento::Nunca);
        arq.Abrir(caminho);
        for (int i = 0; i < 6000; ++i) gravou &= arq.EscreverLinha(QStringLiteral("%1;Tensão;220,5").arg(i));
        gravou &= arq.Fechar();
    }
    EXPECT_FALSE(gravou);
    EXPECT_EQ(dialogos_.Pendentes(), 0);
    // One message for the whole export, although 6000 lines and the close were attempted.
    EXPECT_EQ(dialogos_.Mostrados().size(), 1);
    EXPECT_EQ(ConteudoArquivo(caminho), anterior);
    EXPECT_EQ(EntradasPasta(pasta), QStringList{QStringLiteral("Relatorio.txt")});
}
