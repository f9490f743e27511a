// Transformation ratios of the current device: TP, TC, KE, connection type and TI, read from
// its holding registers.
#pragma once

#include <QString>
#include <optional>

// The values as the panels show them (TP and TC as TextoRelacao gives them: empty for a ratio
// the two-decimal text cannot give back).
struct RelacoesLidas {
    QString TP;
    QString TC;
    QString KE;   // empty for model 176
    QString TL;
    QString TI;
};

// Reads the ratio block (40001, 41001 on the sub-model 20 analysers; model 148 in two reads)
// and sets TipoLigacao. A failed read shows the request's error and gives nothing.
std::optional<RelacoesLidas> LerRelacoes();
