// The operator's click on a widget made while the program processes no events (a pause taken
// without processing messages): queued, it reaches the widget only when events are processed
// again, as the window system's input would.
#pragma once

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>

namespace teste {

// The left button pressed and released at the centre of `w`, both queued.
inline void CliqueNaFila(QWidget* w) {
    const QPointF ponto = QRectF(w->rect()).center();
    for (QEvent::Type tipo : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
        QCoreApplication::postEvent(w, new QMouseEvent(tipo, ponto, w->mapToGlobal(ponto), Qt::LeftButton,
                                                       tipo == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                                                       Qt::NoModifier));
}

} // namespace teste
