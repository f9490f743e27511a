// Fixture of the tariff windows' tests: a registered, connected current device on 127.0.0.2.
#pragma once

#include "support/JanelaPrincipalTeste.h"

#include "core/DispositivoAtual.h"

namespace teste {

class TarifasTeste : public JanelaPrincipalTeste {
protected:
    Simulador& DispositivoAtual(uint8_t unidade, int serie, int modelo, int versao, int firmware,
                                std::function<void(const RequisicaoRegistrada&)> observador = {}) {
        Simulador& sim = Dispositivo(2, unidade, uint32_t(serie), modelo, versao, firmware, std::move(observador));
        Cadastrar({serie, sim.Endereco(), modelo, versao, firmware, unidade, QStringLiteral("Cabine")});
        ModeloAtual = modelo;
        VersaoAtual = versao;
        FirmwareAtual = firmware;
        NSerieAtual = serie;
        IPAtual = sim.Endereco();
        EnderecoAtual = EnderecoCadastro = unidade;
        ConectarDispositivo();
        EXPECT_TRUE(SocketAtivo());
        return sim;
    }
};

} // namespace teste
