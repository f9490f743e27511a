#include "closing/LerDispHorosazonal.h"

TFormLerDispHorosazonal* FormLerDispHorosazonal = nullptr;

TFormLerDispHorosazonal::TFormLerDispHorosazonal(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormLerDispHorosazonal"));
}

TFormLerDispHorosazonal::~TFormLerDispHorosazonal() = default;

#include "moc_LerDispHorosazonal.cpp"
