// The main window's device list: selecting and loading a device, the reading loops driven by
// EstadoLeitura, removing devices, changing a registered IP, the firmware alert timer and the
// connection-type field.
#include "app/Main.h"
#include "platform/Eventos.h"
#include "app/MainApoio.h"

#include "app/CamposCanaisMM.h"
#include "app/MainParametros.h"
#include "core/Cadastro.h"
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

// The device the newest grid click asks for while that click waits for its turn: a click on the
// same row again asks for no other device.
std::optional<cadastro::SerieEIP> cliqueEmEspera;
plataforma::RegistroReset resetClique([] { cliqueEmEspera.reset(); });


QString Numero(double valor, int casas) {
    QLocale local;
    local.setNumberOptions(QLocale::OmitGroupSeparator);
    return local.toString(valor, 'f', casas);
}

// Models 242 and 247, and a device that reports our own address as its IP, take the longer
// retry and reconnect delays.
bool AtrasosLongos(int modelo) { return ModeloFamiliaTavik(modelo); }

void DefinirAtrasos(bool longos) {
    AtrasoReconexao = longos ? 500 : 250;
    AtrasoRetentativa = longos ? 800 : 400;
}

// Opens the client socket on IPAtual: up to three passes of a 250 ms pause and then up to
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
        plataforma::ConectarTcp(s, IPAtual, plataforma::PortaModbus(IPAtual));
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
            if (alvo != grade_->viewport() || ComandoImediato())
                return false;
            const auto* mouse = static_cast<QMouseEvent*>(evento);
            const QModelIndex indice = grade_->indexAt(mouse->position().toPoint());
            if (evento->type() == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton && indice.isValid())
                clicar_(indice.row());
            return true;
        }
        case QEvent::KeyPress:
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

// The device in use as a grid selection found it. A selection that does not get as far as
// loading its device (no connection, no answer to its serial number, a newer click it gives way
// to) puts it back whole: its values, its grid row, the address remembered for the next start,
// and its panel and memory menu when the panel showed it; and the socket left open on the row
// that failed is closed, so the next request goes to the device in use. The device in use is
// thus always one row's, never the clicked row's address under the previous one's description
// and ratios. A device chosen in the selection dialog is in use before its row is selected
// (the dialog sets it): when it cannot be reached it stays in use with an empty panel, as
// nothing of it was loaded.
class DispositivoEmUso {
public:
    explicit DispositivoEmUso(TFormMain* janela)
        : janela_(janela),
          modelo_(ModeloAtual),
          versao_(VersaoAtual),
          firmware_(FirmwareAtual),
          serie_(NSerieAtual),
          ip_(IPAtual),
          descricao_(DescricaoAtual),
          endereco_(EnderecoAtual),
          enderecoCadastro_(EnderecoCadastro),
          ia_(IAAtual),
          gravacao_(GravacaoAtual),
          tp_(TPAtual),
          tc_(TCAtual),
          ke_(KEAtual),
          ti_(TIAtual),
          ligacao_(TipoLigacao),
          atrasoReconexao_(AtrasoReconexao),
          atrasoRetentativa_(AtrasoRetentativa),
          mostrado_(janela->EditSerie->text() == QString::asprintf("%.7d", NSerieAtual) &&
                    janela->EditEndereco->text() == IPAtual),
          menuMM_(janela->MenuMM->isEnabled()),
          ultimoIP_(UltimoIPSelecionado()) {
        std::copy(std::begin(CanaisMMAtual), std::end(CanaisMMAtual), std::begin(canais_));
        std::copy(std::begin(RecursosDispositivo), std::end(RecursosDispositivo), std::begin(recursos_));
        for (QLineEdit* e : CamposDoDispositivo(janela))
            textos_.push_back(e->text());
    }
    DispositivoEmUso(const DispositivoEmUso&) = delete;
    DispositivoEmUso& operator=(const DispositivoEmUso&) = delete;

    // The selection has loaded its device: nothing to put back.
    void Carregado() { carregado_ = true; }

    ~DispositivoEmUso() {
        if (carregado_ || !janela_)
            return;
        ModeloAtual = modelo_;
        VersaoAtual = versao_;
        FirmwareAtual = firmware_;
        NSerieAtual = serie_;
        IPAtual = ip_;
        DescricaoAtual = descricao_;
        EnderecoAtual = endereco_;
        EnderecoCadastro = enderecoCadastro_;
        IAAtual = ia_;
        GravacaoAtual = gravacao_;
        TPAtual = tp_;
        TCAtual = tc_;
        KEAtual = ke_;
        TIAtual = ti_;
        TipoLigacao = ligacao_;
        AtrasoReconexao = atrasoReconexao_;
        AtrasoRetentativa = atrasoRetentativa_;
        std::copy(std::begin(canais_), std::end(canais_), std::begin(CanaisMMAtual));
        std::copy(std::begin(recursos_), std::end(recursos_), std::begin(RecursosDispositivo));
        if (mostrado_) {
            const std::vector<QLineEdit*> campos = CamposDoDispositivo(janela_);
            for (size_t i = 0; i < campos.size() && i < textos_.size(); ++i)
                campos[i]->setText(textos_[i]);
            janela_->MenuMM->setEnabled(menuMM_);
        }
        // Back on its row; a cursor already there stays as it is (at the end of the register,
        // say, which a command that goes from device to device looks at).
        if (TTabela* t = Medidor(); t && !t->IsEmpty() && cadastro::LerLinha(t).NSerie != serie_)
            cadastro::LocalizarSerie(t, serie_);
        if (ultimoIP_ && UltimoIPSelecionado() != ultimoIP_) {
            cadastro::AlteracaoConf a;
            a.UltimoIPSelecionado = *ultimoIP_;
            cadastro::GravarConf(janela_, a);
        }
        if (!ConectadoA(IPAtual)) {
            Conexao().ClientSocket->abort();
            Conexao().MostrarStatus(QStringLiteral("Desconectado"));
        }
    }

private:
    QPointer<TFormMain> janela_;
    int32_t modelo_, versao_, firmware_, serie_;
    QString ip_, descricao_;
    int32_t endereco_, enderecoCadastro_, ia_;
    uint8_t gravacao_;
    uint8_t canais_[10] = {};
    float tp_, tc_;
    int32_t ke_, ti_, ligacao_;
    int32_t atrasoReconexao_, atrasoRetentativa_;
    uint8_t recursos_[kQuantidadeRecursos] = {};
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
        // The row of the device in use (or of the one a waiting click asks for) clicked again
        // asks for no other device: what was clicked for it still goes to it.
        const std::optional<cadastro::SerieEIP> pedido = cadastro::SerieEIPDaLinha(Medidor(), linha);
        const cadastro::SerieEIP atual =
            cliqueEmEspera.value_or(cadastro::SerieEIP{NSerieAtual, IPAtual});
        if (!pedido || *pedido != atual)
            NovaSelecaoDispositivo();
        cliqueEmEspera = pedido;
        const uint64_t clique = ++cliquesGrade;
        ExecutarComando([eu, linha, clique] {
            // A newer click replaces this one while it waits.
            if (clique != cliquesGrade)
                return;
            // From here the selection itself makes the row's device the one asked for.
            cliqueEmEspera.reset();
            if (!eu || !DataModule1 || !DataModule1->DataSource1)
                return;
            DataModule1->DataSource1->IrParaLinha(linha);
            eu->DBGridCadastroCellClick(true);
        }, nullptr, ParaDispositivo::Atual);
    };
    connect(DBGridCadastro, &QAbstractItemView::clicked, this,
            [clicar](const QModelIndex& indice) { clicar(indice.row()); });
    new GradeDuranteComando(DBGridCadastro, clicar);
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

void TFormMain::DBGridCadastroCellClick(bool selecaoPedida) {
    TTabela* t = Medidor();
    if (!t || t->IsEmpty()) {
        AvisarNenhumMedidor(this);
        return;
    }
    if (DBGridCadastro->isHidden())
        return;
    const cadastro::LinhaMedidor escolhida = cadastro::LerLinha(t);
    // The current device stays what it was: nothing is taken from an unreadable row.
    if (!cadastro::LinhaLegivel(this, t, escolhida))
        return;
    if (!selecaoPedida)
        NovaSelecaoDispositivo();
    // Taken before the commands are greyed below: the memory menu's own state.
    DispositivoEmUso anterior(this);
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
    LimparRecursosDispositivo();
    ModeloAtual = escolhida.Modelo;
    IPAtual = escolhida.IPClient;
    NSerieAtual = escolhida.NSerie;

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

    if (!ConectarPassagens()) {
        plataforma::CursorEspera(false);
        if (continua())
            plataforma::Mensagem(this, QStringLiteral("AVISO"), kDesconectado, plataforma::Icone::Aviso);
        return;
    }

    // Unit ids: an own-unit-id model answers its serial number with the id it really has.
    // `corrigir` (second look-up) leaves EnderecoAtual at the registered one, so a different
    // answer is written back to the register.
    const auto Enderecos = [this](const QString& falha, bool corrigir) {
        TTabela* linha = Medidor();
        if (!ModeloEnderecoProprio(ModeloAtual) || !linha) {
            EnderecoAtual = 1;
            EnderecoCadastro = 1;
            return true;
        }
        const int32_t endModbus = cadastro::LerLinha(linha).EndModbus;
        EnderecoAtual = endModbus;
        const int32_t confirmado = LerEnderecoPorSerie(static_cast<uint32_t>(NSerieAtual));
        if (confirmado < 0) {
            // EnderecoCadastro keeps its value: a negative unit id must never reach a caller.
            // A look-up refused unsent (the selection gave way) is no failure to show.
            if (!RequisicaoRecusada())
                plataforma::Mensagem(this, QStringLiteral("AVISO"), falha, plataforma::Icone::Aviso);
            DefinirPainelStatus(1, QStringLiteral("Desconectado"));
            plataforma::CursorEspera(false);
            return false;
        }
        RegistrarEnderecoConfirmado(NSerieAtual, endModbus, confirmado);
        EnderecoCadastro = confirmado;
        if (!corrigir)
            EnderecoAtual = EnderecoCadastro;
        return true;
    };
    if (!Enderecos(kDesconectado, false))
        return;

    DefinirAtrasos(AtrasosLongos(ModeloAtual));
    // FirmwareAtual is still the previously loaded device's here.
    if (ModeloInformaIP(ModeloAtual, FirmwareAtual) && EnderecoValido(EnderecoAtual)) {
        uint8_t b[4] = {};
        if (LerHoldingRegisters(static_cast<uint8_t>(EnderecoAtual), 43111, 2, b, sizeof b) == 2) {
            const QString ipProprio = QStringLiteral("%1.%2.%3.%4").arg(b[3]).arg(b[2]).arg(b[1]).arg(b[0]);
            if (ipProprio == IPAtual)
                DefinirAtrasos(true);
        }
    }

    // A newer grid click: this selection ends here, the newer one follows.
    const auto cedeu = [clique] { return clique != cliquesGrade; };
    if (cedeu()) {
        plataforma::CursorEspera(false);
        return;
    }
    t = Medidor();
    const cadastro::LinhaMedidor agora = cadastro::LerLinha(t);
    const bool mesmaLinha = t && !t->IsEmpty() && agora.Modelo == ModeloAtual && agora.IPClient == IPAtual;
    if (mesmaLinha && SocketAtivo()) {
        DefinirPainelStatus(1, QStringLiteral("Conectado"));
        AtualizarIdentificacao();
    } else {
        // The row changed or the socket dropped meanwhile: the slower path.
        LimparCamposDispositivo();
        AbortarEspera = 0;
        ConectarDispositivo();
        if (SocketAtivo() && !Enderecos(QStringLiteral("Falha na Comunicação!"), true))
            return;
        t = Medidor();
        if (EnderecoAtual != EnderecoCadastro && SocketAtivo() && t && !t->IsEmpty()) {
            EnderecoAtual = EnderecoCadastro;
            cadastro::AlteracaoMedidor a;
            a.EndModbus = EnderecoCadastro;
            cadastro::Gravar(this, t, a, cadastro::CursorApos::NSerieAtual);
        }
        CarregarDispositivo();
        SalvarUltimoIP();
    }

    if (cedeu()) {
        plataforma::CursorEspera(false);
        return;
    }
    MenuFabrica->setVisible(ModeloEnderecoProprio(ModeloAtual));
    SalvarUltimoIP();
    AtualizarMenusCadastro();
    MostrarParametros();
    CarregarDispositivo();
    anterior.Carregado();
    plataforma::CursorEspera(false);
    MenuMM->setEnabled(true);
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
        EditTPFC->setText(Numero(LerFloat(b), 2));
        EditTC->setText(Numero(LerFloat(b + 4), 2));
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
    const cadastro::LinhaMedidor linha = cadastro::LerLinha(t);
    ModeloAtual = linha.Modelo;
    VersaoAtual = linha.Versao;
    FirmwareAtual = linha.Firmware;
    NSerieAtual = linha.NSerie;
    DescricaoAtual = linha.Descricao;
    IAAtual = linha.IA;
    // The ratios as registered for this device: whatever later compares or stores them starts
    // from its own row, never from the device looked at before.
    TPAtual = float(linha.TP);
    TCAtual = float(linha.TC);
    KEAtual = static_cast<int32_t>(linha.KE);
    TipoLigacao = static_cast<int32_t>(linha.TL);
    TIAtual = static_cast<int32_t>(linha.TI);

    if (ModeloEnderecoProprio(ModeloAtual)) {
        EnderecoAtual = EnderecoDoCadastro(NSerieAtual, linha.EndModbus);
    } else {
        EnderecoAtual = 1;
        if (ModeloMemoriaMassaClassica(ModeloAtual)) {
            IAAtual = linha.IA;
            GravacaoAtual = static_cast<uint8_t>(linha.Gravacao);
            for (int i = 0; i < 10; ++i)
                CanaisMMAtual[i] = static_cast<uint8_t>(linha.G[size_t(i)]);
        }
    }
}

void TFormMain::AtualizarIdentificacao() {
    TTabela* t = Medidor();
    if (!t || t->IsEmpty())
        return;
    const int modeloLinha = cadastro::LerLinha(t).Modelo;
    uint8_t b[256] = {};
    int32_t r = kSemResposta;
    if (ModeloFamilia147(modeloLinha)) {
        if (EnderecoValido(EnderecoCadastro))
            r = LerSlaveId(static_cast<uint8_t>(EnderecoCadastro), b, sizeof b);
    } else {
        uint8_t unidade = 0;
        r = LerIdentificacaoPorSerie(static_cast<uint32_t>(NSerieAtual), b, sizeof b, unidade);
        if (r >= 0)
            EnderecoCadastro = unidade;
    }
    // Model, sub-model and firmware are the first three bytes: a shorter answer, or one naming
    // no model the program knows (zeros, say), corrects nothing, so the row keeps its layout.
    if (!IdentificacaoReconhecida(r, b))
        return;
    ModeloAtual = b[0];
    VersaoAtual = b[1];
    FirmwareAtual = b[2];
    t = Medidor();
    if (!t || t->IsEmpty())
        return;
    const cadastro::LinhaMedidor linha = cadastro::LerLinha(t);
    if (linha.Modelo == ModeloAtual && linha.Versao == VersaoAtual && linha.Firmware == FirmwareAtual)
        return;
    cadastro::AlteracaoMedidor a;
    a.Modelo = ModeloAtual;
    a.Versao = VersaoAtual;
    a.Firmware = FirmwareAtual;
    cadastro::Gravar(this, t, a, cadastro::CursorApos::NSerieAtual);
}

void TFormMain::LimparCamposDispositivo() {
    for (QLineEdit* e : CamposDoDispositivo(this))
        e->setText(QString());
}

void TFormMain::LimparRecursosDispositivo() {
    std::fill(std::begin(RecursosDispositivo), std::end(RecursosDispositivo), uint8_t{0});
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
    EnderecoCadastro = EnderecoAtual;
    LerComPomek(this, {.cadastro = leitura::Cadastro::Silencioso,
                       .movimento = leitura::Movimento::LinhasCadastro,
                       .reconectar = true});
}

void TFormMain::MenuDispLerClick() {
    // From the menu, "next" reloads the row the selection left current, as unit 1; previous,
    // first and last reopen the reading window on the current device.
    LerComPomek(this, {.cadastro = leitura::Cadastro::Avisar,
                       .restaurarAnterior = true,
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
    for (;;) {
        plataforma::CursorEspera(true);
        plataforma::Esperar(1000);
        const bool escolhido = Selecionar();
        plataforma::CursorEspera(true);
        plataforma::Esperar(1500);
        if (!escolhido) {
            EnderecoAtual = EnderecoCadastro;
            plataforma::CursorEspera(false);
            return;
        }
        EnderecoCadastro = EnderecoAtual;
        TTabela* t = Medidor();
        if (!t || t->IsEmpty()) {
            plataforma::CursorEspera(false);
            return;
        }
        plataforma::Bip();
        const int resposta = plataforma::Mensagem(
            this, QStringLiteral("Atenção"),
            QStringLiteral("Confirma remoção do dispositivo %1?").arg(cadastro::LerLinha(t).IPClient),
            plataforma::Icone::Pergunta, plataforma::BotaoSim | plataforma::BotaoNao);
        if (resposta != plataforma::BotaoSim) {
            IPAtual = UltimoIPSelecionado().value_or(QString());
            cadastro::LocalizarIP(Medidor(), IPAtual);
            FocarGrade();
            plataforma::CursorEspera(false);
            return;
        }
        plataforma::CursorEspera(true);
        if (ModeloLiberaEnderecoAoRemover(ModeloAtual)) {
            // The device gives up its unit id before it leaves the register.
            ReqDefinirEnderecoPorSerie(static_cast<uint32_t>(NSerieAtual), 255);
            EnderecoCadastro = EnderecoAtual = 255;
            plataforma::EsperarOcupado(this, 10000);
        }
        if ((t = Medidor())) {
            if (!t->Delete())
                MostrarFalhaTabela(this, t);
            t->Close();
            t->Open();
        }
        plataforma::CursorEspera(false);
        if (RegistroVazio()) {
            IPAtual.clear();
            SalvarUltimoIP();
            AtualizarMenusCadastro();
            MostrarCadastro(this, false);
            DefinirPainelStatus(1, QStringLiteral("Desconectado"));
            return;
        }
        if (plataforma::Mensagem(this, QStringLiteral("Selecionar outro medidor"),
                                 QStringLiteral("Deseja remover outro medidor do sistema?"), plataforma::Icone::Pergunta,
                                 plataforma::BotaoSim | plataforma::BotaoNao) != plataforma::BotaoSim)
            break;
    }
    TTabela* t = Medidor();
    if (!t)
        return;
    t->First();
    const cadastro::LinhaMedidor primeira = cadastro::LerLinha(t);
    NovaSelecaoDispositivo();
    IPAtual = primeira.IPClient;
    // The first row's own serial number and unit id, not the removed device's.
    NSerieAtual = primeira.NSerie;
    EnderecoAtual = EnderecoCadastro = EnderecoDaLinha(primeira.Modelo, NSerieAtual, primeira.EndModbus);
    ConectarDispositivo();
    CarregarDispositivo();
    SalvarUltimoIP();
    MostrarParametros();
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
        IPAtual.clear();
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
