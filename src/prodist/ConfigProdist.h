// PRODIST configuration window.
#pragma once

#include "platform/Instancia.h"

#include <QDialog>

class TFormConfigProdist : public QDialog {
    Q_OBJECT
public:
    explicit TFormConfigProdist(QWidget* parent = nullptr);
    ~TFormConfigProdist() override;
};

extern plataforma::Instancia<TFormConfigProdist> FormConfigProdist;
