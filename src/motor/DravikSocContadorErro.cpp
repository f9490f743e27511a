#include "motor/DravikSocContadorErro.h"

TFormDravikSocContadorErro* FormDravikSocContadorErro = nullptr;

TFormDravikSocContadorErro::TFormDravikSocContadorErro(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormDravikSocContadorErro"));
}

TFormDravikSocContadorErro::~TFormDravikSocContadorErro() = default;

#include "moc_DravikSocContadorErro.cpp"
