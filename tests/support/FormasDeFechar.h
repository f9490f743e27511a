// The ways an operator ends a window: its own button, its close box and Escape, for tests that
// check each ends it alike.
#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

namespace teste {

// Escape typed in a window: to the control that has the focus in it, as a key press is delivered.
inline void TeclarEscape(QWidget* janela) {
    QWidget* alvo = janela->focusWidget() ? janela->focusWidget() : janela;
    QKeyEvent tecla(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(alvo, &tecla);
}

struct FormaDeFechar {
    std::string nome;
    std::function<void(QWidget*)> fechar;
};

// Its close box and Escape; with `botao`, the window's own button (named `nomeBotao`) first.
inline std::vector<FormaDeFechar> FormasDeFechar(std::function<void()> botao = {}, const char* nomeBotao = "") {
    std::vector<FormaDeFechar> formas;
    if (botao)
        formas.push_back({nomeBotao, [botao](QWidget*) { botao(); }});
    formas.push_back({"caixa de fechar", [](QWidget* j) { j->close(); }});
    formas.push_back({"Esc", TeclarEscape});
    return formas;
}

} // namespace teste
