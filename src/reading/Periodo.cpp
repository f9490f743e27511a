#include "reading/Periodo.h"

TFormPeriodo* FormPeriodo = nullptr;

TFormPeriodo::TFormPeriodo(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormPeriodo"));
}

TFormPeriodo::~TFormPeriodo() = default;

#include "moc_Periodo.cpp"
