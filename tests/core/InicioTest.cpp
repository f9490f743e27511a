#include "core/Inicio.h"
#include "core/Main.h"
#include "support/AmbienteTeste.h"

#include <QDir>

class Inicio : public teste::TesteAmbiente {};

TEST_F(Inicio, CriaAJanelaPrincipalEObservaOEncerramento) {
    // Without the "res" folder the missing images are reported once and the start goes on.
    QDir(Caminho(QStringLiteral("res"))).removeRecursively();
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("res/ulvar1.bmp"));
    CriarInstancias();
    ASSERT_NE(FormMain, nullptr);
    EXPECT_EQ(FormMain->windowTitle(), QStringLiteral("Xelorread TCP/IP v1.99 "));
    bool encerrou = false;
    DefinirGanchoEncerramento([&] { encerrou = true; });
    EncerrarPrograma();
    EXPECT_TRUE(encerrou);
    DefinirGanchoEncerramento({});
    DestruirInstancias();
    EXPECT_EQ(FormMain, nullptr);
}
