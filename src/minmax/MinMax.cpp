/*
 * Builds the classic minima and maxima window in code, fits it to the current device each time it
 * is shown, and saves, prints or resets what it displays. The constructor creates both columns
 * with named controls, then fills the member pointers by looking those names up; the classic
 * reader finds its boxes by the same names, so a renamed control breaks both links. Every show
 * goes through FormShow, which picks a layout from the shared device state, moves and hides
 * groups, and empties the boxes for the next reading. Saving and printing take their data from the
 * window and not from the device, while the reset sends a command.
 */
#include "minmax/MinMax.h"

#include "core/Exportacao.h"
#include "core/Cfg.h"
#include "core/DispositivoAtual.h"
#include "core/Password.h"
#include "core/Requisicoes.h"
#include "minmax/TextoMinMax.h"
#include "platform/ArquivoTexto.h"
#include "platform/Controles.h"
#include "platform/Dialogos.h"
#include "reports/imprime.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QStyle>
#include <QToolButton>

#include <algorithm>

// LeMinMax works through this instance: it reads only while the window is visible and closes it
// when the model is not one it handles.
plataforma::Instancia<TFormMinMax> FormMinMax;

namespace {

// Needed for texts with accents held in plain char arrays, such as "Trifásico", which a Latin-1
// conversion would garble.
QString U8(const char* t) { return QString::fromUtf8(t); }

// An empty name gives a plain label for fixed captions; a name is needed only where the text or
// visibility is changed later. The size is adjusted last, once the text is set.
QLabel* Rotulo(QWidget* pai, const QByteArray& nome, const QString& texto, int x, int y) {
    auto* r = nome.isEmpty() ? new QLabel(texto, pai) : plataforma::Controle<QLabel>(pai, nome.constData(), texto);
    r->move(x, y);
    r->adjustSize();
    return r;
}

// A value box with its unit label to its right (none when both the name and the unit are empty).
QLineEdit* Celula(QWidget* pai, const QByteArray& edit, const QByteArray& rotulo, const QString& unidade, int x, int y) {
    auto* e = plataforma::Controle<QLineEdit>(pai, edit.constData());
    e->setGeometry(x, y, 57, 21);
    // Display only: the operator can neither edit nor focus a value.
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    e->setTextMargins(0, 0, 0, 0);
    // Bold, a pixel smaller than the window's text, so "-999,999" fits the 57-pixel box.
    QFont f = e->font();
    f.setBold(true);
    f.setPixelSize(9);
    e->setFont(f);
    // Power factors pass both empty and get no label; THD cells pass only the unit and get an
    // unnamed "%" label.
    if (!rotulo.isEmpty() || !unidade.isEmpty()) {
        // The label starts 3 pixels after the 57-pixel box and is fixed at 27 wide, since its text
        // can later grow from "V" to a prefixed unit. In the first of four columns it covers 96 to
        // 122, just before the next box at 124.
        QLabel* r = Rotulo(pai, rotulo, unidade, x + 60, y + 4);
        r->resize(27, r->height());
    }
    return e;
}

// Children are placed relative to the group, so FormShow can move a whole block by moving its
// group alone.
QGroupBox* Grupo(QWidget* pai, QByteArray nome, const QString& legenda, int x, int y, int l, int a) {
    auto* g = plataforma::Controle<QGroupBox>(pai, nome.constData());
    g->setTitle(legenda);
    g->setGeometry(x, y, l, a);
    return g;
}

// Left edges inside a group: four columns for the three-phase value and L1 to L3, three for the
// THD and frequency groups.
constexpr int kColunas4[] = {36, 124, 212, 300};
constexpr int kColunas3[] = {36, 172, 300};

// Joins prefix, side and quantity, adding the number only when k is not negative: ("Edit", "Max",
// "UFN", 0) gives EditMaxUFN0, ("Edit", "", "INeutro") gives EditINeutro.
QByteArray Nome(const char* a, const char* lado, const char* b, int k = -1) {
    QByteArray n = QByteArray(a) + lado + b;
    if (k >= 0)
        n += QByteArray::number(k);
    return n;
}

} // namespace

TFormMinMax::TFormMinMax(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormMinMax"));
    setWindowTitle(QStringLiteral("Mínimos e Máximos"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    QFont fonte(QStringLiteral("DejaVu Sans"));
    fonte.setPixelSize(10);
    setFont(fonte);
    resize(804, 597);
    // Both columns must exist before the lookups further down, which would otherwise leave the
    // member pointers null.
    CriarColuna(false);
    CriarColuna(true);

    // Sets the member pointer through the reference, so each button can be used right after its
    // call.
    const auto botao = [this](QToolButton*& b, const char* nome, int x, int y, int l) {
        b = plataforma::Controle<QToolButton>(this, nome);
        b->setGeometry(x, y, l, 28);
        b->setAutoRaise(true);
    };
    botao(SpeedButtonSalvar, "SpeedButtonSalvar", 112, 565, 28);
    botao(SpeedButtonImprimir, "SpeedButtonImprimir", 155, 565, 28);
    botao(SpeedButtonZerar, "SpeedButtonZerar", 320, 562, 73);
    botao(SpeedButtonFechar, "SpeedButtonFechar", 416, 562, 73);
    SpeedButtonZerar->setAutoRaise(false);
    SpeedButtonFechar->setAutoRaise(false);
    SpeedButtonSalvar->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    SpeedButtonImprimir->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    SpeedButtonSalvar->setToolTip(QStringLiteral("Salvar"));
    SpeedButtonSalvar->setStatusTip(QStringLiteral("Salvar dados lidos pelo dispositivo - [CTRL+S]"));
    SpeedButtonImprimir->setToolTip(QStringLiteral("Imprimir"));
    SpeedButtonImprimir->setStatusTip(QStringLiteral("Imprimir dados lidos pelo dispositivo - [CTRL+P]"));
    connect(SpeedButtonSalvar, &QToolButton::clicked, this,
            EntreRequisicoes(this, &TFormMinMax::SpeedButtonSalvarClick, SpeedButtonSalvar));
    // The printout's header may ask the device (a tagged analyser's tag).
    connect(SpeedButtonImprimir, &QToolButton::clicked, this,
            EntreRequisicoes(this, &TFormMinMax::SpeedButtonImprimirClick, SpeedButtonImprimir));
    // Connected directly, because the handler itself puts the command off until no request is
    // running.
    connect(SpeedButtonZerar, &QToolButton::clicked, this, &TFormMinMax::SpeedButtonZerarClick);
    connect(SpeedButtonFechar, &QToolButton::clicked, this, &TFormMinMax::SpeedButtonFecharClick);

// The member's name is also the object name searched for, so one token keeps both in step. A name
// in the lists without a matching control gives a null pointer, and FormShow and EditsValores use
// these pointers unchecked.
#define XEL_MM_ACHAR(tipo, n) n = findChild<tipo*>(QStringLiteral(#n));
#define XEL_MM_ACHAR_EDIT(n) XEL_MM_ACHAR(QLineEdit, n)
#define XEL_MM_ACHAR_ROTULO(n) XEL_MM_ACHAR(QLabel, n)
#define XEL_MM_ACHAR_GRUPO(n) XEL_MM_ACHAR(QGroupBox, n)
    XEL_MINMAX_EDITS(XEL_MM_ACHAR_EDIT)
    XEL_MINMAX_ROTULOS(XEL_MM_ACHAR_ROTULO)
    XEL_MINMAX_GRUPOS(XEL_MM_ACHAR_GRUPO)
#undef XEL_MM_ACHAR_EDIT
#undef XEL_MM_ACHAR_ROTULO
#undef XEL_MM_ACHAR_GRUPO
#undef XEL_MM_ACHAR
    FormCreate();
}

TFormMinMax::~TFormMinMax() = default;

// Builds one side with the same code for both, differing in names, title and left edge (8 or 408).
// All groups are created whatever the device; FormShow decides which of them are seen.
void TFormMinMax::CriarColuna(bool maximos) {
    const char* e = maximos ? "Max" : "";       // the U and I names
    const char* l = maximos ? "Max" : "Min";    // the other names
    const int x0 = maximos ? 408 : 8;
    const QString titulo = maximos ? U8("Máximos") : U8("Mínimos");

    // Voltages and currents.
    QGroupBox* g = Grupo(this, Nome("GroupBoxMedicao", l, ""), titulo + QStringLiteral(" U e I"), x0, 5, 393, 124);
    const char* const cabecalhos[] = {"Trifásico", "L1 / L12", "L2 / L23", "L3 / L31"};
    // Column 0 holds the three-phase values UFN0 and I0, columns 1 to 3 the phases.
    for (int k = 0; k < 4; ++k) {
        Rotulo(g, {}, U8(cabecalhos[k]), kColunas4[k], 16);
        Celula(g, Nome("Edit", e, "UFN", k), Nome("Label", e, "UFN", k), QStringLiteral("V"), kColunas4[k], 32);
        Celula(g, Nome("Edit", e, "I", k), Nome("Label", e, "I", k), QStringLiteral("A"), kColunas4[k], 56);
    }
    Rotulo(g, {}, QStringLiteral("U:"), 8, 36);
    Rotulo(g, {}, QStringLiteral("I:"), 8, 60);
    // These two label names do not follow the pattern Nome builds, so they are written out.
    Rotulo(g, maximos ? "LabelINmax" : "LabelIN", QStringLiteral("In:"), 8, 84);
    Celula(g, Nome("Edit", e, "INeutro"), Nome("Label", e, "INeutro"), QStringLiteral("A"), kColunas4[0], 80);
    const char* const linhas[] = {"L12", "L23", "L31"};
    // Starts at 1 so that each line voltage stands under its phase column: UFF1 (L12) at 124, UFF3
    // (L31) at 300.
    for (int k = 1; k <= 3; ++k) {
        Rotulo(g, {}, U8(linhas[k - 1]), kColunas4[k], 82);
        Celula(g, Nome("Edit", e, "UFF", k), Nome("Label", e, "UFF", k), QStringLiteral("V"), kColunas4[k], 96);
    }
    Rotulo(g, {}, QStringLiteral("U:"), 8, 100);

    // Powers and power factors.
    g = Grupo(this, Nome("GroupBoxMedicao", l, "PQS"), titulo + QStringLiteral(" P, Q e S"), x0, 133, 393, 132);
    const char* const fases[] = {"Trifásico", "L1", "L2", "L3"};
    struct LinhaPQS {
        const char* rotulo;
        const char* nome;
        const char* unidade;
    };
    // The null unit marks the power factors, which get neither a unit text nor a named unit label.
    const LinhaPQS pqs[] = {{"P:", "P", "W"}, {"Q:", "Q", "VAr"}, {"S:", "S", "VA"}, {"FP:", "PF", nullptr}};
    for (int r = 0; r < 4; ++r) {
        // Rows are 24 pixels apart: P at 32, Q at 56, S at 80 and the power factors at 104.
        const int y = 32 + 24 * r;
        Rotulo(g, {}, U8(pqs[r].rotulo), 8, y + 4);
        for (int k = 0; k < 4; ++k) {
            // The phase headings are added during the first row only; otherwise four copies would
            // lie on top of each other.
            if (r == 0)
                Rotulo(g, {}, U8(fases[k]), kColunas4[k], 16);
            const bool unidade = pqs[r].unidade != nullptr;
            Celula(g, Nome("Edit", l, pqs[r].nome, k), unidade ? Nome("Label", l, pqs[r].nome, k) : QByteArray(),
                   unidade ? U8(pqs[r].unidade) : QString(), kColunas4[k], y);
        }
    }

    // Total harmonic distortion.
    g = Grupo(this, Nome("GroupBoxMedicao", l, "THD"), titulo + QStringLiteral(" THD U e I"), x0, 269, 393, 84);
    for (int k = 0; k < 3; ++k) {
        Rotulo(g, {}, QStringLiteral("L%1").arg(k + 1), kColunas3[k], 16);
        Celula(g, Nome("Edit", l, "THDU", k + 1), {}, QStringLiteral("%"), kColunas3[k], 32);
        Celula(g, Nome("Edit", l, "THDI", k + 1), {}, QStringLiteral("%"), kColunas3[k], 56);
    }
    Rotulo(g, {}, QStringLiteral("U:"), 8, 36);
    Rotulo(g, {}, QStringLiteral("I:"), 8, 60);

    // Frequency and the two further cells, hidden at design.
    g = Grupo(this, Nome("GroupBoxMedicao", l, "UIFreq"), maximos ? U8("Máximos Freq") : U8("Mínimo Freq"), x0, 357,
              393, 68);
    // Each row holds the name part, the caption and the unit. FormShow reuses the last two cells
    // for further frequencies, whatever their names say.
    const char* const celulas[][3] = {{"Freq", "Freq", "Hz"}, {"Umax", "UMáx", "V"}, {"Imax", "IMáx", "A"}};
    for (int k = 0; k < 3; ++k) {
        Rotulo(g, Nome("Label", l, "Grandeza", k + 1), U8(celulas[k][1]), kColunas3[k], 16);
        QLineEdit* c = Celula(g, Nome("Edit", l, celulas[k][0]), Nome("Label", l, celulas[k][0]), U8(celulas[k][2]),
                              kColunas3[k], 32);
        if (k > 0) {
            c->hide();
            // Celula returns only the box, so the caption and the unit label are fetched by name
            // in order to hide them too.
            g->findChild<QLabel*>(QString::fromLatin1(Nome("Label", l, "Grandeza", k + 1)))->hide();
            g->findChild<QLabel*>(QString::fromLatin1(Nome("Label", l, celulas[k][0])))->hide();
        }
    }

    // Energies and demands: hidden at design and never shown.
    struct LinhaED {
        const char* rotulo;
        const char* nome;
        const char* unidade;
    };
    const LinhaED energias[] = {
        {"EA+:", "EAP", "kWh"}, {"EA-:", "EAN", "kWh"}, {"ER+:", "ERP", "kVArh"}, {"ER-:", "ERN", "kVArh"}};
    const LinhaED demandas[] = {{"DA:", "DA", "kW"}, {"DAMáx:", "DAM", "kW"}, {"DS:", "DS", "kVA"}, {"DSMáx:", "DSM", "kVA"}};
    for (int bloco = 0; bloco < 2; ++bloco) {
        const bool energia = bloco == 0;
        g = Grupo(this, Nome("GroupBoxMedicao", l, energia ? "Energia" : "Demanda"),
                  titulo + (energia ? QStringLiteral(" Energia ") : QStringLiteral(" Demanda")),
                  (maximos ? 408 : 8) + (energia ? 0 : 208), 432, 185, 121);
        for (int r = 0; r < 4; ++r) {
            const LinhaED& d = energia ? energias[r] : demandas[r];
            Rotulo(g, {}, U8(d.rotulo), 8, 22 + 24 * r);
            // These unit labels end in "uni", as in LabelMinEAPuni, unlike those of the measured
            // quantities.
            Celula(g, Nome("Edit", l, d.nome), Nome("Label", l, d.nome, -1) + "uni", U8(d.unidade), 60, 18 + 24 * r);
        }
        g->hide();
    }
}

// Sets the button texts and a provisional size; FormShow sets the size actually used.
void TFormMinMax::FormCreate() {
    SpeedButtonFechar->setText(QStringLiteral("Fechar"));
    SpeedButtonZerar->setText(QStringLiteral("Zerar"));
    resize(600, 600);
}

// Picks the layout, the first match winning. The compact test comes first and accepts either the
// arguments or the registry entry of the given address. Model 145 with firmware 30 and version 255
// is compact; with firmware 29 it falls through to the complete layout, unless the registry entry
// matches.
LeiauteMinMax EscolherLeiauteMinMax(int modelo, int versao, int firmware, int enderecoAtual) {
    const RegistroDispositivo& r = RegistroDisp(enderecoAtual);
    const bool classico = modelo == 145 || modelo == 146;
    if ((classico && firmware >= 30 && versao == 255) ||
        ((r.Modelo == 145 || r.Modelo == 146) && r.Firmware >= 10 && r.Versao == 18))
        return LeiauteMinMax::Compacto;
    if (modelo == 208)
        return LeiauteMinMax::Freq208;
    if (modelo == 176)
        return LeiauteMinMax::Freq176;
    if (modelo == 240)
        return LeiauteMinMax::Modelo240;
    return LeiauteMinMax::Completo;
}

// The layout is applied before the base class handles the event, so size and visible groups are
// already set at that point.
void TFormMinMax::showEvent(QShowEvent* evento) {
    FormShow();
    QDialog::showEvent(evento);
}

// The same window serves one device after another, so each property that varies is set in both
// directions and nothing remains of the previous layout.
void TFormMinMax::FormShow() {
    const LeiauteMinMax leiaute = EscolherLeiauteMinMax(ModeloAtual, VersaoAtual, FirmwareAtual, EnderecoAtual);
    const bool compacto = leiaute == LeiauteMinMax::Compacto;
    // These two layouts show a frequency per phase, using the boxes named Umax and Imax for FB and
    // FC.
    const bool porFase = leiaute == LeiauteMinMax::Freq208 || leiaute == LeiauteMinMax::Freq176;
    const bool m240 = leiaute == LeiauteMinMax::Modelo240;

    for (bool maximos : {false, true}) {
        const int x = maximos ? 408 : 8;
        const auto grupo = [this](const char* l, const char* nome) {
            return findChild<QGroupBox*>(QString::fromLatin1(Nome("GroupBoxMedicao", l, nome)));
        };
        const char* l = maximos ? "Max" : "Min";
        // In the compact layout the maxima go under the minima: the first group ends at 5 + 124 =
        // 129 and the second starts at 141. Otherwise they stand side by side.
        grupo(l, "")->move(compacto ? 8 : x, compacto && maximos ? 141 : 5);
        QGroupBox* pqs = grupo(l, "PQS");
        QGroupBox* thd = grupo(l, "THD");
        QGroupBox* freq = grupo(l, "UIFreq");
        pqs->move(x, 133);
        pqs->setVisible(!compacto);
        thd->move(x, 269);
        // The model 208 and 240 layouts and the compact one have no THD group.
        thd->setVisible(leiaute == LeiauteMinMax::Freq176 || leiaute == LeiauteMinMax::Completo);
        // Where the THD group is hidden in a wide window, the frequency group moves up into its
        // place at 269.
        const bool freqAlta = leiaute == LeiauteMinMax::Freq208 || m240;
        freq->move(x, freqAlta ? 269 : 357);
        freq->setVisible(!compacto);

        // The frequency cells: three frequencies per phase, or the design's one frequency.
        const char* const nomes[] = {"Freq", "Umax", "Imax"};
        const char* const legendas[] = {porFase ? "FA" : "Freq", porFase ? "FB" : "UMáx", porFase ? "FC" : "IMáx"};
        const char* const unidades[] = {"Hz", porFase ? "Hz" : "V", porFase ? "Hz" : "A"};
        for (int k = 0; k < 3; ++k) {
            auto* legenda = freq->findChild<QLabel*>(QString::fromLatin1(Nome("Label", l, "Grandeza", k + 1)));
            auto* unidade = freq->findChild<QLabel*>(QString::fromLatin1(Nome("Label", l, nomes[k])));
            auto* valor = freq->findChild<QLineEdit*>(QString::fromLatin1(Nome("Edit", l, nomes[k])));
            legenda->setText(U8(legendas[k]));
            legenda->adjustSize();
            // The first frequency cell stays visible in its group; only the second and third
            // depend on the layout.
            if (k > 0) {
                unidade->setText(U8(unidades[k]));
                legenda->setVisible(porFase);
                unidade->setVisible(porFase);
                valor->setVisible(porFase);
                // EditsValores leaves these two boxes out, so the clearing at the end of FormShow
                // does not reach them.
                if (porFase)
                    valor->clear();
            }
        }

        // The neutral current: model 240 has none.
        for (QWidget* w : {static_cast<QWidget*>(maximos ? LabelINmax : LabelIN),
                           static_cast<QWidget*>(maximos ? EditMaxINeutro : EditINeutro),
                           static_cast<QWidget*>(maximos ? LabelMaxINeutro : LabelINeutro)})
            w->setVisible(!m240);
        grupo(l, "Energia")->hide();
        grupo(l, "Demanda")->hide();
    }

    // Top of the button row, below the lowest visible group: the frequency group ends at 357 + 68
    // = 425 in the full layout and at 337 for model 240, the compact maxima at 265.
    int topo = 434;
    if (compacto) {
        resize(416, 362);
        topo = 290;
    } else if (m240) {
        resize(812, 430);
        topo = 357;
    } else {
        resize(812, 507);
    }
    // In the narrow window the save and print buttons move left of "Zerar", which would cover them.
    SpeedButtonSalvar->move(compacto ? 40 : 112, topo);
    SpeedButtonImprimir->move(compacto ? 76 : 155, topo);
    SpeedButtonZerar->move(compacto ? 120 : 312, topo);
    SpeedButtonFechar->move(compacto ? 216 : 424, topo);
    // Disabled for the read-only level; the click handler checks the level again, as it can change
    // while the window is open.
    SpeedButtonZerar->setEnabled(AcessoRestrito == 0);

    // Empties the previous device's values, so that blank boxes mean nothing has been read since
    // the window was shown.
    for (QLineEdit* e : EditsValores())
        e->clear();
}

// The 35 boxes of each side that count as readings. FormShow clears them and saving tests them for
// content, so a new box belongs here too. The Umax and Imax boxes and the hidden energies and
// demands are not included.
QList<QLineEdit*> TFormMinMax::EditsValores() const {
    return {EditUFN0, EditUFN1, EditUFN2, EditUFN3, EditUFF1, EditUFF2, EditUFF3, EditI0, EditI1, EditI2, EditI3,
             EditINeutro, EditMinP0, EditMinP1, EditMinP2, EditMinP3, EditMinQ0, EditMinQ1, EditMinQ2, EditMinQ3,
             EditMinS0, EditMinS1, EditMinS2, EditMinS3, EditMinPF0, EditMinPF1, EditMinPF2, EditMinPF3,
             EditMinTHDU1, EditMinTHDU2, EditMinTHDU3, EditMinTHDI1, EditMinTHDI2, EditMinTHDI3, EditMinFreq,
             EditMaxUFN0, EditMaxUFN1, EditMaxUFN2, EditMaxUFN3, EditMaxUFF1, EditMaxUFF2, EditMaxUFF3, EditMaxI0,
             EditMaxI1, EditMaxI2, EditMaxI3, EditMaxINeutro, EditMaxP0, EditMaxP1, EditMaxP2, EditMaxP3, EditMaxQ0,
             EditMaxQ1, EditMaxQ2, EditMaxQ3, EditMaxS0, EditMaxS1, EditMaxS2, EditMaxS3, EditMaxPF0, EditMaxPF1,
             EditMaxPF2, EditMaxPF3, EditMaxTHDU1, EditMaxTHDU2, EditMaxTHDU3, EditMaxTHDI1, EditMaxTHDI2,
             EditMaxTHDI3, EditMaxFreq};
}

void TFormMinMax::SpeedButtonZerarClick() {
    // The read-only level writes nothing to the device.
    if (AcessoRestrito)
        return;
    // A click during a wait of the reading loop runs once that request has ended.
    QPointer<TFormMinMax> janela(this);
    // The window is held weakly, because the command may run after it has been destroyed.
    ExecutarQuandoLivre([janela] {
        // Checked again at the time of sending, since the access level may have changed during the
        // wait.
        if (janela && AcessoRestrito == 0)
            EnviarZerarMinMax(janela);
    }, SpeedButtonZerar);
}

// Sends the reset command, writing 1 to coil 53, and returns true only when the device confirmed
// it. `umaTentativa` selects the single request instead of EscreverCoil. Any other outcome is
// reported to the operator here, so callers need no message of their own.
bool EnviarZerarMinMax(QWidget* janela, bool umaTentativa) {
    // The parent may be closed while the command is under way; the weak pointer then becomes null
    // instead of dangling.
    const QPointer<QWidget> pai(janela);
    // Starts as a failure, so an invalid address, for which nothing is sent, reaches the same
    // message as a silent device.
    int32_t r = kSemResposta;
    {
        // Every attempt goes out, whatever window the operator leaves meanwhile.
        const ComandoDoOperador comando;
        // No unit id after a cancelled selection: nothing to send, the reset failed.
        if (EnderecoValido(EnderecoAtual)) {
            const auto u = static_cast<uint8_t>(EnderecoAtual);
            r = umaTentativa ? ReqEscreverCoil(u, 53, 1) : EscreverCoil(u, 53, 1);
        }
    }
    if (r == kFeito)
        return true;
    // Puts the normal cursor back before the message opens. By now the command's scope has ended,
    // so the message is not part of it.
    plataforma::CursorEspera(false);
    AvisarResultadoComando(pai, QStringLiteral("Atenção"),
                           QStringLiteral("Falha na comunicação!\n\nContador não foi zerado."), plataforma::Icone::Erro);
    return false;
}

void TFormMinMax::SpeedButtonFecharClick() { close(); }

void TFormMinMax::SpeedButtonSalvarClick() {
    // Blank boxes are no minima or maxima of the device: a file of them is not written.
    const QList<QLineEdit*> valores = EditsValores();
    // One filled box is enough to allow saving, so a partly read device can still be written to
    // file.
    if (std::all_of(valores.begin(), valores.end(), [](const QLineEdit* e) { return e->text().isEmpty(); })) {
        MostrarErroLeitura(this);
        return;
    }
    // An empty path means the operator cancelled; nothing is written and no message appears.
    const QString caminho = plataforma::Dialogos().SalvarArquivo(this, {}, CaminhoInicialSalvar(SaveDialog.FileName), {});
    if (caminho.isEmpty())
        return;
    plataforma::ArquivoTexto arquivo;
    if (arquivo.Abrir(caminho)) {
        arquivo.EscreverModoTexto(TextoArquivoMinMax(*this, CabecalhoMinMax::Atual()));
        // Success is decided on closing, after the text has been handed over; a failed opening and
        // a failed close both end in the message below.
        if (arquivo.Fechar())
            return;
    }
    plataforma::Mensagem(this, QStringLiteral("Erro"), QStringLiteral("Erro de arquivo!"), plataforma::Icone::Erro);
}

void TFormMinMax::SpeedButtonImprimirClick() {
    if (!FormImprime)
        return;
    // The report's text is replaced as a whole, so nothing of an earlier printout remains in it.
    FormImprime->QRMemo->clear();
    *FormImprime->QRMemo = EntradasImpressaoMinMax(*this, CabecalhoMinMax::Atual());
    // Called last, because the output takes the memo filled just above.
    FormImprime->SequenciaSaida(FormImprime->QuickRep2);
}

#include "moc_MinMax.cpp"
