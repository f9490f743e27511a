// The parameter window's network tabs: Ethernet, Wi-Fi and Bluetooth settings in both
// directions, the address checks and "Atualiza Cadastro".
#include "programming/alteraOld.h"

#include "core/Cadastro.h"
#include "core/Conexao.h"
#include "core/DataModule.h"
#include "core/DispositivoAtual.h"
#include "core/Geral.h"
#include "core/Password.h"
#include "core/RegrasModelo.h"
#include "core/Requisicoes.h"
#include "core/Selecao.h"
#include "platform/Dialogos.h"
#include "platform/Eventos.h"
#include "platform/Tabela.h"
#include "platform/Tempo.h"
#include "programming/RegrasAlteraOld.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include <optional>

namespace {

// The DHCP and DNS bits share this register, so the writers read it, change their own bits and
// write the whole value back; writing a bare mask would clear the rest.
constexpr int kRegistroOpcoes = 40007;
constexpr uint16_t kDhcpEthernet = 0x0800;   // Tavik: its Wi-Fi
constexpr uint16_t kDnsEthernet = 0x4000;    // Tavik: its Wi-Fi; newer family: both
constexpr uint16_t kDhcpWifi = 0x0020;
constexpr uint16_t kDnsWifi = 0x0040;
// The device applies a new network address a moment after it was written.
constexpr int kEsperaRedeMs = 1000;

uint8_t Atual() { return UnidadeAlteraOld(); }
uint8_t Cadastro() { return UnidadeCadastroAlteraOld(); }

// The four octets of the edits from `primeiro`, when each is an integer.
std::optional<std::array<int, 4>> Octetos(TFormAlteraOld* j, int primeiro) {
    std::array<int, 4> o{};
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        // Only the integer form is tested here, not the range: 300 passes, and TextoOctetos would
        // show its low byte, 44. ValidarOcteto is the check for 0 to 255.
        o[size_t(i)] = j->Edit[size_t(primeiro + i)]->text().trimmed().toInt(&ok);
        if (!ok)
            return std::nullopt;
    }
    return o;
}

// The edits' texts joined by ".", exactly as typed.
QString TextoEndereco(TFormAlteraOld* j, int primeiro) {
    // No trimming or number conversion: the result is compared with the text kept at reading, so
    // "010" counts as a change from "10".
    QStringList t;
    for (int i = primeiro; i < primeiro + 4; ++i)
        t << j->Edit[size_t(i)]->text();
    return t.join(QLatin1Char('.'));
}

QString TextoOctetos(const std::array<int, 4>& o) {
    return QStringLiteral("%1.%2.%3.%4").arg(o[0] & 0xFF).arg(o[1] & 0xFF).arg(o[2] & 0xFF).arg(o[3] & 0xFF);
}

// OctetosInvertidos here and BytesEnderecoInvertido in Enderecos form a pair: changing the byte
// order in one alone would make addresses be written differently from how they are shown.
void MostrarEndereco(TFormAlteraOld* j, int primeiro, const uint8_t* bytes) {
    const auto o = alteracao::OctetosInvertidos(bytes);
    for (int i = 0; i < 4; ++i)
        j->Edit[size_t(primeiro + i)]->setText(QString::number(o[size_t(i)]));
}

// The addresses of the edits in `grupos` (first edit of each), 4 bytes each, in order;
// nothing when an edit holds no integer.
std::optional<QByteArray> Enderecos(TFormAlteraOld* j, std::initializer_list<int> grupos) {
    // Groups {17, 21, 25} give 12 bytes, which Escrever sends as 6 registers in one request. One
    // unreadable edit discards the lot, so no partial address reaches the device.
    QByteArray b;
    for (int primeiro : grupos) {
        const auto o = Octetos(j, primeiro);
        if (!o)
            return std::nullopt;
        uint8_t d[4];
        alteracao::BytesEnderecoInvertido(*o, d);
        b.append(reinterpret_cast<const char*>(d), 4);
    }
    return b;
}

// The register count comes from the size, so `bytes` must have an even length: 12 bytes make 6
// registers.
int32_t Escrever(uint8_t unidade, int registro, const QByteArray& bytes) {
    return EscreverRegisters(unidade, registro, static_cast<int>(bytes.size() / 2),
                             reinterpret_cast<const uint8_t*>(bytes.constData()));
}

std::optional<uint16_t> LerOpcoes() {
    uint8_t b[2] = {};
    if (LerHoldingRegisters(Atual(), kRegistroOpcoes, 1, b, sizeof b) != 1)
        return std::nullopt;
    return LerInt16BE(b);
}

int32_t GravarOpcoes(uint16_t v) {
    const uint8_t b[2] = {static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v & 0xFF)};
    return EscreverRegisters(Atual(), kRegistroOpcoes, 1, b);
}

// Changes the mask's bits alone: 0x0860 with mask 0x0040 off gives 0x0820.
uint16_t ComBit(uint16_t v, uint16_t mascara, bool ligado) {
    return static_cast<uint16_t>(ligado ? (v | mascara) : (v & ~mascara));
}

// Goes by the box's text, whereas the readers select index 0 for on; the first item therefore has
// to be "ON".
bool DhcpLigado(QComboBox* c) { return c->currentText() == QStringLiteral("ON"); }

void Ocupado() {
    plataforma::CursorEspera(true);
    plataforma::ProcessarEventos();
}

// The address the connection runs on: the one a press already follows, else that of the
// device it talks to.
QString EnderecoDaConexao(const TFormAlteraOld* j) {
    return j->EnderecoSeguido.isEmpty() ? DispositivoEmConversa().IP : j->EnderecoSeguido;
}

// A new address written to the interface the connection runs on (`lido` as read): the
// window shows it and the connection takes it at its next (re)connection, when the device
// answers there.
void SeguirEndereco(TFormAlteraOld* j, const QString& lido, const QString& novo) {
    // `lido` is the interface's address before the write. If the connection runs on a different
    // one, the write concerned the other interface and the connection keeps its address.
    if (EnderecoDaConexao(j) != lido)
        return;
    j->EnderecoSeguido = novo;
    j->EditIP->setText(novo);
}

// Address, mask or gateway of the Ethernet block.
int GravarEnderecoEthernet(TFormAlteraOld* j, int primeiro, int registro, const QString& lido, bool ip) {
    // An empty `lido` means this block was not read, so there is nothing to compare with and the
    // write is passed over as a success; 1 covers both written and nothing to do.
    if (lido.isEmpty())
        return 1;
    const auto bytes = Enderecos(j, {primeiro});
    if (!bytes)
        return 0;
    Ocupado();
    const QString texto = TextoEndereco(j, primeiro);
    if (texto == lido)
        return 1;
    if (Escrever(Cadastro(), registro, *bytes) != kFeito)
        return 0;
    // The old address serves to recognise the connection; the new one goes in without typed spaces
    // or leading zeros. Mask and gateway do not change where the device answers.
    if (ip)
        SeguirEndereco(j, lido, TextoOctetos(*Octetos(j, primeiro)));
    return 1;
}

// A text in a zero-filled area of `tamanho` bytes, written in requests of `partes` registers.
int32_t GravarTexto(int registro, const QString& texto, int tamanho, std::initializer_list<int> partes) {
    // Zeros up to `tamanho` wipe the tail of a longer text stored before. `partes` must add up to
    // `tamanho` / 2 registers: 30 bytes with {8, 7} go as 16 bytes at `registro` and 14 at
    // `registro` + 8. A failure on the second part leaves the first written.
    QByteArray b = texto.toLatin1().left(tamanho);
    b.append(tamanho - b.size(), '\0');
    int inicio = 0;
    for (int registros : partes) {
        const int32_t r = Escrever(Atual(), registro + inicio / 2, b.mid(inicio, registros * 2));
        if (r != kFeito)
            return r;
        inicio += registros * 2;
    }
    return kFeito;
}

} // namespace

// ---- Ethernet ------------------------------------------------------------------------------

int GravarIpEthernet(TFormAlteraOld* j) { return GravarEnderecoEthernet(j, 1, 43101, j->IpEthernetLido, true); }
int GravarMascaraEthernet(TFormAlteraOld* j) { return GravarEnderecoEthernet(j, 5, 43103, j->MascaraEthernetLida, false); }
int GravarGatewayEthernet(TFormAlteraOld* j) { return GravarEnderecoEthernet(j, 9, 43105, j->GatewayEthernetLido, false); }

// Mode and address are each sent only when they differ: the bit against a fresh read of the
// options, the address against the text kept at reading. With DNS off the address is left alone,
// though its edits must still hold integers.
int GravarDnsEthernet(TFormAlteraOld* j) {
    if (j->DnsEthernetLido.isEmpty())
        return 1;
    const auto dns = Enderecos(j, {13});
    if (!dns)
        return 0;
    Ocupado();
    const auto opcoes = LerOpcoes();
    if (!opcoes)
        return 0;
    const bool ligado = j->CheckBoxHabDNS->isChecked();
    if (bool(*opcoes & kDnsEthernet) != ligado && GravarOpcoes(ComBit(*opcoes, kDnsEthernet, ligado)) != kFeito)
        return 0;
    if (ligado && TextoEndereco(j, 13) != j->DnsEthernetLido && Escrever(Cadastro(), 43107, *dns) != kFeito)
        return 0;
    return 1;
}

// Takes the box and edits of the Ethernet tab, so what was typed on the Wi-Fi tab must have been
// copied to them first, as SincronizarDns does. Unlike GravarDnsEthernet, it writes without
// comparing.
int GravarDnsCompartilhado(TFormAlteraOld* j) {
    if (!j->DnsCompartilhadoLido)
        return 1;
    const auto dns = Enderecos(j, {13});
    if (!dns)
        return 0;
    uint8_t b[2] = {};
    int32_t r = LerHoldingRegisters(Atual(), kRegistroOpcoes, 1, b, sizeof b);
    if (r == 1)
        r = GravarOpcoes(ComBit(LerInt16BE(b), kDnsEthernet, j->CheckBoxHabDNS->isChecked()));
    if (r != kFeito) {
        plataforma::CursorEspera(false);
        MostrarErro(r);
        plataforma::Mensagem(j, QStringLiteral("AVISO"), QStringLiteral("Falha ao alterar modo do DNS!"),
                             plataforma::Icone::Erro);
        return 0;
    }
    if (!j->CheckBoxHabDNS->isChecked())
        return 1;
    r = Escrever(Atual(), 43117, *dns);
    if (r != kFeito) {
        plataforma::CursorEspera(false);
        MostrarErro(r);
        plataforma::Mensagem(j, QStringLiteral("ERRO"), QStringLiteral("Erro ao gravar DNS"), plataforma::Icone::Erro);
        return 0;
    }
    return 1;
}

bool LerEthernetLumbra(TFormAlteraOld* j) {
    uint8_t b[12] = {};
    if (LerHoldingRegisters(Atual(), 43101, 6, b, sizeof b) != 6)
        return false;
    for (int i = 0; i < 3; ++i)
        MostrarEndereco(j, 1 + 4 * i, b + 4 * i);
    // Taken back from the edits rather than from the bytes, so the texts compared at writing have
    // the same form and an untouched address matches exactly. Setting them also marks the block as
    // read.
    j->IpEthernetLido = TextoEndereco(j, 1);
    j->MascaraEthernetLida = TextoEndereco(j, 5);
    j->GatewayEthernetLido = TextoEndereco(j, 9);
    uint8_t m[6] = {};
    // From here on a failed read does not change the result: the MAC or DHCP fields just keep what
    // they showed.
    if (LerInputRegisters(Atual(), 39501, 3, m, sizeof m) == 3) {
        const auto t = alteracao::TextosMAC(m, false);
        for (int i = 0; i < 6; ++i)
            j->mac[size_t(i + 1)]->setText(t[size_t(i)]);
    }
    if (const auto opcoes = LerOpcoes()) {
        j->ComboBoxDHCP->setCurrentIndex(*opcoes & kDhcpEthernet ? 0 : 1);
        // Called directly so that edits 1 to 12 match the box even when setCurrentIndex left the
        // index as it was and signalled no change.
        j->ComboBoxDHCPChange();
    }
    return true;
}

// ---- Wi-Fi network -------------------------------------------------------------------------

namespace {

// The Wi-Fi network of one family: DHCP (and, where the family keeps it there, DNS) bits of
// 40007, the DNS address when enabled, then address, mask and gateway in one write.
struct RedeWifi {
    uint16_t bitDhcp;
    uint16_t bitDns;          // 0: the DNS bit is written elsewhere
    int registroDns;
    int registroRede;
    // Applies to address, mask and gateway; the DNS address goes to Cadastro() whatever this says.
    uint8_t unidadeRede;
    bool seguirIP;            // the connection follows a new address of its interface
};

// The edits are parsed before anything is sent, so a bad one leaves the device untouched. Then
// come the options, the DNS address and the network block; the last may move the device to another
// address, hence its place at the end and the wait after it. Unlike the Ethernet writer, it sends
// without comparing.
int GravarRedeWifi(TFormAlteraOld* j, const QString& lido, const RedeWifi& r) {
    if (lido.isEmpty())
        return 1;
    const auto rede = Enderecos(j, {17, 21, 25});
    const auto dns = Enderecos(j, {35});
    if (!rede || !dns)
        return 0;
    Ocupado();
    const auto opcoes = LerOpcoes();
    if (!opcoes)
        return 0;
    // Both bits go into one value and one write: from 0x0000 with DHCP and DNS on, the masks
    // 0x0020 and 0x0040 give 0x0060.
    uint16_t v = ComBit(*opcoes, r.bitDhcp, DhcpLigado(j->ComboBoxDHCPWifi));
    if (r.bitDns)
        v = ComBit(v, r.bitDns, j->CheckBoxHabDNSWifi->isChecked());
    if (GravarOpcoes(v) != kFeito)
        return 0;
    if (j->CheckBoxHabDNSWifi->isChecked() && Escrever(Cadastro(), r.registroDns, *dns) != kFeito)
        return 0;
    if (Escrever(r.unidadeRede, r.registroRede, *rede) != kFeito)
        return 0;
    if (r.seguirIP)
        SeguirEndereco(j, lido, TextoOctetos(*Octetos(j, 17)));
    plataforma::Esperar(kEsperaRedeMs);
    return 1;
}

} // namespace

int GravarParametrosWifiLumbra(TFormAlteraOld* j) {
    return GravarRedeWifi(j, j->IpWifiLido, {kDhcpWifi, kDnsWifi, 43117, 43111, Cadastro(), true});
}

int GravarParametrosWifi(TFormAlteraOld* j) {
    // The newer family's DNS bit is the shared one (GravarDnsCompartilhado).
    return GravarRedeWifi(j, j->IpWifiLido, {kDhcpWifi, 0, 43117, 43111, Atual(), false});
}

int GravarParametrosWifiTavik(TFormAlteraOld* j) {
    // Tavik keeps its Wi-Fi network in the registers of the primary interface.
    return GravarRedeWifi(j, j->IpEthernetLido, {kDhcpEthernet, kDnsEthernet, 43107, 43101, Cadastro(), false});
}

int LerParametrosWifi(TFormAlteraOld* j) {
    const auto erro = [j](const char* texto) {
        plataforma::Mensagem(j, QStringLiteral("Erro"), QString::fromUtf8(texto), plataforma::Icone::Erro);
        return 0;
    };
    uint8_t b[16] = {};
    if (LerHoldingRegisters(Atual(), 43111, 8, b, sizeof b) != 8)
        return erro("Erro ao ler IP, Mascara, Gateway ou DNS do Wi-Fi!");
    // The DNS edits start at 35 and not 29 because 29 to 34 hold the MAC.
    for (auto [primeiro, deslocamento] : {std::pair{17, 0}, std::pair{21, 4}, std::pair{25, 8}, std::pair{35, 12}})
        MostrarEndereco(j, primeiro, b + deslocamento);
    // Makes GravarParametrosWifi and GravarParametrosWifiLumbra willing to write; while it is
    // empty they return success without sending.
    j->IpWifiLido = TextoEndereco(j, 17);
    uint8_t m[6] = {};
    if (LerInputRegisters(Atual(), 39504, 3, m, sizeof m) != 3)
        return erro("Erro ao ler MAC do Wi-Fi!");
    const auto t = alteracao::TextosMAC(m, true);
    for (int i = 0; i < 6; ++i)
        j->Edit[size_t(29 + i)]->setText(t[size_t(i)]);
    plataforma::ProcessarEventos();
    const auto opcoes = LerOpcoes();
    if (!opcoes)
        return erro("Erro ao ler DHCP ou DNS do Wi-Fi!");
    j->ComboBoxDHCPWifi->setCurrentIndex(*opcoes & kDhcpWifi ? 0 : 1);
    j->ComboBoxDHCPWifiChange();
    plataforma::ProcessarEventos();
    return 1;
}

void LerDnsCompartilhado(TFormAlteraOld* j) {
    const auto opcoes = LerOpcoes();
    if (!opcoes) {
        // Timer1Timer sees this 0 at its next tick and closes the window.
        j->LeituraOk = 0;
        return;
    }
    j->CheckBoxHabDNS->setChecked(*opcoes & kDnsEthernet);
    uint8_t b[4] = {};
    if (LerHoldingRegisters(Atual(), 43117, 2, b, sizeof b) == 2)
        MostrarEndereco(j, 35, b);
    plataforma::ProcessarEventos();
    // One setting shown on two tabs: the Wi-Fi box takes the state of the Ethernet one, and edits
    // 13 to 16 take the address from 35 to 38.
    j->CheckBoxHabDNSWifi->setChecked(j->CheckBoxHabDNS->isChecked());
    for (int i = 0; i < 4; ++i)
        j->Edit[size_t(13 + i)]->setText(j->Edit[size_t(35 + i)]->text());
    j->DnsCompartilhadoLido = true;
}

// ---- SSID, password and Bluetooth ------------------------------------------------------------

int GravarSsidSenhaWifi(TFormAlteraOld* j) {
    // Both lengths are checked before anything is sent.
    for (QLineEdit* e : {j->EditSSID, j->EditSenha}) {
        // 30 characters become 30 Latin-1 bytes, the 15 registers written for each text. Too long
        // a text is refused here rather than cut by GravarTexto.
        if (e->text().size() > 30) {
            plataforma::Mensagem(j, QStringLiteral("AVISO"), QStringLiteral("Tamanho Máximo 30 Caracteres"),
                                 plataforma::Icone::Aviso);
            e->setFocus();
            return 0;
        }
    }
    for (auto [edit, registro] : {std::pair{j->EditSSID, 43121}, std::pair{j->EditSenha, 43161}}) {
        if (GravarTexto(registro, edit->text(), 30, {8, 7}) != kFeito) {
            plataforma::CursorEspera(false);
            MostrarErro(0);
            edit->setFocus();
            return 0;
        }
    }
    return 1;
}

int GravarWifiTavik(TFormAlteraOld* j) { return GravarSsidSenhaWifi(j); }

int GravarBluetooth(TFormAlteraOld* j) {
    // Unlike the SSID, a longer text is not refused: GravarTexto cuts it to 16 bytes.
    if (GravarTexto(43001, j->EditDescBluetooth->text(), 16, {8}) != kFeito)
        return 0;
    return GravarTexto(43011, j->EditSenhaBluetooth->text(), 16, {8}) == kFeito ? 1 : 0;
}

void MostrarComunicacao(TFormAlteraOld* j, uint8_t alto) {
    const int indice = alteracao::ComunicacaoDosBits(alto);
    j->ComboBoxComunicacao->setCurrentIndex(indice < j->ComboBoxComunicacao->count() ? indice : -1);
    // Taken from the box and not from `indice`, so an option the box lacks is kept as -1.
    j->ComunicacaoLida = j->ComboBoxComunicacao->currentIndex();
}

// ---- Handlers ------------------------------------------------------------------------------

void TFormAlteraOld::ComboBoxDHCPChange() {
    // With DHCP on the network assigns address, mask and gateway, so their edits are locked. The
    // DNS edits, 13 to 16, follow their own check box.
    const bool editavel = !DhcpLigado(ComboBoxDHCP);
    for (int i = 1; i <= 12; ++i)
        Edit[size_t(i)]->setEnabled(editavel);
}

void TFormAlteraOld::ComboBoxDHCPWifiChange() {
    const bool editavel = !DhcpLigado(ComboBoxDHCPWifi);
    for (int i = 17; i <= 28; ++i)
        Edit[size_t(i)]->setEnabled(editavel);
}

void TFormAlteraOld::CheckBoxHabDNSClick() {
    for (int i = 13; i <= 16; ++i)
        Edit[size_t(i)]->setEnabled(CheckBoxHabDNS->isChecked());
}

void TFormAlteraOld::CheckBoxHabDNSWifiClick() {
    for (int i = 35; i <= 38; ++i)
        Edit[size_t(i)]->setEnabled(CheckBoxHabDNSWifi->isChecked());
}

void TFormAlteraOld::CheckBoxHabDNSExit() {
    // The models of the newer family have one DNS bit for both interfaces, so leaving either box
    // copies its state to the other.
    if (ModeloLumbraOuDC(ModeloAtual))
        CheckBoxHabDNSWifi->setChecked(CheckBoxHabDNS->isChecked());
}

void TFormAlteraOld::CheckBoxHabDNSWifiExit() {
    if (ModeloLumbraOuDC(ModeloAtual))
        CheckBoxHabDNS->setChecked(CheckBoxHabDNSWifi->isChecked());
}

void TFormAlteraOld::btSenhaClick() {
    EditSenha->setEchoMode(EditSenha->echoMode() == QLineEdit::Password ? QLineEdit::Normal : QLineEdit::Password);
}

void TFormAlteraOld::btSenhaBluetoothClick() {
    EditSenhaBluetooth->setEchoMode(EditSenhaBluetooth->echoMode() == QLineEdit::Password ? QLineEdit::Normal
                                                                                          : QLineEdit::Password);
}

bool ValidarOcteto(TFormAlteraOld* j, QLineEdit* edit) {
    bool ok = false;
    const int v = edit->text().trimmed().toInt(&ok);
    if (ok && v >= 0 && v <= 255)
        return true;
    plataforma::Mensagem(j, QStringLiteral("Erro"),
                         QStringLiteral("O campo deve ser preenchido com um valor inteiro entre 0 e 255"),
                         plataforma::Icone::Erro);
    edit->setFocus();
    return false;
}

void SincronizarDns(TFormAlteraOld* j) {
    // The visible tab is the source. On a tab other than Ethernet the Wi-Fi fields are copied over
    // the Ethernet ones, so a call belongs to one of these two tabs.
    const bool ethernet = j->PageControl1->currentWidget() == j->TabSheetEthernet;
    const int de = ethernet ? 13 : 35, para = ethernet ? 35 : 13;
    for (int i = 0; i < 4; ++i)
        j->Edit[size_t(para + i)]->setText(j->Edit[size_t(de + i)]->text());
    QCheckBox* origem = ethernet ? j->CheckBoxHabDNS : j->CheckBoxHabDNSWifi;
    QCheckBox* destino = ethernet ? j->CheckBoxHabDNSWifi : j->CheckBoxHabDNS;
    destino->setChecked(origem->isChecked());
}

void TFormAlteraOld::BitBtnAlteraIPClick() {
    // Changes the register: never at the read-only level, and only to a valid address no
    // other device has.
    if (AcessoRestrito)
        return;
    const QString ip = EditIP->text();
    const int nserie = TextoParaInt(EditNSerie->text());
    if (!ConferirIPCadastro(this, ip, nserie))
        return;
    plataforma::CursorEspera(true);
    // The device under the address typed: talked to there, made current under it once the
    // register row has it.
    Dispositivo novo = DispositivoAtual();
    novo.NSerie = nserie;
    novo.IP = ip;
    {
        // The braces limit `conversa` to the connection attempt, so it has ended before the
        // register is touched.
        const ConversaCom conversa(novo);
        ConectarDispositivo();
    }
    plataforma::TTabela* t = DataModule1 ? DataModule1->Tablemedidor : nullptr;
    // When the serial number has no row, or Gravar fails, `novo` is not made current, yet the
    // window closes all the same.
    if (t && cadastro::LocalizarSerie(t, nserie)) {
        cadastro::AlteracaoMedidor a;
        a.IPClient = ip;
        if (cadastro::Gravar(this, t, a, cadastro::CursorApos::NSerieAtual))
            TornarAtual(novo);
    }
    plataforma::CursorEspera(false);
    plataforma::Bip();
    EstadoLeitura = kLeituraSair;
    close();
}
