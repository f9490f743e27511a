#include "core/Exportacao.h"
#include "support/AmbienteTeste.h"

#include <QDir>
#include <QFile>

class Exportacao : public teste::TesteAmbiente {};

TEST_F(Exportacao, EmbaralharDeslocaCadaByteComVoltaEm256) {
    const QByteArray fonte("\x00\x41\xC3\xFF\r\n", 6);
    const QByteArray e = EmbaralharTexto(fonte, true);
    ASSERT_EQ(e.size(), fonte.size());
    for (int i = 0; i < fonte.size(); ++i)
        EXPECT_EQ(uint8_t(e[i]), uint8_t(uint8_t(fonte[i]) + kConstanteEmbaralhamento)) << i;
    EXPECT_LT(uint8_t(e[3]), uint8_t(fonte[3]));   // 0xFF wraps around
    EXPECT_EQ(EmbaralharTexto(fonte, false), fonte);
    EXPECT_TRUE(EmbaralharTexto(QByteArray(), true).isEmpty());
}

TEST_F(Exportacao, ValidarPastaNaoTocaNoTestTxtDoOperador) {
    QDir().mkpath(Caminho(QStringLiteral("saida")));
    QFile meu(Caminho(QStringLiteral("saida/test.txt")));
    ASSERT_TRUE(meu.open(QIODevice::WriteOnly));
    meu.write("dados do operador");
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
    for (const QString& pasta : {Caminho(QStringLiteral("arquivo")), Caminho(QStringLiteral("nao/existe")), QString()}) {
        dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Local para salvar os arquivos é inválido!"));
        DiretorioExportacao = pasta;
        EXPECT_EQ(ValidarDiretorioExportacao(), 0) << pasta.toStdString();
    }
    EXPECT_EQ(dialogos_.Mostrados().last().titulo, QStringLiteral("Aviso"));
    EXPECT_EQ(dialogos_.Mostrados().last().icone, plataforma::Icone::Erro);
}
