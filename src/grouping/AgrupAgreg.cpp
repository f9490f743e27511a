/*
 * Drives a dialog that shows THD, harmonic groups, aggregated values and power quality, one view
 * at a time. The constructor builds the widgets mostly from the kVistasAgrupAgreg table, and
 * FormCreate then fills in the titles. A menu click reaches Vista with a table index; Vista uses
 * the item's check mark as its state, shows that view's panel and hides the others, while power
 * quality stands outside the table with its own handler. LerAgrupAgreg and ReiniciarAgrupAgreg are
 * globals through which the window tells that a view is on and that a clearing was asked for. Work
 * that needs the device is queued with ExecutarQuandoLivre and holds the window through a
 * QPointer, since it may be gone when its turn comes.
 */
#include "grouping/AgrupAgreg.h"

#include "core/Cfg.h"
#include "core/DispositivoAtual.h"
#include "core/Emulador.h"
#include "core/Exportacao.h"
#include "core/RegrasModelo.h"
#include "core/Requisicoes.h"
#include "deviceview/LeiturasVisao.h"
#include "grouping/ExportacaoAgrupAgreg.h"
#include "grouping/LeitoresAgrupAgreg.h"
#include "grouping/SelReg_THDHarmonicos.h"
#include "grouping/VistasAgrupAgreg.h"
#include "platform/Controles.h"
#include "platform/Dialogos.h"
#include "platform/Estado.h"
#include "platform/Eventos.h"
#include "platform/Grade.h"
#include "platform/Tempo.h"
#include "reading/Delta.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QShowEvent>
#include <QVBoxLayout>

plataforma::Instancia<TFormAgrupAgreg> FormAgrupAgreg;
// Raised to 1 by each clearing request, even one that then finds its view closed. These methods do
// not lower it again; only the reset hook below does.
uint8_t ReiniciarAgrupAgreg = 0;
// Follows the check mark of the view last toggled through Vista: 1 when it was switched on, 0 when
// it was switched off. Closing the window also sets it to 0.
uint8_t LerAgrupAgreg = 0;

namespace {

// The two flags are globals and outlive any window, so they need their own way back to the
// starting state.
plataforma::RegistroReset reset([] {
    ReiniciarAgrupAgreg = 0;
    LerAgrupAgreg = 0;
});

const QString kTitulo = QStringLiteral("Agrupamentos e Agregações");
constexpr int kAlturaArea = 390;   // the tallest panel, shown whole
// These two values are combined with OR in limpezasPedidas_, so each must stay a single, distinct
// bit.
constexpr int kLimparQEnergia = 1;
constexpr int kLimparTHD = 2;

// A display-only grid: no fixed cells, no scroll bars, no focus or selection by the operator.
void PrepararGrade(TStringGrid* g, int colunas, int linhas, int alturaLinha, QRect lugar) {
    g->SetColCount(colunas);
    g->SetRowCount(linhas);
    // With no fixed rows or columns, the titles in row 0 and column 0 are ordinary cells. Loops
    // over values therefore start at 1 to leave them alone.
    g->SetFixedRows(0);
    g->SetFixedCols(0);
    g->SetDefaultColWidth(60);
    g->SetDefaultRowHeight(alturaLinha);
    g->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    g->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    g->setSelectionMode(QAbstractItemView::NoSelection);
    g->setFocusPolicy(Qt::NoFocus);
    g->setAttribute(Qt::WA_TransparentForMouseEvents);
    g->setGeometry(lugar);
}

// Column first, then row, as in Cells and SetCells. Cells that are already empty are skipped,
// which saves a write and its repaint in the long clearing loops.
void Esvaziar(TStringGrid* g, int col, int linha) {
    if (!g->Cells(col, linha).isEmpty())
        g->SetCells(col, linha, QString());
}

// Runs pending events in the middle of a long job so that the screen keeps up. Menu clicks and
// closing can be handled in here too, so a caller must expect state to change across this call.
void Bombear() { plataforma::ProcessarEventos(); }

void AvisoFalhaSerial(QWidget* pai) {
    plataforma::Mensagem(pai, QStringLiteral("AVISO"), QStringLiteral("Falha na Comunicação Serial!"),
                         plataforma::Icone::Aviso);
}

// The device header of both exports; the tagged analyser's tag is read from the device.
QStringList CabecalhoExportacao() {
    CabecalhoDelta c = CabecalhoDaJanelaLeitura();
    // A tag that cannot be read becomes an empty string, and the export goes on without it.
    if (ModeloAtual == 161 && VersaoAtual == 48)
        c.etiqueta = LerEtiqueta(ZerosEtiqueta::Omitir).value_or(QString());
    return LinhasCabecalhoDispositivo(c);
}

// Writes an export's lines to the file the operator chose; a file that cannot be created or
// written is reported once.
void GravarExportacao(QWidget* pai, const QString& caminho, const QStringList& linhas) {
    EscritorExportacao arquivo(Embaralhamento::Nunca, pai);
    arquivo.DefinirMensagemFalha(QStringLiteral("Erro de arquivo!"), QStringLiteral("Erro"));
    if (!arquivo.Abrir(caminho))
        return;
    for (const QString& linha : linhas)
        arquivo.EscreverLinha(linha);
    arquivo.Fechar();
}

// Connection types whose voltages are named by pairs of lines. With these,
// PreencheTitulosAgrupAgreg writes 12, 23 and 31 where the others get 1, 2 and 3.
bool LinhaALinha(int tipo) { return tipo == 5 || tipo == 48 || tipo == 49; }

// THD by grouping and the harmonic groups are not available on these sub-models.
bool SemAgrupamento() { return ModeloSemAgrupamento(ModeloAtual, VersaoAtual); }

} // namespace

// The order of construction matters: panels must exist before the grids that take them as parent,
// and each grid, lamp and status panel must exist before FormCreate writes to it.
TFormAgrupAgreg::TFormAgrupAgreg(QWidget* parent) : QDialog(parent) {
    using plataforma::Controle;
    setObjectName(QStringLiteral("FormAgrupAgreg"));
    setWindowTitle(kTitulo);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    QFont fonte(QStringLiteral("DejaVu Sans"));
    fonte.setPointSizeF(7.0);
    setFont(fonte);

    // Menus. A user's click toggles a checkable item before it reports; the handlers set the
    // check mark themselves, so that toggle is undone first.
    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    // Creates one action, stores it in the given member and connects its click to a method of this
    // class. The object name is set here, so these items need no entry in the naming macros
    // further down.
    const auto item = [this](QWidget* menu, QAction*& membro, const char* nome, const QString& texto,
                             void (TFormAgrupAgreg::*acao)(), bool marcavel = false) {
        membro = new QAction(texto, this);
        membro->setObjectName(QString::fromLatin1(nome));
        membro->setCheckable(marcavel);
        menu->addAction(membro);
        QAction* a = membro;
        if (acao)
            connect(a, &QAction::triggered, this, [this, a, acao] {
                // Example: a click on an unchecked item makes Qt check it, and this line unchecks
                // it again, so Vista reads "off" and switches the view on. setChecked emits
                // toggled but not triggered, so this slot is not entered a second time.
                if (a->isCheckable())
                    a->setChecked(!a->isChecked());
                // The exports ask for a file: between two requests of a running loop.
                if (acao == &TFormAgrupAgreg::mnuExportar_QEnergiaClick ||
                    acao == &TFormAgrupAgreg::mnuExportar_THDeHarmonicosClick)
                    EntreRequisicoes(this, acao, a)();
                else
                    (this->*acao)();
            });
        return membro;
    };
    // The member receives the menu's own action, so enabling, disabling or hiding that member acts
    // on the whole submenu.
    const auto submenu = [this](QWidget* pai, QMenu*& menu, QAction*& membro, const char* nome, const QString& texto,
                                void (TFormAgrupAgreg::*aoAbrir)()) {
        menu = new QMenu(texto, pai);
        membro = menu->menuAction();
        membro->setObjectName(QString::fromLatin1(nome));
        pai->addAction(membro);
        // aboutToShow comes before the menu is drawn, so the handler can set which items are
        // enabled for the device selected at that moment.
        if (aoAbrir)
            connect(menu, &QMenu::aboutToShow, this, aoAbrir);
    };
    item(MainMenu1, FecharAgrupAgreg, "FecharAgrupAgreg", QStringLiteral("&Fechar"),
         &TFormAgrupAgreg::FecharAgrupAgregClick);
    submenu(MainMenu1, menuQEnergia_, Ler_QEnergia, "Ler_QEnergia", QStringLiteral("&Qualidade de Energia"), nullptr);
    item(menuQEnergia_, mnuLer_QEnergia, "mnuLer_QEnergia", QStringLiteral("&Exibir"),
         &TFormAgrupAgreg::mnuLer_QEnergiaClick, true);
    menuQEnergia_->addSeparator();
    item(menuQEnergia_, mnuHorario_QEnergia, "mnuHorario_QEnergia", QStringLiteral("&Horário"),
         &TFormAgrupAgreg::mnuHorario_QEnergiaClick, true);
    item(menuQEnergia_, mnuReiniciar_QEnergia, "mnuReiniciar_QEnergia", QStringLiteral("&Reiniciar"),
         &TFormAgrupAgreg::mnuReiniciar_QEnergiaClick);
    menuQEnergia_->addSeparator();
    item(menuQEnergia_, mnuExportar_QEnergia, "mnuExportar_QEnergia", QStringLiteral("E&xportar"),
         &TFormAgrupAgreg::mnuExportar_QEnergiaClick);

    submenu(MainMenu1, menuTHD_, THD_Harmonicos, "THD_Harmonicos", QStringLiteral("THD´s - Agrupamentos e Agregações"),
            &TFormAgrupAgreg::THD_HarmonicosClick);
    item(menuTHD_, mnuTHD, "mnuTHD", QStringLiteral("&THD"), &TFormAgrupAgreg::mnuTHDClick, true);
    item(menuTHD_, mnuTHDdeAgrupamento, "mnuTHDdeAgrupamento", QStringLiteral("T&HD de Agrupamento"),
         &TFormAgrupAgreg::mnuTHDdeAgrupamentoClick, true);
    submenu(menuTHD_, menuGrupos_, AgrupamentodeHarmnicos1, "AgrupamentodeHarmnicos1",
            QStringLiteral("&Agrupamento de Harmônicos"), &TFormAgrupAgreg::AgrupamentodeHarmnicos1Click);
    item(menuGrupos_, submnuLerFase1U, "submnuLerFase1U", QStringLiteral("Fase 1U"),
         &TFormAgrupAgreg::submnuLerFase1UClick, true);
    item(menuGrupos_, submnuLerFase2U, "submnuLerFase2U", QStringLiteral("Fase 2U"),
         &TFormAgrupAgreg::submnuLerFase2UClick, true);
    item(menuGrupos_, submnuLerFase3U, "submnuLerFase3U", QStringLiteral("Fase 3U"),
         &TFormAgrupAgreg::submnuLerFase3UClick, true);
    item(menuGrupos_, submnuLerFase1I, "submnuLerFase1I", QStringLiteral("Fase 1I"),
         &TFormAgrupAgreg::submnuLerFase1IClick, true);
    item(menuGrupos_, submnuLerFase2I, "submnuLerFase2I", QStringLiteral("Fase 2I"),
         &TFormAgrupAgreg::submnuLerFase2IClick, true);
    item(menuGrupos_, submnuLerFase3I, "submnuLerFase3I", QStringLiteral("Fase 3I"),
         &TFormAgrupAgreg::submnuLerFase3IClick, true);
    submenu(menuTHD_, menuAgregacao_, Agregacao, "Agregacao", QStringLiteral("A&gregação"),
            &TFormAgrupAgreg::AgregacaoClick);
    submenu(menuAgregacao_, menuCiclos_, N150180ciclos1, "N150180ciclos1", QStringLiteral("150/180 ciclos"),
            &TFormAgrupAgreg::N150180ciclos1Click);
    submenu(menuAgregacao_, menu10m_, N10minutos1, "N10minutos1", QStringLiteral("10 minutos"),
            &TFormAgrupAgreg::N10minutos1Click);
    submenu(menuAgregacao_, menu2h_, N2horas1, "N2horas1", QStringLiteral("2 horas"), &TFormAgrupAgreg::N2horas1Click);
    {
        // The order here must match XEL_VISTAS_AGREGACAO, which has to list three phases for each
        // of these menus in turn.
        QMenu* const menus[] = {menuCiclos_, menu10m_, menu2h_};
        int vista = 0;
// The running counter gives both menu and phase: vista 4 goes to menus[4 / 3], the ten-minute
// menu, with the text "Fase 2U" from 4 % 3 + 1.
#define XEL_VISTA(menu, forma)                                                                                      \
    item(menus[vista / 3], menu, #menu, QStringLiteral("Fase %1U").arg(vista % 3 + 1), &TFormAgrupAgreg::menu##Click, \
         true);                                                                                                       \
    ++vista;
        XEL_VISTAS_AGREGACAO(XEL_VISTA)
#undef XEL_VISTA
    }
    menuTHD_->addSeparator();
    item(menuTHD_, mnuHorario_THDeHarmonicos, "mnuHorario_THDeHarmonicos", QStringLiteral("&Horário"),
         &TFormAgrupAgreg::mnuHorario_THDeHarmonicosClick, true);
    item(menuTHD_, mnuReiniciar_THDeHarmonicos, "mnuReiniciar_THDeHarmonicos", QStringLiteral("&Reiniciar"),
         &TFormAgrupAgreg::mnuReiniciar_THDeHarmonicosClick);
    menuTHD_->addSeparator();
    item(menuTHD_, mnuExportar_THDeHarmonicos, "mnuExportar_THDeHarmonicos", QStringLiteral("E&xportar"),
         &TFormAgrupAgreg::mnuExportar_THDeHarmonicosClick);
    item(menuTHD_, mnuSelecionarRegistros_THDeHarmonicos_THDeHarmonicos,
         "mnuSelecionarRegistros_THDeHarmonicos_THDeHarmonicos", QStringLiteral("&Selecionar Registros"),
         &TFormAgrupAgreg::mnuSelecionarRegistros_THDeHarmonicos_THDeHarmonicosClick);

    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->setSpacing(0);
    raiz->setMenuBar(MainMenu1);
    // The window takes its size from the layout, so a change to the area or the status bar resizes
    // the window without further code.
    raiz->setSizeConstraint(QLayout::SetFixedSize);
    auto* area = new QWidget(this);
    area->setFixedSize(985, kAlturaArea);
    raiz->addWidget(area);

    // Panels, all at the top of the client area, one visible at a time.
#define XEL_WIDGET(n)                                                                                               \
    Controle(area, n, #n);                                                                                          \
    n->setGeometry(0, 0, 985, 360);                                                                                 \
    n->hide();
    // All panels share the same rectangle and start hidden. Whatever shows one must hide the
    // others, or they would overlap.
    XEL_PAINEIS_AGRUPAGREG(XEL_WIDGET)
#undef XEL_WIDGET
    // Grids in their panels: each value grid with its time grid at (almost) the same place.
    for (const VistaAgrupAgreg& v : kVistasAgrupAgreg) {
        QWidget* p = this->*v.painel;
        // A null member pointer in the table means that the view has no such grid, and the result
        // is then null as well. The name is left empty because the table does not hold it.
        const auto grade = [&](TStringGrid* TFormAgrupAgreg::*membro) -> TStringGrid* {
            return membro ? Controle(p, this->*membro, "") : nullptr;
        };
        TStringGrid* valor = grade(v.valor);
        TStringGrid* horario = grade(v.horario);
        TStringGrid* resumo = grade(v.resumo);
        TStringGrid* horarioResumo = grade(v.horarioResumo);
        switch (v.familia) {
        case FamiliaVista::THD:
            // In the THD family, fase is not a phase: 1 marks the plain THD view and 2 the THD by
            // grouping.
            if (v.fase == 1) {
                PrepararGrade(valor, 4, 7, 16, {0, 0, 985, 360});
                PrepararGrade(horario, 3, 7, 15, {0, 0, 985, 360});
            } else {
                PrepararGrade(valor, 4, 7, 16, {0, 0, 1001, 377});
                PrepararGrade(horario, 3, 7, 15, {0, 0, 993, 377});
            }
            break;
        case FamiliaVista::GrupoTensao:
        case FamiliaVista::GrupoCorrente:
            // Twenty-one rows are the title row and 20 value rows. The eight columns form two
            // halves of four, a title and three values each, which gives 40 harmonics; the time
            // grid has two halves of three columns.
            PrepararGrade(valor, 8, 21, 16, {0, 0, 985, 360});
            PrepararGrade(horario, 6, 21, 15, {0, 0, 985, 360});
            break;
        case FamiliaVista::Ciclos:
            PrepararGrade(resumo, 4, 5, 15, {580, 0, 378, 84});
            PrepararGrade(valor, 8, 21, 16, {0, 0, 572, 361});
            PrepararGrade(horario, 6, 21, 15, {0, 0, 602, 340});
            PrepararGrade(horarioResumo, 3, 5, 15, {610, -1, 303, 84});
            break;
        case FamiliaVista::DezMinutos:
            // Ten-minute views have no time grids, so horario and horarioResumo are not prepared
            // here. Code that walks the table has to test those two for null.
            PrepararGrade(resumo, 5, 5, 15, {580, 0, 378, 84});
            PrepararGrade(valor, 8, 21, 16, {0, v.fase == 1 ? 0 : 1, 572, 361});
            break;
        case FamiliaVista::DuasHoras:
            PrepararGrade(resumo, 5, 5, 15, {580, 0, 378, 84});
            PrepararGrade(valor, 8, 21, 16, {0, 1, 572, 361});
            PrepararGrade(horario, 6, 21, 15, {0, 0, 602, 340});
            PrepararGrade(horarioResumo, 3, 5, 15, {v.fase == 3 ? 602 : 610, 0, 303, 84});
            break;
        }
        // Aggregation grids wait hidden for their view; the others show their value grid.
        for (TStringGrid* g : {valor, resumo})
            if (g && FamiliaAgregacao(v.familia))
                g->hide();
        // Time grids begin hidden in all families; AlternarHorarioTHD shows them in exchange for
        // the value grid.
        for (TStringGrid* g : {horario, horarioResumo})
            if (g)
                g->hide();
        if (v.forma) {
            TShape* forma = Controle(p, this->*v.forma, "");
            forma->setFixedSize(25, 17);
            forma->move(688, 100);
        }
        if (v.rotuloEvento) {
            QLabel* r = Controle(p, this->*v.rotuloEvento, "", QStringLiteral("Evento"));
            r->setGeometry(v.familia == FamiliaVista::DezMinutos ? 595 : 648, 100, 40, 13);
        }
    }
    Controle(PanelQEnergia, StringGridQEnergia, "StringGridQEnergia");
    Controle(PanelQEnergia, StringGridQEnergiaHorario, "StringGridQEnergiaHorario");
    // Eight rows hold the title row and the seven titles that PreencheTitulosAgrupAgreg writes.
    // The time grid has one row fewer and takes six titles.
    PrepararGrade(StringGridQEnergia, 4, 8, 16, {0, 0, 585, 368});
    PrepararGrade(StringGridQEnergiaHorario, 3, 7, 15, {0, 0, 585, 369});
    StringGridQEnergia->hide();
    StringGridQEnergiaHorario->hide();

    // The ten-minute views' time-stamp label and field.
    QLabel** const estampas[] = {&Label5, &Label7, &Label3};
    QLineEdit** const edits[] = {&EditAgreg10mU1, &EditAgreg10mU2, &EditAgreg10mU3};
    QWidget* const paineis10[] = {PanelFase1UAgreg10, PanelFase2UAgreg10, PanelFase3UAgreg10};
    for (int k = 0; k < 3; ++k) {
        Controle(paineis10[k], *estampas[k], "", QStringLiteral("Estampa de tempo agregação"));
        // The byte array is kept in a named variable because constData points into it and must
        // stay valid during the call below.
        const QByteArray nome = "EditAgreg10mU" + QByteArray::number(k + 1);
        QLineEdit* e = Controle(paineis10[k], *edits[k], nome.constData());
        // The field only displays a time stamp, so the operator may select and copy the text but
        // not edit it.
        e->setReadOnly(true);
        e->setGeometry(744, 122, 100, 21);
    }
    for (QLabel** r : estampas)
        (*r)->setGeometry(595, 124, 148, 13);
    // Names of the grids, lamps and labels (the table holds their places, not their names).
#define XEL_NOME(n) n->setObjectName(QStringLiteral(#n));
// XEL_VISTAS_AGREGACAO yields a menu item and a lamp for each view. Only the lamp is named here,
// since the item got its name when it was created.
#define XEL_NOME_VISTA(menu, forma) XEL_NOME(forma)
    XEL_GRADES_AGRUPAGREG(XEL_NOME)
    XEL_VISTAS_AGREGACAO(XEL_NOME_VISTA)
    XEL_ROTULOS_AGRUPAGREG(XEL_NOME)
#undef XEL_NOME_VISTA
#undef XEL_NOME

    auto* barra = new QWidget(this);
    barra->setObjectName(QStringLiteral("StatusBar2"));
    barra->setFixedSize(985, 19);
    auto* lb = new QHBoxLayout(barra);
    lb->setContentsMargins(0, 0, 0, 0);
    lb->setSpacing(2);
    // The eleven widths add up to 690, and ten gaps of 2 make 710. The remaining 275 of the bar's
    // 985 pixels go to the last panel, which grows from 50 to 325.
    static const int larguras[kPaineisStatusBar2] = {185, 80, 35, 35, 35, 100, 60, 25, 35, 50, 50};
    for (int i = 0; i < kPaineisStatusBar2; ++i) {
        paineis_[i] = new QLabel(barra);
        paineis_[i]->setFrameShape(QFrame::Panel);
        paineis_[i]->setFrameShadow(QFrame::Sunken);
        paineis_[i]->setAlignment(i == 0 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
        // The last panel carries the event texts: it takes the rest of the bar.
        if (i == kPaineisStatusBar2 - 1)
            paineis_[i]->setMinimumWidth(larguras[i]);
        else
            paineis_[i]->setFixedWidth(larguras[i]);
        lb->addWidget(paineis_[i], i == kPaineisStatusBar2 - 1 ? 1 : 0);
    }
    raiz->addWidget(barra);

    FormCreate();
}

TFormAgrupAgreg::~TFormAgrupAgreg() = default;

// An index outside the bar gives an empty string, so callers need not check the range.
QString TFormAgrupAgreg::PainelStatusBar2(int painel) const {
    return painel >= 0 && painel < kPaineisStatusBar2 ? paineis_[painel]->text() : QString();
}

// An index outside the bar is ignored without notice.
void TFormAgrupAgreg::DefinirPainelStatusBar2(int painel, const QString& texto) {
    if (painel >= 0 && painel < kPaineisStatusBar2)
        paineis_[painel]->setText(texto);
}

// ---- Creation and retitling -------------------------------------------------------------

void TFormAgrupAgreg::FormCreate() {
    // The outer loop sets the order in which families are titled, which need not be the table's
    // order. A family missing from kOrdemTitulosAgrupAgreg would get no titles at all, here or in
    // PreencheTitulosAgrupAgreg.
    for (FamiliaVista familia : kOrdemTitulosAgrupAgreg)
        for (const VistaAgrupAgreg& v : kVistasAgrupAgreg)
            if (v.familia == familia)
                CriarVista(*this, v);
    // The nine event lamps start lime (no event).
    for (const VistaAgrupAgreg& v : kVistasAgrupAgreg)
        if (v.forma)
            (this->*v.forma)->DefinirCor(coremulador::kLima);

    // Power quality.
    PanelQEnergia->resize(985, 360);
    TStringGrid* q = StringGridQEnergia;
    TStringGrid* h = StringGridQEnergiaHorario;
    const QString cabecalho[] = {QStringLiteral("Qualidade de Energia"), QStringLiteral("Inst"),
                                 QStringLiteral("Mínimo"), QStringLiteral("Máximo")};
    for (int c = 0; c < 4; ++c)
        q->SetCells(c, 0, cabecalho[c]);
    h->SetCells(0, 0, cabecalho[0]);
    h->SetCells(1, 0, QStringLiteral("Minimo"));
    h->SetCells(2, 0, QStringLiteral("Máximo"));
    const int largurasQ[] = {110, 68, 68, 68};
    for (int c = 0; c < 4; ++c)
        q->SetColWidths(c, largurasQ[c]);
    const int largurasH[] = {110, 100, 100};
    for (int c = 0; c < 3; ++c)
        h->SetColWidths(c, largurasH[c]);
    const QString titulos[] = {QStringLiteral("FP desloc. 1"), QStringLiteral("FP desloc. 2"),
                               QStringLiteral("FP desloc. 3"), QStringLiteral("Freq 12 ciclos"),
                               QStringLiteral("Freq 10 seg"),  QStringLiteral("Desequilíbrio V")};
    for (int l = 1; l <= 6; ++l)
        q->SetCells(0, l, titulos[l - 1]);
    // Copies from the value grid, so that grid's titles must already be written.
    for (int l = 1; l <= 6; ++l)
        h->SetCells(0, l, q->Cells(0, l));
    for (int l = 1; l <= 6; ++l)
        q->SetCells(1, l, QString());
}

// Rewrites the titles for a given connection type. It replaces texts only and leaves values,
// visibility and check marks as they are, so it can run while a view is open.
void TFormAgrupAgreg::PreencheTitulosAgrupAgreg(int tipoLigacao) {
    const bool linha = LinhaALinha(tipoLigacao);
    for (FamiliaVista familia : kOrdemTitulosAgrupAgreg)
        for (const VistaAgrupAgreg& v : kVistasAgrupAgreg)
            if (v.familia == familia)
                RetitularVista(*this, v, linha);

    // Power quality: the same titles for every connection.
    const QString titulos[] = {QStringLiteral("FP desloc. 1"), QStringLiteral("FP desloc. 2"),
                               QStringLiteral("FP desloc. 3"), QStringLiteral("FP Trifásico"),
                               QStringLiteral("Freq 12 ciclos"), QStringLiteral("Freq 10 seg"),
                               QStringLiteral("Desequilíbrio V")};
    // Seven titles replace the six from creation. "FP Trifásico" enters at row 4 and pushes the
    // rest down, so "Freq 12 ciclos" moves from row 4 to row 5.
    for (int l = 1; l <= 7; ++l)
        StringGridQEnergia->SetCells(0, l, titulos[l - 1]);
    for (int l = 1; l <= 6; ++l)
        StringGridQEnergiaHorario->SetCells(0, l, StringGridQEnergia->Cells(0, l));

    static const char* const linhas[] = {"12", "23", "31"};
    // Items must stay in groups of three in phase order, because the text comes from the position
    // modulo 3: for k = 4 it is "Fase 23U" with line pairs and "Fase 2U" otherwise. The current
    // items are absent, as their names do not depend on the connection.
    QAction* const itens[] = {submnuLerFase1U_agreg_ciclos, submnuLerFase2U_agreg_ciclos,
                              submnuLerFase3U_agreg_ciclos, submnuLerFase1U_agreg_10m,
                              submnuLerFase2U_agreg_10m,    submnuLerFase3U_agreg_10m,
                              submnuLerFase1U_agreg_2h,     submnuLerFase2U_agreg_2h,
                              submnuLerFase3U_agreg_2h,     submnuLerFase1U,
                              submnuLerFase2U,              submnuLerFase3U};
    for (int k = 0; k < 12; ++k)
        itens[k]->setText(QStringLiteral("Fase %1U").arg(linha ? QLatin1String(linhas[k % 3]) : QString::number(k % 3 + 1)));
}

// ---- Showing and closing ----------------------------------------------------------------

void TFormAgrupAgreg::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored. Only a show made by the program adapts the menus to the model.
    if (!evento->spontaneous())
        FormShow();
}

// Switches reading and views off first, then lets the base class handle the close.
void TFormAgrupAgreg::closeEvent(QCloseEvent* evento) {
    FormClose();
    QDialog::closeEvent(evento);
}

// Adapts the menus to the current model each time the window is shown. Both states are set
// explicitly, on as well as off, so nothing stays disabled or hidden from a device shown earlier.
void TFormAgrupAgreg::FormShow() {
    const bool m176 = ModeloAtual == 176;
    for (QAction* a : {Ler_QEnergia, Agregacao, mnuHorario_THDeHarmonicos,
                       mnuSelecionarRegistros_THDeHarmonicos_THDeHarmonicos})
        a->setEnabled(!m176);
    const bool v50 = ModeloAtual == 161 && VersaoAtual == 50;
    const bool v51 = ModeloAtual == 161 && VersaoAtual == 51;
    // These members are the actions of whole submenus, so hiding them removes the submenu. On both
    // sub-models the ten-minute aggregation is left as the visible one.
    N150180ciclos1->setVisible(!v50 && !v51);
    N2horas1->setVisible(!v50 && !v51);
    for (QAction* a : {submnuLerFase1I, submnuLerFase2I, submnuLerFase3I})
        a->setVisible(!v50);
}

void TFormAgrupAgreg::FormClose() { FecharAgrupAgregClick(); }

// Returns the window to the state with no view open: reading flag at 0, view marks off, panels and
// their grids hidden. It does not close the window itself; closeEvent passes through here on its
// way.
void TFormAgrupAgreg::FecharAgrupAgregClick() {
    LerAgrupAgreg = 0;
    for (const VistaAgrupAgreg& v : kVistasAgrupAgreg)
        (this->*v.menu)->setChecked(false);
    mnuLer_QEnergia->setChecked(false);
    mnuHorario_QEnergia->setChecked(false);
    for (const VistaAgrupAgreg& v : kVistasAgrupAgreg) {
        (this->*v.painel)->hide();
        for (auto g : {v.valor, v.horario, v.resumo, v.horarioResumo})
            if (g)
                (this->*g)->hide();
    }
    PanelQEnergia->hide();
    StringGridQEnergia->hide();
}

// ---- View switching ---------------------------------------------------------------------

void TFormAgrupAgreg::EsconderOutras(int indice) {
    // Hides whatever does not belong to the chosen view, power quality included. The chosen view's
    // own widgets are not touched, as Vista has already set them.
    const FamiliaVista familia = kVistasAgrupAgreg[indice].familia;
    const bool grupo = familia == FamiliaVista::GrupoTensao || familia == FamiliaVista::GrupoCorrente;
    for (int o = 0; o < kNumVistasAgrupAgreg; ++o) {
        if (o == indice)
            continue;
        const VistaAgrupAgreg& v = kVistasAgrupAgreg[o];
        (this->*v.painel)->hide();
        // The harmonic-group views leave the grouping-THD grid as it is.
        if (!(grupo && v.familia == FamiliaVista::THD && v.fase == 2))
            (this->*v.valor)->hide();
        for (auto g : {v.horario, v.resumo, v.horarioResumo})
            if (g)
                (this->*g)->hide();
    }
    PanelQEnergia->hide();
    StringGridQEnergia->hide();
}

// Switches one view on or off. The argument is a position in kVistasAgrupAgreg, and choosing the
// open view again closes it. Other views are unmarked and hidden in both cases, so at most one
// table view is checked afterwards.
void TFormAgrupAgreg::Vista(int indice) {
    const VistaAgrupAgreg& v = kVistasAgrupAgreg[indice];
    QAction* item = this->*v.menu;
    // Relies on the menu connection having undone Qt's own toggle; without that, the first click
    // would read as a request to close.
    const bool ligado = !item->isChecked();
    item->setChecked(ligado);
    for (const VistaAgrupAgreg& o : kVistasAgrupAgreg)
        if (&o != &v)
            (this->*o.menu)->setChecked(false);
    mnuLer_QEnergia->setChecked(false);
    // Stays 1 only for the current groups. Most other handlers in this class set it to 0 before
    // they do their work.
    HarmonicosCorrente = v.familia == FamiliaVista::GrupoCorrente ? 1 : 0;
    const bool thdAgrupamento = v.familia == FamiliaVista::THD && v.fase == 2;
    if (!thdAgrupamento)
        mnuHorario_QEnergia->setChecked(false);
    LerAgrupAgreg = ligado ? 1 : 0;

    mnuReiniciar_THDeHarmonicos->setEnabled(ligado);
    mnuExportar_THDeHarmonicos->setEnabled(ligado);
    if (v.familia == FamiliaVista::DezMinutos) {
        // These views have no time grids to switch to.
        mnuHorario_THDeHarmonicos->setEnabled(false);
        mnuHorario_THDeHarmonicos->setChecked(false);
    } else {
        mnuHorario_THDeHarmonicos->setEnabled(ligado);
    }

    (this->*v.painel)->setVisible(ligado);
    // For these views the value grid keeps its visible flag even when the view is switched off.
    // Nothing is seen of it, because its parent panel is hidden.
    const bool sempre = thdAgrupamento || v.familia == FamiliaVista::GrupoTensao ||
                        v.familia == FamiliaVista::GrupoCorrente;
    (this->*v.valor)->setVisible(ligado || sempre);
    if (v.resumo)
        (this->*v.resumo)->setVisible(ligado);
    // The last status panel carries event texts. The ten-minute and two-hour views keep the text
    // that is there, while the others start with an empty panel.
    if (v.familia != FamiliaVista::DezMinutos && v.familia != FamiliaVista::DuasHoras)
        DefinirPainelStatusBar2(kPaineisStatusBar2 - 1, QString());
    if (v.familia == FamiliaVista::DezMinutos)
        for (QLineEdit* e : {EditAgreg10mU1, EditAgreg10mU2, EditAgreg10mU3})
            e->clear();
    EsconderOutras(indice);

    // A view opened while the time stamps are on opens on its time grids.
    switch (v.familia) {
    // Closing a THD view keeps the time-stamp mark, so the next one opens on its time grid. On
    // closing, the call below has no effect because no view is checked any more.
    case FamiliaVista::THD:
        if (mnuHorario_THDeHarmonicos->isChecked())
            AlternarHorarioTHD();
        break;
    case FamiliaVista::DezMinutos:
        break;
    default:
        // Here closing drops the mark, so the next view opens on its values. When opening, the
        // value grid has just been shown, so a single toggle is enough to reach the time grids.
        if (!ligado)
            mnuHorario_THDeHarmonicos->setChecked(false);
        if (mnuHorario_THDeHarmonicos->isChecked())
            AlternarHorarioTHD();
        break;
    }
}

void TFormAgrupAgreg::mnuTHDClick() { Vista(0); }

void TFormAgrupAgreg::mnuTHDdeAgrupamentoClick() {
    HarmonicosCorrente = 0;
    // The device is asked first; while another request waits for its reply, after it.
    QPointer<TFormAgrupAgreg> janela(this);
    ExecutarQuandoLivre([janela] {
        if (janela)
            janela->VistaTHDAgrupamento();
    }, mnuTHDdeAgrupamento);
}

// Reads the grouping register before switching the view. If the read fails, title, check mark and
// visible view stay as they were.
void TFormAgrupAgreg::VistaTHDAgrupamento() {
    const auto registro = LerRegistroAgrupamento();
    if (!registro) {
        AvisoFalhaSerial(this);
        return;
    }
    // Bit 8 of the register: harmonic groups (set) or subgroups.
    setWindowTitle(kTitulo + (((*registro)[0] & 0x01) ? QStringLiteral(" - Grupo") : QStringLiteral(" - Subgrupo")));
    Vista(1);
}

// The numbers are table positions: 2 to 4 voltage groups, 5 to 7 current groups, 8 to 10 cycles,
// 11 to 13 ten minutes, 14 to 16 two hours. A row inserted in the table shifts the later ones, and
// these handlers must shift with it.
void TFormAgrupAgreg::submnuLerFase1UClick() { Vista(2); }
void TFormAgrupAgreg::submnuLerFase2UClick() { Vista(3); }
void TFormAgrupAgreg::submnuLerFase3UClick() { Vista(4); }
void TFormAgrupAgreg::submnuLerFase1IClick() { Vista(5); }
void TFormAgrupAgreg::submnuLerFase2IClick() { Vista(6); }
void TFormAgrupAgreg::submnuLerFase3IClick() { Vista(7); }
void TFormAgrupAgreg::submnuLerFase1U_agreg_ciclosClick() { Vista(8); }
void TFormAgrupAgreg::submnuLerFase2U_agreg_ciclosClick() { Vista(9); }
void TFormAgrupAgreg::submnuLerFase3U_agreg_ciclosClick() { Vista(10); }
void TFormAgrupAgreg::submnuLerFase1U_agreg_10mClick() { Vista(11); }
void TFormAgrupAgreg::submnuLerFase2U_agreg_10mClick() { Vista(12); }
void TFormAgrupAgreg::submnuLerFase3U_agreg_10mClick() { Vista(13); }
void TFormAgrupAgreg::submnuLerFase1U_agreg_2hClick() { Vista(14); }
void TFormAgrupAgreg::submnuLerFase2U_agreg_2hClick() { Vista(15); }
void TFormAgrupAgreg::submnuLerFase3U_agreg_2hClick() { Vista(16); }

// ---- Submenus opening -------------------------------------------------------------------

void TFormAgrupAgreg::THD_HarmonicosClick() {
    // Evaluated at each opening, since the selected model and version may have changed since the
    // last one.
    mnuTHDdeAgrupamento->setEnabled(!SemAgrupamento());
    AgrupamentodeHarmnicos1->setEnabled(!SemAgrupamento());
}

void TFormAgrupAgreg::AgregacaoClick() {
    // The ten-minute submenu is not restricted here and stays available on sub-models without
    // grouping.
    N150180ciclos1->setEnabled(!SemAgrupamento());
    N2horas1->setEnabled(!SemAgrupamento());
}

void TFormAgrupAgreg::HabilitarFases(QAction* fase2, QAction* fase3) {
    // Two-phase devices lack phase 2, single-phase ones phases 2 and 3.
    const int tipo = RegistroDisp(EnderecoCadastro).TipoLigacao;
    // Type 1 gives phase 2 off and phase 3 on, type 2 gives both off, and any other type gives
    // both on. Phase 1 is left to the caller.
    fase2->setEnabled(tipo != 1 && tipo != 2);
    fase3->setEnabled(tipo != 2);
}

void TFormAgrupAgreg::N150180ciclos1Click() {
    HabilitarFases(submnuLerFase2U_agreg_ciclos, submnuLerFase3U_agreg_ciclos);
}

void TFormAgrupAgreg::N10minutos1Click() { HabilitarFases(submnuLerFase2U_agreg_10m, submnuLerFase3U_agreg_10m); }

void TFormAgrupAgreg::N2horas1Click() { HabilitarFases(submnuLerFase2U_agreg_2h, submnuLerFase3U_agreg_2h); }

void TFormAgrupAgreg::AgrupamentodeHarmnicos1Click() {
    HabilitarFases(submnuLerFase2U, submnuLerFase3U);
    HabilitarFases(submnuLerFase2I, submnuLerFase3I);
    // The loop at the end may have disabled the phase 1 current item for another device, and
    // HabilitarFases does not touch phase 1, so it has to be enabled again here.
    submnuLerFase1U->setEnabled(true);
    submnuLerFase1I->setEnabled(true);
    // Sub-models without current measurement.
    if (ModeloAnalisadorNG(ModeloAtual) && (VersaoAtual == 1 || VersaoAtual == 17 || VersaoAtual == 19))
        for (QAction* a : {submnuLerFase1I, submnuLerFase2I, submnuLerFase3I})
            a->setEnabled(false);
}

// ---- Power quality ----------------------------------------------------------------------

void TFormAgrupAgreg::mnuLer_QEnergiaClick() {
    // Does for power quality what Vista does for the table views: it flips the check mark, shows
    // or hides the panel and switches the table views off.
    HarmonicosCorrente = 0;
    const bool ligado = !mnuLer_QEnergia->isChecked();
    mnuLer_QEnergia->setChecked(ligado);
    // Time stamps, export and restart apply to an open power-quality view, so they follow its
    // check mark.
    for (QAction* a : {mnuHorario_QEnergia, mnuExportar_QEnergia, mnuReiniciar_QEnergia})
        a->setEnabled(ligado);
    PanelQEnergia->setVisible(ligado);
    StringGridQEnergia->setVisible(ligado);
    DefinirPainelStatusBar2(kPaineisStatusBar2 - 1, QString());
    for (const VistaAgrupAgreg& v : kVistasAgrupAgreg) {
        (this->*v.menu)->setChecked(false);
        (this->*v.painel)->hide();
        for (auto g : {v.valor, v.horario, v.resumo, v.horarioResumo})
            if (g)
                (this->*g)->hide();
    }
}

void TFormAgrupAgreg::mnuHorario_QEnergiaClick() {
    // The value grid's own hidden flag holds the state, and the mark and the time grid are derived
    // from it. isHidden ignores whether the parent is visible, so the toggle does not depend on
    // the panel.
    StringGridQEnergia->setHidden(!StringGridQEnergia->isHidden());
    mnuHorario_QEnergia->setChecked(StringGridQEnergia->isHidden());
    StringGridQEnergiaHorario->setVisible(StringGridQEnergia->isHidden());
}

// ---- Time stamps ------------------------------------------------------------------------

void TFormAgrupAgreg::mnuHorario_THDeHarmonicosClick() {
    // Done only for a click on the menu item. Vista calls AlternarHorarioTHD directly, so the
    // value it chose for a current view survives.
    HarmonicosCorrente = 0;
    AlternarHorarioTHD();
}

// Swaps the open view between values and time stamps. Ten-minute views are skipped because they
// have no time grids, and with no view open nothing changes.
void TFormAgrupAgreg::AlternarHorarioTHD() {
    const VistaAgrupAgreg* vista = nullptr;
    for (const VistaAgrupAgreg& v : kVistasAgrupAgreg)
        if (v.familia != FamiliaVista::DezMinutos && (this->*v.menu)->isChecked()) {
            vista = &v;
            break;
        }
    if (!vista)
        return;
    TStringGrid* principal = this->*vista->valor;
    if (vista->familia == FamiliaVista::Ciclos || vista->familia == FamiliaVista::DuasHoras) {
        // Taken before the main grid is flipped below. With the values on screen it is false:
        // summary and lamp go away, the main grid is hidden, and both time grids appear. These two
        // families must therefore have a summary, a lamp and an event label in the table, as none
        // is tested for null.
        const bool mostrar = principal->isHidden();
        (this->*vista->resumo)->setVisible(mostrar);
        (this->*vista->forma)->setVisible(mostrar);
        (this->*vista->rotuloEvento)->show();
    }
    principal->setHidden(!principal->isHidden());
    // Read after the flip, so it now tells whether the time stamps are on.
    const bool horario = principal->isHidden();
    mnuHorario_THDeHarmonicos->setChecked(horario);
    for (auto g : {vista->horario, vista->horarioResumo})
        if (g)
            (this->*g)->setVisible(horario);
}

// ---- Clearing ---------------------------------------------------------------------------

void TFormAgrupAgreg::mnuReiniciar_QEnergiaClick() { Limpar(kLimparQEnergia); }

void TFormAgrupAgreg::mnuReiniciar_THDeHarmonicosClick() {
    HarmonicosCorrente = 0;
    ReiniciarTHDeHarmonicos();
}

void TFormAgrupAgreg::ReiniciarTHDeHarmonicos() { Limpar(kLimparTHD); }

// Records the request as a bit and works through the recorded bits one at a time. Example: THD
// asked for during a power-quality clearing sets bit 2 and returns, and the loop already running
// picks it up. Equal requests that are still waiting merge into one.
void TFormAgrupAgreg::Limpar(int pedido) {
    ReiniciarAgrupAgreg = 1;
    limpezasPedidas_ |= pedido;
    // A clearing asked for while one runs (it pumps events) is done once that one ends.
    if (limpando_)
        return;
    limpando_ = true;
    QPointer<TFormAgrupAgreg> janela(this);
    // The pointer is tested before the member because the window may have been destroyed while
    // events were pumped.
    while (janela && limpezasPedidas_) {
        const int proxima = (limpezasPedidas_ & kLimparQEnergia) ? kLimparQEnergia : kLimparTHD;
        // The bit is dropped before the work starts, so the same request made during that work
        // counts as new and causes another pass.
        limpezasPedidas_ &= ~proxima;
        if (proxima == kLimparQEnergia)
            LimparQEnergia();
        else
            LimparTHDeHarmonicos();
        // Sent once per finished clearing, including one that returned early because its view was
        // off.
        if (janela)
            emit LimpezaConcluida();
    }
    if (janela)
        limpando_ = false;
}

void TFormAgrupAgreg::LimparQEnergia() {
    ReiniciarAgrupAgreg = 1;
    // Only an open power-quality view has its cells emptied. The flag above is set all the same.
    if (!mnuLer_QEnergia->isChecked())
        return;
    for (int l = 1; l <= 6; ++l)
        for (int c = 1; c <= 3; ++c) {
            Esvaziar(StringGridQEnergia, c, l);
            Bombear();
        }
    for (int l = 1; l <= 6; ++l)
        for (int c = 1; c <= 2; ++c) {
            Esvaziar(StringGridQEnergiaHorario, c, l);
            Bombear();
        }
    // LimpezaConcluida is emitted by Limpar only after this half second.
    plataforma::Esperar(500);
}

// Empties the grids of all table views, open or not, unlike LimparQEnergia, which needs its view
// open.
void TFormAgrupAgreg::LimparTHDeHarmonicos() {
    ReiniciarAgrupAgreg = 1;
    DefinirPainelStatusBar2(0, QStringLiteral("Apagando as telas de medição"));
    plataforma::CursorEspera(true);
    // Lets the message and the wait cursor appear before the long loops begin.
    Bombear();
    // Each grid row by row; in a 40-value grid the two halves' columns in pairs.
    const auto harmonicos = [](TStringGrid* g, bool horario) {
        // In a value grid, c = 1 to 3 clears columns 1 to 3 and, with an offset of 4, columns 5 to
        // 7. In a time grid, columns 1, 2, 4 and 5 are cleared. The title columns, 0 and 4 or 0
        // and 3, stay.
        const int pares = horario ? 2 : 3;
        const int metade = horario ? 3 : 4;
        for (int l = 1; l <= 20; ++l)
            for (int c = 1; c <= pares; ++c) {
                Esvaziar(g, c, l);
                Esvaziar(g, c + metade, l);
                Bombear();
            }
    };
    // Clears the four rows of a summary grid and, where the view has one, its time-stamp field.
    // Passing null means there is no field.
    const auto resumo = [](TStringGrid* g, int colunas, QLineEdit* estampa) {
        for (int l = 1; l <= 4; ++l)
            for (int c = 1; c <= colunas; ++c) {
                Esvaziar(g, c, l);
                if (estampa)
                    estampa->clear();
                Bombear();
            }
    };
    for (const VistaAgrupAgreg& v : kVistasAgrupAgreg) {
        TStringGrid* valor = this->*v.valor;
        if (v.familia == FamiliaVista::THD) {
            TStringGrid* horario = this->*v.horario;
            for (int l = 1; l <= 6; ++l) {
                for (int c = 1; c <= 3; ++c)
                    Esvaziar(valor, c, l);
                for (int c = 1; c <= 2; ++c)
                    Esvaziar(horario, c, l);
                Bombear();
            }
            // THD grids are not split into halves and have no summary, so the steps below do not
            // apply to them.
            continue;
        }
        harmonicos(valor, false);
        if (v.horario)
            harmonicos(this->*v.horario, true);
        if (v.resumo) {
            resumo(this->*v.resumo, 3, v.estampa ? this->*v.estampa : nullptr);
            if (v.horarioResumo)
                resumo(this->*v.horarioResumo, 2, nullptr);
        }
    }
    // Undoes the CursorEspera(true) above; a return added between the two would leave the wait
    // cursor on.
    plataforma::CursorEspera(false);
    DefinirPainelStatusBar2(0, QString());
    plataforma::Esperar(500);
}

// ---- Exports ----------------------------------------------------------------------------

void TFormAgrupAgreg::PrepararSaveDialog(const QString& nome) {
    // Sets only the suggested name and the extension. Title and filter of the dialog are kept from
    // before.
    SaveDialog.FileName = nome;
    SaveDialog.DefaultExt = QStringLiteral("txt");
}

// Callers take an empty result as a cancelled choice and write nothing.
QString TFormAgrupAgreg::EscolherArquivo() {
    return plataforma::Dialogos().SalvarArquivo(this, SaveDialog.Title, CaminhoInicialSalvar(SaveDialog.FileName),
                                                SaveDialog.Filter, SaveDialog.DefaultExt);
}

void TFormAgrupAgreg::mnuExportar_QEnergiaClick() {
    PrepararSaveDialog(QStringLiteral("Qualidade de Energia"));
    const QString caminho = EscolherArquivo();
    if (caminho.isEmpty())
        return;
    // The tag read waits for a request in progress; the grids are read as they are then.
    QPointer<TFormAgrupAgreg> janela(this);
    ExecutarQuandoLivre([janela, caminho] {
        if (!janela)
            return;
        // Building the header may involve a read from the device, so the window is checked again
        // before its grids are used.
        const QStringList cabecalho = CabecalhoExportacao();
        if (!janela)
            return;
        TStringGrid* valores = janela->StringGridQEnergia;
        TStringGrid* horarios = janela->StringGridQEnergiaHorario;
        GravarExportacao(janela, caminho,
                         LinhasExportacaoQEnergia(
                             cabecalho, [valores](int c, int l) { return valores->Cells(c, l); },
                             [horarios](int c, int l) { return horarios->Cells(c, l); }));
    }, mnuExportar_QEnergia);
}

void TFormAgrupAgreg::mnuExportar_THDeHarmonicosClick() {
    HarmonicosCorrente = 0;
    // The suggested name is set now, but the dialog itself opens later in ExportarTHDeHarmonicos,
    // once the device is free.
    PrepararSaveDialog(QStringLiteral("THDs e Harmônicos"));
    QPointer<TFormAgrupAgreg> janela(this);
    ExecutarQuandoLivre([janela] {
        if (janela)
            janela->ExportarTHDeHarmonicos();
    }, mnuExportar_THDeHarmonicos);
}

// The register is read before the dialog opens, so a device that does not answer is reported
// before the operator has to pick a file.
void TFormAgrupAgreg::ExportarTHDeHarmonicos() {
    // Without the feature register there is no grouping label: no file.
    const auto registro = LerRegistroAgrupamento();
    if (!registro) {
        AvisoFalhaSerial(this);
        return;
    }
    const QString caminho = EscolherArquivo();
    if (caminho.isEmpty())
        return;
    QPointer<TFormAgrupAgreg> janela(this);
    const QStringList cabecalho = CabecalhoExportacao();
    if (!janela)
        return;
    // The same bit that chooses the window title in VistaTHDAgrupamento selects the grouping label
    // in the file.
    GravarExportacao(this, caminho, LinhasExportacaoTHD(cabecalho, ((*registro)[0] & 0x01) != 0, GradesDaJanela(*this)));
}

// ---- Harmonic groups or subgroups -------------------------------------------------------

void TFormAgrupAgreg::RadioButtonGrupoClick() { AlterarAgrupamento(1); }

void TFormAgrupAgreg::RadioButtonSubGrupoClick() { AlterarAgrupamento(0); }

// Takes 1 for groups and 0 for subgroups. Visibility is tested twice: now, and again when the
// queued request runs, because the window may have been closed while it waited; the setting is
// then not sent.
void TFormAgrupAgreg::AlterarAgrupamento(uint8_t grupo) {
    if (!isVisible())
        return;
    QPointer<TFormAgrupAgreg> janela(this);
    ExecutarQuandoLivre(
        [janela, grupo] {
            if (janela && janela->isVisible())
                AlteraAgrupamentoHarmonicos(grupo);
        },
        this);
}

// ---- Record selection -------------------------------------------------------------------

void TFormAgrupAgreg::mnuSelecionarRegistros_THDeHarmonicos_THDeHarmonicosClick() {
    // If the selection window does not exist, the menu item does nothing.
    if (FormSelReg_THDHarmonicos)
        plataforma::MostrarModal(FormSelReg_THDHarmonicos);
}

#include "moc_AgrupAgreg.cpp"
