/*
 * Builds a status bar whose children are placed by hand, without a layout. The setters for widths,
 * gauge and LEDs store the wanted state, then call Posicionar for geometry, AplicarGauge for
 * range, value and visibility, or AplicarLeds for the LED shown. The child widgets are refreshed
 * from those fields. Set the panel count before the other panel settings, since it limits the
 * indexes they accept.
 */
#include "platform/BarraStatus.h"

#include <QLabel>
#include <algorithm>
#include <QPainter>
#include <QProgressBar>

QPixmap PixmapLed(const QColor& cor) {
    QPixmap led(14, 14);
    led.fill(Qt::transparent);
    QPainter p(&led);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(cor.darker(250), 1));
    p.setBrush(cor);
    // The 1-pixel outline is centred on the ellipse's edge, so the drawing spans 1 to 13 of the 14
    // pixels and is not cut at the border.
    p.drawEllipse(QRectF(1.5, 1.5, 11, 11));
    return led;
}

TBarraStatusGauge::TBarraStatusGauge(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("StatusBar"));
    setFixedHeight(22);
    for (int i = 0; i < kPaineis; ++i) {
        auto* p = new QLabel(this);
        p->setObjectName(QStringLiteral("Panel%1").arg(i));
        p->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        p->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        p->setIndent(3);
        paineis_[i] = p;
    }
    CGauge = new QProgressBar(this);
    CGauge->setObjectName(QStringLiteral("CGauge"));
    CGauge->setTextVisible(true);
    CGauge->setAlignment(Qt::AlignCenter);
    ImageLedVerde = new QLabel(this);
    ImageLedVerde->setObjectName(QStringLiteral("ImageLedVerde"));
    ImageLedVerde->setPixmap(PixmapLed(QColor(0, 200, 0)));
    ImageLedVerde->setAlignment(Qt::AlignCenter);
    ImageLedVermelho = new QLabel(this);
    ImageLedVermelho->setObjectName(QStringLiteral("ImageLedVermelho"));
    ImageLedVermelho->setPixmap(PixmapLed(QColor(220, 0, 0)));
    ImageLedVermelho->setAlignment(Qt::AlignCenter);
    AplicarGauge();
    AplicarLeds();
    Posicionar();
}

QLabel* TBarraStatusGauge::Painel(int painel) const {
    return painel >= 0 && painel < paineisUsados_ ? paineis_[painel] : nullptr;
}

void TBarraStatusGauge::SetQuantidadePaineis(int paineis) {
    paineisUsados_ = std::clamp(paineis, 1, kPaineis);
    // A gauge on a dropped panel moves to the last one left: from 3 to 1 when the count falls to
    // 2. Raising the count later does not move it back.
    painelGauge_ = std::min(painelGauge_, paineisUsados_ - 1);
    for (int i = 0; i < kPaineis; ++i) paineis_[i]->setVisible(i < paineisUsados_);
    AplicarLeds();
    Posicionar();
}

void TBarraStatusGauge::SetPainelGauge(int painel) {
    painelGauge_ = std::clamp(painel, 0, paineisUsados_ - 1);
    Posicionar();
}

QString TBarraStatusGauge::Texto(int painel) const {
    const QLabel* p = Painel(painel);
    return p ? p->text() : QString();
}

void TBarraStatusGauge::SetTexto(int painel, const QString& texto) {
    if (QLabel* p = Painel(painel))
        p->setText(texto);
}

int TBarraStatusGauge::Largura(int painel) const {
    // The width asked for, not the drawn one: a stretched last panel still reports its 25.
    return painel >= 0 && painel < paineisUsados_ ? larguras_[painel] : 0;
}

void TBarraStatusGauge::SetLargura(int painel, int largura) {
    if (painel < 0 || painel >= paineisUsados_)
        return;
    larguras_[painel] = std::max(0, largura);
    Posicionar();
}

void TBarraStatusGauge::SetAlinhamento(int painel, Qt::Alignment alinhamento) {
    if (QLabel* p = Painel(painel))
        p->setAlignment(alinhamento);
}

void TBarraStatusGauge::SetPainelGaugeDesenhado(bool desenhado) {
    desenhado_ = desenhado;
    AplicarGauge();
}

void TBarraStatusGauge::SetGaugeVisivel(bool visivel) {
    gaugeVisivel_ = visivel;
    AplicarGauge();
}

bool TBarraStatusGauge::GaugeNaTela() const { return desenhado_ && gaugeVisivel_; }

void TBarraStatusGauge::SetGaugeMinimo(int minimo) {
    minimo_ = minimo;
    AplicarGauge();
}

void TBarraStatusGauge::SetGaugeMaximo(int maximo) {
    maximo_ = maximo;
    AplicarGauge();
}

void TBarraStatusGauge::SetGaugeProgresso(int progresso) {
    progresso_ = progresso;
    AplicarGauge();
}

void TBarraStatusGauge::PiscarLeds() {
    verde_ = !verde_;
    AplicarLeds();
}

void TBarraStatusGauge::LedParado() {
    verde_ = false;
    AplicarLeds();
}

void TBarraStatusGauge::resizeEvent(QResizeEvent* evento) {
    QWidget::resizeEvent(evento);
    Posicionar();
}

void TBarraStatusGauge::Posicionar() {
    int x = 0;
    for (int i = 0; i < paineisUsados_; ++i) {
        // With the default widths and a bar 700 wide, panel 3 starts at 565 and gets 135; in a bar
        // of 500 it keeps its 25 and lies past the edge.
        const int largura = i == paineisUsados_ - 1 ? std::max(larguras_[i], width() - x) : larguras_[i];
        paineis_[i]->setGeometry(x, 0, largura, height());
        x += largura;
    }
    CGauge->setGeometry(paineis_[painelGauge_]->geometry().adjusted(1, 1, -1, -1));
    const QRect led = paineis_[3]->geometry();
    // Centred in at most the panel's first 25 pixels, so stretching does not move the LEDs: from x
    // 565, 565 + (25 - 16) / 2 = 569.
    const QRect quadrado(led.x() + (std::min(led.width(), 25) - 16) / 2, (height() - 16) / 2, 16, 16);
    ImageLedVerde->setGeometry(quadrado);
    ImageLedVermelho->setGeometry(quadrado);
}

void TBarraStatusGauge::AplicarGauge() {
    // std::clamp needs a lower bound not above the upper one. The fields keep the raw values:
    // progress 150 shows as 100 under a maximum of 100, and as 150 once that rises to 200.
    const int maximo = std::max(minimo_, maximo_);
    CGauge->setRange(minimo_, maximo);
    CGauge->setValue(std::clamp(progresso_, minimo_, maximo));
    CGauge->setVisible(GaugeNaTela());
    if (GaugeNaTela())
        CGauge->raise();
}

void TBarraStatusGauge::AplicarLeds() {
    // With fewer panels both LEDs hide, but verde_ still toggles, so the right one shows when the
    // fourth panel returns.
    const bool comLeds = paineisUsados_ == kPaineis;
    ImageLedVerde->setVisible(comLeds && verde_);
    ImageLedVermelho->setVisible(comLeds && !verde_);
    ImageLedVerde->raise();
}

#include "moc_BarraStatus.cpp"
