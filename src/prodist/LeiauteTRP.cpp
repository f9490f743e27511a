/*
 * Works out which memory files and registers a TRP download reads and how its voltages are
 * classed, without talking to the device or a window. LeiauteDoModelo picks the layout, TabelaTRP
 * its constants and SemanaDoLeiaute the files of one week; AvancarCursorTRP then steps the stamp
 * cursor from record to record. The aggregation state belongs to the caller, and moving that
 * cursor is the one change made to it here.
 */
#include "prodist/LeiauteTRP.h"

#include "aggregation/EstadoAgregacao.h"

#include <algorithm>
#include <cmath>

namespace {

// TabelaTRP indexes this array with the enum's value, so the rows must stay in the order of
// LeiauteTRP.
constexpr TabelaLeiauteTRP kTabelas[] = {
    {LeiauteTRP::DuasSemanas, 0, 19, 6, 1, false, false, false,
     "Falha de comunicação, impossível ler os registros!", "Falha de comunicação, impossível ler os registros!",
     "Falha de comunicação, impossível ler os registros!", "Falha de comunicação, impossível ler os registros!"},
    {LeiauteTRP::OitoSemanas, 14, 56, 8, 3, true, true, true, "Falha de comunicação -Leitura das estampas de tempo-",
     "Falha de comunicação Expurgadas -Leitura das estampas de tempo-",
     "Falha de comunicação - Estampa de Tempo - , impossível ler os registros!",
     "Falha de comunicação - registroLeituraTRP"},
    {LeiauteTRP::QuatroSemanas, 11, 60, 16, 3, true, true, true, "Falha de comunicação, impossível ler os registros!",
     "Falha de comunicação - Estampa de tempo1 - , impossível ler os registros!",
     "Falha de comunicação - Estampa de tempo2 - , impossível ler os registros!",
     "Falha de comunicação - registroLeituraTRP -, impossível ler os registros!"},
};

} // namespace

const TabelaLeiauteTRP& TabelaTRP(LeiauteTRP leiaute) { return kTabelas[static_cast<int>(leiaute)]; }

LeiauteTRP LeiauteDoModelo(int modelo, int versao) {
    if (modelo == 161 && versao == 50)
        return LeiauteTRP::OitoSemanas;
    if (modelo == 161 && versao == 51)
        return LeiauteTRP::QuatroSemanas;
    return LeiauteTRP::DuasSemanas;
}

SemanaTRP SemanaDoLeiaute(LeiauteTRP leiaute, int modo, const TEstadoMemoriaAgregacao& estado, int selecionada) {
    SemanaTRP s;
    const bool finalizada = modo == 1;
    if (leiaute == LeiauteTRP::DuasSemanas) {
        s.arquivoTRP = finalizada ? 28 : 29;
        s.arquivoMinimo = finalizada ? 48 : 50;
        s.arquivoMaximo = finalizada ? 49 : 51;
        s.primeiraValidade = finalizada ? 38101 : 38201;
        s.primeiraEstampa = finalizada ? estado.ArquivoPeriodo2 : estado.ArquivoPeriodo1;
        // The phases' blocks lie 100 registers apart: 30701, 30801 and 30901 for the finished
        // week.
        for (int f = 0; f < 3; ++f) s.histograma[f] = (finalizada ? 30701 : 31701) + 100 * f;
        return s;
    }
    const bool oito = leiaute == LeiauteTRP::OitoSemanas;
    const int ultima = oito ? 7 : 3;
    if (finalizada) {
        // The eight minimum/maximum file pairs and validity areas bound the slot.
        s.semana = std::clamp(selecionada - 1, 0, 7);
        // Week 3 gives slot 2: TRP file 30, extremes in files 52 and 53, validity from 38301. With
        // no selection (0) slot 0 and file 28 are used.
        s.arquivoTRP = selecionada >= 1 && selecionada <= 8 ? 27 + selecionada : 28;
        s.primeiraEstampa = estado.ArquivoSemana[s.semana];
    } else {
        s.semana = std::clamp(estado.SemanasFinalizadas, 0, ultima);
        // The slot's first aggregation file tells which TRP file holds the week.
        const int primeiro = estado.ArquivoSemana[s.semana];
        const int passo = oito ? 7 : 15;
        const int base = oito ? 14 : 11;
        const int j = (primeiro - base) / passo;
        // Accepts just the first file of a slot. With eight slots, file 28 gives (28 - 14) / 7 = 2
        // and so TRP file 30; file 29 is no multiple of 7 away from 14 and falls back to 28.
        const bool conhecido = primeiro >= base && (primeiro - base) % passo == 0 && j <= ultima;
        s.arquivoTRP = conhecido ? 28 + j : 28;
        s.primeiraEstampa = primeiro;
    }
    s.arquivoMinimo = 48 + 2 * s.semana;
    s.arquivoMaximo = 49 + 2 * s.semana;
    s.primeiraValidade = 38101 + 100 * s.semana;
    return s;
}

bool CursorNaTabelaTRP(const TabelaLeiauteTRP& t, const TEstadoMemoriaAgregacao& estado) {
    const int entrada = estado.ArquivoAtual - t.primeiroArquivoStatus;
    return entrada >= 0 && entrada < t.entradasStatus;
}

void AvancarCursorTRP(const TabelaLeiauteTRP& t, TEstadoMemoriaAgregacao& estado) {
    if (!CursorNaTabelaTRP(t, estado))
        return;
    ++estado.IndiceRegistro;
    // With 10 records in the file, index 9 is the last; the next step makes it 10, which is above
    // 9, and the cursor moves to record 0 of the next file. One call moves on by one file at most.
    if (estado.IndiceRegistro > estado.TabelaStatus[estado.ArquivoAtual - t.primeiroArquivoStatus] - 1) {
        ++estado.ArquivoAtual;
        estado.IndiceRegistro = 0;
    }
}

QString TextoProgressoTRP(int i) {
    const int estado = i % 6;
    const int pontos = estado < 5 ? 4 + estado : 3;
    return QString::number(i + 1) + QStringLiteral("  Status: Baixando Memória") + QString(pontos, QLatin1Char('.'));
}

int FaixaHistogramaTRP(double volts, double nominal, const int32_t* limites) {
    if (!(nominal > 0.0) || !std::isfinite(volts))
        return -1;
    // Whole percent, rounded half away from zero.
    const double q = std::round(volts / nominal * 100.0);
    // With limits 80 to 120, a reading of 127 V on 127 V gives 100, which lies from limit 20 up to
    // limit 21, so slot 21. A value equal to a limit belongs to the band above it.
    if (q < limites[0])
        return 0;
    if (q >= limites[40])
        return 41;
    for (int b = 0; b < 40; ++b)
        if (q >= limites[b] && q < limites[b + 1])
            return b + 1;
    return 41;
}

bool ExtremosTRP(const std::vector<float>& valores, int32_t tipo, float& maximo, float& minimo) {
    if (valores.empty())
        return false;
    float mx = valores[0];
    float mn = valores[0];
    // Value 0 is phase 1, which both reduced connection types have, so it can seed the extremes.
    // For type 1 the values 220, 0, 218 give a minimum of 218, as the 0 belongs to the absent
    // phase 2.
    for (size_t j = 1; j < valores.size(); ++j) {
        const int fase = int(j % 3) + 1;
        if ((tipo == 1 && fase == 2) || (tipo == 2 && fase != 1))
            continue;
        if (valores[j] > mx)
            mx = valores[j];
        else if (valores[j] < mn)
            mn = valores[j];
    }
    maximo = mx;
    minimo = mn;
    return true;
}
