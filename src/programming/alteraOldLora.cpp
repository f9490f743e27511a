// The parameter window's LoRa page (model 176 with a LoRa module): identity and keys, the
// network options, the module's firmware, signal strength, link check and port.
#include "programming/alteraOld.h"

#include "core/DispositivoAtual.h"
#include "core/Geral.h"
#include "core/Requisicoes.h"
#include "platform/Dialogos.h"
#include "platform/Eventos.h"
#include "programming/RegrasAlteraOld.h"
#include "programming/RegrasIot.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>

#include <optional>

namespace {

constexpr int kRegistroOpcoes = 43646;
constexpr int kRegistroLinkCheck = 43647;
constexpr int kRegistroPorta = 43648;

// EditLora1 .. EditLora6: first register and registers of each run.
struct RunLora {
    // A register holds two bytes, so four hexadecimal digits: a run of 8 registers takes 16 bytes
    // and 32 digits.
    int registro;
    int registros;
    const char* nome;
};
// The index is that of the matching EditLora box; the empty entry 0 keeps the two aligned, so
// loops start at 1 or 2. The runs follow one another without a gap, from 43612 to 43645.
const RunLora kRuns[] = {{}, {43612, 4, "Device EUI"}, {43616, 4, "App. EUI"}, {43620, 8, "App. Key"},
                         {43628, 8, "Net. S. Key"}, {43636, 8, "App. S. Key"}, {43644, 2, "Dev. Addr."}};

uint8_t Unidade() { return UnidadeAlteraOld(); }

// Reading, checking and writing share these conditions. A register that is written must also have
// had its field checked, since the writer takes the number without testing it again.
bool LinkCheck() { return ModeloAtual == 176 && FirmwareAtual >= 81; }
bool PortaLora() { return ModeloAtual == 176 && FirmwareAtual >= 91; }
bool ComAtraso() { return FirmwareAtual >= 70; }

std::optional<int> Inteiro(const QString& texto) {
    bool ok = false;
    const int v = texto.trimmed().toInt(&ok);
    return ok ? std::optional<int>(v) : std::nullopt;
}

// The value comes back unsigned, 0 to 65535. A reply of other than one register counts as a
// failure.
std::optional<uint16_t> LerRegistro(uint8_t unidade, int registro, bool input = false) {
    uint8_t b[2] = {};
    const int32_t r = input ? LerInputRegisters(unidade, registro, 1, b, sizeof b)
                            : LerHoldingRegisters(unidade, registro, 1, b, sizeof b);
    if (r != 1)
        return std::nullopt;
    return LerInt16BE(b);
}

bool EscreverRegistro(int registro, int valor) {
    const uint8_t b[2] = {static_cast<uint8_t>(valor >> 8), static_cast<uint8_t>(valor & 0xFF)};
    return EscreverRegisters(Unidade(), registro, 1, b) == kFeito;
}

} // namespace

// Stops at the first run that cannot be read, leaving the earlier boxes already filled. The result
// speaks for the six runs alone; the options are read afterwards without affecting it.
bool LerChavesLora(TFormAlteraOld* j) {
    for (int i = 1; i <= 6; ++i) {
        uint8_t b[16] = {};
        const RunLora& run = kRuns[i];
        if (LerHoldingRegisters(Unidade(), run.registro, run.registros, b, sizeof b) != run.registros)
            return false;
        j->EditLora[size_t(i)]->setText(alteracao::BytesParaHex(b, 2 * run.registros));
    }
    plataforma::ProcessarEventos();
    LerOpcoesLora(j);
    return true;
}

// Only the options register decides the result. Firmware text, link check, signal strength and
// port are extras: a box whose own read fails keeps what it showed.
bool LerOpcoesLora(TFormAlteraOld* j) {
    uint8_t b[4] = {};
    if (LerHoldingRegisters(Unidade(), kRegistroOpcoes, 1, b, sizeof b) < 1)
        return false;
    const alteracao::OpcoesLora o = alteracao::OpcoesLoraDoRegistro(b[0], b[1]);
    j->ComboBoxRede->setCurrentIndex(o.rede);
    j->ComboBoxADR->setCurrentIndex(o.adr);
    j->ComboBoxAtivacao->setCurrentIndex(o.ativacao);
    // This box runs the other way round: index 0 is confirmation on. GravarOpcoesLora goes by the
    // text "SIM" and not by the index.
    j->ComboBoxConfirmacao->setCurrentIndex(o.confirmacao ? 0 : 1);
    j->ComboBoxClasse->setCurrentIndex(o.classe);
    // Rate 7 is none the module offers: the box stays as it was.
    if (o.dr <= 6)
        j->ComboBoxDR->setCurrentIndex(o.dr < j->ComboBoxDR->count() ? o.dr : -1);
    j->ComboBoxRetransmissao->setCurrentIndex(o.retransmissoes);
    if (ComAtraso())
        j->ComboBoxDelay->setCurrentIndex(o.atraso);
    if (LerInputRegisters(Unidade(), 39511, 2, b, sizeof b) == 2)
        j->EditFirmwareLora->setText(alteracao::TextoVersaoModulo(b));
    if (LinkCheck()) {
        if (const auto v = LerRegistro(Unidade(), kRegistroLinkCheck))
            j->EditLinkCheckLora->setText(QString::number(*v));
        // Signal strength is kept as a positive number and shown negative: 87 in the register
        // appears as -87.
        if (const auto v = LerRegistro(UnidadeCadastroAlteraOld(), 33911, true))
            j->EditRSSI->setText(QString::number(-int(*v)));
    }
    if (PortaLora()) {
        if (const auto v = LerRegistro(Unidade(), kRegistroPorta))
            j->EditPortaLora->setText(QString::number(*v));
    }
    return true;
}

bool ConferirCamposLora(TFormAlteraOld* j) {
    // Starts at 2 because run 1, the Device EUI, is shown but not written by GravarChavesLora.
    for (int i = 2; i <= 6; ++i) {
        // The message names the field, never its contents: the keys are secrets.
        if (!alteracao::HexParaBytes(j->EditLora[size_t(i)]->text(), 2 * kRuns[i].registros)) {
            AvisarCampoInvalido(j,
                                QStringLiteral("%1: informe até %2 dígitos hexadecimais!")
                                    .arg(QString::fromLatin1(kRuns[i].nome))
                                    .arg(4 * kRuns[i].registros),
                                j->EditLora[size_t(i)]);
            return false;
        }
    }
    // An empty box fails here as well as a number out of range, so after success Inteiro gives a
    // value for the same text.
    const auto faixa = [j](QLineEdit* edit, int maximo, const QString& texto) {
        const auto v = Inteiro(edit->text());
        if (v && *v >= 0 && *v <= maximo)
            return true;
        AvisarCampoInvalido(j, texto, edit);
        return false;
    };
    if (LinkCheck() && !faixa(j->EditLinkCheckLora, 65535, QStringLiteral("Link Check fora da faixa - 0 a 65535")))
        return false;
    if (PortaLora() && !faixa(j->EditPortaLora, 223, QStringLiteral("Porta envio fora da faixa - 0 a 223")))
        return false;
    return true;
}

bool GravarChavesLora(TFormAlteraOld* j) {
    if (!ConferirCamposLora(j))
        return false;
    // Each run is a request of its own: if one fails, those before it stay written.
    for (int i = 2; i <= 6; ++i) {
        const RunLora& run = kRuns[i];
        // Dereferencing depends on ConferirCamposLora having accepted this same text with this
        // same size.
        QByteArray b = *alteracao::HexParaBytes(j->EditLora[size_t(i)]->text(), 2 * run.registros);
        const int32_t r =
            EscreverRegisters(Unidade(), run.registro, run.registros, reinterpret_cast<const uint8_t*>(b.constData()));
        // The buffer is cleared before the result is examined, so the failure return does not skip
        // it.
        b.fill('\0');
        if (r != kFeito)
            return false;
    }
    return true;
}

bool GravarOpcoesLora(TFormAlteraOld* j) {
    if (!ConferirCamposLora(j))
        return false;
    uint8_t b[2] = {};
    // The current register is read first because its first byte goes into building the new value;
    // if that read fails, nothing is written.
    if (LerHoldingRegisters(Unidade(), kRegistroOpcoes, 1, b, sizeof b) < 1)
        return false;
    alteracao::OpcoesLora o;
    o.rede = j->ComboBoxRede->currentIndex() == 1;
    o.adr = j->ComboBoxADR->currentIndex() == 1;
    o.ativacao = j->ComboBoxAtivacao->currentIndex() == 1;
    o.confirmacao = j->ComboBoxConfirmacao->currentText() == QStringLiteral("SIM");
    o.classe = j->ComboBoxClasse->currentIndex() == 1;
    o.dr = std::max(0, j->ComboBoxDR->currentIndex());
    o.retransmissoes = std::max(0, j->ComboBoxRetransmissao->currentIndex());
    o.atraso = j->ComboBoxDelay->currentIndex();
    const auto registro = alteracao::RegistroDasOpcoesLora(o, ComAtraso(), b[0]);
    if (EscreverRegisters(Unidade(), kRegistroOpcoes, 1, registro.data()) != kFeito)
        return false;
    if (LinkCheck() && !EscreverRegistro(kRegistroLinkCheck, *Inteiro(j->EditLinkCheckLora->text())))
        return false;
    if (PortaLora() && !EscreverRegistro(kRegistroPorta, *Inteiro(j->EditPortaLora->text())))
        return false;
    return true;
}

void TFormAlteraOld::EditPortaLoraExit() {
    const QString texto = EditPortaLora->text().trimmed();
    if (!alteracao::CampoNumericoValido(texto, QStringLiteral("int"))) {
        ValidarCampoNumerico(this, EditPortaLora, QStringLiteral("int"));
        return;
    }
    const auto v = Inteiro(texto);
    // An integer outside 0 to 223 is replaced by 0, so 224 becomes 0. Text that is not an integer
    // has been handed to ValidarCampoNumerico above.
    if (!v || *v < 0 || *v > 223)
        EditPortaLora->setText(QStringLiteral("0"));
}

void TFormAlteraOld::btChavesLoraClick() {
    // The App. Key box decides for the three, so they end up in the same mode even if they had
    // come to differ.
    const auto modo = EditLora[3]->echoMode() == QLineEdit::Password ? QLineEdit::Normal : QLineEdit::Password;
    for (int i = 3; i <= 5; ++i)
        EditLora[size_t(i)]->setEchoMode(modo);
}
