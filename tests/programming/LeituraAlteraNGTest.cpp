// The analysers' opening reads against the simulated device: which registers each model
// reads, where, and how a failing read stops the opening.
#include "AlteraNGTeste.h"

#include "programming/EscritaAlteraNG.h"
#include "programming/LeituraAlteraNG.h"
#include "programming/RegrasAlteraOld.h"

#include <gtest/gtest.h>

namespace alteraold_teste {
namespace {

using namespace alteracao_ng;

// Runs LerAnalisador and the write functions against a simulated meter and judges them by what
// they return and by the requests the simulator recorded. The opening tests fill the meter through
// Analisador, then ask Leu whether a register was requested; the write tests start from Preparar
// and look at the function 16 bytes through Escritas. The record accumulates, so a test that reads
// several times clears it before each pass.
class LeituraAlteraNG : public AlteraNG {};

TEST_F(LeituraAlteraNG, Modelo160SemFlickerNemPercentil) {
    Simulador& sim = Analisador(160, 3, 10);
    const LeituraAnalisador l = LerAnalisador(kUnidade, 160, 3, 10);
    EXPECT_EQ(l.falha, EtapaLeitura::Nenhuma);
    // The success checked above makes a missing read mean a skipped step rather than an opening
    // cut short.
    EXPECT_FALSE(Leu(sim, 42201));
    EXPECT_FALSE(Leu(sim, 40061));
    EXPECT_FALSE(l.percentilLido);
    EXPECT_FALSE(l.tagLida);
    EXPECT_TRUE(l.bits.freq60);
    EXPECT_FLOAT_EQ(l.tensaoNominal, 13800.0f);
    EXPECT_FLOAT_EQ(l.eventos[2], 110.0f);
    EXPECT_FLOAT_EQ(l.adequadaSup, 253.0f);
    EXPECT_FLOAT_EQ(l.criticaInf, 190.0f);
    EXPECT_FLOAT_EQ(l.tp, 1.0f);
    EXPECT_EQ(l.tl, 48);
    EXPECT_EQ(l.ti, 10);
}

TEST_F(LeituraAlteraNG, SubModelo20LeNoBanco41) {
    Simulador& sim = Analisador(161, 20, 39);
    for (const int firmware : {39, 40}) {
        SCOPED_TRACE(firmware);
        // Without this, the read of 41001 made with firmware 39 would still be on record in the
        // pass for 40.
        sim.LimparRequisicoes();
        const LeituraAnalisador l = LerAnalisador(kUnidade, 161, 20, firmware);
        EXPECT_EQ(l.falha, EtapaLeitura::Nenhuma);
        EXPECT_TRUE(Leu(sim, 40061));
        EXPECT_TRUE(Leu(sim, 41007));
        EXPECT_TRUE(Leu(sim, 41008));
        EXPECT_FALSE(Leu(sim, 40007));
        EXPECT_FALSE(Leu(sim, 42201));
        EXPECT_FLOAT_EQ(l.potenciaW, 1500.0f);
        EXPECT_FLOAT_EQ(l.tensaoFN, 220.0f);
        // The ratios move from 41001 to 40001 at firmware 40, while the settings stay at 41007.
        // The two places hold different TP values, 2 and 1, so the value also shows which one was
        // used.
        EXPECT_EQ(Leu(sim, 41001), firmware < 40);
        EXPECT_EQ(Leu(sim, 40001), firmware >= 40);
        EXPECT_FLOAT_EQ(l.tp, firmware < 40 ? 2.0f : 1.0f);
    }
}

TEST_F(LeituraAlteraNG, SubModelo48LeTagEContraste) {
    Simulador& sim = Analisador(161, 48, 30);
    // Byte 0x17 is 23, shown as "2.3"; the expected text therefore differs from the firmware 30
    // passed to the read.
    sim.DefinirSlaveId(kUnidade, Hex("00011700"));
    const LeituraAnalisador l = LerAnalisador(kUnidade, 161, 48, 30);
    EXPECT_EQ(l.falha, EtapaLeitura::Nenhuma);
    EXPECT_EQ(l.tag, "ABC");
    EXPECT_EQ(l.contraste, 100);
    EXPECT_EQ(l.contrasteAlto, 0x0A);
    EXPECT_EQ(l.itemAgregacao, 2);
    EXPECT_EQ(l.itemPst, 4);
    EXPECT_EQ(l.firmware, "2.3");
}

TEST_F(LeituraAlteraNG, LeituraQueFalhaParaAAbertura) {
    struct Caso {
        int registro;
        Falha falha;
        EtapaLeitura etapa;
        // A register of a later step, whose absence from the requests shows that the opening
        // stopped.
        int naoLido;
    };
    Simulador& sim = Analisador(161, 48, 30);
    // The second case reaches Limites only if the read at 40007 succeeds, so the fault of the
    // first case must be cleared before the next one is set.
    for (const Caso c : {Caso{40007, Falha::Excecao, EtapaLeitura::Configuracao, 42031},
                         Caso{42031, Falha::MenosRegistros, EtapaLeitura::Limites, 40001},
                         Caso{43201, Falha::Excecao, EtapaLeitura::Contraste, 43301}}) {
        SCOPED_TRACE(c.registro);
        sim.LimparFalha();
        sim.LimparRequisicoes();
        sim.DefinirFalhaNoEndereco(c.falha, c.falha == Falha::Excecao ? 2 : 1, -1, 3, c.registro);
        const LeituraAnalisador l = LerAnalisador(kUnidade, 161, 48, 30);
        EXPECT_EQ(l.falha, c.etapa);
        EXPECT_FALSE(Leu(sim, c.naoLido));
    }
}

} // namespace
} // namespace alteraold_teste

namespace alteraold_teste {
namespace {

using namespace alteracao_ng;

class EscritaAlteraNG : public AlteraOld {};

TEST_F(EscritaAlteraNG, AgrupamentoTHDMudaSoOBitZeroEReconecta) {
    Simulador& sim = Preparar(161, 48, 30);
    // 0x42 is 0100 0010, so setting bit 0 gives 0x43. The other bits and the second byte must come
    // back as they were read.
    sim.DefinirHoldingBytes(kUnidade, 40007, Hex("4200"));
    const int antes = Conexoes(sim, 1);
    ASSERT_EQ(AlterarConfiguracao(kUnidade, 40007, [](uint8_t& b0, uint8_t&) { DefinirBit(b0, 0, true); }, false),
              kFeito);
    EXPECT_EQ(Escritas(sim).value(40007), Hex("4300"));
    EXPECT_GT(Conexoes(sim, antes + 1), antes);
}

TEST_F(EscritaAlteraNG, ValoresNosBytesDoDispositivo) {
    teste::LocaleFixo br(QLocale(QLocale::Portuguese, QLocale::Brazil));
    Simulador& sim = Preparar(161, 20, 30);
    ASSERT_EQ(GravarPercentil(kUnidade, 2, 4, true), kFeito);
    EXPECT_EQ(Escritas(sim).value(42201), Hex("02000400"));
    ASSERT_EQ(GravarFundoEscala(kUnidade, 5.0f, 380.0f, 1.5f, 220.0f), kFeito);
    // The power of 1.5 is stored times a thousand: these bytes, least significant first, are
    // 0x44BB8000, the float 1500.
    EXPECT_EQ(Escritas(sim).value(40065).left(4), Hex("0080BB44"));
    EXPECT_TRUE(sim.Coil(kUnidade, 6));
    // "13,8" needs the Brazilian locale to parse as 13.8; in kV it becomes 13800 V, and version 20
    // moves register 40008 to 41008.
    ASSERT_EQ(GravarFloatVerificado(kUnidade, RegistroBanco(40008, 161, 20),
                                    TensaoEmVolts(*RelacaoValida("13,8"), Unidade::kV)),
              kFeito);
    uint8_t esperado[4];
    alteracao::FloatLSB(13800.0f, esperado);
    EXPECT_EQ(Escritas(sim).value(41008), QByteArray(reinterpret_cast<const char*>(esperado), 4));
    EXPECT_FLOAT_EQ(EventoEmPercentual(8500), 85.0f);
    EXPECT_FLOAT_EQ(TensaoEmVolts(0.253, Unidade::kV), 253.0f);
}

TEST_F(EscritaAlteraNG, RelogioManualEVerificacaoSemOsSegundos) {
    Simulador& sim = Preparar(161, 48, 30);
    const QDate domingo(2025, 3, 9);
    ASSERT_EQ(GravarRelogioNG(kUnidade, domingo, QTime(14, 7, 5)), kFeito);
    // After a zero byte come second, minute, hour, weekday, day, month and year, each with its
    // decimal digits in hex, so 14 h is 0x14. Sunday is 1 here, whereas Qt numbers it 7.
    EXPECT_EQ(Escritas(sim).value(42001), Hex("0005071401090325"));
    // A device that keeps another minute fails the check; other seconds pass.
    sim.DefinirFalhaNoEndereco(Falha::Excecao, 2, -1, 16, 42001);
    sim.DefinirHoldingBytes(kUnidade, 42001, Hex("0059071401090325"));
    EXPECT_EQ(GravarRelogioNG(kUnidade, domingo, QTime(14, 7, 5)), kFeito);
    sim.DefinirHoldingBytes(kUnidade, 42001, Hex("0005081401090325"));
    EXPECT_EQ(GravarRelogioNG(kUnidade, domingo, QTime(14, 7, 5)), kErroProgramacao);
}

} // namespace
} // namespace alteraold_teste
