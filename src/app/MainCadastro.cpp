// The main window's device list: selecting and loading a device, the reading loops driven by
// EstadoLeitura, removing devices, changing a registered IP, the firmware alert timer and the
// connection-type field.
#include "app/Main.h"
#include "platform/Eventos.h"
#include "app/MainApoio.h"

#include "app/CamposCanaisMM.h"
#include "app/MainParametros.h"
#include "core/Cadastro.h"
#include "core/CampoRelacao.h"
#include "core/Cfg.h"
#include "core/Conexao.h"
#include "core/DataModule.h"
#include "core/DispositivoAtual.h"
#include "core/Geral.h"
#include "core/IdentificacaoDispositivo.h"
#include "core/LacoLeitura.h"
#include "core/Modelos.h"
#include "core/Password.h"
#include "core/RegrasModelo.h"
#include "core/Principal.h"
#include "core/LacoOperador.h"
#include "core/Requisicoes.h"
#include "core/Selecao.h"
#include "core/SelecioneDisp.h"
#include "devices/Alert.h"
#include "devices/Alterarip.h"
#include "deviceview/EstadoDispositivo.h"
#include "platform/Ambiente.h"
#include "platform/Dialogos.h"
#include "platform/Estado.h"
#include "platform/Tabela.h"
#include "platform/Tempo.h"
#include "reading/PomekLer.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QEventLoop>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTableView>
#include <QTcpSocket>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <iterator>
#include <optional>
#include <vector>

using plataforma::TTabela;

namespace {

const QString kDesconectado = QStringLiteral("Dispositivo desconectado, verifique alimentação ou comunicação!");

// True while the grid's selection follows the register's cursor, so that move is not taken
// for the operator's.
bool sincronizandoGrade = false;

// Grid clicks so far: only the newest one's selection is carried out, and a selection in
// progress gives way to a newer click after its current request.
uint64_t cliquesGrade = 0;

// Models 242 and 247, and a device that reports our own address as its IP, take the longer
// retry and reconnect delays.
bool AtrasosLongos(int modelo) { return ModeloFamiliaTavik(modelo); }

void DefinirAtrasos(bool longos) {
    AtrasoReconexao = longos ? 500 : 250;
    AtrasoRetentativa = longos ? 800 : 400;
}

// Opens the client socket on the device talked to (DispositivoEmConversa): up to three passes of a 250 ms pause and then up to
// 200 × 5 ms for the connection to come up, the first pass that connects ends it. Events run
// meanwhile; a request started from one of them is refused.
bool ConectarPassagens() {
    RequisicaoEmCurso emCurso;
    if (emCurso.Recusada())
        return SocketAtivo();
    QTcpSocket* s = Conexao().ClientSocket;
    // This bounds a wait for the network rather than pacing a device: never below the
    // time-out floor.
    const int limite = std::max(plataforma::PausaEfetiva(200 * 5), plataforma::TimeoutEfetivo(200 * 5));
    // A selection that has given way starts no further pass.
    for (int passe = 0; passe < 3 && (passe == 0 || SequenciaContinua()); ++passe) {
        s->abort();
        const QString ip = DispositivoEmConversa().IP;
        plataforma::ConectarTcp(s, ip, plataforma::PortaModbus(ip));
        plataforma::Esperar(250);
        bool expirou = false;
        QTimer prazo;
        prazo.setSingleShot(true);
        prazo.setTimerType(Qt::PreciseTimer);
        QObject::connect(&prazo, &QTimer::timeout, [&expirou] { expirou = true; });
        prazo.start(limite);
        EsperaEmCurso espera;
        while (!SocketAtivo() && !expirou && s->state() != QAbstractSocket::UnconnectedState)
            plataforma::ProcessarEventos(QEventLoop::WaitForMoreEvents);
        if (SocketAtivo())
            break;
    }
    return SocketAtivo();
}

// Selects row `linha` of the grid (none for -1) without moving the register's cursor.
void SelecionarLinhaGrade(QTableView* grade, int linha) {
    if (!grade || !grade->model())
        return;
    sincronizandoGrade = true;
    if (linha >= 0 && linha < grade->model()->rowCount())
        grade->selectRow(linha);
    else
        grade->clearSelection();
    sincronizandoGrade = false;
}

// While a command is running beneath the event loop (a loop whose window has closed, say),
// the grid's highlight and the register's cursor stay on the current device: a row clicked
// meanwhile becomes the current device, highlight and panel together, once that command has
// returned. Keys that would move the highlight do nothing meanwhile.
class GradeDuranteComando final : public QObject {
public:
    GradeDuranteComando(QTableView* grade, std::function<void(int)> clicar)
        : QObject(grade), grade_(grade), clicar_(std::move(clicar)) {
        grade->installEventFilter(this);
        grade->viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* alvo, QEvent* evento) override {
        switch (evento->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseButtonRelease: {
            // Greyed: a click does nothing, whatever delivers it.
            if (!grade_->isEnabled())
                return true;
            if (alvo != grade_->viewport() || (!LacoNaLinha() && ComandoImediato()))
                return false;
            const auto* mouse = static_cast<QMouseEvent*>(evento);
            const QModelIndex indice = grade_->indexAt(mouse->position().toPoint());
            // A loop holding the line greys the grid; a click that still reaches it is
            // answered, never kept for when the loop ends.
            if (evento->type() == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton &&
                indice.isValid() && !RecusadoPeloLaco(grade_))
                clicar_(indice.row());
            return true;
        }
        case QEvent::KeyPress:
            if (alvo == grade_ && (!grade_->isEnabled() || RecusadoPeloLaco(grade_)))
                return true;
            return alvo == grade_ && !ComandoImediato();
        default:
            return false;
        }
    }

private:
    QTableView* grade_;
    std::function<void(int)> clicar_;
};

// The edits of the device panel: the identity, ratios and mass-memory fields, then the
// channel panel's.
std::vector<QLineEdit*> CamposDoDispositivo(TFormMain* m) {
    std::vector<QLineEdit*> campos{m->EditModelo, m->EditSerie,   m->EditVersao,     m->EditVersaoHardware,
                                   m->EditEndereco, m->EditDescricao, m->EditTPFC,     m->EditTC,
                                   m->EditKE,     m->EditTL,      m->EditTI,         m->EditSerial1,
                                   m->EditSerial2, m->EditDescricaoTag, m->EditIA,    m->EditGravacao};
    for (int i = 1; i <= 50; ++i)
        if (auto* e = qobject_cast<QLineEdit*>(CamposCanaisMM[i]))
            campos.push_back(e);
    return campos;
}

// What a grid selection changes on screen before it knows whether its device answers: the
// panel, the memory menu, the grid row, the address remembered for the next start, the delays.
// A selection that does not make its device current (no connection, no answer, a newer click it
// gives way to) puts them back, the panel and menu only when the panel showed the device in
// use; and the socket left open on the row that failed is closed, so the next request goes to
// the device in use. The device in use itself is never touched by such a selection: it was
// never made current.
class VistaDoDispositivoEmUso {
public:
    explicit VistaDoDispositivoEmUso(TFormMain* janela)
        : janela_(janela),
          atrasoReconexao_(AtrasoReconexao),
          atrasoRetentativa_(AtrasoRetentativa),
          mostrado_(janela->EditSerie->text() == QString::asprintf("%.7d", NSerieAtual) &&
                    janela->EditEndereco->text() == IPAtual),
          menuMM_(janela->MenuMM->isEnabled()),
          ultimoIP_(UltimoIPSelecionado()) {
        for (QLineEdit* e : CamposDoDispositivo(janela))
            textos_.push_back(e->text());
    }
    VistaDoDispositivoEmUso(const VistaDoDispositivoEmUso&) = delete;
    VistaDoDispositivoEmUso& operator=(const VistaDoDispositivoEmUso&) = delete;

    // The selection has made its device current: nothing to put back.
    void Carregado() { carregado_ = true; }

    ~VistaDoDispositivoEmUso() {
        if (carregado_ || !janela_)
            return;
        AtrasoReconexao = atrasoReconexao_;
        AtrasoRetentativa = atrasoRetentativa_;
        if (mostrado_) {
            const std::vector<QLineEdit*> campos = CamposDoDispositivo(janela_);
            for (size_t i = 0; i < campos.size() && i < textos_.size(); ++i)
                campos[i]->setText(textos_[i]);
            janela_->MenuMM->setEnabled(menuMM_);
        }
        // Back on its row; a cursor already there stays as it is (at the end of the register,
        // say, which a command that goes from device to device looks at).
        if (TTabela* t = Medidor(); t && !t->IsEmpty()) {
            const cadastro::LinhaMedidor aqui = cadastro::LerLinha(t);
            if (aqui.NSerie != NSerieAtual || aqui.IPClient != IPAtual)
                principal::VoltarALinhaDoAtual();
        }
        if (ultimoIP_ && UltimoIPSelecionado() != ultimoIP_) {
            cadastro::AlteracaoConf a;
            a.UltimoIPSelecionado = *ultimoIP_;
            cadastro::GravarConf(janela_, a);
        }
        // The line is left to the device tried; the next request reconnects to this one. The
        // status bar still says this device's state, as it was before the selection.
        if (!ConectadoA(IPAtual))
            Conexao().ClientSocket->abort();
    }

private:
    QPointer<TFormMain> janela_;
    int32_t atrasoReconexao_, atrasoRetentativa_;
    std::vector<QString> textos_;
    bool mostrado_;
    bool menuMM_;
    std::optional<QString> ultimoIP_;
    bool carregado_ = false;
};

} // namespace

void TFormMain::ConectarCadastro() {
    EditTL->setMaxLength(2);
    connect(EditTL, &QLineEdit::textChanged, this, &TFormMain::EditTLChange);

    // Fires once shortly after start-up; the reading window starts it again after a load.
    TimerAlertaVersaoFirmware = new QTimer(this);
    TimerAlertaVersaoFirmware->setObjectName(QStringLiteral("TimerAlertaVersaoFirmware"));
    TimerAlertaVersaoFirmware->setInterval(50);
    connect(TimerAlertaVersaoFirmware, &QTimer::timeout, this, &TFormMain::TimerAlertaVersaoFirmwareTimer);
    TimerAlertaVersaoFirmware->start();

    QPointer<TFormMain> eu(this);
    // Makes the row the current device: never while another command is on the stack. A click
    // made meanwhile on a device's command is for the device of this row.
    const auto clicar = [eu](int linha) {
        const uint64_t clique = ++cliquesGrade;
        // What the main window is clicked for from now on, until this selection has ended.
        if (const std::optional<IdentidadeDispositivo> linhaPedida = cadastro::IdentidadeDaLinha(Medidor(), linha))
            PedirDispositivo(linhaPedida);
        ExecutarComando([eu, linha, clique] {
            // A newer click replaces this one while it waits.
            if (clique != cliquesGrade)
                return;
            // Once the selection has ended nothing more is asked for, unless a newer click has
            // asked for its own device meanwhile.
            const auto fimDoPedido = qScopeGuard([clique] {
                if (clique == cliquesGrade)
                    PedirDispositivo(std::nullopt);
            });
            if (!eu || !DataModule1 || !DataModule1->DataSource1)
                return;
            DataModule1->DataSource1->IrParaLinha(linha);
            eu->DBGridCadastroCellClick();
        }, nullptr, ParaDispositivo::Atual);
    };
    connect(DBGridCadastro, &QAbstractItemView::clicked, this,
            [clicar](const QModelIndex& indice) { clicar(indice.row()); });
    new GradeDuranteComando(DBGridCadastro, clicar);
    // While a loop that runs until the operator stops it holds the line, the grid is greyed:
    // a selection would wait for that loop.
    AoMudarLacoNaLinha(DBGridCadastro, [grade = QPointer<QTableView>(DBGridCadastro)] {
        if (grade)
            grade->setEnabled(!LacoNaLinha());
    });
    connect(BitBtnLer, &QPushButton::clicked, this, QuandoLivre(this, &TFormMain::BitBtnLerClick, BitBtnLer));
    connect(PopupLer, &QAction::triggered, this, QuandoLivre(this, &TFormMain::BitBtnLerClick, PopupLer));
    connect(MenuDispLer, &QAction::triggered, this, QuandoLivre(this, &TFormMain::MenuDispLerClick, MenuDispLer));
    connect(MenuDispRemoverSelecionar, &QAction::triggered, this,
            QuandoLivre(this, &TFormMain::MenuDispRemoverSelecionarClick, MenuDispRemoverSelecionar));
    connect(PopupRemover, &QAction::triggered, this, QuandoLivre(this, &TFormMain::PopupRemoverClick, PopupRemover));
    connect(MenuDispRemoverTodos, &QAction::triggered, this, QuandoLivre(this, &TFormMain::MenuDispRemoverTodosClick, MenuDispRemoverTodos));
    connect(PopupAlterarIP, &QAction::triggered, this, QuandoLivre(this, &TFormMain::PopupAlterarIPClick, PopupAlterarIP));
    connect(AlterarIPCadastrado1, &QAction::triggered, this, QuandoLivre(this, &TFormMain::AlterarIPCadastrado1Click, AlterarIPCadastrado1));
    connect(PopupMenuListaDisp, &QMenu::aboutToShow, this, &TFormMain::PopupMenuListaDispPopup);

    // The data module is created after the main window at start-up.
    if (DataModule1)
        LigarGradeCadastro();
    else
        QTimer::singleShot(0, this, [this] { LigarGradeCadastro(); });
}

void TFormMain::LigarGradeCadastro() {
    if (!DataModule1 || !DataModule1->DataSource1 || !DataModule1->Tablemedidor)
        return;
    plataforma::ModeloTabela* modelo = DataModule1->DataSource1;
    if (DBGridCadastro->model() == modelo)
        return;
    DBGridCadastro->setModel(modelo);
    // Moving through the grid moves the register's cursor; the grid follows the cursor.
    QPointer<plataforma::ModeloTabela> m(modelo);
    connect(DBGridCadastro->selectionModel(), &QItemSelectionModel::currentRowChanged, modelo,
            [m](const QModelIndex& atual) {
                if (!sincronizandoGrade && atual.isValid() && m)
                    m->IrParaLinha(atual.row());
            });
    QPointer<QTableView> grade(DBGridCadastro);
    connect(DataModule1->Tablemedidor, &TTabela::linhaAtualAlterada, DBGridCadastro, [this, grade](int linha) {
        if (escolhasAbertas_ == 0)
            SelecionarLinhaGrade(grade, linha);
    });
    SelecionarLinhaGrade(DBGridCadastro, DataModule1->Tablemedidor->RecNo() - 1);
}

void TFormMain::EscolhaDispositivoAberta(bool aberta) {
    if (aberta) {
        if (escolhasAbertas_++ == 0)
            rolagemGrade_ = {DBGridCadastro->horizontalScrollBar()->value(), DBGridCadastro->verticalScrollBar()->value()};
        return;
    }
    if (escolhasAbertas_ == 0 || --escolhasAbertas_ > 0)
        return;
    DBGridCadastro->horizontalScrollBar()->setValue(rolagemGrade_.x());
    DBGridCadastro->verticalScrollBar()->setValue(rolagemGrade_.y());
    // Scrolls only when the cursor's row is out of sight from there.
    const TTabela* t = Medidor();
    SelecionarLinhaGrade(DBGridCadastro, t ? t->RecNo() - 1 : -1);
}

// ---- Selection and loading ------------------------------------------------------------------

bool TFormMain::DBGridCadastroCellClick() {
    TTabela* t = Medidor();
    if (!t || t->IsEmpty()) {
        AvisarNenhumMedidor(this);
        return false;
    }
    if (DBGridCadastro->isHidden())
        return false;
    const cadastro::LinhaMedidor escolhida = cadastro::LerLinha(t);
    // The current device stays what it was: nothing is taken from an unreadable row.
    if (!cadastro::LinhaLegivel(this, t, escolhida))
        return false;
    // Taken before the commands are greyed below: the memory menu's own state.
    VistaDoDispositivoEmUso anterior(this);
    // Until the new device's view is laid out (or the selection has failed), nothing of the
    // previous device's can be clicked.
    SuspenderComandosDispositivo(true);
    const struct Retomar {
        QPointer<TFormMain> janela;
        ~Retomar() {
            if (janela)
                janela->SuspenderComandosDispositivo(false);
        }
    } retomar{this};
    plataforma::CursorEspera(true);
    MenuMM->setEnabled(false);
    LimparCamposDispositivo();

    // The row's device, talked to as it is until it has answered: only then is it current.
    Dispositivo novo = DispositivoDaLinha(escolhida);
    std::optional<ConversaCom> conversa;
    conversa.emplace(novo);

    // What the selection is doing, in the status bar. It gives way to a newer grid click after
    // the request it is in, and ends at its failure message: nothing more is sent for it.
    const uint64_t clique = cliquesGrade;
    const uint64_t erros = ErrosMostrados();
    const auto continua = [clique, erros] { return clique == cliquesGrade && erros == ErrosMostrados(); };
    const QString dispositivo = QStringLiteral("Selecionando o medidor %1 (%2)")
                                    .arg(QString::asprintf("%.7d", escolhida.NSerie), escolhida.IPClient);
    DefinirPainelStatus(0, dispositivo + QStringLiteral("..."));
    QPointer<TFormMain> eu(this);
    const SequenciaInterrompivel sequencia(continua, [eu, dispositivo](int tentativa) {
        if (eu)
            eu->DefinirPainelStatus(0, tentativa == 1 ? dispositivo + QStringLiteral("...")
                                                      : dispositivo + QStringLiteral(": tentativa %1 de 6").arg(tentativa));
    });
    const struct LimparStatus {
        QPointer<TFormMain> janela;
        ~LimparStatus() {
            if (janela)
                janela->DefinirPainelStatus(0, QString());
        }
    } limparStatus{this};
    const auto Falhou = [this, &continua](const QString& mensagem) {
        plataforma::CursorEspera(false);
        // A selection that gave way to a newer click, or refused unsent, has nothing to show.
        if (continua() && !RequisicaoRecusada())
            plataforma::Mensagem(this, QStringLiteral("AVISO"), mensagem, plataforma::Icone::Aviso);
        return false;
    };

    if (!ConectarPassagens())
        return Falhou(kDesconectado);

    // Unit ids: an own-unit-id model answers its serial number with the id it really has.
    // `corrigir` (second look-up) leaves the unit id at the registered one, so a different
    // answer is written back to the register.
    const auto Enderecos = [this, &novo](const QString& falha, bool corrigir) {
        TTabela* linha = Medidor();
        if (!ModeloEnderecoProprio(novo.Modelo) || !linha) {
            novo.Endereco = novo.EnderecoCadastro = 1;
            return true;
        }
        const int32_t endModbus = cadastro::LerLinha(linha).EndModbus;
        novo.Endereco = endModbus;
        const int32_t confirmado = LerEnderecoPorSerie(static_cast<uint32_t>(novo.NSerie));
        if (confirmado < 0) {
            // A look-up refused unsent (the selection gave way) is no failure to show.
            if (!RequisicaoRecusada())
                plataforma::Mensagem(this, QStringLiteral("AVISO"), falha, plataforma::Icone::Aviso);
            // Of the device asked: the status bar says it once that device is current.
            Conexao().MostrarStatus(QStringLiteral("Desconectado"));
            plataforma::CursorEspera(false);
            return false;
        }
        RegistrarEnderecoConfirmado(novo.NSerie, endModbus, confirmado);
        novo.EnderecoCadastro = confirmado;
        if (!corrigir)
            novo.Endereco = novo.EnderecoCadastro;
        return true;
    };
    if (!Enderecos(kDesconectado, false))
        return false;

    DefinirAtrasos(AtrasosLongos(novo.Modelo));
    // The firmware is still the previously loaded device's here.
    if (ModeloInformaIP(novo.Modelo, FirmwareAtual) && EnderecoValido(novo.Endereco)) {
        uint8_t b[4] = {};
        if (LerHoldingRegisters(static_cast<uint8_t>(novo.Endereco), 43111, 2, b, sizeof b) == 2) {
            const QString ipProprio = QStringLiteral("%1.%2.%3.%4").arg(b[3]).arg(b[2]).arg(b[1]).arg(b[0]);
            if (ipProprio == novo.IP)
                DefinirAtrasos(true);
        }
    }

    // A newer grid click: this selection ends here, the newer one follows.
    const auto cedeu = [clique] { return clique != cliquesGrade; };
    if (cedeu()) {
        plataforma::CursorEspera(false);
        return false;
    }
    t = Medidor();
    const cadastro::LinhaMedidor agora = cadastro::LerLinha(t);
    const bool mesmaLinha = t && !t->IsEmpty() && agora.Modelo == novo.Modelo && agora.IPClient == novo.IP;
    const bool rapido = mesmaLinha && SocketAtivo();
    if (rapido) {
        Conexao().MostrarStatus(QStringLiteral("Conectado"));
    } else {
        // The row changed or the socket dropped meanwhile: the slower path.
        LimparCamposDispositivo();
        AbortarEspera = 0;
        ConectarDispositivo();
        if (!SocketAtivo())
            return Falhou(kDesconectado);
        if (!Enderecos(QStringLiteral("Falha na Comunicação!"), true))
            return false;
        t = Medidor();
        if (novo.Endereco != novo.EnderecoCadastro && t && !t->IsEmpty()) {
            novo.Endereco = novo.EnderecoCadastro;
            cadastro::AlteracaoMedidor a;
            a.EndModbus = novo.EnderecoCadastro;
            cadastro::Gravar(this, t, a, cadastro::CursorApos::NSerieAtual);
        }
    }
    // A model without a unit id of its own has answered nothing yet: its identification is
    // its answer. One that says nothing is not made current.
    const bool enderecoProprio = ModeloEnderecoProprio(novo.Modelo);
    if (rapido || !enderecoProprio) {
        const bool respondeu = AtualizarIdentificacao(novo);
        if (!respondeu && !enderecoProprio)
            return Falhou(kDesconectado);
    }
    if (cedeu()) {
        plataforma::CursorEspera(false);
        return false;
    }

    // It answered: from here it is the current device, whatever its loading meets.
    conversa.reset();
    TornarAtual(novo);
    anterior.Carregado();
    if (!rapido) {
        CarregarDispositivo();
        SalvarUltimoIP();
    }
    MenuFabrica->setVisible(ModeloEnderecoProprio(ModeloAtual));
    SalvarUltimoIP();
    AtualizarMenusCadastro();
    MostrarParametros();
    CarregarDispositivo();
    plataforma::CursorEspera(false);
    MenuMM->setEnabled(true);
    return true;
}

void TFormMain::SuspenderComandosDispositivo(bool suspender) {
    suspensoes_ = std::max(0, suspensoes_ + (suspender ? 1 : -1));
    const bool livres = suspensoes_ == 0;
    painelComandosDispositivo_->setEnabled(livres);
    painelComandosCadastro_->setEnabled(livres);
    menusDispositivo_->setEnabled(livres);
}

void TFormMain::CarregarDispositivo() {
    if (TTabela* t = Medidor(); t && !t->IsEmpty() && !cadastro::LinhaLegivel(this, t, cadastro::LerLinha(t)))
        return;
    // Ratios: TP and TC as floats (least significant byte first), KE, connection type, TI.
    const int registro = 40001 + DeslocamentoRegistros(ModeloAtual, VersaoAtual);
    uint8_t b[12] = {};
    if (EnderecoValido(EnderecoCadastro) &&
        LerHoldingRegisters(static_cast<uint8_t>(EnderecoCadastro), registro, 6, b, sizeof b) > 0) {
        EditTPFC->setText(TextoRelacao(LerFloatBruto(b)));
        EditTC->setText(TextoRelacao(LerFloatBruto(b + 4)));
        if (!ModeloSoTPeTC(ModeloAtual)) {
            EditKE->setText(QString::number(b[8] + 256 * b[9]));
            EditTL->setText(QString::number(b[10]));
            const int ti = b[11] > 60 && !ModeloSemTI(ModeloAtual) ? 15 : b[11];
            EditTI->setText(QString::number(ti));
        }
    }

    TTabela* t = Medidor();
    if (!t || t->IsEmpty())
        return;
    // The row's device, as registered: whatever later compares or stores its ratios starts
    // from its own row, never from the device looked at before. The unit id confirmed and the
    // resources read stay the device's when it is the current one.
    const cadastro::LinhaMedidor linha = cadastro::LerLinha(t);
    Dispositivo d = DispositivoDaLinha(linha);
    const Dispositivo& atual = DispositivoAtual();
    const bool mesmo = d.Identidade() == atual.Identidade();
    d.EnderecoCadastro = EnderecoCadastro;
    if (mesmo) {
        d.FC = atual.FC;
        std::copy(std::begin(atual.CanaisMMNG), std::end(atual.CanaisMMNG), std::begin(d.CanaisMMNG));
        std::copy(std::begin(atual.Recursos), std::end(atual.Recursos), std::begin(d.Recursos));
        // Only the classic mass memory keeps its settings in the row; the others' were read
        // from the device.
        if (ModeloEnderecoProprio(d.Modelo) || !ModeloMemoriaMassaClassica(d.Modelo)) {
            d.Gravacao = atual.Gravacao;
            std::copy(std::begin(atual.CanaisMM), std::end(atual.CanaisMM), std::begin(d.CanaisMM));
        }
    }
    TornarAtual(d);
}

bool TFormMain::AtualizarIdentificacao(Dispositivo& d) {
    TTabela* t = Medidor();
    if (!t || t->IsEmpty())
        return false;
    const int modeloLinha = cadastro::LerLinha(t).Modelo;
    uint8_t b[256] = {};
    int32_t r = kSemResposta;
    if (ModeloFamilia147(modeloLinha)) {
        if (EnderecoValido(d.EnderecoCadastro))
            r = LerSlaveId(static_cast<uint8_t>(d.EnderecoCadastro), b, sizeof b);
    } else {
        uint8_t unidade = 0;
        r = LerIdentificacaoPorSerie(static_cast<uint32_t>(d.NSerie), b, sizeof b, unidade);
        if (r >= 0)
            d.EnderecoCadastro = unidade;
    }
    const bool respondeu = r != kSemResposta;
    // Model, sub-model and firmware are the first three bytes: a shorter answer, or one naming
    // no model the program knows (zeros, say), corrects nothing, so the row keeps its layout.
    if (!IdentificacaoReconhecida(r, b))
        return respondeu;
    d.Modelo = b[0];
    d.Versao = b[1];
    d.Firmware = b[2];
    t = Medidor();
    if (!t || t->IsEmpty())
        return respondeu;
    const cadastro::LinhaMedidor linha = cadastro::LerLinha(t);
    if (linha.Modelo == d.Modelo && linha.Versao == d.Versao && linha.Firmware == d.Firmware)
        return respondeu;
    cadastro::AlteracaoMedidor a;
    a.Modelo = d.Modelo;
    a.Versao = d.Versao;
    a.Firmware = d.Firmware;
    cadastro::Gravar(this, t, a, cadastro::CursorApos::NSerieAtual);
    return respondeu;
}

void TFormMain::LimparCamposDispositivo() {
    for (QLineEdit* e : CamposDoDispositivo(this))
        e->setText(QString());
}

// ---- Menus after a register change ----------------------------------------------------------

void TFormMain::AtualizarMenusCadastro() {
    LigarGradeCadastro();
    SelecionarUltimoDispositivo();
    VerificarCadastroVazio(false);

    for (QAction* a : {MenuComandos, MenuMemoTodos, MenuTestar})
        a->setVisible(true);
    MenuDispEnergia->setEnabled(true);
    BitBtnLerEnergia->setEnabled(true);
    BitBtnTestarTodos->setEnabled(true);
    BitBtnZerarTodos->setEnabled(!AcessoRestrito);
    MenuEventos->setEnabled(false);
    MenuDisp->setChecked(false);

    if (CadastroVazio)
        OcultarItensDeDispositivo();

    if (!UltimoIPSelecionado().value_or(QString()).isEmpty()) {
        for (QWidget* w : {static_cast<QWidget*>(GroupBoxSistema), static_cast<QWidget*>(DBGridCadastro),
                           static_cast<QWidget*>(GroupBoxParametros), static_cast<QWidget*>(BitBtnLer),
                           static_cast<QWidget*>(BitBtnZerarUm), static_cast<QWidget*>(BitBtnLerMM),
                           static_cast<QWidget*>(igHelpButton1), static_cast<QWidget*>(PanelQuadroWhatThisIs),
                           static_cast<QWidget*>(Bevel3)})
            w->setVisible(true);
        BitBtnLer->setEnabled(true);
        MenuLog->setVisible(true);
        // The restricted level keeps its reset button disabled.
        BitBtnZerarUm->setEnabled(!AcessoRestrito);
    }

    MenuFlicker->setEnabled(ModeloFlicker(ModeloAtual));
    MenuPercentil->setVisible(true);
    MenuPercentil->setEnabled(ModeloPercentis(ModeloAtual, VersaoAtual));

    bool prodist = false;
    if (ModeloPodeTerProdist(ModeloAtual, VersaoAtual)) {
        if (ModeloSempreProdist(ModeloAtual, VersaoAtual)) {
            prodist = true;
        } else {
            // Item 46, one byte: bit 0 tells whether the device keeps PRODIST data. A complete
            // reply carries 8 bytes besides the data.
            uint8_t b[8] = {};
            prodist = LerParametroPorSerie(static_cast<uint32_t>(NSerieAtual), 46, 1, b, sizeof b) == 8 + 1 &&
                      (b[0] & 0x01);
        }
    }
    MenuProdist->setEnabled(prodist);
}

void TFormMain::MostrarDispositivoSelecionado() {
    MostrarParametros();
    FocarGrade();
}

// ---- Reading loops --------------------------------------------------------------------------

namespace {

// The reading window over the register's devices, the main window hidden while it is open.
// A cancelled selection, or no device to move to, ends the command there; otherwise the
// register goes back to the current device.
void LerComPomek(TFormMain* janela, leitura::Laco laco) {
    laco.legenda = QStringLiteral("Leitura - Selecione dispositivo");
    laco.janela = FormPomekLer;
    // Its ending is the one its close decided, whatever its polling loop wrote as it unwound.
    laco.fechamento = [] {
        const TFormPomekLer* j = FormPomekLer.Existente();
        return j ? j->CodigoDoFechamento() : std::nullopt;
    };
    laco.principal = leitura::JanelaPrincipal::Ocultar;
    const leitura::Fim fim = leitura::Executar(laco);
    if (fim == leitura::Fim::Cancelado || fim == leitura::Fim::SemMedidor)
        return;
    if (TTabela* t = Medidor())
        cadastro::LocalizarSerie(t, NSerieAtual);
    janela->FocarGrade();
}

} // namespace

void TFormMain::BitBtnLerClick() {
    // The code and the registered unit id are set even on an empty register.
    EstadoLeitura = kLeituraIniciando;
    AlinharEnderecoCadastro();
    LerComPomek(this, {.cadastro = leitura::Cadastro::Silencioso,
                       .movimento = leitura::Movimento::LinhasCadastro,
                       .reconectar = true});
}

void TFormMain::MenuDispLerClick() {
    // From the menu, "next" reloads the row the selection left current, as unit 1; previous,
    // first and last reopen the reading window on the current device.
    LerComPomek(this, {.cadastro = leitura::Cadastro::Avisar,
                       .estadoInicial = kLeituraSelecionar,
                       .movimento = leitura::Movimento::LinhaAtualNoProximo});
}

// ---- Removal ----------------------------------------------------------------------------------

void TFormMain::MenuDispRemoverSelecionarClick() {
    // The restricted level only reads the register.
    if (AcessoRestrito)
        return;
    if (RegistroVazio()) {
        AvisarNenhumMedidor(this);
        return;
    }
    EstadoLeitura = kLeituraEmLaco;
    // Once a device has been removed, the command ends on the first row's device, as
    // registered; a command that removed nothing leaves the current device as it was.
    bool removeu = false;
    const auto Terminar = [this, &removeu] {
        plataforma::CursorEspera(false);
        TTabela* t = Medidor();
        if (!t)
            return;
        if (!removeu) {
            principal::VoltarALinhaDoAtual();
            FocarGrade();
            return;
        }
        t->First();
        TornarAtual(DispositivoDaLinha(cadastro::LerLinha(t)));
        ConectarDispositivo();
        CarregarDispositivo();
        SalvarUltimoIP();
        MostrarParametros();
    };
    for (;;) {
        plataforma::CursorEspera(true);
        plataforma::Esperar(1000);
        // A row is chosen, not selected: its device may be gone for good.
        const bool escolhido = EscolherLinha();
        plataforma::CursorEspera(true);
        plataforma::Esperar(1500);
        TTabela* t = Medidor();
        if (!escolhido || !t || t->IsEmpty())
            return Terminar();
        const cadastro::LinhaMedidor linha = cadastro::LerLinha(t);
        if (!cadastro::LinhaLegivel(this, t, linha))
            return Terminar();
        plataforma::Bip();
        const int resposta = plataforma::Mensagem(
            this, QStringLiteral("Atenção"), QStringLiteral("Confirma remoção do dispositivo %1?").arg(linha.IPClient),
            plataforma::Icone::Pergunta, plataforma::BotaoSim | plataforma::BotaoNao);
        if (resposta != plataforma::BotaoSim)
            return Terminar();
        plataforma::CursorEspera(true);
        if (ModeloLiberaEnderecoAoRemover(linha.Modelo)) {
            // The device gives up its unit id before it leaves the register: said to it, at its
            // own address.
            const Dispositivo removido = DispositivoDaLinha(linha);
            const ConversaCom conversa(removido);
            ReqDefinirEnderecoPorSerie(static_cast<uint32_t>(removido.NSerie), 255);
            plataforma::EsperarOcupado(this, 10000);
        }
        if ((t = Medidor())) {
            // Back on the chosen row: the pause let the register move.
            if (cadastro::LerLinha(t).NSerie != linha.NSerie)
                cadastro::LocalizarSerie(t, linha.NSerie);
            if (t->Delete())
                removeu = true;
            else
                MostrarFalhaTabela(this, t);
            t->Close();
            t->Open();
        }
        plataforma::CursorEspera(false);
        if (RegistroVazio()) {
            TornarAtual(Dispositivo{});
            SalvarUltimoIP();
            AtualizarMenusCadastro();
            MostrarCadastro(this, false);
            DefinirPainelStatus(1, QStringLiteral("Desconectado"));
            return;
        }
        if (plataforma::Mensagem(this, QStringLiteral("Selecionar outro medidor"),
                                 QStringLiteral("Deseja remover outro medidor do sistema?"), plataforma::Icone::Pergunta,
                                 plataforma::BotaoSim | plataforma::BotaoNao) != plataforma::BotaoSim)
            return Terminar();
    }
}

void TFormMain::PopupRemoverClick() { MenuDispRemoverSelecionarClick(); }

void TFormMain::MenuDispRemoverTodosClick() {
    // The restricted level only reads the register.
    if (AcessoRestrito)
        return;
    if (RegistroVazio()) {
        AvisarNenhumMedidor(this);
        return;
    }
    EstadoLeitura = kLeituraEmLaco;
    if (plataforma::Mensagem(this, QStringLiteral("CONFIRMAR"),
                             QStringLiteral("Todos os medidores serão removidos, deseja prosseguir?"),
                             plataforma::Icone::Pergunta, plataforma::BotaoSim | plataforma::BotaoNao) != plataforma::BotaoSim)
        return;
    TTabela* t = Medidor();
    if (!t)
        return;
    while (!t->IsEmpty()) {
        t->First();
        if (!t->Delete()) {
            MostrarFalhaTabela(this, t);
            break;
        }
    }
    t->Close();
    t->Open();
    if (t->IsEmpty()) {
        TornarAtual(Dispositivo{});
        SalvarUltimoIP();
        AtualizarMenusCadastro();
        MostrarCadastro(this, false);
        DefinirPainelStatus(1, QStringLiteral("Desconectado"));
    }
}

// ---- Change of a registered IP ------------------------------------------------------------------

void TFormMain::PopupAlterarIPClick() {
    const leitura::Fim fim = leitura::Executar({
        .cadastro = leitura::Cadastro::AvisarMedidor,
        .estadoInicial = kLeituraSelecionar,
        .liberarCursor = true,
        .repeticao = leitura::Repeticao::OutroDispositivo,
        .legenda = QStringLiteral("Alterar IP Cadastrado - Selecione dispositivo"),
        // The window rewrites the chosen row, whether or not its device answers at the
        // registered address: that is why it is there.
        .soLinha = true,
        .mostrar =
            [this] {
                if (SocketAtivo())
                    FocarGrade();
                if (FormAlterarIP)
                    plataforma::MostrarModal(FormAlterarIP);
            },
        // The window may ask to register the device at EnderecoAdicionar instead.
        .adicionar = true,
        .pergunta = QStringLiteral("Deseja alterar o IP de outro medidor?"),
    });
    if (fim != leitura::Fim::NaoOutro)
        return;
    if (SocketAtivo())
        DBGridCadastroCellClick();
    FocarGrade();
}

void TFormMain::AlterarIPCadastrado1Click() { PopupAlterarIPClick(); }

void TFormMain::PopupMenuListaDispPopup() { PopupAlarmes->setVisible(MenuDispAlarmes->isVisible()); }

// ---- Firmware alert and connection type -------------------------------------------------------------

void TFormMain::TimerAlertaVersaoFirmwareTimer() {
    TimerAlertaVersaoFirmware->stop();
    const int modelo = ModeloAtual;
    const int firmware = FirmwareAtual;
    if (!FirmwareMaisRecente(modelo, firmware))
        return;
    // The alert is a modal window: never inside a loop's wait. It names the model and firmware
    // it was raised for and asks the device nothing.
    ExecutarComando([modelo, firmware] { VerificarVersaoFirmware(modelo, firmware); }, TimerAlertaVersaoFirmware,
                    ParaDispositivo::Atual);
}

void TFormMain::EditTLChange() {
    // Always two digits; setting the text raises this handler once more, so "" ends as "00".
    const QString texto = EditTL->text();
    if (texto.size() <= 1)
        EditTL->setText(QStringLiteral("0") + texto);
}
