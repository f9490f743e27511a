// The parameter window's clock and SNTP tabs against the device simulator on loopback.
#include "programming/AlteraOldTeste.h"

#include "programming/DispositivoIgual.h"
#include "support/DispositivoTeste.h"

#include "deviceview/EstadoDispositivo.h"
#include "platform/Tempo.h"
#include "programming/RegrasAlteraOld.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimeEdit>

namespace {

using namespace alteraold_teste;

class Relogio : public AlteraOld {
protected:
    void SetUp() override {
        // The base fixture runs first; the fixed clock goes on top of what it prepared, so frames
        // and pickers can be compared to exact values.
        AlteraOld::SetUp();
        // Tuesday, 5 March 2024, 14:07:09.
        plataforma::DefinirRelogioPC([] { return QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)); });
    }
};

TEST_F(Relogio, QuadroDoRelogioNoRegistroDoModelo) {
    struct Caso {
        int modelo;
        int registro;
    };
    // The same frame goes to one of two registers by model: 244, 246 and 250 take it at 40129, the
    // five others here at 42001.
    for (const Caso c : {Caso{244, 40129}, Caso{246, 40129}, Caso{250, 40129}, Caso{176, 42001}, Caso{243, 42001},
                         Caso{245, 42001}, Caso{248, 42001}, Caso{249, 42001}}) {
        SCOPED_TRACE(c.modelo);
        ASSERT_NO_FATAL_FAILURE(LimparEntreCasos({}, kFecharSocket | kEsvaziarCadastro));
        simuladores_.clear();
        auto& sim = Preparar(c.modelo, 255, 30);
        ASSERT_EQ(GravarRelogio(FormAlteraOld), 1);
        const auto escritas = Escritas(sim);
        ASSERT_EQ(escritas.keys(), (QList<int>{c.registro}));
        // After a leading zero byte, one BCD byte each: 09 seconds, 07 minutes, 14 hours, weekday
        // 03 (Tuesday, counting Sunday as 1), day 05, month 03, year 24.
        EXPECT_EQ(escritas.value(c.registro).toHex(), QByteArray("0009071403050324"));
    }
    // The Tavik writer always uses 42001.
    auto& sim = *simuladores_.back();
    // The loop leaves one simulator, the one of model 249. Its log is emptied so that the keys
    // below come from the Tavik write alone.
    sim.LimparRequisicoes();
    teste::Atual()->Modelo = 242;
    ASSERT_EQ(GravarRelogioTavik(), 1);
    EXPECT_EQ(Escritas(sim).keys(), (QList<int>{42001}));
}

TEST_F(Relogio, ManualUsaOsSeletores) {
    auto& sim = Preparar(176, 255, 90);
    FormAlteraOld->RadioButtonManualLumbra->setChecked(true);
    // setChecked does not emit clicked, so the handler is called by hand. It enables the pickers
    // and stops Timer1, whose tick would put the PC time back over the choice.
    FormAlteraOld->RadioButtonManualLumbraClick();
    EXPECT_TRUE(FormAlteraOld->DateTimePickerDataLumbra->isEnabled());
    EXPECT_FALSE(FormAlteraOld->Timer1->isActive());
    FormAlteraOld->DateTimePickerDataLumbra->setDate(QDate(2099, 12, 31));
    FormAlteraOld->DateTimePickerHoraLumbra->setTime(QTime(23, 59, 59));
    ASSERT_EQ(GravarRelogio(FormAlteraOld), 1);
    // Same layout at the upper edge: 23:59:59 on a Thursday (05), 31/12, and year 99 from 2099.
    EXPECT_EQ(Escritas(sim).value(42001).toHex(), QByteArray("0059592305311299"));
    // Back to the PC: pickers off, the refresh runs again and shows the PC clock.
    FormAlteraOld->RadioButtonPCLumbra->setChecked(true);
    FormAlteraOld->RadioButtonPCLumbraClick();
    EXPECT_FALSE(FormAlteraOld->DateTimePickerHoraLumbra->isEnabled());
    EXPECT_TRUE(FormAlteraOld->Timer1->isActive());
    FormAlteraOld->Timer1Timer();
    EXPECT_EQ(FormAlteraOld->DateTimePickerDataLumbra->date(), QDate(2024, 3, 5));
    EXPECT_EQ(FormAlteraOld->DateTimePickerHoraLumbra->time(), QTime(14, 7, 9));
}

TEST_F(Relogio, SntpIdaEVolta) {
    auto& sim = Preparar(242, 255, 30);
    // Low byte first: F4 FF is 0xFFF4, -12 as a signed 16-bit value, and 3C 00 is 60. Read without
    // the sign, the time zone would be 65524.
    sim.DefinirHoldingBytes(kUnidade, 43201, Hex("F4FF" "3C00"));
    sim.DefinirHoldingBytes(kUnidade, 43205, QByteArray("pool.ntp.br"));
    // Not read at this showing: nothing written.
    FormAlteraOld->CSpinEditFusoHorario->setValue(5);
    EXPECT_EQ(GravarSntp(FormAlteraOld), 1);
    EXPECT_EQ(sim.QuantidadeRequisicoes(), 0);

    ASSERT_TRUE(LerSntp(FormAlteraOld));
    EXPECT_EQ(FormAlteraOld->CSpinEditFusoHorario->value(), -12);
    EXPECT_EQ(FormAlteraOld->CSpinEditIntSinc->value(), 60);
    EXPECT_EQ(FormAlteraOld->EditServSNTP->text(), QStringLiteral("pool.ntp.br"));
    sim.LimparRequisicoes();
    // Right after a reading the fields equal what was read, so there is nothing to send and the
    // result is still 1.
    EXPECT_EQ(GravarSntp(FormAlteraOld), 1);
    EXPECT_EQ(sim.QuantidadeRequisicoes(), 0);

    FormAlteraOld->CSpinEditFusoHorario->setValue(12);
    FormAlteraOld->EditServSNTP->setText(QString(30, QLatin1Char('a')));
    ASSERT_EQ(GravarSntp(FormAlteraOld), 1);
    const auto escritas = Escritas(sim);
    EXPECT_EQ(escritas.keys(), (QList<int>{43201, 43205}));
    EXPECT_EQ(escritas.value(43201).toHex(), QByteArray("0c00"));
    // 30 characters, the longest name accepted, go out as 32 bytes: 16 registers, the last one
    // zero.
    EXPECT_EQ(escritas.value(43205).size(), 32);
    EXPECT_EQ(escritas.value(43205).right(2), QByteArray(2, '\0'));

    sim.LimparRequisicoes();
    // One character over the limit: the message appears, the result is 0 and the server text is
    // not sent.
    FormAlteraOld->EditServSNTP->setText(QString(31, QLatin1Char('b')));
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Tamanho Máximo 30 Caracteres"));
    EXPECT_EQ(GravarSntp(FormAlteraOld), 0);
    EXPECT_EQ(dialogos_.Pendentes(), 0);
    EXPECT_FALSE(Escritas(sim).contains(43205));
}

// The box is the window's SNTP switch for a write; the device's own SNTP state stays what the
// device has until a write gave it the choice.
TEST_F(Relogio, SntpLigadoPelaCaixa) {
    // Snapshot of the current device, compared after both switches: showing the box on or off
    // changes the window's SntpHabilitado and fields, not the device.
    const teste::AtualAntes antes;
    MostrarSntpHabilitado(FormAlteraOld, true);
    EXPECT_EQ(FormAlteraOld->SntpHabilitado, 1);
    EXPECT_TRUE(FormAlteraOld->EditServSNTP->isEnabled());
    MostrarSntpHabilitado(FormAlteraOld, false);
    EXPECT_EQ(FormAlteraOld->SntpHabilitado, 0);
    EXPECT_FALSE(FormAlteraOld->CSpinEditFusoHorario->isEnabled());
    EXPECT_TRUE(antes.Igual());
    // The text ends at the first zero byte, so the 'c' after it is dropped; with no zero at all,
    // 100 characters are cut to 71.
    const uint8_t texto[] = {'a', 'b', 0, 'c'};
    EXPECT_EQ(TextoAteNulo(texto, 4), QStringLiteral("ab"));
    const QByteArray longo(100, 'x');
    EXPECT_EQ(TextoAteNulo(reinterpret_cast<const uint8_t*>(longo.constData()), 100).size(), 71);
}

TEST_F(Relogio, LeituraQueFalhouFechaAJanela) {
    auto& sim = Preparar(243, 255, 30);
    sim.DefinirFalhaNoEndereco(Falha::Excecao, 2, -1, 3, 43201);
    Abrir();
    EXPECT_TRUE(FormAlteraOld->Timer1->isActive());
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Erro ao ler Fuso horário ou intervalo SNTP!"));
    EXPECT_FALSE(LerSntp(FormAlteraOld));
    EXPECT_EQ(FormAlteraOld->LeituraOk, 0);
    // The tick after the failed reading, with LeituraOk at 0, hides the window, stops its own
    // timer and moves EstadoLeitura to kLeituraSair.
    FormAlteraOld->Timer1Timer();
    EXPECT_FALSE(FormAlteraOld->isVisible());
    EXPECT_FALSE(FormAlteraOld->Timer1->isActive());
    EXPECT_EQ(FormMain->PainelStatus(1), QStringLiteral("Desconectado"));
    EXPECT_EQ(EstadoLeitura, kLeituraSair);
}

} // namespace
