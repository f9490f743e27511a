#include "massmemory/DownloadMMParticionada.h"

#include "massmemory/ValoresMM.h"
#include "massmemory/memoriaMassaParticionada.h"

#include <algorithm>
#include <optional>

namespace {

constexpr int kBytesCarimbo = 5;
constexpr int kBytesCanal = 9;   // value, minimum and maximum, three bytes each

} // namespace

QString TextoTipoArea(uint8_t tipo) {
    switch (tipo) {
    case 0: return QStringLiteral("CT");
    case 1: return QStringLiteral("ET");
    case 2: return QStringLiteral("EP");
    default: return {};
    }
}

QString ItemAreaParticionada(int area, int32_t registros, const RegistroTag& tag) {
    return QStringLiteral("Área %1 - %2 Blocos - TAG %3 - %4")
        .arg(area)
        .arg(registros)
        .arg(TextoTipoArea(tag.tipo), TextoTag(tag));
}

QString ItemAreaUnica(const RegistroTag& tag) {
    return QStringLiteral("Área 1 TAG %1 - %2").arg(TextoTipoArea(tag.tipo), TextoTag(tag));
}

int RegistrosRegistroParticionada(int canais) { return (kBytesCanal * canais + 6 + canais % 2) / 2; }

int CobertosRegistroParticionada(int canais) { return kBytesCarimbo + kBytesCanal * canais; }

int ProximoBlocoParticionada(int bloco, int blocos) {
    return bloco + 1 >= blocos ? kInicioAnelParticionada : bloco + 1;
}

int EntradasPorVoltaParticionada(int blocos) {
    // From any block the walk has entered every block it can reach after this many entries
    // (blocks below the ring's start are passed once, before it).
    return std::max(blocos, kInicioAnelParticionada + 1);
}

PosicaoParticionada PercorrerParticionada(int64_t anteriores, int primeiro, int blocos,
                                          const std::function<int32_t(int)>& contagem) {
    PosicaoParticionada p;
    p.bloco = primeiro;
    if (primeiro < 0 || primeiro >= blocos) {
        p.semRegistros = true;
        return p;
    }
    const int limite = EntradasPorVoltaParticionada(blocos);
    int vazios = 0;
    int entradasVolta = 0;
    int64_t passadosVolta = 0;
    int64_t passados = 0;
    while (passados < anteriores) {
        const int32_t m = contagem(p.bloco);
        if (m < 0) {
            p.erro = m;
            return p;
        }
        const int64_t tomados = std::min<int64_t>(m, anteriores - passados);
        passados += tomados;
        if (tomados < m) {
            p.indice = static_cast<int>(tomados);
            return p;
        }
        // Passed to its end (or empty): the area goes on in the next block.
        vazios = m == 0 ? vazios + 1 : 0;
        passadosVolta += m;
        // A turn that passed fewer records than are still to be passed shows counts that do
        // not add up: going round again would only repeat it, for up to hours of requests.
        const bool voltaCurta = ++entradasVolta >= limite && passadosVolta < anteriores - passados;
        if (vazios >= limite || voltaCurta) {
            p.semRegistros = true;
            return p;
        }
        if (entradasVolta >= limite) {
            entradasVolta = 0;
            passadosVolta = 0;
        }
        p.bloco = ProximoBlocoParticionada(p.bloco, blocos);
    }
    return p;
}

LinhaParticionada DecodificarRegistroParticionada(const uint8_t* registro, int canais, const uint16_t* codigos) {
    LinhaParticionada l;
    stDataHoraMM carimbo;
    DesempacotarDataHoraMM(registro, carimbo);
    l.data = TextoDataMM(carimbo);
    l.hora = TextoHoraMM(carimbo);
    const int exibidos = std::min(canais, kCanaisExibidosParticionada);
    for (int t = 0; t < exibidos; ++t) {
        for (int j = 0; j < 3; ++j) {
            const std::optional<float> v =
                Valor3BytesMMNG(codigos[t], registro + kBytesCarimbo + kBytesCanal * t + 3 * j);
            if (!v) {
                l.valores = QStringList(3 * exibidos, QStringLiteral("Inválido"));
                return l;
            }
            l.valores.append(TextoValorMM(*v));
        }
    }
    return l;
}
