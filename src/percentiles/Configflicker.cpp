#include "percentiles/Configflicker.h"

TFormConfigFlicker* FormConfigFlicker = nullptr;

TFormConfigFlicker::TFormConfigFlicker(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormConfigFlicker"));
}

TFormConfigFlicker::~TFormConfigFlicker() = default;

#include "moc_Configflicker.cpp"
