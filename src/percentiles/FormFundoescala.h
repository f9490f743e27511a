// Full-scale window: reads and programs the current device's full-scale current, line and
// phase voltages and power (four floats in holding registers 40061-40068), verifies what was
// written and makes the device apply it.
#pragma once

#include "platform/Instancia.h"

#include <QDialog>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QShowEvent;

class TFormFundoDeEscala : public QDialog {
    Q_OBJECT
public:
    explicit TFormFundoDeEscala(QWidget* parent = nullptr);
    ~TFormFundoDeEscala() override;

    // Handlers: "Ler" (also when shown) and "Alterar".
    void ButtonLerClick();
    void Button1Click();

    bool Ocupada() const { return ocupada_; }

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* Label8 = nullptr;
    QLineEdit* EditTensaoff = nullptr;
    QLineEdit* EditTensaofn = nullptr;
    QLineEdit* EditCorrente = nullptr;
    QLineEdit* EditPotencias = nullptr;
    QPushButton* ButtonLer = nullptr;
    QPushButton* Button1 = nullptr;

protected:
    void showEvent(QShowEvent* evento) override;

private:
    void AplicarBotoes();
    void Programar();

    bool ocupada_ = false;
};

extern plataforma::Instancia<TFormFundoDeEscala> FormFundoDeEscala;

// The four full-scale values in register order: current (A), line voltage (V), power (W),
// phase voltage (V).
using ValoresFundoEscala = std::array<float, 4>;
// 16 bytes of registers 40061-40068 as received, each value least significant byte first.
ValoresFundoEscala DecodificarFundoEscala(const uint8_t* bytes);
std::array<uint8_t, 16> ImagemFundoEscala(const ValoresFundoEscala& valores);
// A typed value, rewritten with the locale's decimal separator; nothing when it is no finite
// single-precision number.
std::optional<float> ConverterValorFundoEscala(const QString& normalizado);
