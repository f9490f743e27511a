#include "devices/Serial.h"

TFormSerial* FormSerial = nullptr;

TFormSerial::TFormSerial(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormSerial"));
}

TFormSerial::~TFormSerial() = default;

#include "moc_Serial.cpp"
