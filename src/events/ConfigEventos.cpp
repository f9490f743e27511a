/*
 * Shows and programs a device's event settings: nominal voltage, clock, reference options, and a
 * limit and hysteresis for each kind of event. Showing the window starts a read, which turns
 * register floats into digit strings for masked fields. Alterar goes the other way, checking the
 * fields before it writes. Both mark the window busy through DefinirOcupado, which blocks the
 * buttons and the closing until the exchange ends. A timer keeps the date and time fields on the
 * PC clock unless the manual mode is chosen.
 */
#include "events/ConfigEventos.h"

#include "core/Clock.h"
#include "core/DispositivoAtual.h"
#include "core/Geral.h"
#include "core/Password.h"
#include "core/Principal.h"
#include "core/RegrasModelo.h"
#include "core/Requisicoes.h"
#include "core/Selecao.h"
#include "events/ValoresConfigEventos.h"
#include "platform/Controles.h"
#include "platform/Dialogos.h"
#include "platform/Fechamento.h"
#include "platform/Tempo.h"

#include <QDateEdit>
#include <QDateTime>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QTimeEdit>
#include <QTimer>

#include <optional>

plataforma::Instancia<TFormConfigEventos> FormConfigEventos;

using plataforma::Controle;

namespace {

const QString kAtencao = QStringLiteral("Atenção");

// The address is taken at the moment of each request and cut to one byte.
uint8_t Unidade() { return static_cast<uint8_t>(EnderecoAtual); }
// 40007 and 40008 move to the 41xxx bank on the sub-model 20 analysers.
int Registro(int registro) { return registro + DeslocamentoRegistros(ModeloAtual, VersaoAtual); }

// The three mask forms: two or three integer digits and two or three decimals.
struct Mascara {
    // In a Qt mask, 9 is a digit that may be left out and the character after the semicolon fills
    // the gaps. A field can thus be incomplete, which is why Alterar checks it.
    const char* mascara;
    int decimais;
};
constexpr Mascara kMascara2x2{"99.99;_", 2};
// Three integer digits, since the swell limit lies above 99.99, the most the two-digit mask can
// hold.
constexpr Mascara kMascara3x2{"999.99;_", 2};
constexpr Mascara kMascara3x3{"999.999;_", 3};

// `digitos` has no decimal point; `decimais` says how many of its last digits stand after it.
void DefinirDigitos(QLineEdit* campo, const QString& digitos, int decimais) {
    campo->setText(TextoCampoMascara(digitos, decimais));
}

// The percentage fields in the order they are read and written, with their registers.
struct CampoPercentual {
    // A pointer to member lets the table be constant and shared, and is applied to the window with
    // this->*.
    QLineEdit* TFormConfigEventos::*campo;
    int registro;
    // Integer and decimal digits together, as in the field's mask: 4 for 99.99 and 5 for 999.99.
    int digitos;
};
// The addresses go up in steps of 2 because each value is a float over two registers. Alterar
// keeps the checked values in an array with the same indexes.
constexpr CampoPercentual kPercentuais[] = {
    {&TFormConfigEventos::MaskEditDipThreshold, 42011, 4},   {&TFormConfigEventos::MaskEditDipHisterese, 42013, 4},
    {&TFormConfigEventos::MaskEditSwellThreshold, 42015, 5}, {&TFormConfigEventos::MaskEditSwellHisterese, 42017, 4},
    {&TFormConfigEventos::MaskEditIntThreshold, 42019, 4},   {&TFormConfigEventos::MaskEditIntHisterese, 42021, 4},
};

} // namespace

// Creates and places the controls, then connects them, and calls FormCreate last because it needs
// every field to exist.
TFormConfigEventos::TFormConfigEventos(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormConfigEventos"));
    setWindowTitle(QStringLiteral("Configuração dos eventos"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(474, 400);
    // Escape presses "&Cancelar" (keyPressEvent).
    plataforma::EscapeDaPropriaJanela(this);

    // Left column: clock, nominal voltage, reference voltage, nominal frequency.
    Controle(this, GroupBoxRelogio, "GroupBoxRelogio")->setTitle(QStringLiteral(" Relógio e Calendário "));
    GroupBoxRelogio->setGeometry(8, 8, 225, 112);
    Controle(GroupBoxRelogio, RadioButtonManual, "RadioButtonManual", QStringLiteral("Manual"))
        ->setGeometry(12, 22, 80, 20);
    Controle(GroupBoxRelogio, RadioButtonPC, "RadioButtonPC", QStringLiteral("PC"))->setGeometry(110, 22, 80, 20);
    // PC is the starting mode. FormShow looks at this button to start the timer, and FormCreate
    // disables the manual date and time to match it.
    RadioButtonPC->setChecked(true);
    Controle(GroupBoxRelogio, LabelData, "LabelData", QStringLiteral("Data: "))->setGeometry(12, 53, 45, 16);
    Controle(GroupBoxRelogio, DateTimePickerData, "DateTimePickerData")->setGeometry(62, 50, 150, 24);
    DateTimePickerData->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    Controle(GroupBoxRelogio, LabelHora, "LabelHora", QStringLiteral("Hora:"))->setGeometry(12, 83, 45, 16);
    Controle(GroupBoxRelogio, DateTimePickerHora, "DateTimePickerHora")->setGeometry(62, 80, 150, 24);
    DateTimePickerHora->setDisplayFormat(QStringLiteral("HH:mm:ss"));

    Controle(this, GroupBoxTensaoNominal, "GroupBoxTensaoNominal")->setTitle(QStringLiteral(" Tensão nominal "));
    GroupBoxTensaoNominal->setGeometry(8, 126, 225, 80);
    Controle(GroupBoxTensaoNominal, MaskEditTensaoNominal, "MaskEditTensaoNominal")->setGeometry(12, 22, 100, 24);
    Controle(GroupBoxTensaoNominal, RadioButtonVolt, "RadioButtonVolt", QStringLiteral("V"))
        ->setGeometry(12, 52, 50, 20);
    Controle(GroupBoxTensaoNominal, RadioButtonkiloVolt, "RadioButtonkiloVolt", QStringLiteral("kV"))
        ->setGeometry(75, 52, 50, 20);
    Controle(GroupBoxTensaoNominal, RadioButtonMegaVolt, "RadioButtonMegaVolt", QStringLiteral("MV"))
        ->setGeometry(140, 52, 50, 20);
    RadioButtonVolt->setChecked(true);

    Controle(this, GroupBoxTensaoReferencia, "GroupBoxTensaoReferencia")
        ->setTitle(QStringLiteral("Tensão de Referência"));
    GroupBoxTensaoReferencia->setGeometry(8, 212, 225, 52);
    Controle(GroupBoxTensaoReferencia, RadioButtonTFixa, "RadioButtonTFixa", QStringLiteral("Fixa"))
        ->setGeometry(12, 24, 80, 20);
    Controle(GroupBoxTensaoReferencia, RadioButtonTDeslizante, "RadioButtonTDeslizante",
             QStringLiteral("Deslizante"))
        ->setGeometry(110, 24, 100, 20);

    Controle(this, GroupBoxFrequencia, "GroupBoxFrequencia")->setTitle(QStringLiteral(" Frequência nominal "));
    GroupBoxFrequencia->setGeometry(8, 270, 225, 52);
    Controle(GroupBoxFrequencia, RadioButton60Hz, "RadioButton60Hz", QStringLiteral("60 Hz"))
        ->setGeometry(12, 24, 80, 20);
    Controle(GroupBoxFrequencia, RadioButton50Hz, "RadioButton50Hz", QStringLiteral("50 Hz"))
        ->setGeometry(110, 24, 80, 20);
    RadioButton60Hz->setChecked(true);

    // Right column: one group a kind of event, threshold over hysteresis.
    const auto Grupo = [this](QGroupBox*& grupo, const char* nome, const QString& titulo, int y, QLineEdit*& limite,
                              const char* nomeLimite, QLineEdit*& histerese, const char* nomeHisterese) {
        Controle(this, grupo, nome)->setTitle(titulo);
        grupo->setGeometry(241, y, 225, 96);
        Controle<QLabel>(grupo, "LabelLimite", QStringLiteral("Limite (%)"))->setGeometry(12, 28, 95, 16);
        Controle(grupo, limite, nomeLimite)->setGeometry(115, 25, 90, 24);
        Controle<QLabel>(grupo, "LabelHisterese", QStringLiteral("Histerese (%)"))->setGeometry(12, 62, 95, 16);
        Controle(grupo, histerese, nomeHisterese)->setGeometry(115, 59, 90, 24);
    };
    // The groups are 96 pixels high and start at 8, 112 and 216, which leaves 8 between them.
    Grupo(GroupBoxAfundamento, "GroupBoxAfundamento", QStringLiteral("Afundamento"), 8, MaskEditDipThreshold,
          "MaskEditDipThreshold", MaskEditDipHisterese, "MaskEditDipHisterese");
    Grupo(GroupBoxElevacao, "GroupBoxElevacao", QStringLiteral(" Elevação"), 112, MaskEditSwellThreshold,
          "MaskEditSwellThreshold", MaskEditSwellHisterese, "MaskEditSwellHisterese");
    Grupo(GroupBoxInterrupcao, "GroupBoxInterrupcao", QStringLiteral(" Interrupção "), 216, MaskEditIntThreshold,
          "MaskEditIntThreshold", MaskEditIntHisterese, "MaskEditIntHisterese");

    Controle(this, BitBtnConfigPeriodosLer, "BitBtnConfigPeriodosLer", QStringLiteral("Ler"))
        ->setGeometry(82, 356, 95, 30);
    Controle(this, BitBtnConfigPeriodoAlterar, "BitBtnConfigPeriodoAlterar", QStringLiteral("&Alterar"))
        ->setGeometry(190, 356, 95, 30);
    Controle(this, BitBtnConfigPeriodoCancelar, "BitBtnConfigPeriodoCancelar", QStringLiteral("&Cancelar"))
        ->setGeometry(298, 356, 95, 30);
    BitBtnConfigPeriodoCancelar->setToolTip(QStringLiteral("Fecha a janela de Configuração dos eventos "));
    // Buttons in a QDialog are auto-default unless told otherwise, and Enter in a field could then
    // press Alterar and program the device.
    for (QPushButton* b : {BitBtnConfigPeriodosLer, BitBtnConfigPeriodoAlterar, BitBtnConfigPeriodoCancelar})
        b->setAutoDefault(false);

    Timer = new QTimer(this);
    Timer->setObjectName(QStringLiteral("Timer"));
    // A tick every millisecond replaces the date and time almost as soon as the timer starts.
    Timer->setInterval(1);

    // `clicked` comes from a click and not from setChecked. Code that checks one of these two
    // buttons must therefore also set the timer and the date and time fields.
    connect(RadioButtonManual, &QRadioButton::clicked, this, [this] { RadioButtonManualClick(); });
    connect(RadioButtonPC, &QRadioButton::clicked, this, [this] { RadioButtonPCClick(); });
    connect(Timer, &QTimer::timeout, this, [this] { TimerTimer(); });
    // Both talk to the device: after a request in progress (the status poll's), for this device.
    connect(BitBtnConfigPeriodosLer, &QPushButton::clicked, this,
            AposRequisicao(this, &TFormConfigEventos::BitBtnConfigPeriodosLerClick, BitBtnConfigPeriodosLer));
    connect(BitBtnConfigPeriodoAlterar, &QPushButton::clicked, this,
            AposRequisicao(this, &TFormConfigEventos::BitBtnConfigPeriodoAlterarClick, BitBtnConfigPeriodoAlterar));
    connect(BitBtnConfigPeriodoCancelar, &QPushButton::clicked, this, [this] { BitBtnConfigPeriodoCancelarClick(); });
    FormCreate();
}

TFormConfigEventos::~TFormConfigEventos() = default;

void TFormConfigEventos::FormCreate() {
    // Each field gets its text, then its mask: the point is shown, never typed.
    const struct {
        QLineEdit* campo;
        const char* texto;
        Mascara mascara;
    } campos[] = {{MaskEditDipThreshold, "9000", kMascara2x2},   {MaskEditIntThreshold, "1000", kMascara2x2},
                  {MaskEditSwellThreshold, "11000", kMascara3x2}, {MaskEditDipHisterese, "0200", kMascara2x2},
                  {MaskEditSwellHisterese, "0200", kMascara2x2},  {MaskEditIntHisterese, "0200", kMascara2x2},
                  {MaskEditTensaoNominal, "", kMascara3x3}};
    // The mask goes in before the text, so the digits are laid out in a field that already has its
    // places. With two decimals, "9000" stands for 90.00 and "11000" for 110.00.
    for (const auto& c : campos) {
        c.campo->setInputMask(QString::fromLatin1(c.mascara.mascara));
        DefinirDigitos(c.campo, QString::fromLatin1(c.texto), c.mascara.decimais);
    }
    BitBtnConfigPeriodoAlterar->setEnabled(true);
    HabilitarRelogioManual(false);
}

void TFormConfigEventos::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    // A spontaneous show event comes from the window system, as when a minimised window is
    // restored. Reading again then would overwrite what the user has typed.
    if (!evento->spontaneous())
        FormShow();
}

void TFormConfigEventos::FormShow() {
    // The read-only level never programs a device.
    if (AcessoRestrito)
        BitBtnConfigPeriodoAlterar->setEnabled(false);
    if (RadioButtonPC->isChecked())
        Timer->start();
    // Replaces the values put in by FormCreate with the device's own. If the read fails, the
    // fields it did not reach keep what they had.
    LerConfigEventos();
}

void TFormConfigEventos::keyPressEvent(QKeyEvent* evento) {
    // Handled here, Escape stops the timer as the button does; QDialog would only reject the
    // dialog. With a modifier the key goes on to QDialog.
    if (evento->key() == Qt::Key_Escape && evento->modifiers() == Qt::NoModifier) {
        BitBtnConfigPeriodoCancelarClick();
        return;
    }
    QDialog::keyPressEvent(evento);
}

// QDialog brings close() and the title bar's button here through reject. Returning without the
// base call leaves the window visible, and the close event is then ignored.
void TFormConfigEventos::done(int resultado) {
    // A read or write waiting for its reply finishes first.
    if (ocupado_)
        return;
    FormClose();
    QDialog::done(resultado);
}

void TFormConfigEventos::FormClose() {
    EstadoLeitura = 1;
    plataforma::CursorEspera(false);
    principal::InstalarDica({});
}

void TFormConfigEventos::BitBtnConfigPeriodoCancelarClick() {
    if (ocupado_)
        return;
    // Hiding a window does not stop a QTimer, so it would go on ticking. close() then leads to
    // done.
    Timer->stop();
    close();
}

void TFormConfigEventos::HabilitarRelogioManual(bool habilitar) {
    for (QWidget* w : std::initializer_list<QWidget*>{DateTimePickerData, DateTimePickerHora, LabelData, LabelHora})
        w->setEnabled(habilitar);
}

void TFormConfigEventos::RadioButtonManualClick() {
    // The handlers go by the state after the click, so clicking the button that is already checked
    // changes nothing.
    const bool manual = RadioButtonManual->isChecked();
    HabilitarRelogioManual(manual);
    if (manual)
        Timer->stop();
    else
        Timer->start();
}

void TFormConfigEventos::RadioButtonPCClick() {
    const bool pc = RadioButtonPC->isChecked();
    HabilitarRelogioManual(!pc);
    if (pc)
        Timer->start();
    else
        Timer->stop();
}

void TFormConfigEventos::TimerTimer() {
    // Date and time come from one reading of the clock. Two readings around midnight could join
    // 23:59:59 with the next day.
    const QDateTime agora = plataforma::AgoraPC();
    const QTime hora = agora.time();
    DateTimePickerHora->setTime(QTime(hora.hour(), hora.minute(), hora.second()));
    DateTimePickerData->setDate(agora.date());
}

// Each call with true needs one with false on every way out, failures included. Otherwise the
// buttons stay disabled and done refuses to close the window.
void TFormConfigEventos::DefinirOcupado(bool ocupado) {
    ocupado_ = ocupado;
    BitBtnConfigPeriodosLer->setEnabled(!ocupado);
    // Never re-enabled for the read-only level.
    BitBtnConfigPeriodoAlterar->setEnabled(!ocupado && !AcessoRestrito);
    BitBtnConfigPeriodoCancelar->setEnabled(!ocupado);
}

void TFormConfigEventos::BitBtnConfigPeriodosLerClick() { LerConfigEventos(); }

void TFormConfigEventos::LerConfigEventos() {
    if (ocupado_)
        return;
    DefinirOcupado(true);
    plataforma::CursorEspera(true);
    // The window is released before the message appears, so it is not left locked under an
    // hourglass. The lambda returns nothing, which allows `return Falhar(r)` in a void method.
    const auto Falhar = [this](int32_t r) {
        plataforma::CursorEspera(false);
        DefinirOcupado(false);
        MostrarErro(r);
    };
    // Room for two registers, the longest read here. The buffer serves every reply in turn, so
    // each is used before the next request.
    uint8_t b[4] = {};
    int32_t r = LerHoldingRegisters(Unidade(), Registro(40008), 2, b, sizeof b);
    if (r < 0)
        return Falhar(r);
    const TensaoNominalMostrada tensao = MostrarTensaoNominal(LerFloat(b));
    // Without a unit in the result the three unit buttons stay as they are.
    if (tensao.unidade) {
        switch (*tensao.unidade) {
        case UnidadeTensao::V: RadioButtonVolt->setChecked(true); break;
        case UnidadeTensao::kV: RadioButtonkiloVolt->setChecked(true); break;
        case UnidadeTensao::MV: RadioButtonMegaVolt->setChecked(true); break;
        }
    }
    DefinirDigitos(MaskEditTensaoNominal, tensao.texto, kMascara3x3.decimais);

    // The first byte holds two options: bit 1 means 60 Hz and bit 3 the sliding reference. So 0x0A
    // checks 60 Hz and Deslizante, 0x02 checks 60 Hz and Fixa, and 0x00 checks 50 Hz and Fixa.
    r = LerHoldingRegisters(Unidade(), Registro(40007), 1, b, sizeof b);
    if (r < 0)
        return Falhar(r);
    (b[0] & 0x02 ? RadioButton60Hz : RadioButton50Hz)->setChecked(true);
    (b[0] & 0x08 ? RadioButtonTDeslizante : RadioButtonTFixa)->setChecked(true);

    // A failure part of the way leaves the earlier fields with the device's values and the later
    // ones untouched.
    for (const CampoPercentual& c : kPercentuais) {
        r = LerHoldingRegisters(Unidade(), c.registro, 2, b, sizeof b);
        if (r < 0)
            return Falhar(r);
        DefinirDigitos(this->*c.campo, MostrarPercentual(LerFloat(b), c.digitos), 2);
    }
    plataforma::CursorEspera(false);
    DefinirOcupado(false);
}

// Works in two stages: all fields are turned into integers first, then voltage, clock, percentages
// and options are written in that order. The first write that fails ends the method, and the
// writes before it stay in the device.
void TFormConfigEventos::BitBtnConfigPeriodoAlterarClick() {
    if (ocupado_ || AcessoRestrito)
        return;
    // Every field is checked before the first write, so a refused value leaves the device as
    // it was.
    const auto Recusar = [this](QLineEdit* campo, const QString& texto) {
        plataforma::Bip();
        plataforma::Mensagem(this, kAtencao, texto, plataforma::Icone::Erro);
        campo->setFocus();
        plataforma::CursorEspera(false);
    };
    const QString kInvalido = QStringLiteral("Valor inválido!");
    // displayText keeps the mask's blanks in place, whereas text() drops them and would hide which
    // digit is absent.
    const std::optional<int64_t> tensao = ValorCampoMascara(MaskEditTensaoNominal->displayText());
    if (!tensao)
        return Recusar(MaskEditTensaoNominal, kInvalido);
    // Index i here belongs to row i of kPercentuais, in the check as in the writing below.
    int64_t percentuais[std::size(kPercentuais)] = {};
    for (size_t i = 0; i < std::size(kPercentuais); ++i) {
        QLineEdit* campo = this->*kPercentuais[i].campo;
        const std::optional<int64_t> v = ValorCampoMascara(campo->displayText());
        if (!v)
            return Recusar(campo, kInvalido);
        // The value counts hundredths, so 99.99 arrives as 9999 and is refused.
        if (campo == MaskEditSwellThreshold && *v < 10000)
            return Recusar(campo, QStringLiteral("Valor do Limite da Elevação deve ser maior que 100.00"));
        percentuais[i] = *v;
    }

    DefinirOcupado(true);
    plataforma::CursorEspera(true);
    const auto Falhar = [this](int32_t r) {
        plataforma::CursorEspera(false);
        DefinirOcupado(false);
        MostrarErro(r);
    };
    // V is also the result when neither of the other two buttons is checked.
    const UnidadeTensao unidade = RadioButtonMegaVolt->isChecked()   ? UnidadeTensao::MV
                                  : RadioButtonkiloVolt->isChecked() ? UnidadeTensao::kV
                                                                     : UnidadeTensao::V;
    // The field has three decimals, so the integer counts thousandths of the chosen unit: 13.800
    // arrives as 13800, with the unit passed beside it.
    QByteArray bytes = BytesFloatEvento(TensaoNominalDigitada(*tensao, unidade));
    int32_t r = ReqEscreverRegisters(Unidade(), Registro(40008), 2, reinterpret_cast<const uint8_t*>(bytes.constData()));
    if (r != kFeito)
        return Falhar(r);
    plataforma::Esperar(5);

    // The clock is read after the voltage has been written, not at the click, so the time sent to
    // the device is not late by that request.
    const QDateTime agora = plataforma::AgoraPC();
    const bool manual = RadioButtonManual->isChecked();
    const ImagemRelogioBytes relogio = ImagemRelogio(manual ? DateTimePickerData->date() : agora.date(),
                                                     manual ? DateTimePickerHora->time() : agora.time());
    // Four registers take 8 bytes from the image.
    r = EscreverRegisters(Unidade(), 42001, 4, relogio.data());
    if (r != kFeito)
        return Falhar(r);
    plataforma::Esperar(5);

    for (size_t i = 0; i < std::size(kPercentuais); ++i) {
        bytes = BytesFloatEvento(PercentualDigitado(percentuais[i]));
        r = ReqEscreverRegisters(Unidade(), kPercentuais[i].registro, 2,
                                 reinterpret_cast<const uint8_t*>(bytes.constData()));
        if (r != kFeito)
            return Falhar(r);
        plataforma::Esperar(5);
    }

    uint8_t opcoes[2] = {};
    // The options share their register with other bits, so it is read again just before the write.
    // Only the first byte is recomputed, starting from its present value; the second goes back as
    // it came.
    r = LerHoldingRegisters(Unidade(), Registro(40007), 1, opcoes, sizeof opcoes);
    if (r < 0)
        return Falhar(r);
    // Stays empty when neither reference button is checked, which is how the constructor leaves
    // them until a read succeeds. The choice is then passed on as absent and not taken for Fixa.
    std::optional<bool> deslizante;
    if (RadioButtonTDeslizante->isChecked() || RadioButtonTFixa->isChecked())
        deslizante = RadioButtonTDeslizante->isChecked();
    opcoes[0] = ByteFrequenciaReferencia(opcoes[0], RadioButton60Hz->isChecked(), deslizante);
    r = EscreverRegisters(Unidade(), Registro(40007), 1, opcoes);
    if (r != kFeito)
        return Falhar(r);

    // The window is usable again before the message opens, as on the failure path.
    plataforma::CursorEspera(false);
    DefinirOcupado(false);
    plataforma::Bip();
    plataforma::Mensagem(this, QStringLiteral("Aviso"), QStringLiteral("Dispositivo alterado!"),
                         plataforma::Icone::Informacao);
}

#include "moc_ConfigEventos.cpp"
