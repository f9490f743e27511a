#include "prodist/GraficoHistograma.h"

plataforma::Instancia<TFormGraficoHistograma> FormGraficoHistograma;

TFormGraficoHistograma::TFormGraficoHistograma(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormGraficoHistograma"));
}

TFormGraficoHistograma::~TFormGraficoHistograma() = default;

#include "moc_GraficoHistograma.cpp"
