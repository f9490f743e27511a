#include "devices/DescobrirNSerie.h"

TFormDescobrirNSerie* FormDescobrirNSerie = nullptr;

TFormDescobrirNSerie::TFormDescobrirNSerie(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormDescobrirNSerie"));
}

TFormDescobrirNSerie::~TFormDescobrirNSerie() = default;

#include "moc_DescobrirNSerie.cpp"
