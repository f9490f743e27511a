// The ratios of a device in a register the program starts with: selecting the device loads
// them all from its row, the register views store back only what they read from the device,
// and the change window offers what the row holds.
#include "app/MapasServidosTeste.h"

#include "core/Cadastro.h"
#include "core/DataModule.h"
#include "core/DispositivoAtual.h"
#include "devices/Altera.h"
#include "registerviews/grandInit16.h"
#include "registerviews/grandUInit16.h"

namespace {

using teste::DispositivoDeMapa;

class RelacoesCadastro : public teste::MapasServidosTeste {
protected:
    // The register as an earlier session left it: the 148 of the example map with `tc`, KE 1
    // and TI 15 (the meter itself holds TP 1, TC 200, KE 1, connection type 0, TI 15), and it
    // was the device last selected.
    void CadastroAnterior(const QString& ip, double tc) {
        DataModule1 = new TDataModule1();
        ASSERT_TRUE(DataModule1->Aberto());
        cadastro::AlteracaoMedidor a;
        a.NSerie = 12345;
        a.IPClient = ip;
        a.Modelo = 148;
        a.Versao = 1;
        a.Firmware = 23;
        a.EndModbus = 1;
        a.Descricao = QStringLiteral("QUADRIX_0012345");
        a.TP = 1;
        a.TC = tc;
        a.KE = 1;
        a.TL = 0;
        a.TI = 15;
        ASSERT_TRUE(cadastro::Incluir(nullptr, DataModule1->Tablemedidor, a, cadastro::CursorApos::LinhaGravada));
        cadastro::AlteracaoConf conf;
        conf.UltimoIPSelecionado = ip;
        ASSERT_TRUE(cadastro::GravarConf(nullptr, conf));
        delete DataModule1;
        DataModule1 = nullptr;
    }

    static cadastro::LinhaMedidor Linha() {
        plataforma::TTabela* t = DataModule1->Tablemedidor;
        EXPECT_TRUE(cadastro::LocalizarSerie(t, 12345));
        return cadastro::LerLinha(t);
    }
};

// The row as the meter holds it, and a row whose TC differs: the views store the meter's.
struct Caso {
    const char* nome;
    double tcDaLinha;
};

void PrintTo(const Caso& c, std::ostream* saida) { *saida << c.nome; }

class RelacoesCadastroCaso : public RelacoesCadastro, public ::testing::WithParamInterface<Caso> {};

TEST_P(RelacoesCadastroCaso, VisoesGuardamSoOQueLeramEAJanelaDeAlteracaoOfereceOTIDaLinha) {
    teste::Simulador& sim = Servir({"medidor-148.txt", 0, "12345"}, 2);
    ASSERT_NO_FATAL_FAILURE(CadastroAnterior(sim.Endereco(), GetParam().tcDaLinha));
    ASSERT_NO_FATAL_FAILURE(IniciarPrograma(0, true));
    // The grid takes the register once the start-up's pending events ran.
    QCoreApplication::processEvents();
    ASSERT_NO_FATAL_FAILURE(ClicarNaGrade(0));
    ASSERT_EQ(NSerieAtual, 12345);

    for (QAction* item : {FormMain->InputRegisterInt16, FormMain->InputRegisterUint16}) {
        SCOPED_TRACE(item->objectName().toStdString());
        TFormVisaoInt16* visao = item == FormMain->InputRegisterInt16 ? static_cast<TFormVisaoInt16*>(FormInt16)
                                                                     : static_cast<TFormVisaoInt16*>(FormUint16);
        AbrirModal([item] { Acionar(item); }, visao, [visao] {
            LigarAte(visao->Moldura.Desligado, visao->Moldura.Ligado, [visao] { return visao->LeituraDesligada == 0; },
                     [visao] { return !visao->Edit(QStringLiteral("EditUFN1"))->text().isEmpty(); });
            Clicar(visao->Moldura.SpeedButtonFechar);
        });
        const cadastro::LinhaMedidor linha = Linha();
        EXPECT_EQ(linha.KE, 1);
        EXPECT_EQ(linha.TI, 15);
        EXPECT_EQ(linha.TL, 0);
        EXPECT_EQ(linha.TP, 1);
        EXPECT_EQ(linha.TC, 200) << "o TC do medidor";
        ASSERT_NO_FATAL_FAILURE(ClicarNaGrade(0));
    }

    QString ti;
    AbrirModal([] { Acionar(FormMain->MenuDispAlterar); }, FormAlterar, [&] {
        ti = FormAlterar->EditTI->text();
        dialogos_.EsperarMensagem(plataforma::BotaoNao, QStringLiteral("Deseja alterar parâmetros de outro medidor?"));
    });
    EXPECT_EQ(ti.toStdString(), "15");
    EXPECT_EQ(Linha().TI, 15);
}

INSTANTIATE_TEST_SUITE_P(Linhas, RelacoesCadastroCaso,
                         ::testing::Values(Caso{"linha igual ao medidor", 200}, Caso{"TC da linha diferente", 100}));

} // namespace
