// The analysers' parameter window rules: where the settings live, how read values are shown,
// and the checks before a write.
#include "programming/RegrasAlteraNG.h"

#include "support/AmbienteTeste.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace {

using namespace alteracao_ng;

// Checks the window's rules as plain functions, with no window or device, from choosing a register
// through decoding and showing what was read to accepting or refusing what the operator types.
// Most cases sit on either side of a limit, so a changed threshold shows up as a failed pair.
// Tests that format or parse decimals fix the Brazilian locale first, because the expected texts
// use a decimal comma.
TEST(RegrasAlteraNG, BancoERelacoesPorModeloEFirmware) {
    EXPECT_EQ(RegistroBanco(40007, 161, 20), 41007);
    EXPECT_EQ(RegistroBanco(40008, 160, 20), 41008);
    EXPECT_EQ(RegistroBanco(40007, 161, 48), 40007);
    struct Caso { int modelo, versao, firmware, registro; };
    // Firmware 40 moves the ratios of version 20 only on model 161; model 160 keeps them at 41001
    // even with firmware 50.
    for (const Caso c : {Caso{161, 20, 39, 41001}, Caso{161, 20, 40, 40001}, Caso{160, 20, 50, 41001},
                         Caso{161, 48, 10, 40001}, Caso{160, 3, 10, 40001}}) {
        SCOPED_TRACE(testing::Message() << c.modelo << "/" << c.versao << " fw " << c.firmware);
        EXPECT_EQ(RegistroRelacoes(c.modelo, c.versao, c.firmware), c.registro);
    }
}

TEST(RegrasAlteraNG, GruposPorModelo) {
    EXPECT_FALSE(FlickerHabilitado(160));
    EXPECT_TRUE(FlickerHabilitado(161));
    EXPECT_FALSE(PercentilHabilitado(160, 3));
    EXPECT_TRUE(PercentilHabilitado(161, 48));
    EXPECT_FALSE(PercentilHabilitado(161, 20));
    EXPECT_FALSE(PercentilHabilitado(161, 18));
    EXPECT_TRUE(FundoEscalaVisivel(161, 20));
    EXPECT_FALSE(FundoEscalaVisivel(161, 48));
    EXPECT_TRUE(ModeloQualidadeEstendida(161, 51));
    EXPECT_FALSE(ModeloQualidadeEstendida(161, 52));
    EXPECT_FALSE(ModeloQualidadeEstendida(160, 48));
    EXPECT_TRUE(ModeloComTag(161, 48));
    EXPECT_FALSE(ModeloComTag(161, 49));
    // The answer depends on the pair: version 50 disables the fields on 161 but not on 160, while
    // version 17 disables them on 160.
    EXPECT_TRUE(CamposTCTIDesabilitados(161, 50));
    EXPECT_FALSE(CamposTCTIDesabilitados(160, 50));
    EXPECT_TRUE(CamposTCTIDesabilitados(160, 17));
}

TEST(RegrasAlteraNG, BitsDaConfiguracao) {
    // 0x42 has only bits 1 and 6 set, which give the two true fields.
    const Bits40007 b = DecodificarBits(0x42, 0x00);
    EXPECT_TRUE(b.freq60);
    EXPECT_TRUE(b.eventosLinear);
    EXPECT_FALSE(b.agrupamentoGrupo);
    EXPECT_FALSE(b.flicker230);
    // 0xB9 sets bits 0, 3, 4, 5 and 7, leaving 1 and 6 clear, the reverse of the case above for
    // those fields. 0x1F sets the five low bits of the second byte.
    const Bits40007 c = DecodificarBits(0xB9, 0x1F);
    EXPECT_TRUE(c.agrupamentoGrupo && c.deslizante && c.expurgaMomentaneos && c.trpLinear && c.flicker230);
    EXPECT_FALSE(c.freq60 || c.eventosLinear);
    EXPECT_TRUE(c.retornoTela && c.harmCorrenteAbsoluta && c.harmTensaoAbsoluta && c.expurgaTemporarios &&
                c.expurgaInterrupLonga);
}

TEST(RegrasAlteraNG, TextosDeLeitura) {
    teste::LocaleFixo br(QLocale(QLocale::Portuguese, QLocale::Brazil));
    struct Caso { double v; Unidade u; const char* texto; };
    // The value is divided to suit its unit, so 13800 becomes 13,800 in kV. A negative value is
    // divided by 1000 and asks for the unit to be kept.
    for (const Caso c : {Caso{13800.0, Unidade::kV, "13,800"}, Caso{2.5e8, Unidade::MV, "250,000"},
                         Caso{220.0, Unidade::V, "220,000"}, Caso{-5.0, Unidade::Manter, "-0,005"}}) {
        const TextoTensao t = TextoTensaoNominal(c.v);
        EXPECT_EQ(t.unidade, c.u) << c.v;
        EXPECT_EQ(t.texto, QString::fromUtf8(c.texto));
    }
    // Exactly 1000 already moves to kV. Unlike the nominal voltage, a negative limit stays in V
    // undivided.
    for (const Caso c : {Caso{999.99, Unidade::V, "999,990"}, Caso{1000.0, Unidade::kV, "1,000"},
                         Caso{2.0e6, Unidade::MV, "2,000"}, Caso{-3.0, Unidade::V, "-3,000"}}) {
        const TextoTensao t = TextoLimite(c.v);
        EXPECT_EQ(t.unidade, c.u) << c.v;
        EXPECT_EQ(t.texto, QString::fromUtf8(c.texto));
    }
    // The text is the value times 100 without a separator, padded to four digits, or five when the
    // flag is true: 2 gives 0200. Negative values give zeros.
    EXPECT_EQ(TextoPercentual(0.005f, false), "0000");
    EXPECT_EQ(TextoPercentual(-3.0f, true), "00000");
    EXPECT_EQ(TextoPercentual(110.0f, true), "11000");
    EXPECT_EQ(TextoPercentual(90.0f, false), "9000");
    EXPECT_EQ(TextoPercentual(2.0f, false), "0200");
    // Times 100 this is far beyond any integer type, so only some text is required, not a given
    // one.
    EXPECT_FALSE(TextoPercentual(1e30f, false).isEmpty());
    // An item out of range falls back to the first, and so does a valid item when the second
    // argument is 1.
    EXPECT_EQ(ItemPercentil(7, 0), 0);
    EXPECT_EQ(ItemPercentil(4, 0), 4);
    EXPECT_EQ(ItemPercentil(2, 1), 0);
    // The number is the version less 9 in two digits, so 50 gives 41 and 10 gives 01; 255 gets no
    // number.
    EXPECT_EQ(TextoModelo(50), "Quadrix NG Q41");
    EXPECT_EQ(TextoModelo(255), "Quadrix NG Q");
    EXPECT_EQ(TextoModelo(10), "Quadrix NG Q01");
    EXPECT_EQ(TextoFirmware(23), "2.3");
    const QStringList itens = ItensTipoLigacao();
    // Type 3 selects the entry that begins with 49, and a type not found, such as 0, selects the
    // first.
    EXPECT_EQ(itens[ItemTipoLigacao(itens, 3)], QString::fromUtf8("49 - Trifásico Delta 2 Elementos"));
    EXPECT_EQ(ItemTipoLigacao(itens, 48), 3);
    EXPECT_EQ(ItemTipoLigacao(itens, 0), 0);
    // The remaining 13 bytes are zero by initialisation and must not appear in the text.
    const uint8_t tag[16] = {0x41, 0x42, 0x43};
    EXPECT_EQ(TagDosBytes(tag, 16), "ABC");
    EXPECT_EQ(ContrasteDoByte(20), 100);
}

TEST(RegrasAlteraNG, ChecagensDosCamposGerais) {
    teste::LocaleFixo br(QLocale(QLocale::Portuguese, QLocale::Brazil));
    struct Caso { const char* texto; std::optional<double> valor; };
    // A ratio must be above 0 and below 10000. The decimal point is accepted beside the locale's
    // comma.
    for (const Caso c : {Caso{"10000", std::nullopt}, Caso{"-1", std::nullopt}, Caso{"9999,99", 9999.99},
                         Caso{"0", std::nullopt}, Caso{"0,00", std::nullopt}, Caso{"0,01", 0.01}, Caso{"1.5", 1.5},
                         Caso{"x", std::nullopt}}) {
        SCOPED_TRACE(c.texto);
        const auto v = RelacaoValida(QString::fromUtf8(c.texto));
        // Stops the test on a mismatch, so that both optionals hold a value when they are
        // dereferenced below.
        ASSERT_EQ(v.has_value(), c.valor.has_value());
        if (v) {
            EXPECT_DOUBLE_EQ(*v, *c.valor);
        }
    }
    EXPECT_TRUE(TLValido(48));
    EXPECT_FALSE(TLValido(3));
    EXPECT_EQ(TIValido("60"), 60);
    EXPECT_FALSE(TIValido("61"));
    EXPECT_FALSE(TIValido("-1"));
    EXPECT_EQ(EventoValido("9000"), 9000);
    EXPECT_FALSE(EventoValido(""));
    EXPECT_FALSE(EventoValido("90_0"));
    EXPECT_TRUE(ElevacaoValida(10000));
    EXPECT_FALSE(ElevacaoValida(9999));
}

TEST(RegrasAlteraNG, LimitesDeTensao) {
    const QStringList primeiro = MensagensLimites(230, 240, 250, 200);
    ASSERT_EQ(primeiro.size(), 1);
    EXPECT_EQ(primeiro[0], QString::fromUtf8("Valor dos limites inconsistentes. \nVerifique os Limites Para Tensão Adequada."));
    EXPECT_TRUE(MensagensLimites(230, 230, 250, 200).isEmpty());
    // These pass only when compared as numbers; as text, "1000" would sort before "900".
    EXPECT_TRUE(MensagensLimites(1000, 900, 1100, 800).isEmpty());
    // The valid order is third, first, second, fourth, from highest to lowest. Here it is fully
    // reversed, so each of the six pairs yields a message.
    EXPECT_EQ(MensagensLimites(100, 300, 50, 400).size(), 6);
    EXPECT_TRUE(MensagensLimites(253, 207, 265, 190).isEmpty());
    EXPECT_TRUE(NominalDentro(220, 253, 207));
    // The limits themselves count as inside.
    EXPECT_TRUE(NominalDentro(207, 253, 207));
    EXPECT_FALSE(NominalDentro(254, 253, 207));
}

TEST(RegrasAlteraNG, EntradasDoOperador) {
    teste::LocaleFixo br(QLocale(QLocale::Portuguese, QLocale::Brazil));
    EXPECT_EQ(RepararNumero("220,5v"), "220,5");
    EXPECT_EQ(RepararNumero("220,5"), "220,5");
    // The text is cut at the first bad character; dropping only that character would give 225.
    EXPECT_EQ(RepararNumero("22x5"), "22");
    EXPECT_EQ(RepararNumero("abc"), "");
    EXPECT_EQ(RepararNumero("12a"), "12");
    EXPECT_EQ(ContrasteAcima(95), 100);
    EXPECT_EQ(ContrasteAcima(100), 100);
    // Steps are of 5, but 5 does not go down to 0, while a 0 already there stays.
    EXPECT_EQ(ContrasteAbaixo(5), 5);
    EXPECT_EQ(ContrasteAbaixo(0), 0);
    EXPECT_EQ(ContrasteAbaixo(50), 45);
    // The byte is the percentage divided by 5 and truncated: 57 gives 11, which would read back as
    // 55.
    EXPECT_EQ(ByteContraste(57), 11);
    // 4294967297 is 2^32 + 1, which would wrap to the valid unit 1 if cut to 32 bits.
    for (const char* u : {"0", "-1", "248", "1.5", "", "abc", "4294967297"}) {
        EXPECT_FALSE(UnidadeDigitada(QString::fromUtf8(u))) << u;
    }
    EXPECT_EQ(UnidadeDigitada("247"), 247);
    // 255 is accepted as an exception above the range that ends at 247.
    EXPECT_EQ(UnidadeDigitada("255"), 255);
    EXPECT_TRUE(TagValida("Sala 1 +-:=AZaz"));
    // The last text has 17 characters, one more than the 16 bytes of a tag.
    for (const char* t : {"Açude", "a_b", "a.b", "12345678901234567"}) {
        EXPECT_FALSE(TagValida(QString::fromUtf8(t))) << t;
    }
}

} // namespace
