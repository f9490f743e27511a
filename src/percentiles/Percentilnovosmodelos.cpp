#include "percentiles/Percentilnovosmodelos.h"

TFormPercentilNovosModelos* FormPercentilNovosModelos = nullptr;

TFormPercentilNovosModelos::TFormPercentilNovosModelos(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormPercentilNovosModelos"));
}

TFormPercentilNovosModelos::~TFormPercentilNovosModelos() = default;

#include "moc_Percentilnovosmodelos.cpp"
