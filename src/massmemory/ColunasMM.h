// Column titles of the mass-memory reading grid, from the channel codes a device reports.
// Pure lookups: they read no device and no program state.
#pragma once

#include <QString>
#include <cstdint>

// The one-byte codes of the older meters (128, 146, 148). Returns the title (the quantity,
// mostly with its unit in brackets) and puts the short name, the column heading, in `curto`;
// an unknown code gives two empty texts.
QString NomeColunaMM(uint8_t codigo, QString& curto);

// The 16-bit codes of models 160, 161 and 176, harmonics and tariff periods included.
// Returns the title and puts the short name in `curto`; an unknown code (0xFFFF, the empty
// channel, among them) gives the title "0" and an empty short name.
QString NomeColunaMMNG(int32_t codigo, QString& curto);
