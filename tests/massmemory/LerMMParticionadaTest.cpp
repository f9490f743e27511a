// The partitioned mass-memory reading window end to end against the device simulator on
// loopback: its showing and area list, the status poll, erase and start/stop, the walk to an
// area and the download of its records, and the export through the file-name prompt.
#include "BlocoControleTeste.h"
#include "JanelaMemoriaTeste.h"
#include "support/DispositivoTeste.h"
#include "support/ArquivosTeste.h"
#include "support/Espera.h"

#include "app/Main.h"
#include "core/Exportacao.h"
#include "core/Password.h"
#include "core/Principal.h"
#include "core/Requisicoes.h"
#include "core/Selecao.h"
#include "deviceview/ConfiguracaoMM.h"
#include "massmemory/EnterFileName.h"
#include "massmemory/LerMMParticionada.h"
#include "massmemory/memoriaMassaParticionada.h"
#include "platform/BarraStatus.h"
#include "platform/Grade.h"
#include "platform/Tempo.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

#include <algorithm>
#include <bit>
#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace {

using teste::Controle;
using teste::Falha;
using teste::Hex;
using teste::Quando;
using teste::Simulador;
constexpr uint8_t kUnidade = teste::kUnidadeMM;

const QString kConcluida = QStringLiteral("Leitura concluída com sucesso.");
const QString kBlocoControle = QStringLiteral("Erro ao ler bloco de controle!");
const QString kFalhaComando = QStringLiteral("Falha na comunicação!\n\nContador não foi zerado.");
const QString kMassaVaziaParticionada = QStringLiteral("Memória de massa vazia!\n\nAguarde intervalo de armazenamento.");
// Five bytes, the fixed start of each record that Registro builds. Its length enters the record
// sizes and its bytes enter the checksum, so replacing it with a stamp of another length shifts
// each channel value after it.
const QByteArray kCarimbo = Hex("3045D29124");   // 31/12/24 12:45:30

// Builds the six bytes of a TAG: the kind, then one byte per digit, then zeros. Six bytes fill
// three registers, which is why the areas' TAGs lie three registers apart from 44001. The padding
// shows up in the texts as zero digits: Tag(0, {1, 2, 3}) is displayed as "12300". At most five
// digits fit, because leftJustified pads a short array but does not cut a long one.
QByteArray Tag(uint8_t tipo, std::initializer_list<uint8_t> digitos) {
    QByteArray b(1, char(tipo));
    for (uint8_t d : digitos)
        b.append(char(d));
    return b.leftJustified(6, '\0');
}

// A record of n channels: the stamp, then value, minimum and maximum of each channel (the
// three upper bytes of each float), the checksum (wrong by one when `certo` is false) and the
// padding of an odd n.
QByteArray Registro(int canais, const std::vector<float>& valores = {}, bool certo = true) {
    // The length before padding is 5 + 9n + 1 bytes. For n = 2 that is 24 bytes, or 12 registers;
    // for n = 1 it is 15, padded to 16, or 8 registers. Registers hold two bytes each, so an odd
    // length could not be served.
    QByteArray r = kCarimbo;
    for (int k = 0; k < 3 * canais; ++k) {
        // Values not given default to 1, 2, 3 and so on in record order, so with two channels
        // channel 1 gets 1, 2, 3 and channel 2 gets 4, 5, 6. Several grid and export expectations
        // rely on these numbers.
        const float v = k < int(valores.size()) ? valores[size_t(k)] : float(k + 1);
        const uint32_t bits = std::bit_cast<uint32_t>(v);
        // The bytes go from the lowest kept one to the highest, and the lowest byte of the float
        // is left out. 1.0f is 0x3F800000 and becomes 00 80 3F. A test value whose low byte is not
        // zero would come back slightly changed, so the values used here all have it zero.
        r.append(char(bits >> 8)).append(char(bits >> 16)).append(char(bits >> 24));
    }
    uint8_t soma = 0;   // the 8-bit sum of every byte before it
    for (const char b : r)
        soma = uint8_t(soma + uint8_t(b));
    // The cast to char wraps, so a sum of 255 made wrong by one becomes 0 and still differs from
    // the right one. The padding byte is added after this point and is therefore outside the sum.
    r.append(char(certo ? soma : soma + 1));
    if (r.size() % 2)
        r.append('\0');
    return r;
}

using Lista = std::vector<std::pair<int, int>>;

// Records what the desktop was asked to open.
class Abertura : public QObject {
    Q_OBJECT
public:
    QList<QUrl> abertos;
public slots:
    // Registered with QDesktopServices by its name as a string, so renaming the slot breaks the
    // folder test at run time, not at compile time. Finding it by name also needs Q_OBJECT, and
    // thus the .moc include at the end of the file.
    void Abrir(const QUrl& url) { abertos << url; }
};

// Fixture that owns the two windows through their global pointers, since the window code and the
// tests both reach them that way. A test normally builds a device with Dispositivo161, fills its
// blocks with Memoria, shows the window with Mostrar, queues the dialogs it expects and calls the
// click handlers directly. It then checks the widgets, and the requests the simulator logged.
class LerParticionada : public teste::JanelaMemoriaTeste {
protected:
    void SetUp() override {
        // The base fixture goes first: the windows and Caminho are used on top of what it
        // prepares. TearDown undoes the steps in the opposite order.
        JanelaMemoriaTeste::SetUp();
        FormLerMemoriaParticionada = new TFormLerMemoriaParticionada();
        FormEnterFileName = new TFormEnterFileName();
        pasta_export_ = Caminho(QStringLiteral("exportados"));
        ASSERT_TRUE(QDir().mkpath(pasta_export_));
        // A global that the window reads when it is shown. Left empty, the window would close
        // itself with a message, as SemPastaDeExportacaoFechaAntesDeLer checks, so each test needs
        // a real folder here.
        DiretorioExportacao = pasta_export_;
    }
    void TearDown() override {
        delete FormEnterFileName;
        // Set to null after the delete so that no global is left pointing at a destroyed window
        // between tests.
        FormEnterFileName = nullptr;
        delete FormLerMemoriaParticionada;
        FormLerMemoriaParticionada = nullptr;
        JanelaMemoriaTeste::TearDown();
    }

    TFormLerMemoriaParticionada* J() const { return FormLerMemoriaParticionada; }
    TStringGrid* Grade() const { return J()->StringGrid; }
    // The checksum verdict is in the last column, whose index moves with the channels: 6 with one
    // channel, 33 with ten named ones. Reading it through ColCount keeps the tests independent of
    // that.
    QString Cs(int linha) const { return Grade()->Cells(Grade()->ColCount() - 1, linha); }

    // A model 161/49 with interval 15, partitioned or not, its areas holding `areas` records,
    // area a's TAG "a0000" of kind a % 3, and the empty quantity codes.
    Simulador& Dispositivo161(bool particionado, const QList<uint16_t>& areas = {}, int final = 2) {
        Simulador& sim = Preparar(161, 49, 10, final);
        teste::Atual()->Descricao = QStringLiteral("Quadro");
        // The window reads 44101 to choose between ten areas with their own record counts and a
        // single area that takes its count from the control block.
        sim.DefinirHolding(kUnidade, 44101, particionado ? 1 : 0);
        sim.DefinirHolding(kUnidade, 42101, 15);
        Registros(sim, 42102, QList<uint16_t>(10, 0xFFFF));
        for (int a = 0; a < 10; ++a) {
            // Each of the ten areas is written, those past the end of `areas` with zero, so a
            // short list means the remaining areas are empty.
            sim.DefinirInput(kUnidade, 39201 + a, a < areas.size() ? areas[a] : 0);
            // The digit is the area number, so area 1 shows as "10000" and area 10, whose digit is
            // 10, as "A0000". A test that wants another TAG must write it after this helper has
            // run.
            sim.DefinirHoldingBytes(kUnidade, 44001 + 3 * a, Tag(uint8_t(a % 3), {uint8_t(a + 1)}));
        }
        return sim;
    }

    // The memory: `blocos` blocks from `primeiro`, block b holding contagens[b] records of n
    // channels.
    static void Memoria(Simulador& sim, int blocos, int primeiro, int canais, const std::map<int, int>& contagens) {
        // Sums the block counts so that the control block agrees with them. Tests that need a
        // contradictory control block write 33931 again after calling this; writing it before
        // would be undone by the last line here.
        int64_t total = 0;
        for (const auto& [bloco, n] : contagens) {
            total += n;
            // The count of block b is one input register at 33935 + b. Blocks absent from the map
            // are not touched, so a simulator reused with another map would keep the counts of the
            // earlier one.
            sim.DefinirInput(kUnidade, 33935 + bloco, uint16_t(n));
            for (int r = 0; r < n; ++r)
                sim.DefinirRegistroInteiro(kUnidade, uint16_t(bloco), uint16_t(r), Registro(canais));
        }
        sim.DefinirInputBytes(kUnidade, 33931, Controle(blocos, canais, total, primeiro));
    }

    // (block, record) of every record read.
    static Lista Lidos(const Simulador& sim) {
        // Function 20 is Modbus Read File Record. In a Modbus TCP frame the file number is in
        // bytes 10 and 11 and the record number in 12 and 13, high byte first; the device uses
        // them as block and record. The uint8_t casts keep bytes above 127 from turning negative
        // before the shift. Repeated reads of a record appear repeatedly, which is how the retry
        // count is checked.
        Lista r;
        for (const auto& q : sim.Requisicoes())
            if (q.funcao == 20)
                r.emplace_back(uint8_t(q.bytes[10]) << 8 | uint8_t(q.bytes[11]),
                               uint8_t(q.bytes[12]) << 8 | uint8_t(q.bytes[13]));
        return r;
    }
    // Registers asked by the last record read.
    static int TamanhoPedido(const Simulador& sim) {
        // The length field of the same request, bytes 14 and 15. The loop keeps overwriting, so
        // the last record read wins, and 0 means that no record was read.
        int r = 0;
        for (const auto& q : sim.Requisicoes())
            if (q.funcao == 20)
                r = uint8_t(q.bytes[14]) << 8 | uint8_t(q.bytes[15]);
        return r;
    }
    // Requests of a function (and register, in the traditional numbering, when given).
    static int Pedidos(const Simulador& sim, uint8_t funcao, int registro = 0) {
        // The log holds zero-based addresses, so 44101 becomes 4101 - 1 = 4100. The leading digit
        // that tells holding from input registers is lost in the modulo; the function code has to
        // make that distinction, 3 for 4xxxx and 4 for 3xxxx. A register of 0 counts the function
        // at any address.
        int n = 0;
        for (const auto& q : sim.Requisicoes())
            n += q.funcao == funcao && (registro == 0 || q.endereco == registro % 10000 - 1);
        return n;
    }

    QStringList ItensAreas() const {
        QStringList r;
        for (int i = 0; i < J()->ComboBoxAreas->count(); ++i)
            r << J()->ComboBoxAreas->itemText(i);
        return r;
    }

    // Shows the window as the main window's command does, without waiting (a window still
    // up from an earlier case is shown again).
    void Mostrar() {
        // Calling show() on a visible widget does nothing in Qt, so a window left up has to have
        // FormShow called directly to read the device again.
        if (J()->isVisible())
            J()->FormShow();
        else
            J()->show();
        // Delivers the events the showing has queued, so that the checks after Mostrar see the
        // window settled.
        QCoreApplication::processEvents();
    }

    QString pasta_export_;
};

// ---- Pure pieces -------------------------------------------------------------------------------

TEST(DownloadParticionada, RegistroEAnel) {
    // Pairs of channel count and registers per record. For 3 channels: 5 stamp bytes, 27 value
    // bytes and 1 checksum make 33, padded to 34, which is 17 registers. With no channels the
    // stamp and checksum alone give 6 bytes, or 3 registers.
    const std::pair<int, int> tamanhos[] = {{0, 3}, {1, 8}, {2, 12}, {3, 17}, {10, 48}, {12, 57}, {26, 120}};
    for (auto [canais, registros] : tamanhos)
        EXPECT_EQ(RegistrosRegistroParticionada(canais), registros) << canais;
    // The bytes under the checksum for two channels: 5 of stamp plus 18 of values. The checksum
    // byte itself and the padding do not count.
    EXPECT_EQ(CobertosRegistroParticionada(2), 23);
    // With 7 blocks the ring is 4, 5, 6 and back to 4. Blocks below 4 can be a starting point, so
    // 0 and 3 simply advance by one and enter the ring, but wrapping never returns to them.
    const std::pair<int, int> seguintes[] = {{4, 5}, {5, 6}, {6, 4}, {0, 1}, {3, 4}};
    for (auto [bloco, proximo] : seguintes)
        EXPECT_EQ(ProximoBlocoParticionada(bloco, 7), proximo) << bloco;
    EXPECT_EQ(ProximoBlocoParticionada(4, 3), 4);   // a ring of one block
}

// Checks the walk that turns "this many records come before the area" into a block and an index
// inside it. The block counts come from a callback, so no device is needed, and the order and
// number of the counts asked for can be compared exactly.
TEST(DownloadParticionada, Percurso) {
    struct Caso {
        const char* nome;
        int64_t anteriores;
        int primeiro, blocos;
        std::map<int, int32_t> contagens;
        int bloco, indice;
        int32_t erro;
        bool semRegistros;
        std::vector<int> lidos;   // blocks whose count was read
    };
    // In "dentro do terceiro" 12 records are to be passed: blocks 4 and 5 take 10, leaving 2, so
    // the area starts at index 2 of block 6. In "fim exato de bloco" nothing is left after block
    // 5, so the answer is block 6, index 0, and the count of block 6 is not read at all. With
    // nothing to pass, the first block is returned without any count read.
    const Caso casos[] = {
        {"nenhum antes", 0, 5, 8, {{5, 3}}, 5, 0, 0, false, {}},
        {"dentro do terceiro", 12, 4, 8, {{4, 5}, {5, 5}, {6, 6}}, 6, 2, 0, false, {4, 5, 6}},
        {"fim exato de bloco", 10, 4, 8, {{4, 5}, {5, 5}, {6, 6}}, 6, 0, 0, false, {4, 5}},
        {"volta ao 4", 12, 5, 7, {{5, 5}, {6, 5}, {4, 6}}, 4, 2, 0, false, {5, 6, 4}},
        {"bloco vazio pulado", 3, 4, 7, {{4, 2}, {5, 0}, {6, 4}}, 6, 1, 0, false, {4, 5, 6}},
        {"contagem falha", 3, 4, 7, {{4, 2}, {5, kSemResposta}}, 5, 0, kSemResposta, false, {4, 5}},
        {"anel vazio", 3, 2, 7, {}, 4, 0, 0, true, {2, 3, 4, 5, 6, 4, 5}},
        // A turn passes 8 of the 1000 records still to pass: counts that never add up.
        {"contagens que não fecham", 1000, 4, 7, {{4, 2}, {5, 1}}, 0, 0, 0, true, {4, 5, 6, 4, 5, 6, 4}},
        // A turn passing at least what is left goes on into the next one.
        {"a volta basta", 20, 4, 5, {{4, 3}}, 4, 2, 0, false, {4, 4, 4, 4, 4, 4, 4}},
        {"primeiro bloco fora do anel", 0, 190, 131, {{190, 5}}, 0, 0, 0, true, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        std::vector<int> lidos;
        // Notes each block asked for before answering, and answers 0 for a block missing from the
        // map. An empty block is therefore written either as a zero or by leaving it out.
        const PosicaoParticionada p = PercorrerParticionada(c.anteriores, c.primeiro, c.blocos, [&](int b) {
            lidos.push_back(b);
            const auto i = c.contagens.find(b);
            return i == c.contagens.end() ? 0 : i->second;
        });
        // After an error or a refused walk the position means nothing, so the block and index in
        // those rows of the table are not compared.
        if (c.erro == 0 && !c.semRegistros) {
            EXPECT_EQ(p.bloco, c.bloco);
            EXPECT_EQ(p.indice, c.indice);
        }
        EXPECT_EQ(p.erro, c.erro);
        EXPECT_EQ(p.semRegistros, c.semRegistros);
        // Each count costs one request to the device, so an extra entry here is extra traffic as
        // well as a wrong path. For the single-block ring with 3 records, 20 to pass takes seven
        // reads: six pass 18, and index 2 is in the seventh.
        EXPECT_EQ(lidos, c.lidos);
    }
}

TEST(DownloadParticionada, ItensDasAreas) {
    // The item texts are checked under a Brazilian locale to show that the count is written as
    // 1234, without the thousands separator that this locale would use.
    teste::LocaleFixo br(QLocale(QLocale::Portuguese, QLocale::Brazil));
    EXPECT_EQ(ItemAreaParticionada(1, 1234, DecodificarTag(Tag(0, {1, 2, 3}))),
              QStringLiteral("Área 1 - 1234 Blocos - TAG CT - 12300"));
    // Kinds 0, 1 and 2 have the texts CT, ET and EP. Any other kind tried here gives an empty
    // text, and the item keeps both spaces around it, hence the double space before the dash.
    EXPECT_EQ(ItemAreaParticionada(10, 0, DecodificarTag(Tag(3, {9}))),
              QStringLiteral("Área 10 - 0 Blocos - TAG  - 90000"));
    EXPECT_EQ(ItemAreaUnica(DecodificarTag(Tag(2, {4, 5}))), QStringLiteral("Área 1 TAG EP - 45000"));
    EXPECT_EQ(TextoTipoArea(1), QStringLiteral("ET"));
    EXPECT_EQ(TextoTipoArea(255), QString());
}

// ---- Showing and the area list -------------------------------------------------------------------

TEST_F(LerParticionada, ExibicaoCabecalhoTitulosEAreas) {
    teste::LocaleFixo br(QLocale(QLocale::Portuguese, QLocale::Brazil));
    Simulador& sim = Dispositivo161(true, {5, 0, 7});
    // Written after Dispositivo161, which has already given area 2 a TAG of its own. Kind 3 has no
    // text, so the list has to cope with a blank one.
    sim.DefinirHoldingBytes(kUnidade, 44001 + 3, Tag(3, {1, 2, 3}));   // area 2: kind 3
    NomesCanaisMM[1].Nome = QStringLiteral("U");
    NomesCanaisMM[2].Nome = QStringLiteral("I");
    FormMain->EditGravacao->setText(QStringLiteral("Circular"));
    // The test of LabelMA below depends on this: the storage mode field is shown in the main
    // window, and the reading window then shows its own label.
    FormMain->EditGravacao->show();
    Mostrar();
    EXPECT_EQ(dialogos_.Mostrados().size(), 0);
    EXPECT_EQ(J()->windowTitle(), QStringLiteral("Leitura Memória de Massa Particionada"));
    EXPECT_EQ(J()->EditNSerie->text(), QStringLiteral("0004323"));
    EXPECT_EQ(J()->EditEnd->text(), QStringLiteral("1"));
    EXPECT_EQ(J()->EditDescr->text(), QStringLiteral("Quadro"));
    EXPECT_EQ(J()->EditIA->text(), QStringLiteral("15"));
    EXPECT_EQ(J()->EditGravacao->text(), QStringLiteral("Circular"));
    EXPECT_FALSE(J()->LabelMA->isHidden());
    EXPECT_EQ(J()->EditPasta->text(), pasta_export_);
    EXPECT_TRUE(J()->Timer->isActive());
    EXPECT_EQ(J()->Timer->interval(), 5000);
    EXPECT_EQ(J()->StatusBar->Texto(0), QStringLiteral("STATUS:"));
    EXPECT_EQ(J()->StatusBar->Texto(1), QStringLiteral("Total:"));
    EXPECT_EQ(J()->StatusBar->Texto(2), principal::PainelStatus(1));

    QStringList titulos;
    for (int col = 0; col < Grade()->ColCount(); ++col)
        titulos << Grade()->Cells(col, 0);
    // Three fixed columns, three per channel and CS, so two named channels make 3 + 6 + 1 = 10
    // columns.
    EXPECT_EQ(titulos, (QStringList{"Bloco", "Data", "Hora", "U", "U Min.", "U Máx.", "I", "I Min.", "I Máx.", "CS"}));
    // The title row plus one blank row; the grid with no records is in this state throughout the
    // tests.
    EXPECT_EQ(Grade()->RowCount(), 2);
    EXPECT_EQ(Grade()->ColWidths(9), 80);

    const QStringList itens = ItensAreas();
    ASSERT_EQ(itens.size(), 10);
    EXPECT_EQ(itens[0], QStringLiteral("Área 1 - 5 Blocos - TAG CT - 10000"));
    EXPECT_EQ(itens[1], QStringLiteral("Área 2 - 0 Blocos - TAG  - 12300"));
    EXPECT_EQ(itens[9], QStringLiteral("Área 10 - 0 Blocos - TAG CT - A0000"));
    EXPECT_EQ(RegistrosPorArea[2], 7);
    EXPECT_EQ(J()->ComboBoxAreas->currentIndex(), 0);
    EXPECT_TRUE(J()->SpeedButtonLer->isEnabled());
    // Export stays off after a showing, because there is nothing read yet. A completed or stopped
    // download turns it on.
    EXPECT_FALSE(J()->SpeedButtonLerGravar->isEnabled());
    EXPECT_TRUE(J()->SpeedButtonApagar->isEnabled());
    EXPECT_FALSE(J()->SpeedButtonParar->isEnabled());
    // An empty area turns "Ler Memória" off, one with records on again.
    J()->ComboBoxAreas->setCurrentIndex(1);
    EXPECT_FALSE(J()->SpeedButtonLer->isEnabled());
    J()->ComboBoxAreas->setCurrentIndex(2);
    EXPECT_TRUE(J()->SpeedButtonLer->isEnabled());

    // A gap in the named slots: slot 3's titles stay in columns 9 to 11.
    NomesCanaisMM[2].Nome.clear();
    // The number of columns follows the highest named slot, not how many are named: slot 3 gives 3
    // + 9 + 1 = 13 columns, and the columns of the unnamed slot 2, from 6 to 8, stay with blank
    // titles. Otherwise the titles would slide over the values of another channel.
    NomesCanaisMM[3].Nome = QStringLiteral("P");
    J()->FormShow();
    EXPECT_EQ(Grade()->ColCount(), 13);
    EXPECT_EQ(Grade()->Cells(6, 0), QString());
    EXPECT_EQ(Grade()->Cells(9, 0), QStringLiteral("P"));
    EXPECT_EQ(Grade()->Cells(11, 0), QStringLiteral("P Máx."));
    EXPECT_EQ(Grade()->Cells(12, 0), QStringLiteral("CS"));
}

TEST_F(LerParticionada, UmaAreaSoContaOTotal) {
    Simulador& sim = Dispositivo161(false);
    // The total is above 65535 on purpose: it does not fit one register, so a count cut to 16 bits
    // would show up in RegistrosPorArea[0].
    sim.DefinirInputBytes(kUnidade, 33931, Controle(8, 2, 0x00012345, 4));
    sim.DefinirHoldingBytes(kUnidade, 44001, Tag(1, {4, 5}));
    for (int a = 1; a < 10; ++a)
        RegistrosPorArea[a] = 70 + a;
    Mostrar();
    EXPECT_EQ(ItensAreas(), QStringList{QStringLiteral("Área 1 TAG ET - 45000")});
    EXPECT_EQ(RegistrosPorArea[0], 0x12345);
    for (int a = 1; a < 10; ++a)
        EXPECT_EQ(RegistrosPorArea[a], 70 + a) << a;
    // The per-area counts are not even asked for: with one area the count comes from the control
    // block.
    EXPECT_EQ(Pedidos(sim, 4, 39201), 0);
    EXPECT_TRUE(J()->SpeedButtonLer->isEnabled());

    // TAG kind 3: no kind text.
    sim.DefinirHoldingBytes(kUnidade, 44001, Tag(3, {7}));
    J()->CarregarAreas();
    EXPECT_EQ(ItensAreas(), QStringList{QStringLiteral("Área 1 TAG  - 70000")});
}

TEST_F(LerParticionada, AreasVaziasEFalhasDaLista) {
    Simulador& sim = Dispositivo161(true, {});
    Mostrar();
    EXPECT_EQ(ItensAreas().size(), 10);
    EXPECT_FALSE(J()->SpeedButtonLer->isEnabled());
    J()->ComboBoxAreas->setCurrentIndex(4);
    EXPECT_FALSE(J()->SpeedButtonLer->isEnabled());

    // 44101 unreadable: the firmware message, the list keeps its items.
    sim.DefinirFalhaNoEndereco(Falha::Excecao, 2, -1, 3, 44101);
    dialogos_.EsperarMensagem(plataforma::BotaoOk,
                              QStringLiteral("Não é posível ler a memória deste equipamento, atualize a versão de "
                                             "firmware!"));
    EXPECT_FALSE(J()->CarregarAreas());
    EXPECT_EQ(dialogos_.Pendentes(), 0);
    EXPECT_EQ(dialogos_.Mostrados().value(0).titulo, QStringLiteral("Aviso"));
    EXPECT_EQ(dialogos_.Mostrados().value(0).icone, plataforma::Icone::Aviso);
    EXPECT_EQ(dialogos_.Bips(), 1);
    EXPECT_EQ(ItensAreas().size(), 10);

    // The TAGs unreadable, of the areas or of the one area of a memory not partitioned: the
    // request's message, every button off, an empty list.
    sim.DefinirInput(kUnidade, 39201, 3);
    sim.DefinirInputBytes(kUnidade, 33931, Controle(8, 2, 5, 4));
    for (const bool particionada : {true, false}) {
        SCOPED_TRACE(particionada);
        // The fault from the previous step has to go before Mostrar, which needs a full successful
        // load. LimparEntreCasos then empties the dialogs, so that the message awaited is the one
        // from the failed reload.
        sim.LimparFalha();
        sim.DefinirHolding(kUnidade, 44101, particionada ? 1 : 0);
        Mostrar();
        ASSERT_TRUE(J()->SpeedButtonLer->isEnabled());
        LimparEntreCasos({&sim});
        sim.DefinirFalhaNoEndereco(Falha::Excecao, 2, -1, 3, 44001);
        dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("ILEGAL_DATA_ADDRESS"));
        EXPECT_FALSE(J()->CarregarAreas());
        EXPECT_EQ(dialogos_.Pendentes(), 0);
        EXPECT_TRUE(ItensAreas().isEmpty());
        EXPECT_FALSE(J()->SpeedButtonLer->isEnabled());
        EXPECT_FALSE(J()->SpeedButtonApagar->isEnabled());
    }
}

TEST_F(LerParticionada, IntervaloIlegivelParaAExibicao) {
    Simulador& sim = Dispositivo161(true, {3});
    // The interval at 42101 is read before the areas. When it fails, the showing stops there:
    // 44101 is never asked for, the list stays empty and the window remains open.
    sim.DefinirFalhaNoEndereco(Falha::Excecao, 2, -1, 3, 42101);
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("ILEGAL_DATA_ADDRESS"));
    Mostrar();
    EXPECT_EQ(dialogos_.Pendentes(), 0);
    EXPECT_EQ(Pedidos(sim, 3, 44101), 0);
    EXPECT_TRUE(J()->isVisible());
    EXPECT_TRUE(ItensAreas().isEmpty());
}

TEST_F(LerParticionada, SemPastaDeExportacaoFechaAntesDeLer) {
    Simulador& sim = Dispositivo161(true, {3});
    Memoria(sim, 8, 4, 1, {{4, 3}});
    DiretorioExportacao.clear();
    // Set to the opposite of what closing leaves behind, so that the 1 checked below must come
    // from the window closing itself.
    EstadoLeitura = 0;
    dialogos_.EsperarMensagem(plataforma::BotaoOk,
                              QStringLiteral("Entre com a senha de administrador e configure o diretório onde "
                                             "arquivos exportados da memória de massa ficarão salvos no menu "
                                             "Sistema->Criptografia de Arquivos"));
    Mostrar();
    EXPECT_EQ(dialogos_.Pendentes(), 0);
    EXPECT_EQ(dialogos_.Mostrados().value(0).titulo, QStringLiteral("Atenção"));
    EXPECT_FALSE(J()->isVisible());
    EXPECT_FALSE(J()->Timer->isActive());
    EXPECT_EQ(EstadoLeitura, 1);
    // The folder is checked before the memory is touched: neither the control block nor any record
    // is requested.
    EXPECT_EQ(Pedidos(sim, 4, 33931) + Pedidos(sim, 20), 0);
    EXPECT_TRUE(J()->EditPasta->text().isEmpty());
}

// ---- Status poll, erase, start and stop --------------------------------------------------------

TEST_F(LerParticionada, BotaoIniciarPararSegueOModo) {
    // One row per storage mode in 44102 and storage state in 39302. In mode 2 the button is
    // enabled and its caption follows the state. In modes 0 and 1 the button is greyed and keeps
    // the caption it had, which is why a marker caption is set before the poll.
    struct Caso {
        const char* nome;
        int modo;
        uint16_t armazenamento;
        bool habilitado;
        const char* legenda;
        int coil;   // 0: none
    };
    const Caso casos[] = {
        {"manual, parado", 2, 0, true, "Iniciar armazenamento", 81},
        {"manual, gravando", 2, 1, true, "Parar armazenamento da área", 82},
        {"instantâneo", 0, 0, false, "legenda anterior", 81},
        {"horário", 1, 1, false, "legenda anterior", 82},
    };
    Simulador& sim = Dispositivo161(true, {3});
    Mostrar();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        LimparEntreCasos({&sim});
        sim.DefinirHolding(kUnidade, 44102, uint16_t(c.modo));
        sim.DefinirInput(kUnidade, 39302, c.armazenamento);
        J()->SpeedButtonStartStop->setText(QStringLiteral("legenda anterior"));
        J()->TimerTimer();
        EXPECT_EQ(J()->SpeedButtonStartStop->isEnabled(), c.habilitado);
        EXPECT_EQ(J()->SpeedButtonStartStop->text(), QString::fromUtf8(c.legenda));
        // Called directly, so it runs even where the button is greyed. The coil depends on the
        // storage state alone: 81 starts when it is 0 and 82 stops when it is 1, whatever the
        // mode.
        J()->SpeedButtonStartStopClick();
        EXPECT_EQ(Coils(sim), QList<int>{c.coil});
        EXPECT_TRUE(dialogos_.Mostrados().isEmpty());
    }

    // The storage state unreadable: the message, the caption kept and no coil.
    LimparEntreCasos({&sim});
    sim.DefinirHolding(kUnidade, 44102, 2);
    // Both the poll and the click read the state at 39302, so each shows the error once, and two
    // messages are queued for the two calls. With the state unknown no coil may be written, since
    // the choice between start and stop would be a guess.
    sim.DefinirFalhaNoEndereco(Falha::Excecao, 2, -1, 4, 39302);
    J()->SpeedButtonStartStop->setText(QStringLiteral("legenda anterior"));
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Erro de leitura do status da MM"));
    J()->TimerTimer();
    EXPECT_EQ(J()->SpeedButtonStartStop->text(), QStringLiteral("legenda anterior"));
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Erro de leitura do status da MM"));
    J()->SpeedButtonStartStopClick();
    EXPECT_EQ(dialogos_.Pendentes(), 0);
    EXPECT_EQ(dialogos_.Mostrados().value(0).icone, plataforma::Icone::Erro);
    EXPECT_TRUE(Coils(sim).isEmpty());

    // The coil refused.
    LimparEntreCasos({&sim});
    sim.DefinirInput(kUnidade, 39302, 0);
    // Function 5 is Write Single Coil. Here the state reads as 0, so the start coil is the one
    // refused.
    sim.DefinirFalhaNoEndereco(Falha::Excecao, 4, -1, 5, 81);
    dialogos_.EsperarMensagem(plataforma::BotaoOk, kFalhaComando);
    J()->SpeedButtonStartStopClick();
    EXPECT_EQ(dialogos_.Pendentes(), 0);
    EXPECT_EQ(dialogos_.Mostrados().value(0).icone, plataforma::Icone::Erro);
}

// The status text comes from 39303, and 39301 gives the area being recorded. Status 3 adds the
// area number when it is not zero and otherwise ends in a trailing space. A status outside the
// known ones, 4 here, leaves the text as it was.
TEST_F(LerParticionada, StatusDaMemoria) {
    struct Caso {
        uint16_t status;
        uint16_t area;
        const char* texto;
    };
    const Caso casos[] = {
        {0, 0, "Erro"},       {1, 0, "Parada"},    {2, 0, "Sincronizando"},
        {3, 0, "Gravando "},  {3, 4, "Gravando Área 4"}, {4, 4, "anterior"},
    };
    Simulador& sim = Dispositivo161(true, {3});
    Mostrar();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.status * 100 + c.area);
        sim.DefinirInput(kUnidade, 39303, c.status);
        sim.DefinirInput(kUnidade, 39301, c.area);
        J()->EditStatusMM->setText(QStringLiteral("anterior"));
        J()->TimerTimer();
        EXPECT_EQ(J()->EditStatusMM->text(), QString::fromUtf8(c.texto));
    }
    // No poll while hidden.
    J()->hide();
    // The request log is cleared after hiding, so the zero below shows that a tick on a hidden
    // window sends nothing to the device.
    sim.LimparRequisicoes();
    J()->TimerTimer();
    EXPECT_EQ(sim.QuantidadeRequisicoes(), 0);
}

TEST_F(LerParticionada, ApagarRecarregaAsAreas) {
    Simulador& sim = Dispositivo161(true, {3, 4});
    Memoria(sim, 8, 4, 2, {{4, 3}});
    Mostrar();
    // A full download first, so that the grid, the total and the export button hold something that
    // the erase must clear: three records make four rows with the titles.
    dialogos_.EsperarMensagem(plataforma::BotaoOk, kConcluida);
    J()->SpeedButtonLerClick();
    ASSERT_EQ(Grade()->RowCount(), 4);
    ASSERT_TRUE(J()->SpeedButtonLerGravar->isEnabled());
    // Moves away from the first area so that the check for index 0 after the erase shows that the
    // selection was really reset.
    J()->ComboBoxAreas->setCurrentIndex(1);
    sim.LimparRequisicoes();
    dialogos_.Limpar();
    // From the device's pause until the areas are read again the window is greyed with the wait
    // cursor on. Meanwhile area 2 records again.
    bool ocupadaNaPausa = false;
    bool ocupadaNaRecarga = false;
    // The window pauses 1000 ms after the erase. The record counts change inside that pause, so
    // the list shows area 2 with one record only if the areas are read after it; other pauses are
    // ignored.
    plataforma::ObservarPausas([&](int ms) {
        if (ms != 1000)
            return;
        ocupadaNaPausa = !J()->isEnabled() && dialogos_.CursorEsperaLigado();
        sim.DefinirInput(kUnidade, 39201, 0);
        sim.DefinirInput(kUnidade, 39202, 1);
    });
    // Holds back one reply to the read of 44101, which freezes the reload half way. The condition
    // below sees the request arrive, samples the window while it is still waiting and then
    // releases the reply; without the release the read would run into its failure path.
    sim.DefinirFalhaNoEndereco(Falha::Reter, 0, 1, 3, 44101);
    teste::Quando([&sim] { return Pedidos(sim, 3, 44101) > 0; },
                  [&] {
                      ocupadaNaRecarga = !J()->isEnabled() && dialogos_.CursorEsperaLigado();
                      sim.LiberarRetida();
                  });
    dialogos_.EsperarMensagem(plataforma::BotaoSim, QStringLiteral("Está certo de que deseja apagar toda a memória de massa?"));
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Memória apagada com sucesso!"));
    J()->SpeedButtonApagarClick();
    // The observer captures locals of this test by reference, so it is removed as soon as the
    // erase is over, and it must not fire in the later erases.
    plataforma::ObservarPausas({});
    EXPECT_EQ(dialogos_.Pendentes(), 0);
    EXPECT_EQ(dialogos_.Mostrados().size(), 2);   // a memory with records is not said empty
    EXPECT_EQ(dialogos_.Mostrados().value(0).botoes, plataforma::BotaoSim | plataforma::BotaoNao);
    EXPECT_TRUE(ocupadaNaPausa);
    EXPECT_TRUE(ocupadaNaRecarga);
    EXPECT_TRUE(J()->isEnabled());
    EXPECT_FALSE(dialogos_.CursorEsperaLigado());
    EXPECT_EQ(Coils(sim), QList<int>{80});
    EXPECT_EQ(Pedidos(sim, 3, 44101), 1);
    EXPECT_EQ(J()->ComboBoxAreas->currentIndex(), 0);
    EXPECT_TRUE(ItensAreas()[0].startsWith(QStringLiteral("Área 1 - 0 Blocos")));
    EXPECT_TRUE(ItensAreas()[1].startsWith(QStringLiteral("Área 2 - 1 Blocos")));
    EXPECT_FALSE(J()->SpeedButtonLer->isEnabled());
    // The erased records left the grid (its titles stay), the total with them; nothing to export.
    EXPECT_EQ(Grade()->RowCount(), 2);
    QStringList linha1;
    for (int c = 0; c < Grade()->ColCount(); ++c)
        linha1 << Grade()->Cells(c, 1);
    EXPECT_TRUE(linha1.join(QString()).isEmpty()) << qPrintable(linha1.join(QLatin1Char('|')));
    EXPECT_EQ(Grade()->Cells(0, 0), QStringLiteral("Bloco"));
    EXPECT_EQ(J()->StatusBar->Texto(1), QStringLiteral("Total: 0"));
    EXPECT_FALSE(J()->SpeedButtonLerGravar->isEnabled());

    // Every area empty: the operator is told at once, as a download of the area would tell.
    sim.LimparRequisicoes();
    // Area 1 is already at zero from the pause above, so this empties the whole memory and brings
    // the third dialog.
    sim.DefinirInput(kUnidade, 39202, 0);
    dialogos_.Limpar();
    dialogos_.EsperarMensagem(plataforma::BotaoSim);
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Memória apagada com sucesso!"));
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Memória de massa vazia!\n\nAguarde intervalo de armazenamento."));
    const int bips = dialogos_.Bips();
    J()->SpeedButtonApagarClick();
    EXPECT_EQ(dialogos_.Pendentes(), 0);
    EXPECT_EQ(dialogos_.Mostrados().value(2).icone, plataforma::Icone::Informacao);
    EXPECT_EQ(dialogos_.Bips(), bips + 1);
    EXPECT_FALSE(J()->SpeedButtonLer->isEnabled());
    EXPECT_FALSE(dialogos_.CursorEsperaLigado());

    // "No": nothing sent. Refused: the failure message, no reload.
    LimparEntreCasos({&sim});
    dialogos_.EsperarMensagem(plataforma::BotaoNao);
    J()->SpeedButtonApagarClick();
    EXPECT_TRUE(Coils(sim).isEmpty());
    LimparEntreCasos({&sim});
    sim.DefinirFalhaNoEndereco(Falha::Excecao, 4, -1, 5, 80);
    dialogos_.EsperarMensagem(plataforma::BotaoSim);
    dialogos_.EsperarMensagem(plataforma::BotaoOk, kFalhaComando);
    J()->SpeedButtonApagarClick();
    EXPECT_EQ(dialogos_.Pendentes(), 0);
    EXPECT_EQ(dialogos_.Mostrados().value(1).icone, plataforma::Icone::Erro);
    EXPECT_EQ(dialogos_.Bips(), 1);
    // A refused erase leaves the memory as it was, so there is no reason to load the areas again,
    // and 44101 is not read.
    EXPECT_EQ(Pedidos(sim, 3, 44101), 0);

    // The erase taken, the areas unreadable afterwards: the list of the erased areas goes all
    // the same, nothing is offered for reading, and the operator is told the areas could not
    // be read (never the firmware advice of the showing). The device going away comes last.
    struct Falhou {
        const char* nome;
        std::function<void()> falha;   // armed as the device's pause starts
        const char* mensagem;
    };
    const Falhou falhas[] = {
        {"partição recusada", [&sim] { sim.DefinirFalhaNoEndereco(Falha::Excecao, 2, -1, 3, 44101); },
         "Erro ao ler as áreas da memória de massa!"},
        // The request layer takes an exception to an input-register read for no valid reply.
        {"contagens recusadas", [&sim] { sim.DefinirFalhaNoEndereco(Falha::Excecao, 2, -1, 4, 39201); },
         "Não foi possível comunicar com o medidor!"},
        {"TAGs recusadas", [&sim] { sim.DefinirFalhaNoEndereco(Falha::Excecao, 2, -1, 3, 44001); },
         "Erro ao ler as áreas da memória de massa!"},
        {"medidor que some", [&sim] { sim.Parar(); }, "Não foi possível comunicar com o medidor!"},
    };
    for (const Falhou& f : falhas) {
        SCOPED_TRACE(f.nome);
        sim.LimparFalha();
        sim.DefinirInput(kUnidade, 39201, 3);
        sim.DefinirInput(kUnidade, 39202, 2);
        Mostrar();
        // The first 17 characters are exactly "Área 1 - 3 Blocos", which leaves the TAG out of the
        // comparison.
        ASSERT_EQ(ItensAreas().value(0).left(17), QStringLiteral("Área 1 - 3 Blocos"));
        ASSERT_TRUE(J()->SpeedButtonLer->isEnabled());
        LimparEntreCasos({&sim});
        plataforma::ObservarPausas([&](int ms) {
            if (ms == 1000)
                f.falha();
        });
        dialogos_.EsperarMensagem(plataforma::BotaoSim);
        dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Memória apagada com sucesso!"));
        dialogos_.EsperarMensagem(plataforma::BotaoOk, QString::fromUtf8(f.mensagem));
        J()->SpeedButtonApagarClick();
        plataforma::ObservarPausas({});
        EXPECT_EQ(dialogos_.Pendentes(), 0);
        EXPECT_EQ(dialogos_.Mostrados().size(), 3) << qPrintable(dialogos_.TextosMensagens().join(QLatin1Char('|')));
        EXPECT_EQ(dialogos_.Mostrados().value(2).icone, plataforma::Icone::Erro);
        EXPECT_TRUE(ItensAreas().isEmpty()) << qPrintable(ItensAreas().join(QLatin1Char('|')));
        // The counts go together with the list: old counts left in this global could enable
        // reading or place an area wrongly after the memory has been erased.
        EXPECT_TRUE(std::all_of(std::begin(RegistrosPorArea), std::end(RegistrosPorArea), [](int32_t n) { return n == 0; }));
        EXPECT_FALSE(J()->SpeedButtonLer->isEnabled());
        EXPECT_FALSE(J()->SpeedButtonLerGravar->isEnabled());
        EXPECT_EQ(Grade()->RowCount(), 2);
        EXPECT_EQ(J()->StatusBar->Texto(1), QStringLiteral("Total: 0"));
        EXPECT_TRUE(J()->isEnabled());
        EXPECT_FALSE(dialogos_.CursorEsperaLigado());
    }
}

// The erase taken and the reload after it refused or cut off: while the device still fails,
// the status poll reads nothing else and "Apagar" stays grey; the first status read that
// succeeds reads the areas again, offers the erase again and, with every area empty, says so.
// The reload is made once: the next ticks read only the status.
TEST_F(LerParticionada, RecargaFalhaDepoisDeApagarVoltaNoProximoStatus) {
    // Each row gives a failure, whether the status can still be read during it, and what the
    // device holds when it comes back. A refused partition flag leaves the status readable, so the
    // poll does try the reload; a dropped connection stops it at the status.
    struct Caso {
        const char* nome;
        std::function<void(Simulador&)> falha;   // armed as the device's pause starts
        bool statusLido;                         // the status read itself succeeds meanwhile
        QList<uint16_t> depois;                  // the areas' records once the device is back
        QStringList itens;                       // the first two areas then
        bool ler;                                // "Ler Memória" then
        bool vazia;                              // "Memória de massa vazia!" then
    };
    const Caso casos[] = {
        {"partição recusada, áreas com registros",
         [](Simulador& sim) { sim.DefinirFalhaNoEndereco(Falha::Excecao, 2, -1, 3, 44101); }, true, {0, 2},
         {QStringLiteral("Área 1 - 0 Blocos"), QStringLiteral("Área 2 - 2 Blocos")}, false, false},
        {"conexão derrubada, áreas com registros", [](Simulador& sim) { sim.DefinirFalha(Falha::Derrubar); }, false,
         {2, 0}, {QStringLiteral("Área 1 - 2 Blocos"), QStringLiteral("Área 2 - 0 Blocos")}, true, false},
        {"conexão derrubada, memória vazia", [](Simulador& sim) { sim.DefinirFalha(Falha::Derrubar); }, false,
         {0, 0}, {QStringLiteral("Área 1 - 0 Blocos"), QStringLiteral("Área 2 - 0 Blocos")}, false, true},
    };
    // One simulator serves all the rows, so each one starts by lifting the fault and writing the
    // counts again.
    Simulador& sim = Dispositivo161(true);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        sim.LimparFalha();
        sim.DefinirInput(kUnidade, 39201, 3);
        sim.DefinirInput(kUnidade, 39202, 4);
        Mostrar();
        ASSERT_EQ(ItensAreas().value(0).left(17), QStringLiteral("Área 1 - 3 Blocos"));
        ASSERT_TRUE(J()->SpeedButtonApagar->isEnabled());
        LimparEntreCasos({&sim});
        plataforma::ObservarPausas([&](int ms) {
            if (ms == 1000)
                c.falha(sim);
        });
        dialogos_.EsperarMensagem(plataforma::BotaoSim);
        dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Memória apagada com sucesso!"));
        // No text is given, since the message depends on the kind of failure. That a message
        // appears at all is what matters here.
        dialogos_.EsperarMensagem(plataforma::BotaoOk);   // why the areas are not shown
        J()->SpeedButtonApagarClick();
        plataforma::ObservarPausas({});
        ASSERT_EQ(dialogos_.Pendentes(), 0);
        ASSERT_TRUE(ItensAreas().isEmpty());
        ASSERT_FALSE(J()->SpeedButtonApagar->isEnabled());

        // Still failing: a tick says nothing more and leaves the areas as they are.
        sim.DefinirInput(kUnidade, 39201, c.depois.value(0));
        sim.DefinirInput(kUnidade, 39202, c.depois.value(1));
        sim.LimparRequisicoes();
        // The erase has already explained the failure, so a poll that fails again must stay
        // silent; otherwise a dialog would come up every five seconds.
        const qsizetype mostrados = dialogos_.Mostrados().size();
        J()->TimerTimer();
        EXPECT_EQ(dialogos_.Mostrados().size(), mostrados)
            << qPrintable(dialogos_.TextosMensagens().join(QLatin1Char('|')));
        EXPECT_EQ(Pedidos(sim, 4, 39201), 0);
        // The request is logged even when the device refuses it. It shows that the poll attempted
        // the reload where the status was readable, and did not get that far where the connection
        // was dropped.
        EXPECT_EQ(Pedidos(sim, 3, 44101) > 0, c.statusLido);
        EXPECT_TRUE(ItensAreas().isEmpty());
        EXPECT_FALSE(J()->SpeedButtonApagar->isEnabled());

        // Back: the next tick reads the areas again.
        sim.LimparFalha();
        sim.LimparRequisicoes();
        if (c.vazia)
            dialogos_.EsperarMensagem(plataforma::BotaoOk, kMassaVaziaParticionada);
        // The same tick that reads the status successfully also reloads the areas, with one read
        // of the partition flag and one of the counts.
        J()->TimerTimer();
        EXPECT_EQ(dialogos_.Pendentes(), 0);
        EXPECT_EQ(Pedidos(sim, 3, 44101), 1);
        EXPECT_EQ(Pedidos(sim, 4, 39201), 1);
        QStringList itens;
        for (const QString& i : ItensAreas().mid(0, 2))
            itens << i.left(17);
        EXPECT_EQ(itens, c.itens);
        EXPECT_TRUE(J()->SpeedButtonApagar->isEnabled());
        // The first area is selected after the reload, so this follows area 1: off with {0, 2}, on
        // with {2, 0}.
        EXPECT_EQ(J()->SpeedButtonLer->isEnabled(), c.ler);
        EXPECT_FALSE(J()->SpeedButtonLerGravar->isEnabled());
        EXPECT_FALSE(dialogos_.CursorEsperaLigado());

        // Once read, the areas are not read again by the poll.
        sim.LimparRequisicoes();
        // A second tick shows that the pending reload was cleared: the status at 39303 is read
        // once and the areas are left alone.
        J()->TimerTimer();
        EXPECT_EQ(Pedidos(sim, 3, 44101), 0);
        EXPECT_EQ(Pedidos(sim, 4, 39303), 1);
        LimparEntreCasos({&sim});
    }
}

TEST_F(LerParticionada, AcessoRestritoNaoEscreveCoil) {
    Simulador& sim = Dispositivo161(true, {3});
    sim.DefinirHolding(kUnidade, 44102, 2);
    Mostrar();
    // Set after the showing, so the restriction is tested on the buttons themselves. The handlers
    // must return without a coil and without a dialog, in either direction of start and stop.
    AcessoRestrito = 1;
    sim.LimparRequisicoes();
    J()->SpeedButtonApagarClick();
    J()->SpeedButtonStartStopClick();
    sim.DefinirInput(kUnidade, 39302, 1);
    J()->SpeedButtonStartStopClick();
    EXPECT_EQ(Pedidos(sim, 5), 0);
    EXPECT_TRUE(dialogos_.Mostrados().isEmpty());
}

TEST_F(LerParticionada, AnalisadorEPasta) {
    Dispositivo161(true, {3});
    Mostrar();
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("O programa analisador não está disponível neste sistema."));
    J()->SpeedButton1Click();
    EXPECT_EQ(dialogos_.Pendentes(), 0);

    Abertura abertura;
    // Catches file addresses inside Qt, so that no file manager opens on the machine running the
    // tests.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &abertura, "Abrir");
    J()->ButtonAbrirPastaClick();
    // A folder that does not exist. The second click must open nothing, so the list below still
    // holds one address.
    J()->EditPasta->setText(Caminho(QStringLiteral("nao-existe")));
    J()->ButtonAbrirPastaClick();
    // Removed before `abertura` goes out of scope, as Qt would otherwise keep a handler that
    // points to a destroyed object.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    EXPECT_EQ(abertura.abertos, QList<QUrl>{QUrl::fromLocalFile(pasta_export_)});
}

TEST_F(LerParticionada, FecharVoltaAJanelaPrincipal) {
    Dispositivo161(true, {3});
    Cadastrar({9999, QStringLiteral("127.0.0.3"), 161, 49, 10, kUnidade, QStringLiteral("Outro")});
    Mostrar();
    // Moves the current row of the device table to another meter. Closing the window must bring it
    // back to the meter the window was opened for, series 4323.
    ASSERT_TRUE(cadastro::LocalizarSerie(Medidor(), 9999));
    EstadoLeitura = 0;
    J()->SpeedButtonFecharClick();
    EXPECT_FALSE(J()->isVisible());
    EXPECT_FALSE(J()->Timer->isActive());
    EXPECT_EQ(EstadoLeitura, 1);
    EXPECT_EQ(cadastro::LerLinha(Medidor()).NSerie, 4323);
    EXPECT_TRUE(principal::Visivel());
}

// ---- Download ------------------------------------------------------------------------------------

TEST_F(LerParticionada, PercorreAteAAreaELeSoOsSeusRegistros) {
    // The device has areas of 5, 7 and 4 records and the third is read, so 12 records come before
    // it. In the last row block 4 holds 13: its record 12 belongs to the area, block 5 gives one
    // more, the empty block 6 is passed over and block 7 gives the last two.
    struct Caso {
        const char* nome;
        int blocos, primeiro;
        std::map<int, int> contagens;
        Lista lidos;
    };
    const Caso casos[] = {
        {"no terceiro bloco", 8, 4, {{4, 5}, {5, 5}, {6, 6}}, {{6, 2}, {6, 3}, {6, 4}, {6, 5}}},
        {"depois do último vem o 4", 7, 5, {{5, 5}, {6, 5}, {4, 6}}, {{4, 2}, {4, 3}, {4, 4}, {4, 5}}},
        {"começa no início do bloco", 8, 4, {{4, 6}, {5, 6}, {6, 4}}, {{6, 0}, {6, 1}, {6, 2}, {6, 3}}},
        {"atravessa blocos e o vazio", 8, 4, {{4, 13}, {5, 1}, {6, 0}, {7, 2}}, {{4, 12}, {5, 0}, {7, 0}, {7, 1}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Simulador& sim = Dispositivo161(true, {5, 7, 4});
        Memoria(sim, c.blocos, c.primeiro, 2, c.contagens);
        Mostrar();
        J()->ComboBoxAreas->setCurrentIndex(2);
        sim.LimparRequisicoes();
        dialogos_.EsperarMensagem(plataforma::BotaoOk, kConcluida);
        J()->SpeedButtonLerClick();
        EXPECT_EQ(dialogos_.Pendentes(), 0);
        EXPECT_EQ(Lidos(sim), c.lidos);
        ASSERT_EQ(Grade()->RowCount(), 5);
        for (int linha = 1; linha <= 4; ++linha) {
            // The first column counts the records of the area from 1; it is not the block number
            // in the device, in spite of its title.
            EXPECT_EQ(Grade()->Cells(0, linha), QString::number(linha));
            EXPECT_EQ(Cs(linha), QStringLiteral("OK"));
        }
        // The text of the selected item is kept in a global, from which the export later proposes
        // its file name.
        EXPECT_EQ(NomeArquivoArea, ItensAreas()[2]);
        EXPECT_EQ(J()->ComboBoxAreas->currentIndex(), 2);   // kept across the refresh
        EXPECT_EQ(J()->StatusBar->Texto(0), QStringLiteral("STATUS: Memória OK"));
        // The panel shows the whole memory, 5 + 7 + 4 = 16 records, while the gauge just below
        // runs over the 4 of the area.
        EXPECT_EQ(J()->StatusBar->Texto(1), QStringLiteral("Total: 16"));
        EXPECT_EQ(J()->StatusBar->GaugeProgresso(), 4);
        EXPECT_FALSE(J()->StatusBar->GaugeNaTela());
        EXPECT_TRUE(J()->StatusBar->LedVermelhoAceso());
        EXPECT_TRUE(J()->SpeedButtonLer->isEnabled());
        EXPECT_TRUE(J()->SpeedButtonLerGravar->isEnabled());
        EXPECT_TRUE(J()->SpeedButtonApagar->isEnabled());
        EXPECT_FALSE(J()->SpeedButtonParar->isEnabled());
        EXPECT_FALSE(dialogos_.CursorEsperaLigado());
        EXPECT_EQ(dialogos_.Bips(), 1);
        EXPECT_EQ(EstadoLeitura, 0);
        LimparEntreCasos({&sim}, kFecharSocket | kEsvaziarCadastro);
        // Each row needs a new device, since counts and records of the previous one would
        // otherwise remain in its blocks. `sim` must not be used after this.
        simuladores_.clear();
    }
}

TEST_F(LerParticionada, CanaisColunasEEscala) {
    teste::LocaleFixo br(QLocale(QLocale::Portuguese, QLocale::Brazil));
    // The number of columns and the size of the request are checked apart. With 12 channels each
    // record is 5 + 108 + 1 = 114 bytes, or 57 registers, yet the grid stops at the ten slots: 3 +
    // 30 + 1 = 34 columns. Without any name, one channel still gets its three columns.
    struct Caso {
        const char* nome;
        int canais;
        int nomeados;   // named slots 1..k
        int registros;  // registers asked per record
        int colunas;
    };
    const Caso casos[] = {
        {"n = 1", 1, 1, 8, 7},
        {"n = 1 sem nomes", 1, 0, 8, 7},
        {"n = 12", 12, 10, 57, 34},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        for (int n = 1; n <= 10; ++n)
            NomesCanaisMM[n].Nome = n <= c.nomeados ? QStringLiteral("C%1").arg(n) : QString();
        Simulador& sim = Dispositivo161(true, {1});
        Memoria(sim, 8, 4, c.canais, {{4, 1}});
        std::vector<float> valores(size_t(3 * c.canais), 2.5f);
        valores[0] = 1234.0f;
        // Replaces the record that Memoria wrote for the same position, so it has to come after
        // it.
        sim.DefinirRegistroInteiro(kUnidade, 4, 0, Registro(c.canais, valores));
        // The scale applies to the three numbers of channel 1: 1234 shows as 12,340 and 2.5 as
        // 0,025. The other channels keep the code 0xFFFF and show 2,500 unscaled.
        sim.DefinirHolding(kUnidade, 42102, 3000);   // channel 1: × 0.01
        Mostrar();
        sim.LimparRequisicoes();
        dialogos_.EsperarMensagem(plataforma::BotaoOk, kConcluida);
        J()->SpeedButtonLerClick();
        EXPECT_EQ(dialogos_.Pendentes(), 0);
        EXPECT_EQ(TamanhoPedido(sim), c.registros);
        ASSERT_EQ(Grade()->ColCount(), c.colunas);
        EXPECT_EQ(Grade()->Cells(c.colunas - 1, 0), QStringLiteral("CS"));
        EXPECT_EQ(Cs(1), QStringLiteral("OK"));
        EXPECT_EQ(Grade()->Cells(1, 1), QStringLiteral("31/12/24"));
        EXPECT_EQ(Grade()->Cells(2, 1), QStringLiteral("12:45:30"));
        EXPECT_EQ(Grade()->Cells(3, 1), QStringLiteral("12,340"));
        EXPECT_EQ(Grade()->Cells(4, 1), QStringLiteral("0,025"));   // channel 1's minimum, scaled too
        // Starts at channel 2. With a single channel the last column is 6, so the loop does not
        // run.
        for (int col = 6; col < c.colunas - 1; ++col)
            EXPECT_EQ(Grade()->Cells(col, 1), QStringLiteral("2,500")) << col;
        LimparEntreCasos({&sim}, kFecharSocket | kEsvaziarCadastro);
        simuladores_.clear();
    }
}

TEST_F(LerParticionada, RegistroComChecksumEValorInvalido) {
    teste::LocaleFixo c(QLocale::c());
    Simulador& sim = Dispositivo161(true, {3});
    Memoria(sim, 8, 4, 2, {{4, 3}});
    std::vector<float> valores(6, 1.0f);
    // The set bit is in the second lowest byte on purpose. Registro drops the lowest byte, so a
    // NaN with its bit there would reach the window as infinity.
    valores[3] = std::bit_cast<float>(0x7F800100u);   // channel 2's value: a signalling NaN
    sim.DefinirRegistroInteiro(kUnidade, 4, 0, Registro(2, {}, false));
    sim.DefinirRegistroInteiro(kUnidade, 4, 1, Registro(2, valores));
    Mostrar();
    sim.LimparRequisicoes();
    dialogos_.EsperarMensagem(plataforma::BotaoOk, kConcluida);
    J()->SpeedButtonLerClick();
    // Record 0 is asked for three times, as its checksum fails each time. After that the download
    // accepts it, marks the row and goes on; it does not stop.
    EXPECT_EQ(Lidos(sim), (Lista{{4, 0}, {4, 0}, {4, 0}, {4, 1}, {4, 2}}));
    EXPECT_EQ(Cs(1), QStringLiteral("ERRO"));
    EXPECT_EQ(Grade()->Cells(3, 1), QStringLiteral("1.000"));   // shown all the same
    EXPECT_EQ(Cs(2), QStringLiteral("OK"));
    EXPECT_EQ(Grade()->Cells(1, 2), QStringLiteral("31/12/24"));
    // One invalid number spoils the whole row: channel 1 is shown as invalid as well, although its
    // values are good. The checksum is still right, so the CS column says OK.
    for (int col = 3; col <= 8; ++col)
        EXPECT_EQ(Grade()->Cells(col, 2), QStringLiteral("Inválido")) << col;
    EXPECT_EQ(Grade()->Cells(3, 3), QStringLiteral("1.000"));
}

TEST_F(LerParticionada, BlocoDeControleRecusado) {
    // Control blocks that cannot be followed: too many channels, a ring with no records, and a
    // first block of 190 when there are 131. Each must end in the same message with no record
    // read. The last two members have defaults, so most rows leave them out.
    struct Caso {
        const char* nome;
        int canais;
        std::map<int, int> contagens;
        int lidos;
        int blocos = 8, primeiro = 4;
    };
    const Caso casos[] = {
        {"n = 30", 30, {{4, 3}}, 0},
        {"nenhum registro numa volta", 2, {}, 0},
        {"primeiro bloco 190 de 131", 2, {{4, 3}, {190, 3}}, 0, 131, 190},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Simulador& sim = Dispositivo161(true, {3, 2});
        Memoria(sim, 8, 4, c.canais, c.contagens);
        // Overwrites the consistent control block from Memoria. The total is 5, so the refusal
        // cannot come from the check for an empty memory.
        sim.DefinirInputBytes(kUnidade, 33931, Controle(c.blocos, c.canais, 5, c.primeiro));
        Mostrar();
        // Area 2 is chosen because 3 records come before it, which forces the walk through the
        // block counts.
        J()->ComboBoxAreas->setCurrentIndex(1);
        J()->AtualizarBotaoLer();
        dialogos_.EsperarMensagem(plataforma::BotaoOk, kBlocoControle);
        sim.LimparRequisicoes();
        J()->SpeedButtonLerClick();
        EXPECT_EQ(dialogos_.Pendentes(), 0);
        EXPECT_EQ(dialogos_.Mostrados().value(0).icone, plataforma::Icone::Erro);
        EXPECT_EQ(int(Lidos(sim).size()), c.lidos);
        EXPECT_TRUE(J()->SpeedButtonLer->isEnabled());
        EXPECT_FALSE(J()->SpeedButtonLerGravar->isEnabled());
        EXPECT_FALSE(J()->SpeedButtonParar->isEnabled());
        EXPECT_FALSE(dialogos_.CursorEsperaLigado());
        LimparEntreCasos({&sim}, kFecharSocket | kEsvaziarCadastro);
        simuladores_.clear();
    }
}

TEST_F(LerParticionada, ContagensQueNaoLevamAAreaTerminamEmUmaVolta) {
    // Nine areas of 65 535 records announced before area 10, four records in the whole ring.
    QList<uint16_t> areas(9, 0xFFFF);
    areas << 4;
    Simulador& sim = Dispositivo161(true, areas);
    Memoria(sim, 8, 4, 2, {{4, 4}});
    Mostrar();
    J()->ComboBoxAreas->setCurrentIndex(9);
    ASSERT_TRUE(J()->SpeedButtonLer->isEnabled());
    sim.LimparRequisicoes();
    dialogos_.EsperarMensagem(plataforma::BotaoOk, kBlocoControle);
    J()->SpeedButtonLerClick();
    EXPECT_EQ(dialogos_.Pendentes(), 0);
    int contagens = 0;   // block counts read, input registers 33935 + b
    for (const auto& q : sim.Requisicoes())
        contagens += q.funcao == 4 && q.endereco >= 33935 - 30001 && q.endereco < 33935 - 30001 + 256;
    EXPECT_GT(contagens, 0);
    // The bound leaves room for two turns of an 8-block memory; what matters is that it does not
    // depend on the record counts announced.
    EXPECT_LE(contagens, 2 * EntradasPorVoltaParticionada(8));
    EXPECT_TRUE(Lidos(sim).empty());
    EXPECT_EQ(Grade()->RowCount(), 2);
    for (int col = 0; col < Grade()->ColCount(); ++col)
        EXPECT_EQ(Grade()->Cells(col, 1), QString()) << col;
    EXPECT_TRUE(J()->SpeedButtonLer->isEnabled());
    EXPECT_FALSE(J()->SpeedButtonLerGravar->isEnabled());
    EXPECT_FALSE(J()->SpeedButtonParar->isEnabled());
    EXPECT_FALSE(dialogos_.CursorEsperaLigado());
}

TEST_F(LerParticionada, FimAntesDosRegistros) {
    // The early ends of a download, in the order of its steps: the quantity codes from 42102, then
    // the exception status by function 7, then the control block. The checks on the requests rely
    // on that order, since a failure in one step must keep the later ones from being sent.
    struct Caso {
        const char* nome;
        uint8_t status;
        bool falhaCodigos;
        bool falhaControle;
        int64_t total;
        const char* mensagem;
        const char* painel0;
        bool controleLido;
    };
    const Caso casos[] = {
        {"bit 7", 0x80, false, false, 3, "Memória com falha", "STATUS: Memória com falha", false},
        {"códigos ilegíveis", 0, true, false, 3, "ILEGAL_DATA_ADDRESS", "anterior", false},
        // The request's own message: the last of its attempts decides which.
        {"controle ilegível", 0, false, true, 3, "", "STATUS: Memória OK", true},
        {"memória vazia", 0x7F, false, false, 0, "Memória de massa vazia!\n\nAguarde intervalo de armazenamento.",
         "STATUS: Memória OK", true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Simulador& sim = Dispositivo161(true, {3});
        Memoria(sim, 8, 4, 2, {{4, 3}});
        // Sets the total apart from the area counts. In the last row the area list still announces
        // 3 records, so the button is on, and it is the control block that reports the memory as
        // empty.
        sim.DefinirInputBytes(kUnidade, 33931, Controle(8, 2, c.total, 4));
        // Only bit 7 means a failed memory: 0x80 stops the download, while 0x7F, with all the
        // other bits set, counts as good.
        sim.DefinirStatusExcecao(kUnidade, c.status);
        if (c.falhaCodigos)
            sim.DefinirFalhaNoEndereco(Falha::Excecao, 2, -1, 3, 42102);
        if (c.falhaControle)
            sim.DefinirFalhaNoEndereco(Falha::Excecao, 2, -1, 4, 33931);
        Mostrar();
        // A marker that tells "panel never written" from "panel written". It survives when the
        // codes cannot be read, because the status is not asked for in that case.
        J()->StatusBar->SetTexto(0, QStringLiteral("anterior"));
        sim.LimparRequisicoes();
        dialogos_.EsperarMensagem(plataforma::BotaoOk, QString::fromUtf8(c.mensagem));
        J()->SpeedButtonLerClick();
        EXPECT_EQ(dialogos_.Pendentes(), 0);
        EXPECT_EQ(J()->StatusBar->Texto(0), QString::fromUtf8(c.painel0));
        EXPECT_EQ(Pedidos(sim, 4, 33931) > 0, c.controleLido);
        EXPECT_EQ(Pedidos(sim, 7) > 0, !c.falhaCodigos);
        EXPECT_TRUE(Lidos(sim).empty());
        EXPECT_TRUE(J()->SpeedButtonLer->isEnabled());
        EXPECT_FALSE(J()->SpeedButtonLerGravar->isEnabled());
        EXPECT_TRUE(J()->SpeedButtonApagar->isEnabled());
        EXPECT_FALSE(J()->SpeedButtonParar->isEnabled());
        EXPECT_FALSE(J()->StatusBar->GaugeNaTela());
        EXPECT_FALSE(dialogos_.CursorEsperaLigado());
        if (c.status & 0x80) {
            EXPECT_EQ(dialogos_.Mostrados().value(0).icone, plataforma::Icone::Aviso);
            EXPECT_TRUE(J()->StatusBar->LedVermelhoAceso());
        }
        LimparEntreCasos({&sim}, kFecharSocket | kEsvaziarCadastro);
        simuladores_.clear();
    }
}

// The third record refused, or the device gone while it is on its way: the two records read
// stay, the failure is shown and nothing is offered for export.
TEST_F(LerParticionada, TerceiroRegistroFalha) {
    for (bool someDispositivo : {false, true}) {
        SCOPED_TRACE(someDispositivo ? "dispositivo some" : "registro recusado");
        // Cleared before anything else, since the device of the first pass may hold a fault.
        // LimparEntreCasos therefore gets no simulator to clean.
        simuladores_.clear();
        LimparEntreCasos({}, kFecharSocket | kEsvaziarCadastro);
        Simulador& sim = Dispositivo161(true, {4});
        Memoria(sim, 8, 4, 2, {{4, 4}});
        if (someDispositivo) {
            // Holds the reply to record 2 of block 4, so that the device can be stopped at the
            // moment that request is pending. The other branch simply has the record refused.
            sim.DefinirFalhaNoRegistroArquivo(Falha::Reter, 0, 1, 4, 2);
            Quando([&sim] { return !Lidos(sim).empty() && Lidos(sim).back() == std::make_pair(4, 2); },
                   [&sim] { sim.Parar(); });
        } else {
            sim.DefinirFalhaNoRegistroArquivo(Falha::Excecao, 2, -1, 4, 2);
        }
        Mostrar();
        dialogos_.EsperarMensagem(plataforma::BotaoOk);
        J()->SpeedButtonLerClick();
        EXPECT_EQ(dialogos_.Pendentes(), 0);
        EXPECT_EQ(dialogos_.Mostrados().value(0).titulo, QStringLiteral("Erro"));
        // The download ends at the failed record; it does not skip it and go on to record 3.
        EXPECT_EQ(Lidos(sim).back(), std::make_pair(4, 2));
        EXPECT_EQ(Grade()->RowCount(), 3);
        EXPECT_EQ(Cs(2), QStringLiteral("OK"));
        EXPECT_TRUE(J()->SpeedButtonLer->isEnabled());
        // A failed download leaves export off although two rows are in the grid. This is unlike a
        // stop by the operator, which leaves it on.
        EXPECT_FALSE(J()->SpeedButtonLerGravar->isEnabled());
        EXPECT_FALSE(J()->SpeedButtonParar->isEnabled());
        EXPECT_FALSE(J()->StatusBar->GaugeNaTela());
        EXPECT_TRUE(J()->StatusBar->LedVermelhoAceso());
        // Hides the window so that the next pass goes through show() again, with the new device.
        J()->hide();
    }
}

TEST_F(LerParticionada, PararDuranteALeituraSemPollNemComandos) {
    Simulador& sim = Dispositivo161(true, {4});
    Memoria(sim, 8, 4, 2, {{4, 4}});
    sim.DefinirHolding(kUnidade, 44102, 2);
    Mostrar();
    sim.LimparRequisicoes();
    // Holds the reply to the second record, so that the actions below run inside the download
    // while it waits for the device.
    sim.DefinirFalhaNoRegistroArquivo(Falha::Reter, 0, 1, 4, 1);
    bool durante = false;
    int pedidosDurante = -1;
    Quando([&] { return Lidos(sim).size() >= 2; },
           [&] {
               durante = J()->SpeedButtonParar->isEnabled() && !J()->SpeedButtonLer->isEnabled() &&
                         !J()->SpeedButtonLerGravar->isEnabled() && !J()->SpeedButtonApagar->isEnabled() &&
                         J()->StatusBar->GaugeNaTela();
               // The poll and the command handlers share the connection with the download, so a
               // request from any of them would land in the middle of it. Each is called directly,
               // past its greyed button, and the number of requests must not change.
               const int antes = sim.QuantidadeRequisicoes();
               J()->TimerTimer();
               J()->SpeedButtonApagarClick();
               J()->SpeedButtonStartStopClick();
               J()->SpeedButtonLerClick();   // no second download inside the first
               pedidosDurante = sim.QuantidadeRequisicoes() - antes;
               // Stopping first and releasing the reply afterwards lets the pending record finish.
               // It is kept, so records 0 and 1 fill two rows, and record 2 is never asked for.
               J()->SpeedButtonPararClick();
               sim.LiberarRetida();
           });
    J()->SpeedButtonLerClick();
    EXPECT_TRUE(durante);
    EXPECT_EQ(pedidosDurante, 0);
    // A stopped download shows no completion message; a single beep marks its end.
    EXPECT_TRUE(dialogos_.Mostrados().isEmpty());
    EXPECT_EQ(Lidos(sim), (Lista{{4, 0}, {4, 1}}));
    EXPECT_EQ(Grade()->RowCount(), 3);
    EXPECT_TRUE(J()->SpeedButtonLer->isEnabled());
    EXPECT_TRUE(J()->SpeedButtonLerGravar->isEnabled());
    EXPECT_FALSE(J()->SpeedButtonParar->isEnabled());
    EXPECT_EQ(dialogos_.Bips(), 1);
    EXPECT_EQ(Pedidos(sim, 3, 44102) + Pedidos(sim, 4, 39303) + Pedidos(sim, 5), 0);
}

TEST_F(LerParticionada, FecharDuranteALeituraFechaQuandoElaVolta) {
    Simulador& sim = Dispositivo161(true, {4});
    Memoria(sim, 8, 4, 2, {{4, 4}});
    Mostrar();
    sim.DefinirFalhaNoRegistroArquivo(Falha::Reter, 0, 1, 4, 1);
    bool abertaDurante = false;
    Quando([&] { return Lidos(sim).size() >= 2; },
           [&] {
               // Closing during a download cannot take effect at once, because the download is
               // still running on this window. It asks the download to stop and the window stays
               // up; once the pending record has arrived and the download has returned, the window
               // closes as usual.
               J()->reject();   // the close box
               abertaDurante = J()->isVisible();
               sim.LiberarRetida();
           });
    J()->SpeedButtonLerClick();
    EXPECT_TRUE(abertaDurante);
    EXPECT_FALSE(J()->isVisible());
    EXPECT_FALSE(J()->Timer->isActive());
    EXPECT_EQ(Grade()->RowCount(), 3);
    EXPECT_EQ(EstadoLeitura, 1);
    EXPECT_TRUE(dialogos_.Mostrados().isEmpty());
}

// ---- Export --------------------------------------------------------------------------------------

class ExportarParticionada : public LerParticionada {
protected:
    // Answers the prompt with `nome` (nothing typed: the proposal kept).
    void Responder(const QString& nome, QString* proposta = nullptr) {
        // Queues the answer; it runs later, when the export opens the prompt. The proposed name is
        // copied before it is overwritten, and `proposta` must still exist by then. Button1Click
        // is what takes the typed name, so returning Accepted alone would not be enough.
        dialogos_.EsperarModal([nome, proposta](QDialog*) {
            if (proposta)
                *proposta = FormEnterFileName->Edit->text();
            FormEnterFileName->Edit->setText(nome);
            FormEnterFileName->Button1Click();
            return int(QDialog::Accepted);
        });
    }
    QByteArray Ler(const QString& nome) const {
        QFile f(QDir(pasta_export_).filePath(nome));
        // Returns a readable marker when the file cannot be opened, so that a failed comparison
        // says so and is not mistaken for an empty file.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(não existe)");
    }
};

TEST_F(ExportarParticionada, ArquivoCompletoClaroOuEmbaralhado) {
    teste::LocaleFixo c(QLocale::c());
    Simulador& sim = Dispositivo161(true, {2});
    Memoria(sim, 8, 4, 2, {{4, 2}});
    NomesCanaisMM[1].Nome = QStringLiteral("U");
    NomesCanaisMM[2].Nome = QStringLiteral("I");
    principal::DefinirDicaCanalMM(1, QStringLiteral("U: Tensão Trifásica (V)"));
    principal::DefinirDicaCanalMM(2, QString(1500, QLatin1Char('d')));   // longer than one piece
    FormMain->EditGravacao->setText(QStringLiteral("Circular"));
    FormMain->EditGravacao->hide();   // written all the same
    Mostrar();
    dialogos_.EsperarMensagem(plataforma::BotaoOk, kConcluida);
    J()->SpeedButtonLerClick();

    // Each cell is padded to 15 characters and closed by a semicolon. The CS column differs: five
    // characters and no semicolon.
    const auto Celula = [](const QString& t) { return t.leftJustified(15) + QLatin1Char(';'); };
    QString esperado = QStringLiteral("Série: 0004323\r\nEndereço: 1\r\nDescrição: Quadro\r\nIA: 15\r\n"
                                      "MA: Circular\r\n\r\nU: Tensão Trifásica (V)\r\n") +
                       QString(1500, QLatin1Char('d')) + QStringLiteral("\r\n\r\n");
    esperado += Celula("Bloco") + Celula("Data") + Celula("Hora") + Celula("U") + Celula("U Min.") +
                Celula("U Máx.") + Celula("I") + Celula("I Min.") + Celula("I Máx.") + QStringLiteral("CS   \r\n");
    for (int linha = 1; linha <= 2; ++linha) {
        esperado += Celula(QString::number(linha)) + Celula("31/12/24") + Celula("12:45:30");
        for (int k = 1; k <= 6; ++k)
            esperado += Celula(QStringLiteral("%1.000").arg(k));
        esperado += QStringLiteral("OK   \r\n");
    }
    // The file is written in Latin-1, where each accented letter takes one byte, so the comparison
    // is made on bytes.
    const QByteArray plano = esperado.toLatin1();

    // With 0 the plain text goes to a .txt file. With 1 the same bytes pass through
    // EmbaralharTexto and go to a .zdq file, with no .txt left beside it.
    CriptografarExportacao = 0;
    QString proposta;
    Responder(QStringLiteral("claro"), &proposta);
    J()->SpeedButtonLerGravarClick();
    EXPECT_EQ(dialogos_.Pendentes(), 0);
    EXPECT_EQ(proposta, ItensAreas()[0]);
    EXPECT_EQ(Ler(QStringLiteral("claro.txt")), plano);
    EXPECT_EQ(NomeArquivo, QDir(pasta_export_).filePath(QStringLiteral("claro.txt")));
    EXPECT_FALSE(dialogos_.CursorEsperaLigado());

    CriptografarExportacao = 1;
    Responder(QStringLiteral("embaralhado"));
    J()->SpeedButtonLerGravarClick();
    EXPECT_EQ(Ler(QStringLiteral("embaralhado.zdq")), EmbaralharTexto(plano, true));
    EXPECT_FALSE(QFile::exists(QDir(pasta_export_).filePath(QStringLiteral("embaralhado.txt"))));
}

TEST_F(ExportarParticionada, GradeSemCanaisNomeVazioEFechado) {
    Dispositivo161(true, {2});
    Mostrar();
    // Before any download and without named channels the grid has the three fixed columns and CS.
    // The cells are filled by hand to export this smallest form; the time column is left blank on
    // purpose.
    ASSERT_EQ(Grade()->ColCount(), 4);
    Grade()->SetCells(0, 1, QStringLiteral("1"));
    Grade()->SetCells(1, 1, QStringLiteral("Texto de mais de quinze"));
    Grade()->SetCells(3, 1, QStringLiteral("OK"));
    CriptografarExportacao = 0;

    // Closed without "Salvar": nothing written, nothing shown.
    dialogos_.EsperarModal(int(QDialog::Rejected));
    J()->SpeedButtonLerGravarClick();
    EXPECT_EQ(dialogos_.Mostrados().size(), 1);
    EXPECT_TRUE(QDir(pasta_export_).entryList(QDir::Files).isEmpty());

    // An empty name: the message, the prompt waits for another.
    LimparEntreCasos();
    dialogos_.EsperarModal([](QDialog* prompt) {
        FormEnterFileName->Edit->clear();
        FormEnterFileName->Button1Click();
        // Samples whether the prompt is still up after the empty name was refused. If it had
        // closed, Rejected would be returned and the file checked below would not be written.
        const bool aberta = prompt->isVisible();
        // The folder part of the typed name must be dropped: the export is written as fora.txt
        // inside the export folder, and nothing appears in the folder above.
        FormEnterFileName->Edit->setText(QStringLiteral("../fora"));
        FormEnterFileName->Button1Click();
        return aberta ? int(QDialog::Accepted) : int(QDialog::Rejected);
    });
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Nome vazio, por favor, digite um nome e clique em salvar"));
    J()->SpeedButtonLerGravarClick();
    EXPECT_EQ(dialogos_.Pendentes(), 0);
    EXPECT_EQ(dialogos_.Mostrados().value(1).titulo, QStringLiteral("Atenção"));
    EXPECT_FALSE(QFile::exists(Caminho(QStringLiteral("fora.txt"))));
    const QByteArray texto = Ler(QStringLiteral("fora.txt"));
    // A text longer than 15 characters is written whole and pushes the rest of its line to the
    // right; it is not cut. The blank lines come from the empty list of channel descriptions.
    const QByteArray fim = "\r\n\r\n\r\n"
                           "Bloco          ;Data           ;Hora           ;CS   \r\n"
                           "1              ;Texto de mais de quinze;               ;OK   \r\n";
    EXPECT_TRUE(texto.endsWith(fim)) << texto.toStdString();
    EXPECT_EQ(texto.count("\r\n"), 5 + 1 + 1 + 2);   // header, its end, the title line's lead, two lines
}

TEST_F(ExportarParticionada, FalhaDeArquivo) {
    struct Caso {
        const char* nome;
        bool pastaInexistente;
        std::optional<MomentoFalhaExportacao> falha;
    };
    const Caso casos[] = {
        {"pasta inexistente", true, std::nullopt},
        {"gravação recusada", false, MomentoFalhaExportacao::Escrita},
        {"fechamento recusado", false, MomentoFalhaExportacao::Fechamento},
    };
    Simulador& sim = Dispositivo161(true, {2});
    Memoria(sim, 8, 4, 2, {{4, 2}});
    Mostrar();
    dialogos_.EsperarMensagem(plataforma::BotaoOk, kConcluida);
    J()->SpeedButtonLerClick();
    // A complete export of the same name, made earlier.
    const QByteArray anterior = EmbaralharTexto("Exporta\xE7\xE3o anterior\r\n", true);
    {
        QFile f(QDir(pasta_export_).filePath(QStringLiteral("arquivo.zdq")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(anterior);
    }
    // The folder's entries before the failures, to detect a temporary or partial file left behind
    // by any of them.
    const QStringList antes = teste::EntradasPasta(pasta_export_);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        LimparEntreCasos();
        DiretorioExportacao = c.pastaInexistente ? Caminho(QStringLiteral("nao/existe")) : pasta_export_;
        // Arms a failure for the next export alone, at the write or at the closing, so each row
        // has to arm its own.
        if (c.falha)
            FalharProximaGravacaoExportacao(*c.falha);
        // Puts the three buttons in the opposite of their expected final state. The checks at the
        // end thus show that the failed export restores them, and does not merely leave them as
        // they were.
        J()->HabilitarBotoes(false, false, true);
        Responder(QStringLiteral("arquivo"));
        dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Erro de arquivo!"));
        J()->SpeedButtonLerGravarClick();
        EXPECT_EQ(dialogos_.Pendentes(), 0);
        // The earlier export byte for byte, and nothing cut off or temporary beside it.
        EXPECT_EQ(Ler(QStringLiteral("arquivo.zdq")), anterior);
        EXPECT_EQ(teste::EntradasPasta(pasta_export_), antes);
        EXPECT_EQ(dialogos_.Mostrados().value(1).titulo, QStringLiteral("Aviso"));
        EXPECT_EQ(dialogos_.Mostrados().value(1).icone, plataforma::Icone::Erro);
        EXPECT_TRUE(J()->SpeedButtonLer->isEnabled());
        EXPECT_TRUE(J()->SpeedButtonLerGravar->isEnabled());
        EXPECT_FALSE(J()->SpeedButtonParar->isEnabled());
        EXPECT_FALSE(dialogos_.CursorEsperaLigado());
    }
}

} // namespace

#include "LerMMParticionadaTest.moc"
