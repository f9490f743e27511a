// The TRP minima and maxima window end to end against the device simulator on loopback: its
// layouts, the record counts its timer reads, the download (stamps, stamp walk, expurged
// periods merged by time, stop, failures, closing) and the text export.
#include "prodist/LeituraProdistTeste.h"

#include "support/DispositivoTeste.h"
#include "support/AmbienteTeste.h"
#include "support/JanelaPrincipalTeste.h"

#include "aggregation/EstadoAgregacao.h"
#include "core/DispositivoAtual.h"
#include "core/Exportacao.h"
#include "massmemory/ValoresMM.h"
#include "minmax/DiretorioTrp.h"
#include "minmax/ExportacaoTrp.h"
#include "minmax/Minimosmaximostrp.h"
#include "platform/Grade.h"
#include "platform/Tempo.h"
#include "prodist/ExpurgadasTRP.h"
#include "prodist/LeituraProdist.h"

#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

using teste::Falha;
using teste::QuandoChegar;
using teste::Simulador;
using teste_prodist::Estampa;
using teste_prodist::Estampa5;
using teste_prodist::RegistroExpurgada;
using teste_prodist::RegistrosPedidos;
using teste_prodist::Sequencia;

// Slave address and serial number that Medidor gives to the simulated device. The export test
// expects them back in the file as "Endereço: 9" and "Série: 7531".
constexpr uint8_t kUnidade = 9;
constexpr int kSerie = 7531;

// Packs tens into the high nibble and units into the low one, so 34 becomes 0x34. It holds for 0
// to 99; a larger value would spill out of the tens digit.
uint8_t Bcd(int v) { return uint8_t((v / 10) << 4 | (v % 10)); }

// Record i's stamp: 3 June 2024, 08:00 plus ten minutes a record.
Estampa5 EstampaRegistro(int i) {
    // Minutes since midnight of 3 June. Record 0 gives 480 (08:00), record 96 gives 1440, which is
    // midnight of the 4th, and record 144 gives 1920, which is 08:00 on the 4th.
    const int minutos = 8 * 60 + 10 * i;
    // Arguments run seconds, minute, hour, day, month, year. The carry stops at the day and the
    // month stays 0x06, so i must stay below 3984 for the date to remain within June.
    return Estampa(0x00, Bcd(minutos % 60), Bcd(minutos / 60 % 24), Bcd(3 + minutos / 1440), 0x06, 0x24);
}

// A stamp block of reference 6: the stamp, then zero values.
QByteArray BlocoEstampa(const Estampa5& e) {
    // The five stamp bytes are padded with zeros to 185 bytes. The explicit length 5 matters,
    // because the stamp is binary and may itself hold zero bytes.
    return QByteArray(reinterpret_cast<const char*>(e.data()), 5).leftJustified(5 + 3 * 60, '\0');
}

// Phase p of record i: 200 + i + 10 p volts; minima 5 V below, maxima 5 V above.
float Volts(int i, int fase) { return 200.0f + float(i) + 10.0f * float(fase); }

// Formats a voltage with the default locale, three decimals and the unit, as the grid cells are
// expected to show it. Using QLocale() keeps the decimal separator in step with the machine's
// locale.
QString V(float v) { return QLocale().toString(double(v), 'f', 3) + QStringLiteral(" V"); }

// Matches a Modbus read-file-record request. With the seven-byte TCP header and the function code
// at byte 7, the file number sits in bytes 10 and 11 and the record in 12 and 13, high byte first.
// The function is tested first, so the offsets are applied to function 20 alone. File 28, record 9
// reads 00 1C 00 09.
bool RegistroArquivo(const teste::RequisicaoRegistrada& r, int arquivo, int registro) {
    return r.funcao == 20 && (uint8_t(r.bytes[10]) << 8 | uint8_t(r.bytes[11])) == arquivo &&
           (uint8_t(r.bytes[12]) << 8 | uint8_t(r.bytes[13])) == registro;
}

// Records asked for by the function-20 reads of one file, in order.
QList<int> Registros(const Simulador& sim, int arquivo) {
    // A record asked for again on a retry appears again in the list, so comparing the whole list
    // checks the order and the number of attempts as well as the set of records.
    QList<int> r;
    for (const auto& p : RegistrosPedidos(sim, 20))
        if (p.first == arquivo) r << p.second;
    return r;
}

TEST(ChaveEstampaTrp, ParesDecimais) {
    // The key packs month, day, hour and minute as decimal pairs: 3, 05, 14 and 30 make 3051430.
    // Plain integer comparison then orders stamps within a year. A nibble above 9 in any of those
    // four fields leaves no key, while hour 24 is accepted because its digits are decimal.
    const struct {
        Estampa5 estampa;
        std::optional<uint32_t> chave;
    } casos[] = {
        {Estampa(0x00, 0x30, 0x14, 0x05, 0x03, 0x24), 3051430u},
        {Estampa(0x59, 0x59, 0x23, 0x31, 0x12, 0x24), 12312359u},
        {Estampa(0x00, 0x00, 0x24, 0x25, 0x03, 0x99), 3252400u},
        // Year and seconds take no part, whatever they hold.
        {Estampa(0x7A, 0x30, 0x14, 0x05, 0x03, 0xFF), 3051430u},
        // A record never written: minute 0x7F.
        {Estampa(0x00, 0x7F, 0x14, 0x05, 0x03, 0x24), std::nullopt},
        {Estampa(0x00, 0x30, 0x1A, 0x05, 0x03, 0x24), std::nullopt},
        {Estampa(0x00, 0x30, 0x14, 0x0C, 0x03, 0x24), std::nullopt},
        {Estampa(0x00, 0x30, 0x14, 0x05, 0x1B, 0x24), std::nullopt},
    };
    for (const auto& c : casos) {
        const EstampaTextoMM t = EstampaMM(c.estampa.data());
        EXPECT_EQ(t.Chave, c.chave) << t.Data.toStdString() << " " << t.Hora.toStdString();
    }
    // The same unreadable minute that leaves the stamp without a key also makes its time text read
    // "ERRO", so the row shows that the stamp was bad.
    EXPECT_EQ(EstampaMM(Estampa(0x00, 0x7F, 0x14, 0x05, 0x03, 0x24).data()).Hora, QStringLiteral("ERRO"));
}

TEST(ExportacaoTrpLinhas, FasesETitulos) {
    const std::array<QString, 3> rotulos{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
    // Splits a phase line back into names, checking its shape on the way: a " \n" ending, a
    // semicolon after the last field (hence the empty piece taken off) and fields padded to
    // exactly 30 characters.
    const auto Campos = [](const QString& linha) {
        EXPECT_TRUE(linha.endsWith(QStringLiteral(" \n")));
        QStringList campos = linha.chopped(2).split(u';');
        EXPECT_EQ(campos.takeLast(), QString());
        for (const QString& c : campos) EXPECT_EQ(c.size(), 30) << c.toStdString();
        QStringList nomes;
        for (const QString& c : campos) nomes << c.trimmed();
        return nomes;
    };
    // A name stands at the index of its group's minimum column. With stamps the title columns are
    // reading, date, time, TRP, minimum, so V1 is field 4 and the next names follow at 7 and 10;
    // without date and time they move to 2, 5 and 8. A missing middle phase keeps its blank field,
    // but the single-phase line ends right after its one name.
    const struct {
        bool estampa;
        int tipo;
        QStringList nomes;
    } casos[] = {
        {true, 0, {"", "", "", "", "V1", "", "", "V2", "", "", "V3"}},
        {false, 0, {"", "", "V1", "", "", "V2", "", "", "V3"}},
        {true, 1, {"", "", "", "", "V1", "", "", "", "", "", "V3"}},
        {true, 2, {"", "", "", "", "V01"}},
        {false, 2, {"", "", "V01"}},
        {false, 49, {"", "", "V12", "", "", "V23", "", "", "V31"}},
        // A type without names of its own: the names the window shows.
        {false, 3, {"", "", "A", "", "", "B", "", "", "C"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tipo);
        EXPECT_EQ(Campos(LinhaFasesTrp(c.estampa, c.tipo, rotulos)), c.nomes);
    }
    // Fields are padded to 15 characters but not cut: the 21-character text comes out whole. The
    // separator is "; ", while the last field is followed by a semicolon and two spaces.
    EXPECT_EQ(LinhaCamposTrp({QStringLiteral("Leitura"), QStringLiteral("Mínimo"), QStringLiteral("um texto maior que 15")}),
              QStringLiteral("Leitura        ; Mínimo         ; um texto maior que 15;  "));
}

// Fixture for the window tests. A test usually fills a simulated device with Medidor, opens the
// window with Mostrar and runs a whole download with Baixar, then compares the grid, the dialogs
// shown and the requests the simulator recorded.
class JanelaTrp : public teste::JanelaPrincipalTeste {
protected:
    void SetUp() override {
        JanelaPrincipalTeste::SetUp();
        // The window is reached through two pointers: the tests use janela_, while the menu
        // handler shows the window held by the global. Both must point to the same object.
        janela_ = FormMinimosMaximosTRP = new TFormMinimosMaximosTRP();
        // The export dialog's proposed path is built from this directory, so it is set to a folder
        // of the test's own and created before any export writes there.
        DiretorioExportacao = Caminho(QStringLiteral("exportar"));
        QDir().mkpath(DiretorioExportacao);
        // Fixes the time zone at UTC until TearDown, so that results do not depend on the zone of
        // the machine running the tests.
        fuso_.emplace("UTC0");
    }
    void TearDown() override {
        // Removed first because an observer set by a test may hold a reference to that test's
        // local vector, which is gone by now. A pause during the rest of the teardown would
        // otherwise write to it.
        plataforma::ObservarPausas({});
        fuso_.reset();
        // The window goes before the base fixture is torn down, and the global is cleared so that
        // it does not keep pointing to the deleted window.
        delete janela_;
        FormMinimosMaximosTRP = nullptr;
        JanelaPrincipalTeste::TearDown();
    }

    // The current device with connection type `tipo`, its directory (quantities 5, period in
    // progress from file 12, finished period from file 11, 144 records a file) and `n`
    // finished records (stamps from file 11, TRPs of file 28, extremes of files 48 and 49).
    Simulador& Medidor(int modelo, int versao, int tipo, int n) {
        // Returns the simulator so that a test can change registers or inject failures after this
        // standard filling. A test that needs other values overwrites them afterwards, before the
        // download.
        Simulador& sim = SimuladoAtual(kUnidade, kSerie, modelo, versao, 0, QStringLiteral("Subestação"));
        teste::Atual()->TipoLigacao = tipo;
        sim.DefinirInput(kUnidade, 33931, 5);
        // One word carries two starting files: the high byte is the period in progress (12) and
        // the low byte the finished period (11).
        sim.DefinirInput(kUnidade, 33934, uint16_t(12 << 8 | 11));
        // One register per file, 33935 plus the file number, covers files 0 to 18. A stamp walk
        // moves to the next file after the number of records given here.
        for (int f = 0; f < 19; ++f) sim.DefinirInput(kUnidade, 33935 + f, 144);
        sim.DefinirInput(kUnidade, 30608, uint16_t(n));
        // The period in progress starts empty. A test of that period sets this count and writes
        // its records itself.
        sim.DefinirInput(kUnidade, 31608, 0);
        GravarRegistros(sim, n, 11, 28, 48);
        return sim;
    }
    // Records 0 to n - 1 of a period, the stamps walking from `arquivoEstampa` 144 records a file.
    static void GravarRegistros(Simulador& sim, int n, int arquivoEstampa, int trp, int minimo) {
        // Stamps are spread over files by division: record 145 goes to the next stamp file as
        // record 1. TRPs and extremes are not split; they stay in one file each under the plain
        // record number.
        for (int i = 0; i < n; ++i) {
            sim.DefinirBlocoInteiro(kUnidade, 6, uint8_t(arquivoEstampa + i / 144), uint16_t(i % 144),
                                    BlocoEstampa(EstampaRegistro(i)));
            sim.DefinirRegistroInteiro(kUnidade, uint16_t(trp), uint16_t(i),
                                       teste::FloatsLsb({Volts(i, 1), Volts(i, 2), Volts(i, 3)}));
            // Minima go to the file given and maxima to the one after it. Keeping them 5 V either
            // side of the TRP makes a swapped column show up as a wrong number.
            sim.DefinirRegistroInteiro(kUnidade, uint16_t(minimo), uint16_t(i),
                                       teste::FloatsLsb({Volts(i, 1) - 5, Volts(i, 2) - 5, Volts(i, 3) - 5}));
            sim.DefinirRegistroInteiro(kUnidade, uint16_t(minimo + 1), uint16_t(i),
                                       teste::FloatsLsb({Volts(i, 1) + 5, Volts(i, 2) + 5, Volts(i, 3) + 5}));
        }
    }
    // Shows the window as the menu leaves it (its count timer stopped: the tests tick it).
    void Mostrar() {
        // Hiding first makes the following show a real one even when the window is already
        // visible, so the layout is rebuilt for the current device and the grid emptied.
        janela_->hide();
        janela_->show();
        janela_->TimerMinMaxTRP->stop();
    }
    // Runs one download to its end. The expected message is queued before the handler is called,
    // because the handler returns after its dialogs have been answered. An empty message means
    // that no dialog is expected. The period's button is enabled by hand, since these tests skip
    // the count timer that would normally do it.
    void Baixar(bool finalizadas, const QString& mensagem = QStringLiteral("Leitura concluída")) {
        if (!mensagem.isEmpty())
            dialogos_.EsperarMensagem(plataforma::BotaoOk, mensagem);
        (finalizadas ? janela_->ButtonFinalizadas : janela_->ButtonAndamento)->setEnabled(true);
        (finalizadas ? janela_->ButtonFinalizadasClick() : janela_->ButtonAndamentoClick());
        // The handler is synchronous, so the download must be over here. It also switches the
        // count timer on again; stopping it keeps later count reads out of the recorded requests.
        EXPECT_FALSE(janela_->Baixando());
        janela_->TimerMinMaxTRP->stop();
    }
    // Column first, then row, both from zero: Celula(0, 9) is the reading number of the tenth row.
    QString Celula(int col, int linha) const { return janela_->StringGridMinimosMaximos->Cells(col, linha); }
    int Linhas() const { return janela_->StringGridMinimosMaximos->RowCount(); }
    // Needs at least one dialog to have been shown since the list was last cleared.
    const teste::DialogoMostrado& UltimoDialogo() const { return dialogos_.Mostrados().constLast(); }

    // Same object as the global window pointer; created in SetUp and deleted in TearDown.
    TFormMinimosMaximosTRP* janela_ = nullptr;
    std::optional<teste::FusoFixo> fuso_;
};

// ---- Window ---------------------------------------------------------------------------------

TEST_F(JanelaTrp, LeiautePorDispositivoETipo) {
    struct Caso {
        int modelo, versao, tipo;
        int colunas;
        bool estampa;
        const char* v1;
        const char* v2;
        const char* v3;
    };
    // The order of the cases matters. Type 3 has no names of its own, so the V12, V23 and V31
    // expected of it are those left by the type 48 case just before it.
    const Caso casos[] = {
        {161, 48, 0, 12, true, "V1", "V2", "V3"},   {161, 49, 0, 10, false, "V1", "V2", "V3"},
        {160, 0, 1, 10, false, "V1", "", "V3"},     {161, 4, 2, 12, true, "V01", "", ""},
        {161, 51, 48, 12, true, "V12", "V23", "V31"},
        // A type without names keeps the names shown before.
        {161, 40, 3, 12, true, "V12", "V23", "V31"}, {161, 0, 49, 10, false, "V12", "V23", "V31"},
    };
    TFormMinimosMaximosTRP* j = janela_;
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.modelo << "/" << c.versao << " tipo " << c.tipo);
        teste::Atual()->Modelo = c.modelo;
        teste::Atual()->Versao = c.versao;
        teste::Atual()->TipoLigacao = c.tipo;
        // Leaves four rows, an old cell and an old status text behind, so that the single row and
        // empty panel checked below must come from showing the window again.
        j->StringGridMinimosMaximos->SetRowCount(4);
        j->StringGridMinimosMaximos->SetCells(3, 2, QStringLiteral("velho"));
        j->DefinirPainelStatus(1, QStringLiteral("Leitura: 2 de 4"));
        j->hide();
        j->show();
        EXPECT_TRUE(j->TimerMinMaxTRP->isActive());
        j->TimerMinMaxTRP->stop();
        EXPECT_EQ(j->StringGridMinimosMaximos->ColCount(), c.colunas);
        EXPECT_EQ(Linhas(), 1);
        EXPECT_EQ(j->PainelStatus(1), QString());
        // The shift is subtracted from the twelve-column index: phase 1's TRP is column 3 with
        // stamps and column 1 without the date and time columns.
        EXPECT_EQ(DeslocamentoColunaTrp, c.estampa ? 0 : 2);
        EXPECT_EQ(!j->GroupBoxEstampaDeTempo->isHidden(), c.estampa);
        // Without the stamp box the phase boxes move 132 pixels left. The three stay 198 apart, at
        // 216, 414 and 612 or at 84, 282 and 480.
        const int esquerda = c.estampa ? 216 : 84;
        EXPECT_EQ(j->GroupBoxV1->x(), esquerda);
        EXPECT_EQ(j->GroupBoxV2->x(), esquerda + 198);
        EXPECT_EQ(j->GroupBoxV3->x(), esquerda + 396);
        EXPECT_EQ(j->LabelV1->text(), QString::fromUtf8(c.v1));
        EXPECT_EQ(j->LabelV2->text(), QString::fromUtf8(c.v2));
        EXPECT_EQ(j->LabelV3->text(), QString::fromUtf8(c.v3));
    }
    // Closing: the timer off and the cells written where the twelve-column layout has them.
    j->TimerMinMaxTRP->start();
    EXPECT_TRUE(j->close());
    EXPECT_FALSE(j->TimerMinMaxTRP->isActive());
    // The last case had the ten-column layout and left the shift at 2, so the zero here can only
    // come from closing.
    EXPECT_EQ(DeslocamentoColunaTrp, 0);
    EXPECT_EQ(j->size(), QSize(854, 460));
    EXPECT_FALSE(j->BitBtnExportar->isEnabled());
    EXPECT_FALSE(j->BitBtnPararLeitura->isEnabled());
}

TEST_F(JanelaTrp, MenuMostraAJanelaModal) {
    teste::Atual()->Modelo = 160;
    bool visivel = false;
    // The callback runs while the menu's modal call is still waiting. It notes whether the dialog
    // shown is the fixture's own window, stops the count timer, as this test sets up no simulator
    // to answer it, and returns the result that ends the modal loop.
    dialogos_.EsperarModal([&](QDialog* mostrada) {
        visivel = mostrada == janela_ && mostrada->isVisible();
        janela_->TimerMinMaxTRP->stop();
        return int(QDialog::Rejected);
    });
    FormMain->MnimoseMximos1Click();
    EXPECT_TRUE(visivel);
    EXPECT_EQ(dialogos_.Pendentes(), 0);
}

TEST_F(JanelaTrp, ContagensPeloTimer) {
    Simulador& sim = Medidor(161, 48, 0, 0);
    sim.DefinirInput(kUnidade, 31608, 12);
    Mostrar();
    // Both buttons start opposite to what the counts call for (0 finished, 12 in progress), so the
    // tick has to change each of them.
    janela_->ButtonFinalizadas->setEnabled(true);
    janela_->ButtonAndamento->setEnabled(false);
    janela_->TimerMinMaxTRP->start();
    janela_->TimerMinMaxTRPTimer();
    EXPECT_FALSE(janela_->TimerMinMaxTRP->isActive());
    EXPECT_FALSE(janela_->ButtonFinalizadas->isEnabled());
    EXPECT_TRUE(janela_->ButtonAndamento->isEnabled());
    EXPECT_EQ(janela_->PainelStatus(2), QStringLiteral("Andamento: 12 Finalizada: 0"));

    // The finished count failing: the error box, the timer off, 31608 not read, buttons kept.
    sim.DefinirFalhaNoEndereco(Falha::Excecao, 2, -1, 4, 30608);
    // The successful tick above already read 31608. Clearing the record makes the check below
    // speak of the failing tick alone.
    sim.LimparRequisicoes();
    janela_->TimerMinMaxTRP->start();
    dialogos_.EsperarMensagem(plataforma::BotaoOk);
    janela_->TimerMinMaxTRPTimer();
    EXPECT_EQ(dialogos_.Pendentes(), 0);
    EXPECT_FALSE(janela_->TimerMinMaxTRP->isActive());
    EXPECT_FALSE(teste_prodist::Leu(sim, 4, 31608));
    EXPECT_TRUE(janela_->ButtonAndamento->isEnabled());

    // Hidden, the timer reads nothing.
    sim.LimparFalha();
    janela_->hide();
    // Cleared after hiding, so that the zero expected below counts nothing but what the timer
    // handler itself asks for.
    sim.LimparRequisicoes();
    janela_->TimerMinMaxTRPTimer();
    EXPECT_EQ(sim.QuantidadeRequisicoes(), 0);
}

// ---- Download -------------------------------------------------------------------------------

TEST_F(JanelaTrp, BaixaPorDispositivoETipo) {
    struct Caso {
        int modelo, versao, tipo;
        bool finalizadas;
    };
    // The versions cover both layouts of model 161 (39, 40 and 48 with stamps, 49 without) and
    // model 160. Type 1 has no second phase and type 2 the first alone. One case reads the period
    // in progress.
    const Caso casos[] = {
        {161, 48, 0, true}, {161, 39, 1, true}, {161, 40, 0, false}, {160, 0, 2, true}, {161, 49, 0, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.modelo << "/" << c.versao << " tipo " << c.tipo);
        constexpr int n = 3;
        // In the case of the period in progress the finished count is 0, so reading the wrong
        // period would give an empty grid instead of three rows.
        Simulador& sim = Medidor(c.modelo, c.versao, c.tipo, c.finalizadas ? n : 0);
        if (!c.finalizadas) {
            sim.DefinirInput(kUnidade, 31608, n);
            // The period in progress uses files of its own: stamps from 12, TRPs in 29, minima in
            // 50 and maxima in 51.
            GravarRegistros(sim, n, 12, 29, 50);
        }
        // Old contents of the grid's cells and of the walk.
        EstadoMemoriaAgregacao.IndiceRegistro = 7;
        Mostrar();
        // Written after Mostrar because showing the window empties the grid. The download itself
        // has to replace this text.
        janela_->StringGridMinimosMaximos->SetCells(4, 0, QStringLiteral("velho"));
        std::vector<int> pausas;
        plataforma::ObservarPausas([&](int ms) { pausas.push_back(ms); });
        Baixar(c.finalizadas);
        // 500 ms is the wait between attempts at a record, so none of them means that each record
        // was read at the first attempt.
        EXPECT_EQ(std::count(pausas.begin(), pausas.end(), 500), 0);
        EXPECT_EQ(UltimoDialogo().titulo, QStringLiteral("Informação"));
        EXPECT_EQ(UltimoDialogo().icone, plataforma::Icone::Informacao);

        const bool estampa = TrpComEstampa(c.modelo, c.versao);
        const int d = estampa ? 0 : 2;   // the ten-column layout's shift
        const int trp = c.finalizadas ? 28 : 29;
        const int estampas = c.finalizadas ? 11 : 12;
        // Devices without stamps must send no function 0x64 request at all, not merely leave the
        // stamp columns out.
        EXPECT_EQ(RegistrosPedidos(sim, 0x64), estampa ? Sequencia(estampas, {0, 1, 2}) : Sequencia(0, {}));
        EXPECT_EQ(Registros(sim, trp), (QList<int>{0, 1, 2}));
        // The distance from the TRP file to the extremes depends on the period: 28 + 20 and 28 +
        // 21 give files 48 and 49, while 29 + 21 and 29 + 22 give 50 and 51.
        EXPECT_EQ(Registros(sim, trp + (c.finalizadas ? 20 : 21)), (QList<int>{0, 1, 2}));
        EXPECT_EQ(Registros(sim, trp + (c.finalizadas ? 21 : 22)), (QList<int>{0, 1, 2}));
        EXPECT_EQ(Linhas(), n);
        EXPECT_EQ(janela_->StringGridMinimosMaximos->ColCount(), estampa ? 12 : 10);
        const bool fase2 = c.tipo != 1 && c.tipo != 2;
        const bool fase3 = c.tipo != 2;
        for (int i = 0; i < n; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(Celula(0, i), QString::number(i + 1));
            if (estampa) {
                const EstampaTextoMM e = EstampaMM(EstampaRegistro(i).data());
                EXPECT_EQ(Celula(1, i), e.Data);
                EXPECT_EQ(Celula(2, i), e.Hora);
            }
            const bool fases[3] = {true, fase2, fase3};
            for (int f = 0; f < 3; ++f) {
                // A phase takes three columns: TRP, minimum, maximum. The third phase (f = 2)
                // starts at column 9 with stamps and at 7 without. A phase the connection lacks
                // holds a single space, not an empty text.
                const int col = 3 + 3 * f - d;
                EXPECT_EQ(Celula(col, i), fases[f] ? V(Volts(i, f + 1)) : QStringLiteral(" ")) << f;
                EXPECT_EQ(Celula(col + 1, i), fases[f] ? V(Volts(i, f + 1) - 5) : QStringLiteral(" ")) << f;
                EXPECT_EQ(Celula(col + 2, i), fases[f] ? V(Volts(i, f + 1) + 5) : QStringLiteral(" ")) << f;
            }
        }
        // Checks column 1 against a literal date too, since the loop above takes its expected text
        // from the same EstampaMM conversion the stamps use. Without stamps the first voltage, 210
        // V, stands there.
        EXPECT_EQ(Celula(1, 0), estampa ? QStringLiteral("03/06/24") : V(Volts(0, 1)));
        EXPECT_EQ(janela_->PainelStatus(0), QString());
        EXPECT_EQ(janela_->PainelStatus(1), QStringLiteral("Leitura: 3 de 3"));
        // The walk went on one record a row on every device.
        EXPECT_EQ(EstadoMemoriaAgregacao.IndiceRegistro, n);
        // Export opens once there are rows. The period buttons stay off until the timer has read
        // the counts again, and Baixar has stopped that timer.
        EXPECT_TRUE(janela_->BitBtnExportar->isEnabled());
        EXPECT_FALSE(janela_->BitBtnPararLeitura->isEnabled());
        EXPECT_FALSE(janela_->ButtonFinalizadas->isEnabled());
        EXPECT_FALSE(janela_->ButtonAndamento->isEnabled());
        plataforma::ObservarPausas({});
        // Closes the connection and empties the device register before the simulators are
        // destroyed, so the next case starts with a fresh device. The sim reference is no longer
        // valid after the clear.
        LimparEntreCasos({}, kFecharSocket | kEsvaziarCadastro);
        simuladores_.clear();
    }
}

TEST_F(JanelaTrp, PeriodoVazioETimerDepoisDaBaixa) {
    Simulador& sim = Medidor(161, 48, 0, 0);
    Mostrar();
    // Old rows and text that a download of zero records must still remove.
    janela_->StringGridMinimosMaximos->SetRowCount(3);
    janela_->StringGridMinimosMaximos->SetCells(5, 0, QStringLiteral("velho"));
    sim.LimparRequisicoes();
    // Calls the handler directly instead of Baixar, which would stop the timer whose state this
    // test checks.
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Leitura concluída"));
    janela_->ButtonFinalizadasClick();
    // A grid without records keeps one row, and its cells hold a single space each.
    EXPECT_EQ(Linhas(), 1);
    for (int c = 0; c < 12; ++c) EXPECT_EQ(Celula(c, 0), QStringLiteral(" ")) << c;
    EXPECT_TRUE(RegistrosPedidos(sim, 20).empty());
    EXPECT_TRUE(RegistrosPedidos(sim, 0x64).empty());
    // The counts come again a second after the download, from the timer it switched on.
    EXPECT_TRUE(janela_->TimerMinMaxTRP->isActive());
    EXPECT_EQ(janela_->TimerMinMaxTRP->interval(), 1000);
    EXPECT_TRUE(janela_->BitBtnExportar->isEnabled());
}

TEST_F(JanelaTrp, PercursoDasEstampasPelaTabela) {
    // File 11 holds 144 records: record 144 is record 0 of file 12.
    {
        // Two more records than file 11 holds, so the walk must change file and then also advance
        // inside the new one.
        constexpr int n = 146;
        Simulador& sim = Medidor(161, 48, 0, n);
        Mostrar();
        Baixar(true);
        std::vector<std::pair<int, int>> esperadas;
        for (int i = 0; i < 144; ++i) esperadas.emplace_back(11, i);
        esperadas.emplace_back(12, 0);
        esperadas.emplace_back(12, 1);
        EXPECT_EQ(RegistrosPedidos(sim, 0x64), esperadas);
        // The record after the file change must land on the next row with its own stamp: record
        // 144 is 08:00 on 4 June.
        EXPECT_EQ(Celula(2, 144), EstampaMM(EstampaRegistro(144).data()).Hora);
        EXPECT_EQ(Linhas(), n);
        LimparEntreCasos({}, kFecharSocket | kEsvaziarCadastro);
        simuladores_.clear();
    }
    // A finished period beginning in the table's last file (18, two records): the stamped devices
    // end with the failure box where a third stamp would lie past the table; model 160 reads on.
    for (const int modelo : {161, 160}) {
        SCOPED_TRACE(modelo);
        Simulador& sim = Medidor(modelo, 48, 0, 3);
        sim.DefinirInput(kUnidade, 33934, uint16_t(12 << 8 | 18));
        // File 18 is the last with a size register. With two records in it, the third record moves
        // the walk to file 19.
        sim.DefinirInput(kUnidade, 33935 + 18, 2);
        for (int i = 0; i < 2; ++i) sim.DefinirBlocoInteiro(kUnidade, 6, 18, uint16_t(i), BlocoEstampa(EstampaRegistro(i)));
        Mostrar();
        const bool estampa = modelo == 161;
        Baixar(true, estampa ? QStringLiteral("Falha de comunicação, impossível ler os registros!")
                             : QStringLiteral("Leitura concluída"));
        EXPECT_EQ(RegistrosPedidos(sim, 0x64), estampa ? Sequencia(18, {0, 1}) : Sequencia(0, {}));
        // The stamp is read before the TRP of the same record, so a failing third stamp keeps TRP
        // record 2 from being asked for.
        EXPECT_EQ(Registros(sim, 28), (estampa ? QList<int>{0, 1} : QList<int>{0, 1, 2}));
        EXPECT_EQ(Celula(0, 2), estampa ? QStringLiteral(" ") : QStringLiteral("3"));
        EXPECT_EQ(janela_->BitBtnExportar->isEnabled(), !estampa);
        // Model 160 reads no stamps, yet its walk advances as well and also ends past the table,
        // without that stopping its download.
        EXPECT_EQ(EstadoMemoriaAgregacao.ArquivoAtual, 19);
        LimparEntreCasos({}, kFecharSocket | kEsvaziarCadastro);
        simuladores_.clear();
    }
}

TEST_F(JanelaTrp, ExpurgadasMescladasPorTempo) {
    const QString pergunta = QStringLiteral("Deseja Incluir Leitura das TRPs Expurgadas?");
    // Before record 0, at record 1's own stamp, after the last record.
    const Estampa5 expurgadas[3] = {Estampa(0x00, 0x55, 0x07, 0x03, 0x06, 0x24), EstampaRegistro(1),
                                    Estampa(0x00, 0x00, 0x09, 0x03, 0x06, 0x24)};
    struct Caso {
        const char* nome;
        int versao;
        int resposta;
        bool falhaEntrada1;     // entry 1 cannot be read
        bool semChave0;         // record 0's stamp holds minute 0x7F
        const char* ordem;      // row by row: R a record, E an expurged entry (in index order)
    };
    // The records are at 08:00, 08:10 and 08:20 and the entries at 07:55, 08:10 and 09:00. An
    // entry with a record's own time goes before it, which gives ERERRE. Without stamps the
    // entries follow the records. A record without a key takes no entry before it, so entries 0
    // and 1 wait for record 1: REERRE.
    const Caso casos[] = {
        {"48 sim", 48, plataforma::BotaoSim, false, false, "ERERRE"},
        {"48 não", 48, plataforma::BotaoNao, false, false, "RRR"},
        {"49 sim", 49, plataforma::BotaoSim, false, false, "RRREEE"},
        {"48 entrada falha", 48, plataforma::BotaoSim, true, false, "ERRRE"},
        {"48 registro sem chave", 48, plataforma::BotaoSim, false, true, "REERRE"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        constexpr int n = 3;
        Simulador& sim = Medidor(161, c.versao, 0, n);
        sim.DefinirHolding(kUnidade, 40007, 0x1000);
        sim.DefinirInput(kUnidade, 32901, 3);
        sim.DefinirInput(kUnidade, 32902, 7);
        // The entries hold 100, 101 and 102 V, far from the records' 210 V and up, so a cell's
        // value tells which kind of row it belongs to.
        for (int k = 0; k < 3; ++k)
            sim.DefinirRegistroInteiro(kUnidade, 64, uint16_t(k), RegistroExpurgada(expurgadas[k], 100.0f + k, 0, 0));
        if (c.falhaEntrada1)
            sim.DefinirFalhaNosRegistros(Falha::Excecao, 2, 20, 64, {1});
        // Must come after Medidor, whose filling writes a good stamp for record 0 that this one
        // replaces.
        if (c.semChave0)
            sim.DefinirBlocoInteiro(kUnidade, 6, 11, 0, BlocoEstampa(Estampa(0x00, 0x7F, 0x08, 0x03, 0x06, 0x24)));
        // Entries of an earlier reading past those read now are never merged.
        ExpurgadasTRP[2].DataExpurgada = QStringLiteral("antiga");
        Mostrar();
        // Queued before Baixar adds the end message, because the question comes first and the
        // answers are given in that order.
        dialogos_.EsperarMensagem(c.resposta, pergunta);
        Baixar(true);
        EXPECT_EQ(dialogos_.Mostrados().constFirst().titulo, QStringLiteral("Atenção"));
        EXPECT_EQ(dialogos_.Mostrados().constFirst().icone, plataforma::Icone::Pergunta);
        const bool sim_ = c.resposta == plataforma::BotaoSim;
        // Answering no must keep the file of expurged entries from being read, not just leave its
        // rows out.
        EXPECT_EQ(Registros(sim, 64).isEmpty(), !sim_);
        EXPECT_TRUE(Registros(sim, 65).isEmpty());
        const QString ordem = QString::fromLatin1(c.ordem);
        ASSERT_EQ(Linhas(), ordem.size());
        const int d = c.versao == 48 ? 0 : 2;   // the ten-column layout's shift
        // Indices of the entries that can be read. When entry 1 fails this is 0 and 2, so the
        // second E row is checked against entry 2.
        std::vector<int> entradas;
        for (int k = 0; k < 3; ++k)
            if (!(c.falhaEntrada1 && k == 1)) entradas.push_back(k);
        int registro = 0;
        size_t entrada = 0;
        for (int linha = 0; linha < ordem.size(); ++linha) {
            SCOPED_TRACE(linha);
            // The reading number counts rows of both kinds, so an inserted entry also moves the
            // numbers of the records after it.
            EXPECT_EQ(Celula(0, linha), QString::number(linha + 1));
            if (ordem[linha] == u'R') {
                EXPECT_EQ(Celula(3 - d, linha), V(Volts(registro, 1)));
                EXPECT_EQ(Celula(4 - d, linha), V(Volts(registro, 1) - 5));
                ++registro;
            } else {
                // Stops the test before the lookup below would run past the readable entries.
                ASSERT_LT(entrada, entradas.size());
                const int k = entradas[entrada++];
                const EstampaTextoMM e = EstampaMM(expurgadas[k].data());
                EXPECT_EQ(Celula(3 - d, linha), V(100.0f + float(k)));
                // An expurged entry carries no minimum or maximum, so the column after its TRP
                // holds a space.
                EXPECT_EQ(Celula(4 - d, linha), QStringLiteral(" "));
                if (d == 0) {
                    EXPECT_EQ(Celula(1, linha), e.Data);
                    EXPECT_EQ(Celula(2, linha), e.Hora);
                }
            }
        }
        EXPECT_EQ(registro, n);
        // After a merge the total counts the inserted rows too: six rows give "Leitura: 6 De 6".
        // arg replaces both %1 marks with the same number.
        if (sim_) {
            EXPECT_EQ(janela_->PainelStatus(1), QStringLiteral("Leitura: %1 De %1").arg(ordem.size()));
        }
        LimparEntreCasos({}, kFecharSocket | kEsvaziarCadastro);
        simuladores_.clear();
        // The title and icon checks look at the first dialog shown, which must be the next case's
        // question and not this one's.
        dialogos_.Limpar();
    }
}

TEST_F(JanelaTrp, PararFecharEFalhaDeComunicacao) {
    constexpr int n = 14;
    Simulador& sim = Medidor(160, 0, 0, n);
    Mostrar();
    // Stop clicked while record index 9 (row 10) is read; the window cannot be closed meanwhile.
    bool fechou = true;
    bool visivel = false;
    // Holds back the answer to record 9, leaving the download waiting at a known point while the
    // callback below acts on the window.
    sim.DefinirFalhaNoRegistroArquivo(Falha::Reter, 0, 1, 28, 9);
    QuandoChegar(
        sim, [](const auto& r) { return RegistroArquivo(r, 28, 9); },
        [&] {
            // Both ways of closing the dialog are tried while the download runs. The order
            // matters: the stop is clicked before the held answer is released, so the download
            // sees it as soon as record 9 is done. The click also needs the stop button to be
            // enabled, since a disabled button ignores it.
            fechou = janela_->close();
            janela_->reject();
            visivel = janela_->isVisible();
            janela_->BitBtnPararLeitura->click();
            sim.LiberarRetida();
        });
    // A stopped download ends without any message, hence the empty text.
    Baixar(true, {});
    EXPECT_TRUE(dialogos_.Mostrados().isEmpty());
    EXPECT_FALSE(fechou);
    EXPECT_TRUE(visivel);
    // Closing would set the shift back to 0, so 2 shows that the refused attempts left the layout
    // alone.
    EXPECT_EQ(DeslocamentoColunaTrp, 2);
    EXPECT_EQ(Registros(sim, 28), (QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    // The grid has its full number of rows from the start. A stop leaves the remaining ones blank
    // instead of removing them, and the record under way is completed first.
    EXPECT_EQ(Linhas(), n);
    EXPECT_EQ(Celula(0, 9), QStringLiteral("10"));
    EXPECT_EQ(Celula(9, 9), V(Volts(9, 3) + 5));
    for (int c = 0; c < 10; ++c) EXPECT_EQ(Celula(c, 10), QStringLiteral(" ")) << c;
    EXPECT_TRUE(janela_->BitBtnExportar->isEnabled());
    EXPECT_FALSE(janela_->BitBtnPararLeitura->isEnabled());
    EXPECT_FALSE(PararLeituraTrp);
    EXPECT_EQ(janela_->PainelStatus(0), QString());

    // A stop clicked while the end message of a download shows does not cut the next one.
    sim.LimparFalha();
    // The handler is called directly because the button is disabled by now and a click would do
    // nothing. The flag it sets must be cleared when the next download starts.
    janela_->BitBtnPararLeituraClick();
    sim.LimparRequisicoes();
    Baixar(true);
    EXPECT_EQ(Registros(sim, 28).size(), n);
    EXPECT_EQ(Celula(0, n - 1), QString::number(n));

    // The maxima file failing three times: the box, the row's TRPs without extremes or number.
    sim.LimparRequisicoes();
    dialogos_.Limpar();
    sim.DefinirFalhaNosRegistros(Falha::Excecao, 4, 20, 49, {0});
    std::vector<int> pausas;
    // The vector is local to this test; the fixture's TearDown removes the observer that refers to
    // it.
    plataforma::ObservarPausas([&](int ms) { pausas.push_back(ms); });
    Baixar(true, QStringLiteral("Falha de comunicação, impossível ler os registros!"));
    EXPECT_EQ(UltimoDialogo().titulo, QStringLiteral("Atenção"));
    EXPECT_EQ(UltimoDialogo().icone, plataforma::Icone::Erro);
    // Three attempts 500 ms apart (each read also has the request layer's own retries).
    EXPECT_EQ(std::count(pausas.begin(), pausas.end(), 500), 2);
    // The minima file answers well but is read three times: an attempt covers both extremes,
    // minima first, so a failing maxima file repeats the minima read too.
    EXPECT_EQ(Registros(sim, 48), (QList<int>{0, 0, 0}));
    EXPECT_FALSE(Registros(sim, 49).isEmpty());
    EXPECT_EQ(Celula(1, 0), V(Volts(0, 1)));
    EXPECT_EQ(Celula(2, 0), QStringLiteral(" "));
    // The number is still blank although the TRPs are there, so a row without a number is one
    // whose reading was not completed.
    EXPECT_EQ(Celula(0, 0), QStringLiteral(" "));
    EXPECT_FALSE(janela_->BitBtnExportar->isEnabled());
    EXPECT_FALSE(janela_->BitBtnPararLeitura->isEnabled());

    // The download's own count of the finished period failing: that read's error alone, and no
    // record read by the count an earlier read left; the counts are asked again later.
    sim.LimparFalha();
    sim.DefinirFalhaNoEndereco(Falha::Excecao, 2, -1, 4, 30608);
    sim.LimparRequisicoes();
    dialogos_.Limpar();
    dialogos_.EsperarMensagem(plataforma::BotaoOk);
    // Baixar is not used here: the error text expected is not the download's own, and the timer
    // must be seen running before it is stopped.
    janela_->ButtonFinalizadas->setEnabled(true);
    janela_->ButtonFinalizadasClick();
    EXPECT_FALSE(janela_->Baixando());
    EXPECT_EQ(dialogos_.Pendentes(), 0);
    ASSERT_EQ(dialogos_.Mostrados().size(), 1);
    EXPECT_NE(UltimoDialogo().texto, QStringLiteral("Falha de comunicação, impossível ler os registros!"));
    EXPECT_TRUE(Registros(sim, 28).isEmpty());
    EXPECT_TRUE(Registros(sim, 48).isEmpty());
    EXPECT_FALSE(janela_->BitBtnExportar->isEnabled());
    EXPECT_FALSE(janela_->BitBtnPararLeitura->isEnabled());
    EXPECT_TRUE(janela_->TimerMinMaxTRP->isActive());
    janela_->TimerMinMaxTRP->stop();
    sim.LimparFalha();
    // Closing works again once the download ended.
    EXPECT_TRUE(janela_->close());
}

// ---- Export ---------------------------------------------------------------------------------

QByteArray LerArquivo(const QString& caminho) {
    // The marker text lets a missing file be told from an empty one. Opening without text mode
    // keeps the carriage returns, which the export tests compare.
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<sem arquivo>");
}

TEST_F(JanelaTrp, ExportacaoDoArquivo) {
    // Fixes the PC clock so that the date and time lines of the header can be compared exactly. It
    // is given back at the end of the test.
    plataforma::DefinirRelogioPC([] { return QDateTime(QDate(2024, 6, 5), QTime(9, 7, 3)); });
    {
        // Model 160, single phase: five header lines, ten columns.
        Medidor(160, 0, 2, 2);
        Mostrar();
        Baixar(true);
        const QString caminho = Caminho(QStringLiteral("exportar/trp.txt"));
        dialogos_.EsperarArquivo(caminho);
        janela_->BitBtnExportarClick();
        const QByteArray b = LerArquivo(caminho);
        // Builds the expected field line by hand rather than with LinhaCamposTrp, so that the
        // comparison does not lean on the code being tested.
        const auto Campos = [](QStringList l) {
            QString s;
            for (int i = 0; i < l.size(); ++i) s += l[i].leftJustified(15) + (i + 1 < l.size() ? "; " : ";  ");
            return s;
        };
        // The phase line ends in a bare line feed, unlike the other lines, which are separated by
        // carriage return and line feed.
        const QString fases = QString(30, u' ') + u';' + QString(30, u' ') + u';' + QStringLiteral("V01").leftJustified(30) +
                              QStringLiteral("; \n");
        QString esperado = QStringLiteral("Série: 7531\r\nEndereço: 9\r\nDescrição: Subestação\r\nData: 05/06/24\r\n"
                                          "Hora: 09:07:03\r\n") +
                           fases +
                           Campos({"Leitura", "TRP", "Mínimo", "Máximo", "TRP", "Mínimo", "Máximo", "TRP", "Mínimo",
                                   "Máximo"});
        // The line break goes before each row, so the file ends without one. The absent phases are
        // exported as the single spaces their cells hold.
        for (int i = 0; i < 2; ++i)
            esperado += QStringLiteral("\r\n") + Campos({QString::number(i + 1), V(Volts(i, 1)), V(Volts(i, 1) - 5),
                                                         V(Volts(i, 1) + 5), " ", " ", " ", " ", " ", " "});
        // The file is compared as Latin-1, where an accented letter such as the í of "Mínimo" is
        // one byte.
        EXPECT_EQ(b, esperado.toLatin1());
        EXPECT_EQ(dialogos_.Mostrados().constLast().proposta, Caminho(QStringLiteral("exportar/MinimosEMaximos")));
        LimparEntreCasos({}, kFecharSocket | kEsvaziarCadastro);
        simuladores_.clear();
    }
    {
        // The tagged analyser: the tag third, zero bytes left out; twelve columns.
        Simulador& sim = Medidor(161, 48, 0, 1);
        // Sixteen bytes, or eight registers, with a zero in the middle and seven at the end. All
        // of them are dropped, giving TRAFO-01 with nothing between the two parts.
        sim.DefinirHoldingBytes(kUnidade, 43301, QByteArray("TRAFO", 5) + QByteArray(1, '\0') + QByteArray("-01") +
                                                     QByteArray(7, '\0'));
        // Shown but not downloaded, so what gets exported is the emptied grid.
        Mostrar();
        const QString caminho = Caminho(QStringLiteral("exportar/trp48.csv"));
        dialogos_.EsperarArquivo(caminho);
        janela_->BitBtnExportarClick();
        const QList<QByteArray> linhas = LerArquivo(caminho).split('\n');
        // The tag adds a sixth header line, so the phase names are at index 6 and the titles at 7.
        // Stop here if the file is too short to index.
        ASSERT_GE(linhas.size(), 8);
        EXPECT_EQ(linhas[2], QByteArray("Descri\xE7\xE3o TAG: TRAFO-01\r"));
        EXPECT_EQ(linhas[3], QByteArray("Descri\xE7\xE3o: Subesta\xE7\xE3o\r"));
        EXPECT_EQ(linhas[6].count(';'), 11);
        // Four blank fields of 30 characters, each with its semicolon, come before the first name:
        // 4 * 31 = 124.
        EXPECT_EQ(linhas[6].indexOf("V1"), 4 * 31);
        // Titles, then the emptied grid's one row of empty fields.
        EXPECT_TRUE(linhas[7].startsWith("Leitura        ; Data           ; Hora           ; TRP"));
        EXPECT_EQ(linhas[7].count(';'), 12);
        EXPECT_FALSE(linhas.constLast().endsWith('\r'));
        LimparEntreCasos({}, kFecharSocket | kEsvaziarCadastro);
        simuladores_.clear();
    }
    // A file that cannot be created, one whose writing fails (the earlier file of that name
    // stays whole), and a cancelled dialog: nothing is written.
    dialogos_.Limpar();
    const QString anterior = Caminho(QStringLiteral("exportar/trp.txt"));
    // Content of the file exported in the first block, kept to show below that a failed write
    // leaves it byte for byte the same.
    const QByteArray conteudo = LerArquivo(anterior);
    for (const bool criar : {true, false}) {
        SCOPED_TRACE(criar);
        if (!criar)
            FalharProximaGravacaoExportacao(MomentoFalhaExportacao::Escrita);
        // The first pass fails at creation because the folder does not exist; the second picks a
        // good path and fails while writing.
        dialogos_.EsperarArquivo(criar ? Caminho(QStringLiteral("nao/existe/trp.txt")) : anterior);
        dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Erro de arquivo!"));
        janela_->BitBtnExportarClick();
        EXPECT_EQ(UltimoDialogo().titulo, QStringLiteral("Aviso"));
        EXPECT_EQ(UltimoDialogo().icone, plataforma::Icone::Erro);
        // The wait cursor must also be taken off when the export ends in an error.
        EXPECT_FALSE(dialogos_.CursorEsperaLigado());
    }
    EXPECT_EQ(LerArquivo(anterior), conteudo);
    // An empty path stands for a cancelled dialog. No message is queued, as cancelling is not an
    // error.
    dialogos_.EsperarArquivo(QString());
    janela_->BitBtnExportarClick();
    EXPECT_EQ(dialogos_.Pendentes(), 0);
    // Gives back the real clock, which is set outside the fixture and would otherwise stay fixed
    // for later tests.
    plataforma::DefinirRelogioPC({});
}

} // namespace
