// The blocks of the motor module's commands 0x86 to 0x8B as the new-commands window reads
// them (taken as received: byte 0 is the high byte of the block's first register) and the
// texts each field shows.
#pragma once

#include <QString>
#include <cstdint>

namespace dravik {

// Coil and block of each command.
struct ParametrosComando {
    int coil;
    int registro;
    int quantidade;
};
constexpr ParametrosComando kCmd86{88, 37001, 80};
constexpr ParametrosComando kCmd87{88, 37001, 80};
constexpr ParametrosComando kCmd88{90, 37201, 52};
constexpr ParametrosComando kCmd89{91, 37301, 54};
constexpr ParametrosComando kCmd8A{92, 37401, 30};
constexpr ParametrosComando kCmd8B{93, 37501, 30};

// Commands 86 and 87: 16 intervals ("%5d"), 16 mean and 16 standard values ("%.3f").
struct TextosPSD {
    QString intervalo[16], media[16], desvio[16];
};
TextosPSD DecodificarPSD(const uint8_t* bloco);

// Command 88: thirteen doubles; P1 to P10 scaled with their prefixed units, P11 to P13
// unscaled with three decimals.
struct TextosCmd88 {
    QString valor[13];
    QString unidade[10];
};
TextosCmd88 DecodificarCmd88(const uint8_t* bloco);
// The unit texts of P1 to P10, also the labels' captions before the first reading.
QString UnidadeCmd88(int indice);

// Command 89: e1 to e8, m1 to m15, the four status words and the two modelling errors.
struct TextosCmd89 {
    QString eletrico[8], mecanico[15], status[4], erro[2];
};
TextosCmd89 DecodificarCmd89(const uint8_t* bloco);

// Commands 8A and 8B: texto[i] is what edit i + 1 shows (Edit1..Edit16, Edit8B_1..Edit8B_16).
struct TextosCmd8A {
    QString texto[16];
};
TextosCmd8A DecodificarCmd8A(const uint8_t* bloco);

} // namespace dravik
