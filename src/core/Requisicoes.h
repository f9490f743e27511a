// Modbus TCP request layer: frames, one-attempt requests, their retrying wrappers, the
// serial-addressed functions and the block transfer. Every exchange with a device goes
// through here, over the one client socket of core/Conexao.h, on the GUI thread.
//
// Result codes (named below): 1 write/command done, 0 or more a count (registers, bytes, values) or a
// status byte / unit id, -1 fewer values than asked (0x64) or block transfer failed,
// -2 no valid reply (time-out, socket error, stop, failed check, a line that kept bringing
// input nobody asked for, refused because another request is waiting), -3/-4/-5 exception
// code 1 / 2 / other. After a request without its valid reply, the next one goes out on a
// fresh connection, so a reply that comes late is never taken for a later request.
//
// Register numbers use the traditional numbering (1xxxx discrete inputs, 3xxxx input
// registers, 4xxxx holding registers, coils from 1). Output buffers come with their
// capacity; nothing is written past it, whatever byte counts a device sends.
#pragma once

#include "platform/Dialogos.h"
#include "platform/Eventos.h"

#include <QByteArray>
#include <QPointer>
#include <cstdint>
#include <functional>

class QObject;
class QWidget;

// ---- Result codes ------------------------------------------------------------------------

constexpr int32_t kFeito = 1;                    // write or command done
constexpr int32_t kIncompleto = -1;              // fewer values than asked (0x64), block transfer failed
constexpr int32_t kSemResposta = -2;             // no valid reply
constexpr int32_t kExcecaoFuncaoIlegal = -3;     // exception code 1
constexpr int32_t kExcecaoEnderecoIlegal = -4;   // exception code 2
constexpr int32_t kExcecaoOutra = -5;            // any other exception code
constexpr int32_t kErroProgramacao = -8;         // a written value did not read back
constexpr int32_t kOperacaoIlegal = -9;          // exception code 8 to a file-record read

// ---- State shared by every request ----------------------------------------------------

constexpr int kTamanhoBufferRecepcao = 1024;

extern uint8_t BufferRecepcao[kTamanhoBufferRecepcao];   // the pending reply, from offset 0
extern int32_t BytesRecebidos;            // bytes of the pending reply in BufferRecepcao
extern int32_t TamanhoRespostaEsperado;   // caps what the read event takes for one reply
extern uint8_t RespostaRecebida;          // 1 once the whole reply has arrived
extern uint8_t AbortarEspera;             // 1 ends a wait without reply (time-out, error, stop)

extern int32_t OrdemFloat[2];             // the device's float-order register, one byte each
extern int32_t SemReordenar;              // 85: input-register data are taken as received

extern int32_t AtrasoRetentativa;         // ms between attempts of a wrapper
extern int32_t AtrasoReconexao;           // ms around the initial connect of a wrapper

// ---- One request at a time ------------------------------------------------------------

// Marks a request (or wrapper, connect, block transfer) in progress for its scope. A second
// one started from an event while the first waits is refused, and so is every request while a
// loop whose window has closed is still on the stack (plataforma::LacoDeJanelaFechada), unless
// it belongs to a command the operator gave (ComandoDoOperador): check Recusada() first.
class RequisicaoEmCurso {
public:
    RequisicaoEmCurso();
    ~RequisicaoEmCurso();
    RequisicaoEmCurso(const RequisicaoEmCurso&) = delete;
    RequisicaoEmCurso& operator=(const RequisicaoEmCurso&) = delete;
    bool Recusada() const { return recusada_; }

private:
    bool recusada_;
};

// Marks, for its scope, that the request layer is processing events while it waits.
class EsperaEmCurso {
public:
    EsperaEmCurso();
    ~EsperaEmCurso();
    EsperaEmCurso(const EsperaEmCurso&) = delete;
    EsperaEmCurso& operator=(const EsperaEmCurso&) = delete;

private:
    plataforma::Aninhar aninhar_;   // events run on this stack meanwhile
};

bool RequisicaoEmAndamento();   // some request is in progress
bool EsperaEmAndamento();       // and it is processing events in its wait

// Every click that talks to a device goes through one of the three functions below, with the
// control clicked: a click is made for the device its window shows (core/DispositivoAtual.h),
// and whether it runs at once or waits, it is dropped when, as it would run, that device is no
// longer the current one. An action asked without a control (a timer's, a window's own
// follow-up) is made for the device current when it was asked, and judged the same way.
// `para` = ParaDispositivo::Atual says that an action follows the current device whatever it
// is: a selection itself (the one a grid click asks for, which a newer click replaces), a
// reconnection, a loop's own step, an answer; never dropped for a device change.
//
// A click that has to wait is also dropped when, as it would run, its control
// (plataforma::EhControle) is hidden or disabled or gone, or its window has closed, or the
// request in progress when it was clicked ended without a valid reply (not for a command that
// talks to no device). A device change, or the closing of its window with its device, is the
// reason given even when the request failed afterwards: the operator's navigation, not the
// device, ended it. A dropped click is answered once: by the failed request's own message when
// the command that made it shows one, otherwise by a message saying the command was not
// carried out and why, once no device selection is in progress (SelecaoEmCurso); a click in a
// window the operator closed himself is answered by that. An action without a control is
// dropped only for a device change.
//
// A pause taken without processing messages (plataforma::EsperarOcupado) keeps the clicks
// made during it until it is over, when the action that paused may already have moved to
// another device: until that action returns, a click in a window that shows the current
// device is taken as made for the device current during the pause.
enum class ParaDispositivo { DoPedido, Atual };

// Runs `acao` now when no request is in progress; otherwise right after the outermost
// request in progress returns, in the order given, on the GUI thread. Event handlers that
// talk to a device while another window's loop may be waiting go through this; `controle`:
// the control clicked, if any.
void ExecutarQuandoLivre(std::function<void()> acao, const QObject* controle = nullptr,
                         ParaDispositivo para = ParaDispositivo::DoPedido);

// A command the operator gave (a reset, a side window's command: its click has run), for the
// scope of its exchanges: they go out as they would with its window open, every attempt of a
// wrapper included, even when during their wait that window was closed or the window whose loop
// runs below it was left (the reading window's navigation, its "Fechar"). The command's outcome
// is told through AvisarResultadoComando; the message boxes of the loop below stay unshown.
// The actions a command's requests let run after them (ExecutarQuandoLivre's) are no part of it.
class ComandoDoOperador {
public:
    ComandoDoOperador();
    ~ComandoDoOperador();
    ComandoDoOperador(const ComandoDoOperador&) = delete;
    ComandoDoOperador& operator=(const ComandoDoOperador&) = delete;
};

// What a command the operator gave tells of its outcome, success or failure (its box, after a
// beep), with `janela` as parent while it is on screen. Shown at once when nothing holds it up;
// while a window closed during its loop is still on the stack, a device selection is in progress
// or a request is, the box is shown once they have ended (the loop returned, the next device's
// view laid out), as a dropped click's answer is: a command that was sent is told exactly once,
// whatever the operator did meanwhile.
void AvisarResultadoComando(QWidget* janela, const QString& titulo, const QString& texto, plataforma::Icone icone);

// Commands that open a window or start a loop (the main window's commands, a window's button
// that opens another) never run nested inside another command's stack: `acao` runs at once
// when nothing of ours is running above the event loop of the window it is asked in (the
// innermost modal window still shown, or the application's own loop); otherwise it waits,
// in order, and runs from that event loop once every request, wait, pause and dialog above
// it has returned. It is dropped when that window closes first. `chave` (the control clicked,
// or the window or timer that asks) keeps a command asked twice meanwhile from running twice.
// While a loop that runs until the operator stops it holds the line, a control's command that
// cannot run at once is answered by that loop instead of waiting (core/LacoOperador.h).
void ExecutarComando(std::function<void()> acao, const QObject* chave = nullptr,
                     ParaDispositivo para = ParaDispositivo::DoPedido);
// True when a command asked now would run at once.
bool ComandoImediato();

// ---- What the loops that run until stopped need of the request layer ---------------------
// (core/LacoOperador.h holds those loops and the record of the one holding the line.)

// A polling loop on the stack, counted for its scope: while one is, ExecutarEntreRequisicoes
// runs its commands between two of its requests; once the last has left, those still waiting
// go on waiting for the window they were asked in.
void EntrarLacoNaPilha();
void SairLacoNaPilha();
bool LacoNaPilha();

// How deep our actions (clicks, commands) run now: a loop makes its own requests at the depth
// it started at; a click run between them runs deeper.
int ProfundidadeAcoes();

// The device the running loop was started for, at the depth of its own requests: while set, a
// request made at that depth (each attempt, reconnect and connect of a wrapper included) is
// refused unsent once another device has become current (SelecoesDispositivo() differs from
// `selecoes`). One pointer, so that a request outside such a loop costs nothing more.
struct DispositivoDoLaco {
    uint64_t selecoes = 0;
    int profundidade = 0;
};
void DefinirDispositivoDoLaco(const DispositivoDoLaco* laco);

// The answer of the loop holding the line to a click: true when it has answered, and the
// command it asked for must not run (core/LacoOperador.h sets it). ExecutarComando asks it for
// a control's command that cannot run at once.
void DefinirRespostaDoLaco(bool (*responder)(const QObject* controle));
// The commands waiting in ExecutarComando for a control that the loop's answer (above) answers
// are dropped.
void ResponderComandosEmEspera();

// What answers a click (a message box, a notice): run at once when no request is in progress,
// no window closed during its loop is still on the stack and no device selection is in
// progress; otherwise once they have ended, from the event loop. `chave`, when given: asked
// again before it has run, it runs once. Forgotten by the state reset.
void QuandoPuderResponder(std::function<void()> resposta, const void* chave = nullptr);

// The commands of a running loop's own window that come back to that loop (its print preview,
// its save dialog, its reset window, the file dialogs of its side windows) run between two
// requests of the loop, never inside a request's wait: with a loop on the stack, `acao` runs
// at once when no request is in progress, otherwise right after the outermost request in
// progress returns (after the ExecutarQuandoLivre actions), before the loop's next request.
// The loop waits for it and then goes on; the requests `acao` makes meanwhile go out at once.
// With no loop on the stack it runs as ExecutarComando; one still waiting when the loop ends
// goes on waiting there, for the window it was asked in. `chave` as for ExecutarComando.
void ExecutarEntreRequisicoes(std::function<void()> acao, const QObject* chave = nullptr,
                              ParaDispositivo para = ParaDispositivo::DoPedido);

// `metodo` of `janela`, dropped when the window has gone by the time it runs: what the
// deferring functions above are given for a window's command.
template <class Janela, class Classe, class R>
std::function<void()> ChamadaDaJanela(Janela* janela, R (Classe::*metodo)()) {
    QPointer<Janela> p(janela);
    return [p, metodo] {
        if (p)
            (p.data()->*metodo)();
    };
}

// The slot of a control whose handler opens a dialog: the handler runs through
// ExecutarEntreRequisicoes, while `janela` exists; `controle` is the key.
template <class Janela>
auto EntreRequisicoes(Janela* janela, void (Janela::*metodo)(), const QObject* controle) {
    return [chamada = ChamadaDaJanela(janela, metodo), controle] { ExecutarEntreRequisicoes(chamada, controle); };
}

// The slot of a control whose handler talks to the device: the handler runs through
// ExecutarQuandoLivre, while `janela` exists, judged as a click on `controle`.
template <class Janela>
auto AposRequisicao(Janela* janela, void (Janela::*metodo)(), const QObject* controle) {
    return [chamada = ChamadaDaJanela(janela, metodo), controle] { ExecutarQuandoLivre(chamada, controle); };
}

// Marks a device selection in progress for its scope (from the change of the current device
// until its view is laid out): the answers of dropped clicks wait for it to end, so that their
// message boxes never hold it up. Scopes nest.
class SelecaoEmCurso {
public:
    SelecaoEmCurso();
    ~SelecaoEmCurso();
    SelecaoEmCurso(const SelecaoEmCurso&) = delete;
    SelecaoEmCurso& operator=(const SelecaoEmCurso&) = delete;
};

// A sequence of exchanges that may end early (a device selection, which gives way to a newer
// one and ends after its failure message; a SelecaoEmCurso for its scope). For its scope, `continuar` is asked before each
// outermost request and before each further attempt of a wrapper: once it says no, they are
// refused unsent (RequisicaoRecusada(), never a communication failure). `aoTentar`, when given,
// hears each attempt of a wrapper (1 to 6) before it goes out. Scopes nest; the innermost rules.
class SequenciaInterrompivel {
public:
    explicit SequenciaInterrompivel(std::function<bool()> continuar, std::function<void(int)> aoTentar = {});
    ~SequenciaInterrompivel();
    SequenciaInterrompivel(const SequenciaInterrompivel&) = delete;
    SequenciaInterrompivel& operator=(const SequenciaInterrompivel&) = delete;

private:
    SelecaoEmCurso selecao_;
    std::function<bool()> continuar_;
    std::function<void(int)> aoTentar_;
    SequenciaInterrompivel* anterior_;
    friend bool SequenciaContinua();
    friend void SequenciaTentativa(int tentativa);
};
// Asked by the request layer: whether the innermost sequence (if any) lets a request go out,
// and each attempt of a wrapper.
bool SequenciaContinua();
void SequenciaTentativa(int tentativa);

// True when the last request started was refused, unsent, because another was in progress
// or because the loop it belongs to lost its window: not a communication failure, never
// shown as one.
bool RequisicaoRecusada();

// Registers one function-16 write may carry: a Modbus TCP frame holds at most 260 bytes.
constexpr int kMaximoRegistrosEscrita = 123;

// Unit ids that fit a request frame.
inline bool EnderecoValido(int32_t endereco) { return endereco >= 0 && endereco <= 255; }
// Unit ids one device answers at (0 is the broadcast, 248 to 255 are reserved).
inline bool EnderecoIndividual(int32_t endereco) { return endereco >= 1 && endereco <= 247; }

// ---- Frames and reply checks (plain functions) -----------------------------------------

// MBAP header (transaction id 0, protocol 0, length) + unit id + function + body.
QByteArray MontarQuadro(uint8_t unidade, uint8_t funcao, const QByteArray& corpo);

QByteArray QuadroLerDiscreteInputs(uint8_t unidade, int entrada, int quantidade);
QByteArray QuadroLerHoldingRegisters(uint8_t unidade, int registro, int quantidade);
QByteArray QuadroLerInputRegisters(uint8_t unidade, int registro, int quantidade);
QByteArray QuadroEscreverCoil(uint8_t unidade, int coil, int ligar);
QByteArray QuadroEscreverRegister(uint8_t unidade, int registro, const uint8_t* dados);
QByteArray QuadroLerExceptionStatus(uint8_t unidade);
QByteArray QuadroEscreverRegisters(uint8_t unidade, int registro, int quantidade, const uint8_t* dados);
QByteArray QuadroLerSlaveId(uint8_t unidade);
QByteArray QuadroLerFileRecord(uint8_t unidade, int arquivo, int registro, int tamanho);
QByteArray QuadroDefinirEnderecoPorSerie(uint32_t serie, uint8_t novaUnidade);
QByteArray QuadroLerBlocoRegistros(uint8_t unidade, uint8_t referencia, uint8_t arquivo, int inicio,
                                   uint8_t flag, int quantidade);
QByteArray QuadroLerEnderecoPorSerie(uint32_t serie);
QByteArray QuadroLerPartidasPorSerie(uint32_t serie);
QByteArray QuadroLerIdentificacaoPorSerie(uint32_t serie);
QByteArray QuadroLerParametroPorSerie(uint32_t serie, uint8_t item, uint8_t quantidade);
// Block transfer (0x7B) chunk: `enviado` bytes of `tamanho` already acknowledged.
QByteArray QuadroBloco(int seletor, const uint8_t* dados, int tamanho, int enviado);

// Exception decoding: 1 when `resposta` is no exception reply; -2 when it is one for another
// function; -3 / -4 / -5 for exception code 1 / 2 / other. `tamanho`: bytes of the reply.
int32_t DecodificarExcecao(const uint8_t* resposta, int tamanho, const uint8_t* requisicao);

// Reply checks: `resposta` holds `tamanho` bytes of this reply only. They return the
// request's result and copy data out only when every check passed.
int32_t ConferirDiscreteInputs(const uint8_t* resposta, int tamanho, const QByteArray& quadro,
                               uint8_t* buffer, int capacidade);
int32_t ConferirHoldingRegisters(const uint8_t* resposta, int tamanho, const QByteArray& quadro,
                                 uint8_t* buffer, int capacidade);
int32_t ConferirInputRegisters(const uint8_t* resposta, int tamanho, const QByteArray& quadro,
                               int modelo, int versao, uint8_t* buffer, int capacidade);
int32_t ConferirEscreverCoil(const uint8_t* resposta, int tamanho, const QByteArray& quadro);
int32_t ConferirEscreverRegister(const uint8_t* resposta, int tamanho, const QByteArray& quadro);
int32_t ConferirExceptionStatus(const uint8_t* resposta, int tamanho, const QByteArray& quadro);
int32_t ConferirEscreverRegisters(const uint8_t* resposta, int tamanho, const QByteArray& quadro);
int32_t ConferirSlaveId(const uint8_t* resposta, int tamanho, const QByteArray& quadro,
                        uint8_t* buffer, int capacidade);
int32_t ConferirFileRecord(const uint8_t* resposta, int tamanho, const QByteArray& quadro,
                           uint8_t* buffer, int capacidade);
int32_t ConferirBlocoRegistros(const uint8_t* resposta, int tamanho, const QByteArray& quadro,
                               uint8_t* buffer, int capacidade);
int32_t ConferirEnderecoPorSerie(const uint8_t* resposta, int tamanho);
int32_t ConferirPartidasPorSerie(const uint8_t* resposta, int tamanho, const QByteArray& quadro,
                                 uint16_t& valor, uint8_t& unidade);
int32_t ConferirIdentificacaoPorSerie(const uint8_t* resposta, int tamanho, const QByteArray& quadro,
                                      uint8_t* buffer, int capacidade, uint8_t& unidade);
int32_t ConferirParametroPorSerie(const uint8_t* resposta, int tamanho, const QByteArray& quadro,
                                  uint8_t* buffer, int capacidade);

// Reorders every complete group of four bytes by the order nibbles of `ordem0`, `ordem1`
// (input byte j goes to position 3 - nibble j); a trailing odd register stays as it is.
void ReordenarPalavras(const uint8_t* entrada, int bytes, int32_t ordem0, int32_t ordem1,
                       uint8_t* saida);

// ---- One-attempt requests ---------------------------------------------------------------

int32_t ReqLerDiscreteInputs(uint8_t unidade, int entrada, int quantidade, uint8_t* buffer, int capacidade);
int32_t ReqLerHoldingRegisters(uint8_t unidade, int registro, int quantidade, uint8_t* buffer, int capacidade);
int32_t ReqLerInputRegisters(uint8_t unidade, int registro, int quantidade, uint8_t* buffer, int capacidade);
int32_t ReqEscreverCoil(uint8_t unidade, int coil, int ligar);
int32_t ReqEscreverRegister(uint8_t unidade, int registro, const uint8_t* dados);
int32_t ReqLerExceptionStatus(uint8_t unidade);
int32_t ReqEscreverRegisters(uint8_t unidade, int registro, int quantidade, const uint8_t* dados);
int32_t ReqLerSlaveId(uint8_t unidade, uint8_t* buffer, int capacidade);
int32_t ReqLerFileRecord(uint8_t unidade, int arquivo, int registro, int tamanho, uint8_t* buffer,
                         int capacidade);
int32_t ReqDefinirEnderecoPorSerie(uint32_t serie, uint8_t novaUnidade);
int32_t ReqLerBlocoRegistros(uint8_t unidade, uint8_t referencia, uint8_t arquivo, int inicio, uint8_t flag,
                             int quantidade, uint8_t* buffer, int capacidade);
int32_t ReqLerEnderecoPorSerie(uint32_t serie);
int32_t ReqLerPartidasPorSerie(uint32_t serie, uint16_t& valor, uint8_t& unidade);
int32_t ReqLerIdentificacaoPorSerie(uint32_t serie, uint8_t* buffer, int capacidade, uint8_t& unidade);
int32_t ReqLerParametroPorSerie(uint32_t serie, uint8_t item, uint8_t quantidade, uint8_t* buffer,
                                int capacidade);

// ---- Wrappers: connect when needed, up to six attempts ---------------------------------

int32_t LerDiscreteInputs(uint8_t unidade, int entrada, int quantidade, uint8_t* buffer, int capacidade);
int32_t LerHoldingRegisters(uint8_t unidade, int registro, int quantidade, uint8_t* buffer, int capacidade);
int32_t LerInputRegisters(uint8_t unidade, int registro, int quantidade, uint8_t* buffer, int capacidade);
int32_t EscreverCoil(uint8_t unidade, int coil, int ligar);
int32_t EscreverRegister(uint8_t unidade, int registro, const uint8_t* dados);
int32_t LerExceptionStatus(uint8_t unidade);
int32_t EscreverRegisters(uint8_t unidade, int registro, int quantidade, const uint8_t* dados);
int32_t LerSlaveId(uint8_t unidade, uint8_t* buffer, int capacidade);
int32_t LerFileRecord(uint8_t unidade, int arquivo, int registro, int tamanho, uint8_t* buffer, int capacidade);
void DefinirEnderecoPorSerie(uint32_t serie, uint8_t novaUnidade);
int32_t LerBlocoRegistros(uint8_t unidade, uint8_t referencia, uint8_t arquivo, int inicio, uint8_t flag,
                          int quantidade, uint8_t* buffer, int capacidade);
int32_t LerEnderecoPorSerie(uint32_t serie);
int32_t LerPartidasPorSerie(uint32_t serie, uint16_t& valor, uint8_t& unidade);
int32_t LerIdentificacaoPorSerie(uint32_t serie, uint8_t* buffer, int capacidade, uint8_t& unidade);
int32_t LerParametroPorSerie(uint32_t serie, uint8_t item, uint8_t quantidade, uint8_t* buffer, int capacidade);

// Sends a file of up to 2000 bytes (selector 1 CA certificate, 2 client certificate,
// 3 private key) in acknowledged chunks of 200 bytes. 0 when the whole block was
// acknowledged, -1 otherwise (bad selector or length, third failure); -2 when refused
// because another request is waiting.
int32_t EnviarBloco(int seletor, const uint8_t* dados, int tamanho);

// Whether a device answers at that unit id (exception status, two tries).
bool ExisteDispositivoNoEndereco(uint8_t unidade);
