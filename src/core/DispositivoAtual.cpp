#include "core/DispositivoAtual.h"

#include "platform/Estado.h"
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

int32_t ModeloAtual = 0;
int32_t VersaoAtual = 0;
int32_t FirmwareAtual = 0;
int32_t NSerieAtual = 0;
QString IPAtual;
QString DescricaoAtual;
int32_t EnderecoAtual = 0;
int32_t EnderecoCadastro = 0;
int32_t IAAtual = 0;
uint8_t GravacaoAtual = 0;
uint8_t CanaisMMAtual[10] = {};
int32_t CanaisMMNGAtual[20] = {};
float TPAtual = 0;
float TCAtual = 0;
int32_t KEAtual = 0;
int32_t TIAtual = 0;
int32_t TipoLigacao = 0;
float FCAtual = 0;

namespace {
uint64_t selecoes = 0;

plataforma::RegistroReset reset([] {
    ModeloAtual = VersaoAtual = FirmwareAtual = NSerieAtual = 0;
    IPAtual.clear();
    DescricaoAtual.clear();
    EnderecoAtual = EnderecoCadastro = 0;
    IAAtual = 0;
    GravacaoAtual = 0;
    std::memset(CanaisMMAtual, 0, sizeof CanaisMMAtual);
    std::memset(CanaisMMNGAtual, 0, sizeof CanaisMMNGAtual);
    TPAtual = TCAtual = FCAtual = 0;
    KEAtual = TIAtual = TipoLigacao = 0;
    selecoes = 0;
});
} // namespace

uint64_t SelecoesDispositivo() { return selecoes; }
namespace {

constexpr const char* kMarcaDispositivo = "xelSelecaoDispositivo";
constexpr const char* kDispositivoAtual = "xelDispositivoAtual";
constexpr const char* kSegueDispositivo = "xelSegueDispositivo";
constexpr const char* kSemDispositivo = "xelSemDispositivo";
constexpr const char* kFechadaComDispositivo = "xelFechadaComDispositivo";

// A window's device commands, and those of them the last device change greyed.
struct ComandosJanela {
    QPointer<QWidget> janela;
    std::vector<QPointer<QWidget>> comandos;
    std::vector<QPointer<QWidget>> acinzentados;
};
std::vector<ComandosJanela> comandosJanelas;

// The marks of windows left on screen by an earlier run of the state (a test before) name
// selections of that run: they go with it.
plataforma::RegistroReset resetComandos([] {
    for (ComandosJanela& c : comandosJanelas)
        for (const QPointer<QWidget>& w : std::exchange(c.acinzentados, {}))
            if (w)
                w->setEnabled(true);
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        for (QWidget* w : QApplication::topLevelWidgets()) {
            w->setProperty(kMarcaDispositivo, QVariant());
            w->setProperty(kFechadaComDispositivo, QVariant());
        }
});

// A window that does not take the device it shows when shown.
bool SemMarca(const QObject* janela) {
    return janela->property(kDispositivoAtual).toBool() || janela->property(kSegueDispositivo).toBool() ||
           janela->property(kSemDispositivo).toBool();
}

void Marcar(QObject* janela) {
    janela->setProperty(kMarcaDispositivo, QVariant::fromValue<qulonglong>(selecoes));
    janela->setProperty(kFechadaComDispositivo, QVariant());
    for (ComandosJanela& c : comandosJanelas)
        if (c.janela == janela)
            for (const QPointer<QWidget>& w : std::exchange(c.acinzentados, {}))
                if (w)
                    w->setEnabled(true);
}

// Every window shown, whichever way and by whom, lays out the current device. Menus, tool
// tips and other pop-ups belong to the window they open from.
class MarcarAoMostrar final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override {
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

void NovaSelecaoDispositivo() {
    ++selecoes;
    // An open window still shows the previous device: what it commands waits for the next.
    for (ComandosJanela& c : comandosJanelas) {
        if (!c.janela || !c.janela->isVisible())
            continue;
        for (const QPointer<QWidget>& w : c.comandos)
            if (w && w->isEnabled()) {
                w->setEnabled(false);
                c.acinzentados.push_back(w);
            }
    }
}

void ComandosDoDispositivo(QWidget* janela, std::initializer_list<QWidget*> comandos) {
    if (!janela)
        return;
    std::erase_if(comandosJanelas, [](const ComandosJanela& c) { return !c.janela; });
    ComandosJanela c{janela, {}, {}};
    for (QWidget* w : comandos)
        c.comandos.emplace_back(w);
    comandosJanelas.push_back(std::move(c));
}

void NovaSelecaoDispositivo(int32_t serie, const QString& ip) {
    if (serie != NSerieAtual || ip != IPAtual)
        NovaSelecaoDispositivo();
}

void HabilitarComandoDoDispositivo(QWidget* comando) {
    if (!comando)
        return;
    for (ComandosJanela& c : comandosJanelas) {
        if (!c.janela || std::find(c.comandos.begin(), c.comandos.end(), comando) == c.comandos.end())
            continue;
        const std::optional<uint64_t> mostrado = SelecaoDoClique(c.janela);
        if (mostrado && *mostrado != selecoes) {
            // Its window still shows the previous device: greyed with its other commands
            // until the window is marked again.
            if (std::find(c.acinzentados.begin(), c.acinzentados.end(), comando) == c.acinzentados.end())
                c.acinzentados.emplace_back(comando);
            comando->setEnabled(false);
            return;
        }
    }
    comando->setEnabled(true);
}

void FecharComODispositivo(QWidget* janela) {
    if (!janela)
        return;
    if (janela->isVisible())
        janela->setProperty(kFechadaComDispositivo, true);
    janela->close();
}

bool FechadaComODispositivo(const QWidget* janela) {
    return janela && !janela->isVisible() && janela->property(kFechadaComDispositivo).toBool();
}

void JanelaMostraDispositivo(QWidget* janela) {
    if (janela)
        Marcar(janela);
}

void MostrarParaODispositivo(QWidget* janela) {
    JanelaMostraDispositivo(janela);
    plataforma::MostrarNaFrente(janela);
}

void JanelaDoDispositivoAtual(QObject* janela) {
    if (janela)
        janela->setProperty(kDispositivoAtual, true);
}

void JanelaSegueDispositivo(QObject* janela) {
    if (janela)
        janela->setProperty(kSegueDispositivo, true);
}

void SemDispositivo(QObject* objeto) {
    if (objeto)
        objeto->setProperty(kSemDispositivo, true);
}

bool FalaSemDispositivo(const QObject* objeto) {
    for (const QObject* o = objeto; o; o = o->parent())
        if (o->property(kSemDispositivo).toBool())
            return true;
    return false;
}

std::optional<uint64_t> SelecaoDoClique(const QObject* objeto, uint64_t atual) {
    // The nearest window among the object's parents (a menu item's, a button's) that says.
    for (const QObject* o = objeto; o; o = o->parent()) {
        if (o->property(kSemDispositivo).toBool() || o->property(kSegueDispositivo).toBool())
            return std::nullopt;
        if (o->property(kDispositivoAtual).toBool())
            return atual;
        const QVariant marca = o->property(kMarcaDispositivo);
        if (marca.isValid())
            return marca.toULongLong();
    }
    return atual;
}

std::optional<uint64_t> SelecaoDoClique(const QObject* objeto) { return SelecaoDoClique(objeto, selecoes); }
