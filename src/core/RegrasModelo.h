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

// The newer analysers, models 160 and 161.
bool ModeloAnalisadorNG(int modelo);

// Devices that measure the neutral current: models 147, 148 and 176 on any sub-model and
// firmware; 145 and 146 with sub-model 18, or with sub-model 255 from firmware 30; 152 with
// sub-model 255.
bool ModeloComNeutro(int modelo, int versao, int firmware);

// Whether the device reports its multi-tariff state in holding register 44001: model 176
// from firmware 90; 243 and 248 from 20; 246 and 250 from 13; 245 and 249 from 12.
bool ModeloRegistroMultitarifacao(int modelo, int firmware);

// Whether the device reports its partial-consumption state in holding register 45001:
// model 176 from firmware 91; 243 and 248 from 24; 246 and 250 from 15; 245 and 249 from 14.
bool ModeloRegistroConsumoParcial(int modelo, int firmware);

// Devices whose serial port runs at 9600 bit/s only: model 247, and 242 below firmware 36.
bool ModeloVelocidadeSerialFixa(int modelo, int firmware);

// Models with their own Modbus unit id (the register's EndModbus, confirmed by the device's
// answer to its serial number): 176 and 242 to 250. Every other model is addressed as unit 1.
bool ModeloEnderecoProprio(int modelo);

// Models 160 and 161 with sub-model 20 keep their holding registers 1000 further on (41001
// instead of 40001, 41007 instead of 40007): the offset to add, 0 for everything else.
int DeslocamentoRegistros(int modelo, int versao);

// Models 242 and 247 (their own mass-memory channel names and storage flags).
bool ModeloFamiliaTavik(int modelo);
// The AC models of the newer families: 243, 245, 246, 248, 249 and 250.
bool ModeloFamiliaLumbra(int modelo);

// Whether the device records up to fifty mass-memory channels (holding registers 42201 on):
// 242 and 247 from firmware 67, 243 and 248 from 34, 244 from 27, 245 and 249 from 26,
// 246 and 250 from 24.
bool ModeloCanaisMM50(int modelo, int firmware);

// Whether the device reports its hardware version (maker item 0x5C): 243 and 248 from
// firmware 22, 246 and 250 from 15, 245 and 249 from 14.
bool ModeloVersaoHardware(int modelo, int firmware);

// The register views in Int16 and Uint16 format: models 147, 148 and 176 on any firmware and
// sub-model; 144 from firmware 24 with sub-model 255; 145 and 146 from firmware 30 with
// sub-model 255 or from firmware 10 with sub-model 18; 149 to 151 from firmware 20 with
// sub-model 255; 150 from firmware 21 with sub-model 1; 152 with sub-model 255.
bool ModeloVisaoRegistros(int modelo, int versao, int firmware);
// The same devices tell the byte order of their floats in a holding register.
inline bool ModeloComOrdemFloat(int modelo, int versao, int firmware) {
    return ModeloVisaoRegistros(modelo, versao, firmware);
}

// The utility-format register view (Int16 Coravel): models 145 and 146 from firmware 10 with
// sub-model 18.
bool ModeloInt16Coravel(int modelo, int versao, int firmware);

// Devices with a mass memory: models 128, 146, 148, 160, 161, 176, 243 to 246 and 248 to
// 250; 242 and 247 from firmware 60.
bool ModeloComMemoriaMassa(int modelo, int firmware);

// Model 161 with sub-model 49, whose mass memory is partitioned.
bool ModeloMemoriaParticionada(int modelo, int versao);

// Devices with multi-tariff reading and configuration: models 176, 243, 245, 246, 248 to
// 250; 242 and 247 from firmware 60.
bool ModeloMultitarifacao(int modelo, int firmware);

// Model 146 with sub-model 16 or 19: two counting periods (P1/P2) and the seasonal tariff.
bool ModeloPeriodosP1P2(int modelo, int versao);

// The closing-schedule download: model 150, and 146 with sub-model 16 or 19.
bool ModeloHorosazonal(int modelo, int versao);

// Digital-input type and counter preset: model 150, and 146 with sub-model 19.
bool ModeloEntradasDigitais(int modelo, int versao);

// The aggregation memory: model 161 with sub-model 4 to 8, 23, 24, 39, 40, 48, 50 or 51.
bool ModeloMemoriaAgregacao(int modelo, int versao);

// Connection types 48 and 49 (delta): voltages are named by line pair (U12, U23, U31).
bool LigacaoDelta(int tipoLigacao);
