// Steady-state voltage (TRP) chart: the readings of the last download, one line per phase,
// over the device's adequate, precarious and critical bands, with a marker after each day.
#pragma once

#include "platform/Instancia.h"

#include <QDialog>

class TChartTRP;

class TFormGraficoTRP : public QDialog {
    Q_OBJECT
public:
    explicit TFormGraficoTRP(QWidget* parent = nullptr);
    ~TFormGraficoTRP() override;

    TChartTRP* ChartTRP = nullptr;

    void FormShow();

protected:
    void showEvent(QShowEvent* evento) override;
};

extern plataforma::Instancia<TFormGraficoTRP> FormGraficoTRP;

// Draws the PRODIST window's TRP grid into `grafico` with the nominal voltage and the limits
// read from the current device. A failed read leaves the series empty and the rest of the
// previous drawing; a cell that holds no number stops the drawing there, with a message.
void DesenharGraficoTRP(TChartTRP* grafico);
