// The address a device is registered under, checked the same way by both parameter windows.
#pragma once

#include <QString>

class QLineEdit;
class QWidget;

// A dotted quad that no other serial number has in the register. A refusal beeps, tells the
// operator (with `janela` as parent) and puts the focus on `edit`.
bool ConferirIPCadastro(QWidget* janela, QLineEdit* edit, const QString& ip, int nserie);
