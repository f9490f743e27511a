// The expurged ten-minute periods of one week of the week analysers (161/50, 161/51), read
// record by record in value blocks (0x64, reference 7) into the week tables the week engines
// merge from.
#pragma once

#include "aggregation/EstadoAgregacao.h"

#include <cstdint>
#include <vector>

class TForm_Ler_MM;
struct stDataHoraMM;

inline constexpr int kValoresExpurgoSemana = 400;

// Row k of each table: the k-th expurged period of the week last read (DataExpurgoSemana and
// HoraExpurgoSemana live in EstadoAgregacao.h). TempoExpurgoSemana is the stamp in seconds,
// -1 when it forms no time.
extern int32_t TempoExpurgoSemana[kExpurgadasSemana];
extern float ValoresExpurgoSemana[kExpurgadasSemana][kValoresExpurgoSemana];

// The date text of a week record: the stamp's date with its four-digit year ("15/03/2026"),
// or " INVÁLIDO" / "ERRO" as the mass-memory date text judges it.
QString TextoDataSemanaMM(const stDataHoraMM& d);

// How a week reader reads: values of each block of a record and the highest week number
// accepted for the week in progress and for a finished week.
struct LeitorExpurgadasSemana {
    std::vector<int> blocos;
    int semanas = 0;   // finished weeks 1..semanas; in progress 1..semanas + 1 (the last one's counter)
};

// The week reader's layout: 161/50 60, 60, 27; 161/51 five of 60 and one of 4, or one of 60
// while the utility-file window drives the reading.
LeitorExpurgadasSemana LeiauteExpurgadasSemana(int versao, bool concessionaria);

// The periods of week SemanasSelecionadas[0] (emAndamento) or SemanasSelecionadas[PosicaoSemana]
// of the device at EnderecoAtual, as many as its counter and at most the tables' 100 (a larger
// count is announced). False at once for a week number the layout does not accept, and after
// three failed requests in a row for one block (the rows already read keep their values).
bool LerExpurgadasSemana(TForm_Ler_MM* janela, bool emAndamento, const LeitorExpurgadasSemana& leitor);
