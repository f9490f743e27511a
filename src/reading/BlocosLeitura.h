// Blocks of the reading window that every polling loop shares: the inputs/outputs tab set-up
// at switch-on, the partial consumption, the two-decimal THD flag, the status lists and the
// report of a failed request.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

class QLineEdit;
class QListWidget;
class TFormPomekLer;
struct PedidosLeitura;

// Sets the inputs/outputs tab up for the current device (captions, groups, pulse widths,
// the request buttons by login); on the newer families it reads the point configuration.
void ConfiguraEntradasSaidas(TFormPomekLer* janela);

// Reads the three partial-consumption values with their source codes into the consumption
// tab and carries out a pending reset. False when a read or the reset failed.
bool LeConsumoParcial(TFormPomekLer* janela);

// Whether the device gives its THD values in hundredths (input register 33013 set to 1), on
// the models and firmware versions that have the register. The device's word order is kept.
bool TemResolucaoCentesimal(TFormPomekLer* janela, uint8_t unidade);

// The digital-output requests (SD1/SD2 on and off), which every login may make; the resets
// are not for the read-only login.
bool PedidoDeSaida(uint8_t PedidosLeitura::*pedido);
// Takes a pending request of the window's buttons: the flag is cleared, and true when it is
// to be carried out (the read-only login only drops a reset).
bool TomarPedido(uint8_t PedidosLeitura::*pedido);

// The counter-reset and output requests of the inputs/outputs tab, in the order the loops
// serve them: flag, coil and value, the edit and text shown on success, and the suffix and
// action of the failure message.
struct PedidoSaida {
    uint8_t PedidosLeitura::*pedido;
    int coil, ligar;
    QLineEdit* TFormPomekLer::*edit;
    const char* texto;
    int sufixo;
    const char* acao;
};
extern const PedidoSaida kPedidosSaidas[7];

// A request of the window's buttons is a command the operator gave: its coil write goes out as
// it would with the window open (every attempt of the wrapper), even when the reading window
// is left or moves to another device during its wait. The reset of the minima and maxima is
// EnviarZerarMinMax's (minmax/MinMax.h).
int32_t EscreverPedido(int unidade, int coil, int ligar);

// The outcome of those commands, told once whatever the operator did meanwhile (at once while
// the window is open, else once the loop has returned). A failed request: a beep and the box
// "Erro: <code> <action>-<suffix>" under "Erro".
void ErroPedidoLeitura(TFormPomekLer* janela, int codigo, const QString& acao, int sufixo);

// Replaces the lines of a status list; `vazio` alone when no status bit is set.
void MostrarLinhasStatus(QListWidget* lista, const QStringList& linhas, bool semBits, const QString& vazio);
