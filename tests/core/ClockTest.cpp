// The device clock window end to end against the simulator on loopback, and its decoding.
#include "core/Clock.h"
#include "core/Conexao.h"
#include "core/DispositivoAtual.h"
#include "core/Requisicoes.h"
#include "platform/Ambiente.h"
#include "platform/Tempo.h"
#include "support/DispositivoTeste.h"
#include "support/AmbienteTeste.h"
#include "support/Espera.h"
#include "support/Simulador.h"
#include "support/TimeoutsTeste.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTcpSocket>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

using teste::Falha;

QByteArray Hex(const char* texto) { return QByteArray::fromHex(QByteArray(texto)); }

using teste::EsperarAte;

// One simulated device and one window serve a whole test. Cases that open the window repeatedly
// share it, so each closing has to leave it blank and idle for the next opening.
class Relogio : public teste::TesteAmbiente {
protected:
    void SetUp() override {
        TesteAmbiente::SetUp();
        ASSERT_TRUE(sim_.Iniciar());
        sim_.AdicionarUnidade(1);
        plataforma::DefinirPortaModbus(sim_.Endereco(), sim_.Porta());
        teste::Atual()->IP = sim_.Endereco();
        teste::Atual()->Endereco = 1;
    }

    void TearDown() override {
        // The client end is dropped while the simulator still runs, and the base class goes last,
        // the reverse of SetUp.
        Conexao().ClientSocket->abort();
        sim_.Parar();
        TesteAmbiente::TearDown();
    }

    // Shows the window through the facade; `acao` runs while it is shown.
    int Mostrar(std::function<void()> acao) {
        // The action is registered first because MostrarModal returns only once the window has
        // closed. The action has to close the window or wait until it closes. It returns void
        // because the ASSERT macros need that, and a failed one leaves the action only, not the
        // test.
        dialogos_.EsperarModal([this, acao](QDialog*) {
            acao();
            return janela_.result();
        });
        return plataforma::MostrarModal(&janela_);
    }

    bool Preenchido() const { return !janela_.EditTime->text().isEmpty(); }

    teste::Simulador sim_;
    TFormClock janela_;
};

// Each BCD byte holds two decimal digits, one per nibble, so 0x59 reads as 59. Bytes 0 and 4 go
// into neither text: in the first row 0x06, between hour 0x23 and day 0x31, does not appear.
TEST(RelogioDecodificacao, BytesBcdViramHoraEData) {
    struct Caso {
        uint8_t bytes[8];
        const char* hora;
        const char* data;
    };
    const Caso casos[] = {
        {{0x00, 0x59, 0x59, 0x23, 0x06, 0x31, 0x12, 0x24}, "23:59:59", "31/12/24"},
        // Byte order: seconds, minutes, hours; day, month, year. Leading zeros stay.
        {{0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07}, "03:02:01", "05/06/07"},
    };
    for (const Caso& c : casos) {
        const TextoRelogio t = DecodificarRelogio(c.bytes);
        EXPECT_EQ(t.hora, QString::fromLatin1(c.hora));
        EXPECT_EQ(t.data, QString::fromLatin1(c.data));
    }
}

// Qt counts weekdays from Monday as 1 to Sunday as 7, while byte 4 of the image counts from Sunday
// as 1. Tuesday therefore goes from 2 to 3, Saturday from 6 to 7 and Sunday from 7 to 1.
TEST(RelogioDecodificacao, ImagemDoRelogioEmBcdComDomingoUm) {
    struct Caso {
        QDate data;
        QTime hora;
        ImagemRelogioBytes esperado;
    };
    const Caso casos[] = {
        // A Tuesday: weekday 3.
        {QDate(2024, 3, 5), QTime(10, 31, 7), {0x00, 0x07, 0x31, 0x10, 3, 0x05, 0x03, 0x24}},
        // Sunday is 1, Saturday 7; the year keeps its last two digits.
        {QDate(2023, 12, 31), QTime(23, 59, 59), {0x00, 0x59, 0x59, 0x23, 1, 0x31, 0x12, 0x23}},
        {QDate(1999, 1, 2), QTime(0, 0, 0), {0x00, 0x00, 0x00, 0x00, 7, 0x02, 0x01, 0x99}},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(ImagemRelogio(c.data, c.hora), c.esperado) << c.data.toString(Qt::ISODate).toStdString();
    // 0 to 99 is all that two BCD digits can hold, so the round trip covers the full range. For
    // 0xFF the nibbles give 15 * 10 + 15 = 165.
    for (int v = 0; v < 100; ++v) EXPECT_EQ(DeBCD(ParaBCD(v)), v);
    EXPECT_EQ(DeBCD(0xFF), 165);  // a non-BCD byte still reads as its nibbles
}

TEST(RelogioDecodificacao, RegistroPorModelo) {
    for (int modelo : {160, 161, 176, 242, 245, 250})
        EXPECT_EQ(RegistroRelogio(modelo), 42001) << modelo;
    // These models border the ones above: 159 and 162 around 160 and 161, 175 and 177 around 176,
    // 241 and 251 around 242 to 250. A limit moved by one shows up here.
    for (int modelo : {0, 147, 159, 162, 175, 177, 241, 251})
        EXPECT_EQ(RegistroRelogio(modelo), 40129) << modelo;
}

TEST_F(Relogio, MostraORelogioDoDispositivoEEsvaziaAoFechar) {
    EXPECT_EQ(janela_.windowTitle(), QStringLiteral("Relógio"));
    EXPECT_TRUE(janela_.EditTime->isReadOnly());
    EXPECT_TRUE(janela_.EditDate->isReadOnly());
    EXPECT_EQ(janela_.TimerClockPomek_MM->interval(), 3);
    EXPECT_TRUE(janela_.BitBtnCancelar->isDefault());

    // Each model family reads its own register; the other one holds a decoy.
    struct Caso {
        int modelo;
        int registro;
        int outro;
    };
    // The decoy would show as 11:11:11 and 11/11/11, so a read of the wrong register fails on the
    // text too, not only on the address.
    for (const Caso& c : {Caso{242, 42001, 40129}, Caso{150, 40129, 42001}}) {
        SCOPED_TRACE(c.modelo);
        teste::Atual()->Modelo = c.modelo;
        sim_.DefinirHoldingBytes(1, c.registro, Hex("0059592305311224"));
        sim_.DefinirHoldingBytes(1, c.outro, Hex("0011111111111111"));
        sim_.LimparRequisicoes();
        const int resultado = Mostrar([&] {
            // A new opening starts blank until the first answer.
            EXPECT_TRUE(janela_.EditTime->text().isEmpty());
            EXPECT_TRUE(janela_.EditDate->text().isEmpty());
            ASSERT_TRUE(EsperarAte([&] { return Preenchido(); }));
            EXPECT_EQ(janela_.EditTime->text(), QStringLiteral("23:59:59"));
            EXPECT_EQ(janela_.EditDate->text(), QStringLiteral("31/12/24"));
            // It keeps reading while open.
            const int lidas = sim_.QuantidadeRequisicoes();
            EXPECT_TRUE(sim_.EsperarRequisicoes(lidas + 2));
            janela_.BitBtnCancelar->click();
        });
        // Despite its name, this button ends the window as Accepted; Rejected is the result of a
        // failed reading.
        EXPECT_EQ(resultado, QDialog::Accepted);
        EXPECT_TRUE(janela_.EditTime->text().isEmpty());
        EXPECT_TRUE(janela_.EditDate->text().isEmpty());
        EXPECT_FALSE(janela_.TimerClockPomek_MM->isActive());
        for (const auto& r : sim_.Requisicoes()) {
            EXPECT_EQ(r.funcao, 3);
            EXPECT_EQ(r.unidade, 1);
            // Holding register 40001 travels as address 0, so 42001 goes out as 2000 and 40129 as
            // 128. Four 16-bit registers carry the eight clock bytes.
            EXPECT_EQ(r.endereco, c.registro - 40001);
            EXPECT_EQ(r.quantidade, 4);
        }
    }
    EXPECT_TRUE(dialogos_.TextosMensagens().isEmpty());
}

TEST_F(Relogio, OkDuranteUmaLeituraFechaSemPreencherDeNovo) {
    teste::Atual()->Modelo = 176;
    sim_.DefinirHoldingBytes(1, 42001, Hex("0059592305311224"));
    sim_.DefinirFalha(Falha::AtrasoForaDeOrdem, 60, -1, 3);   // each reply takes a while: events run
    bool clicouDuranteEspera = false;
    QTimer vigia;
    vigia.setInterval(1);
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        // The click must land while a reading waits for its reply, hence the poll every
        // millisecond. The timer stops before the click so that events run by it cannot press the
        // button a second time.
        if (EsperaEmAndamento() && janela_.isVisible()) {
            clicouDuranteEspera = true;
            vigia.stop();
            janela_.BitBtnCancelar->click();
        }
    });
    const int resultado = Mostrar([&] {
        ASSERT_TRUE(EsperarAte([&] { return Preenchido(); }));
        vigia.start();
        // A hidden window is not enough: the request that was open at the click must also end, or
        // the checks below could run before its late answer had a chance to refill the fields.
        ASSERT_TRUE(EsperarAte([&] { return !janela_.isVisible() && !RequisicaoEmAndamento(); }));
    });
    EXPECT_TRUE(clicouDuranteEspera);
    EXPECT_EQ(resultado, QDialog::Accepted);
    // The answer that arrived after closing is not shown, and the refresh stopped.
    EXPECT_TRUE(janela_.EditTime->text().isEmpty());
    EXPECT_TRUE(janela_.EditDate->text().isEmpty());
    EXPECT_FALSE(janela_.TimerClockPomek_MM->isActive());
    EXPECT_EQ(janela_.EstadoRefresh(), 1);
    EXPECT_TRUE(dialogos_.TextosMensagens().isEmpty());
}

TEST_F(Relogio, LeituraFalhaMostraUmErroEFecha) {
    teste::Atual()->Modelo = 242;
    sim_.DefinirHoldingBytes(1, 42001, Hex("0059592305311224"));
    // A silent device costs six time-outs: short ones for what it leaves unanswered only,
    // so that the replies of the other cases never meet one.
    teste::TimeoutsCurtosSemResposta({&sim_}, 50);
    struct Caso {
        Falha falha;
        int parametro;
        const char* texto;
    };
    // Modbus exception 2 means illegal data address and is reported with its own text, while
    // silence and a short reply share the general one.
    const Caso casos[] = {
        {Falha::Silencio, 0, "Não foi possível comunicar com o medidor!"},
        // Part of the clock missing is no clock at all.
        {Falha::MenosRegistros, 1, "Não foi possível comunicar com o medidor!"},
        {Falha::Excecao, 2, "Código -4: ILEGAL_DATA_ADDRESS!"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        LimparEntreCasos();
        sim_.DefinirFalha(c.falha, c.parametro);
        const int resultado = Mostrar([&] {
            dialogos_.EsperarMensagem(plataforma::BotaoOk, QString::fromUtf8(c.texto));
            ASSERT_TRUE(EsperarAte([&] { return !janela_.isVisible(); }));
        });
        EXPECT_EQ(resultado, QDialog::Rejected);
        EXPECT_EQ(dialogos_.TextosMensagens().size(), 1);
        EXPECT_EQ(dialogos_.Pendentes(), 0);
        EXPECT_EQ(janela_.EstadoRefresh(), 1);
        EXPECT_FALSE(janela_.TimerClockPomek_MM->isActive());
        EXPECT_TRUE(janela_.EditTime->text().isEmpty());
        EXPECT_TRUE(janela_.EditDate->text().isEmpty());
        sim_.LimparFalha();
        // The next case starts without this connection, so nothing left over from the failed
        // reading can be taken as its reply.
        Conexao().ClientSocket->abort();
    }
}

} // namespace
