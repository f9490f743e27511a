// The parameter window's family readers: models 176, 242/247, the AC models 243 to 250 and
// the DC model 244 each fill the window in their own order, mixing the option bits of 40007
// into the tabs and calling the topic readers at fixed points.
#include "programming/alteraOld.h"

#include "core/Cadastro.h"
#include "core/Cfg.h"
#include "core/DispositivoAtual.h"
#include "core/Geral.h"
#include "core/RegrasModelo.h"
#include "core/Requisicoes.h"
#include "core/Selecao.h"
#include "deviceview/EstadoDispositivo.h"
#include "platform/Dialogos.h"
#include "platform/Eventos.h"
#include "platform/Tempo.h"
#include "programming/RegrasAlteraOld.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>

#include <array>
#include <optional>

namespace {

// The Tavik reader waits this long between passes over the items that failed. Four passes leave
// three waits, so a device that keeps failing costs at least 9 seconds of waiting on top of its
// requests.
constexpr int kEsperaPassadaMs = 3000;
constexpr int kPassadas = 4;

using namespace alteracao::opcao;

uint8_t Unidade() { return UnidadeAlteraOld(); }

// Reads the option bits that the family readers below share. An empty result means the register
// did not arrive, which callers must keep apart from a value of 0, where each option bit is simply
// off.
std::optional<uint16_t> LerOpcoes() {
    uint8_t b[2] = {};
    if (LerHoldingRegisters(Unidade(), 40007, 1, b, sizeof b) != 1)
        return std::nullopt;
    return LerInt16BE(b);
}

// A failed required step: LeituraOk cleared, "Alterar" left disabled.
bool Falhar(TFormAlteraOld* j, const char* mensagem = nullptr) {
    // The result is false in each case, so a bool step can end with `return Falhar(...)`, and the
    // void readers discard it with a cast. Without a message the operator is told nothing here,
    // which suits steps that have already reported their own error.
    j->LeituraOk = 0;
    j->BitBtnAlterar->setEnabled(false);
    if (mensagem) {
        plataforma::CursorEspera(false);
        plataforma::Mensagem(j, QStringLiteral("Erro"), QString::fromUtf8(mensagem), plataforma::Icone::Erro);
    }
    return false;
}

// Last step of a reading that got through. A reader that returns early after Falhar must not reach
// it, because the button would then be enabled again from LeituraInicialOk.
void Encerrar(TFormAlteraOld* j) {
    plataforma::CursorEspera(false);
    // Also the general settings must have been read for a press to write anything.
    j->BitBtnAlterar->setEnabled(j->LeituraInicialOk);
    plataforma::ProcessarEventos();
}

void Inicio(TFormAlteraOld* j) {
    j->TimerIniciaLeituras->stop();
    plataforma::CursorEspera(true);
}

// The SNTP switch and its controls (also the SNTP entry of RecursosDispositivo).
void BitSntp(TFormAlteraOld* j, bool ligado) { MostrarSntpHabilitado(j, ligado); }

// The IoT platform switch as the device has it, through the choice handler.
void BitIot(TFormAlteraOld* j, bool ligado) {
    // Entry 0 is the platform on and entry 1 is off. The two flags are set after the handler has
    // run, so they end up holding the device's state whatever the handler did with them.
    j->ComboBoxPlataformaIOT->setCurrentIndex(ligado ? 0 : 1);
    j->ComboBoxPlataformaIOTClick();
    j->PlataformaIotLida = j->PlataformaIotHabilitada = ligado ? 1 : 0;
}

// With DHCP on, the address, mask and gateway edits (1 to 12) are locked. The DNS edits 13 to 16
// are left alone because they follow the DNS check box instead.
void DhcpEthernet(TFormAlteraOld* j, uint16_t opcoes) {
    const bool dhcp = opcoes & kDhcp;
    j->ComboBoxDHCP->setCurrentIndex(dhcp ? 0 : 1);
    for (int i = 1; i <= 12; ++i)
        j->Edit[size_t(i)]->setEnabled(!dhcp);
}

// Four bytes carrying the fourth, third, second and first octet into four edits.
void MostrarOcteto4(TFormAlteraOld* j, int primeiro, const uint8_t* b) {
    // Bytes 10, 1, 168, 192 are shown as 192, 168, 1, 10 in four consecutive edits starting at
    // `primeiro`.
    const auto o = alteracao::OctetosInvertidos(b);
    for (int i = 0; i < 4; ++i)
        j->Edit[size_t(primeiro + i)]->setText(QString::number(o[size_t(i)]));
}

// Builds the dotted text from four consecutive edits: `primeiro` 5 joins edits 5 to 8, the mask.
// The readers use it to record what was read, so the edits must have been filled first.
QString Juntar(TFormAlteraOld* j, int primeiro) {
    return QStringLiteral("%1.%2.%3.%4")
        .arg(j->Edit[size_t(primeiro)]->text(), j->Edit[size_t(primeiro + 1)]->text(),
             j->Edit[size_t(primeiro + 2)]->text(), j->Edit[size_t(primeiro + 3)]->text());
}

// Takes a plain array of edits because the MAC fields live in two places: the Ethernet ones in
// `mac` from index 1, the Tavik ones inside `Edit` from index 29. Six consecutive entries must
// exist from `primeiro` on.
void MostrarMac(QLineEdit* const* edits, int primeiro, const uint8_t* b) {
    const auto t = alteracao::TextosMAC(b, false);
    for (int i = 0; i < 6; ++i)
        edits[primeiro + i]->setText(t[size_t(i)]);
}

// The Ethernet block of the AC and DC readers, from the option register already read.
bool BlocoEthernet(TFormAlteraOld* j, uint16_t opcoes) {
    // One bit of 40007 governs DNS for both interfaces, so both boxes get the same state.
    j->CheckBoxHabDNS->setChecked(opcoes & kDns);
    j->CheckBoxHabDNSWifi->setChecked(opcoes & kDns);
    DhcpEthernet(j, opcoes);
    uint8_t b[16] = {};
    // Eight registers give 16 bytes: address, mask, gateway and DNS, four bytes each. In the loop
    // below, k = 2 takes bytes 8 to 11 into edits 9 to 12, the gateway.
    if (LerHoldingRegisters(Unidade(), 43101, 8, b, sizeof b) != 8)
        return Falhar(j, "Erro ao ler parâmetros Ethernet! IP, Mascara ou Gateway!");
    for (int k = 0; k < 4; ++k)
        MostrarOcteto4(j, 1 + 4 * k, b + 4 * k);
    j->IpEthernetLido = Juntar(j, 1);
    j->MascaraEthernetLida = Juntar(j, 5);
    j->GatewayEthernetLido = Juntar(j, 9);
    j->DnsEthernetLido = Juntar(j, 13);
    uint8_t m[6] = {};
    // The MAC comes from input registers, not holding registers like the addresses. Its failure
    // ends the whole reading, although the addresses are already on screen.
    if (LerInputRegisters(Unidade(), 39501, 3, m, sizeof m) != 3)
        return Falhar(j, "Erro ao ler MAC Ethernet!");
    MostrarMac(j->mac.data(), 1, m);
    return true;
}

// The DNS edits can be typed in when the box is checked and the device has either Ethernet or a
// communication interface other than 0. It reads the check box, so it must run after the Ethernet
// block has set it.
void RegraDns(TFormAlteraOld* j) {
    const bool ativo =
        j->CheckBoxHabDNS->isChecked() && (RecursosDispositivo[recurso::kEthernet] || InterfaceComunicacao != 0);
    for (int i = 13; i <= 16; ++i)
        j->Edit[size_t(i)]->setEnabled(ativo);
}

// 40020: the wireless choice from its byte 0.
bool BlocoSemFio(TFormAlteraOld* j) {
    // Returns false without touching LeituraOk or telling the operator. The AC and DC step adds a
    // message of its own, while the Lumbra and Tavik readers fail silently.
    uint8_t b[2] = {};
    if (LerHoldingRegisters(Unidade(), 40020, 1, b, sizeof b) != 1)
        return false;
    MostrarComunicacao(j, b[0]);
    return true;
}

// The wireless step of the AC and DC readers.
bool PassoSemFio(TFormAlteraOld* j) {
    // A device without Wi-Fi has nothing to read here: its tab is hidden and the step counts as
    // done, so the reading goes on.
    if (!RecursosDispositivo[recurso::kWifi]) {
        MostrarAba(j->TabSheetSemFio, false);
        return true;
    }
    if (!BlocoSemFio(j))
        return Falhar(j, "Erro ao ler configurações especiais (40020)!");
    // The three topics are read in this order and the first failure skips the rest. No message is
    // given here.
    if (!LerParametrosWifi(j) || !LerWifi(j) || !LerBluetooth(j))
        return Falhar(j);
    return true;
}

// A hidden SNTP tab counts as success, since there are no values to fill.
bool PassoSntpValores(TFormAlteraOld* j) {
    if (!AbaVisivel(j->TabSheetSNTP))
        return true;
    // LerSntp tells the operator itself for these families.
    return LerSntp(j) || Falhar(j);
}

// Hour-meter threshold: float32 least significant byte first at the registered unit.
bool PassoThreshold(TFormAlteraOld* j) {
    // Two registers must arrive for the float. A false result is only passed on: the AC and DC
    // readers treat it as fatal, while the Lumbra and Tavik readers ignore it and keep what the
    // edit holds.
    uint8_t b[4] = {};
    if (LerHoldingRegisters(UnidadeCadastroAlteraOld(), 40161, 2, b, sizeof b) != 2)
        return false;
    // In the locale's notation, as every decimal of the window.
    j->EditThreshold->setText(TextoDecimal(DecimalDoFloat(LerFloat(b)), 2));
    return true;
}

// Both topics are optional. Their results are not looked at, so a failure here does not stop the
// reading or disable the button.
void LerAlarmesConsumo(TFormAlteraOld* j, bool alarmes, bool consumo) {
    if (alarmes)
        LerAlarmes(j);
    if (consumo)
        LerControleConsumo(j);
}

// Reads nothing from the device: it only tells whether the current firmware is at least the one
// given.
bool Lido(int firmware) { return FirmwareAtual >= firmware; }

} // namespace

// A single read of 40007 feeds the inverter, Ethernet, SNTP and IoT steps. Each required step that
// fails returns at once with the button disabled, while the shared DNS, debounce, display, alarm
// and consumption calls may fail without stopping the rest.
void LerParametrosLumbraAC(TFormAlteraOld* j) {
    Inicio(j);
    for (QWidget* w : std::initializer_list<QWidget*>{j->RadioButtonGrupo, j->RadioButtonSubGrupo, j->LabelTHD})
        w->hide();
    j->CheckBoxVeskCloud->setEnabled(true);
    const auto opcoes = LerOpcoes();
    if (!opcoes)
        return void(Falhar(j, "Erro ao ler registro de configuração 40.007!"));
    j->CheckBoxInverter->setChecked(*opcoes & kInverter);
    // Keeps the state found on the device next to the check box, which the operator may change
    // afterwards.
    j->InverterLido = j->CheckBoxInverter->isChecked();
    if (!PassoThreshold(j))
        return void(Falhar(j, "Erro ao ler Threshold do Horímetro!"));
    // BlocoEthernet has already reported its failure and disabled the button, so there is nothing
    // to add before leaving.
    if (RecursosDispositivo[recurso::kEthernet] && !BlocoEthernet(j, *opcoes))
        return;
    RegraDns(j);
    if (!PassoSemFio(j))
        return;
    LerDnsCompartilhado(j);
    BitSntp(j, *opcoes & kSntp);
    j->ComboBoxSNTP->show();
    if (!PassoSntpValores(j))
        return;
    BitIot(j, *opcoes & kIot);
    ReconhecerNuvemFabricante(j);
    LerDebounce(j);
    const int m = ModeloAtual;
    if (m == 246 || m == 250)
        LerDisplay(j);
    // The models go in pairs with the same firmware thresholds. Model 246 with firmware 15 reads
    // the alarms (from 14) but not the consumption control (from 17). A model outside the three
    // pairs reads neither.
    const bool m243 = m == 243 || m == 248, m246 = m == 246 || m == 250, m245 = m == 245 || m == 249;
    LerAlarmesConsumo(j, (m243 && Lido(21)) || (m246 && Lido(14)) || (m245 && Lido(13)),
                      (m243 && Lido(24)) || ((m246 || m245) && Lido(17)));
    Encerrar(j);
}

// Unlike the AC reader, this one reads 40007 again before each use: for Ethernet, for SNTP and for
// IoT. Each of these reads is required, and a failed one ends the reading with a message.
void LerParametrosLumbraDC(TFormAlteraOld* j) {
    Inicio(j);
    for (QWidget* w : std::initializer_list<QWidget*>{j->RadioButtonGrupo, j->RadioButtonSubGrupo, j->LabelTHD})
        w->hide();
    j->CheckBoxVeskCloud->setEnabled(true);
    if (!PassoThreshold(j))
        return void(Falhar(j, "Erro ao ler Threshold do Horímetro!"));
    if (RecursosDispositivo[recurso::kEthernet]) {
        const auto opcoes = LerOpcoes();
        if (!opcoes)
            return void(Falhar(j, "Erro ao ler DHCP Ethernet!"));
        if (!BlocoEthernet(j, *opcoes))
            return;
    }
    RegraDns(j);
    if (!PassoSemFio(j))
        return;
    // Read outside the Ethernet branch, because a device without Ethernet has not read the options
    // up to this point.
    auto opcoes = LerOpcoes();
    if (!opcoes)
        return void(Falhar(j, "Erro ao ler configuração do SNTP!"));
    BitSntp(j, *opcoes & kSntp);
    j->ComboBoxSNTP->show();
    if (!PassoSntpValores(j))
        return;
    // A fresh copy of the options, taken after the SNTP values have been read, decides the IoT
    // switch.
    opcoes = LerOpcoes();
    if (!opcoes)
        return void(Falhar(j, "Erro ao ler configuração do SNTP!"));
    BitIot(j, *opcoes & kIot);
    ReconhecerNuvemFabricante(j);
    LerAlarmesConsumo(j, Lido(17), Lido(19));
    LerDnsCompartilhado(j);
    if (RecursosDispositivo[recurso::kEntradasSaidas]) {
        LerDebounce(j);
        // Output 1 is read for a count of 1 or 2, and output 2 for a count of 2 alone. With any
        // other count neither output is read.
        if (QuantidadeSaidas == 1 || QuantidadeSaidas == 2)
            LerConfigSaida(1);
        if (QuantidadeSaidas == 2)
            LerConfigSaida(2);
    }
    Encerrar(j);
}

// Features are switched by version and firmware together: version 255 gains them at given firmware
// numbers, while version 3 has the DNS, inverter, SNTP and IoT ones at any firmware. Only the
// option register and the wireless choice are required; address, MAC and threshold reads may fail
// without ending the reading.
void LerParametrosLumbra(TFormAlteraOld* j) {
    j->ComboBoxSNTP->show();
    j->ComboBoxPlataformaIOT->show();
    Inicio(j);
    LerEstadoDispositivo();
    const auto opcoes = LerOpcoes();
    if (!opcoes)
        return void(Falhar(j));
    const uint16_t o = *opcoes;
    const int sub = VersaoAtual, fw = FirmwareAtual;
    (o & kGrupoThd ? j->RadioButtonGrupo : j->RadioButtonSubGrupo)->setChecked(true);
    // Version 255 with firmware 40 has no DNS, with 41 it has; version 1 needs 42; version 3 needs
    // no minimum. The result is used again further down for the DNS edits.
    const bool dns = (sub == 255 && fw >= 41) || (sub == 1 && fw >= 42) || sub == 3;
    if (dns) {
        j->CheckBoxHabDNS->setChecked(o & kDns);
        for (QWidget* w : std::initializer_list<QWidget*>{j->LabelDNSWifi, j->CheckBoxHabDNSWifi, j->Edit[35],
                                                          j->Edit[36], j->Edit[37], j->Edit[38]})
            w->show();
    }
    if ((sub == 255 && fw >= 43) || sub == 3) {
        j->CheckBoxInverter->setEnabled(true);
        j->LabelCorrente->setEnabled(true);
        j->CheckBoxInverter->setChecked(o & kInverter);
        j->InverterLido = j->CheckBoxInverter->isChecked();
    }
    if (fw >= 64) {
        // The bit works in reverse: set means the connection is not kept. A register with the bit
        // clear therefore checks the box.
        j->CheckBoxManterConexao->setChecked(!(o & kManterConexaoLumbra));
        j->ManterConexaoLido = j->CheckBoxManterConexao->isChecked();
    }
    // Skipped when an earlier reading has already brought the IoT parameters.
    if (j->ParametrosIotLidos == 0)
        LerParametrosIot(j);
    // Both boxes are hidden until the version test below shows them again, which it does for
    // version 255 from firmware 34 and for version 3.
    j->ComboBoxSNTP->hide();
    j->ComboBoxPlataformaIOT->hide();
    plataforma::CursorEspera(true);
    if ((sub == 255 && fw >= 12) || sub == 3)
        BitSntp(j, o & kSntp);
    if ((sub == 255 && fw >= 34) || sub == 3) {
        if ((sub == 255 && fw >= 39) || sub == 3) {
            j->LabelDescricaoIOT->setEnabled(j->PlataformaIotHabilitada);
            j->EditDescricaoIOT->setEnabled(j->PlataformaIotHabilitada);
        }
        j->ComboBoxPlataformaIOT->show();
        j->ComboBoxSNTP->show();
        if (o & kIot) {
            BitIot(j, true);
            plataforma::CursorEspera(true);
            if (dns) {
                // Here the DNS edits need Ethernet itself. RegraDns, used by the AC and DC
                // readers, also accepts another communication interface.
                const bool ativo = j->CheckBoxHabDNS->isChecked() && RecursosDispositivo[recurso::kEthernet];
                for (int i = 13; i <= 16; ++i)
                    j->Edit[size_t(i)]->setEnabled(ativo);
            }
        } else {
            BitIot(j, false);
        }
    } else {
        BitIot(j, false);
    }
    if (RecursosDispositivo[recurso::kWifi]) {
        if (!BlocoSemFio(j))
            return void(Falhar(j));
    } else {
        // Without Wi-Fi there is no wireless choice to offer, so Bluetooth and the communication
        // box are taken away instead of failing.
        MostrarBluetooth(j, false);
        j->LabelComunicacao->hide();
        j->ComboBoxComunicacao->hide();
    }
    MostrarAba(j->TabSheetEthernet, RecursosDispositivo[recurso::kEthernet]);
    if (RecursosDispositivo[recurso::kEthernet]) {
        // The options are read again for the DHCP bit, and this read is required even though the
        // first one succeeded.
        const auto eth = LerOpcoes();
        if (!eth)
            return void(Falhar(j));
        DhcpEthernet(j, *eth);
        uint8_t b[12] = {};
        // Six registers cover address, mask and gateway; DNS is not read in this block. When they
        // do not arrive, the edits and the recorded texts stay as they were and the reading
        // continues.
        if (LerHoldingRegisters(Unidade(), 43101, 6, b, sizeof b) == 6) {
            for (int k = 0; k < 3; ++k)
                MostrarOcteto4(j, 1 + 4 * k, b + 4 * k);
            j->IpEthernetLido = Juntar(j, 1);
            j->MascaraEthernetLida = Juntar(j, 5);
            j->GatewayEthernetLido = Juntar(j, 9);
        }
        uint8_t m[6] = {};
        if (LerInputRegisters(Unidade(), 39501, 3, m, sizeof m) == 3)
            MostrarMac(j->mac.data(), 1, m);
    }
    // Firmware 64 to 66 reads only the side chosen in the communication box: entry 0 reads Wi-Fi,
    // any other reads Bluetooth. From 67 on a device with Wi-Fi reads both, and below 64 neither
    // is read.
    if (fw >= 64 && fw <= 66) {
        if (j->ComboBoxComunicacao->currentIndex() == 0) {
            LerEnderecosWifiLumbra(j);
            LerWifi(j);
        } else {
            LerBluetooth(j);
        }
    } else if (fw >= 67 && RecursosDispositivo[recurso::kWifi]) {
        LerEnderecosWifiLumbra(j);
        LerWifi(j);
        LerBluetooth(j);
    }
    if (fw >= 66)
        PassoThreshold(j);
    LerAlarmesConsumo(j, fw >= 91, fw >= 91);
    LerDebounce(j);
    if (j->PlataformaIotHabilitada)
        ReconhecerNuvemFabricante(j);
    Encerrar(j);
}

// Makes up to four passes over the device and repeats only the items not yet read. Options,
// addresses and MAC each keep their own state, so one that has succeeded is not requested again
// while another is still failing.
void LerParametrosTavik(TFormAlteraOld* j) {
    j->RadioButtonGrupo->hide();
    j->RadioButtonSubGrupo->hide();
    j->ComboBoxSNTP->show();
    j->ComboBoxPlataformaIOT->show();
    Inicio(j);
    plataforma::ProcessarEventos();
    enum Estado { NaoLido, Feito, Falhou };
    // An item that does not apply stays NaoLido, which does not count as a failure. On interface
    // 2, for example, addresses and MAC are not requested and the passes can still end after the
    // first.
    Estado opcoes = NaoLido, enderecos = NaoLido, macs = NaoLido;
    const int fw = FirmwareAtual;
    const auto interfaceRede = [] { return InterfaceComunicacao == 1 || InterfaceComunicacao == 4; };
    // Closing the window leaves the reading: the passes stop at the next check.
    const auto fechada = [j] { return EstadoLeitura == kLeituraSair && !j->isVisible(); };
    // Makes the IoT choice handler run at most once, however many passes are needed.
    bool plataformaMostrada = false;
    for (int passada = 0; passada < kPassadas; ++passada) {
        if (fechada())
            break;
        LerEstadoArmazenamento();
        if (fechada())
            break;
        if (opcoes != Feito) {
            if (const auto o = LerOpcoes()) {
                opcoes = Feito;
                // DNS and DHCP go into the Wi-Fi controls here, and just for interfaces 1 and 4.
                // Edits 17 to 28 are address, mask and gateway.
                if (interfaceRede()) {
                    j->CheckBoxHabDNSWifi->setChecked(*o & kDns);
                    const bool dhcp = *o & kDhcp;
                    j->ComboBoxDHCPWifi->setCurrentIndex(dhcp ? 0 : 1);
                    for (int i = 17; i <= 28; ++i)
                        j->Edit[size_t(i)]->setEnabled(!dhcp);
                    j->DhcpWifiLido = j->ComboBoxDHCPWifi->currentIndex();
                }
                // Interface 2 gets SNTP off even when the device has the bit set.
                BitSntp(j, (*o & kSntp) && InterfaceComunicacao != 2);
                if (*o & kIot) {
                    j->LabelDescricaoIOT->setEnabled(true);
                    j->EditDescricaoIOT->setEnabled(true);
                    for (int i = 35; i <= 38; ++i)
                        j->Edit[size_t(i)]->setEnabled(j->CheckBoxHabDNSWifi->isChecked());
                    // Only the flags are set here. On the first pass, the step guarded by
                    // `plataformaMostrada` then selects entry 0 and runs the handler, after the
                    // wireless choice has been read.
                    j->PlataformaIotLida = j->PlataformaIotHabilitada = 1;
                } else {
                    BitIot(j, false);
                }
                j->SntpIndiceLido = j->ComboBoxSNTP->currentIndex();
                if (fw >= 44) {
                    j->CheckBoxInverter->setChecked(*o & kInverter);
                    j->InverterLido = j->CheckBoxInverter->isChecked();
                }
            } else {
                opcoes = Falhou;
            }
        }
        MostrarAba(j->TabSheetSNTP, interfaceRede());
        if (fechada())
            break;
        if (enderecos != Feito && interfaceRede()) {
            uint8_t b[16] = {};
            if (LerHoldingRegisters(Unidade(), 43101, 8, b, sizeof b) == 8) {
                // The DNS goes to edits 35 to 38 rather than following the gateway, because edits
                // 29 to 34 hold the MAC. The recorded texts use the same fields as the Ethernet
                // readers.
                for (auto [primeiro, k] : {std::pair{17, 0}, std::pair{21, 1}, std::pair{25, 2}, std::pair{35, 3}})
                    MostrarOcteto4(j, primeiro, b + 4 * k);
                j->IpEthernetLido = Juntar(j, 17);
                j->MascaraEthernetLida = Juntar(j, 21);
                j->GatewayEthernetLido = Juntar(j, 25);
                j->DnsEthernetLido = Juntar(j, 35);
                enderecos = Feito;
            } else {
                enderecos = Falhou;
            }
        }
        if (fechada())
            break;
        // Up to firmware 14 the MAC is not requested and its state stays NaoLido, so its absence
        // does not trigger another pass.
        if (macs != Feito && fw > 14 && interfaceRede()) {
            uint8_t m[6] = {};
            if (LerInputRegisters(Unidade(), 39501, 3, m, sizeof m) == 3) {
                MostrarMac(j->Edit.data(), 29, m);
                macs = Feito;
            } else {
                macs = Falhou;
            }
        }
        if (fechada())
            break;
        // The wireless register has no retry: one failed read ends the whole reading at once,
        // unlike the three items with a state.
        if (fw >= 25) {
            if (!BlocoSemFio(j))
                return void(Falhar(j));
        }
        if (fechada())
            break;
        if (!plataformaMostrada) {
            plataformaMostrada = true;
            if (j->PlataformaIotLida) {
                j->ComboBoxPlataformaIOT->setCurrentIndex(0);
                j->ComboBoxPlataformaIOTClick();
            }
            j->PlataformaIotIndiceLido = j->ComboBoxPlataformaIOT->currentIndex();
        }
        // Tried again on each further pass until it succeeds, but its failure alone does not cause
        // another pass.
        if (j->ParametrosIotLidos == 0)
            j->ParametrosIotLidos = LerMqttTavik(j) ? 1 : 0;
        if (fw >= 20)
            LerWifiTavik();
        if (fw >= 25) {
            LerBluetooth(j);
            PassoThreshold(j);
        }
        LerAlarmesConsumo(j, fw >= 46, fw >= 60);
        // The last pass leaves before the wait, so no time is spent when no pass follows. Its
        // result is judged after the loop.
        if ((opcoes != Falhou && enderecos != Falhou && macs != Falhou) || passada + 1 == kPassadas)
            break;
        plataforma::Esperar(kEsperaPassadaMs);
    }
    // An item still failed after the last pass: nothing of this device may be written.
    if (opcoes == Falhou || enderecos == Falhou || macs == Falhou)
        return void(Falhar(j));
    if (InterfaceComunicacao != 2)
        ReconhecerNuvemFabricante(j);
    LerDebounce(j);
    Encerrar(j);
}
