// Adding a device to the register.
#pragma once

#include <QDialog>

class TFormAdicionar : public QDialog {
    Q_OBJECT
public:
    explicit TFormAdicionar(QWidget* parent = nullptr);
    ~TFormAdicionar() override;
};

extern TFormAdicionar* FormAdicionar;
