// Live flicker window: the short-term (PST) and long-term (PLT) flicker severity of the three
// voltages of the current device, read again once a second while the window is shown.
#pragma once

#include "platform/Instancia.h"

#include <QDialog>

class QFrame;
class QLabel;
class QLineEdit;
class QShowEvent;
class QTimer;

class TForm_Flicker : public QDialog {
    Q_OBJECT
public:
    explicit TForm_Flicker(QWidget* parent = nullptr);
    ~TForm_Flicker() override;

    // Handlers.
    void FormShow();
    void TimerFlickerTimer();
    void FormClose();

    // True from a tick's start until its last read has returned.
    bool Ocupada() const { return ocupada_; }

    QLabel* Label1 = nullptr;   // "PST"
    QLabel* Label2 = nullptr;   // "PLT"
    QLabel* LabelV1 = nullptr;
    QLabel* LabelV2 = nullptr;
    QLabel* LabelV3 = nullptr;
    QFrame* Panel1 = nullptr;
    QLineEdit* EditPST1 = nullptr;
    QLineEdit* EditPST2 = nullptr;
    QLineEdit* EditPST3 = nullptr;
    QLineEdit* EditPLT1 = nullptr;
    QLineEdit* EditPLT2 = nullptr;
    QLineEdit* EditPLT3 = nullptr;
    QTimer* TimerFlicker = nullptr;

    void done(int resultado) override;

protected:
    void showEvent(QShowEvent* evento) override;

private:
    void LerValores();

    bool ocupada_ = false;
    bool tickPendente_ = false;   // a tick waits for another window's request to end
};

extern plataforma::Instancia<TForm_Flicker> Form_Flicker;

// Column heads for a connection type; false when the type leaves them as they are.
bool CabecalhosFlicker(int32_t tipoLigacao, QString (&cabecalhos)[3]);
// Whether a column (1..3) of the flicker window is read for a connection type.
bool ColunaFlickerLida(int32_t tipoLigacao, int coluna);
// The byte-order pair read from the device: 85 when it is 0x32 0x10 and the read succeeded.
int32_t SemReordenarDaOrdem(bool lida, uint8_t b0, uint8_t b1);
