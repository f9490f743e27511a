// Tariff-period window.
#pragma once

#include <QDialog>

class TFormConfPeriodo : public QDialog {
    Q_OBJECT
public:
    explicit TFormConfPeriodo(QWidget* parent = nullptr);
    ~TFormConfPeriodo() override;
};

extern TFormConfPeriodo* FormConfPeriodo;
