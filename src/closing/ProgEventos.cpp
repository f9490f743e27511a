/*
 * Builds the daily events dialog, which gets an object name but no controls.
 */
#include "closing/ProgEventos.h"

plataforma::Instancia<TFormProgEventos> FormProgEventos;

TFormProgEventos::TFormProgEventos(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormProgEventos"));
}

TFormProgEventos::~TFormProgEventos() = default;

#include "moc_ProgEventos.cpp"
