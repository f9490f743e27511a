// The parameter window's widget-free rules: model capabilities, tabs, connection types,
// field checks and the byte layouts of the settings.
#include "programming/RegrasAlteraOld.h"

#include "support/AmbienteTeste.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace {

using namespace alteracao;

// Rows vary one argument at a time where the answer turns on it: code 1 is refused for 146 with
// version 16 but accepted with version 0, and code 3 is refused on 176 and 244 but accepted on
// 150.
TEST(RegrasAlteraOld, ConexoesPermitidasPorModelo) {
    struct Caso {
        int tl, modelo, versao;
        bool permitido;
    };
    for (const Caso c : {Caso{3, 176, 0, false}, Caso{3, 244, 0, false}, Caso{49, 242, 0, false},
                         Caso{49, 247, 0, false}, Caso{17, 242, 0, true}, Caso{17, 176, 0, false},
                         Caso{1, 146, 16, false}, Caso{1, 146, 0, true}, Caso{4, 146, 19, false}, Caso{5, 145, 0, true},
                         Caso{5, 146, 0, false}, Caso{0, 1, 0, true}, Caso{48, 68, 0, true}, Caso{49, 68, 0, true},
                         Caso{7, 150, 0, false}, Caso{3, 150, 0, true}}) {
        SCOPED_TRACE(testing::Message() << c.tl << " em " << c.modelo << "/" << c.versao);
        EXPECT_EQ(TLPermitido(c.tl, c.modelo, c.versao), c.permitido);
    }
}

TEST(RegrasAlteraOld, ListaDeConexoesSoOfereceOQueOModeloAceita) {
    // Keeps the two leading digits of each item, so the comparisons below pin the codes and their
    // order but not the descriptions. Order counts, because QStringList compares element by
    // element.
    const auto codigos = [](int modelo, int versao) {
        QStringList c;
        for (const QString& item : ItensTL(modelo, versao))
            c << item.left(2);
        return c;
    };
    EXPECT_EQ(codigos(244, 0), (QStringList{"00", "02", "48", "49"}));
    EXPECT_EQ(codigos(176, 0), (QStringList{"00", "01", "02", "48", "49"}));
    EXPECT_EQ(codigos(242, 0), (QStringList{"00", "01", "02", "03", "17", "48"}));
    EXPECT_EQ(codigos(146, 16), (QStringList{"00", "02", "03", "48", "49"}));
    // Every entry offered to the meters of this window passes the press's own rule.
    for (int modelo : {68, 113, 144, 146, 150, 152, 176, 242, 243, 244, 247, 250})
        for (const QString& item : ItensTL(modelo, 0))
            EXPECT_TRUE(TLPermitido(item.left(2).toInt(), modelo, 0)) << modelo << " " << item.toStdString();
}

// With 1 and 5 as the last two arguments, 114 refuses 4 and takes 5, so its lower limit depends on
// them, while 243 takes 4. The upper edge is that of a 16-bit register: 65536, one past 65535, is
// refused on 243, as 70000 is on 114.
TEST(RegrasAlteraOld, ConstanteKEContraAsRelacoes) {
    EXPECT_FALSE(KEValido(114, 4, 1, 5));
    EXPECT_TRUE(KEValido(114, 5, 1, 5));
    EXPECT_TRUE(KEValido(243, 4, 1, 5));
    EXPECT_TRUE(KEValido(243, 0, 100, 100));
    EXPECT_FALSE(KEValido(243, 65536, 1, 1));
    EXPECT_FALSE(KEValido(242, -1, 0, 0));
    EXPECT_FALSE(KEValido(114, 0, 1, 5));
    EXPECT_FALSE(KEValido(114, 70000, 1, 5));
}

TEST(RegrasAlteraOld, EnderecosDeUnidade) {
    for (int e : {1, 247, 255})
        EXPECT_TRUE(EnderecoUnidadeValido(e)) << e;
    // 248 is the first value past 247, and 254 and 256 are the neighbours of 255, so 255 is a
    // single exception and not the end of a range.
    for (int e : {0, 248, 254, 256, -1})
        EXPECT_FALSE(EnderecoUnidadeValido(e)) << e;
}

TEST(RegrasAlteraOld, CamposDeRelacoesPorModelo) {
    const CamposRelacoes m113 = CalcularCamposRelacoes(113, 0, 0);
    EXPECT_TRUE(m113.fc);
    EXPECT_FALSE(m113.tpTc);
    const CamposRelacoes m244 = CalcularCamposRelacoes(244, 0, 0);
    EXPECT_FALSE(m244.tl);
    EXPECT_TRUE(m244.ke);
    EXPECT_TRUE(m244.ti);
    // On 144 the second argument decides: 3 removes ke and 2 keeps it. On 116 the step falls
    // between 81, without tl, and 82, with it.
    EXPECT_FALSE(CalcularCamposRelacoes(144, 3, 0).ke);
    EXPECT_TRUE(CalcularCamposRelacoes(144, 2, 0).ke);
    EXPECT_TRUE(CalcularCamposRelacoes(116, 82, 0).tl);
    EXPECT_FALSE(CalcularCamposRelacoes(116, 81, 0).tl);
    // The inverter result has three outcomes, not two. On 242 the third argument moves it from
    // Manter at 43 to Habilitar at 44.
    EXPECT_EQ(CalcularCamposRelacoes(242, 0, 43).inverter, Inversao::Manter);
    EXPECT_EQ(CalcularCamposRelacoes(242, 0, 44).inverter, Inversao::Habilitar);
    EXPECT_EQ(CalcularCamposRelacoes(176, 0, 90).inverter, Inversao::Desabilitar);
}

TEST(RegrasAlteraOld, ControlesDoModeloPorFirmware) {
    const ControlesModelo c63 = CalcularControlesModelo(176, 63, 0, false);
    EXPECT_FALSE(c63.escolhaSemFio);
    EXPECT_FALSE(c63.bluetooth);
    EXPECT_FALSE(c63.horaCheia);
    const ControlesModelo c94 = CalcularControlesModelo(176, 94, 0, true);
    // One expression covers five controls, so a failure here does not say which of them is
    // missing.
    EXPECT_TRUE(c94.escolhaSemFio && c94.bluetooth && c94.horaCheia && c94.portaLora && c94.dr6);
    const ControlesModelo t1 = CalcularControlesModelo(242, 30, 1, false);
    EXPECT_TRUE(t1.brokerFixo);
    EXPECT_FALSE(t1.tls);
    EXPECT_FALSE(t1.bluetooth);
    // Differs from t1 in the third argument alone, 4 instead of 1, and that is enough to turn tls
    // on.
    EXPECT_TRUE(CalcularControlesModelo(242, 30, 4, false).tls);
    EXPECT_TRUE(CalcularControlesModelo(243, 22, 0, false).hardware);
    EXPECT_FALSE(CalcularControlesModelo(243, 21, 0, false).hardware);
    EXPECT_EQ(CalcularControlesModelo(244, 0, 0, false).brokersExtras, (QStringList{"Azure", "Losant/Brondel"}));
    const ControlesModelo outro = CalcularControlesModelo(146, 40, 0, false);
    EXPECT_EQ(outro.thd, Agrupamento::Ocultar);
    EXPECT_FALSE(outro.relogio);
}

TEST(RegrasAlteraOld, AbasPorModelo) {
    // The same array serves every call and is never cleared: r[0], r[6] and r[14] are set one
    // after another and stay set. Moving a block therefore changes the input of the others.
    uint8_t r[17] = {};
    const Abas outro = CalcularAbas(146, 40, 0, r, false, 0);
    EXPECT_TRUE(outro.iot && outro.serial);
    EXPECT_FALSE(outro.ethernet || outro.sntp || outro.mqtt || outro.alarmes);
    const Abas ac = CalcularAbas(243, 30, 2, r, false, 0);
    EXPECT_FALSE(ac.iot);
    EXPECT_TRUE(ac.serial && ac.alarmes && ac.consumo);
    EXPECT_FALSE(ac.blocos);
    r[0] = 1;
    const Abas ac4 = CalcularAbas(246, 14, 4, r, false, 0);
    EXPECT_TRUE(ac4.ethernet && ac4.iot && ac4.semFio && ac4.certificados && ac4.display && ac4.blocos);
    EXPECT_FALSE(ac4.consumo);
    r[6] = 1;
    const Abas dc = CalcularAbas(244, 19, 4, r, false, 2);
    EXPECT_TRUE(dc.es && dc.saidas && dc.saida2 && dc.blocos && dc.consumo);
    EXPECT_FALSE(dc.certificados);
    r[14] = 1;
    const Abas lumbra = CalcularAbas(176, 83, 0, r, true, 0);
    EXPECT_TRUE(lumbra.lora);
    // r[0] is still 1 here, as it was for ac4, yet 176 gets no blocos tab.
    EXPECT_FALSE(lumbra.blocos);
}

TEST(RegrasAlteraOld, OrdemDoPontoFlutuante) {
    // Each hexadecimal digit is one position code, high digit first: 0x32 gives 3 and 2, 0x10
    // gives 1 and 0.
    EXPECT_EQ(CodigosOrdemFloat(0x32, 0x10), (std::array<int, 4>{3, 2, 1, 0}));
    EXPECT_EQ(BytesOrdemFloat(146, {3, 2, 1, 0}), (std::array<uint8_t, 2>{0x32, 0x10}));
    // A code of -1, the value CodigoOrdemFloat returns for an unknown text, is written as digit 0,
    // so -1 and 2 become 0x02.
    EXPECT_EQ(BytesOrdemFloat(146, {1, 0, -1, 2}), (std::array<uint8_t, 2>{0x10, 0x02}));
    // 226 gets 0x10 0x32 although four zeros were passed, so its bytes are not packed from the
    // codes.
    EXPECT_EQ(BytesOrdemFloat(226, {0, 0, 0, 0}), (std::array<uint8_t, 2>{0x10, 0x32}));
    for (int m : {149, 150, 151})
        EXPECT_EQ(RegistroOrdemFloatGravacao(m), 40301);
    for (int m : {146, 176, 226, 243})
        EXPECT_EQ(RegistroOrdemFloatGravacao(m), 42901);
    EXPECT_EQ(CodigoOrdemFloat(QStringLiteral("F2")), 3);
    EXPECT_EQ(CodigoOrdemFloat(QStringLiteral("X")), -1);
    EXPECT_FALSE(ModeloLeOrdemFloat(113, 0, 0));
    EXPECT_TRUE(ModeloLeOrdemFloat(152, 255, 0));
    EXPECT_TRUE(ModeloLeOrdemFloat(244, 0, 0));
}

TEST(RegrasAlteraOld, SerialEDisplay) {
    // The top three bits of the old byte survive (0xE5 keeps 0xE0), the speed 1 goes into bits 0-2
    // and the format 3 into bits 3-4 as 0x18. The next lines take 0x0A apart the same way: 0x0A &
    // 7 is 2 and 0x0A >> 3 is 1.
    EXPECT_EQ(ByteSerial(0xE5, 1, 3), 0xE0 | 0x18 | 0x01);
    EXPECT_EQ(VelocidadeDoByte(0x0A), 2);
    EXPECT_EQ(FormatoDoByte(0x0A), 1);
    EXPECT_EQ(FormatoDoByte(0x10), 2);
    EXPECT_EQ(VelocidadesSerial(243).size(), 2);
    EXPECT_EQ(VelocidadesSerial(244).size(), 2);
    EXPECT_EQ(VelocidadesSerial(247).size(), 4);
    // Contrast is stored in steps of five in the low five bits of the second byte: 7 reads as 35
    // here, and 100 is written as 20 below. The two bits of 0x28 are the two switches that come
    // out true.
    const AjustesDisplay d = DisplayDoRegistro(0x28, 0x07);
    EXPECT_EQ(d.contraste, 35);
    EXPECT_TRUE(d.retorno && d.fundo);
    EXPECT_FALSE(d.backlight || d.idioma);
    AjustesDisplay novo;
    novo.contraste = 100;
    // Expected result of the write: idioma sets 0x40, the old 0x08 goes because its switch is off
    // in novo, and the bits of 0x87 and 0xE0 are carried over from the bytes passed in.
    novo.idioma = true;
    EXPECT_EQ(RegistroDoDisplay(0x87 | 0x08, 0xE7, novo), (std::array<uint8_t, 2>{0x87 | 0x40, 0xE0 | 20}));
}

TEST(RegrasAlteraOld, BytesDosAjustes) {
    // Twelve bytes, low byte first: 1.0f is 0000803f, 10.0f is 00002041, 10000 (0x2710) is 1027,
    // then 48 and 15 take one byte each as 30 and 0f.
    const auto b = BlocoRelacoes(1.0f, 10.0f, 10000, 48, 15);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(b.data()), 12).toHex(), QByteArray("0000803f000020411027300f"));
    const uint8_t texto[] = {'a', 'b', 0, 'c'};
    // The text ends at the first zero byte, so the 'c' after it is ignored even though the length
    // covers it.
    EXPECT_EQ(TextoRegistros(texto, 4, 30), QStringLiteral("ab"));
    const uint8_t mac[] = {0x01, 0x02, 0x03, 0x0a, 0x05, 0xff};
    EXPECT_EQ(TextosMAC(mac, false)[3], QStringLiteral("0A"));
    // With true the bytes are taken from the end, so position 0 shows the last byte, 0xff. Digits
    // are upper case and padded to two.
    EXPECT_EQ(TextosMAC(mac, true)[0], QStringLiteral("FF"));
    const uint8_t ip[] = {10, 0, 168, 192};
    EXPECT_EQ(OctetosInvertidos(ip), (std::array<int, 4>{192, 168, 0, 10}));
    const uint8_t versao[] = {1, 2, 30, 4};
    EXPECT_EQ(TextoVersaoModulo(versao), QStringLiteral("1.2.30.4"));
}

TEST(RegrasAlteraOld, CamposNumericosNoLocal) {
    // The expected values depend on this locale: the comma is the decimal separator, so "12,5" is
    // a number. The dot is refused even where it would be a proper thousands mark, as in "1.234".
    teste::LocaleFixo pt(QLocale(QLocale::Portuguese, QLocale::Brazil));
    struct Caso {
        const char* texto;
        const char* tipo;
        bool valido;
    };
    for (const Caso c : {Caso{"12,5", "float", true}, Caso{"12.5", "float", false}, Caso{"", "float", true},
                         Caso{"0", "int", true}, Caso{"1a", "int", false}, Caso{"-", "int", false},
                         Caso{"1.234", "float", false}, Caso{"abc", "texto", true}}) {
        SCOPED_TRACE(c.texto);
        EXPECT_EQ(CampoNumericoValido(QString::fromUtf8(c.texto), QString::fromLatin1(c.tipo)), c.valido);
    }
}

TEST(RegrasAlteraOld, TeclasDoSpin) {
    // Time zone: a minus sign at the start and two digits.
    EXPECT_TRUE(TeclaSpinAceita(QString(), 0, QLatin1Char('-'), 2));
    EXPECT_TRUE(TeclaSpinAceita(QStringLiteral("-1"), 2, QLatin1Char('2'), 2));
    // The last argument limits digits and not characters: "-1" may grow to "-12", where the sign
    // is not counted, but a third digit is refused.
    EXPECT_FALSE(TeclaSpinAceita(QStringLiteral("-12"), 3, QLatin1Char('3'), 2));
    EXPECT_FALSE(TeclaSpinAceita(QStringLiteral("1"), 1, QLatin1Char('-'), 2));
    // The position is right for a sign, but the text already has one.
    EXPECT_FALSE(TeclaSpinAceita(QStringLiteral("-1"), 0, QLatin1Char('-'), 2));
    EXPECT_TRUE(TeclaSpinAceita(QStringLiteral("10"), 2, QLatin1Char('0'), 3));
    EXPECT_FALSE(TeclaSpinAceita(QStringLiteral("100"), 3, QLatin1Char('0'), 3));
    EXPECT_FALSE(TeclaSpinAceita(QStringLiteral("1"), 1, QLatin1Char('a'), 3));
    EXPECT_TRUE(TeclaSpinAceita(QStringLiteral("100"), 3, QChar(8), 3));
}

TEST(RegrasAlteraOld, PerguntaAntesDeApagarDados) {
    // Nada stands for an empty optional, meaning no question; the other two select one of the
    // texts below.
    enum Resposta { Nada, Memoria, Buffer };
    struct Caso {
        int modelo, firmware;
        bool memoria, plataforma, alterada;
        Resposta esperada;
    };
    // The neighbouring 242 rows show the choice when both memory and platform are on: firmware 59
    // asks about the buffer, 60 about the memory. On 244 either flag is enough by itself, and each
    // leads to its own question.
    const Caso casos[] = {
        {176, 70, true, false, true, Memoria},
        {176, 70, false, true, true, Nada},     // the platform alone does not count on 176
        {242, 59, true, true, true, Buffer},
        {242, 60, true, true, true, Memoria},
        {247, 60, false, true, true, Buffer},
        {247, 60, true, false, true, Nada},     // 242/247 ask only with the platform on
        {244, 30, false, true, true, Buffer},
        {244, 30, true, false, true, Memoria},
        {250, 10, true, true, true, Memoria},
        {243, 30, true, true, false, Nada},     // nothing changed
        {68, 30, true, true, true, Nada},
        {160, 30, true, true, true, Nada},
    };
    const QString memoria =
        QStringLiteral("Atenção! Ao realizar esta alteração a memória de massa será apagada, deseja prosseguir?");
    const QString buffer = QStringLiteral("Atenção! Ao realizar esta alteração o buffer IoT será apagado, deseja prosseguir?");
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.modelo << " fw " << c.firmware << " mm " << c.memoria << " iot "
                                        << c.plataforma << " alterada " << c.alterada);
        // value_or turns a missing question into an empty text, so such a row fails the comparison
        // and still lets the remaining rows run.
        const std::optional<QString> p = PerguntaApagarDados(c.modelo, c.firmware, c.memoria, c.plataforma, c.alterada);
        if (c.esperada == Nada)
            EXPECT_FALSE(p.has_value());
        else
            EXPECT_EQ(p.value_or(QString()), c.esperada == Memoria ? memoria : buffer);
    }
}

} // namespace
