// Change of a registered IP address.
#pragma once

#include <QDialog>

class TFormAlterarIP : public QDialog {
    Q_OBJECT
public:
    explicit TFormAlterarIP(QWidget* parent = nullptr);
    ~TFormAlterarIP() override;
};

extern TFormAlterarIP* FormAlterarIP;
