#include "deviceview/EstadoDispositivo.h"

#include "platform/Estado.h"

#include <cstring>

uint8_t RecursosDispositivo[kRecursosDispositivo] = {};

namespace {
plataforma::RegistroReset reset([] { std::memset(RecursosDispositivo, 0, sizeof RecursosDispositivo); });
} // namespace
