/*
 * Reads the interval and channel codes of the current device from its holding registers and fills
 * the shared table NomesCanaisMM. Raw bytes become 16-bit codes, codes behind the end marker are
 * turned into markers, and a naming function of the model family gives the texts. Register bank,
 * byte order and channel count depend on model, firmware and feature flags, so a status reader
 * must have run for this device first.
 */
#include "deviceview/ConfiguracaoMM.h"

#include "core/DispositivoAtual.h"
#include "core/RegrasModelo.h"
#include "core/Requisicoes.h"
#include "deviceview/EstadoDispositivo.h"
#include "deviceview/NomesCanais.h"
#include "platform/Estado.h"

#include <QLocale>

NomeCanalMM NomesCanaisMM[51];

namespace {

plataforma::RegistroReset reset([] {
    for (NomeCanalMM& n : NomesCanaisMM)
        n = NomeCanalMM{};
});

constexpr uint16_t kFimLista = 0xFFFF;

// Model 176 keeps 20 channels from this firmware on.
constexpr int kFirmwareVinteCanais176 = 66;

// The result equals the register count on success, and callers compare it with what they asked
// for. Addresses outside 0 to 255 are refused because the cast would wrap them: 257 would reach
// unit 1.
int32_t Ler(int registro, int quantidade, uint8_t* dados, int capacidade) {
    if (EnderecoAtual < 0 || EnderecoAtual > 255)
        return kSemResposta;
    return LerHoldingRegisters(static_cast<uint8_t>(EnderecoAtual), registro, quantidade, dados, capacidade);
}

uint16_t PalavraBE(const uint8_t* p) { return static_cast<uint16_t>(p[0] << 8 | p[1]); }
uint16_t PalavraLE(const uint8_t* p) { return static_cast<uint16_t>(p[1] << 8 | p[0]); }

// The end-of-list rule: from the first marker on, every later code of the pass is a marker.
// `fim` carries the state from one read of the pass to the next.
void AplicarFim(uint16_t* codigos, int quantidade, bool& fim) {
    // With fim false on entry, codes 5, 0xFFFF, 9 become 5, 0xFFFF, 0xFFFF and fim is left true.
    for (int i = 0; i < quantidade; ++i) {
        if (fim)
            codigos[i] = kFimLista;
        else if (codigos[i] == kFimLista)
            fim = true;
    }
}

void Codigos(const uint8_t* dados, int quantidade, bool bigEndian, uint16_t* codigos) {
    for (int i = 0; i < quantidade; ++i)
        codigos[i] = bigEndian ? PalavraBE(dados + 2 * i) : PalavraLE(dados + 2 * i);
}

using NomeFamilia = QString (*)(uint16_t, QString&);

void Nomear(int primeiro, const uint16_t* codigos, int quantidade, NomeFamilia nome) {
    for (int i = 0; i < quantidade; ++i) {
        // Fresh for each code, so one without a description cannot inherit the previous channel's.
        QString descricao;
        NomesCanaisMM[primeiro + i].Nome = nome(codigos[i], descricao);
        NomesCanaisMM[primeiro + i].Descricao = descricao;
    }
}

// The common part of the newer families' readers.
ConfiguracaoMMLida LerCanaisFamilia(NomeFamilia nome, bool tavik) {
    ConfiguracaoMMLida lida;
    uint8_t dados[64] = {};
    // One interval register plus 10 or 20 channels. The largest read below, 30 registers, takes 60
    // of the 64 bytes in dados.
    const int primeiros = tavik ? 11 : 21;
    if (Ler(42101, primeiros, dados, sizeof dados) != primeiros)
        return lida;
    lida.Intervalo = QString::number(PalavraBE(dados));
    uint16_t codigos[30];
    bool fim = false;
    Codigos(dados + 2, primeiros - 1, true, codigos);
    AplicarFim(codigos, primeiros - 1, fim);
    Nomear(1, codigos, primeiros - 1, nome);

    // The communication modules 2 and 8 leave no room for channels 11 to 20.
    if (tavik && InterfaceComunicacao != 2 && InterfaceComunicacao != 8 && Ler(42112, 10, dados, sizeof dados) == 10) {
        Codigos(dados, 10, true, codigos);
        // fim still holds the state of slots 1 to 10: a marker at slot 4 also ends slots 11 to 20.
        AplicarFim(codigos, 10, fim);
        Nomear(11, codigos, 10, nome);
    }

    if (!ModeloCanaisMM50(ModeloAtual, FirmwareAtual))
        return lida;
    // Set before the read, so the count of 50 is returned even when the names of slots 21 to 50 do
    // not arrive.
    if (tavik)
        lida.Canais = 50;
    if (Ler(42201, 30, dados, sizeof dados) != 30)
        return lida;
    Codigos(dados, 30, true, codigos);
    // Slots 21 to 50 are a pass of their own; without this reset a marker among the earlier slots
    // would wipe them.
    fim = false;
    AplicarFim(codigos, 30, fim);
    Nomear(21, codigos, 30, nome);
    return lida;
}

} // namespace

// Both banks hold the interval followed by ten codes, but the one at 43421 sends the low byte
// first.
ConfiguracaoMMLida LerConfigMM() {
    ConfiguracaoMMLida lida;
    const bool bancoB = ModeloBancoMMB(ModeloAtual, FirmwareAtual) && RecursosDispositivo[recurso::kEthernet] &&
                        RecursosDispositivo[recurso::kElemento11];
    uint8_t dados[32] = {};
    if (Ler(bancoB ? 43421 : 42101, 11, dados, sizeof dados) != 11) {
        // An empty text clears the interval shown, whereas an unset optional would leave the old
        // one in place.
        lida.Intervalo = QString();
        for (int i = 1; i <= 10; ++i)
            NomesCanaisMM[i] = NomeCanalMM{};
        return lida;
    }

    uint16_t codigos[10];
    bool fim = false;
    Codigos(dados + 2, 10, !bancoB, codigos);
    AplicarFim(codigos, 10, fim);
    if (bancoB) {
        const int intervalo = PalavraLE(dados);
        if (ModeloIntervaloMMSegundos(ModeloAtual, FirmwareAtual)) {
            QLocale local;
            local.setNumberOptions(QLocale::OmitGroupSeparator);
            lida.Intervalo = local.toString(intervalo / 60.0, 'g', 10);
            lida.UnidadeTempo = QStringLiteral("segundos");
        } else {
            lida.Intervalo = QString::number(intervalo);
            lida.UnidadeTempo = QStringLiteral("minutos");
        }
    } else {
        lida.UnidadeTempo = QStringLiteral("minutos");
        lida.Intervalo = QString::number(PalavraBE(dados));
    }
    for (int i = 0; i < 10; ++i) {
        NomesCanaisMM[i + 1].Nome = NomeCanalMMNG(codigos[i]);
        // Only the bank of the older firmware describes its channels.
        NomesCanaisMM[i + 1].Descricao = bancoB ? DescricaoCanalMM(codigos[i]) : QString();
    }

    // This read overwrites dados, so the interval and the first ten codes must be extracted before
    // it. If it fails, slots 11 to 20 keep their names.
    if (!bancoB && ModeloAtual == 176 && FirmwareAtual >= kFirmwareVinteCanais176 &&
        Ler(42112, 10, dados, sizeof dados) == 10) {
        Codigos(dados, 10, true, codigos);
        AplicarFim(codigos, 10, fim);
        for (int i = 0; i < 10; ++i)
            NomesCanaisMM[11 + i].Nome = NomeCanalMMNG(codigos[i]);
    }
    return lida;
}

ConfiguracaoMMLida LerCanaisTavik() { return LerCanaisFamilia(NomeCanalMMTavik, true); }
ConfiguracaoMMLida LerCanaisLumbra() { return LerCanaisFamilia(NomeCanalMMLumbra, false); }
ConfiguracaoMMLida LerCanaisLumbraDC() { return LerCanaisFamilia(NomeCanalMMLumbraDC, false); }
