// The event configuration values: the texts shown for what a device holds, and the values and
// bytes written for what is typed.
#include "events/ValoresConfigEventos.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(ValoresConfigEventos, TensaoNominalMostrada) {
    struct Caso {
        float volts;
        const char* texto;
        std::optional<UnidadeTensao> unidade;
    };
    // The text is the value in its unit with three decimals and no point, six digits long: 13800 V
    // is 13.800 kV, hence 013800. Negative values and NaN give zeros without a unit; 5.0e9 V would
    // be 5000.000 MV, one digit too many, and gives no text.
    const Caso casos[] = {
        {220.0f, "220000", UnidadeTensao::V},        {13800.0f, "013800", UnidadeTensao::kV},
        {1000000.0f, "001000", UnidadeTensao::MV},   {-5.0f, "000000", std::nullopt},
        {0.005f, "000005", UnidadeTensao::V},        {0.0f, "000000", UnidadeTensao::V},
        {999999.0f, "999999", UnidadeTensao::kV},    {5.0e9f, "", std::nullopt},
        {std::numeric_limits<float>::quiet_NaN(), "000000", std::nullopt},
    };
    for (const Caso& c : casos) {
        const TensaoNominalMostrada m = MostrarTensaoNominal(c.volts);
        EXPECT_EQ(m.texto, QString::fromLatin1(c.texto)) << c.volts;
        EXPECT_EQ(m.unidade, c.unidade) << c.volts;
    }
}

TEST(ValoresConfigEventos, PercentuaisMostrados) {
    struct Caso {
        float porCento;
        int digitos;
        const char* texto;
    };
    // Hundredths of a percent, padded with zeros: 5.5 in five digits is 00550. 110 needs 11000, so
    // four digits give an empty text; 0.005 is half a hundredth and shows as zeros.
    const Caso casos[] = {
        {90.0f, 4, "9000"}, {0.005f, 4, "0000"}, {-3.0f, 4, "0000"}, {5.5f, 5, "00550"},
        {0.01f, 4, "0001"}, {110.0f, 5, "11000"}, {110.0f, 4, ""},   {99.99f, 4, "9999"},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(MostrarPercentual(c.porCento, c.digitos), QString::fromLatin1(c.texto)) << c.porCento;
    }
}

TEST(ValoresConfigEventos, ValoresEscritos) {
    EXPECT_FLOAT_EQ(TensaoNominalDigitada(13800, UnidadeTensao::kV), 13800.0f);
    EXPECT_FLOAT_EQ(TensaoNominalDigitada(13800, UnidadeTensao::MV), 13800000.0f);
    EXPECT_FLOAT_EQ(TensaoNominalDigitada(220000, UnidadeTensao::V), 220.0f);
    // Lowest byte first: 220.0f is 0x435C0000, written 00 00 5C 43.
    EXPECT_EQ(BytesFloatEvento(220.0f), QByteArray::fromHex("00005C43"));
    EXPECT_EQ(BytesFloatEvento(PercentualDigitado(9000)), QByteArray::fromHex("0000B442"));
    struct Caso {
        uint8_t lido;
        bool sessenta;
        std::optional<bool> deslizante;
        uint8_t escrito;
    };
    // Bit 1 is the choice of sixty and bit 3 the sliding one: 0x37 loses 0x02 and gains 0x08,
    // giving 0x3D. Without a sliding choice bit 3 stays as read, and the other bits are kept.
    const Caso casos[] = {
        {0x37, false, true, 0x3D}, {0x37, true, false, 0x37}, {0x00, true, std::nullopt, 0x02},
        {0x08, false, std::nullopt, 0x08}, {0xFF, false, false, 0xF5},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(ByteFrequenciaReferencia(c.lido, c.sessenta, c.deslizante), c.escrito) << int(c.lido);
    }
}

} // namespace
