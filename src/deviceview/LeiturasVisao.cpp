/*
 * Small reads that each fetch one value from a device; a failed one gives an empty optional, a
 * negative code or, for the solar variant, false. Requests go to the unit in EnderecoCadastro,
 * except the hardware version, asked by serial number, and a label read that is given its own
 * unit. Only the solar answer is kept between calls, so LerVarianteSolar has to run before
 * DispositivoAtualSolar can return true.
 */
#include "deviceview/LeiturasVisao.h"

#include "core/Conexao.h"
#include "core/DispositivoAtual.h"
#include "core/RegrasModelo.h"
#include "core/Requisicoes.h"

namespace {

constexpr int kRegistroPausa = 40007;
constexpr uint8_t kBitPausa = 0x20;
constexpr int kRegistroSolar = 38102;
constexpr uint8_t kItemVersaoHardware = 0x5C;
constexpr int kRegistroModoGravacao = 40007;
constexpr int kRegistroEtiqueta = 43301;
constexpr int kRegistrosEtiqueta = 8;
constexpr int kCaracteresEtiqueta = 15;

uint8_t Unidade() { return static_cast<uint8_t>(EnderecoCadastro); }

// The device the solar-variant register was last read from, and its answer.
struct VarianteLida {
    int32_t modelo = 0;
    QString ip;
    int32_t unidade = -1;
    bool solar = false;
};
VarianteLida varianteSolar;

} // namespace

int32_t LerHoldingCadastro(int registro, int quantidade, uint8_t* dados, int capacidade) {
    if (!EnderecoValido(EnderecoCadastro))
        return -2;
    return LerHoldingRegisters(Unidade(), registro, quantidade, dados, capacidade);
}

PausaLida LerPausaArmazenamento() {
    uint8_t b[2] = {};
    const int32_t r = LerHoldingCadastro(kRegistroPausa, 1, b, sizeof b);
    // A negative code passes through and an unexpected count such as 0 becomes -2, so callers can
    // tell a failed read from a device that is not paused.
    if (r != 1)
        return {r < 0 ? r : -2, false};
    return {1, (b[1] & kBitPausa) != 0};
}

bool LerVarianteSolar() {
    bool solar = false;
    if (SocketAtivo() && EnderecoValido(EnderecoCadastro)) {
        uint8_t b[2] = {};
        solar = LerInputRegisters(Unidade(), kRegistroSolar, 1, b, sizeof b) == 1 && b[0] == 1;
    }
    // Stored after a failed read too, so an earlier true does not outlive it.
    varianteSolar = {ModeloAtual, IPAtual, EnderecoCadastro, solar};
    return solar;
}

// Sends no request. The stored unit came from EnderecoCadastro but is compared with EnderecoAtual,
// so the answer holds only while both name the same unit and the model and IP are unchanged.
bool DispositivoAtualSolar() {
    return varianteSolar.solar && ModeloEstadoDispositivo(ModeloAtual) && varianteSolar.modelo == ModeloAtual &&
           varianteSolar.ip == IPAtual && varianteSolar.unidade == EnderecoAtual;
}

std::optional<int> LerFirmwareSlaveId() {
    if (!EnderecoValido(EnderecoCadastro))
        return std::nullopt;
    uint8_t b[256] = {};
    if (ReqLerSlaveId(Unidade(), b, sizeof b) != 4)
        return std::nullopt;
    return b[2];
}

std::optional<int> LerVersaoHardware() {
    uint8_t h[16] = {};
    const int32_t r = LerParametroPorSerie(static_cast<uint32_t>(NSerieAtual), kItemVersaoHardware, 2, h, sizeof h);
    // The length byte of a whole reply is 8 plus the data carried.
    if (r - 8 < 2)
        return std::nullopt;
    return h[1];
}

std::optional<uint8_t> LerModoGravacao() {
    if (!SocketAtivo())
        return std::nullopt;
    uint8_t b[2] = {};
    const int registro = kRegistroModoGravacao + DeslocamentoRegistros(ModeloAtual, VersaoAtual);
    if (LerHoldingCadastro(registro, 1, b, sizeof b) != 1)
        return std::nullopt;
    return b[0];
}

// Only the first 15 of the 16 bytes are text. For A, B, 0, C followed by zeros, Omitir gives "ABC"
// and Terminar gives "AB".
QString TextoEtiqueta(const uint8_t (&bytes)[kBytesEtiqueta], ZerosEtiqueta zeros) {
    QByteArray texto(reinterpret_cast<const char*>(bytes), kCaracteresEtiqueta);
    if (zeros == ZerosEtiqueta::Omitir)
        texto.replace('\0', QByteArray());
    else if (zeros == ZerosEtiqueta::Terminar && texto.indexOf('\0') >= 0)
        texto.truncate(texto.indexOf('\0'));
    // Device texts are bytes in ISO-8859-1.
    return QString::fromLatin1(texto);
}

std::optional<QString> LerEtiqueta(ZerosEtiqueta zeros, std::optional<int32_t> unidade) {
    uint8_t b[kBytesEtiqueta] = {};
    static_assert(sizeof b == 2 * kRegistrosEtiqueta);
    // Stays -2 when the given unit is invalid: no request is sent and the count check below
    // returns nothing.
    int32_t r = -2;
    if (!unidade)
        r = LerHoldingCadastro(kRegistroEtiqueta, kRegistrosEtiqueta, b, sizeof b);
    else if (EnderecoValido(*unidade))
        r = LerHoldingRegisters(static_cast<uint8_t>(*unidade), kRegistroEtiqueta, kRegistrosEtiqueta, b, sizeof b);
    if (r != kRegistrosEtiqueta)
        return std::nullopt;
    return TextoEtiqueta(b, zeros);
}
