// Energy reading of all registered devices.
#pragma once

#include <QDialog>

class TFormLerEnergia : public QDialog {
    Q_OBJECT
public:
    explicit TFormLerEnergia(QWidget* parent = nullptr);
    ~TFormLerEnergia() override;
};

extern TFormLerEnergia* FormLerEnergia;
