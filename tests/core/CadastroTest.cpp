#include "core/Cfg.h"
#include "core/DataModule.h"
#include "core/DispositivoAtual.h"
#include "core/Senha.h"
#include "platform/Tabela.h"
#include "support/AmbienteTeste.h"

#include <QFileInfo>

using plataforma::TTabela;

class Cadastro : public teste::TesteAmbiente {
protected:
    void SetUp() override {
        TesteAmbiente::SetUp();
        DataModule1 = new TDataModule1();
        ASSERT_TRUE(DataModule1->Aberto());
    }
    void TearDown() override {
        delete DataModule1;
        DataModule1 = nullptr;
        TesteAmbiente::TearDown();
    }
    void Adicionar(int nserie, const QString& ip, int modelo = 1) {
        TTabela* t = DataModule1->Tablemedidor;
        ASSERT_TRUE(t->Append());
        t->FieldByName(QStringLiteral("NSerie")).DefinirInteiro(nserie);
        t->FieldByName(QStringLiteral("IPClient")).DefinirString(ip);
        t->FieldByName(QStringLiteral("Modelo")).DefinirInteiro(modelo);
        t->FieldByName(QStringLiteral("Status1")).DefinirInteiro(0);
        ASSERT_TRUE(t->Post()) << t->UltimoErro().toStdString();
    }
};

TEST_F(Cadastro, PrimeiraAberturaCriaConfComSenhasEmHash) {
    EXPECT_TRUE(QFileInfo::exists(Caminho(QStringLiteral("Tabelas/FendroTCP.sqlite"))));
    TTabela* conf = DataModule1->Tableconf;
    ASSERT_EQ(conf->RecordCount(), 1);
    const QString usuario = conf->FieldByName(QStringLiteral("SenhaUsuario")).AsString();
    const QString adm = conf->FieldByName(QString::fromLatin1(kCampoSenhaAdministrador)).AsString();
    const QString restrita = conf->FieldByName(QString::fromLatin1(kCampoSenhaRestrita)).AsString();
    EXPECT_TRUE(VerificarHashSenha(QStringLiteral("zqv7"), usuario));
    EXPECT_TRUE(VerificarHashSenha(QStringLiteral("zqv7"), adm));
    EXPECT_TRUE(VerificarHashSenha(QStringLiteral("zqv"), restrita));
    // Stored as hashes, not as the words (their salts and hashes are random base64, so only
    // the format is checked here).
    for (const QString& v : {usuario, adm, restrita})
        EXPECT_TRUE(v.startsWith(QStringLiteral("pbkdf2-sha256$"))) << v.toStdString();

    // Once initialised, reopening keeps the operator's password.
    conf->Edit();
    conf->FieldByName(QStringLiteral("FirstTime")).DefinirInteiro(170);
    conf->FieldByName(QStringLiteral("SenhaUsuario")).DefinirString(GerarHashSenha(QStringLiteral("abc")));
    ASSERT_TRUE(conf->Post());
    delete DataModule1;
    DataModule1 = new TDataModule1();
    EXPECT_TRUE(VerificarHashSenha(QStringLiteral("abc"),
                                   DataModule1->Tableconf->FieldByName(QStringLiteral("SenhaUsuario")).AsString()));
    EXPECT_EQ(DataModule1->Tableconf->RecordCount(), 1);
}

TEST_F(Cadastro, CadastroVazioAvisaSoQuandoPedido) {
    VerificarCadastroVazio(false);
    EXPECT_EQ(CadastroVazio, 1);
    EXPECT_EQ(dialogos_.Bips(), 0);
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Nenhum dispositivo foi cadastrado!"));
    VerificarCadastroVazio(true);
    EXPECT_EQ(dialogos_.Bips(), 1);
    EXPECT_EQ(dialogos_.Mostrados().last().titulo, QStringLiteral("Atenção"));
    Adicionar(10, QStringLiteral("127.0.0.2"));
    VerificarCadastroVazio(true);
    EXPECT_EQ(CadastroVazio, 0);
}

TEST_F(Cadastro, GravarRelacoesSoNaLinhaDoNumeroDeSerie) {
    Adicionar(10, QStringLiteral("127.0.0.2"));
    Adicionar(20, QStringLiteral("127.0.0.3"));
    TPAtual = 13.8f;
    TCAtual = 200.0f;
    KEAtual = 3;
    TipoLigacao = 48;
    TIAtual = 15;
    NSerieAtual = 10;
    GravarRelacoes();
    TTabela* t = DataModule1->Tablemedidor;
    ASSERT_TRUE(t->Locate(QStringLiteral("NSerie"), 10));
    // Stored as the decimal the device meant, so every view and printout shows 13,8.
    EXPECT_EQ(t->FieldByName(QStringLiteral("TP")).AsFloat(), 13.8);
    EXPECT_EQ(t->FieldByName(QStringLiteral("TP")).AsString(), QStringLiteral("13,8"));
    EXPECT_EQ(t->FieldByName(QStringLiteral("tl")).AsInteger(), 48);
    ASSERT_TRUE(t->Locate(QStringLiteral("NSerie"), 20));
    EXPECT_TRUE(t->FieldByName(QStringLiteral("TP")).IsNull());
    NSerieAtual = 99;   // no such row: nothing written anywhere
    TPAtual = 1.0f;
    GravarRelacoes();
    ASSERT_TRUE(t->Locate(QStringLiteral("NSerie"), 10));
    EXPECT_FLOAT_EQ(float(t->FieldByName(QStringLiteral("TP")).AsFloat()), 13.8f);
}

TEST_F(Cadastro, ConexaoMarcaStatusEDeixaOCursorNoDispositivoAtual) {
    Adicionar(10, QStringLiteral("127.0.0.2"));
    Adicionar(20, QStringLiteral("127.0.0.3"));
    Adicionar(30, QStringLiteral("127.0.0.4"));
    TTabela* t = DataModule1->Tablemedidor;
    IPAtual = QStringLiteral("127.0.0.3");
    NSerieAtual = 30;
    MarcarDispositivoConectado();
    EXPECT_EQ(t->FieldByName(QStringLiteral("NSerie")).AsInteger(), 30);
    for (int ns : {10, 20, 30}) {
        ASSERT_TRUE(t->Locate(QStringLiteral("NSerie"), ns));
        EXPECT_EQ(t->FieldByName(QStringLiteral("STATUS1")).AsInteger(), ns == 20 ? 1 : 0) << ns;
    }
    // An address no row holds marks nothing (the row under the cursor stays as it was).
    t->First();
    IPAtual = QStringLiteral("127.0.0.9");
    NSerieAtual = 10;
    MarcarDispositivoConectado();
    ASSERT_TRUE(t->Locate(QStringLiteral("NSerie"), 10));
    EXPECT_EQ(t->FieldByName(QStringLiteral("STATUS1")).AsInteger(), 0);
}
