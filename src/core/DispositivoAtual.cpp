/*
 * Holds the record of the current device and ties windows to the device whose data they show. A
 * changed record arrives through TornarAtual, which, when the identity differs, counts the
 * selection, greys or restores device commands and then runs the subscribers. An application-wide
 * filter stamps windows with the current identity as they are shown, and DispositivoDoClique later
 * reads that stamp back from a clicked object. Conversation scopes let a running procedure keep
 * its own device while the current one changes underneath.
 */
#include "core/DispositivoAtual.h"

#include "platform/Estado.h"
#include "platform/Eventos.h"
#include "platform/JanelaAoLado.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace {
Dispositivo atual;
uint64_t selecoes = 0;
} // namespace

// These references are bound once to the fields of `atual`, so a new device has to be assigned
// into that same object. Readers see the new values at once, without asking again.
const int32_t& ModeloAtual = atual.Modelo;
const int32_t& VersaoAtual = atual.Versao;
const int32_t& FirmwareAtual = atual.Firmware;
const int32_t& NSerieAtual = atual.NSerie;
const QString& IPAtual = atual.IP;
const QString& DescricaoAtual = atual.Descricao;
const int32_t& EnderecoAtual = atual.Endereco;
const int32_t& EnderecoCadastro = atual.EnderecoCadastro;
const int32_t& IAAtual = atual.IA;
const uint8_t& GravacaoAtual = atual.Gravacao;
const uint8_t (&CanaisMMAtual)[10] = atual.CanaisMM;
const int32_t (&CanaisMMNGAtual)[20] = atual.CanaisMMNG;
const float& TPAtual = atual.TP;
const float& TCAtual = atual.TC;
const int32_t& KEAtual = atual.KE;
const int32_t& TIAtual = atual.TI;
const int32_t& TipoLigacao = atual.TipoLigacao;
const float& FCAtual = atual.FC;
const uint8_t (&RecursosDispositivo)[kQuantidadeRecursos] = atual.Recursos;

namespace {
ConversaCom* conversa = nullptr;
std::optional<IdentidadeDispositivo> pedido;

// Assigns the record directly instead of through TornarAtual, so no subscriber runs; the
// subscriptions themselves stay.
plataforma::RegistroReset reset([] {
    atual = Dispositivo{};
    selecoes = 0;
    conversa = nullptr;
    pedido.reset();
});
} // namespace

void PedirDispositivo(const std::optional<IdentidadeDispositivo>& p) { pedido = p; }
const std::optional<IdentidadeDispositivo>& DispositivoPedido() { return pedido; }

const Dispositivo& DispositivoAtual() { return atual; }

uint64_t SelecoesDispositivo() { return selecoes; }
namespace {

constexpr const char* kMarcaSerie = "xelMarcaSerie";
constexpr const char* kMarcaIP = "xelMarcaIP";
constexpr const char* kDispositivoAtual = "xelDispositivoAtual";
constexpr const char* kSegueDispositivo = "xelSegueDispositivo";
constexpr const char* kSemDispositivo = "xelSemDispositivo";
constexpr const char* kFechadaComDispositivo = "xelFechadaComDispositivo";
constexpr const char* kFechadaPelaTroca = "xelFechadaPelaTroca";

// A window's device commands, and those of them a change of device greyed.
struct ComandosJanela {
    // Guarded pointers, because a window or button may be destroyed while its entry is still
    // listed; they then read as null and are skipped.
    QPointer<QWidget> janela;
    std::vector<QPointer<QWidget>> comandos;
    std::vector<QPointer<QWidget>> acinzentados;
};
std::vector<ComandosJanela> comandosJanelas;

// Enables only what was greyed here, so a command disabled for another reason stays disabled. The
// list is emptied as it is taken, which makes a second call do nothing.
void Devolver(ComandosJanela& c) {
    for (const QPointer<QWidget>& w : std::exchange(c.acinzentados, {}))
        if (w)
            w->setEnabled(true);
}

// The marks of windows left on screen by an earlier run of the state (a test before) name
// devices of that run: they go with it.
plataforma::RegistroReset resetComandos([] {
    for (ComandosJanela& c : comandosJanelas)
        Devolver(c);
    // Without a widget application there are no top-level windows to walk. kFechadaPelaTroca may
    // stay behind, since it is read only together with kFechadaComDispositivo.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        for (QWidget* w : QApplication::topLevelWidgets()) {
            w->setProperty(kMarcaSerie, QVariant());
            w->setProperty(kMarcaIP, QVariant());
            w->setProperty(kFechadaComDispositivo, QVariant());
        }
});

// A window that does not take the device it shows when shown.
bool SemMarca(const QObject* janela) {
    return janela->property(kDispositivoAtual).toBool() || janela->property(kSegueDispositivo).toBool() ||
           janela->property(kSemDispositivo).toBool();
}

std::optional<IdentidadeDispositivo> Marca(const QObject* janela) {
    const QVariant serie = janela->property(kMarcaSerie);
    // Validity, not value, tells a marked window: serial number 0 is still a mark.
    if (!serie.isValid())
        return std::nullopt;
    return IdentidadeDispositivo{serie.toInt(), janela->property(kMarcaIP).toString()};
}

// Stamps the current identity and drops the closing marks of an earlier showing. The window's
// commands come back because it now shows the current device.
void Marcar(QObject* janela) {
    janela->setProperty(kMarcaSerie, atual.NSerie);
    janela->setProperty(kMarcaIP, atual.IP);
    janela->setProperty(kFechadaComDispositivo, QVariant());
    janela->setProperty(kFechadaPelaTroca, QVariant());
    for (ComandosJanela& c : comandosJanelas)
        if (c.janela == janela)
            Devolver(c);
}

// The device an open window with device commands shows is no longer current: they grey; it is
// current again: they come back.
void ReverComandos() {
    const IdentidadeDispositivo agora = atual.Identidade();
    for (ComandosJanela& c : comandosJanelas) {
        if (!c.janela)
            continue;
        const std::optional<IdentidadeDispositivo> mostrado = Marca(c.janela);
        if (mostrado && *mostrado == agora) {
            Devolver(c);
            continue;
        }
        // A hidden window is left alone; being marked when next shown would give its commands back
        // anyway.
        if (!c.janela->isVisible())
            continue;
        // Recording only enabled commands keeps a second change from listing them twice: going
        // from device A to B greys them, B to C adds nothing, and a return to A restores them.
        for (const QPointer<QWidget>& w : c.comandos)
            if (w && w->isEnabled()) {
                w->setEnabled(false);
                c.acinzentados.push_back(w);
            }
    }
}

// Every window shown, whichever way and by whom, lays out the current device. Menus, tool
// tips and other pop-ups belong to the window they open from.
class MarcarAoMostrar final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        // Spontaneous show events come from the window system, as when a minimised window is
        // restored; the contents are still those of the earlier device, so the mark must not move.
        // Returning false lets the event go on to the widget.
        if (evento->type() != QEvent::Show || evento->spontaneous() || !objeto->isWidgetType())
            return false;
        const auto* w = static_cast<const QWidget*>(objeto);
        const Qt::WindowType tipo = w->windowType();
        if (w->isWindow() && (tipo == Qt::Window || tipo == Qt::Dialog || tipo == Qt::Sheet) && !SemMarca(w))
            Marcar(objeto);
        return false;
    }
};

// One filter for the whole application, from the moment it exists.
void InstalarMarcacao() {
    QCoreApplication* app = QCoreApplication::instance();
    app->installEventFilter(new MarcarAoMostrar(app));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(InstalarMarcacao)

namespace {
std::vector<std::function<void()>>& AvisosDeTroca() {
    // Built on the first call, so code in another file may subscribe during static initialisation,
    // whatever the order.
    static std::vector<std::function<void()>> avisos;
    return avisos;
}
} // namespace

// Subscribers run in the order they were added and are never removed, so whatever a callback
// captures must last as long as changes can happen.
void AoTrocarDispositivo(std::function<void()> aviso) { AvisosDeTroca().push_back(std::move(aviso)); }

void TornarAtual(const Dispositivo& d) {
    if (&d == &atual)
        return;
    // Compared before the assignment overwrites the old identity. With the same identity the
    // fields are refreshed silently; otherwise subscribers run last and find the record, the count
    // and the commands already updated.
    const bool outro = d.Identidade() != atual.Identidade();
    atual = d;
    if (!outro)
        return;
    // Changes from A to B and back to A add 2, so a caller that kept the earlier count notices
    // them although the identity is the same again.
    ++selecoes;
    ReverComandos();
    for (const auto& aviso : AvisosDeTroca())
        aviso();
}

void AtualizarAtual(const std::function<void(Dispositivo&)>& mudar) {
    // The edit is made on a copy so that TornarAtual can still compare old and new identity;
    // editing `atual` in place would hide a change.
    Dispositivo d = atual;
    mudar(d);
    TornarAtual(d);
}

void AlinharEnderecoCadastro() {
    AtualizarAtual([](Dispositivo& d) { d.EnderecoCadastro = d.Endereco; });
}

// ---- Conversations ------------------------------------------------------------------------

ConversaCom::ConversaCom(const Dispositivo& d)
    : dispositivo_(&d), nivel_(plataforma::Aninhamento()), anterior_(conversa) {
    // Becomes the innermost conversation, with the previous one kept for the destructor. Only the
    // address of the caller's record is held, so that record must outlive the scope.
    conversa = this;
}

ConversaCom::~ConversaCom() {
    // Scopes end in the reverse order of their start; one suspended meanwhile is not current.
    if (conversa == this)
        conversa = anterior_;
}

const Dispositivo& DispositivoEmConversa() {
    // Only the procedure's own code, at its depth: a handler run inside one of its waits talks
    // to the current device.
    if (conversa && conversa->nivel_ == plataforma::Aninhamento())
        return *conversa->dispositivo_;
    return atual;
}

// Suspends the conversation for the lifetime of this object, so DispositivoEmConversa answers with
// the current device even at the same depth.
SemConversa::SemConversa() : guardada_(std::exchange(conversa, nullptr)) {}

SemConversa::~SemConversa() { conversa = guardada_; }

// ---- Windows ------------------------------------------------------------------------------

void ComandosDoDispositivo(QWidget* janela, std::initializer_list<QWidget*> comandos) {
    if (!janela)
        return;
    // Entries of destroyed windows are dropped here, which keeps the list from growing as windows
    // are recreated.
    std::erase_if(comandosJanelas, [](const ComandosJanela& c) { return !c.janela; });
    ComandosJanela c{janela, {}, {}};
    for (QWidget* w : comandos)
        c.comandos.emplace_back(w);
    comandosJanelas.push_back(std::move(c));
}

void HabilitarComandoDoDispositivo(QWidget* comando) {
    if (!comando)
        return;
    for (ComandosJanela& c : comandosJanelas) {
        if (!c.janela || std::find(c.comandos.begin(), c.comandos.end(), comando) == c.comandos.end())
            continue;
        const std::optional<IdentidadeDispositivo> mostrado = DispositivoDoClique(c.janela);
        if (mostrado && *mostrado != atual.Identidade()) {
            // Its window still shows another device: greyed with its other commands until the
            // window is marked again or that device is current again.
            if (std::find(c.acinzentados.begin(), c.acinzentados.end(), comando) == c.acinzentados.end())
                c.acinzentados.emplace_back(comando);
            comando->setEnabled(false);
            return;
        }
    }
    comando->setEnabled(true);
}

void FecharComODispositivo(QWidget* janela, bool troca) {
    if (!janela)
        return;
    // Only a window still on screen is marked, so one the operator had closed earlier does not
    // count as closed with the device. The marks go on before close(), while visibility can still
    // tell the two apart.
    if (janela->isVisible()) {
        janela->setProperty(kFechadaComDispositivo, true);
        janela->setProperty(kFechadaPelaTroca, troca);
    }
    janela->close();
}

bool FechadaComODispositivo(const QWidget* janela) {
    // The visibility test also covers a window that refused to close: it carries the mark but is
    // still open.
    return janela && !janela->isVisible() && janela->property(kFechadaComDispositivo).toBool();
}

bool FechadaPelaTroca(const QWidget* janela) {
    return FechadaComODispositivo(janela) && janela->property(kFechadaPelaTroca).toBool();
}

void JanelaMostraDispositivo(QWidget* janela) {
    if (janela)
        Marcar(janela);
}

void MostrarParaODispositivo(QWidget* janela) {
    // Marked explicitly because a window already on screen gets no new show event, and the filter
    // would leave its old mark.
    JanelaMostraDispositivo(janela);
    plataforma::MostrarNaFrente(janela);
}

void JanelaDoDispositivoAtual(QObject* janela) {
    if (janela)
        janela->setProperty(kDispositivoAtual, true);
}

// Like JanelaDoDispositivoAtual, this keeps the window from being marked when shown, but a click
// in it yields no device at all rather than the current one.
void JanelaSegueDispositivo(QObject* janela) {
    if (janela)
        janela->setProperty(kSegueDispositivo, true);
}

void SemDispositivo(QObject* objeto) {
    if (objeto)
        objeto->setProperty(kSemDispositivo, true);
}

bool FalaSemDispositivo(const QObject* objeto) {
    // Climbs the parents, so marking a window or panel covers the controls inside it. Windows that
    // merely follow the device do not count here.
    for (const QObject* o = objeto; o; o = o->parent())
        if (o->property(kSemDispositivo).toBool())
            return true;
    return false;
}

std::optional<IdentidadeDispositivo> DispositivoDoClique(const QObject* objeto, const IdentidadeDispositivo& atualAgora) {
    // The nearest window among the object's parents (a menu item's, a button's) that says.
    for (const QObject* o = objeto; o; o = o->parent()) {
        // At each level the flags are tested before the mark, so they win over a stamp on the same
        // object. A button in a dialog marked 1001 answers 1001 even if the dialog's parent window
        // is marked 1002. Empty means there is no device to hold the click to.
        if (o->property(kSemDispositivo).toBool() || o->property(kSegueDispositivo).toBool())
            return std::nullopt;
        if (o->property(kDispositivoAtual).toBool())
            return atualAgora;
        if (std::optional<IdentidadeDispositivo> marca = Marca(o))
            return marca;
    }
    return atualAgora;
}

std::optional<IdentidadeDispositivo> DispositivoDoClique(const QObject* objeto) {
    return DispositivoDoClique(objeto, atual.Identidade());
}
