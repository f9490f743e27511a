// Classic minima and maxima window.
#pragma once

#include <QDialog>

class TFormMinMax : public QDialog {
    Q_OBJECT
public:
    explicit TFormMinMax(QWidget* parent = nullptr);
    ~TFormMinMax() override;
};

extern TFormMinMax* FormMinMax;
