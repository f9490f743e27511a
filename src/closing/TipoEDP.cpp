#include "closing/TipoEDP.h"

#include <QSpinBox>

TFormTipoEDP* FormTipoEDP = nullptr;

namespace {
QSpinBox* SpinTipo(QWidget* pai, const char* nome) {
    auto* s = new QSpinBox(pai);
    s->setObjectName(QLatin1String(nome));
    s->setRange(0, 255); // stored in one byte per input
    return s;
}
} // namespace

TFormTipoEDP::TFormTipoEDP(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormTipoEDP"));
    CSpinEditEDP1 = SpinTipo(this, "CSpinEditEDP1");
    CSpinEditEDP2 = SpinTipo(this, "CSpinEditEDP2");
    CSpinEditEDP3 = SpinTipo(this, "CSpinEditEDP3");
}

TFormTipoEDP::~TFormTipoEDP() = default;

#include "moc_TipoEDP.cpp"
