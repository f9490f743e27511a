// Firmware alert window.
#pragma once

#include <QDialog>

class TFormAlert : public QDialog {
    Q_OBJECT
public:
    explicit TFormAlert(QWidget* parent = nullptr);
    ~TFormAlert() override;
};

extern TFormAlert* FormAlert;
