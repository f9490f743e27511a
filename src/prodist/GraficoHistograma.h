// Voltage histogram chart.
#pragma once

#include "platform/Instancia.h"

#include <QDialog>

class TFormGraficoHistograma : public QDialog {
    Q_OBJECT
public:
    explicit TFormGraficoHistograma(QWidget* parent = nullptr);
    ~TFormGraficoHistograma() override;
};

extern plataforma::Instancia<TFormGraficoHistograma> FormGraficoHistograma;
