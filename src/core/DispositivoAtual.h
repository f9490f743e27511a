// The current device: the one the feature windows read and program. It is one value, held
// here and replaced whole by TornarAtual, the one function that makes a device current.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>

class QObject;
class QWidget;

// What tells one device from another: its serial number and its address.
struct IdentidadeDispositivo {
    int32_t serie = 0;
    QString ip;
    bool operator==(const IdentidadeDispositivo&) const = default;
};

// Optional hardware and functions a device reports (deviceview/EstadoDispositivo.h names them).
constexpr int kQuantidadeRecursos = 17;

// A device as the program knows it: its register row's identity and layout, and what was read
// from it. The current device is one; a procedure that talks to a device before it is current
// keeps one of its own.
struct Dispositivo {
    int32_t Modelo = 0;             // model code
    int32_t Versao = 0;             // sub-model
    int32_t Firmware = 0;
    int32_t NSerie = 0;             // serial number
    QString IP;                     // dotted decimal
    QString Descricao;
    int32_t Endereco = 0;           // unit id of most requests
    int32_t EnderecoCadastro = 0;   // unit id of the register row as confirmed by the device
    int32_t IA = 0;                 // mass-memory integration interval
    uint8_t Gravacao = 0;           // mass-memory recording mode
    uint8_t CanaisMM[10] = {};      // mass-memory channel codes G1..G10
    // Quantity codes of mass-memory slots 1 to 20 last programmed into a model 160, 161 or 176
    // (65535: empty slot).
    int32_t CanaisMMNG[20] = {};
    // Ratios last read or registered.
    float TP = 0;
    float TC = 0;
    int32_t KE = 0;
    int32_t TI = 0;
    int32_t TipoLigacao = 0;        // connection type
    float FC = 0;
    uint8_t Recursos[kQuantidadeRecursos] = {};

    IdentidadeDispositivo Identidade() const { return {NSerie, IP}; }
    bool operator==(const Dispositivo&) const = default;
};

// The current device.
const Dispositivo& DispositivoAtual();
// Makes `d` the current device, whole: the one place where the current device changes. A
// change of identity (serial number or address) counts as a change of device: the windows
// still showing another device grey their device commands (ComandosDoDispositivo), and those
// showing `d` get theirs back. Anything else is the same device, known better.
void TornarAtual(const Dispositivo& d);
// `aviso` runs after every change of the current device's identity, for as long as the program
// runs (the connection's status text follows the current device).
void AoTrocarDispositivo(std::function<void()> aviso);
// The current device with `mudar` applied, made current through TornarAtual: for what a
// procedure learns of the current device as it talks to it (its ratios, its channels).
void AtualizarAtual(const std::function<void(Dispositivo&)>& mudar);

// The registered unit id taken from the unit id in use (EnderecoCadastro := EnderecoAtual), as
// a command does before it talks to the current device.
void AlinharEnderecoCadastro();

// The current device's fields, read under their program-wide names. Nothing writes them:
// a device is made current through TornarAtual.
extern const int32_t& ModeloAtual;
extern const int32_t& VersaoAtual;
extern const int32_t& FirmwareAtual;
extern const int32_t& NSerieAtual;
extern const QString& IPAtual;            // the client socket's address when no conversation is open
extern const QString& DescricaoAtual;
extern const int32_t& EnderecoAtual;
extern const int32_t& EnderecoCadastro;
extern const int32_t& IAAtual;
extern const uint8_t& GravacaoAtual;
extern const uint8_t (&CanaisMMAtual)[10];
extern const int32_t (&CanaisMMNGAtual)[20];
extern const float& TPAtual;
extern const float& TCAtual;
extern const int32_t& KEAtual;
extern const int32_t& TIAtual;
extern const int32_t& TipoLigacao;
extern const float& FCAtual;
extern const uint8_t (&RecursosDispositivo)[kQuantidadeRecursos];

// Changes of the current device's identity so far.
uint64_t SelecoesDispositivo();

// The device a selection asks for, from the grid click until that selection has ended
// (nullopt: none): a click made meanwhile in a window that shows the current device (the main
// window) is made for that device, which it reaches once current; the selection failing, the
// click is dropped and answered. A click for any other device is dropped meanwhile.
void PedirDispositivo(const std::optional<IdentidadeDispositivo>& pedido);
const std::optional<IdentidadeDispositivo>& DispositivoPedido();

// ---- Talking to a device that is not (yet) current ----------------------------------------
//
// For its scope, the requests of the procedure that opens it go to `d` (its address, its
// model's rules) instead of the current device: how adding a device, the selections and the
// walks through the register probe a device before, or without, making it current. `d` is the
// procedure's own value, which it may fill in as it learns the device; it must outlive the
// scope. What runs meanwhile on the procedure's behalf only (its requests, at its own depth of
// event processing) talks to `d`; a click or timer handled while the procedure waits, and a
// deferred click made for a device run between its requests, talk to the current device as
// ever (a click in a window that follows the procedure's devices runs in its conversation).
// Scopes nest; the innermost rules.
class ConversaCom {
public:
    explicit ConversaCom(const Dispositivo& d);
    ~ConversaCom();
    ConversaCom(const ConversaCom&) = delete;
    ConversaCom& operator=(const ConversaCom&) = delete;

private:
    const Dispositivo* dispositivo_;
    int nivel_;
    ConversaCom* anterior_;
    friend const Dispositivo& DispositivoEmConversa();
};

// The device requests go to now: the innermost conversation's, when the code asking is that
// procedure's own, otherwise the current device.
const Dispositivo& DispositivoEmConversa();

// For its scope no conversation applies: the current device is talked to. The request layer
// runs every deferred click inside one.
class SemConversa {
public:
    SemConversa();
    ~SemConversa();
    SemConversa(const SemConversa&) = delete;
    SemConversa& operator=(const SemConversa&) = delete;

private:
    ConversaCom* guardada_;
};

// Which device a click is made for. Every window of the program that can talk to a device takes
// the device it shows when it is shown: as it is shown (whoever shows it, however it was built)
// it is marked with the identity of the device current then, and each later showing marks it
// again. A click in it is made for that device, so a click made once another device is current,
// the window still showing the previous one, is told apart: it is dropped and answered
// (core/Requisicoes.h). A window that stays open across a change greys its device commands
// (ComandosDoDispositivo) or is closed with the device (FecharComODispositivo).
//
// A window that does not show one device says so once, where it is built:
// - JanelaDoDispositivoAtual: it always shows the current device (the main window): a click in
//   it is made for the device current when the click was made.
// - JanelaSegueDispositivo: it goes from device to device itself (a walk through the register,
//   the windows that add or program a device not current yet): its clicks are made for no one
//   device.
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
// from the change until the window is marked again for the device it then shows, or the device
// it shows is current again.
void ComandosDoDispositivo(QWidget* janela, std::initializer_list<QWidget*> comandos);
// Enables one of those commands again (after its own work greyed it) unless a device change
// greyed it meanwhile: then it waits for the window to show the new device like the others.
void HabilitarComandoDoDispositivo(QWidget* comando);
// Closes a window that goes with the showing of its device: a click still waiting in it is
// answered as not carried out (one the operator left by closing the window himself is not).
// `troca`: it goes because the operator moved on to another device (the reading window's
// navigation), which is the reason given.
void FecharComODispositivo(QWidget* janela, bool troca = false);
bool FechadaComODispositivo(const QWidget* janela);
bool FechadaPelaTroca(const QWidget* janela);
// The device a click on `objeto` (a control, or a window) is made for: that of the nearest
// marked window among its parents; `atual` (the device current when the click was made) for a
// window that shows the current device or is not marked; nullopt for one that follows the
// current device or talks to no device.
std::optional<IdentidadeDispositivo> DispositivoDoClique(const QObject* objeto, const IdentidadeDispositivo& atual);
std::optional<IdentidadeDispositivo> DispositivoDoClique(const QObject* objeto);
