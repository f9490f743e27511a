#include "aggregation/EstadoAgregacao.h"

#include "platform/Estado.h"

TEstadoMemoriaAgregacao EstadoMemoriaAgregacao;

namespace {
plataforma::RegistroReset reset([] { EstadoMemoriaAgregacao = TEstadoMemoriaAgregacao{}; });
}
