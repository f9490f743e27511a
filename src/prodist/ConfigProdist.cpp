/*
 * Shows a dialog that reads a device's voltage limits, reading count and two storage options, and
 * writes them back after editing. Showing the window starts a read, which fills the fields; a
 * change checks all the typed values first and then sends them register by register. A busy flag
 * spans each exchange and blocks a second request as well as closing. Limits travel as floats in
 * volts but are edited as six digits with a unit, and the conversion is built so that a value
 * shown and written back stays the same.
 */
#include "prodist/ConfigProdist.h"

#include "core/DispositivoAtual.h"
#include "core/Geral.h"
#include "core/Password.h"
#include "core/RegrasModelo.h"
#include "core/Requisicoes.h"
#include "core/Selecao.h"
#include "events/ValoresConfigEventos.h"
#include "platform/Controles.h"
#include "platform/Dialogos.h"
#include "platform/Fechamento.h"
#include "platform/Tempo.h"
#include "programming/RegrasAlteraNG.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>

#include <cmath>

plataforma::Instancia<TFormConfigProdist> FormConfigProdist;

using plataforma::Controle;

namespace {

const QString kAtencao = QStringLiteral("Atenção");
const QString kFalhaConfiguracao =
    QStringLiteral("Falha na leitura do registro de configuração (Holding Register 40.007)!");
constexpr int kDecimais = 3;
// Both masks apply to the first byte of the configuration register as it is received; its other
// bits are kept when the register is written back.
constexpr uint8_t kBitExpurgar = 0x10;
constexpr uint8_t kBitLinear = 0x20;

uint8_t Unidade() { return static_cast<uint8_t>(EnderecoAtual); }
// The register's position shifts with the model and version, so the read and the write both have
// to take it from here.
int RegistroConfiguracao() { return 40007 + DeslocamentoRegistros(ModeloAtual, VersaoAtual); }

// The unit a limit's buttons select, if any.
std::optional<UnidadeTensao> UnidadeSelecionada(const TFormConfigProdist::Limite& l) {
    if (l.V->isChecked())
        return UnidadeTensao::V;
    if (l.kV->isChecked())
        return UnidadeTensao::kV;
    if (l.MV->isChecked())
        return UnidadeTensao::MV;
    return std::nullopt;
}

// The unit button and the digits come from the same result and have to be set together, since the
// digits mean nothing without their unit.
void MostrarLimite(const TFormConfigProdist::Limite& l, float volts, bool inferiorPrecaria) {
    const LimiteProdistMostrado m = MostrarLimiteProdist(volts, inferiorPrecaria);
    switch (m.unidade) {
    case LimiteProdistMostrado::Unidade::V: l.V->setChecked(true); break;
    case LimiteProdistMostrado::Unidade::kV: l.kV->setChecked(true); break;
    case LimiteProdistMostrado::Unidade::MV: l.MV->setChecked(true); break;
    }
    l.Campo->setText(TextoCampoMascara(m.digitos, kDecimais));
}

} // namespace

// Turns a limit in volts into a unit and six digits counting thousandths of that unit. For 13,800
// V the unit is kV and the digits are 013800, which the field shows as 013.800.
LimiteProdistMostrado MostrarLimiteProdist(float volts, bool inferiorPrecaria) {
    using Unidade = LimiteProdistMostrado::Unidade;
    LimiteProdistMostrado m;
    const double l = volts;
    if (l > 999.99 && l < 1.0e6)
        m.unidade = Unidade::kV;
    else if (inferiorPrecaria ? l > 1.0e6 : l > 999999.0)
        m.unidade = Unidade::MV;
    // The field holds six digits and no sign. A value that does not fit the unit chosen above
    // (the lower precarious limit of exactly 1,000,000 V in volts, 999,999.9 V rounded to
    // 1000.000 kV) takes the next larger unit; one that fits none is not shown at all, so that
    // a cut text is never written back as a different limit.
    if (!std::isfinite(l) || l < 0.0) {
        // Returning here also keeps a NaN or an infinity away from the integer conversion below,
        // whose result would be undefined.
        m.digitos.clear();
        return m;
    }
    // Indexed by the unit's enum value, so the order of the factors has to match V, kV, MV.
    constexpr double kFatores[] = {1.0, 0.001, 0.000001};
    for (int u = static_cast<int>(m.unidade); u <= static_cast<int>(Unidade::MV); ++u) {
        // Rounded, not truncated: 127.1 V is 127.099998 V as a float and must show 127.100, so
        // that writing back what was read leaves the device unchanged.
        const double milesimos = std::round(l * kFatores[u] * 1000.0);
        // 999,999.9 V starts in kV and rounds to 1,000,000 thousandths, one digit too many. The
        // next pass tries MV, gets 1000 thousandths and gives 001000, shown as 001.000.
        if (milesimos <= 999999.0) {
            m.unidade = static_cast<Unidade>(u);
            m.digitos = QStringLiteral("%1").arg(static_cast<qint64>(milesimos), 6, 10, QLatin1Char('0'));
            return m;
        }
    }
    // Reached when even MV needs more than six digits, as with 1,000,000,000 V; no digits have
    // been set by then.
    return m;
}

TFormConfigProdist::TFormConfigProdist(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormConfigProdist"));
    setWindowTitle(QStringLiteral("Configuração do PRODIST"));
    setFixedSize(500, 352);
    // Escape presses "Cancelar" (keyPressEvent).
    plataforma::EscapeDaPropriaJanela(this);

    Controle(this, LabelQdteLeituras, "LabelQdteLeituras", QStringLiteral("Quantidade de Leituras: "))
        ->setGeometry(12, 15, 160, 16);
    Controle(this, EditQtdeLeituras, "EditQtdeLeituras")->setGeometry(176, 12, 64, 21);

    // Two limit groups of two limits each: a masked field and its unit buttons.
    const auto Grupo = [this](QGroupBox*& grupo, const char* nome, const QString& titulo, int topo) {
        Controle(this, grupo, nome)->setTitle(titulo);
        grupo->setGeometry(8, topo, 484, 78);
    };
    // The limit is taken by reference because Controle stores the new widgets in its members,
    // which the following calls use as parents.
    const auto UmLimite = [](QGroupBox* pai, Limite& l, const char* grupo, const char* sufixo, const QString& titulo,
                             int esquerda) {
        Controle(pai, l.Grupo, grupo)->setTitle(titulo);
        l.Grupo->setGeometry(esquerda, 18, 230, 52);
        const QByteArray s(sufixo);
        // The joined name is a temporary that lives until the end of the statement, so the pointer
        // from constData() is valid for the whole call.
        Controle(l.Grupo, l.Campo, ("MaskEdit" + s).constData())->setGeometry(8, 20, 72, 21);
        Controle(l.Grupo, l.V, ("RadioButtonV_" + s).constData(), QStringLiteral("V"))->setGeometry(90, 22, 40, 17);
        Controle(l.Grupo, l.kV, ("RadioButtonkV_" + s).constData(), QStringLiteral("kV"))->setGeometry(132, 22, 44, 17);
        Controle(l.Grupo, l.MV, ("RadioButtonMV_" + s).constData(), QStringLiteral("MV"))->setGeometry(178, 22, 48, 17);
    };
    Grupo(GroupBoxLimiteAdequada, "GroupBoxLimiteAdequada", QStringLiteral(" Limites para Tensão Adequada"), 42);
    UmLimite(GroupBoxLimiteAdequada, AdequadaSup, "GroupBoxSupAdequada", "AdequadaSup",
             QStringLiteral("Limite Superior:"), 8);
    UmLimite(GroupBoxLimiteAdequada, AdequadaInf, "GroupBoxInfAdequada", "AdequadaInf",
             QStringLiteral("Limite Inferior:"), 246);
    Grupo(GroupBoxLimiteCritica, "GroupBoxLimiteCritica", QStringLiteral(" Limites para Tensão Precária"), 126);
    UmLimite(GroupBoxLimiteCritica, CriticaSup, "GroupBoxSupCritica", "CriticaSup", QStringLiteral("Limite Superior:"),
             8);
    UmLimite(GroupBoxLimiteCritica, CriticaInf, "GroupBoxInfCritica", "CriticaInf", QStringLiteral("Limite Inferior:"),
             246);

    Controle(this, GroupBoxExpurgarTRP, "GroupBoxExpurgarTRP")
        ->setTitle(QStringLiteral(" Expurgar Leituras Inválidas da Tensão de Regime Permanente"));
    GroupBoxExpurgarTRP->setGeometry(8, 210, 484, 44);
    Controle(GroupBoxExpurgarTRP, RadioButtonExpurgTRPSim, "RadioButtonExpurgTRPSim", QStringLiteral("Sim"))
        ->setGeometry(16, 20, 60, 17);
    Controle(GroupBoxExpurgarTRP, RadioButtonExpurgTRPNao, "RadioButtonExpurgTRPNao", QStringLiteral("Não"))
        ->setGeometry(96, 20, 60, 17);
    Controle(this, GroupBox1, "GroupBox1")
        ->setTitle(QStringLiteral(" Modo de Armazenamento da Memória da Tensão de Regime Permanente"));
    GroupBox1->setGeometry(8, 258, 484, 44);
    Controle(GroupBox1, RadioButtonTRPCircular, "RadioButtonTRPCircular", QStringLiteral("Circular"))
        ->setGeometry(16, 20, 76, 17);
    Controle(GroupBox1, RadioButtonTRPLinear, "RadioButtonTRPLinear", QStringLiteral("Linear"))
        ->setGeometry(96, 20, 76, 17);

    Controle(this, BitBtnConfigProdistLer, "BitBtnConfigProdistLer", QStringLiteral("Ler"))
        ->setGeometry(130, 314, 75, 25);
    Controle(this, BitBtnConfigProdistAlterar, "BitBtnConfigProdistAlterar", QStringLiteral("&Alterar"))
        ->setGeometry(214, 314, 75, 25);
    Controle(this, BitBtnConfigProdistCancelar, "BitBtnConfigProdistCancelar", QStringLiteral("&Cancelar"))
        ->setGeometry(298, 314, 75, 25);
    // Push buttons in a QDialog are auto-default, so Enter in a field could press one of them and
    // start a read or a write.
    for (QPushButton* b : {BitBtnConfigProdistLer, BitBtnConfigProdistAlterar, BitBtnConfigProdistCancelar})
        b->setAutoDefault(false);
    // Both talk to the device: after a request in progress, for this device.
    connect(BitBtnConfigProdistLer, &QPushButton::clicked, this,
            AposRequisicao(this, &TFormConfigProdist::BitBtnConfigProdistLerClick, BitBtnConfigProdistLer));
    connect(BitBtnConfigProdistAlterar, &QPushButton::clicked, this,
            AposRequisicao(this, &TFormConfigProdist::BitBtnConfigProdistAlterarClick, BitBtnConfigProdistAlterar));
    // Cancelling sends no request, so it is connected directly and does not go through
    // AposRequisicao.
    connect(BitBtnConfigProdistCancelar, &QPushButton::clicked, this, [this] { BitBtnConfigProdistCancelarClick(); });
    FormCreate();
}

TFormConfigProdist::~TFormConfigProdist() = default;

void TFormConfigProdist::FormCreate() {
    // Six digit places shown as three, a point and three: thousandths of the unit beside it.
    for (Limite* l : {&AdequadaSup, &AdequadaInf, &CriticaSup, &CriticaInf})
        l->Campo->setInputMask(QStringLiteral("999.999;_"));
    // Only the lower limits start with a unit. The upper ones get theirs from a reading, and until
    // then a change stops with a request to select one.
    RadioButtonV_AdequadaInf->setChecked(true);
    RadioButtonV_CriticaInf->setChecked(true);
}

void TFormConfigProdist::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    // Spontaneous show events come from the window system, for example when a minimized window is
    // restored. Reading again then would overwrite values the user is typing.
    if (!evento->spontaneous())
        FormShow();
}

void TFormConfigProdist::FormShow() {
    // The read-only level never programs a device.
    if (AcessoRestrito)
        BitBtnConfigProdistAlterar->setEnabled(false);
    LerConfiguracaoProdist();
}

// Plain Escape takes the same path as the cancel button, including its busy check. Escape with a
// modifier goes on to QDialog.
void TFormConfigProdist::keyPressEvent(QKeyEvent* evento) {
    if (evento->key() == Qt::Key_Escape && evento->modifiers() == Qt::NoModifier) {
        BitBtnConfigProdistCancelarClick();
        return;
    }
    QDialog::keyPressEvent(evento);
}

// QDialog sends accepting, rejecting and closing by the title bar through done, so this one check
// covers them all.
void TFormConfigProdist::done(int resultado) {
    // A read or write waiting for its reply finishes first.
    if (ocupado_)
        return;
    QDialog::done(resultado);
}

// Each way out of a read or write has to call this with false; otherwise the buttons stay disabled
// and done keeps refusing to close the dialog.
void TFormConfigProdist::DefinirOcupado(bool ocupado) {
    ocupado_ = ocupado;
    BitBtnConfigProdistLer->setEnabled(!ocupado);
    // Never re-enabled for the read-only level.
    BitBtnConfigProdistAlterar->setEnabled(!ocupado && !AcessoRestrito);
    BitBtnConfigProdistCancelar->setEnabled(!ocupado);
}

void TFormConfigProdist::BitBtnConfigProdistLerClick() { LerConfiguracaoProdist(); }

void TFormConfigProdist::BitBtnConfigProdistCancelarClick() {
    if (ocupado_)
        return;
    EstadoLeitura = 1;
    close();
}

// Reads the count, the limits and the configuration register in that order and shows each as soon
// as it arrives. After a failure the earlier fields hold new values and the remaining ones keep
// what they had.
void TFormConfigProdist::LerConfiguracaoProdist() {
    if (ocupado_)
        return;
    DefinirOcupado(true);
    plataforma::CursorEspera(true);
    // The busy state is lifted before the message opens, so the dialog is usable again once the
    // message is closed.
    const auto Falhar = [this](const QString& texto) {
        plataforma::CursorEspera(false);
        DefinirOcupado(false);
        plataforma::Bip();
        plataforma::Mensagem(this, kAtencao, texto, plataforma::Icone::Aviso);
    };
    // Sixteen bytes hold the longest reply, the eight registers of the four limits. The buffer is
    // reused for each read, so a reply has to be shown before the next request.
    uint8_t b[16] = {};
    if (LerHoldingRegisters(Unidade(), 42039, 1, b, sizeof b) != 1)
        return Falhar(QStringLiteral("Falha na leitura da Quantidade de Leituras para Cálculo de DRP e DRC!"));
    // This register arrives low byte first.
    EditQtdeLeituras->setText(QString::number(b[1] * 256 + b[0]));

    if (LerHoldingRegisters(Unidade(), 42031, 8, b, sizeof b) != 8)
        return Falhar(QStringLiteral("Falha na leitura dos limites de Tensão Adequada e Crítica!"));
    // The block holds each lower limit before its upper one: adequate at bytes 0 and 4, precarious
    // at bytes 8 and 12.
    MostrarLimite(AdequadaSup, LerFloat(b + 4), false);
    MostrarLimite(AdequadaInf, LerFloat(b), false);
    MostrarLimite(CriticaSup, LerFloat(b + 12), false);
    MostrarLimite(CriticaInf, LerFloat(b + 8), true);

    if (LerHoldingRegisters(Unidade(), RegistroConfiguracao(), 1, b, sizeof b) != 1)
        return Falhar(kFalhaConfiguracao);
    (b[0] & kBitExpurgar ? RadioButtonExpurgTRPSim : RadioButtonExpurgTRPNao)->setChecked(true);
    (b[0] & kBitLinear ? RadioButtonTRPLinear : RadioButtonTRPCircular)->setChecked(true);
    plataforma::CursorEspera(false);
    DefinirOcupado(false);
}

// Checks every field before the first write, so a typing mistake cannot leave the device half
// changed. The access level is tested here as well as on the button.
void TFormConfigProdist::BitBtnConfigProdistAlterarClick() {
    if (ocupado_ || AcessoRestrito)
        return;
    // Limits in volts, in the order they are checked: upper adequate, lower adequate, upper
    // precarious, lower precarious.
    Limite* const limites[4] = {&AdequadaSup, &AdequadaInf, &CriticaSup, &CriticaInf};
    float volts[4] = {};
    // Stops at the first limit without a usable number or unit and puts the cursor in its field;
    // nothing has been sent by then.
    for (int i = 0; i < 4; ++i) {
        QLineEdit* campo = limites[i]->Campo;
        const std::optional<int64_t> valor = ValorCampoMascara(campo->displayText());
        if (!valor) {
            plataforma::Mensagem(this, QStringLiteral("Erro"),
                                 QStringLiteral("\"%1\" não é um valor inteiro válido.").arg(campo->text().remove(u'.')),
                                 plataforma::Icone::Erro);
            campo->setFocus();
            return;
        }
        // Only before the first reading can an upper limit have no unit: nothing is guessed.
        const std::optional<UnidadeTensao> unidade = UnidadeSelecionada(*limites[i]);
        if (!unidade) {
            plataforma::Mensagem(this, kAtencao, QStringLiteral("Selecione a unidade do limite."),
                                 plataforma::Icone::Erro);
            campo->setFocus();
            return;
        }
        volts[i] = TensaoNominalDigitada(*valor, *unidade);
    }
    // The limits are compared in volts, after conversion, so they may be typed in different units.
    // Only the first inconsistency is shown.
    const QStringList inconsistentes = alteracao_ng::MensagensLimites(volts[0], volts[1], volts[2], volts[3]);
    if (!inconsistentes.isEmpty()) {
        plataforma::Mensagem(this, kAtencao, inconsistentes.constFirst(), plataforma::Icone::Erro);
        return;
    }
    bool inteiro = false;
    const int leituras = EditQtdeLeituras->text().toInt(&inteiro);
    if (!inteiro || leituras < 1 || leituras > 1008) {
        plataforma::Bip();
        plataforma::Mensagem(this, kAtencao,
                             QStringLiteral("Valor inválido para a quantidade de leituras para cálculo de DRP e DRC.\n"
                                            "Digite um valor entre 1 e 1008."),
                             plataforma::Icone::Erro);
        EditQtdeLeituras->setFocus();
        return;
    }

    DefinirOcupado(true);
    plataforma::CursorEspera(true);
    const auto Falhar = [this](int32_t r) {
        plataforma::CursorEspera(false);
        DefinirOcupado(false);
        MostrarErro(r);
    };
    // The count low byte first, then each limit: the writes before a failure stay done.
    const uint8_t contagem[2] = {static_cast<uint8_t>(leituras & 0xFF), static_cast<uint8_t>(leituras >> 8)};
    // 1008 is 0x03F0 and goes out as F0 03, the order in which the reading side puts it together
    // again.
    int32_t r = ReqEscreverRegisters(Unidade(), 42039, 1, contagem);
    if (r != kFeito)
        return Falhar(r);
    // A short pause follows each of these writes before the next request. Esperar sleeps without
    // running events, and the pause scale applies to it.
    plataforma::Esperar(5);
    // The addresses follow the order of volts, upper before lower, while the device stores the
    // lower one first. A change to either array has to be made in both.
    const int registros[4] = {42033, 42031, 42037, 42035};
    for (int i = 0; i < 4; ++i) {
        const QByteArray bytes = BytesFloatEvento(volts[i]);
        r = ReqEscreverRegisters(Unidade(), registros[i], 2, reinterpret_cast<const uint8_t*>(bytes.constData()));
        if (r != kFeito)
            return Falhar(r);
        plataforma::Esperar(5);
    }

    // The register is read just before it is changed, because only two of its bits belong to this
    // dialog and the rest have to go back as the device holds them.
    uint8_t b[2] = {};
    if (LerHoldingRegisters(Unidade(), RegistroConfiguracao(), 1, b, sizeof b) != 1) {
        plataforma::CursorEspera(false);
        DefinirOcupado(false);
        plataforma::Bip();
        plataforma::Mensagem(this, kAtencao, kFalhaConfiguracao, plataforma::Icone::Aviso);
        return;
    }
    // With a first byte of 0x61, choosing to expurge sets 0x10 and gives 0x71; choosing circular
    // storage then clears 0x20 and leaves 0x51.
    b[0] = RadioButtonExpurgTRPSim->isChecked() ? uint8_t(b[0] | kBitExpurgar) : uint8_t(b[0] & ~kBitExpurgar);
    b[0] = RadioButtonTRPLinear->isChecked() ? uint8_t(b[0] | kBitLinear) : uint8_t(b[0] & ~kBitLinear);
    r = EscreverRegisters(Unidade(), RegistroConfiguracao(), 1, b);
    // The count and the limits are already in the device if this last write fails; only the two
    // options keep their earlier setting.
    if (r != kFeito)
        return Falhar(r);
    plataforma::CursorEspera(false);
    DefinirOcupado(false);
    plataforma::Bip();
    plataforma::Mensagem(this, QStringLiteral("Aviso"), QStringLiteral("Dispositivo alterado!"),
                         plataforma::Icone::Informacao);
}

#include "moc_ConfigProdist.cpp"
