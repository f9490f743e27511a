// Percentile memory of the older analysers: where its two weeks lie in the input registers,
// how its values and time stamps are shown, the names of the edits that show them, and the
// reads that fill one week. No widgets: the fill writes through a callback.
#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>

enum class SemanaPercentil { Andamento, Finalizada };

constexpr int kFolhasPercentil = 8;   // "Dia 1" to "Dia 7", then "Indicador Semanal"
constexpr int kFolhaIndicador = 7;
constexpr int kFasesPercentil = 3;
constexpr int kHarmonicasPercentil = 40;
constexpr int kEditsPorFolha = 134;

// ---- Edit names: week W, sheet T, phase p, harmonic n ----------------------------------

enum class GrandezaPercentil {
    V,               // W T V p
    PST,             // PST W T U p
    THD,             // W T THD p
    THDA,            // W T THDA p
    Desequilibrio,   // W DesequilibrioTensao T
    Estampa,         // EstampaTempo W T
    Harmonica,       // W T U p H n
};
// folha 0..7 ("Dia1".."Dia7", "IS"); fase 1..3 and n 1..40 where the quantity has them.
QString NomeEditPercentil(GrandezaPercentil grandeza, SemanaPercentil semana, int folha, int fase = 0, int n = 0);
// The 134 edit names of one sheet.
QStringList NomesEditsFolha(SemanaPercentil semana, int folha);

// ---- Register map (numbers as given to LerInputRegisters: address = number - 30001) ----

constexpr int kRegistrosEstampas = 21;
constexpr int kRegistrosBlocoFase = 86;
constexpr int kRegistrosIndicadores = 8;
constexpr int kBytesBlocoFase = 2 * kRegistrosBlocoFase;
constexpr int kBytesIndicadores = 2 * kRegistrosIndicadores;
constexpr int kBytesEstampas = 2 * kRegistrosEstampas;

int RegistroEstampas(SemanaPercentil semana);             // the seven day stamps
int RegistroFolha(SemanaPercentil semana, int folha);     // base B of a day or the indicator
inline int RegistroBlocoFase(int base, int fase) { return base + 100 * (fase - 1); }
inline int RegistroIndicadores(int base) { return base + 286; }

// ---- Decoding ---------------------------------------------------------------------------

// "%.3f" with the locale's decimal separator.
QString TextoValorPercentil(float valor);
// A value scaled as the device's percentages are: the product rounded to single precision.
float EscalarPercentil(float valor, double fator);
// Six stamp bytes, as received: "%02X/%02X/%02X  %02X:%02X:%02X".
QString TextoEstampaPercentil(const uint8_t* bytes);

// A phase block as shown: V, THD U × 0.01, THD_A U × 0.01 and H1..H40 × 100.
struct FasePercentil {
    QString v, thd, thda;
    std::array<QString, kHarmonicasPercentil> harmonicas;
};
FasePercentil DecodificarFase(const uint8_t (&bytes)[kBytesBlocoFase]);

// The indicator block as shown: the voltage unbalance and the PST of the three phases.
struct IndicadoresPercentil {
    QString desequilibrio;
    std::array<QString, kFasesPercentil> pst;
};
IndicadoresPercentil DecodificarIndicadores(const uint8_t (&bytes)[kBytesIndicadores]);

// ---- Reads (unit EnderecoCadastro, function 4, data taken as received) ------------------

// LerInputRegisters at EnderecoCadastro; -2 without sending for a unit id outside 0..255.
int32_t LerInputsCadastro(int registro, int quantidade, uint8_t* dados, int capacidade);

// The shown harmonic texts of the last phase block read, H1 first; empty at start-up.
extern std::array<QString, kHarmonicasPercentil> TextosHarmonicas;

// Reads the phase block that starts at `registro`. When read: TextosHarmonicas holds its
// harmonic texts, `fase` the whole block as shown, pending events have run once, and the
// result is true. Otherwise nothing has changed and the result is false.
bool LerBlocoHarmonicas(int registro, FasePercentil& fase);

// Where a fill writes: the edit's name and its new text.
using DestinoPercentil = std::function<void(const QString& nome, const QString& texto)>;

// Reads one week and writes it: 33 reads (the stamps, then per sheet three phase blocks and
// the indicators). A failed stamp read changes nothing; a failed phase block leaves that
// phase's 43 edits as they were; a failed indicator read stops the fill there. True only
// when every read of the week succeeded.
bool PreencherSemana(SemanaPercentil semana, const DestinoPercentil& destino);
