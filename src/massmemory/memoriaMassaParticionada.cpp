#include "massmemory/memoriaMassaParticionada.h"

TFormMemoriaMassaParticionada* FormMemoriaMassaParticionada = nullptr;

TFormMemoriaMassaParticionada::TFormMemoriaMassaParticionada(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormMemoriaMassaParticionada"));
}

TFormMemoriaMassaParticionada::~TFormMemoriaMassaParticionada() = default;

#include "moc_memoriaMassaParticionada.cpp"
