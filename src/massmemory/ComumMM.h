// Pieces both mass-memory configuration windows use: holding-register requests to the
// current device and the clock they program.
#pragma once

#include "core/Requisicoes.h"

#include <QByteArray>
#include <QPointer>
#include <QPushButton>
#include <cstdint>
#include <initializer_list>

class QDateEdit;
class QTimeEdit;
class QTimer;
class QWidget;

// Function 3 / function 16 with the current device (EnderecoAtual); a unit id that does not
// fit a frame gets no request and no valid reply.
int32_t LerHoldingAtual(int registro, int quantidade, uint8_t* buffer, int capacidade);
int32_t EscreverHoldingAtual(int registro, const QByteArray& bytes);

// The clock image to program: the pickers' date and time when the clock is set by hand,
// otherwise the PC's clock now.
QByteArray ImagemRelogioEscolhida(bool manual, const QDateEdit* data, const QTimeEdit* hora);
// The PC's date and time, in whole seconds, into the two pickers (the clock refresh).
void MostrarRelogioPC(QDateEdit* data, QTimeEdit* hora);
// The clock source: by hand the pickers and their labels are editable and the refresh stops;
// from the PC they are not, and the refresh runs.
void AplicarFonteRelogio(bool manual, QTimer* refresco, std::initializer_list<QWidget*> controles);

// Connects the programming button: programming talks to the device, so a click waits for any
// request another window has in progress, and does nothing once the window was closed.
template <class Janela>
void LigarProgramacao(QPushButton* botao, Janela* janela, void (Janela::*programar)()) {
    QObject::connect(botao, &QPushButton::clicked, janela, [janela, programar] {
        QPointer<Janela> alvo(janela);
        ExecutarQuandoLivre([alvo, programar] {
            if (alvo && alvo->isVisible())
                (alvo.data()->*programar)();
        });
    });
}
