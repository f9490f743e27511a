// Percentile settings window: which percentile (P95 to P99) the device uses for its
// aggregation indicators and, on model 161, for PST (holding registers 42201 and 42202).
#pragma once

#include "platform/Instancia.h"

#include <QDialog>
#include <cstdint>

class QComboBox;
class QGroupBox;
class QPushButton;
class QShowEvent;

class TFormConfigPercentil : public QDialog {
    Q_OBJECT
public:
    explicit TFormConfigPercentil(QWidget* parent = nullptr);
    ~TFormConfigPercentil() override;

    // Handlers.
    void FormShow();
    void Button1Click() { LerConfigPercentil(); }
    void ButtonAlterarClick();
    void ButtonFecharClick();
    void LerConfigPercentil();

    bool Ocupada() const { return ocupada_; }

    QGroupBox* GroupBoxAgre = nullptr;
    QComboBox* ComboAgre = nullptr;
    QGroupBox* GroupBoxPST = nullptr;
    QComboBox* ComboPST = nullptr;
    QPushButton* Button1 = nullptr;        // "Ler"
    QPushButton* ButtonAlterar = nullptr;
    QPushButton* ButtonFechar = nullptr;

protected:
    void showEvent(QShowEvent* evento) override;

private:
    void AplicarBotoes();

    bool ocupada_ = false;
};

extern plataforma::Instancia<TFormConfigPercentil> FormConfigPercentil;

// Whether "Alterar" also writes the PST choice (42202); set each time the window is shown.
extern bool EscreverPST;

// The combo item for a register's two bytes as received (the low byte of the index first):
// the index 0..4, any other value P95 (0).
int IndicePercentil(uint8_t primeiro, uint8_t segundo);
