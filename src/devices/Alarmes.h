// Alarm-state window of the current device.
#pragma once

#include <QDialog>

class TFormAlarmes : public QDialog {
    Q_OBJECT
public:
    explicit TFormAlarmes(QWidget* parent = nullptr);
    ~TFormAlarmes() override;
};

extern TFormAlarmes* FormAlarmes;
