// The polling loop of models 242 and 247 in the reading window, and the instantaneous values
// model 176 adds to the classic loop.
#pragma once

class TFormPomekLer;

// Checks the device's identity once, then repeats its pass of register blocks, every request
// to EnderecoAtual, while the run state is 0; a failed block ends the run with a message and
// switches polling off. `continuo` false: nothing is read.
void LerMedicoesTavik(TFormPomekLer* janela, bool continuo);

// Model 176's instantaneous block (from EnderecoCadastro) shown by connection type `tl`, the
// neutral current included; a failed read changes nothing.
void LeInstantaneosModelo176(TFormPomekLer* janela, int tl);
