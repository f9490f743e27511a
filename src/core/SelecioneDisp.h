// Shared device-selection dialog. The caller sets the caption and shows it modally;
// afterwards EnderecoAtual = -1 means cancelled, anything else means the chosen row's device
// is current. "Cancelar", Escape and the title-bar close all cancel; callers look at
// EnderecoAtual, not at the modal result.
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
// Shows the selection dialog (with that caption, when given); false when it was cancelled
// (EnderecoAtual = -1).
bool Selecionar(const QString& legenda = {});
// The selection step of the commands: OK makes the chosen device the registered one
// (EnderecoCadastro := EnderecoAtual); Cancel puts EnderecoAtual back from EnderecoCadastro.
bool SelecionarDispositivo(const QString& legenda);
