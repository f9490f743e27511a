// Percentile settings window.
#pragma once

#include <QDialog>

class TFormConfigPercentil : public QDialog {
    Q_OBJECT
public:
    explicit TFormConfigPercentil(QWidget* parent = nullptr);
    ~TFormConfigPercentil() override;
};

extern TFormConfigPercentil* FormConfigPercentil;
