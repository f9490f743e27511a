// Device clock window.
#pragma once

#include <QDialog>

class TFormClock : public QDialog {
    Q_OBJECT
public:
    explicit TFormClock(QWidget* parent = nullptr);
    ~TFormClock() override;
};

extern TFormClock* FormClock;
