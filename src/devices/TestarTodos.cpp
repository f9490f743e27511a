#include "devices/TestarTodos.h"

#include "core/Cadastro.h"
#include "core/Cfg.h"
#include "core/Conexao.h"
#include "core/DispositivoAtual.h"
#include "core/LacoLeitura.h"
#include "core/Principal.h"
#include "core/LacoOperador.h"
#include "core/Requisicoes.h"
#include "core/Selecao.h"
#include "devices/Comandos.h"
#include "platform/Dialogos.h"
#include "platform/Estado.h"
#include "platform/Eventos.h"
#include "platform/Fechamento.h"
#include "platform/Grade.h"
#include "platform/Tabela.h"
#include "platform/Tempo.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <vector>

plataforma::Instancia<TFormTestarTodos> FormTestarTodos;
uint8_t LerPartidasInicio = 0;

namespace {

plataforma::RegistroReset reset([] { LerPartidasInicio = 0; });

constexpr int kColunas = 8;
constexpr int kPausaResposta = 50;
const QString kErro = QStringLiteral("ERRO");
const char* const kTitulos[kColunas] = {"Série",  "Endereço IP", "Estado",          "Leituras",
                                        "Erros",  "OK",          "Partidas Inicio", "Partidas Final"};
const int kLarguras[kColunas] = {70, 110, 55, 65, 55, 60, 95, 95};

bool Parado(const TFormTestarTodos* janela) {
    return EstadoLeitura == kLeituraPausada || EstadoLeitura == kLeituraSair ||
           janela->EstadoTeste() != TFormTestarTodos::Estado::Testando;
}
bool Fechada(const TFormTestarTodos* janela) {
    return EstadoLeitura == kLeituraSair || !janela->isVisible() ||
           janela->EstadoTeste() == TFormTestarTodos::Estado::Encerrado;
}

QString Porcentagem(uint32_t testes, uint32_t falhas) {
    QLocale local;
    local.setNumberOptions(QLocale::OmitGroupSeparator);
    const double ok = testes == 0 ? 0.0 : double(testes - falhas) / double(testes) * 100.0;
    return local.toString(ok, 'f', 1) + QLatin1Char('%');
}

} // namespace

// ---- The test ------------------------------------------------------------------------------

void TestarComunicacao(TFormTestarTodos* janela, int unidade) {
    // The test belongs to the open window: without it nothing would ever stop it.
    if (!janela || !janela->isVisible() || unidade < 0 || unidade > 255 || RegistroVazio()) {
        EstadoLeitura = kLeituraSair;
        return;
    }
    janela->SpeedButtonPausa->setProperty("Tag", unidade);
    if (janela->EstadoTeste() != TFormTestarTodos::Estado::Testando)
        janela->Testando();
    const bool todos = unidade == 0;
    // One device: the unit id given, then the one the device answers its serial number with.
    // All devices: each at its own row's unit id.
    auto enderecoUnico = static_cast<uint8_t>(todos ? 1 : unidade);
    plataforma::ProcessarEventos();
    // All devices: each step talks to its row's device as itself (leitura::Movimento::
    // CicloCadastro); the current device stays the one it was and the register's cursor comes
    // back to its row, whichever way the test ends.
    const principal::CaminhadaPeloCadastro caminhada;

    // One device: the current one. The existing connection serves only when it is to
    // this device; a socket left on another one would count that device's answers for this
    // one.
    const QString ipUnico = IPAtual;
    if (!todos) {
        if (!ConectadoA(IPAtual))
            ConectarDispositivo();
        if (!principal::VoltarALinhaDoAtual())
            cadastro::LocalizarIP(Medidor(), IPAtual);
    }

    // Per device of the walk, as many as the register has rows.
    std::vector<uint32_t> testes;
    std::vector<uint32_t> falhas;
    QString partidas;
    int r = 1;
    const auto testar = [&](const leitura::Vez& vez) {
        if (Parado(janela))
            return false;
        plataforma::TTabela* t = Medidor();
        if (!janela->isVisible() || !t) {
            EstadoLeitura = kLeituraSair;
            return false;
        }
        if ((todos ? vez.ip : ipUnico).isEmpty()) {
            // No address to test: nothing else would let events run.
            if (!todos)
                plataforma::EsperarProcessando(kPausaResposta);
            return true;
        }
        const auto k = size_t(vez.indice);
        if (k >= testes.size()) {
            testes.resize(k + 1, 0);
            falhas.resize(k + 1, 0);
        }
        plataforma::ProcessarEventos();
        // Closed by an event just run: the window has already emptied its grid.
        if (Fechada(janela))
            return false;
        TStringGrid* g = janela->StringGridTeste;
        if (r >= g->RowCount())
            g->SetRowCount(r + 1);
        const cadastro::LinhaMedidor linha = cadastro::LerLinha(t);
        g->SetCells(0, r, linha.Texto(cadastro::Coluna::NSerie));
        g->SetCells(1, r, linha.IPClient);
        if (LerPartidasInicio == 1) {
            uint16_t valor = 0;
            uint8_t respondeu = enderecoUnico;
            const auto serie = static_cast<uint32_t>(linha.NSerie);
            if (LerPartidasPorSerie(serie, valor, respondeu) == kFeito) {
                partidas = QString::number(valor);
                if (!todos)
                    enderecoUnico = respondeu;
            } else {
                partidas = kErro;
            }
            LerPartidasInicio = 0;
            plataforma::Esperar(kPausaResposta);
        }
        const int32_t endereco =
            todos ? EnderecoDaLinha(linha.Modelo, linha.NSerie, linha.EndModbus) : int32_t(enderecoUnico);
        // A unit id that does not fit a frame would address another device: a failed test.
        const int32_t status = endereco >= 0 && endereco <= 255 ? ReqLerExceptionStatus(uint8_t(endereco)) : -1;
        // Closed while the request waited: the window has already emptied its grid.
        if (Fechada(janela))
            return false;
        if (status < 0) {
            g->SetCells(2, r, kErro);
            ++falhas[k];
        } else {
            plataforma::Esperar(kPausaResposta);
            g->SetCells(2, r, QString::number(status));
        }
        ++testes[k];
        g->SetCells(3, r, QString::number(testes[k]));
        g->SetCells(4, r, QString::number(falhas[k]));
        g->SetCells(5, r, Porcentagem(testes[k], falhas[k]));
        g->SetCells(6, r, partidas);
        if (todos)
            ++r;
        return !Parado(janela);
    };
    // Every device in turn, its row current and the socket on it. The test holds the line
    // until it is paused or closed; the test of one device is for the current device. Run
    // from a loop of the test's that already holds the line (the command's, the restart's),
    // this is one of its passes, under that loop's record and for its device.
    const bool passo = PassoDoLacoNaLinha(janela);
    const leitura::Fim fim =
        leitura::Executar({.repeticao = leitura::Repeticao::EnquantoPasso,
                           .movimento = todos ? leitura::Movimento::CicloCadastro : leitura::Movimento::Nenhum,
                           .passo = testar,
                           .aoRecomecar =
                               [&] {
                                   r = 1;
                                   LerPartidasInicio = 0;
                               },
                           .naLinha = passo ? std::nullopt : std::optional(LacoDoTeste(janela, todos)),
                           .passoDe = passo ? janela : nullptr});
    // The register emptied meanwhile: nothing is left to test. Refused (another loop holds
    // the line): nothing ran, and nothing would stop the caller's repetition.
    if (fim == leitura::Fim::SemMedidor || fim == leitura::Fim::Recusado)
        EstadoLeitura = kLeituraSair;
    // Its device is no longer the current one: the test stops there, paused, and nothing of it
    // goes to the device now current.
    else if (!LacoNaLinhaVigente() && janela && janela->EstadoTeste() == TFormTestarTodos::Estado::Testando)
        janela->PausadoPelaTroca();
}

LacoDoOperador LacoDoTeste(TFormTestarTodos* janela, bool todos) {
    return {.aviso = QStringLiteral(
                "O teste de comunicação está em andamento. Pause ou feche o teste antes de usar este comando."),
            .janela = janela,
            .doAtual = !todos};
}

void LerPartidasFinal(TFormTestarTodos* janela) {
    plataforma::TTabela* t = Medidor();
    if (!janela || !t || t->IsEmpty())
        return;
    // The device of the row the test stands on, asked as itself: the click that pauses may run
    // between the test's requests or beside them, and the request goes to that device alone.
    const Dispositivo dispositivo = DispositivoDaLinha(cadastro::LerLinha(t));
    uint16_t valor = 0;
    uint8_t unidade = 0;
    bool lida = false;
    {
        const ConversaCom conversa(dispositivo);
        lida = LerPartidasPorSerie(static_cast<uint32_t>(dispositivo.NSerie), valor, unidade) == kFeito;
    }
    TStringGrid* g = janela->StringGridTeste;
    if (g->RowCount() < 2)
        g->SetRowCount(2);
    g->SetCells(7, 1, lida ? QString::number(valor) : kErro);
}

void LimparGradeTeste(TFormTestarTodos* janela) {
    if (!janela)
        return;
    TStringGrid* g = janela->StringGridTeste;
    for (int r = 1; r < g->RowCount(); ++r)
        for (int c = 0; c < g->ColCount(); ++c)
            g->SetCells(c, r, QString());
}

// ---- The window ----------------------------------------------------------------------------

TFormTestarTodos::TFormTestarTodos(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormTestarTodos"));
    // It goes from device to device itself.
    JanelaSegueDispositivo(this);
    // No title-bar buttons: the window closes through its own button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // Nor by Escape (keyPressEvent).
    plataforma::EscapeDaPropriaJanela(this);
    auto* vertical = new QVBoxLayout(this);

    StringGridTeste = new TStringGrid(this);
    StringGridTeste->setObjectName(QStringLiteral("StringGridTeste"));
    StringGridTeste->SetColCount(kColunas);
    StringGridTeste->SetRowCount(2);
    StringGridTeste->SetFixedRows(1);
    StringGridTeste->SetFixedCols(0);
    int largura = 0;
    for (int c = 0; c < kColunas; ++c) {
        StringGridTeste->SetColWidths(c, kLarguras[c]);
        largura += kLarguras[c];
    }
    StringGridTeste->setMinimumSize(largura + 24, 240);
    vertical->addWidget(StringGridTeste);

    auto* botoes = new QHBoxLayout;
    SpeedButtonPausa = new QToolButton(this);
    SpeedButtonPausa->setObjectName(QStringLiteral("SpeedButtonPausa"));
    SpeedButtonPausa->setCheckable(true);
    SpeedButtonPausa->setProperty("Tag", 0);
    SpeedButtonFechar = new QToolButton(this);
    SpeedButtonFechar->setObjectName(QStringLiteral("SpeedButtonFechar"));
    igHelpButton1 = new QPushButton(QStringLiteral("?"), this);
    igHelpButton1->setObjectName(QStringLiteral("igHelpButton1"));
    igHelpButton1->setAutoDefault(false);
    igHelpButton1->setFixedWidth(28);
    botoes->addWidget(SpeedButtonPausa);
    botoes->addWidget(SpeedButtonFechar);
    botoes->addStretch(1);
    botoes->addWidget(igHelpButton1);
    vertical->addLayout(botoes);

    // Pausing reads the start counter: it waits for a request in progress to finish. Restarting
    // starts the test's loop again: it waits until every command beneath has returned.
    QPointer<TFormTestarTodos> eu(this);
    connect(SpeedButtonPausa, &QToolButton::clicked, this, [eu] {
        if (!eu)
            return;
        const auto clique = ChamadaDaJanela(eu.data(), &TFormTestarTodos::SpeedButtonPausaClick);
        // Another window's loop holding the line answers a restart rather than keep it.
        if (eu->EstadoTeste() == Estado::Pausado && RecusadoPeloLaco(eu->SpeedButtonPausa))
            eu->SpeedButtonPausa->setChecked(true);
        else if (eu->EstadoTeste() == Estado::Pausado)
            ExecutarComando(clique, eu->SpeedButtonPausa);
        else
            ExecutarQuandoLivre(clique, eu->SpeedButtonPausa);
    });
    connect(SpeedButtonFechar, &QToolButton::clicked, this, &TFormTestarTodos::SpeedButtonFecharClick);
    connect(igHelpButton1, &QPushButton::clicked, this, [this] {
        plataforma::AvisarAjudaIndisponivel(this);
    });

    FormCreate();
}

TFormTestarTodos::~TFormTestarTodos() = default;

void TFormTestarTodos::FormCreate() {
    setWindowTitle(QStringLiteral("Comunicação - Teste"));
    for (int c = 0; c < kColunas; ++c)
        StringGridTeste->SetCells(c, 0, QString::fromUtf8(kTitulos[c]));
    SpeedButtonPausa->setText(QStringLiteral("Pausa"));
    SpeedButtonFechar->setText(QStringLiteral("Fechar"));
}

void TFormTestarTodos::FormShow() {
    StringGridTeste->SetFixedRows(1);
    StringGridTeste->SetColCount(kColunas);
    StringGridTeste->SetRowCount(2);
    Testando();
    LerPartidasInicio = 1;
}

void TFormTestarTodos::PausadoPelaTroca() {
    estado_ = Estado::Pausado;
    EstadoLeitura = kLeituraPausada;
    SpeedButtonPausa->setText(QStringLiteral("Reiniciar"));
    SpeedButtonPausa->setChecked(true);
}

void TFormTestarTodos::Testando() {
    estado_ = Estado::Testando;
    SpeedButtonPausa->setText(QStringLiteral("Pausa"));
    SpeedButtonPausa->setChecked(false);
}

void TFormTestarTodos::SpeedButtonPausaClick() {
    switch (estado_) {
    case Estado::Pausado: {
        // The test's loop again, as the command that first ran it: one loop from the restart to
        // the next pause, its passes sharing its record and device; never inside another loop
        // (whose record answers the click), and checked to start outside any request.
        const int modo = SpeedButtonPausa->property("Tag").toInt();
        const LacoEmCurso laco("teste de comunicação", LacoDoTeste(this, modo == 0));
        if (laco.Recusado()) {
            RecusadoPeloLaco(SpeedButtonPausa);
            SpeedButtonPausa->setChecked(true);
            return;
        }
        EstadoLeitura = kLeituraEmLaco;
        Testando();
        LerPartidasInicio = 1;
        LimparGradeTeste(this);
        QPointer<TFormTestarTodos> eu(this);
        while (eu && estado_ == Estado::Testando && EstadoLeitura == kLeituraEmLaco && LacoNaLinhaVigente())
            TestarComunicacao(this, modo);
        break;
    }
    case Estado::Testando:
        estado_ = Estado::Pausado;
        EstadoLeitura = kLeituraPausada;
        LerPartidasFinal(this);
        SpeedButtonPausa->setText(QStringLiteral("Reiniciar"));
        SpeedButtonPausa->setChecked(true);
        break;
    case Estado::Encerrado:
        // Nothing running (the window is closing): the button keeps its state.
        SpeedButtonPausa->setChecked(SpeedButtonPausa->text() == QLatin1String("Reiniciar"));
        break;
    }
}

void TFormTestarTodos::SpeedButtonFecharClick() {
    if (estado_ != Estado::Encerrado)
        Encerrar();
    close();
}

void TFormTestarTodos::Encerrar() {
    estado_ = Estado::Encerrado;
    LimparGradeTeste(this);
    EstadoLeitura = kLeituraSair;
    principal::Mostrar();
}

void TFormTestarTodos::done(int resultado) {
    // Its button and the window manager end it alike.
    if (estado_ != Estado::Encerrado)
        Encerrar();
    QDialog::done(resultado);
}

void TFormTestarTodos::showEvent(QShowEvent* evento) {
    // Only when the window is opened: one restored from minimised keeps its pause and caption.
    if (!evento->spontaneous())
        FormShow();
    QDialog::showEvent(evento);
}

void TFormTestarTodos::keyPressEvent(QKeyEvent* evento) {
    // Escape does not close this window.
    if (evento->key() == Qt::Key_Escape) {
        evento->accept();
        return;
    }
    QDialog::keyPressEvent(evento);
}

#include "moc_TestarTodos.cpp"
