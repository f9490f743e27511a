// The example map of the analysers 161 with the sub-models of the aggregation memory, the
// partitioned mass memory and the eight- and four-week PRODIST layouts
// (tools/mapas/analisador-161-submodelos.txt), each device driven through the program as an
// operator drives it: its aggregation memory, utility files, PRODIST, TRP minima and maxima,
// percentiles and mass memory downloaded and checked against the map.
#include "app/MapasExemploTeste.h"

#include "aggregation/LeituraConcessionaria.h"
#include "aggregation/NovaLeituraMM_2.h"
#include "minmax/MinMaxNG.h"
#include "minmax/Minimosmaximostrp.h"
#include "minmax/Minmaxharmonicas.h"
#include "platform/BarraStatus.h"
#include "prodist/LeituraProdist.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>

namespace {

using teste::MapaExemploTeste;

class MapasSubmodelos : public MapaExemploTeste {};

// Sub-model 39: the aggregation memory (the period in progress and the finished one), PRODIST
// with the stamps, minima and maxima of each reading, the TRP minima and maxima and the utility
// files of the finished period.
TEST_F(MapasSubmodelos, Analisador161Submodelo39) {
    ASSERT_NO_FATAL_FAILURE(Iniciar(QStringLiteral("analisador-161-submodelos.txt"), true));
    ASSERT_NO_FATAL_FAILURE(Adicionar(QStringLiteral("16139")));
    EXPECT_EQ(FormMain->EditModelo->text().toStdString(), "QUADRIX NG");
    EXPECT_FALSE(FormMain->MenuMemo->isEnabled());

    // "Memória de Agregação": the status poll, then both periods.
    QStringList status, andamento, finalizada;
    AbrirModal([] { Acionar(FormMain->mmAgreg); }, Form_Ler_MM, [&] {
        TForm_Ler_MM* j = Form_Ler_MM;
        j->Timer1Timer();
        status << j->StatusBar_MM->Texto(0) << j->StatusBar_MM->Texto(1);
        dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Leitura Concluída com Sucesso!"));
        Clicar(j->LeAndamento);
        andamento << QString::number(j->StringGrid_MM->RowCount() - 1) << Linha(j->StringGrid_MM, 3).mid(0, 13)
                  << j->StringGrid_MM->Cells(119, 0) << j->StringGrid_MM->Cells(119, 3);
        j->Timer1Timer();
        dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Leitura Concluída com Sucesso!"));
        Clicar(j->LerFinalizadas);
        finalizada << QString::number(j->StringGrid_MM->RowCount() - 1) << Linha(j->StringGrid_MM, 1008).mid(0, 6)
                   << j->StringGrid_MM->Cells(119, 1008);
        Fotografar(j);
    });
    EXPECT_EQ(L(status), L({"Em Andamento: 3", "Finalizadas: 1008"}));
    EXPECT_EQ(L(andamento), L({"3", "3", "16/06/25", "00:20:00", "221,20", "221,00", "220,70", "2,450", "2,400",
                               "2,600", "2,350", "2,300", "2,500", "0,400", "V0", "220,250"}));
    EXPECT_EQ(L(finalizada), L({"1008", "1008", "15/06/25", "23:50:00", "219,30", "219,80", "219,60", "220,000"}));

    // PRODIST: the week in progress with the stamp, minima, maxima and validity of each reading.
    std::vector<QStringList> trp;
    QStringList prodist;
    AbrirModal([] { Acionar(FormMain->MenuProdist); }, FormLeituraProdist, [&] {
        TFormLeituraProdist* j = FormLeituraProdist;
        j->TimerProdistTimer();
        prodist << j->EditQtd1008Leituras->text() << j->EditQtdAndamento->text() << j->EditData->text();
        dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Leitura concluída"));
        Clicar(j->ButtonTRP_Andamento);
        for (int l = 0; l < j->StringGridTRP->RowCount(); ++l)
            trp.push_back(Linha(j->StringGridTRP, l));
        Fotografar(j);
    });
    EXPECT_EQ(L(prodist), L({"1008", "3", "15/06/25"}));
    ASSERT_EQ(trp.size(), 3u);
    EXPECT_EQ(L(trp[2]), L({"3", "16/06/25", "00:20:00", "221,200 V", "217,500 V", "222,400 V", "221,000 V", "218,100 V",
                            "222,900 V", "220,700 V", "217,900 V", "222,600 V", "Válido"}));

    // TRP minima and maxima of the period in progress, each reading with its stamp.
    std::vector<QStringList> extremos;
    AbrirModal([] { Acionar(FormMain->MnimoseMximos1); }, FormMinimosMaximosTRP, [&] {
        FormMinimosMaximosTRP->TimerMinMaxTRPTimer();
        dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Leitura concluída"));
        Clicar(FormMinimosMaximosTRP->ButtonAndamento);
        for (int l = 0; l < FormMinimosMaximosTRP->StringGridMinimosMaximos->RowCount(); ++l)
            extremos.push_back(Linha(FormMinimosMaximosTRP->StringGridMinimosMaximos, l));
    });
    ASSERT_EQ(extremos.size(), 3u);
    EXPECT_EQ(L(extremos[2]), L({"3", "16/06/25", "00:20:00", "221,200 V", "217,500 V", "222,400 V", "221,000 V",
                                 "218,100 V", "222,900 V", "220,700 V", "217,900 V", "222,600 V"}));

    // "Arquivos concessionárias": the finished period as utility files (their name asked first).
    const QString prefixo = Caminho(QStringLiteral("concessionaria"));
    AbrirModal([] { Acionar(FormMain->ArquivosConcessionaria); }, FormLeituraConcessionaria, [&] {
        Form_Ler_MM->Timer1Timer();
        dialogos_.EsperarArquivo(prefixo);
        dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Leitura Concluída com Sucesso!"));
        Clicar(FormLeituraConcessionaria->LerFinalizadas);
        Fotografar(FormLeituraConcessionaria);
    });
    // The files of the finished period (their rows are the reading's own business: here only
    // that the finished period reached them).
    const QString csv = Arquivo(Caminho(QStringLiteral("concessionaria1.csv")));
    const QString txt = Arquivo(Caminho(QStringLiteral("concessionaria1.txt")));
    EXPECT_TRUE(csv.contains(QStringLiteral("\"Van avg [V]\""))) << qPrintable(csv.left(500));
    EXPECT_TRUE(txt.contains(QStringLiteral("\n09/06/2025\t"))) << qPrintable(txt.left(500));
    EXPECT_TRUE(QFile::exists(Caminho(QStringLiteral("concessionaria1.zdq"))));
    EXPECT_EQ(comando_.Terminar(), 0);
}

// Sub-model 40: the aggregation memory in progress, and the analyser's harmonic minima and
// maxima with its current harmonics in amperes.
TEST_F(MapasSubmodelos, Analisador161Submodelo40) {
    ASSERT_NO_FATAL_FAILURE(Iniciar(QStringLiteral("analisador-161-submodelos.txt"), true));
    ASSERT_NO_FATAL_FAILURE(Adicionar(QStringLiteral("16140"), QStringLiteral("127.0.0.2")));
    QStringList agregacao;
    AbrirModal([] { Acionar(FormMain->mmAgreg); }, Form_Ler_MM, [&] {
        Form_Ler_MM->Timer1Timer();
        dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Leitura Concluída com Sucesso!"));
        Clicar(Form_Ler_MM->LeAndamento);
        agregacao << QString::number(Form_Ler_MM->StringGrid_MM->RowCount() - 1)
                  << Linha(Form_Ler_MM->StringGrid_MM, 1).mid(0, 7);
    });
    EXPECT_EQ(L(agregacao), L({"3", "1", "16/06/25", "00:00:00", "219,80", "220,30", "220,10", "2,450"}));

    QString harmonica;
    UmaPassada([] { return Campos{{FormPomekLer->EditUFN1, QStringLiteral("220,100")}}; },
               [&] {
                   ASSERT_NO_FATAL_FAILURE(Clicar(FormPomekLer->SpeedButtonMinMax));
                   ASSERT_NO_FATAL_FAILURE(Clicar(FormMinMax_NG->SpeedButtonHarmonicas));
                   QLineEdit* i1 = FormMinMax_Harm->findChild<QLineEdit*>(QStringLiteral("EditHarmI1H3Max"));
                   LigarAte([&] { return !i1->text().isEmpty(); });
                   harmonica = i1->text();
                   FormMinMax_Harm->close();
                   Clicar(FormMinMax_NG->SpeedButtonFechar);
               });
    EXPECT_EQ(harmonica.toStdString(), "12,00  A");
    EXPECT_EQ(comando_.Terminar(), 0);
}

// Sub-model 48: its tag, and the expurged periods merged by time into the aggregation memory
// and into the PRODIST readings of the week in progress.
TEST_F(MapasSubmodelos, Analisador161Submodelo48) {
    ASSERT_NO_FATAL_FAILURE(Iniciar(QStringLiteral("analisador-161-submodelos.txt"), true));
    ASSERT_NO_FATAL_FAILURE(Adicionar(QStringLiteral("16148"), QStringLiteral("127.0.0.3")));
    // The tag field shows the tag's fifteen bytes, the zeros that fill it included.
    EXPECT_EQ(FormMain->EditDescricaoTag->text(), QStringLiteral("QGBT Bloco A").leftJustified(15, QChar(0)));

    std::vector<QStringList> agregacao;
    AbrirModal([] { Acionar(FormMain->mmAgreg); }, Form_Ler_MM, [&] {
        Form_Ler_MM->Timer1Timer();
        dialogos_.EsperarMensagem(plataforma::BotaoSim, QStringLiteral("Deseja Incluir Leitura das TRPs Expurgadas?"));
        dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Leitura Concluída com Sucesso!"));
        Clicar(Form_Ler_MM->LeAndamento);
        for (int l = 1; l < Form_Ler_MM->StringGrid_MM->RowCount(); ++l)
            agregacao.push_back(Linha(Form_Ler_MM->StringGrid_MM, l).mid(0, 7));
        Fotografar(Form_Ler_MM, QStringLiteral("48"));
    });
    ASSERT_EQ(agregacao.size(), 4u);
    EXPECT_EQ(L(agregacao[1]), L({"2", "16/06/25", "00:05:00", "199,20", "199,80", "199,50", " "}));
    EXPECT_EQ(L(agregacao[2].mid(0, 3)), L({"3", "16/06/25", "00:10:00"}));

    std::vector<QStringList> trp;
    AbrirModal([] { Acionar(FormMain->MenuProdist); }, FormLeituraProdist, [&] {
        FormLeituraProdist->TimerProdistTimer();
        dialogos_.EsperarMensagem(plataforma::BotaoSim, QStringLiteral("Deseja incluir leitura das TRPs Expurgadas?"));
        dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Leitura concluída"));
        Clicar(FormLeituraProdist->ButtonTRP_Andamento);
        for (int l = 0; l < FormLeituraProdist->StringGridTRP->RowCount(); ++l)
            trp.push_back(Linha(FormLeituraProdist->StringGridTRP, l));
    });
    ASSERT_EQ(trp.size(), 4u);
    EXPECT_EQ(L(trp[1].mid(0, 6)), L({"2", "16/06/25", "00:05:00", "199,200 V", "", ""}));
    EXPECT_EQ(trp[1].value(12).toStdString(), "*Inválido*");
    EXPECT_EQ(comando_.Terminar(), 0);
}

} // namespace
