/*
 * Lists the areas of a partitioned mass memory, downloads the chosen one record by record into a
 * grid, exports the grid, and erases, starts or stops the device's storage. Showing the window
 * fills RegistrosPorArea, whose counts decide whether a download is offered and where it starts.
 * EstadoLeitura carries the stop: a download sets it to 0 and its reading loops end once a handler
 * sets it to 1. baixando_ keeps the timer's poll, the erase and the export out of a running
 * download. areasPendentes_ makes the poll repeat a reload that failed after an erase.
 */
#include "massmemory/LerMMParticionada.h"

#include "core/Cadastro.h"
#include "core/Conexao.h"
#include "core/DataModule.h"
#include "core/DispositivoAtual.h"
#include "core/Exportacao.h"
#include "core/Geral.h"
#include "core/Password.h"
#include "core/Principal.h"
#include "core/Requisicoes.h"
#include "core/Selecao.h"
#include "deviceview/ConfiguracaoMM.h"
#include "massmemory/ComumMM.h"
#include "massmemory/DecodificacaoMM.h"
#include "massmemory/DownloadMM.h"
#include "massmemory/EnterFileName.h"
#include "massmemory/memoriaMassaParticionada.h"
#include "platform/BarraStatus.h"
#include "platform/Controles.h"
#include "platform/Dialogos.h"
#include "platform/Estado.h"
#include "platform/Eventos.h"
#include "platform/Grade.h"
#include "platform/Tempo.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QStatusTipEvent>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

plataforma::Instancia<TFormLerMemoriaParticionada> FormLerMemoriaParticionada;
// Record count of each area, in the order of the combo box. A memory without partitions uses entry
// 0 alone, so the other entries mean nothing then; MemoriaVazia limits itself to the entries the
// list shows.
int32_t RegistrosPorArea[kAreasParticionada] = {};
// Text of the area item chosen when the latest download began.
QString NomeArquivoArea;

namespace {

// Both values are globals and outlive a window, so their return to zero and empty is registered
// here and not left to a constructor.
plataforma::RegistroReset reset([] {
    std::fill(std::begin(RegistrosPorArea), std::end(RegistrosPorArea), 0);
    NomeArquivoArea.clear();
});

// In milliseconds, as QTimer takes it: the status poll runs every five seconds while the window is
// up.
constexpr int kIntervaloStatus = 5000;
constexpr int kLarguraColuna = 80;
constexpr int kLeiturasRegistro = 3;   // reads of a record whose checksum does not match
constexpr int kPausaAposApagar = 1000;

constexpr int kRegistroIntervalo = 42101;
constexpr int kRegistroCodigos = 42102;
constexpr int kRegistroTags = 44001;
constexpr int kRegistroParticao = 44101;
constexpr int kRegistroModoInicio = 44102;
constexpr int kRegistroContagensAreas = 39201;
constexpr int kRegistroAreaGravando = 39301;
constexpr int kRegistroArmazenamento = 39302;
constexpr int kRegistroStatusMM = 39303;
constexpr int kRegistroControle = 33931;
constexpr int kRegistrosControle = 4;
// The block number is added to this base, so block 3 has its record count in register 33938.
constexpr int kRegistroContagemBloco = 33935;   // + block
constexpr int kCoilApagar = 80;
constexpr int kCoilIniciar = 81;
constexpr int kCoilParar = 82;
constexpr int kModoManual = 2;

const QString kAtencao = QStringLiteral("Atenção");
const QString kFalhaComando = QStringLiteral("Falha na comunicação!\n\nContador não foi zerado.");
const QString kErroBlocoControle = QStringLiteral("Erro ao ler bloco de controle!");
const QString kErroAreas = QStringLiteral("Erro ao ler as áreas da memória de massa!");
const QString kMemoriaVazia = QStringLiteral("Memória de massa vazia!\n\nAguarde intervalo de armazenamento.");

// The code MostrarErro shows for a read that did not bring what was asked.
int32_t Codigo(int32_t resultado) { return resultado < 0 ? resultado : kSemResposta; }

// Registers arrive high byte first: the bytes 0x01 0x2C give 300. The result is unsigned, so a
// count read this way lies between 0 and 65535 and cannot be taken for a negative error code.
uint16_t Palavra(const uint8_t* p) { return static_cast<uint16_t>(p[0] << 8 | p[1]); }

} // namespace

TFormLerMemoriaParticionada::TFormLerMemoriaParticionada(QWidget* parent) : QDialog(parent) {
    using plataforma::Controle;
    setObjectName(QStringLiteral("FormLerMemoriaParticionada"));
    setWindowTitle(QStringLiteral("Leitura Memória de Massa Particionada"));
    resize(1040, 600);
    PrepararJanelaLeituraMM(this, Panel1);
    const auto Botao = [this](QToolButton*& b, const char* nome, const QString& texto, QStyle::StandardPixmap glifo) {
        BotaoBarraMM(Panel1, b, nome, texto, glifo, 72);
    };
    Botao(SpeedButtonLer, "SpeedButtonLer", QStringLiteral("Ler Memória"), QStyle::SP_ArrowDown);
    Botao(SpeedButtonParar, "SpeedButtonParar", QStringLiteral("Parar Leitura"), QStyle::SP_MediaStop);
    Botao(SpeedButtonLerGravar, "SpeedButtonLerGravar", QStringLiteral("Exportar"), QStyle::SP_DialogSaveButton);
    Botao(SpeedButtonApagar, "SpeedButtonApagar", QStringLiteral("Apagar"), QStyle::SP_TrashIcon);
    Botao(SpeedButtonStartStop, "SpeedButtonStartStop", QStringLiteral("Iniciar/Parar"), QStyle::SP_MediaPlay);
    // Wide enough for the longer of the captions the poll gives it.
    SpeedButtonStartStop->setMinimumWidth(
        SpeedButtonStartStop->fontMetrics().horizontalAdvance(QStringLiteral("Parar armazenamento da área")) + 16);
    Botao(SpeedButton1, "SpeedButton1", QStringLiteral("Vesk Analyzer"), QStyle::SP_ComputerIcon);
    Controle(Panel1, SpeedButtonFechar, "SpeedButtonFechar", QStringLiteral("&Fechar"));

    // These fields only display: they are disabled here, and the handlers fill them from the
    // selected device.
    const auto Campo = [](QWidget* pai, QLabel*& rotulo, const char* nomeRotulo, const QString& texto,
                          QLineEdit*& edit, const char* nomeEdit, int largura) {
        plataforma::Controle(pai, rotulo, nomeRotulo, texto);
        plataforma::Controle(pai, edit, nomeEdit);
        edit->setEnabled(false);
        edit->setFixedWidth(largura);
    };
    auto* dados = plataforma::Controle<QFrame>(this, "PanelDados");
    Campo(dados, LabelSerie, "LabelSerie", QStringLiteral("Série"), EditNSerie, "EditNSerie", 80);
    Campo(dados, LabelEndereco, "LabelEndereco", QStringLiteral("Endereço"), EditEnd, "EditEnd", 50);
    Campo(dados, LabelDescricao, "LabelDescricao", QStringLiteral("Descrição"), EditDescr, "EditDescr", 200);
    Campo(dados, LabelIA, "LabelIA", QStringLiteral("IA"), EditIA, "EditIA", 50);
    Controle(dados, LabelTempo, "LabelTempo", QStringLiteral("minutos"));
    Campo(dados, LabelMA, "LabelMA", QStringLiteral("MA"), EditGravacao, "EditGravacao", 90);
    Campo(dados, Label2, "Label2", QStringLiteral("Status MM:"), EditStatusMM, "EditStatusMM", 130);
    Controle(dados, Label1, "Label1", QStringLiteral("Áreas"));
    Controle(dados, ComboBoxAreas, "ComboBoxAreas");
    ComboBoxAreas->setMinimumWidth(330);
    Controle(dados, Label4, "Label4", QStringLiteral("Arquivos serão salvos em"));
    Controle(dados, EditPasta, "EditPasta");
    EditPasta->setEnabled(false);
    Controle(dados, ButtonAbrirPasta, "ButtonAbrirPasta", QStringLiteral("Abrir"));

    auto* botoes = new QHBoxLayout(Panel1);
    botoes->setContentsMargins(4, 2, 4, 2);
    for (QWidget* w : std::initializer_list<QWidget*>{SpeedButtonLer, SpeedButtonParar, SpeedButtonLerGravar,
                                                      SpeedButtonApagar, SpeedButtonStartStop, SpeedButton1})
        botoes->addWidget(w);
    botoes->addStretch(1);
    botoes->addWidget(SpeedButtonFechar);

    auto* linha1 = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{LabelSerie, EditNSerie, LabelEndereco, EditEnd, LabelDescricao,
                                                      EditDescr, LabelIA, EditIA, LabelTempo, LabelMA, EditGravacao,
                                                      Label2, EditStatusMM})
        linha1->addWidget(w);
    linha1->addStretch(1);
    auto* linha2 = new QHBoxLayout;
    linha2->addWidget(Label1);
    linha2->addWidget(ComboBoxAreas);
    linha2->addSpacing(16);
    linha2->addWidget(Label4);
    linha2->addWidget(EditPasta, 1);
    linha2->addWidget(ButtonAbrirPasta);
    auto* campos = new QVBoxLayout(dados);
    campos->setContentsMargins(6, 4, 6, 4);
    campos->addLayout(linha1);
    campos->addLayout(linha2);

    StringGrid = new TStringGrid(this);
    StringGrid->setObjectName(QStringLiteral("StringGrid"));
    // Row 0 holds the titles as an ordinary row, not a fixed one. Record n therefore sits in row
    // n, and the export gets the title line by starting its loop at row 0.
    StringGrid->SetFixedCols(0);
    StringGrid->SetFixedRows(0);
    StringGrid->SetDefaultColWidth(kLarguraColuna);
    StringGrid->SetDefaultRowHeight(20);
    StringGrid->setSelectionBehavior(QAbstractItemView::SelectRows);

    StatusBar = new TBarraStatusGauge(this);
    StatusBar->SetAlinhamento(2, Qt::AlignCenter);
    StatusBar->SetGaugeMinimo(1);
    StatusBar->SetGaugeMaximo(5400);
    StatusBar->SetGaugeProgresso(1);

    auto* vertical = new QVBoxLayout(this);
    vertical->setContentsMargins(0, 0, 0, 0);
    vertical->setSpacing(0);
    vertical->addWidget(Panel1);
    vertical->addWidget(dados);
    vertical->addWidget(StringGrid, 1);
    vertical->addWidget(StatusBar);

    Timer = new QTimer(this);
    Timer->setObjectName(QStringLiteral("Timer"));
    Timer->setInterval(kIntervaloStatus);

    // The download and the erase are long: they wait until every other command has returned.
    const auto QuandoLivre = [this](void (TFormLerMemoriaParticionada::*acao)(), const QObject* botao) {
        // The window is held through a QPointer because the command may run long after the click.
        // By then the window may be destroyed or hidden, and the action is dropped in both cases.
        return [this, acao, botao] {
            QPointer<TFormLerMemoriaParticionada> janela(this);
            ExecutarComando(
                [janela, acao] {
                    if (janela && janela->isVisible())
                        (janela.data()->*acao)();
                },
                botao);
        };
    };
    connect(SpeedButtonLer, &QToolButton::clicked, this,
            QuandoLivre(&TFormLerMemoriaParticionada::SpeedButtonLerClick, SpeedButtonLer));
    // Connected directly, unlike the download: the stop has to act while the download is still
    // running. Queued behind it, the click would take effect only after the last record.
    connect(SpeedButtonParar, &QToolButton::clicked, this, [this] { SpeedButtonPararClick(); });
    connect(SpeedButtonLerGravar, &QToolButton::clicked, this, [this] { SpeedButtonLerGravarClick(); });
    connect(SpeedButtonApagar, &QToolButton::clicked, this,
            QuandoLivre(&TFormLerMemoriaParticionada::SpeedButtonApagarClick, SpeedButtonApagar));
    connect(SpeedButtonStartStop, &QToolButton::clicked, this,
            QuandoLivre(&TFormLerMemoriaParticionada::SpeedButtonStartStopClick, SpeedButtonStartStop));
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(SpeedButtonFechar, &QPushButton::clicked, this, [this] { SpeedButtonFecharClick(); });
    connect(ButtonAbrirPasta, &QPushButton::clicked, this, [this] { ButtonAbrirPastaClick(); });
    connect(ComboBoxAreas, &QComboBox::currentIndexChanged, this, [this] { ComboBoxAreasChange(); });
    connect(Timer, &QTimer::timeout, this, &TFormLerMemoriaParticionada::TimerTimer);
    // Last step of the constructor, because it sets hints and states on buttons and a status bar
    // that must already exist.
    FormCreate();
}

TFormLerMemoriaParticionada::~TFormLerMemoriaParticionada() = default;

void TFormLerMemoriaParticionada::FormCreate() {
    const auto Dica = [](QWidget* w, const QString& curta, const QString& longa) {
        w->setToolTip(curta);
        w->setStatusTip(longa);
    };
    Dica(SpeedButtonLer, QStringLiteral("Ler Memória de Massa Completa"), QStringLiteral("Ler Memória de Massa Completa"));
    Dica(SpeedButtonParar, QStringLiteral("Parar Leitura"), QString());
    Dica(SpeedButtonLerGravar, QStringLiteral("Gravar Memória de Massa em Arquivo"),
         QStringLiteral("Gravar Memória de Massa em Arquivo"));
    // "Ler Memória" starts disabled, since no area count is known yet; AtualizarBotaoLer turns it
    // on once an area with records is selected.
    HabilitarBotoes(false, false, true);
    SpeedButtonParar->setEnabled(false);
    MostrarLedVermelho();
}

void TFormLerMemoriaParticionada::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    // A spontaneous show comes from the window system, for example when a minimised window is
    // restored. Running FormShow then would empty the grid and read the device again.
    if (!evento->spontaneous())
        FormShow();
}

bool TFormLerMemoriaParticionada::event(QEvent* evento) {
    // The hints of the window's controls go to status panel 0.
    if (evento->type() == QEvent::StatusTip) {
        MostrarDicaParticionada(static_cast<QStatusTipEvent*>(evento)->tip());
        return true;
    }
    return QDialog::event(evento);
}

void TFormLerMemoriaParticionada::MostrarDicaParticionada(const QString& dica) { StatusBar->SetTexto(0, dica); }

// Prepares the window for the device now selected. The order matters: the connection comes before
// the first request, the column titles before the panels that take the grid, and the export folder
// is checked last. A failed read of the storage interval ends the preparation early, before the
// titles and the areas.
void TFormLerMemoriaParticionada::FormShow() {
    // The showing reads the areas itself.
    areasPendentes_ = false;
    if (!SocketAtivo())
        ConectarDispositivo();
    const principal::Cabecalho c = principal::LerCabecalho();
    if (!c.Tempo.isEmpty())
        LabelTempo->setText(c.Tempo);
    // The poll can start before the reads below, because TimerTimer returns at once while a
    // request is waiting for its reply.
    Timer->start();
    HabilitarBotoes(false, false, true);
    // The timer offers the storage start and stop to the other logins once it knows the mode.
    if (AcessoRestrito)
        SpeedButtonStartStop->setEnabled(false);
    MostrarLedVermelho();
    StatusBar->SetGaugeProgresso(1);
    EditEnd->setText(QString::number(EnderecoAtual));
    EditDescr->setText(DescricaoAtual);
    // Padded to seven digits: serial 1234 is shown as 0001234. SpeedButtonFecharClick turns this
    // text back into a number to find the meter.
    EditNSerie->setText(QStringLiteral("%1").arg(NSerieAtual, 7, 10, QLatin1Char('0')));

    uint8_t intervalo[8] = {};
    const int32_t r = LerHoldingAtual(kRegistroIntervalo, 1, intervalo, sizeof intervalo);
    if (r != 1) {
        plataforma::CursorEspera(false);
        MostrarErro(Codigo(r));
        return;
    }
    // The register comes high byte first, so index 1 is its low byte, and that byte alone is
    // shown.
    EditIA->setText(QString::number(intervalo[1]));

    // Titles: slot n's value, minimum and maximum in columns 3n to 3n + 2, up to the last named
    // slot (an unnamed slot before it keeps its untitled columns), then "CS".
    EsvaziarGrade();
    int ultimo = 0;
    for (int n = 1; n <= kCanaisExibidosParticionada; ++n)
        if (!NomesCanaisMM[n].Nome.isEmpty())
            ultimo = n;
    // Three leading columns, three per slot and one for "CS". With slot 2 as the last named one
    // this gives 10 columns: 0 to 2 for block, date and time, 3 to 5 for slot 1, 6 to 8 for slot
    // 2, and 9 for "CS".
    StringGrid->SetColCount(3 * ultimo + 4);
    for (int col = 0; col < StringGrid->ColCount(); ++col)
        StringGrid->SetCells(col, 0, QString());
    StringGrid->SetCells(0, 0, QStringLiteral("Bloco"));
    StringGrid->SetCells(1, 0, QStringLiteral("Data"));
    StringGrid->SetCells(2, 0, QStringLiteral("Hora"));
    for (int n = 1; n <= ultimo; ++n) {
        const QString nome = NomesCanaisMM[n].Nome;
        if (nome.isEmpty())
            continue;
        StringGrid->SetCells(3 * n, 0, nome);
        StringGrid->SetCells(3 * n + 1, 0, nome + QStringLiteral(" Min."));
        StringGrid->SetCells(3 * n + 2, 0, nome + QStringLiteral(" Máx."));
    }
    StringGrid->SetCells(StringGrid->ColCount() - 1, 0, QStringLiteral("CS"));
    for (int col = 0; col < StringGrid->ColCount(); ++col)
        StringGrid->SetColWidths(col, kLarguraColuna);

    IniciarPaineisLeituraMM(StatusBar, StringGrid, EditGravacao, LabelMA, c);
    CarregarAreas();

    if (DiretorioExportacao.isEmpty()) {
        plataforma::Mensagem(this, kAtencao,
                             QStringLiteral("Entre com a senha de administrador e configure o diretório onde arquivos "
                                            "exportados da memória de massa ficarão salvos no menu "
                                            "Sistema->Criptografia de Arquivos"),
                             plataforma::Icone::Nenhum);
        // Without an export folder the window is not kept open; the stop state is set before the
        // close is queued.
        EstadoLeitura = 1;
        plataforma::CursorEspera(false);
        // Not from inside the showing itself: the window closes as soon as it is up.
        QMetaObject::invokeMethod(
            this,
            [this] {
                // The call runs on a later turn of the event loop, when the operator may already
                // have closed the window. The test keeps FormClose from running a second time.
                if (isVisible()) {
                    QDialog::done(QDialog::Rejected);
                    FormClose();
                }
            },
            Qt::QueuedConnection);
        return;
    }
    EditPasta->setText(DiretorioExportacao);
}

// Sets the three action buttons together. "Parar Leitura" is not among them, so whoever starts or
// ends the reading has to switch it separately.
void TFormLerMemoriaParticionada::HabilitarBotoes(bool ler, bool exportar, bool apagar) {
    SpeedButtonLer->setEnabled(ler);
    SpeedButtonLerGravar->setEnabled(exportar);
    // Erasing writes to the device: never offered to the read-only login.
    SpeedButtonApagar->setEnabled(apagar && !AcessoRestrito);
}

void TFormLerMemoriaParticionada::MostrarLedVermelho() { StatusBar->LedParado(); }

// Keeps the title row and one blank row. That blank row later takes the first record, which is why
// the download adds a row only from the second record on.
void TFormLerMemoriaParticionada::EsvaziarGrade() {
    StringGrid->SetRowCount(2);
    for (int col = 0; col < StringGrid->ColCount(); ++col)
        StringGrid->SetCells(col, 1, QString());
}

// An empty list answers false: areas that were not read are unknown, not empty. Without the test
// on areas, all_of over no elements would be true and a failed load would be reported as an empty
// memory.
bool TFormLerMemoriaParticionada::MemoriaVazia() const {
    const int areas = std::min(ComboBoxAreas->count(), kAreasParticionada);
    return areas > 0 && std::all_of(RegistrosPorArea, RegistrosPorArea + areas, [](int32_t n) { return n == 0; });
}

void TFormLerMemoriaParticionada::AvisarMemoriaVazia() {
    plataforma::Bip();
    plataforma::CursorEspera(false);
    plataforma::Mensagem(this, kAtencao, kMemoriaVazia, plataforma::Icone::Informacao);
}

// Returns panel 0 from the drawn display to plain text and hides the gauge; the download does the
// opposite just before it starts reading.
void TFormLerMemoriaParticionada::PainelEmTexto() {
    StatusBar->SetPanel0Desenhado(false);
    StatusBar->SetGaugeVisivel(false);
}

bool TFormLerMemoriaParticionada::CarregarAreas() { return CarregarAreasDurante(baixando_); }

// Reads the partition setting first, then either the counts and tags of the areas or the control
// block and a single tag, and rebuilds the combo box from them. It returns true only after the
// whole list is built. The list is cleared before the later reads, so a failure there leaves no
// selected area and "Ler Memória" cannot be offered. recarga changes how a failure is reported,
// and download keeps the read button as it is.
bool TFormLerMemoriaParticionada::CarregarAreasDurante(bool download, Recarga recarga) {
    const bool aposApagar = recarga != Recarga::Normal;
    const auto Falhar = [this, recarga, aposApagar](int32_t resultado) {
        plataforma::CursorEspera(false);
        // Told once, by the erase; the status poll's later tries stay quiet.
        if (recarga == Recarga::Pendente) {
            HabilitarBotoes(false, false, false);
            return false;
        }
        // After an erase the list stays empty: the operator is told why, in words when the
        // device answered but refused.
        if (aposApagar && Codigo(resultado) != kSemResposta) {
            // Two cases after an erase: a short reply becomes kSemResposta and takes the usual
            // message of MostrarErro, while another negative code takes this text about the areas.
            plataforma::Bip();
            plataforma::Mensagem(this, QStringLiteral("Erro"), kErroAreas, plataforma::Icone::Erro);
        } else {
            MostrarErro(Codigo(resultado));
        }
        HabilitarBotoes(false, false, false);
        return false;
    };
    uint8_t particao[8] = {};
    int32_t r = LerHoldingAtual(kRegistroParticao, 1, particao, sizeof particao);
    // A device just read and erased has the register: its failure is not the firmware's.
    if (r != 1 && aposApagar)
        return Falhar(r);
    if (r != 1) {
        plataforma::Bip();
        plataforma::Mensagem(this, QStringLiteral("Aviso"),
                             QStringLiteral("Não é posível ler a memória deste equipamento, atualize a versão de "
                                            "firmware!"),
                             plataforma::Icone::Aviso);
        plataforma::CursorEspera(false);
        return false;
    }
    const bool particionada = particao[1] == 1;
    // clear, addItem and setCurrentIndex would each fire ComboBoxAreasChange while the list and
    // the counts are half updated. The signal is held back and the button is refreshed once at the
    // end instead.
    const QSignalBlocker semTroca(ComboBoxAreas);
    ComboBoxAreas->clear();
    uint8_t tags[6 * kAreasParticionada] = {};
    if (particionada) {
        uint8_t contagens[2 * kAreasParticionada] = {};
        r = LerInputAtual(kRegistroContagensAreas, kAreasParticionada, contagens, sizeof contagens);
        if (r != kAreasParticionada)
            return Falhar(r);
        // Each tag takes three registers, or six bytes, so area 2 has its tag in bytes 6 to 11 of
        // the buffer.
        r = LerHoldingAtual(kRegistroTags, 3 * kAreasParticionada, tags, sizeof tags);
        if (r != 3 * kAreasParticionada)
            return Falhar(r);
        for (int a = 0; a < kAreasParticionada; ++a) {
            RegistrosPorArea[a] = Palavra(contagens + 2 * a);
            const RegistroTag tag = DecodificarTag(QByteArray(reinterpret_cast<const char*>(tags + 6 * a), 6));
            ComboBoxAreas->addItem(ItemAreaParticionada(a + 1, RegistrosPorArea[a], tag));
        }
    } else {
        uint8_t controle[2 * kRegistrosControle] = {};
        r = LerInputAtual(kRegistroControle, kRegistrosControle, controle, sizeof controle);
        if (r != kRegistrosControle)
            return Falhar(r);
        // The total is kept as the device counts it; a count past the 32-bit range cannot be read.
        const ControleMM c = LerControleMM(FamiliaMM::NG, controle);
        // The total is 64 bits wide but the array holds 32, so a larger total is cut to INT32_MAX
        // and does not wrap to a negative count, which would hide the memory from
        // AtualizarBotaoLer.
        RegistrosPorArea[0] = static_cast<int32_t>(std::min<int64_t>(c.total, INT32_MAX));
        r = LerHoldingAtual(kRegistroTags, 3, tags, sizeof tags);
        if (r != 3)
            return Falhar(r);
        ComboBoxAreas->addItem(ItemAreaUnica(DecodificarTag(QByteArray(reinterpret_cast<const char*>(tags), 6))));
    }
    ComboBoxAreas->setCurrentIndex(0);
    // Cleared only here, after every read has succeeded. An earlier return leaves it set, and the
    // next poll tries the reload again.
    areasPendentes_ = false;
    // Inside a download "Ler Memória" stays as the download set it.
    if (!download)
        AtualizarBotaoLer();
    return true;
}

// Called by the poll while areasPendentes_ is set. A failure returns without a message and leaves
// the flag set, so the attempt repeats on a later tick that reads the status well.
void TFormLerMemoriaParticionada::RecarregarAreasPendentes() {
    if (!CarregarAreasDurante(false, Recarga::Pendente))
        return;
    // The areas are the device's again: the erase is offered again, and an empty memory is
    // told as the erase's own reload tells it.
    SpeedButtonApagar->setEnabled(!AcessoRestrito);
    if (MemoriaVazia())
        AvisarMemoriaVazia();
}

// Offers the download only for a selected area with at least one record. The index test comes
// before the array access because an empty list gives -1.
void TFormLerMemoriaParticionada::AtualizarBotaoLer() {
    const int a = ComboBoxAreas->currentIndex();
    SpeedButtonLer->setEnabled(!baixando_ && a >= 0 && a < kAreasParticionada && RegistrosPorArea[a] > 0);
}

// Reached by the operator's own choice: the places that change the list from code block its
// signals first.
void TFormLerMemoriaParticionada::ComboBoxAreasChange() { AtualizarBotaoLer(); }

// A failed read counts as "not manual" and shows no message, so the poll disables the start/stop
// button until the mode can be read again.
bool TFormLerMemoriaParticionada::ModoInicioManual() {
    uint8_t modo[8] = {};
    if (LerHoldingAtual(kRegistroModoInicio, 1, modo, sizeof modo) != 1) {
        plataforma::CursorEspera(false);
        return false;
    }
    return modo[1] == kModoManual;
}

// Three outcomes: stopped, running, or nothing when the read failed. The empty result has to stay
// apart from "running"; returned as false, a failed read would make the start/stop button send the
// stop command.
std::optional<bool> TFormLerMemoriaParticionada::ArmazenamentoParado() {
    uint8_t estado[8] = {};
    if (LerInputAtual(kRegistroArmazenamento, 1, estado, sizeof estado) != 1) {
        plataforma::CursorEspera(false);
        plataforma::Bip();
        plataforma::Mensagem(this, kAtencao, QStringLiteral("Erro de leitura do status da MM"), plataforma::Icone::Erro);
        return std::nullopt;
    }
    return estado[1] == 0;
}

// Returns whether the status register could be read, which the poll takes as the sign that the
// device is answering. A value outside 0 to 3 leaves the previous text in place but still counts
// as an answer.
bool TFormLerMemoriaParticionada::MostrarStatusMM() {
    uint8_t status[8] = {};
    if (LerInputAtual(kRegistroStatusMM, 1, status, sizeof status) != 1) {
        plataforma::CursorEspera(false);
        return false;
    }
    switch (status[1]) {
    case 0: EditStatusMM->setText(QStringLiteral("Erro")); break;
    case 1: EditStatusMM->setText(QStringLiteral("Parada")); break;
    case 2: EditStatusMM->setText(QStringLiteral("Sincronizando")); break;
    case 3: {
        uint8_t area[8] = {};
        QString texto;
        // The area number is an extra: if it cannot be read or is 0, the text is just "Gravando"
        // and the status still counts as read.
        if (LerInputAtual(kRegistroAreaGravando, 1, area, sizeof area) == 1 && area[1] != 0)
            texto = QStringLiteral("Área %1").arg(area[1]);
        EditStatusMM->setText(QStringLiteral("Gravando ") + texto);
        break;
    }
    default: break;
    }
    return true;
}

// One tick makes two to four requests: the start mode, the storage state if the mode is manual,
// the status, and the recording area while the status is 3. A pending reload of the areas adds its
// own.
void TFormLerMemoriaParticionada::TimerTimer() {
    // Nothing while hidden, while a download runs or while any request waits for its reply:
    // the request layer serves one request at a time.
    if (!isVisible() || baixando_ || RequisicaoEmAndamento())
        return;
    const bool manual = ModoInicioManual();
    // Starting or stopping the storage writes to the device.
    SpeedButtonStartStop->setEnabled(manual && !AcessoRestrito);
    if (manual) {
        // A failed read has shown its message; the caption stays as it was.
        if (const std::optional<bool> parado = ArmazenamentoParado())
            SpeedButtonStartStop->setText(*parado ? QStringLiteral("Iniciar armazenamento")
                                                  : QStringLiteral("Parar armazenamento da área"));
    }
    // The device answers again after an erase whose reload it refused: its areas are read now.
    QPointer<TFormLerMemoriaParticionada> janela(this);
    // MostrarStatusMM stands first so that the status is refreshed on each tick, pending areas or
    // not. The window and its state are tested after it because they may have changed while the
    // reply was awaited.
    if (MostrarStatusMM() && janela && areasPendentes_ && isVisible() && !baixando_)
        RecarregarAreasPendentes();
}

// Sends the erase after a confirmation, clears what the window knows of the old records, pauses,
// and then reads the areas again. If the command fails, the grid and the counts stay untouched.
void TFormLerMemoriaParticionada::SpeedButtonApagarClick() {
    // Erasing writes to the device: never at the read-only level, never inside a download.
    if (baixando_ || AcessoRestrito)
        return;
    if (plataforma::Mensagem(this, kAtencao, QStringLiteral("Está certo de que deseja apagar toda a memória de massa?"),
                             plataforma::Icone::Pergunta,
                             plataforma::BotaoSim | plataforma::BotaoNao) != plataforma::BotaoSim)
        return;
    if (LigarCoilAtual(kCoilApagar) != kFeito) {
        plataforma::CursorEspera(false);
        plataforma::Bip();
        plataforma::Mensagem(this, kAtencao, kFalhaComando, plataforma::Icone::Erro);
        return;
    }
    // The records shown are gone from the device: none stays on screen as current, nor is
    // offered for export, and the areas' counts are the device's again only once read again,
    // whatever that read answers.
    EsvaziarGrade();
    StatusBar->SetTexto(1, QStringLiteral("Total: 0"));
    SpeedButtonLerGravar->setEnabled(false);
    // Set before the reload is attempted, so a device that does not answer right after the erase
    // is asked again by the poll.
    areasPendentes_ = true;
    {
        const QSignalBlocker semTroca(ComboBoxAreas);
        // An emptied list would fire ComboBoxAreasChange while the old counts are still in
        // RegistrosPorArea, hence the blocked signal.
        ComboBoxAreas->clear();
    }
    std::fill(std::begin(RegistrosPorArea), std::end(RegistrosPorArea), 0);
    SpeedButtonLer->setEnabled(false);
    plataforma::Mensagem(this, kAtencao, QStringLiteral("Memória apagada com sucesso!"), plataforma::Icone::Nenhum);
    // From the device's pause until the areas are read again the window takes no click: one
    // made meanwhile would wait behind the erase for a command the empty areas then withdraw.
    QPointer<TFormLerMemoriaParticionada> janela(this);
    bool recarregadas = false;
    // recarregadas is captured by reference and read right after this call. It stays false when
    // the reload fails, so a failed reload is not followed by the notice of an empty memory.
    plataforma::EsperarOcupado(this, kPausaAposApagar,
                               [&] { recarregadas = CarregarAreasDurante(false, Recarga::AposApagar); });
    plataforma::CursorEspera(false);
    // An empty memory greys "Ler Memória": the operator is told why, as a download would.
    if (janela && recarregadas && isVisible() && MemoriaVazia())
        AvisarMemoriaVazia();
}

void TFormLerMemoriaParticionada::SpeedButtonStartStopClick() {
    if (baixando_ || AcessoRestrito)
        return;
    // Without the storage state there is no telling which command is meant.
    const std::optional<bool> parado = ArmazenamentoParado();
    if (!parado)
        return;
    if (LigarCoilAtual(*parado ? kCoilIniciar : kCoilParar) != kFeito) {
        plataforma::CursorEspera(false);
        plataforma::Bip();
        plataforma::Mensagem(this, kAtencao, kFalhaComando, plataforma::Icone::Erro);
    }
}

// Runs from inside the download, when that lets events through. It only sets the state and the
// display: a record already being read is still finished and shown, then the loops see
// EstadoLeitura and FimLeitura sets the final buttons.
void TFormLerMemoriaParticionada::SpeedButtonPararClick() {
    plataforma::CursorEspera(false);
    HabilitarBotoes(false, false, true);
    MostrarLedVermelho();
    PainelEmTexto();
    EstadoLeitura = 1;
}

void TFormLerMemoriaParticionada::SpeedButton1Click() { plataforma::AvisarAnalisadorIndisponivel(this); }

void TFormLerMemoriaParticionada::ButtonAbrirPastaClick() {
    const QString pasta = EditPasta->text();
    // The folder may have been removed or be on a disconnected drive since it was configured;
    // nothing is opened then.
    if (!pasta.isEmpty() && QDir(pasta).exists())
        QDesktopServices::openUrl(QUrl::fromLocalFile(pasta));
}

void TFormLerMemoriaParticionada::SpeedButtonFecharClick() {
    // Set whether or not a download is running, so that one in progress stops reading at its next
    // check.
    EstadoLeitura = 1;
    plataforma::CursorEspera(false);
    if (baixando_) {
        // The download ends after the request in progress; the window closes when it has returned.
        fecharAoTerminar_ = true;
        return;
    }
    // Moves the meter table to this device before the main window gets the focus. toInt reads the
    // padded text as decimal, so 0001234 gives 1234.
    if (DataModule1 && DataModule1->Tablemedidor)
        cadastro::LocalizarSerie(DataModule1->Tablemedidor, EditNSerie->text().toInt());
    if (principal::Visivel())
        principal::FocarGrade();
    // Calls the base class, not the override below, which would run FormClose a second time.
    QDialog::done(QDialog::Rejected);
    FormClose();
}

// Entered for the ways of closing that Qt handles itself, such as Escape. During a download it
// must not close the window, because Baixar is still on the stack and using its widgets.
void TFormLerMemoriaParticionada::done(int resultado) {
    // The close box during a download acts as "&Fechar".
    if (baixando_) {
        SpeedButtonFecharClick();
        return;
    }
    QDialog::done(resultado);
    FormClose();
}

void TFormLerMemoriaParticionada::FormClose() {
    // The poll stops with the window and is started again by the next FormShow.
    Timer->stop();
    principal::MostrarParametros();
    principal::Mostrar();
}

// Same layout as the titles: two channels need 3 + 6 + 1 = 10 columns. Channels past
// kCanaisExibidosParticionada get no column.
void TFormLerMemoriaParticionada::GarantirColunas(int canais) {
    // Values stay under their own channel: untitled columns are added before "CS" when the
    // records hold more channels than the grid has titles for.
    AcrescentarColunasMM(StringGrid, 3 + 3 * std::min(canais, kCanaisExibidosParticionada) + 1, kLarguraColuna);
}

void TFormLerMemoriaParticionada::SpeedButtonLerClick() {
    if (baixando_)
        return;
    // Has to be a named object: it receives both flags and the close action and lives until Baixar
    // has returned. An unnamed temporary would end before the download starts.
    EscopoDownloadMM emCurso(baixando_, fecharAoTerminar_, [this] { SpeedButtonFecharClick(); });
    Baixar();
}

// Common end for a finished and a stopped reading. The export is offered in both cases, so the
// records read before a stop can be saved.
void TFormLerMemoriaParticionada::FimLeitura() {
    plataforma::Bip();
    plataforma::CursorEspera(false);
    SpeedButtonParar->setEnabled(false);
    HabilitarBotoes(true, true, true);
    PainelEmTexto();
    MostrarLedVermelho();
}

// End for a reading that failed. The rows already read stay on screen, but the export stays off,
// unlike after a stop by the operator.
void TFormLerMemoriaParticionada::FimFalha() {
    PainelEmTexto();
    MostrarLedVermelho();
    plataforma::CursorEspera(false);
    SpeedButtonParar->setEnabled(false);
    HabilitarBotoes(true, false, true);
}

// Downloads the area selected in the combo box. It collects the channel codes, the device status
// and the control block, finds the block and index of the area's first record, and then reads one
// record per grid row across the ring of blocks. Failures before the reading end through Encerrar
// or a message of their own; later ones go through FimFalha. SpeedButtonLerClick must be the
// caller, since it marks the download as running.
void TFormLerMemoriaParticionada::Baixar() {
    plataforma::CursorEspera(true);
    // Nothing of an earlier download stays shown, whatever this one finds.
    EsvaziarGrade();
    StatusBar->SetGaugeProgresso(0);
    HabilitarBotoes(false, false, false);
    // Has to come before the events are processed: a close request handled there sets the state to
    // 1, and a later reset would lose it.
    EstadoLeitura = 0;
    plataforma::ProcessarEventos();

    const int area = ComboBoxAreas->currentIndex();
    int64_t registros = 0;    // A
    int64_t anteriores = 0;   // S
    if (area >= 0 && area < kAreasParticionada) {
        registros = RegistrosPorArea[area];
        // The areas follow one another, so the records of the earlier ones are skipped. With
        // counts of 100, 50 and 70, choosing the third area gives registros 70 and anteriores 150.
        for (int a = 0; a < area; ++a)
            anteriores += RegistrosPorArea[a];
    }
    NomeArquivoArea = ComboBoxAreas->itemText(area);

    // Before the reading: the first failures give the buttons back with nothing to export.
    const auto Encerrar = [this](int32_t resultado) {
        plataforma::CursorEspera(false);
        MostrarErro(Codigo(resultado));
        HabilitarBotoes(true, false, true);
    };
    // Checked before the cast below, which keeps only the low eight bits: an address of 257 would
    // silently become unit 1.
    if (!EnderecoValido(EnderecoAtual)) {
        Encerrar(kSemResposta);
        return;
    }
    const auto unidade = static_cast<uint8_t>(EnderecoAtual);
    // One buffer serves the codes, the control block and the records in turn. What is still needed
    // later has to be copied out before the next read, as codigos does.
    uint8_t dados[kBufferRegistroMM] = {};

    // The values are scaled by this device's own quantity codes.
    int32_t r = LerHoldingRegisters(unidade, kRegistroCodigos, kCanaisExibidosParticionada, dados, sizeof dados);
    if (r != kCanaisExibidosParticionada) {
        Encerrar(r);
        return;
    }
    uint16_t codigos[kCanaisExibidosParticionada] = {};
    for (int t = 0; t < kCanaisExibidosParticionada; ++t)
        codigos[t] = Palavra(dados + 2 * t);

    const int32_t status = LerExceptionStatus(unidade);
    if (status < 0) {
        Encerrar(status);
        return;
    }
    // The answer is a byte of status bits once it is not negative; bit 7 set means failed memory,
    // so 0x80 and 0xC1 both end the download here.
    if (status & 0x80) {
        StatusBar->SetTexto(0, QStringLiteral("STATUS: Memória com falha"));
        PainelEmTexto();
        MostrarLedVermelho();
        plataforma::CursorEspera(false);
        HabilitarBotoes(true, false, true);
        plataforma::Mensagem(this, kAtencao, QStringLiteral("Memória com falha"), plataforma::Icone::Aviso);
        return;
    }
    StatusBar->SetTexto(0, QStringLiteral("STATUS: Memória OK"));

    r = LerInputRegisters(unidade, kRegistroControle, kRegistrosControle, dados, sizeof dados);
    if (r != kRegistrosControle) {
        Encerrar(r);
        return;
    }
    const ControleMM controle = LerControleMM(FamiliaMM::NG, dados);
    const int canais = controle.canais;
    const auto FalharBloco = [this] {
        plataforma::CursorEspera(false);
        plataforma::Mensagem(this, QStringLiteral("Erro"), kErroBlocoControle, plataforma::Icone::Erro);
    };
    // The walk and the reading start in the first block: records announced in a block the
    // device does not have make the control block as unusable as too many channels do.
    if (canais > kMaximoCanaisParticionada || (controle.total > 0 && controle.primeiro >= controle.blocos)) {
        FalharBloco();
        HabilitarBotoes(true, false, true);
        return;
    }
    // tamanho is the length asked of the device for one record, and cobertos the number of bytes
    // its checksum covers. Both depend on the channel count, so they must come after the check of
    // canais above.
    const int tamanho = RegistrosRegistroParticionada(canais);
    const int cobertos = CobertosRegistroParticionada(canais);

    StatusBar->SetTexto(1, QStringLiteral("Total: %1").arg(controle.total));
    // The gauge counts the records of the chosen area, not the device's total, so it is full at
    // the area's last record.
    StatusBar->SetGaugeMaximo(static_cast<int>(std::min<int64_t>(registros, INT32_MAX)));
    StatusBar->SetGaugeVisivel(true);

    {
        // The reload rebuilds the list and selects the first area, so the operator's choice is
        // saved before it and put back after it.
        const int escolhida = ComboBoxAreas->currentIndex();
        CarregarAreasDurante(true);
        const QSignalBlocker semTroca(ComboBoxAreas);
        ComboBoxAreas->setCurrentIndex(escolhida);
    }

    // An empty area reads as an empty memory: nothing to show, nothing to export.
    if (controle.total == 0 || registros == 0) {
        StatusBar->SetGaugeVisivel(false);
        AvisarMemoriaVazia();
        HabilitarBotoes(true, false, true);
        return;
    }
    StatusBar->SetPanel0Desenhado(true);
    GarantirColunas(canais);

    // Returns a block's record count or a negative code, and its users tell the two apart by the
    // sign. A block that holds no records gives 0, which is not an error.
    const auto Contagem = [&](int bloco) -> int32_t {
        uint8_t c[8] = {};
        const int32_t lido = LerInputRegisters(unidade, kRegistroContagemBloco + bloco, 1, c, sizeof c);
        return lido == 1 ? Palavra(c) : Codigo(lido);
    };
    const auto Falhar = [this](int32_t resultado) {
        FimFalha();
        MostrarErro(Codigo(resultado));
    };
    const auto SemRegistros = [&] {
        FimFalha();
        FalharBloco();
    };

    // Finds where the chosen area begins, starting at the first block and taking the blocks'
    // counts through Contagem. The result is an error code, the news that the records do not
    // exist, or a block and an index to read from.
    const PosicaoParticionada inicio = PercorrerParticionada(anteriores, controle.primeiro, controle.blocos, Contagem);
    if (inicio.erro < 0) {
        Falhar(inicio.erro);
        return;
    }
    if (inicio.semRegistros) {
        SemRegistros();
        return;
    }

    int bloco = inicio.bloco;
    int indice = inicio.indice;
    int64_t lidos = 0;
    int vazios = 0;
    // vazios counts blocks passed over in a row, and a block that holds the sought index resets
    // it. With a limit of 5, the fifth such block in a row ends the download, so counts that
    // disagree with the control block cannot keep the loop going round.
    const int limite = EntradasPorVoltaParticionada(controle.blocos);
    SpeedButtonParar->setEnabled(true);
    while (lidos < registros && EstadoLeitura != 1) {
        // The count is read each time a block is entered, because m bounds the indexes that may be
        // asked of that block.
        const int32_t m = Contagem(bloco);
        if (m < 0) {
            Falhar(m);
            return;
        }
        if (indice >= m) {
            // A block without the record sought is passed over, once around the ring at most.
            if (++vazios >= limite) {
                SemRegistros();
                return;
            }
            bloco = ProximoBlocoParticionada(bloco, controle.blocos);
            indice = 0;
            continue;
        }
        vazios = 0;
        while (lidos < registros && EstadoLeitura != 1) {
            // Lets the stop and close clicks through between records. Without it EstadoLeitura
            // might not change until the area is read.
            plataforma::ProcessarEventos();
            StatusBar->PiscarLeds();
            bool confere = false;
            for (int leitura = 0; leitura < kLeiturasRegistro && !confere; ++leitura) {
                r = LerFileRecord(unidade, bloco, indice, tamanho, dados, sizeof dados);
                // A short or failed reply ends the whole download at once; the repeated reads are
                // meant for complete records with a wrong checksum.
                if (r != tamanho) {
                    Falhar(r);
                    return;
                }
                // The checksum byte stands right after the bytes it covers, so with 40 covered
                // bytes, 0 to 39, it is compared with byte 40.
                confere = ChecksumMM(dados, cobertos) == dados[cobertos];
            }
            // Counted even if no read matched: the record is shown with "ERRO" in the last column,
            // and the numbering and the position in the block stay in step with the device.
            ++lidos;
            const int linha = static_cast<int>(lidos);
            StatusBar->SetGaugeProgresso(linha);
            // EsvaziarGrade left a blank row 1 for the first record; each later record needs a new
            // row before its cells are written.
            if (linha > 1)
                StringGrid->SetRowCount(StringGrid->RowCount() + 1);
            StringGrid->SetCells(0, linha, QString::number(lidos));
            StringGrid->SetCells(StringGrid->ColCount() - 1, linha,
                                 confere ? QStringLiteral("OK") : QStringLiteral("ERRO"));
            const LinhaParticionada texto = DecodificarRegistroParticionada(dados, canais, codigos);
            StringGrid->SetCells(1, linha, texto.data);
            StringGrid->SetCells(2, linha, texto.hora);
            for (int v = 0; v < texto.valores.size(); ++v)
                StringGrid->SetCells(3 + v, linha, texto.valores[v]);
            // Moves the selection to the newest record so that the grid follows the reading. The
            // row comes first here, whereas SetCells takes the column first.
            StringGrid->setCurrentCell(linha, 0);
            // With m = 10 the last index is 9. After that record indice becomes 10, and the
            // reading goes on at index 0 of the next block, whose own count the outer loop then
            // reads.
            if (++indice > m - 1) {
                bloco = ProximoBlocoParticionada(bloco, controle.blocos);
                indice = 0;
                break;
            }
        }
    }
    // Not reached by a reading stopped early: lidos is then below registros, and the download ends
    // without this message.
    if (lidos >= registros)
        plataforma::Mensagem(this, kAtencao, QStringLiteral("Leitura concluída com sucesso."), plataforma::Icone::Nenhum);
    FimLeitura();
}

// Asks for a file name and writes the device fields, a line per channel and then the grid as
// shown, titles included. The export comes from the grid alone; the device is not read again.
void TFormLerMemoriaParticionada::SpeedButtonLerGravarClick() {
    // Never while a download still fills the grid.
    if (baixando_ || !FormEnterFileName)
        return;
    const QString extensao = CriptografarExportacao ? QStringLiteral(".zdq") : QStringLiteral(".txt");
    // The dialog hands the name back through this global. Clearing it first lets an empty value
    // mean that none was given, instead of reusing the name of the last export.
    NomeArquivo.clear();
    plataforma::MostrarModal(FormEnterFileName);
    if (NomeArquivo.isEmpty())
        return;
    // The typed name cannot leave the export folder.
    NomeArquivo = DiretorioExportacao.isEmpty()
                      ? QString()
                      : QDir(DiretorioExportacao).filePath(NomeArquivoExportacao({NomeArquivo, extensao}));
    plataforma::CursorEspera(true);
    EscritorExportacao arquivo(Embaralhamento::ConformeAjuste, this);
    arquivo.DefinirMensagemFalha(QStringLiteral("Erro de arquivo!"));
    const auto Falhou = [this] {
        SpeedButtonLer->setEnabled(true);
        SpeedButtonLerGravar->setEnabled(true);
    };
    if (!arquivo.Abrir(NomeArquivo)) {
        Falhou();
        return;
    }
    // Writes one caption and its value, such as "Série: 0001234".
    const auto Par = [&arquivo](const QLabel* rotulo, const QLineEdit* valor) {
        arquivo.EscreverLinha(rotulo->text() + QStringLiteral(": ") + valor->text());
    };
    Par(LabelSerie, EditNSerie);
    Par(LabelEndereco, EditEnd);
    Par(LabelDescricao, EditDescr);
    Par(LabelIA, EditIA);
    Par(LabelMA, EditGravacao);
    arquivo.EscreverLinha();
    // Undoes the column formula of FormShow: 10 columns give (10 - 4) / 3 = 2 channels. The
    // channel numbers start at 1.
    for (int k = 1; k <= (StringGrid->ColCount() - 4) / 3; ++k)
        arquivo.EscreverLinha(principal::DicaCanalMM(k));
    arquivo.EscreverLinha();
    for (int linha = 0; linha < StringGrid->RowCount(); ++linha)
        arquivo.EscreverLinha(LinhaExportacaoMM(CelulasLinhaMM(StringGrid, linha)));
    // The export counts as done only once the file has closed well; a failure here gives the
    // buttons back just as a failed opening does.
    if (!arquivo.Fechar()) {
        Falhou();
        return;
    }
    SpeedButtonLer->setEnabled(true);
    SpeedButtonLerGravar->setEnabled(true);
    plataforma::CursorEspera(false);
}

#include "moc_LerMMParticionada.cpp"
