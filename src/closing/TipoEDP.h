// Digital-input type window.
#pragma once

#include "platform/Instancia.h"

#include <QDialog>

class QPushButton;
class QSpinBox;

class TFormTipoEDP : public QDialog {
    Q_OBJECT
public:
    explicit TFormTipoEDP(QWidget* parent = nullptr);
    ~TFormTipoEDP() override;

    // Types of digital inputs 1 to 3; the device-configuration file takes them from here.
    QSpinBox* CSpinEditEDP1 = nullptr;
    QSpinBox* CSpinEditEDP2 = nullptr;
    QSpinBox* CSpinEditEDP3 = nullptr;
    QPushButton* BitBtnAlterar = nullptr;

    void BitBtnAlterarClick();
};

extern plataforma::Instancia<TFormTipoEDP> FormTipoEDP;

// Stores the current device's record of the device-configuration file again (the input
// types come from the type window), ends the digital-input loop and closes `janela`. With
// `avisar`, other windows are told the record changed. Refused at the read-only level and
// for a unit id outside the file.
void GravarEntradasDigitais(QDialog* janela, bool avisar);
