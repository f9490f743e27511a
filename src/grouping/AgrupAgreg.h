// Grouping and aggregation window: the power-quality, THD, harmonic-group and aggregation
// grids that the reading loop feeds, the menu items that ask for them and the status bar.
#pragma once

#include "platform/Instancia.h"

#include <QDialog>
#include <QString>
#include <cstdint>

class QAction;
class QCloseEvent;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QShowEvent;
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

// The eighteen panels, one per view.
#define XEL_PAINEIS_AGRUPAGREG(X)                                                                          \
    X(PanelTHD) X(PanelTHD_Grupo_SubGrupo) X(PanelAgrupHarmoFase1U) X(PanelAgrupHarmoFase2U)               \
    X(PanelAgrupHarmoFase3U) X(PanelAgrupHarmoFase1I) X(PanelAgrupHarmoFase2I) X(PanelAgrupHarmoFase3I)    \
    X(PanelFase1UAgregCiclos) X(PanelFase2UAgregCiclos) X(PanelFase3UAgregCiclos) X(PanelFase1UAgreg10)    \
    X(PanelFase2UAgreg10) X(PanelFase3UAgreg10) X(PanelFase1UAgreg2h) X(PanelFase2UAgreg2h)                \
    X(PanelFase3UAgreg2h) X(PanelQEnergia)

// The event labels ("Evento") of the cycle and two-hour views, and the two labels of each
// ten-minute view ("Evento", then "Estampa de tempo agregação", phases 1 to 3).
#define XEL_ROTULOS_AGRUPAGREG(X)                                                                          \
    X(LabelFase1EventoAgrupCiclos) X(LabelFase2EventoAgrupCiclos) X(LabelFase3EventoAgrupCiclos)           \
    X(LabelFase1UAgreg2h) X(LabelFase2UAgreg2h) X(LabelFase3UAgreg2h) X(Label4) X(Label5) X(Label6)        \
    X(Label7) X(Label2) X(Label3)

class TFormAgrupAgreg : public QDialog {
    Q_OBJECT
public:
    explicit TFormAgrupAgreg(QWidget* parent = nullptr);
    ~TFormAgrupAgreg() override;

#define XEL_GRADE(n) TStringGrid* n = nullptr;
#define XEL_VISTA(menu, forma) QAction* menu = nullptr; TShape* forma = nullptr;
#define XEL_WIDGET(n) QWidget* n = nullptr;
#define XEL_ROTULO(n) QLabel* n = nullptr;
    XEL_GRADES_AGRUPAGREG(XEL_GRADE)
    XEL_VISTAS_AGREGACAO(XEL_VISTA)
    XEL_PAINEIS_AGRUPAGREG(XEL_WIDGET)
    XEL_ROTULOS_AGRUPAGREG(XEL_ROTULO)
#undef XEL_GRADE
#undef XEL_VISTA
#undef XEL_WIDGET
#undef XEL_ROTULO
    // 1 after the operator chose a current-phase harmonic group ("Fase 1I" to "Fase 3I"), 0
    // after the window's other view commands, its THD "Horário", "Reiniciar" and "Exportar"
    // and the power-quality "Exibir": the unit the harmonic-group reader writes.
    uint8_t HarmonicosCorrente = 0;

    QLineEdit* EditAgreg10mU1 = nullptr;  // time stamps of the 10-minute aggregations
    QLineEdit* EditAgreg10mU2 = nullptr;
    QLineEdit* EditAgreg10mU3 = nullptr;

    // MainMenu1. A submenu's item is its menu's action.
    QMenuBar* MainMenu1 = nullptr;
    QAction* FecharAgrupAgreg = nullptr;             // "&Fechar"
    QAction* Ler_QEnergia = nullptr;                 // "&Qualidade de Energia"
    QAction* mnuLer_QEnergia = nullptr;              // "&Exibir"
    QAction* mnuHorario_QEnergia = nullptr;
    QAction* mnuReiniciar_QEnergia = nullptr;
    QAction* mnuExportar_QEnergia = nullptr;
    QAction* THD_Harmonicos = nullptr;               // "THD´s - Agrupamentos e Agregações"
    QAction* mnuTHD = nullptr;
    QAction* mnuTHDdeAgrupamento = nullptr;
    QAction* AgrupamentodeHarmnicos1 = nullptr;      // "&Agrupamento de Harmônicos"
    QAction* submnuLerFase1U = nullptr;
    QAction* submnuLerFase2U = nullptr;
    QAction* submnuLerFase3U = nullptr;
    QAction* submnuLerFase1I = nullptr;
    QAction* submnuLerFase2I = nullptr;
    QAction* submnuLerFase3I = nullptr;
    QAction* Agregacao = nullptr;                    // "A&gregação"
    QAction* N150180ciclos1 = nullptr;
    QAction* N10minutos1 = nullptr;
    QAction* N2horas1 = nullptr;
    QAction* mnuHorario_THDeHarmonicos = nullptr;
    QAction* mnuReiniciar_THDeHarmonicos = nullptr;
    QAction* mnuExportar_THDeHarmonicos = nullptr;
    QAction* mnuSelecionarRegistros_THDeHarmonicos_THDeHarmonicos = nullptr;

    // The save dialog both exports ask through.
    struct DialogoSalvar {
        QString Title = QStringLiteral("Salvar");
        QString FileName;
        QString Filter = QStringLiteral("Text File (*.txt);;Comma-Separated Values (*.csv);;Arquivo de log (*.log);;"
                                        "Arquivo de calibração (*.cal)");
        QString DefaultExt;
    } SaveDialog;

    // StatusBar2: panel 0 the clearing message, 5 the device's date and time, 10 the event
    // of the view shown.
    static constexpr int kPaineisStatusBar2 = 11;
    QString PainelStatusBar2(int painel) const;
    void DefinirPainelStatusBar2(int painel, const QString& texto);

    // Handlers.
    void FormCreate();
    void FormShow();
    void FormClose();
    void FecharAgrupAgregClick();
    void mnuTHDClick();
    void mnuTHDdeAgrupamentoClick();   // waits for a request in progress to end
#define XEL_VISTA(menu, forma) void menu##Click();
    XEL_VISTAS_AGREGACAO(XEL_VISTA)
#undef XEL_VISTA
    void submnuLerFase1UClick();
    void submnuLerFase2UClick();
    void submnuLerFase3UClick();
    void submnuLerFase1IClick();
    void submnuLerFase2IClick();
    void submnuLerFase3IClick();
    // Submenus opening: enable or disable their items.
    void THD_HarmonicosClick();
    void AgrupamentodeHarmnicos1Click();
    void AgregacaoClick();
    void N150180ciclos1Click();
    void N10minutos1Click();
    void N2horas1Click();
    void mnuLer_QEnergiaClick();
    void mnuHorario_QEnergiaClick();
    void mnuHorario_THDeHarmonicosClick();
    void mnuSelecionarRegistros_THDeHarmonicos_THDeHarmonicosClick();

    // The exports: the power-quality table, and every THD, harmonic-group and aggregation
    // grid (after reading the feature register for the grouping label). Their device reads
    // wait for a request in progress to end.
    void mnuExportar_QEnergiaClick();
    void mnuExportar_THDeHarmonicosClick();

    // Harmonic groups or subgroups on the device, while the window is shown (no control of
    // the window calls them). They wait for a request in progress to end.
    void RadioButtonGrupoClick();
    void RadioButtonSubGrupoClick();

    // Empty the power-quality grids, respectively every THD, grouping and aggregation grid,
    // and ask the reading loop to seed the running minima and maxima again. One started while
    // another clearing pumps events runs after it, never inside it.
    void mnuReiniciar_QEnergiaClick();
    void mnuReiniciar_THDeHarmonicosClick();
    // The THD clearing the reading loop and the record selection ask for: the unit of the view
    // shown stays as it is.
    void ReiniciarTHDeHarmonicos();

    // Row titles and menu captions for the connection type: line-to-line names for 5, 48
    // and 49, star names for every other code.
    void PreencheTitulosAgrupAgreg(int tipoLigacao);

signals:
    // A clearing has ended (each one, also a repeated one).
    void LimpezaConcluida();

protected:
    void showEvent(QShowEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

private:
    void Vista(int indice);
    void AlternarHorarioTHD();
    void VistaTHDAgrupamento();
    void EsconderOutras(int indice);
    void Limpar(int pedido);
    void LimparQEnergia();
    void LimparTHDeHarmonicos();
    void HabilitarFases(QAction* fase2, QAction* fase3);
    void AlterarAgrupamento(uint8_t grupo);
    void ExportarTHDeHarmonicos();
    void PrepararSaveDialog(const QString& nome);
    QString EscolherArquivo();

    QLabel* paineis_[kPaineisStatusBar2] = {};
    QMenu* menuQEnergia_ = nullptr;
    QMenu* menuTHD_ = nullptr;
    QMenu* menuGrupos_ = nullptr;
    QMenu* menuAgregacao_ = nullptr;
    QMenu* menuCiclos_ = nullptr;
    QMenu* menu10m_ = nullptr;
    QMenu* menu2h_ = nullptr;
    int limpezasPedidas_ = 0;   // bits of the clearings waiting (1 power quality, 2 THD)
    bool limpando_ = false;
};

extern plataforma::Instancia<TFormAgrupAgreg> FormAgrupAgreg;
