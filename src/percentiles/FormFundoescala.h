// Full-scale window.
#pragma once

#include <QDialog>

class TFormFundoDeEscala : public QDialog {
    Q_OBJECT
public:
    explicit TFormFundoDeEscala(QWidget* parent = nullptr);
    ~TFormFundoDeEscala() override;
};

extern TFormFundoDeEscala* FormFundoDeEscala;
