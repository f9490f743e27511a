// Every window opened beside the main window or the reading window shows the device it was
// opened for, whoever opened it and however: once the current device has changed under it (a
// click on the grid, the reading window's navigation, the removal of its device) nothing it
// commands reaches another device, and each of its device commands clicked is answered. The
// tariff-period window, opened from the main window, for each way its device can change; and a
// click the operator makes while the removal of a 176 pauses. Devices of the example maps,
// each on a loopback address of its own.
#include "app/JanelaDoDispositivoTeste.h"

namespace {

using namespace teste::janela_do_dispositivo;

class JanelaDoDispositivoTabela
    : public JanelaDoDispositivo,
      public ::testing::WithParamInterface<std::tuple<JanelaAoLado, Troca>> {};

TEST_P(JanelaDoDispositivoTabela, NadaChegaAoOutroECadaComandoERespondido) {
    const auto& [c, troca] = GetParam();
    ASSERT_NO_FATAL_FAILURE(ServirEAdicionar({c.dispositivo, c.outro}, c.administrador));
    ASSERT_NO_FATAL_FAILURE(ClicarNaGrade(0));
    const int serieAnterior = QString::fromLatin1(c.dispositivo.serie).toInt();
    const int serieOutro = QString::fromLatin1(c.outro.serie).toInt();
    ASSERT_TRUE(Ocioso(serieAnterior));
    bool aberta = false;

    // Opened for row 0's device; then the device changes.
    const auto abrir = [&] { aberta = Abrir(c); };
    if (!c.daLeitura)
        abrir();
    switch (troca) {
    case Troca::Grade:
    case Troca::Remocao:
        if (c.daLeitura) {
            NaLeitura([&] {
                abrir();
                FormPomekLer->SpeedButtonFecharClick();
            });
            Clicar(FormMain->BitBtnLer);
        }
        if (troca == Troca::Grade)
            ASSERT_NO_FATAL_FAILURE(ClicarNaGrade(1));
        else
            ASSERT_NO_FATAL_FAILURE(RemoverPrimeiro());
        break;
    case Troca::Navegacao:
        NaLeitura([&] {
            if (c.daLeitura)
                abrir();
            FormPomekLer->SpeedButtonProximoClick();
        });
        NaLeitura([] { FormPomekLer->SpeedButtonFecharClick(); });
        // The main window's own commands hide its "Ler" while the tariff-period window is open:
        // the grid's pop-up menu item reads as well.
        ASSERT_NO_FATAL_FAILURE(Acionar(FormMain->PopupLer));
        break;
    }
    ASSERT_TRUE(aberta);
    ASSERT_TRUE(Ocioso(serieOutro)) << qPrintable(dialogos_.TextosMensagens().join(QLatin1Char('|')));
    dialogos_.Limpar();
    for (auto& sim : simuladores_)
        sim->LimparRequisicoes();

    QWidget* janela = c.janela();
    for (const char* nome : c.cinzas) {
        const auto* b = janela->findChild<QAbstractButton*>(QString::fromLatin1(nome));
        ASSERT_TRUE(b) << nome;
        EXPECT_FALSE(b->isEnabled()) << nome;
    }
    // Each enabled button and menu item of the window clicked, one at a time.
    DialogosAceitos aceitos;
    const auto [clicados, respondidos] = ClicarCadaComando(janela, aceitos, [this](const QString& nome) {
        // Nothing reached any device: neither the current one nor the one the window shows.
        for (int i : {0, 1})
            EXPECT_EQ(Sim(i).QuantidadeRequisicoes(), 0) << qPrintable(nome) << " -> " << i;
    });
    for (const char* nome : c.comandos) {
        EXPECT_TRUE(clicados.count(QString::fromLatin1(nome))) << nome << " não pôde ser clicado";
        EXPECT_TRUE(respondidos.count(QString::fromLatin1(nome))) << nome << " não foi respondido: "
                                                                   << qPrintable(aceitos.textos.join(QLatin1Char('|')));
    }
    EXPECT_TRUE(aceitos.textos.filter(QStringLiteral("alterad")).isEmpty())
        << qPrintable(aceitos.textos.join(QLatin1Char('|')));
    EXPECT_EQ(NSerieAtual, serieOutro);
    if (janela->isVisible())
        janela->close();
}

INSTANTIATE_TEST_SUITE_P(
    Janelas, JanelaDoDispositivoTabela,
    ::testing::Combine(
        ::testing::ValuesIn(JanelasAoLado()),
        ::testing::Values(Troca::Grade, Troca::Navegacao, Troca::Remocao)),
    NomeDoCaso);

// The tariff-period window opened for the 146/16: its "Alterar" writes the 146/16's periods to
// that meter. Once the current device has changed (another row of the grid, the 146/19 or the
// 145; the 146/16 removed; or clicked while the 146/19's selection waits for its first reply),
// it writes nothing to any device and says why. Opened again from the main window while still
// open, it is for the device current then.
enum class Como { SemTroca, Grade14619, Grade145, Remocao, DuranteASelecao, ReabertaApos14619 };

class PeriodosTarifarios : public JanelaDoDispositivo, public ::testing::WithParamInterface<Como> {};

TEST_P(PeriodosTarifarios, SoNoMedidorDaJanela) {
    const Como como = GetParam();
    const bool altera = como == Como::SemTroca || como == Como::ReabertaApos14619;
    // Rows: 146/16, 146/19, 145.
    ASSERT_NO_FATAL_FAILURE(ServirEAdicionar({k14616, k14619, k145}));
    ASSERT_NO_FATAL_FAILURE(ClicarNaGrade(0));
    ASSERT_TRUE(Ocioso(14616));
    ASSERT_NO_FATAL_FAILURE(AbrirConfPeriodo());
    ASSERT_TRUE(FormConfPeriodo->isVisible());
    ASSERT_TRUE(Ocioso(14616));
    const auto alterar = [] { FormConfPeriodo->BitBtnConfigPeriodoAlterar->click(); };
    int serieDepois = 14616;
    switch (como) {
    case Como::SemTroca: break;
    case Como::Grade14619:
    case Como::ReabertaApos14619:
        ASSERT_NO_FATAL_FAILURE(ClicarNaGrade(1));
        serieDepois = 14619;
        if (como == Como::ReabertaApos14619) {
            ASSERT_TRUE(Ocioso(serieDepois));
            ASSERT_NO_FATAL_FAILURE(AbrirConfPeriodo());
        }
        break;
    case Como::Grade145:
        ASSERT_NO_FATAL_FAILURE(ClicarNaGrade(2));
        serieDepois = 14518;
        break;
    case Como::Remocao:
        ASSERT_NO_FATAL_FAILURE(RemoverPrimeiro());
        serieDepois = 14619;
        break;
    case Como::DuranteASelecao: {
        Simulador& s14619 = Sim(1);
        s14619.LimparRequisicoes();
        s14619.DefinirFalha(teste::Falha::Reter, 0, 1);
        dialogos_.EsperarMensagem(plataforma::BotaoOk, kMudou);
        teste::QuandoChegarem(s14619, 1, [&s14619, alterar] {
            alterar();
            s14619.LiberarRetida();
        });
        ASSERT_NO_FATAL_FAILURE(ClicarNaGrade(1));
        serieDepois = 14619;
        break;
    }
    }
    if (altera) {
        dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Dispositivo alterado!"));
    } else if (como != Como::DuranteASelecao) {
        ASSERT_TRUE(Ocioso(serieDepois)) << qPrintable(dialogos_.TextosMensagens().join(QLatin1Char('|')));
        dialogos_.EsperarMensagem(plataforma::BotaoOk, kMudou);
    }
    std::vector<int> escritasAntes;
    for (auto& sim : simuladores_) {
        const QList<RequisicaoRegistrada> r = sim->Requisicoes();
        escritasAntes.push_back(int(std::count_if(r.begin(), r.end(), Escrita)));
    }
    if (como != Como::DuranteASelecao)
        alterar();
    EXPECT_TRUE(Ocioso(serieDepois)) << qPrintable(dialogos_.TextosMensagens().join(QLatin1Char('|')));
    QCoreApplication::processEvents();
    EXPECT_EQ(dialogos_.TextosMensagens().filter(QStringLiteral("Dispositivo alterado!")).size(), altera ? 1 : 0)
        << qPrintable(dialogos_.TextosMensagens().join(QLatin1Char('|')));
    EXPECT_EQ(dialogos_.TextosMensagens().filter(kNaoExecutado).size(), altera ? 0 : 1)
        << qPrintable(dialogos_.TextosMensagens().join(QLatin1Char('|')));
    // The periods written to the meter the window was opened for while it is current, and
    // never to another.
    const size_t escrito = como == Como::SemTroca ? 0 : 1;
    for (size_t i = 0; i < simuladores_.size(); ++i) {
        const QList<RequisicaoRegistrada> r = simuladores_[i]->Requisicoes();
        const int escritas = int(std::count_if(r.begin(), r.end(), Escrita)) - escritasAntes[i];
        if (altera && i == escrito)
            EXPECT_GT(escritas, 0);
        else
            EXPECT_EQ(escritas, 0) << i;
    }
    FormConfPeriodo->close();
}

std::string NomeDaTroca(const ::testing::TestParamInfo<Como>& info) {
    static const char* const nomes[] = {"SemTroca",        "Grade14619",     "Grade145",
                                        "Remocao",         "DuranteASelecao", "ReabertaApos14619"};
    return nomes[int(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Trocas, PeriodosTarifarios,
                         ::testing::Values(Como::SemTroca, Como::Grade14619, Como::Grade145, Como::Remocao,
                                           Como::DuranteASelecao, Como::ReabertaApos14619),
                         NomeDaTroca);

// A 176 removed: while it gives up its unit id the program pauses 10 s without processing
// messages, and "Ler" clicked meanwhile reaches the main window only after that, when the
// first row's device (the solar variant) is being selected: it is for the 176, which is gone,
// so it opens no reading window and is answered.
TEST_F(JanelaDoDispositivo, LerClicadoDuranteAPausaDaRemocaoNaoLeOProximo) {
    ASSERT_NO_FATAL_FAILURE(ServirEAdicionar({k17676, k17650}));
    ASSERT_NO_FATAL_FAILURE(ClicarNaGrade(0));
    ASSERT_TRUE(Ocioso(17676));
    ASSERT_TRUE(FormMain->BitBtnLer->isVisible());
    int cliquesLer = 0;
    QObject::connect(FormMain->BitBtnLer, &QPushButton::clicked, FormMain, [&cliquesLer] { ++cliquesLer; });
    bool pausou = false;
    plataforma::ObservarPausas([&pausou](int ms) {
        if (ms != 10000 || pausou)
            return;
        pausou = true;
        teste::CliqueNaFila(FormMain->BitBtnLer);
    });
    ASSERT_NO_FATAL_FAILURE(RemoverPrimeiro());
    dialogos_.EsperarMensagem(plataforma::BotaoOk, kMudou);
    EXPECT_TRUE(Ocioso(17650)) << qPrintable(dialogos_.TextosMensagens().join(QLatin1Char('|')));
    plataforma::ObservarPausas({});
    EXPECT_TRUE(pausou);
    EXPECT_EQ(cliquesLer, 1);
    // No reading window opened (the scripted dialogs would fail one nobody expected).
    for (const teste::DialogoMostrado& d : dialogos_.Mostrados())
        EXPECT_NE(d.texto, QStringLiteral("FormPomekLer"));
}

} // namespace
