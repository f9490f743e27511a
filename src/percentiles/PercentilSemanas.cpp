/*
 * Locates, reads and decodes one stored record of the newer analysers. The register functions give
 * the two numbers that LerRegistroPercentil needs; it leaves values and stamp in the shared
 * RegistroAtual, which the next read overwrites. The name functions map a value's index to the
 * edit that shows it, using the same index order as the decoder.
 */
#include "percentiles/PercentilSemanas.h"

#include "core/Geral.h"
#include "core/Requisicoes.h"
#include "percentiles/PercentilMemoria.h"
#include "platform/Estado.h"

RegistroPercentil RegistroAtual;

namespace {

plataforma::RegistroReset reset([] { RegistroAtual = RegistroPercentil{}; });

constexpr int kValoresPorFase = 6;
constexpr int kValorDesequilibrio = 18;
constexpr int kValorPrimeiroPST = 19;

// Edit names of the quantities of a phase block, in the order the device sends them.
const char* const kNomesFase[kValoresPorFase] = {"V", "THD", "THDA", "THDPNM", "THDINM", "THDM"};

// Of the 18 phase values, V (k = 0, 6 and 12) stays as received and the other fifteen are scaled;
// unbalance and PST, from 18 on, are not.
bool Escalado(int k) { return k < kValorDesequilibrio && k % kValoresPorFase != 0; }

} // namespace

int RegistroRegistroPercentil(int semana, int grupo) {
    const int base = 40001 + 1000 * (semana - 1);
    // The week record lies at the base, before the days: week 2 starts at 41001 and its day 3 is
    // at 41181.
    return grupo == kGruposPercentil ? base : base + 60 + 60 * (grupo - 1);
}

int RegistroEstampaPercentil(int semana, int grupo) {
    // Group 8 borrows the stamp of day 7: in week 2 both use 50001 + 30 + 18 = 50049.
    const int dia = grupo == kGruposPercentil ? 7 : grupo;
    return 50001 + 30 * (semana - 1) + 3 * (dia - 1);
}

int SemanasPercentilDoModelo(int modelo, int versao) { return modelo == 161 && versao == 51 ? 4 : 8; }

std::array<float, kValoresRegistroPercentil> DecodificarRegistroPercentil(const uint8_t* bytes) {
    std::array<float, kValoresRegistroPercentil> v{};
    for (int k = 0; k < kValoresRegistroPercentil; ++k) {
        const float valor = LerFloat(bytes + 4 * k);
        v[k] = Escalado(k) ? EscalarPercentil(valor, 0.01) : valor;
    }
    return v;
}

QString NomeEditValorPercentil(int grupo, int k) {
    if (k < kValorDesequilibrio)
        return QStringLiteral("S%1%2%3").arg(grupo).arg(QLatin1String(kNomesFase[k % kValoresPorFase])).arg(k / kValoresPorFase + 1);
    if (k == kValorDesequilibrio)
        return QStringLiteral("DesequilibrioTensaoS%1").arg(grupo);
    return QStringLiteral("S%1PSTU%2").arg(grupo).arg(k - kValorPrimeiroPST + 1);
}

QString NomeEditEstampaPercentil(int grupo) { return QStringLiteral("EstampaTempoS%1").arg(grupo); }

int32_t LerRegistroPercentil(int registro, int registroEstampa, LeituraRegistroPercentil* como) {
    const auto contar = [como](LeituraRegistroPercentil c) {
        if (como)
            *como = c;
    };
    uint8_t bytes[2 * kRegistrosRegistroPercentil] = {};
    int32_t r = LerInputsCadastro(registro, kRegistrosRegistroPercentil, bytes, sizeof bytes);
    if (r != kRegistrosRegistroPercentil) {
        // A short reply is no record either: another record's values are never shown.
        contar(LeituraRegistroPercentil::Falhou);
        return r < 0 ? r : kSemResposta;
    }
    // Stored before the stamp is requested, so a failed stamp read returns a negative result
    // although the values are new. Only `como` tells that case from a failed record.
    RegistroAtual.valores = DecodificarRegistroPercentil(bytes);
    uint8_t estampa[2 * kRegistrosEstampaPercentil] = {};
    r = LerInputsCadastro(registroEstampa, kRegistrosEstampaPercentil, estampa, sizeof estampa);
    if (r != kRegistrosEstampaPercentil) {
        RegistroAtual.estampa = QStringLiteral(" ");
        contar(LeituraRegistroPercentil::SemEstampa);
        return r < 0 ? r : kSemResposta;
    }
    RegistroAtual.estampa = TextoEstampaPercentil(estampa);
    contar(LeituraRegistroPercentil::Completa);
    return r;
}
