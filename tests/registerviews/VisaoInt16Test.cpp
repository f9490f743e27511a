// The 16-bit register views: word encodings, scaling and the energy rule, which fields the
// connection type shows, the ratios kept from the device, and the polling loop's stops,
// against the simulated meter.
#include "registerviews/VisoesTeste.h"

#include "core/Cadastro.h"
#include "core/DispositivoAtual.h"
#include "registerviews/RegrasVisoes.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QToolButton>
#include "support/DispositivoTeste.h"

namespace {

using teste::Simulador;
using teste::VisoesTeste;

TEST(RegrasVisoes, PalavrasDasDuasCodificacoes) {
    const auto S = Codificacao::Sinalizada;
    const auto D = Codificacao::Deslocada;
    // The signed view reads the word as two's complement. The offset view subtracts 32768, so its
    // zero is 0x8000 and its lowest value is word 0.
    EXPECT_EQ(PalavraVisao(0x8000, S), -32768);
    EXPECT_EQ(PalavraVisao(0x7FFF, S), 32767);
    EXPECT_EQ(PalavraVisao(0x8000, D), 0);
    EXPECT_EQ(PalavraVisao(0x0000, D), -32768);
    // THD is the exception in the signed view: the word is taken as unsigned, so 0xFFFF is 65535
    // and not -1.
    EXPECT_EQ(PalavraTHD(0xFFFF, S), 65535);
    EXPECT_EQ(PalavraTHD(0x0000, D), -32768);
    // The first word is the high one: 0x0001, 0x0000 is 65536. A pair has one sign or one offset
    // for its 32 bits, so the offset view subtracts 2147483648 once and not 32768 from each word.
    EXPECT_EQ(ParVisao(0x0001, 0x0000, S), 65536);
    EXPECT_EQ(ParVisao(0xFFFF, 0xFFFF, S), -1);
    EXPECT_EQ(ParVisao(0x8000, 0x0000, D), 0);
    EXPECT_EQ(ParVisao(0x0000, 0x0000, D), -2147483648LL);
}

TEST(RegrasVisoes, EscalasETextos) {
    teste::LocaleFixo c(QLocale::c());
    // Full scale is 750.023 V for 32768 counts with TP 1.
    const TextoGrandeza u = TextoComPrefixo(EscalaTensao(-32768, 1.0f), QStringLiteral("V"));
    EXPECT_EQ(u.valor, "-750.023");
    EXPECT_EQ(u.unidade, "V");
    // Zero is shown with the milli prefix, so a label reading mV beside 0.000 is expected.
    EXPECT_EQ(TextoComPrefixo(EscalaTensao(0, 1.0f), QStringLiteral("V")).unidade, "mV");
    // Model 150 has fixed current and power factors by sub-model; TC does not count there.
    EXPECT_FLOAT_EQ(EscalaCorrente(4368.933, 2.0f, 148, 0), 2.0f);
    // On model 150 the divisor depends on the sub-model: 1092.23337 counts per ampere for 1 and
    // 273.058338 for 255. The TC of 99 would show at once if it were applied.
    EXPECT_FLOAT_EQ(EscalaCorrente(1092.23337, 99.0f, 150, 1), 1.0f);
    EXPECT_FLOAT_EQ(EscalaCorrente(273.058338, 99.0f, 150, 255), 1.0f);
    // Power takes both ratios: 1 W at the meter times 2 times 3 gives 6.
    EXPECT_FLOAT_EQ(EscalaPotencia(3.363305, 2.0f, 3.0f, 148, 0), 6.0f);
    EXPECT_FLOAT_EQ(EscalaPotencia(0.84080469, 9.0f, 9.0f, 150, 1), 1.0f);
    EXPECT_FLOAT_EQ(EscalaFrequencia(453.0209 * 60), 60.0f);

    // Below 1 in magnitude the value is multiplied by 1000 and takes the smaller unit: 0.25 kWh is
    // 250.0 Wh and -0.5 is -500.0 Wh. Exactly 1 or -1 stays in kWh.
    const struct {
        float valor;
        const char* texto;
        const char* unidade;
    } energias[] = {{0.0f, "0.0", "Wh"}, {-0.5f, "-500.0", "Wh"}, {1.0f, "1.0", "kWh"}, {-1.0f, "-1.0", "kWh"},
                    {0.25f, "250.0", "Wh"}};
    for (const auto& e : energias) {
        const TextoGrandeza t = TextoEnergia(e.valor, QStringLiteral("kWh"), QStringLiteral("Wh"));
        EXPECT_EQ(t.valor, e.texto) << e.valor;
        EXPECT_EQ(t.unidade, e.unidade) << e.valor;
    }
}

TEST(RegrasVisoes, GruposDeLigacao) {
    // Each group is given with the complete list of connection types that show it. The two groups
    // ending in Com17 are the voltage groups of L1 and L2 with type 17 added.
    const struct {
        GrupoLigacao grupo;
        std::initializer_list<int> mostra;
    } casos[] = {
        {GrupoLigacao::TensaoL1, {0, 1, 2, 48, 49, 80}},       {GrupoLigacao::TensaoL2, {0, 4, 48, 49, 80}},
        {GrupoLigacao::TensaoL3, {0, 1, 48, 49, 80}},          {GrupoLigacao::CorrenteL1, {0, 1, 2, 4, 17, 48, 49, 80}},
        {GrupoLigacao::CorrenteL2, {0, 4, 48, 49}},            {GrupoLigacao::CorrenteL3, {0, 1, 4, 17, 48, 49, 80}},
        {GrupoLigacao::PotenciaL1, {0, 1, 2, 48, 49}},         {GrupoLigacao::PotenciaL2, {0, 48, 49}},
        {GrupoLigacao::PotenciaL3, {0, 1, 48, 49}},            {GrupoLigacao::Trifasico, {0, 1, 3, 4, 17, 48, 49, 80}},
        {GrupoLigacao::EntreLinhas, {0}},                      {GrupoLigacao::Neutro, {0, 4}},
        {GrupoLigacao::THDTensaoL3, {0, 1, 17, 48, 49, 80}},   {GrupoLigacao::TensaoL1Com17, {0, 1, 2, 17, 48, 49, 80}},
        {GrupoLigacao::TensaoL2Com17, {0, 4, 17, 48, 49, 80}},
    };
    for (const auto& c : casos)
        for (int tl : {0, 1, 2, 3, 4, 5, 17, 48, 49, 80, 255}) {
            // The types missing from a group's list are checked as well, so a group that shows too
            // much fails too. Types 5 and 255 are in no list and must be hidden throughout the
            // table.
            const bool esperado = std::find(c.mostra.begin(), c.mostra.end(), tl) != c.mostra.end();
            EXPECT_EQ(MostraNaLigacao(c.grupo, tl), esperado) << int(c.grupo) << " TL " << tl;
        }
    // This group shows its fields for type 5, which no list has, and hides them for type 4.
    EXPECT_FALSE(MostraNaLigacao(GrupoLigacao::MenosQuatro, 4));
    EXPECT_TRUE(MostraNaLigacao(GrupoLigacao::MenosQuatro, 5));
    EXPECT_TRUE(MostraNaLigacao(GrupoLigacao::Sempre, 4));
}

// The tests run the real polling loop against a simulated meter whose registers are filled
// beforehand. Each one arms a stop, a failure or a close before starting the loop, because the
// call that starts it does not return until the loop is over.
class Visao16 : public VisoesTeste {
protected:
    // A model-148 meter (or `modelo`) with TP 1, TC 1, connection type `tl` and every input
    // register of both blocks holding `valor`.
    Simulador& Medidor16(int tl, int modelo = 148, int versao = 0, int firmware = 10, uint16_t valor = 1000) {
        Simulador& sim = SimuladoAtual(1, 5555, modelo, versao, firmware, QStringLiteral("Quadro"));
        // The meter and the current device start with equal ratios, so a pass sees no change
        // unless a test makes one.
        DefinirRelacoes(sim, 1, 40001, 1.0f, 1.0f, 1, tl, 0);
        // The offset view reads from 38303 and the signed view from 38703, so one loop fills both
        // blocks 400 registers apart.
        for (int r = 38303; r <= 38362; ++r) {
            sim.DefinirInput(1, r, valor);
            sim.DefinirInput(1, r + 400, valor);
        }
        teste::Atual()->TP = 1.0f;
        teste::Atual()->TC = 1.0f;
        teste::Atual()->TipoLigacao = tl;
        return sim;
    }

    // Runs the view's loop until the pass during which the device got request `pedido`
    // (counted from now) has finished.
    static void Passadas(Simulador& sim, TFormVisaoInt16* v, int pedido) {
        sim.LimparRequisicoes();
        // The stop must be armed before the loop starts. It takes effect at the end of the pass,
        // so request 1 gives one whole pass and request 14 gives two.
        teste::QuandoChegarem(sim, pedido, [v] { v->AlternarLeitura(); });
        v->AlternarLeitura();
    }

    static QString T(const TFormVisaoInt16* v, const char* edit) { return v->Edit(QString::fromLatin1(edit))->text(); }
    static QString U(const TFormVisaoInt16* v, const char* rotulo) {
        return v->Rotulo(QString::fromLatin1(rotulo))->text();
    }

    // Requests of one pass of a model-148 view: two holding reads and eleven input reads.
    static constexpr int kPedidosPassada = 13;
};

TEST_F(Visao16, AberturaMostraIdentidadeELimpa) {
    Medidor16(0);
    TFormVisaoInt16* v = FormInt16;
    // A text left from an earlier device, which the opening has to clear.
    v->Edit(QStringLiteral("EditUFN1"))->setText(QStringLiteral("velho"));
    v->show();
    EXPECT_EQ(v->windowTitle(), "Leitura - Inteiro sinalizado");
    // The serial number 5555 is padded to six digits.
    EXPECT_EQ(v->Moldura.EditNSerie->text(), "005555");
    EXPECT_EQ(v->Moldura.EditEnd->text(), IPAtual);
    EXPECT_EQ(v->Moldura.EditDescr->text(), "Quadro");
    EXPECT_TRUE(T(v, "EditUFN1").isEmpty());
    // Opening the view does not start the polling: the "off" button is the one shown until the
    // user clicks it.
    EXPECT_TRUE(FormInt16->BOT_DESLIGADO_Int16->isVisible());
    EXPECT_FALSE(FormInt16->BOT_LIGADO_Int16->isVisible());
    EXPECT_TRUE(v->SpeedButtonMinMax->isVisible());
    EXPECT_FALSE(v->GroupBoxContadorEDP->isVisible());
    EXPECT_TRUE(v->CheckBoxPararErro->isChecked());
    EXPECT_EQ(v->CheckBoxPararErro->text(), "Para Leitura");
    // "Min/Max" shows the minima and maxima window beside the view.
    v->SpeedButtonMinMax->click();
    EXPECT_TRUE(FormMinMax->isVisible());
    EXPECT_TRUE(v->isVisible());
    v->hide();

    // Model 150 shows its counters, and has no neutral current.
    teste::Atual()->Modelo = 150;
    // The model is taken from the current device when a view opens, so changing it here is enough
    // for the view opened next.
    teste::Atual()->Versao = 255;
    FormUint16->show();
    EXPECT_EQ(FormUint16->windowTitle(), QString::fromUtf8("Leitura - Inteiro não sinalizado"));
    EXPECT_TRUE(FormUint16->GroupBoxContadorEDP->isVisible());
    EXPECT_FALSE(FormUint16->Edit(QStringLiteral("EditINeutro0"))->isVisible());
    EXPECT_FALSE(FormUint16->SpeedButtonMinMax->isVisible());
}

TEST_F(Visao16, LigacaoDecideOsCamposMostrados) {
    teste::LocaleFixo c(QLocale::c());
    // Type 3 shows the totals and no phase. Type 5 is in no list, so only fields that do not
    // depend on the connection remain. Type 17 has the three phase voltages and the currents of L1
    // and L3, but not that of L2.
    const struct {
        int tl;
        int modelo;
        std::initializer_list<const char*> vazios;
        std::initializer_list<const char*> cheios;
    } casos[] = {
        {3, 148,
         {"EditUFN1", "EditUFN2", "EditUFN3", "EditI1", "EditI2", "EditI3", "EditP1", "EditP2", "EditP3", "EditQ1",
          "EditQ2", "EditQ3", "EditS1", "EditS2", "EditS3", "EditPF1", "EditPF2", "EditPF3", "EditUFF1", "EditUFF2",
          "EditUFF3", "EditINeutro0", "EditTHDU2", "EditTHDU3", "EditTHDI2", "EditTHDI3"},
         {"EditUFN0", "EditI0", "EditP0", "EditQ0", "EditS0", "EditPF0", "EditF0", "EditTHDU1", "EditTHDI1",
          "EditUMax0", "EditIMax0", "EditEAP", "EditERN", "EditDA", "EditDSM", "EditTMP"}},
        {5, 148,
         {"EditUFN0", "EditI0", "EditP0", "EditPF0", "EditUFN1", "EditUFN2", "EditUFN3", "EditI1", "EditI2", "EditI3",
          "EditP1", "EditQ2", "EditS3", "EditPF1", "EditUFF1", "EditINeutro0", "EditTHDU2", "EditTHDU3", "EditTHDI2",
          "EditTHDI3"},
         {"EditTHDU1", "EditTHDI1", "EditF0", "EditUMax0", "EditIMax0", "EditEAP", "EditDS"}},
        {17, 148, {"EditI2", "EditP1", "EditUFF1"}, {"EditUFN1", "EditUFN2", "EditUFN3", "EditI1", "EditI3", "EditUFN0"}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.tl);
        Simulador& sim = Medidor16(caso.tl, caso.modelo);
        FormInt16->show();
        // Stopping on the first request gives one complete pass, so an empty field was blanked by
        // the connection rule and not left unread.
        Passadas(sim, FormInt16, 1);
        for (const char* e : caso.vazios)
            EXPECT_TRUE(T(FormInt16, e).isEmpty()) << e << ": " << T(FormInt16, e).toStdString();
        for (const char* e : caso.cheios)
            EXPECT_FALSE(T(FormInt16, e).isEmpty()) << e;
        // A blanked neutral current puts its label back to the base unit.
        if (caso.tl != 0 && caso.tl != 4) {
            // Types 0 and 4 are left out because they do show the neutral current, and there the
            // label carries the prefix of its value.
            EXPECT_EQ(U(FormInt16, "LabelINeutro0"), "A");
        }
        FormInt16->hide();
        // Each case registers the same serial number again, so the register and the socket are
        // cleared first. The list of simulators is emptied last, after the clean-up that still
        // needs this one.
        LimparEntreCasos({&sim}, kEsvaziarCadastro | kFecharSocket);
        simuladores_.clear();
    }
}

TEST_F(Visao16, DuasLigacoesDoModelo176) {
    teste::LocaleFixo c(QLocale::c());
    // The two-element connection on a model without the extended block: phase voltages 0.0.
    Simulador& sim = Medidor16(17, 176, 0, 10, 2000);
    FormInt16->show();
    // A marker in the label: the three 0.0 texts are written without touching the unit.
    FormInt16->Rotulo(QStringLiteral("LabelUFN1"))->setText(QStringLiteral("xV"));
    Passadas(sim, FormInt16, 1);
    // The registers hold 2000, so 0.0 cannot have come from them; this model and connection put it
    // there.
    for (const char* e : {"EditUFN1", "EditUFN2", "EditUFN3"})
        EXPECT_EQ(T(FormInt16, e), "0.0") << e;
    EXPECT_EQ(U(FormInt16, "LabelUFN1"), "xV");
    // No extended block: no temperature, line voltages, maxima or THD reads.
    const QStringList leituras = LeiturasInput(sim);
    EXPECT_FALSE(leituras.contains(QStringLiteral("38747x3")));
    // Leaving out the extended block does not end the pass, as the single read at 38758 is still
    // made.
    EXPECT_TRUE(leituras.contains(QStringLiteral("38758x1")));
    EXPECT_TRUE(T(FormInt16, "EditTMP").isEmpty());
}

TEST_F(Visao16, ValoresDasDuasCodificacoes) {
    teste::LocaleFixo c(QLocale::c());
    Simulador& sim = Medidor16(0);
    // The two rows feed the same fields through the two encodings. Voltage 0x8000 is -32768 in the
    // signed view and 0 in the offset one. THD 0xFFFF gives 6553.5, as this view does not apply
    // the 100.0 limit of the minima and maxima. The energy pair 0x0001, 0x0000 is 65536 and the
    // demand pair 0xFFFF, 0x0000 is -65536, while 0x8000, 0x0000 is zero in the offset view.
    const struct {
        TFormVisaoInt16* visao;
        int base;   // register of the signed view's map at 38703
        uint16_t tensao, thd, energiaAlta, demandaAlta;
        const char *textoTensao, *unidadeTensao, *textoTHD, *textoEnergia, *unidadeEnergia, *textoDemanda,
            *unidadeDemanda, *fp;
    } casos[] = {
        {FormInt16, 38703, 0x8000, 0xFFFF, 0x0001, 0xFFFF, "-750.023", "V", "6553.5", "65536.0", "kWh", "-65536.0",
         "kW", "-1.000"},
        {FormUint16, 38303, 0x8000, 0x0000, 0x8000, 0x8000, "0.000", "mV", "-3276.8", "0.0", "Wh", "0.0", "W", "0.00"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.base);
        // The distance from the signed view's registers, 0 or -400; the rest of the case is
        // written with the signed view's numbers.
        const int d = caso.base - 38703;
        sim.DefinirInput(1, 38729 + d, caso.tensao);
        sim.DefinirInput(1, 38752 + d, caso.thd);
        sim.DefinirInput(1, 38703 + d, caso.energiaAlta);
        sim.DefinirInput(1, 38704 + d, 0);
        sim.DefinirInput(1, 38713 + d, caso.demandaAlta);
        sim.DefinirInput(1, 38714 + d, 0);
        // One word at each end of the scale: -32768 / 32768 gives -1.000 in the signed view and 0
        // gives 0.00 in the offset one.
        sim.DefinirInput(1, 38744 + d, 0x8000);
        caso.visao->show();
        Passadas(sim, caso.visao, 1);
        EXPECT_EQ(T(caso.visao, "EditUFN1"), caso.textoTensao);
        EXPECT_EQ(U(caso.visao, "LabelUFN1"), caso.unidadeTensao);
        EXPECT_EQ(T(caso.visao, "EditTHDU1"), caso.textoTHD);
        EXPECT_EQ(T(caso.visao, "EditEAP"), caso.textoEnergia);
        EXPECT_EQ(U(caso.visao, "LabelEAPuni"), caso.unidadeEnergia);
        EXPECT_EQ(T(caso.visao, "EditDAM"), caso.textoDemanda);
        EXPECT_EQ(U(caso.visao, "LabelDAMuni"), caso.unidadeDemanda);
        EXPECT_EQ(T(caso.visao, "EditPF1"), caso.fp);
        // Every read of a pass, in order, at the view's registers.
        const QStringList esperadas = {
            QStringLiteral("%1x6").arg(38729 + d), QStringLiteral("%1x6").arg(38735 + d),
            QStringLiteral("%1x6").arg(38741 + d), QStringLiteral("%1x6").arg(38722 + d),
            QStringLiteral("%1x1").arg(38728 + d), QStringLiteral("%1x1").arg(38758 + d),
            QStringLiteral("%1x3").arg(38747 + d), QStringLiteral("%1x2").arg(38750 + d),
            QStringLiteral("%1x6").arg(38752 + d), QStringLiteral("%1x8").arg(38703 + d),
            QStringLiteral("%1x8").arg(38713 + d)};
        // The order is part of the check, because the reads after a failed one depend on it in the
        // error tests below.
        EXPECT_EQ(LeiturasInput(sim), esperadas);
        EXPECT_EQ(T(caso.visao, "EditTMP"), "0.0");
        EXPECT_FALSE(caso.visao->LedAceso());
        caso.visao->hide();
    }
}

TEST_F(Visao16, RelacoesAlteradasGravadasUmaVez) {
    Simulador& sim = Medidor16(0);
    // The meter now holds TP 2 and TC 5 while the current device still has 1 and 1, so the first
    // pass finds a change.
    DefinirRelacoes(sim, 1, 40001, 2.0f, 5.0f, 1, 0, 0);
    FormInt16->show();
    Passadas(sim, FormInt16, kPedidosPassada + 1);   // two passes
    EXPECT_FLOAT_EQ(TPAtual, 2.0f);
    EXPECT_FLOAT_EQ(TCAtual, 5.0f);
    // The new ratio is kept in the register as well as in the current device.
    EXPECT_EQ(CampoDaLinha(5555, "TC"), 5);
    // The register row changed by hand: an unchanged ratio is not stored again.
    cadastro::AlteracaoMedidor a;
    // The 9 is a marker. The next pass reads 5 again, which equals the TC in memory, so nothing is
    // stored and the 9 stays. A view that stored on each pass would put the 5 back.
    a.TC = 9;
    ASSERT_TRUE(cadastro::LocalizarSerie(Medidor(), 5555));
    ASSERT_TRUE(cadastro::Gravar(nullptr, Medidor(), a, cadastro::CursorApos::LinhaGravada));
    Passadas(sim, FormInt16, 1);
    EXPECT_EQ(CampoDaLinha(5555, "TC"), 9);

    // The read-only level takes the new ratio but stores nothing.
    AcessoRestrito = 1;
    DefinirRelacoes(sim, 1, 40001, 2.0f, 7.0f, 1, 0, 0);
    Passadas(sim, FormInt16, 1);
    // The new TC is used for the display, but the row still has the 9 from before.
    EXPECT_FLOAT_EQ(TCAtual, 7.0f);
    EXPECT_EQ(CampoDaLinha(5555, "TC"), 9);
}

TEST_F(Visao16, FalhaComParaLeituraParaOLaco) {
    Simulador& sim = Medidor16(0);
    // The failure is on the second input read, so one block has already been shown when it comes.
    sim.DefinirFalhaNoEndereco(teste::Falha::Excecao, 2, -1, 4, 38735);
    FormInt16->show();
    sim.LimparRequisicoes();
    // The request layer tries six times, then reports no valid reply.
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QString::fromUtf8("Não foi possível comunicar"));
    // No stop is armed here, so this call returns only because the failure ends the loop.
    FormInt16->BOT_DESLIGADO_Int16Click();
    EXPECT_EQ(FormInt16->PainelStatus(0), QString::fromUtf8("STATUS: Erro de comunicação"));
    EXPECT_EQ(FormInt16->LeituraDesligada, 1);
    EXPECT_EQ(EstadoLeitura, kLeituraSair);
    EXPECT_TRUE(FormInt16->BOT_DESLIGADO_Int16->isVisible());
    EXPECT_FALSE(FormInt16->LedAceso());
    // Nothing after the failed read.
    QStringList leituras = LeiturasInput(sim);
    // Each retry is a request of its own in the log, so the repeats are dropped before comparing.
    leituras.removeDuplicates();
    EXPECT_EQ(leituras, QStringList({QStringLiteral("38729x6"), QStringLiteral("38735x6")}));
    // What was read before the failure stays on the screen, and fields not yet reached keep the
    // blank they got on opening.
    EXPECT_FALSE(T(FormInt16, "EditUFN1").isEmpty());
    EXPECT_TRUE(T(FormInt16, "EditS1").isEmpty());
    EXPECT_EQ(dialogos_.Pendentes(), 0);
}

TEST_F(Visao16, FalhaSemParaLeituraSegueLendo) {
    teste::LocaleFixo c(QLocale::c());
    Simulador& sim = Medidor16(0);
    // Six tries add five requests to a pass, which becomes 13 + 5 = 18. Request 19 is then the
    // first of the second pass, and stopping there gives two.
    sim.DefinirFalhaNoEndereco(teste::Falha::Excecao, 2, -1, 4, 38752);
    FormInt16->show();
    FormInt16->CheckBoxPararErro->setChecked(false);
    // A marker to show that a failed read leaves its fields alone and does not blank them.
    FormInt16->Edit(QStringLiteral("EditTHDU1"))->setText(QStringLiteral("antes"));
    // The failing read is tried six times in each pass.
    Passadas(sim, FormInt16, kPedidosPassada + 5 + 1);
    // Two whole passes; the THD fields keep their text, the later blocks are shown.
    EXPECT_EQ(LeiturasInput(sim).count(QStringLiteral("38713x8")), 2);
    EXPECT_EQ(T(FormInt16, "EditTHDU1"), "antes");
    // Both words of the pair hold 1000, so the value is 1000 * 65536 + 1000 = 65537000.
    EXPECT_EQ(T(FormInt16, "EditEAP"), "65537000.0");
    EXPECT_TRUE(dialogos_.Mostrados().isEmpty());
    EXPECT_EQ(FormInt16->PainelStatus(0), "");
}

TEST_F(Visao16, FecharTerminaAPassadaEFecha) {
    Simulador& sim = Medidor16(0);
    FormInt16->show();
    // The main window is hidden first, so the check at the end shows that closing the view brings
    // it back.
    FormMain->hide();
    sim.LimparRequisicoes();
    // The close comes at the third request, in the middle of a pass. The window cannot go away
    // while the loop is still filling its fields, so the click ends the loop and the closing waits
    // for the pass.
    teste::QuandoChegarem(sim, 3, [] { FormInt16->Moldura.SpeedButtonFechar->click(); });
    FormInt16->BOT_DESLIGADO_Int16Click();
    // All thirteen requests were made, so the pass was not cut short and no second one was begun.
    EXPECT_EQ(sim.QuantidadeRequisicoes(), kPedidosPassada);
    EXPECT_FALSE(FormInt16->isVisible());
    EXPECT_TRUE(FormMain->isVisible());
    EXPECT_EQ(EstadoLeitura, kLeituraSair);
    EXPECT_EQ(FormInt16->LeituraDesligada, 1);
}

} // namespace
