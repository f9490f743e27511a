#include "reading/Delta.h"

TFormDelta* FormDelta = nullptr;

TFormDelta::TFormDelta(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormDelta"));
}

TFormDelta::~TFormDelta() = default;

#include "moc_Delta.cpp"
