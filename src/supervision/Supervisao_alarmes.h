// Supervision alarm view: the states of the two alarm groups of a model-152 device, its hours
// of operation and system starts, and the states of its relays and alarm groups; opened from
// the reading window. "&Reset Alarmes" clears the device's alarms (coil 88) and the view.
#pragma once

#include "platform/Instancia.h"

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QShowEvent;
class QToolButton;

class TFormSPV_Alarmes : public QDialog {
    Q_OBJECT
public:
    explicit TFormSPV_Alarmes(QWidget* parent = nullptr);
    ~TFormSPV_Alarmes() override;

    static constexpr int kAlarmes = 12;

    QGroupBox* GroupBoxGrupoAlm1 = nullptr;   // "Grupo 1 de Alarmes"
    QGroupBox* GroupBoxGrupoAlm2 = nullptr;   // "Grupo 2 de Alarmes"
    // Index k is alarm k + 1: CheckBoxALM1[0] is CheckBoxALM1_1.
    QCheckBox* CheckBoxALM1[kAlarmes] = {};
    QCheckBox* CheckBoxALM2[kAlarmes] = {};
    QLineEdit* EditSPV_Alm_Operacao = nullptr;   // "Horas de operação"
    QLineEdit* EditSPV_Alm_Partidas = nullptr;   // "Partidas do sistema"
    QLineEdit* EditStatusRL1 = nullptr;
    QLineEdit* EditStatusRL2 = nullptr;
    QLineEdit* EditStatusALM1 = nullptr;
    QLineEdit* EditStatusALM2 = nullptr;
    QToolButton* SpeedButtonReset = nullptr;    // "&Reset Alarmes"
    QToolButton* SpeedButtonFechar = nullptr;   // "&Fechar"

    // Empties the six edits and unchecks the 24 boxes; with `legendas`, the boxes get their
    // captions "ALM1_1" to "ALM2_12" again.
    void Limpar(bool legendas);
    // Coil 88 on to the current model-152 device, then the view cleared; a failure is shown.
    void SpeedButtonResetClick();
    void SpeedButtonFecharClick();

protected:
    void showEvent(QShowEvent* evento) override;

private:
    void Resetar();
};

extern plataforma::Instancia<TFormSPV_Alarmes> FormSPV_Alarmes;
