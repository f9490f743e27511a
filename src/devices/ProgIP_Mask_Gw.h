// IP, mask and gateway programming window: finds the Ethernet interfaces on the network and
// gives the chosen one a new address, mask and gateway (and DHCP mode for a device's own
// interface); the register row then takes the new addresses.
#pragma once

#include "platform/Instancia.h"
#include "devices/UdpSearch.h"

#include <QDialog>
#include <QList>
#include <cstdint>

class QButtonGroup;
class QCloseEvent;
class QComboBox;
class QGroupBox;
class QHideEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QShowEvent;
class QTimer;
class TStringGrid;

class TFormProgIP_Mask_Gw : public QDialog {
    Q_OBJECT
public:
    explicit TFormProgIP_Mask_Gw(QWidget* parent = nullptr);
    ~TFormProgIP_Mask_Gw() override;

    // Handlers.
    void FormCreate();
    void FormShow();
    void FormClose();
    bool FormCloseQuery() const;   // false while a search runs
    void ProcuraButtonClick();
    void TimerBuscaDispTimer();
    void UdpSearchStringGridClick();
    void ProgDispButtonClick();
    void RadioGroupMascSubRedeClick();
    void ComboBoxMascSubRedeChange();
    void ComboBoxMascSubRedeDropDown();
    void ComboBoxDHCPClick();
    void DispositivosEncontrados();
    // After the set-IP reply: buttons back; an acknowledged one updates the register row.
    void ProgramacaoRespondida();

    int RadioGroupIndex() const;
    void SetRadioGroupIndex(int indice);
    UdpDeviceRecord RegistroDaLinha(int linha) const;

    QGroupBox* GroupBoxDispositivos = nullptr;
    TStringGrid* UdpSearchStringGrid = nullptr;
    QPushButton* ProcuraButton = nullptr;
    QGroupBox* RadioGroupMascSubRede = nullptr;
    QButtonGroup* BotoesMascSubRede = nullptr;
    QComboBox* ComboBoxMascSubRede = nullptr;
    QComboBox* ComboBoxDHCP = nullptr;
    QPushButton* ProgDispButton = nullptr;
    QTimer* TimerBuscaDisp = nullptr;
    QLabel* LabelEndereco = nullptr;
    QLabel* LabelGateway = nullptr;
    QLabel* LabelMascara = nullptr;
    QLabel* LabelDHCP = nullptr;
    QLineEdit* IPControlEndereco = nullptr;
    QLineEdit* IPControlGateway = nullptr;
    QLineEdit* IPControlMascara = nullptr;

    TUdpSearch* UdpProgIP = nullptr;
    uint8_t BuscaEmCursoIP = 0;
    uint8_t ModuloSelecionado = 0;   // 0xAA module, 0x55 own interface
    uint8_t DhcpSelecionado = 0;     // 8 on, 0 off

protected:
    void showEvent(QShowEvent* evento) override;
    void hideEvent(QHideEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

private:
    void PreencherMascaras();
    void AtualizarCadastro();
    QList<UdpDeviceRecord> registros_;
    UdpDeviceRecord escolhido_;      // the interface being programmed
    QString novoIP_;                 // the address last programmed into it
    int indiceMascara_ = 0;
    bool emClique_ = false;
};

extern plataforma::Instancia<TFormProgIP_Mask_Gw> FormProgIP_Mask_Gw;
