// The download's own rules that need no device: checksum, record size, control blocks,
// channel layouts and the resume scan.
#include "massmemory/DownloadMM.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(DownloadMM, ChecksumSomaOitoBits) {
    const uint8_t ff02[] = {0xFF, 0x02};
    EXPECT_EQ(ChecksumMM(ff02, 2), 0x01);
    EXPECT_EQ(ChecksumMM(ff02, 0), 0x00);
    EXPECT_EQ(ChecksumMM(ff02, -3), 0x00);
    const uint8_t tres[] = {0x10, 0x20, 0x30};
    EXPECT_EQ(ChecksumMM(tres, 2), 0x30);
}

TEST(DownloadMM, LarguraETamanhoDoRegistro) {
    struct Caso {
        int modelo, firmware, largura;
    };
    const Caso casos[] = {{128, 0, 3},  {146, 0, 3},  {160, 0, 3},  {176, 87, 3}, {176, 88, 4},
                          {242, 59, 3}, {242, 60, 4}, {247, 60, 4}, {243, 1, 4},  {244, 1, 4}};
    for (const Caso& c : casos)
        EXPECT_EQ(LarguraValorMM(c.modelo, c.firmware), c.largura) << c.modelo << " fw " << c.firmware;
    // 5 stamp bytes, the values and the checksum, rounded up to registers.
    EXPECT_EQ(TamanhoRegistroMM(10, 3), 18);   // 30 + 6 = 36 bytes
    EXPECT_EQ(TamanhoRegistroMM(3, 3), 8);     // 9 + 1 pad + 6 = 16 bytes
    EXPECT_EQ(TamanhoRegistroMM(20, 4), 43);
}

TEST(DownloadMM, BlocosDeControlePorFamilia) {
    const uint8_t classico[] = {5, 10, 0x01, 0x02, 0x03, 0x04, 0x00, 0x03};
    ControleMM c = LerControleMM(FamiliaMM::Classica, classico);
    EXPECT_EQ(c.blocos, 5);
    EXPECT_EQ(c.canais, 10);
    EXPECT_EQ(c.total, 0x01020304);
    EXPECT_EQ(c.primeiro, 3);

    const uint8_t serie242[] = {0x01, 0x02, 20, 0x01, 0x00, 0x05, 0x00, 0x07, 0x02, 0x00};
    c = LerControleMM(FamiliaMM::Serie242, serie242);
    EXPECT_EQ(c.blocos, 0x0102);
    EXPECT_EQ(c.canais, 20);
    EXPECT_EQ(c.total, 0x010005);
    EXPECT_EQ(c.primeiro, 7);
    EXPECT_EQ(c.porBloco, 0x0200);
    EXPECT_EQ(CanaisControleMM(FamiliaMM::Serie242, serie242), 20);

    const uint8_t r128[] = {0x34, 0x12, 0, 0};
    EXPECT_EQ(LerControleMM(FamiliaMM::Registros128, r128).total, 0x1234);
    EXPECT_EQ(FamiliaDownloadMM(128), FamiliaMM::Registros128);
    EXPECT_EQ(FamiliaDownloadMM(148), FamiliaMM::Classica);
    EXPECT_EQ(FamiliaDownloadMM(176), FamiliaMM::NG);
    EXPECT_EQ(FamiliaDownloadMM(250), FamiliaMM::Serie242);
}

// Block counts for the scan; every read is logged.
struct Blocos {
    std::vector<int32_t> contagens;
    std::vector<int> lidos;
    int32_t operator()(int b) {
        lidos.push_back(b);
        return contagens.at(static_cast<size_t>(b));
    }
};

TEST(DownloadMM, RetomadaProcuraOBlocoEOIndice) {
    // First block 1, three blocks of 3, four rows shown: block 2, index 1.
    Blocos b{{3, 3, 3}, {}};
    RetomadaMM r = ProcurarRetomadaMM(4, 1, 3, std::ref(b));
    EXPECT_TRUE(r.dentro);
    EXPECT_EQ(r.bloco, 2);
    EXPECT_EQ(r.indice, 1);
    EXPECT_EQ(r.contagem, 3);
    EXPECT_EQ(b.lidos, (std::vector<int>{1, 2}));

    // Ending at a block boundary: the download enters the next block, wrapping to 0.
    Blocos c{{3, 3, 3}, {}};
    r = ProcurarRetomadaMM(6, 1, 3, std::ref(c));
    EXPECT_FALSE(r.dentro);
    EXPECT_EQ(r.bloco, 0);
    EXPECT_EQ(r.entradas, 2);

    // An empty block is passed over.
    Blocos d{{2, 0, 2}, {}};
    r = ProcurarRetomadaMM(3, 0, 3, std::ref(d));
    EXPECT_TRUE(r.dentro);
    EXPECT_EQ(r.bloco, 2);
    EXPECT_EQ(r.indice, 1);
}

TEST(DownloadMM, RetomadaParaAposUmaVoltaOuNaFalha) {
    // The blocks hold 3 records, the grid shows 5: one turn and the scan gives up.
    Blocos b{{1, 0, 2}, {}};
    RetomadaMM r = ProcurarRetomadaMM(5, 0, 3, std::ref(b));
    EXPECT_TRUE(r.esgotado);
    EXPECT_EQ(b.lidos, (std::vector<int>{0, 1, 2}));

    Blocos todos{{0, 0}, {}};
    EXPECT_TRUE(ProcurarRetomadaMM(1, 0, 2, std::ref(todos)).esgotado);

    Blocos falha{{3, -2, 3}, {}};
    r = ProcurarRetomadaMM(5, 0, 3, std::ref(falha));
    EXPECT_EQ(r.erro, -2);
    EXPECT_FALSE(r.dentro);

    // A first block the device does not have: refused before any count is read.
    Blocos fora{{3, 3, 3}, {}};
    r = ProcurarRetomadaMM(5, 3, 3, std::ref(fora));
    EXPECT_TRUE(r.foraDoAnel);
    EXPECT_TRUE(fora.lidos.empty());
}

TEST(DownloadMM, ControleRecusado) {
    struct Caso {
        const char* nome;
        FamiliaMM familia;
        std::vector<uint8_t> bloco;
        bool recusado;
    };
    const Caso casos[] = {
        {"NG aceito", FamiliaMM::NG, {131, 2, 0, 0, 0, 5, 0, 130}, false},
        {"NG, primeiro bloco 190 de 131", FamiliaMM::NG, {131, 2, 0, 0, 0, 5, 0, 190}, true},
        {"NG, primeiro igual à contagem", FamiliaMM::NG, {131, 2, 0, 0, 0, 5, 0, 131}, true},
        {"NG vazio: o primeiro bloco não importa", FamiliaMM::NG, {0, 2, 0, 0, 0, 0, 0, 0}, false},
        {"NG, 51 canais", FamiliaMM::NG, {1, 51, 0, 0, 0, 1, 0, 0}, true},
        {"clássica, primeiro bloco 3 de 3", FamiliaMM::Classica, {3, 2, 0, 0, 0, 5, 0, 3}, true},
        {"242, primeiro bloco 1 de 2", FamiliaMM::Serie242, {0, 2, 3, 0, 0, 5, 0, 1, 0, 4}, false},
        {"242, primeiro bloco 2 de 2", FamiliaMM::Serie242, {0, 2, 3, 0, 0, 5, 0, 2, 0, 4}, true},
        {"128: sem blocos", FamiliaMM::Registros128, {5, 0, 0, 0, 0, 0}, false},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(ControleRecusadoMM(c.familia, c.bloco.data()), c.recusado) << c.nome;
}

TEST(DownloadMM, CanaisPorLeiaute) {
    // 160: interval 900, codes 2, 4, end, 10, 12: the codes after the end count as ends.
    const uint8_t ng[] = {0x03, 0x84, 0, 2, 0, 4, 0xFF, 0xFF, 0, 10, 0, 12, 0, 14, 0, 16, 0, 18, 0, 20, 0, 22};
    CanaisLidosMM c = DecodificarCanaisMM(160, 0, false, ng, 11);
    EXPECT_EQ(c.intervalo, 900);
    EXPECT_EQ(c.quantidade, 10);
    EXPECT_EQ(c.curtos[1], QStringLiteral("U"));
    EXPECT_EQ(c.curtos[2], QStringLiteral("UFF 1-2"));
    for (int i = 3; i <= 10; ++i) {
        EXPECT_TRUE(c.curtos[i].isEmpty()) << i;
        EXPECT_EQ(c.titulos[i], QStringLiteral("0")) << i;
    }
    // Second bank: low byte first.
    const uint8_t b[] = {0x84, 0x03, 2, 0, 34, 0, 0xFF, 0xFF, 2, 0};
    c = DecodificarCanaisMM(176, 50, true, b, 5);
    EXPECT_EQ(c.intervalo, 900);
    EXPECT_EQ(c.curtos[1], QStringLiteral("U"));
    EXPECT_EQ(c.curtos[2], QStringLiteral("P"));
    EXPECT_TRUE(c.curtos[4].isEmpty());
    // The older meters: one byte a code; 128 keeps its interval low byte first.
    const uint8_t antigo[] = {0x84, 0x03, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20};
    EXPECT_EQ(DecodificarCanaisMM(128, 0, false, antigo, 4).intervalo, 900);
    c = DecodificarCanaisMM(146, 0, false, antigo, 6);
    EXPECT_EQ(c.intervalo, 33795);
    EXPECT_EQ(c.curtos[10], QStringLiteral("U3"));
    EXPECT_EQ(c.titulos[1], QStringLiteral("U: Tensão Trifásica (V)"));
    EXPECT_EQ(LeiauteConfiguracaoMM(176, 70, false).registros, 21);
    EXPECT_EQ(LeiauteConfiguracaoMM(176, 50, true).registro, 43421);
    EXPECT_EQ(LeiauteConfiguracaoMM(128, 0, false).registros, 4);
}

} // namespace
