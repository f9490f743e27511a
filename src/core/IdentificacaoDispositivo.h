// What a window that writes to a device believes of the device's answers before it writes:
// an identification reply that says what the device is, and a serial number read at a unit.
#pragma once

#include <cstdint>

class QWidget;

// A reply of `bytes` identification bytes holds model, sub-model and firmware and names a
// model this program knows (`resposta` holds the reply's bytes).
bool IdentificacaoReconhecida(int32_t bytes, const uint8_t* resposta);
// Beep and a message saying the identification did not identify the device and nothing was
// written; normal cursor.
void AvisarIdentificacaoInvalida(QWidget* janela);

// The serial number the device at `unidade` answers (input registers 30001-30002, taken as
// received). Returns the read's result; `serie` holds the number when it is positive.
int32_t LerSerieNaUnidade(uint8_t unidade, int32_t& serie);
// Beep and "Número de série inválido!" under "Atenção", error icon; normal cursor.
void AvisarSerieInvalida(QWidget* janela);
// True when the device at `unidade` answers with serial `nserie`; any other outcome (another
// number, no answer) is told as "Número de série inválido!".
bool SerieConfirmadaNaUnidade(QWidget* janela, uint8_t unidade, int32_t nserie);
