// The tests' hooks (support/Espera.h) never outlive what they look at: one set on a simulator
// ends with that simulator, and every hook still pending ends with the test.
#include "support/Espera.h"
#include "support/Simulador.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

using teste::EsperarAte;
using teste::Quando;

// Lets hooks set after this call look `vezes` times: any hook still set would have looked by
// then too, as they look at the same beat.
void DeixarOlhar(int vezes) {
    int olhadas = 0;
    Quando([&olhadas, vezes] { return ++olhadas >= vezes; }, [] {});
    ASSERT_TRUE(EsperarAte([&] { return olhadas >= vezes; }));
}

TEST(Ganchos, TerminamComOSimuladorEComOTeste) {
    auto sim = std::make_unique<teste::Simulador>();
    ASSERT_TRUE(sim->Iniciar());
    teste::Simulador* visto = sim.get();
    int olhadas = 0;
    bool rodou = false;
    Quando(
        [&olhadas, visto] {
            ++olhadas;
            return visto->QuantidadeRequisicoes() > 0;
        },
        [&rodou] { rodou = true; }, visto);
    ASSERT_TRUE(EsperarAte([&] { return olhadas > 0; }));
    sim.reset();
    const int antes = olhadas;
    ASSERT_NO_FATAL_FAILURE(DeixarOlhar(5));
    EXPECT_EQ(olhadas, antes);
    EXPECT_FALSE(rodou);

    // Without an owner: the end of the test ends it (the test executable's listener calls this).
    int outras = 0;
    Quando([&outras] { return ++outras < 0; }, [] {});
    ASSERT_TRUE(EsperarAte([&] { return outras > 0; }));
    teste::EncerrarGanchos();
    const int depois = outras;
    ASSERT_NO_FATAL_FAILURE(DeixarOlhar(5));
    EXPECT_EQ(outras, depois);
}

} // namespace
