// Choice of the THD and harmonic registers of the grouping window.
#pragma once

#include <QDialog>

class QCheckBox;

// The boxes, in the order the reading loop serves them.
#define XEL_CAIXAS_SELREG(X)                                                                               \
    X(CheckBoxTHDs, "THD") X(CheckBoxTHDAgrupamento, "THD de Agrupamento") X(CheckBoxFase1U, "Fase 1U")    \
    X(CheckBoxFase2U, "Fase 2U") X(CheckBoxFase3U, "Fase 3U") X(CheckBoxFase1I, "Fase 1I")                 \
    X(CheckBoxFase2I, "Fase 2I") X(CheckBoxFase3I, "Fase 3I")                                              \
    X(CheckBoxAgregCiclosFase1U, "150/180 Ciclos - Fase 1U") X(CheckBoxAgregCiclosFase2U, "150/180 Ciclos - Fase 2U") \
    X(CheckBoxAgregCiclosFase3U, "150/180 Ciclos - Fase 3U") X(CheckBoxAgreg10minFase1U, "10 Minutos - Fase 1U") \
    X(CheckBoxAgreg10minFase2U, "10 Minutos - Fase 2U") X(CheckBoxAgreg10minFase3U, "10 Minutos - Fase 3U") \
    X(CheckBoxAgreg2hFase1U, "2 Horas - Fase 1U") X(CheckBoxAgreg2hFase2U, "2 Horas - Fase 2U")           \
    X(CheckBoxAgreg2hFase3U, "2 Horas - Fase 3U")

class TFormSelReg_THDHarmonicos : public QDialog {
    Q_OBJECT
public:
    explicit TFormSelReg_THDHarmonicos(QWidget* parent = nullptr);
    ~TFormSelReg_THDHarmonicos() override;

#define XEL_CAIXA(n, t) QCheckBox* n = nullptr;
    XEL_CAIXAS_SELREG(XEL_CAIXA)
#undef XEL_CAIXA
    QCheckBox* CheckBoxMarcarTodos = nullptr;
};

extern TFormSelReg_THDHarmonicos* FormSelReg_THDHarmonicos;
