// The motor-module log: the sampling rule, the blocks' bytes on disk, the chart file, the
// viewer's commands and the instantaneous refresh against the simulated meter.
#include "motor/MotorTeste.h"

#include "motor/LogMotor.h"
#include "platform/ArquivoTexto.h"
#include "platform/Grade.h"
#include "platform/Tempo.h"
#include "support/DispositivoTeste.h"
#include "support/AmbienteTeste.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <cstring>

namespace {

using teste::MotorTeste;

// A file that cannot be opened comes back as "<ausente>", not as an empty array, so a comparison
// with QByteArray() passes for a file that exists with no bytes and fails for a missing one.
QByteArray Ler(const QString& caminho) {
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ausente>");
}

TEST(LogMotorTextos, ChartFileBesideTheLog) {
    // A final lower-case ".txt" is cut once before "_Grafico" is added: "x.txt.txt" becomes
    // "x.txt_Grafico". Other names, ".TXT" among them, keep all their text, and a folder called
    // "logs.txt" is left alone.
    const struct {
        const char* log;
        const char* grafico;
    } casos[] = {
        {"/tmp/a/motor.txt", "/tmp/a/motor_Grafico"},
        {"/tmp/a/LOG.TXT", "/tmp/a/LOG.TXT_Grafico"},
        {"/tmp/a/semext", "/tmp/a/semext_Grafico"},
        {"/tmp/logs.txt/motor.txt", "/tmp/logs.txt/motor_Grafico"},
        {"/tmp/logs.txt/motor", "/tmp/logs.txt/motor_Grafico"},
        {"/tmp/a/x.txt.txt", "/tmp/a/x.txt_Grafico"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(ArquivoGraficoLog(QString::fromLatin1(c.log)), QString::fromLatin1(c.grafico)) << c.log;
}

TEST(LogMotorTextos, MotorAndModuleBlocks) {
    const QDateTime agora(QDate(2024, 3, 5), QTime(10, 31));
    // State 3 with DataZeroLog() as the previous time: the period then starts at 30/12/99 00:00,
    // which is what the first block of a new log shows.
    const QString falha = BlocoStatusMotor(DataZeroLog(), agora, 3);
    EXPECT_EQ(falha, "\n" + QString(47, '=') + "\r\n30/12/99 00:00  até 05/03/24 10:31\r\n\nSTATUS DO MOTOR\n" +
                         "WATCH LOAD          (FALHA)\r\n");
    // The chart code is not the state number: 0 gives "1", 1 gives "0", 2 gives "4" and 4 gives
    // "3". State 6 has a code but a blank text, and 7 has neither. State 3 is checked outside the
    // table, its text above and its code below.
    const struct {
        int estado;
        const char* linha;
        const char* codigo;
    } casos[] = {{0, "MOTOR OK           ", "1"}, {1, "MOTOR OK           ", "0"},
                 {2, "WATCH LINE          (FALHA)", "4"}, {4, "PERFORM MAINTENANCE (FALHA)", "3"},
                 {5, "STOP                (FALHA)", "5"}, {6, "                   ", "6"},
                 {7, "                   ", ""}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.estado);
        EXPECT_TRUE(BlocoStatusMotor(agora, agora, c.estado).endsWith("MOTOR\n" + QString::fromLatin1(c.linha) + "\r\n"));
        EXPECT_EQ(CodigoMotorGrafico(c.estado), c.codigo);
    }
    EXPECT_EQ(CodigoMotorGrafico(3), "2");
    EXPECT_EQ(BlocoStatusDravik(0), "\nSTATUS DO DRAVIK\nCHECK               \r\n\n");
    EXPECT_EQ(BlocoStatusDravik(6), "\nSTATUS DO DRAVIK\n                    \r\n\n");
    // Modes 0 and 1 share the code "1", 2 to 5 give their own number, and 6 and 7 give an empty
    // string.
    const char* modos[8] = {"1", "1", "2", "3", "4", "5", "", ""};
    for (int m = 0; m < 8; ++m)
        EXPECT_EQ(CodigoModoGrafico(m), modos[m]) << m;
}

TEST(LogMotorTextos, MinuteRule) {
    // A sample is due when the minute is above the last sampled one, or when it is 0 after 59.
    // With 58 as the last, 59 and then 0 are due, a second 0 is not, and 1 is again.
    const struct {
        const char* nome;
        int ultimo;
        std::vector<std::pair<int, bool>> minutos;
    } casos[] = {
        {"fresh run", 0, {{0, false}, {0, false}, {1, true}, {1, false}, {2, true}}},
        {"after 59", 58, {{59, true}, {0, true}, {0, false}, {1, true}}},
        // Paused from 10:30 to 11:05: only 11:31 is later in the hour.
        {"pause", 30, {{5, false}, {30, false}, {31, true}}},
        // Last at 10:59, polling again from 11:01: nothing until 12:00.
        {"late", 59, {{1, false}, {30, false}, {59, false}, {0, true}}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // One variable goes through the whole run because AmostraLogDevida moves it on when it
        // answers true. A false answer leaves it: in "late", had 1 been stored over 59, minute 30
        // would be due.
        uint8_t ultimo = static_cast<uint8_t>(c.ultimo);
        for (const auto& [m, devida] : c.minutos)
            EXPECT_EQ(AmostraLogDevida(m, ultimo), devida) << m;
    }
}

class LogMotor : public MotorTeste {
protected:
    void SetUp() override {
        MotorTeste::SetUp();
        // The expected texts use a decimal point, so the locale is pinned instead of being taken
        // from the machine.
        locale_ = std::make_unique<teste::LocaleFixo>(QLocale::c());
        FormPomekLer->EditDescr->setText("Bomba 3");
        FormPomekLer->EditNSerie->setText("0012345");
        FormPomekLer->EditEnd->setText("127.0.0.2");
        FormPomekLer->BOT_LIGADO->hide();
        // Minute 31 is above the starting MinutoUltimoLog of 0, so the first poll with logging on
        // takes a sample.
        Relogio(10, 31);
    }
    void TearDown() override {
        locale_.reset();
        MotorTeste::TearDown();
    }
    void Relogio(int hora, int minuto) {
        const QDateTime t(QDate(2024, 3, 5), QTime(hora, minuto));
        // The clock stands still: the lambda holds its own copy of t, so polls share one minute
        // until Relogio is called again.
        plataforma::DefinirRelogioPC([t] { return t; });
    }
    // "CRIAR ARQUIVO" with the "LOG" toggle down, the save dialog answered with `nome`.
    QString CriarLog(const QString& nome) {
        FormPomekLer->SpeedButtonDravikLog->setChecked(true);
        const QString caminho = Caminho(nome);
        // Both answers are queued before the click, which opens the dialogs itself; Pendentes() at
        // 0 afterwards means that both were used up.
        dialogos_.EsperarArquivo(caminho);
        dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Criado Arquivo de LOG!"));
        FormLeituraLog->ButtonSalvarLogClick();
        EXPECT_EQ(dialogos_.Pendentes(), 0);
        return caminho;
    }
    // The meter's voltages (V), currents (A) and THD registers.
    void Medicoes(float u1, float u2, float u3, float i1, float i2, float i3, std::vector<uint16_t> thd) {
        // Six 4-byte floats fill 24 bytes, that is 12 input registers, 30017 to 30028. The THD
        // values take one register apiece from 30201, in tenths of a percent, so 18 reads as 1.8
        // %. More than six would run into 30207, the status register.
        QByteArray b(24, '\0');
        const float v[6] = {u1, u2, u3, i1, i2, i3};
        for (int k = 0; k < 6; ++k)
            std::memcpy(b.data() + 4 * k, &v[k], 4);
        sim_->DefinirInputBytes(1, 30017, b);
        for (size_t k = 0; k < thd.size(); ++k)
            sim_->DefinirInput(1, 30201 + int(k), thd[k]);
    }
    std::unique_ptr<teste::LocaleFixo> locale_;
};

TEST_F(LogMotor, CreateDoesNothingWithTheToggleUp) {
    FormPomekLer->SpeedButtonDravikLog->setChecked(false);
    FormLeituraLog->ButtonSalvarLogClick();
    EXPECT_TRUE(dialogos_.Mostrados().isEmpty());
    EXPECT_TRUE(FormLeituraLog->ButtonAtualizar->isHidden());
    EXPECT_TRUE(FormDravik->NomeArquivoLog.isEmpty());
}

TEST_F(LogMotor, CreateWritesTheHeaderAndAnEmptyChartFile) {
    // The old content proves that creating a log also empties a chart file left by an earlier one.
    QFile velho(Caminho("motor_Grafico"));
    ASSERT_TRUE(velho.open(QIODevice::WriteOnly));
    velho.write("antigo");
    velho.close();
    const QString log = CriarLog("motor.txt");
    EXPECT_EQ(dialogos_.Mostrados()[0].titulo, "SALVA LOG DO MOTOR E DRAVIK");
    EXPECT_EQ(dialogos_.Mostrados()[1].titulo, "AVISO");
    EXPECT_EQ(FormDravik->NomeArquivoLog, log);
    EXPECT_EQ(Ler(log), QByteArray("\r\nARQUIVO DE LOG DO MULTIMEDIDOR\r\n"
                                   "Descri\xE7\xE3o..: Bomba 3   \r\n"
                                   "S\xE9rie......: 0012345   \r\n"
                                   "Endere\xE7o IP: 127.0.0.2 \r\n"));
    EXPECT_EQ(Ler(Caminho("motor_Grafico")), QByteArray());
    EXPECT_FALSE(FormLeituraLog->ButtonAtualizar->isHidden());
    EXPECT_EQ(FormLeituraLog->PainelStatus(), log);
    EXPECT_TRUE(FormLeituraLog->RichEditLogPA01->toPlainText().contains("ARQUIVO DE LOG DO MULTIMEDIDOR"));
    EXPECT_TRUE(FormLeituraLog->RichEditLogPA01->isReadOnly());

    // Upper-case extension: the whole name plus "_Grafico".
    dialogos_.Limpar();
    CriarLog("LOG.TXT");
    EXPECT_TRUE(QFile::exists(Caminho("LOG.TXT_Grafico")));
}

TEST_F(LogMotor, CreateFailureIsReported) {
    FormPomekLer->SpeedButtonDravikLog->setChecked(true);
    // The folder "falta" does not exist, so the file cannot be created there.
    dialogos_.EsperarArquivo(Caminho("falta/motor.txt"));
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Erro de arquivo!"));
    FormLeituraLog->ButtonSalvarLogClick();
    EXPECT_EQ(dialogos_.Pendentes(), 0);
    EXPECT_EQ(dialogos_.Mostrados().last().titulo, "Erro");
    EXPECT_EQ(FormLeituraLog->PainelStatus(), " ");
    EXPECT_TRUE(FormLeituraLog->ButtonAtualizar->isHidden());
}

TEST_F(LogMotor, SampleAppendsTheThreeBlocksAndTheChartLine) {
    const QString log = CriarLog("motor.txt");
    const QByteArray cabecalho = Ler(log);
    Medicoes(220.5f, 221, 222, 0.5f, 1, 2, {18, 21, 19, 125, 110, 132});
    sim_->DefinirInput(1, 30207, 0x0033);   // IMPROVE, Watch Load
    teste::Atual()->TipoLigacao = 0;
    // One status poll drives the whole sample: with the toggle down, a log chosen and the minute
    // due, it writes the two status blocks, the measurements and the chart line.
    LerStatusDravik(FormDravik);
    // On disk the "\n" of the block texts turns into "\r\n", so their "\r\n" ends up as "\r\r\n".
    // The literal is split after 0xD5 because the letter E would otherwise be taken as one more
    // hex digit of the escape. Currents below 1 A change unit: 0.5 A is shown as 500.000 mA.
    const QByteArray esperado =
        "\r\n" + QByteArray(47, '=') + "\r\r\n30/12/99 00:00  at\xE9 05/03/24 10:31\r\r\n\r\nSTATUS DO MOTOR\r\n"
        "WATCH LOAD          (FALHA)\r\r\n"
        "\r\nSTATUS DO DRAVIK\r\nIMPROVE             \r\r\n\r\n"
        "MEDI\xC7\xD5" "ES INSTANT\xC2NEAS\r\n"
        "             L1             L2             L3\r\n"
        "U....:  220.500 V      221.000 V      222.000 V    \r\n"
        "I....:  500.000 mA       1.000 A        2.000 A    \r\n"
        "THD U:      1.8 %          2.1 %          1.9 %    \r\n"
        "THD I:     12.5 %         11.0 %         13.2 %    \r\n"
        "\r\n";
    EXPECT_EQ(Ler(log), cabecalho + esperado);
    // The line break comes at the start of the chart line, not at its end. After the time come the
    // motor code and the Dravik code: state 3 gives 2 for the motor and 3 for the Dravik.
    EXPECT_EQ(Ler(Caminho("motor_Grafico")),
              QByteArray("\r\n05/03/24 10:31 2 3 220.500 221.000 222.000 500.000 1.000 2.000 1.8 2.1 1.9 12.5 11.0 13.2 "));
    EXPECT_EQ(FormDravik->UltimoRegistroLog, QDateTime(QDate(2024, 3, 5), QTime(10, 31)));

    // Same minute: no sample. The next minute: the previous block's time in the header line.
    LerStatusDravik(FormDravik);
    EXPECT_EQ(Ler(log), cabecalho + esperado);
    Relogio(10, 32);
    // The upper half-byte is the motor state and the lower one the Dravik state: 1 prints MOTOR OK
    // with chart code 0, and 0 prints CHECK with chart code 1. The earlier 0x0033 has 3 in both
    // and cannot tell them apart.
    sim_->DefinirInput(1, 30207, 0x0010);
    LerStatusDravik(FormDravik);
    EXPECT_TRUE(Ler(log).contains("05/03/24 10:31  at\xE9 05/03/24 10:32\r\r\n\r\nSTATUS DO MOTOR\r\nMOTOR OK           \r\r\n"));
    EXPECT_TRUE(Ler(log).contains("STATUS DO DRAVIK\r\nCHECK               \r\r\n"));
    EXPECT_TRUE(Ler(Caminho("motor_Grafico")).contains("\r\n05/03/24 10:32 0 1 "));
}

TEST_F(LogMotor, NoSampleWithoutToggleOrChosenLog) {
    const QString log = CriarLog("motor.txt");
    const QByteArray cabecalho = Ler(log);
    Medicoes(220, 220, 220, 1, 1, 1, {0, 0, 0, 0, 0, 0});
    FormPomekLer->SpeedButtonDravikLog->setChecked(false);
    LerStatusDravik(FormDravik);
    // The due test was not even asked.
    EXPECT_EQ(MinutoUltimoLog, 0);
    FormPomekLer->SpeedButtonDravikLog->setChecked(true);
    // Closing the viewer raises the toggle. Pressing it again is not enough to resume logging,
    // since no log is chosen any more.
    FormLeituraLog->ButtonFecharClick();
    EXPECT_FALSE(FormPomekLer->SpeedButtonDravikLog->isChecked());
    EXPECT_TRUE(FormLeituraLog->ButtonAtualizar->isHidden());
    FormPomekLer->SpeedButtonDravikLog->setChecked(true);
    LerStatusDravik(FormDravik);
    EXPECT_EQ(Ler(log), cabecalho);
    EXPECT_EQ(MinutoUltimoLog, 0);
    EXPECT_EQ(Leituras(30017), 0);
}

TEST_F(LogMotor, ThdByConnectionTypeAndRange) {
    FormDravik->NomeArquivoLog = Caminho("motor.txt");
    TStringGrid* g = FormDelta->StringGrid;
    for (int linha : {15, 16, 18, 19})
        for (int c = 6; c <= 8; ++c)
            g->SetCells(c, linha, "x");
    for (QLineEdit* e : {FormPomekLer->EditTHDU1, FormPomekLer->EditTHDU2, FormPomekLer->EditTHDI3})
        e->setText("antes");
    FormPomekLer->LabelTHDU2->setText("?");
    // 1001 is 100.1 %, just over the limit, and 1000 is 100.0 %, which is still accepted.
    Medicoes(220, 220, 220, 1, 1, 1, {1001, 1000, 55, 1000, 20, 30});
    // With connection type 2 just phase 1 counts: the fields of phases 2 and 3 are emptied
    // although their registers hold values within range, such as 55.
    teste::Atual()->TipoLigacao = 2;
    GravaLogInstantaneos(FormPomekLer);
    EXPECT_EQ(FormPomekLer->EditTHDU1->text(), "antes");   // 100.1 % leaves the field
    EXPECT_EQ(FormPomekLer->EditTHDI1->text(), "100.0");
    for (QLineEdit* e : {FormPomekLer->EditTHDU2, FormPomekLer->EditTHDU3, FormPomekLer->EditTHDI2,
                         FormPomekLer->EditTHDI3})
        EXPECT_TRUE(e->text().isEmpty()) << e->objectName().toStdString();
    for (QLabel* l : {FormPomekLer->LabelTHDU2, FormPomekLer->LabelTHDU3, FormPomekLer->LabelTHDI2,
                      FormPomekLer->LabelTHDI3})
        EXPECT_EQ(l->text(), "%");
    for (int linha : {15, 16, 18, 19})
        for (int c = 6; c <= 8; ++c)
            EXPECT_TRUE(g->Cells(c, linha).isEmpty()) << linha << " " << c;

    teste::Atual()->TipoLigacao = 0;
    GravaLogInstantaneos(FormPomekLer);
    EXPECT_EQ(FormPomekLer->EditTHDU2->text(), "100.0");
    EXPECT_EQ(FormPomekLer->EditTHDU3->text(), "5.5");
    EXPECT_EQ(FormPomekLer->EditTHDI2->text(), "2.0");
    EXPECT_EQ(FormPomekLer->EditTHDI3->text(), "3.0");
}

TEST_F(LogMotor, FailedInstantaneousReadStopsOnlyWithParaLeitura) {
    const QString log = CriarLog("motor.txt");
    const QByteArray cabecalho = Ler(log);
    FormPomekLer->EditUFN1->setText("antes");
    // The fault hits the voltage and current block alone. The THD registers still answer, which is
    // why EditTHDU1 changes while EditUFN1 keeps its text.
    sim_->DefinirFalhaNoEndereco(teste::Falha::Excecao, 2, -1, 4, 30017);
    sim_->DefinirInput(1, 30201, 18);
    FormPomekLer->CheckBoxPararErro->setChecked(false);
    GravaLogInstantaneos(FormPomekLer);
    EXPECT_EQ(FormPomekLer->EditUFN1->text(), "antes");
    EXPECT_EQ(FormPomekLer->EditTHDU1->text(), "1.8");
    EXPECT_TRUE(Ler(log).startsWith(cabecalho + "MEDI"));

    FormPomekLer->CheckBoxPararErro->setChecked(true);
    // Set to 1 so that the drop to 0 can be seen: with the checkbox on, the failure shows a
    // message, ends the reading and adds nothing to the log.
    FormDravik->LeituraEmCurso = 1;
    dialogos_.EsperarMensagem();
    const QByteArray antes = Ler(log);
    GravaLogInstantaneos(FormPomekLer);
    EXPECT_EQ(dialogos_.Pendentes(), 0);
    EXPECT_EQ(FormDravik->LeituraEmCurso, 0);
    EXPECT_EQ(Ler(log), antes);
}

TEST_F(LogMotor, UnwritableLogIsReportedInTheStatusBar) {
    QDir().mkpath(Caminho("pasta.txt"));
    FormDravik->NomeArquivoLog = Caminho("pasta.txt");   // a folder: cannot be opened for appending
    GravaLogStatusMotor(FormDravik, 1);
    EXPECT_EQ(FormLeituraLog->PainelStatus(), plataforma::ErroGravacao(Caminho("pasta.txt")));
    // A block that was not written does not move the last-record time, so the next period still
    // starts where it did.
    EXPECT_EQ(FormDravik->UltimoRegistroLog, DataZeroLog());
}

TEST_F(LogMotor, OpenLoadsAnExistingLog) {
    QFile f(Caminho("velho.txt"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // 0xE9 is a lone byte for é, and "\r\r\n" must load as one line break, since the log's own
    // blocks end their lines that way.
    f.write("linha 1\r\nlinha \xE9\r\r\n");
    f.close();
    dialogos_.EsperarArquivo(Caminho("velho.txt"));
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Arquivo Carregado"));
    FormLeituraLog->ButtonAbrirArqLogClick();
    EXPECT_EQ(dialogos_.Pendentes(), 0);
    EXPECT_EQ(FormLeituraLog->RichEditLogPA01->toPlainText(), QStringLiteral("linha 1\nlinha é\n"));
    EXPECT_EQ(FormDravik->NomeArquivoLog, Caminho("velho.txt"));
    EXPECT_FALSE(FormLeituraLog->ButtonAtualizar->isHidden());
    EXPECT_FALSE(dialogos_.CursorEsperaLigado());

    // Unreadable: a message, nothing loaded.
    QFile::remove(Caminho("velho.txt"));
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Não foi possível abrir"));
    // Refresh goes back to NomeArquivoLog without asking for a file, so just the message is
    // queued.
    FormLeituraLog->ButtonAtualizarClick();
    EXPECT_EQ(dialogos_.Pendentes(), 0);
}

TEST_F(LogMotor, ToggleBlanksAndShowsTheViewer) {
    FormLeituraLog->RichEditLogPA01->setPlainText("texto");
    FormLeituraLog->DefinirPainelStatus("caminho");
    FormPomekLer->SpeedButtonDravikLogClick();
    // The text and the status panel are blanked with one space, not emptied, so a comparison with
    // an empty string would fail.
    EXPECT_EQ(FormLeituraLog->RichEditLogPA01->toPlainText(), " ");
    EXPECT_EQ(FormLeituraLog->PainelStatus(), " ");
    EXPECT_TRUE(FormLeituraLog->isVisible());
    EXPECT_EQ(FormLeituraLog->windowTitle(), "MOTOR e Dravik LOG");
    FormLeituraLog->close();
}

} // namespace
