// Parameter window of the power-quality analysers (models 160 and 161). It reads the device's
// general and power-quality settings when it opens, writes them back on "Alterar" and restarts
// the measurement campaign on "Alterar e Iniciar Campanha de Medição".
// alteraNG.cpp: creation, opening, the operator's editing and closing; alteraNGGravacao.cpp:
// the checks, the write pass, the memory erasures and the campaign restart.
#pragma once

#include "core/DispositivoAtual.h"
#include "platform/Instancia.h"
#include "programming/LeituraAlteraNG.h"

#include <QDialog>
#include <QHash>
#include <QString>

#include <cstdint>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTimeEdit;
class QTimer;
class QToolButton;
class QWidget;

class TFormAlterarNG : public QDialog {
    Q_OBJECT
public:
    explicit TFormAlterarNG(QWidget* parent = nullptr);
    ~TFormAlterarNG() override;

    // Handlers.
    void FormCreate();
    void FormShow();
    void FormClose();
    void TimerTimer();
    void BitBtnCancelarClick();
    void RadioButtonManualClick();
    void RadioButtonPCClick();
    void MaskEditTensaoNominalChange();
    void MaskEditAdequadaSupChange();
    void MaskEditAdequadaInfChange();
    void MaskEditCriticaSupChange();
    void MaskEditCriticaInfChange();
    void CSpinButtonContrasteDownClick();
    void CSpinButtonContrasteUpClick();
    void RadioButtonCampanhaAgoraClick();
    void RadioButtonCampanhaDataClick();
    void BitBtnAlteraIPClick();
    void BitBtnAlterarClick();
    void BitBtnAlterareReiniciaClick();

    // ---- Header ----
    QFrame* PanelHeader = nullptr;
    QLabel* LabelModelo = nullptr;
    QLineEdit* EditModelo = nullptr;
    QLabel* LabelSerie = nullptr;
    QLineEdit* EditNSerie = nullptr;
    QLabel* LabelFirmware = nullptr;
    QLineEdit* EditFirmware = nullptr;

    QTabWidget* PageControl1 = nullptr;
    QWidget* TabSheetConfigsGerais = nullptr;
    QWidget* TabSheetQualidadeEnergia = nullptr;
    QWidget* TabSheetRelogio = nullptr;

    // ---- General settings ----
    QLabel* LabelEnderecoModbus = nullptr;
    QLineEdit* EditEnd = nullptr;
    QLabel* LabelDescricao = nullptr;
    QLineEdit* EditDescr = nullptr;
    QLabel* LabelFC = nullptr;
    QLineEdit* EditFC = nullptr;
    QLabel* LabelTP = nullptr;
    QLineEdit* EditTP = nullptr;
    QLabel* LabelTC = nullptr;
    QLineEdit* EditTC = nullptr;
    QLabel* LabelKE = nullptr;
    QLineEdit* EditKE = nullptr;
    QLabel* LabelTL = nullptr;
    QComboBox* ComboBoxTL = nullptr;
    QLabel* LabelTI = nullptr;
    QLineEdit* EditTI = nullptr;
    QLabel* LabelCorrente = nullptr;
    QCheckBox* CheckBoxInverter = nullptr;
    QLabel* LabelDescricaoTAG = nullptr;
    QLineEdit* EditDescricaoTAG = nullptr;
    QLabel* LabelEndereco = nullptr;
    QLineEdit* EditIP = nullptr;
    QPushButton* BitBtnAlteraIP = nullptr;   // "Cadastro"
    QLabel* Label16 = nullptr;               // "Display"
    QLabel* Label14 = nullptr;               // "Retornar Para Tela Inicial"
    QComboBox* ComboBoxTempoRetorno = nullptr;
    QLabel* Label17 = nullptr;               // "Contraste"
    QLineEdit* MaskEditContraste = nullptr;
    QWidget* CSpinButtonContraste = nullptr;
    QToolButton* BotaoContrasteAcima = nullptr;
    QToolButton* BotaoContrasteAbaixo = nullptr;
    QLabel* Label15 = nullptr;               // "%"

    // ---- Power quality ----
    QGroupBox* GroupBoxEventos = nullptr;
    QLineEdit* MaskEditTensaoNominal = nullptr;
    QRadioButton* RadioButtonVolt = nullptr;
    QRadioButton* RadioButtonkiloVolt = nullptr;
    QRadioButton* RadioButtonMegaVolt = nullptr;
    QRadioButton* RadioButtonTFixa = nullptr;
    QRadioButton* RadioButtonTDeslizante = nullptr;
    QRadioButton* RadioButton60Hz = nullptr;
    QRadioButton* RadioButton50Hz = nullptr;
    QLineEdit* MaskEditIntThreshold = nullptr;
    QLineEdit* MaskEditIntHisterese = nullptr;
    QLineEdit* MaskEditSwellThreshold = nullptr;
    QLineEdit* MaskEditSwellHisterese = nullptr;
    QLineEdit* MaskEditDipThreshold = nullptr;
    QLineEdit* MaskEditDipHisterese = nullptr;
    QRadioButton* RadioButtonTAEventosCircular = nullptr;
    QRadioButton* RadioButtonTAEventosLinear = nullptr;

    QGroupBox* GroupBoxProdist = nullptr;
    QLineEdit* MaskEditAdequadaSup = nullptr;
    QLineEdit* MaskEditAdequadaInf = nullptr;
    QLineEdit* MaskEditCriticaSup = nullptr;
    QLineEdit* MaskEditCriticaInf = nullptr;
    QRadioButton* RadioButtonV_AdequadaSup = nullptr;
    QRadioButton* RadioButtonkV_AdequadaSup = nullptr;
    QRadioButton* RadioButtonMV_AdequadaSup = nullptr;
    QRadioButton* RadioButtonV_AdequadaInf = nullptr;
    QRadioButton* RadioButtonkV_AdequadaInf = nullptr;
    QRadioButton* RadioButtonMV_AdequadaInf = nullptr;
    QRadioButton* RadioButtonV_CriticaSup = nullptr;
    QRadioButton* RadioButtonkV_CriticaSup = nullptr;
    QRadioButton* RadioButtonMV_CriticaSup = nullptr;
    QRadioButton* RadioButtonV_CriticaInf = nullptr;
    QRadioButton* RadioButtonkV_CriticaInf = nullptr;
    QRadioButton* RadioButtonMV_CriticaInf = nullptr;
    QGroupBox* GroupBoxExpurgTRP = nullptr;
    QRadioButton* RadioButtonExpurgTRPSim = nullptr;
    QRadioButton* RadioButtonExpurgTRPNao = nullptr;
    QGroupBox* GroupBoxModoTRP = nullptr;
    QRadioButton* RadioButtonTRPCircular = nullptr;
    QRadioButton* RadioButtonTRPLinear = nullptr;
    QGroupBox* GroupBoxExpurgTRPTemp = nullptr;
    QRadioButton* RadioButtonExpurgTRPTempSim = nullptr;
    QRadioButton* RadioButtonExpurgTRPTempNao = nullptr;
    QGroupBox* GroupBoxExpurgTRPInterrupLonga = nullptr;
    QRadioButton* RadioButtonExpurgTRPInterrupLongaSim = nullptr;
    QRadioButton* RadioButtonExpurgTRPInterrupLongaNao = nullptr;

    QGroupBox* GroupBoxFE = nullptr;
    QLineEdit* EditTensaoff = nullptr;
    QLineEdit* EditTensaofn = nullptr;
    QLineEdit* EditCorrente = nullptr;
    QLineEdit* EditPotencias = nullptr;

    QGroupBox* GroupBoxPercentil = nullptr;
    QComboBox* ComboAgre = nullptr;
    QWidget* GroupBoxPST = nullptr;   // the PST row of the percentile group
    QComboBox* ComboPST = nullptr;
    QGroupBox* GroupBoxFlicker = nullptr;
    QRadioButton* RadioButton120_60 = nullptr;
    QRadioButton* RadioButton230_60 = nullptr;
    QGroupBox* GroupBoxHarm = nullptr;
    QComboBox* ComboBoxHarmCorrente = nullptr;
    QComboBox* ComboBoxHarmTensao = nullptr;
    QGroupBox* GroupBoxAgrupamentoTHD = nullptr;
    QRadioButton* RadioButtonGrupo = nullptr;
    QRadioButton* RadioButtonSubgrupo = nullptr;

    QGroupBox* GroupBoxCampanhaMedicao = nullptr;
    QRadioButton* RadioButtonCampanhaAgora = nullptr;
    QRadioButton* RadioButtonCampanhaData = nullptr;
    QDateEdit* DateTimePickerCampanha = nullptr;
    QLabel* LabelCampanhaHora = nullptr;
    QLineEdit* EditCampanhaHora = nullptr;
    QLabel* LabelCampanhaMinuto = nullptr;
    QLineEdit* EditCampanhaMinuto = nullptr;
    QLabel* LabelCampanhaMinutoZero = nullptr;

    // ---- Clock ----
    QRadioButton* RadioButtonManual = nullptr;
    QRadioButton* RadioButtonPC = nullptr;
    QLabel* LabelData = nullptr;
    QDateEdit* DateTimePickerData = nullptr;
    QLabel* LabelHora = nullptr;
    QTimeEdit* DateTimePickerHora = nullptr;

    // ---- Buttons and timer ----
    QPushButton* BitBtnAlterar = nullptr;
    QPushButton* BitBtnAlterareReinicia = nullptr;
    QPushButton* BitBtnCancelar = nullptr;
    QTimer* Timer1 = nullptr;

    // ---- State of an opening ----
    uint8_t LeituraNGOk = 0;
    uint8_t ReiniciandoCampanha = 0;
    uint8_t FlickerHabilitadoNG = 0;
    uint8_t PercentilHabilitadoNG = 0;
    uint8_t FundoEscalaVisivelNG = 0;
    int32_t ResultadoNG = 0;
    // What the window showed at the end of the opening, by control or radio group.
    QHash<QString, QString> ValoresIniciaisNG;
    // True only after every read of this opening succeeded: the device-writing buttons act
    // on nothing else, so another device's fields are never written or stored.
    bool LeituraCompleta = false;
    // A write pass or campaign restart is running: the buttons stay disabled.
    bool Ocupada = false;
    // This opening's write pass found another device at the unit id typed and the operator
    // asked to register it: the window's close leaves kLeituraAdicionar, and only then.
    bool AdicionarAoFechar = false;
    // The first byte of 43201 as read at this opening, written back with the contrast.
    uint8_t ContrasteAlto = 0;
    // The device's TP or TC could not be shown (its field was left empty): a press asks for one.
    bool TPNaoMostrado = false;
    bool TCNaoMostrado = false;
    // The device the window shows: the current one when it opened, at the unit id of its
    // register row, with the ratios and connection type read from it.
    Dispositivo Mostrado;
    // The device as a press writes it: the fields that passed the checks, the unit id and
    // identification it confirmed. Its requests go there; it becomes current, under the
    // address and description of the register row, once the row took them.
    Dispositivo Gravado;

    // The current value of a recorded entry (same keys as ValoresIniciaisNG).
    QString ValorAtual(const QString& chave) const;
    bool Mudou(const QString& chave) const { return ValorAtual(chave) != ValoresIniciaisNG.value(chave); }

protected:
    void showEvent(QShowEvent* evento) override;
    void done(int resultado) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void CriarControles();
    void AtualizarBotoes();
    void Reparar(QLineEdit* campo);
};

extern plataforma::Instancia<TFormAlterarNG> FormAlterarNG;

// Routines of the window (each takes the window).
bool LerQualidadeEnergiaNG(TFormAlterarNG* j, const alteracao_ng::LeituraAnalisador& l);
bool LerLimitesTensaoNG(TFormAlterarNG* j, const alteracao_ng::LeituraAnalisador& l);
void GuardarValoresIniciaisNG(TFormAlterarNG* j);
void AvisarDesconexaoNG(TFormAlterarNG* j);

// An event field's digits without the mask's comma; blanks stay "_" so that they are refused.
QString TextoEventoNG(const QLineEdit* campo);

// Checks (alteraNGGravacao.cpp): each failing check has told the operator. The general
// fields go into the device a press writes (Gravado).
bool ValidarCamposGeraisNG(TFormAlterarNG* j);
bool ValidarQualidadeEnergiaNG(TFormAlterarNG* j);
bool ValidarLimitesTensaoNG(TFormAlterarNG* j);

// Power-quality writes: true when done, false after the failure was shown.
bool GravarAgrupamentoTHDNG(TFormAlterarNG* j);
bool GravarHarmonicasNG(TFormAlterarNG* j);
bool GravarRetornoIHMNG(TFormAlterarNG* j);
bool GravarFlickerNG(TFormAlterarNG* j);
bool GravarPercentilNG(TFormAlterarNG* j);
bool GravarFundoEscalaNG(TFormAlterarNG* j);
bool GravarEventosNG(TFormAlterarNG* j);
bool GravarProdistNG(TFormAlterarNG* j);

// Memory erasures: each reports its own failure.
void ApagarMemoriaAgregacaoNG(TFormAlterarNG* j);
void ApagarMemoriaEventosNG(TFormAlterarNG* j);
