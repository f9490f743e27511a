// Password change window.
#pragma once

#include <QDialog>

class TFormAlteraSenha : public QDialog {
    Q_OBJECT
public:
    explicit TFormAlteraSenha(QWidget* parent = nullptr);
    ~TFormAlteraSenha() override;
};

extern TFormAlteraSenha* FormAlteraSenha;
