#include "devices/ProgIP_Mask_Gw.h"

TFormProgIP_Mask_Gw* FormProgIP_Mask_Gw = nullptr;

TFormProgIP_Mask_Gw::TFormProgIP_Mask_Gw(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormProgIP_Mask_Gw"));
}

TFormProgIP_Mask_Gw::~TFormProgIP_Mask_Gw() = default;

#include "moc_ProgIP_Mask_Gw.cpp"
