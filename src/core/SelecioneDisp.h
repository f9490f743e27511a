// Shared device-selection dialog, shown through SelecionarDispositivo or EscolherLinha.
// "Cancelar", Escape and the title-bar close all cancel.
#pragma once

#include "platform/Instancia.h"

#include <QDialog>
#include <QPointer>

class QPushButton;
class QTableView;
namespace plataforma {
class ModeloTabela;
class TTabela;
} // namespace plataforma

class TFormSelecioneDisp : public QDialog {
    Q_OBJECT
public:
    explicit TFormSelecioneDisp(QWidget* parent = nullptr);
    ~TFormSelecioneDisp() override;

    void FormShow();
    void BitBtnSelecionarClick();
    void BitBtnCancelarClick();
    // Escape and the title-bar close end here as well: a cancelled selection.
    void reject() override;

    QTableView* DBGridSelecionar = nullptr;
    QPushButton* BitBtnSelecionar = nullptr;
    QPushButton* BitBtnCancelar = nullptr;
    QPushButton* BitBtnAjuda = nullptr;
    // The dialog opens on the current device's row (NSerieAtual) instead of the first one.
    bool AbrirNoDispositivoAtual = false;
    // "Selecionar" selects the chosen device (SelecionarDispositivo), or only leaves the
    // register's cursor on its row (EscolherLinha).
    bool SelecionarAoEscolher = true;
    // What the last showing ended with: a device chosen (and, when selecting, made current).
    bool Escolhido = false;

protected:
    void showEvent(QShowEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;

private:
    void LigarGrade();
    QPointer<plataforma::TTabela> tabela_;
    plataforma::ModeloTabela* modelo_ = nullptr;
    bool sincronizando_ = false;
};

extern plataforma::Instancia<TFormSelecioneDisp> FormSelecioneDisp;

// "Nenhum medidor cadastrado no sistema!" under "Atenção", after a beep.
void AvisarNenhumMedidor(QWidget* pai);
// The selection step of the commands that work on a device: shows the dialog (with that
// caption, when given) and selects the chosen device as a click on its row of the main window
// does. True when it became the current device; false when the dialog was cancelled or the
// chosen device could not be made current (its selection said why): the current device then
// stays exactly as it was.
bool SelecionarDispositivo(const QString& legenda = {});
// The dialog for a command that works on a register row rather than on a device that answers
// (the removal, a registered address changed): true with the register's cursor on the chosen
// row; nothing is made current. False when cancelled, the cursor back on the current device's
// row.
bool EscolherLinha(const QString& legenda = {});
