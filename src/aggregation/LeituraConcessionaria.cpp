#include "aggregation/LeituraConcessionaria.h"

TFormLeituraConcessionaria* FormLeituraConcessionaria = nullptr;

TFormLeituraConcessionaria::TFormLeituraConcessionaria(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormLeituraConcessionaria"));
}

TFormLeituraConcessionaria::~TFormLeituraConcessionaria() = default;

#include "moc_LeituraConcessionaria.cpp"
