// The views of the grouping and aggregation window in one table: what each menu item shows,
// which grids, shape, label and edit belong to it, which selection box asks for its records
// and which reader selector fills it. Creation, retitling, view switching, clearing, the
// time-stamp toggle, the readers and the export all walk this table.
#pragma once

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QWidget;
class TFormAgrupAgreg;
class TFormSelReg_THDHarmonicos;
class TShape;
class TStringGrid;

enum class FamiliaVista {
    THD,            // THD and THD by grouping (6 rows)
    GrupoTensao,    // harmonic groups of a voltage (40 groups in two halves)
    GrupoCorrente,  // harmonic groups of a current
    Ciclos,         // 150/180-cycle aggregation
    DezMinutos,     // ten-minute aggregation (no time grids)
    DuasHoras,      // two-hour aggregation
};

struct VistaAgrupAgreg {
    FamiliaVista familia;
    int fase;   // 1 to 3; for the THD family 1 (THD) or 2 (THD by grouping)
    QWidget* TFormAgrupAgreg::*painel;
    QAction* TFormAgrupAgreg::*menu;
    TStringGrid* TFormAgrupAgreg::*valor;           // main value grid (toggled by "&Horário")
    TStringGrid* TFormAgrupAgreg::*horario;         // its time grid, or null
    TStringGrid* TFormAgrupAgreg::*resumo;          // aggregation summary grid, or null
    TStringGrid* TFormAgrupAgreg::*horarioResumo;   // its time grid, or null
    TShape* TFormAgrupAgreg::*forma;                // event lamp, or null
    QLabel* TFormAgrupAgreg::*rotuloEvento;         // "Evento", or null
    QLineEdit* TFormAgrupAgreg::*estampa;           // ten-minute time stamp, or null
    QCheckBox* TFormSelReg_THDHarmonicos::*caixa;   // selection box of its records
    int seletor;   // reader selector: 0-5 harmonic groups, 0-8 aggregations, -1 THD
};

// In menu order: THD, THD by grouping, groups 1U-3U, 1I-3I, then 150/180 cycles, ten minutes
// and two hours of phases 1-3 (the reading, clearing and time-stamp order as well).
constexpr int kNumVistasAgrupAgreg = 17;
extern const VistaAgrupAgreg kVistasAgrupAgreg[kNumVistasAgrupAgreg];

// Families with 40 values in two halves of 20 rows.
inline bool FamiliaHarmonicos(FamiliaVista f) { return f != FamiliaVista::THD; }
inline bool FamiliaAgregacao(FamiliaVista f) {
    return f == FamiliaVista::Ciclos || f == FamiliaVista::DezMinutos || f == FamiliaVista::DuasHoras;
}

// Creation of one view: its panel's height, the header rows, column widths and the star
// titles, each time grid's titles read back from its value grid.
void CriarVista(TFormAgrupAgreg& janela, const VistaAgrupAgreg& vista);
// Retitling of one view for a connection: line-to-line names (U12, U23, U31) or star names.
// Writes title cells only; the current views keep theirs on a line-to-line connection.
void RetitularVista(TFormAgrupAgreg& janela, const VistaAgrupAgreg& vista, bool linhaALinha);
// Creation and retitling take the families in this order.
inline constexpr FamiliaVista kOrdemTitulosAgrupAgreg[] = {
    FamiliaVista::THD,        FamiliaVista::GrupoTensao, FamiliaVista::GrupoCorrente,
    FamiliaVista::DezMinutos, FamiliaVista::Ciclos,      FamiliaVista::DuasHoras};
