#include "core/Inicio.h"
#include "core/Main.h"

#include <gtest/gtest.h>

TEST(Inicio, CriaAJanelaPrincipal) {
    CriarInstancias();
    ASSERT_NE(FormMain, nullptr);
    FormMain->show();
    EXPECT_TRUE(FormMain->isVisible());
    bool encerrou = false;
    DefinirGanchoEncerramento([&] { encerrou = true; });
    EncerrarPrograma();
    EXPECT_TRUE(encerrou);
    DefinirGanchoEncerramento({});
    DestruirInstancias();
    EXPECT_EQ(FormMain, nullptr);
}
