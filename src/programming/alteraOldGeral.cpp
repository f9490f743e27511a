// The parameter window's serial port, display and float-order controls, and the checks that
// keep its numeric fields numeric while the operator types.
#include "programming/alteraOld.h"

#include "core/Conexao.h"
#include "core/DispositivoAtual.h"
#include "core/Requisicoes.h"
#include "devices/Serial.h"
#include "platform/Dialogos.h"
#include "platform/Eventos.h"
#include "programming/RegrasAlteraOld.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>

namespace {

constexpr int kRegistroOpcoes = 40007;
constexpr int kRegistroDisplay = 40015;
// Writing this coil makes the device apply its settings and restart.
constexpr int kCoilAplicar = 6;

uint8_t Unidade() { return UnidadeAlteraOld(); }

// The entries of the first float-order box not chosen in the boxes given.
QStringList Restantes(TFormAlteraOld* j, std::initializer_list<QComboBox*> escolhidas) {
    // The first box keeps its full list, which makes it the source for the others. With entries A,
    // B, C, D and the boxes given showing A and C, the result is B and D.
    QStringList itens;
    for (int i = 0; i < j->ComboBoxPF1->count(); ++i)
        itens << j->ComboBoxPF1->itemText(i);
    for (QComboBox* c : escolhidas)
        itens.removeAll(c->currentText());
    return itens;
}

void Preencher(QComboBox* caixa, const QStringList& itens) {
    caixa->clear();
    caixa->addItems(itens);
}

} // namespace

// ---- Serial port -------------------------------------------------------------------------

void LerSerial(TFormAlteraOld* j) {
    // Cleared before the request, so a failed read leaves no change pending from an earlier one.
    j->VelocidadeSerialAlterada = j->FormatoSerialAlterado = 0;
    uint8_t b[2] = {};
    if (LerHoldingRegisters(Unidade(), kRegistroOpcoes, 1, b, sizeof b) < 0)
        return;
    // Speed and format are both packed in the low byte of 40007, the second byte received.
    const uint8_t baixo = b[1];
    GrupoOpcoes* velocidade = j->RadioGroupVelocidade;
    // These models have no choice of speed: the list for model 0 is shown with its first entry
    // selected and the group is locked.
    if (alteracao::VelocidadeSerialFixa(ModeloAtual)) {
        velocidade->DefinirItens(alteracao::VelocidadesSerial(0));
        velocidade->DefinirItemIndex(0);
        velocidade->setEnabled(false);
    } else {
        velocidade->DefinirItens(alteracao::VelocidadesSerial(ModeloAtual));
        velocidade->setEnabled(true);
        j->VelocidadeSerialLida = alteracao::VelocidadeDoByte(baixo);
        // A code beyond the list selects its last entry.
        velocidade->DefinirItemIndex(std::min(j->VelocidadeSerialLida, velocidade->Quantidade() - 1));
    }
    j->FormatoSerialLido = alteracao::FormatoDoByte(baixo);
    // FormatoItem is used in both directions: from device code to list entry here, and from list
    // entry to code in the click handler and in GravarSerial. A change to it must keep it its own
    // inverse.
    j->RadioGroupFormato->DefinirItemIndex(FormatoItem(j->FormatoSerialLido));
}

void TFormAlteraOld::RadioGroupVelocidadeClick() {
    // Compared with the value read rather than just set, so going back to the original speed
    // clears the flag again.
    VelocidadeSerialAlterada = RadioGroupVelocidade->ItemIndex() != VelocidadeSerialLida;
}

void TFormAlteraOld::RadioGroupFormatoClick() {
    FormatoSerialAlterado = FormatoItem(RadioGroupFormato->ItemIndex()) != FormatoSerialLido;
}

// Reads the register first and replaces the speed and format in its low byte, because 40007 also
// carries the option bits of other features. The high byte goes back as it came. A read error is
// returned unchanged; otherwise the result is the write's own less 1.
int32_t GravarSerial(TFormAlteraOld* j) {
    uint8_t b[2] = {};
    const int32_t lido = LerHoldingRegisters(Unidade(), kRegistroOpcoes, 1, b, sizeof b);
    if (lido < 0)
        return lido;
    // With nothing selected the index is -1, and both speed and format fall back to 0.
    const int velocidade = std::max(0, j->RadioGroupVelocidade->ItemIndex());
    const int formato = j->RadioGroupFormato->ItemIndex() < 0 ? 0 : FormatoItem(j->RadioGroupFormato->ItemIndex());
    b[1] = alteracao::ByteSerial(b[1], velocidade, formato);
    return EscreverRegisters(Unidade(), kRegistroOpcoes, 1, b) - 1;
}

// ---- Display -----------------------------------------------------------------------------

bool LerDisplay(TFormAlteraOld* j) {
    uint8_t b[2] = {};
    if (LerHoldingRegisters(Unidade(), kRegistroDisplay, 1, b, sizeof b) != 1)
        return false;
    const alteracao::AjustesDisplay d = alteracao::DisplayDoRegistro(b[0], b[1]);
    j->CSpinEditContraste->setValue(d.contraste);
    j->RadioGroupRetorno->DefinirItemIndex(d.retorno ? 1 : 0);
    j->RadioGroupBacklight->DefinirItemIndex(d.backlight ? 1 : 0);
    j->RadioGroupFundo->DefinirItemIndex(d.fundo ? 1 : 0);
    j->RadioGroupIdioma->DefinirItemIndex(d.idioma ? 1 : 0);
    return true;
}

bool GravarDisplay(TFormAlteraOld* j) {
    uint8_t b[2] = {};
    // The new register is built from the bytes the device holds now together with the five
    // settings, so a failed read must stop the write.
    if (LerHoldingRegisters(Unidade(), kRegistroDisplay, 1, b, sizeof b) != 1)
        return false;
    alteracao::AjustesDisplay d;
    d.contraste = j->CSpinEditContraste->value();
    // Entry 1 means on for these groups. Entry 0 and no selection both give false.
    d.retorno = j->RadioGroupRetorno->ItemIndex() == 1;
    d.backlight = j->RadioGroupBacklight->ItemIndex() == 1;
    d.fundo = j->RadioGroupFundo->ItemIndex() == 1;
    d.idioma = j->RadioGroupIdioma->ItemIndex() == 1;
    const auto novo = alteracao::RegistroDoDisplay(b[0], b[1], d);
    if (EscreverRegisters(Unidade(), kRegistroDisplay, 1, novo.data()) < 0)
        return false;
    // The settings must be in the register before this coil is written, and the connection is
    // taken up again after the restart. The coil's own result is not checked.
    EscreverCoil(Unidade(), kCoilAplicar, 1);
    ReconectarGravacao();
    return true;
}

// ---- Float order -------------------------------------------------------------------------

void TFormAlteraOld::ComboBoxPF1Change() {
    // The boxes are filled in a chain: each choice locks its own box and offers the rest to the
    // next one. With A, B, C, D, choosing C, then A, then D leaves B for the fourth box.
    ComboBoxPF2->setEnabled(true);
    ComboBoxPF1->setEnabled(false);
    Preencher(ComboBoxPF2, Restantes(this, {ComboBoxPF1}));
}

void TFormAlteraOld::ComboBoxPF2Change() {
    ComboBoxPF3->setEnabled(true);
    ComboBoxPF2->setEnabled(false);
    Preencher(ComboBoxPF3, Restantes(this, {ComboBoxPF1, ComboBoxPF2}));
}

void TFormAlteraOld::ComboBoxPF3Change() {
    ComboBoxPF3->setEnabled(false);
    Preencher(ComboBoxPF4, Restantes(this, {ComboBoxPF1, ComboBoxPF2, ComboBoxPF3}));
    ComboBoxPF4->setCurrentIndex(0);
    // The order is complete, so the first box is opened again to let the operator start over.
    ComboBoxPF1->setEnabled(true);
}

// ---- Numeric fields ----------------------------------------------------------------------

void ValidarCampoNumerico(TFormAlteraOld* j, QLineEdit* edit, const QString& tipo) {
    // An invalid text is cleared after the message and the field takes the focus back. Any `tipo`
    // other than "int" gets the decimal message.
    if (alteracao::CampoNumericoValido(edit->text(), tipo))
        return;
    const QString texto = tipo == QStringLiteral("int") ? QStringLiteral("Valor não é um inteiro válido!")
                                                          : QStringLiteral("Valor informado não é um decimal válido!");
    plataforma::Mensagem(j, QStringLiteral("Erro"), texto, plataforma::Icone::Erro);
    edit->clear();
    edit->setFocus();
    plataforma::ProcessarEventos();
}

void FiltrarTeclaSpin(TFormAlteraOld*, QObject* sender, QChar& tecla, int maximo) {
    auto* spin = qobject_cast<QSpinBox*>(sender);
    if (!spin)
        return;
    // The spin box's inner edit gives the cursor position. Without one the key is judged as if
    // typed at the end of the text.
    QLineEdit* edit = spin->findChild<QLineEdit*>();
    const QString texto = edit ? edit->text() : spin->text();
    const int cursor = edit ? edit->cursorPosition() : static_cast<int>(texto.size());
    if (!alteracao::TeclaSpinAceita(texto, cursor, tecla, maximo))
        tecla = QChar();
}

// 65535 is the largest value of 16 bits. The bound for minutes is 1092 because 1092 × 60 = 65520
// seconds still fits, while 1093 × 60 = 65580 does not.
void TFormAlteraOld::rbDelaySegundosClick() { CSpinEditAlarmeTimer->setMaximum(65535); }

void TFormAlteraOld::rbDelayMinutosClick() {
    // The value stays as typed, above the bound or not: "Alterar" checks it again.
    const int valor = CSpinEditAlarmeTimer->value();
    CSpinEditAlarmeTimer->setMaximum(1092);
    if (valor > 1092) {
        CSpinEditAlarmeTimer->setMaximum(valor);
    }
}
