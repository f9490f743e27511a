// The parameter window's certificates, IoT buffer erase and block retransmission against the
// device simulator on loopback.
#include "programming/AlteraOldTeste.h"

#include "deviceview/EstadoDispositivo.h"
#include "platform/Tempo.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <vector>

namespace {

using namespace alteraold_teste;

// Exercises three actions of the parameter window that go beyond plain parameter writes: sending a
// certificate file, erasing the IoT buffer and queueing blocks for retransmission. A test prepares
// a simulated device, queues the answers to the dialogs it expects, and then presses the button or
// calls its handler, so the answers must be in place before the press. The results are read from
// the requests the simulator recorded, the dialogs shown and the pauses taken. The loops over
// cases drop the former device before preparing the next.
class Blocos : public AlteraOld {
protected:
    void SetUp() override {
        AlteraOld::SetUp();
        pausas_.Iniciar();
    }
    // Reusing a name replaces the earlier file, since WriteOnly truncates it. The QFile closes on
    // return, so the content is flushed before the caller uses the path.
    QString Arquivo(const char* nome, int tamanho) {
        const QString caminho = pasta_.filePath(QString::fromLatin1(nome));
        QFile f(caminho);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        QByteArray b(tamanho, '\0');
        // Letters repeating every 26 bytes make a lost or misplaced piece visible in the
        // comparison; a size of 0 leaves the file empty.
        for (int i = 0; i < tamanho; ++i)
            b[i] = char('A' + i % 26);
        f.write(b);
        return caminho;
    }
    // Coils in the order sent, 1-based: address 5 is coil 6. Consecutive repeats count once, so
    // requests for 80, 80, 6 give {80, 6} and a retry does not change the result.
    static std::vector<int> Coils(const Simulador& sim) {
        std::vector<int> c;
        for (const auto& q : De(sim, 5))
            if (c.empty() || c.back() != q.endereco + 1)
                c.push_back(q.endereco + 1);
        return c;
    }
    QTemporaryDir pasta_;
    PausasComando pausas_;
};

TEST_F(Blocos, CertificadosAteDoisMilBytes) {
    auto& sim = Preparar(243, 0, 30);
    struct Caso {
        QPushButton* botao;
        int seletor;
        int tamanho;
        const char* mensagem;
        const char* filtro;
    };
    // The sizes sit on the limits: 2000 bytes still pass, 2001 are refused, and so are 0. Each
    // case has its own selector, so a block received in one cannot be mistaken for that of
    // another.
    const Caso casos[] = {
        {FormAlteraOld->BBCertificadoCA, 1, 2000, "Certificado enviado com sucesso!", "Certificado CA1 (*.pem)"},
        {FormAlteraOld->BBCliente1, 2, 2001, "Arquivo de certificado maior que o permitido de 2000 bytes!",
         "Certificado Cliente (*.crt)"},
        // An empty file would change nothing on the device: refused, never reported as sent.
        {FormAlteraOld->BBChavePrivada, 3, 0, "Arquivo de certificado vazio!", "Chave Privada (*.key)"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.seletor);
        sim.LimparRequisicoes();
        dialogos_.EsperarArquivo(Arquivo("certificado", c.tamanho));
        dialogos_.EsperarMensagem(plataforma::BotaoOk, QString::fromUtf8(c.mensagem));
        c.botao->click();
        EXPECT_EQ(dialogos_.Pendentes(), 0);
        // The file dialog comes before the message, so its filter is in the last entry but one.
        EXPECT_EQ(dialogos_.Mostrados()[dialogos_.Mostrados().size() - 2].texto, QString::fromUtf8(c.filtro));
        // Sent whole when it fits; refused: not a frame.
        QFile f(pasta_.filePath(QStringLiteral("certificado")));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const bool enviado = c.tamanho == 2000;
        EXPECT_EQ(sim.BlocoRecebido(uint8_t(c.seletor)), enviado ? f.readAll() : QByteArray());
        if (!enviado) {
            EXPECT_EQ(sim.QuantidadeRequisicoes(), 0);
            EXPECT_EQ(dialogos_.Mostrados().last().icone, plataforma::Icone::Erro);
        }
    }
    // Cancelled: nothing else.
    dialogos_.EsperarArquivo(QString());
    FormAlteraOld->BBCertificadoCAClick();
    EXPECT_EQ(dialogos_.Pendentes(), 0);
    // The read-only level sends nothing and asks for no file.
    AcessoRestrito = 1;
    const int mostrados = int(dialogos_.Mostrados().size());
    FormAlteraOld->BBChavePrivadaClick();
    EXPECT_EQ(int(dialogos_.Mostrados().size()), mostrados);
}

TEST_F(Blocos, ApagarBufferPorFirmware) {
    struct Caso {
        int firmware;
        const char* pergunta;
        std::vector<int> coils;
        std::vector<int> pausas;
    };
    // From firmware 60 the question also names the mass memory, the erase coil is 80 instead of
    // 91, and a pause of 4000 ms is expected. Both firmwares end with coil 6.
    const Caso casos[] = {
        {59, "apagar os dados armazenados no buffer IoT, deseja prosseguir?", {91, 6}, {}},
        {60, "buffer IoT/Memória de Massa, deseja prosseguir?", {80, 6}, {4000}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.firmware);
        // An ASSERT that fails inside a helper returns from the helper alone; this wrapper makes
        // it end the test.
        ASSERT_NO_FATAL_FAILURE(LimparEntreCasos({}, kFecharSocket | kEsvaziarCadastro));
        simuladores_.clear();
        auto& sim = Preparar(242, 0, c.firmware);
        // Cleared after Preparar, so that the comparison sees just the pauses of the erase.
        pausas_.ms.clear();
        const int conexoes = Conexoes(sim, 1);
        dialogos_.EsperarMensagem(plataforma::BotaoSim, QString::fromUtf8(c.pergunta));
        dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Buffer IoT apagado com sucesso!"));
        FormAlteraOld->BitBtnApagarBufferClick();
        EXPECT_EQ(dialogos_.Pendentes(), 0);
        EXPECT_EQ(Coils(sim), c.coils);
        EXPECT_EQ(pausas_.ms, c.pausas);
        // Exactly one new connection: the window reconnects after coil 6.
        EXPECT_EQ(Conexoes(sim, conexoes + 1), conexoes + 1);
        EXPECT_TRUE(FormAlteraOld->BitBtnAlterar->isEnabled());
    }
    // A refused erase coil: no coil 6 (and so no reconnection of the erase's own).
    auto& sim = *simuladores_.back();
    sim.LimparRequisicoes();
    sim.DefinirFalhaNoEndereco(Falha::Excecao, 2, -1, 5, 80);
    dialogos_.EsperarMensagem(plataforma::BotaoSim);
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Ocorreu um erro ao apagar o buffer IoT!"));
    FormAlteraOld->BitBtnApagarBufferClick();
    EXPECT_EQ(dialogos_.Pendentes(), 0);
    EXPECT_EQ(Coils(sim), (std::vector<int>{80}));
    // "Não": nothing sent.
    sim.LimparRequisicoes();
    dialogos_.EsperarMensagem(plataforma::BotaoNao);
    FormAlteraOld->BitBtnApagarBufferClick();
    EXPECT_EQ(sim.QuantidadeRequisicoes(), 0);
}

TEST_F(Blocos, ApagarBufferSemBobinaOuSemAcesso) {
    auto& sim = Preparar(246, 0, 30);
    Abrir();
    EXPECT_FALSE(FormAlteraOld->BitBtnApagarBuffer->isEnabled());
    // Calling the handler directly gets past the disabled button, so this checks that the handler
    // itself refuses before asking anything.
    FormAlteraOld->BitBtnApagarBufferClick();
    EXPECT_TRUE(dialogos_.Mostrados().isEmpty());
    FormAlteraOld->hide();
    ASSERT_NO_FATAL_FAILURE(LimparEntreCasos({}, kFecharSocket | kEsvaziarCadastro));
    simuladores_.clear();
    auto& outro = Preparar(243, 0, 30);
    AcessoRestrito = 1;
    FormAlteraOld->BitBtnApagarBufferClick();
    EXPECT_TRUE(dialogos_.Mostrados().isEmpty());
    EXPECT_TRUE(De(outro, 5).isEmpty());
    (void)sim;
}

TEST_F(Blocos, ContadoresEFilaDeRetransmissao) {
    struct Caso {
        int modelo, firmware, interface;
        int registro;
        const char* bytes;
        const char* fila;
        const char* disponiveis;
    };
    // Firmware 21 moves the counters of model 243 from 39731 to 39831; model 242 on interface 4
    // has them at 33931. In the 243 bytes the queue takes two registers, high word first:
    // 0x00011170 is 70000, and the 5 is in the third. In the 242 bytes 0x012C is a queue of 300
    // and the 7 is in the fourth register.
    const Caso casos[] = {
        {243, 21, 8, 39831, "0001117000050000", "70000", "5"},
        {243, 20, 8, 39731, "0001117000050000", "70000", "5"},
        {242, 59, 4, 33931, "012c000000000007", "300", "7"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.registro * 1000 + c.firmware);
        ASSERT_NO_FATAL_FAILURE(LimparEntreCasos({}, kFecharSocket | kEsvaziarCadastro));
        simuladores_.clear();
        auto& sim = Preparar(c.modelo, 0, c.firmware);
        InterfaceComunicacao = c.interface;
        sim.DefinirInputBytes(kUnidade, c.registro, Hex(c.bytes));
        // Another page is selected first, because the tab widget signals a change of page just
        // when the index really changes, and that change is what starts the timer.
        FormAlteraOld->PageControl2->setCurrentWidget(FormAlteraOld->TabSheetMqtt);
        // A value other than 4000, so that the check below proves the tick sets the interval.
        FormAlteraOld->TimerAtualizaBlocos->setInterval(100);
        FormAlteraOld->PageControl2->setCurrentWidget(FormAlteraOld->TabSheetBlocosRetrans);
        EXPECT_TRUE(FormAlteraOld->TimerAtualizaBlocos->isActive());
        EXPECT_FALSE(FormAlteraOld->BitBtnRetransmitir->isEnabled());
        // Runs the tick by hand instead of waiting for the timer.
        FormAlteraOld->TimerAtualizaBlocosTimer();
        EXPECT_EQ(FormAlteraOld->TimerAtualizaBlocos->interval(), 4000);
        EXPECT_EQ(FormAlteraOld->LabelBlocosFila->text(),
                  QString::fromUtf8(c.fila) + QStringLiteral(" Bloco(s) na fila de retransmissão"));
        EXPECT_EQ(FormAlteraOld->LabelBlocosDisponiveis->text(),
                  QString::fromUtf8(c.disponiveis) + QStringLiteral(" Bloco(s) disponíveis"));
        // With blocks still in the queue no further retransmission can be asked for.
        EXPECT_FALSE(FormAlteraOld->BitBtnRetransmitir->isEnabled());
    }
    // An empty queue enables the button; 300 blocks go to 43791; leaving the page stops the
    // timer.
    auto& sim = *simuladores_.back();
    // Clears the first register alone, so the queue becomes 0. InterfaceComunicacao is still 4
    // from the last case, which keeps the reading at 33931.
    sim.DefinirInputBytes(kUnidade, 33931, Hex("0000"));
    FormAlteraOld->TimerAtualizaBlocosTimer();
    EXPECT_TRUE(FormAlteraOld->BitBtnRetransmitir->isEnabled());
    sim.LimparRequisicoes();
    FormAlteraOld->CSpinEditQtdBlocos->setValue(300);
    FormAlteraOld->BitBtnRetransmitirClick();
    const auto escritas = Escritas(sim);
    ASSERT_EQ(escritas.keys(), (QList<int>{43791}));
    EXPECT_EQ(escritas.value(43791).toHex(), QByteArray("012c"));
    // Disabled again by the press, without waiting for the next reading of the queue.
    EXPECT_FALSE(FormAlteraOld->BitBtnRetransmitir->isEnabled());
    FormAlteraOld->PageControl2->setCurrentWidget(FormAlteraOld->TabSheetMqtt);
    EXPECT_FALSE(FormAlteraOld->TimerAtualizaBlocos->isActive());
    // The read-only level queues nothing; a failed read stops the timer with its message.
    sim.LimparRequisicoes();
    AcessoRestrito = 1;
    FormAlteraOld->BitBtnRetransmitirClick();
    EXPECT_EQ(sim.QuantidadeRequisicoes(), 0);
    // Entering the page again restarts the timer stopped above; without this the final check would
    // pass even if the failed read stopped nothing.
    FormAlteraOld->PageControl2->setCurrentWidget(FormAlteraOld->TabSheetBlocosRetrans);
    // Set for function 4 at no particular address, so the reading of the counters fails wherever
    // the model keeps them.
    sim.DefinirFalha(Falha::Excecao, 2, -1, 4);
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Falha ao ler blocos disponíveis!"));
    FormAlteraOld->TimerAtualizaBlocosTimer();
    EXPECT_EQ(dialogos_.Pendentes(), 0);
    EXPECT_FALSE(FormAlteraOld->TimerAtualizaBlocos->isActive());
}

} // namespace
