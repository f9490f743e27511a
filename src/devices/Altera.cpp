#include "devices/Altera.h"

TFormAlterar* FormAlterar = nullptr;

TFormAlterar::TFormAlterar(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormAlterar"));
}

TFormAlterar::~TFormAlterar() = default;

#include "moc_Altera.cpp"
