// Fixture of the windows whose loops run on the GUI thread until the operator stops them
// (energy reading, communication test): the main window shown, both windows created, and a
// driver that acts from the event loop while a command's loop runs.
#pragma once

#include "core/DispositivoAtual.h"
#include "core/Selecao.h"
#include "devices/LerEnergia.h"
#include "devices/TestarTodos.h"
#include "support/JanelaPrincipalTeste.h"
#include "support/TimeoutsTeste.h"

#include <QItemSelectionModel>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTimer>
#include <functional>

namespace teste {

class LacoJanelaTeste : public JanelaPrincipalTeste {
protected:
    void SetUp() override {
        JanelaPrincipalTeste::SetUp();
        FormLerEnergia = new TFormLerEnergia();
        FormTestarTodos = new TFormTestarTodos();
        // Shown as after the login (the first activation would start it).
        PrimeiraAtivacao = 1;
        FormMain->show();
    }

    void TearDown() override {
        delete FormTestarTodos;
        FormTestarTodos = nullptr;
        delete FormLerEnergia;
        FormLerEnergia = nullptr;
        JanelaPrincipalTeste::TearDown();
    }

    // Runs `comando`, which returns when its loop ends, while `passo` is called from the
    // event loop every few milliseconds (never re-entered). A loop still running after
    // `limiteMs` is stopped by hiding its windows, and the test fails.
    void Rodar(const std::function<void()>& comando, const std::function<void()>& passo, int limiteMs = 20000) {
        bool ocupado = false;
        QTimer relogio;
        relogio.setInterval(2);
        QObject::connect(&relogio, &QTimer::timeout, [&] {
            if (ocupado)
                return;
            ocupado = true;
            passo();
            ocupado = false;
        });
        bool estourou = false;
        QTimer guarda;
        guarda.setSingleShot(true);
        QObject::connect(&guarda, &QTimer::timeout, [&] {
            estourou = true;
            FormLerEnergia->hide();
            FormTestarTodos->hide();
        });
        relogio.start();
        guarda.start(limiteMs);
        comando();
        relogio.stop();
        EXPECT_FALSE(estourou) << "the loop did not end";
    }

    // A registered address at 127.0.0.<final> where nothing listens.
    QString Inalcancavel(int final) {
        const QString ip = QStringLiteral("127.0.0.%1").arg(final);
        const uint16_t porta = PortaLivre(ip);
        EXPECT_NE(porta, 0);
        plataforma::DefinirPortaModbus(ip, porta);
        return ip;
    }

    static QString Quadro(int n) { return FormLerEnergia->Memo(n)->toPlainText(); }

    // The row the main window's grid highlights; -1 for none or several.
    static int LinhaDaGrade() {
        const QModelIndexList marcadas = FormMain->DBGridCadastro->selectionModel()->selectedRows();
        return marcadas.size() == 1 ? marcadas[0].row() : -1;
    }

    // Three registered devices of model 176 at 127.0.0.2 to 127.0.0.4, each at a unit id of its
    // own (3, 5, 7; serial numbers 11, 22, 33), so that a request meant for one of them that
    // reached another would be seen; the second one made current by a click on its row and kept
    // as the last selected one, `antes`. With `terceiroMudo` the third one answers nothing
    // (short time-outs for it). The register is emptied first.
    struct TresDispositivos {
        Simulador* sim[3];
        uint8_t unidade[3];
        int serie[3];
        ::Dispositivo antes;
    };
    TresDispositivos TresComOSegundoAtual(bool terceiroMudo) {
        simuladores_.clear();
        LimparEntreCasos({}, kFecharSocket | kEsvaziarCadastro);
        TresDispositivos t{{}, {3, 5, 7}, {11, 22, 33}, {}};
        for (int i = 0; i < 3; ++i) {
            t.sim[i] = &Dispositivo(2 + i, t.unidade[i], uint32_t(t.serie[i]), 176);
            Cadastrar({t.serie[i], t.sim[i]->Endereco(), 176, 0, 0, t.unidade[i], QStringLiteral("D%1").arg(i + 1)});
        }
        Clicar(1);
        EXPECT_EQ(NSerieAtual, 22);
        DefinirUltimoIP(t.sim[1]->Endereco());
        t.antes = ::DispositivoAtual();
        for (Simulador* s : t.sim)
            s->LimparRequisicoes();
        if (terceiroMudo) {
            t.sim[2]->DefinirFalha(Falha::Silencio);
            TimeoutsCurtosSemResposta({t.sim[2]});
        }
        return t;
    }

    // After a loop over the three: the third one answers again, and the current device is the
    // one it was, field by field, the grid is back on its row and the last selected address is
    // the one it was.
    void ConferirAtualComoEra(const TresDispositivos& t) {
        t.sim[2]->LimparFalha();
        TimeoutsNominais();
        EXPECT_EQ(NSerieAtual, 22);
        EXPECT_TRUE(::DispositivoAtual() == t.antes);
        EXPECT_EQ(Medidor()->RecNo(), 2);
        EXPECT_EQ(LinhaDaGrade(), 1);
        EXPECT_EQ(UltimoIP(), t.sim[1]->Endereco());
    }
};

} // namespace teste
