// Names and descriptions of the quantities recorded in the mass-memory channels.
//
// Each device family has its own code space: the classic models keep a one-byte code per
// channel in their register row (fields G1..G10), the newer analysers (160, 161) and model
// 176 use 16-bit codes, and the newer families (242 to 250) have one table per family.
// All lookups are pure: nothing is read from a device and no state changes.
#pragma once

#include <QString>
#include <cstdint>

// The model groups these tables choose by (ModeloComNeutro, ModeloAnalisadorNG) are in
// core/RegrasModelo.h.

// ---- Classic models: the code stored in a register field "G1".."G10".
// The caller reads the field of the row being shown and passes the model code, sub-model
// and firmware version of the device whose names are wanted.

// Short name of a classic channel code ("U1", "EA+", "THD I2"); empty for an unknown code.
QString NomeCanalMMCadastro(uint8_t codigo, int32_t modelo, int32_t versao, int32_t firmware);

// Long description of a classic channel code, with the unit in brackets where the quantity
// has one; empty for an unknown code.
QString DescricaoCanalMMCadastro(uint8_t codigo, int32_t modelo, int32_t versao,
                                 int32_t firmware);

// ---- Newer analysers and model 176.

// Short name of a 16-bit quantity code. Model 176 names three of the average codes after
// its temperature and analogue inputs.
QString NomeCanalMMNG(int32_t codigo, int32_t modelo);
// The same for the current device (ModeloAtual).
QString NomeCanalMMNG(int32_t codigo);

// Description of a 16-bit quantity code; the same on every model.
QString DescricaoCanalMM(int32_t codigo);

// ---- Newer families. Each returns the short name and puts the description (which begins
// with the name) in `descricao`; an unknown code gives two empty texts.

// Models 242 and 247.
QString NomeCanalMMTavik(uint16_t codigo, QString& descricao);
// The AC models 243, 245, 246, 248, 249 and 250.
QString NomeCanalMMLumbra(uint16_t codigo, QString& descricao);
// The DC model 244.
QString NomeCanalMMLumbraDC(uint16_t codigo, QString& descricao);
