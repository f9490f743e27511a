// The parameter window's IoT platform and MQTT settings: the platform switch, the reading of
// every IoT setting by family, the MQTT texts of each family in both directions and the two
// handlers that preset fields.
#include "programming/alteraOld.h"

#include "core/Cfg.h"
#include "core/Conexao.h"
#include "core/DispositivoAtual.h"
#include "core/Geral.h"
#include "core/RegrasModelo.h"
#include "core/Requisicoes.h"
#include "core/Selecao.h"
#include "deviceview/EstadoDispositivo.h"
#include "platform/Dialogos.h"
#include "platform/Eventos.h"
#include "platform/Registro.h"
#include "platform/Tempo.h"
#include "programming/RegrasAlteraOld.h"
#include "programming/RegrasIot.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>

#include <functional>
#include <vector>

using alteracao::CampoMqtt;
using alteracao::CamposMqtt;

namespace {

// GravarMqttTavik writes 1 to this coil after a changed list, interval or ComboBoxTL text. The
// pause and the reconnection must follow it in that order.
constexpr int kCoilAplicarTavik = 91;
// The device takes a new list or interval and restarts its link after this pause.
constexpr int kEsperaAplicarMs = 4000;
// Wait after a failed item and between passes of the Tavik reader.
constexpr int kEsperaFalhaMs = 3000;
// Upper limit of passes in LerMqttTavik. Items already read are skipped in later passes, so a new
// pass costs only the failed ones.
constexpr int kPassadas = 4;
const char* const kChaveIot = "Software\\Ulvar\\XelorreadDOREZ\\IoT";

uint8_t Unidade() { return UnidadeAlteraOld(); }

// An unopened key, an unreadable value and an empty value all give `padrao`, so an empty entry in
// the registry can't blank out a host name.
QString Configuracao(const char* nome, const QString& padrao) {
    plataforma::Registro reg;
    if (!reg.OpenKey(QString::fromLatin1(kChaveIot), false))
        return padrao;
    bool ok = false;
    const QString valor = reg.ReadString(QString::fromLatin1(nome), &ok);
    return ok && !valor.isEmpty() ? valor : padrao;
}

// The run in requests of at most `parte` registers (0: one request) into `bytes`, which keeps
// zeros where nothing was read. False at the first failed request.
bool LerCampo(const CampoMqtt& c, int parte, QByteArray& bytes) {
    // Two bytes per register. The zero filling matters to LerTextoMqtt: after a failed request the
    // unread tail is zeros, so the text shown holds only what arrived.
    bytes = QByteArray(c.registros * 2, '\0');
    int feito = 0;
    for (int n : alteracao::Partes(c.registros, parte)) {
        // `feito` counts registers, so it advances the address by one and the buffer by two. After
        // 10 registers the next request starts at c.registro + 10 and writes from byte 20. A reply
        // with fewer registers than asked counts as a failure.
        if (LerHoldingRegisters(Unidade(), c.registro + feito, n, reinterpret_cast<uint8_t*>(bytes.data()) + 2 * feito,
                                2 * n) != n)
            return false;
        feito += n;
    }
    return true;
}

QString TextoDe(const QByteArray& bytes) {
    return TextoAteNulo(reinterpret_cast<const uint8_t*>(bytes.constData()), static_cast<int>(bytes.size()));
}

// The text read into `edit` and `lido`; with `mesmoComFalha` the edit shows what was read
// (zeros where a request failed) also after a failure.
bool LerTextoMqtt(const CampoMqtt& c, int parte, QLineEdit* edit, QString& lido, bool mesmoComFalha = false) {
    // `lido` is taken back from the edit and not from the bytes, because a QLineEdit may shorten
    // what it is given. The writers compare the edit with `lido`, and this way an untouched field
    // compares equal.
    QByteArray b;
    const bool ok = LerCampo(c, parte, b);
    if (ok || mesmoComFalha) {
        edit->setText(TextoDe(b));
        lido = edit->text();
    }
    return ok;
}

// Writes the whole run whatever the length of the text, and stops at the first request that fails,
// returning its code. Parts written before that stay in the device, so after an error the field
// may hold a mix of new and old text.
int32_t GravarCampo(const CampoMqtt& c, const QString& texto, int parte) {
    const QByteArray b = alteracao::BytesTexto(texto, c.registros);
    int feito = 0;
    for (int n : alteracao::Partes(c.registros, parte)) {
        const int32_t r = EscreverRegisters(Unidade(), c.registro + feito, n,
                                            reinterpret_cast<const uint8_t*>(b.constData()) + 2 * feito);
        if (r != kFeito)
            return r;
        feito += n;
    }
    return kFeito;
}

// Whether the edit's text fits `maximo` characters; a longer one is refused with the
// message naming the limit, and the focus goes to the edit (or, for a token, the cursor
// goes back to normal).
bool Cabe(TFormAlteraOld* j, QLineEdit* edit, int maximo, bool focar = true, const char* formato = nullptr) {
    // The size counts QChar units and the limit itself is allowed: with `maximo` 60, a text of 60
    // passes and one of 61 is refused.
    if (edit->text().size() <= maximo)
        return true;
    const QString texto = formato ? QString::fromUtf8(formato).arg(maximo)
                                  : QStringLiteral("Tamanho Máximo %1 Caracteres").arg(maximo);
    plataforma::Mensagem(j, QStringLiteral("AVISO"), texto, plataforma::Icone::Aviso);
    if (focar)
        edit->setFocus();
    else
        plataforma::CursorEspera(false);
    return false;
}

// The first byte is the high one: 0x10 and 0x40 give 0x1040. Callers must test `ok` before using
// the value, because a zero left by a failed read would look like TLS switched on.
uint16_t Ler40020(bool& ok) {
    uint8_t b[2] = {};
    ok = LerHoldingRegisters(Unidade(), 40020, 1, b, sizeof b) == 1;
    return static_cast<uint16_t>(b[0] << 8 | b[1]);
}

// TLS (high byte bit 2 clear), the broker entry (high byte bits 3-4) and the full-hour box
// (low byte bit 6) from 40020, as far as the firmware has them.
void MostrarOpcoes40020(TFormAlteraOld* j, uint16_t v, bool broker, bool horaCheia) {
    // The TLS bit is inverted. For v = 0x1040, bit 0x0400 is clear, so TLS is ticked; (v >> 11) &
    // 3 gives broker entry 2; and bit 0x0040 ticks the full-hour box.
    j->CheckBoxTLS->setChecked(!(v & 0x0400));
    if (broker)
        j->ComboBoxSelecaoBroker->setCurrentIndex((v >> 11) & 3);
    if (horaCheia)
        j->cbHoraCheia->setChecked(v & 0x0040);
}

void LerHoraCheia(TFormAlteraOld* j) {
    // isHidden is true only for a box hidden explicitly, so the box is still read while its tab is
    // not the current one. A failed read leaves the box as it was and reports nothing.
    if (j->cbHoraCheia->isHidden())
        return;
    bool ok = false;
    const uint16_t v = Ler40020(ok);
    if (ok)
        j->cbHoraCheia->setChecked(v & 0x0040);
}

void Erro(TFormAlteraOld* j, const char* texto) {
    plataforma::Mensagem(j, QStringLiteral("Erro"), QString::fromUtf8(texto), plataforma::Icone::Erro);
}

// The thirteen controls whose font the platform switch greys.
std::vector<QWidget*> ControlesMqtt(TFormAlteraOld* j) {
    return {j->Label24,          j->ComboBoxSelecaoBroker, j->EditURL,    j->LabelDescricaoIOT, j->EditDescricaoIOT,
            j->LabelPorta,       j->EditPorta,             j->LabelTopico, j->EditTopico,       j->LabelDispositivo,
            j->EditDispositivo, j->LabelToken,             j->EditToken};
}

// Bit 0x04 of the high byte is inverted: set means the connection is not kept. A failed read
// leaves the box unchanged and is not reported to the caller.
void LerManterConexao(TFormAlteraOld* j) {
    uint8_t b[2] = {};
    if (LerHoldingRegisters(Unidade(), 40007, 1, b, sizeof b) == 1)
        j->CheckBoxManterConexao->setChecked(!(b[0] & 0x04));
}

} // namespace

// CheckBoxVeskCloudClick fills in this host and ReconhecerNuvemFabricante compares against it.
// Both must go through this function, or a host set in the registry would be filled in but not
// recognised later.
QString HostNuvemFabricante() { return Configuracao("BrokerNuvemFabricante", kHostNuvemFabricante); }

// The registry entry wins over the built-in host, by the same rule as in HostNuvemFabricante.
QString HostTelixCloud() { return Configuracao("BrokerTelixCloud", QStringLiteral("mqtt.telixcloud.com.br")); }

// ---- Platform switch and reading ----------------------------------------------------------------

void TFormAlteraOld::ComboBoxPlataformaIOTClick() {
    plataforma::ProcessarEventos();
    // The settings are read on demand. The readers' result goes into ParametrosIotLidos, so after
    // a failure the flag is still 0 and the next click tries again; after a success further clicks
    // only switch the controls.
    if (ParametrosIotLidos == 0) {
        // These devices are not asked at all: model 176 below firmware 47 without Ethernet, and
        // the Tavik family with interface 0. The rest of the handler still runs for them.
        const bool semInterface =
            (ModeloAtual == 176 && FirmwareAtual < 47 && !RecursosDispositivo[recurso::kEthernet]) ||
            (ModeloFamiliaTavik(ModeloAtual) && InterfaceComunicacao == 0);
        if (!semInterface)
            LerParametrosIot(this);
    }
    // Only the first entry of the platform box leaves the MQTT tab editable; another choice
    // disables the tab and greys its texts.
    const bool habilitado = ComboBoxPlataformaIOT->currentIndex() == 0;
    TabSheetMqtt->setEnabled(habilitado);
    for (QWidget* w : ControlesMqtt(this)) {
        // The palette is copied, changed and set back, since palette() gives a read-only
        // reference. Both roles are needed: labels draw with WindowText, edits with Text.
        QPalette p = w->palette();
        const QColor cor = habilitado ? style()->standardPalette().color(QPalette::WindowText) : QColor(Qt::gray);
        p.setColor(QPalette::WindowText, cor);
        p.setColor(QPalette::Text, cor);
        w->setPalette(p);
    }
    Label17->setEnabled(true);
    ComboBoxPlataformaIOT->setEnabled(true);
    // While the window is closing, the handler ends here and no more events are processed on its
    // behalf.
    if (habilitado && EstadoLeitura == kLeituraSair)
        return;
    // This comes after the reading on purpose: LerParametrosIot may have just set the flag to 1,
    // and the platform chosen in the box has the last word.
    if (!habilitado)
        PlataformaIotHabilitada = 0;
    plataforma::ProcessarEventos();
}

// Prepares the controls first, then reads the MQTT texts, the extras of the family and last the
// list of quantities. A failed MQTT read ends the function, while a failed list is only reported
// and keeps ParametrosIotLidos.
void LerParametrosIot(TFormAlteraOld* j) {
    const int modelo = ModeloAtual;
    const RegistroDispositivo& r = stDisp[UnidadeAlteraOld()];
    if (modelo == 176) {
        j->PlataformaIotHabilitada = 1;
        j->CheckBoxVeskCloud->setChecked(false);
        // For sub-model 1 above firmware 33 the token is cleared and disabled, and the interval's
        // unit depends on the firmware: 34 to 40 use seconds with a minimum of 60, 41 onwards
        // minutes with a minimum of 0. Raising the minimum also raises a smaller value already in
        // the spin box.
        const bool semToken = r.Firmware > 33 && r.Versao == 1;
        j->LabelToken->setEnabled(!semToken);
        j->EditToken->setEnabled(!semToken);
        if (semToken) {
            j->EditToken->clear();
            const bool segundos = r.Firmware < 41;
            j->LabelSegs->setText(segundos ? QStringLiteral("segundo(s)") : QStringLiteral("minuto(s)"));
            j->CSpinEditInterv->setMinimum(segundos ? 60 : 0);
        }
    } else if (ModeloSerie242(modelo)) {
        j->PlataformaIotHabilitada = 1;
        j->CheckBoxVeskCloud->setChecked(false);
        j->LabelToken->setEnabled(true);
        j->EditToken->setEnabled(true);
    }
    // Records the outcome, reports a failure and hands the result back, so each family can leave
    // with a single test. Setting the flag to 0 is what lets ComboBoxPlataformaIOTClick read
    // again.
    const auto mqtt = [j](bool lido) {
        j->ParametrosIotLidos = lido ? 1 : 0;
        if (!lido)
            Erro(j, "Erro ao ler parêmetros IoT!");
        return lido;
    };
    const auto grandezas = [j](bool lidas) {
        if (!lidas)
            Erro(j, "Erro ao ler grandezas IoT do dispositivo!");
    };
    if (modelo == 176) {
        if (!mqtt(LerMqttLumbra(j)))
            return;
        // A DNS failure is reported but does not stop the reading, unlike the LoRa failures below.
        if ((r.Firmware >= 66 || RecursosDispositivo[recurso::kEthernet]) && !LerDnsLumbra(j))
            Erro(j, "Erro ao ler configurações de DNS!");
        // The keys decide whether the settings count as read: if they fail, ParametrosIotLidos
        // goes back to 0 even though MQTT was read. If only the options fail it stays 1. Either
        // failure skips the list of quantities.
        if (RecursosDispositivo[recurso::kLora]) {
            if (!LerChavesLora(j)) {
                j->ParametrosIotLidos = 0;
                Erro(j, "Erro ao ler parêmetros LoRa!");
                return;
            }
            j->ParametrosIotLidos = 1;
            if (!LerOpcoesLora(j)) {
                Erro(j, "Erro ao ler configurações LoRa!");
                return;
            }
        }
        grandezas(PreencherGrandezasIotLumbra(j));
        return;
    }
    if (ModeloFamiliaTavik(modelo)) {
        // With interface 8 the MQTT texts are skipped and ParametrosIotLidos is left alone, but
        // the full-hour box and the quantities are still read.
        if (InterfaceComunicacao != 8 && !mqtt(LerMqttTavik(j)))
            return;
        LerHoraCheia(j);
        grandezas(PreencherGrandezasIotTavik(j));
        return;
    }
    if (ModeloFamiliaLumbra(modelo)) {
        // Here the test is the other way round from the Tavik family: the MQTT texts are read only
        // with interface 4.
        if (InterfaceComunicacao == 4 && !mqtt(LerMqttLumbraAC(j)))
            return;
        LerHoraCheia(j);
        // A failure of the list returns at once, so the keep-connection box is not read either.
        if (!PreencherGrandezasIotCA(j))
            return grandezas(false);
    } else if (modelo == 244) {
        if (!mqtt(LerMqttLumbraDC(j)))
            return;
        LerHoraCheia(j);
        if (!PreencherGrandezasIotDC(j))
            return grandezas(false);
    } else {
        return;
    }
    // Reached only by the AC and DC families, whose MQTT reader does not read register 40007. The
    // Tavik reader has its own item for it and returned earlier.
    LerManterConexao(j);
}

// ---- Readers -------------------------------------------------------------------------------------

bool LerMqttLumbra(TFormAlteraOld* j) {
    const int versao = VersaoAtual, firmware = FirmwareAtual;
    const CamposMqtt c = alteracao::CamposLumbra(versao, firmware);
    // Runs longer than 20 registers travel in requests of 8 (the topic in 10).
    const auto parte = [](const CampoMqtt& campo, int tamanho) { return campo.registros > 20 ? tamanho : 0; };
    // A run with zero registers means the layout has no such field. Without a URL run the port,
    // topic and user are not read either, and their edits keep their texts.
    if (c.url.registros) {
        if (!LerTextoMqtt(c.url, parte(c.url, 8), j->EditURL, j->UrlLida) ||
            !LerTextoMqtt(c.porta, 0, j->EditPorta, j->PortaLida))
            return false;
        if (c.topico.registros) {
            if (!LerTextoMqtt(c.topico, parte(c.topico, 10), j->EditTopico, j->TopicoLido))
                return false;
        } else {
            // The edit and the value as read are emptied together, so they remain equal.
            j->EditTopico->clear();
            j->TopicoLido.clear();
        }
        if (!LerTextoMqtt(c.usuario, 0, j->EditDispositivo, j->UsuarioLido))
            return false;
    }
    // The token's result does not fail the reading. It goes into TokenLidoInteiro, which
    // GravarMqttLumbra consults before writing the token back.
    if (versao != 1)
        j->TokenLidoInteiro = LerTextoMqtt(c.token, parte(c.token, 8), j->EditToken, j->TokenLido, true);
    if (c.descricao.registros && !LerTextoMqtt(c.descricao, 0, j->EditDescricaoIOT, j->DescricaoIotLida))
        return false;
    // SNTP is read for sub-model 255 from firmware 11 and for sub-model 3 with any firmware.
    if (((versao == 255 && firmware > 10) || versao == 3) && !LerSntp(j))
        return false;
    if (firmware >= 64) {
        bool ok = false;
        const uint16_t v = Ler40020(ok);
        if (!ok)
            return false;
        // Register 40020 is read from firmware 64, but its broker bits count only from 70 and the
        // full-hour bit from 94. With firmware 80, for example, TLS and broker are shown and the
        // full-hour box is untouched.
        MostrarOpcoes40020(j, v, firmware >= 70, firmware >= 94);
    }
    plataforma::ProcessarEventos();
    return true;
}

// Register 40007 is read before the version is checked, so a communication failure is reported
// even for a device whose DNS fields are then skipped with true. Each failure also clears
// LeituraOk.
bool LerDnsLumbra(TFormAlteraOld* j) {
    const auto falhou = [j] {
        j->LeituraOk = 0;
        return false;
    };
    uint8_t o[2] = {};
    if (LerHoldingRegisters(Unidade(), 40007, 1, o, sizeof o) != 1)
        return falhou();
    const int versao = VersaoAtual, firmware = FirmwareAtual;
    if (!((versao == 255 && firmware >= 41) || (versao == 1 && firmware >= 42) || versao == 3))
        return true;
    // Bit 0x40 of the high byte belongs to this box; the same bit of the low byte is the Wi-Fi
    // one, shown by LerEnderecosWifiLumbra.
    j->CheckBoxHabDNS->setChecked(o[0] & 0x40);
    uint8_t b[4] = {};
    if (LerHoldingRegisters(Unidade(), 43107, 2, b, sizeof b) != 2)
        return falhou();
    const auto octetos = alteracao::OctetosInvertidos(b);
    QStringList textos;
    for (int i = 0; i < 4; ++i) {
        // The four octets go to Edit[13] to Edit[16]. DnsEthernetLido is then built from the
        // edits' own texts, joined by dots, as the value to compare with later.
        j->Edit[size_t(13 + i)]->setText(QString::number(octetos[size_t(i)]));
        textos << j->Edit[size_t(13 + i)]->text();
    }
    j->DnsEthernetLido = textos.join(QLatin1Char('.'));
    return true;
}

bool LerMqttTavik(TFormAlteraOld* j) {
    const int firmware = FirmwareAtual;
    // The result of LeiauteDoDispositivo is dereferenced without a test, so this reader must be
    // called only for a model, version and firmware that have a layout. GravarMqttTavik has the
    // same precondition.
    const CamposMqtt c = alteracao::Campos(*alteracao::LeiauteDoDispositivo(ModeloAtual, VersaoAtual, firmware));
    // With interface 2 the URL, port, user and SNTP items don't apply. Topic, token, description
    // and the keep-connection option are read with every interface.
    const bool interface2 = InterfaceComunicacao == 2;
    const bool leiauteB = firmware < 27;
    struct Item {
        bool aplica;
        std::function<bool()> ler;
    };
    // Items 1 to 8; the keep-connection item follows the options of 40020.
    std::vector<Item> itens = {
        {!interface2, [&] { return LerTextoMqtt(c.url, 32, j->EditURL, j->UrlLida); }},
        {!interface2, [&] { return LerTextoMqtt(c.porta, 0, j->EditPorta, j->PortaLida); }},
        {true, [&] { return LerTextoMqtt(c.topico, leiauteB ? 0 : 10, j->EditTopico, j->TopicoLido, true); }},
        {!interface2, [&] { return LerTextoMqtt(c.usuario, 0, j->EditDispositivo, j->UsuarioLido); }},
        {true,
         [&] {
             // The assignment is part of the result: a failed token sets the flag to false and is
             // tried again in the next pass, and a later success sets it to true.
             return j->TokenLidoInteiro = LerTextoMqtt(c.token, leiauteB ? 0 : 10, j->EditToken, j->TokenLido, true);
         }},
        {true, [&] { return LerTextoMqtt(c.descricao, 0, j->EditDescricaoIOT, j->DescricaoIotLida, true); }},
        {!interface2, [&] { return LerSntp(j); }},
        {true,
         [&] {
             uint8_t b[2] = {};
             const bool ok = LerHoldingRegisters(Unidade(), 40007, 1, b, sizeof b) == 1;
             if (ok)
                 j->CheckBoxManterConexao->setChecked(!(b[0] & 0x04));
             // Recorded even after a failure, so the value to compare with always matches what the
             // box shows.
             j->ManterConexaoLido = j->CheckBoxManterConexao->isChecked();
             return ok;
         }},
    };
    // These three fields are not read with interface 2, so their present texts are taken as read.
    // GravarMqttTavik then skips them unless the operator edits them.
    if (interface2) {
        j->UrlLida = j->EditURL->text();
        j->PortaLida = j->EditPorta->text();
        j->UsuarioLido = j->EditDispositivo->text();
    }
    // The keep-connection item must remain the last one of the list, because its index is worked
    // out from the size.
    const size_t kManterConexao = itens.size() - 1;
    std::vector<bool> feitos(itens.size(), false);
    // Starts as true, so closing the window during the first pass ends the reading without an
    // error message.
    bool resultado = true;
    for (int passada = 0; passada < kPassadas; ++passada) {
        bool falhou = false;
        for (size_t i = 0; i < itens.size(); ++i) {
            // The window is closing: the last finished pass stands.
            if (EstadoLeitura == kLeituraSair)
                return resultado;
            // The options of 40020 come with the keep-connection item.
            if (i == kManterConexao && !feitos[i] && firmware >= 25) {
                bool ok = false;
                const uint16_t v = Ler40020(ok);
                // Register 40020 is not an item with retries: its failure ends the whole reading
                // at once. It is read again in each pass until the keep-connection item succeeds.
                if (!ok)
                    return false;
                MostrarOpcoes40020(j, v, firmware >= 27, firmware >= 60);
            }
            if (!itens[i].aplica || feitos[i])
                continue;
            feitos[i] = itens[i].ler();
            if (!feitos[i]) {
                falhou = true;
                // This wait adds to the one at the end of the pass. Two failed items in a pass
                // cost 3000 + 3000 + 3000 = 9000 ms, and the last pass waits as well.
                plataforma::Esperar(kEsperaFalhaMs);
            }
        }
        resultado = !falhou;
        if (!falhou)
            break;
        plataforma::Esperar(kEsperaFalhaMs);
    }
    return resultado;
}

bool LerMqttLumbraAC(TFormAlteraOld* j) {
    const CamposMqtt& c = alteracao::Campos(alteracao::LeiauteMqtt::D);
    // The chain stops at the first field that fails, so the later edits keep what they had. There
    // are no retries here, and a token that fails ends the reading instead of being shown in part.
    const bool lido = LerTextoMqtt(c.url, 32, j->EditURL, j->UrlLida) &&
                      LerTextoMqtt(c.porta, 0, j->EditPorta, j->PortaLida) &&
                      LerTextoMqtt(c.topico, 0, j->EditTopico, j->TopicoLido) &&
                      LerTextoMqtt(c.usuario, 0, j->EditDispositivo, j->UsuarioLido) &&
                      (j->TokenLidoInteiro = LerTextoMqtt(c.token, 30, j->EditToken, j->TokenLido)) &&
                      LerTextoMqtt(c.descricao, 0, j->EditDescricaoIOT, j->DescricaoIotLida);
    if (!lido)
        return false;
    bool ok = false;
    const uint16_t v = Ler40020(ok);
    if (!ok)
        return false;
    // The full-hour box is left out here because LerParametrosIot calls LerHoraCheia afterwards,
    // which first checks whether the box is shown.
    MostrarOpcoes40020(j, v, true, false);
    plataforma::ProcessarEventos();
    return true;
}

// The DC model uses the same layout D, so a change to the AC reader changes this one too.
bool LerMqttLumbraDC(TFormAlteraOld* j) { return LerMqttLumbraAC(j); }

// ---- Writers ---------------------------------------------------------------------------------------

int GravarMqttLumbra(TFormAlteraOld* j) {
    const int versao = VersaoAtual;
    CamposMqtt c = alteracao::CamposLumbra(versao, FirmwareAtual);
    // Sub-model 3 keeps the shorter token and description limits whatever its layout.
    if (versao == 3) {
        c.token.maximo = 60;
        c.descricao.maximo = 20;
    }
    const auto parte8 = [](const CampoMqtt& campo) { return campo.registros > 20 ? 8 : 0; };

    if (!Cabe(j, j->EditToken, c.token.maximo, false))
        return 0;
    // A token not read whole is written only when the operator typed another one: the
    // device's token is never replaced by a partial read.
    if (j->TokenLidoInteiro || j->EditToken->text() != j->TokenLido) {
        const int32_t r = GravarCampo(c.token, j->EditToken->text(), parte8(c.token));
        if (r != kFeito) {
            plataforma::Mensagem(j, QStringLiteral("Atenção"), QStringLiteral("Erro ao gravar o Token!"),
                                 plataforma::Icone::Aviso);
            MostrarErro(r);
            return 0;
        }
    }
    if (c.descricao.registros) {
        if (!Cabe(j, j->EditDescricaoIOT, c.descricao.maximo))
            return 0;
        const int32_t r = GravarCampo(c.descricao, j->EditDescricaoIOT->text(), 0);
        if (r != kFeito) {
            plataforma::CursorEspera(false);
            MostrarErro(r);
            plataforma::Mensagem(j, QStringLiteral("AVISO"), QStringLiteral("Erro ao gravar a descrição do equipamento!"),
                                 plataforma::Icone::Aviso);
            j->EditDescricaoIOT->setFocus();
            return 0;
        }
    }
    // Without a URL run, the token and the description are all there is to write.
    if (!c.url.registros)
        return 1;
    const std::pair<const CampoMqtt*, QLineEdit*> campos[] = {
        {&c.url, j->EditURL}, {&c.porta, j->EditPorta}, {&c.usuario, j->EditDispositivo}, {&c.topico, j->EditTopico}};
    for (auto [campo, edit] : campos) {
        if (!campo->registros)
            continue;
        if (!Cabe(j, edit, campo->maximo))
            return 0;
        // The topic always travels in requests of at most 8 registers, while the other fields are
        // split only above 20: a user of 16 registers goes in one request, a topic of 16 does not.
        const int32_t r = GravarCampo(*campo, edit->text(), campo == &c.topico ? 8 : parte8(*campo));
        if (r != kFeito) {
            MostrarErro(r);
            edit->setFocus();
            return 0;
        }
    }
    return 1;
}

int GravarMqttTavik(TFormAlteraOld* j) {
    const int firmware = FirmwareAtual;
    const CamposMqtt c = alteracao::Campos(*alteracao::LeiauteDoDispositivo(ModeloAtual, VersaoAtual, firmware));
    // A failed write only marks the result, and the remaining fields are still tried. A text that
    // is too long is different: it ends the save at once with 0.
    bool falhou = false;
    // One field: written only when it differs from what was read; false when refused.
    const auto campo = [&](const CampoMqtt& run, QLineEdit* edit, const QString& lido, int parte, bool focar = true) {
        if (edit->text() == lido)
            return true;
        if (!Cabe(j, edit, run.maximo, focar))
            return false;
        if (GravarCampo(run, edit->text(), parte) != kFeito)
            falhou = true;
        return true;
    };
    // With interface 2 the token is not written, even if it was edited.
    if (InterfaceComunicacao != 2 && !campo(c.token, j->EditToken, j->TokenLido, 8, false))
        return 0;
    const bool intervalo = IntervaloIotAlterado(j);
    if (intervalo && EscreverIntervaloIot(j) != kFeito)
        falhou = true;
    if (!campo(c.descricao, j->EditDescricaoIOT, j->DescricaoIotLida, 0) ||
        !campo(c.url, j->EditURL, j->UrlLida, 8) || !campo(c.porta, j->EditPorta, j->PortaLida, 0) ||
        !campo(c.usuario, j->EditDispositivo, j->UsuarioLido, 0) ||
        !campo(c.topico, j->EditTopico, j->TopicoLido, firmware >= 27 ? 10 : 8))
        return 0;
    // The list is checked only after the text fields, so a refused text returns before it is
    // written.
    const bool lista = ListaIotAlterada(j);
    if (lista && EscreverListaIot(j) != kFeito)
        falhou = true;
    // A new text in ComboBoxTL also asks for the restart, although it is not written here. Changed
    // MQTT texts alone don't trigger it.
    if (lista || intervalo || j->ComboBoxTL->currentText() != j->TLLido) {
        // The coil goes to the unit given by UnidadeCadastroAlteraOld, unlike the registers, which
        // go to Unidade(). Its result does not affect the value returned.
        EscreverCoil(UnidadeCadastroAlteraOld(), kCoilAplicarTavik, 1);
        plataforma::Esperar(kEsperaAplicarMs);
        ReconectarGravacao();
    }
    return falhou ? 0 : 1;
}

// Writes all six fields without comparing them with what was read, and stops at the first refusal
// or failure. Layout D is the one LerMqttLumbraAC reads.
bool GravarMqttLumbraAC(TFormAlteraOld* j) {
    const CamposMqtt& c = alteracao::Campos(alteracao::LeiauteMqtt::D);
    struct Campo {
        const CampoMqtt& run;
        QLineEdit* edit;
        int parte;
        const char* erro;
        // Null selects the default wording in Cabe.
        const char* formato;
    };
    const Campo campos[] = {
        {c.url, j->EditURL, 8, "Erro ao gravar URL", "Tamanho Máximo é de %1 Caracteres"},
        {c.descricao, j->EditDescricaoIOT, 0, "Erro ao gravar Descrição", nullptr},
        {c.porta, j->EditPorta, 0, "Erro ao gravar Porta", nullptr},
        {c.topico, j->EditTopico, 8, "Erro ao gravar Tópico", nullptr},
        {c.usuario, j->EditDispositivo, 0, "Erro ao gravar Nome de usuário", nullptr},
        {c.token, j->EditToken, 8, "Erro ao gravar Token", nullptr},
    };
    for (const Campo& campo : campos) {
        if (!Cabe(j, campo.edit, campo.run.maximo, true, campo.formato))
            return false;
        if (GravarCampo(campo.run, campo.edit->text(), campo.parte) != kFeito) {
            plataforma::Mensagem(j, QStringLiteral("ERRO"), QString::fromUtf8(campo.erro), plataforma::Icone::Erro);
            return false;
        }
    }
    return true;
}

// The token exists in three places: the edit, TokenLido and the copy inside LeiturasIot. All three
// are emptied, along with the LoRa edits 3 to 5, so a new copy of a secret must be cleared here
// too.
void EsquecerSegredosIot(TFormAlteraOld* j) {
    j->TokenLido.clear();
    j->LeiturasIot = leiturasiot{};
    j->EditToken->clear();
    for (int i = 3; i <= 5; ++i)
        j->EditLora[size_t(i)]->clear();
}

// ---- Handlers -------------------------------------------------------------------------------------

void TFormAlteraOld::CheckBoxVeskCloudClick() {
    if (CheckBoxVeskCloud->isChecked()) {
        EditURL->setText(HostNuvemFabricante());
        EditPorta->setText(QStringLiteral("1883"));
        EditTopico->setText(QStringLiteral("tago/data/post"));
    } else {
        // Unticking empties the three fields; it does not bring back what they held before the box
        // was ticked.
        EditURL->clear();
        EditPorta->clear();
        EditTopico->clear();
    }
    plataforma::ProcessarEventos();
}

// The topic follows the description: "sala1" gives "brondel/sala1/state". A topic typed by hand is
// replaced at the next change of the description.
void TFormAlteraOld::EditDescricaoIOTChange() {
    EditTopico->setText(QStringLiteral("brondel/%1/state").arg(EditDescricaoIOT->text()));
}

void TFormAlteraOld::btTokenClick() {
    EditToken->setEchoMode(EditToken->echoMode() == QLineEdit::Password ? QLineEdit::Normal : QLineEdit::Password);
}
