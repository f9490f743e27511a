// What the custom display screen writes: its quantity entries, their device codes and the
// four-register image of one screen.
#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <array>
#include <cstdint>

// The first n characters of `texto` (all of it when it is shorter).
QString VetorParaTexto(QStringView texto, unsigned n);

// The device code of a quantity's item number; 255 for a number no quantity has.
uint8_t CodigoGrandezaTela(uint8_t item);

// Kinds of screen, as written in the image's first byte.
enum TipoTelaCustom : uint8_t {
    kTelaDesabilitada = 0,
    kTelaAteTresGrandezas = 1,
    kTelaGrandezaBargraph = 2,
    kTelaSeisGrandezas = 3,
};

// The quantity entries offered ("001 - Tensão Trifásica (V)" …), in item-number order; the
// maxima and THD entries only for the up-to-three kind.
QStringList EntradasTelaCustom(bool ateTresGrandezas);

// The 8 bytes of one screen: kind, 0, then the codes of the first six entries (0 for a slot
// without one), as they go on the wire.
std::array<uint8_t, 8> ImagemTelaCustom(uint8_t tipo, const QStringList& selecionadas);

// First holding register of screen 1, 2 or 3.
int RegistroTelaCustom(int tela);

// The models whose custom screen layout is known (the image is theirs).
bool ModeloGravaTelaCustom(int modelo);
