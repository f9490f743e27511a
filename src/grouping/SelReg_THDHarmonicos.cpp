#include "grouping/SelReg_THDHarmonicos.h"

TFormSelReg_THDHarmonicos* FormSelReg_THDHarmonicos = nullptr;

TFormSelReg_THDHarmonicos::TFormSelReg_THDHarmonicos(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormSelReg_THDHarmonicos"));
}

TFormSelReg_THDHarmonicos::~TFormSelReg_THDHarmonicos() = default;

#include "moc_SelReg_THDHarmonicos.cpp"
