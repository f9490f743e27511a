// Small helpers the main window's command units share.
#pragma once

#include "core/Main.h"
#include "core/Requisicoes.h"

#include <QPointer>
#include <QString>
#include <cstdint>

class QWidget;

// "Nenhum medidor cadastrado no sistema!" under "Atenção", after a beep.
void AvisarNenhumMedidor(QWidget* pai);
// Shows the selection dialog (with that caption, when given); false when it was cancelled
// (EnderecoAtual = -1).
bool Selecionar(const QString& legenda = {});
// The selection step of the commands: OK makes the chosen device the registered one
// (EnderecoCadastro := EnderecoAtual); Cancel puts EnderecoAtual back from EnderecoCadastro.
bool SelecionarDispositivo(const QString& legenda);
// Unit ids that fit a request frame.
inline bool EnderecoValido(int32_t endereco) { return endereco >= 0 && endereco <= 255; }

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
