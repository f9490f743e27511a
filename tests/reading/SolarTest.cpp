// The solar load-switching window against the device simulator on loopback: the readings by
// connection type, the settings shown, programming with its checks and read-back, the reset,
// the load pulses, the read-only level and commands clicked while a request waits.
#include "support/DispositivoTeste.h"
#include "support/JanelaPrincipalTeste.h"

#include "core/Cfg.h"
#include "core/Password.h"
#include "core/Requisicoes.h"
#include "deviceview/LeiturasVisao.h"
#include "platform/Tempo.h"
#include "reading/FloatsTeste.h"
#include "reading/Solar.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <atomic>
#include <ostream>
#include <cstring>

namespace {

using teste::Falha;
using teste::Simulador;

constexpr uint8_t kUnidade = 1;

// What a test sees of the device: requests and nominal pauses in the order they happened.
struct Evento {
    uint8_t funcao;
    int numero;   // coil or register number; the pause in ms for funcao 0
    bool operator==(const Evento&) const = default;
    friend void PrintTo(const Evento& e, std::ostream* os) { *os << int(e.funcao) << ":" << e.numero; }
};

class JanelaSolar : public teste::JanelaPrincipalTeste {
protected:
    void SetUp() override {
        JanelaPrincipalTeste::SetUp();
        FormSolar = new TFormSolar();
    }
    void TearDown() override {
        plataforma::ObservarPausas({});
        AcessoRestrito = 0;
        FormSolar->hide();
        delete FormSolar;
        FormSolar = nullptr;
        std::memset(&stDisp[kUnidade], 0, sizeof stDisp[kUnidade]);
        JanelaPrincipalTeste::TearDown();
    }

    // The current device, a solar 176 (found so as the device view finds it), its settings
    // block and ratio block (KE 0x0102, type 0, TI 15), and its record in the device table with
    // the connection type `tl` and the model `modeloRegistro`. The main window's address field
    // holds the IP address, as the program fills it.
    Simulador& Preparar(int tl = 0, int modeloRegistro = 176, int modelo = 176, bool solar = true) {
        Simulador& sim = SimuladoAtual(kUnidade, 815, modelo, 255, 70, QStringLiteral("Solar"),
                                          [this](const teste::RequisicaoRegistrada& r) {
                                              if (Simulador* s = alvo_.load(); s && aoEscrever_ && r.funcao == 16)
                                                  aoEscrever_(*s, r);
                                          });
        alvo_ = &sim;
        FormMain->EditEndereco->setText(IPAtual);
        sim.DefinirInput(kUnidade, 38102, solar ? 0x0100 : 0x0000);
        LerVarianteSolar();
        sim.LimparRequisicoes();
        sim.DefinirHoldingBytes(kUnidade, 43301, QByteArray("\x01\x0F\x03\x1E", 4) + Floats({12500.0f, 350.0f}));
        QByteArray relacoes = Floats({1.0f, 5.0f});
        relacoes.append(char(0x02)).append(char(0x01)).append(char(0)).append(char(15));
        sim.DefinirHoldingBytes(kUnidade, 40001, relacoes);
        sim.DefinirHoldingBytes(kUnidade, 42901, QByteArray("\x32\x10", 2));
        RegistroDispositivo& r = stDisp[kUnidade];
        r.Usado = 1;
        r.Modelo = modeloRegistro;
        r.TipoLigacao = tl;
        r.TP = 1.0f;
        r.TC = 200.0f;
        return sim;
    }

    // Shows the window (it loads the settings), then clears the log. The tests tick the timer
    // themselves.
    void Mostrar(Simulador& sim) {
        FormSolar->show();
        FormSolar->Timer1->stop();
        sim.LimparRequisicoes();
    }

    // The window's own pauses (the request layer's retry and reconnect pauses are left out).
    void ObservarEventos(Simulador& sim) {
        plataforma::ObservarPausas([this, &sim](int ms) {
            if (ms == 400 || ms == 600 || ms == 1000 || ms == 4000)
                pausas_.append({sim.QuantidadeRequisicoes(), ms});
            // The device applies the ratios while nothing is processed: the window is greyed,
            // the wait cursor on.
            if (ms == 4000)
                ocupadaNaPausa_ = !FormSolar->SpeedButtonAlterar->isEnabled() && dialogos_.CursorEsperaLigado();
        });
    }
    // Requests and pauses merged in order.
    QList<Evento> Eventos(const Simulador& sim) const {
        QList<Evento> e;
        const auto log = sim.Requisicoes();
        int p = 0;
        for (int i = 0; i <= log.size(); ++i) {
            while (p < pausas_.size() && pausas_[p].first == i)
                e.append({0, pausas_[p++].second});
            if (i == log.size())
                break;
            const auto& q = log[i];
            const int base = q.funcao == 3 || q.funcao == 16 ? 40001 : q.funcao == 4 ? 30001 : 1;
            e.append({q.funcao, q.endereco + base});
        }
        return e;
    }
    // The data of the first function-16 write to `registro`.
    static QByteArray Escrito(const Simulador& sim, int registro) {
        for (const auto& q : sim.Requisicoes())
            if (q.funcao == 16 && q.endereco + 40001 == registro)
                return q.bytes.mid(13);
        return {};
    }
    static bool Escreveu(const Simulador& sim) {
        for (const auto& q : sim.Requisicoes())
            if (q.funcao == 5 || q.funcao == 6 || q.funcao == 16)
                return true;
        return false;
    }

    std::atomic<Simulador*> alvo_{nullptr};
    std::function<void(Simulador&, const teste::RequisicaoRegistrada&)> aoEscrever_;
    QList<std::pair<int, int>> pausas_;
    bool ocupadaNaPausa_ = false;
};

TEST_F(JanelaSolar, LeiturasPorTipoDeLigacao) {
    teste::LocaleFixo br(QLocale(QLocale::Portuguese, QLocale::Brazil));
    struct Caso {
        int tl;
        QString descricao, u0;
        bool u3;
    };
    const Caso casos[] = {
        {0, QStringLiteral("U0:"), QStringLiteral("230,000"), false},
        {1, QStringLiteral("U1:"), QStringLiteral("127,000"), true},
        {2, QStringLiteral("U1:"), QStringLiteral("127,000"), false},
    };
    Simulador& sim = Preparar();
    sim.DefinirInputBytes(kUnidade, 30003, Floats({230.0f}));
    sim.DefinirInputBytes(kUnidade, 30011, Floats({127.0f}));
    sim.DefinirInputBytes(kUnidade, 30015, Floats({128.5f}));
    sim.DefinirInputBytes(kUnidade, 39601, Floats({101.25f, 0.0f, 55.5f, 3.125f, 9.0f, 1.0f, 2.0f, 3.5f}));
    sim.DefinirInput(kUnidade, 39703, 0x0900);
    FormSolar->PageControl->setCurrentWidget(FormSolar->TabSheetLeitura);
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.tl);
        stDisp[kUnidade].TipoLigacao = k.tl;
        FormSolar->LeLeiturasSolar();
        EXPECT_EQ(FormSolar->LabelDescU0->text(), k.descricao);
        EXPECT_EQ(FormSolar->EditUFN0->text(), k.u0);
        EXPECT_EQ(FormSolar->LabelUFN0->text(), QStringLiteral("V"));
        EXPECT_EQ(!FormSolar->EditU3->isHidden(), k.u3);
        EXPECT_EQ(!FormSolar->LabelU3->isHidden(), k.u3);
        if (k.u3) {
            EXPECT_EQ(FormSolar->EditU3->text(), QStringLiteral("128,500"));
        }
    }
    EXPECT_EQ(FormSolar->EditConsumo->text(), QStringLiteral("101,250"));
    EXPECT_EQ(FormSolar->EditConsumoRestanteLimiteMensal->text(), QStringLiteral("55,500"));
    EXPECT_EQ(FormSolar->EditConsumoMedioMesAtual->text(), QStringLiteral("3,125"));
    EXPECT_EQ(FormSolar->EditConsumoMedio3Ciclos->text(), QStringLiteral("9,000"));
    EXPECT_EQ(FormSolar->EditCiclo1->text(), QStringLiteral("1,000"));
    EXPECT_EQ(FormSolar->EditCiclo3->text(), QStringLiteral("3,500"));
    EXPECT_EQ(FormSolar->EditTempoFinalizarCicloAtual->text(), QStringLiteral("09"));

    // The mode bit: manual enables both load buttons, automatic greys them.
    for (const bool manual : {true, false}) {
        SCOPED_TRACE(manual);
        sim.DefinirHolding(kUnidade, 43301, manual ? 0x0100 : 0x0000);
        FormSolar->LeLeiturasSolar();
        EXPECT_EQ(FormSolar->RadioButtonManual->isChecked(), manual);
        EXPECT_EQ(FormSolar->RadioButtonAuto->isChecked(), !manual);
        EXPECT_EQ(ModoManualSolar, manual ? 1 : 0);
        EXPECT_EQ(FormSolar->ButtonLigarCarga->isEnabled(), manual);
        EXPECT_EQ(FormSolar->ButtonDesligarCarga->isEnabled(), manual);
    }
    // Every read of the pass goes to the current device's unit.
    for (const auto& q : sim.Requisicoes())
        EXPECT_EQ(q.unidade, kUnidade);
}

// Whatever the last opening showed (a voltage in kV, the third voltage of a two-phase
// connection, the readings tab), the window opens at the size it first had.
TEST_F(JanelaSolar, AbreSempreDoMesmoTamanho) {
    Simulador& sim = Preparar(1);
    sim.DefinirInputBytes(kUnidade, 30011, Floats({13800.0f}));
    sim.DefinirInputBytes(kUnidade, 30015, Floats({13850.0f}));
    FormSolar->show();
    const QSize primeiro = FormSolar->size();
    FormSolar->PageControl->setCurrentWidget(FormSolar->TabSheetLeitura);
    FormSolar->LeLeiturasSolar();
    ASSERT_EQ(FormSolar->LabelUFN0->text(), QStringLiteral("kV"));
    QCoreApplication::processEvents();
    FormSolar->SpeedButtonFecharClick();
    stDisp[kUnidade].TipoLigacao = 0;
    FormSolar->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(FormSolar->size(), primeiro);
    FormSolar->SpeedButtonFecharClick();
}

TEST_F(JanelaSolar, ConfiguracaoAoMostrarELimitesDosCampos) {
    teste::LocaleFixo br(QLocale(QLocale::Portuguese, QLocale::Brazil));
    // The record says TC 200 and type 48; the meter holds TC 5 and type 49: the meter's shown.
    Simulador& sim = Preparar(48);
    sim.DefinirHolding(kUnidade, 40006, 0x310F);
    FormSolar->show();
    EXPECT_TRUE(FormSolar->Timer1->isActive());
    EXPECT_EQ(FormSolar->PageControl->currentWidget(), FormSolar->TabSheetConfig);
    EXPECT_EQ(FormSolar->EditTP->text(), QStringLiteral("1,00"));
    EXPECT_EQ(FormSolar->EditTC->text(), QStringLiteral("5,00"));
    EXPECT_EQ(FormSolar->ComboBoxTL->currentIndex(), 4);
    EXPECT_TRUE(FormSolar->RadioButtonManual->isChecked());
    EXPECT_EQ(FormSolar->CSpinEditIniciodeDiclo->value(), 15);
    EXPECT_EQ(FormSolar->CSpinEdit3->value(), 3);
    EXPECT_EQ(FormSolar->CSpinEditTempoDesligamento->value(), 30);
    EXPECT_EQ(FormSolar->EditLimitePotencia->text(), QStringLiteral("12,50"));
    EXPECT_EQ(FormSolar->EditLimiteEnergia->text(), QStringLiteral("350,00"));
    bool leuConfiguracao = false;
    for (const auto& q : sim.Requisicoes())
        leuConfiguracao |= q.funcao == 3 && q.endereco + 40001 == 43301 && q.quantidade == 6;
    EXPECT_TRUE(leuConfiguracao);

    // The settings tab's ticks read nothing.
    sim.LimparRequisicoes();
    FormSolar->Timer1Timer();
    EXPECT_TRUE(sim.Requisicoes().isEmpty());

    struct Limite {
        QSpinBox* campo;
        int digitado, fica;
    };
    const Limite limites[] = {
        {FormSolar->CSpinEditIniciodeDiclo, 0, 1},   {FormSolar->CSpinEditIniciodeDiclo, 40, 31},
        {FormSolar->CSpinEditTempoDesligamento, -1, 0}, {FormSolar->CSpinEditTempoDesligamento, 300, 240},
        {FormSolar->CSpinEdit3, -5, 0},              {FormSolar->CSpinEdit3, 11, 10},
    };
    for (const Limite& l : limites) {
        l.campo->setValue(l.digitado);
        EXPECT_EQ(l.campo->value(), l.fica) << l.campo->objectName().toStdString() << " " << l.digitado;
    }
    // Closing stops the timer; a reading window that did not step aside for it stays as it is.
    FormPomekLer->hide();
    FormSolar->SpeedButtonFecharClick();
    EXPECT_FALSE(FormSolar->Timer1->isActive());
    EXPECT_FALSE(FormSolar->isVisible());
    EXPECT_FALSE(FormPomekLer->isVisible());
}

TEST_F(JanelaSolar, ZerarComSimENao) {
    Simulador& sim = Preparar();
    Mostrar(sim);
    ObservarEventos(sim);
    dialogos_.EsperarMensagem(plataforma::BotaoNao, QStringLiteral("Deseja zerar os parâmetros do Lumbra Solar?"));
    FormSolar->ZerarClick();
    EXPECT_TRUE(sim.Requisicoes().isEmpty());
    ASSERT_EQ(dialogos_.Mostrados().size(), 1);
    EXPECT_EQ(dialogos_.Mostrados()[0].titulo, QStringLiteral("Atenção"));
    EXPECT_EQ(dialogos_.Mostrados()[0].icone, plataforma::Icone::Pergunta);

    dialogos_.Limpar();
    dialogos_.EsperarMensagem(plataforma::BotaoSim, QStringLiteral("Deseja zerar"));
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Dispositivo zerado!"));
    FormSolar->ZerarClick();
    EXPECT_EQ(Eventos(sim), (QList<Evento>{{16, 43301}, {5, 40}, {0, 1000}, {5, 6}}));
    EXPECT_EQ(Escrito(sim, 43301), QByteArray("\x00\x01\x02\x02\x00\xB0\x1A\x47\x00\x00\xA0\x42", 12));
    ASSERT_EQ(dialogos_.Mostrados().size(), 2);
    EXPECT_EQ(dialogos_.Mostrados()[1].titulo, QStringLiteral("Aviso"));
    EXPECT_EQ(dialogos_.Mostrados()[1].icone, plataforma::Icone::Aviso);
    EXPECT_EQ(dialogos_.Bips(), 1);
    EXPECT_FALSE(dialogos_.CursorEsperaLigado());

    // A refused settings write stops with its message: no coil.
    dialogos_.Limpar();
    sim.LimparRequisicoes();
    sim.DefinirFalhaNoEndereco(Falha::Excecao, 2, -1, 16, 43301);
    dialogos_.EsperarMensagem(plataforma::BotaoSim, QStringLiteral("Deseja zerar"));
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Erro ao configurar Lumbra Solar!"));
    FormSolar->ZerarClick();
    for (const auto& q : sim.Requisicoes())
        EXPECT_NE(q.funcao, 5);
    EXPECT_EQ(dialogos_.Pendentes(), 0);
}

TEST_F(JanelaSolar, PulsosDaCarga) {
    struct Caso {
        void (TFormSolar::*botao)();
        int coil;
    };
    const Caso casos[] = {{&TFormSolar::ButtonLigarCargaClick, 31}, {&TFormSolar::ButtonDesligarCargaClick, 32}};
    Simulador& sim = Preparar();
    Mostrar(sim);
    ObservarEventos(sim);
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.coil);
        sim.LimparRequisicoes();
        pausas_.clear();
        (FormSolar->*k.botao)();
        EXPECT_EQ(Eventos(sim), (QList<Evento>{{5, k.coil}, {0, 600}, {5, k.coil}}));
        const auto log = sim.Requisicoes();
        ASSERT_EQ(log.size(), 2);
        EXPECT_EQ(uint8_t(log[0].bytes[10]), 0xFF);
        EXPECT_EQ(uint8_t(log[1].bytes[10]), 0x00);
        EXPECT_TRUE(dialogos_.Mostrados().isEmpty());
    }
    // A refused on-write: its message, no off-write.
    sim.LimparRequisicoes();
    sim.DefinirFalhaNoEndereco(Falha::Excecao, 4, -1, 5, 31);
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Erro ao Ligar Carga"));
    FormSolar->ButtonLigarCargaClick();
    EXPECT_EQ(sim.Requisicoes().size(), 1);
    EXPECT_FALSE(dialogos_.CursorEsperaLigado());
}

// Programming: the ratios written in two steps and read back, the restart, the settings block,
// the restart again and the message; KE and TI as the device holds them.
TEST_F(JanelaSolar, ProgramacaoCompleta) {
    teste::LocaleFixo br(QLocale(QLocale::Portuguese, QLocale::Brazil));
    Simulador& sim = Preparar();
    Mostrar(sim);
    ObservarEventos(sim);
    FormSolar->EditTP->setText(QStringLiteral("2,5"));
    FormSolar->EditTC->setText(QStringLiteral("100.25"));
    FormSolar->ComboBoxTL->setCurrentIndex(4);
    FormSolar->RadioButtonAuto->setChecked(true);
    FormSolar->CSpinEditIniciodeDiclo->setValue(10);
    FormSolar->CSpinEdit3->setValue(5);
    FormSolar->CSpinEditTempoDesligamento->setValue(60);
    FormSolar->EditLimitePotencia->setText(QStringLiteral("2,5"));
    FormSolar->EditLimiteEnergia->setText(QStringLiteral("100"));
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Dispositivo alterado!"));
    FormSolar->SpeedButtonAlterarClick();
    ASSERT_EQ(dialogos_.Mostrados().size(), 1);
    EXPECT_EQ(dialogos_.Mostrados()[0].titulo, QStringLiteral("Aviso"));
    EXPECT_EQ(Eventos(sim), (QList<Evento>{{16, 40001}, {0, 4000}, {16, 40005}, {0, 400}, {3, 40001}, {5, 6},
                                           {16, 43301}, {5, 6}}));
    QByteArray relacoes = Floats({2.5f, 100.25f});
    relacoes.append(char(0x02)).append(char(0x01)).append(char(49)).append(char(15));
    EXPECT_EQ(Escrito(sim, 40001), relacoes.left(8));
    EXPECT_EQ(Escrito(sim, 40005), relacoes.mid(8));
    EXPECT_EQ(Escrito(sim, 43301), QByteArray("\x00\x0A\x05\x3C", 4) + Floats({2500.0f, 100.0f}));
    EXPECT_EQ(FormSolar->EditTP->text(), QStringLiteral("2,50"));
    EXPECT_EQ(FormSolar->EditTC->text(), QStringLiteral("100,25"));
    EXPECT_FALSE(dialogos_.CursorEsperaLigado());
    EXPECT_TRUE(ocupadaNaPausa_);
    EXPECT_TRUE(FormSolar->SpeedButtonAlterar->isEnabled());
    EXPECT_TRUE(SocketAtivo());
}

// Faults of programming: a field refused before anything is sent, a read-back that differs,
// a refused settings write.
TEST_F(JanelaSolar, ProgramacaoRecusadaOuComFalha) {
    teste::LocaleFixo br(QLocale(QLocale::Portuguese, QLocale::Brazil));
    struct Campo {
        QLineEdit* TFormSolar::*edit;
        QString texto, mensagem;
    };
    const Campo campos[] = {
        {&TFormSolar::EditTP, QStringLiteral("10000"), QStringLiteral("TP inválido!")},
        {&TFormSolar::EditTC, QStringLiteral("-1"), QStringLiteral("TC inválido!")},
        {&TFormSolar::EditTC, QStringLiteral("abc"), QStringLiteral("TC inválido!")},
        // A ratio of 0 is refused like any other invalid one.
        {&TFormSolar::EditTP, QStringLiteral("0"), QStringLiteral("TP inválido!")},
        {&TFormSolar::EditTC, QStringLiteral("0,00"), QStringLiteral("TC inválido!")},
        {&TFormSolar::EditLimitePotencia, QStringLiteral("dez"), QStringLiteral("Limite de potência inválido!")},
        {&TFormSolar::EditLimiteEnergia, QStringLiteral("-3"), QStringLiteral("Limite de consumo inválido!")},
    };
    Simulador& sim = Preparar();
    Mostrar(sim);
    for (const Campo& c : campos) {
        SCOPED_TRACE(c.mensagem.toStdString());
        QLineEdit* edit = FormSolar->*c.edit;
        const QString antes = edit->text();
        edit->setText(c.texto);
        dialogos_.Limpar();
        dialogos_.EsperarMensagem(plataforma::BotaoOk, c.mensagem);
        FormSolar->SpeedButtonAlterarClick();
        EXPECT_EQ(dialogos_.Pendentes(), 0);
        EXPECT_EQ(dialogos_.Bips(), 1);
        ASSERT_EQ(dialogos_.Mostrados().size(), 1);
        EXPECT_EQ(dialogos_.Mostrados()[0].titulo, QStringLiteral("Atenção"));
        EXPECT_EQ(dialogos_.Mostrados()[0].icone, plataforma::Icone::Erro);
        EXPECT_TRUE(sim.Requisicoes().isEmpty());
        edit->setText(antes);
    }
    // A unit id that is not a device's own (0 would reach every device on the line).
    for (const int32_t endereco : {0, -1}) {
        teste::Atual()->Endereco = endereco;
        dialogos_.Limpar();
        dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Endereço inválido!"));
        FormSolar->SpeedButtonAlterarClick();
        EXPECT_EQ(dialogos_.Pendentes(), 0);
        EXPECT_TRUE(sim.Requisicoes().isEmpty());
    }
    teste::Atual()->Endereco = kUnidade;

    // The device keeps another value in 40006: the programming error, nothing more.
    aoEscrever_ = [](Simulador& s, const teste::RequisicaoRegistrada& r) {
        if (r.endereco + 40001 == 40005)
            s.DefinirHolding(kUnidade, 40006, 0x3010);
    };
    dialogos_.Limpar();
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Código -8"));
    FormSolar->SpeedButtonAlterarClick();
    EXPECT_EQ(dialogos_.Pendentes(), 0);
    EXPECT_EQ(dialogos_.Mostrados()[0].titulo, QStringLiteral("Erro"));
    EXPECT_TRUE(Escrito(sim, 43301).isEmpty());
    for (const auto& q : sim.Requisicoes())
        EXPECT_NE(q.funcao, 5);
    aoEscrever_ = {};

    // A refused settings write: its message, no second restart and no success message.
    sim.LimparRequisicoes();
    sim.DefinirFalhaNoEndereco(Falha::Excecao, 2, -1, 16, 43301);
    dialogos_.Limpar();
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Erro ao configurar Lumbra Solar!"));
    FormSolar->SpeedButtonAlterarClick();
    EXPECT_EQ(dialogos_.Pendentes(), 0);
    EXPECT_EQ(dialogos_.Mostrados().size(), 1);
    int coils6 = 0;
    for (const auto& q : sim.Requisicoes())
        coils6 += q.funcao == 5;
    EXPECT_EQ(coils6, 1);
    EXPECT_FALSE(dialogos_.CursorEsperaLigado());
}

// A device record never filled: TP, TC and the type shown, and KE and TI written back, are the
// device's own, never zeros; a ratio block that cannot be read leaves TP and TC empty, and
// "Alterar" then refuses them rather than write anything.
TEST_F(JanelaSolar, RelacoesDoProprioDispositivo) {
    teste::LocaleFixo br(QLocale(QLocale::Portuguese, QLocale::Brazil));
    Simulador& sim = Preparar();
    std::memset(&stDisp[kUnidade], 0, sizeof stDisp[kUnidade]);
    QByteArray relacoes = Floats({1.0f, 100.0f});
    relacoes.append(char(0x02)).append(char(0x01)).append(char(2)).append(char(15));
    sim.DefinirHoldingBytes(kUnidade, 40001, relacoes);
    Mostrar(sim);
    EXPECT_EQ(FormSolar->EditTP->text(), QStringLiteral("1,00"));
    EXPECT_EQ(FormSolar->EditTC->text(), QStringLiteral("100,00"));
    EXPECT_EQ(FormSolar->ComboBoxTL->currentIndex(), 2);
    // Only a solar setting changed: the ratio block goes back as the meter held it.
    FormSolar->CSpinEditIniciodeDiclo->setValue(20);
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Dispositivo alterado!"));
    FormSolar->SpeedButtonAlterarClick();
    EXPECT_EQ(dialogos_.Pendentes(), 0);
    EXPECT_EQ(Escrito(sim, 40001) + Escrito(sim, 40005), relacoes);
    EXPECT_EQ(Escrito(sim, 43301).at(1), char(20));

    // The ratio block refused when the window opens.
    FormSolar->hide();
    sim.DefinirFalhaNoEndereco(Falha::Excecao, 2, -1, 3, 40001);
    Mostrar(sim);
    EXPECT_TRUE(FormSolar->EditTP->text().isEmpty());
    EXPECT_TRUE(FormSolar->EditTC->text().isEmpty());
    dialogos_.Limpar();
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("TP inválido!"));
    FormSolar->SpeedButtonAlterarClick();
    EXPECT_EQ(dialogos_.Pendentes(), 0);
    EXPECT_FALSE(Escreveu(sim));
}

// A TP or TC whose two-decimal text would not give the meter's float back (0.0004 as "0,00",
// 2.345 as "2,35") leaves its field empty, and "Alterar" asks for one to be typed before
// anything is sent, so that no rounded ratio is written back; the value typed then is written,
// the other ratio as the meter holds it. A ratio the field shows goes back as it is.
TEST_F(JanelaSolar, RelacoesQueOCampoNaoMostraPedemUmValor) {
    teste::LocaleFixo br(QLocale(QLocale::Portuguese, QLocale::Brazil));
    struct Caso {
        const char* nome;
        float tp, tc;               // what the meter holds
        QString textoTP, textoTC;   // what the fields show
        QLineEdit* TFormSolar::*campo;   // the field "Alterar" asks for; none: written untouched
        QString pedido;
        float tpFinal, tcFinal;     // the ratios written once "3" was typed in that field
    };
    const Caso casos[] = {
        {"TP 0.0004", 0.0004f, 5.0f, {}, QStringLiteral("5,00"), &TFormSolar::EditTP,
         QString::fromUtf8("O medidor tem um TP que este campo não pode mostrar. Digite o TP desejado."), 3.0f, 5.0f},
        {"TC 2.345", 1.0f, 2.345f, QStringLiteral("1,00"), {}, &TFormSolar::EditTC,
         QString::fromUtf8("O medidor tem um TC que este campo não pode mostrar. Digite o TC desejado."), 1.0f, 3.0f},
        {"TP 200", 200.0f, 5.0f, QStringLiteral("200,00"), QStringLiteral("5,00"), nullptr, {}, 200.0f, 5.0f},
    };
    Simulador& sim = Preparar();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        FormSolar->hide();
        sim.DefinirHoldingBytes(kUnidade, 40001, Floats({c.tp, c.tc}) + QByteArray("\x02\x01\x00\x0F", 4));
        Mostrar(sim);
        EXPECT_EQ(FormSolar->EditTP->text(), c.textoTP);
        EXPECT_EQ(FormSolar->EditTC->text(), c.textoTC);
        dialogos_.Limpar();
        if (c.campo) {
            dialogos_.EsperarMensagem(plataforma::BotaoOk, c.pedido);
            FormSolar->SpeedButtonAlterarClick();
            EXPECT_EQ(dialogos_.Pendentes(), 0) << qPrintable(dialogos_.TextosMensagens().join(QLatin1Char('|')));
            EXPECT_FALSE(Escreveu(sim));
            (FormSolar->*c.campo)->setText(QStringLiteral("3"));
            dialogos_.Limpar();
        }
        dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Dispositivo alterado!"));
        FormSolar->SpeedButtonAlterarClick();
        EXPECT_EQ(dialogos_.Pendentes(), 0) << qPrintable(dialogos_.TextosMensagens().join(QLatin1Char('|')));
        EXPECT_EQ(Escrito(sim, 40001).toHex(), Floats({c.tpFinal, c.tcFinal}).toHex());
    }
}

// The ratio fields over the range they state, both ends included as the meter holds them: the
// float of the text typed is written and the next opening shows that text; below 0,01, above
// 9999,99 or with more decimals than the field shows is refused and nothing is written.
TEST_F(JanelaSolar, RelacoesNosLimitesDaFaixa) {
    teste::LocaleFixo br(QLocale(QLocale::Portuguese, QLocale::Brazil));
    struct Caso {
        QLineEdit* TFormSolar::*campo;
        const char* texto;
        bool aceita;
    };
    const Caso casos[] = {
        {&TFormSolar::EditTC, "9999,99", true}, {&TFormSolar::EditTP, "9999,99", true},
        {&TFormSolar::EditTC, "0,01", true},    {&TFormSolar::EditTP, "0,01", true},
        {&TFormSolar::EditTC, "0,001", false},  {&TFormSolar::EditTP, "2,345", false},
        {&TFormSolar::EditTC, "10000", false},
    };
    Simulador& sim = Preparar();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        FormSolar->hide();
        sim.DefinirHoldingBytes(kUnidade, 40001, Floats({1.0f, 5.0f}) + QByteArray("\x02\x01\x00\x0F", 4));
        Mostrar(sim);
        (FormSolar->*c.campo)->setText(QString::fromLatin1(c.texto));
        const bool tc = c.campo == &TFormSolar::EditTC;
        dialogos_.Limpar();
        dialogos_.EsperarMensagem(plataforma::BotaoOk, c.aceita ? QStringLiteral("Dispositivo alterado!")
                                                                : QString::fromLatin1(tc ? "TC" : "TP") +
                                                                      QStringLiteral(" inválido!"));
        FormSolar->SpeedButtonAlterarClick();
        EXPECT_EQ(dialogos_.Pendentes(), 0) << qPrintable(dialogos_.TextosMensagens().join(QLatin1Char('|')));
        if (!c.aceita) {
            EXPECT_FALSE(Escreveu(sim));
            continue;
        }
        const float valor = static_cast<float>(QLocale().toDouble(QString::fromLatin1(c.texto)));
        EXPECT_EQ(Escrito(sim, 40001).toHex(), Floats({tc ? 1.0f : valor, tc ? valor : 5.0f}).toHex());
        FormSolar->hide();
        Mostrar(sim);
        EXPECT_EQ((FormSolar->*c.campo)->text().toStdString(), c.texto);
    }
}

// A current device that is not the solar variant (a 176 that says so, another model) gets no
// solar settings, ratios, reset or load pulse: the window says why and writes nothing.
TEST_F(JanelaSolar, DispositivoQueNaoESolarNaoEProgramado) {
    teste::LocaleFixo br(QLocale(QLocale::Portuguese, QLocale::Brazil));
    struct Caso {
        int modelo;
        bool solar;
    };
    for (const Caso c : {Caso{176, false}, Caso{148, false}, Caso{148, true}}) {
        SCOPED_TRACE(c.modelo);
        simuladores_.clear();
        Conexao().ClientSocket->abort();
        Simulador& sim = Preparar(0, c.modelo, c.modelo, c.solar);
        Mostrar(sim);
        const auto comandos = {&TFormSolar::SpeedButtonAlterarClick, &TFormSolar::ZerarClick,
                               &TFormSolar::ButtonLigarCargaClick, &TFormSolar::ButtonDesligarCargaClick};
        for (auto comando : comandos) {
            dialogos_.Limpar();
            dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("não é um Lumbra Solar"));
            (FormSolar->*comando)();
            EXPECT_EQ(dialogos_.Pendentes(), 0);
            ASSERT_EQ(dialogos_.Mostrados().size(), 1);
            EXPECT_EQ(dialogos_.Mostrados()[0].titulo, QStringLiteral("Atenção"));
        }
        EXPECT_FALSE(Escreveu(sim));
    }
    // The solar variant read from another device does not count for the current one.
    simuladores_.clear();
    Conexao().ClientSocket->abort();
    Simulador& sim = Preparar();
    teste::Atual()->Endereco = 2;
    sim.AdicionarUnidade(2, 816);
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("não é um Lumbra Solar"));
    FormSolar->ButtonLigarCargaClick();
    EXPECT_EQ(dialogos_.Pendentes(), 0);
    EXPECT_FALSE(Escreveu(sim));
    teste::Atual()->Endereco = kUnidade;
}

TEST_F(JanelaSolar, AcessoRestritoSoLeituras) {
    Simulador& sim = Preparar();
    sim.DefinirHolding(kUnidade, 43301, 0x0100);
    AcessoRestrito = 1;
    Mostrar(sim);
    FormSolar->PageControl->setCurrentWidget(FormSolar->TabSheetLeitura);
    FormSolar->LeLeiturasSolar();
    EXPECT_TRUE(FormSolar->RadioButtonManual->isChecked());
    for (QWidget* w : {static_cast<QWidget*>(FormSolar->SpeedButtonAlterar), static_cast<QWidget*>(FormSolar->Zerar),
                       static_cast<QWidget*>(FormSolar->ButtonLigarCarga),
                       static_cast<QWidget*>(FormSolar->ButtonDesligarCarga)})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    sim.LimparRequisicoes();
    FormSolar->SpeedButtonAlterarClick();
    FormSolar->ZerarClick();
    FormSolar->ButtonLigarCargaClick();
    FormSolar->ButtonDesligarCargaClick();
    FormSolar->ProgramaSolar();
    FormSolar->ZeraParametrosSolar();
    EXPECT_TRUE(sim.Requisicoes().isEmpty());
    EXPECT_TRUE(dialogos_.Mostrados().isEmpty());
}

// A click while another window's request waits runs once that request has returned; a tick
// in that time reads nothing.
TEST_F(JanelaSolar, ComandoDuranteUmaRequisicao) {
    Simulador& sim = Preparar();
    sim.DefinirHolding(kUnidade, 43301, 0x0100);
    Mostrar(sim);
    FormSolar->PageControl->setCurrentWidget(FormSolar->TabSheetLeitura);
    sim.DefinirFalhaNoEndereco(Falha::Reter, 0, 1, 3, 40007);
    QTimer::singleShot(0, [&] {
        FormSolar->Timer1Timer();
        FormSolar->ButtonLigarCargaClick();
        sim.LiberarRetida();
    });
    uint8_t b[16] = {};
    EXPECT_EQ(LerHoldingRegisters(kUnidade, 40007, 1, b, sizeof b), 1);
    // The read (and its retries, should a loaded machine time one out) first, then the pulse.
    const auto log = sim.Requisicoes();
    ASSERT_GE(log.size(), 3);
    for (qsizetype i = 0; i < log.size() - 2; ++i) {
        EXPECT_EQ(log[i].funcao, 3);
    }
    EXPECT_EQ(log[log.size() - 2].funcao, 5);
    EXPECT_EQ(log[log.size() - 2].endereco + 1, 31);
    EXPECT_EQ(log.last().funcao, 5);
    EXPECT_EQ(log.last().endereco + 1, 31);
    EXPECT_TRUE(dialogos_.Mostrados().isEmpty());
}

TEST_F(JanelaSolar, JanelaLegivel) {
    teste::LocaleFixo br(QLocale(QLocale::Portuguese, QLocale::Brazil));
    Simulador& sim = Preparar(1);
    FormSolar->show();
    FormSolar->Timer1->stop();
    FormSolar->PageControl->setCurrentWidget(FormSolar->TabSheetLeitura);
    FormSolar->LeLeiturasSolar();
    (void)sim;
    EXPECT_EQ(FormSolar->windowTitle(), QStringLiteral("Solar"));
    // Every caption fits its control.
    for (QLabel* l : FormSolar->findChildren<QLabel*>()) {
        if (l->isVisibleTo(FormSolar)) {
            EXPECT_GE(l->width(), l->sizeHint().width()) << l->text().toStdString();
        }
    }
    if (const QByteArray destino = qgetenv("XEL_IMAGEM_SOLAR"); !destino.isEmpty()) {
        FormSolar->grab().save(QString::fromLocal8Bit(destino + "-leitura.png"));
        FormSolar->PageControl->setCurrentWidget(FormSolar->TabSheetConfig);
        FormSolar->grab().save(QString::fromLocal8Bit(destino + "-config.png"));
    }
}

} // namespace
