// Fixture of the example maps (tools/mapas/) served inside the test: each device of a map on a
// loopback address of its own, with its own request log, so that a test sees which device got
// every request; the whole program aimed at them, devices added as an operator adds them.
#pragma once

#include "app/MapasExemploTeste.h"

#include "core/Cadastro.h"
#include "core/Cfg.h"
#include "core/Conexao.h"
#include "platform/Ambiente.h"
#include "platform/Tabela.h"
#include "support/Simulador.h"

#include <QTcpSocket>
#include <memory>
#include <vector>

namespace teste {

// A device of an example map: the map's file and the device's place in it (0 for the first).
struct DispositivoDeMapa {
    const char* mapa;
    int indice;
    const char* serie;   // as the operator types it
};

class MapasServidosTeste : public MapaExemploTeste {
protected:
    void TearDown() override {
        Conexao().ClientSocket->abort();
        simuladores_.clear();
        MapaExemploTeste::TearDown();
    }

    // The device `d` served on 127.0.0.<final>.
    Simulador& Servir(const DispositivoDeMapa& d, int final) {
        auto sim = std::make_unique<Simulador>(QStringLiteral("127.0.0.%1").arg(final));
        QFile f(ComandoSimulador::PastaFontes() + QStringLiteral("/tools/mapas/") + QLatin1String(d.mapa));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << d.mapa;
        QString erro;
        const QStringList dispositivos = DispositivoSimulado::DividirDispositivos(QString::fromUtf8(f.readAll()), &erro);
        EXPECT_GT(dispositivos.size(), d.indice) << d.mapa << ": " << qPrintable(erro);
        EXPECT_TRUE(sim->Dispositivo().CarregarMapa(dispositivos.value(d.indice), &erro)) << qPrintable(erro);
        EXPECT_TRUE(sim->Iniciar());
        plataforma::DefinirPortaModbus(sim->Endereco(), sim->Porta());
        simuladores_.push_back(std::move(sim));
        return *simuladores_.back();
    }

    // Each device served from 127.0.0.2 on, the program started (the administrator's login
    // when asked) and each device added in turn; the last one added is the current device.
    void ServirEAdicionar(const std::vector<DispositivoDeMapa>& dispositivos, bool administrador = false) {
        for (size_t i = 0; i < dispositivos.size(); ++i)
            Servir(dispositivos[i], int(i) + 2);
        ASSERT_NO_FATAL_FAILURE(IniciarPrograma(0, administrador));
        for (size_t i = 0; i < dispositivos.size(); ++i)
            ASSERT_NO_FATAL_FAILURE(Adicionar(QLatin1String(dispositivos[i].serie), simuladores_[i]->Endereco()));
    }

    // How many requests each device has received so far, in serving order.
    std::vector<int> Contagens() const {
        std::vector<int> n;
        for (const auto& sim : simuladores_)
            n.push_back(sim->QuantidadeRequisicoes());
        return n;
    }

    std::vector<std::unique_ptr<Simulador>> simuladores_;
};

} // namespace teste
