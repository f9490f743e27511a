// Widget-free rules of the parameter window's IoT tab: where each family keeps its MQTT
// texts, the quantity catalogues and the list registers, the LoRa option bits and key texts.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace alteracao {

// ---- MQTT texts ---------------------------------------------------------------------------

// A run of holding registers holding one text (registros 0: the device has no such field)
// and the most characters a writer takes for it.
struct CampoMqtt {
    int registro = 0;
    int registros = 0;
    int maximo = 0;
};

enum class LeiauteMqtt { A, B, C, D };

struct CamposMqtt {
    CampoMqtt token, descricao, url, porta, usuario, topico;
};
const CamposMqtt& Campos(LeiauteMqtt leiaute);

// The layout of a device's MQTT texts: nothing for a model without them. Model 176 with
// sub-model 3 at firmware 70 to 73 uses layout C for every field, reading and writing.
std::optional<LeiauteMqtt> LeiauteDoDispositivo(int modelo, int versao, int firmware);
// The runs of model 176 as its firmware has them: with sub-model 255 at firmware 45 and 46
// the URL, port and user name stand in layout A although the device is past it for none;
// the URL, port, user name and topic exist only with sub-model 255 from firmware 45 or with
// sub-model 3; the description only with sub-model 255 above 38 or with sub-model 3; with
// sub-model 1 only the token. Fields a device lacks have no registers.
CamposMqtt CamposLumbra(int versao, int firmware);

// Requests of at most `parte` registers covering `registros` (0: one request).
std::vector<int> Partes(int registros, int parte);

// The text as the registers carry it: ISO-8859-1 bytes, zero-filled to the run's size.
QByteArray BytesTexto(const QString& texto, int registros);

// ---- Quantity catalogues (CatalogoIot.cpp) -------------------------------------------------

// The entries the device offers ("0002 - Tensão Trifásica (V)"): empty for a model without
// an IoT list. tarifa, consumo: the multi-tariff and partial-consumption flags.
QStringList CatalogoIot(int modelo, int versao, int firmware, bool tarifa, bool consumo);
// The cloud preset's selection, in its order.
QStringList SelecaoPadraoIot(bool lora);
// The code of an entry: its first four characters as a number (-1 when they are none).
int CodigoEntradaIot(const QString& entrada);

// ---- Quantity list registers ---------------------------------------------------------------

// Where a device keeps its publication interval and quantity list.
struct ListaIot {
    int intervalo = 0;          // register of the interval
    int primeiro = 0;           // first register of the list
    bool baixoPrimeiro = false; // low byte first (the older layout)
    int entradas = 0;           // registers of the first run (10 or 20)
};
ListaIot LeiauteListaIot(int modelo, int versao, int firmware);
constexpr int kSegundaParteLista = 42201;   // entries 21 to 50 of the newer layout
constexpr uint16_t kSemEntrada = 0xFFFF;

// The most quantities a device publishes. dr: the selected LoRa data-rate entry (-1: none).
int MaximoGrandezasIot(int modelo, int firmware, int interface, int dr);
// Whether model 176 counts its interval in minutes (else seconds).
bool IntervaloEmMinutos(int versao, int firmware);
// The counter's text: "Selecionadas (3/20):", with the LoRa note on model 176 with a module.
QString TextoContadorIot(int quantidade, int maximo, bool notaLora);

// The codes laid out in registers, `registros` of them, 0xFFFF past the last code.
QByteArray BytesListaIot(const std::vector<int>& codigos, int registros, bool baixoPrimeiro);
std::vector<int> CodigosListaIot(const uint8_t* bytes, int registros, bool baixoPrimeiro);
// The requests of a list write of `registros` codes in the newer layout: (first register,
// count) pairs of at most 20, entries 21 on from 42201.
std::vector<std::pair<int, int>> RequisicoesListaIot(int primeiro, int registros);

// ---- LoRa ----------------------------------------------------------------------------------

// Bytes as two lower-case hexadecimal digits each.
QString BytesParaHex(const uint8_t* bytes, int quantidade);
// The text as bytes into a run of `tamanho` bytes (zeros after it); an odd length puts the
// last digit alone in its byte. Nothing when a character is no hexadecimal digit or the text
// holds more than twice `tamanho` digits.
std::optional<QByteArray> HexParaBytes(const QString& texto, int tamanho);

// The options register 43646, high byte first.
struct OpcoesLora {
    int rede = 0, adr = 0, ativacao = 0;
    bool confirmacao = false;   // messages confirmed
    int classe = 0;
    int dr = 0;                 // 0 to 7 (7: no rate the boxes offer)
    int retransmissoes = 0;     // attempts - 1
    int atraso = 0;             // receive windows (-1 when writing: bit kept as read)
};
OpcoesLora OpcoesLoraDoRegistro(uint8_t alto, uint8_t baixo);
// The register as written: the high byte's bits 3 to 7 as read in `altoLido`, except bit 3
// where the firmware keeps the receive windows (comAtraso).
std::array<uint8_t, 2> RegistroDasOpcoesLora(const OpcoesLora& o, bool comAtraso, uint8_t altoLido);

} // namespace alteracao
