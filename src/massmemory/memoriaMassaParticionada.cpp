/*
 * Lets the user view and change a meter's partitioned mass-memory settings: device registers are
 * read into widgets and, on request, written back. Each showing by the program rereads the
 * registers in a fixed order, since the later reads depend on the partition and start mode already
 * shown. Edits stay in the widgets until the change button is pressed. That step checks the
 * entries first, then writes one register group after another and stops at the first failure,
 * leaving the earlier groups written. The helpers at the top convert between register bytes and
 * widget values. The flag ocupada_ keeps a running programming from being repeated, closed or
 * overwritten by a reload.
 */
#include "massmemory/memoriaMassaParticionada.h"

#include "core/Clock.h"
#include "core/DispositivoAtual.h"
#include "core/Geral.h"
#include "core/Password.h"
#include "core/Requisicoes.h"
#include "massmemory/CatalogoMM.h"
#include "massmemory/ComumMM.h"
#include "massmemory/EdicaoListas.h"
#include "platform/Controles.h"
#include "platform/Dialogos.h"
#include "platform/Tempo.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QShowEvent>
#include <QTimeEdit>
#include <QTimer>
#include <QVBoxLayout>

plataforma::Instancia<TFormMemoriaMassaParticionada> FormMemoriaMassaParticionada;

namespace {

// Holding register numbers, as Ler and Escrever take them. A register is two bytes with the high
// byte first, so a small setting sits in byte 1 of the pair; the recording mode is the exception,
// its bit is in byte 0.
constexpr int kRegistroModoGravacao = 40007;
constexpr int kRegistroRelogio = 42001;
constexpr int kRegistroIntervalo = 42101;
// First of ten registers, one quantity code in each.
constexpr int kRegistroGrandezas = 42102;
// First TAG register. Each TAG takes three, so TAG i, counted from 0, starts at 44001 + 3 * i: the
// third one starts at 44007.
constexpr int kRegistroTags = 44001;
constexpr int kRegistroParticao = 44101;
constexpr int kRegistroModoInicio = 44102;
constexpr int kRegistroHorarioInicio = 44111;
// These are both positions in ComboBoxModoInicio and values of the start-mode register, with 0 for
// the instantaneous start. Reordering the combo's entries would change what the device is told.
constexpr int kModoHorario = 1;
constexpr int kModoManual = 2;
// In minutes. The message in ConferirEntradas spells out 60 itself, so the two must change
// together.
constexpr int kIntervaloMaximo = 60;
const QString kAtencao = QStringLiteral("Atenção");

// Both nibbles must be decimal: 0x59 passes, 0x5A and 0xA5 do not. The decoders below test every
// byte with it before calling DeBCD.
bool BCDValido(uint8_t b) { return (b >> 4) <= 9 && (b & 0x0F) <= 9; }

// Callers compare the result with the number of registers they asked for and treat anything else
// as the failure code. The buffer needs two bytes per register.
int32_t Ler(int registro, int quantidade, uint8_t* buffer, int capacidade) {
    return LerHoldingAtual(registro, quantidade, buffer, capacidade);
}

int32_t Escrever(int registro, const QByteArray& bytes) { return EscreverHoldingAtual(registro, bytes); }

// A reader or step that failed: normal cursor and the request's code.
bool Falha(int32_t resultado) {
    plataforma::CursorEspera(false);
    MostrarErro(resultado);
    // The result is false in every case, so a caller can return it directly and the && chain in
    // BitBtnAlterarClick ends there.
    return false;
}

// Falha runs only when the result is not kFeito, so a successful write shows nothing.
bool Escrito(int32_t resultado) { return resultado == kFeito || Falha(resultado); }

// One register's bytes with the high byte at 0: 60 gives 00 3C. Only the low eight bits survive,
// so -1 would go out as 255; the callers must pass 0 to 255.
QByteArray Palavra(int valor) { return QByteArray(1, '\0') + QByteArray(1, char(valor & 0xFF)); }

QLabel* Rotulo(QWidget* pai, const char* nome, const QString& texto) {
    return plataforma::Controle<QLabel>(pai, nome, texto);
}

} // namespace

// Three registers hold the type and then five digits, one per byte and not packed. With fewer than
// six bytes the default-built RegistroTag comes back; bytes past the sixth are ignored.
RegistroTag DecodificarTag(const QByteArray& bytes) {
    RegistroTag t;
    if (bytes.size() < 6)
        return t;
    t.tipo = uint8_t(bytes[0]);
    for (int i = 0; i < 5; ++i)
        t.digitos[size_t(i)] = uint8_t(bytes[1 + i]);
    return t;
}

// Each byte is printed in hexadecimal without padding, so digits 0 to 9 give one character each.
// Bytes 1, 2, 3, 4, 255 give "1234FF", which is longer than five characters and which ImagemTag
// therefore refuses to write back.
QString TextoTag(const RegistroTag& tag) {
    QString r;
    for (uint8_t d : tag.digitos)
        r += QString::number(d, 16).toUpper();
    return r;
}

// The reverse of DecodificarTag, from typed text. Digits are placed from the left and the rest
// stay zero: type 1 with "42" gives 01 04 02 00 00 00, which reads back as "42000". An empty text
// gives five zeros; more than five characters or a non-digit gives nothing.
std::optional<QByteArray> ImagemTag(int tipo, const QString& numero) {
    if (numero.size() > 5)
        return std::nullopt;
    QByteArray b(6, '\0');
    // A type outside 0 to 2, such as the -1 of a combo without a choice, is stored as 255. LerTags
    // turns that into no choice again.
    b[0] = char(tipo >= 0 && tipo <= 2 ? tipo : 255);
    for (int i = 0; i < numero.size(); ++i) {
        const QChar c = numero[i];
        // Compared with the ASCII range because QChar::isDigit would also accept digits of other
        // scripts, for which subtracting '0' gives no digit value.
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        b[1 + i] = char(c.unicode() - '0');
    }
    return b;
}

// Six BCD bytes for three registers: day, month, two-digit year, hour, minute, second. 5 March
// 2024 at 14:30 gives 05 03 24 14 30 00.
QByteArray ImagemHorarioInicio(const QDate& data, const QTime& hora) {
    QByteArray b;
    for (int v : {data.day(), data.month(), data.year() % 100, hora.hour(), hora.minute()})
        b.append(char(ParaBCD(v)));
    // The seconds go out as 0 whatever the time picker holds.
    b.append('\0');
    return b;
}

// Looks at the first three bytes only, so an unusable time does not spoil a good date. The year is
// placed in the 2000s, 24 giving 2024. Bytes 31 02 24 pass the BCD test but are no calendar date,
// and isValid turns them into nothing.
std::optional<QDate> DataHorarioInicio(const QByteArray& bytes) {
    if (bytes.size() < 3 || !BCDValido(uint8_t(bytes[0])) || !BCDValido(uint8_t(bytes[1])) ||
        !BCDValido(uint8_t(bytes[2])))
        return std::nullopt;
    const QDate d(2000 + DeBCD(uint8_t(bytes[2])), DeBCD(uint8_t(bytes[1])), DeBCD(uint8_t(bytes[0])));
    return d.isValid() ? std::optional<QDate>(d) : std::nullopt;
}

// Needs all six bytes although it decodes the last three. Hour 24 or second 60 is good BCD but no
// valid QTime, so it gives nothing.
std::optional<QTime> HoraHorarioInicio(const QByteArray& bytes) {
    if (bytes.size() < 6 || !BCDValido(uint8_t(bytes[3])) || !BCDValido(uint8_t(bytes[4])) ||
        !BCDValido(uint8_t(bytes[5])))
        return std::nullopt;
    const QTime t(DeBCD(uint8_t(bytes[3])), DeBCD(uint8_t(bytes[4])), DeBCD(uint8_t(bytes[5])), 0);
    return t.isValid() ? std::optional<QTime>(t) : std::nullopt;
}

// Builds the widgets, layouts and connections without reading any mass-memory register; that waits
// for FormShow. A group box must be created before its children, which take it as their parent.
TFormMemoriaMassaParticionada::TFormMemoriaMassaParticionada(QWidget* parent) : QDialog(parent) {
    using plataforma::Controle;
    setObjectName(QStringLiteral("FormMemoriaMassaParticionada"));
    setWindowTitle(QStringLiteral("Configurar Memória de Massa"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    QFont fonte(QStringLiteral("DejaVu Sans"));
    fonte.setPointSizeF(8);
    setFont(fonte);

    // Partitioning and start mode.
    Controle(this, GroupBoxParticao, "GroupBoxParticao");
    GroupBoxParticao->setTitle(QStringLiteral("Memória Particionada"));
    Controle(GroupBoxParticao, RadioPartSim, "RadioPartSim", QStringLiteral("Sim"));
    Controle(GroupBoxParticao, RadioPartNao, "RadioPartNao", QStringLiteral("Não"));
    LabelModoInicio = Rotulo(GroupBoxParticao, "LabelModoInicio", QStringLiteral("Modo de Inicio"));
    Controle(GroupBoxParticao, ComboBoxModoInicio, "ComboBoxModoInicio");
    ComboBoxModoInicio->addItems({QStringLiteral("Instantâneo"), QStringLiteral("Horário "), QStringLiteral("Manual")});
    // No choice until a device value or the user sets one; ConferirEntradas refuses a start mode
    // still at -1.
    ComboBoxModoInicio->setCurrentIndex(-1);
    {
        auto* g = new QGridLayout(GroupBoxParticao);
        g->addWidget(RadioPartSim, 0, 0);
        g->addWidget(RadioPartNao, 0, 1);
        g->addWidget(LabelModoInicio, 1, 0, 1, 2);
        g->addWidget(ComboBoxModoInicio, 2, 0, 1, 2);
    }

    // Start time.
    Controle(this, GroupBoxHorarioInicio, "GroupBoxHorarioInicio");
    GroupBoxHorarioInicio->setTitle(QStringLiteral("Horário de Inicio"));
    LabelDataModoHorario = Rotulo(GroupBoxHorarioInicio, "LabelDataModoHorario", QStringLiteral("Data: "));
    Controle(GroupBoxHorarioInicio, DateTimePickerDataModoHorario, "DateTimePickerDataModoHorario");
    DateTimePickerDataModoHorario->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    LabelHoraModoHorario = Rotulo(GroupBoxHorarioInicio, "LabelHoraModoHorario", QStringLiteral("Hora:"));
    Controle(GroupBoxHorarioInicio, DateTimePickerHoraModoHorario, "DateTimePickerHoraModoHorario");
    DateTimePickerHoraModoHorario->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    DateTimePickerDataModoHorario->setEnabled(false);
    DateTimePickerHoraModoHorario->setEnabled(false);
    {
        auto* g = new QGridLayout(GroupBoxHorarioInicio);
        g->addWidget(LabelDataModoHorario, 0, 0);
        g->addWidget(DateTimePickerDataModoHorario, 0, 1);
        g->addWidget(LabelHoraModoHorario, 1, 0);
        g->addWidget(DateTimePickerHoraModoHorario, 1, 1);
    }

    // Interval and storage.
    Controle(this, GroupBoxArmazenamento, "GroupBoxArmazenamento");
    GroupBoxArmazenamento->setTitle(QStringLiteral("Armazenamento"));
    LabelIA = Rotulo(GroupBoxArmazenamento, "LabelIA", QStringLiteral("IA"));
    Controle(GroupBoxArmazenamento, EditIA, "EditIA");
    LabelMinutos = Rotulo(GroupBoxArmazenamento, "LabelMinutos", QStringLiteral("minutos"));
    Controle(GroupBoxArmazenamento, RadioButtonLinear, "RadioButtonLinear", QStringLiteral("Linear"));
    Controle(GroupBoxArmazenamento, RadioButtonCircular, "RadioButtonCircular", QStringLiteral("Circular"));
    {
        auto* g = new QGridLayout(GroupBoxArmazenamento);
        g->addWidget(LabelIA, 0, 0);
        g->addWidget(EditIA, 0, 1);
        g->addWidget(LabelMinutos, 0, 2);
        g->addWidget(RadioButtonLinear, 1, 0, 1, 2);
        g->addWidget(RadioButtonCircular, 1, 2);
    }

    // Clock.
    Controle(this, GroupBoxRelogio, "GroupBoxRelogio");
    GroupBoxRelogio->setTitle(QStringLiteral("Relógio "));
    Controle(GroupBoxRelogio, RadioButtonPC, "RadioButtonPC", QStringLiteral("PC"));
    Controle(GroupBoxRelogio, RadioButtonManual, "RadioButtonManual", QStringLiteral("Manual"));
    Controle(GroupBoxRelogio, LabelData, "LabelData", QStringLiteral("Data: "));
    Controle(GroupBoxRelogio, DateTimePickerData, "DateTimePickerData");
    DateTimePickerData->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    Controle(GroupBoxRelogio, LabelHora, "LabelHora", QStringLiteral("Hora:"));
    Controle(GroupBoxRelogio, DateTimePickerHora, "DateTimePickerHora");
    DateTimePickerHora->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    RadioButtonPC->setChecked(true);
    {
        auto* g = new QGridLayout(GroupBoxRelogio);
        g->addWidget(RadioButtonPC, 0, 0);
        g->addWidget(RadioButtonManual, 0, 1);
        g->addWidget(LabelData, 1, 0);
        g->addWidget(DateTimePickerData, 1, 1);
        g->addWidget(LabelHora, 2, 0);
        g->addWidget(DateTimePickerHora, 2, 1);
    }

    // Quantities.
    auto* tipo = new QWidget(this);
    // Radio buttons with the same parent exclude each other. This pair gets a widget of its own,
    // as the other pairs have their group boxes, so that choosing one here cannot uncheck another
    // pair.
    Controle(tipo, RadioButtonInstantaneas, "RadioButtonInstantaneas", QStringLiteral("Grandezas Instantâneas"));
    Controle(tipo, RadioButtonMedias, "RadioButtonMedias", QStringLiteral("Grandezas Médias"));
    {
        auto* l = new QHBoxLayout(tipo);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(RadioButtonInstantaneas);
        l->addWidget(RadioButtonMedias);
        l->addStretch();
    }
    LabelDisponiveisInstantaneas =
        Rotulo(this, "LabelDisponiveisInstantaneas", QStringLiteral("Grandezas Instantâneas Disponíveis"));
    Controle(this, ListBoxDisponiveisInstantaneas, "ListBoxDisponiveisInstantaneas");
    LabelDisponiveisMedios = Rotulo(this, "LabelDisponiveisMedios", QStringLiteral("Grandezas Medias Disponíveis"));
    Controle(this, ListBoxDisponiveisMedios, "ListBoxDisponiveisMedios");
    LabelSelecionados = Rotulo(this, "LabelSelecionados", QStringLiteral("Grandezas Selecionadas"));
    Controle(this, ListBoxSelecionados, "ListBoxSelecionados");
    for (QListWidget* l : {ListBoxDisponiveisInstantaneas, ListBoxDisponiveisMedios}) {
        // The three-digit number in front of every entry makes the sort numeric.
        l->setSortingEnabled(true);
        // RadioButtonInstantaneasClick enables the one that matches the chosen type.
        l->setEnabled(false);
        l->setMinimumWidth(250);
    }
    ListBoxSelecionados->setMinimumWidth(250);
    Controle(this, BitBtnAdiciona, "BitBtnAdiciona", QString::fromUtf8("\u25B6"));
    Controle(this, BitBtnRemove, "BitBtnRemove", QString::fromUtf8("\u25C0"));
    Controle(this, BitBtnRemoveTodos, "BitBtnRemoveTodos", QString::fromUtf8("\u25C0\u25C0"));
    Controle(this, BitBtnUp, "BitBtnUp", QString::fromUtf8("\u25B2"));
    Controle(this, BitBtnDown, "BitBtnDown", QString::fromUtf8("\u25BC"));
    for (QPushButton* b : {BitBtnAdiciona, BitBtnRemove, BitBtnRemoveTodos, BitBtnUp, BitBtnDown})
        b->setFixedWidth(36);

    // TAGs.
    Controle(this, GroupBoxTags, "GroupBoxTags");
    GroupBoxTags->setTitle(QStringLiteral("TAG's"));
    {
        auto* g = new QGridLayout(GroupBoxTags);
        for (int i = 0; i < kTagsParticionada; ++i) {
            const QByteArray n = QByteArray::number(i + 1);
            // Object names and captions count from 1, arrays and register offsets from 0:
            // LabelTAG[0] is named LabelTAG1.
            LabelTAG[size_t(i)] = Rotulo(GroupBoxTags, ("LabelTAG" + n).constData(), QStringLiteral("TAG %1").arg(i + 1));
            ComboBoxTAG[size_t(i)] = Controle<QComboBox>(GroupBoxTags, ("ComboBoxTAG" + n).constData());
            ComboBoxTAG[size_t(i)]->addItems({QStringLiteral("CT"), QStringLiteral("ET"), QStringLiteral("EP")});
            ComboBoxTAG[size_t(i)]->setCurrentIndex(-1);
            EditTAG[size_t(i)] = Controle<QLineEdit>(GroupBoxTags, ("EditTAG" + n).constData());
            // Five digits typed at most; a TAG read with digit bytes above 9 is shown whole
            // (setText is not validated), so no length limit cuts it.
            EditTAG[size_t(i)]->setMinimumWidth(80);
            // The pattern limits the length only. Letters can be typed and are refused later, when
            // ConferirEntradas tries ImagemTag on the text.
            EditTAG[size_t(i)]->setValidator(
                new QRegularExpressionValidator(QRegularExpression(QStringLiteral(".{0,5}")), EditTAG[size_t(i)]));
            g->addWidget(LabelTAG[size_t(i)], i, 0);
            g->addWidget(ComboBoxTAG[size_t(i)], i, 1);
            g->addWidget(EditTAG[size_t(i)], i, 2);
        }
    }

    Controle(this, BitBtnAlterar, "BitBtnAlterar", QStringLiteral("&Alterar"));
    Controle(this, BitBtnCancelar, "BitBtnCancelar", QStringLiteral("&Cancelar"));
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter pressed in the
    // dialog could then start a programming.
    BitBtnAlterar->setAutoDefault(false);

    Timer = new QTimer(this);
    Timer->setObjectName(QStringLiteral("Timer"));
    // The clock shows whole seconds: five refreshes a second are plenty.
    Timer->setInterval(200);

    // Layout: settings on top, quantities below, TAGs on the right.
    auto* topo = new QHBoxLayout();
    for (QGroupBox* g : {GroupBoxParticao, GroupBoxHorarioInicio, GroupBoxArmazenamento, GroupBoxRelogio})
        topo->addWidget(g);
    auto* listas = new QGridLayout();
    listas->addWidget(tipo, 0, 0, 1, 4);
    listas->addWidget(LabelDisponiveisInstantaneas, 1, 0);
    listas->addWidget(ListBoxDisponiveisInstantaneas, 2, 0);
    listas->addWidget(LabelDisponiveisMedios, 3, 0);
    listas->addWidget(ListBoxDisponiveisMedios, 4, 0);
    auto* meio = new QVBoxLayout();
    meio->addStretch();
    for (QPushButton* b : {BitBtnAdiciona, BitBtnRemove, BitBtnRemoveTodos})
        meio->addWidget(b);
    meio->addStretch();
    listas->addLayout(meio, 1, 1, 4, 1);
    listas->addWidget(LabelSelecionados, 1, 2);
    listas->addWidget(ListBoxSelecionados, 2, 2, 3, 1);
    auto* ordem = new QVBoxLayout();
    ordem->addStretch();
    ordem->addWidget(BitBtnUp);
    ordem->addWidget(BitBtnDown);
    ordem->addStretch();
    listas->addLayout(ordem, 1, 3, 4, 1);
    auto* centro = new QHBoxLayout();
    centro->addLayout(listas, 1);
    centro->addWidget(GroupBoxTags);
    auto* botoes = new QHBoxLayout();
    botoes->addStretch();
    botoes->addWidget(BitBtnAlterar);
    botoes->addWidget(BitBtnCancelar);
    auto* tudo = new QVBoxLayout(this);
    tudo->addLayout(topo);
    tudo->addLayout(centro, 1);
    tudo->addLayout(botoes);

    // Gives both picker pairs a starting value. The timer refreshes only the first pair; the
    // start-time pair keeps this value until a device read or the user changes it.
    MostrarRelogioPC(DateTimePickerData, DateTimePickerHora);
    MostrarRelogioPC(DateTimePickerDataModoHorario, DateTimePickerHoraModoHorario);
    HabilitarRelogio();
    // HabilitarRelogio is handed the timer and may have started it. A dialog not yet shown needs
    // no ticks, and FormShow calls HabilitarRelogio again.
    Timer->stop();

    // The signal clicked comes from a user's click and not from setChecked, so code that checks a
    // button itself must also call the handler, as EscolherParticao does.
    connect(RadioPartSim, &QRadioButton::clicked, this, &TFormMemoriaMassaParticionada::RadioPartSimClick);
    connect(RadioPartNao, &QRadioButton::clicked, this, &TFormMemoriaMassaParticionada::RadioPartNaoClick);
    connect(RadioButtonPC, &QRadioButton::clicked, this, &TFormMemoriaMassaParticionada::RadioButtonPCClick);
    connect(RadioButtonManual, &QRadioButton::clicked, this, &TFormMemoriaMassaParticionada::RadioButtonManualClick);
    connect(Timer, &QTimer::timeout, this, &TFormMemoriaMassaParticionada::TimerTimer);
    // The signal activated is emitted for a user's choice, not for setCurrentIndex, so loading a
    // value from the device does not run this handler. The lambda drops the index that the signal
    // carries.
    connect(ComboBoxModoInicio, &QComboBox::activated, this, [this] { ComboBoxModoInicioChange(); });
    connect(RadioButtonInstantaneas, &QRadioButton::clicked, this,
            &TFormMemoriaMassaParticionada::RadioButtonInstantaneasClick);
    connect(RadioButtonMedias, &QRadioButton::clicked, this, &TFormMemoriaMassaParticionada::RadioButtonMediasClick);
    connect(BitBtnAdiciona, &QPushButton::clicked, this, &TFormMemoriaMassaParticionada::BitBtnAdicionaClick);
    connect(BitBtnRemove, &QPushButton::clicked, this, &TFormMemoriaMassaParticionada::BitBtnRemoveClick);
    connect(BitBtnRemoveTodos, &QPushButton::clicked, this, &TFormMemoriaMassaParticionada::BitBtnRemoveTodosClick);
    connect(BitBtnUp, &QPushButton::clicked, this, &TFormMemoriaMassaParticionada::BitBtnUpClick);
    connect(BitBtnDown, &QPushButton::clicked, this, &TFormMemoriaMassaParticionada::BitBtnDownClick);
    connect(BitBtnCancelar, &QPushButton::clicked, this, &TFormMemoriaMassaParticionada::BitBtnCancelarClick);
    LigarProgramacao(BitBtnAlterar, this, &TFormMemoriaMassaParticionada::BitBtnAlterarClick);
}

TFormMemoriaMassaParticionada::~TFormMemoriaMassaParticionada() = default;

void TFormMemoriaMassaParticionada::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    // Spontaneous events come from the window system, for example when a minimised window is
    // restored. Reloading then would replace the user's unsaved edits with the device's values.
    if (!evento->spontaneous())
        FormShow();
}

void TFormMemoriaMassaParticionada::hideEvent(QHideEvent* evento) {
    QDialog::hideEvent(evento);
    // Minimising must not stop the clock: restoring the window is spontaneous too, so FormShow
    // would not run to start it again.
    if (!evento->spontaneous())
        Timer->stop();
}

// Escape, the window's close button and the cancel button all arrive here, so this one test covers
// the three.
void TFormMemoriaMassaParticionada::reject() {
    // Not while a programming waits for the device.
    if (ocupada_)
        return;
    QDialog::reject();
}

void TFormMemoriaMassaParticionada::BitBtnCancelarClick() { reject(); }

// ---- Showing ---------------------------------------------------------------------------------

void TFormMemoriaMassaParticionada::FormShow() {
    // A reload during a programming would put reads between its writes and replace widget values
    // that are still to be written.
    if (ocupada_)
        return;
    HabilitarRelogio();
    // Partition comes first: choosing it can preset the start mode and the storage mode, which the
    // next reads then replace with the device's own values. The results are not tested, so after a
    // failure, already shown by Falha, the remaining reads still run and the affected widgets keep
    // their earlier content.
    LerParticao();
    LerModoInicio();
    LerIntervalo();
    LerModoArmazenamento();
    // Has to follow LerModoInicio, because it reads the device only when the combo stands at the
    // scheduled start.
    LerHorarioInicio();
    // Both lists must be filled before LerGrandezas, which hands one of them over as the source of
    // the selection.
    PreencherGrandezasInstantaneas(ListBoxDisponiveisInstantaneas);
    PreencherGrandezasMedias(ListBoxDisponiveisMedios);
    LerGrandezas();
    LerTags();
}

// Checks the button and runs its click handler by hand, so the dependent controls follow. If the
// button is already checked nothing happens, and those controls keep their present state.
void TFormMemoriaMassaParticionada::EscolherParticao(QRadioButton* opcao) {
    if (opcao->isChecked())
        return;
    opcao->setChecked(true);
    if (opcao == RadioPartSim)
        RadioPartSimClick();
    else
        RadioPartNaoClick();
}

bool TFormMemoriaMassaParticionada::LerParticao() {
    uint8_t b[2] = {};
    const int32_t r = Ler(kRegistroParticao, 1, b, sizeof b);
    if (r != 1)
        return Falha(r);
    // Exactly 1 in the low byte means partitioned; any other value is shown as not partitioned.
    EscolherParticao(b[1] == 1 ? RadioPartSim : RadioPartNao);
    return true;
}

bool TFormMemoriaMassaParticionada::LerModoInicio() {
    uint8_t b[2] = {};
    const int32_t r = Ler(kRegistroModoInicio, 1, b, sizeof b);
    if (r != 1)
        return Falha(r);
    // A value above 2 matches no entry and leaves the combo as it was.
    if (b[1] <= kModoManual)
        ComboBoxModoInicio->setCurrentIndex(b[1]);
    return true;
}

bool TFormMemoriaMassaParticionada::LerIntervalo() {
    uint8_t b[2] = {};
    const int32_t r = Ler(kRegistroIntervalo, 1, b, sizeof b);
    if (r != 1)
        return Falha(r);
    // Any byte value is shown as read, up to 255, but ConferirEntradas accepts only 0 to 60 when
    // it is to be written back.
    EditIA->setText(QString::number(b[1]));
    return true;
}

// The mode is the bit with mask 0x04 in the high byte: set means linear, clear means circular. The
// other bits are not shown.
bool TFormMemoriaMassaParticionada::LerModoArmazenamento() {
    uint8_t b[2] = {};
    const int32_t r = Ler(kRegistroModoGravacao, 1, b, sizeof b);
    if (r != 1)
        return Falha(r);
    (b[0] & 0x04 ? RadioButtonLinear : RadioButtonCircular)->setChecked(true);
    return true;
}

bool TFormMemoriaMassaParticionada::LerHorarioInicio() {
    // In the other start modes there is nothing to load, and that counts as success.
    if (ComboBoxModoInicio->currentIndex() != kModoHorario)
        return true;
    uint8_t b[6] = {};
    const int32_t r = Ler(kRegistroHorarioInicio, 3, b, sizeof b);
    if (r != 3)
        return Falha(r);
    const QByteArray bytes(reinterpret_cast<const char*>(b), 6);
    // A register that holds no valid date or time leaves its picker as it was.
    if (const std::optional<QDate> d = DataHorarioInicio(bytes))
        DateTimePickerDataModoHorario->setDate(*d);
    if (const std::optional<QTime> t = HoraHorarioInicio(bytes))
        DateTimePickerHoraModoHorario->setTime(*t);
    return true;
}

bool TFormMemoriaMassaParticionada::LerGrandezas() {
    uint8_t b[20] = {};
    const int32_t r = Ler(kRegistroGrandezas, 10, b, sizeof b);
    if (r != 10) {
        // The selection of another device must never be written to this one.
        ListBoxSelecionados->clear();
        // Adding a quantity to the emptied selection enables it again.
        BitBtnAlterar->setEnabled(false);
        return Falha(r);
    }
    int numeros[10] = {};
    bool medias = false;
    for (int k = 0; k < 10; ++k) {
        // High byte first: bytes 00 C8 give code 200, which is then turned into the number that
        // heads a list entry.
        numeros[k] = CodigoParaNumeroGrandeza((b[2 * k] << 8) | b[2 * k + 1]);
        // A single number from 298 up to kGrandezasParticionada marks the whole selection as
        // averages, because all ten are looked up in one source list.
        medias = medias || (numeros[k] >= 298 && numeros[k] <= kGrandezasParticionada);
    }
    QListWidget* fonte = medias ? ListBoxDisponiveisMedios : ListBoxDisponiveisInstantaneas;
    PreencherSelecaoMM(fonte, ListBoxSelecionados, QList<int>(std::begin(numeros), std::end(numeros)));
    return true;
}

bool TFormMemoriaMassaParticionada::LerTags() {
    // Without partitioning only the first TAG is read; the other rows keep what they show.
    const int quantidade = RadioPartSim->isChecked() ? kTagsParticionada : 1;
    for (int i = 0; i < quantidade; ++i) {
        uint8_t b[6] = {};
        const int32_t r = Ler(kRegistroTags + 3 * i, 3, b, sizeof b);
        // A failure ends the loop, with the rows before it already updated.
        if (r != 3)
            return Falha(r);
        const RegistroTag tag = DecodificarTag(QByteArray(reinterpret_cast<const char*>(b), 6));
        // A type above 2, such as the 255 that ImagemTag stores for no choice, clears the combo.
        ComboBoxTAG[size_t(i)]->setCurrentIndex(tag.tipo <= 2 ? tag.tipo : -1);
        EditTAG[size_t(i)]->setText(TextoTag(tag));
    }
    return true;
}

// Called again at each showing as well as on a change of source, because hiding the dialog stops
// the timer.
void TFormMemoriaMassaParticionada::HabilitarRelogio() {
    AplicarFonteRelogio(RadioButtonManual->isChecked(), Timer,
                        {DateTimePickerData, DateTimePickerHora, LabelData, LabelHora});
}

// The enabled state is more than appearance: ConferirEntradas checks and GravarTags writes only
// the TAGs whose edit is enabled. The first one is enabled in both modes.
void TFormMemoriaMassaParticionada::HabilitarTags(bool todas) {
    ComboBoxTAG[0]->setEnabled(true);
    EditTAG[0]->setEnabled(true);
    for (int i = 1; i < kTagsParticionada; ++i) {
        ComboBoxTAG[size_t(i)]->setEnabled(todas);
        EditTAG[size_t(i)]->setEnabled(todas);
    }
}

// ---- Handlers --------------------------------------------------------------------------------

void TFormMemoriaMassaParticionada::RadioPartSimClick() {
    // Partitioned memory is tied to manual start and linear storage. Disabled controls keep their
    // values and the writing methods still read them, so these forced choices do reach the device.
    ComboBoxModoInicio->setCurrentIndex(kModoManual);
    ComboBoxModoInicio->setEnabled(false);
    RadioButtonLinear->setChecked(true);
    RadioButtonLinear->setEnabled(false);
    RadioButtonCircular->setEnabled(false);
    HabilitarTags(true);
}

void TFormMemoriaMassaParticionada::RadioPartNaoClick() {
    // Frees the controls without restoring anything: manual start and linear storage stay selected
    // until a read or the user changes them.
    ComboBoxModoInicio->setEnabled(true);
    RadioButtonLinear->setEnabled(true);
    RadioButtonCircular->setEnabled(true);
    HabilitarTags(false);
}

void TFormMemoriaMassaParticionada::RadioButtonPCClick() { HabilitarRelogio(); }

void TFormMemoriaMassaParticionada::RadioButtonManualClick() { HabilitarRelogio(); }

void TFormMemoriaMassaParticionada::TimerTimer() { MostrarRelogioPC(DateTimePickerData, DateTimePickerHora); }

void TFormMemoriaMassaParticionada::ComboBoxModoInicioChange() {
    const bool horario = ComboBoxModoInicio->currentIndex() == kModoHorario;
    DateTimePickerDataModoHorario->setEnabled(horario);
    DateTimePickerHoraModoHorario->setEnabled(horario);
}

// Serves both type buttons by looking at which one is checked. A change of type drops the
// selection, since one selection comes from one source list, and both lists are filled anew.
void TFormMemoriaMassaParticionada::RadioButtonInstantaneasClick() {
    const bool instantaneas = RadioButtonInstantaneas->isChecked();
    const bool medias = RadioButtonMedias->isChecked();
    ListBoxDisponiveisInstantaneas->setEnabled(instantaneas);
    ListBoxDisponiveisMedios->setEnabled(medias);
    ListBoxSelecionados->clear();
    PreencherGrandezasInstantaneas(ListBoxDisponiveisInstantaneas);
    PreencherGrandezasMedias(ListBoxDisponiveisMedios);
    // Programming stays off until something is selected again.
    BitBtnAlterar->setEnabled(false);
}

void TFormMemoriaMassaParticionada::RadioButtonMediasClick() { RadioButtonInstantaneasClick(); }

// Null while neither type button is checked; adding and removing then do nothing.
QListWidget* TFormMemoriaMassaParticionada::ListaDoTipo() const {
    if (RadioButtonInstantaneas->isChecked())
        return ListBoxDisponiveisInstantaneas;
    if (RadioButtonMedias->isChecked())
        return ListBoxDisponiveisMedios;
    return nullptr;
}

void TFormMemoriaMassaParticionada::BitBtnAdicionaClick() {
    QListWidget* fonte = ListaDoTipo();
    if (!fonte)
        return;
    AdicionarItemMM(fonte, ListBoxSelecionados, kTagsParticionada);
    // The count is tested rather than the outcome of the add, so any non-empty selection can be
    // programmed. While a programming runs the button stays off.
    if (ListBoxSelecionados->count() > 0 && !ocupada_)
        BitBtnAlterar->setEnabled(true);
}

void TFormMemoriaMassaParticionada::BitBtnRemoveClick() {
    QListWidget* destino = ListaDoTipo();
    if (!destino)
        return;
    RemoverItemMM(ListBoxSelecionados, destino);
    // GravarGrandezas would fill all ten positions with 65535 for an empty selection, so removing
    // the last entry turns programming off.
    if (ListBoxSelecionados->count() == 0)
        BitBtnAlterar->setEnabled(false);
}

void TFormMemoriaMassaParticionada::BitBtnRemoveTodosClick() {
    ListBoxSelecionados->clear();
    PreencherGrandezasInstantaneas(ListBoxDisponiveisInstantaneas);
    PreencherGrandezasMedias(ListBoxDisponiveisMedios);
    BitBtnAlterar->setEnabled(false);
}

// The order has an effect on the device: the entry at position k is written to register
// kRegistroGrandezas + k.
void TFormMemoriaMassaParticionada::BitBtnUpClick() { SubirItemMM(ListBoxSelecionados); }

void TFormMemoriaMassaParticionada::BitBtnDownClick() { DescerItemMM(ListBoxSelecionados); }

// ---- Programming -----------------------------------------------------------------------------

bool TFormMemoriaMassaParticionada::ConferirEntradas() {
    // Shared refusal: tells the user, moves the focus to the faulty entry and gives false, so each
    // check can return its result directly.
    const auto Recusar = [this](QWidget* foco) {
        plataforma::Bip();
        plataforma::Mensagem(this, kAtencao, QStringLiteral("Valor inválido!"), plataforma::Icone::Erro);
        if (foco)
            foco->setFocus();
        return false;
    };
    bool ok = false;
    // Parsing fails on an empty text, on letters and on numbers beyond 64 bits. A large number
    // that does fit, such as 4294967297, is caught by the range test before the narrowing to int.
    const qlonglong ia = EditIA->text().toLongLong(&ok);
    if (!ok)
        return Recusar(EditIA);
    if (ia < 0 || ia > kIntervaloMaximo) {
        plataforma::Bip();
        plataforma::Mensagem(this, kAtencao, QStringLiteral("%1 = 60!").arg(QStringLiteral("Valor Máximo para IA")),
                             plataforma::Icone::Erro);
        return false;
    }
    // Zero is allowed but switches recording off, so it needs a confirmation; any answer other
    // than yes refuses it.
    if (ia == 0) {
        plataforma::Bip();
        if (plataforma::Mensagem(this, kAtencao, QStringLiteral("IA = 0 desativa memória de massa!\n\nDeseja continuar?"),
                                 plataforma::Icone::Pergunta, plataforma::BotaoSim | plataforma::BotaoNao) !=
            plataforma::BotaoSim) {
            EditIA->setFocus();
            return false;
        }
    }
    // GravarIntervalo writes this checked number instead of reading the edit again, so text
    // changed while the writes run has no effect.
    intervalo_ = int(ia);
    if (!RadioPartSim->isChecked() && !RadioPartNao->isChecked())
        return Recusar(RadioPartSim);
    // Otherwise -1 would pass through Palavra and be written as 255.
    if (ComboBoxModoInicio->currentIndex() < 0)
        return Recusar(ComboBoxModoInicio);
    // ImagemTag is used purely as a test here. The type passed does not matter, because only the
    // text can make it fail.
    for (int i = 0; i < kTagsParticionada; ++i)
        if (EditTAG[size_t(i)]->isEnabled() && !ImagemTag(0, EditTAG[size_t(i)]->text()))
            return Recusar(EditTAG[size_t(i)]);
    return true;
}

// BitBtnAlterar is left out because its state also depends on the selection; BitBtnAlterarClick
// saves and restores it itself.
void TFormMemoriaMassaParticionada::Ocupar(bool ocupada) {
    ocupada_ = ocupada;
    for (QPushButton* b : {BitBtnAdiciona, BitBtnRemove, BitBtnRemoveTodos, BitBtnUp, BitBtnDown, BitBtnCancelar})
        b->setEnabled(!ocupada);
}

void TFormMemoriaMassaParticionada::BitBtnAlterarClick() {
    // Programming writes the device: never at the read-only level, never twice at once, and
    // only after every entry was checked, so a refused one leaves the device untouched.
    if (AcessoRestrito || ocupada_)
        return;
    if (!ConferirEntradas())
        return;
    // Remembered so that the button returns to this state after the writes instead of being
    // enabled regardless.
    const bool alterar = BitBtnAlterar->isEnabled();
    BitBtnAlterar->setEnabled(false);
    Ocupar(true);
    plataforma::CursorEspera(true);
    // The first failure ends the chain and has already shown its error. Nothing is rolled back: if
    // GravarIntervalo fails, the clock, partition, start mode and any start time have already been
    // written.
    const bool feito = GravarRelogio() && GravarParticao() && GravarModoInicio() && GravarHorarioInicio() &&
                       GravarIntervalo() && GravarModoArmazenamento() && GravarGrandezas() && GravarTags();
    plataforma::CursorEspera(false);
    Ocupar(false);
    BitBtnAlterar->setEnabled(alterar);
    // The dialog stays open with its entries, so the user can try again.
    if (!feito)
        return;
    plataforma::Mensagem(this, kAtencao, QStringLiteral("Alterações realizadas com sucesso!"), plataforma::Icone::Nenhum);
    Timer->stop();
    accept();
}

bool TFormMemoriaMassaParticionada::GravarRelogio() {
    return Escrito(Escrever(kRegistroRelogio, ImagemRelogioEscolhida(RadioButtonManual->isChecked(), DateTimePickerData,
                                                                     DateTimePickerHora)));
}

bool TFormMemoriaMassaParticionada::GravarParticao() {
    return Escrito(Escrever(kRegistroParticao, Palavra(RadioPartSim->isChecked() ? 1 : 0)));
}

bool TFormMemoriaMassaParticionada::GravarModoInicio() {
    // The index is 0 to 2 here, since ConferirEntradas refused -1.
    return Escrito(Escrever(kRegistroModoInicio, Palavra(ComboBoxModoInicio->currentIndex())));
}

bool TFormMemoriaMassaParticionada::GravarHorarioInicio() {
    // Nothing to write in the other modes; true lets the remaining steps go on.
    if (ComboBoxModoInicio->currentIndex() != kModoHorario)
        return true;
    return Escrito(Escrever(kRegistroHorarioInicio, ImagemHorarioInicio(DateTimePickerDataModoHorario->date(),
                                                                        DateTimePickerHoraModoHorario->time())));
}

bool TFormMemoriaMassaParticionada::GravarIntervalo() {
    // Checked with the other entries before the first write.
    return Escrito(Escrever(kRegistroIntervalo, Palavra(intervalo_)));
}

bool TFormMemoriaMassaParticionada::GravarModoArmazenamento() {
    // The register is read first because only one of its bits belongs to this dialog. Everything
    // else in both bytes must go back as it was, and if the read fails nothing is written.
    uint8_t modo[2] = {};
    const int32_t r = Ler(kRegistroModoGravacao, 1, modo, sizeof modo);
    if (r != 1)
        return Falha(r);
    // A high byte of 0x13 becomes 0x17 for linear, and 0x17 becomes 0x13 again for circular.
    modo[0] = RadioButtonCircular->isChecked() ? uint8_t(modo[0] & ~0x04) : uint8_t(modo[0] | 0x04);
    return Escrito(Escrever(kRegistroModoGravacao, QByteArray(reinterpret_cast<const char*>(modo), 2)));
}

bool TFormMemoriaMassaParticionada::GravarGrandezas() {
    QByteArray bytes;
    for (int k = 0; k < 10; ++k) {
        // Positions past the end of the selection get 65535, so old codes do not remain in the
        // device: with three entries, positions 3 to 9 are written as FF FF.
        const int codigo = k < ListBoxSelecionados->count()
                               ? NumeroParaCodigoGrandeza(NumeroDoItem(ListBoxSelecionados->item(k)->text()))
                               : 65535;
        bytes.append(char((codigo >> 8) & 0xFF)).append(char(codigo & 0xFF));
    }
    // The twenty bytes go out in two writes of five registers, 42102 to 42106 and then 42107 to
    // 42111. If the second fails, the first five have already changed.
    return Escrito(Escrever(kRegistroGrandezas, bytes.left(10))) && Escrito(Escrever(kRegistroGrandezas + 5, bytes.mid(10)));
}

bool TFormMemoriaMassaParticionada::GravarTags() {
    for (int i = 0; i < kTagsParticionada; ++i) {
        // TAGs that are switched off keep their present value in the device.
        if (!EditTAG[size_t(i)]->isEnabled())
            continue;
        const std::optional<QByteArray> imagem = ImagemTag(ComboBoxTAG[size_t(i)]->currentIndex(), EditTAG[size_t(i)]->text());
        if (!imagem)
            return false;   // refused with its message before the first write
        // This write does not go through Escrever, so the address is tested here, before the cast
        // to uint8_t could cut an invalid one down to another number.
        if (!EnderecoValido(EnderecoAtual))
            return Falha(kSemResposta);
        // One attempt each.
        const int32_t r = ReqEscreverRegisters(uint8_t(EnderecoAtual), kRegistroTags + 3 * i, 3,
                                               reinterpret_cast<const uint8_t*>(imagem->constData()));
        // TAGs written before a failed one keep their new values.
        if (!Escrito(r))
            return false;
    }
    return true;
}

#include "moc_memoriaMassaParticionada.cpp"
