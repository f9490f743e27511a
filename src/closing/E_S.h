// Inputs and outputs window.
#pragma once

#include "platform/Instancia.h"

#include <QDialog>

// A plain dialog that adds only its own construction and destruction to QDialog.
class TFormE_S : public QDialog {
    Q_OBJECT
public:
    explicit TFormE_S(QWidget* parent = nullptr);
    ~TFormE_S() override;
};

extern plataforma::Instancia<TFormE_S> FormE_S;
