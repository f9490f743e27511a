// The main window's device panel, hidden when a command leaves the operator to select the
// device again ("Alterar", "Cancelar", no other device), over devices of the example maps:
// a click on any row brings it back, at the size it had.
#include "app/MapasServidosTeste.h"

#include "core/DataModule.h"
#include "core/DispositivoAtual.h"
#include "devices/Altera.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTableView>

namespace {

using teste::DispositivoDeMapa;

const std::vector<DispositivoDeMapa> kDispositivos = {
    {"medidor-148.txt", 0, "12345"},        // row 0
    {"medidor-145-146.txt", 0, "14518"},    // row 1
};

class PainelDispositivo : public teste::MapasServidosTeste {
protected:
    // The operator's click on a row of the grid: the mouse pressed and released over it.
    static void ClicarLinha(int linha) {
        QTableView* grade = FormMain->DBGridCadastro;
        const QPointF ponto = grade->visualRect(grade->model()->index(linha, 0)).center();
        for (QEvent::Type tipo : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent evento(tipo, ponto, grade->viewport()->mapToGlobal(ponto), Qt::LeftButton,
                               tipo == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(grade->viewport(), &evento);
        }
        QCoreApplication::processEvents();
    }

    // "Alterar" on the 148 (row 0, selected first), its window cancelled, no other device.
    void AlterarCancelar() {
        ASSERT_NO_FATAL_FAILURE(ClicarNaGrade(0));
        ASSERT_EQ(NSerieAtual, 12345);
        AbrirModal([] { Acionar(FormMain->MenuDispAlterar); }, FormAlterar, [this] {
            dialogos_.EsperarMensagem(plataforma::BotaoNao, QStringLiteral("outro medidor"));
            Clicar(FormAlterar->BitBtnCancelar);
        });
        ASSERT_TRUE(FormMain->GroupBoxParametros->isHidden());
        ASSERT_TRUE(FormMain->BitBtnLer->isHidden());
    }

    // The panel as the operator sees it: shown, with the selected device's buttons, at its size.
    void ConferirPainel(const QSize& tamanho) {
        QCoreApplication::processEvents();
        EXPECT_TRUE(FormMain->GroupBoxParametros->isVisible());
        EXPECT_TRUE(FormMain->BitBtnLer->isVisible());
        EXPECT_EQ(FormMain->GroupBoxParametros->size(), tamanho);
    }
};

TEST_F(PainelDispositivo, VoltaNoCliqueDeQualquerLinhaNoSeuTamanho) {
    ASSERT_NO_FATAL_FAILURE(ServirEAdicionar(kDispositivos));
    // Each device's panel as a click on its row shows it.
    QSize normal[2];
    for (const int linha : {1, 0}) {
        ASSERT_NO_FATAL_FAILURE(ClicarNaGrade(linha));
        QCoreApplication::processEvents();
        normal[linha] = FormMain->GroupBoxParametros->size();
    }
    for (const int linha : {0, 1}) {
        SCOPED_TRACE(linha);
        ASSERT_NO_FATAL_FAILURE(AlterarCancelar());
        ClicarLinha(linha);
        ConferirPainel(normal[linha]);
    }
}

// A description longer than the panel's field shows from its start, as the change windows show
// it: once its device is selected, and once its reading window has closed, also when "Ler" had to
// connect again and loaded the same device anew before the reading window opened.
TEST_F(PainelDispositivo, DescricaoLongaMostradaDoInicio) {
    ASSERT_NO_FATAL_FAILURE(ServirEAdicionar(kDispositivos));
    const QString longa = QStringLiteral("Subestação norte - painel geral de entrada 13,8 kV");
    ASSERT_TRUE(cadastro::LocalizarSerie(DataModule1->Tablemedidor, 12345));
    cadastro::AlteracaoMedidor a;
    a.Descricao = longa;
    ASSERT_TRUE(cadastro::Gravar(nullptr, DataModule1->Tablemedidor, a, cadastro::CursorApos::LinhaGravada));
    QLineEdit* campo = FormMain->EditDescricao;
    QStringList vistos;
    const auto conferir = [&](const char* quando) {
        QCoreApplication::processEvents();
        vistos << QStringLiteral("%1: %2 %3").arg(QLatin1String(quando), campo->text()).arg(campo->cursorPosition());
    };
    ASSERT_NO_FATAL_FAILURE(ClicarNaGrade(0));
    ASSERT_EQ(NSerieAtual, 12345);
    // Longer than the field: which end shows matters.
    ASSERT_TRUE(campo->isVisible());
    EXPECT_GT(campo->fontMetrics().horizontalAdvance(longa), campo->width());
    conferir("selecionado");
    for (const bool conectado : {true, false}) {
        // The connection lost meanwhile: "Ler" connects and loads the device again.
        if (!conectado)
            Conexao().ClientSocket->abort();
        AbrirModal([] { Clicar(FormMain->BitBtnLer); }, FormPomekLer, [] { Clicar(FormPomekLer->SpeedButtonFechar); });
        ASSERT_TRUE(campo->isVisible());
        conferir(conectado ? "leitura fechada" : "leitura fechada, reconectado");
        Fotografar(FormMain, QStringLiteral("-descricao"));
    }
    QStringList esperados;
    for (const char* quando : {"selecionado", "leitura fechada", "leitura fechada, reconectado"})
        esperados << QStringLiteral("%1: %2 0").arg(QLatin1String(quando), longa);
    EXPECT_EQ(vistos.join(QLatin1Char('\n')).toStdString(), esperados.join(QLatin1Char('\n')).toStdString());
}

} // namespace
