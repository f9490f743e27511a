// Transformation ratios of the current device (TP, TC, KE, connection type TL, TI) from its
// holding registers at 40001 (41001 on the shifted sub-model), shown in the main window's
// parameter panel and mirrored into the reading and parameter windows while they are open.
#pragma once

class TFormMain;

// True when the ratio block was read and shown. On a failed read the error has been shown
// and the panel, the mirrors and TipoLigacao keep what they had.
bool LerRelacoesTransformacao(TFormMain* janela);
