// Register view in the utility's format.
#pragma once

#include <QDialog>

class TFormInt16Coravel : public QDialog {
    Q_OBJECT
public:
    explicit TFormInt16Coravel(QWidget* parent = nullptr);
    ~TFormInt16Coravel() override;
};

extern TFormInt16Coravel* FormInt16Coravel;
