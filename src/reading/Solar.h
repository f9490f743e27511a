// Solar load-switching window: the load controller's readings once a second, the load
// switched on or off in manual mode, its settings programmed together with the meter's
// ratios, and the settings reset to their defaults.
#pragma once

#include "platform/Instancia.h"

#include <QByteArray>
#include <QDialog>
#include <QString>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QTimer;
class QToolButton;

// 1 when the device last reported manual mode; it enables the two load buttons.
extern uint8_t ModoManualSolar;

// The controller's settings (holding registers 43301 to 43306).
struct ConfiguracaoSolar {
    bool manual = false;
    int diaInicioCiclo = 1;   // 1 to 31
    int histerese = 2;        // percent, 0 to 10
    int atraso = 2;           // seconds after an overload, 0 to 240
    float limitePotenciaW = 39600.0f;
    float limiteEnergiaKWh = 80.0f;
};
// The 12 bytes in wire order, floats least significant byte first.
QByteArray BlocoConfiguracaoSolar(const ConfiguracaoSolar& c);
ConfiguracaoSolar LerBlocoConfiguracaoSolar(const uint8_t* b);
// The meter's ratio block (40001 to 40006): TP and TC as floats, KE, connection type and TI.
QByteArray BlocoRelacoesSolar(float tp, float tc, int ke, int tl, int ti);

// The connection type of each item of ComboBoxTL, and the item of a type (-1: none).
int TipoLigacaoItemSolar(int item);
int ItemTipoLigacaoSolar(int tl);

class TFormSolar : public QDialog {
    Q_OBJECT
public:
    explicit TFormSolar(QWidget* parent = nullptr);
    ~TFormSolar() override;

    QTabWidget* PageControl = nullptr;
    QWidget* TabSheetLeitura = nullptr;
    QWidget* TabSheetConfig = nullptr;
    QLabel *LabelDescU0 = nullptr, *LabelUFN0 = nullptr, *LabelU3 = nullptr, *Label11 = nullptr;
    QLineEdit *EditUFN0 = nullptr, *EditU3 = nullptr;
    QLineEdit *EditConsumo = nullptr, *EditConsumoMedioMesAtual = nullptr;
    QLineEdit *EditCiclo1 = nullptr, *EditCiclo2 = nullptr, *EditCiclo3 = nullptr;
    QLineEdit *EditConsumoMedio3Ciclos = nullptr, *EditTempoFinalizarCicloAtual = nullptr;
    QLineEdit* EditConsumoRestanteLimiteMensal = nullptr;
    QPushButton *ButtonLigarCarga = nullptr, *ButtonDesligarCarga = nullptr;
    QSpinBox *CSpinEditIniciodeDiclo = nullptr, *CSpinEditTempoDesligamento = nullptr, *CSpinEdit3 = nullptr;
    QLineEdit *EditLimiteEnergia = nullptr, *EditLimitePotencia = nullptr;
    QRadioButton *RadioButtonAuto = nullptr, *RadioButtonManual = nullptr;
    QLineEdit *EditTP = nullptr, *EditTC = nullptr;
    QComboBox* ComboBoxTL = nullptr;
    QToolButton *SpeedButtonAlterar = nullptr, *SpeedButtonFechar = nullptr;
    QPushButton* Zerar = nullptr;
    QTimer* Timer1 = nullptr;

    void FormShow();
    void FormClose();
    void Timer1Timer();
    void SpeedButtonAlterarClick();
    void ButtonLigarCargaClick();
    void ButtonDesligarCargaClick();
    void ZerarClick();
    void SpeedButtonFecharClick();
    void CSpinEditIniciodeDicloChange();
    void CSpinEditTempoDesligamentoChange();
    void CSpinEdit3Change();

    void LeLeiturasSolar();
    void LeConfiguracaoSolar();
    bool ValidaRelacoesSolar();
    void ProgramaSolar();
    void ZeraParametrosSolar();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    // Device commands run one at a time, after any request in progress has returned.
    void Comando(std::function<void()> acao);
    void ExecutarPendentes();
    void PulsarCarga(int coil);
    void AplicarModo(bool manual);
    // The current device's unit id; none when it is not one device's own.
    static std::optional<int> UnidadeAtual();
    // False, after saying why, when the current device is not the solar variant: the
    // solar settings and load coils belong to that variant only.
    bool DispositivoSolar();
    // The device's own ratio block (TP, TC, KE, connection type, TI), read when the window is
    // shown.
    bool LerRelacoesDispositivo(int unidade);
    // The settings fields empty and greyed, and "Alterar" with them, until this showing has read
    // the device's settings; `lida` once it has.
    void MostrarConfiguracao(bool lida);
    // False, after saying why, when this showing has not read the device's settings: the fields
    // would write what another device (or nothing) held.
    bool ConfiguracaoLida();

    bool ocupada_ = false;
    std::deque<std::function<void()>> pendentes_;
    std::optional<QByteArray> relacoesLidas_;   // the device's 12-byte ratio block
    bool configuracaoLida_ = false;             // the settings block, by this showing
    // The device's TP or TC could not be shown (its field was left empty): "Alterar" asks for one.
    bool tpNaoMostrado_ = false;
    bool tcNaoMostrado_ = false;
};

extern plataforma::Instancia<TFormSolar> FormSolar;
