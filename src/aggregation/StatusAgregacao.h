// Readers of the aggregation memory's status registers into EstadoMemoriaAgregacao, the week
// boxes they enable, the configuration check that opens every reading and the expurged-period
// counters. Requests go to the device at EnderecoAtual.
#pragma once

#include <cstdint>

class QCheckBox;
class QGroupBox;
class QWidget;
class TForm_Ler_MM;
class TBarraStatusGauge;

// By device: 161/50 eight weeks, 161/51 four weeks, every other device the two periods.
// False, with the record and the week boxes unchanged, when the read fails.
bool LerStatusAgregacao(TForm_Ler_MM* janela);
// Input 33931, 23 registers: quantities, records in progress and finished, the two period
// files and the record counts of files 0 to 18.
bool LerStatusPeriodos();
// Input 33915 (65 or 63 registers); on success the week boxes follow the finished weeks: the
// utility-file window's while ConcessionariaAtiva is set, else those of `janela`.
bool LerStatusQuatroSemanas(TForm_Ler_MM* janela);
bool LerStatusOitoSemanas(TForm_Ler_MM* janela);

// The " Semanas Finalizadas " box of both windows at (x, y), 193 × 113: "Semana 1" …
// "Semana 8" in two columns of four and "Ler Todos" below them.
void CriarGrupoSemanas(QWidget* pai, int x, int y, QGroupBox*& grupo, QCheckBox* (&caixas)[8], QCheckBox*& todos);

// The status bar both aggregation windows share: three panels (160, 160, the rest), the gauge
// over the third.
void CriarBarraStatusAgregacao(QWidget* pai, TBarraStatusGauge*& barra);

// Weeks 1 to n enabled, the others disabled (all of them for n outside 1..8); check marks stay.
void HabilitarCaixasSemanas(QCheckBox* const (&caixas)[8], int n);
void HabilitarSemanasAgregacao(TForm_Ler_MM* janela, int n);
// "Ler Todos": every enabled week box takes `marcar`; disabled boxes keep theirs.
void MarcarCaixasSemanas(QCheckBox* const (&caixas)[8], bool marcar);

// Holding 40007: a failed read beeps and warns; the reading goes on either way. Returns 0.
int LerConfigAgregacao(TForm_Ler_MM* janela);

// Expurged periods of what is about to be read (modo 1 finished, 0 in progress) into
// `quantidade`: the finished or running period on 161/48, the week being read
// (SemanasSelecionadas[PosicaoSemana]) on 161/50 and 161/51. False when the counters could
// not be read; every other device: false without a request, `quantidade` untouched.
bool LerQuantidadeExpurgadas(TForm_Ler_MM* janela, int32_t& quantidade, int modo);
// Input 32901, 2 registers, signed: ExpurgadasFinalizadas and ExpurgadasAndamento.
bool LerExpurgadasPeriodos();
