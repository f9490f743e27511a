// The selected-device view asks the device in a fixed order: storage pause, status readers,
// solar variant, identity, channel configuration, ratios, recording mode and tag. End to
// end against the simulator on loopback.
#include "support/DispositivoTeste.h"
#include "support/JanelaPrincipalTeste.h"

#include "app/MainParametros.h"
#include "core/DispositivoAtual.h"
#include "devices/Zerar.h"
#include "deviceview/EstadoDispositivo.h"
#include "programming/alteraOld.h"

#include <cstring>

namespace {

constexpr uint8_t kUnidade = 1;
constexpr int kSerie = 4321;

class OrdemLeiturasVisao : public teste::JanelaPrincipalTeste {
protected:
    void SetUp() override {
        JanelaPrincipalTeste::SetUp();
        FormAlteraOld = new TFormAlteraOld();
    }
    void TearDown() override {
        delete FormAlteraOld;
        FormAlteraOld = nullptr;
        JanelaPrincipalTeste::TearDown();
    }
};

// A request as the test names it: "H40007x1" (holding), "I38102x1" (input), "ID" (report
// slave id), "P2E:2" (maker item by serial number and its byte count).
QString Nome(const teste::RequisicaoRegistrada& r) {
    switch (r.funcao) {
    case 3: return QStringLiteral("H%1x%2").arg(40001 + r.endereco).arg(r.quantidade);
    case 4: return QStringLiteral("I%1x%2").arg(30001 + r.endereco).arg(r.quantidade);
    case 17: return QStringLiteral("ID");
    case 0x79:
        return QStringLiteral("P%1:%2")
            .arg(uint8_t(r.bytes.at(12)), 2, 16, QLatin1Char('0'))
            .arg(uint8_t(r.bytes.at(13)))
            .toUpper();
    default: return QStringLiteral("f%1").arg(r.funcao);
    }
}

TEST_F(OrdemLeiturasVisao, RequisicoesNaOrdemDaVisao) {
    struct Caso {
        int modelo;
        int versao;
        int firmware;
        const char* itens;   // the bytes of the maker items the status readers ask for
        QStringList esperadas;
    };
    const Caso casos[] = {
        // Status reader, solar variant, identity, two channel blocks, ratios, mode.
        {176, 0, 90, "0000",
         {"P2E:2", "P38:1", "P40:1", "H40007x1", "H40020x1", "H44001x1", "I38102x1", "ID", "H42101x11", "H42112x10",
          "H40001x7", "H40007x1"}},
        // The pause first; no status reader.
        {161, 50, 15, nullptr, {"H40007x1", "ID", "H40001x6", "H40007x1"}},
        // The tag last.
        {161, 48, 10, nullptr, {"ID", "H40001x6", "H40007x1", "H43301x8"}},
        // Status reader, identity with the hardware version, ratios, fifty channels, mode.
        {243, 0, 34, "00",
         {"P38:1", "P48:2", "P3A:2", "H40007x1", "H44001x1", "H45001x1", "ID", "P5C:2", "H40001x7", "H42101x21",
          "H42201x30", "H40007x1"}},
        // Status reader, identity, ratios, twenty channels; no mode read.
        {242, 0, 60, "0000",
         {"P38:2", "H40007x1", "P3A:2", "H44001x1", "H45001x1", "ID", "H40001x7", "H42101x11", "H42112x10"}},
    };
    int final = 2;
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.modelo << "/" << c.versao << "/" << c.firmware);
        simuladores_.clear();
        Conexao().ClientSocket->abort();
        teste::Simulador& sim = Dispositivo(final++, kUnidade, kSerie, c.modelo, c.versao, c.firmware);
        if (c.itens)
            for (int item : {0x2E, 0x38, 0x40, 56, 32})
                sim.DefinirParametro(kUnidade, uint8_t(item), QByteArray::fromHex(c.itens));
        sim.DefinirInput(kUnidade, 38102, 0x0100);
        sim.DefinirHolding(kUnidade, 40007, 0x2000);
        sim.DefinirHoldingBytes(kUnidade, 43301, QByteArray("ABCDEFGHIJKLMNOP"));
        Cadastrar({kSerie, sim.Endereco(), c.modelo, c.versao, c.firmware, kUnidade, QStringLiteral("Painel")});
        DataModule1->Tablemedidor->Last();
        teste::Atual()->Modelo = c.modelo;
        teste::Atual()->Versao = c.versao;
        teste::Atual()->Firmware = c.firmware;
        teste::Atual()->NSerie = kSerie;
        teste::Atual()->IP = sim.Endereco();
        teste::Atual()->Descricao = QStringLiteral("Painel");
        { auto atual_ = teste::Atual(); atual_->Endereco = atual_->EnderecoCadastro = kUnidade; }
        { auto atual_ = teste::Atual(); std::memset(atual_->Recursos, 0, sizeof atual_->Recursos); }
        ConectarDispositivo();
        ASSERT_TRUE(SocketAtivo());

        MostrarParametros();

        QStringList feitas;
        for (const auto& r : sim.Requisicoes())
            feitas << Nome(r);
        EXPECT_EQ(feitas, c.esperadas);
        EXPECT_TRUE(dialogos_.Mostrados().isEmpty());
    }
}

} // namespace
