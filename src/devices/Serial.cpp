/*
 * Shows and changes a device's serial speed and frame format, both packed in the low byte of
 * holding register 40007. Each show of the dialog disables OK and queues Carregar, which fills the
 * two option groups from the register and enables OK if access allows. OK queues Aplicar, which
 * reads the register again, replaces just the speed and format bits, writes it back and then sets
 * the coil that applies it. Unit, model and firmware come from the current device's globals at the
 * time of each request. GrupoOpcoes is the titled set of radio buttons both groups use, with -1
 * meaning no choice.
 */
#include "devices/Serial.h"

#include "core/Conexao.h"
#include "core/DispositivoAtual.h"
#include "core/Geral.h"
#include "core/Password.h"
#include "core/RegrasModelo.h"
#include "core/Requisicoes.h"
#include "platform/Dialogos.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

plataforma::Instancia<TFormSerial> FormSerial;

namespace {

constexpr int kRegistroSerial = 40007;
// Writing this coil makes the device apply its new serial settings.
constexpr int kCoilAplicarSerial = 6;

// Low byte of 40007: bits 0-2 speed, bits 3-4 frame format, bits 5-7 other settings.
constexpr uint8_t kMascaraVelocidade = 0x07;
constexpr uint8_t kMascaraFormato = 0x18;
constexpr int kDeslocamentoFormato = 3;

// Read at each call rather than stored, so a request goes to the device current at that moment.
uint8_t Unidade() { return static_cast<uint8_t>(EnderecoAtual); }

// Reads 40007 and sets both groups from it; the read's result (1: done). On a failed read
// the dialog is left as it was.
int32_t PreencherSerial(TFormSerial* janela) {
    uint8_t registro[2] = {};
    const int32_t resultado = LerHoldingRegisters(Unidade(), kRegistroSerial, 1, registro, sizeof registro);
    if (resultado != 1)
        return resultado;
    // Registers arrive high byte first, so the low byte is the second one. A value of 0x12 gives
    // speed code 2 (38400) and format code 2, which FormatoItem turns into item 3 (8E1).
    const uint8_t baixo = registro[1];
    GrupoOpcoes* velocidade = janela->RadioGroupVelocidade;
    if (ModeloVelocidadeSerialFixa(ModeloAtual, FirmwareAtual)) {
        // Item 0 stays selected although the group is disabled, so Aplicar still finds a speed and
        // writes code 0.
        velocidade->DefinirItemIndex(0);
        velocidade->setEnabled(false);
    } else {
        velocidade->setEnabled(true);
        // Codes above the last speed select the last one.
        velocidade->DefinirItemIndex(std::min(baixo & kMascaraVelocidade, velocidade->Quantidade() - 1));
    }
    janela->RadioGroupFormato->DefinirItemIndex(FormatoItem((baixo & kMascaraFormato) >> kDeslocamentoFormato));
    return resultado;
}

} // namespace

int FormatoItem(int valor) {
    // Codes 2 and 3 are swapped against the order on screen: code 2 is 8E1 (item 3) and code 3 is
    // 8O1 (item 2). The table is its own inverse, so the same function serves for reading and
    // writing; changing it must keep that property.
    static constexpr int kTroca[4] = {0, 1, 3, 2};
    return kTroca[valor & 3];
}

// ---- GrupoOpcoes ------------------------------------------------------------------------

GrupoOpcoes::GrupoOpcoes(const QString& titulo, const QStringList& itens, QWidget* parent)
    : QGroupBox(titulo, parent), grupo_(new QButtonGroup(this)) {
    // The layout must exist before DefinirItens, which adds the buttons to it.
    new QVBoxLayout(this);
    DefinirItens(itens);
}

void GrupoOpcoes::DefinirItens(const QStringList& itens) {
    // buttons() returns a copy of the list, so removing entries does not disturb the loop.
    // Deleting a button also takes it out of the layout.
    for (QAbstractButton* b : grupo_->buttons()) {
        grupo_->removeButton(b);
        delete b;
    }
    for (int i = 0; i < itens.size(); ++i) {
        auto* botao = new QRadioButton(itens.at(i), this);
        // The id is the position in the list; ItemIndex, DefinirItemIndex and Item all depend on
        // this.
        grupo_->addButton(botao, i);
        layout()->addWidget(botao);
    }
}

// -1 when nothing is checked.
int GrupoOpcoes::ItemIndex() const { return grupo_->checkedId(); }

void GrupoOpcoes::DefinirItemIndex(int indice) {
    // An index with no button, such as -1, falls through and clears the choice.
    if (QAbstractButton* botao = grupo_->button(indice)) {
        botao->setChecked(true);
        return;
    }
    // An exclusive group never unchecks its last button by itself.
    if (QAbstractButton* marcado = grupo_->checkedButton()) {
        grupo_->setExclusive(false);
        marcado->setChecked(false);
        grupo_->setExclusive(true);
    }
}

QRadioButton* GrupoOpcoes::Item(int indice) const { return qobject_cast<QRadioButton*>(grupo_->button(indice)); }

int GrupoOpcoes::Quantidade() const { return static_cast<int>(grupo_->buttons().size()); }

// ---- TFormSerial ------------------------------------------------------------------------

TFormSerial::TFormSerial(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormSerial"));
    RadioGroupVelocidade = new GrupoOpcoes(
        QString(), {QStringLiteral("9600"), QStringLiteral("19200"), QStringLiteral("38400"), QStringLiteral("57600")},
        this);
    RadioGroupVelocidade->setObjectName(QStringLiteral("RadioGroupVelocidade"));
    RadioGroupFormato = new GrupoOpcoes(
        QString(), {QStringLiteral("8N1"), QStringLiteral("8N2"), QStringLiteral("8O1"), QStringLiteral("8E1")}, this);
    RadioGroupFormato->setObjectName(QStringLiteral("RadioGroupFormato"));
    BitBtnOK = new QPushButton(QStringLiteral("&OK"), this);
    BitBtnOK->setObjectName(QStringLiteral("BitBtnOK"));
    BitBtnOK->setDefault(true);
    BitBtnCancelar = new QPushButton(this);
    BitBtnCancelar->setObjectName(QStringLiteral("BitBtnCancelar"));

    auto* grupos = new QHBoxLayout;
    grupos->addWidget(RadioGroupVelocidade);
    grupos->addWidget(RadioGroupFormato);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(BitBtnOK);
    botoes->addWidget(BitBtnCancelar);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grupos);
    layout->addLayout(botoes);

    connect(BitBtnOK, &QPushButton::clicked, this, [this] { BitBtnOKClick(); });
    connect(BitBtnCancelar, &QPushButton::clicked, this, [this] { BitBtnCancelarClick(); });
    // Comes last because it sets texts on the widgets created above.
    FormCreate();
}

TFormSerial::~TFormSerial() = default;

void TFormSerial::FormCreate() {
    setWindowTitle(QStringLiteral("Serial"));
    RadioGroupVelocidade->setTitle(QStringLiteral("Velocidade"));
    RadioGroupFormato->setTitle(QStringLiteral("Formato"));
    BitBtnCancelar->setText(QStringLiteral("Cancelar"));
}

void TFormSerial::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    // Restoring a minimized window does not read the device again, so a choice not yet applied is
    // kept.
    if (!evento->spontaneous())
        FormShow();
}

void TFormSerial::FormShow() {
    // Nothing may be applied before this device's settings are on screen.
    BitBtnOK->setEnabled(false);
    // The queued call may run after the dialog is gone; the QPointer is null by then. A dialog
    // merely hidden is skipped by the visibility test.
    QPointer<TFormSerial> janela(this);
    ExecutarQuandoLivre([janela] {
        if (janela && janela->isVisible())
            janela->Carregar();
    });
}

void TFormSerial::Carregar() {
    const int32_t resultado = PreencherSerial(this);
    if (resultado == 1) {
        // The restricted level only looks.
        BitBtnOK->setEnabled(!AcessoRestrito);
        return;
    }
    // Whatever the dialog showed belongs to another device: show nothing, apply nothing.
    RadioGroupVelocidade->DefinirItemIndex(-1);
    RadioGroupFormato->DefinirItemIndex(-1);
    // Negative results are error codes and are shown as they are; any other count that is not 1 is
    // reported as no answer.
    MostrarErro(resultado < 0 ? resultado : kSemResposta);
}

void TFormSerial::BitBtnOKClick() {
    QPointer<TFormSerial> janela(this);
    ExecutarQuandoLivre([janela] {
        if (janela && janela->isVisible())
            janela->Aplicar();
    }, BitBtnOK);
}

void TFormSerial::Aplicar() {
    // The restricted level is read-only, whatever enabled the button.
    if (AcessoRestrito)
        return;
    const int velocidade = RadioGroupVelocidade->ItemIndex();
    const int item = RadioGroupFormato->ItemIndex();
    // Both groups are at -1 after a failed load, and nothing may be written from that state.
    if (velocidade < 0 || item < 0)
        return;

    // Each way out below has to turn the wait cursor off again; a new early return must do the
    // same.
    plataforma::CursorEspera(true);
    uint8_t registro[2] = {};
    // Read again rather than kept from the load, so the bits this dialog does not edit go back
    // with their present values.
    if (LerHoldingRegisters(Unidade(), kRegistroSerial, 1, registro, sizeof registro) != 1) {
        plataforma::CursorEspera(false);
        return;
    }
    // The high byte and bits 5-7 go back as read.
    registro[1] = static_cast<uint8_t>((registro[1] & ~(kMascaraVelocidade | kMascaraFormato)) |
                                       (velocidade & kMascaraVelocidade) |
                                       (FormatoItem(item) << kDeslocamentoFormato));
    // The register must be written before the coil, which makes the device take up the new
    // settings; if this write fails, the coil is left alone.
    if (EscreverRegisters(Unidade(), kRegistroSerial, 1, registro) != kFeito) {
        plataforma::CursorEspera(false);
        return;
    }
    EscreverCoil(Unidade(), kCoilAplicarSerial, 1);
    ReconectarSocket();
    plataforma::Mensagem(this, QStringLiteral("AVISO"),
                         QStringLiteral("Parâmetros da comunicação serial alterados com sucesso!"),
                         plataforma::Icone::Aviso);
    plataforma::CursorEspera(false);
    accept();
}

void TFormSerial::BitBtnCancelarClick() { reject(); }

// Fills the groups without the rest of Carregar: a null dialog or a failed read gives false, no
// error is shown and the OK button is not touched.
bool CarregarParametrosSerial(TFormSerial* janela) { return janela && PreencherSerial(janela) == 1; }

#include "moc_Serial.cpp"
