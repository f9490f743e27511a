// Minima and maxima of the newer analysers: two columns of eight groups, the reset, and the
// way to the harmonic window.
#pragma once

#include "platform/Instancia.h"

#include <QDialog>

class QGroupBox;
class QToolButton;
class TFormPomekLer;

class TFormMinMax_NG : public QDialog {
    Q_OBJECT
public:
    explicit TFormMinMax_NG(QWidget* parent = nullptr);
    ~TFormMinMax_NG() override;

    QGroupBox* GroupBoxMin_NG = nullptr;
    QGroupBox* GroupBoxMax_NG = nullptr;
    QToolButton* SpeedButtonZerar = nullptr;
    QToolButton* SpeedButtonHarmonicas = nullptr;
    QToolButton* SpeedButtonFechar = nullptr;

    // Lays the window out for the current device: the compact layout for model 161 with
    // sub-model 50, the full one otherwise. Runs when the window becomes visible only, so the
    // layout stays while it is open.
    void FormShow();
    void SpeedButtonZerarClick();
    void SpeedButtonHarmonicasClick();
    void SpeedButtonFecharClick();

protected:
    void showEvent(QShowEvent* evento) override;

private:
    QGroupBox* CriarColuna(bool maximos);
};

extern plataforma::Instancia<TFormMinMax_NG> FormMinMax_NG;

// The name, caption, border (system menu and minimise box), font and size both windows of
// the newer analysers share.
void PrepararJanelaMinMaxNG(QDialog* janela, const char* nome, const QString& titulo, int pixelsFonte, int largura,
                            int altura);

// The reset of the device's minima and maxima from the newer analysers' windows: coil 53 on
// to the current device, then "Comando enviado para o dispositivo!" or the failure message.
// Refused at the read-only level; a click during a request of the reading loop runs once that
// request has ended.
void ZerarMinMaxNG(QWidget* janela, const QObject* controle);

// Reads the newer analysers' minima and maxima into FormMinMax_NG and, while it is visible,
// the harmonic minima and maxima into FormMinMax_Harm. A failed block is skipped, or, with
// "Para Leitura" ticked, stops the reading through ErroComunicacao.
void LeMinMaxNG(TFormPomekLer* janela);
