/*
 * Collects an analyser's settings through a fixed series of requests that share one buffer, so
 * each reply is decoded before the next request overwrites it. Model and version decide which
 * optional blocks are asked for, and the flags for percentile, full scale, contrast and tag tell a
 * block that was read from one left at its defaults. A failed register read ends the series and
 * returns the stage, the result and whatever was decoded before it.
 */
#include "programming/LeituraAlteraNG.h"

#include "core/Geral.h"
#include "core/Requisicoes.h"

namespace alteracao_ng {

LeituraAnalisador LerAnalisador(uint8_t unidade, int modelo, int versao, int firmware) {
    LeituraAnalisador l;
    uint8_t b[64] = {};
    const auto falhou = [&](EtapaLeitura etapa, int32_t r) {
        l.falha = etapa;
        l.resultado = r;
        return l;
    };

    int32_t r = LerHoldingRegisters(unidade, RegistroBanco(40007, modelo, versao), 1, b, sizeof b);
    if (r < 0)
        return falhou(EtapaLeitura::Configuracao, r);
    l.configAlto = b[0];
    l.configBaixo = b[1];
    l.bits = DecodificarBits(b[0], b[1]);

    if (PercentilHabilitado(modelo, versao)) {
        r = LerHoldingRegisters(unidade, 42201, 2, b, sizeof b);
        if (r < 0)
            return falhou(EtapaLeitura::Percentil, r);
        l.itemAgregacao = ItemPercentil(b[0], b[1]);
        l.itemPst = ItemPercentil(b[2], b[3]);
        l.percentilLido = true;
    }

    if (FundoEscalaVisivel(modelo, versao)) {
        // Eight registers carry four floats in the order GravarFundoEscala writes them, with the
        // power in W and not kW.
        r = LerHoldingRegisters(unidade, 40061, 8, b, sizeof b);
        if (r < 0)
            return falhou(EtapaLeitura::FundoEscala, r);
        // The full-scale and ratio floats as the device sends them, even non-finite.
        l.corrente = LerFloatBruto(b);
        l.tensaoFF = LerFloatBruto(b + 4);
        l.potenciaW = LerFloatBruto(b + 8);
        l.tensaoFN = LerFloatBruto(b + 12);
        l.fundoEscalaLido = true;
    }

    if (modelo == 160 || modelo == 161) {
        r = LerHoldingRegisters(unidade, RegistroBanco(40008, modelo, versao), 2, b, sizeof b);
        // A result of 0 also counts as a failure here, so callers must look at `falha`, as
        // `resultado` may be 0.
        if (r <= 0)
            return falhou(EtapaLeitura::TensaoNominal, r);
        l.tensaoNominal = LerFloat(b);
        r = LerHoldingRegisters(unidade, 42011, 12, b, sizeof b);
        if (r < 0)
            return falhou(EtapaLeitura::Eventos, r);
        for (int i = 0; i < 6; ++i)
            l.eventos[i] = LerFloat(b + 4 * i);
    }

    r = LerHoldingRegisters(unidade, 42031, 8, b, sizeof b);
    // A partial reply fails too, so `resultado` can be a positive count such as 5.
    if (r != 8)
        return falhou(EtapaLeitura::Limites, r);
    l.adequadaInf = LerFloat(b);
    l.adequadaSup = LerFloat(b + 4);
    l.criticaInf = LerFloat(b + 8);
    l.criticaSup = LerFloat(b + 12);

    // This request may fail without ending the series; `firmware` then stays empty.
    if (ReqLerSlaveId(unidade, b, sizeof b) == 4)
        l.firmware = TextoFirmware(b[2]);

    // The block's address follows the caller's `firmware` argument, not the text just read into
    // `l.firmware`.
    r = LerHoldingRegisters(unidade, RegistroRelacoes(modelo, versao, firmware), 6, b, sizeof b);
    if (r < 0)
        return falhou(EtapaLeitura::Relacoes, r);
    l.tp = LerFloatBruto(b);
    l.tc = LerFloatBruto(b + 4);
    // The low byte comes first: 16 and 39 give 16 + 256 * 39 = 10000.
    l.ke = b[8] + 256 * b[9];
    l.tl = b[10];
    l.ti = b[11];

    if (ModeloQualidadeEstendida(modelo, versao)) {
        r = LerHoldingRegisters(unidade, 43201, 1, b, sizeof b);
        if (r < 0)
            return falhou(EtapaLeitura::Contraste, r);
        l.contrasteAlto = b[0];
        l.contraste = ContrasteDoByte(b[1]);
        l.contrasteLido = true;
    }

    if (ModeloComTag(modelo, versao)) {
        r = LerHoldingRegisters(unidade, 43301, 8, b, sizeof b);
        if (r < 0)
            return falhou(EtapaLeitura::Tag, r);
        l.tag = TagDosBytes(b, 16);
        l.tagLida = true;
    }
    return l;
}

} // namespace alteracao_ng
