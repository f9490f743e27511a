#include "minmax/LeMinMaxAC.h"

#include "core/DispositivoAtual.h"
#include "core/RegrasModelo.h"
#include "core/LacoOperador.h"
#include "core/Requisicoes.h"
#include "core/Selecao.h"
#include "minmax/GrandezasMinMax.h"
#include "platform/Eventos.h"
#include "reading/BlocosLeitura.h"
#include "reading/PomekLer.h"

#include <QCheckBox>
#include <QCoreApplication>

namespace {

// Minima from 31003, maxima 1000 registers further; THD words at 33201 and 33401.
const BlocoMinMax kBlocos[] = {
    {31011, 6, {"UFN1", "UFN2", "UFN3"}},
    {31021, 6, {"I1", "I2", "I3"}},
    {31003, 2, {"UFN0"}},
    {31017, 2, {"I0"}},
    {31005, 6, {"UFF1", "UFF2", "UFF3"}},
    {31019, 2, {"INeutro"}},
    {31035, 32, {"P0", "P1", "P2", "P3", "Q0", "Q1", "Q2", "Q3", "S0", "S1", "S2", "S3", "PF0", "PF1", "PF2", "PF3"}},
    {31027, 6, {"Freq", "Umax", "Imax"}},
};
const BlocoMinMax kTHD = {33201, 6, {"THDU1", "THDU2", "THDU3", "THDI1", "THDI2", "THDI3"}};

enum class Resultado { Lido, Pulado, Parar };

// One request; a failure stops the reading when "Para Leitura" is ticked.
Resultado Ler(TFormPomekLer* j, int registro, int quantidade, uint8_t* dados, int capacidade) {
    const int32_t r = LerInputRegisters(static_cast<uint8_t>(EnderecoCadastro), registro, quantidade, dados, capacidade);
    if (r == quantidade)
        return Resultado::Lido;
    // Refused unsent: the loop is leaving, and the rest of the block would be refused too.
    if (RequisicaoRecusada())
        return Resultado::Parar;
    if (j->CheckBoxPararErro->isChecked()) {
        ErroComunicacao(j, r);
        return Resultado::Parar;
    }
    return Resultado::Pulado;
}

} // namespace

void LeMinMaxAC(TFormPomekLer* j) {
    if (!j)
        return;
    const int m = ModeloAtual;
    const auto unidade = static_cast<uint8_t>(EnderecoCadastro);
    // These models keep no neutral current.
    const bool semNeutro = Em(m, {243, 245, 246, 248, 249, 250});
    // Communication switched off meanwhile, whichever way (the switch, the reset window's
    // "Cancelar", a change of parameters, the window closing): the rest of the blocks would
    // only delay the end of the loop. A single pass asked with the switch off reads them all.
    const bool continuo = EstadoLeitura == kLeituraEmLaco;
    const auto Desligada = [continuo] {
        return (ComunicacaoDesligada == 1 && LacoEmAndamento()) || (continuo && EstadoLeitura != kLeituraEmLaco);
    };
    for (bool maximos : {false, true}) {
        const DestinoMinMax destino{j, maximos, false};
        const int deslocamento = maximos ? 1000 : 0;
        for (const BlocoMinMax& b : kBlocos) {
            if (b.registro == 31019 && semNeutro)
                continue;
            uint8_t dados[80] = {};
            const Resultado r = Ler(j, b.registro + deslocamento, b.quantidade, dados, sizeof dados);
            if (r == Resultado::Parar)
                return;
            if (r == Resultado::Lido) {
                EscreverBlocoMinMax(destino, b, TipoLigacao, dados);
                plataforma::ProcessarEventos();
            }
            if (Desligada())
                return;
        }
        if (!TemResolucaoCentesimal(j, unidade) && m != 176)
            continue;
        if (Desligada())
            return;
        uint8_t dados[16] = {};
        const Resultado r = Ler(j, kTHD.registro + (maximos ? 200 : 0), kTHD.quantidade, dados, sizeof dados);
        if (r == Resultado::Parar)
            return;
        if (r == Resultado::Pulado)
            continue;
        const double divisor = TemResolucaoCentesimal(j, unidade) || m == 176 ? 100.0 : 10.0;
        EscreverBlocoMinMax(destino, kTHD, TipoLigacao, dados, divisor);
    }
}
