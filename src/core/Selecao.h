// Device selection state shared by the main window and the feature windows: the navigation
// and run code of the reading loops, and the unit id a device confirmed for its serial number.
#pragma once

#include <cstdint>

struct Dispositivo;
namespace cadastro {
struct LinhaMedidor;
}

// Navigation and run code. A feature window leaves it at the code of the button that closed
// it; the reading loops (core/LacoLeitura.h) read it.
extern int32_t EstadoLeitura;
// Unit id to register when a window leaves EstadoLeitura at kLeituraAdicionar.
extern int32_t EnderecoAdicionar;
// Unit id of the device the reading window was last laid out for.
extern int32_t UltimoEnderecoValido;

enum : int32_t {
    kLeituraIniciando = -1,          // read command starting
    kLeituraEmLaco = 0,              // a window's loop is running
    kLeituraSair = 1,                // leave the loop, back to the main window
    kLeituraProximo = 2,             // next device
    kLeituraAnterior = 3,            // previous device
    kLeituraPrimeiro = 4,            // first device
    kLeituraUltimo = 5,              // last device
    kLeituraSelecionar = 6,          // choose a device in the selection dialog
    kLeituraSemComunicacao = 7,      // communication switched off
    kLeituraPausada = 8,             // paused
    kLeituraAdicionar = 9,           // register the device at EnderecoAdicionar
    kLeituraAdicaoCancelada = 10,    // adding a device cancelled
};

// The register keeps a device's unit id in EndModbus; a device of its own unit id may answer
// its serial number with another one. The answer is kept here with the EndModbus it
// corrected, so a later load of that row addresses the device as it answered for as long as
// nobody changed the row's EndModbus.
void RegistrarEnderecoConfirmado(int32_t nserie, int32_t endModbus, int32_t confirmado);
// The unit id to use for a register row of an own-unit-id model: the confirmed one when the
// device answered for this serial and EndModbus, else EndModbus itself.
int32_t EnderecoDoCadastro(int32_t nserie, int32_t endModbus);
// The unit id a register row's device is asked at: EnderecoDoCadastro for the own-unit-id
// models, 1 for every other model.
int32_t EnderecoDaLinha(int32_t modelo, int32_t nserie, int32_t endModbus);

// The device a register row describes, as a selection loads it: its identity, layout,
// description, unit ids (EnderecoDaLinha), mass-memory settings and registered ratios; nothing
// read from the device yet.
Dispositivo DispositivoDaLinha(const cadastro::LinhaMedidor& linha);
