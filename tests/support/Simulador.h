// Device simulator: a Modbus TCP server on a loopback address, on its own thread, that
// answers the way the program's devices do. Tests configure its units, inject faults and
// read the log of what arrived. Register, coil and input numbers are given in the
// traditional numbering (4xxxx holding, 3xxxx input, 1xxxx discrete inputs, coils from 1).
#pragma once

#include "support/Espera.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

namespace teste {

struct RequisicaoRegistrada {
    uint8_t funcao = 0;
    uint8_t unidade = 0;
    uint16_t endereco = 0;     // protocol address field [8..9] where the function has one (1-6, 15, 16)
    uint16_t quantidade = 0;   // count field [10..11] where the function has one (1-4, 15, 16)
    QByteArray bytes;          // the whole frame as received
};

enum class Falha {
    Nenhuma,
    Silencio,        // no reply at all
    AtrasoForaDeOrdem,  // reply after parametro ms, from a timer: later requests are answered
                        // at once, before it
    Cortado,         // only the first parametro bytes of the reply (half when 0)
    MenosRegistros,  // well-formed reply with parametro fewer registers (1 when 0)
    Lixo,            // seeded garbage of the reply's length (seed = parametro)
    Excecao,         // exception reply with code parametro
    UnidadeErrada,   // reply with unit id + 1
    Derrubar,        // connection closed without reply
    Reter,           // reply held until LiberarRetida(); later requests are answered at once
    ReterEmOrdem,    // reply held until LiberarRetida(), and every later reply of the device
                     // (on any connection) waits behind it: a device serving one request at a time
    Inundar,         // reply, then copies of it on that connection for parametro ms, as fast
                     // as the client takes them
    Gotejar,         // reply, then one copy of it every millisecond on that connection for
                     // parametro ms
    Partido,         // the first parametro bytes of the reply at once, the rest held until
                     // LiberarRetida()
};
// A fault counts only requests the device would answer (not broadcasts, 0x42 or frames for
// an absent unit) and, for MenosRegistros, only functions 3, 4, 20 and 0x64. Silencio,
// Derrubar and Excecao leave the request unapplied (lost on the way, or refused); the others
// apply it and spoil only the reply. Requests that arrive while a reply is held in order are
// acted on and logged at once; only their replies wait.

class DispositivoSimulado;   // the register model, shared with tools/simulador

class Simulador {
public:
    // endereco: a 127.x.x.x address; porta 0 picks an ephemeral port.
    explicit Simulador(const QString& endereco = QStringLiteral("127.0.0.1"), uint16_t porta = 0);
    ~Simulador();
    Simulador(const Simulador&) = delete;
    Simulador& operator=(const Simulador&) = delete;

    bool Iniciar();            // starts the thread and listens; false when it cannot
                               // (also for an address outside 127.0.0.0/8)
    void DefinirPorta(uint16_t porta);   // the port the next Iniciar() asks for (0: ephemeral)
    void Parar();
    QString Endereco() const;
    uint16_t Porta() const;

    // Units. A new simulator has none; requests to an absent unit get no reply.
    void AdicionarUnidade(uint8_t id, uint32_t serie = 0);
    void RemoverUnidade(uint8_t id);
    uint8_t IdPorSerie(uint32_t serie) const;       // 0 when no unit has that serial

    void DefinirHolding(uint8_t unidade, int registro, uint16_t valor);
    void DefinirHoldingBytes(uint8_t unidade, int registro, const QByteArray& bytes);  // big-endian words
    uint16_t Holding(uint8_t unidade, int registro) const;
    void DefinirInput(uint8_t unidade, int registro, uint16_t valor);
    void DefinirInputBytes(uint8_t unidade, int registro, const QByteArray& bytes);
    uint16_t Input(uint8_t unidade, int registro) const;
    void DefinirCoil(uint8_t unidade, int coil, bool valor);
    bool Coil(uint8_t unidade, int coil) const;
    void DefinirDiscreta(uint8_t unidade, int entrada, bool valor);
    void DefinirStatusExcecao(uint8_t unidade, uint8_t status);
    void DefinirSlaveId(uint8_t unidade, const QByteArray& dados);                 // function 17
    void DefinirRegistroArquivo(uint8_t unidade, uint16_t arquivo, uint16_t registro,
                                const QByteArray& dados);                           // function 20
    void DefinirRegistroInteiro(uint8_t unidade, uint16_t arquivo, uint16_t registro,
                                const QByteArray& dados);                           // function 20, record r whole
    void DefinirInputInteiro(uint8_t unidade, int registro, const QByteArray& dados);  // function 4 from there
    void DefinirBloco(uint8_t unidade, uint8_t referencia, uint8_t arquivo,
                      const QByteArray& valores);                                   // 0x64, 3 bytes a value
    void DefinirBlocoInteiro(uint8_t unidade, uint8_t referencia, uint8_t arquivo, uint16_t registro,
                             const QByteArray& dados);                              // 0x64, record r whole
    void DefinirBlocoDoRegistro(uint8_t unidade, uint8_t referencia, uint8_t arquivo, uint16_t registro,
                                uint8_t bloco, const QByteArray& dados);           // 0x64, one block of record r
    void DefinirIdentificacao(uint8_t unidade, const QByteArray& dados);            // 0x76
    void DefinirPartidas(uint8_t unidade, uint16_t partidas);                       // 0x75
    void DefinirParametro(uint8_t unidade, uint8_t item, const QByteArray& dados);  // 0x79
    // 0x7B: the bytes received so far for a selector (1..3), and how many of the next
    // chunks to refuse (answered with a byte other than 6 at [9]).
    QByteArray BlocoRecebido(uint8_t seletor) const;
    void RecusarBlocos(int quantidade);

    // Faults: apply to the next `vezes` requests (-1: until cleared); funcao 0 = any function.
    void DefinirFalha(Falha falha, int parametro = 0, int vezes = -1, uint8_t funcao = 0);
    // The same fault limited to the requests of `funcao` that touch one coil, input or
    // register, given by its number (coils from 1, 1xxxx, 3xxxx, 4xxxx as the function reads
    // or writes): a read or multiple write covering it counts, the others pass untouched.
    void DefinirFalhaNoEndereco(Falha falha, int parametro, int vezes, uint8_t funcao, int numero);
    // The same fault limited to the function-20 reads of one record of one file (the mass
    // memories' blocks); other requests pass untouched.
    void DefinirFalhaNoRegistroArquivo(Falha falha, int parametro, int vezes, uint16_t arquivo, uint16_t registro);
    // Until cleared, the same fault limited to the reads of `funcao` (20, or 0x64) of the listed
    // records of one file (0x64: its start record); other requests pass untouched.
    void DefinirFalhaNosRegistros(Falha falha, int parametro, uint8_t funcao, uint16_t arquivo,
                                  const QList<int>& registros);
    void LimparFalha();
    // Sends the held reply(ies) and those queued behind them, in order; a reply whose
    // connection is gone is dropped.
    void LiberarRetida();
    // Replies held by Reter, ReterEmOrdem or Partido and not yet released. A held request
    // counts once it is in the log, so a test that sees it can count what arrived before it.
    int Retidas() const;

    // Request log (thread-safe). A request is logged once the device has acted on it and
    // before its reply leaves, so a test that sees it can check the maps at once.
    QList<RequisicaoRegistrada> Requisicoes() const;
    int QuantidadeRequisicoes() const;
    void LimparRequisicoes();
    // Waits (processing the caller's events) until n requests have arrived in total.
    bool EsperarRequisicoes(int n, int timeoutMs = kPrazoEventoMs) const;
    int Conexoes() const;      // connections accepted so far
    // True when the device would leave this request unanswered: a unit it does not have, or
    // a silence fault armed for it (checked without spending the fault).
    bool DeixaSemResposta(const QByteArray& quadro);
    // Closes every open connection with a reset (RST), as a device that restarts: the
    // client learns of it when it next reads or sends.
    void ReiniciarConexoes();

    DispositivoSimulado& Dispositivo();   // direct access (lock held by the model itself)

    // Called on the server's thread for every request, after the device has acted on it
    // (the simulator command prints them). Set it before Iniciar().
    void AoReceber(std::function<void(const RequisicaoRegistrada&)> observador);

    // True for an IPv4 address in 127.0.0.0/8, the only addresses the simulator binds.
    static bool EnderecoPermitido(const QString& endereco);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// Runs `acao` on the GUI thread, from an event, once `sim` holds a reply: "while the request
// is held" as the device sees it, however long the request took to arrive. A hook of
// support/Espera.h: it ends with the test or with the simulator.
void QuandoRetida(Simulador& sim, std::function<void()> acao);

} // namespace teste
