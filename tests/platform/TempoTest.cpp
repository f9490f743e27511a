#include "platform/Estado.h"
#include "platform/Tempo.h"
#include "platform/TimeoutQuadro.h"
#include "support/AmbienteTeste.h"

#include <QElapsedTimer>
#include <QTimer>

using namespace plataforma;

class TempoTest : public teste::TesteAmbiente {};

TEST_F(TempoTest, PausaNaEscalaZeroVoltaNaHora) {
    // Either pause taken would cost a minute, which no loaded machine adds to two calls.
    constexpr int kMinuto = 60000;
    QElapsedTimer relogio;
    relogio.start();
    Esperar(kMinuto);
    EsperarProcessando(kMinuto);
    EXPECT_LT(relogio.elapsed(), kMinuto);
    EXPECT_EQ(PausaEfetiva(1000), 0);

    // A scale above 0 really pauses, scaled.
    DefinirEscalaPausa(0.01);
    EXPECT_EQ(PausaEfetiva(1000), 10);
    relogio.restart();
    Esperar(1000);
    EXPECT_GE(relogio.elapsed(), 9);
}

TEST_F(TempoTest, TimeoutEntrePisoENominal) {
    const struct {
        double escala;
        int piso;
        int nominal;
        int efetivo;
    } casos[] = {
        {0.0, 200, 1000, 200},    // scaled to nothing: the floor
        {0.0, 200, 5000, 200},
        {0.1, 200, 5000, 500},    // scaled above the floor
        {0.1, 200, 1300, 200},    // scaled below the floor: the floor
        {1.0, 200, 1300, 1300},
        {3.0, 200, 1000, 1000},   // never above the nominal value
        {0.0, 200, 150, 150},     // a floor above the nominal value gives the nominal value
        {0.0, 200, 0, 0},
    };
    for (const auto& c : casos) {
        DefinirEscalaTimeout(c.escala);
        DefinirPisoTimeout(c.piso);
        EXPECT_EQ(TimeoutEfetivo(c.nominal), c.efetivo)
            << "escala " << c.escala << " piso " << c.piso << " nominal " << c.nominal;
    }
}

TEST_F(TempoTest, TimeoutCurtoSoParaOsQuadrosEscolhidos) {
    DefinirEscalaTimeout(1.0);
    DefinirPisoTimeout(200);
    const QByteArray silencioso("\x05", 1);
    const QByteArray atendido("\x03", 1);
    EncurtarTimeoutDe([](const QByteArray& q) { return q.startsWith('\x05'); }, 50);
    EXPECT_EQ(TimeoutDoQuadro(silencioso, 1300), 50);
    EXPECT_EQ(TimeoutDoQuadro(silencioso, 20), 20);     // never longer than the nominal one
    EXPECT_EQ(TimeoutDoQuadro(silencioso, 0), 0);
    EXPECT_EQ(TimeoutDoQuadro(atendido, 1300), 1300);   // the others keep theirs
    DefinirEscalaTimeout(0.0);
    EXPECT_EQ(TimeoutDoQuadro(atendido, 1300), 200);    // scaled as any other
    // Without a choice, or after the program-wide reset, every frame is scaled alike.
    EncurtarTimeoutDe(nullptr, 50);
    EXPECT_EQ(TimeoutDoQuadro(silencioso, 1300), 200);
    EncurtarTimeoutDe([](const QByteArray&) { return true; }, 50);
    ResetarEstado();
    EXPECT_EQ(TimeoutDoQuadro(silencioso, 1300), TimeoutEfetivo(1300));
}

TEST_F(TempoTest, EsperarProcessandoAtendeEventos) {
    // At scale 0 the pending events still run once.
    bool executou = false;
    QTimer::singleShot(0, [&] { executou = true; });
    EsperarProcessando(1000);
    EXPECT_TRUE(executou);

    // With a real pause, events that arrive during it run too, and the pause ends on time.
    DefinirEscalaPausa(0.05);
    int disparos = 0;
    QTimer timer;
    timer.setInterval(5);
    QObject::connect(&timer, &QTimer::timeout, [&] { ++disparos; });
    timer.start();
    QElapsedTimer relogio;
    relogio.start();
    EsperarProcessando(1000);   // 50 ms
    timer.stop();
    EXPECT_GE(relogio.elapsed(), 45);
    EXPECT_GE(disparos, 1);
}
