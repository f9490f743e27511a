// The selected-device view: fills the main window's parameter group with the current device.
#pragma once

// Shows the current device (the current-device values and the register's current row) in the
// main window.
void MostrarParametros();
