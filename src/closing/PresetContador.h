// Counter-preset window.
#pragma once

#include "platform/Instancia.h"

#include <QDialog>

class QPushButton;

// Offers one button that stores the current device's record; the work itself is done by
// GravarEntradasDigitais.
class TFormPresetContador : public QDialog {
    Q_OBJECT
public:
    explicit TFormPresetContador(QWidget* parent = nullptr);
    ~TFormPresetContador() override;

    // Created as a child of the dialog, which deletes it.
    QPushButton* BitBtnAlterar = nullptr;
    void BitBtnAlterarClick();
};

extern plataforma::Instancia<TFormPresetContador> FormPresetContador;
