// Partitioned mass-memory configuration window.
#pragma once

#include <QDialog>

class TFormMemoriaMassaParticionada : public QDialog {
    Q_OBJECT
public:
    explicit TFormMemoriaMassaParticionada(QWidget* parent = nullptr);
    ~TFormMemoriaMassaParticionada() override;
};

extern TFormMemoriaMassaParticionada* FormMemoriaMassaParticionada;
