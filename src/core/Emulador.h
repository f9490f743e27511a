// Meter front-panel emulator window.
#pragma once

#include <QDialog>

class TFormEmulador : public QDialog {
    Q_OBJECT
public:
    explicit TFormEmulador(QWidget* parent = nullptr);
    ~TFormEmulador() override;
};

extern TFormEmulador* FormEmulador;
