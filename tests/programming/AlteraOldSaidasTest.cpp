// The parameter window's relay output pages (model 244) against the device simulator.
#include "programming/AlteraOldTeste.h"
#include "support/DispositivoTeste.h"

#include "deviceview/EstadoDispositivo.h"
#include "programming/RegrasAlteraOld.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTimeEdit>

namespace {

using namespace alteraold_teste;

class Saidas : public AlteraOld {
protected:
    // Recursos[6] and the number of outputs are in place before Abrir, since the opening prepares
    // the output pages. The two expectations catch a page left hidden or unfilled before a test
    // relies on it.
    Simulador& Abrir244() {
        auto& sim = Preparar(244, 255, 20);
        teste::Atual()->Recursos[6] = 1;
        QuantidadeSaidas = 2;
        Abrir();
        EXPECT_FALSE(FormAlteraOld->PageControlConfigSaidas->isHidden());
        EXPECT_EQ(FormAlteraOld->Saidas[2].ComboBoxFuncRele->count(), 3);
        return sim;
    }
};

TEST_F(Saidas, FuncaoDesconhecidaAvisada) {
    auto& sim = Abrir244();
    // Output 1 has its function word at 40030; the low bits hold 3, which stands for no function.
    // The reading still succeeds, with no entry selected.
    sim.DefinirHolding(kUnidade, 40030, 0x0003);
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Função do Relê desconhecida!"));
    EXPECT_TRUE(LerConfigSaida(1));
    EXPECT_EQ(dialogos_.Pendentes(), 0);
    EXPECT_EQ(FormAlteraOld->Saidas[1].ComboBoxFuncRele->currentIndex(), -1);
}

TEST_F(Saidas, RtcSoSabadoEJanela) {
    auto& sim = Abrir244();
    // Output 2's block from 40040: 82 02 is "greater than", active, function 2 (alarm). Four
    // registers of zeros follow. From 40045 each time is minutes then hours in BCD, so 00 07 is
    // 07:00 and 00 18 is 18:00.
    sim.DefinirHoldingBytes(kUnidade, 40040, Hex("8202") + QByteArray(8, '\0') + Hex("0007" "0018"));
    ASSERT_TRUE(LerConfigSaida(2));
    PaginaSaida& p = FormAlteraOld->Saidas[2];
    EXPECT_EQ(p.ComboBoxFuncRele->currentText(), QStringLiteral("10 - Alarme"));
    EXPECT_EQ(p.ComboBoxComparacao->currentText(), QStringLiteral("Maior que"));
    EXPECT_EQ(p.DateTimePickerHoraInicio->time(), QTime(7, 0));
    EXPECT_TRUE(p.EditValorMinMax->isEnabled());
    EXPECT_FALSE(p.CheckListBoxDias->isEnabled());

    p.ComboBoxFuncRele->setCurrentIndex(1);
    FormAlteraOld->ComboBoxFuncRele2Change();
    EXPECT_TRUE(p.CheckListBoxDias->isEnabled());
    EXPECT_FALSE(p.LabelValorMinMax->isEnabled());
    for (int d = 0; d < 7; ++d)
        p.CheckListBoxDias->item(d)->setCheckState(d == 6 ? Qt::Checked : Qt::Unchecked);
    p.ComboBoxReleEvento->setCurrentIndex(0);
    p.ComboBoxGrandezaMoni->setCurrentIndex(0);
    p.ComboBoxComparacao->setCurrentIndex(0);
    p.DateTimePickerHoraInicio->setTime(QTime(8, 30));
    p.DateTimePickerHoraFinal->setTime(QTime(18, 0));
    sim.LimparRequisicoes();
    ASSERT_TRUE(GravarConfigSaida(2));
    const auto escritas = Escritas(sim);
    // For this function the word and the two times go out; 40041 to 40044 stay as the device has
    // them.
    EXPECT_EQ(escritas.keys(), (QList<int>{40040, 40045}));
    EXPECT_EQ(escritas.value(40040).toHex(), QByteArray("0101"));
    EXPECT_EQ(escritas.value(40045).toHex(), QByteArray("30080018"));
}

TEST_F(Saidas, PaginaNaoLidaNaoEGravada) {
    auto& sim = Abrir244();
    // 40030 itself still answers; one failed request after it is enough to make the page count as
    // unread.
    sim.DefinirFalhaNoEndereco(Falha::Excecao, 2, -1, 3, 40031);
    EXPECT_FALSE(LerConfigSaida(1));
    // A time that is no BCD is a failed read too.
    sim.LimparFalha();
    sim.DefinirHoldingBytes(kUnidade, 40045, Hex("00AA0000"));
    EXPECT_FALSE(LerConfigSaida(2));
    sim.LimparRequisicoes();
    // An unread page is skipped with true as the result: its fields do not hold the device's
    // settings, and writing them would replace what the device has.
    EXPECT_TRUE(GravarConfigSaida(1));
    EXPECT_TRUE(GravarConfigSaida(2));
    EXPECT_EQ(sim.QuantidadeRequisicoes(), 0);
}

TEST_F(Saidas, PalavraDeFuncao) {
    alteracao::ConfigSaida c;
    c.funcao = 2;
    c.dias = {true, false, false, false, false, true, true};
    c.ativa = true;
    c.grandeza = 9;
    c.maior = true;
    const auto b = alteracao::RegistroDaConfigSaida(c);
    // Sunday to Friday take bits 2 to 7 of the second byte (0x04 to 0x80), above the function;
    // Saturday has no room there and takes bit 0 of the first. Quantity 9 is shifted by two, 0x02
    // is the active flag and 0x80 "greater than", giving 0xA7 and 0x86.
    EXPECT_EQ(b[0], 0x80 | (9 << 2) | 0x02 | 0x01);
    EXPECT_EQ(b[1], 0x02 | 0x04 | 0x80);
    const alteracao::ConfigSaida volta = alteracao::ConfigSaidaDoRegistro(b[0], b[1]);
    EXPECT_EQ(volta.dias, c.dias);
    EXPECT_EQ(volta.grandeza, 9);
    EXPECT_TRUE(volta.ativa && volta.maior);
    EXPECT_EQ(alteracao::ConfigSaidaDoRegistro(0x40, 0x03).funcao, -1);
    EXPECT_EQ(alteracao::HoraSaida(8, 30), (std::array<uint8_t, 2>{0x30, 0x08}));
}

} // namespace
