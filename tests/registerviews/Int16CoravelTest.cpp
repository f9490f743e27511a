// The utility-format register view: its register map and value display, the polling loop,
// its error stop and "Zerar", against the simulated meter.
#include "registerviews/VisoesTeste.h"

#include "core/Cfg.h"
#include "core/DispositivoAtual.h"
#include "registerviews/MapaCoravel.h"
#include "reading/PomekLer.h"

#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QToolButton>
#include <cstring>
#include "support/DispositivoTeste.h"

namespace {

using teste::Simulador;
using teste::VisoesTeste;

// Returns the text of the first entry whose edit name matches. A missing name is recorded as a
// non-fatal failure and yields an empty string, so an isEmpty() check on a misspelt or dropped
// field still fails the test.
QString Texto(const QList<CampoCoravel>& campos, const char* edit) {
    for (const CampoCoravel& c : campos)
        if (c.edit == QLatin1String(edit))
            return c.texto;
    ADD_FAILURE() << "no field " << edit;
    return {};
}

TEST(MapaCoravel, ValoresEscalasELimites) {
    // Pins the C locale for the whole test, because the expected strings below use a decimal
    // point.
    teste::LocaleFixo c(QLocale::c());
    // Block 39009 x 4: totals and power factor; 39017 x 6: THD.
    const uint8_t totais[] = {0x01, 0x00, 0xFF, 0x38, 0x00, 0x00, 0xFC, 0x18};
    const QList<CampoCoravel> t = MostrarBlocoCoravel(39009, 4, totais, 0);
    ASSERT_EQ(t.size(), 4);
    EXPECT_EQ(Texto(t, "EditP0"), "2.56");
    EXPECT_EQ(Texto(t, "EditQ0"), "-2.00");
    EXPECT_EQ(Texto(t, "EditPF0"), "-1.000");
    EXPECT_EQ(t[1].unidade.value_or(QString()), "MVAr");
    // One step either side of the upper limit, at a scale of 0.1: 0x03E9 = 1001 would be 100.1 and
    // is cut to 100.0, 0x03E8 = 1000 is exactly 100.0, and 0x03E7 = 999 stays 99.9. 0x8000 is the
    // lowest signed value, -32768.
    const uint8_t thd[] = {0x03, 0xE9, 0x03, 0xE8, 0x03, 0xE7, 0xFF, 0x38, 0x00, 0x00, 0x80, 0x00};
    const QList<CampoCoravel> h = MostrarBlocoCoravel(39017, 6, thd, 0);
    EXPECT_EQ(Texto(h, "EditTHDU1"), "100.0");
    EXPECT_EQ(Texto(h, "EditTHDU2"), "100.0");
    EXPECT_EQ(Texto(h, "EditTHDU3"), "99.9");
    // Negative values are not limited.
    EXPECT_EQ(Texto(h, "EditTHDI1"), "-20.0");
    EXPECT_EQ(Texto(h, "EditTHDI3"), "-3276.8");
    // No unit at all, as opposed to an empty one: the THD fields carry nothing to put in a label.
    EXPECT_FALSE(h[0].unidade.has_value());
}

// With connection type 4, fields fall into three groups: blank, replaced by a zero text, and shown
// normally. All 46 registers hold 100, so differences between the texts come from the scale and
// the connection type alone.
TEST(MapaCoravel, LigacaoQuatro) {
    teste::LocaleFixo c(QLocale::c());
    uint8_t dados[92];
    for (int i = 0; i < 46; ++i) {
        dados[2 * i] = 0x00;
        dados[2 * i + 1] = 0x64;   // 100
    }
    const QList<CampoCoravel> campos = MostrarBlocoCoravel(39001, 46, dados, 4);
    ASSERT_EQ(campos.size(), 46);
    for (const char* vazio : {"EditTHDU1", "EditUFF1", "EditUFF2", "EditUFF3", "EditP1", "EditP2", "EditP3", "EditQ1",
                              "EditQ2", "EditQ3", "EditS1", "EditS2", "EditS3", "EditTHDU3"})
        EXPECT_TRUE(Texto(campos, vazio).isEmpty()) << vazio;
    // These two get a zero text rather than a blank. It has one decimal, while the live phase
    // voltage below has two (100 gives 1.00), and their registers hold 100, so the text does not
    // come from the data.
    EXPECT_EQ(Texto(campos, "EditUFN1"), "0.0");
    EXPECT_EQ(Texto(campos, "EditUFN3"), "0.0");
    EXPECT_EQ(Texto(campos, "EditUFN2"), "1.00");
    EXPECT_EQ(Texto(campos, "EditINeutro"), "10.0");
    for (const char* cheio : {"EditP0", "EditQ0", "EditS0", "EditPF0", "EditI1", "EditI2", "EditI3", "EditTHDI1",
                              "EditTHDI2", "EditTHDU2", "EditF0", "EditEAP", "EditIMIN2"})
        EXPECT_FALSE(Texto(campos, cheio).isEmpty()) << cheio;
    // A blanked phase voltage keeps its label; the neutral current's still says "A".
    for (const CampoCoravel& c : campos) {
        if (c.edit == QLatin1String("EditUFN1")) {
            EXPECT_FALSE(c.unidade.has_value());
        }
        if (c.edit == QLatin1String("EditINeutro")) {
            EXPECT_EQ(c.unidade.value_or(QString()), "A");
        }
    }
    // Only the first two bytes of the buffer matter here. Type 3 blanks the neutral current, which
    // type 4 shows as 10.0, yet the unit is still delivered: text and unit are decided separately.
    const QList<CampoCoravel> semNeutro = MostrarBlocoCoravel(39007, 1, dados, 3);
    ASSERT_EQ(semNeutro.size(), 1);
    EXPECT_TRUE(semNeutro[0].texto.isEmpty());
    EXPECT_EQ(semNeutro[0].unidade.value_or(QString()), "A");
}

class Coravel : public VisoesTeste {
protected:
    // Fills every register the view reads with one value. Tests that need a particular reading
    // must override it after this call, or the loop here overwrites it.
    Simulador& Medidor(uint16_t valor = 100) {
        Simulador& sim = SimuladoAtual(1, 8888, 146, 18, 10);
        for (int r = 39001; r <= 39046; ++r)
            sim.DefinirInput(1, r, valor);
        return sim;
    }
    static QString T(const char* edit) { return FormInt16Coravel->Edit(QString::fromLatin1(edit))->text(); }
    static QString U(const char* rotulo) { return FormInt16Coravel->Rotulo(QString::fromLatin1(rotulo))->text(); }
    // Runs the loop until the pass during which request `pedido` (from now) arrived is over.
    static void Passadas(Simulador& sim, int pedido) {
        // The request count and the log both start afresh here, so the reads made while opening
        // the form cannot shift `pedido` or show up in the caller's list of reads.
        sim.LimparRequisicoes();
        // The switch-off has to be armed before the click below, because that click runs the
        // polling loop and returns only when it has ended. The same handler turns polling on and,
        // when called again from inside the loop, off.
        teste::QuandoChegarem(sim, pedido, [] { FormInt16Coravel->BOT_DESLIGADO_Int16Click(); });
        FormInt16Coravel->BOT_DESLIGADO_Int16Click();
    }
};

TEST_F(Coravel, RegistroVazioMostraTudoNaOrdemDasLeituras) {
    teste::LocaleFixo c(QLocale::c());
    Simulador& sim = Medidor();
    sim.DefinirInput(1, 39032, uint16_t(-200));
    sim.DefinirInput(1, 39012, uint16_t(-1000));
    sim.DefinirInput(1, 39017, 1001);
    sim.DefinirInput(1, 39013, 1234);
    // A foreign title, so that the check after show() proves that opening the view sets it.
    FormPomekLer->setWindowTitle(QStringLiteral("outro"));
    FormInt16Coravel->show();
    EXPECT_EQ(FormPomekLer->windowTitle(), "QUADRIX - Ler");
    EXPECT_EQ(FormInt16Coravel->windowTitle(), "Leitura - Int16 Coravel");
    // The header comes from the device table, whose entry is empty here, and not from the meter.
    EXPECT_EQ(FormInt16Coravel->Moldura.EditNSerie->text(), "000000");
    EXPECT_EQ(FormInt16Coravel->Moldura.EditEnd->text(), "1");
    EXPECT_EQ(U("LabelQ1"), "MVAr");
    EXPECT_EQ(U("LabelQ0"), "MVAr");
    EXPECT_FALSE(FormInt16Coravel->SpeedButtonZerar->isEnabled());

    Passadas(sim, 1);
    // The switch-off arrives with the first request, yet the pass completes all twelve reads.
    // Together they cover 39001 to 39046, with 39017 and 39018 read twice. Other tests rely on
    // this order: 39032 opens a pass, 39013 closes it, and request 13 starts the next one.
    EXPECT_EQ(LeiturasInput(sim),
              QStringList({"39032x3", "39004x3", "39023x6", "39029x3", "39009x4", "39008x1", "39007x1", "39001x3",
                           "39035x6", "39041x6", "39017x6", "39013x6"}));
    EXPECT_EQ(T("EditUFN1"), "-2.00");
    EXPECT_EQ(U("LabelUFN1"), "kV");
    EXPECT_EQ(T("EditPF0"), "-1.000");
    EXPECT_EQ(T("EditTHDU1"), "100.0");
    EXPECT_EQ(T("EditEAP"), "1234.0");
    EXPECT_EQ(T("EditUFF1"), "1.00");
    EXPECT_EQ(T("EditINeutro"), "10.0");
    EXPECT_EQ(T("EditIMIN2"), "10.0");
    // Polling changed this label from the MVAr it had at opening, while the total's label keeps
    // MVAr.
    EXPECT_EQ(U("LabelQ1"), "kVAr");
    EXPECT_EQ(U("LabelQ0"), "MVAr");
    // Switched off: the switch, the LED and "Zerar" say so.
    EXPECT_EQ(EstadoLeitura, kLeituraSemComunicacao);
    EXPECT_EQ(ComunicacaoDesligadaCoravel, 1);
    EXPECT_TRUE(FormInt16Coravel->BOT_DESLIGADO_Int16->isVisible());
    EXPECT_FALSE(FormInt16Coravel->SpeedButtonZerar->isEnabled());
    EXPECT_FALSE(FormInt16Coravel->LedAceso());
}

TEST_F(Coravel, LigacaoDoRegistroDoDispositivo) {
    teste::LocaleFixo c(QLocale::c());
    Simulador& sim = Medidor();
    RegistroDispositivo r{};
    r.NSerie = 8888;
    r.TipoLigacao = 3;
    std::strcpy(r.Descricao, "Entrada");
    // The record must be in the table before show(), since the header is expected to be filled on
    // opening.
    stDisp[1] = r;
    FormInt16Coravel->show();
    EXPECT_EQ(FormInt16Coravel->Moldura.EditNSerie->text(), "008888");
    EXPECT_EQ(FormInt16Coravel->Moldura.EditDescr->text(), "Entrada");
    Passadas(sim, 1);
    // The connection type reaches the display through the device record: type 3 blanks these two,
    // puts a zero text in the phase voltage and leaves the total power live.
    EXPECT_TRUE(T("EditUFF1").isEmpty());
    EXPECT_TRUE(T("EditINeutro").isEmpty());
    EXPECT_EQ(T("EditUFN1"), "0.0");
    EXPECT_EQ(T("EditP0"), "1.00");
}

TEST_F(Coravel, EnderecoCanceladoLeRegistroVazio) {
    // A cancelled selection leaves -1: the header reads an empty record, nothing out of bounds.
    Medidor();
    // Entry 255 is where -1 would land if it were narrowed to an unsigned byte, so 4242 in the
    // header would reveal a wrapped index.
    stDisp[255].NSerie = 4242;
    teste::Atual()->Endereco = -1;
    FormInt16Coravel->show();
    EXPECT_EQ(FormInt16Coravel->Moldura.EditNSerie->text(), "000000");
    EXPECT_EQ(FormInt16Coravel->Moldura.EditEnd->text(), "-1");
    EXPECT_TRUE(FormInt16Coravel->Moldura.EditDescr->text().isEmpty());
}

TEST_F(Coravel, FalhaNaPrimeiraLeituraUmaMensagem) {
    Simulador& sim = Medidor();
    sim.DefinirFalhaNoEndereco(teste::Falha::Excecao, 2, -1, 4, 39032);
    FormInt16Coravel->show();
    // A marker text: if it survives, the failed pass has not touched the values on display.
    FormInt16Coravel->Edit(QStringLiteral("EditI1"))->setText(QStringLiteral("antes"));
    sim.LimparRequisicoes();
    // The expectation must exist before the click, because the message box opens while the click
    // is still being handled.
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QString::fromUtf8("Não foi possível comunicar"));
    FormInt16Coravel->BOT_DESLIGADO_Int16Click();
    EXPECT_EQ(dialogos_.TextosMensagens().size(), 1);
    EXPECT_EQ(FormInt16Coravel->PainelStatus(0), QString::fromUtf8("STATUS: Erro de comunicação"));
    EXPECT_EQ(ComunicacaoDesligadaCoravel, 1);
    // An error stop ends in this state, as closing the view does, while the ordinary switch-off
    // ends in kLeituraSemComunicacao.
    EXPECT_EQ(EstadoLeitura, kLeituraSair);
    EXPECT_TRUE(FormInt16Coravel->BOT_DESLIGADO_Int16->isVisible());
    EXPECT_FALSE(FormInt16Coravel->BOT_LIGADO_Int16->isVisible());
    EXPECT_EQ(T("EditI1"), "antes");
    QStringList leituras = LeiturasInput(sim);
    // The failing request may be repeated, so only distinct reads are compared. A single entry
    // left means the pass was abandoned without trying its other blocks.
    leituras.removeDuplicates();
    EXPECT_EQ(leituras, QStringList({"39032x3"}));
    // "Zerar" stays as the error stop left it.
    EXPECT_TRUE(FormInt16Coravel->SpeedButtonZerar->isEnabled());
}

TEST_F(Coravel, ZerarUmaLeituraQuandoLivre) {
    teste::LocaleFixo c(QLocale::c());
    Simulador& sim = Medidor();
    FormInt16Coravel->show();
    // Alone: one read of 39035 x 12, nothing shown.
    FormInt16Coravel->SpeedButtonZerar->setEnabled(true);
    sim.LimparRequisicoes();
    FormInt16Coravel->SpeedButtonZerar->click();
    EXPECT_EQ(LeiturasInput(sim), QStringList({"39035x12"}));
    EXPECT_TRUE(T("EditUMAX0").isEmpty());
    EXPECT_EQ(sim.QuantidadeRequisicoes(), 1);

    // While the loop waits for a reply: sent right after that request, the loop goes on. The
    // 39013 read of each pass is held until the test has clicked, so every click lands where
    // it is meant to however fast the replies come: "Zerar" in the first pass, the switch off
    // in the second.
    sim.LimparRequisicoes();
    sim.DefinirFalhaNoEndereco(teste::Falha::Reter, 0, 2, 4, 39013);
    // Counts from the request log on each call, so the two conditions below tell the first pass
    // from the second.
    const auto Leituras39013 = [&sim] { return LeiturasInput(sim).count(QStringLiteral("39013x6")); };
    teste::QuandoChegar(
        sim, [&](const teste::RequisicaoRegistrada&) { return Leituras39013() >= 1; },
        [&sim] {
            FormInt16Coravel->SpeedButtonZerar->click();
            // The release must come after the click. The held reply is what keeps the loop
            // waiting, and the test needs "Zerar" pressed during that wait.
            sim.LiberarRetida();
        });
    teste::QuandoChegar(
        sim, [&](const teste::RequisicaoRegistrada&) { return Leituras39013() >= 2; },
        [&sim] {
            FormInt16Coravel->BOT_DESLIGADO_Int16Click();
            sim.LiberarRetida();
        });
    FormInt16Coravel->BOT_DESLIGADO_Int16Click();
    const QStringList leituras = LeiturasInput(sim);
    EXPECT_EQ(leituras.count(QStringLiteral("39035x12")), 1);
    EXPECT_EQ(leituras.count(QStringLiteral("39013x6")), 2);
    const qsizetype zerar = leituras.indexOf(QStringLiteral("39035x12"));
    // The first 39013 read is the twelfth request, index 11, so "Zerar" must be at index 12, ahead
    // of the second pass. The x12 in the text keeps it apart from the loop's own 39035x6.
    EXPECT_EQ(zerar, leituras.indexOf(QStringLiteral("39013x6")) + 1) << qPrintable(leituras.join(' '));
    // A later 39013 read shows that the loop ran another full pass after "Zerar".
    EXPECT_LT(zerar, leituras.lastIndexOf(QStringLiteral("39013x6")));
    EXPECT_TRUE(dialogos_.Mostrados().isEmpty());
}

TEST_F(Coravel, LampadaAlternaEAcendeADoModuloDoMotor) {
    Simulador& sim = Medidor();
    // Starts the other form's lamps in the opposite state to the one expected at the end, so the
    // final checks prove that polling changed them.
    FormDravik->ImageLedVerde->show();
    FormDravik->ImageLedVermelho->hide();
    FormInt16Coravel->show();
    sim.LimparRequisicoes();
    // The switch lights the lamp, the first pass darkens it, the second lights it again.
    // The first read of each pass is held until the lamp was looked at, so each look falls
    // in its own pass however fast the replies come.
    sim.DefinirFalhaNoEndereco(teste::Falha::Reter, 0, 2, 4, 39032);
    QList<bool> acesa;
    teste::QuandoChegarem(sim, 1, [&acesa, &sim] {
        acesa << FormInt16Coravel->LedAceso();
        sim.LiberarRetida();
    });
    // Request 13 is the first read of the second pass, as one pass makes twelve. This number must
    // follow any change in the number of blocks.
    teste::QuandoChegarem(sim, 13, [&acesa, &sim] {
        acesa << FormInt16Coravel->LedAceso();
        FormInt16Coravel->BOT_DESLIGADO_Int16Click();
        sim.LiberarRetida();
    });
    FormInt16Coravel->BOT_DESLIGADO_Int16Click();
    EXPECT_EQ(acesa, QList<bool>({false, true}));
    EXPECT_TRUE(FormDravik->ImageLedVerde->isHidden());
    EXPECT_FALSE(FormDravik->ImageLedVermelho->isHidden());
    // The lamp was lit in the last pass, so being dark now is the work of the switch-off.
    EXPECT_FALSE(FormInt16Coravel->LedAceso());
}

TEST_F(Coravel, FecharDuranteALeitura) {
    Simulador& sim = Medidor();
    FormInt16Coravel->show();
    // Hidden first, so that its being visible afterwards shows that closing the view brings it
    // back.
    FormMain->hide();
    sim.LimparRequisicoes();
    teste::QuandoChegarem(sim, 2, [] { FormInt16Coravel->Moldura.SpeedButtonFechar->click(); });
    FormInt16Coravel->BOT_DESLIGADO_Int16Click();
    // The close click comes with the second request, but the pass still runs to its twelfth before
    // the loop ends.
    EXPECT_EQ(sim.QuantidadeRequisicoes(), 12);
    EXPECT_FALSE(FormInt16Coravel->isVisible());
    EXPECT_TRUE(FormMain->isVisible());
    EXPECT_EQ(EstadoLeitura, kLeituraSair);
    // Closing while polling leaves "Zerar" enabled, also at the next opening.
    FormInt16Coravel->show();
    EXPECT_TRUE(FormInt16Coravel->SpeedButtonZerar->isEnabled());
    // The block holding this value was requested before the close click, yet the reopened view
    // starts blank.
    EXPECT_TRUE(T("EditUFN1").isEmpty());
}

} // namespace
