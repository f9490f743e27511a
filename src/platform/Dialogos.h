// Every modal window and dialog of the program goes through this facade, so tests can
// answer them from a script instead of blocking. No other code calls exec(),
// QMessageBox or QFileDialog.
#pragma once

#include <QString>

#include <cstdint>
#include <functional>

class QObject;
class QWidget;
class QDialog;
class QPageLayout;
class QPagedPaintDevice;

namespace plataforma {

enum class Icone { Nenhum, Informacao, Aviso, Erro, Pergunta };

// Outcome of a printed report's preview and print dialog.
enum class ResultadoImpressao { Cancelada, Impressa, Falhou };
// Paints every sheet of a document on the device given; false when it could not.
using DesenhoDocumento = std::function<bool(QPagedPaintDevice*)>;

// Buttons of a message box (combine with |); Mensagem returns the one pressed.
enum Botao : int {
    BotaoOk = 0x01,
    BotaoCancelar = 0x02,
    BotaoSim = 0x04,
    BotaoNao = 0x08,
    BotaoAbortar = 0x10,
    BotaoRepetir = 0x20,
    BotaoIgnorar = 0x40,
};

// The answer given for a message box that is not shown or is left without a choice:
// "Cancelar", else "Não", else "OK".
constexpr int RespostaSemEscolha(int botoes) {
    return (botoes & BotaoCancelar) ? BotaoCancelar : (botoes & BotaoNao) ? BotaoNao : BotaoOk;
}

class FachadaDialogos {
public:
    virtual ~FachadaDialogos() = default;

    // Message box with caption, text, icon and buttons; returns the button pressed
    // (BotaoCancelar, or BotaoNao when there is no Cancel, when the box is closed).
    virtual int Mensagem(QWidget* pai, const QString& titulo, const QString& texto,
                         Icone icone, int botoes = BotaoOk) = 0;
    virtual void Bip() = 0;
    // File and folder choice; an empty text means the user cancelled.
    virtual QString AbrirArquivo(QWidget* pai, const QString& titulo, const QString& pasta,
                                 const QString& filtro) = 0;
    // Save: `caminho` is the proposed name; `sufixoPadrao` (without the dot), when given, is
    // added to a name typed without one. An existing file is replaced only after asking.
    virtual QString SalvarArquivo(QWidget* pai, const QString& titulo, const QString& caminho,
                                  const QString& filtro, const QString& sufixoPadrao = {}) = 0;
    virtual QString EscolherPasta(QWidget* pai, const QString& titulo, const QString& pasta) = 0;
    // Input query: returns false when cancelled; valor holds the initial text and the answer.
    virtual bool PerguntarTexto(QWidget* pai, const QString& titulo, const QString& rotulo,
                                QString& valor, bool senha = false) = 0;
    // Shows a window modally and returns its result (QDialog::Accepted / Rejected or done(n)).
    virtual int MostrarModal(QDialog* janela) = 0;
    // Hourglass cursor on/off (the tests' facade only records it).
    virtual void CursorEspera(bool ligado) = 0;
    // Printed report: shows the document's preview, then the print dialog; when the operator
    // confirms, prints it on the chosen printer (or file). Cancelada when the dialog was
    // cancelled, Falhou when it was confirmed but the document could not be printed.
    virtual ResultadoImpressao VisualizarEImprimir(QWidget* pai, const QString& titulo, const QPageLayout& layout,
                                                   const DesenhoDocumento& desenhar) = 0;
    // Prints a document on the program's printer at once: no preview, no dialog. Impressa, or
    // Falhou when it could not be printed.
    virtual ResultadoImpressao ImprimirSemDialogo(QWidget* pai, const QString& titulo, const QPageLayout& layout,
                                                  const DesenhoDocumento& desenhar) = 0;
};

// The facade in use. The program's default shows real Qt dialogs. What it returns counts
// each dialog as a level of event processing (platform/Eventos.h) around the facade set.
FachadaDialogos& Dialogos();
// Message boxes shown so far (those answered unshown, for a closed window's loop, not counted):
// tells whether something has spoken to the operator since.
uint64_t MensagensMostradas();
// Replaces the facade (tests); nullptr goes back to the Qt facade. Not owned.
void DefinirDialogos(FachadaDialogos* fachada);
// The facade set by DefinirDialogos (nullptr: the Qt facade), to put it back later.
FachadaDialogos* DialogosDefinidos();

// Loads Qt's own Brazilian Portuguese translations (qtbase_pt_BR), so the print, preview and
// file dialogs speak the program's language. The translator belongs to `dono` and leaves the
// application with it. False when the translation file is missing.
bool InstalarTraducoesQt(QObject* dono);

// Shortcuts used all over the program.
inline int Mensagem(QWidget* pai, const QString& titulo, const QString& texto, Icone icone,
                    int botoes = BotaoOk) {
    return Dialogos().Mensagem(pai, titulo, texto, icone, botoes);
}
inline void Bip() { Dialogos().Bip(); }
// The help buttons and help items: the Windows help system does not exist here.
inline void AvisarAjudaIndisponivel(QWidget* pai) {
    Mensagem(pai, QStringLiteral("Ajuda"), QStringLiteral("A ajuda não está disponível neste sistema."),
             Icone::Informacao);
}
// The maker's own Windows programs (the analyser, the phasor diagram) do not exist here.
inline void AvisarProgramaIndisponivel(QWidget* pai, const QString& texto) {
    Mensagem(pai, QStringLiteral("Aviso"), texto, Icone::Informacao);
}
inline void AvisarAnalisadorIndisponivel(QWidget* pai) {
    AvisarProgramaIndisponivel(pai, QStringLiteral("O programa analisador não está disponível neste sistema."));
}
inline void CursorEspera(bool ligado) { Dialogos().CursorEspera(ligado); }
// A pause the device needs after a command, taken without processing messages (Esperar): for
// its length `janela`'s commands are greyed, drawn so before the pause, and the wait cursor is
// on. `depois`, when given, runs after the pause with the window still greyed (what ends the
// command and must take no click either). The window's commands come back as they were; the
// cursor stays on for the caller to end.
void EsperarOcupado(QWidget* janela, int ms, const std::function<void()>& depois = {});
// Told as each such pause starts (the request layer: clicks made meanwhile reach their
// windows only once it is over, and are for the device current during it). One observer, a
// plain function: set during the request layer's static initialisation.
void AoEsperarOcupado(void (*observador)());
// What MostrarModal returns, without showing anything, for a window whose modal show is
// already on the stack.
constexpr int kModalRecusado = -1;
inline int MostrarModal(QDialog* janela) { return Dialogos().MostrarModal(janela); }

// The innermost modal window being shown that is still visible (or aside, AfastarModal): an
// id, 0 when none (the application's own event loop).
uint64_t QuadroModalAtivo();
// The event-processing depth (Aninhamento) at which that modal window's own loop runs;
// 0 for id 0; kQuadroFechando while the window is closed but its show has not returned yet;
// kQuadroEncerrado once it has.
constexpr int kQuadroFechando = -1;
constexpr int kQuadroEncerrado = -2;
int NivelQuadroModal(uint64_t id);

// True while a modal window that was closed during its own loop (something of ours was
// running above its event loop when it went) has not returned from its show: that loop is
// still on the stack and is leaving. Meanwhile the request layer sends nothing for it, the
// cursor shows the program busy and its message boxes, having no window to speak to, are
// answered as a box the operator closed.
bool LacoDeJanelaFechada();

// A modal window whose show is on the stack steps aside for a window of its own: hidden, with
// its show (and whatever of ours runs above it) going on; meanwhile it is no closed window.
void AfastarModal(QDialog* janela);
// True while it is aside.
bool ModalAfastada(const QWidget* janela);
// Back on screen, its show going on; its Show event still sees it aside.
void TrazerModal(QDialog* janela);
// `encerrar` ends the window's show (its done()): for a window aside, without coming back
// on screen (a hidden window's done() would leave its show running).
void EncerrarModal(QDialog* janela, const std::function<void()>& encerrar);

// For its scope, a write sequence the operator confirmed is running (core's EscritaConfirmada):
// it is no closed window's loop, so LacoDeJanelaFechada() is false meanwhile and its message
// boxes are shown.
class SequenciaConfirmada {
public:
    SequenciaConfirmada();
    ~SequenciaConfirmada();
    SequenciaConfirmada(const SequenciaConfirmada&) = delete;
    SequenciaConfirmada& operator=(const SequenciaConfirmada&) = delete;
};

} // namespace plataforma
