// The one driver of the device-by-device loops (EstadoLeitura): choose a device in the
// selection dialog, show a window for it, move to the next, previous, first or last device
// at the window's request, register a device it found, leave. A command describes its loop
// in a leitura::Laco and runs it with leitura::Executar; what the loop needs of the main
// window (showing the device, hiding itself, registering a device) goes through the hooks of
// core/Principal.h, and the windows are passed in.
//
// A window loop (Repeticao::AteSair, Repeticao::OutroDispositivo) runs in this order:
//   1. the register check (`cadastro`); an empty register ends it here: Fim::CadastroVazio;
//   2. EstadoLeitura := `estadoInicial` when given; normal cursor and pending events
//      processed when `liberarCursor`;
//   3. rounds, each:
//      a. the selection dialog (caption `legenda`; none when it is empty): in AteSair when
//         the code is kLeituraSelecionar, in OutroDispositivo every round. Cancelled, or the
//         chosen device could not be made current: Fim::Cancelado, the current device as it
//         was (with `linha`, the dialog only chooses a register row: see there). In AteSair a
//         round with any other code moves instead, by `movimento`; a navigation code is spent
//         by its move (EstadoLeitura := kLeituraIniciando), so the next window ends by what
//         closes it, not by the move that opened it;
//      b. with `reconectar`, the register's current row connected, loaded and shown again
//         unless it is the current device (same model and address) and the socket is up;
//      c. `disponivel` false (the device has no such window): the selection again when the
//         code is kLeituraSelecionar, else Fim::SemJanela;
//      d. the main window hidden as `principal` says, and the window shown modally (the code
//         then the one `fechamento` gives, when it gives one). Without
//         a window an AteSair loop ends (Fim::SemJanela), as nothing else would change the
//         code; an OutroDispositivo loop goes on to its question;
//      e. with `adicionar`, a window that left kLeituraAdicionar has the device at
//         EnderecoAdicionar registered: Fim::Adicionado;
//      f. AteSair: Fim::Sair once the code is kLeituraSair, else the next round.
//         OutroDispositivo: Fim::FimDoCadastro when the register's cursor is past its end,
//         else `pergunta` (Yes/No under "Selecionar outro medidor"); No is Fim::NaoOutro.
//
// No loop starts while a polling loop (core/LacoOperador.h, LacoEmCurso) is on the stack:
// Fim::Recusado, nothing shown or sent; but a pass of the loop holding the line (`passoDe`).
//
// A step loop (Repeticao::EnquantoPasso) runs the register check, the selection dialog
// once (when `legenda` is given; cancelled: Fim::Cancelado), `disponivel` once (false:
// Fim::SemJanela), shows the window without waiting for it, sets `estadoInicial` and then
// calls `passo` for as long as it returns true (Fim::Parado). Given `naLinha`, it holds the
// line from the device chosen on, and stops when that device is no longer current. With
// Movimento::CicloCadastro the step is for every register row in turn, see there.
#pragma once

#include "core/LacoOperador.h"
#include "core/Requisicoes.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>

class QDialog;

namespace leitura {

// How the register is checked before the loop.
enum class Cadastro {
    NaoVerificar,
    Silencioso,      // empty: end without a word
    Avisar,          // VerificarCadastroVazio with its warning ("Nenhum dispositivo foi cadastrado!")
    AvisarMedidor,   // AvisarNenhumMedidor ("Nenhum medidor cadastrado no sistema!")
};

// What the codes kLeituraPrimeiro, kLeituraAnterior, kLeituraProximo and kLeituraUltimo do.
enum class Movimento {
    // Nothing: the window comes again for the same device.
    Nenhum,
    // The register's cursor moves to the first, previous, next or last row, without
    // wrapping around; that row's device becomes the current device (its unit ids from
    // EndModbus), whether or not it answers, and is connected, loaded, kept as the last
    // address and shown. An empty register is warned of: Fim::SemMedidor.
    LinhasCadastro,
    // Only kLeituraProximo, and the cursor does not move: the current row's device again at
    // unit id 1, made current, connected, loaded, kept and shown. An empty register is warned
    // of: Fim::SemMedidor.
    LinhaAtualNoProximo,
    // The current device's unit id moves to the first, previous, next or last record of stDisp
    // marked used (unit ids 1 to 247); when there is none that way it stays.
    RegistrosUsados,
    // Step loops only: the addresses of the first `maximo` rows are taken when the loop
    // starts; the step runs for each in turn and after the last comes the first again
    // (`aoRecomecar` is called then). Each step talks to its row's device (a conversation,
    // core/DispositivoAtual.h): the register's cursor is on the device's row and the socket
    // is connected to it; the current device stays as it was. An empty register:
    // Fim::SemMedidor.
    CicloCadastro,
};

enum class Repeticao {
    AteSair,            // until the window leaves the code at kLeituraSair
    OutroDispositivo,   // one device a round, as long as the operator wants another
    EnquantoPasso,      // the window shown without waiting; `passo` while it returns true
};

// The main window while the loop's window is shown.
enum class JanelaPrincipal {
    Manter,
    Ocultar,            // hidden when visible; the window shows it again when it closes
    OcultarAteFechar,   // hidden while the window is open, shown again when it closes
};

enum class Fim {
    CadastroVazio,   // the register check found it empty; nothing else ran
    Cancelado,       // the selection dialog was cancelled
    SemMedidor,      // a move found the register empty (warned)
    SemJanela,       // no window to show for the device
    Sair,            // the window left kLeituraSair
    Adicionado,      // the device at EnderecoAdicionar was registered
    FimDoCadastro,   // the register's cursor went past its end
    NaoOutro,        // the operator wanted no other device
    Parado,          // the step returned false
    Recusado,        // another loop is on the stack: nothing ran
};

// The device a step is for.
struct Vez {
    int indice = 0;   // its place in CicloCadastro; 0 otherwise
    QString ip;       // its address in CicloCadastro; empty otherwise
};

// A loop's description. Commands fill it with designated initializers, which follow the
// order of the members; a member left out keeps its default.
struct Laco {
    // Before the loop.
    Cadastro cadastro = Cadastro::NaoVerificar;
    std::optional<int32_t> estadoInicial{};   // the code the loop starts from; none keeps it
    bool liberarCursor = false;               // normal cursor, pending events processed

    // The rounds.
    Repeticao repeticao = Repeticao::AteSair;
    QString legenda{};                        // caption of the selection dialog
    // The dialog only chooses a register row, its device talked to by nobody: the window works
    // on the row (EscolherLinha); nothing is made current.
    bool soLinha = false;
    Movimento movimento = Movimento::Nenhum;
    bool reconectar = false;
    std::function<bool()> disponivel{};       // the device has the window; none: always
    QDialog* janela = nullptr;
    std::function<void()> mostrar{};          // shows the window itself, instead of `janela`
    // The code the window's own close decided at this showing (its closing button's), taken
    // as the code once the showing returns, whatever a loop still unwinding wrote meanwhile;
    // none (or no function): EstadoLeitura as the showing left it.
    std::function<std::optional<int32_t>()> fechamento{};
    JanelaPrincipal principal = JanelaPrincipal::Manter;
    bool adicionar = false;                   // kLeituraAdicionar registers a device
    QString pergunta{};                       // OutroDispositivo's question

    // Step loops.
    std::function<bool(const Vez&)> passo{};         // one step; false ends the loop
    int maximo = std::numeric_limits<int>::max();    // CicloCadastro: rows taken at most
    std::function<void()> aoRecomecar{};             // CicloCadastro: back at the first row
    // A step loop that runs until the operator stops it holds the line while its steps run
    // (core/LacoOperador.h, LacoDoOperador); one started for the current device stops when
    // that device is no longer current.
    std::optional<LacoDoOperador> naLinha{};
    // A step loop run inside the loop that `passoDe` (its window) holds the line with: one of
    // that loop's passes, under its record (PassoDoLacoNaLinha), not refused as a second loop.
    const QObject* passoDe = nullptr;
};

Fim Executar(const Laco& laco);

} // namespace leitura
