// PRODIST report: two A4 pages assessing one PRODIST week (identity, period, limits,
// indicators, VTCD counts, TRP extremes and chart; the three histograms and their counts),
// shown in a scrolling window and printed page by page.
#pragma once

#include "platform/Instancia.h"

#include <QDialog>
#include <memory>

class QAction;
class QMenuBar;
class QScrollArea;
class QWidget;
class PaginaProdist;
class TChartHistograma;
class TChartTRP;

class TFormRelatorioProdist : public QDialog {
    Q_OBJECT
public:
    explicit TFormRelatorioProdist(QWidget* parent = nullptr);
    ~TFormRelatorioProdist() override;

    QMenuBar* MenuRelatorioProdist = nullptr;
    QAction* Imprimir1 = nullptr;
    QAction* Fechar1 = nullptr;
    QScrollArea* AreaPaginas = nullptr;
    // Hidden charts that only draw the pages' pictures.
    TChartHistograma* ChartHistogramaQRFA = nullptr;
    TChartHistograma* ChartHistogramaQRFB = nullptr;
    TChartHistograma* ChartHistogramaQRFC = nullptr;
    TChartTRP* ChartTRP_QR = nullptr;

    PaginaProdist& QuickRep1() { return *paginas_[0]; }
    PaginaProdist& QuickRep2() { return *paginas_[1]; }

    void FormShow();
    void Imprimir1Click();
    void Fechar1Click();

protected:
    void showEvent(QShowEvent* evento) override;

private:
    void Preparar();
    std::unique_ptr<PaginaProdist> paginas_[2];
    QWidget* folhas_ = nullptr;
};

extern plataforma::Instancia<TFormRelatorioProdist> FormRelatorioProdist;
