#include "devices/Alterarip.h"

TFormAlterarIP* FormAlterarIP = nullptr;

TFormAlterarIP::TFormAlterarIP(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormAlterarIP"));
}

TFormAlterarIP::~TFormAlterarIP() = default;

#include "moc_Alterarip.cpp"
