/*
 * Gives a network interface, named by its MAC address, a new IP address by broadcast, then moves
 * its register row to that address. The window rechecks both fields on edits, mouse moves and
 * timer ticks, and enables its button once both are complete. A click builds the message and hands
 * it to a TUdpSearch created in FormShow and deleted in FormClose. The signal that the message has
 * left leads to AtualizarCadastro, which reads the serial number at the new address and finds the
 * row by it. The current device follows only when it was that row's device.
 */
#include "devices/ProgIPviaMAC.h"

#include "core/Cadastro.h"
#include "core/Cfg.h"
#include "core/Conexao.h"
#include "core/DispositivoAtual.h"
#include "core/Geral.h"
#include "core/Password.h"
#include "core/Principal.h"
#include "core/Requisicoes.h"
#include "devices/Adicionar.h"
#include "devices/UdpSearch.h"
#include "platform/Controles.h"
#include "platform/Dialogos.h"
#include "platform/Tabela.h"

#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>

#include <algorithm>
#include <array>
#include <cstring>

plataforma::Instancia<TFormProgIPviaMAC> FormProgIPviaMAC;

namespace {

int ValorHex(QChar c, bool& ok) {
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
        return c.unicode() - '0';
    if (c >= QLatin1Char('A') && c <= QLatin1Char('F'))
        return c.unicode() - 'A' + 10;
    ok = false;
    return 0;
}

// Twelve digits and five hyphens.
constexpr int kTamanhoMac = 17;   // "00-20-4A-12-AB-CD"

} // namespace

uint8_t ConverterHexByte(const QString& texto, int p, int q, bool* ok) {
    bool valido = p >= 1 && q >= 1 && p <= texto.size() && q <= texto.size();
    int valor = 0;
    // The range test comes first because QString::at must not be called outside the text. ValorHex
    // can clear the flag but never sets it, so one bad digit of the two rejects the pair. "4A"
    // gives 4 × 16 + 10 = 74.
    if (valido)
        valor = ValorHex(texto.at(p - 1), valido) * 16 + ValorHex(texto.at(q - 1), valido);
    if (ok)
        *ok = valido;
    return valido ? static_cast<uint8_t>(valor) : 0;
}

TFormProgIPviaMAC::TFormProgIPviaMAC(QWidget* parent) : QDialog(parent) {
    using plataforma::Controle;
    setObjectName(QStringLiteral("FormProgIPviaMAC"));
    setWindowTitle(QStringLiteral("Programar IP via MAC"));
    setFixedSize(330, 110);
    // Move events then arrive with no button pressed, so passing the mouse over the dialog also
    // rechecks the fields.
    setMouseTracking(true);

    Controle(this, LabelMac, "LabelMac", QStringLiteral("Endereço MAC:"));
    LabelMac->setGeometry(12, 10, 145, 24);
    Controle(this, LabelIP, "LabelIP", QStringLiteral("Endereço IP:"));
    LabelIP->setGeometry(12, 34, 145, 24);
    Controle(this, MaskEditEnderecoMAC, "MaskEditEnderecoMAC");
    MaskEditEnderecoMAC->setGeometry(162, 8, 145, 24);
    Controle(this, IPControlEndereco, "IPControlEndereco");
    IPControlEndereco->setGeometry(162, 34, 145, 24);
    IPControlEndereco->setMaxLength(15);
    Controle(this, ButtonProgIP_MAC, "ButtonProgIP_MAC", QStringLiteral("OK"));
    ButtonProgIP_MAC->setToolTip(QStringLiteral("Programa um novo IP para o dispositivo. "));
    ButtonProgIP_MAC->setGeometry(162, 70, 145, 28);
    ButtonProgIP_MAC->setEnabled(false);
    // Otherwise Enter in one of the fields would press the button, as QDialog does with
    // auto-default buttons.
    ButtonProgIP_MAC->setAutoDefault(false);
    Timer_ProgIP = new QTimer(this);
    Timer_ProgIP->setObjectName(QStringLiteral("Timer_ProgIP"));
    Timer_ProgIP->setInterval(150);

    connect(MaskEditEnderecoMAC, &QLineEdit::textChanged, this, [this] { MaskEditEnderecoMACChange(); });
    connect(IPControlEndereco, &QLineEdit::textChanged, this, [this] { MaskEditEnderecoMACChange(); });
    connect(Timer_ProgIP, &QTimer::timeout, this, [this] { Timer_ProgIPTimer(); });
    // It asks the device once its address is set: after a request in progress, for this device.
    connect(ButtonProgIP_MAC, &QPushButton::clicked, this,
            AposRequisicao(this, &TFormProgIPviaMAC::ButtonProgIP_MACClick, ButtonProgIP_MAC));
    // It programs the device of the MAC address typed, not the current one: the current
    // device's address changing with it drops none of its clicks.
    JanelaSegueDispositivo(this);
}

TFormProgIPviaMAC::~TFormProgIPviaMAC() { delete UdpProgIPviaMAC; }

void TFormProgIPviaMAC::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    // A spontaneous show comes from the window system, such as a restore after minimizing; running
    // FormShow then would clear what the user had typed.
    if (!evento->spontaneous())
        FormShow();
}

void TFormProgIPviaMAC::hideEvent(QHideEvent* evento) {
    QDialog::hideEvent(evento);
    if (!evento->spontaneous())
        FormClose();
}

void TFormProgIPviaMAC::mouseMoveEvent(QMouseEvent* evento) {
    MaskEditEnderecoMACChange();
    QDialog::mouseMoveEvent(evento);
}

void TFormProgIPviaMAC::FormShow() {
    MaskEditEnderecoMAC->clear();
    // Six pairs of hexadecimal digits, upper case, "_" for the places still empty.
    MaskEditEnderecoMAC->setInputMask(QStringLiteral(">HH-HH-HH-HH-HH-HH;_"));
    IPControlEndereco->clear();
    PodeBuscarUdp = 1;
    // A second show without a close in between must not leave two searches alive; deleting null
    // does nothing.
    delete UdpProgIPviaMAC;
    UdpProgIPviaMAC = new TUdpSearch(this);
    // Once the broadcast has left, the device is looked for at its new address.
    connect(UdpProgIPviaMAC, &TUdpSearch::IpSetupByMacEnviado, this, [this] { AtualizarCadastro(); });
}

void TFormProgIPviaMAC::FormClose() {
    Timer_ProgIP->stop();
    ButtonProgIP_MAC->setEnabled(false);
    delete UdpProgIPviaMAC;
    // The destructor deletes this pointer again and the click handler tests it, so it must not
    // keep the old address.
    UdpProgIPviaMAC = nullptr;
}

void TFormProgIPviaMAC::MaskEditEnderecoMACChange() {
    // The first edit or mouse move on the visible window starts the repeating timer, which calls
    // back here every 150 ms until FormClose stops it.
    if (!Timer_ProgIP->isActive() && isVisible())
        Timer_ProgIP->start();
    // With an input mask, text() leaves out the places still blank, so a partly typed address is
    // shorter than 17 characters.
    const bool macCompleto = MaskEditEnderecoMAC->hasAcceptableInput() &&
                             MaskEditEnderecoMAC->text().trimmed().size() == kTamanhoMac;
    ButtonProgIP_MAC->setEnabled(macCompleto && EnderecoIPValido(IPControlEndereco->text()));
}

void TFormProgIPviaMAC::Timer_ProgIPTimer() { MaskEditEnderecoMACChange(); }

void TFormProgIPviaMAC::ButtonProgIP_MACClick() {
    // Programming writes to the device.
    if (AcessoRestrito || !UdpProgIPviaMAC)
        return;
    const QString mac = MaskEditEnderecoMAC->text().trimmed();
    std::array<uint8_t, 4> ip{};
    bool ok5 = false, ok6 = false;
    // Only the last two bytes of the MAC go into the message: in "00-20-4A-12-AB-CD", positions
    // 13-14 are "AB" and 16-17 are "CD".
    const uint8_t mac5 = ConverterHexByte(mac, 13, 14, &ok5);
    const uint8_t mac6 = ConverterHexByte(mac, 16, 17, &ok6);
    if (!ok5 || !ok6 || !EnderecoIPValido(IPControlEndereco->text()) || !BytesIP(IPControlEndereco->text(), ip))
        return;
    std::copy(ip.begin(), ip.end(), NovoIP);
    const QByteArray d = MontarIpSetupByMac(mac5, mac6, ip);
    std::memcpy(EnvioUdp, d.constData(), size_t(d.size()));
    // Stored before sending, because AtualizarCadastro works from this copy. Editing the field
    // after the click does not change the address it looks for.
    novoIP_ = TextoIP(NovoIP);
    UdpProgIPviaMAC->EnviarIpSetupByMac(d);
}

void TFormProgIPviaMAC::AtualizarCadastro() {
    // Set before the early returns, so it holds this value even when access is restricted or the
    // device does not answer.
    ResultadoProgramacao = 0x55;
    if (AcessoRestrito)
        return;
    int32_t serie = 0;
    // Not answering yet (the interface may still be restarting): the register stays.
    if (!LerSerieNoNovoIP(novoIP_, 1, 0, serie))
        return;
    cadastro::AlteracaoMedidor a;
    a.IPClient = novoIP_;
    AtualizarLinhaDoNovoIP(this, serie, novoIP_, a);
}

bool LerSerieNoNovoIP(const QString& ip, uint8_t unidade, int modelo, int32_t& serie) {
    Dispositivo programado;
    programado.IP = ip;
    programado.Modelo = modelo;
    programado.Endereco = programado.EnderecoCadastro = unidade;
    // Connecting marks the row of that address, if any, which moves the cursor.
    const principal::CursorMantido cursor;
    const ConversaCom conversa(programado);
    ConectarDispositivo();
    uint8_t s[4] = {};
    // The serial number takes two registers, hence four bytes. On any other count, `serie` keeps
    // the caller's value.
    if (LerInputRegisters(unidade, 30001, 2, s, sizeof s) != 2)
        return false;
    serie = static_cast<int32_t>(LerInt32BE(s));
    return true;
}

bool AtualizarLinhaDoNovoIP(QWidget* pai, int32_t serie, const QString& ip, const cadastro::AlteracaoMedidor& campos) {
    plataforma::TTabela* t = Medidor();
    if (!t)
        return false;
    const principal::CursorMantido cursor;
    if (!cadastro::LocalizarSerie(t, serie))
        return false;
    const cadastro::LinhaMedidor linha = cadastro::LerLinha(t);
    // Taken before the write, while the row still has its old address. Read afterwards, it would
    // carry the new one and no longer match the current device.
    const IdentidadeDispositivo antes{linha.NSerie, linha.IPClient};
    // The result tells whether a row was found, so a write that is not done still returns true;
    // the current device then keeps its address.
    if (!cadastro::Gravar(pai, t, campos, cadastro::CursorApos::LinhaGravada))
        return true;
    // The current device is that row's: it is now at its new address.
    if (DispositivoAtual().Identidade() == antes)
        AtualizarAtual([&ip](Dispositivo& d) { d.IP = ip; });
    return true;
}

#include "moc_ProgIPviaMAC.cpp"
