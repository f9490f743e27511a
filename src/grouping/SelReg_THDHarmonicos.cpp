#include "grouping/SelReg_THDHarmonicos.h"

#include "core/DispositivoAtual.h"
#include "grouping/AgrupAgreg.h"
#include "platform/Controles.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

plataforma::Instancia<TFormSelReg_THDHarmonicos> FormSelReg_THDHarmonicos;

namespace {

// Versions 50 and 51 of model 161 go without the 150/180-cycle and two-hour boxes, and version 50
// also without the currents. SemCorrentes() thus implies Sem150e2h(): version 50 keeps 8 of the 17
// boxes, version 51 keeps 11.
bool Sem150e2h() { return ModeloAtual == 161 && (VersaoAtual == 50 || VersaoAtual == 51); }
bool SemCorrentes() { return ModeloAtual == 161 && VersaoAtual == 50; }

} // namespace

TFormSelReg_THDHarmonicos::TFormSelReg_THDHarmonicos(QWidget* parent) : QDialog(parent) {
    using plataforma::Controle;
    setObjectName(QStringLiteral("FormSelReg_THDHarmonicos"));
    setWindowTitle(QStringLiteral("Seleção de Registros para Leitura"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint);
    setFixedSize(211, 545);
    QFont fonte(QStringLiteral("DejaVu Sans"));
    fonte.setPointSizeF(7.5);
    setFont(fonte);

    struct Rotulo {
        const char* nome;
        const char* texto;
        int x, y;
    };
    static const Rotulo titulos[] = {
        {"Label9", "Normal", 86, 16},           {"Label8", "Agrupamento", 70, 64},
        {"Label5", "Harmônicos", 70, 112},      {"Label1", "Agregações de 150/180 ciclos", 30, 240},
        {"Label11", "Agregações de 10 minutos", 38, 320}, {"Label13", "Agregações de 2 horas", 46, 400},
    };
    for (const Rotulo& r : titulos) {
        QLabel* l = Controle<QLabel>(this, r.nome, QString::fromUtf8(r.texto));
        // The label must be fitted to its text before its width is used; 105 is half the window's
        // 211, so a label 60 wide starts at 75.
        l->adjustSize();
        // Centred over the boxes as on the form, whatever the font's width.
        l->move(105 - l->width() / 2, r.y);
    }
    static const Rotulo separadores[] = {{"Label4", "", 23, 0},   {"Label7", "", 23, 48},  {"Label6", "", 23, 96},
                                         {"Label3", "", 24, 224}, {"Label10", "", 23, 304}, {"Label12", "", 15, 384},
                                         {"Label2", "", 24, 464}};
    for (const Rotulo& r : separadores) {
        QLabel* l = Controle<QLabel>(this, r.nome, QString(54, QLatin1Char('-')));
        l->setGeometry(r.x, r.y, 162, 15);
    }

// Unlike clicked, toggled also fires on setChecked(), which the handlers need in order to correct
// boxes set by code.
#define XEL_CAIXA(n, t, y)                                                                                     \
    Controle(this, n, #n, QStringLiteral(t))->setGeometry(32, y, 137, 17);                                     \
    connect(n, &QCheckBox::toggled, this, &TFormSelReg_THDHarmonicos::CheckBoxTHDsClick);
    XEL_CAIXAS_SELREG(XEL_CAIXA)
#undef XEL_CAIXA
    Controle(this, CheckBoxMarcarTodos, "CheckBoxMarcarTodos", QStringLiteral("Marcar Todos"))
        ->setGeometry(32, 480, 130, 17);
    connect(CheckBoxMarcarTodos, &QCheckBox::toggled, this, &TFormSelReg_THDHarmonicos::CheckBoxMarcarTodosClick);
    Controle(this, BitBtnOK, "BitBtnOK", QStringLiteral("OK"))->setGeometry(64, 512, 81, 25);
    connect(BitBtnOK, &QPushButton::clicked, this, &TFormSelReg_THDHarmonicos::BitBtnOKClick);

    // Must come last: it ticks boxes, which have to exist and be connected by then.
    FormCreate();
}

TFormSelReg_THDHarmonicos::~TFormSelReg_THDHarmonicos() = default;

void TFormSelReg_THDHarmonicos::FormCreate() {
    // A new box starts unticked, so this counts as a change and runs CheckBoxMarcarTodosClick()
    // before returning.
    CheckBoxMarcarTodos->setChecked(true);
    const bool todos = CheckBoxMarcarTodos->isChecked();
// Boxes already ticked stay silent. On version 50 the sweep left CheckBoxFase1I unticked, so it is
// ticked here and CheckBoxTHDsClick() unticks it again at once.
#define XEL_CAIXA(n, t, y) n->setChecked(todos);
    XEL_CAIXAS_SELREG(XEL_CAIXA)
#undef XEL_CAIXA
}

void TFormSelReg_THDHarmonicos::CheckBoxTHDsClick() {
    // A sweep does its own clearing at the end, so the grids are not cleared again for each box.
    if (Tag == 0 && FormAgrupAgreg)
        FormAgrupAgreg->ReiniciarTHDeHarmonicos();
    bool todas = true;
#define XEL_CAIXA(n, t, y) todas = todas && n->isChecked();
    XEL_CAIXAS_SELREG(XEL_CAIXA)
#undef XEL_CAIXA
    if (todas)
        CheckBoxMarcarTodos->setChecked(true);
    // Records these sub-models do not have.
    if (SemCorrentes())
        for (QCheckBox* c : {CheckBoxFase1I, CheckBoxFase2I, CheckBoxFase3I})
            c->setChecked(false);
    // Each untick that changes a box re-enters this handler; the inner run finds that box already
    // clear and goes on to the next.
    if (Sem150e2h())
        for (QCheckBox* c : {CheckBoxAgregCiclosFase1U, CheckBoxAgregCiclosFase2U, CheckBoxAgregCiclosFase3U,
                             CheckBoxAgreg2hFase1U, CheckBoxAgreg2hFase2U, CheckBoxAgreg2hFase3U})
            c->setChecked(false);
}

void TFormSelReg_THDHarmonicos::CheckBoxMarcarTodosClick() {
    Tag = 1;
    // The state of "Marcar Todos" is read afresh for each box: a box's click may change it.
    const auto seguir = [this](std::initializer_list<QCheckBox*> caixas) {
        for (QCheckBox* c : caixas)
            c->setChecked(CheckBoxMarcarTodos->isChecked());
    };
    const auto desmarcar = [](std::initializer_list<QCheckBox*> caixas) {
        for (QCheckBox* c : caixas)
            c->setChecked(false);
    };
    seguir({CheckBoxTHDs, CheckBoxTHDAgrupamento, CheckBoxFase1U, CheckBoxFase2U, CheckBoxFase3U, CheckBoxFase1I,
            CheckBoxFase2I, CheckBoxFase3I, CheckBoxAgregCiclosFase1U, CheckBoxAgregCiclosFase2U,
            CheckBoxAgregCiclosFase3U, CheckBoxAgreg10minFase1U, CheckBoxAgreg10minFase2U, CheckBoxAgreg10minFase3U});
    // The array behind a named initializer_list lives as long as the name, so these lists can be
    // handed to the lambdas further down.
    const std::initializer_list<QCheckBox*> correntes = {CheckBoxFase1I, CheckBoxFase2I, CheckBoxFase3I};
    const std::initializer_list<QCheckBox*> ciclos = {CheckBoxAgregCiclosFase1U, CheckBoxAgregCiclosFase2U,
                                                      CheckBoxAgregCiclosFase3U};
    const std::initializer_list<QCheckBox*> dez = {CheckBoxAgreg10minFase1U, CheckBoxAgreg10minFase2U,
                                                   CheckBoxAgreg10minFase3U};
    const std::initializer_list<QCheckBox*> duas = {CheckBoxAgreg2hFase1U, CheckBoxAgreg2hFase2U,
                                                    CheckBoxAgreg2hFase3U};
    if (SemCorrentes()) {
        desmarcar(correntes);
        desmarcar(ciclos);
        desmarcar(duas);
        seguir(dez);
    } else if (Sem150e2h()) {
        seguir(correntes);
        seguir(dez);
        desmarcar(ciclos);
        desmarcar(duas);
    } else {
        seguir(correntes);
        seguir(ciclos);
        seguir(dez);
        seguir(duas);
    }
    if (FormAgrupAgreg)
        FormAgrupAgreg->ReiniciarTHDeHarmonicos();
    Tag = 0;
}

// Ticks take effect as they change, so closing has nothing to accept or undo. The dialog result is
// Rejected even after OK and says nothing about the selection.
void TFormSelReg_THDHarmonicos::BitBtnOKClick() { reject(); }

#include "moc_SelReg_THDHarmonicos.cpp"
