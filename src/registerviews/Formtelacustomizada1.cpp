#include "registerviews/Formtelacustomizada1.h"

TFormTelaCustom* FormTelaCustom = nullptr;

TFormTelaCustom::TFormTelaCustom(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormTelaCustom"));
}

TFormTelaCustom::~TFormTelaCustom() = default;

#include "moc_Formtelacustomizada1.cpp"
