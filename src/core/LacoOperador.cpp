#include "core/LacoOperador.h"

#include "core/DispositivoAtual.h"
#include "core/Requisicoes.h"
#include "platform/Controles.h"
#include "platform/Dialogos.h"
#include "platform/Estado.h"
#include "platform/Eventos.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace {

// The loop holding the line: its record and the device changes counted when it started, at
// the depth of our actions where its own requests are made.
struct LacoQueSegura {
    LacoDoOperador laco;
    DispositivoDoLaco dispositivo;
    // Its window, when it has one: the loop holds the line while that window is on screen.
    // Once it has closed the loop only returns, sending nothing more (a click meanwhile waits
    // for it, under the wait cursor).
    QPointer<QWidget> janela;
    bool temJanela;
    std::unique_ptr<QObject> vigia;
    // Its scope has ended and it waits to go on from the event loop below (ContinuarAbaixo):
    // it holds the line, but no loop of it is on the stack. `retomada` tells one wait apart
    // from a later one.
    bool suspenso = false;
    uint64_t retomada = 0;
    // Told to stop: it returns within the request it is in, and no longer holds the line.
    bool parando = false;
    // Told to stop while off the stack: it stops as it goes on.
    bool pararAoRetomar = false;
};
std::optional<LacoQueSegura> lacoNaLinha;
uint64_t retomadas = 0;

// Who follows the record, each while its owner lives.
struct Seguidor {
    QPointer<QObject> dono;
    std::function<void()> aoMudar;
};
std::vector<Seguidor> seguidores;

// The key the answers to the clicks a loop refuses share while one is on its way.
const char chaveResposta = 0;

bool Segurando() {
    return lacoNaLinha && !lacoNaLinha->parando &&
           (!lacoNaLinha->temJanela || (lacoNaLinha->janela && lacoNaLinha->janela->isVisible()));
}

// Every change of who holds the line is told to the followers; a loop that starts holding it
// answers the commands already waiting, which would otherwise wait for its end.
void Anunciar() {
    std::erase_if(seguidores, [](const Seguidor& s) { return !s.dono; });
    // A copy: a follower may subscribe another meanwhile.
    const std::vector<Seguidor> copia = seguidores;
    for (const Seguidor& s : copia)
        if (s.dono && s.aoMudar)
            s.aoMudar();
    if (Segurando())
        ResponderComandosEmEspera();
}

// The loop's window shown or hidden changes whether it holds the line: announced.
class VigiaJanelaDoLaco final : public QObject {
protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        if (evento->type() == QEvent::Show || evento->type() == QEvent::Hide)
            Anunciar();
        return QObject::eventFilter(objeto, evento);
    }
};

void Encerrar() {
    DefinirDispositivoDoLaco(nullptr);
    lacoNaLinha.reset();
    Anunciar();
}

const bool respostaDefinida = [] {
    DefinirRespostaDoLaco(&RecusadoPeloLaco);
    return true;
}();

plataforma::RegistroReset reset([] {
    DefinirDispositivoDoLaco(nullptr);
    lacoNaLinha.reset();
});

} // namespace

LacoEmCurso::LacoEmCurso(const char* oque) : recusado_(LacoNaPilha()) {
    if (recusado_)
        return;
    EntrarLacoNaPilha();
    plataforma::ConferirForaDeRequisicao(oque);
}

LacoEmCurso::LacoEmCurso(const char* oque, LacoDoOperador naLinha) : recusado_(LacoNaPilha()) {
    // While a loop waits to go on from below, only that loop starts: it holds the line.
    const bool retomando = lacoNaLinha && lacoNaLinha->suspenso;
    if (!recusado_ && retomando && lacoNaLinha->laco.janela != naLinha.janela)
        recusado_ = true;
    if (recusado_)
        return;
    EntrarLacoNaPilha();
    plataforma::ConferirForaDeRequisicao(oque);
    naLinha_ = true;
    auto* janela = qobject_cast<QWidget*>(const_cast<QObject*>(naLinha.janela));
    bool pararJa = false;
    if (retomando) {
        // The same loop going on: the device it was first started for stays its device.
        pararJa = std::exchange(lacoNaLinha->pararAoRetomar, false);
        lacoNaLinha->laco = std::move(naLinha);
        lacoNaLinha->dispositivo.profundidade = ProfundidadeAcoes();
        lacoNaLinha->suspenso = false;
        lacoNaLinha->parando = false;
    } else {
        lacoNaLinha.emplace(LacoQueSegura{std::move(naLinha), {SelecoesDispositivo(), ProfundidadeAcoes()}, janela,
                                          janela != nullptr, nullptr});
        if (janela) {
            lacoNaLinha->vigia = std::make_unique<VigiaJanelaDoLaco>();
            janela->installEventFilter(lacoNaLinha->vigia.get());
        }
    }
    DefinirDispositivoDoLaco(lacoNaLinha->laco.doAtual ? &lacoNaLinha->dispositivo : nullptr);
    // Going on changes nothing the followers see; asked to stop meanwhile, it stops now.
    if (pararJa)
        PararLacoNaLinha();
    else if (retomando)
        ResponderComandosEmEspera();
    else
        Anunciar();
}

void LacoEmCurso::ContinuarAbaixo(std::function<void()> retomar) {
    if (naLinha_ && lacoNaLinha && retomar)
        retomar_ = std::move(retomar);
}

LacoEmCurso::~LacoEmCurso() {
    if (recusado_)
        return;
    if (naLinha_ && lacoNaLinha) {
        if (retomar_) {
            // Nothing of it runs until it goes on: its requests need no check meanwhile, and its
            // way to stop may refer to the scope that has just ended.
            DefinirDispositivoDoLaco(nullptr);
            lacoNaLinha->laco.parar = {};
            lacoNaLinha->suspenso = true;
            const uint64_t retomada = lacoNaLinha->retomada = ++retomadas;
            // Ends the record when the loop has not taken it over, whether `retomar` ran or not.
            class Fim {
            public:
                explicit Fim(uint64_t r) : retomada_(r) {}
                ~Fim() {
                    if (lacoNaLinha && lacoNaLinha->suspenso && lacoNaLinha->retomada == retomada_)
                        Encerrar();
                }
                Fim(const Fim&) = delete;
                Fim& operator=(const Fim&) = delete;

            private:
                uint64_t retomada_;
            };
            auto fim = std::make_shared<Fim>(retomada);
            ExecutarComando([fim, retomar = std::move(retomar_)] { retomar(); }, lacoNaLinha->janela.data(),
                            ParaDispositivo::Atual);
        } else {
            Encerrar();
        }
    }
    SairLacoNaPilha();
}

bool LacoEmAndamento() { return LacoNaPilha(); }

const LacoDoOperador* LacoNaLinha() { return Segurando() ? &lacoNaLinha->laco : nullptr; }

bool LacoNaLinhaVigente() {
    return !lacoNaLinha || lacoNaLinha->suspenso || !lacoNaLinha->laco.doAtual ||
           SelecoesDispositivo() == lacoNaLinha->dispositivo.selecoes;
}

bool PassoDoLacoNaLinha(const QObject* janela) {
    return janela && lacoNaLinha && !lacoNaLinha->suspenso && lacoNaLinha->laco.janela == janela && LacoNaPilha();
}

void PararLacoNaLinha() {
    if (lacoNaLinha && lacoNaLinha->suspenso) {
        lacoNaLinha->pararAoRetomar = true;
        if (!std::exchange(lacoNaLinha->parando, true))
            Anunciar();
        return;
    }
    if (lacoNaLinha && lacoNaLinha->laco.parar) {
        const std::function<void()> parar = lacoNaLinha->laco.parar;
        parar();
        LacoNaLinhaParando();
    }
}

void LacoNaLinhaParando() {
    if (!lacoNaLinha || lacoNaLinha->suspenso || lacoNaLinha->parando)
        return;
    lacoNaLinha->parando = true;
    Anunciar();
}

void AoMudarLacoNaLinha(QObject* dono, std::function<void()> aoMudar) {
    if (dono)
        seguidores.push_back({dono, std::move(aoMudar)});
}

bool RecusadoPeloLaco(const QObject* controle) {
    if (!Segurando())
        return false;
    // A control of a window not on screen was not clicked by the operator: nothing to answer.
    QWidget* pai = plataforma::JanelaVisivelDoControle(controle);
    if (controle && !pai)
        return false;
    // The loop's own window commands it: its clicks are not this answer's.
    if (const QObject* dona = lacoNaLinha->laco.janela)
        for (const QObject* o = controle; o; o = o->parent())
            if (o == dona)
                return false;
    // Shown outside any request (between two of the loop's, which waits for the operator's
    // OK), and never inside the stack of a window closed during its loop, whose boxes are not
    // shown: once that has left.
    QuandoPuderResponder(
        [aviso = lacoNaLinha->laco.aviso, pai = QPointer<QWidget>(pai)] {
            plataforma::Mensagem(pai && pai->isVisible() ? pai.data() : nullptr, QStringLiteral("Atenção"), aviso,
                                 plataforma::Icone::Aviso);
        },
        &chaveResposta);
    return true;
}
