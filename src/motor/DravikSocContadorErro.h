// Error counters of the motor module.
#pragma once

#include <QDialog>

class TFormDravikSocContadorErro : public QDialog {
    Q_OBJECT
public:
    explicit TFormDravikSocContadorErro(QWidget* parent = nullptr);
    ~TFormDravikSocContadorErro() override;
};

extern TFormDravikSocContadorErro* FormDravikSocContadorErro;
