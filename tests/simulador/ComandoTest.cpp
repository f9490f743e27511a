// The simulator command (run as a process, as a person would) with the example map, the
// register-map text format, and the UDP responder.
#include "simulador/ClienteBruto.h"
#include "support/AmbienteTeste.h"
#include "support/DispositivoSimulado.h"
#include "support/RespondedorUdp.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QNetworkDatagram>
#include <QProcess>
#include <QRegularExpression>
#include <QUdpSocket>

using namespace teste;

namespace {

QString PastaExecutavel() { return QCoreApplication::applicationDirPath(); }

// The source tree, found from this file's path (relative to the build folder when the
// compiler was given relative paths).
QString RaizFontes() {
    QFileInfo fonte(QString::fromUtf8(__FILE__));
    if (fonte.isRelative())
        fonte = QFileInfo(QDir(PastaExecutavel()).filePath(fonte.filePath()));
    return QDir::cleanPath(fonte.absolutePath() + QStringLiteral("/../.."));
}

QProcessEnvironment AmbienteFilho() {
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    return ambiente;
}

class Comando : public TesteAmbiente {
protected:
    void SetUp() override {
        TesteAmbiente::SetUp();
        executavel_ = PastaExecutavel() + QStringLiteral("/simulador");
        ASSERT_TRUE(QFileInfo::exists(executavel_)) << "construa o alvo simulador";
        processo_.setProcessEnvironment(AmbienteFilho());
    }

    void TearDown() override {
        if (processo_.state() != QProcess::NotRunning) {
            processo_.kill();
            processo_.waitForFinished(5000);
        }
        TesteAmbiente::TearDown();
    }

    // Runs the command to its end; returns the exit code, stderr in `erro`.
    int Rodar(const QStringList& argumentos, QString* erro) {
        processo_.start(executavel_, argumentos);
        processo_.waitForFinished(10000);
        *erro = QString::fromLocal8Bit(processo_.readAllStandardError());
        return processo_.exitStatus() == QProcess::NormalExit ? processo_.exitCode() : -1;
    }

    QString executavel_;
    QProcess processo_;
};

} // namespace

TEST_F(Comando, MapaDeExemploAtendeFuncoes3456e16) {
    const QString mapa = RaizFontes() + QStringLiteral("/tools/mapa-exemplo.txt");
    ASSERT_TRUE(QFileInfo::exists(mapa)) << qPrintable(mapa);
    processo_.start(executavel_, {QStringLiteral("--endereco"), QStringLiteral("127.0.0.1"), QStringLiteral("--porta"),
                                  QStringLiteral("0"), QStringLiteral("--mapa"), mapa});
    ASSERT_TRUE(processo_.waitForStarted(5000));

    static const QRegularExpression escutando(QStringLiteral("escutando em 127\\.0\\.0\\.1:(\\d+)"));
    QByteArray saida;
    QRegularExpressionMatch achado;
    while (!(achado = escutando.match(QString::fromLocal8Bit(saida))).hasMatch()) {
        ASSERT_TRUE(processo_.waitForReadyRead(10000))
            << qPrintable(QString::fromLocal8Bit(processo_.readAllStandardError()));
        saida += processo_.readAllStandardOutput();
    }
    const auto porta = static_cast<uint16_t>(achado.captured(1).toUInt());

    ClienteBruto c;
    ASSERT_TRUE(c.Conectar(QStringLiteral("127.0.0.1"), porta));
    const struct {
        const char* nome;
        QByteArray pedido;
        QByteArray resposta;
    } casos[] = {
        {"3", Hex("00 00 00 00 00 06 01 03 00 00 00 03"), Hex("00 00 00 00 00 09 01 03 06 00 01 00 C8 00 01")},
        {"4", Hex("00 00 00 00 00 06 01 04 00 00 00 02"), Hex("00 00 00 00 00 07 01 04 04 08 98 FF F1")},
        {"4 float 230,5", Hex("00 00 00 00 00 06 01 04 00 0A 00 02"), Hex("00 00 00 00 00 07 01 04 04 43 66 80 00")},
        {"3 ordem do float", Hex("00 00 00 00 00 06 01 03 01 2C 00 01"), Hex("00 00 00 00 00 05 01 03 02 01 23")},
        {"5", Hex("00 00 00 00 00 06 01 05 00 00 FF 00"), Hex("00 00 00 00 00 06 01 05 00 00 FF 00")},
        {"6", Hex("00 00 00 00 00 06 01 06 00 09 01 02"), Hex("00 00 00 00 00 06 01 06 00 09 01 02")},
        {"16", Hex("00 00 00 00 00 0B 01 10 00 13 00 02 04 AA AA BB BB"), Hex("00 00 00 00 00 06 01 10 00 13 00 02")},
        {"3 depois de 6", Hex("00 00 00 00 00 06 01 03 00 09 00 01"), Hex("00 00 00 00 00 05 01 03 02 01 02")},
        {"3 depois de 16", Hex("00 00 00 00 00 06 01 03 00 13 00 02"), Hex("00 00 00 00 00 07 01 03 04 AA AA BB BB")},
        {"2 entrada do mapa", Hex("00 00 00 00 00 06 01 02 00 00 00 01"), Hex("00 00 00 00 00 04 01 02 01 01")},
        {"0x71 pela serie 12345", Hex("00 00 00 00 00 06 00 71 00 00 30 39"), Hex("00 00 00 00 00 06 01 71 00 00 30 39")},
    };
    for (const auto& caso : casos)
        EXPECT_EQ(c.Trocar(caso.pedido).toHex(' '), caso.resposta.toHex(' ')) << caso.nome;

    processo_.terminate();
    ASSERT_TRUE(processo_.waitForFinished(5000));
    EXPECT_EQ(processo_.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(processo_.exitCode(), 0);
    saida += processo_.readAllStandardOutput();
    EXPECT_TRUE(saida.contains("01 10 00 13 00 02 04 aa aa bb bb")) << saida.constData();   // requests are printed
}

TEST_F(Comando, RecusaEnderecoForaDoLoopbackEMapaRuim) {
    const QString mapaRuim = Caminho(QStringLiteral("ruim.txt"));
    QFile f(mapaRuim);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("unidade 1\nholding 40001 abc\n");
    f.close();

    QString erro;
    EXPECT_EQ(Rodar({QStringLiteral("--endereco"), QStringLiteral("192.168.0.10"), QStringLiteral("--mapa"), mapaRuim}, &erro), 2);
    EXPECT_TRUE(erro.contains(QStringLiteral("loopback"))) << qPrintable(erro);
    EXPECT_EQ(Rodar({QStringLiteral("--porta"), QStringLiteral("0"), QStringLiteral("--mapa"), mapaRuim}, &erro), 2);
    EXPECT_TRUE(erro.contains(QStringLiteral("linha 2"))) << qPrintable(erro);
}

TEST(MapaRegistradores, CarregaCadaPalavra) {
    DispositivoSimulado d;
    QString erro;
    ASSERT_TRUE(d.CarregarMapa(QStringLiteral("# comentário\n"
                                              "unidade 2 serie 0x10\n"
                                              "  holding 40001 65535   # fim de linha\n"
                                              "holding 40002 -2\n"
                                              "HOLDING 40003 float -1.5\n"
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
    EXPECT_EQ(d.IdPorSerie(16), 2);
    EXPECT_EQ(d.Holding(2, 40001), 0xFFFF);
    EXPECT_EQ(d.Holding(2, 40002), 0xFFFE);
    EXPECT_EQ(d.Holding(2, 40003), 0xBFC0);   // -1.5f = 0xBFC00000, high word first
    EXPECT_EQ(d.Holding(2, 40004), 0x0000);
    EXPECT_EQ(d.Input(2, 30005), 0x00FF);
    EXPECT_TRUE(d.Coil(2, 7));
    EXPECT_TRUE(d.Discreta(2, 10002));
    EXPECT_EQ(d.Input(3, 95536), 4);
    EXPECT_EQ(d.Processar(Hex("00 00 00 00 00 02 02 07")).value_or(QByteArray()), Hex("00 00 00 00 00 03 02 07 09"));
    EXPECT_EQ(d.Processar(Hex("00 00 00 00 00 02 02 11")).value_or(QByteArray()), Hex("00 00 00 00 00 05 02 11 02 01 FF"));
    EXPECT_EQ(d.Processar(Hex("00 00 00 00 00 06 00 76 00 00 00 10")).value_or(QByteArray()),
              Hex("00 00 00 00 00 0B 02 76 00 00 00 10 04 A0 14 05 00"));
    EXPECT_EQ(d.Processar(Hex("00 00 00 00 00 06 00 75 00 00 00 10")).value_or(QByteArray()),
              Hex("00 00 00 00 00 08 02 75 00 00 00 10 01 2C"));
}

TEST(MapaRegistradores, ErroApontaLinhaENadaMuda) {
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
        {"unidade 1\ncoil 1 2", "linha 2"},
        {"unidade 1\nslaveid 1 256", "linha 2"},
        {"unidade 1\nregistro 40001 1", "linha 2"},
    };
    for (const auto& c : casos) {
        DispositivoSimulado d;
        QString erro;
        EXPECT_FALSE(d.CarregarMapa(QString::fromUtf8(c.texto), &erro)) << c.texto;
        EXPECT_TRUE(erro.startsWith(QString::fromLatin1(c.linha))) << c.texto << " -> " << qPrintable(erro);
        EXPECT_TRUE(d.Unidades().isEmpty()) << c.texto;
    }
}

TEST(RespondedorUdp, RespondeAoRemetenteERegistra) {
    RespondedorUdp r([](const QByteArray& datagrama) {
        return QList<QByteArray>{QByteArray("eco:") + datagrama, QByteArray("fim")};
    });
    ASSERT_TRUE(r.Iniciar());
    ASSERT_NE(r.Porta(), 0);
    EXPECT_EQ(r.Endereco(), QStringLiteral("127.0.0.1"));

    QUdpSocket cliente;
    ASSERT_TRUE(cliente.bind(QHostAddress(QHostAddress::LocalHost), 0));
    cliente.writeDatagram(QByteArray("ola"), QHostAddress(QHostAddress::LocalHost), r.Porta());
    ASSERT_TRUE(r.EsperarDatagramas(1));
    QList<QByteArray> respostas;
    while (respostas.size() < 2 && (cliente.hasPendingDatagrams() || cliente.waitForReadyRead(2000)))
        while (cliente.hasPendingDatagrams())
            respostas.append(cliente.receiveDatagram().data());
    EXPECT_EQ(respostas, (QList<QByteArray>{"eco:ola", "fim"}));
    EXPECT_EQ(r.Recebidos(), QList<QByteArray>{"ola"});

    // A handler with nothing to say: recorded, not answered.
    r.DefinirTratador([](const QByteArray&) { return QList<QByteArray>{}; });
    cliente.writeDatagram(QByteArray("\x00\x01", 2), QHostAddress(QHostAddress::LocalHost), r.Porta());
    ASSERT_TRUE(r.EsperarDatagramas(2));
    EXPECT_EQ(r.Recebidos().value(1), QByteArray("\x00\x01", 2));
    EXPECT_FALSE(cliente.hasPendingDatagrams() || cliente.waitForReadyRead(150));
    r.LimparRecebidos();
    EXPECT_EQ(r.QuantidadeRecebidos(), 0);
    r.Parar();
    EXPECT_EQ(r.Porta(), 0);
}
