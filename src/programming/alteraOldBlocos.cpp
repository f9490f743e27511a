// The parameter window's certificates, IoT buffer erase and block retransmission.
#include "programming/alteraOld.h"

#include "core/Conexao.h"
#include "core/DispositivoAtual.h"
#include "core/Geral.h"
#include "core/Password.h"
#include "core/RegrasModelo.h"
#include "core/Requisicoes.h"
#include "core/Selecao.h"
#include "deviceview/EstadoDispositivo.h"
#include "platform/Dialogos.h"
#include "platform/Tempo.h"

#include <QFile>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QLabel>
#include <QTimer>

namespace {

constexpr int kMaiorCertificado = 2000;
constexpr int kCoilApagarComMemoria = 80;
constexpr int kCoilApagarTavik = 91;
constexpr int kCoilAplicar = 6;
constexpr int kEsperaApagarMs = 4000;
constexpr int kIntervaloBlocosMs = 4000;
constexpr int kRegistroFila = 43791;

uint8_t Cadastro() { return UnidadeCadastroAlteraOld(); }

// Models whose erase coil clears the IoT buffer together with the mass memory.
bool ApagaComMemoria(int modelo, int firmware) {
    // A Tavik-family model outside the list qualifies from firmware 60 on; with 59 it has the
    // other coil, kCoilApagarTavik.
    return Em(modelo, {176, 243, 244, 245, 248, 249}) || (ModeloFamiliaTavik(modelo) && firmware >= 60);
}

struct Certificado {
    const char* titulo;
    const char* filtro;
};
// Indexed directly by the button's Tag. The empty entry at 0 makes the rows start at 1.
const Certificado kCertificados[] = {
    {},
    {"Abrir arquivo de certificado CA1", "Certificado CA1 (*.pem)"},
    {"Abrir arquivo de certificado do cliente", "Certificado Cliente (*.crt)"},
    {"Abrir arquivo de chave privada", "Chave Privada (*.key)"},
};

// Restores the cursor before the message, since the callers have set the wait cursor by then and
// the user must answer the dialog.
void Aviso(TFormAlteraOld* j, const char* texto) {
    plataforma::CursorEspera(false);
    plataforma::Mensagem(j, QStringLiteral("AVISO"), QString::fromUtf8(texto), plataforma::Icone::Erro);
}

void EnviarCertificado(TFormAlteraOld* j, QPushButton* botao) {
    // A device write: never at the read-only level, never while another request waits.
    if (AcessoRestrito || RequisicaoEmAndamento())
        return;
    // The Tag must be 1, 2 or 3: it selects the dialog texts and is also the selector EnviarBloco
    // receives, so the table order and the transfer numbers are tied together.
    const int seletor = botao->property("Tag").toInt();
    const Certificado& c = kCertificados[seletor];
    const QString caminho = plataforma::Dialogos().AbrirArquivo(j, QString::fromUtf8(c.titulo), QString(),
                                                                QString::fromUtf8(c.filtro));
    if (caminho.isEmpty())
        return;
    plataforma::CursorEspera(true);
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        return Aviso(j, "Falha ao abrir o arquivo de certificado!");
    const qint64 tamanho = arquivo.size();
    // Checked before reading, so an oversized file is never loaded. Exactly 2000 bytes is still
    // accepted.
    if (tamanho > kMaiorCertificado)
        return Aviso(j, "Arquivo de certificado maior que o permitido de 2000 bytes!");
    // An empty file would send nothing, and the device would keep its old certificate.
    if (tamanho == 0)
        return Aviso(j, "Arquivo de certificado vazio!");
    QByteArray bytes = arquivo.read(tamanho);
    arquivo.close();
    // A short read would send a truncated certificate; the part already read is overwritten before
    // giving up.
    if (bytes.size() < tamanho) {
        bytes.fill('\0');
        return Aviso(j, "Falha ao ler o certificado!");
    }
    const int32_t r =
        EnviarBloco(seletor, reinterpret_cast<const uint8_t*>(bytes.constData()), static_cast<int>(bytes.size()));
    // The key material leaves memory with the transfer.
    bytes.fill('\0');
    if (r != 0)
        return Aviso(j, "Falha ao enviar o certificado!");
    plataforma::CursorEspera(false);
    plataforma::Mensagem(j, QStringLiteral("AVISO"), QStringLiteral("Certificado enviado com sucesso!"),
                         plataforma::Icone::Aviso);
}

} // namespace

void TFormAlteraOld::BBCertificadoCAClick() { EnviarCertificado(this, BBCertificadoCA); }
void TFormAlteraOld::BBCliente1Click() { EnviarCertificado(this, BBCliente1); }
void TFormAlteraOld::BBChavePrivadaClick() { EnviarCertificado(this, BBChavePrivada); }

void TFormAlteraOld::BitBtnApagarBufferClick() {
    // Model and firmware are taken once, before the question, so the coil written later matches
    // what the user was asked about.
    const int modelo = ModeloAtual, firmware = FirmwareAtual;
    const bool comMemoria = ApagaComMemoria(modelo, firmware);
    const bool tavikAntigo = ModeloFamiliaTavik(modelo) && firmware < 60;
    // A device write with a coil of its own only.
    if (AcessoRestrito || RequisicaoEmAndamento() || (!comMemoria && !tavikAntigo))
        return;
    // The change button stays off through the question and the erase, and comes back on whichever
    // answer is given.
    BitBtnAlterar->setEnabled(false);
    const QString pergunta =
        comMemoria ? QStringLiteral("Atenção! Esta ação irá apagar os dados armazenados no buffer IoT/Memória de Massa, "
                                    "deseja prosseguir?")
                   : QStringLiteral("Atenção! Esta ação irá apagar os dados armazenados no buffer IoT, deseja prosseguir?");
    if (plataforma::Mensagem(this, QStringLiteral("Atenção"), pergunta, plataforma::Icone::Aviso,
                             plataforma::BotaoSim | plataforma::BotaoNao) == plataforma::BotaoSim) {
        plataforma::CursorEspera(true);
        int32_t r;
        if (comMemoria) {
            r = EscreverCoil(Cadastro(), kCoilApagarComMemoria, 1);
            // This erase gets four seconds before the apply coil is written. The wait comes before
            // the result is looked at, so a failed write waits as well.
            plataforma::Esperar(kEsperaApagarMs);
        } else {
            r = EscreverCoil(Cadastro(), kCoilApagarTavik, 1);
        }
        if (r == kFeito) {
            // The apply coil follows only an accepted erase, and the reconnection only an accepted
            // apply. r ends up holding the last step tried, so success is reported only when both
            // writes succeeded.
            r = EscreverCoil(Cadastro(), kCoilAplicar, 1);
            if (r == kFeito)
                ReconectarSocket();
        }
        plataforma::CursorEspera(false);
        if (r == kFeito)
            plataforma::Mensagem(this, QStringLiteral("Atenção"), QStringLiteral("Buffer IoT apagado com sucesso!"),
                                 plataforma::Icone::Aviso);
        else
            plataforma::Mensagem(this, QStringLiteral("Erro"), QStringLiteral("Ocorreu um erro ao apagar o buffer IoT!"),
                                 plataforma::Icone::Erro);
    }
    BitBtnAlterar->setEnabled(true);
}

// Polling runs only while the block tab is in front.
void TFormAlteraOld::PageControl2Change() {
    if (PageControl2->currentWidget() == TabSheetBlocosRetrans && !TimerAtualizaBlocos->isActive())
        TimerAtualizaBlocos->start();
    else
        TimerAtualizaBlocos->stop();
    // Retransmission stays disabled on arrival until a reading shows an empty queue.
    BitBtnRetransmitir->setEnabled(false);
}

void TFormAlteraOld::TimerAtualizaBlocosTimer() {
    // Whatever interval the timer was started with, it ticks every 4 seconds from here on.
    TimerAtualizaBlocos->setInterval(kIntervaloBlocosMs);
    // The timer also ends itself here, which covers the reading state turning to kLeituraSair
    // without a tab change.
    if (PageControl2->currentWidget() != TabSheetBlocosRetrans || EstadoLeitura == kLeituraSair) {
        TimerAtualizaBlocos->stop();
        return;
    }
    // A tick while another request waits is skipped; the next one reads.
    if (RequisicaoEmAndamento())
        return;
    const int modelo = ModeloAtual, firmware = FirmwareAtual;
    const bool tavikAntigo = ModeloFamiliaTavik(modelo) && firmware < 60;
    // Interface 8 alone is not enough; the firmware must reach the model's minimum. Model 243
    // passes with 21 and fails with 20.
    const bool lora = InterfaceComunicacao == 8 &&
                      (((modelo == 243 || modelo == 248) && firmware >= 21) || ((modelo == 246 || modelo == 250) && firmware >= 14) ||
                       ((modelo == 245 || modelo == 249) && firmware >= 13));
    // The older Tavik firmware is tested first, so it wins over the interface test.
    const int registro = tavikAntigo ? 33931 : lora ? 39831 : 39731;
    uint8_t b[8] = {};
    if (LerInputRegisters(Cadastro(), registro, 4, b, sizeof b) < 0) {
        // Stopped before the message: the dialog waits for the user, and further ticks meanwhile
        // could stack up more of them. Polling resumes when a tab change starts the timer again.
        TimerAtualizaBlocos->stop();
        plataforma::Mensagem(this, QStringLiteral("AVISO"), QStringLiteral("Falha ao ler blocos disponíveis!"),
                             plataforma::Icone::Erro);
        return;
    }
    // Two layouts share the 8 bytes. Old Tavik firmware has a 16-bit queue in bytes 0-1 and the
    // available count in bytes 6-7; the others have a 32-bit queue in bytes 0-3 and the count in
    // bytes 4-5. There, 00 00 00 05 00 0C means 5 queued and 12 available.
    const uint32_t fila = tavikAntigo ? LerInt16BE(b) : static_cast<uint32_t>(b[0] << 24 | b[1] << 16 | b[2] << 8 | b[3]);
    const uint16_t disponiveis = LerInt16BE(tavikAntigo ? b + 6 : b + 4);
    if (fila == 0)
        BitBtnRetransmitir->setEnabled(true);
    LabelBlocosFila->setText(QStringLiteral("%1 Bloco(s) na fila de retransmissão").arg(fila));
    LabelBlocosDisponiveis->setText(QStringLiteral("%1 Bloco(s) disponíveis").arg(disponiveis));
}

void TFormAlteraOld::BitBtnRetransmitirClick() {
    if (AcessoRestrito || RequisicaoEmAndamento())
        return;
    const int quantidade = CSpinEditQtdBlocos->value();
    // Zero sends nothing. Other quantities go high byte first: 300 becomes 0x01 0x2C.
    if (quantidade != 0) {
        const uint8_t b[2] = {static_cast<uint8_t>(quantidade >> 8), static_cast<uint8_t>(quantidade & 0xFF)};
        EscreverRegisters(UnidadeAlteraOld(), kRegistroFila, 1, b);
    }
    // Disabled after the click, so a second request has to wait until the timer reads an empty
    // queue again.
    BitBtnRetransmitir->setEnabled(false);
}
