// Alarm parameters window.
#pragma once

#include <QDialog>

class TFormParametros : public QDialog {
    Q_OBJECT
public:
    explicit TFormParametros(QWidget* parent = nullptr);
    ~TFormParametros() override;
};

extern TFormParametros* FormParametros;
