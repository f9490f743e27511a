// TRP minima and maxima window: one row per TRP record of the newer analysers' finished period
// or period in progress (TRP, minimum and maximum of each phase, the record's date and time
// where the device keeps them, the expurged periods merged in on request), its download, its
// stop and its text export.
#pragma once

#include "platform/Instancia.h"

#include <QDialog>

class QGroupBox;
class QHideEvent;
class QLabel;
class QPushButton;
class QShowEvent;
class QTimer;
class QWidget;
class TStringGrid;

// The stop request of the running download, set by "Parar Leitura".
extern bool PararLeituraTrp;

class TFormMinimosMaximosTRP : public QDialog {
    Q_OBJECT
public:
    explicit TFormMinimosMaximosTRP(QWidget* parent = nullptr);
    ~TFormMinimosMaximosTRP() override;

    QPushButton* ButtonFinalizadas = nullptr;
    QPushButton* ButtonAndamento = nullptr;
    QPushButton* BitBtnPararLeitura = nullptr;
    QPushButton* BitBtnExportar = nullptr;

    // Column headings over the grid.
    QGroupBox* GroupBoxLeitura = nullptr;
    QGroupBox* GroupBoxEstampaDeTempo = nullptr;
    QGroupBox* GroupBoxV1 = nullptr;
    QGroupBox* GroupBoxV2 = nullptr;
    QGroupBox* GroupBoxV3 = nullptr;
    QLabel* LabelLeitura = nullptr;
    QLabel* LabelEstampaDeTempo = nullptr;
    QLabel* LabelData = nullptr;
    QLabel* LabelHora = nullptr;
    QLabel* LabelV1 = nullptr;
    QLabel* LabelV2 = nullptr;
    QLabel* LabelV3 = nullptr;
    QLabel* LabelTRPV1 = nullptr;
    QLabel* LabelMinimoV1 = nullptr;
    QLabel* LabelMaximoV1 = nullptr;
    QLabel* LabelTRPV2 = nullptr;
    QLabel* LabelMinimoV2 = nullptr;
    QLabel* LabelMaximoV2 = nullptr;
    QLabel* LabelTRPV3 = nullptr;
    QLabel* LabelMinimoV3 = nullptr;
    QLabel* LabelMaximoV3 = nullptr;

    QGroupBox* GroupBox1 = nullptr;
    TStringGrid* StringGridMinimosMaximos = nullptr;
    QWidget* StatusBar1 = nullptr;
    QTimer* TimerMinMaxTRP = nullptr;

    // The save dialog's settings; FileName keeps the file chosen last.
    struct DialogoSalvar {
        QString Title = QStringLiteral("Salvar como");
        QString FileName = QStringLiteral("MinimosEMaximos");
        QString Filter = QStringLiteral("Text File (*.txt)|*.txt|Comma-Separated Values (*.csv)|*.csv");
        QString DefaultExt = QStringLiteral("txt");
    } SaveDialog;

    // Panels 0 (download status), 1 (progress) and 2 (record counts) of StatusBar1.
    QString PainelStatus(int painel) const;
    void DefinirPainelStatus(int painel, const QString& texto);

    void FormCreate();
    void FormShow();
    void FormClose();
    void TimerMinMaxTRPTimer();
    void ButtonFinalizadasClick();
    void ButtonAndamentoClick();
    void BitBtnPararLeituraClick();
    void BitBtnExportarClick();

    // Fills the grid with the finished period (true) or the period in progress (false).
    void BaixarMinimosMaximosTrp(bool finalizadas);
    bool Baixando() const { return baixando_; }

    // Closing is refused while a download runs.
    void reject() override;

protected:
    void showEvent(QShowEvent* evento) override;
    void hideEvent(QHideEvent* evento) override;

private:
    void Baixar(bool finalizadas);
    void Exportar();
    QLabel* paineis_[3] = {};
    bool baixando_ = false;
};

extern plataforma::Instancia<TFormMinimosMaximosTRP> FormMinimosMaximosTRP;
