// Password change window.
#pragma once

#include "platform/Instancia.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class TFormAlteraSenha : public QDialog {
    Q_OBJECT
public:
    explicit TFormAlteraSenha(QWidget* parent = nullptr);
    ~TFormAlteraSenha() override;

    QLabel* LabelNova = nullptr;
    QLineEdit* EditNovaSenha = nullptr;
    QLabel* LabelConfirma = nullptr;
    QLineEdit* EditConfirmaNovaSenha = nullptr;
    QPushButton* BitBtnOK = nullptr;
    QPushButton* BitBtnCancelar = nullptr;

    void FormCreate();
    void FormShow();
    // Enter is swallowed: in the first entry it moves to the second, in the second it confirms.
    // True when the key was taken.
    bool EditNovaSenhaKeyPress(int tecla);
    bool EditConfirmaNovaSenhaKeyPress(int tecla);
    void BitBtnOKClick();
    // Esc and closing the window act as Cancelar: both end the dialog rejected, as it does.
    void BitBtnCancelarClick();

protected:
    void showEvent(QShowEvent* evento) override;
    bool eventFilter(QObject* alvo, QEvent* evento) override;

private:
    void Recomecar();
};

extern plataforma::Instancia<TFormAlteraSenha> FormAlteraSenha;
