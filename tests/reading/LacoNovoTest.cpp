// The newer families' polling loops against the device simulator on loopback: the AC pass
// order, its instantaneous gates, energies and failures; the DC meter's values, loads, hour
// meters and pending resets; the width and tabs of each view.
#include "reading/LacoLeituraTeste.h"

#include "deviceview/EstadoDispositivo.h"
#include "platform/Grade.h"

#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

namespace {

using teste::Falha;
using teste::Simulador;

class LacoNovo : public LacoClassico {
protected:
    // A device of the newer families answering the identity blocks of every pass.
    Simulador& Novo(int modelo, int firmware, int tl) {
        Simulador& sim = Preparar(modelo, 255, firmware, tl);
        sim.DefinirHoldingBytes(kUnidade, 42901, QByteArray("\x32\x10", 2));
        sim.DefinirPartidas(kUnidade, 7);
        return sim;
    }
    // The log from the first float-order read of the family loop on.
    static QList<teste::RequisicaoRegistrada> Passe(const Simulador& sim) {
        const auto log = sim.Requisicoes();
        for (int i = 0; i < log.size(); ++i)
            if (log[i].funcao == 3 && log[i].endereco == 42901 - 40001)
                return log.mid(i);
        return {};
    }
    static QString Texto(const char* nome) {
        return FormPomekLer->findChild<QLineEdit*>(QString::fromLatin1(nome))->text();
    }
    static QString Unidade(const char* nome) {
        return FormPomekLer->findChild<QLabel*>(QString::fromLatin1(nome))->text();
    }
};

TEST_F(LacoNovo, PasseACNaOrdemDosBlocos) {
    Simulador& sim = Novo(243, 37, 0);
    sim.DefinirInput(kUnidade, 33013, 1);
    PedidosTelaLeitura.ZerarMinMax = 1;
    Rodar(sim, 30);
    struct Esperado {
        uint8_t funcao;
        int registro;   // 0: no address field
        int quantidade;
    };
    const Esperado ordem[] = {
        {3, 42901, 1}, {17, 0, 0}, {0x75, 0, 0}, {5, 53, 0}, {4, 30003, 64}, {4, 33013, 1}, {4, 33001, 6},
        {4, 30201, 26}, {4, 30301, 40}, {4, 31201, 30}, {4, 30111, 5}, {4, 30131, 3}, {4, 30095, 4},
        {4, 30099, 2}, {4, 30151, 1}, {4, 30161, 2}, {4, 33901, 1}, {4, 33903, 1}, {3, 42901, 1},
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
        simuladores_.clear();
        Conexao().ClientSocket->abort();
        LimparEntreCasos({}, kEsvaziarCadastro);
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
        simuladores_.clear();
        Conexao().ClientSocket->abort();
        LimparEntreCasos({}, kEsvaziarCadastro);
        FormPomekLer->hide();
        Novo(k.modelo, 10, 0);
        EXPECT_EQ(FormPomekLer->width(), k.largura);
        QTabWidget* p = FormPomekLer->PageControl1;
        for (const char* a : k.abas)
            EXPECT_TRUE(p->isTabVisible(p->indexOf(FormPomekLer->findChild<QWidget*>(QString::fromLatin1(a))))) << a;
        for (const char* a : k.ocultas)
            EXPECT_FALSE(p->isTabVisible(p->indexOf(FormPomekLer->findChild<QWidget*>(QString::fromLatin1(a))))) << a;
    }
}

} // namespace
