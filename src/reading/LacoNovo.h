// The polling loops of the newer families in the reading window: the AC meters 243, 245,
// 246, 248, 249 and 250, and the DC meter 244. Each repeats its pass of register blocks while
// the run state is 0; a failed block ends the run with a message and switches polling off.
#pragma once

class TFormPomekLer;

void LerMedicoesLumbra(TFormPomekLer* janela, bool continuo);
void LerMedicoesLumbraDC(TFormPomekLer* janela, bool continuo);
