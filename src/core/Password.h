// Login dialog and the access levels it publishes.
#pragma once

#include "platform/Instancia.h"

#include <QDialog>
#include <cstdint>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

extern uint8_t LoginAceito;              // 1 after a successful entry
extern uint8_t LoginNormal;              // 0 after the administrator word, 1 after any other entry
extern uint8_t AcessoRestrito;           // 1 after the restricted word (read-only level)
extern uint8_t MenuCriptografiaVisivel;  // 1 once an administrator logged in
extern int32_t TentativasSenha;          // failed entries, kept across showings

// Entries are compared with the letters A–Z lowered and every other character as typed.
QString MinusculasAZ(const QString& texto);
// Checks of an entry already passed through MinusculasAZ against the hashed settings of the
// settings row: the administrator and restricted access words (their built-in defaults when
// the row holds none) and the stored system password (never matches when none is stored).
bool EhSenhaAdministrador(const QString& entrada);
bool EhSenhaRestrita(const QString& entrada);
bool EhSenhaUsuario(const QString& entrada);

class TFormPassword : public QDialog {
    Q_OBJECT
public:
    explicit TFormPassword(QWidget* parent = nullptr);
    ~TFormPassword() override;

    QLabel* LabelPassword = nullptr;
    QLineEdit* EditPassword = nullptr;
    QPushButton* BitBtnOK = nullptr;
    QPushButton* BitBtnCancelar = nullptr;

    void FormCreate();
    void FormShow();
    // Enter is swallowed and moves the focus to BitBtnOK; true when the key was taken.
    bool EditPasswordKeyPress(int tecla);
    void BitBtnOKClick();
    void BitBtnCancelarClick();

    // Esc and closing the window act as Cancelar.
    void reject() override;

protected:
    void showEvent(QShowEvent* evento) override;
    bool eventFilter(QObject* alvo, QEvent* evento) override;
};

extern plataforma::Instancia<TFormPassword> FormPassword;

// Windows with controls for the administrator login only subscribe here for as long as
// `contexto` lives; every accepted login tells them whether it was the administrator's, and a
// window that subscribes after a login is told that login's level at once.
void AssinarLoginAdministrador(QObject* contexto, std::function<void(bool administrador)> acao);
