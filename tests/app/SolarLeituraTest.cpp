// The solar window opened from the reading window of the solar variant of the example map
// (tools/mapas/lumbra-176.txt), served in the test: the meter's own ratios shown and written
// back, the reading window out of the way while the solar window is open, and the solar
// window going with the reading window.
#include "app/MapasServidosTeste.h"

#include "core/DispositivoAtual.h"
#include "reading/FloatsTeste.h"
#include "reading/Solar.h"
#include "support/Espera.h"
#include "support/FormasDeFechar.h"

#include <QSpinBox>
#include <QTimer>

namespace {

using teste::DispositivoDeMapa;

const std::vector<DispositivoDeMapa> kDispositivos = {
    {"medidor-148.txt", 0, "12345"},   // row 0, 127.0.0.2
    {"lumbra-176.txt", 1, "17650"},    // row 1, 127.0.0.3: the solar variant, current
};

class SolarNaLeitura : public teste::MapasServidosTeste {
protected:
    // The data of the function-16 writes to the ratio block (40001 to 40006), in order.
    static QByteArray EscritoNasRelacoes(const teste::Simulador& sim) {
        QByteArray dados;
        for (const auto& q : sim.Requisicoes())
            if (q.funcao == 16 && q.endereco < 6)
                dados += q.bytes.mid(13);
        return dados;
    }
};

TEST_F(SolarNaLeitura, RelacoesDoMedidorEJanelaDeLeituraFora) {
    teste::LocaleFixo br(QLocale(QLocale::Portuguese, QLocale::Brazil));
    ASSERT_NO_FATAL_FAILURE(ServirEAdicionar(kDispositivos));
    teste::Simulador& solar = *simuladores_[1];
    ASSERT_EQ(NSerieAtual, 17650);

    // What the meter holds: TP 1, TC 100, KE 1, type 0, TI 5.
    const QByteArray relacoes = Floats({1.0f, 100.0f}) + QByteArray("\x01\x00\x00\x05", 4);
    QStringList vistos;
    bool leituraOculta = false, voltou = false;
    dialogos_.EsperarModal([&](QDialog* janela) {
        EXPECT_EQ(janela, FormPomekLer);
        Clicar(FormPomekLer->SpeedButtonSolar);
        EXPECT_FALSE(FormPomekLer->isVisible());
        EXPECT_TRUE(FormSolar->isVisible());
        vistos << FormSolar->EditTP->text() << FormSolar->EditTC->text();

        // Only the day changed: the ratios go back as the meter held them.
        solar.LimparRequisicoes();
        FormSolar->CSpinEditIniciodeDiclo->setValue(FormSolar->CSpinEditIniciodeDiclo->value() % 28 + 1);
        dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Dispositivo alterado!"));
        Clicar(FormSolar->SpeedButtonAlterar);
        EXPECT_EQ(EscritoNasRelacoes(solar), relacoes);
        leituraOculta = !FormPomekLer->isVisible();

        // The solar window's "Fechar" brings the reading window back, still showing.
        Clicar(FormSolar->SpeedButtonFechar);
        voltou = FormPomekLer->isVisible();
        EXPECT_FALSE(FormSolar->isVisible());

        // Opened again, then the reading window closed (its handler: hidden, its button is
        // not on screen, as when the program ends): the solar window goes with it.
        Clicar(FormPomekLer->SpeedButtonSolar);
        EXPECT_TRUE(FormSolar->isVisible());
        FormPomekLer->SpeedButtonFecharClick();
        EXPECT_FALSE(FormSolar->isVisible());
        return int(QDialog::Rejected);
    });
    Clicar(FormMain->BitBtnLer);
    EXPECT_EQ(dialogos_.Pendentes(), 0) << qPrintable(dialogos_.TextosMensagens().join(QLatin1Char('|')));
    EXPECT_EQ(vistos, (QStringList{QStringLiteral("1,00"), QStringLiteral("100,00")}));
    EXPECT_TRUE(leituraOculta);
    EXPECT_TRUE(voltou);

    // The 148 selected afterwards: neither window comes back.
    ASSERT_NO_FATAL_FAILURE(ClicarNaGrade(0));
    EXPECT_TRUE(teste::EsperarAte([] { return NSerieAtual == 12345; }));
    EXPECT_FALSE(FormPomekLer->isVisible());
    EXPECT_FALSE(FormSolar->isVisible());
    EXPECT_TRUE(FormMain->isVisible());
}

// Escape in the solar window, or its close box, ends it as its "Fechar" does: the reading window
// comes back on screen, still reading the solar variant, and its own close then ends the reading.
TEST_F(SolarNaLeitura, CadaFormaDeFecharASolarTrazALeituraDeVolta) {
    teste::LocaleFixo br(QLocale(QLocale::Portuguese, QLocale::Brazil));
    ASSERT_NO_FATAL_FAILURE(ServirEAdicionar(kDispositivos));
    QStringList voltas;
    dialogos_.EsperarModal([&](QDialog*) {
        for (const teste::FormaDeFechar& forma :
             teste::FormasDeFechar([] { Clicar(FormSolar->SpeedButtonFechar); }, "Fechar")) {
            const QString nome = QString::fromStdString(forma.nome);
            Clicar(FormPomekLer->SpeedButtonSolar);
            if (!FormSolar->isVisible() || FormPomekLer->isVisible())
                voltas << QStringLiteral("%1: a solar não abriu").arg(nome);
            forma.fechar(FormSolar);
            voltas << QStringLiteral("%1: solar %2, leitura %3, %4")
                          .arg(nome, FormSolar->isVisible() ? "aberta" : "fechada",
                               FormPomekLer->isVisible() ? "na tela" : "fora",
                               FormSolar->Timer1->isActive() ? "relógio ligado" : "relógio parado");
        }
        EXPECT_EQ(NSerieAtual, 17650);
        FormPomekLer->SpeedButtonFecharClick();
        return int(QDialog::Rejected);
    });
    Clicar(FormMain->BitBtnLer);
    EXPECT_EQ(dialogos_.Pendentes(), 0) << qPrintable(dialogos_.TextosMensagens().join(QLatin1Char('|')));
    EXPECT_EQ(voltas.join(QLatin1Char('\n')).toStdString(),
              "Fechar: solar fechada, leitura na tela, relógio parado\n"
              "caixa de fechar: solar fechada, leitura na tela, relógio parado\n"
              "Esc: solar fechada, leitura na tela, relógio parado");
    EXPECT_FALSE(FormPomekLer->isVisible());
    EXPECT_TRUE(FormMain->isVisible());
}

} // namespace
