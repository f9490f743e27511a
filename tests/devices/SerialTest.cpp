// Serial-port settings dialog end to end against the device simulator on loopback.
#include "devices/Serial.h"

#include "core/Conexao.h"
#include "core/DispositivoAtual.h"
#include "core/Password.h"
#include "core/Requisicoes.h"
#include "platform/Ambiente.h"
#include "platform/Dialogos.h"
#include "support/AmbienteTeste.h"
#include "support/DispositivoTeste.h"
#include "support/Espera.h"
#include "support/Simulador.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QRadioButton>
#include <QTcpSocket>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>

// Readable failure messages for texts.
void PrintTo(const QString& texto, std::ostream* os) { *os << '"' << texto.toStdString() << '"'; }

namespace {

using teste::Falha;

// Accented text held as UTF-8 bytes, so each use decodes it with QString::fromUtf8 before
// comparing it with the message box.
constexpr char kSucesso[] = "Parâmetros da comunicação serial alterados com sucesso!";

// Each test gets a fresh simulator and dialog, with the program's own socket connected to the
// simulator. Within one test the same dialog is shown repeatedly, so the tests with case tables
// also check that every opening reloads its state from register 40007.
class Serial : public teste::TesteAmbiente {
protected:
    void SetUp() override {
        TesteAmbiente::SetUp();
        // A fatal failure here keeps the test body from running, but TearDown still runs.
        ASSERT_TRUE(sim_.Iniciar());
        sim_.AdicionarUnidade(1, 1001);
        sim_.AdicionarUnidade(2, 2002);
        // The port is known only once the simulator has started, and both port and IP must be set
        // before ConectarDispositivo opens the socket.
        plataforma::DefinirPortaModbus(sim_.Endereco(), sim_.Porta());
        teste::Atual()->IP = sim_.Endereco();
        ConectarDispositivo();
        ASSERT_TRUE(SocketAtivo());
        // Default selection for the tests that do not choose their own: unit 1, with a model and
        // firmware whose speed group is enabled.
        Selecionar(1, 176, 10);
    }

    void TearDown() override {
        // Drops the client side at once, before the simulator it is connected to stops.
        Conexao().ClientSocket->abort();
        sim_.Parar();
        TesteAmbiente::TearDown();
    }

    // Changes only which device is current. The socket stays as it is, which works because both
    // units sit behind the same simulator.
    static void Selecionar(int unidade, int modelo, int firmware) {
        auto a = teste::Atual();
        a->Endereco = unidade;
        a->Modelo = modelo;
        a->Firmware = firmware;
    }

    // Shows the dialog as the program does; `acao` runs while it is shown. `mensagem`: a
    // message box expected after the window came up.
    int Abrir(const std::function<void()>& acao, const QString& mensagem = {}) {
        // The expectations are registered before MostrarModal, which does not return until the
        // dialog ends. Returning the dialog's own result preserves what a click inside `acao`
        // decided, such as Accepted after a successful OK.
        dialogos_.EsperarModal([&](QDialog*) {
            acao();
            return janela_.result();
        });
        if (!mensagem.isEmpty())
            dialogos_.EsperarMensagem(plataforma::BotaoOk, mensagem);
        return plataforma::MostrarModal(&janela_);
    }

    // The simulator counts a connection when its thread accepts it, a moment after ours.
    bool EsperarConexoes(int n) const { return teste::EsperarAte([this, n] { return sim_.Conexoes() >= n; }); }

    // An index of -1 means no option is marked and gives an empty text.
    QString Texto(GrupoOpcoes* grupo) const {
        const int i = grupo->ItemIndex();
        return i < 0 ? QString() : grupo->Item(i)->text();
    }

    void Escolher(GrupoOpcoes* grupo, const char* texto) {
        for (int i = 0; i < grupo->Quantidade(); ++i)
            if (grupo->Item(i)->text() == QLatin1String(texto)) {
                // A click follows the user's path, and Qt ignores it on a disabled button. A
                // greyed group therefore cannot be changed through here.
                grupo->Item(i)->click();
                return;
            }
        // Not fatal: the test goes on with the previous option still marked.
        ADD_FAILURE() << "sem o item " << texto;
    }

    bool Recebeu(uint8_t funcao) const {
        for (const auto& r : sim_.Requisicoes())
            if (r.funcao == funcao)
                return true;
        return false;
    }

    teste::Simulador sim_;
    TFormSerial janela_;
};

TEST_F(Serial, JanelaComoCriada) {
    EXPECT_EQ(janela_.windowTitle(), "Serial");
    EXPECT_EQ(janela_.RadioGroupVelocidade->title(), "Velocidade");
    EXPECT_EQ(janela_.RadioGroupFormato->title(), "Formato");
    EXPECT_EQ(janela_.BitBtnOK->text(), "&OK");
    EXPECT_EQ(janela_.BitBtnCancelar->text(), "Cancelar");
    const char* velocidades[] = {"9600", "19200", "38400", "57600"};
    // Display order differs from the register codes for the last two: 8O1 is item 2 but code 3,
    // and 8E1 is item 3 but code 2.
    const char* formatos[] = {"8N1", "8N2", "8O1", "8E1"};
    ASSERT_EQ(janela_.RadioGroupVelocidade->Quantidade(), 4);
    ASSERT_EQ(janela_.RadioGroupFormato->Quantidade(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(janela_.RadioGroupVelocidade->Item(i)->text(), velocidades[i]);
        EXPECT_EQ(janela_.RadioGroupFormato->Item(i)->text(), formatos[i]);
    }
}

// Bits 0-2 of the register hold the speed code and bits 3-4 the format code. For 0xAB52 the low
// byte is 0101 0010: speed 010 is 2, giving 38400, and format 10 is 2, giving 8E1. The 242 cases
// place the firmware limit: at 35 the speed is fixed at 9600, at 36 it follows the register.
TEST_F(Serial, MostraVelocidadeEFormatoDoRegistro) {
    struct Caso {
        int modelo, firmware;
        uint16_t registro;
        const char* velocidade;
        const char* formato;
        bool velocidadeLivre;
    };
    const Caso casos[] = {
        {176, 10, 0xAB52, "38400", "8E1", true},   // format code 2
        {176, 10, 0x0018, "9600", "8O1", true},    // format code 3
        {176, 10, 0x00E9, "19200", "8N2", true},   // bits 5-7 play no part
        {176, 10, 0x0005, "57600", "8N1", true},   // a code above 3: the last speed
        {247, 99, 0x001B, "9600", "8O1", false},
        {242, 35, 0x0002, "9600", "8N1", false},
        {242, 36, 0x0002, "38400", "8N1", true},
        {161, 1, 0x0003, "57600", "8N1", true},
    };
    for (const Caso& c : casos) {
        Selecionar(1, c.modelo, c.firmware);
        // Set before the dialog opens, because opening is what reads the register.
        sim_.DefinirHolding(1, 40007, c.registro);
        Abrir([&] {
            const std::string onde = std::to_string(c.modelo) + "/" + std::to_string(c.firmware) + " registro " +
                                     std::to_string(c.registro);
            EXPECT_EQ(Texto(janela_.RadioGroupVelocidade), c.velocidade) << onde;
            EXPECT_EQ(Texto(janela_.RadioGroupFormato), c.formato) << onde;
            EXPECT_EQ(janela_.RadioGroupVelocidade->isEnabled(), c.velocidadeLivre) << onde;
            EXPECT_TRUE(janela_.BitBtnOK->isEnabled()) << onde;
        });
    }
}

// Only bits 0-4 may change. From 0x5AA0, 57600 is code 3 and 8E1 is code 2 shifted left by 3, or
// 0x10; together 0x13, giving 0x5AB3.
TEST_F(Serial, GravaVelocidadeEFormatoEscolhidosEMantemOsDemaisBits) {
    struct Caso {
        int modelo, firmware;
        uint16_t antes;
        const char* velocidade;   // nullptr: the group is greyed
        const char* formato;
        uint16_t depois;
    };
    const Caso casos[] = {
        {176, 10, 0xAB52, nullptr, "8O1", 0xAB5A},   // 8E1 → 8O1: code 3, both bits set
        {176, 10, 0x5AA0, "57600", "8E1", 0x5AB3},
        {176, 10, 0xFFFF, "9600", "8N1", 0xFFE0},
        {247, 99, 0x12E3, nullptr, "8N2", 0x12E8},   // greyed at 9600: speed code 0
        {242, 35, 0x0042, nullptr, "8E1", 0x0050},
    };
    for (const Caso& c : casos) {
        Selecionar(1, c.modelo, c.firmware);
        sim_.DefinirHolding(1, 40007, c.antes);
        // Cleared for every case, so that finding it set afterwards proves this case wrote it and
        // not an earlier one.
        sim_.DefinirCoil(1, 6, false);
        // Counted before the save, since connections add up over the cases and only one more than
        // this shows a reconnection.
        const int conexoes = sim_.Conexoes();
        const int resultado = Abrir(
            [&] {
                if (c.velocidade)
                    Escolher(janela_.RadioGroupVelocidade, c.velocidade);
                Escolher(janela_.RadioGroupFormato, c.formato);
                janela_.BitBtnOK->click();
            },
            QString::fromUtf8(kSucesso));
        const std::string onde = std::to_string(c.modelo) + " " + c.formato;
        EXPECT_EQ(resultado, QDialog::Accepted) << onde;
        EXPECT_EQ(sim_.Holding(1, 40007), c.depois) << onde;
        EXPECT_TRUE(sim_.Coil(1, 6)) << onde;
        EXPECT_TRUE(EsperarConexoes(conexoes + 1)) << onde << ": reconnected";
        EXPECT_FALSE(dialogos_.CursorEsperaLigado()) << onde;
    }
    const auto& mostrados = dialogos_.Mostrados();
    ASSERT_FALSE(mostrados.isEmpty());
    EXPECT_EQ(mostrados.last().titulo, "AVISO");
    EXPECT_EQ(mostrados.last().icone, plataforma::Icone::Aviso);
}

// Restricted access is enforced twice: the OK button is disabled, and the handler itself refuses.
// Enabling the button by hand and calling the handler directly exercises the second check.
TEST_F(Serial, AcessoRestritoNaoGrava) {
    AcessoRestrito = 1;
    sim_.DefinirHolding(1, 40007, 0x0010);
    Abrir([&] {
        EXPECT_EQ(Texto(janela_.RadioGroupFormato), "8E1");
        EXPECT_FALSE(janela_.BitBtnOK->isEnabled());
        Escolher(janela_.RadioGroupFormato, "8O1");
        // Discards the read made on opening, so the count below covers only the OK attempt.
        sim_.LimparRequisicoes();
        // Whatever reaches the handler, nothing goes to the device.
        janela_.BitBtnOK->setEnabled(true);
        janela_.BitBtnOKClick();
        EXPECT_EQ(sim_.QuantidadeRequisicoes(), 0);
        EXPECT_TRUE(janela_.isVisible());
    });
    EXPECT_EQ(sim_.Holding(1, 40007), 0x0010);
    EXPECT_FALSE(sim_.Coil(1, 6));
}

TEST_F(Serial, LeituraFalhaNaoMostraOutroDispositivo) {
    sim_.DefinirHolding(1, 40007, 0x0011);
    Abrir([&] { EXPECT_EQ(Texto(janela_.RadioGroupFormato), "8E1"); });

    // The next device does not answer: nothing of the first one stays on screen, and
    // nothing can be applied.
    Selecionar(2, 176, 10);
    // Exception code 2 is Modbus "illegal data address", here applied to function 3, the read of
    // holding registers.
    sim_.DefinirFalha(Falha::Excecao, 2, -1, 3);
    Abrir(
        [&] {
            EXPECT_EQ(janela_.RadioGroupVelocidade->ItemIndex(), -1);
            EXPECT_EQ(janela_.RadioGroupFormato->ItemIndex(), -1);
            EXPECT_FALSE(janela_.BitBtnOK->isEnabled());
            janela_.BitBtnOKClick();
        },
        QStringLiteral("ILEGAL_DATA_ADDRESS"));
    // Function 16 writes multiple registers; its absence shows the direct call to the OK handler
    // sent nothing.
    EXPECT_FALSE(Recebeu(16));
    EXPECT_EQ(dialogos_.Mostrados().last().titulo, "Erro");

    // The routine itself, as the main window uses it, leaves the dialog as it was.
    janela_.RadioGroupFormato->DefinirItemIndex(1);
    EXPECT_FALSE(CarregarParametrosSerial(&janela_));
    EXPECT_EQ(janela_.RadioGroupFormato->ItemIndex(), 1);
    sim_.LimparFalha();
    EXPECT_TRUE(CarregarParametrosSerial(&janela_));
    EXPECT_EQ(janela_.RadioGroupFormato->ItemIndex(), 0);
}

TEST_F(Serial, EscritaFalhaDeixaAJanelaAberta) {
    sim_.DefinirHolding(1, 40007, 0x0010);
    // Only function 16 fails, so opening still reads the register and enables OK.
    sim_.DefinirFalha(Falha::Excecao, 2, -1, 16);
    const int resultado = Abrir([&] {
        Escolher(janela_.RadioGroupFormato, "8N1");
        janela_.BitBtnOK->click();
        EXPECT_TRUE(janela_.isVisible());
        EXPECT_FALSE(dialogos_.CursorEsperaLigado());
    });
    EXPECT_NE(resultado, QDialog::Accepted);
    EXPECT_TRUE(Recebeu(16));
    EXPECT_EQ(sim_.Holding(1, 40007), 0x0010);
    // Function 5 writes a single coil. It must not follow a refused register write, or the device
    // would be told to act on settings it never took.
    EXPECT_FALSE(Recebeu(5));
}

TEST_F(Serial, OKEsperaARequisicaoEmCurso) {
    sim_.DefinirHolding(1, 40007, 0x0000);
    Abrir(
        [&] {
            Escolher(janela_.RadioGroupVelocidade, "19200");
            sim_.LimparRequisicoes();
            {
                // While this object lives, the OK click is held back: no request goes out and the
                // success message is still awaited. Leaving the block runs the held click to its
                // end, so the message has already been consumed at the next check, with no event
                // processing in between.
                RequisicaoEmCurso outraJanela;   // another window's request is in progress
                janela_.BitBtnOKClick();
                EXPECT_EQ(sim_.QuantidadeRequisicoes(), 0);
                EXPECT_EQ(dialogos_.Pendentes(), 1);
            }
            EXPECT_EQ(dialogos_.Pendentes(), 0);
        },
        QString::fromUtf8(kSucesso));
    // 19200 is speed code 1 and the untouched 8N1 is format code 0, which gives 0x0001.
    EXPECT_EQ(sim_.Holding(1, 40007), 0x0001);
}

TEST_F(Serial, CancelarFechaSemGravar) {
    sim_.DefinirHolding(1, 40007, 0x0000);
    const int resultado = Abrir([&] {
        // A real change is made first, so cancelling has something to discard.
        Escolher(janela_.RadioGroupFormato, "8E1");
        janela_.BitBtnCancelar->click();
    });
    EXPECT_EQ(resultado, QDialog::Rejected);
    EXPECT_FALSE(Recebeu(16));
}

} // namespace
