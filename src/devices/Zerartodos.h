// Reset of the counters of every registered device.
#pragma once

#include "platform/Instancia.h"

#include <QDialog>

#include <vector>

class QCheckBox;
class QGroupBox;
class QPushButton;

// Modal-style form whose widgets are public members; the constructor sets every pointer before it
// returns, so none is null in a finished object.
class TFormZerarTodos : public QDialog {
    Q_OBJECT
public:
    explicit TFormZerarTodos(QWidget* parent = nullptr);
    ~TFormZerarTodos() override;

    QGroupBox* GroupBoxEnergia = nullptr;
    QGroupBox* GroupBoxDemanda = nullptr;
    QGroupBox* GroupBoxMaximos = nullptr;
    QCheckBox* CheckBoxEAPos = nullptr;
    QCheckBox* CheckBoxEANeg = nullptr;
    QCheckBox* CheckBoxERPos = nullptr;
    QCheckBox* CheckBoxERNeg = nullptr;
    QCheckBox* CheckBoxDA = nullptr;
    QCheckBox* CheckBoxMDA = nullptr;
    QCheckBox* CheckBoxDS = nullptr;
    QCheckBox* CheckBoxMDS = nullptr;
    QCheckBox* CheckBoxMax = nullptr;
    QPushButton* BitBtnTodos = nullptr;
    QPushButton* BitBtnZerar = nullptr;
    QPushButton* BitBtnCancelar = nullptr;
    // State of the "Todos" toggle (0 or 1).
    int Tag = 0;

    void FormCreate();
    // Called by showEvent on every showing. It uses Tag and BitBtnTodosClick to clear the boxes,
    // so it leaves Tag at 0.
    void FormShow();
    void BitBtnTodosClick();
    void BitBtnZerarClick();
    void BitBtnCancelarClick();

protected:
    void showEvent(QShowEvent* evento) override;

private:
    // Builds a new vector on each call; the pointers in it still belong to the window.
    std::vector<QCheckBox*> Caixas() const;
};

extern plataforma::Instancia<TFormZerarTodos> FormZerarTodos;
