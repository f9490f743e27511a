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

// Models with their own Modbus unit id (the register's EndModbus, confirmed by the device's
// answer to its serial number): 176 and 242 to 250. Every other model is addressed as unit 1.
bool ModeloEnderecoProprio(int modelo);

// Models 160 and 161 with sub-model 20 keep their holding registers 1000 further on (41001
// instead of 40001, 41007 instead of 40007): the offset to add, 0 for everything else.
int DeslocamentoRegistros(int modelo, int versao);
