// What the mass-memory configuration programming writes, built from the window's choices
// without touching a widget or a device.
#pragma once

#include "massmemory/CatalogoMM.h"

#include <QByteArray>
#include <QList>
#include <cstdint>

// Most recorded quantities the window accepts on a device: 9 on model 148 with sub-model 1,
// 50 or 20 on the newer families by firmware, `limiteGrandezas` (the slots the opening
// found) on the rest.
int LimiteGrandezasJanela(int modelo, int versao, int firmware, int limiteGrandezas);

// Whether the window can program the device's family at all: the AC and DC models, the
// analysers, model 176 and models 146 and 148.
bool ConfiguracaoMMProgramavel(int modelo, int versao, int firmware);

// Model 148 with sub-model 1: slot 1 always records the module status (code 206).
bool ModeloStatusDravik(int modelo, int versao);
constexpr int kCodigoStatusDravik = 206;

// The older configuration block, holding registers 40257 to 40262: the interval (high byte
// first), then one code a slot for slots 1 to 10, 255 when empty.
QByteArray ImagemConfigAntiga(int modelo, int versao, int ia, const QList<int>& numeros);

// The 16-bit codes of `quantidade` slots of the newer families, 0xFFFF past the list.
QList<uint16_t> CodigosConfigNova(FamiliaCatalogoMM familia, int modelo, const QList<int>& numeros, int quantidade);
// Registers as the wire carries them (high byte first).
QByteArray BytesRegistros(const QList<uint16_t>& registros);

// The storage byte of the older models (40008, high byte): bit 0 linear, bit 1 on model 146
// with sub-model 18.
uint8_t ByteGravacaoAntigo(bool linear, int modelo, int versao);
