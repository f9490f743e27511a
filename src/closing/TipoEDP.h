// Digital-input type window.
#pragma once

#include <QDialog>

class QSpinBox;

class TFormTipoEDP : public QDialog {
    Q_OBJECT
public:
    explicit TFormTipoEDP(QWidget* parent = nullptr);
    ~TFormTipoEDP() override;

    // Types of digital inputs 1 to 3; the device-configuration file takes them from here.
    QSpinBox* CSpinEditEDP1 = nullptr;
    QSpinBox* CSpinEditEDP2 = nullptr;
    QSpinBox* CSpinEditEDP3 = nullptr;
};

extern TFormTipoEDP* FormTipoEDP;
