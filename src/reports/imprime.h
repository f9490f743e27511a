// Report window: the printed configuration and reading reports.
#pragma once

#include <QDialog>

class TFormImprime : public QDialog {
    Q_OBJECT
public:
    explicit TFormImprime(QWidget* parent = nullptr);
    ~TFormImprime() override;
};

extern TFormImprime* FormImprime;
