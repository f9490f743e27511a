/*
 * Loads the expurged periods of one week into the week tables, a row per record, from a device
 * that delivers a record in one or more value blocks. The two week readers differ just in the
 * layout they pass to LerExpurgadasSemana, which checks the week number, takes the count from
 * ContadoresExpurgo and requests block after block, repeating a failed one. The week comes from
 * SemanasSelecionadas and PosicaoSemana and the device from EnderecoAtual, so these must be set
 * before the call.
 */
#include "aggregation/ExpurgadasSemana.h"

#include "aggregation/LeituraConcessionaria.h"
#include "aggregation/LeituraSemanas.h"
#include "aggregation/NovaLeituraMM_2.h"
#include "aggregation/Valor3Bytes.h"
#include "core/DispositivoAtual.h"
#include "core/Requisicoes.h"
#include "massmemory/ValoresMM.h"
#include "platform/Dialogos.h"
#include "platform/Estado.h"
#include "platform/Eventos.h"
#include "prodist/ExpurgadasTRP.h"

#include <QCoreApplication>

#include <algorithm>

int32_t TempoExpurgoSemana[kExpurgadasSemana];
float ValoresExpurgoSemana[kExpurgadasSemana][kValoresExpurgoSemana];

namespace {

plataforma::RegistroReset reset([] {
    std::fill(std::begin(TempoExpurgoSemana), std::end(TempoExpurgoSemana), 0);
    for (auto& linha : ValoresExpurgoSemana) std::fill(std::begin(linha), std::end(linha), 0.0f);
});

// Requests for the same block that may fail one after the other; a good answer starts the count
// again.
constexpr int kFalhasSeguidas = 3;

} // namespace

QString TextoDataSemanaMM(const stDataHoraMM& d) {
    // "15/03/26" has 8 characters and a slash at index 2, so "20" goes in at index 6:
    // "15/03/2026". " INVÁLIDO" (9) and "ERRO" (4) fail the size test and come back as they are.
    QString texto = TextoDataMM(d);
    // A date that passed its checks is "dd/mm/aa": the century goes before the year.
    if (texto.size() == 8 && texto.at(2) == QLatin1Char('/'))
        texto.insert(6, QStringLiteral("20"));
    return texto;
}

// The blocks add up to 147 values on 161/50 and to 304 or 60 on 161/51, below the 400 a row holds.
// A longer layout would lose its tail in the copy loop.
LeitorExpurgadasSemana LeiauteExpurgadasSemana(int versao, bool concessionaria) {
    if (versao == 50)
        return {{60, 60, 27}, 8};
    return concessionaria ? LeitorExpurgadasSemana{{60}, 4} : LeitorExpurgadasSemana{{60, 60, 60, 60, 60, 4}, 4};
}

bool LerExpurgadasSemana(TForm_Ler_MM* janela, bool emAndamento, const LeitorExpurgadasSemana& leitor) {
    TEstadoMemoriaAgregacao& e = EstadoMemoriaAgregacao;
    const int posicao = std::min<int>(e.PosicaoSemana, 7);
    const int semana = emAndamento ? e.SemanasSelecionadas[0] : e.SemanasSelecionadas[posicao];
    // The week in progress may be one past the finished ones: 5 on the four-week layout, 9 on the
    // eight-week one.
    const int maior = emAndamento ? leitor.semanas + 1 : leitor.semanas;
    if (semana < 1 || semana > maior)
        return false;
    // That extra week has no counter of its own: on the four-week layout week 5 gives min(5, 4) -
    // 1 = 3, the same entry as week 4.
    const int32_t contador = e.ContadoresExpurgo[std::min(semana, leitor.semanas) - 1];
    const uint8_t arquivo = static_cast<uint8_t>(e.SemanasSelecionadas[posicao] - 1);
    const uint8_t unidade = static_cast<uint8_t>(EnderecoAtual);
    e.IndiceExpurgo = 0;
    // No expurged period is a success, not a failure; the tables then still hold the rows of an
    // earlier reading.
    if (contador <= 0)
        return true;
    // The tables hold 100 periods whatever the 16-bit counter says.
    const int32_t quantidade = LimitarExpurgadas(janela, contador, kExpurgadasSemana);
    const int nBlocos = static_cast<int>(leitor.blocos.size());
    bool ok = true;
    int falhas = 0;
    for (int r = 0; r < quantidade && ok; ++r) {
        // Position in the whole record, running on over the blocks: on 161/50 they start at 0, 60
        // and 120.
        int p = 0;
        // The loop header does not advance b: it moves on after a good block, so `continue` asks
        // for the same one again.
        for (int b = 0; b < nBlocos && falhas < kFalhasSeguidas;) {
            const int valores = leitor.blocos[b];
            uint8_t buffer[2000] = {};
            const int32_t n = LerBlocoRegistros(unidade, 7, arquivo, r, static_cast<uint8_t>(b), valores, buffer,
                                                sizeof buffer);
            if (n != valores) {
                ++falhas;
                ok = false;
                plataforma::CursorEspera(false);
                continue;
            }
            falhas = 0;
            // Takes back the false of an earlier failed attempt at this block; without it a retry
            // that worked would still end the outer loop.
            ok = true;
            int inicio = 0;
            // The first block alone carries the 5-byte stamp, so its values start at byte 5 and
            // those of the later blocks at byte 0.
            if (b == 0) {
                const EstampaTextoMM estampa = EstampaMM(buffer);
                stDataHoraMM d;
                DesempacotarDataHoraMM(buffer, d);
                DataExpurgoSemana[r] = TextoDataSemanaMM(d);
                HoraExpurgoSemana[r] = estampa.Hora;
                TempoExpurgoSemana[r] = static_cast<int32_t>(estampa.Tempo);
                inicio = 5;
            }
            for (int i = 0; i < valores && p < kValoresExpurgoSemana; ++i, ++p) {
                // A value that overflows its scale is stored as 0.
                ValoresExpurgoSemana[r][p] = DecodificaValor3Bytes(p, buffer + inicio + 3 * i).value_or(0.0f);
                plataforma::ProcessarEventos();
            }
            ++b;
        }
        e.IndiceExpurgo += 1;
    }
    // During the reading this counted the records passed; it goes back to 0 whether the reading
    // succeeded or not.
    e.IndiceExpurgo = 0;
    return ok;
}

// The unit is left unnamed because LerExpurgadasSemana takes the device from EnderecoAtual; the
// parameter just keeps the call in line with the period-file reader.
bool LerExpurgadasOitoSemanas(TForm_Ler_MM* janela, bool emAndamento, int32_t) {
    return LerExpurgadasSemana(janela, emAndamento, LeiauteExpurgadasSemana(50, ConcessionariaAtiva != 0));
}

bool LerExpurgadasQuatroSemanas(TForm_Ler_MM* janela, bool emAndamento, int32_t) {
    return LerExpurgadasSemana(janela, emAndamento, LeiauteExpurgadasSemana(51, ConcessionariaAtiva != 0));
}
