// Percentile window of the older analysers: the week in progress and the finished week,
// each as seven days and a weekly indicator, read when the window opens and again on a
// timer; erase of the device's memories and the two text exports.
#pragma once

#include "platform/Instancia.h"
#include "percentiles/PercentilMemoria.h"

#include <QDialog>
#include <QHash>
#include <QString>
#include <functional>

class QLineEdit;
class QPushButton;
class QShowEvent;
class QTabWidget;
class QTimer;
class QWidget;

class TFormPercentil : public QDialog {
    Q_OBJECT
public:
    explicit TFormPercentil(QWidget* parent = nullptr);
    ~TFormPercentil() override;

    // Handlers.
    void FormShow();
    void TimerTimer();
    void Button1Click();   // "Exportar - Andamento"
    void Button4Click();   // "Exportar - Finalizadas"
    void Button2Click();   // "Apagar"
    void Button3Click();   // "Fechar"
    void AbaMestraChange() {}

    // A value edit by its name (nullptr for an unknown name).
    QLineEdit* EditPercentil(const QString& nome) const { return edits_.value(nome); }
    // True while a fill, the erase or an export of this window runs.
    bool Ocupada() const { return ocupada_; }
    // True when the last fill of the week read it whole: only such a week is exported.
    bool SemanaLida(SemanaPercentil semana) const { return lida_[int(semana)]; }

    QTabWidget* AbaMestra = nullptr;
    QWidget* Andamento = nullptr;
    QWidget* Finalizadas = nullptr;
    QTabWidget* PageControl1 = nullptr;   // sheets of the week in progress
    QTabWidget* Indicador = nullptr;      // sheets of the finished week
    QLineEdit* Edit1 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button4 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button3 = nullptr;
    QTimer* Timer = nullptr;

    // The save dialog's settings; FileName keeps the name chosen last.
    struct DialogoSalvar {
        QString FileName = QStringLiteral("Percentil");
        QString Filter = QStringLiteral("Text File (*.txt)|*.txt|Comma-Separated Values (*.csv)|*.csv");
        QString DefaultExt = QStringLiteral("txt");
    } SaveDialog1;

protected:
    void showEvent(QShowEvent* evento) override;

private:
    class Ocupacao;

    QWidget* CriarFolha(SemanaPercentil semana, int folha);
    bool Preencher();   // false when a read of either week failed
    void Exportar(SemanaPercentil semana);
    void AplicarBotoes();
    // The device took an erase: nothing shown stays as read, the exports are greyed until
    // the next fill.
    void EsquecerSemanas();

    QHash<QString, QLineEdit*> edits_;
    bool ocupada_ = false;
    bool tickAdiado_ = false;   // a tick came while busy: the timer runs again when it ends
    bool lida_[2] = {false, false};   // by SemanaPercentil
    bool apagada_ = false;            // erased, and no fill has run since
};

extern plataforma::Instancia<TFormPercentil> FormPercentil;

// Fill one week of the window's edits from the current device; true when every read of the
// week succeeded.
bool PreencherAndamento(TFormPercentil* janela);
bool PreencherFinalizadas(TFormPercentil* janela);

// "Deseja Apagar Toda a Memória?" (Yes/No): true for Yes.
bool ConfirmarApagarMemorias(QWidget* janela);
// Coil 107 at EnderecoCadastro erases the device's aggregation, percentile and PRODIST
// memories. On failure the normal cursor, a beep and "Dispositivo desconectado, ..."; otherwise
// `esquecer` (the window drops what it showed of the erased memory), the device's pause,
// "Memória Apagada!" and the status bar's first panel emptied. True when the device took the
// erase.
bool ApagarMemoriasAnalisador(QWidget* janela, const std::function<void()>& esquecer);
