// Steady-state voltage (TRP) chart.
#pragma once

#include <QDialog>

class TFormGraficoTRP : public QDialog {
    Q_OBJECT
public:
    explicit TFormGraficoTRP(QWidget* parent = nullptr);
    ~TFormGraficoTRP() override;
};

extern TFormGraficoTRP* FormGraficoTRP;
