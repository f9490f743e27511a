// Serial-port settings of a device.
#pragma once

#include <QDialog>

class TFormSerial : public QDialog {
    Q_OBJECT
public:
    explicit TFormSerial(QWidget* parent = nullptr);
    ~TFormSerial() override;
};

extern TFormSerial* FormSerial;
