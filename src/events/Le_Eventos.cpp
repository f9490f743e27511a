#include "events/Le_Eventos.h"

TFormLeEventos* FormLeEventos = nullptr;

TFormLeEventos::TFormLeEventos(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormLeEventos"));
}

TFormLeEventos::~TFormLeEventos() = default;

#include "moc_Le_Eventos.cpp"
