// Minima and maxima computed from the live reading.
#pragma once

#include <QDialog>

class TFormDelta : public QDialog {
    Q_OBJECT
public:
    explicit TFormDelta(QWidget* parent = nullptr);
    ~TFormDelta() override;
};

extern TFormDelta* FormDelta;
