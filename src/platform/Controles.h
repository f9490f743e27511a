// Creation of a window's controls in code: every control gets its name as object name, so
// tests and the window's own code find it by the name it has on the form.
#pragma once

#include <QString>

#include <initializer_list>

class QLineEdit;
class QObject;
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

// Shows or hides, enables or disables every control of the list.
void Visiveis(std::initializer_list<QWidget*> controles, bool visivel);
void Habilitados(std::initializer_list<QWidget*> controles, bool habilitado);

// Puts `texto` in a field shown from its start: setText leaves the cursor at the end, and a
// text longer than the field would open scrolled to its end.
void TextoDoInicio(QLineEdit* campo, const QString& texto);

// An editable field's background: the window colour when enabled, the button face when not.
void CorCampo(QWidget* campo, bool habilitado);

// A control an operator clicks: a widget inside a window, or a menu item (a window or a timer
// is none).
bool EhControle(const QObject* objeto);
// Whether control `controle` can be clicked now: enabled and shown within its window (whether
// that window is on screen or not); a menu item enabled and shown.
bool ControleAcionavel(const QObject* controle);
// The window a control belongs to (a menu item's: the menu's owner), while it is on screen;
// nullptr otherwise.
QWidget* JanelaVisivelDoControle(const QObject* controle);

} // namespace plataforma
