/*
 * Modal form that takes a new password twice and stores its hash in the settings row. The
 * constructor builds the widgets and calls FormCreate for the captions; each time the program
 * shows the dialog, showEvent leads to Recomecar, which empties both entries. Enter reaches the
 * form through eventFilter, which passes it to the handler of the entry concerned, and the second
 * handler ends in BitBtnOKClick like the button. That method compares, refuses reserved passwords
 * and writes through cadastro::GravarConf, and the dialog is accepted only after the write
 * succeeded.
 */
#include "core/AlteraSenha.h"

#include "core/Cadastro.h"
#include "core/DispositivoAtual.h"
#include "core/DataModule.h"
#include "core/Password.h"
#include "core/Senha.h"
#include "platform/Dialogos.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

plataforma::Instancia<TFormAlteraSenha> FormAlteraSenha;

namespace {
// Longest password an entry takes; QLineEdit cuts pasted text to it, so "abcdefg" is kept as
// "abcde".
constexpr int kTamanhoSenha = 5;

// Qt gives the main Enter key and the keypad one different codes, so both are tested.
bool EhEnter(int tecla) { return tecla == Qt::Key_Return || tecla == Qt::Key_Enter; }

QLineEdit* EntradaSenha(QWidget* pai, const char* nome) {
    auto* e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    e->setMaxLength(kTamanhoSenha);
    e->setEchoMode(QLineEdit::Password);
    e->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));   // "*"
    return e;
}
} // namespace

TFormAlteraSenha::TFormAlteraSenha(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormAlteraSenha"));
    // It talks to no device.
    SemDispositivo(this);
    // CustomizeWindowHint drops the default title bar buttons, leaving only the title.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    LabelNova = new QLabel(this);
    LabelNova->setObjectName(QStringLiteral("LabelNova"));
    EditNovaSenha = EntradaSenha(this, "EditNovaSenha");
    LabelConfirma = new QLabel(this);
    LabelConfirma->setObjectName(QStringLiteral("LabelConfirma"));
    EditConfirmaNovaSenha = EntradaSenha(this, "EditConfirmaNovaSenha");
    // The filter sees Enter before the entry and the dialog do. Without it QDialog would answer
    // Enter by pressing its default button, even from the first entry.
    EditNovaSenha->installEventFilter(this);
    EditConfirmaNovaSenha->installEventFilter(this);
    BitBtnOK = new QPushButton(QStringLiteral("&OK"), this);
    BitBtnOK->setObjectName(QStringLiteral("BitBtnOK"));
    BitBtnCancelar = new QPushButton(this);
    BitBtnCancelar->setObjectName(QStringLiteral("BitBtnCancelar"));
    setTabOrder(EditNovaSenha, EditConfirmaNovaSenha);
    setTabOrder(EditConfirmaNovaSenha, BitBtnOK);
    setTabOrder(BitBtnOK, BitBtnCancelar);

    auto* campos = new QGridLayout;
    campos->addWidget(LabelNova, 0, 0);
    campos->addWidget(EditNovaSenha, 0, 1);
    campos->addWidget(LabelConfirma, 1, 0);
    campos->addWidget(EditConfirmaNovaSenha, 1, 1);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(BitBtnOK);
    botoes->addWidget(BitBtnCancelar);
    auto* principal = new QVBoxLayout(this);
    principal->addLayout(campos);
    principal->addLayout(botoes);
    // Ties the window to its size hint, so it adapts to the captions that FormCreate sets
    // afterwards.
    principal->setSizeConstraint(QLayout::SetFixedSize);

    connect(BitBtnOK, &QPushButton::clicked, this, [this] { BitBtnOKClick(); });
    connect(BitBtnCancelar, &QPushButton::clicked, this, [this] { BitBtnCancelarClick(); });
    // Must come last, because it writes to labels and a button created above.
    FormCreate();
}

TFormAlteraSenha::~TFormAlteraSenha() = default;

void TFormAlteraSenha::FormCreate() {
    setWindowTitle(QStringLiteral("Altera Senha"));
    LabelNova->setText(QStringLiteral("Nova senha"));
    LabelConfirma->setText(QStringLiteral("Confirma nova senha"));
    BitBtnCancelar->setText(QStringLiteral("Cancelar"));
}

void TFormAlteraSenha::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    // A spontaneous show comes from the window system, such as a restore after minimizing;
    // restarting then would wipe what was already typed.
    if (!evento->spontaneous())
        FormShow();
}

void TFormAlteraSenha::FormShow() { Recomecar(); }

void TFormAlteraSenha::Recomecar() {
    EditNovaSenha->clear();
    EditConfirmaNovaSenha->clear();
    EditNovaSenha->setFocus();
}

bool TFormAlteraSenha::eventFilter(QObject* alvo, QEvent* evento) {
    if (evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (alvo == EditNovaSenha)
            return EditNovaSenhaKeyPress(tecla);
        if (alvo == EditConfirmaNovaSenha)
            return EditConfirmaNovaSenhaKeyPress(tecla);
    }
    return QDialog::eventFilter(alvo, evento);
}

bool TFormAlteraSenha::EditNovaSenhaKeyPress(int tecla) {
    if (!EhEnter(tecla))
        return false;
    EditConfirmaNovaSenha->setFocus();
    return true;
}

bool TFormAlteraSenha::EditConfirmaNovaSenhaKeyPress(int tecla) {
    if (!EhEnter(tecla))
        return false;
    BitBtnOKClick();
    return true;
}

void TFormAlteraSenha::BitBtnOKClick() {
    // The comparison, the reserved checks and the hash all use the converted text, so code that
    // later checks a typed password against the hash has to apply MinusculasAZ too.
    const QString nova = MinusculasAZ(EditNovaSenha->text());
    const QString confirmacao = MinusculasAZ(EditConfirmaNovaSenha->text());
    if (nova != confirmacao) {
        plataforma::Bip();
        plataforma::Mensagem(this, QStringLiteral("Atenção"),
                             QStringLiteral("As senhas não coincidem! Digite-as novamente."), plataforma::Icone::Aviso);
        Recomecar();
        return;
    }
    // Tested only after both entries agree, so the operator gets one message per attempt.
    if (EhSenhaAdministrador(nova) || EhSenhaRestrita(nova)) {
        plataforma::Bip();
        plataforma::Mensagem(this, QStringLiteral("Atenção"), QStringLiteral("Esta senha não pode ser usada!\n\nEscolha outra."),
                             plataforma::Icone::Aviso);
        Recomecar();
        return;
    }

    // Only a salted hash is stored, never the password itself.
    if (!DataModule1 || !DataModule1->Tableconf) {
        plataforma::Mensagem(this, QStringLiteral("Erro"), QStringLiteral("O cadastro não está aberto."),
                             plataforma::Icone::Erro);
        return;
    }
    // Only SenhaUsuario is given a value; GravarConf leaves the other settings as stored.
    cadastro::AlteracaoConf alteracao;
    alteracao.SenhaUsuario = GerarHashSenha(nova);
    // A failed write was already shown by GravarConf, so the dialog just stays open with the
    // entries intact.
    if (!cadastro::GravarConf(this, alteracao))
        return;
    plataforma::Bip();
    plataforma::Mensagem(this, QStringLiteral("Aviso"), QStringLiteral("Senha alterada!"), plataforma::Icone::Aviso);
    accept();
}

void TFormAlteraSenha::BitBtnCancelarClick() { reject(); }

#include "moc_AlteraSenha.cpp"
