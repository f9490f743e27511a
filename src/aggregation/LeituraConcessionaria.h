// Utility-file window.
#pragma once

#include "platform/Instancia.h"

#include <QDialog>

class TFormLeituraConcessionaria : public QDialog {
    Q_OBJECT
public:
    explicit TFormLeituraConcessionaria(QWidget* parent = nullptr);
    ~TFormLeituraConcessionaria() override;
};

extern plataforma::Instancia<TFormLeituraConcessionaria> FormLeituraConcessionaria;
