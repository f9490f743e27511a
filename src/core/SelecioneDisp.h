// Shared device-selection dialog.
#pragma once

#include <QDialog>

class TFormSelecioneDisp : public QDialog {
    Q_OBJECT
public:
    explicit TFormSelecioneDisp(QWidget* parent = nullptr);
    ~TFormSelecioneDisp() override;
};

extern TFormSelecioneDisp* FormSelecioneDisp;
