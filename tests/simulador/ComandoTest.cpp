// The simulator command (run as a process, as a person would) with the example map, the
// register-map text format, and the UDP responder.
#include "simulador/ClienteBruto.h"
#include "support/AmbienteTeste.h"
#include "support/ComandoSimulador.h"
#include "support/DispositivoSimulado.h"
#include "support/InterfacesUdp.h"
#include "support/RespondedorUdp.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkDatagram>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QUdpSocket>
#include <utility>

using namespace teste;

namespace {

// Tests the simulator at two levels: as a child process reached over real loopback sockets, and as
// a DispositivoSimulado that loads map text and answers request frames with no socket between. The
// process tests pass map files to the command with port 0, take the port from Iniciar or from the
// printed output, and compare replies byte for byte. Where a test talks to several addresses, it
// waits for the "escutando em" line of an address before connecting there, because Iniciar can
// return while later devices are still starting. Tests that start the command successfully end it
// with Terminar, expect exit status 0, and in some cases then search the printed output. The last
// test exercises RespondedorUdp directly with a client socket.
class Comando : public TesteAmbiente {
protected:
    // The base set-up comes first because the fixture builds on it. A fatal failure in SetUp makes
    // GoogleTest skip the test body, so a command that was not built gives this one message
    // instead of a failed start in each test.
    void SetUp() override {
        TesteAmbiente::SetUp();
        ASSERT_TRUE(QFileInfo::exists(ComandoSimulador::Executavel())) << "construa o alvo simulador";
    }

    // A map file holding `texto`.
    static void EscreverMapa(const QString& caminho, const QByteArray& texto) {
        // ASSERT_ macros return from this function alone, not from the test that called it, so
        // callers wrap the call in ASSERT_NO_FATAL_FAILURE to stop there too. The QFile is closed
        // when it goes out of scope, which flushes the text before the command is started to read
        // it.
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << qPrintable(caminho);
        ASSERT_EQ(f.write(texto), texto.size());
    }

    // GoogleTest builds a new fixture object for each test, so the process and its captured output
    // are not shared between tests.
    ComandoSimulador comando_;
};

} // namespace

// Sends one request per function to the command serving the example map, all on one connection.
// The expected replies depend on the contents of medidor-148.txt, so a change to that map's
// identity, serial, ratios or energy value has to be repeated here.
TEST_F(Comando, MapaDeExemploAtendeFuncoes3456e16) {
    const QString mapa = ComandoSimulador::PastaFontes() + QStringLiteral("/tools/mapas/medidor-148.txt");
    ASSERT_TRUE(QFileInfo::exists(mapa)) << qPrintable(mapa);
    QString erro;
    // Port 0 lets the command pick a free port, and Iniciar returns the one it got. A return of 0
    // means the start failed, with the reason in erro.
    const uint16_t porta = comando_.Iniciar({QStringLiteral("--endereco"), QStringLiteral("127.0.0.1"),
                                             QStringLiteral("--porta"), QStringLiteral("0"), QStringLiteral("--mapa"), mapa},
                                            &erro);
    ASSERT_NE(porta, 0) << qPrintable(erro);
    EXPECT_TRUE(comando_.Saida().contains("escutando em 127.0.0.1:"));

    ClienteBruto c;
    ASSERT_TRUE(c.Conectar(QStringLiteral("127.0.0.1"), porta));
    // The order of the cases matters: the reads named "depois de 6" and "depois de 16" expect the
    // values written by earlier rows, 01 02 at address 9 and AA AA BB BB at address 0x13. Some
    // numbers by hand: 15234.5 is 0x466E0A00, sent low byte first as 00 0A 6E 46; the identity
    // byte 94 is 148; serial 12345 is 0x3039. The 0x71 request goes to unit 0 with that serial,
    // and the reply carries the real unit, 1.
    const struct {
        const char* nome;
        QByteArray pedido;
        QByteArray resposta;
    } casos[] = {
        // TP 1 and TC 200 as the ratio block holds them, least significant byte first.
        {"3 relações", Hex("00 00 00 00 00 06 01 03 00 00 00 04"),
         Hex("00 00 00 00 00 0B 01 03 08 00 00 80 3F 00 00 48 43")},
        {"17 identidade", Hex("00 00 00 00 00 02 01 11"), Hex("00 00 00 00 00 07 01 11 04 94 01 17 FF")},
        {"4 série", Hex("00 00 00 00 00 06 01 04 00 00 00 02"), Hex("00 00 00 00 00 07 01 04 04 00 00 30 39")},
        {"4 float EA+ 15234,5", Hex("00 00 00 00 00 06 01 04 00 34 00 02"),
         Hex("00 00 00 00 00 07 01 04 04 00 0A 6E 46")},
        {"3 ordem do float", Hex("00 00 00 00 00 06 01 03 01 2C 00 01"), Hex("00 00 00 00 00 05 01 03 02 32 10")},
        {"5", Hex("00 00 00 00 00 06 01 05 00 00 FF 00"), Hex("00 00 00 00 00 06 01 05 00 00 FF 00")},
        {"6", Hex("00 00 00 00 00 06 01 06 00 09 01 02"), Hex("00 00 00 00 00 06 01 06 00 09 01 02")},
        {"16", Hex("00 00 00 00 00 0B 01 10 00 13 00 02 04 AA AA BB BB"), Hex("00 00 00 00 00 06 01 10 00 13 00 02")},
        {"3 depois de 6", Hex("00 00 00 00 00 06 01 03 00 09 00 01"), Hex("00 00 00 00 00 05 01 03 02 01 02")},
        {"3 depois de 16", Hex("00 00 00 00 00 06 01 03 00 13 00 02"), Hex("00 00 00 00 00 07 01 03 04 AA AA BB BB")},
        {"2 entrada do mapa", Hex("00 00 00 00 00 06 01 02 00 00 00 01"), Hex("00 00 00 00 00 04 01 02 01 01")},
        {"0x71 pela serie 12345", Hex("00 00 00 00 00 06 00 71 00 00 30 39"), Hex("00 00 00 00 00 06 01 71 00 00 30 39")},
    };
    // Both sides are turned into spaced hex so that a mismatch prints as readable frames. EXPECT
    // lets the remaining rows run after a failure, but a failed write row also brings down the
    // read that depends on it.
    for (const auto& caso : casos)
        EXPECT_EQ(c.Trocar(caso.pedido).toHex(' '), caso.resposta.toHex(' ')) << caso.nome;

    EXPECT_EQ(comando_.Terminar(), 0);
    // Read after Terminar, so that lines printed up to the end of the process are included.
    const QByteArray saida = comando_.Saida();
    // The searched text begins at the unit byte, so the check holds whether or not the six header
    // bytes before it are printed.
    EXPECT_TRUE(saida.contains("01 10 00 13 00 02 04 aa aa bb bb")) << saida.constData();   // requests are printed
}

TEST_F(Comando, RecusaEnderecoForaDoLoopbackEMapaRuim) {
    const QString mapaRuim = Caminho(QStringLiteral("ruim.txt"));
    ASSERT_NO_FATAL_FAILURE(EscreverMapa(mapaRuim, "unidade 1\nholding 40001 abc\n"));

    QString erro;
    // The map is bad as well, yet the message has to speak of loopback: the address must be
    // refused even when there are other things to complain about. Rodar gives the exit status,
    // which is 2 for both refusals here.
    EXPECT_EQ(comando_.Rodar({QStringLiteral("--endereco"), QStringLiteral("192.168.0.10"), QStringLiteral("--mapa"), mapaRuim},
                             &erro),
              2);
    EXPECT_TRUE(erro.contains(QStringLiteral("loopback"))) << qPrintable(erro);
    // Without --endereco the address is no longer an obstacle, so the same map must now be refused
    // for its own fault, by line number.
    EXPECT_EQ(comando_.Rodar({QStringLiteral("--porta"), QStringLiteral("0"), QStringLiteral("--mapa"), mapaRuim}, &erro), 2);
    EXPECT_TRUE(erro.contains(QStringLiteral("linha 2"))) << qPrintable(erro);
}

// A malformed line in any of the maps: the command says which map, line and why, and ends
// before anything listens, not even on the addresses of the good maps before it.
TEST_F(Comando, MapaComLinhaMalFormadaNaoEscuta) {
    const QString bom = Caminho(QStringLiteral("bom.txt"));
    const QString ruim = Caminho(QStringLiteral("ruim.txt"));
    for (const auto& [caminho, texto] : {std::pair{bom, QByteArray("unidade 1\nholding 40001 7\n")},
                                         std::pair{ruim, QByteArray("unidade 1\n# registros de arquivo\n"
                                                                    "registro-inteiro 19 0 hex 0A0\n")}}) {
        ASSERT_NO_FATAL_FAILURE(EscreverMapa(caminho, texto));
    }
    // A port known to be free, so that "nothing listens" can be checked on it.
    QTcpServer livre;
    ASSERT_TRUE(livre.listen(QHostAddress(QStringLiteral("127.0.0.1")), 0));
    const QString porta = QString::number(livre.serverPort());
    livre.close();

    QString erro;
    // The good map is given first on purpose: a command that loaded and started its maps one by
    // one would already have announced the first device before reaching the fault in the second.
    EXPECT_EQ(comando_.Rodar({QStringLiteral("--porta"), porta, QStringLiteral("--mapa"), bom, QStringLiteral("--mapa"), ruim},
                             &erro),
              2);
    // The file name is part of the expected message, since with several maps a line number alone
    // would not say where to look.
    EXPECT_TRUE(erro.contains(QStringLiteral("ruim.txt, linha 3: \"hex\" pede pares de dígitos hexadecimais")))
        << qPrintable(erro);
    EXPECT_FALSE(comando_.Saida().contains("escutando"));
    ClienteBruto c;
    EXPECT_FALSE(c.Conectar(QStringLiteral("127.0.0.1"), livre.serverPort()));
}

// Several maps: one device per map on consecutive loopback addresses, all on the same port.
TEST_F(Comando, VariosMapasEmEnderecosSeguidosNaMesmaPorta) {
    const QString a = Caminho(QStringLiteral("a.txt"));
    const QString b = Caminho(QStringLiteral("b.txt"));
    // Both maps define the same unit and register and differ in the value alone, so a reply shows
    // which map answered.
    for (const auto& [caminho, texto] : {std::pair{a, QByteArray("unidade 1\nholding 40001 0x1111\n")},
                                         std::pair{b, QByteArray("unidade 1\nholding 40001 0x2222\n")}}) {
        ASSERT_NO_FATAL_FAILURE(EscreverMapa(caminho, texto));
    }
    QString erro;
    const uint16_t porta = comando_.Iniciar({QStringLiteral("--endereco"), QStringLiteral("127.0.0.1"), QStringLiteral("--porta"),
                                             QStringLiteral("0"), QStringLiteral("--mapa"), a, QStringLiteral("--mapa"), b},
                                            &erro);
    ASSERT_NE(porta, 0) << qPrintable(erro);
    const struct {
        const char* endereco;
        const char* resposta;
    } casos[] = {{"127.0.0.1", "00 00 00 00 00 05 01 03 02 11 11"}, {"127.0.0.2", "00 00 00 00 00 05 01 03 02 22 22"}};
    for (const auto& caso : casos) {
        // The second server may still be starting when the first one's line is printed.
        ASSERT_TRUE(comando_.EsperarSaida(QByteArray("escutando em ") + caso.endereco + ':')) << caso.endereco;
        ClienteBruto c;
        ASSERT_TRUE(c.Conectar(QString::fromLatin1(caso.endereco), porta)) << caso.endereco;
        // The request asks for one register at address 0, which is holding 40001 in the map's
        // numbering.
        EXPECT_EQ(c.Trocar(Hex("00 00 00 00 00 06 01 03 00 00 00 01")).toHex(' '), Hex(caso.resposta).toHex(' '))
            << caso.endereco;
    }
    EXPECT_EQ(comando_.Terminar(), 0);
    const QByteArray saida = comando_.Saida();
    // Request lines carry the address of the device that was asked, which is what tells the
    // devices apart when they share a port.
    EXPECT_TRUE(saida.contains("127.0.0.2 unidade 1 função 0x03")) << saida.constData();
}

// Loads a map in memory and reads the values back, first through the accessors and then through
// whole request frames.
TEST(MapaRegistradores, CarregaCadaPalavra) {
    DispositivoSimulado d;
    QString erro;
    // The text mixes the forms the parser has to accept: comments on their own line and after a
    // value, leading blanks, a keyword in capitals, and decimal, hexadecimal and negative numbers.
    // A "unidade" line applies to the lines below it until the next one, so input 95536 belongs to
    // unit 3 and the rest to unit 2.
    ASSERT_TRUE(d.CarregarMapa(QStringLiteral("# comentário\n"
                                              "unidade 2 serie 0x10\n"
                                              "  holding 40001 65535   # fim de linha\n"
                                              "holding 40002 -2\n"
                                              "HOLDING 40003 float -1.5\n"
                                              "holding 40005 float-lsb -1.5\n"
                                              "input 30005 0x00FF\n"
                                              "coil 7 1\n"
                                              "discreta 10002 1\n"
                                              "status 9\n"
                                              "slaveid 1 0xFF\n"
                                              "identificacao 0xA0 20 5 0\n"
                                              "partidas 300\n"
                                              "unidade 3\n"
                                              "input 95536 4\n"),
                               &erro))
        << qPrintable(erro);
    EXPECT_EQ(d.Unidades(), (QList<uint8_t>{2, 3}));
    // The map gives the serial as 0x10, which is 16 here; the lookup returns the unit number.
    EXPECT_EQ(d.IdPorSerie(16), 2);
    EXPECT_EQ(d.Holding(2, 40001), 0xFFFF);
    // A negative value is stored as its 16-bit two's complement: -2 becomes 0xFFFE.
    EXPECT_EQ(d.Holding(2, 40002), 0xFFFE);
    EXPECT_EQ(d.Holding(2, 40003), 0xBFC0);   // -1.5f = 0xBFC00000, high word first
    EXPECT_EQ(d.Holding(2, 40004), 0x0000);
    EXPECT_EQ(d.Holding(2, 40005), 0x0000);   // the same float, least significant byte first
    EXPECT_EQ(d.Holding(2, 40006), 0xC0BF);
    EXPECT_EQ(d.Input(2, 30005), 0x00FF);
    EXPECT_TRUE(d.Coil(2, 7));
    EXPECT_TRUE(d.Discreta(2, 10002));
    // The highest input reference: 95536 - 30001 = 65535, the last address a 16-bit field can
    // name.
    EXPECT_EQ(d.Input(3, 95536), 4);
    // Processar returns an optional. With value_or, a missing reply becomes an empty array, which
    // fails the comparison instead of reading an empty optional. The reply byte 09 is the map's
    // "status 9".
    EXPECT_EQ(d.Processar(Hex("00 00 00 00 00 02 02 07")).value_or(QByteArray()), Hex("00 00 00 00 00 03 02 07 09"));
    EXPECT_EQ(d.Processar(Hex("00 00 00 00 00 02 02 11")).value_or(QByteArray()), Hex("00 00 00 00 00 05 02 11 02 01 FF"));
    // Sent to unit 0 with serial 0x10 and answered by unit 2, the unit that has this serial. The
    // four bytes after the count are the values of "identificacao" in order: 0xA0, 20 = 0x14, 5
    // and 0.
    EXPECT_EQ(d.Processar(Hex("00 00 00 00 00 06 00 76 00 00 00 10")).value_or(QByteArray()),
              Hex("00 00 00 00 00 0B 02 76 00 00 00 10 04 A0 14 05 00"));
    // "partidas 300" comes back as two bytes, high byte first: 300 = 0x012C.
    EXPECT_EQ(d.Processar(Hex("00 00 00 00 00 06 00 75 00 00 00 10")).value_or(QByteArray()),
              Hex("00 00 00 00 00 08 02 75 00 00 00 10 01 2C"));
}

// Each text has one fault, and the error must begin with the number of its line. A new keyword or
// limit in the parser should get a row here.
TEST(MapaRegistradores, ErroApontaLinhaENadaMuda) {
    // Many rows sit just outside a limit: 40000 is one below the first holding reference, 65536
    // and 256 are one too many for a word and a byte, and a float at input 95536 would need a
    // second register past address 65535. Others leave out a part, name a day that does not exist
    // (31/02), give a range whose end is before its start (5 to 4), or write a step without its
    // plus sign (600 for +600). The row with an empty line expects "linha 3", so blank lines are
    // counted.
    const struct {
        const char* texto;
        const char* linha;
    } casos[] = {
        {"holding 40001 5", "linha 1"},
        {"unidade 0", "linha 1"},
        {"unidade 1 serie", "linha 1"},
        {"unidade 1\nholding 40000 5", "linha 2"},
        {"unidade 1\nholding 40001 65536", "linha 2"},
        {"unidade 1\nholding 40001", "linha 2"},
        {"unidade 1\n\ninput 30001 float abc", "linha 3"},
        {"unidade 1\ninput 95536 float 1", "linha 2"},
        {"unidade 1\nholding 40001 float-lsb", "linha 2"},
        {"unidade 1\ncoil 1 2", "linha 2"},
        {"unidade 1\nslaveid 1 256", "linha 2"},
        {"unidade 1\nregistro 40001 1", "linha 2"},
        {"unidade 1\narquivo 5 10", "linha 2"},
        {"unidade 1\narquivo 65536 0 palavras 1", "linha 2"},
        {"unidade 1\narquivo 5 10 palavras", "linha 2"},
        {"unidade 1\narquivo 5 10 palavras 65536", "linha 2"},
        {"unidade 1\nregistro-inteiro 19 0 hex 0G", "linha 2"},
        {"unidade 1\nregistro-inteiro 19 0 texto 01", "linha 2"},
        {"unidade 1\nregistro-inteiro 19 0 binario nao-existe.bin", "linha 2"},
        {"unidade 1\ninput-inteiro 30000 hex 01", "linha 2"},
        {"unidade 1\nbloco 256 0 hex 01", "linha 2"},
        {"unidade 1\nbloco-inteiro 7 3 hex 01", "linha 2"},
        {"unidade 1\nparametro 9", "linha 2"},
        {"unidade 1\nregistro-inteiro 0 0 estampa 15/06/25", "linha 2"},
        {"unidade 1\nregistro-inteiro 0 0 estampa 15-06-25 14:00:00", "linha 2"},
        {"unidade 1\nregistro-inteiro 0 0 float3 abc", "linha 2"},
        {"unidade 1\nregistro-inteiro 0 0 hex 01 soma 1", "linha 2"},
        {"unidade 1\nregistro-inteiro 0 0 zeros 0", "linha 2"},
        {"unidade 1\nregistro-inteiro 0 0 float-lsb", "linha 2"},
        {"unidade 1\nbloco-registro 6 1 0 hex 01", "linha 2"},
        {"unidade 1\nregistros-inteiros 28 5 4 hex 01", "linha 2"},
        {"unidade 1\nregistro-inteiro 0 0 estampa 31/02/25 10:00:00", "linha 2"},
        {"unidade 1\nregistro-inteiro 0 0 estampa 01/02/25 10:00:00 600", "linha 2"},
        {"unidade 1\nblocos-registro 6 1 2 1 0 hex 01", "linha 2"},
        {"unidade 1\nbloco-registro 6 1 0 256 hex 01", "linha 2"},
        {"unidade 1\ndispositivo\nunidade 1", "linha 2"},
    };
    for (const auto& c : casos) {
        // A new device for each row, so the check for no units below cannot be disturbed by an
        // earlier load.
        DispositivoSimulado d;
        QString erro;
        EXPECT_FALSE(d.CarregarMapa(QString::fromUtf8(c.texto), &erro)) << c.texto;
        EXPECT_TRUE(erro.startsWith(QString::fromLatin1(c.linha))) << c.texto << " -> " << qPrintable(erro);
        // In most rows the first line, "unidade 1", is valid by itself. The unit must still be
        // absent after the error, because a load takes effect as a whole or not at all.
        EXPECT_TRUE(d.Unidades().isEmpty()) << c.texto;
    }
}

// The README's command that serves every example map: each map's device answers on its own
// loopback address with the identity its map gives, and no map of tools/mapas/ is left out;
// the README's table has a row for each map and its text names the last address.
TEST_F(Comando, LinhaDoReadmeServeCadaMapaEmSeuEndereco) {
    // The README is read as data here: its command line supplies the arguments, and its table and
    // text are checked at the end. Rewording the command's beginning, the table rows or the
    // address range in README.md makes this test fail.
    QFile readme(ComandoSimulador::PastaFontes() + QStringLiteral("/README.md"));
    ASSERT_TRUE(readme.open(QIODevice::ReadOnly));
    const QString texto = QString::fromUtf8(readme.readAll());
    QString linha;
    bool continua = false;
    // Collects the command from the first line that starts with it, and goes on as long as a line
    // ends in a backslash. Each backslash is cut off before the next line is joined, and the first
    // line without one ends the loop, so later examples in the README are not picked up.
    for (const QString& l : texto.split(QLatin1Char('\n'))) {
        if (!continua && !l.startsWith(QLatin1String("build/teste/simulador --porta")))
            continue;
        linha += l;
        continua = l.endsWith(QLatin1Char('\\'));
        if (continua)
            linha.chop(1);
        else
            break;
    }
    // A closing "&" is for the shell, which puts the command in the background; passed on as an
    // argument it would mean nothing to the program.
    if (linha.endsWith(QLatin1Char('&')))
        linha.chop(1);
    // mid(1) drops the program's own path. Empty parts are skipped because the indentation of
    // continued lines leaves runs of blanks. If the README line was not found, the list is empty
    // and the check below says so.
    QStringList argumentos = linha.split(QLatin1Char(' '), Qt::SkipEmptyParts).mid(1);
    ASSERT_FALSE(argumentos.isEmpty()) << "README.md sem a linha de vários mapas";
    QStringList mapas;
    // Stops one short of the end because the value is read from the element after the option.
    for (int i = 0; i + 1 < argumentos.size(); ++i)
        if (argumentos[i] == QLatin1String("--mapa"))
            mapas << argumentos[i + 1];
    QStringList existentes = QDir(ComandoSimulador::PastaFontes() + QStringLiteral("/tools/mapas"))
                                 .entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name);
    // entryList gives bare file names, while the README writes paths relative to the source
    // folder; the prefix makes the two lists comparable.
    for (QString& e : existentes)
        e.prepend(QStringLiteral("tools/mapas/"));
    // A copy is sorted for the comparison, because the order in mapas decides which address each
    // map gets and is needed unchanged below. Comparing whole lists also catches a map that the
    // README names twice.
    QStringList ordenados = mapas;
    ordenados.sort();
    EXPECT_EQ(ordenados, existentes);

    // Free ports instead of the README's, for a run beside other tests; the UDP set-up is
    // answered too, as the README's line asks.
    for (const QString opcao : {QStringLiteral("--porta"), QStringLiteral("--porta-udp")}) {
        const qsizetype porta = argumentos.indexOf(opcao);
        ASSERT_GE(porta, 0) << qPrintable(opcao);
        argumentos[porta + 1] = QStringLiteral("0");
    }
    QString erro;
    // The source folder is passed along because the map paths taken from the README are relative
    // to it.
    const uint16_t escutando = comando_.Iniciar(argumentos, &erro, ComandoSimulador::PastaFontes());
    ASSERT_NE(escutando, 0) << qPrintable(erro);
    // Each device of each map, in order, on the next address: the model its identity gives,
    // asked of the unit its first "unidade" line names.
    int dispositivo = 0;
    // The counter dispositivo runs on across maps and is not reset for each one, since a map may
    // hold several devices and the next map continues after the last of them.
    for (const QString& mapa : mapas) {
        QFile f(ComandoSimulador::PastaFontes() + QLatin1Char('/') + mapa);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << qPrintable(mapa);
        // Split by the simulator's own function, so that the devices counted here are the ones the
        // command starts.
        const QStringList textos = DispositivoSimulado::DividirDispositivos(QString::fromUtf8(f.readAll()));
        ASSERT_FALSE(textos.isEmpty()) << qPrintable(mapa);
        for (const QString& texto : textos) {
            // -1 means not found yet; the first "unidade" and the first "slaveid" line of the
            // device win. toInt() reads decimal and gives 0 for anything else, so a map that wrote
            // its model as 0x94 would stop at the checks below rather than compare a wrong number.
            int modelo = -1;
            int unidade = -1;
            for (const QString& l : texto.split(QLatin1Char('\n'))) {
                const QStringList p = l.split(QLatin1Char(' '), Qt::SkipEmptyParts);
                if (p.value(0) == QLatin1String("unidade") && unidade < 0)
                    unidade = p.value(1).toInt();
                if (p.value(0) == QLatin1String("slaveid") && modelo < 0)
                    modelo = p.value(1).toInt();
            }
            ASSERT_GT(modelo, 0) << qPrintable(mapa);
            ASSERT_GT(unidade, 0) << qPrintable(mapa);

            // Incremented before use, so the first device is 127.0.0.1.
            const QString endereco = QStringLiteral("127.0.0.%1").arg(++dispositivo);
            ASSERT_TRUE(comando_.EsperarSaida("escutando em " + endereco.toLatin1() + ':')) << qPrintable(endereco);
            ClienteBruto c;
            ASSERT_TRUE(c.Conectar(endereco, escutando)) << qPrintable(endereco);
            // The length field is 2, for the unit and the function 0x11. The frame is joined from
            // pieces because the unit comes from the map.
            const QByteArray resposta = c.Trocar(Hex("00 00 00 00 00 02") + QByteArray(1, char(unidade)) + Hex("11"));
            // Positions in the reply: 0 to 5 header, 6 unit, 7 function, 8 byte count, 9 the first
            // data byte, which holds the model. More than nine bytes must therefore be there
            // before position 9 is read.
            ASSERT_GT(resposta.size(), 9) << qPrintable(mapa);
            EXPECT_EQ(static_cast<uint8_t>(resposta[9]), modelo) << qPrintable(mapa) << " " << qPrintable(endereco);
        }
    }
    EXPECT_EQ(comando_.Terminar(), 0);
    // The leading line break ties the match to the start of a table row, so a map that is merely
    // mentioned in running text does not count.
    for (const QString& mapa : mapas)
        EXPECT_TRUE(texto.contains(QStringLiteral("\n| `%1` |").arg(mapa.mid(mapa.lastIndexOf(QLatin1Char('/')) + 1))))
            << qPrintable(mapa) << ": sem linha na tabela do README";
    const QString ultimo = QStringLiteral("127.0.0.1 to 127.0.0.%1 ").arg(dispositivo);
    // simplified() turns line breaks and runs of blanks into single blanks, so the sentence is
    // found even where the README wraps it.
    EXPECT_TRUE(texto.simplified().contains(ultimo)) << qPrintable(ultimo);
}

// The memory keywords: function 20 by register and by whole record, the record window of
// function 4, the 0x64 block and a block by its first value, the 0x79 parameter; each content
// as words, hex digits or bytes of a file beside the map.
TEST(MapaRegistradores, ArquivosBlocosEParametros) {
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    QFile binario(pasta.filePath(QStringLiteral("registro.bin")));
    // Ten bytes, 00 11 up to 99, each different from the others, so a wrong offset or length shows
    // in the reply. The file is closed before the map is loaded, or the bytes might still be in
    // the buffer.
    ASSERT_TRUE(binario.open(QIODevice::WriteOnly));
    binario.write(QByteArray::fromHex("00112233445566778899"));
    binario.close();

    DispositivoSimulado d;
    QString erro;
    // The folder is passed to CarregarMapa so that "registro.bin" is found beside the map. The two
    // numbers after the name select a part of the file, from offset 2 for 4 bytes (22 33 44 55);
    // without them the content starts at the beginning of the file.
    ASSERT_TRUE(d.CarregarMapa(QStringLiteral("unidade 1 serie 77\n"
                                              "arquivo 5 10 palavras 0x1234 -1\n"
                                              "registro-inteiro 19 0 hex 07 15 06 25\n"
                                              "registro-inteiro 19 1 binario registro.bin 2 4\n"
                                              "input-inteiro 30101 HEX AABBCC\n"
                                              "bloco 7 2 hex 000001 000002\n"
                                              "bloco-inteiro 7 3 40 hex 0102030405 A0A1A2\n"
                                              "parametro 9 binario registro.bin\n"),
                               &erro, pasta.path()))
        << qPrintable(erro);
    // Content shorter than what is asked for is filled with zeros: 07 15 06 25 read as three words
    // gives 00 00 at the end, and AABBCC read as two registers gives AA BB CC 00. Block values
    // count from zero, so value 1 of 000001 000002 is 000002. The request for bloco-inteiro names
    // its first value, 40 = 0x28, and gets the whole eight bytes. The 0x79 request finds the unit
    // by serial 77 = 0x4D and takes three bytes of parameter 9.
    const struct {
        const char* nome;
        const char* pedido;
        const char* resposta;
    } casos[] = {
        {"20 palavras", "00 00 00 00 00 0A 01 14 07 06 00 05 00 0A 00 02",
         "00 00 00 00 00 09 01 14 06 05 06 12 34 FF FF"},
        {"20 registro inteiro, hex, completado com zeros", "00 00 00 00 00 0A 01 14 07 06 00 13 00 00 00 03",
         "00 00 00 00 00 0B 01 14 08 07 06 07 15 06 25 00 00"},
        {"20 registro inteiro de um arquivo binário", "00 00 00 00 00 0A 01 14 07 06 00 13 00 01 00 02",
         "00 00 00 00 00 09 01 14 06 05 06 22 33 44 55"},
        {"4 janela de registro", "00 00 00 00 00 06 01 04 00 64 00 02", "00 00 00 00 00 07 01 04 04 AA BB CC 00"},
        {"0x64 bloco, valor 1", "00 00 00 00 00 0A 01 64 07 07 02 00 01 01 00 01",
         "00 00 00 00 00 08 01 64 00 03 07 00 00 02"},
        {"0x64 bloco pelo primeiro valor", "00 00 00 00 00 0A 01 64 07 07 03 00 28 00 00 01",
         "00 00 00 00 00 0D 01 64 00 08 07 01 02 03 04 05 A0 A1 A2"},
        {"0x79 parâmetro", "00 00 00 00 00 08 00 79 00 00 00 4D 09 03",
         "00 00 00 00 00 0B 01 79 00 00 00 4D 09 03 00 11 22"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(d.Processar(Hex(c.pedido)).value_or(QByteArray()).toHex(' '), Hex(c.resposta).toHex(' ')) << c.nome;
}

// The content pieces joined in one record: the five-byte memory stamp, three- and four-byte
// floats, zeros and the check sum of the bytes before it; and a 0x64 record block by block.
TEST(MapaRegistradores, PecasDeConteudoEBlocosDoRegistro) {
    DispositivoSimulado d;
    QString erro;
    // A range keyword gives its first and last record, both included, so "28 2 1007" covers 1006
    // records. With +600 or +900 the stamp moves on by that many seconds per record. In
    // "bloco-registro" the last number before the content is the block, which is how one record
    // gets a stamp in block 0 and values in block 1.
    ASSERT_TRUE(d.CarregarMapa(QStringLiteral("unidade 1\n"
                                              "registro-inteiro 0 0 estampa 15/06/25 14:00:00 float3 220.25 hex 01 soma\n"
                                              "registro-inteiro 0 1 estampa 31/12/24 23:59:58 float-lsb 1.5 float 1.5 zeros 2\n"
                                              "bloco-registro 6 40 3 0 estampa 01/07/25 00:10:00 float3 127.5\n"
                                              "bloco-registro 6 40 3 1 float3 8.25 15\n"
                                              "registros-inteiros 28 2 1007 float-lsb 1.5\n"
                                              "input-inteiro 37201 double 1.5 -2\n"
                                              "blocos-registro 6 41 0 2 0 estampa 31/12/25 23:50:00 +600 float3 1\n"
                                              "registros-inteiros 29 0 1 estampa 15/06/25 14:00:00 +900 hex 01 soma\n"),
                               &erro))
        << qPrintable(erro);
    // The stamp is packed BCD. For 15/06/25 14:00:00 the day 0x15 is 010 101 in bits: its upper
    // three sit above the hour in 54 (010 10100) and its lower three below the month in 35 (00110
    // 101), with the year 25 last. Past the end of a range, record 1008 = 0x3F0, the reply is
    // zeros and not an exception. In the second record of file 29 the sum is 15 + 54 + 35 + 25 +
    // 01 = C4 in hex, and a zero fills the last word.
    const struct {
        const char* nome;
        const char* pedido;
        const char* resposta;
    } casos[] = {
        // 220.25 = 0x435C4000: the upper three bytes, least significant first; the sum of
        // 00 00 54 35 25 40 5C 43 01 is 0x18E, its low byte 8E.
        {"estampa, float3, hex e soma", "00 00 00 00 00 0A 01 14 07 06 00 00 00 00 00 05",
         "00 00 00 00 00 0F 01 14 0C 0B 06 00 00 54 35 25 40 5C 43 01 8E"},
        // 23:59:58 on 31/12/24: hour 0x23 puts its bit 5 into the minute byte; 1.5 = 0x3FC00000.
        {"estampa da noite, float-lsb, float e zeros", "00 00 00 00 00 0A 01 14 07 06 00 00 00 01 00 08",
         "00 00 00 00 00 15 01 14 12 11 06 58 D9 C3 91 24 00 00 C0 3F 3F C0 00 00 00 00 00"},
        {"bloco 0 com a estampa", "00 00 00 00 00 0A 01 64 07 06 28 00 03 00 00 01",
         "00 00 00 00 00 0D 01 64 00 08 06 00 10 00 39 25 00 FF 42"},
        {"bloco 1", "00 00 00 00 00 0A 01 64 07 06 28 00 03 01 00 02",
         "00 00 00 00 00 0B 01 64 00 06 06 00 04 41 00 70 41"},
        {"o primeiro de vários registros iguais", "00 00 00 00 00 0A 01 14 07 06 00 1C 00 02 00 02",
         "00 00 00 00 00 09 01 14 06 05 06 00 00 C0 3F"},
        {"o último", "00 00 00 00 00 0A 01 14 07 06 00 1C 03 EF 00 02", "00 00 00 00 00 09 01 14 06 05 06 00 00 C0 3F"},
        // The third of three records ten minutes apart: 00:10:00 on 01/01/26.
        {"estampa que avança", "00 00 00 00 00 0A 01 64 07 06 29 00 02 00 00 01",
         "00 00 00 00 00 0D 01 64 00 08 06 00 10 00 09 26 00 80 3F"},
        // 1.5 = 0x3FF8000000000000, -2 = 0xC000000000000000.
        {"double", "00 00 00 00 00 06 01 04 1C 20 00 08",
         "00 00 00 00 00 13 01 04 10 3F F8 00 00 00 00 00 00 C0 00 00 00 00 00 00 00"},
        {"fora da faixa", "00 00 00 00 00 0A 01 14 07 06 00 1C 03 F0 00 02", "00 00 00 00 00 09 01 14 06 05 06 00 00 00 00"},
        // The second record of a range: its own stamp (14:15:00) and the sum of its own bytes.
        {"estampa e soma do segundo registro", "00 00 00 00 00 0A 01 14 07 06 00 1D 00 01 00 04",
         "00 00 00 00 00 0D 01 14 0A 09 06 00 15 54 35 25 01 C4 00"},
    };
    // Compared as std::string, which GoogleTest prints as plain text when a long frame differs.
    for (const auto& c : casos)
        EXPECT_EQ(d.Processar(Hex(c.pedido)).value_or(QByteArray()).toHex(' ').toStdString(),
                  Hex(c.resposta).toHex(' ').toStdString())
            << c.nome;
}

// "dispositivo" splits a map into devices that keep the map's line numbers; loaded whole, the
// map is refused.
TEST(MapaRegistradores, DispositivosDeUmMapa) {
    // Eight lines in three devices, with the separator once in small letters with a comment and
    // once in capitals. The last line holds 70000, more than a 16-bit register takes, to show
    // which line number an error in a later device reports.
    const QString mapa = QStringLiteral("unidade 1 serie 10\n"
                                        "holding 40001 1\n"
                                        "dispositivo   # o segundo\n"
                                        "unidade 2 serie 20\n"
                                        "holding 40001 2\n"
                                        "DISPOSITIVO\n"
                                        "unidade 3\n"
                                        "holding 40001 70000\n");
    QString erro;
    // Splitting succeeds although the third device has a bad value: the values are judged later,
    // when each piece is loaded.
    const QStringList dispositivos = DispositivoSimulado::DividirDispositivos(mapa, &erro);
    ASSERT_EQ(dispositivos.size(), 3) << qPrintable(erro);
    // Each piece has as many line breaks as the whole map, so a line keeps its number in the
    // piece.
    for (const QString& t : dispositivos)
        EXPECT_EQ(t.count(QLatin1Char('\n')), mapa.count(QLatin1Char('\n')));
    DispositivoSimulado primeiro;
    ASSERT_TRUE(primeiro.CarregarMapa(dispositivos[0], &erro)) << qPrintable(erro);
    EXPECT_EQ(primeiro.Unidades(), QList<uint8_t>{1});
    EXPECT_EQ(primeiro.Holding(1, 40001), 1);
    DispositivoSimulado segundo;
    ASSERT_TRUE(segundo.CarregarMapa(dispositivos[1], &erro)) << qPrintable(erro);
    EXPECT_EQ(segundo.Unidades(), QList<uint8_t>{2});
    EXPECT_EQ(segundo.IdPorSerie(20), 2);
    DispositivoSimulado terceiro;
    EXPECT_FALSE(terceiro.CarregarMapa(dispositivos[2], &erro));
    EXPECT_TRUE(erro.startsWith(QStringLiteral("linha 8"))) << qPrintable(erro);

    DispositivoSimulado inteiro;
    EXPECT_FALSE(inteiro.CarregarMapa(mapa, &erro));
    EXPECT_TRUE(erro.startsWith(QStringLiteral("linha 3"))) << qPrintable(erro);
    // The separator takes no argument. A malformed one gives an empty list and an error, not the
    // pieces found up to there.
    EXPECT_TRUE(DispositivoSimulado::DividirDispositivos(QStringLiteral("unidade 1\ndispositivo 2\n"), &erro).isEmpty());
    EXPECT_TRUE(erro.startsWith(QStringLiteral("linha 2"))) << qPrintable(erro);
}

// The devices of every map take consecutive addresses, map after map.
TEST_F(Comando, DispositivosDosMapasEmEnderecosSeguidos) {
    const QString a = Caminho(QStringLiteral("a.txt"));
    const QString b = Caminho(QStringLiteral("b.txt"));
    // The first map holds two devices and the second holds one. All three use unit 1 and register
    // 40001, which is no conflict because each device has its own address; the values 1111, 2222
    // and 3333 tell them apart.
    for (const auto& [caminho, texto] :
         {std::pair{a, QByteArray("unidade 1\nholding 40001 0x1111\ndispositivo\nunidade 1\nholding 40001 0x2222\n")},
          std::pair{b, QByteArray("unidade 1\nholding 40001 0x3333\n")}}) {
        ASSERT_NO_FATAL_FAILURE(EscreverMapa(caminho, texto));
    }
    QString erro;
    const uint16_t porta = comando_.Iniciar({QStringLiteral("--endereco"), QStringLiteral("127.0.0.1"), QStringLiteral("--porta"),
                                             QStringLiteral("0"), QStringLiteral("--mapa"), a, QStringLiteral("--mapa"), b},
                                            &erro);
    ASSERT_NE(porta, 0) << qPrintable(erro);
    const struct {
        const char* endereco;
        const char* resposta;
    } casos[] = {{"127.0.0.1", "00 00 00 00 00 05 01 03 02 11 11"},
                 {"127.0.0.2", "00 00 00 00 00 05 01 03 02 22 22"},
                 {"127.0.0.3", "00 00 00 00 00 05 01 03 02 33 33"}};
    for (const auto& caso : casos) {
        ASSERT_TRUE(comando_.EsperarSaida(QByteArray("escutando em ") + caso.endereco + ':')) << caso.endereco;
        ClienteBruto c;
        ASSERT_TRUE(c.Conectar(QString::fromLatin1(caso.endereco), porta)) << caso.endereco;
        EXPECT_EQ(c.Trocar(Hex("00 00 00 00 00 06 01 03 00 00 00 01")).toHex(' '), Hex(caso.resposta).toHex(' '))
            << caso.endereco;
    }
    EXPECT_EQ(comando_.Terminar(), 0);
}

// With --porta-udp every device answers the change window's network set-up on its own
// address: the set-up record names that address, a new address is acknowledged, and a
// discovery request goes unanswered. The replies come from the device's address, the only
// one the program takes them from.
TEST_F(Comando, ConfiguracaoDeRedePorUdpNoEnderecoDeCadaDispositivo) {
    const QString mapa = Caminho(QStringLiteral("dois.txt"));
    ASSERT_NO_FATAL_FAILURE(EscreverMapa(mapa, "unidade 1\nholding 40001 1\ndispositivo\nunidade 1\nholding 40001 2\n"));
    QString erro;
    ASSERT_NE(comando_.Iniciar({QStringLiteral("--endereco"), QStringLiteral("127.0.0.1"), QStringLiteral("--porta"),
                                QStringLiteral("0"), QStringLiteral("--porta-udp"), QStringLiteral("0"),
                                QStringLiteral("--mapa"), mapa},
                               &erro),
              0)
        << qPrintable(erro);
    // Waits for the last device, so that both are listening before the first datagram goes out;
    // nothing in UDP would report one sent too early.
    ASSERT_TRUE(comando_.EsperarSaida("escutando em 127.0.0.2:"));
    static const QRegularExpression udp(QStringLiteral("UDP na porta (\\d+)"));
    // The UDP port is chosen by the command, and Iniciar does not return it, so it is read from
    // the first line that names it. The same number is then used for both addresses.
    const QRegularExpressionMatch achado = udp.match(QString::fromLocal8Bit(comando_.Saida()));
    ASSERT_TRUE(achado.hasMatch()) << comando_.Saida().constData();
    const auto porta = static_cast<quint16>(achado.captured(1).toUInt());

    QUdpSocket cliente;
    // One client socket bound to a free port serves both devices, so the sender's address is what
    // shows which of them replied.
    ASSERT_TRUE(cliente.bind(QHostAddress(QHostAddress::LocalHost), 0));
    for (const char* endereco : {"127.0.0.1", "127.0.0.2"}) {
        SCOPED_TRACE(endereco);
        const QHostAddress destino{QString::fromLatin1(endereco)};
        // Sends one request and returns the next datagram whole, not just its data, because the
        // sender's address is compared as well.
        const auto trocar = [&](const QByteArray& pedido) {
            cliente.writeDatagram(pedido, destino, porta);
            while (!cliente.hasPendingDatagrams())
                cliente.waitForReadyRead(-1);
            return cliente.receiveDatagram();
        };
        // The discovery request first: had it been answered, its reply would come before
        // the set-up record (one socket answers in order).
        cliente.writeDatagram(Hex("00 00 00 F6"), destino, porta);
        // The expected record is built with the address being asked, so a device that sent another
        // one's record would fail.
        const QByteArray registro = RegistroSetup(destino.toString(), 8, QStringLiteral("127.0.0.254"));
        const QNetworkDatagram setup = trocar(Hex("00 01 00 F8"));
        EXPECT_EQ(setup.data().toHex(' '), registro.toHex(' '));
        EXPECT_EQ(setup.senderAddress().toString(), destino.toString());
        // The request to set a new address is the record just read with its first four bytes
        // replaced by 00 00 00 FD; mid(4) keeps the rest as it is. The acknowledgement is the four
        // bytes 00 00 00 FB alone.
        const QNetworkDatagram confirmacao = trocar(Hex("00 00 00 FD") + registro.mid(4));
        EXPECT_EQ(confirmacao.data().toHex(' '), Hex("00 00 00 FB").toHex(' '));
        EXPECT_EQ(confirmacao.senderAddress().toString(), destino.toString());
    }
    EXPECT_EQ(comando_.Terminar(), 0);
    const QByteArray saida = comando_.Saida();
    EXPECT_TRUE(saida.contains("127.0.0.2 UDP: 00 01 00 f8")) << saida.constData();   // datagrams are printed
}

// Port 0 with the port the command tries first already taken on the second address, for TCP
// and UDP: the command does not give up there but starts the whole set again on a port free on
// every address, and every device answers on it.
TEST_F(Comando, PortaZeroOcupadaNumEnderecoSeguinteEscolheOutraParaTodos) {
    // Three devices, so that the taken port meets the second address, after the first has been
    // served and before the third is tried.
    const QString mapa = Caminho(QStringLiteral("tres.txt"));
    ASSERT_NO_FATAL_FAILURE(EscreverMapa(mapa, "unidade 1\nholding 40001 0x1111\ndispositivo\nunidade 1\nholding 40001 "
                                               "0x2222\ndispositivo\nunidade 1\nholding 40001 0x3333\n"));
    // A port held on 127.0.0.2 for TCP and UDP alike, and free on 127.0.0.1 when checked.
    QTcpServer tcpOcupada;
    QUdpSocket udpOcupada;
    quint16 ocupada = 0;
    for (int tentativa = 0; tentativa < 20 && ocupada == 0; ++tentativa) {
        // Both are closed first because a QTcpServer that is already listening cannot listen
        // again, and the UDP socket must give up the port of the last try.
        tcpOcupada.close();
        udpOcupada.close();
        ASSERT_TRUE(tcpOcupada.listen(QHostAddress(QStringLiteral("127.0.0.2")), 0));
        const quint16 p = tcpOcupada.serverPort();
        QTcpServer tcpLivre;
        QUdpSocket udpLivre;
        // DontShareAddress keeps another socket from binding the same address and port, so the
        // command really finds it taken.
        if (udpOcupada.bind(QHostAddress(QStringLiteral("127.0.0.2")), p, QUdpSocket::DontShareAddress) &&
            tcpLivre.listen(QHostAddress(QStringLiteral("127.0.0.1")), p) &&
            udpLivre.bind(QHostAddress(QStringLiteral("127.0.0.1")), p))
            ocupada = p;
    }
    ASSERT_NE(ocupada, 0);
    // The command inherits the test's environment and takes from it the port to try first, which
    // makes the clash certain instead of a matter of luck.
    qputenv("XELORREAD_SIMULADOR_PRIMEIRA_PORTA", QByteArray::number(ocupada));
    QString erro;
    const uint16_t porta = comando_.Iniciar({QStringLiteral("--endereco"), QStringLiteral("127.0.0.1"), QStringLiteral("--porta"),
                                             QStringLiteral("0"), QStringLiteral("--porta-udp"), QStringLiteral("0"),
                                             QStringLiteral("--mapa"), mapa},
                                            &erro);
    // Removed right after the start and before the next ASSERT, which could leave the test early
    // and pass the variable on to later tests.
    qunsetenv("XELORREAD_SIMULADOR_PRIMEIRA_PORTA");
    ASSERT_NE(porta, 0) << qPrintable(erro);
    EXPECT_NE(porta, ocupada);
    // The third address is announced last, so after this wait the output holds the lines of the
    // whole set for the counting below.
    ASSERT_TRUE(comando_.EsperarSaida("escutando em 127.0.0.3:"));
    const QString saida = QString::fromLocal8Bit(comando_.Saida());
    // Captures the address, the TCP port and the UDP port. The dot does not match a line break, so
    // the three come from one line of output.
    static const QRegularExpression linha(QStringLiteral("escutando em ([0-9.]+):(\\d+) .*UDP na porta (\\d+)"));
    QStringList enderecos;
    quint16 portaUdp = 0;
    for (auto it = linha.globalMatch(saida); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        enderecos << m.captured(1);
        EXPECT_EQ(m.captured(2).toUInt(), porta) << qPrintable(m.captured(0));
        // The first line found sets the UDP port and the following ones must agree with it. The
        // TCP port is compared with the one Iniciar returned.
        if (portaUdp == 0)
            portaUdp = static_cast<quint16>(m.captured(3).toUInt());
        EXPECT_EQ(m.captured(3).toUInt(), portaUdp) << qPrintable(m.captured(0));
    }
    // Each device once: nothing of the abandoned try was announced.
    EXPECT_EQ(enderecos, (QStringList{QStringLiteral("127.0.0.1"), QStringLiteral("127.0.0.2"), QStringLiteral("127.0.0.3")}));
    EXPECT_NE(portaUdp, 0);
    // Checked apart from the TCP port because the number was held for both protocols.
    EXPECT_NE(portaUdp, ocupada);

    QUdpSocket cliente;
    ASSERT_TRUE(cliente.bind(QHostAddress(QHostAddress::LocalHost), 0));
    const struct {
        const char* endereco;
        const char* resposta;
    } casos[] = {{"127.0.0.1", "00 00 00 00 00 05 01 03 02 11 11"},
                 {"127.0.0.2", "00 00 00 00 00 05 01 03 02 22 22"},
                 {"127.0.0.3", "00 00 00 00 00 05 01 03 02 33 33"}};
    // Announcing is not enough: each address must answer over TCP with its own register value and
    // over UDP with its own record, from its own address.
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.endereco);
        const QHostAddress destino{QString::fromLatin1(caso.endereco)};
        ClienteBruto c;
        ASSERT_TRUE(c.Conectar(destino.toString(), porta));
        EXPECT_EQ(c.Trocar(Hex("00 00 00 00 00 06 01 03 00 00 00 01")).toHex(' '), Hex(caso.resposta).toHex(' '));
        cliente.writeDatagram(Hex("00 01 00 F8"), destino, portaUdp);
        while (!cliente.hasPendingDatagrams())
            cliente.waitForReadyRead(-1);
        const QNetworkDatagram setup = cliente.receiveDatagram();
        EXPECT_EQ(setup.data().toHex(' '), RegistroSetup(destino.toString(), 8, QStringLiteral("127.0.0.254")).toHex(' '));
        EXPECT_EQ(setup.senderAddress().toString(), destino.toString());
    }
    EXPECT_EQ(comando_.Terminar(), 0);
}

TEST(RespondedorUdp, RespondeAoRemetenteERegistra) {
    // The handler returns a list, and each element goes back as a datagram of its own. Two of them
    // show that the order is kept and that they are not joined.
    RespondedorUdp r([](const QByteArray& datagrama) {
        return QList<QByteArray>{QByteArray("eco:") + datagrama, QByteArray("fim")};
    });
    // The port is known after Iniciar; the client below needs it to send.
    ASSERT_TRUE(r.Iniciar());
    ASSERT_NE(r.Porta(), 0);
    EXPECT_EQ(r.Endereco(), QStringLiteral("127.0.0.1"));

    QUdpSocket cliente;
    ASSERT_TRUE(cliente.bind(QHostAddress(QHostAddress::LocalHost), 0));
    cliente.writeDatagram(QByteArray("ola"), QHostAddress(QHostAddress::LocalHost), r.Porta());
    ASSERT_TRUE(r.EsperarDatagramas(1));
    QList<QByteArray> respostas;
    // The two replies may arrive together or apart. The inner loop takes all that are waiting, and
    // the outer one waits for more until there are two or the time runs out, so a lost reply ends
    // in a failed comparison.
    while (respostas.size() < 2 && (cliente.hasPendingDatagrams() || cliente.waitForReadyRead(teste::kPrazoEventoMs)))
        while (cliente.hasPendingDatagrams())
            respostas.append(cliente.receiveDatagram().data());
    EXPECT_EQ(respostas, (QList<QByteArray>{"eco:ola", "fim"}));
    EXPECT_EQ(r.Recebidos(), QList<QByteArray>{"ola"});

    // A handler with nothing to say: recorded, not answered.
    r.DefinirTratador([](const QByteArray&) { return QList<QByteArray>{}; });
    // The length is given because the data starts with a zero byte; without it QByteArray would
    // stop there and be empty.
    cliente.writeDatagram(QByteArray("\x00\x01", 2), QHostAddress(QHostAddress::LocalHost), r.Porta());
    // The number is the total received since the start, not how many more to wait for: "ola" is
    // the first and this is the second.
    ASSERT_TRUE(r.EsperarDatagramas(2));
    // value(1) gives an empty array if the second datagram is missing, where indexing would go out
    // of range.
    EXPECT_EQ(r.Recebidos().value(1), QByteArray("\x00\x01", 2));
    // Silence can be judged only by waiting a while. The 150 ms begin once the datagram is known
    // to have been recorded, so the time is not spent on its arrival.
    EXPECT_FALSE(cliente.hasPendingDatagrams() || cliente.waitForReadyRead(150));
    r.LimparRecebidos();
    EXPECT_EQ(r.QuantidadeRecebidos(), 0);
    // After Parar the port reads 0 again, the same value that a responder which failed to start
    // reports below.
    r.Parar();
    EXPECT_EQ(r.Porta(), 0);

    // Another loopback address is taken; one outside loopback never.
    RespondedorUdp outro({}, 0, QStringLiteral("127.0.0.3"));
    // An empty handler is enough here, since no datagram is sent and only the choice of address is
    // tested.
    ASSERT_TRUE(outro.Iniciar());
    EXPECT_EQ(outro.Endereco(), QStringLiteral("127.0.0.3"));
    RespondedorUdp fora({}, 0, QStringLiteral("192.168.0.10"));
    EXPECT_FALSE(fora.Iniciar());
    EXPECT_EQ(fora.Porta(), 0);
}
