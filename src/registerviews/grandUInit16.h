// Input registers shown as unsigned 16-bit values (offset by 32768).
#pragma once

#include "platform/Instancia.h"
#include "registerviews/VisaoInt16.h"

// Declares the offset-word window, which adds only its switch names and its own minimum and
// maximum reading to the shared view.
class QToolButton;

class TFormUint16 : public TFormVisaoInt16 {
    Q_OBJECT
public:
    explicit TFormUint16(QWidget* parent = nullptr);
    ~TFormUint16() override;

    // References to the frame's pointers, so they follow any change there.
    QToolButton*& BOT_DESLIGADO_UInt16 = Moldura.Desligado;
    QToolButton*& BOT_LIGADO_UInt16 = Moldura.Ligado;
    void BOT_DESLIGADO_UInt16Click() { AlternarLeitura(); }

protected:
    void LerMinMax() override;
};

extern plataforma::Instancia<TFormUint16> FormUint16;
