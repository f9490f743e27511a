// The multi-tariff table window end to end against the device simulator on loopback: the
// reading order and its fallbacks, the status word, the programming and the programming file.
#include "TarifasTeste.h"
#include "support/DispositivoTeste.h"
#include "support/TimeoutsTeste.h"

#include "core/ArquivoProgramacao.h"
#include "core/DispositivoAtual.h"
#include "core/Password.h"
#include "core/Selecao.h"
#include "tariffs/ConfigPeriodo.h"
#include "tariffs/MultiTarifacao.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimeEdit>

namespace {

using teste::Falha;
using teste::RequisicaoRegistrada;
using teste::Simulador;

constexpr uint8_t kUnidade = 3;
constexpr int kSerie = 2430077;

QByteArray Hex(const char* texto) { return QByteArray::fromHex(QByteArray(texto)); }

// Each test gets a new window through the global FormMultiTarifacao. It is created after the base
// set-up and deleted before the base tear-down, so it exists only while the base fixture's
// surroundings do.
class MultiTarifacao : public teste::TarifasTeste {
protected:
    void SetUp() override {
        TarifasTeste::SetUp();
        FormMultiTarifacao = new TFormMultiTarifacao();
    }
    void TearDown() override {
        delete FormMultiTarifacao;
        FormMultiTarifacao = nullptr;
        TarifasTeste::TearDown();
    }

    TFormMultiTarifacao* J() { return FormMultiTarifacao; }

    // The model decides where the status word is read: 35001 for 176, 34001 for 243.
    Simulador& Preparar(int modelo = 243) { return SimuladoAtual(kUnidade, kSerie, modelo, 0, 70); }

    // A table in the device: flags, times, closings and the 35 dates.
    static void Tabela(Simulador& sim) {
        // Bits 0 and 2 are set; the window shows them as the table switched on, D ticked and C not
        // ticked.
        sim.DefinirHolding(kUnidade, 44001, 0x0005);   // on, D on
        // Each time takes two registers: a zero byte, then hour, minute and second in plain
        // binary, not BCD. 0x12 is 18 h, and 0x14 0x1E is 20:30.
        sim.DefinirHoldingBytes(kUnidade, 44011, Hex("00120000" "00150000" "00060000" "00141E00"));
        QByteArray fechamentos = Hex("00000000");
        // The general closing is all zeros; month m closes on day m + 10 at 23:48:00 (0x17, 0x30),
        // so December has day 22.
        for (int m = 1; m <= 12; ++m)
            fechamentos += QByteArray(1, char(m + 10)) + Hex("173000");
        sim.DefinirHoldingBytes(kUnidade, 44021, fechamentos);
        QByteArray datas;
        // Bytes are flags, year, month and day; flag 1 is active and 3 is active and yearly. Index
        // 34 gives flag 1, year 24 + 1, month 10 + 1 and day 6 + 1: 07/11/2025, not yearly.
        for (int i = 0; i < 35; ++i)
            datas += QByteArray(1, char(i % 2 ? 3 : 1)) + QByteArray(1, char(24 + i % 3)) +
                     QByteArray(1, char(i % 12 + 1)) + QByteArray(1, char(i % 28 + 1));
        sim.DefinirHoldingBytes(kUnidade, 44051, datas);
    }

    // The requests of one function code in the order they were sent, as register number and
    // quantity, so a test can check order and block sizes in one comparison.
    static QList<std::pair<int, int>> Pedidos(const Simulador& sim, uint8_t funcao) {
        QList<std::pair<int, int>> r;
        for (const auto& q : sim.Requisicoes()) {
            if (q.funcao != funcao)
                continue;
            // Wire addresses start at zero. The base turns them into the register numbers used
            // here: 30001 for input registers, 1 for coils, 40001 for holding registers.
            const int base = funcao == 4 ? 30001 : funcao == 5 ? 1 : 40001;
            r.append({q.endereco + base, q.quantidade});
        }
        return r;
    }

    void Ler() {
        // Calls the timer's handler directly, so the test does not wait for the interval.
        J()->TimerLeiturasTimer();
    }
};

TEST_F(MultiTarifacao, LeituraNaOrdemComSeusSubstitutos) {
    for (int modelo : {243, 176}) {
        SCOPED_TRACE(modelo);
        if (modelo == 176) {
            // The second model must not meet the first one's simulator, socket or register entry,
            // since both use the same unit id and serial.
            simuladores_.clear();
            LimparEntreCasos({}, kFecharSocket | kEsvaziarCadastro);
        }
        Simulador& sim = Preparar(modelo);
        Tabela(sim);
        EXPECT_EQ(J()->windowTitle(), QStringLiteral("Xelorread TCP/IP v1.99 - Multi-Tarifação - Configuração"));
        // Hour 24 in the FPI time, year byte 100 in entry 2, 30/02 in entry 7.
        sim.DefinirHoldingBytes(kUnidade, 44013, Hex("00180000"));
        sim.DefinirHoldingBytes(kUnidade, 44053, Hex("01640101"));
        // Entry n starts at 44051 + 2(n - 1), so 44063 is entry 7: flags 3, year 0x18 = 24, month
        // 2, day 0x1E = 30.
        sim.DefinirHoldingBytes(kUnidade, 44063, Hex("0318021E"));
        sim.DefinirInput(kUnidade, modelo == 176 ? 35001 : 34001, 0x0622);
        // Showing the window reads nothing by itself: it greys the read button and starts the
        // timer, and the first tick does the reading.
        J()->FormShow();
        EXPECT_FALSE(J()->BitBtnLer->isEnabled());
        EXPECT_TRUE(J()->TimerLeituras->isActive());
        Ler();
        // Times and dates that cannot exist are replaced quietly; they neither stop the reading
        // nor bring up a message.
        EXPECT_TRUE(dialogos_.Mostrados().isEmpty());
        EXPECT_TRUE(J()->BitBtnLer->isEnabled());
        const int status = modelo == 176 ? 35001 : 34001;
        // Four times take 8 registers and thirteen closings 26. The 35 dates take 70, read as 32 +
        // 32 + 6: entries 1-16, 17-32 and 33-35.
        const QList<std::pair<int, int>> esperados = {{44001, 1},  {44011, 8},  {44021, 26}, {44051, 32},
                                                      {44083, 32}, {44115, 6}};
        EXPECT_EQ(Pedidos(sim, 3), esperados);
        EXPECT_EQ(Pedidos(sim, 4), (QList<std::pair<int, int>>{{status, 1}}));
        EXPECT_EQ(J()->CBMultiTarifa->currentIndex(), 1);
        EXPECT_FALSE(J()->CBReservadoC->isChecked());
        EXPECT_TRUE(J()->CBReservadoD->isChecked());
        EXPECT_EQ(J()->Horas[0]->time(), QTime(18, 0, 0));
        EXPECT_EQ(J()->Horas[1]->time(), QTime(0, 0, 0));   // hour 24
        EXPECT_EQ(J()->Horas[3]->time(), QTime(20, 30, 0));
        EXPECT_EQ(J()->DataFechamento[0]->value(), 0);
        EXPECT_EQ(J()->DataFechamento[12]->value(), 22);
        EXPECT_EQ(J()->HoraFechamento[12]->time(), QTime(23, 48, 0));
        EXPECT_EQ(J()->Data[0]->date(), QDate(2024, 1, 1));
        EXPECT_TRUE(J()->CBAtivo[0]->isChecked());
        EXPECT_FALSE(J()->CBAnual[0]->isChecked());
        EXPECT_EQ(J()->Data[1]->date(), QDate(2000, 1, 1));   // year byte 100
        EXPECT_EQ(J()->Data[6]->date(), QDate(2000, 1, 1));   // 30/02
        // Only the impossible date is replaced; the entry's yearly flag is kept.
        EXPECT_TRUE(J()->CBAnual[6]->isChecked());
        EXPECT_EQ(J()->Data[34]->date(), QDate(2025, 11, 7));
        EXPECT_EQ(J()->LabelStatusArmazenamento->text(), QStringLiteral("Sem informação/Reservado!"));
        EXPECT_EQ(J()->LabelStatusRTC->text(), QStringLiteral("ERRO"));
        EXPECT_EQ(J()->LabelStatusFeriados->text(), QStringLiteral("OK"));
        EXPECT_EQ(J()->LabelStatusFeriadosDsdFds->text(), QStringLiteral("SIM"));
        EXPECT_EQ(J()->LabelStatusHorarioC->text(), QStringLiteral("DESABILITADO"));
        EXPECT_EQ(J()->LabelStatusHorarioD->text(), QStringLiteral("DESABILITADO"));
    }
}

// A failing block ends the reading: the earlier blocks stay shown, the status stays.
TEST_F(MultiTarifacao, LeituraQueFalhaParaNoBloco) {
    Simulador& sim = Preparar();
    Tabela(sim);
    // Register 44083 starts the second block of dates, with entry 17.
    sim.DefinirFalhaNoEndereco(Falha::Excecao, 2, -1, 3, 44083);
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("-4"));
    EXPECT_FALSE(J()->LerMultiTarifacao());
    EXPECT_EQ(J()->Horas[0]->time(), QTime(18, 0, 0));
    // Entry 16, the last of the block that arrived: year 24 + 0, month 3 + 1, day 15 + 1.
    EXPECT_EQ(J()->Data[15]->date(), QDate(2024, 4, 16));
    // The device holds 17/05/2025 for entry 17, so this is still the date the window had before
    // the reading.
    EXPECT_EQ(J()->Data[16]->date(), QDate(2007, 1, 1));
    EXPECT_EQ(J()->LabelStatusRTC->text(), QStringLiteral("OK"));
    // The status word is read after the table, so a failed block means it is not requested at all.
    EXPECT_TRUE(Pedidos(sim, 4).isEmpty());
    EXPECT_TRUE(J()->BitBtnAlterar->isEnabled());
}

TEST_F(MultiTarifacao, LerGuardaSoUmEnderecoValido) {
    Simulador& sim = Preparar();
    // The device answers the serial lookup with its unit id.
    teste::Atual()->Endereco = kUnidade;
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Leitura Concluída!"));
    J()->BitBtnLerClick();
    EXPECT_EQ(EnderecoAtual, kUnidade);
    // Read at a unit id the device does not have: the reading fails and is not announced, and
    // the lookup gives the current device its unit id back, the rest of it as it was and
    // without counting a change of device.
    LimparEntreCasos({&sim});
    // Only unit 3 exists in the simulator, so reading at 9 gets no reply, while the lookup by
    // serial can still find the device.
    teste::Atual()->Endereco = 9;
    ::Dispositivo esperado = ::DispositivoAtual();
    esperado.Endereco = kUnidade;
    // Correcting the unit id must not look like choosing another device, so the selection count is
    // compared before and after.
    const uint64_t selecoes = SelecoesDispositivo();
    teste::TimeoutsCurtosSemResposta({&sim});
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QString());
    J()->BitBtnLerClick();
    EXPECT_EQ(dialogos_.Pendentes(), 0);
    EXPECT_FALSE(dialogos_.TextosMensagens().join(QLatin1Char('|')).contains(QStringLiteral("Leitura Concluída!")));
    EXPECT_EQ(EnderecoAtual, kUnidade);
    EXPECT_TRUE(::DispositivoAtual() == esperado);
    EXPECT_EQ(SelecoesDispositivo(), selecoes);
    // A serial nobody answers: the unit id stays, no message.
    LimparEntreCasos({&sim});
    // No error is shown either, so the table was read at unit 3. The completion message needs the
    // serial lookup to be answered as well.
    teste::Atual()->NSerie = 999;
    J()->BitBtnLerClick();
    EXPECT_EQ(EnderecoAtual, kUnidade);
    EXPECT_TRUE(dialogos_.Mostrados().isEmpty());
}

// "Ler" whose reading fails: the failure is shown and never followed by "Leitura Concluída!",
// even when the serial lookup after it is answered; what did not arrive is not shown.
TEST_F(MultiTarifacao, LerQueFalhaNaoAnunciaConclusao) {
    struct Caso {
        const char* nome;
        bool parar;
        const char* mensagem;
    };
    // Two ways to fail: a device that refuses one block but still answers the lookup afterwards,
    // and one that answers nothing.
    const Caso casos[] = {
        {"bloco recusado", false, "-4"},
        {"dispositivo parado", true, "Não foi possível comunicar com o medidor!"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        simuladores_.clear();
        LimparEntreCasos({}, kFecharSocket | kEsvaziarCadastro);
        Simulador& sim = Preparar();
        Tabela(sim);
        teste::Atual()->Endereco = kUnidade;
        // The same window serves both cases, so the value to compare with is taken again each
        // time. Entry 17 is the first of the refused block.
        const QDate antes = J()->Data[16]->date();
        if (c.parar)
            sim.Parar();
        else
            sim.DefinirFalhaNoEndereco(Falha::Excecao, 2, -1, 3, 44083);
        dialogos_.EsperarMensagem(plataforma::BotaoOk, QString::fromUtf8(c.mensagem));
        J()->BitBtnLerClick();
        EXPECT_EQ(dialogos_.Pendentes(), 0);
        // Exactly one message, so the error was not followed by the completion text. ASSERT is
        // used because the next line indexes the list.
        ASSERT_EQ(dialogos_.Mostrados().size(), 1);
        EXPECT_EQ(dialogos_.Mostrados()[0].titulo, QStringLiteral("Erro"));
        EXPECT_EQ(J()->Data[16]->date(), antes);
        EXPECT_EQ(EnderecoAtual, kUnidade);
        EXPECT_TRUE(J()->BitBtnLer->isEnabled());
        // A failed reading must also give back the button and the normal cursor, or the window
        // would look busy for good.
        EXPECT_FALSE(dialogos_.CursorEsperaLigado());
    }
}

TEST_F(MultiTarifacao, AlterarNaOrdemComReinicio) {
    Simulador& sim = Preparar();
    J()->CBMultiTarifa->setCurrentIndex(-1);
    J()->Horas[2]->setTime(QTime(20, 1, 2));
    J()->DataFechamento[12]->setValue(31);
    // Not active but marked yearly: the yearly mark must not reach the device on its own.
    J()->CBAtivo[5]->setChecked(false);
    J()->CBAnual[5]->setChecked(true);
    J()->CBAtivo[34]->setChecked(true);
    J()->CBAnual[34]->setChecked(true);
    J()->Data[34]->setDate(QDate(1999, 12, 25));
    // Counted before the write, because the restart at the end must lead to a new connection.
    const int conexoes = sim.Conexoes();
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Dispositivo alterado!"));
    J()->BitBtnAlterarClick();
    // Writes use smaller blocks than readings, at most 22 registers: the closings go as 22 + 4 and
    // the dates as 22 + 22 + 22 + 4. The sizes are even, so a two-register closing or date is not
    // split between two writes.
    const QList<std::pair<int, int>> esperados = {{44001, 1},  {44011, 8},  {44021, 22}, {44043, 4},
                                                  {44051, 22}, {44073, 22}, {44095, 22}, {44117, 4}};
    EXPECT_EQ(Pedidos(sim, 16), esperados);
    const QList<RequisicaoRegistrada> reqs = sim.Requisicoes();
    ASSERT_FALSE(reqs.isEmpty());
    int coils = 0;
    for (const auto& q : reqs)
        if (q.funcao == 5) {
            ++coils;
            // Address 5 on the wire is coil 6.
            EXPECT_EQ(q.endereco, 5);
            // In a Modbus TCP frame the coil value follows the 7-byte header, the function code
            // and two address bytes, so it sits at bytes 10 and 11. Here it is zero, meaning off.
            EXPECT_EQ(q.bytes.mid(10, 2), Hex("0000"));
        }
    EXPECT_EQ(coils, 1);
    EXPECT_GT(Conexoes(sim, conexoes + 1), conexoes);
    // No item chosen: multi-tariff on; C's time written although C is off.
    EXPECT_EQ(sim.Holding(kUnidade, 44001), 0x0001);
    // The third time starts at 44011 + 4 = 44015: a zero byte and hour 0x14 = 20, then minute 1
    // and second 2 in the next register.
    EXPECT_EQ(sim.Holding(kUnidade, 44015), 0x0014);
    EXPECT_EQ(sim.Holding(kUnidade, 44016), 0x0102);
    // December's closing is at 44021 + 2 * 12 = 44045: day 31 is 0x1F, followed by hour 0.
    EXPECT_EQ(sim.Holding(kUnidade, 44045), 0x1F00);
    // Entry 6 not active: four zero bytes; entry 35 active and yearly, 1999 as 99.
    EXPECT_EQ(sim.Holding(kUnidade, 44061), 0x0000);
    EXPECT_EQ(sim.Holding(kUnidade, 44062), 0x0000);
    // Entry 35 is at 44051 + 2 * 34 = 44119: flags 3 and year 0x63 = 99, then month 0x0C and day
    // 0x19 = 25.
    EXPECT_EQ(sim.Holding(kUnidade, 44119), 0x0363);
    EXPECT_EQ(sim.Holding(kUnidade, 44120), 0x0C19);
    EXPECT_TRUE(J()->BitBtnAlterar->isEnabled());
}

// "Alterar" confirmed, then the window ended (Escape, its close box; "Cancelar" is greyed)
// while the third block's write waits for its reply: the table is written to its end (its
// restart included) and its outcome told once; or, when a later block is refused, the writes
// stop there with that failure's message, the device not restarted. Escape and the close box
// end the window once the writes are over.
TEST_F(MultiTarifacao, AlterarFechadoDuranteAsEscritasVaiAteOFimEDiz) {
    const QList<std::pair<int, int>> todos = {{44001, 1},  {44011, 8},  {44021, 22}, {44043, 4},
                                              {44051, 22}, {44073, 22}, {44095, 22}, {44117, 4}};
    Simulador& sim = Preparar();
    Tabela(sim);
    for (const bool recusado : {false, true}) {
        for (const teste::FormaDeFechar& forma : teste::FormasDeFechar()) {
            SCOPED_TRACE(forma.nome + (recusado ? " recusado" : " aceito"));
            // One simulator and one window serve all the combinations, so the requests and faults
            // of the previous one must be cleared first.
            LimparEntreCasos({&sim});
            const FimDuranteEscrita fim = FecharDuranteEscrita(
                J(), sim, forma, 16, 44021,
                [this] {
                    // A tick completes a reading, which leaves the write button enabled; the write
                    // under test starts from that button.
                    Ler();
                    EXPECT_TRUE(J()->BitBtnAlterar->isEnabled());
                },
                J()->BitBtnAlterar, J()->BitBtnCancelar,
                recusado ? std::function<void()>([&sim] { sim.DefinirFalhaNoEndereco(Falha::Excecao, 3, -1, 16, 44073); })
                         : std::function<void()>(),
                recusado ? QStringLiteral("ILEGAL_DATA_VALUE") : QStringLiteral("Dispositivo alterado!"));
            EXPECT_TRUE(fim.retida);
            // The refused block is tried six times, as every write is.
            using Pedido = std::pair<int, int>;
            // When refused, the five blocks before 44073 go once each and 44073 six times, eleven
            // writes in all; 44095 and 44117 are not sent.
            const QList<Pedido> esperados = recusado ? todos.mid(0, 5) + QList<Pedido>(6, todos[5]) : todos;
            EXPECT_EQ(Pedidos(sim, 16), esperados);
            EXPECT_EQ(Pedidos(sim, 5).size(), recusado ? 0 : 1);
            EXPECT_FALSE(fim.aberta);
            EXPECT_FALSE(J()->isVisible());
            // Messages left from this case would otherwise be counted in the next one.
            dialogos_.Limpar();
        }
    }
}

TEST_F(MultiTarifacao, AlterarRecusadoNaoReinicia) {
    Simulador& sim = Preparar();
    // The third block is refused, after the flags and times have already been accepted, so the
    // device keeps those and is not restarted.
    sim.DefinirFalhaNoEndereco(Falha::Excecao, 3, -1, 16, 44021);
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("-5"));
    J()->BitBtnAlterarClick();
    for (const auto& q : sim.Requisicoes())
        EXPECT_NE(q.funcao, 5);
    // The last write seen is the refused block: the dates after it are not attempted.
    EXPECT_EQ(Pedidos(sim, 16).last().first, 44021);
    // The read-only level sends nothing.
    LimparEntreCasos({&sim});
    AcessoRestrito = 1;
    J()->BitBtnAlterarClick();
    EXPECT_EQ(sim.QuantidadeRequisicoes(), 0);
    // Even an explicit request to enable the commands leaves the write button greyed at this
    // level.
    J()->HabilitarComandos(true);
    EXPECT_FALSE(J()->BitBtnAlterar->isEnabled());
}

TEST_F(MultiTarifacao, ArquivoDeProgramacao) {
    J()->CBMultiTarifa->setCurrentIndex(0);
    J()->CBReservadoC->setChecked(true);
    J()->Horas[0]->setTime(QTime(17, 45, 10));
    J()->DataFechamento[0]->setValue(9);
    // The remainders by 4 and 3 mix all combinations of active and yearly. Days run from 2 to 28,
    // so the date exists in every month. Index 34 is active, not yearly, 09/11/2030.
    for (int i = 0; i < kDatasMultiTarifacao; ++i) {
        J()->CBAtivo[i]->setChecked(i % 4 != 0);
        J()->CBAnual[i]->setChecked(i % 3 == 0);
        J()->Data[i]->setDate(QDate(2030, i % 12 + 1, i % 27 + 2));
    }
    const ConteudoMultiTarifacao salvo = J()->Conteudo();
    const QString caminho = Caminho(QStringLiteral("mt.txt"));
    dialogos_.EsperarArquivo(caminho).EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Programação salva!"));
    J()->ConfigPeriodoSalvarComoClick();
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray texto = f.readAll();
    f.close();
    EXPECT_EQ(texto.size(), 645);
    // simplified() turns each run of whitespace, line breaks included, into one space, so the
    // split gives just the values.
    const QList<QByteArray> valores = texto.simplified().split(' ');
    ASSERT_EQ(valores.size(), 211);

    // Writes the given text to a file, loads it and checks the message. C is unticked first: the
    // saved programming has it ticked, so its state afterwards tells whether the file was applied.
    // A failed ASSERT in here leaves only the lambda, not the test.
    auto carregar = [&](const QByteArray& conteudo, const QString& mensagem, const QString& titulo) {
        LimparEntreCasos();
        const QString arquivo = Caminho(QStringLiteral("carregar.txt"));
        QFile g(arquivo);
        ASSERT_TRUE(g.open(QIODevice::WriteOnly | QIODevice::Truncate));
        g.write(conteudo);
        g.close();
        J()->CBReservadoC->setChecked(false);
        dialogos_.EsperarArquivo(arquivo).EsperarMensagem(plataforma::BotaoOk, mensagem);
        J()->ConfigPeriodoCarregarClick();
        ASSERT_EQ(dialogos_.Mostrados().size(), 2);
        EXPECT_EQ(dialogos_.Mostrados()[0].titulo, QStringLiteral("Carregar Programa"));
        EXPECT_EQ(dialogos_.Mostrados()[1].titulo, titulo);
    };
    // The day of holiday 30 lies outside the CRC.
    QList<QByteArray> ultimo = valores;
    // Index 208 is the day of entry 35, the last date. It was saved as 9, and 0x1C makes it 28
    // without the file being refused.
    ultimo[208] = "1C";
    carregar(ultimo.join(' '), QStringLiteral("Arquivo Carregado"), QStringLiteral("Informação"));
    EXPECT_TRUE(J()->CBReservadoC->isChecked());
    ConteudoMultiTarifacao esperado = salvo;
    esperado.datas[34].data = QDate(2030, 11, 28);
    // What an inactive entry held is not kept in the file: it comes back as 01/01/2000 and not
    // yearly.
    for (DataMultiTarifacao& d : esperado.datas)
        if (!d.ativo) {
            d.anual = false;
            d.data = QDate(2000, 1, 1);
        }
    EXPECT_EQ(MontarImagemMultiTarifacao(J()->Conteudo()), MontarImagemMultiTarifacao(esperado));
    EXPECT_EQ(J()->Data[34]->date(), QDate(2030, 11, 28));
    // Entry 1 was saved inactive but yearly. The images compared above hold zeros for inactive
    // entries, so the tick has to be checked in the window itself.
    EXPECT_FALSE(J()->CBAnual[0]->isChecked());

    QList<QByteArray> primeiro = valores;
    // Unlike the last day, the first value is covered by the check, so changing it gets the file
    // refused as corrupted.
    primeiro[0] = "07";
    carregar(primeiro.join(' '), QStringLiteral("Arquivo de programação corrompido!"), QStringLiteral("Erro"));
    EXPECT_FALSE(J()->CBReservadoC->isChecked());
    // One value short, 210 of 211, is reported as unreadable, not as corrupted.
    carregar(valores.mid(0, 210).join(' '), QStringLiteral("Não foi possível ler o arquivo de programação!"),
             QStringLiteral("Erro"));
    // A refused file leaves the window's fields as they were.
    EXPECT_FALSE(J()->CBReservadoC->isChecked());
}

TEST_F(MultiTarifacao, FecharReabreOCadastroEParaOLaco) {
    Preparar();
    // Starts as if the reading loop were running, so that closing the window has a loop to end.
    EstadoLeitura = kLeituraEmLaco;
    J()->show();
    J()->BitBtnCancelarClick();
    EXPECT_FALSE(J()->isVisible());
    EXPECT_FALSE(J()->TimerLeituras->isActive());
    // Closing stops the window's timer and also tells the loop to leave through the shared state.
    EXPECT_EQ(EstadoLeitura, kLeituraSair);
    EXPECT_EQ(CampoDaLinha(kSerie, "NSerie"), kSerie);
}

} // namespace
