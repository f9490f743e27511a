// Voltage-event configuration window.
#pragma once

#include <QDialog>

class TFormConfigEventos : public QDialog {
    Q_OBJECT
public:
    explicit TFormConfigEventos(QWidget* parent = nullptr);
    ~TFormConfigEventos() override;
};

extern TFormConfigEventos* FormConfigEventos;
