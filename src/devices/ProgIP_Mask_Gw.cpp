/*
 * Searches the network over UDP for devices, lists each address with its MAC, and programs a new
 * IP address, mask and gateway into the one picked. Control runs from the search timer to the grid
 * click, which loads the fields, then to the OK button, which builds the frame in EnvioUdp, and
 * last to the reply, which brings the register up to date. Modules, told apart by their MAC, take
 * their own path: their gateway and mask come from a setup request, and the frame has another
 * layout. ModuloSelecionado carries that choice from the click to the frame and the register (0xAA
 * module, 0x55 other device). The order matters because a module's frame is written over the setup
 * data that the click left in EnvioUdp.
 */
#include "devices/ProgIP_Mask_Gw.h"

#include "core/Cadastro.h"
#include "core/Cfg.h"
#include "core/Conexao.h"
#include "core/DispositivoAtual.h"
#include "core/Geral.h"
#include "core/Password.h"
#include "core/Principal.h"
#include "core/Requisicoes.h"
#include "devices/Adicionar.h"
#include "devices/BuscaDisp.h"
#include "devices/ProgIPviaMAC.h"
#include "platform/Controles.h"
#include "platform/Dialogos.h"
#include "platform/Grade.h"
#include "platform/Tabela.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QShowEvent>
#include <QTcpSocket>
#include <QTimer>
#include <QVBoxLayout>

#include <cstring>

plataforma::Instancia<TFormProgIP_Mask_Gw> FormProgIP_Mask_Gw;

namespace {

// Button id and mask-list index of class C; a module's setup reply is shown as a class C mask.
constexpr int kClasseC = 2;

// Copies exactly four bytes, so `destino` needs room for four from where it points; the frame
// offsets rely on that.
void Copiar(const std::array<uint8_t, 4>& b, uint8_t* destino) { std::memcpy(destino, b.data(), 4); }

} // namespace

TFormProgIP_Mask_Gw::TFormProgIP_Mask_Gw(QWidget* parent) : QDialog(parent) {
    using plataforma::Controle;
    setObjectName(QStringLiteral("FormProgIP_Mask_Gw"));
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
    setFixedSize(610, 300);

    Controle(this, GroupBoxDispositivos, "GroupBoxDispositivos");
    GroupBoxDispositivos->setTitle(QStringLiteral(" Dispositivos da Rede "));
    GroupBoxDispositivos->setGeometry(8, 8, 300, 244);
    Controle(GroupBoxDispositivos, UdpSearchStringGrid, "UdpSearchStringGrid");
    UdpSearchStringGrid->setGeometry(8, 20, 284, 216);
    UdpSearchStringGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    UdpSearchStringGrid->setSelectionMode(QAbstractItemView::SingleSelection);

    const auto Rotulo = [this](QLabel*& l, const char* nome, const QString& texto, int y) {
        plataforma::Controle(this, l, nome, texto);
        l->setGeometry(314, y, 134, 24);
    };
    const auto IP = [this](QLineEdit*& e, const char* nome, int y) {
        plataforma::Controle(this, e, nome);
        e->setGeometry(450, y, 145, 24);
        // Fifteen characters hold the longest dotted address, such as 255.255.255.255.
        e->setMaxLength(15);
    };
    Rotulo(LabelEndereco, "LabelEndereco", QStringLiteral("Endereço IP"), 18);
    Rotulo(LabelGateway, "LabelGateway", QStringLiteral("Gateway"), 45);
    Rotulo(LabelMascara, "LabelMascara", QStringLiteral("Máscara de sub-rede"), 72);
    Rotulo(LabelDHCP, "LabelDHCP", QStringLiteral("DHCP"), 99);
    IP(IPControlEndereco, "IPControlEndereco", 18);
    IP(IPControlGateway, "IPControlGateway", 45);
    IP(IPControlMascara, "IPControlMascara", 72);

    Controle(this, ComboBoxMascSubRede, "ComboBoxMascSubRede");
    // Same place as IPControlMascara: one of the two is shown at a time, the list for modules and
    // the text box for other devices.
    ComboBoxMascSubRede->setGeometry(450, 72, 145, 24);
    ComboBoxMascSubRede->setMaxVisibleItems(9);
    Controle(this, ComboBoxDHCP, "ComboBoxDHCP");
    ComboBoxDHCP->setGeometry(450, 99, 145, 24);
    ComboBoxDHCP->addItems({QStringLiteral("ON"), QStringLiteral("OFF")});

    Controle(this, RadioGroupMascSubRede, "RadioGroupMascSubRede");
    RadioGroupMascSubRede->setTitle(QStringLiteral("Máscara de SubRede"));
    RadioGroupMascSubRede->setGeometry(314, 130, 281, 110);
    BotoesMascSubRede = new QButtonGroup(this);
    auto* radios = new QVBoxLayout(RadioGroupMascSubRede);
    const char* classes[] = {"Classe A", "Classe B", "Classe C"};
    for (int i = 0; i < 3; ++i) {
        auto* r = new QRadioButton(QString::fromLatin1(classes[i]), RadioGroupMascSubRede);
        r->setObjectName(QStringLiteral("RadioClasse%1").arg(QChar(u'A' + i)));
        // The ids 0, 1 and 2 are what RadioGroupIndex returns and what the mask functions take as
        // the class, so they must stay in step with kClasseC.
        BotoesMascSubRede->addButton(r, i);
        radios->addWidget(r);
    }
    RadioGroupMascSubRede->hide();

    Controle(this, ProcuraButton, "ProcuraButton", QStringLiteral("&Procura Dispositivo"));
    ProcuraButton->setToolTip(QStringLiteral("Procura um dispositivo Vesk na Rede"));
    ProcuraButton->setGeometry(8, 262, 160, 28);
    ProcuraButton->setAutoDefault(false);
    Controle(this, ProgDispButton, "ProgDispButton", QStringLiteral("OK"));
    ProgDispButton->setToolTip(QStringLiteral("Programa um novo IP para o dispositivo. "));
    ProgDispButton->setGeometry(450, 262, 145, 28);
    // Stays off until a grid click has loaded a device's data; the frame is built from what that
    // click left behind.
    ProgDispButton->setEnabled(false);
    ProgDispButton->setAutoDefault(false);
    TimerBuscaDisp = new QTimer(this);
    TimerBuscaDisp->setObjectName(QStringLiteral("TimerBuscaDisp"));
    TimerBuscaDisp->setInterval(1300);

    connect(ProcuraButton, &QPushButton::clicked, this, [this] { ProcuraButtonClick(); });
    connect(TimerBuscaDisp, &QTimer::timeout, this, [this] { TimerBuscaDispTimer(); });
    QPointer<TFormProgIP_Mask_Gw> eu(this);
    // The click may run later than the signal, when the window is already hidden or destroyed;
    // hence the QPointer and the visibility test inside the deferred call.
    connect(UdpSearchStringGrid, &QTableWidget::cellClicked, this, [eu] {
        ExecutarQuandoLivre([eu] {
            if (eu && eu->isVisible())
                eu->UdpSearchStringGridClick();
        }, eu->UdpSearchStringGrid);
    });
    connect(ProgDispButton, &QPushButton::clicked, this, [this] { ProgDispButtonClick(); });
    // idClicked and the combo boxes' activated come from the operator alone. Code that changes a
    // selection must call the handler itself, and handlers can set an index without calling
    // themselves again.
    connect(BotoesMascSubRede, &QButtonGroup::idClicked, this, [this] { RadioGroupMascSubRedeClick(); });
    connect(ComboBoxMascSubRede, &QComboBox::activated, this, [this] { ComboBoxMascSubRedeChange(); });
    connect(ComboBoxDHCP, &QComboBox::activated, this, [this] { ComboBoxDHCPClick(); });
    // It programs the interfaces it found, not the current device: the current device's
    // address changing with one of them drops none of its clicks.
    JanelaSegueDispositivo(this);
    FormCreate();
}

// Hiding the window has already deleted the search object and cleared the pointer; this covers a
// search object that is still there.
TFormProgIP_Mask_Gw::~TFormProgIP_Mask_Gw() { delete UdpProgIP; }

// Runs last in the constructor because it needs the grid. Two rows are the empty state: the header
// and one blank row, which takes the first device found.
void TFormProgIP_Mask_Gw::FormCreate() {
    setWindowTitle(QStringLiteral("Programação do endereço de IP, máscara de subrede e gateway"));
    UdpSearchStringGrid->SetColCount(2);
    UdpSearchStringGrid->SetFixedCols(0);
    UdpSearchStringGrid->SetFixedRows(1);
    UdpSearchStringGrid->SetRowCount(2);
    UdpSearchStringGrid->SetColWidths(0, 120);
    UdpSearchStringGrid->SetColWidths(1, 150);
    UdpSearchStringGrid->SetCells(0, 0, QStringLiteral("IP"));
    UdpSearchStringGrid->SetCells(1, 0, QStringLiteral("Endereço MAC"));
}

void TFormProgIP_Mask_Gw::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    // Spontaneous events come from the window system, for example on restoring a minimised window;
    // resetting then would throw away the list and the search object. The same test guards
    // hideEvent.
    if (!evento->spontaneous())
        FormShow();
}

void TFormProgIP_Mask_Gw::hideEvent(QHideEvent* evento) {
    QDialog::hideEvent(evento);
    if (!evento->spontaneous())
        FormClose();
}

void TFormProgIP_Mask_Gw::closeEvent(QCloseEvent* evento) {
    if (!FormCloseQuery()) {
        evento->ignore();
        return;
    }
    QDialog::closeEvent(evento);
}

// Refuses to close while a search runs; the timer's last tick sets BuscaEmCursoIP back to 0.
bool TFormProgIP_Mask_Gw::FormCloseQuery() const { return BuscaEmCursoIP != 1; }

// Puts the window back to its empty state and gives it a new search object, so nothing found in an
// earlier opening is carried over.
void TFormProgIP_Mask_Gw::FormShow() {
    ResultadoProgramacao = 0x55;
    RadioGroupMascSubRede->hide();
    ComboBoxMascSubRede->hide();
    LabelMascara->hide();
    IPControlEndereco->clear();
    IPControlGateway->clear();
    IPControlMascara->clear();
    IPControlMascara->hide();
    ProgDispButton->setEnabled(false);
    PodeBuscarUdp = 1;
    delete UdpProgIP;
    UdpProgIP = new TUdpSearch(this);
    // Queued, so the grid is filled from the event loop and not inside the emitter's call. A
    // queued call can still arrive after FormClose, which is why the slot tests UdpProgIP.
    connect(UdpProgIP, &TUdpSearch::UdpMsgDeviceFound, this, [this] { DispositivosEncontrados(); },
            Qt::QueuedConnection);
    connect(UdpProgIP, &TUdpSearch::ProgramacaoRespondida, this, [this] { ProgramacaoRespondida(); });
    // Cells are blanked before the grid shrinks: cutting the row count alone would leave the old
    // device in row 1.
    for (int r = 1; r < UdpSearchStringGrid->RowCount(); ++r)
        for (int c = 0; c < 2; ++c)
            UdpSearchStringGrid->SetCells(c, r, QString());
    UdpSearchStringGrid->SetRowCount(2);
    // Emptied together with the grid, because record n belongs to row n + 1.
    registros_.clear();
}

// Runs on hiding by whatever route. The timer stops before the search object goes, and the pointer
// is cleared so that late slots find null.
void TFormProgIP_Mask_Gw::FormClose() {
    TimerBuscaDisp->stop();
    BuscaEmCursoIP = 0;
    delete UdpProgIP;
    UdpProgIP = nullptr;
    PodeBuscarUdp = 0;
    plataforma::CursorEspera(false);
}

// Starts a search; the device list is kept and new finds are added below it. Only the timer is
// armed here, so the first request goes out 1.3 s after the click.
void TFormProgIP_Mask_Gw::ProcuraButtonClick() {
    QTcpSocket* s = Conexao().ClientSocket;
    if (s->state() != QAbstractSocket::UnconnectedState)
        s->close();
    BuscasEnviadas = 0;
    plataforma::CursorEspera(true);
    ProcuraButton->setEnabled(false);
    UdpSearchStringGrid->setEnabled(false);
    ProgDispButton->setEnabled(false);
    BuscaEmCursoIP = 1;
    TimerBuscaDisp->start();
}

// Each tick sends a request until the count reaches 3. The tick that finds it there sends nothing
// and ends the search, which leaves the last request a full interval for its replies.
void TFormProgIP_Mask_Gw::TimerBuscaDispTimer() {
    if (BuscasEnviadas < 3 && UdpProgIP) {
        // The tick counts too, so two broadcasts go out.
        ++BuscasEnviadas;
        UdpProgIP->Buscar();
        return;
    }
    TimerBuscaDisp->stop();
    ProcuraButton->setEnabled(true);
    UdpSearchStringGrid->setEnabled(true);
    BuscaEmCursoIP = 0;
    plataforma::CursorEspera(false);
}

// Takes the new records until NextNewDevice returns a negative index. The last grid row is kept
// blank as the next free slot: with 2 rows and no records, the first device goes to row 1 and
// record 0, and the grid grows to 3 rows.
void TFormProgIP_Mask_Gw::DispositivosEncontrados() {
    if (!UdpProgIP)
        return;
    TStringGrid* g = UdpSearchStringGrid;
    for (int i = UdpProgIP->NextNewDevice(); i >= 0; i = UdpProgIP->NextNewDevice()) {
        const UdpDeviceRecord r = UdpProgIP->Registro(i);
        const QString ip = r.SenderIpText();
        bool listado = false;
        // An address already listed is skipped, along with its record, so rows and records stay in
        // step. A second device answering from the same address is therefore not shown.
        for (int linha = 0; linha < g->RowCount() && !listado; ++linha)
            listado = g->Cells(0, linha) == ip;
        if (listado)
            continue;
        const int linha = g->RowCount() - 1;
        g->SetCells(0, linha, ip);
        g->SetCells(1, linha, r.MacText());
        registros_.append(r);
        g->SetRowCount(g->RowCount() + 1);
    }
}

// The header and the blank last row have no record and give an empty one.
UdpDeviceRecord TFormProgIP_Mask_Gw::RegistroDaLinha(int linha) const {
    return linha >= 1 && linha <= registros_.size() ? registros_.at(linha - 1) : UdpDeviceRecord{};
}

// Returns -1 when no class is checked.
int TFormProgIP_Mask_Gw::RadioGroupIndex() const { return BotoesMascSubRede->checkedId(); }

// An index without a button leaves the selection as it was.
void TFormProgIP_Mask_Gw::SetRadioGroupIndex(int indice) {
    if (QAbstractButton* b = BotoesMascSubRede->button(indice))
        b->setChecked(true);
}

void TFormProgIP_Mask_Gw::PreencherMascaras() {
    ComboBoxMascSubRede->clear();
    ComboBoxMascSubRede->addItems(Mascaras(RadioGroupIndex()));
}

// Loads the clicked device into the fields and enables OK. Another device's addresses and DHCP
// flag are in its search record; a module's gateway and mask must be asked for.
void TFormProgIP_Mask_Gw::UdpSearchStringGridClick() {
    // The message boxes below run the event loop, so a second click could come in before this one
    // ends; it is dropped. The scope guard frees the flag on every return.
    if (emClique_)
        return;
    emClique_ = true;
    const auto fim = qScopeGuard([this] { emClique_ = false; });
    IPControlEndereco->clear();
    IPControlGateway->clear();
    const int linha = UdpSearchStringGrid->currentRow();
    if (UdpSearchStringGrid->Cells(0, linha).isEmpty() || linha < 1 || linha > registros_.size()) {
        plataforma::Bip();
        plataforma::Mensagem(this, QStringLiteral("FendroTCP busca de dispositivo"),
                             QStringLiteral("Nenhum dispositivo selecionado"), plataforma::Icone::Erro);
        ProgDispButton->setEnabled(false);
        return;
    }
    // A device with DHCP on leaves these boxes disabled, and the module branch does not go through
    // ComboBoxDHCPClick to enable them again.
    IPControlEndereco->setEnabled(true);
    IPControlGateway->setEnabled(true);
    IPControlMascara->setEnabled(true);
    IndiceRegistroUdp = linha - 1;
    // The row's own record: a later refill of the thread's table cannot change the target.
    escolhido_ = registros_.at(linha - 1);
    const QString mac = UdpSearchStringGrid->Cells(1, linha).toUpper();
    if (!MacDeModulo(mac)) {
        LabelMascara->show();
        LabelDHCP->show();
        ComboBoxDHCP->show();
        RadioGroupMascSubRede->hide();
        ComboBoxMascSubRede->hide();
        IPControlMascara->show();
        // BytesIPRegistro is one shared four-byte buffer, so each address must become text before
        // the next is copied in.
        Copiar(escolhido_.SenderIp(), BytesIPRegistro);
        IPControlEndereco->setText(TextoIP(BytesIPRegistro));
        Copiar(escolhido_.Gateway(), BytesIPRegistro);
        IPControlGateway->setText(TextoIP(BytesIPRegistro));
        Copiar(escolhido_.Mask(), BytesIPRegistro);
        IPControlMascara->setText(TextoIP(BytesIPRegistro));
        // Flag 8 selects item 0, ON; any other value selects OFF.
        ComboBoxDHCP->setCurrentIndex(escolhido_.DhcpFlag() == 8 ? 0 : 1);
        // Setting the index does not emit activated, so the boxes and DhcpSelecionado are updated
        // by this call.
        ComboBoxDHCPClick();
        ModuloSelecionado = 0x55;
    } else {
        LabelMascara->show();
        RadioGroupMascSubRede->show();
        ComboBoxMascSubRede->show();
        IPControlMascara->hide();
        LabelDHCP->hide();
        ComboBoxDHCP->hide();
        ComboBoxMascSubRede->setCurrentIndex(-1);
        Copiar(escolhido_.SenderIp(), BytesIPRegistro);
        IPControlEndereco->setText(TextoIP(BytesIPRegistro));
        // The module is connected to as a device of its own: the current device stays, and so
        // does the register's cursor (connecting marks the row of a registered address).
        Dispositivo modulo;
        modulo.IP = UdpSearchStringGrid->Cells(0, linha);
        const principal::CursorMantido cursor;
        const ConversaCom conversa(modulo);
        ConectarDispositivo();
        // Only this request's record: an earlier module's gateway and mask are never shown.
        SetupRecebido = 0;
        if (UdpProgIP)
            UdpProgIP->PedirSetup(modulo.IP);
        // On failure OK goes off, so a frame cannot be built on EnvioUdp without this module's
        // setup data.
        if (!EsperarSetupUdp()) {
            plataforma::Mensagem(this, QStringLiteral("FendroTCP busca de dispositivo"),
                                 QStringLiteral("Dispositivo não foi encontrado!Tente novamente!"),
                                 plataforma::Icone::Erro);
            ProgDispButton->setEnabled(false);
            return;
        }
        // From here EnvioUdp holds the module's setup data: gateway at 16 to 19, mask as a
        // host-bit count at 10. ProgDispButtonClick overwrites those places and sends the rest as
        // it stands.
        IPControlGateway->setText(TextoIP(EnvioUdp + 16));
        SetRadioGroupIndex(kClasseC);
        // Fills the mask list for class C and selects its first entry; the module's own mask is
        // set after it, since the refill would wipe an earlier selection.
        RadioGroupMascSubRedeClick();
        ComboBoxMascSubRede->setCurrentIndex(IndiceMascaraClasseC(EnvioUdp[10]));
        ModuloSelecionado = 0xAA;
    }
    ProgDispButton->setEnabled(true);
}

void TFormProgIP_Mask_Gw::RadioGroupMascSubRedeClick() {
    PreencherMascaras();
    ComboBoxMascSubRede->setCurrentIndex(0);
}

void TFormProgIP_Mask_Gw::ComboBoxMascSubRedeDropDown() { indiceMascara_ = ComboBoxMascSubRede->currentIndex(); }

// Refilling the list clears its selection, so the index is saved first and put back afterwards.
// With nothing selected, the last saved index is restored.
void TFormProgIP_Mask_Gw::ComboBoxMascSubRedeChange() {
    if (ComboBoxMascSubRede->currentIndex() >= 0) {
        indiceMascara_ = ComboBoxMascSubRede->currentIndex();
        PreencherMascaras();
    }
    ComboBoxMascSubRede->setCurrentIndex(indiceMascara_);
}

// With DHCP on, the address boxes are locked, but their text is still checked and sent by
// ProgDispButtonClick.
void TFormProgIP_Mask_Gw::ComboBoxDHCPClick() {
    const bool desligado = ComboBoxDHCP->currentText() == QLatin1String("OFF");
    IPControlEndereco->setEnabled(desligado);
    IPControlGateway->setEnabled(desligado);
    IPControlMascara->setEnabled(desligado);
    DhcpSelecionado = desligado ? 0 : 8;
}

// Checks the fields, builds the frame and sends it to the chosen device. EnvioUdp is written only
// once everything is valid, so a mistyped address leaves a module's setup data intact. After
// sending, the wait cursor and the disabled search button last until ProgramacaoRespondida.
void TFormProgIP_Mask_Gw::ProgDispButtonClick() {
    // Programming writes to the device.
    if (AcessoRestrito || !UdpProgIP)
        return;
    plataforma::Bip();
    plataforma::CursorEspera(true);
    ProcuraButton->setEnabled(false);

    std::array<uint8_t, 4> ip{}, gateway{}, mascara{};
    bool valido = EnderecoIPValido(IPControlEndereco->text()) && EnderecoIPValido(IPControlGateway->text());
    valido = valido && BytesIP(IPControlEndereco->text(), ip) && BytesIP(IPControlGateway->text(), gateway);
    if (ModuloSelecionado == 0xAA) {
        // Without a mask entry there is no host-bit count to send.
        const int bits = BitsHost(RadioGroupIndex(), ComboBoxMascSubRede->currentIndex());
        valido = valido && bits >= 0;
        if (valido) {
            // The last byte of the frame tells which of the two layouts it has. For a module the
            // address goes at 4, the host-bit count at 10 and the gateway at 16.
            EnvioUdp[kTamanhoEnvioUdp - 1] = kFormatoSetIpModulo;
            Copiar(ip, NovoIP);
            Copiar(ip, EnvioUdp + 4);
            Copiar(gateway, NovoGateway);
            Copiar(gateway, EnvioUdp + 16);
            EnvioUdp[10] = static_cast<uint8_t>(bits);
        }
    } else {
        valido = valido && EnderecoIPValido(IPControlMascara->text()) && BytesIP(IPControlMascara->text(), mascara);
        const QString mac = escolhido_.MacText();
        uint8_t bytesMac[6] = {};
        for (int i = 0; i < 6 && valido; ++i) {
            bool ok = false;
            // Two digits are taken and one character is skipped: byte 0 comes from positions 1 and
            // 2, byte 1 from 4 and 5, byte 5 from 16 and 17. The first bad digit ends the loop and
            // makes the request invalid.
            bytesMac[i] = ConverterHexByte(mac, 3 * i + 1, 3 * i + 2, &ok);
            valido = ok;
        }
        if (valido) {
            EnvioUdp[kTamanhoEnvioUdp - 1] = kFormatoSetIpDispositivo;
            // Layout for other devices, without gaps: MAC at 4 to 9, DHCP flag at 10, address at
            // 11, mask at 15, gateway at 19.
            std::memcpy(EnvioUdp + 4, bytesMac, 6);
            EnvioUdp[10] = DhcpSelecionado;
            Copiar(ip, EnvioUdp + 11);
            Copiar(mascara, EnvioUdp + 15);
            Copiar(gateway, EnvioUdp + 19);
            Copiar(ip, NovoIP);
            Copiar(gateway, NovoGateway);
        }
    }
    if (!valido) {
        plataforma::Mensagem(this, QStringLiteral("Atenção"), QStringLiteral("Este não é um endereço válido!"),
                             plataforma::Icone::Erro);
        ProcuraButton->setEnabled(true);
        // OK comes back only with a new grid click, which reloads the device's own values over the
        // rejected ones.
        ProgDispButton->setEnabled(false);
        plataforma::CursorEspera(false);
        return;
    }
    // Kept for the reply, which arrives later, when the address box may hold other text.
    novoIP_ = TextoIP(ip.data());
    // QByteArray copies the buffer, so later writes to EnvioUdp do not alter this frame.
    UdpProgIP->ProgramarIp(QByteArray(reinterpret_cast<const char*>(EnvioUdp), kTamanhoEnvioUdp),
                           escolhido_.remetente);
}

// Ends the wait whatever the outcome; only the result 0xAA leads on to the register.
void TFormProgIP_Mask_Gw::ProgramacaoRespondida() {
    ProcuraButton->setEnabled(true);
    ProgDispButton->setEnabled(false);
    plataforma::CursorEspera(false);
    if (ResultadoProgramacao == 0xAA)
        AtualizarCadastro();
}

// Reads the serial number at the new address to find the device's row. If no row is updated, the
// operator may register the device.
void TFormProgIP_Mask_Gw::AtualizarCadastro() {
    // Reset at once, so this success is not taken for the result of a later request.
    ResultadoProgramacao = 0x55;
    // The register is written below.
    if (AcessoRestrito)
        return;
    int32_t serie = 0;
    // Without the serial number no row can be told apart: nothing is written or asked.
    if (!LerSerieNoNovoIP(novoIP_, escolhido_.ModbusAddress(), escolhido_.ModelCode(), serie))
        return;
    cadastro::AlteracaoMedidor a;
    a.IPClient = novoIP_;
    // The mask comes from the control that was on show for this kind of device.
    a.MSRClient = ModuloSelecionado == 0xAA ? ComboBoxMascSubRede->currentText() : IPControlMascara->text();
    a.GateWayClient = IPControlGateway->text();
    if (AtualizarLinhaDoNovoIP(this, serie, novoIP_, a))
        return;
    if (plataforma::Mensagem(this, QStringLiteral("Atenção"), QStringLiteral("Dispositivo não cadastrado!\n\nDeseja cadastrar?"),
                             plataforma::Icone::Pergunta, plataforma::BotaoSim | plataforma::BotaoNao) != plataforma::BotaoSim ||
        !FormAdicionar)
        return;
    // AdicaoManual is 0 just while the add window is open; the modal call returns when it closes,
    // and the value goes back to 1.
    AdicaoManual = 0;
    // Padded with zeros to seven digits: 1234 becomes 0001234.
    FormAdicionar->EditNSerie->setText(QStringLiteral("%1").arg(serie, 7, 10, QLatin1Char('0')));
    FormAdicionar->EditEnd->setText(novoIP_);
    plataforma::MostrarModal(FormAdicionar);
    AdicaoManual = 1;
}

#include "moc_ProgIP_Mask_Gw.cpp"
