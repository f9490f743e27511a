// The status of the aggregation memory of the analysers: one record for the whole program,
// filled by the aggregation, acquisition and PRODIST week readers from the same registers.
#pragma once

#include <cstdint>
#include <vector>

struct TEstadoMemoriaAgregacao {
    int32_t NumGrandezas = 0;
    int32_t RegistrosAndamento = 0;
    int32_t RegistrosFinalizados = 0;
    int32_t ArquivoPeriodo1 = 0;      // file of the period (or week) in progress
    int32_t ArquivoPeriodo2 = 0;      // file of the finished period
    int32_t TamanhoBloco = 0;         // registers of one record: (3 * NumGrandezas + 7) / 2
    int32_t TabelaStatus[60] = {};    // records per memory file
    int32_t SemanasFinalizadas = 0;
    int32_t RegistrosSemanaAndamento = 0;
    int32_t ArquivoSemana[8] = {};    // memory file of week slots 1 to 8
    int32_t ContadoresExpurgo[8] = {};
    int32_t ExpurgadasFinalizadas = 0;
    int32_t ExpurgadasAndamento = 0;
    int32_t IndiceRegistro = 0;
    int32_t ArquivoAtual = 0;         // memory file being read
    int32_t LinhaGrade = 0;
    int32_t ContadoresEventos[3] = {};
    uint8_t IncluirExpurgados = 0;
    uint8_t SemanasSelecionadas[8] = {};
    uint8_t PosicaoSemana = 0;
    uint8_t ArquivosSelecionados[8] = {};
    std::vector<uint8_t> LinhaValida;  // per grid row: read from the device (not an inserted period)
};

extern TEstadoMemoriaAgregacao EstadoMemoriaAgregacao;
