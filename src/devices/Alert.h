// Firmware alert window: the selected device runs a firmware newer than this program knows.
#pragma once

#include "platform/Instancia.h"

#include <QDialog>
#include <cstdint>

class QLabel;
class QPushButton;

class TFormAlert : public QDialog {
    Q_OBJECT
public:
    explicit TFormAlert(QWidget* parent = nullptr);
    ~TFormAlert() override;

    void FormShow();
    void Button1Click();

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    // Contact details of the edition (support telephone, software page, support e-mail); this
    // edition configures none, and the window never shows them.
    QLabel* LabelSuporte = nullptr;
    QLabel* LabelSite = nullptr;
    QLabel* LabelEmail = nullptr;
    QPushButton* Button1 = nullptr;

protected:
    void showEvent(QShowEvent* evento) override;
};

extern plataforma::Instancia<TFormAlert> FormAlert;

// Shows the firmware alert window modally when the device's firmware is newer than this
// program knows (FirmwareMaisRecente); otherwise nothing.
void VerificarVersaoFirmware(int32_t modelo, int32_t firmware);
