// Parameter window of the power-quality analysers.
#pragma once

#include <QDialog>

class TFormAlterarNG : public QDialog {
    Q_OBJECT
public:
    explicit TFormAlterarNG(QWidget* parent = nullptr);
    ~TFormAlterarNG() override;
};

extern TFormAlterarNG* FormAlterarNG;
