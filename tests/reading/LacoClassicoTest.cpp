// The classic polling loop of the reading window against the device simulator on loopback:
// the switch, the float-order word, the identity, the instantaneous blocks with their
// connection-type gates and failures, and the pass while the device minima are shown.
#include "reading/LacoLeituraTeste.h"

#include "core/DispositivoAtual.h"
#include "core/Requisicoes.h"
#include "core/Selecao.h"
#include "minmax/MinMax.h"
#include "minmax/MinMaxNG.h"
#include "minmax/Minmaxharmonicas.h"
#include "reading/Delta.h"
#include "reading/LacoClassico.h"
#include "reading/Periodo.h"
#include "platform/Grade.h"

#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <cstring>

namespace {

TEST_F(LacoClassico, OrdemDosBytesDoPontoFlutuante) {
    struct Caso {
        uint8_t b0, b1;
        int semReordenar;
        const char* textos[4];
    };
    const Caso casos[] = {
        {0x32, 0x10, 85, {"F2", "F1", "F0", "EXP"}},
        {0x01, 0x23, 0, {"EXP", "F0", "F1", "F2"}},
        {0x45, 0x10, 0, {"x", "x", "F0", "EXP"}},   // nibbles above 3 leave their edit
    };
    Simulador& sim = Preparar(147, 255, 30, 0);
    FormPomekLer->PageControl1->setCurrentWidget(FormPomekLer->TabSheetEnergiasDemandas);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.semReordenar);
        sim.DefinirHoldingBytes(kUnidade, 40301, QByteArray().append(char(c.b0)).append(char(c.b1)));
        for (QLineEdit* e : {FormPomekLer->EditSeqPFloat1, FormPomekLer->EditSeqPFloat2, FormPomekLer->EditSeqPFloat3,
                             FormPomekLer->EditSeqPFloat4})
            e->setText(QStringLiteral("x"));
        int durante = -1;
        // Ratios, slave id, order word, then the temperature read of the same pass.
        Rodar(sim, 4, [&] { durante = SemReordenar; });
        EXPECT_EQ(durante, c.semReordenar);
        EXPECT_EQ(OrdemFloat[0], c.b0);
        EXPECT_EQ(OrdemFloat[1], c.b1);
        EXPECT_EQ(T(FormPomekLer->EditSeqPFloat1), QString::fromLatin1(c.textos[0]));
        EXPECT_EQ(T(FormPomekLer->EditSeqPFloat2), QString::fromLatin1(c.textos[1]));
        EXPECT_EQ(T(FormPomekLer->EditSeqPFloat3), QString::fromLatin1(c.textos[2]));
        EXPECT_EQ(T(FormPomekLer->EditSeqPFloat4), QString::fromLatin1(c.textos[3]));
    }
    // Firmware from the slave id's third byte, always with ".".
    EXPECT_EQ(T(FormPomekLer->EditVersao), QStringLiteral("3.7"));
    // A device without an order word: the fixed texts, no read.
    simuladores_.clear();
    Conexao().ClientSocket->abort();
    Simulador& outro = Preparar(146, 255, 10, 0);
    FormPomekLer->PageControl1->setCurrentWidget(FormPomekLer->TabSheetEnergiasDemandas);
    Rodar(outro, 2);
    EXPECT_EQ(T(FormPomekLer->EditSeqPFloat1), QStringLiteral("F2"));
    EXPECT_EQ(T(FormPomekLer->EditSeqPFloat4), QStringLiteral("EXP"));
    // The only holding read is the ratio block when switching on.
    int holding = 0;
    for (const auto& q : outro.Requisicoes())
        holding += q.funcao == 3;
    EXPECT_EQ(holding, 1);
}

TEST_F(LacoClassico, LigarSemConexaoVoltaADesligado) {
    Preparar(146, 255, 10, 0);
    Conexao().ClientSocket->abort();
    simuladores_.clear();   // nobody answers any more
    // The register row is selected and connected again, which fails and says so.
    FormMain->DBGridCadastro->show();
    dialogos_.EsperarMensagem(plataforma::BotaoOk);
    FormPomekLer->BOT_DESLIGADOClick();
    EXPECT_EQ(dialogos_.Mostrados().last().titulo, QStringLiteral("AVISO"));
    EXPECT_EQ(ComunicacaoDesligada, 1);
    EXPECT_EQ(EstadoLeitura, kLeituraSemComunicacao);
    EXPECT_TRUE(FormPomekLer->BOT_LIGADO->isHidden());
    EXPECT_FALSE(FormPomekLer->BOT_DESLIGADO->isHidden());
}

TEST_F(LacoClassico, TipoDeLigacaoDecideOsValoresMostrados) {
    teste::LocaleFixo c(QLocale::c());
    struct Caso {
        const char* nome;
        int modelo, versao, tl;
        std::vector<const char*> cheios;
        std::vector<const char*> vazios;
    };
    const Caso casos[] = {
        {"TL 3", 146, 255, 3,
         {"EditUFN0", "EditI0", "EditP0", "EditPF0", "EditS0", "EditQ0", "EditF0"},
         {"EditUFN1", "EditUFN2", "EditUFN3", "EditI1", "EditI2", "EditI3", "EditP1", "EditQ2", "EditS3", "EditPF1"}},
        {"TL 2", 146, 255, 2,
         {"EditUFN1", "EditI1", "EditP1", "EditQ1", "EditS1", "EditPF1", "EditF0"},
         {"EditUFN2", "EditUFN3", "EditI2", "EditI3", "EditP2", "EditP3", "EditUFN0", "EditI0", "EditP0", "EditPF0"}},
        {"TL 0", 146, 255, 0,
         {"EditUFN1", "EditUFN2", "EditUFN3", "EditI2", "EditP3", "EditPF2", "EditUFN0", "EditQ0", "EditF0"},
         {}},
        {"160/17 só tensão", 160, 17, 0,
         {"EditUFN1", "EditUFN0", "EditF0"},
         {"EditI1", "EditI2", "EditI3", "EditP1", "EditQ2", "EditS3", "EditPF1", "EditI0", "EditP0", "EditPF0",
          "EditS0", "EditQ0"}},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        simuladores_.clear();
        Conexao().ClientSocket->abort();
        LimparEntreCasos({}, kEsvaziarCadastro);
        Simulador& sim = Preparar(k.modelo, k.versao, 10, k.tl);
        sim.DefinirHoldingBytes(kUnidade, 42901, QByteArray("\x32\x10", 2));
        sim.DefinirHolding(kUnidade, 40007, 1);
        Instantaneos(sim, 0);
        FormPomekLer->PageControl1->setCurrentWidget(FormPomekLer->TabSheetInstantaneos);
        FormDelta->show();
        for (QLineEdit* e : FormPomekLer->findChildren<QLineEdit*>())
            e->setText(QStringLiteral("x"));
        // Two whole passes (slave id, order word, 13 blocks, temperature): the blanking holds
        // on every pass.
        Rodar(sim, 2 * 16 + 1);
        for (const char* n : k.cheios) {
            const QString t = FormPomekLer->findChild<QLineEdit*>(QString::fromLatin1(n))->text();
            EXPECT_FALSE(t.isEmpty() || t == QLatin1String("x")) << n;
        }
        for (const char* n : k.vazios)
            EXPECT_EQ(FormPomekLer->findChild<QLineEdit*>(QString::fromLatin1(n))->text(), QString()) << n;
        FormDelta->hide();
    }
}

TEST_F(LacoClassico, FalhaDasTensoesEncerraOutroBlocoSoOPula) {
    teste::LocaleFixo c(QLocale::c());
    Simulador& sim = Preparar(146, 255, 10, 0);
    Instantaneos(sim, 0);
    FormPomekLer->PageControl1->setCurrentWidget(FormPomekLer->TabSheetInstantaneos);

    // A failing current block: its values stay, the rest of the pass goes on.
    sim.DefinirFalhaNoEndereco(Falha::Excecao, 2, -1, 4, 30023);
    FormPomekLer->EditI1->setText(QStringLiteral("antes"));
    Rodar(sim, 20);
    EXPECT_EQ(T(FormPomekLer->EditI1), QStringLiteral("antes"));
    EXPECT_EQ(T(FormPomekLer->EditUFN1), QStringLiteral("220.000"));
    EXPECT_EQ(T(FormPomekLer->EditP1), QStringLiteral("1.000"));
    EXPECT_TRUE(Leituras(sim).contains(30029));

    // A failing phase-neutral block ends the run: nothing is asked after it.
    sim.LimparFalha();
    sim.DefinirFalhaNoEndereco(Falha::Excecao, 2, -1, 4, 30017);
    sim.LimparRequisicoes();
    FormPomekLer->BOT_DESLIGADOClick();
    EXPECT_EQ(ComunicacaoDesligada, 1);
    EXPECT_EQ(EstadoLeitura, kLeituraSemComunicacao);
    // The wrapper's attempts at the voltages, and nothing after them.
    const QList<int> lidas = Leituras(sim);
    ASSERT_FALSE(lidas.isEmpty());
    const qsizetype primeira = lidas.indexOf(30017);
    ASSERT_GE(primeira, 0);
    EXPECT_EQ(lidas.count(30017), lidas.size() - primeira);
}

TEST_F(LacoClassico, ComMinimosEMaximosDoMedidorSoOZerarPendente) {
    Simulador& sim = Preparar(146, 18, 10, 0);
    Instantaneos(sim, 0);
    FormMinMax->show();
    PedidosTelaLeitura.ZerarMinMax = 1;
    Rodar(sim, 12);
    QList<uint8_t> funcoes;
    for (const auto& q : sim.Requisicoes())
        funcoes << q.funcao;
    // Slave id, the device's own minima and maxima, the coil once, then the same pass after
    // pass: no instantaneous value is read.
    ASSERT_GE(funcoes.size(), 3);
    EXPECT_EQ(funcoes.count(5), 1);
    const QList<int> lidas = Leituras(sim);
    EXPECT_TRUE(lidas.contains(30417));
    for (int r : lidas)
        EXPECT_TRUE(r >= 30403 && r <= 30906) << r;
    EXPECT_EQ(PedidosTelaLeitura.ZerarMinMax, 0);

    // A refused coil: the message, and the run ends with the switch off.
    sim.DefinirFalha(Falha::Excecao, 2, -1, 5);
    PedidosTelaLeitura.ZerarMinMax = 1;
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Contador não foi zerado."));
    FormPomekLer->BOT_DESLIGADOClick();
    EXPECT_EQ(dialogos_.Mostrados().last().titulo, QStringLiteral("Atenção"));
    EXPECT_EQ(ComunicacaoDesligada, 1);
    EXPECT_TRUE(FormPomekLer->BOT_LIGADO->isHidden());
    EXPECT_EQ(PedidosTelaLeitura.ZerarMinMax, 0);
    FormMinMax->hide();
}

TEST_F(LacoClassico, MinimosEMaximosDosAnalisadoresEnquantoSuasJanelasEstaoAbertas) {
    Simulador& sim = Preparar(160, 3, 10, 0);
    Instantaneos(sim, 0);
    FormMinMax_NG = new TFormMinMax_NG();
    FormMinMax_Harm = new TFormMinMax_Harm();
    struct Caso {
        const char* nome;
        bool ng, harmonicas;
        bool lidos, harmonicosLidos;
    };
    const Caso casos[] = {
        {"nenhuma", false, false, false, false},
        {"só a dos analisadores", true, false, true, false},
        {"só a das harmônicas", false, true, true, true},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        FormMinMax_NG->setVisible(k.ng);
        FormMinMax_Harm->setVisible(k.harmonicas);
        Rodar(sim, 60);
        const QList<int> lidas = Leituras(sim);
        EXPECT_EQ(lidas.contains(31003), k.lidos);
        EXPECT_EQ(lidas.contains(35003), k.harmonicosLidos);
    }
    delete FormMinMax_Harm;
    FormMinMax_Harm = nullptr;
    delete FormMinMax_NG;
    FormMinMax_NG = nullptr;
}

TEST_F(LacoClassico, EnergiasComUnidadePorGrandeza) {
    teste::LocaleFixo c(QLocale::c());
    Simulador& sim = Preparar(146, 16, 10, 0);
    FormPomekLer->PageControl1->setCurrentWidget(FormPomekLer->TabSheetEnergiasDemandas);
    // EA+, ER+, EA-, ER-, MDA, DA.
    sim.DefinirInputBytes(kUnidade, 30053, Floats({0.25f, -3.5f, -0.5f, 0.0f, 12.0f, 0.002f}));
    FormPeriodo = new TFormPeriodo();
    // Ratios, slave id, temperature, line voltages, THD, maxima, energies, apparent demand.
    Rodar(sim, 8);
    struct Caso {
        QLineEdit* edit;
        QLabel* rotulo;
        const char* texto;
        const char* unidade;
        int linha;
    };
    const Caso casos[] = {
        {FormPomekLer->EditEAP, FormPomekLer->LabelEAPuni, "250.000", "Wh", 1},
        {FormPomekLer->EditERP, FormPomekLer->LabelERPuni, "-3.500", "kVArh", 2},
        {FormPomekLer->EditEAN, FormPomekLer->LabelEANuni, "-500.000", "Wh", 3},
        {FormPomekLer->EditERN, FormPomekLer->LabelERNuni, "0.000", "VArh", 4},
        {FormPomekLer->EditDAM, FormPomekLer->LabelDAMuni, "12.000", "kW", 5},
        {FormPomekLer->EditDA, FormPomekLer->LabelDAuni, "2.000", "W", 6},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.texto);
        EXPECT_EQ(k.edit->text(), QString::fromLatin1(k.texto));
        EXPECT_EQ(k.rotulo->text(), QString::fromLatin1(k.unidade));
        // The tariff-period totalizer of this model gets the same texts.
        EXPECT_EQ(FormPeriodo->StringGridP1P2->Cells(9, k.linha), QString::fromLatin1(k.texto));
        EXPECT_EQ(FormPeriodo->StringGridP1P2->Cells(10, k.linha), QString::fromLatin1(k.unidade));
    }
    delete FormPeriodo;
    FormPeriodo = nullptr;
}

TEST_F(LacoClassico, ModeloForaDasListasLeDozeRegistrosDeEnergia) {
    Simulador& sim = Preparar(224, 255, 10, 0);
    FormPomekLer->PageControl1->setCurrentWidget(FormPomekLer->TabSheetEnergiasDemandas);
    Rodar(sim, 4);
    bool energia = false;
    for (const auto& q : sim.Requisicoes()) {
        if (q.funcao != 4)
            continue;
        const int registro = 30001 + q.endereco;
        if (registro == 30053) {
            energia = true;
            EXPECT_EQ(q.quantidade, 12);
        }
        // No apparent demand, neutral current, deltas, temperature or line voltages.
        EXPECT_TRUE(registro == 30053) << registro;
    }
    EXPECT_TRUE(energia);
}

TEST_F(LacoClassico, THDEmDecimosOuCentesimos) {
    teste::LocaleFixo c(QLocale::c());
    struct Caso {
        int modelo;
        int registroTHD;
        const char* texto;
    };
    const Caso casos[] = {{146, 30201, "12.30"}, {160, 33001, "1.23"}};
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.modelo);
        simuladores_.clear();
        Conexao().ClientSocket->abort();
        LimparEntreCasos({}, kEsvaziarCadastro);
        Simulador& sim = Preparar(k.modelo, 255, 40, 0);
        sim.DefinirHoldingBytes(kUnidade, 42901, QByteArray("\x32\x10", 2));
        sim.DefinirHoldingBytes(kUnidade, 40301, QByteArray("\x32\x10", 2));
        sim.DefinirHolding(kUnidade, 40007, 1);
        QByteArray thd;
        for (int i = 0; i < 6; ++i)
            thd.append(char(0)).append(char(123));
        sim.DefinirInputBytes(kUnidade, k.registroTHD, thd);
        FormPomekLer->PageControl1->setCurrentWidget(FormPomekLer->TabSheetEnergiasDemandas);
        Rodar(sim, 8);
        for (QLineEdit* e : {FormPomekLer->EditTHDU1, FormPomekLer->EditTHDU2, FormPomekLer->EditTHDI3})
            EXPECT_EQ(e->text(), QString::fromLatin1(k.texto)) << e->objectName().toStdString();
    }
}

TEST(GrandezaConsumoLeitura, NomeUnidadeEValorPorCodigo) {
    teste::LocaleFixo c(QLocale::c());
    struct Caso {
        int codigo;
        float valor;
        int modelo;
        const char* nome;   // nullptr: the name label is not written
        const char* unidade;
        const char* valor_;
    };
    const Caso casos[] = {
        {200, 0.25f, 176, "EA+", "Wh", "250.000"},
        {202, -3.5f, 243, "ER+", "kVArh", "-3.500"},
        {206, 0.0f, 176, "ER-", "VArh", "0.000"},
        {96, 1500.0f, 176, "EDP-2", "Pulsos", "1500"},
        {98, 2.5f, 244, "EDP-3", "Pulsos", "2.5"},
        {162, 12.5f, 176, "Horímetro 2", "Horas", "12.50"},
        {0, 5.0f, 176, nullptr, "", "Não definida"},
        {208, 5.0f, 176, nullptr, "", "Não definida"},
        // The DC meter: its own energy and charge names; a value in the small unit is scaled.
        {202, 0.5f, 244, "E-", "Wh", "500.000"},
        {236, 1.0f, 244, "ErD3", "kWh", "1.000"},
        {210, 1.0f, 244, nullptr, "", "Não definida"},
        {240, 2.0f, 244, "Ah", "kAh", "2.000"},
        {268, 2.0f, 244, nullptr, "", "Não definida"},
        {276, 0.001f, 244, "AhR3", "Ah", "1.000"},
        {278, 1.0f, 244, nullptr, "", "Não definida"},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.codigo);
        const GrandezaConsumo g = FormatarGrandezaConsumo(k.codigo, k.valor, k.modelo);
        EXPECT_EQ(g.nome.has_value(), k.nome != nullptr);
        if (k.nome && g.nome) {
            EXPECT_EQ(*g.nome, QString::fromUtf8(k.nome));
        }
        EXPECT_EQ(g.unidade, QString::fromUtf8(k.unidade));
        EXPECT_EQ(g.valor, QString::fromUtf8(k.valor_));
    }
    // Pulse counts with the regional separator.
    teste::LocaleFixo pt(QLocale(QLocale::Portuguese, QLocale::Brazil));
    EXPECT_EQ(FormatarGrandezaConsumo(94, 2.5f, 176).valor, QStringLiteral("2,5"));
    EXPECT_EQ(FormatarGrandezaConsumo(94, 123456.0f, 176).valor, QStringLiteral("123456"));
}

} // namespace

namespace {

// A device that stops answering in the middle of a run: the run ends by itself within the
// pass, the switch shown off and both status panels saying the connection is gone.
TEST_F(LacoClassico, DispositivoQueParaDeResponderEncerraACorrida) {
    teste::LocaleFixo c(QLocale::c());
    struct Caso {
        const char* nome;
        int modelo, versao, firmware;
        QWidget* TFormPomekLer::*aba;
        int antesDeParar;   // requests answered before the device goes away
    };
    const Caso casos[] = {
        {"148 instantâneos", 148, 1, 23, &TFormPomekLer::TabSheetInstantaneos, 20},
        {"148 energias", 148, 1, 23, &TFormPomekLer::TabSheetEnergiasDemandas, 10},
        {"161 instantâneos", 161, 0, 30, &TFormPomekLer::TabSheetInstantaneos, 24},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        simuladores_.clear();
        Conexao().ClientSocket->abort();
        LimparEntreCasos({}, kEsvaziarCadastro);
        Simulador& sim = Preparar(k.modelo, k.versao, k.firmware, 0);
        sim.DefinirHoldingBytes(kUnidade, 40301, QByteArray("\x32\x10", 2));
        sim.DefinirHoldingBytes(kUnidade, 42901, QByteArray("\x32\x10", 2));
        Instantaneos(sim, 0);
        FormPomekLer->PageControl1->setCurrentWidget(FormPomekLer->*k.aba);
        sim.LimparRequisicoes();
        bool parado = false;
        bool desligadoPeloTeste = false;
        QDeadlineTimer prazo(QDeadlineTimer::Forever);
        QTimer vigia;
        QObject::connect(&vigia, &QTimer::timeout, [&] {
            if (!parado && sim.QuantidadeRequisicoes() >= k.antesDeParar) {
                parado = true;
                sim.Parar();
                // Only a run that never ends is switched off here (the test fails then).
                prazo.setRemainingTime(60000);
            } else if (parado && prazo.hasExpired() && ComunicacaoDesligada == 0) {
                desligadoPeloTeste = true;
                FormPomekLer->BOT_DESLIGADOClick();
            }
        });
        // Once the device is gone no request may wait out a time-out for a reply that
        // cannot come: nothing is sent without a connection.
        int timeouts = 0;
        const auto contagem =
            QObject::connect(Conexao().TimeoutDOREZ, &QTimer::timeout, [&] { timeouts += parado ? 1 : 0; });
        vigia.start(0);
        FormPomekLer->BOT_DESLIGADOClick();
        vigia.stop();
        QObject::disconnect(contagem);
        EXPECT_EQ(timeouts, 0);
        EXPECT_TRUE(parado);
        EXPECT_FALSE(desligadoPeloTeste);
        EXPECT_EQ(EstadoLeitura, kLeituraSemComunicacao);
        EXPECT_EQ(ComunicacaoDesligada, 1);
        EXPECT_TRUE(FormPomekLer->BOT_LIGADO->isHidden());
        EXPECT_FALSE(FormPomekLer->BOT_DESLIGADO->isHidden());
        EXPECT_EQ(FormPomekLer->PainelStatus(1), QStringLiteral("Desconectado"));
        EXPECT_EQ(FormMain->PainelStatus(1), QStringLiteral("Desconectado"));
    }
}

} // namespace
