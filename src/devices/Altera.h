// Changing a meter of models 147 and 148: its ratios TP and TC, connection type and TI are
// written to the meter and read back, the meter applies them, then its serial-to-Ethernet
// interface gets a new address, mask and gateway over UDP. The register row takes the new
// address, description and ratios only once the interface acknowledged.
#pragma once

#include "core/DispositivoAtual.h"
#include "platform/Instancia.h"

#include <QDialog>
#include <QString>

class GrupoOpcoes;
class QCheckBox;
class QComboBox;
class QEvent;
class QHideEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QShowEvent;
class QTabWidget;
class QTimer;
class QWidget;
class TUdpSearch;

class TFormAlterar : public QDialog {
    Q_OBJECT
public:
    explicit TFormAlterar(QWidget* parent = nullptr);
    ~TFormAlterar() override;

    // Handlers.
    void FormCreate();
    void FormShow();
    void FormClose();
    void TimerLeituraUDPTimer();
    void BitBtnAlterarClick();
    void BitBtnCancelarClick();
    void RadioGroupMascSubRedeClick();
    // The interface's answer to the set-IP record (UdpMsgProgrammed).
    void UdpMsgProgrammed();
    // Enter in the description, ratio and TI edits moves the focus on; true when taken.
    bool EditEndKeyPress(int tecla);
    // An octet edit must hold an integer from 0 to 255; otherwise the message is shown and
    // the focus goes back to it. True when it holds one.
    bool VerificarOcteto(QLineEdit* edit);

    QTabWidget* PageControl1 = nullptr;
    QWidget* TabSheetParametros = nullptr;
    QWidget* TabSheetRede = nullptr;

    QLabel* LabelCodigo = nullptr;
    QLabel* LabelSerie = nullptr;
    QLabel* LabelEndereco = nullptr;
    QLabel* LabelDescricao = nullptr;
    QLabel* LabelTP = nullptr;
    QLabel* LabelTC = nullptr;
    QLabel* LabelFaixaTP = nullptr;
    QLabel* LabelFaixaTC = nullptr;
    QLabel* LabelKE = nullptr;
    QLabel* LabelTL = nullptr;
    QLabel* LabelTI = nullptr;
    QLabel* LabelFaixaTI = nullptr;
    QLabel* LabelCorrente = nullptr;
    QLabel* Label17 = nullptr;
    QLineEdit* EditModelo = nullptr;
    QLineEdit* EditNSerie = nullptr;
    QLineEdit* EditDescr = nullptr;
    QLineEdit* EditTP = nullptr;
    QLineEdit* EditTC = nullptr;
    QComboBox* ComboBoxTL = nullptr;
    QLineEdit* EditTI = nullptr;
    QLineEdit* EditEnd = nullptr;          // the row's address; never shown
    QLineEdit* EditKE = nullptr;           // never shown
    QCheckBox* CheckBoxInverter = nullptr; // never shown
    QPushButton* BitBtnAlteraIP = nullptr; // never shown

    QLabel* LabelIP = nullptr;
    QLabel* LabelGateway = nullptr;
    QLineEdit* EditIP1 = nullptr;
    QLineEdit* EditIP2 = nullptr;
    QLineEdit* EditIP3 = nullptr;
    QLineEdit* EditIP4 = nullptr;
    QLineEdit* EditGW1 = nullptr;
    QLineEdit* EditGW2 = nullptr;
    QLineEdit* EditGW3 = nullptr;
    QLineEdit* EditGW4 = nullptr;
    GrupoOpcoes* RadioGroupMascSubRede = nullptr;   // "Classe A", "Classe B", "Classe C"
    QComboBox* ComboBoxMascSubRede = nullptr;

    QPushButton* BitBtnAlterar = nullptr;
    QPushButton* BitBtnCancelar = nullptr;
    QPushButton* igHelpButton1 = nullptr;
    QTimer* TimerLeituraUDP = nullptr;

    TUdpSearch* UdpProgIP = nullptr;

    // The device the window shows: the current one when it was shown. Its address is where
    // the interface is asked and sent the set-IP record.
    Dispositivo Mostrado;
    // The device as a press is changing it: the ratios typed, the unit id and identification
    // the meter confirmed. Made current, with the new address and description, only once the
    // interface acknowledged and the register row took them.
    Dispositivo Alterado;

    // Esc presses the cancel button.
    void reject() override;

protected:
    void showEvent(QShowEvent* evento) override;
    void hideEvent(QHideEvent* evento) override;
    bool eventFilter(QObject* alvo, QEvent* evento) override;

private:
    bool ConferirCampos();
    bool ProgramarMedidor();
    bool emClique_ = false;
    bool verificando_ = false;
    // The register holds a TP or TC the field cannot show: it opened empty for one to be typed.
    bool tpNaoMostrado_ = false;
    bool tcNaoMostrado_ = false;
};

extern plataforma::Instancia<TFormAlterar> FormAlterar;

// Builds the set-IP record in EnvioUdp from the window's octets and mask (NovoIP and
// NovoGateway too) and hands it to the window's UDP thread for the address of the device
// the window shows.
void EnviarRedeAlterar(TFormAlterar* janela);

// The window's caption for a register row's model code.
QString TituloAlterar(int modelo);
// Whether the connection type `codigo` may be written to a meter of that model and sub-model.
bool TipoLigacaoAceito(int codigo, int modelo, int versao);
