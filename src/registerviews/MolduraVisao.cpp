/*
 * Builds the frame around a register view and gives views a way to create value fields and find
 * them again by name. MolduraVisao::Criar must run first, since the other methods use the pointers
 * it stores; Legendas then fills in the captions, and MostrarLigado and MostrarDesligado swap the
 * two switch pictures. Criar makes the toolbar, identity row and status bar as children of the
 * dialog but does not lay them out there. CamposVisao places fields and labels in a grid and files
 * each under its object name, which the lookups, captions and clearing rely on.
 */
#include "registerviews/MolduraVisao.h"

#include "platform/BarraStatus.h"
#include "platform/Controles.h"

#include <QColor>
#include <QDialog>
#include <QFont>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QToolButton>

// Each hint names what a click will do, so the one on the polling picture speaks of switching off.
const QString kDicaVisaoLigada = QStringLiteral("Desativar Comunicação|Desativar comunicação - [CTRL+O]");
const QString kDicaVisaoDesligada = QStringLiteral("Ativar comunicação|Ativar comunicação - [CTRL+O]");

namespace {

using plataforma::Controle;

// Widths in pixels of the four text panels, in the order of Paineis; the LED panel has its own
// width.
constexpr int kLarguraPaineis[4] = {390, 150, 70, 40};
constexpr int kLarguraLed = 50;

// The switch pictures: a slide switch, knob to the left on red, or to the right on green.
QIcon DesenharInterruptor(bool ligado) {
    // The size matches the icon size set in Criar, so the picture is not scaled down.
    QPixmap p(40, 24);
    // A new pixmap has undefined content, so it is cleared before the rounded shape is drawn.
    p.fill(Qt::transparent);
    QPainter pintor(&p);
    pintor.setRenderHint(QPainter::Antialiasing);
    pintor.setPen(QColor(0x30, 0x30, 0x30));
    pintor.setBrush(ligado ? QColor(0x20, 0xA0, 0x40) : QColor(0xB0, 0x20, 0x20));
    pintor.drawRoundedRect(QRectF(1.5, 4.5, 37, 15), 7.5, 7.5);
    pintor.setBrush(QColor(0xF0, 0xF0, 0xF0));
    // The track runs from 1.5 to 38.5 across; the 13-wide knob covers 2.5 to 15.5 when off and
    // 22.5 to 35.5 when on.
    pintor.drawEllipse(QRectF(ligado ? 22.5 : 2.5, 5.5, 13, 13));
    return QIcon(p);
}

} // namespace

// The label starts red and is not owned, so it must outlive this object.
LedVisao::LedVisao(QLabel* rotulo) : rotulo_(rotulo) {
    rotulo_->setPixmap(PixmapLed(QColor(220, 0, 0)));
}

// The phase flips on every call, lit or not. From phase 0, repeated calls with true give green,
// red, green; a call with false shows red but still uses up a phase, so the next call with true
// may stay red. After ZerarFase the next lit blink is green.
void LedVisao::Piscar(bool ligado) {
    fase_ ^= 1;
    aceso_ = ligado && fase_ == 1;
    rotulo_->setPixmap(PixmapLed(aceso_ ? QColor(0, 200, 0) : QColor(220, 0, 0)));
}

void DicaVisao(QWidget* w, const QString& dica) {
    // indexOf gives -1 when there is no bar, and the whole hint then serves as both tooltip and
    // status tip.
    const int barra = dica.indexOf(QLatin1Char('|'));
    w->setToolTip(barra < 0 ? dica : dica.left(barra));
    w->setStatusTip(barra < 0 ? dica : dica.mid(barra + 1));
}

// The parent owns the field. The object name matters, as lookups with findChild depend on it.
QLineEdit* CampoVisao(QWidget* pai, const QString& nome, int largura) {
    auto* e = new QLineEdit(pai);
    e->setObjectName(nome);
    e->setReadOnly(true);
    e->setEnabled(false);
    e->setAlignment(Qt::AlignRight);
    e->setFixedWidth(largura);
    // Display only, yet legible: the disabled field keeps the normal text colour.
    QPalette cores = e->palette();
    cores.setColor(QPalette::Disabled, QPalette::Text, cores.color(QPalette::Active, QPalette::Text));
    e->setPalette(cores);
    QFont f = e->font();
    f.setBold(true);
    e->setFont(f);
    return e;
}

QLabel* RotuloVisao(QWidget* pai, const QString& nome, const QString& texto, int largura) {
    auto* r = new QLabel(texto, pai);
    r->setObjectName(nome);
    // Only a minimum, so a longer text can still widen the label, unlike the fixed width of
    // CampoVisao. Zero leaves the natural size.
    if (largura > 0)
        r->setMinimumWidth(largura);
    return r;
}

// PanelBotoes must exist already, as the button is its child. The toolbar has no layout: buttons
// are placed by hand, 30 high within its 38.
QToolButton* MolduraVisao::Botao(const char* nome, const QString& texto, int x, int largura) {
    auto* b = Controle<QToolButton>(PanelBotoes, nome, texto);
    b->setGeometry(x, 3, largura, 30);
    b->setAutoRaise(true);
    // A click leaves the keyboard focus where it was.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// Meant to run once per frame, before any other method. The order inside matters too: Botao needs
// PanelBotoes, and the rows need their parents.
void MolduraVisao::Criar(QDialog* janela, const char* nomeDesligado, const char* nomeLigado) {
    PanelBotoes = Controle<QFrame>(janela, "PanelBotoes");
    PanelBotoes->setFrameStyle(QFrame::Panel | QFrame::Raised);
    PanelBotoes->setFixedHeight(38);
    // Both pictures occupy the same spot, so just one may be visible at a time. Ligado is hidden
    // below, which makes idle the starting state.
    Desligado = Botao(nomeDesligado, {}, 4, 48);
    Ligado = Botao(nomeLigado, {}, 4, 48);
    for (QToolButton* b : {Desligado, Ligado}) {
        b->setIconSize(QSize(40, 24));
        b->setCursor(Qt::PointingHandCursor);
    }
    Desligado->setIcon(DesenharInterruptor(false));
    Ligado->setIcon(DesenharInterruptor(true));
    Ligado->hide();
    Label1Ligadesliga = Controle<QLabel>(PanelBotoes, "Label1Ligadesliga");
    Label1Ligadesliga->setGeometry(56, 10, 110, 18);
    SpeedButtonFechar = Botao("SpeedButtonFechar", {}, 0, 64);
    SpeedButtonFechar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);

    Identidade = new QWidget(janela);
    Identidade->setObjectName(QStringLiteral("PanelIdentidade"));
    auto* l = new QHBoxLayout(Identidade);
    l->setContentsMargins(6, 2, 6, 2);
    LabelEndereco = RotuloVisao(Identidade, QStringLiteral("LabelEndereco"));
    EditEnd = CampoVisao(Identidade, QStringLiteral("EditEnd"), 120);
    LabelDescricao = RotuloVisao(Identidade, QStringLiteral("LabelDescricao"));
    EditDescr = CampoVisao(Identidade, QStringLiteral("EditDescr"), 220);
    LabelSerie = RotuloVisao(Identidade, QStringLiteral("LabelSerie"));
    EditNSerie = CampoVisao(Identidade, QStringLiteral("EditNSerie"), 80);
    // The description is running text, so it replaces the right alignment CampoVisao gives.
    EditDescr->setAlignment(Qt::AlignLeft);
    // The casts give the list a single element type; labels and edits mixed would not let the
    // compiler deduce one.
    for (QWidget* w : {static_cast<QWidget*>(LabelEndereco), static_cast<QWidget*>(EditEnd),
                       static_cast<QWidget*>(LabelDescricao), static_cast<QWidget*>(EditDescr),
                       static_cast<QWidget*>(LabelSerie), static_cast<QWidget*>(EditNSerie)})
        l->addWidget(w);
    // The stretch takes up spare width and keeps the fields together on the left.
    l->addStretch(1);

    StatusBar = Controle<QFrame>(janela, "StatusBar");
    StatusBar->setFixedHeight(22);
    auto* b = new QHBoxLayout(StatusBar);
    b->setContentsMargins(2, 1, 2, 1);
    b->setSpacing(2);
    for (int i = 0; i < 4; ++i) {
        auto* p = new QLabel(StatusBar);
        p->setObjectName(QStringLiteral("PainelStatus%1").arg(i));
        p->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        p->setFixedWidth(kLarguraPaineis[i]);
        // The first, widest panel keeps the default left alignment.
        if (i > 0)
            p->setAlignment(Qt::AlignCenter);
        Paineis[i] = p;
        b->addWidget(p);
    }
    // Kept outside Paineis, so DefinirPainel cannot reach it: setting a text on a label discards
    // its picture.
    PainelLed = new QLabel(StatusBar);
    PainelLed->setObjectName(QStringLiteral("PainelLed"));
    PainelLed->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    PainelLed->setFixedWidth(kLarguraLed);
    PainelLed->setIndent(2);
    b->addWidget(PainelLed);
    b->addStretch(1);
}

// Needs the controls Criar made. Both switch pictures get their hints, the hidden one included.
void MolduraVisao::Legendas() {
    SpeedButtonFechar->setText(QStringLiteral("Fechar"));
    LabelSerie->setText(QStringLiteral("Série"));
    LabelEndereco->setText(QStringLiteral("Endereço IP"));
    LabelDescricao->setText(QStringLiteral("Descrição"));
    Label1Ligadesliga->setText(QStringLiteral("Habilita Leitura"));
    DicaVisao(Ligado, kDicaVisaoLigada);
    DicaVisao(Desligado, kDicaVisaoDesligada);
}

void MolduraVisao::MostrarDesligado() {
    Ligado->hide();
    Desligado->show();
    DicaVisao(Desligado, kDicaVisaoDesligada);
}

void MolduraVisao::MostrarLigado() {
    Ligado->show();
    Desligado->hide();
    DicaVisao(Ligado, kDicaVisaoLigada);
}

// Asks whether the picture was hidden explicitly. isVisible would also be false while the dialog
// itself is not shown, and would report polling as off.
bool MolduraVisao::LigadoVisivel() const { return !Ligado->isHidden(); }

// A panel number outside 0 to 3 reads as an empty text, and DefinirPainel ignores it.
QString MolduraVisao::Painel(int painel) const {
    return painel >= 0 && painel < 4 ? Paineis[painel]->text() : QString();
}

void MolduraVisao::DefinirPainel(int painel, const QString& texto) {
    if (painel >= 0 && painel < 4)
        Paineis[painel]->setText(texto);
}

// value() returns a null pointer for an unknown name and, unlike operator[], adds no entry to the
// hash.
QLineEdit* CamposVisao::Edit(const QString& nome) const { return edits_.value(nome); }
QLabel* CamposVisao::Rotulo(const QString& nome) const { return rotulos_.value(nome); }

// Names must be unique within a view: a second insert under the same name replaces the entry, and
// the earlier field could no longer be found or cleared.
QLineEdit* CamposVisao::NovoEdit(QWidget* pai, const QString& nome) {
    QLineEdit* e = CampoVisao(pai, nome);
    edits_.insert(nome, e);
    return e;
}

QLabel* CamposVisao::NovoRotulo(QWidget* pai, const QString& nome, const QString& texto) {
    QLabel* r = RotuloVisao(pai, nome, texto, 34);
    rotulos_.insert(nome, r);
    return r;
}

// Heading c spans its value column and unit column, so c = 1 covers grid columns 3 and 4.
// `titulos` needs at least as many entries as `nomes`, since it is advanced without a check for
// its end.
void CamposVisao::Cabecalhos(QGridLayout* g, QWidget* pai, int linha, int primeira,
                             std::initializer_list<const char*> nomes, std::initializer_list<const char*> titulos) {
    auto titulo = titulos.begin();
    int c = primeira;
    for (const char* nome : nomes) {
        g->addWidget(NovoRotulo(pai, QString::fromLatin1(nome), QString::fromUtf8(*titulo++)), linha, 1 + 2 * c, 1, 2,
                     Qt::AlignCenter);
        ++c;
    }
}

// The number c is both the name's suffix and the grid position. Code "UFF" from 1 to 3 gives
// EditUFF1 in column 3, LabelUFF1 in column 4, EditUFF2 in column 5, up to LabelUFF3 in column 8.
// If `de` is above `ate`, only the caption is made.
void CamposVisao::Linha(QGridLayout* g, QWidget* pai, int linha, const char* rotulo, const char* codigo, int de,
                        int ate, bool unidade, const QString& texto) {
    g->addWidget(NovoRotulo(pai, QString::fromLatin1(rotulo)), linha, 0);
    for (int c = de; c <= ate; ++c) {
        g->addWidget(NovoEdit(pai, QStringLiteral("Edit%1%2").arg(QLatin1String(codigo)).arg(c)), linha, 1 + 2 * c);
        if (unidade)
            g->addWidget(NovoRotulo(pai, QStringLiteral("Label%1%2").arg(QLatin1String(codigo)).arg(c), texto), linha,
                         2 + 2 * c);
    }
}

// Takes four grid rows, `linha` to `linha` + 3. The last value pair ends in column 8, so column 9
// is the gap, and neighbours start from column 10.
void CamposVisao::LinhasEntreFases(QGridLayout* g, QWidget* pai, int linha,
                                   std::initializer_list<const char*> titulos) {
    Cabecalhos(g, pai, linha, 1, {"LabelL12", "LabelL23", "LabelL31"}, titulos);
    Linha(g, pai, linha + 1, "LabelUFF", "UFF", 1, 3, true);
    Linha(g, pai, linha + 2, "LabelTHDU", "THDU", 1, 3, true, QStringLiteral("%"));
    Linha(g, pai, linha + 3, "LabelTHDI", "THDI", 1, 3, true, QStringLiteral("%"));
    // The column between the grid and what stands beside it.
    g->setColumnMinimumWidth(9, 12);
}

void CamposVisao::Campo(QGridLayout* g, QWidget* pai, int linha, int coluna, const char* rotulo, const char* edit,
                        const char* unidade, const char* texto, int largura) {
    g->addWidget(NovoRotulo(pai, QString::fromLatin1(rotulo)), linha, coluna);
    QLineEdit* e = NovoEdit(pai, QString::fromLatin1(edit));
    // Zero keeps the default width of CampoVisao.
    if (largura > 0)
        e->setFixedWidth(largura);
    g->addWidget(e, linha, coluna + 1);
    if (unidade)
        g->addWidget(NovoRotulo(pai, QString::fromLatin1(unidade), QString::fromUtf8(texto)), linha, coluna + 2);
}

// Names the view does not have are skipped, so one list of captions can serve views with different
// fields.
void CamposVisao::Legendar(std::initializer_list<std::pair<const char*, const char*>> legendas) const {
    for (const auto& [nome, texto] : legendas)
        if (QLabel* r = Rotulo(QString::fromLatin1(nome)))
            r->setText(QString::fromUtf8(texto));
}

// Empties the edits except those whose full object name is listed; unit labels keep their text. It
// can be const because the hash stays as it is and only the widgets change.
void CamposVisao::LimparEdits(std::initializer_list<const char*> exceto) const {
    for (auto it = edits_.cbegin(); it != edits_.cend(); ++it) {
        bool manter = false;
        for (const char* n : exceto)
            manter = manter || it.key() == QLatin1String(n);
        if (!manter)
            it.value()->clear();
    }
}
