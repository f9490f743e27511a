#include "massmemory/LeituraMM.h"

TFormLerMM* FormLerMM = nullptr;

TFormLerMM::TFormLerMM(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormLerMM"));
}

TFormLerMM::~TFormLerMM() = default;

#include "moc_LeituraMM.cpp"
