// Flicker settings window.
#pragma once

#include <QDialog>

class TFormConfigFlicker : public QDialog {
    Q_OBJECT
public:
    explicit TFormConfigFlicker(QWidget* parent = nullptr);
    ~TFormConfigFlicker() override;
};

extern TFormConfigFlicker* FormConfigFlicker;
