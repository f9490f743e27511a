// Record decoders of the mass-memory reading grid: one row per record, the date and time in
// columns 1 and 2 and each channel's value under its own slot's column. A failed value
// conversion marks the first ten channels' cells "Inválido"; nothing is ever written into
// "CS" (the last column) or past the grid.
#pragma once

#include <QStringList>
#include <cstdint>

class TStringGrid;
struct stDataHoraMM;

// What the decoders need of one download.
struct DecodificacaoMM {
    TStringGrid* grade = nullptr;
    int canais = 0;          // C
    int largura = 3;         // W
    bool motor = false;      // the grid has the motor-module columns
    int modelo = 0;
    int versao = 0;
    int firmware = 0;
    uint8_t unidade = 1;     // the device, for the per-record code reads
    // Scale codes by channel (1..50): the channel refresh's codes for model 128 and the
    // newer analysers; channels 11 to 20 of the 4-byte family are kept here from record to
    // record (0 at the start of a download).
    uint16_t codigos[51] = {};
};

// Models other than 128: the 4-byte family (243 to 246, 248 to 250; 242 and 247 from
// firmware 60; 176 from 88), the newer analysers (160, 161, 176 below 88) and the older
// meters (146, 148, scaled by CanaisMMAtual).
void DecodificarRegistroMM(DecodificacaoMM& d, const uint8_t* registro, int linha);
// Model 128: six 3-byte values.
void DecodificarRegistro128(DecodificacaoMM& d, const uint8_t* registro, int linha);
// The date and time cells (columns 1 and 2) of a row.
void PreencherDataHoraMM(TStringGrid* grade, int linha, const stDataHoraMM& carimbo);
// Grows the grid to `colunas` columns (when it has fewer), the last column ("CS") moving to
// the new last one and the columns added before it left untitled, `largura` pixels wide.
void AcrescentarColunasMM(TStringGrid* grade, int colunas, int largura);
// The texts of a grid row, column 0 first (what the exports write).
QStringList CelulasLinhaMM(const TStringGrid* grade, int linha);
// Motor-module status (model 148, sub-model 1) from UltimoValorBrutoMM into columns 3 to 5.
void MostrarEstadoDravikMM(TStringGrid* grade, int linha);
