// Export settings window: the export folder and whether the exports that support it scramble
// their text.
#pragma once

#include "platform/Instancia.h"

#include <QDialog>
#include <cstdint>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class TFormSistemaCriptografia : public QDialog {
    Q_OBJECT
public:
    explicit TFormSistemaCriptografia(QWidget* parent = nullptr);
    ~TFormSistemaCriptografia() override;

    QGroupBox* RadioGroup1 = nullptr;
    QRadioButton* RadioButtonCriptografa = nullptr;
    QRadioButton* RadioButtonDescriptografado = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* EditPasta = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* btnSalvar = nullptr;
    QPushButton* btnCancelar = nullptr;

    // The scramble choice as last found in the registry (on until one is found).
    uint8_t EscolhaCriptografar = 1;

    void FormShow();
    void Button1Click();
    void btnSalvarClick();
    void btnCancelarClick();

    // Esc and closing the window act as Cancelar, so a caller never mistakes them for a save.
    void reject() override;

protected:
    void showEvent(QShowEvent* evento) override;
};

extern plataforma::Instancia<TFormSistemaCriptografia> FormSistemaCriptografia;

// Registry key of the export settings (this edition's own).
extern const char* const kChaveCriptografia;
