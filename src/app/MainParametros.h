// The selected-device view: fills the main window's parameter group with the current device.
#pragma once

class TFormMain;

// Shows the current device (the current-device values and the register's current row) in the
// main window.
void MostrarParametros();

// Reads the current device's ratios and shows them in the main window's panel, mirrored into
// the reading and parameter windows while they are open. True when the block was read; on a
// failed read the error has been shown and the panels and TipoLigacao keep what they had.
bool LerRelacoesTransformacao(TFormMain* janela);
