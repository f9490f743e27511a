// Classic minima and maxima window: the minima and maxima the older meters record, laid out
// for the current device on each showing, with their reset, text file and printout.
#pragma once

#include "platform/Instancia.h"

#include <QDialog>
#include <QList>
#include <QString>

class QGroupBox;
class QLabel;
class QLineEdit;
class QToolButton;

// The cells of one column. `E` prefixes the U and I names ("" in the minima, Max in the
// maxima), `L` every other name (Min or Max).
#define XEL_MINMAX_EDITS_LADO(X, E, L)                                                                    \
    X(Edit##E##UFN0) X(Edit##E##UFN1) X(Edit##E##UFN2) X(Edit##E##UFN3) X(Edit##E##UFF1) X(Edit##E##UFF2) \
    X(Edit##E##UFF3) X(Edit##E##I0) X(Edit##E##I1) X(Edit##E##I2) X(Edit##E##I3) X(Edit##E##INeutro)     \
    X(Edit##L##P0) X(Edit##L##P1) X(Edit##L##P2) X(Edit##L##P3) X(Edit##L##Q0) X(Edit##L##Q1)             \
    X(Edit##L##Q2) X(Edit##L##Q3) X(Edit##L##S0) X(Edit##L##S1) X(Edit##L##S2) X(Edit##L##S3)             \
    X(Edit##L##PF0) X(Edit##L##PF1) X(Edit##L##PF2) X(Edit##L##PF3) X(Edit##L##THDU1) X(Edit##L##THDU2)   \
    X(Edit##L##THDU3) X(Edit##L##THDI1) X(Edit##L##THDI2) X(Edit##L##THDI3) X(Edit##L##Freq)              \
    X(Edit##L##Umax) X(Edit##L##Imax) X(Edit##L##EAP) X(Edit##L##EAN) X(Edit##L##ERP) X(Edit##L##ERN)     \
    X(Edit##L##DA) X(Edit##L##DAM) X(Edit##L##DS) X(Edit##L##DSM)
#define XEL_MINMAX_ROTULOS_LADO(X, E, L)                                                                  \
    X(Label##E##UFN0) X(Label##E##UFN1) X(Label##E##UFN2) X(Label##E##UFN3) X(Label##E##UFF1)             \
    X(Label##E##UFF2) X(Label##E##UFF3) X(Label##E##I0) X(Label##E##I1) X(Label##E##I2) X(Label##E##I3)   \
    X(Label##E##INeutro) X(Label##L##P0) X(Label##L##P1) X(Label##L##P2) X(Label##L##P3) X(Label##L##Q0)  \
    X(Label##L##Q1) X(Label##L##Q2) X(Label##L##Q3) X(Label##L##S0) X(Label##L##S1) X(Label##L##S2)       \
    X(Label##L##S3) X(Label##L##Freq) X(Label##L##Umax) X(Label##L##Imax) X(Label##L##Grandeza1)          \
    X(Label##L##Grandeza2) X(Label##L##Grandeza3) X(Label##L##EAPuni) X(Label##L##EANuni)                 \
    X(Label##L##ERPuni) X(Label##L##ERNuni) X(Label##L##DAuni) X(Label##L##DAMuni) X(Label##L##DSuni)     \
    X(Label##L##DSMuni)
#define XEL_MINMAX_GRUPOS_LADO(X, L)                                                                      \
    X(GroupBoxMedicao##L) X(GroupBoxMedicao##L##PQS) X(GroupBoxMedicao##L##THD)                           \
    X(GroupBoxMedicao##L##UIFreq) X(GroupBoxMedicao##L##Energia) X(GroupBoxMedicao##L##Demanda)

#define XEL_MINMAX_EDITS(X) XEL_MINMAX_EDITS_LADO(X, , Min) XEL_MINMAX_EDITS_LADO(X, Max, Max)
#define XEL_MINMAX_ROTULOS(X) XEL_MINMAX_ROTULOS_LADO(X, , Min) XEL_MINMAX_ROTULOS_LADO(X, Max, Max) X(LabelIN) X(LabelINmax)
#define XEL_MINMAX_GRUPOS(X) XEL_MINMAX_GRUPOS_LADO(X, Min) XEL_MINMAX_GRUPOS_LADO(X, Max)

class TFormMinMax : public QDialog {
    Q_OBJECT
public:
    explicit TFormMinMax(QWidget* parent = nullptr);
    ~TFormMinMax() override;

#define XEL_MM_EDIT(n) QLineEdit* n = nullptr;
#define XEL_MM_ROTULO(n) QLabel* n = nullptr;
#define XEL_MM_GRUPO(n) QGroupBox* n = nullptr;
    XEL_MINMAX_EDITS(XEL_MM_EDIT)
    XEL_MINMAX_ROTULOS(XEL_MM_ROTULO)
    XEL_MINMAX_GRUPOS(XEL_MM_GRUPO)
#undef XEL_MM_EDIT
#undef XEL_MM_ROTULO
#undef XEL_MM_GRUPO

    QToolButton* SpeedButtonSalvar = nullptr;
    QToolButton* SpeedButtonImprimir = nullptr;
    QToolButton* SpeedButtonZerar = nullptr;
    QToolButton* SpeedButtonFechar = nullptr;

    // The window's save dialog, used with its defaults (no filter, no name, no extension).
    struct DialogoSalvar {
        QString FileName;
    } SaveDialog;

    void FormCreate();
    // Lays the window out for the current device and empties its values.
    void FormShow();
    // Coil 53 on to the current device; a failure is reported, success shows nothing.
    void SpeedButtonZerarClick();
    void SpeedButtonFecharClick();
    // The window's texts as a text file / on the device report. While no value has come from
    // the device since the showing, saving is refused with "Erro de Leitura!".
    void SpeedButtonSalvarClick();
    void SpeedButtonImprimirClick();

protected:
    void showEvent(QShowEvent* evento) override;

private:
    void CriarColuna(bool maximos);
    // The value boxes each showing empties, minima and maxima.
    QList<QLineEdit*> EditsValores() const;
};

extern plataforma::Instancia<TFormMinMax> FormMinMax;

// Reads the minima and maxima of the older meters into FormMinMax while it is visible; a model
// that keeps none closes the window.
void LeMinMax();

// Coil 53 on to the current device (the reset of its minima and maxima), every attempt of it
// (or the one attempt `umaTentativa` asks for, as some reading loops make it) whatever window
// the operator leaves meanwhile (ComandoDoOperador). A failure restores the cursor and tells
// "Falha na comunicação!\n\nContador não foi zerado." under "Atenção" (AvisarResultadoComando);
// true when the device confirmed.
bool EnviarZerarMinMax(QWidget* janela, bool umaTentativa = false);

// Which of the window's layouts a device gets.
enum class LeiauteMinMax { Compacto, Freq208, Freq176, Modelo240, Completo };
LeiauteMinMax EscolherLeiauteMinMax(int modelo, int versao, int firmware, int enderecoAtual);
