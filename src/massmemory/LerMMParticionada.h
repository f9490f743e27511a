// Partitioned mass-memory reading window.
#pragma once

#include <QDialog>

class TFormLerMemoriaParticionada : public QDialog {
    Q_OBJECT
public:
    explicit TFormLerMemoriaParticionada(QWidget* parent = nullptr);
    ~TFormLerMemoriaParticionada() override;
};

extern TFormLerMemoriaParticionada* FormLerMemoriaParticionada;
