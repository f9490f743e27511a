// The event files the week models keep (sags, swells, interruptions) and the reference
// voltage their amplitudes are measured against, read before the week records.
#pragma once

#include <cstdint>

class TForm_Ler_MM;

// The kind being read: its function-20 file and record length in registers, the record in
// hand (from 0), and which of the voltage kinds it is (both 0 for interruptions).
extern int32_t ArquivoEventoAtual;
extern int32_t TamanhoRegistroEvento;
extern int32_t IndiceRegistroEvento;
extern uint8_t LendoAfundamento;
extern uint8_t LendoElevacao;
// The device's nominal voltage brought to at most three integer digits; 0 until read, and
// after a failed read.
extern float TensaoReferencia;

// The nominal voltage as read (the float of holding registers 40008-40009) scaled as
// TensaoReferencia keeps it: below 1000 as it is, from 1000 divided by 1000, from 10^6 by
// 10^6; a negative value or one from 10^9 divided by 1000.
float EscalarTensaoReferencia(float nominal);

// Reads the device's reference voltage. A failed read is shown and leaves TensaoReferencia at
// 0, so no amplitude is measured against another device's voltage.
void LerTensaoReferencia(TForm_Ler_MM* janela);
// tipo 0 sags, 1 swells, 2 interruptions: makes the device prepare the kind's file and reads
// it into the kind's list. False when the reading must end: the command refused, the file not
// ready in time, a status register unreadable, or the operator stopped the reading. An error
// inside the file is shown and the reading goes on with what was read.
bool LerEventosAgregacao(TForm_Ler_MM* janela, int tipo);
// Reads the prepared file of `tipo` into its list, at most the list's room: a longer file is
// cut there and the operator told.
void LerArquivoEventosAgregacao(TForm_Ler_MM* janela, int tipo);
