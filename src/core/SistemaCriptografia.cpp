#include "core/SistemaCriptografia.h"

TFormSistemaCriptografia* FormSistemaCriptografia = nullptr;

TFormSistemaCriptografia::TFormSistemaCriptografia(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormSistemaCriptografia"));
}

TFormSistemaCriptografia::~TFormSistemaCriptografia() = default;

#include "moc_SistemaCriptografia.cpp"
