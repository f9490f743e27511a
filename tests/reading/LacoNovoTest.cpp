// The newer families' polling loops against the device simulator on loopback: the AC pass
// order, its instantaneous gates, energies and failures; the DC meter's values, loads, hour
// meters and pending resets; the width and tabs of each view.
#include "reading/LacoLeituraTeste.h"

#include "core/Password.h"
#include "deviceview/EstadoDispositivo.h"
#include "platform/Grade.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include "support/DispositivoTeste.h"

namespace {

using teste::Falha;
using teste::Simulador;

TEST_F(LacoNovo, PasseACNaOrdemDosBlocos) {
    Simulador& sim = Novo(243, 37, 0);
    sim.DefinirInput(kUnidade, 33013, 1);
    PedidosTelaLeitura.ZerarMinMax = 1;
    Rodar(sim, 45);
    struct Esperado {
        uint8_t funcao;
        int registro;   // 0: no address field
        int quantidade;
    };
    // The pass ends with the device's minima and maxima (no neutral current on this model).
    const Esperado ordem[] = {
        {3, 42901, 1}, {17, 0, 0}, {0x75, 0, 0}, {5, 53, 0}, {4, 30003, 64}, {4, 33013, 1}, {4, 33001, 6},
        {4, 30201, 26}, {4, 30301, 40}, {4, 31201, 30}, {4, 30111, 5}, {4, 30131, 3}, {4, 30095, 4},
        {4, 30099, 2}, {4, 30151, 1}, {4, 30161, 2}, {4, 33901, 1}, {4, 33903, 1},
        {4, 31011, 6}, {4, 31021, 6}, {4, 31003, 2}, {4, 31017, 2}, {4, 31005, 6}, {4, 31035, 32}, {4, 31027, 6},
        {4, 33013, 1}, {4, 33201, 6}, {4, 33013, 1},
        {4, 32011, 6}, {4, 32021, 6}, {4, 32003, 2}, {4, 32017, 2}, {4, 32005, 6}, {4, 32035, 32}, {4, 32027, 6},
        {4, 33013, 1}, {4, 33401, 6}, {4, 33013, 1},
        {3, 42901, 1},
    };
    const auto passe = Passe(sim);
    ASSERT_GE(passe.size(), qsizetype(std::size(ordem)));
    for (size_t i = 0; i < std::size(ordem); ++i) {
        SCOPED_TRACE(i);
        const auto& q = passe[qsizetype(i)];
        const Esperado& e = ordem[i];
        EXPECT_EQ(q.funcao, e.funcao);
        const int base = e.funcao == 3 ? 40001 : e.funcao == 4 ? 30001 : 1;
        if (e.registro) {
            EXPECT_EQ(q.endereco + base, e.registro);
        }
        if (e.quantidade) {
            EXPECT_EQ(q.quantidade, e.quantidade);
        }
    }
    EXPECT_EQ(Texto("EditPartidas"), QStringLiteral("7"));
    EXPECT_EQ(Texto("EditVersao"), QStringLiteral("3.7"));
    // Switching off in the middle of the pass: no message.
    EXPECT_TRUE(dialogos_.Mostrados().isEmpty());
}

TEST_F(LacoNovo, FalhaDosInstantaneosUmaCaixaEDesliga) {
    Simulador& sim = Novo(245, 10, 0);
    sim.DefinirFalhaNoEndereco(Falha::Excecao, 2, -1, 4, 30003);
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Houve erro na comunicação!"));
    FormPomekLer->BOT_DESLIGADOClick();
    ASSERT_EQ(dialogos_.Mostrados().size(), 1);
    EXPECT_EQ(dialogos_.Mostrados().first().titulo, QStringLiteral("Erro"));
    EXPECT_EQ(dialogos_.Mostrados().first().texto,
              QStringLiteral("Houve erro na comunicação!\n\nVerifique o dispositivo e pressione o botão de leitura "
                             "novamente!"));
    EXPECT_EQ(ComunicacaoDesligada, 1);
    EXPECT_TRUE(FormPomekLer->BOT_LIGADO->isHidden());
    // Nothing after the failed block: the classic passes never run for this family.
    const auto passe = Passe(sim);
    ASSERT_FALSE(passe.isEmpty());
    EXPECT_EQ(passe.last().funcao, 4);
    EXPECT_EQ(passe.last().endereco + 30001, 30003);
}

TEST_F(LacoNovo, TipoDeLigacaoDosInstantaneosAC) {
    teste::LocaleFixo c(QLocale::c());
    const char* const todos[] = {"EditUFN0", "EditUFF1", "EditUFF2", "EditUFF3", "EditUFN1", "EditUFN2", "EditUFN3",
                                 "EditI0",   "EditI1",   "EditI2",   "EditI3",   "EditF0",   "EditP0",   "EditP1",
                                 "EditP2",   "EditP3",   "EditQ0",   "EditQ1",   "EditQ2",   "EditQ3",   "EditS0",
                                 "EditS1",   "EditS2",   "EditS3",   "EditPF0",  "EditPF1",  "EditPF2",  "EditPF3"};
    struct Caso {
        int tl;
        QStringList cheios;
    };
    const Caso casos[] = {
        {0, {}},   // every value
        {2, {"EditUFN1", "EditI1", "EditP1", "EditQ1", "EditS1", "EditPF1", "EditF0"}},
        {49, {"EditF0"}},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.tl);
        NovoCaso();
        Simulador& sim = Novo(246, 10, k.tl);
        QByteArray valores;
        for (int i = 0; i < 32; ++i)
            valores += Floats({float(100 + i)});
        sim.DefinirInputBytes(kUnidade, 30003, valores);
        FormDelta->show();
        TStringGrid* g = FormDelta->StringGrid;
        for (int l = 1; l < g->RowCount(); ++l)
            for (int col = 1; col < g->ColCount(); ++col)
                g->SetCells(col, l, QStringLiteral("x"));
        for (const char* n : todos)
            FormPomekLer->findChild<QLineEdit*>(QString::fromLatin1(n))->setText(QStringLiteral("x"));
        Rodar(sim, 12);
        for (const char* n : todos) {
            const bool cheio = k.cheios.isEmpty() || k.cheios.contains(QString::fromLatin1(n));
            const QString t = Texto(n);
            if (cheio) {
                EXPECT_FALSE(t.isEmpty() || t == QLatin1String("x")) << n;
            } else {
                EXPECT_EQ(t, QString()) << n;
            }
        }
        // A blanked value also empties its cells of the computed minima and maxima: U2 is row 2.
        if (k.tl != 0) {
            EXPECT_EQ(g->Cells(1, 2), QString());
            EXPECT_EQ(g->Cells(3, 2), QString());
        } else {
            EXPECT_EQ(g->Cells(1, 2), QStringLiteral("105.000"));
        }
        FormDelta->hide();
    }
}

TEST_F(LacoNovo, EnergiasComUnidadeDaFamiliaNova) {
    teste::LocaleFixo c(QLocale::c());
    Simulador& sim = Novo(248, 10, 0);
    sim.DefinirInputBytes(kUnidade, 30201, Floats({1.0f, -0.5f, 0.999f, 0.0f}));
    sim.DefinirInputBytes(kUnidade, 31201, Floats({2.5f, 0.25f}));
    Rodar(sim, 12);
    EXPECT_EQ(Texto("EditEAP"), QStringLiteral("1.000"));
    EXPECT_EQ(Unidade("LabelEAPuni"), QStringLiteral("kWh"));
    EXPECT_EQ(Texto("EditERP"), QStringLiteral("-500.000"));
    EXPECT_EQ(Unidade("LabelERPuni"), QStringLiteral("VArh"));
    EXPECT_EQ(Texto("EditEAN"), QStringLiteral("999.000"));
    EXPECT_EQ(Unidade("LabelEANuni"), QStringLiteral("Wh"));
    EXPECT_EQ(Texto("EditEAP1"), QStringLiteral("2.500"));
    EXPECT_EQ(Unidade("LabelEAP1uni"), QStringLiteral("kWh"));
    EXPECT_EQ(Texto("EditERP1"), QStringLiteral("250.000"));
    EXPECT_EQ(Unidade("LabelERP1uni"), QStringLiteral("VArh"));
}

TEST_F(LacoNovo, MedidorDCValoresCargasEHorimetros) {
    teste::LocaleFixo c(QLocale::c());
    Simulador& sim = Novo(244, 10, 0);
    QByteArray inst = Floats({0.0f, 0.0f, 12.0f});   // U, -, I
    inst += QByteArray(4 * 5, '\0');
    inst += Floats({1500.0f, -20.0f});               // 30019 P, 30021 P-
    sim.DefinirInputBytes(kUnidade, 30003, inst);
    sim.DefinirInputBytes(kUnidade, 30151, QByteArray("\x00\x00\x01\x01\x00\x00", 6));
    sim.DefinirInputBytes(kUnidade, 30161, Floats({1234.567f, 2.0f, 3.0f}));
    sim.DefinirInputBytes(kUnidade, 30201, Floats({123456.7891f}));
    Rodar(sim, 25);
    EXPECT_EQ(Texto("EditUDC"), QStringLiteral("0.000"));
    EXPECT_EQ(Unidade("LabelUniDCU"), QStringLiteral("mV"));
    EXPECT_EQ(Texto("EditPDC"), QStringLiteral("1.500"));
    EXPECT_EQ(Unidade("LabelUniDCP"), QStringLiteral("kW"));
    EXPECT_EQ(Texto("EditPNDC"), QStringLiteral("-20.000"));
    EXPECT_EQ(Unidade("LabelUniDCPN"), QStringLiteral("W"));
    EXPECT_EQ(Texto("EditE"), QStringLiteral("123456.789"));
    EXPECT_EQ(Texto("EditCarga"), QStringLiteral("Desligada"));
    EXPECT_EQ(Texto("EditCarga2"), QStringLiteral("Ligada"));
    EXPECT_EQ(Texto("EditCarga3"), QStringLiteral("Ligada"));
    EXPECT_EQ(Texto("EditHorimetro"), QStringLiteral("1234.57"));
    EXPECT_EQ(Texto("EditHorimetro3"), QStringLiteral("3.00"));
}

TEST_F(LacoNovo, PedidosPendentesDoMedidorDC) {
    Simulador& sim = Novo(244, 10, 0);
    // Loads 1 and 3: two questions, load 1 first.
    PedidosTelaLeitura.ZerarHorimetro1 = 1;
    PedidosTelaLeitura.ZerarHorimetro3 = 1;
    dialogos_.EsperarMensagem(plataforma::BotaoSim, QStringLiteral("O horímetro será zerado"));
    dialogos_.EsperarMensagem(plataforma::BotaoSim, QStringLiteral("O horímetro será zerado"));
    Rodar(sim, 30);
    EXPECT_EQ(dialogos_.Mostrados().size(), 2);
    QList<int> coils;
    for (const auto& q : sim.Requisicoes())
        if (q.funcao == 5)
            coils << q.endereco + 1;
    EXPECT_EQ(coils, (QList<int>{62, 64}));
    EXPECT_EQ(Texto("EditHorimetro3"), QStringLiteral("0.00"));

    // A reset of the minima and maxima whose minima read fails stays pending.
    sim.DefinirFalhaNoEndereco(Falha::Excecao, 2, -1, 4, 31003);
    PedidosTelaLeitura.ZerarMinMax = 1;
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Houve erro na comunicação!"));
    sim.LimparRequisicoes();
    FormPomekLer->BOT_DESLIGADOClick();
    EXPECT_EQ(ComunicacaoDesligada, 1);
    EXPECT_EQ(PedidosTelaLeitura.ZerarMinMax, 1);
    for (const auto& q : sim.Requisicoes())
        EXPECT_NE(q.funcao, 5);
    // The next run reads both ranges and writes coil 53 once.
    sim.LimparFalha();
    Rodar(sim, 40);
    int coil53 = 0;
    for (const auto& q : sim.Requisicoes())
        coil53 += q.funcao == 5 && q.endereco + 1 == 53;
    EXPECT_EQ(coil53, 1);
    EXPECT_EQ(PedidosTelaLeitura.ZerarMinMax, 0);
}

TEST_F(LacoNovo, LarguraEAbasPorFamilia) {
    struct Caso {
        int modelo, largura;
        std::vector<const char*> abas, ocultas;
    };
    const Caso casos[] = {
        {244, 720,
         {"TabSheetInstantaneosDC", "TabSheetEnergiasDC", "TabSheetDemandasDC", "TabSheetHorimetro", "TabSheetMinMaxDC"},
         {"TabSheetInstantaneos", "TabSheetEnergiasDemandas", "TabSheetDeltas", "TabSheetEnergiaFase"}},
        {243, 800,
         {"TabSheetInstantaneos", "TabSheetEnergiasDemandas", "TabSheetDeltas", "TabSheetEnergiaFase",
          "TabSheetHorimetro", "TabSheetMinMaxAC"},
         {"TabSheetInstantaneosDC", "TabSheetOutros"}},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.modelo);
        NovoCaso();
        FormPomekLer->hide();
        Novo(k.modelo, 10, 0);
        EXPECT_EQ(FormPomekLer->width(), k.largura);
        // The toolbar's "Fechar" stays whole inside the view.
        const QRect fechar = FormPomekLer->SpeedButtonFechar->geometry();
        EXPECT_LE(fechar.x() + fechar.width(), k.largura - 4);
        const QRect antes = FormPomekLer->SpeedButtonAgregAgrup->geometry();
        EXPECT_GE(fechar.x(), antes.x() + antes.width());
        QTabWidget* p = FormPomekLer->PageControl1;
        for (const char* a : k.abas)
            EXPECT_TRUE(p->isTabVisible(p->indexOf(FormPomekLer->findChild<QWidget*>(QString::fromLatin1(a))))) << a;
        for (const char* a : k.ocultas)
            EXPECT_FALSE(p->isTabVisible(p->indexOf(FormPomekLer->findChild<QWidget*>(QString::fromLatin1(a))))) << a;
    }
}

// The AC family's single-attempt min/max reset: its own box, then the run ends like a failed
// block (error box, switch off), with nothing read after the coil.
TEST_F(LacoNovo, FalhaDaBobina53NoLacoAC) {
    Simulador& sim = Novo(243, 10, 0);
    sim.DefinirFalhaNoEndereco(Falha::Excecao, 4, -1, 5, 53);
    PedidosTelaLeitura.ZerarMinMax = 1;
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Falha na comunicação!"));
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Houve erro na comunicação!"));
    FormPomekLer->BOT_DESLIGADOClick();
    const auto mostrados = dialogos_.Mostrados();
    ASSERT_EQ(mostrados.size(), 2);
    EXPECT_EQ(mostrados[0].texto, QStringLiteral("Falha na comunicação!\n\nContador não foi zerado."));
    EXPECT_EQ(mostrados[1].titulo, QStringLiteral("Erro"));
    EXPECT_EQ(ComunicacaoDesligada, 1);
    EXPECT_TRUE(FormPomekLer->BOT_LIGADO->isHidden());
    EXPECT_EQ(PedidosTelaLeitura.ZerarMinMax, 0);
    int coils = 0;
    for (const auto& q : sim.Requisicoes())
        coils += q.funcao == 5;
    EXPECT_EQ(coils, 1);
    const auto passe = Passe(sim);
    ASSERT_FALSE(passe.isEmpty());
    EXPECT_EQ(passe.last().funcao, 5);
    EXPECT_EQ(passe.last().endereco + 1, 53);
}

// At the restricted level the DC meter's min/max and hour-meter resets are greyed and a
// pending reset is dropped without a question or a write; its outputs are not affected by the
// login and switch as at every other.
TEST_F(LacoNovo, AcessoRestritoNoMedidorDC) {
    struct Restaurar {
        ~Restaurar() { AcessoRestrito = 0; }
    } restaurar;
    Simulador& sim = Novo(244, 10, 0);
    AcessoRestrito = 1;
    TFormPomekLer* j = FormPomekLer;
    // A click at this level asks nothing.
    j->SpeedButtonZerarMinMaxDC->click();
    EXPECT_EQ(PedidosTelaLeitura.ZerarMinMax, 0);
    // Requests left pending from before: the resets are dropped by the loop, the outputs go out.
    uint8_t PedidosLeitura::* const zerar[] = {&PedidosLeitura::ZerarMinMax, &PedidosLeitura::ZerarHorimetro1,
                                              &PedidosLeitura::ZerarHorimetro2, &PedidosLeitura::ZerarHorimetro3};
    for (auto p : zerar)
        PedidosTelaLeitura.*p = 1;
    PedidosTelaLeitura.LigarSD1 = 1;
    PedidosTelaLeitura.DesligarSD2 = 1;
    Rodar(sim, 45);
    EXPECT_TRUE(dialogos_.Mostrados().isEmpty());
    QList<int> coils;
    for (const auto& q : sim.Requisicoes())
        if (q.funcao == 5)
            coils << q.endereco + 1;
    EXPECT_EQ(coils, (QList<int>{31, 32}));
    EXPECT_TRUE(sim.Coil(kUnidade, 31));
    for (auto p : zerar)
        EXPECT_EQ(PedidosTelaLeitura.*p, 0);
    EXPECT_EQ(PedidosTelaLeitura.LigarSD1, 0);
    EXPECT_EQ(PedidosTelaLeitura.DesligarSD2, 0);
    // The minima and maxima were read all the same.
    EXPECT_TRUE(Leituras(sim).contains(32003));
    for (QWidget* w : std::initializer_list<QWidget*>{j->SpeedButtonZerarMinMaxDC, j->SpeedButtonZerarHorimetro,
                                                      j->SpeedButtonZerarHorimetro2, j->SpeedButtonZerarHorimetro3})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    for (QWidget* w : std::initializer_list<QWidget*>{j->ButtonSD1Ligar, j->ButtonSD2Desligar})
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
}

// The status step of both new loops: the meter's word, then the module's, or with LoRa the
// LoRa word and the RSSI.
TEST_F(LacoNovo, StatusModuloLoRaERSSI) {
    struct Caso {
        int modelo;
        bool lora;
        QList<int> registros;   // status reads in order
        QString modulo;         // first line of the module list
    };
    const Caso casos[] = {
        {243, false, {33901, 33903}, QStringLiteral("(064) - Sem internet")},
        {243, true, {33901, 33904, 33911}, QStringLiteral("(001) - Erro ao fazer join na Rede LoRa")},
        {244, false, {33901, 33903}, QStringLiteral("(064) - Sem internet")},
        {244, true, {33901, 33904, 33911}, QStringLiteral("(002) - Erro ao receber downlink de confirmação")},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(testing::Message() << k.modelo << (k.lora ? " LoRa" : ""));
        NovoCaso();
        Simulador& sim = Novo(k.modelo, 10, 0);
        teste::Atual()->Recursos[14] = k.lora ? 1 : 0;
        sim.DefinirInput(kUnidade, 33901, 0);
        sim.DefinirInput(kUnidade, 33903, 0x0040);
        sim.DefinirInput(kUnidade, 33904, k.modelo == 243 ? 1 : 2);
        sim.DefinirInput(kUnidade, 33911, 87);
        // The window stays open across the cases: the previous case's RSSI must not count.
        FormPomekLer->findChild<QLineEdit*>(QStringLiteral("EditRSSI"))->clear();
        Rodar(sim, 70);
        QList<int> status;
        for (int r : Leituras(sim))
            if (r >= 33901 && r <= 33911 && !status.contains(r))
                status << r;
        EXPECT_EQ(status, k.registros);
        const QListWidget* medidor = FormPomekLer->ListBoxStatusMedidor;
        ASSERT_GT(medidor->count(), 0);
        EXPECT_EQ(medidor->item(medidor->count() - 1)->text(), QStringLiteral("(000) - Funcionamento correto"));
        const QListWidget* modulo = FormPomekLer->ListBoxStatusModulo;
        ASSERT_GT(modulo->count(), 0);
        EXPECT_EQ(modulo->item(0)->text(), k.modulo);
        if (k.lora) {
            EXPECT_EQ(Texto("EditRSSI"), QStringLiteral("-87"));
        } else {
            EXPECT_NE(Texto("EditRSSI"), QStringLiteral("-87"));
        }
        teste::Atual()->Recursos[14] = 0;
    }
}

// The identity step: a float order that never arrives is a failed block (error box); a slave
// id or start counter that never arrives leaves the reading (run state 1) without a box.
TEST_F(LacoNovo, PassoDeIdentificacao) {
    struct Caso {
        const char* nome;
        uint8_t funcao;
        int numero;   // 0: every request of the function
        bool caixa;
    };
    const Caso casos[] = {
        {"ordem", 3, 42901, true},
        {"versao", 17, 0, false},
        {"partidas", 0x75, 0, false},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        NovoCaso();
        FormPomekLer->hide();
        Simulador& sim = Novo(245, 10, 0);
        FormPomekLer->EditPartidas->setText(QString());
        RodarComFalha(sim, k.funcao, k.numero, k.caixa);
        // Nothing is read after the failing request.
        const auto log = Passe(sim);
        ASSERT_FALSE(log.isEmpty());
        EXPECT_EQ(log.last().funcao, k.funcao);
        for (const auto& q : log)
            EXPECT_NE(q.funcao, 4);
        EXPECT_EQ(Texto("EditPartidas"), QString());
        dialogos_.Limpar();
        EstadoLeitura = kLeituraSemComunicacao;
    }
}

} // namespace
