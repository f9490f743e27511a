// Program-wide time scales. Every pause of the program goes through Esperar and the pause
// scale (1.0 in the program, small or 0 in tests); time-outs keep their nominal values in
// state and are scaled only when a timer is armed, never below a floor, so a loaded
// machine still gets its loopback replies.
#pragma once

#include <QDateTime>
#include <functional>

namespace plataforma {

double EscalaPausa();
void DefinirEscalaPausa(double escala);

double EscalaTimeout();
void DefinirEscalaTimeout(double escala);
int PisoTimeout();                 // ms; default 200
void DefinirPisoTimeout(int ms);

// The pause actually taken for a nominal pause of ms milliseconds.
int PausaEfetiva(int ms);
// The time-out actually armed for a nominal time-out of ms milliseconds:
// max(ms * EscalaTimeout(), PisoTimeout()), but never more than the nominal value.
int TimeoutEfetivo(int ms);

// Sleeps the calling thread for the scaled pause, without processing events.
void Esperar(int ms);

// Sleeps the scaled pause while processing events (the "pause and process messages" loops).
void EsperarProcessando(int ms);

// Tests see each nominal pause (Esperar and EsperarProcessando) before it is taken; an
// empty function stops it (the program-wide reset does too).
void ObservarPausas(std::function<void(int)> observador);

// The computer's clock in local time. Tests set a clock of their own (an empty function
// goes back to the real one; the program-wide reset does too).
QDateTime AgoraPC();
void DefinirRelogioPC(std::function<QDateTime()> relogio);

} // namespace plataforma
