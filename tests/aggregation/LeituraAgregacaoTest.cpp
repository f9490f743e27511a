// The aggregation-memory reading end to end against the device simulator on loopback: what the
// read buttons check and prepare, the choice of the records to read, the record loop of the
// models without weeks with its merge of expurged periods, and how failed requests end it.
#include "aggregation/LeituraAgregacaoTeste.h"

#include "aggregation/EstadoAgregacao.h"
#include "aggregation/ExpurgadasAgregacao.h"
#include "aggregation/LeituraAgregacao.h"
#include "aggregation/RegistrosAntigos.h"
#include "aggregation/StatusAgregacao.h"
#include "aggregation/TitulosAgregacao.h"
#include "core/DispositivoAtual.h"
#include "core/Selecao.h"
#include "platform/BarraStatus.h"
#include "platform/Dialogos.h"
#include "platform/Grade.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <atomic>
#include "support/DispositivoTeste.h"

namespace {

using namespace teste_agregacao;
using teste::Falha;

const QString kErroLeitura = QStringLiteral("Erro ao Ler Memória de Agregação! \nTente Novamente.");
const QString kConcluida = QStringLiteral("Leitura Concluída com Sucesso!");

const std::array<uint8_t, 3> kUm = {0x00, 0x80, 0x3F};   // 1.0

QByteArray Um(int) { return QByteArray(reinterpret_cast<const char*>(kUm.data()), 3); }

class LeituraAgregacao : public JanelaAgregacao {
protected:
    // A device without weeks with `registros` finished records from file `arquivo2` (in
    // progress: 5 records from file 3); files hold 100 + file records.
    Simulador& Periodo(int versao, int16_t registros, uint8_t arquivo2 = 4) {
        Simulador& sim = Preparar(versao);
        DefinirStatusPeriodos(sim, 160, 5, registros, 3, arquivo2);
        return sim;
    }
    // The same with an observer of every request (set before the device starts).
    Simulador& PeriodoObservado(int versao, int16_t registros,
                                std::function<void(Simulador&, const teste::RequisicaoRegistrada&)> observador) {
        auto alvo = std::make_shared<std::atomic<Simulador*>>(nullptr);
        Simulador& sim = SimuladoAtual(kUnidade, kSerie, 161, versao, 0, QStringLiteral("Painel"),
                                          [alvo, observador](const teste::RequisicaoRegistrada& r) {
                                              if (Simulador* s = alvo->load())
                                                  observador(*s, r);
                                          });
        alvo->store(&sim);
        teste::Atual()->TipoLigacao = 0;
        DefinirStatusPeriodos(sim, 160, 5, registros, 3, 4);
        return sim;
    }
    // Records 0..n-1 of `arquivo` ten minutes apart from 15/03/26 10:00, every value 1.0,
    // with TRP records k: 220 + k, 221 + k, 222 + k.
    void Registros(Simulador& sim, uint8_t arquivo, int n, uint16_t trp = 28, uint16_t primeiro = 0) {
        const BlocosRegistroAntigo b = BlocosRegistroAgregacao(VersaoAtual);
        for (int k = 0; k < n; ++k) {
            DefinirRegistroAgregacao(sim, arquivo, uint16_t(primeiro + k), EstampaBcd(0x15, 0x03, 0x26, 0x10, uint8_t(k << 4)),
                                     {b.valores[0], b.valores[1], b.valores[2]}, Um);
            DefinirTrp(sim, trp, uint16_t(k), 220.0f + k, 221.0f + k, 222.0f + k);
        }
    }
    // The utility fields of 161/50 and 161/51 filled, the blank type of measurement chosen.
    void PreencherCampos() {
        for (QLineEdit* e : {janela_->EditSiglaDistribuidora, janela_->EditCodigoDaInstalacao,
                             janela_->EditCodigoConjunto, janela_->EditControleCC})
            e->setText(QStringLiteral("7"));
        janela_->ComboBoxTipoDeMedicao->setCurrentIndex(3);
    }
    QString Celula(int col, int row) const { return janela_->StringGrid_MM->Cells(col, row); }
    // The week records refused: the week engine the driver hands over to ends at its first
    // record with the read error, leaving what the driver prepared.
    void RegistrosSemanaRecusados(Simulador& sim) {
        sim.DefinirFalha(teste::Falha::Excecao, 2, -1, 0x64);
        dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Erro ao Ler Memória de Agregação!"));
    }
    // The read and export buttons, stop, export, erase: "1"/"0" by enabled state.
    QString Botoes() const {
        QString s;
        for (QPushButton* b : {janela_->LerFinalizadas, janela_->LeAndamento, janela_->ButtonExportCSVFinalizada,
                               janela_->ButtonExportCSVAndamento, janela_->ButtonPararLeitura, janela_->ButtonExportar,
                               janela_->ButtonApagar_Memoria})
            s += b->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
        return s;
    }
};

TEST_F(LeituraAgregacao, RegistrosPreenchemAsColunas) {
    Simulador& sim = Periodo(7, 2);
    Registros(sim, 4, 2);
    // Value 6 of the first record overflows its ×100 scale.
    DefinirRegistroAgregacao(sim, 4, 0, EstampaBcd(0x15, 0x03, 0x26, 0x10, 0x00), {60, 60, 43}, [](int p) {
        return p == 6 ? QByteArray("\xFF\x7F\x7F", 3) : Um(p);
    });
    PreencheTitulosAgregacao();
    // The title row follows the quantities of the last status poll.
    ASSERT_TRUE(LerStatusPeriodos());
    dialogos_.EsperarMensagem(plataforma::BotaoOk, kConcluida);
    janela_->LerFinalizadasClick();
    ASSERT_EQ(dialogos_.Pendentes(), 0);
    const teste::DialogoMostrado& fim = dialogos_.Mostrados().back();
    EXPECT_EQ(fim.titulo, QStringLiteral("Atenção"));
    EXPECT_EQ(fim.icone, plataforma::Icone::Nenhum);

    TStringGrid* g = janela_->StringGrid_MM;
    EXPECT_EQ(g->ColCount(), 170);
    EXPECT_EQ(g->RowCount(), 3);
    EXPECT_EQ(Celula(0, 0), QStringLiteral("Bloco"));
    EXPECT_EQ(Celula(2, 0), QStringLiteral("Hora"));
    EXPECT_EQ(Celula(3, 0), TitulosGrade[0]);
    EXPECT_EQ(Celula(165, 0), TitulosGrade[162]);
    for (int row = 1; row <= 2; ++row) {
        EXPECT_EQ(Celula(0, row), QString::number(row));
        EXPECT_EQ(Celula(1, row), QStringLiteral("15/03/26"));
        EXPECT_EQ(Celula(2, row), row == 1 ? QStringLiteral("10:00:00") : QStringLiteral("10:10:00"));
        EXPECT_EQ(Celula(3, row), row == 1 ? QStringLiteral("220,00") : QStringLiteral("221,00"));
        EXPECT_EQ(Celula(5, row), row == 1 ? QStringLiteral("222,00") : QStringLiteral("223,00"));
        // Each record's values start again at position 0 (×0.01 there).
        EXPECT_EQ(Celula(6, row), QStringLiteral("0,010")) << row;
        EXPECT_EQ(Celula(126, row), QStringLiteral("100,000")) << row;   // position 120
        EXPECT_EQ(Celula(168, row), QStringLiteral("0,010")) << row;     // position 162
        EXPECT_EQ(Celula(169, row), QString()) << row;
        for (int col = 0; col <= 168; ++col) EXPECT_FALSE(Celula(col, row).isEmpty()) << col << "/" << row;
    }
    EXPECT_EQ(Celula(12, 1), QStringLiteral("Inválido"));
    EXPECT_EQ(Celula(12, 2), QStringLiteral("100,000"));

    const QList<PedidoBloco> blocos = {{4, 0, 0}, {4, 0, 1}, {4, 0, 2}, {4, 1, 0}, {4, 1, 1}, {4, 1, 2}};
    EXPECT_EQ(PedidosBloco(sim), blocos);
    EXPECT_EQ(RegistrosLidos(sim, 28), (QList<int>{0, 1}));
    // Done: export and erase on, the rest off until the next poll, which runs again.
    EXPECT_EQ(Botoes(), QStringLiteral("0000011"));
    EXPECT_TRUE(janela_->Timer1->isActive());
    EXPECT_EQ(janela_->StatusBar_MM->GaugeMaximo(), 2);
    EXPECT_EQ(janela_->StatusBar_MM->GaugeProgresso(), 2);
    EXPECT_FALSE(dialogos_.CursorEsperaLigado());
}

TEST_F(LeituraAgregacao, BlocosArquivosEPeriodos) {
    struct Caso {
        const char* nome;
        int versao;
        int modo;
        int16_t registros;
        int16_t registrosArquivo;    // the status table's count for the start file
        QList<PedidoBloco> inicios;  // the block-0 requests
        int trp;
        int ultimaColuna;            // last value column of a record
    };
    const Caso casos[] = {
        {"161/5", 5, 1, 1, 104, {{4, 0, 0}}, 28, 137},
        {"161/24, fim do arquivo", 24, 1, 3, 2, {{4, 0, 0}, {4, 1, 0}, {5, 0, 0}}, 28, 168},
        {"161/40, andamento", 40, 0, 5, 103, {{3, 0, 0}, {3, 1, 0}, {3, 2, 0}, {3, 3, 0}, {3, 4, 0}}, 29, 153},
    };
    for (const Caso& c : casos) {
        Simulador& sim = Periodo(c.versao, c.registros);
        const uint8_t inicio = uint8_t(c.inicios[0].arquivo);
        sim.DefinirInput(kUnidade, 33935 + inicio, uint16_t(c.registrosArquivo));
        Registros(sim, inicio, c.registros, uint16_t(c.trp));
        if (c.versao == 24)
            Registros(sim, 5, 1);
        dialogos_.EsperarMensagem(plataforma::BotaoOk, kConcluida);
        if (c.modo == 1)
            janela_->LerFinalizadasClick();
        else
            janela_->LeAndamentoClick();
        QList<PedidoBloco> inicios;
        for (const PedidoBloco& p : PedidosBloco(sim))
            if (p.bloco == 0)
                inicios << p;
        EXPECT_EQ(inicios, c.inicios) << c.nome;
        EXPECT_EQ(RegistrosLidos(sim, c.trp).size(), c.registros) << c.nome;
        EXPECT_EQ(janela_->StringGrid_MM->RowCount(), c.registros + 1) << c.nome;
        EXPECT_FALSE(Celula(c.ultimaColuna, 1).isEmpty()) << c.nome;
        EXPECT_TRUE(Celula(c.ultimaColuna + 1, 1).isEmpty()) << c.nome;
        LimparEntreCasos({}, kFecharSocket | kEsvaziarCadastro);
    }
}

TEST_F(LeituraAgregacao, ArquivosAlemDoStatusTerminamEmErro) {
    struct Caso {
        const char* nome;
        uint8_t arquivo;
        int linhas;   // rows read before the error
    };
    const Caso casos[] = {
        {"caminha além do 18", 18, 1},
        {"começa além do 18", 25, 0},
    };
    for (const Caso& c : casos) {
        Simulador& sim = Periodo(7, 3, c.arquivo);
        sim.DefinirInput(kUnidade, 33935 + 18, 1);
        Registros(sim, c.arquivo, 3);
        dialogos_.EsperarMensagem(plataforma::BotaoOk, kErroLeitura);
        janela_->LerFinalizadasClick();
        ASSERT_EQ(dialogos_.Pendentes(), 0) << c.nome;
        EXPECT_EQ(dialogos_.Mostrados().back().titulo, QStringLiteral("Erro")) << c.nome;
        EXPECT_EQ(PedidosBloco(sim).size(), 3 * c.linhas) << c.nome;
        for (const PedidoBloco& p : PedidosBloco(sim)) EXPECT_LE(p.arquivo, 18) << c.nome;
        // Only "Parar Leitura" ends the reading now.
        EXPECT_EQ(Botoes(), QStringLiteral("0000100")) << c.nome;
        LimparEntreCasos({}, kFecharSocket | kEsvaziarCadastro);
    }
}

TEST_F(LeituraAgregacao, ExpurgadasMescladasPorHorario) {
    Simulador& sim = Periodo(48, 3);
    sim.DefinirHolding(kUnidade, 40007, 0x1000);   // keeps expurged periods
    sim.DefinirInput(kUnidade, 32901, 2);
    const std::array<int, 3> blocos = {60, 60, 28};
    const uint8_t minutos[3][2] = {{0x08, 0x50}, {0x09, 0x00}, {0x09, 0x20}};
    for (int k = 0; k < 3; ++k) {
        DefinirRegistroAgregacao(sim, 4, uint16_t(k), EstampaBcd(0x15, 0x03, 0x26, minutos[k][0], minutos[k][1]), blocos,
                                 Um);
        DefinirTrp(sim, 28, uint16_t(k), 220.0f + k, 221.0f + k, 222.0f + k);
    }
    DefinirExpurgada(sim, 64, 0, EstampaBcd(0x15, 0x03, 0x26, 0x09, 0x00), 210.5f, 211.5f, 212.5f);
    DefinirExpurgada(sim, 64, 1, EstampaBcd(0x15, 0x03, 0x26, 0x09, 0x10), 213.5f, 214.5f, 215.5f);
    dialogos_.EsperarMensagem(plataforma::BotaoSim, QStringLiteral("Deseja Incluir Leitura das TRPs Expurgadas?"));
    dialogos_.EsperarMensagem(plataforma::BotaoOk, kConcluida);
    janela_->LerFinalizadasClick();
    ASSERT_EQ(dialogos_.Pendentes(), 0);
    EXPECT_EQ(dialogos_.Mostrados()[0].titulo, QStringLiteral("Atenção"));
    EXPECT_EQ(dialogos_.Mostrados()[0].icone, plataforma::Icone::Pergunta);

    struct Linha {
        const char* hora;
        const char* v1;
        bool expurgada;
    };
    const Linha linhas[] = {
        {"08:50:00", "220,00", false}, {"09:00:00", "221,00", false}, {"09:00:00", "210,50", true},
        {"09:10:00", "213,50", true},  {"09:20:00", "222,00", false},
    };
    TStringGrid* g = janela_->StringGrid_MM;
    EXPECT_EQ(g->ColCount(), 154);
    EXPECT_EQ(g->ColWidths(151), 115);
    EXPECT_EQ(g->ColWidths(153), 125);
    ASSERT_EQ(g->RowCount(), 6);
    for (int i = 0; i < 5; ++i) {
        const int row = i + 1;
        EXPECT_EQ(Celula(0, row), QString::number(row));
        EXPECT_EQ(Celula(1, row), QStringLiteral("15/03/26")) << row;
        EXPECT_EQ(Celula(2, row), QString::fromLatin1(linhas[i].hora)) << row;
        EXPECT_EQ(Celula(3, row), QString::fromLatin1(linhas[i].v1)) << row;
        EXPECT_EQ(Celula(6, row), linhas[i].expurgada ? QStringLiteral(" ") : QStringLiteral("0,010")) << row;
        EXPECT_EQ(Celula(153, row), linhas[i].expurgada ? QStringLiteral(" ") : QStringLiteral("1,000")) << row;
    }
    // The 09:20 record is asked for once for each row it meets; its TRP once, as the third.
    int vezes = 0;
    for (const PedidoBloco& p : PedidosBloco(sim)) vezes += p.registro == 2 && p.bloco == 0;
    EXPECT_EQ(vezes, 3);
    EXPECT_EQ(RegistrosLidos(sim, 28), (QList<int>{0, 1, 2}));
    EXPECT_EQ(EstadoMemoriaAgregacao.IndiceExpurgo, 2);
    EXPECT_EQ(EstadoMemoriaAgregacao.TotalLinhas, 5);
    LimparEntreCasos({}, kFecharSocket | kEsvaziarCadastro);

    // Periods after the last record follow it without a request beyond the period.
    Simulador& depois = Preparar(48);
    depois.DefinirHolding(kUnidade, 40007, 0x1000);
    depois.DefinirInput(kUnidade, 32902, 2);
    for (int k = 0; k < 2; ++k)
        DefinirRegistroAgregacao(depois, 3, uint16_t(k), EstampaBcd(0x15, 0x03, 0x26, 0x09, uint8_t(k << 4)), blocos, Um);
    DefinirExpurgada(depois, 65, 0, EstampaBcd(0x15, 0x03, 0x26, 0x09, 0x20), 210.5f, 211.5f, 212.5f);
    DefinirExpurgada(depois, 65, 1, EstampaBcd(0x15, 0x03, 0x26, 0x09, 0x30), 213.5f, 214.5f, 215.5f);
    DefinirStatusPeriodos(depois, 148, 2, 0, 3, 4);
    dialogos_.EsperarMensagem(plataforma::BotaoSim, QStringLiteral("Deseja Incluir Leitura das TRPs Expurgadas?"));
    dialogos_.EsperarMensagem(plataforma::BotaoOk, kConcluida);
    janela_->LeAndamentoClick();
    ASSERT_EQ(dialogos_.Pendentes(), 0);
    ASSERT_EQ(g->RowCount(), 5);
    const char* const horas[] = {"09:00:00", "09:10:00", "09:20:00", "09:30:00"};
    for (int row = 1; row <= 4; ++row) EXPECT_EQ(Celula(2, row), QString::fromLatin1(horas[row - 1])) << row;
    EXPECT_EQ(Celula(3, 4), QStringLiteral("213,50"));
    EXPECT_EQ(PedidosBloco(depois).size(), 6);
    EXPECT_EQ(RegistrosLidos(depois, 29), (QList<int>{0, 1}));
}

TEST_F(LeituraAgregacao, FalhasDePedidos) {
    // Three failed requests in a row end the reading; a good one sets the count back.
    struct Caso {
        const char* nome;
        std::function<void(Simulador&)> falhar;
        std::function<void(Simulador&, const teste::RequisicaoRegistrada&)> observar;
        bool concluida;
        int pedidosBloco;
        int bips;
    };
    const Caso casos[] = {
        {"dois blocos falhos e um bom", [](Simulador& s) { s.DefinirFalha(Falha::Excecao, 4, 2, 0x64); }, {}, true, 8,
         0},
        {"TRP falha e dois blocos falham",
         {},
         [](Simulador& s, const teste::RequisicaoRegistrada& r) {
             // After the first record's last block every request fails.
             if (r.funcao == 0x64 && r.bytes.size() >= 14 && r.bytes[12] == 0 && r.bytes[13] == 2)
                 s.DefinirFalha(Falha::Excecao, 4, -1, 0);
         },
         false, 5, 1},
        {"TRP falha uma vez", [](Simulador& s) { s.DefinirFalhaNosRegistros(Falha::Excecao, 4, 20, 28, {0}); }, {}, true,
         6, 1},
    };
    for (const Caso& c : casos) {
        Simulador& sim = c.observar ? PeriodoObservado(7, 2, c.observar) : Periodo(7, 2);
        Registros(sim, 4, 2);
        if (c.falhar)
            c.falhar(sim);
        sim.LimparRequisicoes();
        const int bips = dialogos_.Bips();
        dialogos_.EsperarMensagem(plataforma::BotaoOk, c.concluida ? kConcluida : kErroLeitura);
        janela_->LerFinalizadasClick();
        ASSERT_EQ(dialogos_.Pendentes(), 0) << c.nome;
        EXPECT_EQ(PedidosBloco(sim).size(), c.pedidosBloco) << c.nome;
        EXPECT_EQ(dialogos_.Bips() - bips, c.bips) << c.nome;
        if (c.concluida) {
            EXPECT_EQ(Celula(168, 2), QStringLiteral("0,010")) << c.nome;
            // A failed TRP record leaves its own row empty; the next row has its own voltages.
            EXPECT_EQ(Celula(3, 1), c.bips ? QString() : QStringLiteral("220,00")) << c.nome;
            EXPECT_EQ(Celula(3, 2), QStringLiteral("221,00")) << c.nome;
        } else {
            EXPECT_EQ(dialogos_.Mostrados().back().titulo, QStringLiteral("Erro")) << c.nome;
            EXPECT_EQ(Botoes(), QStringLiteral("0000100")) << c.nome;
            EXPECT_TRUE(janela_->Timer1->isActive()) << c.nome;
            EXPECT_FALSE(dialogos_.CursorEsperaLigado()) << c.nome;
        }
        sim.LimparFalha();
        LimparEntreCasos({}, kFecharSocket | kEsvaziarCadastro);
    }
}

TEST_F(LeituraAgregacao, LinhasDaLeituraComExpurgadas) {
    struct Caso {
        const char* nome;
        int versao;
        int resposta;   // to the question; 0: no question
        int total;
    };
    const Caso casos[] = {
        {"161/48 sim", 48, plataforma::BotaoSim, 1012},
        {"161/48 não", 48, plataforma::BotaoNao, 1000},
        {"161/4", 4, 0, 1000},
    };
    for (const Caso& c : casos) {
        Simulador& sim = Periodo(c.versao, 1000);
        sim.DefinirHolding(kUnidade, 40007, 0x1000);
        sim.DefinirInput(kUnidade, 32901, 12);
        // The first record fails: the reading stops right after the set-up.
        sim.DefinirFalha(Falha::Excecao, 4, -1, 0x64);
        if (c.resposta)
            dialogos_.EsperarMensagem(c.resposta, QStringLiteral("Deseja Incluir Leitura das TRPs Expurgadas?"));
        dialogos_.EsperarMensagem(plataforma::BotaoOk, kErroLeitura);
        janela_->LerFinalizadasClick();
        ASSERT_EQ(dialogos_.Pendentes(), 0) << c.nome;
        EXPECT_EQ(EstadoMemoriaAgregacao.TotalLinhas, c.total) << c.nome;
        EXPECT_EQ(janela_->StatusBar_MM->GaugeMaximo(), c.total) << c.nome;
        EXPECT_EQ(RegistrosLidos(sim, 64).size(), c.resposta == plataforma::BotaoSim ? 12 : 0) << c.nome;
        EXPECT_EQ(janela_->StringGrid_MM->ColCount(), c.versao == 4 ? 170 : 154) << c.nome;
        if (!c.resposta) {
            // Neither the expurged counters nor an event file are asked for.
            EXPECT_FALSE(LeiturasInput(sim).contains(32901)) << c.nome;
            EXPECT_EQ(Pedidos(sim, 5) + Pedidos(sim, 20), 0) << c.nome;
        }
        sim.LimparFalha();
        LimparEntreCasos({}, kFecharSocket | kEsvaziarCadastro);
    }
}

TEST_F(LeituraAgregacao, SemRegistrosOuParada) {
    // Nothing finished: no request for a record, no message, only the erase left on.
    Simulador& sim = Periodo(7, 0);
    janela_->LerFinalizadasClick();
    EXPECT_TRUE(PedidosBloco(sim).isEmpty());
    EXPECT_TRUE(dialogos_.Mostrados().isEmpty());
    EXPECT_EQ(Botoes(), QStringLiteral("0000001"));
    EXPECT_FALSE(janela_->Timer1->isActive());

    // "Parar Leitura" during the status read: nothing more is asked; the stop's controls stay.
    DefinirStatusPeriodos(sim, 160, 5, 2, 3, 4);
    sim.LimparRequisicoes();
    sim.DefinirFalhaNoEndereco(Falha::Reter, 0, 1, 4, 33931);
    teste::QuandoChegarem(sim, 2, [&] {
        janela_->ButtonPararLeituraClick();
        sim.LiberarRetida();
    });
    EXPECT_TRUE(LerMemoriaAgregacao(janela_, 1));
    EXPECT_TRUE(LeiturasInput(sim).contains(33931));
    EXPECT_TRUE(PedidosBloco(sim).isEmpty());
    EXPECT_EQ(Botoes(), QStringLiteral("1111011"));
    EXPECT_TRUE(janela_->Timer1->isActive());
}

TEST_F(LeituraAgregacao, SemanasEscolhidasParaALeitura) {
    // Finished weeks 2, 5 and 7 of eight: their first files, then free slots.
    Simulador& sim = Preparar(50);
    DefinirStatusSemanas(sim, 8, 147, 8, 30);
    PreencherCampos();
    for (int k : {2, 5, 7}) janela_->CheckBoxSemana[k - 1]->setChecked(true);
    RegistrosSemanaRecusados(sim);
    janela_->LerFinalizadasClick();
    EXPECT_EQ(dialogos_.Pendentes(), 0);
    const TEstadoMemoriaAgregacao& e = EstadoMemoriaAgregacao;
    const uint8_t arquivos[8] = {21, 24, 26, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_TRUE(std::equal(std::begin(arquivos), std::end(arquivos), e.ArquivosSelecionados));
    EXPECT_EQ(e.SemanasSelecionadas[0], 2);
    EXPECT_EQ(e.SemanasSelecionadas[1], 5);
    EXPECT_EQ(e.SemanasSelecionadas[2], 7);
    EXPECT_EQ(e.ArquivoAtual, 21);
    EXPECT_EQ(janela_->StringGrid_MM->ColCount(), 153);
    EXPECT_EQ(janela_->StringGrid_MM->ColWidths(150), 115);
    EXPECT_EQ(janela_->StringGrid_MM->ColWidths(152), 125);
    EXPECT_TRUE(janela_->GroupBoxSemanas->isEnabled());
    LimparEntreCasos({}, kFecharSocket | kEsvaziarCadastro);

    // The week in progress: the week after the finished ones, the last one once all are.
    struct Caso {
        int versao;
        int16_t finalizadas;
        int slot;       // the ArquivoSemana slot read
        int semana;     // SemanasSelecionadas[0]
    };
    const Caso casos[] = {
        {50, 3, 3, 4}, {50, 8, 7, 8}, {50, 0, 0, 1}, {51, 5, 3, 4}, {51, 4, 3, 4}, {51, -1, 0, 1},
    };
    for (const Caso& c : casos) {
        Simulador& s = Preparar(c.versao);
        DefinirStatusSemanas(s, c.versao == 50 ? 8 : 4, 147, c.finalizadas, 30);
        PreencherCampos();
        EstadoMemoriaAgregacao.SemanasSelecionadas[0] = 0;
        RegistrosSemanaRecusados(s);
        janela_->LeAndamentoClick();
        EXPECT_EQ(dialogos_.Pendentes(), 0) << c.versao << "/" << c.finalizadas;
        EXPECT_EQ(e.ArquivoAtual, 20 + c.slot) << c.versao << "/" << c.finalizadas;
        EXPECT_EQ(e.SemanasSelecionadas[0], c.semana) << c.versao << "/" << c.finalizadas;
        LimparEntreCasos({}, kFecharSocket | kEsvaziarCadastro);
    }
}

TEST_F(LeituraAgregacao, CamposDaConcessionaria) {
    struct Caso {
        const char* nome;
        QLineEdit* TForm_Ler_MM::*vazio;   // the field left empty; nullptr: all filled
        bool recusada;
    };
    const Caso casos[] = {
        {"conjunto vazio", &TForm_Ler_MM::EditCodigoConjunto, true},
        {"controle vazio", &TForm_Ler_MM::EditControleCC, true},
        {"tipo em branco", nullptr, false},
    };
    for (const Caso& c : casos) {
        Simulador& sim = Preparar(50);
        DefinirStatusSemanas(sim, 8, 147, 2, 30);
        PreencherCampos();
        if (c.vazio)
            (janela_->*c.vazio)->clear();
        janela_->CheckBoxSemana[0]->setChecked(true);
        sim.LimparRequisicoes();
        if (c.recusada)
            dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Preencha Campos"));
        else
            RegistrosSemanaRecusados(sim);
        // As the poll leaves the window: something to read, nothing being read.
        janela_->LerFinalizadas->setEnabled(true);
        janela_->LeAndamento->setEnabled(true);
        janela_->Timer1->start();
        const QString antes = Botoes();
        janela_->LerFinalizadasClick();
        ASSERT_EQ(dialogos_.Pendentes(), 0) << c.nome;
        if (c.recusada) {
            EXPECT_EQ(dialogos_.Mostrados()[0].titulo, QStringLiteral("Aviso")) << c.nome;
            EXPECT_EQ(dialogos_.Mostrados()[0].icone, plataforma::Icone::Aviso) << c.nome;
            // Only the configuration register was read; the window stays as it was, with
            // nothing to stop.
            ASSERT_EQ(sim.QuantidadeRequisicoes(), 1) << c.nome;
            EXPECT_EQ(sim.Requisicoes()[0].funcao, 3) << c.nome;
            EXPECT_EQ(sim.Requisicoes()[0].endereco, 6) << c.nome;
            EXPECT_EQ(Botoes(), antes) << c.nome;
            EXPECT_FALSE(janela_->ButtonPararLeitura->isEnabled()) << c.nome;
            EXPECT_TRUE(janela_->Timer1->isActive()) << c.nome;
        } else {
            EXPECT_TRUE(LeiturasInput(sim).contains(33915)) << c.nome;
            // Only the engine's read error of the refused records.
            EXPECT_EQ(dialogos_.Mostrados().size(), 1) << c.nome;
        }
        LimparEntreCasos({}, kFecharSocket | kEsvaziarCadastro);
    }
}

TEST_F(LeituraAgregacao, PelaJanelaDaConcessionaria) {
    struct Caso {
        int versao;
        int colunas;
    };
    const Caso casos[] = {{48, 170}, {50, 153}, {51, 310}};
    for (const Caso& c : casos) {
        Simulador& sim = Preparar(c.versao);
        sim.DefinirHolding(kUnidade, 40007, 0x1000);
        sim.DefinirInput(kUnidade, 32901, 12);
        if (c.versao == 48)
            DefinirStatusPeriodos(sim, 148, 5, 40, 3, 4);
        else
            DefinirStatusSemanas(sim, c.versao == 50 ? 8 : 4, 147, 4, 30);
        ConcessionariaAtiva = 1;
        concessionaria_->CheckBoxSemana[2]->setChecked(true);
        janela_->StringGrid_MM->SetCells(0, 0, QStringLiteral("título anterior"));
        RegistrosSemanaRecusados(sim);
        LerMemoriaAgregacao(janela_, 1);
        // No field check, no question, no title row (only the engine's read error); the
        // utility window's stop button is on.
        EXPECT_EQ(dialogos_.Pendentes(), 0) << c.versao;
        EXPECT_EQ(dialogos_.Mostrados().size(), 1) << c.versao;
        EXPECT_EQ(Celula(0, 0), QStringLiteral("título anterior")) << c.versao;
        EXPECT_EQ(janela_->StringGrid_MM->ColCount(), c.colunas) << c.versao;
        EXPECT_TRUE(concessionaria_->ButtonPararLeitura->isEnabled()) << c.versao;
        EXPECT_FALSE(LeiturasInput(sim).contains(32901)) << c.versao;
        if (c.versao == 48) {
            EXPECT_EQ(concessionaria_->StatusBar_MM->GaugeMaximo(), 40);
        } else {
            EXPECT_EQ(EstadoMemoriaAgregacao.ArquivosSelecionados[0], 22) << c.versao;
            EXPECT_EQ(EstadoMemoriaAgregacao.SemanasSelecionadas[0], 3) << c.versao;
        }
        concessionaria_->CheckBoxSemana[2]->setChecked(false);
        ConcessionariaAtiva = 0;
        LimparEntreCasos({}, kFecharSocket | kEsvaziarCadastro);
    }
}

} // namespace

TEST_F(LeituraAgregacao, PararNaoDevolveOsBotoesAntesDoFimDaLeitura) {
    // Three finished records in file 4; the period in progress (file 3) has other stamps.
    Simulador& sim = Periodo(7, 3);
    Registros(sim, 4, 3);
    for (int k = 0; k < 5; ++k)
        DefinirRegistroAgregacao(sim, 3, uint16_t(k), EstampaBcd(0x20, 0x04, 0x26, 0x08, uint8_t(k << 4)),
                                 {60, 60, 43}, Um);
    // The first record's first block is held until the test releases it.
    sim.DefinirFalha(Falha::Reter, 0, 1, 0x64);
    int antesDaParada = -1;
    bool durante = false;
    teste::QuandoChegar(
        sim, [](const teste::RequisicaoRegistrada& r) { return r.funcao == 0x64; },
        [&] {
            antesDaParada = sim.QuantidadeRequisicoes();
            janela_->ButtonPararLeitura->click();
            EXPECT_EQ(EstadoLeitura, kLeituraSair);
            // The stopped download still waits: nothing to read, export or erase yet.
            EXPECT_EQ(Botoes(), QStringLiteral("0000000"));
            // The operator presses a read at once, and a press that reaches a handler all the
            // same starts nothing and does not revive the stopped download.
            janela_->LeAndamento->click();
            janela_->LeAndamentoClick();
            janela_->LerFinalizadasClick();
            EXPECT_EQ(EstadoLeitura, kLeituraSair);
            EXPECT_EQ(sim.QuantidadeRequisicoes(), antesDaParada);
            durante = true;
            sim.LiberarRetida();
        });

    janela_->LerFinalizadasClick();

    ASSERT_TRUE(durante);
    // Back to idle only now, and nothing shown: neither a resumption nor a second reading.
    EXPECT_EQ(Botoes(), QStringLiteral("1111011"));
    EXPECT_TRUE(janela_->Timer1->isActive());
    EXPECT_EQ(EstadoLeitura, kLeituraSair);
    EXPECT_TRUE(dialogos_.Mostrados().isEmpty());
    EXPECT_EQ(dialogos_.Pendentes(), 0);
    // After the stop the device got only what the stopped download had left of its record.
    const QList<teste::RequisicaoRegistrada> pedidos = sim.Requisicoes();
    for (int i = antesDaParada; i < pedidos.size(); ++i) {
        EXPECT_NE(pedidos[i].funcao, 4) << i;   // no status read: no second download began
        if (pedidos[i].funcao == 0x64) {
            EXPECT_EQ(uint8_t(pedidos[i].bytes[10]), 4) << i;
        }
    }
    // Nothing after the held block: its record stopped there and left no row.
    EXPECT_EQ(PedidosBloco(sim).size(), 1);
    for (const PedidoBloco& p : PedidosBloco(sim)) EXPECT_EQ((QList<int>{p.arquivo, p.registro}), (QList<int>{4, 0}));
    EXPECT_TRUE(RegistrosLidos(sim, 29).isEmpty());
    EXPECT_TRUE(RegistrosLidos(sim, 28).isEmpty());
    EXPECT_EQ(janela_->StringGrid_MM->RowCount(), 1);

    // Once the download has returned, a read runs again.
    dialogos_.EsperarMensagem(plataforma::BotaoOk, kConcluida);
    janela_->LerFinalizadasClick();
    EXPECT_EQ(dialogos_.Pendentes(), 0);
    EXPECT_EQ(janela_->StringGrid_MM->RowCount(), 4);
}

// A window closed while its download waits for a reply: the download stops after that reply,
// nothing is shown, no half-read row is left in the emptied grid, and a command of the main
// window asked meanwhile (opening the window again) runs as soon as the download has returned.
TEST_F(LeituraAgregacao, FecharDuranteODownloadParaSemMensagem) {
    for (const bool concessionaria : {false, true}) {
        const char* nome = concessionaria ? "janela da concessionária" : "janela de agregação";
        Simulador& sim = Periodo(39, 3);
        Registros(sim, 4, 3);
        QDialog* janela = concessionaria ? static_cast<QDialog*>(concessionaria_) : janela_;
        QAction* menu = concessionaria ? FormMain->ArquivosConcessionaria : FormMain->mmAgreg;
        QPushButton* ler = concessionaria ? concessionaria_->LerFinalizadas : janela_->LerFinalizadas;
        menu->setEnabled(true);   // as the view leaves it for this device

        sim.DefinirFalha(Falha::Reter, 0, 1, 0x64);
        int aoLiberar = -1;
        bool ocultaAoFechar = false;
        teste::QuandoChegar(
            sim, [](const teste::RequisicaoRegistrada& r) { return r.funcao == 0x64; },
            [&] {
                janela->reject();   // the close box
                ocultaAoFechar = !janela->isVisible();
                menu->trigger();
                aoLiberar = sim.QuantidadeRequisicoes();
                sim.LiberarRetida();
            });
        bool reaberta = false;
        bool reabertaCedo = false;
        dialogos_.EsperarModal([&](QDialog* j) {
            EXPECT_EQ(j, janela) << nome;
            janela_->Timer1->stop();
            if (concessionaria) {
                dialogos_.EsperarArquivo(Caminho(QStringLiteral("Cliente")));
            } else {
                janela_->Timer1Timer();   // the poll turns the read buttons on
            }
            ler->click();
            reabertaCedo = reaberta;
            dialogos_.EsperarModal([&](QDialog* outra) {
                reaberta = outra == janela;
                return int(QDialog::Rejected);
            });
            return int(QDialog::Rejected);
        });
        plataforma::MostrarModal(janela);

        EXPECT_TRUE(ocultaAoFechar) << nome;
        EXPECT_GE(aoLiberar, 1) << nome;
        EXPECT_LE(sim.QuantidadeRequisicoes(), aoLiberar + 1) << nome;
        EXPECT_TRUE(dialogos_.TextosMensagens().isEmpty()) << qPrintable(dialogos_.TextosMensagens().join('|'));
        EXPECT_EQ(EstadoLeitura, kLeituraSair) << nome;
        EXPECT_EQ(janela_->StringGrid_MM->RowCount(), 1) << nome;
        EXPECT_FALSE(QFile::exists(Caminho(QStringLiteral("Cliente1.csv")))) << nome;
        if (!concessionaria) {
            EXPECT_FALSE(janela_->Timer1->isActive()) << nome;
            EXPECT_FALSE(janela_->ButtonPararLeitura->isEnabled()) << nome;
        }
        EXPECT_FALSE(reabertaCedo) << nome;
        QCoreApplication::processEvents();
        EXPECT_TRUE(reaberta) << nome;
        EXPECT_EQ(dialogos_.Pendentes(), 0) << nome;

        sim.LimparFalha();
        dialogos_.Limpar();
        LimparEntreCasos({}, kFecharSocket | kEsvaziarCadastro);
    }
}

// A read pressed while the status poll waits for its reply starts once the poll has returned,
// from the window's event loop, never inside the poll; pressed in a window closed before that,
// it is dropped.
TEST_F(LeituraAgregacao, LerDuranteOPollEsperaOPollVoltar) {
    for (const bool fechar : {false, true}) {
        const char* nome = fechar ? "janela fechada antes" : "janela aberta";
        Simulador& sim = Periodo(39, 2);
        Registros(sim, 4, 2);
        janela_->show();
        janela_->Timer1->stop();
        janela_->Timer1Timer();
        ASSERT_TRUE(janela_->LerFinalizadas->isEnabled()) << nome;
        sim.LimparRequisicoes();
        sim.DefinirFalhaNoEndereco(Falha::Reter, 0, 1, 4, 33931);
        teste::QuandoChegar(
            sim, [](const teste::RequisicaoRegistrada& r) { return r.funcao == 4; },
            [&] {
                janela_->LerFinalizadas->click();
                if (fechar)
                    janela_->reject();
                sim.LiberarRetida();
            });
        if (!fechar)
            dialogos_.EsperarMensagem(plataforma::BotaoOk, kConcluida);
        janela_->Timer1Timer();
        // The poll returned with nothing of the download inside it.
        EXPECT_EQ(sim.QuantidadeRequisicoes(), 1) << nome;
        EXPECT_TRUE(dialogos_.Mostrados().isEmpty()) << nome;

        QCoreApplication::processEvents();
        EXPECT_EQ(dialogos_.Pendentes(), 0) << nome;
        if (fechar) {
            EXPECT_EQ(sim.QuantidadeRequisicoes(), 1) << nome;
            EXPECT_TRUE(dialogos_.Mostrados().isEmpty()) << nome;
        } else {
            EXPECT_EQ(PedidosBloco(sim).size(), 6) << nome;
            EXPECT_EQ(janela_->StringGrid_MM->RowCount(), 3) << nome;
        }
        janela_->hide();
        sim.LimparFalha();
        dialogos_.Limpar();
        LimparEntreCasos({}, kFecharSocket | kEsvaziarCadastro);
    }
}

// After a reading the read and export buttons come back with a poll at once, not 2 s later:
// "Exportar Andamento" pressed right after the reading's message exports.
TEST_F(LeituraAgregacao, ExportarLogoAposUmaLeitura) {
    Simulador& sim = Periodo(39, 2);
    Registros(sim, 4, 2);
    Registros(sim, 3, 5, 29);
    janela_->show();
    janela_->Timer1->stop();
    janela_->Timer1Timer();
    dialogos_.EsperarMensagem(plataforma::BotaoOk, kConcluida);
    janela_->LerFinalizadas->click();
    ASSERT_EQ(dialogos_.Pendentes(), 0);
    EXPECT_FALSE(janela_->ButtonExportCSVAndamento->isEnabled());
    EXPECT_TRUE(janela_->Timer1->isActive());
    EXPECT_EQ(janela_->Timer1->interval(), 1);
    ASSERT_TRUE(teste::EsperarAte([&] { return janela_->ButtonExportCSVAndamento->isEnabled(); }));
    EXPECT_EQ(janela_->Timer1->interval(), 2000);

    const QString relatorio = Caminho(QStringLiteral("andamento.txt"));
    dialogos_.EsperarMensagem(plataforma::BotaoOk, kConcluida).EsperarArquivo(relatorio);
    janela_->ButtonExportCSVAndamento->click();
    EXPECT_EQ(dialogos_.Pendentes(), 0);
    EXPECT_TRUE(QFile::exists(relatorio));
    janela_->hide();
}
