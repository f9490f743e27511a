#include "minmax/MinMax.h"

TFormMinMax* FormMinMax = nullptr;

TFormMinMax::TFormMinMax(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormMinMax"));
}

TFormMinMax::~TFormMinMax() = default;

#include "moc_MinMax.cpp"
