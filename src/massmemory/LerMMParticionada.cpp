#include "massmemory/LerMMParticionada.h"

TFormLerMemoriaParticionada* FormLerMemoriaParticionada = nullptr;

TFormLerMemoriaParticionada::TFormLerMemoriaParticionada(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormLerMemoriaParticionada"));
}

TFormLerMemoriaParticionada::~TFormLerMemoriaParticionada() = default;

#include "moc_LerMMParticionada.cpp"
