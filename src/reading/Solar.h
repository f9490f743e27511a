// Solar load-switching window.
#pragma once

#include <QDialog>

class TFormSolar : public QDialog {
    Q_OBJECT
public:
    explicit TFormSolar(QWidget* parent = nullptr);
    ~TFormSolar() override;
};

extern TFormSolar* FormSolar;
