// The event configuration window end to end against the device simulator on loopback: what
// a read shows, what "&Alterar" writes and in which bank, the clock, the checks made before
// the first write and the read-only level.
#include "support/DispositivoTeste.h"
#include "support/JanelaPrincipalTeste.h"

#include "core/DispositivoAtual.h"
#include "core/Password.h"
#include "core/Selecao.h"
#include "events/ConfigEventos.h"
#include "events/RegistrosEventosTeste.h"
#include "platform/Tempo.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimeEdit>
#include <QTimer>

namespace {

using teste::Falha;
using teste::Simulador;

// Every simulator call and the current device's Endereco use this one unit number; with different
// values the window would address a unit that has none of the prepared registers.
constexpr uint8_t kUnidade = 3;

// The digits a masked field holds, without its point.
QString Digitos(const QLineEdit* campo) {
    // displayText is used because it shows the field as the mask draws it. Positions shown as "_"
    // vanish, so "90.00" gives "9000" and a field without digits gives an empty string. Spaces are
    // kept.
    QString t = campo->displayText();
    t.remove(QLatin1Char('.'));
    t.remove(QLatin1Char('_'));
    return t;
}

// The window is created in SetUp with no device behind it, which lets a test look at the
// constructor's defaults first. A test that needs a device calls Preparar, which starts the
// simulator, points the current device at it and loads a valid configuration. After that the
// window is driven through its handlers, and the result is checked both in its fields and in the
// simulator's registers and request log.
class ConfigEventos : public teste::JanelaPrincipalTeste {
protected:
    void SetUp() override {
        JanelaPrincipalTeste::SetUp();
        janela_ = new TFormConfigEventos();
        PrimeiraAtivacao = 1;
    }
    void TearDown() override {
        delete janela_;
        JanelaPrincipalTeste::TearDown();
    }
    // Starts a simulator and makes it the current device. The model and version go to both sides,
    // since the window picks its register bank from them. A caller that needs several devices in
    // one test passes a different final for each.
    Simulador& Preparar(int modelo = 161, int versao = 0, int final = 3) {
        Simulador& sim = Dispositivo(final, kUnidade, 4321, modelo, versao);
        teste::Atual()->Modelo = modelo;
        teste::Atual()->Versao = versao;
        teste::Atual()->IP = sim.Endereco();
        teste::Atual()->Endereco = kUnidade;
        // Version 20 keeps the nominal voltage and the option word 1000 registers higher, at 41008
        // and 41007. The percentages from 42011 on do not move.
        const int d = versao == 20 ? 1000 : 0;
        sim.DefinirHoldingBytes(kUnidade, 40008 + d, teste::FloatEvento(220.0f));
        // The high byte 0x37 is 0011 0111: bit 1 set means 60 Hz and bit 3 clear means "Fixa".
        sim.DefinirHoldingBytes(kUnidade, 40007 + d, QByteArray::fromHex("37A0"));
        // Each float fills two registers, hence the step of 2: the sag limit of 90 is at 42011,
        // the swell limit of 110 at 42015 and the last value at 42021.
        const float percentuais[] = {90.0f, 2.0f, 110.0f, 2.0f, 10.0f, 2.0f};
        for (int i = 0; i < 6; ++i)
            sim.DefinirHoldingBytes(kUnidade, 42011 + 2 * i, teste::FloatEvento(percentuais[i]));
        return sim;
    }
    static QByteArray Bytes(const Simulador& sim, int registro, int quantidade) {
        QByteArray b;
        for (int i = 0; i < quantidade; ++i) {
            // Each register is split high byte first, so the result can be compared directly with
            // a hex string: a register holding 0x5C43 gives the bytes 5C 43.
            const uint16_t v = sim.Holding(kUnidade, registro + i);
            b.append(char(v >> 8)).append(char(v & 0xFF));
        }
        return b;
    }
    // Counts the requests with Modbus functions 16 (write multiple registers) and 6 (write single
    // register). Reads do not count, so a test may read the device and still expect zero.
    static int Escritas(const Simulador& sim) {
        int n = 0;
        for (const auto& r : sim.Requisicoes())
            if (r.funcao == 16 || r.funcao == 6) ++n;
        return n;
    }
    teste::FusoFixo fuso_{"America/Sao_Paulo"};
    TFormConfigEventos* janela_ = nullptr;
};

TEST_F(ConfigEventos, CriacaoEMostrarLeODispositivo) {
    // Everything up to the call to Preparar is the constructor's own state, with no device to read
    // from.
    EXPECT_EQ(janela_->windowTitle(), QStringLiteral("Configuração dos eventos"));
    EXPECT_EQ(Digitos(janela_->MaskEditDipThreshold), QStringLiteral("9000"));
    EXPECT_EQ(janela_->MaskEditDipThreshold->displayText(), QStringLiteral("90.00"));
    EXPECT_EQ(Digitos(janela_->MaskEditSwellThreshold), QStringLiteral("11000"));
    EXPECT_EQ(Digitos(janela_->MaskEditIntThreshold), QStringLiteral("1000"));
    EXPECT_EQ(Digitos(janela_->MaskEditIntHisterese), QStringLiteral("0200"));
    EXPECT_TRUE(janela_->RadioButtonVolt->isChecked());
    EXPECT_TRUE(janela_->RadioButton60Hz->isChecked());
    // Neither integration option is chosen until a read has supplied bit 3 of the option word.
    EXPECT_FALSE(janela_->RadioButtonTFixa->isChecked());
    EXPECT_FALSE(janela_->RadioButtonTDeslizante->isChecked());
    EXPECT_TRUE(janela_->RadioButtonPC->isChecked());
    // The PC clock is the default source, so the manual date cannot be edited yet.
    EXPECT_FALSE(janela_->DateTimePickerData->isEnabled());
    EXPECT_FALSE(janela_->Timer->isActive());

    Simulador& sim = Preparar();
    // Replaces the 220 V of Preparar, so that the kV unit and the digits can only come from the
    // read that show() makes.
    sim.DefinirHoldingBytes(kUnidade, 40008, teste::FloatEvento(13800.0f));
    janela_->show();
    EXPECT_TRUE(janela_->Timer->isActive());
    EXPECT_TRUE(janela_->RadioButtonkiloVolt->isChecked());
    // 13800 V is shown as 013.800 kV, which without the point is 013800.
    EXPECT_EQ(Digitos(janela_->MaskEditTensaoNominal), QStringLiteral("013800"));
    EXPECT_TRUE(janela_->RadioButtonTFixa->isChecked());   // 0x37: bit 3 clear
    EXPECT_TRUE(janela_->RadioButton60Hz->isChecked());    // bit 1 set
    // The result of save is not checked, so a folder that cannot be written does not fail the
    // test.
    janela_->grab().save(QStringLiteral("/tmp/eventos3-config.png"));
    janela_->BitBtnConfigPeriodoCancelarClick();
    EXPECT_FALSE(janela_->isVisible());
    EXPECT_FALSE(janela_->Timer->isActive());
    EXPECT_EQ(EstadoLeitura, 1);
}

TEST_F(ConfigEventos, LeituraMostraUnidadeEDigitos) {
    Simulador& sim = Preparar();
    struct Caso {
        float volts;
        // A pointer to member lets the table name a radio button without an instance; it is
        // applied to janela_ in the loop.
        QRadioButton* TFormConfigEventos::*unidade;
        const char* digitos;
    };
    const Caso casos[] = {
        {220.0f, &TFormConfigEventos::RadioButtonVolt, "220000"},
        {13800.0f, &TFormConfigEventos::RadioButtonkiloVolt, "013800"},
        {138000.0f, &TFormConfigEventos::RadioButtonkiloVolt, "138000"},
        {1000000.0f, &TFormConfigEventos::RadioButtonMegaVolt, "001000"},
        {0.0f, &TFormConfigEventos::RadioButtonVolt, "000000"},
        // A negative value leaves the unit chosen before (kV here).
        {-5.0f, &TFormConfigEventos::RadioButtonkiloVolt, "000000"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.volts);
        // The zero case just before leaves "V" selected. Without choosing kV here, an untouched
        // unit would still be "V" and the expectation would not hold.
        if (c.volts < 0) {
            janela_->RadioButtonkiloVolt->setChecked(true);
        }
        sim.DefinirHoldingBytes(kUnidade, 40008, teste::FloatEvento(c.volts));
        janela_->LerConfigEventos();
        EXPECT_TRUE((janela_->*c.unidade)->isChecked());
        EXPECT_EQ(Digitos(janela_->MaskEditTensaoNominal), QString::fromLatin1(c.digitos));
    }

    const struct {
        float sag, swell;
        const char *textoSag, *textoSwell;
    } percentuais[] = {{90.0f, 110.0f, "9000", "11000"}, {0.005f, 5.5f, "0000", "00550"}, {-1.0f, 1000.0f, "0000", ""}};
    // The sag field has two digits before the point and the swell field three, so 5.5 appears as
    // 005.50. The value 0.005 shows as 00.00, a negative one also becomes zero, and 1000.0, which
    // needs a fourth digit, leaves the swell field empty.
    for (const auto& p : percentuais) {
        sim.DefinirHoldingBytes(kUnidade, 42011, teste::FloatEvento(p.sag));
        sim.DefinirHoldingBytes(kUnidade, 42015, teste::FloatEvento(p.swell));
        janela_->LerConfigEventos();
        EXPECT_EQ(Digitos(janela_->MaskEditDipThreshold), QString::fromLatin1(p.textoSag));
        EXPECT_EQ(Digitos(janela_->MaskEditSwellThreshold), QString::fromLatin1(p.textoSwell));
    }

    // 40007 clear: "50 Hz" and "Fixa".
    sim.DefinirHoldingBytes(kUnidade, 40007, QByteArray::fromHex("0000"));
    janela_->LerConfigEventos();
    EXPECT_TRUE(janela_->RadioButton50Hz->isChecked());
    EXPECT_TRUE(janela_->RadioButtonTFixa->isChecked());
}

TEST_F(ConfigEventos, LeituraQueFalhaGuardaOsCamposSeguintes) {
    Simulador& sim = Preparar();
    // The typed values differ from the 110 and 10 held by the device, so a field that was
    // overwritten can be told from one left alone.
    janela_->MaskEditSwellThreshold->setText(QStringLiteral("123.45"));
    janela_->MaskEditIntThreshold->setText(QStringLiteral("12.34"));
    sim.DefinirHoldingBytes(kUnidade, 42011, teste::FloatEvento(85.0f));
    // The fault is tied to register 42015. The voltage and the sag limit are read before it and
    // reach the screen; reading stops there, so the swell and interruption fields keep what was
    // typed.
    sim.DefinirFalhaNoEndereco(Falha::Excecao, 2, -1, 3, 42015);
    dialogos_.EsperarMensagem();
    janela_->LerConfigEventos();
    EXPECT_EQ(Digitos(janela_->MaskEditTensaoNominal), QStringLiteral("220000"));
    EXPECT_EQ(Digitos(janela_->MaskEditDipThreshold), QStringLiteral("8500"));
    EXPECT_EQ(Digitos(janela_->MaskEditSwellThreshold), QStringLiteral("12345"));
    EXPECT_EQ(Digitos(janela_->MaskEditIntThreshold), QStringLiteral("1234"));
    // A failed read must still release the window, or the user could not try again.
    EXPECT_FALSE(janela_->Ocupado());
    EXPECT_TRUE(janela_->BitBtnConfigPeriodosLer->isEnabled());
}

TEST_F(ConfigEventos, AlterarEscreveValoresRelogioEOpcoes) {
    Simulador& sim = Preparar();
    janela_->LerConfigEventos();
    janela_->MaskEditTensaoNominal->setText(QStringLiteral("220.000"));
    janela_->RadioButtonVolt->setChecked(true);
    janela_->MaskEditDipThreshold->setText(QStringLiteral("90.00"));
    // click() emits clicked as a user's press does, whereas setChecked() would not; the date and
    // time fields are expected to open for editing as a result.
    janela_->RadioButtonManual->click();
    EXPECT_TRUE(janela_->DateTimePickerData->isEnabled());
    janela_->DateTimePickerData->setDate(QDate(2024, 3, 5));
    janela_->DateTimePickerHora->setTime(QTime(14, 7, 9));
    janela_->RadioButton50Hz->setChecked(true);
    janela_->RadioButtonTDeslizante->setChecked(true);
    sim.DefinirHoldingBytes(kUnidade, 40007, QByteArray::fromHex("37A0"));
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Dispositivo alterado!"));
    janela_->BitBtnConfigPeriodoAlterarClick();
    // Floats travel with the least significant byte first: 220.0 is 0x435C0000 and is stored as 00
    // 00 5C 43.
    EXPECT_EQ(Bytes(sim, 40008, 2), QByteArray::fromHex("00005C43"));
    EXPECT_EQ(Bytes(sim, 42011, 2), QByteArray::fromHex("0000B442"));
    // The clock is in BCD, seconds first: after a zero byte come 09 s, 07 min and 14 h, then one
    // more byte, and last day 05, month 03 and year 24.
    EXPECT_EQ(Bytes(sim, 42001, 4), QByteArray::fromHex("0009071403050324"));
    // Only two bits change: 50 Hz clears bit 1 (0x37 to 0x35) and "Deslizante" sets bit 3 (0x35 to
    // 0x3D). The other bits and the low byte A0 must come through unchanged.
    EXPECT_EQ(Bytes(sim, 40007, 1), QByteArray::fromHex("3DA0"));
    // Fields nobody edited are expected to hold the values of the earlier read.
    EXPECT_EQ(Bytes(sim, 42015, 2), teste::FloatEvento(110.0f));
    EXPECT_EQ(Bytes(sim, 42021, 2), teste::FloatEvento(2.0f));

    // The unit scales the typed digits.
    const struct {
        QRadioButton* TFormConfigEventos::*unidade;
        float volts;
    } unidades[] = {{&TFormConfigEventos::RadioButtonkiloVolt, 13800.0f},
                    {&TFormConfigEventos::RadioButtonMegaVolt, 13800000.0f},
                    {&TFormConfigEventos::RadioButtonVolt, 13.8f}};
    for (const auto& u : unidades) {
        // The same digits serve all three units, so only the factor differs: 13.8 times 1000,
        // times 1000000 and times 1.
        janela_->MaskEditTensaoNominal->setText(QStringLiteral("013.800"));
        (janela_->*u.unidade)->setChecked(true);
        dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Dispositivo alterado!"));
        janela_->BitBtnConfigPeriodoAlterarClick();
        EXPECT_EQ(Bytes(sim, 40008, 2), teste::FloatEvento(u.volts)) << u.volts;
    }
}

TEST_F(ConfigEventos, RelogioDoPC) {
    Simulador& sim = Preparar();
    // With the PC clock fixed, the bytes written are predictable and equal those of the
    // manual-clock test.
    plataforma::DefinirRelogioPC([] { return QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)); });
    janela_->LerConfigEventos();
    // The window was never shown and its timer is not running, so the tick is called by hand.
    janela_->TimerTimer();
    EXPECT_EQ(janela_->DateTimePickerData->date(), QDate(2024, 3, 5));
    EXPECT_EQ(janela_->DateTimePickerHora->time(), QTime(14, 7, 9));
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Dispositivo alterado!"));
    janela_->BitBtnConfigPeriodoAlterarClick();
    EXPECT_EQ(Bytes(sim, 42001, 4), QByteArray::fromHex("0009071403050324"));
}

TEST_F(ConfigEventos, BancoDoSubmodelo20) {
    struct Caso {
        int modelo, versao, banco;
    };
    int final = 3;
    // Only version 20 moves the bank, for both models; 161 with version 50 and 160 with version 0
    // stay at 40000.
    for (const Caso& c : {Caso{161, 20, 41000}, Caso{160, 20, 41000}, Caso{161, 50, 40000}, Caso{160, 0, 40000}}) {
        SCOPED_TRACE(c.modelo * 100 + c.versao);
        // One window serves all four cases, so the base fixture's cleanup runs before each new
        // device is prepared.
        LimparEntreCasos({}, kFecharSocket);
        Simulador& sim = Preparar(c.modelo, c.versao, final++);
        // One million volts is placed only in the expected bank. A read from the other bank would
        // not select MV.
        sim.DefinirHoldingBytes(kUnidade, c.banco + 8, teste::FloatEvento(1000000.0f));
        janela_->LerConfigEventos();
        EXPECT_TRUE(janela_->RadioButtonMegaVolt->isChecked());
        janela_->MaskEditTensaoNominal->setText(QStringLiteral("000.220"));
        dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Dispositivo alterado!"));
        janela_->BitBtnConfigPeriodoAlterarClick();
        // 000.220 typed in MV is 220000 V, and it has to land in the same bank it was read from.
        EXPECT_EQ(Bytes(sim, c.banco + 8, 2), teste::FloatEvento(220000.0f));
        for (const auto& r : sim.Requisicoes()) {
            // Unsigned bytes are needed because a plain char may be negative and would spoil the
            // shift and the OR below.
            const auto* b = reinterpret_cast<const uint8_t*>(r.bytes.constData());
            // In a Modbus TCP frame the function follows the 7-byte header, so bytes 8 and 9 hold
            // the zero-based start address. Adding 40001 gives the register number: 0x03EF is
            // 1007, which is 41008.
            const int numero = 40001 + ((b[8] << 8) | b[9]);
            // Reads and writes are both checked: below 42001 only the two registers of the
            // expected bank may be touched.
            EXPECT_TRUE(numero >= 42001 || numero == c.banco + 7 || numero == c.banco + 8) << numero;
        }
    }
}

TEST_F(ConfigEventos, CamposRecusadosNadaEscrevem) {
    Simulador& sim = Preparar();
    janela_->LerConfigEventos();
    struct Caso {
        QLineEdit* TFormConfigEventos::*campo;
        const char* texto;
        const char* mensagem;
    };
    const Caso casos[] = {
        {&TFormConfigEventos::MaskEditTensaoNominal, "", "Valor inválido!"},
        {&TFormConfigEventos::MaskEditSwellThreshold, "099.99", "Valor do Limite da Elevação deve ser maior que 100.00"},
        {&TFormConfigEventos::MaskEditIntHisterese, "", "Valor inválido!"},
        {&TFormConfigEventos::MaskEditDipHisterese, "1 .00", "Valor inválido!"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        // A new read restores valid values, so each case has exactly one bad field and the message
        // belongs to it.
        janela_->LerConfigEventos();
        QLineEdit* campo = janela_->*c.campo;
        campo->setText(QString::fromLatin1(c.texto));
        sim.LimparRequisicoes();
        dialogos_.EsperarMensagem(plataforma::BotaoOk, QString::fromUtf8(c.mensagem));
        janela_->BitBtnConfigPeriodoAlterarClick();
        // The bad field is often not the first one. Zero writes shows that all checks come before
        // the first write, so the device is not left half changed by the valid fields.
        EXPECT_EQ(Escritas(sim), 0);
        EXPECT_EQ(dialogos_.Mostrados().back().titulo, QStringLiteral("Atenção"));
    }

    // Exactly 100.00 is accepted.
    janela_->LerConfigEventos();
    janela_->MaskEditSwellThreshold->setText(QStringLiteral("100.00"));
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Dispositivo alterado!"));
    janela_->BitBtnConfigPeriodoAlterarClick();
    EXPECT_EQ(Bytes(sim, 42015, 2), teste::FloatEvento(100.0f));
}

TEST_F(ConfigEventos, NivelRestritoNaoAltera) {
    Simulador& sim = Preparar();
    // Set before show(), since the button state is checked as soon as the window opens.
    AcessoRestrito = 1;
    janela_->show();
    EXPECT_FALSE(janela_->BitBtnConfigPeriodoAlterar->isEnabled());
    EXPECT_TRUE(janela_->BitBtnConfigPeriodosLer->isEnabled());
    janela_->BitBtnConfigPeriodosLerClick();
    // A finished read enables the buttons again, but this one must stay disabled at the restricted
    // level.
    EXPECT_FALSE(janela_->BitBtnConfigPeriodoAlterar->isEnabled());
    sim.LimparRequisicoes();
    // Calling the handler directly goes around the disabled button, so the handler must also
    // refuse on its own.
    janela_->BitBtnConfigPeriodoAlterarClick();
    EXPECT_EQ(Escritas(sim), 0);
    janela_->close();
}

} // namespace
