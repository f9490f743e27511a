// Change of a registered IP address: rewrites the address kept in a device's register row,
// for a device whose address was changed by other means. It talks to no device.
#pragma once

#include "platform/Instancia.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QShowEvent;

class TFormAlterarIP : public QDialog {
    Q_OBJECT
public:
    explicit TFormAlterarIP(QWidget* parent = nullptr);
    ~TFormAlterarIP() override;

    // Handlers.
    void FormShow();
    void BitBtnAlteraIPClick();

    QLabel* Label5 = nullptr;
    QLabel* LabelNSerie = nullptr;
    QLabel* LabelDescricao = nullptr;
    QLineEdit* EditIP = nullptr;         // the new address, at most 15 characters
    QLineEdit* EditNSerie = nullptr;     // the row's serial number, 7 digits (disabled)
    QLineEdit* EditDescricao = nullptr;  // the row's description (disabled)
    QPushButton* BitBtnAlteraIP = nullptr;

protected:
    void showEvent(QShowEvent* evento) override;
};

extern plataforma::Instancia<TFormAlterarIP> FormAlterarIP;
