// The about window.
#include "core/Sobre.h"
#include "support/AmbienteTeste.h"

#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// Adds nothing to the base fixture; it only gives these tests their own suite name.
class Sobre : public teste::TesteAmbiente {};

TEST_F(Sobre, TextosGeometriaEImagens) {
    TFormSobre janela;
    EXPECT_EQ(janela.windowTitle(), QStringLiteral("Sobre"));
    EXPECT_EQ(janela.LabelVersao->text(), QStringLiteral("Xelorread TCP/IP Versão 1.99"));
    EXPECT_EQ(janela.LabelVersao->parentWidget(), janela.Panel2);
    EXPECT_EQ(janela.Image1->parentWidget(), janela.Panel2);
    EXPECT_EQ(janela.BitBtn1->text(), QStringLiteral("&OK"));
    EXPECT_EQ(janela.BitBtn1->y(), 175);
    EXPECT_EQ(janela.height(), 235);
    EXPECT_EQ(janela.LabelVisite->text(), QStringLiteral("Visite"));
    EXPECT_EQ(janela.LabelSuporte->text(), QStringLiteral("Suporte"));
    // The window has not been shown yet, so isVisible() would be false for every child. isHidden()
    // is true only for those hidden explicitly, which is what separates these labels from Bevel1.
    for (QLabel* oculto : {janela.LabelVisite, janela.LabelSite, janela.LabelSuporte, janela.LabelEmail})
        EXPECT_TRUE(oculto->isHidden()) << oculto->objectName().toStdString();
    EXPECT_FALSE(janela.Bevel1->isHidden());
    // Both pictures were found under "res" in the current directory.
    EXPECT_FALSE(janela.ImageLogo->pixmap().isNull());
    EXPECT_FALSE(janela.Image1->pixmap().isNull());

    // Queued before the modal call below, which blocks until the OK click ends it with Accepted.
    dialogos_.EsperarModal([&](QDialog*) {
        janela.BitBtn1->click();
        return janela.result();
    });
    EXPECT_EQ(plataforma::MostrarModal(&janela), QDialog::Accepted);
}

// The folder has to go before the window is constructed, because the pictures are checked without
// ever showing it. The version text must not depend on them.
TEST_F(Sobre, SemImagensAbreEmBrancoSemMensagem) {
    // The main window's start-up reports these files; this window only leaves them blank.
    QDir(Caminho(QStringLiteral("res"))).removeRecursively();
    TFormSobre janela;
    EXPECT_TRUE(janela.ImageLogo->pixmap().isNull());
    EXPECT_TRUE(janela.Image1->pixmap().isNull());
    EXPECT_EQ(janela.LabelVersao->text(), QStringLiteral("Xelorread TCP/IP Versão 1.99"));
}

} // namespace
