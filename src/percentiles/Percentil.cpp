#include "percentiles/Percentil.h"

TFormPercentil* FormPercentil = nullptr;

TFormPercentil::TFormPercentil(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormPercentil"));
}

TFormPercentil::~TFormPercentil() = default;

#include "moc_Percentil.cpp"
