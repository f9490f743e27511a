// The reading window keeps its place on screen while "Anterior" and "Próximo" step through
// devices whose views have different widths (the Lumbra DC's narrower one among the Xelor 100s
// of tools/mapas/xelor-242.txt): the navigation buttons stay under the operator's mouse.
#include "app/MapasServidosTeste.h"

#include "core/DispositivoAtual.h"

#include <QToolButton>

#include <set>
#include <vector>

namespace {

using teste::DispositivoDeMapa;

const std::vector<DispositivoDeMapa> kDispositivos = {
    {"xelor-242.txt", 0, "24242"},       // row 0, 127.0.0.2: the 242
    {"xelor-242.txt", 1, "24747"},       // row 1, 127.0.0.3: the 247
    {"lumbra-dc-244.txt", 0, "24424"},   // row 2, 127.0.0.4: the DC meter, current
};

class LeituraNoLugar : public teste::MapasServidosTeste {};

TEST_F(LeituraNoLugar, NavegacaoNaoMoveAJanelaNemSeusBotoes) {
    ASSERT_NO_FATAL_FAILURE(ServirEAdicionar(kDispositivos));
    ASSERT_EQ(NSerieAtual, 24424);

    struct Vista {
        int serie;
        int largura;
        QPoint janela, anterior, proximo;
    };
    std::vector<Vista> vistas;
    // From the 244 back to the 242 and forward again; then "Sair".
    const std::vector<QAbstractButton*> passos = {FormPomekLer->SpeedButtonAnterior, FormPomekLer->SpeedButtonAnterior,
                                                  FormPomekLer->SpeedButtonProximo, FormPomekLer->SpeedButtonProximo,
                                                  FormPomekLer->SpeedButtonFechar};
    for (QAbstractButton* botao : passos)
        dialogos_.EsperarModal([&vistas, botao](QDialog* janela) {
            EXPECT_EQ(janela, FormPomekLer);
            QCoreApplication::processEvents();
            vistas.push_back({NSerieAtual, janela->width(), janela->pos(),
                              FormPomekLer->SpeedButtonAnterior->mapToGlobal(QPoint(0, 0)),
                              FormPomekLer->SpeedButtonProximo->mapToGlobal(QPoint(0, 0))});
            Clicar(botao);
            return int(QDialog::Rejected);
        });
    Clicar(FormMain->BitBtnLer);
    EXPECT_EQ(dialogos_.Pendentes(), 0) << qPrintable(dialogos_.TextosMensagens().join(QLatin1Char('|')));

    ASSERT_EQ(vistas.size(), passos.size());
    std::vector<int> series;
    std::set<int> larguras;
    for (const Vista& v : vistas) {
        series.push_back(v.serie);
        larguras.insert(v.largura);
        SCOPED_TRACE(v.serie);
        EXPECT_EQ(v.janela, vistas[0].janela);
        EXPECT_EQ(v.anterior, vistas[0].anterior);
        EXPECT_EQ(v.proximo, vistas[0].proximo);
    }
    EXPECT_EQ(series, (std::vector<int>{24424, 24747, 24242, 24747, 24424}));
    // The views do differ in width: the DC meter's is narrower.
    EXPECT_EQ(larguras.size(), 2u);
}

} // namespace
