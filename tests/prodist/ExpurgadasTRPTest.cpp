// The expurged ten-minute periods and the week collection end to end against the device
// simulator on loopback: the file records of the two-week models, the value blocks of the week
// models, the question before a week-model download, and the week the charts and the report use.
#include "prodist/LeituraProdistTeste.h"

#include "support/AmbienteTeste.h"

#include "aggregation/EstadoAgregacao.h"
#include "aggregation/Expurgo.h"
#include "core/DispositivoAtual.h"
#include "events/RegistrosEventosTeste.h"
#include "massmemory/ValoresMM.h"
#include "platform/Tempo.h"
#include "prodist/ExpurgadasTRP.h"
#include "prodist/GraficoHistograma.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

#include <array>
#include <cstring>
#include <utility>
#include <vector>

namespace {

using namespace teste_prodist;
using teste::Falha;
using teste::Simulador;

// Expected times go through EstampaMM, so the tests compare with a time taken from the same stamp
// bytes instead of a number written by hand.
int64_t Tempo(const Estampa5& e) { return EstampaMM(e.data()).Tempo; }

// The first argument of LerEstampasExpurgadas picks the week: true reads file 65 and uses
// QtdExpurgadasAndamento, false reads file 64 and uses QtdExpurgadasFinalizada. That counter is
// input and output at once: it says how many records to ask for and ends as the number stored.
TEST_F(LeituraProdist, EstampasExpurgadasDosArquivos) {
    // A fixed zone makes the conversion of the stamps independent of the machine that runs the
    // test.
    teste::FusoFixo fuso("UTC0");
    Simulador& sim = Preparar(161, 48);
    // The arguments are BCD in the order second, minute, hour, day, month, year, so the first
    // stamp is 03/06/24 08:10:00. Two are spoiled on purpose: entry 2 has hour 25, and entry 3 has
    // day 0x1A, which is no BCD value.
    const Estampa5 estampas[6] = {Estampa(0x00, 0x10, 0x08, 0x03, 0x06, 0x24), Estampa(0x00, 0x20, 0x08, 0x03, 0x06, 0x24),
                                  Estampa(0x00, 0x30, 0x25, 0x03, 0x06, 0x24), Estampa(0x00, 0x40, 0x08, 0x1A, 0x06, 0x24),
                                  Estampa(0x00, 0x50, 0x08, 0x03, 0x06, 0x24), Estampa(0x00, 0x00, 0x09, 0x03, 0x06, 0x24)};
    // The values tell where a record came from: the first voltage is 220 plus the record number
    // and the second 221 plus the file number, so 285 means file 64 and 286 file 65.
    for (int arquivo : {64, 65})
        for (int k = 0; k < 6; ++k)
            sim.DefinirRegistroInteiro(kUnidade, uint16_t(arquivo), uint16_t(k),
                                       RegistroExpurgada(estampas[k], 220.0f + k, 221.0f + arquivo, 222.5f));
    // A NaN voltage of phase 2 in record 1 of the week in progress.
    QByteArray nan = RegistroExpurgada(estampas[1], 225.0f, 0.0f, 226.0f);
    // The second voltage starts at byte 9, after 5 bytes of stamp and 4 of the first voltage. 00
    // 00 C0 7F is a quiet NaN with the low byte first.
    nan.replace(9, 4, QByteArray::fromHex("0000C07F"));
    sim.DefinirRegistroInteiro(kUnidade, 65, 1, nan);

    // Count 0: nothing is read and the table keeps its entries.
    ExpurgadasTRP[0].DataExpurgada = QStringLiteral("antiga");
    // The entry marked "antiga" above must survive this call, so a count of zero may not clear the
    // table.
    QtdExpurgadasFinalizada = 0;
    EXPECT_EQ(LerEstampasExpurgadas(false, kUnidade), 0);
    EXPECT_TRUE(RegistrosPedidos(sim, 20).empty());
    EXPECT_EQ(ExpurgadasTRP[0].DataExpurgada, QStringLiteral("antiga"));

    // Every record of the week in progress, in order, with its texts, time and voltages.
    QtdExpurgadasAndamento = 6;
    EXPECT_EQ(LerEstampasExpurgadas(true, kUnidade), 6);
    EXPECT_EQ(QtdExpurgadasAndamento, 6);
    // One request per record in rising order: records that are answered are not asked for again.
    EXPECT_EQ(RegistrosPedidos(sim, 20), Sequencia(65, {0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(ExpurgadasTRP[0].DataExpurgada, QStringLiteral("03/06/24"));
    EXPECT_EQ(ExpurgadasTRP[0].HoraExpurgada, QStringLiteral("08:10:00"));
    // A stamp that is no valid time still takes an entry and counts. The text carries the mark: "
    // INVÁLIDO" for hour 25, and "ERRO" as the date for day 0x1A.
    EXPECT_EQ(ExpurgadasTRP[2].HoraExpurgada, QStringLiteral(" INVÁLIDO"));
    EXPECT_EQ(ExpurgadasTRP[3].DataExpurgada, QStringLiteral("ERRO"));
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(ExpurgadasTRP[k].TempoExpurgada, uint32_t(Tempo(estampas[k]))) << k;
        // Record 1 was replaced by the one with the NaN, whose third voltage is 226; a NaN in one
        // phase leaves the others as read.
        EXPECT_FLOAT_EQ(ExpurgadasTRP[k].TensaoExpurgada[2], k == 1 ? 226.0f : 222.5f) << k;
    }
    EXPECT_FLOAT_EQ(ExpurgadasTRP[0].TensaoExpurgada[0], 220.0f);
    EXPECT_FLOAT_EQ(ExpurgadasTRP[0].TensaoExpurgada[1], 286.0f);
    EXPECT_FLOAT_EQ(ExpurgadasTRP[1].TensaoExpurgada[1], 0.0f);   // the NaN

    // Failed records leave no entry: the others move up and the count shrinks with them.
    struct Caso {
        // falhas lists the records that the device refuses, quantidade the count the reading
        // starts from.
        QList<int> falhas;
        int quantidade;
        std::initializer_list<int> pedidos;   // records asked for, in order
        std::initializer_list<int> guardados; // records stored, from entry 0
    };
    // The fourth failure ends the reading, and failures need not be in a row. In the last case 0,
    // 2, 3 and 4 fail while 1 is answered; record 5 is not asked for, and record 1 stays stored.
    // Three failures, as in the first case, let the reading run to its end.
    const Caso casos[] = {
        {{1, 3, 5}, 6, {0, 1, 2, 3, 4, 5}, {0, 2, 4}},
        {{0, 1, 2, 3}, 6, {0, 1, 2, 3}, {}},            // the fourth failure stops the reading
        {{0, 2, 3, 4}, 6, {0, 1, 2, 3, 4}, {1}},
    };
    for (const Caso& c : casos) {
        sim.LimparRequisicoes();
        // Old text in all the entries makes it visible afterwards which ones the reading has
        // written.
        for (TExpurgadaTRP& e : ExpurgadasTRP) e.DataExpurgada = QStringLiteral("antiga");
        sim.DefinirFalhaNosRegistros(Falha::Excecao, 2, 20, 64, c.falhas);
        QtdExpurgadasFinalizada = c.quantidade;
        const int32_t guardados = LerEstampasExpurgadas(false, kUnidade);
        sim.LimparFalha();
        EXPECT_EQ(guardados, int32_t(c.guardados.size()));
        EXPECT_EQ(QtdExpurgadasFinalizada, int32_t(c.guardados.size()));
        std::vector<std::pair<int, int>> pedidos;
        // A refused record may be asked for several times in a row. Just neighbouring repeats are
        // folded, so going back to an earlier record would still show up in the list.
        for (const auto& p : RegistrosPedidos(sim, 20))
            if (pedidos.empty() || pedidos.back() != p) pedidos.push_back(p);   // attempts of one record
        EXPECT_EQ(pedidos, Sequencia(64, c.pedidos));
        int k = 0;
        for (int r : c.guardados) {
            // k counts table entries and r device records. With 1, 3 and 5 refused, entries 0, 1
            // and 2 hold records 0, 2 and 4.
            EXPECT_EQ(ExpurgadasTRP[k].TempoExpurgada, uint32_t(Tempo(estampas[r])));
            EXPECT_FLOAT_EQ(ExpurgadasTRP[k].TensaoExpurgada[0], 220.0f + r);
            ++k;
        }
        // k now equals the number stored, so this is the first entry behind them: it must still
        // hold the old text.
        EXPECT_EQ(ExpurgadasTRP[k].DataExpurgada, QStringLiteral("antiga"));
    }

    // A count beyond the table is cut to it, with a warning.
    sim.LimparRequisicoes();
    // The message is queued first because the warning appears during the call that reads the
    // records.
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("300 períodos expurgados"));
    QtdExpurgadasAndamento = 300;
    EXPECT_EQ(LerEstampasExpurgadas(true, kUnidade), kMaxExpurgadasTRP);
    ASSERT_FALSE(dialogos_.Mostrados().isEmpty());
    EXPECT_EQ(dialogos_.Mostrados().back().titulo, QStringLiteral("Aviso"));
    const auto pedidos = RegistrosPedidos(sim, 20);
    ASSERT_EQ(pedidos.size(), size_t(kMaxExpurgadasTRP));
    // Records count from 0, so the last one asked for is one below the size of the table.
    EXPECT_EQ(pedidos.back(), std::make_pair(65, kMaxExpurgadasTRP - 1));
    EXPECT_EQ(QtdExpurgadasAndamento, kMaxExpurgadasTRP);
}

// LerBlocosExpurgadas takes the slot and the count as arguments, unlike the reader of the file
// records, and its bool result tells whether the reading may be used. The counter of the chosen
// week is output here.
TEST_F(LeituraProdist, BlocosExpurgados) {
    teste::FusoFixo fuso("UTC0");
    Simulador& sim = Preparar(161, 50);
    // The minutes run 30, 10, 20, 40, 50, so blocks stored in the order of arrival would be out of
    // time order.
    const Estampa5 estampas[5] = {Estampa(0x00, 0x30, 0x10, 0x04, 0x06, 0x24), Estampa(0x00, 0x10, 0x10, 0x04, 0x06, 0x24),
                                  Estampa(0x00, 0x20, 0x10, 0x04, 0x06, 0x24), Estampa(0x00, 0x40, 0x10, 0x04, 0x06, 0x24),
                                  Estampa(0x00, 0x50, 0x10, 0x04, 0x06, 0x24)};
    // Nine different values for one block: three TRPs, three minimums, three maximums. Block 2
    // gives 220 to 222, 215 to 217 and 225 to 227, so a mix-up of group or phase shows.
    const auto Valores = [](int k) {
        const float b = 200.0f + 10.0f * float(k);
        return std::array<float, 9>{b, b + 1, b + 2, b - 5, b - 4, b - 3, b + 5, b + 6, b + 7};
    };
    constexpr uint8_t kSemana = 3;
    for (int k = 0; k < 5; ++k)
        sim.DefinirBlocoInteiro(kUnidade, 7, kSemana, uint16_t(k), BlocoExpurgada(estampas[k], Valores(k)));
    // A 3-byte value 7F C0 FF is no number: the minimum of phase 2 of block 2.
    QByteArray nan = BlocoExpurgada(estampas[2], Valores(2));
    // Values here take 3 bytes. After 5 bytes of stamp and four values, 5 + 4 x 3 = 17 is the
    // start of the fifth value, the minimum of phase 2.
    nan.replace(17, 3, QByteArray::fromHex("7FC0FF"));
    sim.DefinirBlocoInteiro(kUnidade, 7, kSemana, 2, nan);

    // Delivered out of time order (10:30, 10:10, 10:20): whole entries sorted by time.
    EXPECT_TRUE(LerBlocosExpurgadas(true, kUnidade, kSemana, 3));
    EXPECT_EQ(QtdExpurgadasAndamento, 3);
    QList<QByteArray> quadros;
    // Keeps the frames of function 0x64 alone, so other traffic with the device does not disturb
    // the count.
    for (const auto& r : sim.Requisicoes())
        if (r.funcao == 0x64) quadros.append(r.bytes);
    ASSERT_EQ(quadros.size(), qsizetype(3));
    // Reference 7, the week's slot, block k, the stamp first, 60 values.
    EXPECT_EQ(quadros[1].mid(8), QByteArray::fromHex("07 07 03 0001 00 003C"));
    // Entry i must come from block ordem[i]: 10:10 is block 1, 10:20 block 2 and 10:30 block 0.
    const int ordem[3] = {1, 2, 0};
    for (int i = 0; i < 3; ++i) {
        const TExpurgadaTRP& e = ExpurgadasTRP[i];
        const int k = ordem[i];
        const auto v = Valores(k);
        EXPECT_EQ(e.TempoExpurgada, uint32_t(Tempo(estampas[k]))) << i;
        EXPECT_EQ(e.HoraExpurgada, EstampaMM(estampas[k].data()).Hora) << i;
        EXPECT_EQ(e.DataExpurgada, QStringLiteral("04/06/24")) << i;
        for (int f = 0; f < 3; ++f) {
            EXPECT_FLOAT_EQ(e.TensaoExpurgada[f], v[size_t(f)]) << i;
            // The value that is no number is stored as 0. It moved with its block to entry 1,
            // which shows that the sort carries whole entries and not just the times.
            EXPECT_FLOAT_EQ(e.MinimoExpurgada[f], k == 2 && f == 1 ? 0.0f : v[size_t(3 + f)]) << i;
            EXPECT_FLOAT_EQ(e.MaximoExpurgada[f], v[size_t(6 + f)]) << i;
        }
    }

    struct Caso {
        QList<int> falhas;
        int quantidade;
        // True as long as fewer than four blocks have failed, even when some are missing from the
        // table.
        bool resultado;
        std::initializer_list<int> pedidos;
        std::initializer_list<int> guardados;   // blocks stored, from entry 0
    };
    // The stored blocks are listed in time order: with block 1 refused, block 2 (10:20) comes
    // before block 0 (10:30). Four failures give false whether or not a block is left, while three
    // out of five still leave a usable result with blocks 1 and 3.
    const Caso casos[] = {
        {{1}, 3, true, {0, 1, 2}, {2, 0}},                   // the middle block leaves no entry
        {{0, 1, 2, 3}, 5, false, {0, 1, 2, 3}, {}},           // the fifth is not read
        {{0, 1, 2, 3}, 4, false, {0, 1, 2, 3}, {}},           // four out of four fail too
        {{0, 2, 4}, 5, true, {0, 1, 2, 3, 4}, {1, 3}},
    };
    for (const Caso& c : casos) {
        sim.LimparRequisicoes();
        sim.DefinirFalhaNosRegistros(Falha::Excecao, 2, 0x64, kSemana, c.falhas);
        // A number that no case expects, so the counter must have been set by the call, also when
        // the reading fails.
        QtdExpurgadasFinalizada = 99;
        EXPECT_EQ(LerBlocosExpurgadas(false, kUnidade, kSemana, c.quantidade), c.resultado);
        sim.LimparFalha();
        EXPECT_EQ(QtdExpurgadasFinalizada, int32_t(c.guardados.size()));
        std::vector<std::pair<int, int>> lidos;
        // Folds the repeated attempts at one block, so that the order of the blocks can be
        // compared by itself.
        for (const auto& p : RegistrosPedidos(sim, 0x64))
            if (lidos.empty() || lidos.back() != p) lidos.push_back(p);
        EXPECT_EQ(lidos, Sequencia(kSemana, c.pedidos));
        int i = 0;
        for (int k : c.guardados) {
            EXPECT_EQ(ExpurgadasTRP[i].TempoExpurgada, uint32_t(Tempo(estampas[k])));
            EXPECT_FLOAT_EQ(ExpurgadasTRP[i].TensaoExpurgada[0], Valores(k)[0]);
            ++i;
        }
    }
}

TEST_F(LeituraProdist, PerguntaDasExpurgadas) {
    // Pauses of 2000 ms seen, each with the number of blocks read before it.
    std::vector<int> pausas;
    // The observer is installed once for all the cases and counts in the simulator of the current
    // one through this pointer. It is null until the first case is prepared, hence the check in
    // the observer.
    Simulador* atual = nullptr;
    plataforma::ObservarPausas([&](int ms) {
        if (ms == 2000 && atual) pausas.push_back(Pedidos(*atual, 0x64));
    });
    const QString pergunta = QStringLiteral("Deseja Incluir Leitura das TRPs Expurgadas?");
    // One situation ahead of a download and what must follow. modo 1 concerns the finished week
    // chosen in selecionada, which counts from 1 with 0 for none; modo 0 concerns the week in
    // progress. semana is the slot counted from 0, so a selected week 2 is slot 1.
    struct Caso {
        const char* nome;
        int versao;
        bool suporta;
        int modo;
        uint8_t selecionada;
        int finalizadas;
        int contador;            // the counter of the week concerned
        int semana;              // its slot index
        int resposta;            // 0: no question expected
        bool falhaContadores;
        bool resultado;
        int blocos;              // 0x64 reads expected
    };
    // In progress, the slot is the number of finished weeks, held at the last slot: 4 finished on
    // the four-week model give slot 3, 8 on the eight-week model slot 7, and 5 there slot 5.
    // blocos is twice the counter, because an accepted reading is done two times.
    const Caso casos[] = {
        {"sem expurgo", 50, false, 1, 2, 3, 3, 1, 0, false, false, 0},
        {"modelo de duas semanas", 48, true, 1, 2, 3, 3, 1, 0, false, false, 0},
        {"contador zero", 50, true, 1, 2, 3, 0, 1, 0, false, false, 0},
        {"nenhuma semana marcada", 50, true, 1, 0, 3, 3, 0, 0, false, false, 0},
        {"três e Sim", 50, true, 1, 2, 3, 3, 1, plataforma::BotaoSim, false, true, 6},
        {"três e Não", 50, true, 1, 2, 3, 3, 1, plataforma::BotaoNao, false, false, 0},
        {"andamento, quatro semanas, 4 finalizadas", 51, true, 0, 0, 4, 2, 3, plataforma::BotaoSim, false, true, 4},
        {"andamento, oito semanas, 8 finalizadas", 50, true, 0, 0, 8, 1, 7, plataforma::BotaoSim, false, true, 2},
        {"andamento, oito semanas, 5 finalizadas", 50, true, 0, 0, 5, 2, 5, plataforma::BotaoNao, false, false, 0},
        {"falha nos contadores", 50, true, 1, 2, 3, 3, 1, 0, true, false, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Simulador& sim = Preparar(161, c.versao);
        atual = &sim;
        pausas.clear();
        // 0xEF00 has the other bits of the high byte set and just 0x1000 clear, so the answer has
        // to depend on that one bit.
        sim.DefinirHolding(kUnidade, 40007, c.suporta ? 0x1000 : 0xEF00);
        // The other seven slots hold 9; a counter taken from the wrong slot would show up as 9.
        for (int s = 0; s < 8; ++s) sim.DefinirInput(kUnidade, 32901 + s, uint16_t(s == c.semana ? c.contador : 9));
        SemanaSelecionada = c.selecionada;
        EstadoMemoriaAgregacao.SemanasFinalizadas = c.finalizadas;
        // The counter that belongs to the mode. It starts at 77, and the flag below starts as
        // true, so values left over from before cannot pass for a result.
        int32_t& daSemana = c.modo == 1 ? QtdExpurgadasFinalizada : QtdExpurgadasAndamento;
        daSemana = 77;
        IncluirExpurgadasTRP = true;
        if (c.falhaContadores) {
            // Refuses the read of the counters, function 4 at 32901, and queues the answer to the
            // message that follows from it.
            sim.DefinirFalhaNoEndereco(Falha::Excecao, 2, -1, 4, 32901);
            dialogos_.EsperarMensagem(plataforma::BotaoOk,
                                      QStringLiteral("Falha de comunicação, impossível ler os registros!"));
        }
        if (c.resposta) dialogos_.EsperarMensagem(c.resposta, pergunta);
        EXPECT_EQ(PerguntarIncluirExpurgadas(janela_, c.modo), c.resultado);
        EXPECT_EQ(IncluirExpurgadasTRP, c.resultado);
        // Nothing may be left in the queue: each dialog that was expected has really appeared.
        EXPECT_EQ(dialogos_.Pendentes(), 0);
        // The two-week model is turned away before any support register is read, and the line
        // below shows the next step of the order: the counters are read once the support bit is
        // found.
        EXPECT_EQ(Leu(sim, 3, 40007), c.versao != 48);
        EXPECT_EQ(Leu(sim, 4, 32901), c.suporta && c.versao != 48);
        EXPECT_EQ(Pedidos(sim, 0x64), c.blocos);
        if (c.falhaContadores) {
            ASSERT_FALSE(dialogos_.Mostrados().isEmpty());
            EXPECT_EQ(dialogos_.Mostrados().back().titulo, QStringLiteral("Atenção"));
            EXPECT_EQ(dialogos_.Mostrados().back().icone, plataforma::Icone::Erro);
            // A failed read leaves zero and not the old 77, so no stale count is carried into the
            // download.
            EXPECT_EQ(daSemana, 0);
        }
        if (c.resposta) {
            EXPECT_EQ(dialogos_.Mostrados().back().icone, plataforma::Icone::Pergunta);
            // Under Yes and No alike, the counter of the week ends with the number the device
            // gave.
            EXPECT_EQ(daSemana, c.contador);
        }
        if (c.blocos) {
            // Read twice, each reading after its pause, from the week's slot.
            EXPECT_EQ(pausas, (std::vector<int>{0, c.blocos / 2}));
            for (const auto& p : RegistrosPedidos(sim, 0x64)) EXPECT_EQ(p.first, c.semana);
        } else {
            // Without a reading there must be no wait either, not even after the operator has said
            // No.
            EXPECT_TRUE(pausas.empty());
        }
        // The fault is lifted and the dialog record emptied before the socket closes, so the next
        // case starts with neither.
        sim.LimparFalha();
        dialogos_.Limpar();
        LimparEntreCasos({}, kFecharSocket | kEsvaziarCadastro);
    }

    // A counter beyond the table: the warning, then the question for 240 periods.
    Simulador& sim = Preparar(161, 50);
    // The observer has to count in the newly prepared simulator, as the one of the last case is no
    // longer current.
    atual = &sim;
    sim.DefinirHolding(kUnidade, 40007, 0x1000);
    // Register 32902 is slot 1, the counter of the week 2 selected below; 300 is more than the
    // table holds.
    sim.DefinirInput(kUnidade, 32902, 300);
    SemanaSelecionada = 2;
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("300 períodos expurgados"));
    dialogos_.EsperarMensagem(plataforma::BotaoNao, pergunta);
    EXPECT_FALSE(PerguntarIncluirExpurgadas(janela_, 1));
    // The count stays cut to the size of the table even though the answer was No.
    EXPECT_EQ(QtdExpurgadasFinalizada, kMaxExpurgadasTRP);
    EXPECT_EQ(dialogos_.Pendentes(), 0);
    dialogos_.Limpar();

    // Blocks that keep failing: nothing to merge and no second reading.
    sim.DefinirInput(kUnidade, 32902, 5);
    // Four of the five blocks are refused, which is enough to end the reading. The operator says
    // Yes, but the function still returns false and the flag goes back to false, so the download
    // goes on without expurged readings.
    sim.DefinirFalhaNosRegistros(Falha::Excecao, 2, 0x64, 1, {0, 1, 2, 3});
    dialogos_.EsperarMensagem(plataforma::BotaoSim, pergunta);
    pausas.clear();
    EXPECT_FALSE(PerguntarIncluirExpurgadas(janela_, 1));
    EXPECT_FALSE(IncluirExpurgadasTRP);
    EXPECT_EQ(QtdExpurgadasFinalizada, 0);
    // One pause means one pass: the second reading is not started after the first has failed.
    EXPECT_EQ(pausas.size(), size_t(1));
    // The observer holds references to local variables of this test, so it is removed before they
    // go out of scope.
    plataforma::ObservarPausas({});
}

TEST_F(LeituraProdist, SuporteAoExpurgo) {
    struct Caso {
        uint16_t registro;
        bool falha;
        bool suporta;
    };
    // Just bit 0x1000 counts. 0x0010 is the same value with its bytes swapped and must not pass,
    // and 0xFFFF has the bit set but its read is refused, which counts as no support.
    const Caso casos[] = {{0x1000, false, true}, {0xEF00, false, false}, {0x0010, false, false}, {0xFFFF, true, false}};
    Simulador& sim = Preparar(161, 20);
    for (const Caso& c : casos) {
        sim.DefinirHolding(kUnidade, 40007, c.registro);
        if (c.falha) sim.DefinirFalhaNoEndereco(Falha::Excecao, 2, -1, 3, 40007);
        EXPECT_EQ(SuportaExpurgo(), c.suporta) << std::hex << c.registro;
        // Without this a refusal from one case would also hit the next one.
        sim.LimparFalha();
    }
}

// The seven registers of a week area: start stamp, a spare byte, end stamp, a spare byte.
QByteArray AreaSemana(uint8_t dia) {
    // The argument fills the sixth byte of the start stamp, and the argument plus one that of the
    // end. For 0x11 the 14 bytes are 01 06 24 08 00 11 55 07 06 24 23 59 12 66. The spare bytes 55
    // and 66 would be noticed if they were copied along with the stamps.
    return QByteArray::fromHex("0106240800") + QByteArray(1, char(dia)) + QByteArray(1, '\x55') +
           QByteArray::fromHex("0706242359") + QByteArray(1, char(dia + 1)) + QByteArray(1, '\x66');
}
// What the program should keep of an area: bytes 0 to 5 and 7 to 12, joined into twelve. The spare
// bytes 6 and 13 are left out.
std::array<uint8_t, 12> EstampasDaArea(uint8_t dia) {
    const QByteArray a = AreaSemana(dia);
    std::array<uint8_t, 12> e{};
    for (int i = 0; i < 6; ++i) {
        e[size_t(i)] = uint8_t(a.at(i));
        e[size_t(6 + i)] = uint8_t(a.at(7 + i));
    }
    return e;
}
// A copy by value lets googletest compare and print all twelve bytes at once. The pointer must
// lead to at least twelve bytes.
std::array<uint8_t, 12> Copia(const uint8_t* p) {
    std::array<uint8_t, 12> e{};
    std::memcpy(e.data(), p, 12);
    return e;
}

TEST_F(LeituraProdist, ColetaDaSemana) {
    // Old contents of all nines, unlike any area and unlike zeros, so that kept, cleared and newly
    // read stamps can be told apart.
    const std::array<uint8_t, 12> antigas{9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9};
    struct Caso {
        const char* nome;
        int versao;
        bool finalizada;
        uint8_t selecionada;
        int finalizadas;
        int semana;        // week collected; 0: none
    };
    // A finished week is the selected one, provided the model has it: week 6 on the four-week
    // model collects nothing. The week in progress is the number finished plus one, held at the
    // last slot, so 3 and 4 finished both give week 4, while 5 is out of range there and collects
    // nothing.
    const Caso casos[] = {
        {"nenhuma semana marcada", 50, true, 0, 3, 0},
        {"semana 6 marcada", 50, true, 6, 7, 6},
        {"semana 6 num modelo de quatro", 51, true, 6, 2, 0},
        {"quatro semanas, 4 finalizadas", 51, false, 0, 4, 4},
        {"quatro semanas, 3 finalizadas", 51, false, 0, 3, 4},
        {"quatro semanas, 5 finalizadas", 51, false, 0, 5, 0},
        {"oito semanas, 8 finalizadas", 50, false, 0, 8, 8},
        {"oito semanas, nenhuma finalizada", 50, false, 0, 0, 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Simulador& sim = Preparar(161, c.versao);
        // The areas lie 20 registers apart: week 1 at 30601, week 6 at 30701. The sixth byte is
        // 0x10 plus the week, so the stamps tell which area was read.
        for (int k = 1; k <= 8; ++k) sim.DefinirInputBytes(kUnidade, 30601 + 20 * (k - 1), AreaSemana(uint8_t(0x10 + k)));
        // Every field gets a text naming its week and phase, such as "DRC 6.2", so a copy from
        // another group or phase is seen.
        for (int k = 0; k < 8; ++k) {
            TFormLeituraProdist::GrupoSemana& g = janela_->Semana[k];
            g.Qtd->setText(QString::number(1000 + k));
            g.DRPTotal->setText(QStringLiteral("DRP %1").arg(k + 1));
            for (int f = 0; f < 3; ++f) {
                g.DRP[f]->setText(QStringLiteral("DRP %1.%2").arg(k + 1).arg(f + 1));
                g.DRC[f]->setText(QStringLiteral("DRC %1.%2").arg(k + 1).arg(f + 1));
            }
            g.DRCTotal->setText(QStringLiteral("DRC %1").arg(k + 1));
        }
        std::memcpy(Estampas1008, antigas.data(), 12);
        std::memcpy(EstampasAndamento, antigas.data(), 12);
        SemanaTitulo = QStringLiteral("antigo");
        SemanaSelecionada = c.selecionada;
        EstadoMemoriaAgregacao.SemanasFinalizadas = c.finalizadas;
        // Drops the requests made while the window was prepared; the counts below are for the
        // collection alone.
        sim.LimparRequisicoes();
        ColetarSemanaProdist(janela_, c.finalizada);
        if (c.semana == 0) {
            // With no week to collect, the device is left alone and both the title and the stamps
            // keep their old contents.
            EXPECT_EQ(sim.QuantidadeRequisicoes(), 0);
            EXPECT_EQ(SemanaTitulo, QStringLiteral("antigo"));
            EXPECT_EQ(Copia(Estampas1008), antigas);
        } else {
            const int k = c.semana - 1;
            ASSERT_EQ(sim.QuantidadeRequisicoes(), 1);
            // One request must cover exactly the seven registers of the area: the first and the
            // last were read, the eighth was not.
            EXPECT_TRUE(Leu(sim, 4, 30601 + 20 * k));
            EXPECT_TRUE(Leu(sim, 4, 30607 + 20 * k));
            EXPECT_FALSE(Leu(sim, 4, 30608 + 20 * k));
            EXPECT_EQ(SemanaTitulo, janela_->Semana[k].Grupo->title());
            EXPECT_EQ(SemanaQtdLeituras, QString::number(1000 + k));
            const QString s = QString::number(k + 1);
            EXPECT_EQ(SemanaDRP, QStringLiteral("DRP ") + s);
            EXPECT_EQ(SemanaDRC, QStringLiteral("DRC ") + s);
            const QString* fases[6] = {&SemanaDRP_U1, &SemanaDRP_U2, &SemanaDRP_U3,
                                       &SemanaDRC_U1, &SemanaDRC_U2, &SemanaDRC_U3};
            // f runs over both groups: 0 to 2 are DRP and 3 to 5 DRC, with f % 3 + 1 as the phase.
            // For week 6, f = 4 expects "DRC 6.2".
            for (int f = 0; f < 6; ++f) {
                EXPECT_EQ(*fases[f], QStringLiteral("%1 %2.%3").arg(QLatin1String(f < 3 ? "DRP" : "DRC"), s).arg(f % 3 + 1));
            }
            const auto esperadas = EstampasDaArea(uint8_t(0x10 + c.semana));
            // A finished week fills its pair; the week in progress fills its own and clears the other.
            const std::array<uint8_t, 12> zeros{};
            EXPECT_EQ(Copia(Estampas1008), c.finalizada ? esperadas : zeros);
            EXPECT_EQ(Copia(EstampasAndamento), c.finalizada ? antigas : esperadas);
        }
        LimparEntreCasos({}, kFecharSocket | kEsvaziarCadastro);
    }

    // A failed stamp read on the week layout: the texts are copied, the stamps kept.
    Simulador& sim8 = Preparar(161, 50);
    // Index 1 is week 2, whose stamps are at 30621, the address refused below.
    janela_->Semana[1].Qtd->setText(QStringLiteral("512"));
    std::memcpy(Estampas1008, antigas.data(), 12);
    sim8.DefinirFalhaNoEndereco(Falha::Excecao, 2, -1, 4, 30621);
    SemanaSelecionada = 2;
    ColetarSemanaProdist(janela_, true);
    EXPECT_EQ(SemanaQtdLeituras, QStringLiteral("512"));
    // Texts and stamps are independent: the refused read does not undo the copied texts, and it
    // does not clear the stamps either.
    EXPECT_EQ(Copia(Estampas1008), antigas);
    sim8.LimparFalha();
    LimparEntreCasos({}, kFecharSocket | kEsvaziarCadastro);

    // Two-week layout, either mode: a failed read at 31601 still lets 30601 be read; no text.
    for (bool finalizada : {true, false}) {
        // This layout has two fixed areas: 30601 fills Estampas1008 and 31601 fills
        // EstampasAndamento. Both are read in either mode, so the argument makes no difference to
        // the result.
        Simulador& sim = Preparar(161, 48);
        sim.DefinirInputBytes(kUnidade, 30601, AreaSemana(0x21));
        sim.DefinirInputBytes(kUnidade, 31601, AreaSemana(0x22));
        std::memcpy(Estampas1008, antigas.data(), 12);
        std::memcpy(EstampasAndamento, antigas.data(), 12);
        SemanaTitulo = QStringLiteral("antigo");
        ColetarSemanaProdist(janela_, finalizada);
        EXPECT_EQ(Copia(EstampasAndamento), EstampasDaArea(0x22));
        EXPECT_EQ(Copia(Estampas1008), EstampasDaArea(0x21));
        // The first collection has just filled both pairs; they go back to the old bytes so that
        // the next one shows which pair it writes.
        std::memcpy(Estampas1008, antigas.data(), 12);
        std::memcpy(EstampasAndamento, antigas.data(), 12);
        sim.DefinirFalhaNoEndereco(Falha::Excecao, 2, -1, 4, 31601);
        ColetarSemanaProdist(janela_, finalizada);
        sim.LimparFalha();
        // The pair of the refused area keeps its old bytes while the other is filled: one failure
        // does not stop the second read.
        EXPECT_EQ(Copia(EstampasAndamento), antigas);
        EXPECT_EQ(Copia(Estampas1008), EstampasDaArea(0x21));
        EXPECT_EQ(SemanaTitulo, QStringLiteral("antigo"));
        LimparEntreCasos({}, kFecharSocket | kEsvaziarCadastro);
    }

    // The chart button collects the week of the last TRP button before it opens its window.
    Simulador& sim = Preparar(161, 48);
    sim.DefinirInputBytes(kUnidade, 30601, AreaSemana(0x23));
    // Stands for a last TRP button of the 1008 kind; the chart button takes its week from this.
    ModoTRP1008 = true;
    TFormGraficoHistograma histograma;
    histograma.setObjectName(QStringLiteral("FormGraficoHistograma"));
    // The global points to a local window, so it is set back to null after the click, before that
    // window is destroyed.
    FormGraficoHistograma = &histograma;
    // The callback runs while the window is open as a modal dialog, so the check inside it proves
    // that the stamps were there first. Checking after the click could not show that order.
    dialogos_.EsperarModal([](QDialog*) {
        // The week is collected before the window opens.
        EXPECT_EQ(Copia(Estampas1008), EstampasDaArea(0x23));
        return 0;
    });
    janela_->ButtonGerarHistograma->click();
    FormGraficoHistograma = nullptr;
    ASSERT_FALSE(dialogos_.Mostrados().isEmpty());
    // The object name given above is the text recorded for the dialog, which proves that this
    // window was the one opened.
    EXPECT_EQ(dialogos_.Mostrados().back().texto, QStringLiteral("FormGraficoHistograma"));
}

} // namespace
