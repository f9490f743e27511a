// Mass-memory configuration of the current device read from its holding registers: the
// integration interval and the names and descriptions of the recorded channels
// (NomesCanaisMM). None of them shows a message or touches a window; the main window shows
// what they read.
#pragma once

#include <QString>
#include <optional>

struct NomeCanalMM {
    QString Nome;        // short name; empty: the slot has no channel
    QString Descricao;   // long description
};
// Indexed by slot number 1..50 (entry 0 unused).
extern NomeCanalMM NomesCanaisMM[51];

// What a reader found besides the channel names.
struct ConfiguracaoMMLida {
    std::optional<QString> Intervalo;      // the interval's text; nothing: leave it as shown
    std::optional<QString> UnidadeTempo;   // "minutos" or "segundos"; nothing: as shown
    int Canais = 0;                        // more than 0: that many channel slots are shown
};

// Models 160, 161 and 176. A failed first read empties the interval and the names and
// descriptions of slots 1 to 10.
ConfiguracaoMMLida LerConfigMM();

// Newer families: 242 and 247, the AC models 243, 245, 246, 248 to 250, and the DC model 244.
// A failed read leaves the slots it would have written (and, for the first read, the
// interval) as they were.
ConfiguracaoMMLida LerCanaisTavik();
ConfiguracaoMMLida LerCanaisLumbra();
ConfiguracaoMMLida LerCanaisLumbraDC();
