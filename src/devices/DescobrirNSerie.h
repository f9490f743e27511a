// Serial-number discovery window: asks unit ids behind the current connection for their serial numbers.
#pragma once

#include <QDialog>

class TFormDescobrirNSerie : public QDialog {
    Q_OBJECT
public:
    explicit TFormDescobrirNSerie(QWidget* parent = nullptr);
    ~TFormDescobrirNSerie() override;
};

extern TFormDescobrirNSerie* FormDescobrirNSerie;
