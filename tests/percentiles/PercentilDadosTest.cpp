// Percentile memory of the older analysers as plain functions: value and stamp texts, edit
// names, the register map and the export text.
#include "percentiles/PercentilExportacao.h"
#include "percentiles/PercentilMemoria.h"
#include "support/AmbienteTeste.h"

#include <QLocale>
#include <QSet>
#include <cstring>

namespace {

// Checks the percentile texts by calling the functions directly, with no window or device: raw
// bytes go in and finished strings are compared character by character. Decoded numbers take the
// decimal separator of the locale in force, so a locale has to be set before decoding. Edit names
// tie decoding to the export, which asks a callback for the text belonging to a name. The export
// tests pass callbacks that echo, rewrite or replace that name, so layout is checked apart from
// decoding.
class PercentilDados : public teste::TesteAmbiente {};

// Copies the host's own representation, so this order holds on a little-endian host; destino needs
// four writable bytes but no alignment.
void PorFloat(uint8_t* destino, float valor) { std::memcpy(destino, &valor, 4); }   // least significant byte first

TEST_F(PercentilDados, ValoresDaFaseComSeparadorDoLocale) {
    uint8_t bloco[kBytesBlocoFase] = {};
    // Spelled out as bytes instead of going through PorFloat, so the decoder's byte order is
    // checked against a fixed pattern rather than the host's.
    const uint8_t v[4] = {0x9A, 0x19, 0x66, 0x43};   // 230.1, least significant byte first
    std::memcpy(bloco, v, 4);
    PorFloat(bloco + 4, 312.5f);      // THD, shown × 0.01
    PorFloat(bloco + 8, 50.0f);       // THD_A, shown × 0.01
    PorFloat(bloco + 12, 0.0312f);    // H1, shown × 100
    // Three floats precede the harmonics, so Hn is float n + 2: H40 is float 42, at byte 168, the
    // last of the 43 in a block.
    PorFloat(bloco + 4 * 42, 1.5f);   // H40
    const uint8_t nan[4] = {0x00, 0x00, 0xC0, 0x7F};
    std::memcpy(bloco + 16, nan, 4);   // H2: not a number shows 0

    struct Caso {
        QLocale locale;
        const char *v, *thd, *thda, *h1, *h2, *h40;
    };
    const Caso casos[] = {
        {QLocale(QLocale::Portuguese, QLocale::Brazil), "230,100", "3,125", "0,500", "3,120", "0,000", "150,000"},
        {QLocale::c(), "230.100", "3.125", "0.500", "3.120", "0.000", "150.000"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.locale.name().toStdString());
        // Must be in place before DecodificarFase runs, because the returned fields are already
        // formatted texts.
        teste::LocaleFixo locale(c.locale);
        const FasePercentil f = DecodificarFase(bloco);
        EXPECT_EQ(f.v, QLatin1String(c.v));
        EXPECT_EQ(f.thd, QLatin1String(c.thd));
        EXPECT_EQ(f.thda, QLatin1String(c.thda));
        EXPECT_EQ(f.harmonicas[0], QLatin1String(c.h1));
        EXPECT_EQ(f.harmonicas[1], QLatin1String(c.h2));
        EXPECT_EQ(f.harmonicas[39], QLatin1String(c.h40));
    }
    // Thousands carry no group separator.
    PorFloat(bloco, 2500.0f);
    // No locale is set at this point, so the comma comes from the one in force outside the loop.
    EXPECT_EQ(DecodificarFase(bloco).v, QStringLiteral("2500,000"));
}

TEST_F(PercentilDados, IndicadoresNaOrdemDoBloco) {
    uint8_t b[kBytesIndicadores] = {};
    // Four different values, all exact in binary, so a swapped field shows up and rounding cannot
    // blur the result. The imbalance comes first, then PST of phases 1 to 3, and none is scaled.
    const float valores[4] = {1.25f, 0.5f, 0.75f, 1.0f};
    for (int i = 0; i < 4; ++i)
        PorFloat(b + 4 * i, valores[i]);
    const IndicadoresPercentil r = DecodificarIndicadores(b);
    EXPECT_EQ(r.desequilibrio, QStringLiteral("1,250"));
    EXPECT_EQ(r.pst[0], QStringLiteral("0,500"));
    EXPECT_EQ(r.pst[1], QStringLiteral("0,750"));
    EXPECT_EQ(r.pst[2], QStringLiteral("1,000"));
}

TEST_F(PercentilDados, EstampaEmDoisDigitosHexadecimais) {
    struct Caso {
        uint8_t b[6];
        const char* texto;
    };
    // Bytes become two uppercase hex digits in the order they arrive, with no range check: 0x14
    // gives "14", and 0xAB gives "AB" instead of being rejected as a date.
    const Caso casos[] = {
        {{0x21, 0x03, 0x05, 0x14, 0x07, 0x09}, "21/03/05  14:07:09"},   // BCD reads as decimal
        {{0x99, 0x99, 0x99, 0x99, 0x99, 0x99}, "99/99/99  99:99:99"},
        {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, "FF/FF/FF  FF:FF:FF"},
        {{0x00, 0x0A, 0xAB, 0x01, 0x00, 0xC0}, "00/0A/AB  01:00:C0"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(TextoEstampaPercentil(c.b), QLatin1String(c.texto));
}

TEST_F(PercentilDados, NomesDosEditsPelaRegra) {
    const SemanaPercentil A = SemanaPercentil::Andamento, F = SemanaPercentil::Finalizada;
    // Sheets count from 0 and phases from 1: sheet 2 is "Dia3", and sheet 7 is the weekly one,
    // written "IS" or "ISU" depending on the quantity. The week leads the name except for PST and
    // the stamp, where it follows the quantity.
    EXPECT_EQ(NomeEditPercentil(GrandezaPercentil::THDA, A, 2, 2), QStringLiteral("AndamentoDia3THDA2"));
    EXPECT_EQ(NomeEditPercentil(GrandezaPercentil::PST, F, 7, 1), QStringLiteral("PSTFinalizadaISU1"));
    EXPECT_EQ(NomeEditPercentil(GrandezaPercentil::Desequilibrio, F, 6), QStringLiteral("FinalizadaDesequilibrioTensaoDia7"));
    EXPECT_EQ(NomeEditPercentil(GrandezaPercentil::Estampa, A, 7), QStringLiteral("EstampaTempoAndamentoIS"));
    EXPECT_EQ(NomeEditPercentil(GrandezaPercentil::Harmonica, A, 7, 3, 40), QStringLiteral("AndamentoISU3H40"));
    EXPECT_EQ(NomeEditPercentil(GrandezaPercentil::V, F, 0, 3), QStringLiteral("FinalizadaDia1V3"));
    EXPECT_EQ(NomeEditPercentil(GrandezaPercentil::THD, A, 3, 1), QStringLiteral("AndamentoDia4THD1"));

    // A set drops duplicates, so a repeated name makes the final total fall short. A sheet has 3 ×
    // 43 phase edits, one imbalance, three PST and one stamp, 134 in all, which gives 2 × 8 × 134
    // = 2144 names.
    QSet<QString> todos;
    for (SemanaPercentil s : {A, F})
        for (int folha = 0; folha < kFolhasPercentil; ++folha) {
            const QStringList nomes = NomesEditsFolha(s, folha);
            EXPECT_EQ(nomes.size(), kEditsPorFolha);
            for (const QString& n : nomes)
                todos.insert(n);
        }
    EXPECT_EQ(todos.size(), 2 * kFolhasPercentil * kEditsPorFolha);   // no name twice
}

TEST_F(PercentilDados, MapaDeRegistros) {
    // The bases have to be listed: the steps between days are 300 or 400, and the weekly sheet,
    // last by index, has the lowest register.
    const int andamento[kFolhasPercentil] = {40301, 40601, 41001, 41301, 41601, 42001, 42301, 40001};
    for (int folha = 0; folha < kFolhasPercentil; ++folha) {
        EXPECT_EQ(RegistroFolha(SemanaPercentil::Andamento, folha), andamento[folha]);
        EXPECT_EQ(RegistroFolha(SemanaPercentil::Finalizada, folha), andamento[folha] + 3000);
    }
    EXPECT_EQ(RegistroEstampas(SemanaPercentil::Andamento), 42601);
    EXPECT_EQ(RegistroEstampas(SemanaPercentil::Finalizada), 45601);
    // Phase blocks start 100 registers apart, so phase 3 is at 40301 + 200. Its 43 floats take 86
    // registers, and the indicators follow directly at 40501 + 86 = 40587.
    EXPECT_EQ(RegistroBlocoFase(40301, 3), 40501);
    EXPECT_EQ(RegistroIndicadores(40301), 40587);
}

// ---- Export text ----------------------------------------------------------------------------

CabecalhoPercentil Cabecalho(std::optional<QString> etiqueta = std::nullopt) {
    CabecalhoPercentil c;
    c.serie = 815;
    c.endereco = 1;
    // Absent and empty are different cases: std::nullopt leaves the tag line out, while a null
    // QString still produces one.
    c.etiqueta = std::move(etiqueta);
    c.descricao = QStringLiteral("Quadro geral");
    c.momento = QDateTime(QDate(2021, 3, 5), QTime(14, 7, 9));
    return c;
}

// Each edit shows its own name, so a misplaced edit shows up in the text.
QString PeloNome(const QString& nome) { return nome; }

// Splitting keeps empty pieces, so a text with n line ends gives n + 1 entries, and a trailing
// line end would show as an extra empty one.
QStringList Linhas(const QString& texto) { return texto.split(QStringLiteral("\r\n")); }

TEST_F(PercentilDados, ExportacaoLinhaALinha) {
    const QString texto = TextoExportacaoPercentil(Cabecalho(), SemanaPercentil::Andamento, PeloNome);
    // A bare "\n" would stay hidden inside an entry of Linhas, so the line ends are counted first.
    EXPECT_EQ(texto.count(QLatin1Char('\n')), texto.count(QStringLiteral("\r\n")));
    const QStringList l = Linhas(texto);
    // Five header lines, one banner and 8 sections of 49 make 398. The assertion stops the test
    // here because the fixed indexes below would otherwise run past the list.
    ASSERT_EQ(l.size(), 398);
    const QString d43(43, QLatin1Char('-'));
    EXPECT_EQ(l[0], QStringLiteral("Série: 815"));
    EXPECT_EQ(l[1], QStringLiteral("Endereço: 1"));
    EXPECT_EQ(l[2], QStringLiteral("Descrição: Quadro geral"));
    EXPECT_EQ(l[3], QStringLiteral("Data: 05/03/21"));
    EXPECT_EQ(l[4], QStringLiteral("Hora: 14:07:09"));
    EXPECT_EQ(l[5], QStringLiteral("  ") + QString(40, QLatin1Char('-')) + QStringLiteral("Andamento ") +
                        QString(41, QLatin1Char('-')) + QLatin1Char(' '));
    // A section is a blank line, its title, the phase heading, V, PST, THD, THD_A, imbalance,
    // stamp and 40 harmonics: 9 + 40 = 49 lines.
    EXPECT_EQ(l[6], QStringLiteral(" "));
    EXPECT_EQ(l[7], QLatin1Char(' ') + d43 + QStringLiteral("Dia 1 ") + d43);
    const QString f25 = QStringLiteral("                   Fase ");
    EXPECT_EQ(l[8], QStringLiteral("  ; ") + f25 + QStringLiteral("1; ") + f25 + QStringLiteral("2; ") + f25 +
                        QStringLiteral("3; "));
    // Right-aligns as the value columns do: "AndamentoDia1V1" has 15 characters, so 10 blanks go
    // before it.
    const auto campo = [](const QString& s, int w) { return QString(w - s.size(), QLatin1Char(' ')) + s; };
    EXPECT_EQ(l[9], QStringLiteral("  V; ") + campo(QStringLiteral("AndamentoDia1V1"), 25) + QStringLiteral("; ") +
                        campo(QStringLiteral("AndamentoDia1V2"), 25) + QStringLiteral("; ") +
                        campo(QStringLiteral("AndamentoDia1V3"), 25) + QStringLiteral("; "));
    EXPECT_TRUE(l[10].startsWith(QStringLiteral("  PST U; ")) && l[10].contains(QStringLiteral("PSTAndamentoDia1U2")));
    EXPECT_TRUE(l[11].startsWith(QStringLiteral("  THD U; ")) && l[11].endsWith(QStringLiteral("AndamentoDia1THD3; ")));
    EXPECT_TRUE(l[12].startsWith(QStringLiteral("  THD_A U; ")) && l[12].endsWith(QStringLiteral("AndamentoDia1THDA3; ")));
    // Wider than its field of 10: written whole.
    EXPECT_EQ(l[13], QStringLiteral("  Desequilibrio de Tensão:; AndamentoDesequilibrioTensaoDia1;  "));
    EXPECT_EQ(l[14], QStringLiteral("  Estampa de Tempo:; EstampaTempoAndamentoDia1;  "));
    for (int n = 1; n <= 40; ++n) {
        const QString& linha = l[14 + n];
        SCOPED_TRACE(n);
        EXPECT_TRUE(linha.startsWith(QStringLiteral("  H%1; ").arg(n)));
        // The trailing blanks repeat every ten harmonics: n = 13 gives d = 2 and two blanks, n =
        // 14 gives d = 3 and one.
        const int d = (n - 1) % 10;
        const bool doisBrancos = d <= 2;   // H1-H3, H11-H13, ...
        EXPECT_TRUE(linha.endsWith(QStringLiteral("AndamentoDia1U3H%1;").arg(n) +
                                   (doisBrancos ? QStringLiteral("  ") : QStringLiteral(" "))));
    }
    // 49 lines a section; the last one ends with ";" and no line end.
    EXPECT_EQ(l[6 + 49], QStringLiteral(" "));
    EXPECT_EQ(l[7 + 49], QLatin1Char(' ') + d43 + QStringLiteral("Dia 2 ") + d43);
    // Seven day sections come before the weekly one, so its title is at 7 + 343 = 350 and its H40
    // line at 397, the last index.
    EXPECT_EQ(l[7 + 7 * 49], QLatin1Char(' ') + d43 + QStringLiteral("Indicador Semanal ") + d43);
    EXPECT_TRUE(l.last().startsWith(QStringLiteral("  H40; ")));
    EXPECT_TRUE(l.last().endsWith(QStringLiteral("AndamentoISU3H40;")));
    EXPECT_TRUE(texto.endsWith(QLatin1Char(';')));
}

TEST_F(PercentilDados, ExportacaoFinalizadaEEtiqueta) {
    const QString andamento = TextoExportacaoPercentil(Cabecalho(), SemanaPercentil::Andamento, PeloNome);
    // The finished week reads its own edits; with the same texts the files differ only in the banner.
    const QString finalizada = TextoExportacaoPercentil(Cabecalho(), SemanaPercentil::Finalizada, [](const QString& n) {
        // Turns the requested name into its counterpart in the other week, so both exports receive
        // identical cell texts and can be compared line by line.
        QString s = n;
        return s.replace(QStringLiteral("Finalizada"), QStringLiteral("Andamento"));
    });
    QStringList l = Linhas(finalizada);
    ASSERT_EQ(l.size(), 399);
    // The finished week has an additional blank line before its banner, hence 399 lines instead of
    // 398, and its banner starts with one blank instead of two.
    EXPECT_EQ(l[5], QStringLiteral(" "));
    EXPECT_EQ(l[6], QStringLiteral(" ") + QString(40, QLatin1Char('-')) + QStringLiteral("Finalizada ") +
                        QString(41, QLatin1Char('-')) + QLatin1Char(' '));
    QStringList a = Linhas(andamento);
    a.removeAt(5);
    // The higher index goes first; removing 5 before 6 would shift the banner and delete the wrong
    // line.
    l.removeAt(6);
    l.removeAt(5);
    EXPECT_EQ(a, l);
    // The comparison above cannot notice a finished export asking for names of the week in
    // progress, since the callback leaves those unchanged. Echoing the raw names exposes it.
    EXPECT_FALSE(TextoExportacaoPercentil(Cabecalho(), SemanaPercentil::Finalizada, PeloNome)
                     .contains(QStringLiteral("Andamento")));

    // With the tag line: one line more, right after the address.
    const QStringList t = Linhas(TextoExportacaoPercentil(Cabecalho(QStringLiteral("ABCDE")), SemanaPercentil::Andamento,
                                                          PeloNome));
    ASSERT_EQ(t.size(), 399);
    EXPECT_EQ(t[2], QStringLiteral("Descrição TAG: ABCDE"));
    EXPECT_EQ(t[3], QStringLiteral("Descrição: Quadro geral"));
    // An empty tag still costs a line: 399 for the finished week plus one.
    EXPECT_EQ(Linhas(TextoExportacaoPercentil(Cabecalho(QString()), SemanaPercentil::Finalizada, PeloNome)).size(), 400);
}

TEST_F(PercentilDados, CamposVaziosELongos) {
    const QString longo(30, QLatin1Char('x'));
    const QString estampa = QStringLiteral("21/03/05  14:07:09");
    const QStringList l = Linhas(TextoExportacaoPercentil(Cabecalho(), SemanaPercentil::Andamento, [&](const QString& n) {
        // One cell is wider than its field, one holds a real stamp and the others are empty, so
        // padding and overflow are seen in the same text.
        if (n == QLatin1String("AndamentoDia1V2"))
            return longo;
        if (n == QLatin1String("EstampaTempoAndamentoDia1"))
            return estampa;
        return QString();
    }));
    const QString v25(25, QLatin1Char(' '));
    // The 30 characters are not cut to 25; the columns after them shift, but the semicolons still
    // separate the fields.
    EXPECT_EQ(l[9], QStringLiteral("  V; ") + v25 + QStringLiteral("; ") + longo + QStringLiteral("; ") + v25 +
                        QStringLiteral("; "));
    // An empty imbalance still fills its field of 10 with blanks.
    EXPECT_EQ(l[13], QStringLiteral("  Desequilibrio de Tensão:; ") + QString(10, QLatin1Char(' ')) + QStringLiteral(";  "));
    // The stamp's 18 characters go in without padding, unlike the phase values in their 25
    // columns.
    EXPECT_EQ(l[14], QStringLiteral("  Estampa de Tempo:; ") + estampa + QStringLiteral(";  "));
    EXPECT_EQ(l[15], QStringLiteral("  H1; ") + v25 + QStringLiteral("; ") + v25 + QStringLiteral("; ") + v25 +
                         QStringLiteral(";  "));
}

} // namespace
