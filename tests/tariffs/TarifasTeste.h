// Fixture of the tariff windows' tests: a registered, connected current device on 127.0.0.2.
#pragma once

#include "support/JanelaPrincipalTeste.h"

#include "core/DispositivoAtual.h"
#include "platform/Dialogos.h"
#include "support/Espera.h"
#include "support/FormasDeFechar.h"
#include "support/Simulador.h"

#include <QDialog>
#include <QPushButton>
#include <functional>

namespace teste {

class TarifasTeste : public JanelaPrincipalTeste {
protected:
    struct FimDuranteEscrita {
        bool retida = false;   // the held write was reached
        bool aberta = true;    // the window still shown when the writes had returned
    };

    // `janela` shown modally; `preparar` runs in it, then `alterar` is clicked and the write of
    // register `registro` by `funcao` is held: meanwhile the window is ended `forma`'s way (its
    // `cancelar` is to be greyed then) and `recusar` (when given) arms a later refusal, then the
    // reply is released. The one message expected contains `texto`.
    FimDuranteEscrita FecharDuranteEscrita(QDialog* janela, Simulador& sim, const FormaDeFechar& forma,
                                           uint8_t funcao, int registro, const std::function<void()>& preparar,
                                           QPushButton* alterar, QPushButton* cancelar,
                                           const std::function<void()>& recusar, const QString& texto) {
        FimDuranteEscrita fim;
        dialogos_.EsperarModal([&](QDialog* j) {
            if (preparar)
                preparar();
            sim.LimparRequisicoes();
            sim.DefinirFalhaNoEndereco(Falha::Reter, 0, 1, funcao, registro);
            QuandoRetida(sim, [&] {
                fim.retida = true;
                EXPECT_FALSE(cancelar->isEnabled());
                forma.fechar(j);
                if (recusar)
                    recusar();
                sim.LiberarRetida();
            });
            alterar->click();
            fim.aberta = j->isVisible();
            return j->result();
        });
        dialogos_.EsperarMensagem(plataforma::BotaoOk, texto);
        plataforma::MostrarModal(janela);
        sim.LimparFalha();
        EXPECT_EQ(dialogos_.Pendentes(), 0);
        EXPECT_EQ(dialogos_.TextosMensagens().size(), 1) << qPrintable(dialogos_.TextosMensagens().join('|'));
        return fim;
    }
};

} // namespace teste
