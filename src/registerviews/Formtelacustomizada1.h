// Custom display screen of the meter: one of its three screens, its kind and its quantities,
// written into the device in one write of four holding registers.
#pragma once

#include "platform/Instancia.h"

#include <QDialog>
#include <cstdint>

class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;

// The largest number of quantities of the kind chosen last (0 until a kind is chosen).
extern int32_t MaxGrandezasTela;

class TFormTelaCustom : public QDialog {
    Q_OBJECT
public:
    explicit TFormTelaCustom(QWidget* parent = nullptr);
    ~TFormTelaCustom() override;

    QGroupBox* GroupBoxEscolhaTelaCustom = nullptr;
    QRadioButton* RadioButtonPrimeiraTela = nullptr;
    QRadioButton* RadioButtonSegundaTela = nullptr;
    QRadioButton* RadioButtonTerceiraTela = nullptr;
    QGroupBox* GroupBoxSelTelaCustom = nullptr;
    QRadioButton* RadioButtonTelaCustom3 = nullptr;   // disabled
    QRadioButton* RadioButtonTelaCustom2 = nullptr;   // one quantity and bargraph
    QRadioButton* RadioButtonTelaCustom1 = nullptr;   // up to three quantities
    QRadioButton* RadioButtonTelaCustom4 = nullptr;   // six quantities
    QLabel* LabelDisponiveis = nullptr;
    QListWidget* ListBoxDisponiveis = nullptr;
    QLabel* LabelSelecionadas = nullptr;
    QListWidget* ListBoxSelecionados = nullptr;
    QPushButton* BitBtnAdiciona = nullptr;
    QPushButton* BitBtnRemove = nullptr;
    QPushButton* BitBtnRemoveTodos = nullptr;
    QPushButton* BitBtnUp = nullptr;
    QPushButton* BitBtnDown = nullptr;
    QPushButton* BitBtnAlterar = nullptr;
    QPushButton* BitBtnCancelar = nullptr;

    void FormCreate();
    void FormShow();
    void RadioButtonTelaCustom1Click();
    void RadioButtonTelaCustom2Click();
    void RadioButtonTelaCustom3Click();
    void RadioButtonTelaCustom4Click();
    void BitBtnAdicionaClick();
    void BitBtnRemoveClick();
    void BitBtnRemoveTodosClick();
    void BitBtnUpClick();
    void BitBtnDownClick();
    void BitBtnAlterarClick();
    void BitBtnCancelarClick();

    // The kind code of the chosen kind button, and the chosen screen (1 to 3).
    uint8_t TipoEscolhido() const;
    int TelaEscolhida() const;

    // Esc and every other way of closing leave without writing.
    void reject() override;

protected:
    void showEvent(QShowEvent* evento) override;

private:
    void CriarControles();
    void MontarDisponiveis();
    void EscolherTipo(int maximo);
    void SelecionarPrimeiras();
    // "Alterar" after adding, removing one or removing all.
    void HabilitarAposAdicionar();
    void HabilitarAposRemover();
};

extern plataforma::Instancia<TFormTelaCustom> FormTelaCustom;
