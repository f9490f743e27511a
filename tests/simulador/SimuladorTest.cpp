// The device simulator driven by a plain socket: reply bytes of every function, broadcasts,
// serial-addressed requests, block transfer, framing, connections, the request log and every
// fault mode.
#include "simulador/ClienteBruto.h"
#include "support/AmbienteTeste.h"
#include "support/ComandoSimulador.h"
#include "support/DispositivoSimulado.h"
#include "support/Simulador.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTimer>

using namespace teste;

namespace {

// Checks a simulated Modbus TCP device mostly through exact bytes: a fixture starts it with two
// units, a test sets its memory or arms a fault, then sends raw frames and compares replies,
// memory and log. Requests on one connection are answered in order unless a fault says otherwise,
// so a missing reply is shown by the next request's reply arriving first, or by waiting on the log
// and then finding silence. Faults are armed before the request they hit and are mostly counted,
// so many tests end with a normal exchange to show that the fault is used up. The test of the
// erase coils needs no socket: it loads example maps into a device and hands it frames directly.
struct Caso {
    const char* nome;
    QByteArray pedido;
    QByteArray resposta;
};

// Serial numbers travel as four bytes, most significant first: 2000 (0x7D0) becomes 00 00 07 D0,
// the bytes that the replies to serial-addressed requests repeat.
QByteArray Serie(uint32_t s) {
    QByteArray b;
    for (int i = 3; i >= 0; --i)
        b.append(static_cast<char>((s >> (8 * i)) & 0xFF));
    return b;
}

// Chunks of a block transfer as the program sends them: the first carries the block's
// header and restarts the device's buffer, each at most 200 data bytes.
QList<QByteArray> Pedacos(uint8_t seletor, const QByteArray& dados) {
    // Empty data gives an empty list, since the loop never starts; a caller that indexes the first
    // chunk must pass at least one byte.
    QList<QByteArray> quadros;
    const int n = static_cast<int>(dados.size());
    // The 12 are the header bytes that follow the length byte in the first chunk: F1 F1 01 00, the
    // four-byte rounded size, the selector, a zero and the two-byte data size. For 450 data bytes
    // the total is 462.
    const int total = n + 12;
    // Rounds the size up to a multiple of four and adds four: 450 gives 453 / 4 = 113, then 452,
    // then 456. The integer division has to come before the multiplication.
    const int arredondado = (n + 3) / 4 * 4 + 4;
    for (int enviado = 0; enviado < n;) {
        // The last chunk takes what is left, so 450 bytes go out as 200, 200 and 50.
        const int pedaco = std::min(n - enviado, 200);
        QByteArray corpo;
        corpo.append(static_cast<char>(seletor));
        if (enviado == 0) {
            corpo.append(static_cast<char>(total >> 8)).append(static_cast<char>(total & 0xFF));
            // The length byte counts the header too, so a full first chunk says 212. It fits one
            // byte because chunks stop at 200 data bytes.
            corpo.append(static_cast<char>(pedaco + 12));
            corpo.append(Hex("F1 F1 01 00"));
            for (int i = 0; i < 4; ++i)
                corpo.append(static_cast<char>((arredondado >> (8 * i)) & 0xFF));
            // Byte order changes inside this header: the total above goes high byte first, while
            // the rounded size and this data size go low byte first.
            corpo.append(static_cast<char>(seletor)).append('\0');
            corpo.append(static_cast<char>(n & 0xFF)).append(static_cast<char>(n >> 8));
        } else {
            // Later chunks carry zeros where the first has the total, and their length byte counts
            // data alone.
            corpo.append(2, '\0').append(static_cast<char>(pedaco));
        }
        corpo.append(dados.mid(enviado, pedaco));
        quadros.append(Quadro(0, 0x7B, corpo));
        enviado += pedaco;
    }
    return quadros;
}

// The cast to char keeps the low eight bits, so long sequences wrap: with a start of 3, index 253
// gives 0 again. Different starts make blocks that can't be mistaken for one another.
QByteArray Sequencia(int n, int inicio = 0) {
    QByteArray b;
    for (int i = 0; i < n; ++i)
        b.append(static_cast<char>(inicio + i));
    return b;
}

} // namespace

class SimuladorTeste : public TesteAmbiente {
protected:
    // Units are added before the start, and the port is read only after it, because the connection
    // needs the port the running simulator reports. Serials 1000 and 2000 are what the
    // serial-addressed tests look up.
    void SetUp() override {
        TesteAmbiente::SetUp();
        sim_.AdicionarUnidade(1, 1000);
        sim_.AdicionarUnidade(7, 2000);
        ASSERT_TRUE(sim_.Iniciar());
        ASSERT_NE(sim_.Porta(), 0);
        ASSERT_TRUE(cliente_.Conectar(sim_.Endereco(), sim_.Porta()));
    }

    // abort() closes at once and drops whatever was still buffered, so bytes left by a cut or held
    // reply can't be read as the start of the next one. The simulator keeps its memory, log and
    // armed fault across this.
    void Reconectar() {
        cliente_.Socket().abort();
        ASSERT_TRUE(cliente_.Conectar(sim_.Endereco(), sim_.Porta()));
    }

    // Declared before the client on purpose of order: members are destroyed in reverse, so the
    // client's socket goes away while the simulator still exists.
    Simulador sim_;
    ClienteBruto cliente_;
};

// Addresses on the wire start at 0 while the setters take the map's numbers, so address 0 is
// 40001, 30001 or 10001 depending on the function. Discrete inputs are packed from the low bit up:
// 1, 3 and 9 set make 05 01 for a read of ten.
TEST_F(SimuladorTeste, FuncoesPadraoEMaker0x64) {
    sim_.DefinirHolding(1, 40001, 0x1234);
    sim_.DefinirHolding(1, 40002, 0xABCD);
    sim_.DefinirInput(1, 30001, 0x0102);
    sim_.DefinirInput(1, 30002, 0x0304);
    sim_.DefinirDiscreta(1, 10001, true);
    sim_.DefinirDiscreta(1, 10003, true);
    sim_.DefinirDiscreta(1, 10009, true);
    sim_.DefinirStatusExcecao(1, 0x5A);
    sim_.DefinirSlaveId(1, Hex("01 FF 02 03"));
    sim_.DefinirRegistroArquivo(1, 4, 10, Hex("11 22 33 44"));
    // Thirty bytes hold ten registers of 0x64, which are three bytes wide here. Reading from
    // register 2 therefore starts at byte 6, and reading two from register 9 gives 1B 1C 1D and
    // then three zeros.
    sim_.DefinirBloco(1, 2, 3, Sequencia(30));

    QByteArray muitos = Hex("00 00 00 7C F8");   // 124 registers: one too many for function 16
    // 124 registers of two bytes are 248, which is the F8 already in the body. The byte count
    // agrees with the data, so the quantity alone is what gets the request refused.
    muitos.append(248, '\x01');

    // In the 0x64 replies the two-byte count leaves out the reference byte after it: with the
    // header it is 5 + 9 = 14 (0E), without it 6. Among the refusals, a bad quantity or value
    // gives code 3, an address past the map or a wrong reference type code 2, and an unknown
    // function code 1.
    const Caso casos[] = {
        {"3", Hex("00 00 00 00 00 06 01 03 00 00 00 02"), Hex("00 00 00 00 00 07 01 03 04 12 34 AB CD")},
        {"4 tem mapa proprio", Hex("00 00 00 00 00 06 01 04 00 00 00 02"),
         Hex("00 00 00 00 00 07 01 04 04 01 02 03 04")},
        {"3 nunca definido le 0", Hex("00 00 00 00 00 06 01 03 00 64 00 01"), Hex("00 00 00 00 00 05 01 03 02 00 00")},
        {"2", Hex("00 00 00 00 00 06 01 02 00 00 00 0A"), Hex("00 00 00 00 00 05 01 02 02 05 01")},
        {"2 cinco entradas", Hex("00 00 00 00 00 06 01 02 00 00 00 05"), Hex("00 00 00 00 00 04 01 02 01 05")},
        {"7", Hex("00 00 00 00 00 02 01 07"), Hex("00 00 00 00 00 03 01 07 5A")},
        {"17", Hex("00 00 00 00 00 02 01 11"), Hex("00 00 00 00 00 07 01 11 04 01 FF 02 03")},
        {"20", Hex("00 00 00 00 00 0A 01 14 07 06 00 04 00 0A 00 02"),
         Hex("00 00 00 00 00 09 01 14 06 05 06 11 22 33 44")},
        {"20 registro nunca definido", Hex("00 00 00 00 00 0A 01 14 07 06 00 04 00 14 00 01"),
         Hex("00 00 00 00 00 07 01 14 04 03 06 00 00")},
        {"0x64 com cabecalho", Hex("00 00 00 00 00 0A 01 64 07 02 03 00 02 00 00 03"),
         Hex("00 00 00 00 00 13 01 64 00 0E 02 00 00 00 00 00 06 07 08 09 0A 0B 0C 0D 0E")},
        {"0x64 sem cabecalho alem do bloco", Hex("00 00 00 00 00 0A 01 64 07 02 03 00 09 01 00 02"),
         Hex("00 00 00 00 00 0B 01 64 00 06 02 1B 1C 1D 00 00 00")},
        {"transacao ecoada", Hex("12 34 00 00 00 06 01 03 00 01 00 01"), Hex("12 34 00 00 00 05 01 03 02 AB CD")},
        {"funcao ilegal", Hex("00 00 00 00 00 06 01 01 00 00 00 01"), Hex("00 00 00 00 00 03 01 81 01")},
        {"3 quantidade 0", Hex("00 00 00 00 00 06 01 03 00 00 00 00"), Hex("00 00 00 00 00 03 01 83 03")},
        {"4 quantidade 126", Hex("00 00 00 00 00 06 01 04 00 00 00 7E"), Hex("00 00 00 00 00 03 01 84 03")},
        {"3 alem do fim do mapa", Hex("00 00 00 00 00 06 01 03 FF FF 00 02"), Hex("00 00 00 00 00 03 01 83 02")},
        {"16 com 124 registros", Quadro(1, 16, muitos), Hex("00 00 00 00 00 03 01 90 03")},
        {"20 tipo de referencia errado", Hex("00 00 00 00 00 0A 01 14 07 05 00 04 00 0A 00 02"),
         Hex("00 00 00 00 00 03 01 94 02")},
        {"5 valor invalido", Hex("00 00 00 00 00 06 01 05 00 02 12 34"), Hex("00 00 00 00 00 03 01 85 03")},
    };
    // Compared as spaced hexadecimal so that a failure prints both frames readably; the case name
    // tells which row failed.
    for (const Caso& c : casos)
        EXPECT_EQ(cliente_.Trocar(c.pedido).toHex(' '), c.resposta.toHex(' ')) << c.nome;

    // Writes are echoed and land in the maps.
    const Caso escritas[] = {
        {"5", Hex("00 00 00 00 00 06 01 05 00 02 FF 00"), Hex("00 00 00 00 00 06 01 05 00 02 FF 00")},
        {"6", Hex("00 00 00 00 00 06 01 06 00 09 01 02"), Hex("00 00 00 00 00 06 01 06 00 09 01 02")},
        {"16", Hex("00 00 00 00 00 0B 01 10 00 13 00 02 04 AA AA BB BB"), Hex("00 00 00 00 00 06 01 10 00 13 00 02")},
    };
    for (const Caso& c : escritas)
        EXPECT_EQ(cliente_.Trocar(c.pedido).toHex(' '), c.resposta.toHex(' ')) << c.nome;
    // Wire address 2 is coil 3. The neighbouring coil is checked as well, to catch a mapping that
    // is off by one.
    EXPECT_TRUE(sim_.Coil(1, 3));
    EXPECT_FALSE(sim_.Coil(1, 2));
    EXPECT_EQ(sim_.Holding(1, 40010), 0x0102);
    EXPECT_EQ(sim_.Holding(1, 40020), 0xAAAA);
    EXPECT_EQ(sim_.Holding(1, 40021), 0xBBBB);
    // Function 6 wrote holding register 40010; the input register at the same offset must stay 0,
    // because the two maps are separate.
    EXPECT_EQ(sim_.Input(1, 30010), 0);

    // The log holds every frame with its decoded fields.
    const QList<RequisicaoRegistrada> log = sim_.Requisicoes();
    // Refused requests are logged like the accepted ones, so the log is as long as both tables
    // together and its first entry matches the first row.
    ASSERT_EQ(log.size(), std::size(casos) + std::size(escritas));
    EXPECT_EQ(log[0].funcao, 3);
    EXPECT_EQ(log[0].unidade, 1);
    EXPECT_EQ(log[0].endereco, 0);
    EXPECT_EQ(log[0].quantidade, 2);
    // The logged bytes are the whole frame, transaction and length fields included, not just the
    // part after the function code.
    EXPECT_EQ(log[0].bytes, casos[0].pedido);
    EXPECT_EQ(log.last().funcao, 16);
    EXPECT_EQ(log.last().endereco, 19);
    EXPECT_EQ(log.last().quantidade, 2);
}

TEST_F(SimuladorTeste, UnidadeAusenteNaoResponde) {
    // Replies come in request order, so the first reply to arrive shows the earlier
    // requests got none.
    cliente_.Enviar(Hex("00 00 00 00 00 06 05 03 00 00 00 01"));   // absent unit
    cliente_.Enviar(Hex("00 00 00 00 00 06 00 03 00 00 00 01"));   // unit 0, not a broadcast function
    EXPECT_EQ(cliente_.Trocar(Hex("00 00 00 00 00 06 07 03 00 00 00 01")).toHex(' '),
              Hex("00 00 00 00 00 05 07 03 02 00 00").toHex(' '));
    sim_.RemoverUnidade(7);
    cliente_.Enviar(Hex("00 00 00 00 00 06 07 03 00 00 00 01"));
    // With no reply to wait for, the log shows that the device has taken the request; checking for
    // silence before that could pass too early. The count of four includes the requests that got
    // no answer.
    EXPECT_TRUE(sim_.EsperarRequisicoes(4));
    EXPECT_TRUE(cliente_.Silencioso());
}

TEST_F(SimuladorTeste, DifusaoAplicaEmTodasAsUnidadesSemResponder) {
    cliente_.Enviar(Hex("00 00 00 00 00 06 00 05 00 04 FF 00"));
    cliente_.Enviar(Hex("00 00 00 00 00 06 00 06 00 00 12 34"));
    cliente_.Enviar(Hex("00 00 00 00 00 0B 00 10 00 05 00 02 04 00 0A 00 0B"));
    // This read does two jobs: its reply proves that the three broadcasts sent before it on the
    // same connection were handled, and it arrives first only if none of them was answered.
    const QByteArray resposta = cliente_.Trocar(Hex("00 00 00 00 00 06 01 03 00 00 00 01"));
    EXPECT_EQ(resposta.toHex(' '), Hex("00 00 00 00 00 05 01 03 02 12 34").toHex(' '));
    for (uint8_t u : {1, 7}) {
        EXPECT_TRUE(sim_.Coil(u, 5)) << int(u);
        EXPECT_EQ(sim_.Holding(u, 40001), 0x1234) << int(u);
        EXPECT_EQ(sim_.Holding(u, 40006), 0x000A) << int(u);
        EXPECT_EQ(sim_.Holding(u, 40007), 0x000B) << int(u);
    }
    // A broadcast is logged once, not once for each unit it reaches: three broadcasts and one read
    // make four.
    EXPECT_EQ(sim_.QuantidadeRequisicoes(), 4);
}

TEST_F(SimuladorTeste, FuncoesPorSerie) {
    sim_.DefinirPartidas(7, 0x0102);
    sim_.DefinirIdentificacao(7, Hex("A0 14 05 00"));
    sim_.DefinirParametro(7, 3, QByteArray("ABC"));
    const QByteArray s = Serie(2000);
    // The requests go to unit 0 and name the unit by serial; the reply carries that unit's own id.
    // For 0x79 the two bytes after the serial are the item and the size wanted: the stored ABC is
    // padded with zeros to six or cut to two, and an unset item reads as zeros.
    const Caso casos[] = {
        {"0x71", Quadro(0, 0x71, s), Hex("00 00 00 00 00 06 07 71 00 00 07 D0")},
        {"0x71 outra unidade", Quadro(0, 0x71, Serie(1000)), Hex("00 00 00 00 00 06 01 71 00 00 03 E8")},
        {"0x75", Quadro(0, 0x75, s), Hex("00 00 00 00 00 08 07 75 00 00 07 D0 01 02")},
        {"0x76", Quadro(0, 0x76, s), Hex("00 00 00 00 00 0B 07 76 00 00 07 D0 04 A0 14 05 00")},
        {"0x79 completado com zeros", Quadro(0, 0x79, s + Hex("03 06")),
         Hex("00 00 00 00 00 0E 07 79 00 00 07 D0 03 06 41 42 43 00 00 00")},
        {"0x79 cortado", Quadro(0, 0x79, s + Hex("03 02")), Hex("00 00 00 00 00 0A 07 79 00 00 07 D0 03 02 41 42")},
        {"0x79 item ausente", Quadro(0, 0x79, s + Hex("09 01")), Hex("00 00 00 00 00 09 07 79 00 00 07 D0 09 01 00")},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(cliente_.Trocar(c.pedido).toHex(' '), c.resposta.toHex(' ')) << c.nome;

    // No unit with that serial: no reply (the next request's reply comes first).
    cliente_.Enviar(Quadro(0, 0x71, Serie(9999)));
    EXPECT_EQ(cliente_.Trocar(Quadro(0, 0x71, s)).toHex(' '), casos[0].resposta.toHex(' '));

    // 0x42 changes the unit id of the unit with that serial, without a reply.
    cliente_.Enviar(Quadro(0, 0x42, s + Hex("09")));
    // The old id must now be silent. This request is left unanswered on purpose, so that the reply
    // for id 9 is the first to come back.
    cliente_.Enviar(Hex("00 00 00 00 00 06 07 03 00 00 00 01"));
    EXPECT_EQ(cliente_.Trocar(Hex("00 00 00 00 00 06 09 03 00 00 00 01")).toHex(' '),
              Hex("00 00 00 00 00 05 09 03 02 00 00").toHex(' '));
    EXPECT_EQ(sim_.IdPorSerie(2000), 9);
    EXPECT_EQ(sim_.IdPorSerie(1000), 1);
    // 0 stands for no unit with that serial; unit 0 is the broadcast address, so it can't be
    // confused with a real id.
    EXPECT_EQ(sim_.IdPorSerie(9999), 0);
    EXPECT_EQ(cliente_.Trocar(Quadro(0, 0x71, s)).toHex(' '), Hex("00 00 00 00 00 06 09 71 00 00 07 D0").toHex(' '));
}

TEST_F(SimuladorTeste, Bloco0x7BAcumulaPorSeletorERecusa) {
    // The reply repeats the selector and then says 06 for a chunk taken or 15 for one refused.
    const QByteArray ack = Hex("00 00 00 00 00 06 00 7B 01 06 00 00");
    const QByteArray nak = Hex("00 00 00 00 00 06 00 7B 01 15 00 00");
    const QByteArray dados = Sequencia(450, 3);
    const QList<QByteArray> pedacos = Pedacos(1, dados);
    ASSERT_EQ(pedacos.size(), 3);
    // 224 is eight bytes up to the function code, four for selector, total and length byte, 12 of
    // header and 200 of data.
    ASSERT_EQ(pedacos[0].size(), 224);
    for (const QByteArray& p : pedacos)
        EXPECT_EQ(cliente_.Trocar(p).toHex(' '), ack.toHex(' '));
    EXPECT_EQ(sim_.BlocoRecebido(1), dados);

    // Another selector keeps its own buffer.
    const QByteArray chave = Sequencia(10, 100);
    EXPECT_EQ(cliente_.Trocar(Pedacos(2, chave)[0]).toHex(' '), Hex("00 00 00 00 00 06 00 7B 02 06 00 00").toHex(' '));
    EXPECT_EQ(sim_.BlocoRecebido(2), chave);
    EXPECT_EQ(sim_.BlocoRecebido(1), dados);
    EXPECT_TRUE(sim_.BlocoRecebido(3).isEmpty());

    // A refused chunk is not kept; the first chunk sent again starts the block over.
    const QByteArray novo = Sequencia(250, 50);
    const QList<QByteArray> novos = Pedacos(1, novo);
    // The argument is how many chunks to refuse: the first try gets the refusal and the same chunk
    // sent again is accepted.
    sim_.RecusarBlocos(1);
    EXPECT_EQ(cliente_.Trocar(novos[0]).toHex(' '), nak.toHex(' '));
    // The refused first chunk must not have cleared the buffer either: the whole earlier block is
    // still there until an accepted first chunk replaces it.
    EXPECT_EQ(sim_.BlocoRecebido(1), dados);
    EXPECT_EQ(cliente_.Trocar(novos[0]).toHex(' '), ack.toHex(' '));
    EXPECT_EQ(sim_.BlocoRecebido(1), novo.left(200));
    // A chunk whose length byte disagrees with its frame is refused too.
    QByteArray torto = novos[1];
    // Index 11 is the length byte: eight bytes up to the function code, then the selector and two
    // bytes of total. It goes from 50 to 51 while the frame still holds 50 data bytes.
    torto[11] = static_cast<char>(torto[11] + 1);
    EXPECT_EQ(cliente_.Trocar(torto).toHex(' '), nak.toHex(' '));
    // The refusal leaves the 200 bytes already taken in place, so the correct chunk can simply be
    // sent again and completes the 250.
    EXPECT_EQ(cliente_.Trocar(novos[1]).toHex(' '), ack.toHex(' '));
    EXPECT_EQ(sim_.BlocoRecebido(1), novo);
}

TEST_F(SimuladorTeste, QuadrosRemontadosEConexoesSimultaneas) {
    sim_.DefinirHolding(1, 40001, 0x0A0B);
    const QByteArray pedido = Hex("00 00 00 00 00 06 01 03 00 00 00 01");
    const QByteArray resposta = Hex("00 00 00 00 00 05 01 03 02 0A 0B");

    // Split over several writes.
    cliente_.Enviar(pedido.left(3));
    cliente_.Enviar(pedido.mid(3, 5));
    EXPECT_EQ(cliente_.Trocar(pedido.mid(8)), resposta);
    // Three frames in one write: three replies in order.
    const QByteArray outro = Hex("00 00 00 00 00 06 07 03 00 00 00 01");
    cliente_.Enviar(pedido + outro + pedido);
    EXPECT_EQ(cliente_.Resposta(), resposta);
    EXPECT_EQ(cliente_.Resposta(), Hex("00 00 00 00 00 05 07 03 02 00 00"));
    EXPECT_EQ(cliente_.Resposta(), resposta);

    // A second connection is served alongside the first.
    ClienteBruto segundo;
    ASSERT_TRUE(segundo.Conectar(sim_.Endereco(), sim_.Porta()));
    EXPECT_EQ(segundo.Trocar(pedido), resposta);
    EXPECT_EQ(cliente_.Trocar(pedido), resposta);
    EXPECT_EQ(sim_.Conexoes(), 2);

    // A header with an impossible length: the stream has lost its framing, the connection closes.
    segundo.Enviar(Hex("00 00 00 00 00 00 01 03"));
    // waitForDisconnected() returns false on a socket that is already unconnected, so the state
    // has to be tested first; the device may have closed before this line runs.
    EXPECT_TRUE(segundo.Socket().state() == QAbstractSocket::UnconnectedState || segundo.Socket().waitForDisconnected(kPrazoEventoMs));
    EXPECT_EQ(cliente_.Trocar(pedido), resposta);
}

TEST_F(SimuladorTeste, OutroEnderecoDeLoopbackERecusaDosDemais) {
    for (const char* e : {"127.0.0.1", "127.0.0.2", "127.255.1.9"})
        EXPECT_TRUE(Simulador::EnderecoPermitido(QString::fromLatin1(e))) << e;
    // Only numeric IPv4 addresses of the 127 range pass. The name localhost and the IPv6 loopback
    // are turned down along with the outside addresses.
    for (const char* e : {"0.0.0.0", "192.168.0.10", "10.0.0.1", "::1", "localhost", ""})
        EXPECT_FALSE(Simulador::EnderecoPermitido(QString::fromLatin1(e))) << e;

    Simulador recusado(QStringLiteral("0.0.0.0"));
    // A refused address makes the start fail and leaves the port at 0, the same value SetUp uses
    // to tell that nothing is listening.
    EXPECT_FALSE(recusado.Iniciar());
    EXPECT_EQ(recusado.Porta(), 0);

    Simulador outro(QStringLiteral("127.0.0.2"));
    outro.AdicionarUnidade(3);
    ASSERT_TRUE(outro.Iniciar());
    ClienteBruto c;
    ASSERT_TRUE(c.Conectar(QStringLiteral("127.0.0.2"), outro.Porta()));
    // A unit whose exception status was never set answers function 7 with 0.
    EXPECT_EQ(c.Trocar(Hex("00 00 00 00 00 02 03 07")), Hex("00 00 00 00 00 03 03 07 00"));
    outro.Parar();
    EXPECT_TRUE(c.Socket().state() == QAbstractSocket::UnconnectedState || c.Socket().waitForDisconnected(kPrazoEventoMs));
}

TEST_F(SimuladorTeste, EsperaPorRequisicoesProcessaEventosDoChamador) {
    // The request is sent by a non-blocking socket that needs the caller's event loop to
    // connect and write: the wait has to keep that loop running.
    QTcpSocket assincrono;
    QObject::connect(&assincrono, &QTcpSocket::connected, &assincrono,
                     [&] { assincrono.write(Hex("00 00 00 00 00 02 01 07")); });
    // The zero timer fires only once an event loop runs, so nothing is sent before the wait below
    // starts turning it. A wait that merely blocked this thread would time out.
    QTimer::singleShot(0, &assincrono, [&] { assincrono.connectToHost(QHostAddress(sim_.Endereco()), sim_.Porta()); });
    EXPECT_TRUE(sim_.EsperarRequisicoes(1));
    // value(0) gives a default entry when the list is empty, so a failed wait shows up as a failed
    // comparison and not as an access out of range.
    EXPECT_EQ(sim_.Requisicoes().value(0).funcao, 7);

    QElapsedTimer relogio;
    relogio.start();
    // No second request comes, so this has to run into its 100 ms limit. The lower bound of 90
    // leaves room for a timer that fires slightly early.
    EXPECT_FALSE(sim_.EsperarRequisicoes(2, 100));
    EXPECT_GE(relogio.elapsed(), 90);
    sim_.LimparRequisicoes();
    EXPECT_EQ(sim_.QuantidadeRequisicoes(), 0);
}

// ------------------------------------------------------------------------------------------
// Faults

class FalhasSimulador : public SimuladorTeste {
protected:
    // The base SetUp has to run first, since it creates unit 1. The registers get distinct values,
    // 1 to 4 for holding and 0x11 to 0x14 for input, so a shortened reply shows which ones it
    // kept.
    void SetUp() override {
        SimuladorTeste::SetUp();
        for (int i = 0; i < 4; ++i) {
            sim_.DefinirHolding(1, 40001 + i, static_cast<uint16_t>(1 + i));
            sim_.DefinirInput(1, 30001 + i, static_cast<uint16_t>(0x11 + i));
        }
        sim_.DefinirRegistroArquivo(1, 4, 10, Hex("11 22 33 44"));
        sim_.DefinirBloco(1, 2, 3, Sequencia(30));
    }

    // Reads the four holding registers filled in SetUp, and normal_ is the full 17-byte reply to
    // it. Tests that change 40001 to 40004 must restore them before comparing against it.
    const QByteArray pedido_ = Hex("00 00 00 00 00 06 01 03 00 00 00 04");
    const QByteArray normal_ = Hex("00 00 00 00 00 0B 01 03 08 00 01 00 02 00 03 00 04");
};

TEST_F(FalhasSimulador, SilencioNaoAplicaNemResponde) {
    // The arguments are the fault, a value whose meaning depends on the fault, and how many
    // requests it hits; a fourth limits it to one function. A count of -1 keeps it until it is
    // cleared or replaced.
    sim_.DefinirFalha(Falha::Silencio, 0, 1);
    cliente_.Enviar(Hex("00 00 00 00 00 06 01 06 00 00 77 77"));
    ASSERT_TRUE(sim_.EsperarRequisicoes(1));
    EXPECT_TRUE(cliente_.Silencioso());
    // The write was logged but not carried out: 40001 still holds the 1 from SetUp.
    EXPECT_EQ(sim_.Holding(1, 40001), 1);
    EXPECT_EQ(cliente_.Trocar(pedido_), normal_);   // the fault was for one request
}

TEST_F(FalhasSimulador, AtrasoRespondeDepoisDoTempo) {
    // Here the value is the delay in milliseconds. The check below accepts 115, slightly less than
    // the 120 asked for.
    sim_.DefinirFalha(Falha::AtrasoForaDeOrdem, 120, 1);
    QElapsedTimer relogio;
    relogio.start();
    EXPECT_EQ(cliente_.Trocar(pedido_), normal_);
    EXPECT_GE(relogio.elapsed(), 115);
}

TEST_F(FalhasSimulador, RespostaCortada) {
    sim_.DefinirFalha(Falha::Cortado, 5, 1);
    cliente_.Enviar(pedido_);
    EXPECT_EQ(cliente_.Bytes(5), normal_.left(5));
    EXPECT_TRUE(cliente_.Silencioso());
    // The client has read part of a frame whose rest will never come. A new connection keeps the
    // next reply from being appended to that fragment.
    Reconectar();
    sim_.DefinirFalha(Falha::Cortado, 0, 1);   // half
    cliente_.Enviar(pedido_);
    // A value of 0 cuts at half the reply, rounded down: 17 / 2 = 8 bytes.
    EXPECT_EQ(cliente_.Bytes(static_cast<int>(normal_.size()) / 2), normal_.left(normal_.size() / 2));
    EXPECT_TRUE(cliente_.Silencioso());
    Reconectar();
    EXPECT_EQ(cliente_.Trocar(pedido_), normal_);
}

TEST_F(FalhasSimulador, MenosRegistrosQueOPedido) {
    // The count fields shrink with the data, so the replies stay well formed and are merely too
    // short. One less of four gives byte count 6; 9 less stops at none with byte count 0; 0x64
    // with its header and two less of three gives 5 + 3 = 8.
    const struct {
        const char* nome;
        int menos;
        QByteArray pedido;
        QByteArray resposta;
    } casos[] = {
        {"3", 1, pedido_, Hex("00 00 00 00 00 09 01 03 06 00 01 00 02 00 03")},
        {"4 (0 = um a menos)", 0, Hex("00 00 00 00 00 06 01 04 00 00 00 04"),
         Hex("00 00 00 00 00 09 01 04 06 00 11 00 12 00 13")},
        {"3 nenhum", 9, pedido_, Hex("00 00 00 00 00 03 01 03 00")},
        {"20", 1, Hex("00 00 00 00 00 0A 01 14 07 06 00 04 00 0A 00 02"), Hex("00 00 00 00 00 07 01 14 04 03 06 11 22")},
        {"0x64 sem cabecalho", 1, Hex("00 00 00 00 00 0A 01 64 07 02 03 00 00 01 00 03"),
         Hex("00 00 00 00 00 0B 01 64 00 06 02 00 01 02 03 04 05")},
        {"0x64 com cabecalho", 2, Hex("00 00 00 00 00 0A 01 64 07 02 03 00 00 00 00 03"),
         Hex("00 00 00 00 00 0D 01 64 00 08 02 00 00 00 00 00 00 01 02")},
    };
    for (const auto& c : casos) {
        sim_.DefinirFalha(Falha::MenosRegistros, c.menos, 1);
        EXPECT_EQ(cliente_.Trocar(c.pedido).toHex(' '), c.resposta.toHex(' ')) << c.nome;
    }
    // Functions without a register count are not touched and do not use up the fault.
    sim_.DefinirFalha(Falha::MenosRegistros, 1, 1);
    EXPECT_EQ(cliente_.Trocar(Hex("00 00 00 00 00 06 01 06 00 00 00 01")), Hex("00 00 00 00 00 06 01 06 00 00 00 01"));
    EXPECT_EQ(cliente_.Trocar(pedido_).toHex(' '), casos[0].resposta.toHex(' '));
    EXPECT_EQ(cliente_.Trocar(pedido_), normal_);
}

TEST_F(FalhasSimulador, LixoDeterminadoPelaSemente) {
    // Arms two garbage replies and returns both joined. Setting the fault again restarts the
    // sequence from the seed, which is why a second call with 7 must return the same bytes as the
    // first.
    const auto lixo = [&](int semente) {
        Reconectar();
        sim_.DefinirFalha(Falha::Lixo, semente, 2);
        cliente_.Enviar(pedido_);
        QByteArray r = cliente_.Bytes(static_cast<int>(normal_.size()));
        cliente_.Enviar(pedido_);
        r += cliente_.Bytes(static_cast<int>(normal_.size()));
        return r;
    };
    const QByteArray a = lixo(7);
    ASSERT_EQ(a.size(), 2 * normal_.size());   // garbage of the reply's own length
    EXPECT_NE(a.left(normal_.size()), normal_);
    EXPECT_NE(a.left(normal_.size()), a.mid(normal_.size()));   // successive replies differ
    EXPECT_EQ(lixo(7), a);
    EXPECT_NE(lixo(8), a);
    Reconectar();
    EXPECT_EQ(cliente_.Trocar(pedido_), normal_);
}

TEST_F(FalhasSimulador, ExcecaoComCodigoNaoAplica) {
    // The value is the exception code. The reply's function byte is the request's with the top bit
    // set: 03 becomes 83, 06 becomes 86 and 75 becomes F5.
    sim_.DefinirFalha(Falha::Excecao, 2, 2);
    EXPECT_EQ(cliente_.Trocar(pedido_), Hex("00 00 00 00 00 03 01 83 02"));
    EXPECT_EQ(cliente_.Trocar(Hex("00 00 00 00 00 06 01 06 00 00 77 77")), Hex("00 00 00 00 00 03 01 86 02"));
    EXPECT_EQ(sim_.Holding(1, 40001), 1);
    EXPECT_EQ(cliente_.Trocar(pedido_), normal_);
    // Serial-addressed: the exception comes from the unit with that serial.
    sim_.DefinirFalha(Falha::Excecao, 4, 1);
    EXPECT_EQ(cliente_.Trocar(Quadro(0, 0x75, Serie(2000))), Hex("00 00 00 00 00 03 07 F5 04"));
}

TEST_F(FalhasSimulador, UnidadeErradaNaResposta) {
    sim_.DefinirFalha(Falha::UnidadeErrada, 0, 1);
    QByteArray esperada = normal_;
    // Byte 6 of the frame is the unit id, so the reply to unit 1 arrives marked as unit 2 with
    // everything else unchanged.
    esperada[6] = 2;
    EXPECT_EQ(cliente_.Trocar(pedido_), esperada);
    EXPECT_EQ(cliente_.Trocar(pedido_), normal_);
}

TEST_F(FalhasSimulador, ConexaoDerrubada) {
    sim_.DefinirFalha(Falha::Derrubar, 0, 1);
    cliente_.Enviar(Hex("00 00 00 00 00 06 01 06 00 00 77 77"));
    EXPECT_TRUE(cliente_.Socket().state() == QAbstractSocket::UnconnectedState ||
                cliente_.Socket().waitForDisconnected(kPrazoEventoMs));
    // The connection ended without even part of a reply, and the next line shows that the write
    // was not applied either.
    EXPECT_EQ(cliente_.Socket().bytesAvailable(), 0);
    EXPECT_EQ(sim_.Holding(1, 40001), 1);
    Reconectar();
    EXPECT_EQ(cliente_.Trocar(pedido_), normal_);
    // This counts connections accepted since the start, not those open now: the dropped one is
    // still included.
    EXPECT_EQ(sim_.Conexoes(), 2);
}

TEST_F(FalhasSimulador, RespostaRetidaAteLiberar) {
    sim_.DefinirFalha(Falha::Reter, 0, 1);
    cliente_.Enviar(pedido_);
    // The next request is answered at once, the held one only when released.
    const QByteArray pedidoUm = Hex("00 00 00 00 00 06 01 03 00 01 00 01");
    EXPECT_EQ(cliente_.Trocar(pedidoUm), Hex("00 00 00 00 00 05 01 03 02 00 02"));
    // The later reply has overtaken the first one. The silence shows that the held reply stays
    // back until it is released, not merely until another request comes.
    EXPECT_TRUE(cliente_.Silencioso());
    sim_.LiberarRetida();
    EXPECT_EQ(cliente_.Resposta(), normal_);

    // A reply held for a connection that is gone is dropped on release.
    sim_.DefinirFalha(Falha::Reter, 0, 1);
    cliente_.Enviar(pedido_);
    // The log is cumulative: two requests above and this one make three. The wait is needed
    // because closing sooner could take the connection away before the device had the request to
    // hold.
    ASSERT_TRUE(sim_.EsperarRequisicoes(3));
    Reconectar();
    sim_.LiberarRetida();
    // The first bytes on the new connection belong to the new request, so the old reply was not
    // sent to whoever is connected now.
    EXPECT_EQ(cliente_.Trocar(pedidoUm), Hex("00 00 00 00 00 05 01 03 02 00 02"));
}

TEST_F(FalhasSimulador, RespostaRetidaEmOrdemSeguraAsSeguintes) {
    const QByteArray pedidoUm = Hex("00 00 00 00 00 06 01 03 00 01 00 01");
    const QByteArray respostaUm = Hex("00 00 00 00 00 05 01 03 02 00 02");
    sim_.DefinirFalha(Falha::ReterEmOrdem, 0, 1);
    cliente_.Enviar(pedido_);
    // Later requests are acted on at once, but their replies wait behind the held one, also
    // on another connection.
    cliente_.Enviar(pedidoUm);
    ClienteBruto outro;
    ASSERT_TRUE(outro.Conectar(sim_.Endereco(), sim_.Porta()));
    outro.Enviar(pedidoUm);
    // Two requests from the first client and one from the second. Once all three are logged, the
    // silence on both connections is due to the held reply and not to requests still on their way.
    ASSERT_TRUE(sim_.EsperarRequisicoes(3));
    EXPECT_TRUE(cliente_.Silencioso());
    EXPECT_TRUE(outro.Silencioso());
    sim_.LiberarRetida();
    EXPECT_EQ(cliente_.Resposta(), normal_);
    EXPECT_EQ(cliente_.Resposta(), respostaUm);
    EXPECT_EQ(outro.Resposta(), respostaUm);
    EXPECT_EQ(cliente_.Trocar(pedidoUm), respostaUm);   // released: answered at once again

    // A held reply whose connection is gone is dropped; the ones behind it still go out.
    sim_.DefinirFalha(Falha::ReterEmOrdem, 0, 1);
    cliente_.Enviar(pedido_);
    // Four requests were logged before this one, counting the exchange after the release, so the
    // waits here are for five and then six.
    ASSERT_TRUE(sim_.EsperarRequisicoes(5));
    Reconectar();
    cliente_.Enviar(pedidoUm);
    ASSERT_TRUE(sim_.EsperarRequisicoes(6));
    EXPECT_TRUE(cliente_.Silencioso());
    sim_.LiberarRetida();
    // The reply that was queued behind the dropped one belongs to the new connection and is still
    // delivered; the silence after it shows that the old reply did not follow.
    EXPECT_EQ(cliente_.Resposta(), respostaUm);
    EXPECT_TRUE(cliente_.Silencioso());
}

TEST_F(FalhasSimulador, InundacaoCopiaARespostaPeloTempoPedido) {
    // Passed as the fault's value: how long the device goes on repeating its reply.
    constexpr int kDuracaoMs = 200;
    struct Caso {
        const char* nome;
        Falha falha;
    };
    for (const Caso& c : {Caso{"rajada", Falha::Inundar}, Caso{"gota a gota", Falha::Gotejar}}) {
        sim_.DefinirFalha(c.falha, kDuracaoMs, 1);
        // Timed from before the request, so the device's own time falls inside the span seen.
        QElapsedTimer relogio;
        relogio.start();
        EXPECT_EQ(cliente_.Trocar(pedido_), normal_) << c.nome;
        // Copies of the reply until the time is up (the end is a second of silence: a loaded
        // machine may hold the device back for a while); the first 64 KiB are checked.
        QByteArray inicio;
        qint64 total = 0;
        qint64 duracao = 0;
        // Each round either finds more bytes or ends after a second without any. The 30 second
        // limit ends the loop should the device never stop.
        while (!cliente_.Silencioso(1000) && relogio.elapsed() < 30000) {
            const QByteArray lidos = cliente_.Socket().readAll();
            total += lidos.size();
            // Taken after each read, so the closing second of silence is not counted in the
            // duration.
            duracao = relogio.elapsed();   // when the last copy was in
            if (inicio.size() < 64 * 1024)
                inicio += lidos;
        }
        EXPECT_GE(duracao, kDuracaoMs) << c.nome;
        // The copies stop: what a busy client still had to read comes soon after.
        EXPECT_LT(duracao, kDuracaoMs + kFolgaCargaMs) << c.nome;
        // Whole copies are counted by integer division, and the comparison then fails if the bytes
        // kept hold a broken copy or a part of one.
        const qsizetype copias = inicio.size() / normal_.size();
        EXPECT_EQ(inicio, normal_.repeated(copias)) << c.nome;
        if (c.falha == Falha::Inundar) {
            // At 17 bytes a reply, one MiB is more than 61,000 copies, far beyond what one copy
            // per millisecond could reach in 200 ms.
            EXPECT_GE(total, 1024 * 1024) << c.nome;
        } else {
            // The slow variant must stay under the 64 KiB kept: about 200 copies of 17 bytes are
            // some 3,400 bytes. The copies are bounded by the measured time plus ten, and the low
            // minimum of ten allows for a loaded machine.
            EXPECT_EQ(total, inicio.size()) << c.nome;
            EXPECT_TRUE(copias >= 10 && copias <= duracao + 10)
                << c.nome << ": " << copias << " copies, a millisecond apart";
        }
        // The connection still serves requests.
        EXPECT_EQ(cliente_.Trocar(pedido_), normal_) << c.nome;
    }
}

TEST_F(FalhasSimulador, FalhaPorFuncaoEContagem) {
    const QByteArray pedido4 = Hex("00 00 00 00 00 06 01 04 00 00 00 01");
    const QByteArray resposta4 = Hex("00 00 00 00 00 05 01 04 02 00 11");

    // Only function 3, until cleared: the function-4 reply is the first to arrive.
    sim_.DefinirFalha(Falha::Silencio, 0, -1, 3);
    cliente_.Enviar(pedido_);
    EXPECT_EQ(cliente_.Trocar(pedido4), resposta4);
    cliente_.Enviar(pedido_);
    EXPECT_EQ(cliente_.Trocar(pedido4), resposta4);
    sim_.LimparFalha();
    EXPECT_EQ(cliente_.Trocar(pedido_), normal_);

    // Requests the device would not answer do not use up a fault.
    sim_.DefinirFalha(Falha::Excecao, 4, 2);
    cliente_.Enviar(Hex("00 00 00 00 00 06 00 06 00 05 00 09"));   // broadcast, applied
    cliente_.Enviar(Hex("00 00 00 00 00 06 05 03 00 00 00 01"));   // absent unit
    EXPECT_EQ(cliente_.Trocar(pedido_), Hex("00 00 00 00 00 03 01 83 04"));
    EXPECT_EQ(cliente_.Trocar(pedido4), Hex("00 00 00 00 00 03 01 84 04"));
    EXPECT_EQ(cliente_.Trocar(pedido_), normal_);
    // The broadcast was carried out although a fault was armed: address 5 is register 40006, here
    // on the other unit.
    EXPECT_EQ(sim_.Holding(7, 40006), 9);
}

TEST_F(FalhasSimulador, FalhaLimitadaAUmRegistroDeArquivo) {
    // Function 20, file 2: records 5 and 6 of two registers each.
    const auto Pedido = [](int arquivo, int registro) {
        // Bytes 10 and 11 are the file and 12 and 13 the record, high byte first. Only the low
        // bytes are filled in, so this serves numbers up to 255.
        QByteArray q = Hex("00 00 00 00 00 0A 01 14 07 06 00 00 00 00 00 02");
        q[11] = char(arquivo);
        q[13] = char(registro);
        return q;
    };
    sim_.DefinirRegistroInteiro(1, 2, 5, Hex("0102 0304"));
    sim_.DefinirRegistroInteiro(1, 2, 6, Hex("0506 0708"));
    sim_.DefinirRegistroInteiro(1, 3, 5, Hex("090A 0B0C"));
    // The replies are taken from the device before a fault is armed and serve as the reference for
    // the requests that must pass untouched.
    const QByteArray cinco = cliente_.Trocar(Pedido(2, 5));
    const QByteArray seis = cliente_.Trocar(Pedido(2, 6));
    const QByteArray outro = cliente_.Trocar(Pedido(3, 5));
    ASSERT_TRUE(cinco.endsWith(Hex("0102 0304")));

    // Record 5 of file 2, twice: the same record of another file, the next record and other
    // functions pass, and do not use the fault up.
    sim_.DefinirFalhaNoRegistroArquivo(Falha::Excecao, 2, 2, 2, 5);
    EXPECT_EQ(cliente_.Trocar(Pedido(2, 6)), seis);
    EXPECT_EQ(cliente_.Trocar(Pedido(3, 5)), outro);
    EXPECT_EQ(cliente_.Trocar(pedido_), normal_);
    EXPECT_EQ(cliente_.Trocar(Pedido(2, 5)), Hex("00 00 00 00 00 03 01 94 02"));
    EXPECT_EQ(cliente_.Trocar(Pedido(2, 5)), Hex("00 00 00 00 00 03 01 94 02"));
    EXPECT_EQ(cliente_.Trocar(Pedido(2, 5)), cinco);

    // A plain fault set afterwards is no longer limited to the record.
    sim_.DefinirFalhaNoRegistroArquivo(Falha::Excecao, 2, -1, 2, 5);
    sim_.DefinirFalha(Falha::Excecao, 3, 1, 20);
    EXPECT_EQ(cliente_.Trocar(Pedido(2, 6)), Hex("00 00 00 00 00 03 01 94 03"));
    // The plain fault took the place of the limited one and was used up by the line above. Record
    // 5 answers normally, so the earlier endless fault does not come back.
    EXPECT_EQ(cliente_.Trocar(Pedido(2, 5)), cinco);
}

TEST_F(FalhasSimulador, FalhaLimitadaAUmEndereco) {
    // Coil 3 of function 5 refused; coils 2 and 4, and register address 2 of function 6, pass.
    sim_.DefinirFalhaNoEndereco(Falha::Excecao, 4, -1, 5, 3);
    EXPECT_EQ(cliente_.Trocar(Hex("00 00 00 00 00 06 01 05 00 01 FF 00")), Hex("00 00 00 00 00 06 01 05 00 01 FF 00"));
    EXPECT_EQ(cliente_.Trocar(Hex("00 00 00 00 00 06 01 05 00 02 FF 00")), Hex("00 00 00 00 00 03 01 85 04"));
    EXPECT_EQ(cliente_.Trocar(Hex("00 00 00 00 00 06 01 05 00 03 FF 00")), Hex("00 00 00 00 00 06 01 05 00 03 FF 00"));
    EXPECT_EQ(cliente_.Trocar(Hex("00 00 00 00 00 06 01 06 00 02 00 09")), Hex("00 00 00 00 00 06 01 06 00 02 00 09"));
    // The function 6 write above left 9 in 40003. It is put back to 3 because normal_, compared
    // further down, expects it there.
    sim_.DefinirHolding(1, 40003, 3);
    EXPECT_FALSE(sim_.Coil(1, 3));
    EXPECT_TRUE(sim_.Coil(1, 2));
    EXPECT_TRUE(sim_.Coil(1, 4));
    sim_.LimparFalha();
    EXPECT_EQ(cliente_.Trocar(Hex("00 00 00 00 00 06 01 05 00 02 FF 00")), Hex("00 00 00 00 00 06 01 05 00 02 FF 00"));

    // Register 40003 of function 3, once: a read covering it fails, one beside it does not,
    // and the fault is used up by the one that covered it.
    sim_.DefinirFalhaNoEndereco(Falha::Excecao, 2, 1, 3, 40003);
    EXPECT_EQ(cliente_.Trocar(Hex("00 00 00 00 00 06 01 03 00 00 00 02")), Hex("00 00 00 00 00 07 01 03 04 00 01 00 02"));
    EXPECT_EQ(cliente_.Trocar(pedido_), Hex("00 00 00 00 00 03 01 83 02"));
    EXPECT_EQ(cliente_.Trocar(pedido_), normal_);

    // A plain fault set afterwards is no longer limited to the address.
    sim_.DefinirFalhaNoEndereco(Falha::Excecao, 2, -1, 3, 40003);
    sim_.DefinirFalha(Falha::Excecao, 3, 1, 3);
    // Reads 40001 alone, which the limited fault would have let through. Code 3 instead of 2 shows
    // which of the two faults answered.
    EXPECT_EQ(cliente_.Trocar(Hex("00 00 00 00 00 06 01 03 00 00 00 01")), Hex("00 00 00 00 00 03 01 83 03"));
}

namespace {

// A device of an example map (tools/mapas/), loaded as the simulator command loads it.
void CarregarDispositivoDeMapa(DispositivoSimulado& d, const char* mapa, int indice) {
    QFile f(ComandoSimulador::PastaFontes() + QStringLiteral("/tools/mapas/") + QLatin1String(mapa));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << mapa;
    QString erro;
    const QStringList dispositivos = DispositivoSimulado::DividirDispositivos(QString::fromUtf8(f.readAll()), &erro);
    // Checked before the list is indexed. A split that failed also ends here, with its message, if
    // it left too few devices.
    ASSERT_GT(dispositivos.size(), indice) << qPrintable(erro);
    ASSERT_TRUE(d.CarregarMapa(dispositivos[indice], &erro)) << qPrintable(erro);
}

// The data bytes of a read of unit 1 (function 4: `quantidade` registers from input `numero`;
// 20: record `numero` of file `arquivo`; 0x64: block 0 of record `numero` of reference 6 and
// file `arquivo`), as hexadecimal.
std::string Ler(DispositivoSimulado& d, uint8_t funcao, int numero, int quantidade, int arquivo = 0) {
    QByteArray corpo;
    const auto Anexa = [&](int v) { corpo.append(static_cast<char>(v >> 8)).append(static_cast<char>(v & 0xFF)); };
    // Bytes before the data for function 4: six of transaction, protocol and length, then unit,
    // function and byte count.
    int cabecalho = 9;
    if (funcao == 4) {
        Anexa(numero - 30001);
        Anexa(quantidade);
    } else if (funcao == 20) {
        corpo.append(7).append(6);
        Anexa(arquivo);
        Anexa(numero);
        Anexa(quantidade);
        // Function 20 puts a sub-length and the reference type between the byte count and the
        // data.
        cabecalho = 11;
    } else {
        corpo.append(7).append(6).append(static_cast<char>(arquivo));
        Anexa(numero);
        corpo.append('\0');
        Anexa(quantidade);
        // 0x64 has a two-byte count and the reference byte, which makes 11, and a request with
        // block byte 0 gets five header bytes more before its data.
        cabecalho = 11 + 5;
    }
    const std::optional<QByteArray> r = d.Processar(Quadro(1, funcao, corpo));
    return r ? r->mid(cabecalho).toHex(' ').toStdString() : std::string("sem resposta");
}

} // namespace

// The erase coils on the devices of the example maps: the memory the coil names reads as just
// erased (its counts 0, its layout kept, its records zeros), the other memories and the values
// around them untouched. Each check is a read before and after the coil.
TEST(MapaRegistradores, CoilsDeApagarEsvaziamAMemoriaQueNomeiam) {
    // One read to repeat around the coil, in the order Ler takes its arguments. The length of the
    // expected text follows from the quantity: two bytes a register for functions 4 and 20, three
    // for 0x64.
    struct Leitura {
        uint8_t funcao;
        int numero;
        int quantidade;
        int arquivo;
        const char* depois;   // nullptr: as before the coil
    };
    // Each row picks a device by its position in a map file, counted from 0, the coil to write,
    // and the reads that tell the erased memory from those that must stay.
    const struct {
        const char* nome;
        const char* mapa;
        int indice;
        int coil;
        std::vector<Leitura> leituras;
    } casos[] = {
        {"148 massa", "medidor-148.txt", 0, 80,
         {{4, 30257, 6, 0, "02 0a 00 00 00 00 00 00 00 00 00 00"},
          {20, 1, 2, 1, "00 00 00 00"},
          {4, 30003, 2, 0, nullptr}}},
        {"161 massa", "analisador-161.txt", 0, 80,
         {{4, 33931, 5, 0, "01 08 00 00 00 00 00 00 00 00"},
          {20, 2, 2, 0, "00 00 00 00"},
          {4, 30608, 1, 0, nullptr},
          {4, 33916, 1, 0, nullptr},
          {20, 0, 2, 28, nullptr}}},
        {"161 prodist", "analisador-161.txt", 0, 107,
         {{4, 30601, 8, 0, "09 06 25 00 00 00 00 15 06 25 23 50 00 00 00 00"},
          {4, 31608, 1, 0, "00 00"},
          {4, 30651, 2, 0, "00 00 00 00"},
          {4, 30721, 1, 0, "00 00"},
          {4, 32901, 1, 0, "00 00"},
          {4, 30675, 1, 0, "00 00"},
          {20, 5, 2, 28, "00 00 00 00"},
          {20, 1, 2, 51, "00 00 00 00"},
          {4, 33933, 1, 0, nullptr},
          {20, 0, 2, 0, nullptr},
          {4, 33916, 1, 0, nullptr}}},
        {"161 eventos", "analisador-161.txt", 0, 100,
         {{4, 33911, 6, 0, "00 00 00 13 15 06 25 14 35 20 00 00"},
          {20, 1, 2, 19, "00 00 00 00"},
          {4, 33933, 1, 0, nullptr},
          {4, 30608, 1, 0, nullptr}}},
        {"161/49 massa particionada", "analisador-161-submodelos.txt", 3, 80,
         {{4, 33931, 4, 0, "08 02 00 00 00 00 00 00"},
          {4, 39201, 2, 0, "00 00 00 00"},
          {20, 4, 2, 4, "00 00 00 00"},
          {4, 30608, 1, 0, nullptr}}},
        {"161/39 sem memoria de massa", "analisador-161-submodelos.txt", 0, 80,
         {{4, 33931, 4, 0, nullptr}, {0x64, 0, 3, 0, nullptr}}},
        {"161/39 agregacao", "analisador-161-submodelos.txt", 0, 107,
         {{4, 33931, 5, 0, "00 94 00 00 00 00 00 00 00 00"},
          {4, 33942, 1, 0, "00 00"},
          {0x64, 143, 3, 6, "00 00 00 00 00 00 00 00 00"},
          {4, 30608, 1, 0, "00 00"}}},
        {"161/50 oito semanas", "analisador-161-submodelos.txt", 4, 107,
         {{4, 33915, 8, 0, "00 92 00 00 0e 15 1c 23 2a 31 38 3f 00 00 00 00"},
          {0x64, 0, 3, 14, "00 00 00 00 00 00 00 00 00"},
          {4, 33905, 6, 0, nullptr}}},
        {"161/51 quatro semanas", "analisador-161-submodelos.txt", 5, 107,
         {{4, 33915, 6, 0, "01 2f 00 00 0b 1a 29 38 00 00 00 00"},
          {4, 33910, 1, 0, nullptr}}},
        {"161/50 eventos", "analisador-161-submodelos.txt", 4, 100,
         {{4, 33905, 6, 0, "00 00 00 13 10 06 25 14 35 20 00 00"}, {4, 33915, 2, 0, nullptr}}},
        {"245 massa", "lumbra-ac.txt", 1, 80,
         {{4, 33931, 5, 0, "00 01 0a 00 00 00 00 00 00 00"}, {20, 1, 2, 0, "00 00 00 00"}}},
        {"244 massa", "lumbra-dc-244.txt", 0, 80,
         {{4, 33931, 5, 0, "00 01 08 00 00 00 00 00 00 00"}, {20, 2, 2, 0, "00 00 00 00"}}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        // A fresh device for each case, since an erased memory would spoil the next case's reading
        // taken before the coil.
        DispositivoSimulado d;
        ASSERT_NO_FATAL_FAILURE(CarregarDispositivoDeMapa(d, caso.mapa, caso.indice));
        std::vector<std::string> antes;
        for (const Leitura& l : caso.leituras)
            antes.push_back(Ler(d, l.funcao, l.numero, l.quantidade, l.arquivo));
        // Writes the case's coil with function 5. The two zero address bytes are replaced by the
        // coil number less one, high byte first: coil 80 becomes 00 4F and coil 107 becomes 00 6A.
        // The result only tells that a reply came.
        const auto Coil = [&](bool ligado) {
            QByteArray corpo = Hex(ligado ? "00 00 FF 00" : "00 00 00 00");
            corpo[0] = static_cast<char>((caso.coil - 1) >> 8);
            corpo[1] = static_cast<char>((caso.coil - 1) & 0xFF);
            return d.Processar(Quadro(1, 5, corpo)).has_value();
        };
        // Written off, the coil erases nothing.
        ASSERT_TRUE(Coil(false));
        for (size_t i = 0; i < caso.leituras.size(); ++i)
            EXPECT_EQ(Ler(d, caso.leituras[i].funcao, caso.leituras[i].numero, caso.leituras[i].quantidade,
                          caso.leituras[i].arquivo),
                      antes[i])
                << "desligado, leitura " << i;
        ASSERT_TRUE(Coil(true));
        EXPECT_TRUE(d.Coil(1, caso.coil));
        // A read with an expected text must match it and must also differ from what stood there
        // before; otherwise a map already empty at that spot would pass without the coil doing
        // anything.
        for (size_t i = 0; i < caso.leituras.size(); ++i) {
            const Leitura& l = caso.leituras[i];
            const std::string depois = Ler(d, l.funcao, l.numero, l.quantidade, l.arquivo);
            if (l.depois) {
                EXPECT_EQ(depois, l.depois) << "leitura " << i;
                EXPECT_NE(antes[i], l.depois) << "leitura " << i << ": o mapa já a tinha vazia";
            } else {
                EXPECT_EQ(depois, antes[i]) << "leitura " << i << " mudou";
            }
        }
    }

    // A device that does not say its model keeps its memories; the coil is kept.
    DispositivoSimulado d;
    // A map of just one input register and one file record, with no model given. 00 4F is coil 80,
    // the coil that erased memory on several devices above; here it is stored as on and both
    // values stay as loaded.
    ASSERT_TRUE(d.CarregarMapa(QStringLiteral("unidade 1\ninput 30259 4\nregistro-inteiro 0 0 hex 01 02\n")));
    ASSERT_TRUE(d.Processar(Quadro(1, 5, Hex("00 4F FF 00"))));
    EXPECT_TRUE(d.Coil(1, 80));
    EXPECT_EQ(Ler(d, 4, 30259, 1), "00 04");
    EXPECT_EQ(Ler(d, 20, 0, 1), "01 02");
}
