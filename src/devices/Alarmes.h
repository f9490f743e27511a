// Alarm-state window of the current device: for each of the two alarms, the conditions it
// watches. The reading window shows it and closes it; its reports read the boxes.
#pragma once

#include "platform/Instancia.h"

#include <QDialog>

class QCheckBox;
class QEvent;
class QGroupBox;
class QPushButton;

class TFormAlarmes : public QDialog {
    Q_OBJECT
public:
    explicit TFormAlarmes(QWidget* parent = nullptr);
    ~TFormAlarmes() override;

    // Both groups stay disabled: the operator only looks at the boxes.
    QGroupBox* GroupBoxAlarme1 = nullptr;
    QCheckBox* CheckBoxSobU1 = nullptr;
    QCheckBox* CheckBoxSubU1 = nullptr;
    QCheckBox* CheckBoxSobF1 = nullptr;
    QCheckBox* CheckBoxSubF1 = nullptr;
    QCheckBox* CheckBoxSobI1 = nullptr;
    QCheckBox* CheckBoxSobC1 = nullptr;
    QGroupBox* GroupBoxAlarme2 = nullptr;
    QCheckBox* CheckBoxSobU2 = nullptr;
    QCheckBox* CheckBoxSubU2 = nullptr;
    QCheckBox* CheckBoxSobF2 = nullptr;
    QCheckBox* CheckBoxSubF2 = nullptr;
    QCheckBox* CheckBoxSobI2 = nullptr;
    QCheckBox* CheckBoxSobC2 = nullptr;
    QPushButton* BitBtn1 = nullptr;

    // Handlers.
    void FormCreate();
    void FormShow();
    void BitBtn1Click();
    void FormDeactivate();

protected:
    void showEvent(QShowEvent* evento) override;
    void changeEvent(QEvent* evento) override;

private:
    void VerificarDesativacao();

    bool ativada_ = false;   // the window has been the active one since it was shown
};

extern plataforma::Instancia<TFormAlarmes> FormAlarmes;
