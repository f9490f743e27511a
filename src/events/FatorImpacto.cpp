#include "events/FatorImpacto.h"

#include "platform/Estado.h"

#include <QLocale>

#include <cmath>
#include <cstring>
#include <limits>

int32_t ContagemRegiao[kRegioesFI] = {};

namespace {

plataforma::RegistroReset reset([] { std::memset(ContagemRegiao, 0, sizeof ContagemRegiao); });

// 10-µs units.
constexpr int32_t kMeioCiclo = 1668;         // 16.68 ms
constexpr int32_t kCemMs = 10000;
constexpr int32_t kSeiscentosMs = 60000;
constexpr int32_t kTresMinutos = 18000000;

struct Regiao {
    char letra;
    int32_t amplitudeMin, amplitudeMax;   // [min, max), max 0: no upper bound
    int32_t duracaoMin, duracaoMax;       // [min, max), or [min, max] when fechada
    bool fechada;
};
// Tested in this order; the first that holds gives the region.
constexpr Regiao kRegioes[] = {
    {'A', 80, 85, kMeioCiclo, kSeiscentosMs, false},  {'A', 85, 90, kMeioCiclo, kTresMinutos, true},
    {'B', 60, 80, kMeioCiclo, kCemMs, false},         {'C', 40, 60, kMeioCiclo, kCemMs, false},
    {'D', 40, 80, kCemMs, kSeiscentosMs, false},      {'E', 0, 40, kMeioCiclo, kSeiscentosMs, false},
    {'F', 0, 70, kSeiscentosMs, kTresMinutos, true},  {'G', 70, 85, kSeiscentosMs, kTresMinutos, true},
    {'H', 110, 0, kMeioCiclo, kSeiscentosMs, false},  {'I', 110, 0, kSeiscentosMs, kTresMinutos, true},
};

} // namespace

QString ClassificarRegiao(int32_t amplitude, int32_t duracao) {
    for (const Regiao& r : kRegioes) {
        const bool a = amplitude >= r.amplitudeMin && (r.amplitudeMax == 0 || amplitude < r.amplitudeMax);
        const bool d = duracao >= r.duracaoMin && (r.fechada ? duracao <= r.duracaoMax : duracao < r.duracaoMax);
        if (a && d) {
            ++ContagemRegiao[r.letra - 'A'];
            return QString(QLatin1Char(r.letra));
        }
    }
    return {};
}

QString ClassificarRegiaoAmplitude(float amplitude, int32_t duracao) {
    if (!std::isfinite(amplitude))
        return {};
    constexpr float maximo = 2147483520.0f;   // the largest float below 2^31
    const float limitada = std::fmax(-maximo, std::fmin(maximo, amplitude));
    return ClassificarRegiao(static_cast<int32_t>(limitada), duracao);
}

double FatorDeImpacto(const int32_t (&contagem)[kRegioesFI], float tensaoNominal) {
    static constexpr double pesos[kRegioesFI] = {0.0, 0.04, 0.07, 0.15, 0.25, 0.36, 0.07, 0.02, 0.04};
    double soma = 0.0;
    for (int r = 1; r < kRegioesFI; ++r) soma += pesos[r] * static_cast<uint32_t>(contagem[r]);
    return soma / (tensaoNominal >= 69000.0f ? 1.42 : 2.13);
}

QString TextoFatorDeImpacto(double fator) { return QLocale().toString(fator, 'f', 3); }
