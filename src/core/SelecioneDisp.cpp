#include "core/SelecioneDisp.h"

TFormSelecioneDisp* FormSelecioneDisp = nullptr;

TFormSelecioneDisp::TFormSelecioneDisp(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormSelecioneDisp"));
}

TFormSelecioneDisp::~TFormSelecioneDisp() = default;

#include "moc_SelecioneDisp.cpp"
