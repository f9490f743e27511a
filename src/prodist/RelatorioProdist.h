// PRODIST report.
#pragma once

#include "platform/Instancia.h"

#include <QDialog>

class TFormRelatorioProdist : public QDialog {
    Q_OBJECT
public:
    explicit TFormRelatorioProdist(QWidget* parent = nullptr);
    ~TFormRelatorioProdist() override;
};

extern plataforma::Instancia<TFormRelatorioProdist> FormRelatorioProdist;
