// The parameter window's reading: the float byte order at the showing, the reading started
// by the one-shot timer, and the reading helpers the family readers share.
#include "programming/alteraOld.h"

#include "core/DispositivoAtual.h"
#include "core/Geral.h"
#include "core/RegrasModelo.h"
#include "core/Requisicoes.h"
#include "core/Selecao.h"
#include "devices/Alert.h"
#include "platform/Dialogos.h"
#include "platform/Eventos.h"
#include "platform/Tempo.h"
#include "programming/RegrasAlteraOld.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QTimer>

#include <functional>
#include <vector>

// This object is built during start-up, so the initialiser of a global in another source file must
// not rely on it. HostNuvemFabricante uses it as the fallback.
const QString kHostNuvemFabricante = QStringLiteral("mqtt.tago.io");

namespace {

// Wait after a failed item and between passes of the text readers.
constexpr int kEsperaFalhaMs = 3000;
constexpr int kPassadasLeitura = 4;

uint8_t Unidade() { return UnidadeAlteraOld(); }

// True only when exactly the requested number of registers came back. `capacidade` is the buffer's
// size in bytes, two for each register.
bool LerHolding(int registro, int quantidade, uint8_t* buffer, int capacidade) {
    return LerHoldingRegisters(Unidade(), registro, quantidade, buffer, capacidade) == quantidade;
}

bool LerInput(int registro, int quantidade, uint8_t* buffer, int capacidade) {
    return LerInputRegisters(Unidade(), registro, quantidade, buffer, capacidade) == quantidade;
}

// Items read in passes: each pass reads the items not yet done, waiting after each failure;
// a pass that leaves a failure waits once more and is followed by another, at most four in
// all. An item that does
// not apply is never read and counts as neither done nor failed.
// A failed item that is not essential starts no new pass and does not fail the reading.
struct Item {
    // The defaults let an entry be written as {true, function}, which makes it essential without
    // saying so.
    bool aplica = true;
    std::function<bool()> ler;
    bool essencial = true;
};

bool LerEmPassadas(std::vector<Item> itens) {
    enum Estado { NaoLido, Feito, Falhou };
    std::vector<Estado> estados(itens.size(), NaoLido);
    plataforma::ProcessarEventos();
    bool falhou = false;
    for (int passada = 0; passada < kPassadasLeitura; ++passada) {
        // Reset in each pass, so the result reflects the last pass: an item that failed first and
        // succeeded later does not fail the reading.
        falhou = false;
        for (size_t i = 0; i < itens.size(); ++i) {
            if (!itens[i].aplica || estados[i] == Feito)
                continue;
            if (itens[i].ler()) {
                estados[i] = Feito;
            } else {
                estados[i] = Falhou;
                // A failed item that is not essential still waits, and it is tried again if an
                // essential one brings another pass.
                falhou = falhou || itens[i].essencial;
                plataforma::Esperar(kEsperaFalhaMs);
            }
        }
        if (!falhou)
            break;
        // The fourth pass waits too. A single essential item that keeps failing therefore takes 4
        // x (3000 + 3000) = 24000 ms before the function returns false.
        plataforma::Esperar(kEsperaFalhaMs);
    }
    plataforma::ProcessarEventos();
    return !falhou;
}

// Text of `quantidade` holding registers from `registro`, up to the first zero byte.
bool LerTexto(int registro, int quantidade, int maximo, QString& texto) {
    // The buffer limits a text to 32 registers. On failure `texto` is not touched.
    uint8_t b[64] = {};
    if (!LerHolding(registro, quantidade, b, sizeof b))
        return false;
    texto = alteracao::TextoRegistros(b, quantidade * 2, maximo);
    return true;
}

// An item of text registers shown by `mostrar`.
Item ItemTexto(int registro, int quantidade, int maximo, std::function<void(const QString&)> mostrar) {
    // Captured by copy, because the function runs later inside LerEmPassadas, when these
    // parameters no longer exist.
    return {true, [=] {
                QString t;
                if (!LerTexto(registro, quantidade, maximo, t))
                    return false;
                mostrar(t);
                return true;
            }};
}

} // namespace

bool LerOrdemFloat(TFormAlteraOld* j) {
    QComboBox* caixas[4] = {j->ComboBoxPF1, j->ComboBoxPF2, j->ComboBoxPF3, j->ComboBoxPF4};
    auto mostrar = [&](const std::array<int, 4>& codigos) {
        // A code above 3 has no entry in the boxes, so that box keeps its present selection.
        for (int i = 0; i < 4; ++i)
            if (codigos[size_t(i)] <= 3)
                caixas[i]->setCurrentIndex(codigos[size_t(i)]);
    };
    // Nothing is requested from these models: the default order is shown and the result is true.
    // OrdemFloat keeps its previous bytes.
    if (!alteracao::ModeloLeOrdemFloat(ModeloAtual, VersaoAtual, FirmwareAtual)) {
        SemReordenar = 85;
        mostrar(alteracao::CodigosOrdemFloat(alteracao::kOrdemPadraoAlto, alteracao::kOrdemPadraoBaixo));
        return true;
    }
    int registro = alteracao::RegistroOrdemFloatLeitura(ModeloAtual);
    if (alteracao::ModeloEscolheRegistroOrdem(ModeloAtual, VersaoAtual, FirmwareAtual)) {
        uint8_t item[8] = {};
        // The request by serial number is only a probe and its content is not used: one item
        // answered selects register 40301, anything else 40302.
        registro = ReqLerParametroPorSerie(static_cast<uint32_t>(NSerieAtual), 0x2D, 1, item, sizeof item) == 1
                       ? 40301
                       : 40302;
    }
    uint8_t b[2] = {};
    if (LerHoldingRegisters(UnidadeCadastroAlteraOld(), registro, 1, b, sizeof b) != 1) {
        // Nothing was read: the order the window and the request layer hold stays as it was.
        EstadoLeitura = kLeituraSemComunicacao;
        return false;
    }
    // 85 is set only when both bytes equal the default pair; a single different byte gives 0.
    // OrdemFloat and the boxes are updated from the same two bytes, so the three agree.
    SemReordenar = b[0] == alteracao::kOrdemPadraoAlto && b[1] == alteracao::kOrdemPadraoBaixo ? 85 : 0;
    OrdemFloat[0] = b[0];
    OrdemFloat[1] = b[1];
    mostrar(alteracao::CodigosOrdemFloat(b[0], b[1]));
    return true;
}

void TFormAlteraOld::TimerIniciaLeiturasTimer() {
    plataforma::CursorEspera(true);
    // Stopped before the reading, which processes events and waits for long stretches; otherwise
    // the timer could fire again in the middle of it.
    TimerIniciaLeituras->stop();
    // Values of an earlier reading are cleared first, so a field that fails to read does not show
    // old data. A spin box with a minimum above 0 goes to that minimum instead.
    for (QSpinBox* s : {CSpinEditFusoHorario, CSpinEditIntSinc, CSpinEditInterv})
        s->setValue(0);
    ListBoxGrandDisponiveis->clear();
    ListBoxGrandSelecionadas->clear();
    for (QLineEdit* e : {EditURL, EditPorta, EditTopico, EditDispositivo, EditToken, EditDescricaoIOT, EditServSNTP})
        e->clear();
    VerificarVersaoFirmware(ModeloAtual & 0xFF, FirmwareAtual);
    DebounceLido = false;
    // A model not listed reads nothing, but the steps after the switch still run and the wait
    // cursor is removed.
    switch (ModeloAtual) {
    case 242:
    case 247: LerParametrosTavik(this); break;
    case 176: LerParametrosLumbra(this); break;
    case 243:
    case 245:
    case 246:
    case 248:
    case 249:
    case 250: LerParametrosLumbraAC(this); break;
    case 244: LerParametrosLumbraDC(this); break;
    default: break;
    }
    // Must come before AplicarPadraoTelixCloud, because the copy is taken from the fields
    // themselves.
    GuardarLeiturasIot(this);
    // The fields show the cloud defaults; the device's own settings stay in LeiturasIot
    // for "Exibir configurados".
    AplicarPadraoTelixCloud(this);
    ExibindoConfigurados = 0;
    plataforma::CursorEspera(false);
}

void GuardarLeiturasIot(TFormAlteraOld* j) {
    leiturasiot& l = j->LeiturasIot;
    l.broker = j->ComboBoxSelecaoBroker->currentIndex();
    l.intervalo = j->CSpinEditInterv->value();
    l.descricao = j->EditDescricaoIOT->text();
    l.usuario = j->EditDispositivo->text();
    l.token = j->EditToken->text();
    // The copy is limited by the size of `grandezas`; entries of the list beyond it are left out,
    // and the count says how many were kept.
    const int n = std::min<int>(j->ListBoxGrandSelecionadas->count(), int(l.grandezas.size()));
    l.quantidadeGrandezas = n;
    // Positions past `n` are emptied, so no names remain from an earlier, longer list.
    for (int i = 0; i < int(l.grandezas.size()); ++i)
        l.grandezas[size_t(i)] = i < n ? j->ListBoxGrandSelecionadas->item(i)->text() : QString();
    l.manterConexao = j->CheckBoxManterConexao->isChecked();
    l.tls = j->CheckBoxTLS->isChecked();
    l.horaCheia = j->cbHoraCheia->isChecked();
}

namespace {

// SSID and password into their edits and the values as read; the module version when it
// applies.
bool LerTextosWifi(TFormAlteraOld* j, bool versao, bool versaoEssencial) {
    // Each text has 15 registers, 30 bytes, which is also its maximum length. `versao` decides
    // whether the module version is read at all, `versaoEssencial` whether its failure fails the
    // result.
    return LerEmPassadas({
        ItemTexto(43121, 15, 30,
                  [j](const QString& t) {
                      j->EditSSID->setText(t);
                      j->SsidLido = t;
                  }),
        ItemTexto(43161, 15, 30,
                  [j](const QString& t) {
                      j->EditSenha->setText(t);
                      j->SenhaWifiLida = t;
                  }),
        {versao,
         [j] {
             uint8_t b[4] = {};
             if (!LerInput(39511, 2, b, sizeof b))
                 return false;
             j->EditFirmwareWifi->setText(alteracao::TextoVersaoModulo(b));
             return true;
         },
         versaoEssencial},
    });
}

} // namespace

bool LerWifi(TFormAlteraOld* j) {
    // Model 176 has the version from firmware 65 on, models 243 to 250 with any firmware. Here a
    // missing version fails the reading.
    return LerTextosWifi(j, (ModeloAtual == 176 && FirmwareAtual > 64) || (ModeloAtual >= 243 && ModeloAtual <= 250),
                         true);
}

// Works on the global window and returns 0 when there is none. The version is asked above firmware
// 20 and is not essential, so the texts alone can give 1.
int LerWifiTavik() {
    TFormAlteraOld* j = FormAlteraOld;
    if (!j)
        return 0;
    plataforma::CursorEspera(true);
    const bool lido = LerTextosWifi(j, FirmwareAtual > 20, false);
    plataforma::CursorEspera(false);
    return lido ? 1 : 0;
}

bool LerBluetooth(TFormAlteraOld* j) {
    return LerEmPassadas({
        ItemTexto(43001, 8, 16, [j](const QString& t) { j->EditDescBluetooth->setText(t); }),
        ItemTexto(43011, 8, 16, [j](const QString& t) { j->EditSenhaBluetooth->setText(t); }),
        {true,
         [j] {
             uint8_t b[6] = {};
             if (!LerInput(39507, 3, b, sizeof b))
                 return false;
             const auto textos = alteracao::TextosMAC(b, ModeloSerie242(ModeloAtual));
             // EditMacBt is filled from index 1 to 6, while the texts are numbered from 0.
             for (int i = 0; i < 6; ++i)
                 j->EditMacBt[size_t(i + 1)]->setText(textos[size_t(i)]);
             return true;
         }},
    });
}

// Four independent reads: a failure leaves the fields of that part unchanged and the next part is
// still read. Only the last one, the DNS, clears LeituraOk.
void LerEnderecosWifiLumbra(TFormAlteraOld* j) {
    uint8_t b[12] = {};
    if (LerHolding(43111, 6, b, sizeof b)) {
        for (int endereco = 0; endereco < 3; ++endereco) {
            const auto o = alteracao::OctetosInvertidos(b + 4 * endereco);
            // Three addresses of four octets fill Edit[17] to Edit[28]. The third octet of the
            // second address, for example, goes to 17 + 4 * 1 + 2 = 23.
            for (int i = 0; i < 4; ++i)
                j->Edit[size_t(17 + 4 * endereco + i)]->setText(QString::number(o[size_t(i)]));
        }
        // Only the first of the three addresses is kept as the value read.
        j->IpWifiLido = QStringLiteral("%1.%2.%3.%4")
                            .arg(j->Edit[17]->text(), j->Edit[18]->text(), j->Edit[19]->text(), j->Edit[20]->text());
    }
    uint8_t m[6] = {};
    if (LerInput(39504, 3, m, sizeof m)) {
        const auto textos = alteracao::TextosMAC(m, false);
        for (int i = 0; i < 6; ++i)
            j->Edit[size_t(29 + i)]->setText(textos[size_t(i)]);
    }
    uint8_t o[2] = {};
    if (LerHolding(40007, 1, o, sizeof o)) {
        // Low byte, bit 0x20. With DHCP on, the box shows entry 0 and the twelve address edits are
        // disabled; the DNS edits, 35 to 38, are not affected.
        const bool dhcp = o[1] & 0x20;
        j->ComboBoxDHCPWifi->setCurrentIndex(dhcp ? 0 : 1);
        for (int i = 17; i <= 28; ++i)
            j->Edit[size_t(i)]->setEnabled(!dhcp);
        j->CheckBoxHabDNSWifi->setChecked(o[1] & 0x40);
    }
    uint8_t d[4] = {};
    if (LerHolding(43117, 2, d, sizeof d)) {
        const auto oc = alteracao::OctetosInvertidos(d);
        for (int i = 0; i < 4; ++i)
            j->Edit[size_t(35 + i)]->setText(QString::number(oc[size_t(i)]));
    } else {
        j->LeituraOk = 0;
    }
}

void LerDebounce(TFormAlteraOld* j) {
    const bool modelo = (ModeloAtual == 242 && FirmwareAtual >= 36) || (ModeloAtual == 176 && FirmwareAtual >= 81) ||
                        (ModeloAtual >= 243 && ModeloAtual <= 250);
    // Besides the model and firmware, the tab itself must be visible; otherwise nothing is
    // requested and DebounceLido remains false from the start of the reading.
    if (!modelo || !AbaVisivel(j->TabSheetES))
        return;
    uint8_t b[2] = {};
    if (LerHolding(40171, 1, b, sizeof b)) {
        j->EditDebounce->setText(QString::number(LerInt16BE(b)));
        // Set only after a successful read, so the flag tells a value from the device apart from
        // an edit that was not filled.
        j->DebounceLido = true;
    }
}

// Ticks the box only when all three fields match what CheckBoxVeskCloudClick fills in. It does not
// untick it, so the box must be cleared beforehand, as LerParametrosIot does for model 176 and the
// 242 series.
void ReconhecerNuvemFabricante(TFormAlteraOld* j) {
    if (j->EditURL->text() == HostNuvemFabricante() && j->EditPorta->text() == QStringLiteral("1883") &&
        j->EditTopico->text() == QStringLiteral("tago/data/post"))
        j->CheckBoxVeskCloud->setChecked(true);
}
