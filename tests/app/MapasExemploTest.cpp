// Every example map of tools/mapas/ served by the simulator command and driven through the
// program: the device added, its panel, one pass of its reading window and the download of
// every memory the map holds, each checked against the values and time stamps the map
// gives, and each export written.
#include "app/MapasExemploTeste.h"

#include "events/Le_Eventos.h"
#include "massmemory/LeituraMM.h"
#include "minmax/MinMaxNG.h"
#include "core/Emulador.h"
#include "motor/StatusDravik.h"
#include "percentiles/Percentil.h"
#include "grouping/AgrupAgreg.h"
#include "grouping/SelReg_THDHarmonicos.h"
#include "minmax/Minimosmaximostrp.h"
#include "minmax/Minmaxharmonicas.h"
#include "percentiles/Formflicker.h"
#include "prodist/DesenhoProdist.h"
#include "prodist/GraficoHistograma.h"
#include "prodist/GraficoTRP.h"
#include "prodist/GraficosProdist.h"
#include "prodist/LeituraProdist.h"
#include "prodist/PaginaProdist.h"
#include "prodist/RelatorioProdist.h"
#include "motor/dravik.h"
#include "core/Clock.h"
#include "devices/Altera.h"
#include "devices/Serial.h"
#include "devices/Alterarip.h"
#include "devices/LerEnergia.h"
#include "devices/TestarTodos.h"
#include "programming/alteraNG.h"
#include "devices/Zerar.h"
#include "devices/Zerartodos.h"
#include "massmemory/Memoria.h"
#include "minmax/MinMax.h"
#include "motor/DravikSocContadorErro.h"
#include "motor/DravikSocNovosCMDs.h"
#include "motor/LeituraLog.h"
#include "reading/Delta.h"
#include "registerviews/grandInit16.h"
#include "registerviews/grandUInit16.h"
#include <QPlainTextEdit>
#include "platform/Tempo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

#include <QDir>

namespace {

using teste::MapaExemploTeste;

// Runs the program's own windows against simulated meters and checks the texts they show. A test
// starts one map with Iniciar, registers the meter with Adicionar, then presses the main window's
// buttons and menus. Texts are copied into lists inside the callbacks, while a window is open, and
// mostly compared after it has closed. Answers to message boxes and file dialogs go into
// `dialogos_` before the click that raises them, so that order matters. The windows are reached
// through global form pointers, and `comando_` is ended last, with exit value 0 expected.
class MapasExemplo : public MapaExemploTeste {
protected:
    // The mass-memory window from the main window: one download, then its export to
    // `arquivo`; the grid rows as the download left them.
    std::vector<QStringList> BaixarMemoriaMassa(const QString& arquivo) {
        // Starts empty and is filled by the handler below, so if the window never opens the caller
        // gets no rows and its size check stops the test.
        std::vector<QStringList> linhas;
        // The handler is queued before BitBtnLerMM is clicked, because the download and the export
        // have to happen while the window that this click opens is still up.
        dialogos_.EsperarModal([&](QDialog* janela) {
            // EXPECT and not ASSERT: a gtest ASSERT returns without a value, which does not
            // compile in a lambda that returns int.
            EXPECT_EQ(janela, FormLerMM);
            Clicar(FormLerMM->SpeedButtonLer);
            // Row 0 is the heading, so a map with four records gives five rows. The copy is made
            // before the export click, which keeps the rows as the download alone left them.
            for (int l = 0; l < FormLerMM->StringGrid->RowCount(); ++l)
                linhas.push_back(Linha(FormLerMM->StringGrid, l));
            // The file name has to be waiting before SpeedButtonLerGravar is pressed, since that
            // click is what asks for it.
            dialogos_.EsperarArquivo(arquivo);
            Clicar(FormLerMM->SpeedButtonLerGravar);
            return int(QDialog::Rejected);
        });
        Clicar(FormMain->BitBtnLerMM);
        // A count other than 0 means that an expected dialog did not come, either the window
        // itself or the file name. The message texts are joined into the failure output, so they
        // have to be read before Limpar.
        EXPECT_EQ(dialogos_.Pendentes(), 0) << qPrintable(dialogos_.TextosMensagens().join(QLatin1Char('|')));
        dialogos_.Limpar();
        return linhas;
    }
};

// The meter 148 (sub-model 1, with the motor module): panel, reading, mass memory.
TEST_F(MapasExemplo, Medidor148) {
    // An ASSERT that fails inside a helper leaves only that helper. The wrapper turns this into a
    // stop of the test itself, so nothing below runs without a simulator or a registered meter.
    ASSERT_NO_FATAL_FAILURE(Iniciar(QStringLiteral("medidor-148.txt"), true));
    ASSERT_NO_FATAL_FAILURE(Adicionar(QStringLiteral("12345")));
    EXPECT_EQ(FormMain->EditModelo->text().toStdString(), "QUADRIX VISTOR MM");
    EXPECT_EQ(FormMain->EditTC->text().toStdString(), "200,00");
    EXPECT_EQ(FormMain->EditIA->text().toStdString(), "15");

    // The reading window, then from it the motor module's window: its status read until the
    // module reports mode IMPROVE with the motor OK, then its "Send Version" (version 1.2, OEM
    // code 10).
    QStringList modulo;
    // Both arguments are lambdas, so the members of FormPomekLer are looked up when UmaPassada
    // calls them and not while the arguments are being built. The first pairs a field with the
    // text it has to show; the second holds further steps to take from the same window.
    UmaPassada(
        [] {
            return Campos{{FormPomekLer->EditUFN0, QStringLiteral("220,400")},
                          {FormPomekLer->EditI1, QStringLiteral("15,100")},
                          {FormPomekLer->EditEAP, QStringLiteral("15234,500")}};
        },
        [&] {
            // A failed ASSERT here returns from this lambda only. The test then goes on with a
            // short `modulo`, and the comparison after the pass fails as well.
            ASSERT_NO_FATAL_FAILURE(Clicar(FormPomekLer->SpeedButtonDravik));
            ASSERT_TRUE(FormDravik->isVisible());
            // The click on ButtonRead does its reading before it returns, so the stop has to come
            // from an event handled meanwhile. The timer gives that event and must be connected
            // and started before the click.
            QTimer vigia;
            // Sixty seconds, in milliseconds. If the module never reports IMPROVE, the reading is
            // stopped anyway and the test ends in a failed comparison and not in an endless loop.
            const QDeadlineTimer prazo(60000);
            QObject::connect(&vigia, &QTimer::timeout, [&] {
                if (FormDravik->StaticTextModo->text() == QLatin1String("IMPROVE") || prazo.hasExpired()) {
                    // Stopped before the button is pressed, so a further tick handled during the
                    // stop cannot press it a second time.
                    vigia.stop();
                    ClicarParaParar(FormDravik->ButtonStop, [] { FormDravik->ButtonStopClick(); });
                }
            });
            vigia.start(5);
            Clicar(FormDravik->ButtonRead);
            Fotografar(FormDravik);
            // The lamp's colour test is a bool, which QString::number turns into "1" or "0", so it
            // can be compared in the same list as the texts. These two values are taken before the
            // command is sent, while the status is the latest thing shown.
            modulo << FormDravik->StaticTextModo->text()
                   << QString::number(FormDravik->Lampada(1)->Cor() == dravik::kLima);
            // The selection has to be made before ButtonEnviar is pressed, as that click sends
            // whatever command is current. Index 2 counts from 0, so it is the third entry.
            FormDravik->ComboBoxComando->setCurrentIndex(2);
            Clicar(FormDravik->ButtonEnviar);
            modulo << FormDravik->StaticTextResposta->text() << FormDravik->StaticTextMaior->text()
                   << FormDravik->StaticTextMenor->text() << FormDravik->StaticTextOEM->text();
            Clicar(FormDravik->ButtonExit);
        });
    // The fields can be traced to the answer's bytes: 01 is the 1, 02 is the 2, and 00 0A read as
    // one hexadecimal number is 10. The first two entries come from the status reading before it.
    EXPECT_EQ(L(modulo), L({"IMPROVE", "1", "RECEIVED 01 02 00 0A", "1", "2", "10"}));

    const QString arquivo = Caminho(QStringLiteral("mm148.txt"));
    const std::vector<QStringList> grade = BaixarMemoriaMassa(arquivo);
    // ASSERT, because rows 1 and 4 are indexed below and a shorter vector would be read past its
    // end. Five rows are the heading and four records.
    ASSERT_EQ(grade.size(), 5u);
    // Record 1: stamp, the module's state (OK, Improve, motor OK), I, P, ..., In, checksum.
    EXPECT_EQ(L(grade[1]), L({"1", "15/06/25", "13:45:00", "Module OK", "Improve", "OK", "14,750", "9010,000",
                                     "3820,000", "0,920", "60,000", "15231,750", "3125,500", "8,625", "0,750", "OK"}));
    // The panel showed an interval of 15, and record 4 lies three intervals after record 1: 13:45
    // plus 45 minutes is 14:30. A record lost or doubled on the way would break this.
    EXPECT_EQ(L(grade[4].mid(0, 3)), L({"4", "15/06/25", "14:30:00"}));
    // Column 11 is the one that held 15231,750 in record 1. value() gives an empty string for a
    // column that does not exist, so a short row fails the comparison and does not stop the
    // program.
    EXPECT_EQ(grade[4].value(11).toStdString(), "15234,250");
    // The file is read back from disk, so these checks cover what the export wrote and not only
    // what the grid shows. The whole text is printed on failure.
    const QString exportado = Arquivo(arquivo);
    EXPECT_TRUE(exportado.contains(QStringLiteral("14:30:00"))) << qPrintable(exportado);
    EXPECT_TRUE(exportado.contains(QStringLiteral("15234,250"))) << qPrintable(exportado);

    // Comes last because every window above still depends on the simulator's answers.
    EXPECT_EQ(comando_.Terminar(), 0);
}

// The analyser 161: panel, reading with its own minima and maxima (harmonics included) and the
// grouping and aggregation window, mass memory of three-byte values, three-phase sags.
TEST_F(MapasExemplo, Analisador161) {
    ASSERT_NO_FATAL_FAILURE(Iniciar(QStringLiteral("analisador-161.txt"), true));
    ASSERT_NO_FATAL_FAILURE(Adicionar(QStringLiteral("22161")));
    EXPECT_EQ(FormMain->EditModelo->text().toStdString(), "QUADRIX NG");
    EXPECT_EQ(FormMain->EditVersao->text().toStdString(), "4.0");
    EXPECT_EQ(FormMain->EditTC->text().toStdString(), "100,00");
    EXPECT_EQ(FormMain->EditIA->text().toStdString(), "15");
    EXPECT_EQ(FormMain->EditGravacao->text().toStdString(), "Circular");

    // The reading window, then from it the analyser's own minima and maxima with its harmonic
    // window, and the grouping and aggregation window on its ten-minute view of phase 1.
    const auto Celula = [](QWidget* janela, const char* nome) {
        // The lookup goes by object name and gives a null pointer when no line edit of that name
        // exists, so the names passed in must match the window's children exactly.
        return janela->findChild<QLineEdit*>(QLatin1String(nome));
    };
    // Kept as a named lambda because it is used twice: Ligar runs with it while the windows are
    // open, and it is called again after the pass to supply the expected texts. Its fields lie in
    // two windows, FormMinMax_NG and FormMinMax_Harm.
    const auto minMax = [&] {
        return Campos{{Celula(FormMinMax_NG, "EditU1Min"), QStringLiteral("213,900 V")},
                      {Celula(FormMinMax_NG, "EditU1Max"), QStringLiteral("228,100 V")},
                      {Celula(FormMinMax_NG, "EditI3Max"), QStringLiteral("28,400 A")},
                      {Celula(FormMinMax_NG, "EditFreqMin"), QStringLiteral("59,910 Hz")},
                      {Celula(FormMinMax_NG, "EditTHDI3Max"), QStringLiteral("12,50 %")},
                      {Celula(FormMinMax_Harm, "EditHarmU1H3Min"), QStringLiteral("1,20 %")},
                      {Celula(FormMinMax_Harm, "EditHarmU1H3Max"), QStringLiteral("2,50 %")},
                      {Celula(FormMinMax_Harm, "EditHarmI1H7Max"), QStringLiteral("4,50  %")}};
    };
    // Declared outside the pass so that the steps can fill it by reference and the comparison can
    // still use it once the windows are closed.
    Campos vistosMinMax;
    QStringList agregacao;
    UmaPassada(
        [] {
            return Campos{{FormPomekLer->EditUFN1, QStringLiteral("220,100")},
                          {FormPomekLer->EditI3, QStringLiteral("15,200")},
                          {FormPomekLer->EditF0, QStringLiteral("60,0")},
                          {FormPomekLer->EditTHDI3, QStringLiteral("9,00")},
                          {FormPomekLer->EditUMax0, QStringLiteral("227,800")},
                          {FormPomekLer->EditEAP, QStringLiteral("15234,500")},
                          {FormPomekLer->EditDA, QStringLiteral("8,700")}};
        },
        [&] {
            // The order is fixed: the harmonic window is opened by a button of FormMinMax_NG, and
            // both must be up before Ligar, since the expected fields are spread over the two.
            ASSERT_NO_FATAL_FAILURE(Clicar(FormPomekLer->SpeedButtonMinMax));
            ASSERT_NO_FATAL_FAILURE(Clicar(FormMinMax_NG->SpeedButtonHarmonicas));
            vistosMinMax = Ligar(minMax);
            Fotografar(FormMinMax_NG);
            Fotografar(FormMinMax_Harm);
            // The harmonic window goes first, then the window it was opened from, so neither is
            // left open when the grouping window comes up.
            FormMinMax_Harm->close();
            Clicar(FormMinMax_NG->SpeedButtonFechar);

            ASSERT_NO_FATAL_FAILURE(Clicar(FormPomekLer->SpeedButtonAgregAgrup));
            ASSERT_TRUE(FormAgrupAgreg->isVisible());
            // Every record selected (what the selection window starts with), then the view.
            AbrirModal([] { Acionar(FormAgrupAgreg->mnuSelecionarRegistros_THDeHarmonicos_THDeHarmonicos); },
                       FormSelReg_THDHarmonicos, [] {
                           EXPECT_TRUE(FormSelReg_THDHarmonicos->CheckBoxAgreg10minFase1U->isChecked());
                           // Accepting the window untouched keeps its default selection, of which
                           // the check above has confirmed the box for the view read next.
                           Clicar(FormSelReg_THDHarmonicos->BitBtnOK);
                       });
            // The view is chosen only after the selection window has been accepted, so the records
            // it needs are already among those selected.
            ASSERT_NO_FATAL_FAILURE(Acionar(FormAgrupAgreg->submnuLerFase1U_agreg_10m));
            TStringGrid* harmonicos = FormAgrupAgreg->StringGridA10_THD_Agrup_U1;
            TStringGrid* valores = FormAgrupAgreg->StringGridFase1UAgreg10;
            // Waits for the time stamp and for a value cell, so a view that is only half filled
            // does not end the reading. trimmed() makes a cell holding nothing but blanks count as
            // empty.
            LigarAte([&] { return !FormAgrupAgreg->EditAgreg10mU1->text().isEmpty() && !valores->Cells(1, 4).trimmed().isEmpty(); });
            Fotografar(FormAgrupAgreg);
            // The cell arguments are column first, then row: (1, 1), (1, 2) and (1, 4) walk down
            // column 1. Texts come from two different grids and end up in one list, in the order
            // of the expected values after the pass.
            agregacao << FormAgrupAgreg->EditAgreg10mU1->text() << valores->Cells(1, 1) << valores->Cells(1, 2)
                      << valores->Cells(1, 4) << harmonicos->Cells(1, 3) << harmonicos->Cells(1, 5);
            FormAgrupAgreg->close();
        });
    // Compares the texts gathered while the windows were open with the expected ones. minMax()
    // looks the fields up again here, so the two forms must still exist after having been closed.
    Conferir(vistosMinMax, minMax());
    EXPECT_EQ(L(agregacao), L({"14:30:00", "220,200 V", "2,450 %", "0,850 %", "1,80 %", "1,10 %"}));

    const QString arquivoMM = Caminho(QStringLiteral("mm161.txt"));
    const std::vector<QStringList> grade = BaixarMemoriaMassa(arquivoMM);
    // The heading and three records; the rows up to index 3 are used below.
    ASSERT_EQ(grade.size(), 4u);
    EXPECT_EQ(L(grade[1]), L({"1", "15/06/25", "14:00:00", "220,250", "220,500", "219,750", "15,000", "15,250",
                                     "15,125", "9210,000", "15233,000", "OK"}));
    // Two intervals of 15 minutes after record 1: 14:00 becomes 14:30.
    EXPECT_EQ(L(grade[3].mid(0, 3)), L({"3", "15/06/25", "14:30:00"}));
    // Column 10 here, not 11 as for the 148: this grid has three voltages and three currents and
    // no module state, so the energy stands elsewhere.
    EXPECT_EQ(grade[3].value(10).toStdString(), "15234,250");
    EXPECT_TRUE(Arquivo(arquivoMM).contains(QStringLiteral("15234,250")));

    // "Eventos": the reference voltages (a tick of the window's timer) and the three-phase
    // sags the reading area holds.
    const QString arquivoEventos = Caminho(QStringLiteral("eventos161.txt"));
    // Filled inside the window's steps and compared after it has closed, like the two lists that
    // follow.
    std::vector<QStringList> eventos;
    QString data;
    QStringList referencias;
    AbrirModal([] { Acionar(FormMain->MenuEventos); }, FormLeEventos, [&] {
        // The timer's handler is called directly, which gives one reading at once and makes the
        // test independent of the timer's interval.
        FormLeEventos->TimerTensaoRef();
        for (QLineEdit* e : {FormLeEventos->EditFATRef, FormLeEventos->EditFBTRef, FormLeEventos->EditFCTRef})
            referencias << e->text();
        // Queued before the button is pressed, since the click asks this question and the sags are
        // read only within that same click, after the Yes.
        dialogos_.EsperarMensagem(plataforma::BotaoSim, QStringLiteral("'Afundamento' do dispositivo 127.0.0.1?"));
        Clicar(FormLeEventos->ButtonAfundamento);
        for (int l = 0; l < FormLeEventos->StringGrid->RowCount(); ++l)
            eventos.push_back(Linha(FormLeEventos->StringGrid, l));
        // Headings and values whole, "Afundamento" too.
        EXPECT_EQ(L(Cortadas(FormLeEventos->StringGrid)), "");
        Fotografar(FormLeEventos, QStringLiteral("Afundamento"));
        // Date and time sit in two fields and are joined by a blank, to be compared as one text.
        data = FormLeEventos->EditData->text() + QLatin1Char(' ') + FormLeEventos->EditHora->text();
        // The export raises two dialogs, first the file name and then the message that the file
        // was saved. Both must be queued before the click.
        dialogos_.EsperarArquivo(arquivoEventos);
        dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Arquivo salvo com sucesso!"));
        Clicar(FormLeEventos->BitBtnExportar);
    });
    EXPECT_EQ(L(referencias), L({"220,00 V", "220,00 V", "220,00 V"}));
    EXPECT_EQ(data.toStdString(), "15/06/2025 14:35:20");
    // The heading and two sags. ASSERT protects the indexing of rows 1 and 2.
    ASSERT_EQ(eventos.size(), 3u);
    // The fraction of a second has four digits, so ,1520 is 0.152 second and the 00:00:01,2500 of
    // the next row is 1.25 seconds.
    EXPECT_EQ(L(eventos[1]), L({"1", "10/06/25 08:12:33,4560", "00:00:00,1520", "165,500 V", "VA,VB,VC"}));
    EXPECT_EQ(L(eventos[2].mid(0, 3)), L({"2", "12/06/25 17:45:02,0830", "00:00:01,2500"}));
    const QString exportado = Arquivo(arquivoEventos);
    EXPECT_TRUE(exportado.contains(QStringLiteral("12/06/25 17:45:02,0830"))) << qPrintable(exportado);

    EXPECT_EQ(comando_.Terminar(), 0);
}

// The analyser 161's power quality: percentile weeks, flicker, PRODIST (the finished week
// downloaded, its TRP chart, histogram and report; the week in progress) and the TRP minima
// and maxima.
TEST_F(MapasExemplo, Analisador161QualidadeDeEnergia) {
    // gtest builds a new fixture object for each test, so the simulator has to be started and the
    // analyser registered again even though the map is the same as before.
    ASSERT_NO_FATAL_FAILURE(Iniciar(QStringLiteral("analisador-161.txt"), true));
    ASSERT_NO_FATAL_FAILURE(Adicionar(QStringLiteral("22161")));

    // "Percentil": both weeks as the window shows them, then the week in progress exported.
    const QString arquivoPercentil = Caminho(QStringLiteral("percentil161.txt"));
    QStringList semanas;
    AbrirModal([] { Acionar(FormMain->MenuPercentil); }, FormPercentil, [&] {
        // Each field is looked up by name, and a name that is not found adds "sem" and that name
        // to the list. The comparison then says which field is absent, and no null pointer is
        // followed.
        for (const char* nome : {"EstampaTempoAndamentoDia1", "EstampaTempoAndamentoIS", "AndamentoDia1V1",
                                 "AndamentoDia1THD2", "AndamentoDia1U3H3", "PSTAndamentoDia1U1",
                                 "EstampaTempoFinalizadaDia7", "FinalizadaDia1V3"})
            semanas << (FormPercentil->EditPercentil(QLatin1String(nome)) ? FormPercentil->EditPercentil(QLatin1String(nome))->text()
                                                                           : QStringLiteral("sem %1").arg(QLatin1String(nome)));
        dialogos_.EsperarArquivo(arquivoPercentil);
        Clicar(FormPercentil->Button1);
    });
    // Stops the window's timer once its texts are taken, so it does not go on firing while the
    // next windows are tested.
    FormPercentil->Timer->stop();
    // The dates check each other: the finished week's day 7 is 15/06, the day before the other
    // week's day 1, 16/06, and six days after that comes 22/06.
    EXPECT_EQ(L(semanas), L({"16/06/25  00:00:00", "22/06/25  00:00:00", "220,300", "2,600", "1,250", "0,350",
                                    "15/06/25  00:00:00", "219,500"}));
    const QString percentis = Arquivo(arquivoPercentil);
    EXPECT_TRUE(percentis.contains(QStringLiteral("16/06/25  00:00:00"))) << qPrintable(percentis);
    EXPECT_TRUE(percentis.contains(QStringLiteral("220,300"))) << qPrintable(percentis);

    // "Flicker": one tick of its timer.
    QStringList flicker;
    AbrirModal([] { Acionar(FormMain->MenuFlicker); }, Form_Flicker, [&] {
        // One direct call of the timer's handler fills the fields, so they can be read on the next
        // line without waiting.
        Form_Flicker->TimerFlickerTimer();
        flicker << Form_Flicker->EditPST1->text() << Form_Flicker->EditPST3->text() << Form_Flicker->EditPLT2->text();
    });
    EXPECT_EQ(L(flicker), L({"0,350", "0,340", "0,410"}));

    // "PRODIST": the status of both weeks (a tick of the window's timer); the finished week
    // downloaded, its TRP chart, histogram and report; then the week in progress.
    QStringList prodist;
    // Takes rows from both downloads: the first three entries belong to the finished week and the
    // last three to the week in progress.
    std::vector<QStringList> trp;
    QStringList rodapeTRP, histograma, relatorio;
    double minimoEixo = 0, maximoEixo = 0;
    AbrirModal([] { Acionar(FormMain->MenuProdist); }, FormLeituraProdist, [&] {
        TFormLeituraProdist* j = FormLeituraProdist;
        // This tick fills the status fields of both weeks, so it has to come before the line that
        // reads them. Index 0 of Semana is the finished week and index 1 the one in progress.
        j->TimerProdistTimer();
        prodist << j->EditQtd1008Leituras->text() << j->Semana[0].DRPTotal->text() << j->Semana[0].QtdExp->text()
                << j->EditQtdAndamento->text() << j->Semana[1].DRPTotal->text() << j->EditData->text()
                << j->EditHora->text() << j->Momentaneo.Fase[0][0]->text() << j->Momentaneo.Total[1]->text();
        // The message closes the download, which runs inside the click. When the click returns,
        // the grids are complete and can be read.
        dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Leitura concluída"));
        Clicar(j->ButtonTRP_Leituras);
        // Heading, first reading and last reading. A full week has 1008 of them, one each ten
        // minutes: 7 days x 24 hours x 6. Row 1008 is the last because the heading takes row 0.
        for (int l : {0, 1, 1008})
            trp.push_back(Linha(j->StringGridTRP, l));
        // Each histogram row becomes one entry, its cells joined by a bar, so three rows add three
        // entries to the list. The columns are the band and then one count per phase.
        for (int l : {21, 22, 23})
            prodist << Linha(j->StringGridHistograma, l).join(QLatin1Char('|'));

        // Opened from inside the steps of the PRODIST window, which stays up beneath it. The chart
        // is drawn from the week just downloaded, so this has to precede the download of the week
        // in progress.
        AbrirModal([] { Clicar(FormLeituraProdist->ButtonGerarGraficoTRP); }, FormGraficoTRP, [&] {
            TChartTRP* g = FormGraficoTRP->ChartTRP;
            // The assignment replaces the list with the chart's two footer lines; the title and
            // the number of points are appended later, which gives the four entries compared
            // below.
            rodapeTRP = g->Rodape;
            minimoEixo = g->EixoMinimo;
            maximoEixo = g->EixoMaximo;
            rodapeTRP << g->TituloInferior << QString::number(g->Fases[0].pontos.size());
        });
        AbrirModal([] { Clicar(FormLeituraProdist->ButtonGerarHistograma); }, FormGraficoHistograma, [&] {
            TChartHistograma* g = FormGraficoHistograma->ChartHistogramaFA;
            // Bands with no reading are left out, so the expected list names just the three bands
            // that hold any. A reading counted in a wrong band would show up as an extra entry.
            for (const PontoGrafico& p : g->Barras.pontos)
                if (p.y > 0)
                    histograma << p.rotulo + QLatin1Char('=') + QString::number(p.y);
            histograma << g->Rodape;
        });
        AbrirModal([] { Clicar(FormLeituraProdist->BitBtnGerarRelatorio); }, FormRelatorioProdist, [&] {
            const PaginaProdist& p = FormRelatorioProdist->QuickRep1();
            for (const char* nome : {"QRLabelTensaoNominal", "QRLabelAdequadaInferior", "QRLabelPrecariaSuperior",
                                     "QRLabelDataInicial", "QRLabelDataFinal", "QRLabelTotalLeituras",
                                     "QRLabelTotalDRP", "QRLabelMaxTRP", "QRLabelMinTRP"})
                relatorio << p.TextoDe(QLatin1String(nome));
            // Label 21 corresponds to row 21 of the histogram grid, so the report has to repeat
            // the 576 found there for the first phase.
            relatorio << FormRelatorioProdist->QuickRep2().TextoDe(QStringLiteral("QRLabelHistFA21"));
        });

        // The same message is queued a second time because the first download has used up the
        // earlier one.
        dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Leitura concluída"));
        Clicar(j->ButtonTRP_Andamento);
        // This download writes into the same StringGridTRP, so the finished week's rows had to be
        // copied beforehand. Here rows 1 to 3 are the first three readings.
        for (int l = 1; l <= 3; ++l)
            trp.push_back(Linha(j->StringGridTRP, l));
        Fotografar(j);
    });
    // Each phase's counts add up to the whole week: 576 + 288 + 144, 432 + 288 + 288 and 432 + 432
    // + 144 are all 1008. No reading falls outside these three bands.
    EXPECT_EQ(L(prodist), L({"1008", "0,50 %", "2", "3", "0,40 %", "15/06/25", "23:50:00", "1", "2",
                                    "0,99 - 1,00|576|432|432", "1,00 - 1,01|288|288|432", "1,01 - 1,02|144|288|144"}));
    // Three rows from each download. The indices below go up to 5.
    ASSERT_EQ(trp.size(), 6u);
    EXPECT_EQ(L(trp[0].mid(0, 4)), L({"   Leitura", "Tensão V1", "Tensão V2", "Tensão V3"}));
    EXPECT_EQ(L(trp[1]), L({"1", "219,800 V", "220,300 V", "220,100 V"}));
    EXPECT_EQ(L(trp[2]), L({"1008", "219,300 V", "219,800 V", "219,600 V"}));
    EXPECT_EQ(L(trp[3]), L({"1", "219,800 V", "220,300 V", "220,100 V"}));
    EXPECT_EQ(L(trp[5]), L({"3", "221,200 V", "221,000 V", "220,700 V"}));
    // The chart spans the week's readings from its start to its end, its axis around the
    // adequate band, not the critical one.
    EXPECT_EQ(L(rodapeTRP), L({"Início: 09/06/25 00:00:00", "Fim: 15/06/25 23:50:00", "1008 Leituras", "1008"}));
    // Only limits are checked, not exact ends. The report gives the adequate band as 202 to 233 V,
    // and an axis that stays between 180 and 245 still leaves a margin around it.
    EXPECT_GT(minimoEixo, 180);
    EXPECT_LT(maximoEixo, 245);
    EXPECT_EQ(L(histograma), L({"0,99 - 1,00=576", "1,00 - 1,01=288", "1,01 - 1,02=144",
                                       "Início: 09/06/25 00:00:00", "Fim: 15/06/25 23:50:00"}));
    // The labels come as printed, some with a caption before the value. The last entry is from the
    // second page, the others from the first.
    EXPECT_EQ(L(relatorio), L({"Tensão Nominal: 220,00 V", "Inferior: 202,00 V", "Superior: 233,00 V",
                                      "Início da Medição: 09/06/25  00:00:00", "Término da Medição: 15/06/25  23:50:00",
                                      "Quantidade de Leituras: 1008", "0,50 %", "221,90 V", "218,90 V", "576"}));

    // "Mínimos e Máximos das TRPs": both periods' counts (a tick of its timer), the finished
    // week downloaded, then the week in progress.
    std::vector<QStringList> extremos;
    QStringList finalizada;
    AbrirModal([] { Acionar(FormMain->MnimoseMximos1); }, FormMinimosMaximosTRP, [&] {
        TFormMinimosMaximosTRP* j = FormMinimosMaximosTRP;
        // The handler is called before each of the two downloads, so the period's count is up to
        // date when its button is pressed.
        j->TimerMinMaxTRPTimer();
        dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Leitura concluída"));
        Clicar(j->ButtonFinalizadas);
        // This grid has no heading row, unlike StringGridTRP: row 0 is reading 1, so the last of
        // 1008 readings is in row 1007. The row count is therefore 1008 and not 1009.
        finalizada << QString::number(j->StringGridMinimosMaximos->RowCount())
                   << Linha(j->StringGridMinimosMaximos, 1007).mid(0, 4);
        // The second download needs its own tick and its own queued message, and it overwrites the
        // grid from which `finalizada` was just taken.
        j->TimerMinMaxTRPTimer();
        dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Leitura concluída"));
        Clicar(j->ButtonAndamento);
        // Starts at row 0, which is already a reading. The week in progress has three, hence the
        // three rows expected below.
        for (int l = 0; l < j->StringGridMinimosMaximos->RowCount(); ++l)
            extremos.push_back(Linha(j->StringGridMinimosMaximos, l));
        Fotografar(j);
    });
    ASSERT_EQ(extremos.size(), 3u);
    // After the number, each phase takes three cells: the reading, its minimum and its maximum, as
    // in 219,800 with 217,500 and 222,400.
    EXPECT_EQ(L(extremos[0]), L({"1", "219,800 V", "217,500 V", "222,400 V", "220,300 V", "218,100 V", "222,900 V",
                                 "220,100 V", "217,900 V", "222,600 V"}));
    EXPECT_EQ(L(extremos[2].mid(0, 4)), L({"3", "221,200 V", "218,800 V", "223,600 V"}));
    EXPECT_EQ(L(finalizada), L({"1008", "1008", "219,300 V", "216,400 V", "224,100 V"}));

    EXPECT_EQ(comando_.Terminar(), 0);
}

// The model 176 of the newer AC family: panel, reading, mass memory of three-byte values.
TEST_F(MapasExemplo, Lumbra176) {
    ASSERT_NO_FATAL_FAILURE(Iniciar(QStringLiteral("lumbra-176.txt")));
    ASSERT_NO_FATAL_FAILURE(Adicionar(QStringLiteral("17676")));
    EXPECT_EQ(FormMain->EditModelo->text().toStdString(), "LUMBRA");
    EXPECT_EQ(FormMain->EditVersao->text().toStdString(), "3.0");
    EXPECT_EQ(FormMain->EditTC->text().toStdString(), "100,00");
    EXPECT_EQ(FormMain->EditIA->text().toStdString(), "15");

    // With one argument the pass only compares the fields of the reading window; no other window
    // is opened from it.
    UmaPassada([] {
        return Campos{{FormPomekLer->EditUFN1, QStringLiteral("127,100")},
                      {FormPomekLer->EditI2, QStringLiteral("8,300")},
                      {FormPomekLer->EditF0, QStringLiteral("60,0")},
                      {FormPomekLer->EditEAP, QStringLiteral("8754,250")},
                      {FormPomekLer->EditDA, QStringLiteral("2,900")}};
    });

    const QString arquivo = Caminho(QStringLiteral("mm176.txt"));
    const std::vector<QStringList> grade = BaixarMemoriaMassa(arquivo);
    // The heading and three records, as rows 1 and 3 are indexed below.
    ASSERT_EQ(grade.size(), 4u);
    EXPECT_EQ(L(grade[1]), L({"1", "20/06/25", "09:00:00", "127,250", "127,500", "126,750", "8,000", "8,250",
                                     "8,125", "2950,000", "8752,500", "OK"}));
    // Again two intervals of 15 minutes, from 09:00 in record 1 to 09:30 in record 3.
    EXPECT_EQ(L(grade[3].mid(0, 3)), L({"3", "20/06/25", "09:30:00"}));
    // Column 10 is the energy, just before the checksum. It has risen from 8752,500 in record 1
    // and stays below the 8754,250 of the reading window.
    EXPECT_EQ(grade[3].value(10).toStdString(), "8754,000");
    EXPECT_TRUE(Arquivo(arquivo).contains(QStringLiteral("09:30:00")));

    EXPECT_EQ(comando_.Terminar(), 0);
}

// The model 242 with its own loop: panel, reading, mass memory of four-byte values.
TEST_F(MapasExemplo, Xelor242) {
    ASSERT_NO_FATAL_FAILURE(Iniciar(QStringLiteral("xelor-242.txt")));
    ASSERT_NO_FATAL_FAILURE(Adicionar(QStringLiteral("24242")));
    EXPECT_EQ(FormMain->EditModelo->text().toStdString(), "Xelor 100");
    EXPECT_EQ(FormMain->EditVersao->text().toStdString(), "6.2");
    EXPECT_EQ(FormMain->EditTC->text().toStdString(), "100,00");
    EXPECT_EQ(FormMain->EditIA->text().toStdString(), "15");

    // Beside the electrical values this meter shows a whole number in EditPartidas, which is
    // compared as text without decimals.
    UmaPassada([] {
        return Campos{{FormPomekLer->EditUFN1, QStringLiteral("220,100")},
                      {FormPomekLer->EditI3, QStringLiteral("15,200")},
                      {FormPomekLer->EditEAP, QStringLiteral("15234,500")},
                      {FormPomekLer->EditDA, QStringLiteral("8,700")},
                      {FormPomekLer->EditPartidas, QStringLiteral("12")}};
    });

    const QString arquivo = Caminho(QStringLiteral("mm242.txt"));
    const std::vector<QStringList> grade = BaixarMemoriaMassa(arquivo);
    ASSERT_EQ(grade.size(), 4u);
    // Four-byte values appear with three decimals just like the three-byte ones of the other maps,
    // and the closing OK is the record's checksum.
    EXPECT_EQ(L(grade[1]), L({"1", "25/06/25", "10:00:00", "221,000", "220,500", "219,500", "12,000", "12,250",
                                     "12,500", "7810,500", "4410,250", "OK"}));
    EXPECT_EQ(L(grade[3].mid(0, 3)), L({"3", "25/06/25", "10:30:00"}));
    // The last value before the checksum, which was 4410,250 in record 1. Comparing the last
    // record too shows that the download did not repeat the first.
    EXPECT_EQ(grade[3].value(10).toStdString(), "4414,500");
    EXPECT_TRUE(Arquivo(arquivo).contains(QStringLiteral("10:30:00")));

    EXPECT_EQ(comando_.Terminar(), 0);
}

// The DC meter 244: panel, DC reading, mass memory of four-byte values.
TEST_F(MapasExemplo, LumbraDC244) {
    ASSERT_NO_FATAL_FAILURE(Iniciar(QStringLiteral("lumbra-dc-244.txt")));
    ASSERT_NO_FATAL_FAILURE(Adicionar(QStringLiteral("24424")));
    EXPECT_EQ(FormMain->EditModelo->text().toStdString(), "Lumbra DC");
    EXPECT_EQ(FormMain->EditVersao->text().toStdString(), "2.5");
    EXPECT_EQ(FormMain->EditIA->text().toStdString(), "15");

    // The fields are the DC ones of the same reading window, so a pass that filled the AC fields
    // instead would fail here.
    UmaPassada([] {
        return Campos{{FormPomekLer->EditUDC, QStringLiteral("48,200")},
                      {FormPomekLer->EditI2DC, QStringLiteral("8,500")},
                      {FormPomekLer->EditE, QStringLiteral("3521,500")},
                      {FormPomekLer->EditDP, QStringLiteral("1,180")},
                      {FormPomekLer->EditPartidas, QStringLiteral("4")}};
    });

    const QString arquivo = Caminho(QStringLiteral("mm244.txt"));
    const std::vector<QStringList> grade = BaixarMemoriaMassa(arquivo);
    ASSERT_EQ(grade.size(), 4u);
    EXPECT_EQ(L(grade[1]), L({"1", "30/06/25", "11:00:00", "48,250", "25,000", "10,000", "8,500", "6,500",
                                     "1206,250", "3520,750", "73,000", "OK"}));
    EXPECT_EQ(L(grade[3].mid(0, 3)), L({"3", "30/06/25", "11:30:00"}));
    // Column 9 and not 10 as in the AC grids: one voltage and other currents shift the energy. In
    // record 1 this column held 3520,750, and column 10 held 73,000.
    EXPECT_EQ(grade[3].value(9).toStdString(), "3521,250");
    EXPECT_TRUE(Arquivo(arquivo).contains(QStringLiteral("11:30:00")));

    EXPECT_EQ(comando_.Terminar(), 0);
}

} // namespace

namespace {

using teste::MapaExemploTeste;

// Adds no members; it gives these tests a suite name of their own. That is needed because
// Medidor148 is already the name of a test in MapasExemplo, and gtest does not accept the same
// suite and test name twice.
class MapasExemploJanelas : public MapaExemploTeste {};

// The meter 148's other windows: its own minima and maxima, the computed ones, the module's
// error counters and log, the register views, the module's new commands, the change window,
// the mass-memory configuration, the clock, the serial port settings and the resets.
TEST_F(MapasExemploJanelas, Medidor148) {
    ASSERT_NO_FATAL_FAILURE(Iniciar(QStringLiteral("medidor-148.txt"), true));
    ASSERT_NO_FATAL_FAILURE(Adicionar(QStringLiteral("12345")));
    // The computer's clock at 14:36 (the module's log takes a sample in each new minute).
    plataforma::DefinirRelogioPC([] { return QDateTime(QDate(2025, 6, 15), QTime(14, 36, 0)); });

    // From the reading window: the meter's minima and maxima, the minima and maxima the
    // program computes, the module's error counters (a window of its own, left empty) and
    // its log viewer, with a log file created, written by one pass and shown again.
    const QString log = Caminho(QStringLiteral("dravik.txt"));
    QStringList minMax, delta, contadores;
    QString textoLog;
    UmaPassada([] { return Campos{{FormPomekLer->EditUFN0, QStringLiteral("220,400")}}; },
               [&] {
                   // While the meter's own minima and maxima are shown, a pass reads only them.
                   ASSERT_NO_FATAL_FAILURE(Clicar(FormPomekLer->SpeedButtonMinMax));
                   // The reading is kept on until the first field shows its value; the window is
                   // then photographed and its texts are taken before it is closed.
                   LigarAte([] { return FormMinMax->EditUFN1->text() == QLatin1String("213,900"); });
                   Fotografar(FormMinMax);
                   minMax << FormMinMax->EditUFN1->text() << FormMinMax->EditUFF1->text()
                          << FormMinMax->EditMinPF0->text();
                   Clicar(FormMinMax->SpeedButtonFechar);

                   ASSERT_NO_FATAL_FAILURE(Clicar(FormPomekLer->SpeedButtonDelta));
                   // Cell (1, 1) is the first computed value. Once it is filled, the reading has
                   // passed through this window at least once.
                   LigarAte([] { return !FormDelta->StringGrid->Cells(1, 1).isEmpty(); });
                   ASSERT_NO_FATAL_FAILURE(Clicar(FormPomekLer->SpeedButtonCounterDravikSoc));

                   // The log: "LOG" down, a log file created, the module's status read (each
                   // pass in a new minute writes a sample), the file shown again.
                   FormPomekLer->PageControl1->setCurrentWidget(FormPomekLer->TabSheetOutros);
                   ASSERT_NO_FATAL_FAILURE(Clicar(FormPomekLer->SpeedButtonDravikLog));
                   ASSERT_TRUE(FormLeituraLog->isVisible());
                   // Creating the log raises two dialogs, the file name and the confirmation, and
                   // both are queued before the button is pressed.
                   dialogos_.EsperarArquivo(log);
                   dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Criado Arquivo de LOG!"));
                   Clicar(FormLeituraLog->ButtonSalvarLog);
                   // The new file already has some content, so its size is kept as the starting
                   // point. Only growth beyond it shows that a sample was written.
                   const qsizetype cabecalho = Arquivo(log).size();
                   ASSERT_NO_FATAL_FAILURE(Clicar(FormPomekLer->SpeedButtonDravik));
                   // The arguments are the button that starts the reading, the one that stops it,
                   // a condition for being started and one for being done. The file is read again
                   // at each check, until it is longer than its header.
                   LigarAte(FormDravik->ButtonRead, FormDravik->ButtonStop, [] { return true; },
                            [&] { return Arquivo(log).size() > cabecalho; });
                   Clicar(FormDravik->ButtonExit);
                   // The viewer is refreshed after the sample was written, since its text was
                   // loaded earlier; only then is the text copied.
                   Clicar(FormLeituraLog->ButtonAtualizar);
                   textoLog = FormLeituraLog->RichEditLogPA01->toPlainText();
                   // The casts give the three pointers one common type, without which the braces
                   // could not form a list to loop over.
                   for (QWidget* j : {static_cast<QWidget*>(FormDelta), static_cast<QWidget*>(FormDravikSocContadorErro),
                                      static_cast<QWidget*>(FormLeituraLog)})
                       Fotografar(j);
                   delta << Linha(FormDelta->StringGrid, 1).mid(0, 5);
                   for (QLineEdit* e : FormDravikSocContadorErro->Contadores())
                       contadores << e->text();
                   Clicar(FormLeituraLog->ButtonFechar);
                   Clicar(FormDelta->ButtonFechar);
               });
    EXPECT_EQ(L(minMax), L({"213,900", "370,200", "0,850"}));
    EXPECT_EQ(L(delta), L({"U1", "220,100", "220,100", "220,100", "V"}));
    // Eight counters, all empty: this window was opened but nothing filled it during the pass.
    EXPECT_EQ(L(contadores), L({"", "", "", "", "", "", "", ""}));
    EXPECT_TRUE(textoLog.contains(QStringLiteral("220,100"))) << qPrintable(textoLog);
    EXPECT_TRUE(textoLog.contains(QStringLiteral("IMPROVE"))) << qPrintable(textoLog);
    // An empty function takes the fixed 14:36 away again. The clock is set for the whole process
    // and not for this fixture, so it would otherwise stay in force after this part.
    plataforma::DefinirRelogioPC({});

    // The register views, one pass of each.
    QStringList visoes;
    AbrirModal([] { Acionar(FormMain->InputRegisterInt16); }, FormInt16, [&] {
        // The reading is started with one button and stopped with the other. LeituraDesligada at 0
        // shows that it has begun, and a first filled field shows that a pass has come through.
        LigarAte(FormInt16->BOT_DESLIGADO_Int16, FormInt16->BOT_LIGADO_Int16, [] { return FormInt16->LeituraDesligada == 0; },
                 [] { return !FormInt16->Edit(QStringLiteral("EditUFN1"))->text().isEmpty(); });
        visoes << FormInt16->Edit(QStringLiteral("EditUFN1"))->text() << FormInt16->Edit(QStringLiteral("EditI3"))->text();
        Fotografar(FormInt16);
        Clicar(FormInt16->Moldura.SpeedButtonFechar);
    });
    AbrirModal([] { Acionar(FormMain->InputRegisterUint16); }, FormUint16, [&] {
        LigarAte(FormUint16->Moldura.Desligado, FormUint16->Moldura.Ligado, [] { return FormUint16->LeituraDesligada == 0; },
                 [] { return !FormUint16->Edit(QStringLiteral("EditUFN1"))->text().isEmpty(); });
        visoes << FormUint16->Edit(QStringLiteral("EditUFN1"))->text();
        Fotografar(FormUint16);
        Clicar(FormUint16->Moldura.SpeedButtonFechar);
    });
    EXPECT_EQ(L(visoes), L({"220,100", "15,198", "220,100"}));

    // The module's new commands: command 0x88 asked and read.
    QStringList comando;
    AbrirModal([] { Acionar(FormMain->DravikSocNovosComandos1); }, FormDravikSocNovos_CMD, [&] {
        Clicar(FormDravikSocNovos_CMD->SpeedButtonCMD88);
        // The button is looked up as a QAbstractButton, the common base of Qt's buttons, so the
        // name alone decides and the exact button class does not matter. The click before it
        // selects the command that this one reads.
        Clicar(FormDravikSocNovos_CMD->findChild<QAbstractButton*>(QStringLiteral("SpeedButtonLER_CMD88")));
        for (const char* nome : {"EditP2", "EditP5", "EditP9", "EditP12"})
            comando << FormDravikSocNovos_CMD->findChild<QLineEdit*>(QLatin1String(nome))->text();
        Fotografar(FormDravikSocNovos_CMD, QStringLiteral("88"));
        Clicar(FormDravikSocNovos_CMD->SpeedButtonFechar);
    });
    EXPECT_EQ(L(comando), L({"220,100", "60,020", "15,200", "0,920"}));

    // The change window of models 147 and 148; then the device is selected again.
    QStringList alterar;
    // The lambda ends without pressing a button, so the question queued in it is met afterwards,
    // as the window goes away. No answers it, and no second meter is offered for change.
    AbrirModal([] { Acionar(FormMain->MenuDispAlterar); }, FormAlterar, [&] {
        alterar << FormAlterar->EditModelo->text() << FormAlterar->EditTC->text() << FormAlterar->EditTI->text();
        dialogos_.EsperarMensagem(plataforma::BotaoNao, QStringLiteral("Deseja alterar parâmetros de outro medidor?"));
    });
    EXPECT_EQ(L(alterar), L({"94 01", "200,00", "15"}));
    ASSERT_NO_FATAL_FAILURE(ClicarNaGrade(0));

    // The mass-memory configuration, as the device and the register hold it.
    QStringList memoria;
    AbrirModal([] { Acionar(FormMain->MenuMMConfigurar); }, FormMemoria, [&] {
        memoria << FormMemoria->EditIA->text() << FormMemoria->EditSelecionadosDravik->text();
    });
    EXPECT_EQ(L(memoria), L({"15", "082 - Status DravikSoC"}));
    // The device is selected again here too, because the windows that follow act on the grid's
    // selected row.
    ASSERT_NO_FATAL_FAILURE(ClicarNaGrade(0));

    // The clock (a tick of its timer).
    QStringList relogio;
    AbrirModal([] { Clicar(FormMain->BitBtnRelogio); }, FormClock, [&] {
        FormClock->TimerClockPomek_MMTimer();
        relogio << FormClock->EditDate->text() << FormClock->EditTime->text();
    });
    // This is the meter's own clock. The reading differs from the 14:36 given to the computer
    // earlier, so the two cannot be mixed up.
    EXPECT_EQ(L(relogio), L({"15/06/25", "14:35:20"}));

    // The serial port settings the device holds.
    int velocidade = -1, formato = -1;
    EsperarSelecao();
    AbrirModal([] { Acionar(FormMain->MenuDispSerial); }, FormSerial, [&] {
        // Lets events that are still waiting be handled before the radio groups are read.
        QCoreApplication::processEvents();
        // ItemIndex counts from 0. Both variables start at -1, which is no item's index that is
        // expected, so a window that never opened fails the comparisons below.
        velocidade = FormSerial->RadioGroupVelocidade->ItemIndex();
        formato = FormSerial->RadioGroupFormato->ItemIndex();
        Fotografar(FormSerial);
        dialogos_.EsperarMensagem(plataforma::BotaoNao, QStringLiteral("Deseja alterar parâmetros de outro medidor?"));
    });
    EXPECT_EQ(velocidade, 2) << "38400";
    EXPECT_EQ(formato, 3) << "8E1";
    ASSERT_NO_FATAL_FAILURE(ClicarNaGrade(0));

    // The resets of this device and of all: positive active energy reset (coil 5).
    AbrirModal([] { Clicar(FormMain->BitBtnZerarUm); }, FormZerarUm, [&] {
        EXPECT_TRUE(FormZerarUm->CheckBoxEAPos->isEnabled());
        FormZerarUm->CheckBoxEAPos->setChecked(true);
        // The reset asks first and confirms afterwards; both answers are queued in that order
        // before the click.
        dialogos_.EsperarMensagem(plataforma::BotaoSim, QStringLiteral("Deseja zerar contador(es) do dispositivo 127.0.0.1?"));
        dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Comando enviado para o dispositivo!"));
        Clicar(FormZerarUm->BitBtnZerar);
    });
    // The frame sent is Modbus TCP. After four zero bytes, 00 06 is the length, counting the six
    // bytes that follow: unit 01, function 05, address 00 04 and value ff 00, which means on. Coil
    // 5 goes out as address 4 because addresses on the wire start at 0.
    EXPECT_TRUE(comando_.Saida().contains("função 0x05: 00 00 00 00 00 06 01 05 00 04 ff 00")) << comando_.Saida().constData();
    AbrirModal([] { Clicar(FormMain->BitBtnZerarTodos); }, FormZerarTodos, [&] {
        // The window is only looked at and then cancelled, so no reset of all devices is sent.
        EXPECT_TRUE(FormZerarTodos->CheckBoxMax->isEnabled());
        Fotografar(FormZerarTodos);
        Clicar(FormZerarTodos->BitBtnCancelar);
    });

    EXPECT_EQ(comando_.Terminar(), 0);
}

// The analysers' change window (the 161's settings as it holds them); then the 160 on the
// next address: its reading window with its own minima and maxima, the clock, the mass memory
// and the resets; then, with both registered, the energies and the communication test of all
// and the change of a registered address.
TEST_F(MapasExemploJanelas, Analisadores160e161) {
    ASSERT_NO_FATAL_FAILURE(Iniciar(QStringLiteral("analisador-161.txt"), true));
    ASSERT_NO_FATAL_FAILURE(Adicionar(QStringLiteral("22161")));
    QStringList alterar;
    AbrirModal([] { Acionar(FormMain->MenuDispAlterar); }, FormAlterarNG, [&] {
        // The order of the fields in this list is the order of the expected texts below, so the
        // two have to be changed together.
        for (QLineEdit* e : {FormAlterarNG->EditModelo, FormAlterarNG->EditFirmware, FormAlterarNG->EditTC,
                             FormAlterarNG->MaskEditTensaoNominal, FormAlterarNG->MaskEditAdequadaInf,
                             FormAlterarNG->MaskEditAdequadaSup, FormAlterarNG->MaskEditCriticaInf,
                             FormAlterarNG->MaskEditCriticaSup, FormAlterarNG->MaskEditDipThreshold})
            alterar << e->text();
        Fotografar(FormAlterarNG, QStringLiteral("161"));
        dialogos_.EsperarMensagem(plataforma::BotaoNao, QStringLiteral("Deseja alterar parâmetros de outro medidor?"));
        Clicar(FormAlterarNG->BitBtnCancelar);
    });
    // After the current transformer ratio come the nominal voltage, the adequate limits 202 and
    // 231, the critical limits 191 and 233, and the dip threshold.
    EXPECT_EQ(L(alterar), L({"Quadrix NG Q", "4.0", "100,00", "220,000", "202,000", "231,000", "191,000", "233,000", "90,00"}));
    ASSERT_NO_FATAL_FAILURE(ClicarNaGrade(0));

    ASSERT_NO_FATAL_FAILURE(Adicionar(QStringLiteral("16060"), QStringLiteral("127.0.0.2")));
    EXPECT_EQ(L({FormMain->EditModelo->text(), FormMain->EditVersao->text()}), L({"QUADRIX NG", "3.0"}));
    QStringList minMax;
    UmaPassada([] {
                   return Campos{{FormPomekLer->EditUFN1, QStringLiteral("221,000")},
                                 {FormPomekLer->EditEAP, QStringLiteral("9876,250")}};
               },
               [&] {
                   ASSERT_NO_FATAL_FAILURE(Clicar(FormPomekLer->SpeedButtonMinMax));
                   QLineEdit* u1 = FormMinMax_NG->findChild<QLineEdit*>(QStringLiteral("EditU1Min"));
                   // The pointer is fetched once, after the window is open, and its text is read
                   // anew at each check until it is no longer empty.
                   LigarAte([&] { return !u1->text().isEmpty(); });
                   for (const char* n : {"EditU1Min", "EditU1Max", "EditI3Max", "EditI3Min", "EditFreqMax"})
                       minMax << FormMinMax_NG->findChild<QLineEdit*>(QLatin1String(n))->text();
                   Fotografar(FormMinMax_NG, QStringLiteral("160"));
                   Clicar(FormMinMax_NG->SpeedButtonFechar);
               });
    // The unit follows the size of the value: a current of 0.25 A is shown as 250,000 mA, while 19
    // A stays in amperes.
    EXPECT_EQ(L(minMax), L({"215,250 V", "226,750 V", "19,000 A", "250,000 mA", "60,070 Hz"}));
    QStringList relogio;
    AbrirModal([] { Clicar(FormMain->BitBtnRelogio); }, FormClock, [&] {
        FormClock->TimerClockPomek_MMTimer();
        relogio << FormClock->EditDate->text() << FormClock->EditTime->text();
    });
    // Differs from the 15/06/25 14:35:20 of the 161, which shows that the window now talks to the
    // newly added analyser and not to the first one.
    EXPECT_EQ(L(relogio), L({"20/06/25", "09:05:30"}));
    std::vector<QStringList> memoria;
    // Opened directly and not through BaixarMemoriaMassa, because no export is made here.
    AbrirModal([] { Clicar(FormMain->BitBtnLerMM); }, FormLerMM, [&] {
        Clicar(FormLerMM->SpeedButtonLer);
        for (int l = 0; l < FormLerMM->StringGrid->RowCount(); ++l)
            memoria.push_back(Linha(FormLerMM->StringGrid, l));
    });
    ASSERT_EQ(memoria.size(), 3u);
    EXPECT_EQ(L(memoria[0]), L({"Bloco", "Data", "Hora", "U1", "U2", "U3", "I1", "P", "EA+", "CS"}));
    EXPECT_EQ(L(memoria[1]), L({"1", "20/06/25", "08:45:00", "221,000", "221,500", "220,750", "12,500", "7600,000", "9875,500", "OK"}));
    // Column 8 is EA+ and column 9 is CS, as the heading row just checked says. The stamp is one
    // interval of 15 minutes after 08:45.
    EXPECT_EQ(L({memoria[2][2], memoria[2][8], memoria[2][9]}), L({"09:00:00", "9876,000", "OK"}));
    AbrirModal([] { Clicar(FormMain->BitBtnZerarUm); }, FormZerarUm, [&] {
        EXPECT_TRUE(FormZerarUm->CheckBoxEAPos->isEnabled());
        // Cancelled, so the energies of this analyser are still there when all devices are read
        // below.
        Clicar(FormZerarUm->BitBtnCancelar);
    });
    AbrirModal([] { Clicar(FormMain->BitBtnZerarTodos); }, FormZerarTodos, [&] { Clicar(FormZerarTodos->BitBtnCancelar); });

    // With both analysers registered: the energies of all, the communication test of all, and
    // the registered address of one (shown, left unchanged).
    ASSERT_NO_FATAL_FAILURE(ClicarNaGrade(0));
    QString quadros;
    // Started by a button of the main window and stopped by the close button of the energy window.
    // Memo 2 belongs to the second device, so the reading goes on until that one has answered.
    LigarAte(FormMain->BitBtnLerEnergia, FormLerEnergia->BitBtnFechar, [] { return FormLerEnergia->isVisible(); },
             [] { return !FormLerEnergia->Memo(2)->toPlainText().isEmpty(); });
    quadros = FormLerEnergia->Memo(1)->toPlainText() + QLatin1Char('|') + FormLerEnergia->Memo(2)->toPlainText();
    // Numbers are padded to eight characters, three blanks before 0,000 and two before 82,500, and
    // kWh gets two blanks to be as wide as kVArh. These blanks are part of the comparison.
    EXPECT_EQ(quadros.toStdString(), "127.0.0.1\nQUADRIX_NG_0022161\nEA+ 15234,500 kWh   EA-    0,000 kWh  \n"
                                     "ER+ 3126,250 kVArh ER-   82,500 kVArh|127.0.0.2\nQUADRIX_NG_0016060\n"
                                     "EA+ 9876,250 kWh   EA-    0,000 kWh  \nER+ 2104,500 kVArh ER-   12,750 kVArh");
    std::vector<QStringList> teste;
    LigarAte(FormMain->BitBtnTestarTodos, FormTestarTodos->SpeedButtonFechar, [] { return FormTestarTodos->isVisible(); },
             [&] {
                 // The rows are copied once. If the condition is asked again after that, it
                 // returns at once and adds no second copy.
                 if (!teste.empty())
                     return true;
                 // Waits until column 3 of the second device's row has reached 2. toInt() gives 0
                 // for an empty cell, so a row not yet filled counts as not done.
                 if (FormTestarTodos->StringGridTeste->Cells(3, 2).toInt() < 2)
                     return false;
                 Fotografar(FormTestarTodos);
                 // Copied inside the condition, while the test is still running in its window and
                 // before the close button is pressed. Row 0 is the heading.
                 for (int l = 0; l < 3; ++l)
                     teste.push_back(Linha(FormTestarTodos->StringGridTeste, l));
                 return true;
             });
    ASSERT_EQ(teste.size(), 3u);
    EXPECT_EQ(L(teste[1].mid(0, 3)), L({"22161", "127.0.0.1", "0"}));
    // Column 3 is left out on purpose: it is the running count waited for above, and how far it
    // has got depends on timing.
    EXPECT_EQ(L(teste[2].mid(0, 3) + teste[2].mid(4, 2)), L({"16060", "127.0.0.2", "0", "0", "100,0%"}));
    QStringList ip;
    EsperarSelecao();
    AbrirModal([] { Acionar(FormMain->PopupAlterarIP); }, FormAlterarIP, [&] {
        ip << FormAlterarIP->EditIP->text() << FormAlterarIP->EditNSerie->text() << FormAlterarIP->EditDescricao->text();
        // Queued for the question that comes as the window goes away. No is the answer, so the
        // address stays as it was registered.
        dialogos_.EsperarMensagem(plataforma::BotaoNao, QStringLiteral("Deseja alterar o IP de outro medidor?"));
    });
    EXPECT_EQ(L(ip), L({"127.0.0.1", "0022161", "QUADRIX_NG_0022161"}));
    EXPECT_EQ(comando_.Terminar(), 0);
}

} // namespace
