#include "core/Emulador.h"

TFormEmulador* FormEmulador = nullptr;

TFormEmulador::TFormEmulador(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormEmulador"));
}

TFormEmulador::~TFormEmulador() = default;

#include "moc_Emulador.cpp"
