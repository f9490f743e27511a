/*
 * Lets the user download sag, swell and interruption events from a device, list them in a grid,
 * export them as text and compute an impact factor from them. A kind button runs BaixarEventos,
 * which commands the device, waits for its file, has PrepararGradeEventos lay out the columns and
 * LerArquivoEventos fill the rows. The impact factor has its own path: ButtonLeituraClick reads
 * several files into shared tables, and ButtonCalculaClick classifies them over the chosen period.
 * Both paths pass the file number, record size and stop request through globals, so ocupado_ keeps
 * two operations from overlapping. Button states are decided after DefinirOcupado(false), because
 * that call puts the earlier ones back.
 */
#include "events/Le_Eventos.h"

#include "core/Cfg.h"
#include "core/Conexao.h"
#include "core/DispositivoAtual.h"
#include "core/Exportacao.h"
#include "core/Geral.h"
#include "core/Password.h"
#include "core/Principal.h"
#include "core/Requisicoes.h"
#include "core/Selecao.h"
#include "events/ArquivoEventos.h"
#include "events/FatorImpacto.h"
#include "events/TabelaExportacaoEventos.h"
#include "deviceview/LeiturasVisao.h"
#include "core/RegrasModelo.h"
#include "platform/ArquivoTexto.h"
#include "platform/BarraStatus.h"
#include "platform/Controles.h"
#include "platform/Dialogos.h"
#include "platform/Estado.h"
#include "platform/Eventos.h"
#include "platform/Grade.h"
#include "platform/Registro.h"
#include "platform/Tempo.h"
#include "prodist/FormatarTensao.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDate>
#include <QDateEdit>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QStatusTipEvent>
#include <QTime>
#include <QTimeEdit>
#include <QTimer>
#include <QUrl>

plataforma::Instancia<TFormLeEventos> FormLeEventos;
// Connection type the window is laid out for at present. TimerTensaoRef compares it with
// TipoLigacaoEventos and rebuilds the layout when the two differ.
int32_t TipoLigacaoEventosTela = 0;

namespace {

plataforma::RegistroReset reset([] { TipoLigacaoEventosTela = 0; });

const QString kAtencao = QStringLiteral("Atenção");
const QString kDesconectado = QStringLiteral("Dispositivo desconectado, verifique alimentação ou comunicação!");

// Keeps a flag set for a scope.
struct Marca {
    bool& flag;
    explicit Marca(bool& f) : flag(f) { flag = true; }
    ~Marca() { flag = false; }
};

// Models whose layout and registers this window adapts; for other models AjustarTelaEventos
// returns at once and the constructor's layout stays.
bool ModeloEventos(int modelo) { return modelo == 160 || modelo == 161; }
// Versions 16 to 19 have separate sag and swell buttons for each phase and a four-column list.
// Other versions share one button per kind and use a fifth column for the phase.
bool LeiautePorFase(int versao) { return versao >= 16 && versao <= 19; }

} // namespace

// Places the controls at fixed coordinates; AjustarTelaEventos later moves and hides some of them
// for the model in use. Controle fills the pointer passed to it, so a control has to be created
// before a line that touches it or uses it as a parent.
TFormLeEventos::TFormLeEventos(QWidget* parent) : QDialog(parent) {
    using plataforma::Controle;
    setObjectName(QStringLiteral("FormLeEventos"));
    setFixedWidth(532);
    resize(532, 715);
    QFont negrito = font();
    negrito.setBold(true);

    // Creates a caption and its field as a pair, the caption 15 pixels above. With x 8, y 18 and w
    // 60 the caption sits at y 3 and is 100 wide, leaving 40 pixels for text longer than the
    // field. The field is disabled because the code fills it, not the user.
    const auto Campo = [&](QLabel*& rotulo, const char* nomeRotulo, const QString& texto, QLineEdit*& edit,
                           const char* nomeEdit, int x, int y, int w) {
        Controle(this, rotulo, nomeRotulo, texto)->setGeometry(x, y - 15, w + 40, 14);
        Controle(this, edit, nomeEdit)->setGeometry(x, y, w, 21);
        edit->setEnabled(false);
        edit->setFont(negrito);
    };
    Campo(LabelSerie, "LabelSerie", QStringLiteral("Série"), EditNSerie, "EditNSerie", 8, 18, 60);
    Campo(LabelEndereco, "LabelEndereco", QStringLiteral("Endereço IP"), EditEnd, "EditEnd", 71, 18, 95);
    Campo(LabelDescricao, "LabelDescricao", QStringLiteral("Descrição"), EditDescr, "EditDescr", 171, 18, 217);
    Campo(LabelTipoEvento, "LabelTipoEvento", QStringLiteral("Evento"), EditEventos, "EditEventos", 8, 58, 113);
    // The longest kind text, "Fator de Impacto", fits the designed width only in a smaller type.
    QFont negritoMenor = negrito;
    negritoMenor.setPointSizeF(negrito.pointSizeF() * 0.85);
    EditEventos->setFont(negritoMenor);
    Campo(LabelDATA, "LabelDATA", QStringLiteral("Data:"), EditData, "EditData", 122, 58, 84);
    Campo(LabelHORA, "LabelHORA", QStringLiteral("Hora:"), EditHora, "EditHora", 207, 58, 70);
    Campo(Label55, "Label55", QStringLiteral("Arquivos serão salvos em"), EditPasta, "EditPasta", 8, 98, 369);
    // Campo made the field bold; the folder path goes back to the window's plain font.
    EditPasta->setFont(font());
    Controle(this, ButtonAbrirPasta, "ButtonAbrirPasta", QStringLiteral("Abrir"))->setGeometry(382, 98, 48, 21);

    Controle(this, GroupBoxTRef, "GroupBoxTRef", QString())->setTitle(QStringLiteral("Tensão de Referência"));
    GroupBoxTRef->setGeometry(8, 120, 425, 89);
    // Coordinates here are relative to the group box. The caption starts 50 pixels left of its
    // field, so x 56 puts it at 6.
    const auto Referencia = [&](QLabel*& rotulo, const char* nomeRotulo, const QString& texto, QLineEdit*& edit,
                                const char* nomeEdit, int x) {
        Controle(GroupBoxTRef, rotulo, nomeRotulo, texto)->setGeometry(x - 50, 27, 48, 14);
        Controle(GroupBoxTRef, edit, nomeEdit)->setGeometry(x, 24, 81, 21);
        edit->setReadOnly(true);
    };
    Referencia(LabelFATRef, "LabelFATRef", QStringLiteral("Fase A:"), EditFATRef, "EditFATRef", 56);
    Referencia(LabelFBTRef, "LabelFBTRef", QStringLiteral("Fase B:"), EditFBTRef, "EditFBTRef", 192);
    Referencia(LabelFCTRef, "LabelFCTRef", QStringLiteral("Fase C:"), EditFCTRef, "EditFCTRef", 328);
    Controle(GroupBoxTRef, CheckBoxTRefFixa, "CheckBoxTRefFixa", QStringLiteral("Fixa"))->setGeometry(56, 56, 80, 20);
    Controle(GroupBoxTRef, CheckBoxTRefDeslizante, "CheckBoxTRefDeslizante", QStringLiteral("Deslizante"))
        ->setGeometry(192, 56, 110, 20);
    CheckBoxTRefFixa->setEnabled(false);
    CheckBoxTRefDeslizante->setEnabled(false);

    Controle(this, GroupBoxLeituras, "GroupBoxLeituras")->setTitle(QStringLiteral("Leitura de Eventos"));
    GroupBoxLeituras->setGeometry(8, 214, 545, 115);
    // The order must match kTabelaEventos, nomes and BotaoTipo: one index selects the button, its
    // object name, its caption and the event kind it downloads. Moving an entry in one list alone
    // would make a button download another kind.
    QPushButton** botoes[kTiposEventos] = {&ButtonAfundamentoF1, &ButtonAfundamentoF2, &ButtonAfundamentoF3,
                                           &ButtonAfundamento,   &ButtonElevacaoF1,    &ButtonElevacaoF2,
                                           &ButtonElevacaoF3,    &ButtonElevacao,      &ButtonInt1,
                                           &ButtonInt2,          &ButtonInt3,          &ButtonInterrupcao};
    static const char* const nomes[kTiposEventos] = {
        "ButtonAfundamentoF1", "ButtonAfundamentoF2", "ButtonAfundamentoF3", "ButtonAfundamento",
        "ButtonElevacaoF1",    "ButtonElevacaoF2",    "ButtonElevacaoF3",    "ButtonElevacao",
        "ButtonInt1",          "ButtonInt2",          "ButtonInt3",          "ButtonInterrupcao"};
    static const int colunas[] = {16, 152, 296, 416};
    for (int i = 0; i < kTiposEventos; ++i) {
        // Four buttons to a row: index 6 goes to column 2 (x 296) and row 1 (y 16 + 32 = 48),
        // index 8 to column 0 and row 2 (y 80).
        Controle(GroupBoxLeituras, *botoes[i], nomes[i], QString::fromUtf8(kTabelaEventos[i].legenda))
            ->setGeometry(colunas[i % 4], 16 + 32 * (i / 4), 126, 25);
        // The index is captured by value because the click arrives long after the loop variable is
        // gone.
        connect(*botoes[i], &QPushButton::clicked, this, [this, i] { BaixarEventos(i); });
    }

    Controle(this, GroupBoxComandos, "GroupBoxComandos")->setGeometry(8, 329, 425, 46);
    Controle(GroupBoxComandos, BitBtnApagarMemoria, "BitBtnApagarMemoria", QStringLiteral("Apagar Memória"))
        ->setGeometry(16, 12, 105, 25);
    Controle(GroupBoxComandos, BitBtnPararLeitura, "BitBtnPararLeitura", QStringLiteral("Parar Leitura"))
        ->setGeometry(152, 12, 105, 25);
    Controle(GroupBoxComandos, BitBtnExportar, "BitBtnExportar", QStringLiteral("Exportar"))
        ->setGeometry(296, 12, 105, 25);
    BitBtnExportar->setEnabled(false);
    // The stop acts on a record reading only: it is offered while one runs.
    BitBtnPararLeitura->setEnabled(false);
    // The commands that talk to the device wait for the status poll's request, for this device;
    // the stop acts at once, on the reading in progress.
    const auto Ligar = [this](QPushButton* b, void (TFormLeEventos::*metodo)()) {
        connect(b, &QPushButton::clicked, this, AposRequisicao(this, metodo, b));
    };
    Ligar(BitBtnApagarMemoria, &TFormLeEventos::BitBtnApagarMemoriaClick);
    connect(BitBtnPararLeitura, &QPushButton::clicked, this, [this] { BitBtnPararLeituraClick(); });
    Ligar(BitBtnExportar, &TFormLeEventos::BitBtnExportarClick);

    Controle(this, GroupBoxFatorDeImpacto, "GroupBoxFatorDeImpacto")->setTitle(QStringLiteral("Fator de Impacto"));
    GroupBoxFatorDeImpacto->setGeometry(8, 384, 425, 161);
    Controle(GroupBoxFatorDeImpacto, ButtonLeitura, "ButtonLeitura", QStringLiteral("Leitura"))
        ->setGeometry(16, 20, 105, 25);
    Controle(GroupBoxFatorDeImpacto, ButtonCalcula, "ButtonCalcula", QStringLiteral("Calcula FI"))
        ->setGeometry(152, 20, 105, 25);
    Controle(GroupBoxFatorDeImpacto, BitBtnImprimeFatorDeImpacto, "BitBtnImprimeFatorDeImpacto",
             QStringLiteral("Exportar"))
        ->setGeometry(296, 20, 105, 25);
    // Turned on once ButtonCalculaClick has produced a factor to export.
    BitBtnImprimeFatorDeImpacto->setEnabled(false);
    Ligar(BitBtnImprimeFatorDeImpacto, &TFormLeEventos::BitBtnImprimeFatorDeImpactoClick);
    Ligar(ButtonLeitura, &TFormLeEventos::ButtonLeituraClick);
    connect(ButtonCalcula, &QPushButton::clicked, this, [this] { ButtonCalculaClick(); });
    Controle(GroupBoxFatorDeImpacto, GroupBoxDataFatorDeImpacto, "GroupBoxDataFatorDeImpacto")
        ->setTitle(QStringLiteral("Periodo para o cálculo do Fator de Impacto"));
    // The long caption wants a smaller type than the window's to fit.
    QFont menor = GroupBoxDataFatorDeImpacto->font();
    menor.setPointSizeF(menor.pointSizeF() * 0.85);
    GroupBoxDataFatorDeImpacto->setFont(menor);
    GroupBoxDataFatorDeImpacto->setGeometry(8, 50, 272, 105);
    Controle(GroupBoxDataFatorDeImpacto, DateTimePickerInicial, "DateTimePickerInicial")->setGeometry(8, 20, 110, 21);
    Controle(GroupBoxDataFatorDeImpacto, DateTimePickerHoraInicial, "DateTimePickerHoraInicial")
        ->setGeometry(124, 20, 90, 21);
    Controle(GroupBoxDataFatorDeImpacto, DateTimePickerFinal, "DateTimePickerFinal")->setGeometry(8, 46, 110, 21);
    Controle(GroupBoxDataFatorDeImpacto, DateTimePickerHoraFinal, "DateTimePickerHoraFinal")
        ->setGeometry(124, 46, 90, 21);
    // The period is checked to the second.
    DateTimePickerHoraInicial->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    DateTimePickerHoraFinal->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    Controle(GroupBoxDataFatorDeImpacto, EditFatorDeImapcto, "EditFatorDeImapcto")->setGeometry(8, 74, 110, 21);
    EditFatorDeImapcto->setReadOnly(true);
    Controle(GroupBoxFatorDeImpacto, GroupBoxPeriodoEventos, "GroupBoxPeriodoEventos")
        ->setTitle(QStringLiteral("Periodo dos Eventos"));
    GroupBoxPeriodoEventos->setFont(menor);
    GroupBoxPeriodoEventos->setGeometry(284, 50, 136, 105);
    // Shows the span of the events read, filled by LocalizarPeriodoEventos. Disabled, as it is the
    // limit the pickers are checked against and not an input.
    const auto Periodo = [&](QLineEdit*& e, const char* nome, int x, int y, int w) {
        Controle(GroupBoxPeriodoEventos, e, nome)->setGeometry(x, y, w, 21);
        e->setEnabled(false);
    };
    Periodo(EditDataInicial, "EditDataInicial", 4, 20, 72);
    Periodo(EditHoraInicial, "EditHoraInicial", 78, 20, 54);
    Periodo(EditDataFinal, "EditDataFinal", 4, 46, 72);
    Periodo(EditHoraFinal, "EditHoraFinal", 78, 46, 54);

    Controle(this, Bevel1, "Bevel1")->setFrameShape(QFrame::HLine);
    Controle(this, StringGrid, "StringGrid");
    StringGrid->SetDefaultColWidth(65);
    StringGrid->SetDefaultRowHeight(20);
    StringGrid->SetColCount(4);
    StringGrid->SetRowCount(2);
    StringGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    QFont arial(QStringLiteral("Liberation Sans"));
    arial.setPointSize(9);
    StringGrid->setFont(arial);
    Controle(this, StatusBar, "StatusBar");
    StatusBar->SetLargura(0, 180);
    StatusBar->SetLargura(1, 70);
    StatusBar->SetLargura(2, 150);
    StatusBar->SetLargura(3, 25);
    StatusBar->SetAlinhamento(2, Qt::AlignCenter);
    StatusBar->SetGaugeMinimo(1);
    // Provisional top of the gauge; LerArquivoEventos replaces it with the number of events before
    // a download.
    StatusBar->SetGaugeMaximo(5400);

    TimerEventos = new QTimer(this);
    TimerEventos->setObjectName(QStringLiteral("TimerEventos"));
    // Fires once, three seconds after FormShow starts it, so the reference voltages are read after
    // the window is up. A download or an erase that begins earlier stops it.
    TimerEventos->setSingleShot(true);
    TimerEventos->setInterval(3000);
    connect(TimerEventos, &QTimer::timeout, this, [this] { ExecutarQuandoLivre([this] { TimerTensaoRef(); }); });
    connect(ButtonAbrirPasta, &QPushButton::clicked, this, [this] { ButtonAbrirPastaClick(); });
    // Comes last because it writes to the captions and the status bar created above.
    FormCreate();
}

TFormLeEventos::~TFormLeEventos() = default;

// Maps an index of kTabelaEventos to its button, using the constructor's order; an index outside
// the table gives null, which the caller has to check.
QPushButton* TFormLeEventos::BotaoTipo(int indice) const {
    QPushButton* const botoes[kTiposEventos] = {ButtonAfundamentoF1, ButtonAfundamentoF2, ButtonAfundamentoF3,
                                                ButtonAfundamento,   ButtonElevacaoF1,    ButtonElevacaoF2,
                                                ButtonElevacaoF3,    ButtonElevacao,      ButtonInt1,
                                                ButtonInt2,          ButtonInt3,          ButtonInterrupcao};
    return indice >= 0 && indice < kTiposEventos ? botoes[indice] : nullptr;
}

void TFormLeEventos::FormCreate() {
    setWindowTitle(QStringLiteral("Leitura de Eventos"));
    const principal::Cabecalho c = principal::LerCabecalho();
    // Without a serial caption from the main window the three built-in captions stay; they are
    // replaced together or not at all.
    if (!c.RotuloSerie.isEmpty()) {
        LabelSerie->setText(c.RotuloSerie);
        LabelEndereco->setText(c.RotuloEndereco);
        LabelDescricao->setText(c.RotuloDescricao);
    }
    MostrarLedVermelho();
}

void TFormLeEventos::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    // Spontaneous show events come from the window system, for example when a minimized window is
    // restored. Running FormShow on them would wipe the list on screen.
    if (!evento->spontaneous())
        FormShow();
}

void TFormLeEventos::resizeEvent(QResizeEvent* evento) {
    QDialog::resizeEvent(evento);
    Posicionar();
}

void TFormLeEventos::Posicionar() {
    // The grid fills what the upper area and the status bar leave.
    Bevel1->setGeometry(0, 0, width(), 2);
    StatusBar->setGeometry(0, height() - 19, width(), 19);
    // In the per-phase layout the window is 592 high and the upper area 410, so the grid gets 592
    // - 19 - 410 = 163. The lower bound of zero covers a window shorter than its upper area.
    StringGrid->setGeometry(0, alturaSuperior_, width(), std::max(0, height() - 19 - alturaSuperior_));
}

bool TFormLeEventos::event(QEvent* evento) {
    // The hints go to the program's hint handler: the main window's until a download
    // installs this window's.
    if (evento->type() == QEvent::StatusTip) {
        principal::Dica(static_cast<QStatusTipEvent*>(evento)->tip());
        // Reports the event as handled, so it does not travel on to the parent widget and show the
        // hint a second time.
        return true;
    }
    return QDialog::event(evento);
}

// Writes a hint into the first panel unless LerArquivoEventos has given that panel over to
// drawing; a hint arriving during a download is dropped, not kept for later.
void TFormLeEventos::MostrarDicaEventos(const QString& dica) {
    if (!StatusBar->Panel0Desenhado())
        StatusBar->SetTexto(0, dica);
}

void TFormLeEventos::MostrarLedVermelho() { StatusBar->LedParado(); }

// Brings the window to a fresh state for the current device each time the program shows it, since
// the same window may have served another device before. Fields, grid and buttons are reset here
// and the first device reading is left to the timer.
void TFormLeEventos::FormShow() {
    AjustarTelaEventos();
    // Copied after AjustarTelaEventos, which can refresh TipoLigacaoEventos. Copied earlier, it
    // could differ from the layout just made, and the timer would rebuild the window for nothing.
    TipoLigacaoEventosTela = TipoLigacaoEventos;
    if (!SocketAtivo())
        ConectarDispositivo();
    MostrarLedVermelho();
    StatusBar->SetGaugeProgresso(1);
    EditEnd->setText(IPAtual);
    EditDescr->setText(DescricaoAtual);
    // Pads the serial number with zeros to six digits: 123 shows as 000123. A longer number is
    // shown whole.
    EditNSerie->setText(QStringLiteral("%1").arg(NSerieAtual, 6, 10, QLatin1Char('0')));
    EditEventos->clear();
    EditData->clear();
    EditHora->clear();
    StringGrid->SetColCount(6);
    LimparGradeEventos();
    // Starting a running timer would restart its three seconds, so one already counting keeps its
    // deadline.
    if (!TimerEventos->isActive())
        TimerEventos->start();
    StringGrid->SetRowCount(2);
    for (int p = 0; p < 3; ++p) StatusBar->SetTexto(p, QString());
    BitBtnExportar->setEnabled(false);
    // The read-only login never erases.
    BitBtnApagarMemoria->setEnabled(!AcessoRestrito);
    BitBtnPararLeitura->setEnabled(false);
    DefinirRegistrosStatusEventos(ModeloAtual, VersaoAtual);
    // These two versions offer the impact factor, but the period and the calculation stay locked
    // until ButtonLeituraClick has found events to calculate with.
    if (ModeloAtual == 161 && (VersaoAtual == 50 || VersaoAtual == 51)) {
        GroupBoxDataFatorDeImpacto->setEnabled(false);
        ButtonCalcula->setEnabled(false);
    }
    EditPasta->setText(DiretorioExportacao);
    {
        plataforma::Registro reg;
        // The folder stored under this key takes the place of DiretorioExportacao when a
        // Criptografar value is present; otherwise the default set just above stays.
        if (reg.OpenKey(kChaveFabricante, true)) {
            if (reg.ValueExists(QStringLiteral("Criptografar")))
                EditPasta->setText(reg.ReadString(QStringLiteral("diretorioSalvar")));
            reg.CloseKey();
        }
    }
    LimparPeriodoFatorImpacto();
    LimparGradeEventos();
}

// Arranges the window for the model, version and connection type. It can run again on the same
// window, so each branch also has to undo what the other one moved or hid.
void TFormLeEventos::AjustarTelaEventos() {
    if (!ModeloEventos(ModeloAtual))
        return;
    GroupBoxLeituras->resize(425, GroupBoxLeituras->height());
    alturaSuperior_ = 368;
    const bool porFase = LeiautePorFase(VersaoAtual);
    const bool fi = ModeloAtual == 161 && (VersaoAtual == 50 || VersaoAtual == 51);
    int altura = 696;
    if (VersaoAtual == 1)
        altura = 606;
    else if (porFase)
        altura = 622;
    // The per-phase layout needs three rows of buttons and a box 121 high; the shared layout fits
    // in two rows and 81.
    GroupBoxLeituras->setGeometry(8, porFase ? 237 : 220, 425, porFase ? 121 : 81);
    GroupBoxComandos->move(8, porFase ? 358 : (VersaoAtual == 1 ? 303 : 301));
    GroupBoxFatorDeImpacto->setVisible(false);

    QPushButton* fases[] = {ButtonAfundamentoF1, ButtonAfundamentoF2, ButtonAfundamentoF3,
                            ButtonElevacaoF1,    ButtonElevacaoF2,    ButtonElevacaoF3};
    for (QPushButton* b : fases) b->setVisible(porFase);
    ButtonAfundamento->setVisible(!porFase);
    ButtonElevacao->setVisible(!porFase);
    ButtonInterrupcao->setVisible(!porFase);
    if (porFase) {
        // The constructor already put these at 80, but an earlier call for a shared-layout device
        // may have lifted them to the second row.
        for (QPushButton* b : {ButtonInt1, ButtonInt2, ButtonInt3}) b->move(b->x(), 80);
    } else {
        // The shared buttons take the places of the hidden per-phase sag buttons in the first row,
        // and the single-phase interruption buttons move up to the swell row, at y 48.
        ButtonAfundamento->move(ButtonAfundamentoF1->x(), 16);
        ButtonElevacao->move(ButtonAfundamentoF2->x(), 16);
        ButtonInterrupcao->move(ButtonAfundamentoF3->x(), 16);
        ButtonInt1->move(ButtonInt1->x(), ButtonElevacaoF1->y());
        ButtonInt2->move(ButtonInt2->x(), ButtonElevacaoF2->y());
        ButtonInt3->move(ButtonInt3->x(), ButtonElevacaoF3->y());
        ButtonInterrupcao->setEnabled(true);
    }
    if (fi && !porFase && VersaoAtual != 1) {
        ButtonLeitura->setEnabled(true);
        ButtonCalcula->setEnabled(true);
        // The command group starts at 301 and is 46 high, so the impact-factor box starts at 349
        // and the upper area becomes 349 + 161 + 7 = 517. In a window 666 high that leaves the
        // grid 666 - 19 - 517 = 130.
        const int topo = GroupBoxComandos->y() + GroupBoxComandos->height() + 2;
        GroupBoxFatorDeImpacto->setGeometry(8, topo, 425, 161);
        GroupBoxFatorDeImpacto->setVisible(true);
        alturaSuperior_ = topo + 161 + 7;
    }
    // The per-phase command group reaches below the designed upper area: keep it above the grid.
    alturaSuperior_ = std::max(alturaSuperior_, GroupBoxComandos->y() + GroupBoxComandos->height() + 6);
    resize(532, altura - 30);   // the designed heights count the title bar

    LerTipoLigacao();
    const int tipo = TipoLigacaoEventos;
    // Connection type 1 shows phases A and C, type 2 phase A alone, and the others all three. The
    // button rules below follow the same two tests, so a phase without a reference field has no
    // enabled download either.
    LabelFBTRef->setVisible(tipo != 1 && tipo != 2);
    EditFBTRef->setVisible(tipo != 1 && tipo != 2);
    LabelFCTRef->setVisible(tipo != 2);
    EditFCTRef->setVisible(tipo != 2);
    const bool fase2 = tipo != 1 && tipo != 2;
    const bool fase3 = tipo != 2;
    ButtonInt2->setEnabled(fase2);
    ButtonInt3->setEnabled(fase3);
    if (porFase) {
        ButtonAfundamentoF2->setEnabled(fase2);
        ButtonElevacaoF2->setEnabled(fase2);
        ButtonAfundamentoF3->setEnabled(fase3);
        ButtonElevacaoF3->setEnabled(fase3);
    } else {
        ButtonInterrupcao->setEnabled(tipo != 2);
    }
    // Called directly because Qt sends no resize event when the size stays the same, and
    // alturaSuperior_ may have changed even so.
    Posicionar();
}

// Reads the reference mode and the three reference voltages, then checks whether the connection
// type has changed. It gives up when the window is hidden or an operation is running, as its
// requests would mix with that operation's and it replaces the shared float order while it works.
void TFormLeEventos::TimerTensaoRef() {
    TimerEventos->stop();
    if (!isVisible() || ocupado_)
        return;
    const uint8_t unidade = static_cast<uint8_t>(EnderecoAtual);
    // The float order is borrowed for this read only; other windows keep theirs.
    const int32_t semReordenar = SemReordenar;
    const int32_t ordem[2] = {OrdemFloat[0], OrdemFloat[1]};
    const auto restaurar = [&] {
        SemReordenar = semReordenar;
        OrdemFloat[0] = ordem[0];
        OrdemFloat[1] = ordem[1];
    };
    uint8_t b[12] = {};
    // The device's own byte order has to be known before the voltages are decoded with LerFloat
    // further down.
    if (LerHoldingRegisters(unidade, 42901, 1, b, 2) == 1)
        SemReordenar = (b[0] == 0x32 && b[1] == 0x10) ? 85 : 0;
    OrdemFloat[0] = b[0];
    OrdemFloat[1] = b[1];
    uint8_t t[2] = {};
    // Version 20 of the event models keeps the mode word in 41007 instead of 40007.
    const int32_t r = LerHoldingRegisters(unidade, (ModeloEventos(ModeloAtual) && VersaoAtual == 20) ? 41007 : 40007,
                                          1, t, 2);
    if (r < 0) {
        // The early return has to give the float order back as well, or other windows would decode
        // their values with this device's order.
        restaurar();
        TimerEventos->stop();
        plataforma::CursorEspera(false);
        MostrarErro(r);
        return;
    }
    // Bit 3 of the first byte chooses the mode: 0x0C has it set and means sliding, 0x04 does not
    // and means fixed. The two boxes are set from one value, so they cannot agree with each other.
    const bool deslizante = (t[0] & 0x08) != 0;
    CheckBoxTRefDeslizante->setChecked(deslizante);
    CheckBoxTRefFixa->setChecked(!deslizante);
    // Six registers are twelve bytes: three floats of four bytes, at offsets 0, 4 and 8 for phases
    // A, B and C. A shorter answer leaves the earlier texts in place.
    if (LerInputRegisters(unidade, 38001, 6, b, sizeof b) == 6) {
        EditFATRef->setText(FormatarTensao(LerFloat(b)));
        EditFBTRef->setText(FormatarTensao(LerFloat(b + 4)));
        EditFCTRef->setText(FormatarTensao(LerFloat(b + 8)));
    }
    restaurar();
    LerTipoLigacao();
    // The rows on screen were decoded for the former connection type, so they are cleared before
    // the buttons and reference fields are arranged for the new one.
    if (TipoLigacaoEventos != TipoLigacaoEventosTela) {
        StringGrid->SetRowCount(2);
        StringGrid->LimparCelulas();
        EditEventos->clear();
        EditData->clear();
        EditHora->clear();
        AjustarTelaEventos();
        TipoLigacaoEventosTela = TipoLigacaoEventos;
    }
}

// Leaves one empty row, which serves as the heading row when rows are appended later. It also lets
// pending events run, so a handler may execute before this returns.
void TFormLeEventos::LimparGradeEventos() {
    StringGrid->SetFixedRows(0);
    StringGrid->SetFixedCols(0);
    StringGrid->SetRowCount(1);
    StringGrid->LimparCelulas();
    plataforma::ProcessarEventos();
}

void TFormLeEventos::LimparPeriodoFatorImpacto() {
    for (QLineEdit* e : {EditDataInicial, EditDataFinal, EditHoraInicial, EditHoraFinal, EditFatorDeImapcto})
        e->clear();
    const QDate hoje = QDate::currentDate();
    const QTime agora = QTime::currentTime();
    // Rebuilt without milliseconds, which the HH:mm:ss display would hide: 10:20:30.750 becomes
    // 10:20:30.
    const QTime segundos(agora.hour(), agora.minute(), agora.second());
    DateTimePickerInicial->setDate(hoje);
    DateTimePickerFinal->setDate(hoje);
    DateTimePickerHoraInicial->setTime(segundos);
    DateTimePickerHoraFinal->setTime(segundos);
}

void TFormLeEventos::ButtonAbrirPastaClick() {
    const QString pasta = EditPasta->text();
    // The empty text is tested first because QDir takes an empty path as the current directory,
    // which exists and would be opened.
    if (!pasta.isEmpty() && QDir(pasta).exists())
        QDesktopServices::openUrl(QUrl::fromLocalFile(pasta));
}

// Saves each button's state in its "antes" property when work starts and puts it back at the end.
// Calls must come in pairs: a second true would save the disabled states and the buttons would
// stay off afterwards. The stop button is left out, since it has to work while the others are
// locked.
void TFormLeEventos::DefinirOcupado(bool ocupado) {
    ocupado_ = ocupado;
    // Nested readings would mix the shared globals and the grid.
    for (QPushButton* b : {ButtonAfundamentoF1, ButtonAfundamentoF2, ButtonAfundamentoF3, ButtonAfundamento,
                           ButtonElevacaoF1, ButtonElevacaoF2, ButtonElevacaoF3, ButtonElevacao, ButtonInt1,
                           ButtonInt2, ButtonInt3, ButtonInterrupcao, BitBtnApagarMemoria, ButtonLeitura,
                           ButtonCalcula, BitBtnExportar, BitBtnImprimeFatorDeImpacto}) {
        if (ocupado) {
            b->setProperty("antes", b->isEnabled());
            b->setEnabled(false);
        } else {
            b->setEnabled(b->property("antes").toBool());
        }
    }
}

// Escape and the close button reach this through QDialog::reject. While an operation runs its
// method is still on the call stack, processing events between requests, so the close is noted and
// FecharSePedido carries it out later.
void TFormLeEventos::done(int resultado) {
    if (ocupado_) {
        fecharAoTerminar_ = true;
        return;
    }
    QDialog::done(resultado);
    FormClose();
}

void TFormLeEventos::FecharSePedido() {
    // A close asked for while busy happens once the work is done.
    if (fecharAoTerminar_) {
        // Cleared before done is called, so the request is served once. ocupado_ must be false by
        // now, otherwise done would only note the close again.
        fecharAoTerminar_ = false;
        done(QDialog::Rejected);
    }
}

void TFormLeEventos::FormClose() {
    // A timer still counting would otherwise fire for a window that is already closed.
    TimerEventos->stop();
    principal::MostrarParametros();
    principal::Mostrar();
    if (CadastroVazio)
        principal::OcultarBotaoEventos();
    // An empty handler withdraws the one PrepararGradeEventos installed, and hints go back to the
    // main window.
    principal::InstalarDica({});
}

void TFormLeEventos::ErroComunicacao() {
    plataforma::Bip();
    plataforma::Mensagem(this, kAtencao, QStringLiteral("ERRO DE COMUNICAÇÃO"), plataforma::Icone::Aviso);
}

// Downloads one kind of event: asks for confirmation, sends the kind's coil, waits for the file,
// checks that it holds events and reads it. Failures along the way show a message and fall through
// to the common ending, which unlocks the buttons and serves a pending close.
void TFormLeEventos::BaixarEventos(int indice) {
    if (ocupado_ || indice < 0 || indice >= kTiposEventos)
        return;
    const TipoEvento& tipo = kTabelaEventos[indice];
    // These two flags tell PrepararGradeEventos how many columns to set and LerArquivoEventos how
    // to decode a record, so they are set before either runs.
    EventoAfundamento = tipo.afundamento;
    EventoElevacao = tipo.elevacao;
    VerificarCadastroVazio(true);
    // Nothing to ask a device that is not registered.
    if (CadastroVazio)
        return;
    if (indice == 0 || indice == 1)
        AlinharEnderecoCadastro();
    plataforma::Bip();
    if (plataforma::Mensagem(this, kAtencao, QStringLiteral("%1 %2?").arg(QString::fromUtf8(tipo.pergunta), IPAtual),
                             plataforma::Icone::Pergunta, plataforma::BotaoSim | plataforma::BotaoNao) !=
        plataforma::BotaoSim)
        return;
    // Keeps the reference voltage reading from starting in the middle of the download.
    TimerEventos->stop();
    DefinirOcupado(true);
    // Stays false on the paths that end early, so the export is offered after a completed reading
    // and not after a message.
    bool exportar = false;
    {
        const uint8_t unidade = static_cast<uint8_t>(EnderecoAtual);
        plataforma::CursorEspera(true);
        plataforma::ProcessarEventos();
        const auto fim = [&] { plataforma::CursorEspera(false); };
        const ResultadoEventos r = ComandarEventos(unidade, tipo.coil, [this] {
            StatusBar->SetTexto(0, QStringLiteral("Transferindo para a área de Leitura..."));
        });
        if (r == ResultadoEventos::CoilRecusado) {
            TimerEventos->stop();
            fim();
            plataforma::Bip();
            plataforma::Mensagem(this, kAtencao, kDesconectado, plataforma::Icone::Erro);
        } else if (r == ResultadoEventos::ErroComunicacao) {
            fim();
            ErroComunicacao();
        } else {
            StatusBar->SetTexto(0, QString());
            const int32_t arquivo = LerArquivoPronto(unidade);
            // Three answers are told apart: negative for a failed request, zero for no file, and
            // positive for a file that can be read.
            if (arquivo < 0) {
                fim();
                ErroComunicacao();
            } else if (arquivo == 0) {
                plataforma::Bip();
                plataforma::Mensagem(this, kAtencao, QStringLiteral("Não existe arquivo para ser lido!"),
                                     plataforma::Icone::Aviso);
                fim();
            } else {
                PrepararGradeEventos();
                uint8_t b[2] = {};
                const int32_t lidos = LerInputRegisters(unidade, RegistroTotalEventos, 1, b, 2);
                // A successful answer of zero means that there are no events. A failed read is not
                // taken for an empty list: it goes on to LerArquivoEventos, which asks for the
                // total again and reports the error.
                if (lidos > 0 && b[0] == 0 && b[1] == 0) {
                    plataforma::Bip();
                    StatusBar->SetTexto(1, QStringLiteral("Total: 0"));
                    plataforma::Mensagem(this, kAtencao, QString::fromUtf8(tipo.semRegistro),
                                         plataforma::Icone::Aviso);
                    fim();
                } else {
                    exportar = lidos > 0 || indice == 0;
                    fim();
                    // Set after PrepararGradeEventos, which may have filled both from the file
                    // number the device reported; the kind of the pressed button has the last
                    // word.
                    ArquivoEventos = tipo.arquivo;
                    TamanhoRegistroEventos = tipo.tamanho;
                    // A file not read whole is not the device's list: nothing to export.
                    exportar = LerArquivoEventos() && exportar;
                    if (tipo.textoDoBotao)
                        EditEventos->setText(QString::fromUtf8(tipo.textoTipo));
                }
            }
        }
    }
    DefinirOcupado(false);
    // Has to follow DefinirOcupado(false), which would otherwise put back the state the button had
    // before this download.
    BitBtnExportar->setEnabled(exportar);
    BitBtnImprimeFatorDeImpacto->setEnabled(false);
    FecharSePedido();
}

// Sets up the grid for the file the device says it has ready: column count, headings, kind text
// and the event date. It runs before LerArquivoEventos, which leaves the headings as they are and
// writes from row 1 down.
void TFormLeEventos::PrepararGradeEventos() {
    MostrarLedVermelho();
    StatusBar->SetGaugeProgresso(1);
    StringGrid->SetRowCount(2);
    if (EventoAfundamento == 1 || EventoElevacao == 1) {
        // The per-phase kinds need no phase column because the button already names the phase, so
        // they get four columns instead of five.
        if (ModeloEventos(ModeloAtual))
            StringGrid->SetColCount(LeiautePorFase(VersaoAtual) ? 4 : 5);
    } else {
        StringGrid->SetColCount(4);
    }
    for (int c = 0; c < StringGrid->ColCount(); ++c) StringGrid->SetCells(c, 1, QString());
    const uint8_t unidade = static_cast<uint8_t>(EnderecoAtual);
    uint8_t b[6] = {};
    int32_t r = LerInputRegisters(unidade, RegistroArquivoEventos, 1, b, 2);
    int arquivo = 0;
    if (r <= 0) {
        plataforma::CursorEspera(false);
        MostrarErro(r);
    } else {
        // The file number is in the low byte of the register. After a failed read it stays 0,
        // matches no case below, and just the first heading is written.
        arquivo = b[1];
    }
    const auto Titulo = [this](int col, const QString& texto, int largura) {
        // Headings beyond the last column are dropped, so the cases below can set the phase
        // heading without checking for a four-column grid. A width of 0 skips the fixed width.
        if (col >= StringGrid->ColCount())
            return;
        StringGrid->SetCells(col, 0, texto);
        if (largura > 0)
            StringGrid->SetColWidths(col, largura);
        // The program's font is wider than the one these widths were made for.
        StringGrid->AlargarParaTexto(col, texto);
    };
    Titulo(0, QStringLiteral("Evento"), 45);
    const QString estampa = QStringLiteral("Estampa de tempo");
    const QString duracao = QStringLiteral("Duração do evento");
    switch (arquivo) {
    // These files set neither the file number nor the record size here; BaixarEventos takes both
    // from its table after this method returns.
    case 38: case 39: case 40: case 54: case 55: case 56:
        Titulo(1, estampa, 150);
        Titulo(2, duracao, 120);
        Titulo(3, QStringLiteral("Tensão"), 85);
        Titulo(4, QStringLiteral("Fase"), 0);
        break;
    case 19: case 20: {
        // The three-phase files always get their phase column.
        if (StringGrid->ColCount() < 5)
            StringGrid->SetColCount(5);
        const QString texto = arquivo == 19 ? QStringLiteral("Afundamento") : QStringLiteral("Elevação");
        Titulo(1, estampa, 150);
        Titulo(2, duracao, 120);
        Titulo(4, QStringLiteral("Fase"), 80);
        Titulo(3, texto, 70);
        EditEventos->setText(texto);
        ArquivoEventos = arquivo;
        TamanhoRegistroEventos = 9;
        break;
    }
    case 21: case 22: case 23: case 24: {
        static const char* const textos[] = {"Interrupção", "Int. fase 1", "Int. fase 2", "Int. fase 3"};
        Titulo(1, QStringLiteral("Estampa de tempo (Início)"), 160);
        Titulo(2, QStringLiteral("Estampa de tempo (Fim)"), 150);
        Titulo(3, duracao, 120);
        // File 21 gives index 0, the general interruption, and file 22 gives index 1, "Int. fase
        // 1".
        EditEventos->setText(QString::fromUtf8(textos[arquivo - 21]));
        ArquivoEventos = arquivo;
        TamanhoRegistroEventos = 11;
        break;
    }
    default:
        break;
    }
    r = LerInputRegisters(unidade, RegistroDataEventos, 3, b, 6);
    EditData->clear();
    EditHora->clear();
    if (r <= 0) {
        plataforma::CursorEspera(false);
        // A date that does not decode leaves both fields empty, as they were cleared before the
        // check.
        MostrarErro(r);
    } else if (const DataEventos d = DecodificarDataEventos(b); d.valida) {
        const QLocale local;
        EditHora->setText(local.toString(QTime(d.hora, d.minuto, d.segundo), QStringLiteral("HH:mm:ss")));
        // Exportar reads this text back with the same locale format, so the two have to change
        // together.
        EditData->setText(local.toString(QDate(d.ano, d.mes, d.dia), QLocale::ShortFormat));
    }
    StringGrid->setFocus();
    // The handler is kept outside this window and may be called after the window is destroyed.
    // QPointer turns null then, and the hint is ignored.
    principal::InstalarDica([janela = QPointer<TFormLeEventos>(this)](const QString& dica) {
        if (janela)
            janela->MostrarDicaEventos(dica);
    });
    StatusBar->SetTexto(2, principal::LerCabecalho().PainelStatus1);
}

// Both the grid download and the impact-factor reading fetch their records here, so the stop
// button is enabled for exactly as long as records are coming in. The caller must have set
// ArquivoEventos and TamanhoRegistroEventos for the file it wants.
int32_t TFormLeEventos::LerRegistros(uint8_t unidade, int total,
                                     const std::function<void(int, const uint8_t*)>& aoLer,
                                     const std::function<bool()>& parar) {
    BitBtnPararLeitura->setEnabled(true);
    const int32_t r = LerRegistrosEventos(unidade, ArquivoEventos, TamanhoRegistroEventos, total, aoLer, parar);
    BitBtnPararLeitura->setEnabled(false);
    return r;
}

// Reads the file chosen by the globals into the grid, one row per record as it arrives. It returns
// false when the total or the records fail; rows already written stay visible, but BaixarEventos
// then withholds the export.
bool TFormLeEventos::LerArquivoEventos() {
    plataforma::CursorEspera(true);
    StringGrid->SetRowCount(2);
    StatusBar->SetGaugeProgresso(0);
    // Clears a stop request left from an earlier reading, which would otherwise end this one at
    // its first check.
    EstadoLeitura = 0;
    plataforma::ProcessarEventos();
    const uint8_t unidade = static_cast<uint8_t>(EnderecoAtual);
    const int32_t total = LerTotalEventos(unidade);
    if (total < 0) {
        plataforma::CursorEspera(false);
        MostrarErro(total);
        return false;
    }
    StatusBar->SetTexto(1, QStringLiteral("Total: %1").arg(total));
    // With the total as the top of the gauge, the row number can serve directly as progress: row
    // 30 of 120 is a quarter.
    StatusBar->SetGaugeMaximo(total);
    StatusBar->SetGaugeVisivel(true);
    StatusBar->SetPanel0Desenhado(true);
    const bool variacao = EventoAfundamento == 1 || EventoElevacao == 1;
    const auto decodificar = [&](int indice, const uint8_t* registro) {
        const int linha = indice + 1;
        StatusBar->PiscarLeds();
        StatusBar->SetGaugeProgresso(linha);
        // Row 0 holds the headings and row 1 already exists, so the first record adds no row. The
        // record with index 2 goes to row 3 and raises the count from 3 to 4.
        if (linha > 1)
            StringGrid->SetRowCount(StringGrid->RowCount() + 1);
        StringGrid->SetCells(0, linha, QString::number(linha));
        const LinhaEvento l =
            DecodificarRegistroEvento(registro, variacao, ArquivoEventos, ModeloAtual, VersaoAtual, TipoLigacaoEventos);
        // Cells the decoder left unset are skipped, and so is the phase cell when the grid has
        // four columns.
        for (int c = 1; c < 5; ++c)
            if (l.celulas[c] && c < StringGrid->ColCount())
                StringGrid->SetCells(c, linha, *l.celulas[c]);
    };
    // Processing events here is what lets the click on the stop button arrive while this method is
    // still running; its handler then sets EstadoLeitura to 1.
    const auto parar = [] {
        plataforma::ProcessarEventos();
        return EstadoLeitura == 1;
    };
    const int32_t r = LerRegistros(unidade, total, decodificar, parar);
    // The status bar and cursor are put back before the result is examined, so an error message
    // does not appear over a busy window.
    StatusBar->SetPanel0Desenhado(false);
    StatusBar->SetGaugeVisivel(false);
    MostrarLedVermelho();
    plataforma::CursorEspera(false);
    if (r <= 0) {
        MostrarErro(r);
        return false;
    }
    plataforma::Bip();
    return true;
}

// Erases the device's events after a confirmation. The busy check comes first because the click is
// delivered through the request queue and may arrive once another operation has started.
void TFormLeEventos::BitBtnApagarMemoriaClick() {
    if (ocupado_)
        return;
    VerificarCadastroVazio(true);
    if (CadastroVazio)
        return;
    // The restricted login only reads.
    if (AcessoRestrito)
        return;
    plataforma::Bip();
    if (plataforma::Mensagem(
            this, kAtencao,
            QStringLiteral("%1 %2?").arg(QStringLiteral("Deseja apagar todos os eventos armazenados no dispositivo"),
                                         IPAtual),
            plataforma::Icone::Pergunta, plataforma::BotaoSim | plataforma::BotaoNao) != plataforma::BotaoSim)
        return;
    TimerEventos->stop();
    DefinirOcupado(true);
    plataforma::CursorEspera(true);
    plataforma::ProcessarEventos();
    const ResultadoEventos r = ComandarEventos(static_cast<uint8_t>(EnderecoAtual), kCoilApagarEventos, [this] {
        StatusBar->SetTexto(0, QStringLiteral("Apagando Memória de Eventos..."));
    });
    plataforma::CursorEspera(false);
    // Must precede EsquecerDescarga: in the other order it would enable the export buttons again
    // with the states saved before the erase.
    DefinirOcupado(false);
    // Once the device has taken the command its memory may be gone, even when it is not then
    // seen idle again: nothing of the last download stays on screen or goes into an export.
    if (r != ResultadoEventos::CoilRecusado)
        EsquecerDescarga();
    if (r == ResultadoEventos::CoilRecusado) {
        plataforma::Bip();
        plataforma::Mensagem(this, kAtencao, kDesconectado, plataforma::Icone::Erro);
    } else if (r != ResultadoEventos::Feito) {
        ErroComunicacao();
    } else {
        StatusBar->SetTexto(0, QString());
        plataforma::Bip();
        plataforma::Mensagem(this, QStringLiteral("Aviso"), QStringLiteral("Memória Apagada!"), plataforma::Icone::Aviso);
    }
    FecharSePedido();
}

// Drops both copies of the events, the grid's and the impact-factor tables. With the period fields
// emptied as well, DateTimePickerInicialExit refuses a calculation until a new reading fills them.
void TFormLeEventos::EsquecerDescarga() {
    LimparGradeEventos();
    LimparPeriodoFatorImpacto();
    LimparEventosFI();
    EditEventos->clear();
    EditData->clear();
    EditHora->clear();
    StatusBar->SetTexto(1, QString());
    // Offered again by the next reading that finds something.
    BitBtnExportar->setEnabled(false);
    BitBtnImprimeFatorDeImpacto->setEnabled(false);
}

// Runs inside the event processing of the reading it stops. It does not interrupt a request: it
// tidies the display and sets the flag that the reading's stop check looks at next.
void TFormLeEventos::BitBtnPararLeituraClick() {
    plataforma::CursorEspera(false);
    MostrarLedVermelho();
    StatusBar->SetGaugeVisivel(false);
    StatusBar->SetPanel0Desenhado(false);
    EstadoLeitura = 1;
}

// ---- Exports ------------------------------------------------------------------------------

void TFormLeEventos::BitBtnExportarClick() {
    // Only a list the last reading brought whole is exported: a failed reading or an erase
    // withdraws the button, and a click that reaches the handler anyway writes nothing.
    if (!BitBtnExportar->isEnabled())
        return;
    Exportar(false);
}

void TFormLeEventos::BitBtnImprimeFatorDeImpactoClick() {
    // Disabled whatever the outcome, until the next impact-factor computation.
    BitBtnImprimeFatorDeImpacto->setEnabled(false);
    // Called after the button is disabled, so DefinirOcupado saves the disabled state and gives
    // that one back.
    Exportar(true);
}

// Writes the grid and its heading data to a text file, for the event list or for the impact
// factor. The path is asked for first, and cancelling leaves everything untouched.
void TFormLeEventos::Exportar(bool fatorImpacto) {
    if (ocupado_)
        return;
    // The list export takes its file name from the kind text, the same text that later appears in
    // the file as the event type.
    const QString prefixo = fatorImpacto ? QStringLiteral("Fator_de_impacto") : EditEventos->text();
    const QDateTime agora = plataforma::AgoraPC();
    QString proposta;
    // Without a valid clock reading no name is proposed, and the folder is not joined to an empty
    // name either.
    if (agora.isValid())
        proposta = plataforma::LimparNomeArquivo(prefixo) + u'_' + agora.toString(QStringLiteral("ddMMyy_HHmmss"));
    if (!proposta.isEmpty() && !EditPasta->text().isEmpty())
        proposta = QDir(EditPasta->text()).filePath(proposta);
    const QString caminho = plataforma::Dialogos().SalvarArquivo(
        this, QString(), CaminhoInicialSalvar(proposta), QStringLiteral("Text File (*.txt)|*.txt|Comma-Separated Values (*.csv)|*.csv"),
        QStringLiteral("txt"));
    if (caminho.isEmpty())
        return;

    // Locks the window from here on because the tag may be read from the device below.
    DefinirOcupado(true);
    plataforma::CursorEspera(true);
    // Everything the file holds is gathered before it is created, so a failed file never
    // leaves a half-written export behind a tag read.
    QStringList linhas;
    const auto Par = [&linhas](const QString& rotulo, const QString& valor) {
        linhas << rotulo + QStringLiteral(": ") + valor;
    };
    Par(QStringLiteral("Versão do Fendro TCP"), QStringLiteral("1.99"));
    Par(LabelSerie->text(), EditNSerie->text());
    Par(LabelEndereco->text(), EditEnd->text());
    // Models with a tag get one more line; when the tag cannot be read, the line is written with
    // an empty value.
    if (ModeloEtiqueta(ModeloAtual, VersaoAtual))
        Par(QStringLiteral("Descrição TAG"), LerEtiqueta(ZerosEtiqueta::Omitir).value_or(QString()));
    Par(LabelDescricao->text(), EditDescr->text());
    // This caption and the date's already end in a colon, so they do not go through Par, which
    // would add another.
    linhas << LabelHORA->text() + u' ' + EditHora->text();
    // A date field that holds no date is written as it stands.
    const QDate data = QLocale().toDate(EditData->text(), QLocale::ShortFormat);
    linhas << LabelDATA->text() + u' '
                  + (data.isValid() ? data.toString(QStringLiteral("dd/MM/yy")) : EditData->text());
    linhas << QString() << QStringLiteral("Tipo de Evento:") << QStringLiteral("   ") + EditEventos->text();
    if (fatorImpacto) {
        const auto Momento = [](const QDateEdit* d, const QTimeEdit* h) {
            return h->time().toString(QStringLiteral("HH:mm:ss")) + u' '
                   + d->date().toString(QStringLiteral("dd/MM/yyyy"));
        };
        linhas << QString() << QStringLiteral("Período dos Eventos:");
        Par(QStringLiteral("Inicial"), Momento(DateTimePickerInicial, DateTimePickerHoraInicial));
        Par(QStringLiteral("Final"), Momento(DateTimePickerFinal, DateTimePickerHoraFinal));
        linhas << QString() << QStringLiteral("Fator de Impacto:")
               << QStringLiteral("   ") + EditFatorDeImapcto->text();
    }
    linhas << QString() << QStringLiteral("Tensão de Referência:")
           << LinhasTensaoReferencia(TipoLigacaoEventos, EditFATRef->text(), EditFBTRef->text(), EditFCTRef->text());
    linhas << QString();
    const std::vector<int> larguras = LargurasTabelaEventos(fatorImpacto, StringGrid->ColCount());
    // Starts at row 0, so the headings go into the file as the first table line. Columns are
    // limited by both the width list and the grid, whichever is shorter.
    for (int linha = 0; linha < StringGrid->RowCount(); ++linha) {
        QStringList celulas;
        for (int col = 0; col < int(larguras.size()) && col < StringGrid->ColCount(); ++col)
            celulas << StringGrid->Cells(col, linha);
        linhas << LinhaTabelaEventos(celulas, larguras);
    }

    plataforma::ArquivoTexto arquivo;
    bool gravado = arquivo.Abrir(caminho);
    if (gravado) {
        for (const QString& l : std::as_const(linhas))
            arquivo.EscreverLinha(l);
        // The result of closing decides whether the export counts as written, not the successful
        // opening alone.
        gravado = arquivo.Fechar();
    }
    DefinirOcupado(false);
    plataforma::CursorEspera(false);
    // On failure the list export button keeps the enabled state it had, so the user can try
    // another path without a new download.
    if (!gravado) {
        plataforma::Mensagem(this, QStringLiteral("Aviso"), QStringLiteral("Erro de arquivo!"),
                             plataforma::Icone::Erro);
        return;
    }
    // The next event-file reading enables it again.
    if (!fatorImpacto)
        BitBtnExportar->setEnabled(false);
    plataforma::ProcessarEventos();
    plataforma::Mensagem(this, QStringLiteral("Aviso"), QStringLiteral("Arquivo salvo com sucesso!"),
                         plataforma::Icone::Informacao);
}

// ---- Impact factor --------------------------------------------------------------------------

bool TFormLeEventos::DateTimePickerInicialExit() {
    // The pickers are turned into text and converted by the same function as the event fields, so
    // all four moments share one scale and can be compared.
    const auto Momento = [](const QDateEdit* d, const QTimeEdit* h) {
        return TempoEventoFI(d->date().toString(QStringLiteral("dd/MM/yy")), h->time().toString(QStringLiteral("HH:mm:ss")));
    };
    InicioPeriodoFI = Momento(DateTimePickerInicial, DateTimePickerHoraInicial);
    FimPeriodoFI = Momento(DateTimePickerFinal, DateTimePickerHoraFinal);
    // An empty event field counts as zeros, which is 30 November 1999: before any reading
    // every period is refused.
    const auto Evento = [](const QLineEdit* data, const QLineEdit* hora) {
        return TempoEventoFI(data->text().isEmpty() ? QStringLiteral("00/00/00") : data->text(),
                             hora->text().isEmpty() ? QStringLiteral("00:00:00") : hora->text());
    };
    const int64_t primeiro = Evento(EditDataInicial, EditHoraInicial);
    const int64_t ultimo = Evento(EditDataFinal, EditHoraFinal);
    // Accepts first event <= start <= end <= last event, equal limits included. With events from
    // 08:00:00 to 17:00:00 on one day, a start at 08:00:00 passes and an end at 17:00:01 is
    // refused. The period globals are already set by then, so callers must not classify after a
    // false result.
    if (InicioPeriodoFI < primeiro || InicioPeriodoFI > FimPeriodoFI || FimPeriodoFI > ultimo) {
        EditFatorDeImapcto->clear();
        plataforma::Mensagem(this, kAtencao, QStringLiteral("Periodo não permitido"), plataforma::Icone::Aviso);
        return false;
    }
    return true;
}

// Rebuilds the grid from the impact-factor tables, replacing a downloaded list if there is one.
// Rows without a region are left out, so ClassificarEventosPeriodo has to run first.
void TFormLeEventos::MostrarEventosFI() {
    StringGrid->SetFixedRows(0);
    StringGrid->SetFixedCols(0);
    StringGrid->SetRowCount(1);
    StringGrid->SetColCount(6);
    StringGrid->LimparCelulas();
    const char* const titulos[] = {"Evento", "Data Inicial", "Data Final", "Duração", "Amplitude %", "Região"};
    const int larguras[] = {68, 119, 119, 73, 66, 38};
    for (int c = 0; c < 6; ++c) {
        StringGrid->SetCells(c, 0, QString::fromUtf8(titulos[c]));
        StringGrid->SetColWidths(c, larguras[c]);
    }
    const auto Linha = [this](const QString& evento, const QString& inicio, const QString& fim, const QString& duracao,
                              float amplitude, const QString& regiao) {
        // The count before growing is the index of the new row: with just the headings present it
        // is 1.
        const int r = StringGrid->RowCount();
        StringGrid->SetRowCount(r + 1);
        const QString celulas[] = {evento, inicio, fim, duracao, TextoFatorDeImpacto(amplitude), regiao};
        for (int c = 0; c < 6; ++c)
            StringGrid->SetCells(c, r, celulas[c]);
    };
    // Interruptions, then swells, then sags; the phase-C table is never listed.
    for (const LinhaInterrupcaoFI& l : InterrupcoesFI)
        if (!l.Regiao.isEmpty())
            Linha(QStringLiteral("Interrupção"), l.DataInicial + u' ' + l.HoraInicial, l.DataFinal + u' ' + l.HoraFinal,
                  l.DuracaoTexto, l.Amplitude, l.Regiao);
    // Swells and sags share a row type, so the table's address decides the name. They carry a
    // start and a duration but no end, and the end column stays empty.
    for (const auto* tabela : {&ElevacoesFI, &AfundamentosFI})
        for (const LinhaVariacaoFI& l : *tabela)
            if (!l.Regiao.isEmpty())
                Linha(tabela == &ElevacoesFI ? QStringLiteral("Elevação") : QStringLiteral("Afundamento"),
                      l.Data + u' ' + l.Hora, QString(), l.DuracaoTexto, l.Amplitude, l.Regiao);
    plataforma::ProcessarEventos();
}

// Works on the tables ButtonLeituraClick filled and sends nothing to the device. The order
// matters: the period check sets the limits, the classification uses them and fills the region
// counts, and the factor is computed from those counts and the nominal voltage.
void TFormLeEventos::ButtonCalculaClick() {
    if (ocupado_)
        return;
    if (!DateTimePickerInicialExit()) {
        BitBtnImprimeFatorDeImpacto->setEnabled(false);
        BitBtnExportar->setEnabled(false);
        return;
    }
    EditEventos->setText(QStringLiteral("Fator de Impacto"));
    ClassificarEventosPeriodo(TipoLigacaoEventos);
    MostrarEventosFI();
    EditFatorDeImapcto->setText(TextoFatorDeImpacto(FatorDeImpacto(ContagemRegiao, TensaoNominalFI)));
    BitBtnImprimeFatorDeImpacto->setEnabled(true);
    // The grid now shows classified events instead of a downloaded list, so the list export is
    // withdrawn.
    BitBtnExportar->setEnabled(false);
}

// Reads the event files the connection type calls for into the impact-factor tables, finds the
// span they cover and lists the events of that span. The factor itself waits for
// ButtonCalculaClick.
void TFormLeEventos::ButtonLeituraClick() {
    if (ocupado_)
        return;
    // Taken before DefinirOcupado disables the button, after which it would read as false.
    bool calcula = ButtonCalcula->isEnabled();
    DefinirOcupado(true);
    StatusBar->SetTexto(0, QStringLiteral("Leitura de Eventos"));
    for (QLineEdit* e : {EditDataInicial, EditDataFinal, EditHoraInicial, EditHoraFinal, EditFatorDeImapcto})
        e->clear();
    plataforma::ProcessarEventos();
    LimparGradeEventos();
    LimparEventosFI();
    DefinirRegistrosStatusEventos(ModeloAtual, VersaoAtual);
    if (ModeloAtual == 161 && (VersaoAtual == 50 || VersaoAtual == 51)) {
        GroupBoxDataFatorDeImpacto->setEnabled(false);
        calcula = false;
    }
    const QDateTime agora = plataforma::AgoraPC();
    EditData->setText(agora.toString(QStringLiteral("dd/MM/yy")));
    EditHora->setText(agora.toString(QStringLiteral("HH:mm")));
    EditEventos->setText(QStringLiteral("Fator de Impacto"));
    LerTensaoNominal();

    // The interruption files follow the connection type the device reports now, the one the
    // classification uses.
    LerTipoLigacao();
    const int tipoLigacao = TipoLigacaoEventos;
    const int tipos = QuantidadeTiposFI(tipoLigacao);
    // All four kinds start out marked as having no events, because the connection type may call
    // for fewer than four files and the unread ones must not keep marks from an earlier reading.
    for (int tipo = 0; tipo < 4; ++tipo) SemEventosFI(tipo) = 1;
    int falhas = 0;
    // A file that fails does not end the loop: with four kinds and three failures the remaining
    // one is still used. The general message appears when none could be read.
    for (int tipo = 0; tipo < tipos; ++tipo) {
        if (LerArquivoEventosFI(tipo, tipoLigacao))
            SemEventosFI(tipo) = 0;
        else
            ++falhas;
    }
    if (falhas == tipos) {
        plataforma::Bip();
        plataforma::Mensagem(this, kAtencao, QStringLiteral("Não houve eventos no periodo!"), plataforma::Icone::Aviso);
        plataforma::CursorEspera(false);
        StatusBar->SetTexto(0, QString());
    } else {
        StatusBar->SetTexto(0, QStringLiteral("Fim da Leitura"));
        calcula = LocalizarPeriodoEventos();
        if (!calcula) {
            plataforma::Bip();
            plataforma::Mensagem(this, kAtencao, QStringLiteral("Não existe arquivo para ser lido!"),
                                 plataforma::Icone::Aviso);
        }
        GroupBoxDataFatorDeImpacto->setEnabled(calcula);
        // LocalizarPeriodoEventos has just moved the pickers to the first and last events, so this
        // check normally passes and the list covers the whole span read.
        if (DateTimePickerInicialExit()) {
            ClassificarEventosPeriodo(TipoLigacaoEventos);
            MostrarEventosFI();
        }
    }
    plataforma::ProcessarEventos();
    DefinirOcupado(false);
    // Set after DefinirOcupado(false), which would otherwise bring back the state from before the
    // reading.
    ButtonCalcula->setEnabled(calcula);
    BitBtnExportar->setEnabled(false);
    BitBtnImprimeFatorDeImpacto->setEnabled(false);
    FecharSePedido();
}

void TFormLeEventos::LerTensaoNominal() {
    // The nominal voltage stays in 40008 on every sub-model.
    uint8_t b[4] = {};
    const int32_t r = LerHoldingRegisters(static_cast<uint8_t>(EnderecoAtual), 40008, 2, b, sizeof b);
    if (r > 0) {
        // Two registers make up the four bytes of one float. When the read fails TensaoNominalFI
        // keeps its earlier value and the event reading goes on after the message.
        TensaoNominalFI = LerFloat(b);
        return;
    }
    plataforma::CursorEspera(false);
    MostrarErro(r);
}

// Commands the device to prepare one kind of file, then checks the count and the file before
// reading the records. False covers an empty list as well as an error. True means the reading was
// started: LerRegistrosEventosFI reports its own errors and may have stored part of the file.
bool TFormLeEventos::LerArquivoEventosFI(int tipo, int tipoLigacao) {
    const TipoEventoFI k = TipoEventoFIPorTipo(tipo, tipoLigacao);
    plataforma::CursorEspera(true);
    plataforma::ProcessarEventos();
    ArquivoEventos = k.arquivo;
    TamanhoRegistroEventos = k.tamanho;
    const uint8_t unidade = static_cast<uint8_t>(EnderecoAtual);
    // Returns false itself, so a failing step can end the method in one statement. An empty text
    // gives the beep without a message.
    const auto Falhar = [this](const QString& mensagem, plataforma::Icone icone) {
        plataforma::CursorEspera(false);
        plataforma::Bip();
        if (!mensagem.isEmpty())
            plataforma::Mensagem(this, kAtencao, mensagem, icone);
        return false;
    };
    const QString erro = QStringLiteral("ERRO DE COMUNICAÇÃO");
    // Polling stops at the last read that could still find the file ready.
    const ResultadoEventos r = ComandarEventos(
        unidade, k.coil,
        [this, &k] {
            StatusBar->SetTexto(0, QString::fromUtf8(k.status));
            plataforma::ProcessarEventos();
        },
        SondagemEventos{500, false});
    if (r == ResultadoEventos::CoilRecusado)
        return Falhar(kDesconectado, plataforma::Icone::Erro);
    if (r != ResultadoEventos::Feito) {
        plataforma::ProcessarEventos();
        return Falhar(erro, plataforma::Icone::Aviso);
    }
    uint8_t b[2] = {};
    // Without a count there is nothing to read.
    if (LerInputRegisters(unidade, RegistroTotalEventos, 1, b, sizeof b) <= 0)
        return Falhar(erro, plataforma::Icone::Aviso);
    // The count comes high byte first: 0x01 0x2C is 300.
    const int total = LerInt16BE(b);
    // A kind without events is an ordinary outcome and gets no message; the caller counts it with
    // the failures.
    if (total == 0)
        return Falhar(QString(), plataforma::Icone::Nenhum);
    const int32_t arquivo = LerArquivoPronto(unidade);
    if (arquivo < 0)
        return Falhar(erro, plataforma::Icone::Aviso);
    if (arquivo == 0)
        return Falhar(QStringLiteral("Não existe arquivo para ser lido!"), plataforma::Icone::Aviso);
    LerRegistrosEventosFI(tipo, total);
    plataforma::ProcessarEventos();
    return true;
}

void TFormLeEventos::LerRegistrosEventosFI(int tipo, int total) {
    plataforma::CursorEspera(true);
    // Cleared for each file, so a stop ends the file being read and the next one starts afresh.
    EstadoLeitura = 0;
    plataforma::ProcessarEventos();
    // Records are counted from 0 as they arrive but stored by event number from 1.
    const auto guardar = [tipo](int indice, const uint8_t* registro) { GuardarRegistroFI(tipo, indice + 1, registro); };
    const auto parar = [] {
        plataforma::ProcessarEventos();
        return EstadoLeitura == 1;
    };
    const int32_t r = LerRegistros(static_cast<uint8_t>(EnderecoAtual), total, guardar, parar);
    StatusBar->SetPanel0Desenhado(false);
    plataforma::CursorEspera(false);
    // The rows read before a record that would not come stay.
    if (r <= 0) {
        MostrarErro(r);
        return;
    }
    plataforma::Bip();
    plataforma::ProcessarEventos();
}

bool TFormLeEventos::LocalizarPeriodoEventos() {
    // Must come first: it sets the first and last event texts that the rest of this method shows.
    LocalizarExtremosFI();
    // "DD/MM/YY" and "HH:MM:SS,CC..." into the pickers (the fraction's first two digits as
    // milliseconds); a text that is no date or time leaves its picker as it is.
    const auto Mostrar = [](const QString& data, const QString& hora, QLineEdit* editData, QLineEdit* editHora,
                            QDateEdit* pickerData, QTimeEdit* pickerHora) {
        editData->setText(data);
        const QStringView d(data), h(hora);
        // The text is cut by position: "07/11/23" gives day 7, month 11 and year 2000 + 23.
        const QDate dia(2000 + TextoParaInt(d.mid(6, 2)), TextoParaInt(d.mid(3, 2)), TextoParaInt(d.mid(0, 2)));
        if (dia.isValid())
            pickerData->setDate(dia);
        const QTime momento(TextoParaInt(h.mid(0, 2)), TextoParaInt(h.mid(3, 2)), TextoParaInt(h.mid(6, 2)),
                            TextoParaInt(h.mid(9, 2)));
        if (momento.isValid())
            pickerHora->setTime(momento);
        // The field keeps the eight characters of HH:MM:SS, so "10:20:30,45" is shown as 10:20:30
        // and the period check compares whole seconds.
        editHora->setText(hora.left(8));
    };
    // A date that is empty, zeroed or still at its sentinel means that no event was found. The
    // first date and the last one have different sentinels, so the caller passes the one that
    // applies.
    const auto Vazia = [](const QString& data, const char* sentinela) {
        return data.isEmpty() || data == QLatin1String("00/00/00") || data == QLatin1String(sentinela);
    };
    if (Vazia(DataPrimeiroEvento, "99/99/99"))
        EditDataInicial->clear();
    else
        Mostrar(DataPrimeiroEvento, HoraPrimeiroEvento, EditDataInicial, EditHoraInicial, DateTimePickerInicial,
                DateTimePickerHoraInicial);
    // The last event alone decides the result, which ButtonLeituraClick uses to unlock the period
    // and the calculation.
    bool achou = false;
    if (Vazia(DataUltimoEvento, "01/01/01")) {
        EditDataFinal->clear();
    } else {
        Mostrar(DataUltimoEvento, HoraUltimoEvento, EditDataFinal, EditHoraFinal, DateTimePickerFinal,
                DateTimePickerHoraFinal);
        achou = true;
    }
    plataforma::ProcessarEventos();
    return achou;
}
