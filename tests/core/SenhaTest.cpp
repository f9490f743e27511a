#include "core/Senha.h"

#include <QElapsedTimer>
#include <algorithm>
#include <limits>
#include <gtest/gtest.h>

class SenhaHash : public ::testing::Test {
protected:
    void SetUp() override { DefinirIteracoesHashSenha(1000); }
    void TearDown() override { DefinirIteracoesHashSenha(0); }
};

TEST_F(SenhaHash, VerificaSoASenhaCertaENaoGuardaEmClaro) {
    const QString h = GerarHashSenha(QStringLiteral("abc"));
    EXPECT_TRUE(h.startsWith(QStringLiteral("pbkdf2-sha256$1000$")));
    EXPECT_EQ(h.split(QLatin1Char('$')).size(), 4);   // scheme, count, salt, hash: no clear text
    EXPECT_TRUE(VerificarHashSenha(QStringLiteral("abc"), h));
    EXPECT_FALSE(VerificarHashSenha(QStringLiteral("abd"), h));
    EXPECT_FALSE(VerificarHashSenha(QStringLiteral("ABC"), h));
    // Same password, new salt: a different stored value.
    EXPECT_NE(GerarHashSenha(QStringLiteral("abc")), h);
    // The count stored with the hash is what verification uses.
    DefinirIteracoesHashSenha(2000);
    EXPECT_TRUE(VerificarHashSenha(QStringLiteral("abc"), h));
}

TEST_F(SenhaHash, SenhaVaziaTemHashProprio) {
    const QString h = GerarHashSenha(QString());
    EXPECT_TRUE(VerificarHashSenha(QString(), h));
    EXPECT_FALSE(VerificarHashSenha(QStringLiteral("x"), h));
}

TEST_F(SenhaHash, ValoresArmazenadosInvalidosNuncaConferem) {
    const QString bom = GerarHashSenha(QStringLiteral("abc"));
    const QStringList partes = bom.split(QLatin1Char('$'));
    const QString casos[] = {
        QString(),
        QStringLiteral("abc"),                                   // clear text from elsewhere
        QStringLiteral("pbkdf2-sha256$1000$$"),
        QStringLiteral("md5$1000$") + partes[2] + QLatin1Char('$') + partes[3],
        QStringLiteral("pbkdf2-sha256$0$") + partes[2] + QLatin1Char('$') + partes[3],
        QStringLiteral("pbkdf2-sha256$999999999$") + partes[2] + QLatin1Char('$') + partes[3],
        QStringLiteral("pbkdf2-sha256$1000$") + partes[2] + QStringLiteral("$AAAA"),
    };
    for (const QString& c : casos)
        EXPECT_FALSE(VerificarHashSenha(QStringLiteral("abc"), c)) << c.toStdString();
}

TEST_F(SenhaHash, ContagemAcimaDaQueOProgramaGravaEInvalidaSemDemora) {
    DefinirIteracoesHashSenha(0);
    const int padrao = IteracoesHashSenha();   // the program's own count
    DefinirIteracoesHashSenha(1000);
    const QString h = GerarHashSenha(QStringLiteral("abc"));
    QElapsedTimer relogio;
    relogio.start();
    EXPECT_TRUE(VerificarHashSenha(QStringLiteral("abc"), h));
    const qint64 verificar = relogio.nsecsElapsed();
    // The count raised past the program's (up to the old accepted maximum) is refused before
    // any derivation: far faster than verifying a real hash of a thousand iterations.
    const QStringList partes = h.split(QLatin1Char('$'));
    for (const int n : {padrao + 1, 10000000}) {
        const QString alterado =
            QStringList{partes[0], QString::number(n), partes[2], partes[3]}.join(QLatin1Char('$'));
        // The fastest of a few tries: a busy machine may stop the thread in any one of them.
        qint64 recusar = std::numeric_limits<qint64>::max();
        for (int vez = 0; vez < 5; ++vez) {
            relogio.restart();
            EXPECT_FALSE(VerificarHashSenha(QStringLiteral("abc"), alterado)) << n;
            recusar = std::min(recusar, relogio.nsecsElapsed());
        }
        EXPECT_LT(recusar, verificar / 4) << n;
    }
}
