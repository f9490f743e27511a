/*
 * Builds the closing-register reading dialog, which gets an object name but no controls of its
 * own.
 */
#include "closing/LerDispHorosazonal.h"

plataforma::Instancia<TFormLerDispHorosazonal> FormLerDispHorosazonal;

TFormLerDispHorosazonal::TFormLerDispHorosazonal(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormLerDispHorosazonal"));
}

TFormLerDispHorosazonal::~TFormLerDispHorosazonal() = default;

#include "moc_LerDispHorosazonal.cpp"
