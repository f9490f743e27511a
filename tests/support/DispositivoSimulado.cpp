/*
 * Simulates a Modbus TCP device in memory: it takes whole request frames and gives back whole
 * reply frames, or none where the device would stay silent. Setters, or a text map read by
 * CarregarMapa, fill units with registers, coils, file records and blocks. Processar then routes a
 * frame by serial number, as a block chunk, as a broadcast or to one unit, and Atender builds the
 * standard replies from that unit's state. Methods called from outside take mutex_; the helpers
 * Achar, AcharPorSerie, Difundir, Atender, Apagar and ReceberBloco expect it to be held already.
 */
#include "support/DispositivoSimulado.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QStringList>
#include <QtGlobal>
#include <cstring>
#include <functional>
#include <vector>

namespace teste {

namespace {

// One entry for each 16-bit protocol address, so an address read from a frame can index a map
// directly; only address plus count needs a check.
constexpr int kTamanhoMapa = 65536;

// The casts to uint8_t prevent sign extension: where char is signed, a byte 0x80 would otherwise
// spoil the high half. Bytes 12 34 give 0x1234. The caller must know that i + 1 is inside q.
uint16_t Be16(const QByteArray& q, int i) {
    return static_cast<uint16_t>((static_cast<uint8_t>(q[i]) << 8) | static_cast<uint8_t>(q[i + 1]));
}

// High word first, so the caller must have checked that four bytes exist from i on.
uint32_t Be32(const QByteArray& q, int i) {
    return (static_cast<uint32_t>(Be16(q, i)) << 16) | Be16(q, i + 2);
}

// Overwrites two bytes that must already be there; Anexa16 is the one that grows the array.
void Poe16(QByteArray& r, int i, uint16_t v) {
    r[i] = static_cast<char>(v >> 8);
    r[i + 1] = static_cast<char>(v & 0xFF);
}

void Anexa16(QByteArray& r, uint16_t v) {
    r.append(static_cast<char>(v >> 8));
    r.append(static_cast<char>(v & 0xFF));
}

void Anexa32(QByteArray& r, uint32_t v) {
    Anexa16(r, static_cast<uint16_t>(v >> 16));
    Anexa16(r, static_cast<uint16_t>(v & 0xFFFF));
}

// Reply header: transaction and protocol ids echoed from the request (the Modbus TCP rule;
// the program sends zeros), the length filled in by Fechar, the answering unit and function.
QByteArray Cabecalho(const QByteArray& q, uint8_t unidade, uint8_t funcao) {
    // A request shorter than four bytes would shift the offsets after it, so RespostaExcecao pads
    // such a frame before calling this.
    QByteArray r = q.left(4);
    // Room for the length at [4..5]. Unit and function then land on [6] and [7], and data starts
    // at [8].
    r.append(2, '\0');
    r.append(static_cast<char>(unidade));
    r.append(static_cast<char>(funcao));
    return r;
}

// Must be the last step of a reply, as bytes appended later would not be counted. The length
// covers what follows its own field, unit and function included: a 9-byte exception reply carries
// 3.
QByteArray Fechar(QByteArray r) {
    Poe16(r, 4, static_cast<uint16_t>(r.size() - 6));
    return r;
}

// The maker's serial-addressed functions and the exact size of their request frames. A frame
// of another size gets no reply: its serial number cannot be trusted.
int TamanhoPorSerie(uint8_t funcao) {
    // Twelve bytes are the 8-byte header and the 4-byte serial; 0x42 adds the new id and 0x79 an
    // item and a count. Zero means "not addressed by serial", which callers use directly as a
    // false condition.
    switch (funcao) {
    case 0x42: return 13;
    case 0x71:
    case 0x75:
    case 0x76: return 12;
    case 0x79: return 14;
    default: return 0;
    }
}

// Turns a register number as written in documentation into a protocol address: with base 40001,
// 40011 becomes 10 and 105536 becomes 65535, the last one. Anything outside warns and gives
// nullopt, on which setters write nothing and getters return zero or false.
std::optional<uint16_t> Endereco(int numero, int base, const char* mapa) {
    const int off = numero - base;
    if (off < 0 || off >= kTamanhoMapa) {
        qWarning("simulador: %s %d fora da faixa", mapa, numero);
        return std::nullopt;
    }
    return static_cast<uint16_t>(off);
}

} // namespace

// The whole state of one unit. The plain maps and the stores of whole records live side by side,
// and Atender decides at each read which one answers.
struct DispositivoSimulado::Unidade {
    uint8_t id = 0;
    uint32_t serie = 0;
    // Full-size maps from the start, so reading an address that no test has set gives 0 and not an
    // exception.
    std::vector<uint16_t> holding = std::vector<uint16_t>(kTamanhoMapa, 0);
    std::vector<uint16_t> input = std::vector<uint16_t>(kTamanhoMapa, 0);
    std::vector<uint8_t> coils = std::vector<uint8_t>(kTamanhoMapa, 0);
    std::vector<uint8_t> discretas = std::vector<uint8_t>(kTamanhoMapa, 0);
    uint8_t status = 0;
    // Sent as the reply to function 17. Its first two bytes also tell Apagar the model and
    // sub-model, so they decide what an erase coil does.
    QByteArray slaveId;
    QByteArray identificacao;
    uint16_t partidas = 0;
    std::map<uint32_t, uint16_t> arquivos;   // (file << 16) | record -> register
    // Looked up before `arquivos` when function 20 reads, and only by the exact first record of
    // the request.
    std::map<uint32_t, QByteArray> inteiros; // (file << 16) | record -> whole record
    std::map<int, QByteArray> inputsInteiros; // protocol address -> whole record (function 4)
    std::map<uint16_t, QByteArray> blocos;   // (reference << 8) | file -> 3 bytes a value
    std::map<uint32_t, QByteArray> blocosInteiros;  // (reference << 24) | (file << 16) | record -> data
    // The most specific source for function 0x64, tried before blocosInteiros, which in turn comes
    // before blocos.
    std::map<uint64_t, QByteArray> blocosDoRegistro;  // ChaveBlocoDoRegistro -> data of one block
    std::map<uint8_t, QByteArray> parametros;
};

// Constructor and destructor are defined here, where Unidade is a complete type: destroying the
// owned units in unidades_ needs its full definition.
DispositivoSimulado::DispositivoSimulado() = default;
DispositivoSimulado::~DispositivoSimulado() = default;

// Does not lock, so the caller must hold mutex_ and must not keep the pointer after releasing it,
// because RemoverUnidade destroys the unit. Function 0x42 can leave two units with the same id;
// the one added first is then found.
DispositivoSimulado::Unidade* DispositivoSimulado::Achar(uint8_t id) const {
    for (const auto& u : unidades_)
        if (u->id == id)
            return u.get();
    return nullptr;
}

// Serial-addressed requests go to unit 0 and reach every unit; one with another unit id
// reaches only that unit. The first unit (in the order added) with the serial answers.
DispositivoSimulado::Unidade* DispositivoSimulado::AcharPorSerie(uint32_t serie, uint8_t unidadeQuadro) const {
    // Serial 0 stands for a unit without a serial, so a request carrying 0 must not match such
    // units.
    if (serie == 0)
        return nullptr;
    for (const auto& u : unidades_)
        if (u->serie == serie && (unidadeQuadro == 0 || u->id == unidadeQuadro))
            return u.get();
    return nullptr;
}

// For an id already present only the serial changes and the unit's memory stays. A map may
// therefore come back to a unit with a second "unidade" line, but that line sets the serial again,
// to 0 if it gives none.
void DispositivoSimulado::AdicionarUnidade(uint8_t id, uint32_t serie) {
    QMutexLocker trava(&mutex_);
    if (Unidade* u = Achar(id)) {
        u->serie = serie;
        return;
    }
    auto nova = std::make_unique<Unidade>();
    nova->id = id;
    nova->serie = serie;
    unidades_.push_back(std::move(nova));
}

// Removes all units with the id, as 0x42 may have made duplicates. An unknown id changes nothing.
void DispositivoSimulado::RemoverUnidade(uint8_t id) {
    QMutexLocker trava(&mutex_);
    std::erase_if(unidades_, [id](const auto& u) { return u->id == id; });
}

// A copy made under the lock, in the order the units were added; later id changes do not show in
// it.
QList<uint8_t> DispositivoSimulado::Unidades() const {
    QMutexLocker trava(&mutex_);
    QList<uint8_t> ids;
    for (const auto& u : unidades_)
        ids.append(u->id);
    return ids;
}

bool DispositivoSimulado::ExisteUnidade(uint8_t id) const {
    QMutexLocker trava(&mutex_);
    return Achar(id) != nullptr;
}

// Passes 0 as the frame's unit so that the search covers all units. The result 0 means that no
// unit has the serial.
uint8_t DispositivoSimulado::IdPorSerie(uint32_t serie) const {
    QMutexLocker trava(&mutex_);
    const Unidade* u = AcharPorSerie(serie, 0);
    return u ? u->id : 0;
}

// Must stand directly in the method's body: it declares `trava` and `u` there, so the lock lasts
// until the method returns. It relies on a parameter named `unidade`. The argument is the value
// returned for an unknown unit, left empty in void methods.
#define XEL_UNIDADE_OU_SAI(retorno)                                                   \
    QMutexLocker trava(&mutex_);                                                      \
    Unidade* u = Achar(unidade);                                                      \
    if (!u) {                                                                         \
        qWarning("simulador: unidade %d não existe", static_cast<int>(unidade));       \
        return retorno;                                                               \
    }

// Registers are given by their 40001-based number, so 40001 sets protocol address 0. An unknown
// unit or a number out of range only logs a warning.
void DispositivoSimulado::DefinirHolding(uint8_t unidade, int registro, uint16_t valor) {
    XEL_UNIDADE_OU_SAI()
    if (const auto a = Endereco(registro, 40001, "holding"))
        u->holding[*a] = valor;
}

// Big-endian words from `bytes` into `mapa` from address a on (an odd last byte is padded).
static void GravarPalavras(std::vector<uint16_t>& mapa, int a, const QByteArray& bytes) {
    // Bytes 01 02 03 at address 10 store 0x0102 there and 0x0300 at address 11. Words that would
    // pass the end of the map are dropped, not wrapped to its start.
    QByteArray par = bytes;
    if (par.size() % 2)
        par.append('\0');
    for (int i = 0; i < par.size() / 2 && a + i < kTamanhoMapa; ++i)
        mapa[a + i] = Be16(par, 2 * i);
}

void DispositivoSimulado::DefinirHoldingBytes(uint8_t unidade, int registro, const QByteArray& bytes) {
    XEL_UNIDADE_OU_SAI()
    if (const auto a = Endereco(registro, 40001, "holding"))
        GravarPalavras(u->holding, *a, bytes);
}

// An unknown unit or a bad number reads as 0, the same as a register holding 0; only the logged
// warning tells them apart.
uint16_t DispositivoSimulado::Holding(uint8_t unidade, int registro) const {
    XEL_UNIDADE_OU_SAI(0)
    const auto a = Endereco(registro, 40001, "holding");
    return a ? u->holding[*a] : 0;
}

// Sets the plain register only. A function 4 read that starts where a whole record was stored by
// DefinirInputInteiro gets that record and does not see this value.
void DispositivoSimulado::DefinirInput(uint8_t unidade, int registro, uint16_t valor) {
    XEL_UNIDADE_OU_SAI()
    if (const auto a = Endereco(registro, 30001, "input"))
        u->input[*a] = valor;
}

void DispositivoSimulado::DefinirInputBytes(uint8_t unidade, int registro, const QByteArray& bytes) {
    XEL_UNIDADE_OU_SAI()
    if (const auto a = Endereco(registro, 30001, "input"))
        GravarPalavras(u->input, *a, bytes);
}

// Reads the plain register, not a whole record stored over it, so it can differ from what function
// 4 returns.
uint16_t DispositivoSimulado::Input(uint8_t unidade, int registro) const {
    XEL_UNIDADE_OU_SAI(0)
    const auto a = Endereco(registro, 30001, "input");
    return a ? u->input[*a] : 0;
}

// Stores the coil and nothing more: unlike a write by function 5, setting an erase coil here does
// not run Apagar.
void DispositivoSimulado::DefinirCoil(uint8_t unidade, int coil, bool valor) {
    XEL_UNIDADE_OU_SAI()
    if (const auto a = Endereco(coil, 1, "coil"))
        u->coils[*a] = valor ? 1 : 0;
}

bool DispositivoSimulado::Coil(uint8_t unidade, int coil) const {
    XEL_UNIDADE_OU_SAI(false)
    const auto a = Endereco(coil, 1, "coil");
    return a && u->coils[*a];
}

void DispositivoSimulado::DefinirDiscreta(uint8_t unidade, int entrada, bool valor) {
    XEL_UNIDADE_OU_SAI()
    if (const auto a = Endereco(entrada, 10001, "entrada"))
        u->discretas[*a] = valor ? 1 : 0;
}

bool DispositivoSimulado::Discreta(uint8_t unidade, int entrada) const {
    XEL_UNIDADE_OU_SAI(false)
    const auto a = Endereco(entrada, 10001, "entrada");
    return a && u->discretas[*a];
}

void DispositivoSimulado::DefinirStatusExcecao(uint8_t unidade, uint8_t status) {
    XEL_UNIDADE_OU_SAI()
    u->status = status;
}

// Stored in full and cut to 250 bytes only when function 17 answers. An identity shorter than two
// bytes makes the erase coils do nothing but hold their value.
void DispositivoSimulado::DefinirSlaveId(uint8_t unidade, const QByteArray& dados) {
    XEL_UNIDADE_OU_SAI()
    u->slaveId = dados;
}

// Spreads the data over consecutive records, one 16-bit register each: four bytes at record 10
// fill records 10 and 11. An odd last byte is padded with zero.
void DispositivoSimulado::DefinirRegistroArquivo(uint8_t unidade, uint16_t arquivo, uint16_t registro,
                                                 const QByteArray& dados) {
    XEL_UNIDADE_OU_SAI()
    QByteArray par = dados;
    if (par.size() % 2)
        par.append('\0');
    // The limit keeps registro + i within 16 bits; beyond that it would spill into the file number
    // in the upper half of the key.
    for (int i = 0; i < par.size() / 2 && registro + i < kTamanhoMapa; ++i)
        u->arquivos[(static_cast<uint32_t>(arquivo) << 16) | static_cast<uint32_t>(registro + i)] = Be16(par, 2 * i);
}

// Keeps the data as one piece under a single record number, whatever its size. Records 5 and 6 can
// thus each hold 20 bytes, which the word-by-word storage of DefinirRegistroArquivo could not do
// without overlap.
void DispositivoSimulado::DefinirRegistroInteiro(uint8_t unidade, uint16_t arquivo, uint16_t registro,
                                                 const QByteArray& dados) {
    XEL_UNIDADE_OU_SAI()
    u->inteiros[(static_cast<uint32_t>(arquivo) << 16) | registro] = dados;
}

// The key is the protocol address, so 30257 is stored under 256. A read gets the record only when
// it starts at exactly that address.
void DispositivoSimulado::DefinirInputInteiro(uint8_t unidade, int registro, const QByteArray& dados) {
    XEL_UNIDADE_OU_SAI()
    u->inputsInteiros[registro - 30001] = dados;
}

// The data is one run of 3-byte values, in which value number i starts at byte 3 * i. Reference 6
// and file 2 share the key 0x0602.
void DispositivoSimulado::DefinirBloco(uint8_t unidade, uint8_t referencia, uint8_t arquivo,
                                       const QByteArray& valores) {
    XEL_UNIDADE_OU_SAI()
    u->blocos[static_cast<uint16_t>((referencia << 8) | arquivo)] = valores;
}

// Serves whatever block number is asked for at this record, unless DefinirBlocoDoRegistro has
// stored data for that very block.
void DispositivoSimulado::DefinirBlocoInteiro(uint8_t unidade, uint8_t referencia, uint8_t arquivo,
                                              uint16_t registro, const QByteArray& dados) {
    XEL_UNIDADE_OU_SAI()
    u->blocosInteiros[uint32_t(referencia) << 24 | uint32_t(arquivo) << 16 | registro] = dados;
}

namespace {
// Record in bits 0 to 15, block from 16, file from 32 and reference from 40, so no field overlaps
// another. Apagar finds the reference with a shift by 40 and must change along with this layout.
// The operands are widened before the shifts, which a 32-bit int could not hold.
uint64_t ChaveBlocoDoRegistro(uint8_t referencia, uint8_t arquivo, uint16_t registro, uint8_t bloco) {
    return uint64_t(referencia) << 40 | uint64_t(arquivo) << 32 | uint64_t(bloco) << 16 | registro;
}
} // namespace

void DispositivoSimulado::DefinirBlocoDoRegistro(uint8_t unidade, uint8_t referencia, uint8_t arquivo,
                                                 uint16_t registro, uint8_t bloco, const QByteArray& dados) {
    XEL_UNIDADE_OU_SAI()
    u->blocosDoRegistro[ChaveBlocoDoRegistro(referencia, arquivo, registro, bloco)] = dados;
}

void DispositivoSimulado::DefinirIdentificacao(uint8_t unidade, const QByteArray& dados) {
    XEL_UNIDADE_OU_SAI()
    u->identificacao = dados;
}

void DispositivoSimulado::DefinirPartidas(uint8_t unidade, uint16_t partidas) {
    XEL_UNIDADE_OU_SAI()
    u->partidas = partidas;
}

// The stored length need not match what is asked: the 0x79 reply cuts the data or fills it with
// zeros to the requested count.
void DispositivoSimulado::DefinirParametro(uint8_t unidade, uint8_t item, const QByteArray& dados) {
    XEL_UNIDADE_OU_SAI()
    u->parametros[item] = dados;
}

#undef XEL_UNIDADE_OU_SAI

// Blocks belong to the device as a whole, not to a unit. The copy is empty if no chunk was
// accepted for the selector, and may be partial while chunks are still arriving.
QByteArray DispositivoSimulado::BlocoRecebido(uint8_t seletor) const {
    QMutexLocker trava(&mutex_);
    const auto it = blocosRecebidos_.find(seletor);
    return it == blocosRecebidos_.end() ? QByteArray() : it->second;
}

// Sets how many of the next chunks ReceberBloco refuses. A new call replaces the remaining count,
// and a negative number becomes 0.
void DispositivoSimulado::RecusarBlocos(int quantidade) {
    QMutexLocker trava(&mutex_);
    recusarBlocos_ = std::max(0, quantidade);
}

// Also copes with a frame too short to hold a function or transaction id, using zeros in their
// place. The function gets its top bit set, so 3 is answered as 0x83, followed by the one-byte
// code.
QByteArray DispositivoSimulado::RespostaExcecao(const QByteArray& quadro, uint8_t unidade, uint8_t codigo) {
    const uint8_t funcao = quadro.size() > 7 ? static_cast<uint8_t>(quadro[7]) : 0;
    QByteArray r = Cabecalho(quadro.size() >= 4 ? quadro : QByteArray(4, '\0'), unidade,
                             static_cast<uint8_t>(funcao | 0x80));
    r.append(static_cast<char>(codigo));
    return Fechar(r);
}

// These are the functions whose replies ComMenosRegistros knows how to shorten, so the two lists
// must stay equal.
bool DispositivoSimulado::TemContagemRegistros(uint8_t funcao) {
    return funcao == 3 || funcao == 4 || funcao == 20 || funcao == 0x64;
}

// Drops the last `menos` registers or values from a finished reply and rewrites its counts and
// length, which leaves a well-formed reply that carries less than was asked. A reply it does not
// recognise comes back unchanged.
QByteArray DispositivoSimulado::ComMenosRegistros(const QByteArray& resposta, int menos) {
    // Exception replies have no registers to drop, and below 9 bytes there is no count at [8] to
    // read.
    if (menos <= 0 || resposta.size() < 9 || (static_cast<uint8_t>(resposta[7]) & 0x80))
        return resposta;
    const uint8_t funcao = static_cast<uint8_t>(resposta[7]);
    QByteArray r;
    if (funcao == 3 || funcao == 4) {
        // A byte count of 20 means 10 registers; with `menos` 3, 7 remain, the reply is cut to 23
        // bytes and its count becomes 14. The minimum stops the result from going below zero.
        const int n = static_cast<uint8_t>(resposta[8]) / 2;
        const int resta = n - std::min(menos, n);
        r = resposta.left(9 + 2 * resta);
        r[8] = static_cast<char>(2 * resta);
    } else if (funcao == 20) {
        // One sub-request only (the only kind the program sends): [8] = [9] + 1.
        if (resposta.size() < 11 || static_cast<uint8_t>(resposta[8]) != static_cast<uint8_t>(resposta[9]) + 1)
            return resposta;
        // The length byte [9] also counts the reference type, hence the minus one. With [9] = 9
        // there are 4 registers; dropping one gives [9] = 7 and [8] = 8.
        const int n = (static_cast<uint8_t>(resposta[9]) - 1) / 2;
        const int resta = n - std::min(menos, n);
        r = resposta.left(11 + 2 * resta);
        r[9] = static_cast<char>(1 + 2 * resta);
        r[8] = static_cast<char>(2 + 2 * resta);
    } else if (funcao == 0x64) {
        if (resposta.size() < 11)
            return resposta;
        // Here the count is in bytes and a value takes three. With N = 35 (five header bytes and
        // 10 values) and `menos` 2, 29 bytes remain: the header and 8 values.
        const int n = Be16(resposta, 8);
        const int resto = n - 3 * std::min(menos, n / 3);
        r = resposta.left(11 + resto);
        Poe16(r, 8, static_cast<uint16_t>(resto));
    } else {
        return resposta;
    }
    return Fechar(r);
}

// Tells which unit would answer a frame, without changing any state: -1 for no reply, 0 for a
// block chunk. Its routing has to follow the same order and size checks as Processar, or the two
// would disagree on a frame.
int DispositivoSimulado::UnidadeQueResponde(const QByteArray& q) const {
    if (q.size() < 8)
        return -1;
    const uint8_t unidade = static_cast<uint8_t>(q[6]);
    const uint8_t funcao = static_cast<uint8_t>(q[7]);
    QMutexLocker trava(&mutex_);
    if (const int tamanho = TamanhoPorSerie(funcao)) {
        // 0x42 changes an id and gets no reply even when it succeeds.
        if (funcao == 0x42 || q.size() != tamanho)
            return -1;
        // The answering unit's own id is returned because the frame usually carries 0 as its unit.
        const Unidade* u = AcharPorSerie(Be32(q, 8), unidade);
        return u ? u->id : -1;
    }
    if (funcao == 0x7B && unidade == 0)
        return q.size() >= 12 ? 0 : -1;
    if (unidade == 0)
        return -1;
    return Achar(unidade) ? unidade : -1;
}

// Returns nullopt when the device stays silent, which is different from an exception reply. The
// lock is held for the whole request, so a reply is built from one consistent state.
std::optional<QByteArray> DispositivoSimulado::Processar(const QByteArray& q) {
    if (q.size() < 8)
        return std::nullopt;
    const uint8_t unidade = static_cast<uint8_t>(q[6]);
    const uint8_t funcao = static_cast<uint8_t>(q[7]);
    QMutexLocker trava(&mutex_);

    // Must come before the unit 0 test below, since serial-addressed requests normally go to unit
    // 0 and would otherwise be dropped as broadcasts.
    if (const int tamanho = TamanhoPorSerie(funcao)) {
        if (q.size() != tamanho)
            return std::nullopt;
        const uint32_t serie = Be32(q, 8);
        if (funcao == 0x42) {
            // Every unit with that serial takes the new id; no reply.
            for (const auto& u : unidades_)
                if (serie != 0 && u->serie == serie && (unidade == 0 || u->id == unidade))
                    u->id = static_cast<uint8_t>(q[12]);
            return std::nullopt;
        }
        Unidade* u = AcharPorSerie(serie, unidade);
        if (!u)
            return std::nullopt;
        // The reply carries the unit's real id, even when the request was sent to unit 0.
        QByteArray r = Cabecalho(q, u->id, funcao);
        Anexa32(r, serie);
        // 0x71 has no branch here, so its reply ends after the serial.
        if (funcao == 0x75) {
            Anexa16(r, u->partidas);
        } else if (funcao == 0x76) {
            // The count sent before the data is a single byte, which limits it to 255.
            const QByteArray dados = u->identificacao.left(255);
            r.append(static_cast<char>(dados.size()));
            r.append(dados);
        } else if (funcao == 0x79) {
            const uint8_t item = static_cast<uint8_t>(q[12]);
            const int n = static_cast<uint8_t>(q[13]);
            const auto it = u->parametros.find(item);
            // The reply has exactly the n bytes asked for: longer data is cut, shorter data is
            // filled with zeros, and an item that was not configured reads as n zeros.
            QByteArray dados = it == u->parametros.end() ? QByteArray() : it->second.left(n);
            dados.append(n - dados.size(), '\0');
            r.append(static_cast<char>(item));
            r.append(static_cast<char>(n));
            r.append(dados);
        }
        return Fechar(r);
    }

    // Chunks also go to unit 0 but do get a reply, so they are picked out before the broadcast
    // test. Sent to another unit, 0x7B ends in Atender as an unknown function.
    if (funcao == 0x7B && unidade == 0) {
        if (q.size() < 12)
            return std::nullopt;
        return ReceberBloco(q);
    }

    // Of the broadcasts only the write functions have an effect, and none is answered.
    if (unidade == 0) {
        if (funcao == 5 || funcao == 6 || funcao == 16)
            Difundir(q);
        return std::nullopt;
    }

    // An absent unit is met with silence, not with an exception, so the requester has to run into
    // its timeout.
    Unidade* u = Achar(unidade);
    if (!u)
        return std::nullopt;
    return Atender(*u, q);
}

// A broadcast write reaches every unit; a frame a unit would refuse changes nothing.
void DispositivoSimulado::Difundir(const QByteArray& q) {
    // Works because Atender finishes its checks before it writes. The replies are discarded. A
    // broadcast that sets an erase coil runs Apagar on each unit according to that unit's own
    // identity.
    for (const auto& u : unidades_)
        Atender(*u, q);
}

// Standard functions, laid out as the Modbus application protocol gives them: byte counts,
// echoed writes, exception 1 for a function the device lacks, 2 for addresses past the end
// of a map and 3 for counts and frame sizes out of range.
QByteArray DispositivoSimulado::Atender(Unidade& u, const QByteArray& q) {
    const uint8_t funcao = static_cast<uint8_t>(q[7]);
    // Builds a fresh frame from the request, so whatever has already been appended to `r` is
    // discarded when a case returns an exception.
    const auto excecao = [&](uint8_t codigo) { return RespostaExcecao(q, u.id, codigo); };
    QByteArray r = Cabecalho(q, u.id, funcao);

    switch (funcao) {
    case 2: {
        if (q.size() != 12)
            return excecao(3);
        const int endereco = Be16(q, 8);
        const int n = Be16(q, 10);
        // 2000 inputs make 250 data bytes, which still fit the one-byte count.
        if (n < 1 || n > 2000)
            return excecao(3);
        if (endereco + n > kTamanhoMapa)
            return excecao(2);
        // Rounds up to whole bytes: 10 inputs need 2.
        const int bytes = (n + 7) / 8;
        r.append(static_cast<char>(bytes));
        r.append(bytes, '\0');
        // Lowest bit first, with the first input in bit 0 of [9]; input i = 10 goes to bit 2 of
        // [10]. The bytes were appended as zeros, so only set inputs need work and the unused bits
        // at the end stay 0.
        for (int i = 0; i < n; ++i)
            if (u.discretas[endereco + i])
                r[9 + i / 8] = static_cast<char>(static_cast<uint8_t>(r[9 + i / 8]) | (1u << (i % 8)));
        return Fechar(r);
    }
    case 3:
    case 4: {
        if (q.size() != 12)
            return excecao(3);
        const int endereco = Be16(q, 8);
        const int n = Be16(q, 10);
        // 125 registers make 250 bytes, within the one-byte count.
        if (n < 1 || n > 125)
            return excecao(3);
        if (endereco + n > kTamanhoMapa)
            return excecao(2);
        const std::vector<uint16_t>& mapa = funcao == 3 ? u.holding : u.input;
        r.append(static_cast<char>(2 * n));
        // A whole record answers function 4 only when the read starts at its first address, and is
        // then cut or filled with zeros to 2 * n bytes. A read that starts inside it takes the
        // plain registers instead.
        if (const auto inteiro = u.inputsInteiros.find(endereco); funcao == 4 && inteiro != u.inputsInteiros.end()) {
            r.append(inteiro->second.left(2 * n).leftJustified(2 * n, '\0'));
            return Fechar(r);
        }
        for (int i = 0; i < n; ++i)
            Anexa16(r, mapa[endereco + i]);
        return Fechar(r);
    }
    case 5: {
        if (q.size() != 12)
            return excecao(3);
        const uint16_t valor = Be16(q, 10);
        // The protocol knows only these two values for a coil, so anything else is refused and not
        // treated as "on".
        if (valor != 0xFF00 && valor != 0x0000)
            return excecao(3);
        // No range check is needed, as a 16-bit address cannot leave the map.
        u.coils[Be16(q, 8)] = valor ? 1 : 0;
        // Apagar works with coil numbers, which start at 1: address 79 is coil 80. Writing the
        // coil off erases nothing, and after an erase the coil still reads as set.
        if (valor)
            Apagar(u, Be16(q, 8) + 1);
        r.append(q.mid(8, 4));
        return Fechar(r);
    }
    case 6: {
        if (q.size() != 12)
            return excecao(3);
        // The map covers the full 16-bit range, so exception 2 cannot occur here.
        u.holding[Be16(q, 8)] = Be16(q, 10);
        r.append(q.mid(8, 4));
        return Fechar(r);
    }
    case 7: {
        if (q.size() != 8)
            return excecao(3);
        r.append(static_cast<char>(u.status));
        return Fechar(r);
    }
    case 16: {
        if (q.size() < 13)
            return excecao(3);
        const int endereco = Be16(q, 8);
        const int n = Be16(q, 10);
        // Count, byte count and frame size must all agree: two registers need a byte count of 4
        // and a frame of 17 bytes. This is what makes the reads in the loop below stay inside q.
        if (n < 1 || n > 123 || static_cast<uint8_t>(q[12]) != 2 * n || q.size() != 13 + 2 * n)
            return excecao(3);
        if (endereco + n > kTamanhoMapa)
            return excecao(2);
        // Reached only after all checks, so a refused request leaves no register half written.
        for (int i = 0; i < n; ++i)
            u.holding[endereco + i] = Be16(q, 13 + 2 * i);
        r.append(q.mid(8, 4));
        return Fechar(r);
    }
    case 17: {
        // Byte count, then the device's slave-id bytes as configured (slave id, run
        // indicator and any additional data are the test's to choose).
        if (q.size() != 8)
            return excecao(3);
        // Function, count and 250 bytes stay within the 253 bytes of a standard PDU.
        const QByteArray dados = u.slaveId.left(250);
        r.append(static_cast<char>(dados.size()));
        r.append(dados);
        return Fechar(r);
    }
    case 20: {
        // Read file record: one or more sub-requests of 7 bytes (reference type 6, file,
        // record, length); each answered with its length byte (1 + 2n), the reference type
        // and the registers. File and record numbers are not limited: the maker's files go
        // past the standard's 9999 records.
        const int contagem = static_cast<uint8_t>(q[8]);
        // 0xF5 is 245, or 35 sub-requests of 7 bytes. The frame has to end exactly with the last
        // one.
        if (contagem < 7 || contagem > 0xF5 || contagem % 7 || q.size() != 9 + contagem)
            return excecao(3);
        // The answers are gathered apart from the reply, so a bad sub-request after good ones
        // yields a plain exception and no partial data.
        QByteArray dados;
        for (int g = 0; g < contagem / 7; ++g) {
            const int base = 9 + 7 * g;
            if (static_cast<uint8_t>(q[base]) != 6)
                return excecao(2);
            const uint32_t arquivo = Be16(q, base + 1);
            const int registro = Be16(q, base + 3);
            const int n = Be16(q, base + 5);
            // Besides matching the map size, this keeps registro + i from running into the file
            // number in the key.
            if (registro + n > kTamanhoMapa)
                return excecao(2);
            // Each answer takes two bytes besides its registers. A single sub-request may ask for
            // 121 registers (244 bytes), while 122 would need 246 and is refused.
            if (dados.size() + 2 + 2 * n > 0xF5)
                return excecao(3);
            dados.append(static_cast<char>(1 + 2 * n));
            dados.append(static_cast<char>(6));
            // A whole record takes precedence over the single registers, but only when the request
            // starts at its number.
            if (const auto inteiro = u.inteiros.find((arquivo << 16) | static_cast<uint32_t>(registro));
                inteiro != u.inteiros.end()) {
                dados.append(inteiro->second.left(2 * n).leftJustified(2 * n, '\0'));
                continue;
            }
            // Records that were not set read as zero, so a gap in a file is not an error.
            for (int i = 0; i < n; ++i) {
                const auto it = u.arquivos.find((arquivo << 16) | static_cast<uint32_t>(registro + i));
                Anexa16(dados, it == u.arquivos.end() ? 0 : it->second);
            }
        }
        r.append(static_cast<char>(dados.size()));
        r.append(dados);
        return Fechar(r);
    }
    case 0x64: {
        // [8..9] N, [10] reference, then N bytes: with flag 0 (block 0) five header bytes (zero
        // here) before the 3-byte values; [13] is the block number. N is kept within one standard frame (253-byte PDU).
        if (q.size() != 16 || static_cast<uint8_t>(q[8]) != 7)
            return excecao(3);
        // The request holds the reference at [9], file at [10], record at [11..12], block at [13]
        // and number of values at [14..15].
        const uint8_t referencia = static_cast<uint8_t>(q[9]);
        const uint8_t arquivo = static_cast<uint8_t>(q[10]);
        const int inicio = Be16(q, 11);
        const bool cabecalho = q[13] == 0;
        const int n = Be16(q, 14);
        // Ten values of block 0 take 35 bytes, and of another block 30.
        const int tamanho = 3 * n + (cabecalho ? 5 : 0);
        // Function, two count bytes, reference and 249 data bytes make 253. That allows 83 values,
        // or 81 in block 0 because of its header bytes.
        if (n < 1 || tamanho > 249)
            return excecao(3);
        Anexa16(r, static_cast<uint16_t>(tamanho));
        r.append(static_cast<char>(referencia));
        // Sources go from the most specific to the most general. Data stored whole is sent as it
        // is, so for block 0 it must already contain the five header bytes; they are added only
        // for plain values further down.
        if (const auto deste = u.blocosDoRegistro.find(
                ChaveBlocoDoRegistro(referencia, arquivo, static_cast<uint16_t>(inicio), static_cast<uint8_t>(q[13])));
            deste != u.blocosDoRegistro.end()) {
            r.append(deste->second.left(tamanho).leftJustified(tamanho, '\0'));
            return Fechar(r);
        }
        // The block number is not part of this key: each block asked for at this record starts
        // again from the first stored byte.
        if (const auto inteiro = u.blocosInteiros.find(uint32_t(referencia) << 24 | uint32_t(arquivo) << 16 |
                                                       static_cast<uint32_t>(inicio));
            inteiro != u.blocosInteiros.end()) {
            r.append(inteiro->second.left(tamanho).leftJustified(tamanho, '\0'));
            return Fechar(r);
        }
        // The last source is the flat list of values, where the record number counts values, not
        // bytes.
        const auto it = u.blocos.find(static_cast<uint16_t>((referencia << 8) | arquivo));
        const QByteArray bloco = it == u.blocos.end() ? QByteArray() : it->second;
        if (cabecalho)
            r.append(5, '\0');
        // Record 4 with two values takes bytes 12 to 17. Past the end of the list mid returns less
        // or nothing, and the next line fills the rest with zeros.
        QByteArray valores = bloco.mid(3 * inicio, 3 * n);
        valores.append(3 * n - valores.size(), '\0');
        r.append(valores);
        return Fechar(r);
    }
    // Function 1 lands here too, so a coil can be written through a frame but read back only with
    // Coil().
    default:
        return excecao(1);
    }
}

// ---------------------------------------------------------------------------------------
// Erase coils. Written on, they empty a memory the way the meters do: the memory's counts read
// as those of a memory just erased, its layout (blocks, channels, quantities, week slots, the
// file in the events' reading area) stays, and its records are gone (they read as zeros). The
// device is known by its identity (function 17: model, then sub-model); a device without one,
// or without that memory, only keeps the coil.

namespace {

// These are coil numbers counted from 1, as Apagar receives them, not protocol addresses.
constexpr int kCoilApagarMemoriaMassa = 80;
constexpr int kCoilApagarEventos = 100;
constexpr int kCoilApagarQualidade = 107;   // the aggregation memory and the PRODIST memory

// Sub-models of the analyser 161 that keep the ten-minute aggregation memory (its status block
// takes 33931 or 33915, where the others keep their mass memory's control block), and the one
// whose mass memory is partitioned.
bool SubmodeloAgregacao(int versao) {
    return (versao >= 4 && versao <= 8) || versao == 23 || versao == 24 || versao == 39 || versao == 40 ||
           versao == 48 || versao == 50 || versao == 51;
}
constexpr int kSubmodeloParticionada = 49;

} // namespace

// The coil chooses the memory, and model and sub-model choose where its counters are. Layout
// registers are read first and left in place while counters are set to zero and records removed.
// It runs under the lock taken by Processar.
void DispositivoSimulado::Apagar(Unidade& u, int coil) {
    if (coil != kCoilApagarMemoriaMassa && coil != kCoilApagarEventos && coil != kCoilApagarQualidade)
        return;
    // Both identity bytes are needed before a layout can be chosen.
    if (u.slaveId.size() < 2)
        return;
    const int modelo = static_cast<uint8_t>(u.slaveId[0]);
    const int versao = static_cast<uint8_t>(u.slaveId[1]);
    const bool analisador = modelo == 160 || modelo == 161;

    // An input register, also inside a record window (input-inteiro) that covers it, so that
    // every read of it sees the erased value.
    const auto PorInput = [&u](int registro, uint16_t valor) {
        // For a record stored from address 256, address 257 is its bytes 2 and 3. The size test in
        // the loop skips records that end before both bytes.
        const int a = registro - 30001;
        u.input[a] = valor;
        for (auto& [inicio, bytes] : u.inputsInteiros)
            if (a >= inicio && 2 * (a - inicio) + 1 < bytes.size())
                Poe16(bytes, 2 * (a - inicio), valor);
    };
    // A count of zero does nothing, so a memory that reports no blocks needs no special case.
    const auto ZerarInputs = [&](int primeiro, int quantidade) {
        for (int r = primeiro; r < primeiro + quantidade; ++r)
            PorInput(r, 0);
    };
    // The records (function 20) of the files from `primeiro` to `ultimo`.
    const auto ApagarArquivos = [&u](int primeiro, int ultimo) {
        // The file is the upper half of the key in both maps. With no blocks, `ultimo` is -1 and
        // no file matches.
        const auto doArquivo = [&](uint32_t chave) {
            const int arquivo = static_cast<int>(chave >> 16);
            return arquivo >= primeiro && arquivo <= ultimo;
        };
        std::erase_if(u.inteiros, [&](const auto& par) { return doArquivo(par.first); });
        std::erase_if(u.arquivos, [&](const auto& par) { return doArquivo(par.first); });
    };
    // The blocks (0x64) of a reference.
    const auto ApagarBlocos = [&u](uint8_t referencia) {
        // The reference is the topmost field of all three keys but sits at a different bit in
        // each, hence the shifts by 8, 24 and 40.
        std::erase_if(u.blocos, [&](const auto& par) { return (par.first >> 8) == referencia; });
        std::erase_if(u.blocosInteiros, [&](const auto& par) { return (par.first >> 24) == referencia; });
        std::erase_if(u.blocosDoRegistro, [&](const auto& par) { return (par.first >> 40) == referencia; });
    };
    // Hides the method Input inside this function. That method takes mutex_ itself, while here the
    // lock is already held.
    const auto Input = [&u](int registro) { return u.input[registro - 30001]; };
    // The memories' records read whole: what a read of 4 registers at `registro` returns.
    const auto Palavra = [&u](int registro) {
        // Prefers a whole record that starts at this register, as function 4 does, so the block
        // count matches what a reader of the device would see even if the plain register was not
        // set.
        const int a = registro - 30001;
        if (const auto it = u.inputsInteiros.find(a); it != u.inputsInteiros.end() && it->second.size() >= 2)
            return Be16(it->second, 0);
        return u.input[a];
    };

    if (coil == kCoilApagarMemoriaMassa) {
        if (modelo == 146 || modelo == 148) {
            // Control block from 30257: blocks and channels, total (32 bits), first block; then
            // each block's count.
            const int blocos = Palavra(30257) >> 8;
            // With 0x0402 in 30257 there are 4 blocks: 30258 to 30260 and the counts in 30261 to
            // 30264 become zero, and files 0 to 3 lose their records. Register 30257 keeps its
            // value, so the layout can still be read.
            ZerarInputs(30258, 3);
            ZerarInputs(30261, blocos);
            ApagarArquivos(0, blocos - 1);
        } else if (modelo >= 242 && modelo <= 250) {
            // Control block from 33931: blocks (a word), channels and the total's high byte, the
            // total's low word, first block, records per block.
            const int blocos = Palavra(33931);
            // The two halves of this word belong to different fields. The mask keeps the channels
            // in the high byte and clears only the total's low one: 0x0305 becomes 0x0300.
            PorInput(33932, static_cast<uint16_t>(Input(33932) & 0xFF00));
            ZerarInputs(33933, 3);
            ApagarArquivos(0, blocos - 1);
        } else if ((analisador && !SubmodeloAgregacao(versao)) || modelo == 176) {
            // Control block from 33931 as on 146 and 148; each block's count from 33935. The
            // partitioned memory also counts its records per area, from 39201.
            const int blocos = Palavra(33931) >> 8;
            // Clears 33932 to 33934 and then one count for each block from 33935 on; 33931 with
            // the block and channel numbers stays.
            ZerarInputs(33932, 3);
            ZerarInputs(33935, blocos);
            ApagarArquivos(0, blocos - 1);
            if (modelo == 161 && versao == kSubmodeloParticionada)
                ZerarInputs(39201, 10);
        }
        return;
    }

    if (!analisador)
        return;
    // Sub-models 50 and 51 keep their counters at other registers than the rest, in each of the
    // steps below.
    const bool oito = modelo == 161 && versao == 50;
    const bool quatro = modelo == 161 && versao == 51;
    if (coil == kCoilApagarEventos) {
        // The count of the file in the reading area, and every event file's records.
        PorInput(oito || quatro ? 33910 : 33916, 0);
        ApagarArquivos(19, 24);
        ApagarArquivos(38, 40);
        ApagarArquivos(54, 56);
        return;
    }

    // The aggregation memory: its status block keeps the number of quantities (and, by weeks,
    // the week slots' first files); every count is zero. Its records and expurged periods are
    // blocks of references 6 and 7.
    if (modelo == 161 && SubmodeloAgregacao(versao)) {
        if (oito) {
            // Only the counters are touched: 33916 and 33921 to 33977 become zero, and the
            // registers between them keep the layout.
            PorInput(33916, 0);
            ZerarInputs(33921, 1 + 56);
        } else if (quatro) {
            PorInput(33916, 0);
            ZerarInputs(33919, 1 + 60);
        } else {
            ZerarInputs(33932, 22);
        }
        ApagarBlocos(6);
        ApagarBlocos(7);
    }
    // The PRODIST memory: every week's reading count, indicators and expurged count, the
    // voltage histograms and the VTCD counters are zero (the weeks' stamps stay); the TRP
    // records and their minima and maxima (files 28 to 35 and 48 to 63) are gone.
    if (oito || quatro) {
        // The weeks lie 20 registers apart: the first has its reading count in 30608 and its
        // indicators in 30761 to 30776, the eighth in 30748 and 30901 to 30916. The registers
        // skipped between them are left as they are.
        for (int k = 0; k < 8; ++k) {
            PorInput(30608 + 20 * k, 0);
            ZerarInputs(30761 + 20 * k, 16);
        }
        ZerarInputs(30925, 18);
    } else {
        // Two weeks, each laid out from its own first register. For 30601 that means 30608, then
        // 30651 to 30666, then 42 registers each from 30701, 30801 and 30901.
        for (const int semana : {30601, 31601}) {
            PorInput(semana + 7, 0);
            ZerarInputs(semana + 50, 16);
            for (int f = 0; f < 3; ++f)
                ZerarInputs(semana + 100 + 100 * f, 42);
        }
        // The VTCD counters: nine words a class on sub-models 16 and 17, six on the others.
        if (versao == 16 || versao == 17)
            ZerarInputs(30765, 27);
        else
            ZerarInputs(30675, 18);
    }
    // From here on the steps are the same for all analysers, whichever layout was handled above.
    ZerarInputs(32901, 8);
    ApagarArquivos(28, 35);
    ApagarArquivos(48, 63);
}

// 0x7B chunk: the first one ([9..10] = total, not 0) starts the selector's block again,
// its data from [24]; later ones append their data from [12]. A chunk whose length byte
// [11] disagrees with the frame's size is refused like one the test asked to refuse.
QByteArray DispositivoSimulado::ReceberBloco(const QByteArray& q) {
    const uint8_t seletor = static_cast<uint8_t>(q[8]);
    const bool primeiro = Be16(q, 9) != 0;
    const int declarado = static_cast<uint8_t>(q[11]);
    // The length counts everything from [12] on. A first chunk has 12 more bytes before its data,
    // so 20 data bytes give a length of 32 and a frame of 44; a later chunk with 20 gives 20 and
    // 32.
    bool aceito = primeiro ? (declarado >= 12 && q.size() == 12 + declarado) : (q.size() == 12 + declarado);
    // Each chunk that arrives uses up one refusal, even a chunk that would have been refused for
    // its length.
    if (recusarBlocos_ > 0) {
        --recusarBlocos_;
        aceito = false;
    }
    // A refused chunk leaves the block untouched, so the sender can repeat it without doubling
    // data. An accepted later chunk for a selector without a block simply starts one.
    if (aceito) {
        if (primeiro)
            blocosRecebidos_[seletor] = q.mid(24);
        else
            blocosRecebidos_[seletor].append(q.mid(12));
    }
    // Chunks are addressed to unit 0, and the reply comes from unit 0 as well.
    QByteArray r = Cabecalho(q, 0, 0x7B);
    r.append(static_cast<char>(seletor));
    // 0x06 tells the sender that the chunk was accepted, 0x15 that it was refused; a refusal is
    // not sent as a Modbus exception.
    r.append(static_cast<char>(aceito ? 0x06 : 0x15));
    r.append(2, '\0');
    return Fechar(r);
}

// ---------------------------------------------------------------------------------------
// Register map text (format described in tools/simulador.cpp).

namespace {

// Takes decimal, or hexadecimal after "0x", with both limits included. `valor` is written only on
// success, so callers can preset a default for an optional argument.
bool LerInteiro(const QString& texto, qint64 minimo, qint64 maximo, qint64* valor) {
    bool ok = false;
    qint64 v = 0;
    if (texto.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        v = texto.mid(2).toLongLong(&ok, 16);
    else
        v = texto.toLongLong(&ok, 10);
    if (!ok || v < minimo || v > maximo)
        return false;
    *valor = v;
    return true;
}

// The five-byte memory stamp of a moment.
void GravarEstampa(char* destino, const QDateTime& t) {
    // Packs two decimal digits into a byte, 45 becoming 0x45. For 23/12/24 23:45:30 the five bytes
    // are 30 C5 83 93 24: bit 5 of the hour 0x23 sets the top bit of the second byte, and the day
    // 0x23 is split into 4 (top of the third byte) and 3 (bottom of the fourth). `destino` must
    // have room for all five.
    const auto bcd = [](int v) { return static_cast<uint8_t>((v / 10) << 4 | (v % 10)); };
    const uint8_t dia = bcd(t.date().day()), mes = bcd(t.date().month()), ano = bcd(t.date().year() % 100);
    const uint8_t hh = bcd(t.time().hour()), mm = bcd(t.time().minute()), ss = bcd(t.time().second());
    // Second; minute with bit 5 of the hour; the hour's low five bits with bits 3-5 of the day;
    // the day's low three bits with the month; the year.
    destino[0] = static_cast<char>(ss & 0x7F);
    destino[1] = static_cast<char>((mm & 0x7F) | ((hh & 0x20) << 2));
    destino[2] = static_cast<char>((hh & 0x1F) | (((dia >> 3) & 0x07) << 5));
    destino[3] = static_cast<char>((dia & 0x07) | (mes << 3));
    destino[4] = static_cast<char>(ano);
}

// A content read once: the bytes of the first record of a range, and what changes from record
// to record (the stamps with a step, and the sums after them), so that a range of a thousand
// records is not parsed a thousand times.
struct Conteudo {
    // `posicao` is the byte offset of the stamp in `bytes`, and `passo` the seconds added for each
    // further record.
    struct Estampa {
        int posicao;
        QDateTime inicio;
        qint64 passo;
    };
    QByteArray bytes;
    std::vector<Estampa> estampas;   // only those with a step
    std::vector<int> somas;          // positions of the sums, in order

    // The bytes of the record `indice` places into the range.
    QByteArray Registro(int indice) const {
        // Without a stepping stamp nothing differs between records, sums included, so the parsed
        // bytes serve for all of them.
        if (indice == 0 || estampas.empty())
            return bytes;
        QByteArray r = bytes;
        // Counts from the first moment and not from the previous record, so records can be asked
        // for in any order: with a step of 900, record 3 is 2700 seconds after the first.
        for (const Estampa& e : estampas)
            GravarEstampa(r.data() + e.posicao, e.inicio.addSecs(qint64(indice) * e.passo));
        // Has to follow the stamps, whose bytes the sums cover, and go in order, since a later sum
        // also covers an earlier one. The additions wrap at 8 bits: 0xFF and 0x02 give 0x01.
        for (const int s : somas) {
            uint8_t soma = 0;
            for (int i = 0; i < s; ++i)
                soma = static_cast<uint8_t>(soma + static_cast<uint8_t>(r[i]));
            r[s] = static_cast<char>(soma);
        }
        return r;
    }
};

// The content of a file record, a block or a parameter, from word `k` of the line on: one or
// more pieces, each opened by its word (tools/simulador.cpp lists them), their bytes joined in
// order. "binario" takes the file's bytes; "soma" appends the 8-bit sum of every byte before it.
// A stamp with a step advances by that many steps for each record of a range.
bool LerConteudo(const QStringList& p, int k, const QString& pasta, Conteudo* conteudo, QString* motivo) {
    // These words also mark where the previous piece ends, so a new form must be added here as
    // well as in the chain below, whose last branch takes what is left as "soma". An argument
    // equal to one of them would open a new piece.
    static const QStringList formas = {QStringLiteral("palavras"), QStringLiteral("hex"),    QStringLiteral("binario"),
                                       QStringLiteral("float"),    QStringLiteral("float-lsb"), QStringLiteral("float3"), QStringLiteral("double"),
                                       QStringLiteral("estampa"),  QStringLiteral("soma"),   QStringLiteral("zeros")};
    const auto ehForma = [](const QString& t) { return formas.contains(t.toLower()); };
    if (k >= p.size() || !ehForma(p[k])) {
        *motivo = QStringLiteral("conteúdo esperado: \"palavras <v> ...\", \"hex <dígitos>\", "
                                 "\"binario <arquivo> [início [tamanho]]\", \"float|float-lsb|float3|double <n> ...\", "
                                 "\"estampa <dd/mm/aa> <hh:mm:ss> [+segundos]\", \"zeros <n>\" ou \"soma\"");
        return false;
    }
    // Filled locally and handed over only at the end, so a failed parse leaves the caller's
    // content as it was.
    Conteudo c;
    QByteArray r;
    while (k < p.size()) {
        const QString forma = p[k].toLower();
        int fim = k + 1;
        // Collects arguments up to the next form word. "palavras 1 2 zeros 4 soma" gives three
        // pieces and nine bytes: 00 01 00 02, four zeros and the sum 03.
        while (fim < p.size() && !ehForma(p[fim]))
            ++fim;
        const QStringList args = p.mid(k + 1, fim - k - 1);
        k = fim;
        qint64 v = 0;
        if (forma == QLatin1String("palavras")) {
            if (args.isEmpty()) {
                *motivo = QStringLiteral("\"palavras\" sem nenhum valor");
                return false;
            }
            for (const QString& a : args) {
                // Accepts signed and unsigned notation for the same word: -1 and 65535 both store
                // 0xFFFF.
                if (!LerInteiro(a, -32768, 65535, &v)) {
                    *motivo = QStringLiteral("\"%1\" não é uma palavra de 16 bits").arg(a);
                    return false;
                }
                Anexa16(r, static_cast<uint16_t>(v & 0xFFFF));
            }
        } else if (forma == QLatin1String("hex")) {
            // Joined before the check, so digits may be grouped with blanks in any way as long as
            // their total is even.
            const QString digitos = args.join(QString());
            static const QRegularExpression soHex(QStringLiteral("^([0-9A-Fa-f]{2})+$"));
            if (!soHex.match(digitos).hasMatch()) {
                *motivo = QStringLiteral("\"hex\" pede pares de dígitos hexadecimais");
                return false;
            }
            // fromHex skips characters that are not hexadecimal without reporting them, which is
            // why the pattern is tested first.
            r += QByteArray::fromHex(digitos.toLatin1());
        } else if (forma == QLatin1String("binario")) {
            qint64 inicio = 0;
            // -1 stands for "to the end of the file" and is passed to mid with that meaning.
            qint64 tamanho = -1;
            if (args.isEmpty() || args.size() > 3 || (args.size() > 1 && !LerInteiro(args[1], 0, 0x7FFFFFFF, &inicio)) ||
                (args.size() > 2 && !LerInteiro(args[2], 1, 0x7FFFFFFF, &tamanho))) {
                *motivo = QStringLiteral("use \"binario <arquivo> [início [tamanho]]\"");
                return false;
            }
            // A relative name is resolved against `pasta`; an absolute path is used as given.
            QFile arquivo(QDir(pasta).filePath(args[0]));
            if (!arquivo.open(QIODevice::ReadOnly)) {
                *motivo = QStringLiteral("não foi possível ler %1: %2").arg(arquivo.fileName(), arquivo.errorString());
                return false;
            }
            const QByteArray todo = arquivo.readAll();
            // The asked range must lie within the file and hold at least one byte, so an empty
            // file is refused too.
            if (inicio > todo.size() || (tamanho > 0 && inicio + tamanho > todo.size()) || inicio == todo.size()) {
                *motivo = QStringLiteral("%1 tem só %2 bytes").arg(arquivo.fileName()).arg(todo.size());
                return false;
            }
            r += todo.mid(inicio, tamanho);
        } else if (forma.startsWith(QLatin1String("float"))) {
            if (args.isEmpty()) {
                *motivo = QStringLiteral("\"%1\" sem nenhum número").arg(forma);
                return false;
            }
            for (const QString& a : args) {
                bool ok = false;
                // Rounded to single precision here; the three float forms differ only in how the
                // four bytes are written out.
                const float f = static_cast<float>(a.toDouble(&ok));
                if (!ok) {
                    *motivo = QStringLiteral("\"%1\" não é um número").arg(a);
                    return false;
                }
                uint32_t bits = 0;
                std::memcpy(&bits, &f, sizeof bits);
                // For 1.0 (bits 0x3F800000) "float" writes 3F 80 00 00, "float-lsb" 00 00 80 3F
                // and "float3" 00 80 3F.
                if (forma == QLatin1String("float")) {
                    Anexa32(r, bits);
                } else {
                    // Least significant byte first; "float3" drops the lowest byte.
                    for (int b = forma == QLatin1String("float3") ? 1 : 0; b < 4; ++b)
                        r.append(static_cast<char>(bits >> (8 * b)));
                }
            }
        } else if (forma == QLatin1String("double")) {
            if (args.isEmpty()) {
                *motivo = QStringLiteral("\"double\" sem nenhum número");
                return false;
            }
            for (const QString& a : args) {
                bool ok = false;
                const double d = a.toDouble(&ok);
                if (!ok) {
                    *motivo = QStringLiteral("\"%1\" não é um número").arg(a);
                    return false;
                }
                uint64_t bits = 0;
                std::memcpy(&bits, &d, sizeof bits);
                // High half first, which makes the eight bytes big-endian, as with "float".
                Anexa32(r, static_cast<uint32_t>(bits >> 32));
                Anexa32(r, static_cast<uint32_t>(bits));
            }
        } else if (forma == QLatin1String("estampa")) {
            static const QRegularExpression passo(QStringLiteral("^\\+(\\d+)$"));
            // With fewer than two arguments both values stay invalid, so the check below reports
            // the missing date or time without reading past the list.
            const auto d = args.size() >= 2 ? QDate::fromString(args[0], QStringLiteral("dd/MM/yy")) : QDate();
            const auto h = args.size() >= 2 ? QTime::fromString(args[1], QStringLiteral("HH:mm:ss")) : QTime();
            const auto m = args.size() == 3 ? passo.match(args[2]) : QRegularExpressionMatch();
            if (!d.isValid() || !h.isValid() || args.size() > 3 || (args.size() == 3 && !m.hasMatch())) {
                *motivo = QStringLiteral("use \"estampa <dd/mm/aa> <hh:mm:ss> [+segundos]\"");
                return false;
            }
            // Two-digit years of this century. The device's clock knows no daylight saving:
            // a range of records steps the stamp forward in plain seconds.
            const QDateTime t(d.addYears(d.year() < 2000 ? 100 : 0), h, Qt::UTC);
            // Noted before the five bytes are appended, so the current size is the offset where
            // the stamp begins. A stamp without a step is not recorded, as it is the same in each
            // record.
            if (m.hasMatch())
                c.estampas.push_back({static_cast<int>(r.size()), t, m.captured(1).toLongLong()});
            r.append(5, '\0');
            GravarEstampa(r.data() + r.size() - 5, t);
        } else if (forma == QLatin1String("zeros")) {
            if (args.size() != 1 || !LerInteiro(args[0], 1, 65535, &v)) {
                *motivo = QStringLiteral("use \"zeros <quantidade>\"");
                return false;
            }
            r.append(static_cast<int>(v), '\0');
        } else {   // soma
            if (!args.isEmpty()) {
                *motivo = QStringLiteral("\"soma\" não leva valores");
                return false;
            }
            // Covers the bytes of all pieces so far on this line, including an earlier sum, but
            // nothing that follows.
            uint8_t soma = 0;
            for (const char b : r)
                soma = static_cast<uint8_t>(soma + static_cast<uint8_t>(b));
            // Kept so that Conteudo::Registro can recompute the sum once a stamp before it has
            // moved.
            c.somas.push_back(static_cast<int>(r.size()));
            r.append(static_cast<char>(soma));
        }
    }
    c.bytes = r;
    *conteudo = std::move(c);
    return true;
}

// The content of a single record.
bool LerConteudo(const QStringList& p, int k, const QString& pasta, QByteArray* bytes, QString* motivo) {
    // A stamp may still be written with a step, but only the first record's bytes are taken, so
    // the step has no effect here.
    Conteudo c;
    if (!LerConteudo(p, k, pasta, &c, motivo))
        return false;
    *bytes = c.bytes;
    return true;
}

// The words of a map line, its comment ("#" on) left out.
QStringList PalavrasDaLinha(QString linha) {
    // The mark cuts the line wherever it stands, so an argument such as a file name cannot contain
    // it.
    const int comentario = linha.indexOf(QLatin1Char('#'));
    if (comentario >= 0)
        linha.truncate(comentario);
    // Blanks of any kind become single spaces: no regular expression for every line of a map.
    return linha.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

} // namespace

QStringList DispositivoSimulado::DividirDispositivos(const QString& texto, QString* erro) {
    const QStringList linhas = texto.split(QLatin1Char('\n'));
    // Starts with one device, which receives what comes before the first "dispositivo" line. A map
    // without that word gives one text, and a map that opens with it gives a blank first text.
    QList<QStringList> dispositivos{{}};
    for (int i = 0; i < linhas.size(); ++i) {
        const QStringList p = PalavrasDaLinha(linhas[i]);
        if (!p.isEmpty() && p[0].toLower() == QLatin1String("dispositivo")) {
            if (p.size() != 1) {
                if (erro)
                    *erro = QStringLiteral("linha %1: \"dispositivo\" vem sozinho na linha").arg(i + 1);
                return {};
            }
            // Every device keeps the map's line numbers: the others' lines become blank.
            QStringList novo;
            // With the separator on the third line (i = 2) the new device gets two blanks here and
            // one more in the loop below, so its first own line is again the fourth. Error
            // messages from CarregarMapa then name the line of the original map.
            for (int k = 0; k < i; ++k)
                novo.append(QString());
            dispositivos.append(novo);
            for (QStringList& d : dispositivos)
                d.append(QString());
            continue;
        }
        // The line goes to the newest device and a blank to the others, which keeps all lists
        // equally long.
        for (int k = 0; k < dispositivos.size(); ++k)
            dispositivos[k].append(k == dispositivos.size() - 1 ? linhas[i] : QString());
    }
    QStringList r;
    for (const QStringList& d : dispositivos)
        r << d.join(QLatin1Char('\n'));
    return r;
}

// Works in two passes: the whole text is first checked and turned into a list of actions, and
// these run only if no line failed, so a map with an error leaves the device unchanged. Each
// action calls a setter that locks for itself, so requests can be served between two of them.
bool DispositivoSimulado::CarregarMapa(const QString& texto, QString* erro, const QString& pasta) {
    using Acao = std::function<void(DispositivoSimulado&)>;
    std::vector<Acao> acoes;
    int unidadeAtual = -1;
    const QStringList linhas = texto.split(QLatin1Char('\n'));

    for (int i = 0; i < linhas.size(); ++i) {
        const QStringList p = PalavrasDaLinha(linhas[i]);
        if (p.isEmpty())
            continue;
        // Returns false so that a failing line can leave with one statement; `erro` may be null.
        // Lines are counted from 1.
        const auto falhar = [&](const QString& motivo) {
            if (erro)
                *erro = QStringLiteral("linha %1: %2").arg(i + 1).arg(motivo);
            return false;
        };
        const QString chave = p[0].toLower();
        qint64 a = 0;
        qint64 b = 0;

        if (chave == QLatin1String("dispositivo"))
            return falhar(QStringLiteral("\"dispositivo\" separa os dispositivos de um mapa: carregue cada um à parte"));
        if (chave == QLatin1String("unidade")) {
            if ((p.size() != 2 && p.size() != 4) || !LerInteiro(p[1], 1, 255, &a))
                return falhar(QStringLiteral("use \"unidade <1..255> [serie <número>]\""));
            // Without a serial `b` keeps its 0, which means that the unit cannot be reached by
            // serial number.
            if (p.size() == 4 && (p[2].toLower() != QLatin1String("serie") || !LerInteiro(p[3], 0, 0xFFFFFFFFLL, &b)))
                return falhar(QStringLiteral("use \"unidade <1..255> [serie <número>]\""));
            unidadeAtual = static_cast<int>(a);
            const auto id = static_cast<uint8_t>(a);
            const auto serie = static_cast<uint32_t>(b);
            acoes.push_back([id, serie](DispositivoSimulado& d) { d.AdicionarUnidade(id, serie); });
            continue;
        }
        if (unidadeAtual < 0)
            return falhar(QStringLiteral("\"%1\" antes de qualquer \"unidade\"").arg(p[0]));
        const auto id = static_cast<uint8_t>(unidadeAtual);

        if (chave == QLatin1String("holding") || chave == QLatin1String("input")) {
            const bool holding = chave == QLatin1String("holding");
            const int base = holding ? 40001 : 30001;
            const QString uso =
                QStringLiteral("use \"%1 <%2..%3> <valor>\" ou \"%1 <registro> float|float-lsb <número>\"")
                    .arg(chave).arg(base).arg(base + 65535);
            // 65535 above the base is the last register, so an accepted number also passes the
            // range check in Endereco.
            if (p.size() < 3 || !LerInteiro(p[1], base, base + 65535, &a))
                return falhar(uso);
            const int registro = static_cast<int>(a);
            QByteArray bytes;
            const QString forma = p[2].toLower();
            if (forma == QLatin1String("float") || forma == QLatin1String("float-lsb")) {
                bool ok = false;
                const double d = p.size() == 4 ? p[3].toDouble(&ok) : 0.0;
                // A float fills two registers, so it cannot start at the last one. `ok` also stays
                // false when the number is missing or followed by another word.
                if (!ok || registro + 1 > base + 65535)
                    return falhar(uso);
                const float f = static_cast<float>(d);
                uint32_t bits = 0;
                std::memcpy(&bits, &f, sizeof bits);
                // Least significant byte first across both registers: 1.0 puts 0x0000 in the first
                // and 0x803F in the second.
                if (forma == QLatin1String("float-lsb")) {
                    for (int k = 0; k < 4; ++k)
                        bytes.append(static_cast<char>(bits >> (8 * k)));
                } else {
                    Anexa32(bytes, bits);
                }
            } else {
                if (p.size() != 3 || !LerInteiro(p[2], -32768, 65535, &b))
                    return falhar(uso);
                Anexa16(bytes, static_cast<uint16_t>(b & 0xFFFF));
            }
            // Captures copies, because the action runs after the loop, when the variables of this
            // line are gone.
            acoes.push_back([id, holding, registro, bytes](DispositivoSimulado& d) {
                if (holding)
                    d.DefinirHoldingBytes(id, registro, bytes);
                else
                    d.DefinirInputBytes(id, registro, bytes);
            });
        } else if (chave == QLatin1String("coil") || chave == QLatin1String("discreta")) {
            const bool coil = chave == QLatin1String("coil");
            const int base = coil ? 1 : 10001;
            if (p.size() != 3 || !LerInteiro(p[1], base, base + 65535, &a) || !LerInteiro(p[2], 0, 1, &b))
                return falhar(QStringLiteral("use \"%1 <%2..%3> <0|1>\"").arg(chave).arg(base).arg(base + 65535));
            const int numero = static_cast<int>(a);
            const bool valor = b != 0;
            acoes.push_back([id, coil, numero, valor](DispositivoSimulado& d) {
                if (coil)
                    d.DefinirCoil(id, numero, valor);
                else
                    d.DefinirDiscreta(id, numero, valor);
            });
        } else if (chave == QLatin1String("status") || chave == QLatin1String("partidas")) {
            const bool status = chave == QLatin1String("status");
            // The exception status is one byte and the start count a word, hence the two limits.
            if (p.size() != 2 || !LerInteiro(p[1], 0, status ? 255 : 65535, &a))
                return falhar(QStringLiteral("use \"%1 <valor>\"").arg(chave));
            const auto valor = static_cast<uint16_t>(a);
            acoes.push_back([id, status, valor](DispositivoSimulado& d) {
                if (status)
                    d.DefinirStatusExcecao(id, static_cast<uint8_t>(valor));
                else
                    d.DefinirPartidas(id, valor);
            });
        } else if (chave == QLatin1String("slaveid") || chave == QLatin1String("identificacao")) {
            QByteArray bytes;
            // The key alone is accepted and sets empty data.
            for (int k = 1; k < p.size(); ++k) {
                if (!LerInteiro(p[k], 0, 255, &a))
                    return falhar(QStringLiteral("\"%1\" não é um byte").arg(p[k]));
                bytes.append(static_cast<char>(a));
            }
            const bool slave = chave == QLatin1String("slaveid");
            acoes.push_back([id, slave, bytes](DispositivoSimulado& d) {
                if (slave)
                    d.DefinirSlaveId(id, bytes);
                else
                    d.DefinirIdentificacao(id, bytes);
            });
        } else if (chave == QLatin1String("arquivo") || chave == QLatin1String("registro-inteiro")) {
            const bool inteiro = chave == QLatin1String("registro-inteiro");
            const QString uso = QStringLiteral("use \"%1 <arquivo 0..65535> <registro 0..65535> <conteúdo>\"").arg(chave);
            if (p.size() < 4 || !LerInteiro(p[1], 0, 65535, &a) || !LerInteiro(p[2], 0, 65535, &b))
                return falhar(uso);
            QByteArray bytes;
            QString motivo;
            if (!LerConteudo(p, 3, pasta, &bytes, &motivo))
                return falhar(motivo);
            const auto arquivo = static_cast<uint16_t>(a);
            const auto registro = static_cast<uint16_t>(b);
            // "arquivo" spreads its content over consecutive records, one word each, while
            // "registro-inteiro" keeps it all under one number.
            acoes.push_back([id, inteiro, arquivo, registro, bytes](DispositivoSimulado& d) {
                if (inteiro)
                    d.DefinirRegistroInteiro(id, arquivo, registro, bytes);
                else
                    d.DefinirRegistroArquivo(id, arquivo, registro, bytes);
            });
        } else if (chave == QLatin1String("registros-inteiros")) {
            qint64 ultimo = 0;
            // The last record is checked against `b`, which the condition before it has just
            // filled, so the order of these tests matters. A range may consist of a single record.
            if (p.size() < 5 || !LerInteiro(p[1], 0, 65535, &a) || !LerInteiro(p[2], 0, 65535, &b) ||
                !LerInteiro(p[3], b, 65535, &ultimo))
                return falhar(QStringLiteral("use \"registros-inteiros <arquivo 0..65535> <primeiro> <último> "
                                             "<conteúdo>\""));
            const auto arquivo = static_cast<uint16_t>(a);
            Conteudo conteudo;
            QString motivo;
            if (!LerConteudo(p, 4, pasta, &conteudo, &motivo))
                return falhar(motivo);
            // The content was parsed once, and each record gets its own copy with stepped stamps.
            // The counter is an int because a 16-bit one would wrap after 65535 and not end the
            // loop.
            for (int r = static_cast<int>(b); r <= static_cast<int>(ultimo); ++r) {
                const QByteArray bytes = conteudo.Registro(r - static_cast<int>(b));
                const auto registro = static_cast<uint16_t>(r);
                acoes.push_back([id, arquivo, registro, bytes](DispositivoSimulado& d) {
                    d.DefinirRegistroInteiro(id, arquivo, registro, bytes);
                });
            }
        } else if (chave == QLatin1String("input-inteiro")) {
            QByteArray bytes;
            QString motivo;
            if (p.size() < 3 || !LerInteiro(p[1], 30001, 30001 + 65535, &a))
                return falhar(QStringLiteral("use \"input-inteiro <30001..95536> <conteúdo>\""));
            if (!LerConteudo(p, 2, pasta, &bytes, &motivo))
                return falhar(motivo);
            const int registro = static_cast<int>(a);
            acoes.push_back([id, registro, bytes](DispositivoSimulado& d) { d.DefinirInputInteiro(id, registro, bytes); });
        } else if (chave == QLatin1String("bloco") || chave == QLatin1String("bloco-inteiro")) {
            const bool inteiro = chave == QLatin1String("bloco-inteiro");
            // Index of the word where the content starts; "bloco-inteiro" has a record number
            // before it.
            const int primeiroConteudo = inteiro ? 4 : 3;
            qint64 r = 0;
            // For "bloco" the record is not read and stays 0, and the action does not use it.
            if (p.size() <= primeiroConteudo || !LerInteiro(p[1], 0, 255, &a) || !LerInteiro(p[2], 0, 255, &b) ||
                (inteiro && !LerInteiro(p[3], 0, 65535, &r)))
                return falhar(inteiro ? QStringLiteral("use \"bloco-inteiro <referência 0..255> <arquivo 0..255> "
                                                       "<registro 0..65535> <conteúdo>\"")
                                      : QStringLiteral("use \"bloco <referência 0..255> <arquivo 0..255> <conteúdo>\""));
            QByteArray bytes;
            QString motivo;
            if (!LerConteudo(p, primeiroConteudo, pasta, &bytes, &motivo))
                return falhar(motivo);
            const auto referencia = static_cast<uint8_t>(a);
            const auto arquivo = static_cast<uint8_t>(b);
            const auto registro = static_cast<uint16_t>(r);
            acoes.push_back([id, inteiro, referencia, arquivo, registro, bytes](DispositivoSimulado& d) {
                if (inteiro)
                    d.DefinirBlocoInteiro(id, referencia, arquivo, registro, bytes);
                else
                    d.DefinirBloco(id, referencia, arquivo, bytes);
            });
        } else if (chave == QLatin1String("bloco-registro")) {
            qint64 r = 0;
            qint64 bloco = 0;
            if (p.size() <= 5 || !LerInteiro(p[1], 0, 255, &a) || !LerInteiro(p[2], 0, 255, &b) ||
                !LerInteiro(p[3], 0, 65535, &r) || !LerInteiro(p[4], 0, 255, &bloco))
                return falhar(QStringLiteral("use \"bloco-registro <referência 0..255> <arquivo 0..255> "
                                             "<registro 0..65535> <bloco 0..255> <conteúdo>\""));
            QByteArray bytes;
            QString motivo;
            if (!LerConteudo(p, 5, pasta, &bytes, &motivo))
                return falhar(motivo);
            const auto referencia = static_cast<uint8_t>(a);
            const auto arquivo = static_cast<uint8_t>(b);
            const auto registro = static_cast<uint16_t>(r);
            const auto numero = static_cast<uint8_t>(bloco);
            acoes.push_back([id, referencia, arquivo, registro, numero, bytes](DispositivoSimulado& d) {
                d.DefinirBlocoDoRegistro(id, referencia, arquivo, registro, numero, bytes);
            });
        } else if (chave == QLatin1String("blocos-registro")) {
            qint64 primeiro = 0;
            qint64 ultimo = 0;
            qint64 bloco = 0;
            // As with "registros-inteiros", the upper limit relies on `primeiro` having been read
            // by the preceding test.
            if (p.size() <= 6 || !LerInteiro(p[1], 0, 255, &a) || !LerInteiro(p[2], 0, 255, &b) ||
                !LerInteiro(p[3], 0, 65535, &primeiro) || !LerInteiro(p[4], primeiro, 65535, &ultimo) ||
                !LerInteiro(p[5], 0, 255, &bloco))
                return falhar(QStringLiteral("use \"blocos-registro <referência 0..255> <arquivo 0..255> <primeiro> "
                                             "<último> <bloco 0..255> <conteúdo>\""));
            const auto referencia = static_cast<uint8_t>(a);
            const auto arquivo = static_cast<uint8_t>(b);
            const auto numero = static_cast<uint8_t>(bloco);
            Conteudo conteudo;
            QString motivo;
            if (!LerConteudo(p, 6, pasta, &conteudo, &motivo))
                return falhar(motivo);
            // Registro takes the position within the range, not the record number, so the first
            // record gets the stamp exactly as written.
            for (qint64 r = primeiro; r <= ultimo; ++r) {
                const QByteArray bytes = conteudo.Registro(static_cast<int>(r - primeiro));
                const auto registro = static_cast<uint16_t>(r);
                acoes.push_back([id, referencia, arquivo, registro, numero, bytes](DispositivoSimulado& d) {
                    d.DefinirBlocoDoRegistro(id, referencia, arquivo, registro, numero, bytes);
                });
            }
        } else if (chave == QLatin1String("parametro")) {
            QByteArray bytes;
            QString motivo;
            if (p.size() < 3 || !LerInteiro(p[1], 0, 255, &a))
                return falhar(QStringLiteral("use \"parametro <item 0..255> <conteúdo>\""));
            if (!LerConteudo(p, 2, pasta, &bytes, &motivo))
                return falhar(motivo);
            const auto item = static_cast<uint8_t>(a);
            acoes.push_back([id, item, bytes](DispositivoSimulado& d) { d.DefinirParametro(id, item, bytes); });
        } else {
            return falhar(QStringLiteral("palavra desconhecida \"%1\"").arg(p[0]));
        }
    }
    // Runs in the order of the lines: a unit is added before the values that need it, and a later
    // line for the same register or record replaces an earlier one.
    for (const Acao& acao : acoes)
        acao(*this);
    return true;
}

} // namespace teste
