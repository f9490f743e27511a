#include "motor/dravik.h"

TFormDravik* FormDravik = nullptr;

TFormDravik::TFormDravik(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormDravik"));
}

TFormDravik::~TFormDravik() = default;

#include "moc_dravik.cpp"
