// Choice of the THD, harmonic and aggregation records the reading loop reads for the
// grouping window. Every change of a box clears that window's grids.
#pragma once

#include "platform/Instancia.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;

// The seventeen selection boxes, in the order the reading loop serves them: name, caption,
// top.
#define XEL_CAIXAS_SELREG(X)                                                                               \
    X(CheckBoxTHDs, "THDs", 32) X(CheckBoxTHDAgrupamento, "THD", 80)                                       \
    X(CheckBoxFase1U, "Harmônico Fase1 U", 128) X(CheckBoxFase2U, "Harmônico Fase2 U", 144)                \
    X(CheckBoxFase3U, "Harmônico Fase3 U", 160) X(CheckBoxFase1I, "Harmônico Fase1 I", 176)                \
    X(CheckBoxFase2I, "Harmônico Fase2 I", 192) X(CheckBoxFase3I, "Harmônico Fase3 I", 208)                \
    X(CheckBoxAgregCiclosFase1U, "Fase 1U", 256) X(CheckBoxAgregCiclosFase2U, "Fase 2U", 272)              \
    X(CheckBoxAgregCiclosFase3U, "Fase 3U", 288) X(CheckBoxAgreg10minFase1U, "Fase 1U", 336)               \
    X(CheckBoxAgreg10minFase2U, "Fase 2U", 352) X(CheckBoxAgreg10minFase3U, "Fase 3U", 368)                \
    X(CheckBoxAgreg2hFase1U, "Fase 1U", 416) X(CheckBoxAgreg2hFase2U, "Fase 2U", 432)                      \
    X(CheckBoxAgreg2hFase3U, "Fase 3U", 448)

class TFormSelReg_THDHarmonicos : public QDialog {
    Q_OBJECT
public:
    explicit TFormSelReg_THDHarmonicos(QWidget* parent = nullptr);
    ~TFormSelReg_THDHarmonicos() override;

#define XEL_CAIXA(n, t, y) QCheckBox* n = nullptr;
    XEL_CAIXAS_SELREG(XEL_CAIXA)
#undef XEL_CAIXA
    QCheckBox* CheckBoxMarcarTodos = nullptr;
    QPushButton* BitBtnOK = nullptr;

    // 1 while "Marcar Todos" hands its state to the boxes (their clicks then clear nothing).
    int Tag = 0;

    // Handlers. A box whose state changes, by the operator or by code, runs its click at once.
    void FormCreate();
    void CheckBoxTHDsClick();
    void CheckBoxMarcarTodosClick();
    void BitBtnOKClick();
};

extern plataforma::Instancia<TFormSelReg_THDHarmonicos> FormSelReg_THDHarmonicos;
