// Where the program keeps its own data: the user's data folder, never the build folder. A
// temporary HOME and XDG folders stand for the user's; the program itself is started as a
// process from a temporary build folder, and once more from another after the first is gone.
#include "app/Inicio.h"
#include "app/Main.h"
#include "core/Cfg.h"
#include "core/DataModule.h"
#include "platform/Ambiente.h"
#include "platform/Tabela.h"
#include "support/AmbienteTeste.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

namespace {

const char* const kVariaveis[] = {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME"};

class PastaDados : public teste::TesteAmbiente {
protected:
    void SetUp() override {
        TesteAmbiente::SetUp();
        for (const char* v : kVariaveis)
            anteriores_.append(qgetenv(v));
        qputenv("HOME", Caminho(QStringLiteral("casa")).toUtf8());
        qputenv("XDG_DATA_HOME", Caminho(QStringLiteral("casa/dados")).toUtf8());
        qputenv("XDG_CONFIG_HOME", Caminho(QStringLiteral("casa/config")).toUtf8());
        // The program's own defaults instead of the test folder.
        plataforma::DefinirPastaPrograma(QString());
        plataforma::DefinirArquivoBanco(QString());
        plataforma::DefinirArquivoRegistro(QString());
        pastaDados_ = Caminho(QStringLiteral("casa/dados/XelorreadDOREZ/"));
        banco_ = pastaDados_ + QStringLiteral("Tabelas/FendroTCP.sqlite");
    }

    void TearDown() override {
        if (!FormMain)
            FecharCadastro();
        DestruirInstancias();
        if (programa_.state() != QProcess::NotRunning) {
            programa_.kill();
            programa_.waitForFinished(5000);
        }
        for (int i = 0; i < int(std::size(kVariaveis)); ++i) {
            if (anteriores_[i].isNull())
                qunsetenv(kVariaveis[i]);
            else
                qputenv(kVariaveis[i], anteriores_[i]);
        }
        TesteAmbiente::TearDown();
    }

    // A build folder holding only a copy of the program.
    QString PastaBuild(const QString& nome) {
        const QString pasta = Caminho(nome);
        QDir().mkpath(pasta);
        const QString copia = pasta + QStringLiteral("/XelorreadDOREZ");
        EXPECT_TRUE(QFile::copy(QCoreApplication::applicationDirPath() + QStringLiteral("/XelorreadDOREZ"), copia));
        return copia;
    }

    // Starts the program (offscreen, this test's folder as the current one, where "res" is)
    // and waits until it has the register open; then ends it. False when it never did.
    bool IniciarAteAbrirOCadastro(const QString& executavel) {
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        ambiente.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
        ambiente.remove(QStringLiteral("XELORREAD_PORTA_MODBUS"));
        ambiente.remove(QStringLiteral("XELORREAD_DESTINO_UDP"));
        programa_.setProcessEnvironment(ambiente);
        programa_.setWorkingDirectory(Caminho());
        programa_.start(executavel, {});
        if (!programa_.waitForStarted(10000))
            return false;
        const QString descritores = QStringLiteral("/proc/%1/fd").arg(programa_.processId());
        QDeadlineTimer prazo(60000);
        bool aberto = false;
        while (!aberto && !prazo.hasExpired() && programa_.state() == QProcess::Running) {
            const QString alvo = QFileInfo(banco_).canonicalFilePath();
            for (const QFileInfo& fd : QDir(descritores).entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
                aberto = aberto || (!alvo.isEmpty() && fd.symLinkTarget() == alvo);
            if (!aberto)
                QThread::msleep(50);
        }
        programa_.kill();
        programa_.waitForFinished(5000);
        return aberto;
    }

    // The register opened by the test itself, outside the program's windows.
    static void FecharCadastro() {
        delete DataModule1;
        DataModule1 = nullptr;
    }

    static QStringList Conteudo(const QString& executavel) {
        return QDir(QFileInfo(executavel).absolutePath()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    }

    QString pastaDados_;
    QString banco_;
    QProcess programa_;
    QList<QByteArray> anteriores_;
};

TEST_F(PastaDados, OProgramaGuardaOCadastroNaPastaDoUsuario) {
    EXPECT_EQ(plataforma::PastaPrograma(), pastaDados_);
    EXPECT_EQ(plataforma::ArquivoBanco(), banco_);

    // A fresh start creates the register in the user's data folder, nothing beside itself.
    const QString primeiro = PastaBuild(QStringLiteral("build"));
    ASSERT_TRUE(IniciarAteAbrirOCadastro(primeiro));
    EXPECT_TRUE(QFileInfo::exists(banco_));
    EXPECT_EQ(Conteudo(primeiro), QStringList{QStringLiteral("XelorreadDOREZ")});

    // A device registered, as the program would, at the same defaults.
    DataModule1 = new TDataModule1();
    ASSERT_TRUE(DataModule1->Aberto());
    plataforma::TTabela* t = DataModule1->Tablemedidor;
    ASSERT_TRUE(t->Append());
    t->FieldByName(QStringLiteral("NSerie")).DefinirInteiro(12345);
    t->FieldByName(QStringLiteral("IPClient")).DefinirString(QStringLiteral("127.0.0.1"));
    t->FieldByName(QStringLiteral("Modelo")).DefinirInteiro(148);
    ASSERT_TRUE(t->Post()) << t->UltimoErro().toStdString();
    FecharCadastro();

    // The build folder deleted, the program built again elsewhere: the same register.
    ASSERT_TRUE(QDir(Caminho(QStringLiteral("build"))).removeRecursively());
    const QString segundo = PastaBuild(QStringLiteral("outro-build"));
    ASSERT_TRUE(IniciarAteAbrirOCadastro(segundo));
    EXPECT_EQ(Conteudo(segundo), QStringList{QStringLiteral("XelorreadDOREZ")});
    DataModule1 = new TDataModule1();
    ASSERT_TRUE(DataModule1->Aberto());
    ASSERT_EQ(DataModule1->Tablemedidor->RecordCount(), 1);
    EXPECT_TRUE(DataModule1->Tablemedidor->Locate(QStringLiteral("NSerie"), 12345));
    FecharCadastro();
}

TEST_F(PastaDados, InicioCriaAPastaEOsArquivosFicamNela) {
    ASSERT_FALSE(QFileInfo::exists(pastaDados_));
    QObject aplicacao;
    PrepararInicio(&aplicacao);
    EXPECT_TRUE(QFileInfo(pastaDados_).isDir());

    CriarInstancias();
    ASSERT_TRUE(DataModule1->Aberto());
    EXPECT_TRUE(QFileInfo::exists(banco_));
    plataforma::TTabela* t = DataModule1->Tablemedidor;
    ASSERT_TRUE(t->Append());
    t->FieldByName(QStringLiteral("NSerie")).DefinirInteiro(7654321);
    t->FieldByName(QStringLiteral("IPClient")).DefinirString(QStringLiteral("127.0.0.2"));
    ASSERT_TRUE(t->Post()) << t->UltimoErro().toStdString();
    // The device file goes there too, not to the folder the program was started from.
    RegistroDispositivo registro{};
    registro.NSerie = 7654321;
    GravarDispCfg(registro, 1);
    EXPECT_TRUE(QFileInfo::exists(pastaDados_ + QStringLiteral("disp.cfg")));
    EXPECT_FALSE(QFileInfo::exists(Caminho(QStringLiteral("disp.cfg"))));
    DestruirInstancias();

    // The next start finds the device.
    CriarInstancias();
    ASSERT_TRUE(DataModule1->Aberto());
    EXPECT_EQ(DataModule1->Tablemedidor->RecordCount(), 1);
    EXPECT_EQ(DataModule1->DataSource1->rowCount(), 1);
}

} // namespace
