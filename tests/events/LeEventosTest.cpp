// The voltage-events window end to end against the device simulator on loopback: layout by
// model and connection type, the reference-voltage tick, the kind buttons with their coils,
// files and messages, the erase, stop and the guards.
#include "support/DispositivoTeste.h"
#include "support/JanelaPrincipalTeste.h"

#include "core/Cfg.h"
#include "core/DispositivoAtual.h"
#include "core/Password.h"
#include "core/Exportacao.h"
#include "core/Requisicoes.h"
#include "core/Selecao.h"
#include "events/ArquivoEventos.h"
#include "events/Le_Eventos.h"
#include "platform/BarraStatus.h"
#include "platform/Grade.h"
#include "platform/Registro.h"
#include "events/RegistrosEventosTeste.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusTipEvent>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

namespace {

using teste::Falha;
using teste::QuandoChegarem;
using teste::Simulador;

constexpr uint8_t kUnidade = 4;
constexpr uint32_t kSerie = 1234;

QByteArray Float(float v) { return teste::FloatEvento(v); }

// Every sag has the same stamp, 15/03/24 10:20:30,1234, and lasts 00:01:02,0304; tests tell them
// apart by phases and voltage. `fase` is a bit mask: 6 shows as "VB,VC".
QByteArray Sag(uint8_t fase, float volts) {
    return teste::RegistroVariacao(fase, QByteArray::fromHex("1503241020301234"), QByteArray::fromHex("0001020304"),
                                   volts);
}

// Drives the real window against a simulated device. A test calls Preparar, then Mostrar, and
// queues its dialog answers before the action that asks, since BaixarEventos returns only when the
// download is over. What was sent is then read back from the simulator's list of requests.
class LeEventos : public teste::JanelaPrincipalTeste {
protected:
    void SetUp() override {
        JanelaPrincipalTeste::SetUp();
        janela_ = new TFormLeEventos();
        // The main window shown again on closing is past its first activation (the login).
        PrimeiraAtivacao = 1;
    }
    void TearDown() override {
        // The window goes before the main window's fixture is taken down, the reverse of the order
        // in which they were set up.
        delete janela_;
        JanelaPrincipalTeste::TearDown();
    }

    // A registered model/sub-model device with connection type `tipo`, idle, with file
    // `arquivo` of `total` records in its reading area.
    Simulador& Preparar(int modelo, int versao, int tipo = 0, int arquivo = 38, int total = 0) {
        // The simulator, the register and the current device must all tell the same model,
        // version, serial number and address; the window is shown from the last two, while the
        // requests go to the first.
        Simulador& sim = Dispositivo(2, kUnidade, kSerie, modelo, versao);
        Cadastrar({kSerie, sim.Endereco(), modelo, versao, 0, kUnidade, QStringLiteral("Painel 1")});
        teste::Atual()->Modelo = modelo;
        teste::Atual()->Versao = versao;
        teste::Atual()->NSerie = kSerie;
        teste::Atual()->IP = sim.Endereco();
        { auto atual_ = teste::Atual(); atual_->Endereco = atual_->EnderecoCadastro = kUnidade; }
        // The connection type travels in the high byte of its register, so type 2 is written as
        // 0x0200. Version 20 keeps it at another address.
        sim.DefinirHolding(kUnidade, versao == 20 ? 41006 : 40006, uint16_t(tipo << 8));
        // Start of the six status registers: busy flag, file number, three registers of date and
        // time, and total of records. With the usual base of 33911, the file is at 33912 and the
        // total at 33916, the addresses that tests change directly.
        const int base = (modelo == 161 && (versao == 50 || versao == 51)) ? 33905 : 33911;
        sim.DefinirInput(kUnidade, base, 0);
        sim.DefinirInput(kUnidade, base + 1, uint16_t(arquivo));
        sim.DefinirInputBytes(kUnidade, base + 2, QByteArray::fromHex("150324102030"));
        sim.DefinirInput(kUnidade, base + 5, uint16_t(total));
        return sim;
    }
    void Mostrar() {
        janela_->show();
        // The periodic tick would put its own reads among those of the test and upset the tests
        // that act on the n-th request. Tests that want a tick call it themselves.
        janela_->TimerEventos->stop();
    }
    // Counts the coil writes, Modbus function 5, which are the commands sent to the device.
    static int Coils(const Simulador& sim) {
        int n = 0;
        for (const auto& r : sim.Requisicoes())
            if (r.funcao == 5) ++n;
        return n;
    }
    // The file and record numbers of each file read (Modbus function 20), in the order sent. In a
    // Modbus TCP frame the file number is at bytes 10 and 11 and the record number at 12 and 13,
    // high byte first; the length in registers follows at 14 and 15.
    static std::vector<std::pair<int, int>> Registros(const Simulador& sim) {
        std::vector<std::pair<int, int>> v;
        for (const auto& r : sim.Requisicoes())
            if (r.funcao == 20) {
                const auto* b = reinterpret_cast<const uint8_t*>(r.bytes.constData());
                v.emplace_back((b[10] << 8) | b[11], (b[12] << 8) | b[13]);
            }
        return v;
    }
    teste::FusoFixo fuso_{"America/Sao_Paulo"};
    TFormLeEventos* janela_ = nullptr;
};

// Connection type 2 leaves only the phase 1 kinds in use, and type 1 leaves out phase 2. Buttons
// of an unused phase are disabled, while its reference-voltage field is hidden.
TEST_F(LeEventos, LeiautePorModeloETipoDeLigacao) {
    Preparar(161, 17, 2);
    Mostrar();
    for (int i = 0; i < kTiposEventos; ++i) {
        QPushButton* b = janela_->BotaoTipo(i);
        // Buttons that this model does not show are skipped: their enabled state means nothing to
        // the operator.
        if (!b->isVisible()) continue;
        const bool fase1 = i == 0 || i == 4 || i == 8;
        EXPECT_EQ(b->isEnabled(), fase1) << b->text().toStdString();
    }
    EXPECT_TRUE(janela_->EditFATRef->isVisible());
    EXPECT_FALSE(janela_->EditFBTRef->isVisible());
    EXPECT_FALSE(janela_->EditFCTRef->isVisible());
    janela_->hide();
    // The first device has to leave the register and its connection be closed before another
    // version is prepared in the same test.
    LimparEntreCasos({}, kFecharSocket | kEsvaziarCadastro);

    Preparar(161, 0, 1);
    Mostrar();
    EXPECT_FALSE(janela_->LabelFBTRef->isVisible());
    EXPECT_TRUE(janela_->LabelFCTRef->isVisible());
    EXPECT_FALSE(janela_->ButtonInt2->isEnabled());
    EXPECT_TRUE(janela_->ButtonInt3->isEnabled());
    // Version 0 shows the plain interruption button, and neither the sag buttons by phase nor the
    // impact factor.
    EXPECT_TRUE(janela_->ButtonInterrupcao->isVisible());
    EXPECT_FALSE(janela_->ButtonAfundamentoF1->isVisible());
    EXPECT_FALSE(janela_->GroupBoxFatorDeImpacto->isVisible());
    janela_->hide();
}

// Version 50 has its status registers at 33905 to 33910. The download must read only there, never
// the bank at 33911 that the other versions use.
TEST_F(LeEventos, Modelo161Versao50UsaOPrimeiroBanco) {
    Simulador& sim = Preparar(161, 50, 0, 38, 1);
    sim.DefinirRegistroInteiro(kUnidade, 38, 0, Sag(1, 120.0f));
    Mostrar();
    EXPECT_TRUE(janela_->GroupBoxFatorDeImpacto->isVisible());
    // With nothing read yet, only the reading is offered; the calculation and its dates stay
    // disabled.
    EXPECT_FALSE(janela_->ButtonCalcula->isEnabled());
    EXPECT_FALSE(janela_->GroupBoxDataFatorDeImpacto->isEnabled());
    EXPECT_TRUE(janela_->ButtonLeitura->isEnabled());
    dialogos_.EsperarMensagem(plataforma::BotaoSim);
    janela_->BaixarEventos(0);
    int status = 0;
    for (const auto& r : sim.Requisicoes())
        if (r.funcao == 4) {
            ++status;
            // The address in a request counts from zero, so register 33905 travels as 3904 and
            // adding 30001 gives the register number back.
            EXPECT_GE(r.endereco + 30001, 33905);
            EXPECT_LE(r.endereco + 30001, 33910);
        }
    // Without a minimum of status reads, the loop above would also pass when none was made.
    EXPECT_GT(status, 3);
    janela_->hide();
}

// One tick reads the three reference voltages and the reference kind. A negative voltage empties
// its field, NaN shows as zero, and 1500 V changes to kV.
TEST_F(LeEventos, TensoesDeReferencia) {
    Simulador& sim = Preparar(161, 0);
    sim.DefinirHolding(kUnidade, 42901, 0x3210);
    sim.DefinirHolding(kUnidade, 40007, 0x0800);
    sim.DefinirInputBytes(kUnidade, 38001,
                          Float(-5.0f) + Float(std::numeric_limits<float>::quiet_NaN()) + Float(1500.0f));
    Mostrar();
    // The float order is shared with the rest of the program. The tick may need the device's own
    // order for its three values, but these three globals must come out as they went in.
    SemReordenar = 0;
    OrdemFloat[0] = 0x10;
    OrdemFloat[1] = 0x32;
    // A text no reading could give, so the empty field checked below can only come from the tick.
    janela_->EditFATRef->setText(QStringLiteral("x"));
    janela_->TimerTensaoRef();
    EXPECT_EQ(janela_->EditFATRef->text(), QString());
    EXPECT_EQ(janela_->EditFBTRef->text(), QStringLiteral("0,00 V"));
    EXPECT_EQ(janela_->EditFCTRef->text(), QStringLiteral("1,50 kV"));
    EXPECT_TRUE(janela_->CheckBoxTRefDeslizante->isChecked());
    EXPECT_FALSE(janela_->CheckBoxTRefFixa->isChecked());
    EXPECT_EQ(SemReordenar, 0);
    EXPECT_EQ(OrdemFloat[0], 0x10);
    EXPECT_EQ(OrdemFloat[1], 0x32);
    // The tick must not start again the timer that Mostrar stopped.
    EXPECT_FALSE(janela_->TimerEventos->isActive());
    janela_->hide();
}

// Follows two kinds through the whole path: the button sets the kind's coil, the device names the
// file and total, and the records are read with the length of that kind, 9 registers for a sag and
// 11 for an interruption.
TEST_F(LeEventos, BotoesDeTipoComandamOArquivo) {
    Simulador& sim = Preparar(161, 17, 0, 39, 2);
    for (uint16_t i = 0; i < 2; ++i) sim.DefinirRegistroInteiro(kUnidade, 39, i, Sag(2, 100.0f));
    Mostrar();
    // Drops the requests made while showing the window, so the checks below see only the download.
    sim.LimparRequisicoes();
    dialogos_.EsperarMensagem(plataforma::BotaoSim);
    janela_->ButtonAfundamentoF2->click();
    ASSERT_FALSE(dialogos_.Mostrados().isEmpty());
    EXPECT_EQ(dialogos_.Mostrados()[0].texto,
              QStringLiteral("Deseja gerar arquivo de leitura dos eventos do tipo 'Afundamento F2' do dispositivo "
                             "127.0.0.2?"));
    EXPECT_TRUE(sim.Coil(kUnidade, 115));
    // Each record is asked for once, in order from 0 to the total less one.
    EXPECT_EQ(Registros(sim), (std::vector<std::pair<int, int>>{{39, 0}, {39, 1}}));
    for (const auto& r : sim.Requisicoes()) {
        if (r.funcao == 20) {
            EXPECT_EQ((uint8_t(r.bytes[14]) << 8) | uint8_t(r.bytes[15]), 9);
        }
    }
    EXPECT_EQ(janela_->EditEventos->text(), QStringLiteral("Afun. fase 2"));
    EXPECT_EQ(janela_->EditData->text(), QStringLiteral("15/03/2024"));
    EXPECT_EQ(janela_->EditHora->text(), QStringLiteral("10:20:30"));
    // Cells takes the column first. Row 0 is the heading, so row 2 is the second event and two
    // events make three rows.
    EXPECT_EQ(janela_->StringGrid->Cells(1, 2), QStringLiteral("15/03/24 10:20:30,1234"));
    EXPECT_EQ(janela_->StringGrid->Cells(3, 1), QStringLiteral("100,000 V"));
    EXPECT_EQ(janela_->StringGrid->RowCount(), 3);
    EXPECT_EQ(janela_->StatusBar->Texto(1), QStringLiteral("Total: 2"));
    EXPECT_TRUE(janela_->BitBtnExportar->isEnabled());

    // Interruption: coil 103, file 21, 11 registers.
    LimparEntreCasos({&sim});
    sim.DefinirInput(kUnidade, 33912, 21);
    sim.DefinirInput(kUnidade, 33916, 1);
    // Start, end and duration in packed digits, with one byte to fill the 11 registers. The times
    // are 59,8766 s apart while the duration field says one minute, so the 00:01:00,0000 expected
    // below shows that the grid takes the field and does not subtract.
    sim.DefinirRegistroInteiro(kUnidade, 21, 0, QByteArray::fromHex("15032410203012341503241021300000000100000000"));
    dialogos_.EsperarMensagem(plataforma::BotaoSim);
    janela_->BaixarEventos(11);
    EXPECT_TRUE(sim.Coil(kUnidade, 103));
    EXPECT_EQ(Registros(sim), (std::vector<std::pair<int, int>>{{21, 0}}));
    for (const auto& r : sim.Requisicoes()) {
        if (r.funcao == 20) {
            EXPECT_EQ((uint8_t(r.bytes[14]) << 8) | uint8_t(r.bytes[15]), 11);
        }
    }
    EXPECT_EQ(janela_->EditEventos->text(), QStringLiteral("Interrupção"));
    EXPECT_EQ(janela_->StringGrid->Cells(3, 1), QStringLiteral("00:01:00,0000"));
    janela_->hide();
}

// Three ways to end before the first record: file number zero, a file with a total of zero, and a
// device that stays busy. Each shows its own message, reads no record and leaves the export
// disabled.
TEST_F(LeEventos, FalhasDoArquivo) {
    Simulador& sim = Preparar(161, 0, 0, 0, 0);
    Mostrar();
    struct Caso {
        int arquivo, total;
        uint16_t ocupado;
        const char* mensagem;
    };
    const Caso casos[] = {
        {0, 0, 0, "Não existe arquivo para ser lido!"},
        {38, 0, 0, "Não foram gerados Eventos do tipo Afundamento da fase 1!"},
        {38, 0, 1, "ERRO DE COMUNICAÇÃO"},
    };
    for (const Caso& c : casos) {
        LimparEntreCasos({&sim});
        sim.DefinirInput(kUnidade, 33911, c.ocupado);
        sim.DefinirInput(kUnidade, 33912, uint16_t(c.arquivo));
        sim.DefinirInput(kUnidade, 33916, uint16_t(c.total));
        sim.DefinirInputBytes(kUnidade, 33913, QByteArray(6, '\0'));
        // The two dialogs come in this order: the question that starts the download, then the
        // notice of the failure.
        dialogos_.EsperarMensagem(plataforma::BotaoSim).EsperarMensagem(plataforma::BotaoOk, QString::fromUtf8(c.mensagem));
        janela_->BaixarEventos(0);
        EXPECT_TRUE(Registros(sim).empty());
        EXPECT_FALSE(janela_->BitBtnExportar->isEnabled());
        if (c.ocupado) {
            // One coil write and then the busy flag, asked up to the limit. The download gives up
            // there, without asking for file or total.
            EXPECT_EQ(sim.QuantidadeRequisicoes(), 1 + kMaximoSondagensEventos);
        }
        if (c.arquivo == 38 && !c.ocupado) {
            EXPECT_EQ(janela_->StatusBar->Texto(1), QStringLiteral("Total: 0"));
            // A date of all zeros is shown as 01/01/2000, not as an empty or impossible date.
            EXPECT_EQ(janela_->EditData->text(), QStringLiteral("01/01/2000"));
            EXPECT_EQ(janela_->EditHora->text(), QStringLiteral("00:00:00"));
        }
    }
    janela_->hide();
}

// Two endings of a download of five records: an error in record 1, then a stop by the operator
// during record 0. Both keep what was read, but only the stopped one may be exported.
TEST_F(LeEventos, RegistroQueFalhaEParar) {
    Simulador& sim = Preparar(161, 0, 0, 38, 5);
    for (uint16_t i = 0; i < 5; ++i) sim.DefinirRegistroInteiro(kUnidade, 38, i, Sag(6, 100.0f));
    Mostrar();
    sim.LimparRequisicoes();
    // Requests: coil, busy, file, grid file, date, count, count, record 0 (held).
    sim.DefinirFalha(Falha::Reter, 0, 1, 20);
    QuandoChegarem(sim, 8, [&] {
        // The exception is set before the held answer goes out. In the other order, the window
        // could ask for record 1 and get a good answer before the fault was in place.
        sim.DefinirFalha(Falha::Excecao, 2, -1, 20);
        sim.LiberarRetida();
    });
    // Record 1 fails: row 1 stays, with the error shown; a file not read whole is not exported.
    dialogos_.EsperarMensagem(plataforma::BotaoSim).EsperarMensagem(plataforma::BotaoOk);
    janela_->BaixarEventos(0);
    // The index stays at the record that failed, while the grid holds the heading and record 0.
    EXPECT_EQ(IndiceRegistroEventos, 1);
    EXPECT_EQ(janela_->StringGrid->RowCount(), 2);
    EXPECT_EQ(janela_->StringGrid->Cells(4, 1), QStringLiteral("VB,VC"));
    EXPECT_FALSE(janela_->StatusBar->GaugeNaTela());
    EXPECT_FALSE(janela_->BitBtnExportar->isEnabled());

    // Stop while record 0 is read: it is still written, then the beep.
    sim.LimparFalha();
    LimparEntreCasos({&sim});
    sim.DefinirFalha(Falha::Reter, 0, 1, 20);
    bool outroIgnorado = false;
    // "Parar Leitura" is offered while records are read, and only then.
    EXPECT_FALSE(janela_->BitBtnPararLeitura->isEnabled());
    bool pararNaLeitura = false;
    // Runs inside BaixarEventos, while it waits for record 0; the results go to variables and are
    // checked after it returns.
    QuandoChegarem(sim, 8, [&] {
        pararNaLeitura = janela_->BitBtnPararLeitura->isEnabled();
        janela_->BitBtnPararLeitura->click();
        const int antes = sim.QuantidadeRequisicoes();
        janela_->BaixarEventos(11);   // no second download inside the first
        // The second call must send nothing, and the first download must still hold the window,
        // with the kind buttons disabled.
        outroIgnorado = sim.QuantidadeRequisicoes() == antes && janela_->Ocupado() &&
                        !janela_->ButtonInterrupcao->isEnabled();
        // The download is waiting for this answer; once it comes, the record is written and the
        // stop takes effect.
        sim.LiberarRetida();
    });
    dialogos_.EsperarMensagem(plataforma::BotaoSim);
    const int bips = dialogos_.Bips();
    janela_->BaixarEventos(0);
    EXPECT_TRUE(outroIgnorado);
    EXPECT_TRUE(pararNaLeitura);
    EXPECT_FALSE(janela_->BitBtnPararLeitura->isEnabled());
    // The stop comes into force between records: record 0 is finished and record 1 is never asked
    // for.
    EXPECT_EQ(Registros(sim).size(), 1u);
    EXPECT_EQ(janela_->StringGrid->Cells(0, 1), QStringLiteral("1"));
    EXPECT_EQ(janela_->StringGrid->RowCount(), 2);
    EXPECT_EQ(dialogos_.Bips(), bips + 2);   // the question and the end of the reading
    EXPECT_TRUE(janela_->ButtonInterrupcao->isEnabled());
    // What was read before the operator's stop is the device's and may be exported.
    EXPECT_TRUE(janela_->BitBtnExportar->isEnabled());
    janela_->hide();
}

// The device goes away while record 2 of 5 is on its way: the two events read stay, the
// failure is shown, and the list is not offered for export.
TEST_F(LeEventos, DispositivoQueSomeNaDescarga) {
    Simulador& sim = Preparar(161, 0, 0, 38, 5);
    for (uint16_t i = 0; i < 5; ++i) sim.DefinirRegistroInteiro(kUnidade, 38, i, Sag(6, 100.0f));
    Mostrar();
    sim.LimparRequisicoes();
    // Requests: coil, busy, file, grid file, date, count, count, records 0, 1 and 2 (held).
    sim.DefinirFalhaNoRegistroArquivo(Falha::Reter, 0, 1, 38, 2);
    // The tenth request is record 2: seven before the records, then records 0, 1 and 2. The
    // simulator stops with that answer held, so it never arrives.
    QuandoChegarem(sim, 10, [&sim] { sim.Parar(); });
    dialogos_.EsperarMensagem(plataforma::BotaoSim).EsperarMensagem(plataforma::BotaoOk);
    janela_->BaixarEventos(0);
    // The second dialog is indexed next, so the count must hold first.
    ASSERT_EQ(dialogos_.Mostrados().size(), 2);
    EXPECT_EQ(dialogos_.Mostrados()[1].titulo, QStringLiteral("Erro"));
    EXPECT_EQ(janela_->StringGrid->RowCount(), 3);
    EXPECT_EQ(janela_->StringGrid->Cells(0, 2), QStringLiteral("2"));
    EXPECT_EQ(janela_->StringGrid->Cells(3, 2), QStringLiteral("100,000 V"));
    EXPECT_FALSE(janela_->BitBtnExportar->isEnabled());
    // The failure has to release the window and the wait cursor just as a normal end does, or no
    // further download could start.
    EXPECT_FALSE(janela_->Ocupado());
    EXPECT_FALSE(dialogos_.CursorEsperaLigado());
    janela_->hide();
}

// Once the device has taken the erase, nothing of the download before it stays on screen or
// can be exported, whether the device is then seen idle or not; an erase it refused leaves the
// download as it was.
TEST_F(LeEventos, ApagarMemoriaECadastroVazio) {
    teste::LocaleFixo locale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    Simulador& sim = Preparar(161, 0, 0, 19, 2);
    for (uint16_t i = 0; i < 2; ++i) sim.DefinirRegistroInteiro(kUnidade, 19, i, Sag(7, 100.0f));
    Mostrar();
    struct Caso {
        const char* nome;
        std::function<void()> falha;
        const char* mensagem;
        // Whether the download must be gone afterwards, which depends only on the device having
        // accepted the coil. An error while waiting for it to become idle comes after that point,
        // so the download is still forgotten.
        bool esquecida;
    };
    const Caso casos[] = {
        {"apagada", [] {}, "Memória Apagada!", true},
        {"ocupado para sempre", [&sim] { sim.DefinirInput(kUnidade, 33911, 1); }, "ERRO DE COMUNICAÇÃO", true},
        {"status recusado", [&sim] { sim.DefinirFalhaNoEndereco(Falha::Excecao, 2, -1, 4, 33911); },
         "ERRO DE COMUNICAÇÃO", true},
        {"coil recusado", [&sim] { sim.DefinirFalhaNoEndereco(Falha::Excecao, 4, -1, 5, 100); },
         "Dispositivo desconectado, verifique alimentação ou comunicação!", false},
    };
    // The kind, date, time and total of the download, and whether it is offered for export.
    const auto Descarga = [this] {
        return QStringList{janela_->EditEventos->text(), janela_->EditData->text(), janela_->EditHora->text(),
                           janela_->StatusBar->Texto(1),
                           janela_->BitBtnExportar->isEnabled() ? QStringLiteral("exportar") : QString()}
            .join(QLatin1Char('|'))
            .toStdString();
    };
    const std::string baixada = "Afundamento|15/03/2024|10:20:30|Total: 2|exportar";
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The fault and the busy flag of the previous case go first, since the download that opens
        // this one needs a working device.
        sim.LimparFalha();
        sim.DefinirInput(kUnidade, 33911, 0);
        LimparEntreCasos({&sim});
        dialogos_.EsperarMensagem(plataforma::BotaoSim, QStringLiteral("'Afundamento'"));
        janela_->BaixarEventos(3);
        ASSERT_EQ(Descarga(), baixada);
        ASSERT_EQ(janela_->StringGrid->RowCount(), 3);
        // With the coil off beforehand, finding it on afterwards proves that this erase wrote it.
        sim.DefinirCoil(kUnidade, 100, false);
        // The fault starts only now, after the download: set earlier, it would break the download
        // and not the erase.
        c.falha();
        dialogos_.EsperarMensagem(plataforma::BotaoSim, QStringLiteral("Deseja apagar todos os eventos"))
            .EsperarMensagem(plataforma::BotaoOk, QString::fromUtf8(c.mensagem));
        janela_->BitBtnApagarMemoriaClick();
        EXPECT_EQ(dialogos_.Pendentes(), 0);
        EXPECT_EQ(sim.Coil(kUnidade, 100), c.esquecida);
        EXPECT_FALSE(janela_->Ocupado());
        if (!c.esquecida) {
            EXPECT_EQ(Descarga(), baixada);
            EXPECT_EQ(janela_->StringGrid->Cells(3, 2), QStringLiteral("100,000 V"));
            // After a refused erase there is nothing cleared to check, so the case ends here.
            continue;
        }
        EXPECT_EQ(Descarga(), "||||");
        QStringList celulas;
        for (int l = 0; l < janela_->StringGrid->RowCount(); ++l)
            for (int col = 0; col < janela_->StringGrid->ColCount(); ++col)
                celulas << janela_->StringGrid->Cells(col, l);
        // The heading row is included: the grid must be empty as a whole, not just in its event
        // rows.
        EXPECT_TRUE(celulas.join(QString()).isEmpty()) << qPrintable(celulas.join(QLatin1Char('|')));
        // An export that reaches the window anyway asks for no file and writes nothing.
        const qsizetype mostrados = dialogos_.Mostrados().size();
        janela_->BitBtnExportarClick();
        // The number of dialogs shown is unchanged, so the export left before asking for a file
        // name.
        EXPECT_EQ(dialogos_.Mostrados().size(), mostrados);
    }

    sim.LimparFalha();
    sim.DefinirInput(kUnidade, 33911, 0);
    LimparEntreCasos({&sim});
    sim.DefinirCoil(kUnidade, 100, false);
    // At this level the click handler itself must refuse, even when called without the button.
    AcessoRestrito = 1;
    janela_->BitBtnApagarMemoriaClick();
    EXPECT_EQ(Coils(sim), 0);
    // Shown at that level, the window offers no erase.
    janela_->hide();
    // Whether the button is enabled is settled when the window is shown, so it has to be hidden
    // and shown again for the new level to appear.
    Mostrar();
    EXPECT_FALSE(janela_->BitBtnApagarMemoria->isEnabled());
    // The access level is global and would also restrict what follows.
    AcessoRestrito = 0;

    // Empty register: the notice, and nothing sent.
    LimparEntreCasos({&sim}, teste::TesteAmbiente::kEsvaziarCadastro);
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Nenhum dispositivo foi cadastrado!"));
    janela_->BaixarEventos(3);
    EXPECT_EQ(sim.QuantidadeRequisicoes(), 0);
    janela_->hide();
}

// The serial number is filled with zeros to six digits, and a longer one is shown whole: 1234
// gives "001234" and 1234567 stays as it is.
TEST_F(LeEventos, IdentidadeEPastaAoMostrar) {
    struct Caso {
        int serie;
        bool criptografar;
        const char* texto;
    };
    DiretorioExportacao = pasta_.filePath(QStringLiteral("exportar"));
    const QString cifrada = pasta_.filePath(QStringLiteral("cifrada"));
    // The order matters: the second case adds "Criptografar" to the key and nothing here removes
    // it, so the case without it has to run first.
    for (const Caso c : {Caso{1234, false, "001234"}, Caso{1234567, true, "1234567"}}) {
        Preparar(161, 0);
        teste::Atual()->NSerie = c.serie;
        {
            plataforma::Registro reg;
            ASSERT_TRUE(reg.OpenKey(kChaveFabricante, true));
            // Written in both cases, to show that the folder alone does not replace the export
            // folder; the presence of "Criptografar" decides.
            reg.WriteString(QStringLiteral("diretorioSalvar"), cifrada);
            if (c.criptografar) {
                reg.WriteBool(QStringLiteral("Criptografar"), false);
            }
            reg.CloseKey();
        }
        Mostrar();
        EXPECT_EQ(janela_->EditNSerie->text(), QString::fromLatin1(c.texto));
        // The maker key's folder wins whenever the key holds "Criptografar", whatever its value.
        EXPECT_EQ(janela_->EditPasta->text(), c.criptografar ? cifrada : DiretorioExportacao);
        janela_->hide();
        LimparEntreCasos({}, kFecharSocket | kEsvaziarCadastro);
    }
}

// Hints follow the program's hint handler: the main window's until a download installs the
// window's own, and the main window's again once the window has closed.
TEST_F(LeEventos, DicasDuranteADescargaEAoFechar) {
    Preparar(161, 0, 0, 38, 0);
    Mostrar();
    // Sends the hint straight to the widget, so no mouse movement is needed to see which window
    // shows it.
    const auto Dica = [](QWidget* alvo, const QString& texto) {
        QStatusTipEvent e(texto);
        QCoreApplication::sendEvent(alvo, &e);
    };
    Dica(janela_->BitBtnApagarMemoria, QStringLiteral("antes"));
    EXPECT_EQ(FormMain->PainelStatus(0), QStringLiteral("antes"));
    EXPECT_EQ(janela_->StatusBar->Texto(0), QString());

    // The file has a total of zero, so the second dialog is the notice that there are no events.
    // Even such a download installs the window's own hint handler.
    dialogos_.EsperarMensagem(plataforma::BotaoSim).EsperarMensagem(plataforma::BotaoOk);
    janela_->BaixarEventos(0);
    Dica(janela_->BitBtnApagarMemoria, QStringLiteral("durante"));
    EXPECT_EQ(janela_->StatusBar->Texto(0), QStringLiteral("durante"));
    // The main window keeps its earlier hint: the text goes to one window, not to both.
    EXPECT_EQ(FormMain->PainelStatus(0), QStringLiteral("antes"));

    janela_->reject();
    EXPECT_FALSE(janela_->isVisible());
    Dica(FormMain->BitBtnLer, QStringLiteral("depois"));
    EXPECT_EQ(FormMain->PainelStatus(0), QStringLiteral("depois"));
    // The closed window still has its last hint, so the new one went only to the main window.
    EXPECT_EQ(janela_->StatusBar->Texto(0), QStringLiteral("durante"));
}

TEST_F(LeEventos, FecharComCadastroVazioOcultaOBotaoEventos) {
    Simulador& sim = Preparar(161, 0);
    Mostrar();
    // The filled register goes first, because the second pass empties it.
    for (const bool vazio : {false, true}) {
        if (vazio) {
            LimparEntreCasos({&sim}, kEsvaziarCadastro);
        }
        VerificarCadastroVazio(false);
        // Shown by hand before each closing, so a hidden button afterwards can only be the work of
        // FormClose.
        FormMain->BitBtnLerEventos->setVisible(true);
        janela_->FormClose();
        EXPECT_EQ(FormMain->BitBtnLerEventos->isVisibleTo(FormMain), !vazio) << vazio;
        EXPECT_TRUE(FormMain->isVisible());
        // Hidden again so that the next pass proves anew that closing brings the main window back.
        FormMain->hide();
    }
    janela_->hide();
}

// Closing during a download waits for it: the grid and the shared globals stay whole.
TEST_F(LeEventos, FecharDuranteADescargaEsperaOFim) {
    Simulador& sim = Preparar(161, 0, 0, 38, 2);
    for (uint16_t i = 0; i < 2; ++i) sim.DefinirRegistroInteiro(kUnidade, 38, i, Sag(1, 100.0f));
    Mostrar();
    sim.LimparRequisicoes();
    sim.DefinirFalha(Falha::Reter, 0, 1, 20);
    bool abertaDurante = false;
    QuandoChegarem(sim, 8, [&] {
        // The request to close arrives while record 0 is held. The window must stay open and the
        // main window hidden until the download is over.
        janela_->reject();
        abertaDurante = janela_->isVisible() && !FormMain->isVisible();
        sim.LiberarRetida();
    });
    dialogos_.EsperarMensagem(plataforma::BotaoSim);
    janela_->BaixarEventos(0);
    EXPECT_TRUE(abertaDurante);
    // No second request is made: the one refused above is remembered and carried out when the
    // download ends.
    EXPECT_FALSE(janela_->isVisible());
    EXPECT_TRUE(FormMain->isVisible());
    // Closing is not a stop: the remaining record is read and written before the window goes.
    EXPECT_EQ(Registros(sim).size(), 2u);
    EXPECT_EQ(janela_->StringGrid->RowCount(), 3);
    FormMain->hide();
}

} // namespace
