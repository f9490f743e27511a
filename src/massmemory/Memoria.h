// Mass-memory configuration window: the integration interval, the storage mode, the ordered
// list of recorded quantities and the device clock of the current device, read when the
// window opens and programmed by "Alterar".
#pragma once

#include "platform/Instancia.h"

#include <QDialog>
#include <QList>
#include <cstdint>

class QDateEdit;
class QGroupBox;
class QHideEvent;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QShowEvent;
class QTimeEdit;
class QTimer;

// State of the window kept between showings.
extern int32_t LimiteGrandezasMM;             // slots of the families that have no rule of their own
extern int32_t IAInicial;                     // the interval as the opening showed it
extern int32_t QuantidadeGrandezasIniciais;   // recorded quantities as shown
extern int32_t GrandezasIniciais[50];         // their list numbers, in order
extern uint8_t ApagarMemoriaMassa;            // the operator accepted erasing the memory

class TFormMemoria : public QDialog {
    Q_OBJECT
public:
    explicit TFormMemoria(QWidget* parent = nullptr);
    ~TFormMemoria() override;

    QGroupBox* GroupBoxRelogio = nullptr;
    QRadioButton* RadioButtonPC = nullptr;
    QRadioButton* RadioButtonManual = nullptr;
    QLabel* LabelData = nullptr;
    QDateEdit* DateTimePickerData = nullptr;
    QLabel* LabelHora = nullptr;
    QTimeEdit* DateTimePickerHora = nullptr;
    QGroupBox* GroupBoxArmazenamento = nullptr;
    QLabel* LabelIA = nullptr;
    QLineEdit* EditIA = nullptr;
    QLabel* LabelTempo = nullptr;
    QRadioButton* RadioButtonLinear = nullptr;
    QRadioButton* RadioButtonCircular = nullptr;
    QLabel* LabelDisponiveis = nullptr;
    QListWidget* ListBoxDisponiveis = nullptr;
    QLabel* LabelSelecionadas = nullptr;
    QListWidget* ListBoxSelecionados = nullptr;
    QLineEdit* EditSelecionadosDravik = nullptr;
    QPushButton* BitBtnAdiciona = nullptr;
    QPushButton* BitBtnRemove = nullptr;
    QPushButton* BitBtnRemoveTodos = nullptr;
    QPushButton* BitBtnUp = nullptr;
    QPushButton* BitBtnDown = nullptr;
    QPushButton* BitBtnAlterar = nullptr;
    QPushButton* BitBtnCancelar = nullptr;
    QPushButton* igHelpButton1 = nullptr;
    QTimer* Timer = nullptr;

    // Handlers.
    void FormCreate();
    void FormShow();
    void FormClose();
    void MostrarConfigMMLumbra();
    void MostrarConfigMMLumbraDC();
    void BitBtnAdicionaClick();
    void BitBtnRemoveClick();
    void BitBtnRemoveTodosClick();
    void BitBtnUpClick();
    void BitBtnDownClick();
    void RadioButtonPCClick();
    void RadioButtonManualClick();
    void TimerTimer();
    void BitBtnAlterarClick();
    void BitBtnCancelarClick();

    // True when the interval typed or the recorded list differ from what the opening showed.
    bool ConfiguracaoMMAlterada() const;
    // The list numbers of the recorded list, in order.
    QList<int> NumerosSelecionados() const;
    // While true, "Alterar" stays off: the last opening could not read what the device holds.
    bool LeituraIncompleta() const { return leituraIncompleta_; }

    void reject() override;

protected:
    void showEvent(QShowEvent* evento) override;
    void hideEvent(QHideEvent* evento) override;

private:
    void MostrarConfigMMNova(bool dc);
    void PreencherSelecionados(const QList<int>& numeros);
    void TirarInstantaneo(int ia);
    void LayoutDravik(bool dravik);
    void FalhaLeitura(int32_t resultado, bool mostrar);
    void HabilitarAlterar(bool habilitar);
    int LimiteAdicao() const;
    void AplicarRelogio();
    void Programar(int32_t ia);
    void Ocupar(bool ocupada);

    bool leituraIncompleta_ = false;
    bool ocupada_ = false;
};

extern plataforma::Instancia<TFormMemoria> FormMemoria;
