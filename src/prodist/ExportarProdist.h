// The PRODIST window's "Exportar": what the window shows (identification, DRP and DRC, VTCD
// counters, the device's limits, the highest and lowest TRP, the histogram and the TRP grid)
// written into one text file of fixed-width fields separated by semicolons. The week-slot
// models (161/50, 161/51) have a writer of their own with one collected week.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

class TFormLeituraProdist;

// The voltage with three decimals and " V" below 1000 V, else two decimals with " kV", " MV"
// or " GV"; empty for a negative or not-a-number value.
QString FormatarTensaoProdist(float volts);

// Which blocks an export writes.
struct BlocosProdist {
    enum class Semanas {
        Nenhuma,       // no DRP/DRC block
        DuasSemanas,   // finished week and week in progress, from the window's edits
        Coletada,      // the week the last collection copied
    };
    bool semanal = false;            // the week-slot writer
    QString primeiraLinha;           // first line of a scrambled file
    bool filtroEmbaralhado = true;   // the save dialog offers the scrambled file type
    bool etiqueta = false;           // the tag line
    bool regraExpurgadas = false;    // question and row rule when the download included expurged readings
    Semanas semanas = Semanas::DuasSemanas;
    int paresVTCD = 20;              // 0 (no block), 20 or 29
    bool histograma = true;
    bool trezeColunas = false;       // the TRP grid's thirteen-column layout (no heading row)
    bool tituloTRP = true;           // "Tensão de Regime Permanente:"
    bool cabecalhoCompleto = false;  // TRP heading row 1 as wide as the data rows
};
// The blocks of the two-week writer or (`semanal`) the week-slot writer for a device.
BlocosProdist TabelaBlocosProdist(int modelo, int versao, bool semanal);

// Columns of the TRP grid written per row for connection type `tipo`; empty when that type
// gets no TRP rows. With `expurgada`, the thirteen-column row of an expurged reading: its
// minimum and maximum columns as -1 (a blank field).
std::vector<int> ColunasTRPProdist(bool trezeColunas, int tipo, bool expurgada = false);

// Line forms: a text in a 40-character field; a text and a value (40 and 25); a stamp of six
// BCD bytes (day, month, year, hour, minute, second); a row whose first field takes 40
// characters and every further one ";" and 25. Fields are padded, never cut.
QString TituloProdist(const QString& texto);
QString ParProdist(const QString& texto, const QString& valor);
QString EstampaProdist(const QString& texto, const uint8_t* estampa);
QString LinhaProdist(const QStringList& campos);

// The button: the week-slot writer for 161/50 and 161/51, else the other one.
void BitBtnExportarClick(TFormLeituraProdist* janela);
void ExportarProdist(TFormLeituraProdist* janela);
void ExportarProdistNG(TFormLeituraProdist* janela);
