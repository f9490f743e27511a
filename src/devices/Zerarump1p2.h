// Reset of the counters of the period models (two tariff periods), for the selected device.
// The all-devices window shows the same boxes and chooses its coils the same way.
#pragma once

#include "platform/Instancia.h"

#include <QDialog>

#include <vector>

class QCheckBox;
class QGroupBox;
class QHBoxLayout;
class QPushButton;

// The 28 boxes of the period reset windows and the choice of the coils they stand for.
class TJanelaZerarPeriodos : public QDialog {
    Q_OBJECT
public:
    QGroupBox* GroupBoxTotalEnergias = nullptr;
    QGroupBox* GroupBoxTotalDemandas = nullptr;
    QGroupBox* GroupBoxMaximos = nullptr;
    QGroupBox* GroupBoxEnergiasP2 = nullptr;
    QGroupBox* GroupBoxDemandasP2 = nullptr;
    QGroupBox* GroupBoxP1 = nullptr;
    QCheckBox* CheckBoxEAPosTotal = nullptr;
    QCheckBox* CheckBoxEANegTotal = nullptr;
    QCheckBox* CheckBoxERPosTotal = nullptr;
    QCheckBox* CheckBoxERNegTotal = nullptr;
    QCheckBox* CheckBoxDATotal = nullptr;
    QCheckBox* CheckBoxMDATotal = nullptr;
    QCheckBox* CheckBoxDSTotal = nullptr;
    QCheckBox* CheckBoxMDSTotal = nullptr;
    QCheckBox* CheckBoxMaxTotal = nullptr;
    QCheckBox* CheckBoxEAPosPTP = nullptr;
    QCheckBox* CheckBoxEANegPTP = nullptr;
    QCheckBox* CheckBoxERPosPTP = nullptr;
    QCheckBox* CheckBoxERNegPTP = nullptr;
    QCheckBox* CheckBoxEAPosFPITP = nullptr;
    QCheckBox* CheckBoxEANegFPITP = nullptr;
    QCheckBox* CheckBoxERPosFPITP = nullptr;
    QCheckBox* CheckBoxERNegFPITP = nullptr;
    QCheckBox* CheckBoxEAPosFPCTP = nullptr;
    QCheckBox* CheckBoxEANegFPCTP = nullptr;
    QCheckBox* CheckBoxERPosFPCTP = nullptr;
    QCheckBox* CheckBoxERNegFPCTP = nullptr;
    QCheckBox* CheckBoxDAPTP = nullptr;
    QCheckBox* CheckBoxMDAPTP = nullptr;
    QCheckBox* CheckBoxDAFPITP = nullptr;
    QCheckBox* CheckBoxMDAFPITP = nullptr;
    QCheckBox* CheckBoxDAFPCTP = nullptr;
    QCheckBox* CheckBoxMDAFPCTP = nullptr;
    QCheckBox* CheckBoxEnDmP1 = nullptr;
    // State of the "Todos" toggle (0 or 1); 0 when the program starts.
    int Tag = 0;

    // The coils "Zerar" writes for the ticked boxes, in order; the demand synchronisation
    // (coil 7), when it goes, is the last.
    std::vector<int> CoilsEscolhidos() const;

protected:
    TJanelaZerarPeriodos(QWidget* parent, const char* nome, const QString& titulo);
    ~TJanelaZerarPeriodos() override;

    // "Todos", and the check that some box is ticked (false after its warning).
    void AlternarTodos();
    bool VerificarEscolha();
    QPushButton* NovoBotao(const char* nome, const char* legenda);

private:
    QHBoxLayout* botoes_ = nullptr;
};

class TFormZerarumP1P2 : public TJanelaZerarPeriodos {
    Q_OBJECT
public:
    explicit TFormZerarumP1P2(QWidget* parent = nullptr);
    ~TFormZerarumP1P2() override;

    QPushButton* BitBtnTodosP1P2 = nullptr;
    QPushButton* BitBtnZerarumP1P2 = nullptr;
    QPushButton* BitBtnCancelarP1P2 = nullptr;
    QPushButton* BitBtnFecharPeriodo = nullptr;

    void BitBtnTodosP1P2Click();
    void BitBtnZerarumP1P2Click();
    void BitBtnCancelarP1P2Click();
    void BitBtnFecharPeriodoClick();
};

extern plataforma::Instancia<TFormZerarumP1P2> FormZerarumP1P2;
