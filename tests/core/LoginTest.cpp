#include "app/Main.h"
#include "core/DataModule.h"
#include "core/Password.h"
#include "core/Senha.h"
#include "platform/Tabela.h"
#include "reading/PomekLer.h"
#include "support/AmbienteTeste.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

using plataforma::Icone;

class Login : public teste::TesteAmbiente {
protected:
    void SetUp() override {
        TesteAmbiente::SetUp();
        DataModule1 = new TDataModule1();
        ASSERT_TRUE(DataModule1->Aberto());
        janela_ = new TFormPassword();
    }
    void TearDown() override {
        delete janela_;
        delete FormMain;
        FormMain = nullptr;
        delete FormPomekLer;
        FormPomekLer = nullptr;
        delete DataModule1;
        DataModule1 = nullptr;
        TesteAmbiente::TearDown();
    }

    static void DefinirSenhaUsuario(const QString& senha) {
        plataforma::TTabela* conf = DataModule1->Tableconf;
        ASSERT_TRUE(conf->Edit());
        conf->FieldByName(QStringLiteral("SenhaUsuario")).DefinirString(GerarHashSenha(senha));
        ASSERT_TRUE(conf->Post()) << conf->UltimoErro().toStdString();
    }

    // Types an entry and presses OK; a refused entry shows its message.
    void Entrar(const QString& texto, bool aceita = true) {
        if (!aceita)
            dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Senha inválida!"));
        janela_->EditPassword->setText(texto);
        janela_->BitBtnOKClick();
    }

    // Shows the dialog through the facade and runs acao while it is open.
    int Mostrar(const std::function<void()>& acao) {
        dialogos_.EsperarModal([&](QDialog* d) {
            EXPECT_EQ(d, janela_);
            acao();
            return janela_->result();
        });
        return plataforma::MostrarModal(janela_);
    }

    static bool ControlesAdministradorVisiveis() {
        const bool delta = !FormPomekLer->SpeedButtonDelta->isHidden();
        EXPECT_EQ(!FormPomekLer->LabelPartidas->isHidden(), delta);
        EXPECT_EQ(!FormPomekLer->EditPartidas->isHidden(), delta);
        return delta;
    }

    TFormPassword* janela_ = nullptr;
};

TEST_F(Login, JanelaEEntradaComEnter) {
    EXPECT_EQ(janela_->windowTitle(), QStringLiteral("Senha"));
    EXPECT_EQ(janela_->LabelPassword->text(), QStringLiteral("Digite a senha de acesso"));
    EXPECT_EQ(janela_->BitBtnOK->text(), QStringLiteral("&OK"));
    EXPECT_EQ(janela_->BitBtnCancelar->text(), QStringLiteral("Cancelar"));
    EXPECT_EQ(janela_->EditPassword->maxLength(), 6);
    EXPECT_EQ(janela_->EditPassword->echoMode(), QLineEdit::Password);

    janela_->EditPassword->setText(QStringLiteral("resto"));
    const int r = Mostrar([&] {
        // Each showing starts empty, with the focus in the entry.
        EXPECT_TRUE(janela_->EditPassword->text().isEmpty());
        EXPECT_EQ(janela_->focusWidget(), janela_->EditPassword);
        janela_->EditPassword->setText(QStringLiteral("zqv7"));
        // The first Enter only moves to OK; the second confirms.
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(janela_->EditPassword, &enter);
        EXPECT_EQ(janela_->focusWidget(), janela_->BitBtnOK);
        EXPECT_TRUE(janela_->isVisible());
        EXPECT_EQ(LoginAceito, 0);
        QKeyEvent enter2(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(janela_->BitBtnOK, &enter2);
        EXPECT_FALSE(janela_->isVisible());
    });
    EXPECT_EQ(r, QDialog::Accepted);
    EXPECT_EQ(LoginAceito, 1);

    // Esc cancels without touching the count.
    TentativasSenha = 2;
    Mostrar([&] {
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(janela_->EditPassword, &esc);
        EXPECT_FALSE(janela_->isVisible());
    });
    EXPECT_EQ(LoginAceito, 0);
    EXPECT_EQ(TentativasSenha, 2);
    EXPECT_TRUE(dialogos_.TextosMensagens().isEmpty());
}

TEST_F(Login, NivelDeCadaEntrada) {
    FormPomekLer = new TFormPomekLer();
    // On a fresh register the stored password is the administrator word: that level wins.
    Entrar(QStringLiteral("zqv7"));
    EXPECT_EQ(LoginAceito, 1);
    EXPECT_EQ(LoginNormal, 0);
    EXPECT_EQ(MenuCriptografiaVisivel, 1);

    DefinirSenhaUsuario(QStringLiteral("abc"));
    LoginAceito = LoginNormal = MenuCriptografiaVisivel = 0;
    AcessoRestrito = 1;   // an administrator entry leaves it as it was
    Entrar(QStringLiteral("ZQV7"));
    EXPECT_EQ(LoginAceito, 1);
    EXPECT_EQ(LoginNormal, 0);
    EXPECT_EQ(MenuCriptografiaVisivel, 1);
    EXPECT_EQ(AcessoRestrito, 1);
    EXPECT_TRUE(ControlesAdministradorVisiveis());

    // The stored password, whatever the case typed: normal level; the export menu stays allowed.
    Entrar(QStringLiteral("AbC"));
    EXPECT_EQ(LoginAceito, 1);
    EXPECT_EQ(LoginNormal, 1);
    EXPECT_EQ(AcessoRestrito, 0);
    EXPECT_EQ(MenuCriptografiaVisivel, 1);
    EXPECT_FALSE(ControlesAdministradorVisiveis());

    // Only A–Z are lowered; the comparison is otherwise exact.
    Entrar(QStringLiteral("abc "), false);
    Entrar(QStringLiteral("ab"), false);
    EXPECT_EQ(TentativasSenha, 2);
    EXPECT_EQ(MinusculasAZ(QStringLiteral("ÁbÇ-XZ")), QStringLiteral("ÁbÇ-xz"));
}

TEST_F(Login, PalavraRestritaDesabilitaOsControlesDeEdicao) {
    FormMain = new TFormMain();
    FormPomekLer = new TFormPomekLer();
    const char* restritos[] = {"MenuDispAlterar", "MenuDispAdicionar", "MenuDispRemover", "MenuEnergias",
                               "MenuMaxDem",      "MenuDemandas",      "MenuMaxUI",       "MenuSincronizar",
                               "MenuReiniciar",   "MenuMemoConfig",    "MenuMemoZerar",   "MenuSenha",
                               "BitBtnZerarTodos", "BitBtnZerarUm",    "BitBtnRelogio",   "PopupAlterar",
                               "PopupRemover",    "PopupZerar"};
    const char* livres[] = {"MenuDispLer", "BitBtnLer", "BitBtnLerEnergia", "PopupLer"};
    // The export settings' command refuses every login but the administrator's: at the
    // read-only level its item is greyed rather than offered to do nothing.
    const char* doAdministrador[] = {"MenuCriptografia"};
    auto objetos = [](const auto& nomes) {
        QList<QObject*> lista;
        for (const char* nome : nomes) {
            // A submenu's entry is its menu action (the menu widget has the same name).
            QObject* o = FormMain->findChild<QAction*>(QLatin1String(nome));
            if (!o)
                o = FormMain->findChild<QWidget*>(QLatin1String(nome));
            EXPECT_NE(o, nullptr) << nome;
            if (o) {
                o->setProperty("enabled", true);
                lista << o;
            }
        }
        return lista;
    };
    const QList<QObject*> desabilitar = objetos(restritos);
    const QList<QObject*> manter = objetos(livres);
    const QList<QObject*> administrador = objetos(doAdministrador);
    ASSERT_EQ(desabilitar.size(), 18);

    // A normal login disables nothing.
    Entrar(QStringLiteral("zqv7"));
    DefinirSenhaUsuario(QStringLiteral("abc"));
    Entrar(QStringLiteral("abc"));
    for (QObject* o : desabilitar) {
        EXPECT_TRUE(o->property("enabled").toBool()) << o->objectName().toStdString();
    }

    Entrar(QStringLiteral("ZqV"));
    EXPECT_EQ(LoginAceito, 1);
    EXPECT_EQ(LoginNormal, 1);
    EXPECT_EQ(AcessoRestrito, 1);
    EXPECT_FALSE(ControlesAdministradorVisiveis());
    for (QObject* o : desabilitar) {
        EXPECT_FALSE(o->property("enabled").toBool()) << o->objectName().toStdString();
    }
    for (QObject* o : manter) {
        EXPECT_TRUE(o->property("enabled").toBool()) << o->objectName().toStdString();
    }
    for (QObject* o : administrador) {
        EXPECT_FALSE(o->property("enabled").toBool()) << o->objectName().toStdString();
    }

    // Without the windows the level is still set, and nothing breaks.
    delete FormMain;
    FormMain = nullptr;
    delete FormPomekLer;
    FormPomekLer = nullptr;
    AcessoRestrito = 0;
    Entrar(QStringLiteral("zqv"));
    EXPECT_EQ(AcessoRestrito, 1);
    Entrar(QStringLiteral("zqv7"));
    EXPECT_EQ(LoginNormal, 0);
}

TEST_F(Login, TentativasContamEntreAsExibicoes) {
    DefinirSenhaUsuario(QStringLiteral("abc"));
    // Two wrong entries, then Cancel.
    Mostrar([&] {
        Entrar(QStringLiteral("x"), false);
        EXPECT_TRUE(janela_->EditPassword->text().isEmpty());
        Entrar(QStringLiteral("y"), false);
        EXPECT_TRUE(janela_->isVisible());
        janela_->BitBtnCancelarClick();
        EXPECT_FALSE(janela_->isVisible());
    });
    EXPECT_EQ(LoginAceito, 0);
    EXPECT_EQ(TentativasSenha, 2);
    EXPECT_EQ(dialogos_.Bips(), 2);
    const auto& m = dialogos_.Mostrados();
    ASSERT_GE(m.size(), 2);
    EXPECT_EQ(m[1].titulo, QStringLiteral("Aviso"));
    EXPECT_EQ(m[1].texto, QStringLiteral("Senha inválida!"));
    EXPECT_EQ(m[1].icone, Icone::Erro);

    // One more wrong entry at the next showing is the third: the dialog closes at once.
    LoginAceito = 1;
    const int r = Mostrar([&] {
        Entrar(QStringLiteral("z"), false);
        EXPECT_FALSE(janela_->isVisible());
    });
    EXPECT_EQ(r, QDialog::Rejected);
    EXPECT_EQ(LoginAceito, 0);
    EXPECT_EQ(TentativasSenha, 0);
    EXPECT_EQ(dialogos_.Bips(), 3);
}

TEST_F(Login, EntradaCertaZeraAContagem) {
    DefinirSenhaUsuario(QStringLiteral("abc"));
    Mostrar([&] {
        Entrar(QStringLiteral("x"), false);
        Entrar(QStringLiteral("y"), false);
        Entrar(QStringLiteral("abc"));
    });
    EXPECT_EQ(LoginAceito, 1);
    EXPECT_EQ(TentativasSenha, 0);
    // Two more failures do not reach the limit.
    Mostrar([&] {
        Entrar(QStringLiteral("x"), false);
        Entrar(QStringLiteral("y"), false);
        EXPECT_TRUE(janela_->isVisible());
        Entrar(QStringLiteral("w"), false);
        EXPECT_FALSE(janela_->isVisible());
    });
    EXPECT_EQ(LoginAceito, 0);
}

TEST_F(Login, PalavrasDeAcessoSemCadastro) {
    // With no register the stored password never matches, while the access words still work.
    delete DataModule1;
    DataModule1 = nullptr;
    Entrar(QString(), false);
    Entrar(QStringLiteral("abc"), false);
    Entrar(QStringLiteral("ZQV"));
    EXPECT_EQ(AcessoRestrito, 1);
    Entrar(QStringLiteral("zqv7"));
    EXPECT_EQ(LoginNormal, 0);
}
