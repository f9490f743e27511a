#include "closing/PresetContador.h"

TFormPresetContador* FormPresetContador = nullptr;

TFormPresetContador::TFormPresetContador(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormPresetContador"));
}

TFormPresetContador::~TFormPresetContador() = default;

#include "moc_PresetContador.cpp"
