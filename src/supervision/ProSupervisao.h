// Supervision programming window.
#pragma once

#include <QDialog>

class TFormProg_Supervisao : public QDialog {
    Q_OBJECT
public:
    explicit TFormProg_Supervisao(QWidget* parent = nullptr);
    ~TFormProg_Supervisao() override;
};

extern TFormProg_Supervisao* FormProg_Supervisao;
