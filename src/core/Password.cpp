#include "core/Password.h"

#include "platform/Estado.h"

TFormPassword* FormPassword = nullptr;
uint8_t LoginAceito = 0;
uint8_t LoginNormal = 0;
uint8_t AcessoRestrito = 0;
uint8_t MenuCriptografiaVisivel = 0;
int32_t TentativasSenha = 0;

namespace {
plataforma::RegistroReset reset([] {
    LoginAceito = LoginNormal = AcessoRestrito = MenuCriptografiaVisivel = 0;
    TentativasSenha = 0;
});
} // namespace

TFormPassword::TFormPassword(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormPassword"));
}

TFormPassword::~TFormPassword() = default;

#include "moc_Password.cpp"
