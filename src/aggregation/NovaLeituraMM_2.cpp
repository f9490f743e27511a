/*
 * Drives the window that reads, exports and erases a device's aggregation memory. Showing it picks
 * a layout by model and version and starts a timer; while nothing else talks to the device, a tick
 * reads the memory status and enables the read buttons by its counts. A read command sets
 * EstadoLeitura to the running value and hands over to the readers, which fill the grid.
 * DownloadAgregacao counts the downloads on the stack, so a stop or close pressed meanwhile is
 * only noted and is carried out when the last one returns.
 */
#include "aggregation/NovaLeituraMM_2.h"

#include "aggregation/EstadoAgregacao.h"
#include "aggregation/ExportarAgregacao.h"
#include "aggregation/LeituraAgregacao.h"
#include "aggregation/LeituraConcessionaria.h"
#include "aggregation/RelatorioAgregacao.h"
#include "aggregation/StatusAgregacao.h"
#include "aggregation/TitulosAgregacao.h"
#include "core/DispositivoAtual.h"
#include "core/Exportacao.h"
#include "core/Geral.h"
#include "core/Password.h"
#include "core/Requisicoes.h"
#include "core/Selecao.h"
#include "platform/BarraStatus.h"
#include "platform/Controles.h"
#include "platform/Dialogos.h"
#include "platform/Eventos.h"
#include "platform/Grade.h"
#include "platform/Registro.h"
#include "platform/Tempo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>
#include <QUrl>

#include <utility>

plataforma::Instancia<TForm_Ler_MM> Form_Ler_MM;

namespace {

const QString kAviso = QStringLiteral("Aviso");

constexpr int kLarguraBotao = 105;
constexpr int kAlturaBotao = 25;

} // namespace

// Model and version decide together: 161/48 gives LinhaUnica, while version 48 of another model
// falls through to Basico, as does a 161 version not named here.
LeiauteAgregacao GrupoLeiauteAgregacao(int modelo, int versao) {
    if (modelo == 161) {
        switch (versao) {
        case 50: case 51: return LeiauteAgregacao::Concessionaria;
        case 39: case 40: case 48: return LeiauteAgregacao::LinhaUnica;
        default: break;
        }
    }
    return LeiauteAgregacao::Basico;
}

// Names the same two devices as the Concessionaria group above; a version added to one has to be
// added to the other, or the window shows week boxes while the poll reads the period counts.
bool SemanasAgregacao(int modelo, int versao) { return modelo == 161 && (versao == 50 || versao == 51); }

// Builds the controls in stacking order, since Qt draws a later sibling above an earlier one. The
// positions given here are those of the utility layout; AplicarLeiaute moves, hides or renames
// them per device. The timer is only prepared here and starts in FormShow.
TForm_Ler_MM::TForm_Ler_MM(QWidget* parent) : QDialog(parent) {
    using plataforma::Controle;
    setObjectName(QStringLiteral("Form_Ler_MM"));
    setWindowTitle(QStringLiteral("Ler Memória de Agregação"));
    // The window is still hidden, so Qt holds the resize event back until the first show. By then
    // the grid and the bar that FormResize touches exist.
    resize(905, 600);
    setMinimumSize(905, 300);

    // The band first: everything else lies above it.
    Controle(this, BevelAgregacao, "BevelAgregacao")->setFrameStyle(QFrame::Panel | QFrame::Sunken);

    CriarGrupoSemanas(this, 16, 12, GroupBoxSemanas, CheckBoxSemana, CheckBoxAllSemanas);
    connect(CheckBoxAllSemanas, &QCheckBox::clicked, this, [this] { CheckBoxAllSemanasClick(); });

    // A button starts disabled and waits for the poll, a finished reading or a running one to
    // enable it, so nothing can be pressed before the device's counts are known.
    const auto Botao = [&](QPushButton*& b, const char* nome, const char* texto, int x, int y) {
        Controle(this, b, nome, QString::fromUtf8(texto))->setGeometry(x, y, kLarguraBotao, kAlturaBotao);
        b->setEnabled(false);
    };
    Botao(LerFinalizadas, "LerFinalizadas", "Ler 1008 Leituras", 16, 128);
    LerFinalizadas->setToolTip(QStringLiteral("Exportar leituras do(s) período(s) finalizado(s)"));
    Botao(LeAndamento, "LeAndamento", "Ler Andamento", 224, 16);
    LeAndamento->setToolTip(QStringLiteral("Exportar leituras do período em andamento"));
    Botao(ButtonExportCSVFinalizada, "ButtonExportCSVFinalizada", "Exportar Finalizadas", 336, 16);
    Botao(ButtonExportCSVAndamento, "ButtonExportCSVAndamento", "Exportar Andamento", 448, 16);
    Botao(ButtonPararLeitura, "ButtonPararLeitura", "Parar Leitura", 560, 16);
    Botao(ButtonExportar, "ButtonExportar", "Exportar", 672, 16);
    Botao(ButtonApagar_Memoria, "ButtonApagar_Memoria", "Apagar Memória", 784, 16);
    // Botao has just disabled it. Going through this method rather than setEnabled keeps the
    // restricted login locked out.
    HabilitarApagarMemoria(true);
    // The captions of the two export buttons are wider than the designed buttons in our type.
    QFont menor = font();
    menor.setPointSizeF(menor.pointSizeF() * 0.85);
    for (QPushButton* b : {LerFinalizadas, ButtonExportCSVFinalizada, ButtonExportCSVAndamento}) b->setFont(menor);

    const auto Rotulo = [&](QLabel*& r, const char* nome, const char* texto, int x, int y, int w) {
        Controle(this, r, nome, QString::fromUtf8(texto))->setGeometry(x, y, w, 16);
    };
    // A maximo of 0 leaves the line edit's own length limit in place, as the folder path needs.
    const auto Edit = [&](QLineEdit*& e, const char* nome, int x, int y, int w, int maximo) {
        Controle(this, e, nome)->setGeometry(x, y, w, 21);
        if (maximo > 0)
            e->setMaxLength(maximo);
    };
    // The utility fields lie below the single-row band, so that its grid covers their labels.
    Rotulo(LabelControleConcessionaria, "LabelControleConcessionaria", "Número de controle da concessionaria", 224, 58,
           215);
    Edit(EditControleCC, "EditControleCC", 224, 74, 215, 20);
    Rotulo(LabelTipoDeMedicao, "LabelTipoDeMedicao", "Tipo de medição", 224, 103, 100);
    Controle(this, ComboBoxTipoDeMedicao, "ComboBoxTipoDeMedicao")->setGeometry(330, 100, 109, 21);
    // The fourth entry, index 3, is fifteen blanks: FormShow selects it, so the user starts with
    // no measurement type chosen.
    ComboBoxTipoDeMedicao->addItems({QStringLiteral("Permanente"), QStringLiteral("Amostral"),
                                     QStringLiteral("Eventual"), QString(15, QLatin1Char(' '))});
    Rotulo(Label1, "Label1", "Sigla distribuidora", 448, 58, 110);
    Edit(EditSiglaDistribuidora, "EditSiglaDistribuidora", 448, 74, 105, 12);
    Rotulo(Label2, "Label2", "Código da instalação", 560, 58, 110);
    Edit(EditCodigoDaInstalacao, "EditCodigoDaInstalacao", 560, 74, 105, 12);
    Rotulo(Label3, "Label3", "Código do conjunto", 672, 58, 110);
    Edit(EditCodigoConjunto, "EditCodigoConjunto", 672, 74, 105, 12);
    Controle(this, CheckBoxExpurgados, "CheckBoxExpurgados",
             QStringLiteral("Incluir na leitura os períodos de 10min expurgados"))
        ->setGeometry(565, 99, 330, 20);
    Rotulo(Label4, "Label4", "Arquivos serão salvos em", 224, 133, 150);
    for (QLabel* r : {LabelControleConcessionaria, LabelTipoDeMedicao, Label1, Label2, Label3, Label4}) r->setFont(menor);
    Edit(EditPasta, "EditPasta", 378, 130, 398, 0);
    // The path is for display: its text comes from FormShow, not from typing.
    EditPasta->setEnabled(false);
    Controle(this, ButtonAbrirPasta, "ButtonAbrirPasta", QStringLiteral("Abrir"))->setGeometry(784, 130, 48, 21);

    // The grid after the band's controls: with a low band it covers the labels left there.
    Controle(this, StringGrid_MM, "StringGrid_MM");
    StringGrid_MM->SetDefaultColWidth(85);
    StringGrid_MM->SetDefaultRowHeight(20);
    StringGrid_MM->SetFixedCols(0);
    // The widest record LerRegistrosAntigos writes has 60 + 60 + 43 values; its last block starts
    // at column 126 and ends at 126 + 42 = 168, inside these 170 columns.
    StringGrid_MM->SetColCount(170);
    StringGrid_MM->SetRowCount(2);
    StringGrid_MM->setSelectionBehavior(QAbstractItemView::SelectRows);

    CriarBarraStatusAgregacao(this, StatusBar_MM);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(2000);
    // The poll talks to the device: it waits for a request of another window to end.
    connect(Timer1, &QTimer::timeout, this, [this] {
        // The call may run later, when the window is already deleted; the QPointer is null then,
        // where a captured this would dangle.
        QPointer<TForm_Ler_MM> janela(this);
        ExecutarQuandoLivre([janela] {
            if (janela)
                janela->Timer1Timer();
        });
    });

    // These commands start a download or open a dialog: they run from the window's own event
    // loop once whatever was running (the status poll's request, say) has returned, and not
    // at all when the window has closed meanwhile.
    const auto Comando = [this](QPushButton* b, void (TForm_Ler_MM::*acao)()) {
        connect(b, &QPushButton::clicked, this, [this, b, acao] {
            QPointer<TForm_Ler_MM> janela(this);
            ExecutarComando(
                [janela, acao] {
                    if (janela && janela->isVisible())
                        (janela->*acao)();
                },
                b);
        });
    };
    Comando(LerFinalizadas, &TForm_Ler_MM::LerFinalizadasClick);
    Comando(LeAndamento, &TForm_Ler_MM::LeAndamentoClick);
    Comando(ButtonApagar_Memoria, &TForm_Ler_MM::ButtonApagar_MemoriaClick);
    Comando(ButtonExportar, &TForm_Ler_MM::ButtonExportarClick);
    Comando(ButtonExportCSVFinalizada, &TForm_Ler_MM::ButtonExportCSVFinalizadaClick);
    Comando(ButtonExportCSVAndamento, &TForm_Ler_MM::ButtonExportCSVAndamentoClick);
    // Connected directly, unlike the commands above: a stop has to act while a download is still
    // on the stack, and a deferred one would come after the download it should end.
    connect(ButtonPararLeitura, &QPushButton::clicked, this, [this] { ButtonPararLeituraClick(); });
    connect(ButtonAbrirPasta, &QPushButton::clicked, this, [this] { ButtonAbrirPastaClick(); });
    // Comes last because it calls Posicionar, which uses the band, the grid and the status bar.
    FormCreate();
}

TForm_Ler_MM::~TForm_Ler_MM() = default;

void TForm_Ler_MM::FormCreate() {
    StatusBar_MM->SetGaugeProgresso(0);
    StatusBar_MM->SetPainelGaugeDesenhado(true);
    StatusBar_MM->SetGaugeVisivel(true);
    Posicionar();
}

// A spontaneous show event comes from the window system, for instance when a minimised window is
// restored. Running FormShow then would clear the utility fields the user has typed.
void TForm_Ler_MM::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    if (!evento->spontaneous())
        FormShow();
}

void TForm_Ler_MM::resizeEvent(QResizeEvent* evento) {
    QDialog::resizeEvent(evento);
    FormResize();
}

// Panel 2, under the gauge, takes the width the rest of the bar leaves: 905 - 350 = 555 at the
// smallest window width.
void TForm_Ler_MM::FormResize() {
    StatusBar_MM->SetLargura(2, width() - 350);
    Posicionar();
}

// Stacks band, grid and status bar from top to bottom. In a window 600 high with a 161 band and,
// say, a 20 pixel bar, the grid gets 419; the lower bound of 0 keeps the height from going
// negative. It must run again whenever alturaFaixa_ or the window size changes.
void TForm_Ler_MM::Posicionar() {
    const int barra = StatusBar_MM->height();
    BevelAgregacao->setGeometry(0, 0, width(), alturaFaixa_);
    StringGrid_MM->setGeometry(0, alturaFaixa_, width(), std::max(0, height() - barra - alturaFaixa_));
    StatusBar_MM->setGeometry(0, height() - barra, width(), barra);
}

// The interval of 1 ms doubles as a mark: Timer1Timer recognises it and returns to 2000.
void TForm_Ler_MM::RetomarPoll() {
    Timer1->setInterval(1);
    Timer1->start();
}

void TForm_Ler_MM::HabilitarApagarMemoria(bool habilitado) {
    // The read-only login never erases the device's memory.
    ButtonApagar_Memoria->setEnabled(habilitado && !AcessoRestrito);
}

// Runs at each show the program asks for, so a window used before for another device starts
// afresh: fields emptied, blank measurement type, expurged periods off, export and stop disabled.
// The layout is applied before the column titles, which depend on the model as well.
void TForm_Ler_MM::FormShow() {
    ConcessionariaAtiva = 0;
    contagensEsquecidas_ = false;
    StatusBar_MM->SetGaugeProgresso(0);
    ButtonPararLeitura->setEnabled(false);
    ButtonExportar->setEnabled(false);
    HabilitarApagarMemoria(true);
    // The general export folder is the default; in the utility layout the folder kept in the
    // registry can replace it below.
    EditPasta->setText(DiretorioExportacao);
    for (QLineEdit* e : {EditControleCC, EditSiglaDistribuidora, EditCodigoDaInstalacao, EditCodigoConjunto})
        e->clear();
    ComboBoxTipoDeMedicao->setCurrentIndex(3);
    CheckBoxExpurgados->setChecked(false);
    plataforma::ProcessarEventos();
    RetomarPoll();

    const LeiauteAgregacao grupo = GrupoLeiauteAgregacao(ModeloAtual, VersaoAtual);
    AplicarLeiaute(grupo);
    if (grupo == LeiauteAgregacao::Concessionaria) {
        plataforma::Registro reg;
        if (reg.OpenKey(kChaveFabricante, true)) {
            // A value stored as something else than text reads as its text, or empty.
            if (reg.ValueExists(QStringLiteral("Criptografar")))
                EditPasta->setText(reg.ReadString(QStringLiteral("diretorioSalvar")));
            reg.CloseKey();
        }
    }
    if (ModeloAtual == 161 && VersaoAtual == 50)
        PreencheTitulosQ41(this);
    else if (ModeloAtual == 161 && VersaoAtual == 51)
        PreencheTitulosQ42(this);
    else
        PreencheTitulosAgregacao();
}

// Arranges the controls for the device's group. The cases work on whatever the previous layout
// left, and alturaFaixa_ has to be settled before the closing Posicionar, which sizes the band and
// the grid from it.
void TForm_Ler_MM::AplicarLeiaute(LeiauteAgregacao grupo) {
    QWidget* const utilidades[] = {EditControleCC, ComboBoxTipoDeMedicao, EditSiglaDistribuidora,
                                   EditCodigoDaInstalacao, EditCodigoConjunto, EditPasta, ButtonAbrirPasta};
    const auto Utilidades = [&](bool visivel) {
        for (QWidget* w : utilidades) w->setVisible(visivel);
    };
    switch (grupo) {
    case LeiauteAgregacao::Concessionaria:
        // The lowest control of this layout, LerFinalizadas, ends at 128 + 25 = 153, so a band of
        // 161 shows every field.
        alturaFaixa_ = 161;
        GroupBoxSemanas->setVisible(true);
        GroupBoxSemanas->setEnabled(true);
        GroupBoxSemanas->move(16, 12);
        CheckBoxExpurgados->setVisible(true);
        CheckBoxExpurgados->setEnabled(true);
        LerFinalizadas->setText(QStringLiteral("Ler Finalizadas"));
        LerFinalizadas->move(16, 128);
        // Changes x alone; the button keeps the y of 16 it has in the single row too.
        LeAndamento->move(224, LeAndamento->y());
        ButtonExportCSVFinalizada->setVisible(false);
        ButtonExportCSVAndamento->setVisible(false);
        ButtonPararLeitura->move(560, ButtonPararLeitura->y());
        ButtonExportar->setVisible(false);
        ButtonApagar_Memoria->move(784, ButtonApagar_Memoria->y());
        Utilidades(true);
        break;
    case LeiauteAgregacao::LinhaUnica: {
        // The buttons end at 16 + 25 = 41 and the utility labels start at 58, so a grid beginning
        // at 57 covers the labels, which Utilidades does not hide.
        alturaFaixa_ = 57;
        GroupBoxSemanas->setVisible(false);
        GroupBoxSemanas->setEnabled(false);
        GroupBoxSemanas->move(16, 48);
        CheckBoxExpurgados->setVisible(false);
        CheckBoxExpurgados->setEnabled(false);
        LerFinalizadas->setText(QStringLiteral("Ler 1008 Leituras"));
        QPushButton* const linha[] = {LerFinalizadas, LeAndamento, ButtonExportCSVFinalizada,
                                      ButtonExportCSVAndamento, ButtonPararLeitura, ButtonExportar,
                                      ButtonApagar_Memoria};
        for (int k = 0; k < 7; ++k) {
            // A step of 112 is the button width of 105 plus a gap of 7: the first button lands at
            // 16, the seventh at 16 + 672 = 688.
            linha[k]->move(16 + 112 * k, 16);
            linha[k]->setVisible(true);
        }
        Utilidades(false);
        break;
    }
    case LeiauteAgregacao::Basico:
        // The row's free places after the two read buttons, wherever an earlier layout left them.
        ButtonExportCSVFinalizada->setVisible(false);
        ButtonExportCSVAndamento->setVisible(false);
        // Places 4, 5 and 6 of the same 112 pixel raster: 16 + 448 = 464, then 576 and 688.
        ButtonPararLeitura->move(464, 16);
        ButtonExportar->move(576, 16);
        ButtonApagar_Memoria->move(688, 16);
        for (QPushButton* b : {ButtonPararLeitura, ButtonExportar, ButtonApagar_Memoria}) b->setVisible(true);
        Utilidades(false);
        break;
    }
    Posicionar();
}

void TForm_Ler_MM::Timer1Timer() {
    // Done before the early return below, so a first tick that finds the device busy does not
    // leave the timer firing every millisecond.
    if (Timer1->interval() == 1)
        Timer1->setInterval(2000);
    // The utility reading window relies on the same status, so the poll goes on while that window
    // is visible even if this one is hidden.
    const bool concessionaria = FormLeituraConcessionaria && FormLeituraConcessionaria->isVisible();
    // During a download the poll would hand the read buttons back; behind another window's
    // request it would only be refused.
    if ((!isVisible() && !concessionaria) || pollEmCurso_ || DownloadEmCurso() || RequisicaoEmAndamento())
        return;
    // Keeps a tick that arrives while the status read is still waiting from starting a second one.
    pollEmCurso_ = true;
    const bool lido = LerStatusAgregacao(this);
    pollEmCurso_ = false;
    // The poll fails silently, but after an erase nothing shows the counts until it succeeds:
    // its first failure then says why.
    if (std::exchange(contagensEsquecidas_, false) && !lido)
        MostrarErro(kSemResposta);
    if (!lido)
        return;
    const TEstadoMemoriaAgregacao& e = EstadoMemoriaAgregacao;
    bool andamento = false;
    bool finalizadas = false;
    // The week models keep counts of their own, and for them panel 1 is left alone here.
    if (SemanasAgregacao(ModeloAtual, VersaoAtual)) {
        StatusBar_MM->SetTexto(0, QStringLiteral("Em Andamento: %1").arg(e.RegistrosSemanaAndamento));
        andamento = e.RegistrosSemanaAndamento != 0;
        finalizadas = e.SemanasFinalizadas != 0;
    } else {
        StatusBar_MM->SetTexto(0, QStringLiteral("Em Andamento: %1").arg(e.RegistrosAndamento));
        StatusBar_MM->SetTexto(1, QStringLiteral("Finalizadas: %1").arg(e.RegistrosFinalizados));
        andamento = e.RegistrosAndamento != 0;
        finalizadas = e.RegistrosFinalizados != 0;
    }
    // A count of 0 means nothing to read, so its two buttons go off. This also corrects
    // FinalizarLeituraAgregacao, which enables all four without knowing the counts.
    LeAndamento->setEnabled(andamento);
    ButtonExportCSVAndamento->setEnabled(andamento);
    LerFinalizadas->setEnabled(finalizadas);
    ButtonExportCSVFinalizada->setEnabled(finalizadas);
    plataforma::ProcessarEventos();
}

void TForm_Ler_MM::LerFinalizadasClick() {
    // A press that reaches here while a stopped download still waits starts nothing inside it.
    if (DownloadEmCurso())
        return;
    // Has to come before the reading, because the last stop left kLeituraSair and the read loop
    // would return at once. It also has to come after the check above, or the press would cancel a
    // stop the running download has not seen yet.
    EstadoLeitura = kLeituraEmLaco;
    if (SemanasAgregacao(ModeloAtual, VersaoAtual)) {
        // Without a ticked box the week reading would have no week to start from, so the command
        // ends with a warning and nothing is asked of the device.
        bool algumaMarcada = false;
        for (QCheckBox* c : CheckBoxSemana) algumaMarcada = algumaMarcada || c->isChecked();
        if (!algumaMarcada) {
            plataforma::Mensagem(this, kAviso,
                                 QStringLiteral("Selecione pelo menos uma semana finalizada para realizar a leitura!"),
                                 plataforma::Icone::Aviso);
            return;
        }
    }
    // Mode 1 reads what is finished, mode 0 what is in progress; the same numbers go through to
    // the readers and the report.
    LerMemoriaAgregacao(this, 1);
}

void TForm_Ler_MM::LeAndamentoClick() {
    if (DownloadEmCurso())
        return;
    EstadoLeitura = kLeituraEmLaco;
    LerMemoriaAgregacao(this, 0);
}

// Refused during a download, whose last row may be half written.
void TForm_Ler_MM::ButtonExportarClick() {
    if (!DownloadEmCurso())
        ExportarGradeAgregacao(this);
}

// A report only of a period read to its end; otherwise the status poll takes over again.
void TForm_Ler_MM::ButtonExportCSVFinalizadaClick() { ExportarPeriodo(1); }

void TForm_Ler_MM::ButtonExportCSVAndamentoClick() { ExportarPeriodo(0); }

// Reads the period again for the report, instead of using what the grid happens to show, and
// writes the report only if the reading returned true.
void TForm_Ler_MM::ExportarPeriodo(int modo) {
    if (DownloadEmCurso())
        return;
    bool lido = false;
    {
        // The poll restarts inside the download's scope, so that a close pressed meanwhile
        // still leaves it off.
        DownloadAgregacao download(this);
        lido = LerAgregacaoParaExportar(this, modo);
        if (!lido)
            Timer1->start();
    }
    // Outside the block on purpose: the destructor of download has run, so a pending stop or close
    // has been carried out before the report begins.
    if (lido)
        GravaRelatorioAgregacao(this, modo);
}

// With no download on the stack the window goes idle at once. Otherwise the click only leaves two
// marks and returns, because the download is further down the same call stack and cannot end until
// this handler has.
void TForm_Ler_MM::ButtonPararLeituraClick() {
    if (!DownloadEmCurso()) {
        FinalizarLeituraAgregacao(this);
        return;
    }
    // The download ends at its next check, which may come only after a reply it still waits
    // for; the buttons come back when it has returned (DownloadAgregacao).
    StatusBar_MM->SetGaugeProgresso(0);
    plataforma::CursorEspera(false);
    ButtonPararLeitura->setEnabled(false);
    // Both marks are needed: EstadoLeitura makes the read loop return, and paradaPendente_ makes
    // the DownloadAgregacao destructor restore the buttons, which LerRegistrosAntigos does not do
    // on a stop.
    paradaPendente_ = true;
    EstadoLeitura = kLeituraSair;
}

void TForm_Ler_MM::CheckBoxAllSemanasClick() { MarcarCaixasSemanas(CheckBoxSemana, CheckBoxAllSemanas->isChecked()); }

// Blanks the panels the poll writes, which is panel 0 alone on the week models. The flag set here
// makes the next poll report a failure instead of passing over it.
void TForm_Ler_MM::EsquecerContagens() {
    contagensEsquecidas_ = true;
    StatusBar_MM->SetTexto(0, QString());
    if (!SemanasAgregacao(ModeloAtual, VersaoAtual))
        StatusBar_MM->SetTexto(1, QString());
    for (QPushButton* b : {LeAndamento, ButtonExportCSVAndamento, LerFinalizadas, ButtonExportCSVFinalizada})
        b->setEnabled(false);
}

// Tests the access level again although the button is disabled for it, so the erase does not
// depend on the button's state alone. An answer other than Sim, closing the dialog included,
// changes nothing.
void TForm_Ler_MM::ButtonApagar_MemoriaClick() {
    if (AcessoRestrito || DownloadEmCurso())
        return;
    if (plataforma::Mensagem(this, kAviso, QStringLiteral("Deseja apagar toda a Memória de Agregação do dispositivo?"),
                             plataforma::Icone::Pergunta, plataforma::BotaoSim | plataforma::BotaoNao) !=
        plataforma::BotaoSim)
        return;
    plataforma::CursorEspera(true);
    // One row remains, row 0 with the titles.
    StringGrid_MM->SetRowCount(1);
    // Only kFeito counts as an erase begun; any other result goes to the failure message and
    // leaves the counts as they were.
    if (EscreverCoil(static_cast<uint8_t>(EnderecoAtual), 107, 1) == kFeito) {
        // The device erases meanwhile; nothing is sent nor handled until it is done.
        plataforma::EsperarOcupado(this, 21000);
        EsquecerContagens();
        // The grid's records are gone with the memory: nothing of them is offered for export.
        ButtonExportar->setEnabled(false);
        ButtonPararLeitura->setEnabled(false);
        // The normal cursor comes back before the message box in both branches, so the user does
        // not answer a dialog under a wait cursor.
        plataforma::CursorEspera(false);
        plataforma::Bip();
        plataforma::Mensagem(this, kAviso, QStringLiteral("Memória Apagada!"), plataforma::Icone::Aviso);
    } else {
        plataforma::CursorEspera(false);
        plataforma::Bip();
        plataforma::Mensagem(this, QStringLiteral("Atenção"), QStringLiteral("Falha ao Apagar a Memória!"),
                             plataforma::Icone::Erro);
    }
}

// The empty text is tested first because QDir takes an empty path as the current directory, which
// exists and would pass the second test.
void TForm_Ler_MM::ButtonAbrirPastaClick() {
    const QString pasta = EditPasta->text();
    if (!pasta.isEmpty() && QDir(pasta).exists())
        QDesktopServices::openUrl(QUrl::fromLocalFile(pasta));
}

void TForm_Ler_MM::FormClose() {
    Timer1->stop();
    StringGrid_MM->SetRowCount(1);
}

// QDialog passes accept, reject and the title bar's close button through done, so this is the one
// place that has to handle a close.
void TForm_Ler_MM::done(int resultado) {
    if (DownloadEmCurso()) {
        // Closing stops the download as "Parar Leitura" does. The window goes at once; its grid
        // and poll are put to rest when the download has returned (DownloadAgregacao), so that
        // the record in progress does not come back into an emptied grid.
        fecharAoTerminar_ = true;
        // DownloadEmCurso is true here, so this call takes the branch that only leaves marks and
        // does not touch the grid.
        ButtonPararLeituraClick();
        QDialog::done(resultado);
        return;
    }
    FormClose();
    QDialog::done(resultado);
}

// Starts the timer at its present interval, so the next status read can be up to 2 s away, unlike
// after RetomarPoll. EstadoLeitura stays at kLeituraSair until a read command sets it again.
void FinalizarLeituraAgregacao(TForm_Ler_MM* janela) {
    if (!janela)
        return;
    janela->StatusBar_MM->SetGaugeProgresso(0);
    plataforma::CursorEspera(false);
    for (QPushButton* b : {janela->LeAndamento, janela->LerFinalizadas, janela->ButtonExportCSVFinalizada,
                           janela->ButtonExportCSVAndamento})
        b->setEnabled(true);
    janela->ButtonPararLeitura->setEnabled(false);
    janela->ButtonExportar->setEnabled(true);
    janela->HabilitarApagarMemoria(true);
    janela->Timer1->start();
    EstadoLeitura = kLeituraSair;
}

// A count rather than a flag, so that objects can nest: with one inside another it goes 1, 2, 1,
// 0, and the stop or close is handled at 0.
DownloadAgregacao::DownloadAgregacao(TForm_Ler_MM* janela) : janela_(janela) {
    if (janela_)
        ++janela_->downloads_;
}

// The QPointer is null if the window was deleted during the download, and nothing is touched then.
// The order of the two steps matters when both marks are set: FinalizarLeituraAgregacao starts the
// timer, and FormClose must stop it afterwards.
DownloadAgregacao::~DownloadAgregacao() {
    if (!janela_ || --janela_->downloads_ > 0)
        return;
    if (std::exchange(janela_->paradaPendente_, false))
        FinalizarLeituraAgregacao(janela_);
    if (std::exchange(janela_->fecharAoTerminar_, false))
        janela_->FormClose();
}

// Row 0 holds the titles and is refused, as is a row beyond the grid. With 11 rows, dropping row
// 10 leaves rows 0 to 9 and sets LinhaGrade to 9, so the next record written takes row 10 again.
void DescartarLinhaAgregacao(TForm_Ler_MM* janela, int linha) {
    if (!janela)
        return;
    TStringGrid* g = janela->StringGrid_MM;
    if (linha < 1 || linha >= g->RowCount())
        return;
    if (linha == g->RowCount() - 1) {
        g->SetRowCount(linha);
    } else {
        for (int c = 0; c < g->ColCount(); ++c) g->SetCells(c, linha, QString());
    }
    EstadoMemoriaAgregacao.LinhaGrade = linha - 1;
}

// asprintf formats with a point whatever the locale, so 12.5 gives "12.50" with ponto set.
QString TextoCelulaAgregacao(float valor, uint8_t ponto) {
    return ponto ? QString::asprintf("%.2f", double(valor)) : TextoDecimal(double(valor), 2);
}

// linha and coluna leave out the title row and the leading columns: linha 0 with coluna 1 is row
// 1, column 3, the first voltage column.
void PreencherCelulaAgregacao(TForm_Ler_MM* janela, float valor, int linha, int coluna, uint8_t ponto) {
    if (janela)
        janela->StringGrid_MM->SetCells(coluna + 2, linha + 1, TextoCelulaAgregacao(valor, ponto));
}

// Counts its columns from 0 where the function above starts the voltages at 1, so coluna 0 also
// lands in grid column 3.
void PreencherCelulaAgregacaoDesloc(TForm_Ler_MM* janela, float valor, int linha, int coluna, uint8_t ponto) {
    PreencherCelulaAgregacao(janela, valor, linha, coluna + 1, ponto);
}

#include "moc_NovaLeituraMM_2.cpp"
