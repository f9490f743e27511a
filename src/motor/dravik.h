// Motor-module status window.
#pragma once

#include <QDialog>

class TFormDravik : public QDialog {
    Q_OBJECT
public:
    explicit TFormDravik(QWidget* parent = nullptr);
    ~TFormDravik() override;
};

extern TFormDravik* FormDravik;
