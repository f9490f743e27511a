#include "deviceview/Relacoes.h"

#include "core/CampoRelacao.h"
#include "core/DispositivoAtual.h"
#include "core/Geral.h"
#include "core/RegrasModelo.h"
#include "core/Requisicoes.h"
#include "deviceview/LeiturasVisao.h"
#include "platform/Dialogos.h"

#include <algorithm>

namespace {

int RegistrosDoModelo(int modelo) {
    switch (modelo) {
    case 146:
    case 150: return 8;
    case 149:
    case 151:
    case 176: return 7;
    default: return modelo >= 242 && modelo <= 250 ? 7 : 6;
    }
}

} // namespace

std::optional<RelacoesLidas> LerRelacoes() {
    uint8_t bloco[256] = {};
    int32_t r;
    if (ModeloAtual == 148) {
        r = LerHoldingCadastro(40001, 4, bloco, sizeof bloco);
        // The second read carries KE, TL and TI: without it they are unknown, and zeros shown
        // in their place would be programmed back by a later save.
        if (r == 4) {
            uint8_t segundo[256] = {};
            const int registro = InicioBlocoRelacoes(VersaoAtual);
            r = LerHoldingCadastro(registro, 6, segundo, sizeof segundo);
            if (r == 6)
                std::copy(segundo, segundo + 12, bloco);
        } else if (r >= 0) {
            r = kSemResposta;
        }
    } else {
        const int quantidade = RegistrosDoModelo(ModeloAtual);
        r = LerHoldingCadastro(40001 + DeslocamentoRegistros(ModeloAtual, VersaoAtual), quantidade, bloco, sizeof bloco);
        if (r >= 0 && r != quantidade)
            r = kSemResposta;
    }
    if (r < 0) {
        plataforma::CursorEspera(false);
        // Refused because another request was waiting: the device was not even asked.
        if (!RequisicaoRecusada())
            MostrarErro(r);
        return std::nullopt;
    }

    RelacoesLidas lidas;
    const int ke = bloco[8] + 256 * bloco[9];
    lidas.KE = ModeloAtual == 176 ? QString() : QString::number(ke);
    lidas.TL = QString::number(bloco[10]);
    lidas.TI = QString::number(bloco[11]);
    // Shown as the change windows show them, NaN and infinity included (not read as 0), so that
    // an untouched field never writes back a value the meter does not hold.
    lidas.TP = TextoRelacao(LerFloatBruto(bloco));
    lidas.TC = TextoRelacao(LerFloatBruto(bloco + 4));
    AtualizarAtual([tl = bloco[10]](Dispositivo& d) { d.TipoLigacao = tl; });
    return lidas;
}
