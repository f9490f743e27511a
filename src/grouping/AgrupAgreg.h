// Grouping and aggregation window: the power-quality, THD, harmonic-group and aggregation
// grids that the reading loop feeds, the menu items that ask for them and the status bar.
#pragma once

#include <QDialog>
#include <QString>
#include <cstdint>

class QAction;
class QLabel;
class QLineEdit;
class TShape;
class TStringGrid;

// Set by the restart commands after they emptied grids; the reading loop clears it once the
// running minima and maxima were seeded again.
extern uint8_t ReiniciarAgrupAgreg;
// Set while the THD, grouping and aggregation views are to be read.
extern uint8_t LerAgrupAgreg;

// Value grids with their time grids, and the grids without one.
#define XEL_GRADES_AGRUPAGREG(X)                                                                           \
    X(StringGridQEnergia) X(StringGridQEnergiaHorario) X(StringGridTHD) X(StringGridTHDHorario)            \
    X(StringGridTHD_Grupo_SubGrupo) X(StringGridTHD_Grupo_SubGrupoHorario) X(StringGridAgrupHarmoFase1U)   \
    X(StringGridHorarioAgrupHarmoFase1U) X(StringGridAgrupHarmoFase2U) X(StringGridHorarioAgrupHarmoFase2U) \
    X(StringGridAgrupHarmoFase3U) X(StringGridHorarioAgrupHarmoFase3U) X(StringGridAgrupHarmoFase1I)       \
    X(StringGridHorarioAgrupHarmoFase1I) X(StringGridAgrupHarmoFase2I) X(StringGridHorarioAgrupHarmoFase2I) \
    X(StringGridAgrupHarmoFase3I) X(StringGridHorarioAgrupHarmoFase3I)                                      \
    X(StringGridAgregCiclos_Fase1U_1_40) X(StringGridHorario_AgregCiclos_Fase1U_1_40)                      \
    X(StringGridFase1U_AgregCiclos) X(StringGridHorario_Fase1U_AgregCiclos)                                \
    X(StringGridAgregCiclos_Fase2U_1_40) X(StringGridHorario_AgregCiclos_Fase2U_1_40)                      \
    X(StringGridFase2U_AgregCiclos) X(StringGridHorario_Fase2U_AgregCiclos)                                \
    X(StringGridAgregCiclos_Fase3U_1_40) X(StringGridHorario_AgregCiclos_Fase3U_1_40)                      \
    X(StringGridFase3U_AgregCiclos) X(StringGridHorario_Fase3U_AgregCiclos)                                \
    X(StringGridA10_THD_Agrup_U1) X(StringGridFase1UAgreg10) X(StringGridA10_THD_Agrup_U2)                 \
    X(StringGridFase2UAgreg10) X(StringGridA10_THD_Agrup_U3) X(StringGridFase3UAgreg10)                    \
    X(StringGridAgreg2h_Fase1U_1_40) X(StringGridHorario_Agreg2h_Fase1U_1_40) X(StringGridFase1U_Agreg2h)  \
    X(StringGridHorario_Fase1U_Agreg2h) X(StringGridAgreg2h_Fase2U_1_40)                                   \
    X(StringGridHorario_Agreg2h_Fase2U_1_40) X(StringGridFase2U_Agreg2h) X(StringGridHorario_Fase2U_Agreg2h) \
    X(StringGridAgreg2h_Fase3U_1_40) X(StringGridHorario_Agreg2h_Fase3U_1_40) X(StringGridFase3U_Agreg2h)  \
    X(StringGridHorario_Fase3U_Agreg2h)

// The nine aggregation views (150/180 cycles, 10 minutes, 2 hours; phases 1U to 3U): their
// menu items and event lamps, in view order 0 to 8.
#define XEL_VISTAS_AGREGACAO(X)                                                                            \
    X(submnuLerFase1U_agreg_ciclos, ShapeFase1EventoAgrupCiclos)                                           \
    X(submnuLerFase2U_agreg_ciclos, ShapeFase2EventoAgrupCiclos)                                           \
    X(submnuLerFase3U_agreg_ciclos, ShapeFase3EventoAgrupCiclos)                                           \
    X(submnuLerFase1U_agreg_10m, ShapeEvento_Agreg10mU1) X(submnuLerFase2U_agreg_10m, ShapeEvento_Agreg10mU2) \
    X(submnuLerFase3U_agreg_10m, ShapeEvento_Agreg10mU3) X(submnuLerFase1U_agreg_2h, ShapeFase1UAgreg2h)   \
    X(submnuLerFase2U_agreg_2h, ShapeFase2UAgreg2h) X(submnuLerFase3U_agreg_2h, ShapeFase3UAgreg2h)

class TFormAgrupAgreg : public QDialog {
    Q_OBJECT
public:
    explicit TFormAgrupAgreg(QWidget* parent = nullptr);
    ~TFormAgrupAgreg() override;

#define XEL_GRADE(n) TStringGrid* n = nullptr;
#define XEL_VISTA(menu, forma) QAction* menu = nullptr; TShape* forma = nullptr;
    XEL_GRADES_AGRUPAGREG(XEL_GRADE)
    XEL_VISTAS_AGREGACAO(XEL_VISTA)
#undef XEL_GRADE
#undef XEL_VISTA
    QAction* mnuLer_QEnergia = nullptr;   // "&Exibir" under "&Qualidade de Energia"
    QLineEdit* EditAgreg10mU1 = nullptr;  // time stamps of the 10-minute aggregations
    QLineEdit* EditAgreg10mU2 = nullptr;
    QLineEdit* EditAgreg10mU3 = nullptr;

    // StatusBar2: panel 5 the device's date and time, panel 10 the event of the view shown.
    static constexpr int kPaineisStatusBar2 = 11;
    QString PainelStatusBar2(int painel) const;
    void DefinirPainelStatusBar2(int painel, const QString& texto);

    // Empty the power-quality grids, respectively every THD, grouping and aggregation grid,
    // and ask the reading loop to seed the running minima and maxima again.
    void mnuReiniciar_QEnergiaClick();
    void mnuReiniciar_THDeHarmonicosClick();

private:
    QLabel* paineis_[kPaineisStatusBar2] = {};
};

extern TFormAgrupAgreg* FormAgrupAgreg;
