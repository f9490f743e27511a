// One record of the analyser's event files (sags, swells, interruptions) decoded into an
// entry of the aggregation reading's event lists.
#pragma once

#include <cstdint>

struct EventoTensao;
struct EventoInterrupcao;

namespace agregacao {

// A sag or swell record (18 bytes): phases, start stamp, duration with its class and code,
// amplitude in percent of `tensaoReferencia` (empty when the reference is 0). The entry is
// cleared first (its NumeroRegistro kept), so a field the record cannot give stays empty.
void DecodificarEventoTensao(const uint8_t* registro, bool afundamento, int tipoLigacao, float tensaoReferencia,
                             EventoTensao& evento);
// An interruption record (22 bytes): start and end stamps, duration with its class and code.
// Its Fase stays empty: the record carries no phases.
void DecodificarEventoInterrupcao(const uint8_t* registro, EventoInterrupcao& evento);

// The record of kind `tipo` (0 sag, 1 swell, 2 interruption) into the entry of its list that
// the kind's count in ContadoresEventos points at, with the connection type and the
// reference voltage of the reading. Nothing is written when the count is outside the list.
void DecodificarRegistroEvento(int tipo, const uint8_t* registro);

} // namespace agregacao
