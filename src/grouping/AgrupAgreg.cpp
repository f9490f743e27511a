#include "grouping/AgrupAgreg.h"

TFormAgrupAgreg* FormAgrupAgreg = nullptr;

TFormAgrupAgreg::TFormAgrupAgreg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormAgrupAgreg"));
}

TFormAgrupAgreg::~TFormAgrupAgreg() = default;

#include "moc_AgrupAgreg.cpp"
