// The supervision programming without widgets: quantity lists and positions, the register
// image built from and decoded into the programming state, the quantity limits and the
// number entry rules in both decimal notations.
#include "support/AmbienteTeste.h"

#include "supervision/ImagemSupervisao.h"

#include <QLocale>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

using Imagem = std::array<uint8_t, kTamanhoImagemSupervisao>;

// Adds nothing to its base class. The functions under test work on global arrays such as
// CodigosGrandeza and ValorAlarme, so a test fills the entries it relies on before it builds an
// image.
class ImagemSupervisaoTeste : public teste::TesteAmbiente {};

// The group is 1-based, as in the functions under test, while the array index starts at 0. The
// whole group is zeroed first, so {3, 8} gives 3, 8 and ten zeros whatever an earlier case left.
// The list is not checked for length: more than kAlarmesGrupo codes would write past the group's
// row.
void DefinirCodigos(int grupo, std::initializer_list<uint8_t> codigos) {
    std::memset(CodigosGrandeza[grupo - 1], 0, kAlarmesGrupo);
    int k = 0;
    for (uint8_t c : codigos)
        CodigosGrandeza[grupo - 1][k++] = c;
}

// Returns all twelve entries with the zeros of disabled alarms, so a comparison has to spell those
// zeros out.
std::vector<uint8_t> Codigos(int grupo) {
    return std::vector<uint8_t>(CodigosGrandeza[grupo - 1], CodigosGrandeza[grupo - 1] + kAlarmesGrupo);
}

// The start is a byte offset, not a register number. Register r begins at byte 2 * (r - 48001), so
// 48007 is byte 12. The range is not checked against the image size.
std::vector<uint8_t> Bytes(const Imagem& imagem, int inicio, int quantidade) {
    return std::vector<uint8_t>(imagem.begin() + inicio, imagem.begin() + inicio + quantidade);
}

// Options and release values come in as arguments, while codes and alarm numbers are taken from
// the global arrays. A caller therefore has to set those arrays before the call. The 0xAA fill
// would show up in a comparison if the builder left a byte alone.
Imagem Montar(const OpcoesSupervisao& opcoes = {}, int freq = 0, int timer = 0) {
    Imagem imagem;
    imagem.fill(0xAA);   // every byte is written
    MontarImagemSupervisao(opcoes, freq, timer, imagem.data());
    return imagem;
}

// ---- Quantity lists ---------------------------------------------------------------------------

TEST_F(ImagemSupervisaoTeste, ListasPorTipoDeLigacaoEPosicaoDeCadaCodigo) {
    // The codes stand in list order, so the index of a code in this vector is also the position
    // expected from PosicaoGrandeza.
    struct Caso {
        int tl;
        std::vector<int> codigos;
        const char* item1;   // nullptr: code 1 not offered
        const char* item2;
    };
    const std::vector<int> todos = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21};
    // Differs from the full list by code 4 alone, which moves every code from 5 upwards one
    // position down: code 5 is at 4 here.
    const std::vector<int> semIn = {0, 1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21};
    const Caso casos[] = {
        {0, todos, "01 - SobUFF/UFN", "02 - SubUFF/UFN"},
        {1, semIn, "01 - SobUFN", "02 - SubUFN"},
        {2, {0, 1, 2, 3, 5, 6, 7, 8, 13, 15, 17, 19, 20, 21}, "01 - SobUFN", "02 - SubUFN"},
        {3, {0, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 16, 18, 20, 21}, nullptr, nullptr},
        {48, semIn, "01 - SobUFF", "02 - SubUFF"},
        {49, semIn, "01 - SobUFF", "02 - SubUFF"},
        {7, todos, "01 - SobUFF/UFN", "02 - SubUFF/UFN"},
    };
    // In the complete list the position equals the code, which lets the loop below use it as a
    // table from code to text.
    const QStringList completa = ListaGrandezasCompleta();
    ASSERT_EQ(completa.size(), 22);
    EXPECT_EQ(completa.first(), QStringLiteral("00 - Desabilitado"));
    EXPECT_EQ(completa[11], QStringLiteral("11 - SobI0"));
    EXPECT_EQ(completa.last(), QStringLiteral("21 - SobTHDI"));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tl);
        const QStringList lista = ListaGrandezas(c.tl);
        // Stops the test on a wrong size, because the loop indexes c.codigos with positions of the
        // other list.
        ASSERT_EQ(lista.size(), static_cast<qsizetype>(c.codigos.size()));
        for (int i = 0; i < lista.size(); ++i) {
            uint8_t codigo = 0;
            // The code is read back from the entry's text. It is asserted because the code then
            // serves as an index into the complete list.
            ASSERT_TRUE(CodigoDoItem(lista[i], codigo));
            EXPECT_EQ(codigo, c.codigos[i]);
            // Apart from codes 1 and 2 every entry has the full list's text.
            if (codigo > 2 || codigo == 0) {
                EXPECT_EQ(lista[i], completa[codigo]);
            }
            // The position is exact for every code the list offers.
            EXPECT_EQ(PosicaoGrandeza(c.tl, codigo), i) << int(codigo);
        }
        // Type 3 offers neither code 1 nor 2. Its positions 1 and 2 hold codes 5 and 6, so there
        // is no voltage text to compare.
        if (c.item1) {
            EXPECT_EQ(lista[1], QString::fromUtf8(c.item1));
            EXPECT_EQ(lista[2], QString::fromUtf8(c.item2));
        }
    }
    // Fixed positions that can be counted by hand: type 3 goes from 0 straight to 5, so 5 is at 1,
    // and type 2 lists 0, 1, 2, 3, 5, 6, 7, 8 before 13, so 13 is at 8.
    EXPECT_EQ(PosicaoGrandeza(3, 5), 1);
    EXPECT_EQ(PosicaoGrandeza(3, 21), 14);
    EXPECT_EQ(PosicaoGrandeza(2, 13), 8);
}

// ---- Building the image ------------------------------------------------------------------------

TEST_F(ImagemSupervisaoTeste, BitsDasGrandezasNaImagem) {
    // Group 1 uses the low nibble of bytes 0 to 5 and group 2 the high nibble. Codes 1 to 4 are
    // bits 0 to 3 of byte 0, 5 to 8 byte 1, 9 to 11 byte 2, 12 to 15 byte 3, 16 to 19 byte 4, and
    // 20 and 21 byte 5. Group 1 code 1 with group 2 code 2 gives 0x01 | 0x20 = 0x21.
    struct Caso {
        const char* nome;
        std::initializer_list<uint8_t> grupo1, grupo2;
        std::vector<uint8_t> bytes;   // 0 to 5
    };
    const Caso casos[] = {
        {"tudo desabilitado", {}, {}, {0, 0, 0, 0, 0, 0}},
        {"um código de cada byte", {1, 5, 9, 12, 16, 20, 21}, {2}, {0x21, 0x01, 0x01, 0x01, 0x01, 0x03}},
        {"SobI e SobDS no grupo 1, SobTHDI no 2", {3, 8}, {21}, {0x04, 0x08, 0x00, 0x00, 0x00, 0x20}},
        {"alarme 3 com código 2 não marca", {1, 2, 2}, {}, {0x03, 0, 0, 0, 0, 0}},
        {"código acima de 21 não marca", {1, 22}, {}, {0x01, 0, 0, 0, 0, 0}},
        {"alarme 1 desabilitado, o 2 ainda marca", {0, 5}, {0, 9}, {0x00, 0x01, 0x10, 0, 0, 0}},
        {"os maiores códigos de cada byte", {4, 8, 11, 15, 19, 21}, {4, 8, 11, 15, 19, 21},
         {0x88, 0x88, 0x44, 0x88, 0x88, 0x22}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Both groups are set for each case, an empty list included, since the arrays keep the
        // codes of the case before.
        DefinirCodigos(1, c.grupo1);
        DefinirCodigos(2, c.grupo2);
        const Imagem imagem = Montar();
        EXPECT_EQ(Bytes(imagem, 0, 6), c.bytes);
    }
    // Alarm 1 disabled clears its group's nibbles of whatever the image held before.
    DefinirCodigos(1, {});
    DefinirCodigos(2, {3});
    uint8_t imagem[6] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    // The first argument is the alarm, not the group: one call handles alarm 1 of both groups.
    // Group 1 is disabled and loses its low nibbles, while group 2 has code 3 and keeps its high
    // nibbles, hence 0xF0. With group 2 disabled as well, the second call clears the rest.
    MarcarGrandezasAlarme(1, CodigosGrandeza, imagem);
    EXPECT_EQ(std::vector<uint8_t>(imagem, imagem + 6), (std::vector<uint8_t>{0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0}));
    DefinirCodigos(2, {});
    MarcarGrandezasAlarme(1, CodigosGrandeza, imagem);
    EXPECT_EQ(std::vector<uint8_t>(imagem, imagem + 6), std::vector<uint8_t>(6, 0));
}

TEST_F(ImagemSupervisaoTeste, OpcoesLiberacaoEFloatsNaImagem) {
    using E = EscolhaPar;
    // In the order of the initializer, the first buttons of the four pairs are worth 0x10, 0x04,
    // 0x01 and 0x02. First, first, first, second gives 0x10 + 0x04 + 0x01 = 0x15. Segunda and
    // Nenhuma both leave the bit at 0, so the byte can't tell them apart.
    struct Caso {
        OpcoesSupervisao opcoes;
        uint8_t byte6;
    };
    const Caso casos[] = {
        {{E::Primeira, E::Primeira, E::Primeira, E::Segunda}, 0x15},
        {{E::Primeira, E::Segunda, E::Segunda, E::Primeira}, 0x12},
        {{E::Segunda, E::Segunda, E::Segunda, E::Segunda}, 0x00},
        {{E::Nenhuma, E::Nenhuma, E::Primeira, E::Nenhuma}, 0x01},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(int(c.byte6));
        const Imagem imagem = Montar(c.opcoes);
        EXPECT_EQ(imagem[6], c.byte6);
        EXPECT_EQ(imagem[7], 0);
    }

    // The first index is the group and the second the alarm, both from 0. The three entries are
    // the first value of group 1, the first delay of group 2 and the last hysteresis of group 2.
    ValorAlarme[0][0] = 220.0f;
    RetardoAlarme[1][0] = 0.4f;
    HistereseAlarme[1][11] = 1.0f;
    const Imagem imagem = Montar({}, 60, 120);
    // Release values are 16-bit words with the high byte first: 60 is 0x003C and 120 is 0x0078.
    // The floats that follow are stored the other way round, lowest byte first: 220.0f is
    // 0x435C0000 and goes out as 00 00 5C 43.
    EXPECT_EQ(Bytes(imagem, 8, 4), (std::vector<uint8_t>{0x00, 0x3C, 0x00, 0x78}));
    // Registers 48007/48008: 0x0000, 0x5C43.
    EXPECT_EQ(Bytes(imagem, 12, 4), (std::vector<uint8_t>{0x00, 0x00, 0x5C, 0x43}));
    // Registers 48103/48104: 0xCDCC, 0xCC3E.
    const int delay = 2 * (48103 - 48001);
    // Byte 204 is float number (204 - 12) / 4 = 48. Each group has twelve values, twelve delays
    // and twelve hystereses, so group 2 starts at float 36 and its delays at 48.
    EXPECT_EQ(Bytes(imagem, delay, 4), (std::vector<uint8_t>{0xCD, 0xCC, 0xCC, 0x3E}));
    // The last float fills registers 48149/48150.
    EXPECT_EQ(Bytes(imagem, 2 * (48149 - 48001), 4), (std::vector<uint8_t>{0x00, 0x00, 0x80, 0x3F}));
    // Only the low 16 bits of a release value go out.
    EXPECT_EQ(Bytes(Montar({}, 0x12345, -1), 8, 4), (std::vector<uint8_t>{0x23, 0x45, 0xFF, 0xFF}));
}

// ---- Decoding ----------------------------------------------------------------------------------

TEST_F(ImagemSupervisaoTeste, DecodificacaoDaImagem) {
    Imagem imagem{};
    const uint8_t mapas[] = {0x21, 0x01, 0x01, 0x01, 0x01, 0x03};
    std::memcpy(imagem.data(), mapas, 6);
    // 0x17 is 0x10 + 0x04 + 0x02 + 0x01, the first button of all four pairs. Byte 7 is filled with
    // ones to show that decoding ignores it.
    imagem[6] = 0x17;
    imagem[7] = 0xFF;
    imagem[8] = 0x00;
    imagem[9] = 0x3C;
    imagem[10] = 0xFF;   // -5 as a signed word
    imagem[11] = 0xFB;
    const float valores[] = {60.0f, 0.4f, 2.5f};
    std::memcpy(imagem.data() + 12, &valores[0], 4);                   // group 1 value of alarm 1
    std::memcpy(imagem.data() + 12 + 4 * 48, &valores[1], 4);          // group 2 delay of alarm 1
    std::memcpy(imagem.data() + 12 + 4 * 71, &valores[2], 4);          // group 2 hysteresis of alarm 12
    // The bytes are lowest first: 0x7F800000 is infinity and 0xFFC00001 a NaN. They go to the
    // values of alarms 2 and 3 of group 1, and decoding turns both into 0.
    const uint8_t infinito[] = {0x00, 0x00, 0x80, 0x7F};
    const uint8_t nan[] = {0x01, 0x00, 0xC0, 0xFF};
    std::memcpy(imagem.data() + 12 + 4 * 1, infinito, 4);
    std::memcpy(imagem.data() + 12 + 4 * 2, nan, 4);
    // The slots start at 9 and the positions at 7, so the zeros and codes found afterwards must
    // have been written by the decoder rather than left from before.
    ValorAlarme[0][1] = ValorAlarme[0][2] = 9;
    std::memset(PosicoesGrandeza, 7, sizeof PosicoesGrandeza);

    // The options come back as the result. Codes, positions, release values and alarm numbers are
    // written to the globals.
    const OpcoesSupervisao o = DecodificarImagemSupervisao(imagem.data());
    EXPECT_EQ(Codigos(1), (std::vector<uint8_t>{1, 5, 9, 12, 16, 20, 21, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Codigos(2), (std::vector<uint8_t>{2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    for (int g = 0; g < kGruposSupervisao; ++g)
        EXPECT_EQ(std::memcmp(PosicoesGrandeza[g], CodigosGrandeza[g], kAlarmesGrupo), 0);
    EXPECT_EQ(o.houveAlarme, EscolhaPar::Primeira);
    EXPECT_EQ(o.faseFase, EscolhaPar::Primeira);
    EXPECT_EQ(o.nfRele1, EscolhaPar::Primeira);
    EXPECT_EQ(o.nfRele2, EscolhaPar::Primeira);
    EXPECT_EQ(RetardoFreq, 60.0f);
    EXPECT_EQ(RetardoTimer, -5.0f);
    EXPECT_EQ(ValorAlarme[0][0], 60.0f);
    EXPECT_EQ(ValorAlarme[0][1], 0.0f);
    EXPECT_EQ(ValorAlarme[0][2], 0.0f);
    EXPECT_EQ(RetardoAlarme[1][0], 0.4f);
    EXPECT_EQ(HistereseAlarme[1][11], 2.5f);

    // Rebuilt from the decoded state, the image drops the bits that carry nothing.
    const Imagem reconstruida = Montar(o, 60, -5);
    EXPECT_EQ(Bytes(reconstruida, 0, 6), Bytes(imagem, 0, 6));
    EXPECT_EQ(reconstruida[6], 0x17);
    EXPECT_EQ(reconstruida[7], 0);
    EXPECT_EQ(Bytes(reconstruida, 12, 4), Bytes(imagem, 12, 4));

    // Byte 6 clear selects the second button of every pair.
    const OpcoesSupervisao nenhum = OpcoesDoByte(0xE8);
    for (EscolhaPar e : {nenhum.houveAlarme, nenhum.faseFase, nenhum.nfRele1, nenhum.nfRele2})
        EXPECT_EQ(e, EscolhaPar::Segunda);
}

// Byte 2 has codes for three bits per nibble and byte 5 for two, so 0x88 and 0xCC there name no
// code. With every bit set a group has 21 codes for twelve alarms; the lowest twelve are taken in
// ascending order and the rest dropped.
TEST_F(ImagemSupervisaoTeste, MapaComMaisDeDozeBitsOuBitsSemCodigo) {
    struct Caso {
        const char* nome;
        std::vector<uint8_t> bytes;
        std::vector<uint8_t> grupo1, grupo2;
    };
    const Caso casos[] = {
        {"código 1 nos dois grupos", {0x11, 0, 0, 0, 0, 0}, {1}, {1}},
        {"3, 8, 12 e 21", {0x04, 0x08, 0x00, 0x01, 0x00, 0x02}, {3, 8, 12, 21}, {}},
        {"bits sem código", {0x00, 0x00, 0x88, 0x00, 0x00, 0xCC}, {}, {}},
        {"todos os bits: os 12 menores", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        uint8_t g1[kAlarmesGrupo], g2[kAlarmesGrupo];
        // The extractor has to write zeros after the last code. An entry it skipped would still
        // hold 0xEE and differ from the padded expectation.
        std::memset(g1, 0xEE, sizeof g1);
        ExtrairCodigosGrupo(1, c.bytes.data(), g1);
        ExtrairCodigosGrupo(2, c.bytes.data(), g2);
        std::vector<uint8_t> e1 = c.grupo1, e2 = c.grupo2;
        e1.resize(kAlarmesGrupo, 0);
        e2.resize(kAlarmesGrupo, 0);
        EXPECT_EQ(std::vector<uint8_t>(g1, g1 + kAlarmesGrupo), e1);
        EXPECT_EQ(std::vector<uint8_t>(g2, g2 + kAlarmesGrupo), e2);
    }
}

// ---- Limits ------------------------------------------------------------------------------------

TEST_F(ImagemSupervisaoTeste, LimitesPorGrandeza) {
    struct Caso {
        uint8_t codigo;
        float valor;
        bool fora;
    };
    // Limits are compared as floats and the limit itself is allowed. Near 75000 floats are 1/128
    // apart, so 74999.001f is stored as 74999.0 and passes, while 74999.01f becomes 74999.0078125
    // and fails. Near 1e9 the step is 64: 999999100.0f becomes 999999104. Codes 5 and 6 also have
    // a lower bound, 44, so 0 is out of range for them.
    const Caso casos[] = {
        {3, 74999.0f, false}, {3, 74999.01f, true}, {3, 74999.001f, false}, {11, 80000.0f, true},
        {13, 1.0f, false},    {12, 1.01f, true},    {21, 100.0f, false},    {20, 100.5f, true},
        {5, 44.0f, false},    {6, 72.0f, false},    {5, 43.9f, true},       {6, 72.1f, true},
        {5, 0.0f, true},      {1, 4999995.0f, false}, {10, 4999996.0f, true}, {7, 999999040.0f, false},
        {8, 999999100.0f, true}, {14, 3.7e11f, false}, {19, 3.8e11f, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << int(c.codigo) << " " << c.valor);
        const LimiteGrandeza* l = LimiteDaGrandeza(c.codigo);
        // Codes without a quantity, such as 0 and 22, give a null pointer, so the result is
        // checked before it is dereferenced.
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(ValorForaDoLimite(*l, c.valor), c.fora);
        // Every marker lies beyond its limit.
        EXPECT_TRUE(ValorForaDoLimite(*l, static_cast<float>(l->marcador)));
    }
    EXPECT_EQ(LimiteDaGrandeza(0), nullptr);
    EXPECT_EQ(LimiteDaGrandeza(22), nullptr);
}

// ---- Number entry ------------------------------------------------------------------------------

TEST_F(ImagemSupervisaoTeste, TextoParaNumeroNasDuasNotacoes) {
    struct Caso {
        const char* texto;
        bool ponto;        // accepted with "." as the separator
        bool virgula;      // accepted with ","
        float valor;
    };
    // Blanks around the number are accepted, a blank inside is not. 1E39 is a valid double but
    // exceeds the largest float, about 3.4E38, and 1E400 exceeds even a double.
    const Caso casos[] = {
        {"-5", true, true, -5.0f},
        {"1E3", true, true, 1000.0f},
        {"1e-2", true, true, 0.01f},
        {"  42  ", true, true, 42.0f},
        {"+7", true, true, 7.0f},
        {"2.5", true, false, 2.5f},
        {"2,5", false, true, 2.5f},
        {"3.4E38", true, false, 3.4e38f},
        {"-0", true, true, -0.0f},
        {"", false, false, 0},
        {"-", false, false, 0},
        {"abc", false, false, 0},
        {"1.2.3", false, false, 0},
        {"1E39", false, false, 0},
        {"-1E39", false, false, 0},
        {"1E400", false, false, 0},
        {"inf", false, false, 0},
        {"nan", false, false, 0},
        {"1 000", false, false, 0},
        {"1E", false, false, 0},
    };
    for (const bool ponto : {true, false}) {
        teste::LocaleFixo locale(ponto ? QLocale::c() : QLocale(QLocale::Portuguese, QLocale::Brazil));
        for (const Caso& c : casos) {
            SCOPED_TRACE(testing::Message() << "\"" << c.texto << "\" " << (ponto ? "ponto" : "vírgula"));
            // A rejected text must leave the output variable alone; the 123 makes a stray write
            // visible.
            float valor = 123.0f;
            const bool aceito = TextoParaFloat(QString::fromLatin1(c.texto), valor);
            ASSERT_EQ(aceito, ponto ? c.ponto : c.virgula);
            if (aceito) {
                EXPECT_EQ(valor, c.valor);
                // -0.0f and 0.0f compare equal, so the sign of "-0" needs its own check.
                EXPECT_EQ(std::signbit(valor), std::signbit(c.valor));
            } else {
                EXPECT_EQ(valor, 123.0f);
            }
        }
    }
}

TEST_F(ImagemSupervisaoTeste, FormaGeralDosNumeros) {
    struct Caso {
        double valor;
        const char* ponto;
    };
    // At most 15 significant digits are shown, so 0.1f widened to double reads 0.100000001490116.
    // Plain notation reaches up to 999999999999999 and down to 0.00001; 1e15 and 0.000001 switch
    // to an exponent without plus sign or leading zeros.
    const Caso casos[] = {
        {5, "5"},
        {100, "100"},
        {0, "0"},
        {static_cast<double>(0.1f), "0.100000001490116"},
        {99999.999, "99999.999"},
        {999999999999.99, "999999999999.99"},
        {9.999, "9.999"},
        {1e15, "1E15"},
        {1.5e20, "1.5E20"},
        {999999999999999.0, "999999999999999"},
        {0.00001, "0.00001"},
        {0.000001, "1E-6"},
        {0.00012, "0.00012"},
        {-2.5, "-2.5"},
        {1234567.0f, "1234567"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.ponto);
        {
            teste::LocaleFixo c_(QLocale::c());
            EXPECT_EQ(TextoGeral(c.valor), QString::fromLatin1(c.ponto));
        }
        // Only the decimal separator may differ from the text above. 1234567 therefore has to stay
        // without the thousands points that this locale normally uses.
        teste::LocaleFixo pt(QLocale(QLocale::Portuguese, QLocale::Brazil));
        EXPECT_EQ(TextoGeral(c.valor), QString::fromLatin1(c.ponto).replace(QLatin1Char('.'), QLatin1Char(',')));
    }
}

} // namespace
