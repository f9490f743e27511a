// Motor-module log viewer: creates a new log, opens an existing one and shows the current
// log's text. The log's writers, called by the status window's polling, live here too.
#pragma once

#include "platform/Instancia.h"

#include <QDialog>
#include <QString>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class TFormDravik;
class TFormPomekLer;

class TFormLeituraLog : public QDialog {
    Q_OBJECT
public:
    explicit TFormLeituraLog(QWidget* parent = nullptr);
    ~TFormLeituraLog() override;

    QPlainTextEdit* RichEditLogPA01 = nullptr;
    QPushButton* ButtonSalvarLog = nullptr;
    QPushButton* ButtonAbrirArqLog = nullptr;
    QPushButton* ButtonAtualizar = nullptr;
    QPushButton* ButtonFechar = nullptr;
    QLabel* StatusBarLog = nullptr;   // the one panel: the current log's path

    struct DialogoArquivo {
        QString Title;
        QString FileName;
        QString Filter;
        QString DefaultExt;
    };
    DialogoArquivo OpenDialogArqLog{{}, QStringLiteral("log"), QStringLiteral("Dravik-Log file (*.txt)|*.txt"),
                                    QStringLiteral("txt")};
    DialogoArquivo SaveDialogDravik{QStringLiteral("SALVA LOG DO MOTOR E DRAVIK"), QStringLiteral("log"),
                                    QStringLiteral("Dravik-Log file (*.txt)|*.txt"), QStringLiteral("txt")};

    QString PainelStatus() const;
    void DefinirPainelStatus(const QString& texto);

    void ButtonSalvarLogClick();
    void ButtonAbrirArqLogClick();
    void ButtonAtualizarClick();
    void ButtonFecharClick();
    void FormClose();

    // Loads the file into the text area; false (and a message) when it cannot be read.
    bool CarregarArquivo(const QString& caminho);

protected:
    void closeEvent(QCloseEvent* evento) override;
};

extern plataforma::Instancia<TFormLeituraLog> FormLeituraLog;

// The due test: false while no log is chosen in the viewer (ATUALIZAR hidden); otherwise one
// sample per new minute of the hour of the computer's clock.
bool LogMotorPendente();
// The three blocks of one sample, appended to the current log and its chart file. A file that
// cannot be opened or written loses that block (or that part of the chart line) and is
// reported in the viewer's status bar.
void GravaLogStatusMotor(TFormDravik* janela, int estado);
void GravaLogStatusDravik(TFormDravik* janela, int modo);
// Refreshes the reading window's voltages, currents and THD from the device when that window
// is not polling, then appends the block from its fields.
void GravaLogInstantaneos(TFormPomekLer* leitura);
