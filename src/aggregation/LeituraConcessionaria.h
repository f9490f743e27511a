// Utility-file window: a second front end to the aggregation reading, which runs on the
// aggregation window and reports here while ConcessionariaAtiva is set.
#pragma once

#include "platform/Instancia.h"

#include <QDialog>
#include <QString>
#include <cstdint>

class QCheckBox;
class QGroupBox;
class QPushButton;
class TBarraStatusGauge;

// Set while the utility-file window is in charge of the aggregation reading; showing the
// aggregation window clears it.
extern uint8_t ConcessionariaAtiva;
// The path and name the operator chose for the utility files at the last start of a utility
// reading, used as given: the files are this followed by the week number and the extension.
extern QString PrefixoConcessionaria;

class TFormLeituraConcessionaria : public QDialog {
    Q_OBJECT
public:
    explicit TFormLeituraConcessionaria(QWidget* parent = nullptr);
    ~TFormLeituraConcessionaria() override;

    QPushButton* LerFinalizadas = nullptr;
    QGroupBox* GroupBoxSemanas = nullptr;
    QCheckBox* CheckBoxSemana[8] = {};   // "Semana 1" … "Semana 8"
    QCheckBox* CheckBoxAllSemanas = nullptr;
    QCheckBox* CheckBoxExpurgados = nullptr;
    QPushButton* ButtonPararLeitura = nullptr;
    // Panels 0 and 1 carry the progress texts; the gauge (CGauge1) lies over panel 2.
    TBarraStatusGauge* StatusBar_MM = nullptr;

    void FormCreate();
    // Each showing: gauge 0, ConcessionariaAtiva set, the aggregation window's status poll
    // started, the weeks unticked, the utility titles filled, the week controls laid out for
    // the current device.
    void FormShow();
    // "Ler 1008 Leituras": the week check, the name of the files, then the download on the
    // aggregation window (finished records).
    void LerFinalizadasClick();
    void ButtonPararLeituraClick();
    void CheckBoxAllSemanasClick();

    // True from the start of a download from this window until it returns.
    bool LeituraEmCurso() const { return leituraEmCurso_; }

    void done(int resultado) override;

protected:
    void showEvent(QShowEvent* evento) override;

private:
    bool leituraEmCurso_ = false;
};

extern plataforma::Instancia<TFormLeituraConcessionaria> FormLeituraConcessionaria;

// Weeks 1 to n enabled, the others disabled (all of them for n outside 1..8); check marks stay.
void HabilitarSemanasFinalizadas(TFormLeituraConcessionaria* janela, int n);
