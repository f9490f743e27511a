// The impact factor's regions and weighted factor.
#include "core/Geral.h"
#include "events/FatorImpacto.h"
#include "support/AmbienteTeste.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <cstring>
#include <limits>

namespace {

int32_t Duracao(const char* texto) {
    bool ok = false;
    const int64_t d = ConverterHoraEvento(QString::fromLatin1(texto), &ok);
    EXPECT_TRUE(ok) << texto;
    return static_cast<int32_t>(d);
}

TEST(FatorImpacto, Regioes) {
    struct Caso {
        float amplitude;
        const char* duracao;
        const char* regiao;
    };
    const Caso casos[] = {
        {89.99f, "00:00:00,0200", "A"},   {90.00f, "00:00:00,0200", ""},    {109.99f, "00:00:00,0200", ""},
        {110.00f, "00:00:00,0200", "H"},  {110.00f, "00:01:00,0000", "I"},  {84.0f, "00:00:00,6000", "G"},
        {80.0f, "00:00:00,5990", "A"},    {85.0f, "00:03:00,0000", "A"},    {85.0f, "00:03:00,0010", ""},
        {70.0f, "00:00:00,0500", "B"},    {50.0f, "00:00:00,0990", "C"},    {50.0f, "00:00:00,1000", "D"},
        {0.0f, "00:00:00,0200", "E"},     {0.0f, "00:00:01,0000", "F"},     {69.9f, "00:03:00,0000", "F"},
        {50.0f, "00:00:00,0160", ""},     {50.0f, "00:00:00,0161", "C"},    {0.0f, "00:03:00,0010", ""},
        {-1.0f, "00:00:00,0200", ""},     {std::numeric_limits<float>::infinity(), "00:00:00,0200", ""},
        {std::numeric_limits<float>::quiet_NaN(), "00:00:00,0200", ""}, {3.0e10f, "00:00:00,0200", "H"},
    };
    EXPECT_EQ(Duracao("00:00:00,0160"), 1600);
    EXPECT_EQ(Duracao("00:00:00,0161"), 1700);
    for (const Caso& c : casos) {
        std::memset(ContagemRegiao, 0, sizeof ContagemRegiao);
        const QString regiao = ClassificarRegiaoAmplitude(c.amplitude, Duracao(c.duracao));
        EXPECT_EQ(regiao, QString::fromLatin1(c.regiao)) << c.amplitude << " " << c.duracao;
        for (int r = 0; r < kRegioesFI; ++r) {
            const bool esta = !regiao.isEmpty() && r == regiao[0].unicode() - 'A';
            EXPECT_EQ(ContagemRegiao[r], esta ? 1 : 0) << c.amplitude << " " << c.duracao << " regiao " << r;
        }
    }
}

TEST(FatorImpacto, FatorPelaTensaoNominal) {
    teste::LocaleFixo c(QLocale::c());
    const int32_t contagem[kRegioesFI] = {0, 2, 0, 1, 0, 1, 0, 0, 0};
    EXPECT_EQ(TextoFatorDeImpacto(FatorDeImpacto(contagem, 13800.0f)), QStringLiteral("0.277"));
    EXPECT_EQ(TextoFatorDeImpacto(FatorDeImpacto(contagem, 138000.0f)), QStringLiteral("0.415"));
    EXPECT_EQ(TextoFatorDeImpacto(FatorDeImpacto(contagem, 69000.0f)), QStringLiteral("0.415"));
    EXPECT_EQ(TextoFatorDeImpacto(FatorDeImpacto(contagem, 68999.0f)), QStringLiteral("0.277"));
    const int32_t soA[kRegioesFI] = {7, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(TextoFatorDeImpacto(FatorDeImpacto(soA, 13800.0f)), QStringLiteral("0.000"));
    // The counters are unsigned.
    const int32_t muitos[kRegioesFI] = {0, 0, 0, 0, 0, 0, 0, 0, -1};
    EXPECT_GT(FatorDeImpacto(muitos, 13800.0f), 0.0);
    teste::LocaleFixo br(QLocale(QLocale::Portuguese, QLocale::Brazil));
    EXPECT_EQ(TextoFatorDeImpacto(FatorDeImpacto(contagem, 13800.0f)), QStringLiteral("0,277"));
}

} // namespace
