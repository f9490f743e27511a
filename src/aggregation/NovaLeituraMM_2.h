// Aggregation-memory window.
#pragma once

#include "platform/Instancia.h"

#include <QDialog>

class TForm_Ler_MM : public QDialog {
    Q_OBJECT
public:
    explicit TForm_Ler_MM(QWidget* parent = nullptr);
    ~TForm_Ler_MM() override;
};

extern plataforma::Instancia<TForm_Ler_MM> Form_Ler_MM;
