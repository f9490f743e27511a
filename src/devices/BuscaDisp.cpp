/*
 * Runs the window that searches the network by UDP, lists the answers in a grid and adds the
 * chosen device to the register. Showing the window creates the search object; a timer then sends
 * the searches, and queued reports add one grid row and one stored record per new address. A row
 * click connects to that device, reads its serial number and fills the edit fields; the add works
 * from those fields and the two MAC flags the click left, so it must come second. Hiding the
 * window stops the timer and destroys the search object.
 */
#include "devices/BuscaDisp.h"

#include "core/Cadastro.h"
#include "core/Cfg.h"
#include "core/Conexao.h"
#include "core/DispositivoAtual.h"
#include "core/Geral.h"
#include "core/Modelos.h"
#include "core/Password.h"
#include "core/Principal.h"
#include "core/Requisicoes.h"
#include "core/Selecao.h"
#include "devices/Adicionar.h"
#include "devices/Alert.h"
#include "platform/Controles.h"
#include "platform/Dialogos.h"
#include "platform/Estado.h"
#include "platform/Eventos.h"
#include "platform/Grade.h"
#include "platform/Tabela.h"
#include "platform/Tempo.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QPushButton>
#include <QScopeGuard>
#include <QShowEvent>
#include <QTcpSocket>
#include <QTimer>
#include <QVBoxLayout>

plataforma::Instancia<TFormBuscaDisp> FormBuscaDisp;
// Set by a row click once it has a connection and read again when the device is added, so they
// must still describe the device whose data stands in the edit fields. Both start at 0, which
// reads as a converter module.
uint32_t MacNaoConversor1 = 0;
uint32_t MacNaoConversor2 = 0;

namespace {

plataforma::RegistroReset reset([] {
    MacNaoConversor1 = 0;
    MacNaoConversor2 = 0;
});

const QString kCaptionBusca = QStringLiteral("FendroTCP busca de dispositivo");
const QString kAtencao = QStringLiteral("Atenção");

// The values are the grid's column numbers, 0 to 3: the headings, the widths in FormCreate and the
// cell reads depend on this order.
enum ColunaGrade { ColIP, ColMac, ColSerie, ColModelo };

// The hint of "Adicionar", and why it is greyed.
const QString kDicaAdicionar = QStringLiteral("Adiciona dispositivo ao banco de dados.");
const QString kEscolhaUmDispositivo = QStringLiteral("Clique em um dispositivo da lista para adicioná-lo.");
const QString kJaCadastrado = QStringLiteral("Este dispositivo já está cadastrado.");
// Put up before a click reads the device, so the returns that set no hint of their own leave this
// one standing.
const QString kNaoLido = QStringLiteral("O dispositivo escolhido não foi lido. Clique nele para tentar novamente.");
const QString kNaoAdicionado = QStringLiteral("O dispositivo não foi adicionado. Clique nele para tentar novamente.");

// Models whose own interface reports its second MAC address when it is the one answering.
bool ModeloSegundoMac(int modelo) {
    return modelo == 243 || modelo == 244 || modelo == 245 || modelo == 246 || modelo == 248 || modelo == 249 ||
           modelo == 250;
}

// Pads with zeros to seven digits and cuts nothing: 1234 gives "0001234" and 12345678 stays as it
// is.
QString SerieSeteDigitos(uint32_t serie) { return QStringLiteral("%1").arg(serie, 7, 10, QLatin1Char('0')); }

// Input registers 30001-30002 at `unidade`: the serial number; false without both registers.
bool LerSerie(uint8_t unidade, uint32_t& serie) {
    // Two 16-bit registers fill the four bytes exactly. With the high byte first, 00 00 04 D2
    // gives 1234; on a short read `serie` keeps the caller's value.
    uint8_t b[4] = {};
    if (LerInputRegisters(unidade, 30001, 2, b, sizeof b) != 2)
        return false;
    serie = static_cast<uint32_t>(LerInt32BE(b));
    return true;
}

} // namespace

void FecharConexaoModbus() { FecharClientSocket(100); }

// ---- The window ------------------------------------------------------------------------------

TFormBuscaDisp::TFormBuscaDisp(QWidget* parent) : QDialog(parent) {
    using plataforma::Controle;
    setObjectName(QStringLiteral("FormBuscaDisp"));
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);

    Controle(this, GroupBoxDispositivos, "GroupBoxDispositivos");
    GroupBoxDispositivos->setTitle(QStringLiteral(" Dispositivos da Rede "));
    Controle(GroupBoxDispositivos, UdpSearchStringGrid, "UdpSearchStringGrid");
    UdpSearchStringGrid->setToolTip(QStringLiteral("Clique para selecionar o dispositivo"));
    UdpSearchStringGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    UdpSearchStringGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    UdpSearchStringGrid->setMinimumSize(470, 220);
    auto* grade = new QVBoxLayout(GroupBoxDispositivos);
    grade->addWidget(UdpSearchStringGrid);

    Controle(this, ProcuraButton, "ProcuraButton", QStringLiteral("&Procura Dispositivo"));
    ProcuraButton->setToolTip(QStringLiteral("Procura dispositivos na Rede"));
    // Stays off until FormShow has created the search object.
    ProcuraButton->setEnabled(false);
    // Buttons in a QDialog are auto-default, so without this Enter in a text field could press
    // one.
    ProcuraButton->setAutoDefault(false);
    Controle(this, LabelParametros, "LabelParametros", QStringLiteral("Parâmetros do dispositivo selecionado"));
    Controle(this, LabelIP, "LabelIP", QStringLiteral("Endereço IP"));
    Controle(this, LabelMac, "LabelMac", QStringLiteral("Endereço Mac:"));
    Controle(this, LabelNSerie, "LabelNSerie", QStringLiteral("Número de Série:"));
    Controle(this, LabelDescr, "LabelDescr", QStringLiteral("Descrição:"));
    Controle(this, IpAddressEdit, "IpAddressEdit");
    // The address, MAC and serial number are read back from these fields when the device is added,
    // so they must hold only what the grid and the device supplied.
    IpAddressEdit->setReadOnly(true);
    IpAddressEdit->setMaxLength(15);
    Controle(this, MacAddresEdit, "MacAddresEdit");
    MacAddresEdit->setReadOnly(true);
    Controle(this, EditNSerie, "EditNSerie");
    EditNSerie->setReadOnly(true);
    for (QLineEdit* e : {IpAddressEdit, MacAddresEdit, EditNSerie})
        e->setMinimumWidth(200);
    Controle(this, EditDescr, "EditDescr");
    EditDescr->setMinimumWidth(200);
    // 19 characters typed; a proposed name may be longer, as the register holds 30.
    EditDescr->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral(".{0,19}")), EditDescr));
    Controle(this, BitBtnAdicionar, "BitBtnAdicionar", QStringLiteral("&Adicionar"));
    PermitirAdicionar(false, kEscolhaUmDispositivo);
    BitBtnAdicionar->setAutoDefault(false);
    TimerBuscaDisp = new QTimer(this);
    TimerBuscaDisp->setObjectName(QStringLiteral("TimerBuscaDisp"));
    // This is the wait before the first search, between searches and after the last one, when late
    // answers can still come in.
    TimerBuscaDisp->setInterval(1300);

    auto* campos = new QGridLayout;
    campos->addWidget(LabelParametros, 0, 0, 1, 2);
    campos->addWidget(LabelIP, 1, 0);
    campos->addWidget(IpAddressEdit, 1, 1);
    campos->addWidget(LabelMac, 2, 0);
    campos->addWidget(MacAddresEdit, 2, 1);
    campos->addWidget(LabelNSerie, 3, 0);
    campos->addWidget(EditNSerie, 3, 1);
    campos->addWidget(LabelDescr, 4, 0);
    campos->addWidget(EditDescr, 4, 1);
    campos->setRowStretch(5, 1);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(ProcuraButton);
    botoes->addStretch();
    botoes->addWidget(BitBtnAdicionar);
    auto* topo = new QHBoxLayout;
    topo->addWidget(GroupBoxDispositivos, 1);
    topo->addLayout(campos);
    auto* principal = new QVBoxLayout(this);
    principal->addLayout(topo);
    principal->addLayout(botoes);

    connect(ProcuraButton, &QPushButton::clicked, this, [this] { ProcuraButtonClick(); });
    connect(TimerBuscaDisp, &QTimer::timeout, this, [this] { TimerBuscaDispTimer(); });
    // The grid click talks to the device: not while another window's request waits.
    QPointer<TFormBuscaDisp> eu(this);
    const auto clique = [eu] {
        // The work may run later than the click, when the window is already hidden or destroyed.
        // The QPointer is null in the second case, and the visibility test covers the first.
        ExecutarQuandoLivre([eu] {
            if (eu && eu->isVisible())
                eu->UdpSearchStringGridClick();
        }, eu->UdpSearchStringGrid);
    };
    connect(UdpSearchStringGrid, &QTableWidget::cellClicked, this, clique);
    connect(UdpSearchStringGrid, &QTableWidget::cellDoubleClicked, this, clique);
    connect(BitBtnAdicionar, &QPushButton::clicked, this, [eu] {
        ExecutarQuandoLivre([eu] {
            if (eu && eu->isVisible())
                eu->BitBtnAdicionarClick();
        }, eu->BitBtnAdicionar);
    });
    // It talks to the devices it found, not to the current one: the device it adds, made
    // current, drops none of its clicks.
    JanelaSegueDispositivo(this);
    FormCreate();
}

TFormBuscaDisp::~TFormBuscaDisp() { delete UdpBuscaDisp; }

void TFormBuscaDisp::FormCreate() {
    setWindowTitle(QStringLiteral("Busca dispositivo na rede TCP/IP"));
    UdpSearchStringGrid->SetColCount(4);
    UdpSearchStringGrid->SetFixedCols(0);
    UdpSearchStringGrid->SetFixedRows(1);
    EditNSerie->clear();
    // Needs the column count set above, since it empties the grid cell by cell over ColCount().
    LimparGrade();
    UdpSearchStringGrid->SetCells(ColIP, 0, QStringLiteral("Endereço IP"));
    UdpSearchStringGrid->SetCells(ColMac, 0, QStringLiteral("Endereço MAC"));
    UdpSearchStringGrid->SetCells(ColSerie, 0, QStringLiteral("Nº de Série"));
    UdpSearchStringGrid->SetCells(ColModelo, 0, QStringLiteral("Modelo"));
    const int larguras[] = {110, 130, 80, 130};
    for (int c = 0; c < 4; ++c)
        UdpSearchStringGrid->SetColWidths(c, larguras[c]);
}

void TFormBuscaDisp::LimparGrade() {
    // The cells are emptied first because row 1 survives the cut to two rows. What remains is the
    // heading and one blank row, the state DispositivosEncontrados starts from: the last row is
    // free, and the grid has two rows more than there are records.
    for (int r = 1; r < UdpSearchStringGrid->RowCount(); ++r)
        for (int c = 0; c < UdpSearchStringGrid->ColCount(); ++c)
            UdpSearchStringGrid->SetCells(c, r, QString());
    UdpSearchStringGrid->SetRowCount(2);
    registros_.clear();
}

void TFormBuscaDisp::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    if (!evento->spontaneous())
        FormShow();
}

// A spontaneous hide comes from the window system, as when the window is minimised. It must not
// run FormClose: showEvent skips spontaneous shows too, so the window would come back without a
// search object.
void TFormBuscaDisp::hideEvent(QHideEvent* evento) {
    QDialog::hideEvent(evento);
    if (!evento->spontaneous())
        FormClose();
}

void TFormBuscaDisp::closeEvent(QCloseEvent* evento) {
    // A close request during a search is refused, which lets the timer finish its round and unlock
    // the controls.
    if (!FormCloseQuery()) {
        evento->ignore();
        return;
    }
    QDialog::closeEvent(evento);
}

bool TFormBuscaDisp::FormCloseQuery() const { return BuscaEmCurso != 1; }

void TFormBuscaDisp::PermitirAdicionar(bool pode, const QString& porque) {
    BitBtnAdicionar->setEnabled(pode);
    // A greyed button says why in its hint, which shows on a disabled button too.
    BitBtnAdicionar->setToolTip(pode || porque.isEmpty() ? kDicaAdicionar : porque);
    BitBtnAdicionar->setStatusTip(BitBtnAdicionar->toolTip());
}

void TFormBuscaDisp::FormShow() {
    PermitirAdicionar(false, kEscolhaUmDispositivo);
    ProcuraButton->setEnabled(true);
    IpAddressEdit->clear();
    MacAddresEdit->clear();
    EditNSerie->clear();
    EditDescr->clear();
    FecharConexaoModbus();
    PodeBuscarUdp = 1;
    // An object left from an earlier showing goes first; deleting null does nothing.
    delete UdpBuscaDisp;
    UdpBuscaDisp = new TUdpSearch(this);
    // Queued, so the handler runs from the window's own event loop, where widgets may be touched,
    // and not inside the search's call.
    connect(UdpBuscaDisp, &TUdpSearch::UdpMsgDeviceFound, this, [this] { DispositivosEncontrados(); },
            Qt::QueuedConnection);
    LimparGrade();
}

void TFormBuscaDisp::FormClose() {
    ReabrirNaLinhaDoCursor();
    PermitirAdicionar(false, kEscolhaUmDispositivo);
    TimerBuscaDisp->stop();
    BuscaEmCurso = 0;
    // A late report finds no thread.
    delete UdpBuscaDisp;
    // The null is what DispositivosEncontrados and the timer test; without it they would use a
    // destroyed object.
    UdpBuscaDisp = nullptr;
    PodeBuscarUdp = 0;
    plataforma::CursorEspera(false);
}

void TFormBuscaDisp::ProcuraButtonClick() {
    // Rows of an earlier search stay in the grid, and only new addresses are added to them. The
    // search button and the grid stay locked until TimerBuscaDispTimer ends the round, so no row
    // click opens a connection meanwhile.
    BuscasEnviadas = 0;
    plataforma::CursorEspera(true);
    ProcuraButton->setEnabled(false);
    UdpSearchStringGrid->setEnabled(false);
    BuscaEmCurso = 1;
    TimerBuscaDisp->start();
}

void TFormBuscaDisp::TimerBuscaDispTimer() {
    if (BuscaEmCurso != 1)
        return;
    // One search per tick while the count is below three. If each search raises it by one, ticks 1
    // to 3 send at about 1.3, 2.6 and 3.9 seconds, and tick 4, at 5.2, ends the round. With no
    // search object the round ends at the next tick.
    if (BuscasEnviadas < 3 && UdpBuscaDisp) {
        UdpBuscaDisp->Buscar();
        return;
    }
    TimerBuscaDisp->stop();
    BuscaEmCurso = 0;
    ProcuraButton->setEnabled(true);
    UdpSearchStringGrid->setEnabled(true);
    plataforma::CursorEspera(false);
}

void TFormBuscaDisp::DispositivosEncontrados() {
    // A report queued before the window was hidden can still be delivered afterwards.
    if (!UdpBuscaDisp)
        return;
    TStringGrid* g = UdpSearchStringGrid;
    for (int i = UdpBuscaDisp->NextNewDevice(); i >= 0; i = UdpBuscaDisp->NextNewDevice()) {
        const UdpDeviceRecord r = UdpBuscaDisp->Registro(i);
        const QString ip = r.SenderIpText();
        bool listado = false;
        // The comparison takes in all rows, so a device that answers several searches is listed
        // once, with the data of its first answer.
        for (int linha = 0; linha < g->RowCount() && !listado; ++linha)
            listado = g->Cells(ColIP, linha) == ip;
        if (listado)
            continue;
        // The last row is the blank one. It is filled, its record is appended, and then a new
        // blank row is added, so grid row n keeps matching registros_[n - 1]. An address already
        // listed changes neither the grid nor the records.
        const int linha = g->RowCount() - 1;
        g->SetCells(ColIP, linha, ip);
        // The second MAC is shown when the model has one and the answer came from the very address
        // its record gives as configured; otherwise the first MAC is shown.
        const bool segundo = ModeloSegundoMac(r.ModelCode()) && r.ConfiguredIpText() == ip;
        g->SetCells(ColMac, linha, segundo ? r.SecondMacText() : r.MacText());
        // Left blank for a module; the click reads the serial number from the meter behind it.
        g->SetCells(ColSerie, linha, MacDeModulo(r.MacText()) ? QString() : QString::number(r.SerialNumber()));
        g->SetCells(ColModelo, linha, NomeModelo(true, r.ModelCode()));
        registros_.append(r);
        g->SetRowCount(g->RowCount() + 1);
    }
}

UdpDeviceRecord TFormBuscaDisp::RegistroDaLinha(int linha) const {
    // With three records, rows 1 to 3 give entries 0 to 2, while row 0, the blank row 4 and a
    // negative row give an empty record.
    return linha >= 1 && linha <= registros_.size() ? registros_.at(linha - 1) : UdpDeviceRecord{};
}

void TFormBuscaDisp::UdpSearchStringGridClick() {
    // The reads below process events; a second click waits for this one.
    if (emClique_)
        return;
    emClique_ = true;
    // Clears the flag on all the returns below; a flag left set would make the grid ignore later
    // clicks.
    const auto fim = qScopeGuard([this] { emClique_ = false; });
    IpAddressEdit->clear();
    MacAddresEdit->clear();
    EditNSerie->clear();
    EditDescr->clear();
    // Until this click has read the device, "Adicionar" would add none.
    PermitirAdicionar(false, kNaoLido);
    const int linha = UdpSearchStringGrid->currentRow();
    // The heading has text but is row 0, and the blank last row has no address, so both end here,
    // as does a grid without a current row.
    if (UdpSearchStringGrid->Cells(ColIP, linha).isEmpty() || linha < 1 || linha > registros_.size()) {
        plataforma::Bip();
        plataforma::Mensagem(this, kCaptionBusca, QStringLiteral("Nenhum dispositivo selecionado"),
                             plataforma::Icone::Erro);
        PermitirAdicionar(false, kEscolhaUmDispositivo);
        return;
    }
    plataforma::CursorEspera(true);
    // The row's own record, whatever the thread's table holds by now.
    const UdpDeviceRecord r = registros_.at(linha - 1);
    IndiceRegistroUdp = linha - 1;
    IpAddressEdit->setText(UdpSearchStringGrid->Cells(ColIP, linha));
    MacAddresEdit->setText(UdpSearchStringGrid->Cells(ColMac, linha));
    // The chosen device is asked as a device of its own, as its interface reported it: the
    // current device stays as it is, and so does the register's cursor (a registered device
    // connected to marks its row).
    Dispositivo escolhido;
    escolhido.IP = IpAddressEdit->text();
    escolhido.NSerie = static_cast<int32_t>(r.SerialNumber());
    escolhido.Modelo = r.ModelCode();
    escolhido.Endereco = escolhido.EnderecoCadastro = r.ModbusAddress();
    // These two are destroyed in reverse order on the returns below: the conversation ends first,
    // then the cursor holder.
    const principal::CursorMantido cursor;
    const ConversaCom conversa(escolhido);
    plataforma::ProcessarEventos();

    ConectarDispositivo();
    if (!SocketAtivo()) {
        plataforma::Mensagem(this, QStringLiteral("Erro"), QStringLiteral("Não foi possível abrir uma conexão com o medidor!"),
                             plataforma::Icone::Erro);
        plataforma::CursorEspera(false);
        return;
    }
    // Upper case, because the prefix comparison tells case apart. A MAC that begins with 00:20:4a
    // sets the first flag to 0 and the second to 255, and one zero is enough to take the module
    // path.
    const QString mac = MacAddresEdit->text().toUpper();
    MacNaoConversor1 = mac.left(8) == QLatin1String("00:20:4A") ? 0 : 255;
    MacNaoConversor2 = mac.left(8) == QLatin1String("00:80:A3") ? 0 : 255;
    // A false result has already shown its message and restored the cursor.
    if (!LerSerieDoDispositivo(MacNaoConversor1 == 0 || MacNaoConversor2 == 0, escolhido))
        return;
    plataforma::ProcessarEventos();
    // Catches a module whose set-up record did not arrive; the path for an own interface has
    // already returned false when it left the flag at 0.
    if (SetupRecebido == 0) {
        plataforma::CursorEspera(false);
        plataforma::Mensagem(this, kCaptionBusca, QStringLiteral("Dispositivo não foi encontrado!Tente novamente!"),
                             plataforma::Icone::Erro);
        return;
    }

    // The padded text converts back to the plain number, "0001234" to 1234. A device found in the
    // register shows its stored description and cannot be added again.
    if (cadastro::LocalizarSerie(Medidor(), EditNSerie->text().toInt())) {
        const cadastro::LinhaMedidor l = cadastro::LerLinha(Medidor());
        EditDescr->setText(l.Ok(cadastro::Coluna::Descricao) ? l.Descricao : QString());
        PermitirAdicionar(false, kJaCadastrado);
    } else {
        QString nome = NomeModelo(false, r.ModelCode());
        // When the name comes back as "NSerie", the device itself is asked, and the first byte of
        // its reply is taken as the model code. If there is no reply, the proposed description is
        // "NSerie_0001234" for serial number 1234.
        if (nome == QLatin1String("NSerie")) {
            uint8_t b[256] = {};
            if (LerSlaveId(static_cast<uint8_t>(escolhido.EnderecoCadastro), b, sizeof b) > 0)
                nome = NomeModelo(false, b[0]);
        }
        EditDescr->setText(nome + QStringLiteral("_") + EditNSerie->text());
        PermitirAdicionar(true);
    }
    plataforma::CursorEspera(false);
}

// The chosen device's serial number into EditNSerie: through the meter behind a module at
// unit 1 (then the module's set-up record is asked for), or at the device's own unit id
// (settled into `escolhido`). False when it failed (shown).
bool TFormBuscaDisp::LerSerieDoDispositivo(bool modulo, Dispositivo& escolhido) {
    uint32_t serie = 0;
    if (modulo) {
        if (!LerSerie(1, serie)) {
            plataforma::CursorEspera(false);
            plataforma::Mensagem(this, kAtencao,
                                 QStringLiteral("Erro de leitura, não foi possível ler o endereço do dispositivo!Tente novamente!"),
                                 plataforma::Icone::Erro);
            PermitirAdicionar(false, kNaoLido);
            return false;
        }
        EditNSerie->setText(SerieSeteDigitos(serie));
        // Only this request's record counts.
        SetupRecebido = 0;
        // Without a search object nothing is asked: the flag stays 0, and the caller reports the
        // device as not found.
        if (UdpBuscaDisp) {
            UdpBuscaDisp->PedirSetup(escolhido.IP);
            EsperarSetupUdp();
        }
        return true;
    }
    SetupRecebido = 0;
    // Four passes, but not always four reads. A device with a unit id is read up to four times. A
    // 242 without one spends the first pass on being given 255 and has three reads left. Another
    // model without a unit id is not read at all and ends in the error below.
    for (int tentativa = 0; tentativa < 4; ++tentativa) {
        if (escolhido.EnderecoCadastro >= 1) {
            if (LerSerie(static_cast<uint8_t>(escolhido.EnderecoCadastro), serie)) {
                EditNSerie->setText(SerieSeteDigitos(serie));
                // On this path the flag means that the serial number was read; no set-up record is
                // requested.
                SetupRecebido = 1;
                escolhido.Endereco = escolhido.EnderecoCadastro;
                break;
            }
        } else if (escolhido.Modelo == 242) {
            // Reported without a unit id: it gets 255 through its serial number.
            escolhido.EnderecoCadastro = 255;
            ReqDefinirEnderecoPorSerie(static_cast<uint32_t>(escolhido.NSerie), 255);
            ReconectarSocket();
        }
    }
    if (SetupRecebido == 0) {
        plataforma::CursorEspera(false);
        plataforma::Mensagem(this, kAtencao,
                             QStringLiteral("Erro de leitura, verifique se a porta 502 esta liberada e a largura de banda "
                                            "maior do que 2MB/s!Tente novamente!"),
                             plataforma::Icone::Erro);
        PermitirAdicionar(false, kNaoLido);
        return false;
    }
    return true;
}

void TFormBuscaDisp::BitBtnAdicionarClick() {
    // Adding writes the register: not at the read-only level.
    if (AcessoRestrito)
        return;
    // Disabled before the add begins, so a second click cannot start another one. The hint is
    // replaced only when the add succeeds.
    PermitirAdicionar(false, kNaoAdicionado);
    ProcuraButton->setEnabled(false);
    UdpSearchStringGrid->setEnabled(false);
    plataforma::CursorEspera(true);
    if (AdicionarDispositivoDescoberto(this))
        PermitirAdicionar(false, kJaCadastrado);
    ProcuraButton->setEnabled(true);
    UdpSearchStringGrid->setEnabled(true);
    plataforma::CursorEspera(false);
}

// ---- Adding the chosen device ----------------------------------------------------------------

namespace {

// What the add asks of the chosen device `novo` (its serial number and address set), in a
// conversation with it: connection, unit id, identification, ratios and settings, and its
// row. False when it was refused or failed (shown).
bool IdentificarEIncluir(TFormBuscaDisp* janela, Dispositivo& novo) {
    // Ends when this function returns, so the caller makes the device current outside this
    // conversation. The steps build on each other: the unit id addresses the identity request, and
    // the identity has to pass before the row is written.
    const ConversaCom conversa(novo);
    ConectarDispositivo();
    if (!SocketAtivo()) {
        plataforma::Bip();
        return false;
    }
    // Behind a module the meter is unit 1; an own interface answers its serial number.
    if (MacNaoConversor1 == 0 || MacNaoConversor2 == 0) {
        novo.EnderecoCadastro = novo.Endereco = 1;
    } else {
        const int32_t r = LerEnderecoPorSerie(static_cast<uint32_t>(novo.NSerie));
        if (r < 0) {
            MostrarErro(r);
            return false;
        }
        novo.EnderecoCadastro = novo.Endereco = r;
    }

    uint8_t b[256] = {};
    const int32_t r = LerSlaveId(static_cast<uint8_t>(novo.EnderecoCadastro), b, sizeof b);
    // A reply of one or two bytes is shown as no answer, while zero or a negative result is shown
    // as it came.
    if (r < 3) {
        // A reply too short to carry the identity is no valid reply.
        MostrarErro(r > 0 ? kSemResposta : r);
        return false;
    }
    if (!ConferirModelo(janela, janela->IpAddressEdit, r, b, novo))
        return false;

    if (!ConferirDescricao(janela, janela->EditDescr))
        return false;
    novo.Descricao = janela->EditDescr->text();
    return LerEIncluirDispositivo(janela, novo, janela->MacAddresEdit->text());
}

} // namespace

bool AdicionarDispositivoDescoberto(TFormBuscaDisp* janela) {
    if (!janela || AcessoRestrito)
        return false;
    const QString ip = janela->IpAddressEdit->text();
    // Drops a connection the row click may have left open; IdentificarEIncluir connects afresh.
    FecharConexaoModbus();
    int32_t serie = 0;
    // The first check hands over the number in `serie` that the second one uses, so their order
    // matters. Both come before the connection.
    if (!ConferirSerieDigitada(janela, janela->EditNSerie, serie) ||
        !ConferirNaoCadastrado(janela, janela->EditNSerie, janela->IpAddressEdit, serie, ip))
        return false;

    // The device is asked as a device of its own; it is the current device only once its row
    // is written.
    Dispositivo novo;
    novo.NSerie = serie;
    novo.IP = ip;
    if (!IdentificarEIncluir(janela, novo))
        return false;
    TornarAtual(novo);

    SalvarUltimoIP();
    cadastro::Reabrir(Medidor(), novo.NSerie);
    EnderecoAdicionar = 0;
    principal::CarregarDispositivo();
    principal::AtualizarMenusCadastro();
    principal::HabilitarMenus(true);
    principal::MostrarCadastro(true);
    principal::MostrarDispositivoSelecionado();
    plataforma::Bip();
    plataforma::CursorEspera(false);
    const int resposta = plataforma::Mensagem(
        janela, kAtencao, QStringLiteral("Cadastrado o dispositivo %1, deseja adicionar mais dispositivos?").arg(ip),
        plataforma::Icone::Pergunta, plataforma::BotaoSim | plataforma::BotaoNao);
    // An answer other than yes hides the window and so runs FormClose. The result is true either
    // way, since the row is already written.
    if (resposta != plataforma::BotaoSim)
        janela->done(QDialog::Accepted);
    VerificarVersaoFirmware(novo.Modelo, novo.Firmware);
    janela->UdpSearchStringGrid->setEnabled(true);
    return true;
}

#include "moc_BuscaDisp.cpp"
