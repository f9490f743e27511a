// Daily on/off events window.
#pragma once

#include "platform/Instancia.h"

#include <QDialog>

// A plain dialog without members of its own, reached through the shared FormProgEventos.
class TFormProgEventos : public QDialog {
    Q_OBJECT
public:
    explicit TFormProgEventos(QWidget* parent = nullptr);
    ~TFormProgEventos() override;
};

extern plataforma::Instancia<TFormProgEventos> FormProgEventos;
