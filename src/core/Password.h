// Login dialog.
#pragma once

#include <QDialog>

class TFormPassword : public QDialog {
    Q_OBJECT
public:
    explicit TFormPassword(QWidget* parent = nullptr);
    ~TFormPassword() override;
};

extern TFormPassword* FormPassword;
