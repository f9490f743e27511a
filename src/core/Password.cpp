#include "core/Password.h"

TFormPassword* FormPassword = nullptr;

TFormPassword::TFormPassword(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormPassword"));
}

TFormPassword::~TFormPassword() = default;

#include "moc_Password.cpp"
