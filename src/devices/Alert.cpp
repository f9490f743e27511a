#include "devices/Alert.h"

TFormAlert* FormAlert = nullptr;

TFormAlert::TFormAlert(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormAlert"));
}

TFormAlert::~TFormAlert() = default;

#include "moc_Alert.cpp"
