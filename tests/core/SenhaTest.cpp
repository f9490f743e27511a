#include "core/Senha.h"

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
