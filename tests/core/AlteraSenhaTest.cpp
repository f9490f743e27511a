/*
 * Checks that the change-password window stores a new password only when it should, and that the
 * login window then agrees. Each test gets a fresh data module, which both windows work on through
 * the global DataModule1. Alterar drives the change window while it is shown modally, Armazenada
 * reads back the stored hash, and Logar tries an entry in the login window. A modal handler or
 * message has to be announced to dialogos_ before the call that brings it up.
 */
#include "core/AlteraSenha.h"
#include "core/DataModule.h"
#include "core/Password.h"
#include "core/Senha.h"
#include "platform/Tabela.h"
#include "support/AmbienteTeste.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>

using plataforma::Icone;

class AlteraSenha : public teste::TesteAmbiente {
protected:
    // The data module is opened before the windows are built. If it does not open, the fatal
    // assertion skips the test body but TearDown still runs; the window pointers are then null,
    // and deleting null does nothing.
    void SetUp() override {
        TesteAmbiente::SetUp();
        DataModule1 = new TDataModule1();
        ASSERT_TRUE(DataModule1->Aberto());
        janela_ = new TFormAlteraSenha();
        login_ = new TFormPassword();
    }
    // Undoes SetUp in reverse. The global is cleared so that it does not point at a deleted module
    // between tests.
    void TearDown() override {
        delete login_;
        delete janela_;
        delete DataModule1;
        DataModule1 = nullptr;
        TesteAmbiente::TearDown();
    }

    // Runs CompletarSenhasEmbutidas before reading the field, so hashes taken before and after an
    // action are compared at the same stage.
    static QString Armazenada() {
        DataModule1->CompletarSenhasEmbutidas();
        return DataModule1->Tableconf->FieldByName(QStringLiteral("SenhaUsuario")).AsString();
    }

    // Shows the window, types both entries and presses OK, expecting a message that contains
    // `mensagem`; true when the window closed.
    bool Alterar(const QString& nova, const QString& confirma, const QString& mensagem) {
        bool fechou = false;
        // Showing the window modally blocks, so typing and pressing OK happen in this handler,
        // which runs once it is open. Outcome and focus are captured here, before the modal call
        // returns.
        dialogos_.EsperarModal([&](QDialog*) {
            dialogos_.EsperarMensagem(plataforma::BotaoOk, mensagem);
            janela_->EditNovaSenha->setText(nova);
            janela_->EditConfirmaNovaSenha->setText(confirma);
            janela_->BitBtnOKClick();
            fechou = !janela_->isVisible();
            focoApos_ = janela_->focusWidget();
            return janela_->result();
        });
        plataforma::MostrarModal(janela_);
        return fechou;
    }

    void Logar(const QString& entrada, bool aceita) {
        if (!aceita)
            dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Senha inválida!"));
        // Reset so that an earlier accepted login cannot pass for this one. An accepted entry
        // announces no message; a refused one must bring up the warning.
        LoginAceito = 0;
        login_->EditPassword->setText(entrada);
        login_->BitBtnOKClick();
        EXPECT_EQ(LoginAceito, aceita ? 1 : 0) << entrada.toStdString();
    }

    TFormAlteraSenha* janela_ = nullptr;
    TFormPassword* login_ = nullptr;
    QWidget* focoApos_ = nullptr;   // focus when Alterar pressed OK
};

TEST_F(AlteraSenha, JanelaETeclaEnter) {
    EXPECT_EQ(janela_->windowTitle(), QStringLiteral("Altera Senha"));
    EXPECT_EQ(janela_->LabelNova->text(), QStringLiteral("Nova senha"));
    EXPECT_EQ(janela_->LabelConfirma->text(), QStringLiteral("Confirma nova senha"));
    EXPECT_EQ(janela_->BitBtnCancelar->text(), QStringLiteral("Cancelar"));
    for (QLineEdit* e : {janela_->EditNovaSenha, janela_->EditConfirmaNovaSenha}) {
        EXPECT_EQ(e->maxLength(), 5);
        EXPECT_EQ(e->echoMode(), QLineEdit::Password);
    }

    // Text left from before must be gone when the window is shown, which the handler checks first.
    janela_->EditNovaSenha->setText(QStringLiteral("velha"));
    dialogos_.EsperarModal([&](QDialog*) {
        EXPECT_TRUE(janela_->EditNovaSenha->text().isEmpty());
        EXPECT_EQ(janela_->focusWidget(), janela_->EditNovaSenha);
        janela_->EditNovaSenha->setText(QStringLiteral("Novo"));
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(janela_->EditNovaSenha, &enter);
        EXPECT_EQ(janela_->focusWidget(), janela_->EditConfirmaNovaSenha);
        EXPECT_TRUE(janela_->isVisible());
        // Differs from the first entry in case and is still accepted; the stored hash then
        // verifies against the lower-case form.
        janela_->EditConfirmaNovaSenha->setText(QStringLiteral("novo"));
        dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Senha alterada!"));
        // The keypad Enter in the second entry acts as OK, while Return in the first one just
        // moved the focus on.
        QKeyEvent enter2(QEvent::KeyPress, Qt::Key_Enter, Qt::KeypadModifier);
        QCoreApplication::sendEvent(janela_->EditConfirmaNovaSenha, &enter2);
        EXPECT_FALSE(janela_->isVisible());
        return janela_->result();
    });
    EXPECT_EQ(plataforma::MostrarModal(janela_), QDialog::Accepted);
    EXPECT_TRUE(VerificarHashSenha(QStringLiteral("novo"), Armazenada()));
    const auto& m = dialogos_.Mostrados().last();
    EXPECT_EQ(m.titulo, QStringLiteral("Aviso"));
    EXPECT_EQ(m.texto, QStringLiteral("Senha alterada!"));
    EXPECT_EQ(m.icone, Icone::Aviso);
    EXPECT_EQ(dialogos_.Bips(), 1);

    // Esc closes and stores nothing.
    const QString antes = Armazenada();
    dialogos_.EsperarModal([&](QDialog*) {
        janela_->EditNovaSenha->setText(QStringLiteral("x"));
        janela_->EditConfirmaNovaSenha->setText(QStringLiteral("x"));
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(janela_->EditConfirmaNovaSenha, &esc);
        EXPECT_FALSE(janela_->isVisible());
        return janela_->result();
    });
    EXPECT_EQ(plataforma::MostrarModal(janela_), QDialog::Rejected);
    EXPECT_EQ(Armazenada(), antes);
}

TEST_F(AlteraSenha, EntradasRecusadas) {
    const QString mismatch = QStringLiteral("As senhas não coincidem! Digite-as novamente.");
    const QString reservada = QStringLiteral("Esta senha não pode ser usada!\n\nEscolha outra.");
    // The third case pairs two different reserved words and expects the mismatch message, so the
    // comparison comes before the reserved-word check. Both ignore case: entries differing just in
    // case count as equal and are then refused as reserved.
    struct Caso {
        const char* nova;
        const char* confirma;
        QString mensagem;
    } casos[] = {
        {"abc", "abd", mismatch},     {"abc", "", mismatch},          {"zqv7", "zqv", mismatch},
        {"ZQV7", "zqv7", reservada},  {"zQv7", "ZqV7", reservada},    {"zqv", "zqv", reservada},
        {"ZQV", "Zqv", reservada},
    };
    const QString antes = Armazenada();
    int bips = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nova + std::string("/") + c.confirma);
        EXPECT_FALSE(Alterar(QString::fromLatin1(c.nova), QString::fromLatin1(c.confirma), c.mensagem));
        const auto& m = dialogos_.Mostrados().last();
        EXPECT_EQ(m.texto, c.mensagem);
        EXPECT_EQ(m.titulo, QStringLiteral("Atenção"));
        EXPECT_EQ(m.icone, Icone::Aviso);
        // The beep count runs on across the cases, so each refusal must add exactly one.
        EXPECT_EQ(dialogos_.Bips(), ++bips);
        EXPECT_TRUE(janela_->EditNovaSenha->text().isEmpty());
        EXPECT_TRUE(janela_->EditConfirmaNovaSenha->text().isEmpty());
        EXPECT_EQ(focoApos_, janela_->EditNovaSenha);
        EXPECT_EQ(Armazenada(), antes);
    }
}

TEST_F(AlteraSenha, CaixaDiferenteEAceitaEOLoginAceitaEmQualquerCaixa) {
        EXPECT_TRUE(Alterar(QStringLiteral("AbC"), QStringLiteral("abc"), QStringLiteral("Senha alterada!")));
    Logar(QStringLiteral("ABC"), true);
    EXPECT_EQ(LoginNormal, 1);
    EXPECT_EQ(AcessoRestrito, 0);
    Logar(QStringLiteral("abd"), false);
    // The access words keep their levels after the change.
    Logar(QStringLiteral("zqv7"), true);
    EXPECT_EQ(LoginNormal, 0);
}

TEST_F(AlteraSenha, SenhaVaziaPermiteEntradaVazia) {
    Logar(QString(), false);
        EXPECT_TRUE(Alterar(QString(), QString(), QStringLiteral("Senha alterada!")));
    // Set beforehand so that the 0 expected below has to come from the login itself.
    AcessoRestrito = 1;
    Logar(QString(), true);
    EXPECT_EQ(LoginNormal, 1);
    EXPECT_EQ(AcessoRestrito, 0);
    Logar(QStringLiteral("abc"), false);
}

TEST_F(AlteraSenha, BancoNuncaGuardaASenhaLegivel) {
    // Five characters, the most that the entries accept; a longer text would be cut and the hash
    // check would fail.
    const QString senha = QStringLiteral("qwxyz");
        ASSERT_TRUE(Alterar(senha, senha, QStringLiteral("Senha alterada!")));
    const QString primeira = Armazenada();
    EXPECT_TRUE(primeira.startsWith(QStringLiteral("pbkdf2-sha256$")));
    EXPECT_TRUE(VerificarHashSenha(senha, primeira));
    // The same password again gets a fresh salt.
        ASSERT_TRUE(Alterar(senha, senha, QStringLiteral("Senha alterada!")));
    EXPECT_NE(Armazenada(), primeira);

    // Neither the password nor any byte-wise mask of it is anywhere in the database files.
    QByteArray bytes;
    const QDir tabelas(Caminho(QStringLiteral("Tabelas")));
    for (const QString& nome : tabelas.entryList(QDir::Files)) {
        QFile f(tabelas.filePath(nome));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        bytes += f.readAll();
    }
    // Searching an empty buffer would find nothing and prove nothing, hence the fatal check.
    ASSERT_FALSE(bytes.isEmpty());
    const QByteArray claro = senha.toLatin1();
    // Mask 0 looks for the plain text itself. The others try each single-byte XOR and shift,
    // wrapping at 256: with mask 1, q (0x71) becomes 0x70 by XOR and 0x72 by addition.
    for (int mascara = 0; mascara < 256; ++mascara) {
        QByteArray xorada = claro, somada = claro;
        for (qsizetype i = 0; i < claro.size(); ++i) {
            xorada[i] = char(uint8_t(claro[i]) ^ mascara);
            somada[i] = char(uint8_t(claro[i]) + mascara);
        }
        EXPECT_FALSE(bytes.contains(xorada)) << "máscara xor " << mascara;
        EXPECT_FALSE(bytes.contains(somada)) << "deslocamento " << mascara;
    }
}

TEST_F(AlteraSenha, FalhaAoGravarMostraOErroEMantemASenha) {
    const QString antes = Armazenada();
    {
        // Uses the data module's own connection by name; false means it is not opened here. The
        // trigger aborts updates of conf with a text that the error message must then contain. The
        // block ends the query before the window writes.
        QSqlQuery q(QSqlDatabase::database(DataModule1->NomeConexao(), false));
        ASSERT_TRUE(q.exec(QStringLiteral(
            "CREATE TRIGGER somente_leitura BEFORE UPDATE ON conf BEGIN SELECT RAISE(ABORT, 'conf protegida'); END")));
    }
        EXPECT_FALSE(Alterar(QStringLiteral("abc"), QStringLiteral("abc"), QStringLiteral("conf protegida")));
    EXPECT_EQ(dialogos_.Mostrados().last().icone, Icone::Erro);
    EXPECT_EQ(dialogos_.Bips(), 0);
    // The failed write must not leave the table in edit mode, and the old password stays in force.
    EXPECT_EQ(DataModule1->Tableconf->Estado(), plataforma::EstadoTabela::Navegacao);
    EXPECT_EQ(Armazenada(), antes);
    Logar(QStringLiteral("abc"), false);
}
