// The example maps of the meters of the newer AC and DC families, the supervision meter, the
// utility-format meters, the generator-set meter and the digital-input meter (tools/mapas/),
// each device driven through the program as an operator drives it and its windows checked
// against the map.
#include "app/MapasExemploTeste.h"

#include "core/Clock.h"
#include "devices/Alarmes.h"
#include "devices/Zerar.h"
#include "devices/Zerardc.h"
#include "devices/Zerarump1p2.h"
#include "devices/Zerartodosp1p2.h"
#include "grouping/AgrupAgreg.h"
#include "grouping/SelReg_THDHarmonicos.h"
#include "massmemory/LeituraMM.h"
#include "massmemory/Memoria.h"
#include "minmax/MinMax.h"
#include "programming/alteraOld.h"
#include "reading/Periodo.h"
#include "reading/Solar.h"
#include "registerviews/Formtelacustomizada1.h"
#include "registerviews/grandInit16.h"
#include "reports/imprime.h"
#include "supervision/ProSupervisao.h"
#include "supervision/Supervisao_alarmes.h"
#include "tariffs/LeituraMultiTarifacao.h"
#include "tariffs/MultiTarifacao.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTabWidget>

namespace {

using teste::MapaExemploTeste;

// Runs eight end-to-end tests, each of which starts with Iniciar on one example map, adds one or
// more devices by serial number and ends by requiring Terminar to return 0. In between, windows
// are opened through the program's own buttons and menus. Texts are copied into string lists
// inside the callbacks, while the windows are open, and mostly compared after the helper returns.
// The order of steps matters: later checks rely on the device added last, and a dialog's answer is
// registered before the click that raises it. Expected numbers come from the map file, so the two
// must change together.
class MapasFamilias : public MapaExemploTeste {};

// The model 176: the "Min/Max" tab of its reading window, the change window, the mass-memory
// configuration, the clock and the reset window; then its solar variant: the solar window and
// the grouping window's THD view.
TEST_F(MapasFamilias, Lumbra176) {
    ASSERT_NO_FATAL_FAILURE(Iniciar(QStringLiteral("lumbra-176.txt"), true));
    ASSERT_NO_FATAL_FAILURE(Adicionar(QStringLiteral("17676")));
    QStringList minMax;
    // The expected field is wrapped in a lambda so that the form pointer is followed when the
    // helper calls it, not while the arguments are being built. The second lambda holds what is
    // done with the reading window during the pass.
    UmaPassada([] { return Campos{{FormPomekLer->EditUFN1, QStringLiteral("127,100")}}; },
               [&] {
                   FormPomekLer->PageControl1->setCurrentWidget(FormPomekLer->TabSheetMinMaxAC);
                   QLineEdit* pf = FormPomekLer->findChild<QLineEdit*>(QStringLiteral("EditMaxPF0"));
                   // The wait is for the exact maximum of the map, not just for some text, and it
                   // watches the last field of the list below. Reading earlier could pick up
                   // fields the readings have not filled yet.
                   LigarAte([&] { return pf->text() == QLatin1String("0,980"); });
                   // The fields are found by object name and dereferenced without a check, so each
                   // name must match an existing QLineEdit of the form. The order of the names is
                   // the order of the expected list after the pass.
                   for (const char* n : {"EditMinUFN1", "EditMinUFF1", "EditMinI0", "EditMinP1", "EditMinPF0",
                                         "EditMinTHDI3", "EditMinFreq", "EditMaxUFN0", "EditMaxPF0"})
                       minMax << FormPomekLer->findChild<QLineEdit*>(QLatin1String(n))->text();
                   Fotografar(FormPomekLer, QStringLiteral("MinMax176"));
               });
    EXPECT_EQ(L(minMax), L({"123,200", "213,800", "400,000", "40,000", "0,820", "4,2", "59,91", "131,600", "0,980"}));

    // The change window, as the device reads.
    QStringList alterar;
    AbrirModal([] { Acionar(FormMain->MenuDispAlterar); }, FormAlteraOld, [&] {
        // The start timer is stopped and its handler called by hand, so the readings run here,
        // once, before the fields are copied. Left running, the timer could start a second round
        // in the middle of the checks.
        FormAlteraOld->TimerIniciaLeituras->stop();
        FormAlteraOld->TimerIniciaLeiturasTimer();
        for (const char* n : {"EditModeloDesc", "EditFirmware", "EditTC", "EditTI"})
            alterar << FormAlteraOld->findChild<QLineEdit*>(QLatin1String(n))->text();
        // The answer is registered before the click on Cancel, because the question comes up
        // during that click. Choosing No to "another meter?" ends the dialogue there, and nothing
        // has been altered in the device.
        dialogos_.EsperarMensagem(plataforma::BotaoNao, QStringLiteral("Deseja alterar parâmetros de outro medidor?"));
        Clicar(FormAlteraOld->BitBtnCancelar);
    });
    EXPECT_EQ(L(alterar), L({"LUMBRA", "3.0", "100,00", "5"}));
    ASSERT_NO_FATAL_FAILURE(ClicarNaGrade(0));

    QStringList memoria, relogio;
    AbrirModal([] { Acionar(FormMain->MenuMMConfigurar); }, FormMemoria, [&] { memoria << FormMemoria->EditIA->text(); });
    EXPECT_EQ(L(memoria), L({"15"}));
    ASSERT_NO_FATAL_FAILURE(ClicarNaGrade(0));
    AbrirModal([] { Clicar(FormMain->BitBtnRelogio); }, FormClock, [&] {
        // Calling the timer's handler directly makes the clock fields current before they are
        // copied on the next line, with no wait for the timer's interval.
        FormClock->TimerClockPomek_MMTimer();
        relogio << FormClock->EditDate->text() << FormClock->EditTime->text();
    });
    EXPECT_EQ(L(relogio), L({"20/06/25", "09:40:15"}));
    // The reset window opens at one size, the first time as every other.
    QSize zerar[2];
    // The loop variable is a reference, so the first opening writes zerar[0] and the second
    // zerar[1]. Each opening is left through Cancel, so nothing is reset in the device between the
    // two measurements.
    for (QSize& tamanho : zerar)
        AbrirModal([] { Clicar(FormMain->BitBtnZerarUm); }, FormZerarUm, [&] {
            EXPECT_TRUE(FormZerarUm->CheckBoxEAPos->isEnabled());
            tamanho = FormZerarUm->size();
            Clicar(FormZerarUm->BitBtnCancelar);
        });
    EXPECT_EQ(zerar[1], zerar[0]);

    // The solar variant, on the next address.
    ASSERT_NO_FATAL_FAILURE(Adicionar(QStringLiteral("17650"), QStringLiteral("127.0.0.2")));
    // The main window's title is checked straight after the device is added, before any window is
    // opened, so adding the solar variant must by itself switch the title.
    EXPECT_EQ(FormMain->windowTitle().toStdString(), "Fendro - Solar");
    QStringList thd, solar;
    UmaPassada([] { return Campos{{FormPomekLer->EditUFN1, QStringLiteral("127,300")}}; },
               [&] {
                   // A fatal assertion in a lambda returns from that lambda only. The test body
                   // then carries on to the comparisons below, which fail in their turn because
                   // the lists are short.
                   ASSERT_NO_FATAL_FAILURE(Clicar(FormPomekLer->SpeedButtonAgregAgrup));
                   ASSERT_NO_FATAL_FAILURE(Acionar(FormAgrupAgreg->mnuTHD));
                   // Cells takes the column first and then the row, so this watches the first
                   // value beside the "U1 THD" label. The text is trimmed because a cell holding
                   // only blanks must not count as a reading.
                   LigarAte([] { return !FormAgrupAgreg->StringGridTHD->Cells(1, 1).trimmed().isEmpty(); });
                   // Two rows are joined into one list of eight texts, a label and three values
                   // from each. Row 1 is U1 and row 6 is I3, so both a voltage and a current are
                   // covered.
                   thd << Linha(FormAgrupAgreg->StringGridTHD, 1) << Linha(FormAgrupAgreg->StringGridTHD, 6);
                   FormAgrupAgreg->close();

                   ASSERT_NO_FATAL_FAILURE(Clicar(FormPomekLer->SpeedButtonSolar));
                   ASSERT_TRUE(FormSolar->isVisible());
                   // The size is taken before the timer handler fills the fields. It is the
                   // reference for the second opening, which must not grow or shrink because of
                   // the longer texts.
                   const QSize primeira = FormSolar->size();
                   FormSolar->PageControl->setCurrentWidget(FormSolar->TabSheetLeitura);
                   // One direct call of the timer handler does a round of readings, so the four
                   // fields can be copied at once on the next lines.
                   FormSolar->Timer1Timer();
                   solar << FormSolar->EditUFN0->text() << FormSolar->EditConsumo->text()
                         << FormSolar->EditCiclo2->text() << FormSolar->EditTempoFinalizarCicloAtual->text();
                   Fotografar(FormSolar);
                   Clicar(FormSolar->SpeedButtonFechar);
                   // Opened again, after its readings filled it: the same size.
                   ASSERT_NO_FATAL_FAILURE(Clicar(FormPomekLer->SpeedButtonSolar));
                   ASSERT_TRUE(FormSolar->isVisible());
                   EXPECT_EQ(FormSolar->size(), primeira);
                   Clicar(FormSolar->SpeedButtonFechar);
               });
    EXPECT_EQ(L(thd), L({"U1 THD", "2,500 %", "2,500 %", "2,500 %", "I3 THD", "9,000 %", "9,000 %", "9,000 %"}));
    EXPECT_EQ(L(solar), L({"127,300", "212,500", "287,250", "12"}));
    EXPECT_EQ(comando_.Terminar(), 0);
}

// The model 242: the minima and maxima tab of its reading window, its clock, its multi-tariff
// readings and configuration, and the change window; then the model 247: the inputs and
// outputs tab, with the counters, pulse widths and hour meter.
TEST_F(MapasFamilias, Xelor242) {
    ASSERT_NO_FATAL_FAILURE(Iniciar(QStringLiteral("xelor-242.txt"), true));
    ASSERT_NO_FATAL_FAILURE(Adicionar(QStringLiteral("24242")));
    QStringList minMax;
    UmaPassada([] { return Campos{{FormPomekLer->EditUFN1, QStringLiteral("220,100")}}; },
               [&] {
                   FormPomekLer->PageControl1->setCurrentWidget(FormPomekLer->TabSheetMinMaxAC);
                   QLineEdit* pf = FormPomekLer->findChild<QLineEdit*>(QStringLiteral("EditMaxPF0"));
                   // As with the model 176, the last field of the list is the signal, and it must
                   // reach the map's value of 0,990 before any of the six texts is copied.
                   LigarAte([&] { return pf->text() == QLatin1String("0,990"); });
                   for (const char* n : {"EditMinUFN1", "EditMinI3", "EditMinFreq", "EditMaxUFF2", "EditMaxI1",
                                         "EditMaxPF0"})
                       minMax << FormPomekLer->findChild<QLineEdit*>(QLatin1String(n))->text();
               });
    EXPECT_EQ(L(minMax), L({"213,900", "600,000", "59,91", "395,100", "28,500", "0,990"}));

    QStringList relogio;
    AbrirModal([] { Clicar(FormMain->BitBtnRelogio); }, FormClock, [&] {
        FormClock->TimerClockPomek_MMTimer();
        relogio << FormClock->EditDate->text() << FormClock->EditTime->text();
    });
    EXPECT_EQ(L(relogio), L({"25/06/25", "10:45:30"}));

    // "Multitarifação > Leitura": one pass of its timer; the previous period's tab.
    QStringList leitura;
    AbrirModal([] { Acionar(FormMain->MultiTarifacaoLeitura); }, FormLeituraMultiTarifacao, [&] {
        TFormLeituraMultiTarifacao* j = FormLeituraMultiTarifacao;
        j->TimerLeiturasTimer();
        // The value arrays are flat, so the indices pick samples spread over the tab; 30 + 4 is
        // element 34. The unit is read next to the first value to prove that 812,500 is shown as
        // kWh.
        leitura << j->EditUltimoFechamento->text() << j->Valores[0]->text() << j->Unidades[0]->text()
                << j->Valores[6]->text() << j->Valores[24]->text() << j->Valores[30 + 4]->text();
        Clicar(j->BitBtnSair);
    });
    EXPECT_EQ(L(leitura), L({"01/06/2025", "812,500", "kWh", "2950,750", "3125,500", "9,100"}));
    ASSERT_NO_FATAL_FAILURE(ClicarNaGrade(0));

    // "Multitarifação > Configuração": the table the device holds.
    QStringList configuracao;
    AbrirModal([] { Acionar(FormMain->MultiTarifacaoConfig); }, FormMultiTarifacao, [&] {
        TFormMultiTarifacao* j = FormMultiTarifacao;
        j->TimerLeiturasTimer();
        // The times and the date are formatted here with explicit patterns, so the comparison does
        // not depend on the display format set in the widgets. Hours 0 and 3 and date 1 are
        // samples of the table.
        configuracao << j->Horas[0]->time().toString(QStringLiteral("HH:mm")) << j->Horas[3]->time().toString(QStringLiteral("HH:mm"))
                     << j->Data[1]->date().toString(QStringLiteral("dd/MM/yyyy")) << j->LabelStatusArmazenamento->text();
        // The window is left through Cancel, so the table is only read and the device keeps the
        // configuration its map gave it.
        Clicar(j->BitBtnCancelar);
    });
    EXPECT_EQ(L(configuracao), L({"18:00", "20:30", "25/12/2025", "Horário Fora de Ponta B"}));
    ASSERT_NO_FATAL_FAILURE(ClicarNaGrade(0));

    QStringList alterar;
    AbrirModal([] { Acionar(FormMain->MenuDispAlterar); }, FormAlteraOld, [&] {
        FormAlteraOld->TimerIniciaLeituras->stop();
        FormAlteraOld->TimerIniciaLeiturasTimer();
        for (const char* n : {"EditModeloDesc", "EditFirmware", "EditTC", "EditKE"})
            alterar << FormAlteraOld->findChild<QLineEdit*>(QLatin1String(n))->text();
        dialogos_.EsperarMensagem(plataforma::BotaoNao, QStringLiteral("Deseja alterar parâmetros de outro medidor?"));
        Clicar(FormAlteraOld->BitBtnCancelar);
    });
    EXPECT_EQ(L(alterar), L({"Xelor 100", "6.2", "100,00", "100"}));

    // The model 247, on the next address.
    ASSERT_NO_FATAL_FAILURE(Adicionar(QStringLiteral("24747"), QStringLiteral("127.0.0.2")));
    QStringList entradas;
    UmaPassada([] { return Campos{{FormPomekLer->EditUFN1, QStringLiteral("219,700")}}; },
               [&] {
                   FormPomekLer->PageControl1->setCurrentWidget(FormPomekLer->TabSheetEntradasSaidas);
                   // The counter serves as the signal that the inputs have been read. The states,
                   // the counter and the pulse width are copied only after it holds some text.
                   LigarAte([] { return !FormPomekLer->EditEDP1Cont->text().isEmpty(); });
                   entradas << FormPomekLer->EditEDP1Estado->text() << FormPomekLer->EditEDP2Estado->text()
                            << FormPomekLer->EditSD1Estado->text() << FormPomekLer->EditEDP1Cont->text()
                            << FormPomekLer->EditEDP2Pulso->text();
                   FormPomekLer->PageControl1->setCurrentWidget(FormPomekLer->TabSheetHorimetro);
                   // The hour meter sits on another tab, so it needs its own wait after the change
                   // of page. Its two texts go to the end of the same list, after the five of the
                   // inputs tab.
                   LigarAte([] { return !FormPomekLer->EditHorimetro->text().isEmpty(); });
                   entradas << FormPomekLer->EditHorimetro->text() << FormPomekLer->EditCarga->text();
                   Fotografar(FormPomekLer, QStringLiteral("247"));
               });
    // The hour meter is expected with a decimal point, "245.75", while the pulse width has a
    // comma, "1,0". The difference is what the window shows, so the two texts must not be made
    // alike.
    EXPECT_EQ(L(entradas), L({"LIGADA", "DESLIGADA", "LIGADA", "1520", "1,0", "245.75", "Ligada"}));
    EXPECT_EQ(comando_.Terminar(), 0);
}

// The DC model 244: the minima and maxima tab of its reading window and its own reset window
// (the reading window's "Zerar"); its clock and change window.
TEST_F(MapasFamilias, LumbraDC244) {
    ASSERT_NO_FATAL_FAILURE(Iniciar(QStringLiteral("lumbra-dc-244.txt"), true));
    ASSERT_NO_FATAL_FAILURE(Adicionar(QStringLiteral("24424")));
    QStringList minMax;
    UmaPassada([] { return Campos{{FormPomekLer->EditUDC, QStringLiteral("48,200")}}; },
               [&] {
                   FormPomekLer->PageControl1->setCurrentWidget(FormPomekLer->TabSheetMinMaxDC);
                   QLineEdit* p3 = FormPomekLer->findChild<QLineEdit*>(QStringLiteral("EditP3DCmax"));
                   // The third power's maximum is the last field copied below. It is empty until
                   // read, so any text in it is enough to go on; the values themselves are
                   // compared after the pass.
                   LigarAte([&] { return !p3->text().isEmpty(); });
                   for (const char* n : {"EditUDCmin", "EditIDCmin", "EditI2DCmin", "EditUDCmax", "EditPDCmax", "EditP3DCmax"})
                       minMax << FormPomekLer->findChild<QLineEdit*>(QLatin1String(n))->text();
                   Fotografar(FormPomekLer, QStringLiteral("244"));
                   // The header in the DC meter's narrow window: no field or caption over another,
                   // none past the window's edge.
                   for (const bool rotulos : {false, true}) {
                       std::vector<QWidget*> vistos;
                       for (QWidget* w : FormPomekLer->findChild<QWidget*>(QStringLiteral("PanelIdentidade"))
                                             ->findChildren<QWidget*>()) {
                           // Visibility is asked relative to the form, so a widget hidden for this
                           // model is skipped, as is one inside a hidden container. Without this,
                           // hidden fields sharing a place with visible ones would count as
                           // overlaps.
                           if (!w->isVisibleTo(FormPomekLer) || (rotulos ? !qobject_cast<QLabel*>(w) : !qobject_cast<QLineEdit*>(w)))
                               continue;
                           // The position is mapped to the form because the widgets may sit in
                           // nested containers, and rectangles can be compared only when they
                           // share one coordinate system.
                           const QRect r(w->mapTo(FormPomekLer, QPoint()), w->size());
                           EXPECT_LE(r.right(), FormPomekLer->width()) << qPrintable(w->objectName());
                           // Each widget is tested against those already accepted and then added
                           // itself, so every pair is checked once: ten widgets give 45
                           // comparisons.
                           for (QWidget* o : vistos)
                               EXPECT_FALSE(r.intersects(QRect(o->mapTo(FormPomekLer, QPoint()), o->size())))
                                   << qPrintable(w->objectName()) << " / " << qPrintable(o->objectName());
                           vistos.push_back(w);
                       }
                       // With too few widgets the loops above would pass without comparing much.
                       // The lower limit of ten for each kind makes sure that the panel was really
                       // examined.
                       EXPECT_GE(vistos.size(), 10u);
                   }
                   AbrirModal([] { Clicar(FormPomekLer->SpeedButtonZerar); }, FormZerarDC, [&] {
                       FormZerarDC->CheckBoxECI1->setChecked(true);
                       // Two answers are registered in the order the dialogs come: Yes to the
                       // confirmation, then OK to the message that follows. Both must be in place
                       // before the click on the reset button.
                       dialogos_.EsperarMensagem(plataforma::BotaoSim);
                       dialogos_.EsperarMensagem(plataforma::BotaoOk);
                       Clicar(FormZerarDC->BitBtnZerar);
                       Fotografar(FormZerarDC);
                   });
               });
    EXPECT_EQ(L(minMax), L({"47,600", "2,500", "750,000", "49,100", "1,547", "405,000"}));

    QStringList relogio, alterar;
    AbrirModal([] { Clicar(FormMain->BitBtnRelogio); }, FormClock, [&] {
        FormClock->TimerClockPomek_MMTimer();
        relogio << FormClock->EditDate->text() << FormClock->EditTime->text();
    });
    EXPECT_EQ(L(relogio), L({"30/06/25", "11:50:05"}));
    AbrirModal([] { Acionar(FormMain->MenuDispAlterar); }, FormAlteraOld, [&] {
        FormAlteraOld->TimerIniciaLeituras->stop();
        FormAlteraOld->TimerIniciaLeiturasTimer();
        for (const char* n : {"EditModeloDesc", "EditFirmware", "EditTC"})
            alterar << FormAlteraOld->findChild<QLineEdit*>(QLatin1String(n))->text();
        Fotografar(FormAlteraOld, QStringLiteral("244"));
        dialogos_.EsperarMensagem(plataforma::BotaoNao, QStringLiteral("Deseja alterar parâmetros de outro medidor?"));
        Clicar(FormAlteraOld->BitBtnCancelar);
    });
    EXPECT_EQ(L(alterar), L({"Lumbra DC", "2.5", "1,00"}));
    EXPECT_EQ(comando_.Terminar(), 0);
}

// The six models of the newer AC family with their own loop, one device after the other: the
// panel with the hardware version, one pass of the reading window with its minima and maxima
// tab, the clock and the mass memory; the change window of the first.
TEST_F(MapasFamilias, LumbraAC) {
    ASSERT_NO_FATAL_FAILURE(Iniciar(QStringLiteral("lumbra-ac.txt"), true));
    // Each row gives the serial number, the model name the panel must show, the phase 1 voltage
    // and its minimum. The voltages rise by 0,050 from row to row, so a value read from the wrong
    // device is noticed. The order of the rows matters, because the position also sets the address
    // and other expected values.
    const struct {
        const char* serie;
        const char* nome;
        const char* u1;
        const char* minU1;
    } dispositivos[] = {{"24301", "Xelor 110", "220,050", "213,850"},      {"24501", "Lumbra Plus", "220,100", "213,900"},
                        {"24601", "Lumbra Vistor", "220,150", "213,950"},  {"24801", "Lumbra RW", "220,200", "214,000"},
                        {"24901", "Lumbra Plus RW", "220,250", "214,050"}, {"25001", "Lumbra Vistor RW", "220,300", "214,100"}};
    int k = 0;
    for (const auto& d : dispositivos) {
        // The trace adds the model's name to every failure in this round, which would otherwise
        // look the same for all six devices.
        SCOPED_TRACE(d.nome);
        ++k;
        const QString serie = QString::fromLatin1(d.serie);
        ASSERT_NO_FATAL_FAILURE(Adicionar(serie, QStringLiteral("127.0.0.%1").arg(k)));
        EXPECT_EQ(L({FormMain->EditModelo->text(), FormMain->EditVersaoHardware->text()}),
                  L({QString::fromLatin1(d.nome), QStringLiteral("1.%1").arg(k)}));
        QStringList minMax;
        UmaPassada([&] { return Campos{{FormPomekLer->EditUFN1, QString::fromLatin1(d.u1)}}; },
                   [&] {
                       FormPomekLer->PageControl1->setCurrentWidget(FormPomekLer->TabSheetMinMaxAC);
                       QLineEdit* i3 = FormPomekLer->findChild<QLineEdit*>(QStringLiteral("EditMaxI3"));
                       LigarAte([&] { return !i3->text().isEmpty(); });
                       for (const char* n : {"EditMinUFN1", "EditMaxI3", "EditMinFreq"})
                           minMax << FormPomekLer->findChild<QLineEdit*>(QLatin1String(n))->text();
                       Fotografar(FormPomekLer, serie);
                   });
        // Only the minimum voltage differs between the devices. The maximum current and the
        // minimum frequency are the same in all six, so they are written here and not in the
        // table.
        EXPECT_EQ(L(minMax), L({QString::fromLatin1(d.minU1), QStringLiteral("22,250"), QStringLiteral("59,92")}));

        QStringList relogio;
        AbrirModal([] { Clicar(FormMain->BitBtnRelogio); }, FormClock, [&] {
            FormClock->TimerClockPomek_MMTimer();
            relogio << FormClock->EditDate->text() << FormClock->EditTime->text();
        });
        EXPECT_EQ(L(relogio), L({"01/07/25", "08:15:45"}));

        // Both records: the stamp, U1 and P0 (6050 plus 100 a device) and a valid sum.
        std::vector<QStringList> memoria;
        AbrirModal([] { Clicar(FormMain->BitBtnLerMM); }, FormLerMM, [&] {
            Clicar(FormLerMM->SpeedButtonLer);
            // Row 0 is copied too, so the column titles are checked along with the data and the
            // indices used below can be read off that header.
            for (int l = 0; l < FormLerMM->StringGrid->RowCount(); ++l)
                memoria.push_back(Linha(FormLerMM->StringGrid, l));
        });
        // One header and two records are expected. The check is fatal because the lines below
        // index rows 0 to 2 and would run past the end of a shorter list.
        ASSERT_EQ(memoria.size(), 3u);
        EXPECT_EQ(L(memoria[0]),
                  L({"Bloco", "Data", "Hora", "U", "U1", "U2", "U3", "I0", "I1", "I2", "I3", "F1", "P0", "CS"}));
        // For the first device this gives 6050 + 100 = 6150, so its records must show 6150,000 and
        // then 6150,500. The half unit between them tells the second record from the first.
        const QString p = QStringLiteral("%1").arg(6050 + 100 * k);
        // By the header, columns 1 and 2 are the date and the time, 4 is U1, 12 is P0 and 13 is
        // the sum's result. The voltage is the same text the reading window showed for this
        // device.
        EXPECT_EQ(L({memoria[1][1], memoria[1][2], memoria[1][4], memoria[1][12], memoria[1][13]}),
                  L({QStringLiteral("01/07/25"), QStringLiteral("08:00:00"), QString::fromLatin1(d.u1), p + QStringLiteral(",000"),
                     QStringLiteral("OK")}));
        EXPECT_EQ(L({memoria[2][2], memoria[2][12], memoria[2][13]}),
                  L({QStringLiteral("08:15:00"), p + QStringLiteral(",500"), QStringLiteral("OK")}));
        // The change window is opened for the first device only; the other five go through the
        // panel, the readings, the clock and the mass memory.
        if (k == 1) {
            QStringList alterar;
            AbrirModal([] { Acionar(FormMain->MenuDispAlterar); }, FormAlteraOld, [&] {
                FormAlteraOld->TimerIniciaLeituras->stop();
                FormAlteraOld->TimerIniciaLeiturasTimer();
                for (const char* n : {"EditModeloDesc", "EditFirmware", "EditTC", "EditKE", "EditThreshold"})
                    alterar << FormAlteraOld->findChild<QLineEdit*>(QLatin1String(n))->text();
                Fotografar(FormAlteraOld, serie);
                dialogos_.EsperarMensagem(plataforma::BotaoNao, QStringLiteral("Deseja alterar parâmetros de outro medidor?"));
                Clicar(FormAlteraOld->BitBtnCancelar);
            });
            EXPECT_EQ(L(alterar), L({"Xelor 110", "3.0", "50,00", "50", "0,50"}));
        }
    }
    EXPECT_EQ(comando_.Terminar(), 0);
}


// The supervision meter 152: its reading window with the meter's minima and maxima and the
// supervision alarms window, the supervision programming the device holds (both groups), the
// custom screen written to the device, the register views and the reset window.
TEST_F(MapasFamilias, Supervisao152) {
    ASSERT_NO_FATAL_FAILURE(Iniciar(QStringLiteral("supervisao-152.txt"), true));
    ASSERT_NO_FATAL_FAILURE(Adicionar(QStringLiteral("15201")));
    Fotografar(FormMain.Existente(), QStringLiteral("152"));
    // A panel without mass-memory channels stays packed at the top.
    EXPECT_LT(PassoPainel(), 1.6);
    QStringList leitura, minMax, alarmes;
    UmaPassada([] {
                   // The five fields come from different groups of readings, so the pass covers
                   // more than the voltages. Their texts also fix the number of decimals: three
                   // for the energy, two for the distortion and none for the starts.
                   return Campos{{FormPomekLer->EditUFN1, QStringLiteral("220,400")},
                                 {FormPomekLer->EditEAP, QStringLiteral("18540,250")},
                                 {FormPomekLer->EditDSM, QStringLiteral("13,900")},
                                 {FormPomekLer->EditTHDI3, QStringLiteral("9,00")},
                                 {FormPomekLer->EditPartidas, QStringLiteral("5")}};
               },
               [&] {
                   Fotografar(FormPomekLer, QStringLiteral("152"));
                   ASSERT_NO_FATAL_FAILURE(Clicar(FormPomekLer->SpeedButtonMinMax));
                   // The window must show the minimum held in the meter, 213,900, so the wait is
                   // for that text. Waiting for any text at all could be satisfied by another
                   // value.
                   LigarAte([] { return FormMinMax->EditUFN1->text() == QLatin1String("213,900"); });
                   minMax << FormMinMax->EditUFN1->text() << FormMinMax->EditMinPF0->text();
                   Fotografar(FormMinMax, QStringLiteral("152"));
                   Clicar(FormMinMax->SpeedButtonFechar);
                   ASSERT_NO_FATAL_FAILURE(Clicar(FormPomekLer->SpeedButtonSupervisao));
                   ASSERT_TRUE(FormSPV_Alarmes->isVisible());
                   // The arrays count from 0 and the captions from 1: element 0 of the first group
                   // reads "ALM1_1" and element 11 of the second reads "ALM2_12".
                   alarmes << FormSPV_Alarmes->CheckBoxALM1[0]->text() << FormSPV_Alarmes->CheckBoxALM2[11]->text()
                           << FormSPV_Alarmes->EditSPV_Alm_Operacao->text();
                   Fotografar(FormSPV_Alarmes);
                   Clicar(FormSPV_Alarmes->SpeedButtonFechar);
               });
    // The meter's own minima; the alarms window opens cleared (nothing fills it).
    EXPECT_EQ(L(minMax), L({"213,900", "0,850"}));
    EXPECT_EQ(L(alarmes), L({"ALM1_1", "ALM2_12", ""}));

    // The supervision programming the device holds: group 1, then group 2.
    QStringList grupo1, grupo2;
    AbrirModal([] { Acionar(FormMain->ProgSupervisao); }, FormProg_Supervisao, [&] {
        TFormProg_Supervisao* j = FormProg_Supervisao;
        // Rows 0, 1, 3 and 5 are samples, the last being a disabled one. Each adds four texts, and
        // with the two return delays added below the expected list has 18 entries.
        for (int k : {0, 1, 3, 5})
            grupo1 << j->ComboBoxGrand[k]->currentText() << j->EditValor[k]->text() << j->EditRetardo[k]->text()
                   << j->EditHist[k]->text();
        grupo1 << j->EditRetFreq->text() << j->EditRetTimer->text();
        EXPECT_TRUE(j->RadioButtonFF->isChecked());
        EXPECT_TRUE(j->RadioButtonNF_RL2->isChecked());
        // Both groups are shown in the same controls, and this click replaces group 1 with group
        // 2. The texts of group 1 and the two radio button checks must therefore come before it.
        Clicar(j->RadioButtonAL2);
        for (int k : {0, 1, 2})
            grupo2 << j->ComboBoxGrand[k]->currentText() << j->EditValor[k]->text() << j->EditRetardo[k]->text()
                   << j->EditHist[k]->text();
        Fotografar(j, QStringLiteral("2"));
        Clicar(j->SpeedButton3);
    });
    // The number of decimals follows the quantity chosen in the row: a voltage limit has three, as
    // in 242,000, and a frequency limit two, as in 61,50.
    EXPECT_EQ(L(grupo1), L({"01 - SobUFF/UFN", "242,000", "5,00", "4,000", "02 - SubUFF/UFN", "198,000", "5,00",
                            "4,000", "05 - SobF", "61,50", "2,00", "0,20", "00 - Desabilitado", "0,000", "0,00",
                            "0,000", "60", "120"}));
    EXPECT_EQ(L(grupo2), L({"07 - SobDA", "15,000", "30,00", "1,500", "20 - SobTHDU", "8,00", "60,00", "0,500",
                            "00 - Desabilitado", "0,000", "0,00", "0,000"}));

    // The custom screen: the first one, three quantities (the first three offered), written.
    QStringList tela;
    EsperarSelecao();
    AbrirModal([] { Acionar(FormMain->telacustomizada1); }, FormTelaCustom, [&] {
        Clicar(FormTelaCustom->RadioButtonTelaCustom1);
        // Each click moves one quantity to the selected list, so the two clicks give the two
        // entries compared below. Their order is also the order of the codes in the message
        // written to the device.
        Clicar(FormTelaCustom->BitBtnAdiciona);
        Clicar(FormTelaCustom->BitBtnAdiciona);
        for (int i = 0; i < FormTelaCustom->ListBoxSelecionados->count(); ++i)
            tela << FormTelaCustom->ListBoxSelecionados->item(i)->text();
        Fotografar(FormTelaCustom);
        dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Dispositivo alterado!"));
        Clicar(FormTelaCustom->BitBtnAlterar);
    });
    EXPECT_EQ(L(tela), L({"001 - Tensão Trifásica (V)", "002 - Corrente Trifásica (A)"}));
    // Kind 1, then the codes of U (2) and I (4), at the first screen's registers (40141).
    EXPECT_TRUE(comando_.Saida().contains("função 0x10: 00 00 00 00 00 0f 01 10 00 8c 00 04 08 01 00 02 04 00 00 00 00"))
        << comando_.Saida().right(600).constData();

    // The signed register view (sub-model 255).
    QStringList visoes;
    ASSERT_NO_FATAL_FAILURE(ClicarNaGrade(0));
    AbrirModal([] { Acionar(FormMain->InputRegisterInt16); }, FormInt16, [&] {
        // This window has its own pair of on and off buttons, so they are passed to the helper.
        // The third argument tells it that reading is on, when LeituraDesligada is 0, and the last
        // that the voltage has arrived.
        LigarAte(FormInt16->BOT_DESLIGADO_Int16, FormInt16->BOT_LIGADO_Int16, [] { return FormInt16->LeituraDesligada == 0; },
                 [] { return !FormInt16->Edit(QStringLiteral("EditUFN1"))->text().isEmpty(); });
        visoes << FormInt16->Edit(QStringLiteral("EditUFN1"))->text() << FormInt16->Edit(QStringLiteral("EditEAP"))->text();
        Clicar(FormInt16->Moldura.SpeedButtonFechar);
    });
    // U1 220.4 V as the word 9629 (220,397 V back), EA+ as whole kWh.
    EXPECT_EQ(L(visoes), L({"220,397", "18540,0"}));

    // The reset window: maxima reset offered.
    AbrirModal([] { Clicar(FormMain->BitBtnZerarUm); }, FormZerarUm, [&] {
        EXPECT_TRUE(FormZerarUm->CheckBoxMax->isEnabled());
        Clicar(FormZerarUm->BitBtnCancelar);
    });
    EXPECT_EQ(comando_.Terminar(), 0);
}

// The utility-format meters: the 145's own minima and maxima; the 146 with tariff periods: the
// period totals window, its reset windows, the mass-memory configuration and download; the
// 146 with three digital inputs: the inputs and outputs tab.
TEST_F(MapasFamilias, Medidores145e146) {
    ASSERT_NO_FATAL_FAILURE(Iniciar(QStringLiteral("medidor-145-146.txt"), true));
    ASSERT_NO_FATAL_FAILURE(Adicionar(QStringLiteral("14518")));
    QStringList minMax;
    UmaPassada([] { return Campos{{FormPomekLer->EditUFN1, QStringLiteral("220,300")}}; },
               [&] {
                   ASSERT_NO_FATAL_FAILURE(Clicar(FormPomekLer->SpeedButtonMinMax));
                   LigarAte([] { return FormMinMax->EditUFN1->text() == QLatin1String("213,900"); });
                   minMax << FormMinMax->EditUFN1->text() << FormMinMax->EditUFF1->text()
                          << FormMinMax->EditMaxI3->text();
                   Fotografar(FormMinMax, QStringLiteral("145"));
                   Clicar(FormMinMax->SpeedButtonFechar);
               });
    EXPECT_EQ(L(minMax), L({"213,900", "370,200", "28,400"}));

    ASSERT_NO_FATAL_FAILURE(Adicionar(QStringLiteral("14616"), QStringLiteral("127.0.0.2")));
    std::vector<QStringList> periodo;
    UmaPassada([] { return Campos{{FormPomekLer->EditUFN1, QStringLiteral("220,600")}}; },
               [&] {
                   ASSERT_NO_FATAL_FAILURE(Clicar(FormPomekLer->SpeedButtonPeriodo));
                   ASSERT_TRUE(FormPeriodo->isVisible());
                   // The loop writes DA (row 6) before MDA (row 5): all six totals.
                   LigarAte([] {
                       // Column 9 holds the values of the totals, between the label in column 8
                       // and the unit in column 10. Row 0 is the title row and is left out, since
                       // its cell in this column stays empty.
                       for (int l = 1; l <= 6; ++l)
                           if (FormPeriodo->StringGridP1P2->Cells(9, l).isEmpty())
                               return false;
                       return true;
                   });
                   for (int l = 0; l <= 6; ++l)
                       periodo.push_back(Linha(FormPeriodo->StringGridP1P2, l));
                   Fotografar(FormPeriodo);
                   Clicar(FormPeriodo->ButtonFechar);
               });
    // The totals column: its six totals as the energies and demands read them; the periods' own
    // columns stay empty (nothing reads them).
    ASSERT_EQ(periodo.size(), 7u);
    EXPECT_EQ(L(periodo[0].mid(8)), L({"TOTALIZADOR", "", ""}));
    // This row is compared whole, all eleven cells, to show the labels of both periods with empty
    // values. The other rows are cut with mid(8), which leaves the three cells of the totals.
    EXPECT_EQ(L(periodo[1]), L({"1P1", "EA+P", "", "", "1P2", "EA+PTP", "", "", "EA+", "12870,500", "kWh"}));
    EXPECT_EQ(L(periodo[2].mid(8)), L({"ER+", "2240,250", "kVArh"}));
    EXPECT_EQ(L(periodo[3].mid(8)), L({"EA-", "5,500", "kWh"}));
    EXPECT_EQ(L(periodo[4].mid(8)), L({"ER-", "30,750", "kVArh"}));
    EXPECT_EQ(L(periodo[5].mid(8)), L({"MDA", "8,900", "kW"}));
    EXPECT_EQ(L(periodo[6].mid(8)), L({"DA", "7,700", "kW"}));

    // The period resets: positive active energy of period 2 (coil 57).
    AbrirModal([] { Clicar(FormMain->BitBtnZerarUm); }, FormZerarumP1P2, [&] {
        FormZerarumP1P2->CheckBoxEAPosPTP->setChecked(true);
        dialogos_.EsperarMensagem(plataforma::BotaoSim);
        dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Comando enviado para o dispositivo!"));
        Clicar(FormZerarumP1P2->BitBtnZerarumP1P2);
    });
    // In the message the coil is counted from zero, so coil 57 is sent as 0x0038, which is 56. The
    // value ff 00 is how function 0x05 switches a coil on.
    EXPECT_TRUE(comando_.Saida().contains("127.0.0.2 unidade 1 função 0x05: 00 00 00 00 00 06 01 05 00 38 ff 00"))
        << comando_.Saida().right(600).constData();
    // No callback is passed: the step only shows that the button for all devices brings up the
    // period variant of the window.
    AbrirModal([] { Clicar(FormMain->BitBtnZerarTodos); }, FormZerarTodosP1P2);
    // The mass memory: its three records, then its configuration.
    std::vector<QStringList> registros;
    AbrirModal([] { Acionar(FormMain->MenuMMLer); }, FormLerMM, [&] {
        Clicar(FormLerMM->SpeedButtonLer);
        for (int l = 0; l < FormLerMM->StringGrid->RowCount(); ++l)
            registros.push_back(Linha(FormLerMM->StringGrid, l));
        // The five-digit energies whole.
        EXPECT_EQ(L(Cortadas(FormLerMM->StringGrid)), "");
        Fotografar(FormLerMM, QStringLiteral("146"));
    });
    QStringList memoria;
    AbrirModal([] { Acionar(FormMain->MenuMMConfigurar); }, FormMemoria, [&] {
        // The interval goes first and the selected quantities after it, so index 0 is "15" and the
        // quantities start at index 1.
        memoria << FormMemoria->EditIA->text();
        for (int i = 0; i < FormMemoria->ListBoxSelecionados->count(); ++i)
            memoria << FormMemoria->ListBoxSelecionados->item(i)->text();
    });
    // One header and three records are expected; the check is fatal because registros[3] is read
    // below.
    ASSERT_EQ(registros.size(), 4u);
    EXPECT_EQ(L(registros[0]), L({"Bloco", "Data", "Hora", "U1", "U2", "U3", "I1", "I2", "I3", "P", "FP", "EA+", "ER+", "CS"}));
    EXPECT_EQ(L(registros[1]), L({"1", "18/06/25", "08:00:00", "220,500", "221,000", "220,250", "15,000", "15,250", "15,500",
                                  "9200,000", "0,875", "12869,750", "2240,000", "OK"}));
    // The last record is half an hour after the first, and its energy in column 11 has risen from
    // 12869,750 to 12870,250. Checking it shows that the download reached the end of the memory.
    EXPECT_EQ(L({registros[3][1], registros[3][2], registros[3][11], registros[3][13]}),
              L({"18/06/25", "08:30:00", "12870,250", "OK"}));
    // Eleven texts are the interval and ten quantities, the same ten that stand between the time
    // and the sum in the header of the download. Then mid(0, 2) takes the interval and the first
    // quantity, and mid(9) the last two.
    ASSERT_EQ(memoria.size(), 11);
    EXPECT_EQ(L(memoria.mid(0, 2) + memoria.mid(9)),
              L({"15", "008 - Tensão Linha 1 (V)", "026 - Energia Ativa Positiva (kWh)", "027 - Energia Reativa Positiva(kVArh)"}));

    ASSERT_NO_FATAL_FAILURE(Adicionar(QStringLiteral("14619"), QStringLiteral("127.0.0.3")));
    QStringList entradas;
    UmaPassada([] { return Campos{{FormPomekLer->EditUFN1, QStringLiteral("220,850")}}; },
               [&] {
                   FormPomekLer->PageControl1->setCurrentWidget(FormPomekLer->TabSheetEntradasSaidas);
                   LigarAte([] { return !FormPomekLer->EditEDP3Cont->text().isEmpty(); });
                   // The fields are listed by pointer, so a renamed one fails at compile time. The
                   // expected texts follow this order: three input states, one output state and
                   // three counters, the last being the field waited for.
                   for (QLineEdit* e : {FormPomekLer->EditEDP1Estado, FormPomekLer->EditEDP2Estado, FormPomekLer->EditEDP3Estado,
                                        FormPomekLer->EditSD1Estado, FormPomekLer->EditEDP1Cont, FormPomekLer->EditEDP2Cont,
                                        FormPomekLer->EditEDP3Cont})
                       entradas << e->text();
                   Fotografar(FormPomekLer, QStringLiteral("146-19"));
               });
    EXPECT_EQ(L(entradas), L({"LIGADA", "DESLIGADA", "LIGADA", "LIGADA", "1520", "38", "7"}));

    EXPECT_EQ(comando_.Terminar(), 0);
}

// The generator-set meter 68: its reading window with the "Outros" tab and the alarms window,
// and the saved reading report with the alarm settings the device holds.
TEST_F(MapasFamilias, GeradorAlarmes68) {
    ASSERT_NO_FATAL_FAILURE(Iniciar(QStringLiteral("gmg-68.txt"), true));
    ASSERT_NO_FATAL_FAILURE(Adicionar(QStringLiteral("6801")));
    const QString arquivo = Caminho(QStringLiteral("leitura68.txt"));
    QStringList alarmes;
    UmaPassada([] {
                   return Campos{{FormPomekLer->EditUFN1, QStringLiteral("219,900")},
                                 {FormPomekLer->EditEAP, QStringLiteral("3450,500")}};
               },
               [&] {
                   FormPomekLer->PageControl1->setCurrentWidget(FormPomekLer->TabSheetOutros);
                   Fotografar(FormPomekLer, QStringLiteral("68"));
                   ASSERT_NO_FATAL_FAILURE(Clicar(FormPomekLer->BitBtnAlarmes));
                   ASSERT_TRUE(FormAlarmes->isVisible());
                   // The enabled state is turned into text so that it fits in the same list: "0"
                   // means that the box for the second phase is disabled.
                   alarmes << FormAlarmes->CheckBoxSobU1->text() << QString::number(FormAlarmes->CheckBoxSobU2->isEnabled());
                   Fotografar(FormAlarmes);
                   Clicar(FormAlarmes->BitBtn1);
                   // The path is registered before the click on Save, because the file dialog
                   // opens during that click and needs its answer ready.
                   dialogos_.EsperarArquivo(arquivo);
                   Clicar(FormPomekLer->SpeedButtonSalvar);
               });
    EXPECT_EQ(L(alarmes), L({"Sobretensão", "0"}));
    // The report: the energy, the generator-set counters (nothing fills them) and the alarm
    // settings read from the device as it is written.
    const QString texto = Arquivo(arquivo);
    // The fragments are compared to the letter, with the padding blanks, the semicolons and the
    // line ends included. A change of column width in the report therefore breaks them even when
    // the values are right.
    const QString linhas[] = {
        QStringLiteral("EA+..:;   3450,500 kWh"),
        QStringLiteral("GMG\r\nOperação:       h\r\nPartidas:"),
        QStringLiteral("U Nominal:;   220 V ;"),
        QStringLiteral("P Nominal:;    38 kW;                 Tempo de retardo..:;    60 s"),
        QStringLiteral("Sobretensão....:; Desativado;      2 % ;    110 % ;   2,00 s;   ;    115 % ;   1,00 s;"),
        QStringLiteral("Subfreqüência..:; Desativado;   0,20 Hz;  58,50 Hz;   3,00 s;   ;  57,50 Hz;   1,50 s;"),
        QStringLiteral("Sobrecarga.....:; Desativado;      3 % ;    105 % ;     10 s;   ;    120 % ;      5 s;")};
    // Each fragment is looked for on its own, so their order in the report is not checked. A
    // failure prints the missing fragment and the whole report.
    for (const QString& l : linhas)
        EXPECT_TRUE(texto.contains(l)) << qPrintable(l) << "\n" << qPrintable(texto);
    EXPECT_EQ(comando_.Terminar(), 0);
}

// The meter 96: its reading window and the printed reading report with its digital inputs and
// outputs section.
TEST_F(MapasFamilias, Entradas96) {
    ASSERT_NO_FATAL_FAILURE(Iniciar(QStringLiteral("entradas-96.txt"), true));
    ASSERT_NO_FATAL_FAILURE(Adicionar(QStringLiteral("9601")));
    QStringList relatorio;
    UmaPassada([] {
                   return Campos{{FormPomekLer->EditUFN1, QStringLiteral("220,900")},
                                 {FormPomekLer->EditERP, QStringLiteral("415,500")}};
               },
               [&] {
                   Fotografar(FormPomekLer, QStringLiteral("96"));
                   // The callback copies the report's lines into a list of the test, so they can
                   // be examined after the pass. It is registered before the click on Print, which
                   // is what starts the report.
                   dialogos_.EsperarImpressao(false, [&] { relatorio = *FormImprime->QRMemo; });
                   Clicar(FormPomekLer->SpeedButtonImprimir);
               });
    // The energies the model has, and the inputs and outputs section (empty: the reading
    // window never shows this model's inputs).
    const QString texto = relatorio.join(QLatin1Char('\n'));
    for (const QString& l : {QStringLiteral("EA+..:     2210,250 kWh"), QStringLiteral("ER+..:      415,500 kVArh"),
                             QStringLiteral("ENTRADAS DIGITAIS\n       Estado    Contador\nEDP1.:"),
                             QStringLiteral("SAÍDAS DIGITAIS")})
        EXPECT_TRUE(texto.contains(l)) << qPrintable(l) << "\n" << qPrintable(texto);
    // The absence matters as much as the presence: a report that printed every energy for every
    // model would pass the checks above and fail here.
    EXPECT_FALSE(texto.contains(QStringLiteral("EA-"))) << qPrintable(texto);
    EXPECT_EQ(comando_.Terminar(), 0);
}

} // namespace
