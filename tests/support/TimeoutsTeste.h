// Time-outs for the tests that are about one.
#pragma once

#include <QList>
#include <initializer_list>

namespace teste {

class Simulador;

// Every test starts with the program's own (nominal) time-outs, which a loaded machine does
// not reach. A test about time-outs, whose device stays silent on purpose, calls this: every
// time-out armed from then on lasts `ms` (never more than its nominal value), so the test
// stays fast. A device that does answer must then answer within `ms`, even on a loaded
// machine: keep it generous where the test also expects replies.
void TimeoutsCurtos(int ms = 200);
// Short time-outs (ms) only for the requests these simulated devices leave unanswered (an
// absent unit id, an unknown serial number, a silence fault armed for it): a request one of
// them answers, or one sent to any other address, keeps the program's own time-out, so a
// loaded machine never turns an expected reply into a time-out. For tests whose device is silent to some requests and answers others.
// The device is asked once the request has gone out, and may have spent a silence armed
// for a number of requests by then: that request keeps the program's own time-out. A test
// that needs the short one arms the silence until it clears it.
void TimeoutsCurtosSemResposta(std::initializer_list<Simulador*> simuladores, int ms = 50);
// Back to the program's own time-outs, for the part of a test that expects replies again.
void TimeoutsNominais();

// The simulators TimeoutsCurtosSemResposta consults; a simulator leaves the list when it is
// destroyed.
QList<Simulador*>& SimuladoresComTimeoutCurto();

} // namespace teste
