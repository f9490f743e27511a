/*
 * Edits a meter's multi-tariff table: start times, closing days, holidays, days without
 * distinction and a status page. The controls are the working copy; a device reading or a loaded
 * file fills them, and writing or saving builds an image from them through Conteudo. FormShow
 * marks the window busy and starts a one-shot timer, whose handler makes the first reading.
 * HabilitarComandos keeps the busy flag, the wait cursor and the buttons in step, so each path
 * that takes the busy state has to release it. Device work goes through ExecutarQuandoLivre, with
 * the window pointer checked again after requests.
 */
#include "tariffs/MultiTarifacao.h"

#include "core/ArquivoProgramacao.h"
#include "core/Cadastro.h"
#include "core/Cfg.h"
#include "core/Conexao.h"
#include "core/DispositivoAtual.h"
#include "core/EscritaConfirmada.h"
#include "core/Geral.h"
#include "core/Modelos.h"
#include "core/Password.h"
#include "core/Requisicoes.h"
#include "core/Selecao.h"
#include "core/Sobre.h"
#include "platform/Controles.h"
#include "platform/Dialogos.h"
#include "platform/Tempo.h"
#include "tariffs/ConfigPeriodo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QCloseEvent>
#include <QShowEvent>
#include <QTabWidget>
#include <QTimeEdit>
#include <QTimer>
#include <QVBoxLayout>

plataforma::Instancia<TFormMultiTarifacao> FormMultiTarifacao;

namespace {

constexpr int kIntervaloPrimeiraLeitura = 100;
// Written with 0 after a successful programming, to restart the device.
constexpr int kCoilReiniciar = 6;
constexpr int kPausaAposReiniciar = 1000;
const QString kFormatoHora = QStringLiteral("HH:mm:ss");
// The date an entry displays until a reading or a file supplies one.
const QDate kDataInicial(2007, 1, 1);

struct Mes {
    const char* sufixo;
    const char* nome;
};
// Index 0 is the general closing and 1 to 12 are the months. The same index selects the controls
// and the four-byte entry in the device block, so the order must not change.
constexpr Mes kFechamentos[kFechamentosMultiTarifacao] = {
    {"Geral", "Geral"}, {"Jan", "Janeiro"},  {"Fev", "Fevereiro"}, {"Mar", "Março"},    {"Abr", "Abril"},
    {"Mai", "Maio"},    {"Jun", "Junho"},    {"Jul", "Julho"},     {"Ago", "Agosto"},   {"Set", "Setembro"},
    {"Out", "Outubro"}, {"Nov", "Novembro"}, {"Dez", "Dezembro"},
};

// The three failure cases share one title and a warning icon; the success message has its own
// title. Used both for reporting a failed load and for announcing a good one.
LegendasLeituraProgramacao Legendas() {
    LegendasLeituraProgramacao l;
    l.naoAberto = l.poucosValores = l.corrompido = QStringLiteral("Erro");
    l.iconeNaoAberto = l.iconePoucosValores = l.iconeCorrompido = plataforma::Icone::Aviso;
    l.carregado = QStringLiteral("Informação");
    return l;
}

// Starts at midnight and shows seconds, since the times are kept to the second.
QTimeEdit* EditorHora(QWidget* pai, const QString& nome) {
    auto* e = new QTimeEdit(pai);
    e->setObjectName(nome);
    e->setDisplayFormat(kFormatoHora);
    e->setTime(QTime(0, 0, 0));
    return e;
}

// Header fields are read-only and also disabled, so they cannot take the focus.
QLineEdit* EditCabecalho(QWidget* pai, const char* nome) {
    auto* e = plataforma::Controle<QLineEdit>(pai, nome);
    e->setReadOnly(true);
    e->setEnabled(false);
    return e;
}

} // namespace

TFormMultiTarifacao::TFormMultiTarifacao(QWidget* parent) : QDialog(parent) {
    using plataforma::Controle;
    setObjectName(QStringLiteral("FormMultiTarifacao"));
    MostrarVersao(this, QStringLiteral("- Multi-Tarifação - Configuração"));

    // Top panel.
    auto* topo = new QGridLayout();
    Controle(this, CBMultiTarifa, "CBMultiTarifa");
    CBMultiTarifa->addItems({QStringLiteral("Desabilitado"), QStringLiteral("Habilitado")});
    // Nothing is selected until a reading or a file gives the real state, so the window does not
    // suggest "disabled" beforehand.
    CBMultiTarifa->setCurrentIndex(-1);
    EditModeloDesc = EditCabecalho(this, "EditModeloDesc");
    EditNSerie = EditCabecalho(this, "EditNSerie");
    EditFirmware = EditCabecalho(this, "EditFirmware");
    topo->addWidget(new QLabel(QStringLiteral("Multi-Tarifação"), this), 0, 0);
    topo->addWidget(CBMultiTarifa, 1, 0);
    // Column 0 is already taken by the multi-tariff selector.
    int coluna = 1;
    for (auto [rotulo, edit] : {std::pair{"Modelo", EditModeloDesc}, std::pair{"Série", EditNSerie},
                                std::pair{"Firmware", EditFirmware}}) {
        topo->addWidget(new QLabel(QString::fromUtf8(rotulo), this), 0, coluna);
        topo->addWidget(edit, 1, coluna++);
    }

    Controle(this, PageControl, "PageControl");
    Controle(PageControl, TabSheetInicial, "TabSheetInicial");
    Controle(PageControl, TabSheetFechamento, "TabSheetFechamento");
    Controle(PageControl, TabSheetFeriados, "TabSheetFeriados");
    Controle(PageControl, TabSheetSemDistincao, "TabSheetSemDistincao");
    Controle(PageControl, TabSheetStatus, "TabSheetStatus");
    PageControl->addTab(TabSheetInicial, QStringLiteral("Horários"));
    PageControl->addTab(TabSheetFechamento, QStringLiteral("Fechamentos"));
    PageControl->addTab(TabSheetFeriados, QStringLiteral("Feriados"));
    PageControl->addTab(TabSheetSemDistincao, QStringLiteral("Dias sem distinção"));
    PageControl->addTab(TabSheetStatus, QStringLiteral("Status"));

    // "Horários"
    {
        auto* l = new QGridLayout(TabSheetInicial);
        const char* nomes[kHorasMultiTarifacao] = {"HoraPonta", "HoraForaPonta", "HoraReservadoC", "HoraReservadoD"};
        const char* rotulos[kHorasMultiTarifacao] = {"Horário Ponta", "Horário fora de Ponta", "Horário Reservado C",
                                                      "Horário Reservado D"};
        Controle(TabSheetInicial, CBReservadoC, "CBReservadoC", QStringLiteral("Horário Reservado C"));
        Controle(TabSheetInicial, CBReservadoD, "CBReservadoD", QStringLiteral("Horário Reservado D"));
        for (int i = 0; i < kHorasMultiTarifacao; ++i) {
            Horas[i] = EditorHora(TabSheetInicial, QString::fromLatin1(nomes[i]));
            // The first two times have a plain label; the reserved times C and D use their own
            // check box in its place, which is why the boxes are created before this loop.
            QWidget* rotulo = i < 2 ? static_cast<QWidget*>(new QLabel(QString::fromUtf8(rotulos[i]), TabSheetInicial))
                                    : static_cast<QWidget*>(i == 2 ? CBReservadoC : CBReservadoD);
            l->addWidget(rotulo, i, 0);
            l->addWidget(new QLabel(QStringLiteral("Início"), TabSheetInicial), i, 1);
            l->addWidget(Horas[i], i, 2);
        }
        l->setRowStretch(kHorasMultiTarifacao, 1);
    }

    // "Fechamentos"
    {
        auto* l = new QGridLayout(TabSheetFechamento);
        for (int i = 0; i < kFechamentosMultiTarifacao; ++i) {
            auto* g = new QGroupBox(QString::fromUtf8(kFechamentos[i].nome), TabSheetFechamento);
            auto* gl = new QGridLayout(g);
            // The general closing is given 0 where the months get 1: its day can stay at 0, and as
            // the note below tells the user, individual days are disregarded once a general one is
            // set.
            DataFechamento[i] = new SpinDia(g, i == 0 ? 0 : 1, 31, i == 0 ? 0 : 1);
            DataFechamento[i]->setObjectName(QStringLiteral("DataFechamento") + QLatin1String(kFechamentos[i].sufixo));
            HoraFechamento[i] = EditorHora(g, QStringLiteral("HoraFechamento") + QLatin1String(kFechamentos[i].sufixo));
            gl->addWidget(new QLabel(QStringLiteral("Dia"), g), 0, 0);
            gl->addWidget(DataFechamento[i], 0, 1);
            gl->addWidget(new QLabel(QStringLiteral("Hora"), g), 1, 0);
            gl->addWidget(HoraFechamento[i], 1, 1);
            // The general box stands alone in row 0 with the note beside it; months follow four to
            // a row. March (i = 3) goes to row 1, column 2, and December (i = 12) to row 3, column
            // 3.
            if (i == 0)
                l->addWidget(g, 0, 0);
            else
                l->addWidget(g, 1 + (i - 1) / 4, (i - 1) % 4);
        }
        auto* nota = new QLabel(
            QStringLiteral("* Datas individuais são desconsideradas caso uma data geral seja configurada"),
            TabSheetFechamento);
        l->addWidget(nota, 0, 1, 1, 3);
    }

    // Date entries: days without distinction (entries 0-4), then holidays (5-34).
    auto entradas = [&](QWidget* aba, int primeira, int quantidade, const QString& titulo, const QString& prefixo,
                        int colunas) {
        auto* l = new QGridLayout(aba);
        for (int n = 0; n < quantidade; ++n) {
            // Both tabs store into the same arrays, so the position on a tab is shifted by the
            // first entry. Holiday 5 has n = 4 and i = 9, and with three columns it sits in row 1,
            // column 1.
            const int i = primeira + n;
            const QString numero = QString::number(n + 1);
            auto* g = new QGroupBox(titulo + numero, aba);
            auto* gl = new QHBoxLayout(g);
            CBAtivo[i] = new QCheckBox(QStringLiteral("Ativo"), g);
            CBAtivo[i]->setObjectName(QStringLiteral("CBAtivo") + prefixo + numero);
            Data[i] = new QDateEdit(g);
            Data[i]->setObjectName(QStringLiteral("Data") + prefixo + numero);
            Data[i]->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
            Data[i]->setDate(kDataInicial);
            CBAnual[i] = new QCheckBox(QStringLiteral("Anual"), g);
            CBAnual[i]->setObjectName(QStringLiteral("CBAnual") + prefixo + numero);
            gl->addWidget(CBAtivo[i]);
            gl->addWidget(Data[i], 1);
            gl->addWidget(CBAnual[i]);
            l->addWidget(g, n / colunas, n % colunas);
        }
    };
    // The two calls together must cover entries 0 to 34 without a gap: Conteudo and Mostrar go
    // through the arrays without checking for null pointers.
    entradas(TabSheetSemDistincao, 0, 5, QStringLiteral("Dia sem distinção - "), QStringLiteral("SD"), 1);
    entradas(TabSheetFeriados, 5, 30, QStringLiteral("Feriado - "), QStringLiteral("Feriado"), 3);

    // "Status"
    {
        auto* l = new QGridLayout(TabSheetStatus);
        // The row holds a reference to the member pointer, so creating the label through it also
        // sets the form's member, which MostrarStatus uses later.
        struct Linha {
            QLabel*& membro;
            const char* nome;
            const char* rotulo;
            const char* inicial;
        };
        // The last column is just the starting text; MostrarStatus replaces all eight at the end
        // of a complete reading.
        const Linha linhas[] = {
            {LabelStatusRTC, "LabelStatusRTC", "RTC:", "OK"},
            {LabelStatusFeriados, "LabelStatusFeriados", "Feriados e datas sem distinção:", "OK"},
            {LabelStatusFechamento, "LabelStatusFechamento", "Configuração do fechamento:", "OK"},
            {LabelStatusHorarios, "LabelStatusHorarios", "Horários dos postos tarifários:", "OK"},
            {LabelStatusFeriadosDsdFds, "LabelStatusFeriadosDsdFds", "É final de semana, feriado ou DSD: ", "Não"},
            {LabelStatusHorarioC, "LabelStatusHorarioC", "Horário Reservado C:", "Habilitado"},
            {LabelStatusHorarioD, "LabelStatusHorarioD", "Horário Reservado D:", "Habilitado"},
            {LabelStatusArmazenamento, "LabelStatusArmazenamento", "Armazenamento atual:", "Horário de ponta A"},
        };
        int linha = 0;
        for (const Linha& x : linhas) {
            l->addWidget(new QLabel(QString::fromUtf8(x.rotulo), TabSheetStatus), linha, 0);
            Controle(TabSheetStatus, x.membro, x.nome, QString::fromUtf8(x.inicial));
            l->addWidget(x.membro, linha++, 1);
        }
        l->setRowStretch(linha, 1);
        l->setColumnStretch(1, 1);
    }

    // Buttons.
    auto* botoes = new QHBoxLayout();
    Controle(this, BitBtnLer, "BitBtnLer", QStringLiteral("Ler"));
    BitBtnLer->setToolTip(QStringLiteral("Lê a programação de datas e horários do medidor selecionado"));
    Controle(this, BitBtnAlterar, "BitBtnAlterar", QStringLiteral("Alterar"));
    Controle(this, ConfigPeriodoSalvarComo, "ConfigPeriodoSalvarComo", QStringLiteral("Salvar Como"));
    ConfigPeriodoSalvarComo->setToolTip(QStringLiteral("Salva num arquivo a programação apresentada na tela"));
    Controle(this, ConfigPeriodoCarregar, "ConfigPeriodoCarregar", QStringLiteral("Carregar"));
    ConfigPeriodoCarregar->setToolTip(
        QStringLiteral("Carrega na tela um arquivo de programação de datas e horários"));
    Controle(this, BitBtnCancelar, "BitBtnCancelar", QStringLiteral("Cancelar"));
    for (QPushButton* b : {BitBtnLer, BitBtnAlterar, ConfigPeriodoSalvarComo, ConfigPeriodoCarregar, BitBtnCancelar}) {
        // Keeps Enter, pressed while editing a field, from triggering a button such as the one
        // that programs the device.
        b->setAutoDefault(false);
        botoes->addWidget(b);
    }
    connect(BitBtnLer, &QPushButton::clicked, this, [this] { BitBtnLerClick(); });
    connect(BitBtnAlterar, &QPushButton::clicked, this, [this] { BitBtnAlterarClick(); });
    connect(ConfigPeriodoSalvarComo, &QPushButton::clicked, this, [this] { ConfigPeriodoSalvarComoClick(); });
    connect(ConfigPeriodoCarregar, &QPushButton::clicked, this, [this] { ConfigPeriodoCarregarClick(); });
    connect(BitBtnCancelar, &QPushButton::clicked, this, [this] { BitBtnCancelarClick(); });

    TimerLeituras = new QTimer(this);
    TimerLeituras->setObjectName(QStringLiteral("TimerLeituras"));
    TimerLeituras->setInterval(kIntervaloPrimeiraLeitura);
    // One automatic reading for each showing; later readings come from the "Ler" button.
    TimerLeituras->setSingleShot(true);
    connect(TimerLeituras, &QTimer::timeout, this, [this] { TimerLeiturasTimer(); });

    auto* vertical = new QVBoxLayout(this);
    vertical->addLayout(topo);
    vertical->addWidget(PageControl, 1);
    vertical->addLayout(botoes);
    // The layouts must be complete before the size is fixed. The contents decide it, but it is at
    // least 760 by 520.
    setFixedSize(sizeHint().expandedTo(QSize(760, 520)));
}

TFormMultiTarifacao::~TFormMultiTarifacao() = default;

// Restoring a minimised window also sends a show event, but a spontaneous one. Running FormShow
// for it would read the device again and overwrite edits not yet written.
void TFormMultiTarifacao::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    if (!evento->spontaneous())
        FormShow();
}

// An active timer means the busy state still comes from FormShow and no reading has taken it over,
// so it can be released here.
void TFormMultiTarifacao::closeEvent(QCloseEvent* evento) {
    // Ended before its first reading, however it ends: that reading never comes, so the window
    // is idle again.
    if (TimerLeituras->isActive()) {
        TimerLeituras->stop();
        HabilitarComandos(true);
    }
    QDialog::closeEvent(evento);
}

// The window is made busy before the timer starts, so no button can begin work in the 100 ms
// before the first reading.
void TFormMultiTarifacao::FormShow() {
    HabilitarComandos(false);
    PageControl->setCurrentWidget(TabSheetInicial);
    EditModeloDesc->setText(NomeModelo(true, ModeloAtual));
    EditNSerie->setText(QString::asprintf("%.7d", NSerieAtual));
    EditFirmware->setText(DecimalParaPonto(TextoDecimal(FirmwareAtual / 10.0, 1)));
    TimerLeituras->start();
}

// Makes the first reading after a showing. The window may be gone by the time the callback runs,
// hence the guarded pointer.
void TFormMultiTarifacao::TimerLeiturasTimer() {
    TimerLeituras->stop();
    QPointer<TFormMultiTarifacao> janela(this);
    // Held busy since the showing: ready again once this first reading has ended.
    ExecutarQuandoLivre([janela] {
        if (!janela)
            return;
        // LerMultiTarifacao refuses to run while busy, so the flag set by FormShow has to be
        // lifted first. Only the flag is changed: the buttons stay disabled and the wait cursor
        // stays on, and the reading sets the flag again at once.
        janela->ocupada_ = false;
        janela->LerMultiTarifacao();
    });
}

// The single switch between busy and ready. The cancel button is not touched, so the window can be
// closed while busy; the edit controls also remain usable.
void TFormMultiTarifacao::HabilitarComandos(bool habilitar) {
    ocupada_ = !habilitar;
    plataforma::CursorEspera(!habilitar);
    for (QPushButton* b : {ConfigPeriodoCarregar, ConfigPeriodoSalvarComo, BitBtnLer})
        b->setEnabled(habilitar);
    // The read-only level never programs a device.
    BitBtnAlterar->setEnabled(habilitar && !AcessoRestrito);
}

// Takes a snapshot of the controls in the form the image builder accepts. It reads widgets and
// changes nothing, so it can be called again before each written block.
ConteudoMultiTarifacao TFormMultiTarifacao::Conteudo() const {
    ConteudoMultiTarifacao c;
    c.multiTarifa = CBMultiTarifa->currentIndex();
    c.reservadoC = CBReservadoC->isChecked();
    c.reservadoD = CBReservadoD->isChecked();
    for (int i = 0; i < kHorasMultiTarifacao; ++i)
        c.horas[i] = Horas[i]->time();
    for (int i = 0; i < kFechamentosMultiTarifacao; ++i) {
        c.diaFechamento[i] = DataFechamento[i]->value();
        c.horaFechamento[i] = HoraFechamento[i]->time();
    }
    for (int i = 0; i < kDatasMultiTarifacao; ++i)
        c.datas[i] = {CBAtivo[i]->isChecked(), CBAnual[i]->isChecked(), Data[i]->date()};
    return c;
}

// The counterpart of Conteudo, used for a loaded file. The status labels are left alone, because a
// file describes a programming and not the state of a device.
void TFormMultiTarifacao::Mostrar(const ConteudoMultiTarifacao& c) {
    CBMultiTarifa->setCurrentIndex(c.multiTarifa);
    CBReservadoC->setChecked(c.reservadoC);
    CBReservadoD->setChecked(c.reservadoD);
    for (int i = 0; i < kHorasMultiTarifacao; ++i)
        Horas[i]->setTime(c.horas[i]);
    for (int i = 0; i < kFechamentosMultiTarifacao; ++i) {
        DataFechamento[i]->setValue(c.diaFechamento[i]);
        HoraFechamento[i]->setTime(c.horaFechamento[i]);
    }
    for (int i = 0; i < kDatasMultiTarifacao; ++i) {
        CBAtivo[i]->setChecked(c.datas[i].ativo);
        CBAnual[i]->setChecked(c.datas[i].anual);
        Data[i]->setDate(c.datas[i].data);
    }
}

// Each time takes four bytes, so the four times fill the 16 bytes of the 8 registers read at
// 44011.
void TFormMultiTarifacao::MostrarHoras(const uint8_t* b) {
    for (int i = 0; i < kHorasMultiTarifacao; ++i)
        Horas[i]->setTime(HoraMultiTarifacao(b + 4 * i));
}

// An entry has the day in its first byte, taken as a plain number, and the time after it.
// HoraMultiTarifacao gets the start of the entry, as it does in MostrarHoras. June is index 6, so
// its day is byte 24.
void TFormMultiTarifacao::MostrarFechamentos(const uint8_t* b) {
    for (int i = 0; i < kFechamentosMultiTarifacao; ++i) {
        DataFechamento[i]->setValue(b[4 * i]);
        HoraFechamento[i]->setTime(HoraMultiTarifacao(b + 4 * i));
    }
}

// Shows part of the date list: the buffer counts from its own start, the controls from "primeira".
// This lets the reading bring the 35 entries in three requests.
void TFormMultiTarifacao::MostrarDatas(const uint8_t* b, int primeira, int quantidade) {
    for (int n = 0; n < quantidade; ++n) {
        const DataMultiTarifacao d = DataMultiTarifacaoDe(b + 4 * n);
        const int i = primeira + n;
        CBAtivo[i]->setChecked(d.ativo);
        CBAnual[i]->setChecked(d.anual);
        Data[i]->setDate(d.data);
    }
}

// The two bytes are the high and the low half of one register; decoding gives ready texts for all
// the labels.
void TFormMultiTarifacao::MostrarStatus(uint8_t alto, uint8_t baixo) {
    const StatusMultiTarifacao s = DecodificarStatusMultiTarifacao(alto, baixo);
    LabelStatusArmazenamento->setText(s.armazenamento);
    LabelStatusRTC->setText(s.rtc);
    LabelStatusFeriados->setText(s.feriados);
    LabelStatusFechamento->setText(s.fechamento);
    LabelStatusHorarios->setText(s.horarios);
    LabelStatusFeriadosDsdFds->setText(s.feriadosDsdFds);
    LabelStatusHorarioC->setText(s.horarioC);
    LabelStatusHorarioD->setText(s.horarioD);
}

// Reads flags, times, closings, dates and status in that order, and returns true only if all of
// them arrived. Blocks shown before a failure stay on screen, so after false the controls can mix
// new and earlier values. It returns false at once when the window is busy, without a message.
bool TFormMultiTarifacao::LerMultiTarifacao() {
    if (ocupada_)
        return false;
    QPointer<TFormMultiTarifacao> janela(this);
    HabilitarComandos(false);
    const uint8_t unidade = static_cast<uint8_t>(EnderecoAtual);
    // Each block is shown as it arrives; the first failure ends the reading. A reply with
    // fewer registers than asked counts as failed: its missing part is never shown as zeros.
    auto ler = [&](int registro, int quantidade, uint8_t* buffer, bool entrada) {
        std::fill(buffer, buffer + 2 * quantidade, uint8_t(0));
        const int32_t r = entrada ? LerInputRegisters(unidade, registro, quantidade, buffer, 2 * quantidade)
                                  : LerHoldingRegisters(unidade, registro, quantidade, buffer, 2 * quantidade);
        // Comes before anything else after the request: if the window was destroyed meanwhile, no
        // member may be touched, not even to report the error.
        if (!janela)
            return false;
        if (r == quantidade)
            return true;
        // The window is made ready before the error is shown, and callers just return on false, so
        // the busy state is released exactly here on a failed block.
        HabilitarComandos(true);
        MostrarErro(r < 0 ? r : kSemResposta);
        return false;
    };
    // Sized for the largest request, 32 registers or 64 bytes. A longer block would need a larger
    // buffer.
    uint8_t b[64];
    if (!ler(kRegistroFlagsMT, 1, b, false))
        return false;
    // The flags are in the low byte of the register, which arrives second. A value of 5 means
    // multi-tariff enabled, reserved time C off and D on.
    CBMultiTarifa->setCurrentIndex(b[1] & 1);
    CBReservadoC->setChecked(b[1] & 2);
    CBReservadoD->setChecked(b[1] & 4);
    if (!ler(44011, 8, b, false))
        return false;
    MostrarHoras(b);
    // 26 registers are 52 bytes: 13 closings of four bytes, the general one first.
    if (!ler(44021, 26, b, false))
        return false;
    MostrarFechamentos(b);
    struct Parte {
        int registro, registros, primeira, quantidade;
    };
    // A date takes two registers, so 32 registers hold 16 entries. The blocks follow each other,
    // 44051 + 32 = 44083 and 44083 + 32 = 44115, and 16 + 16 + 3 gives the 35 entries.
    for (const Parte p : {Parte{44051, 32, 0, 16}, Parte{44083, 32, 16, 16}, Parte{44115, 6, 32, 3}}) {
        if (!ler(p.registro, p.registros, b, false))
            return false;
        MostrarDatas(b, p.primeira, p.quantidade);
    }
    // The status is an input register, unlike the table, and its number depends on the model.
    if (!ler(RegistroStatusMultiTarifacao(ModeloAtual), 1, b, true))
        return false;
    MostrarStatus(b[0], b[1]);
    HabilitarComandos(true);
    return true;
}

// Reads the table and then looks up the unit id by serial number. The lookup is also made after a
// failed reading, since a wrong unit id may be what made it fail.
void TFormMultiTarifacao::BitBtnLerClick() {
    QPointer<TFormMultiTarifacao> janela(this);
    ExecutarQuandoLivre([janela] {
        if (!janela || janela->ocupada_)
            return;
        // Noted before the reading starts, because the current device can change while requests
        // are running.
        const IdentidadeDispositivo lido = DispositivoAtual().Identidade();
        const bool lida = janela->LerMultiTarifacao();
        // The unit id is learnt of the device the window read, only while it is still the
        // current one.
        if (!janela || DispositivoAtual().Identidade() != lido)
            return;
        const int32_t endereco = LerEnderecoPorSerie(static_cast<uint32_t>(lido.serie));
        // Only a unit id a device answers at replaces the current one: an error code or the
        // broadcast address would misdirect every later request.
        if (!janela || !EnderecoIndividual(endereco))
            return;
        AtualizarAtual([endereco](Dispositivo& d) { d.Endereco = endereco; });
        // A reading that failed has been reported: it is not announced as concluded.
        if (lida)
            plataforma::Mensagem(janela, QStringLiteral("Aviso"), QStringLiteral("Leitura Concluída!"),
                             plataforma::Icone::Informacao);
    }, BitBtnLer);
}

// Writes the contents of the window to the device and restarts it. The access level is checked at
// the click and again when the callback runs, as it may have changed in between.
void TFormMultiTarifacao::BitBtnAlterarClick() {
    if (AcessoRestrito)
        return;
    QPointer<TFormMultiTarifacao> janela(this);
    ExecutarQuandoLivre([janela] {
        if (!janela || janela->ocupada_ || AcessoRestrito)
            return;
        janela->HabilitarComandos(false);
        // The whole table is written and its outcome told, whatever is clicked meanwhile.
        const EscritaConfirmada escrita(janela);
        const uint8_t unidade = static_cast<uint8_t>(EnderecoAtual);
        int32_t r = kFeito;
        {
            const ImagemMultiTarifacaoBytes img = MontarImagemMultiTarifacao(janela->Conteudo());
            // The flags go first, in the low byte with the high byte zero, the same place
            // LerMultiTarifacao takes them from. The image is built just for this write and then
            // discarded.
            const uint8_t flags[2] = {0, img[0]};
            r = EscreverRegisters(unidade, kRegistroFlagsMT, 1, flags);
        }
        // The first refused block ends the loop, and r keeps its error for the message below.
        // Blocks written before it are not undone, so the device then holds part of the new table.
        for (size_t i = 0; r == kFeito && i < kBlocosMultiTarifacao.size(); ++i) {
            if (!janela)
                return;
            // Each block from the controls as they are just before its write.
            const ImagemMultiTarifacaoBytes img = MontarImagemMultiTarifacao(janela->Conteudo());
            const BlocoMultiTarifacao& b = kBlocosMultiTarifacao[i];
            r = EscreverRegisters(unidade, b.registro, b.registros, &img[b.byte]);
        }
        if (!janela)
            return;
        // On failure the restart is left out and the commands are released before the message, so
        // the user can try again.
        if (r != kFeito) {
            janela->HabilitarComandos(true);
            MostrarErro(r);
            return;
        }
        // The restart makes the device take the new table; its result is not looked at.
        EscreverCoil(unidade, kCoilReiniciar, 0);
        // Gives the device a second to restart before the connection is opened again; reconnecting
        // sooner could find it not yet answering.
        plataforma::Esperar(kPausaAposReiniciar);
        ReconectarSocket();
        if (!janela)
            return;
        plataforma::Mensagem(janela, QStringLiteral("Aviso"), QStringLiteral("Dispositivo alterado!"),
                             plataforma::Icone::Informacao);
        janela->HabilitarComandos(true);
    }, BitBtnAlterar);
}

// Saves what the window shows, which may differ from what the device holds. The window is busy
// while the file dialog is open, so no reading can change the controls meanwhile; an empty path
// means the choice was cancelled.
void TFormMultiTarifacao::ConfigPeriodoSalvarComoClick() {
    if (ocupada_)
        return;
    HabilitarComandos(false);
    const QString caminho = EscolherArquivoGravacaoProgramacao(this);
    if (caminho.isEmpty()) {
        HabilitarComandos(true);
        return;
    }
    // Built after the file has been chosen, so it holds the contents at the moment of saving. The
    // bytes are those that programming writes, so a file and a device receive the same table.
    const ImagemMultiTarifacaoBytes img = MontarImagemMultiTarifacao(Conteudo());
    const ResultadoGravacaoProgramacao r =
        GravarArquivoProgramacao(caminho, img.data(), kBytesMultiTarifacao, kSpanCrcMultiTarifacao);
    HabilitarComandos(true);
    InformarGravacaoProgramacao(this, r);
}

// Fills the controls from a file and sends nothing: the device changes only when the user then
// programs it.
void TFormMultiTarifacao::ConfigPeriodoCarregarClick() {
    if (ocupada_)
        return;
    HabilitarComandos(false);
    const QString caminho = EscolherArquivoLeituraProgramacao(this, QStringLiteral("Carregar Programa"));
    if (caminho.isEmpty()) {
        HabilitarComandos(true);
        return;
    }
    // Two bytes longer than the table, for the reader's use; just the table part is copied into
    // the image below.
    uint8_t valores[kBytesMultiTarifacao + 2] = {};
    const ResultadoLeituraProgramacao r =
        LerArquivoProgramacao(caminho, kBytesMultiTarifacao, kSpanCrcMultiTarifacao, valores);
    // The helper reports the failure itself and returns false. Leaving here, before Mostrar, keeps
    // the controls as they were when a file is unreadable, short or corrupt.
    if (!InformarFalhaLeituraProgramacao(this, r, Legendas())) {
        HabilitarComandos(true);
        return;
    }
    ImagemMultiTarifacaoBytes img{};
    std::copy(valores, valores + kBytesMultiTarifacao, img.begin());
    Mostrar(DecodificarMultiTarifacao(img));
    InformarArquivoCarregado(this, Legendas());
    HabilitarComandos(true);
}

void TFormMultiTarifacao::BitBtnCancelarClick() { reject(); }

// Common end for accepting, rejecting and closing. The timer is stopped first, so a first reading
// still waiting cannot start on a window that is being closed.
void TFormMultiTarifacao::done(int resultado) {
    TimerLeituras->stop();
    FormClose();
    QDialog::done(resultado);
}

// Releases the busy state even if an operation was under way, so the wait cursor does not outlive
// the window and the next opening starts from a ready state.
void TFormMultiTarifacao::FormClose() {
    cadastro::Reabrir(Medidor(), NSerieAtual);
    EstadoLeitura = kLeituraSair;
    HabilitarComandos(true);
}

#include "moc_MultiTarifacao.cpp"
