// IP programming by MAC address: an interface that cannot be reached at its address is given
// a new one by a broadcast naming its MAC; its register row then follows.
#pragma once

#include "platform/Instancia.h"

#include <QDialog>
#include <QString>
#include <cstdint>

class QHideEvent;
class QLabel;
class QLineEdit;
class QMouseEvent;
class QPushButton;
class QShowEvent;
class QTimer;
class TUdpSearch;

class TFormProgIPviaMAC : public QDialog {
    Q_OBJECT
public:
    explicit TFormProgIPviaMAC(QWidget* parent = nullptr);
    ~TFormProgIPviaMAC() override;

    // Handlers.
    void FormShow();
    void FormClose();
    void MaskEditEnderecoMACChange();
    void Timer_ProgIPTimer();
    void ButtonProgIP_MACClick();
    // Once the broadcast has left: the serial number read at the new address, its row updated.
    void AtualizarCadastro();

    QLineEdit* MaskEditEnderecoMAC = nullptr;
    QLineEdit* IPControlEndereco = nullptr;
    QPushButton* ButtonProgIP_MAC = nullptr;
    QTimer* Timer_ProgIP = nullptr;
    QLabel* LabelIP = nullptr;
    QLabel* LabelMac = nullptr;

    TUdpSearch* UdpProgIPviaMAC = nullptr;

protected:
    void showEvent(QShowEvent* evento) override;
    void hideEvent(QHideEvent* evento) override;
    void mouseMoveEvent(QMouseEvent* evento) override;
};

extern plataforma::Instancia<TFormProgIPviaMAC> FormProgIPviaMAC;

// value(character p) × 16 + value(character q), positions 1-based, "A" to "F" giving 10 to 15
// and digits their value. Any other character (lower case included), or a position outside
// the text, gives 0 with `ok` false.
uint8_t ConverterHexByte(const QString& texto, int p, int q, bool* ok = nullptr);
