// Reset of one device.
#pragma once

#include <QDialog>

class TFormZerarUm : public QDialog {
    Q_OBJECT
public:
    explicit TFormZerarUm(QWidget* parent = nullptr);
    ~TFormZerarUm() override;
};

extern TFormZerarUm* FormZerarUm;
