#include "devices/Adicionar.h"

TFormAdicionar* FormAdicionar = nullptr;

TFormAdicionar::TFormAdicionar(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormAdicionar"));
}

TFormAdicionar::~TFormAdicionar() = default;

#include "moc_Adicionar.cpp"
