// The shared selection dialog in a test's script.
#pragma once

#include "core/Cfg.h"
#include "core/SelecioneDisp.h"
#include "platform/Tabela.h"
#include "support/DialogosRoteiro.h"

#include <QDialog>
#include <gtest/gtest.h>

namespace teste {

// The next modal window is the selection dialog; the operator picks register row `linha`
// (0-based) or, for -1, cancels.
inline void EsperarSelecao(DialogosRoteiro& dialogos, int linha) {
    dialogos.EsperarModal([linha](QDialog* janela) {
        EXPECT_EQ(janela, FormSelecioneDisp);
        if (linha < 0) {
            FormSelecioneDisp->BitBtnCancelarClick();
        } else {
            EXPECT_TRUE(Medidor()->IrParaLinha(linha));
            FormSelecioneDisp->BitBtnSelecionarClick();
        }
        return int(QDialog::Rejected);
    });
}

} // namespace teste
