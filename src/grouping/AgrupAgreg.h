// Grouping and aggregation window.
#pragma once

#include <QDialog>

class TFormAgrupAgreg : public QDialog {
    Q_OBJECT
public:
    explicit TFormAgrupAgreg(QWidget* parent = nullptr);
    ~TFormAgrupAgreg() override;
};

extern TFormAgrupAgreg* FormAgrupAgreg;
