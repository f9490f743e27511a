// The Min/Max tab of the reading window for model 176 and the newer AC family.
#pragma once

class TFormPomekLer;

// Reads the device's minima and maxima into the tab. A failed block is skipped, or, with
// "Para Leitura" ticked, stops the reading through ErroComunicacao.
void LeMinMaxAC(TFormPomekLer* janela);
