/*
 * Decides whether the device's expurged ten-minute periods go into an aggregation reading and,
 * where they are kept in period files, loads them into parallel tables. PrepararExpurgados asks
 * the device, then the operator, and hands over to LerRegistrosExpurgados, which picks the reader
 * by model and version. LerExpurgadasArquivo fills the date, time, key and value tables slot by
 * slot and rewrites the shared counter with what it stored. The outcome stays in
 * EstadoMemoriaAgregacao.IncluirExpurgados, so the decision has to come before the total of rows
 * is worked out.
 */
#include "aggregation/ExpurgadasAgregacao.h"

#include "aggregation/EstadoAgregacao.h"
#include "aggregation/Expurgo.h"
#include "aggregation/LeituraAgregacao.h"
#include "aggregation/LeituraSemanas.h"
#include "aggregation/NovaLeituraMM_2.h"
#include "aggregation/StatusAgregacao.h"
#include "core/DispositivoAtual.h"
#include "core/Geral.h"
#include "core/Requisicoes.h"
#include "massmemory/ValoresMM.h"
#include "platform/Dialogos.h"
#include "platform/Estado.h"
#include "platform/Eventos.h"
#include "prodist/ExpurgadasTRP.h"

#include <QCoreApplication>

#include <algorithm>

// LerExpurgadasArquivo gives LimitarExpurgadas no limit of its own and then indexes tables of
// kExpurgadasPeriodo entries, so the two constants have to stay equal.
static_assert(kMaxExpurgadasTRP == kExpurgadasPeriodo, "one limit for the period files' periods");

// Slots past the counter keep what an earlier, longer reading left: the counter alone tells how
// many are current.
int32_t ChaveExpurgo[kExpurgadasPeriodo];
float Valor1Expurgo[kExpurgadasPeriodo];
float Valor2Expurgo[kExpurgadasPeriodo];
float Valor3Expurgo[kExpurgadasPeriodo];

namespace {

plataforma::RegistroReset reset([] {
    std::fill(std::begin(ChaveExpurgo), std::end(ChaveExpurgo), 0);
    for (float* t : {Valor1Expurgo, Valor2Expurgo, Valor3Expurgo})
        std::fill(t, t + kExpurgadasPeriodo, 0.0f);
});

// Counted over the whole reading, not in a row: a good record between two failures does not set
// the count back.
constexpr int kFalhasToleradas = 3;

} // namespace

// 15 March 14:30 arrives as 0x03, 0x15, 0x14, 0x30 and grows 3, 315, 31514, 3151430. The year is
// not part of the key, so 31 December 23:50 (12312350) is greater than 1 January 00:00 (1010000).
int32_t ChaveEstampaAgregacao(const stDataHoraMM& d) {
    int32_t chave = 0;
    for (uint8_t campo : {d.Mes, d.Dia, d.Hora, d.Minuto}) {
        const int alto = campo >> 4;
        const int baixo = campo & 0x0F;
        // Checks the digits, not the calendar: month 0x13 passes as 13, 0x1A does not. Four fields
        // of at most 99 give 99999999, which fits 32 bits.
        if (alto > 9 || baixo > 9)
            return -1;
        chave = chave * 100 + alto * 10 + baixo;
    }
    return chave;
}

bool LerExpurgadasArquivo(TForm_Ler_MM* janela, bool emAndamento, int32_t unidade) {
    TEstadoMemoriaAgregacao& e = EstadoMemoriaAgregacao;
    // A reference, because the counter is both the input (periods announced) and the output
    // (periods stored).
    int32_t& contagem = emAndamento ? e.ExpurgadasAndamento : e.ExpurgadasFinalizadas;
    const int arquivo = emAndamento ? 65 : 64;
    const int32_t quantidade = LimitarExpurgadas(janela, contagem);
    int falhas = 0;
    int32_t guardadas = 0;
    bool completa = true;
    // r walks the file's records, guardadas the slots of the tables. With 10 records announced and
    // two failing, r goes to 9, eight slots are filled and the result is still true.
    for (int r = 0; r < quantidade; ++r) {
        // Checked before each record: a fourth failure on the last one still completes.
        if (falhas > kFalhasToleradas) {
            completa = false;
            break;
        }
        uint8_t b[64] = {};
        // The stamp takes the first 5 bytes and the three floats start at 5, 9 and 13, so the
        // record needs 17 of the 18 bytes in nine registers. Any other return value counts as a
        // failure.
        if (LerFileRecord(static_cast<uint8_t>(unidade), arquivo, r, 9, b, sizeof b) != 9) {
            ++falhas;
            continue;
        }
        stDataHoraMM estampa;
        DesempacotarDataHoraMM(b, estampa);
        const int32_t chave = ChaveEstampaAgregacao(estampa);
        if (chave < 0) {
            // Without a key the period cannot be placed among the records.
            ++falhas;
            continue;
        }
        // A failed record leaves no entry: the next one read takes its place.
        DataExpurgo[guardadas] = TextoDataMM(estampa);
        HoraExpurgo[guardadas] = TextoHoraMM(estampa);
        ChaveExpurgo[guardadas] = chave;
        Valor1Expurgo[guardadas] = LerFloat(b + 5);
        Valor2Expurgo[guardadas] = LerFloat(b + 9);
        Valor3Expurgo[guardadas] = LerFloat(b + 13);
        ++guardadas;
        plataforma::ProcessarEventos();
    }
    // Written after giving up as well, so the count the device announced is gone: another call
    // without a fresh count would read at most this many.
    contagem = guardadas;
    return completa;
}

bool LerRegistrosExpurgados(TForm_Ler_MM* janela, bool emAndamento, int32_t unidade) {
    bool lidos = false;
    if (ModeloAtual == 161 && VersaoAtual == 50)
        lidos = LerExpurgadasOitoSemanas(janela, emAndamento, unidade);
    else if (ModeloAtual == 161 && VersaoAtual == 51)
        lidos = LerExpurgadasQuatroSemanas(janela, emAndamento, unidade);
    else
        lidos = LerExpurgadasArquivo(janela, emAndamento, unidade);
    if (!lidos)
        AvisarErroLeituraAgregacao(janela);
    return lidos;
}

bool PrepararExpurgados(TForm_Ler_MM* janela, int modo, int32_t& quantidade) {
    TEstadoMemoriaAgregacao& e = EstadoMemoriaAgregacao;
    // Cleared first, so that each early return below means "not merged".
    e.IncluirExpurgados = 0;
    plataforma::CursorEspera(true);
    plataforma::ProcessarEventos();
    // A lambda, so that its early returns still pass through the lines after the call that take
    // the hourglass off.
    const auto decidir = [&] {
        if (!SuportaExpurgo())
            return;
        if (!LerQuantidadeExpurgadas(janela, quantidade, modo)) {
            plataforma::Mensagem(janela, QStringLiteral("Erro"), QStringLiteral("Erro ao Ler Expurgadas!"),
                                 plataforma::Icone::Erro);
            return;
        }
        if (quantidade < 1)
            return;
        // The week models ask through their check box, before the reading.
        const bool semanas = SemanasAgregacao(ModeloAtual, VersaoAtual);
        if (!semanas &&
            plataforma::Mensagem(janela, QStringLiteral("Atenção"),
                                 QStringLiteral("Deseja Incluir Leitura das TRPs Expurgadas?"),
                                 plataforma::Icone::Pergunta, plataforma::BotaoSim | plataforma::BotaoNao) !=
                plataforma::BotaoSim)
            return;
        // A failed reading leaves 0 here while `quantidade` keeps the device's count, so callers
        // must look at IncluirExpurgados before using it. After a good one on the period files, 12
        // announced and 2 failed give 10, the number of rows to be added.
        e.IncluirExpurgados = LerRegistrosExpurgados(janela, modo == 0, EnderecoAtual) ? 1 : 0;
        // The period files keep only what was read: that many periods are merged.
        if (e.IncluirExpurgados && !semanas)
            quantidade = modo == 0 ? e.ExpurgadasAndamento : e.ExpurgadasFinalizadas;
    };
    decidir();
    plataforma::CursorEspera(false);
    plataforma::ProcessarEventos();
    return e.IncluirExpurgados != 0;
}
