#include "devices/ProgIPviaMAC.h"

TFormProgIPviaMAC* FormProgIPviaMAC = nullptr;

TFormProgIPviaMAC::TFormProgIPviaMAC(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormProgIPviaMAC"));
}

TFormProgIPviaMAC::~TFormProgIPviaMAC() = default;

#include "moc_ProgIPviaMAC.cpp"
