// The solar window opened from the reading window of the solar variant of the example map
// (tools/mapas/lumbra-176.txt), served in the test: the meter's own ratios shown and written
// back, the reading window out of the way while the solar window is open, and the solar
// window going with the reading window.
#include "app/MapasServidosTeste.h"

#include "core/DispositivoAtual.h"
#include "core/Requisicoes.h"
#include "reading/FloatsTeste.h"
#include "reading/Solar.h"
#include "support/Espera.h"
#include "support/FormasDeFechar.h"

#include <QLineEdit>
#include <QSpinBox>
#include <QToolButton>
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

// The solar window shown for one solar meter (its settings read), closed, then, after
// "Próximo", for another whose settings cannot be read: none of the first meter's settings is
// shown, the settings fields and "Alterar" stay greyed, and "Alterar" writes nothing to the
// second meter; the window shown for the first again reads and offers them again.
TEST_F(SolarNaLeitura, ConfiguracoesDeOutroMedidorNaoFicamNaJanela) {
    teste::LocaleFixo br(QLocale(QLocale::Portuguese, QLocale::Brazil));
    const DispositivoDeMapa solar{"lumbra-176.txt", 1, "17650"};
    teste::Simulador& a = Servir(solar, 2);
    teste::Simulador& b = Servir(solar, 3);
    // The second meter: the same variant under another serial number.
    b.AdicionarUnidade(1, 17651);
    b.DefinirInput(1, 30002, 17651);
    ASSERT_NO_FATAL_FAILURE(IniciarPrograma(0));
    ASSERT_NO_FATAL_FAILURE(Adicionar(QStringLiteral("17650"), a.Endereco()));
    ASSERT_NO_FATAL_FAILURE(Adicionar(QStringLiteral("17651"), b.Endereco()));
    ASSERT_NO_FATAL_FAILURE(ClicarNaGrade(0));
    ASSERT_TRUE(teste::EsperarAte([] { return NSerieAtual == 17650 && ComandoImediato(); }));

    // The settings fields as shown, and whether they and "Alterar" can be used.
    const auto configuracao = [] {
        QStringList t;
        for (QSpinBox* s : {FormSolar->CSpinEditIniciodeDiclo, FormSolar->CSpinEdit3, FormSolar->CSpinEditTempoDesligamento})
            t << s->text() + (s->isEnabled() ? QString() : QStringLiteral(" (cinza)"));
        for (QLineEdit* e : {FormSolar->EditLimitePotencia, FormSolar->EditLimiteEnergia})
            t << e->text() + (e->isEnabled() ? QString() : QStringLiteral(" (cinza)"));
        t << (FormSolar->SpeedButtonAlterar->isEnabled() ? QStringLiteral("Alterar") : QStringLiteral("Alterar (cinza)"));
        return t.join(QLatin1Char('|')).toStdString();
    };
    const std::string kDoPrimeiro = "15|3|30|12,50|350,00|Alterar";
    std::string primeiro, segundo, deVolta;
    bool escreveuNoSegundo = true;
    dialogos_.EsperarModal([&](QDialog*) {
        Clicar(FormPomekLer->SpeedButtonSolar);
        primeiro = configuracao();
        Clicar(FormSolar->SpeedButtonFechar);
        b.DefinirFalhaNoEndereco(teste::Falha::Excecao, 2, -1, 3, 43301);
        FormPomekLer->SpeedButtonProximoClick();
        return int(QDialog::Rejected);
    });
    dialogos_.EsperarModal([&](QDialog*) {
        EXPECT_EQ(NSerieAtual, 17651);
        Clicar(FormPomekLer->SpeedButtonSolar);
        segundo = configuracao();
        b.LimparRequisicoes();
        // Called as its click would, greyed or not: refused, nothing sent.
        FormSolar->SpeedButtonAlterarClick();
        QCoreApplication::processEvents();
        escreveuNoSegundo = false;
        for (const auto& q : b.Requisicoes())
            escreveuNoSegundo |= q.funcao == 5 || q.funcao == 6 || q.funcao == 15 || q.funcao == 16;
        Clicar(FormSolar->SpeedButtonFechar);
        FormPomekLer->SpeedButtonAnteriorClick();
        return int(QDialog::Rejected);
    });
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("não foram lidas"));
    dialogos_.EsperarModal([&](QDialog*) {
        EXPECT_EQ(NSerieAtual, 17650);
        Clicar(FormPomekLer->SpeedButtonSolar);
        deVolta = configuracao();
        Clicar(FormSolar->SpeedButtonFechar);
        FormPomekLer->SpeedButtonFecharClick();
        return int(QDialog::Rejected);
    });
    Clicar(FormMain->BitBtnLer);
    EXPECT_EQ(dialogos_.Pendentes(), 0) << qPrintable(dialogos_.TextosMensagens().join(QLatin1Char('|')));
    EXPECT_EQ(primeiro, kDoPrimeiro);
    EXPECT_EQ(segundo, " (cinza)| (cinza)| (cinza)| (cinza)| (cinza)|Alterar (cinza)");
    EXPECT_FALSE(escreveuNoSegundo);
    EXPECT_EQ(deVolta, kDoPrimeiro);
    EXPECT_EQ(dialogos_.TextosMensagens(),
              QStringList{QStringLiteral("As configurações deste dispositivo não foram lidas!\nNada foi enviado ao dispositivo.")});
}

} // namespace
