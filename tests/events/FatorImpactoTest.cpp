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

// A sag of 50 % for 50 ms (region C) at `hora` on 15/03/24.
LinhaVariacaoFI Afundamento(const char* hora) {
    LinhaVariacaoFI l;
    l.Numero = 1;
    l.Data = QStringLiteral("15/03/24");
    l.Hora = QString::fromLatin1(hora);
    l.DuracaoTexto = QStringLiteral("00:00:00,0500");
    l.Duracao = Duracao("00:00:00,0500");
    l.DuracaoValida = true;
    l.Amplitude = 50.0f;
    return l;
}

// An interruption of one second (region F) from `inicio` to `fim` on 15/03/24.
LinhaInterrupcaoFI Interrupcao(const char* inicio, const char* fim) {
    LinhaInterrupcaoFI l;
    l.Numero = 1;
    l.DataInicial = l.DataFinal = QStringLiteral("15/03/24");
    l.HoraInicial = QString::fromLatin1(inicio);
    l.HoraFinal = QString::fromLatin1(fim);
    l.Duracao = Duracao("00:00:01,0000");
    l.DuracaoValida = true;
    return l;
}

TEST(FatorImpacto, PeriodoComOsDoisExtremos) {
    teste::FusoFixo fuso("America/Sao_Paulo");
    InicioPeriodoFI = TempoEventoFI(QStringLiteral("15/03/24"), QStringLiteral("10:00:00,0000"));
    FimPeriodoFI = TempoEventoFI(QStringLiteral("15/03/24"), QStringLiteral("11:00:00,0000"));
    ASSERT_GT(InicioPeriodoFI, 0);
    AfundamentosFI = {Afundamento("09:59:59,9999"), Afundamento("10:00:00,0000"), Afundamento("11:00:00,9999"),
                      Afundamento("11:00:01,0000"), Afundamento("1A:30:00,0000")};
    ElevacoesFI.clear();
    InterrupcoesFI.clear();
    ClassificarEventosPeriodo(0);
    const char* esperadas[] = {"", "C", "C", "", ""};
    for (size_t i = 0; i < AfundamentosFI.size(); ++i) {
        EXPECT_EQ(AfundamentosFI[i].Regiao, QString::fromLatin1(esperadas[i])) << i;
    }
    EXPECT_EQ(ContagemRegiao[2], 2);
    // Counted afresh on each classification.
    ClassificarEventosPeriodo(0);
    EXPECT_EQ(ContagemRegiao[2], 2);
}

TEST(FatorImpacto, InterrupcoesDaFaseC) {
    teste::FusoFixo fuso("America/Sao_Paulo");
    InicioPeriodoFI = TempoEventoFI(QStringLiteral("15/03/24"), QStringLiteral("00:00:00,0000"));
    FimPeriodoFI = TempoEventoFI(QStringLiteral("15/03/24"), QStringLiteral("23:59:59,0000"));
    AfundamentosFI.clear();
    ElevacoesFI.clear();
    InterrupcoesFI = {Interrupcao("10:00:00,1000", "10:00:01,1000")};
    struct Caso {
        const char* inicio;
        const char* fim;
        bool mesma;
    };
    const Caso casos[] = {
        {"10:00:00,2500", "10:00:01,2500", true},    // starts 150 ms apart
        {"10:00:00,2510", "10:00:01,2510", false},   // 151 ms
        {"09:59:59,9000", "10:00:01,0000", true},    // other start second, ends 100 ms apart
        {"09:59:59,9000", "10:00:02,0000", false},
    };
    for (const Caso& c : casos) {
        InterrupcoesFaseCFI = {Interrupcao(c.inicio, c.fim)};
        EXPECT_EQ(MesmaInterrupcaoFI(InterrupcoesFI[0], InterrupcoesFaseCFI[0]), c.mesma) << c.inicio;
        ClassificarEventosPeriodo(1);
        EXPECT_EQ(ContagemRegiao[5], c.mesma ? 1 : 2) << c.inicio;
        EXPECT_EQ(InterrupcoesFaseCFI[0].Regiao, c.mesma ? QString() : QStringLiteral("F")) << c.inicio;
        // Other connections leave phase C out.
        ClassificarEventosPeriodo(0);
        EXPECT_EQ(ContagemRegiao[5], 1) << c.inicio;
    }
}

} // namespace
