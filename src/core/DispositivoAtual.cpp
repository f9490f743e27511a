#include "core/DispositivoAtual.h"

#include "platform/Estado.h"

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
constexpr const char* kSegueDispositivo = "xelSegueDispositivo";
constexpr const char* kFechadaComDispositivo = "xelFechadaComDispositivo";

// A window's device commands, and those of them the last device change greyed.
struct ComandosJanela {
    QPointer<QWidget> janela;
    std::vector<QPointer<QWidget>> comandos;
    std::vector<QPointer<QWidget>> acinzentados;
};
std::vector<ComandosJanela> comandosJanelas;

plataforma::RegistroReset resetComandos([] {
    for (ComandosJanela& c : comandosJanelas)
        for (const QPointer<QWidget>& w : std::exchange(c.acinzentados, {}))
            if (w)
                w->setEnabled(true);
});

void Marcar(QObject* janela) {
    janela->setProperty(kMarcaDispositivo, QVariant::fromValue<qulonglong>(selecoes));
    janela->setProperty(kFechadaComDispositivo, QVariant());
    for (ComandosJanela& c : comandosJanelas)
        if (c.janela == janela)
            for (const QPointer<QWidget>& w : std::exchange(c.acinzentados, {}))
                if (w)
                    w->setEnabled(true);
}

} // namespace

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

namespace {

// A marked window shown again, whichever way, lays out the current device.
class RemarcarAoMostrar final : public QObject {
protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        if (evento->type() == QEvent::Show && !evento->spontaneous())
            Marcar(objeto);
        return false;
    }
};

RemarcarAoMostrar* Remarcador() {
    static RemarcarAoMostrar* filtro = new RemarcarAoMostrar;
    return filtro;
}

} // namespace

void JanelaMostraDispositivo(QWidget* janela) {
    if (!janela)
        return;
    Marcar(janela);
    janela->removeEventFilter(Remarcador());
    janela->installEventFilter(Remarcador());
}

void JanelaSegueDispositivo(QObject* janela) {
    if (janela)
        janela->setProperty(kSegueDispositivo, true);
}

std::optional<uint64_t> SelecaoDoClique(const QObject* objeto) {
    // The nearest marked window among the object's parents (a menu item's, a button's).
    for (const QObject* o = objeto; o; o = o->parent()) {
        if (o->property(kSegueDispositivo).toBool())
            return std::nullopt;
        const QVariant marca = o->property(kMarcaDispositivo);
        if (marca.isValid())
            return marca.toULongLong();
    }
    return selecoes;
}
