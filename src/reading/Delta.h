// Minima and maxima computed by the program from the live reading: the last value, the
// smallest and the largest of 38 quantities since the last restart, and their text export.
#pragma once

#include "platform/Instancia.h"

#include <QDialog>
#include <QString>
#include <QStringList>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class TStringGrid;

class TFormDelta : public QDialog {
    Q_OBJECT
public:
    explicit TFormDelta(QWidget* parent = nullptr);
    ~TFormDelta() override;

    TStringGrid* StringGrid = nullptr;
    QPushButton* ButtonReiniciar = nullptr;
    QPushButton* ButtonExportar = nullptr;
    QPushButton* ButtonFechar = nullptr;

    // The save dialog's settings; FileName keeps the file chosen last.
    struct DialogoSalvar {
        QString Title = QStringLiteral("Mínimos & Máximos - Exportação");
        QString FileName = QStringLiteral("Delta");
        QString Filter = QStringLiteral("txt|*.txt");
        QString DefaultExt = QStringLiteral("txt");
    } SaveDialog;

    void FormCreate();
    void ButtonReiniciarClick();
    void ButtonExportarClick();
    void ButtonFecharClick();

    // Empties the value, minimum and maximum cells of both halves; names and units stay.
    void LimparValores();
};

extern plataforma::Instancia<TFormDelta> FormDelta;

// Empties `edit` and the grid cells (coluna, linha) to (coluna + 2, linha), and captions
// `rotulo` with `texto`: a quantity blanked together with its reading-window field.
void LimpaValorMinMax(QLineEdit* edit, QLabel* rotulo, const QString& texto, TStringGrid* grade, int coluna,
                      int linha);

// The grids of the side windows: no scroll bars, whole rows, shown only (not selectable,
// not editable) with their text in the normal colour.
void PrepararGradeExibicao(TStringGrid* grade);
// An empty cell as the exports write it: "ND".
QString TextoOuND(const QString& texto);

// The export's lines (without line ends): header, an empty line, the column line and the 38
// data lines. `etiqueta` present: the four-line header of the tagged analyser.
struct CabecalhoDelta {
    QString descricao, serie, endereco;
    std::optional<QString> etiqueta;
};
QStringList LinhasExportacaoDelta(const TStringGrid& grade, const CabecalhoDelta& cabecalho);
// The device header the reading window's side exports begin with: description, serial
// number and address, after the tag line when a tag is given.
QStringList LinhasCabecalhoDispositivo(const CabecalhoDelta& cabecalho);
// Description, serial number and address as the reading window shows them (empty without
// it); no tag.
CabecalhoDelta CabecalhoDaJanelaLeitura();
