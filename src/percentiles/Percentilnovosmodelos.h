// Percentile window of the newer analysers (model 161, sub-models 50 and 51): for the week
// chosen on its tabs, the seven day records and the week record, read again every minute;
// the erase of the device's memories and the export of the ticked weeks into the export folder.
#pragma once

#include "platform/Instancia.h"

#include <QDialog>
#include <QHash>
#include <QString>
#include <array>

class EscritorExportacao;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QShowEvent;
class QTabWidget;
class QTimer;
class QWidget;

class TFormPercentilNovosModelos : public QDialog {
    Q_OBJECT
public:
    explicit TFormPercentilNovosModelos(QWidget* parent = nullptr);
    ~TFormPercentilNovosModelos() override;

    // Handlers.
    void FormShow();
    void TimerTimer();
    void TabSheet1Change();
    void CheckBoxAllSemanasClick();
    void ButtonApagarClick();
    void ButtonExportarClick();
    void ButtonFecharClick();
    void Button1Click();   // "Abrir"

    // The 22 value edits of "Dia 1" to "Dia 4" become " ".
    void LimparGruposPercentil();
    // Reads the week of the active tab into the eight group boxes; false when a record or its
    // stamp could not be read (that group box is left blank).
    bool LerSemanaPercentil();
    // Writes RegistroAtual into group box n (1..8).
    void PreencherGrupoPercentil(int grupo);
    // Group box n (1..8) shows no record: its values and its stamp become " ".
    void LimparGrupo(int grupo);
    // One export pass: a file with that extension for each ticked week. A week that cannot
    // be read whole is reported and ends the export: false then.
    bool ExportarSemanas(const QString& extensao);

    // An edit of the group boxes by its name (nullptr for an unknown name).
    QLineEdit* EditPercentil(const QString& nome) const { return edits_.value(nome); }
    // True while a refresh, the erase or an export of this window runs.
    bool Ocupada() const { return ocupada_; }

    QTabWidget* TabSheet1 = nullptr;
    std::array<QWidget*, 8> TabSheetSemana{};
    std::array<QGroupBox*, 8> GroupBox{};          // GroupBox1 .. GroupBox8
    QGroupBox* GroupBoxSemanas = nullptr;
    std::array<QCheckBox*, 8> CheckBoxSemana{};    // CheckBoxSemana1 .. CheckBoxSemana8
    QCheckBox* CheckBoxAllSemanas = nullptr;
    QLabel* Label121 = nullptr;
    QLineEdit* EditPasta = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* ButtonExportar = nullptr;
    QPushButton* ButtonApagar = nullptr;
    QPushButton* ButtonFechar = nullptr;
    QTimer* Timer = nullptr;

protected:
    void showEvent(QShowEvent* evento) override;

private:
    class Ocupacao;

    QGroupBox* CriarGrupo(int grupo);
    void AplicarControles();
    bool SemanaEscolhida(int semana) const;
    void GravarSemanaPercentil(EscritorExportacao& arquivo);

    QHash<QString, QLineEdit*> edits_;
    bool ocupada_ = false;
    bool tickAdiado_ = false;   // a tick came while busy: the timer runs again when it ends
};

extern plataforma::Instancia<TFormPercentilNovosModelos> FormPercentilNovosModelos;
