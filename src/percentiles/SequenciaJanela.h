// One request sequence at a time in the flicker and settings windows: their requests process
// events while they wait, so a click or a timer tick could otherwise start a second sequence on
// the one client socket while the first waits for a reply.
#pragma once

#include "core/Requisicoes.h"

#include <QPointer>
#include <Qt>
#include <cstdint>
#include <functional>

class QLabel;
class QString;
class QTimer;
class QWidget;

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
void HandlerQuandoLivre(Janela* janela, void (Janela::*handler)(), const QObject* controle = nullptr) {
    QPointer<Janela> alvo(janela);
    ExecutarQuandoLivre([alvo, handler] {
        if (alvo)
            (alvo.data()->*handler)();
    }, controle);
}

// The unit id a request takes, or nothing for an address outside 0..255.
bool UnidadeValida(int32_t endereco, uint8_t& unidade);

// A label of these windows, with its hint when given.
QLabel* RotuloPercentil(QWidget* pai, const QString& texto, const QString& dica,
                        Qt::Alignment alinhamento = Qt::AlignLeft | Qt::AlignVCenter);

// Display-only controls that are disabled so nobody types into them keep legible text.
void TextoLegivelQuandoDesabilitado(QWidget* controle);

// The guard of a window with a refresh timer: for its scope the timer is held, the window is
// busy and its controls are set for that; afterwards the normal cursor, the controls set again
// and the timer running again when it ran before (always with Religar) or when a tick came
// meanwhile (`tickAdiado`), unless the window was closed meanwhile.
class OcupacaoRefresco {
public:
    enum class Modo { Religar, ComoEstava };
    OcupacaoRefresco(QTimer* timer, bool& ocupada, bool& tickAdiado, std::function<void()> aplicar, Modo modo);
    ~OcupacaoRefresco();
    OcupacaoRefresco(const OcupacaoRefresco&) = delete;
    OcupacaoRefresco& operator=(const OcupacaoRefresco&) = delete;

private:
    QTimer* timer_;
    bool& ocupada_;
    bool& tickAdiado_;
    std::function<void()> aplicar_;
    bool religar_;
};

// One tick of such a timer: the timer is held, and once no other request waits, a closed
// window leaves it off and reads nothing; a busy one has the tick deferred to the end of what
// it does; otherwise `refrescar` runs under the guard with the hourglass, and the timer goes on
// with `intervalo`.
void TiqueRefresco(QWidget* janela, QTimer* timer, bool& ocupada, bool& tickAdiado, std::function<void()> aplicar,
                   int intervalo, std::function<void()> refrescar);
