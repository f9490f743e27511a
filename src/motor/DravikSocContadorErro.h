// Error counters of the motor module.
#pragma once

#include "platform/Instancia.h"

#include <QDialog>

class TFormDravikSocContadorErro : public QDialog {
    Q_OBJECT
public:
    explicit TFormDravikSocContadorErro(QWidget* parent = nullptr);
    ~TFormDravikSocContadorErro() override;
};

extern plataforma::Instancia<TFormDravikSocContadorErro> FormDravikSocContadorErro;
