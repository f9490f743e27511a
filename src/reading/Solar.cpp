#include "reading/Solar.h"

TFormSolar* FormSolar = nullptr;

TFormSolar::TFormSolar(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormSolar"));
}

TFormSolar::~TFormSolar() = default;

#include "moc_Solar.cpp"
