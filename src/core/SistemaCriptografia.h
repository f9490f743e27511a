// Export settings window.
#pragma once

#include <QDialog>

class TFormSistemaCriptografia : public QDialog {
    Q_OBJECT
public:
    explicit TFormSistemaCriptografia(QWidget* parent = nullptr);
    ~TFormSistemaCriptografia() override;
};

extern TFormSistemaCriptografia* FormSistemaCriptografia;
