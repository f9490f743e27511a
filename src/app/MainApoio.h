// Small helpers the main window's command units share.
#pragma once

#include "app/Main.h"
#include "core/LacoOperador.h"
#include "core/Requisicoes.h"
#include "core/SelecioneDisp.h"

#include <QPointer>
#include <QString>
#include <cstdint>

class QWidget;

// A handler for a control's signal: the main window's commands open windows and start loops,
// so one clicked while another command (a closed window's loop included) is still on the
// stack waits until it has returned and then runs from the event loop. `controle`: the
// control clicked, so that clicking it again meanwhile does not run it twice. While a loop
// that runs until the operator stops it holds the line, nothing waits for it: the click is
// answered at once with how to stop that loop first.
inline auto QuandoLivre(TFormMain* janela, void (TFormMain::*metodo)(), const QObject* controle = nullptr) {
    return [chamada = ChamadaDaJanela(janela, metodo), controle] {
        if (!RecusadoPeloLaco(controle))
            ExecutarComando(chamada, controle);
    };
}
