// The TRP downloads of the PRODIST window end to end against the device simulator on loopback
// (two weeks, eight and four week slots), the TRP directory and counts they share with the
// minima and maxima window, and the layout rules behind them.
#include "prodist/LeituraProdistTeste.h"

#include "support/DispositivoTeste.h"
#include "support/AmbienteTeste.h"

#include "aggregation/EstadoAgregacao.h"
#include "core/DispositivoAtual.h"
#include "core/Requisicoes.h"
#include "massmemory/ValoresMM.h"
#include "minmax/DiretorioTrp.h"
#include "minmax/Minimosmaximostrp.h"
#include "platform/Grade.h"
#include "platform/Tempo.h"
#include "prodist/ExpurgadasTRP.h"
#include "prodist/LeiauteTRP.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

namespace {

using namespace teste_prodist;
using teste::Falha;
using teste::QuandoChegar;
using teste::Simulador;

// ---- Layout rules without a device ------------------------------------------------------------

TEST(LeiauteTRP, ArquivosDaSemana) {
    // One state object serves the whole table of cases. ArquivoPeriodo1 is the stamp file of the
    // two-week layout's week in progress and ArquivoPeriodo2 that of its finished week, so the
    // first two cases expect 11 for mode 1 and 12 for mode 0.
    TEstadoMemoriaAgregacao e;
    // The eight-week slots start seven files apart; at 144 records a file that is 7 x 144 = 1008
    // readings, one week.
    const int oito[8] = {14, 21, 28, 35, 42, 49, 56, 63};
    e.ArquivoPeriodo1 = 12;
    e.ArquivoPeriodo2 = 11;
    struct Caso {
        const char* nome;
        LeiauteTRP leiaute;
        // modo is 1 for a finished week and 0 for the week in progress. selecionada counts weeks
        // from 1 and matters for a finished week; slot2 is the stamp file put into the third slot,
        // index 2.
        int modo, finalizadas, selecionada, slot2;
        int trp, minimo, maximo, validade, estampa;
    };
    // With slot index k the expected values are TRP file 28 + k, minima 48 + 2k, maxima 49 + 2k,
    // validity 38101 + 100k. Week 3 has k = 2: 30, 52, 53, 38301. In progress, k is the number of
    // finished weeks, held at the last slot: 8 finished weeks give k = 7, so 35, 62, 63, 38801.
    // Where the slot names file 15 (eight weeks) or 42 (four weeks), only the TRP file changes,
    // back to 28.
    const Caso casos[] = {
        {"duas, finalizada", LeiauteTRP::DuasSemanas, 1, 0, 0, 28, 28, 48, 49, 38101, 11},
        {"duas, andamento", LeiauteTRP::DuasSemanas, 0, 0, 0, 28, 29, 50, 51, 38201, 12},
        {"oito, semana 3", LeiauteTRP::OitoSemanas, 1, 5, 3, 28, 30, 52, 53, 38301, 28},
        {"oito, andamento, 2 finalizadas", LeiauteTRP::OitoSemanas, 0, 2, 0, 28, 30, 52, 53, 38301, 28},
        {"oito, andamento, arquivo 15", LeiauteTRP::OitoSemanas, 0, 2, 0, 15, 28, 52, 53, 38301, 15},
        {"oito, andamento, 8 finalizadas", LeiauteTRP::OitoSemanas, 0, 8, 0, 28, 35, 62, 63, 38801, 63},
        {"quatro, andamento, 4 finalizadas", LeiauteTRP::QuatroSemanas, 0, 4, 0, 41, 31, 54, 55, 38401, 56},
        {"quatro, andamento, 1 finalizada", LeiauteTRP::QuatroSemanas, 0, 1, 0, 41, 29, 50, 51, 38201, 26},
        {"quatro, andamento, arquivo 42", LeiauteTRP::QuatroSemanas, 0, 2, 0, 42, 28, 52, 53, 38301, 42},
        {"quatro, semana 2", LeiauteTRP::QuatroSemanas, 1, 4, 2, 41, 29, 50, 51, 38201, 26},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The four-week slots, with the case's own file at index 2; the entries past the fourth
        // stay 0 because that layout has four slots.
        const int quatro[8] = {11, 26, c.slot2, 56, 0, 0, 0, 0};
        // All eight entries are rewritten in each pass, since the state is shared and a file left
        // by the case before would change the slot chosen.
        for (int s = 0; s < 8; ++s) e.ArquivoSemana[s] = c.leiaute == LeiauteTRP::QuatroSemanas ? quatro[s] : oito[s];
        if (c.leiaute == LeiauteTRP::OitoSemanas) e.ArquivoSemana[2] = c.slot2;
        e.SemanasFinalizadas = c.finalizadas;
        const SemanaTRP s = SemanaDoLeiaute(c.leiaute, c.modo, e, c.selecionada);
        EXPECT_EQ(s.arquivoTRP, c.trp);
        EXPECT_EQ(s.arquivoMinimo, c.minimo);
        EXPECT_EQ(s.arquivoMaximo, c.maximo);
        EXPECT_EQ(s.primeiraValidade, c.validade);
        EXPECT_EQ(s.primeiraEstampa, c.estampa);
    }
    // The week in progress of the two-week layout has its histogram blocks 100 registers apart,
    // one per phase: 31701 for the first and 31901 for the third.
    const SemanaTRP h = SemanaDoLeiaute(LeiauteTRP::DuasSemanas, 0, e, 0);
    EXPECT_EQ(h.histograma[0], 31701);
    EXPECT_EQ(h.histograma[2], 31901);
}

// Moves the stamp cursor a given number of steps and checks where it stops. The cursor goes to
// record 0 of the next file once the current file's count is used up, and stands still as soon as
// it is outside the layout's files.
TEST(LeiauteTRP, PercursoDasEstampas) {
    struct Caso {
        const char* nome;
        LeiauteTRP leiaute;
        int arquivo, registro;
        // Some cases take more steps than the files allow, to show that the cursor stops. From
        // file 18, record 143, the first step reaches file 19, record 0, and the other four change
        // nothing.
        int passos;
        int arquivoFinal, registroFinal;
        // Whether the final position still lies in the directory. File 13 lies before the
        // eight-week directory, which starts at 14, so the cursor keeps even its record 7 and is
        // reported as outside.
        bool naTabela;
    };
    // Every file holds 144 records but file 12 (3) and the eight-week file 69 (2).
    const Caso casos[] = {
        {"depois do registro 143", LeiauteTRP::DuasSemanas, 11, 143, 1, 12, 0, true},
        {"arquivo curto", LeiauteTRP::DuasSemanas, 12, 0, 3, 13, 0, true},
        {"além do arquivo 18", LeiauteTRP::DuasSemanas, 18, 143, 5, 19, 0, false},
        {"oito, além do arquivo 69", LeiauteTRP::OitoSemanas, 69, 0, 4, 70, 0, false},
        {"oito, antes do arquivo 14", LeiauteTRP::OitoSemanas, 13, 7, 3, 13, 7, false},
        {"quatro, arquivo 70", LeiauteTRP::QuatroSemanas, 70, 142, 1, 70, 143, true},
        {"quatro, além do arquivo 70", LeiauteTRP::QuatroSemanas, 70, 143, 2, 71, 0, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const TabelaLeiauteTRP& t = TabelaTRP(c.leiaute);
        TEstadoMemoriaAgregacao e;
        // A count of 144 makes record 143 the last of a file; the two short files are then set
        // below.
        for (int& n : e.TabelaStatus) n = 144;
        // TabelaStatus is indexed from the layout's first file, not from file 0, so the file
        // number needs that offset. In the eight-week layout file 12 comes before the first entry,
        // and the subtraction would give a negative index.
        if (t.leiaute != LeiauteTRP::OitoSemanas) e.TabelaStatus[12 - t.primeiroArquivoStatus] = 3;
        // The eight-week directory starts at file 14, so file 69 is entry 55. With 2 records, the
        // cursor goes 0, 1, then file 70.
        if (c.leiaute == LeiauteTRP::OitoSemanas) e.TabelaStatus[69 - 14] = 2;
        e.ArquivoAtual = c.arquivo;
        e.IndiceRegistro = c.registro;
        for (int p = 0; p < c.passos; ++p) AvancarCursorTRP(t, e);
        EXPECT_EQ(e.ArquivoAtual, c.arquivoFinal);
        EXPECT_EQ(e.IndiceRegistro, c.registroFinal);
        EXPECT_EQ(CursorNaTabelaTRP(t, e), c.naTabela);
    }
}

// Covers the pure helpers the download uses for its progress text, for the histogram band of a
// voltage and for the extremes of a set of readings.
TEST(LeiauteTRP, ProgressoFaixasEExtremos) {
    const QString base = QStringLiteral("Status: Baixando Memória");
    const struct {
        int i;
        const char* numero;
        int pontos;
    } progresso[] = {{0, "1", 4}, {2, "3", 6}, {4, "5", 8}, {5, "6", 3}, {6, "7", 4}, {11, "12", 3}};
    for (const auto& p : progresso) {
        // The number shown is the index plus 1, and the dots run in a cycle of six: 3 + (i + 1)
        // mod 6. Index 4 gives 8 dots, index 5 starts again at 3, and so does index 11.
        EXPECT_EQ(TextoProgressoTRP(p.i), QLatin1String(p.numero) + QStringLiteral("  ") + base +
                                              QString(p.pontos, QLatin1Char('.')));
    }

    int32_t limites[41];
    // The 41 limits are the whole percentages 80 to 120 of the nominal voltage. They separate 42
    // bands: band 0 lies below 80 % and band 41 takes 120 % and above.
    for (int k = 0; k < 41; ++k) limites[k] = 80 + k;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The percentage is rounded before it is compared. 175 V of 220 V is 79.5 %, rounded to 80 and
    // so band 1, while 174 V is 79.1 % and stays in band 0. 263.1 V is 119.6 % and reaches band
    // 41. A nominal voltage of 0 or a NaN on either side has no band and gives -1, which a caller
    // must not use as an index.
    const struct {
        double volts, nominal;
        int faixa;
    } faixas[] = {
        {175.0, 220.0, 1}, {174.0, 220.0, 0}, {220.0, 220.0, 21}, {263.1, 220.0, 41}, {262.0, 220.0, 40},
        {0.0, 220.0, 0},   {-30.0, 220.0, 0}, {1e30, 220.0, 41},  {220.0, 0.0, -1},   {nan, 220.0, -1},
        {220.0, nan, -1},
    };
    for (const auto& f : faixas) {
        EXPECT_EQ(FaixaHistogramaTRP(f.volts, f.nominal, limites), f.faixa) << f.volts << " / " << f.nominal;
    }

    // Reading 0: 220, 300, 100; reading 1: 210, 90, 400.
    const std::vector<float> v = {220.0f, 300.0f, 100.0f, 210.0f, 90.0f, 400.0f};
    const struct {
        // The connection type decides which phases count. Type 1 leaves phase 2 out, so the
        // minimum is 100 and not phase 2's 90; type 2 takes phase 1 alone, 220 and 210. A type
        // such as 48 is treated like 0, with all three phases.
        int tipo;
        float maximo, minimo;
    } extremos[] = {{0, 400.0f, 90.0f}, {1, 400.0f, 100.0f}, {2, 220.0f, 210.0f}, {48, 400.0f, 90.0f}};
    for (const auto& x : extremos) {
        // The start values lie outside the expected results, so an output left unwritten shows up
        // as a failure.
        float mx = -1.0f, mn = -1.0f;
        ASSERT_TRUE(ExtremosTRP(v, x.tipo, mx, mn));
        EXPECT_FLOAT_EQ(mx, x.maximo) << x.tipo;
        EXPECT_FLOAT_EQ(mn, x.minimo) << x.tipo;
    }
    // Without readings the function reports false and leaves both outputs alone, so a caller keeps
    // the extremes it already had.
    float mx = 7.0f, mn = 3.0f;
    EXPECT_FALSE(ExtremosTRP({}, 0, mx, mn));
    EXPECT_FLOAT_EQ(mx, 7.0f);
    EXPECT_FLOAT_EQ(mn, 3.0f);
}

TEST(CelulaTensao, TextoEColuna) {
    // The expected texts use the decimal comma, so the locale is fixed here rather than taken from
    // the machine running the tests.
    teste::LocaleFixo brasil(QLocale(QLocale::Portuguese, QLocale::Brazil));
    // The unit follows the unrounded value: 999.9996 V is still below 1000 and prints as 1000,000
    // V, while 1000 V prints as 1,00 kV. Columns of a phase the connection lacks get a single
    // space, and that is decided before the sign: -5 V gives a space in column 6 of type 1 but
    // nothing at all in column 4 of type 0.
    const struct {
        float valor;
        int coluna;
        int tipo;
        const char* texto;   // nullptr: nothing written
    } casos[] = {
        {219.5f, 4, 0, "219,500 V"},     {999.9996f, 4, 0, "1000,000 V"}, {1000.0f, 4, 0, "1,00 kV"},
        {13800.0f, 5, 0, "13,80 kV"},    {2000.0f, 5, 0, "2,00 kV"},       {1.0e6f, 5, 0, "1,00 MV"},       {3.0e6f, 5, 0, "3,00 MV"},
        {2.5e9f, 5, 0, "2,50 GV"},       {0.0f, 4, 0, "0,000 V"},         {-5.0f, 4, 0, nullptr},
        {std::nanf(""), 4, 0, nullptr}, {230.0f, 6, 1, " "},              {230.0f, 9, 1, "230,000 V"},
        {230.0f, 9, 2, " "},             {230.0f, 6, 2, " "},             {230.0f, 3, 2, "230,000 V"},
        {-5.0f, 6, 1, " "},
    };
    for (const auto& c : casos) {
        const std::optional<QString> t = TextoCelulaTensao(c.valor, c.coluna, c.tipo);
        // A fatal check, because the next block dereferences the optional.
        ASSERT_EQ(t.has_value(), c.texto != nullptr) << c.valor << " col " << c.coluna;
        if (c.texto) {
            EXPECT_EQ(*t, QString::fromUtf8(c.texto)) << c.valor;
        }
    }

    // The column offset of the ten-column layout, and the current device's connection type.
    TStringGrid grade;
    grade.SetColCount(12);
    grade.SetRowCount(3);
    // The offset is subtracted from the column asked for: column 5 with an offset of 2 is written
    // to column 3, and column 5 stays empty. The offset is global, so it goes back to 0 before the
    // next checks.
    DeslocamentoColunaTrp = 2;
    teste::Atual()->TipoLigacao = 0;
    PreencherCelulaTensao(219.5f, 1, 5, &grade);
    EXPECT_EQ(grade.Cells(3, 1), QStringLiteral("219,500 V"));
    EXPECT_EQ(grade.Cells(5, 1), QString());
    DeslocamentoColunaTrp = 0;
    teste::Atual()->TipoLigacao = 1;
    // The marker tells a written blank from a cell left alone. Column 6 ends as a space because
    // type 1 has no phase 2; column 7 below keeps its marker because a negative value writes
    // nothing.
    grade.SetCells(6, 2, QStringLiteral("x"));
    PreencherCelulaTensao(230.0f, 2, 6, &grade);
    EXPECT_EQ(grade.Cells(6, 2), QStringLiteral(" "));
    grade.SetCells(7, 2, QStringLiteral("x"));
    PreencherCelulaTensao(-1.0f, 2, 7, &grade);
    EXPECT_EQ(grade.Cells(7, 2), QStringLiteral("x"));
    // The device outlives these checks, so its connection type is put back to three phases for
    // whatever runs next.
    teste::Atual()->TipoLigacao = 0;
}

// ---- Device memory helpers ---------------------------------------------------------------------

QByteArray Floats(std::initializer_list<float> v) { return teste::FloatsLsb(v); }

// A stamp block of reference 6: the stamp, then zero values.
QByteArray BlocoEstampa(const Estampa5& e) {
    // The five stamp bytes come first and zeros fill the block up to 185 bytes, so a reader that
    // asks for the values after the stamp still gets a full block.
    return QByteArray(reinterpret_cast<const char*>(e.data()), 5).leftJustified(5 + 3 * 60, '\0');
}

// Reading i's stamp: 3 June 2024, 08:00 plus 10 minutes a reading.
Estampa5 EstampaLeitura(int i) {
    const int minutos = 8 * 60 + 10 * i;
    // Puts one decimal digit in each half byte, as the stamp stores its fields: 10 becomes 0x10,
    // not 0x0A. Reading 1 is at minute 490, which gives hour 0x08 and minute 0x10.
    const auto bcd = [](int v) { return uint8_t((v / 10) << 4 | (v % 10)); };
    return Estampa(0x00, bcd(minutos % 60), bcd(minutos / 60), 0x03, 0x06, 0x24);
}

// Function-20 reads of one file, in order (the records asked for).
QList<int> Registros(const Simulador& sim, uint8_t funcao, int arquivo) {
    QList<int> r;
    // RegistrosPedidos gives pairs of file and record; keeping the order and the repeats lets the
    // tests see retries as well as the sequence.
    for (const auto& p : RegistrosPedidos(sim, funcao))
        if (p.first == arquivo) r << p.second;
    return r;
}

// The length (registers) asked for by the function-20 reads of a file.
QList<int> Tamanhos(const Simulador& sim, int arquivo) {
    QList<int> r;
    // In a file read the request holds the file number in bytes 10 and 11, the record in 12 and 13
    // and the length in 14 and 15, high byte first. The function is tested before the indexing,
    // since other requests need not be that long, and the casts keep bytes from 0x80 up from
    // turning negative.
    for (const auto& q : sim.Requisicoes())
        if (q.funcao == 20 && (uint8_t(q.bytes[10]) << 8 | uint8_t(q.bytes[11])) == arquivo)
            r << (uint8_t(q.bytes[14]) << 8 | uint8_t(q.bytes[15]));
    return r;
}

// Recognises the request for one record of one file. Used as the trigger of QuandoChegar, it lets
// a test act at the moment a given reading is on its way.
bool RegistroArquivo(const teste::RequisicaoRegistrada& r, int arquivo, int registro) {
    return r.funcao == 20 && (uint8_t(r.bytes[10]) << 8 | uint8_t(r.bytes[11])) == arquivo &&
           (uint8_t(r.bytes[12]) << 8 | uint8_t(r.bytes[13])) == registro;
}

// The readings of the tests: phase p of reading i is 200 + 10 (i mod 20) + p volts; minima 5 V below,
// maxima 5 V above.
float Volts(int i, int fase) { return 200.0f + 10.0f * float(i % 20) + float(fase); }

// The fixture for the downloads. A test first fills the simulator's memory through DuasSemanas or
// Semanal, which also open the window and type the counts, then registers the dialogs it expects,
// and only then starts the download. Celula, Hist and Saidas read back what the window shows.
class BaixaTRP : public LeituraProdist {
protected:
    void SetUp() override {
        LeituraProdist::SetUp();
        // Time zone and locale are fixed because the tests compare whole cell texts, such as
        // 08:10:00 and a voltage with a decimal comma.
        fuso_ = std::make_unique<teste::FusoFixo>("UTC0");
        brasil_ = std::make_unique<teste::LocaleFixo>(QLocale(QLocale::Portuguese, QLocale::Brazil));
    }
    void TearDown() override {
        // Released here in reverse order, so the machine's own locale and time zone are back
        // before the base class tears down; left to the destructor, they would go back only
        // afterwards.
        brasil_.reset();
        fuso_.reset();
        LeituraProdist::TearDown();
    }

    // The two-week memory: directory (finished week from file 11, week in progress from file 12,
    // every file `registros` records), stamps, TRP records of file `trp`, extremes of files
    // `minimo`/`minimo` + 1 with `regsMinMax` registers.
    void MemoriaLeituras(Simulador& sim, int leituras, int arquivoEstampa, int trp, int minimo, int regsMinMax) {
        // The reading's index is also its record number in all four files, so the cells of a row
        // can be traced back to one record. A set of readings must therefore fit into one stamp
        // file.
        for (int i = 0; i < leituras; ++i) {
            sim.DefinirBlocoInteiro(kUnidade, 6, uint8_t(arquivoEstampa), uint16_t(i), BlocoEstampa(EstampaLeitura(i)));
            sim.DefinirRegistroInteiro(kUnidade, uint16_t(trp), uint16_t(i),
                                       Floats({Volts(i, 1), Volts(i, 2), Volts(i, 3)}));
            QByteArray mn = Floats({Volts(i, 1) - 5, Volts(i, 2) - 5, Volts(i, 3) - 5});
            QByteArray mx = Floats({Volts(i, 1) + 5, Volts(i, 2) + 5, Volts(i, 3) + 5});
            // Three floats take 12 bytes, 6 registers. The week models use longer records, 8 or 16
            // registers, and the rest is filled with zeros up to two bytes a register.
            sim.DefinirRegistroInteiro(kUnidade, uint16_t(minimo), uint16_t(i), mn.leftJustified(2 * regsMinMax, '\0'));
            sim.DefinirRegistroInteiro(kUnidade, uint16_t(minimo + 1), uint16_t(i),
                                       mx.leftJustified(2 * regsMinMax, '\0'));
        }
    }
    void DiretorioDuasSemanas(Simulador& sim, int registros = 144) {
        sim.DefinirInput(kUnidade, 33931, 5);
        // One register carries both start files: 12 in the high byte for the week in progress, 11
        // in the low byte for the finished week.
        sim.DefinirInput(kUnidade, 33934, uint16_t(12 << 8 | 11));
        // Nineteen counts, one register each for files 0 to 18, so the count of file f is at 33935
        // + f.
        for (int f = 0; f < 19; ++f) sim.DefinirInput(kUnidade, 33935 + f, uint16_t(registros));
    }
    // A two-week device with `leituras` readings of the finished week, shown, counts typed.
    Simulador& DuasSemanas(int modelo, int versao, int tipo, int leituras, int registrosPorArquivo = 144) {
        Simulador& sim = Preparar(modelo, versao, tipo);
        DiretorioDuasSemanas(sim, registrosPorArquivo);
        // The finished week's slot in the two-week layout: stamps in file 11, TRP in 28, minima in
        // 48 and maxima in 49, with 6 registers a record.
        MemoriaLeituras(sim, leituras, 11, 28, 48, 6);
        // The device's own histogram, 42 bands for each phase. The value 10f + l differs between
        // neighbouring phases and rows, so a swapped column or row is noticed: phase 2, band 4
        // holds 14.
        for (int l = 0; l < 42; ++l) {
            for (int f = 0; f < 3; ++f) sim.DefinirInput(kUnidade, 30701 + 100 * f + l, uint16_t(10 * f + l));
        }
        // The memory is filled before the window is shown, and the counts are typed after it, so
        // the numbers in the fields are those the test chose.
        Mostrar();
        janela_->EditQtd1008Leituras->setText(QString::number(leituras));
        janela_->EditQtdAndamento->setText(QStringLiteral("0"));
        return sim;
    }
    // A week model (50 or 51) with `finalizadas` finished weeks and `andamento` readings in
    // progress, slots from `arquivos`.
    Simulador& Semanal(int versao, int tipo, int finalizadas, const uint8_t* arquivos, int andamento,
                       uint16_t ordem = 0x3210) {
        Simulador& sim = Preparar(161, versao, tipo);
        sim.DefinirHolding(kUnidade, 42901, ordem);
        // Version 50 has eight week slots and version 51 has four, which is why the arrays passed
        // in have eight or four entries.
        const int semanas = versao == 50 ? 8 : 4;
        DefinirStatusSemanas(sim, semanas, int16_t(finalizadas), arquivos, int16_t(andamento));
        if (versao == 51) sim.DefinirInput(kUnidade, 33915, 28);
        // The nominal voltage, to which the four-week model relates the measured voltages when it
        // counts its histogram itself.
        sim.DefinirHoldingBytes(kUnidade, 40008, Floats({220.0f}));
        Mostrar();
        // A finished week is complete with 1008 readings, whatever number the simulator really
        // holds; tests that hold fewer must stop the download or let it fail.
        janela_->EditQtd1008Leituras->setText(QStringLiteral("1008"));
        janela_->EditQtdAndamento->setText(QString::number(andamento));
        return sim;
    }
    QString Celula(int col, int linha) const { return janela_->StringGridTRP->Cells(col, linha); }
    QString Hist(int col, int linha) const { return janela_->StringGridHistograma->Cells(col, linha); }
    std::vector<bool> Saidas() const {
        // The order matters to the comparisons below: chart, histogram, report, export.
        return {janela_->ButtonGerarGraficoTRP->isEnabled(), janela_->ButtonGerarHistograma->isEnabled(),
                janela_->BitBtnGerarRelatorio->isEnabled(), janela_->BitBtnExportar->isEnabled()};
    }
    // Uses the default locale, which the fixture has fixed, so 201 V reads 201,000 V.
    QString V(float v) const { return QLocale().toString(double(v), 'f', 3) + QStringLiteral(" V"); }

    std::unique_ptr<teste::FusoFixo> fuso_;
    std::unique_ptr<teste::LocaleFixo> brasil_;
};

// ---- Entry -------------------------------------------------------------------------------------

TEST_F(BaixaTRP, ContagensRecusadas) {
    const uint8_t arquivos[8] = {14, 21, 28, 35, 42, 49, 56, 63};
    // One version for each layout: 39 has two weeks, 50 eight and 51 four. An empty count has to
    // be refused in all of them.
    for (int versao : {39, 50, 51}) {
        SCOPED_TRACE(versao);
        Simulador& sim = versao == 39 ? DuasSemanas(161, 39, 0, 3) : Semanal(versao, 0, 1, arquivos, 5);
        janela_->EditQtdAndamento->clear();
        // The download must leave the status reading released when it refuses a count. It is set
        // before the click so that the check afterwards has a known start.
        LeituraStatusLiberada = true;
        sim.LimparRequisicoes();
        dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("\"\" não é um valor inteiro válido."));
        janela_->ButtonTRP_AndamentoClick();
        EXPECT_EQ(dialogos_.Pendentes(), 0);
        EXPECT_EQ(sim.QuantidadeRequisicoes(), 0);
        EXPECT_TRUE(LeituraStatusLiberada);
        Fechar();
        // Each pass starts a device and a window of its own, so the socket and the device list are
        // dropped before the next version.
        LimparEntreCasos({}, kFecharSocket | kEsvaziarCadastro);
    }

    // A count beyond one week: refused before any request.
    Simulador& sim = DuasSemanas(161, 39, 0, 3);
    // A week has 7 x 144 = 1008 ten-minute readings, so 1009 is the first count that is too large.
    janela_->EditQtd1008Leituras->setText(QStringLiteral("1009"));
    sim.LimparRequisicoes();
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("(1009)"));
    janela_->ButtonTRP_LeiturasClick();
    EXPECT_EQ(dialogos_.Pendentes(), 0);
    EXPECT_EQ(sim.QuantidadeRequisicoes(), 0);
    EXPECT_FALSE(janela_->BitBtnPararLeitura->isEnabled());
    Fechar();
    LimparEntreCasos({}, kFecharSocket | kEsvaziarCadastro);

    // The eight-week device reporting more readings in progress than a week holds.
    Simulador& s8 = Semanal(50, 0, 1, arquivos, 1009);
    s8.LimparRequisicoes();
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("(1009)"));
    janela_->ButtonTRP_AndamentoClick();
    EXPECT_EQ(dialogos_.Pendentes(), 0);
    // Here only file and stamp reads must be absent. Other requests are not ruled out, unlike in
    // the cases above, where nothing at all may be sent.
    EXPECT_EQ(Pedidos(s8, 20) + Pedidos(s8, 0x64), 0);
    EXPECT_TRUE(LeituraStatusLiberada);
    Fechar();
}

// ---- Two weeks ---------------------------------------------------------------------------------

TEST_F(BaixaTRP, QuatroColunasSemHistograma) {
    Simulador& sim = DuasSemanas(160, 18, 0, 3);
    ASSERT_TRUE(janela_->TimerProdist->isActive());
    // The expected dialog is registered before the click because the click runs the whole download
    // and returns after its final message has been answered.
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Leitura concluída"));
    janela_->ButtonTRP_LeiturasClick();
    EXPECT_EQ(dialogos_.Pendentes(), 0);
    EXPECT_EQ(dialogos_.Mostrados().back().titulo, QStringLiteral("Informação"));
    // Without a histogram on this device all 126 cells are written as a single space, which
    // differs from an empty cell.
    for (int l = 1; l <= 42; ++l)
        for (int c = 1; c <= 3; ++c) ASSERT_EQ(Hist(c, l), QStringLiteral(" ")) << c << "/" << l;
    EXPECT_FALSE(Leu(sim, 4, 30701));
    EXPECT_EQ(Pedidos(sim, 0x64), 0);
    // The timer ran before the download and stays off after it on this model, while the
    // thirteen-column model below has it running again.
    EXPECT_FALSE(janela_->TimerProdist->isActive());
    EXPECT_EQ(Saidas(), (std::vector<bool>{true, false, true, true}));
    // This layout has a title row, so three readings make four rows and reading i is in row i + 1.
    EXPECT_EQ(janela_->StringGridTRP->RowCount(), 4);
    EXPECT_EQ(Celula(1, 0), QStringLiteral("Tensão V1"));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Celula(0, i + 1), QString::number(i + 1));
        for (int f = 1; f <= 3; ++f) EXPECT_EQ(Celula(f, i + 1), V(Volts(i, f))) << i << "/" << f;
    }
    EXPECT_EQ(Registros(sim, 20, 28), (QList<int>{0, 1, 2}));
    // The extremes span all phases of all readings: 223 V is phase 3 of reading 2, and 201 V is
    // phase 1 of reading 0.
    EXPECT_FLOAT_EQ(MaximoTRP, Volts(2, 3));
    EXPECT_FLOAT_EQ(MinimoTRP, Volts(0, 1));
    EXPECT_TRUE(LeituraStatusLiberada);
    EXPECT_TRUE(TRPFinalizada);
    EXPECT_FALSE(janela_->BitBtnPararLeitura->isEnabled());
    // On success the progress text goes away and the second panel keeps the number of readings.
    EXPECT_EQ(janela_->PainelStatus(0), QString());
    EXPECT_EQ(janela_->PainelStatus(1), QStringLiteral("Leituras: 3"));
    Fechar();
}

// The full thirteen-column download for three phases and for a single phase: stamps, validity,
// voltages with their minima and maxima, the device's histogram and the extremes.
TEST_F(BaixaTRP, TrezeColunasPorTipoDeLigacao) {
    struct Caso {
        int tipo;
        bool fase2, fase3;
        float maximo, minimo;
    };
    // With connection type 2 only phase 1 counts, so the maximum falls from 223 V, phase 3 of
    // reading 2, to 221 V, phase 1 of the same reading.
    const Caso casos[] = {
        {0, true, true, Volts(2, 3), Volts(0, 1)},
        {2, false, false, Volts(2, 1), Volts(0, 1)},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tipo);
        Simulador& sim = DuasSemanas(161, 39, c.tipo, 3);
        teste::Atual()->TipoLigacao = c.tipo;
        sim.DefinirInput(kUnidade, 38101, 0x0200);   // reading 1 invalid
        // The progress text of the first reading, seen while the second stamp is held.
        QString progresso;
        // The reply to the second stamp is held back, which stops the download at a known point:
        // reading 0 is finished and its progress text is still on the bar.
        sim.DefinirFalhaNosRegistros(Falha::Reter, 0, 0x64, 11, {1});
        QuandoChegar(
            sim, [](const auto& r) { return r.funcao == 0x64 && uint8_t(r.bytes[12]) == 1; },
            [&] {
                // The text is copied here because the download goes on once the reply is released,
                // and the panel is then overwritten.
                progresso = janela_->PainelStatus(0);
                sim.LimparFalha();
                sim.LiberarRetida();
            });
        dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Leitura concluída"));
        janela_->ButtonTRP_LeiturasClick();
        EXPECT_EQ(dialogos_.Pendentes(), 0);
        EXPECT_EQ(progresso, QStringLiteral("1  Status: Baixando Memória...."));
        EXPECT_EQ(RegistrosPedidos(sim, 0x64), Sequencia(11, {0, 1, 2}));
        EXPECT_EQ(Registros(sim, 20, 48), (QList<int>{0, 1, 2}));
        // The length counts registers: 6 registers are the three floats of the phases.
        EXPECT_EQ(Tamanhos(sim, 49), (QList<int>{6, 6, 6}));
        // Seven registers hold 112 flags, enough for three readings, so the read ends at 38107 and
        // does not go on to the next registers.
        EXPECT_TRUE(Leu(sim, 4, 38107));
        EXPECT_FALSE(Leu(sim, 4, 38108));
        // No title row in this layout: reading i is in row i, and three readings make three rows.
        EXPECT_EQ(janela_->StringGridTRP->RowCount(), 3);
        for (int i = 0; i < 3; ++i) {
            const EstampaTextoMM e = EstampaMM(EstampaLeitura(i).data());
            EXPECT_EQ(Celula(0, i), QString::number(i + 1));
            EXPECT_EQ(Celula(1, i), e.Data);
            EXPECT_EQ(Celula(2, i), e.Hora);
            EXPECT_EQ(Celula(12, i), i == 1 ? QStringLiteral("*Inválido*") : QStringLiteral("Válido"));
            EXPECT_EQ(Celula(3, i), V(Volts(i, 1)));
            EXPECT_EQ(Celula(4, i), V(Volts(i, 1) - 5));
            EXPECT_EQ(Celula(5, i), V(Volts(i, 1) + 5));
            // The three columns of a missing phase are not treated alike: the voltage cell gets a
            // space, while its minimum and maximum stay empty.
            EXPECT_EQ(Celula(6, i), c.fase2 ? V(Volts(i, 2)) : QStringLiteral(" "));
            EXPECT_EQ(Celula(7, i), c.fase2 ? V(Volts(i, 2) - 5) : QString());
            EXPECT_EQ(Celula(8, i), c.fase2 ? V(Volts(i, 2) + 5) : QString());
            EXPECT_EQ(Celula(10, i), c.fase3 ? V(Volts(i, 3) - 5) : QString());
            EXPECT_EQ(Celula(11, i), c.fase3 ? V(Volts(i, 3) + 5) : QString());
        }
        EXPECT_EQ(Celula(1, 1), QStringLiteral("03/06/24"));
        EXPECT_EQ(Celula(2, 1), QStringLiteral("08:10:00"));
        // The device's histogram; phases the connection lacks blank.
        EXPECT_EQ(Hist(1, 5), QStringLiteral("4"));
        EXPECT_EQ(Hist(2, 5), c.fase2 ? QStringLiteral("14") : QStringLiteral(" "));
        EXPECT_EQ(Hist(3, 42), c.fase3 ? QStringLiteral("61") : QStringLiteral(" "));
        EXPECT_FLOAT_EQ(MaximoTRP, c.maximo);
        EXPECT_FLOAT_EQ(MinimoTRP, c.minimo);
        EXPECT_TRUE(janela_->TimerProdist->isActive());
        EXPECT_EQ(Saidas(), (std::vector<bool>{true, true, true, true}));
        Fechar();
        // The connection type belongs to the current device, so it is reset before the next case
        // prepares its own.
        teste::Atual()->TipoLigacao = 0;
        LimparEntreCasos({}, kFecharSocket | kEsvaziarCadastro);
    }
}

// Stopping lets the reading under way finish: the click comes while the third record is awaited,
// and that reading is still stored. Version 39 then shows 3 rows, and version 0 shows 4 because of
// its title row.
TEST_F(BaixaTRP, PararDepoisDaTerceiraLeitura) {
    struct Caso {
        int versao;
        int linhas;
    };
    for (const Caso c : {Caso{39, 3}, Caso{0, 4}}) {
        SCOPED_TRACE(c.versao);
        Simulador& sim = DuasSemanas(161, c.versao, 0, 6);
        // A value no reading could give. A stopped download must not replace the extremes, so it
        // has to be there at the end.
        MaximoTRP = 999.0f;
        sim.DefinirFalhaNoRegistroArquivo(Falha::Reter, 0, 1, 28, 2);
        QuandoChegar(
            sim, [](const auto& r) { return RegistroArquivo(r, 28, 2); },
            [&] {
                // The click comes first, so the stop is already requested when the reply arrives
                // and the loop next looks at it.
                janela_->BitBtnPararLeitura->click();
                sim.LiberarRetida();
            });
        janela_->ButtonTRP_LeiturasClick();
        EXPECT_TRUE(dialogos_.Mostrados().isEmpty());
        EXPECT_EQ(janela_->StringGridTRP->RowCount(), c.linhas);
        EXPECT_EQ(Registros(sim, 20, 28), (QList<int>{0, 1, 2}));
        // After a stop the report stays off, while chart, histogram and export are offered for the
        // readings that came.
        EXPECT_EQ(Saidas(), (std::vector<bool>{true, true, false, true}));
        // The stop request is cleared when the download ends; if it stayed set, the next download
        // could stop at once.
        EXPECT_FALSE(PararLeituraProdist);
        EXPECT_TRUE(LeituraStatusLiberada);
        EXPECT_FLOAT_EQ(MaximoTRP, 999.0f);
        Fechar();
        LimparEntreCasos({}, kFecharSocket | kEsvaziarCadastro);
    }
}

// "Parar Leitura" clicked while a reading is on its way: that reading's progress text does not
// outlive the stop, and a window opened again shows no progress of an earlier download.
TEST_F(BaixaTRP, PararLimpaABarraDeStatus) {
    Simulador& sim = DuasSemanas(161, 0, 0, 6);
    sim.DefinirFalhaNoRegistroArquivo(Falha::Reter, 0, 1, 28, 2);
    QString naEspera;
    QuandoChegar(
        sim, [](const auto& r) { return RegistroArquivo(r, 28, 2); },
        [&] {
            naEspera = janela_->PainelStatus(0);
            janela_->BitBtnPararLeitura->click();
            sim.LiberarRetida();
        });
    janela_->ButtonTRP_LeiturasClick();
    // The bar still shows the second reading, since the number changes when a reading is complete
    // and the third is only on its way.
    EXPECT_EQ(naEspera, QStringLiteral("2  Status: Baixando Memória....."));
    EXPECT_EQ(janela_->PainelStatus(0), QString());
    EXPECT_EQ(janela_->PainelStatus(1), QString());

    // Closed with a progress text showing and opened again: the bar starts empty.
    janela_->DefinirPainelStatus(0, QStringLiteral("4  Status: Baixando Memória......."));
    Fechar();
    Mostrar();
    EXPECT_EQ(janela_->PainelStatus(0), QString());
    Fechar();
}

// The device goes away while the third reading is on its way: the failure is shown, the
// readings before it stay, and nothing is offered for export, chart or report.
TEST_F(BaixaTRP, DispositivoQueSomeNaTerceiraLeitura) {
    Simulador& sim = DuasSemanas(161, 39, 0, 6);
    sim.DefinirFalhaNoRegistroArquivo(Falha::Reter, 0, 1, 28, 2);
    QuandoChegar(
        sim, [](const auto& r) { return RegistroArquivo(r, 28, 2); }, [&sim] { sim.Parar(); });
    // No text is given, so any message satisfies this; title and icon are checked afterwards.
    dialogos_.EsperarMensagem(plataforma::BotaoOk);
    janela_->ButtonTRP_LeiturasClick();
    ASSERT_EQ(dialogos_.Mostrados().size(), 1);
    EXPECT_EQ(dialogos_.Mostrados()[0].titulo, QStringLiteral("Atenção"));
    EXPECT_EQ(dialogos_.Mostrados()[0].icone, plataforma::Icone::Erro);
    // The third reading's voltages never came.
    EXPECT_EQ(Celula(3, 1), V(Volts(1, 1)));
    // Row 2 may already have its stamp, but without a reply there is no voltage to write.
    EXPECT_EQ(Celula(3, 2), QString());
    EXPECT_EQ(Saidas(), (std::vector<bool>{false, false, false, false}));
    EXPECT_TRUE(LeituraStatusLiberada);
    EXPECT_FALSE(dialogos_.CursorEsperaLigado());
    // Back in the main window, the device is still gone.
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Não foi possível comunicar"))
        .EsperarMensagem(plataforma::BotaoOk, QStringLiteral("O dispositivo esta desconectado!"));
    // Closing the window makes the program talk to the device again, which is why both messages
    // are registered before this line.
    Fechar();
}

// Covers how expurged periods are merged with the readings. The user's answer decides whether they
// are read, and the firmware version decides whether they are placed by their stamps or put at the
// end.
TEST_F(BaixaTRP, ExpurgadasEntreAsLeituras) {
    const QString pergunta = QStringLiteral("Deseja incluir leitura das TRPs Expurgadas?");
    // Before reading 0, at reading 1's own stamp, after reading 2.
    const Estampa5 expurgadas[3] = {Estampa(0x00, 0x55, 0x07, 0x03, 0x06, 0x24), EstampaLeitura(1),
                                    Estampa(0x00, 0x00, 0x10, 0x03, 0x06, 0x24)};
    struct Caso {
        int versao;
        int resposta;
        // For version 48 the stamps order the rows. 07:55 comes before reading 0 at 08:00, the
        // period at 08:10 goes ahead of reading 1 with the same stamp, and 10:00 follows reading
        // 2, which gives ERERRE. Version 49 reads no stamps, so its periods follow the readings.
        const char* ordem;   // row by row: R reading, E expurged period
    };
    for (const Caso c : {Caso{48, plataforma::BotaoSim, "ERERRE"}, Caso{49, plataforma::BotaoSim, "RRREEE"},
                         Caso{48, plataforma::BotaoNao, "RRR"}}) {
        SCOPED_TRACE(c.versao);
        Simulador& sim = DuasSemanas(161, c.versao, 0, 3);
        sim.DefinirHolding(kUnidade, 40007, 0x1000);
        sim.DefinirInput(kUnidade, 32901, 3);
        for (int k = 0; k < 3; ++k)
            sim.DefinirRegistroInteiro(kUnidade, 64, uint16_t(k), RegistroExpurgada(expurgadas[k], 100.0f + k, 0, 0));
        const char* ordem = c.ordem;
        const int linhas = int(std::strlen(ordem));
        // A mark for the case in which the user declines: the number of periods must then be left
        // as it was, at -1.
        QtdExpurgadasTRP = -1;
        dialogos_.EsperarMensagem(c.resposta, pergunta);
        dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Leitura concluída"));
        janela_->ButtonTRP_LeiturasClick();
        EXPECT_EQ(dialogos_.Pendentes(), 0);
        const bool sim_ = c.resposta == plataforma::BotaoSim;
        EXPECT_EQ(IncluirExpurgadasTRP, sim_);
        EXPECT_EQ(QtdExpurgadasTRP, sim_ ? 3 : -1);
        EXPECT_EQ(Registros(sim, 20, 64).size(), sim_ ? 3 : 0);
        EXPECT_EQ(janela_->StringGridTRP->RowCount(), linhas);
        // Two counters, because a row number no longer matches a reading number once periods lie
        // between the readings.
        int leitura = 0, periodo = 0;
        for (int r = 0; r < linhas; ++r) {
            EXPECT_EQ(Celula(0, r), QString::number(r + 1));
            if (ordem[r] == 'E') {
                const TExpurgadaTRP& e = ExpurgadasTRP[periodo];
                EXPECT_EQ(Celula(1, r), c.versao == 49 ? QStringLiteral("-") : e.DataExpurgada) << r;
                EXPECT_EQ(Celula(2, r), c.versao == 49 ? QStringLiteral("-") : e.HoraExpurgada) << r;
                EXPECT_EQ(Celula(3, r), V(100.0f + periodo)) << r;
                EXPECT_EQ(Celula(4, r), QString()) << r;
                // A period is shown as invalid whatever its registers say, and it has no minimum
                // of its own, so column 4 stays empty.
                EXPECT_EQ(Celula(12, r), QStringLiteral("*Inválido*")) << r;
                ++periodo;
            } else {
                EXPECT_EQ(Celula(3, r), V(Volts(leitura, 1))) << r;
                EXPECT_EQ(Celula(2, r), c.versao == 49 ? QStringLiteral("-")
                                                       : EstampaMM(EstampaLeitura(leitura).data()).Hora)
                    << r;
                EXPECT_EQ(Celula(12, r), QStringLiteral("Válido")) << r;
                ++leitura;
            }
        }
        if (c.versao == 48 && sim_) {
            // Reading 0's stamp twice (a period took its row), reading 1's twice.
            EXPECT_EQ(RegistrosPedidos(sim, 0x64), Sequencia(11, {0, 0, 1, 1, 2}));
        } else {
            // Version 49 asks for no stamps at all. With the periods declined, version 48 asks
            // once for each of the three readings.
            EXPECT_EQ(Pedidos(sim, 0x64), c.versao == 49 ? 0 : 3);
        }
        Fechar();
        LimparEntreCasos({}, kFecharSocket | kEsvaziarCadastro);
    }
}

// What happens when the walk through the stamp files leaves the directory, when the directory
// cannot be read, and when there is nothing to download.
TEST_F(BaixaTRP, PercursoAlemDoDiretorio) {
    // The finished week starts in file 18, the directory's last, which holds one record.
    struct Caso {
        int versao;
        bool falha;
    };
    // Version 39 needs a stamp for each reading and so must fail at the second one. Version 0 asks
    // for no stamps and completes, although its cursor leaves the directory in the same way.
    for (const Caso c : {Caso{39, true}, Caso{0, false}}) {
        SCOPED_TRACE(c.versao);
        Simulador& sim = DuasSemanas(161, c.versao, 0, 3);
        sim.DefinirInput(kUnidade, 33934, uint16_t(12 << 8 | 18));
        // With one record in file 18, the step after reading 0 goes to file 19, which has no entry
        // in the directory.
        sim.DefinirInput(kUnidade, 33935 + 18, 1);
        sim.DefinirBlocoInteiro(kUnidade, 6, 18, 0, BlocoEstampa(EstampaLeitura(0)));
        if (c.falha)
            dialogos_.EsperarMensagem(plataforma::BotaoOk,
                                      QStringLiteral("Falha de comunicação, impossível ler os registros!"));
        else
            dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Leitura concluída"));
        janela_->ButtonTRP_LeiturasClick();
        EXPECT_EQ(dialogos_.Pendentes(), 0);
        // No stamp is asked beyond the directory.
        EXPECT_EQ(RegistrosPedidos(sim, 0x64), c.falha ? Sequencia(18, {0}) : Sequencia(18, {}));
        // The failure comes before the second reading's voltages are asked for; without stamps all
        // three records are read.
        EXPECT_EQ(Registros(sim, 20, 28), (c.falha ? QList<int>{0} : QList<int>{0, 1, 2}));
        EXPECT_EQ(EstadoMemoriaAgregacao.ArquivoAtual, 19);
        EXPECT_TRUE(LeituraStatusLiberada);
        Fechar();
        LimparEntreCasos({}, kFecharSocket | kEsvaziarCadastro);
    }

    // The directory unreadable: the download stops with the failure and walks nothing that an
    // earlier read left.
    Simulador& semDiretorio = DuasSemanas(161, 39, 0, 3);
    semDiretorio.DefinirFalhaNoEndereco(Falha::Excecao, 2, -1, 4, 33931);
    // Values an earlier read could have left, good enough for a walk through file 11. The download
    // must fail on the directory itself and not use them.
    EstadoMemoriaAgregacao.ArquivoPeriodo2 = 11;
    EstadoMemoriaAgregacao.TabelaStatus[11] = 144;
    EstadoMemoriaAgregacao.IndiceRegistro = 7;
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Falha de comunicação, impossível ler os registros!"));
    janela_->ButtonTRP_LeiturasClick();
    EXPECT_EQ(dialogos_.Pendentes(), 0);
    EXPECT_EQ(RegistrosPedidos(semDiretorio, 0x64), Sequencia(11, {}));
    EXPECT_EQ(Registros(semDiretorio, 20, 28), QList<int>{});
    EXPECT_FALSE(janela_->BitBtnExportar->isEnabled());
    EXPECT_TRUE(LeituraStatusLiberada);
    // The fault is lifted before the window closes, so closing meets a device that answers.
    semDiretorio.LimparFalha();
    Fechar();
    LimparEntreCasos({}, kFecharSocket | kEsvaziarCadastro);

    // No reading at all: the download completes and the extremes of the last one stay.
    DuasSemanas(161, 39, 0, 0);
    // With no readings there is nothing to take extremes from, so these two values must come
    // through unchanged.
    MaximoTRP = 250.0f;
    MinimoTRP = 190.0f;
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Leitura concluída"));
    janela_->ButtonTRP_LeiturasClick();
    EXPECT_EQ(dialogos_.Pendentes(), 0);
    EXPECT_FLOAT_EQ(MaximoTRP, 250.0f);
    EXPECT_FLOAT_EQ(MinimoTRP, 190.0f);
    // The grid keeps one row even when it has nothing to show.
    EXPECT_EQ(janela_->StringGridTRP->RowCount(), 1);
    Fechar();
}

// A stamp that cannot be read is tried three times in each layout, with a pause between tries.
// After that the download ends with the layout's own message and drops the unfinished row.
TEST_F(BaixaTRP, FalhaDaEstampa) {
    const uint8_t arquivos[8] = {14, 21, 28, 35, 42, 49, 56, 63};
    const uint8_t quatro[4] = {11, 26, 41, 56};
    struct Caso {
        int versao;
        int arquivo;          // the stamp file of reading 1
        const char* texto;
    };
    const Caso casos[] = {
        {39, 11, "Falha de comunicação, impossível ler os registros!"},
        {50, 21, "Falha de comunicação Expurgadas -Leitura das estampas de tempo-"},
        {51, 26, "Falha de comunicação - Estampa de tempo1 - , impossível ler os registros!"},
    };
    // The long pauses seen (the request layer's own short ones left out).
    std::vector<int> pausas;
    // The observer notes pauses instead of timing them. It holds a reference to a local vector, so
    // it has to be taken off before the test returns.
    plataforma::ObservarPausas([&](int ms) {
        if (ms >= 500) pausas.push_back(ms);
    });
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.versao);
        Simulador& sim = c.versao == 39 ? DuasSemanas(161, 39, 0, 3)
                                        : Semanal(c.versao, 0, 1, c.versao == 50 ? arquivos : quatro, 3);
        // Slot 1 of either week model: TRP file 29, extremes 50 and 51.
        if (c.versao != 39) MemoriaLeituras(sim, 3, c.arquivo, 29, 50, c.versao == 50 ? 8 : 16);
        // Switched on by hand, so that finding it off afterwards shows that the failure switched
        // it off.
        janela_->BitBtnExportar->setEnabled(true);
        sim.DefinirFalhaNosRegistros(Falha::Excecao, 2, 0x64, uint16_t(c.arquivo), {1});
        // The pauses one failing read takes inside the request layer.
        pausas.clear();
        // One direct read of the failing stamp measures the pauses of a single try. The
        // expectation below is built from it and does not depend on how often the request layer
        // repeats.
        uint8_t b[256] = {};
        LerBlocoRegistros(kUnidade, 6, uint8_t(c.arquivo), 1, 0, 60, b, sizeof b);
        const std::vector<int> porLeitura = pausas;
        pausas.clear();
        dialogos_.EsperarMensagem(plataforma::BotaoOk, QString::fromUtf8(c.texto));
        // The two-week finished week, the week models' week in progress.
        if (c.versao == 39)
            janela_->ButtonTRP_LeiturasClick();
        else
            janela_->ButtonTRP_AndamentoClick();
        EXPECT_EQ(dialogos_.Pendentes(), 0);
        EXPECT_EQ(dialogos_.Mostrados().back().icone, plataforma::Icone::Erro);
        EXPECT_FALSE(janela_->BitBtnExportar->isEnabled());
        // Three tries, 500 ms before the second and the third; the four-week model's four
        // pauses of its preparation.
        std::vector<int> esperadas(c.versao == 51 ? 4 : 0, 1000);
        // The expected list is each try's own pauses with 500 between tries and none after the
        // last. If a single try had no long pause, version 39 would give 500, 500.
        for (int tentativa = 0; tentativa < 3; ++tentativa) {
            esperadas.insert(esperadas.end(), porLeitura.begin(), porLeitura.end());
            if (tentativa < 2) esperadas.push_back(500);
        }
        EXPECT_EQ(pausas, esperadas);
        // The reading whose stamp never came leaves no row, not even its number.
        EXPECT_EQ(janela_->StringGridTRP->RowCount(), 1);
        EXPECT_EQ(Celula(0, 0), QStringLiteral("1"));
        EXPECT_EQ(Celula(0, 1), QString());
        EXPECT_EQ(Celula(12, 1), QString());
        EXPECT_TRUE(LeituraStatusLiberada);
        Fechar();
        LimparEntreCasos({}, kFecharSocket | kEsvaziarCadastro);
    }
    // Removes the observer before the vector it writes to goes out of scope.
    plataforma::ObservarPausas({});
}

// A download whose first reading fails keeps no reading: the one row a grid keeps is empty and
// not highlighted, so nothing suggests a reading is there.
TEST_F(BaixaTRP, FalhaNaPrimeiraLeituraNaoDeixaLinhaDestacada) {
    Simulador& sim = DuasSemanas(161, 39, 0, 3);
    sim.DefinirFalhaNosRegistros(Falha::Excecao, 2, 0x64, 11, {0});
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Falha de comunicação, impossível ler os registros!"));
    janela_->ButtonTRP_LeiturasClick();
    EXPECT_EQ(dialogos_.Pendentes(), 0);
    ASSERT_EQ(janela_->StringGridTRP->RowCount(), 1);
    for (int c = 0; c < janela_->StringGridTRP->ColCount(); ++c)
        EXPECT_EQ(Celula(c, 0), QString()) << c;
    // An empty row that is still selected or current would look like a reading, so both states are
    // checked.
    EXPECT_TRUE(janela_->StringGridTRP->selectedItems().isEmpty());
    EXPECT_FALSE(janela_->StringGridTRP->currentIndex().isValid());
    Fechar();
}

// ---- Week models -------------------------------------------------------------------------------

TEST_F(BaixaTRP, OitoSemanasArquivosDaSemana) {
    struct Caso {
        const char* nome;
        int modo;
        int finalizadas;
        uint8_t slot2;
        int semanaMarcada;   // radio button index, finished week
        int trp, minimo, validade, estampa;
    };
    // The slot decides all the files together. Week 3 and two finished weeks both lead to index 2;
    // with file 15 in that slot only the TRP file falls back to 28; with eight finished weeks the
    // last slot is used.
    const Caso casos[] = {
        {"semana 3 marcada", 1, 5, 28, 2, 30, 52, 38301, 28},
        {"andamento, 2 finalizadas", 0, 2, 28, -1, 30, 52, 38301, 28},
        {"andamento, arquivo 15", 0, 2, 15, -1, 28, 52, 38301, 15},
        {"andamento, 8 finalizadas", 0, 8, 28, -1, 35, 62, 38801, 63},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const uint8_t arquivos[8] = {14, 21, c.slot2, 35, 42, 49, 56, 63};
        // Words reordered for floats: the validity bits must still arrive as sent.
        Simulador& sim = Semanal(50, 0, c.finalizadas, arquivos, 20, 0x0123);
        ASSERT_NE(SemReordenar, 85);
        MemoriaLeituras(sim, 3, c.estampa, c.trp, c.minimo, 8);
        sim.DefinirInput(kUnidade, c.validade, 0x0200);   // reading 1 invalid
        // The button index is one less than the week, so 2 marks week 3; -1 leaves the selection
        // alone for the week in progress.
        if (c.semanaMarcada >= 0) janela_->RadioButtonSemana[c.semanaMarcada]->setChecked(true);
        // Stopped after the third reading: a finished week holds 1008.
        sim.DefinirFalhaNoRegistroArquivo(Falha::Reter, 0, 1, uint16_t(c.trp), 2);
        QuandoChegar(
            sim, [&](const auto& r) { return RegistroArquivo(r, c.trp, 2); },
            [&] {
                janela_->BitBtnPararLeituraClick();
                sim.LiberarRetida();
            });
        if (c.modo == 1)
            janela_->ButtonTRP_LeiturasClick();
        else
            janela_->ButtonTRP_AndamentoClick();
        EXPECT_TRUE(dialogos_.Mostrados().isEmpty());
        EXPECT_EQ(Registros(sim, 20, c.trp), (QList<int>{0, 1, 2}));
        EXPECT_EQ(Registros(sim, 20, c.minimo), (QList<int>{0, 1, 2}));
        // The extremes of this layout take 8 registers a record, against 6 in the two-week layout.
        EXPECT_EQ(Tamanhos(sim, c.minimo + 1), (QList<int>{8, 8, 8}));
        EXPECT_EQ(RegistrosPedidos(sim, 0x64), Sequencia(c.estampa, {0, 1, 2}));
        EXPECT_TRUE(Leu(sim, 4, c.validade));
        EXPECT_EQ(Celula(12, 0), QStringLiteral("Válido"));
        EXPECT_EQ(Celula(12, 1), QStringLiteral("*Inválido*"));
        EXPECT_EQ(Celula(4, 2), V(Volts(2, 1) - 5));
        EXPECT_EQ(janela_->StringGridTRP->RowCount(), 3);
        // After a stop this layout offers chart and export. The histogram is not offered, and
        // neither is the report, as in any stopped download here.
        EXPECT_EQ(Saidas(), (std::vector<bool>{true, false, false, true}));
        EXPECT_FALSE(janela_->TimerProdist->isActive());
        Fechar();
        LimparEntreCasos({}, kFecharSocket | kEsvaziarCadastro);
    }
}

// The voltages of reading 99 fail in every attempt while its stamp and extremes arrive. The 99
// readings before it must stay, and the half-read one must go.
TEST_F(BaixaTRP, OitoSemanasFalhaNoRegistroTRP) {
    const uint8_t arquivos[8] = {14, 21, 28, 35, 42, 49, 56, 63};
    Simulador& sim = Semanal(50, 0, 2, arquivos, 101);
    // Two finished weeks put the week in progress into index 2: stamps in file 28, TRP in 30 and
    // extremes in 52 and 53.
    MemoriaLeituras(sim, 101, 28, 30, 52, 8);
    for (QPushButton* b : {janela_->ButtonGerarGraficoTRP, janela_->ButtonGerarHistograma, janela_->BitBtnGerarRelatorio,
                           janela_->BitBtnExportar})
        b->setEnabled(true);
    // Reads one failing record takes, through the request layer's own attempts.
    sim.DefinirFalhaNosRegistros(Falha::Excecao, 2, 20, 30, {99});
    uint8_t b[16] = {};
    sim.LimparRequisicoes();
    LerFileRecord(kUnidade, 30, 99, 6, b, sizeof b);
    // The number of requests one failing read sends, measured so that the check below can count
    // download tries: three times this number.
    const int porLeitura = Registros(sim, 20, 30).size();
    sim.LimparRequisicoes();
    const int bips = dialogos_.Bips();
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Falha de comunicação - registroLeituraTRP"));
    janela_->ButtonTRP_AndamentoClick();
    EXPECT_EQ(dialogos_.Pendentes(), 0);
    EXPECT_EQ(dialogos_.Mostrados().back().icone, plataforma::Icone::Erro);
    EXPECT_EQ(dialogos_.Bips(), bips + 1);
    // Three tries of the download, each repeated inside the request layer as often as was measured
    // above.
    EXPECT_EQ(Registros(sim, 20, 30).count(99), 3 * porLeitura);
    // The reading that failed leaves no row: its stamp and extremes without its voltages are
    // no reading.
    EXPECT_EQ(janela_->StringGridTRP->RowCount(), 99);
    EXPECT_EQ(Celula(0, 98), QStringLiteral("99"));
    // Reading 98 is the last good one: 200 + 10 x 18 + 1 = 381 V, since 98 mod 20 is 18.
    EXPECT_EQ(Celula(3, 98), V(Volts(98, 1)));
    EXPECT_EQ(Celula(0, 99), QString());
    EXPECT_EQ(Celula(1, 99), QString());
    EXPECT_EQ(Saidas(), (std::vector<bool>{false, false, false, false}));
    EXPECT_TRUE(LeituraStatusLiberada);
    EXPECT_FALSE(janela_->BitBtnPararLeitura->isEnabled());
    Fechar();
}

// A finished week whose second reading fails, after a download of the week in progress ended
// well: while the reply is awaited only the stop acts; afterwards the failed reading leaves no
// row, nothing is offered on the week and the bar keeps no count of the download before.
TEST_F(BaixaTRP, OitoSemanasFalhaNaSegundaLeitura) {
    const uint8_t arquivos[8] = {14, 21, 28, 35, 42, 49, 56, 63};
    Simulador& sim = Semanal(50, 0, 2, arquivos, 3);
    MemoriaLeituras(sim, 3, 28, 30, 52, 8);   // the week in progress
    MemoriaLeituras(sim, 3, 21, 29, 50, 8);   // finished week 2
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Leitura concluída"));
    janela_->ButtonTRP_AndamentoClick();
    ASSERT_EQ(dialogos_.Pendentes(), 0);
    ASSERT_EQ(janela_->PainelStatus(1), QStringLiteral("Leituras: 3"));
    ASSERT_EQ(Saidas(), (std::vector<bool>{true, false, true, true}));
    // Forgets the first download's message, so the count further down covers the second download
    // alone.
    dialogos_.Limpar();

    // What the window offers while the second reading's minimum is awaited.
    QStringList habilitados;
    QString barra;
    // The minimum is held because it is asked for before the voltages. The callback thus runs with
    // the reading half done and can still make the voltages fail.
    sim.DefinirFalhaNoRegistroArquivo(Falha::Reter, 0, 1, 50, 1);
    QuandoChegar(
        sim, [](const auto& r) { return RegistroArquivo(r, 50, 1); },
        [&] {
            for (QAbstractButton* b : janela_->findChildren<QAbstractButton*>())
                // Our named controls (not the grids' own corner buttons).
                if (!b->objectName().isEmpty() && !b->objectName().startsWith(QLatin1String("qt_")) &&
                    b->isVisibleTo(janela_) && b->isEnabled())
                    habilitados << b->objectName();
            barra = janela_->PainelStatus(1);
            // Clicks on the rest do nothing.
            for (QPushButton* b : {janela_->BitBtnExportar, janela_->BitBtnGerarRelatorio,
                                   janela_->ButtonGerarGraficoTRP, janela_->BitBtnApagarMemoria})
                b->click();
            // The reading's voltages never come.
            sim.DefinirFalhaNosRegistros(Falha::Excecao, 2, 20, 29, {1});
            // The minimum is delivered now, and the next request, for the voltages, meets the
            // fault just set.
            sim.LiberarRetida();
        });
    janela_->RadioButtonSemana[1]->setChecked(true);
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Falha de comunicação - registroLeituraTRP"));
    janela_->ButtonTRP_LeiturasClick();
    EXPECT_EQ(dialogos_.Pendentes(), 0);
    // A single message also shows that none of the clicks made during the wait opened a dialog.
    EXPECT_EQ(dialogos_.Mostrados().size(), 1);
    EXPECT_EQ(habilitados, QStringList{QStringLiteral("BitBtnPararLeitura")});
    // While a finished week is downloaded the bar shows its planned 1008 readings, no longer the 3
    // of the download before.
    EXPECT_EQ(barra, QStringLiteral("Leituras: 1008"));

    // The first reading stays; the second, with its stamp and extremes read, is gone.
    EXPECT_EQ(janela_->StringGridTRP->RowCount(), 1);
    EXPECT_EQ(Celula(0, 0), QStringLiteral("1"));
    EXPECT_EQ(Celula(3, 0), V(Volts(0, 1)));
    // Number, date, time, minimum and validity: the cells filled before the voltages failed must
    // be empty again.
    for (int c : {0, 1, 2, 4, 12}) EXPECT_EQ(Celula(c, 1), QString()) << c;
    EXPECT_EQ(Saidas(), (std::vector<bool>{false, false, false, false}));
    EXPECT_EQ(janela_->PainelStatus(0), QString());
    EXPECT_EQ(janela_->PainelStatus(1), QString());
    EXPECT_FALSE(janela_->BitBtnPararLeitura->isEnabled());
    // The controls blocked during the download come back even when it fails.
    EXPECT_TRUE(janela_->BitBtnApagarMemoria->isEnabled());
    EXPECT_TRUE(janela_->ButtonAbrirPasta->isEnabled());
    EXPECT_TRUE(janela_->GroupBoxLeituras->isEnabled());
    Fechar();
}

// Three ways the four-week download can fail, in the order it needs the data: nominal voltage,
// extremes of a reading, and validity flags. The same window and device serve all three, so each
// fault is lifted before the next.
TEST_F(BaixaTRP, QuatroSemanasFalhas) {
    const uint8_t arquivos[4] = {11, 26, 41, 56};

    // The nominal voltage unreadable: a warning, both grids as they were.
    Simulador& sim = Semanal(51, 0, 1, arquivos, 5);
    sim.DefinirFalhaNoEndereco(Falha::Excecao, 2, -1, 3, 40008);
    // Marks in both grids show that a failure this early happens before anything is cleared.
    janela_->StringGridTRP->SetCells(3, 0, QStringLiteral("antes"));
    janela_->StringGridHistograma->SetCells(1, 1, QStringLiteral("7"));
    const int bips = dialogos_.Bips();
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Falha na leitura da Tensão Nominal!"));
    janela_->ButtonTRP_AndamentoClick();
    EXPECT_EQ(dialogos_.Pendentes(), 0);
    EXPECT_EQ(dialogos_.Mostrados().back().icone, plataforma::Icone::Aviso);
    EXPECT_EQ(dialogos_.Mostrados().back().titulo, QStringLiteral("Atenção"));
    EXPECT_EQ(dialogos_.Bips(), bips + 1);
    EXPECT_EQ(Celula(3, 0), QStringLiteral("antes"));
    EXPECT_EQ(Hist(1, 1), QStringLiteral("7"));
    // The download gives up on the nominal voltage before it gets to this register.
    EXPECT_FALSE(Leu(sim, 4, 33915));
    EXPECT_TRUE(LeituraStatusLiberada);
    sim.LimparFalha();

    // The minimum record failing in every attempt: the third failure ends the download.
    MemoriaLeituras(sim, 5, 26, 29, 50, 16);
    janela_->BitBtnExportar->setEnabled(true);
    sim.DefinirFalhaNosRegistros(Falha::Excecao, 2, 20, 50, {0});
    dialogos_.EsperarMensagem(plataforma::BotaoOk,
                              QStringLiteral("Falha de comunicação - Estampa de tempo2 - , impossível ler os registros!"));
    janela_->ButtonTRP_AndamentoClick();
    EXPECT_EQ(dialogos_.Pendentes(), 0);
    EXPECT_FALSE(janela_->BitBtnExportar->isEnabled());
    // No TRP record was asked for, because the extremes are read first and the reading never got
    // past them.
    EXPECT_EQ(Registros(sim, 20, 29), QList<int>{});
    // Both records read in each of the three attempts.
    EXPECT_EQ(Tamanhos(sim, 51), (QList<int>{16, 16, 16}));
    sim.LimparFalha();

    // A validity block that never arrives ends the download too; no flag from an old buffer.
    sim.DefinirFalhaNoEndereco(Falha::Excecao, 2, -1, 4, 38201);
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Falha de comunicação, impossível ler os registros!"));
    janela_->ButtonTRP_AndamentoClick();
    EXPECT_EQ(dialogos_.Pendentes(), 0);
    // The validity column stays empty: without the flags a reading must not be shown as valid or
    // invalid.
    EXPECT_EQ(Celula(12, 0), QString());
    EXPECT_FALSE(janela_->BitBtnExportar->isEnabled());
    Fechar();
}

// The four-week download counts the histogram itself, reading by reading, from the voltages and
// the nominal 220 V. The chosen voltages hit both ends and the middle of the range.
TEST_F(BaixaTRP, QuatroSemanasHistogramaContado) {
    const uint8_t arquivos[4] = {11, 26, 41, 56};
    // Two-phase connection: no phase 2.
    Simulador& sim = Semanal(51, 1, 1, arquivos, 100);
    MemoriaLeituras(sim, 2, 26, 29, 50, 16);
    // These two records replace the voltages MemoriaLeituras wrote, while its stamps and extremes
    // stay in use.
    sim.DefinirRegistroInteiro(kUnidade, 29, 0, Floats({220.0f, 0.0f, 175.0f}));
    sim.DefinirRegistroInteiro(kUnidade, 29, 1, Floats({263.1f, 220.0f, 174.0f}));
    // Holding reading 1 gives a moment when reading 0 alone has been counted, which shows that the
    // grid is filled during the download and not at its end.
    sim.DefinirFalhaNoRegistroArquivo(Falha::Reter, 0, 1, 29, 1);
    QuandoChegar(
        sim, [](const auto& r) { return RegistroArquivo(r, 29, 1); },
        [&] {
            // Reading 0 counted: phase 2's 0 V below the range.
            EXPECT_EQ(Hist(2, 1), QStringLiteral("1"));
            janela_->BitBtnPararLeituraClick();
            sim.LiberarRetida();
        });
    janela_->ButtonTRP_AndamentoClick();
    // Row l shows band l - 1: 100 % is band 21, so 220 V is counted in row 22.
    EXPECT_EQ(Hist(1, 22), QStringLiteral("1"));   // 220 V: 100 %
    EXPECT_EQ(Hist(1, 42), QStringLiteral("1"));   // 263.1 V: 120 %
    EXPECT_EQ(Hist(3, 2), QStringLiteral("1"));    // 175 V: 80 %
    EXPECT_EQ(Hist(3, 1), QStringLiteral("1"));    // 174 V: 79 %
    EXPECT_EQ(Hist(2, 1), QStringLiteral("1"));
    for (int l = 2; l <= 42; ++l) EXPECT_EQ(Hist(2, l), QStringLiteral("0")) << l;
    // The first index is the phase and the second the band. Phase 2 keeps the one count from
    // reading 0 and gains none from reading 1.
    EXPECT_EQ(ContagemHistograma[1][0], 1);
    EXPECT_EQ(ContagemHistograma[1][21], 0);   // phase 2's 220 V is not counted
    EXPECT_EQ(ContagemHistograma[0][21], 1);
    // A week in progress of 100 readings: validity block 0 only.
    EXPECT_TRUE(Leu(sim, 4, 38207));
    EXPECT_FALSE(Leu(sim, 4, 38208));
    // Its slot: TRP file 29 from slot 1's file 26, extremes 50/51 of 16 registers, stamps of file 26.
    EXPECT_EQ(Tamanhos(sim, 51), (QList<int>{16, 16}));
    EXPECT_EQ(RegistrosPedidos(sim, 0x64), Sequencia(26, {0, 1}));
    EXPECT_EQ(Saidas(), (std::vector<bool>{true, false, false, true}));
    Fechar();
}

// ---- Directory and counts ---------------------------------------------------------------------

TEST_F(BaixaTRP, DiretorioEContagens) {
    TFormMinimosMaximosTRP trp;
    FormMinimosMaximosTRP = &trp;
    // Sets the global pointer back to null on every way out, including a failed ASSERT, which
    // returns early. It is declared after the window and so is destroyed before it, and the
    // pointer does not outlive its target.
    const std::unique_ptr<void, void (*)(void*)> soltar(&trp, [](void*) { FormMinimosMaximosTRP = nullptr; });
    Simulador& sim = Preparar(161, 48);
    DiretorioDuasSemanas(sim, 100);
    // The counts start at 33935 for file 0, so file 3 is at 33938; a value unlike the other 100s
    // shows that the index is right.
    sim.DefinirInput(kUnidade, 33938, 77);   // file 3's count
    sim.DefinirInput(kUnidade, 30608, 0);
    sim.DefinirInput(kUnidade, 31608, 12);
    // Enabled first, so that finding it off shows that a count of 0 finished readings turned it
    // off.
    trp.ButtonFinalizadas->setEnabled(true);
    trp.show();
    // Showing starts the window's own count timer; only the reads below may ask for the counts.
    trp.TimerMinMaxTRP->stop();
    TEstadoMemoriaAgregacao& e = EstadoMemoriaAgregacao;
    // A successful directory read puts the record index back to 0, so that a new walk starts at
    // the beginning of a file.
    e.IndiceRegistro = 9;
    bool contagens = false;
    ASSERT_TRUE(LerDiretorioTrp(&contagens));
    EXPECT_TRUE(contagens);
    EXPECT_FALSE(trp.ButtonFinalizadas->isEnabled());
    EXPECT_TRUE(trp.ButtonAndamento->isEnabled());
    EXPECT_EQ(trp.PainelStatus(2), QStringLiteral("Andamento: 12 Finalizada: 0"));
    EXPECT_EQ(e.NumGrandezas, 5);
    // The block size follows from the number of quantities as 2n + 1: 5 gives 11 here, and 4 gives
    // 9 below.
    EXPECT_EQ(e.TamanhoBloco, 11);
    EXPECT_EQ(e.ArquivoPeriodo1, 12);
    EXPECT_EQ(e.ArquivoPeriodo2, 11);
    EXPECT_EQ(e.TabelaStatus[3], 77);
    EXPECT_EQ(e.TabelaStatus[18], 100);
    EXPECT_EQ(e.RegistrosAndamento, 12);
    EXPECT_EQ(e.IndiceRegistro, 0);

    // Hidden window: the buttons follow, the panel does not.
    trp.hide();
    sim.DefinirInput(kUnidade, 30608, 30);
    sim.DefinirInput(kUnidade, 33931, 4);
    ASSERT_TRUE(LerDiretorioTrp());
    EXPECT_TRUE(trp.ButtonFinalizadas->isEnabled());
    // The text is still the one written while the window was visible, although the finished count
    // has since become 30.
    EXPECT_EQ(trp.PainelStatus(2), QStringLiteral("Andamento: 12 Finalizada: 0"));
    EXPECT_EQ(e.TamanhoBloco, 9);

    // A failing count: the error, the timer off, 31608 not read, the directory still taken.
    trp.TimerMinMaxTRP->start();
    sim.DefinirInput(kUnidade, 33934, uint16_t(14 << 8 | 13));
    sim.DefinirFalhaNoEndereco(Falha::Excecao, 2, -1, 4, 30608);
    sim.LimparRequisicoes();
    dialogos_.EsperarMensagem(plataforma::BotaoOk);
    EXPECT_TRUE(LerDiretorioTrp(&contagens));
    // The two results are separate: the return value stands for the directory, the flag for the
    // counts. A caller who needs the counts has to look at the flag.
    EXPECT_FALSE(contagens);
    EXPECT_EQ(dialogos_.Pendentes(), 0);
    EXPECT_FALSE(trp.TimerMinMaxTRP->isActive());
    EXPECT_FALSE(Leu(sim, 4, 31608));
    EXPECT_EQ(e.ArquivoPeriodo1, 14);
    sim.LimparFalha();

    // The directory unreadable: false, nothing changed.
    sim.DefinirFalhaNoEndereco(Falha::Excecao, 2, -1, 4, 33931);
    // A mark that a failed read must leave in place; a successful one would have set it to 0.
    e.IndiceRegistro = 5;
    EXPECT_FALSE(LerDiretorioTrp());
    EXPECT_EQ(e.IndiceRegistro, 5);
    EXPECT_EQ(e.TamanhoBloco, 9);
    sim.LimparFalha();

    // Another model: false, nothing sent.
    teste::Atual()->Modelo = 176;
    sim.LimparRequisicoes();
    EXPECT_FALSE(LerDiretorioTrp());
    EXPECT_EQ(sim.QuantidadeRequisicoes(), 0);
    // The model is restored before closing, so that the window closes with the device it was
    // prepared for.
    teste::Atual()->Modelo = 161;
    Fechar();
}

} // namespace
