#include "aggregation/LeituraConcessionaria.h"

plataforma::Instancia<TFormLeituraConcessionaria> FormLeituraConcessionaria;

TFormLeituraConcessionaria::TFormLeituraConcessionaria(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormLeituraConcessionaria"));
}

TFormLeituraConcessionaria::~TFormLeituraConcessionaria() = default;

#include "moc_LeituraConcessionaria.cpp"
