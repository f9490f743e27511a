#include "registerviews/Int16Coravel.h"

TFormInt16Coravel* FormInt16Coravel = nullptr;

TFormInt16Coravel::TFormInt16Coravel(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormInt16Coravel"));
}

TFormInt16Coravel::~TFormInt16Coravel() = default;

#include "moc_Int16Coravel.cpp"
