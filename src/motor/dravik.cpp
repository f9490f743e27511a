/*
 * Runs the motor module's status window: it builds the controls, polls the module's status
 * registers and sends it commands. Read starts Sondar, which repeats LerStatusDravik while
 * LeituraEmCurso is set; Stop, Exit and closing clear that flag, and the loop ends at its next
 * test. A complete read is decoded, logged when a sample is due, then shown in the fields. Send
 * goes through ExecutarComando, which writes coils and, for the version and iteration requests,
 * reads an answer back. The window can disappear while events are processed, which is why QPointer
 * guards surround the long steps.
 */
#include "motor/dravik.h"

#include "core/DispositivoAtual.h"
#include "core/Emulador.h"
#include "core/Password.h"
#include "core/LacoOperador.h"
#include "core/Requisicoes.h"
#include "core/Selecao.h"
#include "motor/LeituraLog.h"
#include "motor/LogMotor.h"
#include "motor/StatusDravik.h"
#include "platform/BarraStatus.h"
#include "platform/Controles.h"
#include "platform/Eventos.h"
#include "platform/Tempo.h"
#include "reading/PomekLer.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QShowEvent>
#include <QToolButton>

plataforma::Instancia<TFormDravik> FormDravik;

namespace {

using plataforma::Controle;
using namespace dravik;

constexpr int kLargura = 400;
constexpr int kAlturaNormal = 425;
// The extra 100 pixels hold the four raw-register rows: the last field ends at 369 + 3 * 24 + 22 =
// 463, just above the footer, which starts at 525 - 22 - 38 = 465. At the normal height the footer
// starts at 365, below the group boxes that end at 362, and the raw rows have no room.
constexpr int kAlturaAdministrador = 525;
constexpr int kAlturaBarra = 22;
constexpr int kAlturaRodape = 38;

// Reads of 30208 to 30212 hand the registers over as received, whatever word order the
// window before left set; the order in force comes back afterwards.
class LeituraSemReordenar {
public:
    LeituraSemReordenar() : anterior_(SemReordenar) { SemReordenar = 85; }
    // Restoring in the destructor covers the early returns inside the scopes that use this class.
    // Keep those scopes short, because SemReordenar is global and other reads see the changed
    // value meanwhile.
    ~LeituraSemReordenar() { SemReordenar = anterior_; }

private:
    int32_t anterior_;
};

// The cast keeps 8 bits only, so LigarCoil and LerInputs test EnderecoValido before they use the
// result.
uint8_t Unidade() { return static_cast<uint8_t>(EnderecoAtual); }

// Sets the coil to 1. An invalid address and an unsuccessful write both come back as false, so
// callers cannot tell them apart.
bool LigarCoil(int coil) { return EnderecoValido(EnderecoAtual) && EscreverCoil(Unidade(), coil, 1) == kFeito; }

// Returns what LerInputRegisters returns, or kSemResposta without a request when the address is
// invalid. Callers compare the result with the number of registers they asked for, so a short
// answer counts as a failure.
int LerInputs(int registro, int quantidade, uint8_t* buffer, int capacidade) {
    if (!EnderecoValido(EnderecoAtual))
        return kSemResposta;
    return LerInputRegisters(Unidade(), registro, quantidade, buffer, capacidade);
}

QLabel* Campo(QWidget* pai, const char* nome, QRect geometria, Qt::Alignment alinhamento = Qt::AlignLeft) {
    auto* c = Controle<QLabel>(pai, nome);
    c->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    c->setAlignment(alinhamento | Qt::AlignVCenter);
    c->setIndent(3);
    c->setGeometry(geometria);
    return c;
}

QLabel* Rotulo(QWidget* pai, const char* nome, const QString& texto, QRect geometria) {
    auto* r = Controle<QLabel>(pai, nome, texto);
    r->setGeometry(geometria);
    return r;
}

// A flag the module sets: shown, not changed by the operator.
QCheckBox* Marca(QWidget* pai, const char* nome, const QString& texto, QRect geometria) {
    auto* c = Controle<QCheckBox>(pai, nome, texto);
    c->setGeometry(geometria);
    return c;
}

} // namespace

TFormDravik::TFormDravik(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormDravik"));
    setWindowTitle(QStringLiteral("DravikSoC"));
    // No border icons: the window closes through its Exit button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    UltimoRegistroLog = DataZeroLog();
    // The controls must exist before FormCreate, which writes their captions and positions without
    // testing the pointers.
    CriarControles();
    FormCreate();
}

TFormDravik::~TFormDravik() {
    LeituraEmCurso = 0;
}

// Creates the controls and connects the buttons; the captions come later, from FormCreate. The
// positions of the footer, the status bar and its panels are left to PosicionarPaineis because
// they depend on the window's height, which changes with the login.
void TFormDravik::CriarControles() {
    setFixedSize(kLargura, kAlturaNormal);

    GroupBoxModo = Controle<QGroupBox>(this, "GroupBoxModo");
    GroupBoxModo->setGeometry(8, 4, 188, 48);
    StaticTextModo = Campo(GroupBoxModo, "StaticTextModo", {10, 18, 168, 22});

    PanelBusy = Controle<QFrame>(this, "PanelBusy");
    PanelBusy->setFrameStyle(QFrame::Panel | QFrame::Raised);
    PanelBusy->setGeometry(204, 12, 188, 40);
    // Disabling the frame disables the check box inside it as well, so clicks do nothing while
    // setChecked still works from code. GroupBoxErro does the same for its four flags.
    PanelBusy->setEnabled(false);
    CheckBoxBusy = Marca(PanelBusy, "CheckBoxBusy", {}, {10, 8, 160, 24});

    GroupBoxStatus = Controle<QGroupBox>(this, "GroupBoxStatus");
    GroupBoxStatus->setGeometry(8, 56, 188, 140);
    const char* formas[5] = {"Shape1", "Shape2", "Shape3", "Shape4", "Shape5"};
    const char* rotulos[5] = {"LabelOK", "LabelLine", "LabelLoad", "LabelMaintenance", "LabelStop"};
    // Addresses of the member pointers, so that the loop can fill the members themselves. The
    // order is that of the motor states 1 to 5 and must agree with Lampada and DescreverEstado.
    TShape** lampadas[5] = {&Shape1, &Shape2, &Shape3, &Shape4, &Shape5};
    QLabel** legendas[5] = {&LabelOK, &LabelLine, &LabelLoad, &LabelMaintenance, &LabelStop};
    for (int i = 0; i < 5; ++i) {
        *lampadas[i] = Controle<TShape>(GroupBoxStatus, formas[i]);
        (*lampadas[i])->move(12, 24 + 22 * i);
        (*lampadas[i])->DefinirCor(kPreto);
        *legendas[i] = Rotulo(GroupBoxStatus, rotulos[i], {}, {36, 22 + 22 * i, 146, 20});
    }

    GroupBoxErro = Controle<QGroupBox>(this, "GroupBoxErro");
    GroupBoxErro->setGeometry(204, 56, 188, 140);
    GroupBoxErro->setEnabled(false);
    CheckBoxNoise = Marca(GroupBoxErro, "CheckBoxNoise", {}, {12, 24, 166, 22});
    CheckBoxHardware = Marca(GroupBoxErro, "CheckBoxHardware", {}, {12, 50, 166, 22});
    CheckBoxApplication = Marca(GroupBoxErro, "CheckBoxApplication", {}, {12, 76, 166, 22});
    CheckBoxConnection = Marca(GroupBoxErro, "CheckBoxConnection", {}, {12, 102, 166, 22});

    GroupBoxComando = Controle<QGroupBox>(this, "GroupBoxComando");
    GroupBoxComando->setGeometry(8, 200, 384, 78);
    ComboBoxComando = Controle<QComboBox>(GroupBoxComando, "ComboBoxComando");
    ComboBoxComando->setGeometry(10, 20, 200, 24);
    ButtonEnviar = Controle<QPushButton>(GroupBoxComando, "ButtonEnviar");
    ButtonEnviar->setGeometry(222, 19, 80, 26);
    LabelResponse = Rotulo(GroupBoxComando, "LabelResponse", {}, {10, 50, 70, 20});
    StaticTextResposta = Campo(GroupBoxComando, "StaticTextResposta", {82, 49, 292, 22});

    GroupBoxVersao = Controle<QGroupBox>(this, "GroupBoxVersao");
    GroupBoxVersao->setGeometry(8, 282, 188, 80);
    LabelMajor = Rotulo(GroupBoxVersao, "LabelMajor", {}, {10, 18, 60, 18});
    StaticTextMaior = Campo(GroupBoxVersao, "StaticTextMaior", {10, 38, 52, 22}, Qt::AlignRight);
    LabelMinor = Rotulo(GroupBoxVersao, "LabelMinor", {}, {68, 18, 60, 18});
    StaticTextMenor = Campo(GroupBoxVersao, "StaticTextMenor", {68, 38, 52, 22}, Qt::AlignRight);
    LabelOEM = Rotulo(GroupBoxVersao, "LabelOEM", {}, {126, 18, 56, 18});
    StaticTextOEM = Campo(GroupBoxVersao, "StaticTextOEM", {126, 38, 54, 22}, Qt::AlignRight);

    GroupBoxIteracoes = Controle<QGroupBox>(this, "GroupBoxIteracoes");
    GroupBoxIteracoes->setGeometry(204, 282, 188, 80);
    LabelTotal = Rotulo(GroupBoxIteracoes, "LabelTotal", {}, {10, 18, 80, 18});
    StaticTextTotal = Campo(GroupBoxIteracoes, "StaticTextTotal", {10, 38, 80, 22}, Qt::AlignRight);
    LabelUpdate = Rotulo(GroupBoxIteracoes, "LabelUpdate", {}, {98, 18, 80, 18});
    StaticTextAtualizacao = Campo(GroupBoxIteracoes, "StaticTextAtualizacao", {98, 38, 80, 22}, Qt::AlignRight);

    // The raw status registers, for the administrator.
    const char* nomesRotulos[4] = {"Label1", "Label2", "Label3", "Label4"};
    const char* nomesCampos[4] = {"StaticText1", "StaticText2", "StaticText3", "StaticText4"};
    QLabel** rotulosBrutos[4] = {&Label1, &Label2, &Label3, &Label4};
    QLabel** camposBrutos[4] = {&StaticText1, &StaticText2, &StaticText3, &StaticText4};
    for (int i = 0; i < 4; ++i) {
        *rotulosBrutos[i] = Rotulo(this, nomesRotulos[i], {}, {16, 370 + 24 * i, 60, 20});
        *camposBrutos[i] = Campo(this, nomesCampos[i], {80, 369 + 24 * i, 160, 22});
    }

    PanelRodape = Controle<QFrame>(this, "PanelRodape");
    PanelRodape->setFrameStyle(QFrame::Panel | QFrame::Raised);
    ButtonRead = Controle<QPushButton>(PanelRodape, "ButtonRead");
    ButtonRead->setGeometry(150, 6, 75, 26);
    ButtonStop = Controle<QPushButton>(PanelRodape, "ButtonStop");
    ButtonStop->setGeometry(230, 6, 75, 26);
    ButtonExit = Controle<QPushButton>(PanelRodape, "ButtonExit");
    ButtonExit->setGeometry(310, 6, 75, 26);
    ImageLedVerde = Controle<QLabel>(PanelRodape, "ImageLedVerde");
    ImageLedVerde->setPixmap(PixmapLed(QColor(0, 200, 0)));
    ImageLedVerde->setAlignment(Qt::AlignCenter);
    ImageLedVermelho = Controle<QLabel>(PanelRodape, "ImageLedVermelho");
    ImageLedVermelho->setPixmap(PixmapLed(QColor(220, 0, 0)));
    ImageLedVermelho->setAlignment(Qt::AlignCenter);

    StatusBar = Controle<QFrame>(this, "StatusBar");
    for (int i = 0; i < 3; ++i) {
        paineis_[i] = new QLabel(StatusBar);
        paineis_[i]->setObjectName(QStringLiteral("Panel%1").arg(i));
        paineis_[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        paineis_[i]->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        paineis_[i]->setIndent(3);
    }
    paineis_[1]->setAlignment(Qt::AlignCenter);
    // The LED panel is drawn by the window: its first paint places the LEDs on it.
    paineis_[2]->installEventFilter(this);

    connect(ButtonRead, &QPushButton::clicked, this, [this] { ButtonReadClick(); });
    connect(ButtonStop, &QPushButton::clicked, this, [this] { ButtonStopClick(); });
    connect(ButtonExit, &QPushButton::clicked, this, [this] { ButtonExitClick(); });
    connect(ButtonEnviar, &QPushButton::clicked, this, [this] { ButtonEnviarClick(); });
    // The window stays open when the reading window moves on: these wait for the next device.
    ComandosDoDispositivo(this, {ButtonRead, ButtonEnviar});
}

// The event is passed on after the LEDs are placed, so the panel still paints itself. The geometry
// is relative to StatusBar, which is also the parent of the LEDs once FormCreate has moved them.
bool TFormDravik::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == paineis_[2] && evento->type() == QEvent::Paint)
        StatusBarDrawPanel(2, paineis_[2]->geometry());
    return QDialog::eventFilter(objeto, evento);
}

// Must run after each change of the window's height. With a width of 400, panel 0 takes 251, panel
// 1 starts at 253 and takes 120, and the last starts at 375 and fills the remaining 25.
void TFormDravik::PosicionarPaineis() {
    const int h = height();
    StatusBar->setGeometry(0, h - kAlturaBarra, width(), kAlturaBarra);
    PanelRodape->setGeometry(0, h - kAlturaBarra - kAlturaRodape, width(), kAlturaRodape);
    int x = 0;
    for (int i = 0; i < 3; ++i) {
        const int largura = i == 2 ? width() - x : LarguraPainel(i);
        paineis_[i]->setGeometry(x, 0, largura, kAlturaBarra);
        x += LarguraPainel(i) + 2;
    }
}

int TFormDravik::LarguraPainel(int painel) const {
    switch (painel) {
    case 0: return width() - 149;
    // The 149 is what the other two panels need: 120 + 25 and two gaps of 2 pixels.
    case 1: return 120;
    case 2: return 25;
    default: return 0;
    }
}

QString TFormDravik::PainelStatus(int painel) const {
    return painel >= 0 && painel < 3 ? paineis_[painel]->text() : QString();
}

void TFormDravik::DefinirPainelStatus(int painel, const QString& texto) {
    // Panel 2 can be read but not written, because it lies under the LEDs.
    if (painel >= 0 && painel < 2)
        paineis_[painel]->setText(texto);
}

// Counts from 1, like the lamp number of EstadoMotor. Other numbers give nullptr, so a caller
// outside 1 to 5 must test the result.
TShape* TFormDravik::Lampada(int indice) const {
    TShape* const l[5] = {Shape1, Shape2, Shape3, Shape4, Shape5};
    return indice >= 1 && indice <= 5 ? l[indice - 1] : nullptr;
}

// Sets the starting values and the captions. PosicionarPaineis has to come before the LEDs are
// moved, since they copy the rectangle it gives to panel 2.
void TFormDravik::FormCreate() {
    LeituraEmCurso = 0;
    NomeArquivoLog.clear();
    UltimoRegistroLog = DataZeroLog();
    PosicionarPaineis();
    // The LEDs leave the footer for the status bar.
    ImageLedVerde->setParent(StatusBar);
    ImageLedVermelho->setParent(StatusBar);
    // Changing the parent moves a widget to the corner of the new one, so the geometry is set
    // afterwards. Both LEDs get the same rectangle, and PiscaLedDravik shows one of them at a
    // time.
    const QRect led = paineis_[2]->geometry();
    ImageLedVerde->setGeometry(led);
    ImageLedVermelho->setGeometry(led);
    GroupBoxModo->setTitle(QStringLiteral("Mode"));
    GroupBoxStatus->setTitle(QStringLiteral("Motor Status"));
    LabelOK->setText(QStringLiteral("Motor OK"));
    LabelLine->setText(QStringLiteral("Watch Line"));
    LabelLoad->setText(QStringLiteral("Watch Load"));
    LabelMaintenance->setText(QStringLiteral("Perform Maintenance"));
    LabelStop->setText(QStringLiteral("Stop"));
    GroupBoxErro->setTitle(QStringLiteral("Error"));
    CheckBoxNoise->setText(QStringLiteral("Noise"));
    CheckBoxHardware->setText(QStringLiteral("Hardware"));
    CheckBoxApplication->setText(QStringLiteral("Application"));
    CheckBoxConnection->setText(QStringLiteral("Connection"));
    CheckBoxBusy->setText(QStringLiteral("Busy"));
    GroupBoxComando->setTitle(QStringLiteral("Command"));
    ButtonEnviar->setText(QStringLiteral("Send"));
    LabelResponse->setText(QStringLiteral("Response"));
    GroupBoxVersao->setTitle(QStringLiteral("Version"));
    LabelMajor->setText(QStringLiteral("Major"));
    LabelMinor->setText(QStringLiteral("Minor"));
    LabelOEM->setText(QStringLiteral("OEM"));
    GroupBoxIteracoes->setTitle(QStringLiteral("Iterations"));
    LabelTotal->setText(QStringLiteral("Total"));
    LabelUpdate->setText(QStringLiteral("Update"));
    Label1->setText(QStringLiteral("30207"));
    Label2->setText(QStringLiteral("30208"));
    Label3->setText(QStringLiteral("30210"));
    Label4->setText(QStringLiteral("30212"));
    ButtonRead->setText(QStringLiteral("Read"));
    ButtonStop->setText(QStringLiteral("Stop"));
    ButtonExit->setText(QStringLiteral("Exit"));
    PreencherComandos();
}

// The position in this list is the command number: ExecutarComando switches on it and
// CoilDoComando adds 82 to it. Start New Data is item 0 and coil 82; Send Iterations is item 3 and
// coil 85. Inserting or reordering an entry therefore changes what is sent to the device.
void TFormDravik::PreencherComandos() {
    ComboBoxComando->clear();
    ComboBoxComando->addItems({QStringLiteral("Start New Data"), QStringLiteral("Start New Update"),
                               QStringLiteral("Send Version"), QStringLiteral("Send Iterations")});
}

void TFormDravik::showEvent(QShowEvent* evento) {
    // Spontaneous show events come from the window system, for example when a minimized window is
    // restored. Skipping them keeps the readings and the chosen command from being reset.
    if (!evento->spontaneous())
        FormShow();
    QDialog::showEvent(evento);
}

void TFormDravik::closeEvent(QCloseEvent* evento) {
    // Clears the polling flag before the dialog handles the event, so that a running loop ends
    // instead of polling for a closed window.
    FormClose();
    QDialog::closeEvent(evento);
}

// Prepares the window for each opening, since the login may differ from the last time. Tag goes
// back to 0 so that the next paint of panel 2 places the LEDs again, and the height is set before
// PosicionarPaineis uses it.
void TFormDravik::FormShow() {
    Tag = 0;
    ComboBoxComando->setCurrentIndex(0);
    LimparLeituras();
    PreencherComandos();
    // LoginNormal equal to 0 is the administrator's login; it brings the Read and Stop buttons,
    // the raw registers and the extra command.
    const bool administrador = LoginNormal == 0;
    setFixedSize(kLargura, administrador ? kAlturaAdministrador : kAlturaNormal);
    PosicionarPaineis();
    ButtonRead->setVisible(administrador);
    if (administrador) {
        // Becomes item 4, which matches coil 86 in kCoilLimparErro. It has to be appended after
        // PreencherComandos, which empties the list.
        ComboBoxComando->addItem(QStringLiteral("Clear Error"));
        LimpaTelaLeitura(FormPomekLer);
        plataforma::ProcessarEventos();
    }
    ComboBoxComando->setCurrentIndex(0);
    // isHidden reports the button's own setting, whatever the state of its parent windows, so it
    // repeats the choice made by setVisible above.
    const bool leitura = !ButtonRead->isHidden();
    for (QWidget* w : {static_cast<QWidget*>(Label1), static_cast<QWidget*>(Label2), static_cast<QWidget*>(Label3),
                       static_cast<QWidget*>(Label4), static_cast<QWidget*>(StaticText1),
                       static_cast<QWidget*>(StaticText2), static_cast<QWidget*>(StaticText3),
                       static_cast<QWidget*>(StaticText4), static_cast<QWidget*>(ButtonStop)})
        w->setVisible(leitura);
    // The read-only login sends no command: its button is greyed rather than silent.
    ButtonEnviar->setEnabled(AcessoRestrito == 0);
    PiscaLedDravik(this, 0);
}

// Used on opening and when polling ends because the device was left, so that values of one device
// are not read as those of another.
void TFormDravik::LimparLeituras() {
    for (QLabel* c : {StaticTextMaior, StaticTextMenor, StaticTextOEM, StaticTextModo, StaticTextResposta,
                      StaticText1, StaticText2, StaticText3, StaticText4})
        c->clear();
    for (QCheckBox* c : {CheckBoxBusy, CheckBoxNoise, CheckBoxHardware, CheckBoxApplication, CheckBoxConnection})
        c->setChecked(false);
    for (int i = 1; i <= 5; ++i)
        Lampada(i)->DefinirCor(kPreto);
    DefinirPainelStatus(0, {});
    DefinirPainelStatus(1, {});
}

void TFormDravik::FormClose() { LeituraEmCurso = 0; }

void TFormDravik::StatusBarDrawPanel(int painel, const QRect& retangulo) {
    // Places the LEDs once per opening. Without the Tag test, each paint of the panel would set
    // their geometry again.
    if (Tag != 0 || painel != 2)
        return;
    ImageLedVerde->setGeometry(retangulo);
    ImageLedVermelho->setGeometry(retangulo);
    Tag = 1;
}

// Silences the reading window first, then looks for another loop on the line, then queues the
// polling. The call at the end is written with "::" because the class has its own ExecutarComando,
// which takes a command number.
void TFormDravik::ButtonReadClick() {
    // The module window reads alone: a polling reading window is switched off, as its switch
    // does, so that its loop returns after the request it is in.
    if (ComunicacaoDesligada == 0 && FormPomekLer)
        FormPomekLer->BOT_DESLIGADOClick();
    // Any other loop holding the line (the communication test) answers the click: it would
    // wait for that loop and start by itself when it ends.
    const LacoDoOperador* laco = LacoNaLinha();
    // The reading window's loop is exempt from the refusal: it has been told to end, and the
    // queued start waits for it.
    if (laco && laco->janela != FormPomekLer.Existente() && RecusadoPeloLaco(ButtonRead))
        return;
    // A polling loop: it starts from this window's event loop once every command beneath (the
    // reading window's loop waiting for its reply, say) has returned, never inside one.
    ::ExecutarComando(ChamadaDaJanela(this, &TFormDravik::LerEmLaco), ButtonRead);
}

void TFormDravik::LerEmLaco() { LacoStatusDravik(this); }

// Only clears the flag. Sondar finishes the poll it is in and then puts the LED and the Read
// button back.
void TFormDravik::ButtonStopClick() { LeituraEmCurso = 0; }

void TFormDravik::ButtonExitClick() {
    LeituraEmCurso = 0;
    close();
}

// Runs the chosen command once the line is free and shows the answer. The item is taken at the
// click, so a later change in the list does not alter a command that is already waiting.
void TFormDravik::ButtonEnviarClick() {
    // The read-only login sends no command to the device.
    if (AcessoRestrito)
        return;
    StaticTextResposta->clear();
    const int item = ComboBoxComando->currentIndex();
    if (item < 0 || enviando_)
        return;
    // The command may run after the window is gone, so the lambda holds a QPointer instead of the
    // bare this.
    QPointer<TFormDravik> janela(this);
    ExecutarQuandoLivre([janela, item] {
        // Tested again because several clicks can be accepted before the first one runs; enviando_
        // is set only inside the queued step.
        if (!janela || janela->enviando_)
            return;
        janela->enviando_ = true;
        // Requests and waits happen in this call, so the pointer is tested again before the
        // window's members are touched.
        const QString resposta = janela->ExecutarComando(item);
        if (!janela)
            return;
        janela->enviando_ = false;
        janela->StaticTextResposta->setText(resposta);
    }, ButtonEnviar);
}

// Returns the text for the response field; an empty text means that nothing was sent. Items 0 and
// 1 only need their coil accepted, while 2 and 3 also read registers back through
// EnviarPedidoLeitura.
QString TFormDravik::ExecutarComando(int item) {
    switch (item) {
    case 0:
    case 1: {
        // One register is two bytes, and the mode is in the low one, status[1]. The mode is
        // checked before a coil is written, so a refused command leaves the device untouched.
        uint8_t status[2] = {};
        if (LerInputs(30207, 1, status, sizeof status) != 1)
            return QStringLiteral("NO STATUS");
        // The lowest bit of the mode: CHECK, IMPROVE, Update and 7 all refuse.
        if (status[1] & 0x01)
            return QStringLiteral("DEVICE IN CHECK MODE");
        // The error coil goes first; if it is not accepted, the command's own coil is not written.
        if (!LigarCoil(kCoilLimparErro))
            return QStringLiteral("NO RESPONSE");
        return LigarCoil(CoilDoComando(item)) ? QStringLiteral("RECEIVED") : QStringLiteral("NO RESPONSE");
    }
    case 2:
        // Five registers from 30208, or three from 30210 in the next case, both end at 30212. That
        // is why EnviarPedidoLeitura can find the echoed command in the last register read.
        return EnviarPedidoLeitura(CoilDoComando(item), 30208, 5, StaticTextMaior, StaticTextMenor, StaticTextOEM);
    case 3:
        return EnviarPedidoLeitura(CoilDoComando(item), 30210, 3, StaticTextTotal, StaticTextAtualizacao, nullptr);
    case 4:
        // A factory command: only after the administrator login, even if the list still shows it.
        if (LoginNormal != 0)
            return {};
        return LigarCoil(kCoilLimparErro) ? QStringLiteral("RECEIVED") : QStringLiteral("NO RESPONSE");
    default:
        return {};
    }
}

// Sends one request and reads its answer in a fixed order: clear the error, confirm that 30212 is
// zero, write the coil, wait, read the block. The fields are emptied first, so a failure leaves
// them blank instead of showing an older answer. A null campo3 selects the layout with two values.
QString TFormDravik::EnviarPedidoLeitura(int coil, int registro, int quantidade, QLabel* campo1, QLabel* campo2,
                                         QLabel* campo3) {
    for (QLabel* c : {campo1, campo2, campo3})
        if (c)
            c->clear();
    const QString semResposta = QStringLiteral("NO RESPONSE");
    if (!LigarCoil(kCoilLimparErro))
        return semResposta;
    {
        LeituraSemReordenar comoRecebido;
        uint8_t ultimo[2] = {};
        // Both bytes must be zero before the request goes out; otherwise an echo left by an
        // earlier command could be taken for the answer to this one.
        if (LerInputs(30212, 1, ultimo, sizeof ultimo) != 1 || ultimo[0] != 0 || ultimo[1] != 0)
            return semResposta;
    }
    if (!LigarCoil(coil))
        return semResposta;
    // The module needs the time to answer; nothing else runs meanwhile.
    plataforma::Esperar(2000);
    // Ten bytes hold the longest answer, five registers. A larger quantidade needs a larger
    // buffer.
    uint8_t b[10] = {};
    {
        LeituraSemReordenar comoRecebido;
        if (LerInputs(registro, quantidade, b, sizeof b) != quantidade)
            return semResposta;
    }
    // The last register of the block is 30212: offset 8 when five registers are read, offset 4
    // when three are.
    const uint8_t* eco = b + 2 * (quantidade - 1);
    // The high byte echoes the command and the low byte is its result, where 0 is COMM_OK. For
    // coil 84, an echo of 0x84 with result 3 is reported as a bad response.
    if (eco[0] == CodigoDoCoil(coil) && eco[1] != 0)
        return QStringLiteral("BAD RESPONSE");
    // Three fields take one byte, one byte and a 16-bit number; two fields take a 16-bit number
    // each, high byte first. The bytes 01 05 01 2C show as 1, 5 and 300 in the first layout, and
    // as 261 and 300 in the second.
    if (campo3) {
        campo1->setText(QString::number(b[0]));
        campo2->setText(QString::number(b[1]));
        campo3->setText(QString::number((b[2] << 8) | b[3]));
    } else {
        campo1->setText(QString::number((b[0] << 8) | b[1]));
        campo2->setText(QString::number((b[2] << 8) | b[3]));
    }
    return QStringLiteral("RECEIVED ") + BytesHex(b, 4);
}

// ---- The polling ------------------------------------------------------------------------------

void PiscaLedDravik(TFormDravik* j, int flag) {
    if (!j)
        return;
    // A nonzero flag swaps the LEDs, so one call per poll makes them blink; zero returns to the
    // resting state, red. Testing isHidden instead of isVisible keeps the alternation right even
    // while the window itself is not shown.
    if (flag) {
        const bool vermelho = !j->ImageLedVermelho->isHidden();
        j->ImageLedVerde->setVisible(vermelho);
        j->ImageLedVermelho->setVisible(!vermelho);
    } else {
        j->ImageLedVerde->hide();
        j->ImageLedVermelho->show();
    }
}

// Performs one poll: reads the six registers, logs if due, then updates this window and, when its
// loop is running, the reading window. On a failed or short read the fields keep their last
// values.
void LerStatusDravik(TFormDravik* j) {
    if (!j)
        return;
    plataforma::Esperar(10);
    uint8_t b[12] = {};
    const int lidos = LerInputs(30207, 6, b, sizeof b);
    QPointer<TFormDravik> janela(j);
    if (lidos == 6) {
        const StatusDravik s = DecodificarStatus(b);
        TFormPomekLer* leitura = FormPomekLer;
        // LogMotorPendente stands last so that it is asked only when the reading window exists and
        // its log button is checked.
        if (leitura && leitura->SpeedButtonDravikLog->isChecked() && LogMotorPendente()) {
            // The order of the three calls matters: the first starts the chart line with the date
            // and the motor code, and the others append the mode and the measurements to it.
            GravaLogStatusMotor(j, s.estado);
            GravaLogStatusDravik(j, s.modo);
            GravaLogInstantaneos(leitura);
            // Writing the measurements can involve device reads, during which the window may be
            // destroyed; the lines below use j directly.
            if (!janela)
                return;
        }
        j->StaticText1->setText(s.bruto30207);
        j->CheckBoxBusy->setChecked(s.ocupado);
        j->CheckBoxNoise->setChecked(s.ruido);
        j->CheckBoxHardware->setChecked(s.hardware);
        j->CheckBoxApplication->setChecked(s.aplicacao);
        j->CheckBoxConnection->setChecked(s.conexao);
        j->StaticTextModo->setText(s.textoModo);
        // At most one lamp is lit. State 0 and the unknown states have lamp 0, which matches no
        // index, so all five turn black.
        for (int i = 1; i <= 5; ++i)
            j->Lampada(i)->DefinirCor(i == s.motor.lampada ? s.motor.cor : kPreto);
        // The reading window shows the mode and motor state too, but it is updated only while its
        // own polling loop is active.
        if (leitura && EstadoLeitura == kLeituraEmLaco) {
            leitura->EditModo->setText(s.textoModo);
            leitura->EditStatus->setText(s.motor.texto);
            leitura->Shape->DefinirCor(s.motor.cor);
        }
        j->StaticText2->setText(s.bruto30208);
        j->StaticText3->setText(s.bruto30210);
        j->StaticText4->setText(s.bruto30212);
        j->DefinirPainelStatus(0, s.comando);
        j->DefinirPainelStatus(1, s.resultado);
    } else if (FormPomekLer && FormPomekLer->CheckBoxPararErro->isChecked() && !RequisicaoRecusada()) {
        // Negative results are error codes and are passed on as they are. A count from 0 to 5 is
        // not an error code, so it is reported as no response.
        ErroComunicacao(FormPomekLer, lidos < 0 ? lidos : kSemResposta);
    }
    // Lets pending events run between polls, among them the clicks on Stop and Exit that clear
    // LeituraEmCurso.
    plataforma::ProcessarEventos();
}

namespace {

// What stops the loop, named as the window shows it: "Stop" where the window has it (the
// administrator's login), else "Exit", which closes the window.
QString AvisoDoLaco(const TFormDravik* j) {
    const QString botao = j->ButtonStop->isHidden() ? QStringLiteral("Exit") : QStringLiteral("Stop");
    return QStringLiteral("A leitura do módulo do motor está em andamento. Pressione \"%1\" na janela do módulo "
                          "antes de usar este comando.")
        .arg(botao);
}

// `retomada`: the loop going on from the event loop below the modal window it was started in,
// which has closed; one stopped meanwhile ("Stop") does not start again.
void Sondar(TFormDravik* j, bool retomada) {
    // The loop runs events, so the window can be destroyed under it; from here the guarded pointer
    // tells whether it still exists.
    QPointer<TFormDravik> janela(j);
    // Asked to stop by the reading window moving on to another device: what the window shows
    // is of the device it leaves.
    bool deixado = false;
    // Set when the loop is handed on to continue elsewhere. The LED and the Read button are then
    // left alone, because the polling has not ended.
    bool continua = false;
    {
        // One polling loop at a time, whichever window started it. It holds the line until
        // "Stop" (or "Exit") and is for the current device: it stops when another becomes
        // current.
        LacoEmCurso emCurso("laço do módulo do motor",
                            LacoDoOperador{.aviso = AvisoDoLaco(j),
                                           .janela = j,
                                           .doAtual = true,
                                           .parar =
                                               [janela, &deixado] {
                                                   // Only marks the reason and clears the flag; the
                                                   // cleaning is done after the loop, when no read is
                                                   // in progress.
                                                   deixado = true;
                                                   if (janela)
                                                       janela->LeituraEmCurso = 0;
                                               }});
        // A fresh start that is refused leaves the window as it was, since nothing has been
        // changed yet.
        if (emCurso.Recusado() && !retomada)
            return;
        // A resumed loop inherits a set flag, a blinking LED and a disabled Read button from its
        // first part. If it cannot go on, or was stopped in between, all three have to be put back
        // here.
        if (emCurso.Recusado() || (retomada && !j->LeituraEmCurso)) {
            j->LeituraEmCurso = 0;
            PiscaLedDravik(j, 0);
            HabilitarComandoDoDispositivo(j->ButtonRead);
            return;
        }
        // Set only after the refusals above, so the flag is not raised by a start that never
        // polls.
        j->LeituraEmCurso = 1;
        j->ButtonRead->setEnabled(false);
        // Tested before each poll: the window exists, nobody has asked to stop, and the loop still
        // holds the line for the current device.
        while (janela && janela->LeituraEmCurso && LacoNaLinhaVigente()) {
            // The reading window it was started in has closed: that window's show returns only
            // once this loop is off its stack. The loop goes on from the main window's event
            // loop, holding the line meanwhile.
            if (plataforma::LacoDeJanelaFechada() && janela->isVisible()) {
                // The continuation calls Sondar again with retomada true, so that the new call
                // respects a Stop pressed in the meantime. The window is tested once more because
                // it may close before that call runs.
                emCurso.ContinuarAbaixo([janela] {
                    if (janela)
                        Sondar(janela, true);
                });
                continua = true;
                break;
            }
            PiscaLedDravik(janela, 1);
            LerStatusDravik(janela);
        }
        // Either there is no window left to update, or the continued loop now owns its state.
        if (!janela || continua)
            return;
        PiscaLedDravik(janela, 0);
        // After an ordinary Stop the last values stay on the screen. They are cleared only when
        // the device was left or the hold on the line is no longer valid.
        if (deixado || !LacoNaLinhaVigente())
            janela->LimparLeituras();
    }
    // Placed after the inner block so that emCurso is already destroyed when the Read button's
    // state is decided.
    if (janela)
        HabilitarComandoDoDispositivo(janela->ButtonRead);
}

} // namespace

// Starts the polling as a new loop, not a resumed one, and does nothing for a null window. It
// returns when the loop ends, is refused or is handed on, so the caller is held for as long as the
// polling lasts in this call.
void LacoStatusDravik(TFormDravik* j) {
    if (j)
        Sondar(j, false);
}

#include "moc_dravik.cpp"
