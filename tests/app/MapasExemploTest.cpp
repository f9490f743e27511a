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
#include "prodist/LeituraProdist.h"
#include "motor/dravik.h"

#include <QComboBox>
#include <QLabel>

#include <QDir>

namespace {

using teste::MapaExemploTeste;

class MapasExemplo : public MapaExemploTeste {
protected:
    // The mass-memory window from the main window: one download, then its export to
    // `arquivo`; the grid rows as the download left them.
    std::vector<QStringList> BaixarMemoriaMassa(const QString& arquivo) {
        std::vector<QStringList> linhas;
        dialogos_.EsperarModal([&](QDialog* janela) {
            EXPECT_EQ(janela, FormLerMM);
            Clicar(FormLerMM->SpeedButtonLer);
            for (int l = 0; l < FormLerMM->StringGrid->RowCount(); ++l)
                linhas.push_back(Linha(FormLerMM->StringGrid, l));
            dialogos_.EsperarArquivo(arquivo);
            Clicar(FormLerMM->SpeedButtonLerGravar);
            return int(QDialog::Rejected);
        });
        Clicar(FormMain->BitBtnLerMM);
        EXPECT_EQ(dialogos_.Pendentes(), 0) << qPrintable(dialogos_.TextosMensagens().join(QLatin1Char('|')));
        dialogos_.Limpar();
        return linhas;
    }
};

// The meter 148 (sub-model 1, with the motor module): panel, reading, mass memory.
TEST_F(MapasExemplo, Medidor148) {
    ASSERT_NO_FATAL_FAILURE(Iniciar(QStringLiteral("medidor-148.txt"), true));
    ASSERT_NO_FATAL_FAILURE(Adicionar(QStringLiteral("12345")));
    EXPECT_EQ(FormMain->EditModelo->text(), QStringLiteral("QUADRIX VISTOR MM"));
    EXPECT_EQ(FormMain->EditTC->text(), QStringLiteral("200,00"));
    EXPECT_EQ(FormMain->EditIA->text(), QStringLiteral("15"));

    // The reading window, then from it the motor module's window: its status read until the
    // module reports mode IMPROVE with the motor OK, then its "Send Version" (version 1.2, OEM
    // code 10).
    QStringList modulo;
    UmaPassada(
        [] {
            return Campos{{FormPomekLer->EditUFN0, QStringLiteral("220,400")},
                          {FormPomekLer->EditI1, QStringLiteral("15,100")},
                          {FormPomekLer->EditEAP, QStringLiteral("15234,500")}};
        },
        [&] {
            ASSERT_NO_FATAL_FAILURE(Clicar(FormPomekLer->SpeedButtonDravik));
            ASSERT_TRUE(FormDravik->isVisible());
            QTimer vigia;
            const QDeadlineTimer prazo(60000);
            QObject::connect(&vigia, &QTimer::timeout, [&] {
                if (FormDravik->StaticTextModo->text() == QLatin1String("IMPROVE") || prazo.hasExpired()) {
                    vigia.stop();
                    ClicarParaParar(FormDravik->ButtonStop, [] { FormDravik->ButtonStopClick(); });
                }
            });
            vigia.start(5);
            Clicar(FormDravik->ButtonRead);
            Fotografar(FormDravik);
            modulo << FormDravik->StaticTextModo->text()
                   << QString::number(FormDravik->Lampada(1)->Cor() == dravik::kLima);
            FormDravik->ComboBoxComando->setCurrentIndex(2);
            Clicar(FormDravik->ButtonEnviar);
            modulo << FormDravik->StaticTextResposta->text() << FormDravik->StaticTextMaior->text()
                   << FormDravik->StaticTextMenor->text() << FormDravik->StaticTextOEM->text();
            Clicar(FormDravik->ButtonExit);
        });
    EXPECT_EQ(modulo, (QStringList{"IMPROVE", "1", "RECEIVED 01 02 00 0A", "1", "2", "10"}));

    const QString arquivo = Caminho(QStringLiteral("mm148.txt"));
    const std::vector<QStringList> grade = BaixarMemoriaMassa(arquivo);
    ASSERT_EQ(grade.size(), 5u);
    // Record 1: stamp, the module's state (OK, Improve, motor OK), I, P, ..., In, checksum.
    EXPECT_EQ(grade[1], (QStringList{"1", "15/06/25", "13:45:00", "Module OK", "Improve", "OK", "14,750", "9010,000",
                                     "3820,000", "0,920", "60,000", "15231,750", "3125,500", "8,625", "0,750", "OK"}));
    EXPECT_EQ(grade[4].mid(0, 3), (QStringList{"4", "15/06/25", "14:30:00"}));
    EXPECT_EQ(grade[4].value(11), QStringLiteral("15234,250"));
    const QString exportado = Arquivo(arquivo);
    EXPECT_TRUE(exportado.contains(QStringLiteral("14:30:00"))) << qPrintable(exportado);
    EXPECT_TRUE(exportado.contains(QStringLiteral("15234,250"))) << qPrintable(exportado);

    EXPECT_EQ(comando_.Terminar(), 0);
}

// The analyser 161: panel, reading, mass memory of three-byte values, three-phase sags.
TEST_F(MapasExemplo, Analisador161) {
    ASSERT_NO_FATAL_FAILURE(Iniciar(QStringLiteral("analisador-161.txt")));
    ASSERT_NO_FATAL_FAILURE(Adicionar(QStringLiteral("22161")));
    EXPECT_EQ(FormMain->EditModelo->text(), QStringLiteral("QUADRIX NG"));
    EXPECT_EQ(FormMain->EditVersao->text(), QStringLiteral("4.0"));
    EXPECT_EQ(FormMain->EditTC->text(), QStringLiteral("100,00"));
    EXPECT_EQ(FormMain->EditIA->text(), QStringLiteral("15"));
    EXPECT_EQ(FormMain->EditGravacao->text(), QStringLiteral("Circular"));

    // The reading window, then from it the analyser's own minima and maxima.
    const auto Celula = [](const char* nome) { return FormMinMax_NG->findChild<QLineEdit*>(QLatin1String(nome)); };
    const auto minMax = [&] {
        return Campos{{Celula("EditU1Min"), QStringLiteral("213,900 V")},
                      {Celula("EditU1Max"), QStringLiteral("228,100 V")},
                      {Celula("EditI3Max"), QStringLiteral("28,400 A")},
                      {Celula("EditFreqMin"), QStringLiteral("59,910 Hz")},
                      {Celula("EditTHDI3Max"), QStringLiteral("12,50 %")}};
    };
    Campos vistosMinMax;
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
            Clicar(FormPomekLer->SpeedButtonMinMax);
            vistosMinMax = Ligar(minMax);
            FormMinMax_NG->hide();
        });
    Conferir(vistosMinMax, minMax());

    const QString arquivoMM = Caminho(QStringLiteral("mm161.txt"));
    const std::vector<QStringList> grade = BaixarMemoriaMassa(arquivoMM);
    ASSERT_EQ(grade.size(), 4u);
    EXPECT_EQ(grade[1], (QStringList{"1", "15/06/25", "14:00:00", "220,250", "220,500", "219,750", "15,000", "15,250",
                                     "15,125", "9210,000", "15233,000", "OK"}));
    EXPECT_EQ(grade[3].mid(0, 3), (QStringList{"3", "15/06/25", "14:30:00"}));
    EXPECT_EQ(grade[3].value(10), QStringLiteral("15234,250"));
    EXPECT_TRUE(Arquivo(arquivoMM).contains(QStringLiteral("15234,250")));

    // "Eventos": the three-phase sags the reading area holds.
    const QString arquivoEventos = Caminho(QStringLiteral("eventos161.txt"));
    std::vector<QStringList> eventos;
    QString data;
    dialogos_.EsperarModal([&](QDialog* janela) {
        EXPECT_EQ(janela, FormLeEventos);
        dialogos_.EsperarMensagem(plataforma::BotaoSim, QStringLiteral("'Afundamento' do dispositivo 127.0.0.1?"));
        FormLeEventos->ButtonAfundamento->click();
        for (int l = 0; l < FormLeEventos->StringGrid->RowCount(); ++l)
            eventos.push_back(Linha(FormLeEventos->StringGrid, l));
        data = FormLeEventos->EditData->text() + QLatin1Char(' ') + FormLeEventos->EditHora->text();
        dialogos_.EsperarArquivo(arquivoEventos);
        dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Arquivo salvo com sucesso!"));
        FormLeEventos->BitBtnExportar->click();
        return int(QDialog::Rejected);
    });
    Acionar(FormMain->MenuEventos);
    EXPECT_EQ(dialogos_.Pendentes(), 0) << qPrintable(dialogos_.TextosMensagens().join(QLatin1Char('|')));
    EXPECT_EQ(data, QStringLiteral("15/06/2025 14:35:20"));
    ASSERT_EQ(eventos.size(), 3u);
    EXPECT_EQ(eventos[1], (QStringList{"1", "10/06/25 08:12:33,4560", "00:00:00,1520", "165,500 V", "VA,VB,VC"}));
    EXPECT_EQ(eventos[2].mid(0, 3), (QStringList{"2", "12/06/25 17:45:02,0830", "00:00:01,2500"}));
    const QString exportado = Arquivo(arquivoEventos);
    EXPECT_TRUE(exportado.contains(QStringLiteral("12/06/25 17:45:02,0830"))) << qPrintable(exportado);

    // "Percentil": both weeks as the window shows them, then the week in progress exported.
    const QString arquivoPercentil = Caminho(QStringLiteral("percentil161.txt"));
    QStringList semanas;
    dialogos_.EsperarModal([&](QDialog* janela) {
        EXPECT_EQ(janela, FormPercentil);
        for (const char* nome : {"EstampaTempoAndamentoDia1", "EstampaTempoAndamentoIS", "AndamentoDia1V1",
                                 "AndamentoDia1THD2", "AndamentoDia1U3H3", "PSTAndamentoDia1U1",
                                 "EstampaTempoFinalizadaDia7", "FinalizadaDia1V3"})
            semanas << (FormPercentil->EditPercentil(QLatin1String(nome)) ? FormPercentil->EditPercentil(QLatin1String(nome))->text()
                                                                           : QStringLiteral("sem %1").arg(QLatin1String(nome)));
        dialogos_.EsperarArquivo(arquivoPercentil);
        Clicar(FormPercentil->Button1);
        return int(QDialog::Rejected);
    });
    Acionar(FormMain->MenuPercentil);
    FormPercentil->Timer->stop();
    EXPECT_EQ(dialogos_.Pendentes(), 0) << qPrintable(dialogos_.TextosMensagens().join(QLatin1Char('|')));
    EXPECT_EQ(semanas, (QStringList{"16/06/25  00:00:00", "22/06/25  00:00:00", "220,300", "2,600", "1,250", "0,350",
                                    "15/06/25  00:00:00", "219,500"}));
    const QString percentis = Arquivo(arquivoPercentil);
    EXPECT_TRUE(percentis.contains(QStringLiteral("16/06/25  00:00:00"))) << qPrintable(percentis);
    EXPECT_TRUE(percentis.contains(QStringLiteral("220,300"))) << qPrintable(percentis);

    // "PRODIST": the status of the week in progress (a tick of the window's timer), then its
    // TRP records and histogram.
    QStringList prodist;
    std::vector<QStringList> trp;
    dialogos_.EsperarModal([&](QDialog* janela) {
        EXPECT_EQ(janela, FormLeituraProdist);
        FormLeituraProdist->TimerProdistTimer();
        prodist << FormLeituraProdist->EditQtdAndamento->text() << FormLeituraProdist->EditDRPAndamento->text()
                << QString::number(FormLeituraProdist->ButtonTRP_Andamento->isEnabled());
        dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Leitura concluída"));
        Clicar(FormLeituraProdist->ButtonTRP_Andamento);
        for (int l = 0; l <= 3; ++l)
            trp.push_back(Linha(FormLeituraProdist->StringGridTRP, l));
        for (int l : {21, 22})
            prodist << Linha(FormLeituraProdist->StringGridHistograma, l).join(QLatin1Char('|'));
        return int(QDialog::Rejected);
    });
    Acionar(FormMain->MenuProdist);
    EXPECT_EQ(dialogos_.Pendentes(), 0) << qPrintable(dialogos_.TextosMensagens().join(QLatin1Char('|')));
    EXPECT_EQ(prodist, (QStringList{"3", "0,40 %", "1", "0,99 - 1,00|1|0|0", "1,00 - 1,01|2|3|3"}));
    ASSERT_EQ(trp.size(), 4u);
    EXPECT_EQ(trp[1], (QStringList{"1", "219,800 V", "220,300 V", "220,100 V"}));
    EXPECT_EQ(trp[3], (QStringList{"3", "221,200 V", "221,000 V", "220,700 V"}));

    EXPECT_EQ(comando_.Terminar(), 0);
}

// The model 176 of the newer AC family: panel, reading, mass memory of three-byte values.
TEST_F(MapasExemplo, Lumbra176) {
    ASSERT_NO_FATAL_FAILURE(Iniciar(QStringLiteral("lumbra-176.txt")));
    ASSERT_NO_FATAL_FAILURE(Adicionar(QStringLiteral("17676")));
    EXPECT_EQ(FormMain->EditModelo->text(), QStringLiteral("LUMBRA"));
    EXPECT_EQ(FormMain->EditVersao->text(), QStringLiteral("3.0"));
    EXPECT_EQ(FormMain->EditTC->text(), QStringLiteral("100,00"));
    EXPECT_EQ(FormMain->EditIA->text(), QStringLiteral("15"));

    UmaPassada([] {
        return Campos{{FormPomekLer->EditUFN1, QStringLiteral("127,100")},
                      {FormPomekLer->EditI2, QStringLiteral("8,300")},
                      {FormPomekLer->EditF0, QStringLiteral("60,0")},
                      {FormPomekLer->EditEAP, QStringLiteral("8754,250")},
                      {FormPomekLer->EditDA, QStringLiteral("2,900")}};
    });

    const QString arquivo = Caminho(QStringLiteral("mm176.txt"));
    const std::vector<QStringList> grade = BaixarMemoriaMassa(arquivo);
    ASSERT_EQ(grade.size(), 4u);
    EXPECT_EQ(grade[1], (QStringList{"1", "20/06/25", "09:00:00", "127,250", "127,500", "126,750", "8,000", "8,250",
                                     "8,125", "2950,000", "8752,500", "OK"}));
    EXPECT_EQ(grade[3].mid(0, 3), (QStringList{"3", "20/06/25", "09:30:00"}));
    EXPECT_EQ(grade[3].value(10), QStringLiteral("8754,000"));
    EXPECT_TRUE(Arquivo(arquivo).contains(QStringLiteral("09:30:00")));

    EXPECT_EQ(comando_.Terminar(), 0);
}

// The model 242 with its own loop: panel, reading, mass memory of four-byte values.
TEST_F(MapasExemplo, Xelor242) {
    ASSERT_NO_FATAL_FAILURE(Iniciar(QStringLiteral("xelor-242.txt")));
    ASSERT_NO_FATAL_FAILURE(Adicionar(QStringLiteral("24242")));
    EXPECT_EQ(FormMain->EditModelo->text(), QStringLiteral("Xelor 100"));
    EXPECT_EQ(FormMain->EditVersao->text(), QStringLiteral("6.2"));
    EXPECT_EQ(FormMain->EditTC->text(), QStringLiteral("100,00"));
    EXPECT_EQ(FormMain->EditIA->text(), QStringLiteral("15"));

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
    EXPECT_EQ(grade[1], (QStringList{"1", "25/06/25", "10:00:00", "221,000", "220,500", "219,500", "12,000", "12,250",
                                     "12,500", "7810,500", "4410,250", "OK"}));
    EXPECT_EQ(grade[3].mid(0, 3), (QStringList{"3", "25/06/25", "10:30:00"}));
    EXPECT_EQ(grade[3].value(10), QStringLiteral("4414,500"));
    EXPECT_TRUE(Arquivo(arquivo).contains(QStringLiteral("10:30:00")));

    EXPECT_EQ(comando_.Terminar(), 0);
}

// The DC meter 244: panel, DC reading, mass memory of four-byte values.
TEST_F(MapasExemplo, LumbraDC244) {
    ASSERT_NO_FATAL_FAILURE(Iniciar(QStringLiteral("lumbra-dc-244.txt")));
    ASSERT_NO_FATAL_FAILURE(Adicionar(QStringLiteral("24424")));
    EXPECT_EQ(FormMain->EditModelo->text(), QStringLiteral("Lumbra DC"));
    EXPECT_EQ(FormMain->EditVersao->text(), QStringLiteral("2.5"));
    EXPECT_EQ(FormMain->EditIA->text(), QStringLiteral("15"));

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
    EXPECT_EQ(grade[1], (QStringList{"1", "30/06/25", "11:00:00", "48,250", "25,000", "10,000", "8,500", "6,500",
                                     "1206,250", "3520,750", "73,000", "OK"}));
    EXPECT_EQ(grade[3].mid(0, 3), (QStringList{"3", "30/06/25", "11:30:00"}));
    EXPECT_EQ(grade[3].value(9), QStringLiteral("3521,250"));
    EXPECT_TRUE(Arquivo(arquivo).contains(QStringLiteral("11:30:00")));

    EXPECT_EQ(comando_.Terminar(), 0);
}

} // namespace
