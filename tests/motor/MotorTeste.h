// Fixture of the motor-module windows' tests: the reading window, the status window, the log
// viewer, the new-commands window and the computed minima-and-maxima window, with a
// registered, connected model-148 meter on 127.0.0.2 (unit id 1). The simulated module can
// change a register when a coil is written, as the module answers a command.
#pragma once

#include "support/JanelaPrincipalTeste.h"

#include "core/DispositivoAtual.h"
#include "core/Password.h"
#include "core/Requisicoes.h"
#include "core/Selecao.h"
#include "motor/DravikSocNovosCMDs.h"
#include "motor/LeituraLog.h"
#include "motor/dravik.h"
#include "reading/Delta.h"

#include <QMap>
#include <QMutex>
#include <QMutexLocker>
#include <QPair>

namespace teste {

class MotorTeste : public JanelaPrincipalTeste {
protected:
    void SetUp() override {
        JanelaPrincipalTeste::SetUp();
        FormDelta = new TFormDelta();
        FormDravik = new TFormDravik();
        FormLeituraLog = new TFormLeituraLog();
        FormDravikSocNovos_CMD = new TFormDravikSocNovos_CMD();
        PrimeiraAtivacao = 1;
        LoginNormal = 1;
        sim_ = &SimuladoAtual(1, 12345, 148, 1, 10, QStringLiteral("Motor"),
                                 [this](const RequisicaoRegistrada& r) { Reagir(r); });
    }

    void TearDown() override {
        FormDravik->LeituraEmCurso = 0;
        delete FormDravikSocNovos_CMD;
        FormDravikSocNovos_CMD = nullptr;
        delete FormLeituraLog;
        FormLeituraLog = nullptr;
        delete FormDravik;
        FormDravik = nullptr;
        delete FormDelta;
        FormDelta = nullptr;
        JanelaPrincipalTeste::TearDown();
    }

    // When coil `coil` is written, input register `registro` takes `valor`.
    void AoLigarCoil(int coil, int registro, uint16_t valor) {
        QMutexLocker trava(&mutex_);
        reacoes_[coil] = {registro, valor};
    }

    // Coils written, in order.
    QList<int> CoilsEscritas() const {
        QList<int> coils;
        for (const RequisicaoRegistrada& r : sim_->Requisicoes())
            if (r.funcao == 5)
                coils << r.endereco + 1;
        return coils;
    }
    int Leituras(int registro) const {
        int n = 0;
        for (const RequisicaoRegistrada& r : sim_->Requisicoes())
            if (r.funcao == 4 && r.endereco + 30001 == registro)
                ++n;
        return n;
    }

    Simulador* sim_ = nullptr;

private:
    void Reagir(const RequisicaoRegistrada& r) {
        if (r.funcao != 5)
            return;
        QPair<int, uint16_t> reacao;
        {
            QMutexLocker trava(&mutex_);
            if (!reacoes_.contains(r.endereco + 1))
                return;
            reacao = reacoes_.value(r.endereco + 1);
        }
        sim_->DefinirInput(1, reacao.first, reacao.second);
    }

    QMutex mutex_;
    QMap<int, QPair<int, uint16_t>> reacoes_;
};

} // namespace teste
