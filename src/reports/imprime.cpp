#include "reports/imprime.h"

TFormImprime* FormImprime = nullptr;

TFormImprime::TFormImprime(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormImprime"));
}

TFormImprime::~TFormImprime() = default;

#include "moc_imprime.cpp"
