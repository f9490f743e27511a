// Fixture of the voltage-events window's tests: the main window's fixture, the events
// window and the PC clock at Tuesday 5 March 2024 14:07:09.
#pragma once

#include "support/JanelaPrincipalTeste.h"

#include "events/Le_Eventos.h"
#include "platform/Tempo.h"

namespace teste {

class JanelaEventosTeste : public JanelaPrincipalTeste {
protected:
    void SetUp() override {
        JanelaPrincipalTeste::SetUp();
        janela_ = new TFormLeEventos();
        // The main window shown again on closing is past its first activation (the login).
        PrimeiraAtivacao = 1;
        plataforma::DefinirRelogioPC([] { return QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)); });
    }
    void TearDown() override {
        delete janela_;
        janela_ = nullptr;
        JanelaPrincipalTeste::TearDown();
    }
    TFormLeEventos* janela_ = nullptr;
};

} // namespace teste
