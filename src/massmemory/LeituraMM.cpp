/*
 * Downloads a device's mass memory into a grid, one record a row, and saves that grid as text.
 * SpeedButtonLerClick guards and starts Baixar, which reads the channel settings, then the control
 * block, then the records. Window events run between records, so clicks arrive in the middle of a
 * download: EstadoLeitura set to 1 asks the record loops to end, baixando_ holds back saving and
 * closing, and LeituraMMEmCurso selects which shortcuts work. The grid is state too, since its row
 * count tells a later reading where to resume.
 */
#include "massmemory/LeituraMM.h"

#include "core/Exportacao.h"
#include "core/Cadastro.h"
#include "core/Conexao.h"
#include "core/DataModule.h"
#include "core/DispositivoAtual.h"
#include "core/Geral.h"
#include "core/Principal.h"
#include "core/RegrasModelo.h"
#include "core/Requisicoes.h"
#include "core/Selecao.h"
#include "core/Sobre.h"
#include "deviceview/ConfiguracaoMM.h"
#include "deviceview/EstadoDispositivo.h"
#include "deviceview/LeiturasVisao.h"
#include "massmemory/ComumMM.h"
#include "massmemory/DownloadMM.h"
#include "platform/ArquivoTexto.h"
#include "platform/BarraStatus.h"
#include "platform/Controles.h"
#include "platform/Dialogos.h"
#include "platform/Estado.h"
#include "platform/Eventos.h"
#include "platform/Grade.h"
#include "platform/Tabela.h"
#include "platform/Tempo.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QStatusTipEvent>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>
#include <optional>

plataforma::Instancia<TFormLerMM> FormLerMM;
int32_t EnderecoLeituraMM = 0;
bool CtrlPressionadoMM = false;
bool LeituraMMEmCurso = false;
int32_t NumCanaisMM = 10;

namespace {

// These values repeat the initial ones above; a changed default has to be changed in both places.
plataforma::RegistroReset reset([] {
    EnderecoLeituraMM = 0;
    CtrlPressionadoMM = false;
    LeituraMMEmCurso = false;
    NumCanaisMM = 10;
});

const QString kAtencao = QStringLiteral("Atenção");
const QString kErro = QStringLiteral("Erro");
const QString kErroBlocoControle = QStringLiteral("Erro ao ler bloco de controle!");

// The device answered exception 8 to the probe: the memory is being reorganised; wait.
constexpr int kPausaOperacaoIlegal = 2000;
constexpr int kPassos = 3;   // passes of the control-block phase, reads of one record

// Keeps the low byte of the address: 257 would address unit 1.
uint8_t Unidade() { return static_cast<uint8_t>(EnderecoLeituraMM); }

// Devices that may be reached over Wi-Fi, which makes a download much slower.
bool ModeloAvisoSemFio(int modelo, int firmware) {
    return (modelo == 176 && firmware >= 66) || ModeloLumbraOuDC(modelo);
}

} // namespace

TFormLerMM::TFormLerMM(QWidget* parent) : QDialog(parent) {
    using plataforma::Controle;
    setObjectName(QStringLiteral("FormLerMM"));
    resize(900, 560);
    PrepararJanelaLeituraMM(this, Panel1);
    BotaoBarraMM(Panel1, SpeedButtonLer, "SpeedButtonLer", QStringLiteral("Ler"), QStyle::SP_ArrowDown, 64);
    BotaoBarraMM(Panel1, SpeedButtonParar, "SpeedButtonParar", QStringLiteral("Parar"), QStyle::SP_MediaStop, 64);
    BotaoBarraMM(Panel1, SpeedButtonLerGravar, "SpeedButtonLerGravar", QStringLiteral("Salvar"),
                 QStyle::SP_DialogSaveButton, 64);
    Controle(Panel1, Panel2, "Panel2");
    Controle(Panel2, SpeedButtonFechar, "SpeedButtonFechar");
    Controle(Panel2, igHelpButton1, "igHelpButton1", QStringLiteral("Ajuda"));

    const auto Campo = [this](QLabel*& rotulo, const char* nomeRotulo, QLineEdit*& edit, const char* nomeEdit,
                              int largura) {
        plataforma::Controle(Panel1, rotulo, nomeRotulo);
        plataforma::Controle(Panel1, edit, nomeEdit);
        edit->setEnabled(false);
        edit->setFixedWidth(largura);
    };
    Campo(LabelSerie, "LabelSerie", EditNSerie, "EditNSerie", 80);
    Campo(LabelEndereco, "LabelEndereco", EditEnd, "EditEnd", 110);
    Campo(LabelDescricao, "LabelDescricao", EditDescr, "EditDescr", 200);
    Campo(LabelIA, "LabelIA", EditIA, "EditIA", 50);
    Controle(Panel1, LabelTempo, "LabelTempo");
    Campo(LabelMA, "LabelMA", EditGravacao, "EditGravacao", 90);

    auto* botoes = new QHBoxLayout;
    botoes->setContentsMargins(0, 0, 0, 0);
    for (QWidget* w : {static_cast<QWidget*>(SpeedButtonLer), static_cast<QWidget*>(SpeedButtonParar),
                       static_cast<QWidget*>(SpeedButtonLerGravar)})
        botoes->addWidget(w);
    botoes->addSpacing(12);
    for (QWidget* w : std::initializer_list<QWidget*>{LabelSerie, EditNSerie, LabelEndereco, EditEnd, LabelDescricao,
                                                      EditDescr, LabelIA, EditIA, LabelTempo, LabelMA, EditGravacao})
        botoes->addWidget(w);
    botoes->addStretch(1);
    auto* direita = new QHBoxLayout(Panel2);
    direita->setContentsMargins(0, 0, 0, 0);
    direita->addWidget(igHelpButton1);
    direita->addWidget(SpeedButtonFechar);
    botoes->addWidget(Panel2);
    auto* topo = new QVBoxLayout(Panel1);
    topo->setContentsMargins(4, 2, 4, 2);
    topo->addLayout(botoes);

    StringGrid = new TStringGrid(this);
    StringGrid->setObjectName(QStringLiteral("StringGrid"));
    StringGrid->SetFixedCols(0);
    StringGrid->SetFixedRows(1);
    StringGrid->SetDefaultColWidth(65);
    StringGrid->SetDefaultRowHeight(20);
    StringGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    StringGrid->setMouseTracking(true);
    StringGrid->viewport()->setMouseTracking(true);
    // Keys reach the grid and mouse moves reach its viewport, so both are filtered. The viewport
    // needs mouse tracking for moves without a pressed button.
    StringGrid->installEventFilter(this);
    StringGrid->viewport()->installEventFilter(this);

    StatusBar = new TBarraStatusGauge(this);
    StatusBar->SetAlinhamento(2, Qt::AlignCenter);
    StatusBar->SetGaugeMinimo(1);

    auto* vertical = new QVBoxLayout(this);
    vertical->setContentsMargins(0, 0, 0, 0);
    vertical->setSpacing(0);
    vertical->addWidget(Panel1);
    vertical->addWidget(StringGrid, 1);
    vertical->addWidget(StatusBar);

    connect(SpeedButtonLer, &QToolButton::clicked, this, [this] { SpeedButtonLerClick(); });
    connect(SpeedButtonParar, &QToolButton::clicked, this, [this] { SpeedButtonPararClick(); });
    connect(SpeedButtonLerGravar, &QToolButton::clicked, this, [this] { SpeedButtonLerGravarClick(); });
    connect(SpeedButtonFechar, &QPushButton::clicked, this, [this] { SpeedButtonFecharClick(); });
    connect(igHelpButton1, &QPushButton::clicked, this, [this] { plataforma::AvisarAjudaIndisponivel(this); });
    // Has to run after the controls are created, because findChildren sees those that exist now.
    // The grid and its viewport are left out, having got the filter above.
    for (QWidget* w : findChildren<QWidget*>())
        if (w != StringGrid && w != StringGrid->viewport())
            w->installEventFilter(this);
    FormCreate();
}

TFormLerMM::~TFormLerMM() = default;

void TFormLerMM::FormCreate() {
    setWindowTitle(QStringLiteral("Memória de Massa - Leitura"));
    const principal::Cabecalho c = principal::LerCabecalho();
    LabelSerie->setText(c.RotuloSerie);
    LabelEndereco->setText(c.RotuloEndereco);
    LabelDescricao->setText(c.RotuloDescricao);
    LabelIA->setText(c.RotuloIA);
    LabelMA->setText(c.RotuloMA);
    SpeedButtonFechar->setText(QStringLiteral("Fechar"));
    const auto Dica = [](QWidget* w, const QString& dica) {
        w->setToolTip(dica);
        w->setStatusTip(dica);
    };
    Dica(SpeedButtonLer, QStringLiteral("Ler memória de massa"));
    Dica(SpeedButtonParar, QStringLiteral("Parar leitura"));
    Dica(SpeedButtonLerGravar, QStringLiteral("Salvar memória de massa"));
    MostrarVersao(this, QStringLiteral("- Memória de Massa - Leitura"));
}

void TFormLerMM::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    // A restore from minimised is a spontaneous show and must not reach FormShow, which would
    // clear the records already read.
    if (!evento->spontaneous())
        FormShow();
}

void TFormLerMM::FormShow() {
    const principal::Cabecalho c = principal::LerCabecalho();
    // The captions may have been set after this window was created.
    if (!c.RotuloSerie.isEmpty()) {
        LabelSerie->setText(c.RotuloSerie);
        LabelEndereco->setText(c.RotuloEndereco);
        LabelDescricao->setText(c.RotuloDescricao);
        LabelIA->setText(c.RotuloIA);
        LabelMA->setText(c.RotuloMA);
    }
    LabelTempo->setText(c.Tempo);
    // Unidade() takes the address from this copy, so record requests keep to the device chosen
    // when the window was shown.
    EnderecoLeituraMM = EnderecoAtual;
    HabilitarBotoesLeitura(true, true);
    IndicarLeituraParada();
    StatusBar->SetGaugeProgresso(1);

    EditEnd->setText(IPAtual);
    QString descricao;
    if (DataModule1 && DataModule1->Tablemedidor && !DataModule1->Tablemedidor->IsEmpty())
        descricao = cadastro::LerLinha(DataModule1->Tablemedidor).Descricao;
    EditDescr->setText(descricao);
    EditNSerie->setText(QStringLiteral("%1").arg(NSerieAtual, 7, 10, QLatin1Char('0')));
    EditIA->setText(c.IA);

    // Two rows, the heading and a blank one, mean that there is nothing to resume. Baixar offers
    // to go on only above two rows, so a grid with a single record counts as a fresh start.
    StringGrid->SetRowCount(2);
    StringGrid->LimparCelulas();
    falhou_ = false;
    QString nomes[51];
    for (int i = 1; i <= 50; ++i)
        nomes[i] = NomesCanaisMM[i].Nome;
    // Decided before the titles and kept until the next showing: the hints, the added columns, the
    // decoder and the saved file all place channels by it, so it must agree with the columns built
    // here.
    motor_ = ModeloColunasMotorMM(ModeloAtual, VersaoAtual, nomes[1]);
    const QStringList titulos = TitulosColunasMM(ModeloAtual, VersaoAtual, FirmwareAtual, nomes);
    StringGrid->SetColCount(static_cast<int>(titulos.size()));
    // Columns are 65 pixels wide, wider where a title needs more.
    const QFontMetrics medidas(StringGrid->font());
    for (int col = 0; col < titulos.size(); ++col) {
        StringGrid->SetCells(col, 0, titulos[col]);
        // A title 80 pixels wide gives a column of 90; one of 40 pixels keeps the minimum of 65.
        StringGrid->SetColWidths(col, std::max(65, medidas.horizontalAdvance(titulos[col]) + 10));
    }

    IniciarPaineisLeituraMM(StatusBar, StringGrid, EditGravacao, LabelMA, c);
    setWindowState(windowState() | Qt::WindowMaximized);
}

void TFormLerMM::resizeEvent(QResizeEvent* evento) {
    QDialog::resizeEvent(evento);
    FormResize();
}

// Leaves 281 pixels for the rest of the bar: a window 900 wide gives panel 0 a width of 619.
void TFormLerMM::FormResize() { StatusBar->SetLargura(0, width() - 281); }

bool TFormLerMM::event(QEvent* evento) {
    // The hints of the window's controls go to status panel 0.
    if (evento->type() == QEvent::StatusTip) {
        MostrarDicaMM(static_cast<QStatusTipEvent*>(evento)->tip());
        // Handled here, so the default treatment does not pass the hint on to the parent.
        return true;
    }
    return QDialog::event(evento);
}

bool TFormLerMM::eventFilter(QObject* objeto, QEvent* evento) {
    // Key preview: the window sees the keys of every control first.
    if (evento->type() == QEvent::KeyPress || evento->type() == QEvent::KeyRelease) {
        const auto* tecla = static_cast<QKeyEvent*>(evento);
        // A held key may send releases marked as auto-repeat; counting them would drop the Ctrl
        // state while the key is still down.
        if (evento->type() == QEvent::KeyPress)
            FormKeyDown(tecla->key());
        else if (!tecla->isAutoRepeat())
            FormKeyUp(tecla->key());
    } else if (evento->type() == QEvent::MouseMove && objeto == StringGrid->viewport()) {
        const auto* m = static_cast<QMouseEvent*>(evento);
        StringGridMouseMove(m->position().toPoint().x(), m->position().toPoint().y());
    }
    // The keys are only watched: the base filter lets the event go on to the control it was meant
    // for.
    return QDialog::eventFilter(objeto, evento);
}

void TFormLerMM::FormKeyDown(int tecla) {
    if (tecla == Qt::Key_Control) {
        CtrlPressionadoMM = true;
        return;
    }
    // Letters act only while Ctrl is noted as held. R and F need an idle window and S a running
    // reading. Enabling both buttons clears the Ctrl note, so after a reading ends a new Ctrl
    // press event is needed before the next shortcut.
    if (!CtrlPressionadoMM)
        return;
    if (tecla == Qt::Key_R && !LeituraMMEmCurso)
        SpeedButtonLerClick();
    else if (tecla == Qt::Key_F && !LeituraMMEmCurso)
        SpeedButtonLerGravarClick();
    else if (tecla == Qt::Key_S && LeituraMMEmCurso)
        SpeedButtonPararClick();
}

void TFormLerMM::FormKeyUp(int tecla) {
    if (tecla == Qt::Key_Control)
        CtrlPressionadoMM = false;
}

void TFormLerMM::StringGridMouseMove(int x, int) {
    const int coluna = StringGrid->columnAt(x);
    const int slot = coluna < 0 ? 0 : SlotDicaColunaMM(coluna, ModeloAtual, VersaoAtual, FirmwareAtual, motor_);
    const QString dica = slot > 0 ? principal::DicaCanalMM(slot) : QString();
    StringGrid->setToolTip(dica);
    if (dica != dica_) {
        dica_ = dica;
        MostrarDicaMM(dica);
    }
}

void TFormLerMM::MostrarDicaMM(const QString& dica) {
    // While the gauge covers panel 0 the hint waits under it.
    StatusBar->SetTexto(0, dica);
}

// Sets the buttons and the running flag together: only both enabled means idle, and any other
// combination marks a reading in progress. Idle also forgets a held Ctrl.
void TFormLerMM::HabilitarBotoesLeitura(bool ler, bool gravar) {
    SpeedButtonLer->setEnabled(ler);
    SpeedButtonLerGravar->setEnabled(gravar);
    if (ler && gravar) {
        CtrlPressionadoMM = false;
        LeituraMMEmCurso = false;
    } else {
        LeituraMMEmCurso = true;
    }
}

void TFormLerMM::IndicarLeituraParada() {
    // The flag is derived from the buttons, not simply cleared. When a stop is asked for during a
    // download the buttons are still disabled, so LeituraMMEmCurso stays true and Ctrl+R cannot
    // start a second reading.
    if (SpeedButtonLer->isEnabled() && SpeedButtonLerGravar->isEnabled()) {
        CtrlPressionadoMM = false;
        LeituraMMEmCurso = false;
    } else {
        LeituraMMEmCurso = true;
    }
    StatusBar->LedParado();
}

void TFormLerMM::PainelEmTexto() {
    StatusBar->SetPanel0Desenhado(false);
    StatusBar->SetGaugeVisivel(false);
}

void TFormLerMM::SpeedButtonPararClick() {
    plataforma::CursorEspera(false);
    // A running download gives the read and save buttons back itself once it has returned,
    // so that no second download or save starts while its last request still waits.
    if (!baixando_)
        HabilitarBotoesLeitura(true, true);
    IndicarLeituraParada();
    PainelEmTexto();
    // The record loops of Baixar test this value and end on it. Rows already read stay in the
    // grid, from which a later reading can resume.
    EstadoLeitura = 1;
}

void TFormLerMM::SpeedButtonFecharClick() {
    EstadoLeitura = 1;
    plataforma::CursorEspera(false);
    if (baixando_) {
        // The download ends at its next record; the window closes when it has returned.
        fecharAoTerminar_ = true;
        return;
    }
    QDialog::done(QDialog::Rejected);
    FormClose();
}

void TFormLerMM::done(int resultado) {
    // Escape and the title bar's close button end up here through QDialog::reject. During a
    // download the window must stay, since Baixar is still on the call stack and uses its members;
    // the request is noted and carried out after Baixar returns.
    if (baixando_) {
        EstadoLeitura = 1;
        fecharAoTerminar_ = true;
        return;
    }
    QDialog::done(resultado);
    FormClose();
}

void TFormLerMM::FormClose() { principal::Mostrar(); }

void TFormLerMM::SpeedButtonLerGravarClick() {
    // Never while a download still fills the grid.
    if (baixando_)
        return;
    // A download that failed before its first record leaves nothing of the device to save.
    if (falhou_ && StringGrid->Cells(0, 1).isEmpty()) {
        MostrarErroLeitura(this);
        return;
    }
    const QString caminho = plataforma::Dialogos().SalvarArquivo(
        this, QString(), CaminhoInicialSalvar(QStringLiteral("Memo")),
        QStringLiteral("Text File (*.txt)|*.txt|Comma-Separated Values (*.csv)|*.csv"), QStringLiteral("txt"));
    if (caminho.isEmpty())
        return;
    plataforma::CursorEspera(true);
    const auto Falhar = [this] {
        plataforma::CursorEspera(false);
        plataforma::Mensagem(this, QStringLiteral("Aviso"), QStringLiteral("Erro de arquivo!"), plataforma::Icone::Erro);
        HabilitarBotoesLeitura(true, true);
    };
    plataforma::ArquivoTexto arquivo;
    if (!arquivo.Abrir(caminho)) {
        Falhar();
        return;
    }
    const auto Par = [&arquivo](const QString& rotulo, const QString& valor) {
        arquivo.EscreverLinha(QStringLiteral("%1: %2").arg(rotulo, valor));
    };
    Par(LabelSerie->text(), EditNSerie->text());
    Par(LabelEndereco->text(), EditEnd->text());
    // A tag that cannot be read still gets its line, with an empty value.
    if (ModeloEtiqueta(ModeloAtual, VersaoAtual))
        Par(QStringLiteral("Descrição TAG"), LerEtiqueta(ZerosEtiqueta::Omitir).value_or(QString()));
    Par(LabelDescricao->text(), EditDescr->text());
    Par(LabelIA->text(), EditIA->text());
    if (principal::LerCabecalho().GravacaoVisivel)
        Par(LabelMA->text(), EditGravacao->text());
    arquivo.EscreverLinha();

    // One description a value column: the motor columns all describe slot 1.
    for (int d = 0; d < StringGrid->ColCount() - 4; ++d) {
        // With motor columns, value columns 0 to 5 describe slots 1, 1, 1, 2, 3, 4; without them,
        // slots 1 to 6. The 4 taken off the column count are number, date, time and the checksum
        // mark.
        const int slot = motor_ ? (d < 3 ? 1 : d - 1) : d + 1;
        arquivo.EscreverLinha(principal::DicaCanalMM(slot));
    }
    arquivo.EscreverLinha();
    for (int linha = 0; linha < StringGrid->RowCount(); ++linha)
        arquivo.EscreverLinha(LinhaExportacaoMM(CelulasLinhaMM(StringGrid, linha)));
    // The result of closing counts as well: a false here is reported like a file that could not be
    // opened.
    if (!arquivo.Fechar()) {
        Falhar();
        return;
    }
    HabilitarBotoesLeitura(true, true);
    plataforma::CursorEspera(false);
}

// Common end of a download. With bip true it also clears falhou_, which covers a reading stopped
// by the operator as well as a complete one; with false falhou_ stays as the caller left it. The
// buttons are enabled before IndicarLeituraParada, which reads their state to decide whether the
// window is idle.
void TFormLerMM::FimDownload(bool bip) {
    if (bip) {
        plataforma::Bip();
        falhou_ = false;
    }
    plataforma::CursorEspera(false);
    HabilitarBotoesLeitura(true, true);
    PainelEmTexto();
    IndicarLeituraParada();
}

// Reads the channel configuration, filling the interval field, the channel names and hints, and
// codigosCanais_ for the decoder. A failed request is reported here and the buttons are given back
// before -1 is returned, so the caller just leaves.
int32_t TFormLerMM::LerCanaisMM(bool inicio) {
    NumCanaisMM = CanaisRefrescoMM(ModeloAtual, FirmwareAtual);
    if (inicio)
        for (int col = 0; col <= NumCanaisMM; ++col)
            StringGrid->SetCells(col, 1, QString());
    EstadoLeitura = 0;
    plataforma::Esperar(AtrasoReconexao);

    // Cleared before the request, so that a failed read leaves no scale codes of an earlier
    // device.
    std::fill(std::begin(codigosCanais_), std::end(codigosCanais_), uint16_t(0));
    const bool ng = ModeloLeiauteNG(ModeloAtual);
    const bool bancoB = ng && ModeloBancoMMB(ModeloAtual, FirmwareAtual) && RecursosDispositivo[recurso::kEthernet] &&
                        RecursosDispositivo[recurso::kElemento11];
    const LeiauteCanaisMM leiaute = LeiauteConfiguracaoMM(ModeloAtual, FirmwareAtual, bancoB);
    uint8_t dados[64] = {};
    const int32_t r = LerHoldingRegisters(Unidade(), leiaute.registro, leiaute.registros, dados, sizeof dados);
    if (r < 0) {
        plataforma::CursorEspera(false);
        MostrarErro(r);
        HabilitarBotoesLeitura(true, true);
        return -1;
    }
    // A reply may be shorter than asked for; the decoder is told how many registers really
    // arrived, at most those of the layout.
    const CanaisLidosMM lidos =
        DecodificarCanaisMM(ModeloAtual, FirmwareAtual, bancoB, dados, std::min<int>(r, leiaute.registros));
    EditIA->setText(QString::number(lidos.intervalo));
    std::copy(std::begin(lidos.codigos), std::end(lidos.codigos), std::begin(codigosCanais_));
    for (int i = 1; i <= lidos.quantidade; ++i) {
        NomesCanaisMM[i].Nome = lidos.curtos[i];
        if (ng)
            principal::DefinirDicaCanalMM(i, lidos.titulos[i]);
        else
            NomesCanaisMM[i].Descricao = lidos.titulos[i];
    }
    // Runs after the loop, so that these slots end up blank whatever the loop stored in them.
    if (ModeloAtual == 128)
        for (int i = 7; i <= 10; ++i)
            NomesCanaisMM[i].Descricao.clear();
    return 0;
}

void TFormLerMM::GarantirColunas(int canais) {
    // Values stay under their own slot: untitled columns are added before "CS" when the
    // records hold more channels than the grid has titles for.
    AcrescentarColunasMM(StringGrid, ColunaSlotMM(canais, motor_) + 2, 65);
}

// Only the record's shape is set here. The grid, model, firmware and scale codes in decodificacao_
// must already have been set by Baixar.
void TFormLerMM::DecodificarRegistro(const uint8_t* registro, int linha, int canais, int largura) {
    decodificacao_.canais = canais;
    decodificacao_.largura = largura;
    if (ModeloAtual == 128)
        DecodificarRegistro128(decodificacao_, registro, linha);
    else
        DecodificarRegistroMM(decodificacao_, registro, linha);
}

void TFormLerMM::SpeedButtonLerClick() {
    if (LeituraMMEmCurso || baixando_)
        return;
    // Tied to this scope, so it covers each early return inside Baixar. It gets the close action
    // as a callback, for a close asked for while the download was running.
    EscopoDownloadMM emCurso(baixando_, fecharAoTerminar_, [this] { SpeedButtonFecharClick(); });
    Baixar();
}

void TFormLerMM::Baixar() {
    if (!SocketAtivo() && EstadoLeitura != 1)
        principal::SelecionarLinhaAtual();

    // Over Wi-Fi a download takes much longer: the device's Wi-Fi address equals the one in use.
    if (StringGrid->RowCount() <= 2 && ModeloAvisoSemFio(ModeloAtual, FirmwareAtual) && EnderecoValido(EnderecoAtual)) {
        uint8_t ip[8] = {};
        if (LerHoldingRegisters(static_cast<uint8_t>(EnderecoAtual), 43111, 2, ip, sizeof ip) == 2) {
            // The reply holds the address last part first: bytes d, c, b, a make the text a.b.c.d.
            // A failed or short read skips the question and the download goes on. Refusing leaves
            // at once, with the buttons and the grid as they were.
            const QString texto = QStringLiteral("%1.%2.%3.%4").arg(ip[3]).arg(ip[2]).arg(ip[1]).arg(ip[0]);
            if (texto == IPAtual &&
                plataforma::Mensagem(this, kAtencao,
                                     QStringLiteral("Atenção! Para a leitura da memória de massa é aconselhado "
                                                    "utilizar a conexão via cabo ethernet, a leitura da memória via "
                                                    "wifi demora significativamente mais, deseja prosseguir?"),
                                     plataforma::Icone::Aviso,
                                     plataforma::BotaoSim | plataforma::BotaoNao) != plataforma::BotaoSim)
                return;
        }
    }

    bool inicio = true;
    if (StringGrid->RowCount() > 2) {
        if (plataforma::Mensagem(this, kAtencao, QStringLiteral("Deseja continuar o processo de onde parou?"),
                                 plataforma::Icone::Aviso,
                                 plataforma::BotaoSim | plataforma::BotaoNao) == plataforma::BotaoSim) {
            inicio = false;
        } else {
            // Cutting the grid back to two rows is also what makes the record phase start at the
            // first record, as it tests the row count again instead of inicio.
            StringGrid->SetRowCount(2);
            StatusBar->SetGaugeProgresso(0);
        }
    }
    // A fresh download never leaves an earlier download's first record standing as if it
    // had just been read.
    if (inicio)
        for (int col = 0; col < StringGrid->ColCount(); ++col)
            StringGrid->SetCells(col, 1, QString());

    plataforma::CursorEspera(true);
    HabilitarBotoesLeitura(false, false);
    // Until the download ends well, what the grid lacks was lost, not absent.
    falhou_ = true;

    if (ModeloFamiliaLumbra(ModeloAtual) || ModeloLumbraDC(ModeloAtual) ||
        (ModeloFamiliaTavik(ModeloAtual) && FirmwareAtual >= 60)) {
        const ConfiguracaoMMLida lida = ModeloLumbraDC(ModeloAtual)      ? LerCanaisLumbraDC()
                                        : ModeloFamiliaTavik(ModeloAtual) ? LerCanaisTavik()
                                                                          : LerCanaisLumbra();
        principal::MostrarCanaisMM(lida.Intervalo, lida.UnidadeTempo, lida.Canais);
    } else if (LerCanaisMM(inicio) < 0) {
        // LerCanaisMM has already shown the error and freed the buttons. falhou_ stays true, so
        // with an empty first row saving shows the read error instead of writing a file.
        return;
    }

    const FamiliaMM familia = FamiliaDownloadMM(ModeloAtual);
    const int largura = familia == FamiliaMM::Registros128 ? 3 : LarguraValorMM(ModeloAtual, FirmwareAtual);
    // Cleared before the queued events run, so that a stop click waiting among them sets it again
    // and ends the record loop before its first request.
    EstadoLeitura = 0;
    plataforma::ProcessarEventos();

    // One buffer serves the control block, the probe and the records, through the lambdas below.
    // Each read overwrites the one before, so whatever is needed from it has to be taken out
    // first.
    uint8_t buf[kBufferRegistroMM] = {};
    const int registroControle = RegistroControleMM(familia);
    const int registrosControle = RegistrosControleMM(familia);
    const auto LerControle = [&] {
        return LerInputRegisters(Unidade(), registroControle, registrosControle, buf, sizeof buf);
    };
    // Reports and ends the download but cannot leave Baixar: each caller has to return right after
    // it.
    const auto Falhar = [this](int32_t codigo) {
        MostrarErro(codigo);
        FimDownload(false);
    };
    const auto FalharBloco = [this] {
        plataforma::Mensagem(this, kErro, kErroBlocoControle, plataforma::Icone::Erro);
        FimDownload(false);
    };

    // Control-block phase.
    for (int passo = 1;; ++passo) {
        // The loop has no condition of its own: it ends by a break with a valid control block in
        // buf, or by a return after an error. A pass is repeated for a checksum mismatch or for
        // the answer kOperacaoIlegal.
        const int32_t r = LerControle();
        if (r != registrosControle) {
            if (familia == FamiliaMM::Serie242)
                FalharBloco();
            else
                Falhar(r);
            return;
        }
        if (familia == FamiliaMM::Registros128) {
            // Four bytes are covered and the fifth is their checksum. A mismatch is read again at
            // once, and the third one ends the download.
            if (ChecksumMM(buf, 4) == buf[4])
                break;
            if (passo == kPassos) {
                plataforma::Bip();
                plataforma::Mensagem(this, kErro, QStringLiteral("Erro de leitura!\n\nLimpe a memória de massa."),
                                     plataforma::Icone::Erro);
                FimDownload(false);
                return;
            }
            continue;
        }
        if (ControleRecusadoMM(familia, buf)) {
            FalharBloco();
            return;
        }
        // The channel count sizes the probe, so it is taken only from a block that was not refused
        // above.
        const int canais = CanaisControleMM(familia, buf);
        const int32_t sonda =
            LerFileRecord(Unidade(), 0, 0, TamanhoRegistroMM(canais, largura), buf, sizeof buf);
        // This is the only probe result acted on; any other failure is left to show up when the
        // records are read. The first two refusals each wait 2000 and try again, the third gives
        // up.
        if (sonda == kOperacaoIlegal) {
            if (passo == kPassos) {
                PainelEmTexto();
                IndicarLeituraParada();
                MostrarErro(kOperacaoIlegal);
                FimDownload(false);
                // The buttons are enabled by now, but baixando_ still holds until Baixar returns,
                // so no new reading can start during this pause.
                plataforma::Esperar(kPausaOperacaoIlegal);
                return;
            }
            plataforma::Esperar(kPausaOperacaoIlegal);
            continue;
        }
        // The probe's reply may have overwritten the control block in buf, so it is read and
        // checked again before being decoded.
        const int32_t segunda = LerControle();
        if (segunda != registrosControle) {
            Falhar(segunda);
            return;
        }
        if (ControleRecusadoMM(familia, buf)) {
            FalharBloco();
            return;
        }
        break;
    }

    const ControleMM controle = LerControleMM(familia, buf);
    const int canais = controle.canais;
    const int tamanho = TamanhoRegistroMM(canais, largura);
    StatusBar->SetTexto(1, QStringLiteral("Total: %1").arg(controle.total));
    // The gauge takes an int, so a larger total is cut to INT32_MAX.
    StatusBar->SetGaugeMaximo(static_cast<int>(std::min<int64_t>(controle.total, INT32_MAX)));
    StatusBar->SetGaugeVisivel(true);
    const int32_t status = LerExceptionStatus(Unidade());
    if (status < 0) {
        Falhar(status);
        return;
    }
    // Bit 7 of the status marks a memory fault: 0x81 shows it, 0x01 does not. It is only
    // displayed, and the reading goes on.
    StatusBar->SetTexto(0, status & 0x80 ? QStringLiteral("STATUS: Memória com falha")
                                         : QStringLiteral("STATUS: Memória OK"));
    if (controle.total == 0) {
        plataforma::Bip();
        plataforma::Mensagem(this, kAtencao,
                             QStringLiteral("Memória de massa vazia!\n\nAguarde intervalo de armazenamento."),
                             plataforma::Icone::Informacao);
        FimDownload(false);
        // FimDownload(false) keeps the true set at the start, but an empty memory is not a failed
        // reading, so it is cleared by hand.
        falhou_ = false;
        return;
    }
    StatusBar->SetPanel0Desenhado(true);
    // Must come before the first row is marked, because the mark goes to whatever column is last.
    GarantirColunas(canais);

    // The decoder's state for this download: the scale codes of model 128 and of the newer
    // analysers are the device's own, read by the channel refresh above.
    decodificacao_ = DecodificacaoMM{};
    decodificacao_.grade = StringGrid;
    decodificacao_.motor = motor_;
    decodificacao_.modelo = ModeloAtual;
    decodificacao_.versao = VersaoAtual;
    decodificacao_.firmware = FirmwareAtual;
    decodificacao_.unidade = static_cast<uint8_t>(EnderecoAtual);
    if (familia == FamiliaMM::Registros128 || familia == FamiliaMM::NG)
        std::copy(std::begin(codigosCanais_), std::end(codigosCanais_), std::begin(decodificacao_.codigos));

    // Reads one record up to three times until its checksum matches; nothing: the read failed.
    const auto LerRegistro = [&](const std::function<int32_t()>& ler, int esperado, int cobertos)
        -> std::optional<bool> {
        bool ok = false;
        // Three outcomes reach the caller. No value means that a request failed and Falhar has
        // already ended the download; false means that three replies had a wrong checksum, and the
        // row is still kept, decoded and marked "ERRO"; true is a good record.
        for (int leitura = 1; leitura <= kPassos && !ok; ++leitura) {
            const int32_t r = ler();
            if (r != esperado) {
                Falhar(r);
                return std::nullopt;
            }
            // The checksum byte follows the covered ones: 10 channels of 3 bytes cover 5 + 30 = 35
            // bytes, and buf[35] holds it.
            ok = ChecksumMM(buf, cobertos) == buf[cobertos];
        }
        return ok;
    };
    const auto Marcar = [this](int linha, bool ok) {
        StringGrid->SetCells(StringGrid->ColCount() - 1, linha, ok ? QStringLiteral("OK") : QStringLiteral("ERRO"));
    };
    const auto Piscar = [this] {
        // Stop and close clicks are handled here, just before a record is requested. That record
        // is still read and shown; the loops test EstadoLeitura after it.
        plataforma::ProcessarEventos();
        StatusBar->PiscarLeds();
    };

    int n = 0;
    if (familia == FamiliaMM::Registros128) {
        for (int k = 0; k < controle.total && EstadoLeitura != 1; ++k) {
            Piscar();
            // Record addresses are one apart although a reply has 12 registers: k = 4 reads at
            // 30262. Of the 24 bytes, 23 are covered and the last is the checksum.
            const std::optional<bool> ok = LerRegistro(
                [&] { return LerInputRegisters(Unidade(), 30258 + k, 12, buf, sizeof buf); }, 12, 23);
            if (!ok)
                return;
            ++n;
            StringGrid->SetRowCount(n + 1);
            Marcar(n, *ok);
            StringGrid->setCurrentCell(n, 0);
            StatusBar->SetGaugeProgresso(n);
            StringGrid->SetCells(0, n, QString::number(k + 1));
            DecodificarRegistro(buf, n, canais, largura);
        }
        FimDownload(true);
        return;
    }

    // The records a block holds.
    const auto Contagem = [&](int bloco) -> int32_t {
        uint8_t c[16] = {};
        if (familia == FamiliaMM::Serie242) {
            const int32_t r = LerInputRegisters(Unidade(), 33931, 5, c, sizeof c);
            // Counts come high byte first: bytes 1 and 44 make 300. This family gives the same
            // register whatever the block. A reply of the wrong length becomes kSemResposta, so
            // that it is not taken for a count.
            return r == 5 ? (c[8] << 8 | c[9]) : (r < 0 ? r : kSemResposta);
        }
        const int base = familia == FamiliaMM::Classica ? 30261 : 33935;
        const int32_t r = LerInputRegisters(Unidade(), base + bloco, 1, c, sizeof c);
        return r == 1 ? (c[0] << 8 | c[1]) : (r < 0 ? r : kSemResposta);
    };

    // At least one block is entered, even if the control block reports none.
    const int limite = std::max(controle.blocos, 1);
    int bloco = controle.primeiro;
    int indice = 0;
    int contagem = 0;
    int entradas = 0;
    // True while the current block's count has still to be read; contagem and indice mean
    // something only once it is false.
    bool entrar = true;
    if (StringGrid->RowCount() > 2) {
        // The heading is not a record: 21 rows mean that 20 have been read.
        n = StringGrid->RowCount() - 1;
        StringGrid->setCurrentCell(n, 0);
        StatusBar->SetGaugeProgresso(n);
        const RetomadaMM ret = ProcurarRetomadaMM(n, controle.primeiro, controle.blocos, Contagem);
        if (ret.erro < 0) {
            Falhar(ret.erro);
            return;
        }
        if (ret.foraDoAnel) {
            FalharBloco();
            return;
        }
        // No position is left to resume from, which counts as a good end.
        if (ret.esgotado) {
            FimDownload(true);
            return;
        }
        bloco = ret.bloco;
        indice = ret.indice;
        contagem = ret.contagem;
        entradas = ret.entradas;
        // Inside a block the search has already given its count and the next index, so they are
        // used as they are; otherwise the loop reads the count and starts at index 0.
        entrar = !ret.dentro;
    }

    while (n < controle.total && EstadoLeitura != 1) {
        if (entrar) {
            // One turn of the ring holds every record the device has.
            if (entradas >= limite)
                break;
            contagem = Contagem(bloco);
            ++entradas;
            if (contagem < 0) {
                Falhar(contagem);
                return;
            }
            indice = 0;
            entrar = false;
        }
        // Passes over an empty block, whose count of 0 is reached before any record is requested.
        if (indice >= contagem) {
            bloco = ProximoBlocoMM(bloco, controle.blocos);
            entrar = true;
            continue;
        }
        while (EstadoLeitura != 1) {
            Piscar();
            const int b = bloco;
            const int r = indice;
            const std::optional<bool> ok = LerRegistro(
                [&] { return LerFileRecord(Unidade(), b, r, tamanho, buf, sizeof buf); }, tamanho,
                5 + canais * largura);
            if (!ok)
                return;
            ++n;
            StatusBar->SetGaugeProgresso(n);
            // The first record fills the blank row already there; each later one adds its own,
            // also after a resume.
            if (n > 1)
                StringGrid->SetRowCount(StringGrid->RowCount() + 1);
            Marcar(n, *ok);
            StringGrid->SetCells(0, n, QString::number(n));
            StringGrid->setCurrentCell(n, 0);
            DecodificarRegistro(buf, n, canais, largura);
            if (n >= controle.total)
                break;
            // A count of 3 gives indices 0, 1 and 2; reaching 3 moves on to the next block, whose
            // count is then read.
            if (++indice >= contagem) {
                bloco = ProximoBlocoMM(bloco, controle.blocos);
                entrar = true;
                break;
            }
        }
    }
    // Reached when the total is read, when the ring has been gone round or after a stop; failed
    // requests have returned earlier.
    FimDownload(true);
}

#include "moc_LeituraMM.cpp"
