// Creation of a window's controls in code: every control gets its name as object name, so
// tests and the window's own code find it by the name it has on the form.
#pragma once

#include <QString>

class QWidget;

namespace plataforma {

// A new control of type T on `pai`, named `nome`; `texto`, when not empty, is its caption
// (for controls that have one).
template <class T>
T* Controle(QWidget* pai, const char* nome, const QString& texto = {}) {
    auto* c = new T(pai);
    c->setObjectName(QString::fromLatin1(nome));
    if constexpr (requires { c->setText(texto); }) {
        if (!texto.isEmpty())
            c->setText(texto);
    }
    return c;
}

// The same, kept in the window's member `membro` as well.
template <class T>
T* Controle(QWidget* pai, T*& membro, const char* nome, const QString& texto = {}) {
    membro = Controle<T>(pai, nome, texto);
    return membro;
}

} // namespace plataforma
