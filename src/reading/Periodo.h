// Tariff-period totals: the energies and demands of tariff periods 1 and 2 with the meter's
// own display codes, the totalizer the polling loop fills, and their text export.
#pragma once

#include "platform/Instancia.h"

#include <QDialog>
#include <QString>
#include <QStringList>

class QLabel;
class QPushButton;
class TShape;
class TStringGrid;

class TFormPeriodo : public QDialog {
    Q_OBJECT
public:
    explicit TFormPeriodo(QWidget* parent = nullptr);
    ~TFormPeriodo() override;

    TStringGrid* StringGridP1P2 = nullptr;
    QPushButton* ButtonReiniciar = nullptr;
    QPushButton* ButtonExportar = nullptr;
    QPushButton* ButtonFechar = nullptr;
    TShape* ShapePonta = nullptr;
    TShape* ShapeFPI = nullptr;
    TShape* ShapeFPC = nullptr;
    TShape* ShapeFFS = nullptr;
    TShape* ShapeDSD = nullptr;
    TShape* ShapeFD = nullptr;
    TShape* ShapeBat = nullptr;

    // The save dialog's settings; FileName keeps the file chosen last.
    struct DialogoSalvar {
        QString Title = QStringLiteral("Energias e Demandas - Totalizador Períodos 1 e 2");
        QString FileName = QStringLiteral("Energias e Demandas");
        QString Filter = QStringLiteral("txt|*.txt");
        QString DefaultExt = QStringLiteral("txt");
    } SaveDialogPeriodo;

    void FormCreate();
    void ButtonReiniciarClick();
    void ButtonExportarClick();
    void ButtonFecharClick();

    // What the reading window empties when it opens this window: the period values and the
    // totalizer's six values.
    void LimparValoresAbertura();
};

extern plataforma::Instancia<TFormPeriodo> FormPeriodo;

// The export's 44 lines (without line ends).
QStringList LinhasExportacaoPeriodo(const TStringGrid& grade);
