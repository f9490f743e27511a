#include "percentiles/SequenciaJanela.h"

SequenciaJanela::SequenciaJanela(bool& ocupada, std::function<void()> aplicarBotoes)
    : ocupada_(ocupada), aplicar_(std::move(aplicarBotoes)), recusada_(ocupada) {
    if (recusada_)
        return;
    ocupada_ = true;
    if (aplicar_)
        aplicar_();
}

SequenciaJanela::~SequenciaJanela() {
    if (recusada_)
        return;
    ocupada_ = false;
    if (aplicar_)
        aplicar_();
}

bool UnidadeValida(int32_t endereco, uint8_t& unidade) {
    if (!EnderecoValido(endereco))
        return false;
    unidade = static_cast<uint8_t>(endereco);
    return true;
}
