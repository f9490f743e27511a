// The main window's mass-memory channel panel: fifty numbered slots, each a label whose hint
// is the channel's description and a read-only edit showing its short name, filled from
// NomesCanaisMM.
#pragma once

#include "deviceview/ConfiguracaoMM.h"

class QWidget;
class TFormMain;

// Entry i (1..50): the edit of slot i; entry 51 + i (52..101): its label; 0 and 51 empty.
extern QWidget* CamposCanaisMM[102];

void CriarCamposCanaisMM(TFormMain* janela);
void ExibirCamposCanaisMM(TFormMain* janela, int quantidade);
void PreencherCamposCanaisMM(TFormMain* janela);

// The mass-memory readers of the current device with what they read shown in the panel
// (interval, its time unit, the number of slots); the names are left in NomesCanaisMM.
void LerConfiguracaoMM();
// Shows what a reader found (interval, its unit, the number of slots) in the main window.
void MostrarConfiguracaoMM(TFormMain* janela, const ConfiguracaoMMLida& lida);
void LerCanaisMMTavik(TFormMain* janela);
void LerCanaisMMLumbra(TFormMain* janela);
void LerCanaisMMLumbraDC(TFormMain* janela);
