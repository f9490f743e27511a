// Reset of one device.
#pragma once

#include <QDialog>

class QCheckBox;

class TFormZerarUm : public QDialog {
    Q_OBJECT
public:
    explicit TFormZerarUm(QWidget* parent = nullptr);
    ~TFormZerarUm() override;

    // Reset choices that the selected-device view enables by model.
    QCheckBox* CheckBoxDA = nullptr;
    QCheckBox* CheckBoxDS = nullptr;
    QCheckBox* CheckBoxEAPos = nullptr;
    QCheckBox* CheckBoxEANeg = nullptr;
    QCheckBox* CheckBoxERPos = nullptr;
    QCheckBox* CheckBoxERNeg = nullptr;
    QCheckBox* CheckBoxMax = nullptr;
    QCheckBox* CheckBoxMDA = nullptr;
    QCheckBox* CheckBoxMDS = nullptr;
};

extern TFormZerarUm* FormZerarUm;
