// The utility-format register map: registers 39001 to 39046, each one signed 16-bit value
// with a fixed decimal scale, read in twelve blocks a pass, and what each value shows.
#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <cstdint>
#include <optional>

struct LeituraCoravel {
    int registro;
    int quantidade;
};
// The reads of one pass, in order.
extern const LeituraCoravel kLeiturasCoravel[12];

// One field after a block's display: its text, and its unit label's when the value sets one.
struct CampoCoravel {
    QString edit;
    QString texto;
    QString rotulo;                  // unit label, or empty
    std::optional<QString> unidade;  // the label's new text
};

// The fields of a block that starts at `registro` and holds `quantidade` registers in
// `dados` (two bytes each, high first), shown under connection type `tipoLigacao`.
QList<CampoCoravel> MostrarBlocoCoravel(int registro, int quantidade, const uint8_t* dados, int tipoLigacao);

// Every unit label with the text it gets when the window opens.
QList<QPair<QString, QString>> UnidadesIniciaisCoravel();
