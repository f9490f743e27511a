// Voltage histogram chart: one chart per phase of the week's class counts, over the device's
// critical and precarious voltage bands.
#pragma once

#include "platform/Instancia.h"

#include <QDialog>

class TChartHistograma;
struct LimitesTensaoProdist;

class TFormGraficoHistograma : public QDialog {
    Q_OBJECT
public:
    explicit TFormGraficoHistograma(QWidget* parent = nullptr);
    ~TFormGraficoHistograma() override;

    TChartHistograma* ChartHistogramaFA = nullptr;
    TChartHistograma* ChartHistogramaFB = nullptr;
    TChartHistograma* ChartHistogramaFC = nullptr;

    void FormShow();

protected:
    void showEvent(QShowEvent* evento) override;
};

extern plataforma::Instancia<TFormGraficoHistograma> FormGraficoHistograma;

// Draws phase `fase` (1 to 3) of the PRODIST window's histogram grid into `grafico`, with the
// nominal voltage and the limits read from the current device; a failed read leaves the
// series empty (and the titles and foot of the previous drawing) after its message.
void DesenharHistograma(int fase, TChartHistograma* grafico);

// The nominal voltage and the four limits of the current device, as both charts read them at
// every drawing; false after the failure's beep and message.
bool LerTensoesGraficoProdist(QWidget* pai, double& nominal, LimitesTensaoProdist& limites);
