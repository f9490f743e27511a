// Model groups that several parts of the program branch on, in one place.
#pragma once

// The newer family of analysers: models 160, 161, 176 and 242 to 250.
bool ModeloFamiliaNova(int modelo);

// Model 161 with sub-model 50 or 51, which keeps more integer ranges in its input registers.
bool ModeloFaixasEstendidas(int modelo, int versao);

// Models 242 and 247, whose connection stays open when the program disconnects a device.
bool ModeloMantemConexao(int modelo);

// True when the input-register range starting at offset `deslocamento` (register - 30001)
// holds integers, texts or byte fields on that model: such data are handed over exactly as
// the device sent them, never reordered as floats.
bool FaixaSemReordenacao(int modelo, int versao, int deslocamento);
