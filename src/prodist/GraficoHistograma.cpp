#include "prodist/GraficoHistograma.h"

TFormGraficoHistograma* FormGraficoHistograma = nullptr;

TFormGraficoHistograma::TFormGraficoHistograma(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormGraficoHistograma"));
}

TFormGraficoHistograma::~TFormGraficoHistograma() = default;

#include "moc_GraficoHistograma.cpp"
