#include "aggregation/NovaLeituraMM_2.h"

plataforma::Instancia<TForm_Ler_MM> Form_Ler_MM;

TForm_Ler_MM::TForm_Ler_MM(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form_Ler_MM"));
}

TForm_Ler_MM::~TForm_Ler_MM() = default;

#include "moc_NovaLeituraMM_2.cpp"
