#include "percentiles/FormFundoescala.h"

TFormFundoDeEscala* FormFundoDeEscala = nullptr;

TFormFundoDeEscala::TFormFundoDeEscala(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormFundoDeEscala"));
}

TFormFundoDeEscala::~TFormFundoDeEscala() = default;

#include "moc_FormFundoescala.cpp"
