// Steady-state voltage (TRP) chart.
#pragma once

#include "platform/Instancia.h"

#include <QDialog>

class TFormGraficoTRP : public QDialog {
    Q_OBJECT
public:
    explicit TFormGraficoTRP(QWidget* parent = nullptr);
    ~TFormGraficoTRP() override;
};

extern plataforma::Instancia<TFormGraficoTRP> FormGraficoTRP;
