// Reset of the counters of every registered device of a period model.
#pragma once

#include "platform/Instancia.h"
#include "devices/Zerarump1p2.h"

// The base class holds the boxes and turns them into coils, so a change to the boxes there reaches
// this window as well as TFormZerarumP1P2.
class TFormZerarTodosP1P2 : public TJanelaZerarPeriodos {
    Q_OBJECT
public:
    explicit TFormZerarTodosP1P2(QWidget* parent = nullptr);
    ~TFormZerarTodosP1P2() override;

    // Created in the constructor through the base class's NovoBotao, and null only until then.
    QPushButton* BitBtnZerarTodosP1P2ZerarTodos = nullptr;
    QPushButton* BitBtnZerarP1P2ZerarTodos = nullptr;
    QPushButton* BitBtnCancelarZerarTodosP1P2 = nullptr;
    QPushButton* BitBtnFecharPeriodoZerarTodos = nullptr;

    void BitBtnZerarTodosP1P2ZerarTodosClick();
    void BitBtnZerarP1P2ZerarTodosClick();
    void BitBtnCancelarZerarTodosP1P2Click();
    void BitBtnFecharPeriodoZerarTodosClick();
};

extern plataforma::Instancia<TFormZerarTodosP1P2> FormZerarTodosP1P2;
