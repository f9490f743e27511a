#include "platform/Controles.h"

#include <QAction>
#include <QMenu>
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

void CorCampo(QWidget* campo, bool habilitado) {
    QPalette p = campo->palette();
    p.setColor(QPalette::Base, campo->style()->standardPalette().color(habilitado ? QPalette::Base : QPalette::Button));
    campo->setPalette(p);
}

bool EhControle(const QObject* objeto) {
    if (qobject_cast<const QAction*>(objeto))
        return true;
    const auto* w = qobject_cast<const QWidget*>(objeto);
    return w && !w->isWindow();
}

namespace {

// A menu item is reached through the menus that hold it; one that no menu holds, directly.
bool ItemAcionavel(const QAction* item) {
    if (!item->isEnabled() || !item->isVisible())
        return false;
    bool emMenu = false;
    for (const QObject* o : item->associatedObjects()) {
        const auto* menu = qobject_cast<const QMenu*>(o);
        if (!menu)
            continue;
        emMenu = true;
        if (menu->isEnabled() && ItemAcionavel(menu->menuAction()))
            return true;
    }
    return !emMenu;
}

} // namespace

bool ControleAcionavel(const QObject* controle) {
    if (const auto* item = qobject_cast<const QAction*>(controle))
        return ItemAcionavel(item);
    const auto* w = qobject_cast<const QWidget*>(controle);
    return w && w->isEnabled() && w->isVisibleTo(w->window());
}

} // namespace plataforma
