// Network discovery end to end on loopback: the UDP thread against the responder speaking as
// the devices' Ethernet interfaces, the discovery window, the IP programming windows and
// adding a discovered device (the Modbus side against simulated devices on 127.0.0.x).
#include "support/Espera.h"
#include "support/InterfacesUdp.h"
#include "support/JanelaPrincipalTeste.h"
#include "support/RespondedorUdp.h"

#include "core/Cfg.h"
#include "core/DispositivoAtual.h"
#include "core/Modelos.h"
#include "core/Password.h"
#include "core/Selecao.h"
#include "devices/Adicionar.h"
#include "devices/BuscaDisp.h"
#include "devices/ProgIP_Mask_Gw.h"
#include "devices/ProgIPviaMAC.h"
#include "devices/UdpSearch.h"
#include "platform/Ambiente.h"
#include "platform/Grade.h"

#include <QComboBox>
#include <QDeadlineTimer>
#include <QLineEdit>
#include <QNetworkDatagram>
#include <QPushButton>
#include <QUdpSocket>

#include <atomic>
#include <memory>

namespace {

using teste::InterfaceUdp;

// In hexadecimal this is 0x0012D687, so the simulated devices below that load the bytes 00 12 D6
// 87 at 30001 report this same serial number. Changing one side means changing the other.
constexpr uint32_t kSerie = 1234567;
// A reply with this MAC takes the module path: the programming window then expects
// ModuloSelecionado 0xAA, and the click fetches a set-up record. kMacProprio is the MAC an
// InterfaceUdp carries when a test sets none, and it leads to the 0x55 path.
const QString kMacModulo = QStringLiteral("00:20:4A:12:AB:CD");
const QString kMacProprio = QStringLiteral("00:11:22:33:44:55");

// Processes events until `pronto` holds or `ms` pass.
bool EsperarAte(const std::function<bool()>& pronto, int ms = teste::kPrazoEventoMs) { return teste::EsperarAte(pronto, ms); }

// Counts a signal of the thread, delivered on the GUI thread.
template <class Sinal>
std::shared_ptr<std::atomic<int>> Contar(TUdpSearch& t, Sinal sinal) {
    // The lambda holds its own share of the counter, so neither the caller nor the connection can
    // outlive it. With the thread object as context, the slot runs in the thread that object lives
    // in, which means the count moves while events are being processed, as in EsperarAte.
    auto n = std::make_shared<std::atomic<int>>(0);
    QObject::connect(&t, sinal, &t, [n] { ++*n; });
    return n;
}

// Lets queued reports arrive for a while (to see that nothing more comes).
void Assentar(int ms = 300) { EsperarAte([] { return false; }, ms); }

// A socket of the test standing for another interface on loopback.
std::unique_ptr<QUdpSocket> Soquete(const QString& endereco) {
    // Port 0 lets the system pick a free port, so tests can open several of these. The bind is
    // checked with EXPECT because an ASSERT macro does a bare return, which does not compile in a
    // function that returns a value.
    auto s = std::make_unique<QUdpSocket>();
    EXPECT_TRUE(s->bind(QHostAddress(endereco), 0, QUdpSocket::DontShareAddress)) << endereco.toStdString();
    return s;
}

// Fixture that puts the UDP code and the responder on loopback. SetUp redirects the broadcast
// destination to the responder before any thread or window exists; a test then either drives a
// bare TUdpSearch through Thread() or lets a window use its own. Expected dialogs are queued in
// dialogos_ before the action that raises them.
class BuscaUdp : public teste::JanelaPrincipalTeste {
protected:
    void SetUp() override {
        JanelaPrincipalTeste::SetUp();
        // The responder has to be running before its address and port are read on the next line,
        // since they become the destination of the searches.
        ASSERT_TRUE(respondedor_.Iniciar());
        plataforma::DefinirDestinoUdp(respondedor_.Endereco(), respondedor_.Porta());
        // Local port 0 asks for any free one, so a port in use on the machine does not disturb the
        // tests. The test of the occupied port overrides this before it creates its thread.
        plataforma::DefinirLocalUdp(QStringLiteral("127.0.0.1"), 0);
        LoginAceito = 1;
        LoginNormal = 1;
        FormAdicionar = new TFormAdicionar();
    }

    void TearDown() override {
        // The thread goes first, while the responder and the windows still exist. The windows
        // follow, and the responder is stopped only after the objects that send to it are gone.
        thread_.reset();
        for (QDialog* j : janelas_)
            delete j;
        // Both globals are cleared because they outlive the fixture: one object is deleted here,
        // and FormBuscaDisp may point to a window the loop above has just deleted.
        delete FormAdicionar;
        FormAdicionar = nullptr;
        FormBuscaDisp = nullptr;
        respondedor_.Parar();
        JanelaPrincipalTeste::TearDown();
    }

    // PodeBuscarUdp is set before the object is built, so the permission to search is in place
    // from its start. A second call in the same test would destroy the earlier thread and leave
    // references to it dangling.
    TUdpSearch& Thread() {
        PodeBuscarUdp = 1;
        thread_ = std::make_unique<TUdpSearch>(nullptr);
        return *thread_;
    }

    // The window has no parent and belongs to janelas_, so it lives until TearDown even after a
    // test hides it. Tests that loop over cases therefore gather several windows and hide the old
    // one before opening the next.
    template <class J>
    J* Janela() {
        auto* j = new J();
        janelas_ << j;
        j->show();
        return j;
    }

    // The discovery window shown and one search answered.
    TFormBuscaDisp* BuscaComResposta(int linhasEsperadas) {
        auto* j = Janela<TFormBuscaDisp>();
        FormBuscaDisp = j;
        // The button starts the search and the tick given by hand below sends the broadcast. The
        // calls in between run without returning to the event loop, so the window's timer cannot
        // fire before it is stopped.
        j->ProcuraButtonClick();
        // The test gives the search its ticks: on a loaded machine the window's own 1.3 s tick
        // would add broadcasts of its own to those a test counts.
        j->TimerBuscaDisp->stop();
        j->TimerBuscaDispTimer();
        // The grid holds a header row, the devices found and one empty row at the end, hence the
        // 2: with one device expected, RowCount must reach 3.
        EXPECT_TRUE(EsperarAte([&] { return j->UdpSearchStringGrid->RowCount() == linhasEsperadas + 2; }));
        EXPECT_TRUE(EsperarAte([] { return BuscasEnviadas == 1; }));
        // Late replies get time to land, so that a row too many shows up in the checks of the
        // calling test instead of arriving after them.
        Assentar(100);
        return j;
    }

    // Rows count from the header, so the first device is row 1. Moving the current cell is just
    // half of a selection: the tests call UdpSearchStringGridClick afterwards to have the row
    // read.
    void Escolher(TStringGrid* grade, int linha) {
        grade->setCurrentCell(linha, 0);
    }

    // Must stay declared above respondedor_, whose initialiser calls interfaces_.Tratador().
    // Members are built in declaration order and destroyed in reverse, so the responder never
    // exists without the interfaces it answers for.
    teste::InterfacesUdp interfaces_;
    teste::RespondedorUdp respondedor_{interfaces_.Tratador()};
    std::unique_ptr<TUdpSearch> thread_;
    QList<QDialog*> janelas_;
};

// ---- Datagrams and plain rules -----------------------------------------------------------------

TEST(DatagramasUdp, FormatosEConversoes) {
    EXPECT_EQ(PedidoBusca(), QByteArray::fromHex("000000F6"));
    EXPECT_EQ(PedidoSetup(), QByteArray::fromHex("000100F8"));
    EXPECT_EQ(MontarIpSetupByMac(0xAB, 0xCD, {192, 168, 0, 50}),
              QByteArray::fromHex("000000FC") + "IP-SETUP" + QByteArray::fromHex("0000ABCDC0A80032"));

    // The set-IP datagrams: the buffer's bytes under the 00 00 00 FD header, at their length.
    QByteArray envio(kTamanhoEnvioUdp, '\x11');
    // The source buffer is filled with 0x11 so that the join is visible: the header takes bytes 0
    // to 3 and byte 4 is the first that comes from the buffer. The two forms are 4 + 120 = 124
    // bytes for a module and 4 + 19 = 23 for the other devices.
    const QByteArray modulo = MontarSetIpModulo(envio);
    const QByteArray proprio = MontarSetIpDispositivo(envio);
    EXPECT_EQ(modulo.size(), 124);
    EXPECT_EQ(proprio.size(), 23);
    EXPECT_EQ(modulo.left(5), QByteArray::fromHex("000000FD11"));
    EXPECT_EQ(proprio.left(5), QByteArray::fromHex("000000FD11"));

    // A confirmation is exactly the four bytes 00 00 00 FB. The same bytes with one more behind
    // them, a three-byte reply and an empty one are all refused, so neither a prefix match nor a
    // match on the last byte would do.
    const struct {
        const char* hex;
        bool confirma;
    } respostas[] = {{"000000FB", true}, {"000000FA", false}, {"000000FB00", false}, {"0000FB", false}, {"", false}};
    for (const auto& c : respostas)
        EXPECT_EQ(ConfirmacaoProgramacao(QByteArray::fromHex(c.hex)), c.confirma) << c.hex;

    // p and q are positions counted from 1, as in the masked MAC text: in 00-20-4A-12-AB-CD,
    // places 13 and 14 hold AB, and 16 and 17 hold CD. Lower-case digits, a letter outside A to F
    // and a place past the end of the text are refused.
    const struct {
        const char* texto;
        int p, q;
        int valor;   // -1: refused
    } hex[] = {{"0F", 1, 2, 15}, {"F0", 1, 2, 240}, {"00-20-4A-12-AB-CD", 13, 14, 0xAB}, {"00-20-4A-12-AB-CD", 16, 17, 0xCD},
               {"0f", 1, 2, -1}, {"G1", 1, 2, -1}, {"0F", 2, 3, -1}};
    for (const auto& c : hex) {
        // The flag starts false, so a conversion that forgot to report success would fail the
        // accepted cases. The value is compared for those cases alone, as a refused text has no
        // meaningful one.
        bool ok = false;
        const uint8_t v = ConverterHexByte(QString::fromLatin1(c.texto), c.p, c.q, &ok);
        EXPECT_EQ(ok, c.valor >= 0) << c.texto << " " << c.p;
        if (c.valor >= 0) {
            EXPECT_EQ(v, c.valor) << c.texto;
        }
    }
}

TEST(DatagramasUdp, ListasDeMascaras) {
    const struct {
        int classe;
        int tamanho;
        const char* primeira;
        const char* segunda;
    } listas[] = {{0, 25, "255.0.0.0", "255.128.0.0"}, {1, 17, "255.255.0.0", "255.255.128.0"},
                  {2, 9, "255.255.255.0", "255.255.255.128"}};
    for (const auto& c : listas) {
        const QStringList m = Mascaras(c.classe);
        ASSERT_EQ(m.size(), c.tamanho);
        EXPECT_EQ(m.first(), QLatin1String(c.primeira));
        EXPECT_EQ(m.at(1), QLatin1String(c.segunda));
        EXPECT_EQ(m.last(), QStringLiteral("255.255.255.255"));
        // The host bits at the head of the list follow from the class: for index 1, 24 - 8 = 16,
        // the zero bits of 255.255.0.0. The last entry has none, and one position beyond it gives
        // -1.
        EXPECT_EQ(BitsHost(c.classe, 0), 24 - 8 * c.classe);
        EXPECT_EQ(BitsHost(c.classe, c.tamanho - 1), 0);
        EXPECT_EQ(BitsHost(c.classe, c.tamanho), -1);
    }
    EXPECT_EQ(BitsHost(2, -1), -1);
    // A module's host-bit count selects its entry of class C; above 8 none.
    EXPECT_EQ(Mascaras(2).at(IndiceMascaraClasseC(8)), QStringLiteral("255.255.255.0"));
    // The index runs against the bit count: 8 host bits give the first entry of the nine, 0 give
    // the last.
    EXPECT_EQ(Mascaras(2).at(IndiceMascaraClasseC(0)), QStringLiteral("255.255.255.255"));
    EXPECT_EQ(IndiceMascaraClasseC(16), -1);
}

// ---- The thread --------------------------------------------------------------------------------

TEST_F(BuscaUdp, TabelaGuardaCadaMacUmaVezEDescartaRespostasInvalidas) {
    // Five interfaces answer one request, and each stands for one rule of the table: a first
    // answer, a repeated MAC with another serial number, the all-FF MAC, a reply one byte longer
    // than the usual 76, and a well-formed one with its own model, DHCP flag and unit.
    InterfaceUdp a{kSerie, 146};
    a.mac = QStringLiteral("00:11:22:33:44:01");
    InterfaceUdp repetida = a;
    repetida.serie = 7654321;   // the same MAC answering again
    InterfaceUdp ninguem{1, 146};
    ninguem.mac = QStringLiteral("FF:FF:FF:FF:FF:FF");
    InterfaceUdp longa{2, 146};
    longa.mac = QStringLiteral("00:11:22:33:44:02");
    longa.tamanho = 77;
    InterfaceUdp exata{3, 176, 8};
    exata.mac = QStringLiteral("00:11:22:33:44:03");
    exata.unidade = 9;
    for (const InterfaceUdp& i : {a, repetida, ninguem, longa, exata})
        interfaces_.Adicionar(i);

    TUdpSearch& t = Thread();
    const auto encontrados = Contar(t, &TUdpSearch::UdpMsgDeviceFound);
    t.Buscar();
    // The wait ends at the third report, and the settling time after it gives a fourth, unwanted
    // one the chance to arrive before the exact count is checked.
    ASSERT_TRUE(EsperarAte([&] { return encontrados->load() >= 3; }));
    Assentar();
    EXPECT_EQ(respondedor_.Recebidos(), QList<QByteArray>{PedidoBusca()});
    EXPECT_EQ(BuscasEnviadas, 1);
    // The repeated MAC is reported again but kept once; the 0xFF MAC and the long reply never.
    EXPECT_EQ(encontrados->load(), 3);
    ASSERT_EQ(t.NumDispositivos(), 2);
    // NextNewDevice hands out each new record's index once, in order of arrival, and then -1,
    // which is how a caller knows it has drained the table.
    EXPECT_EQ(t.NextNewDevice(), 0);
    EXPECT_EQ(t.NextNewDevice(), 1);
    EXPECT_EQ(t.NextNewDevice(), -1);
    EXPECT_EQ(t.MacText(0), QStringLiteral("00:11:22:33:44:01"));
    // The first answer wins: the repeated MAC came later with serial 7654321, and the record still
    // holds the earlier number.
    EXPECT_EQ(t.SerialNumber(0), kSerie);
    EXPECT_EQ(t.MacText(1), QStringLiteral("00:11:22:33:44:03"));
    EXPECT_EQ(t.SenderIpText(1), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(t.ModelCode(1), 176);
    EXPECT_EQ(t.DhcpFlag(1), 8);
    EXPECT_EQ(t.ModbusAddress(1), 9);
    EXPECT_EQ(t.ConfiguredIpText(1), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(t.SecondMacText(1), QStringLiteral("00:11:22:33:44:66"));
    // The gateway is not returned: CopyGateway leaves its bytes in the global BytesIPRegistro,
    // which is read back as text here.
    t.CopyGateway(1);
    EXPECT_EQ(TextoIP(BytesIPRegistro), QStringLiteral("127.0.0.254"));
    // An index outside the table is an empty record, not a read past it.
    EXPECT_EQ(t.SerialNumber(2), 0u);
    EXPECT_EQ(t.SenderIpText(-1), QString());
}

TEST_F(BuscaUdp, PortaLocalOcupadaVinculaAUmaAbaixo) {
    // A port whose lower neighbour is free, taken by another socket.
    QUdpSocket ocupada;
    quint16 porta = 0;
    // The system picks a port and the one below it is tried by a second socket. If that works,
    // vizinha goes out of scope and frees the lower port while ocupada keeps the upper one;
    // otherwise ocupada is closed, so that it can bind again, and another port is drawn, up to 20
    // times.
    for (int tentativa = 0; tentativa < 20 && !porta; ++tentativa) {
        ASSERT_TRUE(ocupada.bind(QHostAddress::LocalHost, 0, QUdpSocket::DontShareAddress));
        QUdpSocket vizinha;
        if (vizinha.bind(QHostAddress::LocalHost, ocupada.localPort() - 1, QUdpSocket::DontShareAddress))
            porta = ocupada.localPort();
        else
            ocupada.close();
    }
    ASSERT_NE(porta, 0);
    // The local port is set before Thread() builds the object, so the occupied port is the one it
    // tries first. With 50000 taken, for example, the thread must end up on 49999.
    plataforma::DefinirLocalUdp(QStringLiteral("127.0.0.1"), porta);
    EXPECT_EQ(Thread().PortaLocal(), porta - 1);
}

TEST_F(BuscaUdp, RespostaDaProgramacaoDecideAMensagem) {
    // Three kinds of reply are told apart: the confirmation, a reply of another length, which is
    // reported as an error, and four bytes that are not the confirmation, which pass without a
    // message or a signal.
    const struct {
        const char* nome;
        const char* resposta;
        const char* mensagem;   // nullptr: nothing shown, nothing reported
        uint8_t resultado;
    } casos[] = {
        {"confirmada", "000000FB", "Dispositivo programado!", 0xAA},
        {"recusada com 5 bytes", "000000FB00", "Erro na programação do dispositivo!", 0x55},
        {"4 bytes sem confirmação", "000000FA", nullptr, 0x55},
    };
    TUdpSearch& t = Thread();
    const auto respondidas = Contar(t, &TUdpSearch::ProgramacaoRespondida);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        respondidas->store(0);
        respondedor_.LimparRecebidos();
        // Preset to 0x55 so that a change can be seen: a confirmed programming turns it into 0xAA,
        // and the two other replies must leave it as it was.
        ResultadoProgramacao = 0x55;
        interfaces_.DefinirRespostaProgramacao(QByteArray::fromHex(c.resposta));
        if (c.mensagem)
            dialogos_.EsperarMensagem(plataforma::BotaoOk, QString::fromUtf8(c.mensagem));
        QByteArray envio(kTamanhoEnvioUdp, '\0');
        // The last byte of the buffer is not payload: it names the form of the datagram to build,
        // here the 23-byte one.
        envio[kTamanhoEnvioUdp - 1] = char(kFormatoSetIpDispositivo);
        // A marker in byte 4, the first after the header, shows in the fifth byte received that
        // the buffer's own content was sent.
        envio[4] = char(0x42);
        t.ProgramarIp(envio, QHostAddress(QStringLiteral("127.0.0.1")));
        ASSERT_TRUE(respondedor_.EsperarDatagramas(1));
        const QByteArray enviado = respondedor_.Recebidos().first();
        EXPECT_EQ(enviado.size(), kTamanhoSetIpDispositivo);
        EXPECT_EQ(enviado.left(5), QByteArray::fromHex("000000FD42"));
        // When a message is due, the signal ends the wait. When nothing is due there is no event
        // to wait for, so a fixed time passes before the count is found to be still zero.
        if (c.mensagem)
            EXPECT_TRUE(EsperarAte([&] { return respondidas->load() == 1; }));
        else
            Assentar();
        EXPECT_EQ(respondidas->load(), c.mensagem ? 1 : 0);
        EXPECT_EQ(ResultadoProgramacao, c.resultado);
        EXPECT_EQ(dialogos_.Pendentes(), 0);
    }
    // The module's form: its 124-byte set-up record sent back.
    respondedor_.LimparRecebidos();
    interfaces_.DefinirRespostaProgramacao({});
    // The record comes in the layout a module sends, and three more bytes extend it to where the
    // format byte belongs, at the end of the buffer. Bytes 4 to 123 must go out unchanged, with
    // the header in place of the first four.
    QByteArray envio = teste::RegistroSetup(QStringLiteral("127.0.0.9"), 8, QStringLiteral("127.0.0.254"));
    envio.append(QByteArray(3, '\0'));
    envio[kTamanhoEnvioUdp - 1] = char(kFormatoSetIpModulo);
    t.ProgramarIp(envio, QHostAddress(QStringLiteral("127.0.0.1")));
    ASSERT_TRUE(respondedor_.EsperarDatagramas(1));
    EXPECT_EQ(respondedor_.Recebidos().first(), QByteArray::fromHex("000000FD") + envio.mid(4, 120));
}

TEST_F(BuscaUdp, SetupSoDoEnderecoPedidoEEnquantoEspera) {
    // Three moments are tried in turn on one thread: before a request, while it waits, and after
    // it was answered. No set-up record is given to the responder, so what arrives comes from the
    // test's two sockets.
    TUdpSearch& t = Thread();
    const auto outro = Soquete(QStringLiteral("127.0.0.2"));
    // This socket shares the requested address but sends from a port of its own, so the record
    // accepted further down shows that the sender is judged by its address and not by its port.
    const auto alvo = Soquete(QStringLiteral("127.0.0.1"));
    // The two records differ in the host-bit count, 16 against 8, which lands in byte 10 of
    // EnvioUdp. The last check reads that byte to see whose record stayed.
    const QByteArray falso = teste::RegistroSetup(QStringLiteral("10.0.0.1"), 16, QStringLiteral("10.0.0.254"));
    const QByteArray certo = teste::RegistroSetup(QStringLiteral("127.0.0.1"), 8, QStringLiteral("127.0.0.254"));
    const auto Enviar = [&](QUdpSocket& s, const QByteArray& d) {
        ASSERT_EQ(s.writeDatagram(d, QHostAddress::LocalHost, t.PortaLocal()), d.size());
    };

    // Nothing waits yet: a record from the very address is no answer.
    Enviar(*alvo, falso);
    Assentar(150);
    EXPECT_EQ(SetupRecebido, 0);

    // While the request to 127.0.0.1 waits, another loopback address is ignored.
    SetupRecebido = 0;
    t.PedirSetup(QStringLiteral("127.0.0.1"));
    // The responder having the request means the thread has sent it, so the datagrams that follow
    // meet a request already pending.
    ASSERT_TRUE(respondedor_.EsperarDatagramas(1));
    Enviar(*outro, falso);
    // Giving up here does not withdraw the request: the right record, sent afterwards, is still
    // accepted by the second wait.
    EXPECT_FALSE(EsperarSetupUdp());
    EXPECT_EQ(SetupRecebido, 0);

    Enviar(*alvo, certo);
    EXPECT_TRUE(EsperarSetupUdp());
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(EnvioUdp), kTamanhoSetup), certo);

    // Answered: a second record changes nothing.
    SetupRecebido = 0;
    Enviar(*alvo, falso);
    Assentar(150);
    EXPECT_EQ(SetupRecebido, 0);
    EXPECT_EQ(EnvioUdp[10], 8);
}

// ---- The discovery window ----------------------------------------------------------------------

TEST_F(BuscaUdp, JanelaListaUmaLinhaPorEnderecoERecusaALinhaVazia) {
    // Two interfaces answering from one address; the same one twice.
    InterfaceUdp a{kSerie, 146};
    // Another MAC, serial number and model behind the same sender address. The table of the thread
    // tells interfaces apart by MAC, while the grid keeps one row per address, so the first answer
    // fills the row and this one adds none.
    InterfaceUdp b{7654321, 176};
    b.mac = QStringLiteral("00:11:22:33:44:77");
    for (const InterfaceUdp& i : {a, b, a})
        interfaces_.Adicionar(i);
    TFormBuscaDisp* j = BuscaComResposta(1);
    TStringGrid* g = j->UdpSearchStringGrid;
    ASSERT_EQ(g->RowCount(), 3);
    // Columns from the left: sender address, MAC, serial number and model name. Row 2 is the empty
    // one below the single device.
    EXPECT_EQ(g->Cells(0, 1), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(g->Cells(1, 1), kMacProprio);
    EXPECT_EQ(g->Cells(2, 1), QStringLiteral("1234567"));
    EXPECT_EQ(g->Cells(3, 1), NomeModelo(true, 146));
    EXPECT_EQ(g->Cells(0, 2), QString());

    // The search ends after three broadcasts.
    j->TimerBuscaDispTimer();
    // With the tick given in BuscaComResposta this makes three, one broadcast each. While the
    // search runs the window refuses to close; the fourth tick sends nothing, ends the search and
    // gives the button back.
    j->TimerBuscaDispTimer();
    ASSERT_TRUE(EsperarAte([&] { return BuscasEnviadas == 3; }));
    EXPECT_FALSE(j->FormCloseQuery());
    j->TimerBuscaDispTimer();
    EXPECT_EQ(j->BuscaEmCurso, 0);
    EXPECT_TRUE(j->ProcuraButton->isEnabled());
    EXPECT_TRUE(j->FormCloseQuery());
    EXPECT_EQ(g->RowCount(), 3);

    // Row 2 is the empty row, so the click finds no address to ask. It must show the message and
    // leave adding disabled.
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Nenhum dispositivo selecionado"));
    Escolher(g, 2);
    j->UdpSearchStringGridClick();
    EXPECT_EQ(dialogos_.Mostrados().last().titulo, QStringLiteral("FendroTCP busca de dispositivo"));
    EXPECT_FALSE(j->BitBtnAdicionar->isEnabled());
    // Greyed, it says why.
    EXPECT_EQ(j->BitBtnAdicionar->toolTip(), QStringLiteral("Clique em um dispositivo da lista para adicioná-lo."));
}

TEST_F(BuscaUdp, ColunaMacEDescricaoPropostaPeloModelo) {
    // The cases below rely on code 200 having no name; if the model table ever gains one, this
    // stops the test before they mislead.
    ASSERT_EQ(NomeModelo(false, 200), QStringLiteral("NSerie"));
    // The first byte of the slave id is the model code: F5 is 245, C8 is 200 and 92 is 146. The
    // proposed description takes the name for the record's code, then the one for the slave id's,
    // and falls back to NSerie, each followed by the serial number: a record of 200 with slave id
    // 92 gives the name of 146.
    const struct {
        const char* nome;
        uint8_t modeloRegistro;
        const char* slaveId;
        QString ipConfigurado;
        QString colunaMac;
        QString descricao;
    } casos[] = {
        // Answering from its configured address, this model shows its second MAC.
        {"245", 245, "F50101", QStringLiteral("127.0.0.1"), QStringLiteral("00:11:22:33:44:66"),
         NomeModelo(false, 245) + QStringLiteral("_1234567")},
        {"245 de outro endereço", 245, "F50101", QStringLiteral("127.0.0.8"), kMacProprio,
         NomeModelo(false, 245) + QStringLiteral("_1234567")},
        // No name for the record's code nor for the slave id's.
        {"sem nome", 200, "C80101", QStringLiteral("127.0.0.1"), kMacProprio, QStringLiteral("NSerie_1234567")},
        {"sem nome, slave id conhecido", 200, "920101", QStringLiteral("127.0.0.1"), kMacProprio,
         NomeModelo(false, 146) + QStringLiteral("_1234567")},
    };
    auto& sim = Dispositivo(1, 1, kSerie, 200);
    sim.DefinirInputBytes(1, 30001, QByteArray::fromHex("0012D687"));
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // Without this the interface of the case before would answer first from the same address
        // and keep the row.
        interfaces_.Limpar();
        InterfaceUdp i{kSerie, c.modeloRegistro};
        i.ipConfigurado = c.ipConfigurado;
        interfaces_.Adicionar(i);
        sim.DefinirSlaveId(1, QByteArray::fromHex(c.slaveId));
        TFormBuscaDisp* j = BuscaComResposta(1);
        EXPECT_EQ(j->UdpSearchStringGrid->Cells(1, 1), c.colunaMac);
        Escolher(j->UdpSearchStringGrid, 1);
        j->UdpSearchStringGridClick();
        EXPECT_EQ(j->EditNSerie->text(), QStringLiteral("1234567"));
        EXPECT_EQ(j->EditDescr->text(), c.descricao);
        EXPECT_TRUE(j->BitBtnAdicionar->isEnabled());
        EXPECT_EQ(j->BitBtnAdicionar->toolTip(), QStringLiteral("Adiciona dispositivo ao banco de dados."));
        // 255 marks an interface that is not a module; the test of a module expects 0 here after
        // the same click.
        EXPECT_EQ(MacNaoConversor1, 255u);
        j->hide();
    }

    // Registered already: its stored description, and no adding. The device chosen is asked as
    // a device of its own: the current device, another one, stays current, and the register's
    // cursor stays on its row.
    Cadastrar({static_cast<int>(kSerie), QStringLiteral("127.0.0.60"), 146, 0, 0, 1, QStringLiteral("Entrada")});
    Cadastrar({7654321, QStringLiteral("127.0.0.61"), 146, 0, 0, 1, QStringLiteral("Saída")});
    // LocalizarSerie moves the register's cursor to the row, and LerLinha then reads whichever row
    // the cursor is on, so the order matters. This makes 7654321 the current device while the grid
    // will offer 1234567.
    ASSERT_TRUE(cadastro::LocalizarSerie(Medidor(), 7654321));
    TornarAtual(DispositivoDaLinha(cadastro::LerLinha(Medidor())));
    // The leading colons are needed: inside a test the plain name Dispositivo is the fixture's
    // function that creates a simulated device and hides the type.
    const ::Dispositivo antes = ::DispositivoAtual();
    const int linha = Medidor()->RecNo();
    TFormBuscaDisp* j = BuscaComResposta(1);
    Escolher(j->UdpSearchStringGrid, 1);
    j->UdpSearchStringGridClick();
    EXPECT_EQ(j->EditDescr->text(), QStringLiteral("Entrada"));
    EXPECT_FALSE(j->BitBtnAdicionar->isEnabled());
    EXPECT_EQ(j->BitBtnAdicionar->toolTip(), QStringLiteral("Este dispositivo já está cadastrado."));
    EXPECT_TRUE(::DispositivoAtual() == antes);
    EXPECT_EQ(Medidor()->RecNo(), linha);
}

// A device naming model 44, a code the program has no name for: its model column gives the
// name such a code has, "NSerie"; the add is refused because its identification names no model
// the program knows, and the greyed "Adicionar" then says why, as it does before any click and
// when the chosen device could not be read.
TEST_F(BuscaUdp, AdicionarCinzaDizPorque) {
    auto& sim = Dispositivo(1, 1, kSerie, 44);
    sim.DefinirInputBytes(1, 30001, QByteArray::fromHex("0012D687"));
    // 2C is 44 in hexadecimal, so slave id, identification and discovery reply all name the same
    // unknown model, and the refusal cannot come from a disagreement between them.
    sim.DefinirSlaveId(1, QByteArray::fromHex("2C0114"));
    sim.DefinirIdentificacao(1, QByteArray::fromHex("2C0114"));
    interfaces_.Adicionar(InterfaceUdp{kSerie, 44});
    TFormBuscaDisp* j = BuscaComResposta(1);
    EXPECT_FALSE(j->BitBtnAdicionar->isEnabled());
    EXPECT_EQ(j->BitBtnAdicionar->toolTip(), QStringLiteral("Clique em um dispositivo da lista para adicioná-lo."));
    EXPECT_EQ(j->UdpSearchStringGrid->Cells(3, 1), QStringLiteral("NSerie"));
    Escolher(j->UdpSearchStringGrid, 1);
    j->UdpSearchStringGridClick();
    // The unknown model does not block the choice: the serial number was read, so adding is
    // offered, and the refusal comes from the add itself.
    ASSERT_TRUE(j->BitBtnAdicionar->isEnabled());
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("O dispositivo não respondeu com uma identificação válida."));
    j->BitBtnAdicionarClick();
    // Zero pending means the expected message was really shown; on failure the texts that did
    // appear are printed.
    EXPECT_EQ(dialogos_.Pendentes(), 0) << qPrintable(dialogos_.TextosMensagens().join(QLatin1Char('|')));
    EXPECT_TRUE(Medidor()->IsEmpty());
    EXPECT_FALSE(j->BitBtnAdicionar->isEnabled());
    EXPECT_EQ(j->BitBtnAdicionar->toolTip(),
              QStringLiteral("O dispositivo não foi adicionado. Clique nele para tentar novamente."));

    // The chosen device does not answer its serial number.
    dialogos_.Limpar();
    sim.DefinirFalha(teste::Falha::Excecao, 2, -1, 4);
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Erro de leitura"));
    j->UdpSearchStringGridClick();
    EXPECT_EQ(dialogos_.Pendentes(), 0) << qPrintable(dialogos_.TextosMensagens().join(QLatin1Char('|')));
    // A failed read has its own explanation, distinct from the one left by the refused add, and
    // the earlier successful read of the same device does not keep the button enabled.
    EXPECT_FALSE(j->BitBtnAdicionar->isEnabled());
    EXPECT_EQ(j->BitBtnAdicionar->toolTip(),
              QStringLiteral("O dispositivo escolhido não foi lido. Clique nele para tentar novamente."));
    j->hide();
}

TEST_F(BuscaUdp, ModuloLeSerieNaUnidade1EAdicionaComMac) {
    // The interface reports serial number 0 and unit 0, as it does not know the meter behind it.
    // Both values must come from Modbus: the grid shows an empty serial number, and the stored row
    // ends up with unit 1.
    InterfaceUdp m{0, 146};
    m.mac = kMacModulo;
    m.unidade = 0;
    interfaces_.Adicionar(m);
    interfaces_.DefinirSetup(teste::RegistroSetup(QStringLiteral("127.0.0.1"), 8, QStringLiteral("127.0.0.254")));
    auto& sim = Dispositivo(1, 1, kSerie, 146, 3, 30);
    sim.DefinirInputBytes(1, 30001, QByteArray::fromHex("0012D687"));
    // The bytes repeat the figures given to the simulator on creation: 92 is 146, 03 is 3 and 1E
    // is 30.
    sim.DefinirSlaveId(1, QByteArray::fromHex("92031E"));
    DefinirRelacoes(sim, 1, 40001, 100.0f, 5.0f, 3, 48, 15);

    TFormBuscaDisp* j = BuscaComResposta(1);
    // A module's serial is read through the meter behind it.
    EXPECT_EQ(j->UdpSearchStringGrid->Cells(2, 1), QString());
    Escolher(j->UdpSearchStringGrid, 1);
    j->UdpSearchStringGridClick();
    // For a module the click sets this to 0 and also asks for the set-up record, which is why
    // SetupRecebido is 1 below.
    EXPECT_EQ(MacNaoConversor1, 0u);
    EXPECT_EQ(MacNaoConversor2, 255u);
    EXPECT_EQ(SetupRecebido, 1);
    EXPECT_EQ(j->EditNSerie->text(), QStringLiteral("1234567"));
    EXPECT_EQ(j->EditDescr->text(), NomeModelo(false, 146) + QStringLiteral("_1234567"));
    ASSERT_TRUE(j->BitBtnAdicionar->isEnabled());

    // The question is queued with the answer No before the click, since the dialog opens inside
    // the handler and has to be answered there.
    dialogos_.EsperarMensagem(plataforma::BotaoNao,
                              QStringLiteral("Cadastrado o dispositivo 127.0.0.1, deseja adicionar mais dispositivos?"));
    j->BitBtnAdicionarClick();
    ASSERT_EQ(Medidor()->RecordCount(), 1);
    EXPECT_EQ(CampoDaLinha(kSerie, "EndModbus"), 1);
    EXPECT_EQ(CampoDaLinha(kSerie, "Modelo"), 146);
    const cadastro::LinhaMedidor l = cadastro::LerLinha(Medidor());
    EXPECT_EQ(l.MACClient, kMacModulo);
    EXPECT_EQ(l.IPClient, QStringLiteral("127.0.0.1"));
    // The value stored is the 100.0 given to the simulator above, so the transformer ratios were
    // read from the device during the add.
    EXPECT_DOUBLE_EQ(l.TP, 100.0);
    EXPECT_EQ(UltimoIP(), QStringLiteral("127.0.0.1"));
    // "No" closed the window.
    EXPECT_FALSE(j->isVisible());
    // Closing also releases the window's search thread, and the pointer is nulled so that nothing
    // uses it later.
    EXPECT_EQ(j->UdpBuscaDisp, nullptr);
}

TEST_F(BuscaUdp, AdicionarDescobertoRecusaSemCompletarASerie) {
    auto* j = Janela<TFormBuscaDisp>();
    Dispositivo(1, 1, kSerie, 146).DefinirSlaveId(1, QByteArray::fromHex("920314"));
    // Each case breaks a single rule: the bad serial numbers come with a good description and the
    // bad descriptions with a good serial number, so the message tells which check refused it. The
    // bad numbers are one digit short, one with a letter and one of seven zeros.
    const struct {
        const char* serie;
        const char* descricao;
        const char* mensagem;
    } casos[] = {
        // Nothing pads the serial number here.
        {"123456", "Painel", "Número de série inválido!"},
        {"12345a7", "Painel", "Número de série inválido!"},
        {"0000000", "Painel", "Número de série inválido!"},
        {"1234567", "   ", "O campo não pode ser preenchido só com espaços!"},
        {"1234567", "ab", "Descrição manual deve ter no minimo 3 caracteres!"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.serie);
        j->IpAddressEdit->setText(QStringLiteral("127.0.0.1"));
        j->MacAddresEdit->setText(kMacModulo);
        j->EditNSerie->setText(QString::fromLatin1(c.serie));
        j->EditDescr->setText(QString::fromLatin1(c.descricao));
        // Set by hand because no row was clicked: together with the module's MAC it makes the
        // device count as a module.
        MacNaoConversor1 = 0;
        dialogos_.EsperarMensagem(plataforma::BotaoOk, QString::fromUtf8(c.mensagem));
        EXPECT_FALSE(AdicionarDispositivoDescoberto(j));
        EXPECT_EQ(dialogos_.Pendentes(), 0);
    }
    EXPECT_EQ(Medidor()->RecordCount(), 0);

    // Already registered: refused before anything is asked of the device.
    Cadastrar({static_cast<int>(kSerie), QStringLiteral("127.0.0.60"), 146});
    // The description is still the too short "ab" of the last case, so getting the duplicate
    // message also shows that the serial number is looked up before the description is judged.
    j->EditNSerie->setText(QStringLiteral("1234567"));
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Número de série já está cadastrado na rede!"));
    EXPECT_FALSE(AdicionarDispositivoDescoberto(j));
    EXPECT_EQ(Medidor()->RecordCount(), 1);
}

// ---- Programming -------------------------------------------------------------------------------

TEST_F(BuscaUdp, ModuloMostraSuaMascaraEProprioSeuDhcp) {
    InterfaceUdp m{0, 146};
    m.mac = kMacModulo;
    interfaces_.Adicionar(m);
    interfaces_.DefinirSetup(teste::RegistroSetup(QStringLiteral("127.0.0.1"), 8, QStringLiteral("127.0.0.77")));
    Dispositivo(1, 1, kSerie, 146);
    auto* j = Janela<TFormProgIP_Mask_Gw>();
    j->ProcuraButtonClick();
    j->TimerBuscaDispTimer();
    ASSERT_TRUE(EsperarAte([&] { return j->UdpSearchStringGrid->RowCount() == 3; }));
    Escolher(j->UdpSearchStringGrid, 1);
    j->UdpSearchStringGridClick();
    // 0xAA stands for a module and 0x55 for a device with its own interface. The 8 host bits of
    // the record select list 2 and its first mask, 255.255.255.0.
    EXPECT_EQ(j->ModuloSelecionado, 0xAA);
    EXPECT_EQ(j->RadioGroupIndex(), 2);
    EXPECT_EQ(j->ComboBoxMascSubRede->currentText(), QStringLiteral("255.255.255.0"));
    EXPECT_EQ(j->IPControlGateway->text(), QStringLiteral("127.0.0.77"));
    EXPECT_TRUE(j->ProgDispButton->isEnabled());

    // A module that sends no record: nothing of the earlier one is shown, the failure is.
    interfaces_.DefinirSetup({});
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Dispositivo não foi encontrado!Tente novamente!"));
    // The same row is clicked again, this time with no record to fetch. The fields still hold the
    // earlier gateway, so they have to be emptied, or the old values could be programmed.
    j->UdpSearchStringGridClick();
    EXPECT_EQ(j->IPControlGateway->text(), QString());
    EXPECT_FALSE(j->ProgDispButton->isEnabled());
}

TEST_F(BuscaUdp, DispositivoProprioComDhcpLigadoDesabilitaEnderecos) {
    // The flag travels as 8 for on and 0 for off, and the window keeps that raw value in
    // DhcpSelecionado. With DHCP on, the address and mask fields are locked but still show what
    // the device reported.
    const struct {
        uint8_t dhcp;
        const char* texto;
        bool habilitados;
    } casos[] = {{8, "ON", false}, {0, "OFF", true}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        interfaces_.Limpar();
        InterfaceUdp i{kSerie, 176, c.dhcp};
        i.mascara = QStringLiteral("255.255.0.0");
        interfaces_.Adicionar(i);
        auto* j = Janela<TFormProgIP_Mask_Gw>();
        j->TimerBuscaDispTimer();
        ASSERT_TRUE(EsperarAte([&] { return j->UdpSearchStringGrid->RowCount() == 3; }));
        Escolher(j->UdpSearchStringGrid, 1);
        j->UdpSearchStringGridClick();
        EXPECT_EQ(j->ModuloSelecionado, 0x55);
        EXPECT_EQ(j->ComboBoxDHCP->currentText(), QLatin1String(c.texto));
        EXPECT_EQ(j->DhcpSelecionado, c.dhcp);
        EXPECT_EQ(j->IPControlEndereco->isEnabled(), c.habilitados);
        EXPECT_EQ(j->IPControlMascara->isEnabled(), c.habilitados);
        EXPECT_EQ(j->IPControlMascara->text(), QStringLiteral("255.255.0.0"));
        EXPECT_EQ(j->IPControlEndereco->text(), QStringLiteral("127.0.0.1"));
        j->hide();
    }
}

// Rows and table records are filled separately, so a row number cannot serve as a record index.
// The test makes the two disagree and then programs row 1.
TEST_F(BuscaUdp, ProgramacaoVaiParaAInterfaceDaLinhaMesmoComATabelaRefeita) {
    // Two interfaces: the responder at 127.0.0.1 and one of the test's at 127.0.0.2.
    InterfaceUdp a{kSerie, 176};
    a.mac = QStringLiteral("00:11:22:33:44:0A");
    interfaces_.Adicionar(a);
    interfaces_.DefinirRespostaProgramacao({});
    InterfaceUdp b{7654321, 176};
    b.mac = QStringLiteral("00:11:22:33:44:0B");
    const auto outra = Soquete(QStringLiteral("127.0.0.2"));
    auto* j = Janela<TFormProgIP_Mask_Gw>();
    const auto ResponderB = [&] {
        ASSERT_EQ(outra->writeDatagram(b.Resposta(), QHostAddress::LocalHost, j->UdpProgIP->PortaLocal()), 76);
    };
    j->TimerBuscaDispTimer();
    // B answers after the request has gone out, and the wait for four rows (header, A, B, empty)
    // confirms both are listed, with B in row 2.
    ASSERT_TRUE(respondedor_.EsperarDatagramas(1));
    ResponderB();
    ASSERT_TRUE(EsperarAte([&] { return j->UdpSearchStringGrid->RowCount() == 4; }));
    EXPECT_EQ(j->UdpSearchStringGrid->Cells(0, 2), QStringLiteral("127.0.0.2"));

    // The table emptied and refilled the other way round: record 0 is now interface B.
    j->UdpProgIP->PedirSetup(QStringLiteral("127.0.0.1"));
    ASSERT_TRUE(respondedor_.EsperarDatagramas(2));
    // Interface A no longer answers, so the new search brings B alone and B becomes record 0. Row
    // 1 of the grid still shows A.
    interfaces_.Limpar();
    interfaces_.DefinirRespostaProgramacao({});
    j->UdpProgIP->Buscar();
    ASSERT_TRUE(respondedor_.EsperarDatagramas(3));
    ResponderB();
    ASSERT_TRUE(EsperarAte([&] { return j->UdpProgIP->NumDispositivos() == 1; }));
    EXPECT_EQ(j->UdpProgIP->MacText(0), b.mac);

    Escolher(j->UdpSearchStringGrid, 1);
    j->UdpSearchStringGridClick();
    j->IPControlEndereco->setText(QStringLiteral("127.0.0.9"));
    j->ProgDispButtonClick();
    // The count goes 1 for the first search, 2 for the set-up request, 3 for the second search and
    // 4 for this command, which arrives at the responder and therefore went to A's address.
    ASSERT_TRUE(respondedor_.EsperarDatagramas(4));
    const QByteArray enviado = respondedor_.Recebidos().last();
    ASSERT_EQ(enviado.size(), kTamanhoSetIpDispositivo);
    // In the 23-byte form the MAC occupies bytes 4 to 9, the new address bytes 11 to 14 and the
    // mask bytes 15 to 18. The MAC ending in 0A is A's, and 7F 00 00 09 is 127.0.0.9.
    EXPECT_EQ(enviado.mid(4, 6), QByteArray::fromHex("00112233440A"));
    EXPECT_EQ(enviado.mid(11, 4), QByteArray::fromHex("7F000009"));
    EXPECT_EQ(enviado.mid(15, 4), QByteArray::fromHex("FFFFFF00"));
    Assentar(100);
    // Nothing went to B's socket, whose MAC is the one in the table at this moment.
    EXPECT_FALSE(outra->hasPendingDatagrams());
}

// The row of the device programmed takes its new addresses. When it is the current device's,
// the current device moves to its new address with it (nothing else of it changes); when
// another device is current, that one stays as it was. The register's cursor stays on the
// current device's row either way.
TEST_F(BuscaUdp, ProgramacaoConfirmadaLevaOsNovosEnderecosALinha) {
    // The device answers at its new address.
    auto& sim = Dispositivo(5, 1, kSerie, 176);
    sim.DefinirInputBytes(1, 30001, QByteArray::fromHex("0012D687"));
    for (const bool programadoEAtual : {true, false}) {
        SCOPED_TRACE(programadoEAtual ? "o atual" : "outro cadastrado");
        // A fatal failure inside a helper leaves the helper alone; the macro makes it end the test
        // too, so the second case does not run on leftovers of the first.
        ASSERT_NO_FATAL_FAILURE(LimparEntreCasos({&sim}, kFecharSocket | kEsvaziarCadastro));
        interfaces_.Limpar();
        interfaces_.Adicionar(InterfaceUdp{kSerie, 176});
        Cadastrar({static_cast<int>(kSerie), QStringLiteral("127.0.0.60"), 176});
        Cadastrar({7654321, QStringLiteral("127.0.0.61"), 146});
        // Chooses which of the two rows becomes the current device, and leaves the cursor on it,
        // the position compared after the programming.
        ASSERT_TRUE(cadastro::LocalizarSerie(Medidor(), programadoEAtual ? int(kSerie) : 7654321));
        TornarAtual(DispositivoDaLinha(cadastro::LerLinha(Medidor())));
        const ::Dispositivo antes = ::DispositivoAtual();
        // The number of selections made so far, to tell afterwards whether the current device was
        // set again or left alone.
        const uint64_t selecoes = SelecoesDispositivo();
        const int linha = Medidor()->RecNo();

        auto* j = Janela<TFormProgIP_Mask_Gw>();
        j->TimerBuscaDispTimer();
        ASSERT_TRUE(EsperarAte([&] { return j->UdpSearchStringGrid->RowCount() == 3; }));
        Escolher(j->UdpSearchStringGrid, 1);
        j->UdpSearchStringGridClick();
        j->IPControlEndereco->setText(QStringLiteral("127.0.0.5"));
        j->IPControlMascara->setText(QStringLiteral("255.255.0.0"));
        j->IPControlGateway->setText(QStringLiteral("127.0.0.254"));
        dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Dispositivo programado!"));
        j->ProgDispButtonClick();
        // Checked before any event is processed, while the reply is still outstanding: the window
        // must not start a search in between.
        EXPECT_FALSE(j->ProcuraButton->isEnabled());
        // The reply handled: buttons back, and the acknowledgement consumed by the row's update.
        ASSERT_TRUE(EsperarAte([&] { return j->ProcuraButton->isEnabled(); }));
        EXPECT_FALSE(j->ProgDispButton->isEnabled());
        EXPECT_EQ(ResultadoProgramacao, 0x55);
        // Has to be checked before the LocalizarSerie further down, which moves the cursor itself.
        EXPECT_EQ(Medidor()->RecNo(), linha);

        ::Dispositivo esperado = antes;
        if (programadoEAtual)
            esperado.IP = QStringLiteral("127.0.0.5");
        // The whole record is compared, so a field other than the address changing would fail. The
        // selection count rises by one when the device programmed is the current one and not at
        // all otherwise.
        EXPECT_TRUE(::DispositivoAtual() == esperado) << ::DispositivoAtual().IP.toStdString();
        EXPECT_EQ(SelecoesDispositivo(), selecoes + (programadoEAtual ? 1 : 0));
        ASSERT_TRUE(cadastro::LocalizarSerie(Medidor(), int(kSerie)));
        const cadastro::LinhaMedidor l = cadastro::LerLinha(Medidor());
        EXPECT_EQ(l.IPClient, QStringLiteral("127.0.0.5"));
        EXPECT_EQ(l.MSRClient, QStringLiteral("255.255.0.0"));
        EXPECT_EQ(l.GateWayClient, QStringLiteral("127.0.0.254"));
        // Still two rows: the programming updates the existing one and adds none.
        EXPECT_EQ(Medidor()->RecordCount(), 2);
        j->hide();
    }
}

TEST_F(BuscaUdp, EnderecoInvalidoNaoProgramaNada) {
    InterfaceUdp i{kSerie, 176};
    interfaces_.Adicionar(i);
    auto* j = Janela<TFormProgIP_Mask_Gw>();
    j->TimerBuscaDispTimer();
    ASSERT_TRUE(EsperarAte([&] { return j->UdpSearchStringGrid->RowCount() == 3; }));
    Escolher(j->UdpSearchStringGrid, 1);
    j->UdpSearchStringGridClick();
    // An empty mask and two with three parts are refused, one of them also with a part above 255.
    // The handler is called directly, so the later cases run although the first refusal has
    // already disabled the button.
    for (const char* mascara : {"", "300.1.2", "255.255.255"}) {
        SCOPED_TRACE(mascara);
        j->IPControlMascara->setText(QString::fromLatin1(mascara));
        dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Este não é um endereço válido!"));
        j->ProgDispButtonClick();
        EXPECT_FALSE(j->ProgDispButton->isEnabled());
        EXPECT_TRUE(j->ProcuraButton->isEnabled());
    }
    Assentar(100);
    EXPECT_EQ(respondedor_.QuantidadeRecebidos(), 1);   // the discovery request only
}

TEST_F(BuscaUdp, IpPorMacEnviaOComandoEAtualizaALinha) {
    // The datagram of a real address, built and sent to the responder.
    TUdpSearch& t = Thread();
    dialogos_.EsperarMensagem(plataforma::BotaoOk,
                              QStringLiteral("Comando enviado, aguarde alguns segundos antes de verificar a alteração!"));
    // Positions 13 and 14 give AB, 16 and 17 give CD: the datagram carries just these last two
    // bytes of the MAC.
    t.EnviarIpSetupByMac(MontarIpSetupByMac(ConverterHexByte(QStringLiteral("00-20-4A-12-AB-CD"), 13, 14),
                                            ConverterHexByte(QStringLiteral("00-20-4A-12-AB-CD"), 16, 17),
                                            {192, 168, 0, 50}));
    ASSERT_TRUE(respondedor_.EsperarDatagramas(1));
    EXPECT_EQ(respondedor_.Recebidos().first(),
              QByteArray::fromHex("000000FC") + "IP-SETUP" + QByteArray::fromHex("0000ABCDC0A80032"));
    // 0xBB marks a command that was sent without a reply to confirm it, unlike the 0xAA of a
    // confirmed programming.
    ASSERT_TRUE(EsperarAte([] { return ResultadoProgramacao == 0xBB; }));
    EXPECT_EQ(dialogos_.Pendentes(), 0);
    // The bare thread is destroyed before the window is opened and brings the sending under its
    // own control.
    thread_.reset();

    // Through the window, to a loopback address where the device then answers.
    // The device programmed is the current one: it moves to its new address with its row.
    respondedor_.LimparRecebidos();
    Cadastrar({static_cast<int>(kSerie), QStringLiteral("127.0.0.60"), 146});
    TornarAtual(DispositivoDaLinha(cadastro::LerLinha(Medidor())));
    ::Dispositivo esperado = ::DispositivoAtual();
    esperado.IP = QStringLiteral("127.0.0.5");
    auto& sim = Dispositivo(5, 1, kSerie, 146);
    sim.DefinirInputBytes(1, 30001, QByteArray::fromHex("0012D687"));
    auto* j = Janela<TFormProgIPviaMAC>();
    // The text lacks its last digit, and the button stays disabled until the place is filled, even
    // with a valid address given.
    j->MaskEditEnderecoMAC->setText(QStringLiteral("00-20-4a-12-ab-c"));
    j->IPControlEndereco->setText(QStringLiteral("127.0.0.5"));
    EXPECT_FALSE(j->ButtonProgIP_MAC->isEnabled());   // one place still empty
    j->MaskEditEnderecoMAC->setText(QStringLiteral("00-20-4a-12-ab-cd"));
    // The field turns the letters into capitals as the text is set, which the sending depends on,
    // because ConverterHexByte refuses lower case.
    EXPECT_EQ(j->MaskEditEnderecoMAC->text(), QStringLiteral("00-20-4A-12-AB-CD"));
    ASSERT_TRUE(j->ButtonProgIP_MAC->isEnabled());
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Comando enviado"));
    j->ButtonProgIP_MACClick();
    ASSERT_TRUE(respondedor_.EsperarDatagramas(1));
    // Skipping 12 bytes passes the header and the letters of IP-SETUP. What remains is two zeros,
    // AB CD and 7F 00 00 05, the address 127.0.0.5.
    EXPECT_EQ(respondedor_.Recebidos().first().mid(12), QByteArray::fromHex("0000ABCD7F000005"));
    // Back at 0x55, the mark left by the sending has been consumed by the update of the row, so
    // the register can be read now.
    ASSERT_TRUE(EsperarAte([] { return ResultadoProgramacao == 0x55; }));
    ASSERT_TRUE(cadastro::LocalizarSerie(Medidor(), int(kSerie)));
    EXPECT_EQ(cadastro::LerLinha(Medidor()).IPClient, QStringLiteral("127.0.0.5"));
    EXPECT_TRUE(::DispositivoAtual() == esperado) << ::DispositivoAtual().IP.toStdString();
}

TEST_F(BuscaUdp, NivelRestritoNaoProgramaNemAdiciona) {
    InterfaceUdp i{kSerie, 176};
    interfaces_.Adicionar(i);
    auto* prog = Janela<TFormProgIP_Mask_Gw>();
    prog->TimerBuscaDispTimer();
    ASSERT_TRUE(EsperarAte([&] { return prog->UdpSearchStringGrid->RowCount() == 3; }));
    Escolher(prog->UdpSearchStringGrid, 1);
    prog->UdpSearchStringGridClick();
    auto* mac = Janela<TFormProgIPviaMAC>();
    mac->MaskEditEnderecoMAC->setText(QStringLiteral("00-20-4A-12-AB-CD"));
    mac->IPControlEndereco->setText(QStringLiteral("127.0.0.5"));
    auto* busca = Janela<TFormBuscaDisp>();
    busca->IpAddressEdit->setText(QStringLiteral("127.0.0.1"));
    busca->EditNSerie->setText(QStringLiteral("1234567"));
    busca->EditDescr->setText(QStringLiteral("Painel"));

    // The restriction is raised after the three windows have been filled in while access was open,
    // so each would otherwise be ready to act. The handlers are called directly, which means the
    // refusal must come from them and not from a greyed button.
    AcessoRestrito = 1;
    prog->ProgDispButtonClick();
    mac->ButtonProgIP_MACClick();
    busca->BitBtnAdicionarClick();
    EXPECT_FALSE(AdicionarDispositivoDescoberto(busca));
    Assentar(150);
    EXPECT_EQ(respondedor_.QuantidadeRecebidos(), 1);   // the discovery request only
    EXPECT_EQ(Medidor()->RecordCount(), 0);
    // The refusal is silent: no datagram, no new row and no message.
    EXPECT_TRUE(dialogos_.Mostrados().isEmpty());
}

} // namespace
