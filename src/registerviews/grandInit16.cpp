#include "registerviews/grandInit16.h"

TFormInt16* FormInt16 = nullptr;

TFormInt16::TFormInt16(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormInt16"));
}

TFormInt16::~TFormInt16() = default;

#include "moc_grandInit16.cpp"
