/*
 * Builds the minima and maxima window twice over from one table, `kGrupos`: CriarColuna makes the
 * left column with the suffix Min and the right one with Max, naming each control after its cell.
 * FormShow later finds the groups and the THD current cells again by those composed names, so the
 * table, CriarColuna and FormShow have to agree on them. Each show event runs FormShow, which
 * places, hides or restores the controls for the device that is current then. The reset does not
 * run in the click itself but is queued until the device is free, and checks its conditions again
 * at that point.
 */
#include "minmax/MinMaxNG.h"

#include "core/DispositivoAtual.h"
#include "core/Password.h"
#include "core/Requisicoes.h"
#include "minmax/MinMax.h"
#include "minmax/Minmaxharmonicas.h"
#include "platform/Controles.h"
#include "platform/Dialogos.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QToolButton>

plataforma::Instancia<TFormMinMax_NG> FormMinMax_NG;

namespace {

QString U8(const char* t) { return QString::fromUtf8(t); }

// One cell: the quantity in its control names, its label and its place in the group's grid.
struct CelulaNG {
    // Middle part of the object names: "THDI1" becomes LabelTHDI1Min and EditTHDI1Min in the
    // minima, LabelTHDI1Max and EditTHDI1Max in the maxima. FormShow looks up the THD current
    // cells by these names and uses the result at once, so a renamed cell has to be renamed there
    // too.
    const char* nome;
    const char* rotulo;
    // Grid steps, not pixels; CriarColuna turns them into a position inside the group.
    int coluna, linha;
};

struct GrupoNG {
    const char* nome;   // after GroupBoxMin / GroupBoxMax ("Deseq": GroupBoxDeseqMin)
    const char* titulo;
    // Has to hold the lowest row of cells: row 2 of "Pot" starts at 18 + 24 * 2 = 66 and its boxes
    // end at 87, inside the height of 100.
    int altura;
    std::initializer_list<CelulaNG> celulas;
};

// The order counts: entry i takes its top from entry i of both arrays of tops below, so a group
// added, removed or moved here needs the same change in each of them.
const GrupoNG kGrupos[] = {
    {"U", "Tensão", 76,
     {{"U0", "U0:", 0, 0}, {"U1", "U1:", 1, 0}, {"U2", "U2:", 2, 0}, {"U3", "U3:", 3, 0}, {"U12", "U12:", 1, 1},
      {"U23", "U23:", 2, 1}, {"U31", "U31:", 3, 1}}},
    {"I", "Corrente", 76,
     {{"I0", "I0:", 0, 0}, {"I1", "I1:", 1, 0}, {"I2", "I2:", 2, 0}, {"I3", "I3:", 3, 0}, {"In", "In:", 0, 1}}},
    {"Pot", "Potências", 100,
     {{"P0", "P0:", 0, 0}, {"P1", "P1:", 1, 0}, {"P2", "P2:", 2, 0}, {"P3", "P3:", 3, 0}, {"Q0", "Q0:", 0, 1},
      {"Q1", "Q1:", 1, 1}, {"Q2", "Q2:", 2, 1}, {"Q3", "Q3:", 3, 1}, {"S0", "S0:", 0, 2}, {"S1", "S1:", 1, 2},
      {"S2", "S2:", 2, 2}, {"S3", "S3:", 3, 2}}},
    {"FP", "Fator de Potência", 76,
     {{"FP0", "FP0:", 0, 0}, {"FP1", "FP1:", 1, 0}, {"FP2", "FP2:", 2, 0}, {"FP3", "FP3:", 3, 0},
      {"FP0D", "FP0-D:", 0, 1}, {"FP1D", "FP1-D:", 1, 1}, {"FP2D", "FP2-D:", 2, 1}, {"FP3D", "FP3-D:", 3, 1}}},
    {"Freq", "Frequência", 52, {{"Freq", "Freq:", 0, 0}, {"FreqIEC", "Freq-IEC:", 1, 0}}},
    {"THD", "THD", 76,
     {{"THDU1", "U1:", 0, 0}, {"THDU2", "U2:", 1, 0}, {"THDU3", "U3:", 2, 0}, {"THDI1", "I1:", 0, 1},
      {"THDI2", "I2:", 1, 1}, {"THDI3", "I3:", 2, 1}}},
    {"THD_AG", "THD por Agrupamento", 76,
     {{"THD_AG_U1", "U1:", 0, 0}, {"THD_AG_U2", "U2:", 1, 0}, {"THD_AG_U3", "U3:", 2, 0}, {"THD_AG_I1", "I1:", 0, 1},
      {"THD_AG_I2", "I2:", 1, 1}, {"THD_AG_I3", "I3:", 2, 1}}},
    {"Deseq", "Desequilíbrio de Tensão", 52, {{"Deseq", "Deseq. U:", 0, 0}}},
};

// Tops of the groups inside a column: full layout, and the compact one (-1: hidden).
constexpr int kTopoCompleto[] = {16, 96, 176, 280, 360, 416, 496, 576};
// The shown groups close up over the hidden ones: "U" ends at 16 + 76 = 92 and "Freq" follows at
// 96 instead of 360. The last, "Deseq", ends at 310 + 52 = 362, inside the compact column height
// of 370.
constexpr int kTopoCompacto[] = {16, -1, -1, -1, 96, 150, 230, 310};

// The side comes before the quantity in GroupBoxMinU but after it in GroupBoxDeseqMin. Creation
// and lookup both go through here, which keeps the exception in one place.
QString NomeGrupo(const GrupoNG& g, const char* lado) {
    return QString::fromLatin1(g.nome) == QLatin1String("Deseq")
               ? QStringLiteral("GroupBoxDeseq") + QString::fromLatin1(lado)
               : QStringLiteral("GroupBox") + QString::fromLatin1(lado) + QString::fromLatin1(g.nome);
}

bool Compacto() { return ModeloAtual == 161 && VersaoAtual == 50; }

} // namespace

TFormMinMax_NG::TFormMinMax_NG(QWidget* parent) : QDialog(parent) {
    // A pixel smaller than the other windows, so "-999,999 kVAr" fits its box.
    PrepararJanelaMinMaxNG(this, "FormMinMax_NG", QStringLiteral("Mínimos e Máximos"), 9, 1000, 712);
    GroupBoxMin_NG = CriarColuna(false);
    GroupBoxMax_NG = CriarColuna(true);
    // Takes the member pointer by reference, so the created button is stored in the window and can
    // be connected below.
    const auto botao = [this](QToolButton*& b, const char* nome, const QString& texto, int x) {
        b = plataforma::Controle<QToolButton>(this, nome, texto);
        b->setGeometry(x, 642, 110, 28);
    };
    // Three buttons of 110 pixels at steps of 120 run from 325 to 675, centred in the width of
    // 1000. Their row at 642 is that of the full layout; FormShow moves it.
    botao(SpeedButtonZerar, "SpeedButtonZerar", QStringLiteral("Zerar MinMax"), 325);
    botao(SpeedButtonHarmonicas, "SpeedButtonHarmonicas", QStringLiteral("Harmônicas"), 445);
    botao(SpeedButtonFechar, "SpeedButtonFechar", QStringLiteral("Fechar"), 565);
    connect(SpeedButtonZerar, &QToolButton::clicked, this, &TFormMinMax_NG::SpeedButtonZerarClick);
    connect(SpeedButtonHarmonicas, &QToolButton::clicked, this, &TFormMinMax_NG::SpeedButtonHarmonicasClick);
    connect(SpeedButtonFechar, &QToolButton::clicked, this, &TFormMinMax_NG::SpeedButtonFecharClick);
}

TFormMinMax_NG::~TFormMinMax_NG() = default;

QGroupBox* TFormMinMax_NG::CriarColuna(bool maximos) {
    const char* lado = maximos ? "Max" : "Min";
    auto* coluna = plataforma::Controle<QGroupBox>(this, maximos ? "GroupBoxMax_NG" : "GroupBoxMin_NG");
    coluna->setTitle(maximos ? U8("Máximos") : U8("Mínimos"));
    // The columns span 10 to 490 and 510 to 990. The height is that of the full layout, which
    // FormShow replaces when the compact one applies.
    coluna->setGeometry(maximos ? 510 : 10, 4, 480, 633);
    for (size_t i = 0; i < std::size(kGrupos); ++i) {
        const GrupoNG& g = kGrupos[i];
        auto* grupo = new QGroupBox(U8(g.titulo), coluna);
        grupo->setObjectName(NomeGrupo(g, lado));
        grupo->setGeometry(8, kTopoCompleto[i], 464, g.altura);
        // Groups of one or two cells spread them over twice the width, for their longer labels.
        const bool largo = g.celulas.size() <= 2;
        // A cell in column 3 starts at 8 + 114 * 3 = 350; with a label of 36 and a box of 76 it
        // ends at 462, just inside the group's 464. In a wide group column 1 starts at 236 and its
        // box at 296.
        const int passo = largo ? 228 : 114;
        const int larguraRotulo = largo ? 60 : 36;
        for (const CelulaNG& c : g.celulas) {
            const int x = 8 + passo * c.coluna;
            const int y = 18 + 24 * c.linha;
            const QString sufixo = QString::fromLatin1(c.nome) + QString::fromLatin1(lado);
            auto* rotulo = new QLabel(U8(c.rotulo), grupo);
            rotulo->setObjectName(QStringLiteral("Label") + sufixo);
            rotulo->setGeometry(x, y + 3, larguraRotulo, 15);
            auto* edit = new QLineEdit(grupo);
            edit->setObjectName(QStringLiteral("Edit") + sufixo);
            // Display only: the operator can neither edit nor focus a value.
            edit->setReadOnly(true);
            edit->setFocusPolicy(Qt::NoFocus);
            edit->setTextMargins(0, 0, 0, 0);
            edit->setGeometry(x + larguraRotulo, y, 76, 21);
        }
    }
    return coluna;
}

void TFormMinMax_NG::showEvent(QShowEvent* evento) {
    // Laid out before the base class handles the event, so the window takes the size and controls
    // of the current device from the start.
    FormShow();
    QDialog::showEvent(evento);
}

void TFormMinMax_NG::FormShow() {
    // Both parts have to match: model 160 or 161, with sub-model 18 or 19. Other combinations keep
    // the button enabled.
    SpeedButtonHarmonicas->setEnabled(!((ModeloAtual == 160 || ModeloAtual == 161) && (VersaoAtual == 18 || VersaoAtual == 19)));
    const bool compacto = Compacto();
    resize(1000, compacto ? 450 : 712);
    for (QGroupBox* coluna : {GroupBoxMin_NG, GroupBoxMax_NG}) {
        const char* lado = coluna == GroupBoxMax_NG ? "Max" : "Min";
        coluna->resize(480, compacto ? 370 : 633);
        for (size_t i = 0; i < std::size(kGrupos); ++i) {
            // The result is used without a test, which holds because CriarColuna made every group
            // of the table in both columns under the same NomeGrupo name.
            auto* grupo = coluna->findChild<QGroupBox*>(NomeGrupo(kGrupos[i], lado));
            const int topo = compacto ? kTopoCompacto[i] : kTopoCompleto[i];
            // Set in both directions, since the window object outlives a showing: a group hidden
            // for a compact device has to come back when the next device gets the full layout.
            grupo->setVisible(topo >= 0);
            if (topo >= 0)
                grupo->move(grupo->x(), topo);
        }
        // The voltage-only variant has no THD current cells.
        for (const char* c : {"THDI1", "THDI2", "THDI3", "THD_AG_I1", "THD_AG_I2", "THD_AG_I3"}) {
            const QString sufixo = QString::fromLatin1(c) + QString::fromLatin1(lado);
            coluna->findChild<QLabel*>(QStringLiteral("Label") + sufixo)->setVisible(!compacto);
            coluna->findChild<QLineEdit*>(QStringLiteral("Edit") + sufixo)->setVisible(!compacto);
        }
    }
    for (QToolButton* b : {SpeedButtonZerar, SpeedButtonHarmonicas, SpeedButtonFechar})
        b->move(b->x(), compacto ? 380 : 642);
    // Decided at each showing only; ZerarMinMaxNG tests the access level again for a change made
    // while the window is open.
    SpeedButtonZerar->setEnabled(AcessoRestrito == 0);
}

void TFormMinMax_NG::SpeedButtonZerarClick() { ZerarMinMaxNG(this, SpeedButtonZerar); }

void TFormMinMax_NG::SpeedButtonHarmonicasClick() { MostrarParaODispositivo(FormMinMax_Harm); }

void TFormMinMax_NG::SpeedButtonFecharClick() { close(); }

void PrepararJanelaMinMaxNG(QDialog* janela, const char* nome, const QString& titulo, int pixelsFonte, int largura,
                            int altura) {
    janela->setObjectName(QString::fromLatin1(nome));
    janela->setWindowTitle(titulo);
    // Replaces the whole set of flags. Qt hides a visible window when its flags change, so this
    // belongs in the constructor, before the first showing.
    janela->setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                           Qt::WindowCloseButtonHint);
    QFont fonte(QStringLiteral("DejaVu Sans"));
    // A size in pixels rather than points keeps the text in proportion to the fixed pixel
    // geometry, whatever the screen's resolution.
    fonte.setPixelSize(pixelsFonte);
    janela->setFont(fonte);
    janela->resize(largura, altura);
}

void ZerarMinMaxNG(QWidget* janela, const QObject* controle) {
    // The read-only level writes nothing to the device.
    if (AcessoRestrito)
        return;
    // The queued call may run after the window has been destroyed; the guarded pointer is then
    // null and the call ends without touching it.
    QPointer<QWidget> alvo(janela);
    ExecutarQuandoLivre([alvo] {
        // The order matters: window and access level are tested again before anything is sent.
        // EnviarZerarMinMax reports its own failure, so false ends here without a second message.
        if (!alvo || AcessoRestrito || !EnviarZerarMinMax(alvo))
            return;
        AvisarResultadoComando(alvo, QStringLiteral("Aviso"), QStringLiteral("Comando enviado para o dispositivo!"),
                               plataforma::Icone::Aviso);
    }, controle);
}

#include "moc_MinMaxNG.cpp"
