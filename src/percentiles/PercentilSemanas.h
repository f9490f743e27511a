// Percentile memory of the newer analysers (model 161, sub-models 50 and 51): up to eight
// stored weeks, each with seven day records and one week record of 22 values and a time
// stamp. Where they lie in the input registers, how a record is decoded and shown, and the
// names of the edits of the window's eight group boxes. No widgets.
#pragma once

#include <QString>
#include <array>
#include <cstdint>

constexpr int kSemanasPercentil = 8;
constexpr int kGruposPercentil = 8;        // "Dia 1" to "Dia 7", then "Semana"
constexpr int kValoresRegistroPercentil = 22;
constexpr int kRegistrosRegistroPercentil = 44;
constexpr int kRegistrosEstampaPercentil = 3;

// ---- Register map (numbers as given to LerInputRegisters: address = number - 30001) ----
// semana 1..8; grupo 1..7 a day record, 8 the week record (whose stamp is day 7's).
int RegistroRegistroPercentil(int semana, int grupo);
int RegistroEstampaPercentil(int semana, int grupo);

// Weeks a device keeps: four on sub-model 51 of model 161, eight otherwise.
int SemanasPercentilDoModelo(int modelo, int versao);

// ---- Records -----------------------------------------------------------------------------

// What one group box shows, value k in the order the device sends them (per phase V, THD U,
// THD_A U, DTTxPar, DTTxImp, DTTxTripl; then the unbalance and PST of phases 1 to 3), and
// the stamp text.
struct RegistroPercentil {
    std::array<float, kValoresRegistroPercentil> valores{};
    QString estampa;
};
// The last record decoded, shared by the window's reads and the export.
extern RegistroPercentil RegistroAtual;

// The 22 values of a record's 88 bytes as received, the distortion indicators × 0.01.
std::array<float, kValoresRegistroPercentil> DecodificarRegistroPercentil(const uint8_t* bytes);

// The name of the edit of value k (0..21) in group box n (1..8), and of its stamp edit.
QString NomeEditValorPercentil(int grupo, int k);
QString NomeEditEstampaPercentil(int grupo);

// What a read of one record brought.
enum class LeituraRegistroPercentil {
    Completa,     // values and stamp decoded into RegistroAtual
    SemEstampa,   // values decoded; the stamp read failed (the stamp of RegistroAtual is " ")
    Falhou,       // the record read failed: RegistroAtual unchanged, no stamp read sent
};

// Reads one record and its stamp at EnderecoCadastro into RegistroAtual. The negative result
// of the request that failed, else a positive value; `como` tells what was read.
int32_t LerRegistroPercentil(int registro, int registroEstampa, LeituraRegistroPercentil* como = nullptr);
