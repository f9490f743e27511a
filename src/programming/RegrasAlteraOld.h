// Widget-free rules of the meters' parameter window: what each model shows and enables, the
// connection types it takes, the checks of the general fields, and the byte layouts in which
// the settings travel to and from the device.
#pragma once

#include <QString>
#include <QStringList>
#include <QTime>

#include <array>
#include <cstdint>
#include <optional>

namespace alteracao {

// Bits of the option register 40007 (byte 0 is the high byte).
namespace opcao {
constexpr uint16_t kManterConexaoLumbra = 0x0080;
constexpr uint16_t kGrupoThd = 0x0100;
constexpr uint16_t kManterConexao = 0x0400;
constexpr uint16_t kDhcp = 0x0800;
constexpr uint16_t kSntp = 0x1000;
constexpr uint16_t kIot = 0x2000;
constexpr uint16_t kDns = 0x4000;
constexpr uint16_t kInverter = 0x8000;
} // namespace opcao

// ---- What a showing adapts to the device -------------------------------------------------

// How the harmonic-grouping choice is left: its caption and both options shown, all hidden,
// only the caption hidden (the options stay as they were), or untouched.
enum class Agrupamento { Mostrar, Ocultar, OcultarRotulo, Manter };

// The model block of a showing: controls shown or enabled for the model, the firmware, the
// communication module and the LoRa flag. Everything not set stays as the showing reset it.
struct ControlesModelo {
    Agrupamento thd = Agrupamento::Ocultar;
    bool relogio = false;           // the clock tab
    bool sntp = false;              // the SNTP on/off box
    bool manterConexao = false;     // keep-connection box enabled
    bool tls = false;               // TLS box shown
    bool bluetooth = false;         // the Bluetooth group
    bool escolhaSemFio = false;     // the wireless-interface choice
    bool horimetro = false;         // hour-meter threshold
    bool wifi = false;              // SSID and password enabled
    bool versaoModulo = false;      // the wireless module's version
    bool broker = false;            // the broker choice, with the longer cloud fields
    bool brokerFixo = false;        // the broker on its first entry and disabled, TLS hidden
    int maximoDispositivo = 0;      // longer device-id field (0: as the broker rule left it)
    QStringList brokersExtras;      // entries after "Padrão/AWS", "IBM"
    bool wifiMaisBluetooth = false; // the wireless choice also offers both at once
    bool linkCheck = false;         // LoRa link check
    bool rssi = false;              // LoRa signal strength
    bool portaLora = false;         // LoRa port
    bool horaCheia = false;         // sending on the full hour
    bool hardware = false;          // the hardware version in the header
    bool dr6 = false;               // LoRa data rate DR6 offered
};
ControlesModelo CalcularControlesModelo(int modelo, int firmware, int interface, bool lora);

// The tabs a showing makes visible (the general tab and "Saída 1" always are).
struct Abas {
    bool ethernet = false;
    bool semFio = false;
    bool sntp = false;
    bool iot = true;
    bool mqtt = false;
    bool lora = false;
    bool certificados = false;
    bool blocos = false;
    bool serial = true;
    bool es = false;
    bool saidas = false;            // the output pages inside "Entradas e saídas"
    bool saida2 = false;
    bool display = false;
    bool alarmes = false;
    bool consumo = false;
};
// recursos: the device's feature flags (Ethernet 0, I/O 6, wireless module 12, Wi-Fi 13,
// LoRa 14); saidas: its relay outputs.
Abas CalcularAbas(int modelo, int firmware, int interface, const uint8_t* recursos, bool plataformaIot, int saidas);

// Enabled state of the ratio fields. The inversion box is enabled and cleared, disabled and
// cleared, or left alone.
enum class Inversao { Habilitar, Desabilitar, Manter };
struct CamposRelacoes {
    bool fc = false;
    bool tpTc = true;
    bool ke = false;
    bool tl = false;
    bool ti = false;
    Inversao inverter = Inversao::Desabilitar;
};
CamposRelacoes CalcularCamposRelacoes(int modelo, int versao, int firmware);

// Connection types the model's list offers, "00 - ..." in list order.
QStringList ItensTL(int modelo, int versao);
// Whether the model may be programmed with that connection type.
bool TLPermitido(int tl, int modelo, int versao);
// The meter constant against the ratios: the newer models take any value up to 65535, the
// others need TP × TC ≤ KE ≤ 65535.
bool KEValido(int modelo, int64_t ke, float tp, float tc);
// The unit ids a device takes: 1 to 247, and 255.
bool EnderecoUnidadeValido(int64_t endereco);


// ---- Confirmations of a press ----------------------------------------------------------

// The question asked before a change of the IoT configuration (connection type, send interval
// or quantity list, `iotAlterada`) that makes the device erase its stored data: nothing when
// no question is due, else its text. `memoriaMassa`: the device has mass memory;
// `plataformaIot`: its IoT platform is enabled.
std::optional<QString> PerguntaApagarDados(int modelo, int firmware, bool memoriaMassa, bool plataformaIot,
                                           bool iotAlterada);


// ---- Float byte order ---------------------------------------------------------------------

// Whether the device tells its float byte order in a holding register.
bool ModeloLeOrdemFloat(int modelo, int versao, int firmware);
// The order's register for reading (models 176 and 242 to 250: 42901; else 40301) and for
// writing (40301 on 149 to 151, 42901 on every other model).
int RegistroOrdemFloatLeitura(int modelo);
int RegistroOrdemFloatGravacao(int modelo);
// Model 151 chooses between two order registers by a maker item.
bool ModeloEscolheRegistroOrdem(int modelo, int versao, int firmware);
// The order of entries as the boxes name them: "EXP" 0, "F0" 1, "F1" 2, "F2" 3, else -1.
int CodigoOrdemFloat(const QString& texto);
QString TextoOrdemFloat(int codigo);
// The two bytes written from the four box codes (a code below 0 counts as 0); model 226
// always gets 0x10, 0x32.
std::array<uint8_t, 2> BytesOrdemFloat(int modelo, const std::array<int, 4>& codigos);
// The box codes of the two bytes read (high nibble of the first byte first).
std::array<int, 4> CodigosOrdemFloat(uint8_t alto, uint8_t baixo);
// The order the devices use when they say nothing: F2, F1, F0, EXP.
constexpr uint8_t kOrdemPadraoAlto = 0x32;
constexpr uint8_t kOrdemPadraoBaixo = 0x10;

// The clock frame's first register: 42001 on 160, 161, 176, 243, 245, 248 and 249, 40129 on
// every other model.
int RegistroRelogioParametros(int modelo);
// Time zone (signed) and interval (unsigned) of 43201-43202, low byte first.
std::array<uint8_t, 2> Int16LSBBytes(int valor);
int FusoDosBytes(const uint8_t* b);

// The function word of a relay output.
struct ConfigSaida {
    int funcao = 0;                 // 0 latch, 1 RTC, 2 alarm; -1 for the invalid code 3
    std::array<bool, 7> dias{};     // Sunday to Saturday
    bool ativa = false;             // relay action at the event
    int grandeza = 0;               // monitored quantity, 0 to 9
    bool maior = false;             // comparison "Maior que"
};
ConfigSaida ConfigSaidaDoRegistro(uint8_t alto, uint8_t baixo);
std::array<uint8_t, 2> RegistroDaConfigSaida(const ConfigSaida& c);
// Hour and minute of a relay output's time register: minute in the high byte, hour in the
// low byte, both BCD.
std::array<uint8_t, 2> HoraSaida(int hora, int minuto);
// A time kept as two BCD bytes; nothing when a byte is no BCD number or the hour or minute
// is out of range.
std::optional<QTime> HoraBCD(uint8_t hora, uint8_t minuto);

// ---- Alarms and consumption control ------------------------------------------------------

// The fields of the alarm tab a model and firmware have (the tab itself: CalcularAbas).
struct CamposAlarme {
    bool soPowerFail = false;   // 242 and 247 below firmware 60: only the power-fail alarm
    bool duracao = false;       // maximum alarm duration
    bool reles = false;         // the relay boxes of the groups
    bool atraso = false;        // activation delay
};
CamposAlarme CalcularCamposAlarme(int modelo, int firmware);
// Quantity lists of the alarm and consumption groups (GrandezasAlteraOld.cpp), entry 0 "no
// quantity"; the code of an entry is the number of its first four characters (-1: none).
QStringList GrandezasAlarme(int modelo, int firmware);
QStringList GrandezasConsumo(int modelo, int firmware);
int CodigoGrandeza(const QString& item);
// Entry 0 is stored as 0xFFFF.
constexpr uint16_t kSemGrandeza = 0xFFFF;

// ---- Serial port and display ------------------------------------------------------------

// Speeds offered: "9600" and "19200" on 243 to 246 and 248 to 250, four otherwise.
QStringList VelocidadesSerial(int modelo);
// Models whose serial speed is fixed at 9600: 242 and 247.
bool VelocidadeSerialFixa(int modelo);
// Low byte of 40007 with the speed (bits 0-2) and the frame format (bits 3-4) replaced.
uint8_t ByteSerial(uint8_t baixo, int velocidade, int formato);
int VelocidadeDoByte(uint8_t baixo);
int FormatoDoByte(uint8_t baixo);

struct AjustesDisplay {
    int contraste = 0;    // 5 to 100
    bool retorno = false;
    bool backlight = false;
    bool fundo = false;
    bool idioma = false;
};
AjustesDisplay DisplayDoRegistro(uint8_t alto, uint8_t baixo);
// The register as written: contrast / 5 in bits 0-4 of the low byte, the four options in bits
// 3-6 of the high byte; every other bit as read.
std::array<uint8_t, 2> RegistroDoDisplay(uint8_t alto, uint8_t baixo, const AjustesDisplay& d);

// ---- Byte layouts of the settings ---------------------------------------------------------

// float32 and 16-bit values least significant byte first.
void FloatLSB(float valor, uint8_t* destino);
void Int16LSB(int valor, uint8_t* destino);
// The 12 bytes of 40001-40006: TP, TC, KE, connection type, TI.
std::array<uint8_t, 12> BlocoRelacoes(float tp, float tc, int ke, int tl, int ti);
// A text kept in registers: ISO-8859-1 bytes up to the first zero, at most `maximo`.
QString TextoRegistros(const uint8_t* bytes, int tamanho, int maximo);
// An IPv4 address kept in two registers whose four bytes carry the fourth, third, second
// and first octet.
std::array<int, 4> OctetosInvertidos(const uint8_t* bytes);
// The inverse: the low eight bits of each octet, fourth octet first.
void BytesEnderecoInvertido(const std::array<int, 4>& octetos, uint8_t* destino);
// The wireless choice ("Wifi", "Bluetooth", "Desabilitado", "Wifi + Bluetooth") from the
// off bits of the high byte of 40020 (0x01 Wi-Fi off, 0x02 Bluetooth off), and back.
int ComunicacaoDosBits(uint8_t alto);
uint8_t BitsDaComunicacao(int indice, uint8_t alto);
// Six bytes as two upper-case hexadecimal digits each, byte 0 first, or reversed.
std::array<QString, 6> TextosMAC(const uint8_t* bytes, bool invertido);
// Four bytes as decimal numbers joined by ".".
QString TextoVersaoModulo(const uint8_t* bytes);

// ---- Field checks ---------------------------------------------------------------------

// What a key release checks: "int" an integer, "float" or "double" a decimal in the default
// locale's notation; empty and "0" always pass.
bool CampoNumericoValido(const QString& texto, const QString& tipo);
// Whether a key typed into a spin edit is taken: backspace; a minus sign at the very start of
// a text without one; a digit while the text holds fewer than `maximo` digits.
bool TeclaSpinAceita(const QString& texto, int posicaoCursor, QChar tecla, int maximo);
// A decimal typed in either notation, in the default locale: nothing when it is no number.
std::optional<double> DecimalDigitado(const QString& texto);

} // namespace alteracao
