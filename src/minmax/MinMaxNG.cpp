#include "minmax/MinMaxNG.h"

TFormMinMax_NG* FormMinMax_NG = nullptr;

TFormMinMax_NG::TFormMinMax_NG(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormMinMax_NG"));
}

TFormMinMax_NG::~TFormMinMax_NG() = default;

#include "moc_MinMaxNG.cpp"
