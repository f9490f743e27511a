/*
 * Sets and queries the state of widgets and menu items. The functions that change something
 * dereference their pointers, so null is not allowed there; the three queries accept null and
 * answer false or nullptr.
 */
#include "platform/Controles.h"

#include <QAction>
#include <QMenu>
#include <QLineEdit>
#include <QPalette>
#include <QStyle>
#include <QWidget>

namespace plataforma {

void Visiveis(std::initializer_list<QWidget*> controles, bool visivel) {
    for (QWidget* w : controles)
        w->setVisible(visivel);
}

void Habilitados(std::initializer_list<QWidget*> controles, bool habilitado) {
    for (QWidget* w : controles)
        w->setEnabled(habilitado);
}

void TextoDoInicio(QLineEdit* campo, const QString& texto) {
    campo->setText(texto);
    campo->setCursorPosition(0);
}

void CorCampo(QWidget* campo, bool habilitado) {
    QPalette p = campo->palette();
    // Taken from the style's palette, not the field's own, whose Base may still hold the colour of
    // an earlier call.
    p.setColor(QPalette::Base, campo->style()->standardPalette().color(habilitado ? QPalette::Base : QPalette::Button));
    campo->setPalette(p);
}

bool EhControle(const QObject* objeto) {
    if (qobject_cast<const QAction*>(objeto))
        return true;
    const auto* w = qobject_cast<const QWidget*>(objeto);
    return w && !w->isWindow();
}

QWidget* JanelaVisivelDoControle(const QObject* controle) {
    for (const QObject* o = controle; o; o = o->parent()) {
        const auto* w = qobject_cast<const QWidget*>(o);
        // A menu is a window of its own, so the walk passes over it: item, menu, then the widget
        // that owns the menu.
        if (w && !qobject_cast<const QMenu*>(w)) {
            QWidget* janela = w->window();
            return janela->isVisible() ? janela : nullptr;
        }
    }
    return nullptr;
}

bool ControleAcionavel(const QObject* controle) {
    // A menu item by its own state: a device's view shows or hides whole menus, and greys the
    // items it does not offer.
    if (const auto* item = qobject_cast<const QAction*>(controle))
        return item->isEnabled() && item->isVisible();
    const auto* w = qobject_cast<const QWidget*>(controle);
    // A hidden container between the control and its window also makes this false.
    return w && w->isEnabled() && w->isVisibleTo(w->window());
}

} // namespace plataforma
