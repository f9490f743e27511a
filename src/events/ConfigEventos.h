// Voltage-event configuration window: reads and programs the nominal voltage and frequency,
// the sag, swell and interruption thresholds and hystereses, the reference voltage, and sets
// the device clock while programming. No command opens it; it works on the current device.
#pragma once

#include "platform/Instancia.h"

#include <QDialog>

// Forward declarations are enough because the class holds these widgets by pointer; a source that
// calls into one has to include its Qt header.
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTimeEdit;
class QTimer;

class TFormConfigEventos : public QDialog {
    Q_OBJECT
public:
    explicit TFormConfigEventos(QWidget* parent = nullptr);
    ~TFormConfigEventos() override;

    QGroupBox* GroupBoxRelogio = nullptr;
    QRadioButton* RadioButtonManual = nullptr;
    QRadioButton* RadioButtonPC = nullptr;
    QLabel* LabelData = nullptr;
    QDateEdit* DateTimePickerData = nullptr;
    QLabel* LabelHora = nullptr;
    QTimeEdit* DateTimePickerHora = nullptr;
    QGroupBox* GroupBoxTensaoNominal = nullptr;
    QLineEdit* MaskEditTensaoNominal = nullptr;
    // Qt makes radio buttons with the same parent exclude one another, so the three unit buttons
    // need a parent separate from the other radio pairs to keep the choices independent.
    QRadioButton* RadioButtonVolt = nullptr;
    QRadioButton* RadioButtonkiloVolt = nullptr;
    QRadioButton* RadioButtonMegaVolt = nullptr;
    QGroupBox* GroupBoxTensaoReferencia = nullptr;
    QRadioButton* RadioButtonTFixa = nullptr;
    QRadioButton* RadioButtonTDeslizante = nullptr;
    QGroupBox* GroupBoxFrequencia = nullptr;
    QRadioButton* RadioButton60Hz = nullptr;
    QRadioButton* RadioButton50Hz = nullptr;
    QGroupBox* GroupBoxAfundamento = nullptr;
    QLineEdit* MaskEditDipThreshold = nullptr;
    QLineEdit* MaskEditDipHisterese = nullptr;
    QGroupBox* GroupBoxElevacao = nullptr;
    QLineEdit* MaskEditSwellThreshold = nullptr;
    QLineEdit* MaskEditSwellHisterese = nullptr;
    QGroupBox* GroupBoxInterrupcao = nullptr;
    QLineEdit* MaskEditIntThreshold = nullptr;
    QLineEdit* MaskEditIntHisterese = nullptr;
    QPushButton* BitBtnConfigPeriodosLer = nullptr;
    QPushButton* BitBtnConfigPeriodoAlterar = nullptr;
    QPushButton* BitBtnConfigPeriodoCancelar = nullptr;
    QTimer* Timer = nullptr;

    void FormCreate();
    void FormShow();
    void FormClose();
    void LerConfigEventos();
    void BitBtnConfigPeriodosLerClick();
    void BitBtnConfigPeriodoAlterarClick();
    void BitBtnConfigPeriodoCancelarClick();
    void RadioButtonManualClick();
    void RadioButtonPCClick();
    void TimerTimer();

    // A read or a write is running.
    bool Ocupado() const { return ocupado_; }
    // QDialog sends accept() and reject() through done(), and Escape and the title-bar close end
    // in reject(), so this one override sees each of those ways out.
    void done(int resultado) override;

protected:
    // Qt also delivers this event when a minimized window is restored; spontaneous() tells that
    // case from a fresh opening.
    void showEvent(QShowEvent* evento) override;
    // QDialog's own handler turns Enter into a click on the default button and Escape into
    // reject(), so keys not passed on to it lose that behaviour.
    void keyPressEvent(QKeyEvent* evento) override;

private:
    void HabilitarRelogioManual(bool habilitar);
    void DefinirOcupado(bool ocupado);
    // Starts false, so Ocupado() reports idle until an operation begins.
    bool ocupado_ = false;
};

extern plataforma::Instancia<TFormConfigEventos> FormConfigEventos;
