#include "closing/ProgEventos.h"

TFormProgEventos* FormProgEventos = nullptr;

TFormProgEventos::TFormProgEventos(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormProgEventos"));
}

TFormProgEventos::~TFormProgEventos() = default;

#include "moc_ProgEventos.cpp"
