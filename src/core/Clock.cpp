#include "core/Clock.h"

TFormClock* FormClock = nullptr;

TFormClock::TFormClock(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormClock"));
}

TFormClock::~TFormClock() = default;

#include "moc_Clock.cpp"
