// The main window's device grid while a device-choice dialog walks the register's cursor: the
// grid keeps its highlight and scroll, and afterwards shows the current device's row from
// where it was, so that the operator's next click selects the row they see.
#include "app/ComandosDispositivoTeste.h"

#include "core/SelecioneDisp.h"

#include <QItemSelectionModel>
#include <QScrollBar>
#include <QTableView>

namespace {

using namespace teste_comandos;

constexpr int kLinhas = 40;
constexpr int kAtual = 12;    // the device shown when the dialog opens
constexpr int kVizinho = 14;  // another device in sight

class GradeEscolha : public ComandosDispositivo {
protected:
    QTableView* Grade() const { return FormMain->DBGridCadastro; }

    QList<int> Destacadas() const {
        QList<int> linhas;
        for (const QModelIndex& i : Grade()->selectionModel()->selectedRows())
            linhas << i.row();
        return linhas;
    }

    bool AVista(int linha) const {
        const QRect r = Grade()->visualRect(Grade()->model()->index(linha, 0));
        return r.isValid() && Grade()->viewport()->rect().contains(r);
    }
};

TEST_F(GradeEscolha, GradeFicaOndeEstavaDepoisDeEscolherOuCancelar) {
    // Only the two rows that can be chosen have a device behind them; the others are never
    // contacted.
    for (int i = 0; i < kLinhas; ++i) {
        if (i == kAtual || i == kVizinho)
            Registrado(i == kAtual ? 2 : 3, 7000 + i, 242, 0, 62, 4);
        else
            Cadastrar({7000 + i, QStringLiteral("127.0.0.%1").arg(100 + i), 242, 0, 62, 4, QString()});
    }
    FormMain->resize(900, 700);
    // Shown as after the login: the first activation's start-up would otherwise run 100 ms
    // later, in the middle of a case, and store "0" as the last selected device.
    PrimeiraAtivacao = 1;
    FormMain->show();

    struct Caso {
        const char* nome;
        int escolha;   // -1: Cancelar
        int destaque;  // the current device's row afterwards
    };
    const Caso casos[] = {
        {"cancelar", -1, kAtual},
        {"o mesmo dispositivo", kAtual, kAtual},
        {"outro dispositivo à vista", kVizinho, kVizinho},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Clicar(kAtual);
        ASSERT_EQ(NSerieAtual, 7000 + kAtual);
        // The current row in sight but not at the top, with rows above and below to walk to.
        Grade()->verticalScrollBar()->setValue(0);
        Grade()->scrollTo(Grade()->model()->index(kAtual - 5, 0), QAbstractItemView::PositionAtTop);
        ASSERT_TRUE(AVista(kAtual) && AVista(kVizinho)) << "a janela mostra poucas linhas";
        ASSERT_FALSE(AVista(kLinhas - 1));
        const int rolagem = Grade()->verticalScrollBar()->value();
        ASSERT_GT(rolagem, 0);
        ASSERT_EQ(Destacadas(), QList<int>{kAtual});

        dialogos_.EsperarModal([&](QDialog*) {
            QTableView* dialogo = FormSelecioneDisp->DBGridSelecionar;
            for (int linha : {kLinhas - 1, 0, c.escolha < 0 ? 3 : c.escolha}) {
                dialogo->setCurrentIndex(dialogo->model()->index(linha, 0));
                EXPECT_EQ(Medidor()->RecNo(), linha + 1) << "o diálogo move o cursor do cadastro";
                EXPECT_EQ(Destacadas(), QList<int>{kAtual}) << "linha " << linha;
                EXPECT_EQ(Grade()->verticalScrollBar()->value(), rolagem) << "linha " << linha;
            }
            if (c.escolha < 0)
                FormSelecioneDisp->BitBtnCancelarClick();
            else
                FormSelecioneDisp->BitBtnSelecionarClick();
            return int(QDialog::Accepted);
        });
        if (c.escolha >= 0)
            dialogos_.EsperarMensagem(BotaoNao, QStringLiteral("Deseja zerar memória de massa do dispositivo"));
        FormMain->MenuMemoUmClick();
        EXPECT_EQ(dialogos_.Pendentes(), 0);

        EXPECT_EQ(NSerieAtual, 7000 + c.destaque);
        EXPECT_EQ(Medidor()->RecNo(), c.destaque + 1);
        EXPECT_EQ(Destacadas(), QList<int>{c.destaque});
        EXPECT_EQ(Grade()->currentIndex().row(), c.destaque);
        EXPECT_EQ(Grade()->verticalScrollBar()->value(), rolagem);
        EXPECT_EQ(Grade()->horizontalScrollBar()->value(), 0);
    }
}

} // namespace
