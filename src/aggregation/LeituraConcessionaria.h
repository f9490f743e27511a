// Utility-file window.
#pragma once

#include <QDialog>

class TFormLeituraConcessionaria : public QDialog {
    Q_OBJECT
public:
    explicit TFormLeituraConcessionaria(QWidget* parent = nullptr);
    ~TFormLeituraConcessionaria() override;
};

extern TFormLeituraConcessionaria* FormLeituraConcessionaria;
