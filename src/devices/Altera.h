// Changing a registered device.
#pragma once

#include <QDialog>

class TFormAlterar : public QDialog {
    Q_OBJECT
public:
    explicit TFormAlterar(QWidget* parent = nullptr);
    ~TFormAlterar() override;
};

extern TFormAlterar* FormAlterar;
