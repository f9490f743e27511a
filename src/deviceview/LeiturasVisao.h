// The device reads of the selected-device view that return what they read, for the main
// window to show. Each asks the unit id of the register row (EnderecoCadastro); none shows a
// message or touches a window.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>

// `registro` on (holding registers) of the register row's unit id; the request's result, -2
// without a valid unit id.
int32_t LerHoldingCadastro(int registro, int quantidade, uint8_t* dados, int capacidade);

// The storage-pause state of holding register 40007.
struct PausaLida {
    int32_t resultado = -2;   // 1: read; otherwise the error to show (negative)
    bool pausado = false;     // bit 5 of the register's low byte
};
PausaLida LerPausaArmazenamento();

// Whether the device is the solar variant: input register 38102's first byte is 1. False
// without a connection or a complete reply. The answer is kept for the device it was read from.
bool LerVarianteSolar();
// Whether the current device (model, IP address and unit id) is the one last found to be the
// solar variant.
bool DispositivoAtualSolar();

// The firmware the Report Slave ID reply carries (its third data byte) when the reply has
// four data bytes.
std::optional<int> LerFirmwareSlaveId();
// The hardware version (maker item 0x5C, second byte) of the current serial number, when the
// reply carries both bytes.
std::optional<int> LerVersaoHardware();

// First byte of the recording-mode register (40007, further on for the sub-model 20
// analysers) when the socket is connected and the register was read.
std::optional<uint8_t> LerModoGravacao();

// The tag's zero bytes: kept as characters, left out wherever they stand (the export
// headers), or taken as the end of the text (the main window's tag field).
enum class ZerosEtiqueta { Manter, Omitir, Terminar };
constexpr int kBytesEtiqueta = 16;
// The tag text from the bytes of its eight registers, in the order received: the first
// fifteen in ISO-8859-1 (the sixteenth is never used), zero bytes as `zeros` says.
QString TextoEtiqueta(const uint8_t (&bytes)[kBytesEtiqueta], ZerosEtiqueta zeros);
// The tag (eight registers from 43301) when read, at unit id `unidade` (EnderecoCadastro when
// not given).
std::optional<QString> LerEtiqueta(ZerosEtiqueta zeros = ZerosEtiqueta::Manter,
                                   std::optional<int32_t> unidade = std::nullopt);
