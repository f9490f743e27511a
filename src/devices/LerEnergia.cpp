#include "devices/LerEnergia.h"

TFormLerEnergia* FormLerEnergia = nullptr;

TFormLerEnergia::TFormLerEnergia(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormLerEnergia"));
}

TFormLerEnergia::~TFormLerEnergia() = default;

#include "moc_LerEnergia.cpp"
