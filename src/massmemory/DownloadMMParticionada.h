// What the partitioned mass-memory reading needs besides its window: the area list's item
// texts, the record layout, the ring of blocks and the walk to an area's first record, the
// decoding of one record into its row texts and the export's lines. No widget and no device.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

struct RegistroTag;

inline constexpr int kAreasParticionada = 10;
// The most channels a record may hold: a longer record no longer fits one file-record reply.
inline constexpr int kMaximoCanaisParticionada = 26;
// Channels a row shows (value, minimum and maximum each); later ones are only checksummed.
inline constexpr int kCanaisExibidosParticionada = 10;
// The block that follows the last one: the blocks below it are left out of the ring.
inline constexpr int kInicioAnelParticionada = 4;

// "CT", "ET" or "EP" for the kinds 0, 1 and 2, empty for any other.
QString TextoTipoArea(uint8_t tipo);
// "Área <a> - <registros> Blocos - TAG <tipo> - <tag>" (a counted from 1).
QString ItemAreaParticionada(int area, int32_t registros, const RegistroTag& tag);
// The single item of an undivided memory: "Área 1 TAG <tipo> - <tag>".
QString ItemAreaUnica(const RegistroTag& tag);

// Registers of one record of n channels: (9n + 6 + n mod 2) / 2.
int RegistrosRegistroParticionada(int canais);
// Bytes covered by the checksum (the checksum byte follows them).
int CobertosRegistroParticionada(int canais);
// The block after `bloco`: the next one, or the ring's first after the last.
int ProximoBlocoParticionada(int bloco, int blocos);
// Block entries that cover the whole ring whatever block the reading starts in.
int EntradasPorVoltaParticionada(int blocos);

struct PosicaoParticionada {
    int bloco = 0;
    int indice = 0;
    int32_t erro = 0;         // a failed count read: its request result
    // The device's counts cannot lead to the area: one turn of the ring met no record, or
    // passed fewer records than were still to be passed, or the first block is not one of
    // the device's blocks (nothing read then).
    bool semRegistros = false;
};
// From the first stored record in `primeiro`, passes `anteriores` records, reading each
// block's count with `contagem` (a negative result is a failed read). A block passed to its
// end leaves the position at the start of the next one; an empty block is passed over. A turn
// of the ring (EntradasPorVoltaParticionada entries) that passes fewer records than are
// still to be passed ends the walk: with counts that stay as read, at most one turn and the
// blocks of one more are read.
PosicaoParticionada PercorrerParticionada(int64_t anteriores, int primeiro, int blocos,
                                          const std::function<int32_t(int)>& contagem);

// One record as its row shows it: date, time and, for the shown channels, value, minimum and
// maximum in turn. A conversion that fails gives "Inválido" for every value cell of the row.
struct LinhaParticionada {
    QString data;
    QString hora;
    QStringList valores;
};
// `codigos`: the device's scale codes of channels 1 to 10.
LinhaParticionada DecodificarRegistroParticionada(const uint8_t* registro, int canais, const uint16_t* codigos);
