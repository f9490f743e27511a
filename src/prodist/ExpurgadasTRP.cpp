/*
 * Two readers fill one shared table from entry 0 and put the number stored in the counter of the
 * finished week or of the week in progress. One takes file records in the order the device gives
 * them; the other takes the value blocks of a week slot and sorts them by time. For the week
 * models, the question picks the slot, cuts the reported count to the table, asks, and then runs
 * the block reader. Both weeks share the table, so a reading overwrites entries that the other
 * week left.
 */
#include "prodist/ExpurgadasTRP.h"

#include "aggregation/EstadoAgregacao.h"
#include "aggregation/Expurgo.h"
#include "core/DispositivoAtual.h"
#include "core/Geral.h"
#include "core/Requisicoes.h"
#include "massmemory/ValoresMM.h"
#include "platform/Dialogos.h"
#include "platform/Estado.h"
#include "platform/Eventos.h"
#include "platform/Tempo.h"
#include "prodist/LeituraProdist.h"

#include <QCoreApplication>

#include <algorithm>
#include <vector>

TExpurgadaTRP ExpurgadasTRP[kMaxExpurgadasTRP];

namespace {

plataforma::RegistroReset reset([] { std::fill(std::begin(ExpurgadasTRP), std::end(ExpurgadasTRP), TExpurgadaTRP{}); });

// Failures add up over a whole reading and need not be consecutive: failures at indexes 2, 50, 90
// and 130 end it at 130.
constexpr int kFalhasToleradas = 3;

uint8_t Unidade(int32_t endereco) { return static_cast<uint8_t>(endereco); }

// Texts, seconds and key all come from one conversion, so they describe the same instant. Voltages
// are left to the caller because the two record layouts differ.
void GuardarEstampa(TExpurgadaTRP& e, const uint8_t* estampa) {
    const EstampaTextoMM t = EstampaMM(estampa);
    e.DataExpurgada = t.Data;
    e.HoraExpurgada = t.Hora;
    e.TempoExpurgada = static_cast<uint32_t>(t.Tempo);
    e.ChaveExpurgada = t.Chave;
}

} // namespace

// With the default limit, 300 gives the warning and 240, 240 passes silently, and a negative count
// becomes 0, so callers can loop on the result directly.
int32_t LimitarExpurgadas(QWidget* janela, int32_t quantidade, int32_t limite) {
    if (quantidade <= limite)
        return std::max(quantidade, 0);
    plataforma::Mensagem(janela, QStringLiteral("Aviso"),
                         QStringLiteral("O dispositivo informa %1 períodos expurgados; apenas os primeiros %2 "
                                        "serão lidos.")
                             .arg(quantidade)
                             .arg(limite),
                         plataforma::Icone::Aviso);
    return limite;
}

int32_t LerEstampasExpurgadas(bool emAndamento, int32_t unidade, QWidget* janela) {
    int32_t& semana = emAndamento ? QtdExpurgadasAndamento : QtdExpurgadasFinalizada;
    // The device's count is taken here because `semana` is a reference to the global counter,
    // which the end of the reading overwrites with the number stored.
    const int32_t quantidade = LimitarExpurgadas(janela, semana);
    const int arquivo = emAndamento ? 65 : 64;
    int falhas = 0;
    int32_t guardadas = 0;
    for (int k = 0; k < quantidade && falhas <= kFalhasToleradas; ++k) {
        uint8_t b[64] = {};
        // The voltages are four-byte floats at bytes 5, 9 and 13, after the stamp. A short answer
        // counts as a failure.
        if (LerFileRecord(Unidade(unidade), arquivo, k, 9, b, sizeof b) != 9) {
            ++falhas;
            continue;
        }
        // Only records read now are stored: a failed one leaves no older period behind.
        TExpurgadaTRP& e = ExpurgadasTRP[guardadas++];
        GuardarEstampa(e, b);
        for (int f = 0; f < 3; ++f) e.TensaoExpurgada[f] = LerFloat(b + 5 + 4 * f);
        plataforma::ProcessarEventos();
    }
    // With 10 records reported and 2 failed, entries 0 to 7 are filled and the count becomes 8, so
    // no gap is left among them.
    semana = guardadas;
    return guardadas;
}

// Blocks gather in a local vector and reach the shared table only once the loop has ended, so a
// reading given up halfway leaves the table untouched and only zeroes the count. Up to three
// failed blocks still give true, with those periods absent.
bool LerBlocosExpurgadas(bool emAndamento, int32_t unidade, int semana, int32_t quantidade) {
    int32_t& guardadas = emAndamento ? QtdExpurgadasAndamento : QtdExpurgadasFinalizada;
    // The upper bound keeps the final move inside the table, whatever count the caller passes.
    quantidade = std::clamp(quantidade, 0, kMaxExpurgadasTRP);
    std::vector<TExpurgadaTRP> lidas;
    lidas.reserve(static_cast<size_t>(quantidade));
    int falhas = 0;
    for (int k = 0; k < quantidade; ++k) {
        uint8_t b[256] = {};
        if (LerBlocoRegistros(Unidade(unidade), 7, static_cast<uint8_t>(semana), k, 0, 60, b, sizeof b) != 60) {
            // A device that keeps failing gives nothing to merge rather than periods at time 0.
            if (++falhas > kFalhasToleradas) {
                guardadas = 0;
                return false;
            }
            continue;
        }
        TExpurgadaTRP e;
        GuardarEstampa(e, b);
        for (int f = 0; f < 3; ++f) {
            // Values here are three bytes apart: voltages at 5, 8 and 11, minimums at 14, 17 and
            // 20, maximums at 26, 29 and 32. Bytes 23 to 25 are passed over.
            e.TensaoExpurgada[f] = LerFloatTruncado(b + 5 + 3 * f);
            e.MinimoExpurgada[f] = LerFloatTruncado(b + 14 + 3 * f);
            e.MaximoExpurgada[f] = LerFloatTruncado(b + 26 + 3 * f);
        }
        lidas.push_back(std::move(e));
        plataforma::ProcessarEventos();
    }
    // Whole periods move together, so each time keeps its own texts and voltages.
    std::stable_sort(lidas.begin(), lidas.end(),
                     [](const TExpurgadaTRP& a, const TExpurgadaTRP& b) { return a.TempoExpurgada < b.TempoExpurgada; });
    std::move(lidas.begin(), lidas.end(), ExpurgadasTRP);
    guardadas = static_cast<int32_t>(lidas.size());
    return true;
}

bool PerguntarIncluirExpurgadas(TFormLeituraProdist* janela, int modo) {
    const GrupoProdist grupo = GrupoModeloProdist(ModeloAtual, VersaoAtual);
    int32_t& daSemana = modo == 1 ? QtdExpurgadasFinalizada : QtdExpurgadasAndamento;
    // Cleared first, so every early return below leaves the answer as no.
    IncluirExpurgadasTRP = false;
    if (!SemanalProdist(grupo) || !SuportaExpurgo())
        return false;
    const bool quatro = grupo == GrupoProdist::QuatroSemanas;
    if (!(quatro ? LerExpurgadasQuatroSemanas() : LerExpurgadasOitoSemanas())) {
        plataforma::Mensagem(janela, QStringLiteral("Atenção"),
                             QStringLiteral("Falha de comunicação, impossível ler os registros!"),
                             plataforma::Icone::Erro);
        plataforma::CursorEspera(false);
        // Counters of an earlier reading say nothing of this week.
        daSemana = 0;
        return false;
    }
    const TEstadoMemoriaAgregacao& estado = EstadoMemoriaAgregacao;
    const int semanas = quatro ? 4 : 8;
    // Stays -1 when no slot fits, which gives a count of 0 and no question. Selected week 3 is
    // slot 2; with 2 weeks finished, the one in progress is also slot 2; with 4 of 4 finished it
    // is slot 3.
    int semana = -1;   // slot index
    if (modo == 1) {
        if (SemanaSelecionada >= 1 && SemanaSelecionada <= semanas)
            semana = SemanaSelecionada - 1;
    } else if (estado.SemanasFinalizadas >= 0 && estado.SemanasFinalizadas <= semanas) {
        // With every week finished the device writes the last one again.
        semana = std::min(estado.SemanasFinalizadas, semanas - 1);
    }
    const int32_t quantidade = semana < 0 ? 0 : LimitarExpurgadas(janela, estado.ContadoresExpurgo[semana]);
    daSemana = quantidade;
    if (quantidade <= 0)
        return false;
    if (plataforma::Mensagem(janela, QStringLiteral("Atenção"), QStringLiteral("Deseja Incluir Leitura das TRPs Expurgadas?"),
                             plataforma::Icone::Pergunta, plataforma::BotaoSim | plataforma::BotaoNao) !=
        plataforma::BotaoSim)
        return false;
    // The device is given time before each reading; the second one is the reading kept.
    bool lidas = false;
    // A failure in either round ends the loop with the week's count at 0 and the answer false.
    for (int vez = 0; vez < 2; ++vez) {
        plataforma::EsperarProcessando(2000);
        lidas = LerBlocosExpurgadas(modo == 0, EnderecoAtual, semana, quantidade);
        if (!lidas)
            break;
    }
    IncluirExpurgadasTRP = lidas;
    return lidas;
}
