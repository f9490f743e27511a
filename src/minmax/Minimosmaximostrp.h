// TRP minima and maxima window.
#pragma once

#include "platform/Instancia.h"

#include <QDialog>

class TFormMinimosMaximosTRP : public QDialog {
    Q_OBJECT
public:
    explicit TFormMinimosMaximosTRP(QWidget* parent = nullptr);
    ~TFormMinimosMaximosTRP() override;
};

extern plataforma::Instancia<TFormMinimosMaximosTRP> FormMinimosMaximosTRP;
