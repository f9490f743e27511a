// Live reading window: the values of the current device on one page control, its toolbar
// (navigation, communication switch, side windows), the request buttons the polling loops
// carry out, and the helpers the loops share (communication error, computed minima and
// maxima, status LED, ratio block).
#pragma once

#include "platform/Instancia.h"

#include <QDialog>
#include <QPixmap>
#include <QPoint>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class QTimer;
class QToolButton;
class TShape;

// ---- Program-wide state of the reading window -----------------------------------------------

// Requests of the window's buttons, one byte each (0 nothing pending, 1 pending); the polling
// loop that handles a byte clears it and writes the coil on its next pass.
struct PedidosLeitura {
    uint8_t ZerarMinMax = 0;       // coil 53
    uint8_t ZerarEDP1 = 0;         // coil 21
    uint8_t ZerarEDP2 = 0;         // coil 22
    uint8_t ZerarEDP3 = 0;         // coil 23
    uint8_t LigarSD1 = 0;          // coil 31 on
    uint8_t DesligarSD1 = 0;       // coil 31 off
    uint8_t LigarSD2 = 0;          // coil 32 on
    uint8_t DesligarSD2 = 0;       // coil 32 off
    uint8_t ZerarHorimetro1 = 0;   // coil 62
    uint8_t ZerarHorimetro2 = 0;   // coil 63
    uint8_t ZerarHorimetro3 = 0;   // coil 64
    uint8_t ZerarParciais = 0;     // coil 110
};
extern PedidosLeitura PedidosTelaLeitura;

extern uint8_t ComunicacaoDesligada;   // 1: the window is not polling
extern uint8_t CtrlPressionado;        // 1 while the Ctrl key is held
extern uint8_t ReiniciarMinMaxPC;      // 1: the computed minima and maxima start again
// 1 while the grouping readers of one pass seed their running minima and maxima anew.
extern uint8_t PrimeiraLeituraAgrupAgreg;

// Computed minima and maxima, by value index (the rows of FormDelta's grid).
constexpr int kIndicesMinMax = 40;
extern float MinimoPC[kIndicesMinMax];
extern float MaximoPC[kIndicesMinMax];
extern uint8_t PrimeiroMinMax[kIndicesMinMax];   // 1: the next value starts a new minimum and maximum
extern float ValorMinMax;

// Display factors of the two analog inputs (1000 for current ranges, 1 for voltage ranges).
extern int32_t EscalaEA1;
extern int32_t EscalaEA2;

// Status LED: where panel 4 draws it, and its blink phase.
extern QPoint PosicaoLed;
extern uint8_t EstadoPiscaLed;

// ---- The window -------------------------------------------------------------------------------

// Value edits of the window, in groups (declared once; the window finds each by its name).
#define XEL_EDITS_IDENTIDADE(X)                                                                           \
    X(EditNSerie) X(EditEnd) X(EditDescr) X(EditModelo) X(EditModeloNome) X(EditVersao) X(EditHardware)   \
    X(EditPartidas) X(EditTP) X(EditTC) X(EditKE) X(EditTL) X(EditTI) X(EditIA) X(EditSeqPFloat1)         \
    X(EditSeqPFloat2) X(EditSeqPFloat3) X(EditSeqPFloat4)
#define XEL_EDITS_GRADE(X)                                                                                \
    X(EditUFN0) X(EditUFN1) X(EditUFN2) X(EditUFN3) X(EditI0) X(EditI1) X(EditI2) X(EditI3) X(EditP0)     \
    X(EditP1) X(EditP2) X(EditP3) X(EditQ0) X(EditQ1) X(EditQ2) X(EditQ3) X(EditS0) X(EditS1) X(EditS2)   \
    X(EditS3) X(EditPF0) X(EditPF1) X(EditPF2) X(EditPF3) X(EditF0) X(EditUFF1) X(EditUFF2) X(EditUFF3)   \
    X(EditUMax0) X(EditIMax0) X(EditTHDU1) X(EditTHDU2) X(EditTHDU3) X(EditTHDI1) X(EditTHDI2)            \
    X(EditTHDI3) X(EditTMP)
#define XEL_EDITS_ENERGIA_DEMANDA(X)                                                                      \
    X(EditEAP) X(EditERP) X(EditEAN) X(EditERN) X(EditES) X(EditDA) X(EditDAM) X(EditDS) X(EditDSM)       \
    X(EditDR) X(EditDRMAX) X(EditDI) X(EditDIMAX)
#define XEL_EDITS_DC(X)                                                                                   \
    X(EditUDC) X(EditIDC) X(EditI1DC) X(EditI2DC) X(EditI3DC) X(EditPDC) X(EditP1DC) X(EditP2DC)          \
    X(EditP3DC) X(EditPNDC) X(EditE) X(EditE1) X(EditE2) X(EditE3) X(EditEE) X(EditEE1) X(EditEE2)        \
    X(EditEE3) X(EditET) X(EditET1) X(EditET2) X(EditET3) X(EditER) X(EditER1) X(EditER2) X(EditER3)      \
    X(EditAH) X(EditAH1) X(EditAH2) X(EditAH3) X(EditAHE) X(EditAHE1) X(EditAHE2) X(EditAHE3) X(EditAHT)  \
    X(EditAHT1) X(EditAHT2) X(EditAHT3) X(EditAHR) X(EditAHR1) X(EditAHR2) X(EditAHR3) X(EditDP)          \
    X(EditDP1) X(EditDP2) X(EditDP3) X(EditDPE) X(EditDPE1) X(EditDPE2) X(EditDPE3) X(EditDIT) X(EditDI1) \
    X(EditDI2) X(EditDI3) X(EditDIE) X(EditDIE1) X(EditDIE2) X(EditDIE3) X(EditMDIE) X(EditMDIE1)         \
    X(EditMDIE2) X(EditMDIE3) X(EditMDI) X(EditMDI1) X(EditMDI2) X(EditMDI3) X(EditMDPE) X(EditMDPE1)     \
    X(EditMDPE2) X(EditMDPE3) X(EditMDP) X(EditMDP1) X(EditMDP2) X(EditMDP3)
#define XEL_EDITS_DELTAS_FASES(X)                                                                         \
    X(EditEADP) X(EditERDP) X(EditEADN) X(EditERDN) X(EditESD) X(EditEA1DP) X(EditER1DP) X(EditEA1DN)     \
    X(EditER1DN) X(EditESD1) X(EditEA2DP) X(EditER2DP) X(EditEA2DN) X(EditER2DN) X(EditESD2) X(EditEA3DP) \
    X(EditER3DP) X(EditEA3DN) X(EditER3DN) X(EditESD3) X(EditEAP1) X(EditERP1) X(EditEAN1) X(EditERN1)    \
    X(EditES1) X(EditEAP2) X(EditERP2) X(EditEAN2) X(EditERN2) X(EditES2) X(EditEAP3) X(EditERP3)         \
    X(EditEAN3) X(EditERN3) X(EditES3)
#define XEL_EDITS_OUTROS(X)                                                                               \
    X(EditEA1) X(EditEA2) X(EditEDP1Estado) X(EditEDP1Cont) X(EditEDP2Estado) X(EditEDP2Cont)             \
    X(EditEDP3Estado) X(EditEDP3Cont) X(EditEDP1Pulso) X(EditEDP2Pulso) X(EditEDP3Pulso) X(EditSD1Estado) \
    X(EditSD2Estado) X(EditHorasGMG) X(EditPartidasGMG) X(EditModo) X(EditStatus) X(EditHorimetro)        \
    X(EditCarga) X(EditHorimetro2) X(EditCarga2) X(EditHorimetro3) X(EditCarga3) X(EditConsumoParcial1)   \
    X(EditConsumoParcial2) X(EditConsumoParcial3) X(EditRSSI)
#define XEL_EDITS_MINMAX_DC(X)                                                                            \
    X(EditUDCmin) X(EditIDCmin) X(EditI1DCmin) X(EditI2DCmin) X(EditI3DCmin) X(EditPDCmin) X(EditP1DCmin) \
    X(EditP2DCmin) X(EditP3DCmin) X(EditPNDCmin) X(EditUDCmax) X(EditIDCmax) X(EditI1DCmax) X(EditI2DCmax) \
    X(EditI3DCmax) X(EditPDCmax) X(EditP1DCmax) X(EditP2DCmax) X(EditP3DCmax) X(EditPNDCmax)
#define XEL_EDITS_MINMAX_AC_LADO(X, L)                                                                    \
    X(Edit##L##UFN0) X(Edit##L##UFN1) X(Edit##L##UFN2) X(Edit##L##UFN3) X(Edit##L##I0) X(Edit##L##I1)     \
    X(Edit##L##I2) X(Edit##L##I3) X(Edit##L##INeutro) X(Edit##L##UFF1) X(Edit##L##UFF2) X(Edit##L##UFF3)  \
    X(Edit##L##P0) X(Edit##L##P1) X(Edit##L##P2) X(Edit##L##P3) X(Edit##L##Q0) X(Edit##L##Q1)             \
    X(Edit##L##Q2) X(Edit##L##Q3) X(Edit##L##S0) X(Edit##L##S1) X(Edit##L##S2) X(Edit##L##S3)             \
    X(Edit##L##PF0) X(Edit##L##PF1) X(Edit##L##PF2) X(Edit##L##PF3) X(Edit##L##THDU1) X(Edit##L##THDU2)   \
    X(Edit##L##THDU3) X(Edit##L##THDI1) X(Edit##L##THDI2) X(Edit##L##THDI3) X(Edit##L##Freq)              \
    X(Edit##L##Umax) X(Edit##L##Imax)
#define XEL_EDITS_MINMAX_AC(X) XEL_EDITS_MINMAX_AC_LADO(X, Min) XEL_EDITS_MINMAX_AC_LADO(X, Max)
#define XEL_EDITS_LEITURA(X)                                                                              \
    XEL_EDITS_IDENTIDADE(X) XEL_EDITS_GRADE(X) X(EditINeutro) XEL_EDITS_ENERGIA_DEMANDA(X) XEL_EDITS_DC(X)               \
    XEL_EDITS_DELTAS_FASES(X) XEL_EDITS_OUTROS(X) XEL_EDITS_MINMAX_DC(X) XEL_EDITS_MINMAX_AC(X)

// Labels the loops and other windows write (units, captions) or read.
#define XEL_ROTULOS_LEITURA(X)                                                                            \
    X(LabelSerie) X(LabelEndereco) X(LabelDescricao) X(LabelCodigo) X(LabelModeloNome) X(LabelFirmware)   \
    X(LabelHardware) X(LabelPartidas) X(LabelTP) X(LabelTC) X(LabelKE) X(LabelTL) X(LabelTI) X(LabelIA)   \
    X(LabelSeq) X(LabelCodErro) X(LabelTrifasico) X(Label21) X(Label22) X(Label23) X(LabelUFN) X(LabelI)  \
    X(LabelP) X(LabelQ) X(LabelS) X(LabelFP) X(LabelF) X(LabelUFF) X(LabelL12) X(LabelL23) X(LabelL31)    \
    X(LabelUMax) X(LabelIMax) X(LabelTHDU) X(LabelTHDI) X(LabelIN) X(LabelTMP) X(LabelUFN0) X(LabelUFN1)  \
    X(LabelUFN2) X(LabelUFN3) X(LabelI0) X(LabelI1) X(LabelI2) X(LabelI3) X(LabelP0) X(LabelP1)           \
    X(LabelP2) X(LabelP3) X(LabelQ0) X(LabelQ1) X(LabelQ2) X(LabelQ3) X(LabelS0) X(LabelS1) X(LabelS2)    \
    X(LabelS3) X(LabelPF0) X(LabelPF1) X(LabelPF2) X(LabelPF3) X(LabelF0) X(LabelUFF1) X(LabelUFF2)       \
    X(LabelUFF3) X(LabelUMax0) X(LabelIMax0) X(LabelTHDU1) X(LabelTHDU2) X(LabelTHDU3) X(LabelTHDI1)      \
    X(LabelTHDI2) X(LabelTHDI3) X(LabelINeutro) X(LabelCelsus) X(LabelEAP) X(LabelERP) X(LabelEAN)        \
    X(LabelERN) X(LabelES) X(LabelEAPuni) X(LabelERPuni) X(LabelEANuni) X(LabelERNuni) X(LabelESuni)      \
    X(LabelDA) X(LabelDAM) X(LabelDS) X(LabelDSM) X(LabelDR) X(LabelDRMAX) X(LabelDI) X(LabelDIMAX)       \
    X(LabelDAuni) X(LabelDAMuni) X(LabelDSuni) X(LabelDSMuni) X(LabelDRuni) X(LabelDRMAXuni) X(LabelDIuni) \
    X(LabelDIMAXuni) X(Label18) X(LabelESDUni) X(LabelEADPUni) X(LabelERDPUni) X(LabelEADNUni) X(LabelERDNUni) X(LabelTipoEA1) X(LabelTipoEA2) X(LabelAna1Uni)            \
    X(LabelAna2Uni) X(LabelFN) X(LabelFF) X(LabelAl1) X(LabelAl2) X(LabelHorasGMG) X(LabelHorasGMGUni)    \
    X(LabelPartidasGMG) X(LabelG1Consumo) X(LabelG2Consumo) X(LabelG3Consumo) X(LabelUnitG1Consumo)       \
    X(LabelUnitG2Consumo) X(LabelUnitG3Consumo) X(LabelRSSI) X(LabelRSSIUni) X(PanelStatus1)              \
    X(PanelStatus2)

#define XEL_GRUPOS_LEITURA(X)                                                                             \
    X(GroupBoxMedicao) X(GroupBoxEnergia) X(GroupBoxDemanda) X(GroupBox1) X(GroupBoxEnergiaImportada)     \
    X(GroupBoxEnergiaExportada) X(GroupBoxEnergiaTotal) X(GroupBoxEnergiaRede) X(GroupBoxCargaImportada)  \
    X(GroupBoxCargaExportada) X(GroupBoxCargaTotal) X(GroupBoxCargaRede) X(GroupBoxDPI) X(GroupBoxDPE)    \
    X(GroupBoxDCI) X(GroupBoxDCE) X(GroupBoxMDCE) X(GroupBoxMDCI) X(GroupBoxMDPE) X(GroupBoxMDPI)         \
    X(GroupBoxDeltas) X(GroupBoxDeltas1Tavik) X(GroupBoxDeltas2Tavik) X(GroupBoxDeltas3Tavik)             \
    X(GroupBoxEnergiasFase1) X(GroupBoxEnergiasFase2) X(GroupBoxEnergiasFase3) X(GroupBoxEA)              \
    X(GroupBoxEDP1) X(GroupBoxEDP2) X(GroupBoxEDP3) X(GroupBoxLargura) X(GroupBoxSD1) X(GroupBoxSD2)      \
    X(GroupBoxAlarmes) X(GroupBoxSupervisao) X(GroupBoxGMG) X(GroupBoxDravik) X(GroupBoxHorimetro)        \
    X(GroupBoxHorimetro2) X(GroupBoxHorimetro3) X(GroupBox2) X(GroupBox3)

#define XEL_ABAS_LEITURA(X)                                                                               \
    X(TabSheetInstantaneos) X(TabSheetEnergiasDemandas) X(TabSheetInstantaneosDC) X(TabSheetEnergiasDC)   \
    X(TabSheetDemandasDC) X(TabSheetDeltas) X(TabSheetEnergiaFase) X(TabSheetEntradasSaidas)              \
    X(TabSheetOutros) X(TabSheetHorimetro) X(TabSheetConsumo) X(TabSheetStatus) X(TabSheetMinMaxDC)       \
    X(TabSheetMinMaxAC)

#define XEL_BOTOES_LEITURA(X)                                                                             \
    X(BOT_DESLIGADO) X(BOT_LIGADO) X(SpeedButtonPrimeiro) X(SpeedButtonAnterior) X(SpeedButtonProximo)    \
    X(SpeedButtonUltimo) X(SpeedButtonSalvar) X(SpeedButtonImprimir) X(SpeedButtonAlterar)                \
    X(SpeedButtonDravik) X(SpeedButtonCounterDravikSoc) X(SpeedButtonZerar) X(SpeedButtonDelta)           \
    X(SpeedButtonPeriodo) X(SpeedButtonMinMax) X(SpeedButtonSupervisao) X(SpeedButtonAgregAgrup)          \
    X(SpeedButtonSolar) X(SpeedButtonFechar) X(SpeedButtonDravikLog) X(SpeedButtonZerarHorimetro)         \
    X(SpeedButtonZerarHorimetro2) X(SpeedButtonZerarHorimetro3) X(SpeedButtonZerarMinMaxDC)               \
    X(sbZerarParciais)

#define XEL_BOTOES_PEDIDO_LEITURA(X)                                                                      \
    X(ButtonEDP1Reset) X(ButtonEDP2Reset) X(ButtonEDP3Reset) X(ButtonSD1Ligar) X(ButtonSD1Desligar)       \
    X(ButtonSD2Ligar) X(ButtonSD2Desligar) X(BitBtnAlarmes)

#define XEL_CAIXAS_LEITURA(X)                                                                             \
    X(CheckBoxPararErro) X(CheckBoxSobU) X(CheckBoxSubU) X(CheckBoxSobF) X(CheckBoxSubF) X(CheckBoxSobI)  \
    X(CheckBoxSobC)

#define XEL_FORMAS_LEITURA(X) X(ShapeUFN) X(ShapeUFF) X(ShapeAl1) X(ShapeAl2) X(Shape)

class TFormPomekLer : public QDialog {
    Q_OBJECT
public:
    explicit TFormPomekLer(QWidget* parent = nullptr);
    ~TFormPomekLer() override;

#define XEL_EDIT(n) QLineEdit* n = nullptr;
#define XEL_ROTULO(n) QLabel* n = nullptr;
#define XEL_GRUPO(n) QGroupBox* n = nullptr;
#define XEL_ABA(n) QWidget* n = nullptr;
#define XEL_BOTAO(n) QToolButton* n = nullptr;
#define XEL_BOTAO_PEDIDO(n) QPushButton* n = nullptr;
#define XEL_CAIXA(n) QCheckBox* n = nullptr;
#define XEL_FORMA(n) TShape* n = nullptr;
    XEL_EDITS_LEITURA(XEL_EDIT)
    XEL_ROTULOS_LEITURA(XEL_ROTULO)
    XEL_GRUPOS_LEITURA(XEL_GRUPO)
    XEL_ABAS_LEITURA(XEL_ABA)
    XEL_BOTOES_LEITURA(XEL_BOTAO)
    XEL_BOTOES_PEDIDO_LEITURA(XEL_BOTAO_PEDIDO)
    XEL_CAIXAS_LEITURA(XEL_CAIXA)
    XEL_FORMAS_LEITURA(XEL_FORMA)
#undef XEL_EDIT
#undef XEL_ROTULO
#undef XEL_GRUPO
#undef XEL_ABA
#undef XEL_BOTAO
#undef XEL_BOTAO_PEDIDO
#undef XEL_CAIXA
#undef XEL_FORMA

    QFrame* PanelBotoes = nullptr;
    QTabWidget* PageControl1 = nullptr;
    QListWidget* ListBoxStatusMedidor = nullptr;
    QListWidget* ListBoxStatusModulo = nullptr;
    QTimer* TimerDataHora = nullptr;   // 1000 ms: date and time panels
    QTimer* Timer1 = nullptr;          // 100 ms one-shot of model 176
    QPixmap ImageList[2];              // status LED: 0 red lights, 1 green lights

    // The report's save dialog settings.
    struct DialogoSalvar {
        QString FileName = QStringLiteral("leitura");
        QString Filter = QStringLiteral("*.txt|*.txt");
        QString DefaultExt = QStringLiteral("txt");
    } SaveDialog;

    // Status bar: panel 0 hints and status, 1 connection, 2 date, 3 time, 4 the LED.
    QString PainelStatus(int painel) const;
    void DefinirPainelStatus(int painel, const QString& texto);

    // Events of the window.
    void FormCreate();
    void FormShow();
    void FormActivate();
    void FormClose();
    void FormKeyDown(int tecla);
    void FormKeyUp(int tecla);
    void MostrarDicaLeitura(const QString& dica);

    // Toolbar. The communication switch: switches polling on and runs the loop until it
    // ends, or (called from inside the running loop) switches it off.
    void BOT_DESLIGADOClick();
    // The switch's pictures and hints: not polling (with the LED red) / polling.
    void MostrarChaveDesligada();
    void MostrarChaveLigada();
    void SpeedButtonPrimeiroClick();
    void SpeedButtonAnteriorClick();
    void SpeedButtonProximoClick();
    void SpeedButtonUltimoClick();
    void SpeedButtonFecharClick();
    void SpeedButtonSalvarClick();
    void SpeedButtonImprimirClick();
    void SpeedButtonAlterarClick();
    void SpeedButtonZerarClick();
    void SpeedButtonDravikClick();
    void SpeedButtonCounterDravikSocClick();
    void SpeedButtonDravikLogClick();
    void SpeedButtonDeltaClick();
    void SpeedButtonPeriodoClick();
    void SpeedButtonMinMaxClick();
    void SpeedButtonSupervisaoClick();
    void SpeedButtonAgregAgrupClick();
    void SpeedButtonSolarClick();
    // The solar window has closed: this window comes back when it stepped aside for it and is
    // still open for the same device.
    void SolarFechado();
    // Shows the alarm-state window without waiting for it.
    void BitBtnAlarmesClick();

    // Timers and the LED panel.
    void TimerDataHoraTimer();
    void Timer1Timer();
    void StatusBarDrawPanel(const QRect& retangulo);

    void done(int resultado) override;
    // What this showing's close asks of the reading loop (its navigation button's code, else
    // kLeituraSair); none while it has not closed. The reading loop takes it as the code once
    // the showing returns, whatever a polling loop still unwinding wrote meanwhile.
    std::optional<int32_t> CodigoDoFechamento() const { return fechamento_; }

    // The reading report's save and print (the report sets them).
    std::function<void()> SalvarLeitura;
    std::function<void()> ImprimirLeitura;

    // The picture the LED panel shows now.
    const QPixmap& ImagemLed() const { return imagemLed_; }
    void DefinirImagemLed(const QPixmap& imagem);

protected:
    void showEvent(QShowEvent* evento) override;
    void hideEvent(QHideEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;
    void changeEvent(QEvent* evento) override;
    bool event(QEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    class PainelLed;
    void CriarBarraFerramentas();
    QWidget* CriarIdentidade();
    void CriarAbas();
    QWidget* CriarBarraStatus();
    void AcharControles();
    void LigarBotoes();
    void Navegar(int estado);
    // A side window shown without waiting, usable while this window is modal.
    void MostrarAoLado(QDialog* janela);
    void AplicarLeiaute();

    QLabel* paineis_[4] = {};
    PainelLed* painelLed_ = nullptr;
    QPixmap imagemLed_;
    // The device the window was last laid out for: pending requests do not follow a move.
    QString dispositivoAnterior_;
    // The device this window stepped aside for the solar window on; none when it did not.
    std::optional<QString> dispositivoSolar_;
    // The navigation button this showing is being closed by; none for every other ending.
    // Both are set when the window is shown, so nothing an earlier showing or another window
    // left decides how this one ends.
    std::optional<int32_t> navegacao_;
    // What this showing's close decided: the navigation button's code, else leaving; none
    // until it has closed.
    std::optional<int32_t> fechamento_;
};

extern plataforma::Instancia<TFormPomekLer> FormPomekLer;

// Empties the values of the window (not the DC, input/output, RSSI, IA and generator fields).
void LimpaTelaLeitura(TFormPomekLer* janela);
// A failed request of a reading: polling off, the status and the code shown, the loop leaves.
void ErroComunicacao(TFormPomekLer* janela, int codigo);
// Keeps the running minimum and maximum of value index `indice` and writes value, minimum
// and maximum into FormDelta's grid at (coluna, linha), (coluna + 1, linha), (coluna + 2, linha).
void MostraValorMinMax(TFormPomekLer* janela, float valor, int indice, int coluna, int linha);
// flag 1: the LED blinks (green and red in turn); 0: red.
void PiscaLedStatus(TFormPomekLer* janela, int flag);
// Reads the ratio block into the window's TP, TC, KE, TL and TI edits; a failed read changes nothing.
void LeRelacoesTelaLeitura(TFormPomekLer* janela);

// The ratio texts as the reading window shows them, from the six registers of the block
// (bytes in the order received). KE, TL and TI are empty for model 68.
struct RelacoesTelaLeitura {
    QString TP, TC, KE, TL, TI;
    int tl = -1;   // the connection type, -1 for model 68
};
RelacoesTelaLeitura DecodificarRelacoesTelaLeitura(const uint8_t* bloco, int modelo);
