// A window's refresh timer kept armed (active, with its interval) but never firing on its
// own: the test calls the timer's handler itself, so a slow machine never adds a refresh
// in the middle of what the test checks.
#pragma once

#include <QEvent>
#include <QObject>
#include <QTimer>

namespace teste {

class TimerContido : public QObject {
public:
    void Conter(QTimer* timer) { timer->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* evento) override { return evento->type() == QEvent::Timer; }
};

} // namespace teste
