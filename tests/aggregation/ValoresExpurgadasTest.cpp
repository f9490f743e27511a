// The three-byte record values with their scale by position and device, and the reader of the
// expurged-period files end to end against the device simulator on loopback.
#include "aggregation/LeituraAgregacaoTeste.h"

#include "aggregation/EstadoAgregacao.h"
#include "aggregation/ExpurgadasAgregacao.h"
#include "aggregation/Valor3Bytes.h"
#include "core/DispositivoAtual.h"

#include <cfloat>
#include <optional>
#include "support/DispositivoTeste.h"

namespace {

using namespace teste_agregacao;
using teste::Falha;

// Checks the decoding of three-byte record values and the reading of expurged-period records. The
// decoder tests set the current device's model and version and call DecodificaValor3Bytes
// directly. The reader tests load records into a simulator, put the expected count in
// EstadoMemoriaAgregacao and run LerExpurgadasArquivo, then compare its result, the requests made
// and the parallel global tables. The count is both input and output: the reader replaces it with
// the number of entries stored.
class Valor3Bytes : public teste::TesteAmbiente {};

TEST_F(Valor3Bytes, EscalaPorPosicaoEDispositivo) {
    struct Caso {
        int versao;
        int coluna;
        std::array<uint8_t, 3> bytes;
        std::optional<float> esperado;   // empty: the ×100 overflow
    };
    // The bytes are the upper three of an IEEE single, lowest first: 100.0 is 0x42C80000, stored
    // as 00 C8 42. The lowest mantissa byte is not in the record.
    const std::array<uint8_t, 3> cem = {0x00, 0xC8, 0x42};       // 100.0
    const std::array<uint8_t, 3> um = {0x00, 0x80, 0x3F};        // 1.0
    const std::array<uint8_t, 3> infinito = {0x00, 0x80, 0x7F};
    const std::array<uint8_t, 3> enorme = {0xFF, 0x7F, 0x7F};    // near the float maximum
    // The factor is 1/100, 1 or 100 depending on the column, and the same column can differ by
    // version: 147 divides for version 4 and leaves the value alone for 48. Infinity becomes 0
    // under all three factors, while a finite value that overflows on multiplying by 100 gives no
    // value.
    const Caso casos[] = {
        {4, -1, cem, 100.0f},     {4, 400, cem, 100.0f},     {4, 110, cem, 100.0f},
        {4, 0, cem, 1.0f},        {4, 6, cem, 10000.0f},     {4, 147, um, 0.01f},
        {48, 147, um, 1.0f},      {48, 139, um, 0.01f},      {48, 98, um, 100.0f},  {48, 99, um, 1.0f},
        {50, 12, cem, 1.0f},      {50, 24, cem, 10000.0f},   {50, 141, cem, 100.0f}, {50, 0, um, 1.0f},
        {51, 159, cem, 1.0f},     {51, 171, cem, 10000.0f},  {51, 288, um, 1.0f},
        {7, 162, um, 0.01f},      {7, 122, um, 100.0f},      {7, 163, um, 1.0f},
        {4, 0, infinito, 0.0f},   {4, 6, infinito, 0.0f},    {4, 200, infinito, 0.0f},
        {7, 6, enorme, std::nullopt}, {51, 171, enorme, std::nullopt},
    };
    teste::Atual()->Modelo = 161;
    for (const Caso& c : casos) {
        teste::Atual()->Versao = c.versao;
        const std::optional<float> v = DecodificaValor3Bytes(c.coluna, c.bytes.data());
        // Stops the test on a mismatch, so the dereference below is reached with both optionals in
        // the same state.
        ASSERT_EQ(v.has_value(), c.esperado.has_value()) << c.versao << "/" << c.coluna;
        if (v) {
            EXPECT_FLOAT_EQ(*v, *c.esperado) << c.versao << "/" << c.coluna;
        }
    }
    // The overflow is the scale's: unscaled, the same bytes are a value.
    teste::Atual()->Versao = 7;
    const std::optional<float> semEscala = DecodificaValor3Bytes(200, enorme.data());
    ASSERT_TRUE(semEscala.has_value());
    // A lower bound is enough: the bytes stand for about 3.4e38, which a factor of 1/100 would
    // take far below it.
    EXPECT_GT(*semEscala, FLT_MAX / 2);
    // Any other model takes the last row of the table.
    teste::Atual()->Modelo = 160;
    teste::Atual()->Versao = 50;
    // Version 50 under model 161 leaves column 0 unscaled, so getting 1.0 from 100.0 shows that
    // the version does not count for this model.
    EXPECT_FLOAT_EQ(*DecodificaValor3Bytes(0, cem.data()), 1.0f);
}

class ExpurgadasArquivo : public JanelaAgregacao {
protected:
    // Ten records 0-9 of file 64 at 15/03/26, 09:00 + r minutes, values r, 2r, 3r.
    Simulador& DezRegistros() {
        Simulador& sim = Preparar(48);
        // The minute byte is the plain record number, which is valid BCD as long as it stays below
        // ten.
        for (int r = 0; r < 10; ++r)
            DefinirExpurgada(sim, 64, uint16_t(r), EstampaBcd(0x15, 0x03, 0x26, 0x09, uint8_t(r)), float(r),
                             float(2 * r), float(3 * r));
        EstadoMemoriaAgregacao.ExpurgadasFinalizadas = 10;
        return sim;
    }
};

TEST_F(ExpurgadasArquivo, FalhasPorRegistro) {
    struct Caso {
        QList<int> falhas;
        bool resultado;
        QList<int> guardados;   // records stored, in order
    };
    const Caso casos[] = {
        {{}, true, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {{1, 4, 6, 8}, false, {0, 2, 3, 5, 7}},   // the fourth failure ends it before record 9
        {{6, 7, 8, 9}, true, {0, 1, 2, 3, 4, 5}}, // a fourth failure on the last record does not
    };
    for (const Caso& c : casos) {
        Simulador& sim = DezRegistros();
        if (!c.falhas.isEmpty())
            sim.DefinirFalhaNosRegistros(Falha::Excecao, 4, 20, 64, c.falhas);
        // Clears the request log so that RegistrosLidos reports what this read asked for and
        // nothing from the preparation.
        sim.LimparRequisicoes();
        EXPECT_EQ(LerExpurgadasArquivo(janela_, false, kUnidade), c.resultado);
        // In these cases record 9 is requested exactly when the read succeeds. With failures at 1,
        // 4, 6 and 8 the read stops at 8 and returns false; with 6 to 9 the fourth failure comes
        // when nothing is left to ask.
        EXPECT_EQ(RegistrosLidos(sim, 64).contains(9), c.resultado);
        ASSERT_EQ(EstadoMemoriaAgregacao.ExpurgadasFinalizadas, c.guardados.size());
        // Stored records are packed without gaps: in the second case slot 1 holds record 2 and
        // slot 4 holds record 7.
        for (int k = 0; k < c.guardados.size(); ++k) {
            const int r = c.guardados[k];
            EXPECT_EQ(HoraExpurgo[k], QStringLiteral("09:%1:00").arg(r, 2, 10, QLatin1Char('0'))) << k;
            EXPECT_EQ(DataExpurgo[k], QStringLiteral("15/03/26"));
            // The key is month, day, hour and minute as decimal digits without the year: 15/03 at
            // 09:00 gives 3150900.
            EXPECT_EQ(ChaveExpurgo[k], 3150900 + r);
            EXPECT_FLOAT_EQ(Valor1Expurgo[k], float(r));
            EXPECT_FLOAT_EQ(Valor3Expurgo[k], float(3 * r));
        }
        LimparEntreCasos({}, kFecharSocket | kEsvaziarCadastro);
    }
}

TEST_F(ExpurgadasArquivo, EstampasForaDaFaixa) {
    struct Caso {
        const char* nome;
        Estampa5 estampa;
        bool guardado;
        const char* data;
        const char* hora;
        int32_t chave;
    };
    // Out-of-range decimal digits still store the record: day 32 spoils the date text but goes
    // into the key as 3320910. Year 0xA0 has no decimal reading, yet the key holds no year and
    // stays usable. Month 0x1A does belong to the key, and that record is dropped.
    const Caso casos[] = {
        {"dia 0x32", EstampaBcd(0x32, 0x03, 0x26, 0x09, 0x10), true, " INVÁLIDO", "09:10:00", 3320910},
        {"hora 24", EstampaBcd(0x15, 0x03, 0x26, 0x24, 0x00), true, "15/03/26", "24:00:00", 3152400},
        {"ano 0x99", EstampaBcd(0x15, 0x03, 0x99, 0x09, 0x10), true, "15/03/99", "09:10:00", 3150910},
        {"ano 0xA0", EstampaBcd(0x15, 0x03, 0xA0, 0x09, 0x10), true, "ERRO", "09:10:00", 3150910},
        {"minuto 0x60", EstampaBcd(0x15, 0x03, 0x26, 0x09, 0x60), true, "15/03/26", " INVÁLIDO", 3150960},
        {"mes 0x1A", EstampaBcd(0x15, 0x1A, 0x26, 0x09, 0x10), false, "ERRO", "", -1},
    };
    for (const Caso& c : casos) {
        Simulador& sim = Preparar(48);
        // The odd record between two good ones: a record that fails leaves no entry.
        DefinirExpurgada(sim, 65, 0, EstampaBcd(0x01, 0x02, 0x26, 0x03, 0x04), 1, 1, 1);
        DefinirExpurgada(sim, 65, 1, c.estampa, 230.5f, 231.5f, 232.5f);
        DefinirExpurgada(sim, 65, 2, EstampaBcd(0x01, 0x02, 0x26, 0x03, 0x14), 3, 3, 3);
        // The true argument below selects the count in ExpurgadasAndamento and file 65; with false
        // the reader uses ExpurgadasFinalizadas and file 64.
        EstadoMemoriaAgregacao.ExpurgadasAndamento = 3;
        // A dropped record does not fail the read: the result is true and the record after it is
        // still requested.
        EXPECT_TRUE(LerExpurgadasArquivo(janela_, true, kUnidade)) << c.nome;
        EXPECT_EQ(RegistrosLidos(sim, 65), (QList<int>{0, 1, 2})) << c.nome;
        EXPECT_EQ(EstadoMemoriaAgregacao.ExpurgadasAndamento, c.guardado ? 3 : 2) << c.nome;
        if (c.guardado) {
            EXPECT_EQ(DataExpurgo[1], QString::fromUtf8(c.data)) << c.nome;
            EXPECT_EQ(HoraExpurgo[1], QString::fromUtf8(c.hora)) << c.nome;
            EXPECT_EQ(ChaveExpurgo[1], c.chave) << c.nome;
            EXPECT_FLOAT_EQ(Valor2Expurgo[1], 231.5f) << c.nome;
        } else {
            // Slot 1 now holds the third record, 01/02 at 03:14, so its key is 2010314.
            EXPECT_EQ(HoraExpurgo[1], QStringLiteral("03:14:00")) << c.nome;
            EXPECT_EQ(ChaveExpurgo[1], 2010314) << c.nome;
        }
        LimparEntreCasos({}, kFecharSocket | kEsvaziarCadastro);
    }
}

TEST_F(ExpurgadasArquivo, ContagemForaDaTabela) {
    // None to read: nothing asked.
    Simulador& sim = Preparar(48);
    // A negative count is treated as nothing to read: the call succeeds and the count is brought
    // back to 0.
    EstadoMemoriaAgregacao.ExpurgadasFinalizadas = -2;
    EXPECT_TRUE(LerExpurgadasArquivo(janela_, false, kUnidade));
    EXPECT_EQ(sim.QuantidadeRequisicoes(), 0);
    EXPECT_EQ(EstadoMemoriaAgregacao.ExpurgadasFinalizadas, 0);

    // More than the tables hold: the operator is told, the first 240 are read.
    EstadoMemoriaAgregacao.ExpurgadasFinalizadas = 300;
    // The expected answer must be registered before the call, because the message is shown while
    // the reader runs.
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("300 períodos expurgados"));
    EXPECT_TRUE(LerExpurgadasArquivo(janela_, false, kUnidade));
    const QList<int> lidos = RegistrosLidos(sim, 64);
    ASSERT_EQ(lidos.size(), kExpurgadasPeriodo);
    // With the length checked above, a last record of kExpurgadasPeriodo - 1 shows that reading
    // starts at 0 and stops at the table's capacity.
    EXPECT_EQ(lidos.back(), kExpurgadasPeriodo - 1);
    EXPECT_EQ(EstadoMemoriaAgregacao.ExpurgadasFinalizadas, kExpurgadasPeriodo);
    EXPECT_EQ(dialogos_.Pendentes(), 0);
}

} // namespace
