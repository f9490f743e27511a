// Fixture of the windows whose loops run on the GUI thread until the operator stops them
// (energy reading, communication test): the main window shown, both windows created, and a
// driver that acts from the event loop while a command's loop runs.
#pragma once

#include "core/Selecao.h"
#include "devices/LerEnergia.h"
#include "devices/TestarTodos.h"
#include "support/JanelaPrincipalTeste.h"

#include <QPlainTextEdit>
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
};

} // namespace teste
