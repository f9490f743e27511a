// Adding a device end to end against simulated devices on loopback: the row written, the unit
// id settled by serial number, the refusals, cancel, the window prefilled for a unit id and the
// main-window callers that reach it.
#include "support/DispositivoTeste.h"
#include "support/JanelaPrincipalTeste.h"
#include "support/TimeoutsTeste.h"

#include "core/Cfg.h"
#include "core/DispositivoAtual.h"
#include "core/Password.h"
#include "core/Selecao.h"
#include "devices/Adicionar.h"
#include "devices/BuscaDisp.h"
#include "devices/DescobrirNSerie.h"
#include "devices/Serial.h"
#include "deviceview/EstadoDispositivo.h"
#include "platform/Tempo.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTcpSocket>

#include <atomic>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

using plataforma::Icone;
using teste::DialogoMostrado;
using teste::Simulador;

constexpr uint32_t kSerie = 1234567;
const QString kTextoSerie = QStringLiteral("1234567");

// A device field by field, for the failure that shows which field an add changed.
std::string Descrever(const ::Dispositivo& d) {
    return QStringLiteral("série %1, IP \"%2\", modelo %3 sub-modelo %4 firmware %5, \"%6\", unidades %7/%8, "
                          "TP %9 TC %10 KE %11 TL %12 TI %13 FC %14, IA %15, gravação %16")
        .arg(d.NSerie)
        .arg(d.IP)
        .arg(d.Modelo)
        .arg(d.Versao)
        .arg(d.Firmware)
        .arg(d.Descricao)
        .arg(d.Endereco)
        .arg(d.EnderecoCadastro)
        .arg(double(d.TP))
        .arg(double(d.TC))
        .arg(d.KE)
        .arg(d.TipoLigacao)
        .arg(d.TI)
        .arg(double(d.FC))
        .arg(d.IA)
        .arg(d.Gravacao)
        .toStdString();
}

class Adicionar : public teste::JanelaPrincipalTeste {
protected:
    void SetUp() override {
        JanelaPrincipalTeste::SetUp();
        FormAdicionar = new TFormAdicionar();
        LoginAceito = 1;
        LoginNormal = 1;
    }

    void TearDown() override {
        Conexao().ClientSocket->abort();
        delete FormAdicionar;
        FormAdicionar = nullptr;
        JanelaPrincipalTeste::TearDown();
    }

    void Preencher(const QString& serie, const QString& ip, const QString& descricao = {}) {
        FormAdicionar->EditNSerie->setText(serie);
        FormAdicionar->EditEnd->setText(ip);
        FormAdicionar->EditDescr->setText(descricao);
    }

    // Ratios at `registro` (TP 100, TC 5, KE 3, connection type 48, TI 15).
    static void Relacoes(Simulador& sim, uint8_t unidade, int registro = 40001) {
        DefinirRelacoes(sim, unidade, registro, 100.0f, 5.0f, 3, 48, 15);
    }

    double Real(int nserie, const char* campo) {
        EXPECT_TRUE(Medidor()->Locate(QStringLiteral("NSerie"), nserie));
        return Medidor()->FieldByName(QString::fromLatin1(campo)).AsFloat();
    }
    QString Texto(int nserie, const char* campo) {
        EXPECT_TRUE(Medidor()->Locate(QStringLiteral("NSerie"), nserie));
        return Medidor()->FieldByName(QString::fromLatin1(campo)).AsString();
    }

    QList<DialogoMostrado> Mensagens() const {
        QList<DialogoMostrado> m;
        for (const auto& d : dialogos_.Mostrados())
            if (d.tipo == DialogoMostrado::Mensagem)
                m << d;
        return m;
    }

    int Modais() const {
        int n = 0;
        for (const auto& d : dialogos_.Mostrados())
            n += d.tipo == DialogoMostrado::Modal;
        return n;
    }
};

// ---- Plain rules -------------------------------------------------------------------------------

TEST(RegrasAdicionar, DescricaoSerieEEndereco) {
    const struct {
        QString texto;
        bool branco;
    } descricoes[] = {
        {QString(), true},
        {QStringLiteral("   "), true},
        {QStringLiteral(" \t\x01"), true},
        {QString(19, QLatin1Char(' ')) + QStringLiteral("x"), true},
        {QString(18, QLatin1Char(' ')) + QStringLiteral("x"), false},
        {QStringLiteral("  !"), false},
        {QStringLiteral("  é"), false},
    };
    for (const auto& c : descricoes)
        EXPECT_EQ(DescricaoEmBranco(c.texto), c.branco) << c.texto.toStdString();

    const struct {
        QString texto;
        bool ok;
        QString resultado;
    } series[] = {
        {QStringLiteral("123"), true, QStringLiteral("0000123")},
        {QStringLiteral("1234567"), true, QStringLiteral("1234567")},
        {QStringLiteral("0000000"), true, QStringLiteral("0000000")},
        {QStringLiteral("12a"), false, QStringLiteral("12a")},
    };
    for (const auto& c : series) {
        bool ok = !c.ok;
        EXPECT_EQ(SerieComSeteDigitos(c.texto, ok), c.resultado) << c.texto.toStdString();
        EXPECT_EQ(ok, c.ok) << c.texto.toStdString();
    }

    for (const char* valido : {"127.0.0.2", "192.168.0.10", "255.255.255.255", "0.0.0.0"})
        EXPECT_TRUE(EnderecoIPValido(QString::fromLatin1(valido))) << valido;
    // A name would be looked up on the network; other forms are not what the register shows.
    for (const char* invalido :
         {"", "127.0.0", "127.0.0.256", "127.0.0.01", "1.2.3.4.5", "medidor.local", " 127.0.0.1", "127.0.0.-1", "0x7f.0.0.1"})
        EXPECT_FALSE(EnderecoIPValido(QString::fromLatin1(invalido))) << invalido;
}

// ---- The row -----------------------------------------------------------------------------------

TEST_F(Adicionar, PelaJanelaGravaALinhaELembraODispositivo) {
    auto& sim = Dispositivo(2, 1, kSerie, 146, 3, 30);
    Relacoes(sim, 1);
    sim.DefinirHolding(1, 40008, 0x0100);   // recording mode: bit 0 of 40008's high byte
    sim.DefinirHoldingBytes(1, 40257, QByteArray::fromHex("000F0102030405060708090A"));
    AdicaoManual = 1;

    dialogos_.EsperarModal([&](QDialog*) {
        Preencher(kTextoSerie, sim.Endereco());
        FormAdicionar->BitBtnAdicionar->click();
        return int(QDialog::Rejected);
    });
    dialogos_.EsperarMensagem(plataforma::BotaoNao, QStringLiteral("Dispositivo adicionado!\n\nDeseja adicionar outro?"));
    FormMain->MenuDispAdicionarClick();

    ASSERT_EQ(Medidor()->RecordCount(), 1);
    EXPECT_EQ(CampoDaLinha(kSerie, "EndModbus"), 1);
    EXPECT_EQ(Texto(kSerie, "IPCLIENT"), sim.Endereco());
    EXPECT_EQ(Texto(kSerie, "Descricao"), QStringLiteral("QUADRIX_PLUS_MM_1234567"));
    EXPECT_EQ(CampoDaLinha(kSerie, "Status1"), 1);
    EXPECT_EQ(CampoDaLinha(kSerie, "Status2"), 0);
    EXPECT_EQ(CampoDaLinha(kSerie, "Modelo"), 146);
    EXPECT_EQ(CampoDaLinha(kSerie, "Versao"), 3);
    EXPECT_EQ(CampoDaLinha(kSerie, "Firmware"), 30);
    EXPECT_EQ(CampoDaLinha(kSerie, "Gravacao"), 1);
    EXPECT_EQ(CampoDaLinha(kSerie, "IA"), 15);
    for (int i = 1; i <= 10; ++i)
        EXPECT_EQ(CampoDaLinha(kSerie, QStringLiteral("G%1").arg(i).toLatin1().constData()), i);
    EXPECT_DOUBLE_EQ(Real(kSerie, "TP"), 100.0);
    EXPECT_DOUBLE_EQ(Real(kSerie, "TC"), 5.0);
    EXPECT_EQ(CampoDaLinha(kSerie, "KE"), 3);
    EXPECT_EQ(CampoDaLinha(kSerie, "TL"), 48);
    EXPECT_EQ(CampoDaLinha(kSerie, "TI"), 15);

    // The new device is the last selected one and the current one, shown in the main window.
    EXPECT_EQ(UltimoIP(), sim.Endereco());
    EXPECT_EQ(Medidor()->FieldByName(QStringLiteral("NSerie")).AsInteger(), static_cast<int>(kSerie));
    EXPECT_EQ(NSerieAtual, static_cast<int>(kSerie));
    EXPECT_EQ(ModeloAtual, 146);
    EXPECT_FALSE(FormMain->GroupBoxSistema->isHidden());
    EXPECT_TRUE(FormAdicionar->BitBtnAdicionar->isEnabled());
    EXPECT_FALSE(FormAdicionar->isVisible());
    EXPECT_FALSE(dialogos_.CursorEsperaLigado());
}

TEST_F(Adicionar, ModelosGravamSuasRelacoesEConfiguracoes) {
    struct Caso {
        const char* nome;
        int modelo, versao, firmware;
        uint8_t unidade;                       // the device's unit id
        std::function<void(Simulador&)> preparar;
        int endModbus, gravacao, serial1, serial2, config1, ia, g1ng, g10ng;
        bool mm;                               // mass memory fitted, as the device reports it
        int relacoes = 40001;                  // where the device keeps its ratio block
    };
    // Eleven words: the interval, then ten channel codes (the first and the last set).
    const auto Canais = [](const char* intervalo, const char* primeiro, const char* ultimo) {
        return QByteArray::fromHex(QByteArray(intervalo) + primeiro + QByteArray(32, '0') + ultimo);
    };
    const Caso casos[] = {
        {"151: bytes de 40007", 151, 0, 20, 1,
         [](Simulador& s) { s.DefinirHolding(1, 40007, 0x0A0B); }, 1, 255, 0x0A, 0x0B, 0, 0, 0, 0, false},
        {"150: 40007 e 40008", 150, 0, 21, 1,
         [](Simulador& s) {
             s.DefinirHolding(1, 40007, 0x0A0B);
             s.DefinirHolding(1, 40008, 0x0C0D);
         },
         1, 255, 0x0A, 0, 0x0C, 0, 0, 0, false},
        // The shifted sub-model keeps its ratios 1000 registers further on; words high byte first.
        {"160 sub-modelo 20", 160, 20, 10, 1,
         [&](Simulador& s) { s.DefinirHoldingBytes(1, 42101, Canais("000F", "0102", "0A0B")); }, 1, 255, 0, 0, 0, 15,
         0x0102, 0x0A0B, false, 41001},
        {"outro modelo, sub-modelo 20", 16, 20, 10, 1, {}, 1, 255, 0, 0, 0, 0, 0, 0, false, 41001},
        // Interval and classic channel codes from 40257; the ratios from the second read.
        {"148", 148, 0, 10, 1,
         [](Simulador& s) { s.DefinirHoldingBytes(1, 40257, QByteArray::fromHex("001E0102030405060708090A")); }, 1,
         255, 0, 0, 0, 30, 0, 0, false},
        {"148 sub-modelo 20", 148, 20, 10, 1,
         [](Simulador& s) { s.DefinirHoldingBytes(1, 40257, QByteArray::fromHex("001E0102030405060708090A")); }, 1,
         255, 0, 0, 0, 30, 0, 0, false, 41001},
        // Firmware 38 and 39: their own block, words low byte first, the interval in seconds.
        {"176 firmware 38", 176, 0, 38, 7,
         [&](Simulador& s) {
             s.DefinirHolding(7, 40007, 0x4000);   // recording mode 0x40, kept with a mass memory
             s.DefinirHoldingBytes(7, 43421, Canais("8403", "0201", "0B0A"));
         },
         7, 64, 0, 0, 0, 15, 0x0102, 0x0A0B, true},
        {"176 firmware 40 sem memória", 176, 0, 40, 7,
         [](Simulador& s) {
             s.DefinirHoldingBytes(7, 43421, QByteArray::fromHex("8403"));
             s.DefinirParametro(7, 0x2E, QByteArray::fromHex("0800"));   // bit 3: no mass memory
         },
         7, 255, 0, 0, 0, 900, 0, 0, false},
        // A unit id out of the Modbus range is replaced by 255, assigned by serial number.
        {"176 respondendo 248", 176, 0, 70, 248,
         [](Simulador& s) { s.DefinirHoldingBytes(248, 42101, QByteArray::fromHex("8403")); }, 255, 0, 0, 0, 0, 900, 0, 0,
         true},
    };
    int final = 2;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const uint32_t serie = kSerie + final;
        auto& sim = Dispositivo(final, c.unidade, serie, c.modelo, c.versao, c.firmware);
        Relacoes(sim, c.unidade, c.relacoes);
        if (c.preparar)
            c.preparar(sim);
        Preencher(QString::number(serie), sim.Endereco(), QStringLiteral("Painel %1").arg(final));
        ASSERT_TRUE(AdicionarDispositivo(FormAdicionar)) << dialogos_.TextosMensagens().join(u'|').toStdString();

        EXPECT_EQ(CampoDaLinha(serie, "EndModbus"), c.endModbus);
        EXPECT_EQ(EnderecoAtual, c.endModbus);
        EXPECT_EQ(Texto(serie, "Descricao"), QStringLiteral("Painel %1").arg(final));
        EXPECT_EQ(CampoDaLinha(serie, "Gravacao"), c.gravacao);
        EXPECT_EQ(CampoDaLinha(serie, "Serial1"), c.serial1);
        EXPECT_EQ(CampoDaLinha(serie, "Serial2"), c.serial2);
        EXPECT_EQ(CampoDaLinha(serie, "Config1"), c.config1);
        EXPECT_EQ(CampoDaLinha(serie, "IA"), c.ia);
        EXPECT_EQ(CampoDaLinha(serie, "G1_NG"), c.g1ng);
        EXPECT_EQ(CampoDaLinha(serie, "G10_NG"), c.g10ng);
        EXPECT_DOUBLE_EQ(Real(serie, "TP"), 100.0);
        EXPECT_EQ(CampoDaLinha(serie, "KE"), 3);
        EXPECT_EQ(CampoDaLinha(serie, "TL"), 48);
        EXPECT_EQ(FCAtual, 0.0f);
        if (c.modelo == 148) {
            EXPECT_EQ(CampoDaLinha(serie, "G1"), 1);
            EXPECT_EQ(CampoDaLinha(serie, "G10"), 10);
        }
        EXPECT_EQ(Medidor()->FieldByName(QStringLiteral("MMHabilitada")).AsBoolean(), c.mm);
        if (c.unidade == 248) {
            // The assignment went out once, as a broadcast, and the device took it.
            int atribuicoes = 0;
            for (const auto& r : sim.Requisicoes())
                atribuicoes += r.funcao == 0x42 && r.unidade == 0 && static_cast<uint8_t>(r.bytes.at(12)) == 255;
            EXPECT_EQ(atribuicoes, 1);
            EXPECT_EQ(sim.IdPorSerie(serie), 255);
        }
        ++final;
    }
    EXPECT_EQ(Medidor()->RecordCount(), static_cast<int>(std::size(casos)));
    EXPECT_TRUE(dialogos_.Mostrados().isEmpty());
}

TEST_F(Adicionar, LeituraQueFalhaRecusaSoQuandoOAdicionarDependeDela) {
    struct Caso {
        const char* nome;
        int modelo;
        bool desdeOInicio;   // false: only the holding reads after the ratio block fail
        bool adiciona;
    };
    const Caso casos[] = {
        {"relações", 146, true, false},
        {"intervalo e canais clássicos", 146, false, false},
        // The newer analysers' settings: shown, and the device is added without them.
        {"configuração do analisador", 160, false, true},
    };
    int final = 2;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const uint32_t serie = kSerie + final;
        auto armada = std::make_shared<std::atomic<Simulador*>>(nullptr);
        auto& sim = Dispositivo(final, 1, serie, c.modelo, 0, 10, [armada](const teste::RequisicaoRegistrada& r) {
            if (Simulador* s = armada->load(); s && r.funcao == 3 && r.endereco == 0)
                s->DefinirFalha(teste::Falha::Excecao, 2, -1, 3);
        });
        Relacoes(sim, 1);
        sim.DefinirHoldingBytes(1, 42101, QByteArray::fromHex("000F0001"));
        if (c.desdeOInicio)
            sim.DefinirFalha(teste::Falha::Excecao, 2, -1, 3);
        else
            armada->store(&sim);
        LimparEntreCasos();
        dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Código -4: ILEGAL_DATA_ADDRESS!"));
        Preencher(QString::number(serie), sim.Endereco(), QStringLiteral("Painel"));

        EXPECT_EQ(AdicionarDispositivo(FormAdicionar), c.adiciona);
        EXPECT_EQ(Mensagens().size(), 1);
        EXPECT_FALSE(dialogos_.CursorEsperaLigado());
        ASSERT_EQ(Medidor()->Locate(QStringLiteral("NSerie"), serie), c.adiciona);
        if (c.adiciona) {
            EXPECT_DOUBLE_EQ(Real(serie, "TP"), 100.0);
            EXPECT_EQ(CampoDaLinha(serie, "IA"), 0);
            EXPECT_EQ(CampoDaLinha(serie, "G1_NG"), 0);
        }
        ++final;
    }
    EXPECT_EQ(Medidor()->RecordCount(), 1);
}

// A 176 whose optional hardware is read before its ratios are refused: nothing is registered,
// and the record of the communication module, analog inputs and outputs the current device's
// reading window shows stays as it was, not the refused device's.
TEST_F(Adicionar, RecusadoNaoDeixaOHardwareDoDispositivoTentado) {
    const HardwareLido antes{4, 1, 2, 1};
    RestaurarHardware(antes);
    const uint32_t serie = kSerie + 2;
    auto& sim = Dispositivo(2, 7, serie, 176, 0, 70);
    // Every bit clear: outputs, analog inputs, module all fitted.
    sim.DefinirParametro(7, 0x2E, QByteArray::fromHex("0000"));
    sim.DefinirParametro(7, 0x38, QByteArray::fromHex("03"));
    sim.DefinirParametro(7, 0x40, QByteArray::fromHex("03"));
    sim.DefinirParametro(7, 0x3A, QByteArray::fromHex("08"));
    sim.DefinirParametro(7, 0x48, QByteArray::fromHex("02"));
    sim.DefinirFalha(teste::Falha::Excecao, 2, -1, 3);
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Código -4: ILEGAL_DATA_ADDRESS!"));
    Preencher(QString::number(serie), sim.Endereco(), QStringLiteral("Painel"));
    EXPECT_FALSE(AdicionarDispositivo(FormAdicionar));
    EXPECT_FALSE(Medidor()->Locate(QStringLiteral("NSerie"), serie));
    // Its hardware was asked for.
    bool perguntado = false;
    for (const teste::RequisicaoRegistrada& r : sim.Requisicoes())
        perguntado = perguntado || r.funcao == 0x79;
    EXPECT_TRUE(perguntado);
    const HardwareLido depois = HardwareDoAtual();
    EXPECT_EQ(depois.interfaceComunicacao, antes.interfaceComunicacao);
    EXPECT_EQ(depois.tipoEntrada1, antes.tipoEntrada1);
    EXPECT_EQ(depois.tipoEntrada2, antes.tipoEntrada2);
    EXPECT_EQ(depois.quantidadeSaidas, antes.quantidadeSaidas);
}

TEST_F(Adicionar, SoPelaFuncao17ConfereASerieComOOperador) {
    // The device does not identify itself by serial number; its serial is in 30001-30002.
    auto& sim = Dispositivo(2, 1, kSerie, 1);
    sim.DefinirIdentificacao(1, QByteArray());
    sim.DefinirSlaveId(1, QByteArray::fromHex("920314"));   // 146, sub-model 3, firmware 20
    sim.DefinirInputBytes(1, 30001, QByteArray::fromHex("0012D687"));   // 1234567
    Relacoes(sim, 1);
    // It does not answer the identification by a serial number it does not have.
    teste::TimeoutsCurtosSemResposta({&sim});
    const QString pergunta = QStringLiteral(
        "O número de série informado parece estar incorreto! Deseja adicionar com o Número de série: 1234567 ?");

    // The device's serial number is taken only when it is not registered already.
    Cadastrar({static_cast<int>(kSerie), QStringLiteral("127.0.0.50"), 146, 0, 0, 1, QStringLiteral("Outro")});
    Preencher(QStringLiteral("7654321"), sim.Endereco(), QStringLiteral("Entrada"));
    dialogos_.EsperarMensagem(plataforma::BotaoSim, pergunta);
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Número de série já está cadastrado na rede!"));
    EXPECT_FALSE(AdicionarDispositivo(FormAdicionar));
    EXPECT_EQ(Medidor()->RecordCount(), 1);
    ASSERT_TRUE(Medidor()->Delete());

    dialogos_.Limpar();
    Preencher(QStringLiteral("7654321"), sim.Endereco(), QStringLiteral("Entrada"));
    dialogos_.EsperarMensagem(plataforma::BotaoSim, pergunta);
    ASSERT_TRUE(AdicionarDispositivo(FormAdicionar));
    EXPECT_EQ(FormAdicionar->EditNSerie->text(), kTextoSerie);
    EXPECT_EQ(CampoDaLinha(kSerie, "Modelo"), 146);
    EXPECT_EQ(CampoDaLinha(kSerie, "Firmware"), 20);
    EXPECT_EQ(Medidor()->RecordCount(), 1);
    EXPECT_EQ(dialogos_.Mostrados().at(0).titulo, QStringLiteral("ATENÇÃO"));
}

// Behind a converter the device's serial text is compared whatever its read gave: a read that
// fails or a serial 0 is "0000000", which differs from the one typed, so the operator is asked.
// "Não" refuses the add; "Sim" would register a serial number the register cannot hold, so it
// is refused as invalid. Either way nothing is registered under the typed serial.
TEST_F(Adicionar, SerieQueNaoSeLeOuZeroPerguntaAntesDeCadastrar) {
    const QString pergunta = QStringLiteral(
        "O número de série informado parece estar incorreto! Deseja adicionar com o Número de série: 0000000 ?");
    struct Caso {
        const char* nome;
        bool leituraFalha;   // else the device keeps serial 0
        int resposta;
    };
    const Caso casos[] = {
        {"leitura recusada, Não", true, plataforma::BotaoNao},
        {"leitura recusada, Sim", true, plataforma::BotaoSim},
        {"série 0, Não", false, plataforma::BotaoNao},
        {"série 0, Sim", false, plataforma::BotaoSim},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        simuladores_.clear();
        dialogos_.Limpar();
        auto& sim = Dispositivo(2, 1, kSerie, 1);
        sim.DefinirIdentificacao(1, QByteArray());
        sim.DefinirSlaveId(1, QByteArray::fromHex("920314"));   // 146, sub-model 3, firmware 20
        sim.DefinirInputBytes(1, 30001, QByteArray::fromHex("00000000"));
        if (c.leituraFalha)
            sim.DefinirFalhaNoEndereco(teste::Falha::Excecao, 2, -1, 4, 30001);
        Relacoes(sim, 1);
        teste::TimeoutsCurtosSemResposta({&sim});
        Preencher(kTextoSerie, sim.Endereco(), QStringLiteral("Entrada"));
        dialogos_.EsperarMensagem(c.resposta, pergunta);
        if (c.resposta == plataforma::BotaoSim)
            dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Número de série inválido!"));
        EXPECT_FALSE(AdicionarDispositivo(FormAdicionar));
        EXPECT_EQ(dialogos_.Pendentes(), 0) << qPrintable(dialogos_.TextosMensagens().join(QLatin1Char('|')));
        EXPECT_EQ(Medidor()->RecordCount(), 0);
        EXPECT_EQ(FormAdicionar->EditNSerie->text(), kTextoSerie);
    }
}

TEST_F(Adicionar, ModeloZeroNaoEntraNoCadastro) {
    auto& sim = Dispositivo(2, 1, kSerie, 0);
    Relacoes(sim, 1);
    // By the identification by serial number, and by function 17 alone.
    auto& so17 = Dispositivo(3, 1, kSerie, 146);
    so17.DefinirIdentificacao(1, QByteArray());
    so17.DefinirSlaveId(1, QByteArray::fromHex("000000"));
    so17.DefinirInputBytes(1, 30001, QByteArray::fromHex("0012D687"));
    Relacoes(so17, 1);
    const bool cadastroVisivel = !FormMain->GroupBoxSistema->isHidden();
    const ::Dispositivo antes = ::DispositivoAtual();
    for (Simulador* s : {&sim, &so17}) {
        SCOPED_TRACE(s->Endereco().toStdString());
        dialogos_.Limpar();
        dialogos_.EsperarModal([&](QDialog*) {
            Preencher(kTextoSerie, s->Endereco());
            FormAdicionar->BitBtnAdicionarClick();
            // Refused: the window stays for the operator to correct the address.
            EXPECT_TRUE(FormAdicionar->isVisible());
            EXPECT_TRUE(FormAdicionar->BitBtnAdicionar->isEnabled());
            EXPECT_EQ(FormAdicionar->focusWidget(), FormAdicionar->EditEnd);
            return int(QDialog::Rejected);
        });
        dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Dispositivo não localizado!"));
        FormMain->MenuDispAdicionarClick();
        EXPECT_EQ(dialogos_.Pendentes(), 0);
        EXPECT_EQ(Mensagens().size(), 1);
        EXPECT_TRUE(RegistroVazio());
        EXPECT_TRUE(::DispositivoAtual() == antes) << Descrever(::DispositivoAtual());
        EXPECT_TRUE(UltimoIP().isEmpty());
        EXPECT_EQ(!FormMain->GroupBoxSistema->isHidden(), cadastroVisivel);
        // Nothing past the identification was asked of it.
        for (const auto& r : s->Requisicoes())
            EXPECT_NE(r.funcao, 3) << "registro " << r.endereco;
    }
}

// An identification naming a model the program does not know (44, 254), by serial number or
// by function 17 alone: refused as the parameter windows refuse it, nothing registered, nothing
// further asked (not even the serial number behind a converter), the window left open.
TEST_F(Adicionar, ModeloDesconhecidoNaoEntraNoCadastro) {
    const ::Dispositivo antes = ::DispositivoAtual();
    int final = 2;
    for (const uint8_t modelo : {uint8_t(44), uint8_t(254)}) {
        const QByteArray identidade = QByteArray(1, char(modelo)) + QByteArray::fromHex("0114");
        for (const bool so17 : {false, true}) {
            SCOPED_TRACE(std::to_string(modelo) + (so17 ? " (função 17)" : " (por série)"));
            auto& sim = Dispositivo(final++, 1, kSerie, 146);
            if (so17) {
                sim.DefinirIdentificacao(1, QByteArray());
                teste::TimeoutsCurtosSemResposta({&sim});
                sim.DefinirSlaveId(1, identidade);
                // Another serial number: the operator would be asked about it were it looked at.
                sim.DefinirInputBytes(1, 30001, QByteArray::fromHex("0012D688"));
            } else {
                sim.DefinirIdentificacao(1, identidade);
            }
            Relacoes(sim, 1);
            dialogos_.Limpar();
            dialogos_.EsperarModal([&](QDialog*) {
                Preencher(kTextoSerie, sim.Endereco());
                FormAdicionar->BitBtnAdicionarClick();
                EXPECT_TRUE(FormAdicionar->isVisible());
                EXPECT_TRUE(FormAdicionar->BitBtnAdicionar->isEnabled());
                return int(QDialog::Rejected);
            });
            dialogos_.EsperarMensagem(plataforma::BotaoOk,
                                      QStringLiteral("O dispositivo não respondeu com uma identificação válida."));
            FormMain->MenuDispAdicionarClick();
            EXPECT_EQ(dialogos_.Pendentes(), 0);
            EXPECT_EQ(Mensagens().size(), 1) << qPrintable(dialogos_.TextosMensagens().join(QLatin1Char('|')));
            EXPECT_EQ(Mensagens().value(0).icone, Icone::Erro);
            EXPECT_TRUE(RegistroVazio());
            EXPECT_TRUE(::DispositivoAtual() == antes) << Descrever(::DispositivoAtual());
            EXPECT_TRUE(UltimoIP().isEmpty());
            EXPECT_FALSE(dialogos_.CursorEsperaLigado());
            for (const auto& r : sim.Requisicoes()) {
                EXPECT_NE(r.funcao, 3) << "registro " << r.endereco;
                EXPECT_NE(r.funcao, 4) << "registro " << r.endereco;
            }
        }
    }
}

// ---- Refusals ----------------------------------------------------------------------------------

TEST_F(Adicionar, RecusasNaoGravamNada) {
    auto& sim = Dispositivo(2, 1, kSerie, 146, 0, 30);
    Relacoes(sim, 1);
    sim.DefinirSlaveId(1, QByteArray::fromHex("920014"));
    sim.DefinirInputBytes(1, 30001, QByteArray::fromHex("0012D687"));
    Cadastrar({7654321, QStringLiteral("127.0.0.50"), 146, 0, 30, 1, QStringLiteral("Existente")});
    // A device whose identity replies are too short to carry model, sub-model and firmware.
    auto& curto = Dispositivo(3, 1, 2222222, 146);
    curto.DefinirIdentificacao(1, QByteArray::fromHex("92"));
    curto.DefinirSlaveId(1, QByteArray::fromHex("9200"));
    // One whose identity replies carry no byte at all.
    auto& vazio = Dispositivo(4, 1, 3333333, 146);
    vazio.DefinirIdentificacao(1, QByteArray());
    vazio.DefinirSlaveId(1, QByteArray());
    const QString livre = QStringLiteral("127.0.0.9");
    plataforma::DefinirPortaModbus(livre, PortaLivre(livre));
    // The requests for a serial number no device has go unanswered.
    teste::TimeoutsCurtosSemResposta({&sim, &curto, &vazio});

    struct Recusa {
        const char* nome;
        QString serie, ip, descricao;
        QString mensagem;
        Icone icone;
        QLineEdit* foco;
        bool conecta;   // the refusal comes after the device was reached
        bool interfacePropria = false;
        bool bip = true;
    };
    const QString ip = sim.Endereco();
    const QString kInvalida = QStringLiteral("Número de série inválido!");
    const QString kNaoLocalizado = QStringLiteral("Dispositivo não localizado");
    const QString kIPInvalido = QStringLiteral("Endereço IP inválido!");
    const QString kSemComunicacao = QStringLiteral("Não foi possível comunicar com o medidor!");
    const QString kEmBranco = QStringLiteral("O campo não pode ser preenchido só com espaços!");
    QLineEdit* serie = FormAdicionar->EditNSerie;
    QLineEdit* end = FormAdicionar->EditEnd;
    QLineEdit* descr = FormAdicionar->EditDescr;
    const Recusa casos[] = {
        {"série curta", "123456", ip, {}, kInvalida, Icone::Erro, serie, false},
        {"série zero", "0000000", ip, {}, kInvalida, Icone::Erro, serie, false},
        {"série não numérica", "12a4567", ip, {}, kInvalida, Icone::Erro, serie, false},
        {"série cadastrada", "7654321", ip, {}, "Número de série já está cadastrado na rede!", Icone::Aviso, serie, false},
        {"endereço cadastrado", kTextoSerie, "127.0.0.50", {}, "Endereço já está cadastrado na rede!", Icone::Aviso, end,
         false},
        // Not a dotted-quad address: the operator's to correct, nothing is tried.
        {"endereço com nome", kTextoSerie, "medidor.local", {}, kIPInvalido, Icone::Erro, end, false},
        {"endereço incompleto", kTextoSerie, "127.0.0", {}, kIPInvalido, Icone::Erro, end, false},
        {"endereço fora da faixa", kTextoSerie, "300.1.2", {}, kIPInvalido, Icone::Erro, end, false},
        {"sem resposta", kTextoSerie, livre, {}, kNaoLocalizado, Icone::Erro, nullptr, false},
        {"descrição curta", kTextoSerie, ip, "ab", "Descrição manual deve ter no minimo 3 caracteres!", Icone::Erro, descr,
         true},
        {"descrição em branco", kTextoSerie, ip, "   ", kEmBranco, Icone::Erro, descr, true},
        {"19 brancos antes do texto", kTextoSerie, ip, QString(19, QLatin1Char(' ')) + "Painel", kEmBranco, Icone::Erro,
         descr, true},
        // Behind a converter, a serial the device does not know: the operator refuses its own.
        {"série diferente recusada", "7777777", ip, {},
         "O número de série informado parece estar incorreto! Deseja adicionar com o Número de série: 1234567 ?",
         Icone::Aviso, nullptr, true, false, false},
        {"identidade curta", "2222222", curto.Endereco(), {}, kSemComunicacao, Icone::Erro, nullptr, true},
        {"identidade vazia", "3333333", vazio.Endereco(), {}, kSemComunicacao, Icone::Erro, nullptr, true},
        // With its own interface, no device here answers for that serial number.
        {"série não encontrada", "7777777", ip, {}, kSemComunicacao, Icone::Erro, nullptr, true, true},
    };
    const ::Dispositivo antes = ::DispositivoAtual();
    FormAdicionar->show();
    for (const Recusa& c : casos) {
        SCOPED_TRACE(c.nome);
        LimparEntreCasos({&sim}, kFecharSocket);
        MacNaoConversor1 = MacNaoConversor2 = c.interfacePropria ? 1 : 0;
        // Focus on the button, as after a click; an empty serial edit has nothing to convert
        // when it is left.
        serie->clear();
        FormAdicionar->BitBtnAdicionar->setFocus();
        Preencher(c.serie, c.ip, c.descricao);
        dialogos_.EsperarMensagem(c.icone == Icone::Aviso && c.conecta ? plataforma::BotaoNao : plataforma::BotaoOk,
                                  c.mensagem);

        EXPECT_FALSE(AdicionarDispositivo(FormAdicionar));

        ASSERT_EQ(Mensagens().size(), 1);
        EXPECT_EQ(Mensagens().at(0).icone, c.icone);
        EXPECT_EQ(dialogos_.Bips() > 0, c.bip);
        EXPECT_FALSE(dialogos_.CursorEsperaLigado());
        if (c.foco) {
            EXPECT_EQ(FormAdicionar->focusWidget(), c.foco);
        }
        EXPECT_EQ(SocketAtivo() || sim.QuantidadeRequisicoes() > 0, c.conecta);
        EXPECT_EQ(Medidor()->RecordCount(), 1);
        EXPECT_TRUE(UltimoIP().isEmpty());
        EXPECT_TRUE(::DispositivoAtual() == antes) << Descrever(::DispositivoAtual());
    }
    FormAdicionar->hide();
}

// ---- The current device through an add ---------------------------------------------------------

// The ways a device gets added: by hand from the menu, in the window prefilled for a device
// found at a unit id behind the current device's address, and from the discovery window.
enum class Caminho { Manual, PorEndereco, Descoberto };
// How the add ends: registered, or one of the refusals.
enum class Desfecho { Adicionado, SerieInvalida, NadaResponde, SerieRecusada, Modelo44, Modelo0, Mudo, SerieCadastrada };

struct CasoAdicao {
    Caminho caminho;
    Desfecho desfecho;
    std::string nome;
};

void PrintTo(const CasoAdicao& c, std::ostream* saida) { *saida << c.nome; }

std::vector<CasoAdicao> CasosAdicao() {
    const std::pair<Caminho, const char*> caminhos[] = {
        {Caminho::Manual, "manual"}, {Caminho::PorEndereco, "por_endereco"}, {Caminho::Descoberto, "descoberto"}};
    const std::pair<Desfecho, const char*> desfechos[] = {
        {Desfecho::Adicionado, "adicionado"},     {Desfecho::SerieInvalida, "serie_invalida"},
        {Desfecho::NadaResponde, "nada_responde"}, {Desfecho::SerieRecusada, "serie_recusada"},
        {Desfecho::Modelo44, "modelo_44"},         {Desfecho::Modelo0, "modelo_0"},
        {Desfecho::Mudo, "mudo"},                  {Desfecho::SerieCadastrada, "serie_cadastrada"}};
    std::vector<CasoAdicao> casos;
    for (const auto& [caminho, nomeCaminho] : caminhos)
        for (const auto& [desfecho, nomeDesfecho] : desfechos) {
            // The discovery window asks no question about the serial number: it takes the one read.
            if (caminho == Caminho::Descoberto && desfecho == Desfecho::SerieRecusada)
                continue;
            casos.push_back({caminho, desfecho, std::string(nomeCaminho) + "_" + nomeDesfecho});
        }
    return casos;
}

class AdicaoEAtual : public Adicionar, public ::testing::WithParamInterface<CasoAdicao> {
protected:
    // What an add that registers nothing leaves as it found it.
    struct Estado {
        ::Dispositivo atual;
        std::string painel;
        int linhaGrade = -1;
        int linhaCursor = 0;
        int linhas = 0;
        QString ultimoIP;
        uint64_t selecoes = 0;
    };

    static std::string Painel() {
        QStringList textos;
        for (const QLineEdit* e : {FormMain->EditModelo, FormMain->EditSerie, FormMain->EditVersao, FormMain->EditEndereco,
                                   FormMain->EditDescricao, FormMain->EditTPFC, FormMain->EditTC, FormMain->EditKE,
                                   FormMain->EditTL, FormMain->EditTI, FormMain->EditIA})
            textos << e->text();
        return textos.join(QLatin1Char('|')).toStdString();
    }

    Estado Retrato() {
        Estado e;
        e.atual = ::DispositivoAtual();
        e.painel = Painel();
        e.linhaGrade = FormMain->DBGridCadastro->currentIndex().row();
        e.linhaCursor = Medidor()->RecNo();
        e.linhas = Medidor()->RecordCount();
        e.ultimoIP = UltimoIP();
        e.selecoes = SelecoesDispositivo();
        return e;
    }
};

// The 145 is current (serial 14518 at 127.0.0.2, its row chosen in the grid, its panel shown)
// when a device is added each way: only a device registered becomes current, shown and
// remembered; every refusal leaves the current device whole, the panel, the grid row and the
// register's cursor, the register and the last selected address as they were, and no request
// reaches a device other than the one tried.
TEST_P(AdicaoEAtual, SoODispositivoCadastradoSeTornaOAtual) {
    const CasoAdicao& c = GetParam();
    auto& atual = Dispositivo(2, 1, 14518, 145, 18, 10);
    Relacoes(atual, 1);
    atual.DefinirSlaveId(1, QByteArray::fromHex("91120A"));
    atual.DefinirInputBytes(1, 30001, QByteArray::fromHex("000038B6"));
    // Behind its address, unit 7 answers: a device not registered yet (serial number 7000007).
    atual.AdicionarUnidade(7, 7000007);
    atual.DefinirSlaveId(7, QByteArray::fromHex("92031E"));
    atual.DefinirInputBytes(7, 30001, QByteArray::fromHex("006ACFC7"));
    Relacoes(atual, 7);
    Cadastrar({14518, atual.Endereco(), 145, 18, 10, 1, QStringLiteral("QUADRIX_PLUS_0014518")});
    DefinirUltimoIP(atual.Endereco());
    Clicar(0);
    ASSERT_EQ(NSerieAtual, 14518);
    ASSERT_EQ(IPAtual, atual.Endereco());
    ASSERT_EQ(FormMain->EditSerie->text(), QStringLiteral("0014518"));
    ASSERT_EQ(dialogos_.Pendentes(), 0);
    dialogos_.Limpar();

    // The device added, and those that refuse it, each at an address of its own.
    auto& novo = Dispositivo(3, 1, kSerie, 146, 3, 30);
    novo.DefinirSlaveId(1, QByteArray::fromHex("92031E"));
    novo.DefinirInputBytes(1, 30001, QByteArray::fromHex("0012D687"));
    Relacoes(novo, 1);
    novo.DefinirHoldingBytes(1, 40257, QByteArray::fromHex("000F0102030405060708090A"));
    auto& modelo44 = Dispositivo(5, 1, kSerie, 44, 1, 20);
    modelo44.DefinirSlaveId(1, QByteArray::fromHex("2C0114"));
    auto& modelo0 = Dispositivo(6, 1, kSerie, 0);
    modelo0.DefinirSlaveId(1, QByteArray::fromHex("000000"));
    auto& mudo = Dispositivo(8, 1, kSerie, 146);
    mudo.DefinirFalha(teste::Falha::Silencio);
    const QString ninguem = QStringLiteral("127.0.0.9");
    plataforma::DefinirPortaModbus(ninguem, PortaLivre(ninguem));
    // What these leave unanswered (a serial number no unit has, the silent device) times out at once.
    teste::TimeoutsCurtosSemResposta({&novo, &mudo});

    const bool descoberto = c.caminho == Caminho::Descoberto;
    struct Tentativa {
        QString serie, ip;
        Simulador* tentado;   // the device the add talks to; none when refused before
        QString mensagem;     // none: a beep only
        int resposta = plataforma::BotaoOk;
    };
    const QString kNaoComunica = QStringLiteral("Não foi possível comunicar com o medidor!");
    const Tentativa t = [&]() -> Tentativa {
        switch (c.desfecho) {
        case Desfecho::Adicionado:
            return {kTextoSerie, novo.Endereco(), &novo,
                    descoberto ? QStringLiteral("Cadastrado o dispositivo 127.0.0.3, deseja adicionar mais dispositivos?")
                               : QStringLiteral("Dispositivo adicionado!\n\nDeseja adicionar outro?"),
                    plataforma::BotaoNao};
        case Desfecho::SerieInvalida:
            return {QStringLiteral("12a"), novo.Endereco(), nullptr, QStringLiteral("Número de série inválido!")};
        case Desfecho::NadaResponde:
            return {kTextoSerie, ninguem, nullptr, descoberto ? QString() : QStringLiteral("Dispositivo não localizado")};
        case Desfecho::SerieRecusada:
            return {QStringLiteral("7654321"), novo.Endereco(), &novo,
                    QStringLiteral("Deseja adicionar com o Número de série: 1234567 ?"), plataforma::BotaoNao};
        case Desfecho::Modelo44:
            return {kTextoSerie, modelo44.Endereco(), &modelo44,
                    QStringLiteral("O dispositivo não respondeu com uma identificação válida.")};
        case Desfecho::Modelo0:
            return {kTextoSerie, modelo0.Endereco(), &modelo0, QStringLiteral("Dispositivo não localizado!")};
        case Desfecho::Mudo:
            return {kTextoSerie, mudo.Endereco(), &mudo, kNaoComunica};
        case Desfecho::SerieCadastrada:
            break;
        }
        return {QStringLiteral("0014518"), novo.Endereco(), nullptr, QStringLiteral("Número de série já está cadastrado na rede!")};
    }();
    const bool adicionado = c.desfecho == Desfecho::Adicionado;
    const QString descricao = descoberto ? QStringLiteral("Painel novo") : QStringLiteral("QUADRIX_PLUS_MM_1234567");

    const Estado antes = Retrato();
    std::vector<std::pair<Simulador*, int>> pedidos;
    for (Simulador* s : {&atual, &novo, &modelo44, &modelo0, &mudo})
        pedidos.emplace_back(s, s->QuantidadeRequisicoes());

    if (descoberto) {
        auto busca = std::make_unique<TFormBuscaDisp>();
        busca->show();
        busca->IpAddressEdit->setText(t.ip);
        busca->MacAddresEdit->setText(QStringLiteral("00:20:4A:12:AB:CD"));
        busca->EditNSerie->setText(t.serie);
        busca->EditDescr->setText(descricao);
        // A serial-to-Ethernet module: the meter behind it is unit 1.
        MacNaoConversor1 = 0;
        MacNaoConversor2 = 255;
        busca->BitBtnAdicionar->setEnabled(true);
        if (!t.mensagem.isEmpty())
            dialogos_.EsperarMensagem(t.resposta, t.mensagem);
        busca->BitBtnAdicionar->click();
        // "Não" closed it after an add; after a refusal the operator closes it.
        EXPECT_EQ(busca->isVisible(), !adicionado);
        busca->close();
    } else {
        dialogos_.EsperarModal([&](QDialog*) {
            if (c.caminho == Caminho::PorEndereco) {
                EXPECT_EQ(FormAdicionar->EditNSerie->text(), QStringLiteral("7000007"));
            }
            Preencher(t.serie, t.ip);
            FormAdicionar->BitBtnAdicionar->click();
            EXPECT_EQ(FormAdicionar->isVisible(), !adicionado);
            if (!adicionado)
                FormAdicionar->BitBtnCancelar->click();
            return FormAdicionar->result();
        });
        if (!t.mensagem.isEmpty())
            dialogos_.EsperarMensagem(t.resposta, t.mensagem);
        if (c.caminho == Caminho::Manual) {
            FormMain->MenuDispAdicionarClick();
        } else {
            // Left at "register the device at unit 7" (as the parameter window leaves it): once
            // added, the window comes again for the unit at that same address, until cancelled.
            if (adicionado)
                dialogos_.EsperarModal([](QDialog*) {
                    EXPECT_EQ(FormAdicionar->EditNSerie->text(), QStringLiteral("7000007"));
                    FormAdicionar->BitBtnCancelarClick();
                    return int(QDialog::Rejected);
                });
            EstadoLeitura = kLeituraAdicionar;
            AdicionarPorEndereco(7);
        }
    }
    EXPECT_EQ(dialogos_.Pendentes(), 0);
    EXPECT_EQ(dialogos_.TextosMensagens().size(), t.mensagem.isEmpty() ? 0 : 1)
        << qPrintable(dialogos_.TextosMensagens().join(QLatin1Char('|')));
    EXPECT_FALSE(dialogos_.CursorEsperaLigado());

    const Estado depois = Retrato();
    if (adicionado) {
        EXPECT_EQ(depois.atual.NSerie, static_cast<int>(kSerie));
        EXPECT_EQ(depois.atual.IP, novo.Endereco());
        EXPECT_EQ(depois.atual.Modelo, 146);
        EXPECT_EQ(depois.atual.Versao, 3);
        EXPECT_EQ(depois.atual.Firmware, 30);
        EXPECT_EQ(depois.atual.Descricao, descricao);
        EXPECT_EQ(depois.atual.Endereco, 1);
        EXPECT_FLOAT_EQ(depois.atual.TP, 100.0f);
        EXPECT_EQ(depois.selecoes, antes.selecoes + 1);
        // Registered, the register's current row, the grid's, the panel's and the last selected.
        EXPECT_EQ(depois.linhas, 2);
        EXPECT_EQ(cadastro::LerLinha(Medidor()).NSerie, static_cast<int>(kSerie));
        EXPECT_EQ(depois.linhaGrade, depois.linhaCursor - 1);
        EXPECT_EQ(FormMain->EditSerie->text(), kTextoSerie);
        EXPECT_EQ(FormMain->EditEndereco->text(), novo.Endereco());
        EXPECT_EQ(FormMain->EditDescricao->text(), descricao);
        EXPECT_EQ(depois.ultimoIP, novo.Endereco());
        return;
    }
    EXPECT_TRUE(depois.atual == antes.atual) << "agora: " << Descrever(depois.atual) << "\nantes: " << Descrever(antes.atual);
    EXPECT_EQ(depois.selecoes, antes.selecoes);
    EXPECT_EQ(depois.painel, antes.painel);
    EXPECT_EQ(depois.linhaGrade, antes.linhaGrade);
    EXPECT_EQ(depois.linhaCursor, antes.linhaCursor);
    EXPECT_EQ(depois.linhas, antes.linhas);
    EXPECT_EQ(depois.ultimoIP, antes.ultimoIP);
    for (const auto& [sim, quantos] : pedidos) {
        if (sim == t.tentado)
            continue;
        SCOPED_TRACE(sim->Endereco().toStdString());
        const QList<teste::RequisicaoRegistrada> novos = sim->Requisicoes().mid(quantos);
        // Adding by unit id asks unit 7 behind the current device's address, never the device.
        const bool linha = sim == &atual && c.caminho == Caminho::PorEndereco;
        for (const auto& r : novos)
            EXPECT_TRUE(linha && r.unidade == 7) << "função " << int(r.funcao) << " unidade " << int(r.unidade);
    }
    if (t.tentado) {
        EXPECT_GT(t.tentado->QuantidadeRequisicoes(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Caminhos, AdicaoEAtual, ::testing::ValuesIn(CasosAdicao()),
                         [](const ::testing::TestParamInfo<CasoAdicao>& i) { return i.param.nome; });

// After an add the window stays for another one (the operator answered "Sim"): the device
// just added is current now, and the window's next click, for the next device, is not
// dropped for it.
TEST_F(Adicionar, DepoisDeAdicionarAMesmaJanelaAdicionaOutro) {
    auto& primeiro = Dispositivo(3, 1, kSerie, 146, 3, 30);
    auto& segundo = Dispositivo(4, 1, 7654321, 146, 3, 30);
    for (Simulador* s : {&primeiro, &segundo}) {
        s->DefinirSlaveId(1, QByteArray::fromHex("92031E"));
        Relacoes(*s, 1);
    }
    for (const bool descoberto : {false, true}) {
        SCOPED_TRACE(descoberto ? "descoberto" : "manual");
        ASSERT_NO_FATAL_FAILURE(LimparEntreCasos({&primeiro, &segundo}, kFecharSocket | kEsvaziarCadastro));
        if (descoberto) {
            auto busca = std::make_unique<TFormBuscaDisp>();
            busca->show();
            MacNaoConversor1 = 0;
            MacNaoConversor2 = 255;
            dialogos_.EsperarMensagem(plataforma::BotaoSim, QStringLiteral("Cadastrado o dispositivo 127.0.0.3"))
                .EsperarMensagem(plataforma::BotaoNao, QStringLiteral("Cadastrado o dispositivo 127.0.0.4"));
            for (Simulador* s : {&primeiro, &segundo}) {
                busca->IpAddressEdit->setText(s->Endereco());
                busca->MacAddresEdit->setText(QStringLiteral("00:20:4A:12:AB:CD"));
                busca->EditNSerie->setText(s == &primeiro ? kTextoSerie : QStringLiteral("7654321"));
                busca->EditDescr->setText(QStringLiteral("Painel"));
                busca->BitBtnAdicionar->setEnabled(true);
                busca->BitBtnAdicionar->click();
            }
            EXPECT_FALSE(busca->isVisible());
        } else {
            dialogos_.EsperarModal([&](QDialog*) {
                Preencher(kTextoSerie, primeiro.Endereco());
                FormAdicionar->BitBtnAdicionar->click();
                EXPECT_TRUE(FormAdicionar->isVisible());
                Preencher(QStringLiteral("7654321"), segundo.Endereco());
                FormAdicionar->BitBtnAdicionar->click();
                return FormAdicionar->result();
            });
            dialogos_.EsperarMensagem(plataforma::BotaoSim, QStringLiteral("Deseja adicionar outro?"))
                .EsperarMensagem(plataforma::BotaoNao, QStringLiteral("Deseja adicionar outro?"));
            FormMain->MenuDispAdicionarClick();
        }
        EXPECT_EQ(dialogos_.Pendentes(), 0);
        EXPECT_EQ(dialogos_.TextosMensagens().size(), 2) << qPrintable(dialogos_.TextosMensagens().join(QLatin1Char('|')));
        EXPECT_EQ(Medidor()->RecordCount(), 2);
        EXPECT_EQ(NSerieAtual, 7654321);
        EXPECT_EQ(IPAtual, segundo.Endereco());
        EXPECT_GT(segundo.QuantidadeRequisicoes(), 0);
    }
}

// The serial-number walk goes down the unit ids behind the current device's address; a device
// it registers on the way (at an address of its own) becomes current, and the walk goes on
// behind the address it started at.
TEST_F(Adicionar, DescobertaDeSerieSegueNoEnderecoEmQueComecou) {
    auto& linha = Dispositivo(3, 5, 5555555, 146);
    linha.AdicionarUnidade(3, 3333333);
    for (const auto& [unidade, serie] : {std::pair<uint8_t, const char*>{5, "0054C563"}, {3, "0032DCD5"}}) {
        linha.DefinirSlaveId(unidade, QByteArray::fromHex("920314"));
        linha.DefinirInputBytes(unidade, 30001, QByteArray::fromHex(serie));
    }
    auto& registrado = Dispositivo(4, 1, 5555555, 146, 3, 30);
    registrado.DefinirSlaveId(1, QByteArray::fromHex("92031E"));
    Relacoes(registrado, 1);
    // The unit ids nobody has stay silent.
    teste::TimeoutsCurtosSemResposta({&linha});
    teste::Atual()->IP = linha.Endereco();
    ConectarDispositivo();
    ASSERT_TRUE(SocketAtivo());

    auto descoberta = std::make_unique<TFormDescobrirNSerie>();
    descoberta->show();
    // Down from 5.
    descoberta->EditEnd->setText(QStringLiteral("6"));
    descoberta->RadioGroupOrdem->DefinirItemIndex(1);
    const QString kNaoCadastrado = QStringLiteral("Este dispositivo não está cadastrado!");
    dialogos_.EsperarMensagem(plataforma::BotaoSim, kNaoCadastrado);
    dialogos_.EsperarModal([&](QDialog*) {
        EXPECT_EQ(FormAdicionar->EditNSerie->text(), QStringLiteral("5555555"));
        FormAdicionar->EditEnd->setText(registrado.Endereco());
        FormAdicionar->BitBtnAdicionar->click();
        return FormAdicionar->result();
    });
    dialogos_.EsperarMensagem(plataforma::BotaoSim, QStringLiteral("Deseja adicionar outro?"))
        .EsperarMensagem(plataforma::BotaoNao, kNaoCadastrado)
        .EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Não foi possível descobrir"));
    descoberta->BitBtnDescobrirClick();
    EXPECT_EQ(dialogos_.Pendentes(), 0) << qPrintable(dialogos_.TextosMensagens().join(QLatin1Char('|')));

    EXPECT_EQ(NSerieAtual, 5555555);
    EXPECT_EQ(IPAtual, registrado.Endereco());
    QList<int> unidades;
    for (const auto& r : linha.Requisicoes())
        if (r.funcao == 17 && r.unidade != 254)
            unidades << r.unidade;
    EXPECT_EQ(unidades, (QList<int>{5, 4, 3, 2, 1}));
    // The device registered was asked by the add and then shown (at its unit id, or by its
    // serial number), never walked through.
    for (const auto& r : registrado.Requisicoes())
        EXPECT_TRUE(r.unidade == 1 || r.unidade == 0) << "função " << int(r.funcao) << " unidade " << int(r.unidade);
    EXPECT_GT(registrado.QuantidadeRequisicoes(), 0);
}

// ---- Cancel, restricted level, keys ------------------------------------------------------------

TEST_F(Adicionar, CancelarEEscNaoGravamEMarcamOCancelamento) {
    auto& sim = Dispositivo(2, 1, kSerie, 146);
    for (const bool esc : {false, true}) {
        SCOPED_TRACE(esc ? "Esc" : "Cancelar");
        EnderecoAdicionar = 4;
        EstadoLeitura = kLeituraAdicionar;
        dialogos_.EsperarModal([&](QDialog* janela) {
            Preencher(kTextoSerie, sim.Endereco(), QStringLiteral("Painel"));
            if (esc) {
                QKeyEvent tecla(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QCoreApplication::sendEvent(janela, &tecla);
            } else {
                FormAdicionar->BitBtnCancelar->click();
            }
            EXPECT_FALSE(janela->isVisible());
            return int(QDialog::Rejected);
        });
        plataforma::MostrarModal(FormAdicionar);
        EXPECT_EQ(EstadoLeitura, kLeituraAdicaoCancelada);
        EXPECT_EQ(EnderecoAdicionar, 0);
        for (QLineEdit* e : {FormAdicionar->EditNSerie, FormAdicionar->EditEnd, FormAdicionar->EditDescr})
            EXPECT_TRUE(e->text().isEmpty()) << e->objectName().toStdString();
    }
    EXPECT_EQ(sim.QuantidadeRequisicoes(), 0);
    EXPECT_TRUE(RegistroVazio());
}

TEST_F(Adicionar, NivelRestritoNaoEnviaNemGrava) {
    auto& sim = Dispositivo(2, 3, kSerie, 146);
    teste::Atual()->IP = sim.Endereco();
    ConectarDispositivo();
    ASSERT_TRUE(SocketAtivo());
    sim.LimparRequisicoes();
    AcessoRestrito = 1;

    FormAdicionar->show();
    Preencher(kTextoSerie, sim.Endereco());
    FormAdicionar->BitBtnAdicionarClick();
    EXPECT_FALSE(AdicionarDispositivo(FormAdicionar));
    FormAdicionar->hide();
    AdicionarPorEndereco(3);

    EXPECT_EQ(sim.QuantidadeRequisicoes(), 0);
    EXPECT_TRUE(RegistroVazio());
    EXPECT_TRUE(dialogos_.Mostrados().isEmpty());
}

TEST_F(Adicionar, EnterPassaAoProximoCampoESerieCurtaGanhaZeros) {
    FormAdicionar->show();
    FormAdicionar->EditNSerie->setFocus();
    for (QLineEdit* e : {FormAdicionar->EditNSerie, FormAdicionar->EditEnd}) {
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        EXPECT_TRUE(QCoreApplication::sendEvent(e, &enter));
    }
    EXPECT_EQ(FormAdicionar->focusWidget(), FormAdicionar->EditDescr);

    FormAdicionar->EditNSerie->setText(QStringLiteral("123"));
    FormAdicionar->EditNSerieExit();
    EXPECT_EQ(FormAdicionar->EditNSerie->text(), QStringLiteral("0000123"));

    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("\"12x\" não é um valor inteiro válido."));
    FormAdicionar->EditNSerie->setText(QStringLiteral("12x"));
    FormAdicionar->EditNSerieExit();
    EXPECT_EQ(FormAdicionar->EditNSerie->text(), QStringLiteral("12x"));
    FormAdicionar->hide();
}

// ---- Prefilled for a unit id -------------------------------------------------------------------

TEST_F(Adicionar, MenuLevaAoEnderecoPreenchidoQueSeRepeteAteCancelar) {
    // A model 176 device at unit 3 (its own unit id), serial number 0004242.
    constexpr uint32_t serie = 4242;
    auto& sim = Dispositivo(2, 3, serie, 176, 0, 40);
    sim.DefinirSlaveId(3, QByteArray::fromHex("B00028"));
    sim.DefinirInputBytes(3, 30001, QByteArray::fromHex("00001092"));
    Relacoes(sim, 3);
    teste::Atual()->IP = sim.Endereco();
    ConectarDispositivo();
    ASSERT_TRUE(SocketAtivo());
    AdicaoManual = 1;

    // The manual window is left at "register the device at unit 3".
    dialogos_.EsperarModal([](QDialog*) {
        EnderecoAdicionar = 3;
        EstadoLeitura = kLeituraAdicionar;
        return int(QDialog::Rejected);
    });
    // Prefilled: the serial number read from the device, no address, no description.
    dialogos_.EsperarModal([&](QDialog*) {
        EXPECT_EQ(FormAdicionar->EditNSerie->text(), QStringLiteral("0004242"));
        EXPECT_TRUE(FormAdicionar->EditEnd->text().isEmpty());
        EXPECT_TRUE(FormAdicionar->EditDescr->text().isEmpty());
        FormAdicionar->EditEnd->setText(sim.Endereco());
        FormAdicionar->BitBtnAdicionarClick();
        return int(QDialog::Accepted);
    });
    dialogos_.EsperarMensagem(plataforma::BotaoNao, QStringLiteral("Deseja adicionar outro?"));
    // Still at 9: the window comes again for the unit, until the operator cancels.
    dialogos_.EsperarModal([](QDialog*) {
        EXPECT_EQ(FormAdicionar->EditNSerie->text(), QStringLiteral("0004242"));
        FormAdicionar->BitBtnCancelarClick();
        return int(QDialog::Rejected);
    });
    FormMain->MenuDispAdicionarClick();

    EXPECT_EQ(Medidor()->RecordCount(), 1);
    EXPECT_EQ(CampoDaLinha(serie, "EndModbus"), 3);
    EXPECT_EQ(Texto(serie, "Descricao"), QStringLiteral("LUMBRA_0004242"));
    EXPECT_EQ(EstadoLeitura, kLeituraAdicaoCancelada);
    EXPECT_EQ(EnderecoAdicionar, 0);
    EXPECT_EQ(Modais(), 3);
}

TEST_F(Adicionar, EnderecoQueNaoRespondeNaoAbreAJanela) {
    auto& sim = Dispositivo(2, 3, kSerie, 146);
    teste::Atual()->IP = sim.Endereco();
    ConectarDispositivo();
    ASSERT_TRUE(SocketAtivo());
    teste::TimeoutsCurtosSemResposta({&sim});
    EstadoLeitura = kLeituraAdicionar;

    // Unit 5 does not exist; unit 3 answers function 17 with nothing to take a model from.
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Não foi possível comunicar com o medidor!"));
    AdicionarPorEndereco(5);
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Não foi possível comunicar com o medidor!"));
    AdicionarPorEndereco(3);
    EXPECT_EQ(Modais(), 0);
    EXPECT_TRUE(RegistroVazio());
}

} // namespace
