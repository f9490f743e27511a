#include "tariffs/ConfigPeriodo.h"

TFormConfPeriodo* FormConfPeriodo = nullptr;

TFormConfPeriodo::TFormConfPeriodo(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormConfPeriodo"));
}

TFormConfPeriodo::~TFormConfPeriodo() = default;

#include "moc_ConfigPeriodo.cpp"
