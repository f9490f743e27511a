// Alarm parameters window. Its controls also hold the last alarm parameters read, which the
// reading report takes over whether or not the window is shown.
#pragma once

#include "platform/Instancia.h"

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QShowEvent;

class TFormParametros : public QDialog {
    Q_OBJECT
public:
    explicit TFormParametros(QWidget* parent = nullptr);
    ~TFormParametros() override;

    // "Nominal"
    QLineEdit* EditU = nullptr;
    QLineEdit* EditI = nullptr;
    QLineEdit* EditP = nullptr;
    // "Rede"
    QRadioButton* RadioButtonFN = nullptr;
    QRadioButton* RadioButtonFF = nullptr;
    // "Retardo"
    QLineEdit* EditRetF = nullptr;
    QLineEdit* EditRetS = nullptr;
    // "Supervisão"
    QCheckBox* CheckBoxSobU = nullptr;
    QCheckBox* CheckBoxSubU = nullptr;
    QCheckBox* CheckBoxSobF = nullptr;
    QCheckBox* CheckBoxSubF = nullptr;
    QCheckBox* CheckBoxSobI = nullptr;
    QCheckBox* CheckBoxSobC = nullptr;
    // "Histerese"
    QLineEdit* EditSobUHis = nullptr;
    QLineEdit* EditSubUHis = nullptr;
    QLineEdit* EditSobFHis = nullptr;
    QLineEdit* EditSubFHis = nullptr;
    QLineEdit* EditSobIHis = nullptr;
    QLineEdit* EditSobCHis = nullptr;
    // "Alarme 1"
    QLineEdit* EditSobU1 = nullptr;
    QLineEdit* EditSobU1Ret = nullptr;
    QLineEdit* EditSubU1 = nullptr;
    QLineEdit* EditSubU1Ret = nullptr;
    QLineEdit* EditSobF1 = nullptr;
    QLineEdit* EditSobF1Ret = nullptr;
    QLineEdit* EditSubF1 = nullptr;
    QLineEdit* EditSubF1Ret = nullptr;
    QLineEdit* EditSobI1 = nullptr;
    QLineEdit* EditSobI1Ret = nullptr;
    QLineEdit* EditSobC1 = nullptr;
    QLineEdit* EditSobC1Ret = nullptr;
    // "Alarme 2": the group, its row labels, threshold unit labels and delay unit labels.
    QGroupBox* GroupBoxAlarme2 = nullptr;
    QLabel* LabelRetardo2 = nullptr;
    QLabel* LabelSobU2 = nullptr;
    QLabel* LabelSubU2 = nullptr;
    QLabel* LabelSobF2 = nullptr;
    QLabel* LabelSubF2 = nullptr;
    QLabel* LabelSobI2 = nullptr;
    QLabel* LabelSobC2 = nullptr;
    QLabel* LabelUnidade2[6] = {};
    QLabel* LabelUnidadeRetardo2[6] = {};
    QLineEdit* EditSobU2 = nullptr;
    QLineEdit* EditSobU2Ret = nullptr;
    QLineEdit* EditSubU2 = nullptr;
    QLineEdit* EditSubU2Ret = nullptr;
    QLineEdit* EditSobF2 = nullptr;
    QLineEdit* EditSobF2Ret = nullptr;
    QLineEdit* EditSubF2 = nullptr;
    QLineEdit* EditSubF2Ret = nullptr;
    QLineEdit* EditSobI2 = nullptr;
    QLineEdit* EditSobI2Ret = nullptr;
    QLineEdit* EditSobC2 = nullptr;
    QLineEdit* EditSobC2Ret = nullptr;

    QPushButton* BitBtnAlterar = nullptr;
    QPushButton* BitBtnCancelar = nullptr;

    // Handlers.
    void FormShow();
    void BitBtnAlterarClick();
    void BitBtn1Click();
    // Every field programming sends holds an accepted value (decimal fields rewritten with two
    // decimals); otherwise "Valor inválido!", the focus on the first bad field, false.
    bool ValidarParametros();
    bool Programando() const { return programando_; }

protected:
    void showEvent(QShowEvent* evento) override;
    // Enter in a field moves the focus to the next one.
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void Organizar();
    QWidget* ProximoComEnter(QObject* controle) const;
    bool programando_ = false;
};

extern plataforma::Instancia<TFormParametros> FormParametros;

// Alarm 2 exists on sub-models 1 and 4 only: enables or disables its group and labels; when
// disabling, also empties its twelve edits.
void HabilitarCamposParametros(TFormParametros* janela, bool habilitar);
