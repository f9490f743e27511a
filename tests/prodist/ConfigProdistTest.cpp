// The PRODIST configuration window end to end against the device simulator on loopback: how
// the count, the limits and the options read are shown, the checks before a change, and what
// a change writes.
#include "support/JanelaPrincipalTeste.h"

#include "support/AmbienteTeste.h"

#include "events/RegistrosEventosTeste.h"

#include "core/DispositivoAtual.h"
#include "core/Password.h"
#include "core/Selecao.h"
#include "platform/Tempo.h"
#include "prodist/ConfigProdist.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <limits>
#include <memory>
#include <vector>

namespace {

using teste::Falha;
using teste::Simulador;

constexpr uint8_t kUnidade = 7;

QByteArray Float(float v) { return teste::FloatEvento(v); }

class ConfigProdist : public teste::JanelaPrincipalTeste {
protected:
    void SetUp() override {
        JanelaPrincipalTeste::SetUp();
        janela_ = std::make_unique<TFormConfigProdist>();
    }
    void TearDown() override {
        janela_.reset();
        JanelaPrincipalTeste::TearDown();
    }

    // A current 161 device of sub-model `versao`: count 1008, the four limits given (lower
    // adequate, upper adequate, lower precarious, upper precarious) and 40007 (41007 on
    // sub-model 20) holding `configuracao`.
    Simulador& Preparar(const float (&limites)[4], const char* configuracao = "0C34", int versao = 0) {
        Simulador& sim = SimuladoAtual(kUnidade, 13579, 161, versao, 0);
        sim.DefinirHoldingBytes(kUnidade, 42039, QByteArray::fromHex("F003"));
        sim.DefinirHoldingBytes(kUnidade, 42031,
                                Float(limites[0]) + Float(limites[1]) + Float(limites[2]) + Float(limites[3]));
        sim.DefinirHoldingBytes(kUnidade, versao == 20 ? 41007 : 40007, QByteArray::fromHex(configuracao));
        return sim;
    }
    void Mostrar() {
        janela_->show();
        janela_->hide();
    }

    // The data bytes of each register write (function 16), by first register.
    static std::vector<std::pair<int, QByteArray>> Escritas(const Simulador& sim) {
        std::vector<std::pair<int, QByteArray>> e;
        for (const auto& r : sim.Requisicoes())
            if (r.funcao == 16)
                e.emplace_back(40001 + r.endereco, r.bytes.mid(13));
        return e;
    }
    static QByteArray Registros(const Simulador& sim, int registro, int quantidade) {
        QByteArray b;
        for (int i = 0; i < quantidade; ++i) {
            const uint16_t v = sim.Holding(kUnidade, registro + i);
            b.append(char(v >> 8)).append(char(v & 0xFF));
        }
        return b;
    }

    std::unique_ptr<TFormConfigProdist> janela_;
};

// Unit and digits of each limit field as read, the count and the two options.
TEST_F(ConfigProdist, LeituraMostraUnidadesEDigitos) {
    struct Caso {
        float limites[4];   // lower adequate, upper adequate, lower precarious, upper precarious
        const char* configuracao;
        // As shown: upper adequate, lower adequate, upper precarious, lower precarious.
        const char* unidades[4];
        const char* digitos[4];
        bool expurgar, linear;
    };
    const Caso casos[] = {
        {{117.0f, 127.0f, 110.0f, 133.0f}, "1034", {"V", "V", "V", "V"},
         {"127.000", "117.000", "133.000", "110.000"}, true, false},
        {{0.5f, 13800.0f, 0.25f, 14500.0f}, "2000", {"kV", "V", "kV", "V"},
         {"013.800", "000.500", "014.500", "000.250"}, false, true},
        // The lower precarious limit stays in volts up to a million, but a million volts do not
        // fit six digits in volts: it is shown in MV like the others.
        {{1.0e6f, 1.0e6f, 1.0e6f, 1.0e6f}, "3000", {"MV", "MV", "MV", "MV"},
         {"001.000", "001.000", "001.000", "001.000"}, true, true},
        // Rounded: 127.1 is 127.099998 as a float.
        {{117.3f, 127.1f, 110.7f, 133.9f}, "0000", {"V", "V", "V", "V"},
         {"127.100", "117.300", "133.900", "110.700"}, false, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.digitos[0]);
        Preparar(c.limites, c.configuracao);
        Mostrar();
        EXPECT_EQ(janela_->EditQtdeLeituras->text(), QStringLiteral("1008"));
        const TFormConfigProdist::Limite* limites[4] = {&janela_->AdequadaSup, &janela_->AdequadaInf,
                                                         &janela_->CriticaSup, &janela_->CriticaInf};
        for (int i = 0; i < 4; ++i) {
            const QRadioButton* marcado = limites[i]->V->isChecked()    ? limites[i]->V
                                          : limites[i]->kV->isChecked() ? limites[i]->kV
                                          : limites[i]->MV->isChecked() ? limites[i]->MV
                                                                        : nullptr;
            ASSERT_NE(marcado, nullptr) << i;
            EXPECT_EQ(marcado->text(), QLatin1String(c.unidades[i])) << i;
            if (c.digitos[i]) {
                EXPECT_EQ(limites[i]->Campo->displayText(), QLatin1String(c.digitos[i])) << i;
            }
        }
        EXPECT_EQ(janela_->RadioButtonExpurgTRPSim->isChecked(), c.expurgar);
        EXPECT_EQ(janela_->RadioButtonExpurgTRPNao->isChecked(), !c.expurgar);
        EXPECT_EQ(janela_->RadioButtonTRPLinear->isChecked(), c.linear);
        EXPECT_EQ(janela_->RadioButtonTRPCircular->isChecked(), !c.linear);
        EXPECT_TRUE(dialogos_.Mostrados().isEmpty());
        EXPECT_FALSE(dialogos_.CursorEsperaLigado());
        LimparEntreCasos({}, kFecharSocket | kEsvaziarCadastro);
    }
    EXPECT_EQ(MostrarLimiteProdist(0.0f, false).digitos, QStringLiteral("000000"));
}

// A limit is never cut to fit its six-digit field: each is shown in a unit that holds it
// (and written back unchanged), or, when no unit holds it, the field is left empty and the
// change refused rather than a different limit written.
TEST_F(ConfigProdist, LimitesNaFronteiraNuncaSaoCortados) {
    using U = LimiteProdistMostrado::Unidade;
    const struct {
        float volts;
        bool inferiorPrecaria;
        U unidade;
        const char* digitos;   // empty: not shown
    } mostrados[] = {
        {999.99f, false, U::V, "999990"},
        {999999.0f, false, U::kV, "999999"},
        {999999.0f, true, U::kV, "999999"},
        {1.0e6f, false, U::MV, "001000"},
        {1.0e6f, true, U::MV, "001000"},
        // 999.9996 kV rounds to a seventh digit in kV.
        {999999.6f, true, U::MV, "001000"},
        // The largest a field holds: 999.999 MV.
        {999999000.0f, false, U::MV, "999999"},
        {1.0e9f, false, U::MV, ""},
        {std::numeric_limits<float>::max(), false, U::MV, ""},
        {std::numeric_limits<float>::infinity(), false, U::MV, ""},
        {std::numeric_limits<float>::quiet_NaN(), false, U::V, ""},
        {-127.0f, false, U::V, ""},
    };
    for (const auto& m : mostrados) {
        SCOPED_TRACE(m.volts);
        const LimiteProdistMostrado r = MostrarLimiteProdist(m.volts, m.inferiorPrecaria);
        EXPECT_EQ(r.digitos, QLatin1String(m.digitos));
        if (*m.digitos) {
            EXPECT_EQ(r.unidade, m.unidade);
        }
    }

    // Read from the device, shown, then "&Alterar" without an edit: the device keeps its bytes.
    const struct {
        const char* nome;
        float limites[4];   // lower adequate, upper adequate, lower precarious, upper precarious
        const char* mostrados[4];   // upper adequate, lower adequate, upper precarious, lower precarious
    } devolvidos[] = {
        {"999.999 V", {999999.0f, 999999.0f, 999999.0f, 999999.0f}, {"999.999", "999.999", "999.999", "999.999"}},
        {"1.000.000 V", {1.0e6f, 1.0e6f, 1.0e6f, 1.0e6f}, {"001.000", "001.000", "001.000", "001.000"}},
        {"maior que o campo mostra", {127.0f, 999999000.0f, 110.0f, 999999000.0f},
         {"999.999", "127.000", "999.999", "110.000"}},
    };
    for (const auto& c : devolvidos) {
        SCOPED_TRACE(c.nome);
        Simulador& sim = Preparar(c.limites);
        const QByteArray antes = Registros(sim, 42031, 8);
        Mostrar();
        const QLineEdit* campos[4] = {janela_->MaskEditAdequadaSup, janela_->MaskEditAdequadaInf,
                                      janela_->MaskEditCriticaSup, janela_->MaskEditCriticaInf};
        for (int i = 0; i < 4; ++i) EXPECT_EQ(campos[i]->displayText(), QLatin1String(c.mostrados[i])) << i;
        sim.LimparRequisicoes();
        dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Dispositivo alterado!"));
        janela_->BitBtnConfigProdistAlterarClick();
        EXPECT_EQ(dialogos_.Pendentes(), 0);
        EXPECT_EQ(Escritas(sim).size(), 6u);
        EXPECT_EQ(Registros(sim, 42031, 8), antes);
        LimparEntreCasos({}, kFecharSocket | kEsvaziarCadastro);
    }

    // The largest float the device can hold fits no unit: the field stays empty and the change
    // is refused; nothing is written.
    Simulador& sim = Preparar({117.0f, 127.0f, 110.0f, std::numeric_limits<float>::max()});
    Mostrar();
    EXPECT_EQ(janela_->MaskEditCriticaSup->text().remove(u'.'), QString());
    sim.LimparRequisicoes();
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("\"\" não é um valor inteiro válido."));
    janela_->BitBtnConfigProdistAlterarClick();
    EXPECT_EQ(dialogos_.Pendentes(), 0);
    EXPECT_EQ(janela_->focusWidget(), janela_->MaskEditCriticaSup);
    EXPECT_EQ(sim.QuantidadeRequisicoes(), 0);
}

TEST_F(ConfigProdist, FalhasDeLeitura) {
    const struct {
        int registro;
        const char* mensagem;
    } casos[] = {
        {42039, "Falha na leitura da Quantidade de Leituras para Cálculo de DRP e DRC!"},
        {42031, "Falha na leitura dos limites de Tensão Adequada e Crítica!"},
        {40007, "Falha na leitura do registro de configuração (Holding Register 40.007)!"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.registro);
        Simulador& sim = Preparar({117.0f, 127.0f, 110.0f, 133.0f});
        sim.DefinirFalhaNoEndereco(Falha::Excecao, 2, -1, 3, c.registro);
        dialogos_.EsperarMensagem(plataforma::BotaoOk, QString::fromUtf8(c.mensagem));
        const int bips = dialogos_.Bips();
        Mostrar();
        ASSERT_EQ(dialogos_.Mostrados().size(), 1);
        EXPECT_EQ(dialogos_.Mostrados()[0].titulo, QStringLiteral("Atenção"));
        EXPECT_EQ(dialogos_.Mostrados()[0].icone, plataforma::Icone::Aviso);
        EXPECT_EQ(dialogos_.Bips(), bips + 1);
        EXPECT_FALSE(dialogos_.CursorEsperaLigado());
        // What was read before the failure is shown.
        EXPECT_EQ(janela_->EditQtdeLeituras->text().isEmpty(), c.registro == 42039);
        EXPECT_FALSE(janela_->Ocupado());
        LimparEntreCasos({}, kFecharSocket | kEsvaziarCadastro);
        janela_->EditQtdeLeituras->clear();
    }
}

// A refused count or inconsistent limits: its message, and not a single write.
TEST_F(ConfigProdist, ValoresRecusadosNaoEscrevemNada) {
    const QString contagem = QStringLiteral(
        "Valor inválido para a quantidade de leituras para cálculo de DRP e DRC.\nDigite um valor entre 1 e 1008.");
    const QString inconsistente = QStringLiteral("Valor dos limites inconsistentes. \n");
    const struct {
        const char* nome;
        const char* quantidade;
        float limites[4];
        QString mensagem;
    } casos[] = {
        {"zero", "0", {117.0f, 127.0f, 110.0f, 133.0f}, contagem},
        {"1009", "1009", {117.0f, 127.0f, 110.0f, 133.0f}, contagem},
        {"letras", "abc", {117.0f, 127.0f, 110.0f, 133.0f}, contagem},
        {"adequada invertida", "1008", {128.0f, 127.0f, 110.0f, 133.0f},
         inconsistente + QStringLiteral("Verifique os Limites Para Tensão Adequada.")},
        {"precaria acima da adequada", "1008", {117.0f, 127.0f, 128.0f, 133.0f},
         inconsistente +
             QStringLiteral("Verifique o Limite Superior da Tensão Adequada e o Limite Inferior da Tensão Precária.")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        Simulador& sim = Preparar(c.limites);
        Mostrar();
        janela_->EditQtdeLeituras->setText(QString::fromLatin1(c.quantidade));
        sim.LimparRequisicoes();
        dialogos_.EsperarMensagem(plataforma::BotaoOk, c.mensagem);
        const int bips = dialogos_.Bips();
        janela_->BitBtnConfigProdistAlterarClick();
        ASSERT_EQ(dialogos_.Mostrados().size(), 1);
        EXPECT_EQ(dialogos_.Mostrados()[0].texto, c.mensagem);
        EXPECT_EQ(dialogos_.Mostrados()[0].titulo, QStringLiteral("Atenção"));
        EXPECT_EQ(dialogos_.Mostrados()[0].icone, plataforma::Icone::Erro);
        // The count beeps and takes the focus; the limits do neither.
        const bool porContagem = c.mensagem == contagem;
        EXPECT_EQ(dialogos_.Bips(), bips + (porContagem ? 1 : 0));
        if (porContagem) {
            EXPECT_EQ(janela_->focusWidget(), janela_->EditQtdeLeituras);
        }
        EXPECT_EQ(sim.QuantidadeRequisicoes(), 0);
        LimparEntreCasos({}, kFecharSocket | kEsvaziarCadastro);
    }
}

// A limit field left empty, or an upper limit without a unit (before any reading): nothing is
// guessed, nothing written.
TEST_F(ConfigProdist, LimiteSemValorOuSemUnidade) {
    const struct {
        const char* nome;
        const char* adequadaSup;
        bool unidade;
        QString mensagem;
        const char* titulo;
    } casos[] = {
        {"campo vazio", "", true, QStringLiteral("\"\" não é um valor inteiro válido."), "Erro"},
        {"sem unidade", "127.000", false, QStringLiteral("Selecione a unidade do limite."), "Atenção"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        Simulador& sim = Preparar({117.0f, 127.0f, 110.0f, 133.0f});
        TFormConfigProdist janela;
        janela.EditQtdeLeituras->setText(QStringLiteral("1008"));
        janela.MaskEditAdequadaSup->setText(QString::fromLatin1(c.adequadaSup));
        janela.MaskEditAdequadaInf->setText(QStringLiteral("117.000"));
        janela.MaskEditCriticaSup->setText(QStringLiteral("133.000"));
        janela.RadioButtonV_CriticaSup->setChecked(true);
        janela.MaskEditCriticaInf->setText(QStringLiteral("110.000"));
        if (c.unidade)
            janela.RadioButtonV_AdequadaSup->setChecked(true);
        sim.LimparRequisicoes();
        dialogos_.EsperarMensagem(plataforma::BotaoOk, c.mensagem);
        janela.BitBtnConfigProdistAlterarClick();
        ASSERT_EQ(dialogos_.Mostrados().size(), 1);
        EXPECT_EQ(dialogos_.Mostrados()[0].texto, c.mensagem);
        EXPECT_EQ(dialogos_.Mostrados()[0].titulo, QString::fromUtf8(c.titulo));
        EXPECT_EQ(janela.focusWidget(), janela.MaskEditAdequadaSup);
        EXPECT_EQ(sim.QuantidadeRequisicoes(), 0);
        LimparEntreCasos({}, kFecharSocket | kEsvaziarCadastro);
    }
}

// The change: count, the four limits in their order, then 40007 (41007 on sub-model 20)
// read back with bits 4 and 5 set as chosen and its other bits kept; a pause after each
// limit write; limits compared in volts whatever their units.
TEST_F(ConfigProdist, AlteracaoEscreveNaOrdem) {
    for (const int versao : {0, 20}) {
        SCOPED_TRACE(versao);
        const int configuracao = versao == 20 ? 41007 : 40007;
        Simulador& sim = Preparar({117.0f, 127.0f, 110.0f, 133.0f}, "0C34", versao);
        Mostrar();
        janela_->EditQtdeLeituras->setText(QStringLiteral("1008"));
        janela_->MaskEditAdequadaSup->setText(QStringLiteral("013.800"));
        janela_->RadioButtonkV_AdequadaSup->setChecked(true);
        janela_->MaskEditCriticaSup->setText(QStringLiteral("014.500"));
        janela_->RadioButtonkV_CriticaSup->setChecked(true);
        janela_->RadioButtonExpurgTRPSim->setChecked(true);
        janela_->RadioButtonTRPLinear->setChecked(true);
        sim.LimparRequisicoes();
        std::vector<int> pausas;
        // The request layer's own pauses aside, the 5 ms after each write.
        plataforma::ObservarPausas([&pausas](int ms) {
            if (ms == 5)
                pausas.push_back(ms);
        });
        dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Dispositivo alterado!"));
        janela_->BitBtnConfigProdistAlterarClick();
        plataforma::ObservarPausas({});
        const std::vector<std::pair<int, QByteArray>> esperadas{
            {42039, QByteArray::fromHex("F003")}, {42033, Float(13800.0f)}, {42031, Float(117.0f)},
            {42037, Float(14500.0f)},             {42035, Float(110.0f)},   {configuracao, QByteArray::fromHex("3C34")}};
        EXPECT_EQ(Escritas(sim), esperadas);
        EXPECT_EQ(Registros(sim, configuracao, 1), QByteArray::fromHex("3C34"));
        EXPECT_EQ(pausas, (std::vector<int>{5, 5, 5, 5, 5}));
        ASSERT_EQ(dialogos_.Mostrados().size(), 1);
        EXPECT_EQ(dialogos_.Mostrados()[0].titulo, QStringLiteral("Aviso"));
        EXPECT_EQ(dialogos_.Mostrados()[0].icone, plataforma::Icone::Informacao);
        EXPECT_FALSE(dialogos_.CursorEsperaLigado());
        LimparEntreCasos({}, kFecharSocket | kEsvaziarCadastro);
    }
}

// Reading and writing back unchanged values leaves the device's bytes as they were.
TEST_F(ConfigProdist, LidoEGravadoDeVoltaNaoMudaODispositivo) {
    Simulador& sim = Preparar({117.3f, 127.1f, 110.7f, 13.9e3f}, "1234");
    const QByteArray antes = Registros(sim, 42031, 8);
    Mostrar();
    sim.LimparRequisicoes();
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Dispositivo alterado!"));
    janela_->BitBtnConfigProdistAlterarClick();
    const auto escritas = Escritas(sim);
    ASSERT_EQ(escritas.size(), 6u);
    EXPECT_EQ(escritas[1].second, Float(127.1f));
    EXPECT_EQ(Registros(sim, 42031, 8), antes);
    EXPECT_EQ(Registros(sim, 40007, 1), QByteArray::fromHex("1234"));
}

// A refused write stops the change there and is shown; the read-only level writes nothing.
TEST_F(ConfigProdist, EscritaRecusadaENivelRestrito) {
    Simulador& sim = Preparar({117.0f, 127.0f, 110.0f, 133.0f});
    Mostrar();
    sim.LimparRequisicoes();
    sim.DefinirFalhaNoEndereco(Falha::Excecao, 2, -1, 16, 42037);
    dialogos_.EsperarMensagem(plataforma::BotaoOk);
    janela_->BitBtnConfigProdistAlterarClick();
    std::vector<int> escritos;
    for (const auto& e : Escritas(sim)) escritos.push_back(e.first);
    EXPECT_EQ(escritos, (std::vector<int>{42039, 42033, 42031, 42037}));
    ASSERT_EQ(dialogos_.Mostrados().size(), 1);
    EXPECT_EQ(dialogos_.Mostrados()[0].titulo, QStringLiteral("Erro"));
    EXPECT_FALSE(dialogos_.CursorEsperaLigado());
    EXPECT_TRUE(janela_->BitBtnConfigProdistAlterar->isEnabled());
    sim.LimparFalha();
    LimparEntreCasos({&sim});

    AcessoRestrito = 1;
    janela_->show();
    EXPECT_FALSE(janela_->BitBtnConfigProdistAlterar->isEnabled());
    janela_->BitBtnConfigProdistLerClick();
    EXPECT_FALSE(janela_->BitBtnConfigProdistAlterar->isEnabled());
    sim.LimparRequisicoes();
    janela_->BitBtnConfigProdistAlterarClick();
    EXPECT_EQ(sim.QuantidadeRequisicoes(), 0);
    EXPECT_TRUE(dialogos_.Mostrados().isEmpty());

    // "&Cancelar" closes and ends a reading state.
    EstadoLeitura = 0;
    janela_->BitBtnConfigProdistCancelarClick();
    EXPECT_FALSE(janela_->isVisible());
    EXPECT_EQ(EstadoLeitura, 1);
}

} // namespace
