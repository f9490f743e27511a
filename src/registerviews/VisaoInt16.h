// The 16-bit register views: a live reading of one device from a block of 16-bit input
// registers, as signed words (from 38703) or as words offset by 32768 (from 38303), scaled
// by the device's ratios. One implementation; the two windows differ only in their
// VarianteVisao16.
#pragma once

#include "registerviews/JanelaVisao.h"
#include "registerviews/RegrasVisoes.h"

#include <QDialog>
#include <QHash>
#include <QString>
#include <cstdint>
#include <memory>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QToolButton;

struct VarianteVisao16 {
    Codificacao codificacao;
    int deslocamento;            // added to every input register of the signed view's map
    int casasFatorPotencia;
    QString legendaCriacao;      // caption on the form
    QString legendaAoMostrar;    // caption set on every showing
    const char* nomeDesligado;   // the two switch pictures
    const char* nomeLigado;
};

class TFormVisaoInt16 : public TJanelaVisao {
    Q_OBJECT
public:
    TFormVisaoInt16(const VarianteVisao16& variante, const char* nome, QWidget* parent);
    ~TFormVisaoInt16() override;

    const VarianteVisao16& Variante() const { return variante_; }

    QToolButton* SpeedButtonMinMax = nullptr;
    QCheckBox* CheckBoxPararErro = nullptr;
    QGroupBox* GroupBoxMedicao = nullptr;
    QGroupBox* GroupBoxEnergia = nullptr;
    QGroupBox* GroupBoxDemanda = nullptr;
    QGroupBox* GroupBoxContadorEDP = nullptr;

    // 1 while the view is not polling.
    uint8_t LeituraDesligada = 1;

    void FormCreate();
    void FormShow() override;
    // Either switch picture: starts polling and runs the loop until it ends, or (from inside
    // the running loop) asks it to stop after the pass in progress.
    void AlternarLeitura();
    void SpeedButtonMinMaxClick();
    void LimparCampos();
    void PiscaLed(bool ligado) { Piscar(ligado); }
    // The error stop: idle, "STATUS: Erro de comunicação", the request's message, loop ended.
    void PararLeituraComErro(int32_t codigo) { PararComErro(codigo); }

protected:
    uint8_t& Desligada() override { return LeituraDesligada; }

    // The device's own minima and maxima, at the end of a pass while FormMinMax is shown.
    virtual void LerMinMax() {}

private:
    struct Trabalho;
    void CriarControles();
    QWidget* CriarMedicao();
    QWidget* CriarTotais();
    bool Passada(Trabalho& t);

    VarianteVisao16 variante_;
};
