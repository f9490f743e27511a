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
// directly, the reading window's navigation as it is clicked, each device of a walk through the
// register, the device chosen for "outro medidor").
uint64_t SelecoesDispositivo();
void NovaSelecaoDispositivo();
// The same for a selection of the device with this serial number and address: none when it is
// the current device again (its row clicked once more, a reconnection that selects it anew).
void NovaSelecaoDispositivo(int32_t serie, const QString& ip);

// Which device a click is made for. Every window of the program that can talk to a device takes
// the device it shows when it is shown: as it is shown (whoever shows it, however it was built)
// it is marked with the selection current then, and each later showing marks it again. A click
// in it is made for that selection, so a click made once the current device has changed, the
// window still showing the previous one, is told apart: it is dropped and answered
// (core/Requisicoes.h). A window that stays open across a change greys its device commands
// (ComandosDoDispositivo) or is closed with the device (FecharComODispositivo).
//
// A window that does not show one device says so once, where it is built:
// - JanelaDoDispositivoAtual: it always shows the current device (the main window): a click in
//   it is made for the selection current when the click was made.
// - JanelaSegueDispositivo: it goes from device to device itself (a walk through the register):
//   its clicks are made for no one device.
// - SemDispositivo: its commands talk to no device (help, "Sobre", the password): neither a
//   device change nor a failed request drops them. Also for single controls of a window that
//   shows a device.
void JanelaDoDispositivoAtual(QObject* janela);
void JanelaSegueDispositivo(QObject* janela);
void SemDispositivo(QObject* objeto);
// True when `objeto` (a control, or a window) or its window talks to no device.
bool FalaSemDispositivo(const QObject* objeto);

// A window already on screen shown anew for the device current now (no Show event comes):
// marked again, its greyed device commands back.
void JanelaMostraDispositivo(QWidget* janela);
// The same, and the window shown without waiting, in front (plataforma::MostrarNaFrente):
// how a window that may still be open from before is brought up for the current device.
void MostrarParaODispositivo(QWidget* janela);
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
// The selection a click on `objeto` (a control, or a window) is made for: that of the nearest
// marked window among its parents; `atual` (the selection current when the click was made)
// for a window that shows the current device or is not marked; nullopt for one that follows
// the current device or talks to no device.
std::optional<uint64_t> SelecaoDoClique(const QObject* objeto, uint64_t atual);
std::optional<uint64_t> SelecaoDoClique(const QObject* objeto);
