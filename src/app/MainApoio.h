// Small helpers the main window's command units share.
#pragma once

#include "app/Main.h"
#include "core/Requisicoes.h"
#include "core/SelecioneDisp.h"

#include <QPointer>
#include <QString>
#include <cstdint>

class QWidget;

// A handler for a control's signal that runs the method when no request is waiting, so a
// command clicked during another window's polling never cuts into its exchange.
inline auto QuandoLivre(TFormMain* janela, void (TFormMain::*metodo)()) {
    QPointer<TFormMain> p(janela);
    return [p, metodo] {
        ExecutarQuandoLivre([p, metodo] {
            if (p)
                (p.data()->*metodo)();
        });
    };
}
