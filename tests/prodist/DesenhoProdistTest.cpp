// The PRODIST charts' point sets, band edges, labels, foot lines and the report's texts.

#include "prodist/DesenhoProdist.h"

#include "support/AmbienteTeste.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <QStringList>

#include <array>
#include <vector>

namespace {

// The phase number is one-based, so phase 2 takes colour kFase[1]. Two empty, unlabelled points
// come first, so the count at index k is drawn at point k + 2 and the 44 points end with the class
// above 1.20 at point 43.
TEST(DesenhoHistograma, ClassesFaixasEBarras) {
    // Nominal 100 V: the limits are their own per-unit values.
    const LimitesTensaoProdist limites{93, 105, 80, 110};
    int contagens[kClassesHistograma] = {};
    for (int k = 0; k < kClassesHistograma; ++k) contagens[k] = k % 7;
    // The other counts are k % 7, so at most 6. This 50 is therefore the single largest count: it
    // must turn up at point 22 and it also sets the height of the four bands.
    contagens[20] = 50;
    const DesenhoHistograma d = MontarHistograma(2, true, contagens, 100, limites);

    ASSERT_EQ(d.barras.size(), 44u);
    EXPECT_EQ(d.barras[0].y, 0);
    EXPECT_EQ(d.barras[1].y, 0);
    EXPECT_TRUE(d.barras[0].rotulo.isEmpty());
    EXPECT_TRUE(d.barras[1].rotulo.isEmpty());
    for (size_t i = 0; i < d.barras.size(); ++i) {
        EXPECT_EQ(d.barras[i].x, double(i));
        EXPECT_EQ(d.barras[i].cor, coresprodist::kFase[1]);
    }
    EXPECT_EQ(d.barras[22].y, 50);
    // From point 3 to 42 the lower edge of a class is 0.80 + (point - 3) / 100. Point 16 gives
    // 0.80 + 0.13 = 0.93, so its label runs from 0,93 to 0,94.
    const std::pair<int, const char*> rotulos[] = {
        {2, "< 0,80"}, {3, "0,80 - 0,81"}, {4, "0,81 - 0,82"}, {16, "0,93 - 0,94"}, {42, "1,19 - 1,20"}, {43, "> 1,20"}};
    for (const auto& [ponto, rotulo] : rotulos) EXPECT_EQ(d.barras[size_t(ponto)].rotulo, QString::fromUtf8(rotulo));
    for (int p = 2; p < 44; ++p) EXPECT_FALSE(d.barras[size_t(p)].rotulo.isEmpty()) << p;

    // Bands at the height of the largest count: lower precarious, lower critical, upper
    // precarious, upper critical.
    struct Faixa {
        double de, ate;
        QRgb cor;
    };
    // Band edges fall halfway between two bars. A limit of u per unit lies at 2.5 + (u - 0.80) *
    // 100: 0.93 gives 15.5, 1.05 gives 27.5 and 1.10 gives 32.5. The outer bands run on to the
    // chart's ends, -0.5 and 44.
    const Faixa faixas[4] = {{2.5, 15.5, coresprodist::kPrecaria},
                             {-0.5, 2.5, coresprodist::kCritica},
                             {27.5, 32.5, coresprodist::kPrecaria},
                             {32.5, 44, coresprodist::kCritica}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        // ASSERT leaves the test here when the size is wrong, because the lines below index both
        // points and would read past the end of a shorter set.
        ASSERT_EQ(d.faixas[i].size(), 2u);
        EXPECT_NEAR(d.faixas[i][0].x, faixas[i].de, 1e-9);
        EXPECT_NEAR(d.faixas[i][1].x, faixas[i].ate, 1e-9);
        for (const PontoGrafico& p : d.faixas[i]) {
            EXPECT_EQ(p.y, 50);
            EXPECT_EQ(p.cor, faixas[i].cor);
        }
    }

    // An absent phase has nothing; a nominal voltage of 0 has bars but no bands.
    const DesenhoHistograma ausente = MontarHistograma(2, false, contagens, 100, limites);
    EXPECT_TRUE(ausente.barras.empty());
    for (const auto& f : ausente.faixas) EXPECT_TRUE(f.empty());
    const DesenhoHistograma semNominal = MontarHistograma(1, true, contagens, 0, limites);
    EXPECT_EQ(semNominal.barras.size(), 44u);
    for (const auto& f : semNominal.faixas) EXPECT_TRUE(f.empty());
}

TEST(DesenhoHistograma, CelulasRotulosEFases) {
    // Blank cells and text that is not a number both count as 0, with no way to tell them apart
    // from a real 0. The TRP chart's cell reader differs: there only a blank gives 0, and bad text
    // gives no value.
    const std::pair<const char*, int> celulas[] = {{"12", 12}, {"   7", 7}, {" ", 0}, {"", 0}, {"x1", 0}, {"0", 0}};
    for (const auto& [texto, valor] : celulas) EXPECT_EQ(ContagemCelulaHistograma(QLatin1String(texto)), valor) << texto;

    // Table labels use a dot and start at k = 1, while the chart's use a comma and start at point
    // 2. The same class is thus k in the table and k + 1 on the chart: k = 2 and point 3 are both
    // 0.80 to 0.81.
    const std::pair<int, const char*> tabela[] = {{1, "<0.80"}, {2, "0.80 - 0.81"}, {41, "1.19 - 1.20"}, {42, ">1.20"}};
    for (const auto& [k, texto] : tabela) EXPECT_EQ(RotuloTabelaHistograma(k), QLatin1String(texto));

    struct Caso {
        int tipo;
        bool presentes[3];
        const char* titulos[3];
    };
    // Type 1 lacks phase B and type 2 has only phase A, yet an absent phase still gets its title.
    // Types 48 and 49 have all three phases, named by pairs.
    const Caso casos[] = {{0, {true, true, true}, {"Fase A", "Fase B", "Fase C"}},
                          {1, {true, false, true}, {"Fase A", "Fase B", "Fase C"}},
                          {2, {true, false, false}, {"Fase A", "Fase B", "Fase C"}},
                          {48, {true, true, true}, {"Fase AB", "Fase BC", "Fase CA"}},
                          {49, {true, true, true}, {"Fase AB", "Fase BC", "Fase CA"}}};
    for (const Caso& c : casos)
        for (int f = 0; f < 3; ++f) {
            EXPECT_EQ(FasePresenteProdist(f + 1, c.tipo), c.presentes[f]) << c.tipo << " " << f;
            EXPECT_EQ(TituloFaseProdist(f + 1, c.tipo), QLatin1String(c.titulos[f])) << c.tipo;
        }
}

// Twelve bytes hold two stamps, the start in bytes 0 to 5 and the end in bytes 6 to 11, each as
// day, month, year, hour, minute, second. The decimal digits are stored as hexadecimal ones, so
// 0x24 prints as 24 without conversion.
TEST(DesenhoProdist, RodapeDasEstampas) {
    using Estampas = std::array<uint8_t, 12>;
    const Estampas semana{0x01, 0x02, 0x24, 0x00, 0x10, 0x00, 0x08, 0x02, 0x24, 0x23, 0x50, 0x59};
    // The end stamp begins with a zero day although its other bytes are filled in. In a week still
    // in progress this marks the end as open, and the foot then has the start line alone.
    const Estampas aberta{0x09, 0x02, 0x24, 0x00, 0x00, 0x00, 0x00, 0x02, 0x24, 0x23, 0x50, 0x59};
    const Estampas apagada{0xFF, 0x02, 0x24, 0x00, 0x80, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    struct Caso {
        const char* nome;
        bool finalizada;
        Estampas e1008, andamento;
        QStringList linhas;
    };
    // A finished week takes its stamps from e1008 and one in progress from andamento. Each case
    // passes different bytes in the two arrays, so reading the wrong one changes the text. In the
    // erased case, bytes from 0x80 up print sign-extended to eight digits: 0x80 becomes FFFFFF80,
    // while 0x00 stays 00.
    const Caso casos[] = {
        {"semana finalizada", true, semana, aberta, {"Início: 01/02/24 00:10:00", "Fim: 08/02/24 23:50:59"}},
        {"em andamento, fim aberto", false, semana, aberta, {"Início: 09/02/24 00:00:00"}},
        {"em andamento, fechada", false, aberta, semana, {"Início: 01/02/24 00:10:00", "Fim: 08/02/24 23:50:59"}},
        {"memória apagada", false, semana, apagada,
         {"Início: FFFFFFFF/02/24 00:FFFFFF80:00", "Fim: FFFFFFFF/FFFFFFFF/FFFFFFFF FFFFFFFF:FFFFFFFF:FFFFFFFF"}},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(RodapeSemanaProdist(c.finalizada, c.e1008.data(), c.andamento.data()), c.linhas) << c.nome;

    // The report's own form: lower-case hexadecimal, two blanks between date and time.
    EXPECT_EQ(TextoEstampaRelatorio(semana.data()), QStringLiteral("01/02/24  00:10:00"));
    EXPECT_EQ(TextoEstampaRelatorio(apagada.data() + 6), QStringLiteral("ff/ff/ff  ff:ff:ff"));
}

TEST(DesenhoProdist, RegistroDasEstampasEmAndamento) {
    // With n and i as the first two numbers, the register is 30601 + 20 * i for i from 0 to n - 1.
    // When i equals n it stays on the last one: 4 and 4 give 30661, as 4 and 3 do. Outside 0 to n
    // the answer is 31601.
    const std::array<int, 3> casos[] = {{4, 0, 30601}, {4, 2, 30641}, {4, 3, 30661}, {4, 4, 30661}, {4, 5, 31601},
                                        {8, 0, 30601}, {8, 7, 30741}, {8, 8, 30741}, {8, 9, 31601}, {0, 1, 31601},
                                        {4, -1, 31601}};
    for (const auto& c : casos) EXPECT_EQ(RegistroEstampaAndamento(c[0], c[1]), c[2]) << c[0] << " " << c[1];
}

TEST(DesenhoTRP, ValorDasCelulas) {
    teste::LocaleFixo brasil(QLocale(QLocale::Portuguese, QLocale::Brazil));
    const std::pair<const char*, double> casos[] = {{"220,50 V", 220.5}, {"13,80 kV", 13800}, {"1,25 MV", 1.25e6},
                                                    {"2,00 GV", 2e9},    {" ", 0},            {"", 0},
                                                    {"0,000 V", 0}};
    for (const auto& [texto, volts] : casos) {
        const auto v = ValorCelulaTRP(QString::fromUtf8(texto));
        ASSERT_TRUE(v.has_value()) << texto;
        // The tolerance grows with the value, one part in a million, since the cells range from 0
        // to 2e9 volts. Below 1 V it stays at 1e-6, so that an expected 0 still has some room.
        EXPECT_NEAR(*v, volts, 1e-6 * std::max(1.0, volts)) << texto;
    }
    EXPECT_FALSE(ValorCelulaTRP(QStringLiteral("abc V")).has_value());
}

// A four-column grid (title row, then readings) or a thirteen-column one.
struct Grade {
    std::vector<std::vector<QString>> linhas;
    EntradaGraficoTRP Entrada(int tipo, bool treze = false) const {
        EntradaGraficoTRP e;
        e.trezeColunas = treze;
        e.linhas = int(linhas.size());
        e.tipoLigacao = tipo;
        e.nominal = 120;
        e.limites = {110, 126, 105, 130};
        // The callback takes the column first and the row second, the reverse of how linhas is
        // indexed. It captures this, so the Grade must outlive the entry made from it; a temporary
        // Grade is good only within the same full expression.
        e.celula = [this](int c, int l) { return linhas[size_t(l)][size_t(c)]; };
        return e;
    }
};

// Row 0 is the title, so reading r sits in grid row r + 1 and carries that number in column 0.
// With no readings valores is not called, which is why an empty function may be passed then.
Grade QuatroColunas(int leituras, const std::function<std::array<QString, 3>(int)>& valores) {
    Grade g;
    g.linhas.push_back({QString(), QStringLiteral("V1"), QStringLiteral("V2"), QStringLiteral("V3")});
    for (int r = 0; r < leituras; ++r) {
        const auto v = valores(r);
        g.linhas.push_back({QString::number(r + 1), v[0], v[1], v[2]});
    }
    return g;
}

TEST(DesenhoTRP, SemanaCompletaDentroDosLimites) {
    teste::LocaleFixo brasil(QLocale(QLocale::Portuguese, QLocale::Brazil));
    const Grade g = QuatroColunas(1008, [](int r) {
        return std::array<QString, 3>{QStringLiteral("120,00 V"), QStringLiteral("%1,00 V").arg(115 + r % 10),
                                      QStringLiteral("121,50 V")};
    });
    const DesenhoTRP d = MontarGraficoTRP(g.Entrada(0));
    ASSERT_FALSE(d.parou());
    for (int f = 0; f < 3; ++f) ASSERT_EQ(d.fase[f].size(), 1008u);
    EXPECT_EQ(d.fase[1][3].y, 118);
    EXPECT_EQ(d.fase[2][0].cor, coresprodist::kFase[2]);
    // Every reading inside the precarious limits: the axis opens nominal/60 beyond them.
    EXPECT_FLOAT_EQ(d.minimo, 105.0f - 2.0f);
    EXPECT_FLOAT_EQ(d.maximo, 130.0f + 2.0f);
    EXPECT_EQ(d.tituloInferior, QStringLiteral("1008 Leituras"));

    // Labels fall on the first reading and on each multiple of 144. Since x counts from 0, reading
    // 144 is at x = 143. The 1008 readings make seven such blocks; the last end has a label but no
    // marker, which leaves six markers.
    std::vector<std::pair<int, QString>> rotulos;
    for (const PontoGrafico& p : d.fase[0])
        if (!p.rotulo.isEmpty()) rotulos.emplace_back(int(p.x), p.rotulo);
    const std::vector<std::pair<int, QString>> esperados = {{0, "1"},     {143, "144"}, {287, "288"}, {431, "432"},
                                                            {575, "576"}, {719, "720"}, {863, "864"}, {1007, "1008"}};
    EXPECT_EQ(rotulos, esperados);
    std::vector<int> marcas;
    for (const PontoGrafico& p : d.marcas) {
        marcas.push_back(int(p.x));
        EXPECT_EQ(p.y, d.maximo);
        EXPECT_EQ(p.cor, coresprodist::kPreto);
    }
    EXPECT_EQ(marcas, (std::vector<int>{143, 287, 431, 575, 719, 863}));

    // Two band points per reading row, from 0 to the grid's row count.
    for (const PontosGrafico& f : d.faixas) {
        // The 1008 readings give 2 * 1008 = 2016 points, in pairs that span the full width. The
        // right edge is 1009 because the title row counts as a grid row.
        ASSERT_EQ(f.size(), 2016u);
        EXPECT_EQ(f[0].x, 0);
        EXPECT_EQ(f[1].x, 1009);
    }
    EXPECT_EQ(d.faixas[2][0].cor, coresprodist::kCritica);
    EXPECT_EQ(d.faixas[2][1].cor, coresprodist::kBranco);
    EXPECT_EQ(d.faixas[1].back().y, 130);
    EXPECT_EQ(d.faixas[4].back().y, 105);
    // Drawn in stairs, the upper critical band is one block up to the final maximum.
    const auto contorno = ContornoEscada(d.faixas[0]);
    ASSERT_EQ(contorno.size(), 2u);
    EXPECT_EQ(contorno[0], std::make_pair(0.0, double(d.maximo)));
    EXPECT_EQ(contorno[1], std::make_pair(1009.0, double(d.maximo)));
}

TEST(DesenhoTRP, CasosDaGrade) {
    teste::LocaleFixo brasil(QLocale(QLocale::Portuguese, QLocale::Brazil));
    // Type 1: phase B blank, read 0 and not plotted; the 0 enters the minimum.
    const Grade bifasica = QuatroColunas(100, [](int r) {
        return std::array<QString, 3>{QStringLiteral("%1,00 V").arg(118 + r % 3), QStringLiteral(" "),
                                      r == 50 ? QStringLiteral("0,14 kV") : QStringLiteral("119,00 V")};
    });
    DesenhoTRP d = MontarGraficoTRP(bifasica.Entrada(1));
    EXPECT_EQ(d.fase[0].size(), 100u);
    EXPECT_TRUE(d.fase[1].empty());
    EXPECT_EQ(d.fase[2].size(), 100u);
    EXPECT_EQ(d.fase[2][50].y, 140);
    EXPECT_EQ(d.minimo, 0.0f);
    EXPECT_EQ(d.maximo, 140.0f);
    // The upper critical band's points follow the running maximum row by row.
    EXPECT_EQ(d.faixas[0][2 * 49].y, 132.0);
    EXPECT_EQ(d.faixas[0][2 * 50].y, 140.0);
    // Fewer than 144 readings: only the first label, no marker.
    int rotulos = 0;
    for (const PontoGrafico& p : d.fase[0]) rotulos += !p.rotulo.isEmpty();
    EXPECT_EQ(rotulos, 1);
    EXPECT_EQ(d.fase[0][0].rotulo, QStringLiteral("1"));
    EXPECT_TRUE(d.marcas.empty());

    // Merged expurged periods come off the reading count.
    EntradaGraficoTRP e = bifasica.Entrada(1);
    e.incluirExpurgadas = true;
    e.qtdExpurgadas = 3;
    EXPECT_EQ(MontarGraficoTRP(e).tituloInferior, QStringLiteral("97 Leituras"));
    e.incluirExpurgadas = false;
    EXPECT_EQ(MontarGraficoTRP(e).tituloInferior, QStringLiteral("100 Leituras"));

    // Thirteen columns: no title row, a row without a phase A minimum is skipped but counts
    // in the band width.
    Grade treze;
    for (int r = 0; r < 4; ++r) {
        std::vector<QString> l(13);
        // In this layout the phases are plotted from columns 3, 6 and 9, and column 4 holds phase
        // A's minimum. Row 2 leaves that cell empty, so phase A keeps 120, 121 and 123, and the
        // bands have 2 * 3 points but a width of 4.
        l[3] = QStringLiteral("%1,000 V").arg(120 + r);
        l[6] = QStringLiteral("121,000 V");
        l[9] = QStringLiteral("122,000 V");
        l[4] = r == 2 ? QString() : QStringLiteral("110,000 V");
        treze.linhas.push_back(l);
    }
    d = MontarGraficoTRP(treze.Entrada(0, true));
    ASSERT_EQ(d.fase[0].size(), 3u);
    EXPECT_EQ(d.fase[0][2].y, 123);
    EXPECT_EQ(d.faixas[1].size(), 6u);
    EXPECT_EQ(d.faixas[1][1].x, 4);
    EXPECT_EQ(d.tituloInferior, QStringLiteral("4 Leituras"));

    // No reading rows: nothing, and an axis of 0 to 0.
    d = MontarGraficoTRP(QuatroColunas(0, {}).Entrada(0));
    for (const auto& f : d.fase) EXPECT_TRUE(f.empty());
    for (const auto& f : d.faixas) EXPECT_TRUE(f.empty());
    EXPECT_EQ(d.minimo, 0.0f);
    EXPECT_EQ(d.maximo, 0.0f);
    EXPECT_EQ(d.tituloInferior, QStringLiteral("0 Leituras"));

    // A cell that holds no number stops the drawing there; what came before stays.
    const Grade ruim = QuatroColunas(5, [](int r) {
        return std::array<QString, 3>{QStringLiteral("120,00 V"), r == 3 ? QStringLiteral("xx V") : QStringLiteral("120,00 V"),
                                      QStringLiteral("120,00 V")};
    });
    d = MontarGraficoTRP(ruim.Entrada(0));
    EXPECT_TRUE(d.parou());
    EXPECT_EQ(d.celulaInvalida, QStringLiteral("xx V"));
    // Within a row the phases are read in order A, B, C. The bad cell is phase B of reading 3, so
    // phase A already has readings 0 to 3, four points, while phase B stops at three.
    EXPECT_EQ(d.fase[0].size(), 4u);
    EXPECT_EQ(d.fase[1].size(), 3u);
}

} // namespace
