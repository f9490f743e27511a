#include "core/Cfg.h"

// Filled in with the device register.
void MarcarDispositivoConectado() {}
