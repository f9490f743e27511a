/*
 * Counts the decoded events that began in the ten minutes ending at a record's time, by duration
 * class, and puts the three totals at the end of that record's grid row. The lists and their
 * counters must be filled first, and TempoRegistroAtual and LinhaGrade must already describe the
 * row, since all of them come from shared state. Every call scans the lists from their start, so
 * the events need not be in time order.
 */
#include "aggregation/ContaEventosIntervalo.h"

#include "aggregation/EstadoAgregacao.h"
#include "aggregation/NovaLeituraMM_2.h"
#include "core/DispositivoAtual.h"
#include "core/Geral.h"
#include "platform/Grade.h"

#include <algorithm>

namespace {

// Seconds of a "DD/MM/20YY" date and "HH:MM:SS" time, cut at their fixed places as the
// lists keep them (a shorter text gives shorter or empty pieces).
int64_t TempoEvento(const QString& data, const QString& hora) {
    const QString texto = data + u' ' + hora;
    const auto Pedaco = [&texto](int inicio) { return QStringView(texto).mid(inicio, 2); };
    // For "05/03/2024 14:20:30" this takes year 24 at 8, month 03 at 3, day 05 at 0, then 14, 20
    // and 30.
    return DataParaTempo(Pedaco(8), Pedaco(3), Pedaco(0), Pedaco(11), Pedaco(14), Pedaco(17));
}

template <typename Evento>
void Contar(const Evento* lista, int32_t contador, int64_t tempoRegistro, ContagemEventos& c) {
    const int n = std::clamp(contador, 0, kEventosAgregacao);
    for (int i = 0; i < n; ++i) {
        const Evento& e = lista[i];
        // With the record at 14:20:00, a start at 14:10:00 gives 600 and counts; one at 14:20:01
        // gives -1 and does not.
        const double d = static_cast<double>(tempoRegistro - TempoEvento(e.DataInicio, e.HoraInicio));
        if (d < 0 || d > 600)
            continue;
        if (e.ClasseDuracao == QLatin1String("longaDuracao"))
            ++c.longaDuracao;
        else if (e.ClasseDuracao == QLatin1String("temporario"))
            ++c.temporarios;
        else if (e.ClasseDuracao == QLatin1String("momentaneo"))
            ++c.momentaneos;
    }
}

} // namespace

ContagemEventos ContarEventosIntervalo(int64_t tempoRegistro) {
    const int32_t* contadores = EstadoMemoriaAgregacao.ContadoresEventos;
    ContagemEventos c;
    Contar(EventosInterrupcao, contadores[IndiceContadorEventos(2)], tempoRegistro, c);
    Contar(EventosAfundamento, contadores[IndiceContadorEventos(0)], tempoRegistro, c);
    Contar(EventosElevacao, contadores[IndiceContadorEventos(1)], tempoRegistro, c);
    return c;
}

void ContaEventosIntervalo(TForm_Ler_MM* janela) {
    if (!janela)
        return;
    const TEstadoMemoriaAgregacao& e = EstadoMemoriaAgregacao;
    const ContagemEventos c = ContarEventosIntervalo(e.TempoRegistroAtual);
    // The last three columns of the grid of each week model.
    const int primeira = (ModeloAtual == 161 && VersaoAtual == 50) ? 150 : 307;
    TStringGrid* grade = janela->StringGrid_MM;
    // This order fixes the columns: 150 to 152 in a 153-column grid, 307 to 309 in a 310-column
    // one.
    const int32_t contagens[3] = {c.momentaneos, c.temporarios, c.longaDuracao};
    for (int k = 0; k < 3; ++k)
        grade->SetCells(primeira + k, e.LinhaGrade, TextoCelulaAgregacao(static_cast<float>(contagens[k]), 0));
}
