// The example map of the analysers 161 with the sub-models of the aggregation memory, the
// partitioned mass memory and the eight- and four-week PRODIST layouts
// (tools/mapas/analisador-161-submodelos.txt), each device driven through the program as an
// operator drives it: its aggregation memory, utility files, PRODIST, TRP minima and maxima,
// percentiles and mass memory downloaded and checked against the map.
#include "app/MapasExemploTeste.h"

#include "aggregation/LeituraConcessionaria.h"
#include "aggregation/NovaLeituraMM_2.h"
#include "events/Le_Eventos.h"
#include "massmemory/EnterFileName.h"
#include "massmemory/LerMMParticionada.h"
#include "massmemory/memoriaMassaParticionada.h"
#include "minmax/MinMaxNG.h"
#include "percentiles/Percentilnovosmodelos.h"
#include <QComboBox>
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

// Runs the program against simulated analysers and compares the texts its windows show, and the
// files it writes, with fixed values. Each test starts the map, adds one device by its serial,
// works through the windows and ends by expecting 0 from comando_.Terminar(). A window is driven
// inside the callback given to AbrirModal, which copies grid and field texts into locals of the
// caller; most comparisons come after the window is done. The replies to message boxes, file
// dialogs and name dialogs go to dialogos_ before the click that raises them. The week sub-models
// share their steps through a derived fixture.
class MapasSubmodelos : public MapaExemploTeste {};

// Sub-model 39: the aggregation memory (the period in progress and the finished one), PRODIST
// with the stamps, minima and maxima of each reading, the TRP minima and maxima and the utility
// files of the finished period.
TEST_F(MapasSubmodelos, Analisador161Submodelo39) {
    // A fatal failure inside a helper returns from that helper only. The wrapper ends the test
    // here as well, so that the lines below don't use the forms of a program that didn't start.
    ASSERT_NO_FATAL_FAILURE(Iniciar(QStringLiteral("analisador-161-submodelos.txt"), true));
    ASSERT_NO_FATAL_FAILURE(Adicionar(QStringLiteral("16139")));
    EXPECT_EQ(FormMain->EditModelo->text().toStdString(), "QUADRIX NG");
    // Without mass-memory channels the panel stays packed at the top.
    Fotografar(FormMain.Existente(), QStringLiteral("16139"));
    EXPECT_LT(PassoPainel(), 1.6);
    EXPECT_FALSE(FormMain->MenuMemo->isEnabled());

    // "Memória de Agregação": the status poll, then both periods.
    QStringList status, andamento, finalizada;
    AbrirModal([] { Acionar(FormMain->mmAgreg); }, Form_Ler_MM, [&] {
        TForm_Ler_MM* j = Form_Ler_MM;
        // The timer's handler is called directly, so the poll happens at this point of the test
        // and the status texts can be read on the next line, with no wait for a real tick.
        j->Timer1Timer();
        status << j->StatusBar_MM->Texto(0) << j->StatusBar_MM->Texto(1);
        // The reply is registered before the click because the download and its closing message
        // both fall within the click: the line after it already reads the filled grid.
        dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Leitura Concluída com Sucesso!"));
        Clicar(j->LeAndamento);
        // Row 0 of this grid holds the headers, so the count takes one off and row 3 is the third
        // reading. Cells takes the column first: (119, 0) is the header "V0" and (119, 3) the
        // value of that column in reading 3.
        andamento << QString::number(j->StringGrid_MM->RowCount() - 1) << Linha(j->StringGrid_MM, 3).mid(0, 13)
                  << j->StringGrid_MM->Cells(119, 0) << j->StringGrid_MM->Cells(119, 3);
        // Polled again before the second download, so that it follows the same order as the first:
        // status, reply registered, click.
        j->Timer1Timer();
        dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Leitura Concluída com Sucesso!"));
        Clicar(j->LerFinalizadas);
        finalizada << QString::number(j->StringGrid_MM->RowCount() - 1) << Linha(j->StringGrid_MM, 1008).mid(0, 6)
                   << j->StringGrid_MM->Cells(119, 1008);
        Fotografar(j);
    });
    // The two counts announced by the poll are the numbers of rows the downloads must then give: 3
    // for the period in progress and 1008 for the finished one.
    EXPECT_EQ(L(status), L({"Em Andamento: 3", "Finalizadas: 1008"}));
    EXPECT_EQ(L(andamento), L({"3", "3", "16/06/25", "00:20:00", "221,20", "221,00", "220,70", "2,450", "2,400",
                               "2,600", "2,350", "2,300", "2,500", "0,400", "V0", "220,250"}));
    // A finished period is a week of ten-minute readings: 7 days x 24 hours x 6 = 1008. Reading n
    // is (n - 1) x 10 minutes after the start, so reading 1008 is 10070 minutes after 09/06 00:00,
    // which is 15/06 at 23:50.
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
        // This grid has no header row, unlike the one of the aggregation memory: the loop starts
        // at 0, three readings give three rows and trp[2] is the third reading.
        for (int l = 0; l < j->StringGridTRP->RowCount(); ++l)
            trp.push_back(Linha(j->StringGridTRP, l));
        Fotografar(j);
    });
    EXPECT_EQ(L(prodist), L({"1008", "3", "15/06/25"}));
    ASSERT_EQ(trp.size(), 3u);
    // Thirteen columns: number, date and time, then value, minimum and maximum for each of the
    // three phases, and the validity last, at index 12.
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
    // The same readings as in the PRODIST grid, with the same columns except the validity, so a
    // row ends at the last maximum.
    EXPECT_EQ(L(extremos[2]), L({"3", "16/06/25", "00:20:00", "221,200 V", "217,500 V", "222,400 V", "221,000 V",
                                 "218,100 V", "222,900 V", "220,700 V", "217,900 V", "222,600 V"}));

    // "Arquivos concessionárias": the finished period as utility files (their name asked first).
    const QString prefixo = Caminho(QStringLiteral("concessionaria"));
    AbrirModal([] { Acionar(FormMain->ArquivosConcessionaria); }, FormLeituraConcessionaria, [&] {
        Form_Ler_MM->Timer1Timer();
        // The name is given without number or extension. The files checked below are this prefix
        // followed by "1" and .csv, .txt or .zdq. The file dialog is registered before the message
        // because the program asks for the name first.
        dialogos_.EsperarArquivo(prefixo);
        dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Leitura Concluída com Sucesso!"));
        Clicar(FormLeituraConcessionaria->LerFinalizadas);
        Fotografar(FormLeituraConcessionaria);
    });
    // The files of the finished period.
    const QString csv = Arquivo(Caminho(QStringLiteral("concessionaria1.csv")));
    const QString txt = Arquivo(Caminho(QStringLiteral("concessionaria1.txt")));
    // Every row a record of the finished period, ten minutes apart from its start.
    const QStringList linhas = txt.split(QStringLiteral("\r\n"));
    ASSERT_GE(linhas.size(), 4);
    // Row i + 1 carries the time 10 x i minutes, padded to two digits: i = 0 gives 00:00:00, i = 1
    // gives 00:10:00 and i = 2 gives 00:20:00. Without the padding the first would be looked for
    // as 00:0:00.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(linhas[i + 1].startsWith(QStringLiteral("09/06/2025\t00:%1:00\t219,80\t").arg(10 * i, 2, 10, QLatin1Char('0'))))
            << qPrintable(linhas[i + 1]);
    EXPECT_TRUE(csv.contains(QStringLiteral("\"Van avg [V]\""))) << qPrintable(csv.left(500));
    EXPECT_TRUE(txt.contains(QStringLiteral("\n09/06/2025\t"))) << qPrintable(txt.left(500));
    EXPECT_TRUE(QFile::exists(Caminho(QStringLiteral("concessionaria1.zdq"))));
    EXPECT_EQ(comando_.Terminar(), 0);
}

// Sub-model 40: the aggregation memory in progress, the analyser's harmonic minima and maxima
// with its current harmonics in amperes, and the events' reference voltages.
TEST_F(MapasSubmodelos, Analisador161Submodelo40) {
    ASSERT_NO_FATAL_FAILURE(Iniciar(QStringLiteral("analisador-161-submodelos.txt"), true));
    ASSERT_NO_FATAL_FAILURE(Adicionar(QStringLiteral("16140"), QStringLiteral("127.0.0.2")));
    QStringList agregacao;
    AbrirModal([] { Acionar(FormMain->mmAgreg); }, Form_Ler_MM, [&] {
        Form_Ler_MM->Timer1Timer();
        dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Leitura Concluída com Sucesso!"));
        Clicar(Form_Ler_MM->LeAndamento);
        // The first reading this time, at the very start of the period: row 1 is 00:00:00, where
        // row 3 of sub-model 39 is 00:20:00.
        agregacao << QString::number(Form_Ler_MM->StringGrid_MM->RowCount() - 1)
                  << Linha(Form_Ler_MM->StringGrid_MM, 1).mid(0, 7);
    });
    EXPECT_EQ(L(agregacao), L({"3", "1", "16/06/25", "00:00:00", "219,80", "220,30", "220,10", "2,450"}));

    QString harmonica;
    // The field and its expected text come from a lambda, so FormPomekLer is looked at only when
    // UmaPassada calls it and not while the arguments are being built.
    UmaPassada([] { return Campos{{FormPomekLer->EditUFN1, QStringLiteral("220,100")}}; },
               [&] {
                   // Each window is opened from the one before it: the reading window opens the
                   // minima and maxima, and these open the harmonics. They are closed in the
                   // opposite order.
                   ASSERT_NO_FATAL_FAILURE(Clicar(FormPomekLer->SpeedButtonMinMax));
                   ASSERT_NO_FATAL_FAILURE(Clicar(FormMinMax_NG->SpeedButtonHarmonicas));
                   // The field is found by its Qt object name, so renaming it in the window breaks
                   // this lookup without any compile error.
                   QLineEdit* i1 = FormMinMax_Harm->findChild<QLineEdit*>(QStringLiteral("EditHarmI1H3Max"));
                   // The click doesn't bring the value with it, so the test waits until the field
                   // has a text. The text is then copied before the window is closed.
                   LigarAte([&] { return !i1->text().isEmpty(); });
                   harmonica = i1->text();
                   FormMinMax_Harm->close();
                   Clicar(FormMinMax_NG->SpeedButtonFechar);
               });
    // The whole text is compared, including the two spaces before the unit.
    EXPECT_EQ(harmonica.toStdString(), "12,00  A");

    // "Eventos": the reference voltages of the events (a tick of the window's timer).
    QStringList referencias;
    AbrirModal([] { Acionar(FormMain->MenuEventos); }, FormLeEventos, [&] {
        FormLeEventos->TimerTensaoRef();
        for (QLineEdit* e : {FormLeEventos->EditFATRef, FormLeEventos->EditFBTRef, FormLeEventos->EditFCTRef})
            referencias << e->text();
    });
    EXPECT_EQ(L(referencias), L({"220,00 V", "220,00 V", "220,00 V"}));
    EXPECT_EQ(comando_.Terminar(), 0);
}

// Sub-model 48: its tag, and the expurged periods merged by time into the aggregation memory
// and into the PRODIST readings of the week in progress.
TEST_F(MapasSubmodelos, Analisador161Submodelo48) {
    ASSERT_NO_FATAL_FAILURE(Iniciar(QStringLiteral("analisador-161-submodelos.txt"), true));
    ASSERT_NO_FATAL_FAILURE(Adicionar(QStringLiteral("16148"), QStringLiteral("127.0.0.3")));
    // The tag field shows the tag up to the zeros that fill it.
    EXPECT_EQ(FormMain->EditDescricaoTag->text(), QStringLiteral("QGBT Bloco A"));

    std::vector<QStringList> agregacao;
    AbrirModal([] { Acionar(FormMain->mmAgreg); }, Form_Ler_MM, [&] {
        Form_Ler_MM->Timer1Timer();
        // The order of the two replies is the order of the dialogs: the question comes before the
        // download, the success message after it. Answering yes is what brings the expurged period
        // into the grid.
        dialogos_.EsperarMensagem(plataforma::BotaoSim, QStringLiteral("Deseja Incluir Leitura das TRPs Expurgadas?"));
        dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Leitura Concluída com Sucesso!"));
        Clicar(Form_Ler_MM->LeAndamento);
        // Starting at 1 skips the header row, so agregacao[0] is reading 1 and agregacao[1] is
        // reading 2.
        for (int l = 1; l < Form_Ler_MM->StringGrid_MM->RowCount(); ++l)
            agregacao.push_back(Linha(Form_Ler_MM->StringGrid_MM, l).mid(0, 7));
        Fotografar(Form_Ler_MM, QStringLiteral("48"));
    });
    ASSERT_EQ(agregacao.size(), 4u);
    // The expurged period at 00:05:00 falls between the readings of 00:00:00 and 00:10:00 and
    // takes number 2, which moves the 00:10:00 reading to number 3. The column after its three
    // voltages holds a single space, not an empty text.
    EXPECT_EQ(L(agregacao[1]), L({"2", "16/06/25", "00:05:00", "199,20", "199,80", "199,50", " "}));
    EXPECT_EQ(L(agregacao[2].mid(0, 3)), L({"3", "16/06/25", "00:10:00"}));

    std::vector<QStringList> trp;
    AbrirModal([] { Acionar(FormMain->MenuProdist); }, FormLeituraProdist, [&] {
        FormLeituraProdist->TimerProdistTimer();
        // This window words its question with other capitals than the aggregation memory does, so
        // the two texts can't be shared.
        dialogos_.EsperarMensagem(plataforma::BotaoSim, QStringLiteral("Deseja incluir leitura das TRPs Expurgadas?"));
        dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Leitura concluída"));
        Clicar(FormLeituraProdist->ButtonTRP_Andamento);
        for (int l = 0; l < FormLeituraProdist->StringGridTRP->RowCount(); ++l)
            trp.push_back(Linha(FormLeituraProdist->StringGridTRP, l));
    });
    ASSERT_EQ(trp.size(), 4u);
    // The expurged reading has a value but no minimum or maximum. Here the missing cells are empty
    // texts, where the aggregation grid has a space.
    EXPECT_EQ(L(trp[1].mid(0, 6)), L({"2", "16/06/25", "00:05:00", "199,200 V", "", ""}));
    // Index 12 is the validity column. value() gives an empty text if the row is shorter, so a
    // missing column shows up as a failed comparison.
    EXPECT_EQ(trp[1].value(12).toStdString(), "*Inválido*");
    EXPECT_EQ(comando_.Terminar(), 0);
}

// Sub-model 49: the partitioned mass memory (its first area read and exported under the name
// the operator types) and its configuration, the TRP minima and maxima without stamps, and
// PRODIST with the dash of the readings without stamp.
TEST_F(MapasSubmodelos, Analisador161Submodelo49) {
    ASSERT_NO_FATAL_FAILURE(Iniciar(QStringLiteral("analisador-161-submodelos.txt"), true));
    ASSERT_NO_FATAL_FAILURE(Adicionar(QStringLiteral("16149"), QStringLiteral("127.0.0.4")));
    Fotografar(FormMain.Existente(), QStringLiteral("16149"));
    EXPECT_LT(PassoPainel(), 1.6);

    std::vector<QStringList> memoria;
    QStringList areas, armazenamento;
    AbrirModal([] { Acionar(FormMain->MenuMemoLer); }, FormLerMemoriaParticionada, [&] {
        TFormLerMemoriaParticionada* j = FormLerMemoriaParticionada;
        // The storage status and, started by hand, its command for the administrator: a
        // running storage is stopped (coil 82).
        j->TimerTimer();
        // The caption and the enabled state are taken before the click, as they describe the
        // storage still running.
        armazenamento << j->EditStatusMM->text() << j->SpeedButtonStartStop->text()
                      << (j->SpeedButtonStartStop->isEnabled() ? QStringLiteral("habilitado") : QStringLiteral("cinza"));
        Clicar(j->SpeedButtonStartStop);
        for (int i = 0; i < j->ComboBoxAreas->count(); ++i)
            areas << j->ComboBoxAreas->itemText(i);
        dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Leitura concluída com sucesso."));
        Clicar(j->SpeedButtonLer);
        // The header row is copied too, so the three blocks of area 1 give four rows and
        // memoria[3] is block 3.
        for (int l = 0; l < j->StringGrid->RowCount(); ++l)
            memoria.push_back(Linha(j->StringGrid, l));
        // The export asks for its name in a dialog of its own, so the handler that fills it in has
        // to be registered before the click. It returns the result that the button left in the
        // dialog, as the real dialog would.
        dialogos_.EsperarModal([](QDialog* nome) {
            EXPECT_EQ(nome, FormEnterFileName);
            FormEnterFileName->Edit->setText(QStringLiteral("area1"));
            Clicar(FormEnterFileName->Button1);
            return nome->result();
        });
        Clicar(j->SpeedButtonLerGravar);
    });
    EXPECT_EQ(L(armazenamento), L({"Gravando Área 1", "Parar armazenamento da área", "habilitado"}));
    // The Modbus TCP frame of the stop command: transaction 0, protocol 0, length 6, unit 1,
    // function 5, address 00 51 and value ff 00, which switches the coil on. Addresses in the
    // frame count from 0, so hexadecimal 51, decimal 81, is coil 82.
    EXPECT_TRUE(comando_.EsperarSaida("127.0.0.4 unidade 1 função 0x05: 00 00 00 00 00 06 01 05 00 51 ff 00"))
        << comando_.Saida().right(600).constData();
    EXPECT_EQ(L(areas.mid(0, 2)), L({"Área 1 - 3 Blocos - TAG CT - 12300", "Área 2 - 2 Blocos - TAG ET - 45600"}));
    ASSERT_EQ(memoria.size(), 4u);
    EXPECT_EQ(L(memoria[0]), L({"Bloco", "Data", "Hora", "U1", "U1 Min.", "U1 Máx.", "I1", "I1 Min.", "I1 Máx.", "CS"}));
    EXPECT_EQ(L(memoria[3]), L({"3", "16/06/25", "13:30:00", "220,000", "218,250", "221,750", "15,500", "15,000",
                                "16,000", "OK"}));
    const QStringList exportados = QDir(Caminho(QStringLiteral("Arquivos Exportados"))).entryList(QDir::Files);
    // filter() looks for the text anywhere in a file name, so the program may add to the typed
    // name, but exactly one file must contain it.
    EXPECT_EQ(exportados.filter(QStringLiteral("area1")).size(), 1) << qPrintable(exportados.join(QLatin1Char('|')));

    QStringList configuracao;
    AbrirModal([] { Acionar(FormMain->MenuMemoConfig); }, FormMemoriaMassaParticionada, [&] {
        configuracao << FormMemoriaMassaParticionada->EditIA->text() << FormMemoriaMassaParticionada->EditTAG[0]->text()
                     << FormMemoriaMassaParticionada->EditTAG[1]->text();
    });
    // The two tags are the same numbers that the list of areas shows for areas 1 and 2, read here
    // through another window.
    EXPECT_EQ(L(configuracao), L({"15", "12300", "45600"}));

    std::vector<QStringList> trp;
    AbrirModal([] { Acionar(FormMain->MenuProdist); }, FormLeituraProdist, [&] {
        FormLeituraProdist->TimerProdistTimer();
        dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Leitura concluída"));
        Clicar(FormLeituraProdist->ButtonTRP_Andamento);
        for (int l = 0; l < FormLeituraProdist->StringGridTRP->RowCount(); ++l)
            trp.push_back(Linha(FormLeituraProdist->StringGridTRP, l));
    });
    ASSERT_EQ(trp.size(), 3u);
    // Without stamps the date and time columns stay in this grid and hold a dash, so the first
    // voltage is still at index 3.
    EXPECT_EQ(L(trp[0].mid(0, 5)), L({"1", "-", "-", "219,800 V", "217,500 V"}));

    std::vector<QStringList> extremos;
    AbrirModal([] { Acionar(FormMain->MnimoseMximos1); }, FormMinimosMaximosTRP, [&] {
        FormMinimosMaximosTRP->TimerMinMaxTRPTimer();
        dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Leitura concluída"));
        Clicar(FormMinimosMaximosTRP->ButtonAndamento);
        for (int l = 0; l < FormMinimosMaximosTRP->StringGridMinimosMaximos->RowCount(); ++l)
            extremos.push_back(Linha(FormMinimosMaximosTRP->StringGridMinimosMaximos, l));
    });
    ASSERT_EQ(extremos.size(), 3u);
    // In this grid the stamp columns are gone altogether: the first voltage follows the number at
    // index 1, not at index 3 as in PRODIST.
    EXPECT_EQ(L(extremos[1].mid(0, 4)), L({"2", "220,500 V", "217,500 V", "222,400 V"}));
    EXPECT_EQ(comando_.Terminar(), 0);
}

// A week sub-model: the aggregation memory of the week in progress (with the event files read
// first) and of the finished week, PRODIST of its weeks, the percentiles of the newer models
// and the storage pause; `semanas` slots (8 on sub-model 50, 4 on 51).
class MapasSemanas : public MapasSubmodelos {
protected:
    // Downloads the week in progress, then finished week 1, from a single opening of the window,
    // and checks the grids and the exported files afterwards. `semanas` sets which check box is
    // the last one and names the screenshot. The ASSERT in it needs a method that returns void,
    // and it leaves this method only.
    void Agregacao(int semanas) {
        std::vector<QStringList> andamento;
        QStringList finalizada;
        AbrirModal([] { Acionar(FormMain->mmAgreg); }, Form_Ler_MM, [&] {
            TForm_Ler_MM* j = Form_Ler_MM;
            j->Timer1Timer();
            // Index 0 is the finished week, which can be chosen. Index 1 is the week in progress,
            // with 3 readings out of 1008, and stays disabled.
            EXPECT_TRUE(j->CheckBoxSemana[0]->isEnabled());
            EXPECT_FALSE(j->CheckBoxSemana[1]->isEnabled());
            // The last slot is at semanas - 1: index 7 for eight weeks and 3 for four. Qt calls a
            // widget visible only while its window is shown, so this has to be checked with the
            // window open.
            EXPECT_EQ(j->CheckBoxSemana[semanas - 1]->isVisible(), true);
            // The utility fields a week reading asks for.
            for (QLineEdit* e : {j->EditSiglaDistribuidora, j->EditCodigoDaInstalacao, j->EditCodigoConjunto,
                                 j->EditControleCC})
                e->setText(QStringLiteral("7"));
            j->ComboBoxTipoDeMedicao->setCurrentIndex(3);
            dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Leitura Concluída com Sucesso!"));
            Clicar(j->LeAndamento);
            // The header row is included here, so three readings give four rows and andamento[3]
            // is reading 3.
            for (int l = 0; l < j->StringGrid_MM->RowCount(); ++l)
                andamento.push_back(Linha(j->StringGrid_MM, l));
            j->Timer1Timer();
            // Chooses the week for the download of finished readings. Index 0 is week 1, the
            // number the status bar shows afterwards as "Download da semana: 1".
            j->CheckBoxSemana[0]->setChecked(true);
            dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Leitura Concluída com Sucesso!"));
            Clicar(j->LerFinalizadas);
            finalizada << QString::number(j->StringGrid_MM->RowCount() - 1)
                       << Linha(j->StringGrid_MM, 1008).mid(0, 3) << j->StatusBar_MM->Texto(1);
            Fotografar(j, QString::number(semanas));
        });
        ASSERT_EQ(andamento.size(), 4u);
        // The year has four digits in the week layout, where the other sub-models show 16/06/25 in
        // the same window.
        EXPECT_EQ(L(andamento[3].mid(0, 15)), L({"3", "16/06/2025", "00:20:00", "221,20", "221,00", "220,70", "217,25",
                                                 "217,75", "217,00", "59,95", "223,25", "223,75", "223,00", "60,05",
                                                 "0,85"}));
        EXPECT_EQ(L(finalizada), L({"1008", "1008", "15/06/2025", "23:50:00", "Download da semana: 1"}));
        const QStringList exportados = QDir(Caminho(QStringLiteral("Arquivos Exportados"))).entryList(QDir::Files);
        // Both downloads leave files without a name being asked for: Semana1 from the finished
        // week and Semana2 from the week in progress. Only their presence is checked, not how many
        // there are.
        EXPECT_FALSE(exportados.filter(QStringLiteral("Semana1")).isEmpty()) << qPrintable(exportados.join(QLatin1Char('|')));
        EXPECT_FALSE(exportados.filter(QStringLiteral("Semana2")).isEmpty()) << qPrintable(exportados.join(QLatin1Char('|')));
    }

    // Reads the summary that the poll fills in, then downloads the week in progress. The summary
    // must agree with Agregacao: 1008 readings in the first week and 3 in the second.
    void Prodist() {
        QStringList prodist;
        std::vector<QStringList> trp;
        AbrirModal([] { Acionar(FormMain->MenuProdist); }, FormLeituraProdist, [&] {
            TFormLeituraProdist* j = FormLeituraProdist;
            j->TimerProdistTimer();
            prodist << j->Semana[0].Qtd->text() << j->Semana[0].DRPTotal->text() << j->Semana[1].Qtd->text()
                    << j->EditData->text() << j->Momentaneo.Fase[0][0]->text();
            dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Leitura concluída"));
            Clicar(j->ButtonTRP_Andamento);
            for (int l = 0; l < j->StringGridTRP->RowCount(); ++l)
                trp.push_back(Linha(j->StringGridTRP, l));
        });
        EXPECT_EQ(L(prodist), L({"1008", "0,50 %", "3", "15/06/25", "1"}));
        ASSERT_EQ(trp.size(), 3u);
        EXPECT_EQ(L(trp[2].mid(0, 6)), L({"3", "16/06/25", "00:20:00", "221,200 V", "217,500 V", "222,400 V"}));
    }

    // Everything checked here comes from one call of the timer's handler, with no button pressed.
    // The fields are looked up by name, and the stamp of the first week is that of its first
    // reading, 09/06/25 at 00:00:00.
    void Percentis() {
        QStringList percentis;
        AbrirModal([] { Acionar(FormMain->MenuPercentil); }, FormPercentilNovosModelos, [&] {
            FormPercentilNovosModelos->TimerTimer();
            for (const char* n : {"EstampaTempoS1", "S1V1", "S1THD2", "S1PSTU3", "DesequilibrioTensaoS1"})
                percentis << FormPercentilNovosModelos->EditPercentil(QLatin1String(n))->text();
        });
        EXPECT_EQ(L(percentis), L({"09/06/25  00:00:00", "220,300", "2,600", "0,340", "0,800"}));
    }

    // The button's caption names what the next click will do: "Liberar" once the storage is
    // paused, "Pausar" while it runs. The storage must be running at the start, and the second
    // click leaves it running again.
    void Pausa() {
        ASSERT_NO_FATAL_FAILURE(Clicar(FormMain->BitBtnPausarArmazenamento));
        EXPECT_EQ(FormMain->BitBtnPausarArmazenamento->text().toStdString(), "Liberar");
        ASSERT_NO_FATAL_FAILURE(Clicar(FormMain->BitBtnPausarArmazenamento));
        EXPECT_EQ(FormMain->BitBtnPausarArmazenamento->text().toStdString(), "Pausar");
    }
};

TEST_F(MapasSemanas, Analisador161Submodelo50) {
    ASSERT_NO_FATAL_FAILURE(Iniciar(QStringLiteral("analisador-161-submodelos.txt"), true));
    ASSERT_NO_FATAL_FAILURE(Adicionar(QStringLiteral("16150"), QStringLiteral("127.0.0.5")));
    // Pausa() counts on this starting caption, as its first click must pause the storage and not
    // release it.
    EXPECT_EQ(FormMain->BitBtnPausarArmazenamento->text().toStdString(), "Pausar");
    Agregacao(8);
    Prodist();
    Percentis();
    Pausa();
    EXPECT_EQ(comando_.Terminar(), 0);
}

// Sub-model 51, and its utility files of the finished week.
TEST_F(MapasSemanas, Analisador161Submodelo51) {
    ASSERT_NO_FATAL_FAILURE(Iniciar(QStringLiteral("analisador-161-submodelos.txt"), true));
    ASSERT_NO_FATAL_FAILURE(Adicionar(QStringLiteral("16151"), QStringLiteral("127.0.0.6")));
    Agregacao(4);
    Prodist();
    Percentis();
    Pausa();

    const QString prefixo = Caminho(QStringLiteral("concessionaria"));
    AbrirModal([] { Acionar(FormMain->ArquivosConcessionaria); }, FormLeituraConcessionaria, [&] {
        Form_Ler_MM->Timer1Timer();
        // The poll is made on Form_Ler_MM, but the week is chosen in the window of the utility
        // files, which has check boxes of its own. A failure here leaves the callback before any
        // dialog reply is registered.
        ASSERT_TRUE(FormLeituraConcessionaria->CheckBoxSemana[0]->isEnabled());
        FormLeituraConcessionaria->CheckBoxSemana[0]->setChecked(true);
        dialogos_.EsperarArquivo(prefixo);
        dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Leitura Concluída com Sucesso!"));
        Clicar(FormLeituraConcessionaria->LerFinalizadas);
    });
    // The week's ten-minute rows, each at its own time.
    const QStringList txt = Arquivo(Caminho(QStringLiteral("concessionaria1.txt"))).split(QStringLiteral("\r\n"));
    // The header and 1008 rows are 1009 lines, at indexes 0 to 1008. The line break that ends the
    // last row adds an empty piece when the text is split, which makes 1010.
    ASSERT_GE(txt.size(), 1010);
    // Two tabs follow "Registro" because that one heading stands over two columns, the date and
    // the time.
    EXPECT_TRUE(txt[0].startsWith(QStringLiteral("\"Registro\"\t\t\"Van avg [V]\"\t\"Vbn avg [V]\""))) << qPrintable(txt[0]);
    EXPECT_EQ(txt[2].section(QLatin1Char('\t'), 0, 9).toStdString(),
              "09/06/2025\t00:10:00\t219,80\t220,30\t220,10\t217,25\t217,75\t217,00\t223,25\t223,75");
    EXPECT_EQ(txt[1008].section(QLatin1Char('\t'), 0, 4).toStdString(), "15/06/2025\t23:50:00\t219,30\t219,80\t219,60");
    // A row ends with a tab after its last field, and that tab is part of the expected text.
    EXPECT_TRUE(txt[1008].endsWith(QStringLiteral("Válido\t"))) << qPrintable(txt[1008]);
    const QString csv = Arquivo(Caminho(QStringLiteral("concessionaria1.csv")));
    // The CSV file separates its fields with semicolons and pads the time with spaces on the left,
    // so the spaces in this text count.
    EXPECT_TRUE(csv.contains(QStringLiteral("15/06/2025;            23:50:00;"))) << qPrintable(csv.left(600));
    EXPECT_TRUE(QFile::exists(Caminho(QStringLiteral("concessionaria1.zdq"))));
    EXPECT_EQ(comando_.Terminar(), 0);
}

} // namespace
