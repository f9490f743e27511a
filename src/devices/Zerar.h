// Reset of the counters of the selected device: the operator ticks the quantities, "Zerar"
// writes their coils.
#pragma once

#include "platform/Instancia.h"

#include <QDialog>

#include <vector>

class QCheckBox;
class QGroupBox;
class QPushButton;

class TFormZerarUm : public QDialog {
    Q_OBJECT
public:
    explicit TFormZerarUm(QWidget* parent = nullptr);
    ~TFormZerarUm() override;

    QGroupBox* GroupBoxEnergia = nullptr;
    QGroupBox* GroupBoxDemanda = nullptr;
    QGroupBox* GroupBoxMaximos = nullptr;
    QGroupBox* GroupBoxDemandaTavik = nullptr;
    // Reset choices; the selected-device view enables the first nine by model.
    QCheckBox* CheckBoxDA = nullptr;
    QCheckBox* CheckBoxDS = nullptr;
    QCheckBox* CheckBoxEAPos = nullptr;
    QCheckBox* CheckBoxEANeg = nullptr;
    QCheckBox* CheckBoxERPos = nullptr;
    QCheckBox* CheckBoxERNeg = nullptr;
    QCheckBox* CheckBoxMax = nullptr;
    QCheckBox* CheckBoxMDA = nullptr;
    QCheckBox* CheckBoxMDS = nullptr;
    QCheckBox* CheckBoxES = nullptr;
    QCheckBox* CheckBoxDR = nullptr;
    QCheckBox* CheckBoxMDR = nullptr;
    QCheckBox* CheckBoxDI = nullptr;
    QCheckBox* CheckBoxMDI = nullptr;
    QPushButton* BitBtnTodos = nullptr;
    QPushButton* BitBtnZerar = nullptr;
    QPushButton* BitBtnCancelar = nullptr;
    // State of the "Todos" toggle (0 or 1).
    int Tag = 0;

    void FormCreate();
    void FormShow();
    void BitBtnTodosClick();
    void BitBtnZerarClick();
    void BitBtnCancelarClick();

protected:
    void showEvent(QShowEvent* evento) override;

private:
    // The boxes "Todos" reaches for the current model, and those shown for it.
    std::vector<QCheckBox*> CaixasDoTodos() const;
    std::vector<QCheckBox*> CaixasMostradas() const;
};

extern plataforma::Instancia<TFormZerarUm> FormZerarUm;
