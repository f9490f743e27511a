// Login dialog and the access levels it publishes.
#pragma once

#include <QDialog>
#include <cstdint>

extern uint8_t LoginAceito;              // 1 after a successful entry
extern uint8_t LoginNormal;              // 0 after the administrator word, 1 after any other entry
extern uint8_t AcessoRestrito;           // 1 after the restricted word (read-only level)
extern uint8_t MenuCriptografiaVisivel;  // 1 once an administrator logged in
extern int32_t TentativasSenha;          // failed entries, kept across showings

class TFormPassword : public QDialog {
    Q_OBJECT
public:
    explicit TFormPassword(QWidget* parent = nullptr);
    ~TFormPassword() override;
};

extern TFormPassword* FormPassword;
