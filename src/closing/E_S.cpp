/*
 * Builds the inputs and outputs dialog, which has no controls yet.
 */
#include "closing/E_S.h"

plataforma::Instancia<TFormE_S> FormE_S;

TFormE_S::TFormE_S(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormE_S"));
}

TFormE_S::~TFormE_S() = default;

#include "moc_E_S.cpp"
