/*
 * Checks a typed entry against the administrator word, the restricted word and the user password,
 * and publishes the resulting level in global flags. The OK handler lowers the entry, tries the
 * three in that order and, on success, closes the dialog, sets the flags and tells the subscribers
 * whether the administrator logged in. Subscriptions are tied to a context object, and the last
 * accepted level is remembered for those that arrive later. Failures are counted across showings
 * until the third closes the dialog or an accepted entry clears the count.
 */
#include "core/Password.h"

#include "core/Cadastro.h"
#include "core/DispositivoAtual.h"
#include "core/DataModule.h"
#include "core/Principal.h"
#include "core/Senha.h"
#include "platform/Dialogos.h"
#include "platform/Estado.h"
#include "platform/Tabela.h"

#include <QAction>
#include <QPointer>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <optional>

plataforma::Instancia<TFormPassword> FormPassword;
uint8_t LoginAceito = 0;
uint8_t LoginNormal = 0;
uint8_t AcessoRestrito = 0;
uint8_t MenuCriptografiaVisivel = 0;
int32_t TentativasSenha = 0;

namespace {
// The level of the last accepted login, told to windows built after it.
std::optional<bool> ultimoLoginAdministrador;

// Returns the flags, the failure count and the remembered level to their starting values; the
// subscriptions are not touched.
plataforma::RegistroReset reset([] {
    LoginAceito = LoginNormal = AcessoRestrito = MenuCriptografiaVisivel = 0;
    TentativasSenha = 0;
    ultimoLoginAdministrador.reset();
});

constexpr int kMaximoTentativas = 3;

// Stored hash of one field of the settings row ("" when the register is not available).
QString ValorConf(const char* campo) {
    plataforma::TTabela* conf = DataModule1 ? DataModule1->Tableconf : nullptr;
    if (!conf || !conf->Active())
        return {};
    DataModule1->CompletarSenhasEmbutidas();
    // The cursor moves to the first row only while browsing, so a row in any other state is read
    // where it stands.
    if (conf->Estado() == plataforma::EstadoTabela::Navegacao)
        conf->First();
    return conf->FieldByName(QString::fromLatin1(campo)).AsString();
}

// An access word kept as a hashed setting; the built-in word stands in while none is stored,
// so the access words work as they always did even when the register could not be opened.
bool ConfereAcesso(const QString& entrada, const char* campo, const char* padrao) {
    const QString armazenado = ValorConf(campo);
    if (armazenado.isEmpty())
        return entrada == QLatin1String(padrao);
    return VerificarHashSenha(entrada, armazenado);
}

// A function-local static is built on the first call, so the list exists even for a subscriber
// that runs during another unit's static initialisation.
std::vector<std::pair<QPointer<QObject>, std::function<void(bool)>>>& AssinantesAdministrador() {
    static std::vector<std::pair<QPointer<QObject>, std::function<void(bool)>>> lista;
    return lista;
}

void AvisarLoginAdministrador(bool administrador) {
    ultimoLoginAdministrador = administrador;
    auto& lista = AssinantesAdministrador();
    // Drops the entries whose context died since the last login, before anything is called.
    std::erase_if(lista, [](const auto& a) { return a.first.isNull(); });
    for (const auto& a : lista)
        a.second(administrador);
}
} // namespace

void AssinarLoginAdministrador(QObject* contexto, std::function<void(bool administrador)> acao) {
    // A window built after the login (windows are built when first used) gets its level now.
    if (ultimoLoginAdministrador)
        acao(*ultimoLoginAdministrador);
    // The move comes last because the call above still needs the function.
    AssinantesAdministrador().emplace_back(contexto, std::move(acao));
}

// Works on a copy and shifts only the 26 ASCII capitals, so "AÇ1" becomes "aÇ1"; a locale-aware
// lowering would change the Ç as well and give a different entry to compare.
QString MinusculasAZ(const QString& texto) {
    QString saida = texto;
    for (QChar& c : saida)
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + ('a' - 'A'));
    return saida;
}

bool EhSenhaAdministrador(const QString& entrada) {
    return ConfereAcesso(entrada, kCampoSenhaAdministrador, "zqv7");
}

bool EhSenhaRestrita(const QString& entrada) {
    return ConfereAcesso(entrada, kCampoSenhaRestrita, "zqv");
}

bool EhSenhaUsuario(const QString& entrada) {
    const std::optional<cadastro::LinhaConf> conf = cadastro::LerConf();
    return VerificarHashSenha(entrada, conf ? conf->SenhaUsuario : QString());
}

TFormPassword::TFormPassword(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormPassword"));
    // It talks to no device.
    SemDispositivo(this);
    // CustomizeWindowHint turns off the default title bar buttons, leaving just the title.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    LabelPassword = new QLabel(this);
    LabelPassword->setObjectName(QStringLiteral("LabelPassword"));
    EditPassword = new QLineEdit(this);
    EditPassword->setObjectName(QStringLiteral("EditPassword"));
    EditPassword->setMaxLength(6);
    EditPassword->setEchoMode(QLineEdit::Password);
    EditPassword->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));   // "*"
    // The filter sees Enter before the line edit does, and so before the dialog could press its
    // default button.
    EditPassword->installEventFilter(this);
    BitBtnOK = new QPushButton(QStringLiteral("&OK"), this);
    BitBtnOK->setObjectName(QStringLiteral("BitBtnOK"));
    BitBtnCancelar = new QPushButton(this);
    BitBtnCancelar->setObjectName(QStringLiteral("BitBtnCancelar"));

    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(BitBtnOK);
    botoes->addWidget(BitBtnCancelar);
    auto* principal = new QVBoxLayout(this);
    principal->addWidget(LabelPassword);
    principal->addWidget(EditPassword);
    principal->addLayout(botoes);
    // The dialog keeps the size its layout asks for and cannot be resized by hand.
    principal->setSizeConstraint(QLayout::SetFixedSize);

    connect(BitBtnOK, &QPushButton::clicked, this, [this] { BitBtnOKClick(); });
    connect(BitBtnCancelar, &QPushButton::clicked, this, [this] { BitBtnCancelarClick(); });
    // Runs last because it writes to widgets created above.
    FormCreate();
}

TFormPassword::~TFormPassword() = default;

void TFormPassword::FormCreate() {
    setWindowTitle(QStringLiteral("Senha"));
    LabelPassword->setText(QStringLiteral("Digite a senha de acesso"));
    BitBtnCancelar->setText(QStringLiteral("Cancelar"));
}

void TFormPassword::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    // Spontaneous show events come from the window system, for example on restoring a minimised
    // window; skipping them keeps what has been typed so far.
    if (!evento->spontaneous())
        FormShow();
}

void TFormPassword::FormShow() {
    EditPassword->clear();
    EditPassword->setFocus();
}

bool TFormPassword::eventFilter(QObject* alvo, QEvent* evento) {
    if (alvo == EditPassword && evento->type() == QEvent::KeyPress)
        return EditPasswordKeyPress(static_cast<QKeyEvent*>(evento)->key());
    return QDialog::eventFilter(alvo, evento);
}

// Key_Return is the main key and Key_Enter the keypad one. The first press only moves the focus to
// OK, and a second one there presses the button.
bool TFormPassword::EditPasswordKeyPress(int tecla) {
    if (tecla != Qt::Key_Return && tecla != Qt::Key_Enter)
        return false;
    BitBtnOK->setFocus();
    return true;
}

void TFormPassword::BitBtnOKClick() {
    const QString entrada = MinusculasAZ(EditPassword->text());
    // The administrator word wins over the others, then the restricted word.
    const bool administrador = EhSenhaAdministrador(entrada);
    // At most one of the two words counts as matched, and the user password is read only when both
    // have failed.
    const bool restrita = !administrador && EhSenhaRestrita(entrada);
    const bool aceita = administrador || restrita || EhSenhaUsuario(entrada);

    if (!aceita) {
        ++TentativasSenha;
        plataforma::Bip();
        plataforma::Mensagem(this, QStringLiteral("Aviso"), QStringLiteral("Senha inválida!"), plataforma::Icone::Erro);
        EditPassword->clear();
        EditPassword->setFocus();
        // The first two failures leave the dialog open for another try; the third closes it as
        // rejected and the count starts again from 0. Cancelling does not clear the count, so
        // failures from an earlier showing still add up.
        if (TentativasSenha >= kMaximoTentativas) {
            LoginAceito = 0;
            QDialog::reject();
            TentativasSenha = 0;
        }
        return;
    }

    LoginAceito = 1;
    // accept() hides the dialog and emits its signals, then returns here: a slot connected
    // directly to accepted() sees LoginAceito at 1 but the other flags as they were before this
    // login.
    accept();
    TentativasSenha = 0;
    if (administrador) {
        // Subscribers run before LoginNormal and MenuCriptografiaVisivel are updated, so they have
        // to go by the argument they receive, not by the flags.
        AvisarLoginAdministrador(true);
        LoginNormal = 0;
        MenuCriptografiaVisivel = 1;
    } else {
        AvisarLoginAdministrador(false);
        LoginNormal = 1;
        if (restrita) {
            principal::AplicarAcessoRestrito();
            AcessoRestrito = 1;
        } else {
            AcessoRestrito = 0;
        }
    }
}

void TFormPassword::BitBtnCancelarClick() {
    LoginAceito = 0;
    // The base version has to be named: a plain reject() would reach the override below, which
    // calls this method again without end.
    QDialog::reject();
}

void TFormPassword::reject() { BitBtnCancelarClick(); }

#include "moc_Password.cpp"
