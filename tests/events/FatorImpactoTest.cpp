// The impact factor's regions and weighted factor.
#include "core/Geral.h"
#include "events/FatorImpacto.h"
#include "events/RegistrosEventosTeste.h"
#include "support/AmbienteTeste.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace {

// Turns an event time text into the duration unit of the rows, 10 µs, by way of
// ConverterHoraEvento. A bad text fails the test but does not stop it. The result is narrowed to
// 32 bits, so a text passed here must stay below about 5 h 57 min (2147483647 units).
int32_t Duracao(const char* texto) {
    bool ok = false;
    const int64_t d = ConverterHoraEvento(QString::fromLatin1(texto), &ok);
    EXPECT_TRUE(ok) << texto;
    return static_cast<int32_t>(d);
}

// Pins the borders between the regions. Amplitude is a percentage of the nominal voltage: from 90
// up to just under 110 there is no region, and neither is there one for a duration of 16 ms or
// less or above 3 minutes. Negative, infinite and NaN amplitudes get no region either, while a
// huge finite one still counts as a swell.
TEST(FatorImpacto, Regioes) {
    struct Caso {
        float amplitude;
        const char* duracao;
        const char* regiao;
    };
    // Rows come in pairs around a border. At 50 %, 99 ms gives C and 100 ms gives D; at 110 %, 20
    // ms gives H and one minute gives I; 80 % for 599 ms is still A, while 84 % for 600 ms is G.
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
    // The last digit of the text is a tenth of a millisecond, and a started millisecond counts
    // whole: 16,0 ms gives 1600, but 16,1 ms goes up to 17 ms, or 1700. That is why "0161" passes
    // the 16 ms border in the table above and "0160" does not.
    EXPECT_EQ(Duracao("00:00:00,0160"), 1600);
    EXPECT_EQ(Duracao("00:00:00,0161"), 1700);
    for (const Caso& c : casos) {
        // Classifying also increments the shared counters, so they are zeroed for each row;
        // otherwise the exact 0 or 1 checked below would carry over from earlier rows.
        std::memset(ContagemRegiao, 0, sizeof ContagemRegiao);
        const QString regiao = ClassificarRegiaoAmplitude(c.amplitude, Duracao(c.duracao));
        EXPECT_EQ(regiao, QString::fromLatin1(c.regiao)) << c.amplitude << " " << c.duracao;
        for (int r = 0; r < kRegioesFI; ++r) {
            // The counter index is the letter's distance from 'A', so "H" is counter 7. The empty
            // test comes first because an event without a region has no first character, and then
            // all counters must stay at zero.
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
    // Events in region A carry no weight: seven of them leave the factor at zero.
    const int32_t soA[kRegioesFI] = {7, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(TextoFatorDeImpacto(FatorDeImpacto(soA, 13800.0f)), QStringLiteral("0.000"));
    // The counters are unsigned.
    const int32_t muitos[kRegioesFI] = {0, 0, 0, 0, 0, 0, 0, 0, -1};
    // -1 has all its bits set and counts as 4294967295 events. Read as signed, it would make the
    // factor negative.
    EXPECT_GT(FatorDeImpacto(muitos, 13800.0f), 0.0);
    // Only the text depends on the locale: the same factor now prints with a decimal comma.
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
    // The number must agree with the text in DuracaoTexto: 50 ms is 5000 units. With 50 % this
    // lies between the 16 ms and 100 ms borders, hence region C.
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
    // The duration is set by hand and not worked out from the two times, so a case may give a
    // start and an end hours apart and still have a one-second event in region F.
    l.Duracao = Duracao("00:00:01,0000");
    l.DuracaoValida = true;
    return l;
}

// Checks which sags fall within a period from 10:00:00 to 11:00:00, both ends included, and that
// classifying writes each row's region as well as the counters.
TEST(FatorImpacto, PeriodoComOsDoisExtremos) {
    teste::FusoFixo fuso("America/Sao_Paulo");
    // The time zone is fixed above before any text becomes a time, so the limits and the events
    // are converted under the same zone.
    InicioPeriodoFI = TempoEventoFI(QStringLiteral("15/03/24"), QStringLiteral("10:00:00,0000"));
    FimPeriodoFI = TempoEventoFI(QStringLiteral("15/03/24"), QStringLiteral("11:00:00,0000"));
    ASSERT_GT(InicioPeriodoFI, 0);
    // The comparison is by whole seconds: 11:00:00,9999 still belongs to the last second of the
    // period, and 11:00:01,0000 is the first one out. The last row has a non-decimal hour; it must
    // be left without a region, not taken as some other time.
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

// With argument 1 the phase C table is classified too, but an interruption that also stands in the
// main table must count once. Two rows are the same event when their starts are up to 150 ms
// apart, or when their ends are close enough though the starts are not.
TEST(FatorImpacto, InterrupcoesDaFaseC) {
    teste::FusoFixo fuso("America/Sao_Paulo");
    // The period covers the whole day so that no row is dropped for its time and the count depends
    // on the matching alone.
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
    // Against a main event from 10:00:00,1000 to 10:00:01,1000, the third row starts 200 ms away
    // but ends 100 ms away, so it matches. The fourth has the same start and ends 900 ms away, so
    // it is a second event.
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
        // Index 5 is region F. A matched pair counts 1, two separate events count 2.
        EXPECT_EQ(ContagemRegiao[5], c.mesma ? 1 : 2) << c.inicio;
        // A phase C row taken as a repeat is left without a region, so the table agrees with the
        // counters.
        EXPECT_EQ(InterrupcoesFaseCFI[0].Regiao, c.mesma ? QString() : QStringLiteral("F")) << c.inicio;
        // Other connections leave phase C out.
        ClassificarEventosPeriodo(0);
        EXPECT_EQ(ContagemRegiao[5], 1) << c.inicio;
    }
}

// Records as the device sends them, into the four tables.
TEST(FatorImpacto, RegistrosGuardadosPorTipo) {
    // The tables are global, so the test starts by emptying them; the sizes checked below count
    // only its own records.
    LimparEventosFI();
    TensaoNominalFI = 13800.0f;
    // The bytes are packed decimal digits: 01 03 24 10 20 30 12 34 reads as 01/03/24
    // 10:20:30,1234. The 9660 V become a percentage of the nominal voltage: 9660 / 13800 = 70 %.
    const QByteArray sag = teste::RegistroVariacao(1, QByteArray::fromHex("0103241020301234"),
                                                   QByteArray::fromHex("0000000200"), 9660.0f);
    // The first argument picks the table: 0 sags, 1 swells, 2 interruptions, 3 phase C
    // interruptions. The second is kept as the row's number.
    GuardarRegistroFI(0, 1, reinterpret_cast<const uint8_t*>(sag.constData()));
    GuardarRegistroFI(1, 7, reinterpret_cast<const uint8_t*>(sag.constData()));
    const QByteArray interrupcao = teste::RegistroInterrupcao(
        QByteArray::fromHex("0103241020300000"), QByteArray::fromHex("0103241021310500"),
        QByteArray::fromHex("0001010500"));
    GuardarRegistroFI(2, 2, reinterpret_cast<const uint8_t*>(interrupcao.constData()));
    GuardarRegistroFI(3, 3, reinterpret_cast<const uint8_t*>(interrupcao.constData()));
    // The sizes must hold before the rows are indexed, so a failure here ends the test.
    ASSERT_EQ(AfundamentosFI.size(), 1u);
    ASSERT_EQ(ElevacoesFI.size(), 1u);
    ASSERT_EQ(InterrupcoesFI.size(), 1u);
    ASSERT_EQ(InterrupcoesFaseCFI.size(), 1u);
    const LinhaVariacaoFI& a = AfundamentosFI[0];
    EXPECT_EQ(a.Numero, 1);
    EXPECT_EQ(a.Data, QStringLiteral("01/03/24"));
    EXPECT_EQ(a.Hora, QStringLiteral("10:20:30,1234"));
    EXPECT_EQ(a.DuracaoTexto, QStringLiteral("00:00:00,0200"));
    EXPECT_EQ(a.Duracao, 2000);
    EXPECT_TRUE(a.DuracaoValida);
    EXPECT_FLOAT_EQ(a.Amplitude, 70.0f);
    EXPECT_EQ(ElevacoesFI[0].Numero, 7);
    const LinhaInterrupcaoFI& i = InterrupcoesFI[0];
    EXPECT_EQ(i.Numero, 2);
    EXPECT_EQ(i.DataInicial, QStringLiteral("01/03/24"));
    EXPECT_EQ(i.HoraInicial, QStringLiteral("10:20:30,0000"));
    EXPECT_EQ(i.DataFinal, QStringLiteral("01/03/24"));
    EXPECT_EQ(i.HoraFinal, QStringLiteral("10:21:31,0500"));
    EXPECT_EQ(i.DuracaoTexto, QStringLiteral("00:01:01,0500"));
    // 1 min 1,05 s is 61050 ms, or 6105000 units of 10 µs.
    EXPECT_EQ(i.Duracao, 6105000);
    EXPECT_EQ(i.Amplitude, 0.0f);
    EXPECT_EQ(InterrupcoesFaseCFI[0].Numero, 3);

    // Durations beyond the 32 bits, non-decimal ones, and a nominal voltage never read.
    LimparEventosFI();
    TensaoNominalFI = 0.0f;
    // 99:59:59,9999 is about 36000 million units, far over 32 bits: it is held at the largest
    // value and stays valid. The digit A in the second makes the duration invalid, yet the row is
    // still stored.
    for (const char* duracao : {"9959599999", "001A000000"}) {
        const QByteArray r = teste::RegistroVariacao(1, QByteArray::fromHex("0103241020301234"),
                                                     QByteArray::fromHex(duracao), 9660.0f);
        GuardarRegistroFI(0, 1, reinterpret_cast<const uint8_t*>(r.constData()));
    }
    EXPECT_EQ(AfundamentosFI[0].Duracao, std::numeric_limits<int32_t>::max());
    EXPECT_TRUE(AfundamentosFI[0].DuracaoValida);
    EXPECT_FALSE(AfundamentosFI[1].DuracaoValida);
    // With a nominal voltage of zero the percentage is NaN, not infinity, and a NaN amplitude gets
    // no region.
    EXPECT_TRUE(std::isnan(AfundamentosFI[0].Amplitude));
    LimparEventosFI();
}

// The first and the last event of what was read, with the rules for equal seconds.
TEST(FatorImpacto, PrimeiroEUltimoEvento) {
    teste::FusoFixo fuso("America/Sao_Paulo");
    const auto Variacoes = [](std::initializer_list<const char*> horas) {
        std::vector<LinhaVariacaoFI> v;
        for (const char* h : horas) v.push_back(Afundamento(h));
        return v;
    };
    // All the interruptions end at the same time, so only their starts can decide which is first
    // or last.
    const auto Interrupcoes = [](std::initializer_list<const char*> horas) {
        std::vector<LinhaInterrupcaoFI> v;
        for (const char* h : horas) v.push_back(Interrupcao(h, "23:00:00,0000"));
        return v;
    };
    struct Caso {
        const char* nome;
        std::vector<LinhaVariacaoFI> sags, swells;
        std::vector<LinhaInterrupcaoFI> interrupcoes, faseC;
        uint8_t semFaseC;
        const char* primeiro;
        const char* ultimo;
    };
    // Times are compared by whole seconds, and a tie goes by table: interruption before phase C
    // and before sag, sag before swell. So an interruption at 10:00:00,5000 beats a sag at
    // 10:00:00,1000 as the first event. Within one table the earlier row wins a tie, for the last
    // event as well as for the first.
    const Caso casos[] = {
        {"sag over swell", Variacoes({"10:00:00,7000"}), Variacoes({"10:00:00,1000"}), {}, {}, 1, "10:00:00,7000",
         "10:00:00,7000"},
        {"interruption over phase C", {}, {}, Interrupcoes({"10:00:00,9000"}), Interrupcoes({"10:00:00,1000"}), 0,
         "10:00:00,9000", "10:00:00,9000"},
        {"interruption over sag", Variacoes({"10:00:00,1000", "12:00:00,9000"}), {},
         Interrupcoes({"10:00:00,5000", "12:00:00,1000"}), {}, 1, "10:00:00,5000", "12:00:00,1000"},
        {"a strictly earlier sag", Variacoes({"09:59:59,9000", "12:00:01,0000"}), {},
         Interrupcoes({"10:00:00,0000", "12:00:00,9999"}), {}, 1, "09:59:59,9000", "12:00:01,0000"},
        {"earlier row of a table", Variacoes({"10:00:00,3000", "10:00:00,7000"}), {}, {}, {}, 1, "10:00:00,3000",
         "10:00:00,3000"},
        {"phase C counts only when read", {}, {}, Interrupcoes({"10:00:00,0000"}),
         Interrupcoes({"09:00:00,0000", "11:00:00,0000"}), 1, "10:00:00,0000", "10:00:00,0000"},
        {"phase C read", {}, {}, Interrupcoes({"10:00:00,0000"}), Interrupcoes({"09:00:00,0000", "11:00:00,0000"}),
         0, "09:00:00,0000", "11:00:00,0000"},
        {"non-decimal start left out", Variacoes({"1A:00:00,0000", "10:00:00,0000", "2B:00:00,0000"}), {}, {}, {}, 1,
         "10:00:00,0000", "10:00:00,0000"},
        {"nothing read", {}, {}, {}, {}, 1, "", ""},
    };
    for (const Caso& c : casos) {
        AfundamentosFI = c.sags;
        ElevacoesFI = c.swells;
        InterrupcoesFI = c.interrupcoes;
        InterrupcoesFaseCFI = c.faseC;
        // A flag at 0 says that the kind brought events. Only the phase C flag changes between
        // cases, to show that a filled table is ignored when its flag is 1.
        SemAfundamentos = SemElevacoes = SemInterrupcoes = 0;
        SemInterrupcoesFaseC = c.semFaseC;
        LocalizarExtremosFI();
        EXPECT_EQ(HoraPrimeiroEvento, QString::fromLatin1(c.primeiro)) << c.nome;
        EXPECT_EQ(HoraUltimoEvento, QString::fromLatin1(c.ultimo)) << c.nome;
        // With no event the date must be empty too, so nothing of the previous case stays in the
        // shared result.
        EXPECT_EQ(DataPrimeiroEvento, *c.primeiro ? QStringLiteral("15/03/24") : QString()) << c.nome;
    }
    // A table whose kind brought nothing takes no part, whatever it still holds.
    AfundamentosFI = Variacoes({"08:00:00,0000"});
    // The sag at 08:00:00 would be the first event; with its flag set, the interruption at
    // 10:00:00 must be found instead.
    SemAfundamentos = 1;
    InterrupcoesFI = Interrupcoes({"10:00:00,0000"});
    ElevacoesFI.clear();
    InterrupcoesFaseCFI.clear();
    LocalizarExtremosFI();
    EXPECT_EQ(HoraPrimeiroEvento, QStringLiteral("10:00:00,0000"));
    // Leaves the shared tables empty for whatever test runs next.
    LimparEventosFI();
}

} // namespace
