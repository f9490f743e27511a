// Reset of the DC meter's energies, charges and demands, all at once or quantity by quantity.
#pragma once

#include "platform/Instancia.h"

#include <QDialog>

#include <vector>

class QCheckBox;
class QGroupBox;
class QPushButton;
class QToolButton;

class TFormZerarDC : public QDialog {
    Q_OBJECT
public:
    explicit TFormZerarDC(QWidget* parent = nullptr);
    ~TFormZerarDC() override;

    QGroupBox* GroupBoxEnergiasCargas = nullptr;
    QGroupBox* GroupBoxDemandas = nullptr;
    QGroupBox* GroupBoxDemandasMaximas = nullptr;
    QCheckBox* CheckBoxECI1 = nullptr;
    QCheckBox* CheckBoxECI2 = nullptr;
    QCheckBox* CheckBoxECI3 = nullptr;
    QCheckBox* CheckBoxECE3 = nullptr;
    QCheckBox* CheckBoxECE2 = nullptr;
    QCheckBox* CheckBoxECE1 = nullptr;
    QCheckBox* CheckBoxDPI1 = nullptr;
    QCheckBox* CheckBoxDPI2 = nullptr;
    QCheckBox* CheckBoxDPI3 = nullptr;
    QCheckBox* CheckBoxDPE1 = nullptr;
    QCheckBox* CheckBoxDPE2 = nullptr;
    QCheckBox* CheckBoxDPE3 = nullptr;
    QCheckBox* CheckBoxDCE3 = nullptr;
    QCheckBox* CheckBoxDCE2 = nullptr;
    QCheckBox* CheckBoxDCE1 = nullptr;
    QCheckBox* CheckBoxDCI3 = nullptr;
    QCheckBox* CheckBoxDCI2 = nullptr;
    QCheckBox* CheckBoxDCI1 = nullptr;
    QCheckBox* CheckBoxMDPI1 = nullptr;
    QCheckBox* CheckBoxMDPI2 = nullptr;
    QCheckBox* CheckBoxMDPI3 = nullptr;
    QCheckBox* CheckBoxMDPE1 = nullptr;
    QCheckBox* CheckBoxMDPE2 = nullptr;
    QCheckBox* CheckBoxMDPE3 = nullptr;
    QCheckBox* CheckBoxMDCE3 = nullptr;
    QCheckBox* CheckBoxMDCE2 = nullptr;
    QCheckBox* CheckBoxMDCE1 = nullptr;
    QCheckBox* CheckBoxMDCI3 = nullptr;
    QCheckBox* CheckBoxMDCI2 = nullptr;
    QCheckBox* CheckBoxMDCI1 = nullptr;
    QToolButton* SpeedButtonTodos = nullptr;
    QToolButton* SpeedButtonSelecionarTodos = nullptr;
    QPushButton* BitBtnZerar = nullptr;
    QPushButton* BitBtnCancelar = nullptr;
    // State of the "Selecionar Todos" toggle (0 or 1).
    int Tag = 0;

    // The coil that resets a box's quantity; 0 for anything that is not one of the boxes.
    int CoilZerarDC(const QCheckBox* caixa) const;
    // Clears every box and the toggle.
    void LimparSelecaoDC();

    void FormCreate();
    void FormClose();
    void SpeedButtonTodosClick();
    void SpeedButtonSelecionarTodosClick();
    void BitBtnZerarClick();
    void BitBtnCancelarClick();

protected:
    void hideEvent(QHideEvent* evento) override;

private:
    struct Item {
        QCheckBox* caixa;
        int coil;
    };
    // The 30 boxes in the order "Zerar" writes them: group by group, as the groups list them.
    std::vector<Item> itens_;
};

extern plataforma::Instancia<TFormZerarDC> FormZerarDC;
