// Minima and maxima of the newer analysers.
#pragma once

#include <QDialog>

class TFormMinMax_NG : public QDialog {
    Q_OBJECT
public:
    explicit TFormMinMax_NG(QWidget* parent = nullptr);
    ~TFormMinMax_NG() override;
};

extern TFormMinMax_NG* FormMinMax_NG;
