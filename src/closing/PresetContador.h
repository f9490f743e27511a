// Counter-preset window.
#pragma once

#include <QDialog>

class QPushButton;

class TFormPresetContador : public QDialog {
    Q_OBJECT
public:
    explicit TFormPresetContador(QWidget* parent = nullptr);
    ~TFormPresetContador() override;

    QPushButton* BitBtnAlterar = nullptr;
    void BitBtnAlterarClick();
};

extern TFormPresetContador* FormPresetContador;
