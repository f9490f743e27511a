#include "core/DispositivoAtual.h"

#include "platform/Estado.h"

#include <QEvent>
#include <QVariant>
#include <QWidget>

#include <cstring>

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
void NovaSelecaoDispositivo() { ++selecoes; }

namespace {

constexpr const char* kMarcaDispositivo = "xelSelecaoDispositivo";
constexpr const char* kSegueDispositivo = "xelSegueDispositivo";

// A marked window shown again, whichever way, lays out the current device.
class RemarcarAoMostrar final : public QObject {
protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        if (evento->type() == QEvent::Show && !evento->spontaneous())
            objeto->setProperty(kMarcaDispositivo, QVariant::fromValue<qulonglong>(selecoes));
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
    janela->setProperty(kMarcaDispositivo, QVariant::fromValue<qulonglong>(selecoes));
    janela->removeEventFilter(Remarcador());
    janela->installEventFilter(Remarcador());
}

void JanelaSegueDispositivo(QWidget* janela) {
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
