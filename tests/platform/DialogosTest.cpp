#include "platform/Dialogos.h"
#include "platform/FiltroDialogo.h"
#include "support/AmbienteTeste.h"

#include <gtest/gtest-spi.h>

#include <QAbstractButton>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLibraryInfo>
#include <QPrintDialog>
#include <QPrinter>

using namespace plataforma;

class Dialogos : public teste::TesteAmbiente {};

TEST_F(Dialogos, RoteiroRespondeEmOrdemERegistra) {
    dialogos_.EsperarMensagem(BotaoSim, QStringLiteral("apagar"))
        .EsperarArquivo(QStringLiteral("/tmp/x.txt"))
        .EsperarTexto(QStringLiteral("abc"));
    EXPECT_EQ(Mensagem(nullptr, QStringLiteral("Atenção"), QStringLiteral("Deseja apagar?"), Icone::Pergunta,
                       BotaoSim | BotaoNao),
              BotaoSim);
    // Qualified because the fixture class has the same name and would hide the one in plataforma.
    EXPECT_EQ(plataforma::Dialogos().SalvarArquivo(nullptr, QStringLiteral("Salvar"), {}, QStringLiteral("*.txt")),
              QStringLiteral("/tmp/x.txt"));
    QString valor;
    EXPECT_TRUE(plataforma::Dialogos().PerguntarTexto(nullptr, QStringLiteral("T"), QStringLiteral("R"), valor));
    EXPECT_EQ(valor, QStringLiteral("abc"));
    Bip();
    // Message, file and text requests are recorded; the beep has its own counter.
    ASSERT_EQ(dialogos_.Mostrados().size(), 3);
    EXPECT_EQ(dialogos_.Mostrados()[0].titulo, QStringLiteral("Atenção"));
    EXPECT_EQ(dialogos_.Mostrados()[0].icone, Icone::Pergunta);
    EXPECT_EQ(dialogos_.Bips(), 1);
}

TEST_F(Dialogos, DialogoInesperadoFalhaSemBloquear) {
    int resposta = 0;
    // The macro passes only if the statement raises exactly one non-fatal failure containing the
    // given text, so the expected failure does not fail this test.
    EXPECT_NONFATAL_FAILURE(
        resposta = Mensagem(nullptr, QStringLiteral("Aviso"), QStringLiteral("x"), Icone::Aviso,
                            BotaoOk | BotaoCancelar),
        "Diálogo inesperado");
    EXPECT_EQ(resposta, BotaoCancelar);
    QDialog janela;
    janela.setObjectName(QStringLiteral("FormX"));
    int r = 1;
    EXPECT_NONFATAL_FAILURE(r = MostrarModal(&janela), "FormX");
    // Refused, so that a loop showing it again ends instead of showing it forever.
    EXPECT_EQ(r, kModalRecusado);
}

TEST_F(Dialogos, ModalExecutaAcaoComAJanelaVisivel) {
    QDialog janela;
    bool visivel = false;
    // The action runs while the window is shown, and what it returns becomes the result of
    // MostrarModal, which hides the window again before returning.
    dialogos_.EsperarModal([&](QDialog* d) {
        visivel = d->isVisible();
        return int(QDialog::Accepted);
    });
    EXPECT_EQ(MostrarModal(&janela), QDialog::Accepted);
    EXPECT_TRUE(visivel);
    EXPECT_FALSE(janela.isVisible());
}

// Qt's own dialogs speak the program's language once its translations are loaded, and only
// then: the print dialog's buttons with and without them.
TEST(TraducoesQt, DialogoDeImpressaoEmPortugues) {
    // Builds a new dialog on each call, since its texts are set when it is created. Sorting makes
    // the result independent of the button order, which varies by platform style, and the & that
    // marks shortcut keys is removed.
    const auto Botoes = [] {
        QPrinter impressora;
        QPrintDialog dialogo(&impressora);
        QStringList textos;
        if (auto* caixa = dialogo.findChild<QDialogButtonBox*>())
            for (QAbstractButton* b : caixa->buttons())
                textos << b->text().remove(QLatin1Char('&'));
        textos.sort();
        return textos.join(QLatin1Char('|')).toStdString();
    };
    EXPECT_EQ(Botoes(), "Cancel|Options >>|Print");
    {
        // The owner lives only in this block, so its destruction must take the translator out
        // before the last check.
        QObject dono;
        ASSERT_TRUE(InstalarTraducoesQt(&dono)) << qPrintable(QLibraryInfo::path(QLibraryInfo::TranslationsPath));
        EXPECT_EQ(Botoes(), "Cancelar|Imprimir|Opções >>");
    }
    // The translator left with its owner.
    EXPECT_EQ(Botoes(), "Cancel|Options >>|Print");
}

// A pattern is appended only when the description does not already end with it. "Imagens (*.bmp)"
// names just one of its two patterns, so the full list is still added. Semicolons between patterns
// become spaces, and a filter already in Qt's form passes unchanged.
TEST(FiltroQt, CadaPadraoUmaVez) {
    struct Caso {
        const char* windows;
        const char* qt;
    };
    const Caso casos[] = {
        {"Texto|*.txt|Todos|*.*", "Texto (*.txt);;Todos (*.*)"},
        {"Text File (*.txt)|*.txt|Comma-Separated Values (*.csv)|*.csv",
         "Text File (*.txt);;Comma-Separated Values (*.csv)"},
        {"Imagens|*.bmp;*.png", "Imagens (*.bmp *.png)"},
        {"Imagens (*.bmp)|*.bmp;*.png", "Imagens (*.bmp) (*.bmp *.png)"},
        {"Text File (*.txt);;Todos (*.*)", "Text File (*.txt);;Todos (*.*)"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(FiltroQt(QString::fromLatin1(c.windows)).toStdString(), c.qt) << c.windows;
}
