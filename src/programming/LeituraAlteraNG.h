// The analysers' settings as the parameter window reads them at opening, without widgets.
#pragma once

#include "programming/RegrasAlteraNG.h"

#include <QString>

#include <array>
#include <cstdint>

namespace alteracao_ng {

// Which read of the opening failed, if any; the read after it were not sent.
enum class EtapaLeitura {
    Nenhuma,
    Configuracao,       // 40007 (41007)
    Percentil,          // 42201
    FundoEscala,        // 40061
    TensaoNominal,      // 40008 (41008), reported with the request error
    Eventos,            // 42011, reported with the request error
    Limites,            // 42031 not answered with all 8 registers
    Relacoes,           // the ratio block
    Contraste,          // 43201
    Tag,                // 43301
};

struct LeituraAnalisador {
    EtapaLeitura falha = EtapaLeitura::Nenhuma;
    int resultado = 0;              // the failed request's result
    uint8_t configAlto = 0, configBaixo = 0;
    Bits40007 bits;
    int itemAgregacao = 0, itemPst = 0;
    bool percentilLido = false;
    bool fundoEscalaLido = false;
    float corrente = 0, tensaoFF = 0, potenciaW = 0, tensaoFN = 0;
    float tensaoNominal = 0;
    // dip threshold, dip hysteresis, swell threshold, swell hysteresis, interruption
    // threshold, interruption hysteresis, in percent
    std::array<float, 6> eventos{};
    float adequadaInf = 0, adequadaSup = 0, criticaInf = 0, criticaSup = 0;
    QString firmware;               // empty when the slave id gave no 4 bytes
    float tp = 0, tc = 0;
    int ke = 0, tl = 0, ti = 0;
    bool contrasteLido = false;
    uint8_t contrasteAlto = 0;      // the first byte, written back as read
    int contraste = 0;
    bool tagLida = false;
    QString tag;
};

// Every read of an opening at unit id `unidade`, in its order, stopping at the first failure.
LeituraAnalisador LerAnalisador(uint8_t unidade, int modelo, int versao, int firmware);

} // namespace alteracao_ng
