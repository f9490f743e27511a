/*
 * Shows and changes the nominal value held in two bits of one device register. Showing the window
 * reads the register and checks the matching radio button. Changing it reads the register afresh,
 * replaces just those two bits, writes it back and then sets a coil, each step running only if the
 * one before succeeded. Both paths open a SequenciaJanela on ocupada_ and stop when it refuses.
 */
#include "percentiles/Configflicker.h"

#include "core/Geral.h"
#include "core/Password.h"
#include "core/Requisicoes.h"
#include "core/DispositivoAtual.h"
#include "percentiles/SequenciaJanela.h"
#include "platform/Controles.h"
#include "platform/Dialogos.h"

#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>

plataforma::Instancia<TFormConfigFlicker> FormConfigFlicker;

using plataforma::Controle;

namespace {

constexpr int kRegistro = 40007;
constexpr int kCoilAplicar = 6;
constexpr uint8_t kBit230 = 0x80;
constexpr uint8_t kBitValido = 0x02;

} // namespace

// The valid bit rules: 0x80 alone gives 0, 0x02 gives 120 and 0x82 gives 230.
int NominalFlickerMostrado(uint8_t alto) {
    if (!(alto & kBitValido))
        return 0;
    return (alto & kBit230) ? 230 : 120;
}

// Keeps the other six bits as they were: 0xC1 becomes 0x43 for 120, and 0x41 becomes 0xC3 for 230.
// Both choices also set the valid bit, without which NominalFlickerMostrado would report none.
uint8_t NominalFlickerGravado(uint8_t alto, int nominal) {
    switch (nominal) {
    case 120: return static_cast<uint8_t>((alto & 0x7F) | kBitValido);
    case 230: return static_cast<uint8_t>(alto | kBit230 | kBitValido);
    default: return alto;
    }
}

TFormConfigFlicker::TFormConfigFlicker(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormConfigFlicker"));
    setWindowTitle(QStringLiteral("Configuração do Flicker"));
    // Replaces the whole set of window flags. It belongs here, before the first showing, because
    // Qt hides a visible window when its flags change.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(251, 74);

    Controle(this, GroupBox1, "GroupBox1");
    GroupBox1->setTitle(QStringLiteral("Valores Nominais"));
    GroupBox1->setGeometry(6, 2, 150, 66);
    Controle(GroupBox1, RadioButton120_60, "RadioButton120_60", QStringLiteral("120V/60Hz"));
    Controle(GroupBox1, RadioButton230_60, "RadioButton230_60", QStringLiteral("230V/60Hz"));
    RadioButton120_60->setGeometry(10, 20, 130, 20);
    RadioButton230_60->setGeometry(10, 42, 130, 20);

    Controle(this, ButtonAlterar, "ButtonAlterar", QStringLiteral("Alterar"));
    ButtonAlterar->setGeometry(166, 24, 78, 28);
    connect(ButtonAlterar, &QPushButton::clicked, this,
            [this] { HandlerQuandoLivre(this, &TFormConfigFlicker::ButtonAlterarClick, ButtonAlterar); });
}

TFormConfigFlicker::~TFormConfigFlicker() = default;

void TFormConfigFlicker::AplicarBotoes() {
    // The write restarts the device: never offered at the read-only level.
    ButtonAlterar->setEnabled(!ocupada_ && !AcessoRestrito);
}

void TFormConfigFlicker::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    // Skips shows that come from the window system, so restoring the window does not read again
    // and reset the chosen button.
    if (!evento->spontaneous())
        FormShow();
}

void TFormConfigFlicker::FormShow() {
    // Runs ahead of the sequence so that the access level reaches the button even when the
    // sequence is refused.
    AplicarBotoes();
    SequenciaJanela sequencia(ocupada_, [this] { AplicarBotoes(); });
    uint8_t unidade = 0;
    if (sequencia.Recusada() || !UnidadeValida(EnderecoCadastro, unidade))
        return;
    // Read into a local buffer first, so a failed read leaves registro_ and the radio buttons
    // untouched.
    uint8_t lido[2] = {};
    if (LerHoldingRegisters(unidade, kRegistro, 1, lido, sizeof lido) < 0)
        return;
    registro_[0] = lido[0];
    registro_[1] = lido[1];
    switch (NominalFlickerMostrado(registro_[0])) {
    case 120: RadioButton120_60->setChecked(true); break;
    case 230: RadioButton230_60->setChecked(true); break;
    default: break;
    }
}

void TFormConfigFlicker::ButtonAlterarClick() {
    if (AcessoRestrito)
        return;
    SequenciaJanela sequencia(ocupada_, [this] { AplicarBotoes(); });
    if (sequencia.Recusada())
        return;
    uint8_t unidade = 0;
    uint8_t lido[2] = {};
    // The register is read again and not taken from the showing: its other bits may have changed
    // since, and writing the old copy would put them back.
    if (!UnidadeValida(EnderecoCadastro, unidade) || LerHoldingRegisters(unidade, kRegistro, 1, lido, sizeof lido) < 0) {
        plataforma::Mensagem(this, QStringLiteral("Aviso"), QStringLiteral("Erro ao Configurar Flicker!"),
                             plataforma::Icone::Informacao);
        return;
    }
    registro_[0] = lido[0];
    registro_[1] = lido[1];
    // With neither button checked this is 0, and NominalFlickerGravado then returns the high byte
    // unchanged.
    const int nominal = RadioButton120_60->isChecked() ? 120 : RadioButton230_60->isChecked() ? 230 : 0;
    registro_[0] = NominalFlickerGravado(registro_[0], nominal);

    // Both bytes are written, the low one exactly as just read. A failure ends here, before the
    // coil, so the device is not told to apply anything.
    const int32_t escrita = EscreverRegisters(unidade, kRegistro, 1, registro_);
    if (escrita != kFeito) {
        MostrarErro(escrita);
        return;
    }
    // Must follow the register write, since it makes the device apply what the register holds. If
    // it fails the new value has already been written, hence a message that speaks only of the
    // restart.
    if (EscreverCoil(unidade, kCoilAplicar, 1) != kFeito) {
        plataforma::Mensagem(this, QStringLiteral("Atenção"),
                             QStringLiteral("Falha na comunicação!\n\nDispositivo não foi reiniciado."),
                             plataforma::Icone::Erro);
        return;
    }
    plataforma::Mensagem(this, QStringLiteral("Aviso"), QStringLiteral("Configurações Alteradas com Sucesso!"),
                         plataforma::Icone::Informacao);
}

#include "moc_Configflicker.cpp"
