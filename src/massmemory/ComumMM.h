// Pieces both mass-memory configuration windows use: holding-register requests to the
// current device and the clock they program.
#pragma once

#include "core/Requisicoes.h"

#include <QByteArray>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <cstdint>
#include <functional>
#include <initializer_list>

class QDateEdit;
class QDialog;
class QFrame;
class QLabel;
class QLineEdit;
class TBarraStatusGauge;
namespace principal {
struct Cabecalho;
}
class QTimeEdit;
class QTimer;
class QToolButton;
class QWidget;

// Function 3 / function 16 with the current device (EnderecoAtual); a unit id that does not
// fit a frame gets no request and no valid reply.
int32_t LerHoldingAtual(int registro, int quantidade, uint8_t* buffer, int capacidade);
int32_t EscreverHoldingAtual(int registro, const QByteArray& bytes);
// Function 4 and function 5 (the coil switched on) the same way.
int32_t LerInputAtual(int registro, int quantidade, uint8_t* buffer, int capacidade);
int32_t LigarCoilAtual(int coil);

// The clock image to program: the pickers' date and time when the clock is set by hand,
// otherwise the PC's clock now.
QByteArray ImagemRelogioEscolhida(bool manual, const QDateEdit* data, const QTimeEdit* hora);
// The PC's date and time, in whole seconds, into the two pickers (the clock refresh).
void MostrarRelogioPC(QDateEdit* data, QTimeEdit* hora);
// The clock source: by hand the pickers and their labels are editable and the refresh stops;
// from the PC they are not, and the refresh runs.
void AplicarFonteRelogio(bool manual, QTimer* refresco, std::initializer_list<QWidget*> controles);

// Marks a reading window's download running for its scope; a close asked meanwhile (the
// window's own close, given here) happens once the download has returned.
class EscopoDownloadMM {
public:
    EscopoDownloadMM(bool& baixando, bool& fecharAoTerminar, std::function<void()> fechar);
    ~EscopoDownloadMM();
    EscopoDownloadMM(const EscopoDownloadMM&) = delete;
    EscopoDownloadMM& operator=(const EscopoDownloadMM&) = delete;

private:
    bool& baixando_;
    bool& fecharAoTerminar_;
    std::function<void()> fechar_;
};

// A reading window: minimise, maximise and close boxes, and its raised top bar `painel`.
void PrepararJanelaLeituraMM(QDialog* janela, QFrame*& painel);
// What a reading window shows when it opens: "STATUS:" and "Total:" in status panels 0 and 1,
// the main window's connection state in panel 2, the recording field as the main window has
// it; `foco` gets the focus.
void IniciarPaineisLeituraMM(TBarraStatusGauge* barra, QWidget* foco, QLineEdit* gravacao, QLabel* rotuloMA,
                             const principal::Cabecalho& c);
// A button of a reading window's top bar: caption under its glyph, flat until hovered.
QToolButton* BotaoBarraMM(QWidget* pai, QToolButton*& membro, const char* nome, const QString& texto,
                          QStyle::StandardPixmap glifo, int larguraMinima);

// Connects the programming button: programming talks to the device, so a click waits for any
// request another window has in progress, and does nothing once the window was closed.
template <class Janela>
void LigarProgramacao(QPushButton* botao, Janela* janela, void (Janela::*programar)()) {
    QObject::connect(botao, &QPushButton::clicked, janela, [janela, programar, botao] {
        QPointer<Janela> alvo(janela);
        ExecutarQuandoLivre([alvo, programar] {
            if (alvo && alvo->isVisible())
                (alvo.data()->*programar)();
        }, botao);
    });
}
