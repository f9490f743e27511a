/*
 * Starts and closes the program's main window inside a prepared folder and checks what that leaves
 * in the registry, the conf table, the global state and the visible controls. A test first
 * arranges the folder or the registry, then creates the windows, queues an answer for the login
 * dialog and runs the start-up timer's handler by hand. The queue comes before the handler because
 * the dialog opens inside it. A hook counts the times the program asks to end, so a test can go on
 * and read the stored values afterwards. Tests with several starts destroy the windows and reset
 * the state between them, while registry and database carry over.
 */
#include "app/CamposCanaisMM.h"
#include "app/Inicio.h"
#include "app/Main.h"
#include "core/Cfg.h"
#include "core/DataModule.h"
#include "core/DispositivoAtual.h"
#include "core/Exportacao.h"
#include "core/Password.h"
#include "core/Requisicoes.h"
#include "core/Senha.h"
#include "platform/Estado.h"
#include "platform/Registro.h"
#include "platform/Tabela.h"
#include "support/DispositivoTeste.h"
#include "support/AmbienteTeste.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <QTimer>

#include <functional>
#include <string_view>

namespace {
// Ends in a backslash because the tests append the subkey name to it; kFabricante is already a
// whole key.
const QString kEdicao = QStringLiteral("Software\\Ulvar\\XelorreadDOREZ\\");
const QString kFabricante = QStringLiteral("Software\\VESK\\FendroTCP\\Criptografia");

// Gives a missing key and a missing value different marker texts, so neither can pass for a value
// stored as empty. The key is opened without creating it: a check made before the login must not
// bring the maker key into being.
QString LerRegistro(const QString& chave, const QString& valor) {
    plataforma::Registro r;
    if (!r.OpenKey(chave, false))
        return QStringLiteral("<sem chave>");
    return r.ValueExists(valor) ? r.ReadString(valor) : QStringLiteral("<sem valor>");
}
} // namespace

// The fixture derives from the environment one and adds the end counter, the scripted login and a
// reader for conf. Creating the windows is left to each test, because several must change the
// folder or the registry first.
class Inicio : public teste::TesteAmbiente {
protected:
    void SetUp() override {
        TesteAmbiente::SetUp();
        DefinirGanchoEncerramento([this] { ++encerramentos_; });
    }
    void TearDown() override {
        // The windows go while the hook is still set, and the hook is cleared next because its
        // lambda holds a pointer to this fixture.
        DestruirInstancias();
        DefinirGanchoEncerramento({});
        TesteAmbiente::TearDown();
    }
    // The start-up timer with a login answered by `nivel` ("" = cancelled).
    void IniciarComLogin(bool aceito, bool administrador = false) {
        // Stands in for the password window by setting the login globals directly; no word is
        // typed or checked. With (true, true) they become LoginAceito 1, LoginNormal 0 and
        // MenuCriptografiaVisivel 1. The flags are captured by copy.
        dialogos_.EsperarModal([=](QDialog*) {
            LoginAceito = aceito ? 1 : 0;
            LoginNormal = administrador ? 0 : 1;
            MenuCriptografiaVisivel = administrador ? 1 : 0;
            return int(aceito ? QDialog::Accepted : QDialog::Rejected);
        });
        FormMain->show();
        EXPECT_TRUE(FormMain->Timer1->isActive());
        // Called directly once the timer is known to be running, so the start-up does not wait for
        // its interval.
        FormMain->Timer1Timer();
    }
    // Goes to the first row before reading, so the result does not depend on where the program
    // left the cursor. Numbers come back as text, hence comparisons such as "170".
    QString ConfTexto(const char* campo) {
        DataModule1->Tableconf->First();
        return DataModule1->Tableconf->FieldByName(QString::fromLatin1(campo)).AsString();
    }
    int encerramentos_ = 0;
};

TEST_F(Inicio, SemPastaResAvisaEContinua) {
    // Removed before the windows are created, since the warning is expected during their creation.
    QDir(Caminho(QStringLiteral("res"))).removeRecursively();
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("res/ulvar1.bmp"));
    CriarInstancias();
    ASSERT_NE(FormMain, nullptr);
    // The rest of the creation ran: caption, channel panel, register.
    EXPECT_EQ(FormMain->windowTitle(), QStringLiteral("Xelorread TCP/IP v1.99 "));
    EXPECT_NE(CamposCanaisMM[50], nullptr);
    EXPECT_TRUE(DataModule1->Aberto());
}

TEST_F(Inicio, PrimeiraExecucaoGravaPadroesEMarcaConf) {
    CriarInstancias();
    const QString padrao = QDir::current().filePath(QStringLiteral("Arquivos Exportados"));
    EXPECT_EQ(LerRegistro(kEdicao + QStringLiteral("VersaoSoftware"), QStringLiteral("VersaoDoSoftware")),
              QStringLiteral("1.99"));
    EXPECT_EQ(LerRegistro(kEdicao + QStringLiteral("Criptografia"), QStringLiteral("diretorioSalvar")), padrao);
    EXPECT_EQ(LerRegistro(kEdicao + QStringLiteral("Criptografia"), QStringLiteral("Criptografar")), QStringLiteral("1"));
    EXPECT_TRUE(QFileInfo(padrao).isDir());
    EXPECT_EQ(DiretorioExportacao, padrao);
    EXPECT_EQ(CriptografarExportacao, 1);
    // The maker key does not exist until a login is accepted; creating the windows writes only the
    // edition's keys. The same value is read again after the login below.
    EXPECT_EQ(LerRegistro(kFabricante, QStringLiteral("diretorioSalvar")), QStringLiteral("<sem chave>"));

    IniciarComLogin(true);
    EXPECT_EQ(LerRegistro(kFabricante, QStringLiteral("diretorioSalvar")), padrao);
    EXPECT_EQ(LerRegistro(kFabricante, QStringLiteral("Criptografar")), QStringLiteral("1"));
    EXPECT_EQ(ConfTexto("FirstTime"), QStringLiteral("170"));
    EXPECT_EQ(ConfTexto("UltimoIPSelecionado"), QStringLiteral("0"));
    EXPECT_EQ(SemReordenar, 85);
    EXPECT_EQ(encerramentos_, 0);

    // Empty register: the list, its group box and the read buttons stay hidden.
    EXPECT_FALSE(FormMain->GroupBoxSistema->isVisibleTo(FormMain));
    // isVisibleTo tells whether the control would show if the main window were shown, so it tests
    // the hidden flags and not the state of the screen.
    EXPECT_FALSE(FormMain->DBGridCadastro->isVisibleTo(FormMain));
    EXPECT_FALSE(FormMain->BitBtnLer->isVisibleTo(FormMain));
    EXPECT_FALSE(FormMain->BitBtnLerMM->isVisibleTo(FormMain));
    EXPECT_FALSE(FormMain->BitBtnRelogio->isVisibleTo(FormMain));   // no device, no clock
    EXPECT_FALSE(FormMain->MenuCriptografia->isVisible());   // not an administrator
    EXPECT_TRUE(FormMain->MenuDisp->isEnabled());
    EXPECT_FALSE(FormMain->ImageLogo1->isVisibleTo(FormMain));
    EXPECT_TRUE(FormMain->ImageLogo2->isVisibleTo(FormMain));
    EXPECT_TRUE(FormMain->windowTitle().endsWith(QStringLiteral("v1.99 ")));
}

// While the login dialog is open no menu of the main window can be used: the command menus
// are grey and the model-specific ones are not shown.
TEST_F(Inicio, AntesDoLoginNenhumMenuUtilizavel) {
    CriarInstancias();
    QStringList utilizaveis;
    // The menus are inspected inside the callback, the moment when the login dialog is open. The
    // names are collected there and compared after the handler returns.
    dialogos_.EsperarModal([&](QDialog*) {
        for (QAction* a : FormMain->menuBar()->actions())
            if (a->isVisible() && a->isEnabled() && !a->isSeparator())
                utilizaveis << a->objectName();
        return int(QDialog::Rejected);
    });
    FormMain->show();
    FormMain->Timer1Timer();
    EXPECT_EQ(utilizaveis, QStringList());
    EXPECT_EQ(encerramentos_, 1);   // the cancelled login ends the program
}

TEST_F(Inicio, PastaDoFabricanteSoValeComConfInicializada) {
    const QString outra = Caminho(QStringLiteral("outra"));
    QDir().mkpath(outra);
    {
        // Both folders are set before the windows exist, because the edition folder is read at
        // their creation and the maker folder only matters at the login.
        plataforma::Registro r;
        r.OpenKey(kFabricante, true);
        r.WriteString(QStringLiteral("diretorioSalvar"), outra);
        r.CloseKey();
        r.OpenKey(kEdicao + QStringLiteral("Criptografia"), true);
        r.WriteString(QStringLiteral("diretorioSalvar"), Caminho(QStringLiteral("edicao")));
        r.CloseKey();
    }
    // First run (FirstTime not 170): the maker folder is overwritten with the default and the
    // edition folder stays in force.
    CriarInstancias();
    IniciarComLogin(true, true);
    EXPECT_EQ(DiretorioExportacao, Caminho(QStringLiteral("edicao")));
    EXPECT_EQ(LerRegistro(kFabricante, QStringLiteral("diretorioSalvar")),
              QDir::current().filePath(QStringLiteral("Arquivos Exportados")));
    EXPECT_TRUE(FormMain->MenuCriptografia->isVisible());   // administrator
    DestruirInstancias();

    // Second run, conf initialised: the maker folder wins after the login.
    {
        // Written again because the first run replaced it with the default folder. FirstTime is
        // now 170, so this time the login reads the value instead of overwriting it.
        plataforma::Registro r;
        r.OpenKey(kFabricante, true);
        r.WriteString(QStringLiteral("diretorioSalvar"), outra);
        r.CloseKey();
    }
    // Clears the globals left by the first run; the registry and conf stay, and they are what the
    // second run depends on.
    plataforma::ResetarEstado();
    CriarInstancias();
    EXPECT_EQ(DiretorioExportacao, Caminho(QStringLiteral("edicao")));
    IniciarComLogin(true);
    EXPECT_EQ(DiretorioExportacao, outra);
}

TEST_F(Inicio, LoginRecusadoEncerraSemApagarOUltimoDispositivo) {
    CriarInstancias();
    DataModule1->Tableconf->First();
    DataModule1->Tableconf->Edit();
    // Marks conf as initialised. An accepted first start stores "0" as the last device, as the
    // first-run test shows, so the address kept here belongs to an ordinary later start.
    DataModule1->Tableconf->FieldByName(QStringLiteral("FirstTime")).DefinirInteiro(170);
    DataModule1->Tableconf->FieldByName(QStringLiteral("UltimoIPSelecionado")).DefinirString(QStringLiteral("127.0.0.5"));
    ASSERT_TRUE(DataModule1->Tableconf->Post());
    IniciarComLogin(false);
    EXPECT_EQ(encerramentos_, 1);
    EXPECT_EQ(ConfTexto("UltimoIPSelecionado"), QStringLiteral("127.0.0.5"));
}

TEST_F(Inicio, PainelDeCanaisNasPosicoesDaGrade) {
    CriarInstancias();
    // Slots fill five columns, 82 pixels apart, and then the next row, 21 pixels down. Slot 50 is
    // column 4 of row 9, counting from 0: x = 10 + 4 * 82 = 338 and y = 2 + 9 * 21 = 191.
    struct { int slot, x, y; } casos[] = {{1, 10, 2}, {5, 338, 2}, {6, 10, 23}, {50, 338, 191}};
    for (const auto& c : casos) {
        // One array holds both controls: the edit of a slot at its own index, 1 to 50, and its
        // label 51 further on, 52 to 101. Indexes 0 and 51 stay null.
        QWidget* rotulo = CamposCanaisMM[51 + c.slot];
        QWidget* edit = CamposCanaisMM[c.slot];
        ASSERT_NE(rotulo, nullptr);
        EXPECT_EQ(static_cast<QLabel*>(rotulo)->text(), QString::number(c.slot));
        EXPECT_EQ(rotulo->pos(), QPoint(c.x, c.y)) << c.slot;
        EXPECT_EQ(edit->geometry(), QRect(c.x + 15, c.y - 2, 65, 20)) << c.slot;
        EXPECT_FALSE(edit->isEnabled());
    }
    EXPECT_EQ(CamposCanaisMM[0], nullptr);
    EXPECT_EQ(CamposCanaisMM[51], nullptr);

    NomesCanaisMM[3] = {QStringLiteral("EA+"), QStringLiteral("Energia ativa")};
    // A channel with an empty short name gets no tooltip, even though its description is filled
    // in.
    NomesCanaisMM[4] = {QString(), QStringLiteral("sem nome")};
    PreencherCamposCanaisMM(FormMain);
    EXPECT_EQ(static_cast<QLineEdit*>(CamposCanaisMM[3])->text(), QStringLiteral("EA+"));
    EXPECT_EQ(CamposCanaisMM[51 + 3]->toolTip(), QStringLiteral("Energia ativa"));
    EXPECT_TRUE(CamposCanaisMM[51 + 4]->toolTip().isEmpty());
    // Shows slots 1 to 10, so 10 and 11 are the two sides of the limit; label and edit are hidden
    // together.
    ExibirCamposCanaisMM(FormMain, 10);
    EXPECT_TRUE(CamposCanaisMM[10]->isVisibleTo(FormMain->ScrollBoxMMConteudo));
    EXPECT_FALSE(CamposCanaisMM[11]->isVisibleTo(FormMain->ScrollBoxMMConteudo));
    EXPECT_FALSE(CamposCanaisMM[51 + 11]->isVisibleTo(FormMain->ScrollBoxMMConteudo));
    // Hiding the whole panel and showing it again must not clear the names filled in above.
    ExibirCamposCanaisMM(FormMain, 0);
    ExibirCamposCanaisMM(FormMain, 50);
    EXPECT_EQ(static_cast<QLineEdit*>(CamposCanaisMM[3])->text(), QStringLiteral("EA+"));   // texts kept
}

TEST_F(Inicio, FecharGuardaOUltimoIPEEncerra) {
    CriarInstancias();
    IniciarComLogin(true);
    // Changed after the login, so the value found in conf can only have been stored by the
    // closing.
    teste::Atual()->IP = QStringLiteral("127.0.0.7");
    FormMain->MenuDispSair->trigger();
    EXPECT_EQ(encerramentos_, 1);
    EXPECT_EQ(ConfTexto("UltimoIPSelecionado"), QStringLiteral("127.0.0.7"));
}

// Starts in one folder, each as the program makes it (windows, register, then the word typed in
// the password window): a stored word costs a hash at start-up only when it is missing or no
// login could check it; the built-in words enter on a first start and on later ones.
TEST_F(Inicio, PartidaSoCalculaHashQuandoFaltaPalavraEAsPalavrasEmbutidasEntram) {
    const QString banco = Caminho(QStringLiteral("Tabelas/FendroTCP.sqlite"));
    const auto alterarConf = [&](const QString& sql) {
        {
            // A named connection of its own, apart from the program's. The inner block destroys
            // the query and the database object before removeDatabase, which Qt requires to be
            // called with no open query or handle on that connection.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("alteracao"));
            db.setDatabaseName(banco);
            ASSERT_TRUE(db.open());
            QSqlQuery q(db);
            ASSERT_TRUE(q.exec(sql)) << q.lastError().text().toStdString();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("alteracao"));
    };
    struct Partida {
        const char* descricao;
        std::function<void()> antes;   // what happens to the folder before the start
        int hashesNaPartida;
        const char* palavra;           // nullptr: the login is cancelled
        bool administrador;
    };
    // The order matters: the starts share one folder and each inherits what the one before stored.
    // The cancelled first start still stores its three hashes, so the second needs none; deleting
    // the database brings back all three, and spoiling one stored word costs just one.
    const Partida partidas[] = {
        {"pasta nova, login cancelado", {}, 3, nullptr, false},
        {"segunda partida sem login completo", {}, 0, "zqv7", true},
        {"partida depois do primeiro login", {}, 0, "zqv", false},
        {"cadastro apagado", [&] { ASSERT_TRUE(QFile::remove(banco)); }, 3, "zqv", false},
        {"palavra restrita ilegível",
         [&] { alterarConf(QStringLiteral("UPDATE conf SET SenhaRestrita = 'zqv'")); }, 1, "zqv", false},
        {"primeira partida marcada de novo",
         [&] { alterarConf(QStringLiteral("UPDATE conf SET FirstTime = 0")); }, 0, "zqv7", true},
    };
    for (const Partida& p : partidas) {
        SCOPED_TRACE(p.descricao);
        if (p.antes)
            p.antes();
        // The counters only grow, so both are read just before the windows are created and later
        // compared by difference.
        const int antes = DerivacoesHashSenha();
        const int antesNaPrincipal = DerivacoesHashSenhaNaThreadPrincipal();
        CriarInstancias();
        // The first window never waits for a derivation: a first start's run beside it.
        EXPECT_EQ(DerivacoesHashSenhaNaThreadPrincipal(), antesNaPrincipal);

        // Here the real password window is used, unlike in IniciarComLogin: the word is typed and
        // its own buttons set the login globals and the result.
        dialogos_.EsperarModal([&](QDialog* d) {
            EXPECT_EQ(d, static_cast<TFormPassword*>(FormPassword));
            if (p.palavra) {
                FormPassword->EditPassword->setText(QString::fromLatin1(p.palavra));
                FormPassword->BitBtnOKClick();
            } else {
                FormPassword->BitBtnCancelarClick();
            }
            return FormPassword->result();
        });
        FormMain->show();
        FormMain->Timer1Timer();
        EXPECT_EQ(LoginAceito, p.palavra ? 1 : 0);
        if (p.palavra) {
            EXPECT_EQ(LoginNormal, p.administrador ? 0 : 1);
            EXPECT_EQ(AcessoRestrito, p.administrador ? 0 : 1);
            EXPECT_EQ(ConfTexto("FirstTime"), QStringLiteral("170"));
        }
        DestruirInstancias();
        // Counted once the start is over (its own derivations are then done and stored, the
        // login cancelled or not); the login adds one check per word it tried.
        const int verificacoes = !p.palavra ? 0 : std::string_view(p.palavra) == "zqv7" ? 1 : 2;
        // The word "zqv7" costs one check and "zqv" two. With the spoiled word and "zqv", three
        // derivations in all minus two checks leave the one expected of the start.
        EXPECT_EQ(DerivacoesHashSenha() - antes - verificacoes, p.hashesNaPartida);
        plataforma::ResetarEstado();
    }
}
