// Reads the current device's supervision and alarm parameters into the controls of the
// alarm-parameter window FormParametros.
#pragma once

class QWidget;

// Interactive (`interativo`, the "Alarmes" command): hourglass cursor meanwhile; the first
// failed read shows the error and returns false, leaving the fields of that read and the
// later ones as they were. Silent (the reading report): a failed read empties its fields and
// the reading goes on; true. The Alarme 2 blocks are read only on sub-models 1 and 4, the
// only ones that have that alarm.
bool LerParametrosAlarmes(QWidget* janela, bool interativo);
