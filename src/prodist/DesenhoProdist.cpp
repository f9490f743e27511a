/*
 * Turns grid cells, per-class counts and raw device bytes into plain points, labels and text for
 * the PRODIST charts and report, keeping no state between calls. The two chart builders, one for
 * the histogram and one for the TRP readings, rely on the small functions above them for phase
 * presence, cell parsing and axis positions. Band points are stored as stairs, where a value holds
 * until the next point, and ContornoEscada turns such a list into an outline. A cell that is not a
 * number stops the TRP drawing, while in the histogram it counts as zero.
 */
#include "prodist/DesenhoProdist.h"

#include "core/Geral.h"
#include "core/RegrasModelo.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

// The four floats fill the struct in its declaration order, so reordering the fields of
// LimitesTensaoProdist would swap limits without a compile error. The caller must supply 16
// readable bytes.
LimitesTensaoProdist LimitesDosBytes(const uint8_t* bytes) {
    return {LerFloat(bytes), LerFloat(bytes + 4), LerFloat(bytes + 8), LerFloat(bytes + 12)};
}

bool FasePresenteProdist(int fase, int tipoLigacao) {
    if (tipoLigacao == 1)
        return fase != 2;
    if (tipoLigacao == 2)
        return fase == 1;
    // Any other type, unknown values included, counts as having all three phases.
    return true;
}

QString TituloFaseProdist(int fase, int tipoLigacao) {
    static const char* const linhas[3] = {"Fase AB", "Fase BC", "Fase CA"};
    static const char* const fases[3] = {"Fase A", "Fase B", "Fase C"};
    // A phase outside 1 to 3 is pulled to the nearest end, which keeps the index inside both
    // arrays.
    const int i = std::clamp(fase, 1, 3) - 1;
    return QLatin1String(LigacaoDelta(tipoLigacao) ? linhas[i] : fases[i]);
}

// ---- Histogram ------------------------------------------------------------------------------

namespace {

// Class k's range in hundredths of the nominal voltage with a given decimal mark.
QString FaixaClasse(int classe, QChar marca, const QString& abaixo, const QString& acima) {
    if (classe == 1)
        return abaixo;
    if (classe == kClassesHistograma)
        return acima;
    if (classe < 1 || classe > kClassesHistograma)
        return {};
    // Working in whole hundredths avoids rounding: 105 splits into 1 and 5, and the 5 is padded to
    // "05".
    const auto pu = [marca](int centesimos) {
        return QStringLiteral("%1%2%3").arg(centesimos / 100).arg(marca).arg(centesimos % 100, 2, 10, QLatin1Char('0'));
    };
    // Inner classes are one hundredth wide and start at class 2, where a = 80; class 41 gives a =
    // 119, the range 1,19 to 1,20.
    const int a = 78 + classe;
    return pu(a) + QStringLiteral(" - ") + pu(a + 1);
}

} // namespace

QString RotuloClasseHistograma(int classe) {
    return FaixaClasse(classe, QLatin1Char(','), QStringLiteral("< 0,80"), QStringLiteral("> 1,20"));
}

QString RotuloTabelaHistograma(int classe) {
    return FaixaClasse(classe, QLatin1Char('.'), QStringLiteral("<0.80"), QStringLiteral(">1.20"));
}

// Class 2, which starts at 0.80, has its bar at 3, so 0.80 must fall at 2.5, between bars 2 and 3.
// Likewise 0.93 gives 15.5, just after class 14, whose bar is at 15.
double PosicaoHistograma(double pu) { return (pu - 0.8) * 100.0 + 2.0 + 0.5; }

int ContagemCelulaHistograma(const QString& celula) {
    bool ok = false;
    const int n = celula.trimmed().toInt(&ok);
    return ok ? n : 0;
}

DesenhoHistograma MontarHistograma(int fase, bool presente, const int* contagens, double nominal,
                                   const LimitesTensaoProdist& limites) {
    DesenhoHistograma d;
    if (!presente)
        return d;
    int h = 0;
    const QRgb cor = coresprodist::kFase[std::clamp(fase, 1, 3) - 1];
    // Two zero bars come first, so class k stands at position k + 1 and class 42 at 43.
    // PosicaoHistograma depends on this offset.
    d.barras = {{0, 0, {}, cor}, {1, 0, {}, cor}};
    for (int k = 0; k < kClassesHistograma; ++k) {
        // The highest count becomes the height of the bands; when all counts are zero the bands
        // are flat too.
        h = std::max(h, contagens[k]);
        d.barras.push_back({double(k + 2), double(contagens[k]), RotuloClasseHistograma(k + 1), cor});
    }
    // The per-unit positions need a nominal voltage; without one the bands are left out.
    if (nominal > 0) {
        const double pInf = PosicaoHistograma(limites.precariaInferior / nominal);
        const double aInf = PosicaoHistograma(limites.adequadaInferior / nominal);
        const double aSup = PosicaoHistograma(limites.adequadaSuperior / nominal);
        const double pSup = PosicaoHistograma(limites.precariaSuperior / nominal);
        using namespace coresprodist;
        const auto faixa = [h](double de, double ate, QRgb cor) {
            return PontosGrafico{{de, double(h), {}, cor}, {ate, double(h), {}, cor}};
        };
        d.faixas[0] = faixa(pInf, aInf, kPrecaria);
        // The critical bands run past the outer bars at 0 and 43, to -0.5 and 44, so they cover
        // the whole axis on their side.
        d.faixas[1] = faixa(-0.5, pInf, kCritica);
        d.faixas[2] = faixa(aSup, pSup, kPrecaria);
        d.faixas[3] = faixa(pSup, 44.0, kCritica);
    }
    return d;
}

// ---- Foot of the charts ---------------------------------------------------------------------

QString TextoEstampaRodape(const uint8_t* seis) {
    const auto byte = [seis](int i) {
        // The byte taken as signed and widened: 0x80 and above print with six leading F digits.
        const uint32_t v = static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(seis[i])));
        return QStringLiteral("%1").arg(v, 2, 16, QLatin1Char('0')).toUpper();
    };
    return byte(0) + u'/' + byte(1) + u'/' + byte(2) + u' ' + byte(3) + u':' + byte(4) + u':' + byte(5);
}

QStringList RodapeSemanaProdist(bool finalizada, const uint8_t* estampas1008, const uint8_t* estampasAndamento) {
    const QString inicio = QStringLiteral("Início: ");
    const QString fim = QStringLiteral("Fim: ");
    if (finalizada)
        return {inicio + TextoEstampaRodape(estampas1008), fim + TextoEstampaRodape(estampas1008 + 6)};
    QStringList linhas{inicio + TextoEstampaRodape(estampasAndamento)};
    if (estampasAndamento[6] != 0)
        linhas << fim + TextoEstampaRodape(estampasAndamento + 6);
    return linhas;
}

// ---- TRP chart ------------------------------------------------------------------------------

std::optional<double> ValorCelulaTRP(const QString& celula) {
    // The unit is always the last two characters, blank included for plain volts: " V" matches
    // none of the cases and keeps the factor 1, while "13,80 kV" gives 13800 under a locale with a
    // decimal comma.
    const QString unidade = celula.right(2);
    double fator = 1;
    if (unidade == QLatin1String("kV"))
        fator = 1.0e3;
    else if (unidade == QLatin1String("MV"))
        fator = 1.0e6;
    else if (unidade == QLatin1String("GV"))
        fator = 1.0e9;
    // The length is capped because a cell may be shorter than the two characters removed.
    const QString numero = celula.chopped(std::min<qsizetype>(2, celula.size())).trimmed();
    if (numero.isEmpty())
        return 0.0;
    bool ok = false;
    const double v = QLocale().toDouble(numero, &ok);
    if (!ok)
        return std::nullopt;
    return v * fator;
}

// A four-column grid of 1009 rows holds 1008 readings; a thirteen-column grid has no title row to
// take off.
int LeiturasGradeTRP(int linhas, bool trezeColunas, bool incluirExpurgadas, int qtdExpurgadas) {
    return (trezeColunas ? linhas : linhas - 1) - (incluirExpurgadas ? qtdExpurgadas : 0);
}

DesenhoTRP MontarGraficoTRP(const EntradaGraficoTRP& e) {
    using namespace coresprodist;
    DesenhoTRP d;
    bool primeiro = true;
    const int n = e.linhas;
    const LimitesTensaoProdist& l = e.limites;
    const int colunas[3] = {e.trezeColunas ? 3 : 1, e.trezeColunas ? 6 : 2, e.trezeColunas ? 9 : 3};
    for (int linha = e.trezeColunas ? 0 : 1; linha < n; ++linha) {
        if (e.trezeColunas && e.celula(4, linha).isEmpty())
            continue;
        for (int f = 0; f < 3; ++f) {
            const QString texto = e.celula(colunas[f], linha);
            const std::optional<double> valor = ValorCelulaTRP(texto);
            // The drawing stops here with the points and bands made so far, without title, labels
            // or day markers. All three cells are parsed before the phase check, so bad text in an
            // absent phase stops it as well.
            if (!valor) {
                d.celulaInvalida = texto;
                return d;
            }
            // The position is the series' own size, so skipped rows leave no gap in the line.
            if (FasePresenteProdist(f + 1, e.tipoLigacao))
                d.fase[f].push_back({double(d.fase[f].size()), *valor, {}, kFase[f]});
            const float v = static_cast<float>(*valor);
            // The first value only sets both ends of the range; the widening below starts with the
            // second one.
            if (primeiro) {
                d.minimo = d.maximo = v;
                primeiro = false;
                continue;
            }
            d.minimo = std::min(d.minimo, v);
            d.maximo = std::max(d.maximo, v);
            // The range is stretched until both precarious limits are inside it with a margin of a
            // sixtieth of the nominal voltage. With 220 V nominal, a lower limit of 191 V and no
            // reading below it, the minimum becomes about 187.3 V.
            if (d.minimo > l.precariaInferior)
                d.minimo = static_cast<float>(l.precariaInferior - e.nominal / 60.0);
            if (d.maximo < l.precariaSuperior)
                d.maximo = static_cast<float>(l.precariaSuperior + e.nominal / 60.0);
        }
        // Runs once per row, so each band list goes 0, n, 0, n and so on, with the top band's
        // level rising as the maximum grows. ContornoEscada reduces such a list to one outline at
        // the highest level.
        const auto par = [n](PontosGrafico& faixa, double nivel, QRgb cor0, QRgb cor1) {
            faixa.push_back({0, nivel, {}, cor0});
            faixa.push_back({double(n), nivel, {}, cor1});
        };
        par(d.faixas[0], d.maximo, kCritica, kCritica);
        par(d.faixas[1], l.precariaSuperior, kPrecaria, kPrecaria);
        par(d.faixas[2], l.adequadaSuperior, kCritica, kBranco);
        par(d.faixas[3], l.adequadaInferior, kPrecaria, kPrecaria);
        par(d.faixas[4], l.precariaInferior, kCritica, kCritica);
    }
    d.tituloInferior = QString::number(LeiturasGradeTRP(n, e.trezeColunas, e.incluirExpurgadas, e.qtdExpurgadas)) +
                       QStringLiteral(" Leituras");
    // A day is 144 readings: the first reading of each day is labelled, each day ends at a marker.
    for (int k = 1; k < n; ++k) {
        const bool diaSeguinte = k % 144 == 0 && k <= 1008;
        if (k == 1 || diaSeguinte) {
            // Skipped rows can make the series shorter than the grid, hence the bounds check.
            // Phase 1 exists in every connection type, so it carries the labels.
            if (size_t(k - 1) < d.fase[0].size())
                d.fase[0][size_t(k - 1)].rotulo = QString::number(k);
        }
        // Label 144 and its marker both belong to position 143, as positions start at 0. Reading
        // 1008 closes the last day and gets no marker.
        if (diaSeguinte && k < 1008)
            d.marcas.push_back({double(k - 1), d.maximo, {}, kPreto});
    }
    return d;
}

// ---- Stair-step bands ---------------------------------------------------------------------

std::vector<std::pair<double, double>> ContornoEscada(const PontosGrafico& pontos) {
    struct Degrau {
        double de, ate, nivel;
    };
    std::vector<Degrau> degraus;
    std::vector<double> bordas;
    // Each pair of neighbouring points makes one step at the first point's level, so the last
    // point only closes its step. Points may run backwards, which is why the ends are ordered.
    for (size_t i = 0; i + 1 < pontos.size(); ++i) {
        const double a = std::min(pontos[i].x, pontos[i + 1].x);
        const double b = std::max(pontos[i].x, pontos[i + 1].x);
        if (b > a)
            degraus.push_back({a, b, pontos[i].y});
        bordas.push_back(a);
        bordas.push_back(b);
    }
    std::sort(bordas.begin(), bordas.end());
    bordas.erase(std::unique(bordas.begin(), bordas.end()), bordas.end());
    std::vector<std::pair<double, double>> contorno;
    for (size_t i = 0; i + 1 < bordas.size(); ++i) {
        const double a = bordas[i], b = bordas[i + 1];
        std::optional<double> nivel;
        // The borders come from the steps' own ends, so a step covers an interval entirely or not
        // at all. Points (0,5), (4,8), (2,1) make steps 0 to 4 at 5 and 2 to 4 at 8, and the
        // outline is (0,5), (2,5), (2,8), (4,8).
        for (const Degrau& d : degraus)
            if (d.de <= a && d.ate >= b)
                nivel = nivel ? std::max(*nivel, d.nivel) : d.nivel;
        // An interval covered by no step is left out of the corner list.
        if (!nivel)
            continue;
        contorno.emplace_back(a, *nivel);
        contorno.emplace_back(b, *nivel);
    }
    return contorno;
}

// ---- Report texts -------------------------------------------------------------------------

QString TextoEstampaRelatorio(const uint8_t* seis) {
    // The %2s widens the single blank to two, giving the double space between date and time.
    return QString::asprintf("%02x/%02x/%02x%2s%02x:%02x:%02x", seis[0], seis[1], seis[2], " ", seis[3], seis[4],
                             seis[5]);
}

int RegistroEstampaAndamento(int semanas, int finalizadas) {
    // Each week's stamps lie 20 registers apart: two finished weeks give 30641. With all four
    // finished the last slot, 30661, is used again, since there is no fifth.
    if (semanas == 4 && finalizadas >= 0 && finalizadas <= 4)
        return 30601 + 20 * std::min(finalizadas, 3);
    if (semanas == 8 && finalizadas >= 0 && finalizadas <= 8)
        return 30601 + 20 * std::min(finalizadas, 7);
    return 31601;
}
