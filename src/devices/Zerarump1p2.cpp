#include "devices/Zerarump1p2.h"

TFormZerarumP1P2* FormZerarumP1P2 = nullptr;

TFormZerarumP1P2::TFormZerarumP1P2(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormZerarumP1P2"));
}

TFormZerarumP1P2::~TFormZerarumP1P2() = default;

#include "moc_Zerarump1p2.cpp"
