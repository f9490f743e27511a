// Time-outs per request frame, for tests whose simulated device leaves some requests
// unanswered on purpose and answers the others.
#pragma once

#include <QByteArray>
#include <functional>

namespace plataforma {

// Tests shorten the time-out of chosen frames only: every other frame keeps TimeoutEfetivo
// (Tempo.h), so the replies a test does expect are never cut short by a loaded machine. An
// empty function stops it (the program-wide reset does too).
void EncurtarTimeoutDe(std::function<bool(const QByteArray& quadro)> escolhe, int ms);
// The time-out armed for the frame just sent, whose nominal time-out is ms.
int TimeoutDoQuadro(const QByteArray& quadro, int ms);

} // namespace plataforma
