// The one close of a window of ours: each way it ends (its close box, Escape, done(), accept(),
// reject(), hide()) runs its close event exactly once, with the result code the way gives, also
// through a real modal show; a refused close refuses Escape; a window aside for one of its own is
// not ending; a window that answers Escape itself keeps it; Qt's own dialogs keep Qt's Escape.
#include "platform/Dialogos.h"
#include "platform/Fechamento.h"
#include "support/AmbienteTeste.h"
#include "support/FormasDeFechar.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTimer>

#include <functional>
#include <utility>

namespace {

// A window of ours that counts its closes and can refuse them, as a busy window does.
class JanelaContada : public QDialog {
    Q_OBJECT
public:
    int fechamentos = 0;
    bool ocupada = false;
    int teclasEsc = 0;   // Escape keys its own key handling saw

protected:
    void closeEvent(QCloseEvent* evento) override {
        if (ocupada) {
            evento->ignore();
            return;
        }
        ++fechamentos;
        QDialog::closeEvent(evento);
    }
    void keyPressEvent(QKeyEvent* evento) override {
        if (evento->key() == Qt::Key_Escape)
            ++teclasEsc;
        QDialog::keyPressEvent(evento);
    }
};

using teste::TeclarEscape;

class Fechamento : public teste::TesteAmbiente {
protected:
    // Shown modally through the program's facade (Qt's own exec), `durante` run from its loop.
    int MostrarModal(QDialog* janela, std::function<void()> durante) {
        plataforma::DefinirDialogos(nullptr);
        QTimer::singleShot(0, janela, std::move(durante));
        const int resultado = plataforma::MostrarModal(janela);
        plataforma::DefinirDialogos(&dialogos_);
        return resultado;
    }
};

TEST_F(Fechamento, CadaFormaDeTerminarFechaUmaVezComSeuResultado) {
    struct Caso {
        const char* nome;
        std::function<void(QDialog*)> terminar;
        int resultado;
    };
    const Caso casos[] = {
        {"caixa de fechar", [](QDialog* j) { j->close(); }, QDialog::Rejected},
        {"Esc", TeclarEscape, QDialog::Rejected},
        {"reject()", [](QDialog* j) { j->reject(); }, QDialog::Rejected},
        {"accept()", [](QDialog* j) { j->accept(); }, QDialog::Accepted},
        {"done(7)", [](QDialog* j) { j->done(7); }, 7},
        {"hide()", [](QDialog* j) { j->hide(); }, QDialog::Rejected},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        JanelaContada solta;
        solta.show();
        c.terminar(&solta);
        EXPECT_FALSE(solta.isVisible());
        EXPECT_EQ(solta.fechamentos, 1);

        JanelaContada modal;
        EXPECT_EQ(MostrarModal(&modal, [&] { c.terminar(&modal); }), c.resultado);
        EXPECT_EQ(modal.fechamentos, 1);
        // Shown again, it closes again.
        EXPECT_EQ(MostrarModal(&modal, [&] { c.terminar(&modal); }), c.resultado);
        EXPECT_EQ(modal.fechamentos, 2);
    }
}

TEST_F(Fechamento, FechamentoRecusadoRecusaOEsc) {
    JanelaContada j;
    j.ocupada = true;
    const int resultado = MostrarModal(&j, [&] {
        TeclarEscape(&j);
        j.close();
        EXPECT_TRUE(j.isVisible());
        j.ocupada = false;
        TeclarEscape(&j);
    });
    EXPECT_EQ(resultado, QDialog::Rejected);
    EXPECT_FALSE(j.isVisible());
    EXPECT_EQ(j.fechamentos, 1);
    // Escape went to the window's close, not to its own key handling.
    EXPECT_EQ(j.teclasEsc, 0);
}

TEST_F(Fechamento, JanelaAfastadaNaoEstaTerminando) {
    JanelaContada j;
    const int resultado = MostrarModal(&j, [&] {
        plataforma::AfastarModal(&j);
        EXPECT_EQ(j.fechamentos, 0);
        plataforma::TrazerModal(&j);
        EXPECT_TRUE(j.isVisible());
        plataforma::AfastarModal(&j);
        // Closed while aside: its close ends its show.
        plataforma::EncerrarModal(&j, [&] { j.done(QDialog::Accepted); });
    });
    EXPECT_EQ(resultado, QDialog::Accepted);
    EXPECT_EQ(j.fechamentos, 1);
}

TEST_F(Fechamento, EscDaPropriaJanelaFicaComEla) {
    JanelaContada j;
    plataforma::EscapeDaPropriaJanela(&j);
    j.show();
    TeclarEscape(&j);
    EXPECT_EQ(j.teclasEsc, 1);
    // Its own handling here passes it to QDialog's reject(): that ending runs its close too.
    EXPECT_FALSE(j.isVisible());
    EXPECT_EQ(j.fechamentos, 1);
}

TEST_F(Fechamento, DialogosDoQtGuardamOEscDoQt) {
    QMessageBox caixa(QMessageBox::Question, QStringLiteral("Pergunta"), QStringLiteral("Continuar?"),
                      QMessageBox::Yes | QMessageBox::Cancel);
    EXPECT_EQ(MostrarModal(&caixa, [&] { TeclarEscape(&caixa); }), QMessageBox::Cancel);

    QDialog simples;
    EXPECT_EQ(MostrarModal(&simples, [&] { TeclarEscape(&simples); }), QDialog::Rejected);
}

} // namespace

#include "FechamentoTest.moc"
