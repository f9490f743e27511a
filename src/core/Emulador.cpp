/*
 * Simulates a three-key instrument panel in a dialog: PainelEmulador holds the state and the key
 * rules, and TFormEmulador feeds it key and timer events and copies its state to the labels and
 * lamps. Keys held together form chords that choose a menu; a key pressed and released alone acts
 * on the current menu (W and Z) or the current screen (D). The number in menu decides what W and Z
 * change, the number in tela what D does. After a key or timer event the window calls Atualizar,
 * which also starts and stops both timers from the panel's flags.
 */
#include "core/Emulador.h"

#include "core/Principal.h"

#include <QColor>
#include <QFont>
#include <QFrame>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QShowEvent>
#include <QSizePolicy>
#include <QTimer>
#include <QVBoxLayout>

plataforma::Instancia<TFormEmulador> FormEmulador;

using namespace coremulador;

namespace {

// Codes the held-key sum is made of (the keys' character codes).
constexpr int kCodigos[3] = {'D', 'W', 'Z'};

// Tecla's values must run 0, 1, 2 in the order of kCodigos, since this index picks both a key's
// held flag and its code.
int Indice(PainelEmulador::Tecla t) { return static_cast<int>(t); }

// Steps v by one within [0, ultimo], wrapping at both ends.
int Ciclar(int v, int passo, int ultimo) {
    // Only the sign of passo counts. Ciclar(0, -1, 5) gives 5 and Ciclar(5, +1, 5) gives 0.
    if (passo < 0)
        return v <= 0 ? ultimo : v - 1;
    return v >= ultimo ? 0 : v + 1;
}

} // namespace

// ---- Panel logic ----------------------------------------------------------------------

PainelEmulador::PainelEmulador() {
    for (uint32_t& l : lampadas)
        l = kVerdeEscuro;
    lampadas[6] = kMarinho;
    lampadas[8] = kLampada9;
}

// Starting state for a new showing. The digits, opcao and both counters are not reset here, so
// they keep what was last set.
void PainelEmulador::Mostrar() {
    menu = kMenuInstantaneo;
    tela = 0;
    posicao = 0;
    alterado = false;
    programacao = false;
    acorde_ = false;
    esperandoFuncao_ = false;
    valor1.clear();
    valor2.clear();
    for (int i = 0; i < 8; ++i)
        lampadas[i] = kVerdeEscuro;
    lampadas[6] = kMarinho;
    lampadas[8] = kLampada9;
    MenuInstantaneo();
    MostrarVisorDoAcorde();
}

// A first key is just remembered in primeira_ and waits for Soltar. A key already held is ignored:
// its code would otherwise enter soma_ twice and the sum would not come back to zero.
void PainelEmulador::Pressionar(Tecla tecla) {
    const int i = Indice(tecla);
    if (presa_[i])
        return;
    // Must be read before the code is added: soma_ is zero exactly when no key is held. D then W
    // makes it 68, then 155.
    const bool outraPresa = soma_ != 0;
    presa_[i] = true;
    soma_ += kCodigos[i];
    if (!outraPresa) {
        primeira_ = tecla;
        return;
    }
    // A second key while another is held: a chord with the first one; it is consumed.
    acorde_ = true;
    Acorde(primeira_, tecla);
}

// A lone key acts here, on release, because while it is down it may still become the start of a
// chord. A release with no recorded press, as after SoltarTodas, does nothing.
void PainelEmulador::Soltar(Tecla tecla) {
    const int i = Indice(tecla);
    if (!presa_[i])
        return;
    presa_[i] = false;
    soma_ -= kCodigos[i];
    // D is no part of the W and Z hold, so letting it go leaves the wait running.
    if (esperandoFuncao_ && tecla != Tecla::D)
        EncerrarEsperaFuncao(false);
    // Tested before it is cleared below: acorde_ lasts until the last key is up, so no key of a
    // chord acts alone as it is released, whatever the order.
    if (!acorde_)
        Sozinha(tecla);
    if (soma_ == 0)
        acorde_ = false;
}

// Drops the held keys without running their lone actions, and gives up a pending W and Z hold.
void PainelEmulador::SoltarTodas() {
    for (bool& p : presa_)
        p = false;
    soma_ = 0;
    acorde_ = false;
    if (esperandoFuncao_)
        EncerrarEsperaFuncao(false);
}

// Runs when the hold time expires. If a release has already ended the wait, the flag is false and
// the expiry changes nothing.
void PainelEmulador::FimEsperaFuncao() {
    if (esperandoFuncao_)
        EncerrarEsperaFuncao(Presa(Tecla::W) && Presa(Tecla::Z));
}

// The order of the two keys does not matter. A third key pressed during a chord is paired with
// primeira_, not with the second key.
void PainelEmulador::Acorde(Tecla primeira, Tecla segunda) {
    const auto Par = [&](Tecla a, Tecla b) {
        return (primeira == a && segunda == b) || (primeira == b && segunda == a);
    };
    if (Par(Tecla::D, Tecla::W)) {
        MenuInstantaneo();
        MostrarVisorDoAcorde();
    } else if (Par(Tecla::D, Tecla::Z)) {
        MenuEnergia();
        MostrarVisorDoAcorde();
    } else if (Par(Tecla::W, Tecla::Z)) {
        // The function menu needs both keys held for the whole hold time.
        esperandoFuncao_ = true;
    }
}

void PainelEmulador::MenuInstantaneo() {
    piscando_ = false;
    cabecalho = QStringLiteral("INS");
    valor1.clear();
    valor2.clear();
    tela = 0;
    menu = kMenuInstantaneo;
    // Zeroed together with tela: TeclaW and TeclaZ move by two in this menu and use paridade to
    // wrap within the even or the odd screens.
    paridade = 0;
    LampadasAcesas();
}

void PainelEmulador::MenuEnergia() {
    piscando_ = false;
    cabecalho = QStringLiteral("ENE");
    valor1.clear();
    valor2.clear();
    tela = 16;
    menu = kMenuEnergia;
    LampadasAcesas();
}

// Ends the wait in either case; the cleared flag is what makes Atualizar stop the hold timer. Any
// digit selection is dropped even when the menu stays.
void PainelEmulador::EncerrarEsperaFuncao(bool completa) {
    esperandoFuncao_ = false;
    if (completa) {
        cabecalho = QStringLiteral("FUN");
        valor1.clear();
        valor2.clear();
        programacao = true;
        tela = 26;
        menu = kMenuFuncao;
        piscando_ = true;
    }
    // Released early, nothing has changed the menu: the previous one stays.
    posicao = 0;
    alterado = false;
    MostrarVisorDoAcorde();
}

// Reads tela, so the screen must be set before the call. The chords that open a menu land on 0, 16
// or 26, where all six digits and the point are hidden; the exception below matters after an
// abandoned W and Z hold, which leaves tela as it was.
void PainelEmulador::MostrarVisorDoAcorde() {
    valoresVisiveis = true;
    // These screens use digits 4 to 6 and the point themselves.
    const bool manter = tela == 28 || tela == 29 || tela == 31;
    for (int i = 0; i < 6; ++i) {
        if (!(manter && i >= 3))
            digitoVisivel[i] = false;
    }
    if (!manter)
        pontoVisivel = false;
}

void PainelEmulador::LampadasAcesas() {
    for (int i = 0; i < 8; ++i)
        lampadas[i] = kLima;
    lampadas[6] = kAzul;
}

void PainelEmulador::Sozinha(Tecla tecla) {
    switch (tecla) {
    case Tecla::D: TeclaD(); break;
    case Tecla::W: TeclaW(); break;
    case Tecla::Z: TeclaZ(); break;
    }
}

// Steps back and TeclaZ forward, except in menu 5, where W raises the digit and Z lowers it. Menus
// 3 to 9 leave tela alone, so D still finds the screen whose case leads back out.
void PainelEmulador::TeclaW() {
    switch (menu) {
    case 0:
        // Steps of two keep the parity: from screen 1 with paridade 1, tela becomes -1 and wraps
        // to 15; from 0 with paridade 0 it wraps to 14.
        tela -= 2;
        if (tela < 0)
            tela = 14 + paridade;
        break;
    case 1:
        if (--tela < 16)
            tela = 25;
        break;
    case 2:
        if (--tela < 26)
            tela = 38;
        // Screen 30 is skipped both ways: W goes from 31 to 29, and Z from 29 to 31.
        if (tela == 30)
            tela = 29;
        break;
    case 3: opcao = Ciclar(opcao, -1, 5); break;
    case 4: opcao = Ciclar(opcao, -1, 2); break;
    case 5: MudarDigito(+1); break;
    case 6: contadorA = Ciclar(contadorA, -1, 3); break;
    case 7: opcao = opcao == 0 ? 1 : 0; break;
    case 9:
        // Three separate groups, here and in TeclaZ: 6 and 7 swap (6 ^ 1 is 7, 7 ^ 1 is 6), 4 and
        // 5 stay put, and 0 to 3 cycle.
        if (opcao == 6 || opcao == 7)
            opcao ^= 1;
        else if (opcao != 4 && opcao != 5)
            opcao = Ciclar(opcao, -1, 3);
        break;
    default: break;   // 8: nothing
    }
}

void PainelEmulador::TeclaZ() {
    switch (menu) {
    case 0:
        tela += 2;
        if (tela > 15)
            tela = paridade;
        break;
    case 1:
        if (++tela > 25)
            tela = 16;
        break;
    case 2:
        if (++tela > 38)
            tela = 26;
        if (tela == 30)
            tela = 31;
        break;
    case 3: opcao = Ciclar(opcao, +1, 5); break;
    case 4: opcao = Ciclar(opcao, +1, 2); break;
    case 5: MudarDigito(-1); break;
    case 6: contadorA = Ciclar(contadorA, +1, 3); break;
    case 7: opcao = opcao == 0 ? 1 : 0; break;
    case 9:
        if (opcao == 6 || opcao == 7)
            opcao ^= 1;
        else if (opcao != 4 && opcao != 5)
            opcao = Ciclar(opcao, +1, 3);
        break;
    default: break;
    }
}

void PainelEmulador::TeclaD() {
    switch (tela) {
    case 0: case 1:
    case 4: case 5: case 6: case 7: case 8: case 9: case 10: case 11:
    case 16: case 17: case 18: case 19: case 20: case 21: case 22: case 23: case 24: case 25:
    case 35:
        VirarPar();
        break;
    // The XOR lets one key enter and leave a sub-mode: menu 0 becomes 3, and 3 becomes 0 again.
    // The masks below work alike: 4 pairs 0 with 4 and, on screen 33, 2 with 6; 5 pairs 2 with 7,
    // 10 pairs 2 with 8, and 11 pairs 2 with 9.
    case 12: case 13: menu ^= 3; break;
    case 14: case 15: menu ^= 4; break;
    case 26: case 27: AvancarPosicao(6); break;
    case 28: case 29:
        // Digit 1 is shown here but not selected: from 0, posicao becomes 1 and AvancarPosicao
        // moves it to 2 at once. Further presses give 3, then 0.
        if (posicao == 0)
            posicao = 1;
        AvancarPosicao(3);
        break;
    case 31: AvancarPosicao(3); break;
    case 32: contadorB = contadorB >= 4 ? 1 : contadorB + 1; break;
    case 33: menu ^= 4; break;
    case 34: menu ^= 5; break;
    case 36: menu ^= 10; break;
    case 38:
        // Choice 0 toggles between the menu and its sub-mode, 4 to 7 return to the function menu
        // with the choice cleared, and the others raise confirmado without leaving the screen.
        if (opcao == 0) {
            menu ^= 11;
        } else if (opcao >= 4 && opcao <= 7) {
            menu = kMenuFuncao;
            opcao = 0;
        } else {
            confirmado = true;
        }
        break;
    default: break;   // 2, 3, 30, 37
    }
}

void PainelEmulador::VirarPar() {
    paridade ^= 1;
    tela += paridade == 1 ? 1 : -1;
}

// posicao counts from 1, and 0 means no digit is selected. With ultima 6, six presses select
// digits 1 to 6 and the seventh returns to 0, giving W and Z back to the screens.
void PainelEmulador::AvancarPosicao(int ultima) {
    // A digit once selected has been edited: it stays shown whatever the blink phase.
    if (posicao >= 1 && posicao <= 6)
        digitoVisivel[posicao - 1] = true;
    posicao = posicao >= ultima ? 0 : posicao + 1;
    if (posicao == 0) {
        menu = kMenuFuncao;
    } else {
        menu = kMenuDigito;
        digitoVisivel[posicao - 1] = true;
    }
}

void PainelEmulador::MudarDigito(int passo) {
    // Digit editing can be reached with no position selected (a sub-mode toggled on a
    // screen of another menu): then there is no digit to change.
    if (posicao < 1 || posicao > 6)
        return;
    int& d = digitos[posicao - 1];
    // Each digit wraps on its own, 9 to 0 and 0 to 9, with no carry to its neighbour.
    d = passo > 0 ? (d >= 9 ? 0 : d + 1) : (d <= 0 ? 9 : d - 1);
    alterado = true;
}

// One blink step. Lamps, the selected digit and the values all follow the single flag fase, so
// whatever blinks does so in step.
void PainelEmulador::Piscar() {
    fase = !fase;
    if (programacao) {
        for (int i = 0; i < 8; ++i)
            lampadas[i] = fase ? kLima : kVerdeEscuro;
        lampadas[6] = fase ? kAzul : kMarinho;
    } else {
        for (int i = 0; i < 5; ++i)
            lampadas[i] = kVerdeEscuro;
        lampadas[5] = menu == 9 && (opcao == 6 || opcao == 7) ? kLima : kVerdeEscuro;
        lampadas[6] = fase ? kAzul : kMarinho;
        lampadas[7] = fase ? kLima : kVerdeEscuro;
    }
    if (menu == kMenuDigito && posicao >= 1 && posicao <= 6)
        digitoVisivel[posicao - 1] = fase;
    if (menu == 9) {
        if (opcao == 4 || opcao == 5)
            valoresVisiveis = true;
        else if (opcao == 6 || opcao == 7)
            valoresVisiveis = false;
        else
            valoresVisiveis = fase;
    }
}

// ---- Lamp -------------------------------------------------------------------------------

TShape::TShape(QWidget* parent) : QWidget(parent) {
    setFixedSize(16, 16);
    setAttribute(Qt::WA_TranslucentBackground);
}

// Atualizar sends every colour on each event, so the early return keeps unchanged lamps from being
// repainted.
void TShape::DefinirCor(uint32_t rgb) {
    if (rgb == cor_)
        return;
    cor_ = rgb;
    update();
}

void TShape::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x20, 0x20, 0x20), 1));
    // fromRgb ignores the alpha byte, so a plain number such as 0x40FF40 gives an opaque colour.
    p.setBrush(QColor::fromRgb(cor_));
    // The inset keeps the outline inside the widget: a 16-pixel lamp gets a 14-pixel circle.
    p.drawEllipse(rect().adjusted(1, 1, -1, -1));
}

// ---- Window -----------------------------------------------------------------------------

namespace {

QLabel* Visor(QWidget* pai, const char* nome, int tamanho) {
    auto* r = new QLabel(pai);
    r->setObjectName(QString::fromLatin1(nome));
    QFont fonte(QStringLiteral("Liberation Mono"));
    fonte.setPointSize(tamanho);
    fonte.setBold(true);
    r->setFont(fonte);
    r->setAlignment(Qt::AlignCenter);
    r->setStyleSheet(QStringLiteral("color: #40ff40;"));
    // Hidden fields keep their place, so the display does not shift while they blink.
    QSizePolicy politica = r->sizePolicy();
    politica.setRetainSizeWhenHidden(true);
    r->setSizePolicy(politica);
    return r;
}

QLabel* Tecla(QWidget* pai, const char* texto) {
    auto* r = new QLabel(QString::fromLatin1(texto), pai);
    r->setAlignment(Qt::AlignCenter);
    r->setFixedSize(36, 28);
    r->setStyleSheet(QStringLiteral("background-color: #d0d0d0; color: #202020; border: 1px solid #202020;"
                                    " border-radius: 4px; font-weight: bold;"));
    return r;
}

// Keypad 6, 8 and 2 stand for D, W and Z; the same digits on the main row lack the keypad modifier
// and are refused. On false, saida is left unset and must not be used.
bool TeclaDoPainel(int tecla, Qt::KeyboardModifiers modificadores, PainelEmulador::Tecla& saida) {
    const bool teclado = modificadores.testFlag(Qt::KeypadModifier);
    if (tecla == Qt::Key_D || (teclado && tecla == Qt::Key_6))
        saida = PainelEmulador::Tecla::D;
    else if (tecla == Qt::Key_W || (teclado && tecla == Qt::Key_8))
        saida = PainelEmulador::Tecla::W;
    else if (tecla == Qt::Key_Z || (teclado && tecla == Qt::Key_2))
        saida = PainelEmulador::Tecla::Z;
    else
        return false;
    return true;
}

} // namespace

TFormEmulador::TFormEmulador(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormEmulador"));
    setWindowTitle(QStringLiteral("Emulator"));
    setFocusPolicy(Qt::StrongFocus);

    // The panel picture: a dark front plate with the display window, the lamps and the keys.
    ImagePainel = new QFrame(this);
    ImagePainel->setObjectName(QStringLiteral("ImagePainel"));
    ImagePainel->setStyleSheet(QStringLiteral("#ImagePainel { background-color: #4a4f55; border-radius: 10px; }"
                                              " #Mostrador { background-color: #101810; border: 2px solid #202020; }"));
    auto* mostrador = new QFrame(ImagePainel);
    mostrador->setObjectName(QStringLiteral("Mostrador"));

    Label1 = Visor(mostrador, "Label1", 16);
    Label2 = Visor(mostrador, "Label2", 16);
    Label3 = Visor(mostrador, "Label3", 16);
    Label1->setFixedWidth(60);
    Label2->setMinimumWidth(110);
    Label3->setMinimumWidth(110);
    auto* linhaValores = new QHBoxLayout();
    linhaValores->addWidget(Label1);
    linhaValores->addWidget(Label2);
    linhaValores->addWidget(Label3);

    // Pointers to the named members let one loop fill both those and digitos_, through which
    // Atualizar reaches the labels by index; the order must match the panel's digitos.
    QLabel** campos[6] = {&LabelD1, &LabelD2, &LabelD3, &LabelD4, &LabelD5, &LabelD6};
    const char* nomes[6] = {"LabelD1", "LabelD2", "LabelD3", "LabelD4", "LabelD5", "LabelD6"};
    auto* linhaDigitos = new QHBoxLayout();
    linhaDigitos->addStretch(1);
    for (int i = 0; i < 6; ++i) {
        *campos[i] = Visor(mostrador, nomes[i], 14);
        (*campos[i])->setFixedWidth(22);
        digitos_[i] = *campos[i];
        linhaDigitos->addWidget(*campos[i]);
        if (i == 2) {
            ShapePonto = new TShape(mostrador);
            ShapePonto->setObjectName(QStringLiteral("ShapePonto"));
            ShapePonto->setFixedSize(8, 8);
            ShapePonto->DefinirCor(0x40FF40);
            QSizePolicy politica = ShapePonto->sizePolicy();
            politica.setRetainSizeWhenHidden(true);
            ShapePonto->setSizePolicy(politica);
            linhaDigitos->addWidget(ShapePonto, 0, Qt::AlignBottom);
        }
    }
    linhaDigitos->addStretch(1);
    auto* colunaMostrador = new QVBoxLayout(mostrador);
    colunaMostrador->addLayout(linhaValores);
    colunaMostrador->addLayout(linhaDigitos);

    TShape** formas[9] = {&Shape1, &Shape2, &Shape3, &Shape4, &Shape5, &Shape6, &Shape7, &Shape8, &Shape9};
    auto* linhaLampadas = new QHBoxLayout();
    linhaLampadas->addStretch(1);
    for (int i = 0; i < 9; ++i) {
        *formas[i] = new TShape(ImagePainel);
        (*formas[i])->setObjectName(QStringLiteral("Shape%1").arg(i + 1));
        lampadas_[i] = *formas[i];
        linhaLampadas->addWidget(*formas[i]);
    }
    linhaLampadas->addStretch(1);

    auto* linhaTeclas = new QHBoxLayout();
    linhaTeclas->addStretch(1);
    for (const char* t : {"D", "W", "Z"})
        linhaTeclas->addWidget(Tecla(ImagePainel, t));
    linhaTeclas->addStretch(1);

    auto* colunaPainel = new QVBoxLayout(ImagePainel);
    colunaPainel->setContentsMargins(18, 18, 18, 18);
    colunaPainel->setSpacing(14);
    colunaPainel->addWidget(mostrador);
    colunaPainel->addLayout(linhaLampadas);
    colunaPainel->addLayout(linhaTeclas);

    auto* coluna = new QVBoxLayout(this);
    coluna->addWidget(ImagePainel);

    Timer = new QTimer(this);
    Timer->setObjectName(QStringLiteral("Timer"));
    // W and Z must stay down for two seconds. Single shot, so one hold gives one expiry.
    Timer->setInterval(2000);
    Timer->setSingleShot(true);
    connect(Timer, &QTimer::timeout, this, &TFormEmulador::TimerTimer);
    TimerPisca = new QTimer(this);
    TimerPisca->setObjectName(QStringLiteral("TimerPisca"));
    // Length of one phase: a full on and off cycle takes 800 ms.
    TimerPisca->setInterval(400);
    connect(TimerPisca, &QTimer::timeout, this, &TFormEmulador::TimerPiscaTimer);

    Atualizar();
}

TFormEmulador::~TFormEmulador() = default;

void TFormEmulador::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    // Spontaneous events come from the window system, such as a restore after minimising; skipping
    // them keeps the panel's state.
    if (!evento->spontaneous())
        FormShow();
}

void TFormEmulador::hideEvent(QHideEvent* evento) {
    QDialog::hideEvent(evento);
    if (!evento->spontaneous())
        FormClose();
}

void TFormEmulador::changeEvent(QEvent* evento) {
    QDialog::changeEvent(evento);
    if (evento->type() != QEvent::ActivationChange)
        return;
    if (isActiveWindow()) {
        FormActivate();
    } else {
        // Keys released elsewhere never reach this window: forget the held ones.
        painel_.SoltarTodas();
        Atualizar();
    }
}

void TFormEmulador::keyPressEvent(QKeyEvent* evento) {
    // Auto-repeat can send releases as well as presses while a key is down; taken as real, they
    // would break the W and Z hold and repeat a lone key's action.
    if (evento->isAutoRepeat())
        return;
    FormKeyDown(evento->key(), evento->modifiers());
}

void TFormEmulador::keyReleaseEvent(QKeyEvent* evento) {
    if (evento->isAutoRepeat())
        return;
    FormKeyUp(evento->key(), evento->modifiers());
}

void TFormEmulador::FormShow() {
    painel_.Mostrar();
    Atualizar();
}

void TFormEmulador::FormActivate() { raise(); }

void TFormEmulador::FormClose() {
    // A hidden window sees no key releases.
    painel_.SoltarTodas();
    // Stopped directly, because Atualizar would start TimerPisca again while the panel is still
    // marked as blinking; Mostrar clears that mark at the next showing.
    Timer->stop();
    TimerPisca->stop();
    principal::Mostrar();
}

void TFormEmulador::FormKeyDown(int tecla, Qt::KeyboardModifiers modificadores) {
    if (tecla == Qt::Key_Escape) {
        // Closing hides the window, so FormClose runs through hideEvent.
        close();
        return;
    }
    PainelEmulador::Tecla t;
    if (!TeclaDoPainel(tecla, modificadores, t))
        return;
    painel_.Pressionar(t);
    Atualizar();
}

void TFormEmulador::FormKeyUp(int tecla, Qt::KeyboardModifiers modificadores) {
    PainelEmulador::Tecla t;
    if (!TeclaDoPainel(tecla, modificadores, t))
        return;
    painel_.Soltar(t);
    Atualizar();
}

void TFormEmulador::TimerTimer() {
    painel_.FimEsperaFuncao();
    Atualizar();
}

void TFormEmulador::TimerPiscaTimer() {
    painel_.Piscar();
    Atualizar();
}

// Any change to painel_ must be followed by this call while the window is shown, or the display
// and the timers fall behind the panel.
void TFormEmulador::Atualizar() {
    const PainelEmulador& p = painel_;
    Label1->setText(p.cabecalho);
    Label2->setText(p.valor1);
    Label3->setText(p.valor2);
    Label2->setVisible(p.valoresVisiveis);
    Label3->setVisible(p.valoresVisiveis);
    for (int i = 0; i < 6; ++i) {
        digitos_[i]->setText(QString::number(p.digitos[i]));
        digitos_[i]->setVisible(p.digitoVisivel[i]);
    }
    ShapePonto->setVisible(p.pontoVisivel);
    for (int i = 0; i < 9; ++i)
        lampadas_[i]->DefinirCor(p.lampadas[i]);

    if (p.EsperandoFuncao()) {
        // Started only when idle, since start() on a running timer begins the interval anew: a D
        // pressed one second into the hold would move its end from two seconds to three.
        if (!Timer->isActive())
            Timer->start();
    } else {
        Timer->stop();
    }
    if (p.Piscando()) {
        if (!TimerPisca->isActive())
            TimerPisca->start();
    } else {
        TimerPisca->stop();
    }
}

#include "moc_Emulador.cpp"
