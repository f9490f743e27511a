#include "deviceview/EstadoDispositivo.h"

#include "core/DispositivoAtual.h"
#include "core/RegrasModelo.h"
#include "core/Requisicoes.h"
#include "platform/Estado.h"

#include <algorithm>
#include <cstring>

int32_t InterfaceComunicacao = 0;
uint8_t TipoEntradaAnalogica1 = 0;
uint8_t TipoEntradaAnalogica2 = 0;
int32_t QuantidadeSaidas = 0;

namespace {

plataforma::RegistroReset reset([] {
    InterfaceComunicacao = 0;
    TipoEntradaAnalogica1 = TipoEntradaAnalogica2 = 0;
    QuantidadeSaidas = 0;
});

using namespace recurso;

enum Interface { kSemModulo = 0, kModuloWifi = 4, kModuloLora = 8 };

// Model 176 reports Wi-Fi and the IoT link from this firmware on.
constexpr int kFirmwareWifi176 = 64;

// Registers the readers use.
constexpr int kRegistroConfiguracao = 40007;
constexpr int kRegistroModulo = 40020;
constexpr int kRegistroMultitarifacao = 44001;
constexpr int kRegistroConsumoParcial = 45001;

// Maker items.
constexpr uint8_t kItemRecursos176 = 0x2E;
constexpr uint8_t kItemEntrada1 = 0x38;       // model 176: type of analog input 1
constexpr uint8_t kItemRecursosLumbra = 0x38; // AC family: feature bits
constexpr uint8_t kItemEntrada2 = 0x40;
constexpr uint8_t kItemInterface = 0x3A;
constexpr uint8_t kItemSaidas = 0x48;
constexpr uint8_t kItemRecursosArmazenamento = 56;   // models 242, 247: feature bits
constexpr uint8_t kItemRecursosDC = 32;              // model 244
constexpr uint8_t kItemInterfaceDC = 34;
constexpr uint8_t kItemSaidasDC = 48;

// Models 242 and 247 report mass memory, multi-tariff and partial consumption from here on.
constexpr int kFirmwareRecursosTavik = 60;
// Model 244 reports partial consumption from here on.
constexpr int kFirmwareConsumoParcialDC = 19;

uint8_t BitSet(uint8_t byte, int bit) { return static_cast<uint8_t>((byte >> bit) & 1); }
uint8_t BitLimpo(uint8_t byte, int bit) { return static_cast<uint8_t>(BitSet(byte, bit) ^ 1); }

// Reads `quantidade` bytes of a maker item of device `d` into `dados`. True only when the
// device sent every byte asked for: a failed or short reply never stands in for the item
// (clear-bit flags would all read as set).
// `umaTentativa`: a single request instead of the retrying wrapper.
bool LerItem(const Dispositivo& d, uint8_t item, uint8_t quantidade, uint8_t* dados, bool umaTentativa = false) {
    uint8_t resposta[16] = {};
    const uint32_t serie = static_cast<uint32_t>(d.NSerie);
    const int32_t r = umaTentativa ? ReqLerParametroPorSerie(serie, item, quantidade, resposta, sizeof resposta)
                                   : LerParametroPorSerie(serie, item, quantidade, resposta, sizeof resposta);
    // A completed read gives the reply's length byte: 8 fixed bytes plus the data carried.
    if (r - 8 < quantidade)
        return false;
    std::memcpy(dados, resposta, quantidade);
    return true;
}

// Reads one holding register of device `d`: dados[0] its first (high) byte on the wire,
// dados[1] its second. True only when the register arrived.
bool LerRegistro(const Dispositivo& d, int registro, uint8_t* dados, bool umaTentativa = false) {
    uint8_t resposta[2] = {};
    if (d.Endereco < 0 || d.Endereco > 255)
        return false;
    const uint8_t unidade = static_cast<uint8_t>(d.Endereco);
    const int32_t r = umaTentativa ? ReqLerHoldingRegisters(unidade, registro, 1, resposta, sizeof resposta)
                                   : LerHoldingRegisters(unidade, registro, 1, resposta, sizeof resposta);
    if (r != 1)
        return false;
    dados[0] = resposta[0];
    dados[1] = resposta[1];
    return true;
}

// Bit 0 of the second byte of a status register (multi-tariff, partial consumption); 0
// when the register cannot be read.
uint8_t LerBitEstado(const Dispositivo& d, int registro) {
    uint8_t b[2];
    return LerRegistro(d, registro, b) ? BitSet(b[1], 0) : 0;
}

// A reader run for the current device: on a copy, whose flags then become the current
// device's, unless another device was made current while it read.
void LerDoAtual(void (*ler)(Dispositivo&)) {
    Dispositivo d = DispositivoAtual();
    ler(d);
    if (DispositivoAtual().Identidade() != d.Identidade())
        return;
    AtualizarAtual([&d](Dispositivo& atual) {
        std::copy(std::begin(d.Recursos), std::end(d.Recursos), std::begin(atual.Recursos));
    });
}

} // namespace

void LerEstadoDispositivo(Dispositivo& d) {
    const auto R = [&d](Recurso r) -> uint8_t& { return d.Recursos[r]; };
    const bool modelo176 = d.Modelo == 176;
    const bool comWifi = modelo176 && d.Firmware >= kFirmwareWifi176;
    uint8_t b[2];

    if (LerItem(d, kItemRecursos176, 2, b)) {
        R(kEthernet) = BitLimpo(b[0], 0);
        R(kWifi) = comWifi ? BitLimpo(b[0], 2) : 0;
        R(kMemoriaMassa) = BitLimpo(b[0], 3);
        R(kEntradasSaidas) = BitLimpo(b[0], 6);
        if (R(kEntradasSaidas))
            QuantidadeSaidas = 2;
        R(kEntradasAnalogicas) = BitLimpo(b[0], 7);
        R(kTemperatura) = BitLimpo(b[1], 0);
        R(kLora) = BitLimpo(b[1], 2);
    } else {
        for (Recurso r : {kEthernet, kWifi, kMemoriaMassa, kEntradasSaidas, kEntradasAnalogicas, kTemperatura, kLora})
            R(r) = 0;
        QuantidadeSaidas = 0;
        // The IoT flag hangs on the Wi-Fi flag this item gives.
        if (comWifi)
            R(kIot) = 0;
    }

    // Analog values are shown scaled by their input's type: without the type the analog
    // group stays hidden rather than showing a value under the wrong unit.
    const bool tipo1 = LerItem(d, kItemEntrada1, 1, &TipoEntradaAnalogica1);
    const bool tipo2 = LerItem(d, kItemEntrada2, 1, &TipoEntradaAnalogica2);
    if (!tipo1)
        TipoEntradaAnalogica1 = 0;
    if (!tipo2)
        TipoEntradaAnalogica2 = 0;
    if (!tipo1 || !tipo2)
        R(kEntradasAnalogicas) = 0;

    R(kElemento11) = LerRegistro(d, kRegistroConfiguracao, b) ? BitSet(b[0], 5) : 0;

    if (comWifi && R(kWifi)) {
        // A read that comes only ever sets it; one that fails clears it.
        if (!LerRegistro(d, kRegistroModulo, b))
            R(kIot) = 0;
        else if (BitLimpo(b[0], 0))
            R(kIot) = 1;
    }

    if (modelo176 && ModeloRegistroMultitarifacao(d.Modelo, d.Firmware))
        R(kMultitarifacao) = LerBitEstado(d, kRegistroMultitarifacao);
    if (modelo176 && ModeloRegistroConsumoParcial(d.Modelo, d.Firmware))
        R(kConsumoParcial) = LerBitEstado(d, kRegistroConsumoParcial);
}

// Communication module (item `item`: Wi-Fi and LoRa flags) and configuration register 40007
// (SNTP and element 11), shared by the AC and DC readers of the newer family.
static void LerModuloEConfiguracao(Dispositivo& d, uint8_t item) {
    const auto R = [&d](Recurso r) -> uint8_t& { return d.Recursos[r]; };
    uint8_t b[2];
    if (LerItem(d, item, 2, b)) {
        InterfaceComunicacao = b[0] + 256 * b[1];
        if (InterfaceComunicacao == kModuloWifi) {
            R(kWifi) = 1;
            R(kLora) = 0;
        } else if (InterfaceComunicacao == kModuloLora) {
            R(kLora) = 1;
        } else {
            R(kWifi) = 0;
        }
    } else {
        // No module known: nothing below may take one for granted.
        InterfaceComunicacao = kSemModulo;
        R(kWifi) = R(kLora) = 0;
    }

    if (LerRegistro(d, kRegistroConfiguracao, b)) {
        R(kSntp) = BitSet(b[0], 4);
        R(kElemento11) = BitSet(b[0], 5) && InterfaceComunicacao != kSemModulo ? 1 : 0;
    } else {
        R(kSntp) = R(kElemento11) = 0;
    }
}

void LerEstadoDispositivoLumbra(Dispositivo& d) {
    const auto R = [&d](Recurso r) -> uint8_t& { return d.Recursos[r]; };
    uint8_t b[2];

    if (LerItem(d, kItemRecursosLumbra, 1, b)) {
        R(kMemoriaMassa) = BitLimpo(b[0], 3);
        if (BitSet(b[0], 6)) {
            R(kEntradasSaidas) = 0;
        } else {
            R(kEntradasSaidas) = 1;
            QuantidadeSaidas = 0;
            if (LerItem(d, kItemSaidas, 2, b)) {
                if (b[0] == 0x0F)
                    QuantidadeSaidas = 1;
                else if (b[0] == 0x1B)
                    QuantidadeSaidas = 2;
            }
        }
    } else {
        R(kMemoriaMassa) = R(kEntradasSaidas) = 0;
        QuantidadeSaidas = 0;
    }

    LerModuloEConfiguracao(d, kItemInterface);

    R(kIot) = R(kEthernet) = 0;
    if (InterfaceComunicacao != kSemModulo && R(kWifi) && LerRegistro(d, kRegistroModulo, b)) {
        R(kIot) = BitLimpo(b[0], 0);
        R(kEthernet) = BitLimpo(b[1], 7);
    }

    if (ModeloRegistroMultitarifacao(d.Modelo, d.Firmware))
        R(kMultitarifacao) = LerBitEstado(d, kRegistroMultitarifacao);
    if (ModeloRegistroConsumoParcial(d.Modelo, d.Firmware))
        R(kConsumoParcial) = LerBitEstado(d, kRegistroConsumoParcial);
}

void LerEstadoArmazenamento(Dispositivo& d) {
    const auto R = [&d](Recurso r) -> uint8_t& { return d.Recursos[r]; };
    uint8_t b[2];

    if (LerItem(d, kItemRecursosArmazenamento, 2, b, true)) {
        R(kMemoriaMassa) = d.Firmware >= kFirmwareRecursosTavik ? BitLimpo(b[0], 3) : 0;
        R(kEntradasSaidas) = BitLimpo(b[0], 6);
        if (R(kEntradasSaidas))
            QuantidadeSaidas = 1;
    } else {
        R(kMemoriaMassa) = R(kEntradasSaidas) = 0;
    }

    uint8_t configuracao[2];
    const bool temConfiguracao = LerRegistro(d, kRegistroConfiguracao, configuracao, true);

    InterfaceComunicacao = LerItem(d, kItemInterface, 2, b) ? b[0] + 256 * b[1] : kSemModulo;
    R(kElemento11) =
        temConfiguracao && BitSet(configuracao[0], 5) && InterfaceComunicacao != kSemModulo ? 1 : 0;

    if (ModeloFamiliaTavik(d.Modelo) && d.Firmware >= kFirmwareRecursosTavik) {
        R(kMultitarifacao) = LerBitEstado(d, kRegistroMultitarifacao);
        R(kConsumoParcial) = LerBitEstado(d, kRegistroConsumoParcial);
    }
}

void LerEstadoDispositivoLumbraDC(Dispositivo& d) {
    const auto R = [&d](Recurso r) -> uint8_t& { return d.Recursos[r]; };
    uint8_t b[2];

    if (LerItem(d, kItemRecursosDC, 1, b)) {
        R(kMemoriaMassa) = BitLimpo(b[0], 3);
        R(kEntradasSaidas) = BitLimpo(b[0], 6);
        if (R(kEntradasSaidas)) {
            QuantidadeSaidas = 0;
            if (LerItem(d, kItemSaidasDC, 2, b)) {
                if (b[0] == 0x0F)
                    QuantidadeSaidas = 1;
                else if (b[0] == 0x1B)
                    QuantidadeSaidas = 2;
            }
        }
    } else {
        R(kMemoriaMassa) = R(kEntradasSaidas) = 0;
    }

    LerModuloEConfiguracao(d, kItemInterfaceDC);

    R(kIot) = R(kReservado2) = R(kEthernet) = 0;
    if (InterfaceComunicacao != kSemModulo && R(kWifi) && LerRegistro(d, kRegistroModulo, b)) {
        R(kIot) = BitLimpo(b[0], 0);
        R(kReservado2) = BitLimpo(b[0], 1);
        R(kEthernet) = BitLimpo(b[1], 7);
    }

    if (d.Firmware >= kFirmwareConsumoParcialDC)
        R(kConsumoParcial) = LerBitEstado(d, kRegistroConsumoParcial);
}

void LerEstadoDispositivo() { LerDoAtual(&LerEstadoDispositivo); }
void LerEstadoDispositivoLumbra() { LerDoAtual(&LerEstadoDispositivoLumbra); }
void LerEstadoArmazenamento() { LerDoAtual(&LerEstadoArmazenamento); }
void LerEstadoDispositivoLumbraDC() { LerDoAtual(&LerEstadoDispositivoLumbraDC); }

HardwareLido HardwareDoAtual() {
    return {InterfaceComunicacao, TipoEntradaAnalogica1, TipoEntradaAnalogica2, QuantidadeSaidas};
}

void RestaurarHardware(const HardwareLido& h) {
    InterfaceComunicacao = h.interfaceComunicacao;
    TipoEntradaAnalogica1 = h.tipoEntrada1;
    TipoEntradaAnalogica2 = h.tipoEntrada2;
    QuantidadeSaidas = h.quantidadeSaidas;
}

bool DadosEntradaAnalogica(uint8_t tipo, EntradaAnalogica& dados) {
    const QString mA = QStringLiteral(" mA");
    const QString V = QStringLiteral(" V");
    switch (tipo) {
    case 0: dados = {QStringLiteral("(0 - 1mA)"), mA, 1000}; return true;
    case 1: dados = {QStringLiteral("(0 - 20mA)"), mA, 1000}; return true;
    case 2: dados = {QStringLiteral("(4 - 20mA)"), mA, 1000}; return true;
    case 16: dados = {QStringLiteral("(0 - 5V)"), V, 1}; return true;
    case 17: dados = {QStringLiteral("(0 - 10V)"), V, 1}; return true;
    default: return false;
    }
}
