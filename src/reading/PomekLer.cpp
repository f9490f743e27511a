/*
 * Builds and drives the window that shows one meter's readings in tabs, switches polling, moves
 * between devices and opens the side windows. Controls are created under object names, and
 * AcharControles then binds the members to them by those names. A showing starts in FormShow and
 * AplicarLeiaute and ends in done, which leaves its exit code in EstadoLeitura for a running loop
 * to find. Buttons act at once or leave a flag in PedidosTelaLeitura for that loop. The free
 * functions at the end clear the screen, report errors, track extremes, blink the LED and decode
 * the ratios.
 */
#include "reading/PomekLer.h"

#include "core/CampoRelacao.h"

#include "core/Conexao.h"
#include "core/DispositivoAtual.h"
#include "core/Emulador.h"
#include "core/Geral.h"
#include "core/Password.h"
#include "core/Principal.h"
#include "core/RegrasModelo.h"
#include "core/LacoOperador.h"
#include "core/Requisicoes.h"
#include "core/Selecao.h"
#include "core/Sobre.h"
#include "deviceview/EstadoDispositivo.h"
#include "devices/Alarmes.h"
#include "devices/Zerar.h"
#include "devices/Zerardc.h"
#include "grouping/AgrupAgreg.h"
#include "grouping/SelReg_THDHarmonicos.h"
#include "minmax/MinMax.h"
#include "minmax/MinMaxNG.h"
#include "minmax/Minmaxharmonicas.h"
#include "motor/DravikSocContadorErro.h"
#include "motor/LeituraLog.h"
#include "motor/dravik.h"
#include "platform/Controles.h"
#include "platform/Dialogos.h"
#include "platform/Estado.h"
#include "platform/Eventos.h"
#include "platform/Grade.h"
#include "platform/JanelaAoLado.h"
#include "platform/Tempo.h"
#include "reading/BlocosLeitura.h"
#include "reading/Delta.h"
#include "reading/LeiauteLeitura.h"
#include "reading/Periodo.h"
#include "reading/Solar.h"
#include "reports/ImpressaoConfiguracao.h"
#include "supervision/Supervisao_alarmes.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QShowEvent>
#include <QStatusTipEvent>
#include <QStyle>
#include <QTabWidget>
#include <QPlainTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <array>
#include <cstring>
#include <tuple>
#include <utility>

plataforma::Instancia<TFormPomekLer> FormPomekLer;

// Flags raised by the request buttons and emptied when the window opens on a different device, so
// that a reset cannot reach the wrong meter.
PedidosLeitura PedidosTelaLeitura;
// 0 while polling is on and 1 while it is off; closing the window, a communication error and the
// change command set it back to 1.
uint8_t ComunicacaoDesligada = 1;
// Held in a global between key events: FormKeyDown sets it and FormKeyUp clears it.
uint8_t CtrlPressionado = 0;
// Raised again when the delta button is clicked.
uint8_t ReiniciarMinMaxPC = 1;
uint8_t PrimeiraLeituraAgrupAgreg = 0;
// Running extremes kept by the program, not read from the device; MostraValorMinMax updates them
// under the index it is given.
float MinimoPC[kIndicesMinMax] = {};
float MaximoPC[kIndicesMinMax] = {};
// A 1 makes the next value of that index start both extremes afresh; MostraValorMinMax then sets
// it back to 0.
uint8_t PrimeiroMinMax[kIndicesMinMax] = {};
float ValorMinMax = 0;
// AplicarLeiaute writes the two scales when the layout rules supply them; otherwise the former
// value stays in force.
int32_t EscalaEA1 = 0;
int32_t EscalaEA2 = 0;
// Top left corner of the LED picture inside its panel: StatusBarDrawPanel works it out and
// paintEvent draws there.
QPoint PosicaoLed;
// Flips between 0 and 1 from two places, PiscaLedStatus and a redraw of the LED panel.
uint8_t EstadoPiscaLed = 0;

namespace {

// The toolbar is laid out for the 800-pixel view; "Fechar" sits this far from its right edge.
constexpr int kLarguraPadrao = 800;
// At the standard width "Fechar" starts at 800 - 60 = 740 and, being 52 wide, ends 8 pixels before
// the edge.
constexpr int kMargemFechar = 60;

// Puts the globals above back to their starting values. A global added there needs a line here
// too, or it would carry its value through a reset.
plataforma::RegistroReset reset([] {
    PedidosTelaLeitura = {};
    ComunicacaoDesligada = 1;
    CtrlPressionado = 0;
    ReiniciarMinMaxPC = 1;
    PrimeiraLeituraAgrupAgreg = 0;
    std::memset(MinimoPC, 0, sizeof MinimoPC);
    std::memset(MaximoPC, 0, sizeof MaximoPC);
    std::memset(PrimeiroMinMax, 0, sizeof PrimeiroMinMax);
    ValorMinMax = 0;
    EscalaEA1 = EscalaEA2 = 0;
    PosicaoLed = {};
    EstadoPiscaLed = 0;
});

const QString kDicaDesligado = QStringLiteral("Ativar comunicação|Ativar comunicação - [CTRL+O]");
const QString kDicaLigado = QStringLiteral("Desativar Comunicação|Desativar comunicação - [CTRL+O]");

// A hint "short|long": the short text is the tooltip, the long one goes to the status bar.
void Dica(QWidget* w, const QString& dica) {
    // "Primeiro|Selecionar primeiro dispositivo" gives the tooltip "Primeiro" and the rest as
    // status text. A hint without a bar serves as both, and trimming takes away blanks typed
    // around the bar.
    const int barra = dica.indexOf(QLatin1Char('|'));
    w->setToolTip(barra < 0 ? dica : dica.left(barra).trimmed());
    w->setStatusTip(barra < 0 ? dica : dica.mid(barra + 1).trimmed());
}

// The object name matters as much as the widget: AcharControles and the layout rules find the edit
// by it.
QLineEdit* NovoEdit(QWidget* pai, const QString& nome, int largura = 72) {
    auto* e = new QLineEdit(pai);
    e->setObjectName(nome);
    // Display only: the program writes these values.
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    e->setAlignment(Qt::AlignRight);
    e->setFixedWidth(largura);
    return e;
}

QLabel* NovoRotulo(QWidget* pai, const QString& nome, const QString& texto) {
    auto* l = new QLabel(texto, pai);
    // A label left unnamed cannot be looked up later, so it suits captions that keep their text.
    if (!nome.isEmpty())
        l->setObjectName(nome);
    return l;
}

// Reads the bytes as Latin-1, which is right for the plain ASCII names. Accented captions go
// through fromUtf8 instead, because here each accent would become two characters.
QString N(const char* nome) { return QString::fromLatin1(nome); }

// One row of a group: caption, value edit, unit.
void Linha(QGridLayout* g, int linha, const char* rotulo, const QString& texto, const char* edit,
           const char* unidade, const QString& textoUnidade, int largura = 90) {
    // The layout must already be installed on its group, as GradeDe does; with a free layout this
    // would be null and the new widgets would have no parent.
    QWidget* pai = g->parentWidget();
    // A null name for the caption or the unit leaves that label unnamed.
    g->addWidget(NovoRotulo(pai, rotulo ? N(rotulo) : QString(), texto), linha, 0);
    g->addWidget(NovoEdit(pai, N(edit), largura), linha, 1);
    g->addWidget(NovoRotulo(pai, unidade ? N(unidade) : QString(), textoUnidade), linha, 2);
}

QGroupBox* Grupo(QWidget* pai, const char* nome, const QString& titulo) {
    auto* g = new QGroupBox(titulo, pai);
    g->setObjectName(N(nome));
    return g;
}

QGridLayout* GradeDe(QGroupBox* g) {
    // Passing the group to the constructor installs the layout on it, and that is what lets Linha
    // find the parent for its widgets.
    auto* l = new QGridLayout(g);
    l->setContentsMargins(6, 4, 6, 4);
    l->setHorizontalSpacing(4);
    l->setVerticalSpacing(2);
    return l;
}

// A group of a total and three phases: "<prefixo>", "<prefixo>1" … "<prefixo>3".
QGroupBox* GrupoFases(QWidget* pai, const char* nome, const QString& titulo, const char* total,
                      const char* prefixo, const QString& unidade) {
    QGroupBox* g = Grupo(pai, nome, titulo);
    QGridLayout* l = GradeDe(g);
    const QString rotulos[] = {QStringLiteral("Total"), QStringLiteral("L1"), QStringLiteral("L2"),
                               QStringLiteral("L3")};
    for (int i = 0; i < 4; ++i) {
        // The prefix "EditE" gives EditE1 to EditE3 for the phases, while the total takes the name
        // passed separately because it does not always equal the prefix.
        const QByteArray edit = i ? QByteArray(prefixo) + QByteArray::number(i) : QByteArray(total);
        // The unit label is named after its edit: the reports copy it.
        const QByteArray rotuloUnidade = "LabelUni" + edit.mid(4);
        // Dropping the four letters of "Edit" turns "EditE1" into the unit name "LabelUniE1". Both
        // byte arrays live until the call has returned, so the raw pointers stay valid.
        Linha(l, i, nullptr, rotulos[i], edit.constData(), rotuloUnidade.constData(), unidade, 80);
    }
    return g;
}

// The two LED pictures: a dark box with red or green lights.
QPixmap DesenharLed(const QColor& luz) {
    // StatusBarDrawPanel centres the picture with this height of 16, so the two must change
    // together.
    QPixmap p(16, 16);
    p.fill(Qt::white);
    QPainter pintor(&p);
    pintor.setRenderHint(QPainter::Antialiasing);
    pintor.setPen(QColor(0x20, 0x20, 0x20));
    pintor.setBrush(QColor(0x40, 0x40, 0x40));
    pintor.drawRoundedRect(QRectF(0.5, 2.5, 15, 11), 2, 2);
    pintor.setPen(Qt::NoPen);
    pintor.setBrush(luz);
    pintor.drawEllipse(QRectF(2.5, 5, 5, 5));
    pintor.drawEllipse(QRectF(8.5, 5, 5, 5));
    return p;
}

// The communication switch pictures: a plug, grey and unplugged or green and plugged in.
QIcon DesenharChave(bool ligado) {
    // The same 24 pixels as the icon size given to the two switch buttons, so the picture is not
    // scaled.
    QPixmap p(24, 24);
    p.fill(Qt::transparent);
    QPainter pintor(&p);
    pintor.setRenderHint(QPainter::Antialiasing);
    const QColor cor = ligado ? QColor(0x10, 0x90, 0x30) : QColor(0x90, 0x20, 0x20);
    pintor.setPen(QPen(cor, 2));
    pintor.setBrush(Qt::NoBrush);
    pintor.drawEllipse(QRectF(4, 4, 16, 16));
    pintor.drawLine(QPointF(12, 2), QPointF(12, ligado ? 12 : 9));
    return QIcon(p);
}

// True while the reading window goes because the operator moved to another device.
bool navegando = false;

// The side windows go with this window's device.
void FecharJanela(QWidget* w) { FecharComODispositivo(w, navegando); }

// Gives null when the window is null or has no such child; the callers test the result before they
// use it.
template <class T>
T* Filho(QObject* janela, const char* nome) {
    return janela ? janela->findChild<T*>(N(nome)) : nullptr;
}

} // namespace

// Panel 4 of the status bar: the LED picture.
class TFormPomekLer::PainelLed : public QWidget {
public:
    PainelLed(TFormPomekLer* janela, QWidget* pai) : QWidget(pai), janela_(janela) {
        setObjectName(QStringLiteral("PainelLed"));
        setFixedWidth(50);
    }
    // A repaint asked by the blink itself only draws; any other one is a redraw of the panel.
    bool pintarSemPiscar = false;

protected:
    void paintEvent(QPaintEvent*) override {
        // The flag covers one paint. With it clear, for instance when the panel is uncovered, the
        // state flips and the picture and position are chosen anew before the drawing below uses
        // them.
        if (pintarSemPiscar)
            pintarSemPiscar = false;
        else
            janela_->StatusBarDrawPanel(rect());
        QPainter p(this);
        p.drawPixmap(PosicaoLed, janela_->ImagemLed());
    }

private:
    TFormPomekLer* janela_;
};

// The four builder methods must finish before AcharControles looks for their controls, and the
// members must be bound before LigarBotoes and the hiding below use them.
TFormPomekLer::TFormPomekLer(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormPomekLer"));
    // Fixed single border without border icons.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    QFont fonte(QStringLiteral("DejaVu Sans"));
    fonte.setPointSizeF(7.5);
    setFont(fonte);
    setFixedSize(800, 600);

    // Index 0 is red and index 1 green; the blinking code picks by these numbers. The window
    // starts with the red picture, so the panel has something to draw before the first blink.
    ImageList[0] = DesenharLed(QColor(0xE0, 0x20, 0x20));
    ImageList[1] = DesenharLed(QColor(0x20, 0xE0, 0x40));
    imagemLed_ = ImageList[0];

    CriarBarraFerramentas();
    QWidget* identidade = CriarIdentidade();
    PageControl1 = plataforma::Controle<QTabWidget>(this, "PageControl1");
    CriarAbas();
    QWidget* barra = CriarBarraStatus();

    auto* vertical = new QVBoxLayout(this);
    vertical->setContentsMargins(0, 0, 0, 0);
    vertical->setSpacing(2);
    vertical->addWidget(PanelBotoes);
    vertical->addWidget(identidade);
    // The tabs are the one part with a stretch factor, so they take the height that the bars and
    // the identity fields leave.
    vertical->addWidget(PageControl1, 1);
    vertical->addWidget(barra);

    // The search goes by object name through the finished widget tree; a control created after
    // this point would leave its member unbound.
    AcharControles();
    LigarBotoes();

    TimerDataHora = new QTimer(this);
    TimerDataHora->setObjectName(QStringLiteral("TimerDataHora"));
    // The status bar shows minutes, so a tick per second keeps the displayed time at most about a
    // second late. FormShow starts this timer and hiding the window stops it.
    TimerDataHora->setInterval(1000);
    connect(TimerDataHora, &QTimer::timeout, this, &TFormPomekLer::TimerDataHoraTimer);
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // A single delay and no repeating beat: Timer1Timer stops it on its first tick.
    Timer1->setInterval(100);
    connect(Timer1, &QTimer::timeout, this, &TFormPomekLer::Timer1Timer);

    // The start counter is for the administrator login only.
    LabelPartidas->hide();
    EditPartidas->hide();
    // AplicarLeiaute reads the present visibility of the controls on its list before it applies
    // the rules, so what is hidden here is the starting point for the first showing.
    SpeedButtonSolar->hide();
    BOT_LIGADO->hide();
    GroupBoxEA->hide();
    GroupBoxAlarmes->hide();
    GroupBoxHorimetro2->hide();
    GroupBoxHorimetro3->hide();
    LabelCodErro->hide();
    EditMinUmax->hide();
    EditMinImax->hide();
    EditMaxUmax->hide();
    EditMaxImax->hide();
    // Runs on a change of login and shows or hides the three controls together. The casts give the
    // list one common pointer type.
    AssinarLoginAdministrador(this, [this](bool administrador) {
        for (QWidget* w : {static_cast<QWidget*>(LabelPartidas), static_cast<QWidget*>(EditPartidas),
                           static_cast<QWidget*>(SpeedButtonDelta)})
            w->setVisible(administrador);
    });
    // Status panel 1 follows the connection, as the main window's does, also while polling:
    // a device that stops answering is seen at once.
    AssinarAvisoConexao(this, [this](const QString& texto) { DefinirPainelStatus(1, texto); });
    // Comes last because it writes texts and hints into buttons that have to exist and be bound by
    // now.
    FormCreate();
}

TFormPomekLer::~TFormPomekLer() {
    // Showing the window installs the filter and hiding removes it; taking it off once more does
    // no harm when it is already gone.
    qApp->removeEventFilter(this);
}

// A table drives the whole toolbar: the pointer to member in each row tells the loop which field
// receives the new button. To add a button, add a row here and connect it in LigarBotoes.
void TFormPomekLer::CriarBarraFerramentas() {
    PanelBotoes = plataforma::Controle<QFrame>(this, "PanelBotoes");
    PanelBotoes->setFrameShape(QFrame::StyledPanel);
    PanelBotoes->setFixedHeight(38);
    struct Botao {
        QToolButton* TFormPomekLer::*membro;
        const char* nome;
        int x;
        int largura;
        const char* texto;
    };
    // Fixed places: the device view moves the solar button to x = 383 and the layout the
    // device minima-and-maxima button to x = 344 or 400.
    const Botao botoes[] = {
        {&TFormPomekLer::BOT_DESLIGADO, "BOT_DESLIGADO", 4, 32, nullptr},
        {&TFormPomekLer::BOT_LIGADO, "BOT_LIGADO", 4, 32, nullptr},
        {&TFormPomekLer::SpeedButtonPrimeiro, "SpeedButtonPrimeiro", 40, 30, nullptr},
        {&TFormPomekLer::SpeedButtonAnterior, "SpeedButtonAnterior", 70, 30, nullptr},
        {&TFormPomekLer::SpeedButtonProximo, "SpeedButtonProximo", 100, 30, nullptr},
        {&TFormPomekLer::SpeedButtonUltimo, "SpeedButtonUltimo", 130, 30, nullptr},
        {&TFormPomekLer::SpeedButtonSalvar, "SpeedButtonSalvar", 166, 30, nullptr},
        {&TFormPomekLer::SpeedButtonImprimir, "SpeedButtonImprimir", 196, 30, nullptr},
        {&TFormPomekLer::SpeedButtonAlterar, "SpeedButtonAlterar", 226, 30, nullptr},
        {&TFormPomekLer::SpeedButtonZerar, "SpeedButtonZerar", 262, 38, "Zerar"},
        {&TFormPomekLer::SpeedButtonDelta, "SpeedButtonDelta", 302, 40, "&DELTA"},
        {&TFormPomekLer::SpeedButtonPeriodo, "SpeedButtonPeriodo", 344, 56, "&Tarifação"},
        {&TFormPomekLer::SpeedButtonMinMax, "SpeedButtonMinMax", 400, 54, "M&in/Max"},
        {&TFormPomekLer::SpeedButtonSolar, "SpeedButtonSolar", 383, 44, "SOLAR"},
        {&TFormPomekLer::SpeedButtonDravik, "SpeedButtonDravik", 400, 60, "DravikSoC"},
        {&TFormPomekLer::SpeedButtonCounterDravikSoc, "SpeedButtonCounterDravikSoc", 462, 64, "D&ravikErro"},
        {&TFormPomekLer::SpeedButtonSupervisao, "SpeedButtonSupervisao", 530, 68, "&Supervisão"},
        {&TFormPomekLer::SpeedButtonAgregAgrup, "SpeedButtonAgregAgrup", 600, 58, "Agru/Agre"},
        {&TFormPomekLer::SpeedButtonFechar, "SpeedButtonFechar", kLarguraPadrao - kMargemFechar, 52, "Fechar"},
    };
    // The two switch buttons share x = 4 and a width of 32, so they look like one button that
    // changes its picture; the code hides one whenever it shows the other.
    for (const Botao& b : botoes) {
        // A null text makes a button without a caption, whose icon is set further down.
        QToolButton* t = plataforma::Controle<QToolButton>(PanelBotoes, b.nome, b.texto ? QString::fromUtf8(b.texto) : QString());
        t->setGeometry(b.x, 3, b.largura, 30);
        t->setAutoRaise(true);
        // Clicking a toolbar button leaves the keyboard focus where it was.
        t->setFocusPolicy(Qt::NoFocus);
        this->*b.membro = t;
    }
    QStyle* s = style();
    BOT_DESLIGADO->setIcon(DesenharChave(false));
    BOT_LIGADO->setIcon(DesenharChave(true));
    SpeedButtonPrimeiro->setIcon(s->standardIcon(QStyle::SP_MediaSkipBackward));
    SpeedButtonAnterior->setIcon(s->standardIcon(QStyle::SP_MediaSeekBackward));
    SpeedButtonProximo->setIcon(s->standardIcon(QStyle::SP_MediaSeekForward));
    SpeedButtonUltimo->setIcon(s->standardIcon(QStyle::SP_MediaSkipForward));
    SpeedButtonSalvar->setIcon(s->standardIcon(QStyle::SP_DialogSaveButton));
    SpeedButtonImprimir->setIcon(s->standardIcon(QStyle::SP_FileDialogDetailedView));
    SpeedButtonAlterar->setIcon(s->standardIcon(QStyle::SP_FileDialogContentsView));
    // The switch pictures need 24 pixels; the other buttons keep the style's own icon size.
    for (QToolButton* t : {BOT_DESLIGADO, BOT_LIGADO})
        t->setIconSize(QSize(24, 24));
}

// Lays the device's identity out in two rows that share one grid, so the widest field of a column
// sets that column's width in both rows.
QWidget* TFormPomekLer::CriarIdentidade() {
    auto* area = new QWidget(this);
    area->setObjectName(QStringLiteral("PanelIdentidade"));
    auto* g = new QGridLayout(area);
    g->setContentsMargins(6, 0, 6, 0);
    g->setHorizontalSpacing(6);
    g->setVerticalSpacing(0);
    struct Campo {
        const char* rotulo;
        const char* texto;
        const char* edit;
        int largura;
    };
    const Campo linha1[] = {
        {"LabelSerie", "Série", "EditNSerie", 64},           {"LabelEndereco", "Endereço IP", "EditEnd", 100},
        {"LabelDescricao", "Descrição", "EditDescr", 170},    {"LabelCodigo", "Código", "EditModelo", 46},
        {"LabelModeloNome", "Modelo", "EditModeloNome", 150}, {"LabelFirmware", "Firmware", "EditVersao", 50},
        {"LabelHardware", "Hardware", "EditHardware", 50},    {"LabelPartidas", "Partidas", "EditPartidas", 50},
    };
    const Campo linha2[] = {
        {"LabelTP", "TP", "EditTP", 64}, {"LabelTC", "TC", "EditTC", 64}, {"LabelKE", "KE", "EditKE", 50},
        {"LabelTL", "TL", "EditTL", 40}, {"LabelTI", "TI", "EditTI", 40},
    };
    // Stacks a caption over its edit in one grid cell. NovoEdit aligns numbers to the right, so
    // the alignment is turned back to the left for these texts.
    const auto colocar = [&](const Campo& c, int linha, int coluna) {
        auto* caixa = new QVBoxLayout();
        caixa->setSpacing(0);
        caixa->addWidget(NovoRotulo(area, N(c.rotulo), QString::fromUtf8(c.texto)));
        QLineEdit* e = NovoEdit(area, N(c.edit), c.largura);
        e->setAlignment(Qt::AlignLeft);
        caixa->addWidget(e);
        g->addLayout(caixa, linha, coluna, Qt::AlignLeft);
    };
    int coluna = 0;
    for (const Campo& c : linha1)
        colocar(c, 0, coluna++);
    // The column count starts again for the second row. The first row fills columns 0 to 7, and
    // the five ratio fields of the second take 0 to 4, which puts the byte-order block at column
    // 5.
    coluna = 0;
    for (const Campo& c : linha2)
        colocar(c, 1, coluna++);
    // The float byte order: one digit each.
    auto* seq = new QVBoxLayout();
    seq->setSpacing(0);
    seq->addWidget(NovoRotulo(area, QStringLiteral("LabelSeq"), QStringLiteral("Seqüência Ponto Flutuante")));
    auto* digitos = new QHBoxLayout();
    digitos->setSpacing(2);
    for (const char* n : {"EditSeqPFloat1", "EditSeqPFloat2", "EditSeqPFloat3", "EditSeqPFloat4"}) {
        QLineEdit* e = NovoEdit(area, N(n), 26);   // "EXP" whole
        e->setAlignment(Qt::AlignCenter);
        digitos->addWidget(e);
    }
    digitos->addStretch(1);
    seq->addLayout(digitos);
    // Its label is wider than any field above it: under the last three fields of the first
    // row (Firmware, Hardware, Partidas) it fits the DC meter's narrow window, where a wider
    // column would push the first row's fields onto one another.
    g->addLayout(seq, 1, coluna, 1, 3, Qt::AlignLeft);
    // The block spans columns 5 to 7, so the next free one is 8: EditIA goes there, the check box
    // into 9 and the error label into 10.
    coluna += 3;
    colocar({"LabelIA", "IA", "EditIA", 40}, 1, coluna++);
    g->addWidget(plataforma::Controle<QCheckBox>(area, CheckBoxPararErro, "CheckBoxPararErro", QStringLiteral("Para Leitura")),
                 1, coluna++, Qt::AlignLeft | Qt::AlignBottom);
    g->addWidget(NovoRotulo(area, QStringLiteral("LabelCodErro"), QStringLiteral("Codigo Erro")), 1, coluna++,
                 Qt::AlignLeft | Qt::AlignBottom);
    // Column 10, the last one used, takes the spare width, which keeps the fields together on the
    // left.
    g->setColumnStretch(coluna - 1, 1);
    // Display only (read-only, never focused), as every value edit of the window.
    return area;
}

// Creates the pages for AC and DC meters alike; AplicarLeiaute then shows those that fit the
// device. That is why some titles appear twice while the object names differ.
void TFormPomekLer::CriarAbas() {
    struct Aba {
        const char* nome;
        const char* titulo;
    };
    const Aba abas[] = {
        {"TabSheetInstantaneos", "Instantâneos"},        {"TabSheetEnergiasDemandas", "Energias / Demandas"},
        {"TabSheetInstantaneosDC", "Instantâneos"},      {"TabSheetEnergiasDC", "Energias / Cargas"},
        {"TabSheetDemandasDC", "Demandas"},              {"TabSheetDeltas", "Deltas de Energias"},
        {"TabSheetEnergiaFase", "Energias Fase"},        {"TabSheetEntradasSaidas", "Entradas e Saídas"},
        {"TabSheetOutros", "Outros"},                    {"TabSheetHorimetro", "Horímetro"},
        {"TabSheetConsumo", "Consumo parcial"},          {"TabSheetStatus", "Status"},
        {"TabSheetMinMaxDC", "Mínimos e Máximos"},       {"TabSheetMinMaxAC", "Min/Max"},
    };
    // The order of the table is the order of the tabs. A page starts without a parent because
    // addTab takes it into the tab widget.
    for (const Aba& a : abas) {
        auto* w = new QWidget();
        w->setObjectName(N(a.nome));
        PageControl1->addTab(w, QString::fromUtf8(a.titulo));
    }
    // Works once the loop above has added the pages. A name that is not in the table gives null,
    // and the groups built on it would then have no parent.
    const auto aba = [this](const char* nome) { return PageControl1->findChild<QWidget*>(N(nome)); };

    // Instantaneous AC values: three-phase column, then phases 1 to 3.
    {
        QWidget* pagina = aba("TabSheetInstantaneos");
        QGroupBox* grupo = Grupo(pagina, "GroupBoxMedicao", QString());
        auto* g = GradeDe(grupo);
        g->setVerticalSpacing(1);
        g->addWidget(NovoRotulo(grupo, QStringLiteral("LabelTrifasico"), QStringLiteral("Trifásico")), 0, 1);
        g->addWidget(NovoRotulo(grupo, QStringLiteral("Label21"), QStringLiteral("L1")), 0, 3);
        g->addWidget(NovoRotulo(grupo, QStringLiteral("Label22"), QStringLiteral("L2")), 0, 5);
        g->addWidget(NovoRotulo(grupo, QStringLiteral("Label23"), QStringLiteral("L3")), 0, 7);
        // One row of the grid. The numbers from primeira to ultima select the columns to fill: 0
        // is the three-phase column and 1 to 3 are the phases.
        struct LinhaGrade {
            const char* rotulo;
            const char* texto;
            const char* prefixo;   // edits <prefixo>0..3, units Label<prefixo>0..3
            const char* unidade;
            int primeira, ultima;
            const char* edit = nullptr;   // a one-edit row with its own names
            const char* rotuloUnidade = nullptr;
        };
        const LinhaGrade linhas[] = {
            {"LabelUFN", "U", "UFN", "V", 0, 3},
            {"LabelI", "I", "I", "A", 0, 3},
            {"LabelP", "P", "P", "W", 0, 3},
            {"LabelQ", "Q", "Q", "VAr", 0, 3},
            {"LabelS", "S", "S", "VA", 0, 3},
            {"LabelFP", "FP", "PF", "", 0, 3},
            {"LabelF", "F", "F", "Hz", 0, 0},
            {nullptr, nullptr, nullptr, nullptr, 0, 0},   // line-pair headings
            {"LabelUFF", "U", "UFF", "V", 1, 3},
            {"LabelUMax", "U Máx", "UMax", "V", 0, 0},
            {"LabelIMax", "I Máx", "IMax", "A", 0, 0},
            {"LabelTHDU", "THD U", "THDU", "%", 1, 3},
            {"LabelTHDI", "THD I", "THDI", "%", 1, 3},
            {"LabelIN", "In:", nullptr, "A", 0, 0, "EditINeutro", "LabelINeutro"},
            {"LabelTMP", "TMP", nullptr, "°C", 0, 0, "EditTMP", "LabelCelsus"},
        };
        int r = 1;
        for (const LinhaGrade& l : linhas) {
            // The row without a label is a marker: it puts the line-pair headings above the
            // phase-to-phase rows and uses up a grid row of its own.
            if (!l.rotulo) {
                g->addWidget(NovoRotulo(grupo, QStringLiteral("LabelL12"), QStringLiteral("L12")), r, 3);
                g->addWidget(NovoRotulo(grupo, QStringLiteral("LabelL23"), QStringLiteral("L23")), r, 5);
                g->addWidget(NovoRotulo(grupo, QStringLiteral("LabelL31"), QStringLiteral("L31")), r, 7);
                ++r;
                continue;
            }
            g->addWidget(NovoRotulo(grupo, N(l.rotulo), QString::fromUtf8(l.texto)), r, 0);
            for (int k = l.primeira; k <= l.ultima; ++k) {
                // Prefix "UFN" and k = 2 give EditUFN2 with the unit label LabelUFN2. A row that
                // brings its own edit name ignores k, so its range must be 0 to 0.
                const QString edit = l.edit ? N(l.edit) : QStringLiteral("Edit%1%2").arg(N(l.prefixo)).arg(k);
                const QString unidade =
                    l.rotuloUnidade ? N(l.rotuloUnidade) : QStringLiteral("Label%1%2").arg(N(l.prefixo)).arg(k);
                // The edit for k sits at column 1 + 2k and its unit just after it: k = 0 uses
                // columns 1 and 2, k = 3 uses 7 and 8. The headings stand at 1, 3, 5 and 7 to
                // match.
                g->addWidget(NovoEdit(grupo, edit, 110), r, 1 + 2 * k);
                g->addWidget(NovoRotulo(grupo, unidade, QString::fromUtf8(l.unidade)), r, 2 + 2 * k);
            }
            ++r;
        }
        // Column 8, which holds the units of L3, and the empty row below the last one take the
        // spare space, so the table stays packed at the top left.
        g->setColumnStretch(8, 1);
        g->setRowStretch(r, 1);
        auto* l = new QVBoxLayout(pagina);
        l->setContentsMargins(4, 4, 4, 4);
        l->addWidget(grupo);
    }

    // Energies and demands.
    {
        QWidget* pagina = aba("TabSheetEnergiasDemandas");
        // Captions and units on this page carry names, so code elsewhere can find them and change
        // their text; renaming one here breaks such a lookup without a compile error.
        QGroupBox* energia = Grupo(pagina, "GroupBoxEnergia", QStringLiteral("Energia"));
        QGridLayout* ge = GradeDe(energia);
        Linha(ge, 0, "LabelEAP", QStringLiteral("EA+"), "EditEAP", "LabelEAPuni", QStringLiteral("kWh"), 120);
        Linha(ge, 1, "LabelERP", QStringLiteral("ER+"), "EditERP", "LabelERPuni", QStringLiteral("kVArh"), 120);
        Linha(ge, 2, "LabelEAN", QStringLiteral("EA-"), "EditEAN", "LabelEANuni", QStringLiteral("kWh"), 120);
        Linha(ge, 3, "LabelERN", QStringLiteral("ER-"), "EditERN", "LabelERNuni", QStringLiteral("kVArh"), 120);
        Linha(ge, 4, "LabelES", QStringLiteral("ES"), "EditES", "LabelESuni", QStringLiteral("VAh"), 120);
        ge->setRowStretch(5, 1);
        QGroupBox* demanda = Grupo(pagina, "GroupBoxDemanda", QStringLiteral("Demanda"));
        QGridLayout* gd = GradeDe(demanda);
        Linha(gd, 0, "LabelDA", QStringLiteral("DA"), "EditDA", "LabelDAuni", QStringLiteral("kW"), 120);
        Linha(gd, 1, "LabelDAM", QStringLiteral("MDA"), "EditDAM", "LabelDAMuni", QStringLiteral("kW"), 120);
        Linha(gd, 2, "LabelDS", QStringLiteral("DS"), "EditDS", "LabelDSuni", QStringLiteral("kVA"), 120);
        Linha(gd, 3, "LabelDSM", QStringLiteral("MDS"), "EditDSM", "LabelDSMuni", QStringLiteral("kVA"), 120);
        Linha(gd, 4, "LabelDR", QStringLiteral("DR"), "EditDR", "LabelDRuni", QStringLiteral("kVAr"), 120);
        Linha(gd, 5, "LabelDRMAX", QStringLiteral("MDR"), "EditDRMAX", "LabelDRMAXuni", QStringLiteral("kVAr"), 120);
        Linha(gd, 6, "LabelDI", QStringLiteral("DI"), "EditDI", "LabelDIuni", QStringLiteral("A"), 120);
        Linha(gd, 7, "LabelDIMAX", QStringLiteral("MDI"), "EditDIMAX", "LabelDIMAXuni", QStringLiteral("A"), 120);
        auto* l = new QHBoxLayout(pagina);
        // Aligning the groups to the top keeps the shorter one from being stretched to the height
        // of the other.
        l->addWidget(energia, 0, Qt::AlignTop);
        l->addWidget(demanda, 0, Qt::AlignTop);
        l->addStretch(1);
    }

    // DC instantaneous values.
    {
        QWidget* pagina = aba("TabSheetInstantaneosDC");
        QGroupBox* grupo = Grupo(pagina, "GroupBox1", QString());
        QGridLayout* g = GradeDe(grupo);
        const char* const edits[][4] = {
            {"U", "EditUDC", "V", "LabelUniDCU"},      {"I", "EditIDC", "A", "LabelUniDCI"},
            {"I1", "EditI1DC", "A", "LabelUniI1DC"},   {"I2", "EditI2DC", "A", "LabelUniI2DC"},
            {"I3", "EditI3DC", "A", "LabelUniI3DC"},   {"P", "EditPDC", "W", "LabelUniDCP"},
            {"P1", "EditP1DC", "W", "LabelUniP1DC"},   {"P2", "EditP2DC", "W", "LabelUniP2DC"},
            {"P3", "EditP3DC", "W", "LabelUniP3DC"},   {"P-", "EditPNDC", "W", "LabelUniDCPN"},
        };
        int i = 0;
        for (const auto& e : edits) {
            QGridLayout* destino = g;
            // Five rows to a block and three columns per value: entry 7, "P2", lands on row 2 with
            // caption, edit and unit in columns 3 to 5.
            const int linha = i % 5;
            const int coluna = (i / 5) * 3;
            destino->addWidget(NovoRotulo(grupo, {}, N(e[0])), linha, coluna);
            destino->addWidget(NovoEdit(grupo, N(e[1]), 120), linha, coluna + 1);
            // The table holds the unit before the name of its label, and NovoRotulo wants the name
            // first, so the two are taken in reverse order.
            destino->addWidget(NovoRotulo(grupo, N(e[3]), N(e[2])), linha, coluna + 2);
            ++i;
        }
        auto* l = new QVBoxLayout(pagina);
        l->addWidget(grupo);
        l->addStretch(1);
    }

    // Groups of a total and three phases, four to a row.
    // The demand of imported current totals in EditDIT: EditDI is the AC demand.
    const auto gruposFases = [&](const char* nomeAba, std::initializer_list<std::array<const char*, 4>> grupos) {
        // Builds a page from rows of group name, title, edit prefix and unit. The prefix also
        // names the total's edit, except in the one case handled below.
        QWidget* pagina = aba(nomeAba);
        auto* g = new QGridLayout(pagina);
        g->setContentsMargins(4, 4, 4, 4);
        int i = 0;
        for (const auto& d : grupos) {
            // The phases still use the prefix, so this group holds EditDIT and EditDI1 to EditDI3.
            // Two edits with one name would leave it open which of them a lookup by name returns.
            const char* total = QLatin1String(d[2]) == QLatin1String("EditDI") ? "EditDIT" : d[2];
            g->addWidget(GrupoFases(pagina, d[0], QString::fromUtf8(d[1]), total, d[2], QString::fromUtf8(d[3])),
                         i / 4, i % 4);
            ++i;
        }
        // Eight groups fill rows 0 and 1; the empty third row takes up the remaining height.
        g->setRowStretch(2, 1);
    };
    gruposFases("TabSheetEnergiasDC", {{"GroupBoxEnergiaImportada", "Energia importada", "EditE", "kWh"},
                                       {"GroupBoxEnergiaExportada", "Energia exportada", "EditEE", "kWh"},
                                       {"GroupBoxEnergiaTotal", "Energia total", "EditET", "kWh"},
                                       {"GroupBoxEnergiaRede", "Energia da rede", "EditER", "kWh"},
                                       {"GroupBoxCargaImportada", "Carga importada", "EditAH", "kAh"},
                                       {"GroupBoxCargaExportada", "Carga exportada", "EditAHE", "kAh"},
                                       {"GroupBoxCargaTotal", "Carga total", "EditAHT", "kAh"},
                                       {"GroupBoxCargaRede", "Carga da rede", "EditAHR", "kAh"}});
    gruposFases("TabSheetDemandasDC", {{"GroupBoxDPI", "Demanda Potência Importada", "EditDP", "kW"},
                                       {"GroupBoxDPE", "Demanda Potência Exportada", "EditDPE", "kW"},
                                       {"GroupBoxDCI", "Demanda Corrente Importada", "EditDI", "kA"},
                                       {"GroupBoxDCE", "Demanda Corrente Exportada", "EditDIE", "kA"},
                                       {"GroupBoxMDCE", "Máx. Demanda Corrente Exp.", "EditMDIE", "kA"},
                                       {"GroupBoxMDCI", "Máx. Demanda Corrente Imp.", "EditMDI", "kA"},
                                       {"GroupBoxMDPE", "Máx. Demanda Potência Exp.", "EditMDPE", "kW"},
                                       {"GroupBoxMDPI", "Máx. Demanda Potência Imp.", "EditMDP", "kW"}});

    // Energy deltas and per-phase energies: five rows a group.
    const auto grupoEnergias = [](QWidget* pai, const char* nome, const QString& titulo,
                                  const std::array<const char*, 5>& rotulos, const std::array<const char*, 5>& edits,
                                  const std::array<const char*, 5>& unidades, const char* sufixoUnidade,
                                  const char* rotuloES = nullptr) {
        // LimpaTelaLeitura recognises these edits by depth: the edit's parent is the group and the
        // group's parent is the page. A widget put in between would keep its values from being
        // cleared.
        QGroupBox* g = Grupo(pai, nome, titulo);
        QGridLayout* l = GradeDe(g);
        // Each unit label is named after its edit: the loops write the units there.
        for (int i = 0; i < 5; ++i) {
            // "EditEADP" with the suffix "Uni" becomes "LabelEADPUni", and "EditEAP1" with "uni"
            // becomes "LabelEAP1uni". Object names are case sensitive, so the two spellings must
            // stay as they are.
            const QByteArray unidade = "Label" + QByteArray(edits[i]).mid(4) + sufixoUnidade;
            // Row 4 alone can have a named caption, and gets one when the caller passes a name for
            // it.
            Linha(l, i, i == 4 ? rotuloES : nullptr, N(rotulos[i]), edits[i], unidade.constData(), N(unidades[i]), 100);
        }
        return g;
    };
    {
        QWidget* pagina = aba("TabSheetDeltas");
        auto* g = new QGridLayout(pagina);
        g->addWidget(grupoEnergias(pagina, "GroupBoxDeltas", QStringLiteral("Deltas"),
                                   {"EAD+", "ERD+", "EAD-", "ERD-", "ESD"},
                                   {"EditEADP", "EditERDP", "EditEADN", "EditERDN", "EditESD"},
                                   {"kWh", "kVArh", "kWh", "kVArh", "kVArh"}, "Uni", "Label18"),
                     0, 0);
        // The overall group has cell 0,0, so the phases continue at f / 2 and f % 2: phase 1 goes
        // to 0,1, phase 2 to 1,0 and phase 3 to 1,1.
        for (int f = 1; f <= 3; ++f) {
            const QByteArray n = QByteArray::number(f);
            const QByteArray nome = "GroupBoxDeltas" + n + "Tavik";
            // The names are built into arrays that live until the end of the pass, because the
            // group builder receives bare pointers into them. Phase 2 gives the caption "EA2D+"
            // and the edit "EditEA2DP".
            const QByteArray r[5] = {"EA" + n + "D+", "ER" + n + "D+", "EA" + n + "D-", "ER" + n + "D-", "ESD" + n};
            const QByteArray e[5] = {"EditEA" + n + "DP", "EditER" + n + "DP", "EditEA" + n + "DN",
                                     "EditER" + n + "DN", "EditESD" + n};
            g->addWidget(grupoEnergias(pagina, nome.constData(), QStringLiteral("Deltas Fase %1").arg(f),
                                       {r[0].constData(), r[1].constData(), r[2].constData(), r[3].constData(),
                                        r[4].constData()},
                                       {e[0].constData(), e[1].constData(), e[2].constData(), e[3].constData(),
                                        e[4].constData()},
                                       {"kWh", "kVArh", "kWh", "kVArh", "kVArh"}, "Uni"),
                         f / 2, f % 2);
        }
        g->setRowStretch(2, 1);
        g->setColumnStretch(2, 1);
    }
    {
        QWidget* pagina = aba("TabSheetEnergiaFase");
        auto* g = new QHBoxLayout(pagina);
        for (int f = 1; f <= 3; ++f) {
            const QByteArray n = QByteArray::number(f);
            const QByteArray nome = "GroupBoxEnergiasFase" + n;
            // Here the phase number ends the edit's name, as in EditEAP3, whereas the delta page
            // has it in the middle, as in EditEA3DP.
            const QByteArray r[5] = {"EA" + n + "+", "ER" + n + "+", "EA" + n + "-", "ER" + n + "-", "ES" + n};
            const QByteArray e[5] = {"EditEAP" + n, "EditERP" + n, "EditEAN" + n, "EditERN" + n, "EditES" + n};
            g->addWidget(grupoEnergias(pagina, nome.constData(), QStringLiteral("Energias Fase %1").arg(f),
                                       {r[0].constData(), r[1].constData(), r[2].constData(), r[3].constData(),
                                        r[4].constData()},
                                       {e[0].constData(), e[1].constData(), e[2].constData(), e[3].constData(),
                                        e[4].constData()},
                                       {"kWh", "kVArh", "kWh", "kVArh", "VAh"}, "uni"),
                         0, Qt::AlignTop);
        }
        g->addStretch(1);
    }

    // Inputs and outputs.
    {
        QWidget* pagina = aba("TabSheetEntradasSaidas");
        auto* g = new QGridLayout(pagina);
        QGroupBox* ea = Grupo(pagina, "GroupBoxEA", QStringLiteral("Entradas Analógicas"));
        QGridLayout* gea = GradeDe(ea);
        // Both inputs start with the same unit and range text; those labels are named so that they
        // can be rewritten for the kind of input.
        for (int i = 1; i <= 2; ++i) {
            gea->addWidget(NovoRotulo(ea, {}, QStringLiteral("EA%1").arg(i)), i - 1, 0);
            gea->addWidget(NovoEdit(ea, QStringLiteral("EditEA%1").arg(i), 90), i - 1, 1);
            gea->addWidget(NovoRotulo(ea, QStringLiteral("LabelAna%1Uni").arg(i), QStringLiteral("  mA")), i - 1, 2);
            gea->addWidget(NovoRotulo(ea, QStringLiteral("LabelTipoEA%1").arg(i), QStringLiteral("0 - 1mA")), i - 1, 3);
        }
        // Spans two columns so that the wider analogue group does not widen the first counter
        // group below it.
        g->addWidget(ea, 0, 0, 1, 2);
        for (int i = 1; i <= 3; ++i) {
            // The number in these names ties a group to its request: ButtonEDP2Reset, for
            // instance, is the button that LigarBotoes connects to the flag ZerarEDP2.
            QGroupBox* edp = new QGroupBox(QStringLiteral(" EDP-%1 ").arg(i), pagina);
            edp->setObjectName(QStringLiteral("GroupBoxEDP%1").arg(i));
            QGridLayout* l = GradeDe(edp);
            l->addWidget(NovoRotulo(edp, QStringLiteral("LabelEDP%1Estado").arg(i), QStringLiteral("Estado:")), 0, 0);
            l->addWidget(NovoEdit(edp, QStringLiteral("EditEDP%1Estado").arg(i), 80), 0, 1);
            l->addWidget(NovoRotulo(edp, QStringLiteral("LabelEDP%1Cont").arg(i), QStringLiteral("Contador:")), 1, 0);
            l->addWidget(NovoEdit(edp, QStringLiteral("EditEDP%1Cont").arg(i), 80), 1, 1);
            auto* b = new QPushButton(QStringLiteral("Zerar"), edp);
            b->setObjectName(QStringLiteral("ButtonEDP%1Reset").arg(i));
            l->addWidget(b, 2, 1);
            g->addWidget(edp, 1, i - 1);
        }
        QGroupBox* largura = Grupo(pagina, "GroupBoxLargura", QStringLiteral("Largura do pulso (Segundos)"));
        QGridLayout* gl = GradeDe(largura);
        for (int i = 1; i <= 3; ++i) {
            gl->addWidget(NovoRotulo(largura, QStringLiteral("LabelPulsoEDP%1").arg(i), QStringLiteral("EDP-%1").arg(i)),
                          i - 1, 0);
            gl->addWidget(NovoEdit(largura, QStringLiteral("EditEDP%1Pulso").arg(i), 80), i - 1, 1);
        }
        g->addWidget(largura, 1, 3);
        for (int i = 1; i <= 2; ++i) {
            QGroupBox* sd = new QGroupBox(QStringLiteral(" SD-%1 ").arg(i), pagina);
            sd->setObjectName(QStringLiteral("GroupBoxSD%1").arg(i));
            QGridLayout* l = GradeDe(sd);
            l->addWidget(NovoRotulo(sd, QStringLiteral("LabelSD%1Estado").arg(i), QStringLiteral("Estado:")), 0, 0);
            // The state edit covers the two columns that the on and off buttons below it use.
            l->addWidget(NovoEdit(sd, QStringLiteral("EditSD%1Estado").arg(i), 80), 0, 1, 1, 2);
            auto* ligar = new QPushButton(QStringLiteral("Ligar"), sd);
            ligar->setObjectName(QStringLiteral("ButtonSD%1Ligar").arg(i));
            auto* desligar = new QPushButton(QStringLiteral("Desligar"), sd);
            desligar->setObjectName(QStringLiteral("ButtonSD%1Desligar").arg(i));
            l->addWidget(ligar, 1, 1);
            l->addWidget(desligar, 1, 2);
            g->addWidget(sd, 2, i - 1);
        }
        g->setRowStretch(3, 1);
        g->setColumnStretch(4, 1);
    }

    // Alarms, supervision flags, generator set, motor status.
    {
        QWidget* pagina = aba("TabSheetOutros");
        // A grid of two by two groups, with the spare room in row 2 and column 2.
        auto* g = new QGridLayout(pagina);
        QGroupBox* alarmes = Grupo(pagina, "GroupBoxAlarmes", QStringLiteral("Alarme"));
        QGridLayout* ga = GradeDe(alarmes);
        const char* const formas[][3] = {{"ShapeUFN", "LabelFN", "F/N"},
                                         {"ShapeUFF", "LabelFF", "F/F"},
                                         {"ShapeAl1", "LabelAl1", "Al. 1"},
                                         {"ShapeAl2", "LabelAl2", "Al. 2"}};
        int i = 0;
        for (const auto& f : formas) {
            auto* s = new TShape(alarmes);
            // Found later as a plain QWidget and cast to TShape without a check, so the names used
            // for shapes must belong to shapes.
            s->setObjectName(N(f[0]));
            ga->addWidget(s, 0, i, Qt::AlignCenter);
            QLabel* r = NovoRotulo(alarmes, N(f[1]), N(f[2]));
            r->setAlignment(Qt::AlignCenter);
            ga->addWidget(r, 1, i);
            ++i;
        }
        auto* ver = new QPushButton(QStringLiteral("Ver"), alarmes);
        ver->setObjectName(QStringLiteral("BitBtnAlarmes"));
        Dica(ver, QStringLiteral("Ver alarmes|Visualiza alarmes do dispositivo"));
        ga->addWidget(ver, 2, 0, 1, 4);
        g->addWidget(alarmes, 0, 0, Qt::AlignTop);

        QGroupBox* supervisao = Grupo(pagina, "GroupBoxSupervisao", QStringLiteral("Supervisão"));
        QGridLayout* gs = GradeDe(supervisao);
        const char* const caixas[][2] = {{"CheckBoxSobU", "Sobretensão"},    {"CheckBoxSubU", "Subtensão"},
                                         {"CheckBoxSobF", "Sobrefreqüência"}, {"CheckBoxSubF", "Subfreqüência"},
                                         {"CheckBoxSobI", "Sobrecorrente"},   {"CheckBoxSobC", "Sobrecarga"}};
        i = 0;
        for (const auto& c : caixas) {
            auto* caixa = new QCheckBox(QString::fromUtf8(c[1]), supervisao);
            caixa->setObjectName(N(c[0]));
            // The device reports these; the operator does not tick them.
            caixa->setAttribute(Qt::WA_TransparentForMouseEvents);
            // Without focus the space key cannot change the box either; it stays enabled, so it is
            // not drawn greyed.
            caixa->setFocusPolicy(Qt::NoFocus);
            // Fills column by column, three to each: entry 4, CheckBoxSobI, goes to row 1, column
            // 1, so an over-limit and its under-limit stand one above the other.
            gs->addWidget(caixa, i % 3, i / 3);
            ++i;
        }
        g->addWidget(supervisao, 0, 1, Qt::AlignTop);

        QGroupBox* gmg = Grupo(pagina, "GroupBoxGMG", QStringLiteral("GMG"));
        QGridLayout* gg = GradeDe(gmg);
        Linha(gg, 0, "LabelHorasGMG", QStringLiteral("Operação"), "EditHorasGMG", "LabelHorasGMGUni",
              QStringLiteral("horas"), 90);
        gg->addWidget(NovoRotulo(gmg, QStringLiteral("LabelPartidasGMG"), QStringLiteral("Partidas")), 1, 0);
        gg->addWidget(NovoEdit(gmg, QStringLiteral("EditPartidasGMG"), 90), 1, 1);
        g->addWidget(gmg, 1, 0, Qt::AlignTop);

        QGroupBox* dravik = Grupo(pagina, "GroupBoxDravik", QStringLiteral("Motor Status"));
        QGridLayout* gd = GradeDe(dravik);
        auto* forma = new TShape(dravik);
        forma->setObjectName(QStringLiteral("Shape"));
        // Black is the colour at rest, and LimpaTelaLeitura puts it back.
        forma->DefinirCor(0x000000);
        gd->addWidget(forma, 0, 0);
        gd->addWidget(NovoRotulo(dravik, {}, QStringLiteral("Mode")), 0, 1);
        QLineEdit* modo = NovoEdit(dravik, QStringLiteral("EditModo"), 120);
        modo->setAlignment(Qt::AlignLeft);
        gd->addWidget(modo, 0, 2);
        QLineEdit* status = NovoEdit(dravik, QStringLiteral("EditStatus"), 200);
        status->setAlignment(Qt::AlignLeft);
        gd->addWidget(status, 1, 1, 1, 2);
        auto* log = new QToolButton(dravik);
        log->setObjectName(QStringLiteral("SpeedButtonDravikLog"));
        log->setText(QStringLiteral("LOG"));
        // The button stays pressed after a click; FormClose releases it for the next showing.
        log->setCheckable(true);
        gd->addWidget(log, 0, 3);
        g->addWidget(dravik, 1, 1, Qt::AlignTop);
        g->setRowStretch(2, 1);
        g->setColumnStretch(2, 1);
    }

    // Hour meters of the three loads.
    {
        QWidget* pagina = aba("TabSheetHorimetro");
        auto* g = new QHBoxLayout(pagina);
        for (int i = 1; i <= 3; ++i) {
            // The first load's controls have no number: EditHorimetro, then EditHorimetro2 and
            // EditHorimetro3. Code that builds these names has to follow the same rule.
            const QString sufixo = i == 1 ? QString() : QString::number(i);
            auto* grupo = new QGroupBox(QStringLiteral("Carga %1").arg(i), pagina);
            grupo->setObjectName(QStringLiteral("GroupBoxHorimetro") + sufixo);
            QGridLayout* l = GradeDe(grupo);
            l->addWidget(NovoRotulo(grupo, {}, QStringLiteral("Horímetro:")), 0, 0);
            l->addWidget(NovoEdit(grupo, QStringLiteral("EditHorimetro") + sufixo, 110), 0, 1);
            l->addWidget(NovoRotulo(grupo, {}, QStringLiteral("Status da carga %1:").arg(i)), 1, 0);
            l->addWidget(NovoEdit(grupo, QStringLiteral("EditCarga") + sufixo, 110), 1, 1);
            auto* zerar = new QToolButton(grupo);
            zerar->setObjectName(QStringLiteral("SpeedButtonZerarHorimetro") + sufixo);
            zerar->setText(QStringLiteral("Zerar"));
            l->addWidget(zerar, 2, 1);
            g->addWidget(grupo, 0, Qt::AlignTop);
        }
        g->addStretch(1);
    }

    // Partial consumption.
    {
        QWidget* pagina = aba("TabSheetConsumo");
        auto* g = new QGridLayout(pagina);
        for (int i = 1; i <= 3; ++i) {
            g->addWidget(NovoRotulo(pagina, QStringLiteral("LabelValorParcial%1").arg(i),
                                    QStringLiteral("Valor parcial grandeza %1").arg(i)),
                         i - 1, 0);
            QLabel* nome = NovoRotulo(pagina, QStringLiteral("LabelG%1Consumo").arg(i), QStringLiteral("Grandeza %1").arg(i));
            // The caption's text changes with the quantity, and the minimum width keeps the edit
            // beside it from jumping. The unit label, which is also cleared, has one for the same
            // reason.
            nome->setMinimumWidth(80);
            g->addWidget(nome, i - 1, 1);
            g->addWidget(NovoEdit(pagina, QStringLiteral("EditConsumoParcial%1").arg(i), 120), i - 1, 2);
            QLabel* u = NovoRotulo(pagina, QStringLiteral("LabelUnitG%1Consumo").arg(i),
                                   QStringLiteral("Unidade G%1").arg(i));
            u->setMinimumWidth(70);
            g->addWidget(u, i - 1, 3);
        }
        auto* zerar = new QToolButton(pagina);
        zerar->setObjectName(QStringLiteral("sbZerarParciais"));
        zerar->setText(QStringLiteral("Zerar"));
        // Placed under the three value edits, because a single request clears the partial values
        // together.
        g->addWidget(zerar, 3, 2);
        g->setRowStretch(4, 1);
        g->setColumnStretch(4, 1);
    }

    // Status lists and signal strength.
    {
        QWidget* pagina = aba("TabSheetStatus");
        auto* g = new QGridLayout(pagina);
        // Builds one titled list. The member comes in by reference, so Controle can store the new
        // list in it directly.
        const auto lista = [&](int coluna, const QString& titulo, const char* painel, QListWidget*& membro,
                               const char* nome) {
            g->addWidget(NovoRotulo(pagina, {}, titulo), 0, coluna);
            QLabel* cabecalho = NovoRotulo(pagina, N(painel), QStringLiteral("Código - Descrição"));
            cabecalho->setFrameShape(QFrame::Panel);
            cabecalho->setFrameShadow(QFrame::Raised);
            g->addWidget(cabecalho, 1, coluna);
            plataforma::Controle(pagina, membro, nome);
            // Lets the operator look at the list without moving the keyboard focus into it.
            membro->setFocusPolicy(Qt::NoFocus);
            g->addWidget(membro, 2, coluna);
        };
        lista(0, QStringLiteral("Status Medidor"), "PanelStatus1", ListBoxStatusMedidor, "ListBoxStatusMedidor");
        lista(1, QStringLiteral("Status Módulo"), "PanelStatus2", ListBoxStatusModulo, "ListBoxStatusModulo");
        auto* rssi = new QHBoxLayout();
        rssi->addWidget(NovoRotulo(pagina, QStringLiteral("LabelRSSI"), QStringLiteral("Intensidade de sinal (RSSI)")));
        QLineEdit* e = NovoEdit(pagina, QStringLiteral("EditRSSI"), 70);
        e->setToolTip(QStringLiteral("Intensidade do sinal (RSSI)"));
        rssi->addWidget(e);
        rssi->addWidget(NovoRotulo(pagina, QStringLiteral("LabelRSSIUni"), QStringLiteral("dBm")));
        rssi->addStretch(1);
        g->addLayout(rssi, 3, 0, 1, 2);
    }

    // DC minima and maxima.
    {
        QWidget* pagina = aba("TabSheetMinMaxDC");
        auto* g = new QGridLayout(pagina);
        auto* zerar = new QToolButton(pagina);
        zerar->setObjectName(QStringLiteral("SpeedButtonZerarMinMaxDC"));
        zerar->setText(QStringLiteral("Zerar mínimos e máximos"));
        g->addWidget(zerar, 0, 0, Qt::AlignLeft);
        // The second entry is the middle part of the edit's name. With "UDC" the two groups hold
        // EditUDCmin and EditUDCmax, distinct from EditUDC on the page of present values.
        const char* const grandezas[][4] = {{"U", "UDC", "V", "LabelUniDCU"},    {"I", "IDC", "A", "LabelUniDCI"},
                                            {"I1", "I1DC", "A", "LabelUniI1DC"}, {"I2", "I2DC", "A", "LabelUniI2DC"},
                                            {"I3", "I3DC", "A", "LabelUniI3DC"}, {"P", "PDC", "W", "LabelUniDCP"},
                                            {"P1", "P1DC", "W", "LabelUniP1DC"}, {"P2", "P2DC", "W", "LabelUniP2DC"},
                                            {"P3", "P3DC", "W", "LabelUniP3DC"}, {"P-", "PNDC", "W", "LabelUniDCPN"}};
        int coluna = 0;
        // Both groups come from one table, so a quantity added to it appears under the minima and
        // the maxima alike.
        for (const auto& [nome, titulo, sufixo] : {std::tuple{"GroupBox2", "Mínimos", "min"},
                                                     std::tuple{"GroupBox3", "Máximos", "max"}}) {
            QGroupBox* grupo = Grupo(pagina, nome, QString::fromUtf8(titulo));
            QGridLayout* l = GradeDe(grupo);
            int i = 0;
            for (const auto& q : grandezas) {
                l->addWidget(NovoRotulo(grupo, {}, N(q[0])), i % 5, (i / 5) * 3);
                l->addWidget(NovoEdit(grupo, QStringLiteral("Edit%1%2").arg(N(q[1]), N(sufixo)), 100), i % 5,
                             (i / 5) * 3 + 1);
                // The unit labels take the same suffix, as in LabelUniDCUmin, so a unit can differ
                // between the minimum and the maximum of a quantity.
                l->addWidget(NovoRotulo(grupo, N(q[3]) + N(sufixo), N(q[2])), i % 5, (i / 5) * 3 + 2);
                ++i;
            }
            g->addWidget(grupo, 1, coluna++, Qt::AlignTop);
        }
        g->setRowStretch(2, 1);
        g->setColumnStretch(2, 1);
    }

    // AC minima and maxima.
    {
        QWidget* pagina = aba("TabSheetMinMaxAC");
        auto* g = new QHBoxLayout(pagina);
        // The side's name goes into the names of the group, the edits and the units, which gives
        // two sets of controls that differ in "Min" and "Max".
        for (const char* lado : {"Min", "Max"}) {
            auto* grupo = new QGroupBox(N(lado) == QLatin1String("Min") ? QStringLiteral("Mínimos") : QStringLiteral("Máximos"),
                                        pagina);
            grupo->setObjectName(QStringLiteral("GroupBox%1AC").arg(N(lado)));
            QGridLayout* l = GradeDe(grupo);
            l->setVerticalSpacing(1);
            l->setHorizontalSpacing(2);
            // A row is either numbered through its prefix or has a single edit named by unico; in
            // the second case prefixo is null and must not be read.
            struct LinhaMM {
                const char* rotulo;
                const char* prefixo;
                int primeira, ultima;
                const char* unico = nullptr;   // a one-edit row: its name after Min/Max
                const char* unidade = nullptr;
                bool nomeada = false;          // the unit label is named: readers write it, reports read it
            };
            const LinhaMM linhas[] = {
                {"U", "UFN", 0, 3, nullptr, "V", true},         {"I", "I", 0, 3, nullptr, "A", true},
                {"In", nullptr, 0, 0, "INeutro", "A", true},    {"U", "UFF", 1, 3, nullptr, "V", true},
                {"P", "P", 0, 3, nullptr, "W", true},           {"Q", "Q", 0, 3, nullptr, "VAr", true},
                {"S", "S", 0, 3, nullptr, "VA", true},          {"FP", "PF", 0, 3},
                {"THD U", "THDU", 1, 3, nullptr, "%"},          {"THD I", "THDI", 1, 3, nullptr, "%"},
                {"F", nullptr, 0, 0, "Freq", "Hz", true},       {"U Máx", nullptr, 0, 0, "Umax"},
                {"I Máx", nullptr, 0, 0, "Imax"},
            };
            int r = 0;
            const char* const titulos[] = {"Trifásico", "L1", "L2", "L3"};
            // The headings stand at columns 1, 3, 5 and 7, above the edits, with the unit columns
            // between them.
            for (int k = 0; k < 4; ++k)
                l->addWidget(NovoRotulo(grupo, {}, QString::fromUtf8(titulos[k])), r, 1 + 2 * k);
            ++r;
            for (const LinhaMM& m : linhas) {
                QLabel* rot = NovoRotulo(grupo, {}, QString::fromUtf8(m.rotulo));
                l->addWidget(rot, r, 0);
                for (int k = m.primeira; k <= m.ultima; ++k) {
                    // The row "UFN" gives EditMinUFN0 to EditMinUFN3 on the left, and the row
                    // "Freq" gives the single EditMinFreq. The test of unico comes first because
                    // prefixo is null in such a row.
                    const QString sufixo = m.unico ? N(m.unico) : N(m.prefixo) + QString::number(k);
                    l->addWidget(NovoEdit(grupo, QStringLiteral("Edit%1").arg(N(lado)) + sufixo, 56), r, 1 + 2 * k);
                    if (m.unidade) {
                        // A row without nomeada gets an unnamed unit label, as the two THD rows
                        // do, since their percent sign stays the same.
                        QLabel* u = NovoRotulo(grupo, m.nomeada ? QStringLiteral("Label%1").arg(N(lado)) + sufixo : QString(),
                                               QString::fromUtf8(m.unidade));
                        // A unit may gain a prefix, as when W becomes kW; the fixed width keeps
                        // the columns in line when it does.
                        u->setFixedWidth(27);
                        l->addWidget(u, r, 2 + 2 * k);
                    }
                }
                // The hidden extremes take their caption with them.
                if (m.unico && (QLatin1String(m.unico) == QLatin1String("Umax") ||
                                QLatin1String(m.unico) == QLatin1String("Imax")))
                    rot->hide();
                ++r;
            }
            l->setRowStretch(r, 1);
            g->addWidget(grupo);
        }
    }
}

QWidget* TFormPomekLer::CriarBarraStatus() {
    auto* barra = new QFrame(this);
    barra->setObjectName(QStringLiteral("StatusBar"));
    barra->setFixedHeight(22);
    auto* l = new QHBoxLayout(barra);
    l->setContentsMargins(2, 1, 2, 1);
    l->setSpacing(2);
    // Hint or status message, connection, date and time. The four widths make 660 pixels, and with
    // the 50 of the LED panel they fit the standard window.
    const int larguras[] = {400, 150, 70, 40};
    for (int i = 0; i < 4; ++i) {
        auto* p = new QLabel(barra);
        p->setObjectName(QStringLiteral("PainelStatus%1").arg(i));
        p->setFrameShape(QFrame::Panel);
        p->setFrameShadow(QFrame::Sunken);
        p->setFixedWidth(larguras[i]);
        // The message panel keeps its left alignment, so the start of a long text stays readable.
        if (i > 0)
            p->setAlignment(Qt::AlignCenter);
        // The array has four places, the range that PainelStatus and DefinirPainelStatus check
        // against.
        paineis_[i] = p;
        l->addWidget(p);
    }
    painelLed_ = new PainelLed(this, barra);
    l->addWidget(painelLed_);
    l->addStretch(1);
    return barra;
}

// Fills the control members from the lists of names. The member's name is turned into the object
// name to search for, so the two must be spelt alike; a mismatch compiles and leaves the member
// null.
void TFormPomekLer::AcharControles() {
#define XEL_ACHAR(tipo, n) n = findChild<tipo*>(QStringLiteral(#n));
#define XEL_ACHAR_EDIT(n) XEL_ACHAR(QLineEdit, n)
#define XEL_ACHAR_ROTULO(n) XEL_ACHAR(QLabel, n)
#define XEL_ACHAR_GRUPO(n) XEL_ACHAR(QGroupBox, n)
#define XEL_ACHAR_ABA(n) XEL_ACHAR(QWidget, n)
#define XEL_ACHAR_BOTAO(n) XEL_ACHAR(QToolButton, n)
#define XEL_ACHAR_PEDIDO(n) XEL_ACHAR(QPushButton, n)
#define XEL_ACHAR_CAIXA(n) XEL_ACHAR(QCheckBox, n)
// The search is for a plain QWidget, and the static cast trusts that the name belongs to a TShape.
#define XEL_ACHAR_FORMA(n) n = static_cast<TShape*>(findChild<QWidget*>(QStringLiteral(#n)));
    // The lists declare which names exist for each kind of control; a new control needs an entry
    // there as well as its creation in one of the builder methods.
    XEL_EDITS_LEITURA(XEL_ACHAR_EDIT)
    XEL_ROTULOS_LEITURA(XEL_ACHAR_ROTULO)
    XEL_GRUPOS_LEITURA(XEL_ACHAR_GRUPO)
    XEL_ABAS_LEITURA(XEL_ACHAR_ABA)
    XEL_BOTOES_LEITURA(XEL_ACHAR_BOTAO)
    XEL_BOTOES_PEDIDO_LEITURA(XEL_ACHAR_PEDIDO)
    XEL_CAIXAS_LEITURA(XEL_ACHAR_CAIXA)
    XEL_FORMAS_LEITURA(XEL_ACHAR_FORMA)
#undef XEL_ACHAR
#undef XEL_ACHAR_EDIT
#undef XEL_ACHAR_ROTULO
#undef XEL_ACHAR_GRUPO
#undef XEL_ACHAR_ABA
#undef XEL_ACHAR_BOTAO
#undef XEL_ACHAR_PEDIDO
#undef XEL_ACHAR_CAIXA
#undef XEL_ACHAR_FORMA
}

// Connects the toolbar to its handlers and the request buttons to their flags. It runs once, from
// the constructor; a second run would make each click act twice.
void TFormPomekLer::LigarBotoes() {
    const auto ligar = [this](QAbstractButton* b, void (TFormPomekLer::*acao)()) {
        // The lambda drops the checked state that the signal carries, since the handlers take no
        // argument.
        connect(b, &QAbstractButton::clicked, this, [this, acao] { (this->*acao)(); });
    };
    // Both pictures of the switch call the same handler, which turns polling on or off according
    // to the present state.
    ligar(BOT_DESLIGADO, &TFormPomekLer::BOT_DESLIGADOClick);
    ligar(BOT_LIGADO, &TFormPomekLer::BOT_DESLIGADOClick);
    ligar(SpeedButtonPrimeiro, &TFormPomekLer::SpeedButtonPrimeiroClick);
    ligar(SpeedButtonAnterior, &TFormPomekLer::SpeedButtonAnteriorClick);
    ligar(SpeedButtonProximo, &TFormPomekLer::SpeedButtonProximoClick);
    ligar(SpeedButtonUltimo, &TFormPomekLer::SpeedButtonUltimoClick);
    ligar(SpeedButtonFechar, &TFormPomekLer::SpeedButtonFecharClick);
    ligar(SpeedButtonSalvar, &TFormPomekLer::SpeedButtonSalvarClick);
    ligar(SpeedButtonImprimir, &TFormPomekLer::SpeedButtonImprimirClick);
    ligar(SpeedButtonAlterar, &TFormPomekLer::SpeedButtonAlterarClick);
    ligar(SpeedButtonZerar, &TFormPomekLer::SpeedButtonZerarClick);
    ligar(SpeedButtonDravik, &TFormPomekLer::SpeedButtonDravikClick);
    ligar(SpeedButtonCounterDravikSoc, &TFormPomekLer::SpeedButtonCounterDravikSocClick);
    ligar(SpeedButtonDravikLog, &TFormPomekLer::SpeedButtonDravikLogClick);
    ligar(SpeedButtonDelta, &TFormPomekLer::SpeedButtonDeltaClick);
    ligar(SpeedButtonPeriodo, &TFormPomekLer::SpeedButtonPeriodoClick);
    ligar(SpeedButtonMinMax, &TFormPomekLer::SpeedButtonMinMaxClick);
    ligar(SpeedButtonSupervisao, &TFormPomekLer::SpeedButtonSupervisaoClick);
    ligar(SpeedButtonAgregAgrup, &TFormPomekLer::SpeedButtonAgregAgrupClick);
    ligar(SpeedButtonSolar, &TFormPomekLer::SpeedButtonSolarClick);
    ligar(BitBtnAlarmes, &TFormPomekLer::BitBtnAlarmesClick);

    // Request buttons only leave their request for the polling loop; the read-only login
    // asks the device for no reset.
    const std::pair<QAbstractButton*, uint8_t PedidosLeitura::*> pedidos[] = {
        {ButtonEDP1Reset, &PedidosLeitura::ZerarEDP1},
        {ButtonEDP2Reset, &PedidosLeitura::ZerarEDP2},
        {ButtonEDP3Reset, &PedidosLeitura::ZerarEDP3},
        {ButtonSD1Ligar, &PedidosLeitura::LigarSD1},
        {ButtonSD1Desligar, &PedidosLeitura::DesligarSD1},
        {ButtonSD2Ligar, &PedidosLeitura::LigarSD2},
        {ButtonSD2Desligar, &PedidosLeitura::DesligarSD2},
        {SpeedButtonZerarHorimetro, &PedidosLeitura::ZerarHorimetro1},
        {SpeedButtonZerarHorimetro2, &PedidosLeitura::ZerarHorimetro2},
        {SpeedButtonZerarHorimetro3, &PedidosLeitura::ZerarHorimetro3},
        {SpeedButtonZerarMinMaxDC, &PedidosLeitura::ZerarMinMax},
        {sbZerarParciais, &PedidosLeitura::ZerarParciais},
    };
    // The pointer to the flag is copied into each lambda, so the local table may go once this
    // method returns.
    for (const auto& [botao, campo] : pedidos)
        connect(botao, &QAbstractButton::clicked, this, [campo] {
            // Under the restricted login a click counts only where PedidoDeSaida accepts the flag.
            // Setting a flag to 1 twice is still one request, so impatient clicking does not queue
            // up more.
            if (!AcessoRestrito || PedidoDeSaida(campo))
                PedidosTelaLeitura.*campo = 1;
        });
}

// ---- Creation, showing, closing ----------------------------------------------------------------

void TFormPomekLer::FormCreate() {
    Dica(SpeedButtonPrimeiro, QStringLiteral("Primeiro|Selecionar primeiro dispositivo - [CTRL+F]"));
    Dica(SpeedButtonAnterior, QStringLiteral("Anterior|Selecionar dispositivo anterior - [CTRL+B]"));
    Dica(SpeedButtonProximo, QStringLiteral("Próximo|Selecionar próximo dispositivo - [CTRL+N]"));
    Dica(SpeedButtonUltimo, QStringLiteral("Último|Selecionar último dispositivo - [CTRL+L]"));
    Dica(SpeedButtonSalvar, QStringLiteral("Salvar|Salvar dados lidos pelo dispositivo - [CTRL+S]"));
    Dica(SpeedButtonImprimir, QStringLiteral("Imprimir|Imprimir dados lidos pelo dispositivo - [CTRL+P]"));
    Dica(SpeedButtonAlterar, QStringLiteral("Alterar|Alterar parâmetros de configuração do dispositivo - [CTRL+A]"));
    SpeedButtonDravik->setText(QStringLiteral("DravikSoC"));
    Dica(SpeedButtonDravik, QStringLiteral("Módulo DravikSoC|Lê condições do motor"));
    Dica(SpeedButtonCounterDravikSoc, QStringLiteral("Mostra os contadores de erro do DravikSoc"));
    Dica(SpeedButtonDelta, QStringLiteral("Mínimos e Máximos|Exibe os valores mínimos e máximos medidos"));
    SpeedButtonZerar->setText(QStringLiteral("Zerar"));
    Dica(SpeedButtonZerar, QStringLiteral("Zerar contadores|Zera contadores do dispositivo selecionado"));
    Dica(SpeedButtonPeriodo, QStringLiteral("Lê Energias e Demandas dos Periodos 1 e 2 | Mostra as Energias e "
                                            "Demandas Acumuladas nos Periodos 1 e 2"));
    Dica(SpeedButtonMinMax, QStringLiteral("Mostra os Minimos e Máximos das Grandezas Elétricas"));
    SpeedButtonFechar->setText(QStringLiteral("Fechar"));
    Dica(BOT_LIGADO, kDicaLigado);
    Dica(BOT_DESLIGADO, kDicaDesligado);
    CheckBoxPararErro->setChecked(false);
    CheckBoxPararErro->setToolTip(QStringLiteral("Parar a leitura quando houver erro"));
    // Starts hidden and unticked, so a reading does not stop on an error by default.
    CheckBoxPararErro->hide();
    MostrarVersao(this, QStringLiteral("- Ler"));
}

void TFormPomekLer::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    // The keys reach the window before its controls.
    qApp->installEventFilter(this);
    // Restored from minimised, or back from the solar window: the same opening goes on.
    if (!evento->spontaneous() && !plataforma::ModalAfastada(this)) {
        // Leftovers of the last showing are dropped first. A stale navigation code would make done
        // take a plain close for a move to another device.
        navegacao_.reset();
        fechamento_.reset();
        FormShow();
    }
}

// Undoes what showing set up. A hide that comes from the window system, as when the window is
// minimised, is spontaneous and leaves the filter and the clock running.
void TFormPomekLer::hideEvent(QHideEvent* evento) {
    QDialog::hideEvent(evento);
    if (!evento->spontaneous()) {
        qApp->removeEventFilter(this);
        TimerDataHora->stop();
    }
}

// Prepares a showing: old values go first, then the identity of the current device is written, and
// the layout is applied last because it depends on the model and firmware.
void TFormPomekLer::FormShow() {
    // A request left pending belongs to the device it was asked on.
    const QString dispositivo = QStringLiteral("%1|%2|%3").arg(IPAtual).arg(EnderecoAtual).arg(NSerieAtual);
    // Address, unit and serial number must all agree for a pending request to survive; one
    // difference empties the whole set.
    if (dispositivo != dispositivoAnterior_)
        PedidosTelaLeitura = {};
    dispositivoAnterior_ = dispositivo;

    LimpaTelaLeitura(this);
    for (QLineEdit* e : {EditSeqPFloat1, EditSeqPFloat2, EditSeqPFloat3, EditSeqPFloat4})
        e->clear();
    // A showing opens with the switch in its off picture, whatever the last one ended with.
    BOT_LIGADO->hide();
    BOT_DESLIGADO->show();
    TimerDataHora->start();

    // Pads to seven digits, so 1234 is shown as 0001234; a longer number is shown whole.
    EditNSerie->setText(QStringLiteral("%1").arg(NSerieAtual, 7, 10, QLatin1Char('0')));
    EditEnd->setText(IPAtual);
    EditDescr->setText(DescricaoAtual);
    EditModelo->setText(CodigoModeloImpressao(ModeloAtual, VersaoAtual));
    EditModeloNome->setText(principal::NomeModelo());
    if (ModeloVersaoHardware(ModeloAtual, FirmwareAtual))
        EditHardware->setText(principal::VersaoHardware());

    AplicarLeiaute();
}

// Works in three steps: record how the listed controls stand now, let CalcularLeiauteLeitura
// change that record for this device, then apply the outcome. A control that the rules do not
// touch therefore keeps its state.
void TFormPomekLer::AplicarLeiaute() {
    LeiauteLeitura l;
    for (const QString& nome : ControlesLeiauteLeitura()) {
        QWidget* w = findChild<QWidget*>(nome);
        if (!w)
            continue;
        EstadoControleLeitura& c = l[nome];
        // indexOf gives -1 for a widget that is not a tab page, which separates the pages from the
        // ordinary controls.
        const int aba = PageControl1->indexOf(w);
        // The visibility of a page is asked of the tab widget, since a page that is not in front
        // is hidden although its tab is there. For the others isHidden is used, because isVisible
        // would be false while the window itself is not yet shown.
        c.visivel = aba >= 0 ? PageControl1->isTabVisible(aba) : !w->isHidden();
        c.habilitado = aba >= 0 ? PageControl1->isTabEnabled(aba) : w->isEnabled();
        // A control without the property reads as false.
        c.apagado = w->property("apagado").toBool();
    }
    EntradaLeiauteLeitura e;
    e.modelo = ModeloAtual;
    e.versao = VersaoAtual;
    e.firmware = FirmwareAtual;
    // The count comes from the destination, so the source array has to be at least that long.
    std::memcpy(e.recursos, RecursosDispositivo, sizeof e.recursos);
    // A LoginNormal of 0 is the administrator login.
    e.administrador = LoginNormal == 0;
    e.acessoRestrito = AcessoRestrito != 0;
    e.tipoEA1 = TipoEntradaAnalogica1;
    e.tipoEA2 = TipoEntradaAnalogica2;
    CalcularLeiauteLeitura(l, e);

    // Applied in one place.
    for (auto it = l.controles.cbegin(); it != l.controles.cend(); ++it) {
        QWidget* w = findChild<QWidget*>(it.key());
        if (!w)
            continue;
        const EstadoControleLeitura& c = it.value();
        const int aba = PageControl1->indexOf(w);
        if (aba >= 0) {
            // A page is shown and enabled through its tab, and the continue keeps it from
            // setVisible below, which would upset the stacking of the pages.
            PageControl1->setTabVisible(aba, c.visivel);
            PageControl1->setTabEnabled(aba, c.habilitado);
            continue;
        }
        w->setVisible(c.visivel);
        w->setEnabled(c.habilitado);
        // Null for anything but an edit, and then the colour step is skipped.
        auto* edit = qobject_cast<QLineEdit*>(w);
        // Only the edits the rules switch on and off change colour.
        if (edit && (c.apagado || edit->property("apagado").isValid())) {
            // Once set, the property stays valid, so a later layout that no longer greys this edit
            // still gets here and restores its colour.
            edit->setProperty("apagado", c.apagado);
            QPalette p = edit->palette();
            // The colour comes from the window's palette, as the edit's own base colour may
            // already be the grey one.
            p.setColor(QPalette::Base, palette().color(c.apagado ? QPalette::Button : QPalette::Base));
            edit->setPalette(p);
        }
    }
    for (auto it = l.textos.cbegin(); it != l.textos.cend(); ++it)
        if (auto* r = findChild<QLabel*>(it.key()))
            r->setText(it.value());
    // The optional results are applied when the rules supply them. A width of 600 would put
    // "Fechar" at 540.
    if (l.largura) {
        setFixedWidth(*l.largura);
        // "Fechar" keeps its distance from the right edge, so a narrower view does not cut it off.
        SpeedButtonFechar->move(*l.largura - kMargemFechar, SpeedButtonFechar->y());
    }
    if (l.esquerdaMinMax)
        SpeedButtonMinMax->move(*l.esquerdaMinMax, SpeedButtonMinMax->y());
    // An unset scale leaves the former one, which a zero written here would destroy.
    if (l.escalaEA1)
        EscalaEA1 = *l.escalaEA1;
    if (l.escalaEA2)
        EscalaEA2 = *l.escalaEA2;
    // Chosen after the tabs have been shown and hidden, so the selection falls among the tabs this
    // device has.
    if (QWidget* pagina = findChild<QWidget*>(l.paginaAtiva))
        PageControl1->setCurrentWidget(pagina);
    if (!l.completo)
        return;   // the newer families' own layout routines take over from here

    EditINeutro->clear();
    // Written here for the complete layout; the neutral current just above needs its own clearing
    // because LimpaTelaLeitura keeps it.
    EditIA->setText(QString::number(IAAtual));
    LimpaTelaLeitura(this);
    // No event is processed while the window opens: the timers started here fire once the
    // window is shown.
    UltimoEnderecoValido = EnderecoAtual;
    // Copies the main window's connection text once; later changes arrive through the subscription
    // made in the constructor.
    DefinirPainelStatus(1, principal::PainelStatus(1));
    if (l.iniciarAlertaFirmware)
        principal::IniciarAlertaFirmware();
    if (l.iniciarTimer1)
        Timer1->start();
}

// Keeps the motor module window in front when the operator comes back to this one.
void TFormPomekLer::FormActivate() {
    if (Visivel(FormDravik))
        FormDravik->raise();
}

void TFormPomekLer::changeEvent(QEvent* evento) {
    QDialog::changeEvent(evento);
    // The event also arrives when the window loses activation, hence the second test.
    if (evento->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

// Ends a showing from done. The stored solar device is dropped first, so SolarFechado finds
// nothing if it runs while that window closes, and returns before it would bring this one back.
void TFormPomekLer::FormClose() {
    // The solar window belongs to this showing: it goes with it, and does not bring it back.
    dispositivoSolar_.reset();
    FecharJanela(FormSolar);
    // Checks visibility before it closes the window, so nothing is closed twice.
    if (Visivel(FormAlarmes))
        FormAlarmes->close();
    if (Visivel(FormLeituraLog))
        FormLeituraLog->close();
    FecharJanela(FormDravikSocContadorErro);
    FecharJanela(FormMinMax);
    // The side windows that command this device go with its showing too: left open, they
    // would still show it while the next device is read, or the main window selects another.
    // The motor module stays open: its device commands grey until it shows the next device.
    for (QWidget* w : {static_cast<QWidget*>(FormMinMax_NG.Existente()),
                       static_cast<QWidget*>(FormMinMax_Harm.Existente()),
                       static_cast<QWidget*>(FormSPV_Alarmes.Existente()),
                       static_cast<QWidget*>(FormAgrupAgreg.Existente()), static_cast<QWidget*>(FormDelta.Existente()),
                       static_cast<QWidget*>(FormPeriodo.Existente())})
        FecharJanela(w);
    // From here on the window stands as a fresh showing expects it: clock stopped, switch in the
    // off picture and polling marked as off.
    TimerDataHora->stop();
    BOT_LIGADO->hide();
    BOT_DESLIGADO->show();
    ComunicacaoDesligada = 1;
    SpeedButtonDravikLog->setChecked(false);
    SemReordenar = 85;
}

void TFormPomekLer::closeEvent(QCloseEvent* evento) {
    // Aside for the solar window it is hidden, yet its showing is open: it closes as a shown
    // window does.
    if (plataforma::ModalAfastada(this)) {
        // QDialog::closeEvent rejects a visible dialog but not a hidden one, so reject is called
        // directly to reach done.
        evento->accept();
        reject();
        return;
    }
    QDialog::closeEvent(evento);
}

void TFormPomekLer::done(int resultado) {
    // Only a navigation button of this showing goes on to another device; every other ending
    // (Escape, the close box, "Fechar", the program) leaves the reading loop and brings the
    // main window back, whatever code an earlier navigation, the menu's device choice or the
    // switched-off communication left behind.
    const bool navegacao = navegacao_.has_value();
    // Takes the code and empties the field in one step, so it serves one closing. Without a code
    // the result is kLeituraSair.
    const int32_t codigo = std::exchange(navegacao_, std::nullopt).value_or(kLeituraSair);
    fechamento_ = codigo;
    // Set before the side windows are closed, so a loop that looks at the run state meanwhile
    // already sees the end.
    EstadoLeitura = codigo;
    // The next device's view opens where this one is, whatever its width, so that the
    // navigation buttons stay under the mouse; a new reading opens centred again.
    if (navegacao)
        move(pos());
    else
        setAttribute(Qt::WA_Moved, false);
    // The order is side windows, main window, then this dialog: the main window is back on screen
    // before the modal state ends, and QDialog::done itself runs from the function passed to
    // EncerrarModal.
    FormClose();
    principal::Mostrar();
    plataforma::EncerrarModal(this, [this, resultado] { QDialog::done(resultado); });
}

// ---- Hints, status bar, keys -----------------------------------------------------------------

bool TFormPomekLer::event(QEvent* evento) {
    // A control's long hint arrives here as a status tip event. Returning true ends its way up, so
    // a parent window does not show it as well.
    if (evento->type() == QEvent::StatusTip) {
        MostrarDicaLeitura(static_cast<QStatusTipEvent*>(evento)->tip());
        return true;
    }
    return QDialog::event(evento);
}

void TFormPomekLer::MostrarDicaLeitura(const QString& dica) { DefinirPainelStatus(0, dica); }

// A number outside 0 to 3 gives an empty text, and DefinirPainelStatus ignores it, so a wrong
// panel number does no damage.
QString TFormPomekLer::PainelStatus(int painel) const {
    return painel >= 0 && painel < 4 ? paineis_[painel]->text() : QString();
}

void TFormPomekLer::DefinirPainelStatus(int painel, const QString& texto) {
    if (painel >= 0 && painel < 4)
        paineis_[painel]->setText(texto);
}

// The filter sits on the application and sees events of other windows too, so the widget's window
// is checked first. Keys are watched and not swallowed: the control with the focus still receives
// them.
bool TFormPomekLer::eventFilter(QObject* objeto, QEvent* evento) {
    const QEvent::Type tipo = evento->type();
    if ((tipo == QEvent::KeyPress || tipo == QEvent::KeyRelease) && objeto->isWidgetType() &&
        static_cast<QWidget*>(objeto)->window() == this) {
        // Each key once: where it is delivered first (the focus widget, else the window); the
        // parents it may be passed on to do not see it again.
        QWidget* foco = QApplication::focusWidget();
        // With the focus inside this window the focused widget counts; otherwise the key has to be
        // delivered to the window itself.
        const bool primeiro = foco && foco->window() == this ? objeto == foco : objeto == this;
        if (primeiro) {
            const auto* tecla = static_cast<QKeyEvent*>(evento);
            if (tipo == QEvent::KeyPress)
                FormKeyDown(tecla->key());
            else
                FormKeyUp(tecla->key());
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

// The Ctrl shortcuts call the same methods as the buttons. The state comes from an earlier Ctrl
// key event, so Ctrl has to go down before the letter.
void TFormPomekLer::FormKeyDown(int tecla) {
    if (CtrlPressionado == 1) {
        switch (tecla) {
        case Qt::Key_A:
            // A shortcut does not pass through the button, so a button switched off by the layout
            // must be asked here.
            if (SpeedButtonAlterar->isEnabled())
                SpeedButtonAlterarClick();
            break;
        case Qt::Key_B: SpeedButtonAnteriorClick(); break;
        case Qt::Key_F: SpeedButtonPrimeiroClick(); break;
        case Qt::Key_L: SpeedButtonUltimoClick(); break;
        case Qt::Key_N: SpeedButtonProximoClick(); break;
        // The same handler as the switch, so the key turns polling on as well as off.
        case Qt::Key_O: BOT_DESLIGADOClick(); break;
        case Qt::Key_P: SpeedButtonImprimirClick(); break;
        case Qt::Key_S: SpeedButtonSalvarClick(); break;
        default: break;
        }
    }
    // Stands after the switch so that the key that sets the state is not itself taken for a
    // shortcut.
    if (tecla == Qt::Key_Control)
        CtrlPressionado = 1;
}

void TFormPomekLer::FormKeyUp(int tecla) {
    if (tecla == Qt::Key_Control)
        CtrlPressionado = 0;
}

void TFormPomekLer::TimerDataHoraTimer() {
    // The time is taken once, so the date and the clock cannot fall on different sides of
    // midnight.
    const QDateTime agora = plataforma::AgoraPC();
    DefinirPainelStatus(2, agora.toString(QStringLiteral("dd/MM/yy")));
    DefinirPainelStatus(3, agora.toString(QStringLiteral("hh:mm")));
}

void TFormPomekLer::Timer1Timer() {
    // Turns the repeating timer into a single delayed call.
    Timer1->stop();
    // The record choice of the grouping window starts with the THD groups of both quantities.
    QDialog* j = FormSelReg_THDHarmonicos;
    QCheckBox* todos = Filho<QCheckBox>(j, "CheckBoxMarcarTodos");
    if (todos)
        todos->setChecked(false);
    for (const char* n : {"CheckBoxTHDAgrupamento", "CheckBoxTHDs", "CheckBoxFase1U", "CheckBoxFase2U",
                          "CheckBoxFase3U", "CheckBoxFase1I", "CheckBoxFase2I", "CheckBoxFase3I"})
        if (QCheckBox* c = Filho<QCheckBox>(j, n))
            c->setChecked(true);
    // Read after the boxes above have been ticked, and applied to the nine aggregation boxes of
    // three intervals and three phases.
    const bool marcar = todos && todos->isChecked();
    for (const char* tipo : {"Ciclos", "10min", "2h"})
        for (int f = 1; f <= 3; ++f) {
            // Builds names such as CheckBoxAgregCiclosFase1U; a box that is not found is passed
            // over.
            const QByteArray nome = QByteArray("CheckBoxAgreg") + tipo + "Fase" + QByteArray::number(f) + "U";
            if (QCheckBox* c = Filho<QCheckBox>(j, nome.constData()))
                c->setChecked(marcar);
        }
}

// Runs inside a paint of the LED panel. The bar is 22 high with margins of 1, so the panel has 20:
// the picture goes to x = 2 and y = 0 - 1 + (20 - 16) / 2 = 1.
void TFormPomekLer::StatusBarDrawPanel(const QRect& retangulo) {
    PosicaoLed = QPoint(retangulo.left() + 2, retangulo.top() - 1 + (retangulo.height() - 16) / 2);
    // A redraw of the panel is one blink; it is being painted, so nothing is pumped here.
    EstadoPiscaLed ^= 1;
    // The state has just flipped, so this draws green on 1 and red on 0, using the same pair of
    // pictures as PiscaLedStatus.
    imagemLed_ = ImageList[EstadoPiscaLed == 1 ? 1 : 0];
}

// repaint draws before it returns, with the flag telling paintEvent not to count a blink. A hidden
// panel is not painted at all, so the flag is cleared again here; otherwise it would swallow the
// next genuine redraw.
void TFormPomekLer::DefinirImagemLed(const QPixmap& imagem) {
    imagemLed_ = imagem;
    painelLed_->pintarSemPiscar = true;
    painelLed_->repaint();
    painelLed_->pintarSemPiscar = false;
}

// ---- Commands ---------------------------------------------------------------------------------

void TFormPomekLer::MostrarAoLado(QDialog* janela) {
    // What it commands is for the device this window shows now, also when it was already open
    // (the motor module's, left open across a change, shows no Show event).
    MostrarParaODispositivo(janela);
}

// Shared by the four navigation buttons, with the exit code telling which device comes next. The
// closing at the end leads to done, which picks the code up.
void TFormPomekLer::Navegar(int estado) {
    // The operator has asked for another device: a click still waiting in a window that goes
    // with this one is not carried out, and is answered so.
    const QScopedValueRollback emNavegacao(navegando, true);
    // A loop of a window beside this one (the motor module's "Read") is of the device left:
    // it stops first, so that the move is not held up behind it.
    PararLacoNaLinha();
    // Closed while the navigation mark is set, so that FecharJanela passes it on; a window outside
    // this list goes in FormClose, which still runs under the same mark.
    for (QWidget* w : {static_cast<QWidget*>(FormDelta), static_cast<QWidget*>(FormMinMax),
                       static_cast<QWidget*>(FormDravikSocContadorErro), static_cast<QWidget*>(FormPeriodo),
                       static_cast<QWidget*>(FormLeituraLog)})
        FecharJanela(w);
    // Has to be set before close, because done uses its presence to tell a navigation from a plain
    // ending.
    navegacao_ = estado;
    // A running loop sees the code at its next check.
    EstadoLeitura = estado;
    close();
}

void TFormPomekLer::SpeedButtonPrimeiroClick() { Navegar(kLeituraPrimeiro); }
void TFormPomekLer::SpeedButtonAnteriorClick() { Navegar(kLeituraAnterior); }
void TFormPomekLer::SpeedButtonProximoClick() { Navegar(kLeituraProximo); }
void TFormPomekLer::SpeedButtonUltimoClick() { Navegar(kLeituraUltimo); }

// Leaves for the main window. With no navigation code set, done arrives at the same exit code as
// the one written here.
void TFormPomekLer::SpeedButtonFecharClick() {
    EstadoLeitura = kLeituraSair;
    // A polling loop sees the code before the window goes.
    if (ComunicacaoDesligada == 0)
        plataforma::ProcessarEventos();
    for (QWidget* w : {static_cast<QWidget*>(FormPeriodo), static_cast<QWidget*>(FormLeituraLog),
                       static_cast<QWidget*>(FormDravikSocContadorErro), static_cast<QWidget*>(FormMinMax),
                       static_cast<QWidget*>(FormDelta), static_cast<QWidget*>(FormAgrupAgreg)})
        FecharJanela(w);
    close();
    principal::Mostrar();
}

// Changes the display alone: the caller sets ComunicacaoDesligada. The LED call with flag 0 shows
// red and also lets waiting events run, so the window's state may have changed on return.
void TFormPomekLer::MostrarChaveDesligada() {
    BOT_LIGADO->hide();
    BOT_DESLIGADO->show();
    Dica(BOT_DESLIGADO, kDicaDesligado);
    PiscaLedStatus(this, 0);
}

// The counterpart of MostrarChaveDesligada; it does not touch the LED, which PiscaLedStatus
// drives.
void TFormPomekLer::MostrarChaveLigada() {
    BOT_LIGADO->show();
    BOT_DESLIGADO->hide();
    Dica(BOT_LIGADO, kDicaLigado);
}

// The work is done by a function set from elsewhere; while none is set the button does nothing.
// Printing follows the same pattern.
void TFormPomekLer::SpeedButtonSalvarClick() {
    if (SalvarLeitura)
        SalvarLeitura();
}

void TFormPomekLer::SpeedButtonImprimirClick() {
    if (ImprimirLeitura)
        ImprimirLeitura();
}

void TFormPomekLer::SpeedButtonAlterarClick() {
    // The read-only login changes nothing on the device.
    if (AcessoRestrito)
        return;
    // The change ends the window: a polling loop stops first, as the switch stops it, so the
    // switch shows what is true and a click on it cannot start a loop inside this one.
    if (ComunicacaoDesligada == 0)
        BOT_DESLIGADOClick();
    // Set as well when polling was already off, so the state is the same on both ways here.
    ComunicacaoDesligada = 1;
    // The command may run later, when this window could be gone; the guarded pointer then reads
    // null and the command gives up.
    QPointer<TFormPomekLer> janela(this);
    // Opens the programming window once the loop has returned.
    ExecutarComando([janela] {
        if (!janela)
            return;
        if (!SocketAtivo()) {
            // With no active socket the unit address is asked for by serial number and stored in
            // the current device. A result of 0 or less means that nothing answered: the operator
            // is told and the programming window stays shut.
            const int32_t confirmado = LerEnderecoPorSerie(static_cast<uint32_t>(NSerieAtual));
            AtualizarAtual([confirmado](Dispositivo& d) { d.EnderecoCadastro = confirmado; });
            if (EnderecoCadastro <= 0) {
                plataforma::Mensagem(janela, QStringLiteral("Atenção"),
                                     QStringLiteral("Dispositivo desconectado, verifique alimentação ou comunicação!"),
                                     plataforma::Icone::Aviso);
                return;
            }
        }
        principal::AlterarParametros();
        // Tested again because the window may have been destroyed while the programming window was
        // open.
        if (!janela)
            return;
        // Refreshes the identity fields from the possibly changed device before closing, and the
        // close then ends this showing through done.
        janela->FormShow();
        janela->close();
    }, SpeedButtonAlterar);
}

void TFormPomekLer::SpeedButtonZerarClick() {
    if (AcessoRestrito)
        return;
    // DC meters have a reset window of their own. The cast gives both branches one type, and the
    // guarded pointer is tested again when the action finally runs.
    QPointer<QDialog> janela(ModeloLumbraDC(ModeloAtual) ? static_cast<QDialog*>(FormZerarDC) : FormZerarUm);
    if (!janela)
        return;
    // A modal window: between two requests of a running loop, which goes on once it has closed;
    // its own buttons talk to the device at once meanwhile.
    ExecutarEntreRequisicoes(
        [janela] {
            if (janela)
                plataforma::MostrarModal(janela);
        },
        SpeedButtonZerar);
}

// Opens the motor module window and then acts by login: the normal login starts the module's own
// loop, the administrator login stops this window's polling, and a normal login whose loop is
// already running gets the window and nothing else.
void TFormPomekLer::SpeedButtonDravikClick() {
    MostrarAoLado(FormDravik);
    // Lets the new window be drawn before the decisions below, which may start a loop.
    plataforma::ProcessarEventos();
    // Its loop already polls: the window is brought up, nothing more.
    if (FormDravik && FormDravik->LeituraEmCurso)
        return;
    // A loop of this window in progress rules out a second one, since both would use the same line
    // to the meter.
    if (LoginNormal == 1 && EstadoLeitura != kLeituraEmLaco) {
        LimpaTelaLeitura(this);
        // The module window polls until it is stopped, closed or a read fails: a loop, so it
        // starts once every command beneath has returned.
        ExecutarComando([] { LacoStatusDravik(FormDravik); }, SpeedButtonDravik);
    } else if (LoginNormal == 0) {
        // The module window reads alone: a running loop stops.
        EstadoLeitura = kLeituraSemComunicacao;
        ComunicacaoDesligada = 1;
        BOT_DESLIGADO->show();
        Dica(BOT_DESLIGADO, kDicaDesligado);
        BOT_LIGADO->hide();
    }
}

void TFormPomekLer::SpeedButtonCounterDravikSocClick() {
    if (!FormDravikSocContadorErro)
        return;
    // Emptied before the window appears, so counters read from an earlier device are not taken for
    // this one's.
    for (QLineEdit* e : FormDravikSocContadorErro->Contadores())
        e->clear();
    MostrarAoLado(FormDravikSocContadorErro);
}

void TFormPomekLer::SpeedButtonDravikLogClick() {
    if (FormLeituraLog) {
        // Both texts become a blank, so nothing of an earlier log is left when the window opens.
        FormLeituraLog->RichEditLogPA01->setPlainText(QStringLiteral(" "));
        FormLeituraLog->DefinirPainelStatus(QStringLiteral(" "));
    }
    MostrarAoLado(FormLeituraLog);
}

void TFormPomekLer::SpeedButtonDeltaClick() {
    // Asks for new extremes even when there is no delta window to show them.
    ReiniciarMinMaxPC = 1;
    if (!FormDelta)
        return;
    // The old figures go before the window appears; the period window is opened in the same way.
    FormDelta->LimparValores();
    MostrarAoLado(FormDelta);
}

void TFormPomekLer::SpeedButtonPeriodoClick() {
    if (!FormPeriodo)
        return;
    FormPeriodo->LimparValoresAbertura();
    MostrarAoLado(FormPeriodo);
}

void TFormPomekLer::SpeedButtonMinMaxClick() {
    // The newer analysers have their own minima and maxima window; the cast brings both choices to
    // one type.
    MostrarAoLado(ModeloAnalisadorNG(ModeloAtual) ? static_cast<QDialog*>(FormMinMax_NG) : FormMinMax);
}

void TFormPomekLer::SpeedButtonSupervisaoClick() {
    if (ModeloAnalisadorNG(ModeloAtual))
        return;
    // The edits and boxes are looked up by name in that window, and a missing one is passed over.
    QDialog* j = FormSPV_Alarmes;
    for (const char* n : {"EditSPV_Alm_Operacao", "EditSPV_Alm_Partidas", "EditStatusRL1", "EditStatusRL2",
                          "EditStatusALM1", "EditStatusALM2"})
        if (QLineEdit* e = Filho<QLineEdit>(j, n))
            e->clear();
    for (int alarme = 1; alarme <= 2; ++alarme)
        for (int i = 1; i <= 12; ++i) {
            // Two alarms of twelve conditions give ALM1_1 to ALM2_12. The text names the box and
            // is also its neutral caption, put back here in place of one written earlier.
            const QString texto = QStringLiteral("ALM%1_%2").arg(alarme).arg(i);
            if (QCheckBox* c = j ? j->findChild<QCheckBox*>(QStringLiteral("CheckBox") + texto) : nullptr) {
                c->setChecked(false);
                c->setText(texto);
            }
        }
    MostrarAoLado(j);
}

void TFormPomekLer::SpeedButtonAgregAgrupClick() { MostrarAoLado(FormAgrupAgreg); }

// Puts this window aside without closing it. The device is noted first, so that SolarFechado can
// tell whether the showing it returns to is still the same one.
void TFormPomekLer::SpeedButtonSolarClick() {
    if (!FormSolar)
        return;
    // This window steps aside while the solar window is open: its showing and its loop go on.
    dispositivoSolar_ = dispositivoAnterior_;
    plataforma::AfastarModal(this);
    plataforma::MostrarNaFrente(FormSolar);
}

void TFormPomekLer::SolarFechado() {
    // The note is used up here, so a second call finds it empty and does nothing.
    const std::optional<QString> dispositivo = std::exchange(dispositivoSolar_, std::nullopt);
    if (!dispositivo || !plataforma::ModalAfastada(this) || *dispositivo != dispositivoAnterior_)
        return;
    plataforma::TrazerModal(this);
    // Hiding the window stopped the clock, and coming back from being put aside does not run
    // FormShow, which would start it.
    TimerDataHora->start();
}

void TFormPomekLer::BitBtnAlarmesClick() { MostrarAoLado(FormAlarmes); }

// ---- Helpers of the loops ---------------------------------------------------------------------

void LimpaTelaLeitura(TFormPomekLer* j) {
    if (!j)
        return;
// The edit lists are shared with the header, so an edit added to one of the three lists used below
// is cleared without a change here.
#define XEL_LIMPAR(n) j->n->clear();
    XEL_EDITS_GRADE(XEL_LIMPAR)
    XEL_EDITS_ENERGIA_DEMANDA(XEL_LIMPAR)
    XEL_EDITS_MINMAX_AC(XEL_LIMPAR)
#undef XEL_LIMPAR
    for (QLineEdit* e : {j->EditVersao, j->EditPartidas, j->EditModo, j->EditStatus, j->EditEA1, j->EditEA2,
                         j->EditTP, j->EditTC, j->EditKE, j->EditTL, j->EditTI, j->EditHorimetro, j->EditCarga,
                         j->EditHorimetro2, j->EditCarga2, j->EditHorimetro3, j->EditCarga3, j->EditConsumoParcial1,
                         j->EditConsumoParcial2, j->EditConsumoParcial3})
        e->clear();
    // The deltas and the per-phase energies.
    for (QLineEdit* e : j->findChildren<QLineEdit*>())
        if (e->parentWidget() && (e->parentWidget()->parentWidget() == j->TabSheetDeltas ||
                                  e->parentWidget()->parentWidget() == j->TabSheetEnergiaFase))
            e->clear();
    j->LabelCodErro->clear();
    for (QLabel* l : {j->LabelUnitG1Consumo, j->LabelUnitG2Consumo, j->LabelUnitG3Consumo})
        l->clear();
    // The captions go back to their neutral texts, because a blank one would leave the row
    // unexplained.
    j->LabelG1Consumo->setText(QStringLiteral("Grandeza 1"));
    j->LabelG2Consumo->setText(QStringLiteral("Grandeza 2"));
    j->LabelG3Consumo->setText(QStringLiteral("Grandeza 3"));
    j->ListBoxStatusMedidor->clear();
    j->ListBoxStatusModulo->clear();
    j->Shape->DefinirCor(0x000000);
    // The neutral current keeps its value.
}

// The common end of a failed request: switch and flags go to off, the operator hears and sees the
// error, and the run state then tells the loop to leave.
void ErroComunicacao(TFormPomekLer* j, int codigo) {
    if (!j)
        return;
    j->MostrarChaveDesligada();
    // Set before the message appears, so that code running meanwhile already finds polling off.
    ComunicacaoDesligada = 1;
    j->DefinirPainelStatus(0, QStringLiteral("STATUS: Erro de comunicação"));
    // Without this the module window would count as still polling, and its button would refuse to
    // start the loop again.
    if (FormDravik)
        FormDravik->LeituraEmCurso = 0;
    plataforma::Bip();
    MostrarErro(codigo);
    EstadoLeitura = kLeituraSair;
    j->LabelCodErro->setText(QStringLiteral("ERRO %1").arg(codigo));
    // Under the normal login the motor window goes too; under the administrator login it stays
    // open.
    if (Visivel(FormDravik) && LoginNormal == 1)
        FormDravik->close();
}

// Updates an index's extremes and writes value, minimum and maximum side by side. With the
// first-value mark set, the readings 10, 12 and 9 leave a minimum of 9 and a maximum of 12.
void MostraValorMinMax(TFormPomekLer*, float valor, int indice, int coluna, int linha) {
    // An index outside the arrays is ignored as a whole, the grid included.
    if (indice < 0 || indice >= kIndicesMinMax)
        return;
    if (PrimeiroMinMax[indice] == 1) {
        MinimoPC[indice] = valor;
        MaximoPC[indice] = valor;
        PrimeiroMinMax[indice] = 0;
    }
    if (valor > MaximoPC[indice])
        MaximoPC[indice] = valor;
    // A value that does not compare (NaN) also replaces the minimum.
    if (!(valor >= MinimoPC[indice]))
        MinimoPC[indice] = valor;
    // The extremes are already stored at this point, so they go on growing while there is no
    // window to show them.
    if (!FormDelta)
        return;
    TStringGrid* grade = FormDelta->StringGrid;
    // The caller's column takes the present value, and the next two the minimum and the maximum.
    grade->SetCells(coluna, linha, TextoDecimal(valor, 3));
    grade->SetCells(coluna + 1, linha, TextoDecimal(MinimoPC[indice], 3));
    grade->SetCells(coluna + 2, linha, TextoDecimal(MaximoPC[indice], 3));
}

// A blink per call: flag 1 alternates green and red, and another flag shows red each time although
// the state still flips.
void PiscaLedStatus(TFormPomekLer* j, int flag) {
    if (!j)
        return;
    EstadoPiscaLed ^= 1;
    const bool verde = flag == 1 && EstadoPiscaLed == 1;
    // Goes through DefinirImagemLed so that the drawing does not flip the state a second time.
    j->DefinirImagemLed(j->ImageList[verde ? 1 : 0]);
    // The module window's LEDs follow while it is the active window.
    if (flag == 1 && FormDravik.Existente() && FormDravik->isActiveWindow()) {
        FormDravik->ImageLedVermelho->setVisible(verde);
        FormDravik->ImageLedVerde->setVisible(!verde);
    }
    // Clicks and timers run inside this call. A loop that blinks the LED has to look at the run
    // state afterwards, since the operator may have closed the window or moved on.
    plataforma::ProcessarEventos();
}

// Decodes the six registers without touching a window. Bytes 0 to 3 and 4 to 7 are two floats, 8
// and 9 a number with its low byte first, 10 and 11 single bytes.
RelacoesTelaLeitura DecodificarRelacoesTelaLeitura(const uint8_t* b, int modelo) {
    RelacoesTelaLeitura r;
    // As every window shows a ratio the meter holds: empty when its two decimals would not give
    // it back.
    r.TP = TextoRelacao(LerFloatBruto(b));
    r.TC = TextoRelacao(LerFloatBruto(b + 4));
    // This model supplies the two ratios alone, so the other fields stay empty.
    if (modelo == 68)
        return r;
    // Low byte 16 and high byte 39 give 16 + 256 * 39 = 10000.
    r.KE = QString::number(b[8] + 256 * b[9]);
    r.tl = b[10];
    r.TL = QString::number(b[10]);
    // A value above 60 is shown as 15, so 75 becomes 15, except on model 114, which shows the byte
    // as it is.
    int ti = b[11];
    if (modelo != 114 && ti > 60)
        ti = 15;
    r.TI = QString::number(ti);
    return r;
}

// Reads the ratios of the current device into the window. A failed read leaves the edits as they
// are and reports nothing.
void LeRelacoesTelaLeitura(TFormPomekLer* j) {
    if (!j)
        return;
    uint8_t bloco[256] = {};
    // The start of the block moves with model and version, so the offset is added to the base
    // register.
    const int registro = 40001 + DeslocamentoRegistros(ModeloAtual, VersaoAtual);
    // Six registers make twelve bytes, well within the buffer; a result of 0 or less means there
    // is nothing to decode.
    if (LerHoldingRegisters(static_cast<uint8_t>(EnderecoCadastro), registro, 6, bloco, sizeof bloco) <= 0)
        return;
    const RelacoesTelaLeitura r = DecodificarRelacoesTelaLeitura(bloco, ModeloAtual);
    j->EditTP->setText(r.TP);
    j->EditTC->setText(r.TC);
    // The decoder left the remaining fields empty for this model, and stopping here also keeps an
    // undecoded connection type out of the device record.
    if (ModeloAtual == 68)
        return;
    j->EditKE->setText(r.KE);
    j->EditTL->setText(r.TL);
    // The connection type goes into the current device's record as a number as well, so later code
    // need not parse the edit.
    AtualizarAtual([&r](Dispositivo& d) { d.TipoLigacao = r.tl; });
    j->EditTI->setText(r.TI);
}

#include "moc_PomekLer.cpp"
