// The report exports of the aggregation window: the calendar, slot and flag helpers of their
// reading, the reading itself end to end against the device simulator on loopback (status
// bits, expurged periods, the administrator's date/time file, refusals, failures and stops),
// the report file and the grid export.
#include "aggregation/LeituraAgregacaoTeste.h"

#include "aggregation/EstadoAgregacao.h"
#include "aggregation/ExportarAgregacao.h"
#include "aggregation/ExpurgadasAgregacao.h"
#include "aggregation/RelatorioAgregacao.h"
#include "aggregation/StatusAgregacao.h"
#include "aggregation/TitulosAgregacao.h"
#include "core/DispositivoAtual.h"
#include "core/Exportacao.h"
#include "core/Password.h"
#include "core/Selecao.h"
#include "massmemory/ValoresMM.h"
#include "platform/BarraStatus.h"
#include "platform/Grade.h"
#include "support/DispositivoTeste.h"
#include "support/AmbienteTeste.h"

#include <QBuffer>
#include <QFile>
#include <QPushButton>
#include <QTimer>

#include <atomic>

namespace {

using namespace teste_agregacao;
using teste::Falha;

// Expected dialog texts must match what the reading shows character for character, including the
// space before the line break in the failure text.
const QString kConcluida = QStringLiteral("Leitura Concluída com Sucesso!");
const QString kFalhaMemoria = QStringLiteral("Erro ao Ler Memória de Massa! \nTente Novamente.");

// The arguments are BCD bytes in day, month, year order, so 0x14, 0x05, 0x24 is 14/05/24. Writing
// 14 instead of 0x14 would pass 0x0E, which is not a BCD day.
stDataHoraMM Estampa(uint8_t dia, uint8_t mes, uint8_t ano, uint8_t hora, uint8_t minuto, uint8_t segundo = 0) {
    stDataHoraMM d;
    d.Dia = dia;
    d.Mes = mes;
    d.Ano = ano;
    d.Hora = hora;
    d.Minuto = minuto;
    d.Segundo = segundo;
    return d;
}

// ---- Calendar, slots, flags and the date/time file ---------------------------------------

TEST(CalendarioExportacao, MesesEDiasBcd) {
    struct Caso {
        uint8_t mes;
        int ano;
        uint8_t proximo;
        uint8_t dias;
    };
    // The next month must carry in BCD: 0x09 gives 0x10, not 0x0A, and 0x12 wraps to 0x01. The
    // year has two digits and 0 counts as a leap year, as 2000 was. A byte that is no BCD month
    // (0x00, 0x0A, 0x13) comes back unchanged from both helpers.
    const Caso casos[] = {
        {0x01, 24, 0x02, 0x31}, {0x02, 24, 0x03, 0x29}, {0x02, 23, 0x03, 0x28}, {0x02, 0, 0x03, 0x29},
        {0x04, 24, 0x05, 0x30}, {0x08, 24, 0x09, 0x31}, {0x09, 24, 0x10, 0x30}, {0x10, 24, 0x11, 0x31},
        {0x11, 24, 0x12, 0x30}, {0x12, 24, 0x01, 0x31}, {0x13, 24, 0x13, 0x13}, {0x00, 24, 0x00, 0x00},
        {0x0A, 24, 0x0A, 0x0A},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(ProximoMesBCD(c.mes), c.proximo) << int(c.mes);
        EXPECT_EQ(DiasDoMesBCD(c.mes, c.ano), c.dias) << int(c.mes) << "/" << c.ano;
    }
    // Unlike DiasDoMesBCD, this helper takes the full year, so the century rule can be checked:
    // 1900 and 2100 are not leap years, while 2000 is.
    for (const auto& [ano, bissexto] : std::initializer_list<std::pair<int, bool>>{
             {2024, true}, {2023, false}, {1900, false}, {2000, true}, {2100, false}})
        EXPECT_EQ(AnoBissexto(ano), bissexto) << ano;
}

TEST(CalendarioExportacao, SlotsDeDezMinutos) {
    // Each sequence is a run of consecutive rows: the row above decides the one-slot move.
    struct Linha {
        // The key packs month, day, hour and minute as decimal digits: 14/05 13:40 gives 5141340.
        // The year is not in it, so 01/01/25 00:00 gives just 1010000. A date or time that cannot
        // be read gives -1.
        stDataHoraMM estampa;
        const char* data;
        const char* hora;
        int32_t chave;
    };
    struct Caso {
        const char* nome;
        std::vector<Linha> linhas;
    };
    // Minutes go to the nearest ten and seconds do not count: 13:44:59 falls to 13:40, 13:45 rises
    // to 13:50. A row landing on the slot of the row above moves one slot on, so 13:46 then 13:49
    // give 13:50 and 14:00. Either step can carry into the hour, day, month and year. A
    // non-decimal digit gives ERRO, a decimal value out of range gives INVÁLIDO, and the half of
    // the stamp that is good is still written.
    const Caso casos[] = {
        {"arredonda para baixo", {{Estampa(0x14, 0x05, 0x24, 0x13, 0x44, 0x59), "14/05/24", "13:40:00:00", 5141340}}},
        {"arredonda para cima", {{Estampa(0x14, 0x05, 0x24, 0x13, 0x45), "14/05/24", "13:50:00:00", 5141350}}},
        {"vira a hora", {{Estampa(0x14, 0x05, 0x24, 0x09, 0x57), "14/05/24", "10:00:00:00", 5141000}}},
        {"mesmo slot avança",
         {{Estampa(0x14, 0x05, 0x24, 0x13, 0x46), "14/05/24", "13:50:00:00", 5141350},
          {Estampa(0x14, 0x05, 0x24, 0x13, 0x49), "14/05/24", "14:00:00:00", 5141400}}},
        {"slots diferentes",
         {{Estampa(0x14, 0x05, 0x24, 0x13, 0x41), "14/05/24", "13:40:00:00", 5141340},
          {Estampa(0x14, 0x05, 0x24, 0x13, 0x48), "14/05/24", "13:50:00:00", 5141350}}},
        {"avanço passa a meia-noite",
         {{Estampa(0x14, 0x05, 0x24, 0x23, 0x52), "14/05/24", "23:50:00:00", 5142350},
          {Estampa(0x14, 0x05, 0x24, 0x23, 0x53), "15/05/24", "00:00:00:00", 5150000}}},
        {"dia comum", {{Estampa(0x09, 0x05, 0x24, 0x23, 0x57), "10/05/24", "00:00:00:00", 5100000}}},
        {"fim de mês", {{Estampa(0x30, 0x04, 0x24, 0x23, 0x57), "01/05/24", "00:00:00:00", 5010000}}},
        {"fevereiro bissexto", {{Estampa(0x28, 0x02, 0x24, 0x23, 0x57), "29/02/24", "00:00:00:00", 2290000}}},
        {"fevereiro comum", {{Estampa(0x28, 0x02, 0x23, 0x23, 0x57), "01/03/23", "00:00:00:00", 3010000}}},
        {"fim de ano", {{Estampa(0x31, 0x12, 0x24, 0x23, 0x56), "01/01/25", "00:00:00:00", 1010000}}},
        {"hora fora da faixa", {{Estampa(0x14, 0x05, 0x24, 0x25, 0x10), "14/05/24", " INVÁLIDO", -1}}},
        {"minuto não decimal", {{Estampa(0x14, 0x05, 0x24, 0x13, 0x1A), "14/05/24", "ERRO", -1}}},
        {"data fora da faixa", {{Estampa(0x32, 0x05, 0x24, 0x13, 0x10), " INVÁLIDO", "13:10:00:00", -1}}},
        {"data não decimal", {{Estampa(0x14, 0x0B, 0x24, 0x13, 0x10), "ERRO", "13:10:00:00", -1}}},
    };
    for (const Caso& c : casos) {
        // Starts empty in each case, so the first row has no row above and takes its rounded slot
        // as it is.
        QString anterior;
        for (const Linha& l : c.linhas) {
            const CarimboExportacao r = CarimboLinhaExportacao(l.estampa, anterior);
            EXPECT_EQ(r.Data, QString::fromUtf8(l.data)) << c.nome;
            EXPECT_EQ(r.Hora, QString::fromUtf8(l.hora)) << c.nome;
            EXPECT_EQ(r.Chave, l.chave) << c.nome;
            // The written hour is handed on, not the raw stamp, because the comparison is between
            // slots: 23:52 is written as 23:50, and 23:53, which also rounds to 23:50, then has to
            // move to 00:00 of the next day.
            anterior = r.Hora;
        }
    }
}

TEST(CalendarioExportacao, FlagsDosBlocosDeStatus) {
    struct Caso {
        int bloco;
        int byte;   // within the 14 bytes as received
        int bit;
        int ordinal;
    };
    // A flag's position is block * 112 + byte * 8 + bit, with bit 0 the lowest, since a block
    // brings 14 bytes of 8 flags. The last case is 8 * 112 + 13 * 8 + 7 = 1007, the final record
    // of a period of 1008.
    const Caso casos[] = {
        {0, 0, 0, 0}, {0, 0, 7, 7}, {0, 1, 0, 8}, {0, 3, 0, 24}, {0, 13, 7, 111}, {1, 0, 0, 112}, {8, 13, 7, 1007},
    };
    for (const Caso& c : casos) {
        // FlagsIntervalos is a global shared by the cases, so it is zeroed first; otherwise a flag
        // left by the previous case would be taken for a misplaced one.
        std::fill(std::begin(FlagsIntervalos), std::end(FlagsIntervalos), 0);
        uint8_t palavras[14] = {};
        palavras[c.byte] = uint8_t(1 << c.bit);
        ExpandirFlagsIntervalos(c.bloco, palavras);
        // The whole period is scanned, not just the expected position, so a bit that also lands in
        // another record's place is caught.
        for (int n = 0; n < kRegistrosPeriodoAgregacao; ++n)
            ASSERT_EQ(FlagsIntervalos[n], n == c.ordinal ? 1 : 0) << c.ordinal << " @" << n;
    }
    // A block past the ninth touches nothing.
    std::fill(std::begin(FlagsIntervalos), std::end(FlagsIntervalos), 0);
    // With all bits set, a block number that slipped past the range check on either side would
    // leave ones in the array for the count to find.
    uint8_t todos[14];
    std::fill(std::begin(todos), std::end(todos), 0xFF);
    ExpandirFlagsIntervalos(9, todos);
    ExpandirFlagsIntervalos(-1, todos);
    EXPECT_EQ(std::count(std::begin(FlagsIntervalos), std::end(FlagsIntervalos), 1), 0);
}

TEST(CalendarioExportacao, EstampasDoArquivoDeDataEHora) {
    struct Caso {
        const char* nome;
        QByteArray texto;
        int maximo;
        QStringList esperadas;   // "dd/mm/yy hh:mm:ss" of each record read
    };
    // A record is six hexadecimal numbers in the order year, month, day, hour, minute, second,
    // separated by any run of spaces, tabs or line breaks. The last two digits of each number
    // count as the BCD byte: 0x124 gives 24, 105 gives 05, FF00 gives 00. The first bad number
    // ends the reading without a new start further on, so the complete record after 1G is not
    // returned.
    const Caso casos[] = {
        {"dois registros", "24 05 14 13 40 00\n24 05 14 13 50 00", 10, {"14/05/24 13:40:00", "14/05/24 13:50:00"}},
        {"registro incompleto não conta", "24 05 14 13 40 00 24 05", 10, {"14/05/24 13:40:00"}},
        {"dois últimos dígitos hexadecimais", "0x124 \t105 14\r\n13 40 FF00", 10, {"14/05/24 13:40:00"}},
        {"número inválido encerra", "24 05 14 13 40 00 24 05 1G 13 50 00 24 05 14 14 00 00", 10, {"14/05/24 13:40:00"}},
        {"sinal encerra", "24 05 14 13 40 -1", 10, {}},
        {"mais de 32 bits encerra", "24 05 14 13 40 100000000", 10, {}},
        {"zeros à esquerda cabem", "0000000000024 05 14 13 40 00", 10, {"14/05/24 13:40:00"}},
        {"limite de registros", "24 05 14 13 40 00 24 05 14 13 50 00", 1, {"14/05/24 13:40:00"}},
        {"vazio", "", 10, {}},
    };
    for (const Caso& c : casos) {
        // QBuffer needs a byte array it may modify and keeps a pointer to it, so the constant case
        // text is copied into a local that outlives the buffer.
        QByteArray texto = c.texto;
        QBuffer buffer(&texto);
        ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
        QStringList lidas;
        for (const stDataHoraMM& d : LerEstampasDataHora(buffer, c.maximo))
            lidas << TextoDataMM(d) + QLatin1Char(' ') + TextoHoraMM(d);
        EXPECT_EQ(lidas, c.esperadas) << c.nome;
    }
}

// ---- The reading against the simulator ---------------------------------------------------

class ExportarAgregacao : public JanelaAgregacao {
protected:
    // MenuCriptografiaVisivel is a global that lets the reading ask for the date/time file. It is
    // cleared for each test so that the question appears just where a test turns it on.
    void SetUp() override {
        JanelaAgregacao::SetUp();
        MenuCriptografiaVisivel = 0;
    }

    // A period device (161/`versao`): `andamento` records in progress from file 3, `finalizados`
    // from file 4, 160 quantities; titles of the connection type filled.
    Simulador& Periodos(int versao, int16_t andamento, int16_t finalizados, int tipo = 0) {
        Simulador& sim = Preparar(versao, tipo);
        // Both counts go to the simulator, so a test picks the period it wants by leaving the
        // other count at zero.
        DefinirStatusPeriodos(sim, 160, andamento, finalizados, 3, 4);
        // The titles depend on the connection type, so they are filled after the device has been
        // prepared with it.
        PreencheTitulosAgregacao();
        return sim;
    }
    // Record `k` of file `arquivo` stamped `estampa` (block 0 only, as the reading asks), with
    // value record `k` of file `valores`: v, v + 1, v + 2.
    static void Registro(Simulador& sim, uint8_t arquivo, uint16_t k, const Estampa5& estampa, uint16_t valores,
                         float v) {
        // The block carries the five stamp bytes first, followed by 180 filler bytes. The filler
        // plays no part in the expected rows, whose values come from the separate value file.
        QByteArray dados(reinterpret_cast<const char*>(estampa.data()), 5);
        dados.append(QByteArray(180, '\x01'));
        sim.DefinirBlocoDoRegistro(kUnidade, 6, arquivo, k, 0, dados);
        DefinirTrp(sim, valores, k, v, v + 1, v + 2);
    }
    QString Celula(int col, int row) const { return janela_->StringGrid_MM->Cells(col, row); }
    // Columns 0 to 6 of a row joined by "|".
    QString Linha(int row) const {
        QStringList c;
        for (int col = 0; col < 7; ++col) c << Celula(col, row);
        return c.join(QLatin1Char('|'));
    }
    QList<int> StatusLidos(const Simulador& sim) const {
        // Other input registers are read along the way, such as 33931 for the status refresh.
        // Keeping those from 38101 up leaves the flag words: 38101 onward for the finished period
        // and 38201 onward for the one in progress.
        QList<int> r;
        for (int registro : LeiturasInput(sim))
            if (registro >= 38101)
                r << registro;
        return r;
    }
    static QByteArray Conteudo(const QString& caminho) {
        // A file that cannot be opened gives an empty array, the same as an empty file. Tests that
        // must tell the two apart ask QFile::exists instead.
        QFile f(caminho);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static QString Latin1(const QByteArray& b) { return QString::fromLatin1(b); }

    // Pins the number format so that values are written as 220,00 whatever the locale of the
    // machine running the tests.
    teste::LocaleFixo locale_{QLocale(QLocale::Portuguese, QLocale::Brazil)};
};

TEST_F(ExportarAgregacao, PeriodoEmAndamentoNaGrade) {
    // The status refresh fails until the status words are asked for; from then on the value
    // record of the last row is refused (beep, blank values, the row still placed).
    auto alvo = std::make_shared<std::atomic<Simulador*>>(nullptr);
    // The hook has to be passed in before the simulator it acts on exists, so it goes through a
    // shared pointer that is null at first. Requests that arrive before the pointer is stored are
    // let through untouched, and the capture by value keeps the pointer alive as long as the hook.
    Simulador& sim = SimuladoAtual(kUnidade, kSerie, 161, 39, 0, QStringLiteral("Painel"),
                                      [alvo](const teste::RequisicaoRegistrada& r) {
                                          // Address 8200 with function 4 is input register 38201,
                                          // since input registers count from 30001. Its arrival
                                          // marks the end of the status refresh, and from there
                                          // record 2 of value file 29 answers with an exception.
                                          if (Simulador* s = alvo->load(); s && r.funcao == 4 && r.endereco == 8200)
                                              s->DefinirFalhaNosRegistros(Falha::Excecao, 4, 20, 29, {2});
                                      });
    alvo->store(&sim);
    teste::Atual()->TipoLigacao = 0;
    DefinirStatusPeriodos(sim, 160, 3, 0, 3, 4);
    PreencheTitulosAgregacao();
    // The three stamps exercise rounding through the whole reading: 13:44:59 becomes 13:40, 13:45
    // becomes 13:50, and 13:46 would be 13:50 again, so it moves on to 14:00.
    Registro(sim, 3, 0, EstampaBcd(0x14, 0x05, 0x24, 0x13, 0x44, 0x59), 29, 220.0f);
    Registro(sim, 3, 1, EstampaBcd(0x14, 0x05, 0x24, 0x13, 0x45), 29, 221.0f);
    Registro(sim, 3, 2, EstampaBcd(0x14, 0x05, 0x24, 0x13, 0x46), 29, 222.0f);
    // Record 1 flagged: bit 1 of the first byte of 38201.
    sim.DefinirInput(kUnidade, 38201, 0x0200);
    // The status poll ran; a reading left the record index elsewhere; the refresh now fails and
    // the reading goes on with the status it holds, from the period's first record.
    ASSERT_TRUE(LerStatusPeriodos());
    // A leftover index of 50 would send the reading past the three records. The expected block
    // requests below start at record 0, which shows that it is reset even though the refresh
    // fails.
    EstadoMemoriaAgregacao.IndiceRegistro = 50;
    sim.DefinirFalhaNoEndereco(Falha::Excecao, 4, -1, 4, 33931);
    // Drops the requests made by the preparation and by the status poll, so the lists checked
    // below hold what the export itself asked for.
    sim.LimparRequisicoes();

    // Answers are queued before the call because the dialogs come up inside it. Pendentes being
    // zero afterwards shows that each queued dialog really appeared.
    dialogos_.EsperarMensagem(plataforma::BotaoOk, kConcluida);
    EXPECT_TRUE(LerAgregacaoParaExportar(janela_, 0));
    ASSERT_EQ(dialogos_.Pendentes(), 0);
    EXPECT_EQ(dialogos_.Mostrados().back().titulo, QStringLiteral("Atenção"));
    EXPECT_GE(dialogos_.Bips(), 1);

    TStringGrid* g = janela_->StringGrid_MM;
    EXPECT_EQ(g->ColCount(), 7);
    ASSERT_EQ(g->RowCount(), 4);
    EXPECT_EQ(Linha(0), QStringLiteral("Bloco|Data|Hora|V1|V2|V3|REGISTRO"));
    EXPECT_EQ(Linha(1), QStringLiteral("1|14/05/24|13:40:00:00|220,00|221,00|222,00|Válido"));
    EXPECT_EQ(Linha(2), QStringLiteral("2|14/05/24|13:50:00:00|221,00|222,00|223,00|Inválido"));
    // The refused record leaves a single space in each value cell and is still Válido: the last
    // column comes from the status flag alone, not from whether the values could be read.
    EXPECT_EQ(Linha(3), QStringLiteral("3|14/05/24|14:00:00:00| | | |Válido"));
    // Each entry is file, record and block, so this is block 0 of records 0, 1 and 2 of file 3,
    // once each and in order.
    EXPECT_EQ(PedidosBloco(sim), (QList<PedidoBloco>{{3, 0, 0}, {3, 1, 0}, {3, 2, 0}}));
    EXPECT_EQ(StatusLidos(sim), QList<int>{38201});
    // Just the first three requests are compared, which leaves room for the refused record 2 to be
    // asked for again.
    EXPECT_EQ(RegistrosLidos(sim, 29).mid(0, 3), (QList<int>{0, 1, 2}));
    EXPECT_EQ(janela_->StatusBar_MM->GaugeProgresso(), 3);
    // The state the window must be left in: nothing to stop, the grid ready to export and the
    // status poll running again.
    EXPECT_FALSE(janela_->ButtonPararLeitura->isEnabled());
    EXPECT_TRUE(janela_->ButtonExportar->isEnabled());
    EXPECT_TRUE(janela_->Timer1->isActive());
}

TEST_F(ExportarAgregacao, StatusDoPeriodoEFalhasDeLeitura) {
    // Finished period: bit 0 of the first byte of 38101 flags the first record; one status
    // block for two records.
    Simulador& sim = Periodos(40, 0, 2);
    // The finished period takes its stamps from file 4 and its values from file 28, where the
    // period in progress uses files 3 and 29. The second argument of the reading, 1 here and 0
    // elsewhere, makes that choice.
    Registro(sim, 4, 0, EstampaBcd(0x14, 0x05, 0x24, 0x13, 0x40), 28, 220.0f);
    Registro(sim, 4, 1, EstampaBcd(0x14, 0x05, 0x24, 0x13, 0x50), 28, 221.0f);
    sim.DefinirInput(kUnidade, 38101, 0x0100);
    dialogos_.EsperarMensagem(plataforma::BotaoOk, kConcluida);
    EXPECT_TRUE(LerAgregacaoParaExportar(janela_, 1));
    ASSERT_EQ(dialogos_.Pendentes(), 0);
    EXPECT_EQ(Celula(6, 1), QStringLiteral("Inválido"));
    EXPECT_EQ(Celula(6, 2), QStringLiteral("Válido"));
    EXPECT_EQ(StatusLidos(sim), QList<int>{38101});
    EXPECT_EQ(RegistrosLidos(sim, 28), (QList<int>{0, 1}));
    LimparEntreCasos({}, kFecharSocket | kEsvaziarCadastro);

    // 200 records in progress: two status blocks; the record blocks then fail three times and
    // the handler writes no report.
    Simulador& falho = Periodos(39, 200, 0);
    // The failure is tied to function 0x64, which carries the record blocks, so the status refresh
    // and the status words still succeed and the reading gets as far as the first record.
    falho.DefinirFalha(Falha::Excecao, 4, -1, 0x64);
    dialogos_.EsperarMensagem(plataforma::BotaoOk, kFalhaMemoria);
    janela_->ButtonExportCSVAndamentoClick();
    ASSERT_EQ(dialogos_.Pendentes(), 0);
    const teste::DialogoMostrado& erro = dialogos_.Mostrados().back();
    EXPECT_EQ(erro.titulo, QStringLiteral("Erro"));
    EXPECT_EQ(erro.icone, plataforma::Icone::Erro);
    // One block covers 112 records, so 200 need two. The second starts at 38208 because 14 bytes
    // fill seven registers.
    EXPECT_EQ(StatusLidos(falho), (QList<int>{38201, 38208}));
    // Three requests and no more: the same block is tried three times, then the reading gives up
    // instead of going on to the next record.
    EXPECT_EQ(PedidosBloco(falho).size(), 3);
    // The values of a record are asked for after its block, so a failed block means no value
    // request at all.
    EXPECT_TRUE(RegistrosLidos(falho, 29).isEmpty());
    EXPECT_FALSE(janela_->ButtonExportCSVAndamento->isEnabled());
    EXPECT_TRUE(janela_->Timer1->isActive());
    EXPECT_FALSE(dialogos_.CursorEsperaLigado());
}

TEST_F(ExportarAgregacao, RecusasAntesDosRegistros) {
    struct Caso {
        const char* nome;
        int16_t andamento;
        bool statusFalha;
        const char* mensagem;
        QList<int> status;   // status words read
    };
    // Counts from 1 to 1008 are accepted. Zero and negative counts share one message, and 1009 is
    // one past a full period. These three are turned away before any status word is asked for,
    // hence the empty lists; the last case passes the count check and fails on the first status
    // word.
    const Caso casos[] = {
        {"sem registros", 0, false, "Não há nenhum Registro na Memória", {}},
        {"mais que um período", 1009, false, "um período tem no máximo 1008 registros", {}},
        {"contagem negativa", -3, false, "Não há nenhum Registro na Memória", {}},
        {"palavra de status falha", 5, true, "Erro de Comunicação!", {38201}},
    };
    for (const Caso& c : casos) {
        Simulador& sim = Periodos(39, c.andamento, 0);
        if (c.statusFalha)
            sim.DefinirFalhaNoEndereco(Falha::Excecao, 4, -1, 4, 38201);
        dialogos_.EsperarMensagem(plataforma::BotaoOk, QString::fromUtf8(c.mensagem));
        janela_->ButtonExportCSVAndamentoClick();
        ASSERT_EQ(dialogos_.Pendentes(), 0) << c.nome;
        EXPECT_EQ(dialogos_.Mostrados().back().titulo, QStringLiteral("Atenção")) << c.nome;
        const QList<int> lidos = StatusLidos(sim);
        // Compared as sets because a refused register may be requested more than once, and the
        // number of tries is not what this test is about.
        EXPECT_EQ(QSet<int>(lidos.begin(), lidos.end()), QSet<int>(c.status.begin(), c.status.end())) << c.nome;
        EXPECT_TRUE(PedidosBloco(sim).isEmpty()) << c.nome;
        EXPECT_TRUE(janela_->Timer1->isActive()) << c.nome;
        LimparEntreCasos({}, kFecharSocket | kEsvaziarCadastro);
    }
}

TEST_F(ExportarAgregacao, PeriodosExpurgadosMesclados) {
    // The reference in the return type has to be written out: with a deduced type the lambda would
    // try to return the simulator by value, and later settings would not reach the one that is
    // answering.
    const auto Dispositivo = [&](int expurgadas) -> Simulador& {
        Simulador& sim = Periodos(48, 3, 0);
        sim.DefinirHolding(kUnidade, 40007, 0x1000);   // keeps expurged periods
        // This register tells how many expurged periods there are. The same three are stored in
        // file 65 each time, so the argument alone decides how many of them the reading sees.
        sim.DefinirInput(kUnidade, 32902, uint16_t(expurgadas));
        // The records leave a gap at 13:40, which the first expurged period fills. The other two,
        // 14:10 and 14:20, come after the last record at 14:00.
        const uint8_t horas[3][2] = {{0x13, 0x30}, {0x13, 0x50}, {0x14, 0x00}};
        for (uint16_t k = 0; k < 3; ++k)
            Registro(sim, 3, k, EstampaBcd(0x14, 0x05, 0x24, horas[k][0], horas[k][1]), 29, 220.0f + 10 * k);
        DefinirExpurgada(sim, 65, 0, EstampaBcd(0x14, 0x05, 0x24, 0x13, 0x40), 210.5f, 211.5f, 212.5f);
        DefinirExpurgada(sim, 65, 1, EstampaBcd(0x14, 0x05, 0x24, 0x14, 0x10), 213.5f, 214.5f, 215.5f);
        DefinirExpurgada(sim, 65, 2, EstampaBcd(0x14, 0x05, 0x24, 0x14, 0x20), 216.5f, 217.5f, 218.5f);
        return sim;
    };
    const QString pergunta = QStringLiteral("Deseja Incluir Leitura das TRPs Expurgadas?");

    // One period between the records: it takes row 2, the 13:50 record is read again for row 3.
    {
        Simulador& sim = Dispositivo(1);
        dialogos_.EsperarMensagem(plataforma::BotaoSim, pergunta);
        dialogos_.EsperarMensagem(plataforma::BotaoOk, kConcluida);
        EXPECT_TRUE(LerAgregacaoParaExportar(janela_, 0));
        ASSERT_EQ(dialogos_.Pendentes(), 0);
        ASSERT_EQ(janela_->StringGrid_MM->RowCount(), 5);
        EXPECT_EQ(Linha(1), QStringLiteral("1|14/05/24|13:30:00:00|220,00|221,00|222,00|Válido"));
        // A merged period is marked Inválido, although no status flag was set for any record of
        // this device.
        EXPECT_EQ(Linha(2), QStringLiteral("2|14/05/24|13:40:00:00|210,50|211,50|212,50|Inválido"));
        EXPECT_EQ(Linha(3), QStringLiteral("3|14/05/24|13:50:00:00|230,00|231,00|232,00|Válido"));
        EXPECT_EQ(Linha(4), QStringLiteral("4|14/05/24|14:00:00:00|240,00|241,00|242,00|Válido"));
        // Record 1 has its block requested twice but its values once: on the first pass its 13:50
        // stamp turns out later than the pending 13:40 period, so the row goes to that period
        // before the values of the record are asked for.
        EXPECT_EQ(RegistrosLidos(sim, 29), (QList<int>{0, 1, 2}));
        EXPECT_EQ(PedidosBloco(sim), (QList<PedidoBloco>{{3, 0, 0}, {3, 1, 0}, {3, 1, 0}, {3, 2, 0}}));
        LimparEntreCasos({}, kFecharSocket | kEsvaziarCadastro);
    }
    // Periods later than the last record follow it without a request past the period.
    {
        Simulador& sim = Dispositivo(3);
        dialogos_.EsperarMensagem(plataforma::BotaoSim, pergunta);
        dialogos_.EsperarMensagem(plataforma::BotaoOk, kConcluida);
        EXPECT_TRUE(LerAgregacaoParaExportar(janela_, 0));
        ASSERT_EQ(dialogos_.Pendentes(), 0);
        ASSERT_EQ(janela_->StringGrid_MM->RowCount(), 7);
        EXPECT_EQ(Linha(5), QStringLiteral("5|14/05/24|14:10:00:00|213,50|214,50|215,50|Inválido"));
        EXPECT_EQ(Linha(6), QStringLiteral("6|14/05/24|14:20:00:00|216,50|217,50|218,50|Inválido"));
        // Still four block requests, for records 0, 1, 1 and 2. Once the records run out, the
        // remaining rows are filled from the stored list.
        EXPECT_EQ(PedidosBloco(sim).size(), 4);
        for (const PedidoBloco& p : PedidosBloco(sim)) EXPECT_LE(p.registro, 2);
        // The progress range covers both sources: three records plus three expurged periods.
        EXPECT_EQ(janela_->StatusBar_MM->GaugeMaximo(), 6);
        LimparEntreCasos({}, kFecharSocket | kEsvaziarCadastro);
    }
    // The list fails to be read: it is reported and nothing is merged.
    {
        // Six periods, the last five refused: the first is stored, but the list is incomplete.
        Simulador& sim = Dispositivo(6);
        sim.DefinirFalhaNosRegistros(Falha::Excecao, 4, 20, 65, {1, 2, 3, 4, 5});
        dialogos_.EsperarMensagem(plataforma::BotaoSim, pergunta);
        dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Erro ao Ler Memória de Agregação!"));
        dialogos_.EsperarMensagem(plataforma::BotaoOk, kConcluida);
        EXPECT_TRUE(LerAgregacaoParaExportar(janela_, 0));
        ASSERT_EQ(dialogos_.Pendentes(), 0);
        ASSERT_EQ(janela_->StringGrid_MM->RowCount(), 4);
        // Row 2 holds the 13:50 record, so the 13:40 period, though read correctly, was left out
        // along with the rest of the incomplete list.
        EXPECT_EQ(Celula(2, 2), QStringLiteral("13:50:00:00"));
        EXPECT_EQ(EstadoMemoriaAgregacao.ExpurgadasAndamento, 1);   // stored, yet not merged
        EXPECT_EQ(EstadoMemoriaAgregacao.IndiceExpurgo, 0);
        LimparEntreCasos({}, kFecharSocket | kEsvaziarCadastro);
    }
    // "Não": no period merged.
    {
        Dispositivo(1);
        dialogos_.EsperarMensagem(plataforma::BotaoNao, pergunta);
        dialogos_.EsperarMensagem(plataforma::BotaoOk, kConcluida);
        EXPECT_TRUE(LerAgregacaoParaExportar(janela_, 0));
        ASSERT_EQ(dialogos_.Pendentes(), 0);
        EXPECT_EQ(janela_->StringGrid_MM->RowCount(), 4);
    }
}

TEST_F(ExportarAgregacao, DataEHoraDoArquivoSoDoAdministrador) {
    const auto Dispositivo = [&]() -> Simulador& {
        Simulador& sim = Periodos(39, 3, 0);
        // The minute is built in BCD from the index: 0x00, 0x10 and 0x20 give 13:00, 13:10 and
        // 13:20.
        for (uint16_t k = 0; k < 3; ++k)
            Registro(sim, 3, k, EstampaBcd(0x14, 0x05, 0x24, 0x13, uint8_t(0x10 * k)), 29, 220.0f);
        return sim;
    };
    // Any other login: never asked (an unexpected question would fail the test).
    for (uint8_t restrito : {0, 1}) {
        Dispositivo();
        AcessoRestrito = restrito;
        dialogos_.EsperarMensagem(plataforma::BotaoOk, kConcluida);
        EXPECT_TRUE(LerAgregacaoParaExportar(janela_, 0));
        ASSERT_EQ(dialogos_.Pendentes(), 0);
        EXPECT_EQ(Celula(2, 1), QStringLiteral("13:00:00:00"));
        LimparEntreCasos({}, kFecharSocket | kEsvaziarCadastro);
    }
    AcessoRestrito = 0;

    // The administrator: a file of two complete records stamps rows 1 and 2 only.
    MenuCriptografiaVisivel = 1;
    const QString arquivo = Caminho(QStringLiteral("datas.txt"));
    {
        // The inner block closes the file before the reading opens it; without that the text could
        // still be waiting in the write buffer.
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The stamps from the file go through the same rounding as those from the device: 08:03
        // becomes 08:00 and 08:17 becomes 08:20. The two loose numbers at the end do not make a
        // record.
        f.write("24 06 01 08 03 00\n24 06 01 08 17 00\n24 06");
    }
    Dispositivo();
    dialogos_.EsperarMensagem(plataforma::BotaoSim, QStringLiteral("Deseja Ler Data e Hora do Arquivo"));
    dialogos_.EsperarArquivo(arquivo);
    dialogos_.EsperarMensagem(plataforma::BotaoOk, kConcluida);
    EXPECT_TRUE(LerAgregacaoParaExportar(janela_, 0));
    ASSERT_EQ(dialogos_.Pendentes(), 0);
    // Shown dialogs are kept in order, so index 0 is the question and index 1 the file dialog that
    // the answer "Sim" opens.
    const teste::DialogoMostrado& pergunta = dialogos_.Mostrados()[0];
    EXPECT_EQ(pergunta.titulo, QStringLiteral("Atenção!"));
    EXPECT_EQ(pergunta.icone, plataforma::Icone::Nenhum);
    const teste::DialogoMostrado& abrir = dialogos_.Mostrados()[1];
    EXPECT_EQ(abrir.tipo, teste::DialogoMostrado::AbrirArquivo);
    EXPECT_EQ(abrir.titulo, QStringLiteral("Carregar"));
    EXPECT_EQ(abrir.texto, QStringLiteral("Arquivo de data e hora (*.txt)"));
    EXPECT_EQ(Celula(1, 1) + QLatin1Char(' ') + Celula(2, 1), QStringLiteral("01/06/24 08:00:00:00"));
    EXPECT_EQ(Celula(1, 2) + QLatin1Char(' ') + Celula(2, 2), QStringLiteral("01/06/24 08:20:00:00"));
    // The file had no stamp for the third row, so it keeps the one the device recorded, 13:20.
    EXPECT_EQ(Celula(1, 3) + QLatin1Char(' ') + Celula(2, 3), QStringLiteral("14/05/24 13:20:00:00"));
}

TEST_F(ExportarAgregacao, PararLeituraNaoGeraRelatorio) {
    // The stop during the status refresh, during the status words and during the records: the
    // reading ends false at its next check, the handler opens no save dialog (an unexpected one
    // would fail the test) and the status poll runs again.
    // Each stop is pressed while a chosen reply is held, so the reading is exactly there.
    struct Caso {
        const char* nome;
        int registro;   // input register held; 0: the value record 3 held
        int pedidos;    // requests that have arrived once it is held
    };
    // The request counts follow the order of the reading: one for the status refresh, one for the
    // status words, as 50 records fit in a single block, then a block and a value request per
    // record. Holding the values of record 3 therefore means 1 + 1 + 4 * 2 = 10.
    const Caso casos[] = {{"no status", 33931, 1}, {"nas palavras de status", 38201, 2}, {"nos registros", 0, 10}};
    for (const Caso& c : casos) {
        Simulador& sim = Periodos(39, 50, 0);
        for (uint16_t k = 0; k < 50; ++k)
            Registro(sim, 3, k, EstampaBcd(0x14, 0x05, 0x24, 0x13, 0x00), 29, 220.0f);
        sim.LimparRequisicoes();
        if (c.registro)
            sim.DefinirFalhaNoEndereco(Falha::Reter, 0, 1, 4, c.registro);
        else
            sim.DefinirFalhaNoRegistroArquivo(Falha::Reter, 0, 1, 29, 3);
        // Set up before the click because the handler does not return until the reading ends. The
        // stop is pressed before the held reply is released; the other way round, the reading
        // could move on to another request first.
        teste::QuandoChegarem(sim, c.pedidos, [&] {
            janela_->ButtonPararLeituraClick();
            sim.LiberarRetida();
        });
        janela_->ButtonExportCSVAndamentoClick();
        EXPECT_EQ(dialogos_.Pendentes(), 0) << c.nome;
        // No dialog of any kind is expected, so a stopped reading shows neither the success
        // message nor an error.
        EXPECT_TRUE(dialogos_.Mostrados().isEmpty()) << c.nome;
        EXPECT_EQ(EstadoLeitura, kLeituraSair) << c.nome;
        if (c.registro) {
            EXPECT_EQ(janela_->StringGrid_MM->RowCount(), 1) << c.nome;
            EXPECT_TRUE(PedidosBloco(sim).isEmpty()) << c.nome;
        } else {
            // The record whose values were held leaves no row: only whole records stay, and
            // "Exportar" writes those alone.
            EXPECT_EQ(RegistrosLidos(sim, 29), (QList<int>{0, 1, 2, 3})) << c.nome;
            ASSERT_EQ(janela_->StringGrid_MM->RowCount(), 4) << c.nome;
            for (int row = 1; row <= 3; ++row) {
                EXPECT_EQ(Celula(0, row), QString::number(row)) << c.nome;
                // The comparison starts at the first value column. All the records carry the same
                // raw stamp, so the hours depend on the one-slot move between neighbouring rows
                // and are left out here.
                EXPECT_EQ(Linha(row).section(QLatin1Char('|'), 3), QStringLiteral("220,00|221,00|222,00|Válido"))
                    << c.nome;
            }
            const QString grade = Caminho(QStringLiteral("parada.txt"));
            dialogos_.EsperarArquivo(grade);
            janela_->ButtonExportarClick();
            EXPECT_EQ(dialogos_.Pendentes(), 0) << c.nome;
            // The last line also ends in a line break, which would add an empty part to the split;
            // skipping empty parts lets the size count real lines.
            const QStringList linhas = Latin1(Conteudo(grade)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
            ASSERT_FALSE(linhas.isEmpty()) << c.nome;
            EXPECT_EQ(linhas.size(), 4) << c.nome;   // titles, three records
            EXPECT_TRUE(linhas.last().contains(QStringLiteral("Válido"))) << qPrintable(linhas.last());
            // The grid export has added its own dialog to the record, so it is cleared to let a
            // case that followed find the list empty.
            dialogos_.Limpar();
        }
        EXPECT_TRUE(janela_->Timer1->isActive()) << c.nome;
        EXPECT_FALSE(janela_->ButtonPararLeitura->isEnabled()) << c.nome;
        sim.LimparFalha();
        LimparEntreCasos({}, kFecharSocket | kEsvaziarCadastro);
    }
}

// ---- The report and the grid export -------------------------------------------------------

TEST_F(ExportarAgregacao, RelatorioDoPeriodoEmAndamento) {
    // Through the handler: the reading, then the save dialog, then the file.
    Simulador& sim = Periodos(48, 2, 0, 48);
    Registro(sim, 3, 0, EstampaBcd(0x14, 0x05, 0x24, 0x13, 0x40), 29, 220.0f);
    Registro(sim, 3, 1, EstampaBcd(0x14, 0x05, 0x24, 0x13, 0x50), 29, 221.5f);
    // The length is given because the text contains zero bytes, where a plain C string would end.
    // The expected tag is TAGX1: zero bytes in the middle are skipped, and the Z in the sixteenth
    // byte is left out because a tag has 15 characters.
    sim.DefinirHoldingBytes(kUnidade, 43301, QByteArray("TAG\0X1\0\0\0\0\0\0\0\0\0Z", 16));
    teste::Atual()->NSerie = 815;
    teste::Atual()->Descricao = QStringLiteral("Subestação Norte");
    const QString caminho = Caminho(QStringLiteral("relatorio.txt"));
    dialogos_.EsperarMensagem(plataforma::BotaoOk, kConcluida);
    dialogos_.EsperarArquivo(caminho);
    janela_->ButtonExportCSVAndamentoClick();
    ASSERT_EQ(dialogos_.Pendentes(), 0);
    const teste::DialogoMostrado& salvar = dialogos_.Mostrados().back();
    EXPECT_EQ(salvar.tipo, teste::DialogoMostrado::SalvarArquivo);
    EXPECT_EQ(salvar.texto, QStringLiteral("Text File (*.txt);;Comma-Separated Values (*.csv)"));
    EXPECT_EQ(salvar.sufixo, QStringLiteral("txt"));
    EXPECT_TRUE(salvar.proposta.endsWith(QStringLiteral("Memo")));

    // Header lines end in a bare line feed, while the title and data lines end in carriage return
    // and line feed. Each field is closed by a semicolon, the last one too, and the Bloco column
    // is left out. The ratios use a decimal point although the values use the comma of the locale.
    // The text is compared as Latin-1 bytes, so a change of encoding or line ending fails the
    // test.
    const QByteArray esperado = QStringLiteral(
                                    "Vesk Instrumentos Elétricos\n"
                                    "Descrição TAG: TAGX1\n"
                                    "Equipamento Número:  815;\n\n"
                                    "Área: Subestação Norte\n"
                                    "Número de Registros: 2\n"
                                    "Intervalo de Registros: 10:00'00\n"
                                    "Início: 14/05/24 13:40:00:00\n"
                                    "Fim: 14/05/24 13:50:00:00\n\n"
                                    "TP Original: 1.00\n"
                                    "TP: 1.00\n"
                                    "Ligação: Trifásico Delta (3F)\n\n"
                                    "DATA;HORA;V12;V23;V31;REGISTRO;\r\n"
                                    "14/05/24;13:40:00:00;220,00;221,00;222,00;Válido;\r\n"
                                    "14/05/24;13:50:00:00;221,50;222,50;223,50;Válido;\r\n")
                                    .toLatin1();
    EXPECT_EQ(Conteudo(caminho), esperado);
    // The screen titles are back, in upper case for date and time.
    EXPECT_EQ(Linha(0), QStringLiteral("Bloco|DATA|HORA|") + TitulosGrade[0] + QLatin1Char('|') + TitulosGrade[1] +
                            QLatin1Char('|') + TitulosGrade[2] + QStringLiteral("|REGISTRO"));
    EXPECT_FALSE(dialogos_.CursorEsperaLigado());
}

TEST_F(ExportarAgregacao, CabecalhoDoRelatorio) {
    struct Caso {
        const char* nome;
        int versao;
        int tipo;
        int serie;
        int modo;
        std::optional<QString> etiqueta;
        QStringList linhas;   // lines that must be there, each ending in a line feed
    };
    // Connection type 3 has no name, and the line is still written with an empty value. The serial
    // number follows two spaces whatever its width. The finished period reports 1008 records
    // without looking at RegistrosAndamento. The tag line is padded on the left to 20 characters:
    // its label takes 15, so an empty tag gives five leading spaces, while one of 15 characters
    // gives none.
    const Caso casos[] = {
        {"39 delta", 39, 48, 815, 0, std::nullopt,
         {"Vesk Instrumentos Elétricos\nEquipamento Número:  815;\n\nÁrea: Painel\n",
          "Intervalo de Registros: 10:00'00\n", "TP Original: 1.00\nTP: 1.00\nLigação: Trifásico Delta (3F)\n\n"}},
        {"sem nome de ligação", 39, 3, 815, 0, std::nullopt, {"\nLigação: \n\n"}},
        {"série negativa", 39, 0, -5, 0, std::nullopt, {"Equipamento Número:  -5;\n\n", "Ligação: Trifásico Estrela (3F + N)\n\n"}},
        {"finalizado: sempre 1008", 40, 1, 0, 1, std::nullopt,
         {"Número de Registros: 1008\nIntervalo de Registros: 10:00'00\nInício: 01/01/24 00:00:00:00\nFim: 31/12/24 23:50:00:00\n\n",
          "Ligação: Bifásico (2F + N)\n\n"}},
        {"etiqueta vazia", 48, 2, 1, 0, QString(), {"Elétricos\n     Descrição TAG: \nEquipamento", "Monofásico (1F + N)"}},
        {"etiqueta de 15", 48, 49, 1, 0, QStringLiteral("ABCDEFGHIJKLMNO"),
         {"\nDescrição TAG: ABCDEFGHIJKLMNO\n", "Trifásico Delta (3F-2E)"}},
    };
    TStringGrid* g = janela_->StringGrid_MM;
    for (const Caso& c : casos) {
        teste::Atual()->Modelo = 161;
        teste::Atual()->Versao = c.versao;
        teste::Atual()->TipoLigacao = c.tipo;
        teste::Atual()->NSerie = c.serie;
        teste::Atual()->Descricao = QStringLiteral("Painel");
        EstadoMemoriaAgregacao.RegistrosAndamento = 2;
        g->SetColCount(7);
        // One title row plus a full period of 1008. The start and end of the finished period are
        // taken from the first and last data rows, so rows 1 and 1008 are filled with dates far
        // apart.
        g->SetRowCount(1009);
        g->SetCells(1, 1, QStringLiteral("01/01/24"));
        g->SetCells(2, 1, QStringLiteral("00:00:00:00"));
        g->SetCells(1, 1008, QStringLiteral("31/12/24"));
        g->SetCells(2, 1008, QStringLiteral("23:50:00:00"));
        const QString cabecalho = CabecalhoRelatorioAgregacao(janela_, c.modo, c.etiqueta);
        EXPECT_TRUE(cabecalho.startsWith(QStringLiteral("Vesk Instrumentos Elétricos\n"))) << c.nome;
        for (const QString& l : c.linhas) EXPECT_TRUE(cabecalho.contains(l)) << c.nome << "\n" << cabecalho.toStdString();
        EXPECT_FALSE(cabecalho.contains(QLatin1Char('\r'))) << c.nome;
        // An absent tag and an empty one differ: without a value the line is left out, while an
        // empty string still writes it.
        EXPECT_EQ(cabecalho.contains(QStringLiteral("TAG")), c.etiqueta.has_value()) << c.nome;
    }
}

TEST_F(ExportarAgregacao, ExportacaoDaGradeETitulos) {
    Simulador& sim = Periodos(48, 1, 0, 0);
    sim.DefinirHoldingBytes(kUnidade, 43301, QByteArray("TAG\0\0\0\0\0\0\0\0\0\0\0\0\0", 16));
    TStringGrid* g = janela_->StringGrid_MM;
    EstadoMemoriaAgregacao.NumGrandezas = 2;

    // A grid with only its title row: the tag lines and the title line.
    g->SetColCount(3);
    g->SetRowCount(1);
    // Just the first title is set, yet Data and Hora are expected in the file, so the export
    // itself must fill those two cells before writing.
    g->SetCells(0, 0, QStringLiteral("Bloco"));
    const QString grade = Caminho(QStringLiteral("grade.txt"));
    dialogos_.EsperarArquivo(grade);
    janela_->ButtonExportarClick();
    ASSERT_EQ(dialogos_.Pendentes(), 0);
    // Grid fields are right-aligned to 20 characters before the semicolon: Bloco gets 15 spaces,
    // Data and Hora 16. The tag line is padded the same way and ends in its own line feed before
    // the line break of the file.
    EXPECT_EQ(Latin1(Conteudo(grade)),
              QStringLiteral("  Descrição TAG: TAG\n\r\n") + QString(15, QLatin1Char(' ')) + QStringLiteral("Bloco;") +
                  QString(16, QLatin1Char(' ')) + QStringLiteral("Data;") + QString(16, QLatin1Char(' ')) +
                  QStringLiteral("Hora;\r\n"));

    // After a report export the seven-column grid: "Exportar" writes the file titles 0 to 3
    // into columns 3 to 6, and the screen titles 0 to 3 stay there.
    Registro(sim, 3, 0, EstampaBcd(0x14, 0x05, 0x24, 0x13, 0x40), 29, 220.0f);
    dialogos_.EsperarMensagem(plataforma::BotaoOk, kConcluida);
    dialogos_.EsperarArquivo(Caminho(QStringLiteral("relatorio.txt")));
    janela_->ButtonExportCSVAndamentoClick();
    ASSERT_EQ(dialogos_.Pendentes(), 0);
    // Star connection: the phase titles; the record number is never written.
    EXPECT_TRUE(Conteudo(Caminho(QStringLiteral("relatorio.txt")))
                    .endsWith("\n\nDATA;HORA;V1;V2;V3;REGISTRO;\r\n14/05/24;13:40:00:00;220,00;221,00;222,00;"
                              "V\xE1lido;\r\n"));
    // Marker texts at index 3 show which title array last filled column 6: the file titles while
    // the file is written, then the screen titles once it is done.
    TitulosArquivo[3] = QStringLiteral("ArquivoQuatro");
    TitulosGrade[3] = QStringLiteral("TelaQuatro");
    dialogos_.EsperarArquivo(grade);
    janela_->ButtonExportarClick();
    ASSERT_EQ(dialogos_.Pendentes(), 0);
    const QString texto = Latin1(Conteudo(grade));
    // Splitting on the full line break puts the tag line at index 0, with its own line feed still
    // attached, the titles at 1 and the first record at 2.
    const QStringList linhas = texto.split(QStringLiteral("\r\n"));
    ASSERT_GE(linhas.size(), 3);
    EXPECT_TRUE(linhas[1].endsWith(QStringLiteral("ArquivoQuatro;"))) << linhas[1].toStdString();
    EXPECT_TRUE(linhas[1].contains(TitulosArquivo[0].rightJustified(20) + QLatin1Char(';')));
    EXPECT_TRUE(linhas[2].contains(QStringLiteral("         13:40:00:00;")));
    EXPECT_EQ(Celula(6, 0), QStringLiteral("TelaQuatro"));
    EXPECT_EQ(Celula(1, 0), QStringLiteral("Data"));

    // Cancel in either dialog: no file, the file titles stay in the title row.
    QFile::remove(grade);
    // An empty path stands for a cancelled file dialog.
    dialogos_.EsperarArquivo(QString());
    janela_->ButtonExportarClick();
    EXPECT_EQ(Celula(6, 0), QStringLiteral("ArquivoQuatro"));
    dialogos_.EsperarArquivo(QString());
    GravaRelatorioAgregacao(janela_, 0);
    ASSERT_EQ(dialogos_.Pendentes(), 0);
    EXPECT_FALSE(QFile::exists(grade));
    // The cancelled report puts REGISTRO back into column 6, over the marker that the cancelled
    // grid export had left there.
    EXPECT_EQ(Linha(0).section(QLatin1Char('|'), 1), QStringLiteral("DATA|HORA|") + TitulosArquivo[0] + QLatin1Char('|') +
                                                         TitulosArquivo[1] + QLatin1Char('|') + TitulosArquivo[2] +
                                                         QStringLiteral("|REGISTRO"));
    EXPECT_FALSE(dialogos_.CursorEsperaLigado());
}

TEST_F(ExportarAgregacao, GravacaoQueFalhaAvisaUmaVez) {
    struct Caso {
        const char* nome;
        bool relatorio;
        MomentoFalhaExportacao momento;
    };
    // Writing and closing are tried apart because buffered data may reach the disk only at the
    // close, so an export that checked the writes alone would miss that failure.
    const Caso casos[] = {
        {"grade, escrita", false, MomentoFalhaExportacao::Escrita},
        {"grade, fechamento", false, MomentoFalhaExportacao::Fechamento},
        {"relatório, escrita", true, MomentoFalhaExportacao::Escrita},
        {"relatório, fechamento", true, MomentoFalhaExportacao::Fechamento},
        {"pasta inexistente", true, MomentoFalhaExportacao::Escrita},
    };
    Periodos(39, 1, 0);
    TStringGrid* g = janela_->StringGrid_MM;
    for (const Caso& c : casos) {
        const bool semPasta = QByteArray(c.nome) == "pasta inexistente";
        const QString caminho = Caminho(semPasta ? QStringLiteral("nada/x.txt") : QStringLiteral("falha.txt"));
        g->SetColCount(7);
        g->SetRowCount(3);
        g->SetCells(1, 1, QStringLiteral("14/05/24"));
        // The missing folder makes the save fail by itself. Arming the simulated failure as well
        // would hide whether that real error is noticed.
        if (!semPasta)
            FalharProximaGravacaoExportacao(c.momento);
        dialogos_.EsperarArquivo(caminho);
        dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Erro de arquivo!"));
        if (c.relatorio)
            GravaRelatorioAgregacao(janela_, 0);
        else
            janela_->ButtonExportarClick();
        ASSERT_EQ(dialogos_.Pendentes(), 0) << c.nome;
        const teste::DialogoMostrado& aviso = dialogos_.Mostrados().back();
        EXPECT_EQ(aviso.titulo, QStringLiteral("Aviso")) << c.nome;
        EXPECT_EQ(aviso.icone, plataforma::Icone::Erro) << c.nome;
        // Exactly one message is allowed, so an error noticed while writing must not be reported
        // again when the file is closed.
        EXPECT_EQ(dialogos_.TextosMensagens().count(QStringLiteral("Erro de arquivo!")), 1) << c.nome;
        // After a failure no partial file may stay behind under the chosen name.
        EXPECT_FALSE(QFile::exists(caminho)) << c.nome;
        EXPECT_FALSE(dialogos_.CursorEsperaLigado()) << c.nome;
        LimparEntreCasos();
    }
}

} // namespace
