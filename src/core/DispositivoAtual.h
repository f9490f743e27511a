// The current device: the one the feature windows read and program.
#pragma once

#include <QString>
#include <cstdint>

extern int32_t ModeloAtual;       // model code
extern int32_t VersaoAtual;       // sub-model
extern int32_t FirmwareAtual;
extern int32_t NSerieAtual;       // serial number
extern QString IPAtual;           // dotted decimal; the client socket's address
extern QString DescricaoAtual;
extern int32_t EnderecoAtual;     // unit id of most requests; -1 after a cancelled selection
extern int32_t EnderecoCadastro;  // unit id of the register row as confirmed by the device
extern int32_t IAAtual;           // mass-memory integration interval
extern uint8_t GravacaoAtual;     // mass-memory recording mode
extern uint8_t CanaisMMAtual[10]; // mass-memory channel codes G1..G10
// Quantity codes of mass-memory slots 1 to 20 last programmed into a model 160, 161 or 176
// (65535: empty slot).
extern int32_t CanaisMMNGAtual[20];
// Ratios last read by the register views or the parameter window.
extern float TPAtual;
extern float TCAtual;
extern int32_t KEAtual;
extern int32_t TIAtual;
extern int32_t TipoLigacao;       // connection type
extern float FCAtual;

// Device selections asked so far: one more each time the operator asks for another device
// (a click on the register's grid, even while it waits for its turn, or a selection run
// directly). A deferred click is made for the device of the last selection asked before it.
uint64_t SelecoesDispositivo();
void NovaSelecaoDispositivo();
