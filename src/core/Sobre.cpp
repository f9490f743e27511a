#include "core/Sobre.h"

TFormSobre* FormSobre = nullptr;

TFormSobre::TFormSobre(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormSobre"));
}

TFormSobre::~TFormSobre() = default;

#include "moc_Sobre.cpp"
