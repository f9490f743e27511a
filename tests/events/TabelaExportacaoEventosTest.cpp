// The events exports' table lines and reference-voltage block.
#include "events/TabelaExportacaoEventos.h"

#include <gtest/gtest.h>

namespace {

// The width of each ";"-separated cell of a line.
std::vector<int> Larguras(const QString& linha) {
    std::vector<int> v;
    // The split keeps empty pieces, so a line closed by ";" would show one more cell of width 0;
    // equal lists therefore also prove that no separator ends the line.
    for (const QString& c : linha.split(u';')) v.push_back(int(c.size()));
    return v;
}

TEST(TabelaExportacaoEventos, LargurasPorArquivo) {
    struct Caso {
        bool fator;
        int colunas;
        std::vector<int> larguras;
    };
    const Caso casos[] = {
        {false, 5, {10, 29, 27, 18, 18}}, {false, 6, {10, 29, 27, 18, 18}},
        {false, 4, {10, 29, 27, 18}},     {true, 6, {18, 25, 25, 18, 18, 18}},
    };
    for (const Caso& c : casos) {
        const std::vector<int> l = LargurasTabelaEventos(c.fator, c.colunas);
        // The widths are checked alone first; the same list then lays out seven empty cells, of
        // which only as many as there are widths are used.
        EXPECT_EQ(l, c.larguras) << c.colunas;
        // Blank cells keep the widths; extra grid columns are left out.
        EXPECT_EQ(Larguras(LinhaTabelaEventos(QStringList(7, QString()), l)), c.larguras) << c.colunas;
    }
}

TEST(TabelaExportacaoEventos, TextosLongosEmpurram) {
    const std::vector<int> l = LargurasTabelaEventos(false, 5);
    const QString longo(35, QLatin1Char('x'));
    const QString linha = LinhaTabelaEventos({QStringLiteral("1"), longo, QStringLiteral("00:01:02,0304")}, l);
    // The 35 characters outgrow the second cell's 29 and widen it to 35; the two cells not given
    // come out as 18 blanks each.
    EXPECT_EQ(Larguras(linha), (std::vector<int>{10, 35, 27, 18, 18}));
    EXPECT_TRUE(linha.startsWith(QStringLiteral("1         ;") + longo + u';'));
    EXPECT_FALSE(linha.endsWith(u';'));
}

TEST(TabelaExportacaoEventos, TensaoDeReferencia) {
    const QString a = QStringLiteral("127.00 V"), b = QStringLiteral("126.50 V"), c = QStringLiteral("128.00 V");
    // Code 2 lists phase A alone, code 1 phases A and C, and 48 and 0 all three in the order A, B,
    // C.
    EXPECT_EQ(LinhasTensaoReferencia(2, a, b, c), QStringList{QStringLiteral("   Fase A: 127.00 V")});
    EXPECT_EQ(LinhasTensaoReferencia(1, a, b, c),
              (QStringList{QStringLiteral("   Fase A: 127.00 V"), QStringLiteral("   Fase C: 128.00 V")}));
    EXPECT_EQ(LinhasTensaoReferencia(48, a, b, c).size(), 3);
    EXPECT_EQ(LinhasTensaoReferencia(0, a, b, c)[1], QStringLiteral("   Fase B: 126.50 V"));
}

} // namespace
