#include "devices/Zerardc.h"

TFormZerarDC* FormZerarDC = nullptr;

TFormZerarDC::TFormZerarDC(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormZerarDC"));
}

TFormZerarDC::~TFormZerarDC() = default;

#include "moc_Zerardc.cpp"
