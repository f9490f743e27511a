// Device register helpers.
#pragma once

// After a successful connect: marks the register row of IPAtual as connected (STATUS1 = 1)
// and leaves the register positioned on the row of NSerieAtual.
void MarcarDispositivoConectado();
