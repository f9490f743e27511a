// Supervision alarm view.
#pragma once

#include <QDialog>

class TFormSPV_Alarmes : public QDialog {
    Q_OBJECT
public:
    explicit TFormSPV_Alarmes(QWidget* parent = nullptr);
    ~TFormSPV_Alarmes() override;
};

extern TFormSPV_Alarmes* FormSPV_Alarmes;
