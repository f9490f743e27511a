#include "tariffs/Parametros.h"

TFormParametros* FormParametros = nullptr;

TFormParametros::TFormParametros(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormParametros"));
}

TFormParametros::~TFormParametros() = default;

#include "moc_Parametros.cpp"
