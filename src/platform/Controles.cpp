#include "platform/Controles.h"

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

} // namespace plataforma
