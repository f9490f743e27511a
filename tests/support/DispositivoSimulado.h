// Register model of the simulated devices: several units behind one address, each with its
// maps, and the rules that turn one Modbus TCP request frame into its reply (or into none).
// No sockets and no widgets: the simulator of the tests and the simulator command both use
// it. Thread-safe: every public method takes the model's own lock.
//
// Register, coil and input numbers are in the traditional numbering (4xxxx holding, 3xxxx
// input, 1xxxx discrete inputs, coils from 1); numbers outside the protocol's 0..65535
// address range are ignored with a warning, and so are settings for a unit that does not
// exist. Registers, coils and inputs never set read as 0.
#pragma once

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QStringList>
#include <QString>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace teste {

class DispositivoSimulado {
public:
    DispositivoSimulado();
    ~DispositivoSimulado();
    DispositivoSimulado(const DispositivoSimulado&) = delete;
    DispositivoSimulado& operator=(const DispositivoSimulado&) = delete;

    // Units. Adding an id that exists only changes its serial number. A unit with serial
    // number 0 does not answer the serial-addressed functions.
    void AdicionarUnidade(uint8_t id, uint32_t serie = 0);
    void RemoverUnidade(uint8_t id);
    QList<uint8_t> Unidades() const;
    bool ExisteUnidade(uint8_t id) const;
    uint8_t IdPorSerie(uint32_t serie) const;        // 0 when no unit has that serial

    void DefinirHolding(uint8_t unidade, int registro, uint16_t valor);
    void DefinirHoldingBytes(uint8_t unidade, int registro, const QByteArray& bytes);
    uint16_t Holding(uint8_t unidade, int registro) const;
    void DefinirInput(uint8_t unidade, int registro, uint16_t valor);
    void DefinirInputBytes(uint8_t unidade, int registro, const QByteArray& bytes);
    uint16_t Input(uint8_t unidade, int registro) const;
    void DefinirCoil(uint8_t unidade, int coil, bool valor);
    bool Coil(uint8_t unidade, int coil) const;
    void DefinirDiscreta(uint8_t unidade, int entrada, bool valor);
    bool Discreta(uint8_t unidade, int entrada) const;
    void DefinirStatusExcecao(uint8_t unidade, uint8_t status);
    void DefinirSlaveId(uint8_t unidade, const QByteArray& dados);
    // Function 20: the data bytes are consecutive records (registers) from `registro` on.
    void DefinirRegistroArquivo(uint8_t unidade, uint16_t arquivo, uint16_t registro,
                                const QByteArray& dados);
    // Function 20 as the mass memories answer it: record `registro` of `arquivo` is a whole
    // record of its own (not register `registro`); a request for it gets these bytes, padded
    // with zeros or cut to the length asked. Takes precedence over the registers above.
    void DefinirRegistroInteiro(uint8_t unidade, uint16_t arquivo, uint16_t registro, const QByteArray& dados);
    // Function 4 the same way: a read that starts at input register `registro` gets these
    // bytes (a record window, as model 128 numbers its records), whatever the map holds.
    void DefinirInputInteiro(uint8_t unidade, int registro, const QByteArray& dados);
    // 0x64: the whole block of a reference and file, 3 bytes a value, value 0 first.
    void DefinirBloco(uint8_t unidade, uint8_t referencia, uint8_t arquivo, const QByteArray& valores);
    // 0x64 as the week memories answer it: a read of `referencia` and `arquivo` that starts at
    // record `registro` gets these bytes as its data (the five stamp bytes first when it asks
    // for them), padded with zeros or cut to the length asked. Takes precedence over the block.
    void DefinirBlocoInteiro(uint8_t unidade, uint8_t referencia, uint8_t arquivo, uint16_t registro,
                             const QByteArray& dados);
    // 0x64 block by block: a read of `referencia` and `arquivo` at record `registro` for block
    // `bloco` gets these bytes as its data (block 0: the stamp first), padded with zeros or cut
    // to the length asked. Takes precedence over the whole record above.
    void DefinirBlocoDoRegistro(uint8_t unidade, uint8_t referencia, uint8_t arquivo, uint16_t registro,
                                uint8_t bloco, const QByteArray& dados);
    void DefinirIdentificacao(uint8_t unidade, const QByteArray& dados);
    void DefinirPartidas(uint8_t unidade, uint16_t partidas);
    void DefinirParametro(uint8_t unidade, uint8_t item, const QByteArray& dados);

    // 0x7B: the data bytes received so far for a selector, and how many of the next chunks
    // to refuse.
    QByteArray BlocoRecebido(uint8_t seletor) const;
    void RecusarBlocos(int quantidade);

    // One whole request frame (MBAP header included) in, its reply out; no value when the
    // device does not answer (broadcast, 0x42, absent unit, unknown serial). The request is
    // applied to the maps.
    std::optional<QByteArray> Processar(const QByteArray& quadro);
    // The unit id that would answer this frame (0 for the 0x7B acknowledgement), or -1 when
    // nothing would; nothing is applied.
    int UnidadeQueResponde(const QByteArray& quadro) const;

    // Exception reply to a request: unit id `unidade`, function | 0x80, code.
    static QByteArray RespostaExcecao(const QByteArray& quadro, uint8_t unidade, uint8_t codigo);
    // Functions whose replies carry a register count (3, 4, 20, 0x64).
    static bool TemContagemRegistros(uint8_t funcao);
    // The same reply well-formed with `menos` fewer registers (values for 0x64); other replies
    // and exception replies come back unchanged.
    static QByteArray ComMenosRegistros(const QByteArray& resposta, int menos);

    // Loads a register map in the text format of tools/mapas/medidor-148.txt (described in
    // tools/simulador.cpp). Nothing is changed when the text has an error; `erro` then says
    // which line and why. Binary files the map names are read from `pasta` (the map's folder).
    bool CarregarMapa(const QString& texto, QString* erro = nullptr, const QString& pasta = {});
    // The devices of a map text, one text each, in order: a line "dispositivo" starts the next
    // one. Each text keeps the map's line count (the other devices' lines are blank), so that
    // CarregarMapa names the map's own line numbers. Empty when a "dispositivo" line is
    // malformed (`erro` says which).
    static QStringList DividirDispositivos(const QString& texto, QString* erro = nullptr);

private:
    struct Unidade;
    Unidade* Achar(uint8_t id) const;
    Unidade* AcharPorSerie(uint32_t serie, uint8_t unidadeQuadro) const;
    QByteArray Atender(Unidade& u, const QByteArray& q);
    static void Apagar(Unidade& u, int coil);
    void Difundir(const QByteArray& q);
    QByteArray ReceberBloco(const QByteArray& q);

    mutable QMutex mutex_;
    std::vector<std::unique_ptr<Unidade>> unidades_;
    std::map<uint8_t, QByteArray> blocosRecebidos_;
    int recusarBlocos_ = 0;
};

} // namespace teste
