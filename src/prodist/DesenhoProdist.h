// What the PRODIST charts and report draw, as plain data: the points (position, value, label,
// colour) of the histogram's and the TRP chart's series, their band edges, labels, titles and
// foot lines, and the texts the report builds from the device's bytes. The windows only hand
// these to their charts and pages.
#pragma once

#include <QRgb>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

struct PontoGrafico {
    double x = 0;
    double y = 0;
    QString rotulo;
    QRgb cor = 0;
};
using PontosGrafico = std::vector<PontoGrafico>;

namespace coresprodist {
inline constexpr QRgb kFase[3] = {0xFFFF0000u, 0xFF0000FFu, 0xFF40FF00u};
inline constexpr QRgb kCritica = 0xFFFFB871u;
inline constexpr QRgb kPrecaria = 0xFFFFFFA6u;
inline constexpr QRgb kBranco = 0xFFFFFFFFu;
inline constexpr QRgb kPreto = 0xFF000000u;
} // namespace coresprodist

// The four PRODIST voltage limits in volts.
struct LimitesTensaoProdist {
    double adequadaInferior = 0;
    double adequadaSuperior = 0;
    double precariaInferior = 0;
    double precariaSuperior = 0;
};
// The limits from the 16 data bytes of holding registers 42031 to 42038.
LimitesTensaoProdist LimitesDosBytes(const uint8_t* bytes);

// Whether a connection type has phase `fase` (1 to 3): type 1 lacks phase 2, type 2 phases 2 and 3.
bool FasePresenteProdist(int fase, int tipoLigacao);
// "Fase A" … or "Fase AB" … on a line-pair connection (48, 49).
QString TituloFaseProdist(int fase, int tipoLigacao);

// ---- Histogram ------------------------------------------------------------------------------

inline constexpr int kClassesHistograma = 42;
// Label of class k (1 to 42) under its bar: "< 0,80", "0,80 - 0,81" … "1,19 - 1,20", "> 1,20".
QString RotuloClasseHistograma(int classe);
// Caption of the report's table row k (1 to 42): "<0.80", "0.80 - 0.81" … ">1.20".
QString RotuloTabelaHistograma(int classe);
// Position on the bottom axis of per-unit voltage u: the border after the class ending at u.
double PosicaoHistograma(double pu);
// A count cell of the histogram grid: a whole number, possibly after blanks. A blank cell (a
// phase the connection lacks, a block whose read failed) or any other text counts 0.
int ContagemCelulaHistograma(const QString& celula);

// One phase's bars and bands.
struct DesenhoHistograma {
    PontosGrafico barras;      // points 0 to 43, empty for an absent phase
    // lower precarious, lower critical, upper precarious, upper critical
    PontosGrafico faixas[4];
};
// `contagens`: the 42 classes of phase `fase` (1 to 3). An absent phase gets neither bars nor bands; a nominal voltage not
// above 0 gives no bands (no per-unit position can be made).
DesenhoHistograma MontarHistograma(int fase, bool presente, const int* contagens, double nominal,
                                   const LimitesTensaoProdist& limites);

// ---- Foot of the charts ---------------------------------------------------------------------

// Six stamp bytes b0/b1/b2 b3:b4:b5, each as upper-case hexadecimal of the byte taken as a
// signed 8-bit number (0xFF prints as "FFFFFFFF").
QString TextoEstampaRodape(const uint8_t* seis);
// "Início: …" and "Fim: …" of the finished week, or of the week in progress (its end only when
// the end stamp's first byte is not 0). Each array holds the start then the end stamp.
QStringList RodapeSemanaProdist(bool finalizada, const uint8_t* estampas1008, const uint8_t* estampasAndamento);

// ---- TRP chart ------------------------------------------------------------------------------

// A voltage cell of the TRP grid in volts: the number before its unit (" V", " kV", " MV",
// " GV") read with the locale's decimal separator; a blank or empty cell is 0. Nothing when the
// number is not a number.
std::optional<double> ValorCelulaTRP(const QString& celula);

struct EntradaGraficoTRP {
    bool trezeColunas = false;   // columns 3, 6, 9, no title row, rows without column 4 skipped
    int linhas = 0;              // the grid's row count
    int tipoLigacao = 0;
    bool incluirExpurgadas = false;
    int qtdExpurgadas = 0;
    double nominal = 0;
    LimitesTensaoProdist limites;
    std::function<QString(int coluna, int linha)> celula;
};

struct DesenhoTRP {
    PontosGrafico fase[3];
    PontosGrafico marcas;     // day markers
    // upper critical, upper precarious, adequate, lower precarious, lower critical
    PontosGrafico faixas[5];
    float minimo = 0;
    float maximo = 0;
    QString tituloInferior;   // "N Leituras"
    QString celulaInvalida;   // the cell text the drawing stopped at; empty when it ran through
    bool parou() const { return !celulaInvalida.isNull(); }
};
DesenhoTRP MontarGraficoTRP(const EntradaGraficoTRP& e);
// Readings a TRP grid holds: its rows less the title row (four columns), less the merged
// expurged periods when they were included.
int LeiturasGradeTRP(int linhas, bool trezeColunas, bool incluirExpurgadas, int qtdExpurgadas);

// ---- Stair-step bands as drawn ------------------------------------------------------------

// The outline of a band drawn in stairs (a point's value holds until the next point), over the
// union of its steps with the highest value where steps overlap: left-to-right corner points.
std::vector<std::pair<double, double>> ContornoEscada(const PontosGrafico& pontos);

// ---- Report texts -------------------------------------------------------------------------

// A stamp of six BCD bytes as "dd/mm/aa  hh:mm:ss" (lower-case hexadecimal of each byte).
QString TextoEstampaRelatorio(const uint8_t* seis);
// The register of the week-in-progress stamps on the eight- (8) or four-week (4) models by the
// finished weeks, 31601 elsewhere (`semanas` 0) or when the count is out of range.
int RegistroEstampaAndamento(int semanas, int finalizadas);
