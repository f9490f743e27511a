// The status bar of the download windows: text panels side by side (four unless a window asks
// for fewer), a progress gauge that covers its panel (panel 0 unless a window names another)
// while that panel is drawn by its window, and, with four panels, two activity LEDs, green
// over red, in panel 3. The last panel takes what room is left.
#pragma once

#include <QWidget>

class QColor;
class QLabel;
class QPixmap;
class QProgressBar;

// A round status LED of the given colour, 14 pixels square.
QPixmap PixmapLed(const QColor& cor);

class TBarraStatusGauge : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPaineis = 4;

    explicit TBarraStatusGauge(QWidget* parent = nullptr);

    QString Texto(int painel) const;
    void SetTexto(int painel, const QString& texto);
    int Largura(int painel) const;
    void SetLargura(int painel, int largura);
    void SetAlinhamento(int painel, Qt::Alignment alinhamento);
    QLabel* Painel(int painel) const;   // nullptr outside the panels in use

    // Panels in use, 1 to kPaineis; the others are hidden (and the LEDs without panel 3).
    int QuantidadePaineis() const { return paineisUsados_; }
    void SetQuantidadePaineis(int paineis);
    // The panel the gauge covers.
    int PainelGauge() const { return painelGauge_; }
    void SetPainelGauge(int painel);

    // The gauge's panel drawn by the window: the gauge, when it is visible, covers its text.
    bool PainelGaugeDesenhado() const { return desenhado_; }
    void SetPainelGaugeDesenhado(bool desenhado);
    bool Panel0Desenhado() const { return PainelGaugeDesenhado(); }
    void SetPanel0Desenhado(bool desenhado) { SetPainelGaugeDesenhado(desenhado); }
    // The gauge's own visibility; it shows only over its drawn panel.
    bool GaugeVisivel() const { return gaugeVisivel_; }
    void SetGaugeVisivel(bool visivel);
    bool GaugeNaTela() const;

    // Progress: a value below the minimum shows as the minimum.
    void SetGaugeMinimo(int minimo);
    void SetGaugeMaximo(int maximo);
    void SetGaugeProgresso(int progresso);
    int GaugeMaximo() const { return maximo_; }
    int GaugeProgresso() const { return progresso_; }

    // LEDs: one blink inverts the green one, the red one shows while the green is off.
    void PiscarLeds();
    void LedParado();   // red on, green off
    bool LedVerdeAceso() const { return verde_; }
    bool LedVermelhoAceso() const { return !verde_; }

    QProgressBar* CGauge = nullptr;
    QLabel* ImageLedVerde = nullptr;
    QLabel* ImageLedVermelho = nullptr;

protected:
    void resizeEvent(QResizeEvent* evento) override;

private:
    void Posicionar();
    void AplicarGauge();
    void AplicarLeds();

    QLabel* paineis_[kPaineis] = {};
    int paineisUsados_ = kPaineis;
    int painelGauge_ = 0;
    int larguras_[kPaineis] = {315, 100, 150, 25};
    bool desenhado_ = false;
    bool gaugeVisivel_ = false;
    bool verde_ = false;
    int minimo_ = 0;
    int maximo_ = 100;
    int progresso_ = 0;
};
