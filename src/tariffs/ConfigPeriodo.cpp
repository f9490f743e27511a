/*
 * Edits a meter's clock, tariff hours, closing days and special dates, and moves them between the
 * controls, the device and a programming file. Conteudo gathers the controls, and
 * MontarImagemPeriodos turns the result into the byte image that is written in blocks or saved to
 * a file. In the other direction a device read and a loaded file both end in Preencher. Ocupacao
 * marks the window busy so that operations do not overlap. Device work waits for its turn in
 * ExecutarQuandoLivre, and a QPointer is tested after each wait because the window may have been
 * destroyed meanwhile.
 */
#include "tariffs/ConfigPeriodo.h"

#include "core/ArquivoProgramacao.h"
#include "core/Clock.h"
#include "core/Conexao.h"
#include "core/DispositivoAtual.h"
#include "core/Geral.h"
#include "core/Password.h"
#include "core/Requisicoes.h"
#include "core/Selecao.h"
#include "platform/Controles.h"
#include "platform/Dialogos.h"
#include "platform/Estado.h"
#include "platform/Tempo.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QStatusBar>
#include <QTimeEdit>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

plataforma::Instancia<TFormConfPeriodo> FormConfPeriodo;
// 0 until a first showing has tried to read the device, then 1, even when that read failed. It is
// global, so a window created again does not repeat the automatic read. LerPeriodos also uses it
// to keep that first read free of the closing message.
uint8_t LeituraInicialFeita = 0;

namespace {

// Running the registered reset puts the flag back to 0, so the next showing reads the device
// again.
plataforma::RegistroReset resetPeriodos([] { LeituraInicialFeita = 0; });

// Waited after each write in Programar, the clock and the last block included.
constexpr int kPausaEntreBlocos = 250;
const QString kFormatoHora = QStringLiteral("HH:mm:ss");
const QString kFormatoData = QStringLiteral("dd/MM/yyyy");
// Shown until a read, a file, the timer or the operator puts another date in.
const QDate kDataInicial(2007, 1, 1);
// Put in a picker whose decoded date is empty. The picker is unticked at the same time, so
// Conteudo leaves this date out.
const QDate kDataVazia(2000, 1, 1);

// `sufixo` ends the object names, `nome` is a UTF-8 caption and `maximo` is the highest day the
// arrows reach.
struct Mes {
    const char* sufixo;
    const char* nome;
    int maximo;
};
// The index is the month minus 1. February goes to 29 whatever the year, and the suffix for May is
// the full "Maio", which gives "CSpinEditFechamentoMaio".
constexpr Mes kMesesFechamento[kMeses] = {
    {"Jan", "Janeiro", 31}, {"Fev", "Fevereiro", 29}, {"Mar", "Março", 31},    {"Abr", "Abril", 30},
    {"Maio", "Maio", 31},   {"Jun", "Junho", 30},     {"Jul", "Julho", 31},    {"Ago", "Agosto", 31},
    {"Set", "Setembro", 30}, {"Out", "Outubro", 31},  {"Nov", "Novembro", 30}, {"Dez", "Dezembro", 31},
};

QTimeEdit* EditorHora(QWidget* pai, const QString& nome, const QTime& hora) {
    auto* e = new QTimeEdit(pai);
    e->setObjectName(nome);
    e->setDisplayFormat(kFormatoHora);
    e->setTime(hora);
    return e;
}

QGroupBox* Grupo(QWidget* pai, const QString& titulo) {
    auto* g = new QGroupBox(titulo, pai);
    return g;
}

// A field group with one labelled editor per row.
QGroupBox* GrupoCampos(QWidget* pai, const QString& titulo,
                       std::initializer_list<std::pair<QString, QWidget*>> campos) {
    QGroupBox* g = Grupo(pai, titulo);
    auto* l = new QGridLayout(g);
    int linha = 0;
    for (const auto& [rotulo, editor] : campos) {
        // The editors arrive as children of an outer box and move into this one, so they are
        // enabled, disabled and destroyed with it.
        editor->setParent(g);
        l->addWidget(new QLabel(rotulo, g), linha, 0);
        l->addWidget(editor, linha, 1);
        ++linha;
    }
    return g;
}

} // namespace

// ---- Controls of their own ----------------------------------------------------------------

SpinDia::SpinDia(QWidget* pai, int minimo, int maximo, int inicial)
    : QSpinBox(pai), minimo_(minimo), maximo_(maximo) {
    // Any byte a read or a file may put here (a BCD byte decodes to 165 at most).
    setRange(0, 255);
    setValue(inicial);
    // With typing off, the operator changes the day by steps alone, and stepBy keeps those within
    // minimo_ and maximo_. The wider range of the spin box serves setValue.
    lineEdit()->setReadOnly(true);
}

// A step also brings back a day that a read left outside the limits: 45 in a box of 1 to 30
// becomes 30 with either arrow, and 0 becomes 1.
void SpinDia::stepBy(int passos) { setValue(std::clamp(value() + passos, minimo_, maximo_)); }

// The base class would compare with 0 and 255. Here an arrow goes off only exactly at its own
// limit, so a day outside the limits keeps both arrows and can be stepped back in.
QAbstractSpinBox::StepEnabled SpinDia::stepEnabled() const {
    StepEnabled e = StepNone;
    if (value() != maximo_)
        e |= StepUpEnabled;
    if (value() != minimo_)
        e |= StepDownEnabled;
    return e;
}

SeletorData::SeletorData(QWidget* pai) : QWidget(pai) {
    marca_ = new QCheckBox(this);
    marca_->setChecked(true);
    data_ = new QDateEdit(this);
    data_->setDisplayFormat(kFormatoData);
    data_->setDate(kDataInicial);
    auto* l = new QHBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(2);
    l->addWidget(marca_);
    l->addWidget(data_, 1);
    // The date is edited only while ticked; the tick box keeps its state when the whole
    // picker is disabled.
    connect(marca_, &QCheckBox::toggled, data_, &QWidget::setEnabled);
}

bool SeletorData::Marcada() const { return marca_->isChecked(); }
// A change of state emits toggled, which enables or disables the date editor beside the box.
void SeletorData::DefinirMarcada(bool marcada) { marca_->setChecked(marcada); }
QDate SeletorData::Data() const { return data_->date(); }
void SeletorData::DefinirData(const QDate& data) { data_->setDate(data); }

// ---- The window ---------------------------------------------------------------------------

// While a read, a programming or a file operation runs, the command buttons are off, so no
// second one starts from an event processed during a wait. Put back on every path.
class TFormConfPeriodo::Ocupacao {
public:
    explicit Ocupacao(TFormConfPeriodo* janela) : j_(janela) {
        j_->ocupada_ = true;
        j_->AplicarBotoes();
    }
    // If the window was destroyed during a wait, the QPointer is null and there are no buttons
    // left to put back.
    ~Ocupacao() {
        if (!j_)
            return;
        j_->ocupada_ = false;
        j_->AplicarBotoes();
        plataforma::CursorEspera(false);
    }
    // A copy's destructor would clear ocupada_ while the first object's operation was still
    // running.
    Ocupacao(const Ocupacao&) = delete;
    Ocupacao& operator=(const Ocupacao&) = delete;

private:
    QPointer<TFormConfPeriodo> j_;
};

TFormConfPeriodo::TFormConfPeriodo(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormConfPeriodo"));
    setWindowTitle(QStringLiteral("Configuração dos Parâmetros"));
    setSizeGripEnabled(true);
    CriarControles();
    resize(820, 600);
}

TFormConfPeriodo::~TFormConfPeriodo() = default;

// Start values are set before the signals are connected, so no handler runs on a half-built
// window. AplicarBotoes comes last because it uses five of the buttons.
void TFormConfPeriodo::CriarControles() {
    using plataforma::Controle;
    auto* conteudo = new QWidget();
    conteudo->setObjectName(QStringLiteral("ConteudoConfPeriodo"));

    // "Relógio "
    QGroupBox* relogio = Grupo(conteudo, QStringLiteral("Relógio "));
    Controle(relogio, RadioButtonConfigPeriodoPC, "RadioButtonConfigPeriodoPC", QStringLiteral("PC"));
    Controle(relogio, RadioButtonConfigPeriodoManual, "RadioButtonConfigPeriodoManual", QStringLiteral("Manual"));
    RadioButtonConfigPeriodoPC->setChecked(true);
    Controle(relogio, LabelConfigPeriodoData, "LabelConfigPeriodoData", QStringLiteral("Data: "));
    Controle(relogio, DateTimePickerConfigPeriodoData, "DateTimePickerConfigPeriodoData");
    DateTimePickerConfigPeriodoData->setDisplayFormat(kFormatoData);
    DateTimePickerConfigPeriodoData->setCalendarPopup(true);
    DateTimePickerConfigPeriodoData->setDate(kDataInicial);
    Controle(relogio, LabelConfigPeriodoHora, "LabelConfigPeriodoHora", QStringLiteral("Hora:"));
    DateTimePickerConfigPeriodoHora =
        EditorHora(relogio, QStringLiteral("DateTimePickerConfigPeriodoHora"), QTime(0, 0, 0));
    // Matches the start choice of the PC clock: the date and hour can be edited only in manual
    // mode.
    HabilitarRelogioManual(false);
    {
        auto* l = new QGridLayout(relogio);
        l->addWidget(RadioButtonConfigPeriodoPC, 0, 0);
        l->addWidget(RadioButtonConfigPeriodoManual, 1, 0);
        l->addWidget(LabelConfigPeriodoData, 0, 1);
        l->addWidget(DateTimePickerConfigPeriodoData, 0, 2);
        l->addWidget(LabelConfigPeriodoHora, 1, 1);
        l->addWidget(DateTimePickerConfigPeriodoHora, 1, 2);
    }
    // `clicked` answers the operator and not setChecked. The setChecked above therefore does not
    // reach the handler, which uses Timer before it has been created.
    connect(RadioButtonConfigPeriodoPC, &QRadioButton::clicked, this, [this] { RadioButtonConfigPeriodoPCClick(); });
    connect(RadioButtonConfigPeriodoManual, &QRadioButton::clicked, this,
            [this] { RadioButtonConfigPeriodoManualClick(); });

    // "Horários de Tarifação"
    QGroupBox* horarios = Grupo(conteudo, QStringLiteral("Horários de Tarifação"));
    Controle(horarios, CheckBoxHorario, "CheckBoxHorario", QStringLiteral("Habilitar Todos"));
    CheckBoxHorario->setChecked(true);
    DateTimePickerPonta = EditorHora(horarios, QStringLiteral("DateTimePickerPonta"), QTime(17, 30, 0));
    DateTimePickerPonta->setToolTip(QStringLiteral("Inicio do horário de ponta"));
    DateTimePickerFPI = EditorHora(horarios, QStringLiteral("DateTimePickerFPI"), QTime(0, 0, 0));
    DateTimePickerFPI->setToolTip(QStringLiteral("Inicio do horário de Fora de Ponta Indutivo"));
    DateTimePickerFPC = EditorHora(horarios, QStringLiteral("DateTimePickerFPC"), QTime(6, 0, 0));
    DateTimePickerFPC->setToolTip(QStringLiteral("Inicio do Horário de Fora de Ponta Capacitivo"));
    {
        auto* l = new QGridLayout(horarios);
        l->addWidget(CheckBoxHorario, 0, 0, 1, 3);
        int coluna = 0;
        // The pairs copy the pointers, so the three editors have to exist before this loop.
        for (auto [titulo, editor] : {std::pair{QStringLiteral("Horário de Ponta"), DateTimePickerPonta},
                                      std::pair{QStringLiteral("Horário de Fora de Ponta Indutiva"), DateTimePickerFPI},
                                      std::pair{QStringLiteral("Horário de Fora de Ponta Capacitiva"),
                                                DateTimePickerFPC}}) {
            QGroupBox* g = Grupo(horarios, titulo);
            auto* gl = new QHBoxLayout(g);
            editor->setParent(g);
            gl->addWidget(editor);
            l->addWidget(g, 1, coluna++);
        }
    }
    // `toggled` also fires when Preencher changes the box, so the three editors follow a read or a
    // file as well as the operator.
    connect(CheckBoxHorario, &QCheckBox::toggled, this, [this] { CheckBoxHorarioClick(); });

    // "Dia e Hora do Fechamento": "Geral" first, then the months in three rows of four.
    QGroupBox* fechamento = Grupo(conteudo, QStringLiteral("Dia e Hora do Fechamento"));
    {
        auto* l = new QGridLayout(fechamento);
        // Day 0 means that the months are set one by one; a day from 1 to 31 applies to all and
        // locks the month fields, see AplicarRegraFechamento.
        CSpinEditFechamentoGeral = new SpinDia(fechamento, 0, 31, 0);
        CSpinEditFechamentoGeral->setObjectName(QStringLiteral("CSpinEditFechamentoGeral"));
        DateTimePickerFechamentoGeral =
            EditorHora(fechamento, QStringLiteral("DateTimePickerFechamentoGeral"), QTime(17, 30, 0));
        l->addWidget(GrupoCampos(fechamento, QStringLiteral("Geral"),
                                 {{QStringLiteral("Dia"), CSpinEditFechamentoGeral},
                                  {QStringLiteral("Hora"), DateTimePickerFechamentoGeral}}),
                     0, 0);
        for (int m = 0; m < kMeses; ++m) {
            const Mes& mes = kMesesFechamento[m];
            CSpinEditFechamento[m] = new SpinDia(fechamento, 1, mes.maximo, 1);
            CSpinEditFechamento[m]->setObjectName(QStringLiteral("CSpinEditFechamento") +
                                                  QLatin1String(mes.sufixo));
            DateTimePickerFechamento[m] = EditorHora(
                fechamento, QStringLiteral("DateTimePickerFechamento") + QLatin1String(mes.sufixo), QTime(0, 0, 0));
            // Row 0 belongs to "Geral", so June, m = 5, goes to row 1 + 5 / 4 = 2, column 5 % 4 =
            // 1.
            l->addWidget(GrupoCampos(fechamento, QString::fromUtf8(mes.nome),
                                     {{QStringLiteral("Dia"), CSpinEditFechamento[m]},
                                      {QStringLiteral("Hora"), DateTimePickerFechamento[m]}}),
                         1 + m / 4, m % 4);
        }
    }
    // Fires for the operator's steps and for Preencher, but not when the same day is set again. It
    // is connected after the month loop because the handler uses all twelve pairs of controls.
    connect(CSpinEditFechamentoGeral, &QSpinBox::valueChanged, this, [this] { AplicarRegraFechamento(); });

    // "Data sem Distinção" and "Feriados do Ano".
    auto grupoDatas = [&](const QString& titulo, QCheckBox*& habilitar, const char* nomeHabilitar,
                          auto& seletores, const QString& prefixoTitulo, const QString& prefixoNome, int colunas) {
        QGroupBox* g = Grupo(conteudo, titulo);
        auto* l = new QGridLayout(g);
        Controle(g, habilitar, nomeHabilitar, QStringLiteral("Habilitar Todos"));
        habilitar->setChecked(true);
        l->addWidget(habilitar, 0, 0, 1, colunas);
        // The two arrays differ in size, so the loop takes its count from the array. With five
        // columns, holiday 13 has n = 12 and goes to row 1 + 12 / 5 = 3, column 2.
        for (int n = 0; n < int(seletores.size()); ++n) {
            QGroupBox* item = Grupo(g, prefixoTitulo + QString::number(n + 1));
            auto* il = new QHBoxLayout(item);
            il->addWidget(new QLabel(QStringLiteral("Data: "), item));
            seletores[n] = new SeletorData(item);
            seletores[n]->setObjectName(prefixoNome + QString::number(n + 1));
            il->addWidget(seletores[n], 1);
            l->addWidget(item, 1 + n / colunas, n % colunas);
        }
        return g;
    };
    QGroupBox* dsd = grupoDatas(QStringLiteral("Data sem Distinção"), CheckBoxHabDSD, "CheckBoxHabDSD",
                                DateTimePickerDSD, QStringLiteral("Data sem Distinção - "),
                                QStringLiteral("DateTimePickerDSD"), kDatasSemDistincao);
    QGroupBox* feriados = grupoDatas(QStringLiteral("Feriados do Ano"), CheckBoxHabFeriado, "CheckBoxHabFeriado",
                                     DateTimePickerFeriado, QStringLiteral("Feriado - "),
                                     QStringLiteral("DateTimePickerFeriado"), 5);
    connect(CheckBoxHabDSD, &QCheckBox::toggled, this, [this] { CheckBoxHabDSDClick(); });
    connect(CheckBoxHabFeriado, &QCheckBox::toggled, this, [this] { CheckBoxHabFeriadoClick(); });

    {
        auto* l = new QGridLayout(conteudo);
        l->addWidget(relogio, 0, 0);
        l->addWidget(horarios, 0, 1);
        l->addWidget(fechamento, 1, 0, 1, 2);
        l->addWidget(dsd, 2, 0, 1, 2);
        l->addWidget(feriados, 3, 0, 1, 2);
    }
    auto* rolagem = new QScrollArea(this);
    rolagem->setObjectName(QStringLiteral("RolagemConfPeriodo"));
    // The scroll area takes ownership of `conteudo`, which was created without a parent.
    // QScrollArea wants the layout in place before this call.
    rolagem->setWidget(conteudo);
    rolagem->setWidgetResizable(true);

    // Bottom row, left to right.
    struct Botao {
        // A reference to the form's pointer: the table is built while the buttons are still null,
        // and Controle fills them through it.
        QPushButton*& membro;
        const char* nome;
        const char* texto;
        const char* dica;
        void (TFormConfPeriodo::*acao)();
    };
    const Botao botoes[] = {
        {ConfigPeriodoCarregar, "ConfigPeriodoCarregar", "Carregar",
         "Carrega na tela um arquivo de programação de datas e horários", &TFormConfPeriodo::ConfigPeriodoCarregarClick},
        {ConfigPeriodoSalvarComo, "ConfigPeriodoSalvarComo", "Salvar Como",
         "Salva num arquivo a programação apresentada na tela", &TFormConfPeriodo::ConfigPeriodoSalvarComoClick},
        {BitBtnConfigPeriodosLer, "BitBtnConfigPeriodosLer", "Ler",
         "Lê a programação de datas e horários do medidor selecionado", &TFormConfPeriodo::BitBtnConfigPeriodosLerClick},
        {BitBtn1, "BitBtn1", "A&lterar Todos", "Altera a programação dos Medidores da rede, com os dados da tela",
         &TFormConfPeriodo::BitBtn1Click},
        {BitBtnConfigPeriodoAlterar, "BitBtnConfigPeriodoAlterar", "&Alterar",
         "Altera a programação do Medidor com os dados da tela", &TFormConfPeriodo::BitBtnConfigPeriodoAlterarClick},
        {BitBtnConfigPeriodoCancelar, "BitBtnConfigPeriodoCancelar", "&Cancelar", "Fecha a janela de programação",
         &TFormConfPeriodo::BitBtnConfigPeriodoCancelarClick},
    };
    auto* linhaBotoes = new QHBoxLayout();
    for (const Botao& b : botoes) {
        Controle(this, b.membro, b.nome, QString::fromUtf8(b.texto));
        b.membro->setToolTip(QString::fromUtf8(b.dica));
        // Push buttons in a QDialog are auto-default, so Enter in an editor could otherwise press
        // one of them and start an operation.
        b.membro->setAutoDefault(false);
        // `acao` is copied into the lambda because the table `botoes` is gone when this method
        // returns.
        connect(b.membro, &QPushButton::clicked, this, [this, acao = b.acao] { (this->*acao)(); });
        linhaBotoes->addWidget(b.membro);
    }

    Controle(this, StatusBarConfigPeriodo, "StatusBarConfigPeriodo");
    StatusBarConfigPeriodo->setSizeGripEnabled(false);
    painelStatus_ = new QLabel(StatusBarConfigPeriodo);
    painelStatus_->setAlignment(Qt::AlignCenter);
    StatusBarConfigPeriodo->addWidget(painelStatus_, 1);

    Timer = new QTimer(this);
    Timer->setObjectName(QStringLiteral("Timer"));
    // One millisecond. The timer is not started here: FormShow and the "PC" button start it.
    Timer->setInterval(1);
    connect(Timer, &QTimer::timeout, this, [this] { TimerTimer(); });

    auto* vertical = new QVBoxLayout(this);
    vertical->setContentsMargins(4, 4, 4, 0);
    vertical->addWidget(rolagem, 1);
    vertical->addLayout(linhaBotoes);
    vertical->addWidget(StatusBarConfigPeriodo);
    AplicarBotoes();
}

// Spontaneous events come from the window system, such as a restore after minimising. Running
// FormShow for them would untick the holidays the operator has chosen.
void TFormConfPeriodo::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    if (!evento->spontaneous())
        FormShow();
}

// Minimising leaves the timer running; a real hide stops it.
void TFormConfPeriodo::hideEvent(QHideEvent* evento) {
    QDialog::hideEvent(evento);
    if (!evento->spontaneous())
        FormClose();
}

// The buttons are refreshed at once, while the read and the steps that depend on it wait until the
// line is free.
void TFormConfPeriodo::FormShow() {
    AplicarBotoes();
    QPointer<TFormConfPeriodo> janela(this);
    // Opened from a menu, maybe while another window's loop waits for a device.
    ExecutarQuandoLivre([janela] {
        if (!janela)
            return;
        // The flag is set after the read, because LerPeriodos shows its closing message when it
        // finds 1. Setting it first would make the automatic read announce itself.
        if (LeituraInicialFeita == 0) {
            janela->LerPeriodos();
            LeituraInicialFeita = 1;
            // The read waits for the device, and the window may have been destroyed by the time it
            // returns.
            if (!janela)
                return;
        }
        // The window may have been closed during the read. FormClose has then already stopped the
        // timer, and starting it would leave it running behind a hidden window.
        if (janela->RadioButtonConfigPeriodoPC->isChecked() && janela->isVisible())
            janela->Timer->start();
        // Called directly because valueChanged stays silent when the general day did not change.
        janela->AplicarRegraFechamento();
        // Each showing ends with the holidays unticked, those just read included. Their dates stay
        // in the pickers, but Conteudo leaves them out until they are ticked or read again.
        for (SeletorData* feriado : janela->DateTimePickerFeriado)
            feriado->DefinirMarcada(false);
    });
}

void TFormConfPeriodo::FormClose() { Timer->stop(); }

// The casts give the list a single element type, since labels and editors are different classes.
void TFormConfPeriodo::HabilitarRelogioManual(bool habilitar) {
    for (QWidget* w : {static_cast<QWidget*>(LabelConfigPeriodoData), static_cast<QWidget*>(LabelConfigPeriodoHora),
                       static_cast<QWidget*>(DateTimePickerConfigPeriodoData),
                       static_cast<QWidget*>(DateTimePickerConfigPeriodoHora)})
        w->setEnabled(habilitar);
}

void TFormConfPeriodo::RadioButtonConfigPeriodoPCClick() {
    HabilitarRelogioManual(false);
    Timer->start();
}

// With the timer stopped, the editors keep the last PC date and time as the starting point for the
// operator's changes.
void TFormConfPeriodo::RadioButtonConfigPeriodoManualClick() {
    HabilitarRelogioManual(true);
    Timer->stop();
}

// Besides the signal, Preencher calls this directly, because toggled is not emitted when the box
// already had the new state.
void TFormConfPeriodo::CheckBoxHorarioClick() {
    const bool ligado = CheckBoxHorario->isChecked();
    for (QTimeEdit* e : {DateTimePickerPonta, DateTimePickerFPI, DateTimePickerFPC})
        e->setEnabled(ligado);
}

void TFormConfPeriodo::CheckBoxHabDSDClick() {
    for (SeletorData* s : DateTimePickerDSD)
        s->setEnabled(CheckBoxHabDSD->isChecked());
}

void TFormConfPeriodo::CheckBoxHabFeriadoClick() {
    for (SeletorData* s : DateTimePickerFeriado)
        s->setEnabled(CheckBoxHabFeriado->isChecked());
}

// With 0 in "Geral" the twelve months can be edited; with 15, say, they are locked. Only the
// controls change: Conteudo copies the month values in both cases.
void TFormConfPeriodo::AplicarRegraFechamento() {
    const bool meses = CSpinEditFechamentoGeral->value() == 0;
    for (int m = 0; m < kMeses; ++m) {
        CSpinEditFechamento[m]->setEnabled(meses);
        DateTimePickerFechamento[m]->setEnabled(meses);
    }
}

// The time is rebuilt from hour, minute and second, which drops the milliseconds.
void TFormConfPeriodo::TimerTimer() {
    const QDateTime agora = plataforma::AgoraPC();
    DateTimePickerConfigPeriodoData->setDate(agora.date());
    const QTime hora = agora.time();
    DateTimePickerConfigPeriodoHora->setTime(QTime(hora.hour(), hora.minute(), hora.second()));
}

// The shared reading state is set before the window closes; FormClose itself does not touch it.
void TFormConfPeriodo::BitBtnConfigPeriodoCancelarClick() {
    EstadoLeitura = kLeituraEmLaco;
    close();
}

// "&Cancelar" is in neither list, so the window can be closed during an operation; this is why the
// operations test their QPointer after a wait. Each call reads AcessoRestrito afresh.
void TFormConfPeriodo::AplicarBotoes() {
    for (QPushButton* b : {ConfigPeriodoCarregar, ConfigPeriodoSalvarComo, BitBtnConfigPeriodosLer})
        b->setEnabled(!ocupada_);
    // The read-only level never programs a device.
    for (QPushButton* b : {BitBtn1, BitBtnConfigPeriodoAlterar})
        b->setEnabled(!ocupada_ && !AcessoRestrito);
}

QString TFormConfPeriodo::TextoStatus() const { return painelStatus_->text(); }

void TFormConfPeriodo::DefinirStatus(const QString& texto) { painelStatus_->setText(texto); }

// Copies the values as they stand, disabled fields included, and checks nothing. Callers that
// build an image from it run RecusarDiaSemBCD first.
ConteudoPeriodos TFormConfPeriodo::Conteudo() const {
    ConteudoPeriodos c;
    c.horariosLigados = CheckBoxHorario->isChecked();
    c.ponta = DateTimePickerPonta->time();
    c.fpi = DateTimePickerFPI->time();
    c.fpc = DateTimePickerFPC->time();
    c.diaGeral = CSpinEditFechamentoGeral->value();
    c.horaGeral = DateTimePickerFechamentoGeral->time();
    for (int m = 0; m < kMeses; ++m) {
        c.diaMes[m] = CSpinEditFechamento[m]->value();
        c.horaMes[m] = DateTimePickerFechamento[m]->time();
    }
    // A date counts when its picker is ticked and enabled: a group switched off empties all.
    auto data = [this](const SeletorData* s) { return s->Marcada() && s->isEnabledTo(this) ? s->Data() : QDate(); };
    // An entry that does not count is stored as a null QDate. isEnabledTo(this) looks at the
    // picker and its parents below the window, so disabling the whole window would not empty the
    // dates.
    for (int n = 0; n < kDatasSemDistincao; ++n)
        c.datasSemDistincao[n] = data(DateTimePickerDSD[n]);
    for (int n = 0; n < kFeriados; ++n)
        c.feriados[n] = data(DateTimePickerFeriado[n]);
    return c;
}

// Decodes and shows one field after another, stopping with a message at the first invalid hour or
// date. Fields handled before that point keep their new values. The clock controls are not
// touched, since they are not filled from the image.
bool TFormConfPeriodo::Preencher(const ImagemPeriodosBytes& img) {
    // Always returns false, so a caller can report and leave in one statement. The wait cursor
    // goes off before the message box opens.
    auto erro = [this](const QString& texto) {
        plataforma::CursorEspera(false);
        plataforma::Mensagem(this, QStringLiteral("Erro"), texto, plataforma::Icone::Erro);
        return false;
    };
    auto hora = [&](QTimeEdit* editor, int byte) {
        const HoraDecodificada h = DecodificarHora(&img[byte]);
        if (!h.Valida())
            return erro(ErroHoraInvalida(h));
        editor->setTime(h.Hora());
        return true;
    };
    // The picker's own tick box and date; the group's box follows the five or thirty.
    auto datas = [&](auto& seletores, int (*byteDe)(int), QCheckBox* habilitar) {
        // Becomes true with the first date that is not empty. If all entries of a group are empty,
        // its box is cleared and its pickers are disabled.
        bool alguma = false;
        for (int n = 0; n < int(seletores.size()); ++n) {
            const DataDecodificada d = DecodificarData(&img[byteDe(n + 1)]);
            if (!d.Valida())
                return erro(ErroDataInvalida(d));
            // An empty entry also gets a date, so the one shown before does not remain in the
            // picker.
            seletores[n]->DefinirData(d.vazia ? kDataVazia : d.Data());
            seletores[n]->DefinirMarcada(!d.vazia);
            alguma = alguma || !d.vazia;
        }
        // The loop below repeats what the toggled handler does, because the signal is not emitted
        // when the box already had this state.
        habilitar->setChecked(alguma);
        for (SeletorData* s : seletores)
            s->setEnabled(alguma);
        return true;
    };

    if (!hora(DateTimePickerFPI, kByteFPI) || !hora(DateTimePickerPonta, kBytePonta) ||
        !hora(DateTimePickerFPC, kByteFPC))
        return false;
    // The box has no byte of its own here: its state is worked out from the three hours, so they
    // have to be in the editors first.
    CheckBoxHorario->setChecked(
        HorariosDistintos(DateTimePickerPonta->time(), DateTimePickerFPI->time(), DateTimePickerFPC->time()));
    CheckBoxHorarioClick();
    // A byte 0x15 gives day 15. A byte that is not valid BCD still gives a number, which the spin
    // box accepts and shows, so days are not refused here as hours are.
    CSpinEditFechamentoGeral->setValue(DeBCD(img[kByteFechamentoGeral]));
    if (!hora(DateTimePickerFechamentoGeral, kByteFechamentoGeral + 1))
        return false;
    for (int m = 0; m < kMeses; ++m) {
        // ByteFechamentoMes counts months from 1 and gives the place of the day; the hour starts
        // at the byte after it.
        CSpinEditFechamento[m]->setValue(DeBCD(img[ByteFechamentoMes(m + 1)]));
        if (!hora(DateTimePickerFechamento[m], ByteFechamentoMes(m + 1) + 1))
            return false;
    }
    // If a date of the first group is invalid, the holidays are not decoded and keep what they
    // show.
    return datas(DateTimePickerDSD, &ByteDataSemDistincao, CheckBoxHabDSD) &&
           datas(DateTimePickerFeriado, &ByteFeriado, CheckBoxHabFeriado);
}

// ---- Reading and programming ----------------------------------------------------------------

namespace {

// "Ler" and "&Alterar" talk to one device: a unit id that names none sends nothing.
bool RecusarSemDispositivo(QWidget* pai) {
    // True means refused, with the warning already shown; the caller just returns.
    if (EnderecoIndividual(EnderecoAtual))
        return false;
    plataforma::Mensagem(pai, QStringLiteral("Aviso"),
                         QStringLiteral("Nenhum dispositivo selecionado. Selecione um medidor na lista."),
                         plataforma::Icone::Aviso);
    return true;
}

} // namespace

void TFormConfPeriodo::BitBtnConfigPeriodosLerClick() {
    QPointer<TFormConfPeriodo> janela(this);
    ExecutarQuandoLivre([janela] {
        if (janela)
            janela->LerPeriodos();
    }, BitBtnConfigPeriodosLer);
}

void TFormConfPeriodo::LerPeriodos() {
    // ocupada_ comes first, so a call during another operation ends without a message. FormShow
    // also gets here, so a first showing with no device selected gives the warning.
    if (ocupada_ || RecusarSemDispositivo(this))
        return;
    QPointer<TFormConfPeriodo> janela(this);
    // Its destructor enables the buttons and restores the cursor on each return below, including
    // those after an error.
    Ocupacao ocupacao(this);
    plataforma::CursorEspera(true);
    uint8_t bytes[kBytesPeriodos] = {};
    const int32_t r = LerHoldingRegisters(static_cast<uint8_t>(EnderecoAtual), kRegistroPeriodos, kRegistrosPeriodos,
                                          bytes, sizeof bytes);
    // From here on members are used, so a window destroyed during the read has to leave first.
    if (!janela)
        return;
    // A reply with fewer registers leaves part of the image unread: a failed read too.
    if (r != kRegistrosPeriodos) {
        plataforma::CursorEspera(false);
        // A negative result is an error code and is passed on. A short count is not one, so it is
        // reported as no reply.
        MostrarErro(r < 0 ? r : kSemResposta);
        return;
    }
    ImagemPeriodosBytes imagem{};
    std::copy(std::begin(bytes), std::end(bytes), imagem.begin());
    // Preencher has already shown the reason. The status text is left alone, so it does not claim
    // that the device's programming is on screen.
    if (!Preencher(imagem))
        return;
    plataforma::CursorEspera(false);
    plataforma::Bip();
    DefinirStatus(QStringLiteral("Programação atual do Medidor"));
    // Still 0 during the automatic read of the first showing, which therefore ends with the beep
    // and the status text alone.
    if (LeituraInicialFeita == 1)
        plataforma::Mensagem(this, QStringLiteral("Aviso"), QStringLiteral("Leitura Concluída!"),
                             plataforma::Icone::Informacao);
}

void TFormConfPeriodo::BitBtnConfigPeriodoAlterarClick() {
    if (AcessoRestrito)
        return;
    QPointer<TFormConfPeriodo> janela(this);
    ExecutarQuandoLivre([janela] {
        // The address is taken when the action runs, not at the click, so the device selected at
        // that moment is the one programmed.
        if (janela && !RecusarSemDispositivo(janela))
            janela->Programar(static_cast<uint8_t>(EnderecoAtual),
                              QStringLiteral("Alterada a Programação do Medidor"));
    }, BitBtnConfigPeriodoAlterar);
}

void TFormConfPeriodo::BitBtn1Click() {
    if (AcessoRestrito)
        return;
    QPointer<TFormConfPeriodo> janela(this);
    // Unit id 0: every meter on the line takes the frames and none answers.
    ExecutarQuandoLivre([janela] {
        if (janela)
            janela->Programar(0, QStringLiteral("Alterada a Programação dos Medidores"));
    }, BitBtn1);
}

// A negative answer from DiaFechamentoSemBCD means that no day stands in the way; otherwise it is
// the day itself, shown in the message. True tells the caller to stop.
bool TFormConfPeriodo::RecusarDiaSemBCD(const ConteudoPeriodos& conteudo) {
    const int dia = DiaFechamentoSemBCD(conteudo);
    if (dia < 0)
        return false;
    plataforma::CursorEspera(false);
    plataforma::Mensagem(this, QStringLiteral("Erro"),
                         QStringLiteral("O dia de fechamento %1 não pode ser programado: use um dia de 0 a 31.")
                             .arg(dia),
                         plataforma::Icone::Erro);
    return true;
}

// Writes the clock, then the blocks of kBlocosPeriodos in table order, and stops at the first
// failure. There is no undo: blocks written before a failure stay in the device.
void TFormConfPeriodo::Programar(uint8_t unidade, const QString& textoFinal) {
    if (AcessoRestrito || ocupada_)
        return;
    QPointer<TFormConfPeriodo> janela(this);
    Ocupacao ocupacao(this);
    plataforma::CursorEspera(true);
    // The clock is taken once, at the start; every other block is built from the controls
    // just before its write, so an edit made meanwhile reaches the later blocks.
    QDateTime relogio = plataforma::AgoraPC();
    // With "PC" chosen, the time comes straight from the computer and not from the editors, which
    // show the timer's last update.
    if (RadioButtonConfigPeriodoManual->isChecked())
        relogio = QDateTime(DateTimePickerConfigPeriodoData->date(), DateTimePickerConfigPeriodoHora->time());
    const ImagemRelogioBytes imagemRelogio = ImagemRelogio(relogio.date(), relogio.time());
    // Tested before the first write, so a day that cannot be coded leaves the device as it was.
    if (RecusarDiaSemBCD(Conteudo()))
        return;

    // Captures only the unit id and no window pointer, so the lambda itself does not depend on the
    // window still existing.
    auto escrever = [unidade](int registro, int registros, const uint8_t* dados) {
        int32_t r = EscreverRegisters(unidade, registro, registros, dados);
        // A broadcast is reported done without a reply; with no connection it never left.
        if (unidade == 0 && r == kFeito && !SocketAtivo())
            r = kSemResposta;
        return r;
    };
    int32_t r = escrever(kRegistroRelogioPeriodos, 4, imagemRelogio.data());
    // The pause comes before the end test, so the last block is followed by one too: n blocks and
    // the clock make n + 1 pauses. A write that fails ends the loop before the next pause.
    for (size_t b = 0; r == kFeito; ++b) {
        plataforma::Esperar(kPausaEntreBlocos);
        if (!janela)
            return;
        if (b == kBlocosPeriodos.size())
            break;
        const BlocoPeriodos& bloco = kBlocosPeriodos[b];
        const ConteudoPeriodos conteudo = Conteudo();
        // Repeated for each block because the operator can change a day during the pause. Leaving
        // here keeps the blocks already written.
        if (RecusarDiaSemBCD(conteudo))
            return;
        const ImagemPeriodosBytes imagem = MontarImagemPeriodos(conteudo);
        // The whole image is built again each time, but only this block's registers are sent,
        // starting at its own byte in the image.
        r = escrever(bloco.registro, bloco.registros, &imagem[bloco.byte]);
    }
    if (!janela)
        return;
    if (r != kFeito) {
        plataforma::CursorEspera(false);
        MostrarErro(r);
        return;
    }
    plataforma::CursorEspera(false);
    plataforma::Bip();
    DefinirStatus(textoFinal);
    plataforma::Mensagem(this, QStringLiteral("Aviso"), QStringLiteral("Dispositivo alterado!"),
                         plataforma::Icone::Informacao);
}

// ---- Programming files ----------------------------------------------------------------------

void TFormConfPeriodo::ConfigPeriodoSalvarComoClick() {
    // File operations do not use the device, so they skip ExecutarQuandoLivre and only need the
    // window not to be busy.
    if (ocupada_)
        return;
    const QString caminho = EscolherArquivoGravacaoProgramacao(this);
    if (caminho.isEmpty())
        return;
    // Created after the file dialog, so cancelling the choice never marks the window busy.
    Ocupacao ocupacao(this);
    plataforma::CursorEspera(true);
    const ConteudoPeriodos conteudo = Conteudo();
    // Same test as before programming: a file is built from the same image, so it must not receive
    // a day that has no BCD form.
    if (RecusarDiaSemBCD(conteudo))
        return;
    const ArquivoPeriodosBytes arquivo = ArquivoDePeriodos(MontarImagemPeriodos(conteudo));
    const ResultadoGravacaoProgramacao r =
        GravarArquivoProgramacao(caminho, arquivo.data(), kBytesArquivoPeriodos, kBytesArquivoPeriodos);
    plataforma::CursorEspera(false);
    // The path is shown only for a file that was written. One that was created but not closed
    // blanks the text, and any other failure leaves the earlier text. The result is then reported
    // in each case.
    if (r.Gravado())
        DefinirStatus(QFileInfo(caminho).absoluteFilePath());
    else if (r.criado && !r.fechado)
        DefinirStatus(QStringLiteral(" "));
    InformarGravacaoProgramacao(this, r);
}

void TFormConfPeriodo::ConfigPeriodoCarregarClick() {
    if (ocupada_)
        return;
    const QString caminho = EscolherArquivoLeituraProgramacao(this, QStringLiteral("Carregar Programa"));
    if (caminho.isEmpty())
        return;
    Ocupacao ocupacao(this);
    plataforma::CursorEspera(true);
    uint8_t valores[kBytesArquivoPeriodos + 2] = {};
    const ResultadoLeituraProgramacao r =
        LerArquivoProgramacao(caminho, kBytesArquivoPeriodos, kBytesArquivoPeriodos, valores);
    plataforma::CursorEspera(false);
    // Despite its name, true means that the read succeeded and loading can go on.
    if (!InformarFalhaLeituraProgramacao(this, r))
        return;
    ArquivoPeriodosBytes arquivo{};
    // The buffer is two bytes longer than the file image; just the image part is copied.
    std::copy(valores, valores + kBytesArquivoPeriodos, arquivo.begin());
    // A file passes the same decoding as a device reply, so an invalid hour or date in it is
    // refused in the same way. Loading changes the window alone; the device gets the values when
    // the operator programs it.
    if (!Preencher(PeriodosDeArquivo(arquivo)))
        return;
    plataforma::Bip();
    DefinirStatus(QFileInfo(caminho).absoluteFilePath());
    InformarArquivoCarregado(this);
}

#include "moc_ConfigPeriodo.cpp"
