// The expurged ten-minute periods of the aggregation readings: whether they are merged, the
// dispatcher to their readers and the reader of the period files (64 finished, 65 in
// progress), with the tables the older-model record loop merges from.
#pragma once

#include "aggregation/EstadoAgregacao.h"

#include <cstdint>

class TForm_Ler_MM;
struct stDataHoraMM;

// Filled by LerExpurgadasArquivo beside DataExpurgo and HoraExpurgo (EstadoAgregacao.h),
// entry k for the k-th period stored.
extern int32_t ChaveExpurgo[kExpurgadasPeriodo];
extern float Valor1Expurgo[kExpurgadasPeriodo];
extern float Valor2Expurgo[kExpurgadasPeriodo];
extern float Valor3Expurgo[kExpurgadasPeriodo];

// The merge key of a stamp: month, day, hour and minute as two decimal digits each, read as
// one number (MMDDhhmm); -1 when one of these BCD fields is not decimal.
int32_t ChaveEstampaAgregacao(const stDataHoraMM& estampa);

// Reads the expurged periods of file 65 (emAndamento) or 64, as many as the counter read
// before (ExpurgadasAndamento / ExpurgadasFinalizadas) and at most the tables' 240 (a larger
// count is announced), at unit `unidade`. Only records read now are stored, one after the
// other; the counter then holds how many. False once more than three records have failed.
bool LerExpurgadasArquivo(TForm_Ler_MM* janela, bool emAndamento, int32_t unidade);

// The reader of the current device (the week readers on 161/50 and 161/51); a failure is
// shown ("Erro ao Ler Memória de Agregação!").
bool LerRegistrosExpurgados(TForm_Ler_MM* janela, bool emAndamento, int32_t unidade);

// Whether the expurged periods of what is read (modo 1 finished, 0 in progress) are merged:
// the device must keep them and have some; on every device but 161/50 and 161/51 the operator
// is asked. Sets IncluirExpurgados and returns it; `quantidade` receives the count (on the
// period files, the count of periods actually stored).
bool PrepararExpurgados(TForm_Ler_MM* janela, int modo, int32_t& quantidade);
