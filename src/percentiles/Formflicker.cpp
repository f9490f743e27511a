#include "percentiles/Formflicker.h"

TForm_Flicker* Form_Flicker = nullptr;

TForm_Flicker::TForm_Flicker(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form_Flicker"));
}

TForm_Flicker::~TForm_Flicker() = default;

#include "moc_Formflicker.cpp"
