// Custom display screen of the meter.
#pragma once

#include <QDialog>

class TFormTelaCustom : public QDialog {
    Q_OBJECT
public:
    explicit TFormTelaCustom(QWidget* parent = nullptr);
    ~TFormTelaCustom() override;
};

extern TFormTelaCustom* FormTelaCustom;
