// The IoT tab's widget-free rules: catalogues, MQTT layouts, list registers and LoRa texts.
#include "programming/RegrasIot.h"

#include <gtest/gtest.h>

#include <QSet>

namespace {

using namespace alteracao;

TEST(CatalogoIot, TamanhosECondicoes) {
    // com lists entries that must be in the catalogue and sem entries that must not; both are
    // compared as whole strings, so spacing and hyphens count.
    struct Caso {
        int modelo, versao, firmware;
        bool tarifa, consumo;
        int entradas;
        QStringList com, sem;
    };
    // Rows of one model sit around the points where its catalogue grows: 242 goes from 61 entries
    // at firmware 24 to 63 at 27 and 83 at 28. The version matters as well: 176 with version 3 has
    // the EDP-1 status at firmware 20, while version 255 still lacks it at 63. Model 160 gets an
    // empty list even with both flags on.
    const Caso casos[] = {
        {176, 255, 63, false, false, 56, {"0018 - Corrente de Neutro (A)", "3000 - THD Tensão Linha 1"},
         {"0110 - Status da EDP-1", "0216 - Máxima Demanda Reativa (kVAr)", "0150 - Status da carga"}},
        {176, 255, 94, true, true, 121, {"5100 - Energia Ativa Pos. Ponta A P1 (kWh)",
                                         "5246 - Demanda Ativa Reservado D P2 (kW)",
                                         "0300 - Delta de Energia Ativa Positiva (kWh)"}, {}},
        {176, 3, 20, false, false, 64, {"0110 - Status da EDP-1", "0132 - Largura do último pulso da EDP-3 (Segundos)"},
         {"0150 - Status da carga", "0160 - Horímetro", "0300 - Delta de Energia Ativa Positiva (kWh)"}},
        {176, 255, 70, false, false, 66, {"0150 - Status da carga"}, {"0300 - Delta de Energia Ativa Positiva (kWh)"}},
        {243, 0, 1, false, false, 89, {"0300 - Delta Energia Ativa Positiva (kWh)"}, {"4100 - E. Ativa Pos. Ponta A P1 (kWh)"}},
        {245, 0, 1, true, true, 140,
         {"4100 - E. Ativa Pos. Ponta A P1 (kWh)", "4108 - Max. Demanda Ativa Ponta A P1 (kW)",
          "4134 - Demanda Ativa Reservado C P1 (kW)", "4246 - Demanda Ativa Reservado D P2 (kW)",
          "6004 - Valor Parcial Controle Consumo G3"},
         {}},
        {250, 0, 1, true, false, 137, {"4108 - Max. Demanda Ativa Ponta A P1 (kW)"}, {"6000 - Valor Parcial Controle Consumo G1"}},
        {242, 0, 24, false, false, 61, {"0000 - Tensão Trifásica (V)", "1214 - Energia Aparente Fase 3"}, {}},
        {247, 0, 14, false, false, 40, {}, {"0094 - Contador da EDP-1", "0110 - Status da EDP-1", "1200 - Energia Ativa Positiva Fase 1 (KWh)"}},
        {242, 0, 27, false, false, 63, {"0096 - Contador da EDP-2"},
         {"0300 - Delta Energia Ativa Positiva (kWh)", "0130 - Largura do último pulso da EDP-1 (Segundos)",
          "0098 - Contador da EDP-3", "0112 - Status da EDP-3", "0114 - Status da SD-2"}},
        {242, 0, 28, false, false, 83, {"0300 - Delta Energia Ativa Positiva (kWh)"},
         {"0131 - Largura do último pulso da EDP-2 (Segundos)"}},
        {247, 0, 36, true, true, 136, {"0131 - Largura do último pulso da EDP-2 (Segundos)"},
         {"0132 - Largura do último pulso da EDP-3 (Segundos)"}},
        {244, 0, 1, true, true, 91, {"0110 - Status da EDP1", "0270 - Carga da Rede  (Ah)"}, {"0110 - Status da EDP-1"}},
        {160, 0, 90, true, true, 0, {}, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(QStringLiteral("%1/%2/%3").arg(c.modelo).arg(c.versao).arg(c.firmware).toStdString());
        const QStringList l = CatalogoIot(c.modelo, c.versao, c.firmware, c.tarifa, c.consumo);
        // The total catches entries added or lost that neither com nor sem names.
        EXPECT_EQ(l.size(), c.entradas);
        for (const QString& e : c.com)
            EXPECT_TRUE(l.contains(e)) << e.toStdString();
        for (const QString& e : c.sem)
            EXPECT_FALSE(l.contains(e)) << e.toStdString();
        // Codes must parse and be unique within one catalogue, since with a repeated number the
        // code alone could not identify an entry.
        QSet<int> codigos;
        for (const QString& e : l) {
            EXPECT_GE(CodigoEntradaIot(e), 0) << e.toStdString();
            EXPECT_FALSE(codigos.contains(CodigoEntradaIot(e))) << e.toStdString();
            codigos.insert(CodigoEntradaIot(e));
        }
    }
}

TEST(CatalogoIot, SelecoesPadraoNosCatalogos) {
    // Both catalogues are built without tariff and consumption entries, so the default selections
    // have to be found without either option.
    const QStringList ac = CatalogoIot(243, 0, 1, false, false);
    const QStringList lumbra = CatalogoIot(176, 255, 94, false, false);
    // ASSERT stops the test on a wrong size; with an empty selection the loops below would pass
    // without checking anything.
    ASSERT_EQ(SelecaoPadraoIot(false).size(), 20);
    ASSERT_EQ(SelecaoPadraoIot(true).size(), 10);
    for (const QString& e : SelecaoPadraoIot(false)) {
        EXPECT_TRUE(ac.contains(e)) << e.toStdString();
        // Comparing two booleans checks both directions: 0218 with this exact text must be missing
        // from the 176 catalogue, and every other default must be there.
        EXPECT_EQ(lumbra.contains(e), e != QStringLiteral("0218 - Demanda Reativa (kVAr)")) << e.toStdString();
    }
    for (const QString& e : SelecaoPadraoIot(true))
        EXPECT_TRUE(lumbra.contains(e) && ac.contains(e)) << e.toStdString();
    // The digits are read as decimal despite the leading zero, giving 110. A prefix that is not a
    // number gives -1.
    EXPECT_EQ(CodigoEntradaIot(QStringLiteral("0110 - Status")), 110);
    EXPECT_EQ(CodigoEntradaIot(QStringLiteral("ab - x")), -1);
}

TEST(LeiauteMqtt, PorModeloSubmodeloEFirmware) {
    using L = LeiauteMqtt;
    struct Caso {
        int modelo, versao, firmware;
        std::optional<L> leiaute;
    };
    // The rows stand on both sides of each change. With version 255, 176 is at A for 46, B for 47
    // to 69, C for 70 to 73 and D at 74; with version 1 it goes from A at 73 straight to D at 74.
    // A model without a layout gives an empty optional.
    const Caso casos[] = {
        {176, 255, 46, L::A}, {176, 255, 47, L::B}, {176, 255, 69, L::B}, {176, 255, 70, L::C}, {176, 255, 73, L::C},
        {176, 255, 74, L::D}, {176, 3, 10, L::B},   {176, 3, 70, L::C},   {176, 3, 74, L::D},   {176, 1, 73, L::A},
        {176, 1, 74, L::D},   {242, 0, 26, L::B},   {247, 0, 27, L::C},   {242, 0, 31, L::C},   {242, 0, 32, L::D},
        {243, 0, 1, L::D},    {244, 0, 1, L::D},    {250, 0, 1, L::D},    {160, 0, 90, std::nullopt},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(QStringLiteral("%1/%2/%3").arg(c.modelo).arg(c.versao).arg(c.firmware).toStdString());
        EXPECT_EQ(LeiauteDoDispositivo(c.modelo, c.versao, c.firmware), c.leiaute);
    }
    // 176 at firmware 45: the network texts in layout A, no topic; the description from 39.
    const CamposMqtt a = CamposLumbra(255, 45);
    // The address runs over 16 registers, 43461 to 43476, so the port starts right behind it at
    // 43477.
    EXPECT_EQ(a.url.registro, 43461);
    EXPECT_EQ(a.url.registros, 16);
    EXPECT_EQ(a.porta.registro, 43477);
    EXPECT_EQ(a.usuario.registro, 43480);
    // A count of 0 registers marks a field this device does not have; the checks below rely on the
    // same convention.
    EXPECT_EQ(a.topico.registros, 0);
    EXPECT_EQ(a.descricao.registro, 43441);
    EXPECT_EQ(CamposLumbra(255, 44).url.registros, 0);
    EXPECT_EQ(CamposLumbra(255, 38).descricao.registros, 0);
    const CamposMqtt s1 = CamposLumbra(1, 80);
    EXPECT_EQ(s1.token.registro, 43518);
    EXPECT_EQ(s1.token.maximo, 25);
    // One sum checks three absent fields, so with this version the token is present while these
    // are not.
    EXPECT_EQ(s1.url.registros + s1.descricao.registros + s1.topico.registros, 0);
    // Splits a length into runs no longer than the limit, with the rest last: 35 by 8 is four runs
    // of 8 and one of 3. A limit of 0 means one undivided run.
    EXPECT_EQ(Partes(35, 8), (std::vector<int>{8, 8, 8, 8, 3}));
    EXPECT_EQ(Partes(35, 32), (std::vector<int>{32, 3}));
    EXPECT_EQ(Partes(20, 8), (std::vector<int>{8, 8, 4}));
    EXPECT_EQ(Partes(16, 0), (std::vector<int>{16}));
    // Three registers hold six bytes, so the text is filled up with zeros. The explicit length is
    // needed because QByteArray would otherwise stop at the first zero.
    EXPECT_EQ(BytesTexto(QStringLiteral("abc"), 3), QByteArray("abc\0\0\0", 6));
}

TEST(ListaIot, MaximoERegistros) {
    struct Caso {
        int modelo, firmware, interface, dr, maximo;
    };
    // The dr column counts when interface is 0: 243 at firmware 30 allows 10 with dr 2, 25 with 3
    // and 50 with 4 or -1, while interface 8 with dr 3 stays at 10. With interface 4 the firmware
    // decides, at a step that differs by model: 34 on 243, 27 on 244.
    const Caso casos[] = {
        {176, 63, 4, 5, 10}, {176, 64, 4, 5, 20}, {176, 70, 8, 5, 10}, {176, 70, 0, 6, 20}, {242, 24, 4, 5, 10},
        {247, 24, 4, 5, 20}, {243, 33, 4, 0, 20}, {243, 34, 4, 0, 50}, {248, 34, 8, 1, 10}, {243, 30, 8, 3, 10},
        {243, 30, 0, 2, 10}, {243, 30, 0, 3, 25}, {243, 30, 0, 4, 50}, {243, 30, 0, -1, 50}, {242, 67, 4, 0, 50},
        {246, 24, 4, 0, 50}, {245, 26, 4, 0, 50}, {244, 27, 4, 0, 50}, {244, 26, 4, 0, 20},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(QStringLiteral("%1/%2/%3/%4").arg(c.modelo).arg(c.firmware).arg(c.interface).arg(c.dr).toStdString());
        EXPECT_EQ(MaximoGrandezasIot(c.modelo, c.firmware, c.interface, c.dr), c.maximo);
    }
    using P = std::vector<std::pair<int, int>>;
    // The list is not contiguous. The first 20 entries start at the given register, the others
    // continue from 42201 in runs of at most 20: 50 entries are 20 + 20 + 10, and the last run
    // starts at 42201 + 20 = 42221.
    EXPECT_EQ(RequisicoesListaIot(42102, 50), (P{{42102, 20}, {42201, 20}, {42221, 10}}));
    EXPECT_EQ(RequisicoesListaIot(42102, 25), (P{{42102, 20}, {42201, 5}}));
    EXPECT_EQ(RequisicoesListaIot(42102, 10), (P{{42102, 10}}));
    // Unused places up to the maximum are filled with FFFF. The flag swaps the two bytes of each
    // code, which leaves the filler unchanged.
    EXPECT_EQ(BytesListaIot({2, 0x0110}, 3, false).toHex(), QByteArray("00020110ffff"));
    EXPECT_EQ(BytesListaIot({2, 0x0110}, 3, true).toHex(), QByteArray("02001001ffff"));
    const uint8_t b[] = {0x02, 0x00, 0xFF, 0xFF};
    // The way back takes the same flag: 02 00 is 2 when swapped and 0x0200 when not. Filler
    // entries are returned, not dropped.
    EXPECT_EQ(CodigosListaIot(b, 2, true), (std::vector<int>{2, 0xFFFF}));
    EXPECT_EQ(CodigosListaIot(b, 2, false), (std::vector<int>{0x0200, 0xFFFF}));
    EXPECT_EQ(TextoContadorIot(3, 20, false), QStringLiteral("Selecionadas (3/20):"));
    EXPECT_EQ(TextoContadorIot(0, 10, true), QString::fromUtf8("Selecionadas (0/10):    *LoRa envia até 10 grandezas"));
    // Model 176's interval unit.
    EXPECT_FALSE(IntervaloEmMinutos(255, 39));
    EXPECT_TRUE(IntervaloEmMinutos(255, 40));
    EXPECT_FALSE(IntervaloEmMinutos(1, 40));
    // The first firmware counting in minutes depends on the version: 40 for 255, 41 for 1, and
    // version 3 does so already at 1.
    EXPECT_TRUE(IntervaloEmMinutos(1, 41));
    EXPECT_TRUE(IntervaloEmMinutos(3, 1));
}

TEST(LoraTextos, HexadecimalEOpcoes) {
    const uint8_t chave[] = {0x00, 0x0f, 0xa0, 0xff};
    EXPECT_EQ(BytesParaHex(chave, 4), QStringLiteral("000fa0ff"));
    struct Caso {
        const char* texto;
        int tamanho;
        std::optional<QByteArray> bytes;
    };
    // Digits fill the run from the front and the rest stays zero. A sign or a space is refused,
    // although a general number parser would accept both.
    const Caso casos[] = {
        {"000FA0ff", 4, QByteArray::fromHex("000fa0ff")},
        {"abc", 4, QByteArray::fromHex("ab0c0000")},   // the odd last digit alone in its byte
        {"", 2, QByteArray(2, '\0')},
        {"zz", 4, std::nullopt},
        {"1 ", 4, std::nullopt},
        {"-1", 4, std::nullopt},
        {"0102030405", 4, std::nullopt},   // more digits than the run holds
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        EXPECT_EQ(HexParaBytes(QString::fromLatin1(c.texto), c.tamanho), c.bytes);
    }
    // 0xD5 is 110 10101: the top three bits give dr 6 and the five low bits hold the network, ADR,
    // activation, confirmation and class choices. The low bits of 0xA3 give 3 retransmissions, and
    // its bit 3 is the delay.
    const OpcoesLora o = OpcoesLoraDoRegistro(0xA3, 0xD5);
    EXPECT_EQ(o.rede, 1);
    EXPECT_EQ(o.adr, 0);
    EXPECT_EQ(o.ativacao, 1);
    EXPECT_FALSE(o.confirmacao);
    EXPECT_EQ(o.classe, 1);
    EXPECT_EQ(o.dr, 6);
    EXPECT_EQ(o.retransmissoes, 3);
    EXPECT_EQ(o.atraso, 0);
    // Back as read; bits 4-7 of the high byte always kept, bit 3 only where the firmware has
    // no receive windows or the box has no choice.
    EXPECT_EQ(RegistroDasOpcoesLora(o, true, 0xA3), (std::array<uint8_t, 2>{0xA3, 0xD5}));
    OpcoesLora m = o;
    m.atraso = 1;
    // Delay 1 sets bit 3, 0xA3 to 0xAB. With the flag false, the next line keeps the bit as it was
    // read.
    EXPECT_EQ(RegistroDasOpcoesLora(m, true, 0xA3)[0], 0xAB);
    EXPECT_EQ(RegistroDasOpcoesLora(m, false, 0xA3)[0], 0xA3);
    m.atraso = -1;
    // -1 means no choice, so bit 3 comes from the old byte: 0xF8 keeps its upper five bits and
    // takes the 3 retransmissions, giving 0xFB.
    EXPECT_EQ(RegistroDasOpcoesLora(m, true, 0xF8)[0], 0xFB);
}

} // namespace
