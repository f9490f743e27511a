// Flicker settings window: the nominal values of the device's flicker measurement
// (120 V / 60 Hz or 230 V / 60 Hz), two bits of holding register 40007, and the command that
// makes the device apply them and restart.
#pragma once

#include "platform/Instancia.h"

#include <QDialog>
#include <cstdint>

class QGroupBox;
class QPushButton;
class QRadioButton;
class QShowEvent;

class TFormConfigFlicker : public QDialog {
    Q_OBJECT
public:
    explicit TFormConfigFlicker(QWidget* parent = nullptr);
    ~TFormConfigFlicker() override;

    // Handlers.
    void FormShow();
    void ButtonAlterarClick();

    bool Ocupada() const { return ocupada_; }

    QGroupBox* GroupBox1 = nullptr;
    QRadioButton* RadioButton120_60 = nullptr;
    QRadioButton* RadioButton230_60 = nullptr;
    QPushButton* ButtonAlterar = nullptr;

protected:
    void showEvent(QShowEvent* evento) override;

private:
    void AplicarBotoes();

    uint8_t registro_[2] = {};   // 40007 as last read, high byte first
    bool ocupada_ = false;
};

extern plataforma::Instancia<TFormConfigFlicker> FormConfigFlicker;

// The nominal-value choice shown for the high byte of 40007: 120 or 230, 0 for none.
int NominalFlickerMostrado(uint8_t alto);
// The high byte written for a choice (120, 230, or 0 for none: unchanged).
uint8_t NominalFlickerGravado(uint8_t alto, int nominal);
