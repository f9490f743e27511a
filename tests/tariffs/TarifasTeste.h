// Fixture of the tariff windows' tests: a registered, connected current device on 127.0.0.2.
#pragma once

#include "support/JanelaPrincipalTeste.h"

#include "core/DispositivoAtual.h"

namespace teste {

class TarifasTeste : public JanelaPrincipalTeste {};

} // namespace teste
