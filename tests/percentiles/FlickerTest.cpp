// The live flicker window end to end against the device simulator on loopback: heads and the
// values read per connection type, the float byte-order register, the timer and the rule of
// one tick at a time.
#include "support/DispositivoTeste.h"
#include "support/Espera.h"
#include "support/JanelaPrincipalTeste.h"

#include "percentiles/ApoioPercentilTeste.h"

#include "core/DispositivoAtual.h"
#include "core/Geral.h"
#include "core/Requisicoes.h"
#include "percentiles/Formflicker.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <algorithm>
#include <cstring>

namespace {

using teste::Falha;
using teste::RequisicaoRegistrada;
using teste::Simulador;

constexpr uint8_t kUnidade = 3;
constexpr int kSerie = 4410;

QByteArray Float(float v) { return teste::BytesFloat(v); }

class Flicker : public teste::JanelaPrincipalTeste {
protected:
    void SetUp() override {
        JanelaPrincipalTeste::SetUp();
        Form_Flicker = new TForm_Flicker();
    }
    void TearDown() override {
        Form_Flicker->TimerFlicker->stop();
        Form_Flicker->hide();
        delete Form_Flicker;
        Form_Flicker = nullptr;
        JanelaPrincipalTeste::TearDown();
    }

    // A model-161 device whose six values are 1.5, 2.5, ... (sent as received: order 0x32 0x10).
    Simulador& Preparar(int modelo = 161) {
        Simulador& sim = Dispositivo(4, kUnidade, kSerie, modelo, 2, 10);
        teste::Atual()->Modelo = modelo;
        teste::Atual()->IP = sim.Endereco();
        teste::Atual()->Endereco = kUnidade;
        teste::Atual()->EnderecoCadastro = 9;   // the window addresses the current unit, never the register's
        sim.DefinirHolding(kUnidade, RegistroOrdem(modelo), 0x3210);
        Valores(sim, 0.0f);
        return sim;
    }
    static int RegistroOrdem(int modelo) { return modelo == 160 || modelo == 161 ? 42901 : 40301; }
    static void Valores(Simulador& sim, float base) {
        for (int i = 0; i < 6; ++i)
            sim.DefinirInputBytes(kUnidade, 30083 + 2 * i, Float(base + 1.5f + float(i)));
    }
    QLineEdit* Edit(int i) const {
        QLineEdit* const e[6] = {Form_Flicker->EditPST1, Form_Flicker->EditPST2, Form_Flicker->EditPST3,
                                 Form_Flicker->EditPLT1, Form_Flicker->EditPLT2, Form_Flicker->EditPLT3};
        return e[i];
    }
    QStringList Textos() const {
        QStringList l;
        for (int i = 0; i < 6; ++i)
            l << Edit(i)->text();
        return l;
    }
    QStringList Cabecalhos() const {
        return {Form_Flicker->LabelV1->text(), Form_Flicker->LabelV2->text(), Form_Flicker->LabelV3->text()};
    }
    static QList<int> EnderecosInput(const QList<RequisicaoRegistrada>& rs) {
        QList<int> l;
        for (const auto& r : rs)
            if (r.funcao == 4)
                l << r.endereco;
        return l;
    }
    static bool EsperarAte(const std::function<bool()>& condicao, int ms = 10000) {
        return teste::EsperarAte(condicao, ms);
    }
};

TEST_F(Flicker, CabecalhosEValoresLidosPorTipoDeLigacao) {
    Simulador& sim = Preparar();
    struct Caso {
        int tipo;
        QStringList cabecalhos;
        QList<int> lidos;   // protocol addresses of the value reads
    };
    const QStringList tres{QStringLiteral("V1"), QStringLiteral("V2"), QStringLiteral("V3")};
    const QStringList delta{QStringLiteral("V12"), QStringLiteral("V23"), QStringLiteral("V31")};
    const QList<int> todos{82, 84, 86, 88, 90, 92};
    const Caso casos[] = {
        {2, {QStringLiteral("V1"), QString(), QString()}, {82, 88}},
        {48, delta, todos},
        {3, delta, todos},   // a type outside the table keeps the heads of the last showing
        {1, {QStringLiteral("V1"), QString(), QStringLiteral("V3")}, {82, 86, 88, 92}},
        {0, tres, todos},
        {49, delta, todos},
    };
    float base = 0.0f;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tipo);
        teste::Atual()->TipoLigacao = c.tipo;
        base += 10.0f;
        Valores(sim, base);
        const QStringList antes = Textos();
        Form_Flicker->show();
        EXPECT_EQ(Cabecalhos(), c.cabecalhos);
        EXPECT_TRUE(Form_Flicker->TimerFlicker->isActive());
        Form_Flicker->TimerFlicker->stop();
        sim.LimparRequisicoes();
        Form_Flicker->TimerFlickerTimer();
        EXPECT_EQ(EnderecosInput(sim.Requisicoes()), c.lidos);
        for (int i = 0; i < 6; ++i) {
            const bool lido = c.lidos.contains(82 + 2 * i);
            // A column that is not read keeps its old text.
            EXPECT_EQ(Edit(i)->text(), lido ? TextoDecimal(base + 1.5 + i, 3) : antes[i]) << i;
        }
        Form_Flicker->hide();
    }
    EXPECT_FALSE(Edit(0)->isEnabled());   // only the timer writes them
}

TEST_F(Flicker, RegistroDeOrdemDosFloats) {
    struct Caso {
        const char* nome;
        int modelo;
        int ordem;              // register value; -1: the read fails
        QByteArray pst1;        // the bytes the device sends for 30083
        int semReordenar;
        int ordem0, ordem1;
        QString texto;          // EditPST1 afterwards ("" = not checked)
    };
    const QByteArray direto("\x00\x00\x40\x3F", 4);   // 0.75, least significant byte first
    const QByteArray invertido("\x3F\x40\x00\x00", 4);
    const Caso casos[] = {
        {"sem reordenar", 161, 0x3210, direto, 85, 0x32, 0x10, QStringLiteral("0,750")},
        {"ordem 0123", 161, 0x0123, invertido, 0, 0x01, 0x23, QStringLiteral("0,750")},
        {"par trocado", 160, 0x1032, invertido, 0, 0x10, 0x32, QStringLiteral("2,984")},   // 00 00 3F 40
        {"outro modelo em 40301", 152, 0x3210, direto, 85, 0x32, 0x10, QStringLiteral("0,750")},
        {"leitura falha", 161, -1, direto, 0, 0, 0, QString()},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        simuladores_.clear();
        Conexao().ClientSocket->abort();
        Simulador& sim = Preparar(c.modelo);
        teste::Atual()->TipoLigacao = 0;
        if (c.ordem < 0)
            sim.DefinirFalhaNoEndereco(Falha::Excecao, 2, -1, 3, RegistroOrdem(c.modelo));
        else
            sim.DefinirHolding(kUnidade, RegistroOrdem(c.modelo), uint16_t(c.ordem));
        sim.DefinirInputBytes(kUnidade, 30083, c.pst1);
        SemReordenar = 85 - c.semReordenar;
        OrdemFloat[0] = OrdemFloat[1] = 7;
        Form_Flicker->EditPST1->setText(QStringLiteral("antes"));
        Form_Flicker->show();
        Form_Flicker->TimerFlicker->stop();
        Form_Flicker->TimerFlickerTimer();
        Form_Flicker->hide();
        EXPECT_EQ(SemReordenar, c.semReordenar);
        EXPECT_EQ(OrdemFloat[0], c.ordem0);
        EXPECT_EQ(OrdemFloat[1], c.ordem1);
        ASSERT_FALSE(sim.Requisicoes().isEmpty());
        EXPECT_EQ(sim.Requisicoes()[0].funcao, 3);
        EXPECT_EQ(sim.Requisicoes()[0].endereco, RegistroOrdem(c.modelo) - 40001);
        if (!c.texto.isEmpty()) {
            EXPECT_EQ(Form_Flicker->EditPST1->text(), c.texto);
        }
        sim.LimparFalha();
    }
}

TEST_F(Flicker, LeituraQueFalhaOuValorNaoFinitoMantemOTexto) {
    Simulador& sim = Preparar();
    teste::Atual()->TipoLigacao = 0;
    Form_Flicker->show();
    Form_Flicker->TimerFlicker->stop();
    Form_Flicker->TimerFlickerTimer();
    ASSERT_EQ(Textos(), (QStringList{"1,500", "2,500", "3,500", "4,500", "5,500", "6,500"}));

    Valores(sim, 10.0f);
    sim.DefinirFalhaNoEndereco(Falha::Excecao, 2, -1, 4, 30085);                       // PST2 refused
    sim.DefinirInputBytes(kUnidade, 30091, QByteArray("\x00\x00\x80\x7F", 4));   // PLT2 +infinity
    sim.DefinirInputBytes(kUnidade, 30093, QByteArray("\x00\x00\xC0\x7F", 4));   // PLT3 NaN
    Form_Flicker->TimerFlickerTimer();
    EXPECT_EQ(Textos(), (QStringList{"11,500", "2,500", "13,500", "14,500", "5,500", "6,500"}));
    EXPECT_TRUE(dialogos_.Mostrados().isEmpty());   // nothing is reported

    EXPECT_TRUE(Form_Flicker->isVisible());
    sim.LimparFalha();

    // Nothing is cleared between showings, nor by a change of device.
    Form_Flicker->hide();
    teste::Atual()->TipoLigacao = 2;
    Form_Flicker->show();
    EXPECT_EQ(Textos()[1], QStringLiteral("2,500"));
}

// Each tick of a timer as it began: its timer event, seen before the timer runs anything.
struct MarcasDoTimer : QObject {
    explicit MarcasDoTimer(QTimer* timer) : timer_(timer) {
        relogio_.start();
        timer->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* evento) override {
        if (evento->type() == QEvent::Timer) {
            inicios << relogio_.elapsed();
            intervalos << timer_->interval();
        }
        return false;
    }
    QList<qint64> inicios;   // ms since the marks began
    QList<int> intervalos;   // the interval the timer had when it fired

private:
    QTimer* timer_;
    QElapsedTimer relogio_;
};

TEST_F(Flicker, TimerPrimeiroTiqueLogoDepoisACadaSegundoEParaAoFechar) {
    Simulador& sim = Preparar();
    teste::Atual()->TipoLigacao = 2;
    int tiques = 0;
    Valores(sim, 20.0f);
    dialogos_.EsperarModal([&](QDialog* janela) {
        EXPECT_EQ(janela, Form_Flicker);
        QTimer* timer = Form_Flicker->TimerFlicker;
        EXPECT_TRUE(timer->isActive());
        EXPECT_EQ(timer->interval(), 1);
        // The first tick comes at once (from the 1 ms arming, however late a loaded machine
        // delivers it) and sets the 1000 ms interval; each reads three registers. When each
        // tick began is taken from the timer's own event, before anything it runs.
        MarcasDoTimer marcas(timer);
        EXPECT_TRUE(EsperarAte([&] { return sim.QuantidadeRequisicoes() >= 1; }));
        EXPECT_GE(marcas.inicios.size(), 1);
        EXPECT_EQ(marcas.intervalos.value(0), 1);
        const qint64 primeiro = marcas.inicios.value(0, 1000000);
        EXPECT_TRUE(EsperarAte([&] { return sim.QuantidadeRequisicoes() >= 3 && !Form_Flicker->Ocupada(); }));
        EXPECT_EQ(Form_Flicker->EditPST1->text(), QStringLiteral("21,500"));
        EXPECT_EQ(timer->interval(), 1000);
        tiques = 1;
        // The next one a second after the first began.
        EXPECT_TRUE(EsperarAte([&] { return sim.QuantidadeRequisicoes() >= 4; }));
        EXPECT_GE(marcas.inicios.size(), 2);
        EXPECT_EQ(marcas.intervalos.value(1), 1000);
        EXPECT_GE(marcas.inicios.value(1) - primeiro, 850);
        EXPECT_TRUE(EsperarAte([&] { return sim.QuantidadeRequisicoes() >= 6; }));
        EXPECT_TRUE(EsperarAte([&] { return !Form_Flicker->Ocupada(); }));
        tiques = 2;
        // The close box switches the timer off.
        Form_Flicker->close();
        EXPECT_FALSE(timer->isActive());
        return int(QDialog::Rejected);
    });
    FormMain->MenuFlickerClick();
    EXPECT_EQ(tiques, 2);
    EXPECT_FALSE(Form_Flicker->isVisible());

    // A tick that finds the window hidden stops the timer and reads nothing.
    Form_Flicker->TimerFlicker->start();
    sim.LimparRequisicoes();
    Form_Flicker->TimerFlickerTimer();
    EXPECT_FALSE(Form_Flicker->TimerFlicker->isActive());
    EXPECT_EQ(sim.QuantidadeRequisicoes(), 0);
}

TEST_F(Flicker, UmTiquePorVez) {
    Simulador& sim = Preparar();
    teste::Atual()->TipoLigacao = 0;
    Form_Flicker->show();
    Form_Flicker->TimerFlicker->stop();
    int conferidos = 0;
    // The first value read is held: ticks that come meanwhile, from the timer or called
    // directly, send nothing.
    sim.DefinirFalhaNoEndereco(Falha::Reter, 0, 1, 4, 30083);
    teste::QuandoRetida(sim, [&] {
        EXPECT_TRUE(Form_Flicker->Ocupada());
        const int antes = sim.QuantidadeRequisicoes();
        MarcasDoTimer marcas(Form_Flicker->TimerFlicker);
        Form_Flicker->TimerFlicker->start(1);
        EXPECT_TRUE(EsperarAte([&] { return !marcas.inicios.isEmpty(); }));
        Form_Flicker->TimerFlickerTimer();
        EXPECT_EQ(sim.QuantidadeRequisicoes(), antes);
        Form_Flicker->TimerFlicker->stop();
        ++conferidos;
        sim.LiberarRetida();
    });
    Form_Flicker->TimerFlickerTimer();
    EXPECT_EQ(conferidos, 1);
    EXPECT_FALSE(Form_Flicker->Ocupada());
    EXPECT_EQ(Textos(), (QStringList{"1,500", "2,500", "3,500", "4,500", "5,500", "6,500"}));
    // One tick's reads (a held reply that timed out on a loaded machine is asked for again).
    QList<int> lidos = EnderecosInput(sim.Requisicoes());
    lidos.erase(std::unique(lidos.begin(), lidos.end()), lidos.end());
    EXPECT_EQ(lidos, (QList<int>{82, 84, 86, 88, 90, 92}));
}

} // namespace
