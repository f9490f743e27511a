// The client socket and the connect routines against the device simulator on loopback.
#include "core/Conexao.h"
#include "core/DispositivoAtual.h"
#include "core/Requisicoes.h"
#include "platform/Ambiente.h"
#include "platform/Estado.h"
#include "support/DispositivoTeste.h"
#include "support/AmbienteTeste.h"
#include "support/Espera.h"
#include "support/PortaRecusada.h"
#include "support/Simulador.h"
#include "support/TimeoutsTeste.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <gtest/gtest.h>
#include <poll.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace {

using teste::Falha;

class ConexaoTcp : public teste::TesteAmbiente {
protected:
    void SetUp() override {
        TesteAmbiente::SetUp();
        ASSERT_TRUE(sim_.Iniciar());
        sim_.AdicionarUnidade(1, 4242);
        plataforma::DefinirPortaModbus(sim_.Endereco(), sim_.Porta());
        teste::Atual()->IP = sim_.Endereco();
        AssinarAvisoConexao(&assinante_, [this](const QString& texto) { avisos_.append(texto); });
    }

    void TearDown() override {
        Conexao().ClientSocket->abort();
        sim_.Parar();
        TesteAmbiente::TearDown();
    }

    // The simulator counts a connection when its thread accepts it, a moment after ours is up.
    bool EsperarConexoes(int n) {
        teste::EsperarAte([this, n] { return sim_.Conexoes() >= n; });
        return sim_.Conexoes() == n;
    }

    teste::Simulador sim_;
    QStringList avisos_;
    QObject assinante_;   // the subscription ends with the fixture, before avisos_
};

TEST_F(ConexaoTcp, ConectaNaPortaDoEnderecoEAvisaConectado) {
    EXPECT_FALSE(SocketAtivo());
    ConectarDispositivo();
    EXPECT_TRUE(SocketAtivo());
    EXPECT_EQ(avisos_, QStringList{QStringLiteral("Conectado")});
    EXPECT_EQ(StatusConexao(), QStringLiteral("Conectado"));
    EXPECT_TRUE(EsperarConexoes(1));
    EXPECT_EQ(Conexao().ClientSocket->peerPort(), sim_.Porta());
    EXPECT_FALSE(Conexao().TimeoutDOREZ->isActive());
}

TEST_F(ConexaoTcp, EnderecoSemNinguemFicaDesconectadoAposTresPassagens) {
    // A loopback port nobody listens on.
    teste::PortaRecusada recusada;
    const quint16 porta = recusada.Porta();
    ASSERT_NE(porta, 0);
    teste::Atual()->IP = QStringLiteral("127.0.0.1");
    plataforma::DefinirPortaModbus(IPAtual, porta);
    ConectarDispositivo();
    EXPECT_FALSE(SocketAtivo());
    EXPECT_EQ(StatusConexao(), QStringLiteral("Desconectado"));
    EXPECT_FALSE(avisos_.contains(QStringLiteral("Conectado")));
    EXPECT_GE(avisos_.count(QStringLiteral("Desconectado")), 3);   // one per pass at least

    // The next request cannot be sent: its wait ends by the time-out, -2.
    uint8_t b[2];
    EXPECT_EQ(ReqLerHoldingRegisters(1, 40001, 1, b, 2), -2);
    EXPECT_EQ(StatusConexao(), QStringLiteral("Desconectado"));
}

TEST_F(ConexaoTcp, PrimeiroTimeoutPassaPara1300DeVez) {
    // The device is silent on purpose to the requests it leaves unanswered, whose time-outs
    // are short (below 1300, and long enough that a loaded machine never has it run out
    // before the wait has armed its timer); the last one it answers, within the program's own.
    constexpr int kCurto = 1000;
    teste::TimeoutsCurtosSemResposta({&sim_}, kCurto);
    ConectarDispositivo();
    ASSERT_TRUE(SocketAtivo());
    TConexao& c = Conexao();
    EXPECT_EQ(c.IntervaloTimeout, 1000);
    EXPECT_EQ(c.TimeoutDOREZ->timerType(), Qt::PreciseTimer);

    // The file-record wait has its own 5000 ms; timing out there counts as the first time-out.
    // (Each silence lasts until cleared: one armed for a single request may be spent before
    // the program asks how long to wait for it.)
    sim_.DefinirFalha(Falha::Silencio, 0, -1, 20);
    uint8_t b[8];
    EXPECT_EQ(ReqLerFileRecord(1, 1, 0, 2, b, sizeof b), -2);
    EXPECT_EQ(c.IntervaloTimeout, 1300);

    sim_.DefinirFalha(Falha::Silencio, 0, -1, 3);
    EXPECT_EQ(ReqLerHoldingRegisters(1, 40001, 1, b, 2), -2);
    sim_.LimparFalha();
    EXPECT_EQ(c.IntervaloTimeout, 1300);
    // Armed short: for what was left of the short time-out after the wait's first moments on
    // the socket's descriptor.
    EXPECT_GT(c.TimeoutDOREZ->interval(), 0);
    EXPECT_LE(c.TimeoutDOREZ->interval(), kCurto);
    EXPECT_FALSE(c.TimeoutDOREZ->isActive());
    // A time-out on an open socket only ends the wait.
    EXPECT_TRUE(SocketAtivo());
    EXPECT_EQ(avisos_, QStringList{QStringLiteral("Conectado")});
    EXPECT_EQ(ReqLerHoldingRegisters(1, 40001, 1, b, 2), 1);

    // Back to 1000 only when the program's state is reset.
    plataforma::ResetarEstado();
    EXPECT_EQ(c.IntervaloTimeout, 1000);
}

TEST_F(ConexaoTcp, TimeoutComSocketFechadoAvisaDesconectado) {
    ConectarDispositivo();
    Conexao().ClientSocket->abort();
    avisos_.clear();
    uint8_t b[2];
    EXPECT_EQ(ReqLerHoldingRegisters(1, 40001, 1, b, 2), -2);
    EXPECT_EQ(avisos_, QStringList{QStringLiteral("Desconectado")});
    EXPECT_EQ(sim_.QuantidadeRequisicoes(), 0);
}

TEST_F(ConexaoTcp, DesconectarMantemModelos242E247) {
    ConectarDispositivo();
    for (int modelo : {242, 247}) {
        teste::Atual()->Modelo = modelo;
        DesconectarDispositivo();
        EXPECT_TRUE(SocketAtivo()) << modelo;
    }
    teste::Atual()->Modelo = 147;
    DesconectarDispositivo();
    EXPECT_FALSE(SocketAtivo());
}

// A device whose reply reaches us in two pieces: the read event must wait for the whole
// frame (header + MBAP length), not take the first piece as the reply.
TEST_F(ConexaoTcp, RespostaEmDoisPedacosELidaInteira) {
    QTcpServer dispositivo;
    ASSERT_TRUE(dispositivo.listen(QHostAddress(QStringLiteral("127.0.0.1")), 0));
    const QByteArray resposta = QByteArray::fromHex("000000000009 01 03 06 0A0B0C0D0E0F");
    QObject::connect(&dispositivo, &QTcpServer::newConnection, [&] {
        QTcpSocket* par = dispositivo.nextPendingConnection();
        QObject::connect(par, &QTcpSocket::readyRead, par, [par, resposta] {
            if (par->bytesAvailable() < 12)
                return;
            par->readAll();
            par->write(resposta.left(7));
            par->flush();
            QTimer::singleShot(40, par, [par, resposta] { par->write(resposta.mid(7)); });
        });
    });
    teste::Atual()->IP = QStringLiteral("127.0.0.1");
    plataforma::DefinirPortaModbus(IPAtual, dispositivo.serverPort());
    ConectarDispositivo();
    ASSERT_TRUE(SocketAtivo());
    uint8_t b[6] = {};
    EXPECT_EQ(ReqLerHoldingRegisters(1, 40001, 3, b, sizeof b), 3);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(b), 6), QByteArray::fromHex("0A0B0C0D0E0F"));
}

// The device resets the connection while the program processes no events: the next request
// finds out when it sends, ends as a dropped connection does, and the wrapper connects again.
TEST_F(ConexaoTcp, ConexaoReiniciadaFalhaNoEnvioEOWrapperReconecta) {
    ConectarDispositivo();
    ASSERT_TRUE(EsperarConexoes(1));
    sim_.DefinirHolding(1, 40002, 0x5A5A);
    sim_.ReiniciarConexoes();
    // The reset has reached our end (seen without running the socket's events).
    pollfd pf{static_cast<int>(Conexao().ClientSocket->socketDescriptor()), POLLIN, 0};
    ASSERT_EQ(poll(&pf, 1, teste::kPrazoEventoMs), 1);
    ASSERT_TRUE(SocketAtivo());
    avisos_.clear();

    uint8_t b[2] = {};
    EXPECT_EQ(ReqLerHoldingRegisters(1, 40002, 1, b, 2), -2);
    EXPECT_FALSE(SocketAtivo());
    EXPECT_EQ(StatusConexao(), QStringLiteral("Desconectado"));
    EXPECT_TRUE(avisos_.contains(QStringLiteral("Desconectado")));
    EXPECT_EQ(sim_.QuantidadeRequisicoes(), 0);
    // As when the socket reports its error just before the wait: the attempt ends as its
    // time-out would, without waiting it out.
    EXPECT_EQ(Conexao().IntervaloTimeout, 1300);

    EXPECT_EQ(LerHoldingRegisters(1, 40002, 1, b, 2), 1);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(b), 2), QByteArray::fromHex("5A5A"));
    EXPECT_TRUE(EsperarConexoes(2));
    EXPECT_EQ(sim_.QuantidadeRequisicoes(), 1);
}

// A device that stops reading: once the kernel takes no more, frames wait in the socket and
// leave, whole and in order, when the device reads again; so do frames sent while the socket
// still queues, even when the kernel would take them at once.
TEST_F(ConexaoTcp, QuadrosQueOKernelNaoAceitaSaemDepoisInteirosENaOrdem) {
    // A small receive buffer, set before listening so the connection starts with it, fills
    // after a few frames.
    const int escuta = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(escuta, 0);
    const int pequeno = 4096;
    ASSERT_EQ(setsockopt(escuta, SOL_SOCKET, SO_RCVBUF, &pequeno, sizeof pequeno), 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(escuta, reinterpret_cast<sockaddr*>(&local), sizeof local), 0);
    ASSERT_EQ(listen(escuta, 1), 0);
    QTcpServer dispositivo;
    ASSERT_TRUE(dispositivo.setSocketDescriptor(escuta));
    teste::Atual()->IP = QStringLiteral("127.0.0.1");
    plataforma::DefinirPortaModbus(IPAtual, dispositivo.serverPort());
    ConectarDispositivo();
    ASSERT_TRUE(SocketAtivo());
    ASSERT_TRUE(dispositivo.hasPendingConnections() || dispositivo.waitForNewConnection(teste::kPrazoEventoMs));
    QTcpSocket* par = dispositivo.nextPendingConnection();
    ASSERT_NE(par, nullptr);

    const auto quadro = [](int i) {
        uint8_t dados[200];
        for (int k = 0; k < 200; ++k)
            dados[k] = static_cast<uint8_t>(i * 7 + k);
        return QuadroEscreverRegisters(1, 40001 + i % 1000, 100, dados);
    };
    QByteArray esperado;
    int i = 0;
    const auto enviar = [&] {
        const QByteArray q = quadro(i++);
        esperado += q;
        return EnviarQuadro(q) == q.size();
    };
    // Nothing runs the device's events meanwhile, so it reads nothing.
    while (i < 100000 && Conexao().ClientSocket->bytesToWrite() == 0)
        ASSERT_TRUE(enviar()) << i;
    ASSERT_GT(Conexao().ClientSocket->bytesToWrite(), 0) << "the kernel never refused a frame";

    // The device reads what reached it while the program's events (and with them the socket's
    // own sending of its queue) do not run: the kernel has room again, the socket still queues.
    QByteArray recebido;
    while (par->waitForReadyRead(100))
        recebido += par->readAll();
    ASSERT_GT(Conexao().ClientSocket->bytesToWrite(), 0);
    for (int k = 0; k < 3; ++k)
        ASSERT_TRUE(enviar());

    teste::EsperarAte([&] {
        recebido += par->readAll();
        return recebido.size() >= esperado.size();
    });
    EXPECT_EQ(recebido.size(), esperado.size());
    EXPECT_TRUE(recebido == esperado);
    EXPECT_TRUE(SocketAtivo());
}

TEST_F(ConexaoTcp, ReconectarAbreNovaConexao) {
    ConectarDispositivo();
    ASSERT_TRUE(EsperarConexoes(1));
    EXPECT_EQ(ReconectarSocket(), 0);
    EXPECT_TRUE(SocketAtivo());
    EXPECT_TRUE(EsperarConexoes(2));
    uint8_t b[2];
    EXPECT_EQ(ReqLerHoldingRegisters(1, 40001, 1, b, 2), 1);
}

} // namespace
