/*
 * Checks which address texts count as IPv4 loopback, and that ConectarTcp refuses an address
 * outside it. The second test points both sockets at the port of one real local listener, so that
 * the address alone explains why one attempt is refused and the other connects.
 */
#include "platform/Ambiente.h"
#include "support/AmbienteTeste.h"
#include "support/Espera.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

using namespace plataforma;

class AmbienteTest : public teste::TesteAmbiente {};

TEST_F(AmbienteTest, SoEnderecosIPv4DeLoopback) {
    const struct {
        const char* ip;
        bool loopback;
    } casos[] = {{"127.0.0.1", true},     {"127.5.6.7", true}, {" 127.0.0.2 ", true}, {"192.168.0.10", false},
                 {"10.0.0.1", false},     {"0.0.0.0", false},  {"::1", false},         {"localhost", false},
                 {"255.255.255.255", false}, {"", false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.ip);
        EXPECT_EQ(EnderecoLoopback(QString::fromLatin1(c.ip)), c.loopback);
    }
}

// The tests' guard: a register row holding a real network address is never contacted.
TEST_F(AmbienteTest, GuardaDosTestesRecusaDestinoForaDoLoopback) {
    QTcpServer servidor;
    ASSERT_TRUE(servidor.listen(QHostAddress(QHostAddress::LocalHost), 0));

    QTcpSocket fora;
    // A documentation address (TEST-NET-1): really reached, it would time out, not be refused.
    ConectarTcp(&fora, QStringLiteral("192.0.2.1"), servidor.serverPort());
    EXPECT_FALSE(fora.waitForConnected(teste::kPrazoEventoMs));
    EXPECT_EQ(fora.error(), QAbstractSocket::ConnectionRefusedError);
    // Passes by running out the wait, hence the short 50 ms.
    EXPECT_FALSE(servidor.waitForNewConnection(50));

    QTcpSocket local;
    ConectarTcp(&local, QStringLiteral("127.0.0.1"), servidor.serverPort());
    EXPECT_TRUE(local.waitForConnected(teste::kPrazoEventoMs));
    EXPECT_TRUE(servidor.waitForNewConnection(teste::kPrazoEventoMs));
}
