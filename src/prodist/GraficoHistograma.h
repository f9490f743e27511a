// Voltage histogram chart.
#pragma once

#include <QDialog>

class TFormGraficoHistograma : public QDialog {
    Q_OBJECT
public:
    explicit TFormGraficoHistograma(QWidget* parent = nullptr);
    ~TFormGraficoHistograma() override;
};

extern TFormGraficoHistograma* FormGraficoHistograma;
