// Voltage-events window.
#pragma once

#include <QDialog>

class TFormLeEventos : public QDialog {
    Q_OBJECT
public:
    explicit TFormLeEventos(QWidget* parent = nullptr);
    ~TFormLeEventos() override;
};

extern TFormLeEventos* FormLeEventos;
