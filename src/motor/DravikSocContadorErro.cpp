#include "motor/DravikSocContadorErro.h"

plataforma::Instancia<TFormDravikSocContadorErro> FormDravikSocContadorErro;

TFormDravikSocContadorErro::TFormDravikSocContadorErro(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormDravikSocContadorErro"));
}

TFormDravikSocContadorErro::~TFormDravikSocContadorErro() = default;

#include "moc_DravikSocContadorErro.cpp"
