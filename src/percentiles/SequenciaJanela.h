// One request sequence at a time in the flicker and settings windows: their requests process
// events while they wait, so a click or a timer tick could otherwise start a second sequence on
// the one client socket while the first waits for a reply.
#pragma once

#include "core/Requisicoes.h"

#include <QPointer>
#include <cstdint>
#include <functional>

// Marks the window busy for its scope and lets it disable its buttons; put back on every path.
// A second sequence started while one runs is refused (Recusada()).
class SequenciaJanela {
public:
    SequenciaJanela(bool& ocupada, std::function<void()> aplicarBotoes);
    ~SequenciaJanela();
    SequenciaJanela(const SequenciaJanela&) = delete;
    SequenciaJanela& operator=(const SequenciaJanela&) = delete;
    bool Recusada() const { return recusada_; }

private:
    bool& ocupada_;
    std::function<void()> aplicar_;
    bool recusada_;
};

// Runs a handler that talks to the device once no other request waits (another window's loop
// may be waiting when a button is clicked or a timer fires), and only while the window exists.
template <class Janela>
void HandlerQuandoLivre(Janela* janela, void (Janela::*handler)()) {
    QPointer<Janela> alvo(janela);
    ExecutarQuandoLivre([alvo, handler] {
        if (alvo)
            (alvo.data()->*handler)();
    });
}

// The unit id a request takes, or nothing for an address outside 0..255.
bool UnidadeValida(int32_t endereco, uint8_t& unidade);
