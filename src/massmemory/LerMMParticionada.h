// Partitioned mass-memory reading window (model 161 with sub-model 49): the device's areas
// with their record counts and TAGs, the memory's status polled every five seconds, the
// download of one area into the grid, its export, the erase and the start or stop of storage.
#pragma once

#include "platform/Instancia.h"
#include "massmemory/DownloadMMParticionada.h"

#include <QDialog>
#include <QString>
#include <cstdint>
#include <optional>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class QToolButton;
class TBarraStatusGauge;
class TStringGrid;

// Records of each area as the last area refresh read them (entry a: item a of the list).
extern int32_t RegistrosPorArea[kAreasParticionada];
// The item text of the area last downloaded: the export proposes it as the file name.
extern QString NomeArquivoArea;

class TFormLerMemoriaParticionada : public QDialog {
    Q_OBJECT
public:
    explicit TFormLerMemoriaParticionada(QWidget* parent = nullptr);
    ~TFormLerMemoriaParticionada() override;

    QFrame* Panel1 = nullptr;
    QToolButton* SpeedButtonLer = nullptr;
    QToolButton* SpeedButtonParar = nullptr;
    QToolButton* SpeedButtonLerGravar = nullptr;
    QToolButton* SpeedButtonApagar = nullptr;
    QToolButton* SpeedButtonStartStop = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QPushButton* SpeedButtonFechar = nullptr;
    QLabel* LabelSerie = nullptr;
    QLineEdit* EditNSerie = nullptr;
    QLabel* LabelEndereco = nullptr;
    QLineEdit* EditEnd = nullptr;
    QLabel* LabelDescricao = nullptr;
    QLineEdit* EditDescr = nullptr;
    QLabel* LabelIA = nullptr;
    QLineEdit* EditIA = nullptr;
    QLabel* LabelTempo = nullptr;
    QLabel* LabelMA = nullptr;
    QLineEdit* EditGravacao = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* EditStatusMM = nullptr;
    QLabel* Label1 = nullptr;
    QComboBox* ComboBoxAreas = nullptr;
    QLabel* Label4 = nullptr;
    QLineEdit* EditPasta = nullptr;
    QPushButton* ButtonAbrirPasta = nullptr;
    TStringGrid* StringGrid = nullptr;
    TBarraStatusGauge* StatusBar = nullptr;
    QTimer* Timer = nullptr;

    // Handlers.
    void FormCreate();
    void FormShow();
    void FormClose();
    void TimerTimer();
    void ComboBoxAreasChange();
    void SpeedButtonLerClick();
    void SpeedButtonLerGravarClick();
    void SpeedButtonPararClick();
    void SpeedButtonApagarClick();
    void SpeedButtonStartStopClick();
    void SpeedButton1Click();
    void ButtonAbrirPastaClick();
    void SpeedButtonFecharClick();

    // Used by the handlers, the download and the export.
    void HabilitarBotoes(bool ler, bool exportar, bool apagar);
    void MostrarLedVermelho();
    bool CarregarAreas();
    void AtualizarBotaoLer();
    bool ModoInicioManual();
    // Nothing when the read failed (its message has been shown).
    std::optional<bool> ArmazenamentoParado();
    // False when the status could not be read.
    bool MostrarStatusMM();
    void MostrarDicaParticionada(const QString& dica);
    // The grid with its titles and one empty row, as before any download.
    void EsvaziarGrade();
    // Every area listed holds no record.
    bool MemoriaVazia() const;
    // "Memória de massa vazia!" with its beep.
    void AvisarMemoriaVazia();

    // A download is running (from its click until it has returned).
    bool Baixando() const { return baixando_; }

    void done(int resultado) override;

protected:
    void showEvent(QShowEvent* evento) override;
    bool event(QEvent* evento) override;

private:
    void Baixar();
    void FimLeitura();
    void FimFalha();
    void PainelEmTexto();
    void GarantirColunas(int canais);
    // After an erase the device's failure to list its areas is told as a failed read, never as
    // an old firmware; the status poll's retry of a reload the erase could not make is quiet.
    enum class Recarga { Normal, AposApagar, Pendente };
    bool CarregarAreasDurante(bool download, Recarga recarga = Recarga::Normal);
    // The reload an erase left undone, once a status read has found the device answering.
    void RecarregarAreasPendentes();

    bool baixando_ = false;
    bool areasPendentes_ = false;   // erased, and the areas not read since
    bool fecharAoTerminar_ = false;
};

extern plataforma::Instancia<TFormLerMemoriaParticionada> FormLerMemoriaParticionada;
