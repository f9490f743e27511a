// Choice of the THD and harmonic registers of the grouping window.
#pragma once

#include <QDialog>

class TFormSelReg_THDHarmonicos : public QDialog {
    Q_OBJECT
public:
    explicit TFormSelReg_THDHarmonicos(QWidget* parent = nullptr);
    ~TFormSelReg_THDHarmonicos() override;
};

extern TFormSelReg_THDHarmonicos* FormSelReg_THDHarmonicos;
