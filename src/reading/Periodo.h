// Tariff-period totals window.
#pragma once

#include <QDialog>

class TFormPeriodo : public QDialog {
    Q_OBJECT
public:
    explicit TFormPeriodo(QWidget* parent = nullptr);
    ~TFormPeriodo() override;
};

extern TFormPeriodo* FormPeriodo;
