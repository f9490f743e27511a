// IP programming by MAC address: an interface that cannot be reached at its address is given
// a new one by a broadcast naming its MAC; its register row then follows.
#pragma once

#include "core/Cadastro.h"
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

private:
    QString novoIP_;   // the address last programmed
};

extern plataforma::Instancia<TFormProgIPviaMAC> FormProgIPviaMAC;

// value(character p) × 16 + value(character q), positions 1-based, "A" to "F" giving 10 to 15
// and digits their value. Any other character (lower case included), or a position outside
// the text, gives 0 with `ok` false.
uint8_t ConverterHexByte(const QString& texto, int p, int q, bool* ok = nullptr);

// ---- After an interface took a new address (shared with the IP, mask and gateway window) ----
// The programmed device is asked as a device of its own, whether or not it is the current one.

// The serial number of the device of model `modelo` that answers at unit id `unidade` at its
// new address `ip`, into `serie`; false when it does not answer it. The register's cursor stays.
bool LerSerieNoNovoIP(const QString& ip, uint8_t unidade, int modelo, int32_t& serie);
// The register row of `serie` takes `campos` (its new address `ip` among them); when it was
// the current device's row, the current device takes address `ip`. The register's cursor stays
// where it was. False when no row holds `serie` (nothing written).
bool AtualizarLinhaDoNovoIP(QWidget* pai, int32_t serie, const QString& ip, const cadastro::AlteracaoMedidor& campos);
