// Discovery window: finds the devices on the local network over UDP, reads the chosen one's
// serial number over Modbus TCP and adds it to the register.
#pragma once

#include "platform/Instancia.h"
#include "devices/UdpSearch.h"

#include <QDialog>
#include <QList>
#include <cstdint>

class QCloseEvent;
class QGroupBox;
class QHideEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QShowEvent;
class QTimer;
class TStringGrid;
struct Dispositivo;

class TFormBuscaDisp : public QDialog {
    Q_OBJECT
public:
    explicit TFormBuscaDisp(QWidget* parent = nullptr);
    ~TFormBuscaDisp() override;

    // Handlers.
    void FormCreate();
    void FormShow();
    void FormClose();
    bool FormCloseQuery() const;   // false while a search runs
    void ProcuraButtonClick();
    void TimerBuscaDispTimer();
    void UdpSearchStringGridClick();
    void BitBtnAdicionarClick();
    // The thread found interfaces: new sender addresses become rows.
    void DispositivosEncontrados();

    // The record a grid row was filled from (row 1 is the first); empty past the rows.
    UdpDeviceRecord RegistroDaLinha(int linha) const;

    QGroupBox* GroupBoxDispositivos = nullptr;
    TStringGrid* UdpSearchStringGrid = nullptr;
    QPushButton* ProcuraButton = nullptr;
    QLineEdit* IpAddressEdit = nullptr;
    QLineEdit* MacAddresEdit = nullptr;
    QLineEdit* EditNSerie = nullptr;
    QLineEdit* EditDescr = nullptr;
    QPushButton* BitBtnAdicionar = nullptr;
    QTimer* TimerBuscaDisp = nullptr;
    QLabel* LabelIP = nullptr;
    QLabel* LabelMac = nullptr;
    QLabel* LabelNSerie = nullptr;
    QLabel* LabelDescr = nullptr;
    QLabel* LabelParametros = nullptr;

    TUdpSearch* UdpBuscaDisp = nullptr;
    uint8_t BuscaEmCurso = 0;

protected:
    void showEvent(QShowEvent* evento) override;
    void hideEvent(QHideEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

    // "Adicionar" enabled, or greyed with its hint saying why.
    void PermitirAdicionar(bool pode, const QString& porque = {});

private:
    void LimparGrade();
    bool LerSerieDoDispositivo(bool modulo, Dispositivo& escolhido);
    QList<UdpDeviceRecord> registros_;   // one per filled grid row, in row order
    bool emClique_ = false;
};

extern plataforma::Instancia<TFormBuscaDisp> FormBuscaDisp;

// Non-zero when the MAC address of the device last chosen here does not begin with
// "00:20:4A" (1), respectively "00:80:A3" (2), the prefixes of the serial-to-Ethernet
// converter modules: both non-zero means the device has an Ethernet interface of its own.
extern uint32_t MacNaoConversor1;
extern uint32_t MacNaoConversor2;

// Closes the main connection when it is open and waits until it is closed.
void FecharConexaoModbus();

// Adds the device chosen in the window to the register; true when the row was appended and
// the device made current. Refused at the restricted level.
bool AdicionarDispositivoDescoberto(TFormBuscaDisp* janela);
