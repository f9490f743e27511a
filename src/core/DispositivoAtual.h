// The current device: the one the feature windows read and program.
#pragma once

#include <QString>
#include <cstdint>
#include <initializer_list>
#include <optional>

class QObject;
class QWidget;

extern int32_t ModeloAtual;       // model code
extern int32_t VersaoAtual;       // sub-model
extern int32_t FirmwareAtual;
extern int32_t NSerieAtual;       // serial number
extern QString IPAtual;           // dotted decimal; the client socket's address
extern QString DescricaoAtual;
extern int32_t EnderecoAtual;     // unit id of most requests; -1 after a cancelled selection
extern int32_t EnderecoCadastro;  // unit id of the register row as confirmed by the device
extern int32_t IAAtual;           // mass-memory integration interval
extern uint8_t GravacaoAtual;     // mass-memory recording mode
extern uint8_t CanaisMMAtual[10]; // mass-memory channel codes G1..G10
// Quantity codes of mass-memory slots 1 to 20 last programmed into a model 160, 161 or 176
// (65535: empty slot).
extern int32_t CanaisMMNGAtual[20];
// Ratios last read by the register views or the parameter window.
extern float TPAtual;
extern float TCAtual;
extern int32_t KEAtual;
extern int32_t TIAtual;
extern int32_t TipoLigacao;       // connection type
extern float FCAtual;

// Device selections asked so far: one more each time the current device changes or another is
// asked for (a click on the register's grid, even while it waits for its turn, a selection run
// directly, the reading window's navigation, each device of a walk through the register, the
// device chosen for "outro medidor"). A deferred click is made for the device of the last
// selection asked before it, or for the one its window shows (below).
uint64_t SelecoesDispositivo();
void NovaSelecaoDispositivo();
// The same for a selection of the device with this serial number and address: none when it is
// the current device again (its row clicked once more, a reconnection that selects it anew).
void NovaSelecaoDispositivo(int32_t serie, const QString& ip);

// A window that stays open beside the device's windows marks, as it lays out the current
// device, that it shows that device: a click in it is made for it, so a click made once the
// current device has begun to change (the window still showing, or last having shown, the
// previous one) is told apart. Each later showing of the window marks it again.
void JanelaMostraDispositivo(QWidget* janela);
// The commands of a window left open across a device change that act on its device: greyed
// from the change until the window is marked again for the device it then shows.
void ComandosDoDispositivo(QWidget* janela, std::initializer_list<QWidget*> comandos);
// Enables one of those commands again (after its own work greyed it) unless a device change
// greyed it meanwhile: then it waits for the window to show the new device like the others.
void HabilitarComandoDoDispositivo(QWidget* comando);
// Closes a window that goes with the showing of its device: a click still waiting in it is
// answered as not carried out (one the operator left by closing the window himself is not).
void FecharComODispositivo(QWidget* janela);
bool FechadaComODispositivo(const QWidget* janela);
// The window of a walk through the register follows the current device from one to the next:
// its clicks are made for no one device. So are those of a control (or a window) whose command
// talks to no device (help, "Sobre"): a device change does not drop them.
void JanelaSegueDispositivo(QObject* janela);
// The selection a click on `objeto` (a control, or a window) is made for: that of the window it
// belongs to when the window is marked, else the current one; nullopt for a window that
// follows the current device.
std::optional<uint64_t> SelecaoDoClique(const QObject* objeto);
