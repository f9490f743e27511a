/*
 * Builds the modal window in which the operator changes a device's settings, and drives it from
 * opening to closing. The constructor creates the widgets once; after that, a modal showing runs
 * FormShow, which clears what the previous device left, asks the rule functions which tabs and
 * fields suit the current model and firmware, and reads the ratios, float order and serial
 * settings. A one-shot timer then starts the remaining reads. The global model, version, firmware,
 * interface and resource values must be set before the window opens. Closing passes through done
 * and FormClose, which stop the timers and bring the main window back.
 */
#include "programming/alteraOld.h"

#include "core/Cadastro.h"
#include "core/DataModule.h"
#include "core/DispositivoAtual.h"
#include "core/Geral.h"
#include "core/Modelos.h"
#include "core/Password.h"
#include "core/Principal.h"
#include "core/RegrasModelo.h"
#include "core/Requisicoes.h"
#include "core/Selecao.h"
#include "devices/Serial.h"
#include "deviceview/EstadoDispositivo.h"
#include "platform/Controles.h"
#include "platform/Dialogos.h"
#include "platform/Eventos.h"
#include "platform/Tabela.h"
#include "programming/RegrasAlteraOld.h"
#include "reports/ImpressaoConfiguracao.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QTimeEdit>
#include <QCoreApplication>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

plataforma::Instancia<TFormAlteraOld> FormAlteraOld;

using plataforma::Controle;

namespace {

// Captions hold accented letters, as in "Máscara", so the literal's bytes are decoded as UTF-8 and
// must reach this function in that encoding.
QString T(const char* s) { return QString::fromUtf8(s); }

// Creates the edit, stores it in the member passed by reference and returns it, so a call can be
// chained (->setReadOnly) or placed directly in a row's list of controls. A maximo of 0 means that
// no limit is set here, which leaves Qt's own large default.
QLineEdit* Edicao(QWidget* pai, QLineEdit*& membro, const char* nome, int maximo = 0) {
    Controle(pai, membro, nome);
    if (maximo > 0)
        membro->setMaxLength(maximo);
    return membro;
}

// Works like Edicao, for a number with limits. Setting the range also pulls the starting value
// inside it: a new spin box holds 0, so with the range 5 to 100 it starts at 5.
QSpinBox* Spin(QWidget* pai, QSpinBox*& membro, const char* nome, int minimo, int maximo) {
    Controle(pai, membro, nome);
    membro->setRange(minimo, maximo);
    return membro;
}

using plataforma::CorCampo;
using plataforma::Habilitados;
using plataforma::Visiveis;

// Caption, field and field colour change together here. Enabling the field by itself would leave
// its caption grey and its colour that of the other state.
void HabilitarCampo(QLabel* rotulo, QWidget* campo, bool habilitado) {
    rotulo->setEnabled(habilitado);
    campo->setEnabled(habilitado);
    CorCampo(campo, habilitado);
}

// Finds the tab widget that holds a page by climbing the parents. The page's direct parent is not
// the QTabWidget but the stack inside it, hence the loop. The nearest one wins: the MQTT page
// gives PageControl2, although PageControl2 itself sits inside a page of PageControl1. Gives null
// for a null page or one outside a tab widget.
QTabWidget* AbasDe(QWidget* aba) {
    for (QWidget* w = aba ? aba->parentWidget() : nullptr; w; w = w->parentWidget())
        if (auto* t = qobject_cast<QTabWidget*>(w))
            return t;
    return nullptr;
}

// A grid of labelled rows: each row a caption and its controls.
QGridLayout* Grade(QWidget* aba) {
    // Aligning the grid to the top left keeps the rows packed at their natural size; without it, a
    // page with few rows would spread them over its whole height.
    auto* g = new QGridLayout(aba);
    g->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    return g;
}

// Appends a row: the caption in column 0, the controls from column 1 on. A null caption leaves
// column 0 empty, so the controls still line up with those of the rows above.
void Linha(QGridLayout* g, QWidget* rotulo, std::initializer_list<QWidget*> controles) {
    // rowCount gives the first index past the existing rows, so a row placed by hand is respected
    // too. An empty QGridLayout already reports 1, which puts the first line in row 1 and leaves
    // row 0 empty and without height.
    const int linha = g->rowCount();
    if (rotulo)
        g->addWidget(rotulo, linha, 0);
    int coluna = 1;
    for (QWidget* c : controles)
        g->addWidget(c, linha, coluna++);
}

// Controls of one row side by side, so that a wide one does not widen the other rows.
QWidget* Fila(QWidget* pai, std::initializer_list<QWidget*> controles) {
    // The controls were created as children of the page; adding them to this layout makes them
    // children of the new container. The grid then sees one cell, whatever the number of controls
    // in it.
    auto* w = new QWidget(pai);
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    for (QWidget* c : controles) {
        // Inside a shared row a combo box grows to its longest entry, while line edits get a fixed
        // 80 pixels, so an edit placed here loses a width set earlier. The stretch at the end
        // takes the spare room and keeps the controls to the left.
        if (auto* combo = qobject_cast<QComboBox*>(c))
            combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        if (auto* edit = qobject_cast<QLineEdit*>(c))
            edit->setFixedWidth(80);
        l->addWidget(c);
    }
    l->addStretch();
    return w;
}

// A panel with the unit choice "Segundos" / "Minutos", seconds checked.
void PainelUnidade(QWidget* pai, QWidget*& painel, const char* nome, QRadioButton*& segundos, const char* nomeSegundos,
                   QRadioButton*& minutos, const char* nomeMinutos) {
    // The panel is needed for more than layout: Qt makes radio buttons exclusive among those with
    // the same parent. The alarm page has two such pairs, and with the page as common parent a
    // click in one pair would clear the other.
    Controle(pai, painel, nome);
    auto* l = new QHBoxLayout(painel);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(Controle(painel, segundos, nomeSegundos, T("Segundos")));
    l->addWidget(Controle(painel, minutos, nomeMinutos, T("Minutos")));
    segundos->setChecked(true);
}

// Edits of an address in four octets, side by side.
QWidget* Octetos(QWidget* pai, std::array<QLineEdit*, 39>& edits, int primeiro, int quantidade = 4) {
    // Creates the boxes Edit<primeiro> onwards and stores them in the array under that same
    // number, so box name and index agree: primeiro 17 with quantidade 4 fills entries 17 to 20.
    // Entry 0 of the array stays unused. The last index, primeiro + quantidade - 1, must not pass
    // 38.
    auto* w = new QWidget(pai);
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    for (int i = primeiro; i < primeiro + quantidade; ++i) {
        const QByteArray nome = "Edit" + QByteArray::number(i);
        edits[size_t(i)] = Controle<QLineEdit>(w, nome.constData());
        edits[size_t(i)]->setMaxLength(3);
        edits[size_t(i)]->setFixedWidth(40);
        l->addWidget(edits[size_t(i)]);
    }
    l->addStretch();
    return w;
}

template <size_t N>
QWidget* Bytes(QWidget* pai, std::array<QLineEdit*, N>& edits, const char* prefixo) {
    // The array's size sets the number of boxes: N entries give N - 1 boxes, because numbering
    // starts at 1 and entry 0 is left untouched. Two characters per box are enough for one byte
    // written in hexadecimal, up to FF.
    auto* w = new QWidget(pai);
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    for (size_t i = 1; i < N; ++i) {
        const QByteArray nome = QByteArray(prefixo) + QByteArray::number(int(i));
        edits[i] = Controle<QLineEdit>(w, nome.constData());
        edits[i]->setMaxLength(2);
        edits[i]->setFixedWidth(32);
        l->addWidget(edits[i]);
    }
    l->addStretch();
    return w;
}

// The four parts of a float in the order the device may send them. CriarControles uses the list
// for the first box of the sequence and FormShow for the other three, so they offer the same
// names.
const QStringList kItensOrdemFloat{QStringLiteral("EXP"), QStringLiteral("F0"), QStringLiteral("F1"),
                                   QStringLiteral("F2")};

} // namespace

// ---- Tabs ----------------------------------------------------------------------------------

bool AbaVisivel(QWidget* aba) {
    // Tells whether the page's own tab is shown. The tab widgets further out are not looked at: a
    // visible MQTT tab says nothing about the IoT tab around it. A page outside a tab widget
    // counts as not visible.
    QTabWidget* t = AbasDe(aba);
    return t && t->isTabVisible(t->indexOf(aba));
}

// Hides the tab without removing the page, so its index, its widgets and their contents stay as
// they are. A page that lies in no tab widget is ignored.
void MostrarAba(QWidget* aba, bool visivel) {
    if (QTabWidget* t = AbasDe(aba))
        t->setTabVisible(t->indexOf(aba), visivel);
}

// ---- Creation ------------------------------------------------------------------------------

TFormAlteraOld::TFormAlteraOld(QWidget* parent) : QDialog(parent) {
    // The flags name a title, a system menu and a close button, so the window gets no minimise or
    // maximise button, and it stays above other windows. They are set before the first showing
    // because changing the flags of a visible window hides it.
    setObjectName(QStringLiteral("FormAlteraOld"));
    setWindowTitle(QStringLiteral("Alterar"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::WindowStaysOnTopHint);
    setFixedSize(703, 503);
    // The order matters: FormCreate writes captions into labels and buttons that exist only after
    // CriarControles has run.
    CriarControles();
    FormCreate();
}

// Widgets, layouts and timers are owned by the form or by one of its children, so Qt deletes them
// along with it.
TFormAlteraOld::~TFormAlteraOld() = default;

// Runs once and talks to no device. Most handlers hang on activated, clicked or idClicked, which
// Qt sends for the operator's actions, so filling the fields from code does not call them. The
// exceptions are textChanged, toggled and currentChanged, which also fire when code changes the
// value; keep that difference in mind when changing a connection. The event filters come last,
// because they need the finished widget pointers.
void TFormAlteraOld::CriarControles() {
    auto* raiz = new QVBoxLayout(this);

    // Header.
    Controle(this, PanelHeader, "PanelHeader");
    PanelHeader->setFrameShape(QFrame::StyledPanel);
    auto* cab = new QHBoxLayout(PanelHeader);
    auto rotuloCab = [&](const QString& texto) { cab->addWidget(new QLabel(texto, PanelHeader)); };
    rotuloCab(T("Modelo"));
    cab->addWidget(Edicao(PanelHeader, EditModeloDesc, "EditModeloDesc"), 3);
    Controle(PanelHeader, LabelSerie, "LabelSerie");
    cab->addWidget(LabelSerie);
    cab->addWidget(Edicao(PanelHeader, EditNSerie, "EditNSerie"), 1);
    rotuloCab(T("Firmware"));
    cab->addWidget(Edicao(PanelHeader, EditFirmware, "EditFirmware"), 1);
    cab->addWidget(Controle(PanelHeader, LabelHardware, "LabelHardware", T("Hardware")));
    cab->addWidget(Edicao(PanelHeader, EditHardware, "EditHardware"), 1);
    // The header is for display: disabling the boxes, besides making them read-only, also takes
    // them out of the focus chain, so Tab and Enter do not stop there.
    for (QLineEdit* e : {EditModeloDesc, EditNSerie, EditFirmware, EditHardware}) {
        e->setReadOnly(true);
        e->setEnabled(false);
    }
    raiz->addWidget(PanelHeader);

    Controle(this, PageControl1, "PageControl1");
    raiz->addWidget(PageControl1, 1);
    // Adds a page to the given tab widget, stores it in the member and returns it as the parent
    // for the page's controls. The order of the calls is the order of the tabs.
    auto aba = [&](QTabWidget* abas, QWidget*& membro, const char* nome, const char* titulo) {
        membro = Controle<QWidget>(abas, nome);
        abas->addTab(membro, T(titulo));
        return membro;
    };

    // General settings.
    {
        QWidget* p = aba(PageControl1, TabSheetConfigsGerais, "TabSheetConfigsGerais", "Configurações Gerais");
        QGridLayout* g = Grade(p);
        Controle(p, LabelCodigo, "LabelCodigo");
        // Read-only, since FormShow derives the code from the current model and version.
        Edicao(p, EditModelo, "EditModelo")->setReadOnly(true);
        Controle(p, LabelIP, "LabelIP", T("Endereço IP"));
        // Fifteen characters hold the longest dotted address, as in 255.255.255.255.
        Edicao(p, EditIP, "EditIP", 15);
        Controle(p, BitBtnAlteraIP, "BitBtnAlteraIP", T("Atualiza Cadastro"));
        // In a QDialog, push buttons are auto-default, so Enter in a field could press one. This
        // is switched off button by button, which matters for fields such as the SSID that have no
        // event filter to catch Enter.
        BitBtnAlteraIP->setAutoDefault(false);
        connect(BitBtnAlteraIP, &QPushButton::clicked, this, [this] { BitBtnAlteraIPClick(); });
        Controle(p, LabelEndereco, "LabelEndereco");
        Edicao(p, EditEnd, "EditEnd", 3);
        Controle(p, LabelDescricao, "LabelDescricao");
        Edicao(p, EditDescr, "EditDescr", 30);
        Controle(p, LabelFC, "LabelFC");
        Edicao(p, EditFC, "EditFC", 7);
        Controle(p, LabelTP, "LabelTP");
        Edicao(p, EditTP, "EditTP", 7);
        Controle(p, LabelTC, "LabelTC");
        Edicao(p, EditTC, "EditTC", 7);
        Controle(p, LabelKE, "LabelKE");
        Edicao(p, EditKE, "EditKE", 5);
        Controle(p, LabelTL, "LabelTL");
        Controle(p, ComboBoxTL, "ComboBoxTL");
        // Long entries: the closed box shows what fits, the list shows them whole.
        ComboBoxTL->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        ComboBoxTL->setMinimumContentsLength(24);
        Controle(p, LabelTI, "LabelTI");
        Edicao(p, EditTI, "EditTI", 2);
        Controle(p, LabelCorrente, "LabelCorrente");
        Controle(p, CheckBoxInverter, "CheckBoxInverter");
        Controle(p, LabelSeqPF, "LabelSeqPF", T("Seq. PF"));
        // The four boxes share one container, so that together they take a single cell in the
        // page's grid.
        auto* pf = new QWidget(p);
        auto* lpf = new QHBoxLayout(pf);
        lpf->setContentsMargins(0, 0, 0, 0);
        for (auto [membro, nome] : {std::pair{&ComboBoxPF1, "ComboBoxPF1"}, std::pair{&ComboBoxPF2, "ComboBoxPF2"},
                                    std::pair{&ComboBoxPF3, "ComboBoxPF3"}, std::pair{&ComboBoxPF4, "ComboBoxPF4"}}) {
            Controle(pf, *membro, nome);
            lpf->addWidget(*membro);
        }
        lpf->addStretch();
        // The first box has its entries from the start. The other three begin empty and disabled;
        // FormShow fills them on a showing, and the pick handlers connected further down lead from
        // one box to the next.
        ComboBoxPF1->addItems(kItensOrdemFloat);
        Habilitados({ComboBoxPF2, ComboBoxPF3, ComboBoxPF4}, false);
        Controle(p, LabelTHD, "LabelTHD", T("Tipo de Agrupamento :"));
        Controle(p, RadioButtonGrupo, "RadioButtonGrupo", T("Grupo"));
        Controle(p, RadioButtonSubGrupo, "RadioButtonSubGrupo", T("Subgrupo"));
        // The container also isolates the pair: the two buttons become its children and are
        // exclusive between themselves, apart from other radio buttons on the page.
        auto* thd = new QWidget(p);
        auto* lthd = new QHBoxLayout(thd);
        lthd->setContentsMargins(0, 0, 0, 0);
        lthd->addWidget(RadioButtonGrupo);
        lthd->addWidget(RadioButtonSubGrupo);
        lthd->addStretch();
        Controle(p, Label19, "Label19", T("Horímetro"));
        Controle(p, Label15, "Label15", T("Threshold:"));
        Edicao(p, EditThreshold, "EditThreshold", 7);
        // Left: the device's identity; right: its ratios and options.
        const std::pair<QWidget*, QWidget*> esquerda[] = {
            {LabelCodigo, EditModelo}, {LabelEndereco, EditEnd}, {LabelIP, EditIP}, {LabelDescricao, EditDescr},
            {nullptr, BitBtnAlteraIP}, {LabelCorrente, CheckBoxInverter}, {Label19, nullptr},
            {Label15, EditThreshold}};
        // Both tables start at row 0, so entries with the same index share a grid row: index 5
        // puts the current inversion on the left and TI on the right. Inserting an entry on one
        // side shifts the rest of that side against the other.
        const std::pair<QWidget*, QWidget*> direita[] = {
            {LabelFC, EditFC}, {LabelTP, EditTP}, {LabelTC, EditTC}, {LabelKE, EditKE},
            {LabelTL, ComboBoxTL}, {LabelTI, EditTI}, {LabelSeqPF, pf}, {LabelTHD, thd}};
        int linha = 0;
        // A null in the left table leaves its cell empty: the register button has no caption, and
        // the "Horímetro" heading has no field. The right table has complete pairs and needs no
        // such test.
        for (auto [rotulo, campo] : esquerda) {
            if (rotulo)
                g->addWidget(rotulo, linha, 0);
            if (campo)
                g->addWidget(campo, linha, 1);
            ++linha;
        }
        linha = 0;
        for (auto [rotulo, campo] : direita) {
            g->addWidget(rotulo, linha, 2);
            g->addWidget(campo, linha++, 3);
        }
        // Capping these edits at 190 pixels leaves the spare width to column 3, which has the
        // stretch and holds the right-hand fields.
        for (QLineEdit* e : {EditModelo, EditEnd, EditIP, EditDescr, EditThreshold})
            e->setMaximumWidth(190);
        g->setColumnStretch(3, 1);
        g->setHorizontalSpacing(12);
    }

    // Ethernet.
    {
        QWidget* p = aba(PageControl1, TabSheetEthernet, "TabSheetEthernet", "Ethernet");
        QGridLayout* g = Grade(p);
        Controle(p, ComboBoxDHCP, "ComboBoxDHCP");
        // Entry order differs between boxes: here 0 is ON and 1 is OFF, while the ADR box on the
        // LoRa page has OFF first. Code that goes by index must follow the order of its own box.
        ComboBoxDHCP->addItems({QStringLiteral("ON"), QStringLiteral("OFF")});
        Linha(g, new QLabel(T("DHCP:"), p), {ComboBoxDHCP});
        // The Ethernet addresses take consecutive numbers: IP 1 to 4, mask 5 to 8, gateway 9 to
        // 12, DNS 13 to 16. The event filter setup and FormShow address the boxes by these
        // numbers.
        Linha(g, new QLabel(T("IP:"), p), {Octetos(p, Edit, 1)});
        Linha(g, new QLabel(T("Máscara:"), p), {Octetos(p, Edit, 5)});
        Linha(g, new QLabel(T("Gateway:"), p), {Octetos(p, Edit, 9)});
        Controle(p, CheckBoxHabDNS, "CheckBoxHabDNS", T("DNS"));
        Linha(g, CheckBoxHabDNS, {Octetos(p, Edit, 13)});
        // This MAC lives in its own array, outside the numbered Edit boxes; FormShow resets it to
        // 0 and disables it.
        Linha(g, new QLabel(T("MAC:"), p), {Bytes(p, mac, "mac")});
    }

    // Wireless.
    {
        QWidget* p = aba(PageControl1, TabSheetSemFio, "TabSheetSemFio", "Comunicação sem fio");
        QGridLayout* g = Grade(p);
        Controle(p, LabelComunicacao, "LabelComunicacao", T("Comunicação:"));
        Controle(p, ComboBoxComunicacao, "ComboBoxComunicacao");
        Linha(g, LabelComunicacao, {ComboBoxComunicacao});
        Controle(p, LabelSSID, "LabelSSID", T("SSID:"));
        // No length limit here: the write refuses more than 30 characters with its message.
        Edicao(p, EditSSID, "EditSSID");
        Linha(g, LabelSSID, {EditSSID});
        Controle(p, LabelSenha, "LabelSenha", T("Senha:"));
        // The text starts masked; the button beside it hands over to btSenhaClick.
        Edicao(p, EditSenha, "EditSenha")->setEchoMode(QLineEdit::Password);
        Controle(p, btSenha, "btSenha", T("Mostrar"));
        btSenha->setAutoDefault(false);
        connect(btSenha, &QPushButton::clicked, this, [this] { btSenhaClick(); });
        Linha(g, LabelSenha, {EditSenha, btSenha});
        Controle(p, LabelVersaoModulo, "LabelVersaoModulo", T("Versão do módulo:"));
        Edicao(p, EditFirmwareWifi, "EditFirmwareWifi")->setReadOnly(true);
        Linha(g, LabelVersaoModulo, {EditFirmwareWifi});
        Controle(p, Label8, "Label8", T("DHCP:"));
        Controle(p, ComboBoxDHCPWifi, "ComboBoxDHCPWifi");
        ComboBoxDHCPWifi->addItems({QStringLiteral("ON"), QStringLiteral("OFF")});
        Linha(g, Label8, {ComboBoxDHCPWifi});
        Controle(p, Label9, "Label9", T("IP:"));
        // The Wi-Fi boxes continue the numbering: IP 17 to 20, mask 21 to 24, gateway 25 to 28,
        // MAC 29 to 34, DNS 35 to 38. Edit has 39 entries because of the last number and the
        // unused entry 0.
        Linha(g, Label9, {Octetos(p, Edit, 17)});
        Controle(p, Label10, "Label10", T("Máscara:"));
        Linha(g, Label10, {Octetos(p, Edit, 21)});
        Controle(p, Label11, "Label11", T("Gateway:"));
        Linha(g, Label11, {Octetos(p, Edit, 25)});
        Controle(p, Label12, "Label12", T("MAC:"));
        Linha(g, Label12, {Octetos(p, Edit, 29, 6)});
        Controle(p, LabelDNSWifi, "LabelDNSWifi", T("DNS:"));
        Controle(p, CheckBoxHabDNSWifi, "CheckBoxHabDNSWifi", T("Habilitar"));
        Linha(g, LabelDNSWifi, {Octetos(p, Edit, 35), CheckBoxHabDNSWifi});
        Controle(p, Label21, "Label21", T("Bluetooth"));
        // An empty list makes a row with a heading alone, which separates the Bluetooth fields
        // from the Wi-Fi ones above.
        Linha(g, Label21, {});
        Controle(p, Label13, "Label13", T("Descrição:"));
        Edicao(p, EditDescBluetooth, "EditDescBluetooth", 15);
        Linha(g, Label13, {EditDescBluetooth});
        Controle(p, Label14, "Label14", T("Senha:"));
        Edicao(p, EditSenhaBluetooth, "EditSenhaBluetooth", 15)->setEchoMode(QLineEdit::Password);
        Controle(p, btSenhaBluetooth, "btSenhaBluetooth", T("Mostrar"));
        btSenhaBluetooth->setAutoDefault(false);
        connect(btSenhaBluetooth, &QPushButton::clicked, this, [this] { btSenhaBluetoothClick(); });
        Linha(g, Label14, {EditSenhaBluetooth, btSenhaBluetooth});
        Controle(p, Label36, "Label36", T("Mac:"));
        Linha(g, Label36, {Bytes(p, EditMacBt, "EditMacBt")});
        g->setColumnStretch(1, 1);
    }

    // SNTP.
    {
        QWidget* p = aba(PageControl1, TabSheetSNTP, "TabSheetSNTP", "SNTP");
        QGridLayout* g = Grade(p);
        Controle(p, ComboBoxSNTP, "ComboBoxSNTP");
        // Here 0 is "Habilitado" and 1 "Desabilitado", the reverse of the alarm and consumption
        // boxes, where 0 means disabled.
        ComboBoxSNTP->addItems({T("Habilitado"), T("Desabilitado")});
        connect(ComboBoxSNTP, &QComboBox::activated, this, [this] { ComboBoxSNTPClick(); });
        Linha(g, new QLabel(T("SNTP:"), p), {ComboBoxSNTP});
        Controle(p, LabelFusoHorario, "LabelFusoHorario", T("Fuso Horário:"));
        Controle(p, LabelHoras, "LabelHoras", T("hora(s)"));
        Linha(g, LabelFusoHorario, {Spin(p, CSpinEditFusoHorario, "CSpinEditFusoHorario", -12, 12), LabelHoras});
        Controle(p, LabelIntSinc, "LabelIntSinc", T("Int. de Sincronismo:"));
        Controle(p, LabelMin, "LabelMin", T("minuto(s)"));
        // The upper limit 65535 is the largest value that fits in 16 bits.
        Linha(g, LabelIntSinc, {Spin(p, CSpinEditIntSinc, "CSpinEditIntSinc", 0, 65535), LabelMin});
        Controle(p, LabelServSNTP, "LabelServSNTP", T("Servidor SNTP:"));
        // No length limit here: the write refuses more than 30 characters with its message.
        Linha(g, LabelServSNTP, {Edicao(p, EditServSNTP, "EditServSNTP")});
        g->setColumnStretch(1, 1);
    }

    // IoT: the platform switch and the full-hour box above the pages, so that switching the
    // platform off greys the MQTT page only.
    {
        QWidget* p = aba(PageControl1, TabSheetIot, "TabSheetIot", "IoT");
        auto* l = new QVBoxLayout(p);
        Controle(p, Label17, "Label17", T("IoT:"));
        Controle(p, ComboBoxPlataformaIOT, "ComboBoxPlataformaIOT");
        ComboBoxPlataformaIOT->addItems({T("Habilitado"), T("Desabilitado")});
        // A choice made while a request waits is taken once it is done.
        connect(ComboBoxPlataformaIOT, &QComboBox::activated, this,
                [this] { ExecutarQuandoLivre([this] { ComboBoxPlataformaIOTClick(); }, ComboBoxPlataformaIOT); });
        Controle(p, cbHoraCheia, "cbHoraCheia", T("Envio em hora cheia"));
        auto* topo = new QHBoxLayout;
        topo->addWidget(Label17);
        topo->addWidget(ComboBoxPlataformaIOT);
        topo->addSpacing(24);
        topo->addWidget(cbHoraCheia);
        topo->addStretch();
        Controle(p, BitBtnApagarBuffer, "BitBtnApagarBuffer", T("Apagar Buffer"));
        BitBtnApagarBuffer->setToolTip(T("Apaga o buffer IoT"));
        BitBtnApagarBuffer->setAutoDefault(false);
        // The press goes through AposRequisicao instead of calling the method directly, as
        // "Alterar" and the block retransmission do, because these actions must not start in the
        // middle of another request.
        connect(BitBtnApagarBuffer, &QPushButton::clicked, this,
                AposRequisicao(this, &TFormAlteraOld::BitBtnApagarBufferClick, BitBtnApagarBuffer));
        topo->addWidget(BitBtnApagarBuffer);
        l->addLayout(topo);
        Controle(p, PageControl2, "PageControl2");
        l->addWidget(PageControl2, 1);

        QWidget* m = aba(PageControl2, TabSheetMqtt, "TabSheetMqtt", "MQTT");
        QGridLayout* g = Grade(m);
        Controle(m, Label24, "Label24", T("Broker:"));
        Controle(m, ComboBoxSelecaoBroker, "ComboBoxSelecaoBroker");
        Linha(g, Label24, {ComboBoxSelecaoBroker});
        Controle(m, LabeURL, "LabeURL", T("URL:"));
        // This length and those of the port, topic, description, user and token fields are set
        // again by FormShow, which then raises them for some models. A change here has no effect
        // on a showing unless it is made there too.
        Linha(g, LabeURL, {Edicao(m, EditURL, "EditURL", 69)});
        EditURL->setToolTip(T("Endereço do Broker"));
        Controle(m, LabelPorta, "LabelPorta", T("Porta:"));
        Linha(g, LabelPorta, {Edicao(m, EditPorta, "EditPorta", 5)});
        EditPorta->setToolTip(T("Limite de 0 à 65535."));
        Controle(m, LabelTopico, "LabelTopico", T("Tópico:"));
        Linha(g, LabelTopico, {Edicao(m, EditTopico, "EditTopico", 39)});
        EditTopico->setToolTip(T("Indica onde o dado será publicado."));
        Controle(m, LabelDescricaoIOT, "LabelDescricaoIOT", T("Descrição/ID:"));
        Linha(g, LabelDescricaoIOT, {Edicao(m, EditDescricaoIOT, "EditDescricaoIOT", 19)});
        // textChanged also fires when code fills the field, so the handler must cope with text
        // that comes from a reading and not from the operator.
        connect(EditDescricaoIOT, &QLineEdit::textChanged, this, [this] { EditDescricaoIOTChange(); });
        Controle(m, LabelDispositivo, "LabelDispositivo", T("Nome de usuário:"));
        Linha(g, LabelDispositivo, {Edicao(m, EditDispositivo, "EditDispositivo", 25)});
        Controle(m, LabelToken, "LabelToken", T("Token/Senha:"));
        // The token is a secret: hidden unless the operator asks to see it.
        Edicao(m, EditToken, "EditToken", 59)->setEchoMode(QLineEdit::Password);
        Controle(m, btToken, "btToken", T("Mostrar"));
        btToken->setAutoDefault(false);
        connect(btToken, &QPushButton::clicked, this, [this] { btTokenClick(); });
        Linha(g, LabelToken, {EditToken, btToken});
        Controle(m, CheckBoxVeskCloud, "CheckBoxVeskCloud", T("VeskCloud"));
        connect(CheckBoxVeskCloud, &QCheckBox::clicked, this, [this] { CheckBoxVeskCloudClick(); });
        Controle(m, CheckBoxTLS, "CheckBoxTLS", T("TLS"));
        Controle(m, CheckBoxManterConexao, "CheckBoxManterConexao", T("Manter conexão ativa"));
        Linha(g, nullptr, {Fila(m, {CheckBoxTLS, CheckBoxManterConexao, CheckBoxVeskCloud})});
        g->setColumnStretch(1, 1);

        // The quantities published and how often.
        QWidget* q = aba(PageControl2, TabSheetGrandezas, "TabSheetGrandezas", "Grandezas");
        auto* gq = new QGridLayout(q);
        Controle(q, LabelSegs, "LabelSegs", T("seg"));
        auto* intervalo = new QHBoxLayout;
        intervalo->addWidget(new QLabel(T("Intervalo de envio:"), q));
        intervalo->addWidget(Spin(q, CSpinEditInterv, "CSpinEditInterv", 0, 65535));
        intervalo->addWidget(LabelSegs);
        intervalo->addStretch();
        Controle(q, bExibirLeituras, "bExibirLeituras", T("Exibir configurados"));
        bExibirLeituras->setToolTip(T("Alternar exibição entre dados padrão Telix Cloud e configurados no medidor"));
        bExibirLeituras->setAutoDefault(false);
        connect(bExibirLeituras, &QPushButton::clicked, this, [this] { bExibirLeiturasClick(); });
        intervalo->addWidget(bExibirLeituras);
        gq->addLayout(intervalo, 0, 0, 1, 3);
        gq->addWidget(new QLabel(T("Grandezas disponíveis:"), q), 1, 0);
        Controle(q, LabelSel, "LabelSel", T("Grandezas selecionadas:"));
        gq->addWidget(LabelSel, 1, 2);
        Controle(q, ListBoxGrandDisponiveis, "ListBoxGrandDisponiveis");
        Controle(q, ListBoxGrandSelecionadas, "ListBoxGrandSelecionadas");
        // With sorting on, an added item goes to its alphabetical place, not to the end. A row
        // number found before an insertion may therefore point to another item afterwards.
        for (QListWidget* lista : {ListBoxGrandDisponiveis, ListBoxGrandSelecionadas})
            lista->setSortingEnabled(true);
        gq->addWidget(ListBoxGrandDisponiveis, 2, 0);
        gq->addWidget(ListBoxGrandSelecionadas, 2, 2);
        auto* botoesLista = new QVBoxLayout;
        botoesLista->addStretch();
        // One table row describes one button: the member to fill, its object name, its caption and
        // the method it runs. The lambda copies the method pointer, so it does not depend on the
        // loop variable after the loop ends.
        for (auto [membro, nome, texto, acao] :
             {std::tuple{&BitBtnAdicionar, "BitBtnAdicionar", ">", &TFormAlteraOld::BitBtnAdicionarClick},
              std::tuple{&BitBtnRemover, "BitBtnRemover", "<", &TFormAlteraOld::BitBtnRemoverClick},
              std::tuple{&BitBtnRemoverTodos, "BitBtnRemoverTodos", "<<", &TFormAlteraOld::BitBtnRemoverTodosClick}}) {
            Controle(q, *membro, nome, T(texto));
            (*membro)->setAutoDefault(false);
            (*membro)->setFixedWidth(40);
            connect(*membro, &QPushButton::clicked, this, [this, acao] { (this->*acao)(); });
            botoesLista->addWidget(*membro);
        }
        BitBtnRemoverTodos->setToolTip(T("Remover todas as grandezas selecionadas"));
        botoesLista->addStretch();
        gq->addLayout(botoesLista, 2, 1);
        gq->setColumnStretch(0, 1);
        gq->setColumnStretch(2, 1);

        QWidget* lo = aba(PageControl2, TabSheetLora, "TabSheetLora", "LoRa");
        QGridLayout* gl = Grade(lo);
        // Entry 0 is a blank filler in the three tables, so that index i matches the box
        // EditLora<i>. The tables must keep the same order and the same length.
        const char* const rotulosLora[] = {"", "Device EUI:", "App. EUI:", "App. Key:", "Net. S. Key:", "App. S. Key:",
                                           "Dev. Addr.:"};
        const char* const dicasLora[] = {"", "Device EUI", "Application EUI", "Application Key", "Network Session Key",
                                         "Application Session Key", "Device Address"};
        // Lengths in hexadecimal digits: 16 for an 8-byte EUI, 32 for a 16-byte key, 8 for the
        // 4-byte device address.
        const int digitosLora[] = {0, 16, 16, 32, 32, 32, 8};
        for (int i = 1; i <= 6; ++i) {
            const QByteArray nome = "EditLora" + QByteArray::number(i);
            EditLora[size_t(i)] = Controle<QLineEdit>(lo, nome.constData());
            EditLora[size_t(i)]->setMaxLength(digitosLora[i]);
            EditLora[size_t(i)]->setToolTip(T(dicasLora[i]));
            EditLora[size_t(i)]->setMinimumWidth(260);
            // The three keys are secrets: hidden unless the operator asks to see them.
            if (i >= 3 && i <= 5)
                EditLora[size_t(i)]->setEchoMode(QLineEdit::Password);
        }
        // The operator can read and copy the Device EUI, but not type in it.
        EditLora[1]->setReadOnly(true);
        Controle(lo, btChavesLora, "btChavesLora", T("Mostrar"));
        btChavesLora->setAutoDefault(false);
        connect(btChavesLora, &QPushButton::clicked, this, [this] { btChavesLoraClick(); });
        // Box i goes to row i - 1, so the six boxes fill rows 0 to 5, and the options and firmware
        // rows that follow start at 6. The edits span columns 1 to 3, which leaves column 4 for
        // the show button.
        for (int i = 1; i <= 6; ++i)
            gl->addWidget(new QLabel(T(rotulosLora[i]), lo), i - 1, 0);
        for (int i = 1; i <= 6; ++i)
            gl->addWidget(EditLora[size_t(i)], i - 1, 1, 1, 3);
        // Row 2 is that of box 3, the first of the three masked keys, so the button stands beside
        // the group it reveals.
        gl->addWidget(btChavesLora, 2, 4);
        // Options in a second block, label above box.
        auto* opcoes = new QGridLayout;
        int coluna = 0;
        // Adds one option as a small column, caption in row 0 and box in row 1, and moves on to
        // the next column. It returns the caption; that of the delay is kept, because FormShow
        // shows and hides it together with its box.
        auto opcao = [&](QComboBox*& membro, const char* nome, const char* rotulo, QStringList itens,
                         const char* dica = nullptr) {
            Controle(lo, membro, nome);
            membro->addItems(itens);
            if (dica)
                membro->setToolTip(T(dica));
            auto* r = new QLabel(T(rotulo), lo);
            r->setBuddy(membro);
            opcoes->addWidget(r, 0, coluna);
            opcoes->addWidget(membro, 1, coluna++);
            return r;
        };
        opcao(ComboBoxRede, "ComboBoxRede", "Rede", {T("Privada"), T("Pública")});
        opcao(ComboBoxADR, "ComboBoxADR", "ADR", {T("OFF"), T("ON")});
        opcao(ComboBoxAtivacao, "ComboBoxAtivacao", "Ativação", {T("ABP"), T("OTAA")}, "Ativação ABP ou OTAA");
        opcao(ComboBoxConfirmacao, "ComboBoxConfirmacao", "Confirmação", {T("SIM"), T("NÃO")},
              "Envio de mensagem com ou sem confirmação");
        opcao(ComboBoxClasse, "ComboBoxClasse", "Classe ", {T("A"), T("C")});
        // Left empty here: the number of data rates depends on model and firmware, so FormShow
        // builds the list.
        opcao(ComboBoxDR, "ComboBoxDR", "Data Rate", {});
        opcao(ComboBoxRetransmissao, "ComboBoxRetransmissao", "Tentativas",
              {T("1"), T("2"), T("3"), T("4"), T("5"), T("6"), T("7"), T("8")}, "Tentativas de retransmissão");
        LabelDelay = opcao(ComboBoxDelay, "ComboBoxDelay", "Rx1 / Rx2", {T("1s / 2s"), T("5s / 6s")});
        // After the eight options, numbered 0 to 7, coluna is 8. The stretch goes to that empty
        // column and pushes the options to the left.
        opcoes->setColumnStretch(coluna, 1);
        gl->addLayout(opcoes, 6, 0, 1, 5);
        Controle(lo, EditFirmwareLora, "EditFirmwareLora");
        EditFirmwareLora->setReadOnly(true);
        EditFirmwareLora->setToolTip(T("Firmware do módulo"));
        Controle(lo, LabelLinkCheck, "LabelLinkCheck", T("Link Check"));
        Controle(lo, LabelLinkCheckHoras, "LabelLinkCheckHoras", T("Horas"));
        Edicao(lo, EditLinkCheckLora, "EditLinkCheckLora", 5)->setToolTip(T("Link Check LoRa em horas"));
        Controle(lo, LabelRSSI, "LabelRSSI", T("RSSI "));
        Controle(lo, LabelRSSIUni, "LabelRSSIUni", T("dBm"));
        Edicao(lo, EditRSSI, "EditRSSI")->setReadOnly(true);
        Controle(lo, LabelPortaLora, "LabelPortaLora", T("Porta envio"));
        Controle(lo, LabelPortaLoraRange, "LabelPortaLoraRange", T("(1 - 223)"));
        Edicao(lo, EditPortaLora, "EditPortaLora", 3);
        // The range shown beside the field is not enforced while typing; the filter calls
        // EditPortaLoraExit when the focus leaves.
        EditPortaLora->installEventFilter(this);
        gl->addWidget(new QLabel(T("Firmware"), lo), 7, 0);
        gl->addWidget(Fila(lo, {EditFirmwareLora, LabelRSSI, EditRSSI, LabelRSSIUni}), 7, 1, 1, 4);
        gl->addWidget(LabelLinkCheck, 8, 0);
        gl->addWidget(Fila(lo, {EditLinkCheckLora, LabelLinkCheckHoras, LabelPortaLora, EditPortaLora,
                                LabelPortaLoraRange}),
                      8, 1, 1, 4);
        gl->setColumnStretch(3, 1);

        QWidget* c = aba(PageControl2, TabSheetCertificados, "TabSheetCertificados", "Certificados");
        auto* lc = new QVBoxLayout(c);
        Controle(c, Label45, "Label45", T("Carregue os arquivos para gravar os certificados no dispositivo:"));
        lc->addWidget(Label45);
        auto* botoesCert = new QHBoxLayout;
        // The number in each table row is stored in the button's "Tag" property: 1 for the CA
        // certificate, 2 for the client certificate, 3 for the private key.
        for (auto [membro, nome, texto, seletor, acao] :
             {std::tuple{&BBCertificadoCA, "BBCertificadoCA", "Certificado CA", 1, &TFormAlteraOld::BBCertificadoCAClick},
              std::tuple{&BBCliente1, "BBCliente1", "Certificado Cliente", 2, &TFormAlteraOld::BBCliente1Click},
              std::tuple{&BBChavePrivada, "BBChavePrivada", "Chave Privada", 3, &TFormAlteraOld::BBChavePrivadaClick}}) {
            Controle(c, *membro, nome, T(texto));
            (*membro)->setProperty("Tag", seletor);
            (*membro)->setAutoDefault(false);
            connect(*membro, &QPushButton::clicked, this, [this, acao] { (this->*acao)(); });
            botoesCert->addWidget(*membro);
        }
        botoesCert->addStretch();
        lc->addLayout(botoesCert);
        lc->addStretch();
        QWidget* b = aba(PageControl2, TabSheetBlocosRetrans, "TabSheetBlocosRetrans", "Retransmitir blocos");
        QGridLayout* gb = Grade(b);
        Controle(b, LabelBlocosDisponiveis, "LabelBlocosDisponiveis");
        Controle(b, LabelBlocosFila, "LabelBlocosFila");
        Linha(gb, new QLabel(T("Blocos disponíveis:"), b), {LabelBlocosDisponiveis});
        Linha(gb, new QLabel(T("Blocos na fila:"), b), {LabelBlocosFila});
        Linha(gb, new QLabel(T("Quantidade:"), b), {Spin(b, CSpinEditQtdBlocos, "CSpinEditQtdBlocos", 0, 65535)});
        Controle(b, BitBtnRetransmitir, "BitBtnRetransmitir", T("Adicionar blocos à fila"));
        BitBtnRetransmitir->setToolTip(T("Adiciona blocos à fila de retransmissão"));
        BitBtnRetransmitir->setAutoDefault(false);
        connect(BitBtnRetransmitir, &QPushButton::clicked, this,
                AposRequisicao(this, &TFormAlteraOld::BitBtnRetransmitirClick, BitBtnRetransmitir));
        Linha(gb, nullptr, {BitBtnRetransmitir});
        // Connected after the last page has been added. Adding the first page to an empty tab
        // widget already emits currentChanged, and the handler would otherwise run while the
        // window is half built.
        connect(PageControl2, &QTabWidget::currentChanged, this, [this] { PageControl2Change(); });
    }

    // Clock.
    {
        QWidget* p = aba(PageControl1, TabSheetRelogio, "TabSheetRelogio", "Relógio");
        QGridLayout* g = Grade(p);
        Controle(p, RadioButtonPCLumbra, "RadioButtonPCLumbra", T("PC"));
        Controle(p, RadioButtonManualLumbra, "RadioButtonManualLumbra", T("Manual"));
        // The PC clock is the starting choice, and the manual date and time fields are disabled
        // below to match it. FormShow looks at this button to decide whether Timer1 runs.
        RadioButtonPCLumbra->setChecked(true);
        connect(RadioButtonPCLumbra, &QRadioButton::clicked, this, [this] { RadioButtonPCLumbraClick(); });
        connect(RadioButtonManualLumbra, &QRadioButton::clicked, this, [this] { RadioButtonManualLumbraClick(); });
        Linha(g, RadioButtonPCLumbra, {RadioButtonManualLumbra});
        Controle(p, LabelDataLumbra, "LabelDataLumbra", T("Data:"));
        Controle(p, DateTimePickerDataLumbra, "DateTimePickerDataLumbra");
        DateTimePickerDataLumbra->setCalendarPopup(true);
        Controle(p, LabelHoraLumbra, "LabelHoraLumbra", T("Hora:"));
        Controle(p, DateTimePickerHoraLumbra, "DateTimePickerHoraLumbra");
        DateTimePickerHoraLumbra->setDisplayFormat(QStringLiteral("HH:mm:ss"));
        Linha(g, LabelDataLumbra, {DateTimePickerDataLumbra});
        Linha(g, LabelHoraLumbra, {DateTimePickerHoraLumbra});
        Habilitados({LabelDataLumbra, DateTimePickerDataLumbra, LabelHoraLumbra, DateTimePickerHoraLumbra}, false);
    }

    // Serial.
    {
        QWidget* p = aba(PageControl1, TabSheetSerial, "TabSheetSerial", "Serial");
        auto* l = new QHBoxLayout(p);
        RadioGroupVelocidade = new GrupoOpcoes(T("Velocidade"), alteracao::VelocidadesSerial(0), p);
        RadioGroupVelocidade->setObjectName(QStringLiteral("RadioGroupVelocidade"));
        RadioGroupFormato = new GrupoOpcoes(
            T("Formato"), {QStringLiteral("8N1"), QStringLiteral("8N2"), QStringLiteral("8O1"), QStringLiteral("8E1")}, p);
        RadioGroupFormato->setObjectName(QStringLiteral("RadioGroupFormato"));
        l->addWidget(RadioGroupVelocidade, 0, Qt::AlignTop);
        l->addWidget(RadioGroupFormato, 0, Qt::AlignTop);
        l->addStretch();
        // idClicked comes from a click on a button, so selecting an entry from code after a
        // reading does not run the handler. The format group works the same way.
        connect(RadioGroupVelocidade->Grupo(), &QButtonGroup::idClicked, this,
                [this] { RadioGroupVelocidadeClick(); });
        connect(RadioGroupFormato->Grupo(), &QButtonGroup::idClicked, this, [this] { RadioGroupFormatoClick(); });
    }

    // Inputs and outputs.
    {
        QWidget* p = aba(PageControl1, TabSheetES, "TabSheetES", "Entradas e saídas");
        QGridLayout* g = Grade(p);
        Linha(g, new QLabel(T("Debounce (ms):"), p), {Edicao(p, EditDebounce, "EditDebounce", 5)});
        Controle(p, PageControlConfigSaidas, "PageControlConfigSaidas");
        g->addWidget(PageControlConfigSaidas, g->rowCount(), 0, 1, 3);
        // The two outputs have identical pages, built by one loop into Saidas[1] and Saidas[2];
        // entry 0 is unused. Object names get no suffix for output 1 and "2" for output 2, as in
        // ComboBoxFuncRele and ComboBoxFuncRele2.
        for (int n = 1; n <= 2; ++n) {
            PaginaSaida& sd = Saidas[size_t(n)];
            const QByteArray sufixo = n == 1 ? QByteArray() : QByteArray("2");
            // The result is a temporary. Its constData() is valid until the end of the statement
            // that calls it, so pass it straight on and do not keep the pointer.
            const auto nome = [&](const char* base) { return QByteArray(base) + sufixo; };
            // Both branches of the first choice are members, so the expression still refers to the
            // member itself and the helper can store the new page in it.
            QWidget* s = aba(PageControlConfigSaidas, n == 1 ? TabSheetSaida1 : TabSheetSaida2,
                             n == 1 ? "TabSheetSaida1" : "TabSheetSaida2", n == 1 ? "Saída 1" : "Saída 2");
            QGridLayout* gs = Grade(s);
            sd.ComboBoxFuncRele = Controle<QComboBox>(s, nome("ComboBoxFuncRele").constData());
            Linha(gs, new QLabel(T("Função:"), s), {sd.ComboBoxFuncRele});
            sd.LabelReleEvento = Controle<QLabel>(s, nome("LabelReleEvento").constData(), T("Ação no evento:"));
            sd.ComboBoxReleEvento = Controle<QComboBox>(s, nome("ComboBoxReleEvento").constData());
            Linha(gs, sd.LabelReleEvento, {sd.ComboBoxReleEvento});
            sd.LabelDias = Controle<QLabel>(s, nome("LabelDias").constData(), T("Dias:"));
            sd.CheckListBoxDias = Controle<QListWidget>(s, nome("CheckListBoxDias").constData());
            sd.CheckListBoxDias->setMaximumHeight(70);
            Linha(gs, sd.LabelDias, {sd.CheckListBoxDias});
            sd.LabelHoraInicio = Controle<QLabel>(s, nome("LabelHoraInicio").constData(), T("Início:"));
            sd.DateTimePickerHoraInicio = Controle<QTimeEdit>(s, nome("DateTimePickerHoraInicio").constData());
            sd.LabelHoraFinal = Controle<QLabel>(s, nome("LabelHoraFinal").constData(), T("Fim:"));
            sd.DateTimePickerHoraFinal = Controle<QTimeEdit>(s, nome("DateTimePickerHoraFinal").constData());
            for (QTimeEdit* t : {sd.DateTimePickerHoraInicio, sd.DateTimePickerHoraFinal})
                t->setDisplayFormat(QStringLiteral("HH:mm"));
            Linha(gs, sd.LabelHoraInicio, {sd.DateTimePickerHoraInicio, sd.LabelHoraFinal, sd.DateTimePickerHoraFinal});
            sd.LabelGrandezaMoni = Controle<QLabel>(s, nome("LabelGrandezaMoni").constData(), T("Grandeza:"));
            sd.ComboBoxGrandezaMoni = Controle<QComboBox>(s, nome("ComboBoxGrandezaMoni").constData());
            Linha(gs, sd.LabelGrandezaMoni, {sd.ComboBoxGrandezaMoni});
            sd.LabelComparacao = Controle<QLabel>(s, nome("LabelComparacao").constData(), T("Comparação:"));
            sd.ComboBoxComparacao = Controle<QComboBox>(s, nome("ComboBoxComparacao").constData());
            Linha(gs, sd.LabelComparacao, {sd.ComboBoxComparacao});
            sd.LabelValorMinMax = Controle<QLabel>(s, nome("LabelValorMinMax").constData(),
                                                   T("Valor máximo ou mínimo monitorado:"));
            sd.EditValorMinMax = Controle<QLineEdit>(s, nome("EditValorMinMax").constData());
            sd.LabelValorRange = Controle<QLabel>(s, nome("LabelValorRange").constData());
            Linha(gs, sd.LabelValorMinMax, {sd.EditValorMinMax, sd.LabelValorRange});
            sd.LabelHisterese = Controle<QLabel>(s, nome("LabelHisterese").constData(), T("Histerese(%):"));
            sd.EditHisterese = Controle<QLineEdit>(s, nome("EditHisterese").constData());
            sd.LabelHistereseRange = Controle<QLabel>(s, nome("LabelHistereseRange").constData());
            Linha(gs, sd.LabelHisterese, {sd.EditHisterese, sd.LabelHistereseRange});
            for (QLineEdit* e : {sd.EditValorMinMax, sd.EditHisterese})
                e->setMaxLength(10);
            // The lambda copies n, so each page's box calls the handler of its own output.
            connect(sd.ComboBoxFuncRele, &QComboBox::activated, this,
                    [this, n] { n == 1 ? ComboBoxFuncReleChange() : ComboBoxFuncRele2Change(); });
        }
        // Second names for widgets already held in Saidas, not copies. The table of numeric fields
        // below uses these names, so they must be assigned before it is built.
        EditValorMinMax = Saidas[1].EditValorMinMax;
        EditHisterese = Saidas[1].EditHisterese;
        EditValorMinMax2 = Saidas[2].EditValorMinMax;
        EditHisterese2 = Saidas[2].EditHisterese;
    }

    // Display.
    {
        QWidget* p = aba(PageControl1, TabSheetDisplay, "TabSheetDisplay", "Display");
        auto* g = new QGridLayout(p);
        auto* lc = new QHBoxLayout;
        lc->addWidget(new QLabel(T("Contraste (%)"), p));
        // The arrows move in steps of 5, from 5 up to 100. The step does not bind typed values: 42
        // is still accepted.
        lc->addWidget(Spin(p, CSpinEditContraste, "CSpinEditContraste", 5, 100));
        CSpinEditContraste->setSingleStep(5);
        lc->addStretch();
        g->addLayout(lc, 0, 0, 1, 2);
        // Makes a two-choice group at the given grid position. The first text is option 0 and the
        // second option 1, so swapping the texts would change what a selected index stands for.
        auto grupo = [&](GrupoOpcoes*& membro, const char* nome, const char* titulo, const char* a, const char* b,
                         int linha, int coluna) {
            membro = new GrupoOpcoes(T(titulo), {T(a), T(b)}, p);
            membro->setObjectName(QString::fromLatin1(nome));
            g->addWidget(membro, linha, coluna);
        };
        grupo(RadioGroupRetorno, "RadioGroupRetorno", "Retorno para tela de abertura", "Desabilitado", "Habilitado", 1,
              0);
        grupo(RadioGroupBacklight, "RadioGroupBacklight", "Backlight", "Normal", "Econômico", 1, 1);
        grupo(RadioGroupFundo, "RadioGroupFundo", "Cor de fundo", "Azul", "Branco", 2, 0);
        grupo(RadioGroupIdioma, "RadioGroupIdioma", "Idioma", "Português", "Inglês", 2, 1);
        g->setRowStretch(3, 1);
    }

    // Alarms.
    {
        QWidget* p = aba(PageControl1, TabSheetAlarmes, "TabSheetAlarmes", "Alarmes");
        QGridLayout* g = Grade(p);
        const auto fila = [p](std::initializer_list<QWidget*> controles) { return Fila(p, controles); };
        // Index 0 is disabled and 1 is enabled in both boxes that use this list.
        const QStringList desabHab{T("Desabilitado"), T("Habilitado")};
        Controle(p, LabelPowerFail, "LabelPowerFail", T("Alarme Power Fail:"));
        Controle(p, ComboBoxPowerFail, "ComboBoxPowerFail");
        ComboBoxPowerFail->addItems(desabHab);
        Linha(g, LabelPowerFail, {ComboBoxPowerFail});
        Controle(p, LabelAlarme, "LabelAlarme", T("Alarme Curva de Carga:"));
        Controle(p, ComboBoxAlarme, "ComboBoxAlarme");
        ComboBoxAlarme->addItems(desabHab);
        Linha(g, LabelAlarme, {ComboBoxAlarme});
        Controle(p, LabelIntervAlarme, "LabelIntervAlarme", T("Intervalo de envio (0 = Intervalo igual o IoT):"));
        Controle(p, LabelSegundosInterv, "LabelSegundosInterv", T("Segundos"));
        // The panel is created before the row below, which needs its pointer. The spin box can be
        // created inside that row's list, since Spin returns it.
        PainelUnidade(p, PanelRadioIntervalo, "PanelRadioIntervalo", rbIntervSegundos, "rbIntervSegundos",
                      rbIntervMinutos, "rbIntervMinutos");
        // This caption is too long for column 0, so it takes two columns and a row of its own; its
        // controls follow in the next row, without a caption.
        g->addWidget(LabelIntervAlarme, g->rowCount(), 0, 1, 2);
        Linha(g, nullptr, {fila({Spin(p, CSpinEditEnvio, "CSpinEditEnvio", 0, 60), LabelSegundosInterv,
                                 PanelRadioIntervalo})});
        Controle(p, LabelIntervDuracao, "LabelIntervDuracao", T("Tempo máximo alarme:"));
        Controle(p, LabelDuracao, "LabelDuracao", T("Minutos"));
        Linha(g, LabelIntervDuracao, {fila({Spin(p, CSpinEditAlarmeDuracao, "CSpinEditAlarmeDuracao", 0, 255), LabelDuracao})});
        Controle(p, LabelAlarmeTimer, "LabelAlarmeTimer", T("Delay para ativação:"));
        PainelUnidade(p, PanelRadioDelay, "PanelRadioDelay", rbDelaySegundos, "rbDelaySegundos", rbDelayMinutos,
                      "rbDelayMinutos");
        // Changing the unit of the delay runs a handler; the interval's unit buttons above are not
        // connected here.
        connect(rbDelaySegundos, &QRadioButton::clicked, this, [this] { rbDelaySegundosClick(); });
        connect(rbDelayMinutos, &QRadioButton::clicked, this, [this] { rbDelayMinutosClick(); });
        Linha(g, LabelAlarmeTimer, {fila({Spin(p, CSpinEditAlarmeTimer, "CSpinEditAlarmeTimer", 0, 65535), PanelRadioDelay})});
        int n = 1;
        // Builds one row for each of the three alarm quantities. Combo and limits are separate
        // members, reached through their addresses in the table, while the captions go into arrays
        // at index n, which therefore has to advance with the table.
        for (auto [combo, nomeCombo, max, nomeMax, min, nomeMin] :
             {std::tuple{&ComboBoxG1, "ComboBoxG1", &EditMaxG1, "EditMaxG1", &EditMinG1, "EditMinG1"},
              std::tuple{&ComboBoxG2, "ComboBoxG2", &EditMaxG2, "EditMaxG2", &EditMinG2, "EditMinG2"},
              std::tuple{&ComboBoxG3, "ComboBoxG3", &EditMaxG3, "EditMaxG3", &EditMinG3, "EditMinG3"}}) {
            Controle(p, *combo, nomeCombo);
            const QByteArray num = QByteArray::number(n);
            LabelG[size_t(n)] = Controle<QLabel>(p, ("LabelG" + num).constData(), T("Grandeza %1:").arg(n));
            LabelMaxG[size_t(n)] = Controle<QLabel>(p, ("LabelMaxG" + num).constData(), T("Máx.:"));
            LabelMinG[size_t(n)] = Controle<QLabel>(p, ("LabelMinG" + num).constData(), T("Mín.:"));
            Linha(g, LabelG[size_t(n)],
                  {fila({*combo, LabelMaxG[size_t(n)], Edicao(p, *max, nomeMax, 10), LabelMinG[size_t(n)],
                         Edicao(p, *min, nomeMin, 10)})});
            ++n;
        }
        Controle(p, LabelHist, "LabelHist", T("Histerese(%):"));
        Controle(p, LabelHistRange, "LabelHistRange", T("(0,01% - 100%)"));
        Linha(g, LabelHist, {fila({Edicao(p, EditCurvaHisterese, "EditCurvaHisterese", 10), LabelHistRange})});
        // One row per relay with a box for each of the three quantities. The table of member
        // addresses picks the targets: relay 2 with group 3 fills CBAlarme3Rele2, named after
        // itself and captioned "G3". MostrarReleAlarmes later hides the relays the device does not
        // have.
        for (int rele = 1; rele <= 2; ++rele) {
            QCheckBox** caixas[3] = {rele == 1 ? &CBAlarme1Rele1 : &CBAlarme1Rele2, rele == 1 ? &CBAlarme2Rele1 : &CBAlarme2Rele2,
                                     rele == 1 ? &CBAlarme3Rele1 : &CBAlarme3Rele2};
            for (int grupo = 1; grupo <= 3; ++grupo) {
                const QByteArray nome = "CBAlarme" + QByteArray::number(grupo) + "Rele" + QByteArray::number(rele);
                *caixas[grupo - 1] = Controle<QCheckBox>(p, nome.constData(), T("G%1").replace(QStringLiteral("%1"),
                                                                                                 QString::number(grupo)));
            }
            Linha(g, new QLabel(T("Aciona relé %1:").replace(QStringLiteral("%1"), QString::number(rele)), p),
                  {fila({*caixas[0], *caixas[1], *caixas[2]})});
        }
    }

    // Consumption.
    {
        QWidget* p = aba(PageControl1, TabSheetControleConsumo, "TabSheetControleConsumo", "Consumo");
        QGridLayout* g = Grade(p);
        const auto fila = [p](std::initializer_list<QWidget*> controles) { return Fila(p, controles); };
        Controle(p, cbControleConsumo, "cbControleConsumo");
        cbControleConsumo->addItems({T("Desabilitado"), T("Habilitado")});
        Linha(g, new QLabel(T("Controle de consumo:"), p), {fila({cbControleConsumo})});
        int n = 1;
        // Each quantity gets two rows: the selection with its maximum, and below it the two relay
        // boxes. The post-increment in the caption advances n, giving "Grandeza 1:" to "Grandeza
        // 3:".
        for (auto [combo, nomeCombo, max, nomeMax, r1, nomeR1, r2, nomeR2] :
             {std::tuple{&cbGrandeza1Con, "cbGrandeza1Con", &EditGrandeza1ConMax, "EditGrandeza1ConMax", &cbCon1Rele1,
                         "cbCon1Rele1", &cbCon1Rele2, "cbCon1Rele2"},
              std::tuple{&cbGrandeza2Con, "cbGrandeza2Con", &EditGrandeza2ConMax, "EditGrandeza2ConMax", &cbCon2Rele1,
                         "cbCon2Rele1", &cbCon2Rele2, "cbCon2Rele2"},
              std::tuple{&cbGrandeza3Con, "cbGrandeza3Con", &EditGrandeza3ConMax, "EditGrandeza3ConMax", &cbCon3Rele1,
                         "cbCon3Rele1", &cbCon3Rele2, "cbCon3Rele2"}}) {
            Controle(p, *combo, nomeCombo);
            Controle(p, *r1, nomeR1, T("Aciona relé 1"));
            Controle(p, *r2, nomeR2, T("Aciona relé 2"));
            Linha(g, new QLabel(T("Grandeza %1:").arg(n++), p),
                  {fila({*combo, new QLabel(T("Máx.:"), p), Edicao(p, *max, nomeMax, 10)})});
            Linha(g, nullptr, {fila({*r1, *r2})});
        }
        Controle(p, LabelHistereseCC, "LabelHistereseCC", T("Histerese:"));
        Controle(p, LabelHistereseCC2, "LabelHistereseCC2", T("%"));
        Linha(g, LabelHistereseCC, {fila({Edicao(p, EditHistereseCC, "EditHistereseCC", 10), LabelHistereseCC2})});
        Controle(p, cbDirAlarme, "cbDirAlarme");
        cbDirAlarme->addItems({T("Ativa"), T("Desativa")});
        Linha(g, new QLabel(T("Direção do relê na janela permitida:"), p), {fila({cbDirAlarme})});
        Controle(p, dtpInicioControle, "dtpInicioControle");
        Controle(p, dtpLimiteControle, "dtpLimiteControle");
        for (QTimeEdit* t : {dtpInicioControle, dtpLimiteControle})
            t->setDisplayFormat(QStringLiteral("HH:mm"));
        Linha(g, new QLabel(T("Horário inicial do controle:"), p), {fila({dtpInicioControle})});
        Linha(g, new QLabel(T("Horário final do controle:"), p), {fila({dtpLimiteControle})});
    }

    // Buttons.
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    Controle(this, BitBtnAlterar, "BitBtnAlterar");
    Controle(this, BitBtnCancelar, "BitBtnCancelar");
    BitBtnAlterar->setAutoDefault(false);
    BitBtnCancelar->setAutoDefault(false);
    botoes->addWidget(BitBtnAlterar);
    botoes->addWidget(BitBtnCancelar);
    raiz->addLayout(botoes);
    // The writes wait for a request in progress (the status poll's), for this device.
    connect(BitBtnAlterar, &QPushButton::clicked, this,
            AposRequisicao(this, &TFormAlteraOld::BitBtnAlterarClick, BitBtnAlterar));
    connect(BitBtnCancelar, &QPushButton::clicked, this, [this] { BitBtnCancelarClick(); });

    // Float order: the operator picks one entry after the other.
    connect(ComboBoxPF1, &QComboBox::activated, this, [this] { ComboBoxPF1Change(); });
    connect(ComboBoxPF2, &QComboBox::activated, this, [this] { ComboBoxPF2Change(); });
    connect(ComboBoxPF3, &QComboBox::activated, this, [this] { ComboBoxPF3Change(); });

    // The three timers are only set up here. Timer1 ticks every second and is started by FormShow
    // when the clock follows the PC; TimerIniciaLeituras gives one tick 500 ms after a showing;
    // TimerAtualizaBlocos ticks ten times a second once started. FormClose stops all three.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    TimerAtualizaBlocos = new QTimer(this);
    TimerAtualizaBlocos->setObjectName(QStringLiteral("TimerAtualizaBlocos"));
    TimerAtualizaBlocos->setInterval(100);
    connect(TimerAtualizaBlocos, &QTimer::timeout, this, [this] { TimerAtualizaBlocosTimer(); });
    TimerIniciaLeituras = new QTimer(this);
    TimerIniciaLeituras->setObjectName(QStringLiteral("TimerIniciaLeituras"));
    TimerIniciaLeituras->setInterval(500);
    // The tick may come while a press waits for the device: the reading then follows it, and
    // only if the window is still open.
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    // Stopped first, so that no second tick arrives while the first waits for its turn. The
    // visibility test is inside the deferred part because the operator may close the window during
    // the wait.
    connect(TimerIniciaLeituras, &QTimer::timeout, this, [this] {
        TimerIniciaLeituras->stop();
        ExecutarQuandoLivre([this] {
            if (isVisible())
                TimerIniciaLeiturasTimer();
        });
    });

    // Network tabs: DHCP and DNS choices enable their address edits; leaving an address edit
    // checks it (and, on the newer family, copies the one DNS to the other tab).
    connect(ComboBoxDHCP, &QComboBox::activated, this, [this] { ComboBoxDHCPChange(); });
    connect(ComboBoxDHCPWifi, &QComboBox::activated, this, [this] { ComboBoxDHCPWifiChange(); });
    // toggled, unlike clicked, also fires when a reading ticks the box from code, so the address
    // edits follow the stored setting as well as the operator's.
    connect(CheckBoxHabDNS, &QCheckBox::toggled, this, [this] { CheckBoxHabDNSClick(); });
    connect(CheckBoxHabDNSWifi, &QCheckBox::toggled, this, [this] { CheckBoxHabDNSWifiClick(); });
    // The two DNS boxes need the filter for their FocusOut, which eventFilter passes to their exit
    // handlers.
    CheckBoxHabDNS->installEventFilter(this);
    CheckBoxHabDNSWifi->installEventFilter(this);
    for (int i = 1; i <= 38; ++i) {
        if (i >= 29 && i <= 34)
            continue;   // the Wi-Fi MAC is display only
        // The stored flag marks the DNS boxes: true for 13 to 16 and for 35 to 38, false for IP,
        // mask and gateway. eventFilter reads it to decide whether leaving a box may copy the DNS
        // to the other tab.
        octetos_.insert(Edit[size_t(i)], (i >= 13 && i <= 16) || i >= 35);
        Edit[size_t(i)]->installEventFilter(this);
    }

    // Enter moves to the next field; key releases check the numeric fields; the spin edits
    // filter the keys typed.
    for (QLineEdit* e : {EditEnd, EditIP, EditDescr, EditFC, EditTP, EditTC, EditKE, EditTI})
        e->installEventFilter(this);
    // The type decides how ValidarCampoNumerico treats the field on key release. A new numeric
    // field has to be added here; without an entry its key releases pass unchecked.
    const std::pair<QLineEdit*, const char*> numericos[] = {
        {EditEnd, "int"},          {EditFC, "float"},         {EditTP, "float"},           {EditTC, "float"},
        {EditKE, "int"},           {EditTI, "int"},           {EditThreshold, "float"},    {EditLinkCheckLora, "int"},
        {EditDebounce, "int"},     {EditValorMinMax, "float"}, {EditHisterese, "float"},   {EditValorMinMax2, "float"},
        {EditHisterese2, "float"}, {EditMaxG1, "float"},       {EditMinG1, "float"},       {EditMaxG2, "float"},
        {EditMinG2, "float"},      {EditMaxG3, "float"},       {EditMinG3, "float"},       {EditCurvaHisterese, "float"},
        {EditGrandeza1ConMax, "float"}, {EditGrandeza2ConMax, "float"}, {EditGrandeza3ConMax, "float"},
        {EditHistereseCC, "float"},
    };
    // Some edits, such as EditEnd and EditFC, already got the filter in the loop above. Installing
    // the same filter object again does not make Qt call it twice.
    for (const auto& [edit, tipo] : numericos) {
        tiposCampo_.insert(edit, QString::fromLatin1(tipo));
        edit->installEventFilter(this);
    }
    // The digit count matches the widest limit of the box: 2 for 12 or 60, 3 for 100 or 255, 5 for
    // 65535. If a range set in Spin changes its number of digits, this table must change too.
    const std::pair<QSpinBox*, int> spins[] = {
        {CSpinEditAlarmeTimer, 5}, {CSpinEditFusoHorario, 2}, {CSpinEditIntSinc, 5}, {CSpinEditInterv, 5},
        {CSpinEditQtdBlocos, 5},   {CSpinEditContraste, 3},   {CSpinEditEnvio, 2},   {CSpinEditAlarmeDuracao, 3},
    };
    for (const auto& [spin, digitos] : spins) {
        digitosSpin_.insert(spin, digitos);
        spin->installEventFilter(this);
    }
}

// Fills in the captions of controls that were created without text. Runs once, after
// CriarControles; what depends on the device is left to FormShow.
void TFormAlteraOld::FormCreate() {
    LabelCodigo->setText(T("Código"));
    LabelSerie->setText(T("Série"));
    LabelEndereco->setText(T("Endereço"));
    LabelDescricao->setText(T("Descrição"));
    LabelFC->setText(QStringLiteral("FC"));
    LabelTP->setText(QStringLiteral("TP"));
    LabelTC->setText(QStringLiteral("TC"));
    LabelKE->setText(QStringLiteral("KE"));
    LabelTL->setText(QStringLiteral("TL"));
    LabelTI->setText(QStringLiteral("TI"));
    BitBtnAlterar->setText(T("&Alterar"));
    BitBtnCancelar->setText(T("&Cancelar"));
    LabelCorrente->setText(QStringLiteral("Corrente"));
    CheckBoxInverter->setText(QStringLiteral("Inverter"));
    // Hidden from the start; FormShow also clears its tick on a showing, without making it
    // visible.
    CheckBoxVeskCloud->setVisible(false);
    bExibirLeituras->setVisible(true);
    PrepararCamposNuvem(this);
}

// ---- Helpers ---------------------------------------------------------------------------------

void MostrarHorimetro(TFormAlteraOld* j, bool visivel) { Visiveis({j->Label15, j->Label19, j->EditThreshold}, visivel); }

// The six MAC boxes sit in an array, numbered from 1, so they need a loop beside the list of named
// controls.
void MostrarBluetooth(TFormAlteraOld* j, bool visivel) {
    Visiveis({j->Label21, j->Label13, j->EditDescBluetooth, j->Label14, j->EditSenhaBluetooth, j->Label36}, visivel);
    for (int i = 1; i <= 6; ++i)
        j->EditMacBt[size_t(i)]->setVisible(visivel);
}

// Switches the network name and password group. FormShow turns it off and then on again if the
// model's rules ask for Wi-Fi; the remaining wireless fields belong to HabilitarCamposSemFio.
void HabilitarWifi(TFormAlteraOld* j, bool habilitado) {
    Habilitados({j->LabelSSID, j->EditSSID, j->btSenha, j->EditSenha}, habilitado);
}

// Covers Bluetooth and the Wi-Fi addresses, but not SSID and password, which HabilitarWifi
// handles.
void HabilitarCamposSemFio(TFormAlteraOld* j, bool habilitado) {
    Habilitados({j->EditDescBluetooth, j->Label13, j->EditSenhaBluetooth, j->Label14, j->EditFirmwareWifi, j->Label8,
                 j->Label9, j->Label10, j->Label12, j->Label11, j->LabelDNSWifi, j->ComboBoxDHCPWifi,
                 j->CheckBoxHabDNSWifi},
                habilitado);
    // Boxes 17 to 28 are IP, mask and gateway, and 35 to 38 the DNS. The gap, 29 to 34, is the
    // MAC, which is for display and is left out on purpose.
    for (int i = 17; i <= 28; ++i)
        j->Edit[size_t(i)]->setEnabled(habilitado);
    for (int i = 35; i <= 38; ++i)
        j->Edit[size_t(i)]->setEnabled(habilitado);
}

// The number of outputs limits what can be shown: with 1 output, visivel true shows the relay 1
// boxes alone; with 2 it shows both rows; with 0 neither. Passing false hides both whatever the
// count.
void MostrarReleAlarmes(TFormAlteraOld* j, bool visivel) {
    Visiveis({j->CBAlarme1Rele1, j->CBAlarme2Rele1, j->CBAlarme3Rele1}, visivel && QuantidadeSaidas >= 1);
    Visiveis({j->CBAlarme1Rele2, j->CBAlarme2Rele2, j->CBAlarme3Rele2}, visivel && QuantidadeSaidas == 2);
}

// The entries depend on model and version, so the list is rebuilt on a showing. FormShow calls
// this before reading the ratios, since afterwards it takes the box's current text as the value
// read.
void PreencherListaTL(TFormAlteraOld* j) {
    j->ComboBoxTL->clear();
    j->ComboBoxTL->addItems(alteracao::ItensTL(ModeloAtual, VersaoAtual));
}

void PrepararCamposNuvem(TFormAlteraOld* j) {
    // The cloud login takes the rows of the URL, port and topic, which the program fills.
    Visiveis({j->LabeURL, j->EditURL, j->LabelPorta, j->EditPorta, j->LabelTopico, j->EditTopico}, false);
    // The three remaining rows keep their members but take the names used by the cloud login: the
    // description holds the Device ID, the user name the Access Key, the token the Access Secret.
    j->LabelDescricaoIOT->setText(QStringLiteral("Device ID"));
    j->LabelDispositivo->setText(QStringLiteral("Access Key"));
    j->LabelToken->setText(QStringLiteral("Access Secret"));
}

// Applies the tab rules for the current device. FormShow must have hidden PageControlConfigSaidas
// before the call, because this function shows it again but does not hide it. The clock tab is not
// handled here; FormShow sets it from the control rules.
void AjustarAbas(TFormAlteraOld* j) {
    j->PageControl1->setCurrentWidget(j->TabSheetConfigsGerais);
    j->PageControlConfigSaidas->setCurrentWidget(j->TabSheetSaida1);
    // The rules work from model, firmware, interface, resources, the IoT switch and the number of
    // outputs. If one of these changes while the window is open, the tabs stay as they are until
    // this function runs again.
    const alteracao::Abas a = alteracao::CalcularAbas(ModeloAtual, FirmwareAtual, InterfaceComunicacao,
                                                      RecursosDispositivo, j->PlataformaIotHabilitada != 0,
                                                      QuantidadeSaidas);
    MostrarAba(j->TabSheetEthernet, a.ethernet);
    MostrarAba(j->TabSheetSemFio, a.semFio);
    MostrarAba(j->TabSheetSNTP, a.sntp);
    MostrarAba(j->TabSheetIot, a.iot);
    MostrarAba(j->TabSheetMqtt, a.mqtt);
    MostrarAba(j->TabSheetLora, a.lora);
    MostrarAba(j->TabSheetCertificados, a.certificados);
    MostrarAba(j->TabSheetBlocosRetrans, a.blocos);
    MostrarAba(j->TabSheetSerial, a.serial);
    MostrarAba(j->TabSheetES, a.es);
    MostrarAba(j->TabSheetSaida2, a.saida2);
    MostrarAba(j->TabSheetDisplay, a.display);
    MostrarAba(j->TabSheetAlarmes, a.alarmes);
    MostrarAba(j->TabSheetControleConsumo, a.consumo);
    // The lists of the alarm, consumption and output pages are filled just for devices that show
    // them; for others the boxes keep whatever they held, out of sight.
    if (a.alarmes)
        PreencherListaAlarmes(j);
    if (a.consumo)
        PreencherListaConsumo(j);
    if (a.saidas) {
        preencheComboBoxesConfigSaidas();
        j->PageControlConfigSaidas->setVisible(true);
    }
    // Selects the first usable IoT page; if both protocols are present, MQTT wins. A change of
    // page here also runs PageControl2Change, because currentChanged does not distinguish code
    // from a click.
    if (a.mqtt)
        j->PageControl2->setCurrentWidget(j->TabSheetMqtt);
    else if (a.lora)
        j->PageControl2->setCurrentWidget(j->TabSheetLora);
}

// ---- Showing ---------------------------------------------------------------------------------

void TFormAlteraOld::showEvent(QShowEvent* evento) {
    // Spontaneous show events come from the window system, for instance when a window is restored.
    // Resetting the form on those would throw away what the operator has typed so far.
    QDialog::showEvent(evento);
    // The window opens modally only; a plain show (the main window mirroring the ratios into
    // an open window) leaves its contents alone.
    if (!evento->spontaneous() && isModal())
        FormShow();
}

// Prepares the window for the current device. The form is reused, so first it undoes what an
// earlier device left, then switches on what the rules allow, then reads from the device. Keep
// that order: the rule section mostly just turns things on and relies on the reset having turned
// them off.
void TFormAlteraOld::FormShow() {
    // 1-3: what the previous showing left.
    BitBtnAlterar->setEnabled(false);
    // "Atualiza Cadastro" changes the register, which the read-only level does not.
    BitBtnAlteraIP->setEnabled(!AcessoRestrito);
    // The "Lido" values record what was read from a device. They are emptied before the new
    // readings, so that values of the previous device cannot pass for those of this one if a read
    // fails.
    LeituraInicialOk = false;
    IpEthernetLido.clear();
    MascaraEthernetLida.clear();
    GatewayEthernetLido.clear();
    DnsEthernetLido.clear();
    IpWifiLido.clear();
    DnsCompartilhadoLido = false;
    SntpLido = false;
    FusoHorarioLido = IntervaloSntpLido = 0;
    ServidorSntpLido.clear();
    SsidLido.clear();
    SenhaWifiLida.clear();
    // The loop covers the numbered boxes of both network tabs, including the Wi-Fi MAC. Setting
    // the text from code causes no FocusOut, so the octet check does not run here.
    for (int i = 1; i <= 38; ++i)
        Edit[size_t(i)]->setText(QStringLiteral("0"));
    for (int i = 1; i <= 6; ++i) {
        mac[size_t(i)]->setText(QStringLiteral("0"));
        mac[size_t(i)]->setEnabled(false);
    }
    // Back to the normal lengths, since the broker branch further down may have widened them for
    // the previous device: the topic, for example, goes from 39 to 60 there. In Qt, lowering the
    // maximum also cuts text that is already longer.
    EditURL->setMaxLength(69);
    EditPorta->setMaxLength(5);
    EditTopico->setMaxLength(39);
    EditDispositivo->setMaxLength(25);
    EditToken->setMaxLength(59);
    EditDescricaoIOT->setMaxLength(19);
    EditFirmwareWifi->clear();
    CheckBoxVeskCloud->setChecked(false);
    CheckBoxTLS->setVisible(false);
    MostrarBluetooth(this, false);
    HabilitarWifi(this, false);
    cbHoraCheia->setVisible(false);
    Visiveis({Label24, ComboBoxSelecaoBroker}, false);
    // Entries 0 and 1 are fixed; extra brokers from the rules are appended further down and start
    // at index 2. The box is enabled again because a model with a fixed broker disables it.
    ComboBoxSelecaoBroker->clear();
    ComboBoxSelecaoBroker->addItems({T("Padrão/AWS"), QStringLiteral("IBM")});
    ComboBoxSelecaoBroker->setEnabled(true);
    // 4: a new sequence may start from any entry.
    for (QComboBox* c : {ComboBoxPF2, ComboBoxPF3, ComboBoxPF4}) {
        c->clear();
        c->addItems(kItensOrdemFloat);
    }
    // 5-6.
    for (QLineEdit* e : {EditSSID, EditSenha, EditDescBluetooth, EditSenhaBluetooth})
        e->clear();
    Visiveis({LabelComunicacao, ComboBoxComunicacao}, false);
    CheckBoxManterConexao->setEnabled(false);
    Visiveis({LabelVersaoModulo, EditFirmwareWifi}, false);
    MostrarHorimetro(this, false);
    Visiveis({LabelLinkCheck, EditLinkCheckLora, LabelLinkCheckHoras, LabelPortaLora, EditPortaLora,
              LabelPortaLoraRange},
             false);
    LabelBlocosDisponiveis->clear();
    LabelBlocosFila->clear();
    CSpinEditQtdBlocos->setValue(0);
    Visiveis({LabelRSSI, EditRSSI, LabelRSSIUni, LabelHardware, EditHardware}, false);
    // 7: the lists.
    const alteracao::ControlesModelo c =
        alteracao::CalcularControlesModelo(ModeloAtual, FirmwareAtual, InterfaceComunicacao,
                                           RecursosDispositivo[recurso::kLora] != 0);
    ComboBoxComunicacao->clear();
    // Indexes 0 to 2 are the same for every model; models that can run both radios at once get
    // "Wifi + Bluetooth" added later as index 3.
    ComboBoxComunicacao->addItems({QStringLiteral("Wifi"), QStringLiteral("Bluetooth"), QStringLiteral("Desabilitado")});
    ComboBoxDR->clear();
    // The index equals the data rate number. With dr6 the list runs from DR0 to DR6, seven
    // entries, and otherwise from DR0 to DR5, six entries.
    for (int i = 0; i <= (c.dr6 ? 6 : 5); ++i)
        ComboBoxDR->addItem(QStringLiteral("DR%1").arg(i));
    // The Rx1 / Rx2 choice appears for model 176 from firmware 70 on; firmware 69 of the same
    // model hides it.
    Visiveis({LabelDelay, ComboBoxDelay}, ModeloAtual == 176 && FirmwareAtual >= 70);
    // Models with no erase coil get no erase button to press.
    BitBtnApagarBuffer->setEnabled(Em(ModeloAtual, {176, 242, 243, 244, 245, 247, 248, 249}));
    // 8-9.
    MostrarReleAlarmes(this, false);
    CheckBoxManterConexao->setChecked(false);
    ComboBoxTL->clear();
    PageControlConfigSaidas->setVisible(false);
    // Starting values for the reads and writes of this showing. Nothing from outputs, alarms,
    // consumption or IoT counts as read yet, and the SNTP state starts from what the device's
    // resource list says.
    LeituraOk = 1;
    SaidaLida = {};
    AlarmesLidos = ConsumoLido = false;
    ParametrosIotLidos = SsidSenhaAlterados = DhcpLigadoNaGravacao = 0;
    SntpHabilitado = RecursosDispositivo[recurso::kSntp];
    EnderecoSeguido.clear();

    // 10: the device as registered.
    if (DataModule1 && DataModule1->Tablemedidor && DataModule1->Tablemedidor->Active() &&
        !DataModule1->Tablemedidor->IsEmpty()) {
        const cadastro::LinhaMedidor linha = cadastro::LerLinha(DataModule1->Tablemedidor);
        // The precision pads the serial number with zeros to seven digits: 1234 becomes 0001234. A
        // longer number is not cut.
        EditNSerie->setText(QString::asprintf("%.7d", linha.NSerie));
        EditEnd->setText(QString::number(linha.EndModbus));
        plataforma::TextoDoInicio(EditDescr, linha.Descricao);
        EditIP->setText(linha.IPClient);
        // Kept aside because the FC field is written further down, once the rules have decided
        // whether this model uses it.
        fcRegistrado_ = linha.FC;
    }

    // 11-12.
    HabilitarCamposSemFio(this, true);
    AjustarAbas(this);
    // The four cases are not plain opposites: OcultarRotulo hides the caption and leaves the two
    // buttons alone, and Manter leaves the three controls exactly as they were, unlike the flags
    // below, whose controls the reset has already hidden.
    switch (c.thd) {
    case alteracao::Agrupamento::Mostrar: Visiveis({LabelTHD, RadioButtonGrupo, RadioButtonSubGrupo}, true); break;
    case alteracao::Agrupamento::Ocultar: Visiveis({LabelTHD, RadioButtonGrupo, RadioButtonSubGrupo}, false); break;
    case alteracao::Agrupamento::OcultarRotulo: LabelTHD->setVisible(false); break;
    case alteracao::Agrupamento::Manter: break;
    }
    // Timer1 is started when the device has a clock and the PC is chosen as its source. With
    // "Manual" checked it stays stopped, so the operator's date and time are not overwritten by a
    // tick.
    MostrarAba(TabSheetRelogio, c.relogio);
    if (c.relogio && RadioButtonPCLumbra->isChecked())
        Timer1->start();
    // From here on, most flags can only switch something on; a false flag leaves the state set by
    // the reset. A control added to this section therefore needs a matching reset line above.
    if (c.sntp)
        ComboBoxSNTP->setVisible(true);
    if (c.manterConexao)
        CheckBoxManterConexao->setEnabled(true);
    if (c.tls)
        CheckBoxTLS->setVisible(true);
    if (c.bluetooth)
        MostrarBluetooth(this, true);
    if (c.escolhaSemFio)
        Visiveis({LabelComunicacao, ComboBoxComunicacao}, true);
    if (c.horimetro)
        MostrarHorimetro(this, true);
    if (c.wifi)
        HabilitarWifi(this, true);
    if (c.versaoModulo)
        Visiveis({LabelVersaoModulo, EditFirmwareWifi}, true);
    // These models take longer texts. The step has to come after the general lengths were
    // restored, or they would overwrite it.
    if (c.broker) {
        Visiveis({Label24, ComboBoxSelecaoBroker}, true);
        EditURL->setMaxLength(70);
        EditPorta->setMaxLength(5);
        EditTopico->setMaxLength(60);
        EditDispositivo->setMaxLength(26);
        EditToken->setMaxLength(70);
        EditDescricaoIOT->setMaxLength(26);
    }
    // A model's own limit for the user name replaces the 25 or 26 set before, so it must come
    // after the broker branch. Zero means the model has none.
    if (c.maximoDispositivo > 0)
        EditDispositivo->setMaxLength(c.maximoDispositivo);
    // Appended after the two standard entries, so "Padrão/AWS" stays at 0 and "IBM" at 1 whatever
    // the model adds.
    ComboBoxSelecaoBroker->addItems(c.brokersExtras);
    if (c.wifiMaisBluetooth)
        ComboBoxComunicacao->addItem(QStringLiteral("Wifi + Bluetooth"));
    if (c.linkCheck)
        Visiveis({LabelLinkCheck, EditLinkCheckLora, LabelLinkCheckHoras}, true);
    if (c.rssi)
        Visiveis({LabelRSSI, EditRSSI, LabelRSSIUni}, true);
    if (c.portaLora)
        Visiveis({LabelPortaLora, EditPortaLora, LabelPortaLoraRange}, true);
    if (c.horaCheia)
        cbHoraCheia->setVisible(true);
    // Comes last on purpose: it selects entry 0, locks the box and hides TLS again, even if the
    // tls flag has just shown it.
    if (c.brokerFixo) {
        ComboBoxSelecaoBroker->setCurrentIndex(0);
        ComboBoxSelecaoBroker->setEnabled(false);
        CheckBoxTLS->setVisible(false);
    }

    // 13: header.
    EditModelo->setText(CodigoModeloImpressao(ModeloAtual, VersaoAtual));
    EditModeloDesc->setText(NomeModelo(true, ModeloAtual));
    EditFirmware->setText(principal::TextoVersao());
    if (c.hardware) {
        Visiveis({LabelHardware, EditHardware}, true);
        EditHardware->setText(principal::VersaoHardware());
    }

    // 14-15: ratio fields.
    const alteracao::CamposRelacoes r = alteracao::CalcularCamposRelacoes(ModeloAtual, VersaoAtual, FirmwareAtual);
    // TP and TC share one rule, while the others each have their own. The TL list is built after
    // its field is enabled or disabled, and still before the reading.
    HabilitarCampo(LabelFC, EditFC, r.fc);
    HabilitarCampo(LabelTP, EditTP, r.tpTc);
    HabilitarCampo(LabelTC, EditTC, r.tpTc);
    HabilitarCampo(LabelKE, EditKE, r.ke);
    HabilitarCampo(LabelTL, ComboBoxTL, r.tl);
    PreencherListaTL(this);
    HabilitarCampo(LabelTI, EditTI, r.ti);
    // With Manter, both the enabled state and the tick stay as they were. In the other cases the
    // box follows the rule and starts unticked, so the tick of a previous device does not carry
    // over.
    if (r.inverter != alteracao::Inversao::Manter) {
        CheckBoxInverter->setEnabled(r.inverter == alteracao::Inversao::Habilitar);
        CheckBoxInverter->setChecked(false);
    }
    // The caption follows the box's actual state, which also covers the Manter case, where the
    // rule alone would not tell it.
    LabelCorrente->setEnabled(CheckBoxInverter->isEnabled());
    // FC comes from the register and not from the device reading; a model without it gets an empty
    // field. A registered 1.5 is shown with two decimals.
    EditFC->setText(r.fc ? TextoDecimal(fcRegistrado_, 2) : QString());

    // 16-18: what the device holds now.
    const bool relacoes = principal::LerRelacoesTransformacao();
    // Copied right after the read, before the operator can edit, so these texts keep the state the
    // fields had at the start.
    TPLido = EditTP->text();
    TCLido = EditTC->text();
    KELido = EditKE->text();
    TLLido = ComboBoxTL->currentText();
    TILido = EditTI->text();
    const bool ordem = LerOrdemFloat(this);
    LerSerial(this);
    // The ratios and the float order must both have been read; the serial settings do not count
    // towards this result.
    LeituraInicialOk = relacoes && ordem;

    // 19-21.
    TimerIniciaLeituras->setSingleShot(true);
    TimerIniciaLeituras->start();
    // The newer families enable "Alterar" once their own reading succeeded.
    BitBtnAlterar->setEnabled(LeituraInicialOk && !ModeloEnderecoProprio(ModeloAtual));
    // The main window gives way while this one is open; FormClose brings it back. Events are
    // processed last, because handlers may run inside that call and need the form's state
    // complete.
    principal::Ocultar();
    plataforma::ProcessarEventos();
}

// ---- Closing ---------------------------------------------------------------------------------

void TFormAlteraOld::done(int resultado) {
    // QDialog sends accept, reject, Esc and the window's close button through done, so overriding
    // it catches each way of closing. The clean-up comes before the base call, which hides the
    // window and ends a running exec().
    FormClose();
    QDialog::done(resultado);
}

// Undoes the showing: it refreshes the register at the current serial number, stops the timers,
// forgets passwords and brings the main window back. It relies on the table pointers being valid
// and skips the refresh if they are null.
void TFormAlteraOld::FormClose() {
    // The main grid shows what a press stored.
    if (DataModule1 && DataModule1->Tablemedidor)
        cadastro::Reabrir(DataModule1->Tablemedidor, NSerieAtual);
    BitBtnAlterar->setEnabled(true);
    // Stopped explicitly because the form object outlives its closing, and a running timer would
    // go on ticking on a hidden window.
    Timer1->stop();
    TimerAtualizaBlocos->stop();
    TimerIniciaLeituras->stop();
    // The password read from the device and the IoT secrets are dropped here and not at the next
    // showing, so they do not stay in the form while it is closed.
    SenhaWifiLida.clear();
    EsquecerSegredosIot(this);
    // The main window is shown before it is raised and activated, since a hidden window cannot
    // take the focus. Without the two calls it could come back behind other windows.
    principal::Mostrar();
    if (QWidget* m = principal::Janela()) {
        m->raise();
        m->activateWindow();
    }
    // Set on every way out. "Cancelar" sets it earlier as well, so the value is already in place
    // while the window is still closing.
    EstadoLeitura = kLeituraSair;
}

// Stops the clock and marks the reading as ended before close(), which leads through done to
// FormClose; the repetition there does no harm.
void TFormAlteraOld::BitBtnCancelarClick() {
    Timer1->stop();
    EstadoLeitura = kLeituraSair;
    close();
}

// Handles in one place what the watched widgets share: key presses in spin boxes, Enter in line
// edits, checks when the focus leaves and checks after a key. Returning true swallows the event,
// false lets the widget receive it. Widgets without installEventFilter in CriarControles do not
// come through here.
bool TFormAlteraOld::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() == QEvent::KeyPress) {
        auto* tecla = static_cast<QKeyEvent*>(evento);
        if (auto* spin = qobject_cast<QSpinBox*>(objeto); spin && digitosSpin_.contains(spin) &&
                                                         !tecla->text().isEmpty()) {
            // The filter gets the typed character in a variable and may blank it; a null character
            // afterwards means the key is refused and the spin box does not see it. Keys without
            // text, such as the arrows, skip this branch, and stepping with them keeps working.
            QChar c = tecla->text().at(0);
            FiltrarTeclaSpin(this, spin, c, digitosSpin_.value(spin));
            return c.isNull();
        }
        // Both Enter keys move on as Tab does. The event is swallowed, so the dialog does not take
        // Enter as a press of a default button.
        if ((tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter) && qobject_cast<QLineEdit*>(objeto)) {
            focusNextChild();
            return true;
        }
    } else if (evento->type() == QEvent::FocusOut) {
        // Evaluated from left to right: the octet is checked first, and the DNS is copied just
        // when it is valid, the box is a DNS box and the model is of the family that shares one
        // DNS. An invalid octet, or one of an IP, changes nothing on the other tab.
        if (auto* edit = qobject_cast<QLineEdit*>(objeto); edit && octetos_.contains(edit)) {
            if (ValidarOcteto(this, edit) && octetos_.value(edit) && ModeloLumbraOuDC(ModeloAtual))
                SincronizarDns(this);
        } else if (objeto == EditPortaLora) {
            EditPortaLoraExit();
        } else if (objeto == CheckBoxHabDNS) {
            CheckBoxHabDNSExit();
        } else if (objeto == CheckBoxHabDNSWifi) {
            CheckBoxHabDNSWifiExit();
        }
    } else if (evento->type() == QEvent::KeyRelease) {
        // On release the key has already changed the text, so the check sees the field's new
        // content; on press it would still see the old one.
        if (auto* edit = qobject_cast<QLineEdit*>(objeto); edit && tiposCampo_.contains(edit))
            ValidarCampoNumerico(this, edit, tiposCampo_.value(edit));
    }
    // Focus and release events go on to the base class and then to the widget itself. Swallowing a
    // FocusOut would leave the edit unaware that it lost the focus.
    return QDialog::eventFilter(objeto, evento);
}

#include "moc_alteraOld.cpp"
