// Fixture of the grouping window's tests: the window and its record-selection dialog over the
// main-window fixture (current device on the simulator), with a count of the clearings.
#pragma once

#include "support/JanelaPrincipalTeste.h"

#include "core/Emulador.h"
#include "grouping/AgrupAgreg.h"
#include "grouping/SelReg_THDHarmonicos.h"
#include "platform/Grade.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

namespace teste {

class AgrupAgregTeste : public JanelaPrincipalTeste {
protected:
    void SetUp() override {
        JanelaPrincipalTeste::SetUp();
        PrimeiraAtivacao = 1;
        j_ = FormAgrupAgreg = new TFormAgrupAgreg();
        QObject::connect(j_, &TFormAgrupAgreg::LimpezaConcluida, [this] { ++limpezas_; });
        s_ = FormSelReg_THDHarmonicos = new TFormSelReg_THDHarmonicos();
        limpezas_ = 0;
        ReiniciarAgrupAgreg = 0;
    }
    void TearDown() override {
        delete s_;
        FormSelReg_THDHarmonicos = nullptr;
        delete j_;
        FormAgrupAgreg = nullptr;
        JanelaPrincipalTeste::TearDown();
    }

    TFormAgrupAgreg* j_ = nullptr;
    TFormSelReg_THDHarmonicos* s_ = nullptr;
    int limpezas_ = 0;
};

} // namespace teste
