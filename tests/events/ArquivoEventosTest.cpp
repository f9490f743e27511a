// The event-file protocol and record decoding: the texts a record gives, and the making and
// reading of event files end to end against the device simulator on loopback.
#include "support/DispositivoTeste.h"
#include "support/JanelaPrincipalTeste.h"

#include "core/DispositivoAtual.h"
#include "core/Requisicoes.h"
#include "events/ArquivoEventos.h"
#include "prodist/FormatarTensao.h"
#include "events/RegistrosEventosTeste.h"

#include <QLocale>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace {

using teste::Falha;
using teste::Simulador;

constexpr uint8_t kUnidade = 3;
constexpr uint32_t kSerie = 4321;

using teste::RegistroVariacao;
QByteArray Float(float v) { return teste::FloatEvento(v); }
// Packed decimal, two digits a byte: day, month, year, hour, minute, second, then a four-digit
// fraction, so these bytes read 15/03/24 10:20:30,1234.
const QByteArray kEstampa = QByteArray::fromHex("1503241020301234");
// Hour, minute, second and a two-byte fraction in the same packing, giving 00:01:02,0304.
const QByteArray kDuracao = QByteArray::fromHex("0001020304");

// Bits 0, 1 and 2 of the mask select the phases, and the connection type decides which of them may
// be named. Type 0 names VA, VB and VC; type 1 drops VB, so 0x06 leaves just VC; type 2 keeps VA
// alone; types 48 and 49 name the pairs VAB, VBC and VCA, so 0x05 gives VAB,VCA. A bit above these
// (0x08) or an unlisted type (3) gives empty text.
TEST(DecodificacaoEventos, Fases) {
    struct Caso {
        uint8_t fase;
        int tipo;
        const char* texto;
    };
    const Caso casos[] = {{0x06, 0, "VB,VC"},   {0x06, 1, "VC"},         {0x06, 2, ""},   {0x08, 0, ""},
                          {0x00, 0, ""},        {0x07, 48, "VAB,VBC,VCA"}, {0x05, 49, "VAB,VCA"},
                          {0x03, 1, "VA"},      {0x07, 1, "VA,VC"},      {0x05, 2, "VA"}, {0x02, 1, ""},
                          {0x01, 3, ""},        {0x07, 0, "VA,VB,VC"}};
    for (const Caso& c : casos)
        EXPECT_EQ(FaseEvento(c.fase, c.tipo), QString::fromUtf8(c.texto)) << int(c.fase) << " tipo " << c.tipo;
}

// Two kinds of bad input have different texts: a digit above 9 gives ERRO, while decimal digits
// out of range give INVÁLIDO. The order of the checks matters too, because a day of 32 is printed
// as it came, whereas a good day with month 1A turns the whole stamp into ERRO ERRO.
TEST(DecodificacaoEventos, EstampasEDuracoes) {
    struct Caso {
        const char* bytes;
        const char* texto;
    };
    // Hour 24 is accepted and hour 25 is not; minute 60 is refused. The fraction is not checked
    // for decimal digits, so 00AB is copied into the text.
    const Caso estampas[] = {
        {"1503241020301234", "15/03/24 10:20:30,1234"},
        {"321A241020300000", "32/1A/24 10:20:30,0000"},  // day fails first: the time decides
        {"3203241020300000", "32/03/24 10:20:30,0000"},
        {"151A241020300000", "ERRO ERRO"},
        {"0000002500000000", " INVÁLIDO 25:00:00,0000"},
        {"0000002400000000", "00/00/00 24:00:00,0000"},
        {"00000023600000AB", " INVÁLIDO 23:60:00,00AB"},
        {"00000023A0000000", "ERRO ERRO"},
    };
    for (const Caso& c : estampas) {
        const QByteArray b = QByteArray::fromHex(c.bytes);
        EXPECT_EQ(EstampaEvento(reinterpret_cast<const uint8_t*>(b.constData())), QString::fromUtf8(c.texto))
            << c.bytes;
    }
    const QByteArray minutos60 = QByteArray::fromHex("0060000000");
    const QByteArray erro = QByteArray::fromHex("0A00000000");
    const auto* m = reinterpret_cast<const uint8_t*>(minutos60.constData());
    // The flag decides whether INVÁLIDO starts with a space. ERRO has its leading space even with
    // the flag false, so the two texts cannot share one prefix rule.
    EXPECT_EQ(DuracaoEvento(m, true), QStringLiteral(" INVÁLIDO"));
    EXPECT_EQ(DuracaoEvento(m, false), QStringLiteral("INVÁLIDO"));
    EXPECT_EQ(DuracaoEvento(reinterpret_cast<const uint8_t*>(erro.constData()), false), QStringLiteral(" ERRO"));
    EXPECT_EQ(DuracaoEvento(reinterpret_cast<const uint8_t*>(kDuracao.constData()), true),
              QStringLiteral("00:01:02,0304"));
}

TEST(DecodificacaoEventos, MagnitudesETensoes) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    {
        // The decimal separator follows the default locale, so it is pinned before any text is
        // compared. The inner block ends this object's life before the Brazilian locale is set up
        // below.
        teste::LocaleFixo c(QLocale::c());
        struct Caso {
            float v;
            const char* texto;
        };
        // The unit changes at exactly 1000: 999.5 stays in V and 1000 becomes 1.000 kV. A negative
        // value gives empty text, but NaN is shown as 0.000 V.
        const Caso casos[] = {{999.5f, "999.500 V"}, {1000.0f, "1.000 kV"}, {2.5e6f, "2.500 MV"},
                              {-1.0f, ""},           {nan, "0.000 V"},      {3.0e9f, "3.000 GV"}};
        for (const Caso& k : casos) {
            const QByteArray b = Float(k.v);
            EXPECT_EQ(MagnitudeEvento(reinterpret_cast<const uint8_t*>(b.constData())), QString::fromUtf8(k.texto))
                << k.v;
        }
    }
    teste::LocaleFixo br(QLocale(QLocale::Portuguese, QLocale::Brazil));
    // Two decimals here against three in MagnitudeEvento, with the comma coming from the locale;
    // negatives are again empty.
    EXPECT_EQ(FormatarTensao(1500.0f), QStringLiteral("1,50 kV"));
    EXPECT_EQ(FormatarTensao(127.0f), QStringLiteral("127,00 V"));
    EXPECT_EQ(FormatarTensao(-0.5f), QString());
}

TEST(DecodificacaoEventos, LinhasPorArquivoEModelo) {
    teste::LocaleFixo c(QLocale::c());
    const QByteArray v = RegistroVariacao(0x06, kEstampa, kDuracao, 120.0f);
    // The pointer looks into v's buffer, so v must outlive each decode that uses p.
    const auto* p = reinterpret_cast<const uint8_t*>(v.constData());
    LinhaEvento l = DecodificarRegistroEvento(p, true, 38, 161, 0, 0);
    // The cells are optional values: value_or turns an absent one into empty text, which makes the
    // comparison fail instead of reading a missing value.
    EXPECT_EQ(l.celulas[1].value_or(""), QStringLiteral("15/03/24 10:20:30,1234"));
    EXPECT_EQ(l.celulas[2].value_or(""), QStringLiteral("00:01:02,0304"));
    EXPECT_EQ(l.celulas[3].value_or(""), QStringLiteral("120.000 V"));
    EXPECT_EQ(l.celulas[4].value_or(""), QStringLiteral("VB,VC"));
    // Per-phase sub-models and other models write no phase; a negative magnitude no value.
    EXPECT_FALSE(DecodificarRegistroEvento(p, true, 38, 161, 17, 0).celulas[4]);
    EXPECT_FALSE(DecodificarRegistroEvento(p, true, 38, 148, 0, 0).celulas[4]);
    const QByteArray negativo = RegistroVariacao(0x01, kEstampa, kDuracao, -1.0f);
    EXPECT_FALSE(DecodificarRegistroEvento(reinterpret_cast<const uint8_t*>(negativo.constData()), true, 38, 161, 0,
                                           0).celulas[3]);

    // Start stamp (8 bytes), end stamp (8) and duration (5) make 21 bytes; the zero appended below
    // brings the record to 22. The false flag selects this layout, whose cell 2 is the end stamp
    // and cell 3 the duration, with no phase cell.
    const QByteArray i = QByteArray::fromHex("150324102030123415032410213000000001000000");
    QByteArray inter = i;
    inter.append('\0');
    const auto* q = reinterpret_cast<const uint8_t*>(inter.constData());
    l = DecodificarRegistroEvento(q, false, 21, 161, 0, 0);
    EXPECT_EQ(l.celulas[1].value_or(""), QStringLiteral("15/03/24 10:20:30,1234"));
    EXPECT_EQ(l.celulas[2].value_or(""), QStringLiteral("15/03/24 10:21:30,0000"));
    EXPECT_EQ(l.celulas[3].value_or(""), QStringLiteral("00:01:00,0000"));
    EXPECT_FALSE(l.celulas[4]);
}

// Six zero bytes count as a valid date and become 1 January 2000, 00h. Zero is not accepted field
// by field, though: month 00 beside day 15 is refused. Hour 24 is refused as well, unlike in
// EstampaEvento.
TEST(DecodificacaoEventos, DataDoArquivo) {
    const uint8_t zeros[6] = {};
    DataEventos d = DecodificarDataEventos(zeros);
    EXPECT_TRUE(d.valida);
    EXPECT_EQ(d.dia, 1);
    EXPECT_EQ(d.mes, 1);
    EXPECT_EQ(d.ano, 2000);
    EXPECT_EQ(d.hora, 0);
    const uint8_t ok[6] = {0x15, 0x03, 0x24, 0x10, 0x20, 0x30};
    d = DecodificarDataEventos(ok);
    EXPECT_TRUE(d.valida);
    EXPECT_EQ(d.ano, 2024);
    EXPECT_EQ(d.segundo, 30);
    const uint8_t ruins[][6] = {{0x15, 0x1A, 0x24, 0, 0, 0}, {0x15, 0x00, 0x24, 0, 0, 0}, {0x15, 0x03, 0x24, 0x24, 0, 0}};
    for (const auto& r : ruins) EXPECT_FALSE(DecodificarDataEventos(r).valida);
}

class ArquivoEventos : public teste::JanelaPrincipalTeste {
protected:
    // The current device and the status register numbers are shared state, so both must be set for
    // the same model and version before any read or command; otherwise the requests would go to
    // another bank's registers.
    Simulador& Preparar(int modelo, int versao) {
        Simulador& sim = Dispositivo(2, kUnidade, kSerie, modelo, versao);
        teste::Atual()->Modelo = modelo;
        teste::Atual()->Versao = versao;
        teste::Atual()->IP = sim.Endereco();
        { auto atual_ = teste::Atual(); atual_->Endereco = atual_->EnderecoCadastro = kUnidade; }
        DefinirRegistrosStatusEventos(modelo, versao);
        return sim;
    }
    // Addresses come back in request order and as sent, counted from zero: adding 30001 gives the
    // input register number.
    static std::vector<int> Pedidos(const Simulador& sim, uint8_t funcao) {
        std::vector<int> v;
        for (const auto& r : sim.Requisicoes())
            if (r.funcao == funcao) v.push_back(r.endereco);
        return v;
    }
};

TEST_F(ArquivoEventos, BancoDeStatusETipoDeLigacao) {
    // The version picks the bank, and within each bank the total sits five registers after the
    // busy one.
    DefinirRegistrosStatusEventos(161, 50);
    EXPECT_EQ(RegistroOcupadoEventos, 33905);
    EXPECT_EQ(RegistroTotalEventos, 33910);
    DefinirRegistrosStatusEventos(161, 17);
    EXPECT_EQ(RegistroOcupadoEventos, 33911);
    EXPECT_EQ(RegistroTotalEventos, 33916);

    struct Caso {
        int modelo, versao, registro;
    };
    for (const Caso c : {Caso{161, 20, 41006}, Caso{160, 20, 41006}, Caso{161, 17, 40006}, Caso{148, 20, 40006}}) {
        Simulador& sim = Preparar(c.modelo, c.versao);
        sim.DefinirHolding(kUnidade, c.registro, 0x3100);
        // Zeroed so that the 0x31 checked below must come from this read and not from the previous
        // case. It is the high byte of 0x3100.
        TipoLigacaoEventos = 0;
        EXPECT_EQ(LerTipoLigacao(), 1);
        EXPECT_EQ(TipoLigacaoEventos, 0x31) << c.modelo << "/" << c.versao;
        LimparEntreCasos({&sim}, kFecharSocket);
    }
}

TEST_F(ArquivoEventos, ComandoSondaEArquivo) {
    Simulador& sim = Preparar(161, 50);
    sim.DefinirInput(kUnidade, 33905, 0);
    // The file number is in the register after the busy one: 0x0027 is 39.
    sim.DefinirInput(kUnidade, 33906, 0x0027);
    int sondagens = 0;
    // With the busy register at 0 the first poll ends the wait, so the callback runs once.
    EXPECT_EQ(ComandarEventos(kUnidade, 115, [&] { ++sondagens; }), ResultadoEventos::Feito);
    EXPECT_TRUE(sim.Coil(kUnidade, 115));
    EXPECT_EQ(sondagens, 1);
    EXPECT_EQ(LerArquivoPronto(kUnidade), 39);
    // Input reads must stay inside the six registers of this version's bank, 33905 to 33910.
    for (int r : Pedidos(sim, 4)) EXPECT_GE(r + 30001, 33905) << r;
    for (int r : Pedidos(sim, 4)) EXPECT_LE(r + 30001, 33910) << r;

    // Busy for ever: given up after the bound.
    sim.LimparRequisicoes();
    sim.DefinirInput(kUnidade, 33905, 0x0001);
    sondagens = 0;
    EXPECT_EQ(ComandarEventos(kUnidade, 103), ResultadoEventos::ErroComunicacao);
    EXPECT_EQ(Pedidos(sim, 4).size(), size_t(kMaximoSondagensEventos));

    // File register: only its low byte counts.
    sim.DefinirInput(kUnidade, 33906, 0x1500);
    EXPECT_EQ(LerArquivoPronto(kUnidade), 0);

    // Function 5 writes the coil, so refusing it fails the command itself; refusing function 4
    // further down lets the write through and fails the poll, which has a different result.
    sim.DefinirFalha(Falha::Excecao, 2, -1, 5);
    EXPECT_EQ(ComandarEventos(kUnidade, 100), ResultadoEventos::CoilRecusado);
    sim.LimparFalha();
    sim.DefinirFalha(Falha::Excecao, 2, -1, 4);
    // Set to idle so that the error can only come from the refused read, not from the polling
    // bound reached with the register still busy.
    sim.DefinirInput(kUnidade, 33905, 0);
    EXPECT_EQ(ComandarEventos(kUnidade, 100), ResultadoEventos::ErroComunicacao);
}

TEST_F(ArquivoEventos, LeituraDosRegistros) {
    teste::LocaleFixo c(QLocale::c());
    Simulador& sim = Preparar(161, 0);
    // Version 0 uses the same bank as version 17, hence 33916 for the total.
    sim.DefinirInput(kUnidade, 33916, 0x0004);
    EXPECT_EQ(LerTotalEventos(kUnidade), 4);
    for (int i = 0; i < 4; ++i)
        sim.DefinirRegistroInteiro(kUnidade, 38, uint16_t(i),
                                   RegistroVariacao(0x01, kEstampa, kDuracao, 100.0f * float(i + 1)));
    std::vector<QString> lidos;
    // The index must equal the number of records already kept, which catches a gap, a repeat or a
    // wrong order. For this reason lidos is cleared before each new run.
    auto guardar = [&](int indice, const uint8_t* r) {
        EXPECT_EQ(indice, int(lidos.size()));
        lidos.push_back(DecodificarRegistroEvento(r, true, 38, 161, 0, 0).celulas[3].value_or(""));
    };
    EXPECT_EQ(LerRegistrosEventos(kUnidade, 38, 9, 4, guardar, {}), 1);
    EXPECT_EQ(lidos, (std::vector<QString>{"100.000 V", "200.000 V", "300.000 V", "400.000 V"}));
    // After a full read the index equals the count, one past the last record.
    EXPECT_EQ(IndiceRegistroEventos, 4);

    // Count 0: no record asked for.
    sim.LimparRequisicoes();
    lidos.clear();
    EXPECT_EQ(LerRegistrosEventos(kUnidade, 38, 9, 0, guardar, {}), 1);
    EXPECT_TRUE(Pedidos(sim, 20).empty());

    // Record 3 failing three times: three kept, the index at the failed one.
    lidos.clear();
    // The fault is armed from inside the callback for index 2, when that record has already
    // arrived, so the next request, for index 3, is the first to fail.
    auto falharNoQuarto = [&](int indice, const uint8_t* r) {
        guardar(indice, r);
        if (indice == 2) sim.DefinirFalha(Falha::Excecao, 2, -1, 20);
    };
    EXPECT_LT(LerRegistrosEventos(kUnidade, 38, 9, 4, falharNoQuarto, {}), 0);
    EXPECT_EQ(lidos.size(), 3u);
    EXPECT_EQ(IndiceRegistroEventos, 3);
    sim.LimparFalha();

    // Stop asked while record k is read: that record is kept, nothing after it.
    lidos.clear();
    bool parar = false;
    auto pararNoSegundo = [&](int indice, const uint8_t* r) {
        guardar(indice, r);
        if (indice == 1) parar = true;
    };
    // A requested stop still returns 1, like a complete read; the number of records received is
    // what tells them apart.
    EXPECT_EQ(LerRegistrosEventos(kUnidade, 38, 9, 4, pararNoSegundo, [&] { return parar; }), 1);
    EXPECT_EQ(lidos.size(), 2u);

    sim.DefinirFalha(Falha::Excecao, 2, -1, 4);
    // Failure is negative, which keeps it distinct from a total of zero.
    EXPECT_LT(LerTotalEventos(kUnidade), 0);
}

} // namespace
