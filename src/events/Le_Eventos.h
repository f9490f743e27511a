// Voltage-events window: the device's reference voltages, the download of one event file
// into the grid, the erase of the event memory and the impact-factor group.
#pragma once

#include "platform/Instancia.h"

#include <QDialog>
#include <QString>
#include <cstdint>
#include <functional>

class QCheckBox;
class QDateEdit;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimeEdit;
class QTimer;
class TBarraStatusGauge;
class TStringGrid;
struct TipoEvento;

// The connection type the window was last laid out for.
extern int32_t TipoLigacaoEventosTela;

class TFormLeEventos : public QDialog {
    Q_OBJECT
public:
    explicit TFormLeEventos(QWidget* parent = nullptr);
    ~TFormLeEventos() override;

    QLabel* LabelSerie = nullptr;
    QLineEdit* EditNSerie = nullptr;
    QLabel* LabelEndereco = nullptr;
    QLineEdit* EditEnd = nullptr;
    QLabel* LabelDescricao = nullptr;
    QLineEdit* EditDescr = nullptr;
    QLabel* LabelTipoEvento = nullptr;
    QLineEdit* EditEventos = nullptr;
    QLabel* LabelDATA = nullptr;
    QLineEdit* EditData = nullptr;
    QLabel* LabelHORA = nullptr;
    QLineEdit* EditHora = nullptr;
    QLabel* Label55 = nullptr;
    QLineEdit* EditPasta = nullptr;
    QPushButton* ButtonAbrirPasta = nullptr;
    QGroupBox* GroupBoxTRef = nullptr;
    QLabel* LabelFATRef = nullptr;
    QLineEdit* EditFATRef = nullptr;
    QLabel* LabelFBTRef = nullptr;
    QLineEdit* EditFBTRef = nullptr;
    QLabel* LabelFCTRef = nullptr;
    QLineEdit* EditFCTRef = nullptr;
    QCheckBox* CheckBoxTRefFixa = nullptr;
    QCheckBox* CheckBoxTRefDeslizante = nullptr;
    QGroupBox* GroupBoxLeituras = nullptr;
    QPushButton* ButtonAfundamentoF1 = nullptr;
    QPushButton* ButtonAfundamentoF2 = nullptr;
    QPushButton* ButtonAfundamentoF3 = nullptr;
    QPushButton* ButtonAfundamento = nullptr;
    QPushButton* ButtonElevacaoF1 = nullptr;
    QPushButton* ButtonElevacaoF2 = nullptr;
    QPushButton* ButtonElevacaoF3 = nullptr;
    QPushButton* ButtonElevacao = nullptr;
    QPushButton* ButtonInt1 = nullptr;
    QPushButton* ButtonInt2 = nullptr;
    QPushButton* ButtonInt3 = nullptr;
    QPushButton* ButtonInterrupcao = nullptr;
    QGroupBox* GroupBoxComandos = nullptr;
    QPushButton* BitBtnApagarMemoria = nullptr;
    QPushButton* BitBtnPararLeitura = nullptr;
    QPushButton* BitBtnExportar = nullptr;
    QGroupBox* GroupBoxFatorDeImpacto = nullptr;
    QPushButton* ButtonLeitura = nullptr;
    QPushButton* ButtonCalcula = nullptr;
    QPushButton* BitBtnImprimeFatorDeImpacto = nullptr;
    QGroupBox* GroupBoxDataFatorDeImpacto = nullptr;
    QDateEdit* DateTimePickerInicial = nullptr;
    QDateEdit* DateTimePickerFinal = nullptr;
    QTimeEdit* DateTimePickerHoraInicial = nullptr;
    QTimeEdit* DateTimePickerHoraFinal = nullptr;
    QLineEdit* EditFatorDeImapcto = nullptr;
    QGroupBox* GroupBoxPeriodoEventos = nullptr;
    QLineEdit* EditDataInicial = nullptr;
    QLineEdit* EditDataFinal = nullptr;
    QLineEdit* EditHoraInicial = nullptr;
    QLineEdit* EditHoraFinal = nullptr;
    QFrame* Bevel1 = nullptr;
    TStringGrid* StringGrid = nullptr;
    TBarraStatusGauge* StatusBar = nullptr;
    QTimer* TimerEventos = nullptr;

    // The twelve kind buttons in the order of the kind table.
    QPushButton* BotaoTipo(int indice) const;

    void FormCreate();
    void FormShow();
    void FormClose();
    void TimerTensaoRef();
    void ButtonAbrirPastaClick();
    void AjustarTelaEventos();
    void LimparGradeEventos();
    void LimparPeriodoFatorImpacto();
    void MostrarLedVermelho();
    void MostrarDicaEventos(const QString& dica);

    // A kind button (index into the kind table).
    void BaixarEventos(int indice);
    void PrepararGradeEventos();
    // Reads the event file into the grid; false when a read failed (reported), so the rows
    // shown are not the whole file. A stop by the operator ends it as a success.
    bool LerArquivoEventos();
    void BitBtnApagarMemoriaClick();
    void BitBtnPararLeituraClick();
    // "Exportar": the event list in the grid; the impact-factor group's export.
    void BitBtnExportarClick();
    void BitBtnImprimeFatorDeImpactoClick();
    // "Leitura" of the impact-factor group: the nominal voltage, the sag, swell and
    // interruption files into the impact factor's tables, the first and the last event as
    // the proposed period, and the events of that period listed.
    void ButtonLeituraClick();
    void LerTensaoNominal();
    // Makes the file of one kind (0 to 3) in the device's reading area and reads it; true
    // when its record loop ran.
    bool LerArquivoEventosFI(int tipo, int tipoLigacao);
    void LerRegistrosEventosFI(int tipo, int total);
    // Shows the first and the last event in the period fields and pickers; true when a last
    // event was found.
    bool LocalizarPeriodoEventos();
    // "Calcula FI": the period check (false, with its message, when refused), the listing of
    // the classified events and the factor.
    bool DateTimePickerInicialExit();
    void MostrarEventosFI();
    void ButtonCalculaClick();

    // A download or an erase is running (until it has returned).
    bool Ocupado() const { return ocupado_; }
    void done(int resultado) override;

protected:
    void showEvent(QShowEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    bool event(QEvent* evento) override;

private:
    void Posicionar();
    void DefinirOcupado(bool ocupado);
    // The current file's records, with "Parar Leitura" offered while they are read.
    int32_t LerRegistros(uint8_t unidade, int total, const std::function<void(int, const uint8_t*)>& aoLer,
                         const std::function<bool()>& parar);
    void FecharSePedido();
    void ErroComunicacao();
    // After an erase the device has taken: the grid, the download's kind, date, time and
    // total, the impact factor's events and both exports.
    void EsquecerDescarga();
    void Exportar(bool fatorImpacto);
    bool ocupado_ = false;
    bool fecharAoTerminar_ = false;
    int alturaSuperior_ = 561;   // the upper area above the grid
};

extern plataforma::Instancia<TFormLeEventos> FormLeEventos;
