// The tariff-period window end to end against the device simulator on loopback: the first
// showing's read, "Ler", programming one device and all devices, and the programming files.
#include "TarifasTeste.h"

#include "core/Cadastro.h"
#include "core/Conexao.h"
#include "core/DispositivoAtual.h"
#include "core/Password.h"
#include "core/Requisicoes.h"
#include "core/Selecao.h"
#include "platform/Tabela.h"
#include "platform/Tempo.h"
#include "support/DispositivoTeste.h"
#include "support/Espera.h"
#include "support/TimeoutsTeste.h"
#include "tariffs/ConfigPeriodo.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QTimeEdit>
#include <QTimer>

namespace {

using teste::Falha;
using teste::RequisicaoRegistrada;
using teste::Simulador;

// Both simulated meters in this file use unit 1, so requests are told apart by the simulator that
// received them, not by unit id.
constexpr uint8_t kUnidade = 1;
constexpr int kSerie = 1460016;

// Turns a 4xxxx register number into the zero-based address a Modbus frame carries: 40009 becomes
// 8. A number below 40001 would wrap round to a large address, so pass holding register numbers.
uint16_t H(int registro) { return static_cast<uint16_t>(registro - 40001); }

// Opened without text mode, so CR LF pairs come through as they are on disk and can be counted. A
// file that can't be opened and an empty one both give an empty array.
QByteArray LerArquivo(const QString& caminho) {
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Replaces what the file held. True means it opened and took the whole array; callers assert on
// it, so a broken set-up is not mistaken for a failed load.
bool GravarArquivo(const QString& caminho, const QByteArray& bytes) {
    QFile f(caminho);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// Creates the window for each test and frees it afterwards. Helpers cover both sides of an
// exchange: some fill the window and press its buttons, others turn what the simulator recorded
// into lists and images that can be compared whole.
class ConfPeriodo : public teste::TarifasTeste {
protected:
    void SetUp() override {
        TarifasTeste::SetUp();
        FormConfPeriodo = new TFormConfPeriodo();
        // Pins the PC clock, so a test can state the exact date and time the window must show. A
        // test that needs another clock replaces this one, as RelogioDoPC does.
        plataforma::DefinirRelogioPC([] { return QDateTime(QDate(2025, 8, 14), QTime(9, 8, 7)); });
    }
    void TearDown() override {
        // The window goes before the base fixture is torn down, and the global is cleared so that
        // nothing finds a deleted window through it.
        delete FormConfPeriodo;
        FormConfPeriodo = nullptr;
        TarifasTeste::TearDown();
    }

    // Reads the global on each call, so it is valid between SetUp and TearDown.
    TFormConfPeriodo* J() { return FormConfPeriodo; }

    // The current device, model 146 sub-model 16, connected.
    Simulador& Preparar() { return SimuladoAtual(kUnidade, kSerie, 146, 16, 10); }

    // Returns copies in the order the simulator recorded them. The codes used here are Modbus 3
    // (read holding registers) and 16 (write multiple registers). Retries are recorded as requests
    // too, so they count.
    static QList<RequisicaoRegistrada> DaFuncao(const Simulador& sim, uint8_t funcao) {
        QList<RequisicaoRegistrada> r;
        for (const auto& q : sim.Requisicoes())
            if (q.funcao == funcao)
                r << q;
        return r;
    }

    // The 208 image bytes the device holds.
    static ImagemPeriodosBytes ImagemNoDispositivo(const Simulador& sim) {
        ImagemPeriodosBytes img{};
        for (int r = 0; r < kRegistrosPeriodos; ++r) {
            // Register r carries image bytes 2r and 2r + 1, high byte first: 0x1234 in the first
            // register gives img[0] = 0x12 and img[1] = 0x34.
            const uint16_t v = sim.Holding(kUnidade, kRegistroPeriodos + r);
            img[2 * r] = uint8_t(v >> 8);
            img[2 * r + 1] = uint8_t(v & 0xFF);
        }
        return img;
    }
    // The reverse of ImagemNoDispositivo: loads a whole image into the simulator, for the tests
    // that read it back through the window.
    static void GravarImagem(Simulador& sim, const ImagemPeriodosBytes& img) {
        sim.DefinirHoldingBytes(kUnidade, kRegistroPeriodos,
                                QByteArray(reinterpret_cast<const char*>(img.data()), kBytesPeriodos));
    }

    // The 19 writes of a programming, in order: (first register, count).
    static QList<std::pair<int, int>> OrdemEsperada() {
        // The clock block, four registers from 40129, goes before the blocks of the image, which
        // follow in the order of kBlocosPeriodos.
        QList<std::pair<int, int>> ordem{{40129, 4}};
        for (const BlocoPeriodos& b : kBlocosPeriodos)
            ordem.append({b.registro, b.registros});
        return ordem;
    }
    // Lists each function-16 request as (register, count), undoing the offset of H: address 8 is
    // shown as 40009. Pass unit 0 for a broadcast. A wrong unit fails the test but the list is
    // still completed, so the caller's comparison also reports.
    static QList<std::pair<int, int>> Escritas(const Simulador& sim, uint8_t unidade) {
        QList<std::pair<int, int>> r;
        for (const auto& q : DaFuncao(sim, 16)) {
            EXPECT_EQ(q.unidade, unidade);
            r.append({q.endereco + 40001, q.quantidade});
        }
        return r;
    }

    // A window whose every field differs from its initial state.
    void PreencherTudo() {
        J()->DateTimePickerPonta->setTime(QTime(18, 0, 0));
        J()->DateTimePickerFPI->setTime(QTime(21, 15, 30));
        J()->DateTimePickerFPC->setTime(QTime(6, 30, 0));
        // A general closing day of 0 leaves the monthly days in force and enabled; any test that
        // wants them off sets another value.
        J()->CSpinEditFechamentoGeral->setValue(0);
        J()->DateTimePickerFechamentoGeral->setTime(QTime(23, 0, 1));
        for (int m = 0; m < kMeses; ++m) {
            // Each month gets its own day and time, so a swap between months shows up. April (m =
            // 3) gets day 5 at 04:06:08, which RegrasDaImagemNoDispositivo looks for in the image.
            J()->CSpinEditFechamento[m]->setValue(m + 2);
            J()->DateTimePickerFechamento[m]->setTime(QTime(m + 1, m + 3, m + 5));
        }
        for (int n = 0; n < kDatasSemDistincao; ++n) {
            J()->DateTimePickerDSD[n]->DefinirData(QDate(2020 + n, n + 1, n + 10));
            // The third date stays unticked, so that the file test also covers a date that must
            // come back empty.
            J()->DateTimePickerDSD[n]->DefinirMarcada(n != 2);
        }
        for (int n = 0; n < kFeriados; ++n) {
            // The remainders keep each date valid: the month stays within 1 to 12 and the day
            // within 1 to 28. For n = 13 this gives 14/02/2014.
            J()->DateTimePickerFeriado[n]->DefinirData(QDate(2001 + n, n % 12 + 1, n % 28 + 1));
            // Indexes 0, 3, 6 and so on are unticked. Tests rely on it: holiday 0 is an unticked
            // sample and holiday 1 a ticked one.
            J()->DateTimePickerFeriado[n]->DefinirMarcada(n % 3 != 0);
        }
    }

    // Queues the final message before the click, because the command shows it while the click is
    // still being handled. Use it where programming must succeed; tests of refused commands queue
    // their own message.
    void Programar(bool todos) {
        dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Dispositivo alterado!"));
        if (todos)
            J()->BitBtn1->click();
        else
            J()->BitBtnConfigPeriodoAlterar->click();
    }
};

// ---- Reading ------------------------------------------------------------------------------

TEST_F(ConfPeriodo, PrimeiraExibicaoLeUmaVezSemMensagem) {
    Simulador& sim = Preparar();
    // LeituraInicialFeita is still clear here, so this showing sends the read. Tests that set it
    // to 1 beforehand do so to keep that read out of their request counts.
    J()->show();
    // One read of the whole image, no message box.
    const QList<RequisicaoRegistrada> leituras = DaFuncao(sim, 3);
    ASSERT_EQ(leituras.size(), 1);
    EXPECT_EQ(leituras[0].endereco, H(40009));
    // 104 registers of two bytes are the 208 bytes of the image, fetched in a single request.
    EXPECT_EQ(leituras[0].quantidade, 104);
    EXPECT_EQ(LeituraInicialFeita, 1);
    EXPECT_EQ(dialogos_.Bips(), 1);
    EXPECT_EQ(J()->TextoStatus(), QStringLiteral("Programação atual do Medidor"));
    // All zero: tariff times off, days 0, every date empty.
    EXPECT_FALSE(J()->CheckBoxHorario->isChecked());
    // Three zero times are taken as tariff times switched off, which clears the box and disables
    // the three pickers.
    for (QTimeEdit* e : {J()->DateTimePickerPonta, J()->DateTimePickerFPI, J()->DateTimePickerFPC}) {
        EXPECT_FALSE(e->isEnabled());
        EXPECT_EQ(e->time(), QTime(0, 0, 0));
    }
    EXPECT_EQ(J()->CSpinEditFechamentoGeral->value(), 0);
    for (int m = 0; m < kMeses; ++m) {
        EXPECT_EQ(J()->CSpinEditFechamento[m]->value(), 0) << m;
        EXPECT_TRUE(J()->CSpinEditFechamento[m]->isEnabled());
    }
    for (SeletorData* s : J()->DateTimePickerDSD) {
        EXPECT_FALSE(s->Marcada());
        // An empty date still needs a value in its picker: it shows 01/01/2000, unticked.
        EXPECT_EQ(s->Data(), QDate(2000, 1, 1));
        EXPECT_FALSE(s->isEnabled());
    }
    for (SeletorData* s : J()->DateTimePickerFeriado) {
        EXPECT_FALSE(s->Marcada());
        EXPECT_EQ(s->Data(), QDate(2000, 1, 1));
    }
    EXPECT_FALSE(J()->CheckBoxHabDSD->isChecked());
    EXPECT_FALSE(J()->CheckBoxHabFeriado->isChecked());
    // The PC clock runs while the window is open.
    EXPECT_TRUE(J()->Timer->isActive());
    // Calls the handler directly instead of waiting for the timer, so the pickers take the pinned
    // clock at once.
    J()->TimerTimer();
    EXPECT_EQ(J()->DateTimePickerConfigPeriodoData->date(), QDate(2025, 8, 14));
    EXPECT_EQ(J()->DateTimePickerConfigPeriodoHora->time(), QTime(9, 8, 7));

    // A second showing reads nothing; "Ler" ends with its message.
    J()->BitBtnConfigPeriodoCancelar->click();
    EXPECT_FALSE(J()->isVisible());
    EXPECT_FALSE(J()->Timer->isActive());
    J()->show();
    // Still the one read of the first showing: closing the window does not reset
    // LeituraInicialFeita.
    EXPECT_EQ(DaFuncao(sim, 3).size(), 1);
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Leitura Concluída!"));
    J()->BitBtnConfigPeriodosLer->click();
    EXPECT_EQ(DaFuncao(sim, 3).size(), 2);
    // One box in the whole test, the one from "Ler", which confirms that the read of the first
    // showing put up none.
    ASSERT_EQ(dialogos_.Mostrados().size(), 1);
    EXPECT_EQ(dialogos_.Mostrados()[0].titulo, QStringLiteral("Aviso"));
    EXPECT_EQ(dialogos_.Mostrados()[0].icone, plataforma::Icone::Informacao);
}

// A device that does not answer the first showing: only the request error; the window keeps
// its initial values and unticks the holidays; no second read at the next showing.
TEST_F(ConfPeriodo, PrimeiraLeituraSemRespostaMantemAJanela) {
    Simulador& sim = Preparar();
    sim.DefinirFalha(Falha::Silencio);
    // Must come before show(): it shortens the time-outs armed from then on, and the first read is
    // sent during the showing.
    teste::TimeoutsCurtos();   // the device is silent on purpose
    dialogos_.EsperarMensagem();
    J()->show();
    EXPECT_EQ(dialogos_.Mostrados().size(), 1);
    EXPECT_EQ(dialogos_.Mostrados()[0].titulo, QStringLiteral("Erro"));
    // The flag is set although the read failed. That is why the second showing below sends
    // nothing.
    EXPECT_EQ(LeituraInicialFeita, 1);
    EXPECT_TRUE(J()->TextoStatus().isEmpty());
    EXPECT_TRUE(J()->CheckBoxHorario->isChecked());
    // Still the window's initial value; a failed read must not zero the fields the way an all-zero
    // image does.
    EXPECT_EQ(J()->DateTimePickerPonta->time(), QTime(17, 30, 0));
    for (SeletorData* s : J()->DateTimePickerDSD) {
        EXPECT_TRUE(s->Marcada());
        EXPECT_EQ(s->Data(), QDate(2007, 1, 1));
    }
    for (SeletorData* s : J()->DateTimePickerFeriado)
        EXPECT_FALSE(s->Marcada());
    // Taken after the failure, so it already includes whatever attempts the read made; the second
    // showing must add none.
    const int pedidos = sim.QuantidadeRequisicoes();
    J()->hide();
    J()->show();
    EXPECT_EQ(sim.QuantidadeRequisicoes(), pedidos);
}

// An impossible value stops the filling at its field: earlier fields show the device's values,
// later ones keep theirs, and no beep, status or final message follows.
TEST_F(ConfPeriodo, ValorImpossivelParaOPreenchimento) {
    Simulador& sim = Preparar();
    LeituraInicialFeita = 1;
    ImagemPeriodosBytes img{};
    // Values are BCD, so the hex digits read as decimal: 0x17 is 17 hours, and with the zero bytes
    // after it the peak starts at 17:00:00.
    img[kBytePonta] = 0x17;
    img[kByteFechamentoGeral] = 0x05;
    // Dates are stored as day, month and two-digit year: 05 03 24 is 05/03/2024.
    // ByteDataSemDistincao and ByteFeriado count from 1 while the picker arrays count from 0, so
    // number 1 here is DateTimePickerDSD[0].
    img[ByteDataSemDistincao(1)] = 0x05;
    img[ByteDataSemDistincao(1) + 1] = 0x03;
    img[ByteDataSemDistincao(1) + 2] = 0x24;
    // A valid 01/01/2000 just before the impossible holiday, to show that the filling got as far
    // as its neighbour.
    img[ByteFeriado(1)] = 0x01;
    img[ByteFeriado(1) + 1] = 0x01;
    img[ByteFeriado(2)] = 0x31;   // 31/02/2024
    img[ByteFeriado(2) + 1] = 0x02;
    img[ByteFeriado(2) + 2] = 0x24;
    GravarImagem(sim, img);
    // Marks the picker right after the impossible one. If the filling went on past the error, the
    // image's empty date would replace 07/07/2011.
    J()->DateTimePickerFeriado[2]->DefinirData(QDate(2011, 7, 7));
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("\"31/02/2024\" não é uma data válida."));
    J()->BitBtnConfigPeriodosLerClick();
    EXPECT_EQ(dialogos_.Mostrados().size(), 1);
    EXPECT_EQ(dialogos_.Mostrados()[0].icone, plataforma::Icone::Erro);
    EXPECT_EQ(dialogos_.Bips(), 0);
    EXPECT_TRUE(J()->TextoStatus().isEmpty());
    // The error leaves the command early, and the wait cursor must be switched off on that path
    // too.
    EXPECT_FALSE(dialogos_.CursorEsperaLigado());
    EXPECT_EQ(J()->DateTimePickerPonta->time(), QTime(17, 0, 0));
    EXPECT_EQ(J()->CSpinEditFechamentoGeral->value(), 5);
    // The general closing day 5 was filled in before the error and has already taken the monthly
    // days out of use.
    EXPECT_FALSE(J()->CSpinEditFechamento[0]->isEnabled());
    EXPECT_TRUE(J()->DateTimePickerDSD[0]->Marcada());
    EXPECT_EQ(J()->DateTimePickerDSD[0]->Data(), QDate(2024, 3, 5));
    EXPECT_EQ(J()->DateTimePickerFeriado[0]->Data(), QDate(2000, 1, 1));
    EXPECT_EQ(J()->DateTimePickerFeriado[2]->Data(), QDate(2011, 7, 7));
    // A time: hour 24.
    LimparEntreCasos({&sim});
    // The bad holiday is still in the image, yet the message is about the hour: the tariff times
    // are filled in before the holidays, and the first impossible value ends the filling.
    img[kByteFPC] = 0x24;
    GravarImagem(sim, img);
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("\"24:00:00\" não é uma hora válida."));
    J()->BitBtnConfigPeriodosLerClick();
}

TEST_F(ConfPeriodo, SemDispositivoNadaEEnviado) {
    Simulador& sim = Preparar();
    LeituraInicialFeita = 1;
    // Modbus units run from 1 to 247. These are a negative address, the broadcast address 0 and
    // the first value above the range; none of them may be read or programmed as a single device.
    for (int endereco : {-1, 0, 248}) {
        SCOPED_TRACE(endereco);
        LimparEntreCasos({&sim});
        teste::Atual()->Endereco = endereco;
        dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Nenhum dispositivo selecionado"));
        J()->BitBtnConfigPeriodosLer->click();
        dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Nenhum dispositivo selecionado"));
        J()->BitBtnConfigPeriodoAlterar->click();
        EXPECT_EQ(sim.QuantidadeRequisicoes(), 0);
    }
}

// ---- Programming ----------------------------------------------------------------------------

TEST_F(ConfPeriodo, AlterarEnviaDezenoveBlocosNaOrdem) {
    Simulador& sim = Preparar();
    LeituraInicialFeita = 1;
    // Registers 40015 and 40016 sit inside the image but belong to no written block. Known values
    // in them reveal any write that spills over.
    sim.DefinirHolding(kUnidade, 40015, 0xABCD);
    sim.DefinirHolding(kUnidade, 40016, 0x1234);
    PreencherTudo();
    J()->RadioButtonConfigPeriodoManual->click();
    EXPECT_TRUE(J()->DateTimePickerConfigPeriodoData->isEnabled());
    J()->DateTimePickerConfigPeriodoData->setDate(QDate(2024, 3, 5));
    J()->DateTimePickerConfigPeriodoHora->setTime(QTime(10, 31, 7));
    Programar(false);
    EXPECT_EQ(Escritas(sim, kUnidade), OrdemEsperada());
    // Tuesday 05/03/2024 10:31:07.
    EXPECT_EQ(sim.Holding(kUnidade, 40129), 0x0007);
    // The clock is seven BCD bytes after a zero byte: seconds, minutes, hour, weekday counted from
    // Sunday = 1, day, month, year. Here they are 07, 31, 10, 03, 05, 03 and 24, so this register
    // pairs minutes with hour and the next one weekday with day.
    EXPECT_EQ(sim.Holding(kUnidade, 40130), 0x3110);
    EXPECT_EQ(sim.Holding(kUnidade, 40131), 0x0305);
    EXPECT_EQ(sim.Holding(kUnidade, 40132), 0x0324);
    // The device holds the window's image; the reserved registers are untouched.
    ImagemPeriodosBytes esperado = MontarImagemPeriodos(J()->Conteudo());
    // The window's own image can't know these four bytes. Register 40015 is six registers after
    // 40009, so its bytes are 12 and 13, and 40016 has 14 and 15.
    esperado[12] = 0xAB;
    esperado[13] = 0xCD;
    esperado[14] = 0x12;
    esperado[15] = 0x34;
    EXPECT_EQ(ImagemNoDispositivo(sim), esperado);
    EXPECT_EQ(J()->TextoStatus(), QStringLiteral("Alterada a Programação do Medidor"));
    EXPECT_EQ(dialogos_.Bips(), 1);
    ASSERT_EQ(dialogos_.Mostrados().size(), 1);
    EXPECT_EQ(dialogos_.Mostrados()[0].titulo, QStringLiteral("Aviso"));
    EXPECT_TRUE(J()->BitBtnConfigPeriodoAlterar->isEnabled());
}

// Opened for one period meter, the window stays that meter's: once another device is current
// (here a 146/19 made current whole), its commands send nothing, to the new device or to the
// one it shows, and each click is answered as not carried out. Shown again for the 146/19,
// the window programs that one.
TEST_F(ConfPeriodo, DepoisDeOutroDispositivoNadaVaiAoNovo) {
    // The two meters share the unit id and differ in serial number and sub-model, so a command
    // that checked the unit alone would take one for the other.
    Simulador& sim16 = Preparar();
    constexpr int kSerie19 = 1460019;
    Simulador& sim19 = Dispositivo(3, kUnidade, kSerie19, 146, 19, 10);
    Cadastrar({kSerie19, sim19.Endereco(), 146, 19, 10, kUnidade, QString()});
    J()->show();
    // The window has now read from the 146/16 and is tied to it. The test has no meaning
    // otherwise, hence the assert.
    ASSERT_EQ(DaFuncao(sim16, 3).size(), 1);
    PreencherTudo();
    ASSERT_TRUE(cadastro::LocalizarSerie(Medidor(), kSerie19));
    // LocalizarSerie has just placed the table on the row of the second meter; LerLinha reads that
    // row, so the two calls must stay together and in this order.
    TornarAtual(DispositivoDaLinha(cadastro::LerLinha(Medidor())));
    ASSERT_EQ(NSerieAtual, kSerie19);

    const QString kMudou = QStringLiteral("Comando não executado: o dispositivo selecionado mudou.");
    // Kept to show that a refused command leaves the status text alone as well.
    const QString status = J()->TextoStatus();
    const struct {
        const char* nome;
        QPushButton* botao;
    } botoes[] = {{"Alterar", J()->BitBtnConfigPeriodoAlterar},
                  {"Alterar Todos", J()->BitBtn1},
                  {"Ler", J()->BitBtnConfigPeriodosLer}};
    for (const auto& b : botoes) {
        SCOPED_TRACE(b.nome);
        LimparEntreCasos({&sim16, &sim19});
        dialogos_.EsperarMensagem(plataforma::BotaoOk, kMudou);
        b.botao->click();
        // Waits until the queued message has been shown, so the check doesn't depend on it
        // appearing before the click returns.
        EXPECT_TRUE(teste::EsperarAte([this] { return dialogos_.Pendentes() == 0; }));
        EXPECT_EQ(dialogos_.Mostrados().size(), 1);
        EXPECT_EQ(sim19.QuantidadeRequisicoes(), 0);
        EXPECT_EQ(sim16.QuantidadeRequisicoes(), 0);
        EXPECT_EQ(J()->TextoStatus(), status);
    }

    // Hiding and showing again ties the window to the device that is current now, the 146/19.
    J()->hide();
    J()->show();
    // Drops what was recorded so far, so the counts below cover the programming alone.
    LimparEntreCasos({&sim16, &sim19});
    Programar(false);
    EXPECT_EQ(Escritas(sim19, kUnidade), OrdemEsperada());
    EXPECT_EQ(sim16.QuantidadeRequisicoes(), 0);
    J()->hide();
}

// "PC" writes the PC clock of the command's start, not what the pickers show.
TEST_F(ConfPeriodo, RelogioDoPC) {
    Simulador& sim = Preparar();
    LeituraInicialFeita = 1;
    int chamadas = 0;
    // The first call gives the last seconds of 2026, later ones a time in 2027. A command that
    // read the clock twice, say once for the date and once for the time, would write a mixture of
    // the two.
    plataforma::DefinirRelogioPC([&chamadas] {
        ++chamadas;
        return chamadas == 1 ? QDateTime(QDate(2026, 12, 31), QTime(23, 59, 58))
                             : QDateTime(QDate(2027, 1, 1), QTime(0, 0, 30));
    });
    // A date and time far from both clock values, so writing the pickers by mistake could not
    // pass.
    J()->DateTimePickerConfigPeriodoData->setDate(QDate(2010, 1, 1));
    J()->DateTimePickerConfigPeriodoHora->setTime(QTime(1, 2, 3));
    Programar(false);
    EXPECT_EQ(chamadas, 1);
    // Thursday.
    EXPECT_EQ(sim.Holding(kUnidade, 40129), 0x0058);
    // Same layout as in AlterarEnviaDezenoveBlocosNaOrdem: 59 minutes and 23 hours here, then
    // weekday 5 with day 31, then month 12 with year 26.
    EXPECT_EQ(sim.Holding(kUnidade, 40130), 0x5923);
    EXPECT_EQ(sim.Holding(kUnidade, 40131), 0x0531);
    EXPECT_EQ(sim.Holding(kUnidade, 40132), 0x1226);
}

TEST_F(ConfPeriodo, EscritaRecusadaParaAProgramacao) {
    struct Caso {
        int registro;          // the refused block
        int escritasNoDisp;    // function-16 requests the device saw
    };
    Simulador& sim = Preparar();
    LeituraInicialFeita = 1;
    // A refused block is sent six times in all. 40129 is the first block, so six writes are seen;
    // 40043 comes after seven accepted ones, the clock and six image blocks, which makes 13.
    for (const Caso c : {Caso{40129, 6}, Caso{40043, 7 + 6}}) {
        SCOPED_TRACE(c.registro);
        LimparEntreCasos({&sim});
        // The fault is tied to function 16 and to this register, so the blocks before it are
        // accepted as usual.
        sim.DefinirFalhaNoEndereco(Falha::Excecao, 2, -1, 16, c.registro);
        const QString status = J()->TextoStatus();
        dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("-4"));
        J()->BitBtnConfigPeriodoAlterar->click();
        // Cleared at once, so that the fault does not carry over to the next block in the list.
        sim.LimparFalha();
        const QList<std::pair<int, int>> escritas = Escritas(sim, kUnidade);
        // The refused block was tried with the request layer's retries, and nothing followed.
        EXPECT_EQ(escritas.size(), c.escritasNoDisp);
        // The last write is still the refused block: the command stops there instead of going on
        // with the rest.
        EXPECT_EQ(escritas.last().first, c.registro);
        EXPECT_EQ(J()->TextoStatus(), status);
        EXPECT_EQ(dialogos_.Mostrados().size(), 1);
    }
}

// Programming writes the window as it stands; a read brings it back.
TEST_F(ConfPeriodo, RegrasDaImagemNoDispositivo) {
    Simulador& sim = Preparar();
    LeituraInicialFeita = 1;
    PreencherTudo();
    // Peak equal to FPC with the box ticked: the three times are written as zero.
    J()->DateTimePickerFPC->setTime(J()->DateTimePickerPonta->time());
    // Holidays switched off as a group: thirty empty holidays whatever their own boxes say.
    J()->CheckBoxHabFeriado->setChecked(false);
    // Switching the group off disables the pickers but keeps each tick, which is what lets the
    // group be switched back on later without loss.
    EXPECT_FALSE(J()->DateTimePickerFeriado[1]->isEnabled());
    EXPECT_TRUE(J()->DateTimePickerFeriado[1]->Marcada());
    // A 1999 date and a general closing day.
    J()->DateTimePickerDSD[0]->DefinirData(QDate(1999, 4, 8));
    // The general day disables the monthly fields on screen only; their values are still written,
    // as the April checks below show.
    J()->CSpinEditFechamentoGeral->setValue(5);
    EXPECT_FALSE(J()->CSpinEditFechamento[3]->isEnabled());
    EXPECT_FALSE(J()->DateTimePickerFechamento[3]->isEnabled());
    Programar(false);
    const ImagemPeriodosBytes img = ImagemNoDispositivo(sim);
    for (int b = 0; b < 12; ++b)
        EXPECT_EQ(img[b], 0) << b;
    // The holidays are the tail of the image, so this runs from the first one to the last byte.
    for (int b = ByteFeriado(1); b < kBytesPeriodos; ++b)
        EXPECT_EQ(img[b], 0) << b;
    // Only two digits of the year are stored: 1999 is written as 0x99, and the read further down
    // brings it back as 2099.
    EXPECT_EQ(img[ByteDataSemDistincao(1) + 2], 0x99);
    EXPECT_EQ(img[kByteFechamentoGeral], 0x05);
    EXPECT_EQ(img[ByteFechamentoMes(4)], 0x05);   // April shows 5 and is written
    // The hour follows the day: PreencherTudo gave April 04:06:08.
    EXPECT_EQ(img[ByteFechamentoMes(4) + 1], 0x04);

    // Ticking the group again brings back the pickers with their own boxes.
    J()->CheckBoxHabFeriado->setChecked(true);
    EXPECT_TRUE(J()->DateTimePickerFeriado[1]->Marcada());
    EXPECT_FALSE(J()->DateTimePickerFeriado[0]->Marcada());

    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Leitura Concluída!"));
    J()->BitBtnConfigPeriodosLer->click();
    // The three zero times written above come back as tariff times switched off, although the box
    // was ticked when they were programmed.
    EXPECT_FALSE(J()->CheckBoxHorario->isChecked());
    EXPECT_EQ(J()->DateTimePickerDSD[0]->Data(), QDate(2099, 4, 8));
    // With thirty empty holidays in the image, the read clears the group box, which in turn
    // disables the pickers.
    EXPECT_FALSE(J()->CheckBoxHabFeriado->isChecked());
    EXPECT_FALSE(J()->DateTimePickerFeriado[0]->isEnabled());
    EXPECT_EQ(J()->CSpinEditFechamentoGeral->value(), 5);
    EXPECT_FALSE(J()->CSpinEditFechamento[0]->isEnabled());
    EXPECT_EQ(J()->CSpinEditFechamento[3]->value(), 5);
}

// A closing day read from bytes that are not BCD has no BCD form: nothing is written.
TEST_F(ConfPeriodo, DiaSemFormaBCDNaoEProgramado) {
    Simulador& sim = Preparar();
    LeituraInicialFeita = 1;
    ImagemPeriodosBytes img{};
    // Each half of the byte is taken as a digit without a check: 0xA is 10 and 5 is 5, so 10 * 10
    // + 5 = 105.
    img[ByteFechamentoMes(7)] = 0xA5;   // decodes as 105
    GravarImagem(sim, img);
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Leitura Concluída!"));
    J()->BitBtnConfigPeriodosLer->click();
    // The field shows the odd value as read rather than forcing it into the month, so the user
    // sees what the device holds.
    EXPECT_EQ(J()->CSpinEditFechamento[6]->value(), 105);
    // The arrows bring it back into the month's range.
    J()->CSpinEditFechamento[6]->stepBy(1);
    // A step up from 105 does not give 106: stepping keeps to the month, and July ends at 31.
    EXPECT_EQ(J()->CSpinEditFechamento[6]->value(), 31);
    // setValue is not held to the month's range. 99 is no day of July, but it has two digits and
    // so a BCD form, 0x99, and is programmed.
    J()->CSpinEditFechamento[6]->setValue(99);
    Programar(false);
    EXPECT_EQ(ImagemNoDispositivo(sim)[ByteFechamentoMes(7)], 0x99);

    LimparEntreCasos({&sim});
    // Three digits don't fit in one BCD byte. The image has to be built before anything is sent,
    // or the clock block would already have gone out when the error appears.
    J()->CSpinEditFechamento[6]->setValue(105);
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("105"));
    J()->BitBtnConfigPeriodoAlterar->click();
    EXPECT_TRUE(DaFuncao(sim, 16).isEmpty());
    EXPECT_EQ(dialogos_.Mostrados()[0].titulo, QStringLiteral("Erro"));
}

TEST_F(ConfPeriodo, AlterarTodosPorDifusao) {
    Simulador& sim = Preparar();
    LeituraInicialFeita = 1;
    PreencherTudo();
    // No single device can be addressed with -1, as SemDispositivoNadaEEnviado shows, but a
    // broadcast does not need an address.
    teste::Atual()->Endereco = -1;
    const QString ip = IPAtual;
    const ConteudoPeriodos antes = J()->Conteudo();
    Programar(true);
    // Nothing answers a broadcast: the frames are left to arrive.
    ASSERT_TRUE(sim.EsperarRequisicoes(19));
    // Unit 0 is the Modbus broadcast address; the blocks and their order are the same as for one
    // device.
    EXPECT_EQ(Escritas(sim, 0), OrdemEsperada());
    EXPECT_EQ(IPAtual, ip);
    // The command sends to unit 0 without leaving that address, or another IP, behind in the
    // current device.
    EXPECT_EQ(EnderecoAtual, -1);
    const ConteudoPeriodos depois = J()->Conteudo();
    EXPECT_EQ(MontarImagemPeriodos(depois), MontarImagemPeriodos(antes));
    EXPECT_EQ(J()->TextoStatus(), QStringLiteral("Alterada a Programação dos Medidores"));
    // The broadcast reached the unit.
    EXPECT_EQ(ImagemNoDispositivo(sim)[kBytePonta], 0x18);
}

TEST_F(ConfPeriodo, AlterarTodosSemConexaoMostraOErro) {
    Preparar();
    LeituraInicialFeita = 1;
    // Drops the open connection and points the current device at another loopback address, so the
    // command has to connect afresh and fails. The port is set after the IP, since it is looked up
    // for IPAtual.
    Conexao().ClientSocket->abort();
    teste::Atual()->IP = QStringLiteral("127.0.0.9");
    plataforma::DefinirPortaModbus(IPAtual, PortaLivre(IPAtual));
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("comunica"));
    J()->BitBtn1->click();
    ASSERT_EQ(dialogos_.Mostrados().size(), 1);
    EXPECT_EQ(dialogos_.Mostrados()[0].titulo, QStringLiteral("Erro"));
    EXPECT_TRUE(J()->TextoStatus().isEmpty());
}

TEST_F(ConfPeriodo, AcessoRestritoNaoProgramaNada) {
    Simulador& sim = Preparar();
    LeituraInicialFeita = 1;
    // Set before the window is shown, since the test checks the buttons as the showing leaves
    // them. Reading remains allowed; the two programming buttons do not.
    AcessoRestrito = 1;
    J()->show();
    EXPECT_FALSE(J()->BitBtnConfigPeriodoAlterar->isEnabled());
    EXPECT_FALSE(J()->BitBtn1->isEnabled());
    EXPECT_TRUE(J()->BitBtnConfigPeriodosLer->isEnabled());
    // A disabled button ignores click(), so the handlers are called directly to show that they
    // refuse on their own as well.
    J()->BitBtnConfigPeriodoAlterarClick();
    J()->BitBtn1Click();
    EXPECT_EQ(sim.QuantidadeRequisicoes(), 0);
    EXPECT_TRUE(dialogos_.Mostrados().isEmpty());
}

// While a command waits for the device, the command buttons are off and a second command
// started from an event sends nothing.
TEST_F(ConfPeriodo, BotoesDesligadosDuranteUmComando) {
    Simulador& sim = Preparar();
    LeituraInicialFeita = 1;
    bool desligados = false;
    // A zero timer fires once events are processed, and the first chance for that is the wait
    // inside "Ler" below. Its body therefore runs in the middle of the command.
    QTimer::singleShot(0, J(), [this, &desligados] {
        desligados = !J()->BitBtnConfigPeriodosLer->isEnabled() && !J()->BitBtnConfigPeriodoAlterar->isEnabled() &&
                     !J()->BitBtn1->isEnabled() && !J()->ConfigPeriodoCarregar->isEnabled() &&
                     !J()->ConfigPeriodoSalvarComo->isEnabled();
        J()->BitBtnConfigPeriodosLerClick();
        J()->BitBtnConfigPeriodoAlterarClick();
        // No file dialog is queued for this call: the save must return before it asks for a name.
        J()->ConfigPeriodoSalvarComoClick();
    });
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Leitura Concluída!"));
    J()->BitBtnConfigPeriodosLer->click();
    // Also proves that the timer's body ran while the command waited; otherwise the flag would
    // still be false.
    EXPECT_TRUE(desligados);
    EXPECT_EQ(sim.QuantidadeRequisicoes(), 1);
    EXPECT_TRUE(J()->BitBtnConfigPeriodoAlterar->isEnabled());
}

// ---- Programming files ----------------------------------------------------------------------

TEST_F(ConfPeriodo, ArquivoIdaEVolta) {
    PreencherTudo();
    J()->CheckBoxHabDSD->setChecked(true);
    // Kept as the reference for the comparison after loading.
    const ConteudoPeriodos salvo = J()->Conteudo();
    const QString caminho = Caminho(QStringLiteral("periodos.txt"));
    // The answers are queued in the order the command asks for them: first the file name, then the
    // final message.
    dialogos_.EsperarArquivo(caminho);
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Programação salva!"));
    J()->ConfigPeriodoSalvarComo->click();
    ASSERT_EQ(dialogos_.Mostrados().size(), 2);
    EXPECT_EQ(dialogos_.Mostrados()[0].tipo, teste::DialogoMostrado::SalvarArquivo);
    EXPECT_EQ(dialogos_.Mostrados()[0].titulo, QStringLiteral("Salvar Programa"));
    EXPECT_EQ(dialogos_.Mostrados()[0].texto, QStringLiteral("Arquivo Programação|*.txt"));
    EXPECT_EQ(dialogos_.Mostrados()[0].sufixo, QStringLiteral("txt"));
    EXPECT_EQ(dialogos_.Mostrados()[1].titulo, QStringLiteral("AVISO"));
    EXPECT_EQ(J()->TextoStatus(), caminho);

    const QByteArray texto = LerArquivo(caminho);
    // 168 two-digit values take 336 bytes. Of the 167 separators, 10 are line breaks of two bytes
    // and 157 are single spaces: 336 + 20 + 157 = 513.
    EXPECT_EQ(texto.size(), 513);
    EXPECT_EQ(texto.count("\r\n"), 10);
    // As many LF as CR LF, so no line ends in a bare LF.
    EXPECT_EQ(texto.count('\n'), 10);
    EXPECT_FALSE(texto.endsWith(' ') || texto.endsWith('\n'));
    // FPI, then peak, then FPC "06 30 00".
    EXPECT_TRUE(texto.startsWith("21 15 30 18 00 00 06 30 00 00 23 00 01 "));

    // Something else in every field, then the file back.
    J()->CheckBoxHorario->setChecked(false);
    // Each value set here differs from the saved one, so a field the load skipped would be
    // noticed.
    J()->DateTimePickerPonta->setTime(QTime(1, 1, 1));
    J()->CSpinEditFechamentoGeral->setValue(7);
    for (int m = 0; m < kMeses; ++m)
        J()->CSpinEditFechamento[m]->setValue(28);
    for (SeletorData* s : J()->DateTimePickerDSD)
        s->DefinirMarcada(true);
    J()->CheckBoxHabFeriado->setChecked(false);
    dialogos_.EsperarArquivo(caminho);
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Arquivo Carregado"));
    J()->ConfigPeriodoCarregar->click();
    // The list keeps growing through the test: entries 0 and 1 belong to the save, 2 and 3 to the
    // load.
    EXPECT_EQ(dialogos_.Mostrados()[2].tipo, teste::DialogoMostrado::AbrirArquivo);
    EXPECT_EQ(dialogos_.Mostrados()[2].titulo, QStringLiteral("Carregar Programa"));
    EXPECT_EQ(dialogos_.Mostrados()[2].texto, QStringLiteral("Arquivo de Programação|*.txt"));
    EXPECT_EQ(dialogos_.Mostrados()[3].titulo, QStringLiteral("Aviso"));
    EXPECT_EQ(dialogos_.Mostrados()[3].icone, plataforma::Icone::Informacao);
    EXPECT_EQ(dialogos_.Bips(), 1);

    const ConteudoPeriodos lido = J()->Conteudo();
    // The images are compared, not the window contents, because an unticked date loses its own
    // value in the file and would differ on screen.
    EXPECT_EQ(MontarImagemPeriodos(lido), MontarImagemPeriodos(salvo));
    EXPECT_TRUE(J()->CheckBoxHorario->isChecked());
    EXPECT_EQ(J()->DateTimePickerFPC->time(), QTime(6, 30, 0));
    EXPECT_EQ(J()->CSpinEditFechamentoGeral->value(), 0);
    for (int m = 0; m < kMeses; ++m)
        EXPECT_EQ(J()->CSpinEditFechamento[m]->value(), m + 2);
    // The unticked date comes back as 01/01/2000, unticked.
    EXPECT_FALSE(J()->DateTimePickerDSD[2]->Marcada());
    EXPECT_EQ(J()->DateTimePickerDSD[2]->Data(), QDate(2000, 1, 1));
    EXPECT_TRUE(J()->CheckBoxHabFeriado->isChecked());
    EXPECT_TRUE(J()->DateTimePickerFeriado[1]->Marcada());
    EXPECT_FALSE(J()->DateTimePickerFeriado[0]->Marcada());
    EXPECT_EQ(J()->DateTimePickerFeriado[0]->Data(), QDate(2000, 1, 1));
    EXPECT_EQ(J()->TextoStatus(), caminho);
}

// Switched-off tariff times come back as 00:00:00 with the box clear and the pickers off.
TEST_F(ConfPeriodo, ArquivoComHorariosDesligados) {
    J()->CheckBoxHorario->setChecked(false);
    const QString caminho = Caminho(QStringLiteral("desligado.txt"));
    dialogos_.EsperarArquivo(caminho).EsperarMensagem();
    J()->ConfigPeriodoSalvarComoClick();
    // Nine zeros: hour, minute and second of each of the three times, even though the pickers held
    // other values before.
    EXPECT_TRUE(LerArquivo(caminho).startsWith("00 00 00 00 00 00 00 00 00 "));
    // Ticked again so that the load has something to clear.
    J()->CheckBoxHorario->setChecked(true);
    dialogos_.EsperarArquivo(caminho).EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Arquivo Carregado"));
    J()->ConfigPeriodoCarregarClick();
    EXPECT_FALSE(J()->CheckBoxHorario->isChecked());
    EXPECT_FALSE(J()->DateTimePickerPonta->isEnabled());
    EXPECT_EQ(J()->DateTimePickerPonta->time(), QTime(0, 0, 0));
    EXPECT_EQ(J()->DateTimePickerFPC->time(), QTime(0, 0, 0));
}

// Every failed load leaves the window as it was.
TEST_F(ConfPeriodo, CarregamentoQueFalhaNaoMudaNada) {
    PreencherTudo();
    const QString bom = Caminho(QStringLiteral("bom.txt"));
    dialogos_.EsperarArquivo(bom).EsperarMensagem();
    J()->ConfigPeriodoSalvarComoClick();
    const QByteArray texto = LerArquivo(bom);
    // simplified() turns each run of spaces and line breaks into one space, so the split yields
    // the values alone.
    QList<QByteArray> valores = texto.simplified().split(' ');
    ASSERT_EQ(valores.size(), 168);

    QList<QByteArray> trocado = valores;
    // Changes one digit to another valid digit. The count and the format stay right, so the load
    // can reject the file only by checking the values against each other.
    trocado[40][1] = trocado[40][1] == '5' ? '6' : '5';
    QList<QByteArray> variado = valores;
    // The first value, FPI's hour, goes from 21 to 121. This file must still load.
    variado[0] = "1" + variado[0];
    struct Caso {
        const char* nome;
        QByteArray conteudo;   // empty: no file
        QString texto;
        QString titulo;
        bool carrega;
    };
    const Caso casos[] = {
        {"minusculas, tabs, LF, um por linha", "\t" + texto.toLower().replace("\r\n", "\n").replace(' ', "\n\t"),
         "Arquivo Carregado", "Aviso", true},
        {"valor com tres digitos", variado.join(' '), "Arquivo Carregado", "Aviso", true},
        {"digito trocado", trocado.join(' '), "Arquivo de programação corrompido!", "ERRO", false},
        {"valores de menos", valores.mid(0, 167).join(' '), "Não foi possível ler o arquivo de programação!",
         "AVISO", false},
        {"sem arquivo", QByteArray(), "Não foi possível abrir o arquivo de programação!", "AVISO", false},
    };
    // Each case starts from a filled window and a fresh file, so the order of the cases does not
    // matter.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        LimparEntreCasos();
        PreencherTudo();
        // The saved files hold 18:00:00, so this one field tells a load that took effect from one
        // that did not.
        J()->DateTimePickerPonta->setTime(QTime(12, 0, 0));   // not what the file holds
        const ImagemPeriodosBytes antes = MontarImagemPeriodos(J()->Conteudo());
        const QString caminho = Caminho(QStringLiteral("caso.txt"));
        // The cases share a file name; without this the case with no file would find the one left
        // by the case before it.
        QFile::remove(caminho);
        if (!c.conteudo.isEmpty()) {
            ASSERT_TRUE(GravarArquivo(caminho, c.conteudo));
        }
        dialogos_.EsperarArquivo(caminho).EsperarMensagem(plataforma::BotaoOk, c.texto);
        J()->ConfigPeriodoCarregarClick();
        ASSERT_EQ(dialogos_.Mostrados().size(), 2);
        EXPECT_EQ(dialogos_.Mostrados()[1].titulo, c.titulo);
        if (c.carrega) {
            EXPECT_EQ(J()->DateTimePickerPonta->time(), QTime(18, 0, 0));
        } else {
            // The whole image is compared, so a load that failed halfway through filling the
            // window would be caught.
            EXPECT_EQ(MontarImagemPeriodos(J()->Conteudo()), antes);
            EXPECT_EQ(dialogos_.Bips(), 0);
        }
    }
    // Cancelled dialogs: nothing at all.
    LimparEntreCasos();
    // An empty path plays the part of a cancelled dialog.
    dialogos_.EsperarArquivo(QString());
    J()->ConfigPeriodoCarregarClick();
    dialogos_.EsperarArquivo(QString());
    J()->ConfigPeriodoSalvarComoClick();
    // Just the two file dialogs: cancelling brings no error message.
    EXPECT_EQ(dialogos_.Mostrados().size(), 2);
}

TEST_F(ConfPeriodo, GravacaoQueFalha) {
    struct Caso {
        const char* nome;
        QString caminho;
        QString texto;
        QString status;
    };
    // An ordinary file used as if it were a folder: nothing can be created below it, whatever
    // rights the test runs with.
    const QString naoPasta = Caminho(QStringLiteral("naoPasta"));
    ASSERT_TRUE(GravarArquivo(naoPasta, "x"));
    QList<Caso> casos{{"pasta que nao aceita o arquivo", naoPasta + QStringLiteral("/p.txt"),
                       "Erro ao gerar arquivo de registros!", QString()}};
    // On Linux /dev/full opens normally and then fails each write as if the disk were full. It
    // reaches the error for writing, which has a different text from the one for opening;
    // elsewhere the case is left out.
    if (QFile::exists(QStringLiteral("/dev/full")))
        casos.append({"disco cheio", QStringLiteral("/dev/full"), "Erro ao gravar arquivo de registros!", QString()});
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        LimparEntreCasos();
        dialogos_.EsperarArquivo(c.caminho).EsperarMensagem(plataforma::BotaoOk, c.texto);
        J()->ConfigPeriodoSalvarComoClick();
        ASSERT_EQ(dialogos_.Mostrados().size(), 2);
        EXPECT_EQ(dialogos_.Mostrados()[1].titulo, QStringLiteral("Erro de Arquivo"));
        // The status shows a path after a successful save, so here it must stay empty.
        EXPECT_EQ(J()->TextoStatus(), c.status);
    }
}

} // namespace
