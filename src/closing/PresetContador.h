// Counter-preset window.
#pragma once

#include <QDialog>

class TFormPresetContador : public QDialog {
    Q_OBJECT
public:
    explicit TFormPresetContador(QWidget* parent = nullptr);
    ~TFormPresetContador() override;
};

extern TFormPresetContador* FormPresetContador;
