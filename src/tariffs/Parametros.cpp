/*
 * Builds the alarm configuration window, checks what is typed in it and programs it into the
 * device. The constructor creates the controls and Organizar arranges them, while an event filter
 * makes Enter walk through the fields. A click on the program button validates each field that
 * applies to the current device version, then waits for the device to be free and goes through a
 * table of register blocks, writing each one and reading it back before the next. The range tables
 * and the block table describe the same fields and must agree on which are whole numbers and which
 * are decimals. The programando_ flag keeps a second run from starting.
 */
#include "tariffs/Parametros.h"

#include "core/Cadastro.h"
#include "core/Cfg.h"
#include "core/DispositivoAtual.h"
#include "core/EscritaConfirmada.h"
#include "core/Geral.h"
#include "core/Password.h"
#include "core/Requisicoes.h"
#include "platform/Controles.h"
#include "platform/Dialogos.h"
#include "platform/Tabela.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include <cmath>
#include <cstring>
#include <vector>

// Instance through which the rest of the program reaches this window.
plataforma::Instancia<TFormParametros> FormParametros;

using plataforma::Controle;

// Most controls are first created as direct children of the dialog and only later moved into their
// groups by Organizar; the Alarme 2 group is the exception, filled here row by row. The order
// matters: Organizar and the Enter filter at the end both use the control pointers, so these must
// be set by then.
TFormParametros::TFormParametros(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormParametros"));
    setWindowTitle(QStringLiteral("Alarmes - Configuração"));
    auto E = [this](const char* nome) { return Controle<QLineEdit>(this, nome); };
    EditU = E("EditU");
    EditI = E("EditI");
    EditP = E("EditP");
    RadioButtonFN = Controle<QRadioButton>(this, "RadioButtonFN", QStringLiteral("F/N"));
    RadioButtonFF = Controle<QRadioButton>(this, "RadioButtonFF", QStringLiteral("F/F"));
    EditRetF = E("EditRetF");
    EditRetS = E("EditRetS");
    CheckBoxSobU = Controle<QCheckBox>(this, "CheckBoxSobU", QStringLiteral("Sobretensão"));
    CheckBoxSubU = Controle<QCheckBox>(this, "CheckBoxSubU", QStringLiteral("Subtensão"));
    CheckBoxSobF = Controle<QCheckBox>(this, "CheckBoxSobF", QStringLiteral("Sobrefreqüência"));
    CheckBoxSubF = Controle<QCheckBox>(this, "CheckBoxSubF", QStringLiteral("Subfreqüência"));
    CheckBoxSobI = Controle<QCheckBox>(this, "CheckBoxSobI", QStringLiteral("Sobrecorrente"));
    CheckBoxSobC = Controle<QCheckBox>(this, "CheckBoxSobC", QStringLiteral("Sobrecarga"));
    EditSobUHis = E("EditSobUHis");
    EditSubUHis = E("EditSubUHis");
    EditSobFHis = E("EditSobFHis");
    EditSubFHis = E("EditSubFHis");
    EditSobIHis = E("EditSobIHis");
    EditSobCHis = E("EditSobCHis");
    EditSobU1 = E("EditSobU1");
    EditSobU1Ret = E("EditSobU1Ret");
    EditSubU1 = E("EditSubU1");
    EditSubU1Ret = E("EditSubU1Ret");
    EditSobF1 = E("EditSobF1");
    EditSobF1Ret = E("EditSobF1Ret");
    EditSubF1 = E("EditSubF1");
    EditSubF1Ret = E("EditSubF1Ret");
    EditSobI1 = E("EditSobI1");
    EditSobI1Ret = E("EditSobI1Ret");
    EditSobC1 = E("EditSobC1");
    EditSobC1Ret = E("EditSobC1Ret");
    GroupBoxAlarme2 = new QGroupBox(this);
    GroupBoxAlarme2->setObjectName(QStringLiteral("GroupBoxAlarme2"));
    GroupBoxAlarme2->setTitle(QStringLiteral("Alarme 2"));
    auto* grade = new QGridLayout(GroupBoxAlarme2);
    LabelRetardo2 = Controle<QLabel>(GroupBoxAlarme2, "LabelRetardo2", QStringLiteral("Retardo"));
    grade->addWidget(LabelRetardo2, 0, 3);
    // One row of the Alarme 2 grid. The reference members bind to the window's own pointers, so
    // filling a row through a const Linha still assigns members such as LabelSobU2 and EditSobU2.
    struct Linha {
        QLabel*& rotulo;
        const char* nomeRotulo;
        const char* texto;
        const char* unidade;
        QLineEdit*& limite;
        const char* nomeLimite;
        QLineEdit*& retardo;
        const char* nomeRetardo;
    };
    const Linha linhas[] = {
        {LabelSobU2, "LabelSobU2", "Sobretensão", "%", EditSobU2, "EditSobU2", EditSobU2Ret, "EditSobU2Ret"},
        {LabelSubU2, "LabelSubU2", "Subtensão", "%", EditSubU2, "EditSubU2", EditSubU2Ret, "EditSubU2Ret"},
        {LabelSobF2, "LabelSobF2", "Sobrefreqüência", "Hz", EditSobF2, "EditSobF2", EditSobF2Ret, "EditSobF2Ret"},
        {LabelSubF2, "LabelSubF2", "Subfreqüência", "Hz", EditSubF2, "EditSubF2", EditSubF2Ret, "EditSubF2Ret"},
        {LabelSobI2, "LabelSobI2", "Sobrecorrente", "%", EditSobI2, "EditSobI2", EditSobI2Ret, "EditSobI2Ret"},
        {LabelSobC2, "LabelSobC2", "Sobrecarga", "%", EditSobC2, "EditSobC2", EditSobC2Ret, "EditSobC2Ret"},
    };
    int i = 0;
    for (const Linha& l : linhas) {
        l.rotulo = Controle<QLabel>(GroupBoxAlarme2, l.nomeRotulo, QString::fromUtf8(l.texto));
        l.limite = Controle<QLineEdit>(GroupBoxAlarme2, l.nomeLimite);
        LabelUnidade2[i] = Controle<QLabel>(GroupBoxAlarme2, "LabelUnidade2", QString::fromUtf8(l.unidade));
        // The six unit labels are created under one name and then numbered from 1, so that each
        // ends with its own object name: index 0 becomes LabelUnidade2_1.
        LabelUnidade2[i]->setObjectName(QStringLiteral("LabelUnidade2_%1").arg(i + 1));
        l.retardo = Controle<QLineEdit>(GroupBoxAlarme2, l.nomeRetardo);
        LabelUnidadeRetardo2[i] = Controle<QLabel>(GroupBoxAlarme2, "LabelUnidadeRetardo2", QStringLiteral("s"));
        LabelUnidadeRetardo2[i]->setObjectName(QStringLiteral("LabelUnidadeRetardo2_%1").arg(i + 1));
        // Grid row 0 holds the Retardo heading, so item i goes to row i + 1.
        grade->addWidget(l.rotulo, i + 1, 0);
        grade->addWidget(l.limite, i + 1, 1);
        grade->addWidget(LabelUnidade2[i], i + 1, 2);
        grade->addWidget(l.retardo, i + 1, 3);
        grade->addWidget(LabelUnidadeRetardo2[i], i + 1, 4);
        ++i;
    }
    Controle(this, BitBtnAlterar, "BitBtnAlterar", QStringLiteral("Alterar"));
    Controle(this, BitBtnCancelar, "BitBtnCancelar", QStringLiteral("Cancelar"));
    // QDialog can turn an autoDefault button into the one that Enter clicks. With this off on both
    // buttons, Enter in a field does not start programming or close the window.
    BitBtnAlterar->setAutoDefault(false);
    BitBtnCancelar->setAutoDefault(false);
    connect(BitBtnAlterar, &QPushButton::clicked, this, [this] { BitBtnAlterarClick(); });
    connect(BitBtnCancelar, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    Organizar();
    // The filter goes only on widgets that have a successor. The successor found here is just a
    // test; the target is worked out again at each key press, since it can depend on the checked
    // radio button and on whether Alarme 2 is enabled.
    for (QWidget* w : findChildren<QWidget*>())
        if (ProximoComEnter(w))
            w->installEventFilter(this);
}

TFormParametros::~TFormParametros() = default;

// Enables or disables the Alarme 2 part for a window that may be null. The edits are not enabled
// one by one: they follow their group box, as Qt disables children along with the parent.
void HabilitarCamposParametros(TFormParametros* janela, bool habilitar) {
    if (!janela)
        return;
    janela->GroupBoxAlarme2->setEnabled(habilitar);
    for (QLabel* l : {janela->LabelRetardo2, janela->LabelSobU2, janela->LabelSubU2, janela->LabelSobF2,
                      janela->LabelSubF2, janela->LabelSobI2, janela->LabelSobC2})
        l->setEnabled(habilitar);
    for (int i = 0; i < 6; ++i) {
        janela->LabelUnidade2[i]->setEnabled(habilitar);
        janela->LabelUnidadeRetardo2[i]->setEnabled(habilitar);
    }
    // Disabling also empties the twelve fields, so no old values stay in view. Enabling does not
    // bring them back; they have to be filled again, because an empty field fails validation when
    // the device version has Alarme 2.
    if (!habilitar) {
        for (QLineEdit* e : {janela->EditSobU2, janela->EditSobU2Ret, janela->EditSubU2, janela->EditSubU2Ret,
                             janela->EditSobF2, janela->EditSobF2Ret, janela->EditSubF2, janela->EditSubF2Ret,
                             janela->EditSobI2, janela->EditSobI2Ret, janela->EditSobC2, janela->EditSobC2Ret})
            e->clear();
    }
}

// The groups of the window around the controls the reading fills.
void TFormParametros::Organizar() {
    auto grupo = [this](const char* nome, const char* titulo) {
        auto* g = new QGroupBox(QString::fromUtf8(titulo), this);
        g->setObjectName(QString::fromLatin1(nome));
        return g;
    };
    // The label name is optional, for labels that nothing looks up by object name.
    auto rotulo = [](QWidget* pai, const char* texto, const char* nome = nullptr) {
        auto* l = new QLabel(QString::fromUtf8(texto), pai);
        if (nome)
            l->setObjectName(QString::fromLatin1(nome));
        return l;
    };
    // Rows of a label, an edit and its unit.
    auto linhas = [&](QGroupBox* g, std::initializer_list<std::tuple<const char*, QLineEdit*, const char*>> itens) {
        auto* l = new QGridLayout(g);
        int i = 0;
        for (const auto& [texto, edit, unidade] : itens) {
            // The edit was created on the dialog; it moves into the group here, so that it is
            // shown and enabled together with it.
            edit->setParent(g);
            l->addWidget(rotulo(g, texto), i, 0);
            l->addWidget(edit, i, 1);
            l->addWidget(rotulo(g, unidade), i, 2);
            ++i;
        }
        return l;
    };

    QGroupBox* nominal = grupo("GroupBoxNominal", "Nominal");
    linhas(nominal, {{"Tensão", EditU, "V"}, {"Corrente", EditI, "A"}, {"Potência", EditP, "KW"}});
    QGroupBox* rede = grupo("GroupBoxRede", "Rede");
    {
        auto* l = new QVBoxLayout(rede);
        for (QRadioButton* r : {RadioButtonFN, RadioButtonFF}) {
            r->setParent(rede);
            l->addWidget(r);
        }
    }
    QGroupBox* retardo = grupo("GroupBoxRetardo", "Retardo");
    linhas(retardo, {{"", EditRetF, "Hz"}, {"", EditRetS, "s"}});
    QGroupBox* supervisao = grupo("GroupBoxSupervisao", "Supervisão");
    {
        auto* l = new QVBoxLayout(supervisao);
        for (QCheckBox* c : {CheckBoxSobU, CheckBoxSubU, CheckBoxSobF, CheckBoxSubF, CheckBoxSobI, CheckBoxSobC}) {
            c->setParent(supervisao);
            l->addWidget(c);
        }
    }
    QGroupBox* histerese = grupo("GroupBoxHisterese", "Histerese");
    linhas(histerese, {{"Sobretensão", EditSobUHis, "%"},
                       {"Subtensão", EditSubUHis, "%"},
                       {"Sobrefreqüência", EditSobFHis, "Hz"},
                       {"Subfreqüência", EditSubFHis, "Hz"},
                       {"Sobrecorrente", EditSobIHis, "%"},
                       {"Sobrecarga", EditSobCHis, "%"}});
    // Same five-column arrangement as the Alarme 2 grid: text, threshold, unit, delay, seconds.
    // The heading takes row 0, so the items start at row 1.
    QGroupBox* alarme1 = grupo("GroupBoxAlarme1", "Alarme 1");
    {
        auto* l = new QGridLayout(alarme1);
        l->addWidget(rotulo(alarme1, "Retardo", "LabelRetardo1"), 0, 3);
        const std::tuple<const char*, QLineEdit*, const char*, QLineEdit*> itens[] = {
            {"Sobretensão", EditSobU1, "%", EditSobU1Ret},     {"Subtensão", EditSubU1, "%", EditSubU1Ret},
            {"Sobrefreqüência", EditSobF1, "Hz", EditSobF1Ret}, {"Subfreqüência", EditSubF1, "Hz", EditSubF1Ret},
            {"Sobrecorrente", EditSobI1, "%", EditSobI1Ret},   {"Sobrecarga", EditSobC1, "%", EditSobC1Ret},
        };
        int i = 1;
        for (const auto& [texto, limite, unidade, atraso] : itens) {
            limite->setParent(alarme1);
            atraso->setParent(alarme1);
            l->addWidget(rotulo(alarme1, texto), i, 0);
            l->addWidget(limite, i, 1);
            l->addWidget(rotulo(alarme1, unidade), i, 2);
            l->addWidget(atraso, i, 3);
            l->addWidget(rotulo(alarme1, "s"), i, 4);
            ++i;
        }
    }
    auto* botoes = new QHBoxLayout();
    botoes->addStretch(1);
    botoes->addWidget(BitBtnAlterar);
    botoes->addWidget(BitBtnCancelar);

    auto* grade = new QGridLayout(this);
    grade->addWidget(nominal, 0, 0);
    grade->addWidget(rede, 0, 1);
    grade->addWidget(retardo, 0, 2);
    grade->addWidget(supervisao, 1, 0);
    grade->addWidget(histerese, 1, 1, 1, 2);
    grade->addWidget(alarme1, 2, 0, 1, 3);
    grade->addWidget(GroupBoxAlarme2, 3, 0, 1, 3);
    grade->addLayout(botoes, 4, 0, 1, 3);
    // Has to come last: the size hint is only right once every group is in the layout. The window
    // is then locked to that size.
    setFixedSize(sizeHint());
}

// Spontaneous show events come from the window system, for example when a minimized window is
// restored. Only a show requested by the program refreshes the button state.
void TFormParametros::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    if (!evento->spontaneous())
        FormShow();
}

// Programming is offered only without restricted access and while no programming is running. It
// also runs at the end of a programming attempt, which is why programando_ must be cleared before
// the call.
void TFormParametros::FormShow() { BitBtnAlterar->setEnabled(!AcessoRestrito && !programando_); }

void TFormParametros::BitBtn1Click() { reject(); }

// Gives the widget that Enter moves to from c, or null when c has no successor. The full path is
// nominal values, network type, Retardo, supervision, hysteresis, Alarme 1, Alarme 2 when enabled,
// and the program button.
QWidget* TFormParametros::ProximoComEnter(QObject* c) const {
    if (!c)
        return nullptr;
    // Alarm rows: threshold to its delay, delay to the next row's threshold.
    const QLineEdit* linhas[2][12] = {
        {EditSobU1, EditSobU1Ret, EditSubU1, EditSubU1Ret, EditSobF1, EditSobF1Ret, EditSubF1, EditSubF1Ret, EditSobI1,
         EditSobI1Ret, EditSobC1, EditSobC1Ret},
        {EditSobU2, EditSobU2Ret, EditSubU2, EditSubU2Ret, EditSobF2, EditSobF2Ret, EditSubF2, EditSubF2Ret, EditSobI2,
         EditSobI2Ret, EditSobC2, EditSobC2Ret},
    };
    // The inner loop stops at 11 because each entry leads to the one after it; the twelfth, the
    // overload delay, leaves the table and is handled separately below.
    for (int g = 0; g < 2; ++g)
        for (int i = 0; i < 11; ++i)
            if (c == linhas[g][i])
                return const_cast<QLineEdit*>(linhas[g][i + 1]);
    // A disabled widget cannot take the focus, so without Alarme 2 the path skips straight to the
    // button.
    if (c == EditSobC1Ret)
        return GroupBoxAlarme2->isEnabled() ? static_cast<QWidget*>(EditSobU2) : BitBtnAlterar;
    if (c == EditSobC2Ret)
        return BitBtnAlterar;
    const QLineEdit* histereses[] = {EditSobUHis, EditSubUHis, EditSobFHis, EditSubFHis, EditSobIHis, EditSobCHis};
    for (int i = 0; i < 5; ++i)
        if (c == histereses[i])
            return const_cast<QLineEdit*>(histereses[i + 1]);
    if (c == EditSobCHis)
        return EditSobU1;
    // Any supervision box leads out to the first hysteresis field; Enter does not step through the
    // boxes.
    for (const QCheckBox* caixa : {CheckBoxSobU, CheckBoxSubU, CheckBoxSobF, CheckBoxSubF, CheckBoxSobI, CheckBoxSobC})
        if (c == caixa)
            return EditSobUHis;
    if (c == RadioButtonFN || c == RadioButtonFF)
        return EditRetF;
    if (c == EditU)
        return EditI;
    if (c == EditI)
        return EditP;
    // Enter lands on the option already chosen, not always on the first one.
    if (c == EditP)
        return RadioButtonFN->isChecked() ? RadioButtonFN : RadioButtonFF;
    if (c == EditRetF)
        return EditRetS;
    if (c == EditRetS)
        return CheckBoxSobU;
    return nullptr;
}

// Both the main Enter key and the keypad one count. Returning true consumes the key, so neither
// the field nor the dialog handles it as well; a widget without a successor keeps its normal
// behavior.
bool TFormParametros::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            if (QWidget* proximo = ProximoComEnter(objeto)) {
                proximo->setFocus();
                return true;
            }
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

namespace {

// The versions that have the second alarm. Validation and programming both ask here, so the fields
// checked are the same ones that get written.
bool Alarme2(int versao) { return versao == 1 || versao == 4; }

// How a field is checked and sent: a whole number in one register, or a decimal as the
// device's 3-byte float and a zero byte in two registers.
struct Faixa {
    // Pointer to member, so that one static table works for any instance of the window.
    QLineEdit* TFormParametros::*edit;
    bool decimal;
    // Both bounds are inclusive.
    double minimo;
    double maximo;
};

using F = TFormParametros;

// The field order of the check, after the nominal values.
const Faixa kHistereses[] = {
    {&F::EditSobUHis, false, 1, 240}, {&F::EditSubUHis, false, 1, 240}, {&F::EditSobFHis, true, 0.01, 9.99},
    {&F::EditSubFHis, true, 0.01, 9.99}, {&F::EditSobIHis, false, 1, 240}, {&F::EditSobCHis, false, 1, 240},
};
// All thresholds come before all delays, so the order of the check differs from the rows on
// screen: a bad overload threshold is reported before a bad overvoltage delay. The overload delay
// is the only whole-number delay, 0 to 300.
const Faixa kAlarme1[] = {
    {&F::EditSobU1, false, 0, 300},        {&F::EditSubU1, false, 0, 300},        {&F::EditSobF1, true, 30, 80},
    {&F::EditSubF1, true, 30, 80},         {&F::EditSobI1, false, 0, 300},        {&F::EditSobC1, false, 0, 150},
    {&F::EditSobU1Ret, true, 0.02, 99.98}, {&F::EditSubU1Ret, true, 0.02, 99.98}, {&F::EditSobF1Ret, true, 0.02, 99.98},
    {&F::EditSubF1Ret, true, 0.02, 99.98}, {&F::EditSobI1Ret, true, 0.02, 99.98}, {&F::EditSobC1Ret, false, 0, 300},
};
const Faixa kAlarme2[] = {
    {&F::EditSobU2, false, 0, 300},        {&F::EditSubU2, false, 0, 300},        {&F::EditSobF2, true, 30, 80},
    {&F::EditSubF2, true, 30, 80},         {&F::EditSobI2, false, 0, 300},        {&F::EditSobC2, false, 0, 150},
    {&F::EditSobU2Ret, true, 0.02, 99.98}, {&F::EditSubU2Ret, true, 0.02, 99.98}, {&F::EditSobF2Ret, true, 0.02, 99.98},
    {&F::EditSubF2Ret, true, 0.02, 99.98}, {&F::EditSobI2Ret, true, 0.02, 99.98}, {&F::EditSobC2Ret, false, 0, 300},
};

// The transformer ratios of the current device's register row (0 when it has none), read
// without moving the register's cursor.
std::pair<double, double> RelacoesDoCadastro() {
    plataforma::TTabela* t = Medidor();
    if (!t)
        return {0, 0};
    // RecNo counts from 1 while IrParaLinha takes an index from 0, hence the minus one when going
    // back. With no current row, RecNo is not positive and nothing is restored.
    const int linha = t->RecNo();
    std::pair<double, double> r{0, 0};
    // The search moves the cursor, so the row has to be read before the old position is restored.
    if (cadastro::LocalizarSerie(t, NSerieAtual)) {
        const cadastro::LinhaMedidor l = cadastro::LerLinha(t);
        r = {l.TP, l.TC};
    }
    if (linha > 0)
        t->IrParaLinha(linha - 1);
    return r;
}

// A field's value as programming sends it; false when its text is not one in the range.
// A decimal field is rewritten first (either separator) and, when good, as "%.2f".
bool Conferir(QLineEdit* edit, bool decimal, double minimo, double maximo) {
    bool ok = false;
    // Empty or non-numeric text leaves ok false and fails, as does a decimal such as "1.5" in a
    // whole-number field.
    if (!decimal) {
        const int v = edit->text().toInt(&ok);
        return ok && v >= minimo && v <= maximo;
    }
    // The text is normalized before it is parsed and stays rewritten even when the value is then
    // refused.
    edit->setText(NormalizarDecimal(edit->text()));
    const double v = QLocale().toDouble(edit->text(), &ok);
    if (!ok || v < minimo || v > maximo)
        return false;
    // The range is tested on the full value and the field then keeps two decimals: 1.234 becomes
    // 1.23, which is also what is sent, because the bytes are built from the text.
    edit->setText(TextoDecimal(v, 2));
    return true;
}

// High byte first: 300 is 0x012C and goes out as 0x01, 0x2C.
void GravarU16(std::vector<uint8_t>& b, int valor) {
    b.push_back(uint8_t((valor >> 8) & 0xFF));
    b.push_back(uint8_t(valor & 0xFF));
}

void GravarF3(std::vector<uint8_t>& b, const QString& texto) {
    // Parsed with the same locale as in Conferir, so the text that passed the check gives the same
    // number here.
    const float v = static_cast<float>(QLocale().toDouble(texto));
    uint32_t bits = 0;
    // Copies the bit pattern of the float without converting its value, which GravarFloat3 then
    // packs into three bytes.
    std::memcpy(&bits, &v, sizeof bits);
    uint8_t f3[3];
    GravarFloat3(bits, f3);
    b.insert(b.end(), f3, f3 + 3);
    // The padding byte brings the field to four bytes, two whole registers, and keeps the fields
    // after it aligned.
    b.push_back(0);
}

struct CampoBloco {
    QLineEdit* TFormParametros::*edit;
    // Must match the decimal flag of the same field in the range tables. A decimal text such as
    // "1.50" sent as a whole number would fail toInt and be written as 0.
    bool f3;
};
// A run of consecutive registers written in one request. The fields are sent in the order of
// campos, so that order is the register layout.
struct BlocoAlarmes {
    int registro;
    // Such a block must come to exactly two bytes, since the single write is given no register
    // count.
    bool registroUnico;              // function 6
    bool supervisao = false;         // 40008: mode byte and supervision bits first
    std::vector<CampoBloco> campos;
    // Blocks marked so are skipped on versions without the second alarm, leaving those registers
    // untouched.
    bool alarme2 = false;
};

const std::vector<BlocoAlarmes>& Blocos() {
    // The list order is the writing order, not the address order. Together the blocks cover 40008
    // to 40059 without gap or overlap: 40012 takes three registers (one threshold, two for the
    // delay), 40015 takes the next three for Alarme 2, and 40018 follows. A changed field size
    // would break this fit.
    static const std::vector<BlocoAlarmes> blocos = {
        {40008, false, true, {{&F::EditU, false}, {&F::EditI, false}, {&F::EditP, false}}},
        {40058, false, false, {{&F::EditRetF, false}, {&F::EditRetS, false}}},
        {40018, true, false, {{&F::EditSobUHis, false}}},
        {40025, true, false, {{&F::EditSubUHis, false}}},
        {40034, false, false, {{&F::EditSobFHis, true}}},
        {40044, false, false, {{&F::EditSubFHis, true}}},
        {40052, true, false, {{&F::EditSobIHis, false}}},
        {40057, true, false, {{&F::EditSobCHis, false}}},
        {40012, false, false, {{&F::EditSobU1, false}, {&F::EditSobU1Ret, true}}},
        {40019, false, false, {{&F::EditSubU1, false}, {&F::EditSubU1Ret, true}}},
        {40026, false, false, {{&F::EditSobF1, true}, {&F::EditSobF1Ret, true}}},
        {40036, false, false, {{&F::EditSubF1, true}, {&F::EditSubF1Ret, true}}},
        {40046, false, false, {{&F::EditSobI1, false}, {&F::EditSobI1Ret, true}}},
        {40053, false, false, {{&F::EditSobC1, false}, {&F::EditSobC1Ret, false}}},
        {40015, false, false, {{&F::EditSobU2, false}, {&F::EditSobU2Ret, true}}, true},
        {40022, false, false, {{&F::EditSubU2, false}, {&F::EditSubU2Ret, true}}, true},
        {40030, false, false, {{&F::EditSobF2, true}, {&F::EditSobF2Ret, true}}, true},
        {40040, false, false, {{&F::EditSubF2, true}, {&F::EditSubF2Ret, true}}, true},
        {40049, false, false, {{&F::EditSobI2, false}, {&F::EditSobI2Ret, true}}, true},
        {40055, false, false, {{&F::EditSobC2, false}, {&F::EditSobC2Ret, false}}, true},
    };
    return blocos;
}

// Turns the current control contents into the bytes of one block, high byte first. It checks
// nothing itself and relies on ValidarParametros having passed.
std::vector<uint8_t> BytesDoBloco(const TFormParametros* f, const BlocoAlarmes& b) {
    std::vector<uint8_t> bytes;
    if (b.supervisao) {
        bytes.push_back(f->RadioButtonFN->isChecked() ? 0x84 : 0x00);
        uint8_t bits = 0;
        const QCheckBox* caixas[] = {f->CheckBoxSobU, f->CheckBoxSubU, f->CheckBoxSobF,
                                     f->CheckBoxSubF, f->CheckBoxSobI, f->CheckBoxSobC};
        // Bit 0 is the first box and bit 5 the last: with only Sobretensão and Sobrecorrente
        // checked, bits 0 and 4 give 0x11.
        for (int bit = 0; bit < 6; ++bit)
            bits |= uint8_t(caixas[bit]->isChecked() ? 1 << bit : 0);
        bytes.push_back(bits);
    }
    for (const CampoBloco& c : b.campos) {
        const QString texto = (f->*c.edit)->text();
        if (c.f3)
            GravarF3(bytes, texto);
        else
            GravarU16(bytes, texto.toInt());
    }
    return bytes;
}

} // namespace

// Checks the fields in table order and stops at the first bad one, which gets the focus after the
// message. Decimal fields checked before it have already been rewritten.
bool TFormParametros::ValidarParametros() {
    const auto [tp, tc] = RelacoesDoCadastro();
    // A ratio the register does not hold sets no bound; the fixed ranges still apply.
    const double limiteU = tp > 0 ? std::trunc(tp * (RadioButtonFF->isChecked() ? 520.0 : 300.0)) : 65000.0;
    // The ratio scales the highest current and the fraction is cut: 5 gives 37.5, so 37. The fixed
    // 9990 still caps it below. For voltage, a ratio of 200 allows 60000 in F/N, while in F/F
    // 104000 is cut to 65000.
    const double limiteI = tc > 0 ? std::trunc(tc * 7.5) : 9990.0;
    std::vector<Faixa> faixas = {
        {&F::EditU, false, 1, std::min(65000.0, limiteU)}, {&F::EditI, false, 1, std::min(9990.0, limiteI)},
        {&F::EditP, false, 5, 10000},                      {&F::EditRetF, false, 1, 70},
        {&F::EditRetS, false, 1, 99},
    };
    faixas.insert(faixas.end(), std::begin(kHistereses), std::end(kHistereses));
    faixas.insert(faixas.end(), std::begin(kAlarme1), std::end(kAlarme1));
    // On other versions these fields may be empty and would fail, so they are left out.
    if (Alarme2(VersaoAtual))
        faixas.insert(faixas.end(), std::begin(kAlarme2), std::end(kAlarme2));
    for (const Faixa& f : faixas) {
        QLineEdit* edit = this->*f.edit;
        if (Conferir(edit, f.decimal, f.minimo, f.maximo))
            continue;
        plataforma::Bip();
        plataforma::Mensagem(this, QStringLiteral("Erro"), QStringLiteral("Valor inválido!"), plataforma::Icone::Erro);
        edit->setFocus();
        return false;
    }
    return true;
}

// Validates at once, while the user is at the fields, and leaves the writing to a task that runs
// when the device is free.
void TFormParametros::BitBtnAlterarClick() {
    if (AcessoRestrito || programando_)
        return;
    if (!ValidarParametros())
        return;
    // The task may run after the window is gone; the guarded pointer then reads as null.
    QPointer<TFormParametros> janela(this);
    ExecutarQuandoLivre([janela] {
        // The first checks may no longer hold by the time the task starts, so they are repeated.
        if (!janela || janela->programando_ || AcessoRestrito)
            return;
        // No second programming (nor a close) starts while this one waits for the device.
        janela->programando_ = true;
        janela->BitBtnAlterar->setEnabled(false);
        janela->BitBtnCancelar->setEnabled(false);
        plataforma::CursorEspera(true);
        // Every block is written and its outcome told, whatever is clicked meanwhile.
        const EscritaConfirmada escrita(janela);
        // Shared ending for success and failure. The flag is cleared before FormShow, which would
        // otherwise leave the program button disabled.
        auto fim = [janela] {
            if (!janela)
                return;
            janela->programando_ = false;
            janela->BitBtnCancelar->setEnabled(true);
            janela->FormShow();
            plataforma::CursorEspera(false);
        };
        const uint8_t unidade = static_cast<uint8_t>(EnderecoAtual);
        const bool alarme2 = Alarme2(VersaoAtual);
        bool primeiro = true;
        for (const BlocoAlarmes& b : Blocos()) {
            if (b.alarme2 && !alarme2)
                continue;
            const std::vector<uint8_t> bytes = BytesDoBloco(janela, b);
            // Two bytes per register: the 40008 block has a mode byte, the supervision bits and
            // three 16-bit values, 8 bytes in 4 registers.
            const int registros = int(bytes.size()) / 2;
            const int32_t r = b.registroUnico ? EscreverRegister(unidade, b.registro, bytes.data())
                                              : EscreverRegisters(unidade, b.registro, registros, bytes.data());
            // The window can be destroyed during a device request, so the pointer is tested after
            // each one, before anything touches the controls.
            if (!janela)
                return;
            // The first failure ends the run. Blocks already written keep their new values in the
            // device; nothing is rolled back.
            if (r != kFeito) {
                fim();
                MostrarErro(r);
                return;
            }
            std::vector<uint8_t> lido(bytes.size(), 0);
            const int32_t l = LerHoldingRegisters(unidade, b.registro, registros, lido.data(), int(lido.size()));
            if (!janela)
                return;
            // A good reading returns the number of registers asked for. A negative result is an
            // error code and is shown as such; any other count is reported as no response.
            if (l != registros) {
                fim();
                MostrarErro(l < 0 ? l : kSemResposta);
                return;
            }
            // The device must hold exactly the bytes sent. A write that was accepted but stored
            // differently ends here, before later blocks are written.
            if (lido != bytes) {
                fim();
                // The beep sounds only when at least one earlier block was already confirmed.
                if (!primeiro)
                    plataforma::Bip();
                plataforma::Mensagem(janela, QString(), QStringLiteral("Erro de programação!"),
                                     plataforma::Icone::Nenhum);
                return;
            }
            primeiro = false;
        }
        // Reached only when every applicable block was written and read back equal. The cursor and
        // buttons are restored before the message appears, and the window closes after it.
        fim();
        plataforma::Mensagem(janela, QStringLiteral("Aviso"), QStringLiteral("Alarmes programados!"),
                             plataforma::Icone::Aviso);
        janela->accept();
    }, BitBtnAlterar);
}

#include "moc_Parametros.cpp"
