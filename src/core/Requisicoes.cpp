#include "core/Requisicoes.h"

#include "core/Conexao.h"
#include "core/DispositivoAtual.h"
#include "core/RegrasModelo.h"
#include "platform/Controles.h"
#include "platform/Dialogos.h"
#include "platform/Estado.h"
#include "platform/Eventos.h"
#include "platform/Tempo.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMetaObject>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <bit>
#include <cstring>
#include <deque>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

uint8_t BufferRecepcao[kTamanhoBufferRecepcao] = {};
int32_t BytesRecebidos = 0;
int32_t TamanhoRespostaEsperado = 0;
uint8_t RespostaRecebida = 0;
uint8_t AbortarEspera = 0;
int32_t OrdemFloat[2] = {0, 0};
int32_t SemReordenar = 0;
int32_t AtrasoRetentativa = 0;
int32_t AtrasoReconexao = 0;

namespace {

int requisicoesEmCurso = 0;
int esperasEmCurso = 0;
bool executandoPendentes = false;
bool ultimaRecusada = false;

// The outermost request in progress, numbered from 1 (0: none), and whether its last exchange
// ended without a valid reply.
uint64_t requisicoesIniciadas = 0;
uint64_t requisicaoAtual = 0;
bool semRespostaValida = false;

// Why a deferred click no longer holds.
// JanelaFechada: its window was closed by the operator, which answers it.
enum class Descarte { Nenhum, Dispositivo, Falha, Controle, JanelaFechada };

// Actions of ours running (a click's, a command's), nested; and the selection current during
// the last pause taken without processing messages (plataforma::EsperarOcupado) by the action
// still running at `nivel`. The clicks made during that pause reach their windows only after
// it, maybe once the action has moved to another device: until the action returns, a click
// in a window that shows the current device is taken as made during the pause.
int acoesEmCurso = 0;
// Commands of the operator's running (ComandoDoOperador): their requests go out even over a
// loop whose window has closed.
int comandosDoOperador = 0;
struct PausaSemEntrada {
    IdentidadeDispositivo dispositivo;
    int nivel;
};
std::optional<PausaSemEntrada> pausaSemEntrada;

class AcaoEmCurso {
public:
    AcaoEmCurso() { ++acoesEmCurso; }
    ~AcaoEmCurso() {
        if (pausaSemEntrada && pausaSemEntrada->nivel >= acoesEmCurso)
            pausaSemEntrada.reset();
        --acoesEmCurso;
    }
    AcaoEmCurso(const AcaoEmCurso&) = delete;
    AcaoEmCurso& operator=(const AcaoEmCurso&) = delete;
};


// The device current when the input being handled was made, or the one a selection asked for
// meanwhile.
IdentidadeDispositivo DispositivoDaEntrada() {
    if (pausaSemEntrada)
        return pausaSemEntrada->dispositivo;
    return DispositivoPedido().value_or(DispositivoAtual().Identidade());
}

// What a deferred click was made for, looked at again as it would run. A control's click is
// made for the device its window shows (core/DispositivoAtual.h); an action asked without a
// control (a timer's, a window's own follow-up) for the device current when it was asked,
// unless it follows the current device whatever it is.
class Clique {
public:
    Clique(const QObject* chave, ParaDispositivo para)
        : controle_(plataforma::EhControle(chave) ? chave : nullptr), eControle_(controle_),
          janela_(plataforma::JanelaVisivelDoControle(controle_)), naJanela_(janela_),
          semDispositivo_(FalaSemDispositivo(chave)),
          requisicao_(requisicaoAtual) {
        if (para == ParaDispositivo::Atual)
            dispositivo_ = std::nullopt;
        else if (eControle_)
            dispositivo_ = DispositivoDoClique(chave, DispositivoDaEntrada());
        else if (chave)
            dispositivo_ = DispositivoDoClique(chave);
        else
            dispositivo_ = DispositivoAtual().Identidade();
    }

    // The request it waited behind has ended without a valid reply. A command that talks to
    // no device does not depend on it.
    void AoFalhar(uint64_t requisicao) {
        if (requisicao != 0 && requisicao == requisicao_ && !falhou_ && !semDispositivo_) {
            falhou_ = true;
            mensagensNaFalha_ = plataforma::MensagensMostradas();
        }
    }

    // Message boxes shown when the request it waited behind failed (when it did).
    uint64_t MensagensNaFalha() const { return mensagensNaFalha_; }

    // Why it no longer holds. A device change, or its window closed (with its device or by
    // the operator), is the reason even when the request it waited behind failed too: that
    // request was then ended by the operator's move, not by the device.
    Descarte Motivo() const {
        if (DispositivoMudou())
            return Descarte::Dispositivo;
        if (!eControle_)
            return Descarte::Nenhum;
        // Its window closed meanwhile takes it with it.
        if (naJanela_ && !(janela_ && janela_->isVisible())) {
            if (FechadaPelaTroca(janela_))
                return Descarte::Dispositivo;
            return FechadaComODispositivo(janela_) ? Descarte::Controle : Descarte::JanelaFechada;
        }
        if (falhou_)
            return Descarte::Falha;
        if (!controle_ || !plataforma::ControleAcionavel(controle_))
            return Descarte::Controle;
        return Descarte::Nenhum;
    }

    // Another device is current, or asked for by a selection that has not ended yet.
    bool DispositivoMudou() const {
        if (!dispositivo_)
            return false;
        const std::optional<IdentidadeDispositivo>& pedido = DispositivoPedido();
        return *dispositivo_ != DispositivoAtual().Identidade() || (pedido && *pedido != *dispositivo_);
    }
    bool ParaUmDispositivo() const { return dispositivo_.has_value(); }

    const QObject* Controle() const { return controle_; }

private:
    QPointer<const QObject> controle_;
    bool eControle_;
    QPointer<QWidget> janela_;   // its window, when on screen at the click
    bool naJanela_;
    bool semDispositivo_;
    std::optional<IdentidadeDispositivo> dispositivo_;
    uint64_t requisicao_;
    bool falhou_ = false;
    uint64_t mensagensNaFalha_ = 0;
};

// A click made for a device (the current one, or the one its window shows, which is current
// as it runs) talks to that device, even between the requests of a procedure that talks to
// another. One made in a window that follows a procedure's devices (a walk's), or for no
// device, runs in what that procedure talks to.
void Rodar(const std::function<void()>& acao, const Clique& clique) {
    const AcaoEmCurso emCurso;
    // A command of the operator's that let this action run is no part of it.
    const int comandosAbaixo = std::exchange(comandosDoOperador, 0);
    struct Restaurar {
        int n;
        ~Restaurar() { comandosDoOperador = n; }
    } restaurar{comandosAbaixo};
    std::optional<SemConversa> semConversa;
    if (clique.ParaUmDispositivo())
        semConversa.emplace();
    acao();
}

// Exchanges waiting for the outermost request in progress to return.
struct Pendente {
    std::function<void()> acao;
    Clique clique;
};
std::deque<Pendente> pendentes;

// Commands that open a window or start a loop, waiting for the window they were asked in to
// be driven by its own event loop again.
struct Comando {
    std::function<void()> acao;
    uint64_t quadro;        // plataforma::QuadroModalAtivo() when asked
    const QObject* chave;   // the same control asked twice waits once
    Clique clique;
};
std::deque<Comando> comandos;
bool drenoAgendado = false;

// Answers of dropped clicks not shown yet, one bit a reason; a reset forgets those on their way.
unsigned respostasPendentes = 0;
uint64_t geracaoRespostas = 0;

// A dropped click's answer on its way; or any other answer that waits for a box to be
// allowed (a command's outcome, a loop's refusal, a notice: QuandoPuderResponder), run as is.
struct RespostaDescarte {
    Descarte motivo;
    uint64_t mensagens;   // message boxes shown when the request it waited behind failed
    uint64_t geracao;
    QPointer<QWidget> janela;
    std::function<void()> resposta = {};
    const void* chave = nullptr;
};
// Answers waiting for a loop whose window has closed to leave (its message boxes are not
// shown), or for a device selection to end (the box would hold it up).
std::deque<RespostaDescarte> respostasAdiadas;
int selecoesEmCurso = 0;

// Commands waiting for the running loop's next point between two requests.
std::deque<Comando> entreRequisicoes;
bool executandoEntreRequisicoes = false;
int lacosEmCurso = 0;

// The device the running loop was started for (core/LacoOperador.h), while one that is for a
// device runs; and how the loop holding the line answers a command that would wait for it.
const DispositivoDoLaco* dispositivoDoLaco = nullptr;
bool (*respostaDoLaco)(const QObject*) = nullptr;

// A request the loop started for a device makes, at any level (each attempt, reconnect and
// connect of a wrapper), refuses itself once that device is no longer current.
bool ForaDoDispositivoDoLaco() {
    return dispositivoDoLaco && acoesEmCurso == dispositivoDoLaco->profundidade &&
           SelecoesDispositivo() != dispositivoDoLaco->selecoes;
}

// Answers waiting for a box to be allowed (QuandoPuderResponder), by key.
std::vector<const void*> chavesRespostas;

plataforma::RegistroReset reset([] {
    std::memset(BufferRecepcao, 0, sizeof BufferRecepcao);
    BytesRecebidos = 0;
    TamanhoRespostaEsperado = 0;
    RespostaRecebida = 0;
    AbortarEspera = 0;
    OrdemFloat[0] = OrdemFloat[1] = 0;
    SemReordenar = 0;
    AtrasoRetentativa = 0;
    AtrasoReconexao = 0;
    pendentes.clear();
    comandos.clear();
    entreRequisicoes.clear();
    ultimaRecusada = false;
    semRespostaValida = false;
    respostasPendentes = 0;
    respostasAdiadas.clear();
    ++geracaoRespostas;
    pausaSemEntrada.reset();
    chavesRespostas.clear();
});

QString TextoDescarte(Descarte motivo) {
    switch (motivo) {
    case Descarte::Dispositivo: return QStringLiteral("Comando não executado: o dispositivo selecionado mudou.");
    case Descarte::Falha: return QStringLiteral("Comando não executado: o dispositivo não respondeu.");
    default: return QStringLiteral("Comando não executado: o comando não está mais disponível.");
    }
}

void ObservarAninhamento();
void PostarResposta(const RespostaDescarte& r);

void Responder(const RespostaDescarte& r) {
    if (r.geracao != geracaoRespostas)
        return;
    if (plataforma::LacoDeJanelaFechada() || selecoesEmCurso > 0) {
        ObservarAninhamento();
        respostasAdiadas.push_back(r);
        return;
    }
    if (r.resposta) {
        if (r.chave)
            std::erase(chavesRespostas, r.chave);
        r.resposta();
        return;
    }
    QWidget* pai = r.janela && r.janela->isVisible() ? r.janela.data() : nullptr;
    respostasPendentes &= ~(1u << static_cast<unsigned>(r.motivo));
    if (r.motivo == Descarte::Falha && plataforma::MensagensMostradas() != r.mensagens)
        return;
    plataforma::Mensagem(pai, QStringLiteral("Atenção"), TextoDescarte(r.motivo), plataforma::Icone::Aviso);
}

// Once the stack that dropped the click has had its say, outside any request. The answer is
// about the device the click was for, whichever is current by the time it is shown.
void PostarResposta(const RespostaDescarte& r) {
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [r] { ExecutarQuandoLivre([r] { Responder(r); }, nullptr, ParaDispositivo::Atual); }, Qt::QueuedConnection);
}

// The answers that waited for a closed window's loop to leave, or for a selection to end.
void RetomarRespostas() {
    if (respostasAdiadas.empty() || plataforma::LacoDeJanelaFechada() || selecoesEmCurso > 0 ||
        !QCoreApplication::instance())
        return;
    for (const RespostaDescarte& r : std::exchange(respostasAdiadas, {}))
        PostarResposta(r);
}

// A dropped click is answered once. Behind a failed request, the failure's own message answers
// it when the command that made the request shows one; otherwise one message says why nothing
// was done. The answer comes once that command has had its say, outside any request; clicks
// dropped for the same reason before it is shown share it.
void Descartar(const Clique& clique) {
    const Descarte motivo = clique.Motivo();
    const unsigned bit = 1u << static_cast<unsigned>(motivo);
    if (motivo == Descarte::JanelaFechada || (respostasPendentes & bit) || !QCoreApplication::instance())
        return;
    respostasPendentes |= bit;
    PostarResposta({motivo, clique.MensagensNaFalha(), geracaoRespostas,
                    plataforma::JanelaVisivelDoControle(clique.Controle())});
}

// The clicks that waited behind request `requisicao`, which has just ended without a valid reply.
void FalhouRequisicao(uint64_t requisicao) {
    for (Pendente& p : pendentes)
        p.clique.AoFalhar(requisicao);
    for (std::deque<Comando>* fila : {&comandos, &entreRequisicoes})
        for (Comando& c : *fila)
            c.clique.AoFalhar(requisicao);
}

// The dialog facade and the loops ask here whether a request is in progress below them.
const bool consultaDefinida = [] {
    plataforma::DefinirConsultaRequisicao([] { return requisicoesEmCurso > 0; });
    plataforma::AoEsperarOcupado([] {
        if (acoesEmCurso > 0)
            pausaSemEntrada = PausaSemEntrada{DispositivoAtual().Identidade(), acoesEmCurso};
    });
    return true;
}();

void ExecutarPendentes() {
    if (executandoPendentes)
        return;
    executandoPendentes = true;
    while (!pendentes.empty() && requisicoesEmCurso == 0) {
        Pendente p = std::move(pendentes.front());
        pendentes.pop_front();
        if (p.clique.Motivo() == Descarte::Nenhum)
            Rodar(p.acao, p.clique);
        else
            Descartar(p.clique);
    }
    executandoPendentes = false;
}

// The loop's commands, in order, once no request is in progress; those asked meanwhile too.
void ExecutarEntreRequisicoesPendentes() {
    if (executandoEntreRequisicoes || executandoPendentes)
        return;
    executandoEntreRequisicoes = true;
    while (!entreRequisicoes.empty() && requisicoesEmCurso == 0 && lacosEmCurso > 0) {
        Comando c = std::move(entreRequisicoes.front());
        entreRequisicoes.pop_front();
        // A click in a window that has closed (or is closing) meanwhile is dropped: the
        // operator left it.
        if (plataforma::NivelQuadroModal(c.quadro) < 0)
            continue;
        if (c.clique.Motivo() == Descarte::Nenhum)
            Rodar(c.acao, c.clique);
        else
            Descartar(c.clique);
    }
    executandoEntreRequisicoes = false;
}

// Nothing of ours is on the stack above the event loop of the window the command was asked
// in: no request, no wait, no pause or dialog, no deferred exchange.
bool PodeExecutarComando(uint64_t quadro) {
    if (requisicoesEmCurso > 0 || esperasEmCurso > 0 || executandoPendentes)
        return false;
    const int nivel = plataforma::NivelQuadroModal(quadro);
    return nivel >= 0 && plataforma::Aninhamento() == nivel;
}

void DrenarComandos();

// The queue is looked at again from the event loop, never from the stack that freed it; only
// when something in it could run now, so that a wait with a command queued still sleeps.
void AgendarComandos() {
    if (drenoAgendado || !QCoreApplication::instance())
        return;
    // A command whose window has closed has nothing left to act on.
    std::erase_if(comandos, [](const Comando& c) {
        return plataforma::NivelQuadroModal(c.quadro) == plataforma::kQuadroEncerrado;
    });
    if (std::none_of(comandos.begin(), comandos.end(), [](const Comando& c) { return PodeExecutarComando(c.quadro); }))
        return;
    drenoAgendado = true;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [] {
            drenoAgendado = false;
            DrenarComandos();
        },
        Qt::QueuedConnection);
}

// Each event-processing scope that ends may free a waiting command.
void ObservarAninhamento() {
    static const bool observando = [] {
        plataforma::AoSairDeAninhamento([] {
            AgendarComandos();
            RetomarRespostas();
        });
        return true;
    }();
    (void)observando;
}

void DrenarComandos() {
    for (auto it = comandos.begin(); it != comandos.end(); ++it) {
        if (PodeExecutarComando(it->quadro)) {
            std::function<void()> acao = std::move(it->acao);
            const Clique clique = it->clique;
            comandos.erase(it);
            if (clique.Motivo() == Descarte::Nenhum)
                Rodar(acao, clique);
            else
                Descartar(clique);
            // One a turn: the next starts from the event loop again.
            AgendarComandos();
            return;
        }
    }
}

} // namespace

// ---- One request at a time --------------------------------------------------------------

// A loop whose window has closed sends nothing more: it is refused until it reaches its check.
// A command the operator gave above it runs to its end.
RequisicaoEmCurso::RequisicaoEmCurso()
    : recusada_(esperasEmCurso > 0 || (plataforma::LacoDeJanelaFechada() && comandosDoOperador == 0) ||
                (requisicoesEmCurso == 0 && !SequenciaContinua()) || ForaDoDispositivoDoLaco()) {
    ultimaRecusada = recusada_;
    if (recusada_)
        return;
    if (requisicoesEmCurso++ == 0) {
        requisicaoAtual = ++requisicoesIniciadas;
        semRespostaValida = false;
    }
}

RequisicaoEmCurso::~RequisicaoEmCurso() {
    if (recusada_)
        return;
    if (--requisicoesEmCurso == 0) {
        if (semRespostaValida)
            FalhouRequisicao(requisicaoAtual);
        requisicaoAtual = 0;
        ExecutarPendentes();
        ExecutarEntreRequisicoesPendentes();
        AgendarComandos();
    }
}

EsperaEmCurso::EsperaEmCurso() { ++esperasEmCurso; }
EsperaEmCurso::~EsperaEmCurso() { --esperasEmCurso; }

bool RequisicaoEmAndamento() { return requisicoesEmCurso > 0; }
bool EsperaEmAndamento() { return esperasEmCurso > 0; }

namespace {

// A click that would run at once is judged as one that waited: made in a window that still
// shows the previous device, it is dropped and answered.
bool RodarAgora(const std::function<void()>& acao, const Clique& clique) {
    if (clique.DispositivoMudou()) {
        Descartar(clique);
        return false;
    }
    Rodar(acao, clique);
    return true;
}

} // namespace

void ExecutarQuandoLivre(std::function<void()> acao, const QObject* controle, ParaDispositivo para) {
    if (!acao)
        return;
    Clique clique(controle, para);
    if (requisicoesEmCurso == 0 && pendentes.empty() && !executandoPendentes) {
        RodarAgora(acao, clique);
        return;
    }
    pendentes.push_back({std::move(acao), std::move(clique)});
}

void ExecutarComando(std::function<void()> acao, const QObject* chave, ParaDispositivo para) {
    if (!acao)
        return;
    Clique clique(chave, para);
    const uint64_t quadro = plataforma::QuadroModalAtivo();
    if (comandos.empty() && PodeExecutarComando(quadro)) {
        RodarAgora(acao, clique);
        return;
    }
    // A loop that holds the line answers a click that would wait for it (core/LacoOperador.h).
    if (respostaDoLaco && plataforma::EhControle(chave) && respostaDoLaco(chave))
        return;
    if (chave)
        for (const Comando& c : comandos)
            if (c.chave == chave && c.quadro == quadro)
                return;
    ObservarAninhamento();
    comandos.push_back({std::move(acao), quadro, chave, std::move(clique)});
    AgendarComandos();
}

void EntrarLacoNaPilha() { ++lacosEmCurso; }

void SairLacoNaPilha() {
    if (--lacosEmCurso > 0)
        return;
    // What the loop did not reach waits for the window it was asked in, as any command does.
    while (!entreRequisicoes.empty()) {
        comandos.push_back(std::move(entreRequisicoes.front()));
        entreRequisicoes.pop_front();
    }
    ObservarAninhamento();
    AgendarComandos();
}

bool LacoNaPilha() { return lacosEmCurso > 0; }

int ProfundidadeAcoes() { return acoesEmCurso; }

void DefinirDispositivoDoLaco(const DispositivoDoLaco* laco) { dispositivoDoLaco = laco; }

void DefinirRespostaDoLaco(bool (*responder)(const QObject*)) { respostaDoLaco = responder; }

void ResponderComandosEmEspera() {
    if (!respostaDoLaco)
        return;
    // A copy of the keys first: an answer may run events that queue or drain commands.
    std::vector<const QObject*> chaves;
    for (const Comando& c : comandos)
        if (plataforma::EhControle(c.chave))
            chaves.push_back(c.chave);
    for (const QObject* chave : chaves) {
        const auto daChave = [chave](const Comando& c) { return c.chave == chave; };
        if (std::none_of(comandos.begin(), comandos.end(), daChave) || !respostaDoLaco(chave))
            continue;
        // Looked up again: the answer may have run events meanwhile.
        const auto ainda = std::find_if(comandos.begin(), comandos.end(), daChave);
        if (ainda != comandos.end())
            comandos.erase(ainda);
    }
}

void ExecutarEntreRequisicoes(std::function<void()> acao, const QObject* chave, ParaDispositivo para) {
    if (!acao)
        return;
    if (lacosEmCurso == 0) {
        ExecutarComando(std::move(acao), chave, para);
        return;
    }
    Clique clique(chave, para);
    if (requisicoesEmCurso == 0 && !executandoPendentes && entreRequisicoes.empty()) {
        RodarAgora(acao, clique);
        return;
    }
    const uint64_t quadro = plataforma::QuadroModalAtivo();
    if (chave)
        for (const Comando& c : entreRequisicoes)
            if (c.chave == chave)
                return;
    entreRequisicoes.push_back({std::move(acao), quadro, chave, std::move(clique)});
}

ComandoDoOperador::ComandoDoOperador() { ++comandosDoOperador; }
ComandoDoOperador::~ComandoDoOperador() { --comandosDoOperador; }

void QuandoPuderResponder(std::function<void()> resposta, const void* chave) {
    if (!resposta)
        return;
    // The same answer asked again while on its way is that one.
    if (chave && std::find(chavesRespostas.begin(), chavesRespostas.end(), chave) != chavesRespostas.end())
        return;
    if (!plataforma::LacoDeJanelaFechada() && selecoesEmCurso == 0 && requisicoesEmCurso == 0) {
        resposta();
        return;
    }
    if (!QCoreApplication::instance())
        return;
    if (chave)
        chavesRespostas.push_back(chave);
    PostarResposta({Descarte::Nenhum, 0, geracaoRespostas, nullptr, std::move(resposta), chave});
}

void AvisarResultadoComando(QWidget* janela, const QString& titulo, const QString& texto, plataforma::Icone icone) {
    QuandoPuderResponder([janela = QPointer<QWidget>(janela), titulo, texto, icone] {
        plataforma::Bip();
        plataforma::Mensagem(janela && janela->isVisible() ? janela.data() : nullptr, titulo, texto, icone);
    });
}

bool ComandoImediato() { return comandos.empty() && PodeExecutarComando(plataforma::QuadroModalAtivo()); }

bool RequisicaoRecusada() { return ultimaRecusada; }

namespace {
SequenciaInterrompivel* sequenciaAtual = nullptr;
}

SelecaoEmCurso::SelecaoEmCurso() { ++selecoesEmCurso; }

SelecaoEmCurso::~SelecaoEmCurso() {
    if (--selecoesEmCurso == 0)
        RetomarRespostas();
}

SequenciaInterrompivel::SequenciaInterrompivel(std::function<bool()> continuar, std::function<void(int)> aoTentar)
    : continuar_(std::move(continuar)), aoTentar_(std::move(aoTentar)), anterior_(sequenciaAtual) {
    sequenciaAtual = this;
}

SequenciaInterrompivel::~SequenciaInterrompivel() { sequenciaAtual = anterior_; }

bool SequenciaContinua() { return !sequenciaAtual || !sequenciaAtual->continuar_ || sequenciaAtual->continuar_(); }

void SequenciaTentativa(int tentativa) {
    if (sequenciaAtual && sequenciaAtual->aoTentar_)
        sequenciaAtual->aoTentar_(tentativa);
}

// ---- Frames -----------------------------------------------------------------------------

namespace {

void Por16(QByteArray& q, int pos, int valor) {
    q[pos] = static_cast<char>((valor >> 8) & 0xFF);
    q[pos + 1] = static_cast<char>(valor & 0xFF);
}

void Por32(QByteArray& q, int pos, uint32_t valor) {
    q[pos] = static_cast<char>((valor >> 24) & 0xFF);
    q[pos + 1] = static_cast<char>((valor >> 16) & 0xFF);
    q[pos + 2] = static_cast<char>((valor >> 8) & 0xFF);
    q[pos + 3] = static_cast<char>(valor & 0xFF);
}

uint8_t Byte(const QByteArray& q, int pos) { return static_cast<uint8_t>(q.at(pos)); }

const uint8_t* Bytes(const QByteArray& q) { return reinterpret_cast<const uint8_t*>(q.constData()); }

// A frame of `tamanhoCorpo` zero bytes after its header.
QByteArray QuadroVazio(uint8_t unidade, uint8_t funcao, qsizetype tamanhoCorpo) {
    QByteArray q(8 + tamanhoCorpo, '\0');
    // Transaction id stays 0: devices may rely on it. The length's high byte is always 0.
    q[5] = static_cast<char>((2 + tamanhoCorpo) & 0xFF);
    q[6] = static_cast<char>(unidade);
    q[7] = static_cast<char>(funcao);
    return q;
}

// Request of the usual shape: a 16-bit address and a 16-bit count, written in place (these
// are the reads a polling loop repeats).
QByteArray QuadroEnderecoQuantidade(uint8_t unidade, uint8_t funcao, int endereco, int quantidade) {
    QByteArray q = QuadroVazio(unidade, funcao, 4);
    Por16(q, 8, endereco);
    Por16(q, 10, quantidade);
    return q;
}

QByteArray CorpoSerie(uint32_t serie, int extra = 0) {
    QByteArray corpo(4 + extra, '\0');
    Por32(corpo, 0, serie);
    return corpo;
}

} // namespace

QByteArray MontarQuadro(uint8_t unidade, uint8_t funcao, const QByteArray& corpo) {
    QByteArray q = QuadroVazio(unidade, funcao, corpo.size());
    std::memcpy(q.data() + 8, corpo.constData(), static_cast<size_t>(corpo.size()));
    return q;
}

QByteArray QuadroLerDiscreteInputs(uint8_t unidade, int entrada, int quantidade) {
    return QuadroEnderecoQuantidade(unidade, 2, entrada - 10001, quantidade);
}

QByteArray QuadroLerHoldingRegisters(uint8_t unidade, int registro, int quantidade) {
    return QuadroEnderecoQuantidade(unidade, 3, registro - 40001, quantidade);
}

QByteArray QuadroLerInputRegisters(uint8_t unidade, int registro, int quantidade) {
    return QuadroEnderecoQuantidade(unidade, 4, registro - 30001, quantidade);
}

QByteArray QuadroEscreverCoil(uint8_t unidade, int coil, int ligar) {
    QByteArray corpo(4, '\0');
    Por16(corpo, 0, coil - 1);
    corpo[2] = static_cast<char>(ligar == 1 ? 0xFF : 0x00);
    return MontarQuadro(unidade, 5, corpo);
}

QByteArray QuadroEscreverRegister(uint8_t unidade, int registro, const uint8_t* dados) {
    QByteArray corpo(4, '\0');
    Por16(corpo, 0, registro - 40001);
    corpo[2] = static_cast<char>(dados[0]);
    corpo[3] = static_cast<char>(dados[1]);
    return MontarQuadro(unidade, 6, corpo);
}

QByteArray QuadroLerExceptionStatus(uint8_t unidade) { return MontarQuadro(unidade, 7, {}); }

QByteArray QuadroEscreverRegisters(uint8_t unidade, int registro, int quantidade, const uint8_t* dados) {
    const int bytes = 2 * quantidade;
    QByteArray corpo(5 + bytes, '\0');
    Por16(corpo, 0, registro - 40001);
    Por16(corpo, 2, quantidade);
    corpo[4] = static_cast<char>(bytes & 0xFF);
    if (bytes > 0)
        std::memcpy(corpo.data() + 5, dados, static_cast<size_t>(bytes));
    return MontarQuadro(unidade, 16, corpo);
}

QByteArray QuadroLerSlaveId(uint8_t unidade) { return MontarQuadro(unidade, 17, {}); }

QByteArray QuadroLerFileRecord(uint8_t unidade, int arquivo, int registro, int tamanho) {
    QByteArray corpo(8, '\0');
    corpo[0] = 7;   // byte count of the sub-request
    corpo[1] = 6;   // reference type
    Por16(corpo, 2, arquivo);
    Por16(corpo, 4, registro);
    Por16(corpo, 6, tamanho);
    return MontarQuadro(unidade, 20, corpo);
}

QByteArray QuadroDefinirEnderecoPorSerie(uint32_t serie, uint8_t novaUnidade) {
    QByteArray corpo = CorpoSerie(serie, 1);
    corpo[4] = static_cast<char>(novaUnidade);
    return MontarQuadro(0, 0x42, corpo);
}

QByteArray QuadroLerBlocoRegistros(uint8_t unidade, uint8_t referencia, uint8_t arquivo, int inicio,
                                   uint8_t flag, int quantidade) {
    QByteArray corpo(8, '\0');
    corpo[0] = 7;
    corpo[1] = static_cast<char>(referencia);
    corpo[2] = static_cast<char>(arquivo);
    Por16(corpo, 3, inicio);
    corpo[5] = static_cast<char>(flag);
    Por16(corpo, 6, quantidade);
    return MontarQuadro(unidade, 0x64, corpo);
}

QByteArray QuadroLerEnderecoPorSerie(uint32_t serie) { return MontarQuadro(0, 0x71, CorpoSerie(serie)); }
QByteArray QuadroLerPartidasPorSerie(uint32_t serie) { return MontarQuadro(0, 0x75, CorpoSerie(serie)); }
QByteArray QuadroLerIdentificacaoPorSerie(uint32_t serie) { return MontarQuadro(0, 0x76, CorpoSerie(serie)); }

QByteArray QuadroLerParametroPorSerie(uint32_t serie, uint8_t item, uint8_t quantidade) {
    QByteArray corpo = CorpoSerie(serie, 2);
    corpo[4] = static_cast<char>(item);
    corpo[5] = static_cast<char>(quantidade);
    return MontarQuadro(0, 0x79, corpo);
}

QByteArray QuadroBloco(int seletor, const uint8_t* dados, int tamanho, int enviado) {
    const int pedaco = std::min(tamanho - enviado, 200);
    QByteArray corpo;
    if (enviado == 0) {
        const int total = tamanho + 12;
        const uint32_t ajustado = static_cast<uint32_t>((tamanho + 3) / 4 * 4 + 4);
        corpo = QByteArray(16 + pedaco, '\0');
        corpo[0] = static_cast<char>(seletor);
        Por16(corpo, 1, total);
        corpo[3] = static_cast<char>((pedaco + 12) & 0xFF);
        corpo[4] = static_cast<char>(0xF1);
        corpo[5] = static_cast<char>(0xF1);
        corpo[6] = 0x01;
        corpo[7] = 0x00;
        // Size and length of the block header are little-endian.
        for (int i = 0; i < 4; ++i)
            corpo[8 + i] = static_cast<char>((ajustado >> (8 * i)) & 0xFF);
        corpo[12] = static_cast<char>(seletor);
        corpo[13] = 0x00;
        corpo[14] = static_cast<char>(tamanho & 0xFF);
        corpo[15] = static_cast<char>((tamanho >> 8) & 0xFF);
        std::memcpy(corpo.data() + 16, dados, static_cast<size_t>(pedaco));
    } else {
        corpo = QByteArray(4 + pedaco, '\0');
        corpo[0] = static_cast<char>(seletor);
        corpo[3] = static_cast<char>(pedaco);
        std::memcpy(corpo.data() + 4, dados + enviado, static_cast<size_t>(pedaco));
    }
    return MontarQuadro(0, 0x7B, corpo);
}

// ---- Reply checks -----------------------------------------------------------------------

namespace {

bool CabecalhoZerado(const uint8_t* r) { return r[0] == 0 && r[1] == 0 && r[2] == 0 && r[3] == 0 && r[4] == 0; }

bool MesmaSerie(const uint8_t* r, const QByteArray& quadro) {
    return std::memcmp(r + 8, quadro.constData() + 8, 4) == 0;
}

// `bytes` data bytes from `inicio` of the reply, when they all belong to it and fit the buffer.
bool CopiarDados(const uint8_t* r, int tamanho, int inicio, int bytes, uint8_t* buffer, int capacidade) {
    if (bytes < 0 || inicio + bytes > tamanho || bytes > capacidade)
        return false;
    if (bytes > 0)
        std::memcpy(buffer, r + inicio, static_cast<size_t>(bytes));
    return true;
}

} // namespace

int32_t DecodificarExcecao(const uint8_t* resposta, int tamanho, const uint8_t* requisicao) {
    if (tamanho < 8)
        return kSemResposta;
    if ((resposta[7] & 0x80) == 0)
        return 1;
    if ((resposta[7] & 0x7F) != requisicao[7] || tamanho < 9)
        return kSemResposta;
    switch (resposta[8]) {
    case 1: return kExcecaoFuncaoIlegal;
    case 2: return kExcecaoEnderecoIlegal;
    default: return kExcecaoOutra;
    }
}

int32_t ConferirDiscreteInputs(const uint8_t* r, int n, const QByteArray& quadro, uint8_t* buffer,
                               int capacidade) {
    if (n < 8 || r[6] != Byte(quadro, 6))
        return kSemResposta;
    const int32_t excecao = DecodificarExcecao(r, n, Bytes(quadro));
    if (excecao != 1)
        return excecao;
    if (r[7] != 2 || n < 9)
        return kSemResposta;
    return CopiarDados(r, n, 9, r[8], buffer, capacidade) ? r[8] : kSemResposta;
}

int32_t ConferirHoldingRegisters(const uint8_t* r, int n, const QByteArray& quadro, uint8_t* buffer,
                                 int capacidade) {
    if (n < 8 || !CabecalhoZerado(r) || r[6] != Byte(quadro, 6))
        return kSemResposta;
    const int32_t excecao = DecodificarExcecao(r, n, Bytes(quadro));
    if (excecao != 1)
        return excecao;
    if (r[7] != 3 || n < 9)
        return kSemResposta;
    return CopiarDados(r, n, 9, r[8], buffer, capacidade) ? r[8] / 2 : kSemResposta;
}

int32_t ConferirInputRegisters(const uint8_t* r, int n, const QByteArray& quadro, int modelo, int versao,
                               uint8_t* buffer, int capacidade) {
    const int quantidade = (Byte(quadro, 10) << 8) | Byte(quadro, 11);
    const int bytes = 2 * quantidade;
    if (n < 9 || !CabecalhoZerado(r) || r[6] != Byte(quadro, 6) || (r[7] & 0x0F) != 4 || r[8] != bytes)
        return kSemResposta;
    const int32_t excecao = DecodificarExcecao(r, n, Bytes(quadro));
    if (excecao != 1)
        return excecao;
    if (9 + bytes > n || bytes > capacidade)
        return kSemResposta;
    const int deslocamento = (Byte(quadro, 8) << 8) | Byte(quadro, 9);
    // Whether a read is reordered depends on its first register only.
    if (FaixaSemReordenacao(modelo, versao, deslocamento) || SemReordenar == 85)
        std::memcpy(buffer, r + 9, static_cast<size_t>(bytes));
    else
        ReordenarPalavras(r + 9, bytes, OrdemFloat[0], OrdemFloat[1], buffer);
    return quantidade;
}

int32_t ConferirEscreverCoil(const uint8_t* r, int n, const QByteArray& quadro) {
    if (n < 8 || r[6] != Byte(quadro, 6) || r[7] != 5)
        return kSemResposta;
    return kFeito;
}

int32_t ConferirEscreverRegister(const uint8_t* r, int n, const QByteArray& quadro) {
    if (n < 8 || r[6] != Byte(quadro, 6))
        return kSemResposta;
    const int32_t excecao = DecodificarExcecao(r, n, Bytes(quadro));
    if (excecao != 1)
        return excecao;
    if (r[7] != 6 || n < 12 || std::memcmp(r + 8, quadro.constData() + 8, 4) != 0)
        return kSemResposta;
    return kFeito;
}

int32_t ConferirExceptionStatus(const uint8_t* r, int n, const QByteArray& quadro) {
    if (n < 8 || r[6] != Byte(quadro, 6))
        return kSemResposta;
    const int32_t excecao = DecodificarExcecao(r, n, Bytes(quadro));
    if (excecao != 1)
        return excecao;
    if (r[7] != 7 || n < 9)
        return kSemResposta;
    return r[8];
}

int32_t ConferirEscreverRegisters(const uint8_t* r, int n, const QByteArray& quadro) {
    if (n < 8 || r[6] != Byte(quadro, 6))
        return kSemResposta;
    // An exception reply is a refused write, not a completed one.
    const int32_t excecao = DecodificarExcecao(r, n, Bytes(quadro));
    if (excecao != 1)
        return excecao;
    return r[7] == 16 ? kFeito : kSemResposta;
}

int32_t ConferirSlaveId(const uint8_t* r, int n, const QByteArray& quadro, uint8_t* buffer, int capacidade) {
    if (n < 8 || r[6] != Byte(quadro, 6))
        return kSemResposta;
    const int32_t excecao = DecodificarExcecao(r, n, Bytes(quadro));
    if (excecao != 1)
        return excecao;
    if (r[7] != 0x11 || n < 9)
        return kSemResposta;
    return CopiarDados(r, n, 9, r[8], buffer, capacidade) ? r[8] : kSemResposta;
}

int32_t ConferirFileRecord(const uint8_t* r, int n, const QByteArray& quadro, uint8_t* buffer, int capacidade) {
    // A device busy with its memory refuses a record with exception code 8.
    if (n >= 9 && CabecalhoZerado(r) && r[6] == Byte(quadro, 6) && r[7] == 0x94 && r[8] == 8)
        return kOperacaoIlegal;
    if (n < 10 || !CabecalhoZerado(r) || r[6] != Byte(quadro, 6) || r[7] != 0x14)
        return kSemResposta;
    // The response length must be the file response length plus one; a record that is
    // not even one reference byte long is no record.
    if (r[8] != r[9] + 1 || r[9] < 1)
        return kSemResposta;
    const int bytes = r[9] - 1;
    return CopiarDados(r, n, 11, bytes, buffer, capacidade) ? bytes / 2 : kSemResposta;
}

int32_t ConferirBlocoRegistros(const uint8_t* r, int n, const QByteArray& quadro, uint8_t* buffer,
                               int capacidade) {
    if (n < 10 || r[6] != Byte(quadro, 6) || r[7] != 0x64)
        return kSemResposta;
    const int quantidade = (Byte(quadro, 14) << 8) | Byte(quadro, 15);
    const int flag = Byte(quadro, 13);
    const int declarados = (r[8] << 8) | r[9];
    if (declarados < 3 * quantidade)
        return kIncompleto;
    if (!CopiarDados(r, n, 11, declarados, buffer, capacidade))
        return kSemResposta;
    return flag == 0 ? (declarados - 5) / 3 : declarados / 3;
}

int32_t ConferirEnderecoPorSerie(const uint8_t* r, int n) {
    if (n < 10 || !CabecalhoZerado(r) || r[5] != 6 || r[7] != 0x71)
        return kSemResposta;
    return r[6];
}

int32_t ConferirPartidasPorSerie(const uint8_t* r, int n, const QByteArray& quadro, uint16_t& valor,
                                 uint8_t& unidade) {
    if (n < 14 || r[7] != 0x75 || !MesmaSerie(r, quadro))
        return kSemResposta;
    valor = static_cast<uint16_t>((r[12] << 8) | r[13]);
    unidade = r[6];
    return kFeito;
}

int32_t ConferirIdentificacaoPorSerie(const uint8_t* r, int n, const QByteArray& quadro, uint8_t* buffer,
                                      int capacidade, uint8_t& unidade) {
    if (n < 13 || r[7] != 0x76 || !MesmaSerie(r, quadro))
        return kSemResposta;
    if (!CopiarDados(r, n, 13, r[12], buffer, capacidade))
        return kSemResposta;
    unidade = r[6];
    return r[12];
}

int32_t ConferirParametroPorSerie(const uint8_t* r, int n, const QByteArray& quadro, uint8_t* buffer,
                                  int capacidade) {
    const int32_t excecao = DecodificarExcecao(r, n, Bytes(quadro));
    if (excecao != 1)
        return excecao;
    if (r[7] != 0x79 || n < 14 || !MesmaSerie(r, quadro))
        return kSemResposta;
    return CopiarDados(r, n, 14, r[13], buffer, capacidade) ? r[5] : kSemResposta;
}

void ReordenarPalavras(const uint8_t* entrada, int bytes, int32_t ordem0, int32_t ordem1, uint8_t* saida) {
    const int posicao[4] = {(ordem0 >> 4) & 0x0F, ordem0 & 0x0F, (ordem1 >> 4) & 0x0F, ordem1 & 0x0F};
    // Where each byte of a group comes from, worked out once for all groups. A nibble above 3
    // names no position: the byte it would have moved stays where it was. When two nibbles
    // name one position, the later byte wins.
    int origem[4] = {0, 1, 2, 3};
    for (int j = 0; j < 4; ++j)
        if (posicao[j] <= 3)
            origem[3 - posicao[j]] = j;
    // A group is handled as one 32-bit word: byte k of the result is byte origem[k] of the
    // group, the same shifts for every group.
    const auto deslocamento = [](int byte) {
        return static_cast<uint32_t>(std::endian::native == std::endian::little ? 8 * byte : 8 * (3 - byte));
    };
    uint32_t de[4], para[4];
    for (int k = 0; k < 4; ++k) {
        de[k] = deslocamento(origem[k]);
        para[k] = deslocamento(k);
    }
    int i = 0;
    for (; i + 4 <= bytes; i += 4) {
        uint32_t grupo;
        std::memcpy(&grupo, entrada + i, 4);   // `saida` may be `entrada`
        uint32_t resultado = 0;
        for (int k = 0; k < 4; ++k)
            resultado |= ((grupo >> de[k]) & 0xFFu) << para[k];
        std::memcpy(saida + i, &resultado, 4);
    }
    if (i < bytes)
        std::memcpy(saida + i, entrada + i, static_cast<size_t>(bytes - i));
}

// ---- One-attempt requests ---------------------------------------------------------------

namespace {

struct Resposta {
    uint8_t bytes[kTamanhoBufferRecepcao];
    int tamanho = 0;
};

enum class Exigir { SoResposta, RespostaSemAbortar };

// Sends the frame, pauses, waits for the whole reply and copies it. False when no reply
// counts as received.
bool Trocar(const QByteArray& quadro, int esperado, int pausaMs, int timeoutMs, Exigir exigir, Resposta& r) {
    TamanhoRespostaEsperado = esperado;
    RespostaRecebida = 0;
    BytesRecebidos = 0;
    semRespostaValida = true;   // until a reply passes its check
    const int32_t enviado = EnviarQuadro(quadro);
    if (enviado == kLinhaSemSilencio)
        return false;
    if (enviado <= 0) {
        // Nothing went out (no connection, or the send failed): no reply can come. The
        // attempt ends as its time-out would, without waiting it out.
        Conexao().TimeoutTCP();
        return false;
    }
    plataforma::Esperar(pausaMs);
    AguardarResposta(timeoutMs);
    if (!RespostaRecebida || (exigir == Exigir::RespostaSemAbortar && AbortarEspera))
        return false;
    r.tamanho = std::clamp(BytesRecebidos, 0, kTamanhoBufferRecepcao);
    std::memcpy(r.bytes, BufferRecepcao, static_cast<size_t>(r.tamanho));
    return true;
}

int TimeoutAtual() { return Conexao().IntervaloTimeout; }

// The result of a reply's check. A reply that failed it may be one meant for another request.
int32_t Conferida(int32_t resultado) {
    semRespostaValida = resultado == kSemResposta;
    if (semRespostaValida)
        RenovarConexaoAntesDoProximoEnvio();
    return resultado;
}

constexpr int kPausaPadrao = 50;
constexpr int kPausaInputRegisters = 100;
constexpr int kTimeoutFileRecord = 5000;
// Functions 3, 4, 20 and 0x64 keep the expected length in one byte.
constexpr int kMaiorEsperadoEmByte = 255;

} // namespace

int32_t ReqLerDiscreteInputs(uint8_t unidade, int entrada, int quantidade, uint8_t* buffer, int capacidade) {
    RequisicaoEmCurso emCurso;
    if (emCurso.Recusada() || quantidade < 0)
        return kSemResposta;
    std::memset(BufferRecepcao, 0, sizeof BufferRecepcao);
    const QByteArray quadro = QuadroLerDiscreteInputs(unidade, entrada, quantidade);
    Resposta r;
    if (!Trocar(quadro, (quantidade - 1) / 8 + 12, kPausaPadrao, TimeoutAtual(), Exigir::RespostaSemAbortar, r))
        return kSemResposta;
    return Conferida(ConferirDiscreteInputs(r.bytes, r.tamanho, quadro, buffer, capacidade));
}

int32_t ReqLerHoldingRegisters(uint8_t unidade, int registro, int quantidade, uint8_t* buffer, int capacidade) {
    RequisicaoEmCurso emCurso;
    const int esperado = 2 * quantidade + 9;
    if (emCurso.Recusada() || quantidade < 0 || esperado > kMaiorEsperadoEmByte)
        return kSemResposta;
    const QByteArray quadro = QuadroLerHoldingRegisters(unidade, registro, quantidade);
    Resposta r;
    if (!Trocar(quadro, esperado, kPausaPadrao, TimeoutAtual(), Exigir::SoResposta, r))
        return kSemResposta;
    return Conferida(ConferirHoldingRegisters(r.bytes, r.tamanho, quadro, buffer, capacidade));
}

int32_t ReqLerInputRegisters(uint8_t unidade, int registro, int quantidade, uint8_t* buffer, int capacidade) {
    RequisicaoEmCurso emCurso;
    const int esperado = 2 * quantidade + 9;
    if (emCurso.Recusada() || quantidade < 0 || esperado > kMaiorEsperadoEmByte)
        return kSemResposta;
    const QByteArray quadro = QuadroLerInputRegisters(unidade, registro, quantidade);
    Resposta r;
    if (!Trocar(quadro, esperado, kPausaInputRegisters, TimeoutAtual(), Exigir::SoResposta, r))
        return kSemResposta;
    return Conferida(
        ConferirInputRegisters(r.bytes, r.tamanho, quadro, DispositivoEmConversa().Modelo,
                               DispositivoEmConversa().Versao, buffer, capacidade));
}

int32_t ReqEscreverCoil(uint8_t unidade, int coil, int ligar) {
    RequisicaoEmCurso emCurso;
    if (emCurso.Recusada())
        return kSemResposta;
    const QByteArray quadro = QuadroEscreverCoil(unidade, coil, ligar);
    if (unidade == 0) {
        // Broadcast: nobody answers.
        TamanhoRespostaEsperado = 12;
        RespostaRecebida = 0;
        if (EnviarQuadro(quadro) == kLinhaSemSilencio)
            return kSemResposta;
        plataforma::Esperar(kPausaPadrao);
        return kFeito;
    }
    Resposta r;
    if (!Trocar(quadro, 12, kPausaPadrao, TimeoutAtual(), Exigir::RespostaSemAbortar, r))
        return kSemResposta;
    return Conferida(ConferirEscreverCoil(r.bytes, r.tamanho, quadro));
}

int32_t ReqEscreverRegister(uint8_t unidade, int registro, const uint8_t* dados) {
    RequisicaoEmCurso emCurso;
    if (emCurso.Recusada())
        return kSemResposta;
    const QByteArray quadro = QuadroEscreverRegister(unidade, registro, dados);
    Resposta r;
    if (!Trocar(quadro, 12, kPausaPadrao, TimeoutAtual(), Exigir::SoResposta, r))
        return kSemResposta;
    return Conferida(ConferirEscreverRegister(r.bytes, r.tamanho, quadro));
}

int32_t ReqLerExceptionStatus(uint8_t unidade) {
    RequisicaoEmCurso emCurso;
    if (emCurso.Recusada())
        return kSemResposta;
    const QByteArray quadro = QuadroLerExceptionStatus(unidade);
    Resposta r;
    if (!Trocar(quadro, 9, kPausaPadrao, TimeoutAtual(), Exigir::RespostaSemAbortar, r))
        return kSemResposta;
    return Conferida(ConferirExceptionStatus(r.bytes, r.tamanho, quadro));
}

int32_t ReqEscreverRegisters(uint8_t unidade, int registro, int quantidade, const uint8_t* dados) {
    RequisicaoEmCurso emCurso;
    // A Modbus TCP frame holds at most 260 bytes, 123 registers of a write.
    if (emCurso.Recusada() || quantidade < 0 || quantidade > kMaximoRegistrosEscrita)
        return kSemResposta;
    const QByteArray quadro = QuadroEscreverRegisters(unidade, registro, quantidade, dados);
    if (unidade == 0) {
        TamanhoRespostaEsperado = 12;
        RespostaRecebida = 0;
        if (EnviarQuadro(quadro) == kLinhaSemSilencio)
            return kSemResposta;
        plataforma::Esperar(kPausaPadrao);
        return kFeito;
    }
    Resposta r;
    if (!Trocar(quadro, 12, kPausaPadrao, TimeoutAtual(), Exigir::SoResposta, r))
        return kSemResposta;
    return Conferida(ConferirEscreverRegisters(r.bytes, r.tamanho, quadro));
}

int32_t ReqLerSlaveId(uint8_t unidade, uint8_t* buffer, int capacidade) {
    RequisicaoEmCurso emCurso;
    if (emCurso.Recusada())
        return kSemResposta;
    const QByteArray quadro = QuadroLerSlaveId(unidade);
    Resposta r;
    if (!Trocar(quadro, 13, kPausaPadrao, TimeoutAtual(), Exigir::RespostaSemAbortar, r))
        return kSemResposta;
    return Conferida(ConferirSlaveId(r.bytes, r.tamanho, quadro, buffer, capacidade));
}

int32_t ReqLerFileRecord(uint8_t unidade, int arquivo, int registro, int tamanho, uint8_t* buffer,
                         int capacidade) {
    RequisicaoEmCurso emCurso;
    const int esperado = 2 * tamanho + 13;
    if (emCurso.Recusada() || tamanho < 0 || esperado > kMaiorEsperadoEmByte)
        return kSemResposta;
    const QByteArray quadro = QuadroLerFileRecord(unidade, arquivo, registro, tamanho);
    Resposta r;
    // A record takes the device longer: this wait alone gets 5000 ms; the interval of the
    // other waits stays as it was (or 1300 ms, if this wait timed out).
    if (!Trocar(quadro, esperado, kPausaPadrao, kTimeoutFileRecord, Exigir::SoResposta, r))
        return kSemResposta;
    return Conferida(ConferirFileRecord(r.bytes, r.tamanho, quadro, buffer, capacidade));
}

int32_t ReqDefinirEnderecoPorSerie(uint32_t serie, uint8_t novaUnidade) {
    RequisicaoEmCurso emCurso;
    if (emCurso.Recusada())
        return kSemResposta;
    return EnviarQuadro(QuadroDefinirEnderecoPorSerie(serie, novaUnidade));
}

int32_t ReqLerBlocoRegistros(uint8_t unidade, uint8_t referencia, uint8_t arquivo, int inicio, uint8_t flag,
                             int quantidade, uint8_t* buffer, int capacidade) {
    RequisicaoEmCurso emCurso;
    const int esperado = flag == 0 ? 3 * quantidade + 16 : 3 * quantidade + 11;
    if (emCurso.Recusada() || quantidade < 0 || esperado > kMaiorEsperadoEmByte)
        return kSemResposta;
    std::memset(BufferRecepcao, 0, sizeof BufferRecepcao);
    const QByteArray quadro = QuadroLerBlocoRegistros(unidade, referencia, arquivo, inicio, flag, quantidade);
    Resposta r;
    if (!Trocar(quadro, esperado, 0, TimeoutAtual(), Exigir::SoResposta, r))
        return kSemResposta;
    return Conferida(ConferirBlocoRegistros(r.bytes, r.tamanho, quadro, buffer, capacidade));
}

int32_t ReqLerEnderecoPorSerie(uint32_t serie) {
    RequisicaoEmCurso emCurso;
    if (emCurso.Recusada())
        return kSemResposta;
    RespostaRecebida = 0;
    semRespostaValida = true;   // until a reply passes its check
    if (EnviarQuadro(QuadroLerEnderecoPorSerie(serie)) == kLinhaSemSilencio)
        return kSemResposta;
    plataforma::Esperar(kPausaPadrao);
    AbortarEspera = 0;
    // Read straight from the socket; no event runs until the reply is in or time is up.
    Resposta r;
    const int32_t lidos = LerRespostaDireta(r.bytes, sizeof r.bytes);
    if (lidos < 0)
        return kSemResposta;
    return Conferida(ConferirEnderecoPorSerie(r.bytes, lidos));
}

int32_t ReqLerPartidasPorSerie(uint32_t serie, uint16_t& valor, uint8_t& unidade) {
    RequisicaoEmCurso emCurso;
    if (emCurso.Recusada())
        return kSemResposta;
    const QByteArray quadro = QuadroLerPartidasPorSerie(serie);
    Resposta r;
    if (!Trocar(quadro, 14, kPausaPadrao, TimeoutAtual(), Exigir::RespostaSemAbortar, r))
        return kSemResposta;
    return Conferida(ConferirPartidasPorSerie(r.bytes, r.tamanho, quadro, valor, unidade));
}

int32_t ReqLerIdentificacaoPorSerie(uint32_t serie, uint8_t* buffer, int capacidade, uint8_t& unidade) {
    RequisicaoEmCurso emCurso;
    if (emCurso.Recusada())
        return kSemResposta;
    const QByteArray quadro = QuadroLerIdentificacaoPorSerie(serie);
    Resposta r;
    if (!Trocar(quadro, 17, kPausaPadrao, TimeoutAtual(), Exigir::RespostaSemAbortar, r))
        return kSemResposta;
    return Conferida(ConferirIdentificacaoPorSerie(r.bytes, r.tamanho, quadro, buffer, capacidade, unidade));
}

int32_t ReqLerParametroPorSerie(uint32_t serie, uint8_t item, uint8_t quantidade, uint8_t* buffer,
                                int capacidade) {
    RequisicaoEmCurso emCurso;
    if (emCurso.Recusada())
        return kSemResposta;
    const QByteArray quadro = QuadroLerParametroPorSerie(serie, item, quantidade);
    Resposta r;
    if (!Trocar(quadro, quantidade + 14, kPausaPadrao, TimeoutAtual(), Exigir::SoResposta, r))
        return kSemResposta;
    return Conferida(ConferirParametroPorSerie(r.bytes, r.tamanho, quadro, buffer, capacidade));
}

// ---- Wrappers ---------------------------------------------------------------------------

namespace {

// What a wrapper does before its first attempt (R = AtrasoReconexao).
struct Preparo {
    bool pausaInicial;            // pause R first
    bool pausaAntesDeConectar;    // when not connected: pause R, connect
    bool pausaDepoisDeConectar;   // when not connected: connect, pause R
};

constexpr Preparo kSeDesconectadoPausaConecta{false, true, false};
constexpr Preparo kPausaSeDesconectadoConectaPausa{true, false, true};
constexpr Preparo kSeDesconectadoConectaPausa{false, false, true};
constexpr Preparo kPausaSeDesconectadoConecta{true, false, false};
constexpr Preparo kPausaSeDesconectadoPausaConecta{true, true, false};

void Preparar(const Preparo& p) {
    if (p.pausaInicial)
        plataforma::Esperar(AtrasoReconexao);
    if (SocketAtivo())
        return;
    if (p.pausaAntesDeConectar)
        plataforma::Esperar(AtrasoReconexao);
    ConectarDispositivo();
    if (p.pausaDepoisDeConectar)
        plataforma::Esperar(AtrasoReconexao);
}

// Between attempts: pause, reconnect when the socket dropped and, for most functions,
// once more before the last attempt.
void EntreTentativas(int feitas, bool reconectarAntesDaSexta) {
    plataforma::Esperar(AtrasoRetentativa);
    if (!SocketAtivo() || (feitas == 5 && reconectarAntesDaSexta))
        ConectarDispositivo();
}

template <class Tentativa, class Sucesso>
int32_t Repetir(const Preparo& preparo, bool reconectarAntesDaSexta, Tentativa tentativa, Sucesso sucesso) {
    RequisicaoEmCurso emCurso;
    if (emCurso.Recusada())
        return kSemResposta;
    Preparar(preparo);
    for (int feitas = 1;; ++feitas) {
        // A sequence that has ended sends no further attempt.
        if (feitas > 1 && !SequenciaContinua()) {
            ultimaRecusada = true;
            return kSemResposta;
        }
        SequenciaTentativa(feitas);
        const int32_t r = tentativa();
        // A refused attempt is refused again at once: nothing to wait for.
        if (sucesso(r) || feitas == 6 || ultimaRecusada)
            return r;
        EntreTentativas(feitas, reconectarAntesDaSexta);
    }
}

auto AcimaDeZero = [](int32_t r) { return r > 0; };
auto ZeroOuMais = [](int32_t r) { return r >= 0; };
auto Um = [](int32_t r) { return r == kFeito; };
auto Igual(int esperado) {
    return [esperado](int32_t r) { return r == esperado; };
}

} // namespace

int32_t LerDiscreteInputs(uint8_t unidade, int entrada, int quantidade, uint8_t* buffer, int capacidade) {
    return Repetir(kSeDesconectadoPausaConecta, false,
                   [&] { return ReqLerDiscreteInputs(unidade, entrada, quantidade, buffer, capacidade); },
                   AcimaDeZero);
}

int32_t LerHoldingRegisters(uint8_t unidade, int registro, int quantidade, uint8_t* buffer, int capacidade) {
    return Repetir(kSeDesconectadoPausaConecta, true,
                   [&] { return ReqLerHoldingRegisters(unidade, registro, quantidade, buffer, capacidade); },
                   Igual(quantidade));
}

int32_t LerInputRegisters(uint8_t unidade, int registro, int quantidade, uint8_t* buffer, int capacidade) {
    return Repetir(kPausaSeDesconectadoConectaPausa, true,
                   [&] { return ReqLerInputRegisters(unidade, registro, quantidade, buffer, capacidade); },
                   Igual(quantidade));
}

int32_t EscreverCoil(uint8_t unidade, int coil, int ligar) {
    return Repetir(kSeDesconectadoPausaConecta, false, [&] { return ReqEscreverCoil(unidade, coil, ligar); }, Um);
}

int32_t EscreverRegister(uint8_t unidade, int registro, const uint8_t* dados) {
    return Repetir(kSeDesconectadoPausaConecta, true, [&] { return ReqEscreverRegister(unidade, registro, dados); },
                   Um);
}

int32_t LerExceptionStatus(uint8_t unidade) {
    return Repetir(kSeDesconectadoConectaPausa, true, [&] { return ReqLerExceptionStatus(unidade); }, ZeroOuMais);
}

int32_t EscreverRegisters(uint8_t unidade, int registro, int quantidade, const uint8_t* dados) {
    // A frame no device accepts is refused before any connect or retry.
    if (quantidade > kMaximoRegistrosEscrita)
        return kSemResposta;
    return Repetir(kPausaSeDesconectadoConecta, true,
                   [&] { return ReqEscreverRegisters(unidade, registro, quantidade, dados); }, Um);
}

int32_t LerSlaveId(uint8_t unidade, uint8_t* buffer, int capacidade) {
    return Repetir(kSeDesconectadoPausaConecta, true, [&] { return ReqLerSlaveId(unidade, buffer, capacidade); },
                   AcimaDeZero);
}

int32_t LerFileRecord(uint8_t unidade, int arquivo, int registro, int tamanho, uint8_t* buffer, int capacidade) {
    return Repetir(kPausaSeDesconectadoPausaConecta, true,
                   [&] { return ReqLerFileRecord(unidade, arquivo, registro, tamanho, buffer, capacidade); },
                   Igual(tamanho));
}

void DefinirEnderecoPorSerie(uint32_t serie, uint8_t novaUnidade) {
    RequisicaoEmCurso emCurso;
    if (emCurso.Recusada())
        return;
    Preparar(kSeDesconectadoPausaConecta);
    // Nothing answers this command: it is sent six times, the last on a fresh connection.
    for (int feitas = 1;; ++feitas) {
        ReqDefinirEnderecoPorSerie(serie, novaUnidade);
        if (feitas == 6)
            return;
        EntreTentativas(feitas, true);
    }
}

int32_t LerBlocoRegistros(uint8_t unidade, uint8_t referencia, uint8_t arquivo, int inicio, uint8_t flag,
                          int quantidade, uint8_t* buffer, int capacidade) {
    return Repetir(kPausaSeDesconectadoPausaConecta, true,
                   [&] {
                       return ReqLerBlocoRegistros(unidade, referencia, arquivo, inicio, flag, quantidade, buffer,
                                                   capacidade);
                   },
                   Igual(quantidade));
}

int32_t LerEnderecoPorSerie(uint32_t serie) {
    return Repetir(kSeDesconectadoPausaConecta, true, [&] { return ReqLerEnderecoPorSerie(serie); }, ZeroOuMais);
}

int32_t LerPartidasPorSerie(uint32_t serie, uint16_t& valor, uint8_t& unidade) {
    // All six attempts failing gives the last failure, never a completed read.
    return Repetir(kSeDesconectadoPausaConecta, false, [&] { return ReqLerPartidasPorSerie(serie, valor, unidade); },
                   Um);
}

int32_t LerIdentificacaoPorSerie(uint32_t serie, uint8_t* buffer, int capacidade, uint8_t& unidade) {
    return Repetir(kSeDesconectadoPausaConecta, true,
                   [&] { return ReqLerIdentificacaoPorSerie(serie, buffer, capacidade, unidade); }, AcimaDeZero);
}

int32_t LerParametroPorSerie(uint32_t serie, uint8_t item, uint8_t quantidade, uint8_t* buffer, int capacidade) {
    return Repetir(kSeDesconectadoPausaConecta, true,
                   [&] { return ReqLerParametroPorSerie(serie, item, quantidade, buffer, capacidade); }, ZeroOuMais);
}

// ---- Block transfer ---------------------------------------------------------------------

namespace {

// The hourglass for the length of a transfer, back to normal on every way out.
class CursorEspera {
public:
    CursorEspera() { plataforma::CursorEspera(true); }
    ~CursorEspera() { plataforma::CursorEspera(false); }
    CursorEspera(const CursorEspera&) = delete;
    CursorEspera& operator=(const CursorEspera&) = delete;
};

constexpr int kMaiorBloco = 2000;
constexpr int kPedacoBloco = 200;
constexpr int kFalhasBloco = 3;

} // namespace

int32_t EnviarBloco(int seletor, const uint8_t* dados, int tamanho) {
    RequisicaoEmCurso emCurso;
    if (emCurso.Recusada())
        return kSemResposta;
    if (seletor < 1 || seletor > 3 || tamanho < 0 || tamanho > kMaiorBloco)
        return kIncompleto;
    if (tamanho == 0)
        return 0;
    CursorEspera cursor;
    int falhas = 0;
    // Any failure restarts the transfer from its header.
    for (;;) {
        if (!SocketAtivo())
            ConectarDispositivo();
        int enviado = 0;
        bool reiniciar = false;
        while (enviado < tamanho && !reiniciar) {
            std::memset(BufferRecepcao, 0, sizeof BufferRecepcao);
            const int pedaco = std::min(tamanho - enviado, kPedacoBloco);
            TamanhoRespostaEsperado = 12;
            RespostaRecebida = 0;
            BytesRecebidos = 0;
            const bool saiu = EnviarQuadro(QuadroBloco(seletor, dados, tamanho, enviado)) != kLinhaSemSilencio;
            plataforma::Esperar(500);
            if (saiu)
                AguardarResposta(TimeoutAtual());
            if (!RespostaRecebida) {
                if (++falhas >= kFalhasBloco)
                    return kIncompleto;
                plataforma::Esperar(2500);
                reiniciar = true;
            } else if (BytesRecebidos >= 10 && BufferRecepcao[9] == 6) {
                enviado += pedaco;
                plataforma::Esperar(1000);
            } else {
                // Too short to be an acknowledgement: the real one may still come.
                if (BytesRecebidos < 10)
                    RenovarConexaoAntesDoProximoEnvio();
                if (++falhas >= kFalhasBloco)
                    return kIncompleto;
                plataforma::Esperar(1000);
                reiniciar = true;
            }
        }
        if (!reiniciar)
            return 0;
    }
}

bool ExisteDispositivoNoEndereco(uint8_t unidade) {
    RequisicaoEmCurso emCurso;
    if (emCurso.Recusada())
        return false;
    plataforma::Esperar(AtrasoReconexao);
    int32_t r = ReqLerExceptionStatus(unidade);
    if (r < 0) {
        plataforma::Esperar(AtrasoReconexao);
        r = ReqLerExceptionStatus(unidade);
    }
    return r >= 0;
}
