// The aggregation status readers, the week boxes, the expurged counters, the configuration
// check and the cell writers, end to end against the device simulator on loopback.
#include "aggregation/JanelaAgregacaoTeste.h"

#include "aggregation/EstadoAgregacao.h"
#include "aggregation/StatusAgregacao.h"
#include "core/DispositivoAtual.h"
#include "platform/Grade.h"
#include "support/AmbienteTeste.h"

#include <QLocale>
#include <cstring>

namespace {

using namespace teste_agregacao;
using teste::Falha;

// The record as bytes, to see that a failed read changed none of it.
std::vector<QString> Instantaneo() {
    // Numbers become text so that fields of different integer types fit in one list, which
    // compares with a single ==. PosicaoSemana, SemanasSelecionadas and the two Expurgadas counts
    // are not in the list, so a comparison says nothing about them.
    const TEstadoMemoriaAgregacao& e = EstadoMemoriaAgregacao;
    std::vector<QString> v = {QString::number(e.NumGrandezas), QString::number(e.RegistrosAndamento),
                              QString::number(e.RegistrosFinalizados), QString::number(e.ArquivoPeriodo1),
                              QString::number(e.ArquivoPeriodo2), QString::number(e.TamanhoBloco),
                              QString::number(e.SemanasFinalizadas), QString::number(e.RegistrosSemanaAndamento),
                              QString::number(e.IndiceRegistro)};
    // The nine single fields come first, so TabelaStatus[i] sits at index 9 + i when a comparison
    // fails.
    for (int32_t t : e.TabelaStatus) v.push_back(QString::number(t));
    for (int32_t a : e.ArquivoSemana) v.push_back(QString::number(a));
    return v;
}

TEST_F(JanelaAgregacao, StatusDosPeriodos) {
    Simulador& sim = Preparar(5);
    struct Caso {
        int16_t grandezas;
        int tamanho;
    };
    // The sizes fit 3 plus one and a half per quantity, rounded up: 50 gives 3 + 75 = 78, and the
    // odd count 1 gives 4.5, taken as 5.
    for (const Caso c : {Caso{0, 3}, Caso{1, 5}, Caso{50, 78}}) {
        // The values tell signed from unsigned reads: -2 has to survive as a word, while 0xF1 has
        // to come back as 241 and not -15.
        DefinirStatusPeriodos(sim, c.grandezas, -2, 1008, 0x0B, 0xF1);
        // A nonzero index beforehand makes the zero expected below prove that a successful read
        // resets it.
        EstadoMemoriaAgregacao.IndiceRegistro = 9;
        ASSERT_TRUE(LerStatusAgregacao(janela_)) << c.grandezas;
        const TEstadoMemoriaAgregacao& e = EstadoMemoriaAgregacao;
        EXPECT_EQ(e.NumGrandezas, c.grandezas);
        EXPECT_EQ(e.TamanhoBloco, c.tamanho) << c.grandezas;
        EXPECT_EQ(e.RegistrosAndamento, -2);   // words are signed
        EXPECT_EQ(e.RegistrosFinalizados, 1008);
        EXPECT_EQ(e.ArquivoPeriodo1, 0x0B);
        EXPECT_EQ(e.ArquivoPeriodo2, 0xF1);    // bytes are not
        EXPECT_EQ(e.TabelaStatus[0], 100);
        EXPECT_EQ(e.TabelaStatus[18], 118);
        EXPECT_EQ(e.TabelaStatus[19], 0);
        EXPECT_EQ(e.IndiceRegistro, 0);
    }
    // Calling back() on an empty list is undefined, so the test stops here if nothing was
    // requested.
    ASSERT_FALSE(sim.Requisicoes().isEmpty());
    // Input registers are numbered from 30001 but addressed from 0 in the request, so 33931
    // travels as 3930. The 23 registers match three signed words, one word for the two file bytes
    // and 19 table counts.
    EXPECT_EQ(sim.Requisicoes().back().endereco, 33931 - 30001);
    EXPECT_EQ(sim.Requisicoes().back().quantidade, 23);

    // A failed read changes nothing.
    const auto antes = Instantaneo();
    sim.DefinirFalhaNoEndereco(Falha::Excecao, 2, -1, 4, 33931);
    EXPECT_FALSE(LerStatusAgregacao(janela_));
    EXPECT_EQ(Instantaneo(), antes);
}

TEST_F(JanelaAgregacao, StatusDasSemanasEAsCaixas) {
    struct Caso {
        int versao, semanas, registros;
    };
    // The register totals add up as three words, two weeks' file bytes per word, and the counts: 3
    // + 4 + 56 = 63 for eight weeks, 3 + 2 + 60 = 65 for four.
    for (const Caso c : {Caso{50, 8, 63}, Caso{51, 4, 65}}) {
        Simulador& sim = Preparar(c.versao);
        DefinirStatusSemanas(sim, c.semanas, 50, 3, 77);
        // A marker in the last table slot, set before the read, shows whether the read reaches
        // that far.
        EstadoMemoriaAgregacao.TabelaStatus[59] = -7;
        // This box ends up disabled because three weeks are finished, which shows that a read
        // changes the enabling and leaves the ticks alone.
        janela_->CheckBoxSemana[4]->setChecked(true);
        ASSERT_TRUE(LerStatusAgregacao(janela_)) << c.versao;
        const TEstadoMemoriaAgregacao& e = EstadoMemoriaAgregacao;
        EXPECT_EQ(sim.Requisicoes().back().endereco, 33915 - 30001);
        EXPECT_EQ(sim.Requisicoes().back().quantidade, c.registros);
        EXPECT_EQ(e.NumGrandezas, 50);
        EXPECT_EQ(e.TamanhoBloco, 78);
        EXPECT_EQ(e.SemanasFinalizadas, 3);
        EXPECT_EQ(e.RegistrosSemanaAndamento, 77);
        for (int s = 0; s < c.semanas; ++s) EXPECT_EQ(e.ArquivoSemana[s], 20 + s) << s;
        EXPECT_EQ(e.TabelaStatus[0], 200);
        EXPECT_EQ(e.TabelaStatus[55], 255);
        // Eight weeks carry 56 counts; the rest of the table keeps what it held.
        EXPECT_EQ(e.TabelaStatus[59], c.semanas == 8 ? -7 : 259);
        EXPECT_EQ(Habilitadas(janela_->CheckBoxSemana), QStringLiteral("11100000"));
        EXPECT_EQ(Marcadas(janela_->CheckBoxSemana), QStringLiteral("00001000"));   // the tick on 5 stays

        // Counts outside 1 to 8 enable no box at all; 9 is not cut down to 8. The -1 is stored as
        // 65535 and read back as a signed word.
        for (int16_t n : {0, 9, -1}) {
            sim.DefinirInput(kUnidade, 33916, uint16_t(n));
            ASSERT_TRUE(LerStatusAgregacao(janela_));
            EXPECT_EQ(Habilitadas(janela_->CheckBoxSemana), QStringLiteral("00000000")) << n;
        }
        // The upper limit enables all eight boxes even on 51, which has four weeks, so the
        // enabling follows the count in 33916 and not the sub-model. It also gives the failure
        // check below a state that would visibly change.
        sim.DefinirInput(kUnidade, 33916, 8);
        ASSERT_TRUE(LerStatusAgregacao(janela_));
        EXPECT_EQ(Habilitadas(janela_->CheckBoxSemana), QStringLiteral("11111111"));

        // A failed read changes neither the record nor the boxes.
        const auto antes = Instantaneo();
        // Were the failed read applied, the boxes would drop to 11000000. The same 2 is what the
        // utility-file window shows once the fault is cleared.
        sim.DefinirInput(kUnidade, 33916, 2);
        sim.DefinirFalhaNoEndereco(Falha::Excecao, 2, -1, 4, 33915);
        EXPECT_FALSE(LerStatusAgregacao(janela_));
        EXPECT_EQ(Instantaneo(), antes);
        EXPECT_EQ(Habilitadas(janela_->CheckBoxSemana), QStringLiteral("11111111"));
        sim.LimparFalha();

        // While the utility-file window is in charge, its boxes follow instead.
        ConcessionariaAtiva = 1;
        ASSERT_TRUE(LerStatusAgregacao(janela_));
        EXPECT_EQ(Habilitadas(concessionaria_->CheckBoxSemana), QStringLiteral("11000000"));
        EXPECT_EQ(Habilitadas(janela_->CheckBoxSemana), QStringLiteral("11111111"));
        // The flag is global, so it must go back to 0 before the next sub-model, whose checks look
        // at this window's own boxes.
        ConcessionariaAtiva = 0;
        janela_->CheckBoxSemana[4]->setChecked(false);
        LimparEntreCasos({}, kFecharSocket | kEsvaziarCadastro);
    }
}

TEST_F(JanelaAgregacao, LerTodosMarcaSoAsHabilitadas) {
    HabilitarSemanasAgregacao(janela_, 3);
    // Box 7 is ticked while disabled; both passes of the handler have to skip it, neither clearing
    // it nor counting on it being clear.
    janela_->CheckBoxSemana[6]->setChecked(true);
    janela_->CheckBoxAllSemanas->setChecked(true);
    // In Qt setChecked does not emit clicked, so the handler is called by hand here; click()
    // further down toggles the box and emits the signal.
    janela_->CheckBoxAllSemanasClick();
    EXPECT_EQ(Marcadas(janela_->CheckBoxSemana), QStringLiteral("11100010"));
    janela_->CheckBoxAllSemanas->setChecked(false);
    janela_->CheckBoxAllSemanasClick();
    EXPECT_EQ(Marcadas(janela_->CheckBoxSemana), QStringLiteral("00000010"));
    // The click of the box itself runs the handler.
    janela_->CheckBoxAllSemanas->click();
    EXPECT_EQ(Marcadas(janela_->CheckBoxSemana), QStringLiteral("11100010"));
}

TEST_F(JanelaAgregacao, QuantidadeDeExpurgadas) {
    // On 48, modo picks the word: 1 takes word 0 and 0 takes word 1. On 50 and 51 the week picks
    // it, as week minus one, whatever modo is: week 7 reads word 6, which holds 16. A week outside
    // the sub-model's range still returns true but leaves the caller's value alone.
    struct Caso {
        int versao;
        uint8_t semana;      // SemanasSelecionadas[PosicaoSemana]
        int modo;
        bool falha;
        bool lido;
        int32_t quantidade;  // 555: left untouched
    };
    // Input 32901 on: -3, 11, 12, ... 17 (words 0 to 7).
    const Caso casos[] = {
        {48, 0, 1, false, true, -3},  {48, 0, 0, false, true, 11},
        {50, 7, 1, false, true, 16},  {50, 8, 0, false, true, 17},   {50, 1, 1, false, true, -3},
        {50, 9, 1, false, true, 555}, {50, 0, 1, false, true, 555},  {50, 7, 1, true, false, 0},
        {51, 3, 1, false, true, 12},  {51, 5, 0, false, true, 555},  {5, 1, 1, false, false, 555},
    };
    for (const Caso& c : casos) {
        Simulador& sim = Preparar(c.versao);
        sim.DefinirInput(kUnidade, 32901, uint16_t(-3));
        for (int w = 1; w < 8; ++w) sim.DefinirInput(kUnidade, 32901 + w, uint16_t(10 + w));
        if (c.falha)
            sim.DefinirFalhaNoEndereco(Falha::Excecao, 2, -1, 4, 32901);
        // The position differs from the weeks under test, so using it directly as the week number
        // would give a wrong count in the table.
        EstadoMemoriaAgregacao.PosicaoSemana = 2;
        EstadoMemoriaAgregacao.SemanasSelecionadas[2] = c.semana;
        // Emptying the log here leaves just the reader's own traffic to be counted, which the zero
        // expected for sub-model 5 depends on.
        sim.LimparRequisicoes();
        int32_t quantidade = 555;
        EXPECT_EQ(LerQuantidadeExpurgadas(janela_, quantidade, c.modo), c.lido) << c.versao << "/" << int(c.semana);
        EXPECT_EQ(quantidade, c.quantidade) << c.versao << "/" << int(c.semana);
        // The whole block is requested whatever the week, so weeks 0 and 9 on 50 still produce a
        // request for 8 registers.
        const int esperados = c.versao == 48 ? 2 : c.versao == 50 ? 8 : c.versao == 51 ? 4 : 0;
        if (esperados == 0) {
            EXPECT_EQ(sim.QuantidadeRequisicoes(), 0);
        } else {
            ASSERT_FALSE(sim.Requisicoes().isEmpty());
            EXPECT_EQ(sim.Requisicoes().back().endereco, 32901 - 30001);
            EXPECT_EQ(sim.Requisicoes().back().quantidade, esperados);
        }
        LimparEntreCasos({}, kFecharSocket | kEsvaziarCadastro);
    }
    // 161/48 with a failed read: the count of the values stored before.
    Simulador& sim = Preparar(48);
    // Two different stored values show which one is returned: modo 0 gives ExpurgadasAndamento.
    // The caller's 555 is overwritten although the result is false, whereas the failed read on 50
    // above yields 0.
    EstadoMemoriaAgregacao.ExpurgadasFinalizadas = 4;
    EstadoMemoriaAgregacao.ExpurgadasAndamento = 6;
    sim.DefinirFalhaNoEndereco(Falha::Excecao, 2, -1, 4, 32901);
    int32_t quantidade = 555;
    EXPECT_FALSE(LerQuantidadeExpurgadas(janela_, quantidade, 0));
    EXPECT_EQ(quantidade, 6);
}

TEST_F(JanelaAgregacao, RegistroDeConfiguracao) {
    Simulador& sim = Preparar(50);
    sim.DefinirHolding(kUnidade, 40007, 0x1000);
    EXPECT_EQ(LerConfigAgregacao(janela_), 0);
    EXPECT_TRUE(dialogos_.Mostrados().isEmpty());
    EXPECT_EQ(Pedidos(sim, 3), 1);

    sim.DefinirFalhaNoEndereco(Falha::Excecao, 2, -1, 3, 40007);
    // The expected message is set up before the call because the dialog opens inside it.
    dialogos_.EsperarMensagem(plataforma::BotaoOk,
                              QStringLiteral("Falha na leitura do registro de configuração (Holding Register 40.007)!"));
    const int bips = dialogos_.Bips();
    // The result is 0 after a good read and after a failed one alike, so the dialog and the beep
    // are what tell them apart.
    EXPECT_EQ(LerConfigAgregacao(janela_), 0);
    ASSERT_EQ(dialogos_.Mostrados().size(), 1);
    EXPECT_EQ(dialogos_.Mostrados()[0].titulo, QStringLiteral("Atenção"));
    EXPECT_EQ(dialogos_.Mostrados()[0].icone, plataforma::Icone::Aviso);
    EXPECT_EQ(dialogos_.Bips(), bips + 1);
}

TEST_F(JanelaAgregacao, CelulasDaGrade) {
    // Ten columns and three rows leave room for records 0 and 1 below the title row. Cells takes
    // the column first, then the row.
    janela_->StringGrid_MM->SetColCount(10);
    janela_->StringGrid_MM->SetRowCount(3);
    // Quantity 0 one column right and data column 1 land in the same cell.
    PreencherCelulaAgregacaoDesloc(janela_, 1.5f, 0, 0, 0);
    EXPECT_EQ(janela_->StringGrid_MM->Cells(3, 1), QStringLiteral("1,50"));
    PreencherCelulaAgregacao(janela_, 2.25f, 0, 1, 0);
    EXPECT_EQ(janela_->StringGrid_MM->Cells(3, 1), QStringLiteral("2,25"));
    // Record 1 goes to row 2 and data column 3 to grid column 5, an offset of two; the Desloc
    // writer adds three. The last argument 0 uses the locale's decimal separator, and 1 writes a
    // point.
    PreencherCelulaAgregacao(janela_, 229.87f, 1, 3, 0);
    EXPECT_EQ(janela_->StringGrid_MM->Cells(5, 2), QStringLiteral("229,87"));
    PreencherCelulaAgregacao(janela_, 229.87f, 1, 3, 1);
    EXPECT_EQ(janela_->StringGrid_MM->Cells(5, 2), QStringLiteral("229.87"));
    // No group separator, and outside the grid nothing happens.
    PreencherCelulaAgregacaoDesloc(janela_, 12345.678f, 1, 0, 0);
    EXPECT_EQ(janela_->StringGrid_MM->Cells(3, 2), QStringLiteral("12345,68"));
    // Record 5 and quantity 20 would need row 6 and column 23; the write is dropped and the grid
    // does not grow to fit.
    PreencherCelulaAgregacaoDesloc(janela_, 1.0f, 5, 20, 0);
    EXPECT_EQ(janela_->StringGrid_MM->RowCount(), 3);
    // With the C locale in force, format 0 also gives a point, which shows that its comma above
    // came from the locale.
    teste::LocaleFixo c(QLocale::c());
    EXPECT_EQ(TextoCelulaAgregacao(229.87f, 0), QStringLiteral("229.87"));
}

} // namespace
