/*
 * Builds a fixed-size dialog that shows eight percentile records for one week of a device and lets
 * the user export or erase them. Opening the window, changing the tab and the timer all lead to
 * LerSemanaPercentil, which reads one record at a time into the shared RegistroAtual and copies it
 * to line edits looked up by name in edits_. Export uses the same edits: it selects the tab of a
 * ticked week, reads it and writes the text then shown. Requests process events while they wait,
 * so handlers test ocupada_, hold an Ocupacao guard and check through a QPointer that the window
 * still exists.
 */
#include "percentiles/Percentilnovosmodelos.h"

#include "core/DispositivoAtual.h"
#include "core/Exportacao.h"
#include "core/Password.h"
#include "core/RegrasModelo.h"
#include "core/Requisicoes.h"
#include "core/SistemaCriptografia.h"
#include "percentiles/Percentil.h"
#include "percentiles/PercentilExportacao.h"
#include "percentiles/PercentilSemanas.h"
#include "percentiles/SequenciaJanela.h"
#include "platform/Controles.h"
#include "platform/Dialogos.h"
#include "platform/Tempo.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

plataforma::Instancia<TFormPercentilNovosModelos> FormPercentilNovosModelos;

using plataforma::Controle;

namespace {

// In milliseconds. The timer is created with 6000, and the first tick that TiqueRefresco serves
// changes it to 60000, so the first automatic refresh follows the opening read by about 6 seconds
// and later ones are a minute apart. FormShow does not put 6000 back, so a later showing keeps
// 60000.
constexpr int kIntervaloPrimeiro = 6000;
constexpr int kIntervaloRefresco = 60000;
constexpr int kGruposLimpos = 4;   // a tab change blanks "Dia 1" to "Dia 4" before reading

} // namespace

// While a refresh, the erase or an export runs: the timer is held and the tabs, "Exportar" and
// "Apagar" are off, so no second request sequence of this window starts while one of its
// requests waits for a reply, and an export writes the week it has just read.
class TFormPercentilNovosModelos::Ocupacao : public OcupacaoRefresco {
public:
    using Timer = OcupacaoRefresco::Modo;
    // The window's own flags go in by reference, so the guard and the tests of ocupada_ in the
    // handlers see the same state. AplicarControles runs once on entry with the flag set and once
    // on exit with it cleared.
    Ocupacao(TFormPercentilNovosModelos* j, Timer modo)
        : OcupacaoRefresco(j->Timer, j->ocupada_, j->tickAdiado_, [j] { j->AplicarControles(); }, modo) {}
};

TFormPercentilNovosModelos::TFormPercentilNovosModelos(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormPercentilNovosModelos"));
    setWindowTitle(QStringLiteral("Percentil"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(1062, 673);
    QFont fonte(QStringLiteral("DejaVu Sans"));
    fonte.setPointSizeF(7.5);
    setFont(fonte);

    Controle(this, TabSheet1, "TabSheet1");
    for (int s = 0; s < kSemanasPercentil; ++s) {
        // Created without a parent: addTab hands the page to the tab widget, which then owns it.
        TabSheetSemana[s] = new QWidget();
        TabSheetSemana[s]->setObjectName(QStringLiteral("TabSheetSemana%1").arg(s + 1));
        TabSheet1->addTab(TabSheetSemana[s], QStringLiteral("Semana %1").arg(s + 1));
    }
    // The sheets hold nothing: the group boxes below show the week of the active tab.
    TabSheet1->setFixedHeight(TabSheet1->tabBar()->sizeHint().height() + 2);
    // Connected only after the tabs exist: adding the first one moves the current index from -1 to
    // 0, which would otherwise request a read before the rest of the window is built.
    connect(TabSheet1, &QTabWidget::currentChanged, this,
            [this] { HandlerQuandoLivre(this, &TFormPercentilNovosModelos::TabSheet1Change, TabSheet1); });

    auto* grupos = new QGridLayout();
    grupos->setHorizontalSpacing(6);
    grupos->setVerticalSpacing(2);
    // Fills downwards first: boxes 1 to 4 form the left column and 5 to 8 the right one. Box 6
    // gives row 5 % 4 = 1 and column 5 / 4 = 1.
    for (int g = 1; g <= kGruposPercentil; ++g)
        grupos->addWidget(CriarGrupo(g), (g - 1) % 4, (g - 1) / 4);

    Controle(this, GroupBoxSemanas, "GroupBoxSemanas");
    GroupBoxSemanas->setTitle(QStringLiteral(" Semanas"));
    auto* semanas = new QGridLayout(GroupBoxSemanas);
    semanas->setContentsMargins(6, 2, 6, 4);
    semanas->setVerticalSpacing(2);
    for (int s = 0; s < kSemanasPercentil; ++s) {
        const QByteArray nome = QStringLiteral("CheckBoxSemana%1").arg(s + 1).toLatin1();
        Controle(GroupBoxSemanas, CheckBoxSemana[s], nome.constData(), QStringLiteral("Semana %1").arg(s + 1));
        // Four boxes to a row: week 6 has s = 5 and lands in row 1, column 1. Column 4 stays free
        // for "Todas".
        semanas->addWidget(CheckBoxSemana[s], s / 4, s % 4);
    }
    CheckBoxSemana[0]->setToolTip(QStringLiteral("Disponível para download"));
    Controle(GroupBoxSemanas, CheckBoxAllSemanas, "CheckBoxAllSemanas", QStringLiteral("Todas"));
    semanas->addWidget(CheckBoxAllSemanas, 0, 4);
    // Uses clicked, which setChecked does not emit, so only a click on this box copies its state
    // to the weeks.
    connect(CheckBoxAllSemanas, &QCheckBox::clicked, this, &TFormPercentilNovosModelos::CheckBoxAllSemanasClick);

    Controle(this, Label121, "Label121", QStringLiteral("Arquivos serão salvos em:"));
    Controle(this, EditPasta, "EditPasta");
    EditPasta->setEnabled(false);
    Controle(this, Button1, "Button1", QStringLiteral("Abrir"));
    Controle(this, ButtonExportar, "ButtonExportar", QStringLiteral("Exportar"));
    Controle(this, ButtonApagar, "ButtonApagar", QStringLiteral("Apagar"));
    Controle(this, ButtonFechar, "ButtonFechar", QStringLiteral("Fechar"));
    // Opening the folder and closing the window send nothing to the device, so those two buttons
    // are connected directly; export and erase go through HandlerQuandoLivre to wait until no
    // other request is pending.
    connect(Button1, &QPushButton::clicked, this, &TFormPercentilNovosModelos::Button1Click);
    connect(ButtonExportar, &QPushButton::clicked, this,
            [this] { HandlerQuandoLivre(this, &TFormPercentilNovosModelos::ButtonExportarClick, ButtonExportar); });
    connect(ButtonApagar, &QPushButton::clicked, this,
            [this] { HandlerQuandoLivre(this, &TFormPercentilNovosModelos::ButtonApagarClick, ButtonApagar); });
    connect(ButtonFechar, &QPushButton::clicked, this, &TFormPercentilNovosModelos::ButtonFecharClick);

    auto* pasta = new QHBoxLayout();
    pasta->addWidget(Label121);
    pasta->addWidget(EditPasta, 1);
    pasta->addWidget(Button1);
    auto* botoes = new QHBoxLayout();
    botoes->addStretch(1);
    for (QPushButton* b : {ButtonExportar, ButtonApagar, ButtonFechar}) {
        b->setMinimumWidth(90);
        botoes->addWidget(b);
    }
    auto* direita = new QVBoxLayout();
    direita->addLayout(pasta);
    direita->addLayout(botoes);
    auto* rodape = new QHBoxLayout();
    rodape->addWidget(GroupBoxSemanas);
    rodape->addSpacing(12);
    rodape->addLayout(direita, 1);

    auto* vertical = new QVBoxLayout(this);
    vertical->setContentsMargins(6, 4, 6, 6);
    vertical->setSpacing(3);
    vertical->addWidget(TabSheet1);
    vertical->addLayout(grupos, 1);
    vertical->addLayout(rodape);

    // Created stopped. The guard in FormShow starts it when it ends, because it is built with
    // Religar.
    Timer = new QTimer(this);
    Timer->setObjectName(QStringLiteral("Timer"));
    Timer->setInterval(kIntervaloPrimeiro);
    connect(Timer, &QTimer::timeout, this, &TFormPercentilNovosModelos::TimerTimer);
}

TFormPercentilNovosModelos::~TFormPercentilNovosModelos() = default;

// Builds group box 1 to 8 and stores it at index grupo - 1. Its edits go into edits_ under names
// made from the group and the value number, and the other methods reach a cell only by that name.
QGroupBox* TFormPercentilNovosModelos::CriarGrupo(int grupo) {
    auto* caixa = new QGroupBox(grupo == kGruposPercentil ? QStringLiteral("Semana") : QStringLiteral("Dia %1").arg(grupo), this);
    caixa->setObjectName(QStringLiteral("GroupBox%1").arg(grupo));
    // Only the program writes these values.
    caixa->setEnabled(false);
    TextoLegivelQuandoDesabilitado(caixa);
    GroupBox[grupo - 1] = caixa;
    // LimparGrupo, LimparGruposPercentil and PreencherGrupoPercentil use the looked-up pointer
    // without a null test, so each value number they loop over needs an edit made here.
    const auto edit = [&](const QString& nome, int largura) {
        auto* e = new QLineEdit(caixa);
        e->setObjectName(nome);
        e->setAlignment(Qt::AlignRight);
        e->setFixedWidth(largura);
        edits_.insert(nome, e);
        return e;
    };
    auto* g = new QGridLayout(caixa);
    g->setContentsMargins(4, 0, 4, 2);
    g->setHorizontalSpacing(3);
    g->setVerticalSpacing(1);
    // The grid has two halves of four columns: row labels in columns 0 and 4, phases in 1 to 3 and
    // 5 to 7. lado 1 with p 2 gives column 6.
    for (int lado = 0; lado < 2; ++lado)
        for (int p = 1; p <= 3; ++p)
            g->addWidget(RotuloPercentil(caixa, QStringLiteral("Fase %1").arg(p), {}, Qt::AlignCenter), 0, 4 * lado + p);
    // Value k of the record for each cell: left half rows 1-4, right half rows 1-3.
    struct Linha {
        const char* rotulo;
        const char* dica;
        int k;   // value of phase 1; phases 2 and 3 follow 6 places later (PST U: 1 place)
    };
    const Linha esquerda[] = {{"V", "Tensão", 0},
                              {"PST U", "Nível de Flicker", 19},
                              {"DTTxPar", "THD da Tensão (ordens pares não múltiplas de 3).", 3},
                              {"DTTxTripl", "THD da Tensão (ordens múltiplas de 3).", 5}};
    const Linha direita[] = {{"THD U", "THD da Tensão", 1},
                             {"THD_A U", "THD de agrupamento da Tensão ", 2},
                             {"DTTxImp", "THD da Tensão (ordens ímpares não múltiplas de 3).", 4}};
    const auto linha = [&](const Linha& l, int row, int lado) {
        g->addWidget(RotuloPercentil(caixa, QString::fromUtf8(l.rotulo), QString::fromUtf8(l.dica)), row, 4 * lado);
        for (int p = 1; p <= 3; ++p) {
            // DTTxPar starts at 3 and takes 3, 9 and 15; PST U starts at 19 and takes 19, 20 and
            // 21. With value 18 added below for the unbalance, the cells cover 0 to 21 with no gap
            // or repeat, and a changed start number has to keep that.
            const int k = l.k == 19 ? l.k + (p - 1) : l.k + 6 * (p - 1);
            g->addWidget(edit(NomeEditValorPercentil(grupo, k), 66), row, 4 * lado + p);
        }
    };
    for (int i = 0; i < 4; ++i)
        linha(esquerda[i], i + 1, 0);
    for (int i = 0; i < 3; ++i)
        linha(direita[i], i + 1, 1);
    const QString deseq = QStringLiteral("Desequilíbrio de Tensão");
    const QString estampa = QStringLiteral("Estampa de Tempo");
    g->addWidget(RotuloPercentil(caixa, deseq, deseq), 5, 0, 1, 2);
    g->addWidget(edit(NomeEditValorPercentil(grupo, 18), 66), 5, 2);
    g->addWidget(RotuloPercentil(caixa, estampa, estampa), 5, 4, 1, 2);
    g->addWidget(edit(NomeEditEstampaPercentil(grupo), 120), 5, 6, 1, 2);
    // Column 8 holds no cell: it takes the spare width, so the columns before it stay together.
    g->setColumnStretch(8, 1);
    return caixa;
}

// Derives the state from ocupada_ and AcessoRestrito on each call instead of storing it, so a
// changed access level takes effect at the next showing or the next guard.
void TFormPercentilNovosModelos::AplicarControles() {
    TabSheet1->tabBar()->setEnabled(!ocupada_);
    ButtonExportar->setEnabled(!ocupada_);
    // The erase is a write: never offered at the read-only level.
    ButtonApagar->setEnabled(!ocupada_ && !AcessoRestrito);
}

bool TFormPercentilNovosModelos::SemanaEscolhida(int semana) const {
    // A box of a week the device does not keep is off: its tick never counts.
    const QCheckBox* c = CheckBoxSemana[semana - 1];
    return c->isEnabled() && c->isChecked();
}

// Spontaneous show events come from the window system, for example when a minimised window is
// restored; they must not reset the tab and read everything again.
void TFormPercentilNovosModelos::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    if (!evento->spontaneous())
        FormShow();
}

void TFormPercentilNovosModelos::FormShow() {
    // Comes before the early return, so the buttons match the access level even when an earlier
    // refresh is still running.
    AplicarControles();
    EditPasta->setText(DiretorioExportacao);
    if (ocupada_)
        return;   // a refresh of an earlier showing still waits for its reply
    LimparGruposPercentil();
    QPointer<TFormPercentilNovosModelos> janela(this);
    bool lida = true;
    {
        // The inner block ends the guard before the error message below, so by then the controls
        // are set again and the timer is running.
        Ocupacao ocupacao(this, Ocupacao::Timer::Religar);
        uint8_t unidade = 0;
        uint8_t ordem[2] = {};
        // Two bytes are one register. With an invalid address or a failed read, OrdemFloat keeps
        // the value it had. This has to come before the week is read, so that the records are
        // taken with this device's order.
        if (UnidadeValida(EnderecoCadastro, unidade) &&
            LerHoldingRegisters(unidade, RegistroOrdemFloatAnalisador(ModeloAtual), 1, ordem, sizeof ordem) == 1) {
            OrdemFloat[0] = ordem[0];
            OrdemFloat[1] = ordem[1];
        }
        // The percentile memory is read as the device sends it.
        SemReordenar = 85;
        {
            // Without the blocker, going back to the first tab would also request TabSheet1Change,
            // although the read below already covers that week.
            const QSignalBlocker semTroca(TabSheet1);
            TabSheet1->setCurrentIndex(0);
        }
        // Weeks 1 to 4 stay on offer for each model. With a result of 6, tabs 5 and 6 stay visible
        // and 7 and 8 are hidden. Tab 0 is selected first because hiding the current tab would
        // make Qt move to another one.
        const int semanas = SemanasPercentilDoModelo(ModeloAtual, VersaoAtual);
        for (int s = 4; s < kSemanasPercentil; ++s) {
            TabSheet1->setTabVisible(s, s < semanas);
            // Disabling a box leaves its tick in place, which is why SemanaEscolhida tests both
            // states.
            CheckBoxSemana[s]->setEnabled(s < semanas);
        }
        lida = LerSemanaPercentil();
    }
    // Blank groups are not the device's records: say so (the minute's refresh stays quiet).
    if (!lida && janela && janela->isVisible())
        MostrarErroLeitura(this);
}

// TiqueRefresco tests the busy flag and sets up the guard itself, so no Ocupacao is made here. The
// result of the read is dropped: a failed record is just blanked.
void TFormPercentilNovosModelos::TimerTimer() {
    TiqueRefresco(this, Timer, ocupada_, tickAdiado_, [this] { AplicarControles(); }, kIntervaloRefresco,
                  [this] { LerSemanaPercentil(); });
}

void TFormPercentilNovosModelos::TabSheet1Change() {
    if (ocupada_)
        return;
    QPointer<TFormPercentilNovosModelos> janela(this);
    bool lida = true;
    {
        // With ComoEstava a stopped timer stays stopped unless a tick was deferred meanwhile. A
        // running one starts its interval afresh, so the next refresh is counted from the end of
        // this read.
        Ocupacao ocupacao(this, Ocupacao::Timer::ComoEstava);
        LimparGruposPercentil();
        lida = LerSemanaPercentil();
    }
    if (!lida && janela)
        MostrarErroLeitura(this);
}

// Leaves the stamps and boxes 5 to 8 alone; LerSemanaPercentil then fills or blanks all eight
// boxes as it reaches them.
void TFormPercentilNovosModelos::LimparGruposPercentil() {
    for (int g = 1; g <= kGruposLimpos; ++g)
        for (int k = 0; k < kValoresRegistroPercentil; ++k)
            edits_.value(NomeEditValorPercentil(g, k))->setText(QStringLiteral(" "));
}

// Takes the week from the active tab once, at the start, so callers select the tab first. A failed
// record does not stop the loop: the remaining boxes are still read, and the failure shows only in
// the result.
bool TFormPercentilNovosModelos::LerSemanaPercentil() {
    const int semana = TabSheet1->currentIndex() + 1;
    // currentIndex is -1 when no tab is current, which gives week 0 here.
    if (semana < 1 || semana > kSemanasPercentil)
        return false;
    QPointer<TFormPercentilNovosModelos> janela(this);
    bool completa = true;
    for (int g = 1; g <= kGruposPercentil; ++g) {
        LeituraRegistroPercentil como = LeituraRegistroPercentil::Falhou;
        LerRegistroPercentil(RegistroRegistroPercentil(semana, g), RegistroEstampaPercentil(semana, g), &como);
        // The request processes events while it waits, so the window may be gone by now and no
        // member may be touched before this test.
        if (!janela)
            return false;
        // A record that is neither Completa nor Falhou is still shown, but makes the result false,
        // which is enough to keep its week out of an export.
        completa = completa && como == LeituraRegistroPercentil::Completa;
        if (como != LeituraRegistroPercentil::Falhou) {
            PreencherGrupoPercentil(g);
            continue;
        }
        // Nothing of another record is shown for a record that could not be read.
        LimparGrupo(g);
    }
    return completa;
}

void TFormPercentilNovosModelos::LimparGrupo(int grupo) {
    for (int k = 0; k < kValoresRegistroPercentil; ++k)
        edits_.value(NomeEditValorPercentil(grupo, k))->setText(QStringLiteral(" "));
    edits_.value(NomeEditEstampaPercentil(grupo))->setText(QStringLiteral(" "));
}

// Must follow the read of this same record directly, since the next read replaces RegistroAtual.
void TFormPercentilNovosModelos::PreencherGrupoPercentil(int grupo) {
    for (int k = 0; k < kValoresRegistroPercentil; ++k)
        edits_.value(NomeEditValorPercentil(grupo, k))->setText(TextoValorPercentil(RegistroAtual.valores[k]));
    edits_.value(NomeEditEstampaPercentil(grupo))->setText(RegistroAtual.estampa);
}

// Works both ways: clearing "Todas" clears the weeks too. Boxes of weeks the device does not keep
// are left as they are.
void TFormPercentilNovosModelos::CheckBoxAllSemanasClick() {
    for (QCheckBox* c : CheckBoxSemana)
        if (c->isEnabled())
            c->setChecked(CheckBoxAllSemanas->isChecked());
}

void TFormPercentilNovosModelos::ButtonApagarClick() {
    // Coil 107 erases the aggregation, percentile and PRODIST memories: not at the read-only level.
    if (AcessoRestrito || ocupada_)
        return;
    if (!ConfirmarApagarMemorias(this))
        return;
    // Tested again because events run while the question is open: a timer tick may have started a
    // refresh, or the access level may have changed.
    if (ocupada_ || AcessoRestrito)
        return;
    Ocupacao ocupacao(this, Ocupacao::Timer::ComoEstava);
    // The guard's destructor restores the normal cursor, so there is no matching call here.
    plataforma::CursorEspera(true);
    // What the groups show is gone from the device: none of it stays on screen as current. An
    // export reads each week from the device again before it writes it.
    QPointer<TFormPercentilNovosModelos> janela(this);
    ApagarMemoriasAnalisador(this, [janela] {
        if (janela)
            for (int g = 1; g <= kGruposPercentil; ++g)
                janela->LimparGrupo(g);
    });
}

void TFormPercentilNovosModelos::ButtonExportarClick() {
    if (ocupada_)
        return;
    bool alguma = false;
    for (int s = 1; s <= kSemanasPercentil; ++s)
        alguma = alguma || SemanaEscolhida(s);
    if (!alguma) {
        plataforma::Mensagem(this, QStringLiteral("Aviso"),
                             QStringLiteral("Selecione pelo menos uma semana finalizada para realizar a leitura!"),
                             plataforma::Icone::Aviso);
        return;
    }
    // With no valid folder the user gets the other form, and the export goes on afterwards unless
    // ExportacaoCancelada was set.
    if (!ValidarDiretorioExportacao()) {
        if (!FormSistemaCriptografia)
            return;
        plataforma::MostrarModal(FormSistemaCriptografia);
        if (ExportacaoCancelada)
            return;
    }
    // The modal form let events through, so a refresh may have begun since the first test.
    if (ocupada_)
        return;
    Ocupacao ocupacao(this, Ocupacao::Timer::ComoEstava);
    plataforma::CursorEspera(true);
    // A week that cannot be read returns false and drops the .txt pass as well. A file failure
    // returns true, so the .txt pass is still tried.
    if (ExportarSemanas(QStringLiteral(".csv")))
        ExportarSemanas(QStringLiteral(".txt"));
    plataforma::CursorEspera(false);
}

bool TFormPercentilNovosModelos::ExportarSemanas(const QString& extensao) {
    CabecalhoPercentil c;
    c.serie = NSerieAtual;
    c.endereco = EnderecoAtual;
    c.descricao = DescricaoAtual;
    // Taken once per pass, so the files of one pass carry the same moment in header and name.
    c.momento = plataforma::AgoraPC();
    QPointer<TFormPercentilNovosModelos> janela(this);
    for (int semana = 1; semana <= kSemanasPercentil; ++semana) {
        if (!janela)
            return false;
        if (!SemanaEscolhida(semana))
            continue;
        {
            // Shows the week being exported without the tab change's own refresh.
            const QSignalBlocker semTroca(TabSheet1);
            // LerSemanaPercentil works on the active tab, so the tab has to be changed before the
            // read.
            TabSheet1->setCurrentIndex(semana - 1);
        }
        // The week is read before its file exists: a week the device did not give whole
        // leaves no file with blanks in place of its records.
        const bool lida = LerSemanaPercentil();
        if (!janela)
            return false;
        if (!lida) {
            // Puts the normal cursor back before the message, which would otherwise appear under
            // the hourglass.
            plataforma::CursorEspera(false);
            MostrarErroLeitura(this);
            return false;
        }
        EscritorExportacao arquivo(Embaralhamento::Nunca, this);
        arquivo.DefinirMensagemFalha(QStringLiteral("Erro de arquivo!"));
        const QString nome = NomeArquivoSemanaPercentil(semana, ModeloAtual, VersaoAtual, c.momento, extensao);
        if (!arquivo.Abrir(QDir(DiretorioExportacao).filePath(nome)))
            return true;   // reported; the rest of this pass is skipped
        arquivo.Escrever(TextoCabecalhoSemanaPercentil(c, semana));
        GravarSemanaPercentil(arquivo);
        if (!arquivo.Fechar())
            return true;   // reported
    }
    return true;
}

// Writes what the edits show, so LerSemanaPercentil must have succeeded for this week just before.
// A name without an edit gives an empty text.
void TFormPercentilNovosModelos::GravarSemanaPercentil(EscritorExportacao& arquivo) {
    arquivo.Escrever(TextoSecoesSemanaPercentil([this](const QString& nome) {
        const QLineEdit* e = EditPercentil(nome);
        return e ? e->text() : QString();
    }));
}

// The timer is not stopped here: its next tick finds the window hidden, and TiqueRefresco leaves
// it off until the next showing.
void TFormPercentilNovosModelos::ButtonFecharClick() { reject(); }

void TFormPercentilNovosModelos::Button1Click() {
    // Only an existing folder, opened by the desktop: never a program, never a shell.
    const QString pasta = EditPasta->text();
    if (!pasta.isEmpty() && QFileInfo(pasta).isDir())
        QDesktopServices::openUrl(QUrl::fromLocalFile(pasta));
}

#include "moc_Percentilnovosmodelos.cpp"
