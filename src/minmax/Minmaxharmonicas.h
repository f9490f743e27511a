// Harmonic minima and maxima.
#pragma once

#include <QDialog>

class TFormMinMax_Harm : public QDialog {
    Q_OBJECT
public:
    explicit TFormMinMax_Harm(QWidget* parent = nullptr);
    ~TFormMinMax_Harm() override;
};

extern TFormMinMax_Harm* FormMinMax_Harm;
