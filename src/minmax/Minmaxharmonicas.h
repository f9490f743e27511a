// Harmonic minima and maxima: orders 2 to 7 of the voltages and currents of the newer
// analysers, filled by the newer analysers' reader while the window is visible.
#pragma once

#include "platform/Instancia.h"

#include <QDialog>

class QToolButton;

class TFormMinMax_Harm : public QDialog {
    Q_OBJECT
public:
    explicit TFormMinMax_Harm(QWidget* parent = nullptr);
    ~TFormMinMax_Harm() override;

    QToolButton* SpeedButtonZerar = nullptr;
    QToolButton* SpeedButtonFechar = nullptr;

    void SpeedButtonZerarClick();
    void SpeedButtonFecharClick();

protected:
    void showEvent(QShowEvent* evento) override;
};

extern plataforma::Instancia<TFormMinMax_Harm> FormMinMax_Harm;
