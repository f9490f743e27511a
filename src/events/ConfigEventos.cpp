#include "events/ConfigEventos.h"

TFormConfigEventos* FormConfigEventos = nullptr;

TFormConfigEventos::TFormConfigEventos(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormConfigEventos"));
}

TFormConfigEventos::~TFormConfigEventos() = default;

#include "moc_ConfigEventos.cpp"
