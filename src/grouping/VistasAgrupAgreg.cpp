/*
 * Describes each view of the grouping window as one row of constant data, so that the same code
 * can build and retitle them all. The rows hold pointers to members, not to widgets: they need no
 * window to exist and are applied to a live form, as in j.*v.valor. A null entry marks a part the
 * view lacks and must be tested before use.
 */
#include "grouping/VistasAgrupAgreg.h"

#include "grouping/AgrupAgreg.h"
#include "grouping/SelReg_THDHarmonicos.h"

#define F(n) &TFormAgrupAgreg::n
#define C(n) &TFormSelReg_THDHarmonicos::n
// The last value counts 0 to 5 in the order of the selector of LerHarmonicosFase: phase 2 current
// gives 2 - 1 + 3 = 4, which is 2I. `fase` and `q` are pasted into names, so they must be bare
// tokens.
#define GRUPO(familia, fase, q)                                                                               \
    {FamiliaVista::familia, fase, F(PanelAgrupHarmoFase##fase##q), F(submnuLerFase##fase##q),                   \
     F(StringGridAgrupHarmoFase##fase##q), F(StringGridHorarioAgrupHarmoFase##fase##q), nullptr, nullptr, nullptr, \
     nullptr, nullptr, C(CheckBoxFase##fase##q), (fase) - 1 + (#q[0] == 'I' ? 3 : 0)}
#define CICLOS(fase)                                                                                          \
    {FamiliaVista::Ciclos, fase, F(PanelFase##fase##UAgregCiclos), F(submnuLerFase##fase##U_agreg_ciclos),      \
     F(StringGridAgregCiclos_Fase##fase##U_1_40), F(StringGridHorario_AgregCiclos_Fase##fase##U_1_40),         \
     F(StringGridFase##fase##U_AgregCiclos), F(StringGridHorario_Fase##fase##U_AgregCiclos),                   \
     F(ShapeFase##fase##EventoAgrupCiclos), F(LabelFase##fase##EventoAgrupCiclos), nullptr,                    \
     C(CheckBoxAgregCiclosFase##fase##U), (fase) - 1}
// The label is passed in because its number does not follow the phase. These views have no time
// grids but do have an edit field. Their last values, 3 to 5, continue from the 0 to 2 of CICLOS,
// and DUAS goes on with 6 to 8.
#define DEZ(fase, rotulo)                                                                                     \
    {FamiliaVista::DezMinutos, fase, F(PanelFase##fase##UAgreg10), F(submnuLerFase##fase##U_agreg_10m),         \
     F(StringGridA10_THD_Agrup_U##fase), nullptr, F(StringGridFase##fase##UAgreg10), nullptr,                  \
     F(ShapeEvento_Agreg10mU##fase), F(rotulo), F(EditAgreg10mU##fase), C(CheckBoxAgreg10minFase##fase##U),    \
     (fase) + 2}
#define DUAS(fase)                                                                                            \
    {FamiliaVista::DuasHoras, fase, F(PanelFase##fase##UAgreg2h), F(submnuLerFase##fase##U_agreg_2h),           \
     F(StringGridAgreg2h_Fase##fase##U_1_40), F(StringGridHorario_Agreg2h_Fase##fase##U_1_40),                 \
     F(StringGridFase##fase##U_Agreg2h), F(StringGridHorario_Fase##fase##U_Agreg2h), F(ShapeFase##fase##UAgreg2h), \
     F(LabelFase##fase##UAgreg2h), nullptr, C(CheckBoxAgreg2hFase##fase##U), (fase) + 5}

// The rows stand in the same order as the boxes in XEL_CAIXAS_SELREG; a new view needs its place
// in both.
const VistaAgrupAgreg kVistasAgrupAgreg[kNumVistasAgrupAgreg] = {
    {FamiliaVista::THD, 1, F(PanelTHD), F(mnuTHD), F(StringGridTHD), F(StringGridTHDHorario), nullptr, nullptr,
     nullptr, nullptr, nullptr, C(CheckBoxTHDs), -1},
    {FamiliaVista::THD, 2, F(PanelTHD_Grupo_SubGrupo), F(mnuTHDdeAgrupamento), F(StringGridTHD_Grupo_SubGrupo),
     F(StringGridTHD_Grupo_SubGrupoHorario), nullptr, nullptr, nullptr, nullptr, nullptr,
     C(CheckBoxTHDAgrupamento), -1},
    GRUPO(GrupoTensao, 1, U), GRUPO(GrupoTensao, 2, U), GRUPO(GrupoTensao, 3, U),
    GRUPO(GrupoCorrente, 1, I), GRUPO(GrupoCorrente, 2, I), GRUPO(GrupoCorrente, 3, I),
    CICLOS(1), CICLOS(2), CICLOS(3),
    DEZ(1, Label4), DEZ(2, Label6), DEZ(3, Label2),
    DUAS(1), DUAS(2), DUAS(3),
};
