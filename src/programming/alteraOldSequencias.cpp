// The parameter window's family write sequences, run by a press of "Alterar" after the
// general settings: model 176 and models 242/247 in passes that repeat the failed steps,
// the AC models and model 244 stopping at the first failure. Also the writes that belong to
// no topic tab: the option bits of 40007, the bits of 40020, the hour-meter threshold and
// the input debounce.
#include "programming/alteraOld.h"

#include "core/Conexao.h"
#include "core/DispositivoAtual.h"
#include "core/Geral.h"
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
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <optional>
#include <vector>

namespace {

constexpr int kEsperaPassadaMs = 3000;
// Counts the passes after the first: with a step that keeps failing, extras goes 0, 1, 2, 3 and
// the loop ends after the fourth pass.
constexpr int kPassadasExtras = 3;
constexpr int kCoilAplicar = 6;

using namespace alteracao::opcao;

uint8_t Atual() { return UnidadeAlteraOld(); }

// The result is the read's own, 1 on success. v is assigned even after a failure, so a caller must
// test the result before using it.
int32_t LerRegistro(int registro, uint16_t& v) {
    uint8_t b[2] = {};
    const int32_t r = LerHoldingRegisters(Atual(), registro, 1, b, sizeof b);
    v = LerInt16BE(b);
    return r;
}

// High byte first, matching the order LerRegistro decodes: 0x1234 is sent as 0x12, 0x34.
int32_t GravarRegistro(int registro, uint16_t v) {
    const uint8_t b[2] = {static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v & 0xFF)};
    return EscreverRegisters(Atual(), registro, 1, b);
}

// Sets or clears every bit of the mask and keeps the rest: Bit(0x0041, 0x0040, false) gives
// 0x0001.
uint16_t Bit(uint16_t v, uint16_t mascara, bool ligado) {
    return static_cast<uint16_t>(ligado ? (v | mascara) : (v & ~mascara));
}

// isHidden() looks at the widget's own state, so a control on a tab that is not selected still
// counts as visible here; isVisible() would report it as absent.
bool Visivel(QWidget* w) { return !w->isHidden(); }

// 40007 read, changed and written back; the write's result, or the read's when it failed.
int32_t AlterarOpcoes(const std::function<uint16_t(uint16_t)>& mudar) {
    // A read that returns anything but 1 without being negative becomes kSemResposta. Callers can
    // then take a result of 1 as proof that the write itself was done.
    uint16_t v = 0;
    const int32_t r = LerRegistro(40007, v);
    if (r != 1)
        return r < 0 ? r : kSemResposta;
    // The change is applied to the value just read, so option bits that the callback does not
    // touch survive.
    return GravarRegistro(40007, mudar(v));
}

void Aviso(TFormAlteraOld* j, const char* texto) {
    plataforma::CursorEspera(false);
    plataforma::Mensagem(j, QStringLiteral("Atenção"), QString::fromUtf8(texto), plataforma::Icone::Aviso);
}

void Ocupado() {
    plataforma::ProcessarEventos();
    plataforma::CursorEspera(true);
}

// The wireless choice into bits 1-0 of byte 0 of 40020.
uint16_t BitsComunicacao(TFormAlteraOld* j, uint16_t v, bool restoDesabilitado) {
    // The index maps to the two bits as 0 to 10, 1 to 01, 2 to 11 and 3 to 00. SequenciaLumbra
    // writes Wi-Fi settings for 0 and 3, where bit 0 is clear, and Bluetooth for 1 and 3, where
    // bit 1 is clear. Any other index gives 11 with restoDesabilitado and otherwise leaves v
    // alone.
    const int i = j->ComboBoxComunicacao->currentIndex();
    uint8_t bits = 0x03;
    if (i == 0)
        bits = 0x02;
    else if (i == 1)
        bits = 0x01;
    else if (i == 3)
        bits = 0x00;
    else if (i != 2 && !restoDesabilitado)
        return v;
    // Byte 0 is the high byte, hence the shift by 8. With v = 0x0540 and index 0, clearing leaves
    // 0x0440 and the result is 0x0640.
    return static_cast<uint16_t>((v & ~0x0300) | (bits << 8));
}

// The bit is inverted: a checked box clears it.
uint16_t BitTls(TFormAlteraOld* j, uint16_t v) { return Bit(v, 0x0400, !j->CheckBoxTLS->isChecked()); }

uint16_t BitsBroker(TFormAlteraOld* j, uint16_t v) {
    // No selection (-1) is taken as 0. The index lands in bits 12 and 11: v = 0x0840 with index 2
    // gives 0x1040.
    const int i = std::clamp(j->ComboBoxSelecaoBroker->currentIndex(), 0, 3);
    return static_cast<uint16_t>((v & ~0x1800) | (i << 11));
}

uint16_t BitHoraCheia(TFormAlteraOld* j, uint16_t v) { return Bit(v, 0x0040, j->cbHoraCheia->isChecked()); }

// The debounce is written only when read at this showing; its value was checked before the
// sequence sent anything.
int32_t GravarDebounce(TFormAlteraOld* j) {
    // Skipping counts as done, so the sequences do not report an error for a field that was never
    // read.
    if (!j->DebounceLido)
        return kFeito;
    // ConferirDebounce has limited the value to 0 to 65535, which is what makes two bytes enough;
    // 300 goes out as 0x01, 0x2C.
    const int valor = TextoParaInt(j->EditDebounce->text());
    const uint8_t b[2] = {static_cast<uint8_t>(valor >> 8), static_cast<uint8_t>(valor & 0xFF)};
    return EscreverRegisters(Atual(), 40171, 1, b);
}

} // namespace

// Must pass before GravarSequenciaFamilia starts, since GravarDebounce does no range check of its
// own. A debounce that was not read is accepted because it will not be written.
bool ConferirDebounce(TFormAlteraOld* j) {
    if (!j->DebounceLido)
        return true;
    // toInt returns 0 for empty or non-numeric text, so without ok such text would pass as a valid
    // zero.
    bool ok = false;
    const int valor = j->EditDebounce->text().trimmed().toInt(&ok);
    if (ok && valor >= 0 && valor <= 65535)
        return true;
    AvisarCampoInvalido(j, QStringLiteral("Debounce inválido!"), j->EditDebounce);
    plataforma::CursorEspera(false);
    return false;
}

namespace {

// Only informs: both callers carry on with the sequence after it.
void AvisarDebounce(TFormAlteraOld* j) {
    plataforma::CursorEspera(false);
    plataforma::Mensagem(j, QStringLiteral("Erro"), QStringLiteral("Erro ao gravar debounce das EDPs"),
                         plataforma::Icone::Erro);
}

// Steps of the sequences in passes: not run, failed, done.
enum : uint8_t { kNaoRodou = 0, kFalhou = 0x55, kFeita = 0xAA };

struct Etapa {
    std::function<bool()> condicao;   // empty: always; false: marked done
    // Returns true when written. It runs again on each later pass until it succeeds, so it must be
    // repeatable.
    std::function<bool()> gravar;
};

// The passes of models 176 and 242/247. False when a step was still failed after the last
// pass (the press then ends with the warning).
bool ExecutarEmPassadas(TFormAlteraOld* j, const std::vector<Etapa>& etapas, bool cursorAposDuas,
                        const std::function<bool(size_t)>& ganhaPassada = {}) {
    // The states live in the form but are reset at every run, one per step in the order of etapas.
    std::vector<uint8_t>& estados = j->EtapasRecursos;
    estados.assign(etapas.size(), kNaoRodou);
    int extras = 0;
    bool bonus = false;
    for (;;) {
        // The flag chooses where events are processed and the wait cursor renewed: at the start of
        // each pass when false, after each of the first two steps when true.
        if (!cursorAposDuas)
            Ocupado();
        for (size_t i = 0; i < etapas.size(); ++i) {
            // Finished steps are not sent again; a later pass repeats only the failures.
            if (estados[i] == kFeita)
                continue;
            // A condition that is false settles the step for the whole run; it is not asked again
            // in later passes.
            if (etapas[i].condicao && !etapas[i].condicao())
                estados[i] = kFeita;
            else
                estados[i] = etapas[i].gravar() ? kFeita : kFalhou;
            if (cursorAposDuas && i <= 1)
                Ocupado();
            // One extra pass at most for a step that earns it.
            if (estados[i] == kFalhou && ganhaPassada && ganhaPassada(i) && !bonus) {
                bonus = true;
                // Lowering the counter buys one more pass: it then runs -1, 0, 1, 2, 3 and the
                // loop ends after the fifth pass instead of the fourth. bonus keeps this from
                // happening twice.
                --extras;
            }
        }
        const bool falhou = std::find(estados.begin(), estados.end(), kFalhou) != estados.end();
        if (!falhou)
            return true;
        // The wait follows every pass with a failure, including the last one, before the limit is
        // tested.
        plataforma::Esperar(kEsperaPassadaMs);
        if (extras >= kPassadasExtras)
            break;
        ++extras;
    }
    plataforma::CursorEspera(false);
    j->BitBtnAlterar->setEnabled(true);
    plataforma::Bip();
    EstadoLeitura = kLeituraSair;
    plataforma::Mensagem(j, QStringLiteral("Atenção"), QStringLiteral("Erro ao configurar recursos do medidor"),
                         plataforma::Icone::Aviso);
    return false;
}

// 40020 read before it is written: a failed read ends the press, never a write from an empty
// buffer.
std::optional<uint16_t> Ler40020(TFormAlteraOld* j) {
    // An empty result means that the error has been shown and "Alterar" enabled again, so callers
    // simply return false.
    uint16_t v = 0;
    const int32_t r = LerRegistro(40020, v);
    if (r == 1)
        return v;
    plataforma::CursorEspera(false);
    MostrarErro(r < 0 ? r : kSemResposta);
    j->BitBtnAlterar->setEnabled(true);
    return std::nullopt;
}

// The three wireless writers; false ends the press with its message, "Alterar" disabled.
bool GravarSemFio(TFormAlteraOld* j, bool parametros, bool ssid, bool bluetooth, bool lumbra) {
    // The writers run in this order and the first failure skips the others. lumbra only selects
    // which function writes the network parameters.
    if (parametros && !(lumbra ? GravarParametrosWifiLumbra(j) : GravarParametrosWifi(j))) {
        Aviso(j, "Erro ao gravar parâmetros da rede Wifi!");
        return false;
    }
    if (ssid && !GravarSsidSenhaWifi(j)) {
        Aviso(j, "Erro ao gravar SSID ou senha da rede Wifi!");
        return false;
    }
    if (bluetooth && !GravarBluetooth(j)) {
        Aviso(j, "Erro ao gravar nome ou senha do Bluetooth!");
        return false;
    }
    return true;
}

bool Sequencia176(TFormAlteraOld* j) {
    const int fw = FirmwareAtual, sub = DispositivoEmConversa().Versao;
    // DNS support depends on version and firmware together: at firmware 41, version 255 has it,
    // version 1 does not until 42, and version 3 has it at any firmware.
    const bool dns = (sub == 255 && fw >= 41) || (sub == 1 && fw >= 42) || sub == 3;
    // ExecutarEmPassadas runs these in order and treats the first two specially for the cursor, so
    // their positions matter. Writers that return a number are compared with 1, because a negative
    // error code would convert to true.
    const std::vector<Etapa> etapas{
        {{}, [j] { return GravarOpcoesLumbra(j); }},
        {{}, [j] { return GravarRelogio(j) == 1; }},
        {[j] { return j->PlataformaIotHabilitada != 0; }, [j] { return GravarMqttLumbra(j) == 1; }},
        {[] { return RecursosDispositivo[recurso::kLora] != 0; },
         [j] { return GravarChavesLora(j) && GravarOpcoesLora(j); }},
        {{}, [j] { return GravarGrandezasIotLumbra(j); }},
        {[j] { return j->SntpHabilitado != 0; }, [j] { return GravarSntp(j) == 1; }},
        // The Ethernet block only when it was read at this showing.
        {[j] { return !j->IpEthernetLido.isEmpty(); }, [j] { return GravarIpEthernet(j) == 1; }},
        {[j] { return !j->IpEthernetLido.isEmpty(); }, [j] { return GravarMascaraEthernet(j) == 1; }},
        {[j] { return !j->IpEthernetLido.isEmpty(); }, [j] { return GravarGatewayEthernet(j) == 1; }},
        {[j] { return !j->IpEthernetLido.isEmpty(); }, [j] { return GravarDhcpEthernet(j); }},
        {[dns] { return dns; }, [j] { return GravarDnsEthernet(j) == 1; }},
        {[fw] { return fw >= 43; }, [j] { return GravarSentidoCorrente(j); }},
        {[fw] { return fw >= 92; }, [j] { return GravarAlarmes(j); }},
        {[fw] { return fw >= 92; }, [j] { return GravarControleConsumo(j); }},
    };
    if (!ExecutarEmPassadas(j, etapas, true))
        return false;
    // These two writes are outside the passes: neither is retried and neither ends the sequence
    // when it fails.
    if (fw >= 67)
        GravarThresholdHorimetro(j);
    if (RecursosDispositivo[recurso::kEntradasSaidas] && fw >= 81 && GravarDebounce(j) != kFeito)
        AvisarDebounce(j);
    // Older firmware finishes here, with success, without the 40020 write, the coil or the
    // reconnection.
    if (fw < 62)
        return true;
    auto v = Ler40020(j);
    if (!v)
        return false;
    if (RecursosDispositivo[recurso::kWifi]) {
        // On firmware 62 to 65 both wireless bits are cleared in the device before the wireless
        // settings are sent; BitsComunicacao then sets them from the selected choice for the final
        // write.
        if (fw < 66) {
            *v &= ~0x0300;
            GravarRegistro(40020, *v);
        }
        if (!GravarSemFio(j, true, true, true, true))
            return false;
        *v = BitsComunicacao(j, *v, false);
    }
    *v = BitTls(j, *v);
    if (fw >= 71)
        *v = BitsBroker(j, *v);
    if (fw >= 94)
        *v = BitHoraCheia(j, *v);
    // All the bit changes accumulate in v, so the register gets them in one write and its other
    // bits keep the values read.
    GravarRegistro(40020, *v);
    // Sent after all the settings, and to the registration unit rather than the one used for the
    // registers above.
    EscreverCoil(UnidadeCadastroAlteraOld(), kCoilAplicar, 1);
    ReconectarGravacao();
    // Opens the connection explicitly when the reconnection has left no active socket.
    if (!SocketAtivo())
        ConectarGravacao();
    return true;
}

bool SequenciaTavik(TFormAlteraOld* j) {
    const int fw = FirmwareAtual;
    const auto interfaceRede = [] { return InterfaceComunicacao == 1 || InterfaceComunicacao == 4; };
    // The bonus rule at the end of this function names GravarWifiTavik by its position, 5 counting
    // from zero. Inserting or removing a step before it requires changing that number.
    const std::vector<Etapa> etapas{
        {{}, [j] { return GravarOpcoesTavik(j); }},
        {[j] { return j->PlataformaIotHabilitada != 0; }, [j] { return GravarMqttTavik(j) == 1; }},
        {[j] { return j->SntpHabilitado != 0; }, [j] { return GravarSntp(j) == 1; }},
        {{}, [] { return GravarRelogioTavik() == 1; }},
        // Its address block only where the reading had it.
        {interfaceRede, [j] { return GravarParametrosWifiTavik(j) == 1; }},
        {[j] { return j->SsidSenhaAlterados != 0; }, [j] { return GravarWifiTavik(j) == 1; }},
        {[fw] { return RecursosDispositivo[recurso::kEntradasSaidas] && fw >= 36; },
         [j] { return GravarDebounce(j) == kFeito; }},
        {[fw] { return fw >= 25; }, [j] { return GravarThresholdHorimetro(j); }},
        {[fw] { return fw >= 25; }, [j] { return GravarBluetooth(j) == 1; }},
        {[fw] { return fw >= 25; },
         [j, fw] {
             // Read again at every attempt, so a repeated pass works on the register's present
             // value; a failed read fails the step without writing.
             uint16_t v = 0;
             if (LerRegistro(40020, v) != 1)
                 return false;
             // The helpers touch separate bits (0x0300, 0x0400, 0x1800, 0x0040), so the order in
             // which they are applied does not matter.
             v = BitTls(j, BitsComunicacao(j, v, false));
             if (fw >= 27)
                 v = BitsBroker(j, v);
             if (fw >= 60)
                 v = BitHoraCheia(j, v);
             return GravarRegistro(40020, v) == 1;
         }},
        {[fw] { return fw >= 46; }, [j] { return GravarAlarmes(j); }},
        {[fw] { return fw >= 60; }, [j] { return GravarControleConsumo(j); }},
    };
    // Only the SSID and password step can earn the additional pass.
    return ExecutarEmPassadas(j, etapas, false, [](size_t i) { return i == 5; });
}

// The AC sequence and, with `dc`, that of model 244.
bool SequenciaLumbra(TFormAlteraOld* j, bool dc) {
    const int m = DispositivoEmConversa().Modelo, fw = FirmwareAtual;
    // Ends the press with "Alterar" enabled again; a null text means no message from here. It
    // returns false so that it can be used directly in a return statement.
    const auto falhou = [j](const char* texto) {
        if (texto)
            Aviso(j, texto);
        plataforma::CursorEspera(false);
        j->BitBtnAlterar->setEnabled(true);
        return false;
    };
    if (!GravarOpcoesLumbraAC(j))
        return falhou("Erro ao configurar recursos!");
    const bool plataforma = j->ComboBoxPlataformaIOT->currentIndex() == 0;
    if (plataforma && InterfaceComunicacao == 4 && !GravarMqttLumbraAC(j))
        return falhou(nullptr);
    // dc is tested last on purpose: the quantities are written for model 244 too, but there a
    // failure does not stop the sequence. Moving the test forward would skip the write.
    if (plataforma && InterfaceComunicacao != 0 && !GravarGrandezasIot(j) && !dc)
        return falhou(nullptr);
    if (j->SntpHabilitado && InterfaceComunicacao != 0 && GravarSntp(j) != 1)
        return falhou(nullptr);
    if (GravarRelogio(j) != 1)
        return falhou("Erro ao configurar Data e Hora!");
    Ocupado();
    // The chain stops at the first failed write, in the order address, mask, gateway, DHCP.
    if (RecursosDispositivo[recurso::kEthernet] && InterfaceComunicacao != 0) {
        if (GravarIpEthernet(j) != 1 || GravarMascaraEthernet(j) != 1 || GravarGatewayEthernet(j) != 1 ||
            !GravarDhcpEthernet(j))
            return falhou(nullptr);
    }
    if (InterfaceComunicacao != 0 && GravarDnsCompartilhado(j) != 1)
        return falhou(nullptr);
    // This writer shows its own messages, so no text is added.
    if (!GravarSentidoCorrente(j))
        return falhou(nullptr);
    GravarThresholdHorimetro(j);
    if (RecursosDispositivo[recurso::kWifi]) {
        // Only the radios in use are written: index 0 is Wi-Fi, 1 is Bluetooth, 3 is both. For
        // index 2 or no selection nothing is sent.
        const int c = j->ComboBoxComunicacao->currentIndex();
        if (!GravarSemFio(j, c == 0 || c == 3, c == 0 || c == 3, c == 1 || c == 3, false))
            return false;
    }
    if (InterfaceComunicacao != 0) {
        auto v = Ler40020(j);
        if (!v)
            return false;
        // Here an empty selection is written as 11, unlike in the sequences of models 176 and
        // 242/247, which keep the bits read.
        if (RecursosDispositivo[recurso::kWifi])
            *v = BitsComunicacao(j, *v, true);
        *v = BitsBroker(j, BitTls(j, *v));
        // Model 244 decides by firmware; the AC models follow whether the check box is shown.
        if (dc ? fw >= 21 : Visivel(j->cbHoraCheia))
            *v = BitHoraCheia(j, *v);
        GravarRegistro(40020, *v);
    }
    // From here on a failed write no longer ends the sequence, which returns true.
    if (AbaVisivel(j->TabSheetES) && GravarDebounce(j) != kFeito)
        AvisarDebounce(j);
    if (dc) {
        // One output writes page 1 and two write both. GravarConfigSaida itself passes over a page
        // that was not read.
        if (QuantidadeSaidas >= 1)
            GravarConfigSaida(1);
        if (QuantidadeSaidas == 2)
            GravarConfigSaida(2);
        if (fw >= 17)
            GravarAlarmes(j);
    } else {
        if (m == 246 || m == 250)
            GravarDisplay(j);
        // Models share limits in pairs: at firmware 14 the alarms are written for 246/250 and
        // 245/249, but not for 243/248, which need 21.
        const bool m243 = m == 243 || m == 248, m246 = m == 246 || m == 250, m245 = m == 245 || m == 249;
        if ((m243 && fw >= 21) || (m246 && fw >= 14) || (m245 && fw >= 13))
            GravarAlarmes(j);
    }
    if (AbaVisivel(j->TabSheetControleConsumo))
        GravarControleConsumo(j);
    return true;
}

} // namespace

// ---- Writers ------------------------------------------------------------------------------------

bool GravarOpcoesLumbra(TFormAlteraOld* j) {
    const int32_t r = AlterarOpcoes([j](uint16_t v) {
        // The current-inversion bit is cleared when a group option is checked or when SNTP or IoT
        // is on; otherwise it keeps the value read.
        bool limparInversao = false;
        if (j->RadioButtonGrupo->isChecked()) {
            v |= kGrupoThd;
            limparInversao = true;
        } else if (j->RadioButtonSubGrupo->isChecked()) {
            v &= ~kGrupoThd;
            limparInversao = true;
        }
        const bool sntp = j->ComboBoxSNTP->currentIndex() == 0;
        const bool iot = j->ComboBoxPlataformaIOT->currentIndex() == 0 && Visivel(j->ComboBoxPlataformaIOT);
        v = Bit(Bit(v, kSntp, sntp), kIot, iot);
        if (sntp || iot)
            limparInversao = true;
        // Inverted, like the other keep-connection bits: a checked box clears it. Below firmware
        // 64 the bit is left as read.
        if (FirmwareAtual >= 64)
            v = Bit(v, kManterConexaoLumbra, !j->CheckBoxManterConexao->isChecked());
        if (limparInversao)
            v &= ~kInverter;
        return v;
    });
    if (r == 1)
        return true;
    MostrarErro(r);
    return false;
}

bool GravarOpcoesTavik(TFormAlteraOld* j) {
    // A disabled check box counts as unchanged, since its bit would not be written anyway.
    const bool manterIgual =
        !j->CheckBoxManterConexao->isEnabled() || j->CheckBoxManterConexao->isChecked() == j->ManterConexaoLido;
    // With nothing changed since the reading, success is returned without any request to the
    // device.
    if (j->ComboBoxPlataformaIOT->currentIndex() == j->PlataformaIotIndiceLido &&
        j->ComboBoxSNTP->currentIndex() == j->SntpIndiceLido && manterIgual &&
        j->CheckBoxInverter->isChecked() == bool(j->InverterLido))
        return true;
    return AlterarOpcoes([j](uint16_t v) {
               // For interface 2 the SNTP bit stays as the device has it.
               if (InterfaceComunicacao != 2)
                   v = Bit(v, kSntp, j->ComboBoxSNTP->currentIndex() == 0);
               v = Bit(v, kIot, j->ComboBoxPlataformaIOT->currentIndex() == 0 && Visivel(j->ComboBoxPlataformaIOT));
               if (j->CheckBoxManterConexao->isEnabled())
                   v = Bit(v, kManterConexao, !j->CheckBoxManterConexao->isChecked());
               if (FirmwareAtual >= 44)
                   v = Bit(v, kInverter, j->CheckBoxInverter->isChecked());
               return v;
           }) == 1;
}

bool GravarOpcoesLumbraAC(TFormAlteraOld* j) {
    const bool iot = j->ComboBoxPlataformaIOT->currentIndex() == 0 && Visivel(j->ComboBoxPlataformaIOT);
    const int32_t r = AlterarOpcoes([j, iot](uint16_t v) {
        // For interface 8 the SNTP and keep-connection bits stay as read; IoT and inversion are
        // written for every interface.
        if (InterfaceComunicacao != 8) {
            v = Bit(v, kSntp, j->ComboBoxSNTP->currentIndex() == 0);
            v = Bit(v, kManterConexao, !j->CheckBoxManterConexao->isChecked());
        }
        v = Bit(v, kIot, iot);
        return Bit(v, kInverter, j->CheckBoxInverter->isChecked());
    });
    if (r == 1) {
        // Updated only after the device accepted the write, so the flag does not get ahead of the
        // register.
        j->PlataformaIotHabilitada = iot ? 1 : 0;
        return true;
    }
    MostrarErro(r);
    return false;
}

bool GravarDhcpEthernet(TFormAlteraOld* j) {
    Ocupado();
    return AlterarOpcoes([j](uint16_t v) {
               // Index 0 sets the bit and 1 clears it; with any other index the value read is
               // written back unchanged.
               const int i = j->ComboBoxDHCP->currentIndex();
               return i == 0 || i == 1 ? Bit(v, kDhcp, i == 0) : v;
           }) == 1;
}

bool GravarSentidoCorrente(TFormAlteraOld* j) {
    const int32_t r = AlterarOpcoes([j](uint16_t v) { return Bit(v, kInverter, j->CheckBoxInverter->isChecked()); });
    if (r == 1)
        return true;
    plataforma::CursorEspera(false);
    MostrarErro(r);
    plataforma::Mensagem(j, QStringLiteral("AVISO"), QStringLiteral("Falha ao alterar o sentido da corrente!"),
                         plataforma::Icone::Erro);
    return false;
}

bool GravarThresholdHorimetro(TFormAlteraOld* j) {
    // The normalised text goes back into the field, so the operator sees the number that is
    // parsed.
    j->EditThreshold->setText(NormalizarDecimal(j->EditThreshold->text()));
    const std::optional<double> valor = alteracao::DecimalDigitado(j->EditThreshold->text());
    if (!valor)
        return false;
    const float f = static_cast<float>(*valor);
    uint32_t bits = 0;
    // Copies the float's bits without converting the value. The bytes then go out least
    // significant first: 1.5 is 0x3FC00000 and is sent as 00 00 C0 3F over registers 40161 and
    // 40162.
    std::memcpy(&bits, &f, sizeof bits);
    const uint8_t b[4] = {uint8_t(bits), uint8_t(bits >> 8), uint8_t(bits >> 16), uint8_t(bits >> 24)};
    return EscreverRegisters(Atual(), 40161, 2, b) == kFeito;
}

// Leaves its result in SequenciaOk, which GravarSequenciaFamilia reads right after the call.
void GravarParametrosLumbraDC(TFormAlteraOld* j) { j->SequenciaOk = SequenciaLumbra(j, true); }

bool GravarSequenciaFamilia(TFormAlteraOld* j) {
    const int m = DispositivoEmConversa().Modelo;
    // Other models have no sequence here, so the press continues as successful.
    const bool familia = m == 176 || (m >= 242 && m <= 250);
    if (!familia)
        return true;
    plataforma::CursorEspera(true);
    if (m == 176)
        return Sequencia176(j);
    if (m == 242 || m == 247)
        return SequenciaTavik(j);
    if (m == 244) {
        GravarParametrosLumbraDC(j);
        return j->SequenciaOk;
    }
    // What remains is 243, 245, 246, 248, 249 and 250, the AC models.
    return SequenciaLumbra(j, false);
}
