/*
 * Holds the storage the aggregation readings share and fills its week fields from a single
 * register read. The record, the event lists and the stamps live for the whole program, and the
 * reset hook returns them to their defaults together, so counters and lists stay in step.
 */
#include "aggregation/EstadoAgregacao.h"

#include "core/DispositivoAtual.h"
#include "core/Requisicoes.h"
#include "platform/Estado.h"

#include <algorithm>

TEstadoMemoriaAgregacao EstadoMemoriaAgregacao;
EventoInterrupcao EventosInterrupcao[kEventosAgregacao];
EventoTensao EventosElevacao[kEventosAgregacao];
EventoTensao EventosAfundamento[kEventosAgregacao];
QString DataExpurgo[kExpurgadasPeriodo];
QString HoraExpurgo[kExpurgadasPeriodo];
QString DataExpurgoSemana[kExpurgadasSemana];
QString HoraExpurgoSemana[kExpurgadasSemana];

namespace {

plataforma::RegistroReset reset([] {
    EstadoMemoriaAgregacao = TEstadoMemoriaAgregacao{};
    std::fill(std::begin(EventosInterrupcao), std::end(EventosInterrupcao), EventoInterrupcao{});
    std::fill(std::begin(EventosElevacao), std::end(EventosElevacao), EventoTensao{});
    std::fill(std::begin(EventosAfundamento), std::end(EventosAfundamento), EventoTensao{});
    for (QString* t : {DataExpurgo, HoraExpurgo})
        std::fill(t, t + kExpurgadasPeriodo, QString());
    for (QString* t : {DataExpurgoSemana, HoraExpurgoSemana})
        std::fill(t, t + kExpurgadasSemana, QString());
});

// The high byte comes first, and the int16_t cast keeps the sign: FF FE gives -2, not 65534.
int32_t PalavraComSinal(const uint8_t* p) { return static_cast<int16_t>(uint16_t(p[0]) << 8 | p[1]); }

} // namespace

bool LerBlocoStatusSemanas(int semanas) {
    const bool oito = semanas == 8;
    uint8_t b[256] = {};
    if (LerInputRegisters(static_cast<uint8_t>(EnderecoAtual), 33915, oito ? 63 : 65, b, sizeof b) <= 0)
        return false;
    TEstadoMemoriaAgregacao& e = EstadoMemoriaAgregacao;
    e.NumGrandezas = PalavraComSinal(b);
    e.SemanasFinalizadas = PalavraComSinal(b + 2);
    const int vagas = oito ? 8 : 4;
    for (int s = 0; s < vagas; ++s) e.ArquivoSemana[s] = b[4 + s];
    // Week slots take one byte each, unlike the two-byte words around them. Eight weeks use 12 + 2
    // + 2 * 56 = 126 bytes, the 63 registers requested; four use 8 + 2 + 2 * 60 = 130, the 65.
    const int andamento = 4 + vagas;   // byte offset of the in-progress count
    e.RegistrosSemanaAndamento = PalavraComSinal(b + andamento);
    const int entradas = oito ? 56 : 60;
    for (int i = 0; i < entradas; ++i) e.TabelaStatus[i] = PalavraComSinal(b + andamento + 2 + 2 * i);
    // Integer division: 21 quantities give (63 + 7) / 2 = 35 registers.
    e.TamanhoBloco = TamanhoBlocoAgregacao(e.NumGrandezas);
    e.IndiceRegistro = 0;
    return true;
}
