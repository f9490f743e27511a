// Mass-memory configuration window.
#pragma once

#include <QDialog>

class TFormMemoria : public QDialog {
    Q_OBJECT
public:
    explicit TFormMemoria(QWidget* parent = nullptr);
    ~TFormMemoria() override;
};

extern TFormMemoria* FormMemoria;
