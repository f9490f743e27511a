/*
 * Reads one week of the older analysers' percentile memory and turns it into texts for named
 * edits. PreencherSemana drives the work: it takes registers from the map, reads through
 * LerInputsCadastro, decodes the bytes and passes each edit name and text to the caller's
 * callback. The week in progress and the finished week share all of this code and differ only in a
 * register offset and in the edit names. The harmonic texts also pass through the shared
 * TextosHarmonicas, which each successful phase block overwrites.
 */
#include "percentiles/PercentilMemoria.h"

#include "core/DispositivoAtual.h"
#include "core/Geral.h"
#include "core/Requisicoes.h"
#include "platform/Estado.h"
#include "platform/Eventos.h"

#include <QCoreApplication>

std::array<QString, kHarmonicasPercentil> TextosHarmonicas;

namespace {

plataforma::RegistroReset reset([] { TextosHarmonicas.fill(QString()); });

// Indexed by sheet, so the indicator comes last although its base is the lowest. The steps between
// days are uneven (300 or 400), which is why the bases are listed and not computed. Within a sheet
// the phase blocks start at B, B + 100 and B + 200; the third ends at B + 285, right before the
// indicators.
constexpr int kBasesAndamento[kFolhasPercentil] = {40301, 40601, 41001, 41301, 41601, 42001, 42301, 40001};
constexpr int kEstampasAndamento = 42601;
// Every register of the finished week lies this far above the week in progress.
constexpr int kDeslocamentoFinalizada = 3000;

int Deslocamento(SemanaPercentil semana) {
    return semana == SemanaPercentil::Finalizada ? kDeslocamentoFinalizada : 0;
}

QString Semana(SemanaPercentil semana) {
    return semana == SemanaPercentil::Andamento ? QStringLiteral("Andamento") : QStringLiteral("Finalizada");
}

QString Folha(int folha) {
    return folha == kFolhaIndicador ? QStringLiteral("IS") : QStringLiteral("Dia%1").arg(folha + 1);
}

} // namespace

int32_t LerInputsCadastro(int registro, int quantidade, uint8_t* dados, int capacidade) {
    // The check must come before the cast: narrowed to eight bits, an id of 257 would become 1 and
    // address another unit.
    if (!EnderecoValido(EnderecoCadastro))
        return kSemResposta;
    return LerInputRegisters(static_cast<uint8_t>(EnderecoCadastro), registro, quantidade, dados, capacidade);
}

// The window, the fill and the export find the same edit only through this spelling. Examples:
// "PSTAndamentoDia1U2" and "FinalizadaISU3H40". Phase and harmonic are ignored where the quantity
// has none.
QString NomeEditPercentil(GrandezaPercentil grandeza, SemanaPercentil semana, int folha, int fase, int n) {
    const QString w = Semana(semana);
    const QString t = Folha(folha);
    switch (grandeza) {
    case GrandezaPercentil::V: return w + t + QStringLiteral("V%1").arg(fase);
    case GrandezaPercentil::PST: return QStringLiteral("PST") + w + t + QStringLiteral("U%1").arg(fase);
    case GrandezaPercentil::THD: return w + t + QStringLiteral("THD%1").arg(fase);
    case GrandezaPercentil::THDA: return w + t + QStringLiteral("THDA%1").arg(fase);
    case GrandezaPercentil::Desequilibrio: return w + QStringLiteral("DesequilibrioTensao") + t;
    case GrandezaPercentil::Estampa: return QStringLiteral("EstampaTempo") + w + t;
    case GrandezaPercentil::Harmonica: return w + t + QStringLiteral("U%1H%2").arg(fase).arg(n);
    }
    return {};
}

// Four quantities × 3 phases, the unbalance, the stamp and 3 × 40 harmonics make 12 + 2 + 120 =
// 134, which kEditsPorFolha must match.
QStringList NomesEditsFolha(SemanaPercentil semana, int folha) {
    QStringList nomes;
    nomes.reserve(kEditsPorFolha);
    for (GrandezaPercentil g : {GrandezaPercentil::V, GrandezaPercentil::PST, GrandezaPercentil::THD,
                                GrandezaPercentil::THDA})
        for (int p = 1; p <= kFasesPercentil; ++p)
            nomes << NomeEditPercentil(g, semana, folha, p);
    nomes << NomeEditPercentil(GrandezaPercentil::Desequilibrio, semana, folha)
          << NomeEditPercentil(GrandezaPercentil::Estampa, semana, folha);
    for (int p = 1; p <= kFasesPercentil; ++p)
        for (int n = 1; n <= kHarmonicasPercentil; ++n)
            nomes << NomeEditPercentil(GrandezaPercentil::Harmonica, semana, folha, p, n);
    return nomes;
}

int RegistroEstampas(SemanaPercentil semana) { return kEstampasAndamento + Deslocamento(semana); }

// The sheet indexes the table unchecked and must be 0 to 7. Day 1 of the finished week is 40301 +
// 3000 = 43301.
int RegistroFolha(SemanaPercentil semana, int folha) { return kBasesAndamento[folha] + Deslocamento(semana); }

QString TextoValorPercentil(float valor) { return TextoDecimal(double(valor), 3); }

// The product is formed in double and then narrowed; scaling in single precision could change the
// last shown digit.
float EscalarPercentil(float valor, double fator) { return static_cast<float>(double(valor) * fator); }

QString TextoEstampaPercentil(const uint8_t* b) {
    // Each byte is shown by its two hexadecimal digits, without conversion to decimal: 0x15
    // appears as "15", not "21".
    const auto h = [b](int i) { return QStringLiteral("%1").arg(uint(b[i]), 2, 16, QLatin1Char('0')).toUpper(); };
    return QStringLiteral("%1/%2/%3  %4:%5:%6").arg(h(0), h(1), h(2), h(3), h(4), h(5));
}

FasePercentil DecodificarFase(const uint8_t (&bytes)[kBytesBlocoFase]) {
    // 43 floats, least significant byte first: V, THD, THD_A, then H1 to H40.
    const auto valor = [&bytes](int i) { return LerFloat(bytes + 4 * i); };
    FasePercentil f;
    f.v = TextoValorPercentil(valor(0));
    f.thd = TextoValorPercentil(EscalarPercentil(valor(1), 0.01));
    f.thda = TextoValorPercentil(EscalarPercentil(valor(2), 0.01));
    // Harmonic n is float 2 + n, so H1 starts at byte 12 and H40 ends with byte 171, the last of
    // the block. A received 0.035 shows as 3.500, whereas a THD of 250 shows as 2.500.
    for (int n = 1; n <= kHarmonicasPercentil; ++n)
        f.harmonicas[n - 1] = TextoValorPercentil(EscalarPercentil(valor(2 + n), 100.0));
    return f;
}

// Four floats, unscaled: the unbalance first, then PST of phases 1 to 3 at bytes 4, 8 and 12.
IndicadoresPercentil DecodificarIndicadores(const uint8_t (&bytes)[kBytesIndicadores]) {
    IndicadoresPercentil r;
    r.desequilibrio = TextoValorPercentil(LerFloat(bytes));
    for (int p = 0; p < kFasesPercentil; ++p)
        r.pst[p] = TextoValorPercentil(LerFloat(bytes + 4 * (p + 1)));
    return r;
}

bool LerBlocoHarmonicas(int registro, FasePercentil& fase) {
    uint8_t bloco[kBytesBlocoFase] = {};
    // Only the full register count is a success; a shorter reply is dropped before anything is
    // decoded.
    if (LerInputsCadastro(registro, kRegistrosBlocoFase, bloco, sizeof bloco) != kRegistrosBlocoFase)
        return false;
    fase = DecodificarFase(bloco);
    TextosHarmonicas = fase.harmonicas;
    // Events run once both outputs are set, so a handler that runs here already sees the new
    // harmonic texts.
    plataforma::ProcessarEventos();
    return true;
}

bool PreencherSemana(SemanaPercentil semana, const DestinoPercentil& destino) {
    uint8_t estampas[kBytesEstampas] = {};
    if (LerInputsCadastro(RegistroEstampas(semana), kRegistrosEstampas, estampas, sizeof estampas) !=
        kRegistrosEstampas)
        return false;
    // Declared outside the loop because its last value, the stamp of day 7, is needed again for
    // the indicator sheet.
    QString estampa;
    for (int dia = 0; dia < 7; ++dia) {
        estampa = TextoEstampaPercentil(estampas + 6 * dia);
        destino(NomeEditPercentil(GrandezaPercentil::Estampa, semana, dia), estampa);
    }
    // The weekly indicator has no stamp of its own: it shows that of day 7.
    destino(NomeEditPercentil(GrandezaPercentil::Estampa, semana, kFolhaIndicador), estampa);

    bool completa = true;
    for (int folha = 0; folha < kFolhasPercentil; ++folha) {
        const int base = RegistroFolha(semana, folha);
        for (int p = 1; p <= kFasesPercentil; ++p) {
            FasePercentil fase;
            // A block that was not read keeps its phase as it was: the texts of another
            // block never stand in for it.
            if (!LerBlocoHarmonicas(RegistroBlocoFase(base, p), fase)) {
                completa = false;
                continue;
            }
            destino(NomeEditPercentil(GrandezaPercentil::V, semana, folha, p), fase.v);
            destino(NomeEditPercentil(GrandezaPercentil::THD, semana, folha, p), fase.thd);
            destino(NomeEditPercentil(GrandezaPercentil::THDA, semana, folha, p), fase.thda);
            for (int n = 1; n <= kHarmonicasPercentil; ++n)
                destino(NomeEditPercentil(GrandezaPercentil::Harmonica, semana, folha, p, n), TextosHarmonicas[n - 1]);
        }
        uint8_t indicadores[kBytesIndicadores] = {};
        // Unlike a failed phase block, a failure here ends the fill: this sheet keeps its old
        // unbalance and PST, and the later sheets are not read. What was written before stays.
        if (LerInputsCadastro(RegistroIndicadores(base), kRegistrosIndicadores, indicadores, sizeof indicadores) !=
            kRegistrosIndicadores)
            return false;
        const IndicadoresPercentil ind = DecodificarIndicadores(indicadores);
        destino(NomeEditPercentil(GrandezaPercentil::Desequilibrio, semana, folha), ind.desequilibrio);
        for (int p = 1; p <= kFasesPercentil; ++p)
            destino(NomeEditPercentil(GrandezaPercentil::PST, semana, folha, p), ind.pst[p - 1]);
    }
    return completa;
}
