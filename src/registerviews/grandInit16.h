// Input registers shown as signed 16-bit values.
#pragma once

#include "platform/Instancia.h"
#include "registerviews/VisaoInt16.h"

// Declares the signed window, which adds only its switch names and its own minimum and maximum
// reading to the shared view.
class QToolButton;

class TFormInt16 : public TFormVisaoInt16 {
    Q_OBJECT
public:
    explicit TFormInt16(QWidget* parent = nullptr);
    ~TFormInt16() override;

    // References to the frame's pointers, not copies.
    QToolButton*& BOT_DESLIGADO_Int16 = Moldura.Desligado;
    QToolButton*& BOT_LIGADO_Int16 = Moldura.Ligado;
    void BOT_DESLIGADO_Int16Click() { AlternarLeitura(); }

protected:
    void LerMinMax() override;
};

extern plataforma::Instancia<TFormInt16> FormInt16;
