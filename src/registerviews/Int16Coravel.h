// Register view in a utility's format: registers 39001 to 39046 polled while communication is
// switched on, each a signed 16-bit value with a fixed decimal scale.
#pragma once

#include "platform/Instancia.h"
#include "registerviews/JanelaVisao.h"

#include <QDialog>
#include <QHash>
#include <QString>
#include <cstdint>
#include <memory>

class QGroupBox;
class QLabel;
class QLineEdit;
class QToolButton;

// 1 while communication is off (the window's state for the whole run of the program).
extern uint8_t ComunicacaoDesligadaCoravel;

class TFormInt16Coravel : public TJanelaVisao {
    Q_OBJECT
public:
    explicit TFormInt16Coravel(QWidget* parent = nullptr);
    ~TFormInt16Coravel() override;

    QToolButton*& BOT_DESLIGADO_Int16 = Moldura.Desligado;
    QToolButton*& BOT_LIGADO_Int16 = Moldura.Ligado;
    QToolButton* SpeedButtonZerar = nullptr;
    QGroupBox* GroupBoxMedicao = nullptr;
    QGroupBox* GroupBox1 = nullptr;   // maxima
    QGroupBox* GroupBox2 = nullptr;   // minima
    QGroupBox* GroupBoxEnergia = nullptr;

    // Result of the last request: a register count or a negative code.
    int32_t UltimoResultado = 0;

    void FormCreate();
    void FormShow() override;
    void BOT_DESLIGADO_Int16Click();
    void SpeedButtonZerarClick();
    void PiscaLedCoravel(uint8_t aceso) { Piscar(aceso == 1); }
    void ErroComunicacaoCoravel(int32_t codigo) { PararComErro(codigo); }
    void LimparCamposCoravel() { LimparEdits(); }

protected:
    uint8_t& Desligada() override { return ComunicacaoDesligadaCoravel; }
    // The module window's LEDs follow the lit blinks.
    void Piscar(bool ligado) override;

private:
    void CriarControles();
    QWidget* CriarMedicao();
    QGroupBox* CriarExtremos(QGroupBox*& grupo, const char* nome, const char* sufixoEdit, const char* sufixoRotulo);
    void Mostrar(int registro, int quantidade);
    bool Passada();

    uint8_t buffer_[256] = {};
};

extern plataforma::Instancia<TFormInt16Coravel> FormInt16Coravel;
