// What the status window shows of the motor module's six status registers (30207 to 30212,
// high byte first): mode and motor-state texts and colours, the last command and its result,
// and the raw bytes of the administrator's rows.
#pragma once

#include <QString>
#include <cstdint>

namespace dravik {

constexpr uint32_t kPreto = 0x000000;
constexpr uint32_t kLima = 0x00FF00;
constexpr uint32_t kAmarelo = 0xFFFF00;
constexpr uint32_t kAmbar = 0xFEC518;
constexpr uint32_t kVermelhoEscuro = 0xC40000;
constexpr uint32_t kVermelho = 0xFF0000;

// The motor state's lamp (1 to 5, 0 for none), text and colour.
struct EstadoMotor {
    int lampada = 0;
    QString texto;
    uint32_t cor = kPreto;
};

// Low byte of 30207: bits 0 to 2 the mode, bits 4 to 6 the motor state.
inline int Modo(uint8_t baixo) { return baixo & 0x07; }
inline int Estado(uint8_t baixo) { return (baixo >> 4) & 0x07; }

QString TextoModo(int modo);
EstadoMotor DescreverEstado(int estado);
QString TextoComando(uint8_t codigo);     // high byte of 30212
QString TextoResultado(uint8_t codigo);   // low byte of 30212

// The status block as the window shows it, from the 12 bytes read at 30207.
struct StatusDravik {
    bool ocupado = false, ruido = false, hardware = false, aplicacao = false, conexao = false;
    int modo = 0, estado = 0;
    QString textoModo;
    EstadoMotor motor;
    QString bruto30207, bruto30208, bruto30210, bruto30212;
    QString comando, resultado;
};
StatusDravik DecodificarStatus(const uint8_t* bloco);

// Bytes as two upper-case hex digits each, separated by one blank.
QString BytesHex(const uint8_t* bytes, int quantidade);

// The captions of the command list ("Clear Error" only for the administrator) and the coil of
// each item.
constexpr int kCoilLimparErro = 86;
inline int CoilDoComando(int item) { return 82 + item; }
// The command code the module echoes in 30212 for a coil: coil 84 gives 0x84.
inline uint8_t CodigoDoCoil(int coil) { return static_cast<uint8_t>(0x80 + coil - 80); }

} // namespace dravik
