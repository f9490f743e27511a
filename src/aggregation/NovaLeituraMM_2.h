// Aggregation-memory window: the status poll of the device's aggregation memory, the week
// boxes, the reading, stop, erase and folder commands, the grid the readings fill and the
// layout of each device family.
#pragma once

#include "platform/Instancia.h"

#include <QDialog>
#include <QPointer>
#include <cstdint>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class TBarraStatusGauge;
class TStringGrid;

// Layout groups of the window.
enum class LeiauteAgregacao {
    Concessionaria,   // 161/50, 161/51: weeks, utility fields, no export buttons
    LinhaUnica,       // 161/39, 40, 48: one row of seven buttons
    Basico,           // every other device
};
LeiauteAgregacao GrupoLeiauteAgregacao(int modelo, int versao);

// The week models (161/50 and 161/51).
bool SemanasAgregacao(int modelo, int versao);

class TForm_Ler_MM : public QDialog {
    Q_OBJECT
public:
    explicit TForm_Ler_MM(QWidget* parent = nullptr);
    ~TForm_Ler_MM() override;

    QFrame* BevelAgregacao = nullptr;
    QGroupBox* GroupBoxSemanas = nullptr;
    QCheckBox* CheckBoxSemana[8] = {};   // "Semana 1" … "Semana 8"
    QCheckBox* CheckBoxAllSemanas = nullptr;
    QPushButton* LerFinalizadas = nullptr;
    QPushButton* LeAndamento = nullptr;
    QPushButton* ButtonExportCSVFinalizada = nullptr;
    QPushButton* ButtonExportCSVAndamento = nullptr;
    QPushButton* ButtonPararLeitura = nullptr;
    QPushButton* ButtonExportar = nullptr;
    QPushButton* ButtonApagar_Memoria = nullptr;
    QLabel* LabelControleConcessionaria = nullptr;
    QLineEdit* EditControleCC = nullptr;
    QLabel* LabelTipoDeMedicao = nullptr;
    QComboBox* ComboBoxTipoDeMedicao = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* EditSiglaDistribuidora = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* EditCodigoDaInstalacao = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* EditCodigoConjunto = nullptr;
    QCheckBox* CheckBoxExpurgados = nullptr;
    QLabel* Label4 = nullptr;
    QLineEdit* EditPasta = nullptr;
    QPushButton* ButtonAbrirPasta = nullptr;
    TStringGrid* StringGrid_MM = nullptr;
    // Panels 0 and 1 carry the status texts; the gauge (CGauge1) lies over panel 2.
    TBarraStatusGauge* StatusBar_MM = nullptr;
    QTimer* Timer1 = nullptr;   // the status poll

    void FormCreate();
    void FormShow();
    void FormClose();
    void FormResize();
    void Timer1Timer();
    void LerFinalizadasClick();
    void LeAndamentoClick();
    void ButtonPararLeituraClick();
    void ButtonApagar_MemoriaClick();
    void ButtonAbrirPastaClick();
    void CheckBoxAllSemanasClick();
    void ButtonExportarClick();
    void ButtonExportCSVFinalizadaClick();
    void ButtonExportCSVAndamentoClick();

    // The status poll starts again with a tick at once, then every 2 s.
    void RetomarPoll();
    // "Apagar Memória" enabled or not; never enabled at the restricted (read-only) level.
    void HabilitarApagarMemoria(bool habilitado);
    // Height of the band above the grid.
    int AlturaFaixa() const { return alturaFaixa_; }
    // A download of the aggregation memory runs on this window (it may be waiting for a reply
    // after "Parar Leitura"): the window's commands start nothing until it has returned.
    bool DownloadEmCurso() const { return downloads_ > 0; }

    void done(int resultado) override;

protected:
    void showEvent(QShowEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;

private:
    void AplicarLeiaute(LeiauteAgregacao grupo);
    void Posicionar();
    void ExportarPeriodo(int modo);
    // After an erase the counts read before are not the device's any more: they are not shown
    // as current, nor offered for reading, until the next status read.
    void EsquecerContagens();
    bool pollEmCurso_ = false;
    bool contagensEsquecidas_ = false;   // erased, and no status read has answered since
    int alturaFaixa_ = 161;
    int downloads_ = 0;
    bool paradaPendente_ = false;   // "Parar Leitura" pressed while a download was on the stack
    bool fecharAoTerminar_ = false; // the window was closed while a download was on the stack

    friend class DownloadAgregacao;
};

// Marks a download of the aggregation memory on `janela` from its start until it returns.
// A stop pressed meanwhile gives the read buttons back only here, so that no read can start
// inside the stopped download's wait and resume it; a close pressed meanwhile empties the
// grid and leaves the poll off here.
class DownloadAgregacao {
public:
    explicit DownloadAgregacao(TForm_Ler_MM* janela);
    ~DownloadAgregacao();
    DownloadAgregacao(const DownloadAgregacao&) = delete;
    DownloadAgregacao& operator=(const DownloadAgregacao&) = delete;

private:
    QPointer<TForm_Ler_MM> janela_;
};

extern plataforma::Instancia<TForm_Ler_MM> Form_Ler_MM;

// Ends a reading and returns the window to idle: gauge 0, normal cursor, the four read and
// export buttons enabled (the next poll corrects them), "Parar Leitura" disabled, "Exportar"
// and "Apagar Memória" enabled, the poll on, EstadoLeitura 1. "Parar Leitura" runs it at once
// only when no download is on the stack; otherwise when that download returns.
void FinalizarLeituraAgregacao(TForm_Ler_MM* janela);

// Value cells of the grid: `valor` with two decimals (the locale's separator, or a point when
// `ponto` is set) at grid column `coluna` + 2 (Desloc: + 3) and grid row `linha` + 1.
void PreencherCelulaAgregacao(TForm_Ler_MM* janela, float valor, int linha, int coluna, uint8_t ponto);
void PreencherCelulaAgregacaoDesloc(TForm_Ler_MM* janela, float valor, int linha, int coluna, uint8_t ponto);
// The text the cell writers put into a cell.
QString TextoCelulaAgregacao(float valor, uint8_t ponto);
// Grid row `linha`, which a stopped download left unfinished: removed (emptied when rows
// follow it), so that a half-read record is neither shown nor exported.
void DescartarLinhaAgregacao(TForm_Ler_MM* janela, int linha);
