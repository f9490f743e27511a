// PRODIST window: the device's weekly PRODIST indicators and VTCD counters, refreshed by a
// timer, the TRP download buttons, the chart, histogram and report buttons, and the erase of
// the device's PRODIST memory.
#pragma once

#include "platform/Instancia.h"

#include <QDialog>
#include <QString>
#include <cstdint>
#include <functional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTimer;
class QWidget;
class TStringGrid;

// ---- Shared state of the window's unit (the downloads, charts, report and exports use it).

extern bool PararLeituraProdist;       // a running TRP download is to stop
extern bool LeituraStatusLiberada;     // the timer may read the device's status
extern bool ModoTRP1008;               // last download: 1 finished week, 0 week in progress
extern bool TRPFinalizada;
extern bool TRPEmAndamento;
extern bool IncluirExpurgadasTRP;
extern int32_t QtdExpurgadasFinalizada;
extern int32_t QtdExpurgadasAndamento;
extern uint8_t SemanaSelecionada;
extern uint8_t ArquivoSemanaSelecionada;
inline constexpr int kLeiturasSemanaProdist = 1008;
extern bool RegistroInvalido[kLeiturasSemanaProdist];
extern uint8_t BlocoRegistrosInvalidos[15];
inline constexpr int kFaixasHistograma = 41;
extern int32_t LimiteFaixaHistograma[kFaixasHistograma];
extern int32_t SemReordenarSalvo;
extern int32_t OrdemFloatSalva[2];
// What the last TRP download leaves for the charts, the report and the exports.
extern float MaximoTRP;                 // over the phases present, of the last completed download
extern float MinimoTRP;
extern int32_t QtdExpurgadasTRP;        // expurged periods of the downloaded week
extern double TensaoNominal;            // divisor of the counted histogram
inline constexpr int kLinhasContagemHistograma = 42;
extern int32_t ContagemHistograma[3][kLinhasContagemHistograma];   // per phase: below, 40 bands, above

// Expands BlocoRegistrosInvalidos into the flags of readings 112·k to 112·k + 111; a block
// index outside 0..8 expands nothing.
void ExpandirRegistrosInvalidos(int bloco);
// The histogram band limits: the whole percentages 80 to 120.
void PreencherLimitesHistograma();
// The text of histogram row `linha` (1 to 42) in column 0: "<0,80", "0,80 - 0,81", … ">1,20".
QString TextoFaixaHistograma(int linha);

// `caminho` as it fits a field (`cabe` tells whether a text fits): whole when it fits; else its
// first folder, "…" and as many of its last folders as fit; when not even the last one fits
// beside the first, "…" and the end of the path.
QString AbreviarCaminho(const QString& caminho, const std::function<bool(const QString&)>& cabe);

// The connection type the window stored for the current device (its stDisp record); 0 for an
// address outside the table.
int32_t TipoLigacaoProdist();

// The window's model groups.
enum class GrupoProdist {
    OitoSemanas,     // 161/50
    QuatroSemanas,   // 161/51
    TrezeColunas,    // 161/39, 40, 48, 49: finished week and week in progress, 13-column grid
    QuatroColunas,   // every other device
};
GrupoProdist GrupoModeloProdist(int modelo, int versao);
inline bool SemanalProdist(GrupoProdist g) { return g == GrupoProdist::OitoSemanas || g == GrupoProdist::QuatroSemanas; }

// Input registers of one status tick, by layout.
struct TabelaStatusProdist {
    int semanas = 2;               // week groups read (2, 4 or 8)
    int contagem[8] = {};          // reading count of each week
    int bloco[8] = {};             // indicator block (16 registers) of each week
    enum class Forma { Nenhuma, SeisPalavras, NovePalavras } forma = Forma::SeisPalavras;
    int data = 0;                  // date and time, 3 registers
    int classes[3] = {};           // momentary, temporary, long counter blocks
};
TabelaStatusProdist TabelaRegistrosProdist(int modelo, int versao);

class TFormLeituraProdist : public QDialog {
    Q_OBJECT
public:
    explicit TFormLeituraProdist(QWidget* parent = nullptr);
    ~TFormLeituraProdist() override;

    // The edits and labels of one week group.
    struct GrupoSemana {
        QGroupBox* Grupo = nullptr;
        QLineEdit* Qtd = nullptr;
        QLineEdit* QtdExp = nullptr;
        QLineEdit* DRP[3] = {};
        QLineEdit* DRC[3] = {};
        QLineEdit* DRPTotal = nullptr;
        QLineEdit* DRCTotal = nullptr;
        QLabel* RotuloDRP[3] = {};
        QLabel* RotuloDRC[3] = {};
    };
    // One VTCD class: interruptions, sags and swells per phase and in total.
    struct ClasseVTCD {
        QGroupBox* Grupo = nullptr;
        QLineEdit* Fase[3][3] = {};    // [I, A, E][phase]
        QLineEdit* Total[3] = {};      // I, A, E
        QLabel* RotuloFase[3][3] = {};
        QLabel* RotuloTotal[3] = {};
    };

    QLabel* LabelSerie = nullptr;
    QLineEdit* EditSerie = nullptr;
    QLabel* LabelEndereco = nullptr;
    QLineEdit* EditEndereco = nullptr;
    QLabel* LabelDescricao = nullptr;
    QLineEdit* EditDescricao = nullptr;
    QGroupBox* GroupBoxLeituras = nullptr;
    QPushButton* ButtonTRP_Leituras = nullptr;
    QPushButton* ButtonTRP_Andamento = nullptr;
    QPushButton* ButtonGerarGraficoTRP = nullptr;
    QPushButton* ButtonGerarHistograma = nullptr;
    QGroupBox* GroupBoxSemanas = nullptr;
    QRadioButton* RadioButtonSemana[8] = {};
    QGroupBox* GroupBoxBotoes = nullptr;
    QPushButton* BitBtnApagarMemoria = nullptr;
    QPushButton* BitBtnPararLeitura = nullptr;
    QPushButton* BitBtnGerarRelatorio = nullptr;
    QPushButton* BitBtnExportar = nullptr;
    QGroupBox* GroupBoxQtdeVTCDs = nullptr;
    QLabel* LabelData = nullptr;
    QLineEdit* EditData = nullptr;
    QLabel* LabelHora = nullptr;
    QLineEdit* EditHora = nullptr;
    ClasseVTCD Momentaneo, Temporario, Longa;
    QGroupBox*& GroupBoxMomentaneo = Momentaneo.Grupo;
    QGroupBox*& GroupBoxTemporario = Temporario.Grupo;
    QGroupBox*& GroupBoxLonga = Longa.Grupo;
    QWidget* StatusBarProdist = nullptr;
    TStringGrid* StringGridTRP = nullptr;
    TStringGrid* StringGridHistograma = nullptr;
    QWidget* PanelEstampaTempo = nullptr;
    QWidget* PanelV[3] = {};
    QWidget* PanelRegistro = nullptr;
    QLabel* LabelV[3] = {};
    QLabel* LabelTRPV[3] = {};
    QLabel* LabelMinimoV[3] = {};
    QLabel* LabelMaximoV[3] = {};
    QTabWidget* PageControl1Semanas = nullptr;
    QWidget* TabSheet1 = nullptr;
    QWidget* TabSheet2 = nullptr;
    // Week 1 (finished week), week 2 (week in progress), weeks 3 to 8.
    GrupoSemana Semana[8];
    QLabel* Label55 = nullptr;
    QLineEdit* EditPasta = nullptr;
    QPushButton* ButtonAbrirPasta = nullptr;
    QTimer* TimerProdist = nullptr;

    // Week 1 and week 2 by their form names.
    QLineEdit*& EditQtd1008Leituras = Semana[0].Qtd;
    QLineEdit*& EditQtdAndamento = Semana[1].Qtd;
    QLineEdit*& EditQtdExp1 = Semana[0].QtdExp;
    QLineEdit*& EditQtdExp2 = Semana[1].QtdExp;
    QLineEdit*& EditDRP1008 = Semana[0].DRPTotal;
    QLineEdit*& EditDRC1008 = Semana[0].DRCTotal;
    QLineEdit*& EditDRPAndamento = Semana[1].DRPTotal;
    QLineEdit*& EditDRCAndamento = Semana[1].DRCTotal;

    // Phase labels of the indicators and of the VTCD counters.
    QLabel*& LabelDRP_U1_1008 = Semana[0].RotuloDRP[0];
    QLabel*& LabelDRP_U2_1008 = Semana[0].RotuloDRP[1];
    QLabel*& LabelDRP_U3_1008 = Semana[0].RotuloDRP[2];
    QLabel*& LabelDRC_U1_1008 = Semana[0].RotuloDRC[0];
    QLabel*& LabelDRC_U2_1008 = Semana[0].RotuloDRC[1];
    QLabel*& LabelDRC_U3_1008 = Semana[0].RotuloDRC[2];
    QLabel*& LabelDRP_U1_Andamento = Semana[1].RotuloDRP[0];
    QLabel*& LabelDRP_U2_Andamento = Semana[1].RotuloDRP[1];
    QLabel*& LabelDRP_U3_Andamento = Semana[1].RotuloDRP[2];
    QLabel*& LabelDRC_U1_Andamento = Semana[1].RotuloDRC[0];
    QLabel*& LabelDRC_U2_Andamento = Semana[1].RotuloDRC[1];
    QLabel*& LabelDRC_U3_Andamento = Semana[1].RotuloDRC[2];
    QLabel*& LabelIMT_U1 = Momentaneo.RotuloFase[0][0];
    QLabel*& LabelIMT_U2 = Momentaneo.RotuloFase[0][1];
    QLabel*& LabelIMT_U3 = Momentaneo.RotuloFase[0][2];
    QLabel*& LabelAMT_U1 = Momentaneo.RotuloFase[1][0];
    QLabel*& LabelAMT_U2 = Momentaneo.RotuloFase[1][1];
    QLabel*& LabelAMT_U3 = Momentaneo.RotuloFase[1][2];
    QLabel*& LabelEMT_U1 = Momentaneo.RotuloFase[2][0];
    QLabel*& LabelEMT_U2 = Momentaneo.RotuloFase[2][1];
    QLabel*& LabelEMT_U3 = Momentaneo.RotuloFase[2][2];
    QLabel*& LabelITT_U1 = Temporario.RotuloFase[0][0];
    QLabel*& LabelITT_U2 = Temporario.RotuloFase[0][1];
    QLabel*& LabelITT_U3 = Temporario.RotuloFase[0][2];
    QLabel*& LabelATT_U1 = Temporario.RotuloFase[1][0];
    QLabel*& LabelATT_U2 = Temporario.RotuloFase[1][1];
    QLabel*& LabelATT_U3 = Temporario.RotuloFase[1][2];
    QLabel*& LabelETT_U1 = Temporario.RotuloFase[2][0];
    QLabel*& LabelETT_U2 = Temporario.RotuloFase[2][1];
    QLabel*& LabelETT_U3 = Temporario.RotuloFase[2][2];
    QLabel*& LabelILT_U1 = Longa.RotuloFase[0][0];
    QLabel*& LabelILT_U2 = Longa.RotuloFase[0][1];
    QLabel*& LabelILT_U3 = Longa.RotuloFase[0][2];
    QLabel*& LabelALT_U1 = Longa.RotuloFase[1][0];
    QLabel*& LabelALT_U2 = Longa.RotuloFase[1][1];
    QLabel*& LabelALT_U3 = Longa.RotuloFase[1][2];
    QLabel*& LabelELT_U1 = Longa.RotuloFase[2][0];
    QLabel*& LabelELT_U2 = Longa.RotuloFase[2][1];
    QLabel*& LabelELT_U3 = Longa.RotuloFase[2][2];

    // The VTCD counter edits by their form names.
    QLineEdit*& EditIMT_U1 = Momentaneo.Fase[0][0];
    QLineEdit*& EditIMT_U2 = Momentaneo.Fase[0][1];
    QLineEdit*& EditIMT_U3 = Momentaneo.Fase[0][2];
    QLineEdit*& EditIMT = Momentaneo.Total[0];
    QLineEdit*& EditAMT = Momentaneo.Total[1];
    QLineEdit*& EditEMT = Momentaneo.Total[2];

    void FormShow();
    void FormActivate();
    void FormClose();
    void TimerProdistTimer();
    void ButtonTRP_LeiturasClick();
    void ButtonTRP_AndamentoClick();
    void ButtonGerarHistogramaClick();
    void ButtonGerarGraficoTRPClick();
    void BitBtnGerarRelatorioClick();
    void BitBtnApagarMemoriaClick();
    void BitBtnPararLeituraClick();
    void ButtonAbrirPastaClick();
    void LimparGradesProdist();
    void LimparContagensHistograma(const QString& texto);
    void LimparGradeTRP(GrupoProdist grupo);
    // One status refresh (indicators, counters, connection type and captions).
    void LerStatusProdist();

    QString PainelStatus(int painel) const;
    void DefinirPainelStatus(int painel, const QString& texto);
    // A download or the erase is running: the window does not close.
    bool Ocupado() const { return ocupado_; }
    void done(int resultado) override;

protected:
    void showEvent(QShowEvent* evento) override;

private:
    void AplicarLeiaute(GrupoProdist grupo);
    void LeiauteVTCD(bool porFase);
    void TitulosTRP(GrupoProdist grupo, int tipo);
    void DesabilitarSaidas();
    // Empties the week counts, indicators and VTCD counters a status read shows.
    void LimparContagensStatus();
    void BaixarSemana(int modo);
    bool ocupado_ = false;
    QLabel* paineis_[2] = {};
};

extern plataforma::Instancia<TFormLeituraProdist> FormLeituraProdist;

// Captions the phase labels by connection type: "DRP U12:" … on a line-pair connection
// (`delta`), "DRP U1:" … otherwise. `todos`: the 39 labels of the indicators and counters;
// else only the 21 the main window captions before opening the window.
void LegendasFasesProdist(TFormLeituraProdist* janela, bool delta, bool todos = true);

// Writes voltage q (1-3 TRP of phases 1-3; 4-6 minima, 7-9 maxima on the thirteen-column grid)
// of reading r into the window's TRP grid with a unit by decade; a phase the connection type
// lacks gets " ", a negative or NaN voltage leaves the cell.
void PreencherCelulaTRP(float volts, int r, int q);
// Week status of the eight- and four-week models into EstadoMemoriaAgregacao; false (nothing
// changed) when the read fails.
bool LerStatusProdistOitoSemanas(TFormLeituraProdist* janela);
bool LerStatusProdistQuatroSemanas(TFormLeituraProdist* janela);
// Enables the buttons of weeks 1 to n (the others disabled) and sets the week-in-progress file.
void AtualizarSemanasFinalizadas(TFormLeituraProdist* janela, int n);
// The ticked week and its file.
void RadioButtonSemanaClick(TFormLeituraProdist* janela);
// Reading count and first invalid-reading register of a week-model download (modo 1 finished).
void ParametrosLeituraTRP(int modo, int& quantidade, int& primeiroRegistro);
// Expurged-period counters per week (eight or four) and of the two-week models.
bool LerExpurgadasOitoSemanas();
bool LerExpurgadasQuatroSemanas();
bool LerExpurgadasProdist();
// The TRP download of a finished week (modo 1) or of the week in progress (modo 0) into the
// window's grids: both count edits converted first, the status timer off, then the device's
// layout (two weeks, eight or four week slots).
void BaixarTRP1008(TFormLeituraProdist* janela, int modo, QObject* origem);
// Counts TRP voltage `volts` of phase `fase` (1 to 3) into ContagemHistograma and writes the
// new count into the window's histogram grid.
void ContarHistograma(TFormLeituraProdist* janela, double volts, int fase);

// The week the charts, the report and the exports work on, as the last collection left it:
// the texts of its window fields (week models only) and its start and end stamps (day, month,
// year, hour, minute, second as BCD bytes, start then end).
extern QString SemanaQtdLeituras;
extern QString SemanaTitulo;
extern QString SemanaDRP;
extern QString SemanaDRP_U1;
extern QString SemanaDRP_U2;
extern QString SemanaDRP_U3;
extern QString SemanaDRC;
extern QString SemanaDRC_U1;
extern QString SemanaDRC_U2;
extern QString SemanaDRC_U3;
extern uint8_t Estampas1008[12];
extern uint8_t EstampasAndamento[12];
// Collects the ticked finished week (`finalizada`) or the week in progress.
void ColetarSemanaProdist(TFormLeituraProdist* janela, bool finalizada);
