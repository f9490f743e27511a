/*
 * Runs the dialog that reads a Lumbra Solar device's consumption and programs its settings through
 * Modbus registers and coils. Showing the window blanks the settings and queues
 * LeConfiguracaoSolar, which unlocks them once the device has answered; a timer then refreshes the
 * readings while their tab is in front. Button actions pass through Comando into pendentes_, and
 * ocupada_ keeps them and the timer's polling from overlapping. Programming depends on that
 * earlier read: the ratio block also holds KE and TI, which have no field here and are written
 * back from relacoesLidas_. The device is addressed through the shared EnderecoAtual, and the free
 * functions at the top convert between the screen's values and the register bytes.
 */
#include "reading/Solar.h"

#include "core/CampoRelacao.h"
#include "core/Cfg.h"
#include "core/Conexao.h"
#include "core/DispositivoAtual.h"
#include "core/Geral.h"
#include "core/Password.h"
#include "core/Principal.h"
#include "core/Requisicoes.h"
#include "deviceview/LeiturasVisao.h"
#include "platform/Controles.h"
#include "platform/Dialogos.h"
#include "platform/Eventos.h"
#include "platform/Tempo.h"
#include "reading/PomekLer.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

plataforma::Instancia<TFormSolar> FormSolar;
// Last mode applied by AplicarModo, 1 for manual. LeLeiturasSolar falls back on it when the mode
// register gives no answer.
uint8_t ModoManualSolar = 0;

namespace {

// Appends the IEEE 754 bits lowest byte first, whatever the host's byte order: 1.0f is 0x3F800000
// and goes out as 00 00 80 3F.
void AnexarFloat(QByteArray& b, float valor) {
    const uint32_t bits = std::bit_cast<uint32_t>(valor);
    for (int i = 0; i < 4; ++i)
        b.append(char((bits >> (8 * i)) & 0xFF));
}

// TL codes by combo position. The order must match the items added to ComboBoxTL in the
// constructor, since only the index links the two.
constexpr int kTiposLigacao[] = {0, 1, 2, 48, 49};

// Looked up again at each call, so the record follows whatever device EnderecoAtual names at that
// moment.
const RegistroDispositivo& Registro() { return RegistroDisp(EnderecoAtual); }

QString Valor3(const uint8_t* p) { return TextoDecimal(LerFloat(p), 3); }

// A number typed with either decimal separator; none when the text is not one.
std::optional<double> Numero(const QString& texto) {
    bool ok = false;
    const double v = QLocale().toDouble(NormalizarDecimal(texto.trimmed()), &ok);
    // A NaN must stop here: it compares false with everything, so it would pass range tests such
    // as "less than 0 or above the maximum" in ProgramaSolar.
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

// Beeps, shows the error and then puts the focus on the field at fault. Pass a null campo when the
// refusal concerns no particular field.
void Recusar(QWidget* pai, QWidget* campo, const QString& texto) {
    plataforma::Bip();
    plataforma::Mensagem(pai, QStringLiteral("Atenção"), texto, plataforma::Icone::Erro);
    if (campo)
        campo->setFocus();
}

// A group box holding one row of controls.
QGroupBox* Grupo(QWidget* pai, const QString& titulo, std::initializer_list<QWidget*> controles) {
    auto* g = new QGroupBox(titulo, pai);
    auto* l = new QHBoxLayout(g);
    // The controls arrive built on the tab page, so they are moved under the group box that lays
    // them out.
    for (QWidget* c : controles) {
        c->setParent(g);
        l->addWidget(c);
    }
    l->addStretch();
    return g;
}

QLineEdit* CampoLeitura(QWidget* pai, QLineEdit*& membro, const char* nome) {
    auto* e = plataforma::Controle(pai, membro, nome);
    e->setReadOnly(true);
    e->setAlignment(Qt::AlignRight);
    e->setFixedWidth(110);
    return e;
}

QLabel* Rotulo(QWidget* pai, const QString& texto) { return new QLabel(texto, pai); }

} // namespace

// Builds the 12 bytes of the six registers at 43301: mode, start day, hysteresis and delay in one
// byte each, then the power limit in watts at offset 4 and the energy limit in kWh at offset 8.
// Manual, day 5, hysteresis 2 and delay 10 start the block with 01 05 02 0A.
// LerBlocoConfiguracaoSolar must keep the same layout.
QByteArray BlocoConfiguracaoSolar(const ConfiguracaoSolar& c) {
    QByteArray b;
    b.append(char(c.manual ? 1 : 0));
    b.append(char(c.diaInicioCiclo));
    b.append(char(c.histerese));
    // One byte per value, so ProgramaSolar checks the ranges first. The largest accepted delay,
    // 240, goes out as F0 and reads back as 240 because the reader takes unsigned bytes.
    b.append(char(c.atraso));
    AnexarFloat(b, c.limitePotenciaW);
    AnexarFloat(b, c.limiteEnergiaKWh);
    return b;
}

// Inverse of BlocoConfiguracaoSolar; b must hold at least 12 bytes. Only bit 0 of the first byte
// decides the mode, so 03 still means manual. Nothing is range checked here.
ConfiguracaoSolar LerBlocoConfiguracaoSolar(const uint8_t* b) {
    ConfiguracaoSolar c;
    c.manual = b[0] & 1;
    c.diaInicioCiclo = b[1];
    c.histerese = b[2];
    c.atraso = b[3];
    c.limitePotenciaW = LerFloat(b + 4);
    c.limiteEnergiaKWh = LerFloat(b + 8);
    return c;
}

// Builds the 12 bytes of the six registers at 40001: TP at offset 0, TC at 4, KE at 8, TL at 10
// and TI at 11. LeConfiguracaoSolar and ProgramaSolar pick bytes out of the device's answer by
// these same offsets.
QByteArray BlocoRelacoesSolar(float tp, float tc, int ke, int tl, int ti) {
    QByteArray b;
    AnexarFloat(b, tp);
    AnexarFloat(b, tc);
    // KE takes two bytes, low one first: 300 is 0x012C and is stored as 2C 01.
    b.append(char(ke & 0xFF)).append(char((ke >> 8) & 0xFF));
    b.append(char(tl & 0xFF)).append(char(ti & 0xFF));
    return b;
}

// An index outside the list, such as the -1 of a combo with no selection, gives code 0.
int TipoLigacaoItemSolar(int item) { return item >= 0 && item < 5 ? kTiposLigacao[item] : 0; }

// Reverse lookup: code 48 gives item 3, while a code not in the table gives -1, which callers must
// test before selecting an item.
int ItemTipoLigacaoSolar(int tl) {
    for (int i = 0; i < 5; ++i)
        if (kTiposLigacao[i] == tl)
            return i;
    return -1;
}

// Builds both tabs and the footer, then connects the signals. The spin boxes get their start
// values before their change handlers are connected, so no handler runs on a half-built window. No
// device is contacted here; that begins in FormShow.
TFormSolar::TFormSolar(QWidget* parent) : QDialog(parent) {
    using plataforma::Controle;
    setObjectName(QStringLiteral("FormSolar"));
    setWindowTitle(QStringLiteral("Solar"));

    auto* raiz = new QVBoxLayout(this);
    Controle(this, PageControl, "PageControl");
    raiz->addWidget(PageControl);

    // Readings.
    Controle(this, TabSheetLeitura, "TabSheetLeitura");
    auto* leitura = new QGridLayout(TabSheetLeitura);
    {
        auto* tensoes = new QWidget(TabSheetLeitura);
        auto* l = new QHBoxLayout(tensoes);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(Controle(tensoes, LabelDescU0, "LabelDescU0", QStringLiteral("U0: ")));
        l->addWidget(CampoLeitura(tensoes, EditUFN0, "EditUFN0"));
        l->addWidget(Controle(tensoes, LabelUFN0, "LabelUFN0", QStringLiteral("V")));
        l->addSpacing(24);
        l->addWidget(Controle(tensoes, LabelU3, "LabelU3", QStringLiteral("U3: ")));
        l->addWidget(CampoLeitura(tensoes, EditU3, "EditU3"));
        l->addWidget(Controle(tensoes, Label11, "Label11", QStringLiteral("V")));
        l->addStretch();
        leitura->addWidget(tensoes, 0, 0, 1, 2);
    }
    // Makes a new label at each call, because a widget can sit in only one layout at a time.
    const auto kwh = [](QWidget* pai) { return Rotulo(pai, QStringLiteral("kWh")); };
    QWidget* t = TabSheetLeitura;
    leitura->addWidget(Grupo(t, QStringLiteral("Consumo de Energia do Mês Atual "),
                             {CampoLeitura(t, EditConsumo, "EditConsumo"), kwh(t)}),
                       1, 0);
    leitura->addWidget(Grupo(t, QStringLiteral("Consumo Médio Diário do Ciclo Atual "),
                             {CampoLeitura(t, EditConsumoMedioMesAtual, "EditConsumoMedioMesAtual"), kwh(t)}),
                       1, 1);
    {
        auto* g = new QGroupBox(QStringLiteral("Consumo Mensal dos Últimos 3 Ciclos "), t);
        auto* l = new QGridLayout(g);
        // Addresses of the members, so that CampoLeitura can fill each pointer through its
        // reference parameter inside the loop.
        QLineEdit** ciclos[] = {&EditCiclo1, &EditCiclo2, &EditCiclo3};
        const char* nomes[] = {"EditCiclo1", "EditCiclo2", "EditCiclo3"};
        for (int i = 0; i < 3; ++i) {
            l->addWidget(Rotulo(g, QStringLiteral("Ciclo %1 ").arg(i + 1)), i, 0);
            l->addWidget(CampoLeitura(g, *ciclos[i], nomes[i]), i, 1);
            l->addWidget(kwh(g), i, 2);
        }
        l->setColumnStretch(3, 1);
        // Spans rows 2 and 3, beside the two single-row boxes placed in column 1.
        leitura->addWidget(g, 2, 0, 2, 1);
    }
    leitura->addWidget(Grupo(t, QStringLiteral("Consumo Médios dos Últimos 3 Ciclos "),
                             {CampoLeitura(t, EditConsumoMedio3Ciclos, "EditConsumoMedio3Ciclos"), kwh(t)}),
                       2, 1);
    leitura->addWidget(Grupo(t, QStringLiteral("Tempo para Finalizar o Ciclo Atual "),
                             {CampoLeitura(t, EditTempoFinalizarCicloAtual, "EditTempoFinalizarCicloAtual"),
                              Rotulo(t, QStringLiteral("Dias"))}),
                       3, 1);
    leitura->addWidget(Grupo(t, QStringLiteral("Consumo Restante para Atingir o Limite Mensal "),
                             {CampoLeitura(t, EditConsumoRestanteLimiteMensal, "EditConsumoRestanteLimiteMensal"),
                              kwh(t)}),
                       4, 0);
    {
        auto* botoes = new QWidget(t);
        auto* l = new QHBoxLayout(botoes);
        l->addWidget(Controle(botoes, ButtonLigarCarga, "ButtonLigarCarga", QStringLiteral("Ligar Carga")));
        l->addWidget(Controle(botoes, ButtonDesligarCarga, "ButtonDesligarCarga", QStringLiteral("Desligar Carga")));
        leitura->addWidget(botoes, 4, 1);
    }
    leitura->setRowStretch(5, 1);

    // Settings.
    Controle(this, TabSheetConfig, "TabSheetConfig");
    QWidget* c = TabSheetConfig;
    auto* config = new QGridLayout(c);
    const auto spin = [c](QSpinBox*& membro, const char* nome, int inicio) {
        auto* s = plataforma::Controle(c, membro, nome);
        // Wide range: the change handlers bring a typed value back into the field's limits.
        s->setRange(-999, 999);
        s->setValue(inicio);
        s->setFixedWidth(70);
        return s;
    };
    config->addWidget(Grupo(c, QStringLiteral("Dia de Início do Ciclo "),
                            {Rotulo(c, QStringLiteral("Dia:")), spin(CSpinEditIniciodeDiclo, "CSpinEditIniciodeDiclo", 1)}),
                      0, 0);
    const auto limite = [c](QLineEdit*& membro, const char* nome) {
        auto* e = plataforma::Controle(c, membro, nome);
        e->setAlignment(Qt::AlignRight);
        e->setFixedWidth(110);
        return e;
    };
    config->addWidget(Grupo(c, QStringLiteral("Limite de Consumo "),
                            {limite(EditLimiteEnergia, "EditLimiteEnergia"), Rotulo(c, QStringLiteral("kWh/Mês"))}),
                      0, 1);
    config->addWidget(Grupo(c, QStringLiteral("Limite de Potência "),
                            {limite(EditLimitePotencia, "EditLimitePotencia"), Rotulo(c, QStringLiteral("kW"))}),
                      1, 0);
    config->addWidget(Grupo(c, QStringLiteral("Tempo para Desligamento após Sobrecarga "),
                            {spin(CSpinEditTempoDesligamento, "CSpinEditTempoDesligamento", 2),
                             Rotulo(c, QStringLiteral("Segundos"))}),
                      1, 1);
    config->addWidget(Grupo(c, QStringLiteral("Histerese "), {spin(CSpinEdit3, "CSpinEdit3", 2), Rotulo(c, QStringLiteral("%"))}),
                      2, 0);
    config->addWidget(Grupo(c, QStringLiteral("Modo de Operação "),
                            {Controle(c, RadioButtonAuto, "RadioButtonAuto", QStringLiteral("Automático")),
                             Controle(c, RadioButtonManual, "RadioButtonManual", QStringLiteral("Manual"))}),
                      2, 1);
    RadioButtonAuto->setChecked(true);
    {
        auto* g = new QGroupBox(QStringLiteral("Parâmetros  "), c);
        auto* l = new QGridLayout(g);
        l->addWidget(Rotulo(g, QStringLiteral("Transformador de Potencial (TP):")), 0, 0);
        l->addWidget(limite(EditTP, "EditTP"), 0, 1);
        l->addWidget(Rotulo(g, QStringLiteral("Transformador de Corrente (TC):")), 1, 0);
        l->addWidget(limite(EditTC, "EditTC"), 1, 1);
        l->addWidget(Rotulo(g, QStringLiteral("Tipo de Ligação (TL):")), 2, 0);
        l->addWidget(Controle(g, ComboBoxTL, "ComboBoxTL"), 2, 1);
        l->setColumnStretch(2, 1);
        // Start texts only: LeConfiguracaoSolar clears both fields before asking the device for
        // its own ratios.
        EditTP->setText(QStringLiteral("1,000"));
        EditTC->setText(QStringLiteral("10,000"));
        // Same order as kTiposLigacao: the fourth item, index 3, stands for code 48. Adding or
        // moving an item here means changing that table too.
        ComboBoxTL->addItems({QStringLiteral("00 - Trifásico Estrela"), QStringLiteral("01 - Bifásico"),
                              QStringLiteral("02 - Monofásico"), QStringLiteral("48 - Trifásico Delta"),
                              QStringLiteral("49 - Trifásico Delta")});
        config->addWidget(g, 3, 0, 1, 2);
    }
    config->setRowStretch(4, 1);

    PageControl->addTab(TabSheetLeitura, QStringLiteral("Leituras dos Parâmetros"));
    PageControl->addTab(TabSheetConfig, QStringLiteral("Configurações dos Parâmetros"));
    // With the settings tab in front, Timer1Timer skips its ticks until the user turns to the
    // readings.
    PageControl->setCurrentWidget(TabSheetConfig);

    auto* rodape = new QHBoxLayout;
    rodape->addStretch();
    Controle(this, SpeedButtonAlterar, "SpeedButtonAlterar", QStringLiteral("Alterar"));
    SpeedButtonAlterar->setToolTip(QStringLiteral("Programa os eventos diários do dispositivo selecionado."));
    Controle(this, Zerar, "Zerar", QStringLiteral("Zerar"));
    Controle(this, SpeedButtonFechar, "SpeedButtonFechar", QStringLiteral("Fechar"));
    SpeedButtonFechar->setToolTip(
        QStringLiteral("Fecha o módulo de programação de eventos diários sem alterar os dispositivos."));
    for (QWidget* b : {static_cast<QWidget*>(SpeedButtonAlterar), static_cast<QWidget*>(Zerar),
                       static_cast<QWidget*>(SpeedButtonFechar)}) {
        b->setMinimumSize(90, 28);
        rodape->addWidget(b);
    }
    raiz->addLayout(rodape);

    // Ticks every second once FormShow starts it; FormClose stops it.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TFormSolar::Timer1Timer);
    connect(SpeedButtonAlterar, &QToolButton::clicked, this, &TFormSolar::SpeedButtonAlterarClick);
    connect(SpeedButtonFechar, &QToolButton::clicked, this, &TFormSolar::SpeedButtonFecharClick);
    connect(Zerar, &QPushButton::clicked, this, &TFormSolar::ZerarClick);
    connect(ButtonLigarCarga, &QPushButton::clicked, this, &TFormSolar::ButtonLigarCargaClick);
    connect(ButtonDesligarCarga, &QPushButton::clicked, this, &TFormSolar::ButtonDesligarCargaClick);
    connect(CSpinEditIniciodeDiclo, &QSpinBox::valueChanged, this, &TFormSolar::CSpinEditIniciodeDicloChange);
    connect(CSpinEditTempoDesligamento, &QSpinBox::valueChanged, this, &TFormSolar::CSpinEditTempoDesligamentoChange);
    connect(CSpinEdit3, &QSpinBox::valueChanged, this, &TFormSolar::CSpinEdit3Change);
    // Sized now, with every reading shown, rather than by whatever the first opening shows.
    adjustSize();
}

// The controls and Timer1 are children in Qt's object tree, which deletes them with the window.
TFormSolar::~TFormSolar() = default;

// ---- Showing and closing -----------------------------------------------------------------------

void TFormSolar::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    FormShow();
}

// Closing through the window frame and through the "Fechar" button both arrive here, so FormClose
// runs either way.
void TFormSolar::closeEvent(QCloseEvent* e) {
    FormClose();
    QDialog::closeEvent(e);
}

// Returns the window to an unread state before queuing the read. If the device does not answer,
// the settings stay blank and locked instead of showing another device's values.
void TFormSolar::FormShow() {
    // The read-only login sees the readings only.
    Zerar->setEnabled(AcessoRestrito == 0);
    // Automatic, the load buttons greyed, until this device tells its mode: the mode an
    // earlier showing read was another device's, and so were its settings.
    AplicarModo(false);
    MostrarConfiguracao(false);
    // Kept from an earlier showing, these bytes would make ProgramaSolar write another device's KE
    // and TI into this one.
    relacoesLidas_.reset();
    Timer1->start();
    Comando([this] { LeConfiguracaoSolar(); });
}

// Locks or unlocks the settings and records in configuracaoLida_ whether they came from the
// device. With lida false the fields are also emptied; with lida true their contents are left
// alone, so the caller fills them first.
void TFormSolar::MostrarConfiguracao(bool lida) {
    configuracaoLida_ = lida;
    QSpinBox* const spins[] = {CSpinEditIniciodeDiclo, CSpinEditTempoDesligamento, CSpinEdit3};
    QLineEdit* const limites[] = {EditLimiteEnergia, EditLimitePotencia};
    if (!lida) {
        // The start values underneath, none of them shown.
        const int inicio[] = {1, 2, 2};
        for (int i = 0; i < 3; ++i) {
            // The value is set before the text is cleared, because setValue writes the number back
            // into the box.
            spins[i]->setValue(inicio[i]);
            spins[i]->clear();
        }
        for (QLineEdit* e : limites)
            e->clear();
    }
    for (QSpinBox* s : spins)
        s->setEnabled(lida);
    for (QLineEdit* e : limites)
        e->setEnabled(lida);
    // Reading the settings is not enough to allow programming: the restricted login keeps the
    // button disabled.
    SpeedButtonAlterar->setEnabled(lida && AcessoRestrito == 0);
}

// Guard for the programming path: without it, the start values hidden under the blank fields could
// be written to the device as if the user had chosen them.
bool TFormSolar::ConfiguracaoLida() {
    if (configuracaoLida_)
        return true;
    Recusar(this, nullptr,
            QStringLiteral("As configurações deste dispositivo não foram lidas!\nNada foi enviado ao dispositivo."));
    return false;
}

// Stops the polling and tells FormPomekLer, if that window exists, that this one has closed.
void TFormSolar::FormClose() {
    Timer1->stop();
    if (FormPomekLer)
        FormPomekLer->SolarFechado();
}

void TFormSolar::SpeedButtonFecharClick() {
    Timer1->stop();
    close();
}

// ---- Spin limits -------------------------------------------------------------------------------

void TFormSolar::CSpinEditIniciodeDicloChange() {
    // Setting the value inside its own change handler fires the signal once more when the value
    // changes: 45 becomes 31, the second call finds 31 already in range, and the chain ends
    // because an equal value emits nothing.
    CSpinEditIniciodeDiclo->setValue(std::clamp(CSpinEditIniciodeDiclo->value(), 1, 31));
}

void TFormSolar::CSpinEditTempoDesligamentoChange() {
    // The upper limit of 240 also keeps the delay within the single byte it has in the settings
    // block.
    CSpinEditTempoDesligamento->setValue(std::clamp(CSpinEditTempoDesligamento->value(), 0, 240));
}

void TFormSolar::CSpinEdit3Change() { CSpinEdit3->setValue(std::clamp(CSpinEdit3->value(), 0, 10)); }

// ---- One operation at a time -------------------------------------------------------------------

void TFormSolar::Comando(std::function<void()> acao) {
    // The action may run later, after the window has been destroyed; the guarded pointer then
    // reads null and the action is dropped. Otherwise it joins pendentes_ and runs in order of
    // arrival.
    QPointer<TFormSolar> janela(this);
    // Queued here only once it may run, so that a dropped click leaves nothing behind; the
    // button clicked, when it is a click, is judged as it would run.
    ExecutarQuandoLivre(
        [janela, acao = std::move(acao)] {
            if (!janela)
                return;
            janela->pendentes_.push_back(acao);
            janela->ExecutarPendentes();
        },
        sender());
}

// Runs the queue first in, first out. The loop tests the queue again after each action, so one
// added while another is running is served in the same pass.
void TFormSolar::ExecutarPendentes() {
    // A command queued while this window's own operation waits runs when that one ends.
    if (ocupada_)
        return;
    ocupada_ = true;
    while (!pendentes_.empty()) {
        // Taken out of the queue before it runs, since the action can process events that append
        // new entries to the deque.
        const std::function<void()> acao = std::move(pendentes_.front());
        pendentes_.pop_front();
        acao();
    }
    ocupada_ = false;
}

void TFormSolar::Timer1Timer() {
    // A tick while any request is in progress is skipped.
    if (ocupada_ || RequisicaoEmAndamento() || !isVisible() || PageControl->currentWidget() != TabSheetLeitura)
        return;
    // Marks the window busy during the reading, which processes events: a click handled meanwhile
    // is queued rather than started in the middle of it.
    ocupada_ = true;
    LeLeiturasSolar();
    ocupada_ = false;
    // Actions queued during the reading found ocupada_ set and were left waiting. An empty command
    // sends the queue through the usual gate again, and it then runs them all.
    if (!pendentes_.empty())
        Comando([] {});
}

// ---- Readings ----------------------------------------------------------------------------------

void TFormSolar::AplicarModo(bool manual) {
    // Keeps the radio buttons, ModoManualSolar and the load buttons in step. The load can be
    // switched by hand only in manual mode and with an unrestricted login.
    RadioButtonManual->setChecked(manual);
    RadioButtonAuto->setChecked(!manual);
    ModoManualSolar = manual ? 1 : 0;
    const bool pode = manual && AcessoRestrito == 0;
    ButtonLigarCarga->setEnabled(pode);
    ButtonDesligarCarga->setEnabled(pode);
}

// One polling pass over the current device. The float order is asked for first, before any
// measured value. Each later request stands alone: one that fails leaves its field with the
// previous text and the pass goes on.
void TFormSolar::LeLeiturasSolar() {
    const auto u = static_cast<uint8_t>(EnderecoAtual);
    uint8_t b[64] = {};
    const bool ordemLida = LerHoldingRegisters(u, 42901, 1, b, sizeof b) == 1;
    plataforma::ProcessarEventos();
    // Set to 85 only when the answer is exactly 32 10 in hexadecimal. A failed read gives 0 here
    // but leaves OrdemFloat as it was.
    SemReordenar = ordemLida && b[0] == 0x32 && b[1] == 0x10 ? 85 : 0;
    if (ordemLida) {
        OrdemFloat[0] = b[0];
        OrdemFloat[1] = b[1];
    }

    // Reads one voltage of two registers and puts the value and its unit on screen. It returns
    // false without touching either control when the answer is incomplete.
    const auto tensao = [&](int registro, QLineEdit* edit, QLabel* unidade) {
        std::memset(b, 0, sizeof b);
        if (LerInputRegisters(u, registro, 2, b, sizeof b) != 2)
            return false;
        QString mostrada;
        // Joined lowest byte first: 00 00 DC 42 becomes 0x42DC0000, the float 110.0.
        const uint32_t bits = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
        edit->setText(FormatarGrandeza(bits, QStringLiteral("V"), mostrada));
        // FormatarGrandeza fills mostrada with the unit it chose, so the label must be set after
        // that call.
        unidade->setText(mostrada);
        return true;
    };
    // The connection type decides which voltages exist. Codes 0, 48 and 49 show one value as U0; 1
    // and 2 show U1, and code 1 adds U3. Any other code leaves the row alone, and the row is
    // rearranged only after its first voltage has been read.
    const int tl = Registro().TipoLigacao;
    if (tl == 0 || tl == 48 || tl == 49) {
        if (tensao(30003, EditUFN0, LabelUFN0)) {
            for (QWidget* w : {static_cast<QWidget*>(LabelU3), static_cast<QWidget*>(EditU3), static_cast<QWidget*>(Label11)})
                w->hide();
            LabelDescU0->setText(QStringLiteral("U0:"));
        }
    } else if (tl == 1 || tl == 2) {
        if (tensao(30011, EditUFN0, LabelUFN0)) {
            for (QWidget* w : {static_cast<QWidget*>(LabelU3), static_cast<QWidget*>(EditU3), static_cast<QWidget*>(Label11)})
                w->setVisible(tl == 1);
            if (tl == 1)
                tensao(30015, EditU3, Label11);
            LabelDescU0->setText(QStringLiteral("U1:"));
        }
    }

    // Start register, register count and target fields of each consumption reading. A float takes
    // two registers, so the count must be twice the number of fields listed.
    const struct {
        int registro, quantidade;
        QLineEdit* edits[3];
    } consumos[] = {
        {39601, 2, {EditConsumo}},
        {39607, 2, {EditConsumoMedioMesAtual}},
        {39605, 2, {EditConsumoRestanteLimiteMensal}},
        {39611, 6, {EditCiclo1, EditCiclo2, EditCiclo3}},
        {39609, 2, {EditConsumoMedio3Ciclos}},
    };
    for (const auto& v : consumos) {
        std::memset(b, 0, sizeof b);
        if (LerInputRegisters(u, v.registro, v.quantidade, b, sizeof b) != v.quantidade)
            continue;
        // Six registers give three floats, at offsets 0, 4 and 8, for the three cycles.
        for (int i = 0; i < v.quantidade / 2; ++i)
            v.edits[i]->setText(Valor3(b + 4 * i));
    }

    std::memset(b, 0, sizeof b);
    // The mode is read at every pass, so a change made at the device reaches the radio buttons and
    // load buttons. Without an answer the last known mode is applied again.
    if (LerHoldingRegisters(u, 43301, 1, b, sizeof b) == 1)
        AplicarModo(b[0] & 1);
    else
        AplicarModo(ModoManualSolar == 1);

    std::memset(b, 0, sizeof b);
    // The byte is shown by its two hexadecimal digits, not converted to decimal: 0x15 appears as
    // 15 and 0x07 as 07.
    if (LerInputRegisters(u, 39703, 1, b, sizeof b) == 1)
        EditTempoFinalizarCicloAtual->setText(QStringLiteral("%1").arg(b[0], 2, 16, QLatin1Char('0')).toUpper());
}

std::optional<int> TFormSolar::UnidadeAtual() {
    // Unit 0 would be a broadcast to every device on the line.
    if (!EnderecoIndividual(EnderecoAtual))
        return std::nullopt;
    return EnderecoAtual;
}

// Refuses with a message when the selected device is another model. Callers ask when the command
// runs, not when it was clicked, as the selection may have changed in between.
bool TFormSolar::DispositivoSolar() {
    if (DispositivoAtualSolar())
        return true;
    Recusar(this, nullptr,
            QStringLiteral("O dispositivo selecionado não é um Lumbra Solar!\nNada foi enviado ao dispositivo."));
    return false;
}

// Stores the raw 12 bytes only when all six registers arrive; a shorter answer returns false and
// leaves relacoesLidas_ unchanged.
bool TFormSolar::LerRelacoesDispositivo(int unidade) {
    uint8_t b[32] = {};
    if (LerHoldingRegisters(static_cast<uint8_t>(unidade), 40001, 6, b, sizeof b) != 6)
        return false;
    relacoesLidas_ = QByteArray(reinterpret_cast<const char*>(b), 12);
    return true;
}

void TFormSolar::LeConfiguracaoSolar() {
    // TP, TC and the connection type are the meter's own: "Alterar" writes them back. Unread,
    // TP and TC stay empty, and "Alterar" refuses them; read but not shown as they are (their
    // text would give another value back), they stay empty too, and "Alterar" asks for them.
    EditTP->clear();
    EditTC->clear();
    tpNaoMostrado_ = tcNaoMostrado_ = false;
    // The registered connection type is selected first; the device's own code, when it can be
    // read, replaces it below. An unknown code keeps the current selection.
    if (const int item = ItemTipoLigacaoSolar(Registro().TipoLigacao); item >= 0)
        ComboBoxTL->setCurrentIndex(item);
    const std::optional<int> unidade = UnidadeAtual();
    if (!unidade)
        return;
    if (LerRelacoesDispositivo(*unidade)) {
        const auto* lidas = reinterpret_cast<const uint8_t*>(relacoesLidas_->constData());
        EditTP->setText(TextoRelacao(LerFloat(lidas)));
        EditTC->setText(TextoRelacao(LerFloat(lidas + 4)));
        // An empty text after a successful read means the ratio could not be shown faithfully. The
        // flag lets ValidaRelacoesSolar ask for the value instead of calling it invalid.
        tpNaoMostrado_ = EditTP->text().isEmpty();
        tcNaoMostrado_ = EditTC->text().isEmpty();
        // Byte 10 of the ratio block is the TL code.
        if (const int item = ItemTipoLigacaoSolar(lidas[10]); item >= 0)
            ComboBoxTL->setCurrentIndex(item);
    }
    uint8_t b[32] = {};
    // Without an answer the method ends before MostrarConfiguracao(true), so the settings stay
    // blank and "Alterar" stays disabled.
    if (LerHoldingRegisters(static_cast<uint8_t>(*unidade), 43301, 6, b, sizeof b) <= 0)
        return;
    const ConfiguracaoSolar cfg = LerBlocoConfiguracaoSolar(b);
    AplicarModo(cfg.manual);
    CSpinEditIniciodeDiclo->setValue(cfg.diaInicioCiclo);
    CSpinEdit3->setValue(cfg.histerese);
    CSpinEditTempoDesligamento->setValue(cfg.atraso);
    // The device keeps watts and the field shows kilowatts: 7500 is displayed as 7.5 with two
    // decimals. ProgramaSolar multiplies by 1000 on the way back.
    EditLimitePotencia->setText(TextoDecimal(cfg.limitePotenciaW * 0.001f, 2));
    EditLimiteEnergia->setText(TextoDecimal(cfg.limiteEnergiaKWh, 2));
    // Comes last, so the fields are unlocked only once they hold the device's values.
    MostrarConfiguracao(true);
}

// ---- Programming -------------------------------------------------------------------------------

bool TFormSolar::ValidaRelacoesSolar() {
    // Checks TP and then TC, stopping at the first one refused, so the user gets one message and
    // the focus lands on that field. Once something is typed into a field that was not shown, it
    // is judged like any other text.
    const struct {
        QLineEdit* edit;
        const char* nome;
        bool naoMostrado;
    } campos[] = {{EditTP, "TP", tpNaoMostrado_}, {EditTC, "TC", tcNaoMostrado_}};
    for (const auto& c : campos) {
        if (c.naoMostrado && c.edit->text().isEmpty()) {
            Recusar(this, c.edit, PedidoRelacaoNaoMostrada(QLatin1String(c.nome)));
            return false;
        }
        const std::optional<double> v = Numero(c.edit->text());
        if (!v || !RelacaoAceita(*v)) {
            Recusar(this, c.edit, QLatin1String(c.nome) + QStringLiteral(" inválido!"));
            return false;
        }
    }
    return true;
}

void TFormSolar::SpeedButtonAlterarClick() {
    if (AcessoRestrito)
        return;
    Comando([this] {
        // Another device than the solar variant is refused as such, whatever its fields hold.
        if (UnidadeAtual() && !DispositivoSolar())
            return;
        if (!ConfiguracaoLida())
            return;
        plataforma::CursorEspera(true);
        if (ValidaRelacoesSolar())
            ProgramaSolar();
        plataforma::CursorEspera(false);
    });
}

// Checks everything, writes the ratio block, reads it back, and only then writes the settings
// block. The checks made by the click handler are repeated here, so the method keeps its own
// preconditions.
void TFormSolar::ProgramaSolar() {
    if (AcessoRestrito)
        return;
    const std::optional<int> unidade = UnidadeAtual();
    if (!unidade) {
        Recusar(this, nullptr, QStringLiteral("Endereço inválido!"));
        return;
    }
    if (!DispositivoSolar() || !ConfiguracaoLida())
        return;
    const auto u = static_cast<uint8_t>(*unidade);

    // Every field is checked before the first write.
    if (!ValidaRelacoesSolar())
        return;
    // Dereferencing is valid because ValidaRelacoesSolar has just parsed both texts successfully.
    const double tp = *Numero(EditTP->text());
    double tc = *Numero(EditTC->text());
    const RegistroDispositivo& registro = Registro();
    // For model 68 the TC is brought into range instead of being refused: 12000 becomes 9999.75
    // and 0 becomes 0.01.
    if (registro.Modelo == 68)
        tc = tc > 9999.75 ? 9999.75 : tc == 0 ? 0.01 : tc;
    ConfiguracaoSolar cfg;
    cfg.manual = RadioButtonManual->isChecked();
    cfg.diaInicioCiclo = CSpinEditIniciodeDiclo->value();
    cfg.histerese = CSpinEdit3->value();
    cfg.atraso = CSpinEditTempoDesligamento->value();
    // Each row pairs a condition with the control to focus and the message to show. The limits are
    // those of the spin handlers and must change together with them.
    const struct {
        bool valido;
        QWidget* campo;
        const char* mensagem;
    } verificacoes[] = {
        {cfg.diaInicioCiclo >= 1 && cfg.diaInicioCiclo <= 31, CSpinEditIniciodeDiclo, "Dia de início do ciclo inválido!"},
        {cfg.histerese >= 0 && cfg.histerese <= 10, CSpinEdit3, "Histerese inválida!"},
        {cfg.atraso >= 0 && cfg.atraso <= 240, CSpinEditTempoDesligamento, "Tempo de desligamento inválido!"},
    };
    for (const auto& v : verificacoes) {
        if (!v.valido) {
            Recusar(this, v.campo, QString::fromUtf8(v.mensagem));
            return;
        }
    }
    // A double beyond the float range cannot be converted with a defined result, so the limits are
    // compared before the casts. For the power the comparison uses watts, the unit that is stored.
    constexpr double kMaiorFloat = std::numeric_limits<float>::max();
    const std::optional<double> potencia = Numero(EditLimitePotencia->text());
    if (!potencia || *potencia < 0 || *potencia * 1000 > kMaiorFloat) {
        Recusar(this, EditLimitePotencia, QStringLiteral("Limite de potência inválido!"));
        return;
    }
    const std::optional<double> energia = Numero(EditLimiteEnergia->text());
    if (!energia || *energia < 0 || *energia > kMaiorFloat) {
        Recusar(this, EditLimiteEnergia, QStringLiteral("Limite de consumo inválido!"));
        return;
    }
    cfg.limitePotenciaW = float(*potencia * 1000);
    cfg.limiteEnergiaKWh = float(*energia);

    // KE and TI as the device holds them.
    if (!relacoesLidas_ && !LerRelacoesDispositivo(*unidade)) {
        // Without the device's KE and TI the ratio block cannot be completed, so the operation
        // ends before anything is written.
        MostrarErro(kSemResposta);
        return;
    }
    const auto* lidas = reinterpret_cast<const uint8_t*>(relacoesLidas_->constData());
    // Shows the ratios about to be sent, including a TC adjusted above. The block is built from tp
    // and tc themselves, not from this text.
    EditTP->setText(TextoDecimal(tp, 2));
    EditTC->setText(TextoDecimal(tc, 2));
    // KE is rebuilt from bytes 8 and 9, low byte first, and TI comes from byte 11, so both return
    // to the device as they were read.
    const QByteArray relacoes = BlocoRelacoesSolar(float(tp), float(tc), lidas[8] | lidas[9] << 8,
                                                   TipoLigacaoItemSolar(ComboBoxTL->currentIndex()), lidas[11]);
    const auto* r = reinterpret_cast<const uint8_t*>(relacoes.constData());

    plataforma::CursorEspera(true);
    // The block goes out in two writes: four registers with TP and TC, then two with KE, TL and
    // TI, which start at byte 8. The second is sent only if the first succeeded.
    int32_t res = EscreverRegisters(u, 40001, 4, r);
    if (res == kFeito) {
        // The device applies the ratios meanwhile.
        plataforma::EsperarOcupado(this, 4000);
        res = EscreverRegisters(u, 40005, 2, r + 8);
    }
    if (res == kFeito) {
        plataforma::Esperar(400);
        uint8_t lido[32] = {};
        // The read returns a register count, which the next lines turn into a result code: six
        // registers are compared byte by byte, a shorter answer counts as no response, and a
        // negative error is kept as it is.
        res = LerHoldingRegisters(u, 40001, 6, lido, sizeof lido);
        if (res == 6)
            res = std::memcmp(lido, r, 12) == 0 ? kFeito : kErroProgramacao;
        else if (res >= 0)
            res = kSemResposta;
    }
    if (res != kFeito) {
        plataforma::CursorEspera(false);
        MostrarErro(res);
        return;
    }
    // The device has confirmed these bytes, so another "Alterar" in this showing can reuse their
    // KE and TI without reading again.
    relacoesLidas_ = relacoes;
    EscreverCoil(u, 6, 1);
    ReconectarSocket();

    // Sent only after the ratios were confirmed. If this write fails, the new ratios are already
    // in the device.
    const QByteArray bloco = BlocoConfiguracaoSolar(cfg);
    if (EscreverRegisters(u, 43301, 6, reinterpret_cast<const uint8_t*>(bloco.constData())) != kFeito) {
        plataforma::CursorEspera(false);
        plataforma::Mensagem(this, QStringLiteral("Atenção"), QStringLiteral("Erro ao configurar Lumbra Solar!"),
                             plataforma::Icone::Erro);
        return;
    }
    EscreverCoil(u, 6, 1);
    ReconectarSocket();
    plataforma::CursorEspera(false);
    plataforma::Bip();
    plataforma::Mensagem(this, QStringLiteral("Aviso"), QStringLiteral("Dispositivo alterado!"), plataforma::Icone::Aviso);
}

// ---- Reset and load ----------------------------------------------------------------------------

void TFormSolar::ZerarClick() {
    if (AcessoRestrito)
        return;
    // The wait cursor is cleared here as well, which covers the paths where ZeraParametrosSolar
    // returns early, such as the user answering no.
    Comando([this] {
        plataforma::CursorEspera(true);
        ZeraParametrosSolar();
        plataforma::CursorEspera(false);
    });
}

// After the user confirms, writes the settings of a default ConfiguracaoSolar and then sets coils
// 40 and 6. The ratio registers are not written here.
void TFormSolar::ZeraParametrosSolar() {
    if (AcessoRestrito || !DispositivoSolar())
        return;
    if (plataforma::Mensagem(this, QStringLiteral("Atenção"), QStringLiteral("Deseja zerar os parâmetros do Lumbra Solar?"),
                             plataforma::Icone::Pergunta, plataforma::BotaoSim | plataforma::BotaoNao) != plataforma::BotaoSim)
        return;
    const auto u = static_cast<uint8_t>(EnderecoAtual);
    const QByteArray padrao = BlocoConfiguracaoSolar(ConfiguracaoSolar{});
    if (EscreverRegisters(u, 43301, 6, reinterpret_cast<const uint8_t*>(padrao.constData())) != kFeito) {
        plataforma::CursorEspera(false);
        plataforma::Mensagem(this, QStringLiteral("Atenção"), QStringLiteral("Erro ao configurar Lumbra Solar!"),
                             plataforma::Icone::Erro);
        return;
    }
    // Coil 6 is set only after coil 40 was accepted and a pause has passed; r keeps the first
    // failure for the message below.
    int32_t r = EscreverCoil(u, 40, 1);
    if (r == kFeito) {
        plataforma::Esperar(1000);
        r = EscreverCoil(u, 6, 1);
    }
    if (r != kFeito) {
        MostrarErro(r);
        return;
    }
    plataforma::CursorEspera(false);
    plataforma::Bip();
    plataforma::Mensagem(this, QStringLiteral("Aviso"), QStringLiteral("Dispositivo zerado!"), plataforma::Icone::Aviso);
}

// Gives the coil a pulse: writes 1, waits, then writes 0. It goes through Comando, so a timer
// reading cannot fall between the two writes.
void TFormSolar::PulsarCarga(int coil) {
    if (AcessoRestrito)
        return;
    Comando([this, coil] {
        if (!DispositivoSolar())
            return;
        const auto u = static_cast<uint8_t>(EnderecoAtual);
        plataforma::CursorEspera(true);
        if (ReqEscreverCoil(u, coil, 1) != kFeito) {
            plataforma::CursorEspera(false);
            plataforma::Mensagem(this, QStringLiteral("Atenção"), QStringLiteral("Erro ao Ligar Carga"),
                                 plataforma::Icone::Erro);
            return;
        }
        plataforma::Esperar(600);
        // Reached only when the first write succeeded, since otherwise there is no pulse to end.
        if (ReqEscreverCoil(u, coil, 0) != kFeito) {
            plataforma::CursorEspera(false);
            plataforma::Mensagem(this, QStringLiteral("Atenção"), QStringLiteral("Erro ao Desligar Carga"),
                                 plataforma::Icone::Erro);
        }
        plataforma::CursorEspera(false);
    });
}

// Switching on and off use two separate coils, 31 and 32, each pulsed in the same way; neither is
// held at 1 to keep the load in a state.
void TFormSolar::ButtonLigarCargaClick() { PulsarCarga(31); }
void TFormSolar::ButtonDesligarCargaClick() { PulsarCarga(32); }

#include "moc_Solar.cpp"
