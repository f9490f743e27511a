/*
 * Drives the export settings window through its own button handlers and checks where a choice ends
 * up: the registry, the globals DiretorioExportacao, CriptografarExportacao and
 * ExportacaoCancelada, and the modal result. Most tests prepare the registry or globals, then call
 * Mostrar, which opens the window modally and runs the test's steps while it is open.
 * GravarRegistro and LerRegistro reach the key without the window, so a fault in its loading or
 * saving cannot hide itself. A reply to a dialog has to be queued in dialogos_ before the click
 * that raises that dialog.
 */
#include "core/Exportacao.h"
#include "core/SistemaCriptografia.h"
#include "platform/Registro.h"
#include "support/AmbienteTeste.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using plataforma::Icone;

// One window serves a whole test and may be shown several times, so text and choices left by one
// showing are still in the controls when the next begins.
class SistemaCriptografia : public teste::TesteAmbiente {
protected:
    void SetUp() override {
        TesteAmbiente::SetUp();
        janela_ = new TFormSistemaCriptografia();
    }
    void TearDown() override {
        // Teardown mirrors SetUp: the window goes first, while the environment it was built in
        // still exists.
        delete janela_;
        TesteAmbiente::TearDown();
    }

    // Shows the window and runs acao while it is open; true when the window closed.
    bool Mostrar(const std::function<void()>& acao, int* resultado = nullptr) {
        // Stays false if the callback below never runs, so a window that failed to open also fails
        // the tests that expect it closed.
        bool fechou = false;
        // Queued before MostrarModal, which does not return until the window is done; the steps
        // therefore have to run from inside that call.
        dialogos_.EsperarModal([&](QDialog*) {
            acao();
            // Read straight after the steps: a handler that refused leaves the window visible,
            // which gives false here.
            fechou = !janela_->isVisible();
            return janela_->result();
        });
        const int r = plataforma::MostrarModal(janela_);
        if (resultado)
            *resultado = r;
        return fechou;
    }

    // The ASSERT leaves only this helper, not the calling test, which would go on with the key
    // unwritten.
    static void GravarRegistro(int criptografar, const QString& pasta) {
        plataforma::Registro reg;
        ASSERT_TRUE(reg.OpenKey(QString::fromLatin1(kChaveCriptografia), true));
        reg.WriteInteger(QStringLiteral("Criptografar"), criptografar);
        reg.WriteString(QStringLiteral("diretorioSalvar"), pasta);
        reg.CloseKey();
    }

    // Values of the key as "Criptografar|diretorioSalvar" ("" for a missing value).
    static QString LerRegistro() {
        // A key that does not exist and a key holding neither value both read as "|", so that
        // result means nothing was saved.
        plataforma::Registro reg;
        if (!reg.OpenKey(QString::fromLatin1(kChaveCriptografia), false))
            return QStringLiteral("|");
        // The existence check keeps a missing number apart from a stored 0: "|/x" against "0|/x".
        const QString c = reg.ValueExists(QStringLiteral("Criptografar"))
                              ? QString::number(reg.ReadInteger(QStringLiteral("Criptografar")))
                              : QString();
        return c + QLatin1Char('|') + reg.ReadString(QStringLiteral("diretorioSalvar"));
    }

    QString NovaPasta(const QString& nome) {
        QDir().mkpath(Caminho(nome));
        return Caminho(nome);
    }

    TFormSistemaCriptografia* janela_ = nullptr;
};

// The window is never shown here, so these texts must already be in place once it is constructed.
// The double spaces around the group titles are part of the expected text.
TEST_F(SistemaCriptografia, Controles) {
    EXPECT_EQ(janela_->windowTitle(), QStringLiteral("Arquivos exportados"));
    EXPECT_EQ(janela_->RadioGroup1->title(), QStringLiteral("  Formatos para exportação de arquivos do Prodist  "));
    EXPECT_EQ(janela_->RadioButtonCriptografa->text(), QStringLiteral("Arquivo Criptografado (.zdq)"));
    EXPECT_EQ(janela_->RadioButtonDescriptografado->text(), QStringLiteral("Arquivo Descriptografado (txt ou csv)"));
    EXPECT_EQ(janela_->Label1->text(),
              QStringLiteral("  Diretório dos arquivos exportados (XMLs salvos automaticamente)  "));
    EXPECT_EQ(janela_->Button1->text(), QStringLiteral("..."));
    EXPECT_EQ(janela_->btnSalvar->text(), QStringLiteral("Salvar"));
    EXPECT_EQ(janela_->btnCancelar->text(), QStringLiteral("Cancelar"));
}

TEST_F(SistemaCriptografia, AoMostrarLeORegistroQuandoHaValores) {
    // Nothing stored yet: the field keeps its text and scrambling stays chosen.
    janela_->EditPasta->setText(QStringLiteral("digitado"));
    // Starts from the opposite choice and a set cancel flag, so the values found inside prove that
    // showing the window changed both.
    janela_->RadioButtonDescriptografado->setChecked(true);
    ExportacaoCancelada = 1;
    Mostrar([&] {
        EXPECT_EQ(ExportacaoCancelada, 0);
        EXPECT_EQ(janela_->EditPasta->text(), QStringLiteral("digitado"));
        EXPECT_TRUE(janela_->RadioButtonCriptografa->isChecked());
        // Closes the window only because the field holds text; with an empty field Cancelar
        // refuses.
        janela_->btnCancelarClick();
    });

    // Written while the window is closed: the same object has to read the key again at each
    // showing, not just when constructed.
    GravarRegistro(0, QStringLiteral("/pasta/salva"));
    Mostrar([&] {
        EXPECT_EQ(janela_->EditPasta->text(), QStringLiteral("/pasta/salva"));
        EXPECT_TRUE(janela_->RadioButtonDescriptografado->isChecked());
        janela_->btnCancelarClick();
    });
    // Any non-zero number means on.
    GravarRegistro(7, QStringLiteral("/outra"));
    // The previous showing left RadioButtonDescriptografado checked, so the choice found here
    // comes from the stored 7.
    Mostrar([&] {
        EXPECT_EQ(janela_->EditPasta->text(), QStringLiteral("/outra"));
        EXPECT_TRUE(janela_->RadioButtonCriptografa->isChecked());
        janela_->btnCancelarClick();
    });
}

TEST_F(SistemaCriptografia, EscolhaCanceladaEsvaziaOCampoESalvarRecusa) {
    const QString pasta = NovaPasta(QStringLiteral("escolhida"));
    DiretorioExportacao = QStringLiteral("/anterior");
    const bool fechou = Mostrar([&] {
        dialogos_.EsperarPasta(pasta);
        janela_->Button1Click();
        EXPECT_EQ(janela_->EditPasta->text(), pasta);
        // An empty path stands for a folder picker that was cancelled; the folder chosen just
        // before is lost from the field.
        dialogos_.EsperarPasta(QString());
        janela_->Button1Click();
        EXPECT_TRUE(janela_->EditPasta->text().isEmpty());
        dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Endereço vazio, por favor, escolha um diretório"));
        janela_->btnSalvarClick();
        // Cancelar refuses too while the field is empty.
        dialogos_.EsperarMensagem(plataforma::BotaoOk,
                                  QStringLiteral("Endereço vazio, por favor, escolha um diretório e salve"));
        janela_->btnCancelarClick();
        EXPECT_TRUE(janela_->isVisible());
        // Without text in the field the window could not be closed by either button, so the folder
        // is put back before cancelling.
        janela_->EditPasta->setText(pasta);
        janela_->btnCancelarClick();
    });
    EXPECT_TRUE(fechou);
    // The list holds every dialog in order: the window itself is 0, the two folder pickers are 1
    // and 2, so the two messages are 3 and 4.
    const auto m = dialogos_.Mostrados();
    // Compared in full because this text is also the beginning of the message Cancelar shows; a
    // partial match could not tell them apart.
    EXPECT_EQ(m[3].texto, QStringLiteral("Endereço vazio, por favor, escolha um diretório"));
    EXPECT_EQ(m[3].titulo, QStringLiteral("Atenção"));
    EXPECT_EQ(m[4].texto, QStringLiteral("Endereço vazio, por favor, escolha um diretório e salve"));
    // Cancelled: nothing stored.
    EXPECT_EQ(ExportacaoCancelada, 1);
    EXPECT_EQ(DiretorioExportacao, QStringLiteral("/anterior"));
    EXPECT_EQ(LerRegistro(), QStringLiteral("|"));
}

TEST_F(SistemaCriptografia, PastaInvalidaNaoMudaNada) {
    // Opening for writing creates an empty regular file, which no folder can be made beneath.
    QFile arquivo(Caminho(QStringLiteral("arquivo")));
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.close();
    const QString anterior = NovaPasta(QStringLiteral("anterior"));
    // The registry and both globals start with known values that differ from what each case types
    // and chooses, so a partial save would show in the checks below.
    GravarRegistro(1, anterior);
    DiretorioExportacao = anterior;
    CriptografarExportacao = 1;
    struct Caso {
        QString pasta;
        int resposta;        // to the offer to create the folder
        const char* falha;   // the message after it; nullptr: none
    };
    const Caso casos[] = {
        // Below a file: it cannot be created.
        {Caminho(QStringLiteral("arquivo/sub")), plataforma::BotaoSim, "Não foi possível criar a pasta"},
        // The operator does not want it created.
        {Caminho(QStringLiteral("nao/existe")), plataforma::BotaoNao, nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.pasta.toStdString());
        const bool fechou = Mostrar([&] {
            // Set inside the showing, because opening the window reloads the stored folder and
            // choice over anything set earlier.
            janela_->EditPasta->setText(c.pasta);
            janela_->RadioButtonDescriptografado->setChecked(true);
            // The offer comes first and the failure message only after a "Sim", so they are queued
            // in that order.
            dialogos_.EsperarMensagem(c.resposta, QStringLiteral("Deseja criá-la?"));
            if (c.falha)
                dialogos_.EsperarMensagem(plataforma::BotaoOk, QString::fromUtf8(c.falha));
            janela_->btnSalvarClick();
            // A save that fails or is declined keeps the window open for another try; cancelling
            // then works since the field is not empty.
            EXPECT_TRUE(janela_->isVisible());
            janela_->btnCancelarClick();
        });
        EXPECT_TRUE(fechou);
        if (c.falha)
            EXPECT_EQ(dialogos_.Mostrados().last().icone, Icone::Erro);
        EXPECT_FALSE(QFileInfo::exists(c.pasta));
        EXPECT_EQ(DiretorioExportacao, anterior);
        EXPECT_EQ(CriptografarExportacao, 1);
        // Saving would have written 0 for the chosen format, so the 1 shows the format was kept as
        // well as the folder.
        EXPECT_EQ(LerRegistro(), QStringLiteral("1|") + anterior);
        LimparEntreCasos();
    }
}

// A folder typed that does not exist yet is created when the operator agrees, and both the
// program's key and the maker's key, which other windows read, get it.
TEST_F(SistemaCriptografia, PastaNovaCriadaEGravadaNasDuasChaves) {
    // Neither "nova" nor "exportados" exists yet, so the parent has to be created along with the
    // folder.
    const QString pasta = Caminho(QStringLiteral("nova/exportados"));
    const bool fechou = Mostrar([&] {
        janela_->EditPasta->setText(pasta);
        janela_->RadioButtonDescriptografado->setChecked(true);
        dialogos_.EsperarMensagem(plataforma::BotaoSim, QStringLiteral("Deseja criá-la?"));
        janela_->btnSalvarClick();
    });
    EXPECT_TRUE(fechou);
    // The offer is the only message: a successful creation and save are not announced.
    ASSERT_EQ(dialogos_.TextosMensagens().size(), 1);
    EXPECT_EQ(dialogos_.Mostrados().last().icone, Icone::Pergunta);
    EXPECT_TRUE(QFileInfo(pasta).isDir());
    EXPECT_EQ(DiretorioExportacao, pasta);
    EXPECT_EQ(LerRegistro(), QStringLiteral("0|") + pasta);
    plataforma::Registro fabricante;
    ASSERT_TRUE(fabricante.OpenKey(kChaveFabricante, false));
    EXPECT_EQ(fabricante.ReadString(QStringLiteral("diretorioSalvar")), pasta);
    EXPECT_FALSE(fabricante.ReadBool(QStringLiteral("Criptografar")));
}

TEST_F(SistemaCriptografia, SalvarGravaARegistroENaoTocaNoTestTxt) {
    const QString pasta = NovaPasta(QStringLiteral("saida"));
    // The operator's own file, under a name a write check of the folder might use; such a check
    // would overwrite or remove it.
    QFile meu(Caminho(QStringLiteral("saida/test.txt")));
    ASSERT_TRUE(meu.open(QIODevice::WriteOnly));
    meu.write("do operador");
    meu.close();

    // Neither Accepted (1) nor Rejected (0), so a result that was never filled in cannot pass.
    int resultado = -1;
    bool fechou = Mostrar(
        [&] {
            janela_->EditPasta->setText(pasta);
            janela_->RadioButtonDescriptografado->setChecked(true);
            // No message is queued because the folder already exists, so there is nothing to
            // offer.
            janela_->btnSalvarClick();
        },
        &resultado);
    EXPECT_TRUE(fechou);
    EXPECT_EQ(resultado, QDialog::Accepted);
    EXPECT_EQ(ExportacaoCancelada, 0);
    EXPECT_EQ(DiretorioExportacao, pasta);
    EXPECT_EQ(CriptografarExportacao, 0);
    EXPECT_EQ(LerRegistro(), QStringLiteral("0|") + pasta);
    ASSERT_TRUE(meu.open(QIODevice::ReadOnly));
    EXPECT_EQ(meu.readAll(), QByteArray("do operador"));
    meu.close();
    // The listing also catches any extra file left behind by the save.
    EXPECT_EQ(QDir(pasta).entryList(QDir::Files), QStringList{QStringLiteral("test.txt")});

    // The next showing starts from what was saved; switching back to scrambling saves 1.
    fechou = Mostrar([&] {
        EXPECT_EQ(janela_->EditPasta->text(), pasta);
        EXPECT_TRUE(janela_->RadioButtonDescriptografado->isChecked());
        janela_->RadioButtonCriptografa->setChecked(true);
        janela_->btnSalvarClick();
    });
    EXPECT_TRUE(fechou);
    EXPECT_EQ(CriptografarExportacao, 1);
    EXPECT_EQ(LerRegistro(), QStringLiteral("1|") + pasta);
}

TEST_F(SistemaCriptografia, CancelarComPastaMarcaCancelamento) {
    DiretorioExportacao = QStringLiteral("/anterior");
    CriptografarExportacao = 1;
    int resultado = -1;
    const bool fechou = Mostrar(
        [&] {
            // The folder exists and the format differs from the current one, so a save would have
            // succeeded; only the cancel keeps the old values.
            janela_->EditPasta->setText(NovaPasta(QStringLiteral("outra")));
            janela_->RadioButtonDescriptografado->setChecked(true);
            janela_->btnCancelarClick();
        },
        &resultado);
    EXPECT_TRUE(fechou);
    EXPECT_EQ(resultado, QDialog::Rejected);
    EXPECT_EQ(ExportacaoCancelada, 1);
    EXPECT_EQ(DiretorioExportacao, QStringLiteral("/anterior"));
    EXPECT_EQ(CriptografarExportacao, 1);
    // The earlier values were set only in the globals, so the key must still be absent or empty.
    EXPECT_EQ(LerRegistro(), QStringLiteral("|"));
}
