#include "percentiles/ConfigPercentil.h"

TFormConfigPercentil* FormConfigPercentil = nullptr;

TFormConfigPercentil::TFormConfigPercentil(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormConfigPercentil"));
}

TFormConfigPercentil::~TFormConfigPercentil() = default;

#include "moc_ConfigPercentil.cpp"
