// The device status readers end to end against the device simulator on loopback.
#include "deviceview/EstadoDispositivo.h"

#include "core/Conexao.h"
#include "core/DispositivoAtual.h"
#include "platform/Ambiente.h"
#include "support/DispositivoTeste.h"
#include "support/AmbienteTeste.h"
#include "support/Simulador.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTcpSocket>
#include <atomic>
#include <cstring>
#include <gtest/gtest.h>
#include <initializer_list>

namespace {

using teste::Falha;

// The device the tests call A answers at unit 1 with this serial, and B answers at unit 2 with
// kSerieB; every Selecionar call keeps the pairing that SetUp registers.
constexpr uint32_t kSerieA = 1001;
constexpr uint32_t kSerieB = 2002;

// Turns hex digits into raw bytes in the order written: "0400" becomes 0x04 followed by 0x00, so
// the leftmost pair is the item's first byte.
QByteArray Hex(const char* texto) { return QByteArray::fromHex(QByteArray(texto)); }

// Gives each test its own simulator with two units and one connection to it. The readers under
// test return nothing: they leave their results in shared state, which the helpers preload through
// Atual()->Recursos and check through RecursosDispositivo, so both names have to reach the same
// flags.
class EstadoDispositivo : public teste::TesteAmbiente {
protected:
    // The request hook is in place before the simulator starts, and the connection is opened only
    // after both units exist and the port is known. The default selection, model 176 at firmware
    // 63, lies just below firmware 64, where register 40020 comes into play.
    void SetUp() override {
        TesteAmbiente::SetUp();
        // Runs on the simulator's thread after the fault of the request was taken, before
        // its reply leaves: the next item read (all six attempts) fails.
        sim_.AoReceber([this](const teste::RequisicaoRegistrada& r) {
            // The item number is byte 12 of the request, hence the length check before at(12). The
            // cast keeps items of 0x80 and above from turning negative where char is signed, and
            // the -1 default of falharAposItem_ can match no byte.
            if (r.funcao == 0x79 && r.bytes.size() > 12 && static_cast<uint8_t>(r.bytes.at(12)) == falharAposItem_)
                sim_.DefinirFalha(Falha::Excecao, 2, 6, 0x79);
        });
        // A fatal failure here makes gtest skip the test body, but TearDown still runs.
        ASSERT_TRUE(sim_.Iniciar());
        sim_.AdicionarUnidade(1, kSerieA);
        sim_.AdicionarUnidade(2, kSerieB);
        // Has to come before ConectarDispositivo, so that the connection goes to the port the
        // simulator is listening on.
        plataforma::DefinirPortaModbus(sim_.Endereco(), sim_.Porta());
        teste::Atual()->IP = sim_.Endereco();
        ConectarDispositivo();
        ASSERT_TRUE(SocketAtivo());
        Selecionar(1, kSerieA, 176, 63);
    }

    // Undoes SetUp in reverse: the client socket is dropped at once with abort, then the simulator
    // stops, and the base environment goes last.
    void TearDown() override {
        Conexao().ClientSocket->abort();
        sim_.Parar();
        TesteAmbiente::TearDown();
    }

    // Changes only the identity of the current device. The connection stays open, and the flags
    // and globals keep the previous device's values, which lets a test see whether a reader clears
    // them.
    void Selecionar(int unidade, uint32_t serie, int modelo, int firmware) {
        teste::Atual()->Endereco = unidade;
        teste::Atual()->NSerie = static_cast<int32_t>(serie);
        teste::Atual()->Modelo = modelo;
        teste::Atual()->Firmware = firmware;
    }

    // Requests the device received since the log was last cleared.
    bool LeuRegistro(int registro) const {
        // Registers are numbered from 40001 but travel as zero-based addresses, so 40020 is looked
        // up as 19 and 44001 as 4000. Only a request that starts exactly at the register counts.
        for (const auto& r : sim_.Requisicoes())
            if (r.funcao == 3 && r.endereco == registro - 40001)
                return true;
        return false;
    }
    // Looks at what was asked, not at what was answered, so an item read that ended in an
    // exception still counts as read.
    bool LeuItem(uint8_t item) const {
        for (const auto& r : sim_.Requisicoes())
            if (r.funcao == 0x79 && r.bytes.size() > 12 && static_cast<uint8_t>(r.bytes.at(12)) == item)
                return true;
        return false;
    }

    static void Definir(std::initializer_list<int> elementos, uint8_t valor) {
        for (int e : elementos)
            teste::Atual()->Recursos[e] = valor;
    }
    // Fills the flags byte by byte, which gives the value itself only because the elements are one
    // byte wide; sizeof covers the whole array, so no flag keeps an older value.
    static void TodosEm(uint8_t valor) { { auto atual_ = teste::Atual(); std::memset(atual_->Recursos, valor, sizeof atual_->Recursos); } }

    // Names the element in each message, since a mismatch does not stop the loop and several can
    // fail in one call.
    static void EsperarElementos(std::initializer_list<int> elementos, int valor, const char* onde) {
        for (int e : elementos)
            EXPECT_EQ(RecursosDispositivo[e], valor) << onde << ": elemento " << e;
    }

    // Atomic because the test thread sets it while the simulator's thread reads it. It is declared
    // before sim_ and so destroyed after it, which keeps it valid for the hook as long as the
    // simulator exists.
    std::atomic<int> falharAposItem_{-1};
    teste::Simulador sim_;
};

// ---- Model 176 -----------------------------------------------------------------------------

TEST_F(EstadoDispositivo, Modelo176DoItem2EFirmware63) {
    // 0x04 sets only bit 2 of the first byte, the one tied to element 12. The other flags are
    // inverted, so their clear bits must come out as 1.
    sim_.DefinirParametro(1, 0x2E, Hex("0400"));
    LerEstadoDispositivo();
    EXPECT_EQ(RecursosDispositivo[12], 0);
    EsperarElementos({0, 1, 6, 7, 8, 14}, 1, "bits limpos");
    EXPECT_EQ(QuantidadeSaidas, 2);
    EXPECT_FALSE(LeuRegistro(40020));
    EXPECT_FALSE(LeuRegistro(44001));
    EXPECT_FALSE(LeuRegistro(45001));

    // Every bit set: none of these features, and the outputs are not touched.
    QuantidadeSaidas = 1;
    // The count was just put at 1, which differs from the 2 stored by the read above; finding 1
    // afterwards proves that the reader left it alone.
    sim_.DefinirParametro(1, 0x2E, Hex("FFFF"));
    LerEstadoDispositivo();
    EsperarElementos({0, 1, 6, 7, 8, 12, 14}, 0, "bits ligados");
    EXPECT_EQ(QuantidadeSaidas, 1);
}

// Each analog type is the item's first byte taken as a number, so 0x11 must arrive as 17. The
// module flag is bit 13 of register 40007, that is, bit 5 of its high byte.
TEST_F(EstadoDispositivo, Modelo176EntradasAnalogicasEModulo) {
    sim_.DefinirParametro(1, 0x38, Hex("02"));
    sim_.DefinirParametro(1, 0x40, Hex("11"));
    sim_.DefinirHolding(1, 40007, 0x2000);
    LerEstadoDispositivo();
    EXPECT_EQ(TipoEntradaAnalogica1, 2);
    EXPECT_EQ(TipoEntradaAnalogica2, 17);
    EXPECT_EQ(RecursosDispositivo[11], 1);

    // Bit 5 of the low byte is not the module bit.
    sim_.DefinirHolding(1, 40007, 0x0020);
    LerEstadoDispositivo();
    EXPECT_EQ(RecursosDispositivo[11], 0);
}

TEST_F(EstadoDispositivo, Modelo176WifiEIotPorFirmware) {
    struct Caso {
        int firmware;
        const char* item;
        uint16_t registro40020;
        int wifi, iot;
        bool leu40020;
    };
    // Firmware 64 and a clear bit 2 are both needed for element 12, and 40020 is read only then.
    // Element 13 is inverted: 0x0100 has bit 0 of the first byte set and gives 0, while 0x00FE has
    // a first byte of zero and gives 1.
    const Caso casos[] = {
        {63, "0000", 0x0000, 0, 0, false},
        {64, "0400", 0x0000, 0, 0, false},   // bit 2 set: no Wi-Fi, no read
        {64, "0000", 0x0100, 1, 0, true},
        {64, "0000", 0x0000, 1, 1, true},
        {64, "0000", 0x00FE, 1, 1, true},    // only the first byte counts
    };
    for (const Caso& c : casos) {
        // Flags and request log are both cleared, so that neither a flag nor a read from the row
        // before can satisfy this one.
        TodosEm(0);
        sim_.LimparRequisicoes();
        Selecionar(1, kSerieA, 176, c.firmware);
        sim_.DefinirParametro(1, 0x2E, Hex(c.item));
        sim_.DefinirHolding(1, 40020, c.registro40020);
        LerEstadoDispositivo();
        const std::string onde = "firmware " + std::to_string(c.firmware) + " item " + c.item;
        EXPECT_EQ(RecursosDispositivo[12], c.wifi) << onde;
        EXPECT_EQ(RecursosDispositivo[13], c.iot) << onde;
        EXPECT_EQ(LeuRegistro(40020), c.leu40020) << onde;
    }

    // Element 13 is only ever set by a successful read.
    teste::Atual()->Recursos[13] = 1;
    // The last row's device is still selected, so 40020 is read again. Its set bit does not write
    // a 0 over the 1 already there; a failed read does clear the element, as a later test shows.
    sim_.DefinirHolding(1, 40020, 0x0100);
    LerEstadoDispositivo();
    EXPECT_EQ(RecursosDispositivo[13], 1);
}

TEST_F(EstadoDispositivo, RegistrosDeTarifacaoPorModeloEFirmware) {
    struct Caso {
        int modelo, firmware;
        bool le44001, le45001;
    };
    // The rows sit on both sides of the firmware limits, which differ by model and by register:
    // model 176 reads 44001 from 90 and 45001 from 91, while 249 at 13 reads only 44001 and at 14
    // reads both.
    const Caso casos[] = {
        {176, 89, false, false}, {176, 90, true, false},  {176, 91, true, true},
        {243, 19, false, false}, {243, 20, true, false},  {243, 24, true, true},
        {248, 23, true, false},  {246, 12, false, false}, {246, 13, true, false},
        {250, 15, true, true},   {245, 11, false, false}, {245, 12, true, false},
        {245, 14, true, true},   {249, 13, true, false},  {249, 14, true, true},
    };
    // In 0xFE01 the second byte has bit 0 set and the first byte has it clear, so a reader that
    // took the wrong byte would report 0.
    sim_.DefinirHolding(1, 44001, 0xFE01);
    sim_.DefinirHolding(1, 45001, 0x0001);
    for (const Caso& c : casos) {
        TodosEm(0);
        sim_.LimparRequisicoes();
        Selecionar(1, kSerieA, c.modelo, c.firmware);
        if (c.modelo == 176)
            LerEstadoDispositivo();
        else
            LerEstadoDispositivoLumbra();
        const std::string onde = std::to_string(c.modelo) + " firmware " + std::to_string(c.firmware);
        EXPECT_EQ(LeuRegistro(44001), c.le44001) << onde;
        EXPECT_EQ(LeuRegistro(45001), c.le45001) << onde;
        EXPECT_EQ(RecursosDispositivo[15], c.le44001 ? 1 : 0) << onde;
        EXPECT_EQ(RecursosDispositivo[16], c.le45001 ? 1 : 0) << onde;
    }

    // The other readers' models are left alone by the model-176 reader.
    sim_.LimparRequisicoes();
    // Firmware 99 is above every limit in the table, so only the model number can be what keeps
    // the registers from being read.
    Selecionar(1, kSerieA, 245, 99);
    LerEstadoDispositivo();
    EXPECT_FALSE(LeuRegistro(44001));
    EXPECT_FALSE(LeuRegistro(45001));
    EXPECT_FALSE(LeuRegistro(40020));

    // The flag is bit 0 of the second byte only.
    Selecionar(1, kSerieA, 176, 91);
    // The second bytes are 0x00 and 0xFE, both with bit 0 clear. All flags start at 1, so the
    // zeros expected below must be written by the reader.
    sim_.DefinirHolding(1, 44001, 0x0100);
    sim_.DefinirHolding(1, 45001, 0x01FE);
    TodosEm(1);
    LerEstadoDispositivo();
    EXPECT_EQ(RecursosDispositivo[15], 0);
    EXPECT_EQ(RecursosDispositivo[16], 0);
}

// ---- AC models ---------------------------------------------------------------------------

TEST_F(EstadoDispositivo, LumbraModuloLoRa) {
    // Item 0x3A is read low byte first, so "0800" is code 8. In 0x3000, bits 12 and 13 are both
    // set, which gives elements 10 and 11.
    Selecionar(1, kSerieA, 243, 30);
    sim_.DefinirParametro(1, 0x3A, Hex("0800"));
    sim_.DefinirHolding(1, 40007, 0x3000);
    sim_.DefinirHolding(1, 40020, 0x0000);   // would set 0 and 13 if it were read
    // Starts both flags at 1, so the zeros checked later show that the reader resets them even
    // though it skips 40020.
    Definir({0, 13}, 1);
    LerEstadoDispositivoLumbra();
    EXPECT_EQ(InterfaceComunicacao, 8);
    EXPECT_EQ(RecursosDispositivo[14], 1);
    EXPECT_FALSE(LeuRegistro(40020));
    EsperarElementos({0, 13}, 0, "LoRa");
    EsperarElementos({10, 11}, 1, "40007");
}

TEST_F(EstadoDispositivo, LumbraInterfaceERegistro40020) {
    struct Caso {
        const char* item;
        uint16_t registro40007, registro40020;
        int interface;
        int e0, e10, e11, e12, e13, e14;
        bool leu40020;
    };
    // In 0x0180 both inverted bits are set, so elements 13 and 0 become 0; in 0xFE7F both are
    // clear, so they become 1. The item "0201" is low byte first and must be stored as 0x102.
    const Caso casos[] = {
        // Wi-Fi: 40020 first byte bit 0 → 13, second byte bit 7 → 0 (both "clear" flags).
        {"0400", 0x2000, 0x0000, 4, 1, 0, 1, 1, 1, 0, true},
        {"0400", 0x1000, 0x0180, 4, 0, 1, 0, 1, 0, 0, true},
        {"0400", 0x0000, 0xFE7F, 4, 1, 0, 0, 1, 1, 0, true},
        // No module: no element 11 whatever 40007 says.
        {"0000", 0x2000, 0x0000, 0, 0, 0, 0, 0, 0, 1, false},
        // Another module: kept as read; element 11 from 40007.
        {"0201", 0x2000, 0x0000, 0x102, 0, 0, 1, 0, 0, 1, false},
    };
    Selecionar(1, kSerieA, 246, 1);
    for (const Caso& c : casos) {
        // Starting from 1 makes each expected 0 a value the reader wrote, and lets element 14 show
        // when it was left untouched.
        TodosEm(1);
        sim_.LimparRequisicoes();
        sim_.DefinirParametro(1, 0x3A, Hex(c.item));
        sim_.DefinirHolding(1, 40007, c.registro40007);
        sim_.DefinirHolding(1, 40020, c.registro40020);
        LerEstadoDispositivoLumbra();
        const std::string onde = std::string("item ") + c.item + " 40007 " + std::to_string(c.registro40007);
        EXPECT_EQ(InterfaceComunicacao, c.interface) << onde;
        EXPECT_EQ(RecursosDispositivo[0], c.e0) << onde;
        EXPECT_EQ(RecursosDispositivo[10], c.e10) << onde;
        EXPECT_EQ(RecursosDispositivo[11], c.e11) << onde;
        EXPECT_EQ(RecursosDispositivo[12], c.e12) << onde;
        EXPECT_EQ(RecursosDispositivo[13], c.e13) << onde;
        EXPECT_EQ(RecursosDispositivo[14], c.e14) << onde;   // unchanged (1) but for codes 4 and 8
        EXPECT_EQ(LeuRegistro(40020), c.leu40020) << onde;
    }
}

// Two inverted bits of item 0x38 are at work: bit 3 for element 1 and bit 6 for element 6. 0x08
// therefore gives 0 and 1, 0x40 gives 1 and 0, and 0xB7, with both bits clear, gives 1 and 1.
TEST_F(EstadoDispositivo, LumbraMemoriaESaidas) {
    struct Caso {
        const char* item38;
        const char* item48;
        int memoria, entradasSaidas, saidas;
        bool leu48;
    };
    const Caso casos[] = {
        {"40", "1B00", 1, 0, 7, false},   // bit 6 set: no outputs, 0x48 not read
        {"08", "0F00", 0, 1, 1, true},
        {"00", "1B00", 1, 1, 2, true},
        {"00", "001B", 1, 1, 0, true},    // the first byte decides
        {"B7", "0FFF", 1, 1, 1, true},
    };
    Selecionar(1, kSerieA, 246, 1);
    for (const Caso& c : casos) {
        // No item in the table yields 7, so a 7 afterwards means that the count was not written.
        QuantidadeSaidas = 7;
        sim_.LimparRequisicoes();
        sim_.DefinirParametro(1, 0x38, Hex(c.item38));
        sim_.DefinirParametro(1, 0x48, Hex(c.item48));
        LerEstadoDispositivoLumbra();
        const std::string onde = std::string("0x38 = ") + c.item38;
        EXPECT_EQ(RecursosDispositivo[1], c.memoria) << onde;
        EXPECT_EQ(RecursosDispositivo[6], c.entradasSaidas) << onde;
        EXPECT_EQ(QuantidadeSaidas, c.saidas) << onde;
        EXPECT_EQ(LeuItem(0x48), c.leu48) << onde;
    }
}

// ---- A failed read never stands in for the device ------------------------------------------

TEST_F(EstadoDispositivo, Modelo176LeituraFalhaDeixaRecursosLimpos) {
    // Device A reports everything.
    Selecionar(1, kSerieA, 176, 91);
    // Firmware 91 is high enough for every register, so device A can turn on all the flags checked
    // below and leave the most behind for B to inherit.
    sim_.DefinirParametro(1, 0x2E, Hex("0000"));
    sim_.DefinirParametro(1, 0x38, Hex("02"));
    sim_.DefinirParametro(1, 0x40, Hex("10"));
    sim_.DefinirHolding(1, 40007, 0x2000);
    sim_.DefinirHolding(1, 40020, 0x0000);
    sim_.DefinirHolding(1, 44001, 0x0001);
    sim_.DefinirHolding(1, 45001, 0x0001);
    LerEstadoDispositivo();
    EsperarElementos({0, 1, 6, 7, 8, 11, 12, 13, 14, 15, 16}, 1, "dispositivo A");
    // Fatal on purpose: the later check for 0 on device B proves something only if A really left 2
    // here.
    ASSERT_EQ(QuantidadeSaidas, 2);

    // Device B answers no item (a zeroed reply would make every "clear" flag 1); its
    // registers still come.
    Selecionar(2, kSerieB, 176, 91);
    sim_.DefinirHolding(2, 40007, 0x2000);
    // The fault is limited to function 0x79, so register reads by function 3 still get through and
    // element 11 can be 1 while the item flags are 0.
    sim_.DefinirFalha(Falha::Excecao, 2, -1, 0x79);
    sim_.LimparRequisicoes();
    LerEstadoDispositivo();
    EsperarElementos({0, 1, 6, 7, 8, 12, 13, 14}, 0, "itens falharam");
    EXPECT_EQ(QuantidadeSaidas, 0);
    EXPECT_EQ(TipoEntradaAnalogica1, 0);
    EXPECT_EQ(TipoEntradaAnalogica2, 0);
    EXPECT_EQ(RecursosDispositivo[11], 1);
    EXPECT_FALSE(LeuRegistro(40020));

    // Now the items come and no register does: A's register answers are not reused.
    sim_.LimparFalha();
    TodosEm(1);
    sim_.DefinirParametro(2, 0x2E, Hex("0000"));
    sim_.DefinirParametro(2, 0x38, Hex("01"));
    sim_.DefinirParametro(2, 0x40, Hex("11"));
    // Turns the fault around: now function 3 fails. Element 12 still becomes 1 because it needs
    // only the item, whereas 13 needs the answer of 40020 and falls to 0.
    sim_.DefinirFalha(Falha::Excecao, 2, -1, 3);
    LerEstadoDispositivo();
    EsperarElementos({11, 13, 15, 16}, 0, "registros falharam");
    EsperarElementos({0, 1, 6, 7, 8, 12, 14}, 1, "itens de B");
    EXPECT_EQ(TipoEntradaAnalogica1, 1);
    EXPECT_EQ(TipoEntradaAnalogica2, 17);
}

TEST_F(EstadoDispositivo, LeituraFalhaNoMeioNaoUsaARespostaAnterior) {
    // Model 176: the second analog type does not come. Its value is not taken from the
    // first type's reply, and the analog group is not offered without it.
    sim_.DefinirParametro(1, 0x2E, Hex("0000"));
    sim_.DefinirParametro(1, 0x38, Hex("10"));
    sim_.DefinirParametro(1, 0x40, Hex("11"));
    // Arms the hook: once 0x38 has been requested, the next item read, 0x40, gets exceptions on
    // all its attempts. A reused reply would show up as 16 in the second type.
    falharAposItem_ = 0x38;
    LerEstadoDispositivo();
    EXPECT_EQ(TipoEntradaAnalogica1, 16);
    EXPECT_EQ(TipoEntradaAnalogica2, 0);
    EXPECT_EQ(RecursosDispositivo[7], 0);
    EsperarElementos({0, 1, 6, 8, 14}, 1, "item 0x2E");

    // AC model: the outputs item does not come. 0x0F, the feature byte just read, would
    // read as one output.
    Selecionar(1, kSerieA, 246, 1);
    // The hook is still armed and fires again on this request for 0x38. 0x0F has bit 6 clear, so
    // the reader goes on to 0x48, and the count must be neither the old 2 nor the 1 that 0x0F
    // would give.
    sim_.DefinirParametro(1, 0x38, Hex("0F"));
    sim_.DefinirParametro(1, 0x48, Hex("1B00"));
    QuantidadeSaidas = 2;
    LerEstadoDispositivoLumbra();
    EXPECT_EQ(RecursosDispositivo[6], 1);
    EXPECT_EQ(QuantidadeSaidas, 0);
    EXPECT_TRUE(LeuItem(0x48));
}

TEST_F(EstadoDispositivo, LumbraLeituraFalhaDeixaRecursosLimpos) {
    // Firmware 30 is past both tariff limits of model 243, so 44001 and 45001 are read as well.
    Selecionar(1, kSerieA, 243, 30);
    sim_.DefinirParametro(1, 0x38, Hex("00"));
    sim_.DefinirParametro(1, 0x48, Hex("1B00"));
    sim_.DefinirParametro(1, 0x3A, Hex("0400"));
    sim_.DefinirHolding(1, 40007, 0x3000);
    sim_.DefinirHolding(1, 40020, 0x0000);
    sim_.DefinirHolding(1, 44001, 0x0001);
    sim_.DefinirHolding(1, 45001, 0x0001);
    LerEstadoDispositivoLumbra();
    EsperarElementos({0, 1, 6, 10, 11, 12, 13, 15, 16}, 1, "dispositivo A");
    ASSERT_EQ(QuantidadeSaidas, 2);
    ASSERT_EQ(InterfaceComunicacao, 4);

    // Device B: no item answers, so no module can be assumed and 40020 is not read.
    teste::Atual()->Recursos[14] = 1;
    // Element 14 was raised by hand because A's code 4 had left it at 0; without that, B's 0 would
    // show nothing.
    Selecionar(2, kSerieB, 243, 30);
    sim_.DefinirHolding(2, 40007, 0x3000);
    sim_.DefinirFalha(Falha::Excecao, 2, -1, 0x79);
    sim_.LimparRequisicoes();
    LerEstadoDispositivoLumbra();
    EsperarElementos({0, 1, 6, 11, 12, 13, 14, 15, 16}, 0, "itens falharam");
    // Element 10 comes from register 40007 alone, while 11 also needs a known module, so the same
    // answer of 0x3000 now gives 1 and 0.
    EXPECT_EQ(RecursosDispositivo[10], 1);
    EXPECT_EQ(QuantidadeSaidas, 0);
    EXPECT_EQ(InterfaceComunicacao, 0);
    EXPECT_FALSE(LeuItem(0x48));
    EXPECT_FALSE(LeuRegistro(40020));

    // Items answer, registers do not.
    sim_.LimparFalha();
    sim_.DefinirParametro(2, 0x38, Hex("00"));
    sim_.DefinirParametro(2, 0x48, Hex("0F00"));
    sim_.DefinirParametro(2, 0x3A, Hex("0400"));
    sim_.DefinirFalha(Falha::Excecao, 2, -1, 3);
    TodosEm(1);
    LerEstadoDispositivoLumbra();
    // Elements 0 and 13 depend on 40020, and 10 and 11 on 40007, so they fall with the registers.
    // Elements 1, 6 and 12 rest on items only.
    EsperarElementos({0, 10, 11, 13, 15, 16}, 0, "registros falharam");
    EsperarElementos({1, 6, 12}, 1, "itens de B");
    EXPECT_EQ(QuantidadeSaidas, 1);
}

TEST(EntradaAnalogica, TextosUnidadesEFatores) {
    struct Caso {
        uint8_t tipo;
        const char* texto;
        const char* unidade;
        int fator;
    };
    // Types 0 to 2 are currents with factor 1000, and 16 and 17 are voltages with factor 1.
    const Caso casos[] = {
        {0, "(0 - 1mA)", " mA", 1000}, {1, "(0 - 20mA)", " mA", 1000}, {2, "(4 - 20mA)", " mA", 1000},
        {16, "(0 - 5V)", " V", 1},     {17, "(0 - 10V)", " V", 1},
    };
    for (const Caso& c : casos) {
        EntradaAnalogica e;
        ASSERT_TRUE(DadosEntradaAnalogica(c.tipo, e)) << int(c.tipo);
        EXPECT_EQ(e.texto, QString::fromUtf8(c.texto));
        EXPECT_EQ(e.unidade, QString::fromUtf8(c.unidade));
        EXPECT_EQ(e.fator, c.fator);
    }
    EntradaAnalogica e{QStringLiteral("x"), QStringLiteral("y"), 5};
    // 3, 15 and 18 border the two known ranges and 255 is the top of the byte. The call must
    // return false and leave the struct as it was, which the factor of 5 shows.
    for (uint8_t tipo : {3, 15, 18, 255})
        EXPECT_FALSE(DadosEntradaAnalogica(tipo, e)) << int(tipo);
    EXPECT_EQ(e.fator, 5);
}

} // namespace
