#include "massmemory/Memoria.h"

TFormMemoria* FormMemoria = nullptr;

TFormMemoria::TFormMemoria(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormMemoria"));
}

TFormMemoria::~TFormMemoria() = default;

#include "moc_Memoria.cpp"
