// What optional hardware and functions the current device has (communication module, mass
// memory, inputs and outputs, analog inputs, temperature, multi-tariff, partial
// consumption), as the device reports it in maker items (read by serial number) and in a
// few holding registers. Written by the status readers, read by the main window and the
// reading, parameter and mass-memory windows.
#pragma once

#include "core/DispositivoAtual.h"

#include <QString>
#include <cstdint>

// One byte per feature, 0 or 1. A click in the device grid clears them all before the
// device is loaded; each reader then sets the elements its model reports. Elements and
// what reads them:
//   0  with 11: the mass-memory register bank of model 176; the Ethernet and IoT tabs
//   1  mass memory fitted              6  digital inputs and outputs
//   7  analog inputs                   8  temperature sensor
//   10 SNTP settings                   11 main window; with 0 the mass-memory bank
//   12 Wi-Fi                           13 IoT
//   14 LoRa                            15 multi-tariff reading
//   16 partial consumption             2, 3, 4, 5, 9 reserved
// (RecursosDispositivo, kQuantidadeRecursos: the current device's, core/DispositivoAtual.h.)
// Names of its elements.
namespace recurso {
enum Recurso : int {
    kEthernet = 0,
    kMemoriaMassa = 1,
    kReservado2 = 2,
    kEntradasSaidas = 6,
    kEntradasAnalogicas = 7,
    kTemperatura = 8,
    kSntp = 10,
    kElemento11 = 11,
    kWifi = 12,
    kIot = 13,
    kLora = 14,
    kMultitarifacao = 15,
    kConsumoParcial = 16,
};
} // namespace recurso
// Communication-module code: 0 none, 2, 4 Wi-Fi, 8 LoRa; others kept as read.
extern int32_t InterfaceComunicacao;
// Types of the two analog inputs of model 176 (see DadosEntradaAnalogica).
extern uint8_t TipoEntradaAnalogica1;
extern uint8_t TipoEntradaAnalogica2;
// Relay outputs: 0, 1 or 2.
extern int32_t QuantidadeSaidas;

// The four values above, as a reader left them: kept by a procedure that reads a device which
// may not become current, and put back when it does not.
struct HardwareLido {
    int32_t interfaceComunicacao = 0;
    uint8_t tipoEntrada1 = 0;
    uint8_t tipoEntrada2 = 0;
    int32_t quantidadeSaidas = 0;
};
HardwareLido HardwareDoAtual();
void RestaurarHardware(const HardwareLido& h);

// Each reader asks device `d` (its serial number, unit id Endereco, model and firmware) and
// fills d.Recursos; without `d`, the current device's.
// Fills the flags of model 176. On another model it reads the items only.
void LerEstadoDispositivo(Dispositivo& d);
void LerEstadoDispositivo();
// Fills the flags of the AC models 243, 245, 246, 248, 249 and 250.
void LerEstadoDispositivoLumbra(Dispositivo& d);
void LerEstadoDispositivoLumbra();
// Fills the storage, input/output, module and multi-tariff flags of models 242 and 247.
void LerEstadoArmazenamento(Dispositivo& d);
void LerEstadoArmazenamento();
// Fills the flags of the DC model 244.
void LerEstadoDispositivoLumbraDC(Dispositivo& d);
void LerEstadoDispositivoLumbraDC();
// No reader reports failure. A read that fails leaves the flags derived from it
// cleared (and the values derived from it 0) for this device: nothing is ever taken from
// an empty or earlier reply.

// How the reading window shows an analog input of a given type.
struct EntradaAnalogica {
    QString texto;     // "(4 - 20mA)"
    QString unidade;   // " mA"
    int fator = 0;     // the value read is multiplied by it
};
// False (and `dados` untouched) for a type the program does not know.
bool DadosEntradaAnalogica(uint8_t tipo, EntradaAnalogica& dados);
