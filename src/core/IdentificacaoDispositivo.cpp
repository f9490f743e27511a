/*
 * Checks a device's answers before a write: the identification reply must name a known model, and
 * the serial read from the unit must equal the expected one, or the operator gets an error box.
 */
#include "core/IdentificacaoDispositivo.h"

#include "core/Geral.h"
#include "core/Modelos.h"
#include "core/Requisicoes.h"
#include "platform/Dialogos.h"

#include <QString>

bool IdentificacaoReconhecida(int32_t bytes, const uint8_t* resposta) {
    // The length test comes first, so a negative or short count is refused before the buffer is
    // read.
    return bytes >= 3 && resposta && ModeloConhecido(resposta[0]);
}

void AvisarIdentificacaoInvalida(QWidget* janela) {
    plataforma::CursorEspera(false);
    plataforma::Bip();
    plataforma::Mensagem(janela, QStringLiteral("Atenção"),
                         QStringLiteral("O dispositivo não respondeu com uma identificação válida.\n\nNada foi gravado."),
                         plataforma::Icone::Erro);
}

int32_t LerSerieNaUnidade(uint8_t unidade, int32_t& serie) {
    const int32_t anterior = SemReordenar;
    SemReordenar = 85;
    uint8_t b[4] = {};
    const int32_t r = LerInputRegisters(unidade, 30001, 2, b, sizeof b);
    // Put back on failure too, since the setting outlives this call.
    SemReordenar = anterior;
    if (r > 0)
        serie = LerInt32BE(b);
    return r;
}

void AvisarSerieInvalida(QWidget* janela) {
    plataforma::CursorEspera(false);
    plataforma::Bip();
    plataforma::Mensagem(janela, QStringLiteral("Atenção"), QStringLiteral("Número de série inválido!"),
                         plataforma::Icone::Erro);
}

bool SerieConfirmadaNaUnidade(QWidget* janela, uint8_t unidade, int32_t nserie) {
    int32_t serie = 0;
    // Without the result test, a failed read would leave 0 and match an `nserie` of 0.
    if (LerSerieNaUnidade(unidade, serie) > 0 && serie == nserie)
        return true;
    AvisarSerieInvalida(janela);
    return false;
}
