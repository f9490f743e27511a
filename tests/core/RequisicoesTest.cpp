// The request layer end to end: our client socket against the device simulator on loopback.
#include "core/Conexao.h"
#include "core/DispositivoAtual.h"
#include "core/LacoOperador.h"
#include "core/Requisicoes.h"
#include "platform/Ambiente.h"
#include "platform/Dialogos.h"
#include "platform/Tempo.h"
#include "support/AmbienteTeste.h"
#include "support/CliqueNaFila.h"
#include "support/DispositivoTeste.h"
#include "support/Espera.h"
#include "support/Simulador.h"

#include <QAction>
#include <QCoreApplication>
#include <QDialog>
#include <QDeadlineTimer>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QWidget>
#include <QElapsedTimer>
#include <QTcpSocket>
#include <QTimer>
#include <functional>
#include <optional>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/resource.h>

namespace {

using teste::Falha;

constexpr uint32_t kSerie = 12345678;   // 0x00BC614E

QByteArray Hex(const char* texto) { return QByteArray::fromHex(QByteArray(texto)); }

QByteArray Bytes(const uint8_t* b, int n) { return QByteArray(reinterpret_cast<const char*>(b), n); }

// Processes events until `pronto` holds.
bool EsperarCondicao(const std::function<bool()>& pronto) { return teste::EsperarAte(pronto); }

double CpuDaThread() {
    rusage r{};
    getrusage(RUSAGE_THREAD, &r);
    return r.ru_utime.tv_sec + r.ru_utime.tv_usec / 1e6 + r.ru_stime.tv_sec + r.ru_stime.tv_usec / 1e6;
}

class Requisicoes : public teste::TesteAmbiente {
protected:
    void SetUp() override {
        TesteAmbiente::SetUp();
        ASSERT_TRUE(sim_.Iniciar());
        sim_.AdicionarUnidade(1, kSerie);
        plataforma::DefinirPortaModbus(sim_.Endereco(), sim_.Porta());
        teste::Atual()->IP = sim_.Endereco();
        ConectarDispositivo();
        ASSERT_TRUE(SocketAtivo());
        ASSERT_TRUE(EsperarConexoes(1));
    }

    void TearDown() override {
        Conexao().ClientSocket->abort();
        sim_.Parar();
        TesteAmbiente::TearDown();
    }

    // The simulator counts a connection when its thread accepts it, a moment after ours is up.
    bool EsperarConexoes(int n) {
        return EsperarCondicao([this, n] { return sim_.Conexoes() >= n; }) && sim_.Conexoes() == n;
    }

    QList<QByteArray> Quadros() const {
        QList<QByteArray> q;
        for (const auto& r : sim_.Requisicoes())
            q.append(r.bytes);
        return q;
    }

    // A request that must reach the device: everything sent before it arrived first.
    void Marcador() {
        uint8_t b[2];
        const int antes = sim_.QuantidadeRequisicoes();
        ASSERT_EQ(ReqLerHoldingRegisters(1, 49999, 1, b, 2), 1);
        ASSERT_TRUE(sim_.EsperarRequisicoes(antes + 1));
    }

    teste::Simulador sim_;
};

// ---- Frames -------------------------------------------------------------------------------

TEST_F(Requisicoes, CadaFuncaoSaiComSeuQuadroByteAByte) {
    uint8_t buf[256];
    const uint8_t dois[2] = {0x12, 0x34};
    const uint8_t quatro[4] = {1, 2, 3, 4};
    uint16_t valor = 0;
    uint8_t unidade = 0;
    struct Caso {
        const char* nome;
        std::function<void()> enviar;
        const char* quadro;
    };
    const Caso casos[] = {
        {"3", [&] { ReqLerHoldingRegisters(1, 40001, 6, buf, sizeof buf); }, "000000000006 01 03 0000 0006"},
        {"2", [&] { ReqLerDiscreteInputs(1, 10003, 5, buf, sizeof buf); }, "000000000006 01 02 0002 0005"},
        {"4", [&] { ReqLerInputRegisters(1, 30101, 2, buf, sizeof buf); }, "000000000006 01 04 0064 0002"},
        {"5 on", [&] { ReqEscreverCoil(1, 6, 1); }, "000000000006 01 05 0005 FF00"},
        {"5 off", [&] { ReqEscreverCoil(1, 6, 2); }, "000000000006 01 05 0005 0000"},
        {"6", [&] { ReqEscreverRegister(1, 40010, dois); }, "000000000006 01 06 0009 1234"},
        {"7", [&] { ReqLerExceptionStatus(1); }, "000000000002 01 07"},
        {"16", [&] { ReqEscreverRegisters(1, 40020, 2, quatro); }, "00000000000B 01 10 0013 0002 04 01020304"},
        {"17", [&] { ReqLerSlaveId(1, buf, sizeof buf); }, "000000000002 01 11"},
        {"20", [&] { ReqLerFileRecord(1, 4, 0x0102, 3, buf, sizeof buf); },
         "00000000000A 01 14 07 06 0004 0102 0003"},
        {"0x42", [&] { ReqDefinirEnderecoPorSerie(0x01020304, 9); }, "000000000007 00 42 01020304 09"},
        {"0x64", [&] { ReqLerBlocoRegistros(1, 2, 3, 0x0105, 0, 4, buf, sizeof buf); },
         "00000000000A 01 64 07 02 03 0105 00 0004"},
        {"0x71", [&] { ReqLerEnderecoPorSerie(kSerie); }, "000000000006 00 71 00BC614E"},
        {"0x75", [&] { ReqLerPartidasPorSerie(kSerie, valor, unidade); }, "000000000006 00 75 00BC614E"},
        {"0x76", [&] { ReqLerIdentificacaoPorSerie(kSerie, buf, sizeof buf, unidade); },
         "000000000006 00 76 00BC614E"},
        {"0x79", [&] { ReqLerParametroPorSerie(kSerie, 7, 4, buf, sizeof buf); }, "000000000008 00 79 00BC614E 07 04"},
    };
    for (const Caso& c : casos) {
        sim_.LimparRequisicoes();
        c.enviar();
        ASSERT_TRUE(sim_.EsperarRequisicoes(1)) << c.nome;
        EXPECT_EQ(Quadros().value(0).toHex(' '), Hex(c.quadro).toHex(' ')) << c.nome;
    }
}

// ---- Results and data ---------------------------------------------------------------------

TEST_F(Requisicoes, LeituraDeHoldingEntregaOsDadosComoChegaram) {
    sim_.DefinirHoldingBytes(1, 40001, Hex("0102030405060708090A0B0C"));
    uint8_t buf[12] = {};
    EXPECT_EQ(ReqLerHoldingRegisters(1, 40001, 6, buf, sizeof buf), 6);
    EXPECT_EQ(Bytes(buf, 12), Hex("0102030405060708090A0B0C"));

    // The expected length of 124 registers does not fit its byte: never a result.
    uint8_t grande[300];
    EXPECT_EQ(ReqLerHoldingRegisters(1, 40001, 124, grande, sizeof grande), -2);
    EXPECT_EQ(LerHoldingRegisters(1, 40001, 124, grande, sizeof grande), -2);
    EXPECT_EQ(ReqLerInputRegisters(1, 30001, 124, grande, sizeof grande), -2);
}

TEST_F(Requisicoes, EscritaDeAte123RegistrosCabeNoQuadro) {
    uint8_t dados[2 * 124];
    for (int i = 0; i < 124; ++i) {
        dados[2 * i] = uint8_t(i >> 8);
        dados[2 * i + 1] = uint8_t(i + 1);
    }
    // 123 registers: a 259-byte frame, written whole.
    EXPECT_EQ(ReqEscreverRegisters(1, 40101, 123, dados), 1);
    EXPECT_EQ(sim_.Holding(1, 40101), 1);
    EXPECT_EQ(sim_.Holding(1, 40223), 123);
    EXPECT_EQ(EscreverRegisters(1, 40301, 123, dados), 1);
    EXPECT_EQ(sim_.Holding(1, 40423), 123);

    // 124 would make a 261-byte frame: refused, nothing sent, the connection left alone.
    const int pedidos = sim_.QuantidadeRequisicoes();
    EXPECT_EQ(ReqEscreverRegisters(1, 40501, 124, dados), -2);
    EXPECT_EQ(EscreverRegisters(1, 40501, 124, dados), -2);
    Marcador();
    EXPECT_EQ(sim_.QuantidadeRequisicoes(), pedidos + 1);
    EXPECT_EQ(sim_.Holding(1, 40501), 0);
    EXPECT_EQ(sim_.Conexoes(), 1);
    EXPECT_TRUE(SocketAtivo());
}

TEST_F(Requisicoes, CodigosDeExcecaoPorFuncao) {
    uint8_t buf[64];
    const uint8_t dois[2] = {0, 1};
    const uint8_t quatro[4] = {0, 1, 0, 2};
    uint16_t valor = 0;
    uint8_t unidade = 0;
    struct Caso {
        uint8_t funcao;
        int codigo;
        std::function<int32_t()> pedir;
        int32_t esperado;
    };
    const Caso casos[] = {
        {3, 2, [&] { return ReqLerHoldingRegisters(1, 40001, 6, buf, sizeof buf); }, -4},
        {3, 1, [&] { return ReqLerHoldingRegisters(1, 40001, 6, buf, sizeof buf); }, -3},
        {3, 3, [&] { return ReqLerHoldingRegisters(1, 40001, 6, buf, sizeof buf); }, -5},
        {2, 2, [&] { return ReqLerDiscreteInputs(1, 10001, 8, buf, sizeof buf); }, -4},
        {5, 2, [&] { return ReqEscreverCoil(1, 3, 1); }, -2},
        {6, 2, [&] { return ReqEscreverRegister(1, 40001, dois); }, -4},
        {7, 4, [&] { return ReqLerExceptionStatus(1); }, -5},
        {16, 2, [&] { return ReqEscreverRegisters(1, 40001, 2, quatro); }, -4},
        {16, 1, [&] { return ReqEscreverRegisters(1, 40001, 2, quatro); }, -3},
        {17, 1, [&] { return ReqLerSlaveId(1, buf, sizeof buf); }, -3},
        {20, 2, [&] { return ReqLerFileRecord(1, 1, 0, 2, buf, sizeof buf); }, -2},
        {0x64, 2, [&] { return ReqLerBlocoRegistros(1, 1, 1, 0, 1, 2, buf, sizeof buf); }, -2},
        {0x75, 2, [&] { return ReqLerPartidasPorSerie(kSerie, valor, unidade); }, -2},
        {0x79, 2, [&] { return ReqLerParametroPorSerie(kSerie, 1, 4, buf, sizeof buf); }, -4},
        // Function 4 checks the byte count first: the code passes only when it equals 2·count.
        {4, 2, [&] { return ReqLerInputRegisters(1, 30001, 1, buf, sizeof buf); }, -4},
        {4, 2, [&] { return ReqLerInputRegisters(1, 30001, 2, buf, sizeof buf); }, -2},
    };
    for (const Caso& c : casos) {
        sim_.DefinirFalha(Falha::Excecao, c.codigo, 1, c.funcao);
        EXPECT_EQ(c.pedir(), c.esperado) << "função " << int(c.funcao) << " código " << c.codigo;
    }
    // A refused multiple write is no completed write.
    EXPECT_EQ(sim_.Holding(1, 40001), 0);
    EXPECT_EQ(ReqEscreverRegisters(1, 40001, 2, quatro), 1);
    EXPECT_EQ(sim_.Holding(1, 40002), 2);
}

TEST_F(Requisicoes, DifusaoNaoEsperaExcetoAFuncao6) {
    sim_.AdicionarUnidade(2, 0);
    bool eventoRodou = false;
    QTimer::singleShot(0, [&] { eventoRodou = true; });
    EXPECT_EQ(ReqEscreverCoil(0, 7, 1), 1);
    const uint8_t quatro[4] = {0xAB, 0xCD, 0x00, 0x11};
    EXPECT_EQ(ReqEscreverRegisters(0, 40005, 2, quatro), 1);
    // No wait: not one event was processed.
    EXPECT_FALSE(eventoRodou);
    ASSERT_TRUE(sim_.EsperarRequisicoes(2));
    EXPECT_TRUE(sim_.Coil(2, 7));
    EXPECT_EQ(sim_.Holding(2, 40005), 0xABCD);

    const uint8_t dois[2] = {0, 9};
    QElapsedTimer relogio;
    relogio.start();
    EXPECT_EQ(ReqEscreverRegister(0, 40009, dois), -2);
    EXPECT_GE(relogio.elapsed(), 190);   // the whole (scaled) time-out
    EXPECT_TRUE(eventoRodou);
    EXPECT_EQ(sim_.QuantidadeRequisicoes(), 3);
}

TEST_F(Requisicoes, EntradasDiscretasCompletamComARespostaReal) {
    sim_.DefinirDiscreta(1, 10001, true);
    sim_.DefinirDiscreta(1, 10003, true);
    sim_.DefinirDiscreta(1, 10005, true);
    uint8_t b[1] = {};
    // 12 bytes expected, 10 arrive: the reply is whole by its own length.
    EXPECT_EQ(ReqLerDiscreteInputs(1, 10001, 5, b, sizeof b), 1);
    EXPECT_EQ(TamanhoRespostaEsperado, 12);
    EXPECT_EQ(b[0], 0x15);
    EXPECT_EQ(LerDiscreteInputs(1, 10001, 5, b, sizeof b), 1);
}

TEST_F(Requisicoes, ArquivoBlocoIdentificacaoEParametro) {
    uint8_t buf[64] = {};
    sim_.DefinirRegistroArquivo(1, 4, 10, Hex("111122223333"));
    EXPECT_EQ(ReqLerFileRecord(1, 4, 10, 3, buf, sizeof buf), 3);
    EXPECT_EQ(Bytes(buf, 6), Hex("111122223333"));
    sim_.DefinirFalha(Falha::MenosRegistros, 1, 1, 20);
    EXPECT_EQ(ReqLerFileRecord(1, 4, 10, 3, buf, sizeof buf), 2);
    EXPECT_EQ(LerFileRecord(1, 4, 10, 3, buf, sizeof buf), 3);

    sim_.DefinirBloco(1, 2, 3, Hex("0A0B0C 0D0E0F 101112"));
    EXPECT_EQ(ReqLerBlocoRegistros(1, 2, 3, 1, 1, 2, buf, sizeof buf), 2);
    EXPECT_EQ(Bytes(buf, 6), Hex("0D0E0F101112"));
    EXPECT_EQ(ReqLerBlocoRegistros(1, 2, 3, 0, 0, 3, buf, sizeof buf), 3);   // 5 header bytes first
    EXPECT_EQ(Bytes(buf, 14), Hex("0000000000 0A0B0C0D0E0F101112"));
    // A reply that declares fewer than 3·count bytes.
    sim_.DefinirFalha(Falha::MenosRegistros, 1, 1, 0x64);
    EXPECT_EQ(ReqLerBlocoRegistros(1, 2, 3, 0, 1, 3, buf, sizeof buf), -1);

    uint8_t unidade = 0;
    sim_.DefinirIdentificacao(1, Hex("B0140A01"));
    EXPECT_EQ(ReqLerIdentificacaoPorSerie(kSerie, buf, 4, unidade), 4);
    EXPECT_EQ(unidade, 1);
    EXPECT_EQ(Bytes(buf, 4), Hex("B0140A01"));

    sim_.DefinirParametro(1, 5, Hex("CAFE"));
    EXPECT_EQ(ReqLerParametroPorSerie(kSerie, 5, 2, buf, sizeof buf), 10);   // length byte: 8 + count
    EXPECT_EQ(Bytes(buf, 2), Hex("CAFE"));

    sim_.DefinirSlaveId(1, Hex("42FF"));
    EXPECT_EQ(LerSlaveId(1, buf, sizeof buf), 2);
    EXPECT_EQ(Bytes(buf, 2), Hex("42FF"));
    sim_.DefinirStatusExcecao(1, 0x5A);
    EXPECT_EQ(LerExceptionStatus(1), 0x5A);
}

TEST_F(Requisicoes, DadosDoDispositivoNuncaPassamDaCapacidade) {
    // Replies longer than the caller's buffer are refused, the buffer untouched.
    uint8_t buf[8];
    std::memset(buf, 0xEE, sizeof buf);
    uint8_t unidade = 0;
    sim_.DefinirSlaveId(1, QByteArray(40, 'x'));
    EXPECT_EQ(ReqLerSlaveId(1, buf, 4), -2);
    sim_.DefinirIdentificacao(1, QByteArray(30, 'y'));
    EXPECT_EQ(ReqLerIdentificacaoPorSerie(kSerie, buf, 4, unidade), -2);
    EXPECT_EQ(ReqLerHoldingRegisters(1, 40001, 10, buf, 4), -2);
    EXPECT_EQ(ReqLerInputRegisters(1, 30001, 10, buf, 4), -2);
    EXPECT_EQ(ReqLerParametroPorSerie(kSerie, 1, 20, buf, 4), -2);
    EXPECT_EQ(Bytes(buf, 8), QByteArray(8, '\xEE'));
}

TEST_F(Requisicoes, PartidasPorSerie) {
    sim_.DefinirPartidas(1, 0x0102);
    uint16_t valor = 0;
    uint8_t unidade = 0;
    EXPECT_EQ(LerPartidasPorSerie(kSerie, valor, unidade), 1);
    EXPECT_EQ(valor, 0x0102);
    EXPECT_EQ(unidade, 1);

    // Six failed attempts give the last failure, not a completed read.
    sim_.LimparRequisicoes();
    sim_.DefinirFalha(Falha::Excecao, 2, -1, 0x75);
    valor = 77;
    unidade = 88;
    EXPECT_EQ(LerPartidasPorSerie(kSerie, valor, unidade), -2);
    EXPECT_EQ(sim_.QuantidadeRequisicoes(), 6);
    EXPECT_EQ(valor, 77);
    EXPECT_EQ(unidade, 88);
}

// ---- Address by serial --------------------------------------------------------------------

TEST_F(Requisicoes, EnderecoPorSerieLeARespostaInteiraSemProcessarEventos) {
    sim_.AdicionarUnidade(7, 555);
    const int conexoes = sim_.Conexoes();
    EXPECT_EQ(ReqLerEnderecoPorSerie(555), 7);
    EXPECT_EQ(Conexao().ClientSocket->bytesAvailable(), 0);
    // The rest of that reply is not left for the next request, and nothing reconnects.
    sim_.DefinirHoldingBytes(1, 40001, Hex("BEEF"));
    uint8_t b[2] = {};
    EXPECT_EQ(ReqLerHoldingRegisters(1, 40001, 1, b, 2), 1);
    EXPECT_EQ(Bytes(b, 2), Hex("BEEF"));
    QCoreApplication::processEvents();
    EXPECT_EQ(sim_.Conexoes(), conexoes);
    EXPECT_EQ(LerEnderecoPorSerie(kSerie), 1);

    // Nobody has this serial: -2 after the time-out, with no event run meanwhile.
    bool eventoRodou = false;
    QTimer::singleShot(0, [&] { eventoRodou = true; });
    QElapsedTimer relogio;
    relogio.start();
    EXPECT_EQ(ReqLerEnderecoPorSerie(999), -2);
    EXPECT_GE(relogio.elapsed(), 190);
    EXPECT_FALSE(eventoRodou);
    EXPECT_EQ(Conexao().IntervaloTimeout, 1000);   // running out is no time-out event
    QCoreApplication::processEvents();
    EXPECT_TRUE(eventoRodou);
}

// ---- Word order ---------------------------------------------------------------------------

TEST_F(Requisicoes, OrdemDasPalavrasEFaixasIsentas) {
    const QByteArray recebido = Hex("41200000 3F800000");
    const QByteArray trocado = Hex("00004120 00003F80");
    struct Caso {
        int modelo, versao, registro, ordem0, ordem1, semReordenar;
        QByteArray esperado;
    };
    const Caso casos[] = {
        {147, 0, 30001, 0x10, 0x32, 0, trocado},
        {147, 0, 30001, 0x32, 0x10, 0, recebido},
        {147, 0, 30001, 0x10, 0x32, 85, recebido},
        {147, 0, 30001, 0x01, 0x23, 0, Hex("00002041 0000803F")},
        {176, 0, 30111, 0x10, 0x32, 0, recebido},
        {147, 0, 30111, 0x10, 0x32, 0, trocado},
        {176, 0, 30110, 0x10, 0x32, 0, trocado},   // starts outside, spans 30111: reordered whole
        {161, 20, 30621, 0x10, 0x32, 0, trocado},
        {161, 50, 30621, 0x10, 0x32, 0, recebido},
        {245, 0, 39501, 0x10, 0x32, 0, recebido},
        {147, 0, 30201, 0x10, 0x32, 0, recebido},
        {176, 0, 30201, 0x10, 0x32, 0, trocado},
    };
    uint8_t buf[8];
    for (const Caso& c : casos) {
        teste::Atual()->Modelo = c.modelo;
        teste::Atual()->Versao = c.versao;
        OrdemFloat[0] = c.ordem0;
        OrdemFloat[1] = c.ordem1;
        SemReordenar = c.semReordenar;
        sim_.DefinirInputBytes(1, c.registro, recebido);
        EXPECT_EQ(LerInputRegisters(1, c.registro, 4, buf, sizeof buf), 4) << c.modelo << " " << c.registro;
        EXPECT_EQ(Bytes(buf, 8).toHex(' '), c.esperado.toHex(' ')) << c.modelo << "/" << c.versao << " " << c.registro;
    }
    // An odd last register has no partner: it stays as received.
    teste::Atual()->Modelo = 147;
    OrdemFloat[0] = 0x10;
    OrdemFloat[1] = 0x32;
    SemReordenar = 0;
    sim_.DefinirInputBytes(1, 30001, Hex("41200000 ABCD"));
    EXPECT_EQ(ReqLerInputRegisters(1, 30001, 3, buf, 6), 3);
    EXPECT_EQ(Bytes(buf, 6), Hex("00004120 ABCD"));
}

// Every order a device can report, also nibbles that name no position or the same one twice;
// the result is the same written elsewhere or over the input.
TEST(OrdemPalavras, ReordenaCadaGrupoDeQuatroEDeixaOResto) {
    const QByteArray entrada = Hex("11223344 55667788 99");
    struct Caso {
        int32_t ordem0, ordem1;
        const char* esperado;
    };
    const Caso casos[] = {
        {0x10, 0x32, "33441122 77885566 99"}, {0x01, 0x23, "44332211 88776655 99"},
        {0x32, 0x10, "11223344 55667788 99"}, {0x23, 0x01, "22114433 66558877 99"},
        {0xF0, 0x32, "33443322 77887766 99"}, {0x11, 0x00, "11222244 55666688 99"},
        {0xFF, 0xFF, "11223344 55667788 99"}, {0x4F, 0x01, "11224433 55668877 99"},
    };
    for (const Caso& c : casos) {
        uint8_t saida[9];
        ReordenarPalavras(reinterpret_cast<const uint8_t*>(entrada.constData()), 9, c.ordem0, c.ordem1, saida);
        EXPECT_EQ(Bytes(saida, 9), Hex(c.esperado)) << std::hex << c.ordem0 << " " << c.ordem1;
        QByteArray local = entrada;
        auto* b = reinterpret_cast<uint8_t*>(local.data());
        ReordenarPalavras(b, 9, c.ordem0, c.ordem1, b);
        EXPECT_EQ(local, Hex(c.esperado)) << std::hex << c.ordem0 << " " << c.ordem1;
    }
}

// ---- Retries ------------------------------------------------------------------------------

TEST_F(Requisicoes, LeituraCurtaETentadaSeisVezesComReconexaoAntesDaSexta) {
    AtrasoRetentativa = 400;
    const int conexoes = sim_.Conexoes();
    sim_.DefinirFalha(Falha::MenosRegistros, 1, -1, 3);
    uint8_t buf[20];
    EXPECT_EQ(LerHoldingRegisters(1, 40001, 10, buf, sizeof buf), 9);
    EXPECT_EQ(sim_.QuantidadeRequisicoes(), 6);
    EXPECT_TRUE(EsperarConexoes(conexoes + 1));

    // Input registers: a short reply fails its byte-count check.
    sim_.LimparRequisicoes();
    sim_.DefinirFalha(Falha::MenosRegistros, 1, -1, 4);
    EXPECT_EQ(LerInputRegisters(1, 30001, 10, buf, sizeof buf), -2);
    EXPECT_EQ(sim_.QuantidadeRequisicoes(), 6);

    // A fault that passes: the next attempt succeeds.
    sim_.LimparRequisicoes();
    sim_.DefinirFalha(Falha::MenosRegistros, 1, 2, 3);
    EXPECT_EQ(LerHoldingRegisters(1, 40001, 10, buf, sizeof buf), 10);
    EXPECT_EQ(sim_.QuantidadeRequisicoes(), 3);

    // A coil write to unit 0 goes out once.
    sim_.LimparRequisicoes();
    EXPECT_EQ(EscreverCoil(0, 4, 1), 1);
    ASSERT_TRUE(sim_.EsperarRequisicoes(1));
    Marcador();
    EXPECT_EQ(sim_.QuantidadeRequisicoes(), 2);
}

TEST_F(Requisicoes, WrapperReconectaQuandoOSocketCaiu) {
    Conexao().ClientSocket->abort();
    const int conexoes = sim_.Conexoes();
    sim_.DefinirHolding(1, 40003, 0x4242);
    uint8_t b[2] = {};
    EXPECT_EQ(LerHoldingRegisters(1, 40003, 1, b, 2), 1);
    EXPECT_EQ(Bytes(b, 2), Hex("4242"));
    EXPECT_TRUE(EsperarConexoes(conexoes + 1));
    const uint8_t dois[2] = {0x01, 0x02};
    EXPECT_EQ(EscreverRegister(1, 40004, dois), 1);
    EXPECT_EQ(sim_.Holding(1, 40004), 0x0102);
}

TEST_F(Requisicoes, DefinirEnderecoPorSerieEnviaSeisQuadrosOSextoAposReconectar) {
    const int conexoes = sim_.Conexoes();
    DefinirEnderecoPorSerie(kSerie, 9);
    ASSERT_TRUE(sim_.EsperarRequisicoes(6));
    const QList<QByteArray> quadros = Quadros();
    ASSERT_EQ(quadros.size(), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(quadros[i], Hex("000000000007 00 42 00BC614E 09")) << i;
    EXPECT_TRUE(EsperarConexoes(conexoes + 1));
    EXPECT_EQ(sim_.IdPorSerie(kSerie), 9);
}

TEST_F(Requisicoes, ExisteDispositivoNoEndereco) {
    EXPECT_TRUE(ExisteDispositivoNoEndereco(1));
    EXPECT_EQ(sim_.QuantidadeRequisicoes(), 1);
    // A silent unit id: two attempts.
    sim_.LimparRequisicoes();
    EXPECT_FALSE(ExisteDispositivoNoEndereco(9));
    EXPECT_EQ(sim_.QuantidadeRequisicoes(), 2);
}

// ---- Block transfer -----------------------------------------------------------------------

TEST_F(Requisicoes, BlocoSaiEmPedacosDe200) {
    QByteArray dados(450, '\0');
    for (int i = 0; i < dados.size(); ++i)
        dados[i] = static_cast<char>(i * 7);
    const auto* d = reinterpret_cast<const uint8_t*>(dados.constData());
    EXPECT_EQ(EnviarBloco(2, d, dados.size()), 0);
    const QList<QByteArray> q = Quadros();
    ASSERT_EQ(q.size(), 3);
    EXPECT_EQ(q[0].size(), 224);
    EXPECT_EQ(q[1].size(), 212);
    EXPECT_EQ(q[2].size(), 62);
    EXPECT_EQ(q[0].left(24), Hex("0000000000DA 00 7B 02 01CE D4 F1F1 0100 C8010000 02 00 C201"));
    EXPECT_EQ(q[0].mid(24), dados.left(200));
    EXPECT_EQ(q[1].left(12), Hex("0000000000CE 00 7B 02 0000 C8"));
    EXPECT_EQ(q[2].left(12), Hex("000000000038 00 7B 02 0000 32"));
    EXPECT_EQ(q[2].mid(12), dados.mid(400));
    EXPECT_EQ(sim_.BlocoRecebido(2), dados);

    // Refused up front, nothing sent.
    sim_.LimparRequisicoes();
    const QByteArray grande(2001, 'a');
    EXPECT_EQ(EnviarBloco(1, reinterpret_cast<const uint8_t*>(grande.constData()), 2001), -1);
    EXPECT_EQ(EnviarBloco(0, d, 10), -1);
    EXPECT_EQ(EnviarBloco(4, d, 10), -1);
    EXPECT_EQ(EnviarBloco(1, d, 0), 0);
    Marcador();
    EXPECT_EQ(sim_.QuantidadeRequisicoes(), 1);
}

TEST_F(Requisicoes, BlocoRecomecaAposRecusaEDesisteNaTerceira) {
    QByteArray dados(250, 'k');
    const auto* d = reinterpret_cast<const uint8_t*>(dados.constData());
    // No acknowledgement for the first chunk: the transfer starts again from its header.
    sim_.DefinirFalha(Falha::Silencio, 0, 1, 0x7B);
    EXPECT_EQ(EnviarBloco(3, d, dados.size()), 0);
    EXPECT_EQ(sim_.QuantidadeRequisicoes(), 3);   // silent first chunk, then both chunks
    EXPECT_EQ(sim_.BlocoRecebido(3), dados);

    sim_.LimparRequisicoes();
    sim_.RecusarBlocos(2);
    EXPECT_EQ(EnviarBloco(1, d, dados.size()), 0);
    const QList<QByteArray> q = Quadros();
    ASSERT_EQ(q.size(), 4);
    for (const QByteArray& f : q.mid(0, 3))
        EXPECT_EQ(f.size(), 224) << "every restart begins with the header chunk";

    sim_.LimparRequisicoes();
    sim_.RecusarBlocos(3);
    EXPECT_EQ(EnviarBloco(1, d, dados.size()), -1);
    EXPECT_EQ(sim_.QuantidadeRequisicoes(), 3);
}

TEST_F(Requisicoes, BlocoMostraAmpulhetaEnquantoDura) {
    QByteArray dados(250, 'k');
    const auto* d = reinterpret_cast<const uint8_t*>(dados.constData());
    for (const int recusas : {0, 3}) {
        SCOPED_TRACE(recusas);
        sim_.RecusarBlocos(recusas);
        bool durante = false;
        // Runs in the transfer's first wait for an acknowledgement.
        QTimer::singleShot(0, [&] { durante = dialogos_.CursorEsperaLigado(); });
        EXPECT_EQ(EnviarBloco(1, d, dados.size()), recusas ? -1 : 0);
        EXPECT_TRUE(durante);
        EXPECT_FALSE(dialogos_.CursorEsperaLigado());   // back on every way out
    }
}

// ---- Faults of the device ------------------------------------------------------------------

TEST_F(Requisicoes, CadaFalhaDaNegativoOuContagemCurtaSemDadosVelhos) {
    struct Caso {
        const char* nome;
        Falha falha;
        int parametro;
        int32_t esperado;   // 0: any negative code
    };
    const Caso casos[] = {
        {"silêncio", Falha::Silencio, 0, -2},
        {"cortado ao meio", Falha::Cortado, 0, -2},
        {"cortado no cabeçalho", Falha::Cortado, 5, -2},
        {"menos registros", Falha::MenosRegistros, 1, 5},
        {"lixo 1", Falha::Lixo, 1, 0},
        {"lixo 2", Falha::Lixo, 2, 0},
        {"unidade errada", Falha::UnidadeErrada, 0, -2},
        {"derrubada", Falha::Derrubar, 0, -2},
        {"exceção", Falha::Excecao, 2, -4},
    };
    int rodada = 0;
    for (const Caso& c : casos) {
        ++rodada;
        // Old values where the failing read points, new ones where the next read points.
        sim_.DefinirHoldingBytes(1, 40001, QByteArray(12, static_cast<char>(rodada)));
        const QByteArray novos = QByteArray(12, static_cast<char>(0x80 + rodada));
        sim_.DefinirHoldingBytes(1, 40101, novos);
        sim_.DefinirFalha(c.falha, c.parametro, 1, 3);
        uint8_t buf[12];
        std::memset(buf, 0xEE, sizeof buf);
        const int32_t r = ReqLerHoldingRegisters(1, 40001, 6, buf, sizeof buf);
        if (c.esperado == 0)
            EXPECT_LT(r, 0) << c.nome;
        else
            EXPECT_EQ(r, c.esperado) << c.nome;
        if (r < 0) {
            EXPECT_EQ(Bytes(buf, 12), QByteArray(12, '\xEE')) << c.nome;
        }
        // The next read gets its own reply, whatever the fault left behind.
        uint8_t proximo[12] = {};
        EXPECT_EQ(LerHoldingRegisters(1, 40101, 6, proximo, sizeof proximo), 6) << c.nome;
        EXPECT_EQ(Bytes(proximo, 12), novos) << c.nome;
    }
}

TEST_F(Requisicoes, RespostaAtrasadaNaoValeParaAProxima) {
    sim_.DefinirHoldingBytes(1, 40001, Hex("AAAA"));
    sim_.DefinirHoldingBytes(1, 40002, Hex("BBBB"));
    sim_.DefinirFalha(Falha::Reter, 0, 1, 3);
    uint8_t b[2] = {};
    EXPECT_EQ(ReqLerHoldingRegisters(1, 40001, 1, b, 2), -2);
    EXPECT_EQ(Conexao().IntervaloTimeout, 1300);
    // The held reply arrives after the time-out, before the next request.
    sim_.LiberarRetida();
    QTcpSocket* s = Conexao().ClientSocket;
    ASSERT_TRUE(EsperarCondicao([s] { return s->bytesAvailable() > 0; }));
    EXPECT_EQ(ReqLerHoldingRegisters(1, 40002, 1, b, 2), 1);
    EXPECT_EQ(Bytes(b, 2), Hex("BBBB"));
    EXPECT_TRUE(SocketAtivo());   // a time-out alone does not disconnect

    // The same when the late reply is still in the kernel, not yet read by the socket: no
    // event is processed between its arrival and the next request.
    sim_.DefinirFalha(Falha::Reter, 0, 1, 3);
    EXPECT_EQ(ReqLerHoldingRegisters(1, 40001, 1, b, 2), -2);
    sim_.LiberarRetida();
    pollfd chegada{static_cast<int>(s->socketDescriptor()), POLLIN, 0};
    ASSERT_EQ(::poll(&chegada, 1, teste::kPrazoEventoMs), 1);
    EXPECT_EQ(s->bytesAvailable(), 0);
    EXPECT_EQ(ReqLerHoldingRegisters(1, 40002, 1, b, 2), 1);
    EXPECT_EQ(Bytes(b, 2), Hex("BBBB"));
}

// Functions 3 and 4 against a device that serves one request at a time: the first read's
// reply is held past its time-out, and every later reply waits behind it. Whether the held
// reply lands before the next send, while the next read waits (late by about one time-out)
// or while the read after that waits (about two), no read takes it for its own.
TEST_F(Requisicoes, RespostaAtrasadaEmOrdemNuncaViraDadoDeOutraLeitura) {
    using Leitura = int32_t (*)(uint8_t, int, int, uint8_t*, int);
    enum class Chegada { AntesDoEnvio, DuranteAEspera, DepoisDeUmTimeout };
    struct Caso {
        const char* nome;
        bool comTentativas;    // the second and third reads go through the wrapper
        Chegada chegada;       // when the first read's reply leaves the device
        int quantidade;        // registers of the second read; the first reads 2
        int32_t esperado;      // the second read's result
    };
    const Caso casos[] = {
        {"antes do envio", false, Chegada::AntesDoEnvio, 2, 2},
        {"durante a espera", false, Chegada::DuranteAEspera, 2, 2},
        {"durante a espera, contagem curta", false, Chegada::DuranteAEspera, 3, 3},
        {"um time-out depois", false, Chegada::DepoisDeUmTimeout, 2, -2},
        {"com tentativas, antes do envio", true, Chegada::AntesDoEnvio, 2, 2},
        {"com tentativas, durante a espera", true, Chegada::DuranteAEspera, 2, 2},
        {"com tentativas, durante a espera, contagem curta", true, Chegada::DuranteAEspera, 3, 3},
        {"com tentativas, um time-out depois", true, Chegada::DepoisDeUmTimeout, 2, 2},
    };
    SemReordenar = 85;   // input registers as received
    char rodada = 0;
    for (const int funcao : {3, 4}) {
        for (const Caso& caso : casos) {
            ++rodada;
            const std::string nome = std::to_string(funcao) + ", " + caso.nome;
            const Leitura umaTentativa = funcao == 3 ? ReqLerHoldingRegisters : ReqLerInputRegisters;
            const Leitura ler = !caso.comTentativas ? umaTentativa
                              : funcao == 3         ? LerHoldingRegisters
                                                    : LerInputRegisters;
            const int base = funcao == 3 ? 40001 : 30001;
            const auto definir = [&](int registro, const QByteArray& bytes) {
                if (funcao == 3)
                    sim_.DefinirHoldingBytes(1, registro, bytes);
                else
                    sim_.DefinirInputBytes(1, registro, bytes);
            };
            // Each read has bytes of its own, new in every case.
            const QByteArray primeira(4, static_cast<char>(0x10 + rodada));
            const QByteArray segunda(2 * caso.quantidade, static_cast<char>(0x40 + rodada));
            const QByteArray terceira(4, static_cast<char>(0x70 + rodada));
            definir(base, primeira);
            definir(base + 100, segunda);
            definir(base + 200, terceira);
            const int antes = sim_.QuantidadeRequisicoes();

            sim_.DefinirFalha(Falha::ReterEmOrdem, 0, 1, static_cast<uint8_t>(funcao));
            uint8_t buf[6];
            EXPECT_EQ(umaTentativa(1, base, 2, buf, 4), -2) << nome;

            // Held replies leave when the device has the n-th request: the client waits for its reply.
            QTimer liberar;
            liberar.setInterval(1);
            const int liberarNa = caso.chegada == Chegada::DuranteAEspera ? antes + 2 : antes + 3;
            QObject::connect(&liberar, &QTimer::timeout, [&] {
                if (sim_.QuantidadeRequisicoes() >= liberarNa) {
                    liberar.stop();
                    sim_.LiberarRetida();
                }
            });
            if (caso.chegada == Chegada::AntesDoEnvio) {
                sim_.LiberarRetida();
                pollfd chegada{static_cast<int>(Conexao().ClientSocket->socketDescriptor()), POLLIN, 0};
                ASSERT_EQ(::poll(&chegada, 1, teste::kPrazoEventoMs), 1) << nome;
            } else {
                liberar.start();
            }

            std::memset(buf, 0xEE, sizeof buf);
            const int32_t r = ler(1, base + 100, caso.quantidade, buf, sizeof buf);
            EXPECT_EQ(r, caso.esperado) << nome;
            EXPECT_NE(Bytes(buf, 4), primeira) << nome;
            if (r > 0) {
                EXPECT_EQ(Bytes(buf, 2 * r), segunda.left(2 * r)) << nome;
            } else {
                EXPECT_EQ(Bytes(buf, 6), QByteArray(6, '\xEE')) << nome;
            }
            uint8_t proxima[4] = {};
            EXPECT_EQ(ler(1, base + 200, 2, proxima, sizeof proxima), 2) << nome;
            EXPECT_EQ(Bytes(proxima, 4), terceira) << nome;
            EXPECT_FALSE(liberar.isActive()) << nome;
            liberar.stop();
            sim_.LiberarRetida();
        }
    }
}

// A device that keeps sending after a good reply: the next request gives up within its
// time-out plus the drain bound, the window's events run meanwhile, and the request after it
// reads its own data on a fresh connection.
TEST_F(Requisicoes, LinhaInundadaFalhaNoLimiteSemCongelarAJanela) {
    // Far longer than the time-out and the drain bound, and than what a loaded machine adds
    // to them; the flood ends with the connection the client gives up.
    constexpr int kInundacaoMs = 60000;
    // The quiet time that ends a drain follows the time-out floor: raised to a second, so that
    // a trickling device a loaded machine holds back for a moment never makes the line quiet.
    plataforma::DefinirPisoTimeout(4000);
    ASSERT_EQ(LimiteDescarteMs(), 2000);
    struct Caso {
        const char* nome;
        Falha falha;
    };
    for (const Caso& c : {Caso{"rajada", Falha::Inundar}, Caso{"gota a gota", Falha::Gotejar}}) {
        sim_.DefinirHoldingBytes(1, 40001, Hex("0102 0304"));
        sim_.DefinirHoldingBytes(1, 40101, Hex("0A0B 0C0D"));
        sim_.DefinirFalha(c.falha, kInundacaoMs, 1, 3);
        uint8_t b[4] = {};
        ASSERT_EQ(ReqLerHoldingRegisters(1, 40001, 2, b, sizeof b), 2) << c.nome;
        EXPECT_EQ(Bytes(b, 4), Hex("01020304")) << c.nome;
        pollfd chegada{static_cast<int>(Conexao().ClientSocket->socketDescriptor()), POLLIN, 0};
        ASSERT_EQ(::poll(&chegada, 1, teste::kPrazoEventoMs), 1) << c.nome << ": the flood has begun";

        bool disparou = false;
        QTimer::singleShot(0, [&] { disparou = true; });
        const int conexoes = sim_.Conexoes();
        QElapsedTimer relogio;
        relogio.start();
        std::memset(b, 0xEE, sizeof b);
        EXPECT_EQ(ReqLerHoldingRegisters(1, 40101, 2, b, sizeof b), -2) << c.nome;
        EXPECT_LE(relogio.elapsed(),
                  plataforma::TimeoutEfetivo(Conexao().IntervaloTimeout) + LimiteDescarteMs() + teste::kFolgaCargaMs)
            << c.nome;
        EXPECT_EQ(Bytes(b, 4), QByteArray(4, '\xEE')) << c.nome;

        EXPECT_EQ(ReqLerHoldingRegisters(1, 40101, 2, b, sizeof b), 2) << c.nome;
        EXPECT_EQ(Bytes(b, 4), Hex("0A0B0C0D")) << c.nome;
        EXPECT_TRUE(disparou) << c.nome;
        EXPECT_LT(relogio.elapsed(), kInundacaoMs / 10) << c.nome;
        EXPECT_TRUE(EsperarConexoes(conexoes + 1)) << c.nome;
        EXPECT_EQ(StatusConexao(), QStringLiteral("Conectado")) << c.nome;
    }
}

TEST_F(Requisicoes, QuedaDuranteAEsperaTerminaNaHora) {
    sim_.DefinirFalha(Falha::Derrubar, 0, 1, 3);
    uint8_t b[2];
    int timeouts = 0;
    const auto contagem = QObject::connect(Conexao().TimeoutDOREZ, &QTimer::timeout, [&timeouts] { ++timeouts; });
    EXPECT_EQ(ReqLerHoldingRegisters(1, 40001, 1, b, 2), -2);
    QObject::disconnect(contagem);
    // The error event ended the wait, not the time-out (which would also have raised the
    // interval to 1300).
    EXPECT_EQ(timeouts, 0);
    EXPECT_FALSE(SocketAtivo());
    EXPECT_EQ(StatusConexao(), QStringLiteral("Desconectado"));
    EXPECT_EQ(Conexao().IntervaloTimeout, 1000);
}

TEST_F(Requisicoes, EsperaNaoGastaCpu) {
    sim_.DefinirFalha(Falha::Silencio, 0, 1, 3);
    uint8_t b[2];
    const double antes = CpuDaThread();
    QElapsedTimer relogio;
    relogio.start();
    EXPECT_EQ(ReqLerHoldingRegisters(1, 40001, 1, b, 2), -2);
    const double parede = relogio.elapsed() / 1000.0;
    EXPECT_GE(parede, 0.19);
    EXPECT_LT(CpuDaThread() - antes, parede / 4) << "the wait spins";
}

// A reply whose first bytes come at once and whose rest comes only once the wait has gone over
// to the event loop is put together whole, wherever it was cut.
TEST_F(Requisicoes, RespostaEmDuasPartesChegaInteira) {
    SemReordenar = 85;   // input registers as received
    const QByteArray dados = Hex("0102 0304 0506");
    sim_.DefinirHoldingBytes(1, 40001, dados);
    sim_.DefinirInputBytes(1, 30001, dados);
    // In the header, after the length, after the byte count, in the data (the reply has 15).
    for (const int funcao : {3, 4}) {
        for (const int corte : {1, 5, 6, 9, 12}) {
            const std::string nome = std::to_string(funcao) + ", " + std::to_string(corte);
            sim_.DefinirFalha(Falha::Partido, corte, 1, static_cast<uint8_t>(funcao));
            const int antes = sim_.QuantidadeRequisicoes();
            QTimer liberar;   // runs only in the event loop, once the request is in
            liberar.setInterval(1);
            QObject::connect(&liberar, &QTimer::timeout, [&] {
                if (sim_.QuantidadeRequisicoes() > antes) {
                    liberar.stop();
                    sim_.LiberarRetida();
                }
            });
            liberar.start();
            uint8_t b[6] = {};
            const int32_t r = funcao == 3 ? ReqLerHoldingRegisters(1, 40001, 3, b, sizeof b)
                                          : ReqLerInputRegisters(1, 30001, 3, b, sizeof b);
            EXPECT_EQ(r, 3) << nome;
            EXPECT_EQ(Bytes(b, 6), dados) << nome;
            EXPECT_FALSE(liberar.isActive()) << nome;
        }
    }
    EXPECT_TRUE(SocketAtivo());
    EXPECT_EQ(sim_.Conexoes(), 1);   // no reply was taken for a failure
}

// Replies that come back at once, one request after the other: every wait delivers the events
// posted before it, and timers and input get a whole pass of the event loop while the requests
// go on.
TEST_F(Requisicoes, RespostasRapidasSeguidasNaoPrendemOsEventos) {
    uint8_t b[2];
    for (int i = 0; i < 20; ++i) {
        bool naEspera = false;
        QMetaObject::invokeMethod(QCoreApplication::instance(), [&] { naEspera = EsperaEmAndamento(); },
                                  Qt::QueuedConnection);
        ASSERT_EQ(ReqLerHoldingRegisters(1, 40001, 1, b, 2), 1) << i;
        EXPECT_TRUE(naEspera) << i;
    }

    int passagens = 0;
    QTimer tique;   // fires at each whole pass of the event loop
    tique.setInterval(0);
    QObject::connect(&tique, &QTimer::timeout, [&] { ++passagens; });
    tique.start();
    QDeadlineTimer prazo(30000);
    while (passagens < 3 && !prazo.hasExpired())
        ASSERT_EQ(ReqLerHoldingRegisters(1, 40001, 1, b, 2), 1);
    EXPECT_GE(passagens, 3);
}

// ---- One request at a time ------------------------------------------------------------------

TEST_F(Requisicoes, EventoDuranteAEsperaERecusadoSemEnviarNada) {
    sim_.DefinirHoldingBytes(1, 40001, Hex("0102 0304"));
    sim_.DefinirFalha(Falha::AtrasoForaDeOrdem, 80, 1, 3);   // the reply takes a while: events run
    const int conexoes = sim_.Conexoes();
    std::vector<int32_t> intrusos;
    bool rodou = false;
    QTimer::singleShot(0, [&] {
        rodou = true;
        uint8_t b[4];
        const uint8_t dois[2] = {0, 1};
        const QByteArray bloco(10, 'z');
        intrusos.push_back(ReqLerHoldingRegisters(1, 40101, 2, b, 4));
        intrusos.push_back(LerHoldingRegisters(1, 40101, 2, b, 4));
        intrusos.push_back(EscreverRegister(1, 40200, dois));
        intrusos.push_back(EnviarBloco(1, reinterpret_cast<const uint8_t*>(bloco.constData()), 10));
        intrusos.push_back(ReqLerEnderecoPorSerie(kSerie));
        intrusos.push_back(ReconectarSocket());
        intrusos.push_back(ExisteDispositivoNoEndereco(1) ? 1 : -2);
        DefinirEnderecoPorSerie(kSerie, 33);
        ConectarDispositivo();
        DesconectarDispositivo();
    });
    uint8_t buf[4] = {};
    EXPECT_EQ(ReqLerHoldingRegisters(1, 40001, 2, buf, sizeof buf), 2);
    EXPECT_EQ(Bytes(buf, 4), Hex("01020304"));
    ASSERT_TRUE(rodou);
    EXPECT_EQ(intrusos, std::vector<int32_t>(7, -2));
    EXPECT_TRUE(SocketAtivo());
    EXPECT_EQ(sim_.Conexoes(), conexoes);
    Marcador();
    EXPECT_EQ(sim_.QuantidadeRequisicoes(), 2);
    EXPECT_EQ(sim_.IdPorSerie(kSerie), 1);
}

TEST_F(Requisicoes, ExecutarQuandoLivreRodaLogoAposARequisicaoEmCurso) {
    // Idle: at once.
    bool agora = false;
    ExecutarQuandoLivre([&] { agora = true; });
    EXPECT_TRUE(agora);

    sim_.DefinirHoldingBytes(1, 40001, Hex("0102"));
    sim_.DefinirHoldingBytes(1, 40101, Hex("0A0B"));
    sim_.DefinirHoldingBytes(1, 40201, Hex("0C0D"));
    sim_.DefinirFalha(Falha::AtrasoForaDeOrdem, 80, 1, 3);
    std::vector<QByteArray> ordem;
    bool durante = false;
    QTimer::singleShot(0, [&] {
        for (int registro : {40101, 40201})
            ExecutarQuandoLivre([&, registro] {
                uint8_t b[2] = {};
                const int32_t r = LerHoldingRegisters(1, registro, 1, b, 2);
                ordem.push_back(QByteArray::number(r) + ":" + Bytes(b, 2).toHex());
            });
        durante = !ordem.empty();
    });
    uint8_t buf[2] = {};
    EXPECT_EQ(LerHoldingRegisters(1, 40001, 1, buf, sizeof buf), 1);
    EXPECT_FALSE(durante);
    EXPECT_EQ(Bytes(buf, 2), Hex("0102"));
    // Both ran before the waiting request returned to its caller, in order, each with its reply.
    EXPECT_EQ(ordem, (std::vector<QByteArray>{"1:0a0b", "1:0c0d"}));
    const QList<teste::RequisicaoRegistrada> log = sim_.Requisicoes();
    ASSERT_EQ(log.size(), 3);
    EXPECT_EQ(log[0].endereco, 0);
    EXPECT_EQ(log[1].endereco, 100);
    EXPECT_EQ(log[2].endereco, 200);
}

// A click that waits behind a request (held by the device) is dropped when, as it would run,
// its control was hidden or disabled, another device selection was asked, or that request
// ended without a valid reply (not a command that talks to no device). An action given without
// a control is dropped only when the device changed; one that follows the current device never.
TEST_F(Requisicoes, CliqueAdiadoDescartadoQuandoNaoValeMais) {
    // SelecaoAntes: the device changes before the click, while the click's window still shows
    // the previous one (it marked it).
    enum class Meio { Nada, Ocultar, Desabilitar, Selecao, SelecaoAntes, Falha };
    const QString kMudou = QStringLiteral("o dispositivo selecionado mudou");
    const QString kNaoRespondeu = QStringLiteral("o dispositivo não respondeu");
    const QString kIndisponivel = QStringLiteral("o comando não está mais disponível");
    const struct {
        const char* nome;
        bool comando;     // ExecutarComando, else ExecutarQuandoLivre
        bool menu;        // the control is a menu item, else a button
        bool controle;    // given with its control
        Meio meio;        // what happens while it waits
        bool roda;
        QString resposta;            // the one message that answers a dropped click
        int cliques = 1;             // the same click made that many times
        bool mensagemPropria = false;   // the failed command shows its own message
        ParaDispositivo para = ParaDispositivo::DoPedido;
        bool semDispositivo = false;     // the control's command talks to no device
    } casos[] = {
        {"quando_livre_nada", false, false, true, Meio::Nada, true, {}},
        {"quando_livre_oculto", false, false, true, Meio::Ocultar, false, kIndisponivel},
        {"quando_livre_desabilitado", false, false, true, Meio::Desabilitar, false, kIndisponivel},
        {"quando_livre_selecao", false, false, true, Meio::Selecao, false, kMudou},
        {"quando_livre_janela_mostra_o_anterior", false, false, true, Meio::SelecaoAntes, false, kMudou},
        {"quando_livre_falha", false, false, true, Meio::Falha, false, kNaoRespondeu},
        {"quando_livre_falha_duas_vezes", false, false, true, Meio::Falha, false, kNaoRespondeu, 2},
        {"quando_livre_falha_com_mensagem_propria", false, false, true, Meio::Falha, false, {}, 1, true},
        {"quando_livre_sem_controle_falha", false, false, false, Meio::Falha, true, {}},
        {"quando_livre_sem_controle_selecao", false, false, false, Meio::Selecao, false, kMudou},
        {"quando_livre_sem_controle_segue_o_atual", false, false, false, Meio::Selecao, true, {}, 1, false,
         ParaDispositivo::Atual},
        {"quando_livre_sem_dispositivo_falha", false, false, true, Meio::Falha, true, {}, 1, false,
         ParaDispositivo::DoPedido, true},
        {"quando_livre_sem_dispositivo_selecao", false, false, true, Meio::Selecao, true, {}, 1, false,
         ParaDispositivo::DoPedido, true},
        {"comando_nada", true, false, true, Meio::Nada, true, {}},
        {"comando_desabilitado", true, false, true, Meio::Desabilitar, false, kIndisponivel},
        {"comando_falha", true, false, true, Meio::Falha, false, kNaoRespondeu},
        {"comando_selecao", true, false, true, Meio::Selecao, false, kMudou},
        {"comando_janela_mostra_o_anterior", true, false, true, Meio::SelecaoAntes, false, kMudou},
        {"comando_menu_nada", true, true, true, Meio::Nada, true, {}},
        {"comando_menu_oculto", true, true, true, Meio::Ocultar, false, kIndisponivel},
        {"comando_menu_desabilitado", true, true, true, Meio::Desabilitar, false, kIndisponivel},
        {"comando_menu_janela_mostra_o_anterior", true, true, true, Meio::SelecaoAntes, false, kMudou},
        {"comando_sem_controle_falha", true, false, false, Meio::Falha, true, {}},
        {"comando_sem_controle_selecao", true, false, false, Meio::Selecao, false, kMudou},
        {"comando_menu_sem_dispositivo_falha", true, true, true, Meio::Falha, true, {}, 1, false,
         ParaDispositivo::DoPedido, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        dialogos_.Limpar();
        QWidget janela;
        auto* botao = new QPushButton(QStringLiteral("Ler"), &janela);
        QMenuBar barra(&janela);
        QMenu* menu = barra.addMenu(QStringLiteral("Dispositivo"));
        QAction* item = menu->addAction(QStringLiteral("Ler"));
        QObject* controle = c.menu ? static_cast<QObject*>(item) : botao;
        if (c.semDispositivo)
            SemDispositivo(controle);
        janela.show();
        int rodou = 0;
        sim_.LimparFalha();
        sim_.LimparRequisicoes();
        sim_.DefinirFalha(Falha::Reter, 0, 1, 3);
        bool clicado = false;
        teste::Quando([this] { return sim_.QuantidadeRequisicoes() >= 1; },
                      [&] {
                          clicado = true;
                          if (c.meio == Meio::SelecaoAntes)
                              teste::OutroDispositivoAtual();
                          const auto acao = [&rodou] { ++rodou; };
                          const QObject* chave = c.controle ? controle : nullptr;
                          for (int i = 0; i < c.cliques; ++i) {
                              if (c.comando)
                                  ExecutarComando(acao, chave, c.para);
                              else
                                  ExecutarQuandoLivre(acao, chave, c.para);
                          }
                          switch (c.meio) {
                          case Meio::Nada:
                          case Meio::SelecaoAntes: break;
                          case Meio::Ocultar:
                              if (c.menu)
                                  item->setVisible(false);
                              else
                                  botao->hide();
                              break;
                          case Meio::Desabilitar:
                              if (c.menu)
                                  item->setEnabled(false);
                              else
                                  botao->setEnabled(false);
                              break;
                          case Meio::Selecao: teste::OutroDispositivoAtual(); break;
                          case Meio::Falha:
                              // The device stops answering: the held reply goes with its connection.
                              sim_.DefinirFalha(Falha::Derrubar, 0, -1, 3);
                              sim_.ReiniciarConexoes();
                              break;
                          }
                          sim_.LiberarRetida();
                      },
                      &sim_);
        if (c.mensagemPropria)
            dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Falha de comunicação"));
        if (!c.resposta.isEmpty())
            dialogos_.EsperarMensagem(plataforma::BotaoOk, c.resposta);
        uint8_t b[2] = {};
        const int32_t r = LerHoldingRegisters(1, 40001, 1, b, sizeof b);
        ASSERT_TRUE(clicado);
        EXPECT_EQ(r == 1, c.meio != Meio::Falha);
        // The command that made the request says itself that it failed.
        if (c.mensagemPropria)
            plataforma::Mensagem(nullptr, QStringLiteral("Erro"), QStringLiteral("Falha de comunicação"),
                                 plataforma::Icone::Erro);
        EXPECT_TRUE(EsperarCondicao([] { return ComandoImediato(); }));
        EXPECT_TRUE(EsperarCondicao([this] { return dialogos_.Pendentes() == 0; }))
            << qPrintable(dialogos_.TextosMensagens().join(QLatin1Char('|')));
        QCoreApplication::processEvents();
        EXPECT_EQ(rodou, c.roda ? c.cliques : 0);
        // Each dropped click answered once: the scripted messages and nothing more.
        EXPECT_EQ(dialogos_.TextosMensagens().size(), int(!c.resposta.isEmpty()) + int(c.mensagemPropria))
            << qPrintable(dialogos_.TextosMensagens().join(QLatin1Char('|')));
        sim_.LimparFalha();
        if (!SocketAtivo())
            ConectarDispositivo();
    }
}

// A window left open across a device change: its device commands grey at the change and come
// back when the window shows the new device; one its own work had greyed (a loop's button)
// comes back through HabilitarComandoDoDispositivo only if no change happened meanwhile.
TEST_F(Requisicoes, ComandosDaJanelaQueFicaAbertaNaTrocaDeDispositivo) {
    QWidget janela;
    auto* ler = new QPushButton(QStringLiteral("Ler"), &janela);
    auto* enviar = new QPushButton(QStringLiteral("Enviar"), &janela);
    ComandosDoDispositivo(&janela, {ler, enviar});
    janela.show();
    JanelaMostraDispositivo(&janela);

    // Its own loop greys "Ler" and, no device change meanwhile, enables it again.
    ler->setEnabled(false);
    HabilitarComandoDoDispositivo(ler);
    EXPECT_TRUE(ler->isEnabled());

    // The device changes while the loop runs: "Enviar" greys at once, "Ler" when the loop ends.
    const Dispositivo mostrado = DispositivoAtual();
    ler->setEnabled(false);
    teste::OutroDispositivoAtual();
    EXPECT_FALSE(enviar->isEnabled());
    HabilitarComandoDoDispositivo(ler);
    EXPECT_FALSE(ler->isEnabled());

    // The device it shows current again (a failed selection put it back): both back, and they
    // grey again at the next change.
    TornarAtual(mostrado);
    EXPECT_TRUE(ler->isEnabled());
    EXPECT_TRUE(enviar->isEnabled());
    teste::OutroDispositivoAtual();
    EXPECT_FALSE(ler->isEnabled());
    EXPECT_FALSE(enviar->isEnabled());

    // Shown for the new device: both back.
    janela.hide();
    janela.show();
    EXPECT_TRUE(ler->isEnabled());
    EXPECT_TRUE(enviar->isEnabled());
}

// A click that runs at once, nothing in progress, is judged as one that waited: a window takes
// the device current when it is shown (no call of its own), and a click in it once the device
// has changed is dropped and answered, through each of the three ways a click goes. A window
// shown again takes the device current then; one that shows the current device (the main
// window's kind), one that follows it and a control that talks to no device are never dropped
// for a change.
TEST_F(Requisicoes, CliqueImediatoJulgadoPeloDispositivoQueAJanelaMostra) {
    enum class Janela { Comum, ReaberApos, DoDispositivoAtual, Segue, ControleSemDispositivo };
    const QString kMudou = QStringLiteral("Comando não executado: o dispositivo selecionado mudou.");
    const struct {
        const char* nome;
        Janela janela;
        bool trocar;   // another device selected after the window was shown
        bool roda;
    } casos[] = {
        {"comum_sem_troca", Janela::Comum, false, true},
        {"comum_com_troca", Janela::Comum, true, false},
        {"reaberta_apos_a_troca", Janela::ReaberApos, true, true},
        {"do_dispositivo_atual", Janela::DoDispositivoAtual, true, true},
        {"segue_o_dispositivo", Janela::Segue, true, true},
        {"controle_sem_dispositivo", Janela::ControleSemDispositivo, true, true},
    };
    using Via = std::function<void(std::function<void()>, const QObject*)>;
    const std::pair<const char*, Via> vias[] = {
        {"quando_livre", [](std::function<void()> a, const QObject* c) { ExecutarQuandoLivre(std::move(a), c); }},
        {"comando", [](std::function<void()> a, const QObject* c) { ExecutarComando(std::move(a), c); }},
        {"entre_requisicoes",
         [](std::function<void()> a, const QObject* c) { ExecutarEntreRequisicoes(std::move(a), c); }},
    };
    for (const auto& c : casos)
        for (const auto& [via, executar] : vias) {
            SCOPED_TRACE(std::string(c.nome) + "/" + via);
            dialogos_.Limpar();
            QWidget janela;
            auto* botao = new QPushButton(QStringLiteral("Alterar"), &janela);
            if (c.janela == Janela::DoDispositivoAtual)
                JanelaDoDispositivoAtual(&janela);
            else if (c.janela == Janela::Segue)
                JanelaSegueDispositivo(&janela);
            else if (c.janela == Janela::ControleSemDispositivo)
                SemDispositivo(botao);
            janela.show();
            if (c.trocar)
                teste::OutroDispositivoAtual();
            if (c.janela == Janela::ReaberApos) {
                janela.hide();
                janela.show();
            }
            if (!c.roda)
                dialogos_.EsperarMensagem(plataforma::BotaoOk, kMudou);
            int rodou = 0;
            ASSERT_TRUE(ComandoImediato());
            executar([&rodou] { ++rodou; }, botao);
            EXPECT_TRUE(EsperarCondicao([this] { return dialogos_.Pendentes() == 0; }));
            QCoreApplication::processEvents();
            EXPECT_EQ(rodou, c.roda ? 1 : 0);
            EXPECT_EQ(dialogos_.TextosMensagens().size(), c.roda ? 0 : 1)
                << qPrintable(dialogos_.TextosMensagens().join(QLatin1Char('|')));
        }
}

// Clicks made while a command pauses without processing messages reach their windows only
// after the pause, maybe once the command has moved to another device: a click in a window
// that shows the current device is then for the device current during the pause, and is
// dropped and answered; with no change it runs, and so does one made once the command has
// returned.
TEST_F(Requisicoes, CliqueDuranteEsperaOcupadaValeODispositivoDaEspera) {
    const QString kMudou = QStringLiteral("Comando não executado: o dispositivo selecionado mudou.");
    for (const bool trocar : {true, false}) {
        SCOPED_TRACE(trocar ? "troca_apos_a_espera" : "sem_troca");
        dialogos_.Limpar();
        QWidget principal;
        JanelaDoDispositivoAtual(&principal);
        auto* ler = new QPushButton(QStringLiteral("Ler"), &principal);
        principal.show();
        int lidos = 0;
        QObject::connect(ler, &QPushButton::clicked, ler, [&lidos, ler] { ExecutarComando([&lidos] { ++lidos; }, ler); });
        // The operator's click, made during the pause.
        plataforma::ObservarPausas([ler](int) { teste::CliqueNaFila(ler); });
        if (trocar)
            dialogos_.EsperarMensagem(plataforma::BotaoOk, kMudou);
        ExecutarComando([&] {
            plataforma::EsperarOcupado(&principal, 10'000);
            plataforma::ObservarPausas({});
            plataforma::CursorEspera(false);
            if (trocar)
                teste::OutroDispositivoAtual();
            // The next device is connected: events run meanwhile, the click among them.
            uint8_t b[2] = {};
            EXPECT_EQ(LerHoldingRegisters(1, 40001, 1, b, sizeof b), 1);
        });
        EXPECT_TRUE(EsperarCondicao(
            [&] { return ComandoImediato() && dialogos_.Pendentes() == 0 && (trocar || lidos); }));
        QCoreApplication::processEvents();
        EXPECT_EQ(lidos, trocar ? 0 : 1);
        EXPECT_EQ(dialogos_.TextosMensagens().size(), trocar ? 1 : 0)
            << qPrintable(dialogos_.TextosMensagens().join(QLatin1Char('|')));
        // Once the command has returned, a click is for the device current when it is made.
        ler->click();
        QCoreApplication::processEvents();
        EXPECT_EQ(lidos, trocar ? 1 : 2);
    }
}

// A loop started inside a request's wait (a click handler that starts it itself) fails the
// running test; started outside any request, it passes unremarked.
// A window closed while a wrapper of its own waits (its modal show still on the stack): a loop's
// wrapper gives up, its further attempts refused unsent; a command the operator gave
// (ComandoDoOperador) makes every attempt, as with its window open, and its outcome, told
// through AvisarResultadoComando, is shown exactly once, after the window's show has returned.
// With the window left open the outcome is shown at once.
TEST_F(Requisicoes, ComandoDoOperadorVaiAteOFimEDizOResultadoUmaVez) {
    const struct {
        const char* nome;
        bool comando;    // inside a ComandoDoOperador
        bool fechar;     // the window closed while the first attempt's reply is held
        bool responder;  // that reply released; otherwise the line drops and every later reply is short
        int tentativas;
        int32_t resultado;
    } casos[] = {
        {"laco_fechado", false, true, false, 1, kSemResposta},
        {"comando_fechado_falha", true, true, false, 6, 9},
        {"comando_fechado_sucesso", true, true, true, 1, 10},
        {"comando_aberto_falha", true, false, false, 6, 9},
    };
    const QString kTexto = QStringLiteral("resultado do comando");
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        dialogos_.Limpar();
        sim_.LimparRequisicoes();
        QDialog janela;
        int32_t r = 0;
        int pendentesNaJanela = -1;
        dialogos_.EsperarModal([&](QDialog* j) {
            sim_.DefinirFalha(Falha::Reter, 0, 1, 3);
            teste::QuandoRetida(sim_, [&] {
                if (c.fechar)
                    j->hide();
                if (!c.responder) {
                    sim_.DefinirFalha(Falha::MenosRegistros, 1, -1, 3);
                    sim_.ReiniciarConexoes();
                } else {
                    sim_.LiberarRetida();
                }
            });
            uint8_t buf[20];
            {
                std::optional<ComandoDoOperador> comando;
                if (c.comando)
                    comando.emplace();
                r = LerHoldingRegisters(1, 40001, 10, buf, sizeof buf);
            }
            if (c.comando)
                AvisarResultadoComando(j, QStringLiteral("Aviso"), kTexto, plataforma::Icone::Aviso);
            pendentesNaJanela = dialogos_.Pendentes();
            return int(QDialog::Rejected);
        });
        if (c.comando)
            dialogos_.EsperarMensagem(plataforma::BotaoOk, kTexto);
        plataforma::MostrarModal(&janela);
        EXPECT_TRUE(EsperarCondicao([this] { return dialogos_.Pendentes() == 0; }));
        QCoreApplication::processEvents();
        sim_.LimparFalha();
        EXPECT_EQ(r, c.resultado);
        EXPECT_EQ(RequisicaoRecusada(), !c.comando);
        EXPECT_EQ(sim_.QuantidadeRequisicoes(), c.tentativas);
        // Shown inside the window's show only when the window was left open.
        EXPECT_EQ(pendentesNaJanela, c.comando && c.fechar ? 1 : 0);
        EXPECT_EQ(dialogos_.TextosMensagens(), c.comando ? QStringList{kTexto} : QStringList{});
        EXPECT_EQ(dialogos_.Bips(), c.comando ? 1 : 0);
        ConectarDispositivo();
    }
}

TEST_F(Requisicoes, LacoIniciadoDentroDeUmaRequisicaoFalhaOTeste) {
    sim_.DefinirFalha(Falha::Reter, 0, 1, 3);
    bool iniciado = false;
    teste::Quando([this] { return sim_.QuantidadeRequisicoes() >= 1; },
                  [&] {
                      EXPECT_NONFATAL_FAILURE(
                          {
                              const LacoEmCurso rascunho("laço de rascunho");
                              iniciado = !rascunho.Recusado();
                          },
                          "laço de rascunho");
                      sim_.LiberarRetida();
                  },
                  &sim_);
    uint8_t b[2] = {};
    EXPECT_EQ(LerHoldingRegisters(1, 40001, 1, b, sizeof b), 1);
    EXPECT_TRUE(iniciado);
    const LacoEmCurso fora("laço fora de requisição");
    EXPECT_FALSE(fora.Recusado());
}

// ---- Reply checks as plain functions -----------------------------------------------------

TEST(ConferenciaDeRespostas, ComprimentosQueNaoBatemEDadosForaDaResposta) {
    uint8_t buf[16];
    std::memset(buf, 0xEE, sizeof buf);
    const QByteArray arquivo = QuadroLerFileRecord(1, 4, 10, 2);
    // Function 20: the two length bytes disagree.
    const QByteArray discorda = Hex("00000000000901 14 07 04 06 11112222");
    EXPECT_EQ(ConferirFileRecord(reinterpret_cast<const uint8_t*>(discorda.constData()), discorda.size(), arquivo,
                                 buf, sizeof buf),
              -2);
    const QByteArray certo = Hex("00000000000901 14 06 05 06 11112222");
    EXPECT_EQ(ConferirFileRecord(reinterpret_cast<const uint8_t*>(certo.constData()), certo.size(), arquivo, buf,
                                 sizeof buf),
              2);
    EXPECT_EQ(Bytes(buf, 4), Hex("11112222"));

    // A byte count past the bytes of this reply.
    std::memset(buf, 0xEE, sizeof buf);
    const QByteArray holding = QuadroLerHoldingRegisters(1, 40001, 2);
    const QByteArray longo = Hex("00000000000701 03 C8 01020304");
    EXPECT_EQ(ConferirHoldingRegisters(reinterpret_cast<const uint8_t*>(longo.constData()), longo.size(), holding,
                                       buf, sizeof buf),
              -2);
    EXPECT_EQ(Bytes(buf, 4), QByteArray(4, '\xEE'));

    // 0x64 with an odd length copies exactly the declared bytes.
    const QByteArray bloco = QuadroLerBlocoRegistros(1, 1, 1, 0, 1, 1);
    const QByteArray impar = Hex("00000000000801 64 0003 01 AABBCC");
    std::memset(buf, 0xEE, sizeof buf);
    EXPECT_EQ(ConferirBlocoRegistros(reinterpret_cast<const uint8_t*>(impar.constData()), impar.size(), bloco, buf,
                                     3),
              1);
    EXPECT_EQ(Bytes(buf, 4), Hex("AABBCCEE"));

    // Function 16: the function byte is checked.
    const QByteArray escrita = QuadroEscreverRegisters(1, 40001, 1, reinterpret_cast<const uint8_t*>("\x00\x01"));
    const QByteArray outra = Hex("00000000000601 06 0000 0001");
    EXPECT_EQ(ConferirEscreverRegisters(reinterpret_cast<const uint8_t*>(outra.constData()), outra.size(), escrita),
              -2);
    const QByteArray excecao = Hex("00000000000301 90 03");
    EXPECT_EQ(ConferirEscreverRegisters(reinterpret_cast<const uint8_t*>(excecao.constData()), excecao.size(),
                                        escrita),
              -5);
}

} // namespace
