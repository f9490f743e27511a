/*
 * Decides from model, firmware, communication module and feature flags which controls, tabs and
 * list entries a parameter window offers, checks what is typed, and converts settings between
 * field values and register bytes. Decoders and encoders come in pairs that must agree on bit
 * positions, such as DisplayDoRegistro with RegistroDoDisplay. ByteSerial, RegistroDoDisplay and
 * BitsDaComunicacao replace only their own bits in the byte they are given, so the register has to
 * be read before it is written. Nothing here talks to the device or keeps changing state; results
 * depend on the arguments and, for typed numbers, on the default locale.
 */
#include "programming/RegrasAlteraOld.h"

#include "core/Clock.h"
#include "core/RegrasModelo.h"

#include <QLocale>
#include <cstring>

namespace alteracao {

namespace {

bool AC(int modelo) { return ModeloFamiliaLumbra(modelo); }

QLocale LocalEstrito() {
    QLocale local;
    // Rejecting group separators keeps a misplaced one from changing the magnitude: in a locale
    // with a decimal comma, "1.234" is refused and not read as 1234.
    local.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
    return local;
}

// The wireless family block shared by the AC models and the DC model 244.
void FamiliaSemFio(ControlesModelo& c) {
    // Set whatever the firmware, while model 176 gains these same settings step by step between
    // firmware 64 and 81.
    c.manterConexao = c.tls = c.versaoModulo = c.bluetooth = c.escolhaSemFio = c.horimetro = true;
    c.broker = c.wifi = c.wifiMaisBluetooth = true;
    c.maximoDispositivo = 38;
}

} // namespace

ControlesModelo CalcularControlesModelo(int modelo, int firmware, int interface, bool lora) {
    ControlesModelo c;
    c.dr6 = AC(modelo) || (modelo == 176 && lora && firmware >= 88);
    // The first matching branch wins, so a model that both the Tavik and the Lumbra tests accept
    // follows the Tavik rules. CalcularAbas also tests Tavik before Lumbra.
    if (modelo == 176) {
        c.thd = Agrupamento::Mostrar;
        c.relogio = true;
        // The thresholds add up: firmware 75 has the wireless controls, the broker and the extra
        // brokers, but not yet the combined wireless choice of 81 or the full-hour sending of 94.
        if (firmware >= 64) {
            c.manterConexao = c.tls = c.bluetooth = c.escolhaSemFio = c.horimetro = c.wifi = c.versaoModulo = true;
        }
        c.broker = firmware >= 70;
        if (firmware >= 74) {
            c.maximoDispositivo = 38;
            c.brokersExtras = {QStringLiteral("Azure"), QStringLiteral("Losant/Brondel")};
        }
        if (firmware >= 81) {
            c.linkCheck = c.rssi = lora;
            c.wifiMaisBluetooth = true;
        }
        c.portaLora = firmware >= 91 && lora;
        c.horaCheia = firmware >= 94;
    } else if (ModeloFamiliaTavik(modelo)) {
        c.thd = Agrupamento::OcultarRotulo;
        c.relogio = c.sntp = true;
        c.manterConexao = c.wifi = firmware >= 20;
        c.versaoModulo = firmware >= 21;
        c.tls = c.horimetro = firmware >= 25;
        c.broker = firmware >= 27;
        if (firmware >= 32) {
            c.maximoDispositivo = 38;
            c.brokersExtras = {QStringLiteral("Azure"), QStringLiteral("Brondel")};
        }
        c.wifiMaisBluetooth = firmware >= 35;
        c.horaCheia = firmware >= 60;
        // The module rule comes after the firmware rules.
        if (interface == 1) {
            c.brokerFixo = true;
            // Overrides the TLS flag that firmware 25 and later switched on above, so it has to
            // stay after that line.
            c.tls = false;
        } else {
            c.bluetooth = c.escolhaSemFio = true;
        }
    } else if (AC(modelo)) {
        c.thd = Agrupamento::Manter;
        c.relogio = true;
        FamiliaSemFio(c);
        c.brokersExtras = {QStringLiteral("Azure"), QStringLiteral("Brondel")};
        c.linkCheck = c.rssi = interface == 8 && lora;
        c.hardware = ModeloVersaoHardware(modelo, firmware);
        const int horaCheia = (modelo == 243 || modelo == 248) ? 28 : 20;
        c.horaCheia = firmware >= horaCheia;
    } else if (modelo == 244) {
        c.thd = Agrupamento::Manter;
        c.relogio = true;
        FamiliaSemFio(c);
        c.brokersExtras = {QStringLiteral("Azure"), QStringLiteral("Losant/Brondel")};
        c.rssi = interface == 8 && lora;
        c.horaCheia = firmware >= 21;
    }
    // A model that no branch names leaves with the struct's defaults, apart from dr6, which is
    // worked out before the branches.
    return c;
}

Abas CalcularAbas(int modelo, int firmware, int interface, const uint8_t* r, bool plataformaIot, int saidas) {
    Abas a;
    // All five flags are read up front for every model, so r must hold at least 15 bytes even
    // where a branch uses none of them.
    const bool ethernet = r[0] != 0, es = r[6] != 0, modulo = r[12] != 0, wifi = r[13] != 0, lora = r[14] != 0;
    if (ModeloFamiliaTavik(modelo)) {
        a.mqtt = true;
        if (interface == 8) {
            a.sntp = a.mqtt = false;
        } else {
            a.sntp = a.semFio = true;
        }
        a.certificados = firmware >= 35;
        a.es = firmware >= 36 && es;
        a.blocos = firmware >= 38 && interface == 4;
        a.alarmes = firmware >= 46;
        a.consumo = firmware >= 60;
    } else if (modelo == 176) {
        a.ethernet = a.sntp = a.mqtt = true;
        a.semFio = firmware >= 64 && modulo;
        a.lora = firmware >= 70 && lora;
        a.certificados = firmware >= 75;
        a.es = firmware >= 81 && es;
        a.blocos = firmware >= 83 && plataformaIot && !lora;
        a.alarmes = a.consumo = firmware >= 91;
    } else if (AC(modelo) || modelo == 244) {
        // The struct starts with this tab visible; here it is hidden first and comes back only for
        // interface 4 with Ethernet or Wi-Fi present.
        a.iot = false;
        a.serial = true;
        if (interface == 8)
            a.lora = true;
        if (interface == 4) {
            a.semFio = a.mqtt = a.sntp = true;
            a.certificados = AC(modelo);
            a.ethernet = ethernet;
            a.iot = ethernet || wifi;
        }
        a.es = es;
        if (AC(modelo)) {
            a.blocos = interface != 2 && interface != 8;
            const bool m243 = modelo == 243 || modelo == 248, m246 = modelo == 246 || modelo == 250;
            // Models 243 and 248 need firmware 21, 246 and 250 need 14, and the rest of the family
            // 13.
            a.alarmes = firmware >= (m243 ? 21 : m246 ? 14 : 13);
            a.consumo = firmware >= (m243 ? 24 : 17);
            a.display = m246;
        } else {
            a.blocos = interface == 4;
            a.saidas = es && (saidas == 1 || saidas == 2);
            // Depends on saidas from the line before, so the second output page cannot appear
            // without the output pages themselves.
            a.saida2 = a.saidas && saidas == 2;
            a.alarmes = firmware >= 17;
            a.consumo = firmware >= 19;
        }
        if (interface == 8)
            a.sntp = a.mqtt = a.certificados = false;
    }
    return a;
}

CamposRelacoes CalcularCamposRelacoes(int modelo, int versao, int firmware) {
    CamposRelacoes c;
    c.fc = modelo == 113;
    // The complement of fc: model 113 has that field in place of TP and TC, so the two are never
    // enabled together.
    c.tpTc = !c.fc;
    c.ke = Em(modelo, {96, 114, 115, 116, 128, 145, 146, 147, 148, 149, 150, 151, 242, 243, 244, 247, 248, 249, 250}) ||
           (modelo == 144 && versao != 3);
    c.tl = (modelo == 116 && versao == 82) || (modelo >= 144 && modelo <= 152) || modelo == 176 || modelo == 242 ||
           modelo == 243 || (modelo >= 245 && modelo <= 250);
    c.ti = Em(modelo, {96, 115, 116, 128}) || (modelo >= 144 && modelo <= 152) || modelo == 176 ||
           ModeloSerie242(modelo);
    // Model 242 moves from Manter to Habilitar at firmware 44. A model named in neither test keeps
    // the default, Desabilitar.
    if (modelo == 150 || modelo == 243 || (modelo >= 245 && modelo <= 250) || (modelo == 242 && firmware >= 44))
        c.inverter = Inversao::Habilitar;
    else if (modelo == 242)
        c.inverter = Inversao::Manter;
    return c;
}

QStringList ItensTL(int modelo, int versao) {
    const bool faixa = modelo >= 144 && modelo <= 152;
    const bool novos = modelo == 242 || modelo == 243 || (modelo >= 245 && modelo <= 250);
    // Entries are appended in ascending code order and some are skipped, so a code's position
    // varies: 48 is at index 3 for model 176 and at 5 for 242. Take the code from the leading
    // digits, not from the index.
    QStringList itens{QStringLiteral("00 - Trifásico Estrela 3 Elementos 4 Fios")};
    if ((faixa || Em(modelo, {176, 208, 240}) || novos) && !(modelo == 146 && (versao == 16 || versao == 19)))
        itens << QStringLiteral("01 - Bifásico");
    itens << QStringLiteral("02 - Monofásico");
    if (faixa || Em(modelo, {208, 240}) || novos)
        itens << QStringLiteral("03 - Trifásico Estrela Equilibrado 1 Elemento 2 Fios");
    if (modelo == 240 || novos)
        itens << QStringLiteral("17 - Trifásico 2 Elementos (N=Vb)");
    itens << QStringLiteral("48 - Trifásico Delta 3 Elementos");
    if (!(modelo == 240 || novos))
        itens << QStringLiteral("49 - Trifásico Delta 2 Elementos");
    return itens;
}

// Judged by its own table and not by the list of ItensTL: code 4 passes on model 144 although that
// list has no such entry. A new type has to be entered in both functions.
bool TLPermitido(int tl, int modelo, int versao) {
    const bool p1p2 = modelo == 146 && (versao == 16 || versao == 19);
    const bool novos = modelo == 242 || modelo == 243 || (modelo >= 245 && modelo <= 250);
    switch (tl) {
    case 0:
    case 2:
    case 48: return true;
    case 1: return ((modelo >= 144 && modelo <= 152) || Em(modelo, {160, 161, 176}) || novos) && !p1p2;
    case 3: return (modelo >= 144 && modelo <= 152) || novos;
    case 4: return Em(modelo, {144, 145, 146, 147, 148, 152}) && !p1p2;
    case 5: return modelo == 145;
    case 17: return novos;
    case 49: return !ModeloFamiliaTavik(modelo);
    default: return false;
    }
}

bool KEValido(int modelo, int64_t ke, float tp, float tc) {
    if (Em(modelo, {242, 243, 244, 245, 247, 248, 249}))
        return ke >= 0 && ke <= 65535;
    // The product is formed in double to avoid float rounding at the boundary. TP 120 with TC 40
    // gives 4800, so KE 4800 passes and 4799 does not.
    return static_cast<double>(tp) * static_cast<double>(tc) <= static_cast<double>(ke) && ke <= 65535;
}

bool EnderecoUnidadeValido(int64_t endereco) { return (endereco >= 1 && endereco <= 247) || endereco == 255; }

// ---- Confirmations of a press ----------------------------------------------------------

std::optional<QString> PerguntaApagarDados(int modelo, int firmware, bool memoriaMassa, bool plataformaIot,
                                           bool iotAlterada) {
    if (!iotAlterada)
        return std::nullopt;
    const bool tavik = ModeloFamiliaTavik(modelo);
    const bool serie = ModeloLumbraOuDC(modelo);
    // The Tavik models are asked only when the IoT platform is enabled; mass memory alone raises
    // no question there, unlike on the other families.
    const bool perguntar = (modelo == 176 && memoriaMassa) || (tavik && plataformaIot) ||
                           (serie && (memoriaMassa || plataformaIot));
    if (!perguntar)
        return std::nullopt;
    // Where the device keeps a mass memory the change erases it; elsewhere only the IoT buffer.
    const bool memoria = memoriaMassa && (modelo == 176 || serie || (tavik && firmware >= 60));
    // With both flags set, a Tavik model gets the buffer text at firmware 59 and the mass-memory
    // text at 60.
    return memoria ? QStringLiteral("Atenção! Ao realizar esta alteração a memória de massa será apagada, deseja "
                                    "prosseguir?")
                   : QStringLiteral("Atenção! Ao realizar esta alteração o buffer IoT será apagado, deseja "
                                    "prosseguir?");
}

// ---- Float byte order ---------------------------------------------------------------------

bool ModeloLeOrdemFloat(int modelo, int versao, int firmware) {
    return ModeloComOrdemFloat(modelo, versao, firmware) || ModeloSerie242(modelo);
}

int RegistroOrdemFloatLeitura(int modelo) { return modelo == 176 || ModeloSerie242(modelo) ? 42901 : 40301; }

// Not always the register used for reading, so a write must not reuse the address from
// RegistroOrdemFloatLeitura.
int RegistroOrdemFloatGravacao(int modelo) { return modelo >= 149 && modelo <= 151 ? 40301 : 42901; }

bool ModeloEscolheRegistroOrdem(int modelo, int versao, int firmware) {
    return modelo == 151 && versao == 255 && firmware >= 20;
}

int CodigoOrdemFloat(const QString& texto) {
    static const QStringList kTextos{QStringLiteral("EXP"), QStringLiteral("F0"), QStringLiteral("F1"),
                                     QStringLiteral("F2")};
    // The position in the list is the code, so the order must match TextoOrdemFloat. The match is
    // exact and case-sensitive; -1 for an unknown text is later counted as 0 by BytesOrdemFloat.
    return static_cast<int>(kTextos.indexOf(texto));
}

QString TextoOrdemFloat(int codigo) {
    switch (codigo) {
    case 0: return QStringLiteral("EXP");
    case 1: return QStringLiteral("F0");
    case 2: return QStringLiteral("F1");
    case 3: return QStringLiteral("F2");
    default: return {};
    }
}

std::array<uint8_t, 2> BytesOrdemFloat(int modelo, const std::array<int, 4>& c) {
    if (modelo == 226)
        return {0x10, 0x32};
    // Limits each code to one nibble so that it cannot spill into its neighbour. Codes 3, 2, 1, 0
    // give 0x32, 0x10, the default order.
    const auto n = [](int v) { return static_cast<uint8_t>(v < 0 ? 0 : v & 0x0F); };
    return {static_cast<uint8_t>(n(c[0]) * 16 + n(c[1])), static_cast<uint8_t>(n(c[2]) * 16 + n(c[3]))};
}

std::array<int, 4> CodigosOrdemFloat(uint8_t alto, uint8_t baixo) {
    return {alto >> 4, alto & 0x0F, baixo >> 4, baixo & 0x0F};
}

int RegistroRelogioParametros(int modelo) {
    return Em(modelo, {160, 161, 176, 243, 245, 248, 249}) ? 42001 : 40129;
}

std::array<uint8_t, 2> Int16LSBBytes(int valor) {
    std::array<uint8_t, 2> b{};
    Int16LSB(valor, b.data());
    return b;
}

// The cast through int16_t restores the sign: 0x4C, 0xFF is 0xFF4C, which reads as -180.
int FusoDosBytes(const uint8_t* b) { return static_cast<int16_t>(b[0] | (b[1] << 8)); }

ConfigSaida ConfigSaidaDoRegistro(uint8_t alto, uint8_t baixo) {
    ConfigSaida c;
    // The low byte holds the function in bits 0-1 and the first six days in bits 2-7; the seventh
    // day spills into bit 0 of the high byte. High 0x8E with low 0x06 means function 2, Sunday,
    // active, quantity 3 and "Maior que".
    c.funcao = (baixo & 0x03) == 3 ? -1 : baixo & 0x03;
    for (int d = 0; d < 6; ++d)
        c.dias[size_t(d)] = baixo & (0x04 << d);
    c.dias[6] = alto & 0x01;
    c.ativa = alto & 0x02;
    c.grandeza = (alto >> 2) & 0x0F;
    c.maior = alto & 0x80;
    return c;
}

std::array<uint8_t, 2> RegistroDaConfigSaida(const ConfigSaida& c) {
    // The invalid function -1 is written as 0, so a register read with code 3 does not come back
    // unchanged. Bit 6 of the high byte, which has no field, is written as 0.
    uint8_t baixo = static_cast<uint8_t>(c.funcao == 1 || c.funcao == 2 ? c.funcao : 0);
    for (int d = 0; d < 6; ++d)
        if (c.dias[size_t(d)])
            baixo |= static_cast<uint8_t>(0x04 << d);
    uint8_t alto = c.dias[6] ? 0x01 : 0;
    alto |= (c.ativa ? 0x02 : 0) | static_cast<uint8_t>((c.grandeza & 0x0F) << 2) | (c.maior ? 0x80 : 0);
    return {alto, baixo};
}

std::array<uint8_t, 2> HoraSaida(int hora, int minuto) {
    // 14:30 becomes 0x30, 0x14. HoraBCD takes the hour first, so the two bytes must be swapped
    // when passed back to it.
    return {ParaBCD(minuto), ParaBCD(hora)};
}

std::optional<QTime> HoraBCD(uint8_t hora, uint8_t minuto) {
    const auto bcd = [](uint8_t b) { return (b >> 4) <= 9 && (b & 0x0F) <= 9; };
    // The nibbles are checked before the conversion, so 0x1A is refused as no BCD number, while
    // 0x24 is valid BCD but fails as an hour.
    if (!bcd(hora) || !bcd(minuto) || DeBCD(hora) > 23 || DeBCD(minuto) > 59)
        return std::nullopt;
    return QTime(DeBCD(hora), DeBCD(minuto));
}

CamposAlarme CalcularCamposAlarme(int modelo, int firmware) {
    // First firmware with the duration, the relay boxes and the delay.
    struct Linha {
        int duracao, reles, atraso;
    };
    Linha l{};
    switch (modelo) {
    case 242: case 247: l = {60, 60, 68}; break;
    // Zero thresholds give model 176 the duration and the relay boxes at any firmware; only the
    // delay waits, until 99.
    case 176: l = {0, 0, 99}; break;
    case 243: case 248: l = {22, 23, 35}; break;
    case 246: case 250: l = {15, 15, 25}; break;
    case 245: case 249: l = {14, 14, 27}; break;
    case 244: l = {18, 18, 28}; break;
    default: return {};
    }
    CamposAlarme c;
    // Shares its limit of 60 with the duration and relay thresholds of these two models, so the
    // restriction ends exactly when those fields appear.
    c.soPowerFail = (modelo == 242 || modelo == 247) && firmware < 60;
    c.duracao = firmware >= l.duracao;
    c.reles = firmware >= l.reles;
    c.atraso = firmware >= l.atraso;
    return c;
}

// ---- Serial port and display ------------------------------------------------------------

QStringList VelocidadesSerial(int modelo) {
    if ((modelo >= 243 && modelo <= 246) || (modelo >= 248 && modelo <= 250))
        return {QStringLiteral("9600"), QStringLiteral("19200")};
    return {QStringLiteral("9600"), QStringLiteral("19200"), QStringLiteral("38400"), QStringLiteral("57600")};
}

bool VelocidadeSerialFixa(int modelo) { return ModeloFamiliaTavik(modelo); }

uint8_t ByteSerial(uint8_t baixo, int velocidade, int formato) {
    // Keeps bits 5-7 as read and masks both arguments to their width: low byte 0xE1 with speed 2
    // and format 1 becomes 0xEA.
    return static_cast<uint8_t>((baixo & 0xE0) | ((formato & 3) << 3) | (velocidade & 7));
}

int VelocidadeDoByte(uint8_t baixo) { return baixo & 0x07; }
int FormatoDoByte(uint8_t baixo) { return (baixo >> 3) & 0x03; }

AjustesDisplay DisplayDoRegistro(uint8_t alto, uint8_t baixo) {
    AjustesDisplay d;
    d.contraste = (baixo & 0x1F) * 5;
    d.retorno = alto & 0x08;
    d.backlight = alto & 0x10;
    d.fundo = alto & 0x20;
    d.idioma = alto & 0x40;
    return d;
}

std::array<uint8_t, 2> RegistroDoDisplay(uint8_t alto, uint8_t baixo, const AjustesDisplay& d) {
    const uint8_t contraste = static_cast<uint8_t>((d.contraste / 5) & 0x1F);
    // All four option bits are cleared before the chosen ones are set; without this, an option
    // switched off would keep its old 1.
    uint8_t a = static_cast<uint8_t>(alto & ~0x78);
    a |= (d.retorno ? 0x08 : 0) | (d.backlight ? 0x10 : 0) | (d.fundo ? 0x20 : 0) | (d.idioma ? 0x40 : 0);
    return {a, static_cast<uint8_t>((baixo & 0xE0) | contraste)};
}

// ---- Byte layouts ------------------------------------------------------------------------

void FloatLSB(float valor, uint8_t* destino) {
    uint32_t bits;
    // memcpy takes the bit pattern without breaking aliasing rules, and the shifts give the same
    // order on any host: 1.0f is written as 00 00 80 3F.
    std::memcpy(&bits, &valor, 4);
    for (int i = 0; i < 4; ++i)
        destino[i] = static_cast<uint8_t>(bits >> (8 * i));
}

void Int16LSB(int valor, uint8_t* destino) {
    // Only the low 16 bits survive, so signed and unsigned values share this routine: -180 gives
    // 0x4C, 0xFF, and 65535 gives 0xFF, 0xFF.
    destino[0] = static_cast<uint8_t>(valor & 0xFF);
    destino[1] = static_cast<uint8_t>((valor >> 8) & 0xFF);
}

std::array<uint8_t, 12> BlocoRelacoes(float tp, float tc, int ke, int tl, int ti) {
    // Nothing is checked here: KE is cut to 16 bits and the connection type and TI to 8, so the
    // ranges must be verified beforehand.
    std::array<uint8_t, 12> b{};
    FloatLSB(tp, b.data());
    FloatLSB(tc, b.data() + 4);
    Int16LSB(ke, b.data() + 8);
    b[10] = static_cast<uint8_t>(tl);
    b[11] = static_cast<uint8_t>(ti);
    return b;
}

QString TextoRegistros(const uint8_t* bytes, int tamanho, int maximo) {
    int n = 0;
    // Both limits are tested before the byte is read, so a text that fills its registers needs no
    // terminating zero.
    while (n < tamanho && n < maximo && bytes[n] != 0)
        ++n;
    return QString::fromLatin1(reinterpret_cast<const char*>(bytes), n);
}

std::array<int, 4> OctetosInvertidos(const uint8_t* b) { return {b[3], b[2], b[1], b[0]}; }

void BytesEnderecoInvertido(const std::array<int, 4>& o, uint8_t* d) {
    for (int i = 0; i < 4; ++i)
        d[i] = static_cast<uint8_t>(o[size_t(3 - i)] & 0xFF);
}

int ComunicacaoDosBits(uint8_t alto) {
    switch (alto & 0x03) {
    case 0x02: return 0;   // Bluetooth off: Wi-Fi
    case 0x01: return 1;
    case 0x03: return 2;
    default: return 3;
    }
}

uint8_t BitsDaComunicacao(int indice, uint8_t alto) {
    // Indexed by the choice, and the exact inverse of the switch in ComunicacaoDosBits; change the
    // two together. The bits mean "off", so index 2, everything disabled, is 0x03.
    static constexpr uint8_t kBits[4] = {0x02, 0x01, 0x03, 0x00};
    // An index outside the list, such as -1 for no selection, leaves the register byte as it was.
    if (indice < 0 || indice > 3)
        return alto;
    return static_cast<uint8_t>((alto & ~0x03) | kBits[indice]);
}

std::array<QString, 6> TextosMAC(const uint8_t* bytes, bool invertido) {
    std::array<QString, 6> t;
    // The precision pads with a zero, so 0x0A becomes "0A" and each part keeps two characters.
    for (int i = 0; i < 6; ++i)
        t[size_t(i)] = QString::asprintf("%.2X", bytes[invertido ? 5 - i : i]);
    return t;
}

QString TextoVersaoModulo(const uint8_t* b) {
    return QStringLiteral("%1.%2.%3.%4").arg(b[0]).arg(b[1]).arg(b[2]).arg(b[3]);
}

// ---- Field checks ---------------------------------------------------------------------

bool CampoNumericoValido(const QString& texto, const QString& tipo) {
    if (texto.isEmpty() || texto == QStringLiteral("0"))
        return true;
    // Stays true for a type other than the three named below, so such a field is accepted
    // unchecked.
    bool ok = true;
    if (tipo == QStringLiteral("int"))
        LocalEstrito().toInt(texto, &ok);
    else if (tipo == QStringLiteral("float") || tipo == QStringLiteral("double"))
        ok = DecimalDigitado(texto).has_value();
    return ok;
}

bool TeclaSpinAceita(const QString& texto, int posicaoCursor, QChar tecla, int maximo) {
    if (tecla == QChar(8))
        return true;
    if (tecla == QLatin1Char('-'))
        return !texto.contains(QLatin1Char('-')) && posicaoCursor == 0;
    if (tecla < QLatin1Char('0') || tecla > QLatin1Char('9'))
        return false;
    // The minus sign does not use up a digit: with a maximum of 3, "-12" still takes another digit
    // and "-123" does not.
    const int digitos = static_cast<int>(texto.size()) - (texto.startsWith(QLatin1Char('-')) ? 1 : 0);
    return digitos < maximo;
}

std::optional<double> DecimalDigitado(const QString& texto) {
    bool ok = false;
    // Uses the strict locale, so CampoNumericoValido and the final reading of a decimal agree on
    // what counts as a number.
    const double v = LocalEstrito().toDouble(texto, &ok);
    if (!ok)
        return std::nullopt;
    return v;
}

} // namespace alteracao
