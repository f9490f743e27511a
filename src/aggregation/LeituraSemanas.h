// The week readers of the aggregation memory (161/50 eight weeks, 161/51 four weeks and every
// reading the utility-file window drives) and the readers of the expurged periods of a week.
#pragma once

#include <cstdint>

class TForm_Ler_MM;

// The reading of the records from ArquivoAtual on, as LerMemoriaAgregacao hands it over:
// modo 1 finished weeks, 0 the week in progress; the rows to fill, the expurged count, the
// records to read, whether the row holds a device record, the next TRP record and the next
// value position. True after a complete reading.
bool LerSemanas(TForm_Ler_MM* janela, int modo, int32_t totalLinhas, int32_t expurgadas, int32_t registros,
                uint8_t registroDispositivo, int32_t contadorRegistrosValor, int32_t indiceValor);
bool LerOitoSemanas(TForm_Ler_MM* janela, int modo, int32_t totalLinhas, int32_t expurgadas, int32_t registros,
                    uint8_t registroDispositivo, int32_t contadorRegistrosValor, int32_t indiceValor);

// The expurged periods of the week in hand (the week in progress when emAndamento). The
// counter readers of the same names without arguments live with the PRODIST readers.
bool LerExpurgadasOitoSemanas(TForm_Ler_MM* janela, bool emAndamento, int32_t unidade);
bool LerExpurgadasQuatroSemanas(TForm_Ler_MM* janela, bool emAndamento, int32_t unidade);
