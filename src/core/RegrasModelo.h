// Model groups that several parts of the program branch on, in one place.
#pragma once

#include <initializer_list>

// True when `valor` is one of `lista`.
inline bool Em(int valor, std::initializer_list<int> lista) {
    for (int v : lista)
        if (v == valor)
            return true;
    return false;
}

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
// The analysers' sub-models 18 and 19, which form no harmonic grouping (no grouping THD, no
// harmonic groups, no 150/180-cycle or 2-hour aggregation, no voltage unbalance).
bool ModeloSemAgrupamento(int modelo, int versao);

// Devices that measure the neutral current: models 147, 148 and 176 on any sub-model and
// firmware; 145 and 146 with sub-model 18, or with sub-model 255 from firmware 30; 152 with
// sub-model 255.
bool ModeloComNeutro(int modelo, int versao, int firmware);

// Whether the main window offers the multi-tariff menu: model 176 from firmware 90; 242 and
// 247 from 60; 243 and 248 from 21; 245, 246, 249 and 250 from 12. Three separate rules:
// this menu, the commands behind it (ModeloMultitarifacao) and the status register
// (ModeloRegistroMultitarifacao) each arrived on their own firmware.
bool ModeloMenuMultitarifacao(int modelo, int firmware);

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

// How many of the classic layout's energies, EA+, ER+, EA- and ER- in turn, a device keeps:
// model 68 EA+ only, model 96 EA+ and ER+, the others all four.
int EnergiasClassicas(int modelo);

// Models 242 and 247 (their own mass-memory channel names and storage flags).
bool ModeloFamiliaTavik(int modelo);
// The AC models of the newer families: 243, 245, 246, 248, 249 and 250.
bool ModeloFamiliaLumbra(int modelo);

// Whether the device records up to twenty mass-memory channels: 176 from firmware 66, 242
// from 25, and 243 to 250 on any firmware.
bool ModeloCanaisMM20(int modelo, int firmware);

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

// Models 147 and 148.
bool ModeloFamilia147(int modelo);

// Models 242 to 250: 242 and 247, the AC models and the DC model 244.
bool ModeloSerie242(int modelo);

// The DC model of the newest family, 244.
bool ModeloLumbraDC(int modelo);
// The AC and DC models of the newest family: 243 to 246 and 248 to 250.
bool ModeloLumbraOuDC(int modelo);

// Model 176, whose feature flags come from its own maker item (LerEstadoDispositivo).
bool ModeloEstadoDispositivo(int modelo);

// Models 160, 161 and 176, which share the newer register layout: energies from input
// register 30201, the mass-memory configuration from 42101 and the recording-mode bit.
bool ModeloLeiauteNG(int modelo);

// Models 146 and 148, whose mass-memory settings (interval, channel codes G1 to G10, mode)
// are kept in the register and described slot by slot.
bool ModeloMemoriaMassaClassica(int modelo);

// Model 176 from firmware 38 to 65 keeps its mass-memory configuration in the second bank
// (43421 on), low byte first.
bool ModeloBancoMMB(int modelo, int firmware);
// Model 176 with firmware 38 and 39 gives its mass-memory interval in seconds.
bool ModeloIntervaloMMSegundos(int modelo, int firmware);
// Model 176 from firmware 38 on sends its mass-memory configuration words low byte first.
bool ModeloPalavrasMMInvertidas(int modelo, int firmware);

// First holding register of the ratio block: 41001 on sub-model 20, 40001 otherwise.
int InicioBlocoRelacoes(int versao);

// Model 68 keeps only TP and TC (4 registers), without KE, connection type and TI.
bool ModeloSoTPeTC(int modelo);
// Models without a TI ratio: 68 and 114.
bool ModeloSemTI(int modelo);

// Model 151, with a second serial port.
bool ModeloDuasSeriais(int modelo);

// First input register of the serial number: 30027 for models 1 and 113, 30001 otherwise.
int RegistroNumeroSerie(int modelo);
// Model 1 answers no ratio block.
bool ModeloSemBlocoRelacoes(int modelo);
// Model code 0: no device answered.
bool ModeloNaoLocalizado(int modelo);

// Devices that report their own IP address (holding registers 43111 and 43112): model 176
// from firmware 66 and the AC and DC models of the newest family.
bool ModeloInformaIP(int modelo, int firmware);

// Model 176 gives up its unit id (sets it to 255) before it leaves the register.
bool ModeloLiberaEnderecoAoRemover(int modelo);

// The storage-pause switch (holding register 40007, bit 5): model 161 with sub-model 50 from
// firmware 15 or sub-model 51 from firmware 13.
bool ModeloPausaArmazenamento(int modelo, int versao, int firmware);

// The recording mode (linear or circular) is read from the device, not the register:
// models 160, 161, 176 and the AC models of the newest family.
bool ModeloModoGravacaoNoDispositivo(int modelo);

// Model 161 with sub-model 48 carries a tag (holding registers 43301 on).
bool ModeloEtiqueta(int modelo, int versao);

// The holding register that tells an analyser's float byte order, as the percentile windows
// read it: 42901 on models 160 and 161, 40301 on every other model.
int RegistroOrdemFloatAnalisador(int modelo);

// Flicker: model 161.
bool ModeloFlicker(int modelo);
// Percentiles: model 161 except sub-models 18, 19 and 20.
bool ModeloPercentis(int modelo, int versao);
// PRODIST data: models 160 and 161 except sub-model 20 may keep them (the device says so);
// model 161 with sub-model 49, 50 or 51 always does.
bool ModeloPodeTerProdist(int modelo, int versao);
bool ModeloSempreProdist(int modelo, int versao);
