// Programming files: the text layout, the CRC, the lenient reading of values and the
// outcomes of writing and reading on disk.
#include "core/ArquivoProgramacao.h"
#include "core/Geral.h"
#include "platform/ArquivoTexto.h"
#include "support/AmbienteTeste.h"
#include "support/ArquivosTeste.h"

#include <QFile>
#include <QRandomGenerator>
#include <vector>

namespace {

using R = ResultadoLeituraProgramacao;

// The generator is seeded, so the same size and seed give the same image on each run and a failing
// case can be repeated. The bound is exclusive: bounded(256) yields 0 to 255, the full range of a
// byte.
std::vector<uint8_t> Imagem(int tamanho, uint32_t semente) {
    QRandomGenerator gerador(semente);
    std::vector<uint8_t> v(static_cast<size_t>(tamanho));
    for (uint8_t& b : v)
        b = uint8_t(gerador.bounded(256));
    return v;
}

// A file that cannot be opened reads as an empty array, the same as an empty file. Callers
// therefore compare the result with expected content or a nonzero size, so a missing file fails
// the check.
QByteArray Ler(const QString& caminho) {
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Truncates first, so no tail of an earlier file remains, and reports success only when the whole
// array was accepted. The tests use it to prepare files without going through the code being
// tested.
bool Escrever(const QString& caminho, const QByteArray& bytes) {
    QFile f(caminho);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

class ArquivoProgramacao : public teste::TesteAmbiente {};

// Fixes the layout with a result worked out by hand: 16 values a line, then the CRC with its high
// byte first, so 0x6F8E is written as 6F 8E. The 22 values take 44 digits and 21 separators, one
// of which is CR LF and needs an extra byte: 44 + 21 + 1 = 66.
TEST_F(ArquivoProgramacao, ExemploDeVinteBytes) {
    std::vector<uint8_t> imagem(20);
    for (int i = 0; i < 20; ++i)
        imagem[size_t(i)] = uint8_t(i);
    const QByteArray texto = TextoArquivoProgramacao(imagem.data(), 20, 20);
    EXPECT_EQ(texto, QByteArray("00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F\r\n10 11 12 13 6F 8E"));
    EXPECT_EQ(texto.size(), 66);
    const uint16_t crc = CalculaCRC16(20, imagem.data(), 0xFFFF);
    EXPECT_EQ(crc, 0x6F8E);
}

// The four windows' images: size on disk, and each comes back byte for byte.
TEST_F(ArquivoProgramacao, TamanhosEIdaEVoltaDasQuatroJanelas) {
    // tamanho is the number of image bytes written and span the number of leading bytes the CRC
    // covers. The expected size follows from n = tamanho + 2 values: 3n - 1 bytes, plus one for
    // each line break. For 166 that is n = 168, 503 + 10 = 513 bytes on 11 lines.
    struct Caso {
        int tamanho, span, bytesArquivo, linhas;
    };
    for (const Caso c : {Caso{166, 166, 513, 11}, Caso{209, 208, 645, 14}, Caso{301, 301, 926, 19},
                         Caso{128, 128, 397, 9}}) {
        SCOPED_TRACE(c.tamanho);
        const std::vector<uint8_t> imagem = Imagem(c.tamanho, uint32_t(c.tamanho));
        const QString caminho = Caminho(QStringLiteral("prog%1.txt").arg(c.tamanho));
        const ResultadoGravacaoProgramacao g = GravarArquivoProgramacao(caminho, imagem.data(), c.tamanho, c.span);
        EXPECT_TRUE(g.Gravado());
        const QByteArray texto = Ler(caminho);
        EXPECT_EQ(texto.size(), c.bytesArquivo);
        EXPECT_EQ(texto.count("\r\n"), c.linhas - 1);
        // The same count for LF alone as for CR LF shows that no bare LF is written, and that no
        // layer turned the line ends into something else.
        EXPECT_EQ(texto.count('\n'), c.linhas - 1);
        EXPECT_FALSE(texto.endsWith(' ') || texto.endsWith('\n'));
        // There is room for the image and for the two CRC values that follow it in the file. The
        // 0xEE filling makes image bytes the reader failed to store show up in the comparison.
        std::vector<uint8_t> lido(size_t(c.tamanho + 2), 0xEE);
        EXPECT_EQ(LerArquivoProgramacao(caminho, c.tamanho, c.span, lido.data()), R::Carregado);
        EXPECT_TRUE(std::equal(imagem.begin(), imagem.end(), lido.begin()));
    }
}

// Whatever white space and case the file was rewritten with, the same values come back; how
// other spellings are taken.
TEST_F(ArquivoProgramacao, LeituraTolerante) {
    const int tamanho = 20;
    const std::vector<uint8_t> imagem = Imagem(tamanho, 7);
    const QByteArray original = TextoArquivoProgramacao(imagem.data(), tamanho, tamanho);
    // simplified() turns each CR LF into one space, so the split gives one entry per value. With
    // 20 image bytes, entries 0 to 19 are the image, 20 is the high byte of the CRC and 21 its low
    // byte.
    QList<QByteArray> valores = original.simplified().split(' ');
    ASSERT_EQ(valores.size(), tamanho + 2);
    auto juntar = [&](const QByteArray& sep) { return valores.join(sep); };

    struct Caso {
        const char* nome;
        QByteArray texto;
        R esperado;
    };
    QList<QByteArray> comMaisDigitos = valores;
    // Leading zeros change the length of the value but not the number it stands for, so the image
    // must still load.
    comMaisDigitos[3] = "0000" + comMaisDigitos[3];
    QList<QByteArray> digitoTrocado = valores;
    // Picks a digit that surely differs from the one present: 0 becomes 1, anything else becomes
    // 0. The number of values stays at 22, so only the CRC can reveal the change.
    digitoTrocado[5][1] = digitoTrocado[5][1] == '0' ? '1' : '0';
    QList<QByteArray> crcTrocado = valores;
    // Alters the first digit of the last value, the low byte of the CRC. The image itself is
    // intact here, yet the file must be refused.
    crcTrocado[tamanho + 1][0] = crcTrocado[tamanho + 1][0] == 'A' ? 'B' : 'A';
    // The result depends on the count first: fewer than 22 values gives PoucosValores, and enough
    // values with a wrong CRC gives Corrompido. Text after the 22nd value is ignored. A stray word
    // or comma is not skipped like white space: it disturbs the values, and the expected result is
    // Corrompido, not a shorter count.
    const Caso casos[] = {
        {"minusculas", original.toLower(), R::Carregado},
        {"um por linha LF", juntar("\n"), R::Carregado},
        {"tabulacoes e linhas vazias", "\t\r\n" + juntar("\t\r\n\r\n  ") + "\n\n", R::Carregado},
        {"texto depois do ultimo", original + " ZZ 12 lixo", R::Carregado},
        {"mais digitos", comMaisDigitos.join(' '), R::Carregado},
        {"vazio", QByteArray(), R::PoucosValores},
        {"so brancos", QByteArray(" \r\n\t "), R::PoucosValores},
        {"um valor a menos", valores.mid(0, tamanho + 1).join(' '), R::PoucosValores},
        {"digito trocado", digitoTrocado.join(' '), R::Corrompido},
        {"crc trocado", crcTrocado.join(' '), R::Corrompido},
        {"palavra entre valores", valores.mid(0, 4).join(' ') + " xis " + valores.mid(4).join(' '), R::Corrompido},
        {"virgula entre valores", valores.mid(0, 9).join(' ') + "," + valores.mid(9).join(' '), R::Corrompido},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        std::vector<uint8_t> lido(size_t(tamanho + 2), 0xEE);
        EXPECT_EQ(LerValoresProgramacao(c.texto, tamanho, tamanho, lido.data()), c.esperado);
        // The buffer is compared only after a successful load. What it holds after a refused file
        // is not part of what this test fixes.
        if (c.esperado == R::Carregado) {
            EXPECT_TRUE(std::equal(imagem.begin(), imagem.end(), lido.begin()));
        }
    }
}

// The CRC is computed over the byte FF, not over 1FF. The file loads only if 0x1FF is cut to 0xFF
// before the check, so the result proves both the stored byte and the order of those steps.
TEST_F(ArquivoProgramacao, ValorLongoGuardaOsOitoBitsBaixos) {
    // Image of one byte FF written as "1FF", its CRC as two more values.
    const uint8_t ff = 0xFF;
    const uint16_t crc = CalculaCRC16(1, &ff, 0xFFFF);
    const QByteArray texto = QStringLiteral("1FF %1 %2").arg(crc >> 8, 0, 16).arg(crc & 0xFF, 0, 16).toLatin1();
    uint8_t lido[3] = {};
    EXPECT_EQ(LerValoresProgramacao(texto, 1, 1, lido), R::Carregado);
    EXPECT_EQ(lido[0], 0xFF);
    // Two values run together read as one: every later value moves up a place.
    const QByteArray juntos = QStringLiteral("01 02%1 %2").arg(crc >> 8, 2, 16, QLatin1Char('0')).arg(crc & 0xFF).toLatin1();
    uint8_t quatro[4] = {};
    // An image of two bytes needs four values, and the joined text has only three. The check
    // rejects a load without fixing which of the failures is reported.
    EXPECT_NE(LerValoresProgramacao(juntos, 2, 2, quatro), R::Carregado);
}

// In the multi-tariff file the last image byte lies outside the CRC.
TEST_F(ArquivoProgramacao, ByteForaDoSpanNaoEConferido) {
    // With 209 bytes and a span of 208, the CRC covers entries 0 to 207. Entry 208 is still part
    // of the image, and entries 209 and 210 hold the CRC. Changing entry 208 therefore goes
    // unnoticed, while changing entry 0 is caught.
    const std::vector<uint8_t> imagem = Imagem(209, 3);
    QList<QByteArray> valores = TextoArquivoProgramacao(imagem.data(), 209, 208).simplified().split(' ');
    QList<QByteArray> ultimo = valores;
    ultimo[208] = ultimo[208] == "00" ? "01" : "00";
    std::vector<uint8_t> lido(211);
    EXPECT_EQ(LerValoresProgramacao(ultimo.join(' '), 209, 208, lido.data()), R::Carregado);
    QList<QByteArray> primeiro = valores;
    primeiro[0] = primeiro[0] == "00" ? "01" : "00";
    EXPECT_EQ(LerValoresProgramacao(primeiro.join(' '), 209, 208, lido.data()), R::Corrompido);
    // A shorter file from another window is too short here.
    const std::vector<uint8_t> curta = Imagem(166, 4);
    // The 166-byte image gives 168 values where 211 are needed, so the reader stops at the count
    // and reports too few values.
    EXPECT_EQ(LerValoresProgramacao(TextoArquivoProgramacao(curta.data(), 166, 166), 209, 208, lido.data()),
              R::PoucosValores);
}

TEST_F(ArquivoProgramacao, FalhasDeDisco) {
    const std::vector<uint8_t> imagem = Imagem(166, 9);
    // A folder that cannot hold the file: its "folder" is a plain file.
    const QString pastaArquivo = Caminho(QStringLiteral("naoPasta"));
    ASSERT_TRUE(Escrever(pastaArquivo, "x"));
    const ResultadoGravacaoProgramacao semPasta =
        GravarArquivoProgramacao(pastaArquivo + QStringLiteral("/prog.txt"), imagem.data(), 166, 166);
    EXPECT_FALSE(semPasta.criado);
    EXPECT_FALSE(semPasta.Gravado());
    EXPECT_EQ(Ler(pastaArquivo), QByteArray("x"));
    // A device that takes no byte: created, but the values never reach it.
    if (QFile::exists(QStringLiteral("/dev/full"))) {
        // On Linux this device opens normally and refuses the data with a disk-full error, which
        // separates criado from escrito. Systems without it skip the block.
        const ResultadoGravacaoProgramacao cheio =
            GravarArquivoProgramacao(QStringLiteral("/dev/full"), imagem.data(), 166, 166);
        EXPECT_TRUE(cheio.criado);
        EXPECT_FALSE(cheio.escrito);
        EXPECT_FALSE(cheio.Gravado());
    }
    uint8_t lido[168];
    EXPECT_EQ(LerArquivoProgramacao(Caminho(QStringLiteral("nao existe.txt")), 166, 166, lido), R::NaoAberto);
    // An existing file is replaced whole.
    const QString caminho = Caminho(QStringLiteral("prog.txt"));
    // The old content is longer than the new file, 2000 bytes against 513, so a save that only
    // wrote over the beginning would leave a wrong size.
    ASSERT_TRUE(Escrever(caminho, QByteArray(2000, 'z')));
    EXPECT_TRUE(GravarArquivoProgramacao(caminho, imagem.data(), 166, 166).Gravado());
    EXPECT_EQ(Ler(caminho).size(), 513);

    // A save that fails keeps the earlier program whole and leaves no other file.
    const QByteArray anterior = Ler(caminho);
    // The folder listing is taken before the failing saves and compared after them, so a temporary
    // file left behind by either one would be noticed.
    const QStringList antes = teste::EntradasPasta(Caminho());
    const std::vector<uint8_t> outra = Imagem(166, 10);
    {
        // The limit lies below the 513 bytes of the file, so the save fails partway through its
        // data. The block ends the limit before the next save, which has to get past the writing
        // step.
        teste::DiscoCheio cheio(100);   // the system refuses the values past 100 bytes
        ASSERT_TRUE(cheio.Ativo());
        const ResultadoGravacaoProgramacao r = GravarArquivoProgramacao(caminho, outra.data(), 166, 166);
        EXPECT_TRUE(r.criado);
        EXPECT_FALSE(r.escrito);
        EXPECT_TRUE(r.fechado);   // one message: the failed write
    }
    EXPECT_EQ(Ler(caminho), anterior);
    // Here the values are accepted and only the close fails. The earlier program must survive this
    // too, so the old file may not be replaced before the new one has closed successfully.
    plataforma::FalharProximoFechamentoArquivo();
    const ResultadoGravacaoProgramacao r = GravarArquivoProgramacao(caminho, outra.data(), 166, 166);
    EXPECT_TRUE(r.escrito);
    EXPECT_FALSE(r.fechado);
    EXPECT_EQ(Ler(caminho), anterior);
    EXPECT_EQ(teste::EntradasPasta(Caminho()), antes);
}

TEST_F(ArquivoProgramacao, MensagensDeGravacaoELeitura) {
    using plataforma::Icone;
    struct CasoGravacao {
        ResultadoGravacaoProgramacao r;
        QStringList textos;
        QStringList titulos;
        QList<Icone> icones;
        bool gravado;
    };
    // The three flags are criado, escrito and fechado. A file that was never created gives one
    // message although the other two flags are also false. Once it is created, a failed write and
    // a failed close are each reported, in that order, so both together give two dialogs.
    const CasoGravacao gravacoes[] = {
        {{false, false, false}, {"Erro ao gerar arquivo de registros!"}, {"Erro de Arquivo"}, {Icone::Erro}, false},
        {{true, false, true}, {"Erro ao gravar arquivo de registros!"}, {"Erro de Arquivo"}, {Icone::Erro}, false},
        {{true, true, false}, {"Erro de arquivo!"}, {"AVISO"}, {Icone::Erro}, false},
        {{true, false, false},
         {"Erro ao gravar arquivo de registros!", "Erro de arquivo!"},
         {"Erro de Arquivo", "AVISO"},
         {Icone::Erro, Icone::Erro},
         false},
        {{true, true, true}, {"Programação salva!"}, {"AVISO"}, {Icone::Aviso}, true},
    };
    for (const CasoGravacao& c : gravacoes) {
        SCOPED_TRACE(c.textos.join(QLatin1Char('|')).toStdString());
        LimparEntreCasos();
        // One answer is queued for each expected dialog before the call. The count checked
        // afterwards catches both a missing message and an extra one.
        for (int i = 0; i < c.textos.size(); ++i)
            dialogos_.EsperarMensagem();
        EXPECT_EQ(InformarGravacaoProgramacao(nullptr, c.r), c.gravado);
        ASSERT_EQ(dialogos_.Mostrados().size(), c.textos.size());
        for (int i = 0; i < c.textos.size(); ++i) {
            EXPECT_EQ(dialogos_.Mostrados()[i].texto, c.textos[i]);
            EXPECT_EQ(dialogos_.Mostrados()[i].titulo, c.titulos[i]);
            EXPECT_EQ(dialogos_.Mostrados()[i].icone, c.icones[i]);
        }
    }
    struct CasoLeitura {
        R r;
        QString texto;
        QString titulo;
        Icone icone;
    };
    const CasoLeitura leituras[] = {
        {R::NaoAberto, "Não foi possível abrir o arquivo de programação!", "AVISO", Icone::Aviso},
        {R::PoucosValores, "Não foi possível ler o arquivo de programação!", "AVISO", Icone::Aviso},
        {R::Corrompido, "Arquivo de programação corrompido!", "ERRO", Icone::Erro},
    };
    // Each failure shows exactly one dialog and returns false, so a caller can use the return
    // value to decide whether to go on with the image.
    for (const CasoLeitura& c : leituras) {
        SCOPED_TRACE(c.texto.toStdString());
        LimparEntreCasos();
        dialogos_.EsperarMensagem();
        EXPECT_FALSE(InformarFalhaLeituraProgramacao(nullptr, c.r));
        ASSERT_EQ(dialogos_.Mostrados().size(), 1);
        EXPECT_EQ(dialogos_.Mostrados()[0].texto, c.texto);
        EXPECT_EQ(dialogos_.Mostrados()[0].titulo, c.titulo);
        EXPECT_EQ(dialogos_.Mostrados()[0].icone, c.icone);
    }
    LimparEntreCasos();
    // A successful read returns true in silence. No answer is queued here, and the list of shown
    // dialogs must stay empty.
    EXPECT_TRUE(InformarFalhaLeituraProgramacao(nullptr, R::Carregado));
    EXPECT_TRUE(dialogos_.Mostrados().isEmpty());
}

} // namespace
